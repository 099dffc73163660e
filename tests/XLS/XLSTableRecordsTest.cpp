// The table data of a table record, with its column items, filters and
// sort conditions: read and written back byte for byte, bounded by the
// body, and kept in step with the columns inserted into or deleted from
// the middle of the table.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/XLS/XLSAutoFilterRecords.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSFeatureRecords.h"
#include "Engine/XLS/XLSGlobalSubstream.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSTableRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "XLS/tool/XLSNormalisations.h"
#include "XLSTestSupport.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// Little-endian bytes for the layouts below.
struct Bytes {
    // Bytes in write order. Each appending method returns *this, so a record layout reads left to
    // right as one chain of fields.
    std::vector<uint8_t> b;
    // Keeps just the low eight bits of v. U16 and U32 rely on that cut: they pass the value
    // unmasked and shift the next part down, so U32(0x40140000) appends 00 00 14 40.
    Bytes& U8(uint32_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    Bytes& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    // A 16-bit count, a flags byte and 8-bit characters.
    Bytes& Str(const std::string& text)
    {
        // The count is the number of bytes in text, which equals the number of characters as long
        // as the text is ASCII. Str("Sales") takes 2 + 1 + 5 = 8 bytes, a sum the offsets in the
        // tests further down build on.
        U16(static_cast<uint32_t>(text.size())).U8(0);
        b.insert(b.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Raw(const std::vector<uint8_t>& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

// A filter "= 5" or "begins abc": a number operand, then a string of three
// characters.
std::vector<uint8_t> AutoFilterBody()
{
    // 28 bytes in all: two 16-bit words, two operands of ten bytes each, then the string's flags
    // byte and its three characters. An operand is a type byte, a comparison byte and two 32-bit
    // words.
    Bytes f;
    f.U16(1).U16(0x0005);
    // The two words are the low and high halves of a double: 0x40140000 above 0 is 5.0.
    f.U8(0x04).U8(2).U32(0).U32(0x40140000);
    // For a string operand the second word holds the character count, here 3, and the characters
    // follow after both operands. The count's low byte lands at offset 4 + 10 + 6 = 20, where a
    // later test overwrites it.
    f.U8(0x06).U8(2).U32(0).U32(3);
    f.U8(0);
    f.Raw({ 'a', 'b', 'c' });
    return f.b;
}

// The choices that decide which optional parts TableData and Column write. The defaults switch on
// nearly everything; a test starts from them and changes the few members it is about.
struct TableShape {
    // Picks the source-specific part of each column: 1 writes the list-server block, 3 writes one
    // 32-bit number, and other values write nothing.
    uint32_t lt = 1;
    uint32_t flags = TableFeatureType::kAutoFilter | TableFeatureType::kDeletedIds | TableFeatureType::kSPName
        | TableFeatureType::kChangedIds | TableFeatureType::kEntryId | TableFeatureType::kInvalidCells;
    // Zero means no header row on the sheet, and then every column carries a cached header, except
    // in a single-cell table.
    uint32_t crwHeader = 0;
    // Non-zero, but not 1: the table keeps just whether there is a totals row and writes 1 back.
    // Tests that compare bytes therefore patch offset 12 of what they expect.
    uint32_t crwTotals = 7;
    // Every own part: XML map, both formulas, the totals label and the
    // cached header's style name.
    uint32_t columnFlags = Feat11FieldDataItem::kXmap | Feat11FieldDataItem::kFormula
        | Feat11FieldDataItem::kTotalFormula | Feat11FieldDataItem::kTotalArray | Feat11FieldDataItem::kStyleName
        | Feat11FieldDataItem::kTotalLabel;
    // One column item per caption. Identifiers follow the position, starting at 1, so the default
    // columns are 1 and 2.
    std::vector<std::string> captions { "Amount", "Amount2" };
    // The list-server default: its type and whether it is there.
    uint8_t defaultType = 1;
    // Whether the cached header holds formats.
    bool cachedFormats = true;
};

// One column item of the shape, with formats of both kinds, a filter, two
// XML map entries, a calculated formula =B3 and a totals formula SUM.
void Column(Bytes& t, const TableShape& shape, uint32_t id, const std::string& caption)
{
    const bool singleCell = shape.flags & TableFeatureType::kSingleCell;
    const std::vector<uint8_t> dxfn(6, 0);
    // Nine 32-bit words, 36 bytes. The fourth, 9, reads back as the totals function. The fifth, at
    // offset 16, and the eighth are the byte counts of the two formats written below and must
    // match their six bytes each.
    t.U32(id).U32(2).U32(3).U32(9).U32(6).U32(0xFFFFFFFF).U32(shape.columnFlags).U32(6).U32(0xFFFFFFFF);
    t.Str(std::to_string(id));
    // A single-cell table has no caption, so its items go straight from the field name to the
    // formats.
    if (!singleCell)
        t.Str(caption);
    t.Raw(dxfn).Raw(dxfn);
    if (shape.flags & TableFeatureType::kAutoFilter) {
        std::vector<uint8_t> filter = AutoFilterBody();
        // The filter's length, 28, comes first, then a 16-bit 0xFFFF. A later test finds this spot
        // by the bytes 1C 00 00 00 FF FF, so a change to the filter's size must be carried over
        // there.
        t.U32(static_cast<uint32_t>(filter.size())).U16(0xFFFF).Raw(filter);
    }
    if (shape.columnFlags & Feat11FieldDataItem::kXmap) {
        // The number of map entries, each with two 32-bit words and a path. The count and the
        // first entry's start form the byte pattern that a later test searches for.
        t.U16(2);
        t.U32(1).U32(7).Str("/r/a");
        t.U32(0).U32(8).Str("/r/b");
    }
    // Five token bytes behind their count: a cell reference, row index 2, then column 1 with both
    // relative bits set (0xC001), which is B3. The row's low byte is token byte 1, the one that
    // changes when rows are inserted above.
    if (shape.columnFlags & Feat11FieldDataItem::kFormula)
        t.U16(5).Raw({ 0x24, 0x02, 0x00, 0x01, 0xC0 });
    // Two bytes of count and four of tokens, 6 in all. Together with the 8 bytes of the label
    // below, this is what a column loses when its totals row is cleared. The kTotalArray flag adds
    // no bytes of its own here.
    if (shape.columnFlags & Feat11FieldDataItem::kTotalFormula)
        t.U16(4).Raw({ 0x1E, 0x05, 0x00, 0x15 });
    if (shape.columnFlags & Feat11FieldDataItem::kTotalLabel)
        t.Str("Total");
    if (shape.lt == 1) {
        // A fixed 16 bytes, followed by a default value whose form depends on the type byte: a
        // string for 1, a 32-bit number for 2, a double for 3 (here 10.0), and nothing for others
        // such as 7. The 0x40 bit goes with the formula string written after the default.
        t.U32(0x409).U32(2).U32(0x11).U8(0x10 | 0x40).U8(shape.defaultType).U16(0);
        if (shape.defaultType == 1)
            t.Str("dflt");
        else if (shape.defaultType == 2)
            t.U32(1);
        else if (shape.defaultType == 3)
            t.U32(0).U32(0x40240000);
        t.Str("=1+1").U32(0);
    } else if (shape.lt == 3) {
        t.U32(77);
    }
    // The cached header stands in for a header row that is not on the sheet. Its format may be
    // empty, which still takes a 32-bit zero count, and the style name follows just when its flag
    // is set.
    if (!shape.crwHeader && !singleCell) {
        if (shape.cachedFormats)
            t.U32(6).Raw(dxfn);
        else
            t.U32(0);
        if (shape.columnFlags & Feat11FieldDataItem::kStyleName)
            t.Str("Hdr");
    }
}

std::vector<uint8_t> TableData(const TableShape& shape)
{
    Bytes t;
    // The fixed head of 28 bytes. The totals word sits at offset 12, and the 9 at offset 16 is the
    // next field identifier, deliberately distinct from the identifiers 1 and 2 in use.
    t.U32(shape.lt).U32(4).U32(shape.crwHeader).U32(shape.crwTotals).U32(9).U32(0x40).U16(0x1FA9).U16(0);
    // Flags and four zero words fill offsets 28 to 47, and the 16 counting bytes below fill 48 to
    // 63, so the table name starts at 64.
    t.U32(shape.flags).U32(0).U32(0).U32(0).U32(0);
    for (int i = 0; i < 16; ++i)
        t.U8(i);
    t.Str("Sales");
    t.U16(static_cast<uint32_t>(shape.captions.size()));
    if (shape.flags & TableFeatureType::kSPName)
        t.Str("site");
    if (shape.flags & TableFeatureType::kEntryId)
        t.Str("1");
    // The items come after the optional names and before the three lists. With the default shape
    // the first starts at 64 + 8 + 2 + 7 + 4 = 85 and takes 198 bytes, the second 199 because its
    // caption is one character longer.
    for (size_t i = 0; i < shape.captions.size(); ++i)
        Column(t, shape, static_cast<uint32_t>(i + 1), shape.captions[i]);
    // An empty list still writes its zero count, so the part takes two bytes when its flag is set.
    if (shape.flags & TableFeatureType::kDeletedIds)
        t.U16(0);
    if (shape.flags & TableFeatureType::kChangedIds)
        t.U16(2).U32(5).U32(6);
    // A count and three pairs of 32-bit words, 2 + 3 * 8 = 26 bytes. This is the last part, which
    // lets a test locate the lists by counting back from the end.
    if (shape.flags & TableFeatureType::kInvalidCells)
        t.U16(3).U32(1).U32(0).U32(2).U32(1).U32(3).U32(0);
    return t.b;
}

// A table over B3:(B + columns - 1)7, its range meant (fFrtRef).
std::vector<uint8_t> Feature11Body(const std::vector<uint8_t>& data, uint16_t columns, uint32_t cbFeatData = 0)
{
    Bytes r;
    // Column indices start at 0 and the table starts at B (1), so two columns give a last index of
    // 2, which is C.
    const uint16_t last = static_cast<uint16_t>(1 + columns - 1);
    r.U16(0x0872).U16(1).U16(2).U16(6).U16(1).U16(last);
    // After the 12 bytes above, cbFeatData falls at 12 + 2 + 1 + 4 + 2 = 21, where the record test
    // looks for it.
    r.U16(5).U8(0).U32(0).U16(1).U32(cbFeatData).U16(0);
    // The single range the table covers. It ends at offset 35, so the table data begins there, and
    // a body cut at exactly 35 bytes holds none.
    r.U16(2).U16(6).U16(1).U16(last);
    return r.Raw(data).b;
}

// Reads table data that is expected to be valid. The end offset must equal the size, so bytes left
// over count as a failure just as a refused read does. The checks don't stop the test, and the
// table is returned either way.
Ref<TableFeatureType> ReadTable(const std::vector<uint8_t>& data)
{
    Ref<TableFeatureType> table = TableFeatureType::Create();
    Parsed parsed = ReadBody(*table, data, static_cast<uint32_t>(data.size()));
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.endOffset, data.size());
    return table;
}

// Runs each shape through read, length and write. GetDataLength has to agree with the bytes
// written, and the presence of each optional object has to follow the same conditions that Column
// used to lay out the bytes.
TEST(XLSTableRecords, EveryOptionalColumnPartReadsAndWritesBackByteForByte)
{
    struct Case {
        const char* what;
        TableShape shape;
    };
    std::vector<Case> cases;
    cases.push_back({ "list-server table without a header row, every part", TableShape() });
    TableShape external;
    external.lt = 3;
    external.crwHeader = 1;
    cases.push_back({ "external-data table with a header row", external });
    TableShape single;
    single.flags |= TableFeatureType::kSingleCell;
    // One item with an empty caption, since Column leaves the caption out for this kind of table.
    // The caption check below is skipped for the same reason.
    single.captions = { "" };
    cases.push_back({ "single-cell table", single });
    TableShape bare;
    bare.lt = 0;
    bare.flags = 0;
    bare.columnFlags = 0;
    bare.crwHeader = 1;
    cases.push_back({ "plain range, no optional part", bare });
    TableShape noStyle;
    noStyle.columnFlags &= ~Feat11FieldDataItem::kStyleName;
    noStyle.cachedFormats = false;
    cases.push_back({ "no header row, a cached header without formats or style name", noStyle });
    // Type 2 has a 32-bit default, 3 a double, and 7 no value at all, so a reader that took a
    // value for an unknown type would run out of step with the fields after it.
    for (uint8_t type : { 2, 3, 7 }) {
        TableShape other;
        other.defaultType = type;
        cases.push_back({ "list-server default of another type", other });
    }
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        std::vector<uint8_t> data = TableData(item.shape);
        Ref<TableFeatureType> table = ReadTable(data);
        EXPECT_EQ(table->GetDataLength(), data.size());
        std::vector<uint8_t> expected = data;
        // The low byte of the totals word: 7 was read and 1 is written back. Every other byte has
        // to come back unchanged.
        expected[12] = item.shape.crwTotals ? 1 : 0;
        EXPECT_EQ(ToHex(WriteBody(*table)), ToHex(expected));
        EXPECT_EQ(table->GetrgbName(), u"Sales");
        ASSERT_EQ(table->CountFields(), item.shape.captions.size());
        Feat11FieldDataItem* column = table->GetField(0);
        EXPECT_EQ(column->GetstrFieldName(), u"1");
        const bool singleCell = item.shape.flags & TableFeatureType::kSingleCell;
        // A cached header exists exactly when the table has neither a header row nor the
        // single-cell flag.
        EXPECT_EQ(column->GetdskHdrCache() != nullptr, !item.shape.crwHeader && !singleCell);
        EXPECT_EQ(column->GetAutoFilter() != nullptr, (item.shape.flags & TableFeatureType::kAutoFilter) != 0);
        EXPECT_EQ(column->GetwssInfo() != nullptr, item.shape.lt == 1);
        if (!singleCell) {
            EXPECT_EQ(String::Create(column->GetstrCaption())->UTF8(), item.shape.captions[0]);
        }
        if (item.shape.lt == 3) {
            EXPECT_EQ(column->Getqsif(), 77u);
        }
    }

    // The whole record: table data after the ranges, cbFeatData 0 kept 0
    // and a non-zero one written as the data's length.
    std::vector<uint8_t> data = TableData(TableShape());
    // A stored length of 3 does not match the data, yet the record reads all of it. On writing, a
    // non-zero length is replaced by the real one, 520 for the default shape, while 0 stays 0.
    for (uint32_t cbFeatData : { 0u, 3u }) {
        std::vector<uint8_t> body = Feature11Body(data, 2, cbFeatData);
        Ref<Feature11> record = Feature11::Create();
        ASSERT_TRUE(ReadBody(*record, body, static_cast<uint32_t>(body.size())).ok);
        ASSERT_TRUE(record->GetrgbFeat());
        std::vector<uint8_t> written = WriteBody(*record);
        ASSERT_EQ(written.size(), body.size());
        // Joins the two low bytes of the 32-bit length at offset 21; 520 comes back as 08 02.
        EXPECT_EQ(written[21] | written[22] << 8, cbFeatData ? static_cast<int>(data.size()) : 0);
    }
}

TEST(XLSTableRecords, ColumnPartsReadAsTheirFields)
{
    Ref<TableFeatureType> table = ReadTable(TableData(TableShape()));
    EXPECT_EQ(table->GetcSPName(), u"site");
    EXPECT_EQ(table->GetentryId(), u"1");
    ASSERT_TRUE(table->GetidChanged() && table->GetidDeleted() && table->GetcellInvalid());
    EXPECT_EQ(table->GetidChanged()->GetIds(), (std::vector<uint32_t> { 5, 6 }));
    EXPECT_TRUE(table->GetidDeleted()->GetIds().empty());
    EXPECT_EQ(table->GetidDeleted()->GetDataLength(), 2u);
    // The two-byte count plus three pairs of eight bytes. Index 2 below is the last pair, whose
    // first word is 3.
    EXPECT_EQ(table->GetcellInvalid()->GetDataLength(), 26u);
    EXPECT_EQ(table->GetcellInvalid()->GetCell(2)->GetidxRow(), 3u);
    Feat11FieldDataItem* column = table->GetField(1);
    EXPECT_EQ(column->GetstrCaption(), u"Amount2");
    EXPECT_EQ(column->GetstrTotal(), u"Total");
    ASSERT_TRUE(column->GetrgXmap());
    ASSERT_EQ(column->GetrgXmap()->CountEntries(), 2u);
    EXPECT_EQ(column->GetrgXmap()->GetEntry(1)->Getdetails()->GetrgbXPath(), u"/r/b");
    AutoFilter* filter = column->GetAutoFilter()->GetrecAutoFilter();
    ASSERT_TRUE(filter);
    // The filter's string belongs to its second operand, so it must appear as the second string
    // even though no first string was read.
    EXPECT_EQ(filter->Getstr2(), u"abc");
    EXPECT_EQ(column->GetwssInfo()->GetstrFormula(), u"=1+1");
    ASSERT_TRUE(column->GetwssInfo()->GetrgbDVStr());
    EXPECT_EQ(column->GetwssInfo()->GetrgbDVStr()->GetString(), u"dflt");
    EXPECT_EQ(column->GetdskHdrCache()->GetstrStyleName(), u"Hdr");
    ASSERT_TRUE(column->GetFormula() && column->GetTotalFormula());
    EXPECT_EQ(column->GetFormula()->GetCCE(), 5);

    // A list-server default of type 3 is 28 bytes without a formula; one of
    // type 7 holds no value.
    for (auto [type, length] : { std::pair<uint8_t, uint32_t> { 3, 28 }, { 7, 20 } }) {
        Bytes info;
        // The flags byte lacks 0x40 here, so no formula string follows the default. Lengths are 16
        // + 8 + 4 = 28 with a double and 16 + 4 = 20 without a value.
        info.U32(0).U32(0).U32(0).U8(0x10).U8(type).U16(0);
        if (type == 3)
            info.U32(0).U32(0x3FF00000);
        info.U32(0);
        Ref<Feat11WSSListInfo> wss = Feat11WSSListInfo::Create();
        ASSERT_TRUE(ReadBody(*wss, info.b, static_cast<uint32_t>(info.b.size())).ok);
        EXPECT_EQ(wss->GetDataLength(), length);
        EXPECT_EQ(ToHex(WriteBody(*wss)), ToHex(info.b));
        if (type == 3) {
            EXPECT_EQ(wss->GetrgbDVXnum(), 1.0);
        }
    }
}

// A clone has to copy the objects a column points to, since sharing one would let an edit to
// either column show up in the other. The pointers are compared first, then an edit is made on one
// side.
TEST(XLSTableRecords, ClonedColumnsOwnTheirPartsAndClearingTheTotalsRowShrinksThem)
{
    Ref<TableFeatureType> table = ReadTable(TableData(TableShape()));
    Feat11FieldDataItem* column = table->GetField(0);
    RefPtr<XLSRecord> cloned = column->Clone();
    auto* copy = DynamicCast<Feat11FieldDataItem>(cloned.get());
    ASSERT_TRUE(copy);
    // The length takes the table as an argument because the item's layout depends on it: the
    // table's flags, source type and header row decide whether caption, filter, list-server block
    // and cached header are there.
    EXPECT_EQ(copy->GetDataLength(*table), column->GetDataLength(*table));
    EXPECT_NE(copy->GetrgXmap(), column->GetrgXmap());
    EXPECT_EQ(copy->GetrgXmap()->CountEntries(), 2u);
    EXPECT_NE(copy->GetrgXmap()->GetEntry(0), column->GetrgXmap()->GetEntry(0));
    ASSERT_TRUE(copy->GetwssInfo()->GetrgbDVStr());
    EXPECT_EQ(copy->GetwssInfo()->GetrgbDVStr()->GetString(), u"dflt");
    AutoFilter* filter = copy->GetAutoFilter()->GetrecAutoFilter();
    ASSERT_TRUE(filter);
    EXPECT_NE(filter, column->GetAutoFilter()->GetrecAutoFilter());
    // Changes the second word of the copy's number. The original must still hold 0x40140000, the
    // high half of 5.0.
    filter->Getdoper1()->SetvtValue2(9);
    EXPECT_EQ(column->GetAutoFilter()->GetrecAutoFilter()->Getdoper1()->GetvtValue2(), 0x40140000u);

    const uint32_t before = copy->GetDataLength(*table);
    copy->ClearTotalRow();
    // The totals formula (count and four bytes) and the label "Total".
    EXPECT_EQ(copy->GetDataLength(*table), before - 6 - 8);
    EXPECT_FALSE(copy->HasFlag(Feat11FieldDataItem::kTotalFormula));
    EXPECT_FALSE(copy->HasFlag(Feat11FieldDataItem::kTotalArray));
    EXPECT_FALSE(copy->HasFlag(Feat11FieldDataItem::kTotalLabel));
    // The totals function survives the clearing; the formula, the label and their flags do not.
    EXPECT_EQ(copy->Getilta(), 9u);
    EXPECT_FALSE(copy->GetTotalFormula());
}

std::vector<std::u16string> Captions(const TableFeatureType& table)
{
    // Captions in column order, so one comparison checks the number of items, their text and their
    // positions.
    std::vector<std::u16string> captions;
    for (uint32_t i = 0; i < table.CountFields(); ++i)
        captions.push_back(table.GetField(i)->GetstrCaption());
    return captions;
}

TEST(XLSTableRecords, ColumnsInsertedOrDeletedInsideTheTableAddOrDropTheirItems)
{
    // The table's first column is B (1): Amount at B, Amount2 at C.
    struct Case {
        const char* what;
        Ref<XLSMoveCellReferences> move;
        std::vector<std::u16string> captions;
        std::vector<uint32_t> ids;
    };
    // Only an insertion strictly inside the table adds items: at C between B and C, but not at B,
    // which pushes the table along, nor at D, just past its end. New captions take the text of the
    // column to the left with the first free number: Amount2 exists, so Amount3 and Amount4
    // follow.
    const Case cases[] = {
        { "two columns inserted between the two", XLSMoveCellReferences::InsertCols(2, 2),
            { u"Amount", u"Amount3", u"Amount4", u"Amount2" }, { 1, 3, 4, 2 } },
        { "inserted at the first column", XLSMoveCellReferences::InsertCols(1, 2), { u"Amount", u"Amount2" },
            { 1, 2 } },
        { "inserted right after the last", XLSMoveCellReferences::InsertCols(3, 1), { u"Amount", u"Amount2" },
            { 1, 2 } },
        { "deleted over the second column", XLSMoveCellReferences::DeleteCols(2, 3), { u"Amount" }, { 1 } },
        { "deleted left of the table", XLSMoveCellReferences::DeleteCols(0, 1), { u"Amount", u"Amount2" }, { 1, 2 } },
        { "deleted over both", XLSMoveCellReferences::DeleteCols(0, 5), {}, {} },
        // A block of cells moved sideways is no column of the table.
        { "cells moved right", XLSMoveCellReferences::MovedCells(2, 0, 4, 0, 2, 20), { u"Amount", u"Amount2" },
            { 1, 2 } },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        Ref<TableFeatureType> table = ReadTable(TableData(TableShape()));
        // The last two arguments place the table's first cell, column 1 and row 2, which is B3.
        // The item list has no positions of its own, so the move needs the first column to tell
        // which items it falls between. A fresh table is read for each case because the move
        // changes it.
        EXPECT_TRUE(table->MoveReferences(item.move, 1, 2));
        EXPECT_EQ(Captions(*table), item.captions);
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < table->CountFields(); ++i)
            ids.push_back(table->GetField(i)->GetidField());
        EXPECT_EQ(ids, item.ids);
        // New identifiers come from those in use, 3 and 4 after 1 and 2, and the stored next
        // identifier stays as it was read.
        EXPECT_EQ(table->GetidFieldNext(), 9u);
        // Every table still writes what it now holds.
        std::vector<uint8_t> written = WriteBody(*table);
        EXPECT_EQ(written.size(), table->GetDataLength());
        // Reading the result again proves that the written column count matches the items, also
        // when no column is left.
        Ref<TableFeatureType> reread = ReadTable(written);
        EXPECT_EQ(Captions(*reread), item.captions);
    }

    // New items: field names are their identifiers, the totals row goes
    // and the totals function stays.
    Ref<TableFeatureType> table = ReadTable(TableData(TableShape()));
    table->MoveReferences(XLSMoveCellReferences::InsertCols(2, 1), 1, 2);
    // Index 1 is the inserted column, between Amount at 0 and Amount2, now at 2. It takes over its
    // neighbour's totals function and column formula but not the neighbour's totals formula or
    // label.
    Feat11FieldDataItem* added = table->GetField(1);
    EXPECT_EQ(added->GetstrFieldName(), u"3");
    EXPECT_EQ(added->Getilta(), 9u);
    EXPECT_FALSE(added->GetTotalFormula());
    EXPECT_FALSE(added->HasFlag(Feat11FieldDataItem::kTotalLabel));
    EXPECT_TRUE(added->GetFormula());

    // The number rises past captions already there.
    TableShape taken;
    taken.captions = { "Amount", "Amount2", "Amount3" };
    Ref<TableFeatureType> three = ReadTable(TableData(taken));
    // Amount2 and Amount3 are both taken, so the two new columns get 4 and 5, although Amount3
    // stands to the right of the insertion.
    three->MoveReferences(XLSMoveCellReferences::InsertCols(2, 2), 1, 2);
    EXPECT_EQ(
        Captions(*three), (std::vector<std::u16string> { u"Amount", u"Amount4", u"Amount5", u"Amount2", u"Amount3" }));

    // A table without column items gains none.
    TableShape empty;
    empty.captions = {};
    Ref<TableFeatureType> none = ReadTable(TableData(empty));
    // The insertion point lies inside the range, but there is no neighbouring item to copy, so the
    // count must stay zero.
    none->MoveReferences(XLSMoveCellReferences::InsertCols(2, 2), 1, 2);
    EXPECT_EQ(none->CountFields(), 0u);
}

TEST(XLSTableRecords, ColumnFormulasFollowEveryMove)
{
    // =B3 from the table's first column: two rows inserted above make B5.
    Ref<TableFeatureType> table = ReadTable(TableData(TableShape()));
    Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::InsertRows(0, 2);
    EXPECT_TRUE(table->MoveReferences(move, 1, 2));
    const std::vector<uint8_t>& tokens = table->GetField(0)->GetFormula()->GetBytes();
    ASSERT_EQ(tokens.size(), 5u);
    // Byte 0 is the token's type and byte 1 the low byte of its row: index 2 plus two rows gives
    // 4, which is row 5.
    EXPECT_EQ(tokens[1], 4);
    // Without formulas a move changes nothing.
    TableShape plain;
    plain.columnFlags = 0;
    std::vector<uint8_t> data = TableData(plain);
    Ref<TableFeatureType> without = ReadTable(data);
    // True here means that the move was carried out, not that something changed; the bytes are
    // compared to show that nothing did.
    EXPECT_TRUE(without->MoveReferences(move, 1, 2));
    std::vector<uint8_t> expected = data;
    // The totals word again, normalised from 7 to 1 by the write and not by the move.
    expected[12] = 1;
    EXPECT_EQ(ToHex(WriteBody(*without)), ToHex(expected));
}

// Table data with one count damaged, and the label that names the case in a failure message.
struct Hostile {
    const char* what;
    std::vector<uint8_t> data;
};

// Replaces the 16-bit word at offset with value.
std::vector<uint8_t> WithU16(std::vector<uint8_t> bytes, size_t offset, uint16_t value)
{
    // The bytes are taken by value, so every case starts from the same intact data. Both offset
    // and offset + 1 must lie inside them.
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    return bytes;
}

size_t Find(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& what, size_t from = 0)
{
    // Returns the first match at or after from. A miss is recorded as a failure and yields the
    // size of bytes, which is not a valid index.
    auto at = std::search(bytes.begin() + static_cast<ptrdiff_t>(from), bytes.end(), what.begin(), what.end());
    EXPECT_NE(at, bytes.end());
    return static_cast<size_t>(at - bytes.begin());
}

// Damages one count at a time, then cuts the record at every length. In both parts a read must
// report failure and stop at the end of the body, without reading on into whatever follows it.
TEST(XLSTableRecords, CountsPastTheBodyAndEveryPrefixFailWithinTheBody)
{
    const std::vector<uint8_t> data = TableData(TableShape());
    const size_t name = 64;
    // The name starts at 64 and takes 3 + 5 bytes, so the column count is at 72. A change to the
    // table's name or head in TableData moves this and the offsets derived from it.
    const size_t cFieldData = name + 3 + 5;
    const size_t xmap = Find(data, { 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07 });
    // The lists end the data: the deleted ids (2 bytes), the changed ids
    // (10) and the invalid cells (26).
    const size_t invalid = data.size() - 26;
    const size_t changed = invalid - 10;
    std::vector<uint8_t> longFormat = data;
    // The first column's cbFmtAgg, after the name, count, list name and id.
    const size_t firstColumn = cFieldData + 2 + 7 + 4;
    // Turns the count 6 into 65535, far more than the 520 bytes there are.
    longFormat[firstColumn + 16] = 0xFF;
    longFormat[firstColumn + 17] = 0xFF;
    std::vector<uint8_t> shortFormat = data;
    // Five bytes for a format that needs six: the count fits in the body, so it has to be refused
    // for not holding the format.
    shortFormat[firstColumn + 16] = 5;
    const size_t filter = Find(data, { 0x1c, 0x00, 0x00, 0x00, 0xff, 0xff });
    const std::vector<Hostile> cases = {
        { "cFieldData 0xFFFF", WithU16(data, cFieldData, 0xFFFF) },
        { "XML map count 0xFFFF", WithU16(data, xmap, 0xFFFF) },
        { "changed-id count 0xFFFF", WithU16(data, changed, 0xFFFF) },
        { "invalid-cell count 0xFFFF", WithU16(data, invalid, 0xFFFF) },
        { "a format byte count past the body", longFormat },
        { "a format byte count short of its format", shortFormat },
        { "an AutoFilter byte count past the body", WithU16(data, filter, 0xFFFF) },
        { "a table name count past the body", WithU16(data, name, 0x7FFF) },
    };
    for (const Hostile& item : cases) {
        SCOPED_TRACE(item.what);
        Ref<TableFeatureType> table = TableFeatureType::Create();
        Parsed parsed = ReadBody(*table, item.data, static_cast<uint32_t>(item.data.size()));
        EXPECT_FALSE(parsed.ok);
        // A failed read still ends exactly at the body's end, so the position is known whatever
        // part was refused.
        EXPECT_EQ(parsed.endOffset, item.data.size());
        // The record holding such data fails too, and the sheet keeps it raw.
        std::vector<uint8_t> body = Feature11Body(item.data, 2);
        RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(Feature11::kRecordNumber);
        EXPECT_FALSE(ReadBody(*record, body, static_cast<uint32_t>(body.size())).ok);
    }
    const std::vector<uint8_t> body = Feature11Body(data, 2);
    // The first 35 bytes are the record's head and range, and a body that ends there reads without
    // table data. From 36 on, some table data is present and must be complete, so each longer
    // prefix fails. Feature12 is read from the same layout.
    for (uint32_t length = 35; length < body.size(); ++length) {
        RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(Feature12::kRecordNumber);
        std::vector<uint8_t> prefix(body.begin(), body.begin() + length);
        Parsed parsed = ReadBody(*record, prefix, length);
        EXPECT_EQ(parsed.endOffset, length);
        EXPECT_EQ(parsed.ok, length == 35) << length;
    }
}

TEST(XLSTableRecords, AutoFiltersReadEachStringWithItsOperandsCount)
{
    // A number and a string of three single-byte characters: 24 + 1 + 3.
    std::vector<uint8_t> body = AutoFilterBody();
    Ref<AutoFilter> filter = AutoFilter::Create();
    ASSERT_TRUE(ReadBody(*filter, body, static_cast<uint32_t>(body.size())).ok);
    EXPECT_EQ(filter->GetDataLength(), 28u);
    // The count is taken from the operand's value bytes, so it means something just for string
    // operands; for the number 5.0 it must be 0, or the reader would look for a first string.
    EXPECT_EQ(filter->Getdoper1()->GetVtValueCCH(), 0) << "a number's value bytes are no count";
    EXPECT_EQ(filter->Getdoper2()->GetVtValueCCH(), 3);
    EXPECT_EQ(ToHex(WriteBody(*filter)), ToHex(body));

    // Both strings, each with its own count.
    Bytes both;
    // The second operand's word is 0x0101, and its count is the low byte alone, 1. The first
    // string is two 8-bit characters, the second one 16-bit character, so each string must follow
    // its own flags byte as well.
    both.U16(0).U16(0).U8(6).U8(2).U32(0).U32(2).U8(6).U8(5).U32(0).U32(0x0101);
    both.U8(0).Raw({ 'x', 'y' }).U8(1).Raw({ 'Z', 0 });
    // The same filter object is read again, so the strings of the earlier read have to be
    // replaced, not kept.
    ASSERT_TRUE(ReadBody(*filter, both.b, static_cast<uint32_t>(both.b.size())).ok);
    EXPECT_EQ(filter->Getstr1(), u"xy");
    EXPECT_EQ(filter->Getstr2(), u"Z");
    EXPECT_EQ(ToHex(WriteBody(*filter)), ToHex(both.b));

    // A count past the body fails there, and so does every prefix.
    std::vector<uint8_t> past = body;
    // Offset 20 is the second operand's count: 4 bytes of head, 10 of the first operand and 6 into
    // the second. It now asks for 255 characters where three are left.
    past[20] = 0xFF;
    Parsed parsed = ReadBody(*filter, past, static_cast<uint32_t>(past.size()));
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.endOffset, past.size());
    for (uint32_t length = 0; length < body.size(); ++length) {
        std::vector<uint8_t> prefix(body.begin(), body.begin() + length);
        EXPECT_FALSE(ReadBody(*filter, prefix, length).ok) << length;
    }

    // A copy has operands of its own.
    ASSERT_TRUE(ReadBody(*filter, body, static_cast<uint32_t>(body.size())).ok);
    RefPtr<XLSRecord> cloned = filter->Clone();
    auto* copy = DynamicCast<AutoFilter>(cloned.get());
    ASSERT_TRUE(copy);
    copy->Getdoper2()->SetgrbitSign(6);
    EXPECT_EQ(filter->Getdoper2()->GetgrbitSign(), 2);
    // The comparison byte differs between the two now, so the written lengths are compared and not
    // the contents.
    EXPECT_EQ(ToHex(WriteBody(*copy)).size(), ToHex(body).size());
}

// Returns an empty vector when the stream cannot be had, which the callers take as a sign to skip
// their test.
std::vector<uint8_t> WorkbookStreamOf(const std::string& path)
{
    Ref<String> name = String::CreateFromUTF8Lossy(path);
    uint32_t length = 0;
    RefPtr<Data> stream
        = CompoundFileHelper::ReadStreamFromCompoundFile(name.get(), String::Create(u"\\Workbook").get(), &length);
    return stream ? std::vector<uint8_t>(stream->Bytes(), stream->Bytes() + stream->Length()) : std::vector<uint8_t>();
}

TEST(XLSTableRecords, TheCorpusFilterWritesBackByteForByte)
{
    std::vector<uint8_t> stream = WorkbookStreamOf(CorpusDir() + "/poi/spreadsheet/46250.xls");
    if (stream.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    size_t filters = 0;
    // Walks the stream record by record: a 16-bit number, a 16-bit body length, then the body.
    // Each step moves on by at least four bytes, so records with empty bodies don't stall the
    // loop.
    for (size_t at = 0; at + 4 <= stream.size();) {
        const uint16_t number = GetU16(stream, at), length = GetU16(stream, at + 2);
        if (number == AutoFilter::kRecordNumber) {
            std::vector<uint8_t> body(stream.begin() + at + 4, stream.begin() + at + 4 + length);
            Ref<AutoFilter> filter = AutoFilter::Create();
            ASSERT_TRUE(ReadBody(*filter, body, length).ok);
            EXPECT_EQ(ToHex(WriteBody(*filter)), ToHex(body));
            EXPECT_EQ(filter->Getstr1(), u"Enchilada");
            ++filters;
        }
        at += 4 + length;
    }
    // Without this count the test would also pass if the walk never met a filter.
    EXPECT_EQ(filters, 1u);
}

TEST(XLSTableRecords, SortConditionsKeepTheirFlagsAndReadAListOnlyForValues)
{
    struct Case {
        const char* what;
        uint16_t flags;
        int32_t cchSt;
        bool list;
        uint32_t length;
    };
    // A record without a list is 2 + 16 + 8 + 4 = 30 bytes; the list of two adds a flags byte and
    // two characters, 33. The sort kind starts at bit 11, and a list is read just when that kind
    // is 0 and the count is positive, so the icon case with a count of 2 still ends at 30.
    const Case cases[] = {
        { "values, descending, a list of two", 0x0001 | 0x8000, 2, true, 2 + 16 + 8 + 4 + 3 },
        { "an icon with a positive count: no list", 3 << 11, 2, false, 2 + 16 + 8 + 4 },
        { "a font colour", 2 << 11, 0, false, 30 },
        { "values with a negative count", 0, -1, false, 30 },
        { "values with a count of 2^31", 0, INT32_MIN, false, 30 },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        Bytes b;
        b.U16(item.flags).U32(1).U32(9).U32(2).U32(2).U32(5).U32(0).U32(static_cast<uint32_t>(item.cchSt));
        if (item.list)
            b.U8(0).Raw({ 'h', 'i' });
        Ref<SortCond12> sort = SortCond12::Create();
        Parsed parsed = ReadBody(*sort, b.b, static_cast<uint32_t>(b.b.size()));
        ASSERT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.endOffset, b.b.size());
        EXPECT_EQ(sort->GetDataLength(), item.length);
        EXPECT_EQ(ToHex(WriteBody(*sort)), ToHex(b.b));
        // In these cases the separate flag object belongs to the icon kind, 3, and is absent for
        // values (0) and font colours (2).
        EXPECT_EQ(sort->GetcfFlag() != nullptr, sort->GetsortOn() > 2);
        EXPECT_EQ(sort->GetstSslist(), item.list ? u"hi" : u"");
    }
    // A list count past the body fails at its end.
    Bytes big;
    // The largest positive count, so the sign check lets it through. In 16-bit characters it asks
    // for 4294967294 bytes while two are left, and the body's end has to stop it.
    big.U16(0).U32(1).U32(9).U32(2).U32(2).U32(5).U32(0).U32(0x7FFFFFFF).U8(1).Raw({ 'a', 0 });
    Ref<SortCond12> sort = SortCond12::Create();
    Parsed parsed = ReadBody(*sort, big.b, static_cast<uint32_t>(big.b.size()));
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.endOffset, big.b.size());
    for (uint32_t length = 0; length < 30; ++length) {
        std::vector<uint8_t> prefix(big.b.begin(), big.b.begin() + length);
        EXPECT_FALSE(ReadBody(*sort, prefix, length).ok) << length;
    }
    // The flags word read above was 0, so the result shows just what the two setters write: the
    // kind from bit 11 and descending in bit 0.
    sort->SetsortOn(3);
    sort->SetfSortDes(true);
    EXPECT_EQ(sort->GetusFlags(), (3 << 11) | 1);
}

