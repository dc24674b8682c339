/*
 * Runs the life of a form control from registration to deletion and its two display passes. A
 * derived box hands its widget to takeControl, loads style into it and then creates its window.
 * Realize must come before draw: it reads lastRect and changed to clear the old picture and move
 * the control, while draw updates both once the control is shown. The form is told of name changes
 * and of the box's end, so its registry does not keep a stale entry.
 */
#include "tez/disp/boxes/ControlBox.h"

#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/boxes/Form.h"
#include "w2/wCanvas.h"
#include "w2/wColor.h"
#include "w2/wFont.h"
#include "w2/wWidget.h"

namespace {

bool sameRect(const wRect& a, const wRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool meets(const wRect& a, const wRect& b)
{
    // Edges that merely touch do not count: a rectangle covering x 0 to 10 does not meet one
    // starting at x 10.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

ControlBox::ControlBox(Element* parent, ElemBase* n) : Element(parent, n)
{
    displayType = kDisplayInline;
    form = dynamic_cast<Form*>(findByKind(kSearchAncestors, TezELM_FORM));
}

ControlBox::~ControlBox()
{
    // The form is told first, while the name and slot are still intact.
    if (form)
        form->removeControl(this);
    delete control;
    control = nullptr;
    // The window pointer is an alias of the control just deleted, so it is cleared before the base
    // destructor runs.
    window = nullptr;
}

void ControlBox::takeControl(wWidget* made)
{
    control = made;
    // When allocation failed, the window the box already had stays in use.
    if (made)
        window = made;
}

void ControlBox::registerWithForm()
{
    // A slot of 0 or more means the box is registered already, so a second call adds no duplicate.
    if (form && formSlot < 0)
        form->addControl(this);
}

void ControlBox::setName(const Str& text)
{
    if (text.Compare(name) == 0)
        return;
    // The form gets the old name as well, because name already holds the new one when it is
    // called.
    const Str old = name;
    name = text;
    if (form && formSlot >= 0)
        form->controlRenamed(this, old);
}

int ControlBox::value(Str& out)
{
    out = "";
    return 0;
}

int ControlBox::reset() { return 0; }

wRect ControlBox::controlRect() const
{
    if (fragmentsCount < 1)
        return wRect{};
    const Fragment& f = fragments[0];
    return wRect{f.x, f.y - f.ascent, f.w, f.h};
}

wPoint ControlBox::controlPosition() const
{
    const wRect r = controlRect();
    return wPoint{r.x, r.y};
}

void setParentColors(Element* box, wCanvas* target, bool swapped)
{
    if (!target || !box)
        return;
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    if (box->parent)
        box->parent->getColors(&fg, &bg);
    if (swapped)
        target->setColors(bg, fg);
    else
        target->setColors(fg, bg);
}

int ControlBox::realize()
{
    if (!control)
        return -1;
    if (fragmentsCount < 1)
        return 0;
    const wRect now = controlRect();
    if (!deleted && !changed && sameRect(now, lastRect))
        return 0;
    if (editable && (lastRect.x != 0 || lastRect.y != 0)) {
        // A picture is not a window: where it stood is cleared by hand.
        if (wCanvas* target = parent ? parent->canvas() : nullptr) {
            setParentColors(this, target, false);
            // The control still reports its old position here, so clearing has to come before the
            // move below.
            const wPoint at = control->position();
            target->clearRect(wRect{at.x, at.y, lastRect.width, lastRect.height});
        }
    }
    if (deleted)
        return 0;
    control->move(controlPosition());
    return 0;
}

void ControlBox::prepareDrawn() { control->enable(selected ? 3 : 2); }

int ControlBox::draw(const wRect* clip)
{
    if (!control)
        return -1;
    if (fragmentsCount < 1)
        return 0;
    // This runs ahead of the test below so that an override can still set changed and force a
    // repaint.
    beforeDraw();
    const wRect now = controlRect();
    if (selected == lastSelected && !changed) {
        // An unchanged control is repainted if the clip touches it, or, without a clip, if its
        // rectangle differs from the last one drawn.
        if (clip ? !meets(*clip, now) : sameRect(now, lastRect))
            return 0;
    }
    if (editable) {
        prepareDrawn();
        lastSelected = selected;
    }
    control->show();
    lastRect = now;
    changed = 0;
    return 0;
}

void ControlBox::post(const char* actionId, int kind, const Str* args, int count)
{
    Appl* appl = Appl::instance();
    if (!appl)
        return;
    const Action action(display, actionId, kind, "", args, count, kOriginWidget);
    appl->postAction(&action);
}

int ControlBox::controlProperty(const char* propertyName, const char* value)
{
    const bool empty = !value || !*value;
    if (Str::CompareNoCase(propertyName, "traversal") == 0) {
        if (!control)
            return 0;
        if (empty)
            control->traverse(0);
        else
            control->setTraversal(Str::CompareNoCase(value, "off") == 0 ? 0 : 1);
        return 0;
    }
    if (Str::CompareNoCase(propertyName, "disabled") == 0) {
        // Any non-empty value disables the control, whatever it says; null or empty enables it.
        // The state is kept even while no control exists.
        enabled = empty ? 1 : 0;
        if (control)
            control->enable(enabled);
        return 0;
    }
    return -1;
}

bool ControlBox::presentValue(Str&) { return false; }

int ControlBox::getAttribute(Str& out, const char* attribute)
{
    out = "";
    if (!attribute || !*attribute)
        return 0;
    if (Str::CompareNoCase(attribute, "value") != 0)
        return Element::getAttribute(out, attribute);
    if (!presentValue(out))
        out = "";
    return 0;
}

int ControlBox::setProperty(const char* propertyName, const char* v)
{
    if (!propertyName || !*propertyName)
        return -1;
    // The shared properties are tried first; a result of -1 means the name was not one of them and
    // goes to the base.
    if (controlProperty(propertyName, v) == 0)
        return 0;
    return Element::setProperty(propertyName, v);
}

Str ControlBox::readTraversalAndActive()
{
    Str value;
    getStyle(value, "traversal");
    if (control && value.CompareNoCase("off") == 0)
        control->setTraversal(0);
    getStyle(value, "active");
    return value;
}

void ControlBox::createControl()
{
    if (!control || !control->create())
        return;
    // The controls keep what they were given before their window was made
    // without showing it.
    if (foreground || background)
        control->applyColors();
    control->applyFont();
}

int ControlBox::lookUpAs(const char* standIn, bool fontWanted)
{
    // Remembered in a flag because klass is no longer empty after the loan, and a class of the
    // box's own must not be wiped below.
    const bool standing = klass.Length() == 0 && standIn;
    if (standing)
        klass = standIn;
    const int result = fontWanted ? Element::loadFont() : Element::loadColors();
    if (standing)
        klass = "";
    return result;
}

void ControlBox::loadControlStyle()
{
    // The look-ups run even without a control, so the box itself still has its font and colours.
    loadFont();
    loadColors();
    if (!control)
        return;
    const wFont* f = nullptr;
    getFont(&f);
    if (f)
        control->setFont(f);
    // Only colours of the box's own: a field that takes what its
    // surroundings have would look disabled in a dialog.
    if (foreground || background)
        control->setColors(foreground, background);
}
