#pragma once

// A sink that keeps nothing: it answers whether what is written equals the
// given bytes. Writers that seek back to patch a length are followed: a
// byte that differs stays a difference until a later write at its place
// matches. A write past the bytes, or more differing spans than are worth
// tracking, ends the comparison. While nothing differs, the expected bytes
// from the position on are the stream's inline window, so a field that
// matches (a length patched in place too) costs no virtual call.

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kelmo {

class ComparingOutputStream final : public BaseBinaryOutputStream {
public:
    // expected must outlive the stream.
    static Ref<ComparingOutputStream> Create(const uint8_t* expected, uint32_t length);

    bool HasSpaceAvailable() override { return !m_bFailed; }
    int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t byte) override;
    uint32_t GetPosition() override
    {
        TakeWindow();
        return m_position;
    }
    bool SetPosition(uint32_t position) override;

    // Every expected byte written and equal, and nothing past them.
    bool Matches() noexcept
    {
        TakeWindow();
        return !m_bFailed && m_written == m_length && m_differing.empty();
    }

private:
    ComparingOutputStream(const uint8_t* expected, uint32_t length) : m_expected(expected), m_length(length)
    {
        OpenWindow();
    }

    void Clear(uint32_t begin, uint32_t end);
    int64_t Compare(const uint8_t* source, uint32_t count);
    // What was passed inline moves the position (and the end of what was
    // written); the window is then closed until OpenWindow.
    void TakeWindow() noexcept;
    // Opens the window when the next write may pass inline.
    void OpenWindow() noexcept;

    const uint8_t* m_expected;
    uint32_t m_length;
    uint32_t m_position = 0;
    // The end of what has been written.
    uint32_t m_written = 0;
    // Spans [begin, end) whose last write differed, in order, disjoint.
    std::vector<std::pair<uint32_t, uint32_t>> m_differing;
    bool m_bFailed = false;
};

} // namespace kelmo
