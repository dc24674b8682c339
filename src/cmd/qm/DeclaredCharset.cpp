#include "cmd/qm/DeclaredCharset.h"

#include "cmd/qm/Paths.h"
#include "tez/base/Ascii.h"
#include "tez/base/EntityTable.h"

#include <os2nls.h>

#include <cstring>
#include <string>

namespace {

// The first place at or after p where the text begins with what (compared
// without regard to case), or the end of the text.
const char* findNoCase(const char* p, const char* what)
{
    for (; *p; ++p) {
        if (startsWithNoCase(p, what))
            return p;
    }
    return p;
}

// The length of the UTF-8 character at p: 1 for ASCII, 2 to 4 for a
// well-formed sequence (no overlong forms, no surrogates, nothing past
// U+10FFFF), 0 when the byte there begins none.
int utf8Length(const unsigned char* p)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int n = 0;
    unsigned char low = 0x80, high = 0xBF;   // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (p[1] < low || p[1] > high)
        return 0;
    for (int k = 2; k < n; ++k) {
        if (p[k] < 0x80 || p[k] > 0xBF)
            return 0;
    }
    return n;
}

// A SCRIPT or STYLE start tag at p: the name of its end tag, else null.
const char* rawContentEnd(const char* p)
{
    static const struct {
        const char* start;
        const char* end;
    } kRaw[] = {{"<script", "</script"}, {"<style", "</style"}};
    for (const auto& raw : kRaw) {
        const size_t n = std::strlen(raw.start);
        if (startsWithNoCase(p, raw.start) && (p[n] == '>' || isAsciiSpace(p[n])))
            return raw.end;
    }
    return nullptr;
}

} // namespace

bool declaresUtf8(const char* markup)
{
    if (!markup)
        return false;
    for (const char* p = findNoCase(markup, "<meta"); *p; p = findNoCase(p + 1, "<meta")) {
        const char* end = std::strchr(p, '>');
        if (!end)
            return false;
        std::string tag(p, end);
        for (char& c : tag)
            c = asciiLower(c);
        for (size_t at = tag.find("charset"); at != std::string::npos; at = tag.find("charset", at + 1)) {
            size_t v = at + 7;
            while (v < tag.size() && (isAsciiSpace(tag[v]) || tag[v] == '=' || tag[v] == '"' || tag[v] == '\''))
                ++v;
            if (tag.compare(v, 5, "utf-8") == 0 || tag.compare(v, 4, "utf8") == 0)
                return true;
        }
    }
    return false;
}

char* referenceStrayBytes(char* markup)
{
    if (!markup || qlmIsDbcs())
        return markup;
    std::string out;
    bool changed = false;
    const char* copied = markup;   // the bytes before it are in out
    const char* p = markup;
    while (*p) {
        // Comments and the content of SCRIPT and STYLE go out as they stood.
        const char* skipTo = nullptr;
        if (std::strncmp(p, "<!--", 4) == 0) {
            const char* close = std::strstr(p + 4, "-->");
            skipTo = close ? close + 3 : p + std::strlen(p);
        } else if (const char* endTag = rawContentEnd(p)) {
            const char* open = std::strchr(p, '>');
            skipTo = open ? findNoCase(open + 1, endTag) : p + std::strlen(p);
        }
        if (skipTo) {
            p = skipTo;
            continue;
        }
        const int n = utf8Length(reinterpret_cast<const unsigned char*>(p));
        if (n > 0) {
            p += n;
            continue;
        }
        out.append(copied, p);
        const int byte = static_cast<unsigned char>(*p);
        const char* name = entityName(byte);
        out += '&';
        out += name ? name : "#" + std::to_string(byte);
        out += ';';
        copied = ++p;
        changed = true;
    }
    if (!changed)
        return markup;
    out.append(copied, p);
    char* text = new char[out.size() + 1];
    std::memcpy(text, out.c_str(), out.size() + 1);
    delete[] markup;
    return text;
}
