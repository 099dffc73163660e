/*
 * Builds table screens from one closure-driven Source, and a tab controller that shows two of them
 * beside a picker. Each builder fills a Source, gives its raw pointer to a table as data source
 * and delegate, and moves the ownership into a Tables that must outlive the table's calls. The
 * table then asks Source for counts, titles and cells, and row events leave through write to the
 * log. Pages owns its own Tables and the tabs, and is itself the delegate of the picker and the
 * popover.
 */
#pragma once

// The table screens of the gallery: a grouped table with every cell style
// and accessory, a plain table in edit mode, and the long plain table.
// The gallery program shows them on its pages; the render tests build the
// same trees.

#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITabBarController.h"
#include "Platform/UI/UIWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo::TablesGallery {

using Log = std::function<void(const std::string& json)>;

// Widens char by char without decoding, so the input must be ASCII. A two-byte UTF-8 letter would
// come out as two wrong units.
inline std::u16string U16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Section first, then row, both from 0: the third row of the second section is [1,2].
inline std::string Path(UIIndexPath p)
{
    return "[" + std::to_string(p.section) + "," + std::to_string(p.row) + "]";
}

// A table's data source and delegate from a few closures, logging the
// delegate's calls as JSON lines.
struct Source : UITableViewDataSource, UITableViewDelegate {
    // One entry a section, holding its row count: { 5, 3, 2 } means three sections of 5, 3 and 2
    // rows.
    std::vector<long> rows;
    // May be shorter than rows. A missing or empty entry means no title for that section.
    std::vector<std::u16string> headers, footers;
    // Runs for new and reused cells alike, so it has to set everything that differs between rows
    // of one section. May be left empty.
    std::function<void(UITableViewCell&, UIIndexPath)> configure;
    std::function<UITableViewCellEditingStyle(UIIndexPath)> editingStyle;
    // One style for all sections. It is applied when a cell is created, so it must be set before
    // the table asks for cells.
    UITableViewCellStyle cellStyle = UITableViewCellStyle::kDefault;
    // Also the prefix of the reuse identifiers. It goes into the JSON unescaped, so it must hold
    // no quotes, backslashes or control characters.
    std::string name;
    Log log;

    // Committing the second row of the first section in the editing table gives
    // {"table":"editing","event":"commit","row":[0,1]}.
    void write(const std::string& event, UIIndexPath p)
    {
        if (log)
            log("{\"table\":\"" + name + "\",\"event\":\"" + event + "\",\"row\":" + Path(p) + "}");
    }
    long numberOfSectionsInTableView(UITableView&) override { return long(rows.size()); }
    // No range check: s must be below the count given by numberOfSectionsInTableView.
    long numberOfRowsInSection(UITableView&, long s) override { return rows[size_t(s)]; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath p) override
    {
        // The section is part of the identifier, such as grouped1, so a cell is reused only within
        // its section. Settings made for one section alone, like the selection style in Grouped,
        // therefore cannot show up in another.
        const std::string id = name + std::to_string(p.section);
        RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier(id);
        // Nothing to reuse yet: the new cell gets the same identifier, so that later calls can
        // find it.
        if (!cell)
            cell = UITableViewCell::Create(cellStyle, id);
        if (configure)
            configure(*cell, p);
        return cell;
    }
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long s) override
    {
        // The size test comes first and guards the index, so a source with fewer headers than
        // sections, or none, is fine.
        return size_t(s) < headers.size() && !headers[size_t(s)].empty() ? std::optional(headers[size_t(s)])
                                                                         : std::nullopt;
    }
    std::optional<std::u16string> titleForFooterInSection(UITableView&, long s) override
    {
        // Same rule as for headers. Grouped passes empty strings around its middle footer to keep
        // that one at index 1.
        return size_t(s) < footers.size() && !footers[size_t(s)].empty() ? std::optional(footers[size_t(s)])
                                                                         : std::nullopt;
    }
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath p) override { write("select", p); }
    void didDeselectRowAtIndexPath(UITableView&, UIIndexPath p) override { write("deselect", p); }
    void accessoryButtonTappedForRowWithIndexPath(UITableView&, UIIndexPath p) override { write("accessory", p); }
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        // Without a closure no row offers an editing control.
        return editingStyle ? editingStyle(p) : UITableViewCellEditingStyle::kNone;
    }
    // Only logs. The row counts stay as they were, so the table still reports the row after a
    // delete is committed.
    void commitEditingStyle(UITableView&, UITableViewCellEditingStyle, UIIndexPath p) override { write("commit", p); }
};

