/*
 * Reads, writes, describes and shifts the row, column and range fields that records use to name
 * cells. Row and column objects handle one number each, ranges combine them, and range lists hold
 * ranges. MoveReferences runs through these levels: it adjusts positions in place and returns
 * false when the reference is gone, which tells the owner to drop it. MoveCellsWithBlock works on
 * whole lists instead, cutting their ranges into boxes around a moved block and rebuilding the
 * list. Rows and columns are zero-based; only the A1 text adds one to the row.
 */
#include "Engine/XLS/XLSCellReferences.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

#include <algorithm>

namespace kelmo {

using namespace LittleEndian;

Ref<RwU> RwU::Create(uint16_t value)
{
    Ref<RwU> row = adoptRef(new RwU());
    row->rw = value;
    return row;
}

Ref<Rwx> Rwx::Create(uint16_t value)
{
    Ref<Rwx> row = adoptRef(new Rwx());
    row->rw = value;
    return row;
}

bool RwU::ReadFromStream(BaseBinaryInputStream* stream)
{
    rw = stream->ReadUShort();
    return true;
}

bool RwU::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, rw);
}

// Advances offset by 2 on success and leaves offset and rw alone on failure. The first test keeps
// the unsigned length - offset from wrapping: with length 4 and offset 6 the difference would be
// huge and pass.
bool RwU::Read(const uint8_t* bytes, uint32_t length, uint32_t& offset)
{
    if (offset > length || length - offset < 2)
        return false;
    rw = LoadU16(bytes + offset);
    offset += 2;
    return true;
}

bool RwU::Write(uint8_t* bytes, uint32_t length, uint32_t& offset) const
{
    if (offset > length || length - offset < 2)
        return false;
    StoreU16(bytes + offset, rw);
    offset += 2;
    return true;
}

// False means the row itself is deleted, and rw keeps its old value. The shift is tried on a copy
// and stored only if AdjustRow reports a change.
bool RwU::MoveReferences(XLSMoveCellReferences& move)
{
    if (move.IsRowDeleted(rw))
        return false;
    uint16_t row = rw;
    if (move.AdjustRow(row))
        rw = row;
    return true;
}

void RwU::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rw", rw);
}

Ref<ColU> ColU::Create(uint16_t value)
{
    Ref<ColU> column = adoptRef(new ColU());
    column->col = value;
    return column;
}

Ref<Colx> Colx::Create(uint16_t value)
{
    Ref<Colx> column = adoptRef(new Colx());
    column->col = value;
    return column;
}

bool ColU::ReadFromStream(BaseBinaryInputStream* stream)
{
    col = stream->ReadUShort();
    return true;
}

bool ColU::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, col);
}

bool ColU::Read(const uint8_t* bytes, uint32_t length, uint32_t& offset)
{
    if (offset > length || length - offset < 2)
        return false;
    col = LoadU16(bytes + offset);
    offset += 2;
    return true;
}

bool ColU::MoveReferences(XLSMoveCellReferences& move)
{
    if (move.IsColDeleted(col))
        return false;
    uint16_t column = col;
    if (move.AdjustCol(column))
        col = column;
    return true;
}

void ColU::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "col", col);
}

Ref<ColByteU> ColByteU::Create(uint16_t value)
{
    Ref<ColByteU> column = adoptRef(new ColByteU());
    column->col = value;
    return column;
}

bool ColByteU::ReadFromStream(BaseBinaryInputStream* stream)
{
    col = stream->ReadByte();
    return true;
}

bool ColByteU::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The column has 16 bits in memory but one byte in the stream, so this form carries columns 0
    // to 255.
    return XLSWrite::U8(stream, static_cast<uint8_t>(col));
}

void ColByteU::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "col", col);
}

Ref<Rw12> Rw12::Create(int32_t value)
{
    Ref<Rw12> row = adoptRef(new Rw12());
    row->m_rw = value;
    return row;
}

bool Rw12::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_rw = stream->ReadInt();
    return true;
}

bool Rw12::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The cast keeps the bits of a negative row: -1 goes out as 0xFFFFFFFF.
    return XLSWrite::U32(stream, static_cast<uint32_t>(m_rw));
}

