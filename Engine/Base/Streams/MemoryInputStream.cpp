/*
 * Serves reads from a block of memory and keeps the position in one of two places: a window of raw
 * pointers, which single-byte reads advance directly, or m_uiPosition while the window is closed.
 * The slower calls fold the window into m_uiPosition, check and move it, then open the window
 * again. Views cut from a stream point into the same bytes and carry a reference to what keeps
 * them alive, or none when the bytes are borrowed.
 */
#include "Engine/Base/Streams/MemoryInputStream.h"

#include "Platform/Foundation/Exception.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace kelmo {

// Null bytes force length and offset to 0 and ownership off, so the stream is empty and GetBytes
// stays null.
MemoryInputStream::MemoryInputStream(
    const uint8_t* bytes, uint32_t offset, uint32_t length, bool owns, RefPtr<Object> keepAlive)
    : m_pData_(bytes),
      m_uiDataLength(bytes ? length : 0),
      m_uiDataOffset(bytes ? offset : 0),
      m_bOwnsData(owns && bytes),
      m_pKeepAlive(std::move(keepAlive))
{
    OpenWindow();
}

void MemoryInputStream::TakeWindow() noexcept
{
    // Read before the pointers are cleared: Position derives from m_pReadAt while it is set, and
    // inline reads have moved only that pointer.
    m_uiPosition = Position();
    m_pReadAt = m_pReadEnd = nullptr;
}

void MemoryInputStream::OpenWindow() noexcept
{
    // A position equal to the length still opens an empty, non-null window; one beyond it, which
    // SetOffset allows, stays in m_uiPosition alone, as no pointer may go past the end.
    if (m_bReadFailed || !m_pData_ || m_uiPosition > m_uiDataLength) {
        m_pReadAt = m_pReadEnd = nullptr;
        return;
    }
    m_pReadOrigin = GetBytes();
    m_pReadAt = m_pReadOrigin + m_uiPosition;
    m_pReadEnd = m_pReadOrigin + m_uiDataLength;
}

MemoryInputStream::~MemoryInputStream()
{
    if (m_bOwnsData)
        std::free(const_cast<uint8_t*>(m_pData_));
}

Ref<MemoryInputStream> MemoryInputStream::Create(const uint8_t* bytes, uint32_t length)
{
    return adoptRef(new MemoryInputStream(bytes, 0, length, false, nullptr));
}

Ref<MemoryInputStream> MemoryInputStream::Create(const uint8_t* bytes, uint32_t offset, uint32_t length)
{
    return adoptRef(new MemoryInputStream(bytes, offset, length, false, nullptr));
}

Ref<MemoryInputStream> MemoryInputStream::Create(uint8_t* bytes, uint32_t offset, uint32_t length, bool owns)
{
    return adoptRef(new MemoryInputStream(bytes, offset, length, owns, nullptr));
}

Ref<MemoryInputStream> MemoryInputStream::CreateWithData(Ref<Data> data)
{
    size_t size = data->Length();
    // Clamped, since a plain cast would wrap: 0x100000005 bytes would appear as 5.
    uint32_t length = size > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                  : static_cast<uint32_t>(size);
    const uint8_t* bytes = data->Bytes();
    return adoptRef(new MemoryInputStream(bytes, 0, length, false, RefPtr<Object>(std::move(data))));
}

bool MemoryInputStream::HasBytesAvailable(bool& waitFlag)
{
    waitFlag = false;
    return !m_bReadFailed && Position() < m_uiDataLength;
}

int64_t MemoryInputStream::ReadData(uint8_t* buffer, uint32_t offset, uint32_t count)
{
    if (m_bReadFailed)
        return -1;
    TakeWindow();
    uint32_t left = GetBytesRemaining();
    // A short read is no failure: 16 asked with 10 left copies 10 and returns 10, and the next
    // call returns 0.
    uint32_t n = count < left ? count : left;
    if (n > 0) {
        std::memcpy(buffer + offset, GetBytes() + m_uiPosition, n);
        m_uiPosition += n;
    }
    OpenWindow();
    return n;
}

bool MemoryInputStream::ReadExact(uint8_t* buffer, uint32_t count, bool raiseAtEnd)
{
    if (count == 0)
        return true;
    TakeWindow();
    // The one bound check: compares the count with the bytes left, so no sum
    // can wrap.
    if (m_bReadFailed || count > GetBytesRemaining())
        return Fail(raiseAtEnd);
    const uint8_t* from = GetBytes() + m_uiPosition;
    // The typed reads' sizes copied inline: most reads are of one field.
    switch (count) {
    case 1:
        *buffer = *from;
        break;
    case 2:
        std::memcpy(buffer, from, 2);
        break;
    case 4:
        std::memcpy(buffer, from, 4);
        break;
    case 8:
        std::memcpy(buffer, from, 8);
        break;
    default:
        std::memcpy(buffer, from, count);
    }
    m_uiPosition += count;
    OpenWindow();
    return true;
}

