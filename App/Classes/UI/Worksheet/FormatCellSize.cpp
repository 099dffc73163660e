/*
 * Lets the user set a column width and a row height with two sliders, and draws a rectangle of
 * that size as a preview. Sliders and preview are made once and moved into each new cell, while
 * labels are made afresh with their row. Rows may be built in any order, so each piece reads the
 * others that exist and a new slider refreshes the label and preview already there. After that,
 * widthChanged and heightChanged carry a slider's value to the field, label, preview and dirty
 * flag.
 */
#include "App/Classes/UI/Worksheet/FormatCellSize.h"
#include "App/Classes/UI/Worksheet/FormatCellPageView.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UITableViewCell.h"

#include <cmath>
#include <limits>

namespace kelmo {

namespace {

std::u16string SizeText(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

} // namespace

CellSizePreviewView::CellSizePreviewView(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
}

Ref<CellSizePreviewView> CellSizePreviewView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new CellSizePreviewView(frame));
}

void CellSizePreviewView::setWidth(int32_t width)
{
    m_width = width;
    setNeedsDisplay();
}

void CellSizePreviewView::setHeight(int32_t height)
{
    m_height = height;
    setNeedsDisplay();
}

GraphicsRect CellSizePreviewView::previewRect(GraphicsSize area) const
{
    // One unit of size is one point on screen. In an area of 300 by 70, a size of 100 by 20 gives
    // the origin (100, 25). A size larger than the area gives a negative origin and overhangs
    // equally on both sides: width 400 in 300 starts at -50.
    return { (area.width - double(m_width)) / 2, (area.height - double(m_height)) / 2, double(m_width),
        double(m_height) };
}

void CellSizePreviewView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // Centred in the whole view, whatever part of it is redrawn.
    const GraphicsRect rect = previewRect({ bounds().width, bounds().height });
    context->SetStrokeColor(GraphicsColor { 0, 0, 0, 1 });
    context->SetLineWidth(1);
    context->StrokeRect(rect);
    // The fill is mostly transparent and goes over the outline, so the inner half of the line
    // stays visible beneath it.
    context->SetFillColor(GraphicsColor { 0.8, 0.8, 0.8, 0.3 });
    context->FillRect(rect);
}

FormatCellSize::~FormatCellSize()
{
    // The table may outlive the page in a pending layout pass.
    if (m_myTableView) {
        m_myTableView->setDataSource(nullptr);
        m_myTableView->setTableDelegate(nullptr);
    }
}

Ref<FormatCellSize> FormatCellSize::initWithNibName()
{
    Ref<FormatCellSize> page = adoptRef(new FormatCellSize());
    page->title = String::Create(SizeText(u"Size"))->UTF8();
    return page;
}

void FormatCellSize::loadView()
{
    FormatCellPageView page = MakeFormatCellPageView(parentViewController(), *this, *this);
    m_myTableView = page.table;
    setView(page.root);
    // A freshly loaded view starts with no change recorded; the flags are set in the slider
    // handlers, not when a slider receives its starting value.
    m_widthDirty = false;
    m_heightDirty = false;
}

long FormatCellSize::numberOfRowsInSection(UITableView&, long section)
{
    // The width and height sections each have a slider row and below it a label row; the preview
    // has one row. cellForRowAtIndexPath and the row heights rely on this order.
    if (section == 0 || section == 1)
        return 2;
    return section == 2 ? 1 : 0;
}

std::optional<std::u16string> FormatCellSize::titleForHeaderInSection(UITableView&, long section)
{
    switch (section) {
    case 0:
        return SizeText(u"Column width");
    case 1:
        return SizeText(u"Row height");
    case 2:
        return SizeText(u"Preview");
    default:
        return std::u16string();
    }
}

std::optional<double> FormatCellSize::heightForRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    if (indexPath.section == 2 && indexPath.row == 0)
        return 70.0;
    if ((indexPath.section == 0 || indexPath.section == 1) && indexPath.row == 1)
        return 25.0;
    return 50.0;
}

// The one conversion from slider position to size, shared by field, label and preview so that they
// agree. It drops the fraction, so 37.9 gives 37. A missing slider or a value that is not finite
// gives 0, since converting such a value to an integer is undefined.
int32_t FormatCellSize::Whole(const UISlider* slider)
{
    if (!slider || !std::isfinite(slider->value()))
        return 0;
    return int32_t(std::trunc(slider->value()));
}

void FormatCellSize::setupLabel(UILabel& label, std::u16string_view key, const UISlider* slider)
{
    std::u16string text = SizeText(key);
    text += u": ";
    // The decimal digits are plain ASCII, so each char widens directly to UTF-16. A slider at 37.9
    // with the key "Width" gives the localized word followed by ": 37".
    for (char c : std::to_string(Whole(slider)))
        text += char16_t(c);
    label.setText(std::move(text));
}

void FormatCellSize::setupWidthLabel(UILabel& label)
{
    // Before the slider's row has been built the pointer is null and the label reads 0; making the
    // slider sets the text again.
    setupLabel(label, u"Width", m_widthSlider.get());
}

void FormatCellSize::setupHeightLabel(UILabel& label)
{
    setupLabel(label, u"Height", m_heightSlider.get());
}

