/*
 * Runs one screen of the file browser: either the top level, with recent files and the way into
 * the local files, or the contents of one folder. The table asks this object for sections, rows
 * and cells, which are built from the list the app delegate holds for the current folder,
 * optionally split into cached groups. A tap comes back as an index path, is turned into an entry
 * again, and then selects it, pushes a further screen, offers unpacking or opens the file.
 * Notifications about transfers and files are moved to the main thread, change the entries'
 * copying state or reload the list. Reloading has an order: the delegate gets the folder and reads
 * it, the cached groups are dropped, and then the table is reloaded. Alerts are tracked by address
 * with a tag, and the tag decides what the pressed button does.
 */
#include "RootViewController.h"

#include "BrowserImages.h"
#include "BrowserTexts.h"

#include "App/Classes/Files/AutoSaveFileHandler.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "Platform/UI/UIWindow.h"
#include "App/Classes/UI/Shell/DocumentList.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITextField.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

namespace kelmo {

namespace {

constexpr const char16_t* kBrowserTable = u"Quv_Localizable";

std::u16string BrowserText(const char16_t* key)
{
    // The text is copied out, because the localized string object may be gone once the full
    // expression ends.
    return std::u16string(Bundle::LocalizedString(key, kBrowserTable)->View());
}

std::string BrowserTextUTF8(const char16_t* key)
{
    return Bundle::LocalizedString(key, kBrowserTable)->UTF8();
}

GraphicsColor BrowserGrey(double level)
{
    return { level, level, level, 1 };
}

// The order matters: registerNotifications pairs these names by index with its handler table, so a
// name added or moved here needs the same change there. Unregistering walks the same list.
const char16_t* const kNotificationNames[]
    = { u"transfer_started", u"transfer_progressed", u"transfer_finished", u"file_added", u"file_deleted" };

// Joins two folder paths without a stray separator: "Work" and "2024" give "Work/2024", while ""
// and "Work" give just "Work". Slashes already inside the parts are left as they are.
std::u16string BrowserJoin(std::u16string_view a, std::u16string_view b)
{
    if (a.empty())
        return std::u16string(b);
    if (b.empty())
        return std::u16string(a);
    return std::u16string(a) + u"/" + std::u16string(b);
}

// The result is borrowed from the notification's dictionary and must not be used after the
// notification is gone. It is null when there is no dictionary, no "filename" key, or a value that
// is not a string.
const String* NotificationFilename(const Notification& notification)
{
    Dictionary* info = notification.UserInfo();
    return info ? DynamicCast<String>(info->Find(u"filename")) : nullptr;
}

// "size" as a byte count: a negative or non-numeric value counts as 0.
uint64_t NotificationSize(const Notification& notification)
{
    Dictionary* info = notification.UserInfo();
    auto* number = info ? DynamicCast<Number>(info->Find(u"size")) : nullptr;
    if (!number)
        return 0;
    const double value = number->DoubleValue();
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // up as 0.
    if (!(value > 0))
        return 0;
    // The literal rounds to 2 to the power 64 as a double. Converting a value that large to
    // uint64_t would be undefined, so it is capped first.
    if (value >= 18446744073709551615.0)
        return UINT64_MAX;
    // A double holds whole numbers exactly only up to 2 to the power 53, so the integer reading is
    // preferred. Where that reading is not positive the double is used: 0.5 reads as 0 and gives 0
    // bytes.
    const int64_t integer = number->IntegerValue();
    return integer > 0 ? uint64_t(integer) : uint64_t(value);
}

// The file list's cell. Cells are made before the table has its final
// width, so the label widths and the size label's place are taken again
// from the content view's width whenever the cell lays out.
class BrowserCell final : public MultiSelectTableViewCell {
public:
    static Ref<BrowserCell> Create(bool grouped) { return adoptRef(new BrowserCell(grouped)); }
    void layoutSubviews() override
    {
        MultiSelectTableViewCell::layoutSubviews();
        const double width = contentView().bounds().width;
        UIView* title = contentView().viewWithTag(RootViewController::kTitleTag);
        // There is nothing to place before setupCell has added the title label, nor for a folder
        // row, whose text sits in the cell's own label. The tag search may also answer with the
        // content view itself, which must not be resized here.
        if (!title || title == &contentView() || width <= 0)
            return;
        GraphicsRect t = title->frame();
        // Leaves room at the right edge, 10 more in a grouped table. With a content width of 320
        // and the title at x 60, the title gets 225 in a plain table and 215 in a grouped one; max
        // keeps a very narrow cell from giving a negative width.
        t.width = std::max(0.0, width - (m_grouped ? 45 : 35) - t.x);
        title->setFrame(t);
        if (UIView* subtitle = contentView().viewWithTag(RootViewController::kSubtitleTag)) {
            GraphicsRect f = subtitle->frame();
            // The subtitle is measured against the whole table and not the content view, as
            // setupCell measures it against the screen's view.
            const double viewWidth = tableView() ? tableView()->bounds().width : width;
            f.width = std::max(0.0, viewWidth - 20);
            subtitle->setFrame(f);
        }
        if (UIView* size = contentView().viewWithTag(RootViewController::kSizeTag)) {
            GraphicsRect f = size->frame();
            // The same place as setupCell gives it: the label is 70 wide and ends 37 before the
            // right edge, so a width of 320 puts it at x 213.
            f.x = width - 70 - 37;
            size->setFrame(f);
        }
    }

private:
    explicit BrowserCell(bool grouped)
        : MultiSelectTableViewCell(UITableViewCellStyle::kValue1, "MainCell"),
          m_grouped(grouped)
    {
    }
    bool m_grouped;
};

} // namespace

// ---- Creation and set-up ----------------------------------------------------

RootViewController::RootViewController(bool nib) : m_nib(nib)
{
    // A browser made by init is ready at once. One made by initWithNibName registers later, when
    // its first viewDidLoad reaches initRootViewController, and gets its creation rights from
    // userWasAuthorised.
    if (!nib) {
        m_canCreateFiles = true;
        m_canCreateFolders = true;
        registerNotifications();
    }
}

Ref<RootViewController> RootViewController::init()
{
    return adoptRef(new RootViewController(false));
}

Ref<RootViewController> RootViewController::initWithNibName()
{
    return adoptRef(new RootViewController(true));
}

RootViewController::~RootViewController()
{
    *m_alive = false;
    // The observer blocks hold a plain pointer to this browser, so they have to be removed before
    // it is gone. Work already posted to the main loop is stopped by the m_alive flag cleared
    // above.
    unregisterNotifications();
    if (m_progressTimer)
        m_progressTimer->Invalidate();
    // The table can outlive the browser if something else still holds it, and would then call back
    // into a destroyed object.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
    }
    // An alert that has been given another delegate since is left with that one.
    for (auto& [alert, shown] : m_alertTags) {
        if (shown.alert->delegate() == this)
            shown.alert->setDelegate(nullptr);
        // Let go of the field only: the window holding the card may be the
        // one being taken down now.
        if (shown.panel)
            static_cast<EditorAlertPanel&>(*shown.panel).detach();
    }
}

void RootViewController::initFirstRootViewControllerOnce()
{
    // The container's service client of this browser is made with the
    // other-app requests. The set-up runs once, for the app's first browser
    // (the nib one): a pushed screen loading first, or a second shell in
    // one process, does not take it.
    if (!m_nib || m_firstSetUpDone)
        return;
    m_firstSetUpDone = true;
    initRootViewController();
}

