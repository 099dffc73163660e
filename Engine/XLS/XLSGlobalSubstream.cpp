/*
 * Holds the records of a workbook's global part and keeps those that refer to one another in step.
 * While reading, it lifts the shared string table out into an object of its own and leaves an
 * empty placeholder in the record list; while writing, the table goes out where the placeholder
 * stands. Sheet edits change the BoundSheet8 records together with the tab id list, and a separate
 * call adjusts the sheet ranges that formulas use. The last part finds or creates the records
 * through which formula text reaches sheets, add-in functions and functions called by name.
 * PrepareForWritingToStream has to run before the records are written, and WriteOffsetsToStream
 * once the sheets have their file offsets.
 */
#include "Engine/XLS/XLSGlobalSubstream.h"

#include "Engine/Base/Crypto/MobileHelperCrypto.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSSheet.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>

namespace kelmo {

using namespace LittleEndian;

namespace {

// The records MS-XLS lets follow the BoundSheet8 run in the globals.
bool MayFollowBoundSheets(uint16_t number)
{
    // BoundSheet8 is itself in the list, so a search for the first match stops at the start of an
    // existing run. Callers that want the end of the run add the number of sheets.
    switch (number) {
    case XLSGlobalSubstream::kBoundSheet8:
    case 0x008C: // Country
    case 0x0884: // MDTInfo
    case 0x0885: // MDXStr
    case 0x0886: // MDXTuple
    case 0x0887: // MDXSet
    case 0x0888: // MDXProp
    case 0x0889: // MDXKPI
    case 0x088A: // MDB
    case 0x089A: // MTRSettings
    case 0x08A3: // ForceFullCalculation
    case XLSGlobalSubstream::kSupBook:
    case XLSGlobalSubstream::kExternSheet:
    case 0x0018: // Lbl
    case 0x00EB: // MsoDrawingGroup
    case XLSSharedStringTable::kSST:
    case XLSSubstream::kEOF:
        return true;
    default:
        return false;
    }
}

} // namespace

// The string table is made together with the substream, so strings can be added to a workbook for
// which no SST was ever read.
XLSGlobalSubstream::XLSGlobalSubstream(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper)
    : XLSSubstream(document, std::move(helper)),
      m_pSST(XLSSharedStringTable::Create())
{
}

Ref<XLSGlobalSubstream> XLSGlobalSubstream::Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper)
{
    return adoptRef(new XLSGlobalSubstream(document, std::move(helper)));
}

bool XLSGlobalSubstream::ReadRecordFromStream(
    uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    // At a greater depth the same numbers belong to something nested, and they go to the base
    // class untouched.
    if (GetReadDepth() == 1) {
        // FilePass says that the records after it are encrypted. Unless the document reports the
        // stream as already decrypted, the flag sends the string table records to the base class
        // as they are, because their bytes could not be parsed as strings.
        if (number == kFilePass && !(GetDocument() && GetDocument()->IsStreamDecrypted()))
            m_bProtected = true;
        // Only the first table is taken, since the placeholder exists from then on. If ReadSST
        // fails, the condition is false and the record goes on to the base class like any other.
        if (number == XLSSharedStringTable::kSST && !m_pSSTPlaceholder && !m_bProtected
            && ReadSST(length, offset, stream))
            return true;
        // Written afresh with the table.
        if (number == XLSSharedStringTable::kExtSST && !m_bProtected)
            return true;
    }
    return XLSSubstream::ReadRecordFromStream(number, length, offset, stream);
}

