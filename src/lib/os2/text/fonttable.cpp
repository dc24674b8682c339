#include "os2/text/fonttable.h"

#include "os2/gpi/dc.h"
#include "os2/text/cpconvert.h"
#include "os2/text/fontface.h"
#include "os2nls.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace os2 {
namespace {

// The program's face names and the installed families they stand for, first
// found first. When none of the families is installed, fontconfig's choice
// for the generic name (with Japanese asked for in a double-byte page)
// serves. A name that is itself an installed family is left to that family.
struct AliasGroup {
    const char* names[4];
    const char* singleByte[2];
    const char* doubleByte[2];
    const char* generic;
};

const AliasGroup kAliases[] = {
    {{"System Proportional", "Helv", "Helvetica", "WarpSans"},
     {"Liberation Sans", "DejaVu Sans"}, {"IPAPGothic", "IPAGothic"}, "sans-serif"},
    {{"Times New Roman", "Tms Rmn", nullptr, nullptr},
     {"Liberation Serif", "DejaVu Serif"}, {"IPAPMincho", "IPAMincho"}, "serif"},
    {{"Courier", "System VIO", "System Monospaced", nullptr},
     {"Liberation Mono", "DejaVu Sans Mono"}, {"IPAGothic", "IPAMincho"}, "monospace"},
};

const char* const kDefaultFace = "System Proportional";

// Characters a face must have to count as covering the Japanese character
// set: both kana, the first and last kanji of both levels, and full-width
// forms.
const FcChar32 kJapaneseSample[] = {0x3000, 0x3042, 0x3093, 0x30A2, 0x30F3, 0x4E9C,
                                    0x8155, 0x5F0C, 0x7199, 0xFF21, 0xFF5A};

struct Candidate {
    FontEntry entry;
    int widthDistance = 0;
    int weightDistance = 0;
    int slant = 0;
};

std::string patternString(FcPattern* p, const char* object, const char* langObject)
{
    FcChar8* first = nullptr;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(p, object, i, &value) == FcResultMatch; ++i) {
        if (!first)
            first = value;
        FcChar8* lang = nullptr;
        if (langObject && FcPatternGetString(p, langObject, i, &lang) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(lang), "en") == 0)
            return reinterpret_cast<const char*>(value);
    }
    return first ? reinterpret_cast<const char*>(first) : "";
}

int patternInt(FcPattern* p, const char* object, int fallback)
{
    int v = 0;
    if (FcPatternGetInteger(p, object, 0, &v) == FcResultMatch)
        return v;
    double d = 0;
    if (FcPatternGetDouble(p, object, 0, &d) == FcResultMatch)
        return static_cast<int>(d);
    return fallback;
}

bool patternBool(FcPattern* p, const char* object)
{
    FcBool v = FcFalse;
    return FcPatternGetBool(p, object, 0, &v) == FcResultMatch && v;
}

// Copies a UTF-8 name into a table field: in the process code page, cut at
// a character boundary.
void copyName(char (&field)[FACESIZE], const std::string& utf8)
{
    std::string text;
    utf8ToCodePage(utf8.data(), utf8.size(), &text, '?');
    size_t used = 0;
    while (used < text.size()) {
        int len = qlmCharLength(text.data() + used, text.size() - used);
        if (len <= 0)
            len = 1;
        if (used + len > FACESIZE - 1)
            break;
        used += static_cast<size_t>(len);
    }
    std::memset(field, 0, FACESIZE);
    std::memcpy(field, text.data(), used);
}

bool isPlainStyle(const std::string& style)
{
    return style.empty() || sameName(style.c_str(), "Regular") || sameName(style.c_str(), "Book") ||
           sameName(style.c_str(), "Normal") || sameName(style.c_str(), "Roman");
}

USHORT widthClass(int fcWidth)
{
    static const int steps[] = {50, 63, 75, 87, 100, 113, 125, 150, 200};
    USHORT best = 5;
    int bestDistance = INT_MAX;
    for (USHORT i = 0; i < 9; ++i) {
        int d = std::abs(fcWidth - steps[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<USHORT>(i + 1);
        }
    }
    return best;
}

bool coversJapanese(FcPattern* p)
{
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch)
        return false;
    for (FcChar32 c : kJapaneseSample)
        if (!FcCharSetHasChar(cs, c))
            return false;
    return true;
}