void RootViewController::initRootViewController()
{
    // No parent at all marks the top level. It differs from an empty parent, which folderScreenFor
    // gives to a screen pushed from the root of the local files.
    m_parentFolder.reset();
    m_subFolder.clear();
    m_bFirstTimeIn = true;
    title = Bundle::LocalizedString(u"APP_NAME", u"AppSpecific")->UTF8();
    // A text equal to its key means that the table had no entry for it, so a built-in title is
    // used instead.
    if (title == "APP_NAME")
        title = "Kelmo Office";
    m_showActivityScreenOnLoad = false;
    m_hideBackButtonOnLoad = true;
    m_bPoppingViewController = false;
    registerNotifications();
}

void RootViewController::registerNotifications()
{
    // Once per browser: a browser made by init and then given the
    // top-level set-up would otherwise handle every notification twice.
    if (m_registered)
        return;
    m_registered = true;
    using Handler = void (RootViewController::*)(const Notification&);
    // Must stay in the order of kNotificationNames: index 1, for instance, ties
    // "transfer_progressed" to transferProgressed.
    static const Handler kHandlers[] = { &RootViewController::transferStarted, &RootViewController::transferProgressed,
        &RootViewController::transferFinished, &RootViewController::fileAdded, &RootViewController::fileDeleted };
    NotificationCenter& centre = NotificationCenter::Default();
    for (size_t i = 0; i < std::size(kNotificationNames); ++i) {
        Handler handler = kHandlers[i];
        // The handler is captured by value, so each observer keeps its own. The null sender leaves
        // the observer unrestricted, and the browser's address is the key under which
        // unregisterNotifications removes it.
        centre.AddObserver(this, String::Create(kNotificationNames[i]).get(), nullptr,
            [this, handler](const Notification& notification) { dispatch(notification, handler); });
    }
    centre.AddObserver(this,
        String::Create(AbstractOfficeDocumentViewController::kDocumentTypeChangedNotification).get(), nullptr,
        [this](const Notification& notification) { dispatch(notification, &RootViewController::documentTypeChanged); });
}

void RootViewController::unregisterNotifications()
{
    if (!m_registered)
        return;
    // Clearing the flag lets a later registerNotifications add the observers again.
    m_registered = false;
    for (const char16_t* name : kNotificationNames)
        NotificationCenter::Default().RemoveObserver(this, String::Create(name).get(), nullptr);
    NotificationCenter::Default().RemoveObserver(
        this, String::Create(AbstractOfficeDocumentViewController::kDocumentTypeChangedNotification).get(), nullptr);
}

void RootViewController::dispatch(
    const Notification& notification, void (RootViewController::*handler)(const Notification&))
{
    // On the main thread the handler runs inside the post, so its effects are in place when the
    // poster continues. From another thread the poster goes on without waiting.
    if (std::this_thread::get_id() == m_mainThread) {
        ++m_handled;
        (this->*handler)(notification);
        return;
    }
    // Posted off the main thread: handled on the main loop, never here.
    Ref<Notification> copy
        = Notification::Create(notification.Name().Copy(), notification.Sender(), notification.UserInfo());
    // The posted task may run after the browser has been destroyed. It therefore captures a weak
    // reference to the flag and touches this only if the flag still exists and is true.
    std::weak_ptr<bool> alive = m_alive;
    UIApplication::runLoop().PostFromAnyThread([this, alive, copy, handler] {
        if (auto live = alive.lock(); live && *live) {
            ++m_handled;
            (this->*handler)(*copy);
        }
    });
}

SpreadSheetAppDelegate* RootViewController::appDelegate() const
{
    return SpreadSheetAppDelegate::shared();
}

// The path that reloadDelegateData hands to the delegate, and the parent that folderScreenFor
// gives to the next screen. With parent "Work" and sub-folder "2024" it is "Work/2024"; at the top
// level it is empty.
std::u16string RootViewController::listedFolder() const
{
    return BrowserJoin(m_parentFolder.value_or(u""), m_subFolder);
}

// ---- The view ------------------------------------------------------------

void RootViewController::loadView()
{
    m_progresses.clear();
    m_editMode = -1;
    // The size is provisional. The table follows later changes through its autoresizing mask,
    // while the picture and the text are placed by showOrHideViews.
    Ref<UIView> root = UIView::Create({ 0, 0, 1000, 1000 });
    root->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    root->setAutoresizesSubviews(true);
    setView(root);
    // Frozen for the life of this view: the table style, the selection marks and
    // canCreateFilesInCurrentFolder go by this copy, even if m_bFirstTimeIn changes later.
    m_topLevel = m_bFirstTimeIn;

    m_table = UITableView::Create(root->bounds(), m_topLevel ? UITableViewStyle::kGrouped : UITableViewStyle::kPlain);
    m_table->setEstimatedRowHeight(kRowHeight);
    m_table->setRowHeight(kRowHeight);
    m_table->setDataSource(this);
    m_table->setTableDelegate(this);
    m_table->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    // Needed for multiple selection: didSelectRowAtIndexPath toggles an entry while the table
    // edits, and without this no tap would arrive then.
    m_table->setAllowsSelectionDuringEditing(true);
    Ref<UIView> background = UIView::Create();
    background->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    m_table->setBackgroundView(background);
    root->addSubview(*m_table);

    Ref<UIImageView> picture = UIImageView::Create({}, BrowserImage("nofiles.png"));
    picture->setTag(kEmptyPictureTag);
    picture->setBackgroundColor(std::nullopt);
    // Without the image file the view stays at zero size, and showOrHideViews then counts with a
    // width and height of 0.
    if (picture->image())
        picture->sizeToFit();
    root->addSubview(*picture);

    Ref<UILabel> empty = UILabel::Create();
    empty->setTag(kEmptyTextTag);
    empty->setText(BrowserText(u"No Documents"));
    empty->setNumberOfLines(3);
    empty->setTextColor({ 0.392, 0.416, 0.462, 1 });
    empty->setFont(Font::CreateWithUTF8("HelveticaNeue-Light", 19));
    empty->setBackgroundColor(std::nullopt);
    root->addSubview(*empty);
    // No online user guide in this edition: no getting-started text, no
    // first-use pages.

    std::weak_ptr<bool> alive = m_alive;
    // A folder picker has nothing to add, so the place of the add button is taken by one that ends
    // the picking.
    if (m_folderPickerMode) {
        navigationItem().setRightBarButtonItem(UIBarButtonItem::itemWithBarButtonSystemItem(
            kUIBarButtonSystemItemCancel, guardedAction(&RootViewController::cancelPicking))
                                                   .get());
    } else {
        navigationItem().setRightBarButtonItem(UIBarButtonItem::itemWithBarButtonSystemItem(
            kUIBarButtonSystemItemAdd, guardedAction(&RootViewController::addSheet))
                                                   .get());
    }
    if (isTopLevelScreen() && !m_folderPickerMode && IsFeatureEnabled(109))
        navigationItem().setLeftBarButtonItem(
            UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemEdit, [this, alive](UIBarButtonItem&) {
                // The button may be held longer than the browser, so the action checks the flag
                // before it touches any member.
                if (auto live = alive.lock(); live && *live)
                    setServiceEditing(!m_editingService);
            }).get());
    // A navigation bar shows the back item of the screen below the top one, so this text appears
    // on the screens pushed from here.
    if (isTopLevelScreen())
        navigationItem().backBarButtonItem = UIBarButtonItem::itemWithTitle(BrowserTextUTF8(u"Back"));
    // Has to exist before the table asks for cells, since cellIsSelected reads it without a null
    // check. Loading the view again also starts with nothing selected.
    m_selections = MutableArray::Create();

    // Added after the other views so that it covers them once shown.
    Ref<ActivityScreen> activity = ActivityScreen::initWithFrame(root->bounds());
    activity->setTag(kActivityScreenTag);
    activity->setHidden(true);
    root->addSubview(*activity);
    // Comes after all the subviews are in place, because it finds them by their tags.
    showOrHideViews();
    setupToolbar();
}

void RootViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The base class is set up first; for the nib browser this then resets the folder state and
    // registers the observers, and for other browsers it does nothing.
    initFirstRootViewControllerOnce();
}

void RootViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    m_bPoppingViewController = true;
    // Before authorisation no list is read. userWasAuthorised reloads the screen later, so nothing
    // is missed.
    if (SpreadSheetAppDelegate* delegate = appDelegate(); delegate && delegate->isAuthorised())
        onViewWillAppear();
    if (UINavigationController* navigation = navigationController())
        navigation->setToolbarHidden(toolbarItems.empty());
}

void RootViewController::viewDidAppear(bool animated)
{
    enableButtons();
    BaseViewController::viewDidAppear(animated);
    // The screen it covered left the stack's view at the end of the
    // transition, which draws nothing by itself: show the new one.
    if (UINavigationController* navigation = navigationController(); navigation && navigation->viewIfLoaded())
        navigation->viewIfLoaded()->setNeedsDisplay();
}

void RootViewController::onViewWillAppear()
{
    // The delegate holds one list, for the folder set last. A screen pushed above may have changed
    // it, so a folder screen coming back into view has to ask for its own contents again.
    if (!isTopLevelScreen())
        reloadLocalOrServiceDelegate();
    else
        reloadData();
    // A left-over autosave copy is offered at the top level only, and
    // never while a document is open.
    if (isTopLevelScreen() && m_bFirstTimeIn && !m_folderPickerMode && !openSheet() && appDelegate()
        && appDelegate()->isAuthorised())
        AutoSaveFileHandler::handleAutoSaveFilesExisting();
    m_hideBackButtonOnLoad = false;
    m_bPoppingViewController = true;
}

bool RootViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    // Orientation 1 is upright portrait in UIKit's numbering: a phone stays in it, a pad turns
    // freely.
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad || orientation == 1;
}

unsigned RootViewController::supportedInterfaceOrientations() const
{
    // UIKit's mask has one bit per orientation, 1 shifted by its number. Portrait alone is 2, and
    // all four are 2 + 4 + 8 + 16 = 30.
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad ? 30u : 2u;
}

void RootViewController::didRotateFromInterfaceOrientation(int)
{
    showOrHideViews();
    if (UIView* root = viewIfLoaded())
        root->setNeedsLayout();
}

bool RootViewController::noSheetsAvailable() const
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (!delegate || !delegate->isAuthorised())
        return true;
    // An empty list counts here only while no sub-folder is set. An empty folder further down
    // therefore keeps its empty table and does not show the "No Documents" picture.
    return delegate->getCountOfSpreadSheets() == 0 && m_subFolder.empty();
}

// Shows either the table or the empty-list picture and text, and places the latter for the current
// orientation. It is called after loading, reloading and rotating, and does nothing before the
// view exists.
void RootViewController::showOrHideViews()
{
    UIView* root = viewIfLoaded();
    if (!root)
        return;
    UIView* picture = root->viewWithTag(kEmptyPictureTag);
    auto* text = dynamic_cast<UILabel*>(root->viewWithTag(kEmptyTextTag));
    UIView* started = root->viewWithTag(kGettingStartedTag);
    const UIScreen& screen = UIScreen::mainScreen();
    const GraphicsRect bounds = screen.bounds();
    double W = bounds.width;
    double N = screen.profile().navigationBarHeight;
    if (UINavigationController* navigation = navigationController()) {
        // The bar's real size is preferred. A bar not laid out yet has a size of 0, and then the
        // values from the screen stand.
        W = navigation->navigationBar().frame().width > 0 ? navigation->navigationBar().frame().width : W;
        N = navigation->navigationBar().frame().height > 0 ? navigation->navigationBar().frame().height : N;
    }
    const bool landscape = screen.isLandscape();
    // The screen's bounds are already turned in landscape: its height is
    // the portrait width there.
    const double H = bounds.height - N - 20;
    // In landscape there is less height, so the texts move up by 20 towards the picture.
    const double A = landscape ? -20 : 0;
    // Without a parent the screen is the top level, which keeps its table even when there are no
    // files, as its rows lead to the folders.
    const bool empty = noSheetsAvailable() && m_parentFolder.has_value();
    if (picture)
        picture->setHidden(!empty);
    if (text)
        text->setHidden(!empty);
    if (started)
        started->setHidden(!empty);
    if (m_table)
        m_table->setHidden(empty);
    if (!empty) {
        if (UIBarButtonItem* left = navigationItem().leftBarButtonItem())
            left->setEnabled(true);
        return;
    }
    double w = 0, h = 0;
    if (auto* image = dynamic_cast<UIImageView*>(picture); image && image->image()) {
        w = image->image()->GetSize().width;
        h = image->image()->GetSize().height;
    }
    // Centres the picture and lifts it by 40. With a usable height of 603 and a picture 100 high,
    // top is 251.5 - 40 = 211.5, and the text below starts at 211.5 + 100 + 30 = 341.5 in
    // portrait.
    const double top = (H - h) / 2 - 40;
    if (picture)
        picture->setFrame({ (W - w) / 2, top, w, h });
    if (text) {
        text->setFrame({ 0, top + h + 30 + A, W, 30 });
        // The text is first given the full width so that it can be measured, then shrunk to its
        // contents, and only then centred by the fitted width.
        text->sizeToFit();
        const GraphicsRect fitted = text->frame();
        text->setFrame({ (W - fitted.width) / 2, fitted.y, fitted.width, fitted.height });
    }
    if (started)
        started->setFrame({ 0, top + h + 60 + A, W, 30 });
}

void RootViewController::userWasAuthorised()
{
    // Other apps' requests are taken once the user may see what they open.
    if (SpreadSheetAppDelegate* delegate = appDelegate())
        initialiseVeskOnceOnly(delegate->container(), *this);
    m_canCreateFiles = true;
    m_canCreateFolders = true;
    enableButtons();
    reloadDelegateData();
}

void RootViewController::userWasLocked()
{
    m_canCreateFiles = false;
    m_canCreateFolders = false;
    enableButtons();
    // Once the delegate no longer reports the user as authorised, noSheetsAvailable is true, and
    // this reload hides the table of a folder screen behind the empty picture.
    reloadDelegateData();
}

bool RootViewController::canCreateFilesInCurrentFolder() const
{
    // The top-level screen may create files whatever the flag says.
    return m_canCreateFiles || m_topLevel;
}

bool RootViewController::representsSameFolderAs(const RootViewController& other) const
{
    // The parents are compared as optionals: a missing parent and an empty one are different,
    // which keeps the top level apart from the root of the local files.
    return m_parentFolder == other.m_parentFolder && m_subFolder == other.m_subFolder;
}

// ---- Sections and rows -----------------------------------------------------

void RootViewController::setupSectionHeaders()
{
    // Rebuilt on each call, because the recent section comes and goes. With it "All files" is
    // section 1, without it section 0, which is why callers identify a section by its text and not
    // by its number.
    m_sectionHeaders.clear();
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (delegate) {
        // Filtering comes first, so that the emptiness test below sees the list as it will be
        // shown.
        delegate->filterRecentFiles();
        if (!m_folderPickerMode && !delegate->recentFiles().IsEmpty() && delegate->isAuthorised()
            && delegate->getShowRecentFiles())
            m_sectionHeaders.push_back(BrowserText(u"Recent files"));
    }
    m_sectionHeaders.push_back(BrowserText(u"All files"));
}

