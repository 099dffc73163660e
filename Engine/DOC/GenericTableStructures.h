#pragma once

// The table-stream structures read into classes that keep their elements
// or contents as bytes: position tables of known element sizes (spelling
// and grammar states, glossary, header, note, smart-tag, cookie and
// bookmark tables), the revision threading (six string tables in a row),
// the revision save ids (PLRSID) and the command customisations (Tcg).

#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/SmallRecords.h"

namespace kelmo {

// n + 1 CPs and n elements of a fixed size, each kept as its bytes.
class GenericPositionTable final : public DOCTableStructure {
public:
    static Ref<GenericPositionTable> Create(const char* className, uint32_t elementLength)
    {
        return adoptRef(new GenericPositionTable(className, elementLength));
    }
    // False unless the bytes are exactly n + 1 CPs and n elements.
    bool Read(MemoryInputStream& view) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return m_className; }
    uint32_t GetElementLength() const { return m_uiElementLength; }
    std::vector<uint32_t> m_pCPs;
    // The elements' bytes, one after another.
    std::vector<uint8_t> m_pElementData;

private:
    GenericPositionTable(const char* className, uint32_t elementLength)
        : m_className(className),
          m_uiElementLength(elementLength)
    {
    }
    const char* m_className;
    uint32_t m_uiElementLength;
};

// The revision threading: the message, style, author-attribute,
// author-value, message-attribute and message-value tables in that order.
// Tables that the length does not reach stay absent. The messages' dates
// and authors, the author attributes' author indexes and the message
// attributes' message indexes are read into their entries (the tables'
// extra data then left empty) where the extra data has their size.
class RmdThreading final : public DOCTableStructure {
public:
    static Ref<RmdThreading> Create() { return adoptRef(new RmdThreading()); }
    bool Read(MemoryInputStream& view) override;
    // False when a typed table's entries and strings differ in number.
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return "RmdThreading"; }
    static constexpr uint32_t kTables = 6;
    enum Table : uint32_t {
        kMessage = 0,
        kStyle = 1,
        kAuthorAttrib = 2,
        kAuthorValue = 3,
        kMessageAttrib = 4,
        kMessageValue = 5,
    };
    std::vector<Ref<DOCStringTable>> m_pTables;
    std::vector<uint8_t> m_pTrailing;
    // Whether each of the three tables is held in its entries below.
    bool m_bTypedMessages = false;
    bool m_bTypedAuthorAttribs = false;
    bool m_bTypedMessageAttribs = false;
    std::vector<MDP> m_pMessages;
    std::vector<int16_t> m_pAuthorIndexes;
    std::vector<uint16_t> m_pMessageIndexes;

private:
    RmdThreading() = default;
};

// A block kept whole under its class's name: the revision save ids
// (PLRSID), or the command customisations (Tcg: a version byte, then the
// Tcg255 bytes).
class DOCByteBlock final : public DOCTableStructure {
public:
    static Ref<DOCByteBlock> Create(const char* className, bool versionByte = false)
    {
        return adoptRef(new DOCByteBlock(className, versionByte));
    }
    bool Read(MemoryInputStream& view) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return m_className; }
    bool m_bVersionByte;
    // nTcgVer for a Tcg.
    uint8_t m_ucVersion = 0;
    std::vector<uint8_t> m_pData;

private:
    DOCByteBlock(const char* className, bool versionByte) : m_bVersionByte(versionByte), m_className(className) { }
    const char* m_className;
};

} // namespace kelmo