void Rw12::DescribeFields(std::string& out) const
{
    XLSDescribe::Signed(out, "rw", m_rw);
}

Ref<Col12> Col12::Create(int32_t value)
{
    Ref<Col12> column = adoptRef(new Col12());
    column->m_col = value;
    return column;
}

bool Col12::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_col = stream->ReadInt();
    return true;
}

bool Col12::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, static_cast<uint32_t>(m_col));
}

void Col12::DescribeFields(std::string& out) const
{
    XLSDescribe::Signed(out, "col", m_col);
}

bool ColFlagsU::ReadFromStream(BaseBinaryInputStream* stream)
{
    uint16_t word = stream->ReadUShort();
    uint16_t low = word & 0x3FFF;
    // The column takes the low 14 bits. In signed mode bit 13 is the sign and is copied up into
    // bits 14 and 15: 0x3FFF becomes 0xFFFF, which is -1, while in unsigned mode it stays 16383.
    col = static_cast<int16_t>(m_bSigned && (low & 0x2000) ? low | 0xC000 : low);
    m_bit14 = word & 0x4000;
    // Without m_bKeepBit15 the top bit reads as false and is written as 0.
    m_bit15 = m_bKeepBit15 && (word & 0x8000);
    return true;
}

bool ColFlagsU::WriteToStream(BaseBinaryOutputStream* stream)
{
    // Masking undoes the sign extension, so -1 goes back to 0x3FFF; otherwise a negative column
    // would set both flag bits.
    uint16_t word = static_cast<uint16_t>(
        (static_cast<uint16_t>(col) & 0x3FFF) | (m_bit14 ? 0x4000 : 0) | (m_bKeepBit15 && m_bit15 ? 0x8000 : 0));
    return XLSWrite::U16(stream, word);
}

void ColFlagsU::DescribeFields(std::string& out) const
{
    XLSDescribe::Signed(out, "col", col);
    XLSDescribe::Field(out, "bit14", m_bit14);
    XLSDescribe::Field(out, "bit15", m_bit15);
}

bool XLSRangeBase::MoveReferences(XLSMoveCellReferences& move)
{
    uint16_t rf = GetrwFirst(), rl = GetrwLast(), cf = GetcolFirst(), cl = GetcolLast();
    if (move.IsRangeDeleted(cf, rf, cl, rl))
        return false;
    // The mover takes corners, column before row, while SetRange takes both rows and then both
    // columns. All four are uint16_t, so a mix-up would still compile.
    if (move.AdjustRange(cf, rf, cl, rl))
        SetRange(rf, rl, cf, cl);
    return true;
}

// An output may be null when the caller does not need it. One range has bounds in any case, so the
// result is true, unlike the list's version for an empty list.
bool XLSRangeBase::GetBounds(uint16_t* colFirst, uint16_t* rwFirst, uint16_t* colLast, uint16_t* rwLast) const
{
    if (colFirst)
        *colFirst = GetcolFirst();
    if (rwFirst)
        *rwFirst = GetrwFirst();
    if (colLast)
        *colLast = GetcolLast();
    if (rwLast)
        *rwLast = GetrwLast();
    return true;
}

void XLSRangeBase::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rwFirst", GetrwFirst());
    XLSDescribe::Field(out, "rwLast", GetrwLast());
    XLSDescribe::Field(out, "colFirst", GetcolFirst());
    XLSDescribe::Field(out, "colLast", GetcolLast());
}

namespace {

std::u16string ColumnLetters(uint32_t col)
{
    std::u16string letters;
    // The letters are base-26 digits without a zero, hence the n - 1 in each step. Column 27
    // starts with n = 28: 27 % 26 = 1 gives B, then n = 1 puts A in front, making AB.
    for (uint32_t n = col + 1; n; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char16_t>(u'A' + (n - 1) % 26));
    return letters;
}

std::u16string CellText(uint32_t row, uint32_t col)
{
    std::u16string text = ColumnLetters(col);
    for (char c : std::to_string(row + 1))
        text += static_cast<char16_t>(c);
    return text;
}

std::u16string RangeText(const XLSRangeBase& range)
{
    return CellText(range.GetrwFirst(), range.GetcolFirst()) + u":" + CellText(range.GetrwLast(), range.GetcolLast());
}

} // namespace

