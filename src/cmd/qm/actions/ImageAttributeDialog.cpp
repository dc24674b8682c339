// The attribute dialog of an IMG element: source, alternative text, the
// alignment with its text-flow preview, size, spacing, border and the
// image map settings. Choosing a file only sets the reference.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/MyDisp.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"

namespace {

constexpr int kImageFileDialog = 260;

// The NAMEs of the controls; ALEFT and ARIGHT are the text-flow boxes.
const char* const kImageNames[] = {"SRC",    "ALT",    "ALIGN",  "ALEFT",  "ARIGHT", "WIDTH",  "HEIGHT",
                                   "HSPACE", "VSPACE", "BORDER", "ISMAP",  "USEMAP", nullptr};
const char* const kAlignments[] = {"LEFT", "RIGHT", "TOP", "MIDDLE", "BOTTOM", nullptr};

void fillImage(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemIMG* img = static_cast<ElemIMG*>(element);
    setField(dialog, "SRC", img->src);
    setField(dialog, "ALT", img->alt);
    setChecked(dialog, "ISMAP", img->ismap.Length() > 0);
    setField(dialog, "USEMAP", img->usemap);
    Actions::showTextFlow(dialog, img->align, kAlignments);
    setField(dialog, "WIDTH", img->width);
    setField(dialog, "HEIGHT", img->height);
    setField(dialog, "HSPACE", img->hspace);
    setField(dialog, "VSPACE", img->vspace);
    setField(dialog, "BORDER", img->border);
}

int imageEvent(Actions& actions, MyDisp* dialog, ElemBase*, Action* event)
{
    return Actions::textFlowEvent(dialog, event) || fileChoiceEvent(actions, dialog, event, kImageFileDialog, "SRC");
}

const AttributeDialogSpec kImage = {278, "attribut/image.htm", kImageNames, fillImage, nullptr, imageEvent};

} // namespace

const char* Actions::imageAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kImage, event, element);
}
