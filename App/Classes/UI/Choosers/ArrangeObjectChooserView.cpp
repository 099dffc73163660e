/*
 * Shows a two-section table for arranging a document object: a slider with two buttons for its
 * place in the stacking order, and a row that opens a page of text wrap choices. The view is its
 * own data source and table delegate. Slider and buttons all end in sliderChanged, which passes a
 * whole position to the view delegate. The wrap page reports back through ExitWrapPage when it is
 * left; the choice is then handed to the delegate and the table reloaded. The slider is created on
 * first need, so the stacking values can be set before any cell exists.
 */
#include "App/Classes/UI/Choosers/ArrangeObjectChooserView.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

Ref<String> ArrangeText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

// The target arrives as a plain Object, so its type is checked; a cleared target or one of another
// class is ignored.
void ExitWrapPage(Object* target, GenericChooserViewController& page)
{
    if (auto* chooser = DynamicCast<ArrangeObjectChooserView>(target))
        chooser->updateFromWrapTypeChooserPage(page);
}

} // namespace

ArrangeObjectChooserView::ArrangeObjectChooserView(GraphicsRect frame) : UITableView(frame, UITableViewStyle::kGrouped)
{
}

ArrangeObjectChooserView::~ArrangeObjectChooserView()
{
    // A wrap page still on the stack has nobody to tell any more.
    if (m_wrapPage) {
        m_wrapPage->setExitPageTarget(nullptr);
        m_wrapPage->setExitPageAction(nullptr);
    }
    // The handlers hold a bare pointer to this view, and the controls are reference counted and
    // may outlive it, so the handlers are taken off here.
    for (UIControl* control :
        { static_cast<UIControl*>(m_slider.get()), static_cast<UIControl*>(m_moveToBottomImageView.get()),
            static_cast<UIControl*>(m_moveToTopImageView.get()) })
        if (control)
            control->removeTarget(this);
}

// The style argument is not used: the constructor always asks for a grouped table.
Ref<ArrangeObjectChooserView> ArrangeObjectChooserView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<ArrangeObjectChooserView> view = adoptRef(new ArrangeObjectChooserView(frame));
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    view->m_showInlineWrapOption = true;
    return view;
}

void ArrangeObjectChooserView::EnsureSliderCreated()
{
    if (!m_slider)
        m_slider = UISlider::Create();
}

void ArrangeObjectChooserView::SetNumberOfObjectsInZList(uint32_t count)
{
    EnsureSliderCreated();
    // Positions count from 0, so five objects give the range 0 to 4. With one object or none the
    // range is 0 to 0, which leaves neither button a direction to move in.
    m_slider->setMaximumValue(count > 1 ? double(count) - 1 : 0);
    m_slider->setMinimumValue(0);
    enableButtons();
}

void ArrangeObjectChooserView::SetCurrentZOrder(uint32_t index)
{
    EnsureSliderCreated();
    m_slider->setValue(double(index));
    enableButtons();
}

// Finds the place of a frame among its sibling document frames, in subview order; other kinds of
// view are skipped. For siblings frame A, a plain view and frame B, asking for B gives count 2 and
// index 1. A frame without a superview gives 0 and 0.
void ArrangeObjectChooserView::StackingPlace(UIView& frame, uint32_t& count, uint32_t& index)
{
    count = 0;
    index = 0;
    UIView* container = frame.superview();
    if (!container)
        return;
    for (UIView* sibling : container->subviews()) {
        if (!DynamicCast<BaseOfficeDocumentFrameView>(sibling))
            continue;
        if (sibling == &frame)
            index = count;
        if (count < UINT32_MAX)
            ++count;
    }
}

void ArrangeObjectChooserView::SetStackingPlaceOfFrame(UIView& frame)
{
    uint32_t count = 0, index = 0;
    StackingPlace(frame, count, index);
    // The range must be set before the value: the slider holds its value inside its range, so a
    // position set first could be cut to the old maximum.
    SetNumberOfObjectsInZList(count);
    SetCurrentZOrder(index);
}

void ArrangeObjectChooserView::setDisableZOrder(bool on)
{
    m_disableZOrder = on;
    enableButtons();
}

void ArrangeObjectChooserView::enableButtons()
{
    // Without a slider there is nothing to compare yet. A disable flag set this early still takes
    // effect, because fillStackingCell calls this again once the controls exist.
    if (!m_slider)
        return;
    const double value = m_slider->value();
    if (m_moveToTopImageView)
        m_moveToTopImageView->setEnabled(value < m_slider->maximumValue() && !m_disableZOrder);
    if (m_moveToBottomImageView)
        m_moveToBottomImageView->setEnabled(value > m_slider->minimumValue() && !m_disableZOrder);
}

