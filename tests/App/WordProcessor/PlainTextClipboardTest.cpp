// The plain-text model's clipboard: its object list byte for byte, reading
// it back (and refusing bytes that do not hold one), copy and paste.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pasteboard.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmo::wp {
namespace {

// Builds small documents, turns lists of their objects into bytes and back, and pastes such lists
// into paragraphs, checking text, attributes and caret. The bytes come from
// dataFromDocumentObjects() or are put together by hand with PutListU32(), and
// documentObjectsFromData() reads them, giving an empty list when they do not hold one. The caret
// tests add paragraphs, call layout(), and then ask at() for insertion points; texts() shows the
// result as one string. Where copy and paste go through the general pasteboard, one kept in memory
// takes its place.
std::vector<uint8_t> ListBytes(Data& data)
{
    return data.Vector();
}

// Appends the value lowest byte first by shifting, so the result does not depend on the machine's
// byte order: 0x7FFFFFFF becomes FF FF FF 7F. The hand-built lists need this order to match what
// the reader expects.
void PutListU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

// The document is given the address of view, a member declared after it and so destroyed before
// it; TearDown therefore takes the view off while both still live.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        document->registerView(&view);
        document->width = 320;
    }
    void TearDown() override { document->unregisterView(&view); }
    // Adds a paragraph to the document, or to a cell when one is passed. It relies on
    // makeParagraph() giving the new paragraph a text block at index 0, unlike Paragraph::init(),
    // whose paragraphs start with no blocks.
    Paragraph& add(std::u16string_view text, DocumentObjectContainer* into = nullptr)
    {
        Paragraph& p = (into ? *into : static_cast<DocumentObjectContainer&>(*document)).makeParagraph();
        DynamicCast<TextBlock>(p.objectAtIndex(0))->setText(text);
        return p;
    }
    void layout()
    {
        document->setWidth(320);
        document->recalculateLines();
    }
    // The index counts characters over the whole paragraph, not within one block;
    // updateInsertionPoint() finds the block.
    static InsertionPoint at(Paragraph& p, uint32_t index)
    {
        InsertionPoint ip;
        p.updateInsertionPoint(ip, index);
        return ip;
    }
    // Ends each top-level object with a slash, so an empty paragraph shows as a lone "/". A table
    // shows only as "[table]"; text inside its cells has to be checked separately.
    std::string texts()
    {
        std::string out;
        for (const Ref<BaseChildObject>& child : document->objects()) {
            if (auto* p = DynamicCast<Paragraph>(child.get()))
                out += String::Create(p->textFromDocumentObject())->UTF8() + "/";
            else
                out += "[table]/";
        }
        return out;
    }

    Ref<Document> document = Document::Create();
    FixedMetricView view { 1.0 };
};

TEST_F(Clipboard, ListsByteForByte)
{
    // Even an empty list takes 12 bytes: version 1, count 0 and the container's background
    // 0xFFFFFF00, lowest byte first.
    EXPECT_EQ(ListBytes(document->dataFromDocumentObjects({})),
        (std::vector<uint8_t> { 1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF }));

    Ref<Paragraph> paragraph = Paragraph::init();
    Ref<TextBlock> block = TextBlock::Create();
    block->setText(u"hi");
    Ref<StyleChange> style = StyleChange::initWithBold(true, false, true, 3, 10.5, 0x11223344, 0xFFFFFF00);
    // The mask names two fields, yet the whole style is written. Below, 9 is the mask and 5 the
    // flags for bold and underline, and the underline survives the trip although the mask does not
    // name it.
    style->mask = StyleChange::kBold | StyleChange::kSize;
    block->setStyle(style);
    paragraph->addObject2(block);
    paragraph->m_bBulleted = true;
    paragraph->alignment = 2;
    Ref<Data> bytes = document->dataFromDocumentObjects({ paragraph });
    // 77 is 8 for version and count, 4 for the kind, 21 for the object part, 4 + 4 for the block
    // count and kind, 24 for the style, 4 + 4 for the text length and "hi", and 4 for the
    // background.
    ASSERT_EQ(bytes->Length(), 77u);
    // The length worked out ahead must equal the number of bytes really written.
    EXPECT_EQ(document->serializedLength({ paragraph }), 77u);
    const std::vector<uint8_t> expected = {
        1, 0, 0, 0, 1, 0, 0, 0, // version, count
        0, 0, 0, 0, // a paragraph
        0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, // width, margin, bulleted, number, level, align
        1, 0, 0, 0, // one block
        0, 0, 0, 0, // a text block
        9, 0, 0, 0, 5, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0, 3, 0, 0, 0, // style
        2, 0, 0, 0, 'h', 0, 'i', 0, // the text
        0x00, 0xFF, 0xFF, 0xFF, // the background
    };
    EXPECT_EQ(ListBytes(bytes), expected);

    // Read back: the empty block the paragraph is made with, then the one
    // read; 10.5 points travel as 10; a bulleted byte of 2 is true.
    std::vector<uint8_t> changed = expected;
    // Offset 20 is the bulleted byte: 8 bytes of list head, 4 of kind, then 4 each for width and
    // margin.
    changed[20] = 2;
    std::vector<Ref<DocumentObject>> list = document->documentObjectsFromData(changed);
    ASSERT_EQ(list.size(), 1u);
    auto* read = DynamicCast<Paragraph>(list[0].get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isBulleted());
    EXPECT_EQ(read->alignment, 2);
    ASSERT_EQ(read->objectCount(), 2u);
    auto* text = DynamicCast<TextBlock>(read->objectAtIndex(1));
    ASSERT_TRUE(text);
    EXPECT_EQ(String::Create(text->view())->UTF8(), "hi");
    EXPECT_EQ(text->ownStyle()->fontSize, 10);
    EXPECT_TRUE(text->ownStyle()->bold && text->ownStyle()->underline && !text->ownStyle()->italic);
    EXPECT_EQ(text->ownStyle()->color, 0x11223344u);
    EXPECT_EQ(text->ownStyle()->mask, 9);

    // Every truncation reads as nothing, never past the end.
    for (size_t cut = 0; cut < expected.size(); ++cut) {
        // The cuts run from 0 to 76 bytes. At 73 the paragraph and its text are complete and just
        // the closing background is gone, and still nothing is returned: a list is read whole or
        // not at all.
        std::vector<uint8_t> head(expected.begin(), expected.begin() + static_cast<long>(cut));
        EXPECT_TRUE(document->documentObjectsFromData(head).empty()) << cut;
    }
}

