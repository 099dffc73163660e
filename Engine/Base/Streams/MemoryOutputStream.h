#pragma once

// An output stream into a growing byte buffer. Writes overwrite from the
// position up to the buffer's length and append the rest; the position
// never goes beyond the length. A buffer the stream holds alone keeps room
// past what was written, which fields are copied into inline (PassInline),
// without the virtual calls; the room is cut off before the buffer is
// handed out.

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Data.h"

namespace kelmo {

class MemoryOutputStream final : public BaseBinaryOutputStream {
public:
    // A new empty buffer with that initial capacity.
    static Ref<MemoryOutputStream> Create(uint32_t capacity);
    // Writes into an existing buffer from position 0, overwriting its bytes.
    // Pass std::move(ref) to hand the stream your reference (adopt), or the
    // buffer itself for the stream to take a reference of its own. A null
    // buffer gives a new empty one.
    static Ref<MemoryOutputStream> CreateWithData(RefPtr<MutableData> data);

    bool HasSpaceAvailable() override { return true; }
    int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t byte) override;
    uint32_t GetPosition() override;
    // Sets the position when it is not beyond the current length.
    bool SetPosition(uint32_t position) override;

    // The bytes written (borrowed, null when there are none; valid until the
    // next write) and their count (when count is given).
    const uint8_t* GetBytes(uint32_t* count) const;
    // A new malloc block holding a copy of the bytes (the caller frees it with
    // std::free), null when there are none; count receives their number.
    uint8_t* GetBytesCopy(uint32_t& count) const;
    // The buffer, borrowed (holding only the bytes written, then and after);
    // null after TakeData until the next write.
    MutableData* GetData() const noexcept;
    // Hands the buffer to the caller and leaves the stream with no buffer and
    // position 0 (null when it has none).
    RefPtr<MutableData> TakeData();

private:
    MemoryOutputStream(RefPtr<MutableData> data, uint32_t capacity, bool shared)
        : m_pData(std::move(data)),
          m_uiCapacity(capacity),
          m_bShared(shared)
    {
        m_bWindowCopies = true;
        m_uiLength = m_pData ? static_cast<uint32_t>(m_pData->Length()) : 0;
    }
    // The bytes written, those the window took included.
    uint32_t Length() const noexcept;
    MutableData& EnsureData();
    // The position and length from the window, which is then closed.
    void TakeWindow() noexcept;
    // Over the buffer from the position; with room past the length made
    // first when the buffer is the stream's alone.
    void OpenWindow() noexcept;

    RefPtr<MutableData> m_pData;
    uint32_t m_ulPosition = 0;
    // The bytes written; the buffer may hold more (the window's room).
    uint32_t m_uiLength = 0;
    // The initial capacity, for the buffer made again after TakeData.
    uint32_t m_uiCapacity;
    // Someone else sees the buffer (given with a reference of its own, or
    // handed out by GetData): it never holds room past the length.
    bool m_bShared;
};

} // namespace kelmo
