/*
 * Reads a worksheet's records into rows, columns and kept records, answers questions about them
 * and writes them back. ReadRecordFromStream is the hub: it sends a record to the cell, row or
 * column readers, to the formula before it, or to the base class. TakeReadCell then stores the
 * cell or, when cells are left in the stream, lets it pass, to the callback if StreamCells is
 * walking the bytes again. m_lastFormulaRow, m_pendingFormula and m_pCellUse carry state between
 * records. Writing needs PrepareForWritingToStream first, then the records, then
 * WriteOffsetsToStream, since Index offsets need known positions.
 */
#include "Engine/XLS/XLSWorksheet.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSGlobalSubstream.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSRecordClasses.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSSheetViewRecords.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelmo {

namespace {

// Records that the format puts after the cell table of a worksheet: the
// Dimensions a sheet lacks is made before the first of them.
bool FollowsCellTable(uint16_t number)
{
    // PrepareForWritingToStream stops at the first of these numbers. BOF is among them because an
    // embedded chart starts with one of its own, and EOF keeps the new record inside the sheet
    // when nothing else matches.
    switch (number) {
    case 0x00EC: // MsoDrawing
    case 0x005D: // Obj
    case 0x01B6: // TxO
    case 0x001C: // Note
    case 0x00B0: // SxView
    case 0x01BA: // CodeName
    case XLSSheet::kWindow2:
    case XLSSubstream::kEOF:
    case XLSSubstream::kBOF:
        return true;
    default:
        return false;
    }
}

// These belong to the formula just before them. ReadRecordFromStream hangs them on that cell
// instead of the sheet's record list, so they stay with the formula when it is passed on.
bool IsFormulaFollower(uint16_t number)
{
    return number == ShrFmla::kRecordNumber || number == XLS_Array::kRecordNumber || number == Table_::kRecordNumber
        || number == XLSWorksheet::kString || number == XLSSubstream::kContinue;
}

std::vector<uint8_t> U16Body(uint16_t value)
{
    // Low byte first, as the file stores numbers: 100 becomes 64 00 and 300 becomes 2C 01.
    return { static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8) };
}

} // namespace

Ref<XLSWorksheet> XLSWorksheet::Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper)
{
    return adoptRef(new XLSWorksheet(document, std::move(helper), 0));
}

Ref<XLSDialogSheet> XLSDialogSheet::Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper)
{
    return adoptRef(new XLSDialogSheet(document, std::move(helper), 0));
}

Ref<XLSMacroSheet> XLSMacroSheet::Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper)
{
    return adoptRef(new XLSMacroSheet(document, std::move(helper), 1));
}

std::vector<uint8_t> XLSWorksheet::DefaultColWidthBody(double widthInPoints, double normalFontWidth)
{
    // Takes 5 off the width and counts the characters that fit: (65 - 5) / 7.5 gives 8. Without a
    // usable font width the answer is 8 as well. The clamp comes before the cast, since casting a
    // negative or too large double to uint16_t is undefined; the cast then drops the fraction.
    double characters = normalFontWidth > 0 ? (widthInPoints - 5) / normalFontWidth : 8;
    auto value = static_cast<uint16_t>(std::clamp(characters, 0.0, 255.0));
    return U16Body(value);
}

std::vector<uint8_t> XLSWorksheet::DefaultRowHeightBody(double heightInPoints)
{
    // The value 1 marks a height other than 15 points and 2 a height of zero, so 15 gives flags 0,
    // 20 gives 1 and 0 gives 3. The height follows in twentieths of a point: 15 becomes 300, body
    // 00 00 2C 01, and heights above 409.5 stop at 8190.
    uint8_t flags = static_cast<uint8_t>((heightInPoints != 15 ? 1 : 0) | (heightInPoints == 0 ? 2 : 0));
    auto twips = static_cast<uint16_t>(std::lround(std::clamp(heightInPoints, 0.0, 409.5) * 20));
    std::vector<uint8_t> body { flags, 0 };
    std::vector<uint8_t> height = U16Body(twips);
    body.insert(body.end(), height.begin(), height.end());
    return body;
}

int16_t XLSWorksheet::GetColWidth(uint16_t col, double normalFontWidth) const
{
    // A column without a record answers 1300, which is 65 points in twentieths, the width
    // CreateNew starts from. Otherwise coldx counts 1/256 of a character: 2048 with a font width
    // of 7.5 is 8 * 7.5 * 20 = 1200.
    XLSCol* found = GetCol(col);
    if (!found)
        return 1300;
    double twips = found->GetColInfo()->Getcoldx() / 256.0 * normalFontWidth * 20;
    return static_cast<int16_t>(std::lround(std::clamp(twips, -32768.0, 32767.0)));
}

DefaultRowHeight* XLSWorksheet::GetDefaultRowHeight() const
{
    XLSDocumentRecord* record = FindOwnRecord(DefaultRowHeight::kRecordNumber);
    return record ? DynamicCast<DefaultRowHeight>(record->GetXLSRecord()) : nullptr;
}

int16_t XLSWorksheet::GetRowHeight(uint16_t row) const
{
    // The row's own height wins, then the sheet's default, then 300, which is 15 points in
    // twentieths. A row object counts even when it has no cells.
    if (XLSRow* found = GetRow(row))
        return static_cast<int16_t>(found->GetRowRecord()->GetmiyRw());
    if (DefaultRowHeight* height = GetDefaultRowHeight())
        return height->GetHeight();
    return 300;
}

