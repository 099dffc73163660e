#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

struct NameKind {
    const char* what;
    RefPtr<XLSRecord> (*make)();
    std::string body;
    uint32_t shortest;
};

const NameKind kNameKinds[] = {
    { "Lbl", [] { return RefPtr<XLSRecord>(Lbl::Create()); },
        "00 00 00 05 07 00 00 00 01 00 00 00 00 00 00 41 72 65 61 31 3b 00 00 01 00 02 00", 27 },
    { "Lbl without formula", [] { return RefPtr<XLSRecord>(Lbl::Create()); },
        "20 00 00 01 00 00 00 00 00 00 00 00 00 00 00 06", 16 },
    { "SupBook", [] { return RefPtr<XLSRecord>(SupBook::Create()); }, "01 00 05 00 00 62 2e 78 6c 73 02 00 00 41 31",
        10 },
    { "ExternSheet", [] { return RefPtr<XLSRecord>(ExternSheet::Create()); },
        "02 00 00 00 00 00 00 00 01 00 02 00 03 00", 0 },
    { "ExternName", [] { return RefPtr<XLSRecord>(ExternName::Create()); },
        "00 00 00 00 00 00 03 00 41 42 43 02 00 1c 17", 2 },
};

TEST(XLSNameRecords, EveryPrefixOfEveryBodyReadsWithinItself)
{
    for (const NameKind& kind : kNameKinds) {
        SCOPED_TRACE(kind.what);
        std::vector<uint8_t> body = Hex(kind.body);
        for (uint32_t length = 0; length <= body.size(); ++length) {
            SCOPED_TRACE(length);
            RefPtr<XLSRecord> record = kind.make();
            std::vector<uint8_t> prefix(body.begin(), body.begin() + length);
            Parsed parsed = ReadBody(*record, prefix, length);
            EXPECT_EQ(parsed.endOffset, length);
            if (length == body.size()) {
                ASSERT_TRUE(parsed.ok);
                EXPECT_EQ(record->GetDataLength(), length);
                EXPECT_EQ(ToHex(WriteBody(*record)), ToHex(body));
                for (uint32_t limit = 0; limit < length; ++limit)
                    EXPECT_FALSE(record->WriteToStream(nullptr, LimitedOutputStream::Create(limit).get())) << limit;
            } else if (length < kind.shortest) {
                EXPECT_FALSE(parsed.ok);
            }
        }
    }
}

TEST(XLSNameRecords, NamesWhoseNameOrFormulaOutrunsTheBodyFail)
{
    const char* const bodies[] = {
        // A five-character name in a body that holds three.
        "00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 41 42 43",
        // A 16-bit name of two characters in three bytes.
        "00 00 00 02 00 00 00 00 00 00 00 00 00 00 01 41 00 42",
        // cce 9 with seven token bytes behind the name.
        "00 00 00 01 09 00 00 00 00 00 00 00 00 00 00 41 3b 00 00 01 00 02 00",
    };
    for (const char* hex : bodies) {
        SCOPED_TRACE(hex);
        Ref<Lbl> label = Lbl::Create();
        std::vector<uint8_t> body = Hex(hex);
        Parsed parsed = ReadBody(label, body, static_cast<uint32_t>(body.size()));
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.endOffset, body.size());
    }
}

TEST(XLSNameRecords, DefinedNames)
{
    Ref<Lbl> label = Lbl::Create();
    std::vector<uint8_t> body = Hex("c0 0f 00 00 00 00 00 00 00 00 00 00 00 00");
    ASSERT_TRUE(ReadBody(label, body, 14).ok);
    EXPECT_EQ(label->GetfGrp(), 0x3F);
    EXPECT_EQ(ToHex(WriteBody(label)), ToHex(body));

    Ref<Lbl> made = Lbl::Create(0, 0, 0, 0, u"Area1");
    EXPECT_EQ(made->GetDataLength(), 20u);
    body = Hex("00 00 00 05 07 00 00 00 01 00 00 00 00 00 00 41 72 65 61 31 3b 00 00 01 00 02 00");
    ASSERT_TRUE(ReadBody(label, body, static_cast<uint32_t>(body.size())).ok);
    EXPECT_EQ(label->GetDataLength(), 27u);
    std::vector<uint8_t> written = WriteBody(label);
    EXPECT_EQ(written[4], 7);
    EXPECT_EQ(label->Getname(), u"Area1");
    EXPECT_EQ(label->Getitab(), 1);
    // The formula's references move; the name stays whatever they do.
    EXPECT_TRUE(label->MoveReferences(XLSMoveCellReferences::DeleteRows(0, 100)));
}

