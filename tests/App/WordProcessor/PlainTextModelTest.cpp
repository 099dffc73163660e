// The plain-text model's tree: units, nodes, paragraphs, containers and the
// document root.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <gtest/gtest.h>

namespace kelmo::wp {
namespace {

TEST(PlainTextModel, UnitConversionsTruncateTowardZero)
{
    struct Case {
        int32_t twips, units;
    };
    // -17 tells truncation from flooring, since a floor would give -1. -36 is exactly two units of
    // 18 twips and would give -2 under either rule.
    for (Case c : { Case { 1440, 80 }, Case { 17, 0 }, Case { -17, 0 }, Case { 18, 1 }, Case { -36, -2 } })
        EXPECT_EQ(IPHONE_TWIPS_TO_PIXELS(c.twips), c.units) << c.twips;
    EXPECT_EQ(IPHONE_PIXELS_TO_TWIPS(1), 18);
    EXPECT_EQ(IPHONE_PIXELS_TO_TWIPS(30), 540);
    Ref<Paragraph> paragraph = Paragraph::init();
    // The margin is held in units, not twips: 540 / 18 = 30. The trip back is exact only because
    // 540 is a multiple of 18.
    paragraph->setLeftMarginTwips(540);
    EXPECT_EQ(paragraph->leftMargin, 30);
    EXPECT_EQ(paragraph->leftMarginTwips(), 540);
}

// A view reduced to its scale factor. The tests keep it on the stack and hand the document its
// address, so it has to be unregistered before it goes out of scope.
class ZoomedView final : public RegisteredDocumentView {
public:
    explicit ZoomedView(double scale) : m_scale(scale) { }
    double getScaleFactor() const override { return m_scale; }

private:
    double m_scale;
};

TEST(PlainTextModel, ScaledMarginsFollowTheRegisteredView)
{
    Ref<Document> document = Document::Create();
    Paragraph& paragraph = document->makeParagraph();
    paragraph.leftMargin = 20;
    EXPECT_EQ(paragraph.leftMarginScaled(), 0); // no view yet
    // The second scale is chosen so that the product has a fraction: 20 * 1.5 is 30 exactly, while
    // 20 * 1.49 is 29.8 and must come out as 29, cut and not rounded.
    ZoomedView wide(1.5), narrower(1.49);
    document->registerView(&wide);
    EXPECT_EQ(paragraph.leftMarginScaled(), 30);
    // Unregistering takes effect only for the view that is registered. With any other it leaves
    // the current one in place, so the factor stays 1.5.
    document->unregisterView(&narrower); // not the registered one
    EXPECT_EQ(document->GetViewScaleFactor(), 1.5);
    document->unregisterView(&wide);
    document->registerView(&narrower);
    EXPECT_EQ(paragraph.leftMarginScaled(), 29);
    // With the flag off the margin comes back as stored, 20, although a view at 1.49 is still
    // registered.
    paragraph.scaleLeftAndRightMargins = false;
    EXPECT_EQ(paragraph.leftMarginScaled(), 20);
    document->unregisterView(&narrower);
}

TEST(PlainTextModel, NodesOwnChildrenAndLookThemUp)
{
    Ref<Document> document = Document::Create();
    // The index is signed and checked at both ends: -1 and an index equal to the child count give
    // null, so callers can step past an end and test the result.
    EXPECT_EQ(document->objectAtIndex(-1), nullptr);
    EXPECT_EQ(document->objectAtIndex(0), nullptr);
    EXPECT_TRUE(document->isEmpty());
    EXPECT_FALSE(document->containsTable());
    EXPECT_EQ(document->firstDocumentObject(), nullptr);
    Paragraph& first = document->makeParagraph();
    Table& table = document->makeTable();
    EXPECT_EQ(document->objectAtIndex(2), nullptr);
    EXPECT_TRUE(document->containsTable());
    EXPECT_FALSE(document->isEmpty());
    EXPECT_EQ(document->nextDocumentObject(&first), &table);
    EXPECT_EQ(document->previousDocumentObject(&first), nullptr);
    TableCell& cell = table.addRow().addCell();
    Paragraph& inner = cell.makeParagraph();
    // The level counts the tables around a node, not its depth in the tree: the paragraph sits
    // under cell, row and table, which makes one.
    EXPECT_EQ(inner.tableLevel(), 1);
    EXPECT_EQ(first.tableLevel(), 0);
    EXPECT_EQ(cell.document(), document.get());
    EXPECT_EQ(cell.parentTable(), &table);
    // The climb from the paragraph goes by cell and row and stops at the node directly under the
    // document, the table, which is child 1 there.
    EXPECT_EQ(DocumentObjectContainer::topLevelDocumentObject(&inner), &table);
    EXPECT_EQ(document->indexOfTopLevelDocumentObject(&inner), 1);
    // Here the climb stops below the container that was asked, so for the cell the answer is the
    // paragraph itself and not the table.
    EXPECT_EQ(cell.immediateChildDocumentObject(&inner), &inner);
    EXPECT_EQ(document->topLevelDocument(), document.get());
    EXPECT_EQ(inner.topLevelDocument(), document.get());
    EXPECT_EQ(table.topLeftCell(), &cell);
    EXPECT_EQ(table.bottomRightCell(), &cell);
    EXPECT_EQ(table.GetBulletNumberIncrement(), 1u);
    // Two paragraphs of one cell: neither comes first.
    Paragraph& second = cell.makeParagraph();
    // Swapping the arguments does not flip the sign inside one cell, so a result of 1 is no proof
    // that the first argument stands later, and a sort cannot rely on it. Nodes under different
    // children of the document do compare: paragraph 0 against table 1 gives -1.
    EXPECT_EQ(document->documentObject(&inner, &second), 1);
    EXPECT_EQ(document->documentObject(&second, &inner), 1);
    EXPECT_EQ(document->documentObject(&first, &inner), -1);
    EXPECT_EQ(document->documentObject(&first, &first), 0);

    // A child still held elsewhere no longer points at a destroyed parent.
    Ref<Paragraph> kept(first);
    // The assignment drops the old document's last reference here. The first paragraph outlives it
    // through kept, but the other references taken above must not be used after this line.
    document = Document::Create();
    EXPECT_EQ(kept->parent(), nullptr);
}

TEST(PlainTextModel, NeighboursAtALevelAndInsertions)
{
    // Builds a plain container, not a document, with one paragraph for each level in the list, so
    // that a child's index matches its place in the list.
    auto containerOf = [](std::initializer_list<int32_t> levels) {
        Ref<DocumentObjectContainer> container = DocumentObjectContainer::Create();
        for (int32_t level : levels)
            container->makeParagraph().SetLevel(level);
        return container;
    };
    Ref<DocumentObjectContainer> nested = containerOf({ 1, 2, 2, 1 });
    // The search passes over the deeper paragraphs, the two at level 2, and lands on index 3. The
    // next check does the same backwards and reaches index 0.
    EXPECT_EQ(nested->nextDocumentObject(nested->firstDocumentObject(), 1), nested->objectAtIndex(3));
    EXPECT_EQ(nested->previousDocumentObject(nested->lastDocumentObject(), 1), nested->objectAtIndex(0));
    Ref<DocumentObjectContainer> broken = containerOf({ 1, 2, 0, 1 });
    // A shallower paragraph ends the search: the level 0 at index 2 closes the group, so the level
    // 1 behind it at index 3 is not found.
    EXPECT_EQ(broken->nextDocumentObject(broken->firstDocumentObject(), 1), nullptr);

    Ref<DocumentObjectContainer> container = containerOf({ 0, 0, 0 });
    std::vector<Ref<DocumentObject>> added { Paragraph::init(), Table::Create(), Paragraph::init() };
    // The new nodes take indexes 2, 3 and 4 in their given order, and the old third paragraph
    // moves to 5. Each must also get the container as its parent, or later climbs from it would
    // stop short.
    container->insertDocumentObjects(added, 2);
    ASSERT_EQ(container->objectCount(), 6u);
    for (size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(container->objectAtIndex(static_cast<int64_t>(2 + i)), added[i].get());
        EXPECT_EQ(added[i]->parent(), container.get());
    }
    container->insertDocumentObjects({}, 0);
    EXPECT_EQ(container->objectCount(), 6u);
}

TEST(PlainTextModel, ParagraphsAndTheirStartingStyle)
{
    // The plain factory makes no block at all, while the one taking text makes a block even for
    // empty text. Both count as empty, so isEmpty does not promise that a first block exists.
    Ref<Paragraph> bare = Paragraph::init();
    EXPECT_EQ(bare->objectCount(), 0u);
    EXPECT_TRUE(bare->isEmpty());
    EXPECT_EQ(bare->getCharacterCount(), 0u);

    Ref<Paragraph> empty = Paragraph::initWithText(u"");
    ASSERT_EQ(empty->objectCount(), 1u);
    EXPECT_TRUE(empty->isEmpty());
    // Outside a document the starting style is 10 points, not a new
    // style's 12.
    auto* block = DynamicCast<TextBlock>(empty->objectAtIndex(0));
    ASSERT_TRUE(block && block->ownStyle());
    EXPECT_EQ(block->ownStyle()->fontSize, 10.0);
    EXPECT_EQ(block->ownStyle()->color, 0x000000FFu);
    EXPECT_EQ(block->ownStyle()->mask, 0);
    EXPECT_EQ(StyleObject::Create()->fontSize, 12.0);

    Ref<Document> document = Document::Create();
    document->defaultParagraphStyle()->fontSize = 14;
    Ref<Paragraph> under = Paragraph::initWithParent(document.get());
    EXPECT_EQ(DynamicCast<TextBlock>(under->objectAtIndex(0))->ownStyle()->fontSize, 14.0);
    EXPECT_TRUE(under->scaleLeftAndRightMargins);

    Ref<StyleChange> firstStyle = StyleChange::Create();
    Ref<StyleChange> secondStyle = StyleChange::Create();
    under->pushStyle(firstStyle);
    under->pushStyle(secondStyle);
    // One pop after two pushes still leaves the second style current, so popStyle does not undo
    // the latest push and the pair cannot be used to bracket a temporary style.
    under->popStyle();
    EXPECT_EQ(under->currentStyle.get(), secondStyle.get());

    Ref<Paragraph> spaced = Paragraph::initWithText(u"abc");
    // The multiplier is stored in 240ths: 1.5 * 240 = 360 and 1.15 * 240 = 276.
    spaced->SetLineSpacingMultiplier(1.5);
    EXPECT_EQ(spaced->lineSpacing, 360u);
    EXPECT_EQ(spaced->GetLineSpacingMultiplier(), 1.5);
    spaced->SetLineSpacingMultiplier(1.15);
    EXPECT_EQ(spaced->lineSpacing, 276u);
    spaced->lineSpacing = 360;
    // The same number now stands for a fixed spacing, so the getter answers 1.0 and must not
    // divide 360 by 240.
    spaced->lineSpacingIsMultiplier = false;
    EXPECT_EQ(spaced->GetLineSpacingMultiplier(), 1.0);

    spaced->bulletNumber = 4;
    spaced->lineEnd = LineEnd::LF;
    RefPtr<BaseChildObject> copied = spaced->copyObject();
    auto* copy = DynamicCast<Paragraph>(copied.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getCharacterCount(), 3u);
    EXPECT_EQ(copy->lineSpacing, 360u);
    EXPECT_FALSE(copy->lineSpacingIsMultiplier);
    EXPECT_EQ(copy->bulletNumber, 4);
    EXPECT_EQ(copy->lineEnd, LineEnd::LF);
    // The copy is deep: its block is another node, so an edit in one paragraph does not reach the
    // other.
    EXPECT_NE(copy->objectAtIndex(0), spaced->objectAtIndex(0));
}

TEST(PlainTextModel, StylesCompareAndChange)
{
    Ref<StyleChange> a = StyleChange::initWithBold(true, false, true, 0, 11, 0xFF0000FF, 0xFFFFFF00);
    Ref<StyleChange> b = StyleChange::initWithStyleObject(a.get());
    b->mask = 5;
    EXPECT_TRUE(a->isEqualTo(*b)); // masks are not compared
    // Made from no style, a style takes the values a new one has.
    EXPECT_TRUE(StyleChange::initWithStyleObject(nullptr)->isEqualTo(*StyleChange::Create()));
    Ref<StyleChange> change = StyleChange::Create();
    change->italic = true;
    change->fontSize = 20;
    // Only the italic bit is set, so the change's own bold (false) and size (20) must be ignored.
    // A member without its bit is not a request to clear anything.
    change->mask = StyleChange::kItalic;
    a->updateFromStyleChange(*change);
    EXPECT_TRUE(a->italic);
    EXPECT_TRUE(a->bold);
    EXPECT_EQ(a->fontSize, 11.0); // its bit is not set
    EXPECT_EQ(a->mask, StyleChange::kItalic);
}

TEST(PlainTextModel, DocumentCopyAndTableRecords)
{
    Ref<Document> document = Document::Create();
    document->makeParagraph();
    document->pageHeight = 900;
    document->pageLayout.leftMargin = 40;
    document->m_pDefaultHeader = DocumentHeaderFooter::init(true);
    document->m_pEvenFooter = DocumentHeaderFooter::init(false);
    RefPtr<BaseChildObject> copied = document->copyObject();
    auto* copy = DynamicCast<Document>(copied.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->objectCount(), 1u);
    // The copy takes the children and the headers and footers, but not the page measures: 900 and
    // 40 are both 0 on it. A caller who needs them has to carry them over.
    EXPECT_EQ(copy->pageHeight, 0);
    EXPECT_EQ(copy->pageLayout.leftMargin, 0);
    ASSERT_TRUE(copy->m_pDefaultHeader && copy->m_pEvenFooter);
    // Headers and footers are copied as objects of their own, each keeping its header or footer
    // flag, so changing the copy's does not touch the source's.
    EXPECT_NE(copy->m_pDefaultHeader.get(), document->m_pDefaultHeader.get());
    EXPECT_TRUE(copy->m_pDefaultHeader->m_bHeader);
    EXPECT_FALSE(copy->m_pEvenFooter->m_bHeader);
    EXPECT_EQ(copy->getDocumentView(), nullptr);

    TableProperties properties;
    EXPECT_EQ(properties.lineThickness, 1);
    EXPECT_EQ(properties.headerRowColor, 0xFFFFFF00u);
    EXPECT_EQ(properties.getNumberOfHeaderRows(), 0);
    EXPECT_EQ(properties.bodyRowProperties.characterStyle->mask, 0);

    Ref<TableRow> row = TableRow::Create();
    // The width is set before the cells go in, and adding them shares it out: 601 / 2 = 300 each,
    // with the odd unit dropped.
    row->width = 601;
    row->addCell(TableCell::Create());
    row->addCell(TableCell::Create());
    EXPECT_EQ(row->objectAtIndex(0)->width, 300);
    // The row's answer comes from its cells. Both are coloured before the second check, so this
    // does not settle what a row with a single coloured cell answers.
    EXPECT_FALSE(row->HasBackgroundColor());
    for (const Ref<BaseChildObject>& cell : row->objects())
        DynamicCast<TableCell>(cell.get())->SetCellBackgroundColor(0x336699FF);
    EXPECT_TRUE(row->HasBackgroundColor());
}

} // namespace
} // namespace kelmo::wp
