#include "tez/base/ElemCDATA.h"

#include "tez/base/Spool.h"

#include <os2nls.h>

#include <cstring>
#include <string>

namespace {

bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int charLength(const char* p, const char* end) { return qlmCharLength(p, static_cast<size_t>(end - p)); }

} // namespace

ElemCDATA::ElemCDATA() : ElemBase(TezELM_CDATA), wrap(1), verbatim(0) {}

ElemCDATA::ElemCDATA(const char* t)
    : ElemBase(TezELM_CDATA), text(t ? DecodeText(t, static_cast<int>(std::strlen(t))) : Str()), wrap(1),
      verbatim(0)
{
}

void ElemCDATA::Normalize(int previousInline, int nextInline)
{
    if (verbatim)
        return;
    const char* p = text.Text();
    const char* end = p + text.Length();
    std::string out;
    if (previousInline && p < end && isWhiteSpace(*p))
        out += ' ';
    while (p < end && isWhiteSpace(*p))
        ++p;
    if (p == end) {
        text = (text.Length() && previousInline && nextInline) ? " " : "";
        return;
    }
    int previousLength = 0;   // of the character before p in the text
    while (p < end) {
        int n = charLength(p, end);
        if (n <= 0) {         // begins no valid character: dropped
            previousLength = 1;
            ++p;
            continue;
        }
        if (n == 1 && isWhiteSpace(*p)) {
            bool betweenDoubleBytes = *p == '\n' && previousLength == 2 && p + 1 < end && charLength(p + 1, end) == 2;
            if (!betweenDoubleBytes && !isWhiteSpace(p[-1]))
                out += ' ';
        } else {
            out.append(p, static_cast<size_t>(n));
        }
        previousLength = n;
        p += n;
    }
    if (!nextInline && !out.empty() && out.back() == ' ')
        out.pop_back();
    text = Str(out.c_str(), static_cast<int>(out.size()));
}

void ElemCDATA::WriteStart(Spool* spool)
{
    const char* p = text.Text();
    const char* end = p + text.Length();
    if (verbatim) {
        // The raw markup an ASIS block carries goes out as it came in.
        spool->Append(p);
        const char* lastLineFeed = std::strrchr(p, '\n');
        outputColumn = lastLineFeed ? static_cast<int>(end - lastLineFeed - 1) : outputColumn + text.Length();
        wrap = 1;
        return;
    }
    int lastLength = 0;
    while (p < end) {
        if (const char* escape = EscapeOf(p)) {
            spool->Append(escape);
            outputColumn += static_cast<int>(std::strlen(escape));
            lastLength = 1;
            ++p;
            continue;
        }
        int n = charLength(p, end);
        if (n <= 0) {
            spool->Append(*p++);
            ++outputColumn;
            lastLength = 0;
            continue;
        }
        outputColumn += n;
        if (wrap && outputColumn > wrapColumn) {
            if (n == 2 && lastLength == 2 && outputColumn > lineLimit) {
                spool->Append('\n');
                outputColumn = 0;
            } else if (n == 1 && isWhiteSpace(*p)) {
                spool->Append('\n');
                outputColumn = 0;
                lastLength = 0;
                ++p;
                continue;
            }
        }
        for (int i = 0; i < n; ++i)
            spool->Append(p[i]);
        lastLength = n;
        p += n;
    }
    wrap = 1;
}

void ElemCDATA::WriteEnd(Spool*) {}
