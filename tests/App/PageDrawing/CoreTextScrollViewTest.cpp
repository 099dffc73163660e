// The page scroll view and its page views on laid-out hand-built documents:
// units and page geometry, the three recycled slots while scrolling,
// printing, the frames of floating objects and their stacking, touches,
// page furniture, and an object dragged to another page.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageView/HeaderAndFooterContentView.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/Printing/PrintPageDriver.h"
#include "App/Classes/Adaptors/QuvWordAdaptors.h"
#include "App/Classes/PageLayout/TablePropertiesCookie.h"
#include "App/PageDrawing/EditSessionSupport.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "CorpusSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UIImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace kelmo {
namespace {

using testing::InkIn;
using testing::LaidDoc;
using testing::Words;

// Short pages (2 inches of paper, half-inch margins: four lines each).
struct ShortDoc : LaidDoc {
    Section1& section;
    std::vector<Paragraph1*> paragraphs;
    explicit ShortDoc(int lines) : section(AddSection())
    {
        section.GetOrCreatePaperInfo()->SetHeight_(2);
        section.GetMarginInfoForWriting()->SetTopMargin_(0.5);
        section.GetMarginInfoForWriting()->SetBottomMargin_(0.5);
        for (int i = 0; i < lines; ++i)
            paragraphs.push_back(&Add(section, Words(3)));
    }
};

Ref<CoreTextScrollView> ViewOf(LaidDoc& doc, GraphicsRect frame = { 0, 0, 800, 600 })
{
    doc.Content().ClearCache();
    Ref<CoreTextScrollView> view = DocumentScreens::pageView(*doc.document, { .frame = frame });
    return view;
}

// A floating rectangle w x h inches at (left, top) inches of the paper.
FloatingItem& Float(Paragraph1& paragraph, double left, double top, double w, double h, bool below = false)
{
    ObjectAnchor* anchor = paragraph.NewObjectAnchor();
    Ref<FloatingItem> item = FloatingItem::Create(anchor);
    FloatingItem::Placement p;
    p.horizontalAlignment = 6;
    p.verticalAlignment = 6;
    p.horizontalRelativeTo = 2;
    p.verticalRelativeTo = 2;
    p.left = left;
    p.top = top;
    p.width = w;
    p.height = h;
    p.wrapType = FloatingItem::kWrapNone;
    p.belowText = below;
    item->SetPlacement_(p);
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(item.get(), KSTR("rect"));
    shape->SetExtent_(0, 0, w, h);
    item->SetGraphic_(shape.get());
    anchor->SetFloatingItem_(item.get());
    return *item;
}

std::vector<int64_t> SlotPages(const CoreTextScrollView& view)
{
    std::vector<int64_t> pages;
    for (size_t slot = 0; slot < 3; ++slot) {
        const CoreTextPageView* page = view.pageViewAt(slot);
        pages.push_back(page && page->pageInfo() ? page->pageInfo()->pageIndex : -1);
    }
    return pages;
}

TEST(CoreTextScrollView, UnitsAndPageGeometry)
{
    ShortDoc doc(12); // three pages of 8.5 x 2 inches
    Ref<CoreTextScrollView> view = ViewOf(doc);
    view->loadAllPages();
    ASSERT_EQ(view->pageCount(), 3);
    EXPECT_DOUBLE_EQ(view->LogicalUnitToUnit(1), 72);
    EXPECT_DOUBLE_EQ(view->PixelsToTextUnits(36), 36);
    // Pages stack with 10 view units between them at scale 1.
    EXPECT_DOUBLE_EQ(view->yFromPage(2), 2 * (144 + 10));
    EXPECT_EQ(view->pageFromY(153), 0);
    EXPECT_EQ(view->pageFromY(154), 1);
    EXPECT_EQ(view->pageFromY(1e9), 2);
    view->SetScaleFactor(2);
    EXPECT_DOUBLE_EQ(view->yFromPage(1), 288 + 20);
    EXPECT_DOUBLE_EQ(view->GetMaxPageWidth(), 8.5 * 144);
    view->SetScaleFactor(1);
    // Centred in the view's width.
    CoreTextPageView& shown = *view->loadPage(0);
    view->positionPage(shown);
    EXPECT_DOUBLE_EQ(shown.frame().x, (800 - 612) / 2.0);
    EXPECT_DOUBLE_EQ(shown.frame().width, 612);
    EXPECT_DOUBLE_EQ(shown.mMainContentView().frame().height, 144);
    // With the comments panel the content leaves room beside the widest page.
    view->SetShowCommentsPanel(true);
    EXPECT_NEAR(view->GetMaxPageWidth(), 612 / 0.85, 1e-9);
    view->SetShowCommentsPanel(false);
    // Wrapped to the screen, pages fill the view and are one unit apart.
    view->documentInfo()->wrapToScreenWidth = true;
    view->positionPage(shown);
    EXPECT_DOUBLE_EQ(shown.frame().x, 0);
    EXPECT_DOUBLE_EQ(shown.frame().width, 800);
    EXPECT_DOUBLE_EQ(view->getPageSeparation(), 1);
    // Nothing to convert with: 0, not a division by zero.
    view->setPixelsPerLogicalUnit(0);
    EXPECT_EQ(view->UnitToLogicalUnit(100), 0);

    Ref<CoreTextScrollView> empty = CoreTextScrollView::initWithFrame({ 0, 0, 100, 100 });
    EXPECT_EQ(empty->pageFromY(10), CoreTextScrollView::kNotFound);
    EXPECT_EQ(empty->GetPointRelativeToTopOfContainingPage({ 3, 4 }).y, 4);
}

TEST(CoreTextScrollView, ThreeRecycledSlotsFollowTheScroll)
{
    ShortDoc doc(800); // 200 pages
    Ref<CoreTextScrollView> view = ViewOf(doc);
    view->updateVisiblePages();
    view->loadPage(0);
    view->loadPage(1);
    EXPECT_EQ(SlotPages(*view), (std::vector<int64_t> { -1, 0, 1 }));

    // Forward by one shifts the slots: two views are kept, one is new.
    CoreTextPageView* was1 = view->pageViewAt(1);
    CoreTextPageView* was2 = view->pageViewAt(2);
    view->setPage(1);
    EXPECT_EQ(view->pageViewAt(0), was1);
    EXPECT_EQ(view->pageViewAt(1), was2);
    EXPECT_EQ(SlotPages(*view), (std::vector<int64_t> { 0, 1, 2 }));
    // Back to page 0 rebuilds all three.
    std::set<const CoreTextPageView*> before { view->pageViewAt(0), view->pageViewAt(1), view->pageViewAt(2) };
    view->setPage(0);
    for (size_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(before.count(view->pageViewAt(slot)), 0u) << "slot " << slot;
    EXPECT_EQ(SlotPages(*view), (std::vector<int64_t> { -1, 0, 1 }));

    // Scrolling through every page: never more than three page views shown,
    // each slot showing its page, the content growing a page per update.
    size_t most = 0;
    const uint64_t made = view->pageViewsMade();
    for (int64_t page = 1; page < 200; ++page) {
        view->setContentOffset({ 0, view->yFromPage(page) });
        view->setPage(page);
        view->updateVisiblePages();
        most = std::max(most, view->GetContentWrapperView().subviews().size());
        ASSERT_EQ(view->displayedPage(), page);
        const std::vector<int64_t> slots = SlotPages(*view);
        ASSERT_EQ(slots[0], page - 1);
        ASSERT_EQ(slots[1], page);
        ASSERT_EQ(slots[2], page + 1 < 200 ? page + 1 : -1) << "page " << page;
    }
    EXPECT_LE(most, 3u);
    EXPECT_GE(view->pageCount(), 199);
    // Each step forward made one page view (and the end one stub for the
    // empty slot): nothing was rebuilt.
    EXPECT_LE(view->pageViewsMade() - made, 200u);
    view->loadAllPages();
    EXPECT_EQ(view->pageCount(), 200);
    // Every record is counted: the page after the last grows nothing and
    // shows nothing.
    CoreTextPageView* past = view->loadPage(200);
    EXPECT_TRUE(!past || !past->pageInfo());
    EXPECT_EQ(view->pageCount(), 200);
}

TEST(CoreTextScrollView, CleaningASlotOutsideTheThreeChangesNothing)
{
    ShortDoc doc(12);
    Ref<CoreTextScrollView> view = ViewOf(doc);
    view->loadPage(0);
    view->loadPage(1);
    const std::vector<int64_t> before = SlotPages(*view);
    view->cleanPageAtIndex(3, true);
    view->cleanPageAtIndex(SIZE_MAX, false);
    EXPECT_EQ(SlotPages(*view), before);
    EXPECT_TRUE(view->orphanPageViews().empty());
    // A real slot showing the displayed page moves the slots back.
    view->setPage(1);
    view->cleanPageAtIndex(1, true);
    EXPECT_EQ(view->displayedPage(), 0);
    EXPECT_EQ(view->orphanPageViews().size(), 1u);
}

// The editor screen's part in printing.
class WrapSwitch final : public CoreTextScrollViewDelegate {
public:
    explicit WrapSwitch(DocumentInfo& info) : m_info(info) { }
    void SetDocumentWrapToScreenWidth(bool wrap, bool animated) override
    {
        calls.push_back({ wrap, animated });
        if (m_info.wrapToScreenWidth != wrap) {
            m_info.wrapToScreenWidth = wrap;
            for (const Ref<CoreTextPageInfo>& page : m_info.pageInfos())
                page->setNeedsLayout(true);
        }
    }
    std::vector<std::pair<bool, bool>> calls;

private:
    DocumentInfo& m_info;
};

TEST(CoreTextScrollView, PrintingLaysOutPaperPagesAndPutsTheViewBack)
{
    ShortDoc doc(12);
    Ref<CoreTextScrollView> view = ViewOf(doc);
    view->loadAllPages();
    const int64_t paperPages = view->pageCount();
    ASSERT_EQ(paperPages, 3);
    // Shown wrapped to a wide screen, the text takes fewer pages.
    DocumentInfo& info = *view->documentInfo();
    info.wrapToScreenWidth = true;
    info.screenWidthInLogicalUnits = 30;
    view->InvalidateAllPages();
    view->setPixelsPerLogicalUnit(50);
    WrapSwitch screen(info);
    view->setViewDelegate(&screen);

    // A renderer asking the count first still gets the paper pages.
    view->SetPageHeight(100);
    EXPECT_EQ(view->numberOfPrintPages(), paperPages);
    view->prepareForPrintRendering({});
    EXPECT_TRUE(view->isPrinting());
    ASSERT_FALSE(screen.calls.empty());
    EXPECT_EQ(screen.calls.back(), std::make_pair(false, false));
    EXPECT_EQ(view->numberOfPrintPages(), paperPages);
    EXPECT_DOUBLE_EQ(view->GetPageSize(1).width, 8.5);
    EXPECT_DOUBLE_EQ(view->GetPageSize(1).height, 2);
    EXPECT_EQ(view->GetPageSize(99).width, 0);

    // A target half the paper's width scales the page down to it, and the
    // printable height is fixed in the page's units.
    view->prepareForPrintPage(0, { 0, 0, 306, 72 });
    EXPECT_DOUBLE_EQ(view->pixelsPerLogicalUnit(), 36);
    EXPECT_DOUBLE_EQ(info.pageInfos()[0]->paperHeight(), 100.0 / 36);
    // Past the end, or a target without width: skipped, the scale kept.
    view->prepareForPrintPage(99, { 0, 0, 612, 144 });
    view->prepareForPrintPage(1, { 0, 0, 0, 144 });
    EXPECT_DOUBLE_EQ(view->pixelsPerLogicalUnit(), 36);
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 144 }, 1);
    view->drawPage(99, {}, *image);