void ArrangeObjectChooserView::sliderChanged(UISlider& slider)
{
    // The delegate call below may drop the last outside reference to this view, and enableButtons
    // still needs its members afterwards.
    Ref<ArrangeObjectChooserView> keep(*this);
    // Whole positions only; the slider keeps the value in its range, so the
    // rounded value is a position of the list (never negative).
    const double rounded = std::clamp(std::floor(slider.value() + 0.5), 0.0, double(UINT32_MAX));
    slider.setValue(rounded);
    // The value is read back because the slider may have cut it: with a maximum of 4, a step up
    // from 4 asks for 5 and reports 4.
    const double value = slider.value();
    // NaN passes through std::clamp unchanged, so it is stopped here before the cast to an
    // unsigned integer.
    if (m_viewDelegate && std::isfinite(value) && value >= 0)
        m_viewDelegate->SetZOrder(uint32_t(value));
    enableButtons();
}

void ArrangeObjectChooserView::moveLower()
{
    if (!m_slider)
        return;
    // Steps down from the whole part of the value, then takes the same path as a drag. At 0 this
    // asks for -1, which sliderChanged clamps back to 0 and still reports.
    m_slider->setValue(std::trunc(m_slider->value()) - 1);
    sliderChanged(*m_slider);
}

void ArrangeObjectChooserView::moveHigher()
{
    if (!m_slider)
        return;
    m_slider->setValue(std::trunc(m_slider->value()) + 1);
    sliderChanged(*m_slider);
}

std::u16string ArrangeObjectChooserView::GetWrapOptionText()
{
    if (!m_viewDelegate)
        return {};
    // Floating is asked first because the wrap type is only consulted for a floating object; an
    // unknown type gives an empty text.
    if (!m_viewDelegate->IsFloating())
        return std::u16string(ArrangeText(u"Inline with text")->View());
    switch (m_viewDelegate->GetWrapType()) {
    case 0:
        return std::u16string(ArrangeText(u"None")->View());
    case 1:
        return std::u16string(ArrangeText(u"Around")->View());
    case 2:
        return std::u16string(ArrangeText(u"Above and below")->View());
    default:
        return {};
    }
}

// The delegate's wrap types and the page's row values are separate numberings. This switch is the
// reverse of the one in SetWrapAttributesFromWrapTypeChooserValue, so a new wrap type needs a case
// in both. Without a delegate, or for an unknown type, the result is -1.
int32_t ArrangeObjectChooserView::GetWrapSelectionIndex()
{
    if (!m_viewDelegate)
        return -1;
    if (!m_viewDelegate->IsFloating())
        return kWrapInline;
    switch (m_viewDelegate->GetWrapType()) {
    case 0:
        return kWrapNone;
    case 1:
        return kWrapAround;
    case 2:
        return kWrapAboveAndBelow;
    default:
        return -1;
    }
}

void ArrangeObjectChooserView::SetWrapAttributesFromWrapTypeChooserValue(int32_t value)
{
    if (!m_viewDelegate)
        return;
    Ref<ArrangeObjectChooserView> keep(*this);
    // Read before the change, because SetIsFloating below may alter the answer.
    const bool wasFloating = m_viewDelegate->IsFloating();
    if (value == kWrapInline) {
        m_viewDelegate->SetIsFloating(false, -1);
        return;
    }
    int32_t wrapType;
    switch (value) {
    case kWrapNone:
        wrapType = 0;
        break;
    case kWrapAboveAndBelow:
        wrapType = 2;
        break;
    case kWrapAround:
        wrapType = 1;
        break;
    default:
        // A value that matches no row leaves the object as it was.
        return;
    }
    m_viewDelegate->SetIsFloating(true, wrapType);
    // An object that only now starts to float gets its type through SetIsFloating alone; one that
    // was floating already is also given it through SetWrapType. The delegate is tested again
    // because the call before may have cleared it.
    if (wasFloating && m_viewDelegate)
        m_viewDelegate->SetWrapType(wrapType);
}

void ArrangeObjectChooserView::updateFromWrapTypeChooserPage(GenericChooserViewController& page)
{
    SetWrapAttributesFromWrapTypeChooserValue(page.value());
    // Reloading asks for the Wrap row again, so its detail text shows the new choice.
    reloadData();
}

// The controller is found through the superview, so the result is null until the view sits
// directly in a SwitchableViewContainer.
SwitchableViewController* ArrangeObjectChooserView::viewController() const
{
    auto* container = DynamicCast<SwitchableViewContainer>(superview());
    return container ? container->viewController() : nullptr;
}

std::optional<std::u16string> ArrangeObjectChooserView::titleForHeaderInSection(UITableView&, long section)
{
    if (section == 0)
        return std::u16string(ArrangeText(u"Move to Back/Front")->View());
    if (section == 1)
        return std::u16string();
    return std::nullopt;
}

// Only the wrap section can be selected; the stacking row is worked through its own controls.
std::optional<UIIndexPath> ArrangeObjectChooserView::willSelectRowAtIndexPath(UITableView&, UIIndexPath path)
{
    if (path.section == 1)
        return path;
    return std::nullopt;
}

