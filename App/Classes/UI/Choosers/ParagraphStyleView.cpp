/*
 * Builds the style table from its delegate's answers and sends the user's changes back to that
 * delegate. The view is its own data source and table delegate, so a change usually ends in
 * reloadData(), which asks the delegate again. Colour and font choices are made on pushed pages
 * that report back here; m_pushedPage remembers the latest one so that it can be detached. The
 * stepper, the colour previews and the alignment controls are made once and reused, while the
 * header's buttons are built anew on each request.
 */
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Choosers/ParagraphPanelArt.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UIViewController.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

Ref<String> StylePageText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

// A segmented control of pictures in a header, its action on this view.
Ref<UISegmentedControl> StylePagePictureControl(const std::vector<std::string>& names, GraphicsRect frame)
{
    std::vector<UISegmentedControl::Item> items;
    for (const std::string& name : names)
        items.push_back({ {}, ParagraphPanelImage(name) });
    return UISegmentedControl::Create(items, frame);
}

// The handler is copied into the action, and the sender is cast back to a segmented control before
// the handler sees it. The owner is passed along as the target of the action.
template <class Handler> void StylePageOnValueChanged(UISegmentedControl& control, const void* owner, Handler handler)
{
    control.addTarget(
        owner,
        [handler](UIControl& sender, UIEvent*) {
            if (auto* segments = dynamic_cast<UISegmentedControl*>(&sender))
                handler(*segments);
        },
        kUIControlEventValueChanged);
}

} // namespace

ParagraphStyleView::ParagraphStyleView(GraphicsRect frame) : UITableView(frame, UITableViewStyle::kGrouped) { }

// Detaching this one page is enough, because push() detaches the page before it whenever a new one
// takes its place.
ParagraphStyleView::~ParagraphStyleView()
{
    // A page still on the stack must not report to this view any more.
    if (auto* fonts = dynamic_cast<GenericChooserViewController*>(m_pushedPage.get()))
        fonts->setExitPageTarget(nullptr);
    if (auto* colours = dynamic_cast<FillColorViewController*>(m_pushedPage.get()))
        colours->SetPageableFillChooserViewDelegate(nullptr);
}

Ref<ParagraphStyleView> ParagraphStyleView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<ParagraphStyleView> view = adoptRef(new ParagraphStyleView(frame));
    // The view answers its own table's questions, so every reloadData() below comes back to the
    // methods of this class.
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    view->m_momentaryCharacterStyleButtons = true;
    return view;
}

// Each existing section has exactly one row. With the alignment controls hidden, section 4 has
// none; shown, it has one.
long ParagraphStyleView::numberOfRowsInSection(UITableView&, long section)
{
    return section >= 0 && section < (m_showAlignmentControls ? 5 : 4) ? 1 : 0;
}

std::optional<double> ParagraphStyleView::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? kHeaderHeight : 0.0;
}

std::optional<double> ParagraphStyleView::heightForRowAtIndexPath(UITableView&, UIIndexPath path)
{
    if (path.section == 0)
        return kSizeRowHeight;
    return rowHeight();
}

// The delegate's values 0 to 3 are also the segment positions: left, centre, right, justified.
// Anything else, such as -1 or 7, falls back to segment 0.
long ParagraphStyleView::indexFromAlignment(int32_t alignment)
{
    return alignment >= 1 && alignment <= 3 ? alignment : 0;
}

// Top, middle and bottom are 0 to 2; a value of 3 or -1 selects the top segment.
long ParagraphStyleView::indexFromVerticalAlignment(int32_t alignment)
{
    return alignment >= 1 && alignment <= 2 ? alignment : 0;
}

