// The records a laid-out page keeps of its items (floating items with their
// placement rules, pictures, breaks, tracked changes and comments,
// misspellings), its hit tests and geometry helpers, on hand-built
// documents and hand-made frames.

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/PageLayoutLimits.h"
#include "DocumentLayoutView.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Text/ParagraphStyle.h"
#include "Platform/Text/TextAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace kelmo {
namespace {

// As an index it means "after the last child", so the helpers build their documents in reading
// order.
constexpr uint32_t kEnd = BaseChildObject1::kAppend;

// Letter paper with inch margins; lines of exactly 18 points.
struct Doc {
    // This reference keeps the whole tree alive. The helpers hand out plain references into it, so
    // a Doc has to outlive any use of its sections, paragraphs and items.
    Ref<Document1> document = Document1::CreateEmpty();
    DocumentContent& Content() { return *document->GetDocumentContent(); }

    // On the default width the body runs from 72 to 540 points across and from 72 to 720 down.
    // That is 468 by 648, room for exactly 36 of the 18-point lines, which many tests count on.
    Section1& AddSection(double paperWidth = 8.5, uint32_t columns = 1)
    {
        Section1* section = Content().NewSection_(kEnd);
        PaperInfo* paper = section->GetOrCreatePaperInfo();
        paper->SetWidth_(paperWidth);
        paper->SetHeight_(11);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1);
        margins->SetRightMargin_(1);
        margins->SetTopMargin_(1);
        margins->SetBottomMargin_(1);
        section->SetColumnCount_(columns);
        // Matters only with more than one column: two on Letter paper are (6.5 - 0.5) / 2, or 3
        // inches wide each.
        section->SetColumnSpacing_(0.5);
        return *section;
    }
    // Takes a section or a header or footer alike, but the cast is unchecked, so the container
    // must really be one that holds paragraphs.
    Paragraph1& Add(BaseChildObject1& container, std::u16string_view text)
    {
        Paragraph1* paragraph = static_cast<DocumentObjectContainer1&>(container).NewParagraphEx(kEnd, true);
        paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
        paragraph->GetOrCreateCharacterStyle()->SetFontSize(12);
        // A fixed line height lets positions be worked out by hand: in the body, one-line
        // paragraph n, counted from 0, starts at 72 + 18n points.
        paragraph->GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(18, true);
        // With empty text the paragraph has no run, so whatever is added next, such as a picture
        // or an anchor, comes first on its line.
        if (!text.empty())
            paragraph->NewTextRun(kEnd)->SetText_(*String::Create(text));
        return *paragraph;
    }
    void Lines(BaseChildObject1& container, int n)
    {
        for (int i = 0; i < n; ++i) {
            const std::string text = "line " + std::to_string(i);
            // The digits and letters are plain ASCII, so widening each char to a UTF-16 unit gives
            // the same text.
            Add(container, std::u16string(text.begin(), text.end()));
        }
    }
    static FloatingItem& Float(Paragraph1& paragraph, const FloatingItem::Placement& placement, uint32_t z = 0)
    {
        ObjectAnchor* anchor = paragraph.NewObjectAnchor();
        // The local reference ends with the function. The reference returned stays good because
        // the anchor holds the item once SetFloatingItem_ has run.
        Ref<FloatingItem> item = FloatingItem::Create(anchor);
        item->SetPlacement_(placement);
        anchor->SetFloatingItem_(item.get());
        // The stacking order belongs to the anchor, not to the placement, which is why it is
        // passed apart from the placement rules.
        anchor->SetZOrder_(z);
        return *item;
    }
    Ref<DocumentInfo> Layout()
    {
        // The helpers edit the tree directly, so cached offsets are dropped before each layout.
        // All edits have to come before this call to be seen, and calling it twice gives two
        // separate layouts of one document.
        Content().ClearCache();
        return DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    }
};

// Lengths are in inches, so the default item is 144 by 72 points. As the placement cases below
// show, alignment 1 is left or top, 2 right or bottom, 3 centred, and 6 uses the given left or top
// as an offset from the base chosen by the relative-to code.
FloatingItem::Placement Placed(int32_t hAlign, int32_t hRel, int32_t vAlign, int32_t vRel, double left = 0.5,
    double top = 0.25, double width = 2, double height = 1)
{
    FloatingItem::Placement p;
    p.horizontalAlignment = hAlign;
    p.horizontalRelativeTo = hRel;
    p.verticalAlignment = vAlign;
    p.verticalRelativeTo = vRel;
    p.left = left;
    p.top = top;
    p.width = width;
    p.height = height;
    p.wrapType = FloatingItem::kWrapAround;
    return p;
}

TEST(PageRecords, AuthorsAreIndexedInTheOrderFirstAsked)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"text");
    Ref<DocumentInfo> info = doc.Layout();
    Ref<String> a = String::Create(u"A");
    Ref<String> b = String::Create(u"B");
    EXPECT_EQ(info->GetTrackChangeAuthorIndex(a.get()), 0u);
    EXPECT_EQ(info->GetTrackChangeAuthorIndex(b.get()), 1u);
    // A second string object with the same text gets the first one's index, so names are matched
    // by their characters and not by object.
    EXPECT_EQ(info->GetTrackChangeAuthorIndex(String::Create(u"A").get()), 0u);
    // Null is answered with the next free index but not kept. The count therefore stays 2, and the
    // next new name is given 2 as well.
    EXPECT_EQ(info->GetTrackChangeAuthorIndex(nullptr), 2u);
    EXPECT_EQ(info->trackChangeAuthorCount(), 2u);
    // An empty name is a name.
    EXPECT_EQ(info->GetTrackChangeAuthorIndex(String::Create(u"").get()), 2u);
}

TEST(PageRecords, TheCaretAndTheSelectionFollowEachOther)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"The quick brown fox.");
    Ref<DocumentInfo> info = doc.Layout();
    BaseChildObject1* story = info->mainStory();
    EXPECT_EQ(info->insertionPoint().GetGlyphOffset(), 0);
    // The caret goes to the start of the range, not to its end.
    info->SetSelectionRange(*DocumentRange::Create(story, 5, 9));
    EXPECT_EQ(info->insertionPoint().GetGlyphOffset(), 5);
    EXPECT_EQ(info->GetSelectionRange().GetEnd()->GetGlyphOffset(), 9);
    // Counting from 0, offset 4 is the "q" of "quick", so 5 to 9 is "uick": the start is included
    // and the end is not.
    EXPECT_EQ(std::u16string(info->textFromSelection(info->GetSelectionRange())->View()), u"uick");
    info->CollapseSelectionRange();
    EXPECT_EQ(info->GetSelectionRange().GetStart()->GetGlyphOffset(), 5);
    EXPECT_EQ(info->GetSelectionRange().GetEnd()->GetGlyphOffset(), 5);
    // After moving the point itself, the update call carries it over to the selection. The
    // setInsertionPoint below does both in one step.
    info->insertionPoint().MoveTo(7);
    info->UpdateSelectionRangeFromInsertionPoint();
    EXPECT_EQ(info->GetSelectionRange().GetStart()->GetGlyphOffset(), 7);
    EXPECT_EQ(info->GetSelectionRange().GetEnd()->GetGlyphOffset(), 7);
    info->setInsertionPoint(*DocumentPosition::Create(story, 3));
    EXPECT_EQ(info->GetSelectionRange().GetEnd()->GetGlyphOffset(), 3);
    // A range that runs backwards gives an empty string, not null and not the text read the other
    // way.
    EXPECT_EQ(info->textFromSelection(*DocumentRange::Create(story, 9, 5))->Length(), 0u);
    // The page flag is derived from the line flag, whatever was stored.
    info->SetFavourEarlierPage(true);
    // The getter gives the opposite of this flag: true here reads back as false, although true was
    // stored for the page a line earlier.
    info->favourStartOfLine = true;
    EXPECT_FALSE(info->GetFavourEarlierPage());
    info->favourStartOfLine = false;
    EXPECT_TRUE(info->GetFavourEarlierPage());
}

TEST(PageRecords, TheOriginalViewIsLaidOutUntilTheFinalOneComesBack)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"text");
    Ref<DocumentInfo> info = doc.Layout();
    EXPECT_EQ(&info->GetDocument(), doc.document.get());
    // Turning the final view off makes a second document to lay out. Asking for the same again
    // must return that one, as building another would leave pointers into the first without a
    // document.
    info->setShowFinalDocument(false);
    DocumentBase* original = &info->GetDocument();
    EXPECT_NE(original, doc.document.get());
    info->setShowFinalDocument(false);
    EXPECT_EQ(&info->GetDocument(), original);
    // document() stays the one the layout was made from in both modes, while GetDocument() is the
    // one now shown.
    EXPECT_EQ(&info->document(), doc.document.get());
    info->setShowFinalDocument(true);
    EXPECT_EQ(&info->GetDocument(), doc.document.get());
}