// The identity of a font file, so that links to one file count once.
std::string canonicalPath(const char* file)
{
    std::unique_ptr<char, decltype(&std::free)> real(realpath(file, nullptr), &std::free);
    return real ? std::string(real.get()) : std::string(file);
}

bool patternFixed(FcPattern* p)
{
    int spacing = patternInt(p, FC_SPACING, FC_PROPORTIONAL);
    return spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
}

// One face of a font file to measure, and what its measuring found: the
// size-dependent metrics of each of its sizes (one for an outline face,
// one per strike of a bitmap face).
struct FaceToMeasure {
    FcPattern* pattern = nullptr;
    std::string path;
    long index = 0;
    bool fixed = false;
    bool scalable = false;
    std::vector<std::pair<int, FONTMETRICS>> sizes;   // strike (-1 outline), metrics
};

// Opens the face through the library, measures it at the nominal size (or
// each strike) and closes it again: faces are opened for drawing only when
// a font uses them.
void measureFace(FT_Library library, FaceToMeasure& job)
{
    std::unique_ptr<FontFace> face = FontFace::openWith(library, job.path, job.index);
    if (!face)
        return;
    job.scalable = face->scalable();
    int strikes = face->scalable() ? 1 : face->strikeCount();
    for (int s = 0; s < strikes; ++s) {
        int strike = face->scalable() ? -1 : s;
        if (!face->useSize(FontTable::kNominalEmHeight, FontTable::kNominalEmHeight, strike))
            continue;
        FONTMETRICS fm{};
        face->measure(job.fixed, &fm);
        job.sizes.emplace_back(strike, fm);
    }
}

// Opening the installed faces is most of the table's cost (a FreeType face
// reads its tables as it opens), so a few threads share the work, each with
// a FreeType library of its own; nothing else is touched off the calling
// thread. The results stand in the jobs, in their order.
void measureFaces(std::vector<FaceToMeasure>& jobs)
{
    std::atomic<size_t> next{0};
    auto work = [&jobs, &next] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return;
        for (size_t i = next++; i < jobs.size(); i = next++)
            measureFace(library, jobs[i]);
        FT_Done_FreeType(library);
    };
    const unsigned helpers = std::min(std::max(std::thread::hardware_concurrency(), 1u), 4u) - 1;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;   // fewer helpers: the calling thread does the rest
        }
    }
    work();
    for (std::thread& t : threads)
        t.join();
}

