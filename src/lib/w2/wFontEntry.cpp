#include "w2/wFontEntry.h"

#include "w2/wAppl.h"
#include "tez/vv/vLog.h"

#include <os2dev.h>
#include <os2gpi.h>
#include <os2nls.h>

#include <strings.h>

#include <algorithm>
#include <iterator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The process-wide font state. The table is what the desktop presentation
// space offers; it is read on first use and again only when the process
// code page changes (the platform flags double-byte faces by the page).
struct FontState {
    bool haveTable = false;
    ULONG codePage = 0;
    std::vector<FONTMETRICS> fonts;
    bool preferredRead = false;
    Str preferred;               // QLG_FONT, "" when not set
    bool preferredInstalled = false;
    Str defaultFamily;           // of the font a presentation space starts with
    bool idInUse[LCID_MAX + 1] = {};
};

FontState& fontState()
{
    static FontState state;
    return state;
}

void logFont(int index, const FONTMETRICS& fm)
{
    std::fprintf(stderr, "font[%d]------------------\n", index);
    std::fprintf(stderr, "\tattrs = [");
    if (fm.fsDefn & FM_DEFN_OUTLINE)
        std::fprintf(stderr, "outline ");
    if (fm.fsType & FM_TYPE_MBCS)
        std::fprintf(stderr, "MBCS ");
    if (fm.fsType & FM_TYPE_DBCS)
        std::fprintf(stderr, "DBCS ");
    if (fm.fsType & FM_TYPE_FIXED)
        std::fprintf(stderr, "Fixed");
    std::fprintf(stderr, "]\n");
    std::fprintf(stderr, "\tfacename = [%s]\n", fm.szFacename);
    std::fprintf(stderr, "\tfamily = [%s]\n", fm.szFamilyname);
}

bool sameName(const char* a, const char* b)
{
    return a && b && *a && strcasecmp(a, b) == 0;
}

const std::vector<FONTMETRICS>& fontTable()
{
    FontState& state = fontState();
    ULONG codePage = qlmCodePage();
    if (state.haveTable && state.codePage == codePage)
        return state.fonts;
    state.fonts.clear();
    HPS ps = wAppl::desktopPS();
    LONG wanted = 0;
    LONG count = GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, nullptr, &wanted, sizeof(FONTMETRICS), nullptr);
    if (count > 0) {
        state.fonts.resize(size_t(count));
        wanted = count;
        GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, nullptr, &wanted, sizeof(FONTMETRICS), state.fonts.data());
        state.fonts.resize(size_t(wanted > 0 ? wanted : 0));
    }
    state.haveTable = ps != 0;
    state.codePage = codePage;
    for (size_t i = 0; i < state.fonts.size(); ++i)
        logFont(int(i), state.fonts[i]);
    if (!state.preferredRead) {
        const char* env = std::getenv("QLG_FONT");
        state.preferred = env ? env : "";
        state.preferredRead = true;
    }
    state.preferredInstalled = false;
    for (const FONTMETRICS& fm : state.fonts)
        state.preferredInstalled = state.preferredInstalled || sameName(state.preferred.Text(), fm.szFamilyname);
    FONTMETRICS fm = {};
    HPS screen = WinGetPS(HWND_DESKTOP);
    state.defaultFamily = screen && GpiQueryFontMetrics(screen, sizeof fm, &fm) ? fm.szFamilyname : "";
    if (screen)
        WinReleasePS(screen);
    return state.fonts;
}

bool isSkipped(const FONTMETRICS& fm)
{
    return strncasecmp(fm.szFamilyname, "symbol", 6) == 0 || std::strstr(fm.szFacename, "-V-") ||
           std::strstr(fm.szFacename, "-v-");
}

// What the score compares a font against.
struct Wanted {
    int attributes;              // kFontFromFace counts as no preference
    int pixelHeight;
    const char* face;            // or null
    const char* family;          // or null
    const char* dbFamily;        // or null; counts only in a double-byte page
    const char* preferred;       // QLG_FONT, or null
};

int scoreOf(const FONTMETRICS& fm, const Wanted& w)
{
    const int attrs = w.attributes == kFontFromFace ? 0 : w.attributes;
    const bool fixed = fm.fsType & FM_TYPE_FIXED;
    int score = 0;
    if (fm.fsType & (FM_TYPE_DBCS | FM_TYPE_MBCS))
        score += 10000;
    if (attrs & kFontFixed)
        score += fixed ? 5000 : 0;
    else
        score += fixed ? 0 : 1;
    if (sameName(w.face, fm.szFacename))
        score += 1000;
    else if (sameName(w.preferred, fm.szFamilyname) || sameName(w.family, fm.szFamilyname) ||
             (qlmIsDbcs() && sameName(w.dbFamily, fm.szFamilyname)))
        score += 999;
    if (fm.fsDefn & FM_DEFN_OUTLINE)
        score += 500;
    else
        score += 501 - std::abs(int(fm.lMaxBaselineExt) - w.pixelHeight);
    if ((attrs & kFontBold) && (fm.fsSelection & FM_SEL_BOLD))
        score += 5;
    if (attrs & kFontItalic)
        score += (fm.fsSelection & FM_SEL_ITALIC) ? 4 : 0;
    else
        score += fm.fsSelection == 0 ? 4 : 0;
    return score;
}

