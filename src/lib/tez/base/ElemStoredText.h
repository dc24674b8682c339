// ElemStoredText: a node that holds markup text exactly as it stood and
// writes it back unchanged (comments, SCRIPT bodies, unknown tags). Its
// class and id stay empty; writing leaves the output column as it was.
#ifndef QLM_TEZ_BASE_ELEMSTOREDTEXT_H
#define QLM_TEZ_BASE_ELEMSTOREDTEXT_H

#include "tez/base/ElemBase.h"

class ElemStoredText : public ElemBase {
public:
    Str text;

    void WriteStart(Spool* spool) override;
    void WriteEnd(Spool* spool) override;

protected:
    ElemStoredText(ElemKind kind, const char* stored) : ElemBase(kind), text(stored) {}
};

#endif