Ref<Ref8> Ref8::Create(uint16_t rwFirst, uint16_t rwLast, uint16_t colFirst, uint16_t colLast)
{
    Ref<Ref8> range = adoptRef(new Ref8());
    range->SetRange(rwFirst, rwLast, colFirst, colLast);
    return range;
}

std::u16string Ref8::GetRangeString() const
{
    return RangeText(*this);
}

Ref<Ref8U> Ref8U::Create(uint16_t rwFirst, uint16_t rwLast, uint16_t colFirst, uint16_t colLast)
{
    Ref<Ref8U> range = adoptRef(new Ref8U());
    range->SetRange(rwFirst, rwLast, colFirst, colLast);
    return range;
}

std::u16string Ref8U::GetRangeString() const
{
    return RangeText(*this);
}

bool Ref8U::Read(const uint8_t* bytes, uint32_t length, uint32_t& offset)
{
    // Checks all 8 bytes up front, so a short buffer fails before a field changes or offset moves.
    if (offset > length || length - offset < 8)
        return false;
    return rwFirst->Read(bytes, length, offset) && rwLast->Read(bytes, length, offset)
        && colFirst->Read(bytes, length, offset) && colLast->Read(bytes, length, offset);
}

Ref<RefU> RefU::Create(uint16_t rwFirst, uint16_t rwLast, uint16_t colFirst, uint16_t colLast)
{
    Ref<RefU> range = adoptRef(new RefU());
    range->SetRange(rwFirst, rwLast, colFirst, colLast);
    return range;
}

bool RFX::ReadFromStream(BaseBinaryInputStream* stream)
{
    // The order of the calls is the byte order, rows before columns, and WriteToStream has to
    // match it.
    return m_rwFirst->ReadFromStream(stream) && m_rwLast->ReadFromStream(stream) && m_colFirst->ReadFromStream(stream)
        && m_colLast->ReadFromStream(stream);
}

bool RFX::WriteToStream(BaseBinaryOutputStream* stream)
{
    return m_rwFirst->WriteToStream(stream) && m_rwLast->WriteToStream(stream) && m_colFirst->WriteToStream(stream)
        && m_colLast->WriteToStream(stream);
}

void RFX::DescribeFields(std::string& out) const
{
    XLSDescribe::Signed(out, "rwFirst", m_rwFirst->Getrw());
    XLSDescribe::Signed(out, "rwLast", m_rwLast->Getrw());
    XLSDescribe::Signed(out, "colFirst", m_colFirst->Getcol());
    XLSDescribe::Signed(out, "colLast", m_colLast->Getcol());
}

template <typename RangeT> bool XLSRangeList<RangeT>::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Cleared first, so a reused list does not keep old ranges when the read fails. A failure
    // inside the loop leaves the ranges read before it.
    rgrefs.clear();
    uint16_t cref = stream->ReadUShort();
    // A count the bytes left cannot hold fails before any range is made.
    if (uint32_t { cref } * 8 > stream->GetBytesRemaining())
        return false;
    // A range takes 8 bytes, so a count of 3 gets here only with at least 24 bytes left.
    rgrefs.reserve(cref);
    for (uint16_t i = 0; i < cref; ++i) {
        Ref<RangeT> range = RangeT::Create();
        if (!range->ReadFromStream(stream))
            return false;
        rgrefs.push_back(std::move(range));
    }
    return true;
}

template <typename RangeT> bool XLSRangeList<RangeT>::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The count field has 16 bits, so a longer list is refused before anything is written.
    if (rgrefs.size() > 0xFFFF || !XLSWrite::U16(stream, static_cast<uint16_t>(rgrefs.size())))
        return false;
    for (auto& range : rgrefs)
        if (!range->WriteToStream(stream))
            return false;
    return true;
}