    view->finishPrintRendering();
    EXPECT_FALSE(view->isPrinting());
    EXPECT_DOUBLE_EQ(view->pixelsPerLogicalUnit(), 50);
    for (const Ref<CoreTextPageInfo>& page : info.pageInfos())
        EXPECT_DOUBLE_EQ(page->paperHeight(), 2) << "page " << page->pageIndex;
    // The view stays in page mode.
    EXPECT_FALSE(info.wrapToScreenWidth);
}

TEST(CoreTextScrollView, ThePrintDriverDrawsEveryPageOnce)
{
    ShortDoc doc(12);
    Ref<CoreTextScrollView> view = ViewOf(doc);
    std::vector<int64_t> begun;
    RefPtr<GraphicsContext> image;
    std::vector<int> ink;
    const int64_t drawn = PrintPageDriver::printPages(
        *view, 0, -1,
        [&](int64_t index, GraphicsSize paper) -> GraphicsContext* {
            begun.push_back(index);
            EXPECT_DOUBLE_EQ(paper.width, 612);
            EXPECT_DOUBLE_EQ(paper.height, 144);
            image = GraphicsContext::CreateImageContext(paper, 1);
            image->Clear({ 1, 1, 1, 1 });
            return image.get();
        },
        [&](int64_t) {
            ink.push_back(InkIn(*image, { 0, 0, 612, 144 }));
        });
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(begun, (std::vector<int64_t> { 0, 1, 2 }));
    for (int pixels : ink)
        EXPECT_GT(pixels, 50);
    EXPECT_FALSE(view->isPrinting());
    EXPECT_EQ(image->GetStateDepth(), 0u);
}