// The corpus workbook with a table: ten columns over C46:L61.
RefPtr<XLSDocument> OpenTableWorkbook()
{
    std::vector<uint8_t> bytes = FileBytes(CorpusDir() + "/poi/spreadsheet/46137.xls");
    // A null document means that the corpus is not there, and the caller skips. A workbook that is
    // there but doesn't read is a test failure instead.
    if (bytes.empty())
        return nullptr;
    Ref<XLSDocument> document = XLSDocument::Create();
    EXPECT_TRUE(document->ReadFromData(Data::Create(bytes).get()));
    return document;
}

// Finds the first table in the document and sets sheet to the worksheet that holds it. Both
// pointers belong to the document and last no longer than it does. Check the returned pointer, not
// sheet: after a search without a result sheet is whatever the last sheet gave.
Feature11* TableOf(XLSDocument& document, XLSWorksheet*& sheet)
{
    for (uint32_t i = 0; i < document.GetNumSheets(); ++i) {
        sheet = DynamicCast<XLSWorksheet>(document.GetSheet(i));
        // The cast gives null for a sheet that is no worksheet, and the condition on sheet then
        // skips its records.
        for (uint32_t r = 0; sheet && r < sheet->GetNumRecords(); ++r) {
            XLSDocumentRecord* entry = sheet->GetRecordAt(r);
            XLSRecord* header = entry ? entry->GetXLSRecord() : nullptr;
            if (!DynamicCast<FeatHdr11>(header))
                continue;
            // Tables are not records of the sheet's own list but children of the feature header,
            // so the search goes one level down.
            for (uint32_t c = 0; c < header->CountChildRecords(); ++c)
                if (auto* table = DynamicCast<Feature11>(header->GetChildXLSRecord(c)))
                    return table;
        }
    }
    return nullptr;
}

