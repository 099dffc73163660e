#pragma once

// A file's Info panel: its icon, name, kind, modification time and size,
// then E-mail (the container's secure mail), Set Password (DOC and XLS
// files only), Copy (hidden in this edition) and Rename, Open In on the
// navigation bar (the container's apps, under its data-leakage policy) and
// a row opening the previous versions. Every prompt is an alert told apart
// by its tag (1 existing password, 2 new password, 3 copy name, 5 confirm,
// 6 wrong password, 7 rename, 8 name taken).

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "Platform/Container/ContainerBus.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIButton.h"

#include <map>
#include <string>
#include <vector>

namespace kelmo {

class RootViewController;
class SecureContainer;
class SpreadSheetAppDelegate;
class UILabel;

class EditSheetViewController final : public DarkTintedTableViewController, public UIAlertViewDelegate {
public:
    // Alert tags.
    static constexpr long kExistingPasswordTag = 1;
    static constexpr long kNewPasswordTag = 2;
    static constexpr long kCopyNameTag = 3;
    static constexpr long kBusyTag = 4;
    static constexpr long kConfirmPasswordTag = 5;
    static constexpr long kWrongPasswordTag = 6;
    static constexpr long kRenameTag = 7;
    static constexpr long kNameTakenTag = 8;
    static constexpr long kNameLabelTag = 9;
    // Button tags (not alert tags): one per action.
    static constexpr long kEmailButtonTag = 201;
    static constexpr long kPasswordButtonTag = 202;
    static constexpr long kCopyButtonTag = 203;
    static constexpr long kRenameButtonTag = 204;
    // The binary formats keep at most this many UTF-16 units of a password.
    static constexpr size_t kMaxPasswordUnits = 255;
    static constexpr const char* kServiceVersion = "1.0.0.0";

    // Titled "Info".
    static Ref<EditSheetViewController> initWithNibName();
    ~EditSheetViewController() override;

    RefPtr<SpreadSheetObject> sheet;
    std::u16string subFolder;
    RefPtr<RootViewController> rootViewController;
    // Borrowed; the browser's delegate when unset.
    SpreadSheetAppDelegate* appDelegate = nullptr;
    const std::u16string& sheetName() const { return m_sheetName; }
    const std::u16string& originalSheetName() const { return m_originalSheetName; }
    const std::u16string& firstPassword() const { return m_firstPassword; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void showButtons();
    void showActivityScreen(bool show);
    void UpdateFilenameLabel();

    // The table: the versions row.
    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long) override { return std::u16string(); }
    std::optional<double> heightForHeaderInSection(UITableView&, long) override { return 37; }
    bool canEditRowAtIndexPath(UITableView&, UIIndexPath) override { return false; }
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath) override;

    // Which actions the footer offers for this entry.
    bool offersEmail() const;
    bool offersSetPassword() const;
    bool offersCopy() const;
    bool offersOpenIn() const;
    bool offersVersions() const;

    // ---- Actions ----
    void emailSheet();
    void setPassword();
    void copySheet();
    void renameFile();
    void OpenIn();

    // ---- Alerts ----
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;
    void alertView(UIAlertView& alert, long tag, long buttonIndex);
    // The alerts on show with this panel as delegate (the newest last).
    std::vector<UIAlertView*> shownAlerts() const;

    // ---- Internal steps ----
    void setPasswordWithTag(long tag);
    void setPassword(bool force);
    void renameSheet();
    void renameFinished(bool renamed);
    void displayComposerSheet();
    // The secure-mail providers: each provider of the send-email service
    // with an entry of that service at version 1.0.0.0, once, in the
    // container's order; those without an address are left out.
    std::vector<ContainerProvider> mailProviders() const;
    void sendToMailProvider(const ContainerProvider& provider);
    bool isTransferServiceProvider(const std::string& application, const std::string& service) const;
    // The Open In menu's apps (the container's for the file's extension).
    std::vector<std::string> openInApplications() const;
    void sendToApplication(const std::string& application);
    // A desktop application outside the container, by its entry's name.
    void sendToDesktopApplication(const std::string& id);

    // A rename name that may become a file here: the browser's entry-name
    // rule (none of the nine characters, not "", "." or "..", none of the
    // app's own names) and no bidirectional override or isolate, which
    // would show the name's extension other than it is.
    static bool renameNameIsValid(std::u16string_view name);
    // Why a new password cannot be kept by the binary formats (empty when
    // it can).
    static std::string passwordProblem(std::u16string_view password);

    // What the last password save did: true when the file was written.
    bool lastPasswordSaveSucceeded() const { return m_lastSaveSucceeded; }

private:
    EditSheetViewController() : DarkTintedTableViewController(UITableViewStyle::kGrouped) { }
    SpreadSheetAppDelegate* delegate() const;
    SecureContainer* container() const;
    void buildHeader();
    void buildFooter();
    void fitToWidth();
    double m_builtWidth = 0;
    void showAlert(Ref<UIAlertView> alert, long tag);
    void tell(const std::u16string& titleKey, const std::u16string& messageKey);
    void tellText(const std::string& title, const std::string& message);
    Ref<UIAlertView> textEntry(const std::u16string& titleKey, const std::u16string& messageKey, bool password);
    void unloadSheet();
    std::u16string typedText(const UIAlertView& alert) const;
    void savePasswordProtected(const std::u16string& password);

    std::u16string m_sheetName;
    std::u16string m_originalSheetName;
    std::u16string m_firstPassword;
    std::string m_cachedTargetApplicationBundleId;
    bool m_lastSaveSucceeded = false;
    RefPtr<UIView> m_busy;
    RefPtr<UILabel> m_nameLabel;
    struct ShownAlert {
        Ref<UIAlertView> alert;
        long tag = 0;
        RefPtr<UIView> panel;
    };
    std::map<const UIAlertView*, ShownAlert> m_alerts;
    std::vector<std::string> m_menuApps;
    std::vector<ContainerProvider> m_menuProviders;
    void forgetAlert(const UIAlertView& alert);
};

} // namespace kelmo
