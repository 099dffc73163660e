/*
 * Runs the pad's detail pane: a welcome panel with three create buttons while nothing is open, and
 * otherwise an editor, a viewer or a movie. openSheet and viewSheet build a controller and hand it
 * to pushController, which makes it the split view's detail; SetEmpty puts this pane back.
 * m_openDocument is the state most methods branch on, and it picks between the Open button and the
 * Close and Save toolbar. A close comes back through documentWasClosed, which clears it, informs
 * the master pane and ends in restoreScreen. RootViewController's open sheet is kept in step with
 * it, so change both together.
 */
#include "DetailViewController2.h"

#include "MasterViewController.h"
#include "SpreadSheetAppDelegate.h"

#include "App/Classes/Animations/Jub/TransparentToolbar.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/GenericFileViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIScreen.h"

#include <cmath>

namespace kelmo {

namespace {

constexpr const char16_t* kTable = u"Quv_Localizable";

// Wide form for the labels, which are measured and drawn as UTF-16; UTF8 below serves the bar
// items and the alert title, which take byte strings. Both look in the same table.
std::u16string Text(const char16_t* key)
{
    return std::u16string(Bundle::LocalizedString(key, kTable)->View());
}

std::string UTF8(const char16_t* key)
{
    return Bundle::LocalizedString(key, kTable)->UTF8();
}

// A fraction of a point counts as a whole one, so a text 171.2 wide needs a label of 172.
GraphicsSize RoundedUp(GraphicsSize size)
{
    return { std::ceil(size.width), std::ceil(size.height) };
}

} // namespace

Ref<DetailViewController2> DetailViewController2::Create(SpreadSheetAppDelegate* delegate)
{
    return adoptRef(new DetailViewController2(delegate));
}

DetailViewController2::DetailViewController2(SpreadSheetAppDelegate* delegate) : m_delegate(delegate) { }

// Whatever may outlive the pane and points back at it is cut loose first. The popover loses its
// delegate before it is dismissed, so the dismissal reports to nobody; the alert's handler
// captures this, and the movie player has the pane as its parent.
DetailViewController2::~DetailViewController2()
{
    if (m_popover) {
        m_popover->setDelegate(nullptr);
        if (m_popover->isPopoverVisible())
            m_popover->dismissPopoverAnimated(false);
    }
    if (m_alert)
        m_alert->setHandler(nullptr);
    if (m_cloudMoviePlayer)
        m_cloudMoviePlayer->setParent(nullptr);
    m_openDocument = nullptr;
    masterViewController = nullptr;
}

// Returns null unless the item is this pane's own Open item, nothing is open and the item already
// has a view. A popover can then be anchored to the result directly.
UIBarButtonItem* DetailViewController2::openButton() const
{
    UIBarButtonItem* left = const_cast<DetailViewController2*>(this)->navigationItemLeftBarButtonItem();
    // The pane's own item shows only while the pane is the detail.
    return left && left == m_openButton.get() && !m_openDocument && left->view() ? left : nullptr;
}

// ---- The welcome panel ----

void DetailViewController2::loadView()
{
    Ref<UIView> root = UIView::Create(UIScreen::mainScreen().applicationFrame());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(GraphicsColor { 0.94, 0.94, 0.95, 1 });
    // Set before layoutDashboard runs at the end, because that reads view()'s bounds.
    setView(root.get());

    // The width is three caption columns and four gaps of 30: the last column ends at 30 + 2 *
    // (kCaptionWidth + 30) + kCaptionWidth, which leaves 30 on the right. Change it together with
    // the x computed in the loop.
    m_dashboardPane = UIView::Create({ 0, 0, 3 * kCaptionWidth + 120, 300 });
    m_dashboardPane->setTag(kDashboardPaneTag);
    // All four margins flex and the size does not, so the panel stays about centred when the root
    // resizes; layoutDashboard then puts it on whole points.
    m_dashboardPane->setAutoresizingMask(kUIViewAutoresizingFlexibleLeftMargin | kUIViewAutoresizingFlexibleRightMargin
        | kUIViewAutoresizingFlexibleTopMargin | kUIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(*m_dashboardPane);

    m_titleLabel = UILabel::Create({ 0, 0, m_dashboardPane->bounds().width, 44 });
    m_titleLabel->setFont(Font::SystemFont(30));
    m_titleLabel->setTextAlignment(StringDrawing::Alignment::kCenter);
    m_titleLabel->setTextColor(GraphicsColor { 0.2, 0.2, 0.2, 1 });
    m_dashboardPane->addSubview(*m_titleLabel);

    // Three create buttons, each a coloured tile with its caption below.
    static constexpr GraphicsColor kTiles[3] = {
        { 0.16, 0.36, 0.70, 1 },
        { 0.80, 0.33, 0.13, 1 },
        { 0.13, 0.52, 0.28, 1 },
    };
    static constexpr long kTags[3]
        = { kCreateDocumentButtonTag, kCreatePresentationButtonTag, kCreateSpreadsheetButtonTag };
    static constexpr const char16_t* kLetters[3] = { u"W", u"P", u"S" };
    // Parallel to kTiles, kTags and kLetters. The same order, document, presentation, spreadsheet,
    // is used by the button action and by createDocumentForButtonIndex, so reorder them all or
    // none.
    RefPtr<UILabel>* captions[3] = { &m_documentLabel, &m_presentationLabel, &m_spreadsheetLabel };
    for (int i = 0; i < 3; ++i) {
        const double x = 30 + i * (kCaptionWidth + 30);
        // The tile is 120 wide, centred in its caption's column. It spans 80 to 230 vertically,
        // and the caption starts at 240.
        Ref<UIButton> button = UIButton::Create({ x + (kCaptionWidth - 120) / 2, 80, 120, 150 });
        button->setTag(kTags[i]);
        button->setBackgroundColor(kTiles[i]);
        button->layer().setCornerRadius(10);
        button->setTitle(std::u16string(kLetters[i]));
        button->setTitleColor(GraphicsColor { 1, 1, 1, 1 });
        button->setTitleFont(Font::SystemFont(56));
        const long index = i;
        button->addTarget(
            this,
            [this, index](UIControl&, UIEvent*) {
                // Holds the pane until the action returns, as making a file opens an editor that
                // takes the pane's place in the split view.
                Ref<DetailViewController2> protect(*this);
                if (index == 0)
                    createNewDocument();
                else if (index == 1)
                    createNewPresentation();
                else
                    createNewSpreadsheetAction();
            },
            kUIControlEventTouchUpInside);
        m_dashboardPane->addSubview(*button);
        m_createButtons.push_back(button.get());
        Ref<UILabel> caption = UILabel::Create({ x, 240, kCaptionWidth, 30 });
        caption->setFont(Font::SystemFont(kCaptionFontSize));
        caption->setTextAlignment(StringDrawing::Alignment::kCenter);
        caption->setTextColor(GraphicsColor { 0.25, 0.25, 0.25, 1 });
        m_dashboardPane->addSubview(*caption);
        *captions[i] = caption.get();
    }
    layoutDashboard();
}

// Centres the panel without changing its size. The origin is floored to keep it on whole points: a
// view 1025 wide and a panel 720 wide give 152.5, so x becomes 152. Before loadView has made the
// panel it does nothing.
void DetailViewController2::layoutDashboard()
{
    if (!m_dashboardPane)
        return;
    const GraphicsRect b = view()->bounds();
    const GraphicsRect pane = m_dashboardPane->frame();
    m_dashboardPane->setFrame(
        { std::floor((b.width - pane.width) / 2), std::floor((b.height - pane.height) / 2), pane.width, pane.height });
}

void DetailViewController2::viewDidLoad()
{
    LightTintedViewController::viewDidLoad();
    m_titleLabel->setText(Text(u"Create New"));
    m_documentLabel->setText(Text(u"MS Word Document"));
    m_presentationLabel->setText(Text(u"Presentation"));
    m_spreadsheetLabel->setText(Text(u"Spreadsheet"));
    // Comes after the texts are set, since it measures what the labels hold.
    fitCaptions();
    showOrHideOpenButton();
}

// Finds one size at which the widest caption fits, so that all captions can share it. Just the
// caption that was widest at the starting size is measured again on each step. An empty list, or a
// label width that is negative or not a number, gives the font's own size back.
double DetailViewController2::fittedCaptionFontSize(
    const std::vector<std::u16string>& captions, const Font& font, double labelWidth)
{
    // The widest caption, the earlier one kept on a tie.
    size_t widest = 0;
    // Below any real width, so the first caption is taken even when it measures 0.
    double widestWidth = -1;
    for (size_t i = 0; i < captions.size(); ++i) {
        const double width = RoundedUp(StringDrawing::SizeOnOneLine(font, captions[i])).width;
        if (width > widestWidth) {
            widestWidth = width;
            widest = i;
        }
    }
    double size = font.pointSize();
    if (captions.empty() || !(labelWidth >= 0))
        return size;
    // Down a point at a time, never below the floor: a caption that never
    // fits is cut by its label instead of driving the size to nothing.
    while (labelWidth < widestWidth && size - 1 >= kMinimumCaptionFontSize) {
        // The loop tests the size before taking the step, so a fractional start can stop above the
        // floor: from 11.5 with a floor of 10 it goes to 10.5 and stays there, because 9.5 would
        // be too small.
        size -= 1;
        widestWidth = RoundedUp(StringDrawing::SizeOnOneLine(*font.CopyWithSize(size), captions[widest])).width;
    }
    return size;
}

// Measures with the presentation label's font and width for all three, which holds because
// loadView gives them the same font size and width. It starts from the current font, so another
// call can keep or shrink the size but not raise it.
void DetailViewController2::fitCaptions()
{
    if (!m_presentationLabel)
        return;
    const std::vector<std::u16string> captions { m_documentLabel->text(), m_presentationLabel->text(),
        m_spreadsheetLabel->text() };
    // Kept: setting the labels' fonts lets go of the one measured.
    Ref<Font> font(m_presentationLabel->font());
    const double size = fittedCaptionFontSize(captions, *font, m_presentationLabel->frame().width);
    for (UILabel* label : { m_documentLabel.get(), m_presentationLabel.get(), m_spreadsheetLabel.get() })
        label->setFont(font->CopyWithSize(size));
}

// Shows one alert at a time: an earlier one is dismissed before m_alert is replaced. The handler
// drops the reference once the alert is answered.
void DetailViewController2::sayNotInThisBuild(const std::string& what)
{
    static const std::string kOK = "OK";
    if (m_alert)
        m_alert->dismiss();
    m_alert = UIAlertView::alertWithTitle(UTF8(u"Create New"), what, nullptr, &kOK, {});
    m_alert->setHandler([this](UIAlertView&, long) { m_alert = nullptr; });
    m_alert->show();
}

void DetailViewController2::createNewDocument()
{
    createDocumentForButtonIndex(0);
}

void DetailViewController2::createNewPresentation()
{
    createDocumentForButtonIndex(1);
}

void DetailViewController2::createNewSpreadsheetAction()
{
    createDocumentForButtonIndex(2);
}

// Picks the browser that is on top of the master's navigation stack, so the file is made in the
// folder on show, and falls back to the master itself when the top is some other controller. Index
// 1 is a presentation, 2 a spreadsheet, and any other value a document. Without a delegate or
// master nothing happens.
void DetailViewController2::createDocumentForButtonIndex(long index)
{
    // The browser on top of the master pane makes the file; its editor
    // opens here.
    SpreadSheetAppDelegate* delegate = SpreadSheetAppDelegate::shared();
    MasterViewController* master = delegate ? delegate->masterViewController() : nullptr;
    if (!master)
        return;
    RootViewController* browser = master;
    if (UINavigationController* navigation = master->navigationController())
        if (auto* top = dynamic_cast<RootViewController*>(navigation->topViewController()))
            browser = top;
    // The browser may leave the stack while it makes the file, so it is held until the call
    // returns.
    Ref<RootViewController> protect(*browser);
    if (index == 1)
        browser->createNewPresentation();
    else if (index == 2)
        browser->createNewSpreadsheet();
    else
        browser->createNewDocument();
}

// ---- The Open button and the master popover ----

void DetailViewController2::showOrHideOpenButton()
{
    if (m_openDocument)
        hideOpenButton();
    else
        showOpenButton();
}

void DetailViewController2::showOpenButton()
{
    // Made once and reused; openButton recognises the pane's item by comparing with this pointer.
    if (!m_openButton) {
        m_openButton = UIBarButtonItem::itemWithTitle(
            UTF8(u"Open"), UIBarButtonItem::Style::kBordered, [this](UIBarButtonItem&) {
                Ref<DetailViewController2> protect(*this);
                showMasterViewControllerInPopover();
            });
    }
    setNavigationItemLeftBarButtonItem(m_openButton.get());
    if (UINavigationController* navigation = navigationController())
        navigation->navigationBar().reloadItems();
}

// Clears this pane's own item. When a document is open, its Close and Save toolbar is built afresh
// on that document's controller, not on this pane.
void DetailViewController2::hideOpenButton()
{
    setNavigationItemLeftBarButtonItem(nullptr);
    if (UINavigationController* navigation = navigationController())
        navigation->navigationBar().reloadItems();
    if (m_openDocument)
        showCloseButtonForViewController(nullptr);
}

// Needs a view that is in a window to point at. An item made from a custom view, as the Close and
// Save toolbar is, may have no view of its own, so the custom view stands in and the popover is
// presented from its rectangle.
void DetailViewController2::showMasterViewControllerInPopover()
{
    if (!m_split)
        return;
    // From the Open button; with something open (Control+O) from its
    // Close and Save item.
    UIBarButtonItem* anchor = openButton();
    if (!anchor && m_openDocument)
        anchor = m_openDocument->navigationItemLeftBarButtonItem();
    UIView* shown = anchor ? anchor->view() : nullptr;
    if (!shown && anchor && anchor->customView)
        shown = anchor->customView.get();
    if (!shown || !shown->window())
        return;
    // Tapped again while it shows (or while it goes): nothing more.
    if (m_popover && m_popover->isPopoverVisible())
        return;
    // A popover that was closed but not dropped is presented again; a new one is made just when
    // none is kept.
    if (!m_popover) {
        m_popover = UIPopoverController::Create(m_split->masterNavigationController());
        m_popover->setDelegate(m_delegate);
        m_popover->setPopoverContentSize(kMasterPopoverSize);
    }
    Ref<UIPopoverController> popover = *m_popover;
    const bool presented = anchor->view()
        ? popover->presentPopoverFromBarButtonItem(*anchor, kUIPopoverArrowDirectionAny, true)
        : popover->presentPopoverFromRect(shown->bounds(), *shown, kUIPopoverArrowDirectionAny, true);
    // Dropped on failure, so the next tap starts with a new popover.
    if (!presented)
        m_popover = nullptr;
}

// The member is emptied before anything is called, so code run by the dismissal that comes back
// here finds no popover and returns. The delegate is then told by hand, after the popover has
// gone.
void DetailViewController2::dismissPopover()
{
    RefPtr<UIPopoverController> popover = std::move(m_popover);
    m_popover = nullptr;
    if (!popover || !popover->isPopoverVisible())
        return;
    popover->dismissPopoverAnimated(false);
    if (UIPopoverControllerDelegate* delegate = popover->delegate())
        delegate->popoverControllerDidDismissPopover(*popover);
}

// ---- Opening ----

bool DetailViewController2::openSheet(SpreadSheetObject& entry)
{
    Ref<DetailViewController2> protect(*this);
    Ref<SpreadSheetObject> keep(entry);
    if (!masterViewController)
        return false;
    RootViewController::EditorForKind made
        = RootViewController::editorForKind(entry, m_delegate, *masterViewController, nullptr);
    // The pad's table opens notes in the document editor too.
    if (!made.editor && !made.missing && entry.documentType() == kDocumentKindNotes)
        made.editor = DocumentViewController::init();
    if (!made.editor) {
        dismissPopover();
        if (made.missing) {
            static const std::string kOK = "OK";
            masterViewController->showAlert(
                UIAlertView::alertWithTitle("Cannot Open", made.missing, masterViewController.get(), &kOK, {}),
                kNoEditorAlertTag);
        }
        // Nothing opened: the pane stays (or becomes) empty.
        if (!m_openDocument) {
            RootViewController::setOpenSheet(nullptr);
            SetEmpty();
        }
        return false;
    }
    Ref<AbstractOfficeDocumentViewController> editor = *made.editor;
    if (entry.documentType() != 1 && entry.documentType() != 2) {
        // Static because its address is passed on, so the text is looked up once, at the first
        // use.
        static const std::string kBack = UTF8(u"Back");
        editor->setBackBarButtonTitle(&kBack, *this);
    }
    // Settings go in before pushController puts the editor on show. View-only implies read-only,
    // whatever readOnly says, and a view-only editor does not get the entry's name as its title
    // here.
    editor->viewOnly = viewOnly;
    editor->readOnly = viewOnly || readOnly;
    editor->appDelegate = m_delegate;
    editor->sheet = &entry;
    if (!viewOnly && entry.displayName())
        editor->title = entry.displayName()->UTF8();
    editor->rootViewController = this;
    if (m_delegate) {
        editor->supportsAutoSave = !m_delegate->autoSaveDisabled();
        // Copied to a local so that the callback captures the delegate and not this pane.
        SpreadSheetAppDelegate* delegate = m_delegate;
        editor->isFileQueuedWaitingToOpen = [delegate] { return delegate->IsFileQueuedWaitingToOpen(); };
    }
    // No picked documents in this edition: entry.sandboxDocument stays
    // none, so there is nothing to wire.
    RootViewController::setOpenSheet(&entry);
    dismissPopover();
    // The editor is passed in explicitly because m_openDocument is not set to it until after the
    // push.
    showCloseButtonForViewController(editor.get());
    editor->supportsSaveAs = IsFeatureEnabled(kFeatureSaveAs);
    pushController(*editor, true);
    m_openDocument = editor.get();
    return true;
}

// Each controller gets a new navigation controller of its own. The pane registers itself as the
// empty detail controller, through which the split view goes on forwarding rotations to it while
// an editor fills the detail. The flag is ignored.
void DetailViewController2::pushController(UIViewController& controller, bool)
{
    if (!m_split)
        return;
    Ref<TintedNavigationController> wrapper = TintedNavigationController::controllerWithRootViewController(controller);
    modernStyle(*wrapper);
    m_split->setDetailController(*wrapper);
    m_split->setEmptyDetailController(this);
    m_split->layoutSplitViews();
}

// Makes the pane itself the detail again. Layout comes before layoutDashboard, so the panel is
// centred in the new bounds. It does not clear m_openDocument; callers do that first if the Open
// button is to appear.
void DetailViewController2::SetEmpty()
{
    if (!m_split)
        return;
    m_split->setDetailController(*this);
    m_split->setEmptyDetailController(this);
    m_split->layoutSplitViews();
    layoutDashboard();
    showOrHideOpenButton();
}

// A viewer is tracked in m_viewer and not in m_openDocument, so it closes through closeViewer and
// not through documentWasClosed. An earlier viewer is closed first.
void DetailViewController2::viewSheet(SpreadSheetObject& entry)
{
    Ref<DetailViewController2> protect(*this);
    dismissPopover();
    closeViewer();
    Ref<GenericFileViewController> viewer = GenericFileViewController::init();
    if (entry.displayName())
        viewer->title = entry.displayName()->UTF8();
    viewer->sheet = &entry;
    viewer->appDelegate = m_delegate;
    m_viewer = viewer.get();
    pushController(*viewer, true);
    // The item goes with the viewer, which this pane outlives (as the Open
    // button's).
    viewer->setNavigationItemLeftBarButtonItem(
        UIBarButtonItem::itemWithTitle(UTF8(u"Close"), UIBarButtonItem::Style::kPlain, [this](UIBarButtonItem&) {
            closeViewer();
        }).get());
    if (UINavigationController* navigation = viewer->navigationController())
        navigation->navigationBar().reloadItems();
}

// Taking the viewer out of the member first makes a nested call return at once, while the local
// reference keeps it alive through closeDocument. The pane is emptied only if no document is open.
void DetailViewController2::closeViewer()
{
    RefPtr<GenericFileViewController> viewer = std::move(m_viewer);
    m_viewer = nullptr;
    if (!viewer)
        return;
    // The offset kept and the file let go, as the viewer's own Back does.
    viewer->closeDocument();
    if (!m_openDocument)
        SetEmpty();
}

void DetailViewController2::playMovie(SpreadSheetObject& entry)
{
    RootViewController::setOpenSheet(nullptr);
    dismissPopover();
    // A file of a cloud service, or no path to make a file URL from: not
    // played, and nothing said.
    if (entry.service || !entry.filename || entry.filename->IsEmpty())
        return;
    // The old player is detached before it is let go, so it cannot report to this pane about a
    // movie that has been replaced.
    if (m_cloudMoviePlayer)
        m_cloudMoviePlayer->setParent(nullptr);
    m_cloudMoviePlayer = nullptr;
    m_cloudMoviePlayer = CloudMoviePlayer::initWithContentURL(
        entry.filename->UTF8(), this, OfficeFileManager::defaultManager().Root());
}

UIViewController* DetailViewController2::controllerToPresentMovie()
{
    return m_split;
}

// The player's controller becomes the open document once it is on show, not when playMovie asks
// for it. The Open button then goes.
void DetailViewController2::moviePlayerWasShown(MPMoviePlayerController&)
{
    if (m_cloudMoviePlayer)
        m_openDocument = m_cloudMoviePlayer->playerController();
    showOrHideOpenButton();
}

void DetailViewController2::moviePlayerWasDismissed(MoviePlayerViewController&)
{
    Ref<DetailViewController2> protect(*this);
    m_openDocument = nullptr;
    RootViewController::setOpenSheet(nullptr);
    // The status bar follows the device here; nothing else to turn.
    showOrHideOpenButton();
}

// ---- Closing ----

void DetailViewController2::closeSheet(SpreadSheetObject*)
{
    if (dynamic_cast<MPMoviePlayerViewController*>(m_openDocument.get()))
        return;
    if (auto* open = dynamic_cast<OpenDocumentDelegate*>(m_openDocument.get())) {
        // Closing can lead to documentWasClosed, which clears m_openDocument, so the controller is
        // held until its method returns.
        Ref<UIViewController> keep(*m_openDocument);
        open->closeDocument();
    }
}

void DetailViewController2::documentWasClosed(SpreadSheetObject& entry)
{
    Ref<DetailViewController2> protect(*this);
    Ref<SpreadSheetObject> keep(entry);
    // A close of something that is not on show (a second report, an
    // editor of another entry) changes nothing.
    SpreadSheetObject* open = RootViewController::openSheet();
    // A close counts when something is open here and the open sheet is this entry or already none.
    // With entry A open, a report for B is ignored.
    if (!m_openDocument || (open && open != &entry)) {
        KELMO_BASIC_ASSERT(m_openDocument && (!open || open == &entry));
        return;
    }
    // Cleared before the master is told, so that anything it calls here sees the pane as empty.
    // With no master, the pane resets the open sheet and itself.
    m_openDocument = nullptr;
    if (masterViewController) {
        Ref<MasterViewController> master = *masterViewController;
        master->documentWasClosed(entry);
    } else {
        RootViewController::setOpenSheet(nullptr);
        SetEmpty();
    }
    restoreScreen();
}

void DetailViewController2::documentWasSaved(SpreadSheetObject& entry)
{
    if (masterViewController)
        masterViewController->documentWasSaved(entry);
}

bool DetailViewController2::shouldShowPrintInterfaceForPath(const String& path)
{
    // The secure print app takes the print when the policy says so; the
    // editor's own printing otherwise.
    return !(m_delegate && m_delegate->shouldShowVeskPrintInterfaceForPath(path.UTF8()));
}

// The message is ignored; an error just refreshes the master's list.
void DetailViewController2::serviceError(const std::string&)
{
    if (masterViewController)
        masterViewController->reloadData();
}

void DetailViewController2::reloadData()
{
    if (masterViewController)
        masterViewController->reloadData();
}

// ---- Close and Save buttons ----

bool DetailViewController2::queryPolicyForViewController(UIViewController* controller, UIViewController* openDocument,
    bool* showCloseButton, bool* showSaveButton, bool* showToolbar)
{
    if (!showCloseButton || !showSaveButton || !showToolbar) {
        ::kelmo::BasicAssertFailed(
            "updatedShowCloseButton != nil && updatedShowSaveButton != nil && updatedShowToolbar != nil", __FILE_NAME__,
            __LINE__, __func__);
        return false;
    }
    if (!controller && !openDocument) {
        *showCloseButton = *showSaveButton = *showToolbar = false;
        return true;
    }
    // A movie: no toolbar at all.
    if (dynamic_cast<MPMoviePlayerViewController*>(openDocument)) {
        *showCloseButton = *showSaveButton = *showToolbar = false;
        return true;
    }
    auto* document = dynamic_cast<AbstractOfficeDocumentViewController*>(controller);
    if (!controller)
        document = dynamic_cast<AbstractOfficeDocumentViewController*>(openDocument);
    if (!document) {
        *showSaveButton = *showCloseButton = false;
        *showToolbar = true;
        return true;
    }
    *showSaveButton = document->showSaveButton() && document->shouldShowSaveButtonInIPadNavigationBar();
    *showCloseButton = document->showCloseButton();
    *showToolbar = true;
    return true;
}

// The width depends on the Save button alone. The buttons capture target as a plain pointer: the
// toolbar ends up in the target's own left item, and a counted reference would make the two keep
// each other alive.
Ref<UIToolbar> DetailViewController2::toolbarWithTarget(
    UIViewController* target, bool transparent, bool addCloseButton, bool addSaveButton)
{
    const GraphicsRect frame { 0, -3, addSaveButton ? kToolbarWidthWithSave : kToolbarWidthWithoutSave, 45 };
    Ref<UIToolbar> toolbar = transparent ? Ref<UIToolbar>(UITransparentToolbar::Create(frame))
                                         : Ref<UIToolbar>(TransparentToolbar::Create(frame));
    toolbar->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    UIBarButtonItemList items;
    if (addCloseButton)
        items.push_back(UIBarButtonItem::itemWithTitle(
            UTF8(u"CLOSE_BTN"), UIBarButtonItem::Style::kBordered, [target](UIBarButtonItem&) {
                if (auto* open = dynamic_cast<OpenDocumentDelegate*>(target)) {
                    // Closing may drop the last other reference to the target while its method is
                    // still running.
                    Ref<UIViewController> keep(*target);
                    open->closeDocument();
                }
            }));
    if (addSaveButton)
        items.push_back(UIBarButtonItem::itemWithTitle(
            UTF8(u"SAVE_BTN"), UIBarButtonItem::Style::kBordered, [target](UIBarButtonItem&) {
                if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(target)) {
                    Ref<UIViewController> keep(*target);
                    editor->saveDocument();
                }
            }));
    toolbar->setItems(std::move(items));
    return toolbar;
}

// A null controller means a refresh for the open document. With neither there is nothing to show,
// and the policy's answer ends the call before any item is touched.
void DetailViewController2::showCloseButtonForViewController(UIViewController* controller)
{
    bool showClose = true, showSave = true, showToolbar = true;
    queryPolicyForViewController(controller, m_openDocument.get(), &showClose, &showSave, &showToolbar);
    if (!showToolbar)
        return;
    UIViewController* target = controller ? controller : m_openDocument.get();
    if (!target)
        return;
    Ref<UIToolbar> toolbar = toolbarWithTarget(target, true, showClose, showSave);
    Ref<UIBarButtonItem> item = UIBarButtonItem::itemWithCustomView(*toolbar);
    // The editor shows its substitute item as its left item.
    if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(target); editor && controller)
        editor->substituteLeftBarButtonItem = item.get();
    target->setNavigationItemLeftBarButtonItem(item.get());
    if (UINavigationController* navigation = target->navigationController())
        navigation->navigationBar().reloadItems();
}

