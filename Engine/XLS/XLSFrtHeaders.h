/*
 * Models the header bytes as reference-counted structures built from smaller ones. Objects come
 * from the static Create methods, and the constructors make the owned flags and range at once, so
 * these parts can be used before anything has been read. GetDataLength has to agree with what
 * WriteToStream puts out. The three range headers share one template and differ only in the range
 * type and in whether a flags word is stored.
 */
#pragma once

// The headers that open the bodies of the later-added (future) records:
// the record number again, a flags word, and reserved words or a range.
// Only the two flag bits of the flags word are written; bits 2-15 are
// read into flags and written 0.

#include "Engine/XLS/XLSCellReferences.h"

namespace kelmo {

// Holds the word in two forms: the booleans, which decide what is written, and the raw word as
// last read. The setters change only the booleans, so the two can disagree until the next
// WriteToStream.
class FrtFlags final : public XLSStructure {
public:
    static Ref<FrtFlags> Create() { return adoptRef(new FrtFlags()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset) override;
    bool WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const override;
    uint32_t GetDataLength() const override { return 2; }
    // Gives a fresh object with default values, not a duplicate; Copy has to follow to carry the
    // contents over.
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    bool GetfFrtRef() const { return fFrtRef; }
    void SetfFrtRef(bool on) { fFrtRef = on; }
    bool GetfFrtAlert() const { return fFrtAlert; }
    void SetfFrtAlert(bool on) { fFrtAlert = on; }
    // Not a reliable view of the current bits: on a new object it still returns 0 after
    // SetfFrtRef(true), until WriteToStream has refreshed it.
    uint16_t Getflags() const { return flags; }
    const char* GetClassName() const override { return "FrtFlags"; }
    void DescribeFields(std::string& out) const override;

private:
    FrtFlags() = default;
    void SetWord(uint16_t word);
    // Built from nothing but the booleans, so the result lies in 0..3 even when 0xFFFF was read.
    uint16_t Word() const { return static_cast<uint16_t>((fFrtRef ? 1 : 0) | (fFrtAlert ? 2 : 0)); }
    bool fFrtRef = false;
    bool fFrtAlert = false;
    uint16_t flags = 0;
};

// Twelve bytes: rt, the flags word and two reserved 32-bit words. The reserved words are written
// back as held, unlike the upper bits of the flags.
class FrtHeader final : public XLSStructure {
public:
    static Ref<FrtHeader> Create(uint16_t rt = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset) override;
    bool WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const override;
    // 10 is rt plus the two reserved words, and the flags add 2. ReadFromData and WriteToData test
    // for the sum, 12, as a literal, so a change of layout must reach them as well.
    uint32_t GetDataLength() const override { return 10 + grbitFrt->GetDataLength(); }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    uint16_t Getrt() const { return rt; }
    void Setrt(uint16_t value) { rt = value; }
    // The object stays owned by the header, and changing it through this pointer changes what the
    // header writes.
    FrtFlags* GetgrbitFrt() const { return grbitFrt.get(); }
    uint32_t Getreserved1() const { return reserved1; }
    void Setreserved1(uint32_t value) { reserved1 = value; }
    uint32_t Getreserved2() const { return reserved2; }
    void Setreserved2(uint32_t value) { reserved2 = value; }
    const char* GetClassName() const override { return "FrtHeader"; }
    void DescribeFields(std::string& out) const override;

private:
    // The flags object must exist from the start, because the read, write, copy and length methods
    // use it without a null test.
    FrtHeader() : grbitFrt(FrtFlags::Create()) { }
    uint16_t rt = 0;
    Ref<FrtFlags> grbitFrt;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
};

// The four-byte form, rt and flags only. It does not override Copy, Match or the buffer methods,
// so those behave as XLSStructure defines them.
class FrtHeaderOld final : public XLSStructure {
public:
    static Ref<FrtHeaderOld> Create(uint16_t rt = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 2 + m_grbitFrt->GetDataLength(); }
    uint16_t Getrt() const { return m_rt; }
    void Setrt(uint16_t value) { m_rt = value; }
    FrtFlags* GetgrbitFrt() const { return m_grbitFrt.get(); }
    const char* GetClassName() const override { return "FrtHeaderOld"; }
    void DescribeFields(std::string& out) const override;

private:
    FrtHeaderOld() : m_grbitFrt(FrtFlags::Create()) { }
    uint16_t m_rt = 0;
    Ref<FrtFlags> m_grbitFrt;
};

// rt, optionally the flags, then a range that moves with the cells (only
// when fFrtRef says the range is meant, for the headers with flags).
template <typename RangeT, bool HasFlags> class FrtRefHeaderBase : public XLSStructure {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // 12 bytes with flags and 10 without. The 8 is the range's share as a fixed number, so a
    // RangeT has to read and write exactly eight bytes.
    uint32_t GetDataLength() const override { return 2 + (HasFlags ? 2 : 0) + 8; }
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint16_t Getrt() const { return m_rt; }
    void Setrt(uint16_t value) { m_rt = value; }
    // For a header without flags this still returns an object, but setting bits on it affects
    // neither the written bytes nor MoveReferences.
    FrtFlags* GetgrbitFrt() const { return m_grbitFrt.get(); }
    RangeT* Getref8() const { return m_ref8.get(); }
    void DescribeFields(std::string& out) const override;

protected:
    // Both parts are made whatever HasFlags says, which lets the shared methods name m_grbitFrt in
    // either case.
    FrtRefHeaderBase() : m_grbitFrt(FrtFlags::Create()), m_ref8(RangeT::Create()) { }
    uint16_t m_rt = 0;
    Ref<FrtFlags> m_grbitFrt;
    Ref<RangeT> m_ref8;
};

// The form with a Ref8 range; fFrtRef has to be set for the range to follow moved cells.
class FrtRefHeader final : public FrtRefHeaderBase<Ref8, true> {
public:
    static Ref<FrtRefHeader> Create() { return adoptRef(new FrtRefHeader()); }
    const char* GetClassName() const override { return "FrtRefHeader"; }

private:
    FrtRefHeader() = default;
};

// Same layout and move rule as FrtRefHeader, with Ref8U as the range type.
class FrtRefHeaderU final : public FrtRefHeaderBase<Ref8U, true> {
public:
    static Ref<FrtRefHeaderU> Create() { return adoptRef(new FrtRefHeaderU()); }
    const char* GetClassName() const override { return "FrtRefHeaderU"; }

private:
    FrtRefHeaderU() = default;
};

// Has no flags word, so it is two bytes shorter than the other two and its range takes part in
// every move.
class FrtRefHeaderNoGrbit final : public FrtRefHeaderBase<Ref8U, false> {
public:
    static Ref<FrtRefHeaderNoGrbit> Create() { return adoptRef(new FrtRefHeaderNoGrbit()); }
    const char* GetClassName() const override { return "FrtRefHeaderNoGrbit"; }

private:
    FrtRefHeaderNoGrbit() = default;
};

} // namespace kelmo
