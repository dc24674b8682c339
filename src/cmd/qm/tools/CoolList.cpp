// The URL Cool List dialog: the registered URLs, read from their file at
// every opening and written back by SAVE. The program's URL list gains the
// saved URLs only once the file is in place, so that what the fields offer
// never runs ahead of what the next start reads.
#include "cmd/qm/Actions.h"

#include "cmd/qm/FileUtil.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/tools/ListEditor.h"
#include "cmd/qm/tools/OptionDialogs.h"
#include "tez/disp/Action.h"

#include <vector>

namespace {

constexpr int kCoolList = 307;
constexpr int kLinePiece = 1023;
constexpr char kHeader[] = "# This file is generated automatically by HTML Editor.\n";

void takeUrl(const Str& line, void* data)
{
    if (line.Length() > 0 && line[0] != '#')
        static_cast<std::vector<Str>*>(data)->push_back(line);
}

} // namespace

int Actions::Coollist(Action* event)
{
    if (!currentFrame() || !event || !options)
        return 0;
    MyDisp* dialog = shownOptionDialog(*this, kCoolList);
    if (!dialog) {
        if ((dialog = openOptionDialog(*this, kCoolList, "COOLLIST"))) {
            std::vector<Str> urls;
            forEachLine(options->urlRegistered, kLinePiece, takeUrl, &urls);
            ListEditor(dialog, "INPUT", "NAME").fill(urls);
        }
        return 0;
    }
    ListEditor list(dialog, "INPUT", "NAME");
    const Str& id = event->id;
    if (id.CompareNoCase("CANCEL") == 0) {
        closeDialog(kCoolList);
        return 0;
    }
    if (id.CompareNoCase("SAVE") == 0) {
        const std::vector<Str> urls = list.texts();
        Str text;
        for (const Str& url : urls) {
            text += url;
            text += "\n";
        }
        // A file that cannot be replaced leaves everything as it was, the
        // dialog open for another try.
        if (replaceTextFile(options->urlRegistered, kHeader, text, 0, 0) == 1) {
            for (const Str& url : urls)
                addUrl(url, 1);
            closeDialog(kCoolList);
            return 0;
        }
    } else if (id.CompareNoCase("CLEAR") == 0) {
        list.clear();
    } else if (id.CompareNoCase("HELP") == 0) {
        showHelp("custom/coollist.htm", 1, 0);
    } else if (list.event(event, "") == ListEditor::kNotMine) {
        forwardEvent(event);
    }
    bindOptionDialog(dialog, "COOLLIST");
    return 0;
}
