// The records a sheet keeps without a model of its own: data validation
// and chart data references. Bodies write back as read, every prefix reads
// within itself, and ranges and formulas follow the moves.

#include "Engine/XLS/XLSChartDataRecords.h"
#include "Engine/XLS/XLSDataValidation.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSFeatureRecords.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSPivotRecords.h"
#include "Engine/XLS/XLSScenarioRecords.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSubstream.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "XLSTestSupport.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// A whole-number rule between 1 and $A$10 over B3:B5, with a prompt title
// "T", prompt "Hi" and the empty texts as one zero character.
const char kDvBody[] = "01 00 0c 00  01 00 00 54  01 00 00 00  02 00 00 48 69  01 00 00 00"
                       "  03 00 00 00 1e 01 00  05 00 00 00 24 09 00 00 00"
                       "  01 00 02 00 04 00 01 00 01 00";
// Offset 14 holds the rule count, 3 here. Writing replaces it by the number of rules attached, so
// this body does not come back unchanged when read alone.
const char kDValBody[] = "04 00 10 00 00 00 20 00 00 00 ff ff ff ff 03 00 00 00";
// A series' values: Sheet1!$B$2:$B$9 through XTI 0.
const char kBraiBody[] = "01 02 00 00 00 00 0b 00 3b 00 00 01 00 08 00 01 00 01 00";

// A pivot table over A5:C10 named "Sales" with data name "Data".
const char kSxViewBody[] = "04 00 09 00 00 00 02 00  05 00 06 00 01 00  00 00 00 00 02 00 00 00"
                           "  03 00 01 00 00 00 01 00 01 00 05 00 01 00 0b 02 00 00  05 00 04 00"
                           "  00 53 61 6c 65 73  00 44 61 74 61";
// Two page-field rows, no strings.
const char kSXExBody[] = "00 00 ff ff ff ff ff ff 00 00 02 00 01 00 00 02 4f 00 ff ff ff ff ff ff";
// Scenario "Low" (hidden) by "Calc" over N2 and N3, values 5 and 6.
const char kScenarioBody[] = "02 00 02 00 03 00 04  00 4c 6f 77  04 00 00 43 61 6c 63"
                             "  01 00 0d 00 02 00 0d 00  01 00 00 35 01 00 00 36  00 00 00 00";
// A1:C13 of the sheet "Data" of this workbook, one byte after the name.
const char kDConRefBody[] = "00 00 0c 00 00 02  05 00  00 02 44 61 74 61  00";

// A table over B3:D7 (its range meant: fFrtRef), cbFeatData 0 and no data.
const char kFeature11Body[] = "72 08 01 00 02 00 06 00 01 00 03 00  05 00 00 00 00 00 00  01 00  00 00 00 00  00 00"
                              "  02 00 06 00 01 00 03 00";
// Table data of no column: a plain range named "T" with a header row.
const char kNoColumnTable[] = "00 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 40 00 00 00 a9 1f 00 00"
                              "  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                              "  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  01 00 00 54  00 00";
// Table() reads this into the entry that stands above a Feature11. All 29 bytes are needed, so
// each shorter prefix fails.
const char kFeatHdr11Body[] = "71 08 00 00 00 00 00 00 00 00 00 00  05 00 00 00 00 00 00 00 00 00 00 03 00 00 00 00 00";

// One body for a record number; a number may appear several times with bodies that take different
// paths, such as 8-bit and 16-bit texts. The record is made from the number, so a number that
// loses its class fails the test at once.
struct KeptKind {
    uint16_t number;
    const char* body;
    // Prefixes shorter than this fail; longer ones may read.
    uint32_t shortest;
};

// Each body must write back byte for byte, apart from the DVal's count. Shortest is the whole
// length for most entries; DConRef reads at 14 of its 15 bytes because the byte after the name is
// optional, and Feature12 reads at 35, where its ranges end and the table data begins.
const KeptKind kKeptKinds[] = {
    { DVal::kRecordNumber, kDValBody, 18 },
    { Dv::kRecordNumber, kDvBody, 47 },
    // A list rule whose second formula is none, texts in 16-bit characters.
    { Dv::kRecordNumber,
        "03 01 02 00  02 00 01 41 00 42 00  01 00 00 00  01 00 00 00  01 00 00 00"
        "  08 00 00 00 17 05 00 61 00 62 00 63  00 00 00 00  02 00 00 00 00 00 00 00 00 00 05 00 05 00 02 00 02 00",
        57 },
    { BRAI::kRecordNumber, kBraiBody, 19 },
    { BRAI::kRecordNumber, "00 01 01 00 00 00 00 00", 8 },
    { SxView::kRecordNumber, kSxViewBody, 55 },
    { SXEx::kRecordNumber, kSXExBody, 24 },
    // An error text "N/A" and a tag of 16-bit characters.
    { SXEx::kRecordNumber,
        "00 00 03 00 ff ff 01 00 00 00 00 00 00 00 00 00 00 00 ff ff ff ff ff ff 00 4e 2f 41 01 54 00", 31 },
    { SCENARIO::kRecordNumber, kScenarioBody, 38 },
    { FeatHdr11::kRecordNumber, kFeatHdr11Body, 29 },
    { Feature11::kRecordNumber, kFeature11Body, 35 },
    // Table data after the ranges, cbFeatData 0: read, and 0 written.
    { Feature12::kRecordNumber,
        "78 08 00 00 02 00 06 00 01 00 03 00 05 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 00 06 00 01 00 03 00 "
        "00 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 40 00 00 00 a9 1f 00 00"
        " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
        " 01 00 00 54 00 00",
        35 },
    { DConRef::kRecordNumber, kDConRefBody, 14 },
    // Another workbook's file.
    { DConRef::kRecordNumber, "01 00 03 00 01 01  07 00  00 01 62 6f 6f 6b 2e 78", 16 },
};

TEST(XLSKeptRecords, EveryPrefixOfEveryBodyReadsWithinItselfAndTheWholeWritesBack)
{
    for (const KeptKind& kind : kKeptKinds) {
        SCOPED_TRACE(kind.body);
        std::vector<uint8_t> body = Hex(kind.body);
        for (uint32_t length = 0; length <= body.size(); ++length) {
            SCOPED_TRACE(length);
            RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(kind.number);
            ASSERT_TRUE(record);
            std::vector<uint8_t> prefix(body.begin(), body.begin() + length);
            Parsed parsed = ReadBody(*record, prefix, length);
            // Must hold for failed reads too, since the next record starts at this offset.
            EXPECT_EQ(parsed.endOffset, length);
            if (length == body.size()) {
                ASSERT_TRUE(parsed.ok);
                // The length is computed from the fields held, and must agree with the bytes that
                // WriteToStream puts out.
                EXPECT_EQ(record->GetDataLength(), length);
                // A DVal writes its rule count: it has no rules here; a SCENARIO
                // its two flags and zeros for rgIfmt, which these hold.
                std::vector<uint8_t> expected = body;
                // Only the low byte needs clearing, as the body's count of 3 fits in it.
                if (kind.number == DVal::kRecordNumber)
                    expected[14] = 0;
                EXPECT_EQ(ToHex(WriteBody(*record)), ToHex(expected));
                // A stream that runs full at any point must make the write report failure. Each
                // limit below the full length is tried, so a result ignored in the middle of the
                // record would be noticed.
                for (uint32_t limit = 0; limit < length; ++limit)
                    EXPECT_FALSE(record->WriteToStream(nullptr, LimitedOutputStream::Create(limit).get())) << limit;
            } else if (length < kind.shortest) {
                EXPECT_FALSE(parsed.ok);
            }
        }
    }
}

