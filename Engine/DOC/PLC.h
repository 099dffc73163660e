#pragma once

// The position table of the DOC table stream: n + 1 ascending character
// positions with one fixed-size element per interval between them. The
// table keeps its CPs and elements in step through the edits that text
// insertions and deletions make (each later CP moves by the shift given).
// Each concrete table names its element size and makes its elements; a
// GenericPLC keeps elements as raw bytes.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class PLCElement : public Object {
public:
    // False in the base: a table whose elements cannot read fails to read.
    virtual bool Read(BaseBinaryInputStream& stream);
    virtual bool Write(BaseBinaryOutputStream& stream) const;

protected:
    PLCElement() = default;
};

class PLC : public Object {
public:
    virtual uint32_t GetElementCount() const { return static_cast<uint32_t>(m_pElements.size()); }
    virtual uint32_t GetElementLength() const { return 0; }
    virtual RefPtr<PLCElement> CreateElement() { return nullptr; }
    // A new element read from the stream, or none when it cannot be read.
    virtual RefPtr<PLCElement> ReadElement(BaseBinaryInputStream& stream, uint32_t index);
    virtual bool WriteElement(const PLCElement& element, BaseBinaryOutputStream& stream) const;
    virtual uint32_t DeleteElementEx(uint32_t index, uint32_t shift);

    // Reads lcb bytes at the stream's position. Raises Read Error when lcb
    // is more than the stream holds there, so no table is sized beyond the
    // bytes present.
    bool Read(BaseBinaryInputStream& stream, uint32_t lcb);
    bool Write(BaseBinaryOutputStream& stream) const;
    uint32_t GetLength() const;
    void CalculateElementCount(uint32_t lcb);

    uint32_t AddElement(RefPtr<PLCElement> element, uint32_t index);
    void InsertCP(uint32_t cp, uint32_t index, uint32_t shift);
    uint32_t AddCPAndElement(uint32_t cp, RefPtr<PLCElement> element, uint32_t index);
    uint32_t AddElementEx(uint32_t cp, RefPtr<PLCElement> element, uint32_t endCP, bool beforeEqual, uint32_t shift);
    uint32_t DeleteElement(uint32_t index);
    int32_t FindElementByPosition(uint32_t cp, bool exact) const;
    PLCElement* GetElementByPosition(uint32_t cp) const;
    uint32_t GetElementPosition(uint32_t index) const;
    void Empty();

    PLCElement* GetElement(uint32_t index) const
    {
        return index < m_pElements.size() ? m_pElements[index].get() : nullptr;
    }
    bool HasCPs() const { return m_bHasCPs; }

    uint32_t m_uiElements = 0;
    std::vector<uint32_t> m_pCPs;
    bool m_bHasCPs = false;
    std::vector<RefPtr<PLCElement>> m_pElements;

protected:
    PLC() = default;
};

class GenericPLCElement final : public PLCElement {
public:
    static Ref<GenericPLCElement> Create() { return adoptRef(new GenericPLCElement()); }
    bool Read(BaseBinaryInputStream& stream, uint32_t length);
    bool Write(BaseBinaryOutputStream& stream) const override;
    std::vector<uint8_t> m_pData;

private:
    GenericPLCElement() = default;
};

class GenericPLC final : public PLC {
public:
    static Ref<GenericPLC> init(uint32_t elementLength) { return adoptRef(new GenericPLC(elementLength)); }
    uint32_t GetElementCount() const override { return m_uiElements; }
    uint32_t GetElementLength() const override { return m_uiElementLength; }
    RefPtr<PLCElement> CreateElement() override { return GenericPLCElement::Create(); }
    RefPtr<PLCElement> ReadElement(BaseBinaryInputStream& stream, uint32_t index) override;
    uint32_t m_uiElementLength;

private:
    explicit GenericPLC(uint32_t elementLength) : m_uiElementLength(elementLength) { }
};

} // namespace kelmo
