/*
 * Loads a workbook's record stream into one globals substream and a list of sheets, edits that
 * list, and writes everything back into the compound file it came from. Reading runs from
 * ReadFromData through ReadFromCompoundFile and ReadWorkbookStream to DoReadFromStream, and
 * writing takes the matching path from WriteToData to DoWriteToStream. Entry i of m_pSheets
 * belongs to BoundSheet8 record i of the globals, so adding, deleting or moving a sheet changes
 * both and then calls SheetChanged. Reading and writing report failures through Fail, which fills
 * m_status and m_reason.
 */
#include "Engine/XLS/XLSDocument.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Drawing/FontDescription.h"
#include "Engine/Base/Helpers/MobileHelperStrings.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSCellFormatRecords.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

namespace {

// The cast gives null both when nothing is found and when the entry is not a stream. The file
// keeps ownership of the result.
CompoundFileStream* FindStream(const CompoundFile& file, const char16_t* path)
{
    Ref<String> name = String::Create(path);
    return dynamic_cast<CompoundFileStream*>(file.FindCompoundFileObject(name.get()));
}

} // namespace

XLSDocument::XLSDocument() : m_pReadWriteHelper(XLSRecordReadWriteHelper::Create()) { }

XLSDocument::~XLSDocument()
{
    // Substreams borrow the document; none outlives it through a stale pointer.
    if (m_pGlobalSubstream)
        m_pGlobalSubstream->SetDocument(nullptr);
    for (auto& sheet : m_pSheets)
        sheet->SetDocument(nullptr);
}

// Returns false so that a caller can fail and return in one statement. The write methods pass
// m_status back in, so a failed write changes the reason but keeps the status of the read.
bool XLSDocument::Fail(Status status, std::string reason)
{
    m_status = status;
    m_reason = std::move(reason);
    return false;
}

bool XLSDocument::ReadFromData(const Data* data, ErrorOb* error)
{
    if (!data)
        return Fail(Status::NotCompoundFile, "no data");
    CompoundFileReadFailure failure;
    RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(data, error, &failure);
    if (!file)
        return Fail(Status::NotCompoundFile,
            std::string("not a readable compound file") + (failure.what ? std::string(": ") + failure.what : ""));
    return ReadFromCompoundFile(*file, error);
}

bool XLSDocument::ReadFromCompoundFile(CompoundFile& file, ErrorOb*)
{
    CompoundFileStream* stream = FindStream(file, u"\\Workbook");
    // A BIFF5 workbook is read from its "Book" stream (and never written).
    if (!stream)
        stream = FindStream(file, u"\\Book");
    if (!stream)
        return Fail(Status::NoWorkbookStream, "no \"Workbook\" stream");
    // The stream's bytes may still lie in the input, so they are loaded before GetBytes is used.
    if (!CompoundFileHelper::LoadCompoundFileStream(file, *stream))
        return Fail(Status::Unreadable, "the workbook stream cannot be read from the compound file");
    if (!ReadWorkbookStream({ stream->GetBytes(), stream->GetDataLength() }))
        return false;
    // Set only after the records were read. WriteToCompoundFile works on this file and refuses
    // when there is none.
    m_pCompoundFile_ = &file;
    m_readStream = { stream->GetBytes(), stream->GetDataLength() };
    return true;
}

bool XLSDocument::ReadWorkbookStream(std::span<const uint8_t> bytes)
{
    // Offsets and lengths below are 32 bits wide, so a longer stream would be cut by the cast.
    if (bytes.size() > UINT32_MAX)
        return Fail(Status::Unreadable, "a Workbook stream of 4 GiB or more");
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    try {
        if (DoReadFromStream(stream.get()[0]))
            return true;
    } catch (const EngineException& error) {
        Fail(Status::Unreadable, error.Reason());
    }
    // Reached after a plain false and after an exception alike. The half-read globals and sheets
    // are dropped, so later calls find no workbook instead of part of one.
    m_pGlobalSubstream = nullptr;
    m_pSheets.clear();
    return false;
}

