/*
 * Runs a screen that shows and edits one plain-text document. loadView() builds the editor empty
 * and transparent; loadSheet() gets the text, and doLoadSheet() hands it to the editor and fades
 * it in. The keyboard notifications store the keyboard's height in the document view, and the
 * placement methods read it from there, so it has to be set before they run. The dirty mark lives
 * in the document view too, and a successful save() clears it. closeSheet() empties the editor,
 * leaves the screen and reports the final status through end().
 */
#include "App/Classes/WordProcessor/Editor/TextWordProcessorViewController.h"

#include <cctype>

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/Classes/iPhone/SlidingToolbar.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Turns a NaN, an infinite or a negative length into 0, so the frame arithmetic below starts from
// finite sizes: Sane(-5) is 0, Sane(320) is 320.
double Sane(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

} // namespace

void LayoutView::layoutSubviews()
{
    UIView::layoutSubviews();
    // The pointer back to the controller is not owning. The controller's destructor clears it, so
    // a root view that lives longer lays itself out alone.
    if (!m_controller)
        return;
    m_controller->viewDidLayoutSubviews();
    if (m_controller->respondsToLayoutSubviews())
        m_controller->layoutSubviews();
}

TextWordProcessorViewController::TextWordProcessorViewController(Setup setup) : m_setup(std::move(setup))
{
    m_keyboardVisible = false;
    viewPushed = false;
    m_bRemovingSearchBar = false;
}

TextWordProcessorViewController::~TextWordProcessorViewController()
{
    // Everything that could still call this controller is unhooked here: the notifications, the
    // root view's back pointer and the document view's delegate.
    deRegisterForKeyboardNotifications();
    deRegisterForSearchBarNotifications();
    // viewIfLoaded() is used because view() could build a whole new view during destruction.
    if (auto* root = dynamic_cast<LayoutView*>(viewIfLoaded()))
        root->setController(nullptr);
    if (m_documentView) {
        // The delegate goes before the document, so whatever dropping the document sets off in the
        // view finds no owner to ask.
        m_documentView->setDocumentViewDelegate(nullptr);
        m_documentView->setDocument(nullptr);
    }
}

bool TextWordProcessorViewController::isPad() const
{
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
}

double TextWordProcessorViewController::topGuide()
{
    return m_setup.ownWindow ? 0 : getTopLayoutGuideHeight();
}

wp::Document* TextWordProcessorViewController::plainTextDocument() const
{
    // Null when there is no sheet, no workbook, or a workbook whose text is not a wp::Document.
    // loadSheet() relies on the last case to turn away other kinds of document.
    return sheet && sheet->workbook ? dynamic_cast<wp::Document*>(sheet->workbook->GetPlainText()) : nullptr;
}

UIView* TextWordProcessorViewController::toolBarView()
{
    return m_toolBarView.get();
}

// ---- Building the view ----