// A body whose stated count or length reaches past its end. The entry names the field at fault,
// because the bytes alone do not show it.
struct KeptMalformed {
    const char* what;
    uint16_t number;
    const char* body;
};

// Bytes before the bad count are well formed, so that reading gets as far as that count. In the
// first entry the title claims 0x7FFF characters and has two bytes left; the range count of 0xFFFF
// in the fifth is followed by a single range.
const KeptMalformed kKeptMalformed[] = {
    { "Dv prompt title count past the body", Dv::kRecordNumber, "01 00 00 00 ff 7f 00 41 42" },
    { "Dv 16-bit error text past the body", Dv::kRecordNumber,
        "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 03 00 01 41 00 42" },
    { "Dv first formula length past the body", Dv::kRecordNumber,
        "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 ff ff 00 00 1e 01 00" },
    { "Dv second formula length past the body", Dv::kRecordNumber,
        "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 09 00 00 00 1e 01 00" },
    { "Dv range count past the body", Dv::kRecordNumber,
        "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 "
        "ff ff 00 00 00 00 00 00 00 00" },
    { "BRAI formula length past the body", BRAI::kRecordNumber, "01 02 00 00 00 00 0b 00 3b 00 00" },
    { "SxView table name past the body", SxView::kRecordNumber,
        "04 00 09 00 00 00 02 00 05 00 06 00 01 00 00 00 00 00 02 00 00 00 03 00 01 00 00 00 01 00 01 00 05 00 "
        "01 00 0b 02 00 00 20 00 04 00 00 41" },
    { "SXEx error text count 0xFFFE", SXEx::kRecordNumber,
        "00 00 fe ff ff ff ff ff 00 00 02 00 01 00 00 02 4f 00 ff ff ff ff ff ff 00 41 42" },
    { "SCENARIO cref 65535 over a short body", SCENARIO::kRecordNumber,
        "ff ff 00 00 01 00 00 00 41 01 00 0d 00 01 00 00 35 00 00" },
    { "SCENARIO value past the body", SCENARIO::kRecordNumber,
        "01 00 00 00 01 00 00 00 41 01 00 0d 00 09 00 00 35 00 00" },
    { "DConRef cchFile past the body", DConRef::kRecordNumber, "00 00 0c 00 00 02 ff 00 00 02 44" },
    { "Feature11 range count past the body", Feature11::kRecordNumber,
        "72 08 01 00 02 00 06 00 01 00 03 00 05 00 00 00 00 00 00 03 00 00 00 00 00 00 00 02 00 06 00 01 00 03 00" },
};

TEST(XLSKeptRecords, CountsAndLengthsPastTheBodyFail)
{
    for (const KeptMalformed& item : kKeptMalformed) {
        SCOPED_TRACE(item.what);
        RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(item.number);
        std::vector<uint8_t> body = Hex(item.body);
        Parsed parsed = ReadBody(*record, body, static_cast<uint32_t>(body.size()));
        // The read must fail, not shorten the count to what fits.
        EXPECT_FALSE(parsed.ok);
        // Even with a count far too large the stream ends at the body's end and not where the
        // count would lead.
        EXPECT_EQ(parsed.endOffset, body.size());
    }
}

// A failed read is reported but the rule is returned all the same, as a function with a result
// cannot use the fatal assertions.
Ref<Dv> ReadDv(const std::vector<uint8_t>& body)
{
    Ref<Dv> dv = Dv::Create();
    EXPECT_TRUE(ReadBody(*dv, body, static_cast<uint32_t>(body.size())).ok);
    return dv;
}

// A rule over rows rwFirst..rwLast of column B with kDvBody's formulas.
std::vector<uint8_t> DvBody(uint16_t rwFirst, uint16_t rwLast)
{
    std::vector<uint8_t> body = Hex(kDvBody);
    // The body ends in one range of 8 bytes: first row, last row, first column, last column, two
    // bytes each. Only the low bytes of the rows are set here, so rows must stay below 256. Rows
    // count from zero: DvBody(2, 4) gives B3:B5 again.
    const size_t ranges = body.size() - 8;
    body[ranges] = static_cast<uint8_t>(rwFirst);
    body[ranges + 2] = static_cast<uint8_t>(rwLast);
    return body;
}

TEST(XLSKeptRecords, ValidationFieldsReadAsTheirTextsAndTypes)
{
    Ref<Dv> dv = ReadDv(Hex(kDvBody));
    EXPECT_EQ(dv->GetValType(), 1u);
    EXPECT_EQ(dv->GetOperator(), 0u);
    EXPECT_EQ(dv->GetpromptTitle()->GetString(), u"T");
    EXPECT_EQ(dv->Getprompt()->GetString(), u"Hi");
    // An empty text is held as one zero character, and it is given out like that, not as an empty
    // string.
    EXPECT_EQ(dv->GeterrorTitle()->GetString(), std::u16string(1, u'\0'));
    uint16_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // The order is column, row, column, row, unlike the bytes, where both rows come first. B3:B5
    // therefore gives 1, 2, 1, 4.
    ASSERT_TRUE(dv->GetCellBounds(c1, r1, c2, r2));
    EXPECT_EQ((std::vector<uint16_t> { c1, r1, c2, r2 }), (std::vector<uint16_t> { 1, 2, 1, 4 }));

    // A new rule's texts are one zero character each, and a setter keeps a
    // copy of its own.
    Ref<Dv> made = Dv::Create();
    // The sum is 30: 4 bytes of flags, four texts of 4 bytes (count 2, flags 1, character 1), two
    // formula headers of 4, and the range count of 2.
    EXPECT_EQ(made->GetDataLength(), 4u + 4 * 4 + 4 + 4 + 2) << "four one-character 8-bit texts";
    std::u16string text = u"Whole numbers only";
    made->Seterror(text);
    // Changing the caller's string after the setter must not reach the record.
    text[0] = u'X';
    EXPECT_EQ(made->Geterror()->GetString(), u"Whole numbers only");
    // A rule without ranges has no bounds, which the return value tells.
    EXPECT_FALSE(made->GetCellBounds(c1, r1, c2, r2));
}

