/*
 * Builds workbook streams record by record, opens them as documents, edits them and looks at the
 * saved bytes. Open and Save wrap the two halves of that trip, while SheetOffsets, Numbers,
 * ReadXTIs, Blocks and SSTPieces pick out of a stream what a test compares. The tests go from
 * refused and cut streams through sheet edits, which must keep the globals in step, to the cell
 * table, the shared string table, String records and conditional formats under a move. Expected
 * values are record numbers, offsets and bytes, so a change in write order shows up here.
 */
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocHelper.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "XLSTestSupport.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace xlsdocumenttest {

// Null means the stream was refused; the reason is then copied out if the caller asked for it, and
// is left alone on success.
RefPtr<XLSDocument> Open(const std::vector<uint8_t>& stream, std::string* reason = nullptr)
{
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadWorkbookStream(stream)) {
        if (reason)
            *reason = document->GetFailureReason();
        return nullptr;
    }
    return document;
}

std::vector<uint8_t> Save(XLSDocument& document)
{
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failed save the caller gets an empty vector.
    RefPtr<Data> data = document.WriteWorkbookStream();
    EXPECT_TRUE(data) << document.GetFailureReason();
    return data ? std::vector<uint8_t>(data->Bytes(), data->Bytes() + data->Length()) : std::vector<uint8_t>();
}

// The sheets' offsets as the written globals state them.
std::vector<uint32_t> SheetOffsets(const std::vector<uint8_t>& stream)
{
    // The first four bytes of a BoundSheet8 body are the stream position of its sheet's BOF. The
    // records are taken in order, so entry i belongs to sheet i.
    std::vector<uint32_t> offsets;
    for (auto& rec : ReadSubstream(stream, 0))
        if (rec.number == 0x0085)
            offsets.push_back(GetU32(rec.body, 0));
    return offsets;
}

std::vector<uint16_t> Numbers(const std::vector<RecordRead>& records)
{
    std::vector<uint16_t> numbers;
    for (auto& rec : records)
        numbers.push_back(rec.number);
    return numbers;
}

std::vector<uint8_t> OneSheet(std::vector<Rec> inner, std::vector<Rec> globals = {})
{
    // The inner records end up between the sheet's BOF and EOF, the extra globals ahead of the
    // BoundSheet8. Tests rely on this when they index: with no extra globals, record 1 is the
    // BoundSheet8.
    return BuildWorkbook(globals, { BoundSheetRec("S") }, {}, { SheetRecords(std::move(inner)) });
}

// ---- Substreams ----

TEST(XLSDocument, RefusesWhatIsNoReadableWorkbook)
{
    std::vector<uint8_t> sheet;
    for (auto& rec : SheetRecords({}))
        Append(sheet, rec);
    std::vector<uint8_t> globalsOnly;
    Append(globalsOnly, { 0x0809, BofBody(0x0005) });
    Append(globalsOnly, Eof());
    std::vector<uint8_t> biff5;
    // Nothing follows either BOF. Version 0x0500 is turned down for having no sheets, while 0x0400
    // is turned down for the version itself and gets a status of its own.
    Append(biff5, { 0x0809, BofBody(0x0005, 0x0500) });
    std::vector<uint8_t> biff4;
    Append(biff4, { 0x0809, BofBody(0x0005, 0x0400) });
    std::vector<uint8_t> shared
        = BuildWorkbook({}, { BoundSheetRec("A"), BoundSheetRec("B") }, {}, { SheetRecords({}) });
    // Both sheets at the first one's offset.
    std::vector<RecordRead> globals = ReadSubstream(shared, 0);
    std::vector<uint8_t> inGlobals = OneSheet({});
    // lbPlyPos starts 4 bytes into the record, behind number and length, low byte first. Clearing
    // that byte pulls the offset back into the globals; 0x7F in its top byte, at 7, pushes it far
    // past the stream.
    inGlobals[ReadSubstream(inGlobals, 0)[1].offset + 4] = 0;
    std::vector<uint8_t> pastEnd = OneSheet({});
    pastEnd[ReadSubstream(pastEnd, 0)[1].offset + 7] = 0x7F;
    std::vector<uint8_t> filePass = OneSheet({}, { { 0x002F, { 0, 0 } } });
    std::vector<uint8_t> notBof = OneSheet({});
    // A BOF is 0x0809, stored as 09 08. Changing the first byte to 0x0A, or to 0x0B for the sheet
    // further down, makes it another record without moving anything behind it.
    notBof[0] = 0x0A;
    // The first BoundSheet8 is good and the second has 3 bytes, fewer than lbPlyPos alone needs.
    // One unreadable entry is enough to refuse the whole workbook.
    std::vector<uint8_t> shortBound
        = BuildWorkbook({}, { BoundSheetRec("A"), { 0x0085, { 1, 2, 3 } } }, {}, { SheetRecords({}) });
    std::vector<uint8_t> sheetNotBof = OneSheet({});
    sheetNotBof[SheetOffsets(sheetNotBof)[0]] = 0x0B;
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        XLSDocument::Status status;
    } cases[] = {
        { "empty", {}, XLSDocument::Status::Unreadable },
        { "first record no BOF", notBof, XLSDocument::Status::Unreadable },
        { "a worksheet substream first", sheet, XLSDocument::Status::Unreadable },
        { "no BoundSheet8", globalsOnly, XLSDocument::Status::Unreadable },
        { "BIFF5 without BoundSheet", biff5, XLSDocument::Status::Unreadable },
        { "older than BIFF5", biff4, XLSDocument::Status::NotBIFF8 },
        { "FilePass", filePass, XLSDocument::Status::Protected },
        { "lbPlyPos inside the globals", inGlobals, XLSDocument::Status::Unreadable },
        { "lbPlyPos past the stream", pastEnd, XLSDocument::Status::Unreadable },
        { "no BOF at lbPlyPos", sheetNotBof, XLSDocument::Status::Unreadable },
        { "a BoundSheet8 too short to read", shortBound, XLSDocument::Status::Unreadable },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSDocument> document = XLSDocument::Create();
        EXPECT_FALSE(document->ReadWorkbookStream(c.stream));
        EXPECT_EQ(document->GetStatus(), c.status);
        EXPECT_FALSE(document->GetFailureReason().empty());
    }
    // Two BoundSheet8 records naming one substream would write it twice.
    std::vector<RecordRead> bound;
    for (auto& rec : globals)
        if (rec.number == 0x0085)
            bound.push_back(rec);
    ASSERT_EQ(bound.size(), 2u);
    // Copies the first lbPlyPos over the second. The patch changes no lengths, so the offsets
    // gathered before it still hold.
    for (int k = 0; k < 4; ++k)
        shared[bound[1].offset + 4 + k] = shared[bound[0].offset + 4 + k];
    Ref<XLSDocument> document = XLSDocument::Create();
    EXPECT_FALSE(document->ReadWorkbookStream(shared));
}

TEST(XLSDocument, EveryPrefixFailsOrReadsWithoutPassingItsEnd)
{
    // A row, a cell and a shared string are in the stream, so cuts fall inside parsed structures
    // as well as between records.
    std::vector<uint8_t> stream = OneSheet({ Index0(), RowRec(0), NumberRec(0, 1), Dimensions0(), Window2Rec(0x06B6) },
        { { 0x00FC, { 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 'h', 'i' } } });
    ASSERT_TRUE(Open(stream));
    for (size_t length = 0; length <= stream.size(); ++length) {
        // At the end of a block of exactly its size, so ASan sees an over-read.
        std::vector<uint8_t> prefix(stream.begin(), stream.begin() + length);
        RefPtr<XLSDocument> document = Open(prefix);
        // A prefix that opens may hold a sheet cut short. It must still be possible to save it,
        // which Save checks itself.
        if (document)
            Save(*document);
    }
}

TEST(XLSDocument, NestedAndUnclosedSubstreamsAreCountedNotRecursed)
{
    // 100,000 BOFs inside a sheet: the depth is a counter.
    std::vector<Rec> inner;
    // With the sheet's own BOF and EOF this makes 100,002 records. The single EOF closes the
    // innermost BOF, so the depth does not return to zero and the sheet counts as cut short.
    for (int i = 0; i < 100000; ++i)
        inner.push_back({ 0x0809, BofBody(0x0020) });
    std::vector<uint8_t> deep = OneSheet(inner);
    RefPtr<XLSDocument> document = Open(deep);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->GetSheet(0)->IsCutShort());
    EXPECT_EQ(document->GetSheet(0)->GetNumRecords(), 100002u);
    // A sheet whose BOF has no EOF ends with the stream.
    std::vector<uint8_t> open = OneSheet({ Window2Rec(0x06B6) });
    // The last 4 bytes are the EOF, a record header without a body.
    open.resize(open.size() - 4);
    document = Open(open);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->GetSheet(0)->IsCutShort());
    // It is written back closed.
    std::vector<uint8_t> saved = Save(*document);
    EXPECT_EQ(
        Numbers(ReadSubstream(saved, SheetOffsets(saved)[0])), (std::vector<uint16_t> { 0x0809, 0x023E, 0x000A }));
    // A record whose length passes the stream's end ends the substream.
    std::vector<uint8_t> cut = OneSheet({ Window2Rec(0x06B6) });
    // Counted from the end: 4 bytes of EOF, 22 of Window2 (4 of header and 18 of body), then 2
    // forward to the low byte of its length. 18 becomes 255, more than the stream has left, so the
    // BOF is the one record that remains.
    cut[cut.size() - 4 - 22 + 2] = 0xFF;
    document = Open(cut);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetSheet(0)->GetNumRecords(), 1u);
}

// A record that owns up to count records of one number after it, as a
// CondFmt owns its CF records.
class CountedParent final : public XLSRecord {
public:
    // A count of 0 makes a record that takes no children, which the test uses for the CF records
    // themselves.
    static Ref<CountedParent> Create(uint32_t count, uint16_t child)
    {
        Ref<CountedParent> parent = adoptRef(new CountedParent());
        parent->m_count = count;
        parent->m_child = child;
        return parent;
    }
    bool IsChildRecordNumber(uint16_t number) const override
    {
        // The answer changes as children arrive: with a count of 2 the first two are accepted,
        // then 2 < 2 is false and the third is refused.
        return number == m_child && CountChildRecords() < m_count;
    }
    const char* GetClassName() const override { return "CountedParent"; }

private:
    CountedParent() = default;
    uint32_t m_count = 0;
    uint16_t m_child = 0;
};

