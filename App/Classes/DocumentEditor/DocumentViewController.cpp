/*
 * Runs the word-processing editor screen from building its views through loading, saving and
 * closing. viewDidLoad lays out the ruler, bars and labels; loadSheet puts a document into the
 * entry and hands the outcome to finishLoad; doLoadSheet then opens the pages and wires them to
 * this controller. m_screen owns the pages and is null before they open and after they close, so
 * the methods here test it or pageView() first. doCancelDocument takes the pages down, and end
 * reports how the screen finished, once.
 */
#include "App/Classes/DocumentEditor/DocumentViewController.h"

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/UIRichTextView.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

DocumentViewController::DocumentViewController(Setup setup) : m_setup(std::move(setup))
{
    currentToolbarPage = 1;
}

// Cuts the links through which the timer, the notifications, the ruler and the page view reach
// this object. m_toolsAlive is a shared flag: a holder of a copy of that pointer reads false from
// here on and can tell that the controller is gone.
DocumentViewController::~DocumentViewController()
{
    *m_toolsAlive = false;
    if (m_quickMessageTimer)
        m_quickMessageTimer->Invalidate();
    deRegisterForKeyboardNotifications();
    deRegisterForSearchBarNotifications();
    if (m_documentRuler) {
        m_documentRuler->delegate = nullptr;
        m_documentRuler->setLoopParentView(nullptr);
    }
    if (m_screen) {
        CoreTextScrollView& view = m_screen->pageView();
        // The two delegates are cleared only while they are still this controller, so one that was
        // set in its place survives.
        if (view.documentDelegate() == this)
            view.setDocumentDelegate(nullptr);
        if (view.delegate() == this)
            view.setDelegate(nullptr);
        view.setViewDelegate(nullptr);
    }
    // The layout policy is one shared instance, so the flag that doLoadSheet sets would otherwise
    // outlast this screen.
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = false;
}

// ---- Paper presets ----

void DocumentViewController::SetPaperPropertiesFromSetting(PaperInfo& paper, int64_t setting)
{
    paper.SetPortrait_(true);
    // Sizes in inches, indexed by the setting: 2 gives 8.27 by 11.69.
    static const struct {
        double width, height;
    } kPresets[] = { { 8.5, 11.0 }, { 8.5, 14.0 }, { 8.27, 11.69 }, { 5.83, 8.27 } };
    // Both ends are checked before the table is indexed; by now the paper is already portrait,
    // whatever the setting.
    if (setting < 0 || setting >= int64_t(std::size(kPresets)))
        return;
    paper.SetWidth_(kPresets[setting].width);
    paper.SetHeight_(kPresets[setting].height);
}

int64_t DocumentViewController::DefaultPaperSizeSetting()
{
    return OfficeFileManager::defaultManager().getIntegerSetting(*String::Create(u"newDocumentPaperSize"));
}

bool DocumentViewController::WrapToScreenWidthSetting()
{
    const int64_t value
        = OfficeFileManager::defaultManager().getIntegerSetting(*String::Create(u"app_document_wrap_to_screen_width"));
    // A value other than 2 and 0 turns wrapping off, on the phone too.
    return value == 2 || (value == 0 && UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPhone);
}

RefPtr<String> DocumentViewController::TrackChangesAuthorNameSetting()
{
    return OfficeFileManager::defaultManager().stringForKey(*String::Create(u"track_changes_author_name"));
}

void DocumentViewController::SetPaperPropertiesFromDefaultTemplate(PaperInfo& paper)
{
    SetPaperPropertiesFromSetting(paper, DefaultPaperSizeSetting());
}

void DocumentViewController::SetPaperSizeForNewDocument(Object* document)
{
    // The cast gives null for a null pointer as well as for another kind of object, so both are
    // left alone.
    auto* word = dynamic_cast<Document1*>(document);
    if (!word)
        return;
    DocumentContent* content = word->GetDocumentContent();
    if (!content)
        return;
    if (PaperInfo* paper = content->GetOrCreateDefaultPaperInfo())
        SetPaperPropertiesFromDefaultTemplate(*paper);
}

// ---- Review flag ----

void DocumentViewController::setShouldShowTrackChanges(bool show)
{
    // The flag is kept here and on the page's document info. Before the pages exist only this copy
    // can be set, so doLoadSheet calls the setter again once they do.
    m_bShouldShowTrackChanges = show;
    if (CoreTextScrollView* view = pageView(); view && view->documentInfo())
        view->documentInfo()->shouldShowTrackChanges = show;
}

