#include "tez/base/MapText.h"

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

const char* MapText::UrlToken(const char* p, Str* url)
{
    const char* end = SkipToWhiteSpace(p);
    if (!*SkipBlanks(end))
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
    return *p ? p + 1 : p;
}

void MapText::AppendPair(Spool* spool, int x, int y)
{
    AppendNumber(spool, x);
    spool->Append(',');
    AppendNumber(spool, y);
}
