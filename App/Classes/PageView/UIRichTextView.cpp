/*
 * Lays an embedded document out on a single page as wide as the view, and keeps paper, page view
 * and content size in step with the text. Placing a document sets margins and paper on its first
 * section, loads page 0 on tall paper, then shrinks the paper to the measured text. Later layouts
 * repeat this between willRelayout, which opens the paper up, and didRelayout, which measures and
 * shrinks it. Sizes arrive in view units and are converted just before they are stored on the
 * paper, which belongs to the document.
 */
#include "App/Classes/PageView/UIRichTextView.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Section1.h"

#include <cmath>

namespace kelmo {

namespace {

// Provisional: willRelayout puts 10000 view units, or the frame's height for several columns, in
// its place before page 0 is loaded.
constexpr double kPlacedPaperHeightInches = 200;
constexpr double kWidthChangeThreshold = 0.01;

// Refuses NaN, infinity, zero and negative sizes, so a paper keeps its last usable size when a
// view has no width or no text.
bool PositiveFinite(double x)
{
    return std::isfinite(x) && x > 0;
}

// The section holding offset 0, or else the first section at all: an
// empty section holds no offset.
Section1* FirstSection(DocumentBase& document)
{
    if (BaseChildObject1* at = document.GetSectionAtOffset(0); at && at->GetKind() == NodeKind::Section)
        return static_cast<Section1*>(at);
    DocumentContent* content = document.GetDocumentContent();
    for (uint32_t i = 0; content && i < content->GetChildSlotCount(); ++i)
        if (BaseChildObject1* child = content->GetChildSlot(i); child && child->GetKind() == NodeKind::Section)
            return static_cast<Section1*>(child);
    return nullptr;
}

// A first section without a paragraph gets one empty paragraph, so that a
// new text lays out as one line and takes typing at once.
void EnsureRichTextParagraph(DocumentBase& document)
{
    Section1* section = FirstSection(document);
    // A section that already holds an object is left alone, so placing the same document twice
    // adds no second paragraph.
    if (!section || section->GetObjectCount() != 0)
        return;
    section->NewParagraphEx(BaseChildObject1::kAppend, true);
    if (DocumentContent* content = document.GetDocumentContent())
        content->ClearCache();
}

} // namespace

Ref<EmbeddedDocument> MakeEmptyRichText()
{
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    EnsureRichTextParagraph(*document);
    return document;
}

Ref<UIRichTextView> UIRichTextView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new UIRichTextView(frame));
}

UIRichTextView::UIRichTextView(GraphicsRect frame) : CoreTextScrollView(frame, false)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
    setClipsToBounds(true);
    setLoopParentView(nullptr);
    SetScaleFactor(1);
    setPixelsPerLogicalUnit(72);
    // One slot from here on.
    reset();
    // Virtual calls made during construction reach this class's own versions, so this first
    // document gets zero margins even in a subclass; an overriding setupMargins takes effect from
    // the next document placed.
    placeDocumentIntoRichTextView(MakeEmptyRichText());
}

void UIRichTextView::SetDocument(DocumentBase* document)
{
    if (document) {
        placeDocumentIntoRichTextView(*document);
        return;
    }
    // Reached with null alone, so the check fails each time; the empty text below then keeps the
    // view from being left without a document.
    KELMO_BASIC_ASSERT(document);
    placeDocumentIntoRichTextView(MakeEmptyRichText());
}

DocumentBase* UIRichTextView::GetDocument() const
{
    return documentInfo() ? &documentInfo()->document() : nullptr;
}

Section1* UIRichTextView::FirstSectionOf(DocumentBase& document)
{
    return FirstSection(document);
}

Section1* UIRichTextView::firstSection() const
{
    DocumentBase* document = GetDocument();
    return document ? FirstSectionOf(*document) : nullptr;
}

void UIRichTextView::placeDocumentIntoRichTextView(DocumentBase& document)
{
    KELMO_BASIC_ASSERT(DynamicCast<EmbeddedDocument>(&document));
    const double width = frame().width;
    // A document without a section is laid out with the layout's paper; an
    // empty section (a table cell without text in the file) gets its one
    // empty paragraph.
    EnsureRichTextParagraph(document);
    if (Section1* section = FirstSectionOf(document)) {
        setupMargins(document);
        section->SetHeaderDistance_(0);
        section->SetFooterDistance_(0);
        PaperInfo* paper = section->GetOrCreatePaperInfo();
        if (PositiveFinite(UnitToLogicalUnit(width)))
            paper->SetWidth_(UnitToLogicalUnit(width));
        paper->SetHeight_(kPlacedPaperHeightInches);
    }
    // The call names the base class because this class's override leads straight back here and
    // would recurse without end.
    CoreTextScrollView::SetDocument(document);
    DocumentInfo& info = *documentInfo();
    info.wrapToScreenWidth = false;
    info.screenWidthInLogicalUnits = UnitToLogicalUnit(width);
    // Has to precede loadPage, so that the page is laid out on the opened paper and not cut at a
    // short height.
    willRelayout();
    m_pageView = loadPage(0);
    if (m_pageView)
        setDefaultAttributesForNewPage(*m_pageView);
    // Measures m_pageView, so it must follow the assignment above. With no text the height is 0
    // and the paper stays as willRelayout left it.
    SetPaperHeight(GetSuggestedPaperHeight());
    recalculateContentSize();
    if (m_pageView)
        positionPage(*m_pageView);
}

void UIRichTextView::setDefaultAttributesForNewPage(CoreTextPageView& page)
{
    page.setPageShadow(false);
    page.setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    page.setOpaque(false);
}