bool DocumentViewController::AnyTrackChangeBubblesToShow()
{
    CoreTextScrollView* view = pageView();
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    auto* document = info ? dynamic_cast<Document1*>(&info->document()) : nullptr;
    if (!document) {
        // Asking a document of another kind would read it as one: no.
        std::fputs("DocumentViewController: review bubbles asked of a document that is not word processing\n", stderr);
        return false;
    }
    return document->ShowAnyReviewObjectBubbles();
}

// ---- Views ----

bool DocumentViewController::isPad() const
{
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
}

bool DocumentViewController::wrapsToScreenWidth() const
{
    // Once pages are shown their own layout state decides, since it may differ from the stored
    // setting. The setting answers only before that, and not for a window of its own.
    if (CoreTextScrollView* view = pageView(); view && view->documentInfo())
        return view->documentInfo()->wrapToScreenWidth;
    return !m_setup.ownWindow && WrapToScreenWidthSetting();
}

void DocumentViewController::loadView()
{
    Ref<UIView> root = UIView::Create(applicationFrameOrientationAware());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(GraphicsColor { 0.85, 0.85, 0.85, 1 });
    setView(root.get());
    m_bShouldShowTrackChanges = false;
    // The search bar's notifications are observed as soon as there is a view, while those of the
    // keyboard wait for doLoadSheet.
    registerForSearchBarNotifications();
}

void DocumentViewController::viewDidLoad()
{
    AbstractOfficeDocumentViewController::viewDidLoad();
    UIView& root = *view();
    if (UINavigationController* navigation = navigationController())
        navigation->setToolbarHidden(true);
    const GraphicsRect app = getAppRect();
    const bool pad = isPad();
    const bool wrap = !m_setup.ownWindow && WrapToScreenWidthSetting();
    // The busy overlay (tag 6), shown and hidden by the base.
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame(app);
    busy->setTag(kActivityScreenViewTag);
    busy->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    busy->setHidden(true);
    // The document ruler at its hidden place, drawn over a toolbar.
    m_iRulerTop = int32_t(GetRulerTopWhenHidden(pad, topGuide(), wrap));
    // On the pad the ruler lies 44 points below m_iRulerTop, which leaves that strip to the format
    // bar; on the phone nothing is added. When the text wraps to the screen the ruler's height is
    // 0.
    m_documentRuler = DocumentRuler::initWithFrame(
        { 0, double(m_iRulerTop) + GetIPadToolbarHeight(pad), app.width, GetRulerHeight(wrap) }, 0);
    // The same view held under two types: m_ruler for placing it as a plain view, m_documentRuler
    // for the ruler's own calls.
    m_ruler = m_documentRuler;
    m_ruler->setTag(kRulerTag);
    if (!viewOnly)
        root.addSubview(*m_ruler);
    // Without the bars their slots stay empty views of the same frames.
    const bool bars = m_setup.formatBars.value_or(!m_setup.ownWindow);
    m_formatBarsBuilt = bars;
    if (pad) {
        if (bars) {
            m_formatToolbar = SlidingToolbar::initWithFrame({ 0, double(m_iRulerTop), app.width, 44 });
            m_formatBar = m_formatToolbar;
        } else {
            // m_formatToolbar stays null in this case, while m_formatBar holds a view of the same
            // frame either way, so layout code needs no test for the bars.
            m_formatBar = UIView::Create({ 0, double(m_iRulerTop), app.width, 44 });
        }
        m_formatBar->setTag(kFormatBarTag);
        m_formatBar->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
        root.addSubview(*m_formatBar);
    }
    m_zoomLabel = ZoomLabel::Create();
    m_zoomLabel->setTag(kZoomLabelTag);
    m_zoomLabel->setBackgroundColor(GraphicsColor { 0.2, 0.2, 0.2, 0.7 });
    m_zoomLabel->setHidden(true);
    root.addSubview(*m_zoomLabel);
    Ref<WordCountLabel> wordCount = WordCountLabel::initWithFrame();
    wordCount->setViewDelegate(this);
    m_wordCountLabel = wordCount.get();
    m_wordCountLabel->setTag(kWordCountLabelTag);
    m_wordCountLabel->setBackgroundColor(GraphicsColor { 0.2, 0.2, 0.2, 0.7 });
    m_wordCountLabel->setHidden(true);
    root.addSubview(*m_wordCountLabel);
    if (!pad) {
        if (bars) {
            m_vorlan = VorlanToolbar::initWithFrame({ app.x, app.y + app.height - 44, app.width, 44 });
            // Pop-ups open upward over the pages, never past the bars.
            m_vorlan->setViewRect({ 0, topGuide(), app.width, std::max(0.0, app.height - topGuide() - 44) });
            m_menuToolbar = m_vorlan;
        } else {
            m_menuToolbar = UIView::Create({ app.x, app.y + app.height - 44, app.width, 44 });
        }
        m_menuToolbar->setTag(kMenuToolbarTag);
        root.addSubview(*m_menuToolbar);
        repositioniPhoneToolbar();
        m_dimming = UIView::Create(app);
        m_dimming->setBackgroundColor(GraphicsColor { 0.5, 0.5, 0.5, 1 });
        m_dimming->setAlpha(0.2);
        m_dimming->setTag(kDimmingViewTag);
        m_dimming->setHidden(true);
        root.addSubview(*m_dimming);
    }
    if (!pad && bars) {
        // The quick palette over the dimmed pages, hidden until asked.
        const GraphicsSize size = QuickColorViewController::kSize;
        // Centred across the screen and floored to whole points: widths of 375 and 300 would give
        // 37.5, placed at 37.
        m_quickColorView = QuickColorView::initWithFrame(
            { std::floor((app.width - size.width) / 2), std::floor(topGuide() + 40), size.width, size.height });
        m_quickColorView->setTarget(this);
        m_quickColorView->setViewController(this);
        // The action captures nothing and gets the controller back as its target; with a target of
        // another class the cast gives null and nothing happens.
        m_quickColorView->setColorSelectedAction([](Object* target, QuickColorView&) {
            if (auto* editor = dynamic_cast<DocumentViewController*>(target))
                editor->colorSelected();
        });
        m_quickColorView->setHidden(true);
        root.addSubview(*m_quickColorView);
        m_moreColorsChooser = ColorChooserViewController::object();
    }
    // Added after the other views so that it covers them while it is shown.
    root.addSubview(*busy);
    setupFormatBarItems();
    setupToolbarItems();
    if (bars && !viewOnly) {
        configureNavigationButtons();
        SetupRightNavigationBarToolbar();
    }
}