TEST(CoreTextScrollView, PrintingLaysEachPageOutOnceAndKeepsOnlyThePagesAtHand)
{
    ShortDoc doc(60);
    // Where each page starts, as the screen lays the whole document out.
    std::vector<uint32_t> starts;
    {
        Ref<CoreTextScrollView> screen = ViewOf(doc);
        screen->loadAllPages();
        for (const Ref<CoreTextPageInfo>& page : screen->documentInfo()->pageInfos())
            starts.push_back(page->startOffset);
    }
    ASSERT_GE(starts.size(), 8u);
    const auto print
        = [&](CoreTextScrollView& view, int64_t first, int64_t count, std::vector<uint32_t>& begun, size_t& mostKept) {
              RefPtr<GraphicsContext> image;
              return PrintPageDriver::printPages(
                  view, first, count,
                  [&](int64_t index, GraphicsSize paper) -> GraphicsContext* {
                      const std::vector<Ref<CoreTextPageInfo>>& pages = view.documentInfo()->pageInfos();
                      begun.push_back(pages[index]->startOffset);
                      mostKept = std::max<size_t>(mostKept,
                          std::count_if(pages.begin(), pages.end(), [](const auto& page) { return page->isSetup; }));
                      image = GraphicsContext::CreateImageContext(paper, 1);
                      image->Clear({ 1, 1, 1, 1 });
                      return image.get();
                  },
                  [&](int64_t index) {
                      EXPECT_GT(InkIn(*image, { 0, 0, 612, 144 }), 50) << "page " << index;
                  });
          };
    {
        // Every page: each laid out once and released two pages on, the
        // pages breaking where the screen breaks them.
        Ref<CoreTextScrollView> view = ViewOf(doc);
        view->setPrintsOnly(true);
        std::vector<uint32_t> begun;
        size_t mostKept = 0;
        EXPECT_EQ(print(*view, 0, -1, begun, mostKept), int64_t(starts.size()));
        EXPECT_EQ(begun, starts);
        EXPECT_EQ(view->documentInfo()->pagesLaidOut, starts.size());
        EXPECT_LE(mostKept, 4u);
        for (const Ref<CoreTextPageInfo>& page : view->documentInfo()->pageInfos())
            EXPECT_FALSE(page->layoutReleased()) << "page " << page->pageIndex;
    }
    {
        // Page 5 alone: the pages before it and the one after, no further.
        Ref<CoreTextScrollView> view = ViewOf(doc);
        view->setPrintsOnly(true);
        std::vector<uint32_t> begun;
        size_t mostKept = 0;
        EXPECT_EQ(print(*view, 4, 1, begun, mostKept), 1);
        EXPECT_EQ(begun, std::vector<uint32_t> { starts[4] });
        EXPECT_LE(view->documentInfo()->pagesLaidOut, 6u);
        EXPECT_LT(view->documentInfo()->pageCount(), int64_t(starts.size()));
    }
    {
        // A window's view printed, then its text lengthened: the pages
        // released while printing are laid out again, not trusted.
        Ref<CoreTextScrollView> view = ViewOf(doc);
        std::vector<uint32_t> begun;
        size_t mostKept = 0;
        print(*view, 0, -1, begun, mostKept);
        EXPECT_EQ(begun, starts);
        doc.paragraphs[0]->InsertText(*doc.At(0), Words(40));
        doc.Content().ClearCache();
        view->InvalidateAllPages();
        view->loadAllPages();
        const std::vector<Ref<CoreTextPageInfo>>& pages = view->documentInfo()->pageInfos();
        ASSERT_GT(pages.size(), starts.size());
        for (size_t i = 1; i < pages.size(); ++i)
            EXPECT_GT(pages[i]->startOffset, pages[i - 1]->startOffset) << "page " << i;
        EXPECT_GT(pages[1]->startOffset, starts[1]);
    }
}

TEST(CoreTextScrollView, PrintedPagesAreLaidOutOnTheirWholePaper)
{
    // A paper a fraction of a point taller than a whole number of points
    // is printed at its own height, as the screen lays it out.
    for (const double inches : { 2.0, 2 + 0.7 / 72, 2.5 }) {
        SCOPED_TRACE(inches);
        ShortDoc doc(12);
        doc.section.GetOrCreatePaperInfo()->SetHeight_(inches);
        Ref<CoreTextScrollView> view = ViewOf(doc);
        view->loadAllPages();
        const int64_t screenPages = view->pageCount();
        std::vector<double> heights;
        RefPtr<GraphicsContext> image;
        PrintPageDriver::printPages(
            *view, 0, -1,
            [&](int64_t index, GraphicsSize paper) -> GraphicsContext* {
                heights.push_back(view->documentInfo()->pageInfos()[index]->paperHeight());
                image = GraphicsContext::CreateImageContext(paper, 1);
                return image.get();
            },
            [](int64_t) {});
        EXPECT_EQ(static_cast<int64_t>(heights.size()), screenPages);
        for (double height : heights)
            EXPECT_NEAR(height, inches, 1e-9);
    }
}

TEST(CoreTextPageView, HeadersShowFadedOnScreenAndWholeWhenPrinted)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    HeaderFooter1& header = *section.GetOrCreateHeaderFooter(Section1::kDefaultHeader);
    doc.Add(header, u"WWWWWWWW");
    doc.Add(section, u"body");
    // The darkest header pixel, printed and on screen.
    auto darkest = [&](bool screen) {
        Ref<CoreTextScrollView> view = ViewOf(doc);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        auto begin = [&](int64_t, GraphicsSize) { return image.get(); };
        if (screen)
            PrintPageDriver::showPages(*view, 0, 1, begin, [](int64_t) {});
        else
            PrintPageDriver::printPages(*view, 0, 1, begin, [](int64_t) {});
        int least = 255;
        for (int y = 0; y < 72; ++y)
            for (int x = 72; x < 300; ++x)
                least = std::min<int>(least, image->GetPixel(x, y).red);
        return least;
    };
    EXPECT_LT(darkest(false), 40);
    const int faded = darkest(true);
    EXPECT_GT(faded, 100);
    EXPECT_LT(faded, 160);
}

TEST(CoreTextPageView, TheHeaderMarkerComesWithTheFirstHeaderAndStays)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    section.SetDifferentFirstPage_(true);
    doc.Add(*section.GetOrCreateHeaderFooter(Section1::kDefaultHeader), u"later pages");
    for (int i = 0; i < 80; ++i)
        doc.Add(section, Words(3));
    Ref<CoreTextScrollView> view = ViewOf(doc);
    Ref<CoreTextPageView> page = CoreTextPageView::initWithScrollView(view.get());
    page->setPageInfo(view->documentInfo()->pageInfoForPage(0));
    EXPECT_EQ(page->mHeaderAndFooterContentView(), nullptr);
    page->setPageInfo(view->documentInfo()->pageInfoForPage(1));
    HeaderAndFooterContentView* marker = page->mHeaderAndFooterContentView();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(page->subviews().front(), marker);
    page->setPageInfo(view->documentInfo()->pageInfoForPage(0));
    EXPECT_EQ(page->mHeaderAndFooterContentView(), marker);
    EXPECT_EQ(marker->mPageView(), page.get());
}

TEST(CoreTextPageView, InsertsATableOfTheRecordsRowsAndColumnsAtTheInsertionPoint)
{
    ShortDoc doc(6);
    Ref<CoreTextScrollView> view = ViewOf(doc);
    Ref<CoreTextPageView> page = CoreTextPageView::initWithScrollView(view.get());
    page->setPageInfo(view->documentInfo()->pageInfoForPage(0));
    const uint32_t second = QuvAdaptors::glyphOffset(*doc.paragraphs[1]);
    view->documentInfo()->setInsertionPoint(*doc.At(second));

    wp::TableProperties properties;
    properties.numberOfNormalRows = 2;
    properties.numberOfHeaderRows = 1;
    properties.numberOfFooterRows = 1;
    properties.numberOfNormalColumns = 3;
    properties.numberOfHeaderColumns = 1;
    properties.headerRowColor = 0x336699FF;
    Table1* table = page->insertTableWithProperties(properties);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRowCount(), 4u) << "normal, header and footer rows";
    EXPECT_EQ(table->GetColumnCount(), 4u) << "normal and header columns";
    auto* cookie = dynamic_cast<TablePropertiesCookie*>(table->GetUICookie());
    ASSERT_NE(cookie, nullptr) << "the record is kept as the table's style";
    EXPECT_EQ(cookie->properties.headerRowColor, 0x336699FFu);
    // The pages shown are laid out again: the table has a frame there.
    bool framed = false;
    for (size_t p = 0; p < size_t(view->documentInfo()->pageCount()); ++p)
        for (const Ref<ColumnInfo>& column : view->documentInfo()->pageInfoForPage(int64_t(p))->columnInfos())
            for (const Ref<ColumnFrame>& frame : column->columnFrames())
                framed = framed
                    || (frame->kind() == ColumnFrame::Kind::Table && static_cast<TableFrame&>(*frame).table() == table);
    EXPECT_TRUE(framed);

    // Counts that add to nothing, or a view with no document, make no table.
    wp::TableProperties empty;
    empty.numberOfNormalRows = -5;
    empty.numberOfNormalColumns = 3;
    EXPECT_EQ(page->insertTableWithProperties(empty), nullptr);
    Ref<CoreTextPageView> unloaded = CoreTextPageView::initWithScrollView(nullptr);
    EXPECT_EQ(unloaded->insertTableWithProperties(properties), nullptr);
}

