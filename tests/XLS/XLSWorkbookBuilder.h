/*
 * Turns field values into BIFF records, joins them into a Workbook stream and splits such a stream
 * up again. The record functions fill a Rec's body in file order through PutU16 and PutU32, and
 * Append adds the 4-byte header once the body is complete. BuildWorkbook writes the globals before
 * the sheets and fills in the sheet offsets as they become known; ReadSubstream can start from
 * such an offset. Field values are not validated, so a test can also build odd records.
 */
#pragma once

// Small Workbook streams built record by record, for the record-level
// workbook's tests: a globals substream with one BoundSheet8 per sheet
// (their lbPlyPos patched when the stream is finished) and the sheets.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kelmo::xlstest {

// The body excludes the header; its length is taken in Append, so a test may still change the body
// before that.
struct Rec {
    uint16_t number;
    std::vector<uint8_t> body;
};

// Little-endian, keeping only the low 16 bits: 0x12345 is written as 45 23.
inline void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Does no bounds check: at + 1 must lie inside the vector.
inline uint16_t GetU16(const std::vector<uint8_t>& in, size_t at)
{
    return static_cast<uint16_t>(in[at] | in[at + 1] << 8);
}

inline uint32_t GetU32(const std::vector<uint8_t>& in, size_t at)
{
    // The high half is widened before the shift, since 0x8000 or more shifted by 16 would overflow
    // an int.
    return GetU16(in, at) | static_cast<uint32_t>(GetU16(in, at + 2)) << 16;
}

inline std::vector<uint8_t> BofBody(uint16_t dt, uint16_t vers = 0x0600)
{
    std::vector<uint8_t> body;
    PutU16(body, vers);
    PutU16(body, dt);
    PutU16(body, 0x1F0B);
    PutU16(body, 1997);
    PutU32(body, 0x000100C1);
    PutU32(body, 0x0406);
    return body;
}

inline Rec U16Rec(uint16_t number, uint16_t value)
{
    Rec rec { number, {} };
    PutU16(rec.body, value);
    return rec;
}

// A BoundSheet8 with its offset left 0 (patched by Finish).
inline Rec BoundSheetRec(const std::string& name, uint8_t dt = 0, uint8_t state = 0)
{
    Rec rec { 0x0085, {} };
    // The offset must stay the first field, because BuildWorkbook patches the four bytes right
    // behind the record header.
    PutU32(rec.body, 0);
    rec.body.push_back(state);
    rec.body.push_back(dt);
    rec.body.push_back(static_cast<uint8_t>(name.size()));
    // A zero flags byte means 8-bit characters, so the count above equals the bytes that follow;
    // it holds at most 255.
    rec.body.push_back(0);
    rec.body.insert(rec.body.end(), name.begin(), name.end());
    return rec;
}

inline Rec Window1Rec(uint16_t itabCur = 0, uint16_t ctabSel = 1)
{
    Rec rec { 0x003D, {} };
    for (uint16_t v : { 0, 0, 10000, 8000, 0x38 })
        PutU16(rec.body, v);
    PutU16(rec.body, itabCur);
    PutU16(rec.body, 0);
    PutU16(rec.body, ctabSel);
    PutU16(rec.body, 600);
    return rec;
}

inline Rec Window2Rec(uint16_t flags)
{
    Rec rec { 0x023E, {} };
    PutU16(rec.body, flags);
    rec.body.resize(18, 0);
    return rec;
}

inline Rec RowRec(uint16_t row, uint16_t colMic = 0, uint16_t colMac = 0, uint16_t height = 255)
{
    Rec rec { 0x0208, {} };
    PutU16(rec.body, row);
    PutU16(rec.body, colMic);
    PutU16(rec.body, colMac);
    PutU16(rec.body, height);
    PutU32(rec.body, 0);
    // Written as 00 01 0F 00: bit 8 is already set, so XLSNormalise has no row-bit-8 change to
    // make, and the upper word is format 15, the cells' default.
    PutU32(rec.body, 0x000F0100);
    return rec;
}

