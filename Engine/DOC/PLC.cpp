/*
 * Holds a table of CPs and fixed-size elements, with one CP more than there are elements, and
 * reads, writes, searches and edits it. Element i covers the text from CP i up to CP i + 1, and
 * the last CP closes the final range. Read takes the CPs in one block and then the elements one by
 * one through ReadElement, which a subclass may override as GenericPLC does. The edits keep
 * m_pCPs, m_pElements and m_uiElements in step by changing the CP and the element at the same
 * index.
 */
#include "Engine/DOC/PLC.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

bool PLCElement::Read(BaseBinaryInputStream&)
{
    // An element class without its own Read fails here, which makes the whole table's read return
    // false.
    return false;
}

bool PLCElement::Write(BaseBinaryOutputStream&) const
{
    return false;
}

RefPtr<PLCElement> PLC::ReadElement(BaseBinaryInputStream& stream, uint32_t)
{
    RefPtr<PLCElement> element = CreateElement();
    if (!element || !element->Read(stream))
        return nullptr;
    return element;
}

bool PLC::WriteElement(const PLCElement& element, BaseBinaryOutputStream& stream) const
{
    return element.Write(stream);
}

void PLC::CalculateElementCount(uint32_t lcb)
{
    // Solves lcb = 4 * (n + 1) + n * length for n. With 26-byte elements, an lcb of 64 gives 60 /
    // 30 = 2; an lcb of 70 gives 2 as well, the odd bytes being ignored.
    m_uiElements = lcb < 4 ? 0 : (lcb - 4) / (GetElementLength() + 4);
}

