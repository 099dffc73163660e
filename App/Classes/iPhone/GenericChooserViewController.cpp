/*
 * Maps a flat list of rows, some of them headings, onto the sections and rows a table asks for,
 * and turns taps into a value, a help link or a delegate call. The indices of the headings are
 * worked out once and cached; the section count, row count, title and row lookup all read that
 * cache, so they agree while it is current. A row tap stores the row's value, reloads the table so
 * the check mark moves, then runs the exit action. An accessory tap leaves the value alone.
 */
#include "App/Classes/iPhone/GenericChooserViewController.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableViewCell.h"

namespace kelmo {

namespace ChooserHelp {

namespace {
// Built on first use and shared by all choosers in the process, so links opened from one are
// listed beside those from another.
std::vector<Opened>& OpenedList()
{
    static std::vector<Opened> list;
    return list;
}
} // namespace

bool isLink(std::u16string_view text)
{
    // The first colon ends the scheme, so later colons are plain text. "a:b" passes; ":b" has no
    // scheme and "a:" has nothing after it, so both fail here.
    const size_t colon = text.find(u':');
    if (colon == std::u16string_view::npos || colon == 0 || colon + 1 >= text.size())
        return false;
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (!letter(text[0]))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const char16_t c = text[i];
        if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    // The whole text is scanned, not just the scheme, so "a:b c" fails on its space. From 0xA0 up,
    // characters pass.
    for (char16_t c : text)
        if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            return false;
    return true;
}

void ShowHelpWithURL(const String& url, UIViewController&)
{
    OpenedList().push_back({ url.Str(), false });
}

void ShowHelpWithURLForViewingInPopover(const String& url, UIViewController&)
{
    OpenedList().push_back({ url.Str(), true });
}

// Hands out the live list, not a copy: a later opening or clearOpenedLinks changes what the caller
// sees and can invalidate references to its elements.
const std::vector<Opened>& openedLinks()
{
    return OpenedList();
}

void clearOpenedLinks()
{
    OpenedList().clear();
}

} // namespace ChooserHelp

Ref<SelectionObject> SelectionObject::selectionObjectWithName(const String& text, int32_t value)
{
    return selectionObjectWithName(text, value, nullptr);
}

Ref<SelectionObject> SelectionObject::selectionObjectWithName(const String& text, int32_t value, const String* link)
{
    Ref<SelectionObject> row = adoptRef(new SelectionObject());
    row->setDesc(text);
    row->setValue(value);
    row->setUrl(link);
    return row;
}

// The value stays 0 unless the caller sets one. That matters when headings are themselves the rows
// on show, since choosing one then stores its value.
Ref<SelectionObject> SelectionObject::selectionObjectWithSectionName(const String& title)
{
    Ref<SelectionObject> row = adoptRef(new SelectionObject());
    row->setDesc(title);
    row->setHeading(true);
    return row;
}

// The table may outlive the chooser if something else holds it, so its pointers back to this
// object are cleared first.
GenericChooserViewController::~GenericChooserViewController()
{
    if (m_myTableView) {
        m_myTableView->setDataSource(nullptr);
        m_myTableView->setTableDelegate(nullptr);
    }
}

void GenericChooserViewController::setSelections(std::vector<Ref<SelectionObject>> selections)
{
    // The cache is dropped explicitly because a new list can have the same size as the old one,
    // and even the same storage address, and would then pass for unchanged.
    m_selections = std::move(selections);
    reloadSelections();
}

void GenericChooserViewController::reloadSelections()
{
    // No vector can reach this size, so the next headings() call has to rebuild. The table itself
    // is not reloaded here.
    m_headingsCount = SIZE_MAX;
}

const std::vector<size_t>& GenericChooserViewController::headings()
{
    // Size and storage address stand for the list's identity. Appending or removing rows is
    // noticed; replacing a row in place is not, and needs reloadSelections. Rows H a b H c, with H
    // a heading, give the indices 0 and 3.
    if (m_headingsCount != m_selections.size() || m_headingsData != m_selections.data()) {
        m_headings.clear();
        for (size_t i = 0; i < m_selections.size(); ++i)
            if (m_selections[i]->heading())
                m_headings.push_back(i);
        m_headingsCount = m_selections.size();
        m_headingsData = m_selections.data();
    }
    return m_headings;
}

long GenericChooserViewController::getNumberOfHeaders()
{
    return static_cast<long>(headings().size());
}

SelectionObject* GenericChooserViewController::objectAtIndexPath(UIIndexPath path)
{
    const std::vector<size_t>& heads = headings();
    if (path.row < 0 || path.section < 0)
        return nullptr;
    const size_t row = static_cast<size_t>(path.row);
    // In this mode the headings are the rows, all in section 0: with headings at 0 and 3, row 1 is
    // the selection at 3.
    if (m_headersOnlyOnFirstPage) {
        if (path.section != 0)
            return nullptr;
        if (row < heads.size())
            return m_selections[heads[row]].get();
        return m_selections.empty() ? nullptr : m_selections[0].get();
    }
    if (heads.empty()) {
        if (path.section != 0 || row >= m_selections.size())
            return nullptr;
        return m_selections[row].get();
    }
    const size_t section = static_cast<size_t>(path.section);
    if (section >= heads.size())
        return nullptr;
    // A section runs up to the next heading, or to the end of the list for the last one. With
    // headings at 0 and 3 in five rows, section 0 row 1 is index 2; section 1 row 1 would be index
    // 5, which is the end, so null. Rows placed before the first heading belong to no section and
    // cannot be reached this way.
    const size_t end = section + 1 < heads.size() ? heads[section + 1] : m_selections.size();
    const size_t index = heads[section] + row + 1;
    if (index >= end)
        return nullptr;
    return m_selections[index].get();
}

void GenericChooserViewController::doExitPageAction()
{
    if (!m_exitPageAction)
        return;
    // The target may free the chooser in its action.
    Ref<GenericChooserViewController> keep(*this);
    // Only the action is checked; the target is passed as stored, null included.
    m_exitPageAction(m_exitPageTarget, *this);
}

std::u16string GenericChooserViewController::description()
{
    if (!m_myTableView)
        return {};
    // Reads the table's own selection rather than m_value, so a row that is checked but not
    // selected gives no text.
    const std::optional<UIIndexPath> selected = m_myTableView->indexPathForSelectedRow();
    SelectionObject* row = selected ? objectAtIndexPath(*selected) : nullptr;
    return row ? row->desc().Str() : std::u16string();
}

UITableViewCellAccessoryType GenericChooserViewController::accessoryForRow(const SelectionObject& row)
{
    // The check mark is tested first, so the chosen row shows it even when it has a link. Rows
    // that share the chosen value are all checked.
    if (row.value() == m_value)
        return UITableViewCellAccessoryType::kCheckmark;
    if (row.url())
        return UITableViewCellAccessoryType::kDetailDisclosureButton;
    // The delegate answers for the chooser as a whole; it is not told which row is being drawn.
    if (m_delegate && m_delegate->shouldShowAccessoryButtonInGenericChooserViewController(*this))
        return UITableViewCellAccessoryType::kDetailDisclosureButton;
    return UITableViewCellAccessoryType::kNone;
}

void GenericChooserViewController::loadView()
{
    Ref<UIView> root = UIView::Create(UIScreen::mainScreen().applicationFrame());
    root->setBackgroundColor(UITableView::groupedBackgroundColor());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    // The table fills the root view, and both have flexible sizes, so they grow and shrink
    // together.
    m_myTableView = UITableView::Create(root->bounds(), UITableViewStyle::kGrouped);
    m_myTableView->setDataSource(this);
    m_myTableView->setTableDelegate(this);
    m_myTableView->setScrollEnabled(true);
    m_myTableView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_myTableView->setBackgroundColor(UITableView::groupedBackgroundColor());
    root->addSubview(*m_myTableView);
    setView(root);
}

long GenericChooserViewController::numberOfSectionsInTableView(UITableView&)
{
    if (m_headersOnlyOnFirstPage)
        return 1;
    const size_t count = headings().size();
    // Without headings the whole list is one section, even when it is empty, as objectAtIndexPath
    // also assumes.
    return count == 0 ? 1 : static_cast<long>(count);
}

long GenericChooserViewController::numberOfRowsInSection(UITableView&, long section)
{
    const std::vector<size_t>& heads = headings();
    if (m_headersOnlyOnFirstPage)
        return section == 0 ? static_cast<long>(heads.size()) : 0;
    if (heads.empty())
        return section == 0 ? static_cast<long>(m_selections.size()) : 0;
    if (section < 0 || static_cast<size_t>(section) >= heads.size())
        return 0;
    const size_t s = static_cast<size_t>(section);
    const size_t end = s + 1 < heads.size() ? heads[s + 1] : m_selections.size();
    // The heading is the section's title, not a row, hence the one taken off. Headings at 0 and 3
    // in five rows give 2 rows and 1 row; two adjacent headings give an empty section.
    return static_cast<long>(end - heads[s] - 1);
}

std::optional<std::u16string> GenericChooserViewController::titleForHeaderInSection(UITableView&, long section)
{
    const std::vector<size_t>& heads = headings();
    // A list without headings also ends here, since no section number is below zero headings.
    if (m_headersOnlyOnFirstPage || section < 0 || static_cast<size_t>(section) >= heads.size())
        return std::u16string();
    return m_selections[heads[static_cast<size_t>(section)]]->desc().Str();
}

RefPtr<UITableViewCell> GenericChooserViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    // A reused cell still carries its former row's look, so each path below sets the text and
    // accessory again.
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("MyIdentifier");
    if (!cell)
        cell = cellWithStyle(UITableViewCellStyle::kValue1, "MyIdentifier");
    SelectionObject* row = objectAtIndexPath(indexPath);
    if (!row) {
        cell->textLabel().setText(u"");
        cell->setAccessoryType(UITableViewCellAccessoryType::kNone);
        return cell;
    }
    cell->textLabel().setText(row->desc().Str());
    cell->textLabel().setTextColor(GraphicsColorFromCOLORREF(row->color()));
    cell->textLabel().setAdjustsFontSizeToFitWidth(true);
    cell->setAccessoryType(accessoryForRow(*row));
    return cell;
}

