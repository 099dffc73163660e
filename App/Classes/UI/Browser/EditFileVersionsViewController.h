#pragma once

// The earlier versions of one file entry, newest first, each with its time
// (long date, short time, in the locale) and size; the header's Preview
// (tag 1002) shows the selected version in the read-only viewer, its Revert
// (tag 1001) asks, then makes the file that version again (the current file
// kept as the newest version). The selected row survives a preview.

#include "GenericFileViewController.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIButton.h"

#include <cstdint>
#include <string>

namespace kelmo {

class EditFileVersionsViewController final : public DarkTintedTableViewController,
                                             public GenericFileViewControllerDelegate,
                                             public UIAlertViewDelegate {
public:
    static constexpr long kPreviewTag = 1002;
    static constexpr long kRevertTag = 1001;
    static constexpr double kHeaderHeight = 80;

    // Always the grouped style, whatever is asked for.
    static Ref<EditFileVersionsViewController> initWithStyle(UITableViewStyle style = UITableViewStyle::kGrouped);
    ~EditFileVersionsViewController() override;

    int32_t selectedRow = 0;
    RefPtr<SpreadSheetObject> sheet;
    const Array* versions() const { return m_versions.get(); }
    // Copied on set.
    void setVersions(const Array* versions);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void EnableButtons();
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;

    void previewVersion();
    void revertVersion();
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;
    void serviceError(const std::string&) override { }
    void documentWasClosed(SpreadSheetObject&) override { }

    UIButton* previewButton() const { return m_preview.get(); }
    UIButton* revertButton() const { return m_revert.get(); }
    // Why the last revert failed, empty when it did not.
    const std::string& revertFailure() const { return m_failure; }
    // The row's main text: the time in the long date and short time of the
    // locale (the current one when empty).
    static Ref<String> VersionTimeText(double secondsSince1970, const std::string& localeName = {});

private:
    EditFileVersionsViewController() : DarkTintedTableViewController(UITableViewStyle::kGrouped) { }
    SpreadSheetObject* versionAtSelection();
    void buildHeader();
    // The alert shown, and drawn as a card over the window (a window shows
    // no alert of its own).
    void showAlert(UIAlertView& alert);
    void removeAlertCard();

    RefPtr<Array> m_versions;
    RefPtr<UIButton> m_preview;
    RefPtr<UIButton> m_revert;
    RefPtr<UIAlertView> m_confirm;
    RefPtr<UIView> m_alertCard;
    std::string m_failure;
};

} // namespace kelmo
