#include "App/Classes/PageView/CoreTextPageView.h"

#include "App/Classes/Borders/BordersDrawer.h"
#include "App/Classes/PageView/CharacterDecorationStrategy.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageView/HeaderAndFooterContentView.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Adaptors/QuvWordAdaptors.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/UI/Frames/GradientHelper.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIScreen.h"
#include "App/Classes/UI/Canvas/ImageAttributesImage.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/UI/Frames/ShapeTextUndoAction.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Platform/Foundation/AttributedString.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIImage.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextLine.h"

#include <algorithm>
#include <optional>
#include <set>

#include <cmath>
#include <span>
#include <string>

namespace kelmo {

namespace {

// Tables nest in cells; deeper ones than the layout lays out are not drawn.
constexpr uint32_t kMaxDrawDepth = 40;

// The rules above the footnotes and the endnotes: points from the notes'
// top and below the page's text.
constexpr double kSeparatorGap = 2;
constexpr double kEndnoteSeparatorGap = 20;

} // namespace

void TransformCGText(GraphicsContext& context, const GraphicsRect& rect)
{
    context.ScaleCTM(1, -1);
    context.TranslateCTM(0, -(rect.height + 2 * rect.y));
}

namespace {

// A container of its own for one inline drawing, moved to where the text
// laid its host. It is drawn where the context is in points.
class InlineGraphicContainerView final : public FloatingItemContainerView {
public:
    static Ref<InlineGraphicContainerView> make(GraphicsRect frame)
    {
        return adoptRef(new InlineGraphicContainerView(frame));
    }
    int32_t getDocumentParentType() const override { return 0; }
    double UnitFromLogicalUnit(double x) const override { return x * 72; }
    double LogicalUnitFromUnit(double x) const override { return x / 72; }
    GraphicsRect GetObjectBaseRect(KelmoObjectBase* object) override
    {
        GraphicsRect r = FloatingItemContainerView::GetObjectBaseRect(object);
        r.x += offset.x;
        r.y += offset.y;
        return r;
    }
    void postAddFrame(BaseOfficeDocumentFrameView& frame) override { frame.applyTransformations(); }
    GraphicsPoint offset;

private:
    explicit InlineGraphicContainerView(GraphicsRect frame) : FloatingItemContainerView(frame) { }
};

// Parents are walked at most this far, so a hostile chain cannot hold us.
constexpr int kMaxParentDepth = 100000;

// Break and end marks.
constexpr GraphicsColor kMarkerColour { 0.438, 0.707, 0.86, 1 };

// An inline picture's run is as high as the line must be: under a
// multiple line spacing its ascent was divided by the multiple, so that the
// line comes out as tall as the picture. The picture itself keeps its own
// height (capped as its run was, and shrunk with its width when the run's
// width bound cut that).
double InlinePictureHeight(const InlineItem& item, Paragraph1& paragraph, const TypographicBounds& bounds)
{
    double height = bounds.ascent + bounds.descent;
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr;
    if (spacing && spacing->GetLineSpacingType() == LineSpacing::kMultiple && spacing->GetMultipler() > 0
        && std::isfinite(spacing->GetMultipler()))
        height *= spacing->GetMultipler();
    const double own = item.GetHeight() * 72, wide = item.GetWidth() * 72;
    if (std::isfinite(own) && own > 0)
        height = std::min(height, own);
    if (std::isfinite(wide) && wide > bounds.width && bounds.width > 0)
        height = std::min(height, own * bounds.width / wide);
    return std::isfinite(height) && height > 0 ? height : 0;
}

// Pictures are drawn with their first row at the top of rect (y down).
void DrawUprightImage(GraphicsContext& context, const GraphicsRect& rect, const UIImage& picture)
{
    context.SaveState();
    context.TranslateCTM(rect.x, rect.y + rect.height);
    context.ScaleCTM(1, -1);
    context.DrawImage({ 0, 0, rect.width, rect.height }, picture.GetCGImage());
    context.RestoreState();
}

// A picture bullet holds its attributes alive with the image made from
// them, so a key (their address) never outlives what it names.
class BulletCacheEntry final : public Object {
public:
    BulletCacheEntry(RefPtr<ImageAttributes1> attributes, RefPtr<UIImage> image)
        : attributes(std::move(attributes)),
          image(std::move(image))
    {
    }
    RefPtr<ImageAttributes1> attributes;
    RefPtr<UIImage> image;
};

std::u16string BulletCacheKey(const ImageAttributes1* attributes)
{
    const std::string digits = std::to_string(reinterpret_cast<uintptr_t>(attributes));
    return std::u16string(digits.begin(), digits.end());
}

void StrokeEllipse(GraphicsContext& context, const GraphicsRect& rect)
{
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddEllipse(rect);
    context.BeginPath();
    context.AddPath(*path);
    context.StrokePath();
}

// A picture bullet's size against its line is held to this.
constexpr double kMaxBulletImageScale = 4;

GraphicsColor ColourOfBorder(const BorderLineInfo& line)
{
    RefPtr<CGColor> colour = QuvAdaptors::CGColorRefFromBorder(line);
    if (!colour || colour->Components().size() < 4)
        return { 0, 0, 0, 1 };
    const std::vector<double>& c = colour->Components();
    return { c[0], c[1], c[2], c[3] };
}

} // namespace

// Bullets that symbol fonts keep in the private use area, as the
// characters the faces we have hold: Symbol's round bullet; Wingdings'
// square, round and boxed bullets, diamond, arrow and tick.
std::u16string CoreTextPageView::unicodeOfSymbolBullets(std::u16string_view text, const String* font)
{
    struct Bullet {
        char16_t from, to;
    };
    static constexpr Bullet kSymbol[] = { { 0xF0B7, 0x2022 }, { 0xF0A8, 0x2666 }, { 0xF0D7, 0x22C5 },
        { 0xF0DE, 0x21D2 }, { 0xF02D, 0x2212 }, { 0xF0AE, 0x2192 } };
    static constexpr Bullet kWingdings[] = { { 0xF0A7, 0x25AA }, { 0xF06C, 0x25CF }, { 0xF06E, 0x25A0 },
        { 0xF076, 0x2756 }, { 0xF0D8, 0x27A2 }, { 0xF0FC, 0x2714 }, { 0xF06F, 0x25A1 }, { 0xF071, 0x2751 },
        { 0xF075, 0x2666 }, { 0xF0A8, 0x25A1 }, { 0xF0E0, 0x2192 }, { 0xF0E8, 0x2794 }, { 0xF0F0, 0x21E8 },
        { 0xF09F, 0x2022 }, { 0xF077, 0x2666 }, { 0xF0A4, 0x25CF } };
    const std::u16string_view name = font ? font->View() : std::u16string_view();
    std::span<const Bullet> table;
    if (name == u"Symbol")
        table = kSymbol;
    else if (name == u"Wingdings")
        table = kWingdings;
    std::u16string shown(text);
    for (char16_t& c : shown) {
        // A symbol face's characters stand both at their own code and in
        // its private-use row.
        const char16_t code = c >= 0x20 && c < 0x100 ? char16_t(0xF000 | c) : c;
        for (const Bullet& bullet : table)
            if (code == bullet.from)
                c = bullet.to;
    }
    return shown;
}

// ---- PageContentView ----

Ref<PageContentView> PageContentView::init(CoreTextPageView& pageView, CoreTextScrollView* parent)
{
    return adoptRef(new PageContentView(pageView, parent));
}

PageContentView::PageContentView(CoreTextPageView& pageView, CoreTextScrollView* parent)
    : UIView({}),
      m_pageView(&pageView),
      m_parent(parent)
{
    setOpaque(false);
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setUserInteractionEnabled(false);
    setContentsScale(UIScreen::mainScreen().scale());
}

void PageContentView::drawRect(const GraphicsRect&)
{
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawLayer(*context);
}

void PageContentView::drawLayer(GraphicsContext& context)
{
    CoreTextPageView* view = m_pageView;
    if (!view || !view->IsDocumentLoaded() || !view->pageInfo())
        return;
    CoreTextPageInfo& page = *view->pageInfo();
    const bool printing = m_parent && m_parent->isPrinting();
    context.SaveState();
    // Rules, borders and strokes of text land on whole pixels.
    context.SetAlignsStrokesToPixels(true);
    view->drawHeaderAndFooterContent(context);
    view->drawPageBorder(context);
    view->drawColumnSeparators(context);
    view->drawPageContents(context);
    // The rest is laid out in text units too.
    context.SaveState();
    const double scale = view->pixelsPerTextUnit();
    context.ScaleCTM(scale, scale);
    view->drawInlineItems(CoreTextPageView::kBodyLocation, context);
    context.RestoreState();
    if (!printing && m_parent && m_parent->drawParagraphMarkers()) {
        view->drawPageBreaks(context);
        view->drawColumnBreaks(context);
    }
    context.SaveState();
    context.ScaleCTM(scale, scale);
    if (!page.footnotes().empty())
        view->drawFootnotes(context);
    view->drawEndnotes(context);
    context.RestoreState();
    if (!printing)
        view->drawOverlaysForContent(context);
    if (!printing && view->documentInfo() && view->documentInfo()->shouldShowTrackChanges)
        view->drawTrackChangesMarkup(context);
    context.RestoreState();
}

// ---- CoreTextPageView ----

Ref<CoreTextPageView> CoreTextPageView::initWithScrollView(CoreTextScrollView* scrollView)
{
    return adoptRef(new CoreTextPageView(scrollView));
}

CoreTextPageView::CoreTextPageView(CoreTextScrollView* scrollView)
    : FloatingItemContainerView({}),
      m_parent(scrollView),
      m_mainContentView(PageContentView::init(*this, scrollView)),
      m_graphicBulletCache(Dictionary::Create()),
      m_decorationHelper(CharacterDecorationStrategy::initWithTextUnitMetricsProtocol(*this))
{
    setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    setTopLevelView(true);
    setCallSuperTouchesEnded(true);
    if (!(scrollView && scrollView->documentInfo() && scrollView->documentInfo()->wrapToScreenWidth))
        setPageShadow(true);
    addSubview(*m_mainContentView);
}

CoreTextPageView::~CoreTextPageView() = default;

void CoreTextPageView::setPageInfo(CoreTextPageInfo* page)
{
    m_pageInfo = page;
    m_mainContentView->setMPageInfo(page);
    if (!page)
        return;
    const bool header = page->headerInfo() && !page->headerInfo()->columnFrames().empty();
    const bool footer = page->footerInfo() && !page->footerInfo()->columnFrames().empty();
    if (header || footer)
        ensureHeaderAndFooterContentView();
}

void CoreTextPageView::ensureHeaderAndFooterContentView()
{
    if (m_headerAndFooterContentView)
        return;
    m_headerAndFooterContentView = HeaderAndFooterContentView::init();
    m_headerAndFooterContentView->setMPageView(this);
    addSubview(*m_headerAndFooterContentView);
    sendSubviewToBack(*m_headerAndFooterContentView);
}

void CoreTextPageView::setFrame(GraphicsRect rect)
{
    UIView::setFrame(rect);
    m_mainContentView->setFrame({ 0, 0, rect.width, rect.height });
}

void CoreTextPageView::setPageShadow(bool on)
{
    m_pageShadow = on;
    setShadowColor(on ? GraphicsColor { 0, 0, 0, 1 } : GraphicsColor { 0, 0, 0, 0 });
    setShadowRadius(on ? 8 : 0);
    setShadowOpacity(on ? 0.7 : 1.0);
}

void CoreTextPageView::markContentNeedsRedrawing()
{
    m_mainContentView->setNeedsDisplay();
    if (m_headerAndFooterContentView)
        m_headerAndFooterContentView->setNeedsDisplay();
}

void CoreTextPageView::markContentNeedsRedrawingInRect(const GraphicsRect& rect)
{
    m_mainContentView->setNeedsDisplayInRect(rect);
    if (m_headerAndFooterContentView)
        m_headerAndFooterContentView->setNeedsDisplay();
}

void CoreTextPageView::prepareForDeallocByStoppingDrawing()
{
    m_stopped = true;
}

DocumentInfo* CoreTextPageView::documentInfo() const
{
    if (m_parent && !m_stopped)
        return m_parent->documentInfo();
    return m_pageInfo ? &m_pageInfo->documentInfo() : nullptr;
}

bool CoreTextPageView::IsDocumentLoaded() const
{
    return documentInfo() != nullptr;
}

Table1* CoreTextPageView::insertTableWithProperties(const wp::TableProperties& properties)
{
    DocumentInfo* info = documentInfo();
    if (!info)
        return nullptr;
    DocumentPosition& at = info->insertionPoint();
    if (Paragraph1* paragraph = QuvAdaptors::paragraph(at))
        at.SetTableLevel(static_cast<int32_t>(QuvAdaptors::tableLevel(*paragraph)));
    // Negative counts from a hand-made record add nothing.
    const auto count = [](int32_t n) { return static_cast<uint32_t>(std::max(n, 0)); };
    const uint32_t columns = count(properties.numberOfNormalColumns) + count(properties.numberOfHeaderColumns);
    const uint32_t rows = count(properties.numberOfNormalRows) + count(properties.numberOfHeaderRows)
        + count(properties.numberOfFooterRows);
    Table1* table = info->document().CreateTable(at, columns, rows);
    if (!table)
        return nullptr;
    info->updateTable(*table, properties);
    if (m_parent && !m_stopped)
        m_parent->relayoutVisiblePages();
    markContentNeedsRedrawing();
    return table;
}

bool CoreTextPageView::showsMarkers() const
{
    return m_parent && !m_stopped && !m_parent->isPrinting() && m_parent->drawParagraphMarkers();
}

double CoreTextPageView::logicalScale() const
{
    return m_parent && !m_stopped ? m_parent->LogicalUnitToUnit(1) : 72 * getScaleFactor();
}

double CoreTextPageView::UnitFromLogicalUnit(double x) const
{
    return x * logicalScale();
}

double CoreTextPageView::LogicalUnitFromUnit(double x) const
{
    const double scale = logicalScale();
    return scale > 0 ? x / scale : 0;
}

double CoreTextPageView::pixelsPerTextUnit() const
{
    const double p = logicalScale() / 72;
    return std::isfinite(p) && p > 0 ? p : 1;
}

GraphicsRect CoreTextPageView::TextUnitRectToPixelRect(const GraphicsRect& rect) const
{
    const double p = pixelsPerTextUnit();
    return { rect.x * p, rect.y * p, rect.width * p, rect.height * p };
}

bool CoreTextPageView::isExternalDisplay() const
{
    const UIView* at = this;
    for (int i = 0; i < 3 && at; ++i)
        at = at->superview();
    return at && at->tag() == 555;
}

// ---- Furniture ----

void CoreTextPageView::drawHeaderAndFooterContent(GraphicsContext& context)
{
    // List numbers are counted afresh on every draw: they follow edits.
    m_listNumbering.reset();
    DocumentInfo* info = documentInfo();
    if (!info || info->wrapToScreenWidth || !m_pageInfo)
        return;
    context.SaveState();
    context.SetTextMatrix({});
    const double scale = pixelsPerTextUnit();
    context.ScaleCTM(scale, scale);
    // Faded on screen, as the body's furniture; printed pages show them whole.
    if (!(m_parent && m_parent->isPrinting()) && m_parent)
        context.SetAlpha(0.5);
    if (HeaderFooterInfo* header = m_pageInfo->headerInfo()) {
        drawColumnInfo(*header, false, context);
        drawInlineItems(kHeaderLocation, context);
    }
    if (HeaderFooterInfo* footer = m_pageInfo->footerInfo()) {
        drawColumnInfo(*footer, false, context);
        drawInlineItems(kFooterLocation, context);
    }
    context.RestoreState();
}

void CoreTextPageView::drawLineWithContext(
    GraphicsContext& context, GraphicsPoint from, GraphicsPoint to, double thickness, const GraphicsColor& colour)
{
    const double scale = m_parent && !m_stopped ? m_parent->LogicalUnitToUnit(1) : logicalScale();
    if (!std::isfinite(scale) || !(scale > 0))
        return;
    context.SaveState();
    context.ScaleCTM(scale, scale);
    context.SetLineWidth(thickness);
    context.SetStrokeColor(colour);
    context.BeginPath();
    context.MoveTo(from.x, from.y);
    context.LineTo(to.x, to.y);
    context.StrokePath();
    context.RestoreState();
}

bool CoreTextPageView::shouldDrawBorder(const BorderLineInfo* line)
{
    const int32_t style = line ? line->GetStyle() : 108;
    return style != -1 && style != 108 && style != 109;
}

bool CoreTextPageView::shouldDrawPageBorder() const
{
    DocumentInfo* info = documentInfo();
    SectionInfo* main = m_pageInfo ? m_pageInfo->mainSectionInfo() : nullptr;
    if (!info || info->wrapToScreenWidth || !main)
        return false;
    switch (main->section().GetPageBorderDisplayType()) {
    case 0:
        return true;
    case 1:
        return info->isFirstPageInSection(*m_pageInfo);
    case 2:
        return !info->isFirstPageInSection(*m_pageInfo);
    default:
        return false;
    }
}

void CoreTextPageView::drawPageBorder(GraphicsContext& context)
{
    if (!shouldDrawPageBorder())
        return;
    Section1& section = m_pageInfo->mainSectionInfo()->section();
    BorderLineInfo* lines[4] = { section.GetTopPageBorderLineInfo(), section.GetRightPageBorderLineInfo(),
        section.GetBottomPageBorderLineInfo(), section.GetLeftPageBorderLineInfo() };
    // Thickness and space, points to inches; a hostile size is held to the
    // paper so no stroke can swallow the page.
    const double W = m_pageInfo->paperWidth(), H = m_pageInfo->paperHeight();
    const double limit = std::max(std::max(W, H), 0.0);
    double t[4] = {}, s[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!lines[i])
            continue;
        auto inches = [limit](double points) {
            const double v = std::isfinite(points) ? points / 72 : 0;
            return std::clamp(v, 0.0, limit);
        };
        t[i] = inches(lines[i]->GetThickness());
        s[i] = inches(lines[i]->GetSpace());
    }
    enum { kTop, kRight, kBottom, kLeft };
    double top, right, bottom, left;
    if (section.GetPageBorderOffsetType() == 1) {
        top = s[kTop] + t[kTop] / 2;
        right = W - s[kRight] - t[kRight] / 2;
        bottom = H - s[kBottom] - t[kBottom] / 2;
        left = s[kLeft] + t[kLeft] / 2;
    } else {
        top = m_pageInfo->topMargin() - s[kTop] - t[kTop] / 2;
        right = W - m_pageInfo->rightMargin() + s[kRight] + t[kRight] / 2;
        bottom = H - m_pageInfo->bottomMargin() + s[kBottom] + t[kBottom] / 2;
        left = m_pageInfo->leftMargin() - s[kLeft] - t[kLeft] / 2;
        HeaderFooterInfo* header = m_pageInfo->headerInfo();
        HeaderFooterInfo* footer = m_pageInfo->footerInfo();
        if (header && header->headerOrFooter)
            top = section.GetHeaderDistance() - s[kTop];
        if (footer && footer->headerOrFooter)
            bottom = H - section.GetFooterDistance() + s[kBottom];
    }
    const GraphicsPoint ends[4][2] = {
        { { left - t[kLeft] / 2, top }, { right + t[kRight] / 2, top } },
        { { right, top - t[kTop] / 2 }, { right, bottom + t[kBottom] / 2 } },
        { { left - t[kLeft] / 2, bottom }, { right + t[kRight] / 2, bottom } },
        { { left, top - t[kTop] / 2 }, { left, bottom + t[kBottom] / 2 } },
    };
    for (int i = 0; i < 4; ++i)
        if (lines[i] && shouldDrawBorder(lines[i]) && t[i] > 0)
            drawLineWithContext(context, ends[i][0], ends[i][1], t[i], ColourOfBorder(*lines[i]));
}

