#pragma once

// The pad's detail pane: one open thing at a time (an editor, the viewer,
// a movie) or, with nothing open, the welcome panel with its Open button,
// which shows the master pane (the file browser) in a 320 x 1100 popover.
// It is the pad's editor factory: the kind table of the browser makes the
// editor, the pane configures it, gives it Close (and Save) in a small
// transparent toolbar, and passes its callbacks on to the master pane.

#include "CustomSplitViewController.h"

#include "App/Classes/Animations/Jub/CloudMoviePlayer.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/EditorBase/EditorHostController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPopoverController.h"

#include <string>
#include <vector>

namespace kelmo {

class GenericFileViewController;
class MasterViewController;
class SpreadSheetAppDelegate;
class SpreadSheetObject;
class UIButton;

// Posted by the detail pane (no object, no user information).
inline constexpr std::u16string_view kDetailViewDidFullScreen = u"kDetailViewDidFullScreen";
inline constexpr std::u16string_view kDetailViewDidRestoreScreen = u"kDetailViewDidRestoreScreen";

// A toolbar that draws nothing: only its buttons show.
class UITransparentToolbar final : public UIToolbar {
public:
    static Ref<UITransparentToolbar> Create(GraphicsRect frame) { return adoptRef(new UITransparentToolbar(frame)); }
    void drawRect(const GraphicsRect&) override { }

private:
    explicit UITransparentToolbar(GraphicsRect frame) : UIToolbar(frame) { }
};

class DetailViewController2 final : public LightTintedViewController,
                                    public EditorHostController,
                                    public UIRotationCallbacks,
                                    public PopoverDismissing,
                                    public MoviePlayerViewControllerDelegate {
public:
    // View tags of the welcome panel.
    static constexpr long kDashboardPaneTag = 5100;
    static constexpr long kCreateDocumentButtonTag = 5101;
    static constexpr long kCreatePresentationButtonTag = 5102;
    static constexpr long kCreateSpreadsheetButtonTag = 5103;
    static constexpr long kNoEditorAlertTag = 5110;
    // The captions' fitting stops here; a caption still too wide is cut.
    static constexpr double kMinimumCaptionFontSize = 8;
    static constexpr double kCaptionFontSize = 20;
    static constexpr double kCaptionWidth = 180;
    static constexpr GraphicsSize kMasterPopoverSize { 320, 1100 };
    static constexpr double kToolbarWidthWithSave = 180;
    static constexpr double kToolbarWidthWithoutSave = 120;

    // The pane with its split controller and application delegate (both
    // outlive it; neither is held).
    static Ref<DetailViewController2> Create(SpreadSheetAppDelegate* delegate);
    ~DetailViewController2() override;
    void setSplitController(CustomSplitViewController* split) { m_split = split; }
    CustomSplitViewController* splitController() const { return m_split; }

    // ---- Fields ----
    bool readOnly = false;
    bool viewOnly = false;
    // Set by the master pane before each open (held).
    RefPtr<MasterViewController> masterViewController;
    // What is on show: an editor, the viewer or the movie player.
    UIViewController* openDocument() const { return m_openDocument.get(); }
    UIPopoverController* popoverController() const { return m_popover.get(); }
    UIView* dashboardPane() const { return m_dashboardPane.get(); }
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    UILabel* documentLabel() const { return m_documentLabel.get(); }
    UILabel* presentationLabel() const { return m_presentationLabel.get(); }
    UILabel* spreadsheetLabel() const { return m_spreadsheetLabel.get(); }
    // The Open button while it shows (null otherwise).
    UIBarButtonItem* openButton() const;

    // ---- Opening ----
    // The entry in the editor of its kind; false (the one "Cannot Open"
    // alert, the pane empty) when that kind has no editor here.
    bool openSheet(SpreadSheetObject& entry);
    // The read-only viewer on the entry in the pane, with a Close item that
    // empties the pane again.
    void viewSheet(SpreadSheetObject& entry);
    GenericFileViewController* shownViewer() const { return m_viewer.get(); }
    void closeViewer();
    // Plays the entry's file full screen from the split controller.
    void playMovie(SpreadSheetObject& entry);
    CloudMoviePlayer* cloudMoviePlayer() const { return m_cloudMoviePlayer.get(); }
    UIViewController* controllerToPresentMovie() override;
    void moviePlayerWasShown(MPMoviePlayerController& player) override;
    void moviePlayerWasDismissed(MoviePlayerViewController& player) override;
    void pushController(UIViewController& controller, bool animated) override;
    void SetEmpty();

    // ---- Closing and the editors' callbacks ----
    void closeSheet(SpreadSheetObject* entry);
    void documentWasClosed(SpreadSheetObject& entry) override;
    void documentWasSaved(SpreadSheetObject& entry) override;
    bool shouldShowPrintInterfaceForPath(const String& path) override;
    bool shouldShowPrintInterfaceForData(const Data&) override { return true; }
    void serviceError(const std::string& error);
    void reloadData();

    // ---- Buttons ----
    void showCloseButtonForViewController(UIViewController* controller);
    // A missing out-flag is reported and left unwritten; false then.
    static bool queryPolicyForViewController(UIViewController* controller, UIViewController* openDocument,
        bool* showCloseButton, bool* showSaveButton, bool* showToolbar);
    // The toolbar of Close and Save; the target is not held (the bar is
    // shown only in the target's own navigation item).
    static Ref<UIToolbar> toolbarWithTarget(
        UIViewController* target, bool transparent, bool addCloseButton, bool addSaveButton);

    // ---- Full screen ----
    void makeFullScreen(bool animated = true);
    void fullScreenNoAnimation() { makeFullScreen(false); }
    void restoreScreen();
    void restoreFinished();
    void fullScreenFinished();

    // ---- The master popover ----
    void showOpenButton();
    void hideOpenButton();
    void showOrHideOpenButton();
    void showMasterViewControllerInPopover();
    void openPresentationDocument() { showMasterViewControllerInPopover(); }
    void dismissPopover() override;
    void showMasterPopover() override { showMasterViewControllerInPopover(); }

    // ---- Welcome panel ----
    void createNewDocument();
    void createNewPresentation();
    void createNewSpreadsheetAction();
    void createDocumentForButtonIndex(long index);
    // The size the three captions share: from the presentation label's
    // font size down by 1 point while the widest caption (rounded up) is
    // wider than that label, never below kMinimumCaptionFontSize.
    static double fittedCaptionFontSize(
        const std::vector<std::u16string>& captions, const Font& font, double labelWidth);
    void fitCaptions();

    // ---- Others ----
    GraphicsRect getAppRect();
    void setDetailItem(Object* item);
    Object* detailItem() const { return m_detailItem.get(); }
    bool notificationsButtonEnabled() const { return m_notificationsEnabled; }
    void showNotifications() { }
    void showNotificationsButton() { }
    void notificationServiceReady();
    void notificationsAreLoaded() { showNotificationsButton(); }
    void updateNotifications() { showNotificationsButton(); }
    void didReceiveMemoryWarning();

    // Rotation: the open document follows the new size; the Open button is
    // placed again after.
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
    bool shouldAutorotateNow() override;

    void loadView() override;
    void viewDidLoad() override;

private:
    explicit DetailViewController2(SpreadSheetAppDelegate* delegate);
    void layoutDashboard();
    void sayNotInThisBuild(const std::string& what);
    void handleDimensionsChange();

    SpreadSheetAppDelegate* m_delegate;
    CustomSplitViewController* m_split = nullptr;
    RefPtr<UIViewController> m_openDocument;
    RefPtr<GenericFileViewController> m_viewer;
    RefPtr<UIPopoverController> m_popover;
    RefPtr<UIView> m_dashboardPane;
    RefPtr<UILabel> m_titleLabel;
    RefPtr<UILabel> m_documentLabel;
    RefPtr<UILabel> m_presentationLabel;
    RefPtr<UILabel> m_spreadsheetLabel;
    std::vector<RefPtr<UIButton>> m_createButtons;
    RefPtr<UIBarButtonItem> m_openButton;
    RefPtr<Object> m_detailItem;
    bool m_notificationsEnabled = false;
    RefPtr<UIAlertView> m_alert;
    RefPtr<CloudMoviePlayer> m_cloudMoviePlayer;
};

} // namespace kelmo
