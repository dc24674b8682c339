/*
 * Scans and writes the pieces of map file lines for the shape classes. The readers take a position
 * in a zero-terminated text and return the one after what they read; the pair readers return null
 * when the text ends before y, so callers test for that before going on. UrlForm is the
 * counterpart of UrlToken: it changes a URL so that it reads back as one word and is not mistaken
 * for a pair or for the start of another form.
 */
#include "tez/base/MapText.h"

#include "tez/base/ElemBase.h"
#include "tez/base/MapArea.h"
#include "tez/base/Spool.h"

#include <climits>
#include <cstdio>

const char* MapText::SkipBlanks(const char* p)
{
    while (IsWhiteSpace(*p))
        ++p;
    return p;
}

const char* MapText::SkipTo(const char* p, char c)
{
    while (*p && *p != c)
        ++p;
    return p;
}

const char* MapText::SkipToWhiteSpace(const char* p)
{
    while (*p && !IsWhiteSpace(*p))
        ++p;
    return p;
}

// Text without digits gives 0. The limit is tested after each digit, so value cannot overflow
// however many digits follow: 99999999999 gives INT_MAX, and with a minus sign INT_MIN.
int MapText::Number(const char* p)
{
    p = SkipBlanks(p);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

namespace {

// "x,y" in decimal, signs allowed, and nothing else.
bool isPair(const char* p, const char* end)
{
    auto number = [&](const char* q) {
        if (q < end && (*q == '-' || *q == '+'))
            ++q;
        const char* digits = q;
        while (q < end && *q >= '0' && *q <= '9')
            ++q;
        return q > digits ? q : nullptr;
    };
    const char* q = number(p);
    if (!q || q == end || *q != ',')
        return false;
    q = number(q + 1);
    return q == end;
}

} // namespace

const char* MapText::UrlToken(const char* p, Str* url)
{
    const char* end = SkipToWhiteSpace(p);
    // The first word is a URL only if more text follows it and it is no pair itself. For "1,2 3,4"
    // the start comes back and url is left alone, so the caller reads 1,2 as coordinates.
    if (!*SkipBlanks(end) || isPair(p, end))
        return p;
    *url = Str(p, static_cast<int>(end - p));
    return end;
}

void MapText::AppendNumber(Spool* spool, int value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    spool->Append(digits);
}

// "x", to ",", past it and blanks, "y": the position after the start of y,
// or null when the text ends before y.
static const char* pairAt(const char* p, int* x, int* y)
{
    if (!*p)
        return nullptr;
    *x = MapText::Number(p);
    p = MapText::SkipTo(p, ',');
    if (!*p)
        return nullptr;
    p = MapText::SkipBlanks(p + 1);
    if (!*p)
        return nullptr;
    *y = MapText::Number(p);
    // This is the start of y, not its end; NcsaPair and CernPair each pass the digits in their own
    // way.
    return p;
}

const char* MapText::NcsaPair(const char* p, int* x, int* y)
{
    p = pairAt(SkipBlanks(p), x, y);
    return p ? SkipToWhiteSpace(p) : nullptr;
}

const char* MapText::CernPair(const char* p, int* x, int* y)
{
    p = pairAt(SkipBlanks(p + 1), x, y);
    if (!p)
        return nullptr;
    p = SkipTo(p, ')');
    // A missing closing parenthesis does not lose the pair: the end of the text is returned, not
    // null.
    return *p ? p + 1 : p;
}

void MapText::AppendPair(Spool* spool, int x, int y)
{
    AppendNumber(spool, x);
    spool->Append(',');
    AppendNumber(spool, y);
}

void MapText::AppendOnLine(Spool* spool, const char* value)
{
    for (const char* p = value; *p; ++p)
        if (*p != ElemBase::kAmpersandMark)
            spool->Append(*p == '\r' || *p == '\n' ? ' ' : *p);
}

std::string MapText::UrlForm(const char* url, int style)
{
    if (style == kMapClientSide)
        return url;
    std::string form;
    for (const char* p = url; *p; ++p) {
        if (*p == '\r' || *p == '\n' || *p == ElemBase::kAmpersandMark)
            continue;
        // A blank would end the word, and a leading "(" or "=" would choose another form in Parse,
        // so "a b" becomes "a%20b". Further on in the URL those two signs do no harm and stay.
        if (IsWhiteSpace(*p) || ((*p == '(' || *p == '=') && form.empty())) {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(*p));
            form += escape;
        } else {
            form += *p;
        }
    }
    size_t comma = form.find(',');
    // A URL such as "5,7" would be read by UrlToken as coordinates; as "5%2C7" it is not.
    if (comma != std::string::npos && isPair(form.c_str(), form.c_str() + form.size()))
        form.replace(comma, 1, "%2C");
    return form;
}

void MapText::AppendUrl(Spool* spool, const char* url, int style)
{
    std::string form = UrlForm(url, style);
    spool->Append(form.c_str(), static_cast<int>(form.size()));
}

int MapText::Clamp(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}