void CoreTextPageView::drawColumnSeparators(GraphicsContext& context)
{
    DocumentInfo* info = documentInfo();
    if (!info || !m_pageInfo || m_pageInfo->columnInfos().size() < 2)
        return;
    const std::vector<Ref<ColumnInfo>>& columns = m_pageInfo->columnInfos();
    // Each gap after a column of a separated section, as long as that
    // section's tallest column here; the page's last column has none.
    for (size_t i = 0; i + 1 < columns.size(); ++i) {
        SectionInfo* owner = columns[i]->sectionInfo;
        if (!owner || columns[i + 1]->sectionInfo != owner)
            continue;
        Section1& section = owner->section();
        if (section.GetColumnCount() < 2 || !section.GetColumnSep())
            continue;
        double length = 0;
        for (const Ref<ColumnInfo>& column : columns)
            if (column->sectionInfo == owner)
                length = std::max(length, column->height());
        const GraphicsRect& r = columns[i]->rect;
        const double x = r.MaxX() / 72 + section.GetColumnSpacing() / 2;
        if (!std::isfinite(x) || !std::isfinite(r.y) || !std::isfinite(length))
            continue;
        drawLineWithContext(context, { x, r.y / 72 }, { x, (r.y + length) / 72 }, 1.0 / 72, { 0, 0, 0, 1 });
    }
}

// ---- Break marks ----

void CoreTextPageView::drawBreak(std::u16string_view label, const GraphicsRect& rect, bool doubleLine, double fontSize,
    double lineWidth, GraphicsContext& context)
{
    if (!IsAcceptableRect(rect) || !(fontSize > 0) || !std::isfinite(fontSize))
        return;
    Ref<Font> font = Font::CreateWithUTF8("ArialMT", fontSize);
    const GraphicsSize size = StringDrawing::SizeOnOneLine(*font, label);
    context.SaveState();
    context.SetFillColor(kMarkerColour);
    context.SetStrokeColor(kMarkerColour);
    context.SetLineWidth(lineWidth);
    context.SetAntialias(false);
    const double c = rect.y + rect.height / 2;
    const double gap = 2 / pixelsPerTextUnit();
    auto dash = [&](double from, double to) {
        context.MoveTo(from, c);
        context.LineTo(to, c);
        if (doubleLine) {
            context.MoveTo(from, c + gap);
            context.LineTo(to, c + gap);
        }
    };
    context.BeginPath();
    if (size.width < rect.width) {
        const double start = rect.x + (rect.width - size.width) / 2;
        dash(rect.x, start - 2);
        dash(start + size.width, rect.MaxX());
        context.StrokePath();
        context.SetAntialias(true);
        StringDrawing::DrawAtBaseline(context, *font, label, { start, c + size.height / 4 });
    } else {
        dash(rect.x, rect.MaxX());
        context.StrokePath();
    }
    context.SetAntialias(true);
    context.RestoreState();
}