// ---- Load ----

void DocumentViewController::loadSheet(bool now)
{
    // Without an entry there is nothing to load, and finishLoad is not called.
    if (!sheet)
        return;
    bool passwordRequired = false;
    bool asynchronous = false;
    // An entry that is loaded already takes neither branch below and goes straight to finishLoad
    // as a success.
    bool loaded = sheet->isLoaded();
    m_failure.clear();
    if (!loaded && m_setup.open) {
        DocumentOpenResult opened = m_setup.open(sheet->password.get());
        // The workbook is set only when the document is a word-processing one; otherwise the entry
        // stays as it was and m_failure says why.
        if (opened.document && opened.document->GetWordDocument()) {
            sheet->workbook = opened.document;
        } else {
            // A wrong password counts as a missing one, so finishLoad sees a password request in
            // both cases and not a plain failure.
            passwordRequired = opened.outcome == DocumentOutcome::PasswordRequired
                || opened.outcome == DocumentOutcome::WrongPassword;
            m_failure = opened.document ? "not a word-processing document" : opened.reason;
        }
        loaded = sheet->isLoaded();
    } else if (!loaded) {
        loaded = sheet->load(now, &asynchronous, &passwordRequired);
        if (loaded && !(sheet->workbook && sheet->workbook->GetWordDocument())) {
            // Read, but not as a word-processing document: not this screen's.
            sheet->unLoad();
            loaded = false;
            // The file was read, so no password is missing: the load ends as a failure with its
            // reason in m_failure.
            passwordRequired = false;
            m_failure = "not a word-processing document";
        } else if (!loaded) {
            m_failure = sheet->lastFailure();
        }
    }
    finishLoad(loaded, asynchronous, passwordRequired, u"An error occurred while opening the document.");
}