TEST(XLSDocument, ChildRecordsBelongToTheRecordBeforeThem)
{
    // The sheet has no document behind it; its records are added by hand.
    Ref<XLSWorksheet> sheet = XLSWorksheet::Create(nullptr, XLSRecordReadWriteHelper::Create());
    auto add = [&](uint16_t number, uint32_t count, uint16_t child) {
        Ref<XLSDocumentRecord> record = XLSDocumentRecord::Create(number);
        // The XLSRecord must be in place before the next record is added, because it is what
        // decides whether the newcomer becomes a child.
        record->SetXLSRecord(CountedParent::Create(count, child));
        sheet->AddNewRecord(record);
        return record;
    };
    // A CondFmt of count 2, then three CF records; each CF refuses the next.
    Ref<XLSDocumentRecord> condFmt = add(0x01B0, 2, 0x01B1);
    Ref<XLSDocumentRecord> first = add(0x01B1, 0, 0);
    add(0x01B1, 0, 0);
    Ref<XLSDocumentRecord> third = add(0x01B1, 0, 0);
    // Children do not count among the sheet's own records: index 0 is the CondFmt and index 1 the
    // CF it refused.
    ASSERT_EQ(sheet->GetNumRecords(), 2u);
    EXPECT_EQ(sheet->GetRecordAt(1), third.get());
    EXPECT_EQ(condFmt->GetXLSRecord()->CountChildRecords(), 2u);
    EXPECT_EQ(first->GetParentRecord(), condFmt.get());
    EXPECT_FALSE(third->GetParentRecord());
    // The search by number skips children as well. Two records of 0x01B1 belong to the CondFmt,
    // yet the first match is the third one, at index 1.
    EXPECT_EQ(sheet->GetNthRecordIndexEx(0x01B1, 0, 0, XLSSubstream::kToEnd), 1);
    // Children are written right after their parent.
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(sheet->WriteToStream(*out));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    std::vector<uint8_t> written(bytes, bytes + count);
    std::vector<uint16_t> numbers;
    // Steps from header to header: two bytes of number, two of length, then the body. The at + 4
    // bound keeps the header read inside the buffer.
    for (size_t at = 0; at + 4 <= written.size(); at += 4 + GetU16(written, at + 2))
        numbers.push_back(GetU16(written, at));
    EXPECT_EQ(numbers, (std::vector<uint16_t> { 0x01B0, 0x01B1, 0x01B1, 0x01B1 }));
}

TEST(XLSDocument, RecordIndexBounds)
{
    // Index 0 is the sheet's BOF, so these three stand at 1, 2 and 3, with the EOF at 4. The
    // expected indexes below count this way.
    RefPtr<XLSDocument> document = Open(OneSheet({ U16Rec(0x000D, 1), U16Rec(0x000D, 1), U16Rec(0x000C, 100) }));
    ASSERT_TRUE(document);
    XLSSheet& sheet = *document->GetSheet(0);
    // n counts matches from 0 inside first to last. An upper bound past the end is cut to the end,
    // and -1 stands for no match, including when first lies above last.
    struct Case {
        const char* what;
        uint16_t number;
        uint32_t n, first, last;
        int32_t index;
    } cases[] = {
        { "first", 0x000D, 0, 0, XLSSubstream::kToEnd, 1 },
        { "second", 0x000D, 1, 0, XLSSubstream::kToEnd, 2 },
        { "third is none", 0x000D, 2, 0, XLSSubstream::kToEnd, -1 },
        { "last past the end", 0x000C, 0, 2, 1000, 3 },
        { "first above last", 0x000D, 0, 2, 1, -1 },
        { "range before it", 0x000C, 0, 0, 2, -1 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sheet.GetNthRecordIndexEx(c.number, c.n, c.first, c.last), c.index);
    }
    // The second argument is the index where removal starts. From 3 on there is no 0x000D; from 1
    // on both are removed, and 0x000C slides down from 3 to 1.
    EXPECT_EQ(sheet.RemoveRecordsWithNumber(0x000D, 3), 0u);
    EXPECT_EQ(sheet.RemoveRecordsWithNumber(0x000D, 1), 2u);
    EXPECT_EQ(sheet.GetRecordIndex(0x000C), 1);
    // Index 1 is the 0x000C itself, so the first record with another number is the EOF at 2.
    EXPECT_EQ(sheet.FindFirstOtherRecord(1, 0x000C), 2u);
}

TEST(XLSDocument, RecordsItsClassCannotReadAreKeptAsRead)
{
    // A BoundSheet8 is parsed; a Window1 of 4 bytes is not readable by its
    // class and must come back as it was.
    std::vector<uint8_t> stream = OneSheet({}, { { 0x003D, { 1, 2, 3, 4 } }, { 0x1234, { 9, 9 } } });
    RefPtr<XLSDocument> document = Open(stream);
    ASSERT_TRUE(document);
    std::vector<uint8_t> saved = Save(*document);
    auto globals = ReadSubstream(saved, 0);
    // The two odd records stand right behind the BOF, ahead of the BoundSheet8; the size is
    // asserted before they are indexed.
    ASSERT_GE(globals.size(), 4u);
    EXPECT_EQ(globals[1].number, 0x003D);
    EXPECT_EQ(globals[1].body, (std::vector<uint8_t> { 1, 2, 3, 4 }));
    EXPECT_EQ(globals[2].body, (std::vector<uint8_t> { 9, 9 }));
}

// ---- Sheets and the globals in step ----

TEST(XLSDocument, SheetKindsAndOpaqueSheetsComeBackAsRead)
{
    std::vector<Rec> module { { 0x0809, BofBody(0x0006) }, { 0x1234, { 1, 2, 3 } }, Eof() };
    std::vector<Rec> chart { { 0x0809, BofBody(0x0020) }, Window2Rec(0x06B6), Eof() };
    // The dialog's BoundSheet8 looks the same as the one of a worksheet. What tells them apart is
    // its 0x0081 record: bit 0x10 is set in 0x0411.
    std::vector<Rec> dialog = SheetRecords({ U16Rec(0x0081, 0x0411), RowRec(2), NumberRec(2, 3), Dimensions0() });
    std::vector<uint8_t> stream = BuildWorkbook({},
        { BoundSheetRec("W"), BoundSheetRec("Mod", 6), BoundSheetRec("C", 2), BoundSheetRec("D"),
            BoundSheetRec("M", 1) },
        {}, { SheetRecords({}), module, chart, dialog, SheetRecords({ RowRec(0), NumberRec(0, 0), Dimensions0() }) });
    std::string reason;
    RefPtr<XLSDocument> document = Open(stream, &reason);
    ASSERT_TRUE(document) << reason;
    const char* kinds[] = { "worksheet", "module", "chart", "dialog", "macro" };
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_STREQ(document->GetSheet(i)->GetKindName(), kinds[i]);
    // Worksheet indexes count worksheets alone, so dialog and macro sheets give -1 even though
    // both hold cells.
    EXPECT_EQ(document->SheetIndexToWorksheetIndex(0), 0);
    EXPECT_EQ(document->SheetIndexToWorksheetIndex(3), -1);
    EXPECT_EQ(document->SheetIndexToWorksheetIndex(4), -1);
    std::vector<uint8_t> saved = Save(*document);
    std::vector<uint32_t> offsets = SheetOffsets(saved);
    ASSERT_EQ(offsets.size(), 5u);
    // The module substream is kept as it was: BOF, the record of three bytes and EOF, nothing
    // added or dropped.
    auto moduleRead = ReadSubstream(saved, offsets[1]);
    ASSERT_EQ(moduleRead.size(), 3u);
    EXPECT_EQ(moduleRead[1].body, (std::vector<uint8_t> { 1, 2, 3 }));
    // The dialog sheet's cells are written, as the macro sheet's are.
    for (uint32_t sheet : { 3u, 4u }) {
        bool number = false;
        for (auto& rec : ReadSubstream(saved, offsets[sheet]))
            number = number || rec.number == 0x0203;
        EXPECT_TRUE(number) << sheet;
    }
}

TEST(XLSDocument, BoundSheetsApartStillNameTheirSheets)
{
    // A record of another kind stands between the two BoundSheet8. Sheets go by the order of these
    // records and not by their being neighbours; 0x000D in A and 0x000C in B tell which substream
    // each one got.
    std::vector<uint8_t> stream = BuildWorkbook({}, { BoundSheetRec("A"), U16Rec(0x0042, 1252), BoundSheetRec("B") },
        {}, { SheetRecords({ U16Rec(0x000D, 1) }), SheetRecords({ U16Rec(0x000C, 2) }) });
    RefPtr<XLSDocument> document = Open(stream);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->GetNumSheets(), 2u);
    // The new BoundSheet8 goes in behind the last one, ahead of the EOF. Its substream is
    // recognised by the Index, 0x020B, that a new worksheet has as its second record.
    ASSERT_TRUE(document->NewWorksheet(String::Create(u"C").get(), 2));
    std::vector<uint8_t> saved = Save(*document);
    EXPECT_EQ(
        Numbers(ReadSubstream(saved, 0)), (std::vector<uint16_t> { 0x0809, 0x0085, 0x0042, 0x0085, 0x0085, 0x000A }));
    std::vector<uint32_t> offsets = SheetOffsets(saved);
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_EQ(ReadSubstream(saved, offsets[0])[1].number, 0x000D);
    EXPECT_EQ(ReadSubstream(saved, offsets[1])[1].number, 0x000C);
    EXPECT_EQ(ReadSubstream(saved, offsets[2])[1].number, 0x020B);
}

