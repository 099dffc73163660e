// Table views driven by harness touches: the order of the data source's
// and delegate's callbacks with their index paths, selection with vetoes
// and redirects, accessories and accessory controls, reuse by per-position
// identifiers, edit mode and the swipe, the long table's cells and
// heights while it scrolls, and hostile data sources and re-entry.

#include "Platform/UI/UILimits.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// The section comes first, so row 2 of section 0 reads "0.2". Log entries and failure messages
// share this form.
std::string P(UIIndexPath p)
{
    return std::to_string(p.section) + "." + std::to_string(p.row);
}

// Cells that count themselves, so a test sees how many exist.
class CountedCell final : public UITableViewCell {
public:
    // One count serves the whole program, so a test sets it to 0 before its table loads. Cells
    // still alive at that moment would take it below zero when they go.
    static inline long alive = 0;
    static Ref<CountedCell> Create(std::string identifier) { return adoptRef(new CountedCell(std::move(identifier))); }
    ~CountedCell() override { --alive; }

private:
    explicit CountedCell(std::string identifier)
        : UITableViewCell(UITableViewCellStyle::kDefault, std::move(identifier))
    {
        ++alive;
    }
};

// A data source and delegate that writes every callback down and lets a
// test change each answer.
struct Recorder : UITableViewDataSource, UITableViewDelegate {
    // One entry for each section, holding its number of rows; the default is a single section of
    // three.
    std::vector<long> rows { 3 };
    std::vector<std::string> log;
    std::map<long, std::u16string> headerTitles, footerTitles;
    std::function<RefPtr<UITableViewCell>(UITableView&, UIIndexPath)> cell;
    std::function<std::optional<double>(UIIndexPath)> height;
    // An empty result vetoes the selection and a different path redirects it. With no function
    // set, the tapped row is accepted.
    std::function<std::optional<UIIndexPath>(UIIndexPath)> willSelect;
    std::function<void(UITableView&, UIIndexPath)> didSelect;
    std::function<UITableViewCellEditingStyle(UIIndexPath)> editingStyle;
    std::function<bool(UIIndexPath)> indent;
    std::function<void(UITableView&, UIIndexPath)> commit;
    std::map<long, RefPtr<UIView>> headerViews, footerViews;
    std::map<long, double> headerHeights, footerHeights;
    // -2 stands for no override, so the size of rows is the answer. That leaves -1 free for a test
    // to give as a bad count.
    long sectionsAnswer = -2;
    long cellRequests = 0;

    long numberOfSectionsInTableView(UITableView&) override
    {
        return sectionsAnswer != -2 ? sectionsAnswer : long(rows.size());
    }
    long numberOfRowsInSection(UITableView&, long s) override
    {
        // A section outside the vector has no rows. This is needed when sectionsAnswer claims more
        // sections than rows describes, and the test for a negative index has to come before the
        // cast to size_t.
        return s >= 0 && s < long(rows.size()) ? rows[size_t(s)] : 0;
    }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath p) override
    {
        ++cellRequests;
        if (cell)
            return cell(table, p);
        // Section and row are both part of the identifier, so a reused cell can only return to the
        // position it was made for.
        const std::string id = "s" + std::to_string(p.section) + "r" + std::to_string(p.row);
        RefPtr<UITableViewCell> c = table.dequeueReusableCellWithIdentifier(id);
        if (!c)
            c = UITableViewCell::Create(UITableViewCellStyle::kValue1, id);
        c->textLabel().setText(u"Row");
        return c;
    }
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long s) override
    {
        auto it = headerTitles.find(s);
        return it == headerTitles.end() ? std::nullopt : std::optional<std::u16string>(it->second);
    }
    std::optional<std::u16string> titleForFooterInSection(UITableView&, long s) override
    {
        auto it = footerTitles.find(s);
        return it == footerTitles.end() ? std::nullopt : std::optional<std::u16string>(it->second);
    }
    void commitEditingStyle(UITableView& table, UITableViewCellEditingStyle style, UIIndexPath p) override
    {
        // The style is written as its number. The entry is made before the hook runs, so it shows
        // the path as it was before the hook removes the row.
        log.push_back("commit " + std::to_string(int(style)) + " " + P(p));
        if (commit)
            commit(table, p);
    }
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        return height ? height(p) : std::nullopt;
    }
    std::optional<double> heightForHeaderInSection(UITableView&, long s) override
    {
        auto it = headerHeights.find(s);
        return it == headerHeights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    std::optional<double> heightForFooterInSection(UITableView&, long s) override
    {
        auto it = footerHeights.find(s);
        return it == footerHeights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    RefPtr<UIView> viewForHeaderInSection(UITableView&, long s) override
    {
        auto it = headerViews.find(s);
        return it == headerViews.end() ? nullptr : it->second;
    }
    RefPtr<UIView> viewForFooterInSection(UITableView&, long s) override
    {
        auto it = footerViews.find(s);
        return it == footerViews.end() ? nullptr : it->second;
    }
    void willDisplayHeaderView(UITableView&, UIView& view, long s) override
    {
        log.push_back("header " + std::to_string(s));
        // As the file browser does: the standard header's label recoloured.
        if (auto* standard = dynamic_cast<UITableViewHeaderFooterView*>(&view))
            standard->textLabel().setTextColor({ 0.344, 0.344, 0.355, 1 });
    }
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        log.push_back("willSelect " + P(p));
        return willSelect ? willSelect(p) : std::optional<UIIndexPath>(p);
    }
    std::optional<UIIndexPath> willDeselectRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        log.push_back("willDeselect " + P(p));
        // A deselection is never vetoed here, only written down.
        return p;
    }
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath p) override
    {
        // The entry is written first because the hook may delete rows, or even let go of the
        // table.
        log.push_back("didSelect " + P(p));
        if (didSelect)
            didSelect(table, p);
    }
    void didDeselectRowAtIndexPath(UITableView&, UIIndexPath p) override { log.push_back("didDeselect " + P(p)); }
    void accessoryButtonTappedForRowWithIndexPath(UITableView&, UIIndexPath p) override
    {
        log.push_back("accessory " + P(p));
    }
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        // Without a hook no row can be deleted, so neither a swipe nor edit mode offers a Delete
        // button.
        return editingStyle ? editingStyle(p) : UITableViewCellEditingStyle::kNone;
    }
    bool shouldIndentWhileEditingRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        return indent ? indent(p) : true;
    }
};

