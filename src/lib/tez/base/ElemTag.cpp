#include "tez/base/ElemTag.h"

#include "tez/base/Spool.h"
#include "tez/base/TagAttributes.h"

#include <cstring>
#include <string>

void ElemTag::ReadAttributes(const char* tagText)
{
    if (!tagText)
        return;
    Str* fields[kMaxFields + 2];
    const char* const* classNames = nullptr;
    int count = AttributeFields(fields, &classNames);
    const char* names[kMaxFields + 2];
    for (int i = 0; i < count; ++i)
        names[i] = classNames[i];
    names[count] = "class";
    fields[count++] = &klass;
    names[count] = "id";
    fields[count++] = &id;

    // Per thread, so that parses on different threads never share it.
    thread_local std::string text;
    text.assign(tagText);
    TagAttributes attributes(&text[0]);
    TagAttribute a;
    unsigned int taken = 0;
    while (attributes.Next(&a)) {
        for (int i = 0; i < count; ++i) {
            if ((taken & (1u << i)) || !TagAttributes::HasName(a, names[i]))
                continue;
            *fields[i] = a.value ? DecodeText(a.value, a.valueLength) : Str(kCompact);
            TagAttributes::Blank(a);
            taken |= 1u << i;
            break;
        }
    }
    others = OtherAttributes(&text[0]);
}

void ElemTag::WriteStart(Spool* spool)
{
    const char* tag = TagName();
    spool->Append('<');
    spool->Append(tag);
    Str* fields[kMaxFields];
    const char* const* names = nullptr;
    int count = AttributeFields(fields, &names);
    for (int i = 0; i < count; ++i)
        WriteAttribute(spool, names[i], *fields[i]);
    WriteAttribute(spool, "class", klass);
    WriteAttribute(spool, "id", id);
    if (others.Length()) {
        spool->Append(' ');
        spool->Append(others);
        outputColumn += others.Length() + 1;
    }
    spool->Append('>');
    outputColumn += static_cast<int>(std::strlen(tag)) + 2;
}

void ElemTag::WriteEnd(Spool* spool)
{
    const char* tag = TagName();
    spool->Append("</");
    spool->Append(tag);
    spool->Append('>');
    outputColumn += static_cast<int>(std::strlen(tag)) + 3;
}
