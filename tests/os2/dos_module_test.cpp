// Modules loaded by name: the registry and the switch that hides the stack.
#include <gtest/gtest.h>

#include "os2dos.h"
#include "os2tcpip.h"

#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>

namespace {

// Drives DosLoadModule, DosQueryProcAddr and DosFreeModule through their results, then
// qlmQueryTcpipProcs, which fills a whole table of procedures from the same handles. A handle
// comes from a load by name, serves lookups, and turns invalid once it is freed. The variable
// QLM_NO_TCPIP is shared by the whole process and makes loading fail, so tests that touch it clear
// it themselves.
TEST(DosLoadModule, FindsTheBuiltInModulesByName)
{
    unsetenv("QLM_NO_TCPIP");
    for (const char* name : {"TCP32DLL", "so32dll", "SO32DLL.DLL"}) {
        char failed[64] = "untouched";
        HMODULE module = 0;
        ASSERT_EQ(DosLoadModule(failed, sizeof failed, name, &module), NO_ERROR) << name;
        EXPECT_NE(module, 0u);
        EXPECT_STREQ(failed, "untouched");
        EXPECT_EQ(DosFreeModule(module), NO_ERROR);
    }
}

TEST(DosLoadModule, UnknownModuleNamesItselfInTheBuffer)
{
    // Five characters and the terminator fit, so the seven letters of PMMERGE come back as PMMER.
    char failed[6] = {};
    // Starts as a nonzero value so that the zero checked below must have been written by the
    // failing call.
    HMODULE module = 77;
    EXPECT_EQ(DosLoadModule(failed, sizeof failed, "PMMERGE", &module), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(module, 0u);
    EXPECT_STREQ(failed, "PMMER");   // cut to the buffer
    EXPECT_EQ(DosLoadModule(nullptr, 0, "TCP32DLLX", &module), ERROR_MOD_NOT_FOUND);
}

TEST(DosLoadModule, NoTcpipHidesBothModules)
{
    setenv("QLM_NO_TCPIP", "1", 1);
    for (const char* name : {TCPIP_NAMES_MODULE, TCPIP_SOCKETS_MODULE}) {
        char failed[4096] = {};
        HMODULE module = 0;
        EXPECT_EQ(DosLoadModule(failed, sizeof failed, name, &module), ERROR_MOD_NOT_FOUND);
        EXPECT_EQ(module, 0u);
        EXPECT_STREQ(failed, name);
    }
    // The environment outlives this test; left set, the variable would make the loads in the tests
    // below fail.
    unsetenv("QLM_NO_TCPIP");
}

TEST(DosQueryProcAddr, ByNameWhileTheModuleIsLoaded)
{
    HMODULE names = 0, sockets = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, TCPIP_NAMES_MODULE, &names), NO_ERROR);
    ASSERT_EQ(DosLoadModule(nullptr, 0, TCPIP_SOCKETS_MODULE, &sockets), NO_ERROR);
    const char* nameProcs[] = {"GETHOSTNAME", "GETHOSTBYNAME", "GETSERVBYNAME", "GETHOSTBYNAME_R",
                               "GETSERVBYNAME_R", "INET_ADDR", "BSWAP"};
    const char* socketProcs[] = {"RECV", "SEND", "IOCTL", "SOCKET", "SOCLOSE", "CONNECT",
                                 "BSDSELECT", "SOCK_ERRNO", "SETSOCKOPT"};
    for (const char* proc : nameProcs) {
        PFN pfn = nullptr;
        EXPECT_EQ(DosQueryProcAddr(names, 0, proc, &pfn), NO_ERROR) << proc;
        EXPECT_NE(pfn, nullptr) << proc;
    }
    for (const char* proc : socketProcs) {
        PFN pfn = nullptr;
        EXPECT_EQ(DosQueryProcAddr(sockets, 0, proc, &pfn), NO_ERROR) << proc;
        EXPECT_NE(pfn, nullptr) << proc;
    }
    // Starts non-null, so the null check after the failed lookup shows that the failure clears the
    // result.
    PFN pfn = qlmProcTo<TCP_BSWAP>(nullptr);
    EXPECT_EQ(DosQueryProcAddr(names, 0, "RECV", &pfn), ERROR_PROC_NOT_FOUND);   // the other module's
    EXPECT_EQ(pfn, nullptr);
    EXPECT_EQ(DosQueryProcAddr(names, 0, "bswap", &pfn), ERROR_PROC_NOT_FOUND);  // names are exact

    EXPECT_EQ(DosFreeModule(names), NO_ERROR);
    EXPECT_EQ(DosFreeModule(sockets), NO_ERROR);
    EXPECT_EQ(DosQueryProcAddr(names, 0, "BSWAP", &pfn), ERROR_INVALID_HANDLE);  // no longer loaded
    EXPECT_EQ(DosFreeModule(names), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFreeModule(0), ERROR_INVALID_HANDLE);
}

int staleRecv(int, char*, int, int) { return 0; }

// A module not given leaves its procedures null and counts them as missing.
TEST(QueryTcpipProcs, FindsEveryProcedureOfTheModulesGiven)
{
    HMODULE names = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, TCPIP_NAMES_MODULE, &names), NO_ERROR);
    TCPIPPROCS procs{};
    // A leftover pointer from earlier use: the query has to overwrite it with null, not merely
    // skip it, when the sockets module is not given.
    procs.recv = staleRecv;
    // The result counts what is missing: the nine socket procedures, while the seven of the names
    // module are found.
    EXPECT_EQ(qlmQueryTcpipProcs(names, 0, &procs), 9u);
    EXPECT_NE(procs.gethostname, nullptr);
    EXPECT_NE(procs.bswap, nullptr);
    EXPECT_EQ(procs.recv, nullptr);
    EXPECT_EQ(procs.setsockopt, nullptr);
    EXPECT_EQ(procs.bswap(0x1234), htons(0x1234));
    EXPECT_EQ(DosFreeModule(names), NO_ERROR);
}

} // namespace
