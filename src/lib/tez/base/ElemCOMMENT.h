// ElemCOMMENT: a comment from its "<!--" to its closing ">", or the body of a
// SCRIPT element, stored and written exactly as it stood.
#ifndef QLM_TEZ_BASE_ELEMCOMMENT_H
#define QLM_TEZ_BASE_ELEMCOMMENT_H

#include "tez/base/ElemStoredText.h"

class ElemCOMMENT : public ElemStoredText {
public:
    ElemCOMMENT() : ElemStoredText(TezELM_COMMENT, nullptr) {}
    explicit ElemCOMMENT(const char* text) : ElemStoredText(TezELM_COMMENT, text) {}
};

#endif