bool XLSDocument::DoReadFromStream(MemoryInputStream& stream)
{
    // Assumes success; each Fail below replaces it.
    m_status = Status::Read;
    m_reason.clear();
    m_pGlobalSubstream = XLSGlobalSubstream::Create(this, m_pReadWriteHelper);
    XLSGlobalSubstream& globals = *m_pGlobalSubstream;
    if (stream.GetLength() < 4)
        return Fail(Status::Unreadable, "the Workbook stream holds no record");
    if (!globals.ReadFromStream(stream) || globals.GetNumRecords() == 0)
        return Fail(Status::Unreadable, "the Workbook stream does not open with a BOF record");
    auto* bof = DynamicCast<BOF>(globals.GetRecordAt(0)->GetXLSRecord());
    if (!bof || (bof->Getvers() != XLSRecordReadWriteHelper::kBiff8 && bof->Getvers() != kBiff5))
        return Fail(Status::NotBIFF8, "the workbook is older than BIFF5");
    if (bof->Getdt() != BOF::kGlobals)
        return Fail(Status::Unreadable, "the Workbook stream does not open with the workbook globals");
    // Tested before the sheet records are looked at, so a protected workbook is reported as
    // protected and not as one with unreadable sheets.
    if (globals.IsProtected())
        return Fail(Status::Protected, "the workbook is protected (FilePass)");
    std::vector<BoundSheet8*> bound = globals.GetBoundSheetRecords();
    // A BoundSheet8 kept raw would be written back with a stale offset.
    if (globals.GetNumRecords(XLSGlobalSubstream::kBoundSheet8) != bound.size())
        return Fail(Status::Unreadable, "a BoundSheet8 record does not read");
    if (bound.empty())
        return Fail(Status::Unreadable, "the workbook globals hold no BoundSheet8 record");
    struct Range {
        uint32_t start;
        uint32_t end;
    };
    // The globals go in first, so the overlap test at the end covers them as well as the sheets.
    std::vector<Range> ranges { { globals.GetReadStart(), globals.GetReadEnd() } };
    uint32_t length = stream.GetLength();
    for (size_t i = 0; i < bound.size(); ++i) {
        uint32_t position = bound[i]->GetlbPlyPos();
        std::string which = "sheet " + std::to_string(i);
        // The first test keeps the subtraction from wrapping. In a stream of 1000 bytes, offset
        // 996 leaves room for a record header and 997 does not.
        if (position >= length || length - position < 4)
            return Fail(Status::Unreadable, which + ": its offset lies past the Workbook stream");
        RefPtr<XLSSheet> sheet;
        uint16_t dt = static_cast<uint16_t>(bound[i]->Getdt());
        // The type in the BoundSheet8 record picks the class; a type other than 0, 1 or 2 is kept
        // in an opaque sheet that remembers its number.
        if (dt == 0)
            sheet = XLSWorksheet::Create(this, m_pReadWriteHelper);
        else if (dt == 1)
            sheet = XLSMacroSheet::Create(this, m_pReadWriteHelper);
        else if (dt == 2)
            sheet = XLSChartSheet::Create(this, m_pReadWriteHelper);
        else
            sheet = XLSOpaqueSheet::Create(this, m_pReadWriteHelper, dt);
        // Each sheet is found by its own offset, so the sheets need not lie in the stream in the
        // order of their BoundSheet8 records.
        stream.SetOffset(position);
        if (!sheet->ReadFromStream(stream) || sheet->GetNumRecords() == 0)
            return Fail(Status::Unreadable, which + ": no BOF record at its offset");
        // Taken before a dialog sheet replaces the worksheet below, because the worksheet is the
        // object that did the reading.
        ranges.push_back({ sheet->GetReadStart(), sheet->GetReadEnd() });
        auto* worksheet = DynamicCast<XLSWorksheet>(sheet.get());
        // A dialog sheet shares type 0 with worksheets and shows itself only once its records are
        // read. Its contents are taken over before the assignment, which drops this reference to
        // the worksheet.
        if (dt == 0 && worksheet && worksheet->IsDialogSheet()) {
            Ref<XLSDialogSheet> dialog = XLSDialogSheet::Create(this, m_pReadWriteHelper);
            dialog->TakeContents(*worksheet);
            sheet = dialog;
        }
        m_pSheets.push_back(sheet.releaseNonNull());
    }
    // Each byte of the stream belongs to one substream at most: an offset
    // inside the globals or another sheet would write those records twice.
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    // With the ranges sorted by start, comparing neighbours is enough: if any two overlap, some
    // neighbouring pair does too. A sheet starting at 500 after one ending at 500 passes; one
    // starting at 499 is refused.
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].start < ranges[i - 1].end)
            return Fail(Status::Unreadable, "a sheet's offset lies inside another substream");
    // Left until all the checks have passed, as from here on nothing in this method refuses the
    // workbook.
    globals.RemoveAdditionalWindows();
    for (auto& sheet : m_pSheets) {
        sheet->RemoveAdditionalWindows();
        if (auto* worksheet = DynamicCast<XLSWorksheet>(sheet.get()))
            worksheet->CompactCellTable();
    }
    // Kept as the basis for the output buffer's size in WriteWorkbookStream.
    m_ulReadLength = length;
    return true;
}