Ref<XLSWorksheet> XLSWorksheet::CreateNew(
    XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper, double normalFontWidth)
{
    // Records are appended in file order, so a record added to this list has to go in at its
    // proper place, and EOF has to stay last.
    Ref<XLSWorksheet> sheet = Create(document, std::move(helper));
    auto raw
        = [&](uint16_t number, std::vector<uint8_t> body) { sheet->InsertDataRecord(number, std::move(body), kToEnd); };
    static const uint8_t bof[16]
        = { 0x00, 0x06, 0x10, 0x00, 0xEC, 0x15, 0xCD, 0x07, 0xC1, 0xC0, 0x00, 0x00, 0x06, 0x03, 0x00, 0x00 };
    RefPtr<XLSRecord> bofRecord = XLSRecordClasses::Create(kBOF);
    Ref<MemoryInputStream> bofStream = MemoryInputStream::Create(bof, sizeof bof);
    bofRecord->ReadFromStream(sheet->GetReadWriteHelper(), bofStream.get(), sizeof bof);
    sheet->InsertXLSRecord_(kBOF, bofRecord.releaseNonNull(), kToEnd);
    // Has no bounds or offsets yet: PrepareForWritingToStream sets its rows and
    // WriteOffsetsToStream its block positions.
    sheet->InsertXLSRecord_(Index::kRecordNumber, Index::Create(), kToEnd);
    raw(0x000D, U16Body(1)); // CalcMode: automatic
    raw(0x000C, U16Body(100)); // CalcCount
    raw(0x000F, U16Body(1)); // CalcRefMode: A1
    raw(0x0011, U16Body(0)); // CalcIter
    raw(0x0010, { 0xFC, 0xA9, 0xF1, 0xD2, 0x4D, 0x62, 0x50, 0x3F }); // CalcDelta 0.001
    raw(0x005F, U16Body(1)); // CalcSaveRecalc
    raw(0x002A, U16Body(0)); // PrintRowCol
    raw(0x002B, U16Body(0)); // PrintGrid
    raw(0x0082, U16Body(1)); // GridSet
    raw(0x0080, std::vector<uint8_t>(8, 0)); // Guts
    raw(DefaultRowHeight::kRecordNumber, DefaultRowHeightBody(15));
    sheet->InsertXLSRecord_(kWsBool, WsBool::Create(0x04C1), kToEnd);
    raw(0x0014, {}); // Header
    raw(0x0015, {}); // Footer
    raw(0x0083, U16Body(0)); // HCenter
    raw(0x0084, U16Body(0)); // VCenter
    raw(0x00A1,
        { 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, 0x01, 0x00 }); // Setup
    RefPtr<XLSRecord> defColWidth = DefColWidth::Create();
    std::vector<uint8_t> width = DefaultColWidthBody(65, normalFontWidth);
    Ref<MemoryInputStream> widthStream = MemoryInputStream::Create(width.data(), 2);
    defColWidth->ReadFromStream(sheet->GetReadWriteHelper(), widthStream.get(), 2);
    sheet->InsertXLSRecord_(DefColWidth::kRecordNumber, defColWidth.releaseNonNull(), kToEnd);
    // Its place matters: the cell table is written right after this record, so it has to stand
    // after the column width and before the window records. The bounds are set when writing.
    sheet->InsertXLSRecord_(Dimensions::kRecordNumber, Dimensions::Create(), kToEnd);
    // Top-left cell first, automatic gridline colour, default zooms; gridlines,
    // headers, zero values and outline symbols shown.
    sheet->InsertXLSRecord_(kWindow2, Window2::Create(0, 0, 64, 0, 0, 0x00B6), kToEnd);
    Ref<XLS_Pane> pane = XLS_Pane::Create();
    pane->SetpnnAcct(3);
    sheet->InsertXLSRecord_(XLS_Pane::kRecordNumber, std::move(pane), kToEnd);
    Ref<Selection> selection = Selection::Create();
    selection->Setpnn(3);
    selection->AddRange(RefU::Create());
    sheet->InsertXLSRecord_(Selection::kRecordNumber, std::move(selection), kToEnd);
    raw(0x00EF, { 0x00, 0x00, 0x37, 0x00, 0x00, 0x00 }); // PhoneticInfo
    raw(kEOF, {});
    return sheet;
}

bool XLSWorksheet::IsDialogSheet() const
{
    XLSDocumentRecord* record = FindOwnRecord(kWsBool);
    auto* wsBool = record ? DynamicCast<WsBool>(record->GetXLSRecord()) : nullptr;
    return wsBool && wsBool->HasFlag(WsBool::kDialog);
}

void XLSWorksheet::TakeContents(XLSWorksheet& other)
{
    // m_pSharedFormula points to objects that cells in m_pRows own through their following
    // records, so the two have to move together. The record pointers used for writing are not
    // moved; PrepareForWritingToStream looks them up again.
    m_pRecords = std::move(other.m_pRecords);
    m_pRows = std::move(other.m_pRows);
    m_pColInfos_ = std::move(other.m_pColInfos_);
    m_pSharedFormula = std::move(other.m_pSharedFormula);
}

