// The message catalogue of the run: opened by the editor's main routine
// and read by every handler and window for the texts the user sees.
//
// User-interface thread only.
#ifndef QLM_CMD_QM_PROGRAMCATALOG_H
#define QLM_CMD_QM_PROGRAMCATALOG_H

namespace qlm {
struct MsgCatalog;
}

// The catalogue, or null while none is open. Not owned here: the main
// routine opens it and closes it after the event loop.
qlm::MsgCatalog* programCatalog();
void setProgramCatalog(qlm::MsgCatalog* catalog);

// Message number of set 1 of the catalogue, else the default text.
const char* catalogText(int number, const char* defaultText);

#endif