TEST(XLSKeptRecords, ValidationRangesFollowTheirSheetAndFormulasEveryMove)
{
    // The expected ranges are the rule's last ten bytes and formula2 the tokens alone; both stay
    // empty where the rule is dropped.
    struct Case {
        const char* what;
        Ref<XLSMoveCellReferences> move;
        bool thisSheet;
        bool kept;
        const char* ranges;
        const char* formula2;
    };
    // The rule covers rows 2 to 4, counted from zero, and its second formula refers to row 9.
    // Deleting rows 0 to 2 takes the rule's first row and moves the others up, leaving rows 0 and
    // 1, while the formula goes to 9 - 3 = 6. Deleting rows 2 to 4 leaves no range, so the rule
    // itself goes.
    const Case cases[] = {
        { "two rows inserted at row 2", XLSMoveCellReferences::InsertRows(1, 2), true, true,
            "01 00 04 00 06 00 01 00 01 00", "24 0b 00 00 00" },
        { "rows 1-3 deleted", XLSMoveCellReferences::DeleteRows(0, 3), true, true, "01 00 00 00 01 00 01 00 01 00",
            "24 06 00 00 00" },
        { "rows 3-5 deleted", XLSMoveCellReferences::DeleteRows(2, 3), true, false, "", "" },
        { "a column inserted at A", XLSMoveCellReferences::InsertCols(0, 1), true, true,
            "01 00 02 00 04 00 02 00 02 00", "24 09 00 01 00" },
        { "rows inserted on another sheet", XLSMoveCellReferences::InsertRows(0, 5), false, true,
            "01 00 02 00 04 00 01 00 01 00", "24 09 00 00 00" },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        Ref<Dv> dv = ReadDv(Hex(kDvBody));
        // Must be set before the move: it decides whether the ranges, which name no sheet, belong
        // to the sheet being edited.
        item.move->SetbThisSheet(item.thisSheet);
        // False means that nothing is left of the rule and the caller has to drop it; its fields
        // are not looked at after that.
        EXPECT_EQ(dv->MoveReferences(item.move), item.kept);
        if (!item.kept)
            continue;
        std::vector<uint8_t> written = WriteBody(*dv);
        // Two bytes of range count and one range of eight; this holds as long as a case ends with
        // a single range.
        std::vector<uint8_t> ranges(written.end() - 10, written.end());
        EXPECT_EQ(ToHex(ranges), ToHex(Hex(item.ranges)));
        EXPECT_EQ(ToHex(dv->GetFormula2()->GetBytes()), ToHex(Hex(item.formula2)));
    }
}

// A DVal entry with its rules as children, as a substream attaches them.
Ref<XLSDocumentRecord> DValWithRules(std::initializer_list<std::pair<uint16_t, uint16_t>> rows)
{
    // The DVal is put into its entry before any rule is attached, as the children are counted
    // through that record. Its body states 3 rules whatever number is passed in, which lets the
    // tests see that the count written comes from the children.
    Ref<XLSDocumentRecord> parent = XLSDocumentRecord::Create(DVal::kRecordNumber);
    Ref<DVal> dval = DVal::Create();
    std::vector<uint8_t> body = Hex(kDValBody);
    EXPECT_TRUE(ReadBody(*dval, body, static_cast<uint32_t>(body.size())).ok);
    parent->SetXLSRecord(dval);
    for (auto [first, last] : rows) {
        Ref<XLSDocumentRecord> child = XLSDocumentRecord::Create(Dv::kRecordNumber);
        child->SetXLSRecord(ReadDv(DvBody(first, last)));
        EXPECT_TRUE(dval->IsChildRecordNumber(Dv::kRecordNumber));
        child->SetParentRecord(parent.get());
    }
    return parent;
}

