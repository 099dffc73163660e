/*
 * Serves a byte vector it owns through the binary input interface. ReadData moves the position and
 * adds to a running total, while SetOffset moves only the position, so skipped bytes are not
 * counted and bytes read twice count twice.
 */
#pragma once

// An input over bytes that counts what is read from it, to show which
// sectors or records a read touches.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kelmo::testsupport {

class CountingInputStream final : public BaseBinaryInputStream {
public:
    static Ref<CountingInputStream> Create(std::vector<uint8_t> bytes)
    {
        return adoptRef(new CountingInputStream(std::move(bytes)));
    }
    bool HasBytesAvailable(bool& waitFlag) override
    {
        waitFlag = false;
        return m_offset < m_bytes.size();
    }
    uint32_t GetLength() override { return static_cast<uint32_t>(m_bytes.size()); }
    // Returns fewer bytes than asked near the end: with 10 bytes and the position at 8, a request
    // for 5 yields 2. The subtraction cannot wrap, because SetOffset refuses positions past the
    // end and reads stop there.
    int64_t ReadData(uint8_t* buffer, uint32_t offset, uint32_t count) override
    {
        uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(m_bytes.size() - m_offset));
        std::memcpy(buffer + offset, m_bytes.data() + m_offset, n);
        m_offset += n;
        m_read += n;
        return n;
    }
    uint32_t GetOffsetPastWindow() override { return m_offset; }
    bool SetOffset(uint32_t position) override
    {
        if (position > m_bytes.size())
            return false;
        m_offset = position;
        return true;
    }
    uint64_t BytesRead() const { return m_read; }

private:
    explicit CountingInputStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { }
    std::vector<uint8_t> m_bytes;
    uint32_t m_offset = 0;
    uint64_t m_read = 0;
};

} // namespace kelmo::testsupport