TEST(PageRecords, SectionStartsAndTheLastPageOfAGraphic)
{
    Doc doc;
    Section1& first = doc.AddSection();
    // Each section is 36 lines and then 4, so it takes two pages. The second one starts on the
    // third page, and there are four in all.
    doc.Lines(first, 40);
    static_cast<Paragraph1*>(first.GetObjectEx(first.GetObjectCount() - 1))->SetHasEndMarker_(false);
    Section1& second = doc.AddSection();
    doc.Lines(second, 40);
    FloatingItem& early = Doc::Float(*static_cast<Paragraph1*>(first.GetObjectEx(0)), Placed(1, 1, 1, 1));
    Ref<DocumentInfo> info = doc.Layout();
    // Page 3 existing shows there are at least four records, which the indexes below rely on.
    ASSERT_TRUE(info->pageInfoForPage(3));
    EXPECT_TRUE(info->isFirstPageInSection(*info->pageInfos()[0]));
    EXPECT_FALSE(info->isFirstPageInSection(*info->pageInfos()[1]));
    EXPECT_TRUE(info->isFirstPageInSection(*info->pageInfos()[2]));
    EXPECT_EQ(info->FindPageInfoContainingKelmoObjectBase(nullptr), nullptr);
    // The item itself is handed in here and no graphic was ever set on it, so the search finds no
    // page even though the item is anchored in the first paragraph.
    EXPECT_EQ(info->FindPageInfoContainingKelmoObjectBase(&early), nullptr);
}

TEST(PageRecords, AuthorColoursRepeatEverySixAuthors)
{
    Ref<TrackChangeInfo> one = TrackChangeInfo::init();
    Ref<TrackChangeInfo> seven = TrackChangeInfo::init();
    // The colours are picked by the index modulo six, so 1 and 7 share theirs.
    one->authorid = 1;
    seven->authorid = 7;
    ReviewColour strong1 {}, light1 {}, strong7 {}, light7 {};
    one->GetColors(&strong1, &light1);
    seven->GetColors(&strong7, &light7);
    EXPECT_EQ(strong1.red, strong7.red);
    EXPECT_EQ(light1.green, light7.green);
    EXPECT_DOUBLE_EQ(strong1.red, 0.5);
    EXPECT_DOUBLE_EQ(light1.red, 0.97);
    seven->authorid = 0xFFFFFFFF; // 4294967295 mod 6 is 3
    seven->GetColors(&strong7, &light7);
    // The remainder is taken of the unsigned value. Read as a signed -1, the index would not give
    // colour 3.
    EXPECT_DOUBLE_EQ(strong7.red, 1);
    EXPECT_DOUBLE_EQ(light7.blue, 0.4);
}

// Where the placement rules put an item on the first page.
TEST(PageRecords, FloatingItemsArePlacedByAlignmentAndRelativeTo)
{
    // The expected positions are in points from the top left of Letter paper, 612 by 792, for an
    // item of 144 by 72.
    struct Case {
        const char* what;
        FloatingItem::Placement placement;
        double left, top;
        // True in the two cases measured from the line and from the inside margin; the record
        // keeps this beside the rectangle.
        bool fromPaperEdge;
        // Empty: the anchor, and so its character, starts the line.
        std::u16string_view anchorText = u"second";
    };
    // An item is also kept on the paper. Starting at the right margin, x would be 540 and the item
    // would end at 684, so it is pulled back to 612 - 144 = 468. Centred in the 72-point left
    // margin it would start at -36 and is moved to 0. Centring gives x 234 for margin and page
    // alike because the side margins are equal.
    const Case cases[] = {
        { "right of the margin", Placed(2, 1, 2, 2), (8.5 - 2 - 1) * 72, 720, false },
        { "right of the page", Placed(2, 2, 1, 2), (8.5 - 2) * 72, 0, false },
        { "centred, margin", Placed(3, 1, 3, 1), 234, (11 - 1) * 72 / 2, false },
        { "centred, page", Placed(3, 2, 3, 2), 234, (11 - 1) * 72 / 2, false },
        { "left of and on top of the margin", Placed(1, 1, 1, 1), 72, 72, false },
        { "in the left and top margins", Placed(3, 5, 2, 5), 0, 0, false },
        { "in the right and bottom margins", Placed(1, 6, 3, 6), 540 - 72, 720 + (72 - 72) / 2.0, false },
        { "offset from the left and top margins", Placed(6, 5, 6, 5), 36, 18, false },
        { "left of the page", Placed(1, 2, 1, 2), 0, 0, false },
        { "offset from the page", Placed(6, 2, 6, 2), 36, 18, false },
        { "offset from the margin", Placed(6, 1, 6, 1), 72 + 36, 72 + 18, false },
        { "offset from the column", Placed(6, 3, 6, 1), 72 + 36, 72 + 18, false },
        // The anchoring paragraph is the second line, at 90.
        { "offset from the paragraph", Placed(6, 2, 6, 3), 36, 90 + 18, false },
        { "offset from the character", Placed(6, 4, 6, 2), 72 + 36, 18, false, u"" },
        { "left of the character", Placed(1, 4, 6, 2), 72, 18, false, u"" },
        { "offset from the line", Placed(6, 2, 6, 4), 36, 18, true },
        { "offset from the inside margin", Placed(6, 7, 6, 8), 36, 72 + 18, true },
        { "offset from the outside margin", Placed(6, 8, 6, 7), 72 + 36, 72 + 18, false },
        { "offset from the right and bottom margins, kept on the paper", Placed(6, 6, 6, 6), 612 - 144, 792 - 72,
            false },
        { "right of the outside margin", Placed(2, 8, 6, 2), 540 - 144, 18, false },
        { "on top of the paragraph", Placed(6, 2, 1, 3), 36, 90, false },
        { "centred on the paragraph", Placed(6, 2, 3, 3), 36, 90 + (18 - 72) / 2.0, false },
        { "inside and outside take the offset", Placed(4, 2, 5, 2), 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        // This line pushes the anchoring paragraph down from 72 to 90, so rules measured from the
        // paragraph can be told from those measured from the top margin.
        doc.Add(section, u"first");
        Paragraph1& anchoring = doc.Add(section, c.anchorText);
        Doc::Float(anchoring, c.placement);
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo* page = info->pageInfoForPage(0);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->floatingObjects().size(), 1u);
        const FloatingItemInfo& record = *page->floatingObjects()[0];
        const GraphicsRect rect = record.GetRect(*page, false);
        EXPECT_DOUBLE_EQ(rect.x, c.left);
        EXPECT_DOUBLE_EQ(rect.y, c.top);
        EXPECT_DOUBLE_EQ(rect.width, 144);
        EXPECT_DOUBLE_EQ(rect.height, 72);
        EXPECT_EQ(record.placedFromPaperEdge, c.fromPaperEdge);
    }
}

TEST(PageRecords, AnUnsetRelativeToBecomesThePageInTheModelOnly)
{
    Doc doc;
    Section1& section = doc.AddSection();
    FloatingItem& item = Doc::Float(doc.Add(section, u"text"), Placed(6, 0, 6, 2, 1.5, 2));
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // With no base given, 1.5 inches are counted from the edge of the paper: 108 points, where the
    // left margin would have made it 180.
    EXPECT_DOUBLE_EQ(page.floatingObjects()[0]->GetRect(page, false).x, 108);
    // The layout wrote to the document: the item that was made with 0 now says 2, the code for the
    // page.
    EXPECT_EQ(item.GetHorizontalRelativeTo(), 2);
}

TEST(PageRecords, TheBottomLimitRaisesAnItemOntoThePaper)
{
    Doc doc;
    Section1& section = doc.AddSection();
    Doc::Float(doc.Add(section, u"text"), Placed(6, 2, 6, 2, 0, 10.5));
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    const FloatingItemInfo& record = *page.floatingObjects()[0];
    // Without the limit the offset is taken as it stands, 10.5 inches or 756 points, although the
    // item then ends at 828 on paper 792 tall.
    EXPECT_DOUBLE_EQ(record.GetRect(page, false).y, 756);
    // With the limit the bottom edge is brought up to 792, which puts the top at 720.
    EXPECT_DOUBLE_EQ(record.GetRect(page, true).y, 720);
}

TEST(PageRecords, MovingAnItemWritesTheEngineAndARefusedAnchorKeepsIt)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"first");
    FloatingItem& item = Doc::Float(doc.Add(section, u"second"), Placed(6, 2, 6, 2, 1, 1));
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    FloatingItemInfo& record = *page.floatingObjects()[0];

    // No paragraph holds the offset: nothing moves, the record keeps its item.
    EXPECT_FALSE(record.SetRect({ 144, 216, 72, 36 }, 100000, page, false));
    // A refused move must leave both sides as they were: the record still points at the same item,
    // and the item still has its old inches.
    EXPECT_EQ(record.floatingItem(), &item);
    EXPECT_DOUBLE_EQ(item.GetLeft(), 1);
    EXPECT_DOUBLE_EQ(item.GetWidth(), 2);

    // Offset 2 lies in "first", so the item is anchored anew in that paragraph as well as moved.
    // The rectangle comes in points and is stored in inches: 144, 216, 72 and 36 become 2, 3, 1
    // and 0.5.
    ASSERT_TRUE(record.SetRect({ 144, 216, 72, 36 }, 2, page, false));
    // From here on the item is reached through the record and not through the older reference,
    // since the move may leave the record with a different item.
    ASSERT_TRUE(record.floatingItem());
    EXPECT_DOUBLE_EQ(record.floatingItem()->GetLeft(), 2);
    EXPECT_DOUBLE_EQ(record.floatingItem()->GetTop(), 3);
    EXPECT_DOUBLE_EQ(record.floatingItem()->GetWidth(), 1);
    EXPECT_DOUBLE_EQ(record.floatingItem()->GetHeight(), 0.5);
    // Looks up the paragraph from the item's own anchor, which shows the anchor really changed
    // place and not only the numbers.
    EXPECT_EQ(record.floatingItem()->GetObjectAnchor()->GetTopLevelParent_()->GetParagraphAtOffset(2),
        section.GetObjectEx(0));
}