TEST(XLSKeptRecords, ARuleWhoseRangesAllGoLeavesItsDValAndTheCountFollows)
{
    // Deleting row 10 removes the whole second rule, leaves the first alone and moves the third
    // from rows 20 to 22 up to 19 to 21.
    Ref<XLSDocumentRecord> parent = DValWithRules({ { 2, 4 }, { 10, 10 }, { 20, 22 } });
    auto* dval = DynamicCast<DVal>(parent->GetXLSRecord());
    ASSERT_EQ(dval->CountChildRecords(), 3u);
    EXPECT_TRUE(parent->MoveReferences(XLSMoveCellReferences::DeleteRows(10, 1)));
    ASSERT_EQ(dval->CountChildRecords(), 2u);
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
    ASSERT_TRUE(parent->WriteToStream(helper.get(), out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    ASSERT_GT(count, 22u);
    // The 4 skips the record header; 14 is the count's offset in the body.
    EXPECT_EQ(bytes[4 + 14], 2) << "idvMac is the number of rules written";
    // The DVal, then its two rules: the third's rows moved up by one.
    EXPECT_EQ(count, 4u + 18 + 2 * (4 + DvBody(0, 0).size()));
    // Eight bytes from the end is the first row of the last rule's range: 20 - 1 = 19.
    EXPECT_EQ(bytes[count - 8], 19);

    // When the move takes the last rule, the DVal reports that it should go as well.
    EXPECT_FALSE(DValWithRules({ { 2, 4 }, { 5, 5 } })->MoveReferences(XLSMoveCellReferences::DeleteRows(0, 10)));

    // Without rules from the start, a move leaves it as it stands.
    Ref<XLSDocumentRecord> bare = DValWithRules({});
    EXPECT_TRUE(bare->MoveReferences(XLSMoveCellReferences::DeleteRows(0, 10)));
}

TEST(XLSKeptRecords, ChartReferencesMoveOnlyTheirFormula)
{
    std::vector<uint8_t> body = Hex(kBraiBody);
    Ref<BRAI> brai = BRAI::Create();
    ASSERT_TRUE(ReadBody(*brai, body, static_cast<uint32_t>(body.size())).ok);
    // The chart's own sheet is not the one edited. The formula still moves because its reference
    // goes through XTI 0, which the move lists as belonging to the edited sheet. Offsets 11 and 13
    // are the first and last row: 1 and 8 become 3 and 10.
    Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::InsertRows(0, 2);
    move->SetSheetXTIs({ 0 });
    move->SetbThisSheet(false);
    EXPECT_TRUE(brai->MoveReferences(move));
    std::vector<uint8_t> expected = body;
    expected[11] = 3;
    expected[13] = 10;
    EXPECT_EQ(ToHex(WriteBody(*brai)), ToHex(expected));
    EXPECT_EQ(brai->Getid_(), 1);
    EXPECT_EQ(brai->Getrt(), 2);

    // An XTI of another sheet is left alone.
    ASSERT_TRUE(ReadBody(*brai, body, static_cast<uint32_t>(body.size())).ok);
    Ref<XLSMoveCellReferences> other = XLSMoveCellReferences::InsertRows(0, 2);
    other->SetSheetXTIs({ 1 });
    other->SetbThisSheet(false);
    EXPECT_TRUE(brai->MoveReferences(other));
    EXPECT_EQ(ToHex(WriteBody(*brai)), ToHex(body));
}

// Every series reference of the workbook's charts as text.
std::vector<std::u16string> ChartReferenceTexts(XLSDocument& document)
{
    // The names are built from the document as it stands at the call, so a test calls this again
    // after each edit. Texts come in sheet order and then record order, which the callers rely on
    // when comparing by position. References with an empty formula are left out.
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(document);
    std::vector<std::u16string> texts;
    for (uint32_t i = 0; i < document.GetNumSheets(); ++i)
        for (const auto& entry : document.GetSheet(i)->GetRecords())
            if (auto* brai = DynamicCast<BRAI>(entry->GetXLSRecord())) {
                std::u16string text;
                EXPECT_TRUE(brai->GetFormulaText(names.get(), text));
                if (!text.empty())
                    texts.push_back(text);
            }
    return texts;
}

TEST(XLSKeptRecords, ChartReferencesGiveTheirFormulasAsText)
{
    // A series' values and categories over another sheet of a corpus
    // workbook, named through its sheets.
    std::vector<uint8_t> bytes = FileBytes(CorpusDir() + "/poi/spreadsheet/50939.xls");
    // The workbook comes from a directory outside the test, so its absence skips the test and does
    // not fail it.
    if (bytes.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    Ref<XLSDocument> document = XLSDocument::Create();
    ASSERT_TRUE(document->ReadFromData(Data::Create(bytes).get()));
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(*document);
    std::vector<std::u16string> texts = ChartReferenceTexts(*document);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], u"sheet3!$C$84:$I$84");
    EXPECT_EQ(texts[1], u"sheet3!$C$82:$I$82");

    // Without the workbook's sheets the reference cannot name its sheet; an
    // empty formula is the empty text; tokens that do not read give none.
    std::vector<uint8_t> body = Hex(kBraiBody);
    Ref<BRAI> brai = BRAI::Create();
    ASSERT_TRUE(ReadBody(*brai, body, static_cast<uint32_t>(body.size())).ok);
    std::u16string text;
    // The call succeeds even with no names given: the sheet part alone cannot be resolved, and the
    // text says so.
    EXPECT_TRUE(brai->GetFormulaText(nullptr, text));
    EXPECT_EQ(text, u"#REF!");
    // A formula length of 0 is a valid, empty formula and succeeds with the empty text; the call
    // must also clear the text left from the call before.
    std::vector<uint8_t> empty = Hex("00 01 01 00 00 00 00 00");
    ASSERT_TRUE(ReadBody(*brai, empty, static_cast<uint32_t>(empty.size())).ok);
    EXPECT_TRUE(brai->GetFormulaText(names.get(), text));
    EXPECT_EQ(text, u"");
    // Two bytes that form no known token. This time the call fails, and the optional last argument
    // receives the reason.
    std::vector<uint8_t> unknown = Hex("01 02 00 00 00 00 02 00 ff ff");
    ASSERT_TRUE(ReadBody(*brai, unknown, static_cast<uint32_t>(unknown.size())).ok);
    std::string reason;
    EXPECT_FALSE(brai->GetFormulaText(names.get(), text, &reason));
    EXPECT_FALSE(reason.empty());
}

TEST(XLSKeptRecords, ChartSeriesFollowTheEditsOfTheSheetTheyRead)
{
    // Two series of a chart on Sheet2 over Sheet1!A1:A6 and B1:B6.
    std::vector<uint8_t> bytes = FileBytes(CorpusDir() + "/poi/spreadsheet/WithChart.xls");
    if (bytes.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    struct Case {
        const char* what;
        uint32_t sheet;
        // All edits are wrapped as functions that return bool. MovedCells is called for its
        // effect, so its wrappers return true themselves.
        std::function<bool(XLSWorksheet&)> edit;
        std::vector<std::u16string> texts;
    };
    // Both series cover rows 1 to 6. Inserting two rows inside stretches them to row 8, and
    // deleting rows 2 to 4 leaves 3. A moved block takes a series along only if it holds all of
    // it: A1:C5 misses row 6, so nothing changes, while B1:B6 carried to F10 gives F10:F15.
    const Case cases[] = {
        { "two rows inserted inside", 0, [](XLSWorksheet& s) { return s.InsertRows(2, 2); },
            { u"Sheet1!$A$1:$A$8", u"Sheet1!$B$1:$B$8" } },
        { "rows deleted inside", 0, [](XLSWorksheet& s) { return s.DeleteRows(1, 3); },
            { u"Sheet1!$A$1:$A$3", u"Sheet1!$B$1:$B$3" } },
        { "a column inserted at A", 0, [](XLSWorksheet& s) { return s.InsertColumns(0, 1); },
            { u"Sheet1!$B$1:$B$6", u"Sheet1!$C$1:$C$6" } },
        { "column A deleted", 0, [](XLSWorksheet& s) { return s.DeleteColumns(0, 1); },
            { u"Sheet1!#REF!", u"Sheet1!$A$1:$A$6" } },
        { "a block holding part of a series moved", 0,
            [](XLSWorksheet& s) {
                s.MovedCells(0, 0, 5, 9, 3, 5);
                return true;
            },
            { u"Sheet1!$A$1:$A$6", u"Sheet1!$B$1:$B$6" } },
        { "a block holding a whole series moved", 0,
            [](XLSWorksheet& s) {
                s.MovedCells(1, 0, 5, 9, 1, 6);
                return true;
            },
            { u"Sheet1!$A$1:$A$6", u"Sheet1!$F$10:$F$15" } },
        { "rows inserted on the chart's own sheet", 1, [](XLSWorksheet& s) { return s.InsertRows(0, 2); },
            { u"Sheet1!$A$1:$A$6", u"Sheet1!$B$1:$B$6" } },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The document is read afresh for each case, since an edit changes it for good.
        Ref<XLSDocument> document = XLSDocument::Create();
        ASSERT_TRUE(document->ReadFromData(Data::Create(bytes).get()));
        // Confirms the starting references first, so a wrong text afterwards can be blamed on the
        // edit.
        ASSERT_EQ(
            ChartReferenceTexts(*document), (std::vector<std::u16string> { u"Sheet1!$A$1:$A$6", u"Sheet1!$B$1:$B$6" }));
        auto* sheet = DynamicCast<XLSWorksheet>(document->GetSheet(item.sheet));
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(item.edit(*sheet));
        EXPECT_EQ(ChartReferenceTexts(*document), item.texts);
    }
}

// The number must be one for which CreateXLSRecord makes a record, because the result is
// dereferenced whether or not the expectation held. Callers cast the result to the class that
// belongs to the number, so the two must match.
Ref<XLSRecord> ReadKept(uint16_t number, const char* hex)
{
    RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(number);
    std::vector<uint8_t> body = Hex(hex);
    EXPECT_TRUE(record && ReadBody(*record, body, static_cast<uint32_t>(body.size())).ok);
    return Ref<XLSRecord>(*record);
}

// A sheet's record list alone, for the edit checks the records answer.
class RecordList final : public XLSSubstream {
public:
    static Ref<RecordList> Create() { return adoptRef(new RecordList()); }
    const char* GetKindName() const override { return "records"; }

private:
    RecordList() : XLSSubstream(nullptr, XLSRecordReadWriteHelper::Create()) { }
};

TEST(XLSKeptRecords, APivotTableRefusesEditsInsideItsAreaWithItsPageFields)
{
    Ref<RecordList> sheet = RecordList::Create();
    sheet->InsertXLSRecord_(SxView::kRecordNumber, ReadKept(SxView::kRecordNumber, kSxViewBody), 0);
    // Stored under another number on purpose and then stripped of its object. The pivot table must
    // not take it for its page-field record, so B2 can still be edited.
    sheet->InsertXLSRecord_(0x00B1, ReadKept(SXEx::kRecordNumber, kSXExBody), 1);
    // The SXEx is found by its number, not its class: a raw one stands in.
    sheet->GetRecordAt(1)->SetXLSRecord(nullptr);
    EXPECT_EQ(sheet->CanEditCells(1, 1, 1, 1), 0) << "no SXEx: the body alone, rows 4-9";
    sheet->InsertXLSRecord_(SXEx::kRecordNumber, ReadKept(SXEx::kRecordNumber, kSXExBody), 2);

    // Rows 1-9 with two page-field rows and the blank row under them.
    struct Check {
        const char* what;
        int32_t answer;
        std::function<int32_t(XLSSubstream&)> ask;
    };
    // The table body starts at row 4; with two page-field rows and the blank row the area starts
    // at 4 - 2 - 1 = 1 and covers columns 0 to 2. Answer 0 allows the edit and 3 refuses it.
    // Arguments are first column, first row, last column, last row. An insertion is refused when
    // it would split the area: at rows 5 and 9, but not at row 1, which pushes all of it down, nor
    // at row 10.
    const Check checks[] = {
        { "editing B2", 3, [](XLSSubstream& s) { return s.CanEditCells(1, 1, 1, 1); } },
        { "editing A1", 0, [](XLSSubstream& s) { return s.CanEditCells(0, 0, 0, 0); } },
        { "editing D5", 0, [](XLSSubstream& s) { return s.CanEditCells(3, 4, 3, 4); } },
        { "editing D1:D20 and C20", 0, [](XLSSubstream& s) { return s.CanEditCells(3, 0, 3, 19); } },
        { "editing a block over C10", 3, [](XLSSubstream& s) { return s.CanEditCells(2, 9, 5, 12); } },
        { "deleting B6:D6", 3, [](XLSSubstream& s) { return s.CanDeleteCells(1, 5, 3, 5); } },
        { "deleting the whole area", 3, [](XLSSubstream& s) { return s.CanDeleteCells(0, 1, 2, 9); } },
        { "deleting E1:E20", 0, [](XLSSubstream& s) { return s.CanDeleteCells(4, 0, 4, 19); } },
        { "inserting a row at the first protected row", 0, [](XLSSubstream& s) { return s.CanInsertRows(1, 1); } },
        { "inserting a row at row 6", 3, [](XLSSubstream& s) { return s.CanInsertRows(5, 2); } },
        { "inserting a row at the last row", 3, [](XLSSubstream& s) { return s.CanInsertRows(9, 1); } },
        { "inserting a row under it", 0, [](XLSSubstream& s) { return s.CanInsertRows(10, 1); } },
        { "inserting a column at A", 0, [](XLSSubstream& s) { return s.CanInsertCols(0, 1); } },
        { "inserting a column at C", 3, [](XLSSubstream& s) { return s.CanInsertCols(2, 1); } },
        { "inserting a column at D", 0, [](XLSSubstream& s) { return s.CanInsertCols(3, 1); } },
    };
    for (const Check& check : checks)
        EXPECT_EQ(check.ask(*sheet), check.answer) << check.what;

    // Inserting rows above moves the table, and the area with it.
    Ref<XLSMoveCellReferences> insert = XLSMoveCellReferences::InsertRows(0, 3);
    // With -1 the move applies to this list's own cells; further down, 5 stands for a different
    // sheet. After three inserted rows the area covers rows 4 to 12, so row 3 is free and row 4 is
    // refused.
    sheet->MoveReferences_(insert, -1);
    EXPECT_EQ(sheet->CanEditCells(1, 1, 1, 3), 0);
    EXPECT_EQ(sheet->CanEditCells(1, 4, 1, 4), 3);
    auto* view = DynamicCast<SxView>(sheet->GetRecordAt(0)->GetXLSRecord());
    // The heading and data rows inside the record have to move with the range, from 5 and 6 to 8
    // and 9; otherwise the record would contradict itself.
    EXPECT_EQ(view->GetrwFirstHead()->Getrw(), 8);
    EXPECT_EQ(view->GetrwFirstData()->Getrw(), 9);

    // Another sheet's insertion leaves it.
    Ref<XLSMoveCellReferences> elsewhere = XLSMoveCellReferences::InsertRows(0, 3);
    sheet->MoveReferences_(elsewhere, 5);
    EXPECT_EQ(view->Getref()->GetrwFirst(), 7);
}

TEST(XLSKeptRecords, PivotNamesAreCountedFromTheTextsHeld)
{
    Ref<XLSRecord> record = ReadKept(SxView::kRecordNumber, kSxViewBody);
    auto& view = *static_cast<SxView*>(record.get());
    EXPECT_EQ(view.GetstTable(), u"Sales");
    view.SetstTable(u"Abc");
    std::vector<uint8_t> written = WriteBody(view);
    // The name shrinks from 5 characters to 3, so the body goes from 55 bytes to 53. The count at
    // offset 40 is taken from the text, and the flags byte at 44 comes before the characters.
    ASSERT_EQ(written.size(), 53u);
    EXPECT_EQ(written[40], 3);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(written.begin() + 44, written.begin() + 48)), "00 41 62 63");

    Ref<XLSRecord> extra = ReadKept(SXEx::kRecordNumber, kSXExBody);
    auto& ex = *static_cast<SXEx*>(extra.get());
    // An absent text is marked by a special count, which is kept apart from a count of 0, although
    // GetString returns the empty string for it. No bytes are written for it, so the body stays at
    // 24.
    EXPECT_EQ(ex.GetCount(0), SXEx::kNoString);
    EXPECT_EQ(ex.GetString(0), u"");
    EXPECT_EQ(ex.GetDataLength(), 24u);
}

