// The Network Options dialog: the HTTP proxy through which the window's
// canvas fetches remote documents and pictures. The proxy is kept as typed,
// only its backslashes turned; an empty field falls back to the system
// configuration's proxy rather than to none.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/actions/AttributeDialog.h"
#include "cmd/qm/tools/OptionDialogs.h"

namespace {

void fillNetworkOptions(Actions&, MyDisp* dialog, const UserOptions& values)
{
    setField(dialog, "HTTPPROXY", values.httpProxy);
}

bool applyNetworkOptions(Actions& actions, Frame* frame, Action* event)
{
    Str proxy = answerText(event, "HTTPPROXY");
    if (proxy.Length() == 0 && actions.options)
        proxy = actions.options->systemValues.httpProxy;
    toForwardSlashes(proxy);
    frame->userOptions.httpProxy = proxy;
    frame->setProxy("CANVAS", proxy);
    return true;
}

const OptionDialogSpec kNetworkOptionsDialog = {320, "NETWORK", "custom/network.htm", fillNetworkOptions,
                                                applyNetworkOptions, nullptr};

} // namespace

int Actions::Network(Action* event) { return runOptionDialog(*this, kNetworkOptionsDialog, event); }
