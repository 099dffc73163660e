#pragma once

// The formula tokens (Ptg), one class per token family. A token reads and
// writes its body after the token number (the number itself is the
// parser's), its share of the extra data behind the token array, and
// renders itself on the text stack.

#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSPtgStack.h"
#include "Engine/XLS/XLS_2_5/RgceStructures.h"

#include <string>
#include <vector>

namespace kelmo {

// PtgExp (1) and PtgTbl (2): the cell whose formula this cell shows.
class PtgExp final : public PtgRecord {
public:
    static Ref<PtgExp> Create(uint32_t number) { return adoptRef(new PtgExp(number)); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint16_t Getrow() const { return m_row; }
    uint16_t Getcol() const { return m_col; }
    void Setrow(uint16_t value) { m_row = value; }
    void Setcol(uint16_t value) { m_col = value; }
    const char* GetClassName() const override { return m_ptgRecordNumber == 2 ? "PtgTbl" : "PtgExp"; }
    void DescribeFields(std::string& out) const override;
    // The cell pointed at follows a move of its own sheet.
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row) override;

private:
    explicit PtgExp(uint32_t number) { m_ptgRecordNumber = number; }
    uint16_t m_row = 0;
    uint16_t m_col = 0;
};

// The operators 0x03 to 0x15, without a body.
class PtgOperator final : public PtgRecord {
public:
    static Ref<PtgOperator> Create(uint32_t number) { return adoptRef(new PtgOperator(number)); }
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext& context, uint16_t col, uint16_t row) override;
    const char* GetClassName() const override;

private:
    explicit PtgOperator(uint32_t number) { m_ptgRecordNumber = number; }
    bool IntersectLabels(XLSPtgStack& stack);
};

class PtgMissArg final : public PtgRecord {
public:
    static Ref<PtgMissArg> Create() { return adoptRef(new PtgMissArg()); }
    // An empty argument, as typed.
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    const char* GetClassName() const override { return "PtgMissArg"; }

private:
    PtgMissArg() { m_ptgRecordNumber = 0x16; }
};