TEST(CoreTextPageView, FloatingFramesStackAroundTheTextAndTextWinsTouches)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    HeaderFooter1& header = *section.GetOrCreateHeaderFooter(Section1::kDefaultHeader);
    Paragraph1& top = doc.Add(header, u"header");
    Paragraph1& body = doc.Add(section, Words(30));
    FloatingItem& behind = Float(body, 1, 1, 3, 1, true);
    FloatingItem& front = Float(body, 1, 5, 1, 1, false);
    FloatingItem& headerBehind = Float(top, 6, 0.2, 1, 0.3, true);
    FloatingItem& headerFront = Float(top, 4, 0.2, 1, 0.3, false);
    Ref<CoreTextScrollView> view = ViewOf(doc);
    CoreTextPageView& page = *view->loadPage(0);
    ASSERT_EQ(page.viewObjects().size(), 4u);
    auto frameOf = [&](FloatingItem& item) { return page.documentFrameViewFromKelmoObject(item.GetGraphic()); };
    const std::vector<UIView*> order = page.subviews();
    auto at = [&](const UIView* v) { return std::find(order.begin(), order.end(), v) - order.begin(); };
    const auto content = at(&page.mMainContentView());
    const auto marker = at(page.mHeaderAndFooterContentView());
    EXPECT_LT(at(frameOf(headerBehind)), marker);
    EXPECT_GT(at(frameOf(behind)), marker);
    EXPECT_LT(at(frameOf(behind)), content);
    EXPECT_GT(at(frameOf(headerFront)), marker);
    EXPECT_LT(at(frameOf(headerFront)), content);
    EXPECT_GT(at(frameOf(front)), content);
    // Header objects take no touches on a body page.
    EXPECT_FALSE(frameOf(headerFront)->isUserInteractionEnabled());
    EXPECT_TRUE(frameOf(front)->isUserInteractionEnabled());
    // Frames sit where the records put the items (view units = points).
    EXPECT_NEAR(frameOf(front)->GetInnerFrame().y, 5 * 72, 1);
    // The object behind the text under the first line: the text takes it;
    // below the text the object does.
    const GraphicsPoint onText { 100, 76 };
    ASSERT_TRUE(page.pageInfo()->paragraphFrameFromPoint(onText, false));
    EXPECT_EQ(page.hitTest(onText, nullptr), &page);
    const GraphicsPoint belowText { 150, 130 };
    ASSERT_FALSE(page.pageInfo()->paragraphFrameFromPoint(belowText, false));
    EXPECT_EQ(page.hitTest(belowText, nullptr), frameOf(behind));
    // A relayout keeps one frame per item.
    page.UpdateFloatingObjectsFromAnchor();
    EXPECT_EQ(page.viewObjects().size(), 4u);
}

TEST(CoreTextPageView, PageBorderFollowsItsDisplayTypeAndOffsets)
{
    ShortDoc doc(12); // three pages
    auto line = [](uint32_t eighths, uint32_t space) {
        Ref<BorderLineInfo> l = BorderLineInfo::Create(nullptr);
        l->SetStyle_(BorderLineInfo::kSingle);
        l->SetThickness_(eighths, 0.125);
        l->SetSpace_(space, 1);
        return l;
    };
    doc.section.SetTopPageBorderLineInfo_(line(16, 10));
    doc.section.SetLeftPageBorderLineInfo_(line(16, 10));
    doc.section.SetBottomPageBorderLineInfo_(line(16, 10));
    Ref<BorderLineInfo> none = line(16, 10);
    none->SetStyle_(BorderLineInfo::kNone);
    doc.section.SetRightPageBorderLineInfo_(none);
    doc.section.SetPageBorderOffsetType_(1);
    struct Case {
        int32_t display;
        bool shown[3];
    };
    for (const Case& c : { Case { 0, { true, true, true } }, Case { 1, { true, false, false } },
             Case { 2, { false, true, true } }, Case { 7, { false, false, false } } }) {
        doc.section.SetPageBorderDisplayType_(c.display);
        Ref<CoreTextScrollView> view = ViewOf(doc);
        for (int64_t p = 0; p < 3; ++p) {
            Ref<CoreTextPageView> page = CoreTextPageView::initWithScrollView(view.get());
            page->setPageInfo(view->documentInfo()->pageInfoForPage(p));
            EXPECT_EQ(page->shouldDrawPageBorder(), c.shown[p]) << "display " << c.display << " page " << p + 1;
        }
    }
    // From the page edge: the top line's centre 10 + 1 points down, 2 thick;
    // the right side, style none, is not drawn.
    doc.section.SetPageBorderDisplayType_(0);
    Ref<CoreTextScrollView> view = ViewOf(doc);
    Ref<CoreTextPageView> page = CoreTextPageView::initWithScrollView(view.get());
    page->setPageInfo(view->documentInfo()->pageInfoForPage(0));
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 144 }, 4);
    image->Clear({ 1, 1, 1, 1 });
    page->drawPageBorder(*image);
    int first = -1, last = -1;
    for (int y = 0; y < 80; ++y)
        if (image->GetPixel(300 * 4, y).red < 128)
            (first < 0 ? first : last) = y, last = y;
    EXPECT_EQ(first, 40);
    EXPECT_EQ(last, 47);
    EXPECT_EQ(InkIn(*image, { 590 * 4, 20 * 4, 20 * 4, 100 * 4 }), 0);
    EXPECT_GT(InkIn(*image, { 10 * 4, 20 * 4, 2 * 4, 100 * 4 }), 0);
    // A hostile thickness is held to the paper: drawn, not endless.
    doc.section.SetTopPageBorderLineInfo_(line(8000000, 1000000));
    Ref<CoreTextScrollView> hostile = ViewOf(doc);
    Ref<CoreTextPageView> big = CoreTextPageView::initWithScrollView(hostile.get());
    big->setPageInfo(hostile->documentInfo()->pageInfoForPage(0));
    RefPtr<GraphicsContext> other = GraphicsContext::CreateImageContext({ 612, 144 }, 1);
    big->drawPageBorder(*other);
    EXPECT_EQ(other->GetStateDepth(), 0u);
}