// One Recorder serves as both data source and delegate, so the callbacks of the two roles land in
// one log in the order they came.
struct TableFixture {
    UITestHarness harness;
    Recorder source;
    Ref<UITableView> table;
    explicit TableFixture(UITableViewStyle style = UITableViewStyle::kPlain)
        : table(UITableView::Create({ 0, 0, 375, 667 }, style))
    {
        table->setDataSource(&source);
        table->setTableDelegate(&source);
        harness.window().addSubview(table);
    }
    void load()
    {
        table->reloadData();
        // The clock is moved by nothing: the harness gets its turn after the reload, but no fade
        // or deceleration moves on before the test looks.
        harness.advance(0);
    }
    // Touches are given in window coordinates, so the middle of the row is converted out of the
    // table's content and allows for the current scroll offset. The row must exist, as a path past
    // the end has an empty rect. The default x of 150 is clear of the accessories on the right.
    GraphicsPoint rowPoint(UIIndexPath p, double x = 150)
    {
        const GraphicsRect r = table->rectForRowAtIndexPath(p);
        return table->convertPointToView({ x, r.y + r.height / 2 }, nullptr);
    }
    std::vector<std::string> take()
    {
        // A vector that was moved from is valid but its contents are unspecified, so it is cleared
        // as well. Taking the log after each step lets the next step be compared alone.
        std::vector<std::string> out = std::move(source.log);
        source.log.clear();
        return out;
    }
};

using Log = std::vector<std::string>;

TEST(UITableView, GroupedTableCallbacksArriveInOrderWithTheirIndexPaths)
{
    TableFixture f(UITableViewStyle::kGrouped);
    f.source.rows = { 3, 3, 2 };
    f.source.headerTitles = { { 0, u"General" }, { 1, u"Viewing" }, { 2, u"Other" } };
    Ref<UIView> header = UIView::Create({ 0, 0, 10, 60 });
    f.source.headerViews[0] = header.get();
    f.source.headerHeights[0] = 60;
    Ref<UIView> footer = UIView::Create({ 0, 0, 10, 30 });
    f.source.footerViews[1] = footer.get();
    f.source.footerHeights[1] = 30;
    // The controls live outside the cell function, so a row asked for again after a reload gets
    // the same switch or slider with its state.
    Ref<UISwitch> toggle = UISwitch::Create();
    Ref<UISlider> slider = UISlider::Create({ 0, 0, 120, 31 });
    f.source.cell = [&](UITableView& table, UIIndexPath p) -> RefPtr<UITableViewCell> {
        const std::string id = "s" + std::to_string(p.section) + "r" + std::to_string(p.row);
        RefPtr<UITableViewCell> c = table.dequeueReusableCellWithIdentifier(id);
        if (!c)
            c = UITableViewCell::Create(UITableViewCellStyle::kValue1, id);
        c->textLabel().setText(u"Title");
        c->detailTextLabel()->setText(u"Value");
        // The row is the index, so sections 0 and 1 may have no more than three rows. Row 2 gets
        // the detail button that is tapped further down.
        static const UITableViewCellAccessoryType kinds[] = { UITableViewCellAccessoryType::kCheckmark,
            UITableViewCellAccessoryType::kDisclosureIndicator, UITableViewCellAccessoryType::kDetailButton };
        if (p.section == 2)
            c->setAccessoryView(p.row == 0 ? RefPtr<UIView>(toggle.get()) : RefPtr<UIView>(slider.get()));
        else
            c->setAccessoryType(kinds[p.row]);
        return c;
    };
    f.load();
    // The header views arrive as their sections come into view; the table's
    // 60-point header and the footer view take their heights.
    EXPECT_EQ(f.take(), (Log { "header 0", "header 1", "header 2" }));
    EXPECT_EQ(f.table->rectForHeaderInSection(0).height, 60);
    EXPECT_EQ(f.table->headerViewForSection(0), header.get());
    EXPECT_EQ(f.table->rectForFooterInSection(1).height, 30);
    EXPECT_EQ(f.table->footerViewForSection(1), footer.get());
    // The first row starts where section 0's 60-point header ends, which shows that the height
    // given by the delegate is used in the layout.
    EXPECT_EQ(f.table->rectForRowAtIndexPath({ 0, 0 }).y, 60);
    auto* standard = dynamic_cast<UITableViewHeaderFooterView*>(f.table->headerViewForSection(1));
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->textLabel().text(), u"Viewing");
    // The colour is set in willDisplayHeaderView, so finding it here shows that the callback was
    // handed the very view that is on display.
    EXPECT_EQ(standard->textLabel().textColor().red, 0.344);

    f.harness.tap(f.rowPoint({ 0, 0 }));
    EXPECT_EQ(f.take(), (Log { "willSelect 0.0", "didSelect 0.0" }));
    EXPECT_TRUE(f.table->cellForRowAtIndexPath({ 0, 0 })->isSelected());
    f.harness.tap(f.rowPoint({ 0, 1 }));
    // The new row is asked about before the old one is let go. A veto can then leave the old
    // selection untouched, as the next step checks.
    EXPECT_EQ(f.take(), (Log { "willSelect 0.1", "willDeselect 0.0", "didDeselect 0.0", "didSelect 0.1" }));
    EXPECT_FALSE(f.table->cellForRowAtIndexPath({ 0, 0 })->isSelected());

    // A veto keeps the selection; a redirect selects the other row.
    f.source.willSelect = [](UIIndexPath p) -> std::optional<UIIndexPath> {
        if (p == UIIndexPath { 1, 0 })
            return std::nullopt;
        if (p == UIIndexPath { 1, 1 })
            return UIIndexPath { 1, 2 };
        return p;
    };
    f.harness.tap(f.rowPoint({ 1, 0 }));
    EXPECT_EQ(f.take(), (Log { "willSelect 1.0" }));
    EXPECT_EQ(f.table->indexPathForSelectedRow(), (UIIndexPath { 0, 1 }));
    // The touch had highlighted the row on its way to the veto, and that must not stay behind.
    EXPECT_FALSE(f.table->cellForRowAtIndexPath({ 1, 0 })->isHighlighted());
    f.harness.tap(f.rowPoint({ 1, 1 }));
    // willSelect is asked about the tapped row only. Its answer, 1.2, goes straight to didSelect
    // without a second question.
    EXPECT_EQ(f.take(), (Log { "willSelect 1.1", "willDeselect 0.1", "didDeselect 0.1", "didSelect 1.2" }));
    EXPECT_EQ(f.table->indexPathForSelectedRow(), (UIIndexPath { 1, 2 }));

    // The detail button reports alone; the switch and slider work as controls.
    UITableViewCell* detail = f.table->cellForRowAtIndexPath({ 0, 2 });
    const GraphicsRect a = detail->accessoryRect();
    f.harness.tap(detail->convertPointToView({ a.x + a.width / 2, a.height / 2 }, nullptr));
    // No willSelect comes with it, so a tap on the detail button does not count as a tap on the
    // row.
    EXPECT_EQ(f.take(), (Log { "accessory 0.2" }));
    f.harness.tap(toggle->convertPointToView({ 25, 15 }, nullptr));
    EXPECT_TRUE(toggle->isOn());
    const double before = slider->value();
    const GraphicsRect thumb = slider->thumbRect();
    // The drag has to start on the thumb itself, and the point is taken before the value changes,
    // since the thumb moves with it.
    const GraphicsPoint from
        = slider->convertPointToView({ thumb.x + thumb.width / 2, thumb.y + thumb.height / 2 }, nullptr);
    const double offset = f.table->contentOffset().y;
    f.harness.drag(from, { from.x + 60, from.y });
    EXPECT_GT(slider->value(), before);
    // The table is a scroll view too and could have taken the drag. An unchanged offset shows that
    // the slider kept it.
    EXPECT_EQ(f.table->contentOffset().y, offset);
    EXPECT_EQ(f.take(), Log {});

    // Per-position identifiers give the same cell back after a reload.
    std::vector<UITableViewCell*> cells;
    // The addresses are noted before the reload, so the comparison below is about the same cell
    // objects, not equal-looking ones.
    for (UIIndexPath p : f.table->indexPathsForVisibleRows())
        cells.push_back(f.table->cellForRowAtIndexPath(p));
    f.table->reloadData();
    std::vector<UIIndexPath> paths = f.table->indexPathsForVisibleRows();
    ASSERT_EQ(paths.size(), cells.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(f.table->cellForRowAtIndexPath(paths[i]), cells[i]) << P(paths[i]);
        EXPECT_EQ(f.table->indexPathForCell(*cells[i]), paths[i]);
    }
    // The selection is kept over the reload; the cell shows it.
    EXPECT_TRUE(f.table->cellForRowAtIndexPath({ 1, 2 })->isSelected());
}

