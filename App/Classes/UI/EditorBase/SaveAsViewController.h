#pragma once

// The Save As form: a grouped table of the file name, the folder it goes
// to (under the Documents folder) and the format it is written in. The
// editor that presents it reads the result back (getFullPath, filename,
// exportFormat, documentTypeChanged) when Save is tapped.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITextField.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo {

class ChooseFolderViewController;
class GenericChooserViewController;
class UILabel;

// One row of the format chooser: the type code and its label's key.
struct SaveAsFormat {
    int32_t type;
    std::u16string_view labelKey;
};

// The formats a file of the type may be saved as, in the chooser's order;
// empty for a type with none. pdf: whether PDF rows are offered.
std::vector<SaveAsFormat> SaveAsFormatsForFileType(int32_t fileType, bool pdf = true);
// The extension written for a chosen type; fallback for any other.
std::u16string SaveAsExtensionForType(int32_t type, std::u16string_view fallback);
// Why a file name (without its extension) cannot be used, or empty. Beside
// the nine characters a name may not hold: an empty name, "." and "..",
// a leading dot (the list hides such files), control characters,
// direction overrides, trailing dots or spaces, and a name whose file
// name (with "." and the extension) is over kMaxFileNameBytes in UTF-8.
std::string SaveAsNameProblem(std::u16string_view name, std::u16string_view extension);
inline constexpr size_t kMaxFileNameBytes = 255;
// Whether the screen is the pad's (the form's sizes and presentation).
bool SaveAsPadIdiom();

class SaveAsViewController final : public LightTintedViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UITextFieldDelegate {
public:
    static Ref<SaveAsViewController> initWithStyle(UITableViewStyle style = UITableViewStyle::kGrouped);
    ~SaveAsViewController() override;

    enum : long { kFilenameSection = 0, kLocationSection = 1, kExportFormatSection = 2 };
    static constexpr double kFieldWidth = 285;
    static constexpr double kPadFieldWidth = 460;
    static constexpr double kInset = 10;

    // ---- Fields ----
    std::u16string extension;
    bool showExportTypeSelection = true;

    // The starting folder: its path relative to the Documents folder and
    // the text shown for it.
    void setFolder(std::u16string pathAsText, std::u16string pathAsDisplayText);
    const std::u16string& folderPath() const { return m_folderPath; }
    const std::u16string& folderDisplayText() const { return m_pathAsDisplayText; }
    void setFilename(std::u16string name) { m_fileName = std::move(name); }
    // The field's text, or the starting name when it is empty.
    std::u16string filename() const;
    void setExtension(std::u16string value) { extension = std::move(value); }
    // Sets the starting format as well.
    void setExportFormat(int32_t type)
    {
        m_exportFormat = type;
        m_initialExportFormat = type;
    }
    int32_t exportFormat() const { return m_exportFormat; }
    int32_t initialExportFormat() const { return m_initialExportFormat; }
    void setExportFormats(std::vector<SaveAsFormat> formats) { m_exportFormats = std::move(formats); }
    const std::vector<SaveAsFormat>& exportFormats() const { return m_exportFormats; }
    bool documentTypeChanged() const { return m_documentTypeChanged; }
    // The label text of a type code (empty when it is not in the table).
    std::u16string labelOfFormat(int32_t type) const;

    // The container path: Documents, the folder, the name and extension.
    Ref<String> getFullPath() const;
    // YES when the name may be used; otherwise the "Invalid filename"
    // alert, NO.
    bool willSave();
    void hideKeyboard();

    // ---- The folder picker and the format chooser ----
    void folderChosen(const std::u16string& pathAsText, const std::u16string& pathAsDisplayText);
    void cancelFolderPicker() { dismissFolderPicker(); }
    void dismissFolderPicker();
    ChooseFolderViewController* chooseFolderViewController() const { return m_chooseFolder.get(); }
    // The chooser's exit: its value becomes the format.
    void updateExportFormat(GenericChooserViewController& chooser);
    // Called with true as the folder picker opens and false as it closes
    // (the app's position kept and restored around it).
    std::function<void(bool)> folderPickerShown;

    UITextField* filenameTextField() const { return m_filenameTextField.get(); }
    UILabel* folderPathLabel() const { return m_folderPathLabel.get(); }
    UILabel* exportTypeLabel() const { return m_exportTypeLabel.get(); }
    UITableView* tableView() const { return m_table.get(); }

    // Any orientation on the pad idiom, upright portrait on the phone.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const;

    void loadView() override;
    void viewDidAppear(bool animated) override;
    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    bool textFieldShouldEndEditing(UITextField& field) override;
    bool textFieldShouldReturn(UITextField& field) override;

private:
    SaveAsViewController();
    std::u16string m_folderPath;
    std::u16string m_pathAsText;
    std::u16string m_pathAsDisplayText;
    std::u16string m_fileName;
    std::vector<SaveAsFormat> m_exportFormats;
    int32_t m_exportFormat = -1;
    int32_t m_initialExportFormat = -1;
    bool m_documentTypeChanged = false;
    RefPtr<UITableView> m_table;
    RefPtr<UITextField> m_filenameTextField;
    RefPtr<UILabel> m_folderPathLabel;
    RefPtr<UILabel> m_exportTypeLabel;
    RefPtr<ChooseFolderViewController> m_chooseFolder;
};

} // namespace kelmo