TEST(XLSDocument, ExtraWindowsAreDropped)
{
    // The second Window2 takes the 0x001D behind it along when it is dropped, while 0x0099 belongs
    // to no window and stays. Of the three Window1 records in the globals one is left.
    std::vector<uint8_t> stream
        = OneSheet({ Window2Rec(0x06B6), { 0x00A0, { 1, 0, 1, 0 } }, { 0x001D, std::vector<uint8_t>(15, 0) },
                       Window2Rec(0x00B6), { 0x001D, std::vector<uint8_t>(15, 0) }, U16Rec(0x0099, 1) },
            { Window1Rec(), Window1Rec(), Window1Rec() });
    RefPtr<XLSDocument> document = Open(stream);
    ASSERT_TRUE(document);
    std::vector<uint8_t> saved = Save(*document);
    EXPECT_EQ(Numbers(ReadSubstream(saved, 0)), (std::vector<uint16_t> { 0x0809, 0x003D, 0x0085, 0x000A }));
    EXPECT_EQ(Numbers(ReadSubstream(saved, SheetOffsets(saved)[0])),
        (std::vector<uint16_t> { 0x0809, 0x023E, 0x00A0, 0x001D, 0x0099, 0x000A }));
}

TEST(XLSDocument, SortAndFilterStateGoesWithAMoveOnItsSheet)
{
    const Rec sort { 0x0090, std::vector<uint8_t>(24, 0) };
    const Rec sortData { 0x0895, std::vector<uint8_t>(20, 0) };
    const Rec continueFrt12 { 0x087F, std::vector<uint8_t>(14, 0) };
    const Rec filterMode { 0x009B, {} };
    const Rec info = U16Rec(0x009D, 2);
    const Rec filter { 0x009E, std::vector<uint8_t>(24, 0) };
    const Rec filter12 { 0x087E, std::vector<uint8_t>(40, 0) };
    const Rec after = U16Rec(0x0099, 1);
    // The cases together show the rule: a Sort or SortData takes the filter block with it, filters
    // without either stay, and a 0x087F goes with the record it continues. A SortData that stands
    // apart from the sort state, behind 0x0099, is left alone.
    struct Case {
        const char* what;
        std::vector<Rec> block;
        int32_t movedSheet;
        std::vector<uint16_t> left;
    } cases[] = {
        { "Sort, FilterMode, AutoFilterInfo and two AutoFilter", { sort, filterMode, info, filter, filter, after }, 0,
            { 0x0099 } },
        { "a move on another sheet", { sort, filterMode, info, filter, after }, 1,
            { 0x0090, 0x009B, 0x009D, 0x009E, 0x0099 } },
        { "no Sort and no SortData: the filters stay", { filterMode, info, filter, after }, 0,
            { 0x009B, 0x009D, 0x009E, 0x0099 } },
        { "SortData with its continuation, then AutoFilter12 blocks",
            { sortData, continueFrt12, info, filter, filter12, continueFrt12, filter, filter12, after }, 0,
            { 0x0099 } },
        { "Sort without filters: the SortData after it stays", { sort, after, sortData }, 0, { 0x0099, 0x0895 } },
        { "trailing SortData of a filter block", { sort, info, filter, sortData, continueFrt12, after }, 0,
            { 0x0099 } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<XLSDocument> document = Open(BuildWorkbook(
            {}, { BoundSheetRec("A"), BoundSheetRec("B") }, {}, { SheetRecords(c.block), SheetRecords({}) }));
        ASSERT_TRUE(document);
        // get()[0] is the object itself. The temporary Ref lives until the whole statement is
        // done, so the reference stays valid during the call.
        document->MoveReferences(XLSMoveCellReferences::InsertRows(3, 1).get()[0], c.movedSheet);
        std::vector<uint16_t> left;
        for (auto& record : document->GetSheet(0)->GetRecords())
            if (record->GetRecordNumber() != 0x0809 && record->GetRecordNumber() != 0x000A)
                left.push_back(record->GetRecordNumber());
        EXPECT_EQ(left, c.left);
    }
}

TEST(XLSDocument, DisplayingASheetUndisplaysTheOthers)
{
    // Sheets 0 and 1 selected, 0 displayed.
    RefPtr<XLSDocument> document
        = Open(BuildWorkbook({}, { BoundSheetRec("A"), BoundSheetRec("B"), BoundSheetRec("C") }, {},
            { SheetRecords({ Window2Rec(0x06B6) }), SheetRecords({ Window2Rec(0x02B6) }),
                SheetRecords({ Window2Rec(0x00B6) }) }));
    ASSERT_TRUE(document);
    // In Window2, 0x0200 means selected and 0x0400 displayed, so 0x06B6 has both and 0x02B6 is
    // selected alone. Display(false) hands over the displayed state and leaves the selection of
    // the other sheets as it is.
    document->GetSheet(2)->Display(false);
    EXPECT_FALSE(document->GetSheet(0)->IsDisplayed());
    EXPECT_TRUE(document->GetSheet(0)->IsSelected());
    EXPECT_TRUE(document->GetSheet(1)->IsSelected());
    EXPECT_TRUE(document->GetSheet(2)->IsDisplayed());
    EXPECT_EQ(document->GetDisplayedSheetIndex(), 2u);
    // With true the sheet also becomes the only selected one, so sheets 0 and 2 both lose their
    // selection.
    document->GetSheet(1)->Display(true);
    EXPECT_FALSE(document->GetSheet(0)->IsSelected());
    EXPECT_FALSE(document->GetSheet(2)->IsSelected());
    EXPECT_FALSE(document->GetSheet(2)->IsDisplayed());
    EXPECT_TRUE(document->GetSheet(1)->IsSelected());
    document->GetSheet(0)->ShowGridlines(false);
    document->GetSheet(0)->Select(false);
    std::vector<uint8_t> saved = Save(*document);
    // Gridlines off, selected again beside sheet 1; Window1 untouched by
    // edits of the sheets' windows alone.
    EXPECT_EQ(ReadSubstream(saved, SheetOffsets(saved)[0])[1].body[0], 0xB4);
}

// One reference to a run of sheets in a book. The sheet numbers are signed because negative ones
// occur: -1 for a sheet that was deleted, and -2, which sheet edits pass through unchanged.
struct XTI {
    uint16_t supBook;
    int16_t first, last;
};

std::vector<uint8_t> WithXTIs(const std::vector<XTI>& xtis, uint32_t sheets)
{
    // SupBook 0 is the workbook's own, SupBook 1 an external book.
    Rec self { 0x01AE, {} };
    // The workbook's own SupBook is its sheet count followed by the mark 0x0401, which sets it
    // apart from the external book after it.
    PutU16(self.body, sheets);
    PutU16(self.body, 0x0401);
    Rec external { 0x01AE, { 1, 0, 3, 0, 1, 0, 'x' } };
    // The underscore is there because extern is a keyword.
    Rec extern_ { 0x0017, {} };
    PutU16(extern_.body, static_cast<uint32_t>(xtis.size()));
    for (auto& xti : xtis) {
        PutU16(extern_.body, xti.supBook);
        PutU16(extern_.body, static_cast<uint16_t>(xti.first));
        PutU16(extern_.body, static_cast<uint16_t>(xti.last));
    }
    std::vector<Rec> bound;
    std::vector<std::vector<Rec>> bodies;
    for (uint32_t i = 0; i < sheets; ++i) {
        // Sheets are named A, B, C and so on, and the first one alone is selected and displayed.
        bound.push_back(BoundSheetRec(std::string(1, static_cast<char>('A' + i))));
        bodies.push_back(SheetRecords({ Window2Rec(i == 0 ? 0x06B6 : 0x00B6) }));
    }
    // Tab identifiers run from 1 in sheet order, so the saved list shows where each sheet went.
    Rec tabs { 0x013D, {} };
    for (uint32_t i = 0; i < sheets; ++i)
        PutU16(tabs.body, i + 1);
    return BuildWorkbook({ tabs, Window1Rec() }, bound, { self, external, extern_ }, bodies);
}

std::vector<XTI> ReadXTIs(const std::vector<uint8_t>& stream)
{
    std::vector<XTI> xtis;
    // Entries of 6 bytes follow a two-byte count: entry i has its book at 2 + 6i and its sheets at
    // 4 + 6i and 6 + 6i. The casts bring back the sign, so 0xFFFF reads as -1.
    for (auto& rec : ReadSubstream(stream, 0))
        if (rec.number == 0x0017)
            for (uint32_t i = 0; i < GetU16(rec.body, 0); ++i)
                xtis.push_back({ GetU16(rec.body, 2 + 6 * i), static_cast<int16_t>(GetU16(rec.body, 4 + 6 * i)),
                    static_cast<int16_t>(GetU16(rec.body, 6 + 6 * i)) });
    return xtis;
}

TEST(XLSDocument, XTIsFollowTheSheets)
{
    // Five references into the workbook itself, the last of them a range over sheets 1 to 3, then
    // one into the external book and one of -2. The last two must come out unchanged in every
    // case, since sheet 2 of another book is not this workbook's sheet 2.
    const std::vector<XTI> start { { 0, 0, 0 }, { 0, 1, 1 }, { 0, 2, 2 }, { 0, 3, 3 }, { 0, 1, 3 }, { 1, 2, 2 },
        { 0, -2, -2 } };
    // Action 1 adds a sheet at from, 2 deletes from, 3 moves from to to. Moving sheet 3 to 1 turns
    // 1 into 2, 2 into 3 and 3 into 1. The range 1 to 3 thus gets the ends 2 and 1, which are put
    // in order as 1 to 2.
    struct Case {
        const char* what;
        int action;
        uint32_t from, to;
        std::vector<XTI> expected;
    } cases[] = {
        { "sheet 2 deleted", 2, 2, 2,
            { { 0, 0, 0 }, { 0, 1, 1 }, { 0, -1, -1 }, { 0, 2, 2 }, { 0, 1, 2 }, { 1, 2, 2 }, { 0, -2, -2 } } },
        { "sheet 0 moved to 2", 3, 0, 2,
            { { 0, 2, 2 }, { 0, 0, 0 }, { 0, 1, 1 }, { 0, 3, 3 }, { 0, 0, 3 }, { 1, 2, 2 }, { 0, -2, -2 } } },
        { "sheet 3 moved to 1: a range keeps its end sheets", 3, 3, 1,
            { { 0, 0, 0 }, { 0, 2, 2 }, { 0, 3, 3 }, { 0, 1, 1 }, { 0, 1, 2 }, { 1, 2, 2 }, { 0, -2, -2 } } },
        { "a sheet added at 1", 1, 1, 1,
            { { 0, 0, 0 }, { 0, 2, 2 }, { 0, 3, 3 }, { 0, 4, 4 }, { 0, 2, 4 }, { 1, 2, 2 }, { 0, -2, -2 } } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<XLSDocument> document = Open(WithXTIs(start, 4));
        ASSERT_TRUE(document);
        if (c.action == 1) {
            Ref<String> name = String::Create(u"New");
            ASSERT_TRUE(document->NewWorksheet(name.get(), c.from));
        } else if (c.action == 2) {
            ASSERT_TRUE(document->DeleteSheet(c.from));
        } else {
            ASSERT_TRUE(document->MoveSheet(c.from, c.to));
        }
        // The references are compared after a save, so this also covers their way back into the
        // 0x0017 record.
        std::vector<XTI> got = ReadXTIs(Save(*document));
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].supBook, c.expected[i].supBook) << i;
            EXPECT_EQ(got[i].first, c.expected[i].first) << i;
            EXPECT_EQ(got[i].last, c.expected[i].last) << i;
        }
    }
}

