/*
 * Serves a two-section table whose rows edit four values held by the page: two segmented controls
 * in section 0 and two colour swatches in section 1. The segment rows write straight into the page
 * through value-changed handlers. The colour rows push a chooser, and its exit action brings the
 * picked colour back and reloads the table so that the swatches are rebuilt. Each of the four
 * values has its own changed flag, which the panel reads when it saves. The values must be set
 * before the rows are first built, because a segmented control takes its selection once, when it
 * is created.
 */
#include "App/Classes/UI/Worksheet/FormatCellStyle.h"
#include "App/Classes/UI/Worksheet/FormatCellPageView.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UISegmentedControl.h"

namespace kelmo {

namespace {

std::u16string StyleText(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

} // namespace

Ref<FormatCellStyle> FormatCellStyle::initWithNibName()
{
    Ref<FormatCellStyle> page = adoptRef(new FormatCellStyle());
    page->title = String::Create(StyleText(u"Style"))->UTF8();
    return page;
}

FormatCellStyle::~FormatCellStyle()
{
    // A chooser outliving the page must not call back into it.
    if (m_backgroundChooser)
        m_backgroundChooser->setExitPageTarget(nullptr);
    if (m_textChooser)
        m_textChooser->setExitPageTarget(nullptr);
}

void FormatCellStyle::loadView()
{
    // The page is passed twice, once as the table's data source and once as its delegate. The
    // table is kept in a member so that chooserReturned can reload it later.
    FormatCellPageView page = MakeFormatCellPageView(parentViewController(), *this, *this);
    m_myTableView = page.table;
    setView(page.root);
}

long FormatCellStyle::numberOfRowsInSection(UITableView&, long section)
{
    return section == 0 || section == 1 ? 2 : 0;
}

std::optional<std::u16string> FormatCellStyle::titleForHeaderInSection(UITableView&, long section)
{
    if (section == 0)
        return StyleText(u"Style");
    if (section == 1)
        return StyleText(u"Color");
    // A section past the two known ones gets an empty title rather than nullopt.
    return std::u16string();
}

// Places the control by the row's size: in a row 320 wide and 44 high it starts at x 170, is 120
// wide and 34 high, and ends 30 short of the right edge.
RefPtr<UISegmentedControl> FormatCellStyle::makeYesNo(
    int64_t selected, void (FormatCellStyle::*changed)(), double width, double height)
{
    Ref<UISegmentedControl> control = UISegmentedControl::CreateWithTitles(
        { StyleText(u"Yes"), StyleText(u"No") }, { width - 150, 5, 120, height - 10 });
    // An index other than 0 or 1, such as the -1 of a mixed selection, leaves both segments
    // unselected, so the row shows no answer until the user gives one.
    control->setSelectedSegmentIndex(selected == 0 || selected == 1 ? long(selected) : UISegmentedControl::kNoSegment);
    // The handler captures a bare pointer and a member function pointer, so one factory serves
    // both rows and the capture itself adds no reference to the page that owns the control.
    FormatCellStyle* self = this;
    control->addTarget(
        this, [self, changed](UIControl&, UIEvent*) { (self->*changed)(); }, kUIControlEventValueChanged);
    return control;
}

RefPtr<UITableViewCell> FormatCellStyle::cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("MyIdentifier");
    if (!cell)
        cell = UITableViewCell::Create(UITableViewCellStyle::kValue1, "MyIdentifier");
    // A reused cell drops what an earlier row put in it.
    for (UIView* child : cell->contentView().subviews())
        if (child != &cell->textLabel() && child != cell->detailTextLabel() && child != &cell->imageView())
            child->removeFromSuperview();
    // Accessory, selection style and detail text are reset because both kinds of row share one
    // reuse identifier: a cell that last showed a colour row would otherwise bring its disclosure
    // arrow into a segment row.
    cell->setAccessoryType(UITableViewCellAccessoryType::kNone);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::kBlue);
    if (UILabel* detail = cell->detailTextLabel())
        detail->setText(u"");
    const double width = viewIfLoaded() ? viewIfLoaded()->bounds().width : table.bounds().width;
    // A cell not yet laid out may have no height; 44 then stands in, so the sizes computed from it
    // below stay positive.
    const double height = cell->bounds().height > 0 ? cell->bounds().height : 44;
    if (indexPath.section == 0 && (indexPath.row == 0 || indexPath.row == 1)) {
        const bool bold = indexPath.row == 0;
        SetCellText(*cell, StyleText(bold ? u"Bold" : u"Italic"));
        // A reference to the member, so the control created below is stored in the page and
        // survives reloads together with the user's choice. Setting the selected index later does
        // not move a control that already exists.
        RefPtr<UISegmentedControl>& control = bold ? m_boldControl : m_italicControl;
        if (!control)
            control = makeYesNo(bold ? m_boldSelectedIndex : m_italicSelectedIndex,
                bold ? &FormatCellStyle::boldChanged : &FormatCellStyle::italicChanged, width, height);
        // After a reload the row may get a different cell while the control still sits in the
        // earlier one, so it is detached before it is added here.
        control->removeFromSuperview();
        cell->contentView().addSubview(*control);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    } else if (indexPath.section == 1 && (indexPath.row == 0 || indexPath.row == 1)) {
        const bool fill = indexPath.row == 0;
        SetCellText(*cell, StyleText(fill ? u"Background color" : u"Text color"));
        cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
        // Unlike the segments, the swatch is made anew on each call, which is how a reload shows a
        // newly picked colour. In a row 320 wide and 44 high it lies at x 220, y 7.
        Ref<ColorPreviewRect> swatch = ColorPreviewRect::initWithFrame({ width - 100, (height - 30) / 2, 50, 30 });
        swatch->setSelectedColor(fill ? m_backgroundColor : m_textColor);
        cell->contentView().addSubview(*swatch);
    }
    return cell;
}

