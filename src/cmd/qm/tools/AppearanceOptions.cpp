// The Appearance Options dialog: the marks of line breaks and of comments,
// scripts and unknown tags, the frames drawn around objects, and what the
// status field shows, all of the current window and in effect at once.
// Only a setting that changed reaches the canvas.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/actions/AttributeDialog.h"
#include "cmd/qm/tools/OptionDialogs.h"

namespace {

constexpr int kAppearanceDialog = 318;

// The canvas's commands.
constexpr int kPostElementPath = 4;
constexpr int kShowLineBreaks = 5;
constexpr int kHideLineBreaks = 6;
constexpr int kShowComments = 33;
constexpr int kHideComments = 34;
constexpr int kElementHierarchy = 3;

const char* const kFrameIds[] = {"ALL", "FORMONLY", "NONE", nullptr};
const int kFrameValues[] = {1, 2, 3};
const char* const kStatusIds[] = {"TITLE", "DOCPATH", "ANCESTOR", "BASE", nullptr};
const int kStatusValues[] = {1, 2, 3, 4};

void fillAppearance(Actions&, MyDisp* dialog, const UserOptions& values)
{
    setChecked(dialog, "NEWLINE", values.showNewline);
    setChecked(dialog, "SHOWCOMMENT", values.showComment);
    fillRadioGroup(dialog, kFrameIds, kFrameValues, values.frameType, "NONE");
    fillRadioGroup(dialog, kStatusIds, kStatusValues, values.statusField, "BASE");
}

// A mark setting switched by its command when the answer differs from it.
void switchMarks(Frame* frame, int& setting, int on, int show, int hide)
{
    if (on && !setting) {
        frame->command(show, "CANVAS");
        setting = 1;
    } else if (!on && setting) {
        frame->command(hide, "CANVAS");
        setting = 0;
    }
}

bool applyAppearance(Actions& actions, Frame* frame, Action* answer)
{
    UserOptions& own = frame->userOptions;
    switchMarks(frame, own.showNewline, answerChecked(answer, "NEWLINE"), kShowLineBreaks, kHideLineBreaks);
    switchMarks(frame, own.showComment, answerChecked(answer, "SHOWCOMMENT"), kShowComments, kHideComments);

    const int frameType = answerNumber(answer, "FRAMETYPE");
    if (frameType != own.frameType) {
        own.frameType = frameType;
        frame->setProperty("CANVAS", "frame", frameType == 1 ? "all" : frameType == 2 ? "form" : "none");
    }

    const int statusField = answerNumber(answer, "STATUSFIELD");
    if (statusField != own.statusField) {
        actions.setStatus("");
        own.statusField = statusField;
        // The element path comes back from the canvas as an event, which
        // fills the field; the other texts the title refresh gives.
        if (statusField == kElementHierarchy)
            frame->command(kPostElementPath, "CANVAS");
        else
            actions.updateTitle();
    }
    return true;
}

const OptionDialogSpec kAppearance = {kAppearanceDialog, "APPEARANCE", "custom/appear.htm", fillAppearance,
                                      applyAppearance, nullptr};

} // namespace

int Actions::Appearance(Action* action) { return runOptionDialog(*this, kAppearance, action); }
