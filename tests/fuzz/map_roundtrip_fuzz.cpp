// Any text read as an image map and written, then read and written again,
// gives the same text, and the second reading finds every area the first
// write held, with its shape and URL. The first byte chooses: bit 0 code
// page 932, bits 1-2 the form: 0 an NCSA map file, 1 a CERN map file, 2 or
// 3 a page whose first MAP element is the map (a client-side map).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "os2nls.h"
#include "roundtrip_input.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Imagemap.h"
#include "tez/base/MapArea.h"
#include "tez/base/MapText.h"
#include "tez/base/Parser.h"

namespace {

const ElemBase* firstMap(const ElemBase* node)
{
    for (; node; node = node->next) {
        if (node->kind == TezELM_MAP)
            return node;
        if (const ElemBase* inside = firstMap(node->firstChild))
            return inside;
    }
    return nullptr;
}

// Reads the text in the form into the map; false when a page holds no map.
bool readMap(const std::string& text, int style, Imagemap* map)
{
    if (style != kMapClientSide) {
        map->ReadText(text.c_str());
        return true;
    }
    Parser parser;
    ElemBase* tree = parser.ParseDocument(text.c_str());
    const ElemBase* element = firstMap(tree);
    if (element)
        map->FromElement(element);
    Gardener::DeleteTree(tree);
    return element != nullptr;
}

// The text written, and in *compared the same without the date of
// writing, which moves on between two writes.
std::string written(const Imagemap& map, int style, std::string* compared)
{
    std::unique_ptr<char[]> text(map.Write(style));
    std::string s = text.get();
    *compared = s;
    // The date line is the second line, for the title's holds no line end.
    size_t date = s.find(style == kMapClientSide ? "\n<!-- #%# Date: " : "\n#%# Date: ");
    if (date != std::string::npos)
        compared->erase(date + 1, s.find('\n', date + 1) - date - 1);
    return s;
}

// Whether a written map holds the area: the forms leave out a default area
// without a URL (in a map file, one whose URL holds only line ends and
// mark bytes, which the file leaves out), and all but NCSA a point.
bool isWritten(const MapArea* area, int style)
{
    if (area->Type() == 0)
        return area->url.Length() > 0 && (style == kMapClientSide || !MapText::UrlForm(area->url, style).empty());
    return area->Type() != 4 || style == kMapNcsa;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input;
    const int mode = fuzzround::readInput(data, size, &input);
    if (mode < 0)
        return 0;
    const int forms[] = {kMapNcsa, kMapCern, kMapClientSide, kMapClientSide};
    const int style = forms[(mode >> 1) & 3];

    Imagemap map;
    if (!readMap(input, style, &map))
        return 0;
    // A map that holds an area its form cannot hold is refused, not written.
    if (map.UnwritableArea(style))
        return 0;
    std::string first, second;
    const std::string text = written(map, style, &first);
    Imagemap again;
    if (!readMap(text, style, &again))
        fuzzround::fail("the written map reads as no map", input, text);
    written(again, style, &second);
    if (second != first)
        fuzzround::fail("written again, the map changed", first, second);

    const MapArea* b = again.areas;
    for (int pass = 0; pass < 2; ++pass) {
        for (const MapArea* a = pass ? map.defaultArea : map.areas; a; a = pass ? nullptr : a->next) {
            if (!isWritten(a, style))
                continue;
            if (pass)
                b = again.defaultArea;
            if (!b || b->Type() != a->Type() || MapText::UrlForm(a->url, style) != b->url.Text())
                fuzzround::fail("an area was lost or changed", first, b ? b->url.Text() : "(none)");
            if (!pass)
                b = b->next;
        }
    }
    return 0;
}
