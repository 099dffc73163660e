/*
 * Edits a line style in a grouped table: a switch for the border, then rows for colour, width and,
 * for lines, arrowheads, then a list of dash styles. A control or a pushed page calls a handler
 * here, which writes to the style first and then reports a mask of what changed to the delegate.
 * The number of sections is read from the style, so a handler that turns the border on or off
 * reloads the table afterwards. Thickness and dash style are also kept as members; after a change
 * made elsewhere, reloadFromLineStyle brings them and the controls back in step. Handlers that
 * report hold a reference to the chooser while they run, because the delegate may release it.
 */
#include "App/Classes/UI/Choosers/BorderChooserView.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

// Used both for the cells' titles and for measuring the "Width" title, so the slider starts clear
// of the text as it is drawn.
constexpr double kBorderTitleFontSize = 17;
constexpr uint32_t kBorderBold = 2;

Ref<String> BorderText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

// A thickness as whole points the page can show: NaN, infinities and
// negatives are 0, anything above the slider's range its maximum.
int BorderWholePoints(double points)
{
    // Tested before the cast, since converting NaN or an infinity to int is undefined. Fractions
    // are dropped, so 0.5 becomes 0, which borderOnOffChanged takes as no thickness.
    if (!std::isfinite(points) || points < 0)
        return 0;
    return int(std::min(points, BorderChooserView::kMaximumThickness));
}

// A new cell's content view is not laid out yet: the table's width in its
// grouped insets, the cell's height.
GraphicsSize BorderCellContentSize(UITableViewCell& cell, UITableView& table)
{
    const GraphicsRect content = cell.contentView().bounds();
    if (content.width > 0 && content.height > 0)
        return { content.width, content.height };
    return { std::max(0.0, table.bounds().width - 2 * UITableViewCell::kGroupedInset), cell.bounds().height };
}

} // namespace

// ---- LineStyleView ----

LineStyleView::LineStyleView(GraphicsRect frame, int dashStyle) : UIView(frame), m_eDashStyle(dashStyle)
{
    // Clear and not opaque, so the cell's own background shows behind the sample.
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
}

Ref<LineStyleView> LineStyleView::initWithFrame(GraphicsRect frame, int dashStyle)
{
    return adoptRef(new LineStyleView(frame, dashStyle));
}

std::vector<double> LineStyleView::DashPattern(int dashStyle, bool* roundCaps)
{
    *roundCaps = false;
    // Lengths of dash and gap in turn; an empty pattern is a solid line, which unknown styles get
    // as well.
    switch (dashStyle) {
    case 1:
        return { 6, 6 };
    case 2:
        return { 12, 12 };
    case 3:
        return { 24, 24 };
    case 4:
        *roundCaps = true;
        // Dashes of no length draw nothing by themselves. With round caps each becomes a dot as
        // wide as the line, 12 points from the next, so the cap flag must go with this pattern.
        return { 0, 12 };
    default:
        return {};
    }
}

void LineStyleView::drawRect(const GraphicsRect&)
{
    // Not the base's drawRect: that marks a view that draws nothing.
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SaveState();
    bool round = false;
    const std::vector<double> dashes = DashPattern(m_eDashStyle, &round);
    if (!dashes.empty())
        context->SetLineDash(0, dashes.data(), dashes.size());
    if (round)
        context->SetLineCap(1);
    context->SetStrokeColor(GraphicsColor { 0, 0, 0, 1 });
    context->SetLineWidth(kLineWidth);
    const GraphicsRect box = bounds();
    context->BeginPath();
    // Leaves a tenth of the width free at each end: a view 200 wide has its line from 20 to 180.
    context->MoveTo(0.1 * box.width, box.height / 2);
    context->LineTo(0.9 * box.width, box.height / 2);
    context->StrokePath();
    context->RestoreState();
}

// ---- BorderChooserView ----