TEST(PageRecords, AMovedItemIsPlacedWhereItWasPut)
{
    // Every offset base: the rect given is the rect placed afterwards.
    std::vector<std::pair<int32_t, int32_t>> bases;
    // Each of the eight bases is tried across with the page as the base down, and then the other
    // way round: sixteen documents in all.
    for (int32_t code = 1; code <= 8; ++code)
        bases.insert(bases.end(), { { code, 2 }, { 2, code } });
    for (auto [h, v] : bases) {
        SCOPED_TRACE(testing::Message() << "h " << h << " v " << v);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Add(section, u"first line");
        Doc::Float(doc.Add(section, u"second"), Placed(6, h, 6, v, 1, 1));
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        FloatingItemInfo& record = *page.floatingObjects()[0];
        const GraphicsRect wanted { 150, 220, 72, 36 };
        // Offset 3 is in the first line, so the anchor moves up from 90 to 72. A base that hangs
        // on the paragraph or line has moved as well, and the stored offset has to be worked out
        // from the new one: 220 - 72 is 148 points from the paragraph, where the old base would
        // have given 130.
        ASSERT_TRUE(record.SetRect(wanted, 3, page, false));
        const GraphicsRect placed = record.GetRect(page, false);
        // The values go from points to inches and back, so they are compared with a small
        // tolerance.
        EXPECT_NEAR(placed.x, wanted.x, 1e-6);
        EXPECT_NEAR(placed.y, wanted.y, 1e-6);
        EXPECT_NEAR(placed.width, wanted.width, 1e-6);
        EXPECT_NEAR(placed.height, wanted.height, 1e-6);
    }
}

TEST(PageRecords, APositionAtAPageStartBelongsToEitherPageByTheFlag)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Lines(section, 40);
    Ref<DocumentInfo> info = doc.Layout();
    // Forty lines with 36 to a page put four on the second page, whose first offset is the
    // boundary tested here.
    ASSERT_TRUE(info->pageInfoForPage(1));
    const uint32_t start
        = static_cast<uint32_t>(info->pageInfos()[1]->startingDocumentPositionForInfo()->GetGlyphOffset());
    // The value is unsigned, so this also keeps start - 1 below from wrapping round.
    ASSERT_GT(start, 0u);
    EXPECT_EQ(info->pageContainingDocumentPosition(start, false), info->pageInfos()[1].get());
    // The same offset ends one page and starts the next, and the flag asks for the earlier. One
    // offset before the boundary there is no choice left.
    EXPECT_EQ(info->pageContainingDocumentPosition(start, true), info->pageInfos()[0].get());
    EXPECT_EQ(info->pageContainingDocumentPosition(start - 1, false), info->pageInfos()[0].get());
}

TEST(PageRecords, HostilePlacementsGiveFiniteRects)
{
    const double huge = 1e300;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bad value goes into the position and the size alike, and the item is given a very large
    // stacking order too.
    for (double value : { nan, -5.0, huge, -huge, std::numeric_limits<double>::infinity() }) {
        SCOPED_TRACE(value);
        Doc doc;
        Section1& section = doc.AddSection();
        Doc::Float(doc.Add(section, u"text"), Placed(6, 2, 6, 3, value, value, value, value), 0xFFFFFFF0u);
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo* page = info->pageInfoForPage(0);
        ASSERT_TRUE(page);
        // An item with impossible numbers is still recorded; it is its rectangle that is brought
        // into range, not the item that is dropped.
        ASSERT_EQ(page->floatingObjects().size(), 1u);
        const GraphicsRect rect = page->floatingObjects()[0]->GetRect(*page, true);
        EXPECT_TRUE(std::isfinite(rect.x) && std::isfinite(rect.y));
        EXPECT_TRUE(std::isfinite(rect.width) && std::isfinite(rect.height));
    }
}

TEST(PageRecords, FloatingItemsKeepHeaderItemsFirstThenUnsignedZOrder)
{
    Doc doc;
    Section1& section = doc.AddSection();
    Paragraph1& body = doc.Add(section, u"body");
    // As a signed number this order would be negative and sort below 5, so the list shows whether
    // the comparison is unsigned.
    FloatingItem& high = Doc::Float(body, Placed(1, 1, 1, 1), 0x80000001u);
    FloatingItem& low = Doc::Float(body, Placed(1, 1, 1, 1), 5);
    FloatingItem& again = Doc::Float(body, Placed(1, 1, 1, 1), 5);
    Paragraph1& header = doc.Add(*section.GetOrCreateHeaderFooter(Section1::kDefaultHeader), u"header");
    // The header item has the largest order of all and must still come first, since the group is
    // compared before the order.
    FloatingItem& inHeader = Doc::Float(header, Placed(1, 1, 1, 1), 0xFFFFFFFFu);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // A reference to the page's own list, so the last check sees it if the lookup adds anything.
    const auto& list = page.floatingObjects();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->floatingItem(), &inHeader);
    EXPECT_TRUE(list[0]->inHeaderOrFooter());
    EXPECT_EQ(list[1]->floatingItem(), &low);
    // Two items of equal order stay in the order in which they were anchored.
    EXPECT_EQ(list[2]->floatingItem(), &again);
    EXPECT_EQ(list[3]->floatingItem(), &high);
    // Found again by identity, the list unchanged.
    EXPECT_EQ(&page.findOrCreateFloatingItemInfo(high), list[3].get());
    EXPECT_EQ(list.size(), 4u);
}

TEST(PageRecords, ManyFloatingItemsOnOnePageStayOrdered)
{
    Doc doc;
    Section1& section = doc.AddSection();
    Paragraph1& body = doc.Add(section, u"body");
    // The multiplier scatters the orders: since 10007 is prime and i stays below it, all ten
    // thousand are different and arrive unsorted. The largest product is about 79 million, far
    // from overflowing 32 bits.
    for (uint32_t i = 0; i < 10000; ++i)
        Doc::Float(body, Placed(1, 1, 1, 1), (i * 7919u) % 10007u);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // The size is checked first, because a short list could be in perfect order and still have
    // lost items.
    ASSERT_EQ(page.floatingObjects().size(), 10000u);
    for (size_t i = 1; i < page.floatingObjects().size(); ++i)
        ASSERT_LE(page.floatingObjects()[i - 1]->floatingItem()->GetZOrder(),
            page.floatingObjects()[i]->floatingItem()->GetZOrder());
}

TEST(PageRecords, ItemsAreRecordedOnThePageThatShowsThem)
{
    Doc doc;
    Section1& section = doc.AddSection();
    // These lines use up the first page exactly, so the paragraph with the picture has to start
    // the second one.
    doc.Lines(section, 36);
    Paragraph1& late = doc.Add(section, u"late ");
    InlineItem* picture = late.NewInlineItem(kEnd);
    picture->SetWidth_(1);
    picture->SetHeight_(2);
    // The break sends what follows to a third page, so the picture and the break sit between a
    // page with neither and a page with the floating item.
    late.NewPageBreak(kEnd);
    doc.Lines(section, 2);
    Doc::Float(*static_cast<Paragraph1*>(section.GetObjectEx(section.GetObjectCount() - 1)), Placed(1, 1, 1, 1));
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_TRUE(info->pageInfoForPage(2));
    const CoreTextPageInfo& first = *info->pageInfos()[0];
    const CoreTextPageInfo& second = *info->pageInfos()[1];
    const CoreTextPageInfo& third = *info->pageInfos()[2];
    // 36 lines fill page 1.
    EXPECT_TRUE(first.inlineItems().empty());
    ASSERT_EQ(second.inlineItems().size(), 1u);
    EXPECT_EQ(second.inlineItems()[0]->image(), picture);
    EXPECT_FALSE(second.inlineItems()[0]->isInHeader());
    EXPECT_EQ(second.pageBreaks().size(), 1u);
    EXPECT_TRUE(first.pageBreaks().empty());
    // The item is anchored in the very last paragraph and must not show up on the page before it.
    EXPECT_TRUE(second.floatingObjects().empty());
    EXPECT_EQ(third.floatingObjects().size(), 1u);

    // The picture is hit where its line puts it, and nowhere else.
    const GraphicsPoint origin = DocumentLayoutHelper::pointFromDocumentPosition(
        *DocumentPosition::Create(info->mainStory(), static_cast<int32_t>(picture->GetGlyphOffset())), second, true);
    // The point comes from the picture's own offset in the text, so the test holds wherever the
    // words before it end.
    EXPECT_EQ(second.inlineImageInfoFromPoint({ origin.x + 10, origin.y + 10 }), second.inlineItems()[0].get());
    // The picture is 1 inch or 72 points wide, so 10 points in is a hit and 80 points in is past
    // its right edge.
    EXPECT_EQ(second.inlineImageInfoFromPoint({ origin.x + 80, origin.y + 10 }), nullptr);
    EXPECT_EQ(second.inlineImageInfoFromPoint({ NAN, origin.y }), nullptr);
}

