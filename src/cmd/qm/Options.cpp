/*
 * Builds the settings of a run from several sources, the later ones taking precedence:
 * configuration files, then environment variables, then the command line. The constructor drives
 * it all; the files go into one table, and a small reader turns its texts into numbers, flags and
 * expanded paths as they are asked for. Order matters, since a file may name the next one and
 * since the command line writes into values the table has already filled. The static text
 * functions keep no state and need no object.
 */
#include "cmd/qm/Options.h"

#include "cmd/qm/FatalError.h"
#include "cmd/qm/Paths.h"
#include "tez/base/Ascii.h"
#include "tez/base/CharWalk.h"
#include "tez/base/Conf.h"
#include "tez/base/ElemBase.h"
#include "tez/base/Spool.h"
#include "w2/MsgCatalog.h"
#include "w2/wAppl.h"

#include <os2files.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <unistd.h>

namespace {

// The values of the table, converted by the type of their key.
class Reader {
public:
    // Keeps a reference, not a copy: files loaded into conf later show up in the next call, and
    // conf must outlive the reader.
    explicit Reader(const Conf& conf) : conf_(conf) {}

    // "true" in any case of its letters.
    int boolean(const char* key) const { return conf_.Get(key).CompareNoCase("true") == 0 ? 1 : 0; }
    int integer(const char* key) const { return Options::decimalValue(conf_.Get(key)); }
    Str path(const char* key) const { return Options::expandPath(conf_.Get(key)); }
    Str text(const char* key) const { return conf_.Get(key); }

private:
    const Conf& conf_;
};

// Called twice on the same table, first with qm.cfg alone in it and again after the last file,
// which gives the system and the effective block.
UserOptions readUserOptions(const Reader& r)
{
    UserOptions o;
    o.makeBackupFile = r.boolean("makeBackupFile");
    o.balloonMessage = r.boolean("balloonMessage");
    o.iconHelpMessage = r.boolean("iconHelpMessage");
    o.popupAttributeDialog = r.boolean("popupAttributeDialog");
    o.saveCoolList = r.boolean("saveCoolList");
    o.endOfLineCode = r.integer("endOfLineCode");
    o.outputCodeset = r.integer("outputCodeset");
    o.htmlSyntaxError = r.integer("htmlSyntaxError");
    o.imageMapStyle = r.integer("imageMapStyle");
    o.wwwBrowser = r.path("wwwBrowser");
    o.appletViewer = r.path("appletViewer");
    o.imageEditor = r.path("imageEditor");
    o.showNewline = r.boolean("showNewline");
    o.showComment = r.boolean("showComment");
    o.frameType = r.integer("frameType");
    o.statusField = r.integer("statusField");
    o.iconSize = r.integer("iconSize");
    o.serverRoot = r.path("serverRoot");
    o.imageDirectory = r.path("imageDirectory");
    o.imagePathStyle = r.integer("imagePathStyle");
    o.httpProxy = r.text("httpProxy");
    return o;
}

// A path inside the markup of the error box.
std::string escapedPath(const char* path)
{
    Spool spool;
    ElemBase::AppendEscaped(&spool, path);
    return spool.Text();
}

// The text is markup and is passed on as it stands, so callers escape a path before they add it.
// It does not return, so the constructor goes on only past a check that held.
void fail(const std::string& text)
{
    fatalErrorDialog(text.c_str());
    std::exit(1);
}

void replaceFromEnvironment(Str& value, const char* name)
{
    // Only an unset variable leaves the value alone. The setting does not go through expandPath,
    // so no escapes are replaced here.
    if (const char* setting = std::getenv(name))
        value = qlmPathFromDisk(setting).c_str();
}

// The message language up to its first ".".
Str languageForPaths()
{
    const char* language = qlm::nlsSetLocale(0, nullptr);
    const char* dot = std::strchr(language, '.');
    return dot ? Str(language, static_cast<int>(dot - language)) : Str(language);
}

} // namespace