class PtgStr final : public PtgRecord {
public:
    static Ref<PtgStr> Create() { return adoptRef(new PtgStr()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    const std::u16string& Getstring() const { return m_psstring; }
    void Setstring(std::u16string text) { m_psstring = std::move(text); }
    const char* GetClassName() const override { return "PtgStr"; }
    void DescribeFields(std::string& out) const override;
    // Between double quotes, each inner double quote doubled.
    static std::u16string QuoteString(std::u16string_view text);

private:
    PtgStr() { m_ptgRecordNumber = 0x17; }
    std::u16string m_psstring;
    // Written as read; bit 0: the characters take two bytes.
    uint8_t m_flags = 0;
};

class PtgErr final : public PtgRecord {
public:
    static Ref<PtgErr> Create() { return adoptRef(new PtgErr()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    uint8_t Geterr() const { return m_err; }
    void Seterr(uint8_t value) { m_err = value; }
    const char* GetClassName() const override { return "PtgErr"; }
    void DescribeFields(std::string& out) const override;

private:
    PtgErr() { m_ptgRecordNumber = 0x1C; }
    uint8_t m_err = 0;
};

class PtgBool final : public PtgRecord {
public:
    static Ref<PtgBool> Create() { return adoptRef(new PtgBool()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    bool GetbooleanValue() const { return m_byte != 0; }
    void SetbooleanValue(bool value) { m_byte = value ? 1 : 0; }
    const char* GetClassName() const override { return "PtgBool"; }
    void DescribeFields(std::string& out) const override;

private:
    PtgBool() { m_ptgRecordNumber = 0x1D; }
    // The byte as read, so a value other than 0 and 1 writes back.
    uint8_t m_byte = 0;
};

class PtgInt final : public PtgRecord {
public:
    static Ref<PtgInt> Create(uint16_t value = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    uint16_t Getvalue() const { return m_value; }
    const char* GetClassName() const override { return "PtgInt"; }
    void DescribeFields(std::string& out) const override;

private:
    PtgInt() { m_ptgRecordNumber = 0x1E; }
    uint16_t m_value = 0;
};

class PtgNum final : public PtgRecord {
public:
    static Ref<PtgNum> Create(double value = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    double Getvalue() const { return m_value; }
    const char* GetClassName() const override { return "PtgNum"; }
    void DescribeFields(std::string& out) const override;
    // The shortest text that reads back as the same double; none for an
    // infinity or NaN, which formula text cannot hold.
    static bool NumberText(double value, std::u16string& text);

private:
    PtgNum() { m_ptgRecordNumber = 0x1F; }
    double m_value = 0;
};

// One value of an array constant: nil 0x00, number 0x01, string 0x02,
// Boolean 0x04, error 0x10, with their bodies as read.
struct SerValue {
    uint8_t type = 0;
    double number = 0;
    std::u16string string;
    uint8_t stringFlags = 0;
    uint8_t code = 0;
    uint8_t reserved[7] = {};
};

class PtgExtraArray final {
public:
    uint8_t m_cols = 0;
    uint16_t m_rows = 0;
    std::vector<SerValue> m_values;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // {a,b;c,d}; false when a value has no text.
    bool GetAsText(std::u16string& text) const;
};

class PtgArray final : public PtgRecord {
public:
    static Ref<PtgArray> Create(uint32_t number) { return adoptRef(new PtgArray(number)); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool ReadExtraFromStream(BaseBinaryInputStream* stream) override;
    bool WriteExtraToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    const PtgExtraArray* GetExtraArray() const { return m_bHasExtra ? &m_ExtraArray : nullptr; }
    void SetExtraArray(PtgExtraArray array)
    {
        m_ExtraArray = std::move(array);
        m_bHasExtra = true;
    }
    const char* GetClassName() const override { return "PtgArray"; }
    void DescribeFields(std::string& out) const override;

private:
    explicit PtgArray(uint32_t number) { m_ptgRecordNumber = number; }
    uint8_t m_unused[7] = {};
    PtgExtraArray m_ExtraArray;
    bool m_bHasExtra = false;
};

class PtgFuncBase : public PtgRecord {
public:
    // Pops n arguments and pushes the call; NAMED.FUNCTION takes its name
    // from its first argument.
    static bool GetFuncAsText(XLSPtgStack& stack, std::u16string_view name, uint32_t n);
};

class PtgFunc final : public PtgFuncBase {
public:
    static Ref<PtgFunc> Create(uint32_t number) { return adoptRef(new PtgFunc(number)); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    uint16_t Getiftab() const { return m_iftab; }
    void Setiftab(uint16_t value) { m_iftab = value; }
    const char* GetClassName() const override { return "PtgFunc"; }
    void DescribeFields(std::string& out) const override;

private:
    explicit PtgFunc(uint32_t number) { m_ptgRecordNumber = number; }
    uint16_t m_iftab = 0;
};

class PtgFuncVar final : public PtgFuncBase {
public:
    static Ref<PtgFuncVar> Create(uint32_t number) { return adoptRef(new PtgFuncVar(number)); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    uint8_t Getcparams() const { return m_cparams; }
    uint16_t Gettab() const { return m_tab; }
    bool GetfCeFunc() const { return m_fCeFunc; }
    void Setcparams(uint8_t value) { m_cparams = value; }
    void Settab(uint16_t value) { m_tab = value; }
    const char* GetClassName() const override { return "PtgFuncVar"; }
    void DescribeFields(std::string& out) const override;

private:
    explicit PtgFuncVar(uint32_t number) { m_ptgRecordNumber = number; }
    uint8_t m_cparams = 0;
    uint16_t m_tab = 0;
    bool m_fCeFunc = false;
};

// PtgName (0x23) and PtgNameX (0x39, with ixti).
class PtgName final : public PtgRecord {
public:
    static Ref<PtgName> Create(uint32_t number) { return adoptRef(new PtgName(number)); }
    bool IsExternal() const { return (m_ptgRecordNumber & 0x1F) == 0x19; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext& context, uint16_t, uint16_t) override;
    uint16_t Getixti() const { return m_ixti; }
    uint32_t Getnameindex() const { return m_nameindex; }
    void Setixti(uint16_t value) { m_ixti = value; }
    void Setnameindex(uint32_t value) { m_nameindex = value; }
    const char* GetClassName() const override { return IsExternal() ? "PtgNameX" : "PtgName"; }
    void DescribeFields(std::string& out) const override;

private:
    explicit PtgName(uint32_t number) { m_ptgRecordNumber = number; }
    uint16_t m_ixti = 0;
    uint32_t m_nameindex = 0;
};

// PtgRef, PtgRefN and PtgRef3d; PtgArea, PtgAreaN and PtgArea3d.
class PtgRef final : public PtgRecord {
public:
    static Ref<PtgRef> Create(uint32_t number) { return adoptRef(new PtgRef(number)); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext& context, uint16_t col, uint16_t row) override;
    bool IsArea() const;
    bool Is3d() const { return (m_ptgRecordNumber & 0x1F) >= 0x1A; }
    bool IsRel() const { return (m_ptgRecordNumber & 0x1F) >= 0x0C && (m_ptgRecordNumber & 0x1F) <= 0x0D; }
    uint16_t Getixti() const { return m_ixti; }
    const RgceLoc& Getloc() const { return m_loc; }
    const RgceArea& Getarea() const { return m_area; }
    void Setixti(uint16_t value) { m_ixti = value; }
    void Setloc(const RgceLoc& loc) { m_loc = loc; }
    void Setarea(const RgceArea& area) { m_area = area; }
    const char* GetClassName() const override;
    void DescribeFields(std::string& out) const override;
    // ---- Moves
    // Positions follow a move of the sheet they point into (their own for
    // a token without a sheet); offsets (the Rel forms, a name's 3-D
    // tokens) keep their relative parts. false: what it points at is gone.
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row) override;
    // The deleted form of the same kind and sheet.
    RefPtr<PtgRecord> CreateRefError() const override;
    // A Rel form made the plain form of the cell (col, row): its offsets
    // become the positions they point at.
    void ResolveOffsets(uint16_t col, uint16_t row);

private:
    explicit PtgRef(uint32_t number) { m_ptgRecordNumber = number; }
    uint16_t m_ixti = 0;
    RgceLoc m_loc;
    RgceArea m_area;
};

// PtgRefErr, PtgAreaErr, PtgRefErr3d, PtgAreaErr3d: a deleted reference.
class PtgRefErr final : public PtgRecord {
public:
    static Ref<PtgRefErr> Create(uint32_t number) { return adoptRef(new PtgRefErr(number)); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext& context, uint16_t, uint16_t) override;
    bool Is3d() const { return (m_ptgRecordNumber & 0x1F) >= 0x1C; }
    uint32_t BodyUnusedWords() const { return (m_ptgRecordNumber & 1) ? 4 : 2; }
    void Setixti(uint16_t ixti) { m_ixti = ixti; }
    const char* GetClassName() const override;
    void DescribeFields(std::string& out) const override;

private:
    explicit PtgRefErr(uint32_t number) { m_ptgRecordNumber = number; }
    uint16_t m_ixti = 0;
    uint16_t m_unused[4] = {};
};

// Extra data of a PtgMemArea: the areas it caches.
struct PtgExtraMem {
    std::vector<RgceArea> areas;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
};

// PtgMemArea, PtgMemErr, PtgMemNoMem, PtgMemFunc: the sub-expression of
// cce bytes that follows shows; the token adds no text.
class PtgMem final : public PtgRecord {
public:
    static Ref<PtgMem> Create(uint32_t number) { return adoptRef(new PtgMem(number)); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool ReadExtraFromStream(BaseBinaryInputStream* stream) override;
    bool WriteExtraToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack&, const XLSPtgRenderContext&, uint16_t, uint16_t) override { return true; }
    uint16_t Getcce() const { return m_cce; }
    const char* GetClassName() const override;
    void DescribeFields(std::string& out) const override;

private:
    explicit PtgMem(uint32_t number) { m_ptgRecordNumber = number; }
    uint8_t m_head[4] = {};
    uint16_t m_cce = 0;
    PtgExtraMem m_ExtraMem;
    bool m_bHasExtra = false;
};

// Natural-language references (0x18 tokens) and PtgSxName.
struct PtgExtraElf {
    uint32_t count = 0;
    bool fRel = false;
    bool bit30 = false;
    std::vector<RgceElfLocExtra> array_;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
};

class PtgElf final : public PtgRecord {
public:
    static Ref<PtgElf> Create(uint32_t number) { return adoptRef(new PtgElf(number)); }
    // The tokens that hold a label cell, and those whose list of label
    // cells is extra data.
    bool IsElfRecord() const override;
    bool HasExtra() const;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool ReadExtraFromStream(BaseBinaryInputStream* stream) override;
    bool WriteExtraToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    const char* GetClassName() const override;
    void DescribeFields(std::string& out) const override;

private:
    explicit PtgElf(uint32_t number) { m_ptgRecordNumber = number; }
    RgceElfLoc m_loc; // or the ilel and reserved words, or the unused word
    PtgExtraElf m_ExtraElf;
    bool m_bHasExtra = false;
};

// The attribute tokens (0x19 first byte).
class PtgAttr final : public PtgRecord {
public:
    static Ref<PtgAttr> Create(uint32_t number) { return adoptRef(new PtgAttr(number)); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t) override;
    uint16_t GetcOffset() const { return m_value; }
    const std::vector<uint16_t>& GetrgOffset() const { return m_rgOffset; }
    const char* GetClassName() const override;
    void DescribeFields(std::string& out) const override;

private:
    explicit PtgAttr(uint32_t number) { m_ptgRecordNumber = number; }
    // The offset, unused word, cOffset, or the space type and count.
    uint16_t m_value = 0;
    std::vector<uint16_t> m_rgOffset;
};

} // namespace kelmo
