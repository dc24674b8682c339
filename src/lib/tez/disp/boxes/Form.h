// Form: the box of a FORM or an ISINDEX element.
//
// A FORM is a block that keeps a registry of the form controls inside it
// (the Input, Select and Text boxes register when they are built and leave
// when they go), keeps the hidden fields as name/value pairs instead of
// boxes, resets its controls, and on submission turns the controls' values
// into one action for the editor: every dialog of the editor is a FORM
// whose buttons carry action names as their ids, and a handler reads the
// action's arguments, each a control's name, "=" and its value.
//
// An ISINDEX is one line of its own: a prompt, an entry field and a rule
// above and below; Enter in the field posts the typed text.
//
// The registry keeps the order of registration, which is document order
// for a form built at once; a removed control leaves a hole. Controls are
// found by NAME through an index, so a page-wide radio group is built in
// linear time.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_FORM_H
#define QLM_TEZ_DISP_BOXES_FORM_H

#include "tez/disp/Block.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ControlBox;
class ElemINPUT;
class wEntryField;

class Form : public Block {
public:
    // The prompt an ISINDEX without PROMPT shows.
    static const char* const kDefaultPrompt;

    // Built by the factory only; builds its children.
    Form(Element* parent, ElemBase* node);
    // The children go first, then the entry field.
    ~Form() override;

    // Op 0 with a node of the box's kind takes its attributes (a FORM also
    // its hidden fields, leaving the content's boxes as they are). A FORM
    // that holds controls refuses to be deleted or turned into another
    // element; an ISINDEX refuses children.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Modes 0 and 2: the element with the box's attributes; a FORM's hidden
    // fields are its first children.
    ElemBase* exportNodes(int mode, int copy) override;
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    // Descendants: the box itself also for the NAME of one of its hidden
    // fields, which the next "value" attribute then reads or sets.
    Element* findById(int direction, const char* id) override;
    int setAttribute(const char* name, const char* value) override;
    int getAttribute(Str& out, const char* name) override;

    // The registry, called by the control boxes.
    int addControl(ControlBox* control);
    // -1 when the control is not registered.
    int removeControl(ControlBox* control);
    // The control's NAME changed from oldName.
    void controlRenamed(ControlBox* control, const Str& oldName);
    // A hidden field; the node it came from, when given, is copied so that
    // it is written back as it was.
    int addHidden(const char* name, const char* value, const ElemBase* from = nullptr);
    // The first registered control with exactly that NAME; null for an
    // empty name or when there is none.
    ControlBox* findControl(const char* name);
    // The present value of that control, empty when there is none.
    Str valueOf(const char* name);
    // Every registered control back to its initial state; 0.
    int reset();
    // Queues the submission action; -1 (nothing queued) when the submitter,
    // the form's id and its ACTION are all empty.
    int submit(const char* submitter);
    // The Enter function of an ISINDEX's field (data: the box).
    static void isindexEntered(const char* text, void* data, wEntryField* field);

    // The number of registry entries, holes included.
    int controlCount() const { return static_cast<int>(controls.size()); }
    ControlBox* control(int i) const { return controls[static_cast<size_t>(i)]; }
    int hiddenCount() const { return static_cast<int>(hidden.size()); }
    // The first hidden field of that NAME, or -1.
    int hiddenNamed(const char* name) const;

    // ---- fields, in the order of the design

    Str action;            // ACTION; an ISINDEX's HREF
    int isPost = 0;        // METHOD is "POST", without case
    Str target;            // TARGET
    Str prompt;            // an ISINDEX's PROMPT
    wEntryField* entryField = nullptr;   // owned; an ISINDEX's field
    int baseline = 0;      // ISINDEX: from the top to the prompt's baseline
    int promptChanged = 1;
    int hiddenIndex = -1;  // the hidden field the last look-up found

private:
    // A hidden field: an INPUT node owned by the form, its NAME and VALUE
    // being the pair.
    std::vector<std::unique_ptr<ElemINPUT>> hidden;
    std::vector<ControlBox*> controls;
    std::unordered_map<std::string, std::vector<int>> byName;

    bool isIndex() const { return kind == TezELM_ISINDEX; }
    bool holdsControls();
    void takeForm(ElemBase* node);
    void takeIsindex(ElemBase* node);
    void indexName(const Str& name, int slot);
    void unindexName(const Str& name, int slot);
    ElemBase* exportHidden(int copy);
    const char* shownPrompt() const;
    int promptWidth();
};

#endif