TEST_F(Clipboard, HostileListsReadAsNothing)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b;
        PutListU32(b, 1);
        PutListU32(b, 0xFFFFFFFF); // a count beyond the data
        PutListU32(b, 0);
        cases.push_back({ "a count beyond the data", b });
    }
    {
        std::vector<uint8_t> b;
        PutListU32(b, 1);
        PutListU32(b, 1);
        PutListU32(b, 0);
        // The 21 zeros are a paragraph's object part, and the 24 zeros below are a style. Both
        // must keep their exact sizes, or the oversized length would land in another field and the
        // case would test something else.
        b.insert(b.end(), 21, 0);
        PutListU32(b, 1);
        PutListU32(b, 0);
        b.insert(b.end(), 24, 0);
        PutListU32(b, 0x7FFFFFFF); // a text longer than the bytes
        cases.push_back({ "a text length beyond the data", b });
    }
    {
        // Tables in cells in tables, each with one row of one cell.
        std::vector<uint8_t> b;
        PutListU32(b, 1);
        // Each turn writes a count, a table and the version of the cell list inside it; the next
        // turn's first number is that inner list's count. The first version is written before the
        // loop for the outermost list.
        for (int depth = 0; depth < 200; ++depth) {
            PutListU32(b, 1);
            PutListU32(b, 7); // any kind but 0 is a table
            b.insert(b.end(), 21, 0);
            PutListU32(b, 1);
            PutListU32(b, 1);
            PutListU32(b, 1); // the cell list's version
        }
        cases.push_back({ "tables nested past the depth", b });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(document->documentObjectsFromData(c.bytes).empty());
        // A list also carries a background, so a refused one must leave the document's own colour
        // as it was.
        EXPECT_EQ(document->m_colBackground, 0xFFFFFF00u);
    }
}

// Converting a double to an integer type that cannot hold it is undefined in C++, so the value has
// to be brought into range first. NaN needs care of its own, since every ordering comparison with
// it is false. A size in range loses its fraction: 10.9 is written as 10.
TEST_F(Clipboard, SizesOutsideTheFieldAreClampedBeforeTheCast)
{
    struct Case {
        double size;
        uint8_t field[4];
    };
    for (Case c : { Case { std::nan(""), { 0, 0, 0, 0 } }, Case { -1, { 0, 0, 0, 0 } },
             Case { 1e300, { 0xFF, 0xFF, 0xFF, 0xFF } }, Case { 10.9, { 10, 0, 0, 0 } } }) {
        SCOPED_TRACE(c.size);
        Ref<Paragraph> paragraph = Paragraph::init();
        Ref<TextBlock> block = TextBlock::Create();
        Ref<StyleChange> style = StyleChange::Create();
        style->fontSize = c.size;
        block->setStyle(style);
        paragraph->addObject2(block);
        std::vector<uint8_t> bytes = ListBytes(document->dataFromDocumentObjects({ paragraph }));
        // The size field: after the list head, the entry's kind, the object
        // part, the block count and kind, and four fields of the style.
        const size_t at = 8 + 4 + 21 + 4 + 4 + 16;
        // The offset comes to 57, with the four size bytes at 57 to 60. A change to any part
        // before it in the format moves this sum.
        ASSERT_GE(bytes.size(), at + 4);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(at), bytes.begin() + long(at + 4)),
            std::vector<uint8_t>(c.field, c.field + 4));
    }
    Ref<Paragraph> spaced = Paragraph::init();
    // The multiplier is stored in 240ths, so 1e10 would need 2.4e12, far beyond 32 bits; it is
    // held at the largest value instead of wrapping.
    spaced->SetLineSpacingMultiplier(1e10);
    EXPECT_EQ(spaced->lineSpacing, UINT32_MAX);
}