inline Rec NumberRec(uint16_t row, uint16_t col, uint16_t ixfe = 15)
{
    Rec rec { 0x0203, {} };
    PutU16(rec.body, row);
    PutU16(rec.body, col);
    PutU16(rec.body, ixfe);
    for (int i = 0; i < 6; ++i)
        rec.body.push_back(0);
    // Six zero bytes and then 0x3FF0 are the double 1.0, the same body NumRec gives for 1.0.
    PutU16(rec.body, 0x3FF0);
    return rec;
}

inline Rec CellHead(uint16_t number, uint16_t row, uint16_t col, uint16_t ixfe = 15)
{
    Rec rec { number, {} };
    PutU16(rec.body, row);
    PutU16(rec.body, col);
    PutU16(rec.body, ixfe);
    return rec;
}

inline Rec NumRec(uint16_t row, uint16_t col, double value, uint16_t ixfe = 15)
{
    Rec rec = CellHead(0x0203, row, col, ixfe);
    uint64_t bits = std::bit_cast<uint64_t>(value);
    PutU32(rec.body, uint32_t(bits));
    PutU32(rec.body, uint32_t(bits >> 32));
    return rec;
}

// rk is the encoded form, not the plain number: the integer 5 is 5 << 2 | 2, or 0x16.
inline Rec RkRec(uint16_t row, uint16_t col, uint32_t rk)
{
    Rec rec = CellHead(0x027E, row, col);
    PutU32(rec.body, rk);
    return rec;
}

inline Rec BoolErrRec(uint16_t row, uint16_t col, uint8_t value, bool error)
{
    Rec rec = CellHead(0x0205, row, col);
    rec.body.push_back(value);
    // This byte decides how the value is read: 7 with error set is #DIV/0!, while a boolean is 0
    // or 1.
    rec.body.push_back(error ? 1 : 0);
    return rec;
}

// ShrFmla, Array and Table records: a range, then the tokens (none for
// Table, which takes its input cells).
inline Rec RangeHead(uint16_t number, uint16_t row1, uint16_t row2, uint8_t col1, uint8_t col2)
{
    Rec rec { number, {} };
    PutU16(rec.body, row1);
    PutU16(rec.body, row2);
    rec.body.push_back(col1);
    rec.body.push_back(col2);
    return rec;
}