TEST(XLSDocument, SheetEditsKeepBoundSheetsTabsAndWindowInStep)
{
    RefPtr<XLSDocument> document = Open(WithXTIs({}, 3));
    ASSERT_TRUE(document);
    Ref<String> name = String::Create(u"Neu");
    // An index past the end means the end, so the sheet lands at 3. Moved to 0 it gives Neu, A, B,
    // C, and the rename at index 1 therefore hits A.
    ASSERT_TRUE(document->NewWorksheet(name.get(), 99));
    ASSERT_TRUE(document->MoveSheet(3, 0));
    ASSERT_TRUE(document->RenameSheet(1, String::Create(u"Erste").get()));
    ASSERT_TRUE(document->DisplaySheet(2));
    // Four sheets have the indexes 0 to 3; 4 is refused and leaves sheet 2 displayed, as the saved
    // Window1 confirms.
    EXPECT_FALSE(document->DisplaySheet(4));
    std::vector<uint8_t> saved = Save(*document);
    std::vector<std::string> names;
    std::vector<uint16_t> tabs;
    // 0xFFFF is no tab here, so a missing Window1 cannot pass for the right answer.
    uint16_t itabCur = 0xFFFF, ctabSel = 0;
    for (auto& rec : ReadSubstream(saved, 0)) {
        // Byte 6 of a BoundSheet8 is the length of the name and its characters start at 8, one
        // byte each for these names.
        if (rec.number == 0x0085)
            names.emplace_back(rec.body.begin() + 8, rec.body.begin() + 8 + rec.body[6]);
        if (rec.number == 0x013D)
            for (size_t i = 0; i + 1 < rec.body.size(); i += 2)
                tabs.push_back(GetU16(rec.body, i));
        if (rec.number == 0x003D) {
            itabCur = GetU16(rec.body, 10);
            ctabSel = GetU16(rec.body, 14);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Neu", "Erste", "B", "C" }));
    // The new sheet received identifier 4, as 1 to 3 were in use, and took it along to the front.
    EXPECT_EQ(tabs, (std::vector<uint16_t> { 4, 1, 2, 3 }));
    EXPECT_EQ(itabCur, 2);
    // DisplaySheet(2) left exactly one sheet selected.
    EXPECT_EQ(ctabSel, 1);
    // Each BoundSheet8 names its own sheet's BOF.
    std::vector<uint32_t> offsets = SheetOffsets(saved);
    ASSERT_EQ(offsets.size(), 4u);
    for (uint32_t offset : offsets)
        EXPECT_EQ(GetU16(saved, offset), 0x0809);
    // The new worksheet is the 26-record template.
    EXPECT_EQ(Numbers(ReadSubstream(saved, offsets[0])),
        (std::vector<uint16_t> { 0x0809, 0x020B, 0x000D, 0x000C, 0x000F, 0x0011, 0x0010, 0x005F, 0x002A, 0x002B, 0x0082,
            0x0080, 0x0225, 0x0081, 0x0014, 0x0015, 0x0083, 0x0084, 0x00A1, 0x0055, 0x0200, 0x023E, 0x0041, 0x001D,
            0x00EF, 0x000A }));
    // Its Index names the DefColWidth record.
    auto records = ReadSubstream(saved, offsets[0]);
    // Bytes 12 to 15 of the Index hold a position in the whole stream, not within the sheet.
    // Counted from the BOF, record 19 of the template is 0x0055.
    EXPECT_EQ(GetU32(records[1].body, 12), records[19].offset);
}

TEST(XLSDocument, SizeUnits)
{
    // Heights are stored in twentieths of a point: 20 x 20 = 400 = 0x0190 and 12.75 x 20 = 255 =
    // 0xFF. The flag word is 1 for a height other than 15 points; a height of 0 adds the hidden
    // bit 2 and gives 3.
    struct Height {
        double points;
        std::vector<uint8_t> body;
    } heights[] = { { 0, { 3, 0, 0, 0 } }, { 20, { 1, 0, 0x90, 0x01 } }, { 15, { 0, 0, 0x2C, 0x01 } },
        { 12.75, { 1, 0, 0xFF, 0 } } };
    for (auto& h : heights)
        EXPECT_EQ(XLSWorksheet::DefaultRowHeightBody(h.points), h.body) << h.points;
    // A width of 65 comes to 10 characters at a digit width of 6. A digit width of 0 cannot be
    // divided by, and 8 is used instead.
    EXPECT_EQ(XLSWorksheet::DefaultColWidthBody(65, 6), (std::vector<uint8_t> { 10, 0 }));
    EXPECT_EQ(XLSWorksheet::DefaultColWidthBody(65, 0), (std::vector<uint8_t> { 8, 0 }));
    // A sheet read with a DefaultRowHeight of fDyZero, one row and one column.
    RefPtr<XLSDocument> document
        = Open(OneSheet({ { 0x0225, { 2, 0, 0x2C, 0x01 } }, ColInfoRec(3, 3, 2048), RowRec(7, 0, 0, 410) }));
    ASSERT_TRUE(document);
    auto& sheet = static_cast<XLSWorksheet&>(*document->GetSheet(0));
    // Column 2 has no record and gets the default, 1300 = 65 x 20. Column 3 states 2048, which is
    // 8 characters in units of 1/256; at a digit width of 6 that is 48, and 48 x 20 = 960.
    EXPECT_EQ(sheet.GetColWidth(2, 6), 1300);
    EXPECT_EQ(sheet.GetColWidth(3, 6), 960);
    EXPECT_EQ(sheet.GetRowHeight(7), 410);
    // Row 8 has no Row record, and the default row is hidden, so its height is 0 and not the
    // 0x012C = 300 that stands beside the flag.
    EXPECT_EQ(sheet.GetRowHeight(8), 0);
    // A new worksheet's DefColWidth follows the digit width; its
    // DefaultRowHeight is raw, so a row without record is 300.
    document->SetNormalFontExtent(6, 8);
    XLSWorksheet* added = document->NewWorksheet(String::Create(u"N").get(), 1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetRowHeight(0), 300);
    // The cast gives null if the record at 19 is of another class or was not parsed, so it is
    // asserted before use.
    auto* width = DynamicCast<DefColWidth>(added->GetRecordAt(19)->GetXLSRecord());
    ASSERT_TRUE(width);
    EXPECT_EQ(width->GetcchdefColWidth(), 10);
}

// A row made for a new cell stands at the sheet's default height (12.75
// points here), as it showed before; a hidden default leaves the fixed 15.
TEST(XLSDocument, NewRowTakesTheDefaultHeight)
{
    // The body is a flag word and a height: 0xFF is 255 and 0x0190 is 400. Flag 2 hides default
    // rows; taking over their shown height would make the new row 0 high, so 300 is expected.
    struct Case {
        std::vector<uint8_t> defaultHeight;
        int16_t expected;
    } cases[] = { { { 0, 0, 0xFF, 0 }, 255 }, { { 1, 0, 0x90, 0x01 }, 400 }, { { 2, 0, 0x2C, 0x01 }, 300 } };
    for (auto& c : cases) {
        RefPtr<XLSDocument> document = Open(OneSheet({ { 0x0225, c.defaultHeight }, RowRec(1, 0, 0, 500) }));
        ASSERT_TRUE(document);
        auto& sheet = static_cast<XLSWorksheet&>(*document->GetSheet(0));
        sheet.GetOrCreateRow(4);
        EXPECT_EQ(sheet.GetRowHeight(4), c.expected);
        // Row 1 exists already and comes back as it is, with its own height of 500.
        EXPECT_EQ(sheet.GetOrCreateRow(1).GetRowRecord()->GetmiyRw(), 500);
    }
}

TEST(XLSDocument, Window1NamesATabThatExists)
{
    // No sheet is displayed: the file's itabCur stays where it is valid,
    // else the first tab; never the sheet count.
    struct Case {
        uint16_t itabCur;
        uint16_t expected;
    } cases[] = { { 1, 1 }, { 7, 0 } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.itabCur);
        RefPtr<XLSDocument> document = Open(BuildWorkbook({ Window1Rec(c.itabCur, 1) },
            { BoundSheetRec("A"), BoundSheetRec("B"), BoundSheetRec("C") }, {},
            { SheetRecords({ Window2Rec(0x00B6) }), SheetRecords({ Window2Rec(0x02B6) }),
                SheetRecords({ Window2Rec(0x00B6) }) }));
        ASSERT_TRUE(document);
        // None of the three Window2 records has the displayed bit 0x0400. The answer is then the
        // number of sheets, 3, which is no valid index and must not end up in Window1.
        EXPECT_EQ(document->GetDisplayedSheetIndex(), 3u);
        // The move makes the order C, A, B. An itabCur of 1 stays 1 as a number, although the tab
        // there is now another sheet; 7 is past the three tabs and becomes 0.
        ASSERT_TRUE(document->MoveSheet(2, 0));
        std::vector<uint8_t> saved = Save(*document);
        auto globals = ReadSubstream(saved, 0);
        ASSERT_EQ(globals[1].number, 0x003D);
        EXPECT_EQ(GetU16(globals[1].body, 10), c.expected);
        // B, with 0x02B6, is still the single selected sheet after the move.
        EXPECT_EQ(GetU16(globals[1].body, 14), 1);
    }
}

TEST(XLSDocument, DeletingSheetsDisplaysANeighbourOrNothing)
{
    RefPtr<XLSDocument> document = Open(WithXTIs({}, 3));
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->DisplaySheet(2));
    // No sheet follows the deleted one, so the one before it is displayed.
    ASSERT_TRUE(document->DeleteSheet(2));
    EXPECT_EQ(document->GetDisplayedSheetIndex(), 1u);
    ASSERT_TRUE(document->DisplaySheet(0));
    // Here a sheet does follow. It slides down to index 0 and is displayed, so the index stays the
    // same while the sheet changes.
    ASSERT_TRUE(document->DeleteSheet(0));
    EXPECT_EQ(document->GetDisplayedSheetIndex(), 0u);
    ASSERT_TRUE(document->DeleteSheet(0));
    EXPECT_EQ(document->GetNumSheets(), 0u);
    // With no sheets left, 0 is the sheet count and so means that nothing is displayed. A further
    // delete has no sheet to act on and returns false.
    EXPECT_EQ(document->GetDisplayedSheetIndex(), 0u);
    EXPECT_FALSE(document->DeleteSheet(0));
}