BorderChooserView::BorderChooserView(GraphicsRect frame) : UITableView(frame, UITableViewStyle::kGrouped) { }

BorderChooserView::~BorderChooserView()
{
    // The pages pushed may outlive the chooser on the navigation stack:
    // they must not call it then.
    if (m_colorPage)
        m_colorPage->SetPageableFillChooserViewDelegate(nullptr);
    if (m_arrowheadPage)
        m_arrowheadPage->setViewDelegate(nullptr);
    // The actions of the switch and the slider capture this chooser as a plain pointer, and the
    // cells may keep the controls alive after it.
    if (m_borderOnOff)
        m_borderOnOff->removeTarget(this);
    if (m_thicknessSlider)
        m_thicknessSlider->removeTarget(this);
}

Ref<BorderChooserView> BorderChooserView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<BorderChooserView> view = adoptRef(new BorderChooserView(frame));
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    return view;
}

// Copies the style's values into the members but leaves the controls and rows as they are;
// reloadFromLineStyle updates those too. A null style gives thickness 0, dash style 0 and no
// shape, which leaves just the switch section.
void BorderChooserView::SetLineStyle(KelmoLineStyle* lineStyle)
{
    m_pLineStyle = lineStyle;
    m_iThickness = lineStyle ? BorderWholePoints(lineStyle->GetThickness()) : 0;
    m_eDashStyle = lineStyle ? lineStyle->GetStyle() : 0;
    m_pKelmoBase = lineStyle ? lineStyle->GetShape() : nullptr;
}

void BorderChooserView::reloadFromLineStyle()
{
    // Passing in the style already held reads its thickness, dash style and shape afresh.
    SetLineStyle(m_pLineStyle.get());
    if (m_borderOnOff)
        m_borderOnOff->setOn(m_pLineStyle && m_pLineStyle->GetHasLine());
    if (m_thicknessSlider)
        m_thicknessSlider->setValue(m_iThickness);
    // Must follow the slider's update, because the label's text is made from the slider's value
    // and not from m_iThickness.
    UpdateThicknessLabelText();
    reloadData();
}

bool BorderChooserView::showsArrowHeads() const
{
    // Needs both the owner's consent through the flag and a shape that really is a line. The row
    // count and the row's action both ask here, so they agree.
    return m_handleArrowHeads && m_pKelmoBase && DynamicCast<KelmoLine>(m_pKelmoBase.get());
}

void BorderChooserView::report(uint32_t mask)
{
    if (m_viewDelegate)
        m_viewDelegate->propertiesChangedInBorderChooserView(*this, mask);
}

long BorderChooserView::numberOfSectionsInTableView(UITableView&)
{
    // Without an outline there is nothing to colour, widen or dash, so just the switch remains.
    // The answer comes from the style, which must be changed before the table is reloaded.
    return m_pLineStyle && m_pLineStyle->GetHasLine() ? 3 : 1;
}

long BorderChooserView::numberOfRowsInSection(UITableView&, long section)
{
    switch (section) {
    case 0:
        return 1;
    case 1:
        return showsArrowHeads() ? 3 : 2;
    case 2:
        return kDashStyleCount;
    default:
        return 0;
    }
}

void BorderChooserView::setupBorderOnOffCell(UITableViewCell& cell)
{
    // One switch serves the chooser for its whole life. Later reloads put the same one back in the
    // cell, so its state and its action survive them.
    if (!m_borderOnOff) {
        m_borderOnOff = UISwitch::Create();
        m_borderOnOff->setOn(m_pLineStyle && m_pLineStyle->GetHasLine());
        m_borderOnOff->addTarget(
            this, [this](UIControl&, UIEvent*) { borderOnOffChanged(); }, kUIControlEventValueChanged);
    }
    cell.setAccessoryView(m_borderOnOff);
    cell.setSelectionStyle(UITableViewCellSelectionStyle::kNone);
}