void TextWordProcessorViewController::loadView()
{
    prepareToSetupCloseAndSaveButtons();
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    const double W = Sane(screen.width), H = Sane(screen.height);
    UINavigationController* navigation = navigationController();
    // A hidden navigation bar takes no height. In an own window on a screen 1000 high with a bar
    // of 44, rootHeight is 1000 - 44 - 0 = 956; otherwise the status bar comes off as well.
    const double N
        = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar().frame().height : 0;
    const double status = m_setup.ownWindow ? 0 : kStatusBarHeight;
    const double rootHeight = std::max(0.0, H - N - status);
    Ref<LayoutView> root = LayoutView::initWithFrame({ 0, 0, W, rootHeight });
    root->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    root->setController(this);
    setView(root.get());
    const bool pad = isPad();
    if (!m_documentView) {
        const double d = pad ? kBarHeight : 0;
        // A starting frame that leaves a bar's height at the bottom and, on a pad, another at the
        // top. repositionView() below replaces it with the frame worked out from the current bars
        // and keyboard.
        const GraphicsRect frame { 0, d, W, std::max(0.0, rootHeight - kBarHeight - d) };
        Ref<DocumentView> documentView = DocumentView::initWithFrame(frame);
        m_documentView = documentView;
        documentView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        documentView->setAutoresizesSubviews(true);
        // The document view is its own scroll delegate, so the zoom callbacks reach its own
        // methods. This controller is the other delegate, which the view asks for the container to
        // scale.
        documentView->setDelegate(documentView.get());
        documentView->setDocumentViewDelegate(this);
        // The view's readOnly covers both flags, so showKeyboard() needs to test just that one.
        documentView->readOnly = readOnly || viewOnly;
        documentView->viewOnly = viewOnly;
        documentView->setMaximumZoomScale(DocumentView::kMaximumScaleFactor);
        documentView->setMinimumZoomScale(DocumentView::kMinimumScaleFactor);
        documentView->setBouncesZoom(true);
        // No container yet: the zoom scale asked for here has no view to
        // scale, so the first pinch starts from 1.
        documentView->setZoomScale(DocumentView::kInitialScaleFactor);
        documentView->setTransformWithoutScaling(GraphicsTransform());
        documentView->setLoopParentView(navigation ? navigation->view() : nullptr);
        // Stays invisible until doLoadSheet() has put a document in and fades it in.
        documentView->setAlpha(0);

        m_scrollContainer = DocumentScrollView::initWithFrame(frame);
        // documentScrollView() finds the container by this tag; without it a pinch would have no
        // view to scale.
        m_scrollContainer->setTag(kDocumentScrollViewTag);
        m_scrollContainer->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        // The container is there to be scaled by a pinch. Scrolling happens in the document view,
        // whose content offset the zoom code saves and restores.
        m_scrollContainer->setScrollEnabled(false);
        root->addSubview(*m_scrollContainer);
        m_scrollContainer->addSubview(*documentView);
        documentView->setFrame({ 0, 0, frame.width, frame.height });
        documentView->setContentOffset({ 0, 0 });

        Ref<MenuToolbar> menu = MenuToolbar::initWithFrame({ 0, rootHeight - kBarHeight, W, kBarHeight });
        menu->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
        m_toolBarView = menu;
        if (pad) {
            Ref<SlidingToolbar> format = SlidingToolbar::initWithFrame({ 0, 0, W, kBarHeight });
            format->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
            m_formatBarView = format;
            repositionIPadFormatBar();
        }
        // The button handlers hold a bare this. The controller owns the buttons, so a counted
        // reference here would form a cycle and neither would be freed.
        UIBarButtonItem::Action toggle = [this](UIBarButtonItem& item) { showKeyboard(item); };
        if (readOnly) {
            // This type has setEnabledPrivate(), through which the keyboard notifications switch
            // the button of a read-only document. It starts disabled, as no keyboard is up yet.
            Ref<BarButtonItemPrivateEnabled> item = BarButtonItemPrivateEnabled::itemWithImage(
                imageNamed("keyboard.png"), UIBarButtonItem::Style::kPlain, toggle);
            item->setEnabled(false);
            m_showKeyboardButton = item;
        } else {
            m_showKeyboardButton = itemWithImageNamed("keyboard.png", UIBarButtonItem::Style::kPlain, toggle);
        }
        m_closeButton
            = UIBarButtonItem::itemWithTitle(Bundle::LocalizedString(u"CLOSE_BTN", u"Quv_Localizable")->UTF8(),
                UIBarButtonItem::Style::kBordered, [this](UIBarButtonItem&) { closeDocument(); });
        setNavigationItemRightBarButtonItem(m_showKeyboardButton.get());
        if (pad) {
            setNavigationItemLeftBarButtonItem(substituteLeftBarButtonItem.get());
            Ref<UIView> backdrop = UIView::Create({ 0, 0, W, kBarHeight });
            backdrop->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
            backdrop->setTag(kFormatBarBackdropTag);
            // Index 0 puts the backdrop behind the bar's other subviews. repositionIPadFormatBar()
            // finds it again by its tag to keep it as wide as the bar.
            m_formatBarView->insertSubview(*backdrop, 0);
        } else {
            setNavigationItemLeftBarButtonItem(m_closeButton.get());
        }
    }
    if (pad) {
        root->addSubview(*m_formatBarView);
        // The items are made once; a bar that already has some keeps them.
        if (formatBar()->items().empty())
            setupFormatBarItems();
    } else {
        root->addSubview(*m_toolBarView);
        setupToolbarItems();
    }
    repositionView();
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame({ 0, 0, W, rootHeight });
    busy->setTag(kActivityScreenViewTag);
    busy->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    busy->setHidden(true);
    // Added last so that it lies over the editor and the bars when it is shown.
    root->addSubview(*busy);
}

