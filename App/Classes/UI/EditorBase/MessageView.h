#pragma once

// The crash report's offer: a dimmed backdrop over the window and a
// centred box asking whether to send a report, with a check box that adds
// the file that was open when the record names one that still exists.
// "Yes" opens the mail composer with the report filled in; the record is
// reset when the composer finishes, or at once by "No, thanks" and the
// close button.

#include "Platform/Container/ContainerError.h"
#include "Platform/UI/Mail/MFMailComposeViewController.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIView.h"

#include <functional>

namespace kelmo {

class OfficeFileManager;

class MessageView final : public UIView, public MFMailComposeViewControllerDelegate {
public:
    // Tags of the box's views, for tests and scripts.
    enum Tag : long {
        kTitleTag = 13301,
        kCloseTag,
        kMessageTag,
        kCheckBoxTag,
        kCheckBoxLabelTag,
        kNoTag,
        kYesTag,
    };

    static Ref<MessageView> init();
    ~MessageView() override;

    // Builds the backdrop and the box for the record as it stands now.
    void setup();
    void layoutSubviews() override;

    // The recorded file: the record's container path when it names a
    // regular file in the container (no ".." and absolute), else null.
    RefPtr<String> recordedFile() const;

    void displayComposerSheetWithAttachment(bool attach);
    // Opens the report without the file, whatever the flag.
    void showExceptionEmailWithAttachment(bool) { displayComposerSheetWithAttachment(false); }

    void checkboxClick();
    void sendClick();
    void nothanksClick();
    void closeClick();
    void removeMessageBox();
    void mailComposeController(
        MFMailComposeViewController& controller, MFMailComposeResult result, const ContainerError* error) override;

    // Where the composer is presented: the detail pane's navigation
    // controller, else the window's root. Set by the program.
    static void setComposerPresenter(std::function<UIViewController*()> presenter);

    bool isAttachmentSelected = false;
    // Called when the offer is removed (the handler's removeSelector).
    std::function<void()> removeDelegate;

    UIView* messageBox() const { return m_messageBox.get(); }
    UIView* bgView() const { return m_bgView.get(); }
    // The composer the report opened, until it finishes.
    MFMailComposeViewController* composer() const { return m_composer.get(); }

private:
    MessageView();
    const OfficeFileManager& defaults() const;
    RefPtr<UIView> m_messageBox;
    RefPtr<UIView> m_bgView;
    RefPtr<UIButton> m_checkBox;
    RefPtr<MFMailComposeViewController> m_composer;
    // The "cannot send" alert's card while it shows.
    RefPtr<UIView> m_alertCard;
};

} // namespace kelmo
