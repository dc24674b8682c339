/*
 * Measures encoded strings and renders them into a coverage mask, with FreeType glyphs and with
 * fontconfig supplying faces for characters the font's own face lacks. TextFont::get shares one
 * object for each combination of entry, size and style. Measuring and rendering both run through
 * walk, which decodes a character, takes its glyph from the cache and moves the pen, so the two
 * agree on every position. A fallback face can serve fonts of different sizes, so loadGlyph sets
 * the size before each load. The caches are static or belong to a font and have no locks, which
 * ties all of this to one thread.
 */
#include "os2/text/textfont.h"

#include "os2/gpi/dc.h"
#include "os2/text/cpconvert.h"
#include "os2/text/fontface.h"

#include <fontconfig/fontconfig.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>

namespace os2 {
namespace {

// A glyph cache this large is emptied rather than grown further; a page of
// Japanese text at a few sizes stays well below it.
constexpr size_t kMaxGlyphsPerFont = 8192;

// The largest em size drawn: no screen shows a larger letter, and beyond it
// one glyph's bitmap alone takes megabytes.
constexpr int kMaxEm = 1000;

// The slant of simulated italics: x grows by 0.22 of the height above the
// baseline (about 12 degrees).
constexpr FT_Fixed kItalicShear = 0x3851;

// Both round to whole pixels, halves upward, from 16.16 and 26.6 fixed point. A 26.6 value of 96
// is 1.5; 96 + 32 shifted right by 6 gives 2.
long round16(FT_Fixed v) { return (v + 0x8000) >> 16; }
long round26(FT_Pos v) { return (v + 32) >> 6; }

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// fontconfig's fonts in the order it prefers them for a family, and the face
// each character was found in. Process-wide, user-interface thread only.
struct FallbackList {
    FcFontSet* fonts = nullptr;
    // A null face records that no font was found for the character, so the search is not repeated.
    std::unordered_map<char32_t, FontFace*> chosen;

    // The destructor frees the font set, so a copied list would free it twice.
    FallbackList() = default;
    FallbackList(const FallbackList&) = delete;
    FallbackList& operator=(const FallbackList&) = delete;
    ~FallbackList()
    {
        if (fonts)
            FcFontSetDestroy(fonts);
    }
};

FcFontSet* sortedFonts(const std::string& family)
{
    if (!FcInit())
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions have to complete the pattern before FcFontSort uses it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The set belongs to the caller. FcFalse turns trimming off, so fonts that add no new
    // characters stay in the list.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    return set;
}

FontFace* fallbackFor(const std::string& family, char32_t c)
{
    static std::map<std::string, FallbackList> lists;
    FallbackList& list = lists[family];
    auto known = list.chosen.find(c);
    if (known != list.chosen.end())
        return known->second;
    // Sorting waits until a character is first missing for this family; later characters reuse the
    // list.
    if (!list.fonts)
        list.fonts = sortedFonts(family);
    FontFace* found = nullptr;
    for (int i = 0; list.fonts && i < list.fonts->nfont && !found; ++i) {
        FcPattern* p = list.fonts->fonts[i];
        FcCharSet* cs = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        // The character set is tested first so that files without the character are not opened. cs
        // and file point into the pattern and must not be freed here.
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, c))
            continue;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        FontFace* face = FontFace::open(reinterpret_cast<const char*>(file), index);
        // The opened face has the last word: if it maps the character to glyph 0, the search goes
        // on in spite of what the character set said.
        if (face && face->glyphIndex(c))
            found = face;
    }
    list.chosen.emplace(c, found);
    return found;
}

