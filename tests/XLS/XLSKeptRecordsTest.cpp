// The records a sheet keeps without a model of its own: data validation
// and chart data references. Bodies write back as read, every prefix reads
// within itself, and ranges and formulas follow the moves.

#include "Engine/XLS/XLSChartDataRecords.h"
#include "Engine/XLS/XLSDataValidation.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// A whole-number rule between 1 and $A$10 over B3:B5, with a prompt title
// "T", prompt "Hi" and the empty texts as one zero character.
const char kDvBody[] = "01 00 0c 00  01 00 00 54  01 00 00 00  02 00 00 48 69  01 00 00 00"
                       "  03 00 00 00 1e 01 00  05 00 00 00 24 09 00 00 00"
                       "  01 00 02 00 04 00 01 00 01 00";
const char kDValBody[] = "04 00 10 00 00 00 20 00 00 00 ff ff ff ff 03 00 00 00";
// A series' values: Sheet1!$B$2:$B$9 through XTI 0.
const char kBraiBody[] = "01 02 00 00 00 00 0b 00 3b 00 00 01 00 08 00 01 00 01 00";

struct KeptKind {
    uint16_t number;
    const char* body;
    // Prefixes shorter than this fail; longer ones may read.
    uint32_t shortest;
};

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
            EXPECT_EQ(parsed.endOffset, length);
            if (length == body.size()) {
                ASSERT_TRUE(parsed.ok);
                EXPECT_EQ(record->GetDataLength(), length);
                // A DVal writes its rule count: it has no rules here.
                std::vector<uint8_t> expected = body;
                if (kind.number == DVal::kRecordNumber)
                    expected[14] = 0;
                EXPECT_EQ(ToHex(WriteBody(*record)), ToHex(expected));
                for (uint32_t limit = 0; limit < length; ++limit)
                    EXPECT_FALSE(record->WriteToStream(nullptr, LimitedOutputStream::Create(limit).get())) << limit;
            } else if (length < kind.shortest) {
                EXPECT_FALSE(parsed.ok);
            }
        }
    }
}

struct KeptMalformed {
    const char* what;
    uint16_t number;
    const char* body;
};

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
};

TEST(XLSKeptRecords, CountsAndLengthsPastTheBodyFail)
{
    for (const KeptMalformed& item : kKeptMalformed) {
        SCOPED_TRACE(item.what);
        RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(item.number);
        std::vector<uint8_t> body = Hex(item.body);
        Parsed parsed = ReadBody(*record, body, static_cast<uint32_t>(body.size()));
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.endOffset, body.size());
    }
}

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
    EXPECT_EQ(dv->GeterrorTitle()->GetString(), std::u16string(1, u'\0'));
    uint16_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    ASSERT_TRUE(dv->GetCellBounds(c1, r1, c2, r2));
    EXPECT_EQ((std::vector<uint16_t> { c1, r1, c2, r2 }), (std::vector<uint16_t> { 1, 2, 1, 4 }));

    // A new rule's texts are one zero character each, and a setter keeps a
    // copy of its own.
    Ref<Dv> made = Dv::Create();
    EXPECT_EQ(made->GetDataLength(), 4u + 4 * 4 + 4 + 4 + 2) << "four one-character 8-bit texts";
    std::u16string text = u"Whole numbers only";
    made->Seterror(text);
    text[0] = u'X';
    EXPECT_EQ(made->Geterror()->GetString(), u"Whole numbers only");
    EXPECT_FALSE(made->GetCellBounds(c1, r1, c2, r2));
}

TEST(XLSKeptRecords, ValidationRangesFollowTheirSheetAndFormulasEveryMove)
{
    struct Case {
        const char* what;
        Ref<XLSMoveCellReferences> move;
        bool thisSheet;
        bool kept;
        const char* ranges;
        const char* formula2;
    };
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
        item.move->SetbThisSheet(item.thisSheet);
        EXPECT_EQ(dv->MoveReferences(item.move), item.kept);
        if (!item.kept)
            continue;
        std::vector<uint8_t> written = WriteBody(*dv);
        std::vector<uint8_t> ranges(written.end() - 10, written.end());
        EXPECT_EQ(ToHex(ranges), ToHex(Hex(item.ranges)));
        EXPECT_EQ(ToHex(dv->GetFormula2()->GetBytes()), ToHex(Hex(item.formula2)));
    }
}

// A DVal entry with its rules as children, as a substream attaches them.
Ref<XLSDocumentRecord> DValWithRules(std::initializer_list<std::pair<uint16_t, uint16_t>> rows)
{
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
    EXPECT_EQ(bytes[4 + 14], 2) << "idvMac is the number of rules written";
    // The DVal, then its two rules: the third's rows moved up by one.
    EXPECT_EQ(count, 4u + 18 + 2 * (4 + DvBody(0, 0).size()));
    EXPECT_EQ(bytes[count - 8], 19);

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

} // namespace
