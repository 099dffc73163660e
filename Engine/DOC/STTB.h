#pragma once

// The string table of the DOC table stream and the counted 16-bit string
// Xst. An extended table (fExtend 0xFFFF) holds 16-bit strings with a
// 16-bit length; the other form (the font table's) a one-byte length and
// a zero-terminated string. cbExtra bytes of extra data follow each
// string; the base skips them on reading and writes zeros, GenericSTTB
// keeps them.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class StringTableEntry : public Object {
public:
    static Ref<StringTableEntry> Create() { return adoptRef(new StringTableEntry()); }
    static Ref<StringTableEntry> Create(std::u16string text);
    virtual void ReadExtraData(BaseBinaryInputStream& stream, uint32_t length);
    virtual bool WriteExtraData(BaseBinaryOutputStream& stream) const;

    bool m_bHasString = false;
    std::u16string m_psString;
    uint32_t m_ulExtraDataLength = 0;

protected:
    StringTableEntry() = default;
};

class GenericSTTBEntry final : public StringTableEntry {
public:
    static Ref<GenericSTTBEntry> Create() { return adoptRef(new GenericSTTBEntry()); }
    void ReadExtraData(BaseBinaryInputStream& stream, uint32_t length) override;
    bool WriteExtraData(BaseBinaryOutputStream& stream) const override;
    std::vector<uint8_t> m_pData;

private:
    GenericSTTBEntry() = default;
};

class STTB : public Object {
public:
    static Ref<STTB> Create() { return adoptRef(new STTB()); }

    virtual Ref<StringTableEntry> ReadElement(BaseBinaryInputStream& stream, uint32_t cchData);
    virtual uint32_t GetElementLength(const StringTableEntry& entry, uint32_t length) const;
    virtual bool WriteElement(BaseBinaryOutputStream& stream, const StringTableEntry& entry) const;
    virtual void ReadExtraData(BaseBinaryInputStream& stream, StringTableEntry& entry);
    virtual bool WriteExtraData(BaseBinaryOutputStream& stream, const StringTableEntry& entry) const;

    // Raises Read Error when an entry runs past the stream, or the count
    // names more entries than the bytes left could hold.
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_pEntries.size()); }
    int32_t FindStringEntryNoCase(const std::u16string& text) const;
    void AddEntry(Ref<StringTableEntry> entry, uint32_t index);
    uint32_t DeleteEntry(uint32_t index);

    bool m_bExtended = true;
    bool m_b4ByteCDataSize = false;
    std::vector<Ref<StringTableEntry>> m_pEntries;
    uint16_t m_nExtraData = 0;

protected:
    STTB() = default;
};

class GenericSTTB final : public STTB {
public:
    static Ref<GenericSTTB> init(bool fourByteCount = false)
    {
        Ref<GenericSTTB> table = adoptRef(new GenericSTTB());
        table->m_b4ByteCDataSize = fourByteCount;
        return table;
    }
    Ref<StringTableEntry> ReadElement(BaseBinaryInputStream& stream, uint32_t cchData) override;

private:
    GenericSTTB() = default;
};

// A counted string: cch, then cch UTF-16 code units.
class Xst final : public Object {
public:
    static Ref<Xst> init() { return adoptRef(new Xst()); }
    // At most 65,535 units; a longer string keeps its first ones.
    static Ref<Xst> init(const std::u16string& text);
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;
    bool Match(const std::u16string& text, bool ignoreCase) const;
    uint16_t cch = 0;
    std::u16string rgtchar;

private:
    Xst() = default;
};

} // namespace kelmo
