/*
 * Takes the whole text as URL through SetUrl, and writes it after the keyword.
 */
#include "tez/base/MapAreaDefault.h"

#include "tez/base/MapText.h"
#include "tez/base/Spool.h"

void MapAreaDefault::Parse(const char* text) { SetUrl(text); }

void MapAreaDefault::WriteShape(Spool* spool, int style) const
{
    spool->Append("default ");
    MapText::AppendUrl(spool, url, style);
}
