/*
 * Holds cell coordinates as small reference-counted objects that read and write themselves in file
 * form and can be put together into larger ones. Single rows and columns are the leaves.
 * Rectangles own four leaves and pass reading and writing on to them in file order, while lists
 * own rectangles and a cell reference owns one row and one column. The 16-bit rectangles share one
 * interface, so that code working on a range need not know how wide its stored parts are. The sort
 * structures stand apart because their signed 32-bit parts do not fit that interface.
 */
#pragma once

// The row, column, range and range-list structures records and formula
// tokens refer to cells through, and how each follows a pending move of
// rows, columns or cells (the geometry is the move object's; each
// structure asks it about its own cells).

#include "Engine/XLS/XLSStructure.h"

namespace kelmo {

class RwU : public XLSStructure {
public:
    static Ref<RwU> Create(uint16_t rw = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 2; }
    // The buffer form formula tokens use.
    bool Read(const uint8_t* bytes, uint32_t length, uint32_t& offset);
    bool Write(uint8_t* bytes, uint32_t length, uint32_t& offset) const;
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint16_t Getrw() const { return rw; }
    void Setrw(uint16_t value) { rw = value; }
    const char* GetClassName() const override { return "RwU"; }
    void DescribeFields(std::string& out) const override;

protected:
    RwU() = default;
    uint16_t rw = 0;
};

// Adds no state to RwU: reading, writing and moving are inherited, and what differs is the type
// and its reported class name.
class Rwx final : public RwU {
public:
    // Hides RwU::Create, so that a template calling RowT::Create() with this type gets an Rwx and
    // not a plain RwU.
    static Ref<Rwx> Create(uint16_t rw = 0);
    const char* GetClassName() const override { return "Rwx"; }

private:
    Rwx() = default;
};

class ColU : public XLSStructure {
public:
    static Ref<ColU> Create(uint16_t col = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 2; }
    bool Read(const uint8_t* bytes, uint32_t length, uint32_t& offset);
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint16_t Getcol() const { return col; }
    void Setcol(uint16_t value) { col = value; }
    const char* GetClassName() const override { return "ColU"; }
    void DescribeFields(std::string& out) const override;

protected:
    ColU() = default;
    uint16_t col = 0;
};

// Stands to ColU as Rwx stands to RwU: same two bytes and same behaviour under a type of its own.
class Colx final : public ColU {
public:
    static Ref<Colx> Create(uint16_t col = 0);
    const char* GetClassName() const override { return "Colx"; }

private:
    Colx() = default;
};

// One byte on file; moves keep the column in 16 bits, written as its low byte.
class ColByteU final : public XLSStructure {
public:
    // Accepts 16 bits although the file form is one byte: column 0x0102 is held in full here but
    // goes out as 0x02.
    static Ref<ColByteU> Create(uint16_t col = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 1; }
    uint16_t Getcol() const { return col; }
    // There is no move override in this class; inside a RefU the column is changed through the
    // range's SetRange, which ends here.
    void Setcol(uint16_t value) { col = value; }
    const char* GetClassName() const override { return "ColByteU"; }
    void DescribeFields(std::string& out) const override;

private:
    ColByteU() = default;
    uint16_t col = 0;
};

// A signed 32-bit row or column of the sort structures; moves leave them.
class Rw12 final : public XLSStructure {
public:
    static Ref<Rw12> Create(int32_t rw = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 4; }
    int32_t Getrw() const { return m_rw; }
    void Setrw(int32_t value) { m_rw = value; }
    const char* GetClassName() const override { return "Rw12"; }
    void DescribeFields(std::string& out) const override;

private:
    Rw12() = default;
    int32_t m_rw = 0;
};

class Col12 final : public XLSStructure {
public:
    static Ref<Col12> Create(int32_t col = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 4; }
    int32_t Getcol() const { return m_col; }
    void Setcol(int32_t value) { m_col = value; }
    const char* GetClassName() const override { return "Col12"; }
    void DescribeFields(std::string& out) const override;

private:
    Col12() = default;
    int32_t m_col = 0;
};

// The 14-bit column forms of the formula tokens with their two flag bits.
class ColFlagsU : public XLSStructure {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 2; }
    // Signed so that one getter serves both readings of the 14 bits. With all of them set, 0x3FFF,
    // a signed form holds -1 and an unsigned one 16383, and both fit in int16_t.
    int16_t Getcol() const { return col; }
    // Stores the value as given, without a range check. Callers keep it within 14 bits: 0 to 16383
    // for the unsigned forms, -8192 to 8191 for the signed one.
    void Setcol(int16_t value) { col = value; }
    // The neutral names of the flags. What a bit means is settled by the derived class, whose
    // named getters read these same two members.
    bool GetBit14() const { return m_bit14; }
    void SetBit14(bool on) { m_bit14 = on; }
    bool GetBit15() const { return m_bit15; }
    void SetBit15(bool on) { m_bit15 = on; }
    void DescribeFields(std::string& out) const override;

protected:
    // signedColumn: bits 0-13 are a signed 14-bit value; keepBit15: bit 15
    // is held (ColSlco8U writes it 0).
    ColFlagsU(bool signedColumn, bool keepBit15) : m_bSigned(signedColumn), m_bKeepBit15(keepBit15) { }
    int16_t col = 0;
    bool m_bit14 = false;
    bool m_bit15 = false;

private:
    // Fixed by the derived class at construction and not part of the file data: the two bytes do
    // not tell which reading applies, so the right class has to be chosen before reading.
    bool m_bSigned;
    bool m_bKeepBit15;
};

