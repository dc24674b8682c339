// Internal to the platform layer: the table of installed fonts.
//
// Built once from fontconfig: one entry per installed face and style (a
// bitmap font one entry per strike), sorted by family with the plain style
// first, then the alias entries that give the program's face names
// ("Helv", "Times New Roman", "Courier", ...) to installed faces.
//
// Faces that cover the Japanese character set are flagged double-byte only
// when the process code page is a double-byte one: the font choice of the
// window layer prefers double-byte faces above everything, which is right
// for Japanese text and wrong for any other. The table is therefore made
// for the code page in force; each of the two is built once.
//
// User-interface thread only.
#ifndef QLM_OS2_TEXT_FONTTABLE_H
#define QLM_OS2_TEXT_FONTTABLE_H

#include "os2font.h"

#include <string>
#include <vector>

namespace os2 {

struct FontEntry {
    FONTMETRICS metrics{};   // as GpiQueryFonts reports it; lMatch is unique
    std::string file;        // the font file
    long faceIndex = 0;      // the face within the file
    int strike = -1;         // a bitmap font's strike; -1 for an outline font
    std::string family;      // the family name, not cut to FACESIZE
    bool synthBold = false;  // an alias whose installed face lacks the style
    bool synthItalic = false;
    bool alias = false;

    bool outline() const { return strike < 0; }
};

class FontTable {
public:
    // The table for the process code page.
    static const FontTable& get();

    const std::vector<FontEntry>& entries() const { return entries_; }
    const FontEntry* byMatch(LONG match) const;
    // The first entry with that face name (ASCII case ignored); among bitmap
    // entries of one face name the one whose extent is nearest to extent.
    const FontEntry* byFaceName(const char* face, LONG extent) const;
    // The font a presentation space starts with; null only when no font at
    // all is installed.
    const FontEntry* defaultFont() const { return defaultFont_; }

    // The em height in pixels of the default font.
    static constexpr int kDefaultEmHeight = 14;
    // The size the table reports outline fonts at: 12 points.
    static constexpr int kNominalEmHeight = 16;

private:
    explicit FontTable(bool doubleByte);
    void addInstalledFonts(bool doubleByte);
    void addAliases(bool doubleByte);

    std::vector<FontEntry> entries_;
    const FontEntry* defaultFont_ = nullptr;
};

// ASCII case-insensitive equality, the comparison of face and family names.
bool sameName(const char* a, const char* b);

} // namespace os2

#endif
