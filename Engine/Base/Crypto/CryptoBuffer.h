#pragma once

// Private helpers of the crypto operations: new result buffers come through
// the allocation guard, so exhausted memory raises "Out of memory"; a
// password is hashed as the UTF-16LE bytes of its code units.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/String.h"

#include <new>
#include <vector>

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

// Bytes that hold a password or are made from one: overwritten before their
// memory is released, so no freed block keeps a copy. Never grown after the
// password is in (a move to a larger block would leave one behind).
class SecretBytes : public std::vector<uint8_t> {
public:
    using std::vector<uint8_t>::vector;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    SecretBytes(SecretBytes&&) = default;
    ~SecretBytes()
    {
        volatile uint8_t* p = data();
        for (size_t i = 0; i < size(); ++i)
            p[i] = 0;
    }
};

// The UTF-16LE bytes of the password without terminator; none for null.
inline SecretBytes PasswordBytes(const String* password)
{
    SecretBytes bytes;
    if (!password)
        return bytes;
    bytes.reserve(size_t(password->Length()) * 2);
    for (char16_t unit : password->View()) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

} // namespace kelmo