RefPtr<UITableViewCell> FormatCellSize::cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    Ref<UITableViewCell> cell = UITableViewCell::Create(UITableViewCellStyle::kValue1, "MyIdentifier");
    const double tableWidth = table.bounds().width > 0 ? table.bounds().width : screenSize().width;
    cell->setFrame({ 0, 0, tableWidth, heightForRowAtIndexPath(table, indexPath).value_or(50) });
    // The content view takes the cell's size now, so a view filling it
    // follows it as the row settles.
    cell->layoutSubviews();
    const double W = cell->bounds().width;
    const double H = cell->bounds().height;
    const bool dimension = indexPath.section == 0 || indexPath.section == 1;
    const bool width = indexPath.section == 0;
    if (dimension && indexPath.row == 0) {
        SetCellText(*cell, SizeText(width ? u"Width" : u"Height"));
        RefPtr<UISlider>& slider = width ? m_widthSlider : m_heightSlider;
        // Made on first use and then kept, so a row scrolled away and back shows the position the
        // user left, not the value the page began with.
        if (!slider) {
            // With W 320 and H 50 this is x 150, width 140, height 40, so the slider ends 30
            // points short of the right edge.
            slider = UISlider::Create({ W / 2 - 10, 5, W / 2 - 20, H - 10 });
            slider->setMinimumValue(kMinimumValue);
            slider->setMaximumValue(width ? kMaximumWidth : kMaximumHeight);
            // The slider keeps the value within its range; an unusable
            // one leaves it at the minimum.
            slider->setValue(double(ValueObjectValue(width ? m_cellWidth : m_cellHeight)));
            FormatCellSize* self = this;
            // Added after setValue, so the starting value does not run the handler and set the
            // dirty flag. The lambda keeps width by value, which lets one piece of code serve both
            // sliders.
            slider->addTarget(
                this,
                [self, width](UIControl&, UIEvent*) {
                    if (width)
                        self->widthChanged();
                    else
                        self->heightChanged();
                },
                kUIControlEventValueChanged);
            // The label and preview rows may have been built before this one, with no slider to
            // read, so both are brought up to its value here.
            if (UILabel* label = (width ? m_widthLabel : m_heightLabel).get())
                width ? setupWidthLabel(*label) : setupHeightLabel(*label);
            if (m_cellSizePreviewView)
                width ? m_cellSizePreviewView->setWidth(Whole(slider.get()))
                      : m_cellSizePreviewView->setHeight(Whole(slider.get()));
        }
        // The slider may still sit in the cell built earlier for this row; it is taken out before
        // it joins the new one.
        slider->removeFromSuperview();
        cell->contentView().addSubview(*slider);
    } else if (dimension && indexPath.row == 1) {
        Ref<UILabel> label = UILabel::Create({ 10, 0, W, H / 2 });
        label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        label->setFont(Font::CreateWithUTF8("Helvetica", 14));
        // Works on the new label directly, as the member still holds the previous one, or null,
        // until the assignment below.
        width ? setupWidthLabel(*label) : setupHeightLabel(*label);
        label->setTextAlignment(StringDrawing::Alignment::kLeft);
        label->setTextColor(GraphicsColor { 0.5, 0.5, 0.5, 1 });
        (width ? m_widthLabel : m_heightLabel) = label;
        cell->contentView().addSubview(*label);
    } else if (indexPath.section == 2 && indexPath.row == 0) {
        if (!m_cellSizePreviewView) {
            m_cellSizePreviewView = CellSizePreviewView::initWithFrame(cell->contentView().bounds());
            // A slider not made yet leaves its side at the first size.
            if (m_widthSlider)
                m_cellSizePreviewView->setWidth(Whole(m_widthSlider.get()));
            if (m_heightSlider)
                m_cellSizePreviewView->setHeight(Whole(m_heightSlider.get()));
        } else {
            m_cellSizePreviewView->removeFromSuperview();
            // A kept preview needs just the new cell's bounds; its width and height were kept
            // current by the slider handlers.
            m_cellSizePreviewView->setFrame(cell->contentView().bounds());
        }
        cell->contentView().addSubview(*m_cellSizePreviewView);
    } else {
        // A path outside the known rows gets an empty cell with its selection style untouched.
        return cell;
    }
    cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    return cell;
}

void FormatCellSize::widthChanged()
{
    if (!m_widthSlider)
        return;
    const int32_t value = Whole(m_widthSlider.get());
    // The field takes the whole number, not the slider's exact position, so what is stored matches
    // what label and preview show.
    m_cellWidth = ValueObjectWithChangedValue(m_cellWidth, value);
    if (m_widthLabel)
        setupWidthLabel(*m_widthLabel);
    // Label and preview are optional here, because the slider can move before their rows have been
    // built; they read its value when they are made.
    if (m_cellSizePreviewView)
        m_cellSizePreviewView->setWidth(value);
    m_widthDirty = true;
}

void FormatCellSize::heightChanged()
{
    if (!m_heightSlider)
        return;
    const int32_t value = Whole(m_heightSlider.get());
    m_cellHeight = ValueObjectWithChangedValue(m_cellHeight, value);
    if (m_heightLabel)
        setupHeightLabel(*m_heightLabel);
    if (m_cellSizePreviewView)
        m_cellSizePreviewView->setHeight(value);
    // Set on every change event, even when the whole number stays the same, as in a move from 20.2
    // to 20.7.
    m_heightDirty = true;
}

} // namespace kelmo