TEST_F(Clipboard, CellListsTakeTheirBackgroundAndVersionZeroSkip)
{
    Ref<Table> table = Table::Create();
    TableCell& cell = table->addRow().addCell();
    // A colour other than the default, so the check after reading cannot pass on a cell that was
    // merely created.
    cell.SetCellBackgroundColor(0x336699FF);
    add(u"x", &cell);
    std::vector<uint8_t> bytes = ListBytes(document->dataFromDocumentObjects({ table }));
    std::vector<Ref<DocumentObject>> list = document->documentObjectsFromData(bytes);
    ASSERT_EQ(list.size(), 1u);
    auto* read = DynamicCast<Table>(list[0].get());
    ASSERT_TRUE(read && read->topLeftCell());
    EXPECT_EQ(read->topLeftCell()->m_colBackground, 0x336699FFu);
    // A cell list of version 0 has four bytes before its count.
    const size_t cellList = 8 + 4 + 21 + 4 + 4;
    // Offset 41 follows the list head, the table's kind and object part, and the row and cell
    // counts. This confirms that it is the cell list's version before the byte is changed.
    ASSERT_EQ(bytes[cellList], 1);
    bytes[cellList] = 0;
    // The filler goes between version and count. A reader that did not skip it would take
    // 0xABABABAB as the count and refuse the list.
    bytes.insert(bytes.begin() + static_cast<long>(cellList + 4), 4, 0xAB);
    list = document->documentObjectsFromData(bytes);
    ASSERT_EQ(list.size(), 1u);
    auto* skipped = DynamicCast<Table>(list[0].get());
    ASSERT_TRUE(skipped && skipped->topLeftCell());
    EXPECT_EQ(skipped->topLeftCell()->objectCount(), 1u);
}

TEST_F(Clipboard, CopyAndPaste)
{
    Paragraph& a = add(u"alpha");
    add(u"beta");
    Paragraph& c = add(u"gamma");
    Paragraph& x = add(u"XXYY");
    layout();
    a.alignment = 1;
    std::vector<Ref<DocumentObject>> three;
    // The ends are cut and the middle is whole: "pha", "beta", "gam". The copies carry their
    // paragraph's attributes, hence the alignment of 1 below.
    document->copySelection(SelectionRange(at(a, 2), at(c, 3)), three);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(
        String::Create(document->textFromSelection(SelectionRange(at(a, 2), at(c, 3))))->UTF8(), "pha\nbeta\ngam\n");
    EXPECT_EQ(DynamicCast<Paragraph>(three[0].get())->alignment, 1);
    std::vector<Ref<DocumentObject>> one;
    document->copySelection(SelectionRange(at(a, 1), at(a, 4)), one);
    // A range within one paragraph gives its text without the line end that the range over several
    // paragraphs gets after each of them.
    EXPECT_EQ(String::Create(document->textFromSelection(SelectionRange(at(a, 1), at(a, 4))))->UTF8(), "lph");

    // Three paragraphs into the middle of X: head + A's tail; B; C's head
    // + X's tail, that one with C's attributes.
    InsertionPoint ip = at(x, 2);
    document->pasteArray(three, ip);
    EXPECT_EQ(texts(), "alpha/beta/gamma/XXpha/beta/gamYY/");
    // The caret ends behind the last pasted character, before X's old tail "YY".
    EXPECT_EQ(String::Create(ip.paragraph->textToInsertionPoint(ip))->UTF8(), "gam");
    // One paragraph: typed in, no split.
    InsertionPoint ip2 = at(a, 5);
    document->pasteArray(one, ip2);
    EXPECT_EQ(texts(), "alphalph/beta/gamma/XXpha/beta/gamYY/");
    // The caret moves from 5 to 8, past the three characters of "lph".
    EXPECT_EQ(a.charIndexOfInsertionPoint(ip2), 8u);
}