// Collects the SST body and the Continue records after it as separate spans. They are not joined,
// because the format treats a border inside a string specially: the characters resume with a new
// flags byte. The spans point into the stream's buffer. The offset is that of the record's header,
// not of its body.
bool XLSGlobalSubstream::ReadSST(uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    const uint8_t* bytes = stream.GetBytes();
    // The 4 bytes skipped are the header, a 16-bit number and a 16-bit length. With offset 100 and
    // length 50 the body starts at 104 and the next header is at 154.
    std::vector<std::span<const uint8_t>> pieces { { bytes + offset + 4, length } };
    uint32_t at = offset + 4 + length;
    uint32_t total = stream.GetLength();
    while (total - at >= 4 && LoadU16(bytes + at) == kContinue) {
        uint16_t piece = LoadU16(bytes + at + 2);
        // A Continue that claims more bytes than are left ends the run and is not taken. This also
        // keeps at from passing total, on which the unsigned subtraction in the loop condition
        // relies.
        if (piece > total - at - 4)
            break;
        pieces.emplace_back(bytes + at + 4, piece);
        at += 4 + piece;
    }
    if (!m_pSST->ReadFromPieces(pieces)) {
        // Back to the start of the body, so that the base class can read the record as if nothing
        // had been tried.
        stream.SetOffset(offset + 4);
        return false;
    }
    // Past the Continue records that were taken, which would otherwise be read again as records of
    // their own.
    stream.SetOffset(at);
    Ref<XLSDocumentRecord> placeholder = XLSDocumentRecord::Create(XLSSharedStringTable::kSST);
    // No body: only the SST's offset is stamped.
    placeholder->CreateFromStream(XLSSharedStringTable::kSST, 0, GetReadWriteHelper(), offset, &stream);
    // A plain pointer, taken before the reference is moved into the list. The list keeps the
    // record alive, and writing recognises it by its address.
    m_pSSTPlaceholder = placeholder.get();
    AddNewRecord(std::move(placeholder));
    return true;
}

// Replaces the FilePass record, or just removes it when password is null. The salt is cleared at
// the start and set only when a new password record has been prepared, so true with a null salt
// means that there is no password now.
bool XLSGlobalSubstream::SetPassword(const String* password, RefPtr<MutableData>& salt)
{
    salt = nullptr;
    std::vector<uint8_t> body;
    // The new record is made first: a failure keeps the old one.
    if (password) {
        RefPtr<MutableData> newSalt;
        RefPtr<MutableData> verifier;
        RefPtr<MutableData> hash;
        if (!MobileHelperCrypto::CreateRC4SaltAndVerifier(password, newSalt, verifier, hash))
            return false;
        // RC4 (type 1), version 1.1, then salt, verifier and its hash.
        body = { 1, 0, 1, 0, 1, 0 };
        for (const MutableData* field : { newSalt.get(), verifier.get(), hash.get() })
            body.insert(body.end(), field->Bytes(), field->Bytes() + field->Length());
        salt = std::move(newSalt);
    }
    // Removes all FilePass records. The index is looked up afresh each time, because a removal
    // shifts the records behind it.
    while (true) {
        int32_t at = GetRecordIndex(kFilePass);
        if (at < 0)
            break;
        RemoveRecordAt(static_cast<uint32_t>(at));
    }
    // Empty only for a null password, as the other path puts six bytes in first.
    if (body.empty())
        return true;
    // Looked up after the removals, which may have moved it. With WriteProtect at 1 the new record
    // goes to 2; without one it goes to 1, right behind the BOF.
    int32_t writeProtect = GetRecordIndex(kWriteProtect);
    InsertDataRecord(kFilePass, std::move(body), writeProtect >= 0 ? static_cast<uint32_t>(writeProtect) + 1 : 1);
    return true;
}

bool XLSGlobalSubstream::AddSSTString(std::u16string_view text, uint32_t& isst)
{
    return m_pSST->AddSSTString(text, isst);
}

// Without this reset, a second save would leave out a table that has no placeholder, since the
// flag would still be set from the first.
bool XLSGlobalSubstream::PrepareForWritingToStream()
{
    m_bSSTWritten = false;
    return true;
}

