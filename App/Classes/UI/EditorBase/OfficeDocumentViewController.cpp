#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Document/DocumentHyperlink.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/SecretString.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kelmo {

namespace {

std::string Localized(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

double SaneLength(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

// The view's centre moves from one point to another over the duration; the
// model holds the end at once.
void slideCentre(UIView& view, GraphicsPoint from, GraphicsPoint to, double duration)
{
    view.setCenter(to);
    Ref<CABasicAnimation> slide = CABasicAnimation::animationWithKeyPath("position");
    slide->setFromValue(from);
    slide->setToValue(to);
    slide->setDuration(duration);
    view.addAnimation(*slide, "semiModalSlide");
}

} // namespace

AbstractOfficeDocumentViewController::AbstractOfficeDocumentViewController() : lastSaved(Date::Now()) { }

AbstractOfficeDocumentViewController::~AbstractOfficeDocumentViewController()
{
    if (m_loadTimer)
        m_loadTimer->Invalidate();
    if (autoSaveTimer)
        autoSaveTimer->Invalidate();
    if (popOverController && popOverController->delegate() == this)
        popOverController->setDelegate(nullptr);
    if (m_alert && m_alert->delegate() == this)
        m_alert->setDelegate(nullptr);
    removeAlertPanel();
    UIApplication::runLoop().CancelPerforms(*this);
}

bool AbstractOfficeDocumentViewController::showTitle() const
{
    return IsIPadTarget() && !readOnly && !viewOnly;
}

bool AbstractOfficeDocumentViewController::showIPhoneBottomToolbar() const
{
    return IsiPhoneApp() && !viewOnly;
}

// ---- Geometry ----

GraphicsRect AbstractOfficeDocumentViewController::getAppRect()
{
    if (viewOnly)
        return { 0, 0, SaneLength(parentViewFrame.width), SaneLength(parentViewFrame.height) };
    const GraphicsRect frame = applicationFrameOrientationAware();
    double bar = 0;
    UINavigationController* navigation = navigationController();
    if (navigation && !navigation->isNavigationBarHidden() && !(sheet && sheet->fileType() == kFileTypePDF))
        bar = SaneLength(navigation->navigationBar().frame().height);
    const double height = SaneLength(frame.height) - bar + getTopLayoutGuideHeight();
    return { 0, 0, SaneLength(frame.width), std::max(0.0, height) };
}

double AbstractOfficeDocumentViewController::getTopLayoutGuideHeight()
{
    // Content starts under the status bar, which the application frame
    // leaves out.
    return SaneLength(statusBarHeight());
}

GraphicsRect AbstractOfficeDocumentViewController::rectOfVisibleView()
{
    return view()->frame();
}

void AbstractOfficeDocumentViewController::setBackBarButtonTitle(const std::string* title, UIViewController& controller)
{
    controller.navigationItem().backBarButtonItem
        = title ? RefPtr<UIBarButtonItem>(UIBarButtonItem::itemWithTitle(*title)) : nullptr;
}

void AbstractOfficeDocumentViewController::handleNameChange()
{
    this->title = sheet && sheet->displayName() ? sheet->displayName()->UTF8() : std::string();
}

// ---- Busy screen ----

bool AbstractOfficeDocumentViewController::shouldShowActivityScreen(const SpreadSheetObject& entry)
{
    return entry.service || entry.fileSize > kActivityScreenFileSize;
}

void AbstractOfficeDocumentViewController::showActivityScreen(bool show, const std::string& text)
{
    UIView& root = *view();
    auto* screen = dynamic_cast<ActivityScreen*>(root.viewWithTag(kActivityScreenViewTag));
    if (screen) {
        if (UIView* parent = screen->superview())
            parent->bringSubviewToFront(*screen);
        screen->setFrame(root.bounds());
        screen->setActionText(text);
        screen->setHidden(!show);
    }
    for (const Ref<UIBarButtonItem>& item : navigationItem().leftBarButtonItems)
        item->setEnabled(!show);
    for (const Ref<UIBarButtonItem>& item : navigationItem().rightBarButtonItems)
        item->setEnabled(!show);
    root.setNeedsDisplay();
}

void AbstractOfficeDocumentViewController::fadeIn(UIView& view)
{
    // After the delay the alpha runs to 1 over the duration; then the hook.
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    UIApplication::runLoop().PerformAfterDelay(view, "fadeIn", kFadeInDelay, [protect](Object& target) {
        auto& faded = static_cast<UIView&>(target);
        Ref<CABasicAnimation> fade = CABasicAnimation::animationWithKeyPath("opacity");
        fade->setFromValue(faded.alpha());
        fade->setToValue(1.0);
        fade->setDuration(kFadeInDuration);
        faded.setAlpha(1);
        faded.addAnimation(*fade, "fadeIn");
        UIApplication::runLoop().PerformAfterDelay(*protect, "fadeInDidFinish", kFadeInDuration,
            [](Object& editor) { static_cast<AbstractOfficeDocumentViewController&>(editor).fadeInDidFinish(); });
    });
}

// ---- Loading ----

void AbstractOfficeDocumentViewController::viewDidAppear(bool animated)
{
    LightTintedViewController::viewDidAppear(animated);
    repositionToolbar();
    if (!m_willLoadFile || !sheet || sheet->isLoaded())
        return;
    if (shouldShowActivityScreen(*sheet))
        showActivityScreen(true, Localized(u"Opening..."));
    // The timer holds no reference: an editor that goes first takes its
    // timer with it (the destructor invalidates it).
    m_loadTimer = UIApplication::runLoop().ScheduleTimer(kLoadDelay, false, [this](Timer&) {
        Ref<AbstractOfficeDocumentViewController> protect(*this);
        m_loadTimer = nullptr;
        loadSheet();
    });
    m_willLoadFile = false;
}

void AbstractOfficeDocumentViewController::loadSheet()
{
    // ShouldDisableSleepDuringLoad is off in this edition: the idle timer is
    // left as it is.
    loadSheet(false);
    // The autosave timer starts only over a loaded document: while the
    // password prompt or "Load Failed" shows there is nothing to save. A
    // password accepted later starts it from the answer.
    if (sheet && sheet->isLoaded() && supportsAutoSave && !sheet->saveBack)
        StartAutoSaveTimer();
    if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController); root && sheet)
        root->documentWasLoaded(*sheet);
}

