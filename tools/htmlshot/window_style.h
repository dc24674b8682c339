// The render style for a page shown as a display window's content rather
// than in the editing canvas: every canvas setting is given for BODY too,
// since the window's root box has the tag BODY. htmlshot, the benchmarks
// and the engine's pictures show pages this way until the canvas exists.
#ifndef QLM_TOOLS_HTMLSHOT_WINDOW_STYLE_H
#define QLM_TOOLS_HTMLSHOT_WINDOW_STYLE_H

#include <string>

inline std::string windowStyle(const std::string& render)
{
    std::string out = render;
    out += "\n";
    size_t at = 0;
    while (at < render.size()) {
        size_t end = render.find('\n', at);
        if (end == std::string::npos)
            end = render.size();
        const std::string line = render.substr(at, end - at);
        if (line.compare(0, 7, "canvas.") == 0)
            out += "body." + line.substr(7) + "\n";
        at = end + 1;
    }
    return out;
}

#endif