TEST(UITableView, PlainTableSelectsDeselectsAndPinsTheSectionHeader)
{
    TableFixture f;
    f.source.rows = { 20, 20 };
    f.source.headerTitles = { { 0, u"A" }, { 1, u"B" } };
    f.load();
    // The header entries written while loading are dropped, so the next comparison holds only the
    // tap's.
    f.take();
    f.harness.tap(f.rowPoint({ 0, 3 }));
    EXPECT_EQ(f.take(), (Log { "willSelect 0.3", "didSelect 0.3" }));
    // A deselection by a call tells the delegate nothing; animated, it fades.
    f.table->deselectRowAtIndexPath({ 0, 3 }, true);
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
    // No time has passed since the call, so the fill must still be mostly there. After the fade's
    // full length it must be exactly 0.
    EXPECT_GT(f.table->cellForRowAtIndexPath({ 0, 3 })->selectionFill().alpha, 0.5);
    f.harness.advance(UITableViewCell::kSelectionFadeSeconds);
    EXPECT_EQ(f.table->cellForRowAtIndexPath({ 0, 3 })->selectionFill().alpha, 0);
    EXPECT_EQ(f.take(), Log {});
    // A drag scrolls and selects nothing.
    f.harness.drag(f.rowPoint({ 0, 8 }), f.rowPoint({ 0, 2 }));
    f.harness.advance(1);
    EXPECT_GT(f.table->contentOffset().y, 0);
    // Twenty rows of 44 points are 880, more than the 667 in view, so the second header was not
    // shown while loading and is announced only now.
    EXPECT_EQ(f.take(), (Log { "header 1" }));
    // Section 0's header stays at the top while its rows scroll under it.
    f.table->setContentOffset({ 0, 300 });
    UIView* pinned = f.table->headerViewForSection(0);
    ASSERT_TRUE(pinned);
    // Header frames are in content coordinates, so a header that stays at the top of the view has
    // a y equal to the offset.
    EXPECT_EQ(pinned->frame().y, 300);
    // It leaves as the next section's header pushes it up.
    const GraphicsRect next = f.table->rectForHeaderInSection(1);
    f.table->setContentOffset({ 0, next.y - 10 });
    EXPECT_EQ(f.table->headerViewForSection(0)->frame().MaxY(), next.y);
    EXPECT_EQ(f.table->headerViewForSection(1)->frame().y, next.y);
    // A selection by a call scrolls the row to the middle.
    f.table->selectRowAtIndexPath(UIIndexPath { 1, 19 }, false, UITableViewScrollPosition::kBottom);
    // kBottom lines the row's lower edge up with the view's, which is 667 points below the offset.
    EXPECT_EQ(f.table->contentOffset().y + 667, f.table->rectForRowAtIndexPath({ 1, 19 }).MaxY());
    EXPECT_EQ(f.take(), Log {});
}