bool XLSGlobalSubstream::WriteRecordToStream(XLSDocumentRecord& record, BaseBinaryOutputStream& stream)
{
    // Compared by address, because a record that merely has the SST number, such as one kept in
    // encrypted form, must be written as it is.
    if (&record == m_pSSTPlaceholder) {
        m_bSSTWritten = true;
        return m_pSST->WriteToStream(stream);
    }
    // A table that grew in a workbook read without one goes before EOF.
    if (record.GetRecordNumber() == kEOF && !m_pSSTPlaceholder && !m_bSSTWritten && m_pSST->GetNumSSTStrings() > 0
        && &record == m_pRecords.back().get()) {
        // The test for the last record keeps an EOF in the middle of the list from triggering
        // this. The EOF itself is still written below, after the table.
        m_bSSTWritten = true;
        if (!m_pSST->WriteToStream(stream))
            return false;
    }
    return XLSSubstream::WriteRecordToStream(record, stream);
}

// Patches output that is already written: a BoundSheet8 precedes its sheet in the file, so the
// offset is not yet known when the record goes out. The nth BoundSheet8 is paired with the
// document's nth sheet, so both must be in the same order. The document must be set.
bool XLSGlobalSubstream::WriteOffsetsToStream(BaseBinaryOutputStream& stream)
{
    XLSDocument* document = GetDocument();
    uint32_t sheet = 0;
    for (auto& record : m_pRecords) {
        auto* bound = DynamicCast<BoundSheet8>(record->GetXLSRecord());
        if (!bound)
            continue;
        // There are more BoundSheet8 records than sheets, so this one has nothing to point to.
        // Those before it have been patched by now.
        if (sheet >= document->GetNumSheets())
            return false;
        uint32_t offset = document->GetSheet(sheet)->GetFileOffset();
        if (!bound->WriteSubstreamOffsetToStream(&stream, record->GetFileOffset(true), offset))
            return false;
        bound->SetlbPlyPos(offset);
        ++sheet;
    }
    return true;
}

void XLSGlobalSubstream::RemoveAdditionalWindows()
{
    int32_t first = GetRecordIndex(kWindow1);
    if (first < 0)
        return;
    // The index stays where it is after a removal, as the next record has moved into that place.
    // Advancing would skip the second of two neighbouring Window1 records.
    for (uint32_t i = static_cast<uint32_t>(first) + 1; i < m_pRecords.size();) {
        if (m_pRecords[i]->GetRecordNumber() == kWindow1)
            RemoveRecordAt(i);
        else
            ++i;
    }
}

// The order of these records is the order of the sheets. The pointers own nothing and hold only
// while their records stay in the list.
std::vector<BoundSheet8*> XLSGlobalSubstream::GetBoundSheetRecords() const
{
    std::vector<BoundSheet8*> sheets;
    for (auto& record : m_pRecords)
        if (auto* bound = DynamicCast<BoundSheet8>(record->GetXLSRecord()))
            sheets.push_back(bound);
    return sheets;
}

int32_t XLSGlobalSubstream::GetBoundSheetListIndex(uint32_t sheetIndex) const
{
    uint32_t seen = 0;
    // The counter advances only on a BoundSheet8, because && skips the right side otherwise. With
    // sheets at places 4, 5 and 6, sheet 1 is met when seen is 1 and gives 5.
    for (uint32_t i = 0; i < m_pRecords.size(); ++i)
        if (DynamicCast<BoundSheet8>(m_pRecords[i]->GetXLSRecord()) && seen++ == sheetIndex)
            return static_cast<int32_t>(i);
    return -1;
}

BoundSheet8* XLSGlobalSubstream::GetBoundSheet(uint32_t sheetIndex) const
{
    int32_t at = GetBoundSheetListIndex(sheetIndex);
    return at < 0 ? nullptr : DynamicCast<BoundSheet8>(m_pRecords[static_cast<uint32_t>(at)]->GetXLSRecord());
}

uint32_t XLSGlobalSubstream::GetBundleSheetInsertIndex() const
{
    // Never before the BOF: the first record that may follow the run, or
    // the EOF when the globals hold none of them.
    for (uint32_t i = 1; i < m_pRecords.size(); ++i)
        if (MayFollowBoundSheets(m_pRecords[i]->GetRecordNumber()))
            return i;
    return m_pRecords.empty() ? 0 : static_cast<uint32_t>(m_pRecords.size()) - 1;
}