void TextWordProcessorViewController::viewDidLoad()
{
    AbstractOfficeDocumentViewController::viewDidLoad();
    registerForKeyboardNotifications();
    registerForSearchBarNotifications();
    if (UINavigationController* navigation = navigationController())
        navigation->setToolbarHidden(true);
    // In an own window getAppRect() is itself read from the root view's bounds, so the root keeps
    // the frame it was given.
    if (UIView* root = viewIfLoaded(); root && !m_setup.ownWindow)
        root->setFrame(getAppRect());
}

void TextWordProcessorViewController::viewDidLayoutSubviews()
{
    repositionView();
    repositionToolbar();
    if (isPad())
        repositionIPadFormatBar();
    if (m_documentView)
        m_documentView->setNeedsDisplay();
}

// ---- Placing the views ----

GraphicsRect TextWordProcessorViewController::getAppRect()
{
    // An own window has no system bars to leave out, so the area is the root's bounds moved to 0,
    // 0. Before the view is loaded the screen's bounds stand in.
    if (m_setup.ownWindow) {
        UIView* root = viewIfLoaded();
        const GraphicsRect bounds = root ? root->bounds() : UIScreen::mainScreen().bounds();
        return { 0, 0, Sane(bounds.width), Sane(bounds.height) };
    }
    return AbstractOfficeDocumentViewController::getAppRect();
}

void TextWordProcessorViewController::repositionView()
{
    UIView* root = viewIfLoaded();
    if (!root || !m_documentView || !m_scrollContainer)
        return;
    const bool pad = isPad();
    const GraphicsRect area = pad ? root->frame() : getAppRect();
    // The phone has its toolbar at the bottom (b), the pad its format bar at the top (t); exactly
    // one of the two is kBarHeight.
    const double b = pad ? 0 : kBarHeight, t = pad ? kBarHeight : 0;
    const double k = std::max(0, m_documentView->keyboardHeight);
    const double x = area.x, w = Sane(area.width);
    // On a phone with an area 800 high and a keyboard of 300, h is 500 - kBarHeight. The text then
    // ends at area.y + 500 - kBarHeight, which is where repositionToolbar() puts the toolbar's
    // top. Change the two methods together, or a gap or an overlap appears.
    const double h = std::max(0.0, area.height - k - b - t);
    GraphicsRect editing { x, (pad ? 0 : area.y) + t, w, h };
    if (viewOnly)
        editing = { x, topGuide() + b + t, w, h };
    m_scrollContainer->setFrame(editing);
    m_documentView->setFrame({ x, 0, w, h });
    // A new width breaks the lines again.
    if (w != m_laidOutWidth) {
        // Stored before the relayout. A change of height alone, as when the keyboard comes or
        // goes, takes the cheaper branch and keeps the line breaks.
        m_laidOutWidth = w;
        m_documentView->relayoutView();
    } else {
        m_documentView->updateDocumentSize();
    }
}

void TextWordProcessorViewController::repositionToolbar()
{
    if (!m_toolBarView || isPad())
        return;
    const GraphicsRect app = getAppRect();
    const double k = m_documentView ? std::max(0, m_documentView->keyboardHeight) : 0;
    if (viewOnly)
        m_toolBarView->setFrame({ app.x, topGuide(), app.width, kBarHeight });
    else
        m_toolBarView->setFrame({ app.x, app.y + app.height - kBarHeight - k, app.width, kBarHeight });
}