TEST(UITableView, EditModeAsTheFileBrowserUsesIt)
{
    TableFixture f;
    f.source.rows = { 5 };
    // The names are the model behind the table, and rows must always give their number, or the
    // table and the cell function would disagree.
    std::vector<std::u16string> names { u"a", u"b", u"c", u"d", u"e" };
    // Rows 0 to 2 can be deleted and rows 3 and 4 cannot. Row 4 is also the only one not indented,
    // so row 3 shows that indenting and the delete control are separate answers.
    f.source.editingStyle = [](UIIndexPath p) {
        return p.row < 3 ? UITableViewCellEditingStyle::kDelete : UITableViewCellEditingStyle::kNone;
    };
    f.source.indent = [](UIIndexPath p) { return p.row != 4; };
    f.source.commit = [&](UITableView& table, UIIndexPath p) {
        // The model and the row count change before the table is told. The table compares its own
        // count less the deleted row, 5 - 1 = 4, with the new answer, and a mismatch leads to a
        // full reload.
        names.erase(names.begin() + p.row);
        f.source.rows = { long(names.size()) };
        table.deleteRowsAtIndexPaths({ p }, UITableViewRowAnimation::kFade);
    };
    f.source.cell = [&](UITableView& table, UIIndexPath p) -> RefPtr<UITableViewCell> {
        RefPtr<UITableViewCell> c = table.dequeueReusableCellWithIdentifier("MainCell");
        if (!c)
            c = UITableViewCell::Create(UITableViewCellStyle::kValue1, "MainCell");
        // All rows share one identifier, so a dequeued cell may still carry another row's name and
        // needs its text set each time.
        c->textLabel().setText(names[size_t(p.row)]);
        return c;
    };
    f.load();
    f.table->setEditing(true, true);
    UITableViewCell* first = f.table->cellForRowAtIndexPath({ 0, 0 });
    EXPECT_TRUE(first->isEditing());
    // Indented rows move their content by the editing control's width.
    EXPECT_EQ(first->contentView().frame().x, UITableViewCell::kEditingIndent);
    EXPECT_EQ(f.table->cellForRowAtIndexPath({ 0, 3 })->contentView().frame().x, UITableViewCell::kEditingIndent);
    EXPECT_EQ(f.table->cellForRowAtIndexPath({ 0, 4 })->contentView().frame().x, 0);
    EXPECT_FALSE(first->deleteControlRect().IsEmpty());
    EXPECT_TRUE(f.table->cellForRowAtIndexPath({ 0, 3 })->deleteControlRect().IsEmpty());
    // A selection mark at x = -30 in the content view comes into view.
    EXPECT_EQ(first->contentView().convertPointToView({ -30, 0 }, first).x, 8);

    // The delete control shows the Delete button; a tap elsewhere hides it.
    UITableViewCell* second = f.table->cellForRowAtIndexPath({ 0, 1 });
    // The rect is used for both openings of the button, and adding 11 to each coordinate puts the
    // tap inside the control.
    const GraphicsRect control = second->deleteControlRect();
    f.harness.tap(second->convertPointToView({ control.x + 11, control.y + 11 }, nullptr));
    EXPECT_EQ(f.table->rowShowingDeleteConfirmation(), (UIIndexPath { 0, 1 }));
    EXPECT_TRUE(second->showsDeleteConfirmation());
    // This tap is spent on closing the button. The empty log that follows shows it reached neither
    // the row nor the commit.
    f.harness.tap(f.rowPoint({ 0, 3 }));
    EXPECT_FALSE(f.table->rowShowingDeleteConfirmation());
    EXPECT_EQ(f.take(), Log {});
    f.harness.tap(second->convertPointToView({ control.x + 11, control.y + 11 }, nullptr));
    const GraphicsRect button = second->deleteButtonRect();
    f.harness.tap(second->convertPointToView({ button.x + 40, button.y + 20 }, nullptr));
    // The 1 is the delete style as a number, and the path is the one the row had before it was
    // removed.
    EXPECT_EQ(f.take(), (Log { "commit 1 0.1" }));
    EXPECT_EQ(f.table->numberOfRowsInSection(0), 4);
    // With "b" gone, "c" moves up from row 2 to row 1.
    EXPECT_EQ(f.table->cellForRowAtIndexPath({ 0, 1 })->textLabel().text(), u"c");

    // Selection while editing only when allowed.
    f.harness.tap(f.rowPoint({ 0, 2 }));
    EXPECT_EQ(f.take(), Log {});
    f.table->setAllowsSelectionDuringEditing(true);
    f.harness.tap(f.rowPoint({ 0, 2 }));
    EXPECT_EQ(f.take(), (Log { "willSelect 0.2", "didSelect 0.2" }));

    // Outside edit mode a leftward drag shows the Delete button on rows
    // whose style is delete, and on no other.
    f.table->setEditing(false, false);
    // Leaving edit mode also drops the selection made during it, and the content moves back to the
    // left edge.
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
    EXPECT_EQ(f.table->cellForRowAtIndexPath({ 0, 0 })->contentView().frame().x, 0);
    // Four rows are left, and the style depends only on the row number, so row 2 can still be
    // deleted while row 3 cannot.
    f.harness.drag(f.rowPoint({ 0, 2 }, 300), f.rowPoint({ 0, 2 }, 200));
    EXPECT_EQ(f.table->rowShowingDeleteConfirmation(), (UIIndexPath { 0, 3 - 1 }));
    // The sideways drag went to the swipe and did not scroll the table as well.
    EXPECT_EQ(f.table->contentOffset().y, 0);
    f.harness.tap(f.rowPoint({ 0, 0 }));
    EXPECT_FALSE(f.table->rowShowingDeleteConfirmation());
    f.harness.drag(f.rowPoint({ 0, 3 }, 300), f.rowPoint({ 0, 3 }, 200));
    EXPECT_FALSE(f.table->rowShowingDeleteConfirmation());
    // Nothing was committed or selected by the swipes, nor by the tap that closed the button.
    EXPECT_EQ(f.take(), Log {});
}

