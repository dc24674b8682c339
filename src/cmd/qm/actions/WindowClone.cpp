// CLONE: a further editor window, with the options of the window it comes
// from, optionally opening the document a link or a drop asked for.
#include "cmd/qm/Actions.h"

#include "cmd/qm/EditorMain.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/disp/Action.h"
#include "tez/disp/UrlResolve.h"

#include <cstdio>
#include <new>

namespace {

constexpr int kWaitPointer = 11;
constexpr int kArrowPointer = 12;
constexpr int kReloadPictures = 14;

} // namespace

int Actions::Clone(Action* event)
{
    if (event && (event->kind == kActionEnter || event->kind == kActionLeave))
        return 0;
    Frame* old = currentFrame();
    if (!old)
        return 0;
    int slot = 0;
    while (slot < kWindowSlots && frames[slot])
        ++slot;
    if (slot == kWindowSlots) {
        errorMessage("%s", catalogText(195, "No more frames can be created"));
        keepMessage(3);
        return 0;
    }
    old->command(kWaitPointer, "CANVAS");
    Frame* clone = new (std::nothrow) Frame(options, old);
    if (!clone) {
        old->command(kArrowPointer, "CANVAS");
        return 0;
    }
    clone->name = Str("Clone#") + Str(slot);
    frames[slot] = clone;
    ++frameCount;
    clone->slotIndex = slot;
    current = clone;
    if (buildEditorWindow(*this, clone) < 0) {
        // A window that cannot be shown must not hold a slot: closing the
        // visible ones would never end the program.
        frames[slot] = nullptr;
        --frameCount;
        delete clone;
        current = old;
        newWindowUrl = "";
        newWindowRoot = "";
        old->command(kArrowPointer, "CANVAS");
        std::fputs("Cannot open display\n", stderr);
        return 0;
    }
    clone->initState();

    if (newWindowRoot.Length() > 0) {
        Str root(newWindowRoot);
        const int last = root.Length() - 1;
        if (root[last] == '/' || root[last] == '\\')
            root = Str(root.Text(), last);
        toForwardSlashes(root);
        if (root.Compare(".") == 0) {
            clone->userOptions.serverRoot = "";
        } else {
            clone->userOptions.serverRoot = root;
            newWindowUrl = resolveUrl(newWindowUrl, root + Str("/"), root);
        }
        clone->setDocumentRoot("CANVAS", root);
        newWindowRoot = "";
    }
    clone->show();

    if (newWindowUrl.Length() > 0) {
        const Str url(newWindowUrl);
        newWindowUrl = "";
        if (openDocument(url, 1)) {
            clone->setBaseUrl("CANVAS", clone->fullPath);
            // BACK in the new window returns to the document it came from.
            addHistory(old->fullPath);
            addHistory(url);
            clone->untitled = 0;
            clone->command(kReloadPictures, "CANVAS");
        }
    } else {
        updateTitle();
        clone->setBaseUrl("CANVAS", clone->workDirectory + Str("/"));
    }
    old->command(kArrowPointer, "CANVAS");
    return 0;
}