// Changes the sheet record and the tab ids only; the sheet ranges of formulas are the business of
// SheetChanged.
bool XLSGlobalSubstream::AddBoundSheet(const String* name, uint32_t sheetIndex, uint16_t dt)
{
    uint32_t count = static_cast<uint32_t>(GetBoundSheetRecords().size());
    // An index past the end means append: with 3 sheets, 9 becomes 3, and the record goes right
    // behind the last one. The clamped value is also what the tab id list gets.
    sheetIndex = std::min(sheetIndex, count);
    uint32_t at = 0;
    if (sheetIndex < count)
        at = static_cast<uint32_t>(GetBoundSheetListIndex(sheetIndex));
    else if (count > 0)
        at = static_cast<uint32_t>(GetBoundSheetListIndex(count - 1)) + 1;
    else
        at = GetBundleSheetInsertIndex();
    InsertXLSRecord_(kBoundSheet8, BoundSheet8::Create(0, dt, name), at);
    UpdateRRTabId(1, sheetIndex, sheetIndex);
    return true;
}

bool XLSGlobalSubstream::DeleteBoundSheet(uint32_t sheetIndex)
{
    int32_t at = GetBoundSheetListIndex(sheetIndex);
    if (at < 0)
        return false;
    RemoveRecordAt(static_cast<uint32_t>(at));
    UpdateRRTabId(2, sheetIndex, sheetIndex);
    return true;
}

// Both indexes count sheets, and to is the place the sheet has afterwards.
bool XLSGlobalSubstream::MoveBoundSheet(uint32_t from, uint32_t to)
{
    int32_t source = GetBoundSheetListIndex(from);
    int32_t target = GetBoundSheetListIndex(to);
    if (source < 0 || target < 0)
        return false;
    Ref<XLSDocumentRecord> record = m_pRecords[static_cast<uint32_t>(source)];
    // The target place was found before the erase and still fits. With sheets at 4, 5 and 6,
    // moving 0 to 2 erases 4, the others slide to 4 and 5, and the insert at 6 makes the sheet the
    // last.
    m_pRecords.erase(m_pRecords.begin() + source);
    m_pRecords.insert(m_pRecords.begin() + target, std::move(record));
    UpdateRRTabId(3, from, to);
    return true;
}

// Action 1 inserts, 2 removes and any other value moves, the same codes as in SheetChanged. A
// workbook without the record is left without one.
void XLSGlobalSubstream::UpdateRRTabId(int action, uint32_t from, uint32_t to)
{
    XLSDocumentRecord* record = GetRecord(kRRTabId);
    auto* tabs = record ? DynamicCast<RRTabId>(record->GetXLSRecord()) : nullptr;
    if (!tabs)
        return;
    if (action == 1)
        tabs->InsertTab(from);
    else if (action == 2)
        tabs->RemoveTab(from);
    else
        tabs->MoveTab(from, to);
}

void XLSGlobalSubstream::RefreshWindow1()
{
    XLSDocumentRecord* record = GetRecord(kWindow1);
    auto* window = record ? DynamicCast<Window1>(record->GetXLSRecord()) : nullptr;
    XLSDocument* document = GetDocument();
    if (!window || !document)
        return;
    uint32_t count = document->GetNumSheets();
    uint32_t displayed = document->GetDisplayedSheetIndex();
    // A tab that exists: the displayed one, else the file's, else the first.
    if (displayed < count)
        window->SetitabCur(static_cast<uint16_t>(displayed));
    else if (window->GetitabCur() >= count)
        window->SetitabCur(0);
    // IsSelected counts as 0 or 1. The count written is at least 1 as soon as there is a sheet,
    // even if none is marked as selected.
    uint32_t selected = 0;
    for (uint32_t i = 0; i < count; ++i)
        selected += document->GetSheet(i)->IsSelected();
    window->SetctabSel(static_cast<uint16_t>(std::max<uint32_t>(selected, count ? 1 : 0)));
}