bool PLC::Read(BaseBinaryInputStream& stream, uint32_t lcb)
{
    m_pElements.clear();
    m_pCPs.clear();
    m_bHasCPs = false;
    // Too short for even one CP: an empty table, not an error.
    if (lcb < 4) {
        m_uiElements = 0;
        return true;
    }
    // Checked before anything is sized from lcb, so a wrong length cannot cause a huge allocation.
    // This raises, while a bad element returns false, so callers have to handle both.
    if (lcb > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    CalculateElementCount(lcb);
    std::vector<uint8_t> bytes(4 * (static_cast<size_t>(m_uiElements) + 1));
    stream.ReadDataEx(bytes.data(), 0, static_cast<uint32_t>(bytes.size()), true);
    m_pCPs.resize(static_cast<size_t>(m_uiElements) + 1);
    for (size_t i = 0; i < m_pCPs.size(); ++i)
        m_pCPs[i] = LittleEndian::LoadU32(bytes.data() + 4 * i);
    m_bHasCPs = true;
    // Elements of length 0 make a table of CPs alone: m_uiElements counts the ranges while
    // m_pElements stays empty.
    if (GetElementLength() == 0 || m_uiElements == 0)
        return true;
    m_pElements.reserve(m_uiElements);
    for (uint32_t i = 0; i < m_uiElements; ++i) {
        RefPtr<PLCElement> element = ReadElement(stream, i);
        if (!element)
            return false;
        m_pElements.push_back(std::move(element));
    }
    return true;
}

uint32_t PLC::GetLength() const
{
    const uint32_t count = GetElementCount();
    // An empty table takes no bytes at all, not even its closing CP, in agreement with Write. Two
    // 26-byte elements take 12 + 52 = 64.
    if (count == 0)
        return 0;
    return (count + 1) * 4 + count * GetElementLength();
}

bool PLC::Write(BaseBinaryOutputStream& stream) const
{
    const uint32_t count = GetElementCount();
    if (count == 0)
        return true;
    for (uint32_t i = 0; i <= count; ++i) {
        // A missing CP is written as 0, so the elements still start at the offset that a reader
        // works out from the count.
        const uint32_t cp = i < m_pCPs.size() ? m_pCPs[i] : 0;
        if (!MobileHelper::WriteUInt(&stream, cp))
            return false;
    }
    for (const RefPtr<PLCElement>& element : m_pElements) {
        if (element && !WriteElement(*element, stream))
            return false;
    }
    return true;
}

uint32_t PLC::AddElement(RefPtr<PLCElement> element, uint32_t index)
{
    // An index at or past the end appends. The CPs are not touched here; callers that need one
    // insert it first.
    if (index >= m_pElements.size())
        m_pElements.push_back(std::move(element));
    else
        m_pElements.insert(m_pElements.begin() + index, std::move(element));
    return ++m_uiElements;
}

void PLC::InsertCP(uint32_t cp, uint32_t index, uint32_t shift)
{
    // In place: one move of the later CPs, then the shift added to them.
    const size_t old = std::min<size_t>(static_cast<size_t>(m_uiElements) + 1, m_pCPs.size());
    // Drops CPs beyond the current count plus one, so this has to run before m_uiElements is
    // raised. Inserting 5 at index 1 of 0, 10, 20 with a shift of 3 gives 0, 5, 13, 23.
    m_pCPs.resize(old);
    const size_t at = std::min<size_t>(index, old);
    m_pCPs.insert(m_pCPs.begin() + static_cast<std::ptrdiff_t>(at), cp);
    if (shift) {
        for (size_t i = at + 1; i < m_pCPs.size(); ++i)
            m_pCPs[i] += shift;
    }
    m_bHasCPs = true;
}

uint32_t PLC::AddCPAndElement(uint32_t cp, RefPtr<PLCElement> element, uint32_t index)
{
    InsertCP(cp, index, 0);
    return AddElement(std::move(element), index);
}

uint32_t PLC::AddElementEx(uint32_t cp, RefPtr<PLCElement> element, uint32_t endCP, bool beforeEqual, uint32_t shift)
{
    // The first element needs a closing CP to stand before, and endCP provides it; on later calls
    // endCP is not used.
    if (!m_bHasCPs) {
        m_pCPs.assign(1, endCP);
        m_bHasCPs = true;
    }
    const uint32_t count = GetElementCount();
    uint32_t index = count;
    // The CPs ascend, so the first qualifying index is a binary search.
    const size_t last = std::min<size_t>(count, m_pCPs.empty() ? 0 : m_pCPs.size() - 1);
    auto begin = m_pCPs.begin();
    auto end = begin + static_cast<std::ptrdiff_t>(last + 1);
    // For CP 10 in 0, 10, 20, beforeEqual gives index 1 and otherwise 2. When no CP qualifies, the
    // index stays at count and the new CP goes just ahead of the closing one.
    auto found = beforeEqual ? std::lower_bound(begin, end, cp) : std::upper_bound(begin, end, cp);
    if (found != end)
        index = static_cast<uint32_t>(found - begin);
    InsertCP(cp, index, shift);
    AddElement(std::move(element), index);
    return index;
}

uint32_t PLC::DeleteElementEx(uint32_t index, uint32_t shift)
{
    if (index < m_pElements.size())
        m_pElements.erase(m_pElements.begin() + index);
    if (m_uiElements == 0)
        return 0;
    --m_uiElements;
    if (index < m_pCPs.size()) {
        m_pCPs.erase(m_pCPs.begin() + index);
        // Deleting index 1 of 0, 10, 25, 40 with a shift of 15 leaves 0, 10, 25. With a shift of 0
        // it leaves 0, 25, 40, and the element before takes over the range.
        for (size_t i = index; i < m_pCPs.size(); ++i)
            m_pCPs[i] -= shift;
    }
    return m_uiElements;
}

uint32_t PLC::DeleteElement(uint32_t index)
{
    uint32_t shift = 0;
    // The shift is the width of the deleted element's own range, so the later ranges close up over
    // it.
    if (static_cast<size_t>(index) + 1 < m_pCPs.size())
        shift = m_pCPs[index + 1] - m_pCPs[index];
    return DeleteElementEx(index, shift);
}

int32_t PLC::FindElementByPosition(uint32_t cp, bool exact) const
{
    const uint32_t count = GetElementCount();
    if (count == 0 || m_pCPs.size() < static_cast<size_t>(count) + 1)
        return -1;
    for (uint32_t i = 0; i < count; ++i) {
        // The range is half-open. In 0, 10, 25, CP 12 finds element 1 only when exact is false,
        // and the closing CP 25 finds nothing either way.
        if (exact ? m_pCPs[i] == cp : (m_pCPs[i] <= cp && cp < m_pCPs[i + 1]))
            return static_cast<int32_t>(i);
    }
    return -1;
}

PLCElement* PLC::GetElementByPosition(uint32_t cp) const
{
    int32_t index = FindElementByPosition(cp, true);
    return index < 0 ? nullptr : GetElement(static_cast<uint32_t>(index));
}

uint32_t PLC::GetElementPosition(uint32_t index) const
{
    if (!m_bHasCPs)
        return 0;
    // An index equal to the count is allowed and gives the closing CP, the end of the last range.
    if (index > GetElementCount() || index >= m_pCPs.size())
        return 0xFFFFFFFF;
    return m_pCPs[index];
}

void PLC::Empty()
{
    m_pElements.clear();
    m_uiElements = 0;
}

bool GenericPLCElement::Read(BaseBinaryInputStream& stream, uint32_t length)
{
    m_pData.resize(length);
    // A length of 0 succeeds without touching the stream.
    return length == 0 || stream.ReadDataEx(m_pData.data(), 0, length, true);
}

bool GenericPLCElement::Write(BaseBinaryOutputStream& stream) const
{
    return m_pData.empty()
        || MobileHelper::WriteData(&stream, m_pData.data(), 0, static_cast<uint32_t>(m_pData.size()));
}

RefPtr<PLCElement> GenericPLC::ReadElement(BaseBinaryInputStream& stream, uint32_t)
{
    Ref<GenericPLCElement> element = GenericPLCElement::Create();
    // An element does not know its own size, so the table passes m_uiElementLength, which has to
    // be set before the table is read.
    if (!element->Read(stream, m_uiElementLength))
        return nullptr;
    return element;
}

} // namespace kelmo