GraphicsRect CoreTextPageView::breakRect(uint32_t offset, const ParagraphFrame* frame, bool retry) const
{
    DocumentInfo* info = documentInfo();
    BaseChildObject1* story = info ? info->mainStory() : nullptr;
    if (!story || !frame || !frame->textFrame() || frame->textFrame()->lines().empty() || !m_pageInfo)
        return {};
    Ref<DocumentPosition> at = DocumentPosition::Create(story, 0);
    at->MoveTo(offset);
    GraphicsPoint point = DocumentLayoutHelper::pointFromDocumentPosition(*at, *m_pageInfo, true);
    if (retry && point.x < 0 && point.y < 0)
        point = DocumentLayoutHelper::pointFromDocumentPosition(*at, *m_pageInfo, false);
    if (point.x < 0 && point.y < 0)
        return {};
    const uint32_t last = static_cast<uint32_t>(frame->textFrame()->lines().size() - 1);
    const GraphicsRect line = DocumentLayoutHelper::rectOfLineInFrame(*frame, last);
    Paragraph1* paragraph = at->GetParagraph();
    const bool rtl = paragraph && paragraph->GetRTL();
    const GraphicsRect text = rtl ? GraphicsRect { frame->rect.x, line.y, point.x - frame->rect.x, line.height }
                                  : GraphicsRect { point.x, line.y, frame->rect.MaxX() - point.x, line.height };
    const double p = pixelsPerTextUnit();
    return { text.x * p, text.y * p, text.width * p, text.height * p };
}

void CoreTextPageView::drawPageBreaks(GraphicsContext& context)
{
    if (!m_pageInfo || m_pageInfo->columnInfos().empty())
        return;
    const ParagraphFrame* frame = CoreTextPageInfo::lastParagraphFrameForColumnInfo(*m_pageInfo->columnInfos().back());
    const Ref<String> label = Bundle::LocalizedString(u"Page Break", u"Quv_Localizable");
    for (const Ref<PageBreakInfo>& record : m_pageInfo->pageBreaks()) {
        PageBreak* mark = record->pageBreak();
        const GraphicsRect rect = mark ? breakRect(mark->GetGlyphOffset(), frame, true) : GraphicsRect {};
        if (!rect.IsEmpty())
            drawBreak(label->View(), rect, false, 10 * pixelsPerTextUnit(), 1, context);
    }
}

void CoreTextPageView::drawColumnBreaks(GraphicsContext& context)
{
    if (!m_pageInfo)
        return;
    const Ref<String> label = Bundle::LocalizedString(u"Column Break", u"Quv_Localizable");
    for (const Ref<ColumnBreakInfo>& record : m_pageInfo->columnBreaks()) {
        ColumnBreak* mark = record->columnBreak();
        if (!mark)
            continue;
        const ColumnInfo* column = m_pageInfo->columnInfoFromDocumentOffset(mark->GetGlyphOffset(), false);
        const ParagraphFrame* frame = column ? CoreTextPageInfo::lastParagraphFrameForColumnInfo(*column) : nullptr;
        const GraphicsRect rect = breakRect(mark->GetGlyphOffset(), frame, false);
        if (!rect.IsEmpty())
            drawBreak(label->View(), rect, false, 10 * pixelsPerTextUnit(), 1, context);
    }
}

void CoreTextPageView::drawSectionBreaks(ColumnInfo& column, GraphicsContext& context)
{
    DocumentInfo* info = documentInfo();
    DocumentPosition* end = column.end();
    if (!info || !end || column.columnFrames().empty())
        return;
    const uint32_t offset = end->GetGlyphOffset();
    auto* next = dynamic_cast<Section1*>(end->GetTopLevelDocumentObjectContainer());
    if (offset == 0 || offset == info->textLength() || !next || next->GetGlyphOffset() != offset)
        return;
    const ColumnFrame& last = *column.columnFrames().back();
    if (last.kind() != ColumnFrame::Kind::Paragraph)
        return;
    const auto& frame = static_cast<const ParagraphFrame&>(last);
    if (!frame.textFrame() || frame.textFrame()->lines().empty())
        return;
    Paragraph1* paragraph = column.start() ? column.start()->GetParagraph() : nullptr;
    const bool rtl = paragraph && paragraph->GetRTL();
    const bool mark = paragraph && paragraph->HasEndMarker();
    const GraphicsRect line
        = DocumentLayoutHelper::rectOfLineInFrame(frame, static_cast<uint32_t>(frame.textFrame()->lines().size() - 1));
    const double x = rtl ? frame.rect.x + 6 : line.MaxX() + (mark ? 6 : 0);
    const double to = rtl ? line.x : frame.rect.MaxX();
    const Ref<String> label = Bundle::LocalizedString(
        next->GetBreakType() == Section1::kContinuous ? u"Section Break (continuous)" : u"Section Break (next page)",
        u"Quv_Localizable");
    drawBreak(label->View(), { x, line.y, to - x, 20 }, true, 10, 1 / pixelsPerTextUnit(), context);
}

// ---- Content ----

void CoreTextPageView::drawPageContents(GraphicsContext& context)
{
    m_listNumbering.reset();
    if (!m_pageInfo)
        return;
    context.SaveState();
    context.SetTextMatrix({});
    const double scale = pixelsPerTextUnit();
    context.ScaleCTM(scale, scale);
    const bool markers = showsMarkers();
    for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos())
        drawColumnInfo(*column, markers, context);
    context.RestoreState();
}

void CoreTextPageView::drawColumnInfo(ColumnInfo& column, bool drawMarkers, GraphicsContext& context)
{
    // The set names frames of the body's columns; cells, headers and
    // footers are drawn whole.
    const IndexSet* visible = m_parent && !m_stopped ? m_parent->visibleParagraphs() : nullptr;
    if (visible && m_pageInfo) {
        const std::vector<Ref<ColumnInfo>>& body = m_pageInfo->columnInfos();
        if (std::none_of(body.begin(), body.end(), [&](const Ref<ColumnInfo>& c) { return c.get() == &column; }))
            visible = nullptr;
    }
    for (size_t index = 0; index < column.columnFrames().size(); ++index) {
        const Ref<ColumnFrame>& frame = column.columnFrames()[index];
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            auto& paragraph = static_cast<ParagraphFrame&>(*frame);
            if (paragraph.textFrame() && (!visible || visible->containsIndex(index)))
                drawParagraphFrame(paragraph, drawMarkers, context);
        } else if (frame->kind() == ColumnFrame::Kind::Table) {
            drawTable(static_cast<TableFrame&>(*frame), context);
        }
    }
    if (drawMarkers)
        drawSectionBreaks(column, context);
}

void CoreTextPageView::drawParagraphFrame(ParagraphFrame& frame, bool drawMarkers, GraphicsContext& context)
{
    // The box's shading is opaque: it goes under the decorations below the
    // text (line shading, highlights), which would vanish under it.
    context.SaveState();
    if (Paragraph1* paragraph = frame.startPosition() ? frame.startPosition()->GetParagraph() : nullptr)
        BordersDrawer::drawBordersAndShadingForParagraph(*paragraph, frame.rect, context, *this,
            frame.lines.empty() ? std::numeric_limits<double>::quiet_NaN()
                                : frame.lines.back().baseline + frame.lines.back().descent);
    context.RestoreState();
    m_decorationHelper->drawCharacterStyleDecorationsForParagraph(frame, 0, context);
    context.SaveState();
    drawFrame(frame, context);
    context.RestoreState();
    m_decorationHelper->drawCharacterStyleDecorationsForParagraph(frame, 1, context);
    drawListOrNumberingForParagraphFrame(frame, context);
    Paragraph1* paragraph = frame.startPosition() ? frame.startPosition()->GetParagraph() : nullptr;
    if (!drawMarkers || !paragraph || !paragraph->HasEndMarker() || !frame.endPosition() || frame.lines.empty())
        return;
    // Only the frame holding the paragraph's end shows its mark; a section's
    // last frame ends one glyph short of it.
    int64_t last = frame.endPosition()->GetGlyphOffset();
    if (frame.isLastColumnFrameInSection())
        --last;
    if (last != static_cast<int64_t>(paragraph->GetGlyphOffset()) + paragraph->GetGlyphLength())
        return;
    const uint32_t index = static_cast<uint32_t>(frame.lines.size() - 1);
    const GraphicsRect line = DocumentLayoutHelper::rectOfLineInFrame(frame, index);
    const double descent = frame.lines[index].descent;
    const double x = paragraph->GetRTL() ? line.x - 2 - 6 : line.MaxX() - 2;
    const double y = line.MaxY() - 10 - descent / pixelsPerTextUnit();
    auto* cell = dynamic_cast<TableCell1*>(paragraph->GetParent());
    const bool endOfCell = cell && cell->GetObjectCount() && cell->GetObjectEx(cell->GetObjectCount() - 1) == paragraph;
    drawParagraphEndMarker(x, y, endOfCell, context);
}

void CoreTextPageView::drawParagraphEndMarker(double x, double y, bool endOfCell, GraphicsContext& context)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    const double p = pixelsPerTextUnit();
    context.SaveState();
    context.SetStrokeColor(kMarkerColour);
    context.SetFillColor(kMarkerColour);
    if (endOfCell) {
        const GraphicsRect box { x, y + 2, 6, 6 };
        context.SetLineWidth(1.2 / p);
        context.BeginPath();
        context.MoveTo(box.x, box.y);
        context.LineTo(box.MaxX(), box.MaxY());
        context.MoveTo(box.MaxX(), box.y);
        context.LineTo(box.x, box.MaxY());
        context.StrokePath();
        const GraphicsRect inner { box.x + 1 / p, box.y + 1 / p, box.width - 2 / p, box.height - 2 / p };
        context.SetFillColor({ 1, 1, 1, 1 });
        context.FillEllipse(inner);
        StrokeEllipse(context, inner);
    } else {
        context.SetAntialias(false);
        context.SetLineWidth(1 / p);
        const double stem = x + 4 + 2 / p;
        context.BeginPath();
        context.MoveTo(x + 4, y + 10);
        context.LineTo(x + 4, y);
        context.LineTo(stem, y);
        context.LineTo(stem, y + 10);
        context.MoveTo(stem, y);
        context.LineTo(stem + 1, y);
        context.StrokePath();
        context.SetAntialias(true);
        context.SaveState();
        context.ClipToRect({ x, y, 4, 6 });
        context.FillEllipse({ x, y, 6, 6 });
        context.RestoreState();
    }
    context.RestoreState();
}

