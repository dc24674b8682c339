/*
 * Expands the element list into the constructors, attribute tables and factories of the tag
 * classes. Each attribute list yields a class's field pointers, their names and their written
 * spellings, so index i means the same attribute in all three. The factories switch on the kind
 * and either pass the tag text to a constructor or make an empty node and have it read a byte
 * range.
 */
#include "tez/base/Elem.h"

#include "tez/base/TagAttributes.h"

#define QLM_FIELD_STORE(field, attribute) fields[n++] = &field;
#define QLM_FIELD_NAME(field, attribute) attribute,
// ReadAttributes runs in the derived constructor's body because the Str fields exist by then and
// virtual calls reach this class's AttributeFields, which they would not from ElemTag's
// constructor. The closing null keeps kNames valid for a kind without attributes and counts
// towards kMaxFields, leaving room for kMaxFields - 1 fields.
#define QLM_ELEM_IMPL(Name, ATTRS)                                                      \
    Elem##Name::Elem##Name() : ElemTag(TezELM_##Name) {}                                \
    Elem##Name::Elem##Name(const char* tagText) : ElemTag(TezELM_##Name)                \
    {                                                                                   \
        ReadAttributes(tagText);                                                        \
    }                                                                                   \
    int Elem##Name::AttributeFields([[maybe_unused]] Str** fields, const char* const** names) \
    {                                                                                   \
        static const char* const kNames[] = {ATTRS(QLM_FIELD_NAME) nullptr};            \
        static_assert(sizeof kNames / sizeof kNames[0] <= kMaxFields, "too many fields"); \
        int n = 0;                                                                      \
        ATTRS(QLM_FIELD_STORE)                                                          \
        *names = kNames;                                                                \
        return n;                                                                       \
    }

QLM_ELEMENT_KINDS(QLM_ELEM_IMPL)

#define QLM_ELEM_MAKE(Name, ATTRS)                                                      \
    case TezELM_##Name:                                                                 \
        return tagText ? static_cast<ElemBase*>(new Elem##Name(tagText)) : new Elem##Name();

ElemBase* makeElement(int kind, const char* tagText)
{
    switch (kind) {
        QLM_ELEMENT_KINDS(QLM_ELEM_MAKE)
    case TezELM_CDATA:
        return tagText ? new ElemCDATA(tagText) : new ElemCDATA();
    case TezELM_COMMENT:
        return tagText ? new ElemCOMMENT(tagText) : new ElemCOMMENT();
    case TezELM_UNKNOWN:
        return tagText ? new ElemUNKNOWN(tagText) : new ElemUNKNOWN();
    default:
        return nullptr;
    }
}

#define QLM_ELEM_MAKE_EMPTY(Name, ATTRS)                                                \
    case TezELM_##Name:                                                                 \
        tag = new Elem##Name();                                                         \
        break;

namespace {

// The three text-content kinds are not in the list, so they give null here, as do values that name
// no kind.
ElemTag* makeEmptyTag(int kind)
{
    ElemTag* tag = nullptr;
    switch (kind) {
        QLM_ELEMENT_KINDS(QLM_ELEM_MAKE_EMPTY)
    default:
        break;
    }
    return tag;
}

} // namespace

ElemBase* makeElement(int kind, const char* tagText, const char* tagEnd)
{
    ElemTag* tag = makeEmptyTag(kind);
    if (tag)
        tag->ReadAttributes(tagText, tagEnd);
    return tag;
}

ElemBase* makeElement(int kind, const char* tagText, const char* tagEnd, const TagAttribute* list, int count)
{
    ElemTag* tag = makeEmptyTag(kind);
    if (tag) {
        TagAttributes attributes(tagText, tagEnd, list, count);
        // The reader is a local, so it lasts only for this call.
        tag->ReadAttributes(attributes, tagText, tagEnd);
    }
    return tag;
}

// Text, full length, length of the bare name with its blank: for "align" sizeof is 6, giving 8 for
// the opening through the quote and 6 for " align".
#define QLM_FIELD_SPELLING(field, attribute) {" " attribute "=\"", sizeof(attribute) + 2, sizeof(attribute)},
// The empty last entry also keeps the array from having no elements.
#define QLM_ELEM_SPELLINGS(Name, ATTRS) const ElemTag::FieldSpelling kSpellings##Name[] = {ATTRS(QLM_FIELD_SPELLING){}};
#define QLM_ELEM_SPELLINGS_OF(Name, ATTRS) kSpellings##Name,

namespace {

QLM_ELEMENT_KINDS(QLM_ELEM_SPELLINGS)

const ElemTag::FieldSpelling* const kSpellingsOf[] = {QLM_ELEMENT_KINDS(QLM_ELEM_SPELLINGS_OF)};

} // namespace

const ElemTag::FieldSpelling* ElemTag::FieldSpellings(int kind)
{
    // The kind is the index, so QLM_ELEMENT_KINDS must list the kinds in enum order, from 0 to
    // TezELM_IML.
    return kind >= 0 && kind <= TezELM_IML ? kSpellingsOf[kind] : nullptr;
}
