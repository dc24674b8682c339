// What the tests of the image browser and the applet manager share: the
// harness with a folder of fixture files, small pictures whose headers
// give their sizes, the tool windows' fields and canvases, and the error
// boxes the windows show, recorded as they close.
#ifndef QLM_TESTS_QM_TOOL_WINDOWS_H
#define QLM_TESTS_QM_TOOL_WINDOWS_H

#include "action_harness.h"
#include "error_boxes.h"

#include "tez/disp/boxes/Input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <thread>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace shelltest {

class ToolWindowTest : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        options->maxImageNum = 50;
        options->totalImageSize = 100000000;
        options->imageSuffixes = "gif jpg bmp xbm";
        options->appletSuffixes = "htm html";
        options->himHistory = temp.file("him.hist").c_str();
        options->appletHistory = temp.file("applet.hist").c_str();
        options->sampleImageDir = "";
        options->sampleAppletDir = "";
        options->ctypeMlPath = "";
        options->himOrigSize = 0;
        options->himSortType = 0;
        errors().clear();
        unsetenv("QLM_IMGEDITOR");
        unsetenv("APPLETVIEWER");
    }
    void TearDown() override
    {
        unsetenv("QLM_ARGV_FILE");
        unsetenv("QLM_IMGEDITOR");
        unsetenv("APPLETVIEWER");
        ActionHarness::TearDown();
    }

    // A file under the fixture folder, its folders made.
    std::string path(const std::string& name) { return temp.file(name.c_str()); }
    void makeDir(const std::string& name) { mkdir(path(name).c_str(), 0755); }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // A picture of that size: an XBM text, whose defines are what the
    // lister measures.
    void xbm(const std::string& name, int width, int height)
    {
        write(name, "#define i_width " + std::to_string(width) + "\n#define i_height " + std::to_string(height) +
                        "\nstatic char i_bits[] = {0x00};\n");
    }

    std::string fieldOf(MyDisp* w, const char* id, const char* name = "value")
    {
        Str value;
        if (w)
            w->getAttribute(value, id, name);
        return value.Text();
    }
    // Whether the button of that ID (its first box) is disabled.
    bool disabled(MyDisp* w, const char* id)
    {
        Element* box = w && w->root() ? w->root()->findById(kSearchDescendants, id) : nullptr;
        while (box && box->kind != TezELM_INPUT) {
            Element* following = box->findByKind(kSearchNext, TezELM_END);
            box = following ? following->findById(kSearchNext, id) : nullptr;
        }
        return box && !static_cast<Input*>(box)->enabled;
    }
    // The canvas's children as the writer gives them, flattened.
    std::string contentOf(MyDisp* w, const char* id) { return w ? flat(w->getContent(1, id)) : "(none)"; }

    // Error boxes are recorded as they close: their message text.
    std::vector<std::string>& errors() { return errorBoxes.texts; }
    // From now on the error boxes are recorded (the action object's own
    // watcher is set aside: the tests delete no window it holds).
    void watchErrors()
    {
        act();
        errorBoxes.watch();
    }
    // The arguments the recorder program wrote (it is started in the
    // background: a few seconds at most), the file then removed.
    static std::string recorder() { return QLM_ARGV_RECORDER; }
    std::vector<std::string> recorded()
    {
        const std::string record = path("argv");
        for (int i = 0; i < 500 && access(record.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record, std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> out;
        for (size_t start = 0; start < all.size();) {
            const size_t end = all.find('\0', start);
            out.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        std::remove(record.c_str());
        return out;
    }
    void recordArguments() { setenv("QLM_ARGV_FILE", path("argv").c_str(), 1); }

    // The answer that closes the next error box.
    void dismissError(Display* w) { post(w, "OK"); }

    ErrorBoxes errorBoxes;
};

} // namespace shelltest

#endif
