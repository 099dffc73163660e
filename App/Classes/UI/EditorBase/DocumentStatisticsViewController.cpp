/*
 * Counts a document's text and shows the result as a small grouped table. A factory stores a plain
 * pointer to one of two document kinds, so the document must live as long as the panel may count.
 * countDocument reads whichever pointer is set and fills the public count fields. row then pairs a
 * field with its label key, and cellForRowAtIndexPath draws that pair. Nothing is counted while
 * cells are drawn, so a changed document shows its new numbers only at the next appearance.
 */
#include "App/Classes/UI/EditorBase/DocumentStatisticsViewController.h"

#include "App/Classes/Adaptors/QuvWordAdaptors.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UIViewController.h"

#include <string>

namespace kelmo {

// ---- The statistics panel ----

Ref<DocumentStatisticsViewController> DocumentStatisticsViewController::initWithDocument(wp::Document& document)
{
    Ref<DocumentStatisticsViewController> panel = adoptRef(new DocumentStatisticsViewController());
    panel->m_document = &document;
    return panel;
}

Ref<DocumentStatisticsViewController> DocumentStatisticsViewController::initWithDocument1(Document1& document)
{
    Ref<DocumentStatisticsViewController> panel = adoptRef(new DocumentStatisticsViewController());
    panel->m_document1 = &document;
    return panel;
}

void DocumentStatisticsViewController::countDocument()
{
    QuvAdaptors::DocumentStats stats;
    if (m_document) {
        // The converted copy lives only for the count: its formatting
        // would be made and released unread.
        Ref<Document1> converted = wp::Document1FromDocument(*m_document, nullptr, wp::ConversionScope::kText);
        QuvAdaptors::documentStats(*converted, stats, false);
    } else if (m_document1) {
        QuvAdaptors::documentStats(*m_document1, stats, false);
    }
    wordCount = stats.words;
    nonWSCharCount = stats.nonWhiteSpace;
    spaceCharCount = stats.whiteSpace;
    paragraphs = stats.paragraphs;
    lines = 0;
}

void DocumentStatisticsViewController::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    title = Bundle::LocalizedString(u"WORD_COUNT", u"Quv_Localizable")->UTF8();
    // The handler holds a plain pointer: a counted reference here would let the controller and its
    // own button keep each other alive.
    DocumentStatisticsViewController* self = this;
    navigationItem().setRightBarButtonItem(
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemDone, [self](UIBarButtonItem&) {
            self->done();
        }).get());
}

void DocumentStatisticsViewController::viewWillAppear(bool animated)
{
    // The count comes before the reload, because the cells read the fields it fills.
    countDocument();
    UITableViewController::viewWillAppear(animated);
    tableView().reloadData();
}

void DocumentStatisticsViewController::done()
{
    // Inside a navigation controller that controller is the one presented, so it is the one to
    // dismiss. When nothing presents it, Done does nothing.
    UIViewController* shown = navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    if (shown->presentingViewController())
        shown->dismissViewControllerAnimated(true);
}

std::optional<std::u16string> DocumentStatisticsViewController::titleForHeaderInSection(UITableView&, long)
{
    return Bundle::LocalizedString(u"STATISTICS", u"Quv_Localizable")->Str();
}

std::pair<std::u16string, uint64_t> DocumentStatisticsViewController::row(long index) const
{
    switch (index) {
    case 0:
        return { u"WORDS", wordCount };
    case 1:
        return { u"CHARACTERS_NO_SPACES", nonWSCharCount };
    // Widened before the addition, since two 32-bit counts can pass the 32-bit limit:
    // 4,000,000,000 and 500,000,000 give 4,500,000,000 here, where a 32-bit sum would wrap to
    // 205,032,704.
    case 2:
        return { u"CHARACTERS_WITH_SPACES", uint64_t(nonWSCharCount) + spaceCharCount };
    // Index 3 is the last row the table asks for; other values land here too.
    default:
        return { u"PARAGRAPHS", paragraphs };
    }
}

RefPtr<UITableViewCell> DocumentStatisticsViewController::cellForRowAtIndexPath(
    UITableView& table, UIIndexPath indexPath)
{
    // A reused cell still carries another row's texts, so both labels are set again below.
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = UITableViewCell::Create(UITableViewCellStyle::kValue1, "Cell");
    const auto [key, value] = row(indexPath.row);
    cell->textLabel().setText(Bundle::LocalizedString(key, u"Quv_Localizable")->Str());
    // Decimal digits are ASCII, so widening each byte gives valid UTF-16.
    const std::string digits = std::to_string(value);
    if (UILabel* detail = cell->detailTextLabel())
        detail->setText(std::u16string(digits.begin(), digits.end()));
    return cell;
}

} // namespace kelmo