TEST(XLSDocument, ANewSheetInGlobalsWithoutCountryFollowsTheBOF)
{
    // No Country, no BoundSheet8 once the only one is deleted.
    RefPtr<XLSDocument> document = Open(OneSheet({}));
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->DeleteSheet(0));
    // An index of 0 would put the new BoundSheet8 ahead of the globals' BOF, and the stream would
    // no longer start with one.
    EXPECT_GE(document->GetGlobalSubstream()->GetBundleSheetInsertIndex(), 1u);
    ASSERT_TRUE(document->NewWorksheet(String::Create(u"X").get(), 0));
    std::vector<uint8_t> saved = Save(*document);
    EXPECT_EQ(Numbers(ReadSubstream(saved, 0)), (std::vector<uint16_t> { 0x0809, 0x0085, 0x000A }));
}

// ---- The cell table ----

struct Block {
    // dbCell is where the 0x00D7 record stands in the stream. The other two are its contents: the
    // distance back to the block's first Row record and the list of distances to the cells.
    uint32_t dbCell;
    uint32_t dbRtrw;
    std::vector<uint16_t> rgdb;
};

std::vector<Block> Blocks(const std::vector<uint8_t>& saved, uint32_t sheet, std::vector<uint32_t>& rgibRw)
{
    std::vector<Block> blocks;
    // The caller's vector is emptied first, so that one vector can serve several calls.
    rgibRw.clear();
    for (auto& rec : ReadSubstream(saved, sheet)) {
        // Four bytes of dbRtrw come first, then one word for each row of the block. The i + 1
        // bound skips an odd byte at the end.
        if (rec.number == 0x00D7) {
            Block block { rec.offset, GetU32(rec.body, 0), {} };
            for (size_t i = 4; i + 1 < rec.body.size(); i += 2)
                block.rgdb.push_back(GetU16(rec.body, i));
            blocks.push_back(block);
        }
        // The Index has 16 bytes ahead of its array of four-byte offsets, one for each row block.
        if (rec.number == 0x020B)
            for (size_t i = 16; i + 3 < rec.body.size(); i += 4)
                rgibRw.push_back(GetU32(rec.body, i));
    }
    return blocks;
}

TEST(XLSDocument, RowBlocksAndTheirIndex)
{
    // A block spans 32 rows. The first rgdb entry counts from the end of the block's first Row
    // record to its first cell. A Row record takes 20 bytes, so two rows give 20 and three give
    // 40. A later entry is the length of the cells in the row before it: two Number records of 18
    // bytes make 36.
    struct Case {
        const char* what;
        std::vector<Rec> cells;
        size_t blocks;
        std::vector<std::vector<uint16_t>> rgdb;
        std::vector<uint32_t> dbRtrwZero;
    } cases[] = {
        { "no rows", {}, 0, {}, {} },
        { "rows 0 and 40", { RowRec(0), RowRec(40), NumberRec(0, 1), NumberRec(40, 2) }, 2, { { 0 }, { 0 } }, {} },
        { "rows 5 and 70: the middle block is empty", { RowRec(5), RowRec(70), NumberRec(5, 1), NumberRec(70, 1) }, 3,
            { { 0 }, {}, { 0 } }, { 1 } },
        { "three rows without cells", { RowRec(1), RowRec(2), RowRec(3) }, 1, { { 40, 0, 0 } }, {} },
        { "two rows of a block", { RowRec(1), RowRec(2), NumberRec(1, 1), NumberRec(1, 2), NumberRec(2, 0) }, 1,
            { { 20, 36 } }, {} },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sheet needs an Index of its own for the offsets to go into; a sheet read without one
        // is saved without one, as a later test shows.
        std::vector<Rec> inner { Index0(), Dimensions0() };
        inner.insert(inner.end(), c.cells.begin(), c.cells.end());
        RefPtr<XLSDocument> document = Open(OneSheet(inner));
        ASSERT_TRUE(document);
        std::vector<uint8_t> saved = Save(*document);
        uint32_t sheet = SheetOffsets(saved)[0];
        std::vector<uint32_t> rgibRw;
        std::vector<Block> blocks = Blocks(saved, sheet, rgibRw);
        ASSERT_EQ(blocks.size(), c.blocks);
        ASSERT_EQ(rgibRw.size(), c.blocks);
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(rgibRw[i], blocks[i].dbCell);
            EXPECT_EQ(blocks[i].rgdb, c.rgdb[i]) << i;
            // dbRtrwZero lists the blocks without rows. They have no Row record to point back to,
            // so their distance is 0 and the check on the Row record is skipped.
            bool empty = std::find(c.dbRtrwZero.begin(), c.dbRtrwZero.end(), i) != c.dbRtrwZero.end();
            if (empty) {
                EXPECT_EQ(blocks[i].dbRtrw, 0u);
                continue;
            }
            // dbRtrw reaches back to the block's first Row record.
            EXPECT_EQ(GetU16(saved, blocks[i].dbCell - blocks[i].dbRtrw), 0x0208) << i;
        }
        auto records = ReadSubstream(saved, sheet);
        EXPECT_EQ(records[1].number, 0x020B);
        // The Index is given room for the blocks that exist at saving, four bytes each, whatever
        // size it had when it was read.
        EXPECT_EQ(records[1].body.size(), 16 + 4 * c.blocks);
    }
}

TEST(XLSDocument, CellRecordsIntoTheTable)
{
    // Row 3 from column 1, then a format and a four-byte number for each cell, low word first, and
    // the last column 3. 0x3FF0, 0x4000 and 0x4008 are the top words of the doubles 1, 2 and 3.
    Rec mulRk { 0x00BD, {} };
    for (uint16_t v : { 3, 1, 15, 0, 0x3FF0, 16, 0, 0x4000, 17, 0, 0x4008, 3 })
        PutU16(mulRk.body, v);
    // Row 4, first column 5, last column 2. The last column lies before the first, yet the cell in
    // column 5 is expected with its format 15.
    Rec mulBlankBackwards { 0x00BE, {} };
    for (uint16_t v : { 4, 5, 15, 15, 2 })
        PutU16(mulBlankBackwards.body, v);
    // The order matters: row 6 gets a cell before its Row record, row 3 gets two Row records with
    // cells between them, and column 3 is named by two ColInfo records.
    std::vector<Rec> inner { Index0(), { 0x0055, { 8, 0 } }, ColInfoRec(2, 4, 3000), ColInfoRec(3, 3, 999),
        ColInfoRec(250, 65535, 100), Dimensions0(), NumberRec(6, 1), RowRec(6, 0, 0, 400), RowRec(3), mulRk,
        mulBlankBackwards, NumberRec(3, 2, 21), { 0x005E, {} }, { 0x00D7, { 0, 0, 0, 0 } }, RowRec(3, 0, 0, 500),
        Window2Rec(0x06B6) };
    RefPtr<XLSDocument> document = Open(OneSheet(inner));
    ASSERT_TRUE(document);
    auto& sheet = static_cast<XLSWorksheet&>(*document->GetSheet(0));
    // Column comes before row, as in GetCell; NumberRec takes them the other way round. An ixfe of
    // -1 says that no cell may exist there.
    struct Cell {
        uint16_t col, row;
        int32_t type;
        int32_t ixfe;
    } cells[] = {
        { 1, 6, XLSCell::NumberValue, 15 },
        { 1, 3, XLSCell::RKNumberValue, 15 },
        { 2, 3, XLSCell::NumberValue, 21 }, // the later record replaces the RK
        { 3, 3, XLSCell::RKNumberValue, 17 },
        { 5, 4, XLSCell::Empty, 15 },
        { 4, 3, XLSCell::Empty, -1 },
    };
    for (auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        XLSCell* cell = sheet.GetCell(c.col, c.row);
        if (c.ixfe < 0) {
            EXPECT_FALSE(cell);
            continue;
        }
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetCellType(), c.type);
        EXPECT_EQ(cell->Getixfe(), c.ixfe);
    }
    // The Row record read after its row's cell is the row's; the cell stays.
    EXPECT_EQ(sheet.GetRow(6)->GetRowRecord()->GetmiyRw(), 400);
    EXPECT_TRUE(sheet.GetRow(6)->HasRowRecordFromFile());
    // A second Row record for a row replaces the first; its cells stay.
    EXPECT_EQ(sheet.GetRow(3)->GetRowRecord()->GetmiyRw(), 500);
    // The cells of columns 1, 2 and 3. The Number in column 2 took the place of a MulRk cell and
    // did not add one.
    EXPECT_EQ(sheet.GetRow(3)->GetCells().size(), 3u);
    // Columns: one each, a later record for a column wins, none past 255.
    ASSERT_EQ(sheet.GetColInfos().size(), 3u + 6u);
    EXPECT_EQ(sheet.GetCol(3)->GetColInfo()->Getcoldx(), 999);
    EXPECT_EQ(sheet.GetCol(4)->GetColInfo()->Getcoldx(), 3000);
    EXPECT_EQ(sheet.GetColInfos().back()->GetCol(), 255);
    std::vector<uint8_t> saved = Save(*document);
    std::vector<uint16_t> numbers = Numbers(ReadSubstream(saved, SheetOffsets(saved)[0]));
    // ColInfo after DefColWidth, cells after Dimensions, no Uncalced.
    EXPECT_EQ(std::vector<uint16_t>(numbers.begin(), numbers.begin() + 4),
        (std::vector<uint16_t> { 0x0809, 0x020B, 0x0055, 0x007D }));
    // One ColInfo is written for each of the nine columns, not one for each range that was read.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 0x007D), 9);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 0x005E), 0);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 0x00BD), 0);
    // A MulRk is not written back as such. Its three cells become single records, and since one
    // was replaced by a Number, two RK records are left.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 0x027E), 2);
}

