// wFont: a handle {resource manager, shared font entry}, with the copy,
// assign and release rules of wColor (a released entry stays in the
// manager's font list until a sweep). A handle without an entry is not
// valid and measures 0.
#ifndef QLM_W2_WFONT_H
#define QLM_W2_WFONT_H

#include <os2def.h>

#include "w2/wSharedHandle.h"

// Bits of the wanted attributes of a font; kFontFromFace takes them from
// the chosen font.
constexpr int kFontBold = 1;
constexpr int kFontItalic = 2;
constexpr int kFontFixed = 4;
constexpr int kFontFromFace = 255;

class wFont : public wSharedHandle<wFontEntry> {
public:
    void copy(const wFont& other) { *this = other; }
    void assign(const wFont& other) { *this = other; }

    // Each fills the handle with the manager's shared entry for the request
    // and returns isValid() (false only for a null manager or short memory).
    // name: a point size, a dot and a face name ("10.Helv").
    bool fromName(wResources* resources, const char* name);
    // wanted: bit 0 bold, bit 1 italic, bit 2 fixed pitch, 255 as the chosen
    // font has them; a pixel size below 1 is not given; family may be null.
    bool fromAttributes(wResources* resources, int wanted, int pixelSize, const char* family);
    // The same with a part for double-byte text (see wFontEntry).
    bool fromAttributes(wResources* resources, int wanted, int pixelSize, const char* family, int dbWanted,
                        int dbPixelSize, const char* dbFamily);

    // The same entry.
    bool equal(const wFont& other) const { return entry() == other.entry(); }

    // The pixel height; 0 when not valid.
    int height() const;
    // Above the baseline: a bitmap font's maximum ascender; an outline
    // font's maximum ascender scaled so that ascender and descender make up
    // the pixel height. 0 when not valid.
    int ascent() const;
    // An outline font's pixel height; twice the maximum increment of a
    // fixed-pitch double-byte font; else the maximum increment.
    int maxCharWidth() const;
    // For valid fonts only.
    bool isOutline() const;
    bool isDbcs() const;

    // Measuring, through the entry (wFontEntry); 0 without one.
    int textWidth(const char* text, int length) const;
    int charsInWidth(const char* text, int length, int width) const;

    // Makes the font under that id on another presentation space: the
    // result of GpiCreateLogFont (GPI_ERROR when no font was chosen).
    LONG createLogFont(HPS hps, LONG lcid) const;
};

#endif
