// The Network Options dialog: the HTTP proxy through which the window's
// canvas fetches remote documents and pictures. The proxy is kept as typed,
// only its backslashes turned; an empty field falls back to the system
// configuration's proxy rather than to none.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "tez/disp/Action.h"

#include <strings.h>

namespace {

constexpr int kNetworkOptions = 320;

void fillNetworkOptions(MyDisp* dialog, const UserOptions& values)
{
    dialog->setAttribute("HTTPPROXY", "value", values.httpProxy);
}

void applyNetworkOptions(Actions& actions, Frame* frame, Action* event)
{
    Str proxy(Actions::formItem(event, "HTTPPROXY"));
    if (proxy.Length() == 0)
        proxy = actions.options->systemValues.httpProxy;
    toForwardSlashes(proxy);
    frame->userOptions.httpProxy = proxy;
    frame->setProxy("CANVAS", proxy);
}

} // namespace

int Actions::Network(Action* event)
{
    Frame* frame = currentFrame();
    if (!frame || !event || !options)
        return 0;
    MyDisp* dialog = frame->dialog(kNetworkOptions);
    if (!dialog || !dialog->visible) {
        if (!openDialog(kNetworkOptions, nullptr) || !(dialog = frame->dialog(kNetworkOptions)))
            return 0;
        fillNetworkOptions(dialog, frame->userOptions);
        dialog->pendingAction = "NETWORK";
        return 0;
    }
    const char* id = event->id;
    if (strcasecmp(id, "CANCEL") == 0) {
        closeDialog(kNetworkOptions);
        return 0;
    }
    if (strcasecmp(id, "OK") == 0) {
        applyNetworkOptions(*this, frame, event);
        closeDialog(kNetworkOptions);
        return 0;
    }
    if (strcasecmp(id, "RESET") == 0)
        fillNetworkOptions(dialog, options->systemValues);
    else if (strcasecmp(id, "HELP") == 0)
        showHelp("custom/network.htm", 1, 0);
    else
        forwardEvent(event);
    dialog->pendingAction = "NETWORK";
    return 0;
}