void RootViewController::setupRowHeaders()
{
    // Kept until refreshHeadersAndReloadDate clears it, unlike the section headers.
    if (!m_rowHeaders)
        m_rowHeaders = std::vector<std::u16string> { BrowserText(u"Local Files") };
}

void RootViewController::setupGroupContainers()
{
    // The groups are kept between the table's many questions, so sections, rows and titles agree
    // with each other. reloadData sets them to null when the list may have changed.
    if (m_groupedContainers)
        return;
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (!delegate) {
        // An empty array and not null, because the callers read the count right after this call.
        m_groupedContainers = MutableArray::Create();
        return;
    }
    GroupingMode mode { delegate->getSortType(), m_folderPickerMode, m_fileCopyMoveMode };
    m_groupedContainers = GroupEntries(delegate->spreadSheetList(), mode, Date::Now()->SecondsSince1970());
}

bool RootViewController::noSorting() const
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    // Without a delegate the answer is false, and callers take the grouped way, where they find an
    // empty array.
    return delegate && delegate->getSortType() == 1;
}

SpreadSheetObject* RootViewController::sheetFromIndexPath(UIIndexPath path)
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    // Negative values are refused before the casts below: -1 as a uint32_t would be 4294967295.
    if (!delegate || path.row < 0 || path.section < 0)
        return nullptr;
    // The same choice as in numberOfSectionsInTableView and numberOfRowsInSection, and the three
    // must change together, or rows would map to the wrong entries. Sort type 1 gives a flat list,
    // but a folder picker is grouped even then, and copy or move mode is flat whatever the sort
    // type.
    if ((!noSorting() || m_folderPickerMode) && !m_fileCopyMoveMode) {
        setupGroupContainers();
        if (uint32_t(path.section) >= m_groupedContainers->Count())
            return nullptr;
        GroupedContainer* group = m_groupedContainers->At<GroupedContainer>(uint32_t(path.section));
        if (!group || uint32_t(path.row) >= group->items().Count())
            return nullptr;
        return group->items().At<SpreadSheetObject>(uint32_t(path.row));
    }
    MutableArray& list = delegate->spreadSheetList();
    // The flat list has one section, so only the row counts here.
    return uint32_t(path.row) < list.Count() ? list.At<SpreadSheetObject>(uint32_t(path.row)) : nullptr;
}

long RootViewController::numberOfSectionsInTableView(UITableView&)
{
    if (isTopLevelScreen()) {
        setupSectionHeaders();
        return long(m_sectionHeaders.size());
    }
    if ((noSorting() && !m_folderPickerMode) || m_fileCopyMoveMode)
        return 1;
    setupGroupContainers();
    return long(m_groupedContainers->Count());
}

long RootViewController::numberOfRowsInSection(UITableView&, long section)
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (isTopLevelScreen()) {
        setupSectionHeaders();
        if (section < 0 || size_t(section) >= m_sectionHeaders.size())
            return 0;
        const std::u16string& header = m_sectionHeaders[size_t(section)];
        if (header == BrowserText(u"Recent files")) {
            if (m_folderPickerMode || !delegate)
                return 0;
            // The smaller of the two wins: 12 recent files with a maximum of 10 give 10 rows, 3
            // files give 3.
            return std::min<long>(long(delegate->recentFiles().Count()), long(delegate->getMaxRecentFiles()));
        }
        return header == BrowserText(u"All files") ? 1 : 0;
    }
    if (!delegate)
        return 0;
    if ((!noSorting() || m_folderPickerMode) && !m_fileCopyMoveMode) {
        setupGroupContainers();
        if (section < 0 || uint32_t(section) >= m_groupedContainers->Count())
            return 0;
        GroupedContainer* group = m_groupedContainers->At<GroupedContainer>(uint32_t(section));
        return group ? long(group->items().Count()) : 0;
    }
    return long(delegate->getCountOfSpreadSheets());
}

std::optional<std::u16string> RootViewController::titleForHeaderInSection(UITableView&, long section)
{
    if (isTopLevelScreen()) {
        setupSectionHeaders();
        if (section < 0 || size_t(section) >= m_sectionHeaders.size())
            return std::nullopt;
        return m_sectionHeaders[size_t(section)];
    }
    // A folder picker under sort type 1 does have groups, but they are shown without titles.
    if (noSorting() || m_fileCopyMoveMode)
        return std::nullopt;
    setupGroupContainers();
    if (section < 0 || uint32_t(section) >= m_groupedContainers->Count())
        return std::nullopt;
    GroupedContainer* group = m_groupedContainers->At<GroupedContainer>(uint32_t(section));
    return group ? std::optional<std::u16string>(std::u16string(group->label().View())) : std::nullopt;
}

void RootViewController::willDisplayHeaderView(UITableView&, UIView& view, long)
{
    if (auto* header = dynamic_cast<UITableViewHeaderFooterView*>(&view)) {
        header->textLabel().setTextColor({ 0.344, 0.344, 0.355, 1 });
        header->textLabel().setFont(Font::CreateWithUTF8("HelveticaNeue", 18));
    }
}

bool RootViewController::shouldIndentWhileEditingRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    return !isTopLevelScreen() || indexPath.section > 0;
}

double RootViewController::getRowHeightGivenTableView(const UITableView& table) const
{
    const double height = table.estimatedRowHeight();
    // A table without a usable estimate counts as having rows 69 high, so that the selection mark
    // is still centred sensibly.
    return height <= 0.001 ? 69 : height;
}

// Reads section and row from an identifier made of five leading characters, the section, an
// underscore and the row: "Cell_2_7" gives section 2, row 7. "MainCell" leaves "ell", which has no
// underscore, and gives nothing.
std::optional<UIIndexPath> RootViewController::indexPathFromCellReuseIdentifier(const std::string& identifier)
{
    if (identifier.size() <= 5)
        return std::nullopt;
    const std::string rest = identifier.substr(5);
    const size_t split = rest.find('_');
    if (split == std::string::npos)
        return std::nullopt;
    long section = 0, row = 0;
    const char* first = rest.data();
    auto [sectionEnd, sectionError] = std::from_chars(first, first + split, section);
    auto [rowEnd, rowError] = std::from_chars(first + split + 1, first + rest.size(), row);
    // Both numbers must use up their whole part, so "2_7x" and "_7" are refused, as is a number
    // too large for long. A minus sign is accepted, so callers may get negative values.
    if (sectionError != std::errc() || rowError != std::errc() || sectionEnd != first + split
        || rowEnd != first + rest.size())
        return std::nullopt;
    return UIIndexPath { section, row };
}

Ref<String> RootViewController::sizeOfFile(const String& path)
{
    uint64_t size = 0;
    // A file whose attributes cannot be read is shown with size 0. A negative size is raised to 0
    // as well, since the unsigned conversion would turn it into a huge one.
    if (RefPtr<Dictionary> attributes = OfficeFileManager::defaultManager().fileAttributesAtPath(path, false))
        if (auto* number = DynamicCast<Number>(attributes->Find(u"FileSize")))
            size = uint64_t(std::max<int64_t>(0, number->IntegerValue()));
    return sizeInBytesFromULongLong(size);
}

Ref<String> RootViewController::sheetFileSize(const SpreadSheetObject& entry)
{
    return sizeInBytesFromULongLong(entry.fileSize);
}

