#include "cmd/qm/FatalError.h"

#include "tez/base/Ascii.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool isBreakTag(const std::string& tag)
{
    return tag.size() >= 2 && asciiUpper(tag[0]) == 'B' && asciiUpper(tag[1]) == 'R' &&
           (tag.size() == 2 || tag[2] == ' ' || tag[2] == '/');
}

// The text of the markup: tags dropped, "<BR>" a line feed, and a "<" that
// begins no tag kept as it is.
std::string plainText(const char* html)
{
    std::string text;
    for (const char* p = html; *p;) {
        const char* close = *p == '<' ? std::strchr(p, '>') : nullptr;
        if (!close || !(isAsciiLetter(p[1]) || p[1] == '/')) {
            text += *p++;
            continue;
        }
        if (isBreakTag(std::string(p + 1, close)))
            text += '\n';
        p = close + 1;
    }
    return text;
}

} // namespace

void fatalErrorDialog(const char* html)
{
    std::string text = plainText(html ? html : "");
    if (text.empty() || text.back() != '\n')
        text += '\n';
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}