// The strike of a bitmap face nearest to a pixel height.
int nearestStrike(const FontFace& face, int height)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int s = 0; s < face.strikeCount(); ++s) {
        int d = std::abs(face.strikeHeight(s) - height);
        // The strict comparison keeps the earlier strike on a tie: for height 14 and strikes of 12
        // and 16, in that order, 12 wins. A face without strikes yields 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

void copyBitmap(const FT_Bitmap& bm, TextFont::Glyph* g)
{
    g->width = static_cast<int>(bm.width);
    g->rows = static_cast<int>(bm.rows);
    g->coverage.assign(static_cast<size_t>(g->width) * g->rows, 0);
    for (int r = 0; r < g->rows; ++r) {
        // A negative pitch means the rows are stored bottom first. With 3 rows and a pitch of -4,
        // row 0 starts at offset 2 * 4 = 8. The copy is top row first either way, without padding.
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch
                                                 : bm.buffer + static_cast<ptrdiff_t>(g->rows - 1 - r) * -bm.pitch;
        uint8_t* dst = g->coverage.data() + static_cast<size_t>(r) * g->width;
        for (int c = 0; c < g->width; ++c) {
            // One bit per pixel, the leftmost in the high bit: column 10 is bit 0x80 >> 2 = 0x20
            // of byte 1.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                dst[c] = bm.num_grays == 256 ? src[c] : static_cast<uint8_t>(src[c] * 255 / (bm.num_grays - 1));
        }
    }
}

// Simulated bold for bitmap glyphs: each row is drawn `strength` more times,
// one pixel further right each time.
void emboldenBitmap(int strength, TextFont::Glyph* g)
{
    if (g->width == 0 || g->rows == 0)
        return;
    int width = g->width + strength;
    std::vector<uint8_t> out(static_cast<size_t>(width) * g->rows, 0);
    for (int r = 0; r < g->rows; ++r)
        for (int c = 0; c < g->width; ++c)
            for (int k = 0; k <= strength; ++k) {
                // The larger value wins where the copies overlap. With strength 1, a row of 200,
                // 80 becomes 200, 200, 80.
                uint8_t& d = out[static_cast<size_t>(r) * width + c + k];
                d = std::max(d, g->coverage[static_cast<size_t>(r) * g->width + c]);
            }
    g->width = width;
    g->coverage.swap(out);
}

// Simulated italic for bitmap glyphs: rows move right by the shear of their
// height above the baseline.
void slantBitmap(TextFont::Glyph* g)
{
    if (g->width == 0 || g->rows == 0)
        return;
    // With top 12, row 0 has 11 rows counted above the baseline row and moves 11 * 0x3851 >> 16 =
    // 2 pixels; row 7 has 4 and moves 0. Rows at or below the baseline do not move.
    auto shift = [&](int row) {
        long above = g->top - 1 - row;   // rows above the first row over the baseline
        return above > 0 ? static_cast<int>((above * kItalicShear) >> 16) : 0;
    };
    // The top row moves furthest, so its shift is all the extra width needed.
    int width = g->width + shift(0);
    std::vector<uint8_t> out(static_cast<size_t>(width) * g->rows, 0);
    for (int r = 0; r < g->rows; ++r) {
        int dx = shift(r);
        for (int c = 0; c < g->width; ++c)
            out[static_cast<size_t>(r) * width + c + dx] = g->coverage[static_cast<size_t>(r) * g->width + c];
    }
    g->width = width;
    g->coverage.swap(out);
}

} // namespace

TextFont* TextFont::get(const FontEntry& entry, int emWidth, int emHeight, bool bold, bool italic)
{
    bold = bold || entry.synthBold;
    italic = italic || entry.synthItalic;
    // A bitmap font has the size of its strike. Zeroing the box gives all box sizes the same key
    // and so one shared font.
    if (!entry.outline())
        emWidth = emHeight = 0;
    else if (emHeight <= 0)
        return nullptr;
    else if (emWidth <= 0)
        emWidth = emHeight;
    // Clamping comes before the key is built, so heights of 1200 and 1500 share the font made at
    // 1000.
    emWidth = std::min(emWidth, kMaxEm);
    emHeight = std::min(emHeight, kMaxEm);
    using Key = std::tuple<const FontEntry*, int, int, bool, bool>;
    static std::map<Key, std::unique_ptr<TextFont>> fonts;
    // The key holds the entry's address, so entries must stay where they are for as long as this
    // cache is used.
    Key key{&entry, emWidth, emHeight, bold, italic};
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second.get();
    FontFace* face = FontFace::open(entry.file, entry.faceIndex);
    std::unique_ptr<TextFont> font;
    if (face && face->useSize(emWidth, emHeight, entry.strike))
        font.reset(new TextFont(face, entry, emWidth, emHeight, bold, italic));
    TextFont* result = font.get();
    // A failure is stored as null and not tried again. Nothing is removed from the map, so the
    // pointers handed out stay valid while it exists.
    fonts.emplace(key, std::move(font));
    return result;
}

