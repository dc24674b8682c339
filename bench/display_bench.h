// What the benchmarks of pages in display windows share: the window system
// and the engine made once for the run, headless with the pinned fonts of
// the tests and the render style, and pages loaded, laid out and shown.
#ifndef QLM_BENCH_DISPLAY_BENCH_H
#define QLM_BENCH_DISPLAY_BENCH_H

#include "os2/host/headless.h"
#include "support/pinned_fonts_setup.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/Element.h"
#include "tez/disp/Top.h"
#include "../tools/htmlshot/window_style.h"
#include "w2/wAppl.h"
#include "w2/wWidget.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace displaybench {

// The window system and the engine, once for the whole run.
struct Engine {
    std::unique_ptr<wAppl> window;
    std::unique_ptr<Appl> appl;
    std::string renderStyle;   // for a page that is the window's content
    std::string canvasStyle;   // the render style as the canvas reads it
};

inline Engine& engine()
{
    static Engine e;
    return e;
}

inline void load(Display& d, const std::string& text)
{
    d.addStyleText("", engine().renderStyle.c_str());
    d.setContent(0, "", text.c_str());
}

inline void layOut(Display& d, int width)
{
    const LineSegment area = {0, 0, width, -1, 0};
    d.root()->layout(&area, 1);
    d.root()->realize();
    d.root()->draw(nullptr);
}

// Lets the window system deliver what is waiting, paints included.
inline void pump()
{
    wAppl* a = engine().window.get();
    const int id = a->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, a);
    a->run();
    a->removeIdle(id);
}

inline void showAt800(Display& d)
{
    wWidget* w = d.root()->window;
    w->resize(wSize{800, 768});
    w->show();
    pump();
}

// The benchmark program's main: 0, or 1 with a message naming the program.
inline int runBenchmarks(const char* program, int argc, char** argv)
{
    const std::string fonts = std::string(QLM_BINARY_DIR) + "/test-fonts";
    const std::string error = qlmtest::pinFonts(fonts);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    setenv("QLM_HEADLESS", "1", 1);
    Engine& e = engine();
    e.window = std::make_unique<wAppl>();
    if (e.window->init() != 0) {
        std::fprintf(stderr, "%s: the headless window system does not start\n", program);
        return 1;
    }
    e.appl = std::make_unique<Appl>();
    std::ifstream style(std::string(QLM_MARKUP_DIR) + "/render.sl");
    std::stringstream text;
    text << style.rdbuf();
    e.canvasStyle = text.str();
    e.renderStyle = windowStyle(text.str());
    if (e.renderStyle.empty()) {
        std::fprintf(stderr, "%s: the render style cannot be read\n", program);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    e.appl.reset();
    e.window.reset();
    return 0;
}

} // namespace displaybench

#endif
