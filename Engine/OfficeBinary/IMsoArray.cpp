/*
 * Converts an OfficeArt array between its byte form and an object that holds the element bytes as
 * one block. The stride, not the raw cbElem, gives the size of an element throughout, and an
 * offset moves only when a read or write succeeds.
 */
#include "Engine/OfficeBinary/IMsoArray.h"

#include <algorithm>

namespace kelmo {

namespace {

// Low byte first on any host: 0x34, 0x12 gives 0x1234.
uint16_t ReadU16At(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void WriteU16At(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

Ref<IMsoArray> IMsoArray::Create(uint16_t cbElem, std::span<const uint8_t> elements)
{
    uint32_t stride = StrideOf(cbElem);
    // A cbElem of 0 has stride 0 and would divide by zero, so it counts no elements. With cbElem
    // 0xFFF0 and 10 bytes, the stride is 4, the count 2, and the last 2 bytes are dropped.
    size_t count = stride ? elements.size() / stride : 0;
    if (count > 0xFFFF)
        count = 0xFFFF;
    std::vector<uint8_t> bytes(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(count * stride));
    auto n = static_cast<uint16_t>(count);
    return adoptRef(new IMsoArray(n, n, cbElem, std::move(bytes)));
}

RefPtr<IMsoArray> IMsoArray::ReadFromByteArray(std::span<const uint8_t> bytes, size_t* offset)
{
    size_t at = *offset;
    // The first test keeps the subtraction from wrapping when the offset is past the end.
    if (at > bytes.size() || bytes.size() - at < kHeaderLength)
        return nullptr;
    const uint8_t* header = bytes.data() + at;
    uint16_t nElems = ReadU16At(header);
    uint16_t nElemsAlloc = ReadU16At(header + 2);
    uint16_t cbElem = ReadU16At(header + 4);
    // At most 0xFFFF × 0xFFFF bytes: computed in 64 bits and checked against
    // what is there before anything is allocated.
    uint64_t size = static_cast<uint64_t>(nElems) * StrideOf(cbElem);
    if (size > bytes.size() - at - kHeaderLength)
        return nullptr;
    const uint8_t* first = header + kHeaderLength;
    std::vector<uint8_t> elements(first, first + size);
    *offset = at + kHeaderLength + static_cast<size_t>(size);
    return adoptRef(new IMsoArray(nElems, nElemsAlloc, cbElem, std::move(elements)));
}

bool IMsoArray::WriteToByteArray(std::span<uint8_t> bytes, size_t* offset) const
{
    size_t at = *offset;
    if (at > bytes.size() || bytes.size() - at < GetLength())
        return false;
    uint8_t* header = bytes.data() + at;
    WriteU16At(header, m_nElems);
    WriteU16At(header + 2, m_nElemsAlloc);
    WriteU16At(header + 4, m_cbElem);
    std::copy(m_elements.begin(), m_elements.end(), header + kHeaderLength);
    *offset = at + GetLength();
    return true;
}

std::vector<uint8_t> IMsoArray::ToBytes() const
{
    std::vector<uint8_t> bytes(GetLength());
    size_t offset = 0;
    // Cannot fail: the buffer was made exactly GetLength() long.
    WriteToByteArray(bytes, &offset);
    return bytes;
}

std::span<const uint8_t> IMsoArray::GetElement(uint32_t index) const
{
    uint64_t stride = GetStride();
    // The sum is taken in 64 bits so the largest index cannot wrap; with stride 4 and 8 bytes
    // held, index 1 ends at 8 and passes.
    if (index >= m_nElems || (index + uint64_t { 1 }) * stride > m_elements.size())
        return {};
    return std::span<const uint8_t>(m_elements)
        .subspan(static_cast<size_t>(index * stride), static_cast<size_t>(stride));
}

} // namespace kelmo