TEST(XLSKeptRecords, ScenarioCellsFollowTheirOwnSheetOnly)
{
    struct Case {
        const char* what;
        Ref<XLSMoveCellReferences> move;
        bool thisSheet;
        bool kept;
        std::vector<uint16_t> rows;
        std::vector<std::u16string> values;
    };
    // The cells are in rows 1 and 2, counted from zero, with the values 5 and 6. Deleting row 2
    // must drop the cell together with its value, or the remaining values would pair with the
    // wrong cells. A scenario that loses all its cells is not kept.
    const Case cases[] = {
        { "row 3 deleted", XLSMoveCellReferences::DeleteRows(2, 1), true, true, { 1 }, { u"5" } },
        { "two rows inserted at row 2", XLSMoveCellReferences::InsertRows(1, 2), true, true, { 3, 4 }, { u"5", u"6" } },
        { "rows 1-5 deleted", XLSMoveCellReferences::DeleteRows(0, 5), true, false, {}, {} },
        // Another sheet's deletion never drops this sheet's cells.
        { "rows 1-5 deleted on another sheet", XLSMoveCellReferences::DeleteRows(0, 5), false, true, { 1, 2 },
            { u"5", u"6" } },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        Ref<XLSRecord> record = ReadKept(SCENARIO::kRecordNumber, kScenarioBody);
        auto& scenario = *static_cast<SCENARIO*>(record.get());
        EXPECT_TRUE(scenario.GetfHidden());
        EXPECT_FALSE(scenario.GetfLocked());
        item.move->SetbThisSheet(item.thisSheet);
        EXPECT_EQ(scenario.MoveReferences(item.move), item.kept);
        if (!item.kept)
            continue;
        ASSERT_EQ(scenario.CountCells(), item.rows.size());
        for (uint32_t i = 0; i < item.rows.size(); ++i) {
            EXPECT_EQ(scenario.GetCell(i)->Getrw()->Getrw(), item.rows[i]);
            EXPECT_EQ(scenario.GetValue(i)->GetString(), item.values[i]);
        }
        // cref, the flags word (hidden alone) and rgIfmt as written.
        std::vector<uint8_t> written = WriteBody(scenario);
        EXPECT_EQ(written[0], item.rows.size());
        EXPECT_EQ(written[2], 2);
        // 7 bytes of fixed fields, 4 for the name and 7 for the user, then for each cell 4 for its
        // position, 4 for its one-character value and 2 for its format. Two cells give 38, the
        // length of the body read.
        EXPECT_EQ(written.size(), 7u + 4 + 7 + item.rows.size() * (4 + 4 + 2));
    }

    // An empty comment is not written; a long scenario continues.
    Ref<SCENARIO> made = SCENARIO::Create();
    made->SetrgchName(u"Big");
    for (uint16_t i = 0; i < 1000; ++i)
        made->AddCell(SLCO8::Create(), u"12345678");
    // Each value takes 2 + 1 + 8 = 11 bytes, so the length is 11 + 17000 = 17011, well over the
    // 8224 bytes that one record holds.
    EXPECT_EQ(made->GetDataLength(), 7u + 4 + 1000 * (4 + 11 + 2));
    std::vector<uint8_t> record = WriteRecord(made, SCENARIO::kRecordNumber);
    ASSERT_GT(record.size(), 4u + 8224 + 4);
    // After the 4-byte header and 8224 bytes of data comes the next record's number, whose low
    // byte is 0x3C.
    EXPECT_EQ(record[4 + 8224], 0x3C) << "the rest in a Continue record";
}

