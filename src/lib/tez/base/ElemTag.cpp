#include "tez/base/ElemTag.h"

#include "tez/base/Spool.h"
#include "tez/base/TagAttributes.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// True when the attribute's name is NAME, a lower-case name, without regard
// to ASCII case. The first letter is looked at first: a tag's reader asks
// this of every field until one matches, and most fields differ there.
inline bool isNamed(const TagAttribute& a, const char* NAME)
{
    return (a.name[0] | 0x20) == NAME[0] && TagAttributes::HasName(a, NAME);
}

} // namespace

void ElemTag::ReadAttributes(const char* tagText)
{
    if (tagText)
        ReadAttributes(tagText, tagText + std::strlen(tagText));
}

void ElemTag::ReadAttributes(const char* tagText, const char* tagEnd)
{
    if (!tagText)
        return;
    TagAttributes attributes(tagText, tagEnd);
    ReadAttributes(attributes, tagText, tagEnd);
}

void ElemTag::ReadAttributes(TagAttributes& attributes, const char* tagText, const char* tagEnd)
{
    Str* fields[kMaxFields + 2];
    const char* const* classNames = nullptr;
    int classCount = AttributeFields(fields, &classNames);
    static const char* const kBaseNames[] = {"class", "id"};
    fields[classCount] = &klass;
    fields[classCount + 1] = &id;
    int count = classCount + 2;

    TagAttribute taken[kMaxFields + 2];
    int takenCount = 0;
    unsigned int filled = 0;
    // Whether the known attributes cover all of the text: then nothing is
    // left for the other attributes and the text need not be copied.
    bool covered = true;
    const char* coveredTo = attributes.Start();
    TagAttribute a;
    while (attributes.Next(&a)) {
        int field = -1;
        for (int i = 0; i < count && field < 0; ++i)
            if (!(filled & (1u << i)) &&
                isNamed(a, i < classCount ? classNames[i] : kBaseNames[i - classCount]))
                field = i;
        // An empty value ("alt=''") is a value of its own, which an empty
        // field cannot tell from none: the attribute stays in the other
        // attributes as written, and the field, empty, counts as taken, so
        // that a repeat of the attribute stays there too.
        // So is a value that decodes to nothing (the reader's own mark byte
        // alone): kept in the field, it would be written as no value at all.
        bool emptyValue = a.value && a.valueLength == 0;
        Str value;
        if (field >= 0 && a.value && !emptyValue) {
            value = DecodeAttributeValue(a.value, a.valueLength);
            emptyValue = !value.Length();
        }
        if (field >= 0 && emptyValue)
            filled |= 1u << field;
        if (field < 0 || emptyValue || a.takenBegin != coveredTo) {
            covered = false;
            if (field < 0 || emptyValue)
                continue;
        }
        *fields[field] = a.value ? std::move(value) : Str(kCompact);
        filled |= 1u << field;
        taken[takenCount++] = a;
        coveredTo = a.takenEnd;
    }
    for (const char* p = coveredTo; covered && p != tagEnd; ++p)
        covered = isAsciiSpace(*p);
    if (covered)
        return;
    // Per thread, so that parses on different threads never share it.
    thread_local std::string text;
    text.assign(tagText, tagEnd);
    for (int i = 0; i < takenCount; ++i)
        TagAttributes::Blank(&text[0], tagText, taken[i]);
    others = OtherAttributes(&text[0]);
}

namespace {

const ElemTag::FieldSpelling kClassSpelling = {" class=\"", 8, 6};
const ElemTag::FieldSpelling kIdSpelling = {" id=\"", 5, 3};

// What WriteAttribute writes for a field, from its spelling; returns the
// bytes it added to the line.
int appendField(Spool* spool, const ElemTag::FieldSpelling& spelling, const Str& value)
{
    const char* text = value.Text();
    if (!*text)
        return 0;
    if (text[0] == ElemBase::kCompact[0] && std::strcmp(text, ElemBase::kCompact) == 0) {
        spool->Append(spelling.text, spelling.nameLength);
        return spelling.nameLength;
    }
    spool->Append(spelling.text, spelling.length);
    int written = ElemBase::AppendEscaped(spool, text, value.Length());
    spool->Append('"');
    return spelling.length + written + 1;
}

} // namespace

void ElemTag::WriteStart(Spool* spool)
{
    const TagSpelling& tag = tagSpelling(kind);
    spool->Append(tag.start, tag.startLength);
    int column = tag.startLength + 1;
    Str* fields[kMaxFields];
    const char* const* names = nullptr;
    int count = AttributeFields(fields, &names);
    const FieldSpelling* spellings = FieldSpellings(kind);
    for (int i = 0; i < count; ++i)
        if (fields[i]->Length())
            column += appendField(spool, spellings[i], *fields[i]);
    if (klass.Length())
        column += appendField(spool, kClassSpelling, klass);
    if (id.Length())
        column += appendField(spool, kIdSpelling, id);
    if (others.Length()) {
        spool->Append(' ');
        spool->Append(others, others.Length());
        column += others.Length() + 1;
    }
    spool->Append('>');
    outputColumn += column;
}

void ElemTag::DropOther(const char* NAME)
{
    if (!others.Length())
        return;
    // The reader wants a tag name before the attributes.
    std::string text = "X " + std::string(others.Text(), size_t(others.Length()));
    bool dropped = false;
    while (GetAttribute(&text[0], NAME))
        dropped = true;
    if (dropped)
        others = OtherAttributes(&text[0]);
}

void ElemTag::WriteEnd(Spool* spool)
{
    const TagSpelling& tag = tagSpelling(kind);
    spool->Append(tag.end, tag.endLength);
    outputColumn += tag.endLength;
}