class ColElfU final : public ColFlagsU {
public:
    static Ref<ColElfU> Create() { return adoptRef(new ColElfU()); }
    bool GetfQuoted() const { return m_bit14; }
    bool GetfRelative() const { return m_bit15; }
    const char* GetClassName() const override { return "ColElfU"; }

private:
    ColElfU() : ColFlagsU(false, true) { }
};

class ColRelU final : public ColFlagsU {
public:
    static Ref<ColRelU> Create() { return adoptRef(new ColRelU()); }
    bool GetcolRelative() const { return m_bit14; }
    bool GetrowRelative() const { return m_bit15; }
    const char* GetClassName() const override { return "ColRelU"; }

private:
    ColRelU() : ColFlagsU(false, true) { }
};

// The one form here that passes signedColumn as true, so its column can be a negative distance.
class ColRelNegU final : public ColFlagsU {
public:
    static Ref<ColRelNegU> Create() { return adoptRef(new ColRelNegU()); }
    bool GetcolRelative() const { return m_bit14; }
    bool GetrowRelative() const { return m_bit15; }
    const char* GetClassName() const override { return "ColRelNegU"; }

private:
    ColRelNegU() : ColFlagsU(true, true) { }
};

class ColSlco8U final : public ColFlagsU {
public:
    static Ref<ColSlco8U> Create() { return adoptRef(new ColSlco8U()); }
    // Bit 14 is the deletion mark, so column 3 of a deleted cell has the file value 0x4003. The
    // column stays readable beside the mark.
    bool GetfDeleted() const { return m_bit14; }
    void SetfDeleted(bool on) { m_bit14 = on; }
    const char* GetClassName() const override { return "ColSlco8U"; }

private:
    ColSlco8U() : ColFlagsU(false, false) { }
};

// A rectangle of four parts on file in the order first row, last row,
// first column, last column; the range rule of moves.
class XLSRangeBase : public XLSStructure {
public:
    // Shared by every range built on XLSRange4. This class holds no coordinates itself, so they
    // are reached through the getters and SetRange below.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    virtual uint16_t GetrwFirst() const = 0;
    virtual uint16_t GetrwLast() const = 0;
    virtual uint16_t GetcolFirst() const = 0;
    virtual uint16_t GetcolLast() const = 0;
    // Takes both rows before both columns, as on file. All four are uint16_t, so arguments passed
    // in another order still compile.
    virtual void SetRange(uint16_t rwFirst, uint16_t rwLast, uint16_t colFirst, uint16_t colLast) = 0;
    // Mind the order: corner by corner with the column first, unlike SetRange, which takes rows
    // first.
    bool GetBounds(uint16_t* colFirst, uint16_t* rwFirst, uint16_t* colLast, uint16_t* rwLast) const;
    void DescribeFields(std::string& out) const override;

protected:
    XLSRangeBase() = default;
};