void TextWordProcessorViewController::repositionIPadFormatBar()
{
    if (!m_formatBarView || !isPad())
        return;
    const UIView* root = viewIfLoaded();
    const double width = root ? root->bounds().width : 0;
    // The root view starts below the navigation bar here (no layout under
    // the bars): the bar takes its top, its backdrop the bar's own bounds.
    if (UIView* backdrop = m_formatBarView->viewWithTag(kFormatBarBackdropTag))
        backdrop->setFrame({ 0, 0, width, kBarHeight });
    m_formatBarView->setFrame({ 0, 0, width, kBarHeight });
}

// The part of the screen left for text, clear of bar and keyboard. A pad root 1000 high with a
// keyboard of 400 leaves 600 - kBarHeight, starting below the format bar; on a phone the bar is at
// the bottom, so the top does not move.
GraphicsRect TextWordProcessorViewController::rectOfVisibleView()
{
    const double k = m_documentView ? std::max(0, m_documentView->keyboardHeight) : 0;
    if (isPad()) {
        const GraphicsRect f = viewIfLoaded() ? viewIfLoaded()->frame() : GraphicsRect {};
        return { f.x, f.y + kBarHeight, f.width, std::max(0.0, f.height - k - kBarHeight) };
    }
    const GraphicsRect app = getAppRect();
    return { app.x, app.y, app.width, std::max(0.0, app.height - k - kBarHeight) };
}

void TextWordProcessorViewController::handleViewDimensionsChange()
{
    // repositionView() breaks the lines again only for a new width, so relayoutView() is also
    // called outright to cover a change that left the width alone.
    repositionView();
    if (m_documentView)
        m_documentView->relayoutView();
    if (isPad() && m_formatBarView)
        m_formatBarView->setNeedsLayout();
}

// ---- Loading ----

void TextWordProcessorViewController::loadSheet(bool now)
{
    // Three ways lead to finishLoad(): the sheet is loaded already, the setup's own open function
    // reads it, or the sheet loads itself. Each leaves its result in the same three flags, and a
    // failure's text goes to m_failure.
    if (!sheet)
        return;
    bool passwordRequired = false;
    bool asynchronous = false;
    bool loaded = sheet->isLoaded();
    m_failure.clear();
    if (!loaded && m_setup.open) {
        DocumentOpenResult opened = m_setup.open(sheet->password.get());
        // The document is taken over only if its text is of the kind this screen edits; otherwise
        // sheet->workbook stays as it was and isLoaded() below answers for it.
        if (opened.document && dynamic_cast<wp::Document*>(opened.document->GetPlainText())) {
            sheet->workbook = opened.document;
        } else {
            // A missing and a wrong password both count as "password required". A document of the
            // wrong kind normally leaves this false and is described by m_failure instead.
            passwordRequired = opened.outcome == DocumentOutcome::PasswordRequired
                || opened.outcome == DocumentOutcome::WrongPassword;
            m_failure = opened.document ? "not a plain-text document" : opened.reason;
        }
        loaded = sheet->isLoaded();
    } else if (!loaded) {
        loaded = sheet->load(now, &asynchronous, &passwordRequired);
        // The kind of text is tested when the load finished within this call. One that goes on
        // asynchronously is passed to finishLoad() untested.
        if (loaded && !asynchronous && !plainTextDocument()) {
            // Read, but not as plain text: not this screen's.
            sheet->unLoad();
            loaded = false;
            passwordRequired = false;
            m_failure = "not a plain-text document";
        } else if (!loaded) {
            m_failure = sheet->lastFailure();
        }
    }
    finishLoad(loaded, asynchronous, passwordRequired, u"An error occurred while opening the document.");
}