// The metrics fontconfig and FreeType agree on for one face at one size
// (measured there); the names and styles come from the pattern.
bool describe(FcPattern* p, const FONTMETRICS& measured, bool scalable, bool doubleByte, Candidate* c)
{
    FontEntry& e = c->entry;
    FONTMETRICS& fm = e.metrics;
    fm = measured;
    std::string family = patternString(p, FC_FAMILY, FC_FAMILYLANG);
    std::string style = patternString(p, FC_STYLE, FC_STYLELANG);
    std::string full = patternString(p, FC_FULLNAME, FC_FULLNAMELANG);
    if (family.empty())
        return false;
    // A plain face goes by its family's name ("Qlm Bitmap", not "Qlm Bitmap
    // Regular"), as the outline fonts name theirs.
    const std::string plainSuffix = " " + style;
    if (full.empty())
        full = isPlainStyle(style) ? family : family + plainSuffix;
    else if (isPlainStyle(style) && !style.empty() && full.size() > plainSuffix.size() &&
             full.compare(full.size() - plainSuffix.size(), plainSuffix.size(), plainSuffix) == 0)
        full.resize(full.size() - plainSuffix.size());
    e.family = family;
    copyName(fm.szFamilyname, family);
    copyName(fm.szFacename, full);

    int weight = patternInt(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    int slant = patternInt(p, FC_SLANT, FC_SLANT_ROMAN);
    int width = patternInt(p, FC_WIDTH, FC_WIDTH_NORMAL);
    bool fixed = patternFixed(p);
    int openTypeWeight = FcWeightToOpenType(weight);
    fm.usWeightClass = static_cast<USHORT>(std::clamp((openTypeWeight + 50) / 100, 1, 9));
    fm.usWidthClass = widthClass(width);
    fm.fsType = fixed ? FM_TYPE_FIXED : 0;
    if (doubleByte && coversJapanese(p))
        fm.fsType |= FM_TYPE_DBCS;
    fm.fsDefn = scalable ? FM_DEFN_OUTLINE : 0;
    fm.fsSelection = 0;
    if (weight >= FC_WEIGHT_DEMIBOLD)
        fm.fsSelection |= FM_SEL_BOLD;
    if (slant != FC_SLANT_ROMAN)
        fm.fsSelection |= FM_SEL_ITALIC;

    c->widthDistance = std::abs(width - FC_WIDTH_NORMAL);
    c->weightDistance = std::abs(weight - FC_WEIGHT_REGULAR);
    c->slant = slant;
    return true;
}

bool sortsBefore(const Candidate& a, const Candidate& b)
{
    int byFamily = strcasecmp(a.entry.family.c_str(), b.entry.family.c_str());
    if (byFamily != 0)
        return byFamily < 0;
    if (a.widthDistance != b.widthDistance)
        return a.widthDistance < b.widthDistance;
    if (a.weightDistance != b.weightDistance)
        return a.weightDistance < b.weightDistance;
    if (a.slant != b.slant)
        return a.slant < b.slant;
    int byFile = a.entry.file.compare(b.entry.file);
    if (byFile != 0)
        return byFile < 0;
    if (a.entry.faceIndex != b.entry.faceIndex)
        return a.entry.faceIndex < b.entry.faceIndex;
    return a.entry.strike < b.entry.strike;
}

// fontconfig's family for a generic name, or "".
std::string genericFamily(const char* generic, bool japanese)
{
    std::string query = std::string(generic) + (japanese ? ":lang=ja" : "");
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
    if (!pattern)
        return "";
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return "";
    std::string family = patternString(match, FC_FAMILY, FC_FAMILYLANG);
    FcPatternDestroy(match);
    return family;
}

} // namespace

bool sameName(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

const FontTable& FontTable::get()
{
    // Built on first use in each mode and kept for the process, as the
    // callers keep the table they read.
    if (qlmIsDbcs()) {
        static const FontTable doubleByte(true);
        return doubleByte;
    }
    static const FontTable singleByte(false);
    return singleByte;
}

FontTable::FontTable(bool doubleByte)
{
    addInstalledFonts(doubleByte);
    addAliases(doubleByte);
    LONG match = 0;
    for (FontEntry& e : entries_)
        e.metrics.lMatch = ++match;
    defaultFont_ = byFaceName(kDefaultFace, 0);
    if (!defaultFont_ && !entries_.empty())
        defaultFont_ = &entries_.front();
}

void FontTable::addInstalledFonts(bool doubleByte)
{
    if (!FcInit())
        return;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME,
                                            FC_FULLNAMELANG, FC_FILE, FC_INDEX, FC_SPACING, FC_WEIGHT,
                                            FC_SLANT, FC_WIDTH, FC_CHARSET, FC_VARIABLE, nullptr);
    FcFontSet* set = (all && objects) ? FcFontList(nullptr, all, objects) : nullptr;
    if (objects)
        FcObjectSetDestroy(objects);
    if (all)
        FcPatternDestroy(all);
    if (!set)
        return;

    std::vector<FaceToMeasure> jobs;
    std::set<std::pair<std::string, long>> seen;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || patternBool(p, FC_VARIABLE))
            continue;
        FaceToMeasure job;
        job.pattern = p;
        job.index = patternInt(p, FC_INDEX, 0);
        job.path = canonicalPath(reinterpret_cast<const char*>(file));
        job.fixed = patternFixed(p);
        if (seen.insert({job.path, job.index}).second)
            jobs.push_back(std::move(job));
    }
    measureFaces(jobs);

    std::vector<Candidate> candidates;
    for (const FaceToMeasure& job : jobs) {
        for (const auto& [strike, measured] : job.sizes) {
            Candidate c;
            c.entry.file = job.path;
            c.entry.faceIndex = job.index;
            c.entry.strike = strike;
            if (!describe(job.pattern, measured, job.scalable, doubleByte, &c))
                continue;
            FONTMETRICS& fm = c.entry.metrics;
            if (job.scalable) {
                fm.sNominalPointSize = 120;
                fm.sMinimumPointSize = 10;
                fm.sMaximumPointSize = 7200;
            } else {
                fm.sNominalPointSize = static_cast<SHORT>(decipointsFromPixels(fm.lEmHeight));
                fm.sMinimumPointSize = fm.sMaximumPointSize = fm.sNominalPointSize;
            }
            candidates.push_back(std::move(c));
        }
    }
    FcFontSetDestroy(set);

    std::stable_sort(candidates.begin(), candidates.end(), sortsBefore);
    entries_.reserve(candidates.size());
    for (Candidate& c : candidates)
        entries_.push_back(std::move(c.entry));
}