void AbstractOfficeDocumentViewController::loadSheet(bool now)
{
    if (!sheet)
        return;
    bool asynchronous = false;
    bool passwordRequired = false;
    const bool loaded = sheet->load(now, &asynchronous, &passwordRequired);
    finishLoad(loaded, asynchronous, passwordRequired, u"An error occurred while opening the workbook.");
}

void AbstractOfficeDocumentViewController::finishLoad(
    bool loaded, bool asynchronous, bool passwordRequired, std::u16string_view failureMessageKey)
{
    if (loaded) {
        if (asynchronous)
            return;
        doLoadSheet();
        showActivityScreen(false);
        return;
    }
    if (passwordRequired && HasCCATSPermission()) {
        promptForPassword(sheet && sheet->password && !sheet->password->IsEmpty());
        return;
    }
    const std::string ok = Localized(u"OK");
    Ref<UIAlertView> alert
        = UIAlertView::alertWithTitle(Localized(u"Load Failed"), Localized(failureMessageKey), this, &ok, {});
    alert->setTag(kLoadFailedAlertTag);
    presentAlert(*alert);
    showActivityScreen(false);
}

void AbstractOfficeDocumentViewController::promptForPassword(bool wrong)
{
    hideKeyboard();
    const std::string cancel = Localized(u"Cancel");
    Ref<UIAlertView> alert
        = UITextAlert::initWithTitle(Localized(wrong ? u"INCORRECT_PASSWORD_TITLE" : u"PASSWORD_REQUIRED_TITLE"),
            Localized(wrong ? u"ENTERED_INCORRECT_PASSWORD" : u"Please enter the password to open the file"), this,
            &cancel, { Localized(u"OK") });
    alert->setTag(kPasswordPromptTag);
    if (UITextField* field = UITextAlert::textField(*alert)) {
        field->autocapitalizationType = UITextAutocapitalizationType::kNone;
        field->setTextAlignment(StringDrawing::Alignment::kCenter);
        field->setPlaceholder(String::CreateFromUTF8Lossy(Localized(u"<Enter password>"))->Str());
        field->setSecureTextEntry(true);
    }
    presentAlert(*alert);
}

