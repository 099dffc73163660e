/*
 * Formats one assertion report, with null texts replaced by empty ones because strrchr and %s need
 * real strings.
 */
#include "Engine/Base/SelfTest/BasicAssertFailed.h"

#include <cstdio>
#include <cstring>

namespace kelmo {

int32_t BasicAssertFailed(const char* condition, const char* path, int32_t line, const char* function)
{
    const char* file = path ? path : "";
    const char* slash = std::strrchr(file, '/');
    const char* name = slash ? slash + 1 : file;
    int printed = std::printf("Assert failed in %s:%d, '%s', %s, %s", name, static_cast<int>(line),
        condition ? condition : "", function ? function : "", file);
    // The message has no line feed, so line-buffered output would hold it back without this flush.
    std::fflush(stdout);
    return printed;
}

} // namespace kelmo