CoreTextPageView::ListLabel CoreTextPageView::listLabelForParagraphFrame(ParagraphFrame& frame)
{
    ListLabel label;
    DocumentInfo* info = documentInfo();
    Paragraph1* paragraph = frame.startPosition() ? frame.startPosition()->GetParagraph() : nullptr;
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    // A frame continuing its paragraph from an earlier column has none.
    if (!info || !paragraph || !style || frame.paragraphOffset != 0 || !style->GetListStyle())
        return label;
    const bool rtl = paragraph->GetRTL();
    const TextFrame* text = frame.textFrame();
    const double ascent = text && !text->lines().empty() ? text->lines().front()->typographicBounds().ascent : 0;
    double alignedAt = style->GetListBulletOrNumberAlignedAt();
    double indentAt = style->GetListIndentAt();
    if (info->wrapToScreenWidth && m_pageInfo) {
        alignedAt = m_pageInfo->proportionateScreenWidth(alignedAt, info->screenWidthInLogicalUnits);
        indentAt = m_pageInfo->proportionateScreenWidth(indentAt, info->screenWidthInLogicalUnits);
        if (indentAt + alignedAt < 0)
            alignedAt = 0;
    }
    double labelOffset = std::isfinite(alignedAt) ? std::fabs(alignedAt) * 72 : 0;
    double x0 = frame.lines.empty() ? frame.drawRect.x : frame.lines.front().x;
    if (rtl)
        x0 += frame.drawRect.width;
    const double baseline = frame.lines.empty() ? frame.rect.y + ascent : frame.lines.front().baseline;
    // An empty item of a faded-bullet editor shows its label faint while
    // its caret shows, and none otherwise (a playing slide shows none).
    const bool semi = LayoutPolicy::sharedInstance().shouldBulletOnEmptyShapeBeSemiTransparent;
    const bool empty = paragraph->GetGlyphLength() <= 1;
    if (semi && empty && !(m_parent && m_parent->caretShown()))
        return label;
    label.faded = semi && empty;
    // A shape's empty paragraph shows no bullet (a word-processing list
    // item keeps its label), unless the editor shows it faint.
    if (empty && !semi && !dynamic_cast<Document1*>(info->GetDocument().GetRootDocument()))
        return label;
    labelOffset = std::max(labelOffset, static_cast<double>(0.4f) * ascent);
    if (!m_listNumbering)
        m_listNumbering = std::make_unique<ParagraphListNumbering>();
    if (RefPtr<TextRun> run = m_listNumbering->GetListBulletOrNumberTextRun(*paragraph)) {
        const String* shown = run->GetText_();
        if (!shown || shown->View().empty())
            return label;
        Ref<MutableAttributedString> string = MutableAttributedString::Create(unicodeOfSymbolBullets(
            shown->View(), run->GetCharacterStyle() ? run->GetCharacterStyle()->GetFontName() : nullptr));
        info->AddCharacterStyleAttributesFromTextRun(run->GetCharacterStyle(), *string, 0, string->Length());
        Ref<TextLine> line = TextLine::Create(*string);
        const TypographicBounds bounds = line->typographicBounds();
        const double w = bounds.width;
        int32_t alignment = 0;
        style->GetListBulletOrNumberAlignment(&alignment);
        double offset = labelOffset;
        if (alignment == 1 || alignment == 5)
            offset += w;
        else if (alignment == 3)
            offset += w / 2;
        offset = std::max(offset, w);
        // No hanging indent to stand in: the label starts the first line,
        // its text laid out after it (DocumentInfo::listTextStartAfterLabel).
        const bool wordProcessing = dynamic_cast<Document1*>(info->GetDocument().GetRootDocument());
        if (wordProcessing && !rtl && !info->wrapToScreenWidth && std::isfinite(alignedAt) && alignedAt >= 0) {
            double left = 0, first = 0;
            DocumentInfo::textIndentsOfStyle(style, left, first);
            const double labelStart = std::max(0.0, left + first);
            offset = std::max(0.0, info->listTextStartAfterLabel(*style, *paragraph, labelStart) - labelStart);
        } else if (wordProcessing && !rtl && !info->wrapToScreenWidth && std::isfinite(alignedAt)) {
            // A label wider than its hang stands at its own place, its text
            // pushed past it (DocumentInfo::hangingListTextStart).
            double left = 0, first = 0;
            DocumentInfo::textIndentsOfStyle(style, left, first);
            const double start = info->hangingListTextStart(*style, *paragraph, left, first);
            if (std::abs(start - left) > 0.01)
                offset = start - std::max(0.0, left + first);
        }
        // On a character grid the label and its text each start on a whole
        // character, as the layout rounds the indents.
        const auto* section = dynamic_cast<const Section1*>(paragraph->GetParent());
        if (const double pitch = section && wordProcessing && !rtl && !info->wrapToScreenWidth
                ? DocumentLayoutHelper::CharacterGridPitch(*section)
                : 0;
            pitch > 0) {
            double left = 0, first = 0;
            DocumentInfo::textIndentsOfStyle(style, left, first);
            const double labelStart = std::max(0.0, left + first);
            const auto whole = [pitch](double at) { return std::ceil(at / pitch - 1e-6) * pitch; };
            if (std::isfinite(labelStart) && std::isfinite(offset))
                offset = std::max(0.0, whole(labelStart + offset) - whole(labelStart));
        }
        const double x = rtl ? x0 + offset - w : x0 - offset;
        label.kind = ListLabel::Kind::kText;
        label.rect = { x, baseline - bounds.ascent, w, bounds.ascent + bounds.descent };
        label.baseline = baseline;
        label.text = std::move(line);
        return label;
    }
    RefPtr<ImageAttributes1> attributes = ParagraphListNumbering::GetListBulletImage(*paragraph);
    if (attributes) {
        const std::u16string key = BulletCacheKey(attributes.get());
        auto* entry = dynamic_cast<BulletCacheEntry*>(m_graphicBulletCache->Find(key));
        if (entry && entry->attributes == attributes) {
            label.image = entry->image;
        } else if ((label.image = imageWithImageAttributes(attributes.get(), 1.0))) {
            m_graphicBulletCache->Set(key, adoptRef(new BulletCacheEntry(attributes, label.image)));
        }
    }
    const double scale
        = std::clamp(ParagraphListNumbering::GetListBulletImageScale(*paragraph), 0.0, kMaxBulletImageScale);
    const double h = static_cast<double>(0.8f) * ascent * scale;
    double w = h;
    const GraphicsSize size = label.image ? label.image->GetSize() : GraphicsSize {};
    // A picture of no height has no width to scale: it shows as missing.
    if (label.image && size.width > 0 && size.height > 0 && std::isfinite(size.width * h / size.height))
        w = size.width * h / size.height;
    else
        label.image = nullptr;
    const double advance = std::max(labelOffset, w);
    const double x = rtl ? x0 + advance - w : x0 - advance;
    label.kind = label.image ? ListLabel::Kind::kPicture : ListLabel::Kind::kCircle;
    label.rect = { x, baseline - h, w, h };
    label.baseline = baseline;
    return label;
}

void CoreTextPageView::drawListOrNumberingForParagraphFrame(ParagraphFrame& frame, GraphicsContext& context)
{
    const ListLabel label = listLabelForParagraphFrame(frame);
    if (label.kind == ListLabel::Kind::kNone || !IsAcceptableRect(label.rect))
        return;
    context.SaveState();
    if (label.faded)
        context.SetAlpha(0x40 / 255.0);
    switch (label.kind) {
    case ListLabel::Kind::kText:
        drawLine(*label.text, { label.rect.x, label.baseline }, context);
        break;
    case ListLabel::Kind::kPicture:
        DrawUprightImage(context, label.rect, *label.image);
        break;
    case ListLabel::Kind::kCircle: {
        const double w = label.rect.width, r = static_cast<double>(0.3f) * w / 2;
        context.SetStrokeColor({ 0, 0, 0, 1 });
        StrokeEllipse(context, { label.rect.x + w / 2, label.rect.y + w / 2, r, r });
        break;
    }
    case ListLabel::Kind::kNone:
        break;
    }
    context.RestoreState();
}

void CoreTextPageView::drawFrame(ParagraphFrame& frame, GraphicsContext& context)
{
    const TextFrame* text = frame.textFrame();
    if (!text)
        return;
    // The layout placed every line on the page already (baselines, y down).
    for (size_t i = 0; i < text->lines().size() && i < frame.lines.size(); ++i)
        drawLine(*text->lines()[i], { frame.lines[i].x, frame.lines[i].baseline }, context);
}

void CoreTextPageView::drawLine(const TextLine& line, GraphicsPoint origin, GraphicsContext& context)
{
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y))
        return;
    // Gradient cells are anchored in the default user space: the line's box
    // is given in page units with the page's scale to it.
    const GraphicsTransform page = context.GetUserCTM();
    context.SaveState();
    // The line's own space is y up from its baseline.
    TransformCGText(context, { 0, origin.y, 0, 0 });
    context.SetTextPosition(origin.x, origin.y);
    bool shadowed = false;
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        // A run's shadow holds until a run without one clears it.
        if (auto* shadow = dynamic_cast<KelmoShadowStyle*>(run->attribute(JubTextShadowAttributeName))) {
            const TypographicBounds bounds = run->typographicBounds();
            addShadow(context, *shadow, bounds.ascent + bounds.descent);
            shadowed = true;
        } else if (shadowed) {
            context.ClearShadow();
            shadowed = false;
        }
        auto* gradient = dynamic_cast<KelmoGradient*>(run->attribute(JubTextGradientAttributeName));
        if (!gradient) {
            run->draw(context);
            continue;
        }
        // The gradient over the line's box; black when it cannot be made.
        const GraphicsRect box = gradientRectWithPosition(origin, line);
        RefPtr<GraphicsPattern> fill = gradientFillForRun(*gradient, box, page.VerticalScale(), page.HorizontalScale());

        context.SaveState();
        if (fill)
            context.SetFillPattern(std::move(fill));
        else
            context.SetFillColor({ 0, 0, 0, 1 });
        run->draw(context);
        context.RestoreState();
    }
    context.RestoreState();
}

RefPtr<GraphicsPattern> CoreTextPageView::gradientFillForRun(
    const KelmoGradient& gradient, const GraphicsRect& box, double verticalScale, double horizontalScale)
{
    std::optional<GradientHelper::TextFill> fill = GradientHelper::textFillOf(&gradient, box);
    if (!fill)
        return nullptr;
    for (const GradientFill& held : m_gradientFills)
        if (held.box == box && held.verticalScale == verticalScale && held.horizontalScale == horizontalScale
            && held.fill == *fill)
            return held.pattern.get();
    // Ink just outside the box (accents, italic overhangs) within half the
    // line's height takes the nearer end's colour.
    RefPtr<GraphicsPattern> pattern
        = GradientHelper::textFillPattern(*fill, box, box.height / 2, verticalScale, horizontalScale);
    if (!pattern)
        return nullptr;
    const double area = pattern->GetBounds().width * pattern->GetBounds().height;
    if (!(area <= kMaxGradientFillArea))
        return pattern;
    if (m_gradientFillArea + area > kMaxGradientFillArea || m_gradientFills.size() >= kMaxGradientFills) {
        m_gradientFills.clear();
        m_gradientFillArea = 0;
    }
    m_gradientFills.push_back({ std::move(*fill), box, verticalScale, horizontalScale, *pattern });
    m_gradientFillArea += area;
    return pattern;
}

GraphicsRect CoreTextPageView::gradientRectWithPosition(GraphicsPoint origin, const TextLine& line)
{
    const TypographicBounds bounds = line.typographicBounds();
    return { origin.x, origin.y - bounds.ascent, bounds.width, bounds.ascent + bounds.descent };
}