// Implements the rectangle over any leaf types that offer Create, the stream methods,
// GetDataLength, and Getrw and Setrw or Getcol and Setcol. The leaf types decide the file width,
// while the interface stays 16-bit.
template <typename RowT, typename ColT> class XLSRange4 : public XLSRangeBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override
    {
        // The chain of && fixes the file order and stops at the first failure. Parts read before
        // it keep their new values and later ones their old, so a range whose read failed is not
        // to be used.
        return rwFirst->ReadFromStream(stream) && rwLast->ReadFromStream(stream) && colFirst->ReadFromStream(stream)
            && colLast->ReadFromStream(stream);
    }
    bool WriteToStream(BaseBinaryOutputStream* stream) override
    {
        // Must mirror the read order. When a part fails, those before it have already gone to the
        // stream.
        return rwFirst->WriteToStream(stream) && rwLast->WriteToStream(stream) && colFirst->WriteToStream(stream)
            && colLast->WriteToStream(stream);
    }
    // Asks one row and one column, as both of a kind share a type: 2 * 2 + 2 * 2 = 8 bytes for
    // Ref8 and Ref8U, 2 * 2 + 1 * 2 = 6 for RefU.
    uint32_t GetDataLength() const override { return rwFirst->GetDataLength() * 2 + colFirst->GetDataLength() * 2; }
    uint16_t GetrwFirst() const override { return rwFirst->Getrw(); }
    uint16_t GetrwLast() const override { return rwLast->Getrw(); }
    uint16_t GetcolFirst() const override { return colFirst->Getcol(); }
    uint16_t GetcolLast() const override { return colLast->Getcol(); }
    void SetRange(uint16_t rf, uint16_t rl, uint16_t cf, uint16_t cl) override
    {
        // The corners are stored as given; neither swapping nor checking puts first before last,
        // so the caller passes them in order.
        rwFirst->Setrw(rf);
        rwLast->Setrw(rl);
        colFirst->Setcol(cf);
        colLast->Setcol(cl);
    }

protected:
    // All four parts exist from construction on, which is why the methods above use them without a
    // null test.
    XLSRange4() : rwFirst(RowT::Create()), rwLast(RowT::Create()), colFirst(ColT::Create()), colLast(ColT::Create()) { }
    Ref<RowT> rwFirst;
    Ref<RowT> rwLast;
    Ref<ColT> colFirst;
    Ref<ColT> colLast;
};

class Ref8 final : public XLSRange4<Rwx, Colx> {
public:
    static Ref<Ref8> Create(uint16_t rwFirst = 0, uint16_t rwLast = 0, uint16_t colFirst = 0, uint16_t colLast = 0);
    // The length for callers that have no object at hand. It has to agree with the GetDataLength
    // computed from the leaf types.
    static uint32_t GetDataLength_() { return 8; }
    // A1 text of both corners, "C3:C3" for one cell.
    std::u16string GetRangeString() const;
    const char* GetClassName() const override { return "Ref8"; }

private:
    Ref8() = default;
};

class Ref8U final : public XLSRange4<RwU, ColU> {
public:
    static Ref<Ref8U> Create(uint16_t rwFirst = 0, uint16_t rwLast = 0, uint16_t colFirst = 0, uint16_t colLast = 0);
    static uint32_t GetDataLength_() { return 8; }
    std::u16string GetRangeString() const;
    bool Read(const uint8_t* bytes, uint32_t length, uint32_t& offset);
    const char* GetClassName() const override { return "Ref8U"; }

private:
    Ref8U() = default;
};

// The six-byte form with one-byte columns. A last column of 256 would be written as 0, so columns
// have to stay at 255 or below to survive a round trip.
class RefU final : public XLSRange4<RwU, ColByteU> {
public:
    static Ref<RefU> Create(uint16_t rwFirst = 0, uint16_t rwLast = 0, uint16_t colFirst = 0, uint16_t colLast = 0);
    const char* GetClassName() const override { return "RefU"; }

private:
    RefU() = default;
};