// The best font's index: the highest score, the earlier font on equal
// scores, the first font when none scores above 0; -1 for an empty table.
int bestFont(const std::vector<FONTMETRICS>& fonts, const Wanted& w)
{
    if (fonts.empty())
        return -1;
    int best = 0;
    int bestScore = 0;
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (isSkipped(fonts[i]))
            continue;
        int score = scoreOf(fonts[i], w);
        if (score > bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    return best;
}

LONG verticalResolution()
{
    LONG res = 0;
    if (!DevQueryCaps(wAppl::workingDC(), CAPS_VERTICAL_FONT_RES, 1, &res) || res <= 0)
        res = 96;
    return res;
}

// Points in pixels at the display's resolution, rounded to the nearest.
int pixelsFromPoints(int points)
{
    return int((points * verticalResolution() + 36) / 72);
}

LONG takeLogicalFontId()
{
    bool* inUse = fontState().idInUse;
    for (LONG id = 1; id <= LCID_MAX; ++id) {
        if (!inUse[id]) {
            inUse[id] = true;
            return id;
        }
    }
    return 0;
}

void selectFont(HPS ps, LONG lcid, const FONTMETRICS& fm, int pixelHeight)
{
    GpiSetCharSet(ps, lcid);
    if (fm.fsDefn & FM_DEFN_OUTLINE) {
        SIZEF box = {MAKEFIXED(pixelHeight, 0), MAKEFIXED(pixelHeight, 0)};
        GpiSetCharBox(ps, &box);
    }
}

// A presentation space of its own with the font made for one measurement:
// for an entry that found every logical font id of the desktop space taken.
class ScratchFont {
public:
    ScratchFont(const FATTRS& attrs, const FONTMETRICS& fm, int pixelHeight)
    {
        DEVOPENSTRUC dop = {nullptr, "DISPLAY", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        dc_ = DevOpenDC(wAppl::anchorBlock(), OD_MEMORY, "*", 5, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
        SIZEL size = {0, 0};
        ps_ = dc_ ? GpiCreatePS(wAppl::anchorBlock(), dc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC) : 0;
        if (ps_ && GpiCreateLogFont(ps_, nullptr, 1, &attrs) != GPI_ERROR)
            selectFont(ps_, 1, fm, pixelHeight);
    }
    ~ScratchFont()
    {
        if (ps_)
            GpiDestroyPS(ps_);
        if (dc_)
            DevCloseDC(dc_);
    }
    ScratchFont(const ScratchFont&) = delete;
    ScratchFont& operator=(const ScratchFont&) = delete;
    HPS ps() const { return ps_; }

private:
    HDC dc_ = 0;
    HPS ps_ = 0;
};

bool sameText(bool hasA, const Str& a, const char* b)
{
    if (!hasA || !b)
        return !hasA && !b;
    return std::strcmp(a.Text(), b) == 0;
}

} // namespace

wFontEntry* wFontEntry::fromSpec(const char* name)
{
    wFontEntry* entry = new (std::nothrow) wFontEntry;
    if (!entry)
        return nullptr;
    if (!name)
        name = "";
    entry->fromSpec_ = true;
    entry->spec_ = name;
    entry->wanted_ = kFontFromFace;
    entry->pointSize_ = std::atoi(name);
    const char* dot = std::strchr(name, '.');
    if (dot) {
        const char* end = std::strchr(dot + 1, '.');
        entry->face_ = Str(dot + 1, end ? int(end - dot - 1) : int(std::strlen(dot + 1)));
    }
    // A bitmap face is scored by its distance from the asked size, so the
    // points are turned into pixels for the choice already.
    int scoringHeight = entry->pointSize_ > 0 ? pixelsFromPoints(entry->pointSize_) : 0;
    entry->select(entry->faceName(), scoringHeight);
    if (entry->pointSize_ <= 0)
        entry->pointSize_ = entry->pixelHeight_;
    entry->measureN();
    return entry;
}

wFontEntry* wFontEntry::fromAttributes(int wanted, int pixelSize, const char* family)
{
    return fromAttributes(wanted, pixelSize, family, kFontFromFace, -1, nullptr);
}

wFontEntry* wFontEntry::fromAttributes(int wanted, int pixelSize, const char* family, int dbWanted,
                                       int dbPixelSize, const char* dbFamily)
{
    wFontEntry* entry = new (std::nothrow) wFontEntry;
    if (!entry)
        return nullptr;
    entry->wanted_ = wanted & 0xFF;
    entry->requestedSize_ = pixelSize;
    entry->hasFamily_ = family != nullptr;
    entry->requestedFamily_ = family;
    entry->dbWanted_ = dbWanted & 0xFF;
    entry->dbPixelSize_ = dbPixelSize;
    entry->hasDbFamily_ = dbFamily != nullptr;
    entry->dbFamily_ = dbFamily;
    entry->family_ = family;
    entry->attributes_ = entry->wanted_;
    entry->pixelHeight_ = pixelSize > 0 ? pixelSize : (dbPixelSize > 0 ? dbPixelSize : pixelSize);
    if (entry->pixelHeight_ <= 0)
        return entry;
    entry->select(nullptr, entry->pixelHeight_);
    if (entry->pointSize_ <= 0)
        entry->pointSize_ = entry->pixelHeight_;
    entry->measureN();
    return entry;
}

void wFontEntry::select(const char* wantedFace, int scoringHeight)
{
    const std::vector<FONTMETRICS>& fonts = fontTable();
    const FontState& state = fontState();
    const char* family = family_.Length() ? family_.Text() : nullptr;
    // A request that names neither an installed face nor a family (nor
    // finds the environment's family) is one for the default family in the
    // style asked: without it every face of that style would score alike,
    // and whichever sorts first among the installed fonts would win, a
    // serif face on one machine and a sans-serif one on the next.
    const bool dbFamilyCounts = hasDbFamily_ && dbFamily_.Length() && qlmIsDbcs();
    const bool faceInstalled = wantedFace && std::any_of(fonts.begin(), fonts.end(), [&](const FONTMETRICS& fm) {
                                   return sameName(wantedFace, fm.szFacename);
                               });
    if (!faceInstalled && !family && !dbFamilyCounts && !state.preferredInstalled && state.defaultFamily.Length())
        family = state.defaultFamily.Text();
    Wanted w = {wanted_,
                scoringHeight,
                wantedFace,
                family,
                hasDbFamily_ ? dbFamily_.Text() : nullptr,
                state.preferred.Length() ? state.preferred.Text() : nullptr};
    fontIndex_ = bestFont(fonts, w);
    if (fontIndex_ < 0)
        return;
    metrics_ = fonts[size_t(fontIndex_)];
    const FONTMETRICS& fm = metrics_;

    if (fm.fsDefn & FM_DEFN_OUTLINE) {
        if (pixelHeight_ <= 0)
            pixelHeight_ = pixelsFromPoints(pointSize_);
        if (pointSize_ <= 0)
            pointSize_ = int(pixelHeight_ * 72 / verticalResolution());
    } else {
        if (pixelHeight_ <= 0)
            pixelHeight_ = int(fm.lMaxBaselineExt);
        if (pointSize_ <= 0)
            pointSize_ = fm.sNominalPointSize / 10;
    }

    USHORT selection = 0;
    if (wanted_ == kFontFromFace) {
        attributes_ = ((fm.fsType & FM_TYPE_FIXED) ? kFontFixed : 0) |
                      ((fm.fsSelection & FM_SEL_ITALIC) ? kFontItalic : 0) |
                      ((fm.fsSelection & FM_SEL_BOLD) ? kFontBold : 0);
    } else {
        if ((wanted_ & kFontBold) && !(fm.fsSelection & FM_SEL_BOLD))
            selection |= FATTR_SEL_BOLD;
        if ((wanted_ & kFontItalic) && !(fm.fsSelection & FM_SEL_ITALIC))
            selection |= FATTR_SEL_ITALIC;
    }

    fattrs_ = FATTRS{};
    fattrs_.usRecordLength = sizeof(FATTRS);
    fattrs_.fsSelection = selection;
    fattrs_.lMatch = fm.lMatch;
    std::memcpy(fattrs_.szFacename, fm.szFacename, FACESIZE);
    fattrs_.szFacename[FACESIZE - 1] = '\0';
    fattrs_.lMaxBaselineExt = fm.lMaxBaselineExt;
    fattrs_.lAveCharWidth = fm.lAveCharWidth;
    fattrs_.fsType = (fm.fsType & (FM_TYPE_DBCS | FM_TYPE_MBCS)) ? FATTR_TYPE_MBCS : 0;

    // Widgets name their font by face and size, and boxes pass the family
    // on to nested fonts: an entry that was not told them takes the chosen
    // font's.
    if (!face_.Length())
        face_ = fm.szFacename;
    if (!family_.Length())
        family_ = fm.szFamilyname;

    std::fprintf(stderr, "selected font face name is [%s], ext is [%d]\n", fm.szFacename,
                 int(fm.lMaxBaselineExt));

    lcid_ = takeLogicalFontId();
    if (!lcid_) {
        // It measures on a space of its own then, more slowly.
        vLogError("wFontEntry::select", "all %d logical font ids are in use", int(LCID_MAX));
        return;
    }
    if (GpiCreateLogFont(wAppl::desktopPS(), nullptr, lcid_, &fattrs_) == GPI_ERROR) {
        vLogError("wFontEntry::select", "no logical font for [%s]", fm.szFacename);
        fontState().idInUse[lcid_] = false;
        lcid_ = 0;
    }
}

void wFontEntry::measureN()
{
    nWidth_ = textWidth("n", 1);
}

wFontEntry::~wFontEntry()
{
    if (!lcid_)
        return;
    HPS ps = wAppl::desktopPS();
    GpiSetCharSet(ps, LCID_DEFAULT);
    GpiDeleteSetId(ps, lcid_);
    fontState().idInUse[lcid_] = false;
}

int wFontEntry::textWidth(const char* text, int length) const
{
    if (!hasFont() || !text || length <= 0)
        return 0;
    const ULONG page = qlmCodePage();
    if (page != advancesPage_) {
        advancesPage_ = page;
        std::fill(std::begin(singleAdvance_), std::end(singleAdvance_), short(-1));
        doubleAdvance_.clear();
    }
    int width = 0;
    if (!qlmIsDbcs()) {
        for (int i = 0; i < length; ++i)
            width += advanceOf(text + i, 1);
        return width;
    }
    for (int i = 0; i < length;) {
        const int n = qlmCharLength(text + i, size_t(length - i));
        if (n == 1 || n == 2) {
            width += advanceOf(text + i, n);
            i += n;
        } else {
            // A byte that begins no character (or a NUL) goes as the
            // presentation space takes it.
            width += measure(text + i, 1);
            ++i;
        }
    }
    return width;
}

int wFontEntry::advanceOf(const char* c, int n) const
{
    if (n == 1) {
        short& a = singleAdvance_[static_cast<unsigned char>(*c)];
        if (a < 0)
            a = static_cast<short>(measure(c, 1));
        return a;
    }
    const unsigned key = static_cast<unsigned char>(c[0]) << 8 | static_cast<unsigned char>(c[1]);
    auto found = doubleAdvance_.find(key);
    if (found != doubleAdvance_.end())
        return found->second;
    const int a = measure(c, 2);
    doubleAdvance_.emplace(key, a);
    return a;
}

int wFontEntry::measure(const char* text, int length) const
{
    POINTL box[TXTBOX_COUNT];
    if (lcid_) {
        HPS ps = wAppl::desktopPS();
        selectFont(ps, lcid_, metrics_, pixelHeight_);
        if (!GpiQueryTextBox(ps, length, text, TXTBOX_COUNT, box))
            return 0;
    } else {
        ScratchFont scratch(fattrs_, metrics_, pixelHeight_);
        if (!GpiQueryTextBox(scratch.ps(), length, text, TXTBOX_COUNT, box))
            return 0;
    }
    return int(box[TXTBOX_CONCAT].x);
}

int wFontEntry::charsInWidth(const char* text, int length, int width) const
{
    if (!text)
        return 0;
    int pos = 0;
    int left = width;
    while (pos < length && text[pos]) {
        int n = qlmCharLength(text + pos, size_t(length - pos));
        if (n < 0) {
            // A lead byte cut off by the length (or by the text's end) is not
            // a whole character; a lead byte with a stray trail is one byte.
            if (length - pos < 2 || !text[pos + 1])
                break;
            n = 1;
        }
        int w = textWidth(text + pos, n);
        if (w > left)
            break;
        pos += n;
        left -= w;
        if (left == 0)
            break;
    }
    return pos;
}

int wFontEntry::isNamed(const char* name) const
{
    return fromSpec_ && name && strcasecmp(spec_.Text(), name) == 0;
}

int wFontEntry::isRequest(int wanted, int pixelSize, const char* family, int dbWanted, int dbPixelSize,
                          const char* dbFamily) const
{
    return !fromSpec_ && wanted_ == (wanted & 0xFF) && requestedSize_ == pixelSize &&
           sameText(hasFamily_, requestedFamily_, family) && dbWanted_ == (dbWanted & 0xFF) &&
           dbPixelSize_ == dbPixelSize && sameText(hasDbFamily_, dbFamily_, dbFamily);
}