// The text of a cell that holds a shared string, looked up by its index in the workbook's string
// table. A missing cell, another kind of value or an index without a string all give an empty
// text.
std::u16string CellText(XLSDocument& document, XLSWorksheet& sheet, uint16_t col, uint16_t row)
{
    XLSCell* cell = sheet.GetCell(col, row);
    auto* label = cell ? DynamicCast<LabelSst>(cell->GetCellValue()) : nullptr;
    RefPtr<String> text = label ? document.GetGlobalSubstream()->GetSSTString(label->Getisst()) : nullptr;
    return text ? std::u16string(text->View()) : std::u16string();
}

TEST(XLSTableRecords, TheCorpusTableWritesBackAsReadButForItsFontNames)
{
    std::vector<uint8_t> stream = WorkbookStreamOf(CorpusDir() + "/poi/spreadsheet/46137.xls");
    if (stream.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    size_t tables = 0;
    for (size_t at = 0; at + 4 <= stream.size();) {
        const uint16_t number = GetU16(stream, at), length = GetU16(stream, at + 2);
        if (number == Feature11::kRecordNumber) {
            std::vector<uint8_t> body(stream.begin() + at + 4, stream.begin() + at + 4 + length);
            Ref<Feature11> table = Feature11::Create();
            ASSERT_TRUE(ReadBody(*table, body, length).ok);
            ASSERT_TRUE(table->GetrgbFeat());
            // Nothing may be left over after the table data; unread bytes kept aside would make
            // the round trip succeed without the table having been understood.
            EXPECT_TRUE(table->GetRest().empty());
            // Its formats' fonts write their names in 8-bit characters and
            // their reserved words 0, as a rule's do.
            std::vector<uint8_t> expected(stream.begin() + at, stream.begin() + at + 4 + length);
            // The normalisation works on the whole record with its four-byte header and adjusts
            // expected in place. Its returned names must be exactly these two, so a further
            // difference shows up here. The comparison below then leaves the header out.
            EXPECT_EQ(XLSNormalise(*table, true, expected),
                (std::vector<std::string> { "dxffntd-name", "dxffntd-reserved" }));
            EXPECT_EQ(ToHex(WriteBody(*table)), ToHex(std::vector<uint8_t>(expected.begin() + 4, expected.end())));
            ++tables;
        }
        at += 4 + length;
    }
    EXPECT_EQ(tables, 1u);
}

TEST(XLSTableRecords, TheCorpusTableReadsItsColumnsAndAColumnInsertedInsideAddsItsCaption)
{
    RefPtr<XLSDocument> document = OpenTableWorkbook();
    if (!document)
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    XLSWorksheet* sheet = nullptr;
    Feature11* record = TableOf(*document, sheet);
    ASSERT_TRUE(record && sheet);
    TableFeatureType* table = record->GetrgbFeat();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetrgbName(), u"Table1");
    EXPECT_TRUE(table->GetcrwHeader());
    EXPECT_FALSE(table->GetcrwTotals());
    std::vector<std::u16string> captions = Captions(*table);
    ASSERT_EQ(captions.size(), 10u);
    EXPECT_EQ(captions[0], u"Entity Name");
    EXPECT_EQ(captions[2], u"Security Risk Score");
    EXPECT_EQ(captions[9], u"Column10");
    uint16_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    ASSERT_TRUE(record->GetCellBounds(c1, r1, c2, r2));
    // Column, row, column, row, counted from 0: C46 is 2 and 45, L61 is 11 and 60.
    EXPECT_EQ((std::vector<uint16_t> { c1, r1, c2, r2 }), (std::vector<uint16_t> { 2, 45, 11, 60 }));
    // The header row holds the captions.
    for (uint16_t i = 0; i < 10; ++i)
        EXPECT_EQ(CellText(*document, *sheet, static_cast<uint16_t>(c1 + i), r1), captions[i]) << i;

    // Two columns inserted at D: "Entity Name2" and "Entity Name3" in the
    // header cells, the table two columns wider.
    ASSERT_TRUE(sheet->InsertColumns(3, 2));
    // Taken from the record again after the insertion, so the checks look at the table the record
    // holds now.
    table = record->GetrgbFeat();
    captions = Captions(*table);
    ASSERT_EQ(captions.size(), 12u);
    EXPECT_EQ(captions[1], u"Entity Name2");
    EXPECT_EQ(captions[2], u"Entity Name3");
    EXPECT_EQ(captions[3], u"Compliance Level");
    // The table had ten columns, and the new ones go on with 11 and 12.
    EXPECT_EQ(table->GetField(1)->GetidField(), 11u);
    EXPECT_EQ(table->GetField(2)->GetidField(), 12u);
    ASSERT_TRUE(record->GetCellBounds(c1, r1, c2, r2));
    EXPECT_EQ(c2, 13);
    // Captions live both in the column items and in the header cells. The insertion has to write
    // the new ones into the sheet as well, and shift the old ones two cells to the right.
    for (uint16_t i = 0; i < 12; ++i)
        EXPECT_EQ(CellText(*document, *sheet, static_cast<uint16_t>(c1 + i), r1), captions[i]) << i;

    // Saved and read again, the table holds its twelve columns.
    RefPtr<Data> saved = document->WriteWorkbookStream();
    ASSERT_TRUE(saved);
    Ref<XLSDocument> reread = XLSDocument::Create();
    // A new document is read from the saved stream, so what follows depends on the written bytes
    // alone and not on objects in memory.
    ASSERT_TRUE(reread->ReadWorkbookStream(std::vector<uint8_t>(saved->Bytes(), saved->Bytes() + saved->Length())));
    XLSWorksheet* again = nullptr;
    Feature11* table2 = TableOf(*reread, again);
    ASSERT_TRUE(table2 && table2->GetrgbFeat());
    EXPECT_EQ(Captions(*table2->GetrgbFeat()), captions);
    // Column 4 is E, the third of the table from C, and row 45 is its header row.
    EXPECT_EQ(CellText(*reread, *again, 4, 45), u"Entity Name3");

    // Deleting three of its columns drops their items.
    ASSERT_TRUE(again->DeleteColumns(3, 3));
    EXPECT_EQ(Captions(*table2->GetrgbFeat()).size(), 9u);
    EXPECT_EQ(table2->GetrgbFeat()->GetField(1)->GetstrCaption(), u"Security Risk Score");
}

} // namespace
