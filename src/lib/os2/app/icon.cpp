// The program's icon, a quill on a sheet of paper, and the file pointer a
// drag shows: pictures of characters, so they can be read and changed here.
#include "os2/app/resources.h"

#include <vector>

namespace os2 {

namespace {

// '.' transparent, 'k' outline, 'p' paper, 'f' the folded corner, 'l' lines of text.
const char* const kSheet[] = {
    "................................",
    "....kkkkkkkkkkkkkkkkkkk.........",
    "....kppppppppppppppppkfk........",
    "....kppppppppppppppppkffk.......",
    "....kpplllllllllllpppkfffk......",
    "....kppppppppppppppppkkkkkk.....",
    "....kpplllllllllllllllllppk.....",
    "....kppppppppppppppppppppppk....",
    "....kpplllllllllllllllllpppk....",
    "....kppppppppppppppppppppppk....",
    "....kpplllllllllllllllllpppk....",
    "....kppppppppppppppppppppppk....",
    "....kppllllllllllllllppppppk....",
    "....kppppppppppppppppppppppk....",
    "....kpplllllllllllllllllpppk....",
    "....kppppppppppppppppppppppk....",
    "....kpplllllllllllllllllpppk....",
    "....kppppppppppppppppppppppk....",
    "....kpplllllllllllllllllpppk....",
    "....kppppppppppppppppppppppk....",
    "....kppllllllllllllpppppppppk...",
    "....kppppppppppppppppppppppk....",
    "....kpplllllllllllllllllpppk....",
    "....kppppppppppppppppppppppk....",
    "....kpplllllllllllllllllpppk....",
    "....kppppppppppppppppppppppk....",
    "....kppppppppppppppppppppppk....",
    "....kppppppppppppppppppppppk....",
    "....kppppppppppppppppppppppk....",
    "....kkkkkkkkkkkkkkkkkkkkkkkk....",
    "................................",
    "................................",
};

// A small page with a folded corner, 16 x 20.
const char* const kFile[] = {
    "kkkkkkkkkk......",
    "kpppppppkfk.....",
    "kpppppppkffk....",
    "kpppppppkfffk...",
    "kpppppppkkkkkk..",
    "kppppppppppppk..",
    "kpplllllllllpk..",
    "kppppppppppppk..",
    "kpplllllllllpk..",
    "kppppppppppppk..",
    "kpplllllllllpk..",
    "kppppppppppppk..",
    "kpplllllllppppk.",
    "kppppppppppppk..",
    "kpplllllllllpk..",
    "kppppppppppppk..",
    "kppppppppppppk..",
    "kppppppppppppk..",
    "kkkkkkkkkkkkkk..",
    "................",
};

uint32_t pixelOf(char c)
{
    switch (c) {
    case 'k': return 0xFF1A1A2Eu;
    case 'p': return 0xFFFFFFFFu;
    case 'f': return 0xFFD8DEE6u;
    case 'l': return 0xFF9FB4C7u;
    default: return 0x00000000u;
    }
}

template <size_t N>
std::vector<uint32_t> pixelsOf(const char* const (&rows)[N], int width)
{
    std::vector<uint32_t> p;
    for (const char* row : rows)
        for (int x = 0; x < width; ++x)
            p.push_back(pixelOf(row[x]));
    return p;
}

// The sheet with the program's quill laid over it, nib down at the right.
std::vector<uint32_t> iconPixels()
{
    std::vector<uint32_t> p = pixelsOf(kSheet, 32);
    const PointerResource* quill = findPointerResource(QLM_RES_APP_POINTER);
    if (!quill)
        return p;
    // The quill's nib is at its top-left: turned half round it writes on the page.
    for (int y = 0; y < quill->height && y < 32; ++y) {
        for (int x = 0; x < quill->width && x < 32; ++x) {
            uint32_t q = quill->argb[y * quill->width + x];
            if (q >> 24)
                p[static_cast<size_t>(31 - y) * 32 + static_cast<size_t>(31 - x)] = q;
        }
    }
    return p;
}

} // namespace

const PointerResource* findIconResource(ULONG id)
{
    if (id != QLM_RES_APP_ICON)
        return nullptr;
    static const std::vector<uint32_t> pixels = iconPixels();
    static const PointerResource icon{32, 32, 0, 0, pixels.data()};
    return &icon;
}

const PointerResource* filePointerImage()
{
    static const std::vector<uint32_t> pixels = pixelsOf(kFile, 16);
    static const PointerResource file{16, 20, 0, 0, pixels.data()};
    return &file;
}

} // namespace os2