RefPtr<UIView> ParagraphStyleView::viewForHeaderInSection(UITableView& table, long section)
{
    if (section != 0)
        return nullptr;
    const double width = table.bounds().width;
    Ref<UIView> header = UIView::Create({ 0, 0, width, kHeaderHeight });
    const bool momentary = m_momentaryCharacterStyleButtons;
    std::vector<std::string> names { "bold_black", "italic_black", "underline_black" };
    // Momentary buttons show no state, so the delegate is not asked and the black pictures stay.
    // Otherwise only an answer of exactly 1 lights a button; any other answer counts as off.
    if (!momentary && m_viewDelegate) {
        if (m_viewDelegate->boldFromInsertionPoint() == 1)
            names[0] = "bold_on";
        if (m_viewDelegate->italicFromInsertionPoint() == 1)
            names[1] = "Italicised_on";
        if (m_viewDelegate->underlineFromInsertionPoint() == 1)
            names[2] = "underline_on";
    }
    // Leaves 10 points on both sides: a table 320 wide gets buttons 300 wide. The lower limit of 0
    // covers a table narrower than 20, such as one not yet laid out.
    Ref<UISegmentedControl> buttons = StylePagePictureControl(names, { 10, 10, std::max(0.0, width - 20), 40 });
    buttons->setMomentary(momentary);
    // The table gives the header its own width.
    header->setAutoresizesSubviews(true);
    buttons->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    // The action holds a bare pointer. A counted one would form a cycle, since this view keeps the
    // buttons and the buttons keep the action.
    ParagraphStyleView* self = this;
    StylePageOnValueChanged(*buttons, this, [self](UISegmentedControl& control) { self->styleChanged(control); });
    header->addSubview(buttons);
    // Replaces the control from the previous build, so characterStyleButtons() answers the newest
    // header's buttons.
    m_styleButtons = buttons;
    return header;
}

// Without a delegate the stepper starts at 1. A size of 0 becomes 1 and a size of 100 becomes 72.
double ParagraphStyleView::startingFontSize() const
{
    const double size = m_viewDelegate ? double(m_viewDelegate->fontSizeFromInsertionPoint()) : kMinimumFontSize;
    return std::clamp(size, kMinimumFontSize, kMaximumFontSize);
}