void CoreTextPageView::addShadow(GraphicsContext& context, KelmoShadowStyle& shadow, double runHeight) const
{
    if (shadow.GetShadowStyle() != 1) {
        context.ClearShadow();
        return;
    }
    // The distance is for 72-point text; the context's shadow is in view
    // units whatever the transform.
    const double p = pixelsPerTextUnit();
    const double d = shadow.GetDistance() * runHeight / 72;
    const double theta = shadow.GetAngle() / 360 * 6.28318530717958;
    const GraphicsSize offset { d * std::cos(theta) * p, -d * std::sin(theta) * p };
    const uint32_t rgba = shadow.GetColor()->GetColor();
    const GraphicsColor colour { ((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0,
        ((rgba >> 8) & 0xFF) / 255.0, std::clamp(1 - shadow.GetTransparency(), 0.0, 1.0) };
    // A blur wider than the page is no softer on it.
    const double limit = m_pageInfo ? std::max(m_pageInfo->paperWidth(), m_pageInfo->paperHeight()) * 72 * p : 0;
    const double blur = std::clamp(shadow.GetBlur() * p, 0.0, std::max(limit, 0.0));
    if (!std::isfinite(offset.width) || !std::isfinite(offset.height) || !std::isfinite(blur)
        || !std::isfinite(colour.alpha)) {
        context.ClearShadow();
        return;
    }
    context.SetShadow(offset, blur, colour);
}

void CoreTextPageView::drawTable(TableFrame& table, GraphicsContext& context)
{
    Table1* model = table.table();
    // Every cell asks its neighbours' sides: the table keeps its style
    // answers while it is drawn (unless a pass is already on).
    const bool pass = model && !model->InStyleResolutionPass();
    if (pass)
        model->BeginStyleResolutionPass();
    // Shading of every cell, then each cell's borders and content.
    if (model)
        for (const Ref<TableRowFrame>& row : table.rows())
            for (size_t c = 0; c < row->cells().size(); ++c)
                TableCellBordersDrawer::drawShadingForTable(*model, row->rowIndex, static_cast<uint32_t>(c),
                    row->cells()[c]->containerFrameRect, context, *this);
    for (const Ref<TableRowFrame>& row : table.rows())
        for (size_t c = 0; c < row->cells().size(); ++c) {
            TableCellFrame& cell = *row->cells()[c];
            if (model)
                TableCellBordersDrawer::drawBordersForTable(
                    *model, row->rowIndex, static_cast<uint32_t>(c), cell.containerFrameRect, context, *this);
            drawColumnInfo(*cell.columnInfo(), showsMarkers(), context);
        }
    if (pass)
        model->EndStyleResolutionPass();
}

void CoreTextPageView::drawInlineItems(int32_t location, GraphicsContext& context)
{
    if (!m_pageInfo)
        return;
    const GraphicsRect page { 0, 0, m_pageInfo->paperWidth() * 72, m_pageInfo->paperHeight() * 72 };
    if (location == kHeaderLocation || location == kFooterLocation) {
        // Their page numbers are drawn with their other inline items.
        HeaderFooterInfo* margin = location == kHeaderLocation ? m_pageInfo->headerInfo() : m_pageInfo->footerInfo();
        if (margin)
            drawInlineItemsOfColumn(*margin, context, 0, page);
        return;
    }
    for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos())
        drawInlineItemsOfColumn(*column, context, 0, inlinePictureClip(*column));
}

GraphicsRect CoreTextPageView::inlinePictureClip(const ColumnInfo& column) const
{
    const GraphicsRect page { 0, 0, m_pageInfo->paperWidth() * 72, m_pageInfo->paperHeight() * 72 };
    // Across only: a picture may stand above its line's column.
    GraphicsRect clip { column.rect.x, page.y, column.rect.width, page.height };
    const double spacing = column.sectionInfo ? column.sectionInfo->section().GetColumnSpacing() * 72 : 0;
    clip.width += 2 + (std::isfinite(spacing) && spacing > 0 ? spacing / 2 : 0);
    const double limit = (m_pageInfo->paperWidth() - m_pageInfo->rightMargin()) * 72;
    if (!IsAcceptableRect(clip) || !std::isfinite(limit) || clip.MaxX() >= limit)
        return page;
    return clip;
}

void CoreTextPageView::drawInlineItemsOfColumn(
    ColumnInfo& column, GraphicsContext& context, uint32_t depth, GraphicsRect clip)
{
    if (depth > kMaxDrawDepth)
        return;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            drawInlineItemsOfFrame(static_cast<ParagraphFrame&>(*frame), context, clip);
            continue;
        }
        for (const Ref<TableRowFrame>& row : static_cast<TableFrame&>(*frame).rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                drawInlineItemsOfColumn(*cell->columnInfo(), context, depth + 1, clip);
    }
}

namespace {

// A decoded inline picture kept by its line's record, with the scale a
// metafile was drawn at.
class CachedInlinePicture final : public Object {
public:
    CachedInlinePicture(Ref<UIImage> image, double scale) : image(std::move(image)), scale(scale) { }
    const Ref<UIImage> image;
    const double scale;
};

} // namespace

RefPtr<UIImage> CoreTextPageView::cachedInlinePicture(KelmoImage& image, InlineImageInfo* record) const
{
    const double scale = pixelsPerTextUnit();
    if (record)
        if (auto* kept = dynamic_cast<CachedInlinePicture*>(record->cachedImage.get()); kept && kept->scale == scale)
            return kept->image.get();
    // Decoded once a record and scale; one that gave no image is tried
    // again at the next draw. The picture's colour settings and crop apply
    // as they do to a floating picture's frame.
    RefPtr<UIImage> picture = imageWithImageAttributes(image.GetImageAttributes(), scale);
    if (picture) {
        Ref<GraphicsImage> filtered = ImageAfterApplyingAnyFilters(picture->CopyCGImage(), &image);
        RefPtr<GraphicsImage> cropped = GetCroppedImage(filtered, &image);
        if (!cropped)
            return nullptr;
        if (cropped.get() != &picture->GetCGImage())
            picture = UIImage::Create(cropped.releaseNonNull(), picture->GetScale(), picture->GetOrientation());
    }
    if (record && picture)
        record->cachedImage = adoptRef(new CachedInlinePicture(Ref<UIImage>(*picture), scale));
    return picture;
}

void CoreTextPageView::drawInlineItemsOfFrame(ParagraphFrame& frame, GraphicsContext& context, GraphicsRect clip)
{
    const TextFrame* text = frame.textFrame();
    Paragraph1* paragraph = frame.startPosition() ? frame.startPosition()->GetParagraph() : nullptr;
    if (!text || !paragraph)
        return;
    drawPageNumbersOfFrame(frame, context);
    drawCheckBoxesOfFrame(frame, context);
    const int64_t frameStart = frame.startPosition()->GetGlyphOffset();
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        BaseChildObject1* object = paragraph->GetObjectEx(i);
        if (!object || (object->GetKind() != NodeKind::InlineItem && object->GetKind() != NodeKind::FootEndNote))
            continue;
        const int64_t at = static_cast<int64_t>(object->GetGlyphOffset()) - frameStart;
        if (at < 0)
            continue;
        if (object->GetKind() == NodeKind::FootEndNote) {
            drawNoteReference(static_cast<FootEndNote&>(*object), frame, static_cast<uint32_t>(at), context);
            continue;
        }
        for (size_t l = 0; l < text->lines().size() && l < frame.lines.size(); ++l) {
            const TextLine& line = *text->lines()[l];
            const TextRange range = line.stringRange();
            if (at < range.location || at >= range.end())
                continue;
            // The picture stands on the baseline at its run's place, as
            // large as its run.
            for (const Ref<GlyphRun>& run : line.glyphRuns()) {
                if (!run->delegate() || run->stringRange().location != static_cast<uint32_t>(at))
                    continue;
                const TypographicBounds bounds = run->typographicBounds();
                auto& item = static_cast<InlineItem&>(*object);
                const double height = InlinePictureHeight(item, *paragraph, bounds);
                const GraphicsRect rect { frame.lines[l].x + line.offsetForStringIndex(static_cast<uint32_t>(at)),
                    frame.lines[l].baseline + bounds.descent - height, bounds.width, height };
                KelmoObjectBase* graphic = item.GetGraphic();
                auto* image = dynamic_cast<KelmoImage*>(graphic);
                if (!graphic || rect.IsEmpty())
                    break;
                RefPtr<UIImage> picture = image
                    ? cachedInlinePicture(*image, dynamic_cast<InlineImageInfo*>(run->delegate()->reference()))
                    : nullptr;
                // Other drawings, and pictures that cannot be decoded (their
                // frame shows the placeholder), are drawn by their frames.
                if (!picture) {
                    drawInlineGraphic(*graphic, rect, clip, context);
                    break;
                }
                context.SaveState();
                context.ClipToRect(clip);
                DrawUprightImage(context, rect, *picture);
                context.RestoreState();
                break;
            }
            break;
        }
    }
}

void CoreTextPageView::drawPageNumbersOfFrame(ParagraphFrame& frame, GraphicsContext& context)
{
    const TextFrame* text = frame.textFrame();
    for (size_t l = 0; text && l < text->lines().size() && l < frame.lines.size(); ++l) {
        const TextLine& line = *text->lines()[l];
        for (const Ref<GlyphRun>& run : line.glyphRuns()) {
            auto* number = dynamic_cast<PageNumberReference*>(run->attribute(JubPageNumberAttributeName));
            if (!number || !run->delegate() || !(run->delegate()->width() > 0))
                continue;
            const MutableAttributedString& shown = *number->shown;
            auto* font = dynamic_cast<Font*>(shown.AttributeAt(0, kFontAttributeName));
            auto* colour = dynamic_cast<TextColor*>(shown.AttributeAt(0, kForegroundColorAttributeName));
            if (!font)
                continue;
            context.SaveState();
            context.SetFillColor(colour ? colour->color() : GraphicsColor { 0, 0, 0, 1 });
            StringDrawing::DrawAtBaseline(context, *font,
                DocumentLayoutHelper::pageFieldText(*number, documentInfo(), m_parent && m_parent->isPrinting()),
                { frame.lines[l].x + line.offsetForStringIndex(run->stringRange().location), frame.lines[l].baseline });
            context.RestoreState();
        }
    }
}

void CoreTextPageView::drawCheckBoxesOfFrame(ParagraphFrame& frame, GraphicsContext& context)
{
    const TextFrame* text = frame.textFrame();
    for (size_t l = 0; text && l < text->lines().size() && l < frame.lines.size(); ++l) {
        const TextLine& line = *text->lines()[l];
        for (const Ref<GlyphRun>& run : line.glyphRuns()) {
            auto* box = run->delegate() ? dynamic_cast<CheckBoxReference*>(run->delegate()->reference()) : nullptr;
            if (!box)
                continue;
            // A square inset half a point in its room, standing on the run's
            // descent, drawn one pixel wide at 96 dpi.
            const double side = box->width - 1;
            if (!(side > 0) || !std::isfinite(side) || !std::isfinite(box->descent))
                continue;
            const double x = frame.lines[l].x + line.offsetForStringIndex(run->stringRange().location) + 0.5;
            const double y = frame.lines[l].baseline + box->descent - 0.5 - side;
            const GraphicsRect square { x, y, side, side };
            context.SaveState();
            context.SetStrokeColor({ 0, 0, 0, 1 });
            context.SetLineWidth(0.75);
            context.StrokeRect(square);
            if (box->checked) {
                context.BeginPath();
                context.MoveTo(x, y);
                context.LineTo(x + side, y + side);
                context.MoveTo(x + side, y);
                context.LineTo(x, y + side);
                context.StrokePath();
            }
            context.RestoreState();
        }
    }
}

void CoreTextPageView::drawNoteReference(
    FootEndNote& note, ParagraphFrame& frame, uint32_t at, GraphicsContext& context)
{
    const TextFrame* text = frame.textFrame();
    for (size_t l = 0; l < text->lines().size() && l < frame.lines.size(); ++l) {
        const TextLine& line = *text->lines()[l];
        const TextRange range = line.stringRange();
        if (at < range.location || at >= range.end())
            continue;
        // The note's number as a superscript of the text it follows, at the
        // size its room was measured at, raised a third.
        const GlyphRun* near = nullptr;
        for (const Ref<GlyphRun>& run : line.glyphRuns())
            if (!run->delegate() && (!near || run->stringRange().location <= at))
                near = run.get();
        const double size = near ? near->font().pointSize() : 12;
        Ref<Font> font = Font::CreateWithUTF8("ArialMT", size * kNoteReferenceScale);
        const std::u16string mark = NoteLabel(note);
        context.SaveState();
        context.SetFillColor({ 0, 0, 0, 1 });
        StringDrawing::DrawAtBaseline(context, *font, mark,
            { frame.lines[l].x + line.offsetForStringIndex(at), frame.lines[l].baseline - size / 3 });
        context.RestoreState();
        return;
    }
}

