// What the tests of the picture dialogs (image properties, format
// conversion) share: a page in temp with the picture before the caret, the
// dialog's form pressed with the answers to its questions queued first, a
// picture served over loopback, and the error boxes shown.
#ifndef QLM_TESTS_QM_IMAGE_DIALOGS_H
#define QLM_TESTS_QM_IMAGE_DIALOGS_H

#include "action_harness.h"
#include "error_boxes.h"

#include "disp/image_fixture.h"
#include "support/loopback.h"
#include "tez/disp/boxes/Img.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace shelltest {

class ImageDialogTest : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        act();
        errors.watch();
        mkdir(temp.file("pics").c_str(), 0755);
    }
    void TearDown() override
    {
        server.reset();
        loading.reset();
        ActionHarness::TearDown();
    }
    // The page with the picture before the caret, the document in temp.
    void place(const std::string& img)
    {
        const std::string document = temp.file("index.htm");
        editor()->fullPath = document.c_str();
        editor()->workDirectory = temp.path().c_str();
        editor()->setBaseUrl("CANVAS", document.c_str());
        load(("<P>a" + img + "b</P>").c_str());
        caretInto("b", 0);
    }
    // The button of the dialog's form pressed, the answers queued first.
    void pressWith(int number, const char* button, std::vector<const char*> answers)
    {
        const std::vector<std::string> items = formItems(number);
        for (const char* answer : answers)
            post(editor(), answer);
        std::vector<Str> argv;
        for (const std::string& item : items)
            argv.emplace_back(item.c_str());
        Action action(dialog(number), button, kActionActivate, "", argv.data(), int(argv.size()), 0);
        act().Dispatch(&action);
        drain();
    }
    Img* picture() { return static_cast<Img*>(canvas()->findByKind(kSearchDescendants, TezELM_IMG)); }
    std::string srcOfPicture() { return picture() ? std::string(picture()->src.Text()) : ""; }
    // The picture placed from a server on loopback under the address, in
    // capitals "HTTP:", once it has arrived; false when it did not.
    bool placeRemote(const std::string& bytes, const char* path)
    {
        loading = std::make_unique<disptest::ImageLoading>();
        loading->use(*engine);
        server = std::make_unique<qlmtest::ScriptedServer>([bytes](qlmtest::ScriptedServer&, int fd, const std::string&) {
            qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + bytes);
        });
        editor()->setProxy("CANVAS", "");   // the fixture's configuration names one
        remoteUrl = "HTTP://127.0.0.1:" + std::to_string(server->port()) + path;
        place("<IMG SRC=\"" + remoteUrl + "\">");
        if (!disptest::ImageLoading::stepUntil(*engine, [&] { return picture()->loadState == Img::PictureLoaded; }))
            return false;
        drain();
        caretInto("b", 0);
        return true;
    }

    ErrorBoxes errors;
    std::unique_ptr<disptest::ImageLoading> loading;
    std::unique_ptr<qlmtest::ScriptedServer> server;
    std::string remoteUrl;
};

} // namespace shelltest

#endif
