// What the tests of pictures share: the sockets, a cache directory of the
// test's own, the loaders' bounds lowered so that hostile servers cost
// little, the environment read afresh, and the request queue stepped as
// the window layer steps it when idle.
#ifndef QLM_TESTS_DISP_IMAGE_FIXTURE_H
#define QLM_TESTS_DISP_IMAGE_FIXTURE_H

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "tez/disp/Appl.h"
#include "tez/disp/ImageFetch.h"
#include "tez/disp/ImgCache.h"
#include "tez/vv/vSock.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace disptest {

class ImageLoading {
public:
    ImageLoading() : saved_(Appl::imageTimeouts())
    {
        vSock::init();
        Appl::imageTimeouts().transferSeconds = 2;
        Appl::imageTimeouts().readSeconds = 1;
        Appl::imageTimeouts().connectMilliseconds = 1000;
        Appl::imageTimeouts().headTries = 15;
        resetEnvironment();
    }
    // Every transfer released by then is freed by its thread.
    ~ImageLoading()
    {
        Appl::imageTimeouts() = saved_;
        resetEnvironment();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ImageFetch::instances() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(ImageFetch::instances(), 0);
    }
    ImageLoading(const ImageLoading&) = delete;
    ImageLoading& operator=(const ImageLoading&) = delete;

    // The engine's cache goes below the test's directory.
    void use(Appl& engine) { EXPECT_EQ(engine.setCacheDirectory(cacheDir().c_str()), 0); }
    std::string cacheDir() const { return dir_.file("cache"); }
    const qlmtest::TempDir& dir() const { return dir_; }

    static void resetEnvironment()
    {
        unsetenv("QLM_IMG_CONNECTION_NUM");
        unsetenv("QLM_NO_NW_IMAGE");
        Appl::readEnvironmentAgain();
    }
    // One step of the queue, as the window layer calls it when idle.
    static void step(Appl& engine) { ImageQueue(engine.requests->idleId, engine.requests); }
    // Steps until the condition holds, within a bound.
    template <class Condition>
    static bool stepUntil(Appl& engine, Condition condition, int ms = 8000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            step(engine);
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    ImageTimeouts saved_;
    qlmtest::TempDir dir_{"qlm-pictures"};
};

// A test fixture (EngineTest or one derived from it) with the loading
// settings above for its engine.
template <class Base>
class WithImageLoading : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        loading = std::make_unique<ImageLoading>();
        loading->use(*this->engine);
    }
    void TearDown() override
    {
        Base::TearDown();
        loading.reset();
    }
    void step() { ImageLoading::step(*this->engine); }
    template <class Condition>
    bool stepUntil(Condition condition, int ms = 8000)
    {
        return ImageLoading::stepUntil(*this->engine, condition, ms);
    }

    std::unique_ptr<ImageLoading> loading;
};

} // namespace disptest

#endif
