/*
 * Builds the rows of the Tools menu and turns taps and switch changes into calls on the editor
 * delegate. A row's index picks its text and image, its kind and its command, so the table and the
 * row constants have to agree. Switches store their new state in the menu before the delegate is
 * told, because the delegate gets only the menu and reads the state from it. The view style row
 * pushes a chooser, whose exit comes back through ChooserExit to wrapToScreenChangedXXX.
 */
#include "App/Classes/DocumentEditor/DocumentNewToolsViewController.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/DocumentEditor/TrackChangesOptionsViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>

namespace kelmo {

namespace {

std::u16string ToolsText(std::u16string_view key)
{
    // The text is copied into an owned string within this expression, while the looked-up string
    // is still held.
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

struct ToolsRow {
    const char16_t* key;
    const char* image;
};
// The order must match the row constants, since path.row indexes this table directly: entry 6, "Go
// to", is kGotoRow. Shorter menus cut rows off the end, so rows that may be missing have to come
// last.
constexpr ToolsRow kToolsRows[] = {
    { u"Find", "searchbutton.png" },
    { u"Print", "print_button.png" },
    { u"Check Spelling", "checkspelling.png" },
    { u"Word Count", "wordcount_button.png" },
    { u"View", "wrap_screen_button.png" },
    { u"Track Changes", "track_changes_button.png" },
    { u"Go to", "nextpage.png" },
    { u"Ruler", "ruler_button.png" },
    { u"Markers", "markers_button.png" },
    { u"Save As", "disk_button.png" },
};

void ChooserExit(Object* target, GenericChooserViewController& chooser)
{
    // The chooser hands its target back as a plain Object, so the cast finds the menu again and
    // ignores a target of another type.
    if (auto* menu = dynamic_cast<DocumentNewToolsViewController*>(target))
        menu->wrapToScreenChangedXXX(chooser);
}

// The stored view style.
bool StoredWrapToScreen(const DocumentNewToolsViewControllerDelegate*)
{
    return DocumentViewController::WrapToScreenWidthSetting();
}

} // namespace

Ref<DocumentNewToolsViewController> DocumentNewToolsViewController::initWithStyle(UITableViewStyle style)
{
    return adoptRef(new DocumentNewToolsViewController(style));
}

DocumentNewToolsViewController::~DocumentNewToolsViewController()
{
    *m_alive = false;
}

bool DocumentNewToolsViewController::onPad() const
{
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
}

long DocumentNewToolsViewController::numberOfRowsInSection(UITableView&, long section)
{
    if (section != 0)
        return 0;
    // Seven rows are indexes 0 to 6, Find to "Go to"; the ruler, markers and Save As rows are left
    // off on the pad.
    if (onPad())
        return 7;
    // Save As is the last row, so dropping it shifts no other index. Without a delegate there is
    // nobody to save, and the row is dropped too.
    const bool noSaveAs = !m_viewDelegate || m_viewDelegate->SaveAsDisabled() || m_viewDelegate->isSaveBack();
    return noSaveAs ? 9 : 10;
}

std::u16string DocumentNewToolsViewController::viewDescFromCurrentView() const
{
    return ToolsText(StoredWrapToScreen(m_viewDelegate) ? u"Screen layout" : u"Page layout");
}

void DocumentNewToolsViewController::setupCell(UITableViewCell& cell)
{
    // The label is looked up by its tag first, so a second call on the same cell adds no second
    // label.
    if (!cell.contentView().viewWithTag(kViewValueLabelTag)) {
        const double width = view() ? view()->frame().width : kSubpageWidth;
        // With a width of 320, half is 150: the label starts at 160 and is 110 wide, which leaves
        // 50 at the right for the disclosure mark. Below a width of 100 the label's width would be
        // negative and is held at 0.
        const double half = (width - 20) / 2;
        const double height = cell.frame().height;
        Ref<UILabel> value = UILabel::Create({ half + 10, 8, std::max(half - 40, 0.0), std::max(height - 16, 0.0) });
        value->setTag(kViewValueLabelTag);
        value->setTextAlignment(StringDrawing::Alignment::kRight);
        value->setTextColor(GraphicsColor { 0, 0, 0, 1 });
        value->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        value->setAdjustsFontSizeToFitWidth(true);
        cell.contentView().addSubview(value);
    }
    cell.setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
}

RefPtr<UITableViewCell> DocumentNewToolsViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    // The limit is the full table, not the number of rows now shown.
    if (path.section != 0 || path.row < 0 || path.row >= long(std::size(kToolsRows)))
        return nullptr;
    Ref<UITableViewCell> cell = UITableViewCell::Create(UITableViewCellStyle::kDefault, "Cell");
    // The frame has to be set before setupCell, which takes the value label's height from it.
    cell->setFrame({ 0, 0, table.bounds().width, UITableViewCell::kDefaultRowHeight });
    cell->layoutIfNeeded();
    const ToolsRow& row = kToolsRows[path.row];
    cell->textLabel().setText(ToolsText(row.key));
    cell->textLabel().setAdjustsFontSizeToFitWidth(true);
    cell->imageView().setImage(imageNamed(row.image));
    if (isSwitchRow(path.row)) {
        Ref<UISwitch> control = UISwitch::Create();
        // Only the three switch rows get here, so the last choice in this and the next expression
        // means the markers row.
        const long tag = path.row == kSpellCheckRow ? kSpellCheckSwitchTag
            : path.row == kWordCountRow             ? kWordCountSwitchTag
                                                    : kMarkersSwitchTag;
        const bool on = path.row == kSpellCheckRow ? m_spellCheckEnabled
            : path.row == kWordCountRow            ? m_wordCountEnabled
                                                   : m_markersEnabled;
        control->setTag(tag);
        control->setOn(on);
        // The handler holds the menu as a plain pointer and may run after the menu is gone. It
        // therefore uses that pointer only once the weak flag has been locked and still reads
        // true.
        std::weak_ptr<bool> alive = m_alive;
        DocumentNewToolsViewController* self = this;
        control->addTarget(
            this,
            [self, alive, tag](UIControl& sender, UIEvent*) {
                auto live = alive.lock();
                if (!live || !*live)
                    return;
                // The state is read from the switch when the event comes, not from the value it
                // had when the cell was made.
                const bool state = static_cast<UISwitch&>(sender).isOn();
                if (tag == kSpellCheckSwitchTag)
                    self->spellCheckEnabledChanged(state);
                else if (tag == kWordCountSwitchTag)
                    self->wordCountEnabledChanged(state);
                else
                    self->markersEnabledChanged(state);
            },
            kUIControlEventValueChanged);
        cell->setAccessoryView(control.get());
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    } else if (path.row == kViewRow) {
        // This creates the label that the next line looks up, so it has to come first.
        setupCell(*cell);
        if (auto* value = dynamic_cast<UILabel*>(cell->contentView().viewWithTag(kViewValueLabelTag)))
            value->setText(viewDescFromCurrentView());
        // This only turns off the highlight: willSelectRowAtIndexPath still lets the row be
        // chosen.
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    } else {
        cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
    }
    return cell;
}

std::optional<UIIndexPath> DocumentNewToolsViewController::willSelectRowAtIndexPath(UITableView&, UIIndexPath path)
{
    // Switch rows refuse selection, so a tap beside the switch does nothing and the state changes
    // only through the control.
    if (path.section != 0 || isSwitchRow(path.row) || path.row < 0 || path.row > kSaveAsRow)
        return std::nullopt;
    return path;
}

void DocumentNewToolsViewController::popMenu(bool animated)
{
    if (UINavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(animated);
}

void DocumentNewToolsViewController::didSelectRowAtIndexPath(UITableView&, UIIndexPath path)
{
    if (path.section != 0 || !m_viewDelegate)
        return;
    // Popping the menu can release the navigation controller's hold on it, so this reference keeps
    // it alive until the method returns.
    Ref<DocumentNewToolsViewController> protect(*this);
    DocumentNewToolsViewControllerDelegate& editor = *m_viewDelegate;
    const bool phone = !onPad();
    switch (path.row) {
    case kFindRow:
        // On the phone the menu leaves before the search starts, as it does for "Go to" and Save
        // As; print and ruler call the editor first and pop afterwards. On the pad the menu never
        // pops itself here.
        if (phone)
            popMenu(true);
        editor.searchChosen();
        break;
    case kPrintRow:
        editor.printChosen();
        if (phone)
            popMenu(true);
        break;
    case kViewRow: {
        Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
        chooser->title = String::Create(ToolsText(u"View style"))->UTF8();
        chooser->preferredContentSize = { kSubpageWidth, kSubpageHeight };
        // The values 0 for screen and 1 for page layout are a contract with
        // wrapToScreenChangedXXX, which takes 0 as wrap to screen. The setValue call below uses
        // the same pair to mark the stored style.
        chooser->setSelections(
            { SelectionObject::selectionObjectWithName(*String::Create(ToolsText(u"Screen layout")), 0),
                SelectionObject::selectionObjectWithName(*String::Create(ToolsText(u"Page layout")), 1) });
        chooser->setValue(StoredWrapToScreen(m_viewDelegate) ? 0 : 1);
        chooser->setExitPageTarget(this);
        chooser->setExitPageAction(&ChooserExit);
        if (UINavigationController* navigation = navigationController())
            navigation->loadAndPushViewController(*chooser, true);
        break;
    }
    case kTrackChangesRow: {
        Ref<TrackChangesOptionsViewController> review = TrackChangesOptionsViewController::initWithStyle();
        review->preferredContentSize = { kSubpageWidth, kSubpageHeight };
        review->setViewDelegate(m_viewDelegate);
        review->title = String::Create(ToolsText(u"Track Changes"))->UTF8();
        if (UINavigationController* navigation = navigationController())
            navigation->pushViewController(*review, true);
        break;
    }
    case kGotoRow:
        if (phone)
            popMenu(true);
        editor.gotoChosen();
        break;
    case kRulerRow:
        editor.beginRulerEditing();
        if (phone)
            popMenu(true);
        break;
    case kSaveAsRow:
        if (phone)
            popMenu(false);
        editor.saveAs();
        break;
    default:
        break;
    }
}

void DocumentNewToolsViewController::wrapToScreenChangedXXX(GenericChooserViewController& chooser)
{
    // Stored before the delegate call further down, which passes only the menu.
    m_wrapToScreenEnabled = chooser.value() == 0;
    tableView().reloadData();
    // The delegate call and the pops can both drop the menu, which is still used after them.
    Ref<DocumentNewToolsViewController> protect(*this);
    if (m_viewDelegate)
        m_viewDelegate->wrapToScreenChanged(*this);
    UINavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // On the pad one pop removes the chooser and shows the menu again. On the phone the loop goes
    // on to the editor's screen: with editor, menu and chooser on the stack it pops twice. It also
    // stops at the last controller or when a pop gives nothing back, so it ends even if the
    // editor's screen is not on the stack.
    if (onPad()) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    // Back to the editor's own screen: everything above it goes.
    while (navigation->topViewController() && navigation->topViewController() != m_delegateScreen
        && navigation->viewControllers().size() > 1)
        if (!navigation->popViewControllerAnimated(true))
            break;
}

void DocumentNewToolsViewController::spellCheckEnabledChanged(bool on)
{
    // Unlike setSpellCheckEnabled, which only stores the value, this also tells the delegate; the
    // same split holds for the word count and markers.
    m_spellCheckEnabled = on;
    if (m_viewDelegate)
        m_viewDelegate->spellCheckChanged(*this);
}

void DocumentNewToolsViewController::wordCountEnabledChanged(bool on)
{
    m_wordCountEnabled = on;
    if (m_viewDelegate)
        m_viewDelegate->wordCountChanged(*this);
}

void DocumentNewToolsViewController::markersEnabledChanged(bool on)
{
    m_markersEnabled = on;
    if (m_viewDelegate)
        m_viewDelegate->markersEnabledChanged(*this);
}

} // namespace kelmo