void DocumentViewController::doLoadSheet()
{
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    // The test of m_screen makes a second call do nothing while the pages are open.
    if (!document || !viewIfLoaded() || m_screen)
        return;
    // Set before the screen opens, so that pages laid out while it opens already follow it.
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
    registerForKeyboardNotifications();
    const bool pad = isPad();
    const bool wrap = !m_setup.ownWindow && WrapToScreenWidthSetting();
    const double guide = topGuide();
    // Cut to whole points. In view-only mode on the pad the ruler starts at its visible place, so
    // a guide of 64 gives 62.
    m_iRulerTop
        = int32_t(viewOnly && pad ? GetRulerTopWhenVisible(pad, guide) : GetRulerTopWhenHidden(pad, guide, wrap));

    // This must stay a copy: savesOutsideEntry looks at whether m_setup.screen.save is set, so the
    // default save filled in below would make it answer wrongly if it reached m_setup.
    DocumentEditorScreen::Options options = m_setup.screen;
    options.links = this;
    // One reason is enough: the setup's option, the entry's or the review's read-only state, or
    // view-only mode.
    options.readOnly = options.readOnly || isLogicallyReadOnly() || viewOnly;
    options.parent = view();
    // A save action given by the setup is kept. The default captures a bare this, which relies on
    // the screen being owned by m_screen.
    if (!options.save)
        options.save = [this] { return save(); };
    // Save As where the container allows it (and the file is the
    // container's: a file outside it is written where the command said).
    if (!options.saveAs && supportsSaveAs && !savesOutsideEntry())
        options.saveAs = [this] { saveAs(); };
    // Printing follows the container's policy (off, the panel, or its
    // secure print app) for the container's files.
    if (!options.print && !savesOutsideEntry())
        options.print = [this] {
            if (m_screen)
                printView(&m_screen->pageView());
        };
    // The screen passes true for undo and false for redo.
    options.undo = [this](bool back) { back ? DoUndo() : DoRedo(); };
    if (options.title.empty() && sheet->displayName())
        options.title = sheet->displayName()->UTF8();
    // With no window the pages are not opened and m_screen stays null, so a later call can still
    // open them.
    UIWindow* window = view()->window();
    if (!window)
        return;
    m_screen = DocumentEditorScreen::open(*window, *document, std::move(options));
    CoreTextScrollView& page = m_screen->pageView();
    page.setTag(kPageViewTag);
    page.setDelegate(this);
    page.setViewDelegate(this);
    // The pages stay invisible while markup, scale and ruler are set up; fadeIn below brings them
    // in.
    page.setAlpha(0);
    // The slots and labels stay above the pages.
    UIView& root = *view();
    // Each view is brought to the front in turn, so a later one ends up above an earlier one, and
    // the busy overlay follows the loop to lie above them all. The superview test passes over
    // views that are not direct children of the root, such as the ruler in view-only mode.
    for (UIView* over : std::initializer_list<UIView*> { m_ruler.get(), m_formatBar.get(), m_zoomLabel.get(),
             m_wordCountLabel.get(), m_menuToolbar.get(), m_dimming.get() })
        if (over && over->superview() == &root)
            root.bringSubviewToFront(*over);
    if (UIView* busy = root.viewWithTag(kActivityScreenViewTag))
        root.bringSubviewToFront(*busy);
    repositionCoreTextScrollView();
    repositioniPhoneToolbar();

    DocumentInfo* info = page.documentInfo();
    if (info) {
        // From here on wrapsToScreenWidth answers from this flag and no longer from the setting,
        // so it is set before the scale and the ruler are worked out.
        info->wrapToScreenWidth = wrap;
        info->spellCheckEnabled = SpellCheckSetting();
    }
    page.setDrawParagraphMarkers(MarkersSetting());
    // Recording alone turns the markup on, even when the document has no change or comment yet.
    setShouldShowTrackChanges(
        document->TrackChangesEnabled() || document->AnyTrackChanges() || document->AnyComments());
    // A document with changes or comments opens with their markup (page
    // layout), or asks for the page layout once.
    if (AnyTrackChangeBubblesToShow())
        ShowOrHideTrackChangeCommentsPanelAsNecessary();
    // New revisions carry the settings' author, else the device owner's.
    applyTrackChangesAuthor(*document);
    // A window of its own keeps the pages at the options' pixels per inch.
    if (!m_setup.ownWindow)
        SetPixelsPerLogicalUnit();
    attachRuler();
    ShowRulerBar(viewOnly && pad);
    fadeIn(page);
    // Begun before the keys reach the pages, so that the first typed edit already falls into an
    // open undo step.
    document->StartUndoTethering();
    selectionChanged();
    if (wrap) {
        page.setPageShadow(false);
        // The order matters here: the factor first, then the screen's width converted at that
        // factor, then the layout dropped from the start, and only then the content size and the
        // pages made from it.
        page.SetScaleFactor(kScaleFactorWhenWrapping);
        // The lines break at the screen's width at the new factor: every
        // page again.
        if (info) {
            info->screenWidthInLogicalUnits = page.UnitToLogicalUnit(page.frame().width);
            info->invalidateLayoutFrom(0);
        }
        page.recalculateContentSize();
        page.layoutPages();
        page.relayoutVisiblePages(true);
    } else if (!m_setup.ownWindow) {
        page.setPageShadow(true);
        // Pages already shown (an editor embedded in a host's frame shows
        // them before this) take the new pixels per unit.
        page.recalculateContentSize();
        page.layoutPages();
    }
    // A negative offset leaves the first page's top just below the bars: a guide of 64 scrolls to
    // -64. In a window of its own the guide is 0.
    page.setContentOffset({ 0, -topGuide() }, false);
    // Both branches give the pages the keys; only a new file also starts the keyboard timer. A
    // logically read-only document gets neither.
    if (sheet->isNewFile && !isLogicallyReadOnly()) {
        page.startKeyboardTimer();
        m_screen->begin();
    } else if (!isLogicallyReadOnly()) {
        // A hardware keyboard: the keys go to the pages with the caret at
        // the text's start.
        m_screen->begin();
    }
    updateWordCountIfNecessary();
    reportBarGeometry();
}