TEST(CoreTextPageView, ColumnSeparatorsAreOnePointInTheGaps)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    section.SetColumnCount_(3);
    section.SetColumnSpacing_(0.5);
    section.SetColumnSep_(true);
    for (int i = 0; i < 120; ++i)
        doc.Add(section, Words(2));
    Ref<CoreTextScrollView> view = ViewOf(doc);
    Ref<CoreTextPageView> page = CoreTextPageView::initWithScrollView(view.get());
    CoreTextPageInfo& info = *view->documentInfo()->pageInfoForPage(0);
    page->setPageInfo(&info);
    ASSERT_EQ(info.columnInfos().size(), 3u);
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 792 }, 4);
    image->Clear({ 1, 1, 1, 1 });
    page->drawColumnSeparators(*image);
    // Along a row in the middle: two strokes, each 4 pixels (one point) wide,
    // half the spacing right of their columns.
    const int y = static_cast<int>((info.columnInfos()[0]->rect.y + 100) * 4);
    std::vector<std::pair<int, int>> strokes;
    for (int x = 0; x < 612 * 4; ++x)
        if (image->GetPixel(x, y).red < 128) {
            if (strokes.empty() || strokes.back().second != x - 1)
                strokes.push_back({ x, x });
            else
                strokes.back().second = x;
        }
    ASSERT_EQ(strokes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const double centre = (info.columnInfos()[i]->rect.MaxX() + 18) * 4;
        EXPECT_EQ(strokes[i].second - strokes[i].first + 1, 4);
        EXPECT_NEAR((strokes[i].first + strokes[i].second + 1) / 2.0, centre, 1);
    }
    // One column draws none.
    section.SetColumnCount_(1);
    Ref<CoreTextScrollView> single = ViewOf(doc);
    Ref<CoreTextPageView> plain = CoreTextPageView::initWithScrollView(single.get());
    plain->setPageInfo(single->documentInfo()->pageInfoForPage(0));
    RefPtr<GraphicsContext> blank = GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    blank->Clear({ 1, 1, 1, 1 });
    plain->drawColumnSeparators(*blank);
    EXPECT_EQ(InkIn(*blank, { 0, 0, 612, 792 }), 0);
}

TEST(CoreTextScrollView, TheActivePageIsTheOneWithSelectedObjectsElseTheOneMostlyInView)
{
    ShortDoc doc(24); // six pages, four paragraphs each
    FloatingItem& item = Float(*doc.paragraphs[9], 1, 0.6, 1, 0.4); // on page 2
    Ref<CoreTextScrollView> view = ViewOf(doc);
    view->loadAllPages();
    view->setPage(3); // slots show pages 2, 3, 4
    ASSERT_EQ(SlotPages(*view), (std::vector<int64_t> { 2, 3, 4 }));
    auto pageOf = [&](CoreTextPageView* page) { return page && page->pageInfo() ? page->pageInfo()->pageIndex : -1; };
    const double height = view->LogicalUnitToUnit(2);
    // The top edge 0.4 of a page into page 3 shows page 3; 0.6 into it,
    // page 4; on a page with no slot, none.
    struct Case {
        double top;
        int64_t page;
    };
    const Case cases[] = {
        { view->yFromPage(3) + 0.4 * height, 3 },
        { view->yFromPage(3) + 0.6 * height, 4 },
        { view->yFromPage(0), -1 },
    };
    for (const Case& c : cases) {
        view->setContentOffset({ 0, c.top });
        EXPECT_EQ(pageOf(view->activePageView()), c.page) << c.top;
    }
    // A page with a selected object wins over the page in view.
    CoreTextPageView& holder = *view->pageViewAt(CoreTextScrollView::PREVIOUS_PAGE);
    BaseOfficeDocumentFrameView* frame = holder.documentFrameViewFromKelmoObject(item.GetGraphic());
    ASSERT_NE(frame, nullptr);
    holder.setSelectedObjects({ Ref<BaseOfficeDocumentFrameView>(*frame) });
    view->setContentOffset({ 0, view->yFromPage(4) });
    EXPECT_EQ(view->activePageView(), &holder);
}

TEST(CoreTextPageView, AnObjectDroppedOnALaterPageAnchorsAtItsFirstParagraph)
{
    ShortDoc doc(12); // three pages, four paragraphs each
    FloatingItem& item = Float(*doc.paragraphs[1], 1, 0.6, 1, 0.4);
    Ref<CoreTextScrollView> view = ViewOf(doc);
    view->loadPage(0);
    view->loadPage(1);
    CoreTextPageView& page = *view->pageViewAt(CoreTextScrollView::DISPLAYED_PAGE);
    ASSERT_EQ(page.pageInfo()->pageIndex, 0);
    BaseOfficeDocumentFrameView* frame = page.documentFrameViewFromKelmoObject(item.GetGraphic());
    ASSERT_NE(frame, nullptr);
    const uint32_t nextStart = doc.paragraphs[4]->GetGlyphOffset();
    ASSERT_EQ(view->documentInfo()->pageInfoForPage(1)->startingDocumentPositionForInfo()->GetGlyphOffset(), nextStart);

    // A gone page (a touch far past the end) is no target: nothing moves.
    page.setLastTouchPoint({ 0, -1e12 });
    page.HandleFloatingObjectPositionExtentChanged(*frame, true);
    ASSERT_EQ(view->documentInfo()->pageInfoForPage(0)->floatingObjects().size(), 1u);
    EXPECT_EQ(view->documentInfo()->pageInfoForPage(0)->floatingObjects()[0]->floatingItem(), &item);

    // Released over the second page after a long press: the item is
    // anchored at the first paragraph laid out there, and shown there.
    page.setLastTouchPoint({ 100, view->yFromPage(1) + 50 });
    page.HandleFloatingObjectPositionExtentChanged(*frame, true);
    CoreTextPageInfo& next = *view->documentInfo()->pageInfoForPage(1);
    ASSERT_EQ(next.floatingObjects().size(), 1u);
    FloatingItem* moved = next.floatingObjects()[0]->floatingItem();
    ASSERT_TRUE(moved && moved->GetObjectAnchor() && moved->GetObjectAnchor()->GetParent());
    EXPECT_EQ(moved->GetObjectAnchor()->GetParent(), doc.paragraphs[4]);
    EXPECT_TRUE(view->documentInfo()->pageInfoForPage(0)->floatingObjects().empty());
}

