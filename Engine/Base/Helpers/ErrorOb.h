#pragma once

// The error report a document reader or writer fills in: a signed 32-bit
// code and an optional message. Readers set codes only; a non-empty message
// makes the code -1.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class ErrorOb final : public Object {
public:
    // Codes that cross subsystems.
    static constexpr int32_t kErrorNone = 0;
    static constexpr int32_t kErrorMessage = -1;
    static constexpr int32_t kErrorPasswordNeeded = 0x8000;
    static constexpr int32_t kErrorEncryptionUnreadable = 0x8001;
    static constexpr int32_t kErrorWrongPassword = 0x8002;
    static constexpr int32_t kErrorEncryptionUnsupported = 0x8003;

    static Ref<ErrorOb> Create(int32_t code = kErrorNone) { return adoptRef(new ErrorOb(code)); }

    int32_t GetErrorCode() const noexcept { return m_iErrorCode; }
    // Leaves the message alone.
    void SetErrorCode(int32_t code) noexcept { m_iErrorCode = code; }

    // The message, borrowed; null when none.
    String* ErrorString() const noexcept { return m_psError.get(); }

    // Replaces the message. With takeOver the report keeps this very string
    // (a reference of its own); without it, a copy (null stays null, an
    // empty one becomes the shared empty string). The code becomes -1 for a
    // non-empty message and 0 otherwise.
    void SetErrorEx(String* message, bool takeOver);
    // The takeOver form for a reference the caller hands over.
    void SetErrorEx(RefPtr<String>&& message);
    // SetErrorEx(message, true).
    void SetError(RefPtr<String> message) { SetErrorEx(std::move(message)); }

    // Appends text directly to the message (a copy of the text when there
    // is none yet).
    void AppendError(const String* text);

    bool HasError() const noexcept { return m_iErrorCode != 0 || (m_psError && !m_psError->IsEmpty()); }

    // Hands the message to the caller and writes the code to codeOut when
    // given; the report is left with code 0 and no message.
    RefPtr<String> RetrieveError(int32_t* codeOut = nullptr);

private:
    explicit ErrorOb(int32_t code) : m_iErrorCode(code) { }

    int32_t m_iErrorCode;
    RefPtr<String> m_psError;
};

} // namespace kelmo
