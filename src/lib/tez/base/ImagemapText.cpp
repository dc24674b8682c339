// The text forms of an image map: map files (NCSA, CERN) and client-side
// maps. Lines and polygons may be of any length.
#include "tez/base/Imagemap.h"

#include "tez/base/Elem.h"
#include "tez/base/FileText.h"
#include "tez/base/MapAreaCircle.h"
#include "tez/base/MapAreaDefault.h"
#include "tez/base/MapAreaPoint.h"
#include "tez/base/MapAreaPoly.h"
#include "tez/base/MapAreaRect.h"
#include "tez/base/MapText.h"
#include "tez/base/Spool.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

const char* const kHeaderNames[] = {"Title", "Date", "File", "Image", "Style", "Author", "Description"};

const char* styleWord(int style)
{
    switch (style) {
    case kMapNcsa:
        return "NCSA";
    case kMapCern:
        return "CERN";
    case kMapClientSide:
        return "CSIM";
    default:
        return "";
    }
}

// The local time as asctime writes it, without the line feed.
std::string dateOfWriting()
{
    std::time_t now = std::time(nullptr);
    std::tm local;
    char text[64] = "";
    if (localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return text;
}

// A comment ends at any "--" followed by ">" (blanks between allowed), so
// no "--" may stand in a value written into one: a blank goes between. A
// header comment is one line, as in a map file.
void appendCommentText(Spool* spool, const char* text)
{
    char last = 0;   // the byte written last
    for (const char* p = text; *p; ++p) {
        if (*p == ElemBase::kAmpersandMark)
            continue;
        if (*p == '-' && last == '-')
            spool->Append(' ');
        last = *p == '\r' || *p == '\n' ? ' ' : *p;
        spool->Append(last);
    }
    if (last == '-')
        spool->Append(' ');
}

MapArea* newArea(const char* keyword, size_t n)
{
    auto is = [&](const char* word) { return std::strlen(word) == n && std::strncmp(keyword, word, n) == 0; };
    if (is("default") || is("def"))
        return new MapAreaDefault();
    if (is("circle") || is("circ"))
        return new MapAreaCircle();
    if (is("poly") || is("polygon"))
        return new MapAreaPoly();
    if (is("rect") || is("rectangle"))
        return new MapAreaRect();
    if (is("point"))
        return new MapAreaPoint();
    return nullptr;
}

// "#%# Name: value": the value of a header line when the line names it.
bool headerValue(const char* line, const char* name, Str* value)
{
    if (std::strncmp(line, "#%#", 3) != 0 || std::strlen(line) < 4)
        return false;
    size_t n = std::strlen(name);
    if (std::strncmp(line + 4, name, n) != 0 || line[4 + n] != ':')
        return false;
    const char* rest = line + 4 + n + 1;
    *value = *rest ? rest + 1 : rest;
    return true;
}

} // namespace

void Imagemap::writeHeader(Spool* spool, int writeStyle, bool bodyOnly) const
{
    bool clientSide = writeStyle == kMapClientSide;
    if (clientSide && !bodyOnly) {
        spool->Append("<MAP");
        if (title.Length()) {
            // The MAP's tag is one line, as the header comments are: a line
            // end in the name would take them into it on the next reading.
            std::string name = title.Text();
            std::replace(name.begin(), name.end(), '\r', ' ');
            std::replace(name.begin(), name.end(), '\n', ' ');
            spool->Append(" NAME=\"");
            ElemBase::AppendEscaped(spool, name.c_str());
            spool->Append('"');
        }
        spool->Append(">\n");
    }
    std::string date = dateOfWriting();
    const char* values[] = {title, date.c_str(), fileName, imageName, styleWord(writeStyle), author, description};
    for (int i = 0; i < 7; ++i) {
        spool->Append(clientSide ? "<!-- #%# " : "#%# ");
        spool->Append(kHeaderNames[i]);
        spool->Append(": ");
        if (clientSide) {
            appendCommentText(spool, values[i]);
            spool->Append(" -->");
        } else {
            MapText::AppendOnLine(spool, values[i]);
        }
        spool->Append('\n');
    }
    spool->Append('\n');
}

char* Imagemap::write(int writeStyle, bool bodyOnly) const
{
    Spool spool;
    writeHeader(&spool, writeStyle, bodyOnly);
    for (const MapArea* a = areas; a; a = a->next)
        if (a->Type() != 0)
            a->Write(&spool, writeStyle);
    if (defaultArea)
        defaultArea->Write(&spool, writeStyle);
    if (writeStyle == kMapClientSide && !bodyOnly)
        spool.Append("</MAP>\n");
    return spool.Detach();
}

