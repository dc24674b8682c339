// A picture of text for a person to look at: faces, sizes, bold and italic
// (real and simulated), underline and strike-out, opaque cells, and Japanese
// in Shift-JIS, drawn on a memory presentation space and written to
// <build>/test-output/os2-text-sample.png.
#include "gpi_fixture.h"
#include "support/code_page.h"
#include "support/test_output.h"

#include "os2/host/headless.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace gpitest;

namespace {

struct SampleLine {
    const char* face;
    int pixels;
    USHORT simulate;   // FATTR_SEL_*
    ULONG options;     // CHS_*
    uint32_t color;
    const char* text;
};

// Lines from the top; each is drawn in its face at its size.
const SampleLine kLatin[] = {
    {"Helv", 13, 0, 0, 0x000000, "Helv 13: The quick brown fox jumps over the lazy dog. 0123456789"},
    {"Helv Bold", 16, 0, 0, 0x000000, "Helv Bold 16: \xC0 bient\xF4t, na\xEFve caf\xE9 \x80 19,95 \x85"},
    {"Times New Roman", 24, 0, 0, 0x202080, "Times New Roman 24: Quillmere edits pages"},
    {"Times New Roman Italic", 20, 0, 0, 0x202080, "Times New Roman Italic 20 (the face's own italic)"},
    {"Tms Rmn", 20, FATTR_SEL_BOLD | FATTR_SEL_ITALIC, 0, 0x802020, "Tms Rmn 20, bold and italic simulated"},
    {"Courier", 16, 0, CHS_UNDERSCORE, 0x006000, "Courier 16: int main() { return 0; }  underlined"},
    {"Courier Bold", 16, 0, CHS_STRIKEOUT | CHS_OPAQUE, 0x006000, "Courier Bold 16, struck out on an opaque cell"},
};
const SampleLine kJapanese[] = {
    // "Japanese text: Gothic" and so on, in Shift-JIS.
    {"Helv", 20, 0, 0, 0x000000, "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x81\x46\x83\x53\x83\x56\x83\x62\x83\x4e 20 (IPA P Gothic)"},
    {"Times New Roman", 24, 0, 0, 0x202080, "\x96\xbe\x92\xa9\x91\xcc\x82\xc5\x82\xb7\x81\x42\x94\xbc\x8a\x70\xB6\xC0\xB6\xC5 Mincho 24"},
    {"Helv", 20, FATTR_SEL_BOLD, 0, 0x802020, "\x91\xbe\x8e\x9a\x82\xcc\x83\x56\x83\x7e\x83\x85\x83\x8c\x81\x5b\x83\x56\x83\x87\x83\x93 (simulated bold)"},
    {"Courier", 18, FATTR_SEL_ITALIC, CHS_UNDERSCORE, 0x006000, "\x8e\xce\x91\xcc \x81\x75\x95\x5C\x8E\xA6\x81\x76 fixed, slanted, underlined"},
};

// Draws the lines from `top` down; returns where the next line would go,
// and fails the test for a line that left no ink.
int drawLines(MemoryPS& m, const SampleLine* lines, size_t count, int top)
{
    HPS ps = m.ps();
    for (size_t i = 0; i < count; ++i) {
        const SampleLine& l = lines[i];
        FATTRS fat = {};
        fat.usRecordLength = sizeof fat;
        fat.fsSelection = l.simulate;
        std::strncpy(fat.szFacename, l.face, FACESIZE - 1);
        EXPECT_EQ(GpiCreateLogFont(ps, nullptr, 1, &fat), FONT_MATCH) << l.face;
        GpiSetCharSet(ps, 1);
        SIZEF box = {MAKEFIXED(l.pixels, 0), MAKEFIXED(l.pixels, 0)};
        GpiSetCharBox(ps, &box);
        FONTMETRICS fm = {};
        GpiQueryFontMetrics(ps, sizeof fm, &fm);
        const int baseline = top - fm.lMaxAscender;
        const LONG n = LONG(std::strlen(l.text));
        POINTL tb[TXTBOX_COUNT];
        GpiQueryTextBox(ps, n, l.text, TXTBOX_COUNT, tb);
        RECTL cell = {10, baseline - fm.lMaxDescender + 1, 10 + tb[TXTBOX_CONCAT].x, baseline + fm.lMaxAscender + 1};
        GpiSetColor(ps, l.color);
        GpiSetBackColor(ps, 0xFFF0C0);
        const std::vector<uint32_t> before = m.snapshot();
        POINTL start = pt(10, baseline);
        GpiCharStringPosAt(ps, &start, &cell, l.options, n, l.text, nullptr);
        EXPECT_NE(m.snapshot(), before) << l.face;
        GpiSetCharSet(ps, 0);
        GpiDeleteSetId(ps, 1);
        top = baseline - fm.lMaxDescender - 6;
    }
    return top;
}

TEST(GpiTextPicture, WritesASampleForAPersonToLookAt)
{
    MemoryPS m(760, 330);
    int top = m.height() - 8;
    {
        qlmtest::CodePageGuard page(QLM_CP_SBCS);
        top = drawLines(m, kLatin, sizeof kLatin / sizeof kLatin[0], top);
    }
    {
        qlmtest::CodePageGuard page(QLM_CP_SJIS);
        top = drawLines(m, kJapanese, sizeof kJapanese / sizeof kJapanese[0], top - 6);
    }
    EXPECT_GT(top, 0) << "the picture is too small for its lines";

    const std::string path = qlmtest::testOutputPath("os2-text-sample.png");
    os2::Bitmap* bitmap = os2::bitmapOf(m.bitmap());
    ASSERT_NE(bitmap, nullptr);
    ASSERT_TRUE(os2::headless::writePng(bitmap->pixels, path)) << path;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 1000);
    std::printf("text sample: %s\n", path.c_str());
}

} // namespace