XLSDocumentRecord* XLSWorksheet::FindOwnRecord(uint16_t number) const
{
    // Depth 1 is the sheet itself and 2 an embedded chart, whose records are passed over. Over
    // BOF, BOF, Dimensions, EOF, Dimensions, EOF, a search for Dimensions sees depths 1, 2, 2, 1,
    // 1 and returns the second one.
    uint32_t depth = 0;
    for (auto& record : m_pRecords) {
        uint16_t at = record->GetRecordNumber();
        if (at == kBOF || at == kBOF4)
            ++depth;
        else if (at == kEOF && depth > 0)
            --depth;
        if (at == number && depth == 1)
            return record.get();
    }
    return nullptr;
}

bool XLSWorksheet::ReadRecordFromStream(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    // An embedded chart's records are its own, never cells of the sheet.
    if (GetReadDepth() != 1)
        return KeepRecord(number, length, offset, stream);
    // Followers attach to the last formula. A stored one is looked up by column and row, because
    // its cell was moved into a row; one that is not stored waits in m_pendingFormula.
    // m_lastFormulaRow at -1 says that no stored formula came just before.
    const bool passing = PassesCells();
    XLSCell* formula = passing  ? (m_pendingFormula ? &*m_pendingFormula : nullptr)
        : m_lastFormulaRow >= 0 ? GetCell(m_lastFormulaCol, static_cast<uint16_t>(m_lastFormulaRow))
                                : nullptr;
    if (formula && IsFormulaFollower(number)) {
        // ShrFmla, Array and Table have classes of their own among the
        // cell records'; the String record and continuations stay raw.
        RefPtr<XLSRecord> object = XLSRecordClasses::Create(number);
        if (object && object->ReadFromStreamWithContinueRecords(GetReadWriteHelper(), &stream, length)) {
            // Listed just for formulas that are stored. While cells pass through, the formula and
            // the ShrFmla it owns go away at the next hand-over, and a pointer in the list would
            // outlive them.
            if (auto* shared = DynamicCast<ShrFmla>(object.get()); shared && !passing)
                m_pSharedFormula.push_back(shared);
            Ref<XLSDocumentRecord> record = XLSDocumentRecord::Create(number);
            record->SetXLSRecord(std::move(object));
            formula->AddFollowingRecord(std::move(record));
            return true;
        }
        // Back to the body, 4 bytes after the start of the record, because the failed read may
        // have moved the stream. The record is then kept in its general form.
        stream.SetOffset(offset + 4);
        RefPtr<XLSDocumentRecord> record = ReadDocumentRecord(number, length, offset, stream);
        if (!record)
            return false;
        formula->AddFollowingRecord(record.releaseNonNull());
        return true;
    }
    // Reaching this point ends the run of followers, so a String or Continue further on is not
    // taken for this formula's. The reset comes before the switch, as ReadCell may set the fields
    // anew.
    m_lastFormulaRow = -1;
    if (passing)
        HandOverPendingFormula();
    switch (number) {
    case Formula::kRecordNumber:
    case 0x0206:
    case 0x0406:
        return ReadCell(Formula::kRecordNumber, length, offset, stream);
    // Dropped unread: DBCell records describe positions in the file that was read, and
    // WriteCellTableToStream makes new ones.
    case kUncalced:
    case kDBCell:
        return true;
    case ColInfo::kRecordNumber:
        return m_pCellUse ? true : ReadColInfo(length, offset, stream);
    case MulRk::kRecordNumber:
    case MulBlank::kRecordNumber:
        return ReadMulCells(number, length, offset, stream);
    case LabelSst::kRecordNumber:
    case Label::kRecordNumber:
    case Label::kRStringRecordNumber:
    case Blank::kRecordNumber:
    case XLS_Number::kRecordNumber:
    case BoolErr::kRecordNumber:
    case RK::kRecordNumber:
        // After an SIIndex record these hold a chart's data, not cells of the sheet, so they stay
        // in the record list.
        if (m_readingChartData)
            break;
        return ReadCell(number, length, offset, stream);
    // When cells stay in the stream, a body below 14 bytes has no option word at offset 12 to test
    // and goes to ReadRow, as does a row whose word has bit 0x80: 0x0180 is read, 0x0100 is passed
    // over.
    case Row::kRecordNumber:
        // Left in the stream with the cells: a Row record without a format
        // of its own (fGhostDirty) gives the written CSV nothing.
        if (m_pCellUse
            || (PassesCells() && length >= 14 && length <= stream.GetBytesRemaining()
                && !(LittleEndian::LoadU16(stream.GetBytes() + stream.GetOffset() + 12) & 0x80)))
            return true;
        return ReadRow(length, offset, stream);
    case kSIIndex:
        m_readingChartData = true;
        break;
    default:
        break;
    }
    return KeepRecord(number, length, offset, stream);
}

bool XLSWorksheet::PassesCells() const
{
    // Two cases: StreamCells is running, or the document leaves cells in the stream. In the second
    // there is no callback, so cells are merely passed over.
    return m_pCellUse || (GetDocument() && GetDocument()->GetCellsLeftInStream());
}

bool XLSWorksheet::KeepRecord(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    // StreamCells walks records the sheet has been through before, so keeping them here would add
    // them twice.
    return m_pCellUse ? true : XLSSubstream::ReadRecordFromStream(number, length, offset, stream);
}

void XLSWorksheet::TakeReadCell(XLSCell&& cell)
{
    if (!PassesCells()) {
        if (cell.GetRecordNumber() == Formula::kRecordNumber) {
            m_lastFormulaRow = cell.GetRow();
            m_lastFormulaCol = cell.GetCol();
        }
        InsertCell(std::move(cell));
        return;
    }
    // Keeps the file's order: Formula, String, Number reaches the callback as the formula with its
    // String, then the number. A formula is held back because its followers are still to come.
    HandOverPendingFormula();
    if (cell.GetRecordNumber() == Formula::kRecordNumber) {
        m_pendingFormula.emplace(std::move(cell));
        return;
    }
    if (m_pCellUse && !m_bUseStopped)
        m_bUseStopped = !(*m_pCellUse)(cell);
}