// The result counts SupBook records, not places in the record list, because that is how an XTI
// names its book. Thus the second SupBook gives 1 wherever it stands.
int32_t XLSGlobalSubstream::GetSelfSupBookIndex() const
{
    int32_t index = 0;
    for (auto& record : m_pRecords) {
        if (record->GetRecordNumber() != kSupBook)
            continue;
        if (auto* book = DynamicCast<SupBook>(record->GetXLSRecord()); book && book->IsSelfReferencing())
            return index;
        // Also counts a SupBook whose content was not parsed; leaving it out would shift the index
        // of those behind it.
        ++index;
    }
    return -1;
}

// Renumbers the sheets in the XTIs after a sheet was inserted, deleted or moved. Without an
// ExternSheet or a SupBook for the workbook itself there is nothing to renumber.
void XLSGlobalSubstream::SheetChanged(int action, uint32_t from, uint32_t to)
{
    int32_t self = GetSelfSupBookIndex();
    XLSDocumentRecord* record = GetRecord(kExternSheet);
    auto* table = record ? DynamicCast<ExternSheet>(record->GetXLSRecord()) : nullptr;
    if (self < 0 || !table)
        return;
    int32_t deleted = -1;
    auto f = static_cast<int32_t>(from);
    auto t = static_cast<int32_t>(to);
    for (uint32_t i = 0; i < table->GetNumXTIs(); ++i) {
        uint16_t book = 0;
        int16_t itabFirst = 0, itabLast = 0;
        table->GetXTI(i, &book, &itabFirst, &itabLast);
        // The sheet numbers of other books do not count this workbook's sheets, so they must stay.
        if (book != static_cast<uint16_t>(self))
            continue;
        int32_t first = itabFirst;
        int32_t last = itabLast;
        // A negative end stands for no particular sheet and must not be shifted into a valid
        // number.
        if (first < 0 || last < 0)
            continue;
        if (action == 1) {
            // Inserting at 2 turns the range 2 to 4 into 3 to 5, while 1 to 4 becomes 1 to 5 and
            // so takes in the new sheet.
            first += first >= f;
            last += last >= f;
        } else if (action == 2) {
            if (first == f && last == f) {
                deleted = static_cast<int32_t>(i);
                continue;
            }
            first -= first > f || (first == f && first > 0);
            last -= last >= f && last > 0;
        } else {
            // Each end follows its sheet, so a range still runs between
            // the sheets it named.
            auto moved = [&](int32_t s) {
                if (s == f)
                    return t;
                if (f < s && s <= t)
                    return s - 1;
                if (t <= s && s < f)
                    return s + 1;
                return s;
            };
            // Moving sheet 1 to 3 maps 1 to 3, 2 to 1 and 3 to 2. The range 1 to 2 becomes 3 and
            // 1, and the swap below puts it in order as 1 to 3.
            first = moved(first);
            last = moved(last);
            if (first > last)
                std::swap(first, last);
        }
        table->SetXTI(i, book, static_cast<int16_t>(first), static_cast<int16_t>(last));
    }
    // The XTI of a deleted sheet names no sheet, keeping its place so that
    // the formulas' XTI indexes still hold; they then read as #REF!.
    if (deleted >= 0)
        table->DeleteXTI(static_cast<uint32_t>(deleted));
}

} // namespace kelmo

// ---- Sheet references written from formula text ----