TEST(PageRecords, PicturesInTheFooterAreMarkedAndNeverHit)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"body");
    // The paragraph is made without text, so the picture starts at the left margin, at 72 points.
    Paragraph1& footer = doc.Add(*section.GetOrCreateHeaderFooter(Section1::kDefaultFooter), u"");
    InlineItem* picture = footer.NewInlineItem(kEnd);
    picture->SetWidth_(0.5);
    picture->SetHeight_(0.25);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    ASSERT_EQ(page.inlineItems().size(), 1u);
    EXPECT_TRUE(page.inlineItems()[0]->isInFooter());
    EXPECT_FALSE(page.inlineItems()[0]->isInHeader());
    // Sweeps the bottom margin at x 80, which lies within the picture's 36 points of width. Steps
    // of 4 can't jump over a picture 18 points tall, so each miss means that footer pictures are
    // left out of the search.
    for (double y = 700; y < 792; y += 4)
        EXPECT_EQ(page.inlineImageInfoFromPoint({ 80, y }), nullptr);
}

Ref<TrackChangeObject> Deletion(Document1& document, Paragraph1& paragraph)
{
    Ref<Quv_TrackChangeInfo> revision = Quv_TrackChangeInfo::Create();
    // The revision stores an index into the document's list of authors, so the name has to be
    // added there first.
    revision->SetAuthorIndex(document.GetOrAddAuthor(*String::Create(u"Ann")));
    // The deletion is tied to the paragraph's first object, so the paragraph must have been made
    // with text; without a run there would be nothing to cast.
    auto* run = static_cast<ParagraphObject*>(paragraph.GetObjectEx(0));
    return TrackChangeObject::Create(&document, true, revision.get(), run);
}

TEST(PageRecords, TrackChangeRecordsAreMadeOncePerReviewObject)
{
    Doc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"removed words");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<TrackChangeObject> deletion = Deletion(*doc.document, paragraph);
    Ref<CommentX> comment = CommentX::Create(doc.document.get(), 3);
    comment->SetText(String::Create(u"a note").get());
    // The same review object is handed in twice, and the second call must find the first record:
    // two records come out of three calls.
    page.findOrCreateTrackChangeInfo(*deletion, *info);
    page.findOrCreateTrackChangeInfo(*deletion, *info);
    page.findOrCreateTrackChangeInfo(*comment, *info);
    ASSERT_EQ(page.trackChanges().size(), 2u);
    const TrackChangeInfo& removed = *page.trackChanges()[0];
    const TrackChangeInfo& note = *page.trackChanges()[1];
    EXPECT_EQ(removed.type, TrackChangeInfo::kDeletion);
    EXPECT_EQ(note.type, TrackChangeInfo::kComment);
    // The deletion was recorded first, so its author is the first one asked for and gets index 0.
    // Changing the order of the calls above would change both indexes.
    EXPECT_EQ(removed.authorid, 0u);
    // No author: the next index, nothing stored.
    EXPECT_EQ(note.authorid, 1u);
    EXPECT_EQ(std::u16string(removed.GetBodyText()->View()), u"Deleted: removed words");
    EXPECT_EQ(std::u16string(note.GetBodyText()->View()), u"Comment: a note");
    EXPECT_EQ(std::u16string(removed.GetHeaderText(String::Create(u"today").get())->View()), u"Ann today");
    // The name and the date are joined by a space that stays when there is no date, so the text
    // ends in one.
    EXPECT_EQ(std::u16string(note.GetHeaderText(nullptr)->View()), u"Unknown editor ");
    EXPECT_TRUE(removed.needsLayout);
    // Accepting makes no sense for a comment, and the record says so by returning false.
    EXPECT_FALSE(page.trackChanges()[1]->accept());

    // A range ending where the comment starts removes it too.
    page.deleteTrackChangesInRange(*DocumentRange::Create(info->mainStory(), 1, 3));
    // The end of the range counts as inside, so the comment at 3 goes. The deletion stays although
    // 1 to 3 lies within its words, as it starts at offset 0, before the range.
    ASSERT_EQ(page.trackChanges().size(), 1u);
    EXPECT_EQ(page.trackChanges()[0]->type, TrackChangeInfo::kDeletion);
    // Gone records can be made again.
    page.findOrCreateTrackChangeInfo(*comment, *info);
    // Whatever remembers the objects already recorded has to forget a removed one, or this call
    // would find it known and add nothing.
    EXPECT_EQ(page.trackChanges().size(), 2u);
}

TEST(PageRecords, ReviewTextsKeptByARecordAreCapped)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"text");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<CommentX> comment = CommentX::Create(doc.document.get(), 0);
    // Four times the limit, so the text has to be cut and can't just happen to fit.
    comment->SetText(String::Create(std::u16string(kMaxReviewTextUnits * 4, u'x')).get());
    page.findOrCreateTrackChangeInfo(*comment, *info);
    ASSERT_EQ(page.trackChanges().size(), 1u);
    EXPECT_EQ(page.trackChanges()[0]->text()->Length(), kMaxReviewTextUnits);
}

TEST(PageRecords, AHundredThousandChangesOnOnePageAreRecordedOnce)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"text");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // Holds the comments through both passes, so the second one offers the same objects again and
    // not new ones that look alike.
    std::vector<Ref<CommentX>> comments;
    for (uint32_t i = 0; i < 100000; ++i)
        comments.push_back(CommentX::Create(doc.document.get(), i % 4));
    // The first pass adds a record for each comment and the second must add none. A search through
    // the whole list for each of them would make this test very slow.
    for (int pass = 0; pass < 2; ++pass)
        for (const Ref<CommentX>& comment : comments)
            page.findOrCreateTrackChangeInfo(*comment, *info);
    EXPECT_EQ(page.trackChanges().size(), 100000u);
    // The comments are spread evenly over offsets 0 to 3. The range takes offset 0 and, as its end
    // counts, offset 1: half of the hundred thousand.
    page.deleteTrackChangesInRange(*DocumentRange::Create(info->mainStory(), 0, 1));
    EXPECT_EQ(page.trackChanges().size(), 50000u);
}

TEST(PageRecords, ContinuationCopiesDropWhatTheSourceLacks)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"text");
    Ref<DocumentInfo> info = doc.Layout();
    BaseChildObject1* story = info->mainStory();
    Ref<ColumnContinuationObject> plain
        = ColumnContinuationObject::initWithDocumentPosition(*DocumentPosition::Create(story, 3));
    Ref<ColumnContinuationObject> table = ColumnContinuationObject::object();
    Ref<TableContinuationObject> at = TableContinuationObject::object();
    at->rowIndex = 2;
    at->tableOffset = 1;
    at->setFirstDocumentPosition(DocumentPosition::Create(story, 1));
    table->setTablePosition(at);

    Ref<ColumnContinuationObject> target = ColumnContinuationObject::object();
    // The target is filled twice without being emptied between. The second source has a table
    // point but no plain position, so the plain one left by the first must go.
    target->Copy(*plain);
    target->Copy(*table);
    EXPECT_EQ(target->position(), nullptr);
    ASSERT_TRUE(target->tablePosition());
    // The table point is copied and not shared, so later changes to the source's table don't reach
    // the target.
    EXPECT_NE(target->tablePosition(), at.get());
    EXPECT_EQ(target->tablePosition()->rowIndex, 2u);
    EXPECT_EQ(target->firstDocumentPosition()->GetGlyphOffset(), 1);
    // Now the other way round: the plain source must clear the table point, or the first position
    // would still be read from it as 1 and not 3.
    target->Copy(*plain);
    EXPECT_EQ(target->tablePosition(), nullptr);
    EXPECT_EQ(target->firstDocumentPosition()->GetGlyphOffset(), 3);
}

