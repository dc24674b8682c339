// The process code page. The page is process-wide and read from every
// thread; it is set once at start (from the environment or the message
// catalogue) before any fetch thread runs, so an atomic is enough.
#include "os2nls.h"

#include "os2/text/cpconvert.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Zero means no page has been chosen yet: qlmCodePage() replaces it on first read, and
// qlmSetCodePage() stores only the two page constants.
std::atomic<ULONG> g_codePage{0};

ULONG codePageFromEnvironment()
{
    // A non-empty QLM_LANG hides LANG completely: with QLM_LANG=en and LANG=ja_JP the result is
    // the single-byte page.
    const char* lang = std::getenv("QLM_LANG");
    if (!lang || !*lang)
        lang = std::getenv("LANG");
    if (lang && (std::strncmp(lang, "ja", 2) == 0 || std::strncmp(lang, "Ja", 2) == 0))
        return QLM_CP_SJIS;
    return QLM_CP_SBCS;
}

} // namespace

ULONG qlmCodePage()
{
    ULONG cp = g_codePage.load(std::memory_order_acquire);
    if (cp)
        return cp;
    ULONG chosen = codePageFromEnvironment();
    ULONG expected = 0;
    // The exchange succeeds only while the page is still 0, so a value stored by another thread
    // since the load above is kept. Its result can be ignored because the reload returns whichever
    // value won.
    g_codePage.compare_exchange_strong(expected, chosen, std::memory_order_acq_rel);
    return g_codePage.load(std::memory_order_acquire);
}

void qlmSetCodePage(ULONG codepage)
{
    // Any value but QLM_CP_SJIS, 0 included, becomes the single-byte page.
    g_codePage.store(codepage == QLM_CP_SJIS ? QLM_CP_SJIS : QLM_CP_SBCS, std::memory_order_release);
}

BOOL qlmIsDbcs() { return qlmCodePage() == QLM_CP_SJIS; }

BOOL qlmIsLeadByte(unsigned char byte) { return qlmIsDbcs() && os2::isSjisLeadByte(byte); }

int qlmMaxCharLength() { return qlmIsDbcs() ? 2 : 1; }

// Returns 0 at a terminating NUL and -1 for no input or a lead byte without a valid trail. The
// bytes 0x82 0xA0 give 2 in the double-byte page, while 0x82 gives 1 in the single-byte page.
int qlmCharLength(const char* s, size_t n)
{
    if (!s || n == 0)
        return -1;
    unsigned char b = static_cast<unsigned char>(s[0]);
    if (b == 0)
        return 0;
    if (!qlmIsLeadByte(b))
        return 1;
    if (n < 2 || !os2::isSjisTrailByte(static_cast<unsigned char>(s[1])))
        return -1;
    return 2;
}

APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP)
{
    if (!arCP || !pcCP)
        return ERROR_INVALID_PARAMETER;
    if (cb < sizeof(ULONG)) {
        *pcCP = 0;
        return ERROR_BUFFER_OVERFLOW;
    }
    arCP[0] = qlmCodePage();
    *pcCP = sizeof(ULONG);
    return NO_ERROR;
}

APIRET DosQueryDBCSEnv(ULONG cb, PCOUNTRYCODE pcc, PCHAR pBuf)
{
    if (!pBuf)
        return ERROR_INVALID_PARAMETER;
    // A non-zero page from the caller wins over the process page.
    ULONG cp = (pcc && pcc->codepage) ? pcc->codepage : qlmCodePage();
    // Low and high bounds of the lead bytes, ended by a zero pair; they must agree with
    // os2::isSjisLeadByte.
    static const unsigned char sjis[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
    static const unsigned char sbcs[] = {0, 0};
    const unsigned char* ranges = cp == QLM_CP_SJIS ? sjis : sbcs;
    ULONG size = cp == QLM_CP_SJIS ? sizeof sjis : sizeof sbcs;
    if (cb < size)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(pBuf, ranges, size);
    return NO_ERROR;
}
