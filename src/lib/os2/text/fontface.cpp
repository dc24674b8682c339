/*
 * Opens font files through FreeType, switches them between pixel sizes and turns their scaled
 * values into whole-pixel font metrics. open() looks in a process-wide cache and falls back on
 * openWith(), which can also be called with another library and then bypasses the cache. useSize()
 * has to succeed before measure(), because measure() reads whichever size is active on the face.
 * That active size is shared state: a later useSize() on the same face changes it for every user
 * of the face.
 */
#include "os2/text/fontface.h"

#include "os2/gpi/dc.h"

#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_SIZES_H

#include <utility>

namespace os2 {
namespace {

// The library and every face opened through it; the faces go before the
// library at the end of the process.
struct FreeType {
    FT_Library library = nullptr;
    std::map<std::pair<std::string, long>, std::unique_ptr<FontFace>> faces;

    FreeType()
    {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~FreeType()
    {
        // Members are destroyed only after this body has run, so without the explicit clear the
        // faces would be released after the library that owns them.
        faces.clear();
        if (library)
            FT_Done_FreeType(library);
    }
};

FreeType& freeType()
{
    static FreeType state;
    return state;
}

} // namespace

FontFace* FontFace::open(const std::string& file, long index)
{
    FreeType& ft = freeType();
    if (!ft.library)
        return nullptr;
    // The path is compared as given, so two spellings of one file are opened as two faces.
    auto key = std::make_pair(file, index);
    auto it = ft.faces.find(key);
    if (it != ft.faces.end())
        return it->second.get();
    std::unique_ptr<FontFace> opened = openWith(ft.library, file, index);
    // A file that cannot be read is remembered as such, so it is tried once.
    FontFace* result = opened.get();
    ft.faces.emplace(key, std::move(opened));
    return result;
}

std::unique_ptr<FontFace> FontFace::openWith(FT_Library library, const std::string& file, long index)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0)
        return nullptr;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        // No FontFace owns the handle yet, so it must be released by hand here.
        FT_Done_Face(face);
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(face));
}

FontFace::~FontFace()
{
    // FT_Done_Face releases the face's sizes too.
    FT_Done_Face(face_);
}

int FontFace::strikeHeight(int strike) const
{
    if (strike < 0 || strike >= face_->num_fixed_sizes)
        return 0;
    const FT_Bitmap_Size& s = face_->available_sizes[strike];
    // y_ppem is in 26.6 units, so 832 gives (832 + 32) >> 6 = 13 pixels; a strike that leaves it 0
    // uses its nominal height.
    return s.y_ppem ? static_cast<int>((s.y_ppem + 32) >> 6) : s.height;
}

bool FontFace::useSize(int emWidth, int emHeight, int strike)
{
    if (!scalable()) {
        // Arguments that don't apply are normalised so that equal sizes share one key: strike 2 of
        // a bitmap face is (0, 0, 2) whatever em was asked for, and an outline face always has
        // strike -1.
        emWidth = emHeight = 0;
        if (strike < 0 || strike >= face_->num_fixed_sizes)
            return false;
    } else {
        strike = -1;
        if (emHeight <= 0)
            return false;
        if (emWidth <= 0)
            emWidth = emHeight;
    }
    auto key = std::make_tuple(emWidth, emHeight, strike);
    auto it = sizes_.find(key);
    if (it != sizes_.end())
        return FT_Activate_Size(it->second) == 0;
    FT_Size size = nullptr;
    if (FT_New_Size(face_, &size) != 0)
        return false;
    // The new size must be active first, since the two calls below set the face's active size and
    // would otherwise overwrite a cached one.
    FT_Error err = FT_Activate_Size(size);
    if (!err)
        err = scalable() ? FT_Set_Pixel_Sizes(face_, emWidth, emHeight) : FT_Select_Size(face_, strike);
    if (err) {
        // A refused size is not cached. The size active before the call need not be active
        // afterwards, so call useSize() again before measuring or loading glyphs.
        FT_Done_Size(size);
        return false;
    }
    sizes_.emplace(key, size);
    return true;
}

} // namespace os2