bool RootViewController::cellIsSelected(const MultiSelectTableViewCell& cell) const
{
    // Entries are compared by identity and not by path: a different object for the same file does
    // not count as selected.
    for (uint32_t i = 0; i < m_selections->Count(); ++i)
        if (m_selections->ObjectAt(i) == cell.sheet())
            return true;
    return false;
}

void RootViewController::selectCellAtIndexPath(UIIndexPath path, bool selected)
{
    if (!isTopLevelScreen()) {
        if (SpreadSheetObject* entry = sheetFromIndexPath(path)) {
            // The entry is first left out of the copy and then appended if wanted, so selecting it
            // twice still leaves it in once. With A and B selected, selecting A again gives B, A.
            Ref<MutableArray> kept = MutableArray::Create();
            for (uint32_t i = 0; i < m_selections->Count(); ++i)
                if (m_selections->ObjectAt(i) != entry)
                    kept->Add(m_selections->ObjectAt(i));
            if (selected)
                kept->Add(entry);
            m_selections = kept;
        }
        if (m_table)
            m_table->reloadData();
    }
    enableButtons();
}

void RootViewController::deselectAllCells()
{
    m_selections = MutableArray::Create();
    if (m_table)
        m_table->reloadData();
    enableButtons();
}

void RootViewController::setStyleForCells()
{
    if (!m_table)
        return;
    const auto style
        = m_table->isEditing() ? UITableViewCellSelectionStyle::kNone : UITableViewCellSelectionStyle::kBlue;
    // Reaches the cells now on show; while the table edits, the selection marks stand in for the
    // blue highlight.
    for (UITableViewCell* cell : m_table->visibleCells())
        cell->setSelectionStyle(style);
}

bool RootViewController::canOpenEntry(const SpreadSheetObject& entry) const
{
    if (entry.isFolder)
        return false;
    if (SpreadSheetObject::isOpenableFileType(entry.fileType()))
        return true;
    // The viewer shows the other listed kinds (pictures, PDF, text...).
    return entry.filename && !IsHiddenFile(entry.filename->View());
}

bool RootViewController::isEntryDisabled(const SpreadSheetObject& entry) const
{
    // In a picker each entry is disabled, folders included; willSelectRowAtIndexPath still lets
    // folders through. Outside a picker, a file in copy or move mode is disabled, while a folder
    // is disabled only as long as it is being copied.
    if (m_folderPickerMode)
        return true;
    const bool openable = canOpenEntry(entry) && !m_fileCopyMoveMode;
    if (openable || entry.isFolder)
        return entry.copying;
    return true;
}

RefPtr<UITableViewCell> RootViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    const bool grouped = table.style() == UITableViewStyle::kGrouped;
    Ref<BrowserCell> cell = BrowserCell::Create(grouped);
    RefPtr<UIImageView> mark;
    if (!m_folderPickerMode || m_fileCopyMoveMode) {
        // The mark starts left of its final place by the editing offset, and by 10 more in a
        // grouped table. Its y centres the 30-high picture: a row of 70 gives 20.
        mark = UIImageView::Create({ grouped ? 5 - (kEditingHorizontalOffset + 10) : 5 - kEditingHorizontalOffset,
                                       getRowHeightGivenTableView(table) / 2 - 15, 30, 30 },
            BrowserImage("NotSelected.png"));
        mark->setTag(kMarkTag);
        if (!m_topLevel) {
            cell->contentView().addSubview(*mark);
            if (!grouped) {
                // The white view is also what the selected colour is painted on below; a grouped
                // cell has none and so shows only the changed mark.
                Ref<UIView> white = UIView::Create();
                white->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
                cell->setBackgroundView(white);
            }
        }
    }
    RefPtr<UIImage> picture;
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (!isTopLevelScreen()) {
        SpreadSheetObject* entry = sheetFromIndexPath(indexPath);
        // Has to come before cellIsSelected, which looks for the cell's own entry in the
        // selection.
        cell->setSheet(entry);
        if (entry && cellIsSelected(*cell)) {
            if (UIView* background = cell->backgroundView())
                background->setBackgroundColor(GraphicsColor { 223 / 255.0, 230 / 255.0, 250 / 255.0, 1 });
            if (mark && !m_topLevel)
                mark->setImage(BrowserImage("IsSelected.png"));
        }
        if (entry && !entry->isFolder) {
            SetupCellForSpreadsheetFile(*cell, *entry, isEntryDisabled(*entry));
            if (!m_fileCopyMoveMode)
                cell->setAccessoryType(UITableViewCellAccessoryType::kDetailButton);
            const int32_t type = entry->fileType();
            if (type == kFileTypeXML)
                picture = BrowserImage("image_code.png");
            else if (type == kFileTypeCSV)
                picture = BrowserImage("image_xls.png");
            else
                picture = BrowserImage(imageFromFilename(*entry->filename)->UTF8());
        } else if (entry) {
            // A folder uses the cell's own text label, so the tagged file labels must not lie over
            // it.
            removeSubViewsOfCell(*cell);
            cell->textLabel().setText(std::u16string(entry->displayName() ? entry->displayName()->View() : u""));
            cell->textLabel().setFont(Font::CreateWithUTF8("HelveticaNeue-Light", 18));
            cell->textLabel().setTextColor(BrowserGrey(0.418));
            cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
            picture = BrowserImage("folder.png");
        }
    } else {
        setupSectionHeaders();
        setupRowHeaders();
        const std::u16string header = indexPath.section >= 0 && size_t(indexPath.section) < m_sectionHeaders.size()
            ? m_sectionHeaders[size_t(indexPath.section)]
            : std::u16string();
        if (header == BrowserText(u"Recent files") && delegate) {
            // The row is checked against the list again, as it may have become shorter since the
            // table counted it.
            SpreadSheetObject* entry = indexPath.row >= 0 && uint32_t(indexPath.row) < delegate->recentFiles().Count()
                ? delegate->recentFiles().At<SpreadSheetObject>(uint32_t(indexPath.row))
                : nullptr;
            if (entry && entry->filename) {
                SetupCellForSpreadsheetFile(*cell, *entry, false);
                picture = BrowserImage(imageFromFilename(*entry->filename)->UTF8());
            }
        } else if (header == BrowserText(u"All files")) {
            cell->textLabel().setFont(Font::CreateWithUTF8("HelveticaNeue-Light", 18));
            cell->textLabel().setTextColor(BrowserGrey(0.418));
            if (indexPath.row == 0 && !m_rowHeaders->empty()) {
                cell->textLabel().setText((*m_rowHeaders)[0]);
                cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
                picture = BrowserImage("folder.png");
            }
        }
    }
    if (picture)
        cell->imageView().setImage(picture);
    return cell;
}