TextFont::TextFont(FontFace* face, const FontEntry& entry, int emWidth, int emHeight, bool bold, bool italic)
    : face_(face), entry_(entry), emWidth_(emWidth), emHeight_(emHeight), strike_(entry.strike), bold_(bold),
      italic_(italic)
{
    metrics_ = entry.metrics;
    // measure has to run first: the bold strength and the point size below are computed from the
    // lEmHeight it leaves in metrics_.
    face_->measure((entry.metrics.fsType & FM_TYPE_FIXED) != 0, &metrics_);
    // One pixel for each 16 of em height, rounded, and at least 1: a height of 14 gives 22 / 16 =
    // 1, a height of 40 gives 48 / 16 = 3. loadGlyph widens each advance by the same amount, which
    // the average and maximum widths below must match.
    boldStrength_ = bold ? std::max(1, static_cast<int>((metrics_.lEmHeight + 8) / 16)) : 0;
    metrics_.lAveCharWidth += boldStrength_;
    metrics_.lMaxCharInc += boldStrength_;
    if (bold)
        metrics_.fsSelection |= FM_SEL_BOLD;
    if (italic)
        metrics_.fsSelection |= FM_SEL_ITALIC;
    metrics_.sNominalPointSize = static_cast<SHORT>(decipointsFromPixels(metrics_.lEmHeight));
}

// walk calls this before its first glyph and not in between, because render holds pointers to
// cached glyphs until its mask is filled. One long string may therefore take the cache past the
// limit.
void TextFont::trimGlyphs()
{
    if (glyphs_.size() >= kMaxGlyphsPerFont)
        glyphs_.clear();
}

FontFace* TextFont::fallbackFace(char32_t c) { return fallbackFor(entry_.family, c); }

// The reference lasts until trimGlyphs empties the cache. Since render keeps several at once, the
// container must not move its elements when another is inserted.
const TextFont::Glyph& TextFont::glyph(char32_t c)
{
    auto it = glyphs_.find(c);
    if (it != glyphs_.end())
        return it->second;
    Glyph g;
    if (!isControl(c)) {
        FontFace* face = face_;
        unsigned index = face_->glyphIndex(c);
        if (!index) {
            FontFace* other = fallbackFace(c);
            if (other) {
                face = other;
                index = other->glyphIndex(c);
            }
        }
        // Without any face for it the character is the face's own
        // missing-glyph box (index 0).
        if (!loadGlyph(face, index, &g) && face != face_)
            loadGlyph(face_, 0, &g);
    }
    // The glyph is cached even when no load succeeded, so a broken one is not loaded again for
    // each string.
    return glyphs_.emplace(c, std::move(g)).first->second;
}

bool TextFont::loadGlyph(FontFace* face, unsigned index, Glyph* g)
{
    int emW = emWidth_;
    int emH = emHeight_;
    int strike = strike_;
    if (face != face_) {
        // A fallback face draws at this font's em height.
        if (!face->scalable())
            strike = nearestStrike(*face, metrics_.lEmHeight);
        else if (!face_->scalable())
            emW = emH = metrics_.lEmHeight;
    }
    if (!face->useSize(emW, emH, strike))
        return false;
    FT_Face ft = face->face();
    FT_Int32 flags = FT_LOAD_TARGET_LIGHT;
    if (face->scalable())
        flags |= FT_LOAD_NO_BITMAP;   // embedded bitmaps would not be simulated or anti-aliased alike
    if (FT_Load_Glyph(ft, index, flags) != 0)
        return false;
    FT_GlyphSlot slot = ft->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (boldStrength_)
            FT_Outline_EmboldenXY(&slot->outline, boldStrength_ * 64, 0);
        if (italic_) {
            FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return false;
    }
    // linearHoriAdvance is in 16.16 pixels and advance.x in 26.6, hence the two roundings.
    g->advance = static_cast<int>(face->scalable() ? round16(slot->linearHoriAdvance) : round26(slot->advance.x));
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    copyBitmap(slot->bitmap, g);
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        if (boldStrength_)
            emboldenBitmap(boldStrength_, g);
        if (italic_)
            slantBitmap(g);
    }
    g->advance += boldStrength_;
    return true;
}

template <class Visit>
LONG TextFont::walk(const char* s, size_t n, Visit visit)
{
    trimGlyphs();
    LONG pen = 0;
    size_t i = 0;
    while (i < n) {
        char32_t c;
        int len = decodeChar(s + i, n - i, &c);
        // Advancing by at least one byte keeps undecodable input from stalling the loop.
        if (len <= 0)
            len = 1;
        const Glyph& g = glyph(c);
        visit(i, len, pen, g);
        pen += g.advance;
        i += static_cast<size_t>(len);
    }
    return pen;
}

