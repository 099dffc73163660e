#pragma once

// The plain-text editor's small panels: the tools panel (one "Check
// Spelling" switch) and the statistics panel (words, characters and
// paragraphs of a document). Each answers its owner through a target and
// an action, never retaining the target.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/EditorBase/DocumentStatisticsViewController.h"
#include "App/Classes/UI/Choosers/TableChooserView.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITextField.h"

#include <cstdint>
#include <functional>

namespace kelmo {

class Document1;

class DocumentToolsViewController final : public UITableViewController {
public:
    static constexpr long kSwitchTag = 10001;
    static constexpr double kSwitchWidth = 55;
    // The target the switch's new state goes to.
    using Action = std::function<void(Object& target, bool on)>;

    static Ref<DocumentToolsViewController> initWithStyle(UITableViewStyle style)
    {
        return adoptRef(new DocumentToolsViewController(style));
    }

    bool spellCheckEnabled = false;
    Object* spellCheckChangedTarget = nullptr;
    Action spellCheckChangedAction;

    void viewDidLoad() override;
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath) override { return std::nullopt; }
    // Tells the target, then closes the panel.
    void spellCheckEnabledChanged(UISwitch& control);
    void closeTools();

private:
    explicit DocumentToolsViewController(UITableViewStyle style) : UITableViewController(style) { }
};

// The search form: the text to find and the Yes/No options whole word
// and match case. Search pops the form, then tells exitPageTarget; Cancel
// pops it, then tells cancelTarget when an action is set.
class SearchReplaceViewController final : public UITableViewController, public UITextFieldDelegate {
public:
    static constexpr double kPopoverWidth = 320, kPopoverHeight = 300;
    using ExitAction = std::function<void(Object& target, SearchReplaceViewController& form)>;
    using CancelAction = std::function<void(Object& target)>;

    // Grouped whatever style is asked for.
    static Ref<SearchReplaceViewController> initWithStyle(UITableViewStyle)
    {
        return adoptRef(new SearchReplaceViewController());
    }

    Object* exitPageTarget = nullptr;
    ExitAction exitPageAction;
    Object* cancelTarget = nullptr;
    CancelAction cancelAction;
    UIViewController* searchOptionViewController = nullptr;
    UIViewController* searchCaseSensitivityViewController = nullptr;

    std::u16string GetSearchText() const { return m_searchText ? m_searchText->text() : std::u16string(); }
    bool wholeWord() const { return m_wholeWordButton && m_wholeWordButton->selectedSegmentIndex() == 0; }
    bool caseSensitive() const
    {
        return m_caseSensitivityButton && m_caseSensitivityButton->selectedSegmentIndex() == 0;
    }
    UITextField* searchText() const { return m_searchText.get(); }
    UISegmentedControl* wholeWordButton() const { return m_wholeWordButton.get(); }
    UISegmentedControl* caseSensitivityButton() const { return m_caseSensitivityButton.get(); }
    GraphicsSize popoverSize() const { return { kPopoverWidth, kPopoverHeight }; }

    void viewDidLoad() override;
    void search();
    void cancel();
    void reload() { tableView().reloadData(); }
    static void setupCell(UITableViewCell& cell, const std::u16string& text, const GraphicsColor* colour);

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 1 : 2; }
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override
    {
        return indexPath.section == 0 ? 30.0 : 50.0;
    }
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override
    {
        return indexPath.section == 0 ? std::nullopt : std::optional<UIIndexPath>(indexPath);
    }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;
    bool textFieldShouldReturn(UITextField& field) override;

private:
    SearchReplaceViewController() : UITableViewController(UITableViewStyle::kGrouped) { }
    // Pops the form from its navigation controller.
    void pop();
    RefPtr<UITextField> m_searchText;
    RefPtr<UISegmentedControl> m_wholeWordButton;
    RefPtr<UISegmentedControl> m_caseSensitivityButton;
};

// The "Create Table" picker: the chooser of example tables filling its
// view. A pick stores a copy of the example's record, pops the picker and
// tells exitPageTarget once; Cancel pops it and tells cancelTarget when an
// action is set.
class CreateTableViewController final : public BaseViewController, public PageableTableChooserViewDelegate {
public:
    static constexpr double kPopoverWidth = 320, kPopoverHeight = 300;
    using ExitAction = std::function<void(Object& target, CreateTableViewController& picker)>;
    using CancelAction = std::function<void(Object& target)>;

    static Ref<CreateTableViewController> init() { return adoptRef(new CreateTableViewController()); }

    int32_t m_iRows = 0;
    int32_t m_iColumns = 0;
    Object* exitPageTarget = nullptr;
    ExitAction exitPageAction;
    UIViewController* cancelTarget = nullptr;
    CancelAction cancelAction;
    const std::optional<wp::TableProperties>& tableProperties() const { return m_tableProperties; }
    PageableTableChooserView* chooser() const { return m_chooser.get(); }
    GraphicsSize popoverSize() const { return { kPopoverWidth, kPopoverHeight }; }

    void loadView() override;
    void tableWasSelected(const wp::TableProperties& record) override;
    void createTable();
    void cancel();
    bool shouldAutorotateToInterfaceOrientation(int) const { return false; }

private:
    CreateTableViewController() = default;
    void pop();
    RefPtr<PageableTableChooserView> m_chooser;
    std::optional<wp::TableProperties> m_tableProperties;
    bool m_confirmed = false;
};

} // namespace kelmo
