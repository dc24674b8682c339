// The error window: one window for the run that collects the parser's
// reports of refused edits, until the author clears it.
#include "cmd/qm/Actions.h"

#include "cmd/qm/MyDisp.h"
#include "tez/disp/Element.h"


namespace {

constexpr const char* kErrorWindowFile = "errorwin.htm";

} // namespace

// The window, made on first use from its file or the built-in document;
// null when neither builds one.
MyDisp* Actions::errorWindowMade()
{
    if (!errorWindow) {
        errorWindow = makeToolWindow("ErrorWin", kErrorWindowFile);
        if (errorWindow)
            errorWindow->addStyleText("errwin", renderStyle);
    }
    return errorWindow;
}

void Actions::showSyntaxErrors(const char* text)
{
    if (!text || !*text)
        return;
    MyDisp* here = current;
    if (here)
        here->command(Display::CommandWaitPointer, "");
    if (MyDisp* window = errorWindowMade()) {
        Str escaped;
        escapeHtml(escaped, text);
        Str report("<PRE>\n---- HTML Syntax error ----\n");
        report += escaped;
        report += "</PRE>";
        window->setContent(kInsertLast, "errwin", report);
        window->show();
    }
    if (here && MyDisp::find(here))
        here->command(Display::CommandArrowPointer, "");
}

int Actions::Errclose(Action*)
{
    if (errorWindow)
        errorWindow->hide();
    return 0;
}

int Actions::Errclear(Action*)
{
    if (errorWindow)
        errorWindow->setContent(kInsertReplaceChildren, "errwin", nullptr);
    return 0;
}

int Actions::Errhelp(Action*)
{
    showHelp("dialog/errorwin.htm", 1, 0);
    return 0;
}