inline Rec SharedRec(uint16_t row1, uint16_t row2, uint8_t col1, uint8_t col2, const std::vector<uint8_t>& rgce)
{
    Rec rec = RangeHead(0x04BC, row1, row2, col1, col2);
    rec.body.push_back(0);
    rec.body.push_back(2);
    PutU16(rec.body, uint32_t(rgce.size()));
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// Both lengths stand ahead of the data they measure, and the tokens start at body 15 plus the
// name's length. For "Rate" with one IntTok the lengths are 4 and 3, and the tokens start at 19.
inline Rec NameRec(const std::string& name, uint16_t itab, const std::vector<uint8_t>& rgce)
{
    Rec rec { 0x0018, {} };
    PutU16(rec.body, 0);
    rec.body.push_back(0);
    rec.body.push_back(uint8_t(name.size()));
    PutU16(rec.body, uint32_t(rgce.size()));
    PutU16(rec.body, 0);
    PutU16(rec.body, itab);
    PutU32(rec.body, 0);
    rec.body.push_back(0);
    rec.body.insert(rec.body.end(), name.begin(), name.end());
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// Formula tokens are in postfix order: RefTo(0, 0), IntTok(2) and { 0x03 } make A1+2.
inline std::vector<uint8_t> Tokens(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const std::vector<uint8_t>& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A relative reference to the cell (PtgRef), an integer, an operator.
inline std::vector<uint8_t> RefTo(uint16_t row, uint8_t col)
{
    // 0xC0 sets the top two bits of the column word, which mark row and column as relative.
    return { 0x24, uint8_t(row), uint8_t(row >> 8), col, 0xC0 };
}

inline std::vector<uint8_t> IntTok(uint16_t value)
{
    return { 0x1E, uint8_t(value), uint8_t(value >> 8) };
}

inline Rec ColInfoRec(uint16_t first, uint16_t last, uint16_t width)
{
    Rec rec { 0x007D, {} };
    // The casts are needed because the elements of a braced list in a range-for must share one
    // type.
    for (uint16_t v : { first, last, width, uint16_t(15), uint16_t(0), uint16_t(0) })
        PutU16(rec.body, v);
    return rec;
}

inline Rec Dimensions0()
{
    return Rec { 0x0200, std::vector<uint8_t>(14, 0) };
}

inline Rec Index0()
{
    return Rec { 0x020B, std::vector<uint8_t>(16, 0) };
}

inline Rec Eof()
{
    return Rec { 0x000A, {} };
}

// Writes the body whole, without splitting it into Continue records; the length field is 16 bits
// wide.
inline void Append(std::vector<uint8_t>& out, const Rec& rec)
{
    PutU16(out, rec.number);
    PutU16(out, static_cast<uint32_t>(rec.body.size()));
    out.insert(out.end(), rec.body.begin(), rec.body.end());
}

// A worksheet substream: BOF, the records given, EOF.
inline std::vector<Rec> SheetRecords(std::vector<Rec> inner)
{
    std::vector<Rec> sheet { { 0x0809, BofBody(0x0010) } };
    sheet.insert(sheet.end(), inner.begin(), inner.end());
    sheet.push_back(Eof());
    return sheet;
}

// The globals (BOF, extra, the bound records, then after, EOF), then each
// sheet; the BoundSheet8 records among the bound ones point at the sheets
// in order.
inline std::vector<uint8_t> BuildWorkbook(const std::vector<Rec>& extra, const std::vector<Rec>& bound,
    const std::vector<Rec>& after, const std::vector<std::vector<Rec>>& sheets)
{
    std::vector<uint8_t> out;
    Append(out, { 0x0809, BofBody(0x0005) });
    for (auto& rec : extra)
        Append(out, rec);
    std::vector<size_t> positions;
    for (auto& rec : bound) {
        if (rec.number == 0x0085)
            positions.push_back(out.size() + 4);
        Append(out, rec);
    }
    for (auto& rec : after)
        Append(out, rec);
    Append(out, Eof());
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Sheets beyond the bound records are still written but nothing points at them; bound
        // records beyond the sheets keep their offset.
        if (i < positions.size()) {
            uint32_t at = static_cast<uint32_t>(out.size());
            for (int k = 0; k < 4; ++k)
                out[positions[i] + k] = static_cast<uint8_t>(at >> (8 * k));
        }
        for (auto& rec : sheets[i])
            Append(out, rec);
    }
    return out;
}

// The records of the substream at start, to the EOF closing its BOF.
struct RecordRead {
    uint32_t offset;
    uint16_t number;
    std::vector<uint8_t> body;
};

// start must be at a BOF; otherwise the first EOF takes the depth to -1 and the read runs on into
// what follows.
inline std::vector<RecordRead> ReadSubstream(const std::vector<uint8_t>& stream, uint32_t start)
{
    std::vector<RecordRead> out;
    int depth = 0;
    size_t at = start;
    while (at + 4 <= stream.size()) {
        uint16_t number = GetU16(stream, at);
        uint16_t length = GetU16(stream, at + 2);
        // A record whose stated length passes the end of the stream is left out, and the records
        // before it are returned.
        if (at + 4 + length > stream.size())
            break;
        out.push_back({ static_cast<uint32_t>(at), number,
            std::vector<uint8_t>(stream.begin() + at + 4, stream.begin() + at + 4 + length) });
        at += 4 + length;
        if (number == 0x0809)
            ++depth;
        // Nested substreams stay in the result: BOF, BOF, EOF, EOF takes the depth through 1, 2,
        // 1, 0, and only the last EOF stops the loop.
        if (number == 0x000A && --depth == 0)
            break;
    }
    return out;
}

} // namespace kelmo::xlstest