void XLSWorksheet::HandOverPendingFormula()
{
    // Does nothing without a pending formula, so it can be called wherever a run of followers
    // might end. The formula is let go even when there is no callback.
    if (!m_pendingFormula)
        return;
    if (m_pCellUse && !m_bUseStopped)
        m_bUseStopped = !(*m_pCellUse)(*m_pendingFormula);
    m_pendingFormula.reset();
}

bool XLSWorksheet::StreamCells(std::span<const uint8_t> bytes, const CellUse& use)
{
    // The walk of XLSSubstream::ReadFromStream over the range read, the
    // sheet's own state set aside for it.
    const uint32_t start = GetReadStart();
    const uint32_t end = GetReadEnd();
    // Needs the bytes the sheet was read from, since start and end are offsets into them. A range
    // too short for one record header, or a call from within a callback, is refused before the
    // sheet's state changes.
    if (bytes.size() > UINT32_MAX || bytes.size() < end || end - start < 4 || m_pCellUse)
        return false;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), uint32_t(bytes.size()));
    stream->SetOffset(start);
    const bool chartData = m_readingChartData;
    const uint32_t readDepth = GetReadDepth();
    m_readingChartData = false;
    m_lastFormulaRow = -1;
    m_pCellUse = &use;
    m_bUseStopped = false;
    bool read = true;
    try {
        uint32_t depth = 0;
        while (!m_bUseStopped && stream->GetOffset() < end && stream->GetBytesRemaining() >= 4) {
            const uint32_t offset = stream->GetOffset();
            const uint16_t number = stream->ReadUShort();
            const uint16_t length = stream->ReadUShort();
            // A record cut off by the end of the bytes ends the walk but is no failure: the cells
            // before it are handed over and the result can still be true.
            if (length > stream->GetBytesRemaining())
                break;
            // BOF raises the depth before its record is read and EOF lowers it afterwards, so both
            // count as part of the stream they enclose. Inside a chart the depth is 2, which keeps
            // its records from being taken as cells.
            if (number == kBOF || number == kBOF4)
                ++depth;
            SetReadDepth(depth);
            const uint32_t next = offset + 4 + length;
            ReadRecordFromStream(number, length, offset, *stream);
            // Moves forward and not back. A record at 100 with a length of 20 has next at 124; if
            // its class also read a Continue record up to 152, the walk goes on from there.
            if (stream->GetOffset() < next)
                stream->SetOffset(next);
            if (number == kEOF && depth > 0 && --depth == 0)
                break;
        }
        HandOverPendingFormula();
    } catch (const EngineException&) {
        read = false;
    }
    // An exception can leave a formula waiting, and m_pCellUse points to the caller's object, so
    // both are cleared before returning.
    m_pendingFormula.reset();
    m_pCellUse = nullptr;
    m_readingChartData = chartData;
    m_lastFormulaRow = -1;
    SetReadDepth(readDepth);
    return read && !m_bUseStopped;
}

namespace {

// A Blank, BoolErr, Number, RK or LabelSst read straight from its body:
// the record its class would read, without cutting a stream for each
// cell. None for another record or a body shorter than its fields, which
// its class then reads (and fails) as before.
RefPtr<XLSCellValue> ReadFixedCell(uint16_t number, const uint8_t* body, uint32_t length)
{
    if (length < 6)
        return nullptr;
    const uint16_t rw = LittleEndian::LoadU16(body);
    const uint16_t col = LittleEndian::LoadU16(body + 2);
    const uint16_t ixfe = LittleEndian::LoadU16(body + 4);
    switch (number) {
    case Blank::kRecordNumber:
        return Blank::Create(rw, col, ixfe);
    case BoolErr::kRecordNumber: {
        if (length < 8)
            return nullptr;
        Ref<BoolErr> cell = BoolErr::CreateBool(rw, col, ixfe, false);
        cell->Setbes(LittleEndian::LoadU16(body + 6));
        return cell;
    }
    case XLS_Number::kRecordNumber: {
        if (length < 14)
            return nullptr;
        // Joins two little-endian halves, low one first, and reinterprets the bits without
        // conversion. For 1.5 the low half is 0 and the high half 0x3FF80000.
        const uint64_t bits
            = uint64_t(LittleEndian::LoadU32(body + 6)) | uint64_t(LittleEndian::LoadU32(body + 10)) << 32;
        return XLS_Number::Create(rw, col, ixfe, std::bit_cast<double>(bits));
    }
    case RK::kRecordNumber: {
        if (length < 10)
            return nullptr;
        // Made with 0 and then given the encoded number as it stands, so the encoding found in the
        // file is kept and not worked out again.
        Ref<RK> cell = RK::CreateInt(rw, col, ixfe, 0);
        cell->GetRKNumber()->SetlValue(int32_t(LittleEndian::LoadU32(body + 6)));
        return cell;
    }
    case LabelSst::kRecordNumber:
        if (length < 10)
            return nullptr;
        return LabelSst::Create(rw, col, ixfe, LittleEndian::LoadU32(body + 6));
    default:
        return nullptr;
    }
}

// ReadFixedCell reads the record from its body.
bool FixedCellReads(uint16_t number, uint32_t length)
{
    // Has to keep to the same lengths as ReadFixedCell. If it said yes for a shorter body,
    // ReadCell would pass over a record that should go to its class.
    switch (number) {
    case Blank::kRecordNumber:
        return length >= 6;
    case BoolErr::kRecordNumber:
        return length >= 8;
    case XLS_Number::kRecordNumber:
        return length >= 14;
    case RK::kRecordNumber:
    case LabelSst::kRecordNumber:
        return length >= 10;
    default:
        return false;
    }
}

} // namespace

bool XLSWorksheet::ReadCell(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    const uint32_t at = stream.GetOffset();
    // The body is reached through a raw pointer below, so its whole length must first be known to
    // lie within the stream. Otherwise the record is left to its class.
    if (length <= stream.GetBytesRemaining()) {
        // Left in the stream, a cell read from its body alone is passed
        // over unmade.
        if (!m_pCellUse && PassesCells() && FixedCellReads(number, length)) {
            HandOverPendingFormula();
            stream.SetOffset(at + length);
            return true;
        }
        if (RefPtr<XLSCellValue> fixed = ReadFixedCell(number, stream.GetBytes() + at, length)) {
            stream.SetOffset(at + length);
            TakeReadCell(XLSCell(number, fixed.releaseNonNull()));
            return true;
        }
    }
    RefPtr<XLSRecord> record = XLSRecordClasses::Create(number);
    auto* value = DynamicCast<XLSCellValue>(record.get());
    if (value && record->ReadFromStreamWithContinueRecords(GetReadWriteHelper(), &stream, length)) {
        TakeReadCell(XLSCell(number, *value));
        return true;
    }
    // A cell its class cannot read stays where it was, as read.
    stream.SetOffset(offset + 4);
    return KeepRecord(number, length, offset, stream);
}

bool XLSWorksheet::ReadRow(uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    Ref<Row> record = Row::Create();
    if (!record->ReadFromStreamWithContinueRecords(GetReadWriteHelper(), &stream, length)) {
        stream.SetOffset(offset + 4);
        return XLSSubstream::ReadRecordFromStream(Row::kRecordNumber, length, offset, stream);
    }
    // Cells may have come before their Row record; InsertRow then gives the record to the row that
    // holds them.
    InsertRow(XLSRow::Create(std::move(record)));
    return true;
}

bool XLSWorksheet::ReadColInfo(uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    Ref<ColInfo> record = ColInfo::Create();
    if (!record->ReadFromStreamWithContinueRecords(GetReadWriteHelper(), &stream, length)) {
        stream.SetOffset(offset + 4);
        return XLSSubstream::ReadRecordFromStream(ColInfo::kRecordNumber, length, offset, stream);
    }
    uint16_t first = record->GetcolFirst();
    // Columns past the sheet's last say nothing; the split stops there.
    if (first > kMaxCol)
        return true;
    // A last column before the first counts as the first alone, and one past the sheet is cut to
    // kMaxCol.
    uint16_t last = std::min<uint16_t>(std::max(first, record->GetcolLast()), kMaxCol);
    // One record for columns 2 to 5 becomes four, each covering itself, because GetCol and
    // InsertCol work with single columns.
    for (uint32_t col = first; col <= last; ++col) {
        Ref<ColInfo> one = ColInfo::Create();
        one->Copy(*record);
        one->SetColumns(static_cast<uint16_t>(col), static_cast<uint16_t>(col));
        InsertCol(XLSCol::Create(std::move(one)));
    }
    return true;
}

bool XLSWorksheet::ReadMulCells(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    if (m_readingChartData)
        return KeepRecord(number, length, offset, stream);
    // Left in the stream, the run is passed over unread: kept or not, it
    // gives the sheet read so nothing.
    if (!m_pCellUse && PassesCells()) {
        HandOverPendingFormula();
        return true;
    }
    RefPtr<XLSRecord> record = XLSRecordClasses::Create(number);
    if (!record->ReadFromStreamWithContinueRecords(GetReadWriteHelper(), &stream, length)) {
        stream.SetOffset(offset + 4);
        return KeepRecord(number, length, offset, stream);
    }
    if (auto* mulRk = DynamicCast<MulRk>(record.get())) {
        // A run from column 3 with three cells gives columns 3, 4 and 5, each with its own format.
        // The sum is checked against 0xFFFF before the cast, which would otherwise wrap round to
        // column 0.
        for (uint32_t i = 0; i < mulRk->GetCellCount() && mulRk->GetcolFirst() + i <= 0xFFFF; ++i) {
            auto col = static_cast<uint16_t>(mulRk->GetcolFirst() + i);
            TakeReadCell(XLSCell(
                RK::kRecordNumber, RK::CreateRKNumber(mulRk->Getrw(), col, mulRk->GetIXFE(i), *mulRk->GetRKNumber(i))));
        }
    } else if (auto* mulBlank = DynamicCast<MulBlank>(record.get())) {
        for (uint32_t i = 0; i < mulBlank->GetCellCount() && mulBlank->GetcolFirst() + i <= 0xFFFF; ++i) {
            auto col = static_cast<uint16_t>(mulBlank->GetcolFirst() + i);
            TakeReadCell(XLSCell(Blank::kRecordNumber, Blank::Create(mulBlank->Getrw(), col, mulBlank->GetRGIXFE(i))));
        }
    }
    return true;
}

