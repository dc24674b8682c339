// The resource manager: the colour cache and the colour handles' sharing,
// the defaults, the list of managers and the beep.
#include <gtest/gtest.h>

#include "w2/wColor.h"
#include "w2/wColorEntry.h"
#include "w2/wResources.h"
#include "w2/wFontEntry.h"
#include "os2/dos/beep.h"
#include "w2_fixture.h"

#include <os2font.h>
#include <os2gpi.h>

#include <utility>
#include <vector>

#include <os2win.h>

namespace {

// Both handles ask separately for the same RGB value, so a shared entry shows a cache lookup and
// not just a copied handle.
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
        // An invalid handle reports -5 as its index too, so this value alone does not tell a valid
        // colour from an empty one.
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
    // The count is checked rather than the address, because a new entry could land at the old
    // one's address. A reference left over from the block would make it 2.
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
    // Set before init() runs, and it stays set for whatever runs later in the same process.
    setenv("QLM_HEADLESS", "1", 1);
    wResources first("first");
    wResources second(nullptr);
    // A new manager goes to the head of the list, so the walk runs from the newest to the oldest.
    EXPECT_EQ(wResources::first(), &second);
    EXPECT_EQ(second.next(), &first);
    EXPECT_STREQ(first.name(), "first");
    EXPECT_EQ(second.name(), nullptr);
    ASSERT_EQ(first.init(), 1);
    EXPECT_EQ(first.defaultForeground().rgb(), static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0)));
    EXPECT_EQ(first.defaultBackground().rgb(), 0xCCCCCCu);
}


using ResourceManager = w2test::LayerTest;

// These are bare entry pointers without a wColor around them, so each colorByName() must be paired
// with one releaseColor().
TEST_F(ResourceManager, EqualColourTextsShareOneEntry)
{
    wColorEntry* first = res->colorByName("red");
    wColorEntry* second = res->colorByName("red");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refCount, 2);
    EXPECT_STREQ(first->name(), "red");
    res->releaseColor(first);
    EXPECT_EQ(second->refCount, 1);
    res->releaseColor(second);
    // Gone from the cache: the next request makes a new entry.
    wColorEntry* again = res->colorByName("red");
    EXPECT_EQ(again->refCount, 1);
    res->releaseColor(again);
}

TEST_F(ResourceManager, NamedAndRgbColoursAreKeptApart)
{
    wColor hex, rgb;
    hex.fromName(res.get(), "#ff0000");
    rgb.fromRgb(res.get(), 255, 0, 0);
    EXPECT_NE(hex.entry(), rgb.entry());
    EXPECT_STREQ(hex.entry()->name(), "#ff0000");
    EXPECT_EQ(rgb.entry()->name(), nullptr);

    // The text "fff" and the value 0x000fff have the same key.
    wColor text, value;
    text.fromName(res.get(), "fff");
    // The components pack as red, green, blue: 0x00, 0x0F, 0xFF give 0x000FFF. The text "fff"
    // instead reads as one digit per component, each doubled, giving 0xFFFFFF.
    value.fromRgb(res.get(), 0x00, 0x0F, 0xFF);
    EXPECT_EQ(text.rgb(), 0xFFFFFFu);
    EXPECT_EQ(value.rgb(), 0x000FFFu);
    wColor valueAgain, textAgain;
    // Asked for in the opposite order to the first requests, so a lookup that stopped at the first
    // entry with a matching key would return the wrong kind for one of them.
    valueAgain.fromRgb(res.get(), 0x00, 0x0F, 0xFF);
    textAgain.fromName(res.get(), "fff");
    EXPECT_EQ(valueAgain.entry(), value.entry());
    EXPECT_EQ(textAgain.entry(), text.entry());
    EXPECT_EQ(text.entry()->refCount, 2);
}

TEST_F(ResourceManager, TheDefaultFontIsTheDesktopsFont)
{
    FONTMETRICS fm = {};
    HPS ps = WinGetPS(HWND_DESKTOP);
    ASSERT_TRUE(GpiQueryFontMetrics(ps, sizeof fm, &fm));
    WinReleasePS(ps);
    const wFont& font = res->defaultFont();
    ASSERT_TRUE(font.isValid());
    EXPECT_EQ(font.height(), fm.lMaxBaselineExt);
    EXPECT_STREQ(font.entry()->familyName(), fm.szFamilyname);
    EXPECT_TRUE(font.entry()->hasFont());
}

// Global because the beep handler is a plain function pointer with no argument for a context.
std::vector<std::pair<ULONG, ULONG>> g_beeps;
void recordBeep(ULONG frequency, ULONG duration)
{
    g_beeps.emplace_back(frequency, duration);
}

// A positive argument replaces the stored default, while zero or a negative one uses it: after 800
// is given, beep(0, 250) sounds 800 for 250, and the last beep(0, 0) repeats that pair. The first
// expected pair, 400 and 100, holds only if nothing earlier in the process has changed the
// defaults.
TEST(Beep, DefaultsChangeForGood)
{
    os2::setBeepHandler(recordBeep);
    g_beeps.clear();
    wResources a, b;
    a.beep(0, 0);
    a.beep(800, 0);
    b.beep(-1, -1);     // another manager: the defaults are the process's
    b.beep(0, 250);
    a.beep(0, 0);
    // Unhooked before the checks, so later beeps no longer reach the list.
    os2::setBeepHandler(nullptr);
    const std::vector<std::pair<ULONG, ULONG>> expected = {
        {400, 100}, {800, 100}, {800, 100}, {800, 250}, {800, 250}};
    EXPECT_EQ(g_beeps, expected);
}

} // namespace
