#pragma once

// The folder picker of the Save As form: the Documents folder and the
// folders under it, one row each, indented by depth. Picking a row hands
// its path (relative to the Documents folder) and its shown text to the
// picked action; Cancel to the cancel action. Hidden folders are
// not listed; the list stops at kMaxFolders rows and kMaxDepth levels.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "Platform/UI/UITableView.h"

#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class ChooseFolderViewController final : public LightTintedViewController,
                                         public UITableViewDataSource,
                                         public UITableViewDelegate {
public:
    static Ref<ChooseFolderViewController> Create() { return adoptRef(new ChooseFolderViewController()); }
    ~ChooseFolderViewController() override;

    static constexpr size_t kMaxFolders = 2000;
    static constexpr int kMaxDepth = 16;

    struct Folder {
        std::u16string path; // relative to Documents; empty: Documents itself
        std::u16string displayText;
        int depth = 0;
    };

    // The folder shown as chosen (relative to Documents), and its text.
    std::u16string folderPath;
    bool localFoldersOnly = true;
    std::function<void(const std::u16string& path, const std::u16string& displayText)> picked;
    std::function<void()> cancelled;

    // The Documents folder's folders, read again.
    void reload();
    const std::vector<Folder>& folders() const { return m_folders; }
    // Picks the row of the path; false when it is not listed.
    bool pickPath(const std::u16string& path);
    void cancel();
    // The shown text of a relative path: "Documents" or its last name.
    static std::u16string displayTextOf(const std::u16string& path);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    UITableView* tableView() const { return m_table.get(); }

private:
    ChooseFolderViewController();
    void pickRow(size_t row);
    std::vector<Folder> m_folders;
    RefPtr<UITableView> m_table;
};

} // namespace kelmo
