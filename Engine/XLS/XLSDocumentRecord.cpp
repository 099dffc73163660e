/*
 * Holds one entry of a BIFF substream and moves it between the stream and memory in one of two
 * forms. CreateXLSRecord picks the form: a record object when the number has a class, otherwise
 * null, and CreateFromStream then keeps the body as raw bytes. WriteToStream, MoveReferences and
 * EmptiedCells test the same record pointer, so the choice made at reading steers all later work.
 * An entry is filled first and linked to its parent afterwards, since the link also hands it to
 * the parent's record object, if there is one.
 */
#include "Engine/XLS/XLSDocumentRecord.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/XLS/XLSChartDataRecords.h"
#include "Engine/XLS/XLSConditionalFormats.h"
#include "Engine/XLS/XLSDataValidation.h"
#include "Engine/XLS/XLSExtendedFormats.h"
#include "Engine/XLS/XLSFeatureRecords.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSPivotRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSScenarioRecords.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSheetViewRecords.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

// The new entry has a number but neither record nor bytes; CreateFromStream or the setters fill
// it. adoptRef takes over the reference the object is born with, so no extra count is left behind.
Ref<XLSDocumentRecord> XLSDocumentRecord::Create(uint16_t recordNumber)
{
    return adoptRef(new XLSDocumentRecord(recordNumber));
}

// Each label comes from the class's own kRecordNumber, so two classes with the same number fail to
// compile. Adding a case moves that number from raw bytes to a parsed record, which changes how
// its entries are read, written and adjusted when cells move.
RefPtr<XLSRecord> XLSDocumentRecord::CreateXLSRecord(uint16_t recordNumber)
{
    switch (recordNumber) {
    case XLS_Font::kRecordNumber:
        return XLS_Font::Create();
    case Window1::kRecordNumber:
        return Window1::Create();
    case DefColWidth::kRecordNumber:
        return DefColWidth::Create();
    case BoundSheet8::kRecordNumber:
        return BoundSheet8::Create();
    case XLS_Palette::kRecordNumber:
        return XLS_Palette::Create();
    case XF::kRecordNumber:
        return XF::Create();
    case PhoneticInfo::kRecordNumber:
        return PhoneticInfo::Create();
    case RRTabId::kRecordNumber:
        return RRTabId::Create();
    case Dimensions::kRecordNumber:
        return Dimensions::Create();
    case Index::kRecordNumber:
        return Index::Create();
    case DefaultRowHeight::kRecordNumber:
        return DefaultRowHeight::Create();
    case XLS_Format::kRecordNumber:
        return XLS_Format::Create();
    case BOF::kRecordNumber:
        return BOF::Create();
    case XFCRC::kRecordNumber:
        return XFCRC::Create();
    case Window2::kRecordNumber:
        return Window2::Create();
    case XLS_Pane::kRecordNumber:
        return XLS_Pane::Create();
    case Selection::kRecordNumber:
        return Selection::Create();
    case WsBool::kRecordNumber:
        return WsBool::Create();
    case SheetExt::kRecordNumber:
        return SheetExt::Create();
    case FeatHdr::kRecordNumber:
        return FeatHdr::Create();
    case XLS_MergeCells::kRecordNumber:
        return XLS_MergeCells::Create();
    case HLink::kRecordNumber:
        return HLink::Create();
    case HLinkTooltip::kRecordNumber:
        return HLinkTooltip::Create();
    case Note::kRecordNumber:
        return Note::Create();
    case CellWatch::kRecordNumber:
        return CellWatch::Create();
    case XFExt::kRecordNumber:
        return XFExt::Create();
    case Lbl::kRecordNumber:
        return Lbl::Create();
    case SupBook::kRecordNumber:
        return SupBook::Create();
    case ExternSheet::kRecordNumber:
        return ExternSheet::Create();
    case ExternName::kRecordNumber:
        return ExternName::Create();
    case CondFmt::kRecordNumber:
        return CondFmt::Create();
    case CF::kRecordNumber:
        return CF::Create();
    case CondFmt12::kRecordNumber:
        return CondFmt12::Create();
    case CF12::kRecordNumber:
        return CF12::Create();
    case CFEx::kRecordNumber:
        return CFEx::Create();
    // The byte strings of a BIFF5 workbook's later records are in its code page.
    case CodePage_::kRecordNumber:
        return CodePage_::Create();
    case DVal::kRecordNumber:
        return DVal::Create();
    case Dv::kRecordNumber:
        return Dv::Create();
    case BRAI::kRecordNumber:
        return BRAI::Create();
    case SxView::kRecordNumber:
        return SxView::Create();
    case SXEx::kRecordNumber:
        return SXEx::Create();
    case SCENARIO::kRecordNumber:
        return SCENARIO::Create();
    case DConRef::kRecordNumber:
        return DConRef::Create();
    case FeatHdr11::kRecordNumber:
        return FeatHdr11::Create();
    case Feature11::kRecordNumber:
        return Feature11::Create();
    case Feature12::kRecordNumber:
        return Feature12::Create();
    // Null is an ordinary answer here, not an error: CreateFromStream takes it as the sign to keep
    // the body as bytes.
    default:
        return nullptr;
    }
}

