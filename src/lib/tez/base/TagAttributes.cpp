/*
 * Splits a tag text into words, equals signs and quoted texts and pairs them into attributes.
 * lexIn is the one scanner: Next and Clean both pair its tokens, the first to hand attributes out,
 * the second to rebuild the text. The spans given out point into the caller's text, which must
 * outlive them. An object made with a list skips the scanner and hands out the list's entries.
 */
#include "tez/base/TagAttributes.h"

#include "tez/base/Ascii.h"
#include "tez/base/ElemBase.h"

#include <cstring>

namespace {

// Lex over the bytes [*position, limit).
//
// White space, "=" and quotes are ASCII bytes below 0x40, which are never
// the trail byte of a double-byte character, so the walk can go by bytes.
inline int lexIn(const char** position, const char* limit, const char** begin, const char** end)
{
    const char* p = *position;
    *begin = *end = p;
    if (p == limit)
        return ElemBase::kEnd;
    // The limit is tested right after each step, before the next byte is read, since a range need
    // not end in a NUL.
    while (isAsciiSpace(*p) && ++p != limit) {
    }
    if (p == limit) {
        *position = *begin = *end = p;
        return ElemBase::kEnd;
    }
    if (*p == '=') {
        *begin = p;
        *end = p + 1;
        *position = p + 1;
        return ElemBase::kEquals;
    }
    if (*p == '"' || *p == '\'') {
        // Without a closing quote the value runs to limit. A closed value always ends before
        // limit, and Clean tells the two apart by that.
        const char* close = static_cast<const char*>(std::memchr(p + 1, *p, static_cast<size_t>(limit - p - 1)));
        *begin = p + 1;
        if (close) {
            *end = close;
            *position = close + 1;
        } else {
            *end = limit;
            *position = limit;
        }
        return ElemBase::kQuoted;
    }
    *begin = p;
    // A quote inside a word does not end it: a"b is one word, and only a quote at the start of a
    // token opens a quoted text.
    while (p != limit && !isAsciiSpace(*p) && *p != '=')
        ++p;
    *end = p;
    *position = p;
    return ElemBase::kWord;
}

// A null text gets a null limit, so position equals limit and the walk ends at once.
const char* endOf(const char* text) { return text ? text + std::strlen(text) : nullptr; }

} // namespace

int TagAttributes::Lex(const char** position, const char** begin, const char** end)
{
    const char* p = *position;
    if (!p) {
        *begin = *end = p;
        return ElemBase::kEnd;
    }
    return lexIn(position, endOf(p), begin, end);
}

TagAttributes::TagAttributes(const char* tagText) : start(tagText), position(tagText), limit(endOf(tagText))
{
    skipName();
}

TagAttributes::TagAttributes(const char* tagText, const char* tagEnd)
    : start(tagText), position(tagText), limit(tagText ? tagEnd : nullptr)
{
    skipName();
}

TagAttributes::TagAttributes(const char* tagText, const char* tagEnd, const TagAttribute* list, int count)
    : TagAttributes(tagText, tagEnd)
{
    // The array stays the caller's and must last as long as the walk.
    listed = list;
    listEnd = list + count;
}

void TagAttributes::skipName()
{
    if (!position)
        return;
    position = start = NameEnd(position, limit);
}