TEST(CoreTextPageView, ALongPressDragDropsTheObjectOnThePageUnderTheFinger)
{
    // Short pages of four paragraphs; the rectangle sits on page 1.
    std::vector<Paragraph1*> paragraphs;
    FloatingItem* item = nullptr;
    testing::EditSession s({}, [&](LaidDoc& doc, Section1& section) {
        section.GetOrCreatePaperInfo()->SetHeight_(2);
        section.GetMarginInfoForWriting()->SetTopMargin_(0.5);
        section.GetMarginInfoForWriting()->SetBottomMargin_(0.5);
        for (int i = 0; i < 12; ++i)
            paragraphs.push_back(&doc.Add(section, Words(3)));
        item = &Float(*paragraphs[1], 1, 0.6, 1, 0.4);
    });
    CoreTextScrollView& view = *s.view;
    view.loadPage(1);
    CoreTextPageView* page = view.GetPageViewFromPageInfo(s.info().pageInfoForPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->documentFrameViewFromKelmoObject(item->GetGraphic()), nullptr);
    const uint32_t nextStart = paragraphs[4]->GetGlyphOffset();
    ASSERT_EQ(s.info().pageInfoForPage(1)->startingDocumentPositionForInfo()->GetGlyphOffset(), nextStart);
    const GraphicsPoint on = s.windowPoint({ 72 + 36, 43.2 + 14.4 });
    // Page 2's point (108, 50) in page 1's text units.
    const GraphicsPoint over = s.windowPoint({ 108, view.PixelsToTextUnits(view.yFromPage(1)) + 50 });

    // Pressed without moving: nothing moves.
    s.harness.tap(on);
    s.harness.advance(1);
    s.harness.touchDown(1, on);
    s.harness.advance(0.5);
    EXPECT_TRUE(page->isDownOnDraggable());
    EXPECT_NE(view.frameViewBeingDragged(), nullptr);
    s.harness.touchUp(1, on);
    s.harness.advance(1);
    EXPECT_EQ(view.frameViewBeingDragged(), nullptr);
    EXPECT_FALSE(page->isDownOnDraggable());
    ASSERT_EQ(s.info().pageInfoForPage(0)->floatingObjects().size(), 1u);
    EXPECT_EQ(item->GetObjectAnchor()->GetParent(), paragraphs[1]);

    // A plain drag (no long press) moves it 30 points down this page in
    // steps, and the gesture lasts to the lift.
    s.harness.touchDown(1, on);
    s.harness.advance(0.1);
    for (int step = 1; step <= 3; ++step)
        s.harness.touchMove(1, { on.x, on.y + 10 * step });
    EXPECT_FALSE(page->isDownOnDraggable());
    s.harness.touchUp(1, { on.x, on.y + 30 });
    s.harness.advance(1);
    {
        CoreTextPageInfo& first = *s.info().pageInfoForPage(0);
        ASSERT_EQ(first.floatingObjects().size(), 1u);
        EXPECT_NEAR(first.floatingObjects()[0]->GetRect(first, false).y, 43.2 + 30, 1);
        const ParagraphFrame* under = first.paragraphFrameFromPoint({ 72, 43.2 + 30 }, true);
        ASSERT_TRUE(under && under->startPosition());
        EXPECT_EQ(item->GetObjectAnchor()->GetParent(), under->startPosition()->GetParagraph());
    }
    const GraphicsPoint down { on.x, on.y + 30 };

    // Pressed, dragged over page 2 and released: the item is anchored at
    // the first paragraph laid out there.
    s.harness.touchDown(1, down);
    s.harness.advance(0.5);
    ASSERT_TRUE(page->isDownOnDraggable());
    s.harness.touchMove(1, { down.x, (down.y + over.y) / 2 });
    s.harness.touchMove(1, over);
    s.harness.touchUp(1, over);
    s.harness.advance(1);
    EXPECT_EQ(view.frameViewBeingDragged(), nullptr);
    CoreTextPageInfo& next = *s.info().pageInfoForPage(1);
    ASSERT_EQ(next.floatingObjects().size(), 1u);
    FloatingItem* moved = next.floatingObjects()[0]->floatingItem();
    ASSERT_TRUE(moved && moved->GetObjectAnchor());
    EXPECT_EQ(moved->GetObjectAnchor()->GetParent(), paragraphs[4]);
    EXPECT_TRUE(s.info().pageInfoForPage(0)->floatingObjects().empty());

    // A read-only view drags nothing.
    view.readOnly = true;
    CoreTextPageView* second = view.GetPageViewFromPageInfo(&next);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->frameMayBeMoved(second->documentFrameViewFromKelmoObject(moved->GetGraphic())));
}

TEST(CoreTextPageView, TransfersAndRemovalsSkipWhatHasNoRecord)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    HeaderFooter1& header = *section.GetOrCreateHeaderFooter(Section1::kDefaultHeader);
    FloatingItem& logo = Float(doc.Add(header, u"header"), 6, 0.2, 1, 0.3);
    FloatingItem& item = Float(doc.Add(section, Words(20)), 1, 3, 2, 1);
    Ref<CoreTextScrollView> view = ViewOf(doc);
    CoreTextPageInfo& first = *view->documentInfo()->pageInfoForPage(0);
    Ref<CoreTextPageView> from = CoreTextPageView::initWithScrollView(view.get());
    from->setPageInfo(&first);
    from->UpdateFloatingObjectsFromAnchor();
    ASSERT_EQ(from->viewObjects().size(), 2u);

    // No target, or a target without a page: nothing moves.
    from->transferFloatingItems(nullptr);
    Ref<CoreTextPageView> stub = CoreTextPageView::initWithScrollView(view.get());
    from->transferFloatingItems(stub.get());
    EXPECT_EQ(from->viewObjects().size(), 2u);
    // To a page view listing the body item: it goes over and, from the
    // upper half of its page, to the bottom of the target page (the page
    // before); the header item stays.
    Ref<CoreTextPageView> to = CoreTextPageView::initWithScrollView(view.get());
    to->setPageInfo(&first);
    from->transferFloatingItems(to.get());
    ASSERT_EQ(from->viewObjects().size(), 1u);
    EXPECT_EQ(from->viewObjects()[0]->GetDorvelObjectBase(), logo.GetGraphic());
    ASSERT_EQ(to->viewObjects().size(), 1u);
    EXPECT_EQ(to->viewObjects()[0]->superview(), to.get());
    ASSERT_EQ(first.floatingObjects().size(), 2u);
    FloatingItem* moved = first.floatingObjects()[1]->floatingItem();
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ(moved->GetTop(), 11 - 1);
    EXPECT_DOUBLE_EQ(moved->GetLeft(), 1);
    EXPECT_EQ(CoreTextPageView::getTextUnitRectForFloatingItem(nullptr, to.get()).width, 0);

    // Removing a frame whose object this page does not list: the item goes,
    // no caret is placed from a record that is not there.
    Ref<CoreTextPageView> other = CoreTextPageView::initWithScrollView(view.get());
    const DocumentPosition& caret = view->documentInfo()->insertionPoint();
    const uint32_t before = caret.GetGlyphOffset();
    other->frameViewShouldBeRemoved(*to->viewObjects()[0]);
    EXPECT_EQ(view->documentInfo()->insertionPoint().GetGlyphOffset(), before);
    EXPECT_EQ(item.GetObjectAnchor() ? item.GetObjectAnchor()->GetParent() : nullptr, nullptr);
}

TEST(CoreTextPageView, BreakLinesShowOnScreenWithMarkersOnly)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"before").NewPageBreak(testing::kEnd);
    doc.Add(section, u"after");
    // Marker-blue pixels on page 1: screen with and without markers, printed.
    auto blue = [&](bool screen, bool markers) {
        Ref<CoreTextScrollView> view = ViewOf(doc);
        view->setDrawParagraphMarkers(markers);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        auto begin = [&](int64_t, GraphicsSize) { return image.get(); };
        if (screen)
            PrintPageDriver::showPages(*view, 0, 1, begin, [](int64_t) {});
        else
            PrintPageDriver::printPages(*view, 0, 1, begin, [](int64_t) {});
        int count = 0;
        for (int y = 60; y < 110; ++y)
            for (int x = 72; x < 540; ++x) {
                const GraphicsPixel p = image->GetPixel(x, y);
                count += p.blue > 180 && p.red < 160 && p.red > 60;
            }
        return count;
    };
    EXPECT_GT(blue(true, true), 200);
    EXPECT_EQ(blue(true, false), 0);
    EXPECT_EQ(blue(false, true), 0);
}

TEST(CoreTextPageView, AColumnEndingAtASectionShowsItsBreakWithMarkers)
{
    LaidDoc doc;
    Section1& first = doc.AddSection();
    doc.Add(first, u"first section");
    Section1& second = doc.AddSection();
    second.SetBreakType_(Section1::kContinuous);
    doc.Add(second, u"second section");
    Ref<CoreTextScrollView> view = ViewOf(doc);
    CoreTextPageView& page = *view->loadPage(0);
    auto blue = [&](bool markers) {
        view->setDrawParagraphMarkers(markers);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        page.drawPageContents(*image);
        int count = 0;
        for (int y = 60; y < 120; ++y)
            for (int x = 72; x < 540; ++x) {
                const GraphicsPixel p = image->GetPixel(x, y);
                count += p.blue > 180 && p.red < 160 && p.red > 60;
            }
        return count;
    };
    ASSERT_GE(page.pageInfo()->columnInfos().size(), 2u);
    EXPECT_GT(blue(true), 200);
    EXPECT_EQ(blue(false), 0);
}