std::optional<UIIndexPath> FormatCellStyle::willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    // Returning nullopt refuses the selection, so a tap beside the segments in section 0 selects
    // nothing.
    if (indexPath.section == 1)
        return indexPath;
    return std::nullopt;
}

void FormatCellStyle::didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != 1 || (indexPath.row != 0 && indexPath.row != 1))
        return;
    UINavigationController* navigation = navigationController();
    // A second tap while a chooser is being pushed pushes nothing more.
    if (!navigation || navigation->topViewController() != this)
        return;
    const bool fill = indexPath.row == 0;
    // Each colour has its own chooser, created on the first tap and reused on later ones, so its
    // colour, action and title are set again before each push.
    RefPtr<ColorChooserViewController>& chooser = fill ? m_backgroundChooser : m_textChooser;
    if (!chooser)
        chooser = ColorChooserViewController::object();
    // The colour handed over is also recorded as given, since chooserReturned detects a pick by
    // comparing against it. Both must get the same value here.
    const uint32_t color = fill ? m_backgroundColor : m_textColor;
    (fill ? m_backgroundGiven : m_textGiven) = color;
    chooser->setColor(color);
    if (fill)
        chooser->setExitPageAction([](Object* target, ColorChooserViewController&) {
            // The page comes in as the target instead of being captured. Once the destructor has
            // cleared the target, the cast of null yields null and the action does nothing.
            if (auto* page = dynamic_cast<FormatCellStyle*>(target))
                page->updateFromBackgroundColorPage();
        });
    else
        chooser->setExitPageAction([](Object* target, ColorChooserViewController&) {
            if (auto* page = dynamic_cast<FormatCellStyle*>(target))
                page->updateFromTextColorPage();
        });
    chooser->setExitPageTarget(this);
    chooser->title = String::Create(StyleText(fill ? u"Background color" : u"Text color"))->UTF8();
    navigation->loadAndPushViewController(*chooser, true);
}

void FormatCellStyle::boldChanged()
{
    if (!m_boldControl)
        return;
    m_boldSelectedIndex = m_boldControl->selectedSegmentIndex();
    // Choosing a segment marks the value changed even if it equals the one the panel set; a
    // control left without a segment clears the mark again.
    m_boldDirty = m_boldSelectedIndex != -1;
}

void FormatCellStyle::italicChanged()
{
    if (!m_italicControl)
        return;
    m_italicSelectedIndex = m_italicControl->selectedSegmentIndex();
    m_italicDirty = m_italicSelectedIndex != -1;
}

// Shared by both colours through references to their fields. With 0xFF0000FF given, coming back
// with 0xFF0000FF changes nothing, while 0x00FF00FF is stored and marked. The mark is not taken
// back here, so picking the first colour again on a later visit still counts as a change.
void FormatCellStyle::chooserReturned(
    ColorChooserViewController* chooser, uint32_t& field, uint32_t& given, bool& dirty)
{
    if (!chooser)
        return;
    const uint32_t picked = chooser->color();
    // Going back without a pick hands back the colour it was given.
    if (picked != given) {
        field = picked;
        dirty = true;
    }
    // Moves the point of comparison to the current colour, so a repeated call with the same pick
    // finds no difference.
    given = field;
    if (m_myTableView)
        m_myTableView->reloadData();
}

void FormatCellStyle::updateFromBackgroundColorPage()
{
    chooserReturned(m_backgroundChooser.get(), m_backgroundColor, m_backgroundGiven, m_backgroundDirty);
}

void FormatCellStyle::updateFromTextColorPage()
{
    chooserReturned(m_textChooser.get(), m_textColor, m_textGiven, m_textDirty);
}

} // namespace kelmo
