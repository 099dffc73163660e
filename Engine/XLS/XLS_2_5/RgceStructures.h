#pragma once

// The cell and area structures of formula tokens: a row (16 bits) and a
// column word whose bits 0-13 hold the column and bits 14 and 15 say the
// column and the row are relative. In the Rel forms, and in the 3-D
// tokens of a name's formula, a relative part holds an offset from the
// cell the formula is computed for; elsewhere it holds a position.

#include <cstdint>
#include <string>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

namespace XLSReferenceText {
// "A".."IV" for 0..255 (and beyond, base 26 without a zero).
void AppendColumn(std::u16string& out, uint32_t col);
void AppendCell(std::u16string& out, uint32_t col, uint32_t row, bool colFixed, bool rowFixed);
// base + offset wrapped into the sheet: rows 0..65535, columns 0..255.
uint16_t ResolveRow(uint16_t stored, uint16_t base);
uint16_t ResolveCol(uint16_t stored, uint16_t base);
} // namespace XLSReferenceText

class RgceLoc {
public:
    uint16_t row = 0;
    uint16_t column = 0; // the column word, flags included
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    uint16_t Getcol() const { return column & 0x3FFF; }
    bool IsColRelative() const { return (column & 0x4000) != 0; }
    bool IsRowRelative() const { return (column & 0x8000) != 0; }
    // Positions, "$" on the absolute parts.
    std::u16string GetReferenceString() const;
    // The relative parts read as offsets from the base cell.
    std::u16string GetRelativeReferenceString(uint16_t baseCol, uint16_t baseRow) const;
};

// The column of a relative part is a signed 14-bit offset.
class RgceLocRel : public RgceLoc {
public:
    std::u16string GetReferenceString(uint16_t baseCol, uint16_t baseRow) const
    {
        return GetRelativeReferenceString(baseCol, baseRow);
    }
};

class RgceArea {
public:
    uint16_t rowFirst = 0;
    uint16_t rowLast = 0;
    uint16_t columnFirst = 0;
    uint16_t columnLast = 0;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    std::u16string GetRangeString() const;
    std::u16string GetRelativeRangeString(uint16_t baseCol, uint16_t baseRow) const;
    // Whole rows (every column) and whole columns (every row) in their
    // short forms, else both corners.
    static std::u16string RangeText(
        uint32_t col1, uint32_t row1, uint32_t col2, uint32_t row2, uint16_t flags1, uint16_t flags2);
};

class RgceAreaRel : public RgceArea {
public:
    std::u16string GetRangeString(uint16_t baseCol, uint16_t baseRow) const
    {
        return GetRelativeRangeString(baseCol, baseRow);
    }
};

// A label cell of a natural-language reference; bit 14 fQuoted, bit 15
// fRelative, kept as read.
class RgceElfLoc : public RgceLoc { };

class RgceElfLocExtra : public RgceLoc {
public:
    // Without any "$".
    std::u16string GetReferenceString() const;
};

} // namespace kelmo
