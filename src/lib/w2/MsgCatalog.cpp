// The message catalogue reader and the choice of the message language.
#include "w2/MsgCatalog.h"

#include "tez/base/Ascii.h"
#include "tez/base/CharWalk.h"
#include "tez/base/FileText.h"

#include <os2nls.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

namespace qlm {

namespace {

// Longer lines are read in pieces of this many bytes, each taken as a line.
const int kLinePiece = 1023;
const int kLanguageLength = 5;

Str& currentLanguage()
{
    static Str language("C");
    return language;
}

// $QLM_TOP/msg, or "" when QLM_TOP is not set (the directory is then "/").
// It stays as the environment spells it, the file system's own form: the
// catalogue is found before the code page is chosen, and its paths never
// meet a name in the code page (the language folders are ASCII).
std::string messageDirectory()
{
    const char* top = std::getenv("QLM_TOP");
    if (!top || !*top)
        return "";
    return std::string(top) + "/msg";
}

// Reads the rest of the line into piece, at most kLinePiece bytes; the line
// end (LF or CR LF) is left out. False at the end of the file.
bool readPiece(std::FILE* file, char (&piece)[kLinePiece + 1], int* length)
{
    if (!std::fgets(piece, sizeof piece, file))
        return false;
    // A NUL byte ends the text of its piece; what follows it is ignored.
    int n = static_cast<int>(std::strlen(piece));
    if (n > 0 && piece[n - 1] == '\n')
        --n;
    if (n > 0 && piece[n - 1] == '\r')
        --n;
    *length = n;
    return true;
}

// Collects the quoted messages of a catalogue file.
class MessageReader {
public:
    explicit MessageReader(MsgCatalog* catalog) : catalog_(catalog) {}

    void line(const char* p, const char* end)
    {
        if (p == end || *p == '$')
            return;
        if (!open_) {
            p = afterQuote(p, end);
            if (!p)
                return;
            open_ = true;
            text_.clear();
        }
        copyMessage(p, end);
    }

private:
    // The byte after the first double quote of the line, or null.
    const char* afterQuote(const char* p, const char* end) const
    {
        while (p < end) {
            if (*p == '"')
                return p + 1;
            p += step(p, end);
        }
        return nullptr;
    }

    // The rest of a message on this line; the rest of the line after the
    // closing quote is ignored.
    void copyMessage(const char* p, const char* end)
    {
        while (p < end) {
            int n = step(p, end);
            if (n == 2) {
                text_.append(p, 2);
                p += 2;
                continue;
            }
            char c = *p++;
            if (c == '"') {
                catalog_->messages.emplace_back(text_.c_str());
                open_ = false;
                return;
            }
            if (c != '\\') {
                text_ += c;
                continue;
            }
            // A backslash at the end of a line is dropped; before a
            // character it gives that character, or a line feed or tab.
            if (p == end)
                return;
            n = step(p, end);
            if (n == 2) {
                text_.append(p, 2);
                p += 2;
                continue;
            }
            c = *p++;
            text_ += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }

    // A lead byte without its trail byte counts as one byte.
    int step(const char* p, const char* end) const
    {
        int n = walk_.Length(p, end);
        return n == 2 ? 2 : 1;
    }

    MsgCatalog* catalog_;
    CharWalk walk_;
    bool open_ = false;
    std::string text_;
};

// The language of the first "LANG=" line of msg.cfg, up to the first blank,
// tab or line end; "" when there is none.
std::string languageFromFile()
{
    std::string directory = messageDirectory();
    std::string text;
    if (directory.empty() || !readFileText((directory + "/msg.cfg").c_str(), &text))
        return "";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, 5, "LANG=") == 0) {
            size_t value = start + 5;
            size_t stop = text.find_first_of(" \t\r\n", value);
            if (stop == std::string::npos || stop > end)
                stop = end;
            return text.substr(value, stop - value);
        }
        start = end + 1;
    }
    return "";
}

// The spelling of the language directory under msg whose name equals the
// language without regard to ASCII case; the language itself when there is
// none. Catalogues are looked up by this name, and path expansion uses it,
// so both name the same folder on a case-sensitive file system.
std::string spellingOnDisk(const std::string& language)
{
    std::string directory = messageDirectory();
    if (directory.empty())
        return language;
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return language;
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (Str::CompareNoCase(entry->d_name, language.c_str()) != 0)
            continue;
        struct stat info;
        if (stat((directory + "/" + entry->d_name).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        // An exact match wins over one that differs in case.
        if (found.empty() || language == entry->d_name)
            found = entry->d_name;
    }
    closedir(dir);
    return found.empty() ? language : found;
}

// The printf conversions of a text, one after another, each without its
// flags, width digits and precision digits: what decides which arguments a
// format reads. "%%" reads none.
std::string conversions(const char* text)
{
    std::string result;
    if (!text)
        return result;
    const char* end = text + std::strlen(text);
    CharWalk walk;
    for (const char* p = text; p < end;) {
        int n = walk.Length(p, end);
        if (n == 2 || *p != '%') {
            p += n == 2 ? 2 : 1;
            continue;
        }
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        result += '%';
        while (*p && std::strchr("0123456789$-+ #'I.*", *p)) {
            if (*p == '$' || *p == '*')
                result += *p;
            ++p;
        }
        while (*p && std::strchr("hlLqjzZt", *p))
            result += *p++;
        if (*p)
            result += *p++;
    }
    return result;
}

} // namespace

MsgCatalog* catopen(const char* name, int)
{
    if (!name)
        return nullptr;
    std::string path = messageDirectory() + "/" + currentLanguage().Text() + "/";
    size_t length = std::strlen(name);
    if (std::strstr(name, ".cat") && length >= 4)
        length -= 4;
    path.append(name, length);
    path += ".msg";

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    MsgCatalog* catalog = new MsgCatalog;
    MessageReader reader(catalog);
    char piece[kLinePiece + 1];
    int n = 0;
    while (readPiece(file, piece, &n))
        reader.line(piece, piece + n);
    std::fclose(file);
    return catalog;
}

const char* catgets(const MsgCatalog* catalog, int, int number, const char* defaultText)
{
    if (!catalog || number <= 0 || number > static_cast<int>(catalog->messages.size()))
        return defaultText;
    const Str& message = catalog->messages[static_cast<size_t>(number - 1)];
    if (conversions(message) != conversions(defaultText))
        return defaultText;
    return message;
}

int catclose(MsgCatalog* catalog)
{
    if (!catalog)
        return -1;
    delete catalog;
    return 0;
}

const char* nlsSetLocale(int, const char* value)
{
    if (!value)
        return currentLanguage();
    if (*value)
        return value;
    const char* fromEnvironment = std::getenv("QLM_LANG");
    std::string language = fromEnvironment && *fromEnvironment ? fromEnvironment : languageFromFile();
    if (!language.empty()) {
        language = spellingOnDisk(language.substr(0, kLanguageLength));
        currentLanguage() = language.c_str();
    }
    const Str& chosen = currentLanguage();
    bool japanese = chosen.Length() >= 2 && asciiLower(chosen[0]) == 'j' && asciiLower(chosen[1]) == 'a';
    qlmSetCodePage(japanese ? QLM_CP_SJIS : QLM_CP_SBCS);
    return chosen;
}

} // namespace qlm