template <typename RangeT> bool XLSRangeList<RangeT>::MoveReferences(XLSMoveCellReferences& move)
{
    // Runs from the back so that an erase does not shift the ranges still to be visited. The
    // result is false when none remain, also for a list that was empty to begin with.
    for (size_t i = rgrefs.size(); i-- > 0;)
        if (!rgrefs[i]->MoveReferences(move))
            rgrefs.erase(rgrefs.begin() + static_cast<ptrdiff_t>(i));
    return !rgrefs.empty();
}

namespace {

// A range with inclusive ends. Signed numbers matter: Subtract computes cut.r1 - 1, which is -1 at
// row 0 and marks that piece empty, where a uint16_t would wrap to 65535.
struct Box {
    int32_t c1, r1, c2, r2;
    bool Empty() const { return c1 > c2 || r1 > r2; }
};

Box Intersect(const Box& a, const Box& b)
{
    // Boxes that do not meet come out with a start past their end, which Empty detects.
    return { std::max(a.c1, b.c1), std::max(a.r1, b.r1), std::min(a.c2, b.c2), std::min(a.r2, b.r2) };
}

// a less b: at most four boxes, rows above and below b, then the columns
// left and right of it in b's rows.
void Subtract(const Box& a, const Box& b, std::vector<Box>& out)
{
    const Box cut = Intersect(a, b);
    if (cut.Empty()) {
        out.push_back(a);
        return;
    }
    // With a as columns and rows 0 to 4 and b as the cell at column 2, row 2, the pieces are rows
    // 0 to 1, rows 3 to 4, and in row 2 columns 0 to 1 and 3 to 4. None overlap.
    for (const Box& piece : { Box { a.c1, a.r1, a.c2, cut.r1 - 1 }, Box { a.c1, cut.r2 + 1, a.c2, a.r2 },
             Box { a.c1, cut.r1, cut.c1 - 1, cut.r2 }, Box { cut.c2 + 1, cut.r1, a.c2, cut.r2 } })
        if (!piece.Empty())
            out.push_back(piece);
}

} // namespace

template <typename RangeT> bool XLSRangeList<RangeT>::MoveCellsWithBlock(XLSMoveCellReferences& move)
{
    constexpr int32_t lastCol = XLSMoveCellReferences::kLastCol, lastRow = XLSMoveCellReferences::kLastRow;
    const Box sheet { 0, 0, lastCol, lastRow };
    // Starts are clamped to one past the sheet and ends to its last index, so a block wholly
    // outside gives an empty source and not a strip at the edge. Clamping comes before the cast,
    // so a large unsigned value cannot turn negative.
    const Box source = Intersect(sheet,
        { int32_t(std::min<uint32_t>(move.GetusColStart(), lastCol + 1)),
            int32_t(std::min<uint32_t>(move.GetusRowStart(), lastRow + 1)),
            int32_t(std::min<uint32_t>(move.GetusColEnd(), lastCol)),
            int32_t(std::min<uint32_t>(move.GetusRowEnd(), lastRow)) });
    const int32_t dc = move.GetiMoveCols(), dr = move.GetiMoveRows();
    const Box target = Intersect(sheet, { source.c1 + dc, source.r1 + dr, source.c2 + dc, source.r2 + dr });
    std::vector<Box> kept;
    // What lies in the source travels with the block; the rest stays but loses the cells under the
    // target. Take a range of rows 0 to 4 in one column and move its rows 0 to 1 down by 3: they
    // land on rows 3 to 4, the rest is rows 2 to 4, and cutting the target from it leaves row 2.
    for (auto& range : rgrefs) {
        const Box box { range->GetcolFirst(), range->GetrwFirst(), range->GetcolLast(), range->GetrwLast() };
        const Box carried = source.Empty() ? Box { 1, 1, 0, 0 } : Intersect(box, source);
        if (!carried.Empty()) {
            // The landed part lies within the target, so it is kept without subtracting the
            // target, which would remove it again.
            const Box landed = Intersect(sheet, { carried.c1 + dc, carried.r1 + dr, carried.c2 + dc, carried.r2 + dr });
            if (!landed.Empty())
                kept.push_back(landed);
        }
        std::vector<Box> rest;
        if (source.Empty())
            rest.push_back(box);
        else
            Subtract(box, source, rest);
        for (const Box& piece : rest) {
            if (target.Empty())
                kept.push_back(piece);
            else
                Subtract(piece, target, kept);
        }
    }
    // The parts of one range stay together in the list's order; a list
    // cannot count more than 16 bits of ranges.
    if (kept.size() > 0xFFFF)
        return !rgrefs.empty();
    // An unchanged list returns without being rebuilt and without setting the mover's change flag.
    // The loop runs only when the sizes agree, so the index is valid in both lists.
    bool changed = kept.size() != rgrefs.size();
    for (size_t i = 0; !changed && i < kept.size(); ++i)
        changed = kept[i].c1 != rgrefs[i]->GetcolFirst() || kept[i].r1 != rgrefs[i]->GetrwFirst()
            || kept[i].c2 != rgrefs[i]->GetcolLast() || kept[i].r2 != rgrefs[i]->GetrwLast();
    if (!changed)
        return !rgrefs.empty();
    move.SetbChangeMade(true);
    std::vector<Ref<RangeT>> moved;
    moved.reserve(kept.size());
    // Create takes rows before columns, the reverse of the order in Box.
    for (const Box& box : kept)
        moved.push_back(RangeT::Create(uint16_t(box.r1), uint16_t(box.r2), uint16_t(box.c1), uint16_t(box.c2)));
    rgrefs = std::move(moved);
    return !rgrefs.empty();
}