void CoreTextPageView::drawNote(FootnoteInfo& note, GraphicsContext& context)
{
    if (!note.frame || !note.frame->textFrame())
        return;
    drawFrame(*note.frame, context);
}

void CoreTextPageView::drawFootnotes(GraphicsContext& context)
{
    // Text units: the caller scaled the context. Reference marks are drawn
    // with the body's note glyphs (drawInlineItems), endnotes' too.
    DocumentInfo* info = documentInfo();
    if (!m_pageInfo || (info && info->wrapToScreenWidth))
        return;
    std::optional<double> top;
    for (const Ref<FootnoteInfo>& note : m_pageInfo->footnotes()) {
        if (note->footnote && note->footnote->IsEndnote())
            continue;
        if (!note->textFrame())
            continue;
        drawNote(*note, context);
        top = top ? std::min(*top, note->drawRect.y) : note->drawRect.y;
    }
    if (!top)
        return;
    // Half the area's width, 2 points above where the notes begin.
    const GraphicsRect area = DocumentLayoutHelper::footnoteRectForPage(*m_pageInfo);
    drawNoteSeparator(context, area.x, *top - kSeparatorGap, area.width / 2);
}

void CoreTextPageView::drawEndnotes(GraphicsContext& context)
{
    if (!m_pageInfo || m_pageInfo->endnotes().empty() || m_pageInfo->columnInfos().empty())
        return;
    const double left = m_pageInfo->leftMargin() * 72;
    drawNoteSeparator(
        context, left, m_pageInfo->nextAvailableY() + kEndnoteSeparatorGap, m_pageInfo->paperWidth() * 72 / 2);
    DocumentInfo* info = documentInfo();
    if (info && info->wrapToScreenWidth)
        return;
    for (const Ref<FootnoteInfo>& note : m_pageInfo->endnotes())
        drawNote(*note, context);
}

void CoreTextPageView::drawNoteSeparator(GraphicsContext& context, double x, double y, double width)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || width <= 0)
        return;
    context.SaveState();
    // One view pixel, whatever the zoom.
    context.SetLineWidth(1 / pixelsPerTextUnit());
    context.SetStrokeColor({ 0, 0, 0, 1 });
    context.SetAntialias(false);
    context.BeginPath();
    context.MoveTo(x, y);
    context.LineTo(x + width, y);
    context.StrokePath();
    context.SetAntialias(true);
    context.RestoreState();
}

void CoreTextPageView::drawInlineGraphic(
    KelmoObjectBase& graphic, GraphicsRect rect, GraphicsRect clip, GraphicsContext& context)
{
    Ref<InlineGraphicContainerView> container = InlineGraphicContainerView::make({ 0, 0, rect.MaxX(), rect.MaxY() });
    container->setTopLevelView(true);
    container->setScaleFactor(1);
    const GraphicsRect own = container->FloatingItemContainerView::GetObjectBaseRect(&graphic);
    container->offset = { rect.x - own.x, rect.y - own.y };
    if (!std::isfinite(container->offset.x) || !std::isfinite(container->offset.y))
        return;
    container->insertDorvelObject(&graphic);
    context.SaveState();
    context.ClipToRect(clip);
    for (const Ref<BaseOfficeDocumentFrameView>& frame : container->viewObjects())
        drawFrameTree(*frame, context);
    context.RestoreState();
}

void CoreTextPageView::drawPageInContext(GraphicsContext& context)
{
    // Straight from each view's drawing, so that vector output stays
    // vector; the header and footer marker draws nothing.
    for (UIView* view : subviews()) {
        if (view == m_mainContentView.get()) {
            m_mainContentView->drawLayer(context);
            continue;
        }
        if (auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(view))
            drawFrameTree(*frame, context);
    }
}

// ---- Floating objects ----

FloatingItem* CoreTextPageView::getFloatingItem(const KelmoObjectBase* object)
{
    const Object* at = object ? object->GetParent() : nullptr;
    for (int depth = 0; at && depth < kMaxParentDepth; ++depth) {
        if (auto* item = dynamic_cast<const FloatingItem*>(at))
            return const_cast<FloatingItem*>(item);
        const auto* shape = dynamic_cast<const KelmoObjectBase*>(at);
        if (!shape)
            return nullptr;
        at = shape->GetParent();
    }
    return nullptr;
}

FloatingItemInfo* CoreTextPageView::GetFloatingItemInfoFromKelmoObjectBase(const KelmoObjectBase* object) const
{
    FloatingItem* item = m_pageInfo ? getFloatingItem(object) : nullptr;
    if (!item)
        return nullptr;
    const std::vector<Ref<FloatingItemInfo>>& records = m_pageInfo->floatingObjects();
    // The index made at the last relayout, checked before it is trusted.
    const auto found = m_recordIndex.find(item);
    if (found != m_recordIndex.end() && found->second < records.size()
        && records[found->second]->floatingItem() == item)
        return records[found->second].get();
    for (const Ref<FloatingItemInfo>& record : records)
        if (record->floatingItem() == item)
            return record.get();
    return nullptr;
}

void CoreTextPageView::UpdateFloatingObjectsFromAnchor()
{
    if (!m_pageInfo)
        return;
    m_recordIndex.clear();
    const std::vector<Ref<FloatingItemInfo>> records = m_pageInfo->floatingObjects();
    for (size_t i = 0; i < records.size(); ++i)
        if (FloatingItem* item = records[i]->floatingItem())
            m_recordIndex.emplace(item, i);
    BaseOfficeDocumentFrameView* dragged = m_parent ? m_parent->frameViewBeingDragged() : nullptr;
    KelmoObjectBase* draggedObject = dragged ? dragged->GetDorvelObjectBase() : nullptr;
    PushTransformations(viewObjects());
    FrameList gone;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : viewObjects()) {
        if (GetFloatingItemInfoFromKelmoObjectBase(frame->GetDorvelObjectBase()))
            frame->updateFrameFromObject();
        else
            gone.push_back(frame);
    }
    for (const Ref<BaseOfficeDocumentFrameView>& frame : gone)
        if (!draggedObject || frame->GetDorvelObjectBase() != draggedObject)
            RemoveFrame(*frame);
    bool added = false;
    for (const Ref<FloatingItemInfo>& record : records) {
        FloatingItem* item = record->floatingItem();
        KelmoObjectBase* graphic = item ? item->GetGraphic() : nullptr;
        if (!graphic || graphic == draggedObject || documentFrameViewFromKelmoObject(graphic))
            continue;
        // A group's members have frames of their own.
        if (!documentFrameViewsFromKelmoObject(graphic).empty())
            continue;
        insertDorvelObject(graphic);
        added = true;
    }
    PopTransformations(viewObjects());
    if (added)
        setNeedsDisplay();
}

UIView* CoreTextPageView::textLayerForFrameView(BaseOfficeDocumentFrameView& frame) const
{
    const FloatingItemInfo* record = GetFloatingItemInfoFromKelmoObjectBase(frame.GetDorvelObjectBase());
    if (record && record->inHeaderOrFooter())
        return m_headerAndFooterContentView.get();
    return m_mainContentView.get();
}

void CoreTextPageView::shapeTextWritten(KelmoGraphicObjectBase& shape, Object& before)
{
    DocumentInfo* info = documentInfo();
    if (!info)
        return;
    DocumentBase& document = info->GetDocument();
    RefPtr<KelmoDocumentObject> text = shape.GetEmbeddedText(false);
    RefPtr<Object> after = text ? text->CopyOfDocument() : nullptr;
    if (!after || !document.GetUndoEnabled())
        return;
    Ref<ShapeTextUndoAction> action = ShapeTextUndoAction::Create(shape, before, *after);
    document.RegisterUndoAction_(action.get());
}

void CoreTextPageView::postAddFrame(BaseOfficeDocumentFrameView& frame)
{
    const FloatingItemInfo* record = GetFloatingItemInfoFromKelmoObjectBase(frame.GetDorvelObjectBase());
    if (record && record->inHeaderOrFooter())
        ensureHeaderAndFooterContentView();
    UIView* layer = textLayerForFrameView(frame);
    const FloatingItem* item = record ? record->floatingItem() : nullptr;
    const bool below = item && item->GetBelowText();
    if (layer == m_mainContentView.get()) {
        if (below)
            insertSubviewBelow(frame, *m_mainContentView);
    } else if (layer && layer == m_headerAndFooterContentView.get()) {
        insertSubviewBelow(frame, below ? *m_headerAndFooterContentView : static_cast<UIView&>(*m_mainContentView));
    } else {
        KELMO_BASIC_ASSERT(!"Unexpected textLayer position");
    }
    // Header and footer objects cannot be picked on a body page.
    if (record && record->inHeaderOrFooter())
        frame.setUserInteractionEnabled(false);
    // Shown turned by the object's rotation.
    frame.applyTransformations();
}

GraphicsRect CoreTextPageView::GetObjectBaseRect(KelmoObjectBase* object)
{
    GraphicsRect r = FloatingItemContainerView::GetObjectBaseRect(object);
    const FloatingItemInfo* record = GetFloatingItemInfoFromKelmoObjectBase(object);
    KelmoObjectBase* graphic = record && record->floatingItem() ? record->floatingItem()->GetGraphic() : nullptr;
    if (!graphic)
        return r;
    // The item's graphic is placed on the item's box; its members move
    // with it.
    const GraphicsRect box = record->GetRect(*m_pageInfo, false);
    const GraphicsRect own = graphic == object ? r : FloatingItemContainerView::GetObjectBaseRect(graphic);
    const double dx = UnitFromLogicalUnit(box.x / 72) - own.x, dy = UnitFromLogicalUnit(box.y / 72) - own.y;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return r;
    r.x += dx;
    r.y += dy;
    return r;
}

void CoreTextPageView::SetObjectBaseRect(KelmoObjectBase* object, GraphicsRect rect)
{
    if (!object || !IsAcceptableRect(rect))
        return;
    const double left = LogicalUnitFromUnit(rect.x) * 72, top = LogicalUnitFromUnit(rect.y) * 72;
    const double right = (LogicalUnitFromUnit(rect.x) + LogicalUnitFromUnit(rect.width)) * 72;
    const double bottom = (LogicalUnitFromUnit(rect.y) + LogicalUnitFromUnit(rect.height)) * 72;
    FloatingItemInfo* record = GetFloatingItemInfoFromKelmoObjectBase(object);
    if (record) {
        if (ParagraphFrame* paragraph = m_pageInfo->paragraphFrameFromPoint({ left, top }, true))
            if (paragraph->startPosition())
                record->SetRect({ left, top, right - left, bottom - top }, paragraph->startPosition()->GetGlyphOffset(),
                    *m_pageInfo, false);
        // The item's own drawing: its place and size are the item's, which
        // its display box would set again without the item's anchoring.
        if (record->floatingItem() && record->floatingItem()->GetGraphic() == object)
            return;
    }
    // A member's size and place inside its group live in the member.
    const GraphicsRect placed = GetObjectBaseRect(object);
    const GraphicsRect own = FloatingItemContainerView::GetObjectBaseRect(object);
    FloatingItemContainerView::SetObjectBaseRect(
        object, { rect.x - (placed.x - own.x), rect.y - (placed.y - own.y), rect.width, rect.height });
}