void RootViewController::SetupCellForSpreadsheetFile(
    MultiSelectTableViewCell& cell, SpreadSheetObject& entry, bool disabled)
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    std::u16string title(entry.displayName() ? entry.displayName()->View() : u"");
    if (delegate && delegate->getShowFileExtensions() && entry.filename) {
        std::u16string_view path = entry.filename->View();
        const size_t slash = path.rfind(u'/');
        const size_t dot = path.rfind(u'.');
        // The dot must belong to the file name and not start it. "Docs/report.xlsx" adds ".xlsx";
        // "a.b/report" adds nothing because the dot is in the folder, and neither does
        // "Docs/.profile", where the dot at 5 is not beyond the slash at 4 plus 1.
        if (dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash + 1))
            title += path.substr(dot);
    }
    Ref<String> subtitle = String::Create();
    // The copying state goes before the rest, so a running transfer is visible under any sort
    // type. Sort type 2 shows the time of change, and the others describe the file type.
    if (entry.copying)
        subtitle = CopyingSubtitle(entry.progress);
    else if (delegate && delegate->getSortType() == 2)
        subtitle = entry.modifiedTime ? ShortDateTimeText(entry.modifiedTime->SecondsSince1970()) : String::Create();
    else if (entry.filename)
        subtitle = descriptionOfFileType(*entry.filename);
    Ref<String> size = sizeInBytesFromULongLong(entry.fileSize);
    setupCell(cell, *String::Create(title), *subtitle, size.get(), disabled ? BrowserGrey(0.5) : BrowserGrey(0.418));
    // The title is in the tagged label made by setupCell; text in the cell's own label would be
    // drawn as well.
    cell.textLabel().setText(u"");
}

void RootViewController::setupCell(UITableViewCell& cell, const String& title, const String& subtitle,
    const String* optionalText, const GraphicsColor& titleColor)
{
    const bool grouped = m_table && m_table->style() == UITableViewStyle::kGrouped;
    UIView& content = cell.contentView();
    // A cell just made may have no width yet. The table's width stands in, or 320 without a table,
    // and BrowserCell corrects the labels when it lays out.
    const double contentWidth
        = content.bounds().width > 0 ? content.bounds().width : (m_table ? m_table->bounds().width : 320);
    const double viewWidth = viewIfLoaded() ? viewIfLoaded()->bounds().width : contentWidth;
    const double x0 = optionalText ? 60 : 67;
    // With a width of 320 and a size text this is 320 - 35 - 60 = 225 in a plain table, the value
    // BrowserCell's layout also arrives at.
    const double titleWidth = contentWidth - (grouped ? 45 : 35) - x0;
    const double subtitleWidth = viewWidth - 20;
    auto* titleLabel = dynamic_cast<UILabel*>(content.viewWithTag(kTitleTag));
    auto* subtitleLabel = dynamic_cast<UILabel*>(content.viewWithTag(kSubtitleTag));
    // Title and subtitle are made together, so finding the title means that the subtitle is there
    // too; the code below uses both without a null check.
    if (!titleLabel) {
        Ref<UILabel> made = UILabel::Create({ x0, 0, titleWidth, 0 });
        made->setTag(kTitleTag);
        made->setBackgroundColor(std::nullopt);
        made->setTextAlignment(StringDrawing::Alignment::kLeft);
        made->setFont(Font::CreateWithUTF8("HelveticaNeue-Light", 18));
        content.addSubview(*made);
        // The plain pointer stays valid after the local reference ends, because the content view
        // now holds the label.
        titleLabel = made.get();
        Ref<UILabel> sub = UILabel::Create({ x0, 0, subtitleWidth, 0 });
        sub->setTag(kSubtitleTag);
        sub->setTextAlignment(StringDrawing::Alignment::kLeft);
        sub->setTextColor(BrowserGrey(0.695));
        sub->setFont(Font::CreateWithUTF8("HelveticaNeue", 16));
        sub->setBackgroundColor(std::nullopt);
        content.addSubview(*sub);
        subtitleLabel = sub.get();
    }
    titleLabel->setTextColor(titleColor);
    SpreadSheetAppDelegate* delegate = appDelegate();
    const bool sizes = delegate && delegate->getShowSizes();
    auto* sizeLabel = dynamic_cast<UILabel*>(content.viewWithTag(kSizeTag));
    // Made only when sizes are shown. The x given here is provisional, and the frame set at the
    // end replaces it.
    if (sizes && !sizeLabel) {
        Ref<UILabel> made = UILabel::Create({ contentWidth - (grouped ? 55 : 35) - 70, 0, 70, 0 });
        made->setTag(kSizeTag);
        made->setTextAlignment(StringDrawing::Alignment::kRight);
        made->setTextColor(BrowserGrey(0.695));
        made->setFont(Font::CreateWithUTF8("HelveticaNeue", 16));
        made->setBackgroundColor(std::nullopt);
        content.addSubview(*made);
        sizeLabel = made.get();
    }
    if (sizeLabel)
        sizeLabel->setText(sizes && optionalText ? std::u16string(optionalText->View()) : std::u16string());
    titleLabel->setText(std::u16string(title.View()));
    subtitleLabel->setText(std::u16string(subtitle.View()));
    titleLabel->setNumberOfLines(2);
    subtitleLabel->setNumberOfLines(1);
    // Measured after text and line count are set, as both decide the height. The limit of 1e6
    // leaves the height practically free, so the label's line count is what bounds it.
    const double t = titleLabel->sizeThatFits({ titleWidth, 1e6 }).height;
    const double s = subtitleLabel->sizeThatFits({ subtitleWidth, 1e6 }).height;
    // Centres both lines with their gap of 6 in a row of 70, then lifts them by 2. For heights 22
    // and 19 that is (70 - 47) / 2 - 2 = 9.5, and the subtitle starts at 37.5.
    const double top = (70 - (t + s + 6)) / 2 - 2;
    titleLabel->setFrame({ x0, top, titleWidth, t });
    subtitleLabel->setFrame({ x0, top + t + 6, subtitleWidth, s });
    if (sizeLabel) {
        sizeLabel->setNumberOfLines(1);
        const double z = sizeLabel->sizeThatFits({ 70, 1e6 }).height;
        sizeLabel->setFrame({ contentWidth - 70 - 37, top + t + 6, 70, z });
    }
}

void RootViewController::removeSubViewsOfCell(UITableViewCell& cell)
{
    for (long tag : { kTitleTag, kSubtitleTag, kSizeTag })
        if (UIView* view = cell.contentView().viewWithTag(tag); view && view != &cell.contentView())
            view->removeFromSuperview();
}

// ---- Reloading -------------------------------------------------------------

void RootViewController::reloadData()
{
    // Dropped before the table reloads, because the reload asks for sections and rows at once and
    // would otherwise be answered from the old groups.
    m_groupedContainers = nullptr;
    if (m_table)
        m_table->reloadData();
    showOrHideViews();
    if (m_folderPickerMode)
        enableButtons();
}

void RootViewController::reloadDelegateData()
{
    if (SpreadSheetAppDelegate* delegate = appDelegate(); delegate && !isTopLevelScreen()) {
        // The folder must be set before the delegate reloads, since the delegate's list is shared
        // by the browser screens. The top level leaves that folder as it is.
        delegate->setCurrentSubFolder(listedFolder());
        delegate->reloadData();
    }
    reloadData();
}

void RootViewController::refreshHeadersAndReloadDate()
{
    // Clearing the row headers makes the next cell fetch the localized text again. The entries and
    // their groups are not touched.
    m_rowHeaders.reset();
    if (m_table)
        m_table->reloadData();
}

// ---- Touches -----------------------------------------------------------------

std::optional<UIIndexPath> RootViewController::willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    if (isTopLevelScreen())
        return indexPath;
    // A folder that is not being copied passes even when it counts as disabled. That is what lets
    // the user walk down through folders in a picker, where isEntryDisabled is true for each
    // entry.
    SpreadSheetObject* entry = sheetFromIndexPath(indexPath);
    // A disabled row (a file being copied, a file in a picker) is not
    // opened.
    if (!entry || (isEntryDisabled(*entry) && !(entry->isFolder && !entry->copying)))
        return std::nullopt;
    return indexPath;
}