Options::Options(wAppl* arguments)
{
    Conf conf;
    Str systemFile = topDirectory() + Str("/qm.cfg");
    if (!isAbsolutePath(systemFile))
        fail(escapedPath(systemFile) + "<BR>PREFIX must be absolute path !!");
    if (!conf.Load(systemFile))
        fail("can't open " + escapedPath(systemFile));

    Reader r(conf);
    // Must come before the next Load, which may replace keys that these values take from qm.cfg.
    systemValues = readUserOptions(r);
    conf.Load(r.path("localeConfigFile"));
    // Looked up only now, since the locale file may have set the key; the same holds for
    // userConfigFile after the status file. Unlike with qm.cfg, a failed load of these files does
    // not end the program.
    statusFile = r.path("statusFile");
    conf.Load(statusFile);
    userConfigFile = r.path("userConfigFile");
    conf.Load(userConfigFile);
    effectiveValues = readUserOptions(r);

    iconPath = r.path("iconPath");
    mlPath = r.path("mlPath");
    ctypeMlPath = r.path("ctypeMlPath");
    helpPath = r.path("helpPath");
    cacheDirectory = r.path("cacheDirectory");
    saveHist = r.integer("saveHist");
    saveCoolHist = r.integer("saveCoolHist");
    userConfigDirectory = r.path("userConfigDirectory");
    systemKeymapFile = r.path("systemKeymapFile");
    Str userKeymapFile = r.path("userKeymapFile");
    if (userKeymapFile.Length() > 0 && qlmAccess(userKeymapFile, R_OK) == 0)
        systemKeymapFile = userKeymapFile;
    urlRegistered = r.path("urlRegistered");
    urlHistory = r.path("urlHistory");
    metaConfigFile = r.path("metaConfigFile");
    globalHistory = r.path("globalHistory");
    himHistory = r.path("himHistory");
    appletHistory = r.path("appletHistory");
    DocRootHistory = r.path("DocRootHistory");
    imageBrowser = r.path("imageBrowser");
    scratchFile = r.path("scratchFile");
    applicationStyle = r.path("applicationStyle");
    renderStyle = r.path("renderStyle");
    showKanjiCode = r.boolean("showKanjiCode");
    defaultSuffix = r.path("defaultSuffix");
    autoSave = r.boolean("autoSave");
    autoSaveInterval = r.integer("autoSaveInterval");
    inputCodeConversion = r.integer("inputCodeConversion");
    layout = r.path("layout");
    defaultBgColor = r.path("defaultBgColor");
    defaultTextColor = r.path("defaultTextColor");
    defaultLinkColor = r.path("defaultLinkColor");
    defaultAlinkColor = r.path("defaultAlinkColor");
    defaultVlinkColor = r.path("defaultVlinkColor");
    imageSuffixes = r.path("imageSuffixes");
    appletSuffixes = r.path("appletSuffixes");
    convInFileSuffixes = r.path("convInFileSuffixes");
    fileselHtmlPattern = r.path("fileselHtmlPattern");
    fileselImagePattern = r.path("fileselImagePattern");
    fileselMapPattern = r.path("fileselMapPattern");
    fileselAllPattern = r.path("fileselAllPattern");
    // Read as plain text, because expandPath would take "%p" and other strftime sequences for its
    // own escapes.
    for (int i = 0; i < 8; ++i)
        datePattern[i] = r.text(("datePattern" + std::to_string(i)).c_str());
    sampleImageDir = r.path("sampleImageDir");
    sampleAppletDir = r.path("sampleAppletDir");
    maxImageNum = r.integer("maxImageNum");
    totalImageSize = r.integer("totalImageSize");
    workDirectory = r.path("workDirectory");
    startDirectory = r.path("startDirectory");
    himSortType = r.integer("himSortType");
    himOrigSize = r.boolean("himOrigSize");
    preserveUnknownTag = r.boolean("preserveUnknownTag");

    // Done after the files are read, so that a variable wins over each of them.
    replaceFromEnvironment(mlPath, "MLPATH");
    replaceFromEnvironment(iconPath, "ICONPATH");
    replaceFromEnvironment(renderStyle, "MLSTYLE");

    readCommandLine(arguments);
}

Options::~Options() = default;

