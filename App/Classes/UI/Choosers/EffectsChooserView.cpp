/*
 * Shows a fill's opacity as a slider and a percentage inside a one-row table that is its own data
 * source and delegate. Setting an object or a value updates both controls. A drag comes in through
 * sliderChanged, which refreshes the label first and then tells the delegate. The controls are
 * created on first need, so a value can be set before the table has asked for its cell.
 */
#include "App/Classes/UI/Choosers/EffectsChooserView.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

EffectsChooserView::EffectsChooserView(GraphicsRect frame) : UITableView(frame, UITableViewStyle::kGrouped) { }

EffectsChooserView::~EffectsChooserView()
{
    // The slider's callback captures this view, so it has to be removed in case the slider
    // outlives it.
    if (m_pSlider)
        m_pSlider->removeTarget(this);
}

Ref<EffectsChooserView> EffectsChooserView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<EffectsChooserView> view = adoptRef(new EffectsChooserView(frame));
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    return view;
}

void EffectsChooserView::EnsureSliderCreated()
{
    if (m_pSlider)
        return;
    m_pSlider = UISlider::Create();
    m_label = UILabel::Create();
    m_label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
}

void EffectsChooserView::SetKelmoGraphicObjectBase(KelmoGraphicObjectBase* object)
{
    EnsureSliderCreated();
    // The range is set before the value, because the slider keeps a value within its current
    // range.
    m_pSlider->setMaximumValue(1);
    m_pSlider->setMinimumValue(0);
    const KelmoFillStyle* fill = object ? object->GetDisplayFillStyle() : nullptr;
    SetSliderValue(fill ? fill->GetOpacity() : 1);
}

void EffectsChooserView::SetSliderValue(double value)
{
    EnsureSliderCreated();
    m_pSlider->setValue(value);
    // The slider's own value, kept in its range, is what the label shows.
    const double shown = std::clamp(m_pSlider->value(), 0.0, 1.0);
    // The clamp above limits the text to four characters, "100%", plus the terminator. Truncation
    // means that 0.456 shows as 45% and 0.999 as 99%.
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", int(shown * 100));
    std::u16string label;
    for (const char* c = text; *c; ++c)
        label.push_back(char16_t(*c));
    m_label->setText(std::move(label));
}

void EffectsChooserView::sliderChanged(UISlider& slider)
{
    // The delegate may drop the last outside reference to this view while it handles the change.
    Ref<EffectsChooserView> keep(*this);
    const double value = slider.value();
    SetSliderValue(value);
    if (m_viewDelegate)
        m_viewDelegate->TransparencyChanged(value, *this);
}

std::optional<std::u16string> EffectsChooserView::titleForHeaderInSection(UITableView&, long section)
{
    if (section != 0)
        return std::nullopt;
    return std::u16string(Bundle::LocalizedString(u"Opacity", u"Quv_Localizable")->View());
}

RefPtr<UITableViewCell> EffectsChooserView::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell = table.dequeueCellForIndexPath(path, UITableViewCellStyle::kDefault);
    if (path.section != 0 || path.row != 0)
        return cell;
    EnsureSliderCreated();
    UIView& content = cell->contentView();
    // Filled once: a reload hands the same cell back with the slider in it.
    if (m_pSlider->superview() == &content)
        return cell;
    GraphicsRect box = content.bounds();
    // A cell that has not been laid out yet may have empty content bounds, so the box is worked
    // out from the table's width less the inset on both sides.
    if (box.width <= 0 || box.height <= 0)
        box = { 0, 0, std::max(0.0, table.bounds().width - 2 * UITableViewCell::kGroupedInset), cell->bounds().height };
    // In a box 300 wide the slider gets 300 - 20 - 100 = 180 points; a box under 120 gives it zero
    // width instead of a negative one.
    m_pSlider->setFrame({ kSliderX, 0, std::max(0.0, box.width - kSliderX - kLabelWidth), box.height });
    const GraphicsRect slider = m_pSlider->frame();
    m_label->setFrame({ slider.x + slider.width + 10, 0, kLabelWidth, box.height });
    // Changes are reported during the drag, not just when it ends.
    m_pSlider->setContinuous(true);
    m_pSlider->addTarget(
        this, [this](UIControl& control, UIEvent*) { sliderChanged(static_cast<UISlider&>(control)); },
        kUIControlEventValueChanged);
    content.addSubview(*m_pSlider);
    content.addSubview(*m_label);
    return cell;
}

} // namespace kelmo