// The number, offset and form are set before any body is read, so an entry whose read fails still
// tells which record it was and where it stood.
bool XLSDocumentRecord::CreateFromStream(uint16_t recordNumber, uint32_t length, XLSRecordReadWriteHelper* helper,
    uint32_t offset, BaseBinaryInputStream* stream)
{
    m_usRecordNumber = recordNumber;
    m_ulFileOffset = offset;
    m_pRecord = CreateXLSRecord(recordNumber);
    // An entry filled a second time must not keep its former body; with a record object the bytes
    // stay empty.
    m_rawData.clear();
    // An empty body without a class needs nothing from the stream. With a class the reader runs
    // even for length 0, because the record decides what an empty body means.
    if (length == 0 && !m_pRecord)
        return true;
    if (m_pRecord)
        return m_pRecord->ReadFromStreamWithContinueRecords(helper, stream, length);
    try {
        // The bytes are copied out because the cut body lives only inside this block. An
        // EngineException raised on the way becomes false, the same failure signal the parsed form
        // gives.
        Ref<MemoryInputStream> body = XLSCutBody(stream, length);
        m_rawData.assign(body->GetBytes(), body->GetBytes() + length);
        return true;
    } catch (const EngineException&) {
        return false;
    }
}

bool XLSDocumentRecord::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    // The position is taken before the header goes out. The header is two 16-bit words, so a
    // record written at 512 has its body at 516, which is what GetFileOffset(true) returns.
    m_ulFileOffset = stream->GetPosition();
    // Children follow directly behind their parent's record, and are not started if the parent's
    // own write fails.
    if (m_pRecord)
        return m_pRecord->WriteToStreamWithContinueRecords(m_usRecordNumber, helper, stream)
            && m_pRecord->WriteChildRecordsToStream(helper, stream);
    // The header's length field has 16 bits and this form writes no continuation records: 65535
    // bytes still pass, 65536 fail before anything is written.
    if (m_rawData.size() > 0xFFFF)
        return false;
    return XLSWrite::U16(stream, m_usRecordNumber) && XLSWrite::U16(stream, static_cast<uint16_t>(m_rawData.size()))
        && XLSWrite::Bytes(stream, m_rawData.data(), static_cast<uint32_t>(m_rawData.size()));
}

// Without a record object there are no parsed references to adjust, so the answer is true and the
// bytes stay as they were read.
bool XLSDocumentRecord::MoveReferences(XLSMoveCellReferences& move)
{
    return m_pRecord ? m_pRecord->MoveReferences(move) : true;
}

bool XLSDocumentRecord::EmptiedCells(XLSEmptyCells& move)
{
    return m_pRecord ? m_pRecord->EmptiedCells(move) : true;
}

// The pointer is stored before the child is handed over, so the parent's record receives an entry
// that already knows its parent. A null parent just clears the link, and a parent kept as raw
// bytes gets the link but no child. The parent is not owned, so it must outlive the link.
void XLSDocumentRecord::SetParentRecord(XLSDocumentRecord* parent)
{
    m_pParentRecord = parent;
    if (parent && parent->GetXLSRecord())
        parent->GetXLSRecord()->AddChildRecord(*this);
}

} // namespace kelmo
