#include "Engine/Base/Streams/BaseBinaryInputStream.h"

#include "Platform/Foundation/Exception.h"

#include <cstring>
#include <limits>

namespace kelmo {

namespace {

constexpr uint64_t kMaxOffset = std::numeric_limits<uint32_t>::max();

uint32_t Saturate(uint64_t value)
{
    return value > kMaxOffset ? static_cast<uint32_t>(kMaxOffset) : static_cast<uint32_t>(value);
}

} // namespace

bool BaseBinaryInputStream::HasBytesAvailable(bool& waitFlag)
{
    waitFlag = false;
    return false;
}

uint32_t BaseBinaryInputStream::GetLength()
{
    return 0;
}

int64_t BaseBinaryInputStream::ReadData(uint8_t*, uint32_t, uint32_t)
{
    return -1;
}

uint8_t BaseBinaryInputStream::ReadByte()
{
    uint8_t byte = 0;
    ReadFixed(&byte, 1);
    return byte;
}

uint32_t BaseBinaryInputStream::GetOffsetPastWindow()
{
    return 0;
}

bool BaseBinaryInputStream::SetOffset(uint32_t)
{
    return false;
}

bool BaseBinaryInputStream::Fail(bool raise)
{
    m_bReadFailed = true;
    if (raise)
        EngineException::RaiseReadError();
    return false;
}

bool BaseBinaryInputStream::ReadExact(uint8_t* buffer, uint32_t count, bool raiseAtEnd)
{
    if (count == 0)
        return true;
    if (m_bReadFailed)
        return Fail(raiseAtEnd);
    uint32_t done = 0;
    while (done < count) {
        bool wait = false;
        if (HasBytesAvailable(wait)) {
            int64_t n = ReadData(buffer, done, count - done);
            if (n <= 0 || n > static_cast<int64_t>(count - done)) {
                // An error of the source, not the end of data: no raise.
                m_bReadFailed = true;
                return false;
            }
            done += static_cast<uint32_t>(n);
        } else if (!wait) {
            return Fail(raiseAtEnd);
        }
        // Otherwise the source is still producing: ask again.
    }
    return true;
}

bool BaseBinaryInputStream::ReadDataEx(uint8_t* buffer, uint32_t offset, uint32_t count, bool raiseAtEnd)
{
    if (count == 0)
        return true;
    return ReadExact(buffer + offset, count, raiseAtEnd);
}

void BaseBinaryInputStream::ReadFixedPastWindow(uint8_t* buffer, uint32_t count)
{
    // A source error ends a typed read as the end of data does: no value is
    // ever assembled from bytes that were not read.
    if (!ReadExact(buffer, count, true))
        EngineException::RaiseReadError();
}

uint64_t BaseBinaryInputStream::ReadULongLong()
{
    uint8_t b[8];
    ReadFixed(b, 8);
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | b[i];
    return value;
}

float BaseBinaryInputStream::ReadFloat()
{
    uint32_t bits = ReadUInt();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double BaseBinaryInputStream::ReadDouble()
{
    uint64_t bits = ReadULongLong();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t BaseBinaryInputStream::MoveKeepingFailure(uint32_t position)
{
    bool failed = m_bReadFailed;
    SetOffset(position);
    m_bReadFailed = m_bReadFailed || failed;
    // Nothing was read since the move, so the window closes without losing
    // the place: a failed stream reads nothing inline.
    if (m_bReadFailed)
        m_pReadAt = m_pReadEnd = nullptr;
    return GetOffset();
}

uint32_t BaseBinaryInputStream::Skip(uint32_t count)
{
    uint32_t offset = GetOffset();
    if (count == 0)
        return offset;
    return MoveKeepingFailure(Saturate(static_cast<uint64_t>(offset) + count));
}

uint32_t BaseBinaryInputStream::Rewind(uint32_t count)
{
    uint32_t offset = GetOffset();
    if (count == 0)
        return offset;
    return MoveKeepingFailure(offset - (count < offset ? count : offset));
}

uint32_t BaseBinaryInputStream::MoveToBoundary(uint32_t base, uint32_t boundary)
{
    uint32_t offset = GetOffset();
    if (boundary == 0)
        return offset;
    // Distance from base, taken mathematically so an offset before base
    // still lands on base + k * boundary.
    int64_t distance = static_cast<int64_t>(offset) - static_cast<int64_t>(base);
    int64_t rest = distance % boundary;
    if (rest < 0)
        rest += boundary;
    if (rest == 0)
        return offset;
    return MoveKeepingFailure(Saturate(static_cast<uint64_t>(offset) + static_cast<uint64_t>(boundary - rest)));
}

uint32_t BaseBinaryInputStream::GetBytesRemainingPastWindow()
{
    uint32_t length = GetLength();
    uint32_t offset = GetOffset();
    return offset < length ? length - offset : 0;
}

} // namespace kelmo
