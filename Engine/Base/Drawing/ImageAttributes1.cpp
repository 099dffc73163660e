#include "Engine/Base/Drawing/ImageAttributes1.h"

#include "Engine/Base/Streams/LittleEndian.h"

#include <cstdint>
#include <cstring>

namespace kelmo {

namespace {

using LittleEndian::LoadU16;
using LittleEndian::LoadU32;
using LittleEndian::StoreU16;
using LittleEndian::StoreU32;

} // namespace

Ref<ImageAttributes1> ImageAttributes1::Clone() const
{
    Ref<ImageAttributes1> clone = Create();
    Copy(clone);
    return clone;
}

void ImageAttributes1::Copy(ImageAttributes1& other) const
{
    other.m_type = m_type;
    other.m_pData = m_pData;
    other.m_uiOriginalWidth = m_uiOriginalWidth;
    other.m_uiOriginalHeight = m_uiOriginalHeight;
    other.m_usXRatio = m_usXRatio;
    other.m_usYRatio = m_usYRatio;
}

bool ImageAttributes1::Match(const ImageAttributes1& other) const
{
    size_t length = m_pData ? m_pData->Length() : 0;
    size_t otherLength = other.m_pData ? other.m_pData->Length() : 0;
    if (length != otherLength)
        return false;
    if (length && std::memcmp(m_pData->Bytes(), other.m_pData->Bytes(), length) != 0)
        return false;
    return m_uiOriginalWidth == other.m_uiOriginalWidth && m_uiOriginalHeight == other.m_uiOriginalHeight
        && m_usXRatio == other.m_usXRatio && m_usYRatio == other.m_usYRatio && m_type == other.m_type;
}

int32_t ImageAttributes1::GetWidth() const
{
    return static_cast<int32_t>(static_cast<double>(m_uiOriginalWidth) * m_usXRatio / 1000.0);
}

int32_t ImageAttributes1::GetHeight() const
{
    return static_cast<int32_t>(static_cast<double>(m_uiOriginalHeight) * m_usYRatio / 1000.0);
}

uint32_t ImageAttributes1::GetLength(const void*) const
{
    return kFixedLength + static_cast<uint32_t>(m_pData ? m_pData->Length() : 0);
}

bool ImageAttributes1::Read(std::span<const uint8_t> bytes, uint32_t& offset, const void*)
{
    if (offset > bytes.size() || bytes.size() - offset < kFixedLength)
        return false;
    const uint8_t* p = bytes.data() + offset;
    uint32_t count = LoadU32(p + 10);
    // The picture bytes must lie inside what the caller holds.
    if (bytes.size() - offset - kFixedLength < count)
        return false;
    m_uiOriginalWidth = static_cast<int16_t>(LoadU16(p));
    m_uiOriginalHeight = static_cast<int16_t>(LoadU16(p + 2));
    m_usXRatio = LoadU16(p + 4);
    m_usYRatio = LoadU16(p + 6);
    m_type = LoadU16(p + 8);
    if (count)
        m_pData = Data::Create(bytes.subspan(offset + kFixedLength, count));
    else
        m_pData = nullptr;
    offset += kFixedLength + count;
    return true;
}

bool ImageAttributes1::Write(std::span<uint8_t> bytes, uint32_t& offset, const void*) const
{
    if (m_pData && m_pData->Length() > UINT32_MAX - kFixedLength)
        return false;
    uint32_t length = GetLength();
    if (offset > bytes.size() || bytes.size() - offset < length)
        return false;
    uint8_t* p = bytes.data() + offset;
    uint32_t count = length - kFixedLength;
    StoreU16(p, static_cast<uint16_t>(m_uiOriginalWidth));
    StoreU16(p + 2, static_cast<uint16_t>(m_uiOriginalHeight));
    StoreU16(p + 4, m_usXRatio);
    StoreU16(p + 6, m_usYRatio);
    StoreU16(p + 8, static_cast<uint16_t>(m_type));
    StoreU32(p + 10, count);
    if (count)
        std::memcpy(p + kFixedLength, m_pData->Bytes(), count);
    offset += length;
    return true;
}

ImageAttributes1* ImageHolder::GetImage()
{
    if (!m_pImage)
        SetupImage();
    return m_pImage.get();
}

} // namespace kelmo