bool XLSDocument::DoWriteToStream(MemoryOutputStream& stream)
{
    XLSGlobalSubstream& globals = *m_pGlobalSubstream;
    // Has to come before the globals are written. Without a change to the sheets it is skipped.
    if (m_bSheetsChanged)
        globals.RefreshWindow1();
    if (!globals.PrepareForWritingToStream() || !globals.WriteToStream(stream))
        return false;
    // Within a sheet the order is prepare, write, then offsets, and the first failure stops the
    // rest.
    for (auto& sheet : m_pSheets)
        if (!sheet->PrepareForWritingToStream() || !sheet->WriteToStream(stream)
            || !sheet->WriteOffsetsToStream(stream))
            return false;
    // The globals come first in the stream but hold the sheets' offsets, which are known only once
    // the sheets are written, so they are filled in last.
    return globals.WriteOffsetsToStream(stream);
}

RefPtr<Data> XLSDocument::WriteWorkbookStream()
{
    if (!m_pGlobalSubstream) {
        Fail(Status::Unreadable, "no workbook was read");
        return nullptr;
    }
    // Its records hold the older forms, which the writers do not make.
    if (IsBiff5()) {
        // The status stays as the read left it: the workbook is still usable for reading.
        Fail(m_status, "BIFF5 workbooks are not written");
        return nullptr;
    }
    // Sized for the stream read, so a large workbook's buffer is not
    // doubled on the way.
    uint32_t capacity = m_ulReadLength < UINT32_MAX - m_ulReadLength / 16 - 10240
        ? m_ulReadLength + m_ulReadLength / 16 + 10240
        : m_ulReadLength;
    // The capacity is the read length plus a sixteenth plus 10240: 1600000 bytes read give
    // 1710240. Where that sum could pass 32 bits, the read length alone is used.
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(capacity);
    try {
        if (!DoWriteToStream(stream.get()[0])) {
            Fail(m_status, "a record could not be written");
            return nullptr;
        }
    } catch (const EngineException& error) {
        Fail(m_status, error.Reason());
        return nullptr;
    }
    RefPtr<MutableData> data = stream->TakeData();
    // Null means failure to the callers, so a stream without data is returned as an empty Data.
    if (!data)
        return Data::Create();
    return data;
}