XLSRow& XLSWorksheet::GetOrCreateRow(uint16_t row)
{
    if (XLSRow* found = GetRow(row))
        return *found;
    // A row that comes to hold something keeps the height it showed at:
    // the sheet's default, not a fixed one.
    Ref<XLSRow> made = XLSRow::CreateRow(row);
    // A default of zero height is not taken over, as it would hide the row together with what it
    // comes to hold; the height from CreateRow then remains.
    if (DefaultRowHeight* standard = GetDefaultRowHeight(); standard && standard->GetHeight() > 0)
        made->GetRowRecord()->SetmiyRw(static_cast<uint16_t>(standard->GetHeight()));
    InsertRow(std::move(made));
    return *m_pRows[row];
}

void XLSWorksheet::InsertRow(Ref<XLSRow> row)
{
    uint16_t number = row->GetRowNumber();
    // The vector is indexed by row number, so rows that do not exist are null slots and its
    // readers have to skip them.
    if (number >= m_pRows.size())
        m_pRows.resize(static_cast<size_t>(number) + 1);
    if (XLSRow* existing = m_pRows[number].get()) {
        // The row record read later wins; the cells already read stay.
        existing->SetRowRecord(*row->GetRowRecord());
        for (auto& cell : row->TakeCells())
            existing->InsertCell(std::move(cell));
        return;
    }
    m_pRows[number] = std::move(row);
}

XLSCell* XLSWorksheet::GetCell(uint16_t col, uint16_t row) const
{
    XLSRow* found = GetRow(row);
    return found ? found->GetCell(col) : nullptr;
}

void XLSWorksheet::InsertCell(XLSCell&& cell)
{
    GetOrCreateRow(cell.GetRow()).InsertCell(std::move(cell));
}

bool XLSWorksheet::SetCellTextValue(uint16_t col, uint16_t row, std::u16string_view text)
{
    XLSDocument* document = GetDocument();
    XLSGlobalSubstream* globals = document ? document->GetGlobalSubstream() : nullptr;
    uint32_t isst = 0;
    if (!globals || !globals->AddSSTString(text, isst))
        return false;
    // The format is the cell's own, else that of the cell to its left, else kDefaultXF. Writing
    // into an empty B3 beside an A3 with format 20 gives B3 format 20. The index is taken before
    // the cell is replaced.
    const XLSCell* format = GetCell(col, row);
    if (!format && col > 0)
        format = GetCell(col - 1, row);
    const uint16_t ixfe = format ? format->Getixfe() : kDefaultXF;
    // Has to come before InsertCell, which replaces the cell: a shared formula held by it would be
    // lost while other cells still depend on it.
    ReleaseSharedFormulas(col, row);
    InsertCell(XLSCell(LabelSst::kRecordNumber, LabelSst::Create(row, col, ixfe, isst)));
    GetOrCreateRow(row).UpdateColumnBounds();
    return true;
}

int32_t XLSWorksheet::GetCellType(uint16_t col, uint16_t row) const
{
    XLSCell* cell = GetCell(col, row);
    return cell ? cell->GetCellType() : 0;
}

ShrFmla* XLSWorksheet::FindSharedFormulaForCell(uint16_t col, uint16_t row) const
{
    for (ShrFmla* shared : m_pSharedFormula)
        if (shared->GetrwFirst() <= row && row <= shared->GetrwLast() && shared->GetcolFirst() <= col
            && col <= shared->GetcolLast())
            return shared;
    return nullptr;
}

ShrFmla* XLSWorksheet::FindSharedFormulaFrom(uint16_t originCol, uint16_t originRow, uint16_t col, uint16_t row) const
{
    // Ranges can overlap, so the origin decides. With A1:A10 and A5:A8 listed in that order, cell
    // A6 with origin A5 gets A5:A8, where FindSharedFormulaForCell would return A1:A10.
    auto fits = [&](const ShrFmla* shared) {
        return shared->GetrwFirst() == originRow && shared->GetcolFirst() == originCol && shared->GetrwFirst() <= row
            && row <= shared->GetrwLast() && shared->GetcolFirst() <= col && col <= shared->GetcolLast();
    };
    if (const XLSCell* master = GetCell(originCol, originRow))
        for (const Ref<XLSDocumentRecord>& record : master->GetFollowingRecords())
            if (auto* shared = DynamicCast<ShrFmla>(record->GetXLSRecord()); shared && fits(shared))
                return shared;
    // ReleaseSharedFormulas may have moved the record to another cell, but the list still has it.
    // If no range starts at the origin, one that merely covers the cell is taken.
    for (ShrFmla* shared : m_pSharedFormula)
        if (fits(shared))
            return shared;
    return FindSharedFormulaForCell(col, row);
}

void XLSWorksheet::ReleaseSharedFormulas(uint16_t col, uint16_t row)
{
    XLSCell* cell = GetCell(col, row);
    if (!cell || !cell->GetSharedFormula())
        return;
    for (Ref<XLSDocumentRecord>& record : cell->TakeSharedFormulaRecords()) {
        auto* shared = static_cast<ShrFmla*>(record->GetXLSRecord());
        // The heir is the first other formula cell in the range, row by row and left to right. If
        // A1 holds the record for A1:A3 and is to be replaced, A2 takes it over, provided it is a
        // formula.
        XLSCell* heir = nullptr;
        const uint32_t lastRow = std::min<uint32_t>(shared->GetrwLast(), uint32_t(m_pRows.size()) - 1);
        for (uint32_t r = shared->GetrwFirst(); !heir && r <= lastRow && !m_pRows.empty(); ++r) {
            XLSRow* found = m_pRows[r].get();
            for (uint32_t c = shared->GetcolFirst(); found && !heir && c <= shared->GetcolLast(); ++c) {
                XLSCell* member = found->GetCell(static_cast<uint16_t>(c));
                if (member && member != cell && member->GetCellType() == XLSCell::FormulaValue)
                    heir = member;
            }
        }
        if (heir) {
            heir->AddSharedFormulaRecord(std::move(record));
            continue;
        }
        // No other formula is left in the range. The pointer has to leave the list here, before
        // the record that owns the object is destroyed.
        std::erase(m_pSharedFormula, shared);
    }
}