void UIRichTextView::setupMargins(DocumentBase& document)
{
    Section1* section = FirstSectionOf(document);
    if (!section)
        return;
    MarginInfo* margins = section->GetMarginInfoForWriting();
    margins->SetLeftMargin_(0);
    margins->SetRightMargin_(0);
    margins->SetTopMargin_(0);
    margins->SetBottomMargin_(0);
}

void UIRichTextView::SetPaperWidth(double width)
{
    const double inches = UnitToLogicalUnit(width);
    if (Section1* section = firstSection(); section && PositiveFinite(inches))
        section->GetOrCreatePaperInfo()->SetWidth_(inches);
}

void UIRichTextView::SetPaperHeight(double height)
{
    // No text (or no page) measures 0: a page of no height would hold no
    // line, so the paper keeps its last height.
    const double inches = UnitToLogicalUnit(height);
    if (Section1* section = firstSection(); section && PositiveFinite(inches))
        section->GetOrCreatePaperInfo()->SetHeight_(inches);
}

double UIRichTextView::GetContentHeight() const
{
    return ContentHeightOf(m_pageView.get());
}

double UIRichTextView::ContentHeightOf(const CoreTextPageView* view) const
{
    const CoreTextPageInfo* page = view ? view->pageInfo() : nullptr;
    // The 0 returned here is ignored by SetPaperHeight, but positionPage does use it and gives the
    // page a frame of no height.
    if (!page)
        return 0;
    bool first = true;
    double top = 0, bottom = 0;
    for (const Ref<ColumnInfo>& column : page->columnInfos()) {
        const GraphicsRect& r = column->rect;
        if (first) {
            top = r.y;
            bottom = top + r.height;
            first = false;
            continue;
        }
        if (r.y < top)
            top = r.y;
        if (top + r.height > bottom)
            bottom = top + r.height;
    }
    const double height = TextUnitsToPixels(bottom - top);
    return std::isfinite(height) && height > 0 ? height : 0;
}

void UIRichTextView::positionPage(CoreTextPageView& view)
{
    // The view being loaded is measured, not the one it replaces.
    view.setFrame({ 0, 0, frame().width, ContentHeightOf(&view) });
}

void UIRichTextView::recalculateContentSize()
{
    setContentSize({ GetMaxPageWidth(), GetSuggestedPaperHeight() });
}

void UIRichTextView::willRelayout()
{
    Section1* section = firstSection();
    // On paper 10000 units tall the first column could take all the text, so several columns get
    // the frame's own size. A frame without height falls through to the tall paper.
    if (section && section->GetColumnCount() > 1 && frame().height > 0) {
        // The columns share the view's area.
        SetPaperHeight(frame().height);
        SetPaperWidth(frame().width);
        return;
    }
    SetPaperHeight(kOpenPaperHeight);
}

void UIRichTextView::didRelayout()
{
    // The fresh layout is measured while the paper is still open; shrinking the paper afterwards
    // changes the stored height only, not the columns just measured.
    recalculateContentSize();
    SetPaperHeight(GetSuggestedPaperHeight());
    if (m_pageView)
        positionPage(*m_pageView);
}

GraphicsPoint UIRichTextView::GetLoupeOffset() const
{
    const GraphicsRect f = frame();
    // With the frame at (20, 50) and the content scrolled by 30, this gives (-20, 50), as 30 + 70
    // - 50 = 50.
    return { -f.x, contentOffset().y + 70 - f.y };
}

void UIRichTextView::layoutSubviews()
{
    CoreTextScrollView::layoutSubviews();
    // A parent set explicitly is kept. Without a superview it stays null and the next layout tries
    // again.
    if (!loopParentView())
        setLoopParentView(superview());
}

void UIRichTextView::setBounds(GraphicsRect bounds)
{
    // Read before the base call overwrites it. The width actually in force afterwards is compared,
    // so going from 320 to 320.005 lays nothing out again, while 320 to 321 does.
    const double old = this->bounds().width;
    CoreTextScrollView::setBounds(bounds);
    if (std::fabs(this->bounds().width - old) >= kWidthChangeThreshold)
        widthDidChange();
    if (m_pageView)
        positionPage(*m_pageView);
}

void UIRichTextView::sizeHeightToFit()
{
    const GraphicsRect f = frame();
    // Origin and width are kept; a view without laid-out text collapses to height 0.
    setFrame({ f.x, f.y, f.width, GetSuggestedPaperHeight() });
}

void UIRichTextView::widthDidChange()
{
    if (!documentInfo())
        return;
    // Paper width and screen width must both be current before the relayout, which would otherwise
    // use the old ones.
    SetPaperWidth(frame().width);
    documentInfo()->screenWidthInLogicalUnits = UnitToLogicalUnit(frame().width);
    relayoutVisiblePages();
}

CoreTextPageInfo* UIRichTextView::getBackingPage() const
{
    // Taken from the document's page list and not from m_pageView, so it can answer even when no
    // page view is set.
    DocumentInfo* info = documentInfo();
    return info && !info->pageInfos().empty() ? info->pageInfos()[0].get() : nullptr;
}

void UIRichTextView::placeInsertionPointAtBeginning()
{
    if (CoreTextPageInfo* page = m_pageView ? m_pageView->pageInfo() : nullptr)
        setInsertionPointFromPoint({ 0, 0 }, *page);
}

void UIRichTextView::SetText(std::u16string_view text)
{
    // Inserts into the text already there, as nothing is cleared first. Hiding the caret comes
    // last, so it ends hidden even if inserting showed it.
    insertTextAtCurrentInsertionPoint(text);
    cursorController().SetVisible(false);
}

void UIRichTextView::AddPageToWrapperView(CoreTextPageView& view)
{
    addSubview(view);
    // Keeps the page beneath the view's other subviews, which it would cover if left on top.
    sendSubviewToBack(view);
}

} // namespace kelmo
