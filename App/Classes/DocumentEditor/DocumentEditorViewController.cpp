/*
 * Opens a document through the host's opener, shows it in a DocumentEditorScreen and reports once
 * to the host how the editor ended. loadSheet turns the opener's result into a stored document, or
 * a failure text and a password flag, and hands the outcome to finishLoad. doLoadSheet builds the
 * screen from the stored document. Closing, a cancelled password prompt and a dismissed load
 * failure all go through end, which passes on only the first status.
 */
#include "App/Classes/DocumentEditor/DocumentEditorViewController.h"

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "Engine/Document/Document1.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIWindow.h"

namespace kelmo {

DocumentEditorViewController::~DocumentEditorViewController()
{
    // Members still exist while this body runs, so the page view lets go of the controller before
    // the screen is destroyed. A delegate set by someone else is left alone.
    if (m_screen && m_screen->pageView().documentDelegate() == this)
        m_screen->pageView().setDocumentDelegate(nullptr);
}

void DocumentEditorViewController::viewDidLoad()
{
    AbstractOfficeDocumentViewController::viewDidLoad();
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame(view()->bounds());
    busy->setTag(kActivityScreenViewTag);
    busy->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    busy->setHidden(true);
    view()->addSubview(busy);
}

void DocumentEditorViewController::loadSheet(bool)
{
    if (!sheet)
        return;
    if (sheet->isLoaded()) {
        finishLoad(true, false, false, u"An error occurred while opening the document.");
        return;
    }
    bool passwordRequired = false;
    m_failure.clear();
    if (m_setup.open) {
        DocumentOpenResult opened = m_setup.open(sheet->password.get());
        // A document without a word-processing part counts as a failed load and is not stored.
        if (opened.document && opened.document->GetWordDocument()) {
            sheet->workbook = opened.document;
        } else {
            passwordRequired = opened.outcome == DocumentOutcome::PasswordRequired
                || opened.outcome == DocumentOutcome::WrongPassword;
            m_failure = opened.document ? "not a word-processing document" : opened.reason;
        }
    }
    finishLoad(sheet->isLoaded(), false, passwordRequired, u"An error occurred while opening the document.");
}

void DocumentEditorViewController::doLoadSheet()
{
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    if (!document || !m_setup.window)
        return;
    DocumentEditorScreen::Options options = m_setup.screen;
    // The text's and the drawing objects' web links open through the base.
    options.links = this;
    m_screen = DocumentEditorScreen::open(*m_setup.window, *document, std::move(options));
    m_screen->begin();
}

void DocumentEditorViewController::hideKeyboard()
{
    if (UIResponder* responder = UIApplication::firstResponder())
        responder->resignFirstResponder();
}

bool DocumentEditorViewController::handleAlertView(UIAlertView& alert, long buttonIndex)
{
    if (AbstractOfficeDocumentViewController::handleAlertView(alert, buttonIndex))
        return true;
    const long tag = alert.tag();
    // On the password prompt only button 1 goes on; every other index is a cancel.
    const bool cancelled = tag == kPasswordPromptTag && buttonIndex != 1;
    if (!answerLoadAlert(alert, buttonIndex))
        return false;
    if (tag == kLoadFailedAlertTag)
        end(kEndedLoadFailed);
    else if (cancelled)
        end(kEndedPasswordCancelled);
    return true;
}

void DocumentEditorViewController::closeSheet()
{
    showActivityScreen(false);
    doCancelDocument();
    end(kEndedClosed);
}

void DocumentEditorViewController::end(int status)
{
    if (m_ended)
        return;
    // Set before the callback, so a close made from inside it reports nothing more.
    m_ended = true;
    if (m_setup.ended)
        m_setup.ended(status);
}

} // namespace kelmo
