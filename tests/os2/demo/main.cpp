// The window layer's demo program: one frame window with a menu bar, tool
// buttons with fly-over help and a scrolled document. It writes what it
// does to standard output, a line each. On a display it runs in a real
// window; with QLM_HEADLESS set it runs on the headless desktop, where
// nothing can happen and it ends at once.
#include "DemoWindow.h"

#include "w2/wAppl.h"
#include "w2/wResources.h"

#include <cstdio>

int main(int argc, char** argv)
{
    wAppl appl;
    appl.setName("qmdemo");
    appl.setArgs(argv, argc);
    if (appl.init() != 0)
        return 1;
    wResources resources("demo");
    if (!resources.init())
        return 1;
    DemoWindow demo(&resources);
    demo.setTrace(stdout);
    if (!demo.create()) {
        std::fprintf(stderr, "qmdemo: the demo window could not be made\n");
        return 1;
    }
    demo.show();
    while (!demo.closed())
        appl.run();
    return 0;
}