TEST(PageRecords, TablePointsSkipPlaceholdersAndCopyDeeply)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"some text to move in");
    Ref<DocumentInfo> info = doc.Layout();
    BaseChildObject1* story = info->mainStory();
    // Makes a plain point at an offset of the story, the leaf from which the nested tables below
    // are built.
    auto at = [&](int32_t offset) {
        return ColumnContinuationObject::initWithDocumentPosition(*DocumentPosition::Create(story, offset));
    };
    // [placeholder, P, Q], Q itself a nested table point.
    Ref<TableContinuationObject> inner = TableContinuationObject::object();
    inner->addCellContinuationObject(at(8));
    inner->addCellContinuationObject(at(9));
    Ref<ColumnContinuationObject> q = ColumnContinuationObject::object();
    q->setTablePosition(inner);
    Ref<TableContinuationObject> table = TableContinuationObject::object();
    table->rowIndex = 3;
    table->tableOffset = 3;
    inner->tableOffset = 7;
    // A null entry keeps the place of a cell with nothing to continue, so the entries after it
    // keep their positions.
    table->addCellContinuationObject(nullptr);
    table->addCellContinuationObject(at(4));
    table->addCellContinuationObject(q);
    Ref<ColumnContinuationObject> point = ColumnContinuationObject::object();
    point->setTablePosition(table);
    // The search for the first position passes over the null entry and finds 4. The one for the
    // last goes into the nested table and finds its second entry, 9.
    EXPECT_EQ(point->firstDocumentPosition()->GetGlyphOffset(), 4);
    EXPECT_EQ(point->lastDocumentPosition()->GetGlyphOffset(), 9);

    // The clone is taken before the move below, so it must go on showing the old offsets.
    Ref<TableContinuationObject> clone = table->Clone();
    // The shift reaches every level: 4 becomes 6 in the outer table, 8 and 9 become 10 and 11 in
    // the nested one, and the start offsets of both tables go from 3 to 5 and from 7 to 9.
    point->IncrementBy(2);
    EXPECT_EQ(point->firstDocumentPosition()->GetGlyphOffset(), 6);
    EXPECT_EQ(point->lastDocumentPosition()->GetGlyphOffset(), 11);
    EXPECT_EQ(inner->cellContinutationObjects()[0]->position()->GetGlyphOffset(), 10);
    // The tables the point stands in moved with it.
    EXPECT_EQ(table->tableOffset, 5u);
    EXPECT_EQ(inner->tableOffset, 9u);
    EXPECT_EQ(table->cellContinutationObjects()[0], nullptr);
    // The clone moved with nothing: its entries are its own, nested ones too.
    EXPECT_EQ(clone->rowIndex, 3u);
    ASSERT_EQ(clone->cellContinutationObjects().size(), 3u);
    EXPECT_EQ(clone->cellContinutationObjects()[0], nullptr);
    // The nested 9 two lines down is the check that counts: had the clone shared its inner table,
    // it would read 11.
    EXPECT_EQ(clone->firstDocumentPosition()->GetGlyphOffset(), 4);
    EXPECT_EQ(clone->lastDocumentPosition()->GetGlyphOffset(), 9);

    // Copy into a point that holds a table point copies in place.
    Ref<ColumnContinuationObject> target = ColumnContinuationObject::object();
    target->setTablePosition(clone);
    target->Copy(*point);
    // The target keeps its own table object and takes over the contents, so anyone else holding
    // that object sees the new values too.
    EXPECT_EQ(target->tablePosition(), clone.get());
    EXPECT_EQ(target->lastDocumentPosition()->GetGlyphOffset(), 11);
    // The source goes back to 0 while the target stays at 6, so the copy in place shares no
    // position with its source.
    point->IncrementBy(-6);
    EXPECT_EQ(target->firstDocumentPosition()->GetGlyphOffset(), 6);

    // empty keeps a plain position set, at its story's start; a table
    // point loses its entries.
    Ref<ColumnContinuationObject> plain = at(7);
    // A plain point that has been emptied is not empty by isEmpty: it still has a position, set to
    // 0.
    plain->empty();
    ASSERT_FALSE(plain->isEmpty());
    EXPECT_EQ(plain->position()->GetGlyphOffset(), 0);
    // The table object stays and only its entries go. So isEmpty is false here too, while there is
    // no first position to return any more.
    point->empty();
    EXPECT_FALSE(point->isEmpty());
    EXPECT_TRUE(point->tablePosition()->cellContinutationObjects().empty());
    EXPECT_EQ(point->firstDocumentPosition(), nullptr);
    // Unlike empty, this drops the table point itself, which leaves no position and so no section
    // to ask for.
    point->reset();
    EXPECT_TRUE(point->isEmpty());
    EXPECT_EQ(point->GetSection(), nullptr);
    EXPECT_EQ(plain->GetSection(), plain->position()->GetSection());
}

TEST(PageRecords, TablePointsNestedBeyondTheWalkCapStayBounded)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"text");
    Ref<DocumentInfo> info = doc.Layout();
    BaseChildObject1* story = info->mainStory();
    // 10,000 levels, the innermost holding a position.
    Ref<ColumnContinuationObject> innermost
        = ColumnContinuationObject::initWithDocumentPosition(*DocumentPosition::Create(story, 2));
    Ref<ColumnContinuationObject> outer = innermost;
    // Entry i wraps entry i - 1 for each i from 1 on. Holding them all lets the test cut the chain
    // level by level at the end, while each inner level still has an owner.
    std::vector<Ref<ColumnContinuationObject>> keep { innermost };
    for (int depth = 0; depth < 10000; ++depth) {
        Ref<TableContinuationObject> table = TableContinuationObject::object();
        table->addCellContinuationObject(outer);
        outer = ColumnContinuationObject::object();
        outer->setTablePosition(table);
        keep.push_back(outer);
    }
    // The walk gives up before it gets to the only position there is, so the answer is null and
    // the stack stays shallow.
    EXPECT_EQ(outer->firstDocumentPosition(), nullptr);
    // The shift stops at the same kind of limit, which shows in the innermost offset staying 2.
    outer->IncrementBy(1);
    EXPECT_EQ(innermost->position()->GetGlyphOffset(), 2);
    // A clone of such a chain still has its first level, with its one entry; it is not refused as
    // a whole.
    Ref<TableContinuationObject> clone = outer->tablePosition()->Clone();
    EXPECT_EQ(clone->cellContinutationObjects().size(), 1u);
    // Free from the innermost out, so that no destructor recurses deeply.
    for (size_t i = 1; i < keep.size(); ++i)
        keep[i]->tablePosition()->empty();
}

TEST(PageRecords, HostilePaperAndBandsStillLayOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double width, height, headerDistance;
    };
    const Case cases[] = {
        { "no width or height", 0, 0, 0.5 },
        { "negative paper", -8.5, -11, 0.5 },
        { "paper of NaN", nan, nan, 0.5 },
        { "a header distance below the top margin", 8.5, 11, 5 },
        { "a header distance of NaN", 8.5, 11, nan },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        // The helper sets a height of 11 inches, which the next line replaces with the case's own.
        Section1& section = doc.AddSection(c.width);
        section.GetOrCreatePaperInfo()->SetHeight_(c.height);
        section.SetHeaderDistance_(c.headerDistance);
        // With a header in place, the distance under test takes part in a real layout and not only
        // in the rectangle asked for below.
        doc.Add(*section.GetOrCreateHeaderFooter(Section1::kDefaultHeader), u"header");
        Paragraph1& body = doc.Add(section, u"body");
        // Right-aligned and centred, so the position of the item is worked out from the paper's
        // sides that the case has spoiled.
        Doc::Float(body, Placed(2, 1, 3, 1));
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo* page = info->pageInfoForPage(0);
        // Even paper without a size has to give one page, on which the rest can be asked.
        ASSERT_TRUE(page);
        EXPECT_TRUE(std::isfinite(page->printableHeight()));
        const GraphicsRect header = page->headerRect();
        EXPECT_TRUE(std::isfinite(header.y) && std::isfinite(header.height));
        for (const Ref<FloatingItemInfo>& record : page->floatingObjects()) {
            const GraphicsRect rect = record->GetRect(*page, true);
            EXPECT_TRUE(std::isfinite(rect.x) && std::isfinite(rect.y));
        }
        EXPECT_TRUE(std::isfinite(page->proportionateScreenWidth(1, 320)));
        // A point far off the page and a NaN must still produce a report, whatever the paper is.
        EXPECT_FALSE(tool::DumpDocumentHitTests(*info, 1, { { 1e300, nan } }).empty());
    }
}

TEST(PageRecords, MisspellingsHoldTheirStartNotTheirEnd)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"some mistakken words in a line of text");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    BaseChildObject1* story = info->mainStory();
    auto at = [&](int32_t offset) { return DocumentPosition::Create(story, offset); };
    // The range is closed at its start and open at its end: 10 and 14 are in the misspelling, 9
    // and 15 are not.
    page.addSpellingError(*DocumentRange::Create(story, 10, 15));
    EXPECT_EQ(page.spellErrorFromDocumentPosition(*at(9)), nullptr);
    EXPECT_NE(page.spellErrorFromDocumentPosition(*at(10)), nullptr);
    EXPECT_NE(page.spellErrorFromDocumentPosition(*at(14)), nullptr);
    EXPECT_EQ(page.spellErrorFromDocumentPosition(*at(15)), nullptr);

    struct Case {
        const char* what;
        int32_t from, to;
        bool stays;
    };
    // The two edges differ. An edit that ends where the word starts, 2 to 10, removes the mark,
    // while one that starts where the word ends, 15 to 20, leaves it. An edit that stops at 9 does
    // not touch it.
    const Case cases[] = {
        { "touching its end", 15, 20, true },
        { "ending at its start", 2, 10, false },
        { "from inside", 12, 30, false },
        { "around it", 5, 20, false },
        { "before it", 0, 9, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind, so the size checked below is that of a single
        // mark.
        page.invalidateSpellingErrors();
        page.addSpellingError(*DocumentRange::Create(story, 10, 15));
        page.invalidateSpellErrorsFrom(*at(c.from), *at(c.to));
        EXPECT_EQ(page.spellingErrors().size(), c.stays ? 1u : 0u);
    }
}