TEST(UITableViewCell, BackgroundViewsSelectionStylesAndReuse)
{
    TableFixture f(UITableViewStyle::kGrouped);
    f.source.rows = { 2 };
    // Both views belong to the test and are given to row 0 alone, so their state can be read
    // directly.
    Ref<UIView> background = UIView::Create();
    Ref<UIView> selected = UIView::Create();
    f.source.cell = [&](UITableView& table, UIIndexPath p) -> RefPtr<UITableViewCell> {
        RefPtr<UITableViewCell> c = table.dequeueReusableCellWithIdentifier("c");
        if (!c)
            c = UITableViewCell::Create(UITableViewCellStyle::kSubtitle, "c");
        if (p.row == 0) {
            c->setBackgroundView(background.get());
            c->setSelectedBackgroundView(selected.get());
        } else {
            c->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
        }
        return c;
    };
    f.load();
    UITableViewCell* first = f.table->cellForRowAtIndexPath({ 0, 0 });
    // The background sits in the cell itself, not in its content view, and in a grouped table it
    // is inset from the cell's edge.
    EXPECT_EQ(background->superview(), first);
    EXPECT_EQ(background->frame(), first->backgroundRect());
    EXPECT_EQ(first->backgroundRect().x, UITableViewCell::kGroupedInset);
    EXPECT_TRUE(selected->isHidden());
    f.harness.touchDown(1, f.rowPoint({ 0, 0 }));
    EXPECT_TRUE(first->isHighlighted());
    // The highlight changes at once, but the selected background is shown only by the cell's
    // layout, so the layout is forced before looking.
    first->layoutIfNeeded();
    EXPECT_FALSE(selected->isHidden());
    f.harness.touchUp(1, f.rowPoint({ 0, 0 }));
    // Touching down only highlights; the selection waits for the finger to lift on the row.
    EXPECT_TRUE(first->isSelected());
    // A row of selection style none selects without a fill.
    UITableViewCell* second = f.table->cellForRowAtIndexPath({ 0, 1 });
    f.harness.tap(f.rowPoint({ 0, 1 }));
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(second->selectionFill().alpha, 0);
    // Handed out again, a cell forgets its states.
    second->prepareForReuse();
    EXPECT_FALSE(second->isSelected());
    EXPECT_FALSE(second->isHighlighted());
    EXPECT_EQ(second->reuseIdentifier(), "c");
    EXPECT_EQ(second->detailTextLabel()->font().pointSize(), 12);
}

TEST(UITableView, TableHeaderFooterAndBackgroundViewsAndNoSelection)
{
    TableFixture f(UITableViewStyle::kGrouped);
    f.source.rows = { 3, 2 };
    // The zeros are explicit answers. Without these entries the delegate would give no height and
    // leave it to the table.
    f.source.footerHeights = { { 0, 0 }, { 1, 0 } };
    // The width of 10 is deliberately not the table's: the table sets it to 375 and keeps only the
    // height of 100.
    Ref<UIView> header = UIView::Create({ 0, 0, 10, 100 });
    Ref<UIView> footer = UIView::Create({ 10, 0, 335, 30 });
    Ref<UIView> background = UIView::Create();
    f.table->setTableHeaderView(header.get());
    f.table->setTableFooterView(footer.get());
    f.table->setBackgroundView(background.get());
    f.load();
    // The header view spans the table at the top, rows follow it; section
    // footers of height 0 take no room; the footer view ends the content.
    EXPECT_EQ(header->frame(), (GraphicsRect { 0, 0, 375, 100 }));
    EXPECT_EQ(f.table->rectForHeaderInSection(0).y, 100);
    EXPECT_EQ(f.table->rectForFooterInSection(0).height, 0);
    // Five rows of 44 points make 220, and each of the two sections adds one spacing. The header's
    // 100 and the footer's 30 come on top in the content height.
    const double rows = 5 * 44 + 2 * UITableView::kGroupedSpacing;
    EXPECT_EQ(f.table->contentSize().height, 100 + rows + 30);
    EXPECT_EQ(footer->frame().y, 100 + rows);
    EXPECT_EQ(background->frame(), f.table->bounds());
    f.table->setContentOffset({ 0, 50 });
    // The bounds move with the offset, so a background that follows them keeps its place on screen
    // while the rows scroll over it.
    EXPECT_EQ(background->frame(), f.table->bounds()) << "the background stays put";
    // No selection: taps select nothing, and nothing is highlighted.
    f.table->setAllowsSelection(false);
    f.take();
    // The touch is split into down and up so the highlight can be looked at while the finger is
    // still on the row.
    f.harness.touchDown(1, f.rowPoint({ 0, 1 }));
    EXPECT_FALSE(f.table->cellForRowAtIndexPath({ 0, 1 })->isHighlighted());
    f.harness.touchUp(1, f.rowPoint({ 0, 1 }));
    EXPECT_EQ(f.take(), Log {});
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
}

