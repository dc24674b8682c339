// The text styles: physical and logical styles wrapped around the
// selection, the EMPHASIS combo box, and the fonts.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/actions/InsertionTable.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr int kReplaceCurrent = 6;
constexpr int kInsertAtCaret = 7;

// The logical styles whose tags EMPHASIS replaces on the current element.
const unsigned char kLogicalStyles[] = {TezELM_CITE, TezELM_CODE, TezELM_DFN, TezELM_EM, TezELM_KBD,
                                        TezELM_SAMP, TezELM_STRONG, TezELM_VAR, TezELM_END};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal digits as atoi reads them, held at INT_MAX rather
// than overflowing: a page may say anything.
long long leadingNumber(const char* text)
{
    long long n = 0;
    for (; isDigit(*text); ++text) {
        n = n * 10 + (*text - '0');
        if (n > INT_MAX)
            n = INT_MAX;
    }
    return n;
}

Str signedSize(long long n) { return Str(n < 0 ? "-" : "+") + Str(static_cast<int>(n < 0 ? -n : n)); }

} // namespace

// A step up is held at the top (7, "+6") and a step down at the bottom (1,
// "-6"); a size beyond the range steps back towards it one at a time.
Str Actions::steppedFontSize(const Str& size, int step)
{
    const char* text = size.Length() > 0 ? size.Text() : "+0";
    if (isDigit(text[0])) {
        const long long n = leadingNumber(text);
        return Str(static_cast<int>(step > 0 ? std::min(n + 1, 7LL) : std::max(n - 1, 1LL)));
    }
    if ((text[0] != '+' && text[0] != '-') || !isDigit(text[1]))
        return size;
    const long long n = leadingNumber(text + 1);
    // "-0" is "+0", so a step from it goes either way as from "+0".
    const long long value = text[0] == '-' ? -n : n;
    return signedSize(step > 0 ? std::min(value + 1, 6LL) : std::max(value - 1, -6LL));
}

void Actions::stepFontSize(Action* event, const char* action, int step)
{
    const InsertionTemplate* t = insertionTemplate(action);
    if (!t || hoverHint(event, t->hint, t->hintText))
        return;
    Frame* frame = currentFrame();
    if (!frame)
        return;
    std::unique_ptr<ElemBase, void (*)(ElemBase*)> font(currentElementCopy(), Gardener::DeleteTree);
    if (!font || font->kind != TezELM_FONT || frame->selectionPresent) {
        insertWrapped(t->start, t->end);
        message("%s", step > 0 ? "+1" : "-1");
        return;
    }
    ElemFONT* f = static_cast<ElemFONT*>(font.get());
    f->size = steppedFontSize(f->size, step);
    f->DropOther("SIZE");
    Spool tag;
    f->WriteStart(&tag);
    canvasContent(kReplaceCurrent, tag.Text());
    // The size came from the page: it is only ever an argument.
    message("%s", f->size.Text());
}

void Actions::insertChoice(Action* event, const char* (*choose)(char), const unsigned char* replaceable)
{
    Frame* frame = currentFrame();
    if (!frame || !event || event->arg(0).Length() == 0)
        return;
    Str selected;
    int op = kInsertAtCaret;
    if (!selectedMarkup(selected)) {
        for (const unsigned char* k = replaceable; *k != TezELM_END; ++k) {
            if (frame->currentKind == *k)
                op = kReplaceCurrent;
        }
    }
    const InsertionTemplate* t = insertionTemplate(choose(event->arg(0)[0]));
    Str markup(t ? t->start : "");
    markup += selected;
    markup += t ? t->end : "";
    canvasContent(op, markup);
}

int Actions::Bold(Action* a) { return insertTemplate(a, "BOLD"); }
int Actions::Italic(Action* a) { return insertTemplate(a, "ITALIC"); }

int Actions::Fixed(Action* a) { return insertTemplate(a, "FIXED"); }
int Actions::Underline(Action* a) { return insertTemplate(a, "UNDERLINE"); }
int Actions::Strike(Action* a) { return insertTemplate(a, "STRIKE"); }
int Actions::Blink(Action* a) { return insertTemplate(a, "BLINK"); }
int Actions::Em(Action* a) { return insertTemplate(a, "EM"); }
int Actions::Strong(Action* a) { return insertTemplate(a, "STRONG"); }
int Actions::Code(Action* a) { return insertTemplate(a, "CODE"); }
int Actions::Sample(Action* a) { return insertTemplate(a, "SAMPLE"); }
int Actions::Keyboard(Action* a) { return insertTemplate(a, "KEYBOARD"); }
int Actions::Variable(Action* a) { return insertTemplate(a, "VARIABLE"); }
int Actions::Definition(Action* a) { return insertTemplate(a, "DEFINITION"); }
int Actions::Citation(Action* a) { return insertTemplate(a, "CITATION"); }

int Actions::Emphasis(Action* a)
{
    insertChoice(a, emphasisAction, kLogicalStyles);
    return 0;
}

// The dialog opens on the new FONT only: a refused insertion leaves the
// caret where it was, maybe in an older FONT that is none of the user's
// business now.
int Actions::Font(Action* a)
{
    if (insertTemplate(a, "FONT") && currentElementIsNew("<FONT>"))
        Attribute(a);
    return 0;
}

int Actions::Fontinc(Action* a)
{
    stepFontSize(a, "FONTINC", 1);
    return 0;
}

int Actions::Fontdec(Action* a)
{
    stepFontSize(a, "FONTDEC", -1);
    return 0;
}