void BorderChooserView::setupBorderWidthCell(UITableViewCell& cell)
{
    // The slider and label are built once, on the first request for this row. Later values reach
    // them through reloadFromLineStyle and the handlers.
    if (m_thicknessSlider)
        return;
    const GraphicsSize content = BorderCellContentSize(cell, *this);
    const double title = StringDrawing::SizeOnOneLine(
        *Font::Create(nullptr, kBorderTitleFontSize, kBorderBold), BorderText(u"Width")->View())
                             .width;
    const double x = title + 20;
    // The title's width cancels out at the right end, so the slider stops 70 points before the
    // edge whatever the language, unless the width is cut to 0. With a content width of 300 and a
    // title of 50 it starts at 70 and is 160 wide.
    m_thicknessSlider = UISlider::Create({ x, 0, std::max(0.0, content.width - 50 - title - 40), content.height });
    // Sends its action during the drag, so the label and the line's thickness follow the finger.
    m_thicknessSlider->setContinuous(true);
    // The range goes in before the value, since a slider keeps its value within the range it has
    // at that moment.
    m_thicknessSlider->setMinimumValue(kMinimumThickness);
    m_thicknessSlider->setMaximumValue(kMaximumThickness);
    m_thicknessSlider->setValue(m_iThickness);
    m_thicknessSlider->addTarget(
        this, [this](UIControl& control, UIEvent*) { thicknessChanged(static_cast<UISlider&>(control)); },
        kUIControlEventValueChanged);
    m_thicknessLabel = UILabel::Create({ content.width - 20 - kLabelWidth, 0, kLabelWidth, content.height });
    m_thicknessLabel->setTextColor(kLabelColor);
    m_thicknessLabel->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    // Does nothing until both the slider and the label exist, so it comes after both are made.
    UpdateThicknessLabelText();
    cell.contentView().addSubview(*m_thicknessSlider);
    cell.contentView().addSubview(*m_thicknessLabel);
}

void BorderChooserView::UpdateThicknessLabelText()
{
    if (!m_thicknessLabel || !m_thicknessSlider)
        return;
    char text[32];
    // Shows whole points, cut down as they are for the style: a slider at 2.7 within its range
    // reads "2pt".
    std::snprintf(text, sizeof text, "%dpt", BorderWholePoints(m_thicknessSlider->value()));
    std::u16string shown;
    // The text is plain ASCII, so each char can be widened to UTF-16 on its own.
    for (const char* c = text; *c; ++c)
        shown.push_back(char16_t(*c));
    m_thicknessLabel->setText(std::move(shown));
}

bool BorderChooserView::ContainsLineStyleView(const std::vector<Ref<UIView>>& views)
{
    return std::any_of(views.begin(), views.end(),
        [](const Ref<UIView>& view) { return DynamicCast<LineStyleView>(view.get()) != nullptr; });
}

void BorderChooserView::SetupCellLineStyle(UITableViewCell& cell, long row, int current)
{
    // Row numbers are the dash style numbers, as didSelectRowAtIndexPath also assumes; a row
    // outside 1 to 4 shows the solid line.
    const int style = row >= 1 && row <= 4 ? int(row) : 0;
    // Cleared first, since a reused cell may still carry the checkmark of an earlier choice.
    cell.setAccessoryType(UITableViewCellAccessoryType::kNone);
    if (current == style)
        cell.setAccessoryType(UITableViewCellAccessoryType::kCheckmark);
    UIView& content = cell.contentView();
    std::vector<Ref<UIView>> views;
    for (UIView* view : content.subviews())
        views.push_back(*view);
    // A reused cell keeps the sample it was given. Without this test each reload would lay another
    // one over it.
    if (ContainsLineStyleView(views))
        return;
    GraphicsRect box = content.bounds();
    if (box.width <= 0)
        box = { 0, 0, cell.bounds().width - 2 * UITableViewCell::kGroupedInset, cell.bounds().height };
    content.addSubview(LineStyleView::initWithFrame({ 0, 0, std::max(0.0, box.width - 20), box.height }, style));
}

RefPtr<UITableViewCell> BorderChooserView::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell
        = table.dequeueCellForIndexPath(path, UITableViewCellStyle::kValue1, kBorderTitleFontSize, kBorderBold);
    auto title = [&](const char16_t* key) { cell->textLabel().setText(std::u16string(BorderText(key)->View())); };
    if (path.section == 0) {
        title(u"Border");
        setupBorderOnOffCell(*cell);
    } else if (path.section == 1 && path.row == 0) {
        title(u"Color");
        cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
        // The swatch is made once and just recoloured on later reloads.
        if (!m_previewRect) {
            const GraphicsSize content = BorderCellContentSize(*cell, table);
            m_previewRect = ColorPreviewRect::initWithFrame(
                { content.width - 100, (cell->bounds().height - kPreviewHeight) / 2, kPreviewWidth, kPreviewHeight });
            cell->contentView().addSubview(*m_previewRect);
        }
        // The line keeps its opacity apart from its colour: the swatch
        // shows both.
        m_previewRect->setSelectedColor(m_pLineStyle ? QuvAdaptors::colorWithOpacity(*m_pLineStyle) : 0x000000FF);
        m_previewRect->setNeedsDisplay();
    } else if (path.section == 1 && path.row == 1) {
        title(u"Width");
        setupBorderWidthCell(*cell);
    } else if (path.section == 1 && path.row == 2) {
        title(u"Arrowheads");
        cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
    } else if (path.section == 2) {
        SetupCellLineStyle(*cell, path.row, m_eDashStyle);
    }
    return cell;
}

std::optional<UIIndexPath> BorderChooserView::willSelectRowAtIndexPath(UITableView&, UIIndexPath path)
{
    // The switch and width rows are worked through their own controls, so a tap on the row itself
    // selects nothing.
    const bool selectable = (path.section == 1 && (path.row == 0 || path.row == 2)) || path.section == 2;
    return selectable ? std::optional<UIIndexPath>(path) : std::nullopt;
}

bool BorderChooserView::push(UIViewController& page)
{
    // Pages can be pushed only while the chooser sits directly in a switchable container;
    // elsewhere the result is false and nothing is shown.
    auto* container = DynamicCast<SwitchableViewContainer>(superview());
    if (!container)
        return false;
    container->pushViewController(page, true);
    return true;
}

void BorderChooserView::didSelectRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    if (!m_pLineStyle)
        return;
    // The delegate may drop the chooser during report, yet the rows are deselected and the table
    // reloaded after it.
    Ref<BorderChooserView> keep(*this);
    if (path.section == 1 && path.row == 0) {
        Ref<FillColorViewController> page = FillColorViewController::Create();
        // Set before the chooser becomes the page's delegate, so filling in the starting colour
        // cannot come back as a change by the user.
        page->SetColor(QuvAdaptors::colorWithOpacity(*m_pLineStyle));
        page->SetPageableFillChooserViewDelegate(this);
        page->title = BorderText(u"Choose Line Color")->UTF8();
        // An earlier page may still be alive elsewhere; once detached it can no longer change the
        // line through this chooser.
        if (m_colorPage && m_colorPage.get() != page.get())
            m_colorPage->SetPageableFillChooserViewDelegate(nullptr);
        m_colorPage = page;
        push(*page);
        table.deselectRowAtIndexPath(path, true);
    } else if (path.section == 1 && path.row == 2 && showsArrowHeads()) {
        Ref<ArrowheadViewController> page = ArrowheadViewController::initWithStyle(UITableViewStyle::kGrouped);
        page->title = BorderText(u"Arrowhead Options")->UTF8();
        // The cast cannot give null here, since showsArrowHeads has just made the same one.
        page->setLineObject(DynamicCast<KelmoLine>(m_pKelmoBase.get()));
        page->setViewDelegate(this);
        if (m_arrowheadPage)
            m_arrowheadPage->setViewDelegate(nullptr);
        m_arrowheadPage = page;
        push(*page);
        table.deselectRowAtIndexPath(path, false);
    } else if (path.section == 2 && path.row >= 0 && path.row < kDashStyleCount) {
        // Kept in step with the style because the reload below places the checkmark by this
        // member. Choosing row 3 stores 3, and row 3 is then the one ticked.
        m_eDashStyle = int(path.row);
        m_pLineStyle->SetStyle(m_eDashStyle);
        report(kMaskDashStyle);
        table.deselectRowAtIndexPath(path, true);
        reloadData();
    }
}