void TextWordProcessorViewController::doLoadSheet()
{
    // Needs both the loaded text and the view from loadView(); if either is missing, nothing
    // changes.
    wp::Document* document = plainTextDocument();
    if (!document || !m_documentView)
        return;
    // An empty file shows one empty line.
    if (document->objectCount() == 0)
        document->addDocumentObject(wp::Paragraph::paragraphWithText(u""));
    m_documentView->setDocument(document);
    // Comes after the filler paragraph and setDocument(), so that opening a file does not leave it
    // marked as edited.
    m_documentView->SetDirty(false);
    if (sheet->isNewFile)
        showKeyboard();
    else if (!viewOnly && UIKeyboard::hardwareKeyboard())
        // With a keyboard at hand the caret takes keys at once; a software
        // keyboard waits for a tap on the text.
        m_documentView->becomeFirstResponder();
    fadeIn(*m_documentView);
}

bool TextWordProcessorViewController::handleAlertView(UIAlertView& alert, long buttonIndex)
{
    // The base class answers its own alerts first; what it does not take is tried as a load alert.
    if (AbstractOfficeDocumentViewController::handleAlertView(alert, buttonIndex))
        return true;
    const long tag = alert.tag();
    // Button 1 confirms the password prompt and any other index cancels it: index 0 leads to
    // end(kEndedPasswordCancelled), index 1 does not end the screen here. Tag and choice are read
    // before answerLoadAlert() acts on the alert.
    const bool cancelled = tag == kPasswordPromptTag && buttonIndex != 1;
    if (!answerLoadAlert(alert, buttonIndex))
        return false;
    if (tag == kLoadFailedAlertTag)
        end(kEndedLoadFailed);
    else if (cancelled)
        end(kEndedPasswordCancelled);
    return true;
}

// ---- Saving ----

bool TextWordProcessorViewController::IsDirty()
{
    return m_documentView && m_documentView->IsDirty();
}

void TextWordProcessorViewController::markClean()
{
    if (m_documentView)
        m_documentView->SetDirty(false);
}

UIView* TextWordProcessorViewController::defaultKeyView()
{
    // Null when the view is missing or refuses the focus, so the caller is not offered a view that
    // cannot take keys.
    return m_documentView && m_documentView->canBecomeFirstResponder() ? m_documentView.get() : nullptr;
}

bool TextWordProcessorViewController::save()
{
    // A hardware keyboard keeps typing into the text after a save (its keys
    // would reach nothing once the text lost the focus).
    if (!UIKeyboard::hardwareKeyboard())
        hideKeyboard();
    // Returns after the keyboard has been put away, so saving a read-only document still hides it
    // but writes nothing and reports false.
    if (readOnly || viewOnly)
        return false;
    // A save function given in the setup replaces the base class's saving altogether.
    const bool saved = m_setup.save ? m_setup.save() : AbstractOfficeDocumentViewController::save();
    // The mark is cleared and the root told only after success. A failed save leaves the document
    // dirty, so IsDirty() still reports the unsaved edits.
    if (saved) {
        markClean();
        if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController); root && sheet)
            root->documentWasSaved(*sheet);
    }
    return saved;
}

void TextWordProcessorViewController::saveWithDelay()
{
    save();
    // For a sheet with a service the activity screen is not taken down here.
    if (sheet && !sheet->service)
        showActivityScreen(false);
}

// ---- Keyboard ----

void TextWordProcessorViewController::hideKeyboard()
{
    // keyboardVisible is set by keyboardWasShown(), so a view that has the focus without an
    // on-screen keyboard keeps it.
    if (m_documentView && m_documentView->isFirstResponder() && m_documentView->keyboardVisible)
        m_documentView->resignFirstResponder();
}

void TextWordProcessorViewController::showKeyboard()
{
    if (m_documentView && !m_documentView->readOnly)
        m_documentView->becomeFirstResponder();
}

void TextWordProcessorViewController::showKeyboard(UIBarButtonItem&)
{
    // Follows the keyboard notifications and not the focus: a view that is focused while no
    // keyboard is shown gets the request to show one.
    if (m_keyboardVisible)
        hideKeyboard();
    else
        showKeyboard();
}

