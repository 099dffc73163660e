#pragma once

// Where a chart series takes its values, categories, name or bubble sizes
// from: the BRAI record of a chart substream. Its formula follows every
// move of the cells it reads; the other fields are kept as read. And the
// elements of an array constant (SerAr): a type byte the array reader
// picks the class by, then an 8-byte or string body, each with its text
// as formula text shows it.

#include "Engine/XLS/XLSRecord.h"
#include "Engine/XLS/XLSStrings.h"
#include "Engine/XLS/XLSSubFormula.h"

#include <string>

namespace kelmo {

class XLSFormulaNames;

class BRAI final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x1051;
    static Ref<BRAI> Create() { return adoptRef(new BRAI()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 6 + m_formula->GetLengthWithCCE(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The formula follows the move; the record always stays.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint8_t Getid_() const { return m_id; }
    void Setid_(uint8_t value) { m_id = value; }
    uint8_t Getrt() const { return m_rt; }
    void Setrt(uint8_t value) { m_rt = value; }
    uint16_t Getreserved() const { return m_reserved; }
    void Setreserved(uint16_t value) { m_reserved = value; }
    uint16_t Getifmt() const { return m_ifmt; }
    void Setifmt(uint16_t value) { m_ifmt = value; }
    XLSSubFormula* GetFormula() const { return m_formula.get(); }
    void SetFormula(Ref<XLSSubFormula> formula) { m_formula = std::move(formula); }
    // The formula as text, without "=": sheets and names through names
    // (none: 3-D references read #REF!). An empty formula is the empty
    // text; false, with the reason, when the tokens do not read.
    bool GetFormulaText(const XLSFormulaNames* names, std::u16string& text, std::string* reason = nullptr) const;
    const char* GetClassName() const override { return "BRAI"; }
    void DescribeFields(std::string& out) const override;

private:
    BRAI() : m_formula(XLSSubFormula::Create()) { }
    uint8_t m_id = 0;
    uint8_t m_rt = 0;
    uint16_t m_reserved = 0;
    uint16_t m_ifmt = 0;
    Ref<XLSSubFormula> m_formula;
};

class SerRecord : public XLSRecord {
public:
    static constexpr uint8_t kNil = 0x00;
    static constexpr uint8_t kNum = 0x01;
    static constexpr uint8_t kStr = 0x02;
    static constexpr uint8_t kBool = 0x04;
    static constexpr uint8_t kErr = 0x10;
    // The element class of a type byte; none for any other byte, which
    // makes the whole array unreadable.
    static RefPtr<SerRecord> CreateForType(uint8_t type);
    uint8_t Gettype() const { return m_type; }
    void init(uint8_t type) { m_type = type; }
    // The body alone: the array reader has read the type byte.
    bool ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream*, uint32_t) override { return true; }
    bool WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream*) override { return true; }
    bool WriteToStreamWithType(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream);
    virtual std::u16string GetAsText() const { return std::u16string(); }

protected:
    SerRecord() = default;

private:
    uint8_t m_type = 0;
};

// The four 8-byte bodies: a value byte (Boolean, error), then bytes kept
// and written back as read; SerNil keeps all eight, SerNum holds a double.
class SerFixed : public SerRecord {
public:
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 8; }
    const uint8_t* GetBytes() const { return m_bytes; }

protected:
    SerFixed() = default;
    uint8_t m_bytes[8] = {};
};

class SerNil final : public SerFixed {
public:
    static Ref<SerNil> Create();
    std::u16string GetAsText() const override { return u"0"; }
    const char* GetClassName() const override { return "SerNil"; }

private:
    SerNil() = default;
};

class SerNum final : public SerFixed {
public:
    static Ref<SerNum> Create();
    double Getxnum() const;
    void Setxnum(double value);
    std::u16string GetAsText() const override;
    const char* GetClassName() const override { return "SerNum"; }

private:
    SerNum() = default;
};

// f: any non-zero byte is true; written back as 0 or 1.
class SerBool final : public SerFixed {
public:
    static Ref<SerBool> Create();
    bool Getf() const { return m_bytes[0] != 0; }
    void Setf(bool on) { m_bytes[0] = on ? 1 : 0; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    std::u16string GetAsText() const override { return Getf() ? u"TRUE" : u"FALSE"; }
    const char* GetClassName() const override { return "SerBool"; }

private:
    SerBool() = default;
};

class SerErr final : public SerFixed {
public:
    static Ref<SerErr> Create();
    uint8_t Geterr() const { return m_bytes[0]; }
    void Seterr(uint8_t code) { m_bytes[0] = code; }
    std::u16string GetAsText() const override;
    const char* GetClassName() const override { return "SerErr"; }

private:
    SerErr() = default;
};

class SerStr final : public SerRecord {
public:
    static Ref<SerStr> Create();
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return m_string->GetDataLength(); }
    std::u16string GetString() const { return m_string->GetString(); }
    void SetString(std::u16string_view text) { m_string->SetString(text, true); }
    // The text in quote characters, each quote inside doubled.
    std::u16string GetAsText() const override;
    const char* GetClassName() const override { return "SerStr"; }

private:
    SerStr() : m_string(XLUnicodeString::Create()) { }
    Ref<XLUnicodeString> m_string;
};

} // namespace kelmo
