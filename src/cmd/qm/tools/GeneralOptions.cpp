// The General Options dialog: backups, help messages, attribute dialogs
// after creating objects, saving the URL list, the line ends and code set
// of saved documents, syntax errors, the image map style, and the commands
// of the web browser, the applet viewer and the image editor.
//
// The settings are the current window's, except the applet viewer's and
// the image editor's commands, which serve every window and live in
// Options' effective values.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/actions/AttributeDialog.h"
#include "cmd/qm/tools/OptionDialogs.h"
#include "tez/disp/Action.h"

#include <os2files.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kGeneralDialog = 317;
constexpr int kProgramChooser = 264;

const char* const kLineEndIds[] = {"EOLCODE1", "EOLCODE2", "EOLCODE3", nullptr};
const int kLineEndValues[] = {0, 1, -1};
const char* const kCodeSetIds[] = {"CODESET1", "CODESET2", "CODESET3", "NOCONV", nullptr};
const int kCodeSetValues[] = {1, 2, 3, 4};
const char* const kSyntaxIds[] = {"IGNORE", "NOTIFY", "VERBOSE", nullptr};
const char* const kMapStyleIds[] = {"NCSA", "CERN", "CSIM", nullptr};
const int kOneToThree[] = {1, 2, 3};

// The three command fields and the buttons that choose their programs.
const char* const kCommandFields[] = {"BROWSER", "APLVIEWER", "IMGEDITOR"};
const char* const kBrowseButtons[] = {"BROWSE1", "BROWSE2", "BROWSE3"};

void fillGeneral(Actions&, MyDisp* dialog, const UserOptions& values)
{
    setChecked(dialog, "BACKUP", values.makeBackupFile);
    setChecked(dialog, "BALLOON", values.balloonMessage);
    setChecked(dialog, "ICONHELP", values.iconHelpMessage);
    setChecked(dialog, "POPUP", values.popupAttributeDialog);
    setChecked(dialog, "SAVECOOL", values.saveCoolList);
    fillRadioGroup(dialog, kLineEndIds, kLineEndValues, values.endOfLineCode, nullptr);
    // A document without the code-set group has none of these IDs.
    fillRadioGroup(dialog, kCodeSetIds, kCodeSetValues, values.outputCodeset, "NOCONV");
    fillRadioGroup(dialog, kSyntaxIds, kOneToThree, values.htmlSyntaxError, nullptr);
    fillRadioGroup(dialog, kMapStyleIds, kOneToThree, values.imageMapStyle, nullptr);
    setField(dialog, "BROWSER", values.wwwBrowser);
    setField(dialog, "APLVIEWER", values.appletViewer);
    setField(dialog, "IMGEDITOR", values.imageEditor);
}

// A command template as it is kept: with forward slashes.
Str commandTemplate(Action* answer, const char* field)
{
    Str text = answerText(answer, field);
    toForwardSlashes(text);
    return text;
}

bool applyGeneral(Actions& actions, Frame* frame, Action* answer)
{
    UserOptions& own = frame->userOptions;
    own.makeBackupFile = answerChecked(answer, "BACKUP");

    const int balloon = answerChecked(answer, "BALLOON");
    if (balloon != (own.balloonMessage ? 1 : 0)) {
        frame->setToolHelp(balloon);
        own.balloonMessage = balloon;
    }
    // The image browser's buttons read the program-wide copy.
    own.iconHelpMessage = actions.iconHelpMessage = answerChecked(answer, "ICONHELP");
    own.popupAttributeDialog = answerChecked(answer, "POPUP");

    own.saveCoolList = answerChecked(answer, "SAVECOOL");
    if (!own.saveCoolList && actions.options && actions.options->urlHistory.Length() > 0)
        qlmUnlink(actions.options->urlHistory);

    bool titleChanged = false;
    const int lineEnds = answerNumber(answer, "EOLCODE");
    if (lineEnds != own.endOfLineCode) {
        own.endOfLineCode = lineEnds;
        titleChanged = true;
    }
    // Filling checks a code-set button whenever the group exists, so an
    // answer without the field comes from a document without the group:
    // the setting stays (4 would otherwise silently become "unconverted").
    if (answerHas(answer, "CODESET")) {
        const int codeSet = answerNumber(answer, "CODESET");
        if (codeSet != own.outputCodeset) {
            own.outputCodeset = codeSet;
            titleChanged = true;
        }
    }
    if (titleChanged)
        actions.updateTitle();

    own.htmlSyntaxError = answerNumber(answer, "SYNTAX");
    own.imageMapStyle = answerNumber(answer, "MAPSTYLE");

    own.wwwBrowser = commandTemplate(answer, "BROWSER");
    if (actions.options) {
        actions.options->effectiveValues.appletViewer = commandTemplate(answer, "APLVIEWER");
        actions.options->effectiveValues.imageEditor = commandTemplate(answer, "IMGEDITOR");
    }
    return true;
}

// BROWSE1 to BROWSE3: the chosen program into its field; nothing applied.
int generalEvent(Actions& actions, MyDisp* dialog, Action* event)
{
    int which = -1;
    for (int i = 0; i < 3; ++i)
        if (event->id.CompareNoCase(kBrowseButtons[i]) == 0)
            which = i;
    if (which < 0)
        return 0;
    chooseIntoField(actions, dialog, kProgramChooser, kCommandFields[which]);
    return 1;
}

const OptionDialogSpec kGeneral = {kGeneralDialog, "GENERAL", "custom/general.htm", fillGeneral, applyGeneral,
                                   generalEvent};

} // namespace

int Actions::General(Action* action) { return runOptionDialog(*this, kGeneral, action); }
