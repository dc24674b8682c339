#include "cmd/qm/FatalError.h"

#include "cmd/qm/MyDisp.h"
#include "tez/base/Ascii.h"
#include "tez/base/ElemBase.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Top.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

bool isBreakTag(const std::string& tag)
{
    return tag.size() >= 2 && asciiUpper(tag[0]) == 'B' && asciiUpper(tag[1]) == 'R' &&
           (tag.size() == 2 || tag[2] == ' ' || tag[2] == '/');
}

// The text of the markup: tags dropped, "<BR>" a line feed, and a "<" that
// begins no tag kept as it is.
std::string plainText(const char* html)
{
    std::string text;
    for (const char* p = html; *p;) {
        const char* close = *p == '<' ? std::strchr(p, '>') : nullptr;
        if (!close || !(isAsciiLetter(p[1]) || p[1] == '/')) {
            text += *p++;
            continue;
        }
        if (isBreakTag(std::string(p + 1, close)))
            text += '\n';
        p = close + 1;
    }
    return text;
}

const char kHead[] = "<HEAD>\n<TITLE>Quillmere</TITLE>\n<META NAME=\"class\" CONTENT=\"dialogInputlessAppModal\">\n"
                     "</HEAD>\n<BODY>\n<BR>\n<P CLASS=\"dialogFrame\">\n";
const char kTail[] = "\n</P>\n<BR>\n<HR>\n<FORM>\n<P CLASS=\"dialogBase\"><INPUT TYPE=\"close\" CLASS=\"pushb\" "
                     "NAME=\"OK\" VALUE=\" OK \"></P>\n</FORM>\n</BODY>\n";
const char kStyle[] = "dialogFrame.vertmargin: 10\ndialogFrame.horizmargin: 20\ndialogBase.vertmargin: 10\n"
                      "dialogBase.horizmargin: 20\ndialogBase.justify: true\ndialogInputless.input: off\n";

// Shows the box and waits for its close button; false when no window could
// be made (no window system, no display).
bool showDialog(const char* html)
{
    Appl* appl = Appl::instance();
    if (!appl)
        return false;
    std::unique_ptr<MyDisp> box(new (std::nothrow) MyDisp("ErrorDialog"));
    if (!box)
        return false;
    box->addStyleText("", kStyle);
    std::string document(kHead);
    document += html;
    document += kTail;
    if (box->setContent(0, "", document.c_str()) != 0 || !box->root())
        return false;
    box->show();
    // Whatever else arrives meanwhile is dropped: nothing else runs yet.
    for (;;) {
        const Action* event = appl->nextAction();
        if (!event || event->kind == kActionActivate)
            break;
    }
    box->hide();
    return true;
}

} // namespace

void fatalErrorDialog(const char* html)
{
    if (showDialog(html ? html : ""))
        return;
    char* decoded = ElemBase::DecodeEntities(plainText(html ? html : "").c_str());
    std::string text(decoded ? decoded : "");
    delete[] decoded;
    if (text.empty() || text.back() != '\n')
        text += '\n';
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}
