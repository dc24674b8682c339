// Font entries sum the advances they keep: every width they answer is the
// one the presentation space measures for the same bytes, prefix by prefix,
// in both code pages, with simulated bold and italic and broken double-byte
// text.
#include "w2_fixture.h"

#include "../os2/gpi_fixture.h"
#include "support/code_page.h"
#include "w2/wFont.h"
#include "w2/wFontEntry.h"
#include "w2/wResources.h"

#include <string>

using gpitest::MemoryPS;
using qlmtest::CodePageGuard;

namespace {

using Advances = w2test::LayerTest;

// Every prefix's width from the entry equals the presentation space's.
void expectSameAsMeasured(wResources& resources, int wanted, int pixels, const char* family, const std::string& text)
{
    SCOPED_TRACE(testing::Message() << family << " " << wanted << " " << pixels);
    wFont f;
    ASSERT_TRUE(f.fromAttributes(&resources, wanted, pixels, family));
    MemoryPS m(8, 8);
    ASSERT_EQ(f.createLogFont(m.ps(), 1), FONT_MATCH);
    GpiSetCharSet(m.ps(), 1);
    if (f.isOutline()) {
        SIZEF box = {MAKEFIXED(pixels, 0), MAKEFIXED(pixels, 0)};
        GpiSetCharBox(m.ps(), &box);
    }
    for (int n = 1; n <= int(text.size()); ++n) {
        POINTL box[TXTBOX_COUNT];
        ASSERT_TRUE(GpiQueryTextBox(m.ps(), n, text.data(), TXTBOX_COUNT, box));
        // Twice: measured, then from what the entry keeps.
        EXPECT_EQ(f.textWidth(text.data(), n), box[TXTBOX_CONCAT].x) << n;
        EXPECT_EQ(f.textWidth(text.data(), n), box[TXTBOX_CONCAT].x) << n;
    }
    GpiSetCharSet(m.ps(), 0);
    GpiDeleteSetId(m.ps(), 1);
}

TEST_F(Advances, SingleBytePage)
{
    CodePageGuard page(QLM_CP_SBCS);
    std::string all;
    for (int c = 0x20; c <= 0xFF; ++c)
        all += char(c);
    expectSameAsMeasured(*res, 0, 16, "Qlm Bitmap", "Box of boxes {0123}");
    expectSameAsMeasured(*res, 0, 17, "Times New Roman", all);
    expectSameAsMeasured(*res, kFontBold | kFontItalic, 15, "Helv", "Quillmere: W.A.V.E. fjord \xE9t\xE9 \xA9");
    expectSameAsMeasured(*res, kFontFixed, 13, "Courier", "int main() { return 0; }");
}

TEST_F(Advances, DoubleBytePageWithBrokenText)
{
    CodePageGuard page(QLM_CP_SJIS);
    // Kanji, kana, half-width katakana, a lead byte without its trail, a
    // lone trail-range byte, and a lead byte at the end.
    const std::string text = "\x93\xfa\x96\x7b\x8c\xea text \x82\xa0\x82\xa2 \xB1\xB2\xB3 \x81\x20x\x7f\x81\x42\x88";
    expectSameAsMeasured(*res, 0, 16, "IPAGothic", text);
    expectSameAsMeasured(*res, kFontBold, 20, "IPAPMincho", text);
}

} // namespace