RefPtr<UITableViewCell> ParagraphStyleView::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell = table.dequeueCellForIndexPath(path, UITableViewCellStyle::kValue1, 17, 2);
    GraphicsRect frame = cell->frame();
    // The cell takes the table's width before w is measured, because the positions below are
    // worked out from w. A table with no width yet leaves the cell as it is.
    if (table.bounds().width > 0 && frame.width != table.bounds().width) {
        frame.width = table.bounds().width;
        cell->setFrame(frame);
    }
    const double w = GetTableCellContentViewWidth(*cell);
    const double height = heightForRowAtIndexPath(table, path).value_or(rowHeight());
    switch (path.section) {
    case 0: {
        cell->textLabel().setText(std::u16string(StylePageText(u"Size")->View()));
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
        // The number is read from the delegate once, when the stepper is made. Later reloads reuse
        // the stepper with whatever number it then holds.
        if (!m_fontSizeSelectorView) {
            Ref<NumberUpDownView> size = NumberUpDownView::initWithFrame({ w - 120 - 10, 5, 120, 70 });
            Ref<String> points = String::CreateFromUTF8Lossy("pt");
            size->setSuffix(points.get());
            size->setMin(kMinimumFontSize);
            size->setMax(kMaximumFontSize);
            size->setNumber(startingFontSize());
            size->setDelegate(this);
            m_fontSizeSelectorView = size;
        }
        cell->setAccessoryView(m_fontSizeSelectorView);
        break;
    }
    case 1:
    case 2: {
        const bool text = path.section == 1;
        cell->textLabel().setText(std::u16string(StylePageText(text ? u"Text Color" : u"Background Color")->View()));
        cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
        // A reference to the member itself, so filling it below stores the new preview in the
        // right field for the next reload.
        RefPtr<ColorPreviewRect>& preview = text ? m_textColorView : m_textBackgroundColorView;
        if (!preview) {
            preview = ColorPreviewRect::initWithFrame({ w - 100, (height - 30) / 2, 50, 30 });
            cell->contentView().addSubview(*preview);
        }
        // A colour picked on a page wins over the delegate's answer, and 0 means nothing has been
        // picked yet. Both "No Fill" results, 0xFFFFFF00 and 0x000000FF, are non-zero, so they
        // count as picks and are shown.
        const uint32_t picked = text ? m_textColor : m_textBackgroundColor;
        uint32_t shown = picked;
        if (!shown && m_viewDelegate)
            shown = text ? m_viewDelegate->textColorFromInsertionPoint()
                         : m_viewDelegate->backgroundColorFromInsertionPoint();
        preview->setSelectedColor(shown);
        preview->setNeedsDisplay();
        break;
    }
    case 3: {
        cell->textLabel().setText(std::u16string(StylePageText(u"Font")->View()));
        cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
        // With no delegate, or no name for the index, the detail text is cleared, so a reused cell
        // does not keep an older font name.
        const String* name
            = m_viewDelegate ? FontDisplayNameFromIndex(m_viewDelegate->fontIndexFromInsertionPoint()) : nullptr;
        if (UILabel* detail = cell->detailTextLabel())
            detail->setText(name ? std::u16string(name->View()) : std::u16string());
        break;
    }
    case 4: {
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
        if (!m_horizontal) {
            // The two controls share the width with margins and a gap of 10. For w = 320, half is
            // 145: the first spans 10 to 155 and the second 165 to 310.
            const double half = std::max(0.0, (w - 30) / 2);
            m_horizontal = StylePagePictureControl(
                { "left.png", "center.png", "right.png", "justified.png" }, { 10, (height - 30) / 2, half, 30 });
            m_horizontal->setTag(kHorizontalAlignmentTag);
            // The starting segment is set before the action is attached, so showing the current
            // alignment cannot send it back to the delegate as a change. The vertical control
            // below keeps the same order.
            m_horizontal->setSelectedSegmentIndex(
                indexFromAlignment(m_viewDelegate ? m_viewDelegate->textAlignmentFromInsertionPoint() : 0));
            ParagraphStyleView* self = this;
            StylePageOnValueChanged(
                *m_horizontal, this, [self](UISegmentedControl& control) { self->textAlignmentChanged(control); });
            Ref<UISegmentedControl> vertical = UISegmentedControl::CreateWithTitles(
                { std::u16string(StylePageText(u"Top")->View()), std::u16string(StylePageText(u"Middle")->View()),
                    std::u16string(StylePageText(u"Bottom")->View()) },
                { 20 + half, (height - 30) / 2, half, 30 });
            m_vertical = vertical;
            m_vertical->setTag(kVerticalAlignmentTag);
            m_vertical->setSelectedSegmentIndex(
                indexFromVerticalAlignment(m_viewDelegate ? m_viewDelegate->verticalAlignment() : 0));
            StylePageOnValueChanged(
                *m_vertical, this, [self](UISegmentedControl& control) { self->verticalAlignmentChanged(control); });
            cell->contentView().addSubview(*m_horizontal);
            cell->contentView().addSubview(*m_vertical);
        }
        break;
    }
    default:
        break;
    }
    return cell;
}

// Only the colour and font rows open a page. The size row and the alignment row hold controls of
// their own and refuse selection.
std::optional<UIIndexPath> ParagraphStyleView::willSelectRowAtIndexPath(UITableView&, UIIndexPath path)
{
    if (path.section >= 1 && path.section <= 3)
        return path;
    return std::nullopt;
}

// Sections 1 and 2 share one page type, told apart by the flag. The row is deselected afterwards,
// so it is not still marked when the user comes back.
void ParagraphStyleView::didSelectRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    if (path.section == 1 || path.section == 2)
        openColourPage(path.section == 1);
    else if (path.section == 3)
        openFontPage();
    table.deselectRowAtIndexPath(path, true);
}