// ---- Save ----

bool DocumentViewController::IsDirty()
{
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    // Either mark is enough: the document's own or the screen's. markClean therefore has to clear
    // both.
    return document && (document->IsDirty() || (m_screen && m_screen->unsaved()));
}

void DocumentViewController::markClean()
{
    if (Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr)
        document->SetClean(false);
    if (m_screen)
        m_screen->markSaved();
}

// True when the entry has no filename and the setup brought its own save action. save then goes
// through the screen, and doLoadSheet offers no default Save As or printing.
bool DocumentViewController::savesOutsideEntry() const
{
    return sheet && !sheet->filename && m_setup.screen.save;
}

bool DocumentViewController::save()
{
    hideKeyboard();
    if (isLogicallyReadOnly() || viewOnly)
        return false;
    if (savesOutsideEntry()) {
        // The screen's own save writes the file the command line named.
        if (!m_screen)
            return false;
        // The screen's save gives no result that is used here; whether it worked is read from
        // unsaved afterwards.
        m_screen->save();
        if (m_screen->unsaved())
            return false;
        markClean();
        return true;
    }
    const bool saved = AbstractOfficeDocumentViewController::save();
    if (saved) {
        // Marked clean before the browser is told, so IsDirty no longer reports the saved edits if
        // it is asked during that callback.
        markClean();
        if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController); root && sheet)
            root->documentWasSaved(*sheet);
    }
    return saved;
}

void DocumentViewController::saveWithDelay()
{
    save();
    // The overlay goes whether or not the save succeeded; for an entry that has a service it is
    // left as it is.
    if (sheet && !sheet->service)
        showActivityScreen(false);
}

void DocumentViewController::contentAdded()
{
    if (m_screen)
        m_screen->contentAdded();
}

void DocumentViewController::contentDeleted()
{
    if (m_screen)
        m_screen->contentDeleted();
    // Deleting refreshes the word count at once, whereas contentAdded only tells the screen.
    updateWordCountIfNecessary();
}

// ---- Keyboard commands ----

void DocumentViewController::showKeyboard()
{
    // An open panel is closed even when the document is read-only and the page does not take the
    // keys.
    popSemiModalViewController();
    if (!isLogicallyReadOnly())
        if (CoreTextScrollView* page = pageView())
            page->becomeFirstResponder();
}

UIView* DocumentViewController::defaultKeyView()
{
    if (!m_screen)
        return nullptr;
    // An editable document sends the keys to its pages; a read-only one sends them to the key
    // host, so the screen still has a view that takes them.
    if (!isLogicallyReadOnly())
        return pageView();
    return m_screen->keyHost();
}

