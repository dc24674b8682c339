// Sets the process code page for one test and puts the old one back.
#ifndef QLM_TESTS_BASE_CODEPAGEGUARD_H
#define QLM_TESTS_BASE_CODEPAGEGUARD_H

#include <os2nls.h>

struct CodePageGuard {
    ULONG saved = qlmCodePage();
    CodePageGuard() = default;
    explicit CodePageGuard(ULONG page) { qlmSetCodePage(page); }
    ~CodePageGuard() { qlmSetCodePage(saved); }
};

#endif