CompoundFile* XLSDocument::WriteToCompoundFile(ErrorOb*)
{
    // A workbook read straight through ReadWorkbookStream has no file to go into, though
    // WriteWorkbookStream can still give its bytes.
    if (!m_pCompoundFile_) {
        Fail(m_status, "no compound file was read");
        return nullptr;
    }
    CompoundFile& file = *m_pCompoundFile_;
    // Every other stream goes out with the bytes it was read with.
    MutableArray& all = file.GetCFObjects();
    // Streams still in the input are loaded here, and a damaged one stops the write before the
    // workbook stream is replaced. Entries of other kinds give a null pointer and are passed over.
    for (uint32_t i = 0; i < all.Count(); ++i) {
        auto* other = all.At<CompoundFileStream>(i);
        if (other
            && (other->IsDamaged()
                || (other->IsLeftInInput() && !CompoundFileHelper::LoadCompoundFileStream(file, *other)))) {
            std::string name = other->GetName() ? other->GetName()->UTF8() : std::string();
            Fail(m_status, "the stream \"" + name + "\" is damaged and cannot be copied");
            return nullptr;
        }
    }
    RefPtr<Data> bytes = WriteWorkbookStream();
    // Edits after this write may name other entries.
    m_usedPaletteIndexes.reset();
    if (!bytes)
        return nullptr;
    CompoundFileStream* stream = FindStream(file, u"\\Workbook");
    // There is no such stream when the workbook was read from "Book", so one is added.
    if (!stream) {
        Ref<String> name = String::Create(u"Workbook");
        stream = file.CreateCompoundFileStream(name.get());
    }
    if (!stream || !stream->SetData(bytes.releaseNonNull())) {
        Fail(m_status, "the \"Workbook\" stream could not be replaced");
        return nullptr;
    }
    return &file;
}

RefPtr<Data> XLSDocument::WriteToData()
{
    // This also puts the new workbook stream into the file held in memory; a failure in it has
    // already set the reason.
    CompoundFile* file = WriteToCompoundFile();
    if (!file)
        return nullptr;
    RefPtr<Data> bytes = CompoundFileHelper::WriteCompoundFileToData(*file);
    if (!bytes)
        Fail(m_status, "the compound file could not be written");
    return bytes;
}

bool XLSDocument::SetPassword(const String* password, RefPtr<MutableData>& salt)
{
    // Cleared first, so a caller does not find an old salt after a failure.
    salt = nullptr;
    return m_pGlobalSubstream && m_pGlobalSubstream->SetPassword(password, salt);
}

int32_t XLSDocument::GetSheetIndex(const XLSSubstream* sheet) const
{
    for (size_t i = 0; i < m_pSheets.size(); ++i)
        if (m_pSheets[i].get() == sheet)
            return static_cast<int32_t>(i);
    return -1;
}

uint32_t XLSDocument::GetDisplayedSheetIndex() const
{
    for (size_t i = 0; i < m_pSheets.size(); ++i)
        if (m_pSheets[i]->IsDisplayed())
            return static_cast<uint32_t>(i);
    // The sheet count stands for "none displayed". It is no valid index, so callers compare before
    // using it.
    return GetNumSheets();
}

String* XLSDocument::GetSheetName(uint32_t index) const
{
    BoundSheet8* bound = m_pGlobalSubstream ? m_pGlobalSubstream->GetBoundSheet(index) : nullptr;
    return bound ? bound->GetstName() : nullptr;
}

uint32_t XLSDocument::GetSheetFileOffset(uint32_t index) const
{
    // 0 is the answer for an index out of range.
    return index < m_pSheets.size() ? m_pSheets[index]->GetFileOffset() : 0;
}

XLSWorksheet* XLSDocument::NewWorksheet(const String* name, uint32_t index)
{
    if (!m_pGlobalSubstream || !name)
        return nullptr;
    // An index past the end appends: with 3 sheets, 9 becomes 3.
    index = std::min(index, GetNumSheets());
    // The globals go first because they can refuse, and at this point nothing else has changed.
    if (!m_pGlobalSubstream->AddBoundSheet(name, index, 0))
        return nullptr;
    Ref<XLSWorksheet> sheet = XLSWorksheet::CreateNew(this, m_pReadWriteHelper, GetNormalFontWidth());
    // Taken before the move below, which leaves the local Ref empty. The list owns the sheet from
    // then on.
    XLSWorksheet* made = sheet.get();
    m_pSheets.insert(m_pSheets.begin() + index, std::move(sheet));
    // The first argument tells the kind of change: 1 for an added sheet, 2 for a deleted one, 3
    // for a move. It runs when m_pSheets already has its new order.
    m_pGlobalSubstream->SheetChanged(1, index, index);
    m_bSheetsChanged = true;
    return made;
}