TEST(PageRecords, NormalizeAngleFoldsEveryAngleIntoOneTurn)
{
    // Slightly less than twice M_PI as a double. The exact comparisons below hold for this
    // constant, so writing 2 * M_PI here would break them.
    constexpr double kTurn = 6.28318530717958;
    EXPECT_EQ(CoreTextPageInfo::NormalizeAngle(-M_PI / 2), 4.7123889803846835);
    // A full turn folds to 0, so the result is never the turn itself: the range is 0 up to but not
    // including kTurn.
    EXPECT_EQ(CoreTextPageInfo::NormalizeAngle(kTurn), 0);
    EXPECT_EQ(CoreTextPageInfo::NormalizeAngle(0), 0);
    EXPECT_EQ(CoreTextPageInfo::NormalizeAngle(1), 1);
    // Written out as a sum and a difference so the expected value is rounded like the folded one;
    // plain 1 could differ in the last digits.
    EXPECT_EQ(CoreTextPageInfo::NormalizeAngle(kTurn + 1), kTurn + 1 - kTurn);
    for (double hostile : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity() })
        EXPECT_EQ(CoreTextPageInfo::NormalizeAngle(hostile), 0);
    // Taking a turn off 1e308 leaves the same double, so a loop of subtractions would never end on
    // such values.
    for (double big : { 1e308, -1e308, 1e20, -7 * kTurn - 0.5 }) {
        SCOPED_TRACE(big);
        const double folded = CoreTextPageInfo::NormalizeAngle(big);
        EXPECT_GE(folded, 0);
        EXPECT_LT(folded, kTurn);
    }
    // Eight turns are added to get above 0, which leaves half a radian less than one turn.
    EXPECT_NEAR(CoreTextPageInfo::NormalizeAngle(-7 * kTurn - 0.5), kTurn - 0.5, 1e-9);
}

TEST(PageRecords, GeometryOnLetterAndOnPaperWithoutWidth)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"text");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // Here the unit is the inch: the header starts at the left margin, half an inch down, is 8.5 -
    // 2 = 6.5 wide, and ends where the top margin of 1 inch does.
    const GraphicsRect header = page.headerRect();
    EXPECT_DOUBLE_EQ(header.x, 1);
    EXPECT_DOUBLE_EQ(header.y, 0.5);
    EXPECT_DOUBLE_EQ(header.width, 6.5);
    EXPECT_DOUBLE_EQ(header.height, 0.5);
    // 1.7 is a fifth of the 8.5-inch paper, and a fifth of a 4.25 screen is 0.85.
    EXPECT_DOUBLE_EQ(page.proportionateScreenWidth(1.7, 4.25), 0.85);
    // Turns the vertical axis over within a container 200 tall: 200 - 20 - 40 = 140 is the new y.
    const GraphicsRect mirrored = CoreTextPageInfo::GetTransformedRect({ 10, 20, 30, 40 }, { 0, 0, 100, 200 });
    EXPECT_DOUBLE_EQ(mirrored.y, 140);

    Doc flat;
    flat.Add(flat.AddSection(0), u"text");
    Ref<DocumentInfo> flatInfo = flat.Layout();
    CoreTextPageInfo* flatPage = flatInfo->pageInfoForPage(0);
    ASSERT_TRUE(flatPage);
    // The share of a paper without width can't be worked out, so the value comes back as it went
    // in.
    EXPECT_DOUBLE_EQ(flatPage->proportionateScreenWidth(1.7, 4.25), 1.7);
}

TEST(PageRecords, APaperHeightFixedForPrintingStaysUntilTheSizeIsForgotten)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"text");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    EXPECT_DOUBLE_EQ(page.paperHeight(), 11);
    EXPECT_TRUE(page.isPaperHeightSetup());
    page.setFixedPaperHeight(5.5);
    EXPECT_DOUBLE_EQ(page.paperHeight(), 5.5);
    // The section changes: a kept width is read again only when forgotten.
    section.GetOrCreatePaperInfo()->SetHeight_(14);
    // The section now says 14 by 7 inches, but the page still holds the values it read before.
    section.GetOrCreatePaperInfo()->SetWidth_(7);
    page.setNeedsLayout(false);
    EXPECT_DOUBLE_EQ(page.paperHeight(), 5.5);
    // Fixed heights that are not lengths are not kept.
    for (double hostile : { std::nan(""), -3.0, std::numeric_limits<double>::infinity() }) {
        // A bad height is not just ignored: it also clears the 5.5 set before, so the page no
        // longer counts its height as set.
        page.setFixedPaperHeight(hostile);
        EXPECT_FALSE(page.isPaperHeightSetup());
        // Puts a valid height back, so each round starts from a set one and has something to lose.
        page.setFixedPaperHeight(5.5);
    }
    // This is the call that forgets the kept size, the fixed height included; with false above it
    // was left alone.
    page.setNeedsLayout(true);
    EXPECT_FALSE(page.isPaperHeightSetup());
    // No main section after the reset: the default, not kept.
    EXPECT_DOUBLE_EQ(page.paperHeight(), 11);
    // If the default of 11 were kept, the page would go on saying 11 once a section is there, and
    // the 14 expected below would not be read.
    EXPECT_FALSE(page.isPaperHeightSetup());
    page.addSectionInfo(info->sectionInfoFromSection(section));
    EXPECT_DOUBLE_EQ(page.paperHeight(), 14);
    EXPECT_DOUBLE_EQ(page.paperWidth(), 7);
}

TEST(PageRecords, AShapesTextTakesThePageNumberOfThePageShowingIt)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"text");
    Ref<DocumentInfo> shown = doc.Layout();
    // A second layout of the same document plays the part of a shape's text; the two share no page
    // records.
    Ref<DocumentInfo> shape = doc.Layout();
    CoreTextPageInfo& page = *shown->pageInfoForPage(0);
    CoreTextPageInfo& inside = *shape->pageInfoForPage(0);
    page.setPageNumber(7);
    inside.setPageNumber(2);
    EXPECT_EQ(inside.pageNumber(), 2);
    // From here the inner page asks this page for its number, while its own 2 stays stored. The
    // link goes one way, so the outer page still gives 7.
    shape->containingPageInfo = &page;
    EXPECT_EQ(inside.pageNumber(), 7);
    EXPECT_EQ(inside.storedPageNumber(), 2);
    EXPECT_EQ(page.pageNumber(), 7);
}

TEST(PageRecords, FootnotesStackAtTheFootOfTheirAreaWithRoomToSpare)
{
    Doc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"text with notes");
    std::vector<FootEndNote*> notes;
    // The endnote is put between the two footnotes, so a sum or a stack that forgets to leave it
    // out would shift the second footnote.
    for (bool endnote : { false, true, false }) {
        FootEndNote* note = paragraph.NewFootEndNote(endnote);
        note->SetText_(*String::Create(u"note"));
        // The new note moves offsets in the text, so the cache is cleared before its own offset is
        // read and handed to the content.
        doc.Content().ClearCache();
        doc.Content().AddedFootEndNoteAtLocation(note, note->GetGlyphOffset());
        notes.push_back(note);
    }
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // Notes of two lines 15 and 20 points tall, and an endnote among them
    // (a reference to one is listed here only by a hand-made record).
    auto lines = [](double height) {
        // U+2028 breaks the line without ending the paragraph, so each note has two lines under
        // one paragraph style.
        Ref<MutableAttributedString> text = MutableAttributedString::Create(u"one\u2028two");
        ParagraphStyleSettings settings;
        // An equal minimum and maximum pin the line height, so the height of a note doesn't depend
        // on the font.
        settings.minimumLineHeight = settings.maximumLineHeight = height;
        text->SetAttribute(0, text->Length(), kParagraphStyleAttributeName, ParagraphStyle::Create(settings));
        return text;
    };
    page.findOrCreateFootnoteInfo(*notes[0], 1).text = lines(15);
    // Two lines of 100 points would add 200 to the total, so it shows at once if the endnote is
    // counted.
    page.findOrCreateFootnoteInfo(*notes[1], 2).text = lines(100);
    page.findOrCreateFootnoteInfo(*notes[2], 3).text = lines(20);
    ASSERT_EQ(page.footnotes().size(), 3u);
    // Two lines of 15 and two of 20 make 70 points, with 3.5 to spare. The result is in inches.
    EXPECT_NEAR(page.CalculateFootnotesHeight(), 73.5 / 72, 1e-9);
    // The stack is measured up from this line: 700 - 73.5 = 626.5 for the first note, and its 30
    // points lower, 656.5, for the second.
    page.bodyBottom = 700;
    // Two inches are more than the notes need, so the test can tell a stack at the foot of the
    // area from one at its top.
    page.footnoteHeight = 2;
    page.makeFootnoteFrames();
    const GraphicsRect area = DocumentLayoutHelper::footnoteRectForPage(page);
    // The records exist already, so these calls return them with the rectangles just made.
    const FootnoteInfo& first = page.findOrCreateFootnoteInfo(*notes[0], 1);
    const FootnoteInfo& second = page.findOrCreateFootnoteInfo(*notes[2], 3);
    EXPECT_NEAR(first.drawRect.y, 626.5, 1e-6);
    EXPECT_NEAR(second.drawRect.y, 656.5, 1e-6);
    // Each frame keeps the area's full height.
    EXPECT_DOUBLE_EQ(first.drawRect.height, area.height);
    EXPECT_DOUBLE_EQ(first.drawRect.x, area.x);
    // No frame was made for the endnote, though it has text and a record on this page.
    EXPECT_FALSE(page.findOrCreateFootnoteInfo(*notes[1], 2).frame);
}

