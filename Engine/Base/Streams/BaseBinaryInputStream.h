#pragma once

// The abstract byte source every binary reader works on. Offsets, lengths
// and counts are unsigned 32-bit: a stream never exceeds 4 GiB. Multi-byte
// values are little-endian.
//
// Contract of the reads:
// - The typed reads (ReadShort ... ReadDouble) and ReadByte either deliver
//   every byte they need or raise the engine's Read Error; they never return
//   a value assembled from missing bytes.
// - Failure sticks: after one read runs short, every later read fails
//   without moving (HasReadFailed), so a record can be read field by field
//   and checked once. Only an explicit SetOffset (or ClearReadFailure) starts
//   reading afresh; the relative moves Skip, Rewind and MoveToBoundary keep
//   the failure.
// - Position arithmetic saturates at 0xFFFFFFFF instead of wrapping.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <cstring>

namespace kelmo {

class BaseBinaryInputStream : public Object {
public:
    // True when a read can deliver at least one byte now. When false,
    // waitFlag tells whether more bytes may still come (true: ask again) or
    // the data has ended (false).
    virtual bool HasBytesAvailable(bool& waitFlag);
    // Total length in bytes.
    virtual uint32_t GetLength();
    // Reads at most count bytes into buffer+offset: the number read, 0 at the
    // end of data, -1 on an error (a failed stream included).
    virtual int64_t ReadData(uint8_t* buffer, uint32_t offset, uint32_t count);
    // The next byte; raises Read Error at the end of data.
    virtual uint8_t ReadByte();
    // The read position: inline while the window is open (a record walk asks
    // it around every field), else the subclass's GetOffsetPastWindow.
    uint32_t GetOffset()
    {
        return m_pReadAt ? static_cast<uint32_t>(m_pReadAt - m_pReadOrigin) : GetOffsetPastWindow();
    }
    // Moves the read position and clears a sticky failure.
    virtual bool SetOffset(uint32_t position);

    // Reads exactly count bytes into buffer+offset. At the end of data it
    // raises Read Error when raiseAtEnd is true and answers false otherwise.
    bool ReadDataEx(uint8_t* buffer, uint32_t offset, uint32_t count, bool raiseAtEnd);

    // The typed reads take a field from the window inline when it holds
    // one; ReadFixed does the rest.
    int16_t ReadShort() { return static_cast<int16_t>(ReadUShort()); }
    uint16_t ReadUShort()
    {
        uint8_t b[2];
        ReadFixed(b, 2);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    int32_t ReadInt() { return static_cast<int32_t>(ReadUInt()); }
    uint32_t ReadUInt()
    {
        uint8_t b[4];
        ReadFixed(b, 4);
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16)
            | (static_cast<uint32_t>(b[3]) << 24);
    }
    // ReadByte, without the virtual call while the window holds a byte.
    uint8_t ReadByteInline()
    {
        if (m_pReadAt != m_pReadEnd)
            return *m_pReadAt++;
        return ReadByte();
    }
    // count bytes of fixed fields in one bound check, raising Read Error
    // as the typed reads do (a record header's eight).
    void ReadFixedBytes(uint8_t* buffer, uint32_t count) { ReadFixed(buffer, count); }
    // The next count bytes where they lie, moving past them, when the read
    // window holds them all (a table read in one pass); else null, nothing
    // moved, and the reader takes them with ReadFixedBytes.
    const uint8_t* TakeInPlace(uint32_t count) noexcept
    {
        if (count > static_cast<uintptr_t>(m_pReadEnd - m_pReadAt))
            return nullptr;
        const uint8_t* bytes = m_pReadAt;
        m_pReadAt += count;
        return bytes;
    }
    uint64_t ReadULongLong();
    float ReadFloat();
    double ReadDouble();

    // Moves forward by count (saturating at 0xFFFFFFFF; a position past the
    // end is allowed and later reads fail); returns the new offset.
    uint32_t Skip(uint32_t count);
    // Moves back by count, stopping at 0; returns the new offset.
    uint32_t Rewind(uint32_t count);
    // Moves forward to the next multiple of boundary counted from base;
    // returns the new offset. A boundary of 0 leaves the offset alone.
    uint32_t MoveToBoundary(uint32_t base, uint32_t boundary);

    // Bytes between the read position and the length (0 when at or past it):
    // inline while the window is open, which then runs to the length.
    uint32_t GetBytesRemaining()
    {
        return m_pReadAt ? static_cast<uint32_t>(m_pReadEnd - m_pReadAt) : GetBytesRemainingPastWindow();
    }

    bool HasReadFailed() const noexcept { return m_bReadFailed; }
    void ClearReadFailure() noexcept { m_bReadFailed = false; }

protected:
    BaseBinaryInputStream() = default;

    // Reads exactly count bytes into buffer (raising or answering false as
    // ReadDataEx does). The base loops over HasBytesAvailable and ReadData;
    // a stream that can check its bounds up front overrides it.
    virtual bool ReadExact(uint8_t* buffer, uint32_t count, bool raiseAtEnd);
    // The position and the bytes left while the window is closed.
    virtual uint32_t GetOffsetPastWindow();
    // Virtual so that a stream that knows its bounds answers in one call.
    virtual uint32_t GetBytesRemainingPastWindow();
    // Marks the stream failed and raises Read Error when raise is true;
    // answers false otherwise.
    bool Fail(bool raise);

    bool m_bReadFailed = false;
    // [m_pReadAt, m_pReadEnd): bytes at the position that the typed reads
    // take inline, without the virtual call. Empty unless a subclass opens
    // it; one that does keeps its position in step on each of its own
    // calls, and opens it only while no read has failed. An open window
    // ends at the stream's length, and m_pReadOrigin is where offset 0
    // would lie.
    const uint8_t* m_pReadAt = nullptr;
    const uint8_t* m_pReadEnd = nullptr;
    const uint8_t* m_pReadOrigin = nullptr;

private:
    void ReadFixed(uint8_t* buffer, uint32_t count)
    {
        if (count <= static_cast<uintptr_t>(m_pReadEnd - m_pReadAt)) {
            std::memcpy(buffer, m_pReadAt, count);
            m_pReadAt += count;
            return;
        }
        ReadFixedPastWindow(buffer, count);
    }
    void ReadFixedPastWindow(uint8_t* buffer, uint32_t count);
    // Moves to position without clearing a failure (the relative moves).
    uint32_t MoveKeepingFailure(uint32_t position);
};

} // namespace kelmo