LONG TextFont::layout(const char* s, size_t n, std::vector<LONG>* positions)
{
    if (!positions)
        return walk(s, n, [](size_t, int, LONG, const Glyph&) {});
    // Each byte of a character gets the position of its start. A two-byte character 14 wide
    // followed by a one-byte character 7 wide gives 0, 0, 14, 21. The writes stay in range only if
    // decodeChar reports no more bytes than it was given.
    positions->assign(n + 1, 0);
    LONG end = walk(s, n, [&](size_t i, int len, LONG pen, const Glyph&) {
        for (int k = 0; k < len; ++k)
            (*positions)[i + k] = pen;
    });
    (*positions)[n] = end;
    return end;
}

void TextFont::render(const char* s, size_t n, int64_t x, int64_t y, unsigned lines, const TextClip& clip,
                      CoverageMask* out)
{
    *out = CoverageMask();
    struct Placed {
        const Glyph* glyph;
        int64_t left;   // device x of the glyph's first column
        int64_t top;    // device y of its top row
    };
    struct Bar {
        int64_t top;
        int64_t left;
        int64_t right;   // both ends included
        int rows;
    };
    // The first pass collects what the clip shows and its bounds; the mask is allocated and filled
    // after that, at its final size.
    std::vector<Placed> placed;
    std::vector<Bar> bars;
    int64_t xMin = INT64_MAX, xMax = INT64_MIN, yMin = INT64_MAX, yMax = INT64_MIN;
    // Takes in a rectangle of pixels (both ends included) unless the clip
    // shows none of it.
    auto visible = [&](int64_t left, int64_t top, int64_t right, int64_t bottom) {
        // y grows upwards, so top is the larger value. The first two tests drop empty rectangles,
        // such as the bar of a string without advance, whose right end is x - 1.
        if (right < left || top < bottom || right < clip.x0 || left > clip.x1 || top < clip.y0 || bottom > clip.y1)
            return false;
        xMin = std::min(xMin, left);
        xMax = std::max(xMax, right);
        yMax = std::max(yMax, top);
        yMin = std::min(yMin, bottom);
        return true;
    };
    LONG pen = walk(s, n, [&](size_t, int, LONG at, const Glyph& g) {
        int64_t left = x + at + g.left;
        int64_t top = y + g.top;
        if (g.width > 0 && g.rows > 0 && visible(left, top, left + g.width - 1, top - g.rows + 1))
            placed.push_back({&g, left, top});
    });
    // Bars are cut to the clip sideways, since one can be as long as the whole string and would
    // widen the mask with it. Glyphs are kept whole.
    auto addBar = [&](int64_t top, int rows) {
        int64_t left = std::max(x, clip.x0);
        int64_t right = std::min(x + pen - 1, clip.x1);
        if (visible(left, top, right, top - rows + 1))
            bars.push_back({top, left, right, rows});
    };
    if (lines & kUnderline)
        addBar(y - metrics_.lUnderscorePosition, static_cast<int>(metrics_.lUnderscoreSize));
    if (lines & kStrikeOut)
        addBar(y + metrics_.lStrikeoutPosition, static_cast<int>(metrics_.lStrikeoutSize));
    if (placed.empty() && bars.empty())
        return;

    // Every rectangle taken in touches the clip, so the mask lies within the
    // clip widened by one glyph: its coordinates fit an int.
    out->left = static_cast<int>(xMin);
    out->top = static_cast<int>(yMax);
    out->width = static_cast<int>(xMax - xMin + 1);
    out->height = static_cast<int>(yMax - yMin + 1);
    out->alpha.assign(static_cast<size_t>(out->width) * out->height, 0);
    // Mask rows count downwards from yMax: with yMax 20, a glyph whose top is 17 starts in row 3.
    auto rowOf = [&](int64_t top, int r) {
        return out->alpha.data() + static_cast<size_t>(yMax - top + r) * out->width;
    };
    for (const Placed& p : placed) {
        for (int r = 0; r < p.glyph->rows; ++r) {
            uint8_t* dst = rowOf(p.top, r) + (p.left - xMin);
            const uint8_t* src = p.glyph->coverage.data() + static_cast<size_t>(r) * p.glyph->width;
            // Neighbouring glyph boxes may overlap; taking the larger value keeps the empty part
            // of one from erasing the other.
            for (int c = 0; c < p.glyph->width; ++c)
                dst[c] = std::max(dst[c], src[c]);
        }
    }
    for (const Bar& b : bars)
        for (int r = 0; r < b.rows; ++r) {
            uint8_t* dst = rowOf(b.top, r);
            // b.right is the last pixel covered, while std::fill stops before its end, hence the +
            // 1.
            std::fill(dst + (b.left - xMin), dst + (b.right - xMin + 1), 255);
        }
}

} // namespace os2
