#pragma once

// The abstract byte sink every binary writer works on. Positions and counts
// are unsigned 32-bit: a stream never exceeds 4 GiB, and a write that would
// carry it past that fails.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <cstring>

namespace kelmo {

class BaseBinaryOutputStream : public Object {
public:
    // True when a write can proceed now.
    virtual bool HasSpaceAvailable();
    // Writes count bytes from bytes+offset: the number written, or -1 on an
    // error.
    virtual int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count);
    virtual bool WriteByte(uint8_t byte);
    virtual uint32_t GetPosition();
    // GetPosition, inline while the window is open (a record write asks it
    // around every record).
    uint32_t CurrentPosition()
    {
        return m_pWindow && m_pWindowOrigin ? static_cast<uint32_t>(m_pWindow - m_pWindowOrigin) : GetPosition();
    }
    virtual bool SetPosition(uint32_t position);

    // Writes count zero bytes (true for 0); false when a write failed.
    bool Pad(uint32_t count);
    // Writes zero bytes until (position - base) is a multiple of boundary.
    // A boundary of 0 writes nothing. Answers true, as callers expect,
    // except that a failed write answers false.
    bool PadToBoundary(uint32_t base, uint32_t boundary);

    // A field's write passed over inline, without the virtual calls: true
    // when the stream's window takes these bytes as they are (a buffer
    // copies them in; a sink that compares takes them where they equal the
    // expected ones), false leaving the write to WriteData.
    bool PassInline(const uint8_t* bytes, uint32_t count) noexcept
    {
        if (count == 0 || count > static_cast<uintptr_t>(m_pWindowEnd - m_pWindow))
            return false;
        if (m_bWindowCopies)
            std::memmove(const_cast<uint8_t*>(m_pWindow), bytes, count);
        else if (std::memcmp(bytes, m_pWindow, count) != 0)
            return false;
        m_pWindow += count;
        return true;
    }

protected:
    BaseBinaryOutputStream() = default;

    // [m_pWindow, m_pWindowEnd): the bytes at the position that a write may
    // pass over inline. Empty unless a subclass opens it; one that does keeps
    // its position in step on each of its own calls. A window that copies
    // is the subclass's own writable memory.
    const uint8_t* m_pWindow = nullptr;
    const uint8_t* m_pWindowEnd = nullptr;
    // Where position 0 lies while the window is open, for a subclass that
    // sets it (null: CurrentPosition asks GetPosition).
    const uint8_t* m_pWindowOrigin = nullptr;
    bool m_bWindowCopies = false;
};

} // namespace kelmo