Ref<RootViewController> RootViewController::folderScreenFor(const SpreadSheetObject& folder) const
{
    Ref<RootViewController> screen = makeBrowserScreen();
    screen->m_subFolder = std::u16string(folder.displayName() ? folder.displayName()->View() : u"");
    // Grows the path by one step: from "Work", opening "2024" gives a screen with parent "Work"
    // and sub-folder "2024". From the local files' root the parent becomes an empty string, which
    // is still a parent and so not the top level.
    screen->m_parentFolder = listedFolder();
    screen->title = folder.displayName() ? folder.displayName()->UTF8() : std::string();
    // The modes and the target go along, so that picking, copying or moving continues in the
    // folder below.
    screen->m_folderPickerMode = m_folderPickerMode;
    screen->m_fileCopyMoveMode = m_fileCopyMoveMode;
    screen->m_localFoldersOnly = m_localFoldersOnly;
    screen->m_subEditMode = m_subEditMode;
    screen->m_folderPickerTarget = m_folderPickerTarget;
    return screen;
}

void RootViewController::didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    // Opening a file or pushing a screen can lead to this browser being released, so a reference
    // is held until the method ends.
    Ref<RootViewController> protect(*this);
    if (isTopLevelScreen()) {
        // While the top-level table edits a tap does nothing at all.
        if (table.isEditing())
            return;
        setupSectionHeaders();
        // Taken as a copy, because m_sectionHeaders is rebuilt whenever the table asks for its
        // sections.
        const std::u16string header = indexPath.section >= 0 && size_t(indexPath.section) < m_sectionHeaders.size()
            ? m_sectionHeaders[size_t(indexPath.section)]
            : std::u16string();
        table.deselectRowAtIndexPath(indexPath, true);
        if (header == BrowserText(u"All files") && indexPath.row == 0) {
            // "Local Files": the Documents folder itself.
            pushTopLevelFilesAnimated(true);
        } else if (header == BrowserText(u"Recent files")) {
            SpreadSheetAppDelegate* delegate = appDelegate();
            MutableArray* recent = delegate ? &delegate->recentFiles() : nullptr;
            // Holds the entry itself, since opening a file may change the recent list while the
            // entry is still in use.
            RefPtr<SpreadSheetObject> entry = recent && indexPath.row >= 0 && uint32_t(indexPath.row) < recent->Count()
                ? recent->At<SpreadSheetObject>(uint32_t(indexPath.row))
                : nullptr;
            if (entry)
                editOrViewSheet(*entry);
        }
        return;
    }
    if (table.isEditing()) {
        // A tap while editing toggles the entry: it is selected if the cell's entry is not in the
        // selection yet, and taken out if it is.
        if (MultiSelectTableViewCell* cell
            = dynamic_cast<MultiSelectTableViewCell*>(table.cellForRowAtIndexPath(indexPath)))
            selectCellAtIndexPath(indexPath, !cellIsSelected(*cell));
        updateButtons();
        return;
    }
    RefPtr<SpreadSheetObject> entry = sheetFromIndexPath(indexPath);
    table.deselectRowAtIndexPath(indexPath, true);
    if (!entry)
        return;
    // In copy or move mode nothing counts as openable, so a tap on a folder leads into it.
    const bool openable = (canOpenDocumentTypeForEditing(*entry) || canOpenDocumentTypeForViewing(*entry)
                              || entry->fileType() == kFileTypeXML)
        && !m_fileCopyMoveMode;
    // A folder that can be opened as a document is not entered here but goes on to editOrViewSheet
    // below.
    if (entry->isFolder && !openable) {
        if (entry->copying)
            return;
        m_lastOpened = Opened::kFolder;
        pushController(*folderScreenFor(*entry), true);
        return;
    }
    // A ZIP archive is never opened: it is offered for unpacking, unless
    // it lives in a storage service.
    if (canDecompressDocument(*entry)) {
        m_lastOpened = Opened::kZipOffer;
        if (entry->service)
            showCantDecompressZipFromCloud();
        else
            askDecompressWithDocument(*entry);
        return;
    }
    // Checked again here although willSelectRowAtIndexPath refuses such rows, because a transfer
    // may have started in between.
    if (entry->copying)
        return;
    editOrViewSheet(*entry);
}

// ---- Alerts --------------------------------------------------------------------

void RootViewController::showAlert(Ref<UIAlertView> alert, long tag)
{
    // The delegate is set here for all alerts shown this way; the destructor clears it again on
    // those still tracked.
    alert->setDelegate(this);
    // Alerts no longer on show are forgotten.
    for (auto it = m_alertTags.begin(); it != m_alertTags.end();) {
        if (it->second.alert->isVisible()) {
            ++it;
            continue;
        }
        removeAlertPanel(it->second);
        // Erasing gives the next position, so the loop steps forward by itself only for an alert
        // that is kept.
        it = m_alertTags.erase(it);
    }
    ShownAlert shown { alert, tag, EditorAlertPanel::Present(viewIfLoaded(), *alert) };
    // The key is the alert's address. The stored reference keeps the alert alive, so the address
    // cannot pass to another alert while the record exists.
    m_alertTags.insert_or_assign(alert.get(), std::move(shown));
}

void RootViewController::tell(const std::string& title, const std::string& message)
{
    // Static because its address is passed on, and therefore fetched once: a later change of
    // language does not reach it.
    static const std::string kOK = BrowserTextUTF8(u"OK");
    showAlert(UIAlertView::alertWithTitle(title, message, nullptr, &kOK, {}), 0);
}

void RootViewController::removeAlertPanel(ShownAlert& shown)
{
    EditorAlertPanel::TakeDown(shown.panel);
}

void RootViewController::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    Ref<RootViewController> protect(*this);
    // The record erased below may hold the last reference to the alert, which is still needed for
    // its text field and button data.
    Ref<UIAlertView> keep(alert);
    auto it = m_alertTags.find(&alert);
    const long tag = it == m_alertTags.end() ? 0 : it->second.tag;
    if (it != m_alertTags.end()) {
        // The record goes before the answer is handled, because handling it can show another alert
        // and so change the map. The tag was read beforehand for the same reason.
        removeAlertPanel(it->second);
        m_alertTags.erase(it);
    }
    alertView(alert, tag, index);
}

void RootViewController::promptForNewFolder()
{
    static const std::string kCancel = BrowserTextUTF8(u"Cancel");
    Ref<UIAlertView> alert = UITextAlert::initWithTitle(
        BrowserTextUTF8(u"New Folder"), BrowserTextUTF8(u"Enter a name for the new folder"), this, &kCancel, { "OK" });
    if (UITextField* field = UITextAlert::textField(*alert)) {
        field->setPlaceholder(BrowserText(u"<Enter folder name>"));
        field->setText(u"");
    }
    // Cancel is button 0 and "OK" is button 1, the one that alertView acts on for this tag.
    showAlert(alert, kNewFolderAlertTag);
}