Rec FormulaRec(uint16_t row, uint16_t col, uint16_t flags, bool stringResult = false)
{
    Rec rec { 0x0006, {} };
    for (uint16_t v : { row, col, uint16_t(15) })
        PutU16(rec.body, v);
    // The result takes eight bytes, six zeros and a last word. 0x3FF0 makes it the double 1.0.
    // 0xFFFF marks a result that is no number, and the leading zero byte then means text, which
    // follows in a String record.
    for (int i = 0; i < 6; ++i)
        rec.body.push_back(0);
    PutU16(rec.body, stringResult ? 0xFFFF : 0x3FF0);
    PutU16(rec.body, flags);
    PutU32(rec.body, 0);
    // The formula is three bytes long, the integer 7.
    PutU16(rec.body, 3);
    for (uint8_t b : { 0x1E, 0x07, 0x00 })
        rec.body.push_back(b);
    return rec;
}

TEST(XLSDocument, FormulaCellsKeepTheirRecords)
{
    // The range covers rows 2 to 4 of column 1, while formula cells exist in rows 2 and 3 only.
    // The lookup below makes use of the gap in row 4.
    Rec shared { 0x04BC, { 2, 0, 4, 0, 1, 1, 0, 2, 3, 0, 0x1E, 7, 0 } };
    // Rows 6 to 7 and columns 2 to 3. The record stores rows first with one byte for each column,
    // whereas GetFormulaBounds hands out the column first.
    Rec array { 0x0221, { 6, 0, 7, 0, 2, 3, 0, 0, 0, 0, 0, 0, 3, 0, 0x1E, 1, 0 } };
    Rec table { 0x0236, { 9, 0, 9, 0, 4, 5, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0 } };
    // "hello" with its last two characters in a Continue record.
    Rec string { 0x0207, { 5, 0, 0, 'h', 'e', 'l' } };
    Rec more { 0x003C, { 0, 'l', 'o' } };
    std::vector<Rec> inner { Index0(), Dimensions0(), FormulaRec(0, 0, 0), FormulaRec(2, 1, 0x0008), shared,
        FormulaRec(3, 1, 0x0008), FormulaRec(6, 2, 0), array, FormulaRec(9, 4, 0), table, FormulaRec(11, 0, 0, true),
        string, more, Window2Rec(0x06B6) };
    RefPtr<XLSDocument> document = Open(OneSheet(inner));
    ASSERT_TRUE(document);
    auto& sheet = static_cast<XLSWorksheet&>(*document->GetSheet(0));
    // Shared formulas have no bounds to report, the same as normal ones; array and table formulas
    // have them.
    struct Case {
        uint16_t col, row;
        int32_t type;
        bool bounds;
        uint16_t colFirst, rwFirst, colLast, rwLast;
    } cases[] = {
        { 0, 0, XLSCell::NormalFormula, false, 0, 0, 0, 0 },
        { 1, 2, XLSCell::SharedFormula, false, 0, 0, 0, 0 },
        { 1, 3, XLSCell::SharedFormula, false, 0, 0, 0, 0 },
        { 2, 6, XLSCell::ArrayFormula, true, 2, 6, 3, 7 },
        { 4, 9, XLSCell::TableFormula, true, 4, 9, 5, 9 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        XLSCell* cell = sheet.GetCell(c.col, c.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetFormulaType(), c.type);
        // 99 is no bound in the table above, so it shows whether a call that returns false left
        // its outputs alone.
        uint16_t colFirst = 99, rwFirst = 99, colLast = 99, rwLast = 99;
        EXPECT_EQ(cell->GetFormulaBounds(colFirst, rwFirst, colLast, rwLast), c.bounds);
        if (!c.bounds) {
            EXPECT_EQ(colFirst, 99);
            continue;
        }
        EXPECT_EQ(colFirst, c.colFirst);
        EXPECT_EQ(rwFirst, c.rwFirst);
        EXPECT_EQ(colLast, c.colLast);
        EXPECT_EQ(rwLast, c.rwLast);
    }
    // The arguments are column, then row. The cell in row 3 has no record of its own and finds the
    // one held by the cell in row 2. Row 4 is inside the range without having a cell, and column 2
    // is outside.
    EXPECT_EQ(sheet.FindSharedFormulaForCell(1, 3), sheet.GetCell(1, 2)->GetSharedFormula());
    EXPECT_TRUE(sheet.FindSharedFormulaForCell(1, 4));
    EXPECT_FALSE(sheet.FindSharedFormulaForCell(2, 3));
    EXPECT_FALSE(sheet.GetCell(1, 3)->GetSharedFormula());
    // The text is put together from both records: three characters from the String and two from
    // the Continue, whose first byte is a flag and no character.
    RefPtr<String> result = sheet.GetCell(0, 11)->GetStringResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->View(), u"hello");
    EXPECT_FALSE(sheet.GetCell(0, 0)->GetStringResult());
    EXPECT_EQ(sheet.GetCell(0, 0)->GetCellType(), XLSCell::FormulaValue);
    // A cell without a formula reports -1, so that it cannot be mistaken for one of the formula
    // types.
    EXPECT_EQ(XLSCell(Blank::kRecordNumber, Blank::Create()).GetFormulaType(), -1);
    // Saved: each record right behind its cell.
    std::vector<uint8_t> saved = Save(*document);
    std::vector<uint16_t> numbers = Numbers(ReadSubstream(saved, SheetOffsets(saved)[0]));
    // Keeps formulas and the records that go with them. In the expected list, 0x04BC appears once,
    // behind the first shared cell, and the second shared cell has nothing behind it.
    std::vector<uint16_t> cells;
    for (uint16_t number : numbers)
        if (number == 0x0006 || number == 0x04BC || number == 0x0221 || number == 0x0236 || number == 0x0207
            || number == 0x003C)
            cells.push_back(number);
    EXPECT_EQ(cells,
        (std::vector<uint16_t> {
            0x0006, 0x0006, 0x04BC, 0x0006, 0x0006, 0x0221, 0x0006, 0x0236, 0x0006, 0x0207, 0x003C }));
}

TEST(XLSDocument, MissingDimensionsAndDefColWidthGetTheirPlace)
{
    std::vector<Rec> inner { ColInfoRec(1, 1, 4000), RowRec(0), NumberRec(0, 0), { 0x00EC, { 1, 2 } },
        Window2Rec(0x06B6) };
    RefPtr<XLSDocument> document = Open(OneSheet(inner));
    ASSERT_TRUE(document);
    std::vector<uint8_t> saved = Save(*document);
    // The new Dimensions, 0x0200, goes between the ColInfo and the first Row. No Index appears,
    // since the sheet had none, though the row block still gets its 0x00D7.
    EXPECT_EQ(Numbers(ReadSubstream(saved, SheetOffsets(saved)[0])),
        (std::vector<uint16_t> { 0x0809, 0x007D, 0x0200, 0x0208, 0x0203, 0x00D7, 0x00EC, 0x023E, 0x000A }));
    auto records = ReadSubstream(saved, SheetOffsets(saved)[0]);
    // rwMic 0, rwMac 1, colMic 0, colMac 1.
    EXPECT_EQ(records[2].body, (std::vector<uint8_t> { 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0 }));
}

TEST(XLSDocument, ManyColInfoRecordsCostTheSheetsColumnsAtMost)
{
    std::vector<Rec> inner;
    // First columns run from 0 to 299 and all ranges end at 65535. Widened as written, that would
    // be tens of millions of columns; first columns from 256 on name none at all.
    for (int i = 0; i < 1000; ++i)
        inner.push_back(ColInfoRec(static_cast<uint16_t>(i % 300), 65535, static_cast<uint16_t>(i)));
    RefPtr<XLSDocument> document = Open(OneSheet(inner));
    ASSERT_TRUE(document);
    auto& sheet = static_cast<XLSWorksheet&>(*document->GetSheet(0));
    // 256 is the number of columns a sheet has, so later records overwrite entries and do not add
    // to them.
    EXPECT_EQ(sheet.GetColInfos().size(), 256u);
}

// ---- The shared string table ----

std::vector<std::vector<uint8_t>> SSTPieces(const std::vector<uint8_t>& stream)
{
    // A Continue counts only after the table's first record has been seen; one before it belongs
    // to some other record.
    std::vector<std::vector<uint8_t>> pieces;
    for (auto& rec : ReadSubstream(stream, 0))
        if (rec.number == 0x00FC || (rec.number == 0x003C && !pieces.empty()))
            pieces.push_back(rec.body);
    return pieces;
}

RefPtr<XLSSharedStringTable> ReadTable(const std::vector<std::vector<uint8_t>>& pieces)
{
    // The spans borrow the bytes of the pieces. Callers pass temporaries and go on using the
    // table, so it must not depend on these bytes once ReadFromPieces has returned.
    std::vector<std::span<const uint8_t>> spans;
    for (auto& piece : pieces)
        spans.emplace_back(piece.data(), piece.size());
    Ref<XLSSharedStringTable> table = XLSSharedStringTable::Create();
    if (!table->ReadFromPieces(spans))
        return nullptr;
    return table;
}

