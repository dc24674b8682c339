// Runs a test in a given process code page and puts the previous one back.
#ifndef QLM_TESTS_SUPPORT_CODE_PAGE_H
#define QLM_TESTS_SUPPORT_CODE_PAGE_H

#include "os2nls.h"

namespace qlmtest {

class CodePageGuard {
public:
    explicit CodePageGuard(ULONG cp) { qlmSetCodePage(cp); }
    ~CodePageGuard() { qlmSetCodePage(saved_); }
    CodePageGuard(const CodePageGuard&) = delete;
    CodePageGuard& operator=(const CodePageGuard&) = delete;

private:
    ULONG saved_ = qlmCodePage();
};

} // namespace qlmtest

#endif