TEST(PageRecords, AColumnFitsItsFramesWithTheirSpacingByThePolicy)
{
    Doc doc;
    Paragraph1& paragraph = doc.Add(doc.AddSection(), u"spaced");
    MarginInfo* margins = paragraph.GetOrCreateParagraphStyle()->GetMarginInfoForWriting();
    margins->SetTopMargin_(6.0 / 72);
    margins->SetBottomMargin_(4.0 / 72);
    Ref<DocumentInfo> info = doc.Layout();
    BaseChildObject1* story = info->mainStory();
    LayoutPolicy& policy = LayoutPolicy::sharedInstance();
    // The policy is one object shared by everything in the process, so its value is kept and put
    // back after the loop.
    const bool saved = policy.shouldParagraphFirstLineRecogniseSpaceBefore;
    for (bool recognise : { true, false }) {
        SCOPED_TRACE(recognise);
        policy.shouldParagraphFirstLineRecogniseSpaceBefore = recognise;
        Ref<ColumnInfo> column = ColumnInfo::initWithParent(nullptr);
        column->rect = { 72, 80, 468, 600 };
        // There is no text behind this frame. Its start position ties it to the paragraph whose
        // spacing is read, and its rectangle is set by hand.
        Ref<ParagraphFrame> frame = ParagraphFrame::initWithCTFrame(nullptr, *DocumentPosition::Create(story, 0));
        frame->SetRect({ 72, 100, 468, 50 });
        column->addParagraphFrame(frame);
        column->UpdateRectFromParagraphFrames();
        // The first frame starts at 100 with 6 points of space before it: counted, the column
        // starts at 94, otherwise at 100.
        EXPECT_NEAR(column->rect.y, recognise ? 94 : 100, 1e-9);
        // The frame's 50 points and the 4 below it count in both cases, 54; the 6 above make it 60
        // when the policy takes them in.
        EXPECT_NEAR(column->rect.height, recognise ? 60 : 54, 1e-9);
        EXPECT_DOUBLE_EQ(column->rect.x, 72);
        EXPECT_DOUBLE_EQ(column->rect.width, 468);
        // With no frames the column shrinks to height 0 but stays where it was, so its y is the
        // one found in the step before.
        column->EmptyParagraphFrames();
        column->UpdateRectFromParagraphFrames();
        EXPECT_DOUBLE_EQ(column->rect.height, 0);
        EXPECT_NEAR(column->rect.y, recognise ? 94 : 100, 1e-9);
    }
    policy.shouldParagraphFirstLineRecogniseSpaceBefore = saved;
}

TEST(PageRecords, WrappingItemsCutHolesInATextFrame)
{
    // The frame is the body of a Letter page; holes come in its y-up space.
    const GraphicsRect body { 72, 72, 468, 648 };
    // Turns page space over within the body: 2 * 72 + 648 - y is 792 - y, so 216 becomes 576.
    // Doing it twice gives the first value back.
    auto flip = [&](GraphicsPoint p) { return GraphicsPoint { p.x, 2 * body.y + body.height - p.y }; };
    struct Case {
        const char* what;
        int32_t wrap;
        double left, top, rotation;
        // The hole in page space; none when width is 0.
        GraphicsRect hole;
    };
    const double turn = 30 * M_PI / 180;
    // A hole is cut down to the body. The item at 504, 36 reaches to 576, 108 but only its part
    // from 504, 72 to 540, 108 is left, 36 each way. At 0, 0 the item merely meets the body's
    // corner at 72, 72, so nothing is cut. Wrapping above and below widens the hole to the body's
    // full 468 points. A turn that is not a finite number counts as no turn.
    const Case cases[] = {
        { "no wrapping", FloatingItem::kWrapNone, 2, 3, 0, {} },
        { "around the box", FloatingItem::kWrapAround, 2, 3, 0, { 144, 216, 72, 72 } },
        { "top and bottom", FloatingItem::kWrapTopAndBottom, 2, 3, 0, { 72, 216, 468, 72 } },
        { "partly outside", FloatingItem::kWrapAround, 7, 0.5, 0, { 504, 72, 36, 36 } },
        { "wholly outside", FloatingItem::kWrapAround, 0, 0, 0, {} },
        { "turned 30 degrees", FloatingItem::kWrapAround, 2, 3, turn, { 144, 216, 72, 72 } },
        { "turned by NaN", FloatingItem::kWrapAround, 2, 3, std::nan(""), { 144, 216, 72, 72 } },
        { "turned by infinity", FloatingItem::kWrapAround, 2, 3, std::numeric_limits<double>::infinity(),
            { 144, 216, 72, 72 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Paragraph1& paragraph = doc.Add(doc.AddSection(), u"text");
        FloatingItem::Placement placement = Placed(6, 2, 6, 2, c.left, c.top, 1, 1);
        placement.wrapType = c.wrap;
        FloatingItem& item = Doc::Float(paragraph, placement);
        Ref<KelmoImage> picture = KelmoImage::Create(nullptr, String::Create(u"picture").get());
        // The angle is a property of the picture and not of the placement, so an item needs a
        // graphic before it can be turned.
        picture->SetRotation_(c.rotation);
        item.SetGraphic_(picture.get());
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        ASSERT_EQ(page.floatingObjects().size(), 1u);
        Ref<GraphicsPath> path = GraphicsPath::Create();
        page.addPathCutouts(*path, body, true);
        // A width of 0 in the table stands for "no hole", and then the path must have nothing in
        // it at all.
        if (c.hole.width == 0) {
            EXPECT_TRUE(path->IsEmpty());
            continue;
        }
        // One closed rectangle: its four corners, the last point closing it.
        ASSERT_EQ(path->GetElements().front(), GraphicsPath::Element::kMove);
        // The first four points are indexed below, so a shorter path has to stop the test here.
        ASSERT_GE(path->GetPoints().size(), 4u);
        // Back in page space, the corners are the hole's turned clockwise
        // about its centre.
        const double angle = std::isfinite(c.rotation) ? c.rotation : 0;
        const double cx = c.hole.x + c.hole.width / 2, cy = c.hole.y + c.hole.height / 2;
        // Both lists are rounded to millionths and sorted, because it doesn't matter at which
        // corner the path starts or which way round it goes; flipping the axis reverses that
        // direction anyway.
        std::vector<std::pair<double, double>> expected, got;
        for (GraphicsPoint corner : { GraphicsPoint { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } }) {
            // Each corner is a pair of signs times half the size, taken from the centre, so the
            // turn below needs no shift of its own.
            const double x = corner.x * c.hole.width / 2, y = corner.y * c.hole.height / 2;
            expected.push_back({ std::round((cx + x * std::cos(angle) - y * std::sin(angle)) * 1e6),
                std::round((cy + x * std::sin(angle) + y * std::cos(angle)) * 1e6) });
        }
        for (size_t i = 0; i < 4; ++i) {
            const GraphicsPoint p = flip(path->GetPoints()[i]);
            got.push_back({ std::round(p.x * 1e6), std::round(p.y * 1e6) });
        }
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
    }
}

// Hand-made frames: a paragraph frame of one line at a rect.
Ref<ParagraphFrame> FrameAt(BaseChildObject1* story, int32_t start, int32_t end, GraphicsRect rect)
{
    // With no real text frame behind it, a hit test can only go by the rectangle and the two
    // positions set here.
    Ref<ParagraphFrame> frame = ParagraphFrame::initWithCTFrame(nullptr, *DocumentPosition::Create(story, start));
    frame->setEndPosition(*DocumentPosition::Create(story, end));
    frame->rect = rect;
    return frame;
}

TEST(PageRecords, HitTestsFollowTheEdgeAndTieRules)
{
    Doc doc;
    Section1& section = doc.AddSection(8.5, 2);
    doc.Lines(section, 40);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // Both columns have to exist before their rectangles and ranges are replaced by hand.
    ASSERT_EQ(page.columnInfos().size(), 2u);
    ColumnInfo& left = *page.columnInfos()[0];
    ColumnInfo& right = *page.columnInfos()[1];
    // The columns now run from 72 to 272 and from 340 to 540, which leaves a gap of 68 points with
    // its middle at 306.
    left.rect = { 72, 72, 200, 600 };
    right.rect = { 340, 72, 200, 600 };
    left.setStart(DocumentPosition::Create(info->mainStory(), 0).get());
    left.setEnd(DocumentPosition::Create(info->mainStory(), 7).get());
    right.setStart(DocumentPosition::Create(info->mainStory(), 7).get());
    right.setEnd(DocumentPosition::Create(info->mainStory(), 14).get());
    // The right edge is outside; the gap's middle ties and keeps the first.
    EXPECT_EQ(page.columnInfoFromPoint({ 272, 100 }, false), nullptr);
    EXPECT_EQ(page.columnInfoFromPoint({ 272, 100 }, true), &left);
    EXPECT_EQ(page.columnInfoFromPoint({ 306, 100 }, true), &left);
    // At 307 the left column is 35 points away and the right one 33, so the right one wins; at 306
    // both are 34 away.
    EXPECT_EQ(page.columnInfoFromPoint({ 307, 100 }, true), &right);
    // A point far below both columns is equally far from each of them, and again the first is
    // kept.
    EXPECT_EQ(page.columnInfoFromPoint({ 306, 5000 }, true), &left);
    // Asking for the nearest column doesn't help a NaN, as it has no distance to anything.
    EXPECT_EQ(page.columnInfoFromPoint({ NAN, 100 }, true), nullptr);
    // Offsets on the boundary of two columns.
    EXPECT_EQ(page.columnInfoFromDocumentOffset(7, true), &right);
    // The left column ends at 7 and the right one starts there; the flag picks the one that
    // starts.
    EXPECT_EQ(page.columnInfoFromDocumentOffset(7, false), &left);
    // Nothing ends at 0, so the first column is returned even when the earlier side is asked for.
    EXPECT_EQ(page.columnInfoFromDocumentOffset(0, false), &left);
    EXPECT_EQ(page.columnInfoFromDocumentOffset(99, true), nullptr);
}

TEST(PageRecords, APointNearATableLandsInItsFirstFilledCell)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"text");
    Ref<DocumentInfo> info = doc.Layout();
    BaseChildObject1* story = info->mainStory();
    Ref<ColumnInfo> column = ColumnInfo::initWithParent(nullptr);
    column->rect = { 72, 72, 468, 600 };
    Ref<TableFrame> table = TableFrame::initWithTable(nullptr, *DocumentPosition::Create(story, 0));
    table->rect = { 72, 100, 300, 100 };
    TableRowFrame* row = table->makeTableRowFrame(nullptr);
    row->rect = table->rect;
    // The table is 300 points wide in two halves: this cell, from 72 to 222, holds no frame, and
    // the next, from 222 to 372, holds one line at its top.
    TableCellFrame* empty = row->makeTableCellFrame(nullptr);
    empty->containerFrameRect = { 72, 100, 150, 100 };
    TableCellFrame* filled = row->makeTableCellFrame(nullptr);
    filled->containerFrameRect = { 222, 100, 150, 100 };
    Ref<ParagraphFrame> inCell = FrameAt(story, 0, 3, { 222, 100, 150, 18 });
    filled->columnInfo()->addParagraphFrame(inCell);
    column->addTableFrame(table);
    Ref<ParagraphFrame> below = FrameAt(story, 3, 6, { 72, 400, 468, 18 });
    column->addParagraphFrame(below);

    // Right of the table, nearer to it than to the paragraph below.
    EXPECT_EQ(CoreTextPageInfo::paragraphFrameFromPoint({ 400, 150 }, *column, true), inCell.get());
    EXPECT_EQ(CoreTextPageInfo::paragraphFrameFromPoint({ 400, 150 }, *column, false), nullptr);
    // Inside the filled cell, below its only frame.
    EXPECT_EQ(CoreTextPageInfo::paragraphFrameFromPoint({ 300, 180 }, *column, false), inCell.get());
    // Inside the empty cell: nothing there, and the exact pass finds none.
    EXPECT_EQ(CoreTextPageInfo::paragraphFrameFromPoint({ 100, 150 }, *column, false), nullptr);
    // Outside the table a frame must hold the point itself in the exact pass, and 410 is between
    // 400 and 418.
    EXPECT_EQ(CoreTextPageInfo::paragraphFrameFromPoint({ 100, 410 }, *column, false), below.get());
    // The nearest pass compares both again: 82 points below the paragraph against 300 below the
    // table.
    EXPECT_EQ(CoreTextPageInfo::paragraphFrameFromPoint({ 100, 500 }, *column, true), below.get());
    // The first cell is empty: no first paragraph frame.
    EXPECT_EQ(CoreTextPageInfo::firstParagraphFrameForColumnInfo(*column), nullptr);
    // The paragraph was added after the table, so it is last, and the search from the end never
    // has to enter the table.
    EXPECT_EQ(CoreTextPageInfo::lastParagraphFrameForColumnInfo(*column), below.get());
}