std::vector<uint8_t> Written(const XLSSharedStringTable& table)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    EXPECT_TRUE(table.WriteToStream(*out));
    // The stream owns the bytes, so they are copied out before it goes away.
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return std::vector<uint8_t>(bytes, bytes + count);
}

TEST(XLSSharedStringTable, ExtSSTBuckets)
{
    // dsst is the number of strings in a bucket: count / 128 + 1, but at least 8. 1023 gives 8 and
    // 1024 gives 9. The buckets are count / dsst rounded up: 1024 / 9 makes 114 and 2000 / 16
    // makes 125, so there are never more than 128 in these cases.
    struct Case {
        uint32_t count;
        uint16_t dsst;
        uint32_t buckets;
    } cases[] = { { 0, 8, 0 }, { 1, 8, 1 }, { 1023, 8, 128 }, { 1024, 9, 114 }, { 2000, 16, 125 } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.count);
        uint16_t dsst = 0;
        uint32_t buckets = 0;
        XLSSharedStringTable::GetExtSSTLayout(c.count, dsst, buckets);
        EXPECT_EQ(dsst, c.dsst);
        EXPECT_EQ(buckets, c.buckets);
        Ref<XLSSharedStringTable> table = XLSSharedStringTable::Create();
        for (uint32_t i = 0; i < c.count; ++i) {
            // The texts repeat after 26 strings, but each add must return a new index: equal
            // strings are not merged here.
            std::u16string text = u"s" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
            uint32_t isst = 0;
            ASSERT_TRUE(table->AddSSTString(text, isst));
            ASSERT_EQ(isst, i);
        }
        std::vector<uint8_t> written = Written(*table);
        auto records = ReadSubstream(written, 0);
        // The ExtSST is written behind the table and its continuations, so it is the last record.
        RecordRead extSST = records.back();
        ASSERT_EQ(extSST.number, 0x00FF);
        EXPECT_EQ(extSST.body.size(), 2 + 8 * c.buckets);
        EXPECT_EQ(GetU16(extSST.body, 0), c.dsst);
        // Each ISSTInf points at its bucket's first string.
        for (uint32_t b = 0; b < c.buckets; ++b) {
            // An ISSTInf takes 8 bytes, with the string's position in the stream first and its
            // distance from the start of its record at 4. At that position come the count 2, a
            // flag byte, 's' and the letter. With a dsst of 9, bucket 1 starts at string 9, whose
            // letter is 'j'.
            uint32_t ib = GetU32(extSST.body, 2 + 8 * b);
            uint16_t cbOffset = GetU16(extSST.body, 6 + 8 * b);
            ASSERT_LT(ib + 5, written.size());
            EXPECT_EQ(GetU16(written, ib), 2) << b;
            EXPECT_EQ(written[ib + 3], 's') << b;
            EXPECT_EQ(written[ib + 4], 'a' + (b * c.dsst) % 26) << b;
            // A record is at most 8224 bytes of body behind 4 of header, so no string can start
            // further in than 8228.
            EXPECT_LE(cbOffset, 8228u);
        }
    }
}

// An entry's bytes: cch, flags, [cRun], [cbExtRst], characters, runs, ext.
std::vector<uint8_t> Entry(std::u16string_view text, bool wide, uint16_t runs = 0, uint32_t ext = 0)
{
    std::vector<uint8_t> out;
    PutU16(out, static_cast<uint32_t>(text.size()));
    // Bit 1 is for 16-bit characters, 8 for formatting runs and 4 for a phonetic block. The two
    // counts are present only if their bit is set, and they stand ahead of the characters, while
    // the runs and the block themselves follow them.
    out.push_back(static_cast<uint8_t>((wide ? 1 : 0) | (runs ? 8 : 0) | (ext ? 4 : 0)));
    if (runs)
        PutU16(out, runs);
    if (ext)
        PutU32(out, ext);
    // Without wide only the low byte is stored, so such text must stay within U+00FF.
    for (char16_t c : text) {
        out.push_back(static_cast<uint8_t>(c));
        if (wide)
            out.push_back(static_cast<uint8_t>(c >> 8));
    }
    // A run takes four bytes. The counting pattern, and the one of the phonetic block, makes lost
    // or shifted bytes visible in a comparison.
    for (uint32_t i = 0; i < 4u * runs; ++i)
        out.push_back(static_cast<uint8_t>(i));
    for (uint32_t i = 0; i < ext; ++i)
        out.push_back(static_cast<uint8_t>(0xE0 + i % 16));
    return out;
}

