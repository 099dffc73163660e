#pragma once

// The plain-text editor's small panels: the tools panel (one "Check
// Spelling" switch) and the statistics panel (words, characters and
// paragraphs of a document). Each answers its owner through a target and
// an action, never retaining the target.

#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITableView.h"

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

class DocumentStatisticsViewController final : public UITableViewController {
public:
    static Ref<DocumentStatisticsViewController> controllerWithDocument(wp::Document& document)
    {
        return initWithDocument(document);
    }
    static Ref<DocumentStatisticsViewController> initWithDocument(wp::Document& document);
    static Ref<DocumentStatisticsViewController> controllerWithDocument1(Document1& document)
    {
        return initWithDocument1(document);
    }
    static Ref<DocumentStatisticsViewController> initWithDocument1(Document1& document);

    uint32_t wordCount = 0;
    uint32_t nonWSCharCount = 0;
    uint32_t spaceCharCount = 0;
    uint32_t paragraphs = 0;
    uint32_t lines = 0;

    // Counts the document's text as a reader sees it (no paragraph, cell,
    // picture or field marks); a plain-text document through a converted
    // copy released after the count.
    void countDocument();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void done();
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long) override { return 4; }
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath) override;
    // The row's label key and value.
    std::pair<std::u16string, uint64_t> row(long index) const;

private:
    DocumentStatisticsViewController() : UITableViewController(UITableViewStyle::kGrouped) { }
    wp::Document* m_document = nullptr;
    Document1* m_document1 = nullptr;
};

} // namespace kelmo