template <typename RangeT>
bool XLSRangeList<RangeT>::GetBounds(uint16_t* colFirst, uint16_t* rwFirst, uint16_t* colLast, uint16_t* rwLast) const
{
    // An empty list has no bounds, and the outputs are left untouched.
    if (rgrefs.empty())
        return false;
    // Starts from reversed extremes so that the first range sets all four. A5:B6 and C1:C2 give
    // columns 0 to 2 and rows 0 to 5, a box that also holds cells neither range covers.
    uint16_t cf = 0xFFFF, rf = 0xFFFF, cl = 0, rl = 0;
    for (auto& range : rgrefs) {
        cf = std::min(cf, range->GetcolFirst());
        rf = std::min(rf, range->GetrwFirst());
        cl = std::max(cl, range->GetcolLast());
        rl = std::max(rl, range->GetrwLast());
    }
    if (colFirst)
        *colFirst = cf;
    if (rwFirst)
        *rwFirst = rf;
    if (colLast)
        *colLast = cl;
    if (rwLast)
        *rwLast = rl;
    return true;
}

template <typename RangeT> void XLSRangeList<RangeT>::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cref", rgrefs.size());
    out += " rgrefs=[";
    for (size_t i = 0; i < rgrefs.size(); ++i) {
        if (i)
            out += ',';
        std::u16string text = RangeText(*rgrefs[i]);
        // The text is ASCII letters, digits and a colon, so narrowing to char loses nothing.
        out.append(text.begin(), text.end());
    }
    out += ']';
}

// The list's members are defined in this source file, so an element type used elsewhere needs its
// instantiation here or the link fails.
template class XLSRangeList<Ref8>;
template class XLSRangeList<Ref8U>;

bool SLCO8::ReadFromStream(BaseBinaryInputStream* stream)
{
    return rw->ReadFromStream(stream) && col->ReadFromStream(stream);
}

bool SLCO8::WriteToStream(BaseBinaryOutputStream* stream)
{
    return rw->WriteToStream(stream) && col->WriteToStream(stream);
}

bool SLCO8::MoveReferences(XLSMoveCellReferences& move)
{
    // Deletion is recorded in the column's flag, so a deleted reference stays deleted and later
    // moves leave its position alone.
    if (col->GetfDeleted())
        return false;
    uint16_t row = rw->Getrw(), column = static_cast<uint16_t>(col->Getcol());
    if (move.IsCellDeleted(column, row)) {
        col->SetfDeleted(true);
        return false;
    }
    if (move.AdjustCell(column, row)) {
        rw->Setrw(row);
        col->Setcol(static_cast<int16_t>(column));
    }
    return true;
}

void SLCO8::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rw", rw->Getrw());
    XLSDescribe::Nested(out, "col", col.get());
}

} // namespace kelmo