void XLSWorksheet::CompactCellTable()
{
    for (auto& row : m_pRows)
        if (row)
            row->ShrinkToFit();
    m_pRows.shrink_to_fit();
}

XLSCol* XLSWorksheet::GetCol(uint16_t col) const
{
    // Depends on m_pColInfos_ being sorted by column without duplicates, which InsertCol maintains
    // by replacing an entry of the same number.
    auto at = std::lower_bound(m_pColInfos_.begin(), m_pColInfos_.end(), col,
        [](const Ref<XLSCol>& entry, uint16_t value) { return entry->GetCol() < value; });
    return at != m_pColInfos_.end() && (*at)->GetCol() == col ? at->get() : nullptr;
}

void XLSWorksheet::InsertCol(Ref<XLSCol> col)
{
    uint16_t number = col->GetCol();
    if (m_pColInfos_.empty() || m_pColInfos_.back()->GetCol() < number) {
        m_pColInfos_.push_back(std::move(col));
        return;
    }
    auto at = std::lower_bound(m_pColInfos_.begin(), m_pColInfos_.end(), number,
        [](const Ref<XLSCol>& entry, uint16_t value) { return entry->GetCol() < value; });
    if (at != m_pColInfos_.end() && (*at)->GetCol() == number)
        *at = std::move(col);
    else
        m_pColInfos_.insert(at, std::move(col));
}

bool XLSWorksheet::GetDimensions(uint32_t& firstRow, uint32_t& lastRow, uint16_t& firstCol, uint16_t& lastCol) const
{
    firstRow = lastRow = 0;
    firstCol = lastCol = 0;
    bool anyRow = false;
    bool anyCell = false;
    for (size_t r = 0; r < m_pRows.size(); ++r) {
        if (!m_pRows[r])
            continue;
        // The bounds are inclusive, and a row without cells counts for the rows but not for the
        // columns. Row 2 with cells in columns 1 to 4 and an empty row 7 give rows 2 to 7 and
        // columns 1 to 4.
        if (!anyRow)
            firstRow = static_cast<uint32_t>(r);
        lastRow = static_cast<uint32_t>(r);
        anyRow = true;
        uint16_t first = 0;
        uint16_t last = 0;
        if (m_pRows[r]->GetMinMaxCols(first, last)) {
            firstCol = anyCell ? std::min(firstCol, first) : first;
            lastCol = anyCell ? std::max(lastCol, last) : last;
            anyCell = true;
        }
    }
    return anyRow;
}

bool XLSWorksheet::PrepareForWritingToStream()
{
    m_bWrittenCellTable = false;
    m_bWrittenColInfo = false;
    m_bCellTableWritten = false;
    m_dbCellPositions.clear();
    uint32_t firstRow = 0;
    uint32_t lastRow = 0;
    uint16_t firstCol = 0;
    uint16_t lastCol = 0;
    bool any = GetDimensions(firstRow, lastRow, firstCol, lastCol);
    // The records hold one past the last: a lastRow of 7 gives 8. A sheet without rows gives
    // zeros.
    uint32_t rwMac = any ? lastRow + 1 : 0;
    uint16_t colMac = any ? static_cast<uint16_t>(lastCol + 1) : 0;
    m_bCellTableWritten = !any;
    m_pDefColWidth = FindOwnRecord(DefColWidth::kRecordNumber);
    m_pDimensions = FindOwnRecord(Dimensions::kRecordNumber);
    // WriteRecordToStream hangs the cells on Dimensions, and the columns too when DefColWidth is
    // missing, so the record is made when either would be left out.
    if (!m_pDimensions && (any || (!m_pDefColWidth && !m_pColInfos_.empty()))) {
        // Without a Dimensions record the cells would have no place.
        uint32_t at = 0;
        uint32_t depth = 0;
        for (; at < m_pRecords.size(); ++at) {
            uint16_t number = m_pRecords[at]->GetRecordNumber();
            if (number == kBOF && depth++ == 0)
                continue;
            if (FollowsCellTable(number))
                break;
        }
        InsertXLSRecord_(Dimensions::kRecordNumber, Dimensions::Create(), at);
        m_pDimensions = m_pRecords[std::min<size_t>(at, m_pRecords.size() - 1)].get();
    }
    if (m_pDimensions)
        if (auto* dimensions = DynamicCast<Dimensions>(m_pDimensions->GetXLSRecord()))
            dimensions->SetBounds(any ? firstRow : 0, rwMac, any ? firstCol : 0, colMac);
    m_pIndex = FindOwnRecord(Index::kRecordNumber);
    if (m_pIndex)
        if (auto* index = DynamicCast<Index>(m_pIndex->GetXLSRecord())) {
            index->SetrwMic(any ? firstRow : 0);
            index->SetrwMac(rwMac);
        }
    return true;
}

