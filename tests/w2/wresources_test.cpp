// The colour cache of the resource manager and the colour handles' sharing.
#include <gtest/gtest.h>

#include "w2/wColor.h"
#include "w2/wColorEntry.h"
#include "w2/wResources.h"

#include <os2win.h>

namespace {

TEST(ColorCache, EqualRgbRequestsShareOneEntryUntilTheLastHandleGoes)
{
    wResources manager("colours");
    ASSERT_EQ(manager.init(), 1);
    wColorEntry* entry = nullptr;
    {
        wColor a;
        a.fromRgb(&manager, 0xD3, 0xB5, 0xB5);
        wColor b;
        b.fromRgb(&manager, 0xD3, 0xB5, 0xB5);
        entry = a.entry();
        EXPECT_EQ(b.entry(), entry);
        EXPECT_EQ(entry->refCount, 2);
        EXPECT_EQ(entry->name(), nullptr);
        EXPECT_EQ(entry->index(), -5);
        wColor c = a;   // a copy shares too
        EXPECT_EQ(entry->refCount, 3);
        EXPECT_TRUE(c.equal(b));
        EXPECT_EQ(c.rgb(), 0xD3B5B5u);
        EXPECT_EQ(c.green(), 0xB5);
    }
    // All three let go: a new request makes a new entry.
    wColor again;
    again.fromRgb(&manager, 0xD3, 0xB5, 0xB5);
    EXPECT_EQ(again.entry()->refCount, 1);
}

TEST(ColorCache, InvalidHandlesReadAsNothing)
{
    wColor none;
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.rgb(), 0u);
    EXPECT_EQ(none.index(), -5);
    EXPECT_FALSE(none.equal(none));   // equal needs two valid colours
}

TEST(ColorCache, TheDefaultsAreTheSystemColoursAndManagersFormAList)
{
    setenv("QLM_HEADLESS", "1", 1);
    wResources first("first");
    wResources second(nullptr);
    EXPECT_EQ(wResources::first(), &second);
    EXPECT_EQ(second.next(), &first);
    EXPECT_STREQ(first.name(), "first");
    EXPECT_EQ(second.name(), nullptr);
    ASSERT_EQ(first.init(), 1);
    EXPECT_EQ(first.defaultForeground().rgb(), static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0)));
    EXPECT_EQ(first.defaultBackground().rgb(), 0xCCCCCCu);
}

} // namespace
