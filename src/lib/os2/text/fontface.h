// Internal to the platform layer: font files opened through FreeType.
//
// User-interface thread only: the FreeType library, the open faces and their
// sizes are process-wide and not locked. A face opened through a library of
// the caller's (openWith) belongs to that library's thread alone.
#ifndef QLM_OS2_TEXT_FONTFACE_H
#define QLM_OS2_TEXT_FONTFACE_H

#include "os2font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace os2 {

// One face of a font file, opened once and kept for the rest of the process.
class FontFace {
public:
    // The face, opened on first use; null when FreeType cannot read it.
    static FontFace* open(const std::string& file, long index);
    // A face of its own through the given library, which the caller keeps
    // until the face is gone; null when FreeType cannot read it or the face
    // has no Unicode map (its glyphs could not be found).
    static std::unique_ptr<FontFace> openWith(FT_Library library, const std::string& file, long index);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face face() const { return face_; }
    bool scalable() const { return FT_IS_SCALABLE(face_); }
    int strikeCount() const { return face_->num_fixed_sizes; }
    // The pixel height of a bitmap strike.
    int strikeHeight(int strike) const;

    // Makes a size current for the glyph loads and metrics that follow:
    // emWidth x emHeight pixels for an outline face, the given strike for a
    // bitmap face. False when FreeType refuses it.
    bool useSize(int emWidth, int emHeight, int strike);

    unsigned glyphIndex(char32_t c) const { return FT_Get_Char_Index(face_, c); }

    // Fills the size-dependent fields of *fm (em height, ascender and
    // descender, leadings, x-height, character widths, underline and
    // strike-out) at the current size, in whole pixels. The ascender and
    // descender are rounded up, so every line of text is tall enough for
    // them; the widths are the unhinted advances, which the glyphs use too.
    // A fixed-pitch font's widest increment is its cell, the width of "M".
    void measure(bool fixedPitch, FONTMETRICS* fm) const;

private:
    explicit FontFace(FT_Face face) : face_(face) {}

    FT_Face face_;
    // One FreeType size object per size in use, so that switching between
    // sizes keeps each one's scaled state.
    std::map<std::tuple<int, int, int>, FT_Size> sizes_;
};

} // namespace os2

#endif