// Keeps alive what the tables refer to by raw pointer. The sources sit behind unique_ptr, so their
// addresses hold when the vector grows as more tables are built.
struct Tables {
    std::vector<std::unique_ptr<Source>> sources;
    std::vector<Ref<UIView>> views;
};

// The grouped table: a section per cell style, every accessory, a switch
// and a segmented control as accessory views; one row selected.
inline Ref<UITableView> Grouped(Tables& keep, GraphicsRect frame, const Log& log = nullptr)
{
    auto source = std::make_unique<Source>();
    source->name = "grouped";
    source->log = log;
    source->rows = { 5, 3, 2 };
    source->headers = { u"Value 1", u"Subtitle", u"Controls" };
    source->footers = { u"", u"Footers under their group", u"" };
    // Applies to the whole source, so the rows headed Subtitle are kValue1 cells too. Configure
    // relies on this style having a detail label.
    source->cellStyle = UITableViewCellStyle::kValue1;
    // The switch and the segments are made once, outside configure, so they keep their state when
    // their rows are configured again.
    Ref<UISwitch> toggle = UISwitch::Create();
    toggle->setOn(true);
    Ref<UISegmentedControl> segments = UISegmentedControl::CreateWithTitles({ u"XLSX", u"XLS" }, { 0, 0, 120, 29 });
    segments->setSelectedSegmentIndex(0);
    keep.views.push_back(toggle);
    keep.views.push_back(segments);
    Source* s = source.get();
    source->configure = [s, toggle, segments](UITableViewCell& cell, UIIndexPath p) {
        // Indexed by row together with names. Both have five entries to match the 5 rows of
        // section 0, so the three must change together.
        static const UITableViewCellAccessoryType kinds[] = { UITableViewCellAccessoryType::kNone,
            UITableViewCellAccessoryType::kDisclosureIndicator, UITableViewCellAccessoryType::kDetailDisclosureButton,
            UITableViewCellAccessoryType::kCheckmark, UITableViewCellAccessoryType::kDetailButton };
        static const char* names[] = { "None", "Disclosure", "Detail disclosure", "Checkmark", "Detail button" };
        // A reused cell still carries the accessory of its former row, so both kinds are cleared
        // before the row's own is set.
        cell.setAccessoryView(nullptr);
        cell.setAccessoryType(UITableViewCellAccessoryType::kNone);
        if (p.section == 0) {
            cell.textLabel().setText(U16(names[p.row]));
            // Dereferenced without a null check, which holds only for cell styles that have a
            // detail label.
            cell.detailTextLabel()->setText(U16("Detail " + std::to_string(p.row)));
            cell.setAccessoryType(kinds[p.row]);
        } else if (p.section == 1) {
            cell.textLabel().setText(U16("Subtitle row " + std::to_string(p.row)));
            cell.detailTextLabel()->setText(u"Modified today");
            cell.setAccessoryType(p.row == 2 ? UITableViewCellAccessoryType::kCheckmark
                                             : UITableViewCellAccessoryType::kDisclosureIndicator);
        } else {
            cell.textLabel().setText(p.row == 0 ? u"Switch" : u"Format");
            cell.detailTextLabel()->setText(u"");
            // Both arms are wrapped as RefPtr<UIView> because the switch and the segments are
            // different types and the conditional needs a common one.
            cell.setAccessoryView(p.row == 0 ? RefPtr<UIView>(toggle.get()) : RefPtr<UIView>(segments.get()));
            // Never set back for other rows, which works because these cells are reused only in
            // this section.
            cell.setSelectionStyle(UITableViewCellSelectionStyle::kNone);
        }
        (void)s;
    };
    Ref<UITableView> table = UITableView::Create(frame, UITableViewStyle::kGrouped);
    // The pointers are taken before the move below, which leaves source null. The Source itself
    // stays at the same address.
    table->setDataSource(source.get());
    table->setTableDelegate(source.get());
    keep.sources.push_back(std::move(source));
    return table;
}

