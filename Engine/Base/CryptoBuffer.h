#pragma once

// Private helper of the crypto operations: new result buffers come through
// the allocation guard, so exhausted memory raises "Out of memory".

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Exception.h"

#include <new>

namespace kelmo {

inline Ref<MutableData> NewCryptoBuffer(size_t length)
{
    try {
        Ref<MutableData> buffer = MutableData::Create(length);
        buffer->SetLength(length);
        return buffer;
    } catch (const std::bad_alloc&) {
        EngineException::RaiseOutOfMemory();
    } catch (const std::length_error&) {
        EngineException::RaiseOutOfMemory();
    }
}

} // namespace kelmo
