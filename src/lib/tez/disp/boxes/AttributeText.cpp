/*
 * Turns label text and numeric or flag attributes from their written form into what a box uses and
 * back, preferring the original spelling while the box's value still agrees with it.
 */
#include "tez/disp/boxes/AttributeText.h"

#include "tez/base/ElemBase.h"
#include "tez/disp/NodeData.h"

#include <string>

Str collapsedText(const char* text)
{
    std::string out;
    bool blank = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            // The blank is only noted here and written before the next visible character, so runs
            // at either end vanish: "  a  b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += *p;
    }
    return Str(out.c_str(), static_cast<int>(out.size()));
}

Str keptNumber(const Str& written, int number, int readBack, bool below1Empty)
{
    if (written.Length() > 0 && readBack == number)
        return written;
    if (below1Empty && number < 1)
        return Str();
    return Str(number);
}

Str cappedNumber(const Str& written, int number, int capped, const char* unit)
{
    if (written.Length() > 0 && capped == number && attributeNumber(written) != number)
        return written;
    return Str(number) + Str(unit);
}

Str keptFlag(const Str& written, bool on)
{
    if (!on)
        return Str();
    return written.Length() > 0 ? written : Str(ElemBase::kCompact);
}