void BorderChooserView::propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser)
{
    // This fill belongs to the colour page; its colour and opacity are carried over to the line
    // style, which is the object being edited.
    KelmoFillStyle* fill = chooser.GetFillStyle();
    if (!fill || !m_pLineStyle)
        return;
    Ref<BorderChooserView> keep(*this);
    if (fill->GetFillType() == KelmoFillStyle::kFillNone || !(QuvAdaptors::opacity(*fill) > 0)) {
        // No colour, or one that cannot be seen, is no outline, as the
        // switch makes it.
        if (m_pLineStyle->GetHasLine()) {
            // Reached only if the outline was on, so dragging the opacity about at zero reports
            // the loss of the outline once. The switch is set by hand because it is not rebuilt by
            // the reload.
            m_pLineStyle->SetHasLine(false);
            if (m_borderOnOff)
                m_borderOnOff->setOn(false);
            report(kMaskHasLine);
        }
        reloadData();
        return;
    }
    QuvAdaptors::setColor(*m_pLineStyle, QuvAdaptors::colorWithOpacity(*fill), QuvAdaptors::opacity(*fill));
    report(kMaskColor);
    // Brings the new colour to the swatch, which is recoloured when its cell is asked for again.
    reloadData();
}

void BorderChooserView::propertiesChangedInArrowheadViewController()
{
    // Sent with the dash style mask, so a delegate cannot tell an arrowhead change from a dash
    // change by the mask alone. The line itself was already changed by the arrowhead page.
    report(kMaskDashStyle);
}

void BorderChooserView::borderOnOffChanged()
{
    if (!m_pLineStyle || !m_borderOnOff)
        return;
    Ref<BorderChooserView> keep(*this);
    const bool on = m_borderOnOff->isOn();
    // A border switched on at thickness 0 is given one point. This happens before the report, so
    // the delegate finds the thickness in place, though the mask names only the outline.
    if (m_iThickness == 0 && on) {
        m_iThickness = 1;
        m_pLineStyle->SetThickness(1);
        // The slider does not exist until the width row has first been shown, which may not have
        // happened if the border was off from the start.
        if (m_thicknessSlider)
            m_thicknessSlider->setValue(1);
        UpdateThicknessLabelText();
    }
    m_pLineStyle->SetHasLine(on);
    report(kMaskHasLine);
    // Takes the table from one section to three or back, following the flag just written.
    reloadData();
}

void BorderChooserView::thicknessChanged(UISlider& slider)
{
    if (!m_pLineStyle)
        return;
    Ref<BorderChooserView> keep(*this);
    // Rounds down and then holds the result to the slider's limits, so the style gets whole
    // points. The slider itself is not moved to the whole value and may rest between two.
    const int points = std::clamp(BorderWholePoints(slider.value()), int(kMinimumThickness), int(kMaximumThickness));
    m_pLineStyle->SetThickness(points);
    m_iThickness = points;
    UpdateThicknessLabelText();
    // No reload follows: this runs repeatedly during a drag, and the label, already updated, is
    // the only part of the table that shows the thickness.
    report(kMaskThickness);
}

} // namespace kelmo