std::vector<uint8_t> Header(uint32_t total, uint32_t unique)
{
    std::vector<uint8_t> out;
    PutU32(out, total);
    PutU32(out, unique);
    return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(XLSSharedStringTable, SplitStringsReadAsOne)
{
    std::vector<uint8_t> abc = Entry(u"abc\u00E9", false);
    // 11 bytes up to the end of the characters (2 + 1 + 2 + 4 + 2), then 8 of runs and 3 of
    // phonetic data. The split case below cuts at 11, right behind the characters.
    std::vector<uint8_t> rich = Entry(u"xy", false, 2, 3);
    // A piece that goes on with characters starts with a flag byte for their width, which may
    // differ from the piece before. A piece that starts with a new entry, or goes on with runs,
    // has no such byte. repaired is expected where fewer entries could be read than the header
    // announces; the entries read up to there are kept.
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> pieces;
        std::vector<std::u16string> texts;
        bool repaired;
    } cases[] = {
        { "one record", { Join({ Header(2, 2), abc, rich }) }, { u"abc\u00E9", u"xy" }, false },
        { "entry ends with the record", { Join({ Header(2, 2), abc }), rich }, { u"abc\u00E9", u"xy" }, false },
        { "8-bit then 16-bit characters", { Join({ Header(1, 1), { 3, 0, 0, 'a' } }), { 1, 0xE9, 0, 0x42, 0x30 } },
            { u"a\u00E9\u3042" }, false },
        { "16-bit then 8-bit characters", { Join({ Header(1, 1), { 2, 0, 1, 0x42, 0x30 } }), { 0, 'z' } },
            { u"\u3042z" }, false },
        { "split after cch", { Join({ Header(1, 1), { 2, 0 } }), { 0, 'o', 'k' } }, { u"ok" }, false },
        { "split inside the runs",
            { Join({ Header(1, 1), std::vector<uint8_t>(rich.begin(), rich.begin() + 11) }),
                std::vector<uint8_t>(rich.begin() + 11, rich.end()) },
            { u"xy" }, false },
        { "cstUnique 0xFFFFFFFF over 20 bytes", { Join({ Header(9, 0xFFFFFFFF), { 1, 0, 0, 'q', 1, 0, 0, 'r' } }) },
            { u"q", u"r" }, true },
        { "cbExtRst 2^31", { Join({ Header(2, 2), abc, { 1, 0, 4, 0, 0, 0, 0x80, 'w', 1, 2 } }) }, { u"abc\u00E9" },
            true },
        { "a split header at the end", { Join({ Header(2, 2), abc, { 5 } }) }, { u"abc\u00E9" }, true },
        { "a piece longer than what is missing", { Join({ Header(2, 2), { 2, 0, 0, 'a' } }), { 0, 'b', 1, 0, 0, 'c' } },
            { u"ab", u"c" }, false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<XLSSharedStringTable> table = ReadTable(c.pieces);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->GetNumSSTStrings(), c.texts.size());
        EXPECT_EQ(table->WasRepaired(), c.repaired);
        for (uint32_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(table->GetSSTString(i)->View(), c.texts[i]) << i;
        // One past the last string gives null.
        EXPECT_FALSE(table->GetSSTString(static_cast<uint32_t>(c.texts.size())));
        // Written and read again: the same strings, runs and phonetic bytes.
        RefPtr<XLSSharedStringTable> again = ReadTable(SSTPieces(Written(*table)));
        ASSERT_TRUE(again);
        ASSERT_EQ(again->GetNumSSTStrings(), table->GetNumSSTStrings());
        for (uint32_t i = 0; i < c.texts.size(); ++i) {
            uint8_t f1 = 0, f2 = 0;
            std::u16string t1, t2;
            std::span<const uint8_t> r1, r2, p1, p2;
            ASSERT_TRUE(table->GetEntry(i, f1, t1, r1, p1));
            ASSERT_TRUE(again->GetEntry(i, f2, t2, r2, p2));
            EXPECT_EQ(t1, t2);
            // With both ends given, std::equal also compares the lengths, so a run list cut short
            // does not pass.
            EXPECT_TRUE(std::equal(r1.begin(), r1.end(), r2.begin(), r2.end()));
            EXPECT_TRUE(std::equal(p1.begin(), p1.end(), p2.begin(), p2.end()));
        }
    }
    // Three bytes do not hold the 8-byte header, so there is nothing to repair and the read fails.
    EXPECT_FALSE(ReadTable({ { 1, 0, 0 } }));
}

TEST(XLSSharedStringTable, LongStringsSplitBetweenCharactersAndRuns)
{
    std::u16string mixed;
    // Every seventh character needs 16 bits and the rest fit in 8, so both kinds lie close to any
    // place where the text may be split.
    for (uint32_t i = 0; i < 40000; ++i)
        mixed.push_back(i % 7 == 0 ? static_cast<char16_t>(0x4E00 + i % 500) : static_cast<char16_t>(0xC0 + i % 60));
    // Each entry is longer than one record, in a different part: 8-bit characters, 16-bit ones
    // followed by 3000 x 4 = 12,000 bytes of runs, a phonetic block of 20,000 bytes, and mixed
    // text.
    struct Case {
        const char* what;
        std::vector<uint8_t> entry;
        uint32_t characters;
    } cases[] = {
        { "10,000 8-bit characters", Entry(std::u16string(10000, u'\u00E9'), false), 10000 },
        { "32,767 16-bit characters with runs", Entry(std::u16string_view(mixed).substr(0, 32767), true, 3000, 0),
            32767 },
        { "phonetic block across records", Entry(u"k", false, 0, 20000), 1 },
        { "40,000 characters, Latin-1 and CJK", Entry(mixed, true), 40000 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The short neighbours check the borders: if the long entry were measured wrongly, "after"
        // would be read from the wrong place.
        RefPtr<XLSSharedStringTable> table
            = ReadTable({ Join({ Header(3, 3), Entry(u"before", false), c.entry, Entry(u"after", false) }) });
        ASSERT_TRUE(table);
        ASSERT_EQ(table->GetNumSSTStrings(), 3u);
        std::vector<uint8_t> written = Written(*table);
        for (auto& rec : ReadSubstream(written, 0))
            EXPECT_LE(rec.body.size(), 8224u);
        RefPtr<XLSSharedStringTable> again = ReadTable(SSTPieces(written));
        ASSERT_TRUE(again);
        ASSERT_EQ(again->GetNumSSTStrings(), 3u);
        // What the writer produces must read without repair, that is, with the count in its header
        // met exactly.
        EXPECT_FALSE(again->WasRepaired());
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(again->GetSSTString(i)->View(), table->GetSSTString(i)->View());
        EXPECT_EQ(again->GetSSTString(1)->Length(), c.characters);
    }
    // Text cells take at most 32,767 characters.
    Ref<XLSSharedStringTable> table = XLSSharedStringTable::Create();
    uint32_t isst = 0;
    // The limit holds for adding. Reading is more generous, as the table above accepted a text of
    // 40,000 characters.
    EXPECT_TRUE(table->AddSSTString(std::u16string(32767, u'x'), isst));
    EXPECT_FALSE(table->AddSSTString(std::u16string(32768, u'x'), isst));
}

TEST(XLSSharedStringTable, ATableWithoutExtSSTIsWrittenWhereItStood)
{
    // The stream has a table but no ExtSST, and a 0x0160 behind it.
    std::vector<uint8_t> sst = Join({ Header(1, 1), Entry(u"Kept", false) });
    std::vector<uint8_t> stream
        = BuildWorkbook({}, { BoundSheetRec("S") }, { { 0x00FC, sst }, U16Rec(0x0160, 0) }, { SheetRecords({}) });
    RefPtr<XLSDocument> document = Open(stream);
    ASSERT_TRUE(document);
    std::vector<uint8_t> saved = Save(*document);
    // The new ExtSST, 0x00FF, goes directly behind the table, so 0x0160 keeps its place after
    // both.
    EXPECT_EQ(
        Numbers(ReadSubstream(saved, 0)), (std::vector<uint16_t> { 0x0809, 0x0085, 0x00FC, 0x00FF, 0x0160, 0x000A }));
    EXPECT_EQ(document->GetGlobalSubstream()->GetSSTString(0)->View(), u"Kept");
}

// ---- The String record ----

TEST(XLSDocHelper, StringRecordsAndTheirContinuations)
{
    // Returns the raw bytes, record headers included. An empty text produces no output, and the
    // null check covers a stream without bytes.
    auto write = [](std::u16string_view text) {
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
        EXPECT_TRUE(XLSDocHelper::WriteXLUnicodeString(*out, String::Create(text).get()[0]));
        uint32_t count = 0;
        const uint8_t* bytes = out->GetBytes(&count);
        return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
    };
    // lengths are the record bodies. The first has 2 bytes of count and a flag, a Continue just a
    // flag. For 8-bit text 3 + 8217 = 8220 leaves 1 + 1783 = 1784. In 16 bits the first takes 4108
    // characters, 3 + 8216 = 8219, the next 4109, 1 + 8218 = 8219, and the remaining 1783 make
    // 3567. A character is never split between two records.
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<size_t> lengths;
    } cases[] = {
        { "empty writes nothing", u"", {} },
        { "short", u"abc", { 6 } },
        { "10,000 8-bit characters", std::u16string(10000, u'a'), { 8220, 1784 } },
        { "10,000 16-bit characters", std::u16string(10000, u'\u3042'), { 8219, 8219, 3567 } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = write(c.text);
        std::vector<size_t> lengths;
        for (auto& rec : ReadSubstream(bytes, 0))
            lengths.push_back(rec.body.size());
        EXPECT_EQ(lengths, c.lengths);
        if (c.text.empty())
            continue;
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        RefPtr<String> back = XLSDocHelper::ReadXLUnicodeString(*in);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->View(), c.text);
    }
    // A null text means the read must fail. The bytes 7, 2 are the record number 0x0207 and 0x3C,
    // 0 is a Continue. In the second case two characters are announced, so of b, c, d, e only the
    // b is taken.
    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
        const char16_t* text;
    } bad[] = {
        { "8-bit then 16-bit", { 7, 2, 5, 0, 3, 0, 0, 0xE9, 'b', 0x3C, 0, 3, 0, 1, 0x42, 0x30 }, u"\u00E9b\u3042" },
        { "a piece longer than what is missing", { 7, 2, 4, 0, 2, 0, 0, 'a', 0x3C, 0, 5, 0, 0, 'b', 'c', 'd', 'e' },
            u"ab" },
        { "continuations end early", { 7, 2, 4, 0, 9, 0, 0, 'a', 0x0A, 0, 0, 0 }, nullptr },
        { "a String record past the stream", { 7, 2, 40, 0, 2, 0, 0, 'a' }, nullptr },
        { "no String record", { 6, 0, 0, 0 }, nullptr },
    };
    for (auto& c : bad) {
        SCOPED_TRACE(c.what);
        Ref<MemoryInputStream> in = MemoryInputStream::Create(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        RefPtr<String> back = XLSDocHelper::ReadXLUnicodeString(*in);
        if (!c.text) {
            EXPECT_FALSE(back);
            continue;
        }
        ASSERT_TRUE(back);
        EXPECT_EQ(back->View(), c.text);
    }
    EXPECT_EQ(XLSDocHelper::TextToBErr(u"#GETTING_DATA"), 29);
    EXPECT_EQ(XLSDocHelper::TextToBErr(u"#CIRC!"), 15);
    EXPECT_EQ(XLSDocHelper::TextToBErr(u"#N/A"), 42);
    // 1 is no error code, and the answer is null and not an empty text.
    EXPECT_FALSE(XLSDocHelper::BErrToText(1));
    EXPECT_EQ(std::u16string_view(XLSDocHelper::BErrToText(0x17)), u"#REF!");
}

Rec HexRec(uint16_t number, const std::string& hex)
{
    return { number, Hex(hex) };
}

TEST(XLSDocument, ConditionalFormatGroupsOwnTheirRulesAndGoWithTheirBoundingRange)
{
    // A group of two rules over B3:C5, a third rule after it on its own, an
    // extension over B3:C5 with a later rule of its own.
    const std::string range = " 02 00 04 00 01 00 02 00";
    // The count 2 makes the group take the first two rules after it, and its bounding range equals
    // its one range.
    const Rec group = HexRec(0x01B0, "02 00 02 00" + range + " 01 00" + range);
    const Rec rule = HexRec(0x01B1, "01 03 00 00 00 00 00 00 00 00 00 00");
    const Rec extension = HexRec(0x087B, "7b 08 01 00" + range + " 01 00 00 00 01 00");
    const Rec later = HexRec(0x087A,
        "7a 08 01 00" + range + " 01 03 00 00 00 00 00 00 00 00 00 00 00 00 02 01 00 00 00 10"
            + " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // A cell after them (cells live in the cell table, not among the records).
    const Rec after = NumberRec(0, 0);
    // left lists the sheet's own records; children are counted separately below. The third rule is
    // in no group, so it alone survives the deletion of rows 2 to 4, which cover the whole of
    // B3:C5. Its 0 for firstRow is not looked at, as no group is saved then.
    struct Case {
        const char* what;
        Ref<XLSMoveCellReferences> move;
        int32_t sheet;
        std::vector<uint16_t> left;
        uint16_t firstRow; // of the group's bounding range after the move
    } cases[] = {
        { "the rows of the whole bounding range deleted", XLSMoveCellReferences::DeleteRows(2, 3), 0, { 0x01B1 }, 0 },
        { "a row inserted above", XLSMoveCellReferences::InsertRows(0, 1), 0, { 0x01B0, 0x01B1, 0x087B }, 3 },
        { "a deletion on another sheet", XLSMoveCellReferences::DeleteRows(2, 3), 1, { 0x01B0, 0x01B1, 0x087B }, 2 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<XLSDocument> document = Open(BuildWorkbook({}, { BoundSheetRec("A"), BoundSheetRec("B") }, {},
            { SheetRecords({ group, rule, rule, rule, extension, later, after }), SheetRecords({}) }));
        ASSERT_TRUE(document);
        // The second argument says which sheet the move happened on. With 1, the records of sheet
        // 0 must keep both their number and their ranges.
        document->MoveReferences(*c.move, c.sheet);
        std::vector<uint16_t> left;
        for (auto& record : document->GetSheet(0)->GetRecords()) {
            const uint16_t number = record->GetRecordNumber();
            if (number == 0x0809 || number == 0x000A)
                continue;
            left.push_back(number);
            // The group holds its two rules, the extension its later rule.
            if (number == 0x01B0) {
                EXPECT_EQ(record->GetXLSRecord()->CountChildRecords(), 2u);
            }
            // The later rule is held by the extension, so deleting the rows removes both, and a
            // move that spares the extension must not detach it.
            if (number == 0x087B) {
                EXPECT_EQ(record->GetXLSRecord()->CountChildRecords(), 1u);
            }
        }
        EXPECT_EQ(left, c.left);
        std::vector<uint8_t> saved = Save(*document);
        for (auto& rec : ReadSubstream(saved, SheetOffsets(saved)[0]))
            if (rec.number == 0x01B0) {
                // The bounding range starts at 4, behind the count and the identifier. The first
                // range of the list starts at 4 + 8 + 2 = 14. Both begin with the first row, which
                // an inserted row takes from 2 to 3.
                EXPECT_EQ(GetU16(rec.body, 4), c.firstRow);
                // The ranges follow the bounding range.
                EXPECT_EQ(GetU16(rec.body, 14), c.firstRow);
            }
    }
}

} // namespace xlsdocumenttest