// Climbs from the parent view upwards and answers the nearest container, or null when no ancestor
// is one.
SwitchableViewContainer* ParagraphStyleView::viewController() const
{
    for (UIView* at = superview(); at; at = at->superview()) {
        if (auto* container = dynamic_cast<SwitchableViewContainer*>(at))
            return container;
    }
    return nullptr;
}

// The earlier page is detached first, because m_pushedPage is the only record of it and is about
// to be overwritten. The panel's container is preferred over a navigation controller. With
// neither, the page is remembered but not shown.
void ParagraphStyleView::push(UIViewController& page)
{
    if (auto* previous = dynamic_cast<GenericChooserViewController*>(m_pushedPage.get()))
        previous->setExitPageTarget(nullptr);
    if (auto* previous = dynamic_cast<FillColorViewController*>(m_pushedPage.get()))
        previous->SetPageableFillChooserViewDelegate(nullptr);
    m_pushedPage = &page;
    if (SwitchableViewContainer* container = viewController())
        container->pushViewController(page, true);
    else if (UINavigationController* navigation = ownNavigation())
        navigation->loadAndPushViewController(page, true);
}

UINavigationController* ParagraphStyleView::ownNavigation() const
{
    // Shown alone (the shape style panel's Text page): the navigation
    // controller of the screen that holds it.
    for (UIResponder* at = nextResponder(); at; at = at->nextResponder()) {
        if (auto* controller = dynamic_cast<UIViewController*>(at); controller && controller->navigationController())
            return controller->navigationController();
    }
    return nullptr;
}

void ParagraphStyleView::openColourPage(bool text)
{
    Ref<FillColorViewController> page = FillColorViewController::Create();
    page->view();
    page->SetColor(m_viewDelegate ? (text ? m_viewDelegate->textColorFromInsertionPoint()
                                          : m_viewDelegate->backgroundColorFromInsertionPoint())
                                  : kNoColour);
    // Set after the starting colour, so that filling in the page cannot come back here as a user's
    // change.
    page->SetPageableFillChooserViewDelegate(this);
    page->title = StylePageText(text ? u"Choose Text Color" : u"Choose Highlight Color")->UTF8();
    // The page's reports do not say which colour they are for; this flag decides it. It must be
    // set before the page can report, and it holds for one page at a time, which is why push()
    // silences the previous one.
    m_textNotBackgroundSelected = text;
    push(*page);
}

void ParagraphStyleView::openFontPage()
{
    Ref<GenericChooserViewController> page = GenericChooserViewController::controller();
    // The target arrives as a plain Object and is cast back to this class. A target that was
    // cleared casts to null, and the exit then does nothing.
    page->setExitPageAction([](Object* target, GenericChooserViewController& chooser) {
        if (auto* self = dynamic_cast<ParagraphStyleView*>(target))
            self->fontChanged(chooser);
    });
    page->setExitPageTarget(this);
    // The current font's index is the chooser's starting value, or -1 when there is no delegate to
    // ask. The entries added below carry indexes of the same font list, so value() can go straight
    // to setFontIndex() later.
    page->setValue(m_viewDelegate ? m_viewDelegate->fontIndexFromInsertionPoint() : -1);
    page->title = StylePageText(u"Choose Font")->UTF8();
    for (const Ref<String>& family : GetStandardFontArray()) {
        const int32_t index = FontIndexOfDisplayName(family.get());
        // A family the font list does not hold could only send index -1.
        if (index < 0)
            continue;
        page->selections().push_back(SelectionObject::selectionObjectWithName(*family, index));
    }
    push(*page);
}