TEST(CoreTextPageView, ABreakLabelWiderThanItsRectLeavesAPlainLine)
{
    Ref<CoreTextPageView> page = CoreTextPageView::initWithScrollView(nullptr);
    auto ink = [&](double width) {
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 400, 40 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        page->drawBreak(u"Page Break", { 10, 0, width, 20 }, false, 10, 1, *image);
        // The line runs at the rect's middle (y 10, on row 9 or 10); other
        // rows hold the label.
        int off = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x)
                off += (y < 9 || y > 10) && image->GetPixel(x, y).red < 200;
        const bool line = image->GetPixel(12, 9).red < 200 || image->GetPixel(12, 10).red < 200;
        return std::make_pair(line, off);
    };
    const auto wide = ink(300), narrow = ink(30);
    EXPECT_TRUE(wide.first);
    EXPECT_GT(wide.second, 20);
    EXPECT_TRUE(narrow.first);
    EXPECT_EQ(narrow.second, 0);
}

TEST(CoreTextPageView, InsertedPicturesFitTheViewAndTheirTwips)
{
    auto picture = [](int width, int height) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 200);
        return UIImage::Create(*GraphicsImage::CreateFromRGBA(width, height, std::move(rgba)));
    };
    // A 1,000-point-wide picture on a page view 600 wide comes in 360 wide
    // (0.6 of the view) at its proportions; a tall narrow one keeps both
    // sides within 32,767 twips; each is wrapped square at the top of the
    // paragraph nearest the view's middle, from its column.
    struct Case {
        int width, height;
        double inchesWide, inchesHigh; // at 72 view units an inch
    };
    const Case cases[] = {
        { 1000, 500, 360 / 72.0, 180 / 72.0 },
        { 10, 16000, 10 / 72.0 * (32767.0 / 1440) / (16000 / 72.0), 32767.0 / 1440 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        LaidDoc doc;
        Section1& section = doc.AddSection();
        for (int i = 0; i < 20; ++i)
            doc.Add(section, testing::Words(5));
        Ref<CoreTextScrollView> view = ViewOf(doc);
        CoreTextPageView& page = *view->loadPage(0);
        page.setFrame({ page.frame().x, page.frame().y, 600, page.frame().height });
        ASSERT_DOUBLE_EQ(page.UnitFromLogicalUnit(1), 72);
        BaseOfficeDocumentFrameView* frame = page.insertImage(*picture(c.width, c.height));
        ASSERT_NE(frame, nullptr);
        FloatingItem* item = CoreTextPageView::getFloatingItem(frame->GetDorvelObjectBase());
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->GetWidth(), c.inchesWide, 1.0 / 1440);
        EXPECT_NEAR(item->GetHeight(), c.inchesHigh, 1.0 / 1440);
        EXPECT_EQ(item->GetWrapType(), 1);
        EXPECT_EQ(item->GetPlacement().horizontalRelativeTo, 3);
        EXPECT_EQ(item->GetPlacement().verticalRelativeTo, 3);
        EXPECT_DOUBLE_EQ(item->GetPlacement().left, 0);
        // Anchored at the start of a paragraph of this page.
        auto* anchor = item->GetObjectAnchor();
        ASSERT_NE(anchor, nullptr);
        EXPECT_NE(anchor->GetParent(), nullptr);
        EXPECT_TRUE(doc.document->GetUndoManager()->CanUndo());
    }
}

TEST(CoreTextPageView, AnInsertedShapeIsAFloatingCopyTwoInchesSquareAboutTheMiddle)
{
    // A page view of the whole page puts the shape's middle at the view's
    // middle; one whose middle lies less than two inches down puts its top
    // an inch down. Either way the item holds a copy of the shape, is one
    // undo step, and a read-only view neither moves nor resizes it.
    struct Case {
        double viewHeight; // view units, 72 an inch
        double top; // expected, points
    };
    const Case cases[] = { { 792, 396 - 72 }, { 200, 72 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewHeight);
        LaidDoc doc;
        Section1& section = doc.AddSection();
        for (int i = 0; i < 40; ++i)
            doc.Add(section, testing::Words(6));
        Ref<CoreTextScrollView> view = ViewOf(doc);
        CoreTextPageView& page = *view->loadPage(0);
        page.setFrame({ page.frame().x, page.frame().y, 612, c.viewHeight });
        ASSERT_DOUBLE_EQ(page.UnitFromLogicalUnit(1), 72);
        Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
        shape->GetOrCreateFillStyle()->SetColor_(0x3366CCFF);
        EXPECT_FALSE(doc.document->GetUndoManager()->CanUndo());
        BaseOfficeDocumentFrameView* frame = page.InsertShape(*shape);
        ASSERT_NE(frame, nullptr);
        KelmoObjectBase* shown = frame->GetDorvelObjectBase();
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown, static_cast<KelmoObjectBase*>(shape.get()));
        auto* copy = dynamic_cast<DorvelRectangle*>(shown);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->GetFillStyle(), nullptr);
        EXPECT_EQ(copy->GetFillStyle()->GetColor_(), 0x3366CCFFu);
        FloatingItem* item = CoreTextPageView::getFloatingItem(shown);
        ASSERT_NE(item, nullptr);
        FloatingItemInfo* record = page.GetFloatingItemInfoFromKelmoObjectBase(shown);
        ASSERT_NE(record, nullptr);
        const GraphicsRect box = record->GetRect(*page.pageInfo(), false);
        EXPECT_NEAR(box.width, 144, 0.5);
        EXPECT_NEAR(box.height, 144, 0.5);
        EXPECT_NEAR(box.x, 306 - 72, 0.5);
        EXPECT_NEAR(box.y, c.top, 0.5);
        // Anchored at the start of the paragraph under its corner.
        const ParagraphFrame* under = page.pageInfo()->paragraphFrameFromPoint({ box.x, box.y }, true);
        ASSERT_NE(under, nullptr);
        ASSERT_NE(item->GetObjectAnchor(), nullptr);
        EXPECT_EQ(item->GetObjectAnchor()->GetParent(), under->startPosition()->GetParagraph());

        EXPECT_TRUE(page.frameMayBeMoved(frame));
        EXPECT_TRUE(page.frameMayBeResized(frame));
        view->readOnly = true;
        EXPECT_FALSE(page.frameMayBeMoved(frame));
        EXPECT_FALSE(page.frameMayBeResized(frame));
        page.deselectActiveFrame();
        page.setActiveFrameView(frame);
        EXPECT_EQ(page.activeFrameView(), nullptr) << "a read-only view selects no object";
        view->readOnly = false;
        page.setActiveFrameView(frame);
        EXPECT_EQ(page.activeFrameView(), frame);
        EXPECT_FALSE(page.IsActiveFrameEditingText());
        // Turning the object holds the screen's scrolling, through the view.
        struct Turns final : CoreTextScrollViewDelegate {
            int begun = 0, finished = 0;
            void SetDocumentWrapToScreenWidth(bool, bool) override { }
            void subObjectDidBeginRotating() override { ++begun; }
            void subObjectDidFinishRotating() override { ++finished; }
        } turns;
        view->setViewDelegate(&turns);
        page.BaseOfficeDocumentFrameViewDidBeginRotating(frame);
        page.BaseOfficeDocumentFrameViewDidFinishRotating(frame);
        EXPECT_EQ(turns.begun, 1);
        EXPECT_EQ(turns.finished, 1);
        view->setViewDelegate(nullptr);
        page.deselectActiveFrame();

        doc.document->GetUndoManager()->Undo(nullptr);
        EXPECT_FALSE(doc.document->GetUndoManager()->CanUndo());
        view->relayoutVisiblePages();
        EXPECT_TRUE(page.pageInfo()->floatingObjects().empty());
        EXPECT_TRUE(page.viewObjects().empty());
    }
}