void AbstractOfficeDocumentViewController::loadDownloadedSheet(RefPtr<Object> cookie)
{
    if (!sheet)
        return;
    sheet->cookie = std::move(cookie);
    loadSheet(true);
    setupSaveErrorDelegate();
}

void AbstractOfficeDocumentViewController::presentAlert(UIAlertView& alert)
{
    removeAlertPanel();
    m_alert = &alert;
    alert.show();
    UIView* root = viewIfLoaded();
    if (!root || !root->window())
        return;
    Ref<EditorAlertPanel> panel = EditorAlertPanel::Create(*root, alert);
    m_alertPanel = panel.get();
    panel->focus();
}

void AbstractOfficeDocumentViewController::removeAlertPanel()
{
    if (!m_alertPanel)
        return;
    auto& panel = static_cast<EditorAlertPanel&>(*m_alertPanel);
    panel.detach();
    panel.removeFromSuperview();
    m_alertPanel = nullptr;
}

void AbstractOfficeDocumentViewController::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    Ref<UIAlertView> keep(alert);
    if (m_alert == &alert) {
        removeAlertPanel();
        m_alert = nullptr;
    }
    if (!handleAlertView(alert, index))
        answerLoadAlert(alert, index);
}

bool AbstractOfficeDocumentViewController::handleAlertView(UIAlertView&, long)
{
    // Tags 4, 3000 and 3002 are the saving and closing screens'.
    return false;
}

bool AbstractOfficeDocumentViewController::answerLoadAlert(UIAlertView& alert, long buttonIndex)
{
    if (alert.tag() == kLoadFailedAlertTag) {
        doCancelDocument();
        return true;
    }
    if (alert.tag() != kPasswordPromptTag)
        return false;
    UITextField* field = alert.textFieldAtIndex(0);
    if (buttonIndex != 1 || !field || !sheet) {
        if (field)
            field->setText(std::u16string());
        doCancelDocument();
        return true;
    }
    // The typed text goes to the entry as a secret (wiped when the entry
    // lets it go); the field keeps no copy.
    sheet->password = SecretString::CreateFromUTF16(field->text());
    field->setText(std::u16string());
    loadSheet(true);
    if (sheet && sheet->isLoaded() && supportsAutoSave && !sheet->saveBack)
        StartAutoSaveTimer();
    return true;
}

bool AbstractOfficeDocumentViewController::save()
{
    return sheet && sheet->isLoaded() && sheet->save();
}

void AbstractOfficeDocumentViewController::doCancelDocument()
{
    if (m_loadTimer) {
        m_loadTimer->Invalidate();
        m_loadTimer = nullptr;
    }
    if (autoSaveTimer) {
        autoSaveTimer->Invalidate();
        autoSaveTimer = nullptr;
    }
    dismissExistingPopovers();
    popSemiModalViewController();
    if (m_alert) {
        m_alert->setDelegate(nullptr);
        m_alert->dismiss();
        m_alert = nullptr;
    }
    removeAlertPanel();
    if (sheet)
        sheet->unLoad();
}

