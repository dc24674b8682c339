// TagAttributes: walks the attributes of a tag text as it was written.
//
// The tag name (the text up to the first white space, "=" or quote, see
// NameEnd) is passed over.
// A word followed by "=" and a value is an attribute with that value; a
// value after "=" is always a value, never taken for a name; a word without
// "=" is a bare attribute. Values may stand in double or single quotes, and
// a quoted value without its closing quote runs to the end of the text.
// Nothing here is decoded; the caller decodes the values it keeps.
//
// A tag text is either a NUL-terminated string or the bytes of a range,
// which the tokenizer takes straight from the page, holding no NUL.
#ifndef QLM_TEZ_BASE_TAGATTRIBUTES_H
#define QLM_TEZ_BASE_TAGATTRIBUTES_H

#include "tez/base/Ascii.h"

#include <string>

class ElemBase;

struct TagAttribute {
    const char* name;
    int nameLength;
    const char* value;      // null for a bare attribute
    int valueLength;
    const char* takenBegin;   // the text that taking the attribute blanks:
    const char* takenEnd;     // from after the token before it to its end
};

class TagAttributes {
public:
    explicit TagAttributes(const char* tagText);
    // The tag text of the bytes [tagText, tagEnd).
    TagAttributes(const char* tagText, const char* tagEnd);
    // The same text, whose attributes were found already, as Next would
    // find them, by the scan that found the tag (the parser's): Next hands
    // out the count attributes of the list.
    TagAttributes(const char* tagText, const char* tagEnd, const TagAttribute* list, int count);

    // Where the attributes begin: after the tag name.
    const char* Start() const { return start; }
    // The end of the tag name at p, before limit: the first white space,
    // "=" or quote. A quote or "=" cannot belong to a name, and a quoted
    // value run into the name ("p=\" \"") must not have its white space
    // taken for the name's end, or half the value would stand as text.
    static const char* NameEnd(const char* p, const char* limit)
    {
        while (p != limit && *p && !isAsciiSpace(*p) && *p != '=' && *p != '"' && *p != '\'')
            ++p;
        return p;
    }
    // The next attribute; false at the end of the text.
    bool Next(TagAttribute* attribute);
    // Overwrites with blanks, in copy (a copy of the text that begins at
    // original), the text the attribute stood in.
    static void Blank(char* copy, const char* original, const TagAttribute& attribute);
    // True when the attribute's name is NAME without regard to ASCII case.
    // Inline: a tag's reader asks it of every field until one matches.
    static bool HasName(const TagAttribute& attribute, const char* NAME)
    {
        for (int i = 0; i < attribute.nameLength; ++i)
            if (!NAME[i] || asciiUpper(attribute.name[i]) != asciiUpper(NAME[i]))
                return false;
        return NAME[attribute.nameLength] == 0;
    }

    // Reads one token at *position (ElemBase::kQuoted, kWord, kEquals or
    // kEnd), moves *position past it and gives the span of its content.
    static int Lex(const char** position, const char** begin, const char** end);

    // Rebuilds a tag text into *out so that, written back as it stands, it
    // reads as the same attributes: a quoted text or an "=" that follows no
    // name (which the reader passes over, and which would pair with the
    // quotes the writer puts around other values) is dropped with its value,
    // and a quoted value never closed gets its closing quote. Everything
    // else stays as written. True when anything changed; *problems then
    // says what, for the parser's log.
    static bool Clean(const char* tagText, std::string* out, std::string* problems);

private:
    void skipName();

    const char* start;
    const char* position;
    const char* limit;   // the end of the text
    const TagAttribute* listed = nullptr;   // attributes found already, if any
    const TagAttribute* listEnd = nullptr;
};

// A new node of a tag kind from the tag text [tagText, tagEnd), whose count
// attributes are listed (TagAttributes); null for any other kind.
ElemBase* makeElement(int kind, const char* tagText, const char* tagEnd, const TagAttribute* list, int count);

#endif