// The subtitle section needs its own style: a second grouped table shows
// the other two styles.
inline Ref<UITableView> Styles(Tables& keep, GraphicsRect frame, UITableViewStyle style)
{
    // Replaces only the cell method. The identifier here stands for the style and not the section,
    // since a cell's style is fixed at creation and a reused cell must already have the right one.
    // cellStyle and configure are not consulted.
    struct StyleSource : Source {
        RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath p) override
        {
            static const UITableViewCellStyle styles[] = { UITableViewCellStyle::kDefault,
                UITableViewCellStyle::kValue1, UITableViewCellStyle::kValue2, UITableViewCellStyle::kSubtitle };
            // Rows repeat the four styles: row 5 would use style1, the same as row 1.
            const std::string id = "style" + std::to_string(p.row % 4);
            RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier(id);
            if (!cell)
                cell = UITableViewCell::Create(styles[p.row % 4], id);
            static const char* names[] = { "Default", "Value 1", "Value 2", "Subtitle" };
            cell->textLabel().setText(U16(names[p.row % 4]));
            // The label can be null for a style without a detail line, so this row is then left
            // with its title alone.
            if (UILabel* detail = cell->detailTextLabel())
                detail->setText(u"Detail");
            return cell;
        }
    };
    // Log stays empty here, so this table writes no lines.
    auto source = std::make_unique<StyleSource>();
    source->name = "styles";
    source->rows = { 4 };
    source->headers = { u"Cell styles" };
    Ref<UITableView> table = UITableView::Create(frame, style);
    table->setDataSource(source.get());
    table->setTableDelegate(source.get());
    keep.sources.push_back(std::move(source));
    return table;
}

// The plain table in edit mode as the file browser uses it: delete rows,
// rows without a style, one row showing its Delete button.
inline Ref<UITableView> Editing(Tables& keep, GraphicsRect frame, const Log& log = nullptr)
{
    auto source = std::make_unique<Source>();
    source->name = "editing";
    source->log = log;
    source->rows = { 3, 3 };
    source->headers = { u"Documents", u"Folders" };
    source->cellStyle = UITableViewCellStyle::kSubtitle;
    // Only supplies the style of each row, delete for Documents and none for Folders. Switching
    // the table into edit mode is left to the caller.
    source->editingStyle = [](UIIndexPath p) {
        return p.section == 0 ? UITableViewCellEditingStyle::kDelete : UITableViewCellEditingStyle::kNone;
    };
    source->configure = [](UITableViewCell& cell, UIIndexPath p) {
        // Titles count from 1 but the log counts from 0, so "Report 1" is logged as [0,0].
        cell.textLabel().setText(U16((p.section == 0 ? "Report " : "Folder ") + std::to_string(p.row + 1)));
        cell.detailTextLabel()->setText(p.section == 0 ? u"12 KB" : u"Folder");
        cell.setAccessoryType(p.section == 0 ? UITableViewCellAccessoryType::kDetailButton
                                             : UITableViewCellAccessoryType::kDisclosureIndicator);
    };
    Ref<UITableView> table = UITableView::Create(frame, UITableViewStyle::kPlain);
    table->setDataSource(source.get());
    table->setTableDelegate(source.get());
    keep.sources.push_back(std::move(source));
    return table;
}

// The long plain table: 100,000 rows of one reused cell.
inline Ref<UITableView> Long(Tables& keep, GraphicsRect frame, const Log& log = nullptr)
{
    auto source = std::make_unique<Source>();
    source->name = "long";
    source->log = log;
    // One section, so all cells share the identifier long0. Titles run from "Row 0" to "Row
    // 99999".
    source->rows = { 100000 };
    // The text is the only thing that varies, so setting it is enough to renew a reused cell.
    source->configure
        = [](UITableViewCell& cell, UIIndexPath p) { cell.textLabel().setText(U16("Row " + std::to_string(p.row))); };
    Ref<UITableView> table = UITableView::Create(frame, UITableViewStyle::kPlain);
    table->setDataSource(source.get());
    table->setTableDelegate(source.get());
    keep.sources.push_back(std::move(source));
    return table;
}

// Tags of the views a script drives on the tabbed pages.
enum Tag : long {
    kLongTable = 201,
    kGroupedTable = 202,
    kPicker = 203,
    kPopoverButton = 204,
};

