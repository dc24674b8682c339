// ElemTag: what the 81 tag classes (Elem.h) share.
//
// A tag class knows a fixed list of attributes, each kept in a Str field of
// its own, decoded, kCompact for a bare attribute, "" when absent. CLASS and
// ID go to the base's klass and id. Everything else that stood in the tag,
// repeated attributes and known attributes given an empty value ("alt=''")
// included, is kept in others exactly as written and written back unchanged
// after the known ones.
#ifndef QLM_TEZ_BASE_ELEMTAG_H
#define QLM_TEZ_BASE_ELEMTAG_H

#include "tez/base/ElemBase.h"

class TagAttributes;
struct TagAttribute;

class ElemTag : public ElemBase {
public:
    Str others;   // the attribute text no field took, as written

    // "<" TAG, the known attributes in the class's order with lower-case
    // names, class, id, the other attributes, ">".
    void WriteStart(Spool* spool) override;
    // "</" TAG ">".
    void WriteEnd(Spool* spool) override;
    // Takes every attribute NAME (any case, any value) out of the other
    // attributes: a field set by an action replaces what the page wrote
    // under that name (ALIGN="" kept as written, a repeat).
    void DropOther(const char* NAME);

    static const int kMaxFields = 16;

    // An attribute as the writer begins it: " name=\"" (length bytes), of
    // which the bare attribute is the first nameLength bytes (" name").
    struct FieldSpelling {
        const char* text;
        int length;
        int nameLength;
    };
    // The spellings of a tag kind's fields, in the order of its fields;
    // null for a kind that is no tag.
    static const FieldSpelling* FieldSpellings(int kind);

protected:
    explicit ElemTag(ElemKind kind) : ElemBase(kind) {}
    // The class's attribute fields and their lower-case names, in the
    // class's order; returns their number (at most kMaxFields).
    virtual int AttributeFields(Str** fields, const char* const** names) = 0;

    // Fills the fields from a tag text (the tag name first, then the
    // attributes, as it stood between "<" and ">").
    void ReadAttributes(const char* tagText);
    // The same for the tag text of the bytes [tagText, tagEnd), which holds
    // no NUL and need not be followed by one: the parser reads a tag where
    // it stands in the page, without a copy.
    void ReadAttributes(const char* tagText, const char* tagEnd);
    // The same, reading the attributes from a reader given.
    void ReadAttributes(TagAttributes& attributes, const char* tagText, const char* tagEnd);

    friend ElemBase* makeElement(int kind, const char* tagText, const char* tagEnd);
    friend ElemBase* makeElement(int kind, const char* tagText, const char* tagEnd, const TagAttribute* list,
                                 int count);
};

#endif
