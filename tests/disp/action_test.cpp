// Actions and the engine's queue: copies, arguments, first in first out,
// the capacity's steps, modal waits that leave the outer action alone, and
// the idle action.
#include "engine_fixture.h"

namespace {

using namespace disptest;

Action named(const char* id, int kind = kActionActivate)
{
    return Action(nullptr, id, kind, "", nullptr, 0, kOriginWidget);
}

TEST(ActionRecord, ArgumentsAreCopiesWithOneEmptyEntryPast)
{
    Str args[] = {Str("file=/a"), Str("second")};
    Action a(nullptr, "ok", kActionActivate, "v", args, 2, kOriginWidget);
    args[0] = "changed";
    EXPECT_STREQ(a.arg(0), "file=/a");
    EXPECT_STREQ(a.arg(1), "second");
    for (int past : {2, 3, 1000, -1, -2147483647 - 1})
        EXPECT_STREQ(a.arg(past), "") << past;
    const Action none(nullptr, "x", kActionTimer, nullptr, nullptr, 0, kOriginEngine);
    EXPECT_EQ(none.argc, 0);
    EXPECT_STREQ(none.arg(0), "");
    EXPECT_STREQ(none.value, "");
    Action copy(a);
    a.arg(1) = "gone";
    EXPECT_STREQ(copy.arg(1), "second");
    EXPECT_EQ(copy.kind, kActionActivate);
}

class Queue : public EngineTest {};

TEST_F(Queue, ActionsComeOutInOrderAsCopies)
{
    {
        Action a = named("A"), b = named("B"), c = named("C");
        for (Action* x : {&a, &b, &c})
            ASSERT_EQ(engine->postAction(x), 0);
        a.id = "changed";
    }
    // Queued without a loop run: the next call returns at once.
    EXPECT_STREQ(engine->nextAction()->id, "A");
    EXPECT_STREQ(engine->nextAction()->id, "B");
    EXPECT_STREQ(engine->nextAction()->id, "C");
    EXPECT_EQ(engine->postAction(nullptr), -1);
    EXPECT_EQ(engine->count, 0);
}

TEST_F(Queue, CapacityGrowsInStepsOfFour)
{
    const Action a = named("A");
    for (int i = 0; i < 5; ++i)
        engine->postAction(&a);
    EXPECT_EQ(engine->count, 5);
    EXPECT_EQ(engine->capacity, 8);
}

// A handler's modal wait: a loop of its own, one frame deeper than the loop
// that called the handler.
[[gnu::noinline]] std::vector<std::string> modalWait(Appl* engine, int actions)
{
    std::vector<std::string> seen;
    for (int i = 0; i < actions; ++i)
        seen.push_back(engine->nextAction()->id.Text());
    return seen;
}

// A handler that waits modally runs a nested loop that takes further
// actions; the action it was handed must survive that.
TEST_F(Queue, ANestedLoopLeavesTheOuterActionIntact)
{
    const Action a = named("OUTER"), b = named("INNER1"), c = named("INNER2"), d = named("NEXT");
    engine->postAction(&a);
    Action* outer = engine->nextAction();
    ASSERT_STREQ(outer->id, "OUTER");
    engine->postAction(&b);
    engine->postAction(&c);
    EXPECT_EQ(modalWait(engine.get(), 2), (std::vector<std::string>{"INNER1", "INNER2"}));
    // The sanitizer build catches a read of a freed action here.
    EXPECT_STREQ(outer->id, "OUTER");
    EXPECT_EQ(outer->kind, kActionActivate);
    engine->postAction(&d);
    EXPECT_STREQ(engine->nextAction()->id, "NEXT");
}

TEST_F(Queue, TheIdleActionComesBackWhileNothingElseHappens)
{
    const Action idle(nullptr, "workwork", kActionIdle, "", nullptr, 0, kOriginEngine);
    const Action second(nullptr, "second", kActionIdle, "v2", nullptr, 0, kOriginEngine);
    EXPECT_EQ(engine->setIdleAction(nullptr), -1);
    ASSERT_EQ(engine->setIdleAction(&idle), 0);
    const int idleId = engine->idleId;
    for (int i = 0; i < 3; ++i) {
        Action* got = engine->nextAction();
        EXPECT_STREQ(got->id, "workwork");
        EXPECT_EQ(got->origin, kOriginEngine);
    }
    // A second one replaces the first and keeps the one idle procedure.
    ASSERT_EQ(engine->setIdleAction(&second), 0);
    EXPECT_EQ(engine->idleId, idleId);
    EXPECT_STREQ(engine->nextAction()->value, "v2");
    EXPECT_EQ(engine->setIdleAction(nullptr), 0);
    EXPECT_EQ(engine->idleId, 0);
    // Cleared: a real event is what comes next.
    const Action real = named("REAL");
    engine->postAction(&real);
    EXPECT_STREQ(engine->nextAction()->id, "REAL");
}

TEST_F(Queue, SettingsOfTheEngine)
{
    EXPECT_STREQ(engine->userAgent, "Vantrel Quillmere/2.0 (OS/2)");
    EXPECT_STREQ(engine->requestHeader, "Accept: */*\r\n");
    const Str before = engine->cacheDir;
    EXPECT_EQ(engine->setCacheDirectory(""), -1);
    EXPECT_STREQ(engine->cacheDir, before);
    EXPECT_EQ(engine->setCacheDirectory("/tmp/cache"), 0);
    EXPECT_STREQ(engine->cacheDir, "/tmp/cache");
    EXPECT_EQ(Appl::instance(), engine.get());
    EXPECT_EQ(engine->getArg(-1), nullptr);
}

TEST(ApplCache, DirectoryFromTheEnvironment)
{
    setenv("QLG_DEFAULT_IMAGE_CACHE_DIR", "/var/tmp/qlg-test", 1);
    {
        Appl appl;
        EXPECT_STREQ(appl.cacheDir, "/var/tmp/qlg-test");
    }
    unsetenv("QLG_DEFAULT_IMAGE_CACHE_DIR");
    Appl appl;
    EXPECT_STREQ(appl.cacheDir, "/tmp/QLG");
    EXPECT_EQ(Appl::instance(), &appl);
}

} // namespace
