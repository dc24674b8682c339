/*
 * Keeps one catalogue pointer, null until set and never freed here, which every text lookup passes
 * to catgets.
 */
#include "cmd/qm/ProgramCatalog.h"

#include "w2/MsgCatalog.h"

namespace {

qlm::MsgCatalog* g_catalog = nullptr;

} // namespace

qlm::MsgCatalog* programCatalog() { return g_catalog; }

void setProgramCatalog(qlm::MsgCatalog* catalog) { g_catalog = catalog; }

const char* catalogText(int number, const char* defaultText) { return qlm::catgets(g_catalog, 1, number, defaultText); }