namespace os2 {
namespace {

// 26.6 and 16.16 pixel values to whole pixels.
long ceil26(FT_Pos v) { return (v + 63) >> 6; }
long round26(FT_Pos v) { return (v + 32) >> 6; }
long round16(FT_Fixed v) { return (v + 0x8000) >> 16; }

} // namespace

void FontFace::measure(bool fixedPitch, FONTMETRICS* fm) const
{
    const FT_Size_Metrics& sm = face_->size->metrics;
    long em = sm.y_ppem;
    long asc, desc, lineHeight;
    if (scalable()) {
        // Font units times y_scale give 26.6 pixels; 897 (just over 14) rounds up to 15. The
        // descender is negative in the font and is stored here as a positive depth.
        asc = ceil26(FT_MulFix(face_->ascender, sm.y_scale));
        desc = ceil26(FT_MulFix(-face_->descender, sm.y_scale));
        lineHeight = round26(FT_MulFix(face_->height, sm.y_scale));
    } else {
        asc = round26(sm.ascender);
        desc = round26(-sm.descender);
        lineHeight = round26(sm.height);
        // A strike without usable vertical metrics gets its em height as ascender.
        if (asc + desc <= 0)
            asc = em;
    }
    if (desc < 0)
        desc = 0;
    fm->lEmHeight = em;
    fm->lMaxAscender = asc;
    fm->lMaxDescender = desc;
    fm->lMaxBaselineExt = asc + desc;
    // With ascender 15, descender 4, em 16 and line height 20, the internal leading is 3 and the
    // external leading 1.
    fm->lInternalLeading = asc + desc > em ? asc + desc - em : 0;
    fm->lExternalLeading = lineHeight > asc + desc ? lineHeight - asc - desc : 0;
    fm->sXDeviceRes = kFontResolution;
    fm->sYDeviceRes = kFontResolution;

    // Widths from the printable ASCII characters the face has.
    long sum = 0;
    long count = 0;
    long widest = 0;
    long cell = 0;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        FT_UInt gi = FT_Get_Char_Index(face_, c);
        FT_Fixed adv = 0;
        // Glyph 0 means the face lacks the character; skipping it keeps the missing-glyph box out
        // of the average.
        if (!gi || FT_Get_Advance(face_, gi, FT_LOAD_NO_HINTING, &adv) != 0)
            continue;
        long px = round16(adv);
        sum += px;
        ++count;
        if (px > widest)
            widest = px;
        if (c == 'M')
            cell = px;
    }
    // Rounded to nearest: 720 pixels over 95 characters give (720 + 47) / 95 = 8.
    fm->lAveCharWidth = count ? (sum + count / 2) / count : em / 2;
    long maxInc = scalable() ? ceil26(FT_MulFix(face_->max_advance_width, sm.x_scale)) : round26(sm.max_advance);
    if (maxInc < widest)
        maxInc = widest;
    fm->lMaxCharInc = fixedPitch && cell ? cell : maxInc;
    fm->lEmInc = em;

    long xHeight = 0;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sxHeight > 0 && scalable())
        xHeight = round26(FT_MulFix(os2->sxHeight, sm.y_scale));
    FT_UInt xGlyph = FT_Get_Char_Index(face_, 'x');
    // Loading the glyph replaces the contents of the face's glyph slot, even though this method is
    // const.
    if (!xHeight && xGlyph && FT_Load_Glyph(face_, xGlyph, FT_LOAD_NO_HINTING) == 0)
        xHeight = round26(face_->glyph->metrics.horiBearingY);
    fm->lXHeight = xHeight > 0 ? xHeight : asc / 2;

    // Underline: its top row lies this many rows below the baseline's row.
    long thick = 1;
    long below = 1;
    if (scalable() && face_->underline_thickness > 0) {
        thick = round26(FT_MulFix(face_->underline_thickness, sm.y_scale));
        long centre = round26(FT_MulFix(-face_->underline_position, sm.y_scale));
        // The font gives the middle of the stroke, so half the thickness is taken off: centre 2
        // and thickness 3 give top row 1.
        below = centre - (thick - 1) / 2;
    }
    if (thick < 1)
        thick = 1;
    if (below < 0)
        below = 0;
    // Moves the underline up to stay within the descender: depth 4, thickness 2 and top row 3
    // become top row 2.
    if (desc > 0 && below + thick > desc)
        below = desc > thick ? desc - thick : 0;
    fm->lUnderscoreSize = thick;
    fm->lUnderscorePosition = below;

    // Strike-out: the top of the stroke above the baseline.
    long strikeSize = thick;
    long strikeTop = 0;
    if (os2 && scalable() && os2->yStrikeoutSize > 0) {
        strikeSize = round26(FT_MulFix(os2->yStrikeoutSize, sm.y_scale));
        strikeTop = round26(FT_MulFix(os2->yStrikeoutPosition, sm.y_scale));
    }
    if (strikeSize < 1)
        strikeSize = 1;
    // A top lower than the stroke's own thickness would reach below the baseline. This also
    // catches a missing value (0), and an x-height of 8 with a stroke of 1 then gives 5.
    if (strikeTop < strikeSize)
        strikeTop = fm->lXHeight / 2 + strikeSize;
    fm->lStrikeoutSize = strikeSize;
    fm->lStrikeoutPosition = strikeTop;
}

} // namespace os2