void Options::readCommandLine(wAppl* arguments)
{
    if (!arguments)
        return;
    // The argument after an option, removed with it; "" when there is none.
    auto takeNext = [arguments](int index) {
        Str value(arguments->getArg(index));
        arguments->removeArg(index);
        return value;
    };
    // i moves on only past arguments that stay. With "-i img a.htm" both removals happen at index
    // 0, which leaves "a.htm" there for the next round. An empty argument ends the scan just as
    // the end of the list does.
    for (int i = 0;;) {
        const char* argument = arguments->getArg(i);
        if (!argument || !*argument)
            return;
        if (argument[0] != '-') {
            ++i;
            continue;
        }
        Str option(argument);
        if (option.Compare("--") == 0) {
            // What follows "--" stays in the list unread, even if it begins with "-".
            arguments->removeArg(i);
            return;
        }
        if (option.Compare("-i") == 0) {
            arguments->removeArg(i);
            effectiveValues.imageDirectory = takeNext(i);
        } else if (option.Compare("-r") == 0) {
            arguments->removeArg(i);
            documentRoot = takeNext(i);
        } else if (option.Compare("-v") == 0) {
            arguments->removeArg(i);
            versionTarget = takeNext(i);
            if (versionTarget.Length() == 0)
                versionTarget = "-";
        } else if (option.Compare("-h") == 0 || option.Compare("-help") == 0 || option.Compare("-?") == 0 ||
                   option.Compare("-d") == 0) {
            arguments->removeArg(i);
        } else {
            ++i;
        }
    }
}

int Options::decimalValue(const char* text)
{
    const char* p = text ? text : "";
    while (isAsciiSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long number = 0;
    for (; isAsciiDigit(*p); ++p) {
        number = number * 10 + (*p - '0');
        // Holding the number at INT_MAX + 1 keeps the next multiplication far inside long long,
        // however many digits follow. The one extra step lets "-2147483648" come out exact;
        // without a minus sign the test after the loop brings it down to 2147483647.
        if (number > static_cast<long long>(INT_MAX) + 1)
            number = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        number = -number;
    if (number > INT_MAX)
        number = INT_MAX;
    return static_cast<int>(number);
}

Str Options::expandPath(const char* text)
{
    if (!text || !*text)
        return Str();
    std::string out;
    const char* end = text + std::strlen(text);
    CharWalk walk;
    for (const char* p = text; p < end;) {
        // Two-byte characters are copied whole, so that a trail byte is never tested as the start
        // of an escape.
        if (walk.Length(p, end) == 2) {
            out.append(p, 2);
            p += 2;
            continue;
        }
        if (*p != '%') {
            out += *p++;
            continue;
        }
        switch (p[1]) {
        case 'p': out += qlmTop().Text(); break;
        case 't': out += topDirectory().Text(); break;
        case 'h': out += homeDirectory().Text(); break;
        case 'l':
        case 'm': out += languageForPaths().Text(); break;
        case 's': break;
        case 'c': out += currentDirectory().Text(); break;
        default:
            // Kept; the character after it is read as usual.
            out += *p++;
            continue;
        }
        // Reached by the recognised escapes; the default case has already stepped over its "%"
        // alone.
        p += 2;
    }
    return Str(out.c_str());
}

Str Options::escapePath(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        out += *p;
        // "100%path" becomes "100%%spath"; expandPath keeps the first "%", drops the "%s" and so
        // returns "100%path". The test of p[1] is needed because strchr also finds the terminating
        // zero, and a "%" at the end would otherwise count as an escape.
        if (*p == '%' && p[1] && std::strchr("pthlmsc", p[1]))
            out += "%s";
    }
    return Str(out.c_str());
}

Str Options::formatDate(const char* pattern)
{
    if (!pattern || !*pattern)
        return Str();
    char buffer[256];
    std::time_t now = std::time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local))
        return Str();
    // strftime returns 0 when the result does not fit the buffer with its terminator, and the text
    // is then empty.
    size_t n = std::strftime(buffer, sizeof buffer, pattern, &local);
    return Str(buffer, static_cast<int>(n));
}
