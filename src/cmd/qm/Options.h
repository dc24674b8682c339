// Options: the configuration of one run of the editor, read once at start-up.
//
// The system configuration file qm.cfg of the top directory is required;
// the locale, status and user configuration files it names are read after
// it into the same table, a later file replacing a key. There are no
// defaults in the code: a key no file sets reads as "", 0 or false. Three
// environment variables then replace three paths, and the options are taken
// off the program's argument list.
//
// Read-only after construction, except that the options dialogs change the
// effective block. User-interface thread only.
#ifndef QLM_CMD_QM_OPTIONS_H
#define QLM_CMD_QM_OPTIONS_H

#include "cmd/qm/UserOptions.h"
#include "tez/base/Str.h"

class wAppl;

class Options {
public:
    // Reads everything; the options it knows are removed from the argument
    // list of arguments (null: no command line). When the top directory is
    // not absolute or qm.cfg cannot be read, the fatal error dialog says so
    // and the program ends with exit code 1.
    explicit Options(wAppl* arguments);
    ~Options();
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // The text with its escapes replaced: %p QLM_TOP, %t the top directory,
    // %h the home directory, %l and %m the message language up to its first
    // ".", %s nothing, %c the current directory. A "%" before any other
    // character, or at the end, stays; the character after it is read as
    // usual, so "%%p" gives "%" and QLM_TOP. Null gives "".
    static Str expandPath(const char* text);
    // The text written so that expandPath gives it back unchanged: a "%"
    // before a letter that expandPath replaces is followed by "%s", which
    // it reads as nothing, so the "%" and the letter stay.
    static Str escapePath(const char* text);
    // A number as the configuration reads it: blanks, a sign and the
    // leading decimal digits, as atoi reads them but held within an int;
    // "" or a text without digits gives 0. Null gives 0.
    static int decimalValue(const char* text);
    // The local time now in the strftime pattern, at most 255 characters;
    // "" for a null or empty pattern.
    static Str formatDate(const char* pattern);

    UserOptions systemValues;      // qm.cfg alone
    UserOptions effectiveValues;   // all four files and the command line

    Str statusFile;                // written at the end of the run
    Str userConfigFile;            // written by the options dialogs

    Str iconPath;
    Str mlPath;                    // UI documents replacing the built-in ones
    Str ctypeMlPath;               // ... for double-byte code pages
    Str helpPath;
    Str cacheDirectory;            // the engine's image cache
    int saveHist = 0;              // history entries written
    int saveCoolHist = 0;          // URL list entries written
    Str userConfigDirectory;       // made at start-up
    Str systemKeymapFile;          // the user's key map when that is readable
    Str urlRegistered;
    Str urlHistory;
    Str metaConfigFile;
    Str globalHistory;
    Str himHistory;
    Str appletHistory;
    Str DocRootHistory;
    Str imageBrowser;
    Str scratchFile;               // opened when no document is given
    Str applicationStyle;
    Str renderStyle;
    int showKanjiCode = 0;
    Str defaultSuffix;
    int autoSave = 0;
    int autoSaveInterval = 0;      // in calls of the auto-save service
    int inputCodeConversion = 0;   // 1: documents read are converted to Shift-JIS
    Str layout;
    Str defaultBgColor;
    Str defaultTextColor;
    Str defaultLinkColor;
    Str defaultAlinkColor;
    Str defaultVlinkColor;
    Str imageSuffixes;             // blank-separated suffix lists
    Str appletSuffixes;
    Str convInFileSuffixes;
    Str fileselHtmlPattern;
    Str fileselImagePattern;
    Str fileselMapPattern;
    Str fileselAllPattern;
    Str datePattern[8];            // strftime patterns, as they stand
    Str sampleImageDir;
    Str sampleAppletDir;
    int maxImageNum = 0;
    int totalImageSize = 0;
    Str workDirectory;
    Str startDirectory;
    int himSortType = 0;
    int himOrigSize = 0;
    int preserveUnknownTag = 0;

    // From the command line.
    Str documentRoot;              // "-r": the root of the first document
    Str versionTarget;             // "-v": where the version report goes ("-": standard output)

private:
    void readCommandLine(wAppl* arguments);
};

#endif
