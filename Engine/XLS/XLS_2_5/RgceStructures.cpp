/*
 * Turns the stored row and column words of cell and area references into A1-style text and moves
 * those words to and from a stream. Rows and columns are zero-based in storage and one-based in
 * text. Two high bits of a column word mark its column and row as relative, so the plain string
 * methods print stored positions, while the relative ones first resolve marked parts against a
 * base cell.
 */
#include "Engine/XLS/XLS_2_5/RgceStructures.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/XLS/XLSRecord.h"

namespace kelmo {

namespace XLSReferenceText {

void AppendColumn(std::u16string& out, uint32_t col)
{
    char16_t letters[8];
    int count = 0;
    // Letters have no zero digit, so the value is one-based and each step subtracts one before
    // dividing. Column 27 gives 28, then B with 1 left, then A; the loop below reverses this to
    // AB.
    uint32_t value = col + 1;
    while (value > 0 && count < 8) {
        const uint32_t digit = (value - 1) % 26;
        letters[count++] = static_cast<char16_t>(u'A' + digit);
        value = (value - 1) / 26;
    }
    while (count > 0)
        out += letters[--count];
}

void AppendCell(std::u16string& out, uint32_t col, uint32_t row, bool colFixed, bool rowFixed)
{
    if (colFixed)
        out += u'$';
    AppendColumn(out, col);
    if (rowFixed)
        out += u'$';
    const std::string digits = std::to_string(row + 1);
    out.append(digits.begin(), digits.end());
}

uint16_t ResolveRow(uint16_t stored, uint16_t base)
{
    // The cast wraps the sum at 65536, so a stored 0xFFFF acts as -1: from base row 5 it gives row
    // 4.
    return static_cast<uint16_t>(base + stored);
}

uint16_t ResolveCol(uint16_t stored, uint16_t base)
{
    // A signed 14-bit offset, wrapped into the 256 columns of a sheet.
    int32_t offset = stored & 0x3FFF;
    // Bit 13 is the sign: 0x3FFF becomes -1, which from base column 0 wraps to column 255.
    if (offset & 0x2000)
        offset -= 0x4000;
    return static_cast<uint16_t>((base + offset) & 0xFF);
}

} // namespace XLSReferenceText

using namespace XLSReferenceText;

bool RgceLoc::ReadFromStream(BaseBinaryInputStream* stream)
{
    row = stream->ReadUShort();
    column = stream->ReadUShort();
    return true;
}

bool RgceLoc::WriteToStream(BaseBinaryOutputStream* stream) const
{
    return XLSWrite::U16(stream, row) && XLSWrite::U16(stream, column);
}

std::u16string RgceLoc::GetReferenceString() const
{
    std::u16string out;
    AppendCell(out, Getcol(), row, !IsColRelative(), !IsRowRelative());
    return out;
}

std::u16string RgceLoc::GetRelativeReferenceString(uint16_t baseCol, uint16_t baseRow) const
{
    // The raw word can be passed with its flag bits, because ResolveCol masks them off.
    const uint32_t col = IsColRelative() ? ResolveCol(column, baseCol) : Getcol();
    const uint32_t rw = IsRowRelative() ? ResolveRow(row, baseRow) : row;
    std::u16string out;
    AppendCell(out, col, rw, !IsColRelative(), !IsRowRelative());
    return out;
}

std::u16string RgceElfLocExtra::GetReferenceString() const
{
    std::u16string out;
    AppendCell(out, Getcol(), row, false, false);
    return out;
}

bool RgceArea::ReadFromStream(BaseBinaryInputStream* stream)
{
    rowFirst = stream->ReadUShort();
    rowLast = stream->ReadUShort();
    columnFirst = stream->ReadUShort();
    columnLast = stream->ReadUShort();
    return true;
}

bool RgceArea::WriteToStream(BaseBinaryOutputStream* stream) const
{
    return XLSWrite::U16(stream, rowFirst) && XLSWrite::U16(stream, rowLast) && XLSWrite::U16(stream, columnFirst)
        && XLSWrite::U16(stream, columnLast);
}

std::u16string RgceArea::RangeText(
    uint32_t col1, uint32_t row1, uint32_t col2, uint32_t row2, uint16_t flags1, uint16_t flags2)
{
    // A set bit means relative, so the dollar sign goes with a clear one.
    const bool colFixed1 = (flags1 & 0x4000) == 0;
    const bool rowFixed1 = (flags1 & 0x8000) == 0;
    const bool colFixed2 = (flags2 & 0x4000) == 0;
    const bool rowFixed2 = (flags2 & 0x8000) == 0;
    std::u16string out;
    // Tested before the whole-column form, so an area covering the full sheet prints as rows,
    // 1:65536 when both are relative. The column flags do not show in this form.
    if (col1 == 0 && col2 == 0xFF) {
        const std::string first = std::to_string(row1 + 1);
        const std::string last = std::to_string(row2 + 1);
        if (rowFixed1)
            out += u'$';
        out.append(first.begin(), first.end());
        out += u':';
        if (rowFixed2)
            out += u'$';
        out.append(last.begin(), last.end());
        return out;
    }
    if (row1 == 0 && row2 == 0xFFFF) {
        if (colFixed1)
            out += u'$';
        AppendColumn(out, col1);
        out += u':';
        if (colFixed2)
            out += u'$';
        AppendColumn(out, col2);
        return out;
    }
    AppendCell(out, col1, row1, colFixed1, rowFixed1);
    out += u':';
    AppendCell(out, col2, row2, colFixed2, rowFixed2);
    return out;
}

std::u16string RgceArea::GetRangeString() const
{
    return RangeText(columnFirst & 0x3FFF, rowFirst, columnLast & 0x3FFF, rowLast, columnFirst, columnLast);
}

std::u16string RgceArea::GetRelativeRangeString(uint16_t baseCol, uint16_t baseRow) const
{
    // Each corner resolves by its own flags and wraps separately, with no reordering: from base
    // column 250, offsets 0 and 10 give columns 250 and 4. RangeText then picks the form from the
    // resolved positions.
    const uint32_t col1 = (columnFirst & 0x4000) ? ResolveCol(columnFirst, baseCol) : (columnFirst & 0x3FFF);
    const uint32_t col2 = (columnLast & 0x4000) ? ResolveCol(columnLast, baseCol) : (columnLast & 0x3FFF);
    const uint32_t row1 = (columnFirst & 0x8000) ? ResolveRow(rowFirst, baseRow) : rowFirst;
    const uint32_t row2 = (columnLast & 0x8000) ? ResolveRow(rowLast, baseRow) : rowLast;
    return RangeText(col1, row1, col2, row2, columnFirst, columnLast);
}

} // namespace kelmo
