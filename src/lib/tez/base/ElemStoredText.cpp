/*
 * Appends a node's stored markup to the spool, unescaped.
 */
#include "tez/base/ElemStoredText.h"

#include "tez/base/Spool.h"

void ElemStoredText::WriteStart(Spool* spool) { spool->Append(text); }

// WriteStart has already written the whole text.
void ElemStoredText::WriteEnd(Spool*) {}
