#pragma once

// The checked view: an input stream over bytes in memory. Every typed read,
// skip and sub-range goes through one bound check that cannot wrap (the
// position is compared with the bytes left, never pointer + length with the
// end), and a read that does not fit moves nothing and raises Read Error (or
// answers false), after which the stream stays failed (see
// BaseBinaryInputStream). The position may be set anywhere; reads beyond
// the length simply fail.
//
// The bytes are borrowed (the caller keeps them alive), owned (a raw block
// from malloc, freed here), or kept alive through a reference to the object
// that holds them (a Data, or the parent of a sub-view).

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Platform/Foundation/Data.h"

#include <span>

namespace kelmo {

class MemoryInputStream final : public BaseBinaryInputStream {
public:
    // length bytes from the start of the buffer, borrowed.
    static Ref<MemoryInputStream> Create(const uint8_t* bytes, uint32_t length);
    // length bytes beginning at offset, borrowed.
    static Ref<MemoryInputStream> Create(const uint8_t* bytes, uint32_t offset, uint32_t length);
    // The same; with owns true the stream frees the buffer (a malloc block)
    // when it is released.
    static Ref<MemoryInputStream> Create(uint8_t* bytes, uint32_t offset, uint32_t length, bool owns);
    // The bytes of data, kept alive by the reference the stream holds (pass
    // std::move(ref) to hand yours over). Data of 4 GiB or more is seen
    // through its first 0xFFFFFFFF bytes.
    static Ref<MemoryInputStream> CreateWithData(Ref<Data> data);

    ~MemoryInputStream() override;

    bool HasBytesAvailable(bool& waitFlag) override;
    uint32_t GetLength() override { return m_uiDataLength; }
    int64_t ReadData(uint8_t* buffer, uint32_t offset, uint32_t count) override;
    uint8_t ReadByte() override;
    bool SetOffset(uint32_t position) override;

    // The readable bytes (borrowed; valid while the stream lives).
    const uint8_t* GetBytes() const noexcept { return m_pData_ + m_uiDataOffset; }

    // A new view of length bytes at offset within this stream's bytes,
    // clamped to what is there (an offset past the end gives an empty view).
    // It keeps the bytes alive as long as this stream would.
    Ref<MemoryInputStream> CreateSubStream(uint32_t offset, uint32_t length);
    // Cuts the next length bytes as a new view and moves past them. Raises
    // Read Error (and fails this stream) when fewer bytes are left.
    Ref<MemoryInputStream> ReadSubStream(uint32_t length);
    // The same into a view made earlier (by Create or CreateSubStream) that
    // only its maker holds: it now sees the next length bytes of this
    // stream, read afresh from its start, and this stream moves past them.
    // For readers that cut a short-lived view per record; Release lets go
    // of what kept the bytes alive once the view is done with.
    void ReadSubStreamInto(MemoryInputStream& view, uint32_t length);
    void Release() noexcept;
    // The next count bytes as a view of the buffer, moving past them: owner
    // keeps them alive. False, nothing moved, when the bytes are borrowed,
    // may change (a mutable buffer) or fewer are left.
    bool ShareBytes(uint32_t count, std::span<const uint8_t>& bytes, RefPtr<Object>& owner);

protected:
    bool ReadExact(uint8_t* buffer, uint32_t count, bool raiseAtEnd) override;
    uint32_t GetOffsetPastWindow() override { return Position(); }
    uint32_t GetBytesRemainingPastWindow() override
    {
        uint32_t position = Position();
        return position < m_uiDataLength ? m_uiDataLength - position : 0;
    }

private:
    MemoryInputStream(const uint8_t* bytes, uint32_t offset, uint32_t length, bool owns, RefPtr<Object> keepAlive);
    // What a view of this stream's bytes holds to keep them alive.
    RefPtr<Object> KeepAliveOfViews();

    // The read position, with what the typed reads took inline.
    uint32_t Position() const noexcept
    {
        return m_pReadAt ? static_cast<uint32_t>(m_pReadAt - GetBytes()) : m_uiPosition;
    }
    // Each call that moves the position or fails the stream takes the
    // window's place into m_uiPosition first and opens it again after.
    void TakeWindow() noexcept;
    void OpenWindow() noexcept;

    const uint8_t* m_pData_;
    uint32_t m_uiDataLength;
    uint32_t m_uiDataOffset;
    // The position while the read window is closed.
    uint32_t m_uiPosition = 0;
    bool m_bOwnsData;
    // Holds the object that owns the bytes when they are neither borrowed
    // nor owned here.
    RefPtr<Object> m_pKeepAlive;
};

} // namespace kelmo