bool XLSDocument::DeleteSheet(uint32_t index)
{
    uint32_t count = GetNumSheets();
    if (!m_pGlobalSubstream || index >= count)
        return false;
    // Looked up before the deletion, while the indexes still match.
    uint32_t displayed = GetDisplayedSheetIndex();
    if (!m_pGlobalSubstream->DeleteBoundSheet(index))
        return false;
    m_pSheets.erase(m_pSheets.begin() + index);
    // The only sheet gone, nothing is displayed.
    if (displayed == index && !m_pSheets.empty()) {
        // The sheet that slides into the gap takes over, or the one before it if the last was
        // deleted: of 3 sheets, deleting 0 shows the new 0 and deleting 2 shows 1. With one sheet
        // the list is now empty, so index - 1 is not reached for 0.
        uint32_t next = index >= count - 1 ? index - 1 : index;
        m_pSheets[next]->Display(false);
    }
    m_pGlobalSubstream->SheetChanged(2, index, index);
    m_bSheetsChanged = true;
    return true;
}

bool XLSDocument::MoveSheet(uint32_t from, uint32_t to)
{
    uint32_t count = GetNumSheets();
    if (!m_pGlobalSubstream || from >= count)
        return false;
    to = std::min(to, count - 1);
    // Nothing moves, so m_bSheetsChanged stays as it was.
    if (from == to)
        return true;
    if (!m_pGlobalSubstream->MoveBoundSheet(from, to))
        return false;
    // This reference keeps the sheet alive while the list has no entry for it.
    Ref<XLSSheet> sheet = m_pSheets[from];
    m_pSheets.erase(m_pSheets.begin() + from);
    // The target counts in the list without the moved sheet: A B C D with 0 to 2 becomes B C D and
    // then B C A D.
    m_pSheets.insert(m_pSheets.begin() + to, std::move(sheet));
    m_pGlobalSubstream->SheetChanged(3, from, to);
    m_bSheetsChanged = true;
    return true;
}

bool XLSDocument::RenameSheet(uint32_t index, const String* name)
{
    BoundSheet8* bound = m_pGlobalSubstream ? m_pGlobalSubstream->GetBoundSheet(index) : nullptr;
    if (!bound || !name)
        return false;
    // The name lives only in the BoundSheet8 record here. Order and count stay the same, so
    // neither SheetChanged nor m_bSheetsChanged is needed.
    bound->SetstName(name);
    return true;
}

bool XLSDocument::DisplaySheet(uint32_t index)
{
    if (index >= GetNumSheets())
        return false;
    m_pSheets[index]->Display(true);
    m_bSheetsChanged = true;
    return true;
}

void XLSDocument::SetupNormalFontExtent()
{
    XF* xf = nullptr;
    std::vector<XLS_Font*> fonts;
    if (m_pGlobalSubstream)
        for (auto& record : m_pGlobalSubstream->GetRecords()) {
            // Fonts are collected in record order because an XF names its font by position; of the
            // XF records only the first is kept.
            if (auto* font = DynamicCast<XLS_Font>(record->GetXLSRecord()))
                fonts.push_back(font);
            else if (auto* format = DynamicCast<XF>(record->GetXLSRecord()); format && !xf)
                xf = format;
        }
    RefPtr<FontDescription> description;
    if (xf && xf->ifnt) {
        // Font index 4 is never written: the indexes above it are one on.
        uint32_t index = xf->ifnt->Getifnt();
        // Index 5 means the fifth font record, fonts[4], while 3 stays 3.
        index = index > 4 ? index - 1 : index;
        if (index < fonts.size() && fonts[index]->fontName) {
            XLS_Font& font = *fonts[index];
            Ref<String> name = String::Create(font.fontName->GetString());
            // The height is in twentieths of a point, so 220 gives 11 points. A weight of 700
            // counts as bold and 400 does not.
            description = FontDescription::Create(name.get(), font.dyHeight / 20.0, font.bls > 699);
        }
    }
    // The description is still null when there is no XF or its font index has no record; the
    // measuring call is made all the same.
    double width = 0;
    double height = 0;
    // MobileHelper::GetDigitExtent; its umbrella header names a Number of its own.
    MobileHelperStrings::GetDigitExtent(description.get(), &width, &height);
    m_dNormalFontWidth = width;
    m_dNormalFontHeight = height;
}

