// The alignment actions: the selection wrapped in an aligned block, or the
// alignment attribute of the current element, or of the nearest enclosing
// element that takes one, rewritten.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/actions/NodeChain.h"
#include "tez/base/Elem.h"
#include "tez/base/ElemTag.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kCurrentElement = 3;
constexpr int kCurrentChain = 8;
constexpr int kReplaceCurrent = 6;
constexpr int kInsertAtCaret = 7;
enum { kEnlarge = 2, kShrink = 3, kQuietOn = 8, kQuietOff = 9, kBeep = 10 };

const char kNotHorizontal[] = "Focused element cannot be aligned horizontally";
const char kNotVertical[] = "Focused element cannot be aligned vertically";

// The blocks and cells a caret inside aligns instead of itself. Form
// controls are passed over: the cell around one is what MIDDLE means.
const unsigned char kHorizontalSearch[] = {TezELM_H1, TezELM_H2, TezELM_H3, TezELM_H4, TezELM_H5, TezELM_H6,
                                           TezELM_P,  TezELM_TD, TezELM_TH, TezELM_TR, TezELM_END};
const unsigned char kVerticalSearch[] = {TezELM_TD, TezELM_TH, TezELM_TR, TezELM_END};

Str* headingAlign(ElemBase* e)
{
    switch (e->kind) {
    case TezELM_H1: return &static_cast<ElemH1*>(e)->align;
    case TezELM_H2: return &static_cast<ElemH2*>(e)->align;
    case TezELM_H3: return &static_cast<ElemH3*>(e)->align;
    case TezELM_H4: return &static_cast<ElemH4*>(e)->align;
    case TezELM_H5: return &static_cast<ElemH5*>(e)->align;
    case TezELM_H6: return &static_cast<ElemH6*>(e)->align;
    default: return nullptr;
    }
}

// The attribute that aligns the element that way, or null for a kind that
// is not aligned so.
Str* alignmentField(ElemBase* e, bool vertical)
{
    switch (e->kind) {
    case TezELM_TR: return vertical ? &static_cast<ElemTR*>(e)->valign : &static_cast<ElemTR*>(e)->align;
    case TezELM_TD: return vertical ? &static_cast<ElemTD*>(e)->valign : &static_cast<ElemTD*>(e)->align;
    case TezELM_TH: return vertical ? &static_cast<ElemTH*>(e)->valign : &static_cast<ElemTH*>(e)->align;
    case TezELM_IMG: return vertical ? &static_cast<ElemIMG*>(e)->align : nullptr;
    case TezELM_EMBED: return vertical ? &static_cast<ElemEMBED*>(e)->align : nullptr;
    case TezELM_P: return vertical ? nullptr : &static_cast<ElemP*>(e)->align;
    case TezELM_HR: return vertical ? nullptr : &static_cast<ElemHR*>(e)->align;
    case TezELM_TABLE: return vertical ? nullptr : &static_cast<ElemTABLE*>(e)->align;
    default: return vertical ? nullptr : headingAlign(e);
    }
}

// A table floats: to the left and right it bleeds into the margin.
const char* tableAlignment(const char* value)
{
    if (std::strcmp(value, "left") == 0)
        return "bleedleft";
    if (std::strcmp(value, "right") == 0)
        return "bleedright";
    return value;
}

// One pass of an alignment: 1 done (or nothing to do), 0 the current
// element's kind is not aligned that way.
int alignCurrent(Actions& actions, const char* value, bool vertical)
{
    Frame* frame = actions.currentFrame();
    ElemBase* current = frame ? frame->getContentNodes(kCurrentElement, "CANVAS") : nullptr;
    if (!current)
        return 1;
    Str* field = alignmentField(current, vertical);
    if (!field)
        return 0;
    *field = current->kind == TezELM_TABLE ? tableAlignment(value) : value;
    const bool cellLike = current->kind == TezELM_TR || current->kind == TezELM_TD || current->kind == TezELM_TH;
    static_cast<ElemTag*>(current)->DropOther(vertical && cellLike ? "VALIGN" : "ALIGN");
    Gardener writer;
    std::unique_ptr<char[]> markup(writer.Write(current));
    actions.canvasContent(kReplaceCurrent, markup.get());
    return 1;
}

void align(Actions& actions, const char* value, int search, bool vertical)
{
    if (alignCurrent(actions, value, vertical))
        return;
    if (!search) {
        std::fprintf(stderr, "What's going on???\n");
        return;
    }
    Frame* frame = actions.currentFrame();
    ElemBase* chain = frame->getContentNodes(kCurrentChain, "CANVAS");
    if (!chain)
        return;
    int steps = 0;
    if (!nearestOfKind(chainBottom(chain), vertical ? kVerticalSearch : kHorizontalSearch, &steps)) {
        frame->command(kBeep, "");
        return;
    }
    // Up to the element, aligned there, and back to the user's level, the
    // canvas quiet all the while.
    frame->command(kQuietOn, "CANVAS");
    for (int i = 0; i < steps; ++i)
        frame->command(kEnlarge, "CANVAS");
    if (vertical)
        actions.alignVertically(value, 0);
    else
        actions.alignHorizontally(value, 0);
    for (int i = 0; i < steps; ++i)
        frame->command(kShrink, "CANVAS");
    frame->command(kQuietOff, "CANVAS");
}

// LEFT, CENTER and RIGHT: a selection goes into the block that aligns it.
int horizontal(Actions& actions, Action* a, int hint, const char* text, const char* value, const char* start,
               const char* end)
{
    if (actions.hoverHint(a, hint, text, 94, kNotHorizontal))
        return 0;
    Frame* frame = actions.currentFrame();
    if (!frame)
        return 0;
    if (frame->selectionPresent) {
        Str selected;
        actions.selectedMarkup(selected);
        actions.canvasContent(kInsertAtCaret, Str(start) + selected + Str(end));
        return 0;
    }
    actions.alignHorizontally(value, 1);
    return 0;
}

int vertical(Actions& actions, Action* a, int hint, const char* text, const char* value)
{
    if (!actions.hoverHint(a, hint, text, 95, kNotVertical) && actions.currentFrame())
        actions.alignVertically(value, 1);
    return 0;
}

} // namespace

void Actions::alignHorizontally(const char* value, int search) { align(*this, value, search, false); }
void Actions::alignVertically(const char* value, int search) { align(*this, value, search, true); }

int Actions::Left(Action* a)
{
    return horizontal(*this, a, 48, "Align horizontally to the left", "left", "<DIV align=\"left\">", "</DIV>");
}

int Actions::Center(Action* a)
{
    return horizontal(*this, a, 49, "Align horizontally to the center", "center", "<CENTER>", "</CENTER>");
}

int Actions::Right(Action* a)
{
    return horizontal(*this, a, 50, "Align horizontally to the right", "right", "<DIV align=\"right\">", "</DIV>");
}

int Actions::Top(Action* a) { return vertical(*this, a, 51, "Align vertically to the top", "top"); }
int Actions::Middle(Action* a) { return vertical(*this, a, 52, "Align vertically to the middle", "middle"); }
int Actions::Bottom(Action* a) { return vertical(*this, a, 53, "Align vertically to the bottom", "bottom"); }
