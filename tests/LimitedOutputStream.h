#pragma once

// An output stream that counts what it is given and fails every write once
// limit bytes went through: for the write paths' failure handling.

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include <cstdint>

namespace kelmo::test {

class LimitedOutputStream final : public BaseBinaryOutputStream {
public:
    static Ref<LimitedOutputStream> Create(uint32_t limit) { return adoptRef(new LimitedOutputStream(limit)); }
    int64_t WriteData(const uint8_t*, uint32_t, uint32_t count) override
    {
        if (m_position + uint64_t { count } > m_limit)
            return -1;
        m_position += count;
        return count;
    }
    bool WriteByte(uint8_t byte) override { return WriteData(&byte, 0, 1) == 1; }
    uint32_t GetPosition() override { return m_position; }

private:
    explicit LimitedOutputStream(uint32_t limit) : m_limit(limit) { }
    uint32_t m_limit;
    uint32_t m_position = 0;
};

} // namespace kelmo::test
