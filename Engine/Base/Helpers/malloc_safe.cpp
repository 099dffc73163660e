#include "Engine/Base/Helpers/malloc_safe.h"

#include "Platform/Foundation/Exception.h"

#include <cstdint>

namespace kelmo {

void* malloc_safe(size_t size)
{
    // Sizes above PTRDIFF_MAX cannot be satisfied; refuse them before the
    // allocator sees them (a sanitizing allocator would abort on them).
    if (size > static_cast<size_t>(PTRDIFF_MAX))
        EngineException::RaiseOutOfMemory();
    void* block = std::malloc(size ? size : 1);
    if (!block)
        EngineException::RaiseOutOfMemory();
    return block;
}

} // namespace kelmo