// Segments 0 to 2 are bold, italic and underline. Any other index, such as -1 for no selection,
// leaves before the reload.
void ParagraphStyleView::styleChanged(UISegmentedControl& control)
{
    if (!m_viewDelegate)
        return;
    switch (control.selectedSegmentIndex()) {
    case 0:
        m_viewDelegate->performBold();
        break;
    case 1:
        m_viewDelegate->performItalic();
        break;
    case 2:
        m_viewDelegate->performUnderline();
        break;
    default:
        return;
    }
    // State-showing buttons need the header rebuilt, so their pictures follow the delegate's new
    // answers. Momentary pictures look the same either way, so the reload is skipped.
    if (!m_momentaryCharacterStyleButtons)
        reloadData();
}

void ParagraphStyleView::textAlignmentChanged(UISegmentedControl& control)
{
    if (m_viewDelegate)
        SendAlignmentSegment(*m_viewDelegate, control.selectedSegmentIndex());
}

// Segment positions 0 to 2 match those given by indexFromVerticalAlignment(). Other indexes send
// nothing.
void ParagraphStyleView::verticalAlignmentChanged(UISegmentedControl& control)
{
    if (!m_viewDelegate)
        return;
    switch (control.selectedSegmentIndex()) {
    case 0:
        m_viewDelegate->topAlign();
        break;
    case 1:
        m_viewDelegate->middleAlign();
        break;
    case 2:
        m_viewDelegate->bottomAlign();
        break;
    default:
        break;
    }
}

// A negative value means no font was chosen: the delegate is not told, but the page is still
// closed. The delegate gets the new index before the reload, so the Font row reads the new name.
void ParagraphStyleView::fontChanged(GenericChooserViewController& chooser)
{
    const int32_t index = chooser.value();
    if (m_viewDelegate && index >= 0)
        m_viewDelegate->setFontIndex(index);
    if (SwitchableViewContainer* container = viewController())
        container->popViewControllerAnimated(true);
    else if (UINavigationController* navigation = ownNavigation())
        navigation->popViewControllerAnimated(true);
    // The order matters: m_pushedPage keeps the chooser alive while it is popped, and clearing it
    // may drop the last reference. The chooser must not be used after that. If another page has
    // been pushed since, its record is left alone.
    chooser.setExitPageTarget(nullptr);
    if (m_pushedPage.get() == &chooser)
        m_pushedPage = nullptr;
    reloadData();
}

// Both stepper callbacks end here. A stepper other than this view's own is ignored, so its number
// cannot become the font size.
void ParagraphStyleView::sendFontSize(NumberUpDownView& control)
{
    if (m_viewDelegate && &control == m_fontSizeSelectorView.get())
        m_viewDelegate->setFontSize(control.number());
}

void ParagraphStyleView::increasedTappedOnNumberUpDownView(NumberUpDownView& control)
{
    sendFontSize(control);
}

void ParagraphStyleView::decreasedTappedOnNumberUpDownView(NumberUpDownView& control)
{
    sendFontSize(control);
}

// Handles changes from both colour pages. A chooser without a fill style changes nothing, and the
// earlier pick stays.
void ParagraphStyleView::propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser)
{
    KelmoFillStyle* fill = chooser.GetFillStyle();
    if (!fill)
        return;
    const bool none = fill->GetFillType() == KelmoFillStyle::kFillNone;
    // "No Fill" first becomes 0xFFFFFF00, white with alpha 0. The highlight keeps that value,
    // while text swaps it for 0x000000FF, opaque black.
    uint32_t colour = none ? kNoColour : QuvAdaptors::colorWithOpacity(*fill);
    if (m_textNotBackgroundSelected) {
        // No fill is no colour of its own: the automatic (black) text.
        if (none)
            colour = kAutomaticTextColour;
        m_textColor = colour;
        if (m_viewDelegate)
            m_viewDelegate->setTextColor(colour);
    } else {
        // The pick is stored even without a delegate, so the preview can still show it.
        m_textBackgroundColor = colour;
        if (m_viewDelegate)
            m_viewDelegate->setTextBackgroundColor(colour);
    }
    // Runs after the pick is stored, so cellForRowAtIndexPath() paints the preview with the new
    // colour.
    reloadData();
}

} // namespace kelmo