TEST(CoreTextPageView, AnInsertedShapeIsSavedWithItsLook)
{
    // A shape inserted on the page view of a document read from a package
    // is saved with its fill, line and text, and reads back so.
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<Data> bytes = FileManager::ReadFileData(
        (test::CorpusRoot() / "generated/gen-docx-pydocx-sections.docx").string(), uint64_t(1) << 26);
    ASSERT_TRUE(bytes);
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), nullptr);
    ASSERT_TRUE(document);
    const size_t before = document->GetDocumentContent()->GetObjectAnchors().size();
    Ref<CoreTextScrollView> view = DocumentScreens::pageView(*document, { .frame = { 0, 0, 800, 600 } });
    CoreTextPageView& page = *view->loadPage(0);
    page.setFrame({ page.frame().x, page.frame().y, 612, 792 });
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    shape->GetOrCreateFillStyle()->SetFillType_(KelmoFillStyle::kFillSolid);
    shape->GetOrCreateFillStyle()->SetColor_(0x3366CCFFu);
    shape->GetLineStyle()->SetHasLine_(true);
    shape->GetLineStyle()->SetColor_(0x993300FFu);
    shape->GetLineStyle()->SetThickness_(2.5);
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    auto* section = static_cast<Section1*>(text->GetDocumentContent()->GetChildSlot(0));
    section->NewParagraph(testing::kEnd)->AddObject_(TextRun::Create(u"Inserted"), testing::kEnd);
    text->GetDocumentContent()->ClearCache();
    RefPtr<KelmoDocumentObject> holder = shape->GetEmbeddedText(true);
    holder->SetEmbeddedDocument_(text.get());
    holder->LinkEmbeddedDocument();
    ASSERT_NE(page.InsertShape(*shape), nullptr);

    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
    ASSERT_TRUE(saved);
    RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reread);
    const auto& anchors = reread->GetDocumentContent()->GetObjectAnchors();
    ASSERT_EQ(anchors.size(), before + 1);
    FloatingItem* found = nullptr;
    for (const auto& anchor : anchors) {
        FloatingItem* item = anchor->GetFloatingItem();
        if (item && item->GetFillColor_() == 0x3366CCFFu)
            found = item;
    }
    ASSERT_NE(found, nullptr) << "no shape with the inserted fill";
    EXPECT_EQ(found->GetFillType(), KelmoFillStyle::kFillSolid);
    EXPECT_TRUE(found->GetBorder());
    EXPECT_EQ(found->GetBorderColor_() & 0xFFFFFF00u, 0x99330000u);
    EXPECT_NEAR(found->GetBorderWidth(), 2.5, 1e-6);
    DocumentBase* shown = found->GetShapeText();
    ASSERT_NE(shown, nullptr);
    std::string words;
    std::vector<BaseChildObject1*> work { shown->GetDocumentContent() };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsKind(NodeKind::TextRun))
            words += static_cast<TextRun*>(node)->GetText_()->UTF8();
        for (uint32_t i = node->GetChildSlotCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
        }
    }
    EXPECT_EQ(words, "Inserted");
}

TEST(CoreTextPageView, EndMarksShowOnScreenAtTheEndOfEachParagraphAndCell)
{
    // Short pages: the first paragraph runs on to page 2, so page 1 shows
    // no mark for it; the one-line paragraph and the cell's paragraph do.
    ShortDoc doc(0);
    doc.Add(doc.section, u"one line");
    Ref<Table1> table = Table1::Create();
    TableCell1* cell = table->NewRow_(testing::kEnd)->NewCell_(testing::kEnd);
    doc.Add(*cell, u"cell");
    doc.section.AddObject_(table, testing::kEnd);
    doc.Add(doc.section, testing::Words(40));
    Ref<CoreTextScrollView> view = ViewOf(doc);
    ASSERT_NE(view->documentInfo()->pageInfoForPage(1), nullptr);
    // Frames are fetched after each draw: printing lays the pages out again.
    auto blueNear = [&](bool markers, bool printing, size_t index) {
        view->setDrawParagraphMarkers(markers);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 144 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        auto begin = [&](int64_t, GraphicsSize) { return image.get(); };
        if (printing)
            PrintPageDriver::printPages(*view, 0, 1, begin, [](int64_t) {});
        else
            PrintPageDriver::showPages(*view, 0, 1, begin, [](int64_t) {});
        const std::vector<ParagraphFrame*> frames
            = DocumentLayoutHelper::paragraphFramesOfPage(*view->documentInfo()->pageInfoForPage(0));
        EXPECT_EQ(frames.size(), 3u);
        if (index >= frames.size())
            return -1;
        const ParagraphFrame& frame = *frames[index];
        const GraphicsRect line = DocumentLayoutHelper::rectOfLineInFrame(frame, frame.lines.size() - 1);
        int count = 0;
        for (int y = static_cast<int>(line.y); y < static_cast<int>(line.MaxY()) + 2; ++y)
            for (int x = static_cast<int>(line.MaxX()) - 3; x < static_cast<int>(line.MaxX()) + 10; ++x) {
                const GraphicsPixel p = image->GetPixel(x, y);
                count += p.blue > 180 && p.red < 200 && p.red < p.blue - 20;
            }
        return count;
    };
    for (const size_t index : { 0u, 1u }) {
        EXPECT_GT(blueNear(true, false, index), 6);
        EXPECT_EQ(blueNear(false, false, index), 0);
        EXPECT_EQ(blueNear(true, true, index), 0);
    }
    EXPECT_EQ(blueNear(true, false, 2), 0) << "the paragraph goes on on page 2";
}

TEST(CoreTextPageView, VisibleParagraphsFilterParagraphFramesOnly)
{
    // A column of a table (index 0) and a paragraph (index 1): with only 1
    // visible, the paragraph and the table's text are drawn; with only 0,
    // the paragraph is not.
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Ref<Table1> table = Table1::Create();
    doc.Add(*table->NewRow_(testing::kEnd)->NewCell_(testing::kEnd), u"MMMM");
    section.AddObject_(table, testing::kEnd);
    doc.Add(section, u"MMMM MMMM");
    Ref<CoreTextScrollView> view = ViewOf(doc);
    CoreTextPageView& page = *view->loadPage(0);
    const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(*page.pageInfo());
    ASSERT_EQ(frames.size(), 2u);
    auto ink = [&](std::optional<IndexSet> visible, const ParagraphFrame& frame) {
        view->setVisibleParagraphs(std::move(visible));
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        image->Clear({ 1, 1, 1, 1 });
        page.drawPageContents(*image);
        const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
        return InkIn(*image, { line.x, line.baseline - line.ascent, 40, line.ascent });
    };
    EXPECT_GT(ink(std::nullopt, *frames[1]), 20);
    EXPECT_GT(ink(IndexSet(1, 1), *frames[1]), 20);
    EXPECT_GT(ink(IndexSet(1, 1), *frames[0]), 20) << "the table is drawn whatever the set";
    EXPECT_EQ(ink(IndexSet(0, 1), *frames[1]), 0);
}

} // namespace
} // namespace kelmo
