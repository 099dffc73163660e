#pragma once

// The non-fatal assertion report: prints one message to standard output and
// returns, so the caller goes on with its fallback. The message is
// "Assert failed in <file name>:<line>, '<condition>', <function>, <path>"
// with no line break; the answer is the number of characters printed.

#include <cstdint>

namespace kelmo {

int32_t BasicAssertFailed(const char* condition, const char* path, int32_t line, const char* function);

} // namespace kelmo

// Reports a failed condition of the calling code and goes on. The file is
// named without its folder: an absolute path in the object code made every
// compile using the macro miss the compiler cache in a clone at another path.
#define KELMO_BASIC_ASSERT(condition)                                                                                  \
    ((condition) ? static_cast<void>(0)                                                                                \
                 : static_cast<void>(::kelmo::BasicAssertFailed(#condition, __FILE_NAME__, __LINE__, __func__)))