// The sort ranges: signed 32-bit parts that moves leave alone.
class RFX final : public XLSStructure {
public:
    static Ref<RFX> Create() { return adoptRef(new RFX()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 16; }
    // This and the next three getters lend pointers to parts the RFX owns. Changing a part through
    // them changes the range, and they must not outlive it unless the caller takes a reference.
    Rw12* GetrwFirst() const { return m_rwFirst.get(); }
    Rw12* GetrwLast() const { return m_rwLast.get(); }
    Col12* GetcolFirst() const { return m_colFirst.get(); }
    Col12* GetcolLast() const { return m_colLast.get(); }
    const char* GetClassName() const override { return "RFX"; }
    void DescribeFields(std::string& out) const override;

private:
    RFX() : m_rwFirst(Rw12::Create()), m_rwLast(Rw12::Create()), m_colFirst(Col12::Create()), m_colLast(Col12::Create())
    {
    }
    Ref<Rw12> m_rwFirst;
    Ref<Rw12> m_rwLast;
    Ref<Col12> m_colFirst;
    Ref<Col12> m_colLast;
};

// A counted list of ranges; cref always equals the list's size.
template <typename RangeT> class XLSRangeList : public XLSStructure {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // The 2 is the count field and the 8 the size of one range, so three ranges take 26 bytes and
    // an empty list 2. The 8 is fixed, so RangeT has to be an eight-byte type, as Ref8 and Ref8U
    // are; RefU with its 6 would not fit.
    uint32_t GetDataLength() const override { return 2 + 8 * static_cast<uint32_t>(rgrefs.size()); }
    // The list rule: true while a range is left.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    // A block of cells moved: the listed cells it holds go with it, the
    // listed cells it lands on are given up (the cells moved there replace
    // them), the rest stay. True while a range is left.
    bool MoveCellsWithBlock(XLSMoveCellReferences& move);
    bool GetBounds(uint16_t* colFirst, uint16_t* rwFirst, uint16_t* colLast, uint16_t* rwLast) const;
    // Derived from the list, so there is no separate counter to keep in step. The count field has
    // 16 bits, which limits a list to 65535 ranges.
    uint16_t Getcref() const { return static_cast<uint16_t>(rgrefs.size()); }
    // Gives null past the end, so a caller may test the result in place of the index. The list
    // keeps ownership.
    RangeT* GetRef(uint32_t index) const { return index < rgrefs.size() ? rgrefs[index].get() : nullptr; }
    // Appends without merging or looking for duplicates: a range added twice is listed and counted
    // twice.
    void AddRef(Ref<RangeT> range) { rgrefs.push_back(std::move(range)); }
    void DescribeFields(std::string& out) const override;

protected:
    XLSRangeList() = default;
    std::vector<Ref<RangeT>> rgrefs;
};

class SqRef final : public XLSRangeList<Ref8> {
public:
    static Ref<SqRef> Create() { return adoptRef(new SqRef()); }
    const char* GetClassName() const override { return "SqRef"; }

private:
    SqRef() = default;
};

class SqRefU final : public XLSRangeList<Ref8U> {
public:
    static Ref<SqRefU> Create() { return adoptRef(new SqRefU()); }
    const char* GetClassName() const override { return "SqRefU"; }

private:
    SqRefU() = default;
};

// One cell with a deletion mark (the scenario's cell references).
class SLCO8 final : public XLSStructure {
public:
    static Ref<SLCO8> Create() { return adoptRef(new SLCO8()); }
    // Two bytes of row and two of column with its flag bits.
    static uint32_t GetDataLength_() { return 4; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 4; }
    // The cell rule: a deleted cell keeps its place with its deletion bit.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    // Although the getter is const, the part it hands out can be changed, so a const SLCO8 does
    // not protect its row or column.
    RwU* Getrw() const { return rw.get(); }
    ColSlco8U* Getcol() const { return col.get(); }
    const char* GetClassName() const override { return "SLCO8"; }
    void DescribeFields(std::string& out) const override;

private:
    SLCO8() : rw(RwU::Create()), col(ColSlco8U::Create()) { }
    Ref<RwU> rw;
    Ref<ColSlco8U> col;
};

} // namespace kelmo
