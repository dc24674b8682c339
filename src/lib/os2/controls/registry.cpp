// The standard control classes every anchor block starts with. A control
// class joins the layer by adding its row here.
#include "os2/controls/controls.h"

namespace os2 {

namespace {

struct ControlClass {
    const char* name;
    PFNWP proc;
    ULONG style;
    ULONG cbWindowData;
};

const ControlClass kControlClasses[] = {
    // A frame has one word (QWL_USER) for its program: a dialog keeps its
    // creation record there, as the standard file dialog does.
    {WC_FRAME, frameWindowProc, CS_FRAME, 4},
    {WC_SCROLLBAR, scrollBarWindowProc, 0, 0},
    {WC_MENU, menuWindowProc, 0, 0},
    {WC_BUTTON, buttonWindowProc, 0, 0},
    {QLM_WC_APPSTAT, appStatWindowProc, 0, 0},
    {WC_ENTRYFIELD, entryFieldWindowProc, 0, 0},
    {WC_MLE, mleWindowProc, 0, 0},
    {WC_LISTBOX, listBoxWindowProc, 0, 0},
    {WC_COMBOBOX, comboBoxWindowProc, 0, 0},
    {WC_SPINBUTTON, spinButtonWindowProc, 0, 0},
    {WC_SLIDER, sliderWindowProc, 0, 0},
    {WC_STATIC, staticWindowProc, 0, 0},
};

} // namespace

void registerControlClasses()
{
    for (const ControlClass& cc : kControlClasses)
        registerClass(cc.name, cc.proc, cc.style, cc.cbWindowData);
}

} // namespace os2