UIView* DocumentViewController::keyViewAfterPanel()
{
    // The phone's panels show with the keyboard down: the keys come back
    // to the screen's key host, not the page (whose caret stays hidden).
    if (!isPad() && m_screen && m_screen->keyHost())
        return m_screen->keyHost();
    return defaultKeyView();
}

void DocumentViewController::hideKeyboard()
{
    // The pad keeps its keyboard; the window's hardware keyboard is the
    // pad's case.
    if (isPad())
        return;
    // Does nothing unless the page itself holds the keys, so another field that has them keeps
    // them. A page view exists only with m_screen, which is why the screen is used below without a
    // test.
    if (CoreTextScrollView* page = pageView(); page && page->isFirstResponder()) {
        page->resignFirstResponder();
        // The window's keys (Control+W, Control+S) still reach the screen.
        if (UIView* host = m_screen->keyHost())
            host->becomeFirstResponder();
    }
}

void DocumentViewController::ClearDocumentInfoCache()
{
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info)
        return;
    info->insertionPoint().ClearCache();
    info->GetSelectionRange().ClearCache();
}

// ---- Close ----

void DocumentViewController::documentWillClose()
{
    AbstractOfficeDocumentViewController::documentWillClose();
}

void DocumentViewController::doCancelDocument()
{
    // Leaving the screen may drop the last outside reference, so this one keeps the object alive
    // until the method returns.
    Ref<DocumentViewController> protect(*this);
    AbstractOfficeDocumentViewController::doCancelDocument();
    if (m_quickMessageTimer) {
        m_quickMessageTimer->Invalidate();
        m_quickMessageTimer = nullptr;
    }
    // The page gives up the keys and loses its pages and delegates before the screen is destroyed,
    // so it cannot call back into this controller on the way down. A second close finds m_screen
    // null and skips the block.
    if (m_screen) {
        CoreTextScrollView& page = m_screen->pageView();
        if (page.isFirstResponder())
            page.resignFirstResponder();
        page.removeAllPages();
        page.setDelegate(nullptr);
        page.setViewDelegate(nullptr);
        page.setDocumentDelegate(nullptr);
        if (UIView* host = m_screen->keyHost())
            host->removeFromSuperview();
        m_screen.reset();
    }
    deRegisterForKeyboardNotifications();
    // Only the first close pops the screen and tells the browser.
    leaveScreenOnce(!isPad());
}

bool DocumentViewController::handleAlertView(UIAlertView& alert, long buttonIndex)
{
    // The base sees each alert first; only those it does not handle are matched by tag here.
    if (AbstractOfficeDocumentViewController::handleAlertView(alert, buttonIndex))
        return true;
    const long tag = alert.tag();
    if (tag == kPageLayoutPromptTag) {
        // Only button 1 switches to page layout; another answer just closes the question.
        if (buttonIndex == 1)
            SetDocumentWrapToScreenWidth(false, false);
        return true;
    }
    if (tag == kShakePromptTag) {
        if (buttonIndex == 0)
            DoUndo();
        else
            DoRedo();
        return true;
    }
    // On the password prompt only button 1 submits; another index counts as cancelling.
    const bool cancelled = tag == kPasswordPromptTag && buttonIndex != 1;
    // The answer is dealt with before a status is reported. A submitted password reports none,
    // since the load goes on; a dismissed load failure ends with 4 and a cancelled prompt with 3.
    if (!answerLoadAlert(alert, buttonIndex))
        return false;
    if (tag == kLoadFailedAlertTag)
        end(kEndedLoadFailed);
    else if (cancelled)
        end(kEndedPasswordCancelled);
    return true;
}

void DocumentViewController::closeSheet()
{
    showActivityScreen(false);
    // doCancelDocument's own reference is gone when it returns, and end still reads members after
    // that, so a second one is held here.
    Ref<DocumentViewController> protect(*this);
    doCancelDocument();
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = false;
    end(kEndedClosed);
}

void DocumentViewController::serviceError(const std::string& error)
{
    // Kept before the close, so that lastFailure can still give the reason afterwards.
    m_failure = error;
    doCancelDocument();
}

void DocumentViewController::end(int status)
{
    if (m_ended)
        return;
    // Set before the callback runs, so a callback that leads back here reports nothing more. The
    // first status wins: after a cancelled password has given 3, a later closeSheet does not add
    // 0.
    m_ended = true;
    if (m_setup.ended)
        m_setup.ended(status);
}

} // namespace kelmo
