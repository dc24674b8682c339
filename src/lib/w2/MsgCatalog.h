// The message catalogue: every text the user sees is looked up by number,
// with the English text at the call site as the default.
//
// A catalogue is a text file of quoted messages, numbered from 1 in the
// order they stand, in a directory per language under $QLM_TOP/msg. The
// language comes from QLM_LANG or from the "LANG=" line of msg/msg.cfg.
//
// The C library has functions of these names; ours live in the namespace
// qlm so that no call reaches those by accident. User-interface thread only:
// the current language is process-wide.
#ifndef QLM_W2_MSGCATALOG_H
#define QLM_W2_MSGCATALOG_H

#include "tez/base/Str.h"

#include <vector>

namespace qlm {

struct MsgCatalog {
    std::vector<Str> messages;   // message n is messages[n - 1]
};

// The catalogue of that name in the current language's directory, read
// whole: "qm.cat" is read from the file qm.msg. Null for a null name or a
// file that cannot be opened. The flag is not used. Freed by catclose.
MsgCatalog* catopen(const char* name, int flag);

// Message number (from 1) of the catalogue, else the default text. The set
// is not used (callers pass 1). A message is given only when its printf
// conversions are those of the default, in the same order, because callers
// format the result with their own arguments; a translation that would read
// an argument the caller does not pass yields the default. The text belongs
// to the catalogue.
const char* catgets(const MsgCatalog* catalog, int set, int number, const char* defaultText);

// Frees the catalogue: 0, or -1 for a null catalogue.
int catclose(MsgCatalog* catalog);

// The current language (initially "C"); the category is not used.
// A null value asks only. A non-empty value is returned as it is and
// stored nowhere. An empty value chooses the language: QLM_LANG, else the
// first "LANG=" line of $QLM_TOP/msg/msg.cfg, cut to 5 characters and
// spelled as the directory of that name under msg is (found without regard
// to case); then the process code page follows the language: Shift-JIS for
// a language beginning with "ja" in any case, else the single-byte page.
const char* nlsSetLocale(int category, const char* value);

} // namespace qlm

#endif