void FontTable::addAliases(bool doubleByte)
{
    const size_t installed = entries_.size();
    auto installedFamily = [&](const std::string& family) -> bool {
        for (size_t i = 0; i < installed; ++i)
            if (entries_[i].outline() && sameName(entries_[i].family.c_str(), family.c_str()))
                return true;
        return false;
    };
    // The installed face of a family for a style, or the family's first
    // face, whose missing style is then simulated.
    auto faceFor = [&](const std::string& family, USHORT style) -> const FontEntry* {
        const FontEntry* first = nullptr;
        for (size_t i = 0; i < installed; ++i) {
            const FontEntry& e = entries_[i];
            if (!e.outline() || !sameName(e.family.c_str(), family.c_str()))
                continue;
            if (!first)
                first = &e;
            if ((e.metrics.fsSelection & (FM_SEL_BOLD | FM_SEL_ITALIC)) == style)
                return &e;
        }
        return first;
    };
    static const USHORT kStyles[] = {0, FM_SEL_BOLD, FM_SEL_ITALIC, FM_SEL_BOLD | FM_SEL_ITALIC};
    static const char* const kSuffixes[] = {"", " Bold", " Italic", " Bold Italic"};

    std::vector<FontEntry> aliases;
    for (const AliasGroup& group : kAliases) {
        std::string target;
        for (const char* family : doubleByte ? group.doubleByte : group.singleByte)
            if (family && installedFamily(family)) {
                target = family;
                break;
            }
        if (target.empty()) {
            target = genericFamily(group.generic, doubleByte);
            if (!installedFamily(target))
                continue;
        }
        for (const char* name : group.names) {
            if (!name || installedFamily(name))
                continue;
            for (int s = 0; s < 4; ++s) {
                const FontEntry* base = faceFor(target, kStyles[s]);
                if (!base)
                    continue;
                FontEntry a = *base;
                USHORT own = base->metrics.fsSelection;
                a.alias = true;
                a.family = name;
                a.synthBold = (kStyles[s] & FM_SEL_BOLD) && !(own & FM_SEL_BOLD);
                a.synthItalic = (kStyles[s] & FM_SEL_ITALIC) && !(own & FM_SEL_ITALIC);
                a.metrics.fsSelection = kStyles[s];
                if (a.synthBold)
                    a.metrics.usWeightClass = 7;
                copyName(a.metrics.szFamilyname, name);
                copyName(a.metrics.szFacename, std::string(name) + kSuffixes[s]);
                aliases.push_back(std::move(a));
            }
        }
    }
    for (FontEntry& a : aliases)
        entries_.push_back(std::move(a));
}

const FontEntry* FontTable::byMatch(LONG match) const
{
    if (match < 1 || static_cast<size_t>(match) > entries_.size())
        return nullptr;
    return &entries_[static_cast<size_t>(match) - 1];
}

const FontEntry* FontTable::byFaceName(const char* face, LONG extent) const
{
    if (!face || !*face)
        return nullptr;
    const FontEntry* best = nullptr;
    LONG bestDistance = 0;
    for (const FontEntry& e : entries_) {
        if (!sameName(e.metrics.szFacename, face))
            continue;
        if (!best && (e.outline() || extent <= 0))
            return &e;
        if (e.outline())
            continue;
        LONG d = std::abs(e.metrics.lMaxBaselineExt - extent);
        if (!best || d < bestDistance) {
            bestDistance = d;
            best = &e;
        }
    }
    return best;
}

} // namespace os2
