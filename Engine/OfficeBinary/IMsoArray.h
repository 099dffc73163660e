#pragma once

// An OfficeArt array property value: nElems, nElemsAlloc and cbElem (each a
// little-endian u16), then the element bytes. An element is cbElem bytes,
// except that cbElem 0xFFF0 stands for 4-byte elements (two 16-bit halves).
// Arrays are shared between a shape and its copies and never changed in
// place.

#include "Platform/Foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelmo {

class IMsoArray : public Object {
public:
    static constexpr uint16_t kCompactElementSize = 0xFFF0;
    static constexpr uint32_t kHeaderLength = 6;

    // nElemsAlloc is taken as nElems; elements holds nElems whole elements
    // (a shorter buffer keeps only the elements it holds).
    static Ref<IMsoArray> Create(uint16_t cbElem, std::span<const uint8_t> elements);

    // Reads the form at *offset and moves *offset past it; none, with the
    // offset unchanged, when the header or the elements run past the bytes.
    static RefPtr<IMsoArray> ReadFromByteArray(std::span<const uint8_t> bytes, size_t* offset);
    // Writes the form at *offset and moves it on; false, writing nothing,
    // when it does not fit.
    bool WriteToByteArray(std::span<uint8_t> bytes, size_t* offset) const;
    std::vector<uint8_t> ToBytes() const;

    // Six plus the element bytes.
    uint32_t GetLength() const { return kHeaderLength + static_cast<uint32_t>(m_elements.size()); }
    // The element bytes' size.
    uint32_t GetDataLength() const { return static_cast<uint32_t>(m_elements.size()); }
    // A deep copy, owned by the caller.
    Ref<IMsoArray> Clone() const { return adoptRef(new IMsoArray(m_nElems, m_nElemsAlloc, m_cbElem, m_elements)); }
    uint16_t GetElementCount() const { return m_nElems; }
    uint16_t GetAllocatedCount() const { return m_nElemsAlloc; }
    uint16_t GetElementSize() const { return m_cbElem; }
    // The bytes of one element: 4 for the compact size, else cbElem.
    static uint32_t StrideOf(uint16_t cbElem) { return cbElem == kCompactElementSize ? 4u : cbElem; }
    uint32_t GetStride() const { return StrideOf(m_cbElem); }
    // Element i, or an empty span when i is not below the count.
    std::span<const uint8_t> GetElement(uint32_t index) const;
    std::span<const uint8_t> GetBytes() const { return m_elements; }

private:
    IMsoArray(uint16_t nElems, uint16_t nElemsAlloc, uint16_t cbElem, std::vector<uint8_t> elements)
        : m_nElems(nElems),
          m_nElemsAlloc(nElemsAlloc),
          m_cbElem(cbElem),
          m_elements(std::move(elements))
    {
    }

    uint16_t m_nElems;
    uint16_t m_nElemsAlloc;
    uint16_t m_cbElem;
    std::vector<uint8_t> m_elements;
};

} // namespace kelmo
