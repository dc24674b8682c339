// The window layer's tests run on a headless window system with an
// application object and a resource manager, made afresh for each test.
#ifndef QLM_TESTS_W2_W2_FIXTURE_H
#define QLM_TESTS_W2_W2_FIXTURE_H

#include <gtest/gtest.h>

#include "w2/wAppl.h"
#include "w2/wResources.h"

#include <cstdlib>
#include <memory>

namespace w2test {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QLM_HEADLESS", "1", 1);
        appl = std::make_unique<wAppl>();
        ASSERT_EQ(appl->init(), 0);
        res = std::make_unique<wResources>("test");
        ASSERT_EQ(res->init(), 1);
    }
    // The manager's entries hold logical fonts of the application's desktop
    // presentation space: the manager goes first.
    void TearDown() override
    {
        res.reset();
        appl.reset();
    }
    std::unique_ptr<wAppl> appl;
    std::unique_ptr<wResources> res;
};

} // namespace w2test

#endif