void AbstractOfficeDocumentViewController::closeDocument()
{
    closeButtonCallbackHandlerWasCalled = true;
    closeSheet();
}

// ---- Popovers ----

void AbstractOfficeDocumentViewController::setPopover(
    BasePopoverController& popover, int32_t barButtonIndex, int32_t segmentIndex)
{
    Ref<BasePopoverController> keep(popover);
    dismissExistingPopovers();
    popover.setDelegate(this);
    popOverController = &popover;
    popoverBarButtonIndex = barButtonIndex;
    popoverSegmentIndex = segmentIndex;
}

void AbstractOfficeDocumentViewController::dismissExistingPopovers()
{
    if (!popOverController)
        return;
    popOverController->dismissPopoverAnimated(true);
    cleanupPopoverController();
}

void AbstractOfficeDocumentViewController::cleanupPopoverController()
{
    if (popOverController && popOverController->delegate() == this)
        popOverController->setDelegate(nullptr);
    popOverController = nullptr;
    popoverBarButtonIndex = -1;
    popoverSegmentIndex = -1;
}

void AbstractOfficeDocumentViewController::popoverControllerDidDismissPopover(UIPopoverController&)
{
    cleanupPopoverController();
}

GraphicsRect AbstractOfficeDocumentViewController::rectOfButtonInSegmentedView(
    const UISegmentedControl& control, long index)
{
    if (index < 0 || static_cast<size_t>(index) >= control.numberOfSegments())
        return {};
    double width = control.widthForSegmentAtIndex(static_cast<size_t>(index));
    if (!(width > 0) || !std::isfinite(width))
        width = control.frame().width / static_cast<double>(control.numberOfSegments());
    width = std::isfinite(width) && width > 0 ? std::trunc(width) : 0;
    const GraphicsRect frame = control.frame();
    return { static_cast<double>(index) * width, frame.y, width, frame.height };
}

// ---- Semi-modal panels ----

void AbstractOfficeDocumentViewController::pushSemiModalViewController(UIViewController& controller, bool interactive)
{
    if (UINavigationController* navigation = navigationController())
        showCustomModalViewWrapping(controller, *navigation, interactive);
    semiModalViewControllerVisible = true;
}

void AbstractOfficeDocumentViewController::popSemiModalViewController()
{
    if (UINavigationController* navigation = navigationController())
        dismissSemiModalViewController(*navigation);
    semiModalViewControllerVisible = false;
}

void AbstractOfficeDocumentViewController::showCustomModalViewWrapping(
    UIViewController& controller, UINavigationController& navigation, bool interactive)
{
    Ref<TintedNavigationController> wrapper = TintedNavigationController::controllerWithRootViewController(controller);
    controller.navigationItem().setRightBarButtonItem(
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemStop, [this](UIBarButtonItem&) {
            Ref<AbstractOfficeDocumentViewController> keep(*this);
            popSemiModalViewController();
        }).get());
    // The black theme: the legacy tint, which does nothing.
    setLegacyTintColor(wrapper->navigationBar(), GraphicsColor { 0, 0, 0, 1 });
    UIView& panel = *wrapper->view();
    panel.setTag(kSemiModalViewTag);
    const GraphicsRect frame = applicationFrameOrientationAware();
    const double width = SaneLength(frame.width);
    const double height = SaneLength(frame.height);
    panel.setBounds({ 0, 0, width, interactive ? height / 2 : height });
    GraphicsPoint start {}, end {};
    calculateSemiModalViewAnimationPositioningFor(&panel, &start, &end);
    navigation.view()->addSubview(panel);
    // The wrapper lives while its view shows (the view keeps no controller).
    navigation.addChildViewController(wrapper);
    slideCentre(panel, start, end, kSemiModalInDuration);
}

