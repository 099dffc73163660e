/*
 * Builds the spelling switch panel, the search form and the table picker, and reports what the
 * user chose to the owner. A control's handler records the choice, takes the panel off the screen
 * and calls the std::function the owner has set; the owner gets the result as an argument or reads
 * it from the controller it is handed. Targets are plain pointers, so an owner must stay alive, or
 * clear them, for as long as a panel can still answer. The spelling switch reports before it
 * closes, while the other two pop first and report afterwards.
 */
#include "App/Classes/WordProcessor/Editor/DocumentPanels.h"

#include "App/Classes/Adaptors/QuvWordAdaptors.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/UITableViewCell.h"

#include <string>

namespace kelmo {

namespace {

// When the lookup gives null the key itself is returned, so a label shows the English key rather
// than nothing.
std::u16string PanelText(std::u16string_view key)
{
    RefPtr<String> text = Bundle::LocalizedString(key, u"Quv_Localizable");
    return text ? std::u16string(text->View()) : std::u16string(key);
}

} // namespace

// ---- The tools panel ----

void DocumentToolsViewController::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    title = String::Create(PanelText(u"Check Spelling"))->UTF8();
    // The handler captures a plain pointer, which does not keep the controller alive; a Ref held
    // by the controller's own bar button would tie the two in a cycle.
    DocumentToolsViewController* self = this;
    navigationItem().setRightBarButtonItem(
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemDone, [self](UIBarButtonItem&) {
            self->closeTools();
        }).get());
}

RefPtr<UITableViewCell> DocumentToolsViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath)
{
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("Cell");
    // The switch is made once per cell and stays with it on reuse, so its action is registered
    // only here; registering on every pass would report one flick several times.
    if (!cell) {
        cell = UITableViewCell::Create(UITableViewCellStyle::kDefault, "Cell");
        Ref<UISwitch> control = UISwitch::Create();
        control->setFrame({ 0, 0, kSwitchWidth, UISwitch::kHeight });
        control->setTag(kSwitchTag);
        DocumentToolsViewController* self = this;
        control->addTarget(
            this,
            [self](UIControl& sender, UIEvent*) { self->spellCheckEnabledChanged(static_cast<UISwitch&>(sender)); },
            kUIControlEventValueChanged);
        cell->contentView().addSubview(*control);
        cell->setAccessoryView(control);
    }
    cell->textLabel().setText(PanelText(u"Check Spelling"));
    cell->textLabel().setAdjustsFontSizeToFitWidth(true);
    cell->imageView().setImage(imageNamed("checkspelling.png"));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    // Set on every pass, since a reused cell still shows the state it had when last displayed.
    if (auto* control = dynamic_cast<UISwitch*>(cell->accessoryView()))
        control->setOn(spellCheckEnabled);
    return cell;
}

void DocumentToolsViewController::spellCheckEnabledChanged(UISwitch& control)
{
    // The action is the owner's code and may drop the last reference to this panel, yet closeTools
    // still reads members after it.
    Ref<DocumentToolsViewController> protect(*this);
    spellCheckEnabled = control.isOn();
    if (spellCheckChangedTarget && spellCheckChangedAction)
        spellCheckChangedAction(*spellCheckChangedTarget, spellCheckEnabled);
    closeTools();
}

void DocumentToolsViewController::closeTools()
{
    // Inside a navigation controller it is that controller which is dismissed, otherwise the panel
    // itself; when neither was presented nothing happens.
    UIViewController* shown = navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    if (shown->presentingViewController())
        shown->dismissViewControllerAnimated(true);
}

} // namespace kelmo

namespace kelmo {

// ---- The search form ----

void SearchReplaceViewController::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    title = String::Create(PanelText(u"Search"))->UTF8();
    tableView().setScrollEnabled(false);
    tableView().setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    SearchReplaceViewController* self = this;
    Ref<UIBarButtonItem> search = UIBarButtonItem::itemWithTitle(String::Create(PanelText(u"Search"))->UTF8(),
        UIBarButtonItem::Style::kDone, [self](UIBarButtonItem&) { self->search(); });
    Ref<UIBarButtonItem> cancel = UIBarButtonItem::itemWithTitle(String::Create(PanelText(u"Cancel"))->UTF8(),
        UIBarButtonItem::Style::kPlain, [self](UIBarButtonItem&) { self->cancel(); });
    navigationItem().setRightBarButtonItem(search.get());
    navigationItem().setLeftBarButtonItem(cancel.get());
}

std::optional<std::u16string> SearchReplaceViewController::titleForHeaderInSection(UITableView&, long section)
{
    if (section != 0)
        return std::nullopt;
    return PanelText(u"Search For");
}