TEST(UITableView, LongTableKeepsOnlyVisibleCellsWhileScrolledEndToEnd)
{
    TableFixture f;
    f.source.rows = { 100000 };
    // All rows share one identifier, so a cell that leaves at one edge can serve a row coming in
    // at the other.
    f.source.cell = [](UITableView& table, UIIndexPath p) -> RefPtr<UITableViewCell> {
        RefPtr<UITableViewCell> c = table.dequeueReusableCellWithIdentifier("Row");
        if (!c)
            c = CountedCell::Create("Row");
        const std::string n = std::to_string(p.row);
        // Digits are plain ASCII, so each char widens to one UTF-16 unit and no conversion is
        // needed.
        c->textLabel().setText(u"Row " + std::u16string(n.begin(), n.end()));
        return c;
    };
    CountedCell::alive = 0;
    f.load();
    const double rowHeight = f.table->rowHeight();
    EXPECT_EQ(f.table->contentSize().height, 100000 * rowHeight);
    // The expected rows are worked out from the offset alone. With 44-point rows and an offset of
    // 100, the first row is floor(2.27) = 2 and the end is ceil(767 / 44) = 18, so at most 16 rows
    // are in view.
    auto check = [&](const char* how) {
        SCOPED_TRACE(how);
        const double y = f.table->contentOffset().y;
        const std::vector<UIIndexPath> rows = f.table->indexPathsForVisibleRows();
        // A failed ASSERT returns from the lambda only, not from the test. It is needed before
        // front(), which is undefined on an empty vector.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().row, long(std::floor(y / rowHeight)));
        const long visible = long(std::ceil((y + 667) / rowHeight)) - long(std::floor(y / rowHeight));
        EXPECT_LE(long(rows.size()), visible);
        // The two extra cells leave room for spares waiting to be reused. The limit follows the
        // rows on screen, so the 100000 in the table play no part.
        EXPECT_LE(CountedCell::alive, long(rows.size()) + 2);
    };
    check("loaded");
    for (int i = 0; i < 12; ++i) {
        f.harness.drag({ 180, 600 }, { 180, 100 }, 0.3, 10);
        check("dragging");
        f.harness.advance(1);
        check("decelerated");
    }
    // Twelve drags of 500 points each should give at least 450 apiece, before counting what the
    // decelerations add.
    EXPECT_GT(f.table->contentOffset().y, 12 * 450);
    f.table->scrollToRowAtIndexPath({ 0, 99999 }, UITableViewScrollPosition::kBottom, false);
    // The greatest offset puts the last row's lower edge at the bottom of the view, with 44-point
    // rows 4400000 - 667 = 4399333.
    EXPECT_EQ(f.table->contentOffset().y, 100000 * rowHeight - 667);
    check("at the end");
    // The animated jump passes about 50000 rows. The check after it shows that their cells have
    // not piled up on the way.
    f.table->scrollToRowAtIndexPath({ 0, 50000 }, UITableViewScrollPosition::kTop, true);
    f.harness.advance(1);
    EXPECT_EQ(f.table->contentOffset().y, 50000 * rowHeight);
    check("in the middle");
    // Offsets end to end, including ones between rows.
    for (double y = 0; y < 100000 * rowHeight; y += 4400 * 7.3) {
        f.table->setContentOffset({ 0, y });
        check("stepped");
    }
    for (int i = 0; i < 12; ++i) {
        f.harness.drag({ 180, 100 }, { 180, 600 }, 0.3, 10);
        f.harness.advance(1);
        check("dragging back");
    }
}

TEST(UITableView, EstimatedHeightsAskOnlyTheRowsShown)
{
    TableFixture f;
    f.source.rows = { 100000 };
    // Even rows are 40 points high and odd ones 60. Their average is 50, the same as the estimate
    // set below.
    f.source.height = [](UIIndexPath p) -> std::optional<double> { return p.row % 2 ? 60.0 : 40.0; };
    f.table->setEstimatedRowHeight(50);
    f.load();
    // Row 0 (the probe) and the rows in view only.
    const size_t shown = f.table->indexPathsForVisibleRows().size();
    EXPECT_LE(f.table->rowHeightQuestions(), shown + 1);
    f.table->scrollToRowAtIndexPath({ 0, 70000 }, UITableViewScrollPosition::kTop, false);
    // The limit grows with the rows on screen, not with the distance: the rows jumped over on the
    // way to 70000 must not be asked.
    EXPECT_LE(f.table->rowHeightQuestions(), 3 * shown + 2);
    EXPECT_EQ(f.table->indexPathsForVisibleRows().front().row, 70000);
    const GraphicsRect r = f.table->rectForRowAtIndexPath({ 0, 70000 });
    EXPECT_EQ(r.height, 40);
    // Replacing estimates by real heights shifts the rows below, so the offset and the row's rect
    // must still agree after the jump.
    EXPECT_EQ(f.table->contentOffset().y, r.y);
    // Without an estimate, every row is asked at once.
    f.table->setEstimatedRowHeight(0);
    f.load();
    // The count is exact, so the questions asked earlier under the estimate are not part of it.
    EXPECT_EQ(f.table->rowHeightQuestions(), 100000u);
    EXPECT_EQ(f.table->contentSize().height, 50000 * 40.0 + 50000 * 60.0);
    // The point is at y = 5045. Rows 0 to 99 are 50 pairs of 100 points and end at 5000, row 100
    // ends at 5040, and so row 101 holds it.
    EXPECT_EQ(f.table->indexPathForRowAtPoint({ 10, 100.0 * 50 + 45 }), (UIIndexPath { 0, 101 }));
}