// The gallery's tabbed pages: the long table, the grouped table, and a
// picker with a button that opens a popover. Each callback is one JSON
// line.
struct Pages : UIPickerViewDataSource, UIPickerViewDelegate, UIPopoverControllerDelegate {
    // Declared before tabs, so it is destroyed after it: the sources still exist while Pages lets
    // go of the controller whose tables point to them.
    Tables tables;
    Ref<UITabBarController> tabs = UITabBarController::Create();
    // Holds the popover of the latest tap. Dismissal does not clear it; the next tap replaces it.
    RefPtr<UIPopoverController> popover;
    Log log;
    long numberOfComponentsInPickerView(UIPickerView&) override { return 2; }
    // Component 0 has rows 0 to 23 and the other 0 to 59. Titles are the bare row numbers, so the
    // logged row equals the title shown.
    long numberOfRowsInComponent(UIPickerView&, long c) override { return c == 0 ? 24 : 60; }
    std::optional<std::u16string> titleForRow(UIPickerView&, long row, long) override
    {
        return U16(std::to_string(row));
    }
    void didSelectRow(UIPickerView&, long row, long c) override
    {
        if (log)
            log("{\"picker\":\"select\",\"row\":" + std::to_string(row) + ",\"component\":" + std::to_string(c) + "}");
    }
    void popoverControllerDidDismissPopover(UIPopoverController&) override
    {
        if (log)
            log("{\"popover\":\"dismissed\"}");
    }
};

// The page is the tab to start on, 0 to 2. The picker, the popover and the button's closure hold
// the raw address of the result, so it must be kept while the window shows the tabs.
[[nodiscard]] inline std::unique_ptr<Pages> BuildPages(UIWindow& window, const Log& log, long page = 0)
{
    auto pages = std::make_unique<Pages>();
    pages->log = log;
    // Leaves out the tab bar's height, so that the pages end above the bar.
    const GraphicsRect area { 0, 0, 375, 667 - UITabBar::kHeight };
    auto page1 = UIViewController::Create();
    page1->title = "Long";
    // The Ref returned by Long is a temporary that ends with this statement, so from here on the
    // controller has to hold the table.
    page1->setView(Long(pages->tables, area, log).get());
    page1->view()->setTag(kLongTable);
    auto page2 = UIViewController::Create();
    page2->title = "Grouped";
    page2->setView(Grouped(pages->tables, area, log).get());
    page2->view()->setTag(kGroupedTable);
    auto page3 = UIViewController::Create();
    page3->title = "Picker";
    Ref<UIView> root = UIView::Create(area);
    root->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<UIPickerView> picker = UIPickerView::Create({ 0, 40, 375, 216 });
    picker->setTag(kPicker);
    picker->setDataSource(pages.get());
    picker->setDelegate(pages.get());
    root->addSubview(picker);
    Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::kSystem);
    button->setTitle(u"Popover");
    button->setFrame({ 137, 300, 100, 40 });
    button->setTag(kPopoverButton);
    // Raw pointers, because the button stores the closure and Pages holds the tabs the button sits
    // in: owning references here would form a cycle.
    Pages* p = pages.get();
    UIButton* b = button.get();
    button->addTarget(
        [p, b](UIControl&, UIEvent*) {
            // Each tap builds a new controller and popover. The content size is set before the
            // popover is created from it, and the delegate before it is presented.
            Ref<UIViewController> content = UIViewController::Create();
            content->view()->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
            content->preferredContentSize = { 240, 160 };
            p->popover = UIPopoverController::Create(content);
            p->popover->setDelegate(p);
            // The rect is the button's bounds, in the button's own coordinates, which is why the
            // button is passed as the view. The last argument turns animation off.
            p->popover->presentPopoverFromRect(b->bounds(), *b, kUIPopoverArrowDirectionAny, false);
            if (p->log)
                p->log("{\"popover\":\"shown\"}");
        },
        kUIControlEventTouchUpInside);
    root->addSubview(button);
    page3->setView(root.get());
    pages->tabs->setViewControllers({ page1, page2, page3 });
    // Comes after the controllers are set, since the index refers to that list.
    pages->tabs->setSelectedIndex(page);
    window.setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window.setRootViewController(pages->tabs.get());
    // The casts hold because these two pages were given table views above. The picker page has a
    // plain view as its root and must stay out of this list.
    for (UITableView* table : { static_cast<UITableView*>(page1->view()), static_cast<UITableView*>(page2->view()) })
        table->reloadData();
    return pages;
}

} // namespace kelmo::TablesGallery
