#pragma once

// The statistics panel both editors show: the words, the characters with
// and without spaces and the paragraphs of a plain-text document or of an
// engine document, counted before every appearance.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kelmo {

class Document1;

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