namespace {

// The body frame holding the offset: s <= o < e, else the last with s <= o <= e.
ParagraphFrame* ParagraphFrameHoldingOffset(const CoreTextPageInfo& page, int64_t offset)
{
    ParagraphFrame* closing = nullptr;
    for (ParagraphFrame* frame : DocumentLayoutHelper::paragraphFramesOfPage(page)) {
        if (!frame->startPosition() || !frame->endPosition())
            continue;
        const int64_t s = frame->startPosition()->GetGlyphOffset(), e = frame->endPosition()->GetGlyphOffset();
        if (s <= offset && offset < e)
            return frame;
        if (s <= offset && offset <= e)
            closing = frame;
    }
    return closing;
}

} // namespace

void CoreTextPageView::HandleFloatingObjectPositionExtentChanged(BaseOfficeDocumentFrameView& frame, bool dropped)
{
    CoreTextScrollView* scroll = m_parent;
    DocumentInfo* info = documentInfo();
    if (!scroll || !info || !m_pageInfo)
        return;
    KelmoObjectBase* object = frame.GetDorvelObjectBase();
    FloatingItemInfo* record = GetFloatingItemInfoFromKelmoObjectBase(object);
    const GraphicsRect textRect = scroll->PixelRectToTextRect(GetObjectBaseRect(object));
    const int64_t here = m_pageInfo->pageIndex;
    const int64_t targetIndex = scroll->pageFromY(scroll->yFromPage(here) + m_lastTouchPoint.y);
    if (targetIndex == CoreTextScrollView::kNotFound)
        return;
    CoreTextPageInfo* target = info->pageInfoForPage(targetIndex);
    if (!target)
        return;
    if (!record) {
        CoreTextPageView* view = scroll->GetPageViewFromPageInfo(target);
        record = view ? view->GetFloatingItemInfoFromKelmoObjectBase(object) : nullptr;
    }
    if (!record) {
        FloatingItem* item = getFloatingItem(object);
        target = info->FindPageInfoContainingKelmoObjectBase(item ? item->GetGraphic() : object);
        CoreTextPageView* view = target ? scroll->GetPageViewFromPageInfo(target) : nullptr;
        record = view ? view->GetFloatingItemInfoFromKelmoObjectBase(object) : nullptr;
    }
    if (!record || !target)
        return;
    const bool pageChanged = target != m_pageInfo.get();
    const bool movingDown = target->pageIndex > here;
    GraphicsPoint point { textRect.x, textRect.y };
    bool startOfLine = false;
    int64_t offset = DocumentLayoutHelper::documentOffsetFromPoint(point, *target, &startOfLine);
    if (pageChanged) {
        point.y -= scroll->PixelsToTextUnits(scroll->yFromPage(target->pageIndex) - scroll->yFromPage(here));
        DocumentPosition* first = target->startingDocumentPositionForInfo();
        if (movingDown && first)
            offset = first->GetGlyphOffset();
        else
            offset = DocumentLayoutHelper::documentOffsetFromPoint(point, *target, &startOfLine);
        if (!dropped && !m_pageInfo->columnInfos().empty()) {
            // A move the frame reported itself stays within this page.
            const ParagraphFrame* last
                = CoreTextPageInfo::lastParagraphFrameForColumnInfo(*m_pageInfo->columnInfos().back());
            const ParagraphFrame* firstFrame
                = CoreTextPageInfo::firstParagraphFrameForColumnInfo(*m_pageInfo->columnInfos().front());
            if (last && last->startPosition() && offset > last->startPosition()->GetGlyphOffset())
                offset = last->startPosition()->GetGlyphOffset();
            if (firstFrame && firstFrame->startPosition() && offset < firstFrame->startPosition()->GetGlyphOffset())
                offset = firstFrame->startPosition()->GetGlyphOffset();
        }
    }
    ParagraphFrame* paragraph = ParagraphFrameHoldingOffset(*target, offset);
    if (!paragraph) {
        target = info->pageInfoForPage(target->pageIndex);
        paragraph = target ? ParagraphFrameHoldingOffset(*target, offset) : nullptr;
    }
    if (!paragraph || !paragraph->startPosition())
        return;
    const uint32_t anchor = paragraph->startPosition()->GetGlyphOffset();
    if (pageChanged && dropped)
        record->SetRect({ textRect.x, point.y, textRect.width, textRect.height }, anchor, *target, false);
    else
        record->SetRect(textRect, anchor, *m_pageInfo, false);
    info->setInsertionPoint(*paragraph->startPosition());
    scroll->relayoutVisiblePages();
    setNeedsDisplay();
}

bool CoreTextPageView::shouldTransferFloatingItem(const FloatingItemInfo* info) const
{
    const FloatingItem* item = info ? info->floatingItem() : nullptr;
    if (!item)
        return false;
    return !info->inHeaderOrFooter();
}

bool CoreTextPageView::floatingItemGoesToBottomOfPage(const FloatingItem* item, const CoreTextPageView* target)
{
    KELMO_BASIC_ASSERT(item);
    KELMO_BASIC_ASSERT(target);
    if (!item || !target || !target->pageInfo())
        return false;
    const double middle = std::trunc(target->pageInfo()->paperHeight() / 2);
    KELMO_BASIC_ASSERT(middle >= 0.1);
    return std::trunc(item->GetTop()) < middle;
}

GraphicsRect CoreTextPageView::getTextUnitRectForFloatingItem(const FloatingItem* item, const CoreTextPageView* target)
{
    KELMO_BASIC_ASSERT(item);
    KELMO_BASIC_ASSERT(target);
    if (!item || !target || !target->pageInfo())
        return {};
    const double height = (item->GetBottom() - item->GetTop()) * 72;
    const double pageHeight = target->pageInfo()->paperHeight() * 72;
    KELMO_BASIC_ASSERT(pageHeight > 1);
    const double y = floatingItemGoesToBottomOfPage(item, target) ? pageHeight - height : 0;
    return { item->GetLeft() * 72, y, (item->GetRight() - item->GetLeft()) * 72, height };
}

void CoreTextPageView::transferFloatingItems(CoreTextPageView* target)
{
    if (!target || !target->pageInfo())
        return;
    FrameList moved;
    const FrameList frames = viewObjects();
    for (const Ref<BaseOfficeDocumentFrameView>& frame : frames) {
        FloatingItemInfo* record = target->GetFloatingItemInfoFromKelmoObjectBase(frame->GetDorvelObjectBase());
        if (!shouldTransferFloatingItem(record))
            continue;
        const GraphicsRect rect = getTextUnitRectForFloatingItem(record->floatingItem(), target);
        const ParagraphFrame* paragraph = target->pageInfo()->paragraphFrameFromPoint({ rect.x, rect.y }, true);
        const int64_t offset
            = paragraph && paragraph->startPosition() ? paragraph->startPosition()->GetGlyphOffset() : -1;
        // A frame with no place on the target is left where it is.
        if (offset < 0 || offset > INT32_MAX) {
            KELMO_BASIC_ASSERT(!"newOffset >= 0 && newOffset <= INT32_MAX");
            continue;
        }
        frame->setDelegate(target);
        target->addFrame(*frame);
        record->SetRect(rect, static_cast<uint32_t>(offset), *target->pageInfo(), true);
        moved.push_back(frame);
    }
    for (const Ref<BaseOfficeDocumentFrameView>& frame : moved)
        RemoveFrame(*frame);
}

void CoreTextPageView::frameViewShouldBeRemoved(BaseOfficeDocumentFrameView& frame)
{
    setSelectedObjects({});
    FloatingItemInfo* record = GetFloatingItemInfoFromKelmoObjectBase(frame.GetDorvelObjectBase());
    FloatingItem* item = getFloatingItem(frame.GetDorvelObjectBase());
    // Without a record here there is no place to put the caret.
    std::optional<GraphicsRect> place;
    if (record && m_pageInfo)
        place = record->GetRect(*m_pageInfo, false);
    RemoveFrame(frame);
    if (item)
        item->Delete();
    if (m_parent)
        m_parent->relayoutVisiblePages();
    DocumentInfo* info = documentInfo();
    if (place && info && m_pageInfo) {
        bool startOfLine = false;
        DocumentLayoutHelper::updateDocumentPosition(
            info->insertionPoint(), { place->x, place->y }, *m_pageInfo, &startOfLine);
        info->UpdateSelectionRangeFromInsertionPoint();
    }
    setNeedsDisplay();
}

bool CoreTextPageView::answersFrameMessage(FrameDelegateMessage message) const
{
    switch (message) {
    case FrameDelegateMessage::kDownOnDraggable:
    case FrameDelegateMessage::kUpOnDraggable:
    case FrameDelegateMessage::kFrameExtentModified:
        return true;
    default:
        return FloatingItemContainerView::answersFrameMessage(message);
    }
}

void CoreTextPageView::downOnDraggable(BaseOfficeDocumentFrameView* frame)
{
    if (!frame)
        return;
    if (UIView* above = superview())
        above->bringSubviewToFront(*this);
    if (m_parent)
        m_parent->setFrameViewBeingDragged(frame);
    m_downOnDraggable = true;
    m_movedDraggable = false;
}

void CoreTextPageView::upOnDraggable(BaseOfficeDocumentFrameView* frame)
{
    // The drop relayouts the pages, which may take the frame view away.
    RefPtr<BaseOfficeDocumentFrameView> keep(frame);
    Ref<CoreTextPageView> self(*this);
    if (m_parent)
        m_parent->setFrameViewBeingDragged(nullptr);
    if (frame && m_downOnDraggable && m_movedDraggable && frameMayBeMoved(frame)) {
        m_movedWhileTouched = nullptr;
        HandleFloatingObjectPositionExtentChanged(*frame, true);
        frame->becomeFirstResponder();
    }
    m_downOnDraggable = false;
    m_movedDraggable = false;
}

void CoreTextPageView::framePositionModified(BaseOfficeDocumentFrameView* frame)
{
    if (!frame)
        return;
    Ref<BaseOfficeDocumentFrameView> keep(*frame);
    FloatingItemContainerView::framePositionModified(frame);
    placeMovedFrameOnceLifted(*frame);
}

void CoreTextPageView::frameExtentModified(BaseOfficeDocumentFrameView* frame)
{
    if (frame)
        placeMovedFrameOnceLifted(*frame);
}

void CoreTextPageView::placeMovedFrameOnceLifted(BaseOfficeDocumentFrameView& frame)
{
    // While a finger is on the frame the item is placed when it lifts: a
    // relayout now would take the frame view from under the finger.
    if (m_fingerOnFrame)
        m_movedWhileTouched = &frame;
    else
        placeMovedFrame(frame);
}

void CoreTextPageView::placeMovedFrame(BaseOfficeDocumentFrameView& frame)
{
    Ref<BaseOfficeDocumentFrameView> keep(frame);
    const bool rotates = frame.ViewMayBeRotated();
    if (rotates)
        frame.setTransform(GraphicsTransform::Identity());
    HandleFloatingObjectPositionExtentChanged(frame, false);
    if (rotates)
        frame.applyTransformations();
}

// ---- Touches ----

void CoreTextPageView::BaseOfficeDocumentFrameViewDidBeginRotating(BaseOfficeDocumentFrameView*)
{
    if (m_parent && !m_stopped)
        m_parent->subObjectDidBeginRotating();
}

