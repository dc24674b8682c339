// wFontEntry: one font shared by every wFont handle that refers to it, with
// the logical font that measures its text on the desktop presentation space.
//
// A request names a font by a font name ("10.Helv": a point size, a dot
// and a face name) or by attributes (bold, italic, fixed pitch; a pixel size;
// a family), optionally with a second set for double-byte text. The entry
// chooses the best font of the process's font table for it, and writes the
// table (once per code page) and its choice to the standard error stream.
//
// Entries are made and destroyed by the font list of a resource manager
// (wResources), which counts the handles.
//
// Fonts are chosen and measured on the desktop presentation space of the
// application object (wAppl), so wAppl::init must have run; without it no
// font is chosen.
//
// User-interface thread only: the font table and the table of logical font
// ids are process-wide and not locked.
#ifndef QLM_W2_WFONTENTRY_H
#define QLM_W2_WFONTENTRY_H

#include <os2font.h>

#include "tez/base/Str.h"
#include "w2/wFont.h"

#include <unordered_map>

class wFontEntry {
public:
    // Null when memory is short. An entry that could not choose a font
    // (no pixel size given, no font installed) exists but measures nothing.
    static wFontEntry* fromSpec(const char* name);
    static wFontEntry* fromAttributes(int wanted, int pixelSize, const char* family);
    // With a part for double-byte text. One face draws both, so it is chosen
    // to cover both: in a double-byte code page the double-byte family counts
    // as much as the single-byte one (and double-byte faces come first
    // anyway); the double-byte size serves when the single-byte size is not
    // given (below 1). The double-byte attributes take nothing from the face
    // that the single-byte ones do not.
    static wFontEntry* fromAttributes(int wanted, int pixelSize, const char* family, int dbWanted,
                                      int dbPixelSize, const char* dbFamily);
    ~wFontEntry();
    wFontEntry(const wFontEntry&) = delete;
    wFontEntry& operator=(const wFontEntry&) = delete;

    // The advance of the first length bytes in pixels. An entry that found
    // all 255 logical font ids in use measures on a presentation space made
    // for the measurement. Characters advance by whole pixels, without
    // kerning, so the width is the sum of each character's advance, which
    // the entry measures once and keeps.
    int textWidth(const char* text, int length) const;
    // How many bytes of the text fit into width pixels, whole characters
    // only: it stops before a character wider than what is left, after one
    // that fills the width exactly, at length or at a NUL byte.
    int charsInWidth(const char* text, int length, int width) const;

    // Whether a font was chosen; the metrics below are those of its entry in
    // the font table.
    int hasFont() const { return fontIndex_ >= 0; }
    const FONTMETRICS& metrics() const { return metrics_; }
    int fontIndex() const { return fontIndex_; }
    LONG logicalFontId() const { return lcid_; }
    const FATTRS& fontAttrs() const { return fattrs_; }
    int isOutline() const { return hasFont() && (metrics_.fsDefn & FM_DEFN_OUTLINE); }
    int isDbcs() const { return hasFont() && (metrics_.fsType & (FM_TYPE_DBCS | FM_TYPE_MBCS)); }

    // Bold, italic and fixed pitch: as asked, or the chosen font's own when
    // they were to be taken from it.
    int attributes() const { return attributes_; }
    int pixelHeight() const { return pixelHeight_; }
    int pointSize() const { return pointSize_; }
    // The family and face asked for, else those of the chosen font; null
    // when neither is known.
    const char* familyName() const { return family_.Length() ? family_.Text() : nullptr; }
    const char* faceName() const { return face_.Length() ? face_.Text() : nullptr; }
    // The double-byte attributes asked for (kFontFromFace: as the face has
    // them).
    int dbWanted() const { return dbWanted_; }
    // The font name of an entry made from one, else null.
    const char* fontName() const { return fromSpec_ ? spec_.Text() : nullptr; }
    // The width of "n", measured when the font was chosen.
    int nWidth() const { return nWidth_; }

    // Whether the entry answers this request: the same font name
    // (ignoring case), or the same attributes, sizes and families (compared
    // exactly; both absent counts as equal).
    int isNamed(const char* name) const;
    int isRequest(int wanted, int pixelSize, const char* family, int dbWanted, int dbPixelSize,
                  const char* dbFamily) const;

    int refCount = 0;

private:
    wFontEntry() = default;
    void select(const char* wantedFace, int scoringHeight);
    void measureN();
    // The width of the text as the presentation space measures it.
    int measure(const char* text, int length) const;
    // The advance of one character of n bytes (1 or 2), from the table.
    int advanceOf(const char* c, int n) const;

    // The request, as the font list compares it.
    bool fromSpec_ = false;
    Str spec_;
    int wanted_ = 0;
    int requestedSize_ = 0;
    Str requestedFamily_;
    bool hasFamily_ = false;
    int dbWanted_ = kFontFromFace;
    int dbPixelSize_ = -1;
    Str dbFamily_;
    bool hasDbFamily_ = false;

    // The choice.
    int fontIndex_ = -1;
    FONTMETRICS metrics_{};
    LONG lcid_ = 0;
    FATTRS fattrs_{};
    int attributes_ = 0;
    int pixelHeight_ = 0;
    int pointSize_ = 0;
    Str family_;
    Str face_;
    int nWidth_ = 0;

    // Advances measured so far, for the code page they were measured in:
    // single bytes (-1: not yet), and double-byte characters by their two
    // bytes.
    mutable ULONG advancesPage_ = 0;
    mutable short singleAdvance_[256];
    mutable std::unordered_map<unsigned, int> doubleAdvance_;
};

#endif
