// The program's version, as the version report and the About box show it.
#ifndef QLM_CMD_QM_VERSION_H
#define QLM_CMD_QM_VERSION_H

extern const char kProgramVersion[];   // "2.0"
extern const char kProgramLevel[];     // "961216"

// "MMDD" of the build date.
void compilationDate(char out[5]);

#endif