TEST(PageRecords, WalksOverVeryDeepTablesStop)
{
    Doc doc;
    doc.Add(doc.AddSection(), u"text");
    Ref<DocumentInfo> info = doc.Layout();
    BaseChildObject1* story = info->mainStory();
    Ref<ColumnInfo> column = ColumnInfo::initWithParent(nullptr);
    column->rect = { 0, 0, 100, 100 };
    // Points at the column of the innermost cell so far, where the next table goes. It stays good
    // because each table is held both by its parent column and by the vector.
    ColumnInfo* inner = column.get();
    std::vector<Ref<TableFrame>> keep;
    for (int depth = 0; depth < 10000; ++depth) {
        Ref<TableFrame> table = TableFrame::initWithTable(nullptr, *DocumentPosition::Create(story, 0));
        table->rect = { 0, 0, 100, 100 };
        TableCellFrame* cell = table->makeTableRowFrame(nullptr)->makeTableCellFrame(nullptr);
        cell->containerFrameRect = table->rect;
        inner->addTableFrame(table);
        keep.push_back(table);
        inner = cell->columnInfo();
    }
    inner->addParagraphFrame(FrameAt(story, 0, 3, { 0, 0, 100, 18 }));
    // The only paragraph lies below all 10,000 tables. The walk stops at its limit and reports
    // nothing.
    EXPECT_EQ(CoreTextPageInfo::firstParagraphFrameForColumnInfo(*column), nullptr);
    // The same goes for the search by point, though each rectangle on the way holds (50, 5).
    EXPECT_EQ(CoreTextPageInfo::paragraphFrameFromPoint({ 50, 5 }, *column, true), nullptr);
    // Free from the innermost out, so that no destructor recurses deeply.
    while (!keep.empty()) {
        // The parent lets go of the last table first. The vector is then its only owner, and
        // taking it off the end frees a single level.
        if (keep.size() > 1)
            keep[keep.size() - 2]->rows().front()->cells().front()->columnInfo()->EmptyParagraphFrames();
        keep.pop_back();
    }
}

TEST(PageRecords, TheLayoutViewShowsRecordsAndHitTests)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"A floating item is anchored here.");
    Paragraph1& second = doc.Add(section, u"Then a picture ");
    InlineItem* picture = second.NewInlineItem(kEnd);
    picture->SetWidth_(0.5);
    picture->SetHeight_(0.25);
    second.NewTextRun(kEnd)->SetText_(*String::Create(u" and words."));
    second.NewPageBreak(kEnd);
    doc.Add(section, u"Second page.");
    // Right-aligned to the margin and half an inch below its paragraph, so the listing shows an
    // aligned and an offset side in one record.
    Doc::Float(*static_cast<Paragraph1*>(section.GetObjectEx(0)), Placed(2, 1, 6, 3, 0, 0.5), 3);
    Ref<DocumentInfo> info = doc.Layout();
    std::string out = tool::DumpDocumentLayout(*info, 0);
    // The last two points lie far off the page or have no place at all, so the golden file also
    // fixes what is printed for them.
    out += tool::DumpDocumentHitTests(*info, 1, { { 100, 80 }, { 200, 100 }, { 1e9, -1e9 }, { NAN, 5 } });
    // The second page has its own hit test, as the break above sends the last paragraph there.
    out += tool::DumpDocumentHitTests(*info, 2, { { 80, 80 } });
    const std::string path = std::string(KELMO_TEST_SOURCE_DIR) + "/App/PageRecords/golden/records-layout.txt";
    // With this variable set and not empty, the file is written first and then read back, so the
    // test compares the output with itself. The changed file has to be looked over by hand.
    if (const char* update = std::getenv("KELMO_UPDATE_LAYOUT_GOLDEN"); update && *update)
        std::ofstream(path) << out;
    // A file that can't be opened reads as empty text, which fails the comparison instead of
    // skipping it.
    std::ifstream in(path);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(out, golden.str());
    // Asking for a page the document doesn't have gives an empty string and no error.
    EXPECT_TRUE(tool::DumpDocumentHitTests(*info, 9, { { 1, 1 } }).empty());
}

} // namespace
} // namespace kelmo
