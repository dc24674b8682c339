// The small steps with which the shape classes read and write the lines of
// image map files: skipping, numbers as atoi reads them, URL tokens.
#ifndef QLM_TEZ_BASE_MAPTEXT_H
#define QLM_TEZ_BASE_MAPTEXT_H

#include "tez/base/Str.h"

#include <string>

class Spool;

struct MapText {
    static bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static const char* SkipBlanks(const char* p);
    // To the next c, or to the end of the text.
    static const char* SkipTo(const char* p, char c);
    static const char* SkipToWhiteSpace(const char* p);
    // The number at p as atoi reads it (blanks, a sign, digits; 0 when
    // there are none), kept within the range of an int.
    static int Number(const char* p);
    // The text up to the next white space at p, taken as the URL only when
    // more text follows it and it is no coordinate pair ("10,20": the shape
    // line of an area without a URL); returns the position after what was
    // taken.
    static const char* UrlToken(const char* p, Str* url);
    // "x,y" in the NCSA form at p: blanks, x, to ",", past it and blanks, y,
    // to the next white space. Sets what it reads; returns the position
    // after the pair, or null when the text ends before y.
    static const char* NcsaPair(const char* p, int* x, int* y);
    // "(x,y)" in the CERN form, p at the "(": past it and blanks, x, to ",",
    // past it and blanks, y, past the ")". Sets what it reads; returns the
    // position after the pair, or null when the text ends before y.
    static const char* CernPair(const char* p, int* x, int* y);
    static void AppendNumber(Spool* spool, int value);
    // The setters change a coordinate only for a value that is not negative.
    static void SetCoordinate(int* coordinate, int value)
    {
        if (value >= 0)
            *coordinate = value;
    }
    // "x,y".
    static void AppendPair(Spool* spool, int x, int y);
    // Appends a value to a header or comment line, without the mark of an
    // escaped "&" (ElemBase::kAmpersandMark), which is no character of the
    // text: a carriage return or line feed in it becomes a blank, for a line end would begin a line of its
    // own, which the reader would take for a header, a comment or an area.
    static void AppendOnLine(Spool* spool, const char* value);
    // The URL as a shape line of a map file in the style holds it, so that
    // it reads back as this text: without the carriage returns and line
    // feeds a URL cannot hold (browsers leave them out too), with other
    // white space as "%20" and the like (a line splits at white space), a
    // leading "(" as "%28" (a CERN line would read it as a point), a leading
    // "=" as "%3D" (a circle's line would read as a client-side one) and, in a
    // URL that looks like a coordinate pair, the comma as "%2C" (an NCSA
    // line takes a pair for a point of an area without URL). A client-side
    // map holds any URL: it is given unchanged.
    static std::string UrlForm(const char* url, int style);
    // Appends UrlForm(url, style) to a shape line.
    static void AppendUrl(Spool* spool, const char* url, int style);
    // Clamps a coordinate computed in 64 bits to the range of an int.
    static int Clamp(long long value);
};

#endif