TEST_F(Clipboard, PastingATableFirst)
{
    Ref<Table> table = Table::Create();
    add(u"cell", &table->addRow().addCell());
    Ref<Paragraph> after = Paragraph::initWithText(u"tail");
    struct Case {
        const char* name;
        uint32_t caret;
        const char* result;
    };
    // The pasted paragraph "tail" joins whatever follows the caret: all of "host" at caret 0, "st"
    // at caret 2. The table is never joined to text, so "ho" stays a paragraph of its own before
    // it.
    for (Case c : { Case { "at a paragraph's start: before it whole", 0, "[table]/tailhost/" },
             Case { "inside: the paragraph splits around the objects", 2, "ho/[table]/tailst/" } }) {
        SCOPED_TRACE(c.name);
        document->removeAllObjects();
        Paragraph& host = add(u"host");
        layout();
        InsertionPoint ip = at(host, c.caret);
        document->pasteArray({ table, after }, ip);
        EXPECT_EQ(texts(), c.result);
    }
}

// A pasteboard in memory that keeps its items in the order they arrive, so a test can check types
// and order.
class ListPasteboard final : public Pasteboard {
public:
    void setData(Ref<Data> bytes, std::string_view type) override
    {
        // Setting data drops all earlier items, while addItems() only appends. A writer of several
        // types must therefore set the first and add the rest.
        items.clear();
        items.emplace_back(std::string(type), std::move(bytes));
    }
    void addItems(const std::vector<std::pair<std::string, Ref<Data>>>& more) override
    {
        items.insert(items.end(), more.begin(), more.end());
    }
    RefPtr<Data> dataForPasteboardType(std::string_view type) override
    {
        // The first item of the type wins; a type not held gives null.
        for (auto& [name, bytes] : items) {
            if (name == type)
                return bytes.get();
        }
        return nullptr;
    }
    std::vector<std::pair<std::string, Ref<Data>>> items;
};

TEST_F(Clipboard, ThePasteboardHoldsTheListThenItsText)
{
    Paragraph& a = add(u"copy me");
    layout();
    ListPasteboard board;
    // The general pasteboard now points at a local object, so the test sets it back to null at its
    // end, before the board is destroyed.
    Pasteboard::setGeneralPasteboard(&board);
    document->copySelection(SelectionRange(at(a, 0), at(a, 4)));
    ASSERT_EQ(board.items.size(), 2u);
    EXPECT_EQ(board.items[0].first, kDocumentPasteboardType);
    EXPECT_EQ(board.items[1].first, kPlainTextPasteboardType);
    EXPECT_EQ(std::string(board.items[1].second->Bytes(), board.items[1].second->Bytes() + 4), "copy");
    InsertionPoint ip = at(a, 7);
    EXPECT_EQ(document->pasteAtInsertionPoint(ip).size(), 1u);
    EXPECT_EQ(texts(), "copy mecopy/");
    // Foreign bytes paste nothing.
    board.setData(Data::Create(std::vector<uint8_t> { 1, 2, 3 }), kDocumentPasteboardType);
    // setData() above also removed the plain text, so there is no other item to paste from.
    EXPECT_TRUE(document->pasteAtInsertionPoint(ip).empty());
    EXPECT_EQ(texts(), "copy mecopy/");
    Pasteboard::setGeneralPasteboard(nullptr);
}

TEST_F(Clipboard, CopyingIntoATableTakesItWholeAndLinksArriveAsText)
{
    Paragraph& a = add(u"lead");
    Ref<HyperTextBlock> link = HyperTextBlock::Create();
    link->setText(u"site");
    link->setStyle(StyleChange::Create());
    link->urlString = String::Create(u"http://a.example/");
    a.addObject2(link);
    Table& t = document->makeTable();
    add(u"in", &t.addRow().addCell());
    layout();
    // The range ends inside the table's first cell. The table then counts as one object, copied
    // whole, and adds nothing to the selection's text.
    SelectionRange range(at(a, 2), at(*DynamicCast<Paragraph>(t.topLeftCell()->firstDocumentObject()), 1));
    std::vector<Ref<DocumentObject>> list;
    document->copySelection(range, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(DynamicCast<Table>(list[1].get()));
    EXPECT_EQ(String::Create(document->textFromSelection(range))->UTF8(), "adsite\n");
    // The link travels as a text block, its URL left behind.
    std::vector<Ref<DocumentObject>> back
        = document->documentObjectsFromData(document->dataFromDocumentObjects({ Ref<DocumentObject>(a) })->Span());
    ASSERT_EQ(back.size(), 1u);
    // Takes the last block because a paragraph read back starts with an empty block of its own.
    BaseChildObject* last = back[0]->objectAtIndex(static_cast<int64_t>(back[0]->objectCount()) - 1);
    // A link is a text block too, so the first cast alone would also succeed for a link that had
    // been kept.
    EXPECT_TRUE(DynamicCast<TextBlock>(last) && !DynamicCast<HyperTextBlock>(last));
    EXPECT_EQ(String::Create(DynamicCast<TextBlock>(last)->view())->UTF8(), "site");
}

} // namespace
} // namespace kelmo::wp