void TextWordProcessorViewController::registerForKeyboardNotifications()
{
    // Without the flag a second call would add the observers again and each notification would be
    // handled twice.
    if (m_keyboardObserved)
        return;
    m_keyboardObserved = true;
    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, &UIKeyboard::kDidShowNotification(), nullptr,
        [this](const Notification& notification) { keyboardWasShown(notification); });
    center.AddObserver(this, &UIKeyboard::kDidHideNotification(), nullptr,
        [this](const Notification& notification) { keyboardWasHidden(notification); });
}

void TextWordProcessorViewController::deRegisterForKeyboardNotifications()
{
    if (!m_keyboardObserved)
        return;
    m_keyboardObserved = false;
    // One call by observer ends both registrations above. The flag makes a repeat harmless, as
    // when the destructor follows doCancelDocument().
    NotificationCenter::Default().RemoveObserver(this);
}

void TextWordProcessorViewController::keyboardWasShown(const Notification& notification)
{
    if (m_showKeyboardButton) {
        setImageNamed(*m_showKeyboardButton, "keyboard_pressed.png");
        // The cast succeeds just for the read-only variant of the button; the ordinary one is
        // enabled already and needs the new image alone.
        if (auto* item = dynamic_cast<BarButtonItemPrivateEnabled*>(m_showKeyboardButton.get()))
            item->setEnabledPrivate(true);
    }
    m_keyboardVisible = true;
    GraphicsRect end {};
    // If the notification carries no end frame, the stored height stays as it was and the views
    // are still placed again.
    if (m_documentView && UIRectValue::Get(notification.UserInfo(), UIKeyboard::kFrameEndUserInfoKey, end)) {
        // A keyboard taller than the view leaves an empty editing area,
        // never a negative one.
        const double limit = Sane(m_documentView->frame().height);
        // In a view 500 high a keyboard of 300.7 is stored as 300 and one of 600 as 500. Sane()
        // makes an unusable height 0 first, as clamp does not sort out a NaN.
        const double height = std::clamp(Sane(end.height), 0.0, std::max(limit, 0.0));
        m_documentView->keyboardHeight = int32_t(std::trunc(height));
        m_documentView->keyboardVisible = true;
    }
    // All three place things by the keyboard, so they run once the new height is stored.
    repositionView();
    repositionToolbar();
    repositionSearchBar();
}

void TextWordProcessorViewController::keyboardWasHidden(const Notification&)
{
    if (m_showKeyboardButton) {
        setImageNamed(*m_showKeyboardButton, "keyboard.png");
        if (auto* item = dynamic_cast<BarButtonItemPrivateEnabled*>(m_showKeyboardButton.get()))
            item->setEnabledPrivate(false);
    }
    m_keyboardVisible = false;
    if (m_documentView) {
        m_documentView->keyboardHeight = 0;
        m_documentView->keyboardVisible = false;
    }
    repositionView();
    repositionToolbar();
    repositionSearchBar();
}

// ---- Rotation and memory ----

void TextWordProcessorViewController::willRotateToInterfaceOrientation(int)
{
    // The search bar loses its focus and so goes.
    showSearchBar(false);
    // On a phone there is no format bar, the cast gives null, and the remembered page is left
    // alone.
    if (auto* bar = dynamic_cast<SlidingToolbar*>(m_formatBarView.get()))
        pageBeforeRotation = int32_t(bar->currentPage());
}

void TextWordProcessorViewController::didRotateFromInterfaceOrientation(int)
{
    if (m_documentView)
        m_documentView->orientationChanged();
    repositionToolbar();
    repositionIPadFormatBar();
    setupToolbarItems();
    repositionPopover();
    if (m_documentView)
        m_documentView->setNeedsDisplay();
}

void TextWordProcessorViewController::didReceiveMemoryWarning()
{
    if (m_documentView)
        m_documentView->cleanupUndoRedoObjects();
}

// ---- The owner's answers ----

bool TextWordProcessorViewController::respondsToDocumentViewOperation(Operation operation) const
{
    // The document view asks this before it calls, as it does with viewDidEndZooming(). An
    // operation implemented here but not listed would not be delivered by such a caller.
    return operation == Operation::kViewDidEndZooming || operation == Operation::kShowKeyboard
        || operation == Operation::kTapped;
}

