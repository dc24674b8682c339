// Diagnostics for developers on the standard error stream, one line each:
// "     method: text" for information, "ERR: method: text" for errors, the
// method's name cut to 30 characters. There is no log file and there are
// no levels. Each line goes out in one write, so lines from several threads
// never mix.
#ifndef QLM_TEZ_VV_VLOG_H
#define QLM_TEZ_VV_VLOG_H

void vLogInfo(const char* method, const char* format, ...) __attribute__((format(printf, 2, 3)));
void vLogError(const char* method, const char* format, ...) __attribute__((format(printf, 2, 3)));

#endif