TEST(XLSKeptRecords, ConsolidationSourcesFollowTheirSheetByName)
{
    Ref<XLSRecord> record = ReadKept(DConRef::kRecordNumber, kDConRefBody);
    auto& source = *static_cast<DConRef*>(record.get());
    // The character at the front of the name marks a sheet of the same workbook; only such a
    // source takes part in renames and moves.
    ASSERT_TRUE(source.GetstFile()->IsSelfReferencing());
    EXPECT_EQ(source.GetstFile()->GetSheetName(), u"Data");

    // A rename uses the same class as the moves, with coordinates of zero and the action set
    // afterwards. The old name is given first, then the new one.
    Ref<XLSMoveCellReferences> rename = XLSMoveCellReferences::Create(0, 0, 0, 0, 0, 0, false);
    rename->Setaction(XLSMoveCellReferences::kSheetRenamed);
    rename->SetSheetNames(String::Create(u"Other"), String::Create(u"Else"));
    EXPECT_TRUE(source.MoveReferences(rename));
    // The names given were those of a different sheet, so the source keeps its own; the call
    // returns true because the record stays.
    EXPECT_EQ(source.GetstFile()->GetSheetName(), u"Data");
    rename->SetSheetNames(String::Create(u"Data"), String::Create(u"Sales"));
    EXPECT_TRUE(source.MoveReferences(rename));
    EXPECT_EQ(source.GetstFile()->GetstFile(), std::u16string(1, DConFile::kSelf) + u"Sales");
    std::vector<uint8_t> written = WriteBody(source);
    // The count includes the marker character: 1 + 5 letters of the new name.
    EXPECT_EQ(written[6], 6) << "cchFile follows the new name";
    EXPECT_EQ(written.back(), 0) << "the byte after the name stays";

    // Without a workbook to name the moved sheet, nothing moves.
    EXPECT_TRUE(source.MoveReferences(XLSMoveCellReferences::InsertRows(0, 2)));
    EXPECT_EQ(source.Getref()->GetrwLast(), 12);

    Ref<XLSRecord> other = ReadKept(DConRef::kRecordNumber, "01 00 03 00 01 01  07 00  00 01 62 6f 6f 6b 2e 78");
    auto& file = *static_cast<DConRef*>(other.get());
    EXPECT_FALSE(file.GetstFile()->IsSelfReferencing());
    // The file is a different workbook, so rows inserted here do not concern it and its first row
    // remains 1.
    EXPECT_TRUE(file.MoveReferences(XLSMoveCellReferences::InsertRows(0, 2)));
    EXPECT_EQ(file.Getref()->GetrwFirst(), 1);
}

} // namespace

namespace {

TEST(XLSKeptRecords, ArrayConstantElementsReadWriteAndShowThemselves)
{
    // The type is kept apart from the body because the type byte is read before the element is
    // made: CreateForType takes the type, and the element then reads only the rest.
    struct Case {
        uint8_t type;
        const char* body;
        const char* text;
        // The body as written back: only a Boolean's byte changes.
        const char* written;
    };
    // The text is what a formula would show. A string is put in quotes and each quote inside it is
    // doubled, so two quotes in the body become four. Any Boolean byte other than 0 reads as TRUE
    // and is written as 1, while the seven bytes after it are kept as read. An error code without
    // a name gives the empty text.
    const Case cases[] = {
        { 0x00, "01 02 03 04 05 06 07 08", "0", "01 02 03 04 05 06 07 08" },
        { 0x01, "00 00 00 00 00 00 f8 3f", "1.5", "00 00 00 00 00 00 f8 3f" },
        { 0x02, "05 00 00 61 22 22 62 63", "\"a\"\"\"\"bc\"", "05 00 00 61 22 22 62 63" },
        { 0x02, "02 00 01 41 00 3a 04", "\"A\xd0\xba\"", "02 00 01 41 00 3a 04" },
        { 0x04, "02 00 00 00 00 00 00 00", "TRUE", "01 00 00 00 00 00 00 00" },
        { 0x04, "00 09 08 07 06 05 04 03", "FALSE", "00 09 08 07 06 05 04 03" },
        { 0x10, "2a 00 00 00 00 00 00 00", "#N/A", "2a 00 00 00 00 00 00 00" },
        { 0x10, "07 00 00 00 00 00 00 00", "#DIV/0!", "07 00 00 00 00 00 00 00" },
        { 0x10, "63 00 00 00 00 00 00 00", "", "63 00 00 00 00 00 00 00" },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.body);
        std::vector<uint8_t> body = Hex(item.body);
        // Every shorter prefix fails within itself; the whole reads.
        for (uint32_t length = 0; length < body.size(); ++length) {
            // A new element for each length, so a failed read cannot affect the one after it.
            RefPtr<SerRecord> part = SerRecord::CreateForType(item.type);
            std::vector<uint8_t> prefix(body.begin(), body.begin() + length);
            Parsed parsed = ReadBody(*part, prefix, length);
            EXPECT_FALSE(parsed.ok) << length;
            EXPECT_EQ(parsed.endOffset, length);
        }
        RefPtr<SerRecord> element = SerRecord::CreateForType(item.type);
        ASSERT_TRUE(element);
        ASSERT_TRUE(ReadBody(*element, body, static_cast<uint32_t>(body.size())).ok);
        // The table's texts are UTF-8, as the entry with a Cyrillic letter needs, while GetAsText
        // returns 16-bit characters.
        Ref<String> expected = String::CreateFromUTF8Lossy(item.text);
        EXPECT_EQ(element->GetAsText(), std::u16string(expected->View()));
        EXPECT_EQ(ToHex(WriteBody(*element)), ToHex(Hex(item.written)));
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
        ASSERT_TRUE(element->WriteToStreamWithType(nullptr, out.get()));
        uint32_t count = 0;
        const uint8_t* bytes = out->GetBytes(&count);
        // The type byte goes in front of the body. The elements other than strings have bodies of
        // 8 bytes, so with the type they always take 9.
        EXPECT_EQ(count, 1 + body.size());
        EXPECT_EQ(bytes[0], item.type);
        if (item.type != SerRecord::kStr) {
            EXPECT_EQ(count, 9u);
        }
    }
    // For a type that has no class there is no element at all, so a caller has to check for null
    // before reading.
    for (uint8_t type : { 0x03, 0x05, 0x08, 0x11, 0xff })
        EXPECT_FALSE(SerRecord::CreateForType(type)) << int(type);
}

} // namespace