void CoreTextPageView::BaseOfficeDocumentFrameViewDidFinishRotating(BaseOfficeDocumentFrameView*)
{
    if (m_parent && !m_stopped)
        m_parent->subObjectDidFinishRotating();
}

void CoreTextPageView::setActiveFrameView(BaseOfficeDocumentFrameView* frame)
{
    if (frame && !frameMayBeMoved(frame))
        return;
    BaseOfficeDocumentFrameView* before = activeFrameView();
    FloatingItemContainerView::setActiveFrameView(frame);
    if (before != activeFrameView() && m_parent && m_parent->viewDelegate())
        m_parent->viewDelegate()->floatingObjectSelected(activeFrameView());
}

bool CoreTextPageView::IsActiveFrameEditingText() const
{
    const auto* shape = dynamic_cast<const ShapeFrameView*>(activeFrameView());
    return shape && shape->IsEditingText();
}

void CoreTextPageView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    const UITouch* touch = touches.empty() ? nullptr : touches[0];
    // While a shape edits its text, the page under it takes no touch.
    if (touch && touch->view() == this && IsActiveFrameEditingText())
        return;
    // A frame view's touch stays here: the text under it is not touched.
    if (touch && touch->view() && touch->view() != this) {
        m_lastTouchPoint = touch->locationInView(this);
        m_fingerOnFrame = true;
        if (m_parent)
            m_parent->disableScrolling();
        return;
    }
    FloatingItemContainerView::touchesBegan(touches, event);
}

void CoreTextPageView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    const UITouch* touch = touches.empty() ? nullptr : touches[0];
    if (m_downOnDraggable)
        m_movedDraggable = true;
    if (touch && touch->view() && touch->view() != this) {
        m_lastTouchPoint = touch->locationInView(this);
        return;
    }
    FloatingItemContainerView::touchesMoved(touches, event);
}

void CoreTextPageView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    const UITouch* touch = touches.empty() ? nullptr : touches[0];
    if (touch && touch->view() && touch->view() != this)
        return;
    // A tap beside a shape editing its text ends the editing; the shape
    // stays selected.
    if (IsActiveFrameEditingText()) {
        if (touch && touch->tapCount() == 1) {
            RefPtr<BaseOfficeDocumentFrameView> active = activeFrameView();
            deselectActiveFrame();
            setActiveFrameView(active.get());
        }
        return;
    }
    FloatingItemContainerView::touchesEnded(touches, event);
}

void CoreTextPageView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    const UITouch* touch = touches.empty() ? nullptr : touches[0];
    const bool onFrame = touch && touch->view() && touch->view() != this;
    FloatingItemContainerView::touchesCancelled(touches, event);
    // An interrupted drag ends where it got to.
    if (onFrame)
        finishFrameTouch();
}

void CoreTextPageView::touchesEndedOnSubObject()
{
    FloatingItemContainerView::touchesEndedOnSubObject();
    finishFrameTouch();
}

void CoreTextPageView::finishFrameTouch()
{
    if (m_parent)
        m_parent->enableScrolling();
    m_downOnDraggable = false;
    m_movedDraggable = false;
    m_fingerOnFrame = false;
    if (RefPtr<BaseOfficeDocumentFrameView> moved = std::move(m_movedWhileTouched))
        if (moved->superview() == this)
            placeMovedFrame(*moved);
}

UIView* CoreTextPageView::hitTest(GraphicsPoint point, UIEvent* event)
{
    UIView* hit = FloatingItemContainerView::hitTest(point, event);
    if (!hit || hit == this || hit->superview() != this || !m_pageInfo || !m_parent)
        return hit;
    const std::vector<UIView*> views = subviews();
    const auto at = std::find(views.begin(), views.end(), hit);
    const auto content = std::find(views.begin(), views.end(), static_cast<UIView*>(m_mainContentView.get()));
    if (at == views.end() || content == views.end() || at > content)
        return hit;
    // Text in front of an object behind it takes the touch.
    if (m_pageInfo->paragraphFrameFromPoint(m_parent->PixelPointToTextPoint(point), false))
        return this;
    return hit;
}

bool CoreTextPageView::shouldAllowSelectionEvents() const
{
    return !(m_parent && m_parent->viewOnly);
}

} // namespace kelmo

namespace kelmo {

GraphicsPoint CoreTextPageView::GetAppropriatePositionForNewObject() const
{
    const GraphicsRect b = bounds();
    return { b.x + b.width / 2, b.y + b.height / 2 };
}

BaseOfficeDocumentFrameView* CoreTextPageView::frameViewOfAnchor(const ObjectAnchor* anchor) const
{
    const FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr;
    if (!item)
        return nullptr;
    for (const auto& frame : viewObjects())
        if (getFloatingItem(frame->GetDorvelObjectBase()) == item)
            return frame.get();
    return nullptr;
}

BaseOfficeDocumentFrameView* CoreTextPageView::makeImageFrameAtPoint(GraphicsPoint point, const UIImage& image)
{
    DocumentInfo* info = documentInfo();
    if (!info || !m_pageInfo)
        return nullptr;
    const GraphicsSize size = image.GetSize();
    double w = size.width * getScaleFactor(), h = size.height * getScaleFactor();
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return nullptr;
    const double widest = 0.6 * frame().width;
    if (widest > 0 && w > widest) {
        h *= widest / w;
        w = widest;
    }
    const double left = LogicalUnitFromUnit(point.x - w / 2), top = LogicalUnitFromUnit(point.y - h / 2);
    // A picture's size is held in signed 16-bit twips: both sides shrink
    // together until the longer fits.
    double inchesWide = LogicalUnitFromUnit(w), inchesHigh = LogicalUnitFromUnit(h);
    constexpr double kMaxInches = 32767.0 / 1440;
    const double fit = std::min({ 1.0, kMaxInches / inchesWide, kMaxInches / inchesHigh });
    inchesWide *= fit;
    inchesHigh *= fit;
    const int32_t twipsWide = static_cast<int32_t>(std::lround(inchesWide * 1440));
    const int32_t twipsHigh = static_cast<int32_t>(std::lround(inchesHigh * 1440));
    if (twipsWide < 1 || twipsHigh < 1)
        return nullptr;
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    const std::vector<uint8_t> png = ImageDecoder::EncodePNG(image.GetCGImage());
    if (png.empty())
        return nullptr;
    picture->SetData(Data::Create(std::span<const uint8_t>(png)).get());
    picture->m_type = ImageAttributes1::kImagePNG;
    picture->m_uiOriginalWidth = static_cast<int16_t>(twipsWide);
    picture->m_uiOriginalHeight = static_cast<int16_t>(twipsHigh);
    bool startOfLine = false;
    const int64_t offset
        = DocumentLayoutHelper::documentOffsetFromPoint({ left * 72, top * 72 }, *m_pageInfo, &startOfLine);
    ParagraphFrame* paragraph = ParagraphFrameHoldingOffset(*m_pageInfo, offset);
    if (!paragraph || !paragraph->startPosition())
        return nullptr;
    Ref<DocumentPosition> at = paragraph->startPosition()->Clone();
    DocumentBase& document = info->document();
    document.StartUndoTethering();
    ObjectAnchor* anchor = document.AddFloatingImage(*at, 0, 0, *picture);
    if (FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr) {
        item->SetWrapType(0);
        item->SetWrapType(1);
        item->SetHorizontalAlignment(6, 3);
        item->SetVerticalAlignment(6, 3);
    }
    document.StopUndoTethering(Bundle::LocalizedString(u"Insert Image", u"Quv_Localizable").get());
    return frameViewOfNewAnchor(anchor);
}

BaseOfficeDocumentFrameView* CoreTextPageView::frameViewOfNewAnchor(const ObjectAnchor* anchor)
{
    if (!anchor)
        return nullptr;
    if (m_parent)
        m_parent->relayoutVisiblePages();
    else
        UpdateFloatingObjectsFromAnchor();
    return frameViewOfAnchor(anchor);
}

BaseOfficeDocumentFrameView* CoreTextPageView::insertImage(const UIImage& image)
{
    BaseOfficeDocumentFrameView* frame = makeImageFrameAtPoint(GetAppropriatePositionForNewObject(), image);
    setNeedsDisplay();
    return frame;
}

BaseOfficeDocumentFrameView* CoreTextPageView::InsertShape(KelmoObjectBase& shape)
{
    DocumentInfo* info = documentInfo();
    if (!info || !m_pageInfo)
        return nullptr;
    const GraphicsPoint centre = GetAppropriatePositionForNewObject();
    const double left = LogicalUnitFromUnit(centre.x) - 1;
    double top = LogicalUnitFromUnit(centre.y) - 1;
    if (!(top > 1))
        top = 1;
    if (!std::isfinite(left) || !std::isfinite(top))
        return nullptr;
    ParagraphFrame* paragraph = m_pageInfo->paragraphFrameFromPoint({ left * 72, top * 72 }, true);
    if (!paragraph || !paragraph->startPosition())
        return nullptr;
    // The shape's place is kept from its paragraph's corner.
    const double px = paragraph->rect.x / 72, py = paragraph->rect.y / 72;
    shape.SetExtent(left - px, top - py, left - px + 2, top - py + 2);
    QuvAdaptors::applyDefaultInset(shape);
    double l = 0, t = 0, r = 0, b = 0;
    shape.GetDisplayExtent(&l, &t, &r, &b);
    Ref<DocumentPosition> at = paragraph->startPosition()->Clone();
    BaseOfficeDocumentFrameView* frame
        = frameViewOfNewAnchor(info->document().AddFloatingShapeFromObject(shape, *at, l, t, r - l, b - t));
    if (auto* shapeFrame = dynamic_cast<ShapeFrameView*>(frame); shapeFrame && m_parent)
        shapeFrame->SetPixelsPerLogicalUnit(m_parent->pixelsPerLogicalUnit());
    return frame;
}

bool CoreTextPageView::IsDiagramSelected() const
{
    const BaseOfficeDocumentFrameView* active = activeFrameView();
    return active && dynamic_cast<const KelmoDiagram*>(active->GetDorvelObjectBase());
}

bool CoreTextPageView::IsChartSelected() const
{
    const BaseOfficeDocumentFrameView* active = activeFrameView();
    return active && dynamic_cast<const KelmoChartBase*>(active->GetDorvelObjectBase());
}

bool CoreTextPageView::frameMayBeResized(BaseOfficeDocumentFrameView*)
{
    return !(m_parent && m_parent->readOnly);
}

bool CoreTextPageView::frameMayBeMoved(BaseOfficeDocumentFrameView* frame)
{
    if ((m_parent && m_parent->readOnly) || !frame)
        return false;
    KelmoObjectBase* object = frame->GetDorvelObjectBase();
    const FloatingItemInfo* record = GetFloatingItemInfoFromKelmoObjectBase(object);
    if (!record && m_parent && documentInfo()) {
        // Laid out on another page: asked of the page that holds it.
        FloatingItem* item = getFloatingItem(object);
        CoreTextPageInfo* holder
            = documentInfo()->FindPageInfoContainingKelmoObjectBase(item ? item->GetGraphic() : object);
        CoreTextPageView* view = holder ? m_parent->GetPageViewFromPageInfo(holder) : nullptr;
        record = view ? view->GetFloatingItemInfoFromKelmoObjectBase(object) : nullptr;
    }
    return record && record->floatingItem() && !record->inHeaderOrFooter();
}

} // namespace kelmo
