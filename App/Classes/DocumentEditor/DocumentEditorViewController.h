#pragma once

// The document editor on the editor base: the screen of `kelmo view`. Its
// load has the base's shape; the file is read through the host's opener
// (with the entry's password when it holds one) when the load runs, so a
// file changed after the editor was made is read as it is then. Once
// loaded, the page view of DocumentEditorScreen fills the window.

#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "Engine/DocumentService/DocumentService.h"

#include <functional>
#include <memory>
#include <string>

namespace kelmo {

class DocumentEditorViewController final : public AbstractOfficeDocumentViewController,
                                           public NewNoteObjectViewControllerDelegate {
public:
    // How the editor ended: 0 closed, 3 the password prompt cancelled, 4
    // "Load Failed" dismissed.
    enum : int { kEndedClosed = 0, kEndedPasswordCancelled = 3, kEndedLoadFailed = 4 };

    // Opens the document (password: the entry's, null when it holds none).
    using Opener = std::function<DocumentOpenResult(const String* password)>;
    struct Setup {
        Opener open;
        UIWindow* window = nullptr;
        DocumentEditorScreen::Options screen;
        std::function<void(int status)> ended;
    };

    DocumentEditorScreen* screen() const { return m_screen.get(); }
    // Why the last load failed (for the person, never the password).
    const std::string& lastFailure() const { return m_failure; }

    UIView* toolBarView() override { return nullptr; }
    void closeSheet() override;
    void hideKeyboard() override;
    void markClean() override { }
    // The prompt's delayed save: the base's save, then the busy screen off.
    void saveWithDelay() override
    {
        save();
        showActivityScreen(false);
    }
    void loadSheet(bool now) override;
    using AbstractOfficeDocumentViewController::loadSheet;
    void doLoadSheet() override;
    bool handleAlertView(UIAlertView& alert, long buttonIndex) override;
    void viewDidLoad() override;

    void imageAdded(UIImage&) override { }
    void tableChosen(int32_t, int32_t) override { }
    void shapeChosen(int32_t) override { }

    ~DocumentEditorViewController() override;

private:
    friend class AbstractOfficeDocumentViewController;
    explicit DocumentEditorViewController(Setup setup) : m_setup(std::move(setup)) { }
    void end(int status);
    Setup m_setup;
    std::unique_ptr<DocumentEditorScreen> m_screen;
    std::string m_failure;
    bool m_ended = false;
};

} // namespace kelmo