namespace {

// A table entry with a List12 and an AutoFilter12 child, under a FeatHdr11.
struct TableEntries {
    Ref<XLSDocumentRecord> header;
    Ref<XLSDocumentRecord> table;
};

// Builds the entries from the top down, each with its record set before anything is attached under
// it. List12 goes in first, so it is child 0 and AutoFilter12 child 1; the tests below depend on
// that order.
TableEntries Table(const std::vector<uint8_t>& body)
{
    TableEntries entries { XLSDocumentRecord::Create(FeatHdr11::kRecordNumber),
        XLSDocumentRecord::Create(Feature11::kRecordNumber) };
    entries.header->SetXLSRecord(ReadKept(FeatHdr11::kRecordNumber, kFeatHdr11Body));
    Ref<Feature11> table = Feature11::Create();
    EXPECT_TRUE(ReadBody(*table, body, static_cast<uint32_t>(body.size())).ok);
    entries.table->SetXLSRecord(table);
    entries.table->SetParentRecord(entries.header.get());
    for (uint16_t number : { Feature11::kList12, Feature11::kAutoFilter12 }) {
        Ref<XLSDocumentRecord> child = XLSDocumentRecord::Create(number);
        // The children need no readable content: here they count only by their numbers, so three
        // raw bytes will do.
        child->SetRawData({ 1, 2, 3 });
        child->SetParentRecord(entries.table.get());
    }
    return entries;
}

TEST(XLSKeptRecords, TablesFollowTheirSheetAndKeepTheirFilterWhileTheirRangeStays)
{
    // Ranges are in the order first row, last row, first column, last column, counted from zero.
    // The table starts as 2, 6, 1, 3.
    struct Case {
        const char* what;
        Ref<XLSMoveCellReferences> move;
        bool thisSheet;
        bool kept;
        uint16_t rwFirst, rwLast, colFirst, colLast;
        // List12, then AutoFilter12 when it stays.
        uint32_t children;
    };
    // The number of children tells what became of the filter: 1 when the table's range changed and
    // the filter was dropped, 2 when it stayed. Inserting at row 4 makes the table rows 2 to 7 and
    // drops it; inserting at row 100 changes nothing, so it stays.
    const Case cases[] = {
        { "two rows inserted above", XLSMoveCellReferences::InsertRows(0, 2), true, true, 4, 8, 1, 3, 1 },
        { "a row inserted inside", XLSMoveCellReferences::InsertRows(4, 1), true, true, 2, 7, 1, 3, 1 },
        { "rows inserted far below", XLSMoveCellReferences::InsertRows(100, 5), true, true, 2, 6, 1, 3, 2 },
        { "a column inserted at A", XLSMoveCellReferences::InsertCols(0, 1), true, true, 2, 6, 2, 4, 1 },
        // Without table data no column item can be added: the table stays.
        { "a column inserted inside", XLSMoveCellReferences::InsertCols(2, 1), true, true, 2, 6, 1, 3, 2 },
        { "rows inserted on another sheet", XLSMoveCellReferences::InsertRows(0, 2), false, true, 2, 6, 1, 3, 2 },
        { "every row deleted", XLSMoveCellReferences::DeleteRows(0, 20), true, false, 0, 0, 0, 0, 0 },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        TableEntries entries = Table(Hex(kFeature11Body));
        item.move->SetbThisSheet(item.thisSheet);
        // The move is given to the header and not to the table, since the header passes it to its
        // tables and goes itself only when none is left.
        EXPECT_EQ(entries.header->MoveReferences(item.move), item.kept) << "the header goes with its last table";
        if (!item.kept)
            continue;
        auto* table = DynamicCast<Feature11>(entries.table->GetXLSRecord());
        Ref8U* range = table->GetRef(0);
        EXPECT_EQ((std::vector<uint16_t> {
                      range->GetrwFirst(), range->GetrwLast(), range->GetcolFirst(), range->GetcolLast() }),
            (std::vector<uint16_t> { item.rwFirst, item.rwLast, item.colFirst, item.colLast }));
        uint16_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        // The bounds must follow the moved range and not keep the values from reading.
        ASSERT_TRUE(table->GetCellBounds(c1, r1, c2, r2));
        EXPECT_EQ(r1, item.rwFirst);
        ASSERT_EQ(table->CountChildRecords(), item.children);
        // The child that remains must be List12; the count alone would not show which one was
        // removed.
        EXPECT_EQ(table->GetChildRecord(0)->GetRecordNumber(), Feature11::kList12);
    }
}

TEST(XLSKeptRecords, TableDataLengthsAndEmptiedTables)
{
    // A non-zero cbFeatData is written as the data's length.
    std::vector<uint8_t> body = Hex(kFeature11Body);
    // States a length of 99 over data of 70 bytes. The value is not taken as the data's size:
    // reading succeeds, and writing puts the true 70 there.
    body[21] = 99;
    for (uint8_t byte : Hex(kNoColumnTable))
        body.push_back(byte);
    Ref<XLSRecord> record = ReadKept(Feature11::kRecordNumber, xlstest::ToHex(body).c_str());
    std::vector<uint8_t> written = WriteBody(*record);
    ASSERT_EQ(written.size(), body.size());
    EXPECT_EQ(written[21], 70);

    // A second range keeps the table while one is emptied.
    std::vector<uint8_t> two = Hex(kFeature11Body);
    // Offset 19 is the range count; the second range, rows 10 and 11 of the same columns, is added
    // after the first.
    two[19] = 2;
    for (uint8_t byte : Hex("0a 00 0b 00 01 00 03 00"))
        two.push_back(byte);
    TableEntries entries = Table(two);
    // Covers rows 2 to 6 but not rows 10 and 11, so the table lives on through its second range.
    Ref<XLSEmptyCells> first = XLSEmptyCells::Create(0, 0, 10, 8);
    EXPECT_TRUE(entries.header->EmptiedCells(first));
    Ref<XLSEmptyCells> both = XLSEmptyCells::Create(0, 0, 10, 20);
    EXPECT_FALSE(entries.header->EmptiedCells(both));
    // The last argument says that the emptied cells are on another sheet, so even an area over
    // both ranges leaves the table. A new set of entries is used because the one above has been
    // emptied.
    Ref<XLSEmptyCells> elsewhere = XLSEmptyCells::Create(0, 0, 10, 20, false);
    EXPECT_TRUE(Table(two).header->EmptiedCells(elsewhere));
}

} // namespace

