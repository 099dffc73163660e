#pragma once

// The settings screen, one per process: a grouped table of switches,
// choices and values, each row reading its setting through the
// application delegate once, when its control is made, and writing it back
// on every change (the settings file). Sections by edition: sleep, viewing,
// regional separators, the formats and paper of new files, autosave and
// the legal documents; the passcode section is left out (no lock in this
// build) and the feedback row is hidden. The version label under the
// table shows the engine's version after ten taps, for 20 seconds.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITextField.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace kelmo {

class SpreadSheetAppDelegate;
class UILabel;

class SettingsViewController final : public DarkTintedTableViewController, public UITextFieldDelegate {
public:
    static constexpr long kValueLabelTag = 1001;
    static constexpr double kVersionRestoreSeconds = 20;
    static constexpr int32_t kMaxRecentFilesShown = 99;

    // Which legal documents are listed (only the licence in this edition).
    struct LegalSwitches {
        bool eula = true;
        bool privacy = false;
        bool oss = false;
    };
    static LegalSwitches& legalSwitches();

    // The process's one screen, made on first use; forget() lets the next
    // use make a new one (tests).
    static SettingsViewController& shared();
    static void forget();
    ~SettingsViewController() override;

    // Borrowed; the shared delegate when unset.
    SpreadSheetAppDelegate* appDelegate = nullptr;
    // The browser that pushed the screen (not owned), told to reload.
    UIViewController* rootViewController = nullptr;

    char16_t dateSeparator = u'/';
    char16_t decimalSeparator = u'.';
    char16_t listSeparator = u',';
    char16_t thousandSeparator = u',';

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The section titles shown, in order (built once).
    const std::vector<std::u16string>& sectionHeaders();
    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    std::optional<double> heightForFooterInSection(UITableView&, long) override { return 0; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;

    // The section index of a title, or -1.
    long sectionOf(const char16_t* titleKey);

    static std::u16string sortTextFromCurrentSort(int32_t sortType);
    static std::u16string paperSizeStringFromPaperSize(int32_t size);
    static int32_t indexFromNewDocumentFormat(int32_t type) { return type == 9 ? 1 : 0; }
    static int32_t documentFormatFromIndex(int32_t index) { return index == 0 ? 4 : index == 1 ? 9 : -1; }
    static int32_t indexFromNewSpreadsheetFormat(int32_t type) { return type == 11 ? 1 : 0; }
    static int32_t spreadsheetFormatFromIndex(int32_t index) { return index == 1 ? 11 : 0; }
    static int32_t indexFromNewPresentationFormat(int32_t type) { return type == 10 ? 1 : 0; }
    static int32_t presentationFormatFromIndex(int32_t index) { return index == 0 ? 6 : index == 1 ? 10 : -1; }
    // The digits of a typed count, saturating (an empty text: none).
    static std::optional<int64_t> digitsOf(std::u16string_view text);

    // Handlers of the controls.
    void sleepChanged();
    void fileExtensionsChanged();
    void showHiddenFilesChanged();
    void showSizesChanged();
    void showRecentFilesChanged();
    void customiseRegionalChanged();
    void autoSaveChanged();
    void newDocFormatChanged();
    void newXLSFormatChanged();
    void newPPTFormatChanged();
    // The choosers' exits.
    void setSortOption(int32_t value);
    void setPaperSize(int32_t value);
    // A separator chosen: stored, the others kept apart from it.
    enum class Separator { kDate, kDecimal, kList, kThousand };
    void chooseSeparator(Separator which, char16_t value);
    void saveRegionalFormatSettings();
    // The max-recent-files field's edit ended.
    void maxRecentFilesEdited();

    bool textFieldShouldReturn(UITextField& field) override;
    void textFieldDidBeginEditing(UITextField& field) override { m_activeField = &field; }
    void textFieldDidEndEditing(UITextField& field) override;

    // The legal rows open their document; the last one asked for.
    void showLegalDocument(const std::string& resource, const char16_t* titleKey);
    const std::string& lastLegalDocument() const { return m_lastLegal; }
    // The PDF of a legal document ("eula", "privacy", "oss"), or none.
    static std::optional<std::string_view> LegalDocumentBytes(const std::string& resource);

    std::u16string versionText() const;
    void updateVersionLabel();
    void versionDoubleClick();
    UILabel* versionLabel() const { return m_versionLabel.get(); }

    // The controls (null until their rows were made).
    UISwitch* sleepControl() const { return m_sleep.get(); }
    UISwitch* fileExtensionsControl() const { return m_fileExtensions.get(); }
    UISwitch* showHiddenFilesControl() const { return m_showHidden.get(); }
    UISwitch* showSizesControl() const { return m_showSizes.get(); }
    UISwitch* showRecentFilesControl() const { return m_showRecent.get(); }
    UITextField* maxRecentFilesControl() const { return m_maxRecent.get(); }
    UISwitch* customiseRegionalControl() const { return m_customise.get(); }
    UISwitch* autoSaveControl() const { return m_autoSave.get(); }
    UISegmentedControl* novaDocFormatControl() const { return m_docFormat.get(); }
    UISegmentedControl* novaXLSFormatControl() const { return m_xlsFormat.get(); }
    UISegmentedControl* novaPPTFormatControl() const { return m_pptFormat.get(); }
    // The chooser pushed last (none before the first).
    GenericChooserViewController* lastChooser() const { return m_chooser.get(); }

private:
    SettingsViewController() : DarkTintedTableViewController(UITableViewStyle::kGrouped) { }
    SpreadSheetAppDelegate* delegate() const;
    void reloadBrowser();
    void setupCell(UITableViewCell& cell, const std::u16string& text);
    void configure(UITableViewCell& cell, UILabel* title, long section, long row);
    Ref<UISwitch> makeSwitch(bool on, void (SettingsViewController::*handler)());
    Ref<UISegmentedControl> makeSegments(
        const char16_t* first, const char16_t* second, int32_t selected, void (SettingsViewController::*handler)());
    void pushChooser(Ref<GenericChooserViewController> chooser);
    void openSeparatorChooser(Separator which, const char16_t* titleKey);

    std::vector<std::u16string> m_sectionHeaders;
    bool m_sectionsBuilt = false;
    std::map<std::pair<long, long>, Ref<UITableViewCell>> m_cells;
    std::map<std::pair<long, long>, Ref<UILabel>> m_titles;
    RefPtr<UISwitch> m_sleep, m_fileExtensions, m_showHidden, m_showSizes, m_showRecent, m_customise, m_autoSave;
    RefPtr<UITextField> m_maxRecent;
    RefPtr<UISegmentedControl> m_docFormat, m_xlsFormat, m_pptFormat;
    RefPtr<UILabel> m_versionLabel;
    RefPtr<GenericChooserViewController> m_chooser;
    UITextField* m_activeField = nullptr;
    std::string m_lastLegal;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelmo
