// Font: the box of a FONT element: an inline container whose SIZE picks one
// of seven sizes relative to the base size (the style classes "H0", the
// largest, to "H6", the smallest; "H4" is the base size) and whose COLOR
// gives its text colour.
//
// The base size is read once per run, by the first FONT box, from
// QLG_BASE_FONT_SIZE (1 to 7, else 3).
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_FONT_H
#define QLM_TEZ_DISP_BOXES_FONT_H

#include "tez/disp/boxes/Wrap.h"

class Font : public Wrap {
public:
    // Built by the factory only; builds its children.
    Font(Element* parent, ElemBase* node);
    ~Font() override;

    // Op 0 with a FONT node takes its SIZE and COLOR, op 1 replaces the
    // children; the other insertions are refused (-1).
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Mode 0: the element with the box's SIZE and COLOR.
    ElemBase* exportNodes(int mode, int copy) override;
    // "fgcolor" and "bgcolor" are refused (-1): the colour comes only from
    // COLOR.
    int setProperty(const char* name, const char* value) override;
    // With a font of its own the box and its children keep their fonts.
    int reloadFonts() override;

    // The base size (1 to 7), read on the first call.
    static int baseSize();

    // ---- fields, in the order of the design

    Str size;    // SIZE as normalised: "+n", "-n", "1" to "7", or empty
    Str color;   // COLOR as written

private:
    void takeSize(const Str& given);
    void takeColor(const Str& given);
};

#endif
