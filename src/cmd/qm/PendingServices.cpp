// The services of opening and saving documents and of the message line's
// keeping that the handlers here already call. Until they are built each
// records its call and reports failure, so that nothing is taken as done:
// no document is opened, and a question about a modified document counts
// as cancelled, so that nothing unsaved is dropped.
#include "cmd/qm/Actions.h"

void Actions::keepMessage(int) { unavailableCalls.push_back("keepMessage"); }

int Actions::openDocument(const char*, int)
{
    unavailableCalls.push_back("openDocument");
    return 0;
}

char* Actions::fetchRemote(const char*, int*)
{
    unavailableCalls.push_back("fetchRemote");
    return nullptr;
}

int Actions::confirmSave()
{
    unavailableCalls.push_back("confirmSave");
    return 0;
}