namespace {

// Joins the ranges with single spaces in the order the rule holds them. A rule without ranges
// gives the empty string.
std::string RangesOf(const Dv& dv)
{
    std::string text;
    for (uint32_t i = 0; i < dv.Getsqref()->Getcref(); ++i)
        text += (i ? " " : "") + String::Create(dv.Getsqref()->GetRef(i)->GetRangeString())->UTF8();
    return text;
}

TEST(XLSKeptRecords, AMovedBlockTakesItsCellsRulesAndReplacesThoseItLandsOn)
{
    struct Case {
        const char* what;
        uint16_t rwFirst, rwLast;
        bool kept;
        const char* ranges;
    };
    // A1:C5 moved to F10 (the block lands on F10:H14); rules in column B.
    const Case cases[] = {
        { "inside the block", 2, 4, true, "G12:G14" },
        { "partly inside", 2, 8, true, "G12:G14 B6:B9" },
        { "beside it", 6, 8, true, "B7:B9" },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        Ref<Dv> dv = ReadDv(DvBody(item.rwFirst, item.rwLast));
        Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::MovedCells(0, 0, 5, 9, 3, 5);
        EXPECT_EQ(dv->MoveReferences(move), item.kept);
        EXPECT_EQ(RangesOf(dv), item.ranges);
        // What is written reads back as the same rule.
        std::vector<uint8_t> written = WriteBody(*dv);
        EXPECT_EQ(RangesOf(ReadDv(written)), item.ranges);
    }

    // A rule over H9:H11 loses H10:H11, on which the block lands.
    std::vector<uint8_t> body = DvBody(8, 10);
    // Sets the low bytes of both columns to 7, which is column H; the rows were already set by
    // DvBody.
    body[body.size() - 4] = body[body.size() - 2] = 7;
    Ref<Dv> landed = ReadDv(body);
    EXPECT_TRUE(landed->MoveReferences(XLSMoveCellReferences::MovedCells(0, 0, 5, 9, 3, 5)));
    // The block lands on F10:H14, so just row 9 is left. A single cell is still shown as a range
    // with both ends.
    EXPECT_EQ(RangesOf(landed), "H9:H9");
    body = DvBody(9, 10);
    body[body.size() - 4] = body[body.size() - 2] = 7;
    EXPECT_FALSE(ReadDv(body)->MoveReferences(XLSMoveCellReferences::MovedCells(0, 0, 5, 9, 3, 5)))
        << "a rule the block covers wholly goes";

    // A block carried past the sheet's edge takes what lands on the sheet.
    Ref<Dv> edge = ReadDv(DvBody(2, 4));
    // The shift of 254 columns takes column B, 1, to 255, the sheet's last column IV. Column C
    // would land at 256, outside the sheet, but the rule has no cells there.
    EXPECT_TRUE(edge->MoveReferences(XLSMoveCellReferences::MovedCells(0, 0, 254, 0, 3, 5)));
    EXPECT_EQ(RangesOf(edge), "IV3:IV5");
}

} // namespace

namespace {

// Sheets A and B; B holds a consolidation source on A and a scenario of
// its own cells, A a scenario too.
RefPtr<XLSDocument> ConsolidatingWorkbook()
{
    // The same range as kDConRefBody but on the sheet "A": the count 2 covers the marker and the
    // one letter.
    const Rec source { DConRef::kRecordNumber, Hex("00 00 0c 00 00 02  02 00  00 02 41") };
    const Rec scenario { SCENARIO::kRecordNumber, Hex(kScenarioBody) };
    std::vector<uint8_t> stream = BuildWorkbook({}, { BoundSheetRec("A"), BoundSheetRec("B") }, {},
        { SheetRecords({ scenario }), SheetRecords({ source, scenario }) });
    Ref<XLSDocument> document = XLSDocument::Create();
    return document->ReadWorkbookStream(stream) ? RefPtr<XLSDocument>(document) : nullptr;
}

// Returns the first record of the class on the sheet, or null. The pointer is not an owning one,
// and a move may drop the record, so the test looks it up again after each move.
template <typename T> T* RecordOf(XLSDocument& document, uint32_t sheet)
{
    for (auto& record : document.GetSheet(sheet)->GetRecords())
        if (auto* found = DynamicCast<T>(record->GetXLSRecord()))
            return found;
    return nullptr;
}

TEST(XLSKeptRecords, AConsolidationSourceFollowsItsSheetFromAnotherSheetsSubstream)
{
    RefPtr<XLSDocument> document = ConsolidatingWorkbook();
    ASSERT_TRUE(document);
    ASSERT_TRUE(RecordOf<DConRef>(*document, 1));
    // Rows inserted on A move the source on A that sheet B names.
    document->MoveReferences(*XLSMoveCellReferences::InsertRows(0, 2), 0);
    DConRef* source = RecordOf<DConRef>(*document, 1);
    EXPECT_EQ(source->Getref()->GetrwFirst(), 2);
    EXPECT_EQ(source->Getref()->GetrwLast(), 14);
    // A's scenario moved, B's did not.
    EXPECT_EQ(RecordOf<SCENARIO>(*document, 0)->GetCell(0)->Getrw()->Getrw(), 3);
    EXPECT_EQ(RecordOf<SCENARIO>(*document, 1)->GetCell(0)->Getrw()->Getrw(), 1);

    // Rows deleted on B leave the source on A, and drop B's scenario cells
    // alone.
    document->MoveReferences(*XLSMoveCellReferences::DeleteRows(0, 5), 1);
    EXPECT_EQ(RecordOf<DConRef>(*document, 1)->Getref()->GetrwFirst(), 2);
    // Both cells of B's scenario lay in the deleted rows 0 to 4, so the record itself is gone from
    // the list; A's scenario has the same body but keeps its two cells.
    EXPECT_FALSE(RecordOf<SCENARIO>(*document, 1));
    ASSERT_TRUE(RecordOf<SCENARIO>(*document, 0));
    EXPECT_EQ(RecordOf<SCENARIO>(*document, 0)->CountCells(), 2u);
}

} // namespace

namespace {

TEST(XLSKeptRecords, AMovedBlockCarriesTheMergesWhoseFirstCellItHolds)
{
    struct Case {
        const char* what;
        Ref<XLSMoveCellReferences> move;
        bool kept;
        const char* ranges;
    };
    // C1:H1 (first cell inside A1:C5), D3:E3 (outside), A2:B2 (wholly inside).
    const Case cases[] = {
        { "A1:C5 to F10", XLSMoveCellReferences::MovedCells(0, 0, 5, 9, 3, 5), true, "H10:M10 D3:E3 F11:G11" },
        { "A1:C5 to IS1, past the edge", XLSMoveCellReferences::MovedCells(0, 0, 252, 0, 3, 5), true, "D3:E3 IS2:IT2" },
        { "D1:E5 to D20", XLSMoveCellReferences::MovedCells(3, 0, 3, 19, 2, 5), true, "C1:H1 D22:E22 A2:B2" },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        Ref<XLS_MergeCells> merge = XLS_MergeCells::Create();
        // Ref8 takes first row, last row, first column, last column, unlike MovedCells above,
        // which takes the column before the row: 0, 0, 2, 7 is C1:H1.
        merge->AddRange(Ref8::Create(0, 0, 2, 7));
        merge->AddRange(Ref8::Create(2, 2, 3, 4));
        merge->AddRange(Ref8::Create(1, 1, 0, 1));
        EXPECT_EQ(merge->MoveReferences(item.move), item.kept);
        std::string ranges;
        for (uint32_t i = 0; i < merge->CountRanges(); ++i) {
            std::u16string text = merge->GetRange(i)->GetRangeString();
            ranges += (i ? " " : "") + String::Create(text)->UTF8();
        }
        // The string is compared as a whole, so the order counts too: moved merges keep their
        // place in the list.
        EXPECT_EQ(ranges, item.ranges);
    }
}

} // namespace
