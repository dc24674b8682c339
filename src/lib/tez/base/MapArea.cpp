#include "tez/base/MapArea.h"

#include "tez/base/ElemBase.h"
#include "tez/base/MapText.h"
#include "tez/base/Spool.h"

#include <cstring>
#include <string>

namespace {

const char* const kShapeWords[] = {"default", "circle", "poly", "rect", nullptr};

void appendQuoted(Spool* spool, const char* name, const char* value)
{
    spool->Append(name);
    spool->Append("=\"");
    ElemBase::AppendEscaped(spool, value);
    spool->Append('"');
}

} // namespace

MapArea::MapArea() : points(0), syntax(kMapNone), next(nullptr) {}

MapArea::~MapArea() = default;

void MapArea::SetUrl(const char* text)
{
    url = text;
    syntax = kMapNone;
}

// Each line of the comment as "#" and the line; empty lines at the end are
// not written (the reader would make one less of them each time).
void MapArea::writeComment(Spool* spool) const
{
    // Mark bytes are no part of a line: a line of them alone is an empty one.
    // Empty lines at the start are not written either: the reader starts a
    // comment with its first line, empty or not.
    std::string lines;
    for (int i = 0; i < comment.Length(); ++i)
        if (comment[i] != ElemBase::kAmpersandMark)
            lines += comment[i];
    const char* p = lines.c_str();
    const char* last = p + lines.size();
    while (p < last && *p == '\n')
        ++p;
    while (last > p && last[-1] == '\n')
        --last;
    while (p < last) {
        const char* end = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(last - p)));
        if (!end)
            end = last;
        spool->Append('#');
        MapText::AppendOnLine(spool, Str(p, static_cast<int>(end - p)));
        spool->Append('\n');
        p = end + 1;
    }
}

// URL, target and alternative text are escaped, so none of them can end
// the attribute or the tag.
void MapArea::writeAreaTag(Spool* spool) const
{
    spool->Append("<AREA ");
    appendQuoted(spool, "SHAPE", kShapeWords[Type()]);
    if (Type() != 0) {
        spool->Append(" COORDS=\"");
        WriteCoords(spool);
        spool->Append('"');
    }
    spool->Append(' ');
    appendQuoted(spool, "HREF", url);
    if (target.Length()) {
        spool->Append(' ');
        appendQuoted(spool, "TARGET", target);
    }
    if (comment.Length()) {
        spool->Append(' ');
        appendQuoted(spool, "ALT", comment);
    }
    spool->Append(">\n");
}

bool MapArea::FitsStyle(int style) const { return style == kMapClientSide || Type() != 2 || points > 0; }

void MapArea::Write(Spool* spool, int style) const
{
    // A default area whose URL a map file leaves nothing of (line ends and
    // mark bytes) is a "default" alone there, which reads as no area.
    const bool noUrl = !url.Length() || (style != kMapClientSide && MapText::UrlForm(url, style).empty());
    if ((Type() == 0 && noUrl) || !FitsStyle(style))
        return;
    bool ncsa = style == kMapNcsa;
    // A point exists only in the NCSA form.
    if (Type() == 4 && !ncsa)
        return;
    if (style == kMapClientSide) {
        writeAreaTag(spool);
        return;
    }
    writeComment(spool);
    WriteShape(spool, style);
    spool->Append("\n\n");
}