int Imagemap::ReadFile(const char* path)
{
    std::string text;
    if (!readFileText(path, &text) && text.empty())
        return 0;
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    deleteAreas();
    return ReadText(text.c_str());
}

void Imagemap::readShapeLine(const char* line, Str* pending)
{
    const char* wordEnd = MapText::SkipToWhiteSpace(line);
    const char* args = MapText::SkipBlanks(wordEnd);
    if (!*args)
        return;   // an empty line, or a keyword alone: the comment waits
    MapArea* area = newArea(line, static_cast<size_t>(wordEnd - line));
    if (area) {
        area->Parse(args);
        area->comment = *pending;
        if (area->syntax != kMapNone)
            style = area->syntax;
        AddArea(area);
    }
    *pending = "";
}

int Imagemap::ReadText(const char* text)
{
    if (!text)
        return 1;
    bool header = true;
    Str pending;
    std::string line;
    const char* p = text;
    while (*p) {
        const char* end = std::strchr(p, '\n');
        if (!end)
            end = p + std::strlen(p);
        line.assign(p, end);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        p = *end ? end + 1 : end;

        if (header && line[0] == '#') {
            if (!headerValue(line.c_str(), "Title", &title) && !headerValue(line.c_str(), "Author", &author))
                headerValue(line.c_str(), "Description", &description);
            continue;
        }
        header = false;
        if (line[0] == '#') {
            if (pending.Length())
                pending += '\n';
            pending += line.c_str() + 1;
            continue;
        }
        readShapeLine(line.c_str(), &pending);
    }
    return 1;
}

namespace {

// Builds the area an AREA element describes, or null for a SHAPE no map
// holds. The coordinates are read by the shape parsers; the URL is the
// HREF as it stands, blanks included.
MapArea* areaOfElement(const ElemAREA* element)
{
    std::string pairs = element->coords.Text();
    int commas = 0;
    for (char& c : pairs)
        if (c == ',' && ++commas % 2 == 0)
            c = ' ';
    const Str& shape = element->shape;
    MapArea* area = nullptr;
    // The circle's client-side form begins with "="; a stand-in URL token
    // comes first, so that the parsers read the pairs as coordinates.
    const char* lead = "- ";
    if (shape.CompareNoCase("default") == 0) {
        area = new MapAreaDefault();
    } else if (shape.CompareNoCase("circle") == 0) {
        area = new MapAreaCircle();
        lead = "=- ";
    } else if (shape.CompareNoCase("poly") == 0) {
        area = new MapAreaPoly();
    } else if (shape.CompareNoCase("rect") == 0 || shape.Length() == 0) {
        area = new MapAreaRect();
    } else if (shape.CompareNoCase("point") == 0) {
        area = new MapAreaPoint();
    } else {
        return nullptr;
    }
    if (area->Type() != 0 && *MapText::SkipBlanks(pairs.c_str()))
        area->Parse((lead + pairs).c_str());
    area->url = element->href;
    area->target = element->target;
    area->comment = element->alt;
    return area;
}

} // namespace

int Imagemap::FromElement(const ElemBase* map)
{
    if (!map)
        return 0;
    static const char* const prefixes[] = {"<!-- #%# Title: ", "<!-- #%# Author: ", "<!-- #%# Description: "};
    Str* fields[] = {&title, &author, &description};
    for (const ElemBase* child = map->firstChild; child; child = child->next) {
        if (child->kind == TezELM_COMMENT) {
            const Str& text = static_cast<const ElemCOMMENT*>(child)->text;
            const char* close = std::strrchr(text, '>');
            if (!close)
                continue;
            // Without the writer's closing " -->"; a short comment has less.
            int cut = static_cast<int>(close - text.Text()) - 3;
            Str body = text.SubStr(0, cut < 0 ? 0 : cut);
            for (int i = 0; i < 3; ++i) {
                int n = static_cast<int>(std::strlen(prefixes[i]));
                if (std::strncmp(body, prefixes[i], static_cast<size_t>(n)) == 0) {
                    // A comment holds the page's bytes as they stand; the
                    // byte the texts mark an escaped "&" with is none of them.
                    std::string value = body.Text() + n;
                    value.erase(std::remove(value.begin(), value.end(), ElemBase::kAmpersandMark), value.end());
                    *fields[i] = value.c_str();
                }
            }
        } else if (child->kind == TezELM_AREA) {
            if (MapArea* area = areaOfElement(static_cast<const ElemAREA*>(child)))
                AddArea(area);
        }
    }
    // The title comment is written with "- -" for "--", so the MAP's own
    // NAME, written exactly, names the map: the image's USEMAP finds it.
    if (map->kind == TezELM_MAP && static_cast<const ElemMAP*>(map)->name.Length())
        title = static_cast<const ElemMAP*>(map)->name;
    style = kMapClientSide;
    return 1;
}