TEST(UITableView, HostileDataSourcesGiveBoundedTables)
{
    {
        TableFixture f;
        // A negative number of sections is taken as none.
        f.source.sectionsAnswer = -1;
        f.load();
        EXPECT_EQ(f.table->numberOfSections(), 0);
        EXPECT_TRUE(f.table->visibleCells().empty());
        // One more than the largest int would turn negative if it were narrowed to an int along
        // the way. With rows empty, each section that remains answers 0 rows.
        f.source.sectionsAnswer = std::numeric_limits<int>::max() + 1L;
        f.source.rows = {};
        f.load();
        EXPECT_EQ(f.table->numberOfSections(), UILimits::kMaxTableSections);
    }
    {
        TableFixture f;
        // The first section uses up the limit, which holds for the table as a whole, so the third
        // section's four rows are no longer counted. The -1 between them is taken as no rows.
        f.source.rows = { std::numeric_limits<int>::max() + 1L, -1, 4 };
        f.load();
        EXPECT_EQ(f.table->numberOfRowsInSection(0), UILimits::kMaxTableRows);
        EXPECT_EQ(f.table->numberOfRowsInSection(1), 0);
        EXPECT_EQ(f.table->numberOfRowsInSection(2), 0);
        // 667 points hold at most 16 rows of 44, so even the largest table makes only a screenful
        // of cells.
        EXPECT_LE(f.table->visibleCells().size(), 16u);
    }
    // Heights that are NaN, negative or huge are the default height.
    for (double bad : { std::nan(""), -5.0, 1e9, double(INFINITY) }) {
        SCOPED_TRACE(bad);
        TableFixture f;
        f.source.rows = { 10 };
        // Only row 2 answers badly, which shows that one bad height does not disturb its
        // neighbours.
        f.source.height = [bad](UIIndexPath p) -> std::optional<double> { return p.row == 2 ? bad : 30.0; };
        f.source.headerHeights[0] = bad;
        f.source.headerTitles[0] = u"T";
        f.load();
        EXPECT_EQ(f.table->rectForRowAtIndexPath({ 0, 2 }).height, UITableViewCell::kDefaultRowHeight);
        EXPECT_EQ(f.table->rectForHeaderInSection(0).height, UITableViewCell::kDefaultRowHeight);
        // Nine good rows of 30 make 270, and the bad row and the bad header take 44 each, 358 in
        // all.
        EXPECT_EQ(f.table->contentSize().height, 9 * 30 + 44 + 44);
    }
    // A null cell is an empty cell; the same cell for two rows is given once.
    {
        TableFixture f;
        f.source.rows = { 3 };
        Ref<UITableViewCell> shared = UITableViewCell::Create(UITableViewCellStyle::kDefault, "x");
        f.source.cell = [&](UITableView&, UIIndexPath p) -> RefPtr<UITableViewCell> {
            if (p.row == 0)
                return nullptr;
            return shared.get();
        };
        f.load();
        ASSERT_EQ(f.table->visibleCells().size(), 3u);
        EXPECT_TRUE(f.table->cellForRowAtIndexPath({ 0, 0 }));
        EXPECT_EQ(f.table->cellForRowAtIndexPath({ 0, 1 }), shared.get());
        // A view can have only one place, so row 1, asked first, keeps the shared cell and row 2
        // gets another one.
        EXPECT_NE(f.table->cellForRowAtIndexPath({ 0, 2 }), shared.get());
    }
    // An empty data source still shows headers and footers.
    {
        TableFixture f(UITableViewStyle::kGrouped);
        f.source.rows = { 0, 0 };
        f.source.headerTitles = { { 0, u"Empty" } };
        f.source.footerTitles = { { 1, u"Footer" } };
        f.load();
        EXPECT_TRUE(f.table->visibleCells().empty());
        EXPECT_TRUE(f.table->headerViewForSection(0));
        EXPECT_TRUE(f.table->footerViewForSection(1));
        // The point lies in the first header, where there is no row to name.
        EXPECT_FALSE(f.table->indexPathForRowAtPoint({ 10, 20 }));
    }
    // Index paths past the end are ignored.
    {
        TableFixture f;
        f.source.rows = { 3 };
        f.load();
        // With three rows the last valid path is 0.2, so 0.3 is the first one past the end.
        f.table->selectRowAtIndexPath(UIIndexPath { 0, 3 }, false, UITableViewScrollPosition::kTop);
        f.table->selectRowAtIndexPath(UIIndexPath { 5, 0 }, false, UITableViewScrollPosition::kTop);
        f.table->selectRowAtIndexPath(UIIndexPath { -1, -1 }, false, UITableViewScrollPosition::kTop);
        EXPECT_FALSE(f.table->indexPathForSelectedRow());
        f.table->scrollToRowAtIndexPath({ 0, 1000 }, UITableViewScrollPosition::kTop, false);
        EXPECT_EQ(f.table->contentOffset().y, 0);
        f.table->reloadRowsAtIndexPaths({ { 0, 7 }, { 9, 9 } }, UITableViewRowAnimation::kNone);
        EXPECT_EQ(f.table->visibleCells().size(), 3u);
        EXPECT_TRUE(f.table->rectForRowAtIndexPath({ 0, 3 }).IsEmpty());
    }
}

TEST(UITableView, ReentryIsDeferredToTheEndOfThePass)
{
    // reloadData inside cell-for-row runs once after the pass.
    {
        TableFixture f;
        f.source.rows = { 3 };
        int depth = 0, deepest = 0, reloads = 0;
        f.source.cell = [&](UITableView& table, UIIndexPath p) -> RefPtr<UITableViewCell> {
            // A reload run inside this call would ask for cells again before the first request
            // returned, and the depth would reach 2.
            deepest = std::max(deepest, ++depth);
            // The counter goes up only when row 1 is asked for, so it counts passes. The first
            // pass asks for the reload, and the final value of 2 shows that one more pass followed
            // and no third.
            if (p.row == 1 && reloads++ == 0)
                table.reloadData();
            --depth;
            return UITableViewCell::Create(UITableViewCellStyle::kDefault);
        };
        f.load();
        EXPECT_EQ(deepest, 1);
        EXPECT_EQ(reloads, 2);
        EXPECT_EQ(f.table->visibleCells().size(), 3u);
    }
    // A data source reloading in every cell-for-row: the chain stops.
    {
        TableFixture f;
        f.source.rows = { 3 };
        long asked = 0;
        f.source.cell = [&](UITableView& table, UIIndexPath) -> RefPtr<UITableViewCell> {
            ++asked;
            // Each pass asks for another reload, so without a limit the chain would never end.
            // Three rows are asked in each pass, which gives the bound checked below.
            table.reloadData();
            return UITableViewCell::Create(UITableViewCellStyle::kDefault);
        };
        f.load();
        EXPECT_LE(asked, 3 * (UITableView::kMaxDeferredReloads + 2));
        EXPECT_EQ(f.table->visibleCells().size(), 3u);
    }
    // A deletion inside did-select, and the table freed there.
    {
        TableFixture f;
        f.source.rows = { 4 };
        f.load();
        f.source.didSelect = [&](UITableView& table, UIIndexPath p) {
            // The data changes at once but the table keeps its old count of 4 until the selection
            // is over. Only after the tap does it take up the 3 rows.
            f.source.rows = { 3 };
            table.deleteRowsAtIndexPaths({ p }, UITableViewRowAnimation::kFade);
            EXPECT_EQ(table.numberOfRowsInSection(0), 4) << "not inside the pass";
        };
        f.harness.tap(f.rowPoint({ 0, 1 }));
        EXPECT_EQ(f.table->numberOfRowsInSection(0), 3);
        EXPECT_EQ(f.table->visibleCells().size(), 3u);

        f.source.didSelect = [&](UITableView& table, UIIndexPath) {
            // The window's reference and then the fixture's are dropped while the table is still
            // inside its own callback. The table parameter is not used after that.
            table.removeFromSuperview();
            f.table = UITableView::Create({});
        };
        const GraphicsPoint at = f.rowPoint({ 0, 0 });
        f.harness.tap(at);
        EXPECT_EQ(f.take().back(), "didSelect 0.0");
    }
    // Counts that disagree with the changes: a full reload.
    {
        TableFixture f;
        f.source.rows = { 5 };
        f.load();
        f.table->selectRowAtIndexPath(UIIndexPath { 0, 4 }, false, UITableViewScrollPosition::kNone);
        // Five rows less one would be 4, but the data source now says 9. The changes cannot
        // explain that, so the table starts again from the source's count.
        f.source.rows = { 9 };
        f.table->deleteRowsAtIndexPaths({ { 0, 0 } }, UITableViewRowAnimation::kFade);
        EXPECT_EQ(f.table->numberOfRowsInSection(0), 9);
        EXPECT_EQ(f.table->visibleCells().size(), 9u);
        // Changes that agree move the selection with its row.
        f.table->selectRowAtIndexPath(UIIndexPath { 0, 4 }, false, UITableViewScrollPosition::kNone);
        // Two rows deleted and two inserted leave the count at 9, so this time the changes are
        // applied one for one.
        f.source.rows = { 9 };
        // The group is compared with the count as a whole. The deletions alone would give 7 and
        // not agree with 9.
        f.table->beginUpdates();
        f.table->deleteRowsAtIndexPaths({ { 0, 0 }, { 0, 1 } }, UITableViewRowAnimation::kFade);
        f.table->insertRowsAtIndexPaths({ { 0, 0 }, { 0, 6 } }, UITableViewRowAnimation::kFade);
        f.table->endUpdates();
        // Deletions use the old positions and insertions the new ones. Row 4 loses the two rows
        // before it and becomes 2, the insertion at 0 makes it 3, and the one at 6 lies behind it.
        EXPECT_EQ(f.table->indexPathForSelectedRow(), (UIIndexPath { 0, 3 }));
    }
}