double XLSDocument::GetNormalFontWidth()
{
    // 0 stands for "not measured yet". One measurement fills both width and height, so the height
    // getter can then use the stored value.
    if (m_dNormalFontWidth == 0)
        SetupNormalFontExtent();
    return m_dNormalFontWidth;
}

double XLSDocument::GetNormalFontHeight()
{
    if (m_dNormalFontHeight == 0)
        SetupNormalFontExtent();
    return m_dNormalFontHeight;
}

void XLSDocument::SetNormalFontExtent(double width, double height)
{
    // Non-zero values given here before the first use spare the measurement; zeros make the next
    // getter call measure again.
    m_dNormalFontWidth = width;
    m_dNormalFontHeight = height;
}

void XLSDocument::MoveReferences(XLSMoveCellReferences& move, int32_t sheetIndex)
{
    // Records of other sheets that name the moved sheet (a consolidation
    // source) find it by this index.
    if (sheetIndex >= 0)
        move.SetulSheetIndex(uint32_t(sheetIndex));
    // The globals go first, then every sheet, the one with the moved cells included. A negative
    // index leaves the index in move as it was.
    if (m_pGlobalSubstream)
        m_pGlobalSubstream->MoveReferences_(move, sheetIndex);
    for (auto& sheet : m_pSheets)
        sheet->MoveReferences_(move, sheetIndex);
}

void XLSDocument::EmptiedCells(XLSEmptyCells& emptied, int32_t sheetIndex)
{
    if (m_pGlobalSubstream)
        m_pGlobalSubstream->EmptiedCells_(emptied, sheetIndex);
    for (auto& sheet : m_pSheets)
        sheet->EmptiedCells_(emptied, sheetIndex);
}

int32_t XLSDocument::SheetIndexToWorksheetIndex(uint32_t index) const
{
    auto counted
        = [](const XLSSheet* sheet) { return sheet->GetSheetType() == 0 && !DynamicCast<XLSDialogSheet>(sheet); };
    // Macro sheets, chart sheets and dialog sheets are not counted and give -1 themselves.
    if (index >= m_pSheets.size() || !counted(m_pSheets[index].get()))
        return -1;
    int32_t count = 0;
    // Each comparison adds 0 or 1. For a worksheet, a chart and a worksheet, index 2 gives 1.
    for (uint32_t i = 0; i < index; ++i)
        count += counted(m_pSheets[i].get());
    return count;
}

} // namespace kelmo

// ---- Formula text to tokens ----

namespace kelmo {

bool XLSDocument::GetIxtiFromSheetName(std::u16string_view name, uint16_t* ixti)
{
    // Without a workbook the answer is false and *ixti is not written.
    return m_pGlobalSubstream && m_pGlobalSubstream->GetIxtiFromSheetName(name, ixti);
}

uint32_t XLSDocument::GetLblIndexForFunction(std::u16string_view name)
{
    // 0 is also the answer when no workbook is held.
    return m_pGlobalSubstream ? m_pGlobalSubstream->GetLblIndexForFunction(name) : 0;
}

bool XLSDocument::GetIxtiAndNameIndexFromAddInFunction(std::u16string_view name, uint16_t* ixti, uint32_t* nameIndex)
{
    return m_pGlobalSubstream && m_pGlobalSubstream->GetIxtiAndNameIndexFromAddInFunction(name, ixti, nameIndex);
}

} // namespace kelmo
