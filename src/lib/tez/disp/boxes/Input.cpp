#include "tez/disp/boxes/Input.h"

#include "tez/base/Elem.h"

Input::Input(Element* parent, ElemBase* node) : Element(parent, node)
{
    if (const ElemINPUT* input = static_cast<const ElemINPUT*>(node))
        type = static_cast<unsigned char>(typeOf(input->type));
    buildChildren();
}

Input::~Input() = default;

int Input::typeOf(const char* text)
{
    struct Name {
        const char* text;
        int type;
    };
    static const Name kTypes[] = {
        {"checkbox", CheckBox}, {"radio", Radio},   {"submit", Submit}, {"reset", Reset},
        {"button", Button},     {"hidden", Hidden}, {"password", Password}, {"cancel", Button},
        {"close", Button},      {"range", Range},
    };
    for (const Name& n : kTypes) {
        if (text && Str::CompareNoCase(text, n.text) == 0)
            return n.type;
    }
    return TextField;
}

int Input::resizeTo(int, int) { return -1; }
