// The random-editing check over the committed pages and the pages made for
// it: a few thousand seeded steps in all. A failure names its page and
// seed; QLM_RANDOM_PAGE and QLM_RANDOM_SEED (and QLM_RANDOM_STEPS) replay
// it in RandomEditing.Replay, and build/tools/randomedit/randomedit makes
// the long run.
#include "RandomEditor.h"

#include "tez/disp/Appl.h"
#include "w2/wAppl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Steps per page: the committed pages and the made ones take about as long
// as each other.
constexpr int kSteps = 120;
constexpr uint64_t kSeed = 38;

class RandomEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QLM_HEADLESS", "1", 1);
        window = std::make_unique<wAppl>();
        ASSERT_EQ(window->init(), 0);
        engine = std::make_unique<Appl>();
    }
    void TearDown() override
    {
        engine.reset();
        window.reset();
    }
    // Each page edited from its own seed (the base seed plus its index).
    void editEach(const std::vector<randomedit::Page>& pages, uint64_t base, int steps)
    {
        ASSERT_FALSE(pages.empty());
        for (size_t i = 0; i < pages.size(); ++i) {
            const uint64_t seed = base + i;
            const randomedit::Outcome o = randomedit::run(*window, pages[i], seed, steps);
            std::string log;
            for (const std::string& s : o.log)
                log += "  " + s + "\n";
            EXPECT_TRUE(o.ok) << pages[i].name << ", seed " << seed << ", " << steps << " steps: " << o.failure
                              << "\nthe last steps:\n"
                              << log << "replay: QLM_RANDOM_PAGE=" << pages[i].name << " QLM_RANDOM_SEED=" << seed
                              << " QLM_RANDOM_STEPS=" << steps << " test_randomedit --gtest_filter=RandomEditing.Replay";
        }
    }

    std::unique_ptr<wAppl> window;
    std::unique_ptr<Appl> engine;
};

std::vector<randomedit::Page> committedPages()
{
    std::vector<randomedit::Page> all = randomedit::pages(std::string(QLM_TEST_DATA_DIR) + "/pages");
    all.resize(all.size() - randomedit::madePages().size());
    return all;
}

TEST_F(RandomEditing, CommittedPages) { editEach(committedPages(), kSeed, kSteps); }

TEST_F(RandomEditing, MadePages) { editEach(randomedit::madePages(), kSeed + 1000, 2 * kSteps); }

TEST_F(RandomEditing, Replay)
{
    const char* name = std::getenv("QLM_RANDOM_PAGE");
    const char* seed = std::getenv("QLM_RANDOM_SEED");
    if (!name || !seed)
        GTEST_SKIP() << "set QLM_RANDOM_PAGE and QLM_RANDOM_SEED to replay a run";
    const char* steps = std::getenv("QLM_RANDOM_STEPS");
    for (const randomedit::Page& p : randomedit::pages(std::string(QLM_TEST_DATA_DIR) + "/pages")) {
        if (p.name == name) {
            editEach({p}, std::strtoull(seed, nullptr, 10), steps ? std::atoi(steps) : kSteps);
            return;
        }
    }
    FAIL() << "no page " << name;
}

} // namespace
