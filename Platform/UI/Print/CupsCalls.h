#pragma once

// The libcups functions PrintServerCUPS calls, reached through a table
// filled when a print server is first asked for. Most runs never print, and
// libcups with what it pulls in (TLS, Kerberos, service discovery: two
// dozen libraries) loaded with the program cost every start about a third
// of its dynamic loading. Only PrintServerCUPS includes this.

#include <cups/cups.h>

namespace kelmo {

#define KELMO_CUPS_FUNCTIONS(X)                                                                                        \
    X(cupsAddOption)                                                                                                   \
    X(cupsCancelDestJob)                                                                                               \
    X(cupsCopyDestInfo)                                                                                                \
    X(cupsCreateDestJob)                                                                                               \
    X(cupsDoRequest)                                                                                                   \
    X(cupsEncryption)                                                                                                  \
    X(cupsFinishDestDocument)                                                                                          \
    X(cupsFreeDestInfo)                                                                                                \
    X(cupsFreeDests)                                                                                                   \
    X(cupsFreeOptions)                                                                                                 \
    X(cupsGetDestMediaByIndex)                                                                                         \
    X(cupsGetDestMediaCount)                                                                                           \
    X(cupsGetDestMediaDefault)                                                                                         \
    X(cupsGetDests2)                                                                                                   \
    X(cupsGetNamedDest)                                                                                                \
    X(cupsGetOption)                                                                                                   \
    X(cupsLastErrorString)                                                                                             \
    X(cupsServer)                                                                                                      \
    X(cupsSetServer)                                                                                                   \
    X(cupsStartDestDocument)                                                                                           \
    X(cupsWriteRequestData)                                                                                            \
    X(httpClose)                                                                                                       \
    X(httpConnect2)                                                                                                    \
    X(httpError)                                                                                                       \
    X(httpGetFd)                                                                                                       \
    X(httpSetTimeout)                                                                                                  \
    X(httpStatus)                                                                                                      \
    X(ippDelete)                                                                                                       \
    X(ippNewRequest)                                                                                                   \
    X(ippPort)

struct CupsCalls {
#define KELMO_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    KELMO_CUPS_FUNCTIONS(KELMO_CUPS_POINTER)
#undef KELMO_CUPS_POINTER
};

// The table, loaded on the first call (thread-safe); nullptr when the
// library or one of its functions cannot be found, which callers report as
// no print server.
const CupsCalls* Cups() noexcept;

} // namespace kelmo