bool XLSWorksheet::WriteRecordToStream(XLSDocumentRecord& record, BaseBinaryOutputStream& stream)
{
    // Compared by address and not by number, since a chart's own Dimensions must not set off the
    // cell table.
    bool isDimensions = &record == m_pDimensions;
    // A sheet without DefColWidth gets its columns just before Dimensions.
    if (isDimensions && !m_pDefColWidth && !m_bWrittenColInfo && !WriteColInfoToStream(stream))
        return false;
    if (!XLSSubstream::WriteRecordToStream(record, stream))
        return false;
    if (isDimensions && !m_bWrittenCellTable) {
        m_bWrittenCellTable = true;
        return WriteCellTableToStream(stream);
    }
    if (&record == m_pDefColWidth && !m_bWrittenColInfo)
        return WriteColInfoToStream(stream);
    return true;
}

bool XLSWorksheet::WriteColInfoToStream(BaseBinaryOutputStream& stream)
{
    m_bWrittenColInfo = true;
    for (auto& col : m_pColInfos_)
        if (!col->GetColInfo()->WriteToStreamWithContinueRecords(ColInfo::kRecordNumber, GetReadWriteHelper(), &stream))
            return false;
    return true;
}

bool XLSWorksheet::WriteCellTableToStream(BaseBinaryOutputStream& stream)
{
    uint32_t firstRow = 0;
    uint32_t lastRow = 0;
    uint16_t firstCol = 0;
    uint16_t lastCol = 0;
    if (!GetDimensions(firstRow, lastRow, firstCol, lastCol)) {
        m_bCellTableWritten = true;
        return true;
    }
    XLSRecordReadWriteHelper* helper = GetReadWriteHelper();
    std::vector<XLSRow*> block;
    std::vector<uint16_t> rgdb;
    // Blocks count 32 rows from the first used one: rows 5 to 70 make 5-36, 37-68 and 69-70. A
    // block without rows still gets its DBCell, so that positions keep step with block numbers.
    for (uint32_t start = firstRow; start <= lastRow; start += 32) {
        block.clear();
        rgdb.clear();
        for (uint32_t r = start; r < start + 32 && r <= lastRow; ++r)
            if (m_pRows[r])
                block.push_back(m_pRows[r].get());
        uint32_t p0 = stream.GetPosition();
        uint32_t base = p0;
        for (size_t k = 0; k < block.size(); ++k) {
            XLSRow& row = *block[k];
            if (!row.HasRowRecordFromFile()) {
                // A row made for its cells says their extent.
                uint16_t first = 0;
                uint16_t last = 0;
                row.GetMinMaxCols(first, last);
                Row& made = *row.GetRowRecord();
                row.SetRowRecord(Row::Create(made.Getrw(), first, static_cast<uint16_t>(last + 1), made.GetmiyRw(),
                    made.GetiOutLevel(), made.Getixfe_val(), made.GetdwFlags(), made.GetfUnsynced()));
            }
            if (!row.GetRowRecord()->WriteToStreamWithContinueRecords(Row::kRecordNumber, helper, &stream))
                return false;
            // The first offset counts from the end of the first Row record, not from the start of
            // the block.
            if (k == 0)
                base = stream.GetPosition();
        }
        for (XLSRow* row : block) {
            uint32_t pk = stream.GetPosition();
            // Two Row records of 20 bytes from p0 = 1000 give base 1020 and cells from 1040, so
            // the first entry is 20. If the first row's cells take 28 bytes, the second row starts
            // at 1068 and its entry is 28, counted from the start of the row before.
            rgdb.push_back(static_cast<uint16_t>(pk - base));
            for (auto& cell : row->GetCells())
                if (!cell.WriteToStream(helper, &stream))
                    return false;
            base = pk;
        }
        uint32_t d = stream.GetPosition();
        m_dbCellPositions.push_back(d);
        // The body is 4 bytes for the distance back to p0 plus 2 for an entry, so two rows give 8.
        // If the second row's cells in that example take 14 bytes, d is 1082 and the distance 82.
        if (!XLSWrite::U16(&stream, kDBCell) || !XLSWrite::U16(&stream, static_cast<uint16_t>(4 + 2 * rgdb.size()))
            || !XLSWrite::U32(&stream, block.empty() ? 0 : d - p0))
            return false;
        for (uint16_t entry : rgdb)
            if (!XLSWrite::U16(&stream, entry))
                return false;
    }
    m_bCellTableWritten = true;
    return true;
}

bool XLSWorksheet::WriteOffsetsToStream(BaseBinaryOutputStream& stream)
{
    if (!m_pIndex)
        return true;
    auto* index = DynamicCast<Index>(m_pIndex->GetXLSRecord());
    if (!index)
        return true;
    if (!m_bCellTableWritten)
        return false;
    uint32_t body = m_pIndex->GetFileOffset(true);
    // The smaller count keeps the write within both the blocks the Index has and the positions
    // gathered.
    uint32_t count = std::min<uint32_t>(index->GetNumBlocks(), static_cast<uint32_t>(m_dbCellPositions.size()));
    uint32_t defColWidth = m_pDefColWidth ? m_pDefColWidth->GetFileOffset(false) : 0;
    return index->WriteDBCellOffsetsToStream(&stream, body, m_dbCellPositions.data(), count)
        && index->WriteDefColWidthOffsetToStream(&stream, body, defColWidth);
}

} // namespace kelmo