uint8_t MemoryInputStream::ReadByte()
{
    // Unequal pointers mean an open window with at least one byte; a closed or used-up one takes
    // the checked path.
    if (m_pReadAt != m_pReadEnd)
        return *m_pReadAt++;
    TakeWindow();
    if (m_bReadFailed || m_uiPosition >= m_uiDataLength)
        Fail(true);
    uint8_t byte = GetBytes()[m_uiPosition++];
    OpenWindow();
    return byte;
}

bool MemoryInputStream::SetOffset(uint32_t position)
{
    // OpenWindow must follow: until then Position would still answer from the old window's
    // pointer.
    m_uiPosition = position;
    m_bReadFailed = false;
    OpenWindow();
    return true;
}

Ref<MemoryInputStream> MemoryInputStream::CreateSubStream(uint32_t offset, uint32_t length)
{
    // On a 12-byte stream, offset 8 with length 10 gives 4 bytes, and offset 20 becomes 12 with
    // nothing left.
    if (offset > m_uiDataLength)
        offset = m_uiDataLength;
    uint32_t left = m_uiDataLength - offset;
    if (length > left)
        length = left;
    return adoptRef(new MemoryInputStream(GetBytes(), offset, length, false, KeepAliveOfViews()));
}

RefPtr<Object> MemoryInputStream::KeepAliveOfViews()
{
    // A view of owned or kept-alive bytes holds this stream (or what it
    // holds); a view of borrowed bytes borrows them too.
    return m_bOwnsData ? RefPtr<Object>(this) : m_pKeepAlive;
}

Ref<MemoryInputStream> MemoryInputStream::ReadSubStream(uint32_t length)
{
    TakeWindow();
    // Checked here because CreateSubStream would clamp the length and hand back a shorter view
    // without complaint.
    if (m_bReadFailed || length > GetBytesRemaining())
        Fail(true);
    Ref<MemoryInputStream> view = CreateSubStream(m_uiPosition, length);
    m_uiPosition += length;
    OpenWindow();
    return view;
}

void MemoryInputStream::ReadSubStreamInto(MemoryInputStream& view, uint32_t length)
{
    TakeWindow();
    if (m_bReadFailed || length > GetBytesRemaining())
        Fail(true);
    if (view.m_bOwnsData)
        std::free(const_cast<uint8_t*>(view.m_pData_));
    // As CreateSubStream makes it.
    view.m_pData_ = GetBytes();
    view.m_uiDataOffset = m_uiPosition;
    view.m_uiDataLength = length;
    view.m_uiPosition = 0;
    view.m_bOwnsData = false;
    view.m_bReadFailed = false;
    view.m_pKeepAlive = KeepAliveOfViews();
    view.OpenWindow();
    m_uiPosition += length;
    OpenWindow();
}

void MemoryInputStream::Release() noexcept
{
    if (m_bOwnsData)
        std::free(const_cast<uint8_t*>(m_pData_));
    // Cleared along with the ownership flag, so the destructor does not free the block again and
    // later reads find an empty stream.
    m_pData_ = nullptr;
    m_uiDataOffset = m_uiDataLength = m_uiPosition = 0;
    m_bOwnsData = false;
    m_pKeepAlive = nullptr;
    m_pReadAt = m_pReadEnd = m_pReadOrigin = nullptr;
}

bool MemoryInputStream::ShareBytes(uint32_t count, std::span<const uint8_t>& bytes, RefPtr<Object>& owner)
{
    TakeWindow();
    if (m_bReadFailed || count > GetBytesRemaining()) {
        OpenWindow();
        return false;
    }
    RefPtr<Object> keepAlive = m_pKeepAlive;
    if (m_bOwnsData)
        keepAlive = this;
    // An owning stream offers itself as the owner, so this cast gives null and sharing goes ahead;
    // borrowed bytes have no owner to hand over.
    auto* data = dynamic_cast<const Data*>(keepAlive.get());
    if (!keepAlive || (data && data->IsMutable())) {
        OpenWindow();
        return false;
    }
    bytes = std::span<const uint8_t>(GetBytes() + m_uiPosition, count);
    owner = std::move(keepAlive);
    m_uiPosition += count;
    OpenWindow();
    return true;
}

} // namespace kelmo