void ArrangeObjectChooserView::fillStackingCell(UITableViewCell& cell)
{
    EnsureSliderCreated();
    UIView& content = cell.contentView();
    // Filled once: a reload hands the same cell back with the slider in it.
    if (m_slider->superview() == &content)
        return;
    RefPtr<UIImage> bottom = imageNamed("moveToBottom.png");
    RefPtr<UIImage> top = imageNamed("moveToTop.png");
    const GraphicsSize iw = bottom ? bottom->GetSize() : GraphicsSize { 30, 30 };
    const double topHeight = top ? top->GetSize().height : iw.height;
    GraphicsRect box = content.bounds();
    // A content view may have no size yet. The table's width less the inset on both sides then
    // stands in for it, with the cell's height.
    if (box.width <= 0 || box.height <= 0)
        box = { 0, 0, std::max(0.0, bounds().width - 2 * UITableViewCell::kGroupedInset), cell.bounds().height };
    const double W = box.width, H = box.height;
    if (!m_moveToBottomImageView) {
        m_moveToBottomImageView = UIButton::Create();
        m_moveToBottomImageView->addTarget(
            this, [this](UIControl&, UIEvent*) { moveLower(); }, kUIControlEventTouchDown);
    }
    if (!m_moveToTopImageView) {
        m_moveToTopImageView = UIButton::Create();
        m_moveToTopImageView->addTarget(
            this, [this](UIControl&, UIEvent*) { moveHigher(); }, kUIControlEventTouchDown);
    }
    m_moveToBottomImageView->setFrame({ 5, (H - iw.height) / 2, iw.width, iw.height });
    m_moveToBottomImageView->setImage(bottom);
    m_moveToTopImageView->setFrame({ W - iw.width - 25, (H - iw.height) / 2, iw.width, topHeight });
    m_moveToTopImageView->setImage(top);
    // For W = 300 and images 30 wide, the lower button covers 5 to 35, the slider 45 to 240 (300 -
    // 60 - 45 = 195 wide) and the upper button 245 to 275. A very narrow cell gives the slider
    // width 0, not a negative one.
    m_slider->setFrame({ iw.width + 15, 0, std::max(0.0, W - 2 * iw.width - 45), H });
    m_slider->setContinuous(true);
    // The slider can be moved into another cell and pass here again, so the old handler goes
    // first; otherwise one change would be reported twice. The buttons get theirs only on
    // creation.
    m_slider->removeTarget(this);
    m_slider->addTarget(
        this, [this](UIControl& control, UIEvent*) { sliderChanged(static_cast<UISlider&>(control)); },
        kUIControlEventValueChanged);
    content.addSubview(*m_moveToBottomImageView);
    content.addSubview(*m_moveToTopImageView);
    enableButtons();
    content.addSubview(*m_slider);
}

RefPtr<UITableViewCell> ArrangeObjectChooserView::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    // The wrap row needs the kValue1 style for its detail label, which shows the present choice.
    RefPtr<UITableViewCell> cell = table.dequeueCellForIndexPath(
        path, path.section == 0 ? UITableViewCellStyle::kDefault : UITableViewCellStyle::kValue1);
    if (path.section == 0) {
        if (path.row == 0)
            fillStackingCell(*cell);
        return cell;
    }
    if (path.section == 1 && path.row == 0) {
        cell->textLabel().setText(std::u16string(ArrangeText(u"Wrap")->View()));
        cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
        if (UILabel* detail = cell->detailTextLabel())
            detail->setText(GetWrapOptionText());
    }
    return cell;
}

void ArrangeObjectChooserView::didSelectRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    Ref<ArrangeObjectChooserView> keep(*this);
    table.deselectRowAtIndexPath(path, true);
    if (path.section != 1 || path.row != 0)
        return;
    Ref<GenericChooserViewController> page = GenericChooserViewController::controller();
    page->setExitPageAction(&ExitWrapPage);
    page->setExitPageTarget(this);
    // The page opens with the object's present wrapping as its value.
    page->setValue(GetWrapSelectionIndex());
    page->title = ArrangeText(u"Wrap Options")->UTF8();
    std::vector<Ref<SelectionObject>> rows;
    struct Row {
        const char16_t* key;
        int32_t value;
    };
    for (const Row& row : { Row { u"Inline with text", kWrapInline }, Row { u"None", kWrapNone },
             Row { u"Above and below", kWrapAboveAndBelow }, Row { u"Around", kWrapAround } }) {
        if (row.value == kWrapInline && !m_showInlineWrapOption)
            continue;
        rows.push_back(SelectionObject::selectionObjectWithName(*ArrangeText(row.key), row.value));
    }
    page->setSelections(std::move(rows));
    // Only the newest page is remembered, and the destructor clears only that one. An older page
    // must therefore lose its target here, or it could later call a view that is gone.
    if (m_wrapPage && m_wrapPage.get() != page.get()) {
        m_wrapPage->setExitPageTarget(nullptr);
        m_wrapPage->setExitPageAction(nullptr);
    }
    m_wrapPage = page;
    if (auto* container = DynamicCast<SwitchableViewContainer>(superview()))
        container->pushViewController(*page, true);
}

} // namespace kelmo
