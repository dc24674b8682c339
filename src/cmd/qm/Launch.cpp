// Starting the outside programs (browser, image editor, applet viewer) from
// their configured command templates.
//
// The template is divided into words before anything is put into it, and a
// file or URL goes into a word as one piece: a page whose name holds blanks
// or quotes cannot decide where the program's arguments begin. The
// program's own word comes from the configuration alone, never from a file
// or URL, and no shell ever reads the line.
#include "cmd/qm/Actions.h"

#include "os2prog.h"

#include <os2files.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The longest command line a template may expand to, with its final NUL.
constexpr int kCommandBuffer = 4096;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The word with each "%f" replaced by the file and each "%u" by the URL;
// any other "%" stays as it is. *replaced is set when a placeholder was.
Str substitute(const char* begin, const char* end, const char* file, const char* url, bool* replaced)
{
    Str out;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '%' && p + 1 < end && (p[1] == 'f' || p[1] == 'u')) {
            out += p[1] == 'f' ? file : url;
            *replaced = true;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The word in double quotes, with its quotes and backslashes escaped, as
// the program start service reads it back.
void appendQuoted(Str& out, const Str& word)
{
    out += '"';
    for (const char* p = word; *p; ++p) {
        if (*p == '"' || *p == '\\')
            out += '\\';
        out += *p;
    }
    out += '"';
}

} // namespace

int Actions::launchProgram(const char* commandTemplate, const char* file, const char* url, const char* argument)
{
    // A file is handed over as an absolute path, so that it never reads as
    // an option of the program.
    Str absoluteFile;
    if (file && *file)
        fullPath(absoluteFile, file);
    const char* p = commandTemplate ? commandTemplate : "";
    std::vector<Str> words;
    bool replaced = false;
    bool programHasPlaceholder = false;
    int lineLength = 0;
    while (*p) {
        while (isBlank(*p))
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (*p && !isBlank(*p))
            ++p;
        bool here = false;
        words.push_back(substitute(start, p, absoluteFile, url ? url : "", &here));
        if (here && words.size() == 1)
            programHasPlaceholder = true;
        replaced = replaced || here;
        lineLength += words.back().Length() + 1;
    }
    if (!replaced && argument && *argument) {
        words.push_back(Str(argument));
        lineLength += words.back().Length() + 1;
    }
    if (words.empty() || words[0].Length() == 0 || programHasPlaceholder || lineLength >= kCommandBuffer)
        return -1;
    Str parameters;
    for (size_t i = 1; i < words.size(); ++i) {
        if (i > 1)
            parameters += ' ';
        appendQuoted(parameters, words[i]);
    }
    PROGDETAILS details;
    std::memset(&details, 0, sizeof details);
    details.Length = 72;
    details.progt.progc = PROG_DEFAULT;
    details.progt.fbVisible = SHE_VISIBLE;
    details.pszExecutable = words[0].Text();
    details.swpInitial.fl = SWP_ACTIVATE | SWP_SHOW | SWP_ZORDER;
    details.swpInitial.hwndInsertBehind = HWND_TOP;
    return WinStartApp(NULLHANDLE, &details, parameters, nullptr, 0) != 0 ? 0 : -1;
}

Str Actions::programTemplate(const char* variable, const char* configured)
{
    const std::string value = qlmPathFromDisk(std::getenv(variable));
    return Str(!value.empty() ? value.c_str() : configured);
}