TEST(XLSNameRecords, SupportingWorkbooks)
{
    Ref<SupBook> book = SupBook::Create();
    std::vector<uint8_t> body = Hex("02 00 01 04");
    ASSERT_TRUE(ReadBody(book, body, 4).ok);
    EXPECT_TRUE(book->IsSelfReferencing());
    EXPECT_EQ(book->GetvirtPath(), u"");
    EXPECT_EQ(ToHex(WriteBody(book)), ToHex(body));
    book->SetNumWorksheets(3);
    EXPECT_EQ(book->Getctab(), 3);

    body = Hex("01 00 05 00 00 62 2e 78 6c 73 02 00 00 41 31");
    ASSERT_TRUE(ReadBody(book, body, static_cast<uint32_t>(body.size())).ok);
    EXPECT_EQ(book->GetvirtPath(), u"b.xls");
    EXPECT_EQ(book->Getrgst().size(), 5u);
    EXPECT_EQ(ToHex(WriteBody(book)), ToHex(body));
    EXPECT_TRUE(SupBook::CreateAddInReferencing()->IsAddInReferencing());
}

TEST(XLSNameRecords, XTITable)
{
    Ref<ExternSheet> table = ExternSheet::Create();
    std::vector<uint8_t> body = Hex("03 00 00 00 00 00 00 00 00 00 01 00 01 00");
    ASSERT_TRUE(ReadBody(table, body, 14).ok);
    EXPECT_EQ(table->GetNumXTIs(), 2);
    EXPECT_EQ(ToHex(WriteBody(table)), "02 00 00 00 00 00 00 00 00 00 01 00 01 00");
    EXPECT_EQ(table->GetXTIIndexForBoundSheet(1, 0, false), 1);
    EXPECT_EQ(table->GetXTIIndexForBoundSheet(2, 0, false), ExternSheet::kNone);
    EXPECT_EQ(table->GetXTIIndexForBoundSheet(2, 0, true), 2);
    EXPECT_EQ(table->GetDataLength(), 20u);
    EXPECT_EQ(table->GetNumXTIs(), 3);

    Ref<ExternSheet> empty = ExternSheet::Create();
    EXPECT_EQ(empty->GetXTIIndexForSupBook(1, true), 0);
    EXPECT_EQ(ToHex(WriteBody(empty)), "01 00 01 00 fe ff fe ff");

    body = Hex("02 00 00 00 02 00 04 00 00 00 03 00 03 00");
    ASSERT_TRUE(ReadBody(table, body, 14).ok);
    EXPECT_EQ(table->GetBoundSheetIndexForXTI(0, 0), ExternSheet::kNoSheet);
    EXPECT_EQ(table->GetBoundSheetIndexForXTI(1, 0), 3u);
    EXPECT_EQ(table->GetBoundSheetIndexForXTI(1, 1), ExternSheet::kNoSheet);
    EXPECT_TRUE(table->DeleteXTI(0));
    int16_t first = 0, last = 0;
    ASSERT_TRUE(table->GetXTI(0, nullptr, &first, &last));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(table->GetNumXTIs(), 2);
    // Entries past the table are neither read nor written.
    std::vector<uint8_t> before = WriteBody(table);
    EXPECT_FALSE(table->SetXTI(2, 0, 0, 0));
    EXPECT_FALSE(table->DeleteXTI(0xFFFF));
    EXPECT_FALSE(table->GetXTI(2, nullptr, nullptr, nullptr));
    EXPECT_EQ(ToHex(WriteBody(table)), ToHex(before));

    // A body without its count word is an empty table, written as read.
    body = Hex("07");
    ASSERT_TRUE(ReadBody(table, body, 1).ok);
    EXPECT_EQ(table->GetNumXTIs(), 0);
    EXPECT_EQ(ToHex(WriteBody(table)), "07");
    EXPECT_EQ(table->GetXTIIndexForBoundSheet(0, 0, true), 0);
    EXPECT_EQ(ToHex(WriteBody(table)), "01 00 00 00 00 00 00 00");
}

TEST(XLSNameRecords, ExternalNames)
{
    Ref<ExternName> udf = ExternName::CreateAddInUdf(u"MyFunc");
    EXPECT_EQ(udf->Getbody().size(), 14u);
    EXPECT_EQ(WriteRecord(udf, ExternName::kRecordNumber).size(), 4u + 16u);
    ASSERT_TRUE(udf->GetName());
    EXPECT_EQ(*udf->GetName(), u"MyFunc");

    Ref<ExternName> read = ExternName::Create();
    std::vector<uint8_t> body = Hex("00 00 00 00 00 00 03 00 41 42 43 02 00 1c 17");
    ASSERT_TRUE(ReadBody(read, body, static_cast<uint32_t>(body.size())).ok);
    ASSERT_TRUE(read->GetName());
    EXPECT_EQ(*read->GetName(), u"ABC");

    body = Hex("10 00 00 00 00 00 03 00 41 42 43");
    ASSERT_TRUE(ReadBody(read, body, static_cast<uint32_t>(body.size())).ok);
    EXPECT_FALSE(read->GetName());
    EXPECT_EQ(ToHex(WriteBody(read)), ToHex(body));

    // A name count past the body leaves the name out; the bytes stay.
    body = Hex("00 00 00 00 00 00 09 00 41 42");
    ASSERT_TRUE(ReadBody(read, body, static_cast<uint32_t>(body.size())).ok);
    EXPECT_FALSE(read->GetName());
    EXPECT_EQ(ToHex(WriteBody(read)), ToHex(body));
}

} // namespace