void RootViewController::alertView(UIAlertView& alert, long tag, long buttonIndex)
{
    Ref<RootViewController> protect(*this);
    // Tags are tried in three steps: the fixed ones here, then those that stand for a new file's
    // type, then the short list at the end. A fixed tag must therefore not share its value with a
    // later one.
    switch (tag) {
    case kDecompressAlertTag: {
        // Moved out whatever the button, so that after a refusal the archive is not kept waiting.
        RefPtr<SpreadSheetObject> entry = std::move(m_pendingZip);
        if (buttonIndex == 1 && entry)
            decompressDocument(*entry);
        return;
    }
    // They only tell: "OK" does nothing more.
    case kDecompressErrorAlertTag:
    case kCloudZipAlertTag:
        return;
    case kNewFolderAlertTag: {
        if (buttonIndex != 1)
            return;
        UITextField* field = UITextAlert::textField(alert);
        const std::u16string name = field ? field->text() : std::u16string();
        // An empty name is refused as the other names that cannot be a
        // folder's are, not dropped without a word.
        if (!folderNameIsValid(name)) {
            tell(BrowserTextUTF8(u"Invalid folder name"),
                BrowserTextUTF8(u"The folder name contains invalid characters. Ensure that the folder name contains "
                                u"only alphanumeric characters."));
            return;
        }
        createNewFolder(name);
        enableButtons();
        return;
    }
    case kNewFileSheetTag:
        // The cancel button and indexes outside the titles choose no file type, so nothing is
        // created for them.
        if (buttonIndex >= 0 && buttonIndex != alert.cancelButtonIndex()
            && size_t(buttonIndex) < alert.buttonTitles().size())
            addSheetForButtonIndex(unsigned(buttonIndex));
        return;
    case kDeleteSheetTag:
        // An alert without a destructive button may report -1 for it, and -1 can also arrive as
        // the pressed index. The second test keeps that match from deleting anything.
        if (buttonIndex != alert.destructiveButtonIndex() || buttonIndex < 0)
            return;
        if (selectionsContainsFolderWithSubItems()) {
            static const std::string kNo = BrowserTextUTF8(u"No");
            Ref<UIAlertView> confirm
                = UIAlertView::alertWithTitle(BrowserTextUTF8(u"Are you sure you wish to delete the selected items?"),
                    BrowserTextUTF8(u"The selection contains one or more folders, which contain sub items. Deleting "
                                    u"folders will also delete the sub items. Are you sure you wish to continue?"),
                    nullptr, &kNo, { BrowserTextUTF8(u"Yes") });
            // Nothing is deleted yet: the answer comes back to this method under the new tag,
            // where "Yes" is button 1. A selection without filled folders skips this second
            // question.
            showAlert(confirm, kDeleteFoldersAlertTag);
        } else {
            doDeleteSelections();
        }
        return;
    case kDeleteFoldersAlertTag:
        if (buttonIndex == 1)
            doDeleteSelections();
        return;
    default:
        break;
    }
    if (const int32_t type = fileTypeFromTag(tag); type != kFileTypeNone) {
        UITextField* field = UITextAlert::textField(alert);
        const std::u16string name = field ? field->text() : std::u16string();
        // An empty name ends the prompt without creating a file.
        if (buttonIndex == 1 && !name.empty())
            createAndOpenSheet(String::Create(name).get(), type);
        return;
    }
    switch (tag) {
    case 4:
    case 5:
    case 6:
    case 9:
    case 11:
    case 14:
    case 15:
    case 17:
    case 21:
    case 22:
        // The button index plays no part here: the tag alone gives the type, and the user is asked
        // for a new file of that type again.
        addSheetWithType(fileTypeFromAlreadyExistsTag(tag));
        return;
    default:
        // A tag of no row does nothing.
        return;
    }
}

// ---- Transfers -------------------------------------------------------------

ProgressObject* RootViewController::progressObjectFromFilename(const String& path) const
{
    // The search runs to the end, so with two records for one path the latest started is found.
    // The pointer is borrowed and valid only while m_progresses holds the record.
    ProgressObject* found = nullptr;
    for (const Ref<ProgressObject>& record : m_progresses)
        if (record->filename().View() == path.View())
            found = record.get();
    return found;
}

SpreadSheetObject* RootViewController::sheetFromFilename(const String& path) const
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    return delegate ? delegate->sheetFromFilename(path) : nullptr;
}

void RootViewController::transferStarted(const Notification& notification)
{
    const String* path = NotificationFilename(notification);
    Ref<ProgressObject> record = ProgressObject::initWithFilename(path ? *path : *String::Create());
    record->setTransferSize(NotificationSize(notification));
    // A small start value and not 0, so the growth test in transferProgressed has something to
    // multiply. The first step shown must exceed 0.00101 of the size, which is over 1010 bytes of
    // 1,000,000.
    record->setLastProgressValue(0.001);
    m_progresses.push_back(record);
    RunLoop& loop = UIApplication::runLoop();
    // Once invalidated the watchdog is not made again: later starts move
    // the fire date of a timer that no longer fires, which does nothing.
    if (m_progressTimer) {
        // One timer serves all transfers. The first start sets it 30 ahead, a start during its
        // life moves it to 10 from now, and visible progress moves it to 30 from now.
        m_progressTimer->SetFireDate(loop.Now() + 10);
    } else {
        std::weak_ptr<bool> alive = m_alive;
        m_progressTimer = loop.ScheduleTimer(30, false, [this, alive](Timer& timer) {
            if (auto live = alive.lock(); live && *live)
                timerFired(timer);
        });
    }
}

void RootViewController::transferProgressed(const Notification& notification)
{
    if (m_progresses.empty())
        return;
    const String* path = NotificationFilename(notification);
    ProgressObject* record = path ? progressObjectFromFilename(*path) : nullptr;
    if (!record)
        return;
    // Here "size" is the number of bytes moved since the last notification, whereas in
    // transferStarted it is the total.
    const uint64_t step = NotificationSize(notification);
    const uint64_t sum = record->transferProgress() + step;
    // An unsigned sum that overflows wraps round and ends up smaller than the step; the count then
    // stays at the maximum.
    record->setTransferProgress(sum < step ? UINT64_MAX : sum);
    // With an unknown size there is no fraction to work out and the division would be by zero. The
    // bytes are still counted above.
    if (record->transferSize() == 0)
        return;
    const double f = double(record->transferProgress()) / double(record->transferSize());
    // The fraction must grow by more than one hundredth of itself, which spares the entry many
    // tiny updates: after 0.5 the next value taken is above 0.505.
    if (!(f > record->lastProgressValue() * 1.01))
        return;
    record->setLastProgressValue(f);
    // The file may not be in the folder listed now, and then only the record is updated. The
    // values set here reach the screen when the row's cell is next built.
    if (SpreadSheetObject* entry = sheetFromFilename(*path)) {
        entry->copying = true;
        entry->progress = f;
    }
    if (m_progressTimer)
        m_progressTimer->SetFireDate(UIApplication::runLoop().Now() + 30);
}

void RootViewController::transferFinished(const Notification& notification)
{
    const String* path = NotificationFilename(notification);
    if (!path)
        return;
    if (ProgressObject* record = progressObjectFromFilename(*path)) {
        // The lookup gives a pointer, but erasing needs a position. Comparing by identity removes
        // exactly that record and leaves another one for the same path in place.
        auto it = std::find_if(m_progresses.begin(), m_progresses.end(),
            [record](const Ref<ProgressObject>& r) { return r.get() == record; });
        m_progresses.erase(it);
    }
    // Done even without a record. Clearing the flag makes the row selectable again, since
    // isEntryDisabled goes by it.
    if (SpreadSheetObject* entry = sheetFromFilename(*path))
        entry->copying = false;
    // The timer is stopped only after the last transfer; others still running keep it.
    if (m_progresses.empty() && m_progressTimer)
        m_progressTimer->Invalidate();
}

void RootViewController::fileAdded(const Notification&)
{
    // The notification's contents are not used: the whole folder is read again, so it does not
    // matter which file changed or where.
    reloadDelegateData();
}

void RootViewController::fileDeleted(const Notification&)
{
    reloadDelegateData();
}

void RootViewController::timerFired(Timer&)
{
    if (m_progressTimer)
        m_progressTimer->Invalidate();
}

} // namespace kelmo