bool TagAttributes::Next(TagAttribute* attribute)
{
    // A list used up leaves listed at listEnd, not null, so later calls keep returning false
    // instead of starting to scan the text.
    if (listed) {
        if (listed == listEnd)
            return false;
        *attribute = *listed++;
        return true;
    }
    for (;;) {
        // Taken before lexIn passes the white space, so blanking the attribute covers the space in
        // front of its name too.
        const char* before = position;
        const char* p = position;
        const char *begin, *end;
        int type = lexIn(&p, limit, &begin, &end);
        if (type == ElemBase::kEnd)
            return false;
        position = p;
        if (type == ElemBase::kQuoted)
            continue;                       // a value without a name
        if (type == ElemBase::kEquals) {    // "=" without a name: its value goes too
            const char *vb, *ve;
            int valueType = lexIn(&p, limit, &vb, &ve);
            // Any other token is left for the next round: in "= = x" the second equals sign is
            // read anew and takes x with it.
            if (valueType == ElemBase::kQuoted || valueType == ElemBase::kWord)
                position = p;
            continue;
        }
        attribute->name = begin;
        attribute->nameLength = static_cast<int>(end - begin);
        attribute->value = nullptr;
        attribute->valueLength = 0;
        attribute->takenBegin = before;
        const char* afterName = p;
        const char *eb, *ee;
        // This looks one token ahead, past white space, so "a = b" is one attribute. If the token
        // is no equals sign, position goes back to just after the name and the token is read again
        // by the next call.
        if (lexIn(&p, limit, &eb, &ee) != ElemBase::kEquals) {
            attribute->takenEnd = afterName;
            position = afterName;
            return true;
        }
        const char *vb, *ve;
        int valueType = lexIn(&p, limit, &vb, &ve);
        // With nothing after the equals sign the value stays null, as for a bare attribute; a=""
        // gives a non-null value of length 0.
        if (valueType == ElemBase::kQuoted || valueType == ElemBase::kWord) {
            attribute->value = vb;
            attribute->valueLength = static_cast<int>(ve - vb);
        }
        attribute->takenEnd = p;
        position = p;
        return true;
    }
}

void TagAttributes::Blank(char* copy, const char* original, const TagAttribute& attribute)
{
    // The offsets come from original and are applied to copy, so the attribute must have been read
    // from original. Blanks keep the length, which leaves the offsets of the other attributes
    // valid.
    std::memset(copy + (attribute.takenBegin - original), ' ',
                static_cast<size_t>(attribute.takenEnd - attribute.takenBegin));
}

bool TagAttributes::Clean(const char* tagText, std::string* out, std::string* problems)
{
    TagAttributes attributes(tagText);
    const char* limit = attributes.limit;
    out->assign(tagText, attributes.Start());
    bool dropped = false, closed = false;
    bool separate = false;   // what was dropped stood between two attributes
    const char* position = attributes.Start();
    for (;;) {
        const char* before = position;
        const char* p = position;
        const char *begin, *end;
        int type = lexIn(&p, limit, &begin, &end);
        if (type == ElemBase::kEnd) {
            out->append(before, limit);
            break;
        }
        // Dropping text can make its neighbours touch: a=1="x"b loses ="x", and without a blank
        // here the rest would read as a=1b instead of a=1 b.
        if (separate && type == ElemBase::kWord && !isAsciiSpace(*before))
            *out += ' ';
        separate = false;
        if (type == ElemBase::kQuoted || type == ElemBase::kEquals) {
            // A value without a name; after an "=", its value goes too.
            if (type == ElemBase::kEquals) {
                const char* q = p;
                int valueType = lexIn(&q, limit, &begin, &end);
                if (valueType == ElemBase::kQuoted || valueType == ElemBase::kWord)
                    p = q;
            }
            dropped = true;
            separate = true;
            position = p;
            continue;
        }
        // A word that holds a ">" would end the tag where the written tag
        // is read again: it goes, as text that is no attribute does.
        const auto unwritable = [](const char* from, const char* to) {
            while (from < to && isAsciiSpace(*from))
                ++from;
            return std::memchr(from, '>', static_cast<size_t>(to - from)) != nullptr;
        };
        const char* afterName = p;
        const bool badName = unwritable(before, afterName);
        if (lexIn(&p, limit, &begin, &end) != ElemBase::kEquals) {
            if (badName) {
                dropped = separate = true;
            } else {
                out->append(before, afterName);
            }
            position = afterName;
            continue;
        }
        int valueType = lexIn(&p, limit, &begin, &end);
        // A quoted value may hold a ">": a="x>y" stays, while a=x>y is dropped whole, name and
        // value.
        if (badName || (valueType == ElemBase::kWord && unwritable(begin, end))) {
            dropped = separate = true;
            position = p;
            continue;
        }
        // Copies the white space, name, equals sign and quotes exactly as written. For an unclosed
        // value, begin[-1] is its opening quote, so the quote added matches it.
        out->append(before, p);
        // A closed quoted value ends at its quote; one never closed at the end.
        if (valueType == ElemBase::kQuoted && end == limit) {
            *out += begin[-1];
            closed = true;
        }
        position = p;
    }
    problems->clear();
    if (dropped)
        *problems = "text that is no attribute dropped";
    if (closed)
        *problems += std::string(dropped ? "; " : "") + "quote without its end closed";
    return dropped || closed;
}
