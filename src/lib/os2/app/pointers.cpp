// The program's mouse pointer: a quill, nib at the top-left, drawn here as
// a picture of characters so it can be read and changed in the source.
#include "os2/app/resources.h"

#include <vector>

namespace os2 {

namespace {

// '.' transparent, 'k' outline, 'w' vane, 'g' vane shadow, 'n' nib.
const char* const kQuill[] = {
    "kk..............................",
    "knk.............................",
    "knnk............................",
    ".kwwk...........................",
    ".kwwwk..........................",
    "..kwwwk.........................",
    "..kwwwwk........................",
    "...kwwgwk.......................",
    "...kwwwgwk......................",
    "....kwwwgwk.....................",
    "....kwwwwgwk....................",
    ".....kwwwwgwk...................",
    ".....kwwwwwgwk..................",
    "......kwwwwwgwk.................",
    "......kwwwwwwgwk................",
    ".......kwwwwwwgwk...............",
    ".......kkwwwwwwgwk..............",
    "........kkwwwwwwgwk.............",
    ".........kkwwwwwwgk.............",
    "..........kkwwwwwk..............",
    "...........kkwwwk.k.............",
    "............kkkk...k............",
    "....................k...........",
    ".....................k..........",
    "......................k.........",
    ".......................k........",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// Colours are 0xAARRGGBB with alpha either FF or 00, so a pixel is opaque or absent; iconPixels()
// relies on this when it tests q >> 24 to let the paper show through.
uint32_t pixelOf(char c)
{
    switch (c) {
    case 'k': return 0xFF1A1A2Eu;
    case 'w': return 0xFFFFFFFFu;
    case 'g': return 0xFF9FB4C7u;
    case 'n': return 0xFF2B4C7Eu;
    // Takes '.' and also any letter not listed above, so a mistyped character becomes a hole in
    // the picture.
    default: return 0x00000000u;
    }
}

// Built on the first call and unchanged afterwards, so a pointer to its data stays valid until the
// program exits.
const std::vector<uint32_t>& quillPixels()
{
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> p;
        // Pixel (x, y) lands at y * 32 + x: the 'n' in row 1, column 1 becomes element 33. Rows
        // are read without a length check, so each needs 32 characters.
        for (const char* row : kQuill)
            for (int x = 0; x < 32; ++x)
                p.push_back(pixelOf(row[x]));
        return p;
    }();
    return pixels;
}

} // namespace

const PointerResource* findPointerResource(ULONG id)
{
    if (id != QLM_RES_APP_POINTER)
        return nullptr;
    // The size must match the picture, since readers index argb by it. Hot spot 0, 0 is the nib's
    // tip.
    static const PointerResource quill{32, 32, 0, 0, quillPixels().data()};
    return &quill;
}

} // namespace os2
