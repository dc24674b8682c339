// Services that the message line and the document handling provide, in
// the form this code calls them until those are built: each records its
// call, as the handlers still to come do. This file goes when they come.
#include "cmd/qm/Actions.h"

void Actions::keepMessage(int) { unavailableCalls.push_back("keepMessage"); }
int Actions::openDocument(const char*, int)
{
    unavailableCalls.push_back("openDocument");
    return 0;
}
int Actions::saveDocument(const char*, int)
{
    unavailableCalls.push_back("saveDocument");
    return 0;
}