// ---- Full screen ----

void DetailViewController2::handleDimensionsChange()
{
    if (auto* open = dynamic_cast<OpenDocumentDelegate*>(m_openDocument.get()))
        open->handleViewDimensionsChange();
}

// Does nothing when no document is open or the master column is already 0, so a repeated call
// sends no second notification. The width is set before the layout that uses it, and the document
// hears of its new size after that layout.
void DetailViewController2::makeFullScreen(bool)
{
    if (!m_openDocument || !m_split || m_split->masterViewHidden())
        return;
    Ref<DetailViewController2> protect(*this);
    m_split->setMasterColumnWidth(0);
    if (masterViewController)
        masterViewController->didFullScreen();
    m_split->layoutSplitViews();
    showCloseButtonForViewController(nullptr);
    handleDimensionsChange();
    fullScreenFinished();
}

// Checked again here, as the steps before it call into the document and the master, which may have
// closed it.
void DetailViewController2::fullScreenFinished()
{
    if (m_openDocument)
        NotificationCenter::Default().Post(*String::Create(kDetailViewDidFullScreen));
}

// The notification goes out first, so observers run while the old column width is still set; full
// screen posts its own last. After a close m_openDocument is null, and the toolbar and dimension
// steps then do nothing.
void DetailViewController2::restoreScreen()
{
    Ref<DetailViewController2> protect(*this);
    NotificationCenter::Default().Post(*String::Create(kDetailViewDidRestoreScreen));
    if (masterViewController)
        masterViewController->repositionToolbar();
    if (!m_split)
        return;
    m_split->setMasterColumnWidth(CustomSplitViewController::kMasterColumnWidth);
    if (masterViewController)
        masterViewController->didRestoreScreen();
    m_split->layoutSplitViews(m_openDocument != nullptr);
    showCloseButtonForViewController(nullptr);
    handleDimensionsChange();
    restoreFinished();
}