UIView* TextWordProcessorViewController::documentScrollView()
{
    UIView* root = viewIfLoaded();
    // Null until the view is loaded; the document view then reports no view to zoom and does not
    // start a pinch.
    return root ? root->viewWithTag(kDocumentScrollViewTag) : nullptr;
}

void TextWordProcessorViewController::editorZoomByFactor(double factor, GraphicsPoint at)
{
    // A NaN or infinite factor fails isfinite(), and 0 or a negative one fails the second test, so
    // zoomByFactor() gets a finite positive number.
    if (!m_documentView || !std::isfinite(factor) || !(factor > 0))
        return;
    // The null view means the point is given in window coordinates, as in UIKit.
    m_documentView->zoomByFactor(factor, m_documentView->convertPointFromView(at, nullptr));
}

bool TextWordProcessorViewController::handleKeyCommand(const UIKeyCommand& command)
{
    // Control+Shift+F opens the search form. Shift may deliver "F", hence tolower(); the cast to
    // unsigned char is needed because tolower() is undefined for negative values other than EOF.
    if (command.control && command.shift && !command.alt && command.name.size() == 1
        && std::tolower(static_cast<unsigned char>(command.name[0])) == 'f') {
        showSearchForm();
        return true;
    }
    if (command.control && !command.alt && !command.shift && command.name.size() == 1 && m_documentView && !readOnly
        && !viewOnly) {
        const char key = char(std::tolower(static_cast<unsigned char>(command.name[0])));
        // Control+B gives performBold. For a key such as S the pointer stays null and the command
        // goes on to the base class, as it does for a document that may not be edited.
        void (DocumentView::*trait)() = key == 'b' ? &DocumentView::performBold
            : key == 'i'                           ? &DocumentView::performItalic
            : key == 'u'                           ? &DocumentView::performUnderline
                                                   : nullptr;
        if (trait) {
            ((*m_documentView).*trait)();
            // One step per key: the next command starts a group of its own.
            m_documentView->setUndoBoundary();
            return true;
        }
    }
    return AbstractOfficeDocumentViewController::handleKeyCommand(command);
}

// ---- Closing ----

void TextWordProcessorViewController::doCancelDocument()
{
    // Leaving the screen may drop the last reference to this controller, so one is held until the
    // method returns.
    Ref<TextWordProcessorViewController> protect(*this);
    AbstractOfficeDocumentViewController::doCancelDocument();
    hideKeyboard();
    if (m_documentView) {
        // hideKeyboard() skips a view that has the focus without a visible keyboard, so the focus
        // is given up here for that case, before the document is taken away.
        if (m_documentView->isFirstResponder())
            m_documentView->resignFirstResponder();
        m_documentView->setDocument(nullptr);
    }
    // Done after the focus is given up, so a hide notification sent during that step still resets
    // the keyboard's height and button.
    deRegisterForKeyboardNotifications();
    // Only the first close pops the screen and tells the browser.
    leaveScreenOnce(!isPad());
}

void TextWordProcessorViewController::closeSheet()
{
    showActivityScreen(false);
    // doCancelDocument() holds its own reference only until it returns; end() still uses this
    // object afterwards.
    Ref<TextWordProcessorViewController> protect(*this);
    doCancelDocument();
    end(kEndedClosed);
}

void TextWordProcessorViewController::serviceError(const std::string& error)
{
    m_failure = error;
    // The error is passed on to a root controller of this same class. The test against this stops
    // a controller that is its own root from calling itself without end.
    if (auto* root = dynamic_cast<TextWordProcessorViewController*>(rootViewController); root && root != this)
        root->serviceError(error);
    doCancelDocument();
}

void TextWordProcessorViewController::end(int status)
{
    if (m_ended)
        return;
    // Set before the callback, so a call to end() from inside it returns at once. The first status
    // wins: after a cancelled password prompt, a later closeSheet() does not report kEndedClosed.
    m_ended = true;
    if (m_setup.ended)
        m_setup.ended(status);
}

} // namespace kelmo