void GenericChooserViewController::selectRow(UIIndexPath path)
{
    SelectionObject* row = objectAtIndexPath(path);
    if (!row)
        return;
    // Stored before the reload, because accessoryForRow compares against it, and before the
    // action, which may read it. Choosing the row already checked still runs the action.
    m_value = row->value();
    // The check follows the choice while the page stays shown.
    Ref<GenericChooserViewController> keep(*this);
    if (m_myTableView)
        m_myTableView->reloadData();
    doExitPageAction();
}

void GenericChooserViewController::didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    Ref<GenericChooserViewController> keep(*this);
    // Done before selectRow, whose exit action may take the page away.
    table.deselectRowAtIndexPath(indexPath, true);
    selectRow(indexPath);
}

void GenericChooserViewController::tapAccessory(UIIndexPath path)
{
    // Holds the row itself, since opening the link could lead to the rows being replaced before
    // the delegate is told.
    RefPtr<SelectionObject> row = objectAtIndexPath(path);
    if (!row)
        return;
    Ref<GenericChooserViewController> keep(*this);
    // Text that fails isLink is not opened, but the delegate below is told of the tap either way.
    if (const String* url = row->url(); url && ChooserHelp::isLink(url->View())) {
        if (m_viewInPopover)
            ChooserHelp::ShowHelpWithURLForViewingInPopover(*url, *this);
        else
            ChooserHelp::ShowHelpWithURL(*url, *this);
    }
    if (m_delegate)
        m_delegate->accessoryButtonWasTapped(*row, *this);
}

void GenericChooserViewController::accessoryButtonTappedForRowWithIndexPath(UITableView&, UIIndexPath indexPath)
{
    tapAccessory(indexPath);
}

// The picker shows the flat list: headings count as ordinary rows here, unlike in the table.
long GenericChooserViewController::numberOfRowsInComponent(UIPickerView&, long)
{
    return static_cast<long>(m_selections.size());
}

std::optional<std::u16string> GenericChooserViewController::titleForRow(UIPickerView&, long row, long)
{
    if (row < 0 || static_cast<size_t>(row) >= m_selections.size())
        return std::nullopt;
    return m_selections[static_cast<size_t>(row)]->desc().Str();
}

} // namespace kelmo