void DetailViewController2::restoreFinished()
{
    if (m_split)
        m_split->layoutSplitViews();
    handleDimensionsChange();
}

// ---- Others ----

GraphicsRect DetailViewController2::getAppRect()
{
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    UINavigationController* navigation = navigationController();
    const double own
        = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar().frame().height : 0;
    return { 0, own, screen.width, screen.height - own };
}

// Setting the same item again just dismisses the popover. An item that is not a String leaves the
// title as it was.
void DetailViewController2::setDetailItem(Object* item)
{
    if (item != m_detailItem.get()) {
        m_detailItem = item;
        // Titled with the item's description.
        if (auto* text = DynamicCast<String>(item))
            title = text->UTF8();
    }
    dismissPopover();
}

void DetailViewController2::notificationServiceReady()
{
    m_notificationsEnabled = true;
}

void DetailViewController2::didReceiveMemoryWarning()
{
    if (m_delegate)
        m_delegate->EnsureDetailViewVisibleUnderLowMemoryConditions();
}

// Arrives even while an editor is the detail, since the split view forwards to the empty detail
// controller. That is why it both centres the panel and tells the open document.
void DetailViewController2::willAnimateRotationToInterfaceOrientation(int, double)
{
    layoutDashboard();
    handleDimensionsChange();
}

void DetailViewController2::didRotateFromInterfaceOrientation(int)
{
    showOrHideOpenButton();
}

// Only an open office editor can refuse the turn; the welcome panel, a viewer and a movie allow
// it.
bool DetailViewController2::shouldAutorotateNow()
{
    if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(m_openDocument.get()))
        return editor->shouldAutorotate();
    return true;
}

} // namespace kelmo
