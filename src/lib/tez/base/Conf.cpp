#include "tez/base/Conf.h"

#include "tez/base/Ascii.h"
#include "tez/base/FileText.h"

#include <os2nls.h>

#include <cstring>
#include <string>

struct Conf::Entry {
    Str key;     // lower-cased
    Str value;
    Entry* next;
};

namespace {

bool isNameChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '-' || c == '_' || c == '/'; }
// White space that does not end a line.
bool isBlank(char c) { return c != '\n' && isAsciiSpace(c); }

// ELF hash of the key's bytes.
unsigned int elfHash(const char* key)
{
    unsigned int h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p) {
        h = (h << 4) + *p;
        unsigned int high = h & 0xF0000000u;
        if (high)
            h ^= high >> 24;
        h &= ~high;
    }
    return h;
}

const char* endOfLine(const char* p)
{
    const char* lf = std::strchr(p, '\n');
    return lf ? lf : p + std::strlen(p);
}

const char* nextLine(const char* p)
{
    const char* end = endOfLine(p);
    return *end ? end + 1 : end;
}

// True when the last character of [begin, end) is a backslash. The walk
// goes by characters: a double-byte character may end in the byte 0x5C.
bool endsWithBackslash(const char* begin, const char* end)
{
    const char* last = nullptr;
    for (const char* p = begin; p < end;) {
        int n = qlmCharLength(p, static_cast<size_t>(end - p));
        if (n <= 0)
            n = 1;
        last = p;
        p += n;
    }
    return last && last + 1 == end && *last == '\\';
}

Str lowerKey(const char* prefix, const char* name)
{
    Str key;
    if (prefix) {
        key = prefix;
        key += '.';
    }
    key += name;
    key.ToLower();
    return key;
}

} // namespace

Conf::Conf()
{
    for (Entry*& head : buckets)
        head = nullptr;
}

Conf::~Conf()
{
    for (Entry* head : buckets) {
        while (head) {
            Entry* next = head->next;
            delete head;
            head = next;
        }
    }
}

const Conf::Entry* Conf::find(const Str& key) const
{
    for (const Entry* e = buckets[elfHash(key) % kBuckets]; e; e = e->next)
        if (e->key.Compare(key) == 0)
            return e;
    return nullptr;
}

void Conf::store(Str key, const char* value, int length)
{
    answers_.clear();
    Str text(value, length);
    Entry*& head = buckets[elfHash(key) % kBuckets];
    for (Entry* e = head; e; e = e->next) {
        if (e->key.Compare(key) == 0) {
            e->value = text;
            return;
        }
    }
    head = new Entry{key, text, head};
}

int Conf::Parse(const char* text)
{
    if (!text)
        return 1;
    const char* p = text;
    while (*p) {
        while (isAsciiSpace(*p))
            ++p;
        if (!*p)
            break;
        if (!isAsciiLetter(*p)) {
            p = nextLine(p);
            continue;
        }
        const char* name = p;
        while (isNameChar(*p))
            ++p;
        Str key(name, static_cast<int>(p - name));
        // The colon must stand on the name's own line: a name alone on its
        // line makes no entry and costs no other line.
        while (isBlank(*p))
            ++p;
        if (*p != ':') {
            p = nextLine(p);
            continue;
        }
        ++p;
        while (isBlank(*p))
            ++p;
        std::string value;
        for (;;) {
            const char* end = endOfLine(p);
            if (!endsWithBackslash(p, end)) {
                value.append(p, end);
                p = *end ? end + 1 : end;
                break;
            }
            value.append(p, end - 1);
            p = *end ? end + 1 : end;
            if (!*end)
                break;
        }
        size_t length = value.size();
        while (length && isAsciiSpace(value[length - 1]))
            --length;
        key.ToLower();
        store(key, value.data(), static_cast<int>(length));
    }
    return 1;
}

int Conf::Load(const char* path, int /*flag*/)
{
    std::string text;
    // A read error ends the reading; what was read is parsed.
    if (!readFileText(path, &text) && text.empty())
        return 0;

    // Drop CR before LF, and any NUL, which would end the text early.
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == 0 || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            continue;
        text[out++] = c;
    }
    text.resize(out);
    return Parse(text.c_str());
}

// The value of "prefix.name" when set and not empty, else that of name.
const Conf::Entry* Conf::answer(const char* prefix, const char* name) const
{
    // Lower-casing follows the code page: a byte after a lead byte is left.
    const unsigned long codePage = qlmCodePage();
    if (codePage != answersCodePage_) {
        answers_.clear();
        answersCodePage_ = codePage;
    }
    // No C string holds a NUL, so a prefix and a name never meet a bare name.
    asked_.clear();
    if (prefix) {
        asked_ += prefix;
        asked_ += '\0';
    }
    asked_ += name;
    auto known = answers_.find(asked_);
    if (known != answers_.end())
        return known->second;
    const Entry* found = nullptr;
    if (prefix) {
        found = find(lowerKey(prefix, name));
        if (found && !found->value.Length())
            found = nullptr;
    }
    if (!found)
        found = find(lowerKey(nullptr, name));
    // Bounded: a page of thousands of ids asks as many different names.
    if (answers_.size() >= kMostAnswers)
        answers_.clear();
    answers_.emplace(asked_, found);
    return found;
}

Str Conf::Get(const char* name) const { return Get(nullptr, name); }

Str Conf::Get(const char* prefix, const char* name) const
{
    if (!name)
        return Str();
    const Entry* e = answer(prefix, name);
    return e ? e->value : Str();
}

void Conf::Put(const char* prefix, const char* name, const char* value)
{
    if (!name)
        return;
    store(lowerKey(prefix, name), value, value ? static_cast<int>(std::strlen(value)) : 0);
}

void Conf::Put(const char* name, const char* value) { Put(nullptr, name, value); }
