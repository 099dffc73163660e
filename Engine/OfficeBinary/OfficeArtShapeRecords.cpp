#include "Engine/OfficeBinary/OfficeArtShapeRecords.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

template <size_t N> bool OfficeArtFixedRecord<N>::ReadBody(BaseBinaryInputStream* stream)
{
    for (uint32_t* field : Fields())
        *field = MobileHelper::ReadDWordX(stream);
    return true;
}

template <size_t N> bool OfficeArtFixedRecord<N>::WriteBody(BaseBinaryOutputStream* stream)
{
    for (uint32_t* field : Fields())
        if (!MobileHelper::WriteDWord(stream, *field))
            return false;
    return true;
}

template <size_t N> void OfficeArtFixedRecord<N>::DescribeFields(std::string& out) const
{
    std::array<uint32_t, N> values = Values();
    std::array<const char*, N> names = FieldNames();
    for (size_t i = 0; i < N; ++i)
        out += std::string(" ") + names[i] + "="
            + (AreFieldsSigned() ? std::to_string(static_cast<int32_t>(values[i])) : std::to_string(values[i]));
}

template class OfficeArtFixedRecord<2>;
template class OfficeArtFixedRecord<4>;
template class OfficeArtFixedRecord<6>;

// The coordinates are signed fields read and written as their 32 bits.
std::array<uint32_t*, 4> OfficeArtFSPGR::Fields()
{
    return { reinterpret_cast<uint32_t*>(&xLeft), reinterpret_cast<uint32_t*>(&yTop),
        reinterpret_cast<uint32_t*>(&xRight), reinterpret_cast<uint32_t*>(&yBottom) };
}

bool OfficeArtFSPGR::Match(const OfficeArtBase& other) const
{
    auto* group = dynamic_cast<const OfficeArtFSPGR*>(&other);
    return group && rh.Match(other.rh) && Values() == group->Values();
}

std::array<uint32_t*, 4> OfficeArtChildAnchor::Fields()
{
    return { reinterpret_cast<uint32_t*>(&xLeft_), reinterpret_cast<uint32_t*>(&yTop_),
        reinterpret_cast<uint32_t*>(&xRight_), reinterpret_cast<uint32_t*>(&yBottom_) };
}

bool OfficeArtKeptBytes::Read(BaseBinaryInputStream* stream, uint32_t length)
{
    m_pData = ReadOfficeArtBytes(stream, length);
    m_dwDataLength = m_pData ? length : 0;
    return m_pData != nullptr;
}

bool OfficeArtKeptBytes::Write(BaseBinaryOutputStream* stream) const
{
    return !m_dwDataLength || MobileHelper::WriteData(stream, m_pData->Bytes(), 0, m_dwDataLength);
}

} // namespace kelmo