namespace kelmo {

namespace {

constexpr uint16_t kCountry = 0x008C;
// ExternName, XCT and CRN records belong to the SupBook before them; NewSupBookIndex steps over
// them for that reason.
constexpr uint16_t kExternName = 0x0023;
constexpr uint16_t kXCT = 0x0059;
constexpr uint16_t kCRN = 0x005A;

} // namespace

// Turns a sheet name into the XTI index that a formula token stores, adding the link records a
// workbook lacks. The name is matched before anything is added, so an unknown name leaves the
// records as they were.
bool XLSGlobalSubstream::GetIxtiFromSheetName(std::u16string_view name, uint16_t* ixti)
{
    const std::vector<BoundSheet8*> sheets = GetBoundSheetRecords();
    int32_t itab = -1;
    for (size_t i = 0; i < sheets.size() && itab < 0; ++i) {
        String* sheetName = sheets[i]->GetstName();
        if (sheetName && Unicode::EqualsIgnoringCase(sheetName->View(), name))
            itab = static_cast<int32_t>(i);
    }
    // An XTI holds the sheet as a signed 16-bit number, so a greater index would turn negative in
    // the cast below.
    if (itab < 0 || itab > 0x7FFF)
        return false;
    int32_t self = GetSelfSupBookIndex();
    if (self < 0) {
        uint32_t supBooks = 0;
        const uint32_t at = NewSupBookIndex(&supBooks);
        Ref<SupBook> book = SupBook::CreateSelfReferencing();
        book->SetNumWorksheets(static_cast<uint16_t>(sheets.size()));
        InsertXLSRecord_(kSupBook, std::move(book), at);
        // The new SupBook stands behind all the others, so its index is the number there was
        // before: with 2 books it is 2, and the indexes of the old ones still hold.
        self = static_cast<int32_t>(supBooks);
    }
    ExternSheet* table = GetOrCreateExternSheet();
    if (!table)
        return false;
    const uint16_t found
        = table->GetXTIIndexForBoundSheet(static_cast<int16_t>(itab), static_cast<uint16_t>(self), true);
    if (found == ExternSheet::kNone)
        return false;
    if (ixti)
        *ixti = found;
    return true;
}

// Returns the 1-based place of the name among the Lbl records, or 0 when none can be given.
// Formulas store this number, so a new Lbl goes behind the last one, which leaves the earlier
// numbers valid: with 2 names and no match the result is 3.
uint32_t XLSGlobalSubstream::GetLblIndexForFunction(std::u16string_view name)
{
    // Hidden, a function, a command's procedure: the flags a call by name's
    // Lbl carries in the files the format's producers write.
    constexpr uint16_t kFunctionFlags = 0x000B;
    constexpr uint32_t kMaxNames = 0xFFFF;
    uint32_t count = 0;
    uint32_t at = 0;
    for (uint32_t i = 0; i < m_pRecords.size(); ++i) {
        const uint16_t number = m_pRecords[i]->GetRecordNumber();
        if (number == Lbl::kRecordNumber) {
            // Every Lbl counts, also one that was not parsed or is no function, because the number
            // is a position.
            ++count;
            at = i + 1;
            auto* label = DynamicCast<Lbl>(m_pRecords[i]->GetXLSRecord());
            if (label && label->HasFlag(Lbl::kFunc) && Unicode::EqualsIgnoringCase(label->Getname(), name))
                return count;
        } else if (count == 0
            && (number == kExternSheet || number == kSupBook || number == kExternName || number == kXCT
                || number == kCRN || number == kCountry)) {
            // Names follow the link table, which follows the sheets.
            at = i + 1;
        }
    }
    if (count >= kMaxNames || name.empty() || name.size() > 255)
        return 0;
    // No name and no link table was met. The insert index is the start of the sheet run, so adding
    // the number of sheets leads past it: a run of 3 from place 4 gives 7.
    if (at == 0)
        at = GetBundleSheetInsertIndex() + uint32_t(GetBoundSheetRecords().size());
    InsertXLSRecord_(Lbl::kRecordNumber, Lbl::Create(kFunctionFlags, 0, 0, 0, name), at);
    return count + 1;
}

// Returns a place in the record list and sets supBooks, which must not be null, to the number of
// SupBooks, the index a new one would get.
uint32_t XLSGlobalSubstream::NewSupBookIndex(uint32_t* supBooks) const
{
    // After the last SupBook and the records that belong to it (its
    // external names and cached cells), which a new record must not split.
    uint32_t at = 0;
    *supBooks = 0;
    for (uint32_t i = 0; i < m_pRecords.size(); ++i) {
        const uint16_t number = m_pRecords[i]->GetRecordNumber();
        if (number == kSupBook) {
            ++*supBooks;
            at = i + 1;
        } else if (at == i && at > 0 && (number == kExternName || number == kXCT || number == kCRN)) {
            // Taken only while the records follow on without a gap, as at must equal i. A SupBook
            // at 7 with names at 8 and 9 gives 10; an ExternSheet at 10 ends the group.
            at = i + 1;
        }
    }
    if (*supBooks > 0)
        return at;
    const int32_t country = GetRecordIndex(kCountry);
    return country >= 0 ? uint32_t(country) + 1 : GetBundleSheetInsertIndex() + uint32_t(GetBoundSheetRecords().size());
}

// Call this after adding the SupBook it is to serve, so that a new table lands behind the
// SupBooks. Null means that a record exists but is not a parsed ExternSheet; no second one is made
// then.
ExternSheet* XLSGlobalSubstream::GetOrCreateExternSheet()
{
    if (XLSDocumentRecord* record = GetRecord(kExternSheet))
        return DynamicCast<ExternSheet>(record->GetXLSRecord());
    uint32_t supBooks = 0;
    const uint32_t at = NewSupBookIndex(&supBooks);
    InsertXLSRecord_(kExternSheet, ExternSheet::Create(), at);
    XLSDocumentRecord* record = GetRecord(kExternSheet);
    return record ? DynamicCast<ExternSheet>(record->GetXLSRecord()) : nullptr;
}

// Finds or adds the add-in SupBook, its XTI and the external name, in this order, as each needs
// the one before. Both outputs are optional, and nameIndex starts at 1.
bool XLSGlobalSubstream::GetIxtiAndNameIndexFromAddInFunction(
    std::u16string_view name, uint16_t* ixti, uint32_t* nameIndex)
{
    if (name.empty() || name.size() > 255)
        return false;
    // The add-in SupBook: its index among the SupBooks and its place.
    int32_t book = -1;
    uint32_t position = 0;
    for (uint32_t i = 0, index = 0; i < m_pRecords.size() && book < 0; ++i) {
        if (m_pRecords[i]->GetRecordNumber() != kSupBook)
            continue;
        if (auto* record = DynamicCast<SupBook>(m_pRecords[i]->GetXLSRecord());
            record && record->IsAddInReferencing()) {
            book = int32_t(index);
            position = i;
        }
        ++index;
    }
    if (book < 0) {
        uint32_t supBooks = 0;
        position = NewSupBookIndex(&supBooks);
        InsertXLSRecord_(kSupBook, SupBook::CreateAddInReferencing(), position);
        book = int32_t(supBooks);
    }
    // A new table goes in behind the SupBook's group, so position still points to the SupBook.
    ExternSheet* table = GetOrCreateExternSheet();
    if (!table)
        return false;
    const uint16_t found = table->GetXTIIndexForSupBook(static_cast<uint16_t>(book), true);
    if (found == ExternSheet::kNone)
        return false;
    // The external names right after the SupBook; the same one again, or a
    // new one after the last.
    uint32_t index = 0;
    uint32_t at = position + 1;
    for (; at < m_pRecords.size() && m_pRecords[at]->GetRecordNumber() == kExternName; ++at) {
        ++index;
        auto* external = DynamicCast<ExternName>(m_pRecords[at]->GetXLSRecord());
        const std::u16string* held = external ? external->GetName() : nullptr;
        // Unlike sheet names, this comparison is exact, so the same name in another case gets a
        // record of its own.
        if (held && *held == name) {
            if (ixti)
                *ixti = found;
            if (nameIndex)
                *nameIndex = index;
            return true;
        }
    }
    // Keeps the index of a new name from passing 0xFFFF.
    if (index >= 0xFFFF)
        return false;
    // Goes directly behind the last name of this SupBook, so the earlier ones keep their indexes.
    // With 2 names held it becomes the third; for a new SupBook it goes between that and the
    // ExternSheet, with index 1.
    InsertXLSRecord_(kExternName, ExternName::CreateAddInUdf(name), at);
    if (ixti)
        *ixti = found;
    if (nameIndex)
        *nameIndex = index + 1;
    return true;
}

} // namespace kelmo