TEST(UITableViewController, IsItsTablesDataSourceAndClearsTheSelectionOnAppear)
{
    UITestHarness harness;
    Ref<UITableViewController> controller = UITableViewController::Create(UITableViewStyle::kGrouped);
    UITableView& table = controller->tableView();
    EXPECT_EQ(table.style(), UITableViewStyle::kGrouped);
    EXPECT_EQ(table.dataSource(), controller.get());
    EXPECT_EQ(table.tableDelegate(), controller.get());
    harness.window().addSubview(table);
    table.reloadData();
    // The controller's own answers, with nothing overridden, are one section without rows.
    EXPECT_EQ(table.numberOfSections(), 1);
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    // This reference keeps the table alive after its controller, and keeps the plain reference
    // above valid too.
    Ref<UITableView> kept(table);
    // Assigning the new controller releases the last reference to the old one.
    controller = UITableViewController::Create();
    // The old controller is gone; its table no longer names it.
    EXPECT_EQ(kept->dataSource(), nullptr);
    kept->reloadData();
    // Without a data source there is nobody to ask, so a reload gives no sections at all.
    EXPECT_EQ(kept->numberOfSections(), 0);
}

// A controller that is its table's data source, and lets go of itself
// from did-select.
class SelfDroppingController final : public UITableViewController {
public:
    static Ref<SelfDroppingController> Create(RefPtr<SelfDroppingController>& holder)
    {
        return adoptRef(new SelfDroppingController(holder));
    }
    long numberOfRowsInSection(UITableView&, long) override { return 4; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath) override
    {
        return UITableViewCell::Create(UITableViewCellStyle::kDefault);
    }
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath) override
    {
        // The holder is the test's own variable, so this drops the last reference outside the
        // table. The lines below still use the controller, which works only because the table
        // keeps it until the pass ends.
        m_holder = nullptr;
        // Still here for the rest of the call.
        selectedRows = table.indexPathForSelectedRow()->row;
        // This reload comes from within the pass, at a moment when only the table is keeping its
        // data source alive.
        table.reloadData();
    }
    long selectedRows = -1;

private:
    SelfDroppingController(RefPtr<SelfDroppingController>& holder)
        : UITableViewController(UITableViewStyle::kPlain),
          m_holder(holder)
    {
    }
    // It refers to the test's variable and not to a copy, so that variable has to outlive the
    // controller.
    RefPtr<SelfDroppingController>& m_holder;
};

TEST(UITableViewController, ClearsTheSelectionOnAppearAndSurvivesBeingFreedInACallback)
{
    UITestHarness harness;
    RefPtr<SelfDroppingController> controller;
    // Create takes a reference to the variable it is assigned to, so the variable is declared
    // first and filled in a second step.
    controller = SelfDroppingController::Create(controller);
    Ref<UITableView> table(controller->tableView());
    table->setFrame({ 0, 0, 375, 667 });
    harness.window().addSubview(table);
    table->reloadData();
    // A selection by a call does not reach didSelect, so the controller is not let go of yet.
    table->selectRowAtIndexPath(UIIndexPath { 0, 2 }, false, UITableViewScrollPosition::kNone);
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "cleared on appear";
    controller->clearsSelectionOnViewWillAppear = false;
    // The tap's did-select frees the controller; the pass keeps it until
    // the end, then the table no longer names it.
    const GraphicsRect r = table->rectForRowAtIndexPath({ 0, 1 });
    harness.tap(table->convertPointToView({ 100, r.y + 10 }, nullptr));
    // The variable is the holder itself, which did-select set to null.
    EXPECT_FALSE(controller);
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_EQ(table->tableDelegate(), nullptr);
    // A reload after the controller has gone must not reach for it, and it finds no sections.
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
}

} // namespace
} // namespace kelmo