RefPtr<UITableViewCell> SearchReplaceViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    // A new cell each time; the controls are made once and moved in, so
    // they keep their state across reloads.
    Ref<UITableViewCell> cell = UITableViewCell::Create(UITableViewCellStyle::kDefault, "Cell");
    // These must match heightForRowAtIndexPath: 30 for the text row, 50 for the option rows. With
    // a width of 300 the text field becomes 260 by 15, and a Yes/No control starts at x 150, 120
    // wide and 45 high.
    const double height = indexPath.section == 0 ? 30 : 50;
    const double width = std::max(0.0, table.bounds().width - 2 * UITableViewCell::kGroupedInset);
    cell->setFrame({ 0, 0, width, height });
    if (indexPath.section == 0) {
        // Focus is asked for only when the field is made, so a reload does not ask for it again.
        if (!m_searchText) {
            m_searchText = UITextField::Create({ 20, 0, std::max(0.0, width - 40), std::max(0.0, height - 15) });
            m_searchText->setClearButtonMode(UITextFieldViewMode::kAlways);
            m_searchText->setDelegate(this);
            m_searchText->becomeFirstResponder();
        }
        m_searchText->removeFromSuperview();
        cell->addSubview(*m_searchText);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
        return cell;
    }
    // A reference to the member itself, so the control made below is stored where wholeWord() or
    // caseSensitive() later reads it.
    RefPtr<UISegmentedControl>& control = indexPath.row == 0 ? m_wholeWordButton : m_caseSensitivityButton;
    if (!control) {
        control = UISegmentedControl::CreateWithTitles(
            { PanelText(u"Yes"), PanelText(u"No") }, { width / 2, 5, std::max(0.0, width / 2 - 30), height - 5 });
        // Index 1 is No: both options start off, as the getters count only index 0 as set.
        control->setSelectedSegmentIndex(1);
    }
    cell->textLabel().setText(PanelText(indexPath.row == 0 ? u"Whole word" : u"Match case"));
    control->removeFromSuperview();
    cell->contentView().addSubview(*control);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    return cell;
}

bool SearchReplaceViewController::textFieldShouldReturn(UITextField& field)
{
    // Return only gives up the keyboard focus; the search starts from the bar button.
    field.resignFirstResponder();
    return true;
}

void SearchReplaceViewController::setupCell(
    UITableViewCell& cell, const std::u16string& text, const GraphicsColor* colour)
{
    cell.setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
    if (UILabel* detail = cell.detailTextLabel()) {
        detail->setText(text);
        // A null colour means opaque black.
        detail->setTextColor(colour ? *colour : GraphicsColor { 0, 0, 0, 1 });
    }
}

void SearchReplaceViewController::pop()
{
    if (UINavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SearchReplaceViewController::search()
{
    // The pop may release the navigation controller's reference, perhaps the last one, and the
    // action is then handed this form to read the text and options from.
    Ref<SearchReplaceViewController> protect(*this);
    pop();
    if (exitPageTarget && exitPageAction)
        exitPageAction(*exitPageTarget, *this);
}

void SearchReplaceViewController::cancel()
{
    Ref<SearchReplaceViewController> protect(*this);
    pop();
    if (cancelTarget && cancelAction)
        cancelAction(*cancelTarget);
}

// ---- The table picker ----

void CreateTableViewController::loadView()
{
    const GraphicsRect app = UIScreen::mainScreen().applicationFrame();
    UINavigationController* navigation = navigationController();
    const double bar = navigation ? navigation->navigationBar().frame().height : 0;
    // The picker fills what the navigation bar leaves: 460 high with a bar of 44 gives 416, and
    // never less than 0.
    const GraphicsRect frame { 0, 0, app.width, std::max(0.0, app.height - bar) };
    Ref<UIView> root = UIView::Create(frame);
    root->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_chooser = PageableTableChooserView::init(frame);
    m_chooser->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    // From here a pick arrives at tableWasSelected.
    m_chooser->setDelegate(this);
    root->addSubview(*m_chooser);
    setView(root.get());
    title = String::Create(PanelText(u"Create Table"))->UTF8();
}

void CreateTableViewController::tableWasSelected(const wp::TableProperties& record)
{
    // A copy: the chooser's example keeps its own record.
    m_tableProperties = record;
    // The record has to be stored first, because createTable does nothing without one.
    createTable();
}

void CreateTableViewController::pop()
{
    if (UINavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void CreateTableViewController::createTable()
{
    // A second tap while the picker leaves inserts nothing more.
    if (m_confirmed || !m_tableProperties)
        return;
    // Shared with cancel and never reset, so whichever comes first is the picker's only answer. A
    // call without a record returns above and leaves the flag clear, so a later pick or Cancel
    // still works.
    m_confirmed = true;
    Ref<CreateTableViewController> protect(*this);
    pop();
    // The action runs after the pop has been requested and reads the pick through
    // tableProperties().
    if (exitPageTarget && exitPageAction)
        exitPageAction(*exitPageTarget, *this);
}

void CreateTableViewController::cancel()
{
    // A Cancel tapped after a pick, while the picker is still leaving, must neither pop a second
    // controller nor report a cancel for a table already handed over.
    if (m_confirmed)
        return;
    m_confirmed = true;
    Ref<CreateTableViewController> protect(*this);
    pop();
    if (cancelTarget && cancelAction)
        cancelAction(*cancelTarget);
}

} // namespace kelmo