void AbstractOfficeDocumentViewController::dismissSemiModalViewController(UINavigationController& navigation)
{
    UIView* found = navigation.view()->viewWithTag(kSemiModalViewTag);
    if (!found || found == navigation.view())
        return;
    Ref<UIView> panel(*found);
    GraphicsPoint start {}, end {};
    calculateSemiModalViewAnimationPositioningFor(panel.get(), &start, &end);
    const CAValue shown = panel->presentationValueForKeyPath("position");
    slideCentre(
        *panel, shown.As<GraphicsPoint>() ? *shown.As<GraphicsPoint>() : panel->center(), start, kSemiModalOutDuration);
    // The panel leaves its parent (and its wrapper the navigation
    // controller) 0.4 s later; tagged 0 now so a new panel is found first.
    panel->setTag(0);
    Ref<UINavigationController> keepNavigation(navigation);
    UIApplication::runLoop().PerformAfterDelay(
        *panel, "removeFromSuperview", kSemiModalOutDuration, [keepNavigation](Object& target) {
            auto& view = static_cast<UIView&>(target);
            for (const Ref<UIViewController>& child :
                std::vector<Ref<UIViewController>>(keepNavigation->childViewControllers()))
                if (child->viewIfLoaded() == &view)
                    child->removeFromParentViewController();
            view.removeFromSuperview();
        });
}

bool AbstractOfficeDocumentViewController::calculateSemiModalViewAnimationPositioningFor(
    UIView* view, GraphicsPoint* start, GraphicsPoint* end)
{
    if (!view || !start || !end) {
        BasicAssertFailed("view && start && end", __FILE_NAME__, __LINE__, __func__);
        return false;
    }
    const GraphicsSize screen = screenSize();
    const double width = SaneLength(screen.width);
    const double height = SaneLength(screen.height);
    *start = { width / 2, height * 1.2 };
    *end = { width / 2, height - SaneLength(view->bounds().height) / 2 };
    return true;
}

// ---- Links ----

std::string AbstractOfficeDocumentViewController::supportedLinkURL(const KelmoHyperlink& link)
{
    if (link.GetHyperlinkType() != KelmoHyperlink::kTypeURL || !link.GetURL())
        return {};
    const std::u16string_view url = link.GetURL()->View();
    if (url.size() > UIApplication::kMaxURLLength)
        return {};
    std::string text;
    text.reserve(url.size());
    for (char16_t unit : url) {
        // One line of visible ASCII: no space, control character or
        // anything the opener could read differently.
        if (unit <= 0x20 || unit >= 0x7F)
            return {};
        text.push_back(static_cast<char>(unit));
    }
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return {};
    const std::string scheme = text.substr(0, colon);
    if (scheme == "mailto")
        return colon + 1 < text.size() ? text : std::string();
    if (scheme != "http" && scheme != "https" && scheme != "ftp")
        return {};
    // "//" and a host that is not empty and starts with no "-".
    if (text.compare(colon + 1, 2, "//") != 0)
        return {};
    const size_t host = colon + 3;
    const size_t hostEnd = text.find_first_of("/?#", host);
    const std::string authority = text.substr(host, hostEnd == std::string::npos ? std::string::npos : hostEnd - host);
    const size_t at = authority.rfind('@');
    const std::string name = at == std::string::npos ? authority : authority.substr(at + 1);
    if (name.empty() || name[0] == '-' || name[0] == ':')
        return {};
    return UIApplication::isOpenableURLText(text) ? text : std::string();
}

bool AbstractOfficeDocumentViewController::isHyperlinkSupported(const KelmoHyperlink& link)
{
    return !supportedLinkURL(link).empty();
}

void AbstractOfficeDocumentViewController::launchHyperlink(const KelmoHyperlink& link)
{
    if (link.GetHyperlinkType() != KelmoHyperlink::kTypeURL || !isHyperlinkSupported(link))
        return;
    const std::string url = supportedLinkURL(link);
    if (url.empty() || !UIApplication::canOpenURL(url))
        return;
    // "mailto" links are the mail composer's.
    if (url.compare(0, 7, "mailto:") == 0)
        return;
    UIApplication::openURL(url);
}

