// The toolkit's additions to the UI layer: version texts, ancestors by
// class, the stoppable walk of a view tree, and the header and footer view
// of a page.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/PageView/HeaderAndFooterContentView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Each test builds small view trees, bars, tables or pickers of its own and compares what the
// helpers return with values worked out by hand. Several tests run a table of cases through one
// loop, so a new case is one more row there. Helpers that climb or walk a tree are checked against
// trees whose shape the test sets up first. AdditionsSource serves one test as the data source of
// both the table and the picker, and its count of cell requests shows how much a helper made the
// table load again.
TEST(AppUIKitAdditions, VersionAndBuildTexts)
{
    struct Case {
        const char *version, *build, *text;
    };
    // The build goes in brackets when its text differs from the version's. The comparison is of
    // characters, not numbers, so "6.4.0" counts as different from "6.4". Two empty texts are
    // equal and give an empty result without brackets.
    const Case cases[] = {
        { "6.4", "6.4", "6.4" },
        { "6.4", "412", "6.4 (412)" },
        { "6.4", "6.4.0", "6.4 (6.4.0)" },
        { "", "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(appVersionAndBuild(c.version, c.build), c.text);
    EXPECT_FALSE(appVersion().empty());
    // Both sides read the running app's own texts, so this holds whatever version is set.
    EXPECT_EQ(appVersionAndBuild(), appVersionAndBuild(appVersion(), appBuild()));
}

TEST(AppUIKitAdditions, AncestorsByClass)
{
    Ref<UIView> root = UIView::Create();
    Ref<UILabel> label = UILabel::Create();
    Ref<UIView> leaf = UIView::Create();
    // The tree is root, then label, then leaf, so the nearest ancestor of leaf is the label.
    root->addSubview(*label);
    label->addSubview(*leaf);
    EXPECT_EQ(superviewOfClass<UILabel>(*leaf), label.get());
    // A label is also a UIView, so the climb ends at the first ancestor of the class or of one
    // derived from it, and does not go on to root.
    EXPECT_EQ(superviewOfClass<UIView>(*leaf), label.get());
    EXPECT_EQ(superviewOfClass<UILabel>(*label), nullptr); // never the view itself
    EXPECT_EQ(superviewOfClass<UIView>(*root), nullptr);
}

TEST(AppUIKitAdditions, TheWalkVisitsParentsFirstAndStopsWhenAsked)
{
    // root: a (a1, a2), b
    Ref<UIView> root = UIView::Create(), a = UIView::Create(), a1 = UIView::Create(), a2 = UIView::Create(),
                b = UIView::Create();
    // Tags 1 to 5 are given in the order the walk should take: root, a, a1, a2, b. The expected
    // lists below can then be read as paths.
    long tag = 1;
    for (UIView* v : { root.get(), a.get(), a1.get(), a2.get(), b.get() })
        v->setTag(tag++);
    root->addSubview(*a);
    a->addSubview(*a1);
    a->addSubview(*a2);
    root->addSubview(*b);
    struct Case {
        // The value 0 matches no tag, so that case walks the whole tree.
        long stopAt;
        std::vector<long> visited;
    };
    // Stopping at 2 keeps a's children from being visited. Stopping at 3 leaves out a2 as well as
    // b, so a stop ends the whole walk and not just the branch it was asked in.
    const Case cases[] = { { 0, { 1, 2, 3, 4, 5 } }, { 2, { 1, 2 } }, { 3, { 1, 2, 3 } }, { 1, { 1 } } };
    for (const Case& c : cases) {
        std::vector<long> visited;
        Ref<String> info = String::Create(u"info");
        RefPtr<Object> result = iterateWithTarget(
            *root,
            [&](UIView& v, ViewWalkRecord& record) {
                // The last argument of the call reaches the callback as the same object, compared
                // by pointer.
                EXPECT_EQ(record.userInfo, info.get());
                visited.push_back(v.tag());
                if (v.tag() == c.stopAt) {
                    // Whatever the callback leaves in the record's result is what the walk hands
                    // back to its caller.
                    record.result = String::Create(u"found");
                    record.stop = true;
                }
            },
            info.get());
        EXPECT_EQ(visited, c.visited);
        // Without a stop no result was ever stored, so the walk answers null. A caller can tell
        // "not found" by that.
        EXPECT_EQ(result != nullptr, c.stopAt != 0);
    }
}

TEST(AppUIKitAdditions, HeaderAndFooterViewKnowsItsPageOnlyWhileInIt)
{
    Ref<HeaderAndFooterContentView> view = HeaderAndFooterContentView::init();
    EXPECT_FALSE(view->isOpaque());
    EXPECT_EQ(view->mPageView(), nullptr);
    Ref<UIView> page = UIView::Create({ 0, 0, 612, 792 });
    Ref<UIView> content = UIView::Create({ 0, 0, 612, 792 });
    page->addSubview(*content);
    content->addSubview(*view);
    // The view lies two levels below the page here, inside content, so it need not be a direct
    // subview to answer for the page.
    view->setMPageView(page.get());
    EXPECT_EQ(view->mPageView(), page.get());
    // Taken out of the page, it no longer answers for it.
    view->removeFromSuperview();
    EXPECT_EQ(view->mPageView(), nullptr);
    // The page is not set a second time. Putting the view back is enough, so removal hides the
    // page from the getter without making the view forget it.
    page->addSubview(*view);
    EXPECT_EQ(view->mPageView(), page.get());
}

TEST(AppUIKitAdditions, ItemsByTag)
{
    struct Case {
        const char* what;
        std::vector<long> tags; // the items there first, by tag
        long resetTag;
        // The index counts only when no item holds the tag. A value past the end, such as 5 in a
        // list of two, appends.
        size_t index;
        std::vector<long> after; // tags of the items after the reset, new item as -1
    };
    const Case cases[] = {
        { "no item holds the tag: inserted at the index", { 1, 2 }, 7, 1, { 1, -1, 2 } },
        { "past the end: last", { 1, 2 }, 7, 5, { 1, 2, -1 } },
        { "into an empty list", {}, 7, 0, { -1 } },
        { "another item holds the tag: it goes, the new one does not come", { 1, 7, 2 }, 7, 0, { 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<UINavigationItem> navigation = UINavigationItem::Create();
        for (long tag : c.tags) {
            Ref<UIBarButtonItem> item = UIBarButtonItem::itemWithTitle("item");
            item->tag = tag;
            navigation->leftBarButtonItems.push_back(item);
        }
        Ref<UIBarButtonItem> added = UIBarButtonItem::itemWithTitle("new");
        navigation->resetLeftBarButtonItem(added, c.resetTag, c.index);
        // The new item is told apart by identity and written as -1, because its tag could equal
        // that of an item that was there before.
        std::vector<long> after;
        for (const Ref<UIBarButtonItem>& item : navigation->leftBarButtonItems)
            after.push_back(item.get() == added.get() ? -1 : item->tag);
        EXPECT_EQ(after, c.after);
        // The same item again with its tag changes nothing.
        if (navigation->leftBarButtonItemWithTag(c.resetTag) == added.get()) {
            // Index 0 differs from where the item sits in the first two cases. Were it taken out
            // and inserted again, { 1, -1, 2 } would become { -1, 1, 2 }.
            navigation->resetLeftBarButtonItem(added, c.resetTag, 0);
            std::vector<long> again;
            for (const Ref<UIBarButtonItem>& item : navigation->leftBarButtonItems)
                again.push_back(item.get() == added.get() ? -1 : item->tag);
            EXPECT_EQ(again, c.after);
        }
    }
}

TEST(AppUIKitAdditions, AViewFindsItsControllerUpTheChain)
{
    UITestHarness harness;
    Ref<UIViewController> controller = UIViewController::Create();
    Ref<UIView> inner = UIView::Create(), deeper = UIView::Create();
    // The chain runs from deeper to inner, then to the controller's own view, and from there to
    // the controller.
    controller->view()->addSubview(*inner);
    inner->addSubview(*deeper);
    struct Case {
        const char* what;
        UIView* view;
        UIViewController* expected;
    };
    Ref<UIView> loose = UIView::Create();
    const Case cases[] = {
        { "the controller's own view", controller->view(), controller.get() },
        { "two levels down", deeper.get(), controller.get() },
        { "a view of no controller", loose.get(), nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.view->viewController(), c.expected) << c.what;
}

// One object stands in for three roles: rows of the table, rows of the picker and the picker's
// titles. Table and picker both have three rows.
struct AdditionsSource : UITableViewDataSource, UIPickerViewDataSource, UIPickerViewDelegate {
    // Counts the cells asked for. Tests compare it before and after a call instead of relying on
    // an absolute number, which depends on how often the table loads.
    long reloads = 0;
    long numberOfRowsInSection(UITableView&, long) override { return 3; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        ++reloads;
        Ref<UITableViewCell> cell = cellWithStyle(UITableViewCellStyle::kValue1, "c");
        Ref<UIView> inner = UIView::Create({ 0, 0, 10, 10 });
        // The row is written into the tag, so row 1 can be found again from the table as tag 101.
        inner->setTag(100 + p.row);
        cell->contentView().addSubview(inner);
        return cell;
    }
    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long numberOfRowsInComponent(UIPickerView&, long) override { return 3; }
    std::optional<std::u16string> titleForRow(UIPickerView&, long row, long) override
    {
        static const char16_t* titles[] = { u"Arial", u"Times", u"Arial" };
        return titles[row];
    }
};

TEST(AppUIKitAdditions, TablesCellsPopoversItemsAndPickers)
{
    UITestHarness harness;
    AdditionsSource source;
    Ref<UITableView> table = tableWithFrame({ 0, 0, 320, 400 }, UITableViewStyle::kGrouped);
    EXPECT_EQ(table->style(), UITableViewStyle::kGrouped);
    table->setDataSource(&source);
    harness.window().addSubview(table);
    // The cells come from the source, so the search for tag 101 has to wait until the source is
    // set and the rows are loaded.
    table->reloadData();
    UIView* inner = table->viewWithTag(101);
    ASSERT_TRUE(inner);
    UITableViewCell* cell = tableViewCell(*inner);
    ASSERT_TRUE(cell);
    EXPECT_EQ(tableView(*cell), table.get());
    // Section 0, row 1: the same row that tag 101 was made from.
    EXPECT_EQ(table->indexPathForCell(*cell), (UIIndexPath { 0, 1 }));
    // Its own row is asked again.
    const long before = source.reloads;
    updateWithRowAnimation(*cell, UITableViewRowAnimation::kFade);
    // One more request out of three rows shows that the single row was loaded again, not the
    // table.
    EXPECT_EQ(source.reloads, before + 1);
    // A view in no cell: none, and the line goes to standard error only.
    Ref<UIView> loose = UIView::Create();
    testing::internal::CaptureStdout();
    EXPECT_EQ(tableViewCell(*loose), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    Ref<UITableViewCell> detached = cellWithStyle(UITableViewCellStyle::kDefault, "x");
    // This cell belongs to no table, so there is no row to update. The call has to return quietly,
    // and reaching the next line is the check.
    updateWithRowAnimation(*detached, UITableViewRowAnimation::kNone);
    EXPECT_EQ(tableControllerWithStyle(UITableViewStyle::kPlain)->tableStyle(), UITableViewStyle::kPlain);

    Ref<UIViewController> content = UIViewController::Create();
    Ref<UIPopoverController> popover = popoverWithContentViewController(content);
    EXPECT_EQ(&popover->contentViewController(), content.get());

    Ref<UIBarButtonItem> item = itemWithImage(nullptr, UIBarButtonItem::Style::kBordered);
    EXPECT_EQ(item->style, UIBarButtonItem::Style::kBordered);
    // An unknown picture name still gives a usable item, only without an image.
    Ref<UIBarButtonItem> missing = itemWithImageNamed("no-such-picture.png", UIBarButtonItem::Style::kPlain);
    EXPECT_FALSE(missing->image);
    setImageNamed(missing, "no-such-picture");
    EXPECT_FALSE(missing->image);

    Ref<UIPickerView> picker = UIPickerView::Create();
    picker->setDataSource(&source);
    picker->setDelegate(&source);
    // "Arial" is the title of rows 0 and 2, and the first match wins.
    EXPECT_EQ(indexOfString(picker, u"Arial"), 0);
    EXPECT_EQ(indexOfString(picker, u"Times"), 1);
    // Upper and lower case count as different.
    EXPECT_EQ(indexOfString(picker, u"times"), kNotFound);
    // Row 1 is chosen because it is not the first: if a refused row below reset the picker to 0,
    // the last check would notice.
    safeSelectRow(picker, 1, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    // Not found, and past the count: the picker keeps its row.
    safeSelectRow(picker, kNotFound, 0, false);
    safeSelectRow(picker, 7, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
}

TEST(AppUIKitAdditions, SegmentsFromItemsAndNamesSafeTextsAndLegacyTints)
{
    RefPtr<UIImage> picture = imageNamed("46.png");
    ASSERT_TRUE(picture) << "a pattern picture of the resources";
    // The kind of each entry decides the segment: text gives a title, an image gives a picture. An
    // empty text still takes up a segment, so segment numbers match positions in the list.
    Ref<UISegmentedControl> mixed = segmentsWithItems({ std::u16string(u"Rows"), picture, std::u16string(u"") });
    ASSERT_EQ(mixed->numberOfSegments(), 3u);
    EXPECT_EQ(mixed->titleForSegmentAtIndex(0), u"Rows");
    EXPECT_EQ(mixed->imageForSegmentAtIndex(0), nullptr);
    EXPECT_EQ(mixed->imageForSegmentAtIndex(1), picture.get());
    EXPECT_EQ(mixed->titleForSegmentAtIndex(2), u"");
    EXPECT_EQ(mixed->selectedSegmentIndex(), UISegmentedControl::kNoSegment);
    EXPECT_EQ(segmentsWithItems({})->numberOfSegments(), 0u);

    // Names in order; one with no picture keeps its segment, without one.
    Ref<UISegmentedControl> named = segmentsWithImageNames({ "46", "no-such-picture", "15.png" });
    ASSERT_EQ(named->numberOfSegments(), 3u);
    ASSERT_TRUE(named->imageForSegmentAtIndex(0));
    // The name "46" without its ending finds a picture as wide as the one loaded from "46.png".
    EXPECT_EQ(named->imageForSegmentAtIndex(0)->GetSize().width, picture->GetSize().width);
    EXPECT_EQ(named->imageForSegmentAtIndex(1), nullptr);
    EXPECT_TRUE(named->imageForSegmentAtIndex(2));

    // Plain characters; a null text clears.
    Ref<MutableAttributedString> text = MutableAttributedString::Create(u"Bold \U0001D11E");
    Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::kSystem);
    button->setTitle(u"Normal");
    setSafeAttributedTitle(button, text.get(), kUIControlStateHighlighted);
    // The last character needs two UTF-16 units, so a copy that counted characters instead of
    // units would cut it in half.
    EXPECT_EQ(button->titleForState(kUIControlStateHighlighted), std::optional<std::u16string>(u"Bold \U0001D11E"));
    EXPECT_EQ(button->titleForState(kUIControlStateNormal), std::optional<std::u16string>(u"Normal"));
    setSafeAttributedTitle(button, nullptr, kUIControlStateHighlighted);
    EXPECT_EQ(button->titleForState(kUIControlStateHighlighted), std::optional<std::u16string>(u"Normal"))
        << "the normal title stands in again";
    Ref<UITextView> view = UITextView::Create({ 0, 0, 200, 100 });
    setSafeAttributedText(view, text.get());
    EXPECT_EQ(view->text(), u"Bold \U0001D11E");
    // Null empties the text view; it does not mean "leave as it is".
    setSafeAttributedText(view, nullptr);
    EXPECT_EQ(view->text(), u"");

    // The legacy setters leave every tint as it was.
    const GraphicsColor red { 1, 0, 0, 1 };
    // A segmented control reports a tint even when none was set, so the old one is remembered for
    // comparison. The toolbar, bar and item below start without a tint and must still have none.
    const GraphicsColor before = mixed->tintColor();
    setLegacyTintColor(mixed, red);
    EXPECT_EQ(mixed->tintColor().red, before.red);
    EXPECT_EQ(mixed->tintColor().blue, before.blue);
    Ref<UIToolbar> toolbar = UIToolbar::Create({ 0, 0, 320, 44 });
    setLegacyTintColor(toolbar, red);
    EXPECT_FALSE(toolbar->tintColor().has_value());
    Ref<UINavigationBar> bar = UINavigationBar::Create();
    setLegacyTintColor(bar, red);
    EXPECT_FALSE(bar->tintColor().has_value());
    Ref<UIBarButtonItem> item = itemWithImage(nullptr, UIBarButtonItem::Style::kPlain);
    setLegacyTintColor(item, red);
    EXPECT_FALSE(item->tintColor.has_value());
}

} // namespace
} // namespace kelmo
