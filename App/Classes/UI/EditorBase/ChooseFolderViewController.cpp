/*
 * Flattens the folder tree under Documents into a list of rows and serves it to a table. Each
 * appearance reads the tree again, and row n of the table is entry n of m_folders, with Documents
 * itself, whose path is empty, at row 0. A tapped row and pickPath both end in pickRow, which
 * stores the choice and then calls the picked action.
 */
#include "App/Classes/UI/EditorBase/ChooseFolderViewController.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>

namespace kelmo {

namespace {

std::u16string FolderText16(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->Str();
}

} // namespace

ChooseFolderViewController::ChooseFolderViewController()
{
    title = Bundle::LocalizedString(u"Choose Folder", u"Quv_Localizable")->UTF8();
}

ChooseFolderViewController::~ChooseFolderViewController()
{
    // The table holds pointers to this controller and may outlive it if something else keeps it,
    // so both are cleared here.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
    }
}

std::u16string ChooseFolderViewController::displayTextOf(const std::u16string& path)
{
    if (path.empty())
        return FolderText16(u"Documents");
    // "a/b/c" is shown as "c"; a path without a slash is its own name.
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

void ChooseFolderViewController::reload()
{
    m_folders.clear();
    // Documents gets its row before the walk, which is why the walk skips the empty path when it
    // adds rows.
    m_folders.push_back({ u"", displayTextOf(u""), 0 });
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    const std::u16string documents = GetAppsFolder()->Str();
    // Depth first, names in order; a bounded walk over a tree the person
    // or another app may have made arbitrarily deep or wide.
    struct Pending {
        std::u16string path;
        int depth;
    };
    std::vector<Pending> stack { { u"", 0 } };
    while (!stack.empty() && m_folders.size() < kMaxFolders) {
        Pending at = std::move(stack.back());
        stack.pop_back();
        if (!at.path.empty())
            m_folders.push_back({ at.path, displayTextOf(at.path), at.depth });
        // A folder at depth 16 still has its row, but its children are not read.
        if (at.depth >= kMaxDepth)
            continue;
        const std::u16string full = at.path.empty() ? documents : documents + u"/" + at.path;
        RefPtr<Array> names = manager.contentsOfDirectoryAtPath(*String::Create(full));
        // A folder whose contents cannot be read keeps its row and simply has no children.
        if (!names)
            continue;
        std::vector<std::u16string> children;
        for (uint32_t i = 0; i < names->Count() && children.size() < kMaxFolders; ++i) {
            auto* name = names->At<String>(i);
            // The empty test must come before front(), which needs at least one character.
            if (!name || name->IsEmpty() || name->View().front() == u'.')
                continue;
            const std::u16string child = at.path.empty() ? name->Str() : at.path + u"/" + name->Str();
            bool directory = false;
            Ref<String> childFull = String::Create(documents + u"/" + child);
            if (!manager.fileExistsAtPath(*childFull, &directory) || !directory)
                continue;
            children.push_back(child);
        }
        // Sorted in descending order because the stack gives back the last entry first: B is
        // pushed before A, so A and everything under it are listed before B.
        std::sort(children.begin(), children.end(), std::greater<>());
        for (std::u16string& child : children)
            stack.push_back({ std::move(child), at.depth + 1 });
    }
    // There is no table until loadView has run; the list is filled all the same.
    if (m_table)
        m_table->reloadData();
}

bool ChooseFolderViewController::pickPath(const std::u16string& path)
{
    for (size_t row = 0; row < m_folders.size(); ++row)
        if (m_folders[row].path == path) {
            // The picked action may call reload and change m_folders, so the loop is left at once.
            pickRow(row);
            return true;
        }
    return false;
}

void ChooseFolderViewController::pickRow(size_t row)
{
    if (row >= m_folders.size())
        return;
    // The actions may drop the last reference to this controller; this one keeps it alive until
    // the method returns.
    Ref<ChooseFolderViewController> keep(*this);
    // A copy, since a reload from inside the picked action would clear the list and leave a
    // reference dangling.
    const Folder folder = m_folders[row];
    folderPath = folder.path;
    if (picked)
        picked(folder.path, folder.displayText);
}

void ChooseFolderViewController::cancel()
{
    Ref<ChooseFolderViewController> keep(*this);
    if (cancelled)
        cancelled();
}

void ChooseFolderViewController::loadView()
{
    Ref<UIView> root = UIView::Create(UIScreen::mainScreen().applicationFrame());
    root->setBackgroundColor(UITableView::groupedBackgroundColor());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_table = UITableView::Create(root->bounds(), UITableViewStyle::kGrouped);
    m_table->setDataSource(this);
    m_table->setTableDelegate(this);
    m_table->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    root->addSubview(*m_table);
    setView(root);
    navigationItem().setLeftBarButtonItem(
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemCancel, [this](UIBarButtonItem&) {
            cancel();
        }).get());
}

void ChooseFolderViewController::viewWillAppear(bool animated)
{
    LightTintedViewController::viewWillAppear(animated);
    reload();
}

long ChooseFolderViewController::numberOfRowsInSection(UITableView&, long section)
{
    return section == 0 ? static_cast<long>(m_folders.size()) : 0;
}

RefPtr<UITableViewCell> ChooseFolderViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("folder");
    if (!cell)
        cell = cellWithStyle(UITableViewCellStyle::kDefault, "folder");
    const size_t row = static_cast<size_t>(std::max<long>(indexPath.row, 0));
    // A row past the end of the list gets a blank cell instead of a read out of bounds.
    if (row >= m_folders.size()) {
        cell->textLabel().setText(u"");
        return cell;
    }
    // The folder "a/b" has depth 2 and is shown as four spaces and "b".
    const Folder& folder = m_folders[row];
    // Indented two spaces a level: the tree as text.
    cell->textLabel().setText(std::u16string(static_cast<size_t>(folder.depth) * 2, u' ') + folder.displayText);
    // Set in both cases, because a reused cell may still carry the checkmark of another row.
    cell->setAccessoryType(
        folder.path == folderPath ? UITableViewCellAccessoryType::kCheckmark : UITableViewCellAccessoryType::kNone);
    return cell;
}

void ChooseFolderViewController::didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    // Deselected first, as the picked action run by pickRow may take the panel down.
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= 0)
        pickRow(static_cast<size_t>(indexPath.row));
}

} // namespace kelmo