namespace {

// The frames' and the text's links as the base's: a drawing object's
// KelmoHyperlink as it is, a text field's URL link as a URL link of its
// address; anything else none.
RefPtr<KelmoHyperlink> AsKelmoHyperlink(Object* link)
{
    if (auto* hyperlink = dynamic_cast<KelmoHyperlink*>(link))
        return hyperlink;
    auto* field = dynamic_cast<DocumentHyperlink*>(link);
    if (!field || field->GetType() != DocumentHyperlink::kTypeURL)
        return nullptr;
    Ref<KelmoHyperlink> converted = KelmoHyperlink::Create();
    converted->SetHyperlinkType(KelmoHyperlink::kTypeURL);
    converted->SetURL(field->GetURL());
    return converted;
}

} // namespace

bool AbstractOfficeDocumentViewController::isHyperlinkSupported(Object* link)
{
    RefPtr<KelmoHyperlink> hyperlink = AsKelmoHyperlink(link);
    return hyperlink && isHyperlinkSupported(*hyperlink);
}

void AbstractOfficeDocumentViewController::launchHyperlink(Object* link)
{
    if (RefPtr<KelmoHyperlink> hyperlink = AsKelmoHyperlink(link))
        launchHyperlink(*hyperlink);
}

void AbstractOfficeDocumentViewController::dismissMailComposer()
{
    dismissViewControllerAnimated(true);
}

// ---- Keys ----

bool AbstractOfficeDocumentViewController::handleEditorKey(const UIKeyCommand& command)
{
    if (command.is("Escape")) {
        // An alert on show takes Escape as its cancel button (the field
        // itself takes the first Escape, to let go of the keys).
        if (m_alert && m_alert->isVisible()) {
            Ref<UIAlertView> alert = *m_alert;
            const long cancel = alert->cancelButtonIndex();
            alert->tapButtonAtIndex(cancel != UIAlertView::kNoIndex ? cancel : 0);
            return true;
        }
        if (editorCloseFindBar())
            return true;
        if (semiModalViewControllerVisible) {
            popSemiModalViewController();
            return true;
        }
        if (popOverController && popOverController->isPopoverVisible()) {
            // As a tap outside it: the popover asks its delegate, then
            // tells it.
            Ref<BasePopoverController> popover = *popOverController;
            UIPopoverController& platform = popover->popover();
            if (!popoverControllerShouldDismissPopover(platform))
                return true;
            popover->dismissPopoverAnimated(true);
            popoverControllerDidDismissPopover(platform);
            return true;
        }
        return false;
    }
    if (!command.control || command.alt || command.name.size() != 1)
        return false;
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(command.name[0])));
    const bool shift = command.shift;
    switch (key) {
    case 's':
        editorSave();
        return true;
    case 'w':
        editorClose();
        return true;
    case 'z':
        if (shift)
            editorRedo();
        else
            editorUndo();
        return true;
    case 'f':
        editorFind();
        return true;
    case 'c':
        editorCopy();
        return true;
    case 'x':
        editorCut();
        return true;
    case 'v':
        editorPaste();
        return true;
    case 'a':
        editorSelectAll();
        return true;
    default:
        return false;
    }
}

bool AbstractOfficeDocumentViewController::handleKeyCommand(const UIKeyCommand& command)
{
    if (handleEditorKey(command))
        return true;
    return LightTintedViewController::handleKeyCommand(command);
}

bool AbstractOfficeDocumentViewController::handleEditorWheel(GraphicsPoint at, double dy, bool control)
{
    if (!control || !std::isfinite(dy) || dy == 0)
        return false;
    // One pinch report per wheel step: up zooms in.
    editorZoomByFactor(dy < 0 ? kWheelZoomStep : 1 / kWheelZoomStep, at);
    return true;
}

} // namespace kelmo
