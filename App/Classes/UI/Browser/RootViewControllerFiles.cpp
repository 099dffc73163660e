// The browser's toolbar and edit modes, and what they do with the chosen
// entries: deleting them, moving or copying them into a folder picked on a
// modal stack of picking browsers, new folders and new documents. The file
// changes go through the application delegate.

#include "BrowserImages.h"
#include "RootViewController.h"

#include "App/Classes/UI/Shell/SettingsViewController.h"
#include "App/Classes/UI/Shell/InformationScreens.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/AsciiFold.h"
#include "App/Classes/Files/BlankOfficeFiles.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITextField.h"

#include <cstring>
#include <string>

namespace kelmo {

namespace {

// The string table that both Text and the untitled document's name are looked up in.
constexpr const char16_t* kTable = u"Quv_Localizable";

// Looks a key up in kTable and returns it as UTF-8. Many keys in this code are English sentences
// themselves, so changing the wording of a key here also changes which entry is found.
std::string Text(const char16_t* key)
{
    return Bundle::LocalizedString(key, kTable)->UTF8();
}

// The text of a key with its one whole-number placeholder ("%d" or "{0}").
std::string CountText(const char16_t* key, size_t n)
{
    std::string text = Text(key);
    const std::string number = std::to_string(n);
    for (const char* placeholder : { "%d", "{0}" }) {
        const size_t at = text.find(placeholder);
        if (at != std::string::npos)
            return text.replace(at, std::strlen(placeholder), number);
    }
    return text;
}

Ref<UIBarButtonItem> Space()
{
    return UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace);
}

// Joins two relative paths with one slash. An empty side adds no slash, so the root folder ""
// joined with "Work" is "Work" and not "/Work", while "Work" and "Old" give "Work/Old".
std::u16string JoinPath(std::u16string_view a, std::u16string_view b)
{
    if (a.empty())
        return std::u16string(b);
    if (b.empty())
        return std::u16string(a);
    return std::u16string(a) + u"/" + std::u16string(b);
}

// This edition edits presentations and text files and edits folders.
constexpr bool HandlePPT()
{
    return true;
}
constexpr bool HandleNote()
{
    return true;
}
constexpr bool SupportFolderEditing()
{
    return true;
}

} // namespace

// ---- Toolbar -----------------------------------------------------------------

void RootViewController::setupToolbar()
{
    if (isEditing()) {
        if (m_editMode == 0)
            setupToolbarForDeletion();
        else
            setupToolbarForMoving();
    } else if (m_folderPickerMode) {
        setupToolbarForFolderPicking();
    } else {
        setupNormalToolbar();
    }
    // The toolbar belongs to the navigation controller and is shared by the screens on its stack,
    // so a browser that is covered by another screen only updates its own toolbarItems and leaves
    // the visible bar alone.
    if (UINavigationController* navigation = navigationController();
        navigation && navigation->topViewController() == this) {
        navigation->toolbar().setItems(toolbarItems);
        navigation->setToolbarHidden(toolbarItems.empty());
    }
    // The items are new at this point and carry none of the earlier enabled states, so these are
    // worked out afresh here.
    enableButtons();
}

// Below the top level the order is settings, new folder, organise, delete and help, with flexible
// spaces between them; the top level shows settings and help alone. The three file items carry
// tags because enableButtons finds them by tag and not by position.
void RootViewController::setupNormalToolbar()
{
    auto item = [this](const char* image, const char16_t* fallback, long tag, void (RootViewController::*act)()) {
        UIBarButtonItem::Action action = guardedAction(act);
        // When the picture can't be had, the item falls back to its localised title, so the
        // command stays reachable.
        RefPtr<UIImage> picture = BrowserImage(image);
        Ref<UIBarButtonItem> made = picture
            ? UIBarButtonItem::itemWithImage(picture, nullptr, UIBarButtonItem::Style::kPlain, action)
            : UIBarButtonItem::itemWithTitle(Text(fallback), UIBarButtonItem::Style::kPlain, action);
        made->tag = tag;
        return made;
    };
    toolbarItems.clear();
    toolbarItems.push_back(item("gear.png", u"Settings", 0, &RootViewController::importExport));
    toolbarItems.push_back(Space());
    if (!isTopLevelScreen()) {
        if (SupportFolderEditing()) {
            toolbarItems.push_back(
                item("new_folder.png", u"New Folder", kNewFolderItemTag, &RootViewController::newFolder));
            toolbarItems.push_back(Space());
            toolbarItems.push_back(
                item("organise.png", u"Organise", kOrganiseItemTag, &RootViewController::editToMoveFiles));
            toolbarItems.push_back(Space());
        }
        toolbarItems.push_back(item("delete.png", u"Delete", kDeleteItemTag, &RootViewController::editToDeleteFiles));
        toolbarItems.push_back(Space());
    }
    toolbarItems.push_back(item("help.png", u"Help", 0, &RootViewController::help));
}

// The layout is Delete at index 0, a space at 1 and Cancel at 2. enableButtons and updateButtons
// address these items by index, so a change of order here has to be carried over there.
void RootViewController::setupToolbarForDeletion()
{
    toolbarItems.clear();
    Ref<UIBarButtonItem> remove = UIBarButtonItem::itemWithTitle(
        Text(u"Delete"), UIBarButtonItem::Style::kDone, guardedAction(&RootViewController::deleteSelections));
    remove->setEnabled(false);
    toolbarItems.push_back(remove);
    toolbarItems.push_back(Space());
    toolbarItems.push_back(UIBarButtonItem::itemWithTitle(
        Text(u"Cancel"), UIBarButtonItem::Style::kBordered, guardedAction(&RootViewController::cancelEditing)));
}

// The layout is Move at 0, Copy at 2 and Cancel at 5, with spaces at 1, 3 and 4. enableButtons,
// updateButtons, folderChosen and folderChosenForCopying use these indexes, so adding or removing
// even a space breaks them.
void RootViewController::setupToolbarForMoving()
{
    toolbarItems.clear();
    Ref<UIBarButtonItem> move = UIBarButtonItem::itemWithTitle(
        Text(u"Move"), UIBarButtonItem::Style::kDone, guardedAction(&RootViewController::moveSelections));
    move->setEnabled(false);
    Ref<UIBarButtonItem> copy = UIBarButtonItem::itemWithTitle(
        Text(u"Copy"), UIBarButtonItem::Style::kDone, guardedAction(&RootViewController::copySelections));
    copy->setEnabled(false);
    toolbarItems.push_back(move);
    toolbarItems.push_back(Space());
    toolbarItems.push_back(copy);
    toolbarItems.push_back(Space());
    toolbarItems.push_back(Space());
    toolbarItems.push_back(UIBarButtonItem::itemWithTitle(
        Text(u"Cancel"), UIBarButtonItem::Style::kBordered, guardedAction(&RootViewController::cancelEditing)));
}

void RootViewController::setupToolbarForFolderPicking()
{
    std::string title = Text(u"Choose");
    // Gives a title such as Choose "Work", naming the folder this picking level lists. this->title
    // is spelled out because the local variable hides the member.
    if (m_parentFolder)
        title += " \"" + this->title + "\"";
    Ref<UIBarButtonItem> choose = UIBarButtonItem::itemWithTitle(
        title, UIBarButtonItem::Style::kDone, guardedAction(&RootViewController::chooseFolder));
    choose->tag = kChooseItemTag;
    toolbarItems.clear();
    // The space comes first, which puts the choose item at index 1, where enableButtons expects
    // it.
    toolbarItems.push_back(Space());
    toolbarItems.push_back(choose);
}

UIBarButtonItem::Action RootViewController::guardedAction(void (RootViewController::*act)())
{
    // A bar item can outlive its browser (a bar still showing it): the
    // action does nothing once the browser is gone.
    std::weak_ptr<bool> alive = m_alive;
    // The raw this pointer is touched only after the weak flag has been locked and found true, so
    // a browser that sets the flag to false is skipped even while something still holds the flag
    // itself.
    return [this, alive, act](UIBarButtonItem&) {
        if (auto live = alive.lock(); live && *live)
            (this->*act)();
    };
}

// Returns null when the current toolbar has no such item, which is normal in the editing and
// picking modes; callers test for it. The pointer belongs to toolbarItems and is good only until
// the toolbar is rebuilt.
UIBarButtonItem* RootViewController::findToolbarButtonByTag(long tag) const
{
    for (const Ref<UIBarButtonItem>& item : toolbarItems)
        if (item->tag == tag)
            return item.get();
    return nullptr;
}

// Works by position, so it is meant for the editing and picking toolbars with their fixed layouts.
// In normal browsing it does nothing, which keeps an index such as 0 from switching the settings
// item off.
void RootViewController::enableButton(bool flag, size_t index)
{
    if (index >= toolbarItems.size() || (!isEditing() && !m_folderPickerMode))
        return;
    toolbarItems[index]->setEnabled(flag);
}

// The table holds the editing state, and there is no second flag to keep in step. Without a table
// the browser counts as not editing.
bool RootViewController::isEditing() const
{
    return m_table && m_table->isEditing();
}

// Busy means that the activity screen is present and not hidden, so showActivityScreen is what
// turns this on and off.
bool RootViewController::isBusy() const
{
    UIView* root = viewIfLoaded();
    UIView* activity = root ? root->viewWithTag(kActivityScreenTag) : nullptr;
    // viewWithTag also looks at the view it is called on, so a root that happens to carry the tag
    // must not be taken for the activity screen.
    return activity && activity != root && !activity->isHidden();
}

// Works out the enabled state of the toolbar and navigation items from the selection, the folder's
// rights and the busy state. It has to run again whenever one of those changes; setupToolbar and
// updateButtons both end up here.
void RootViewController::enableButtons()
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    const bool busy = isBusy();
    const bool any = m_selections->Count() > 0;
    if (isEditing() && !isTopLevelScreen()) {
        if (m_editMode == 0) {
            enableButton(any, 0);
            enableButton(true, 2);
        } else {
            // Move and Copy are offered for files only: one folder among the chosen entries
            // disables both, however many files are chosen with it.
            const bool files = any && !selectionsContainsFolder();
            enableButton(files, 0);
            enableButton(files, 2);
            enableButton(!busy, 5);
        }
    } else if (m_folderPickerMode) {
        // A folder can be chosen when saving is allowed there, the level knows its parent and
        // nothing is running. The first level of the chooser has an empty parent rather than none,
        // so the root folder passes the has_value test.
        bool choose = delegate && delegate->saveAllowedInFolder(listedFolder()) && m_parentFolder.has_value() && !busy;
        // Moving files into the folder they already lie in is pointless, so that folder can't be
        // chosen. Copying, which is m_subEditMode 1, may go to the same folder.
        if (choose && m_subEditMode != 1 && m_folderPickerTarget && m_folderPickerTarget->representsSameFolderAs(*this))
            choose = false;
        enableButton(choose, 1);
    }
    const bool shown = m_table && m_table->numberOfSections() > 0;
    // These three lookups find something in the normal toolbar only. Delete needs a listed section
    // and the right to create either files or folders, Organise needs both rights, and New Folder
    // can work on an empty list.
    if (UIBarButtonItem* item = findToolbarButtonByTag(kDeleteItemTag))
        item->setEnabled(shown && (m_canCreateFiles || m_canCreateFolders));
    if (UIBarButtonItem* item = findToolbarButtonByTag(kOrganiseItemTag))
        item->setEnabled(shown && m_canCreateFiles && m_canCreateFolders);
    if (UIBarButtonItem* item = findToolbarButtonByTag(kNewFolderItemTag))
        item->setEnabled(m_canCreateFolders);
    const bool authorised = delegate && delegate->isAuthorised();
    if (UIBarButtonItem* right = navigationItem().rightBarButtonItem(); right && !m_folderPickerMode)
        right->setEnabled(authorised && canCreateFilesInCurrentFolder() && !busy);
    // Runs after the other rules so that on the top level the left item ends up disabled, unless
    // service editing has put its own Done item there.
    if (isTopLevelScreen())
        if (UIBarButtonItem* left = navigationItem().leftBarButtonItem(); left && !m_editingService)
            left->setEnabled(false);
}

// Call this after the selection changes while editing. It refreshes the enabled states and puts
// the number of chosen entries into the titles: with nothing chosen the title is the plain "Move",
// with three it is the MOVE_X text filled in with 3.
void RootViewController::updateButtons()
{
    if (!isEditing())
        return;
    enableButtons();
    const size_t n = m_selections->Count();
    if (m_editMode == 1) {
        // Guards the fixed positions 0 and 2, in case the toolbar in place is shorter than the
        // moving one.
        if (toolbarItems.size() > 2) {
            toolbarItems[0]->title = n == 0 ? Text(u"Move") : CountText(u"MOVE_X", n);
            toolbarItems[2]->title = n == 0 ? Text(u"Copy") : CountText(u"COPY_X", n);
        }
    } else if (!toolbarItems.empty()) {
        toolbarItems[0]->title = n == 0 ? Text(u"Delete") : CountText(u"DELETE_X", n);
    }
    // The bar measures its items' titles when it is given them.
    if (UINavigationController* navigation = navigationController();
        navigation && navigation->topViewController() == this) {
        navigation->toolbar().setItems(toolbarItems);
        navigation->toolbar().setNeedsDisplay();
    }
}

// ---- Edit modes ------------------------------------------------------------------

void RootViewController::toggleEditing()
{
    if (!m_table)
        return;
    UIBarButtonItem* left = navigationItem().leftBarButtonItem();
    if (m_table->isEditing()) {
        m_table->setEditing(false, true);
        // Gives back the first responder status that editToDeleteFiles took, so the Delete key no
        // longer comes to this browser.
        if (isFirstResponder())
            resignFirstResponder();
        deselectAllCells();
        if (left) {
            left->title = Text(u"Edit");
            left->setEnabled(true);
        }
    } else {
        m_table->setEditing(true, true);
        if (left) {
            left->title = Text(u"Done");
            // While editing, the way out is the toolbar's Cancel, so this item is shown but can't
            // be pressed.
            left->setEnabled(false);
        }
    }
    setupToolbar();
    updateButtons();
    setStyleForCells();
}

// Being first responder lets the Delete and Backspace keys reach handleKeyCommand. It is asked for
// only if the toggle really turned editing on, because calling this during editing turns it off
// instead.
void RootViewController::editToDeleteFiles()
{
    m_editMode = 0;
    toggleEditing();
    if (isEditing())
        becomeFirstResponder();
}

bool RootViewController::handleKeyCommand(const UIKeyCommand& command)
{
    const bool deleteKey
        = (command.name == "Delete" || command.name == "BackSpace") && !command.control && !command.alt;
    if (deleteKey && isEditing() && m_editMode == 0) {
        // Only once the selection is not empty, as the toolbar's item.
        if (m_selections->Count() > 0 && !isBusy())
            deleteSelections();
        // The key counts as handled even when nothing was deleted, so with an empty selection or a
        // running operation it doesn't travel on to another responder.
        return true;
    }
    return UIResponder::handleKeyCommand(command);
}

void RootViewController::editToMoveFiles()
{
    m_editMode = 1;
    toggleEditing();
}

// Uses its own flag, apart from m_editMode. The flag is set first because updateButtons, through
// enableButtons, would otherwise disable the left item on the top-level screen.
void RootViewController::setServiceEditing(bool on)
{
    m_editingService = on;
    if (m_table)
        m_table->setEditing(on, true);
    std::weak_ptr<bool> alive = m_alive;
    // A new left item is made on each switch, and its action captures the opposite of the current
    // state: with on = true the bar shows Done, and pressing it calls setServiceEditing(false),
    // which in turn installs an Edit item.
    navigationItem().setLeftBarButtonItem(UIBarButtonItem::itemWithBarButtonSystemItem(
        on ? kUIBarButtonSystemItemDone : kUIBarButtonSystemItemEdit, [this, alive, on](UIBarButtonItem&) {
            if (auto live = alive.lock(); live && *live)
                setServiceEditing(!on);
        }).get());
    if (m_table)
        m_table->reloadData();
    updateButtons();
}

// Leaves a running edit mode first, so the new document isn't added under a deletion or moving
// toolbar, and asks for a type only if this folder accepts new files.
void RootViewController::addSheet()
{
    if (isEditing() && !isTopLevelScreen())
        toggleEditing();
    if (canCreateFilesInCurrentFolder())
        promptForDocumentType();
}

// ---- Selections ------------------------------------------------------------------

bool RootViewController::selectionsContainsFolder() const
{
    for (uint32_t i = 0; i < m_selections->Count(); ++i)
        if (auto* entry = m_selections->At<SpreadSheetObject>(i); entry && entry->isFolder)
            return true;
    return false;
}

size_t RootViewController::GetCountOfItemsInFolder(const String& path)
{
    return OfficeFileManager::defaultManager().countOfItemsInDirectoryAtPath(path);
}

bool RootViewController::selectionsContainsFolderWithSubItems() const
{
    for (uint32_t i = 0; i < m_selections->Count(); ++i)
        if (auto* entry = m_selections->At<SpreadSheetObject>(i);
            entry && entry->isFolder && entry->filename && GetCountOfItemsInFolder(*entry->filename) > 0)
            return true;
    return false;
}

// A chosen folder counts as one entry plus the count of what it holds. Two files and a folder with
// five items give 3 + 5 = 8.
size_t RootViewController::getTotalNumberOfSelectedItems() const
{
    size_t total = m_selections->Count();
    for (uint32_t i = 0; i < m_selections->Count(); ++i)
        if (auto* entry = m_selections->At<SpreadSheetObject>(i); entry && entry->isFolder && entry->filename)
            total += GetCountOfItemsInFolder(*entry->filename);
    return total;
}

// ---- Settings, help and the activity screen --------------------------------------

void RootViewController::importExport()
{
    // One settings screen per process, told which browser pushed it last.
    SettingsViewController& settings = SettingsViewController::shared();
    settings.appDelegate = appDelegate();
    settings.rootViewController = this;
    m_settingsScreen = &settings;
    // The shared screen can be on a navigation stack already, and one controller can't be pushed
    // twice. The pointers above are set before this test, so the open screen then works with this
    // browser.
    if (m_settingsScreen->navigationController())
        return;
    pushController(*m_settingsScreen, true);
}

void RootViewController::help()
{
    // No online user guide in this edition: the program's own.
    ShowUserGuide(*this);
}

// Shows or hides the covering view that isBusy reads. The view must be loaded; before that the
// call changes nothing, including the right bar item.
void RootViewController::showActivityScreen(bool show)
{
    UIView* root = viewIfLoaded();
    if (!root)
        return;
    if (UIView* activity = root->viewWithTag(kActivityScreenTag); activity && activity != root) {
        // The frame is set on each call, so the cover still fits after the root view has changed
        // size, for instance by rotation.
        activity->setFrame(root->bounds());
        root->bringSubviewToFront(*activity);
        activity->setHidden(!show);
    }
    if (UIBarButtonItem* right = navigationItem().rightBarButtonItem())
        right->setEnabled(!show);
    // The choose item depends on isBusy, so it is worked out again once the cover has changed.
    if (m_folderPickerMode)
        enableButtons();
}

// ---- Delete ----------------------------------------------------------------------

void RootViewController::deleteSelections()
{
    static const std::string kCancel = Text(u"Cancel");
    static const std::string kDelete = Text(u"Delete");
    Ref<UIAlertView> sheet = UIAlertView::sheetWithTitle(
        CountText(u"DELETE_X_ITEMS", m_selections->Count()), this, &kCancel, &kDelete, {});
    showAlert(sheet, kDeleteSheetTag);
}

void RootViewController::doDeleteSelections()
{
    // Holds a reference for the length of the method, since the delegate calls and the reload
    // could otherwise drop the last one while members are still in use.
    Ref<RootViewController> protect(*this);
    // Loops over a copy, so a deletion that changes m_selections can't shift the indexes and make
    // the loop skip an entry.
    Ref<MutableArray> chosen = m_selections->MutableCopy();
    for (uint32_t i = 0; i < chosen->Count(); ++i)
        if (auto* entry = chosen->At<SpreadSheetObject>(i))
            deleteSpreadSheetObject(*entry);
    // The old selection refers to entries that have just been deleted, so it is replaced before
    // the reload and the toolbar update can read it.
    m_selections = MutableArray::Create();
    reloadDelegateData();
    if (isEditing())
        toggleEditing();
}

// ---- Move and copy -----------------------------------------------------------------

Ref<UINavigationController> RootViewController::makeFolderChooser(std::u16string_view folderPath, int32_t subEditMode)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start < folderPath.size()) {
        const size_t slash = folderPath.find(u'/', start);
        const size_t end = slash == std::u16string_view::npos ? folderPath.size() : slash;
        // Empty parts from a leading, doubled or trailing slash are dropped. For "Work/Old/" the
        // slashes at 4 and 8 yield "Work" and "Old", then start becomes 9, the length, and the
        // loop ends.
        if (end > start)
            parts.emplace_back(folderPath.substr(start, end - start));
        start = end + 1;
    }
    auto level = [this, subEditMode](std::u16string sub, std::optional<std::u16string> parent) {
        Ref<RootViewController> screen = makeBrowserScreen();
        screen->initRootViewController();
        screen->m_folderPickerMode = true;
        screen->m_fileCopyMoveMode = true;
        // Each level reports back to this browser, and m_subEditMode tells chooseFolder whether to
        // report a move or a copy.
        screen->m_folderPickerTarget = this;
        screen->m_subEditMode = subEditMode;
        screen->m_subFolder = std::move(sub);
        screen->m_parentFolder = std::move(parent);
        screen->m_canCreateFiles = true;
        screen->m_canCreateFolders = true;
        screen->title
            = screen->m_subFolder.empty() ? Text(u"Local Files") : String::Create(screen->m_subFolder)->UTF8();
        return screen;
    };
    // The first level lists the Documents folder itself: only local
    // folders exist here.
    Ref<RootViewController> first = level(u"", std::u16string());
    Ref<UINavigationController> stack = BaseNavigationController::controllerWithRootViewController(*first);
    // Presented over the browser, whose bar lies under this one: a
    // translucent bar let its items show through as a faint ghost.
    stack->navigationBar().setTranslucent(false);
    std::u16string parent;
    for (const std::u16string& part : parts) {
        stack->pushViewController(*level(part, parent), false);
        // Extended after the push, because a level's parent is the path above it and must not
        // include its own name.
        parent = JoinPath(parent, part);
    }
    return stack;
}

// Opens the chooser for moving at the root folder. The position saved here is brought back by
// DismissChooser, whether a folder is chosen or the picking is cancelled.
void RootViewController::moveSelections()
{
    m_chooser = makeFolderChooser(u"", 0);
    if (appDelegate())
        appDelegate()->savePosition();
    if (UINavigationController* navigation = navigationController())
        navigation->presentViewController(*m_chooser, true);
    else
        presentViewController(*m_chooser, true);
}

// Differs from moveSelections in the mode 1 alone, which makes chooseFolder report a copy and lets
// the files' own folder be chosen.
void RootViewController::copySelections()
{
    m_chooser = makeFolderChooser(u"", 1);
    if (appDelegate())
        appDelegate()->savePosition();
    if (UINavigationController* navigation = navigationController())
        navigation->presentViewController(*m_chooser, true);
    else
        presentViewController(*m_chooser, true);
}

void RootViewController::chooseFolder()
{
    // This browser is a level of the chooser's stack, and the target dismisses that stack during
    // the call, so a reference is held until the method returns.
    Ref<RootViewController> protect(*this);
    if (m_folderPickerTarget) {
        if (m_subEditMode == 1)
            m_folderPickerTarget->folderChosenForCopying(*this);
        else
            m_folderPickerTarget->folderChosen(*this);
    }
}

void RootViewController::cancelPicking()
{
    Ref<RootViewController> protect(*this);
    if (m_folderPickerTarget)
        m_folderPickerTarget->folderPickerCancelled();
}

// In the root folder this is just the "Local Files" text; in "Work/Old" that text is followed by
// "/Work/Old".
std::u16string RootViewController::pathAsDisplayText() const
{
    return JoinPath(String::CreateFromUTF8Lossy(Text(u"Local Files"))->Str(), listedFolder());
}

namespace {

// Takes the member by reference, so clearing it here also clears m_chooser in the caller. The
// position is restored even when no chooser is open.
void DismissChooser(RefPtr<UINavigationController>& chooser, SpreadSheetAppDelegate* delegate)
{
    if (chooser) {
        // Keeps the stack alive through the dismissal, even if something called from there clears
        // the member first.
        Ref<UINavigationController> keep(*chooser);
        // The presenting controller does the dismissing if there is one; otherwise the stack is
        // asked to dismiss itself.
        if (UIViewController* presenting = keep->presentingViewController())
            presenting->dismissViewControllerAnimated(true);
        else
            keep->dismissViewControllerAnimated(true);
        chooser = nullptr;
    }
    if (delegate)
        delegate->restorePosition();
}

} // namespace

void RootViewController::folderChosen(RootViewController& picker)
{
    Ref<RootViewController> protect(*this);
    // Read before the chooser goes, because the picker is part of the stack being dismissed.
    const std::u16string destination = picker.listedFolder();
    if (appDelegate())
        appDelegate()->setCloudServiceTransactionState(0);
    DismissChooser(m_chooser, appDelegate());
    // Positions of Move, Copy and Cancel in the moving toolbar. They are disabled so that the
    // operation can't be started again or cancelled while it runs.
    for (size_t index : { size_t(0), size_t(2), size_t(5) })
        enableButton(false, index);
    showActivityScreen(true);
    moveItemsToDestinationFolder(destination);
}

// Follows the same steps as folderChosen and ends in the copy, so a change to the order of steps
// in one usually belongs in the other.
void RootViewController::folderChosenForCopying(RootViewController& picker)
{
    Ref<RootViewController> protect(*this);
    const std::u16string destination = picker.listedFolder();
    if (appDelegate())
        appDelegate()->setCloudServiceTransactionState(0);
    DismissChooser(m_chooser, appDelegate());
    for (size_t index : { size_t(0), size_t(2), size_t(5) })
        enableButton(false, index);
    showActivityScreen(true);
    copyItemsToDestinationFolder(destination);
}

void RootViewController::folderPickerCancelled()
{
    Ref<RootViewController> protect(*this);
    DismissChooser(m_chooser, appDelegate());
    if (isEditing())
        toggleEditing();
}

// Returns how many entries failed, not how many were moved, so 0 means success.
// copyItemsToDestinationFolder does the same.
size_t RootViewController::moveItemsToDestinationFolder(std::u16string_view folder)
{
    return transferItemsToDestinationFolder(folder, true);
}

size_t RootViewController::copyItemsToDestinationFolder(std::u16string_view folder)
{
    return transferItemsToDestinationFolder(folder, false);
}

// Shared by move and copy. An entry that fails is counted and the loop goes on, so one bad file
// doesn't hold back the rest; the person sees a single message at the end, however many failed.
size_t RootViewController::transferItemsToDestinationFolder(std::u16string_view folder, bool move)
{
    Ref<RootViewController> protect(*this);
    Ref<MutableArray> chosen = m_selections->MutableCopy();
    size_t failed = 0;
    for (uint32_t i = 0; i < chosen->Count(); ++i) {
        auto* entry = chosen->At<SpreadSheetObject>(i);
        // An empty slot in the selection counts as a failure too, and the test comes first so that
        // it is never dereferenced.
        if (!entry || !(move ? moveSpreadSheetObject(*entry, folder) : copySpreadSheet(*entry, folder)))
            ++failed;
        if (appDelegate())
            appDelegate()->setCloudServiceTransactionState(1);
    }
    // Repeated after the loop so that the state is also set when nothing was selected and the loop
    // never ran.
    if (appDelegate())
        appDelegate()->setCloudServiceTransactionState(1);
    reloadDelegateData();
    if (isEditing())
        toggleEditing();
    // Comes after the reload and the end of editing, so the list stays covered until it is up to
    // date, and before the message, which then doesn't appear over a busy screen.
    showActivityScreen(false);
    if (failed && move)
        tell(Text(u"Error Moving Files"), Text(u"PROBLEM_MOVING_FILES"));
    else if (failed)
        tell(Text(u"Error Copying Files"), Text(u"PROBLEM_COPYING_FILES"));
    return failed;
}

// ---- List edits through the delegate -------------------------------------------------

void RootViewController::addSpreadSheetObject(SpreadSheetObject& entry)
{
    if (appDelegate())
        appDelegate()->addSpreadSheet(entry);
    if (m_table)
        m_table->reloadData();
}

// Neither this nor deleteSpreadSheetObject reloads the table: their callers run through many
// entries and reload once at the end. Without a delegate both return false.
bool RootViewController::moveSpreadSheetObject(SpreadSheetObject& entry, std::u16string_view folder)
{
    return appDelegate() && appDelegate()->moveSpreadSheetObject(entry, folder);
}

bool RootViewController::copySpreadSheet(SpreadSheetObject& entry, std::u16string_view folder)
{
    const bool copied = appDelegate() && appDelegate()->copySpreadSheetToFolder(entry, folder);
    // Reloaded whether or not the copy worked, as renameSpreadSheetObject also does.
    if (m_table)
        m_table->reloadData();
    return copied;
}

bool RootViewController::deleteSpreadSheetObject(SpreadSheetObject& entry)
{
    return appDelegate() && appDelegate()->deleteSpreadSheet(entry);
}

bool RootViewController::renameSpreadSheetObject(SpreadSheetObject& entry, std::u16string_view name)
{
    const bool renamed = appDelegate() && appDelegate()->renameSpreadSheet(entry, name);
    if (m_table)
        m_table->reloadData();
    return renamed;
}

// ---- New folders -------------------------------------------------------------------

bool RootViewController::folderNameIsValid(std::u16string_view name)
{
    return SpreadSheetAppDelegate::IsSafeEntryName(name);
}

// Creates a folder inside the listed one, or in the root when called on the top-level screen. An
// invalid name or a missing delegate ends it silently; a clash is reported to the person.
void RootViewController::createNewFolder(const std::u16string& name)
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    if (!delegate || !folderNameIsValid(name))
        return;
    const std::u16string relative = JoinPath(isTopLevelScreen() ? u"" : listedFolder(), name);
    Ref<String> full = SpreadSheetAppDelegate::fullPathOfFolder(relative);
    // A folder differing only in case is the same folder to the person.
    bool clash = SpreadSheetAppDelegate::folderExists(*full);
    if (!clash) {
        Ref<String> parent = SpreadSheetAppDelegate::fullPathOfFolder(isTopLevelScreen() ? u"" : listedFolder());
        // The exact name was tested above, so this scan looks for names that differ in case: with
        // "work" present, a new "Work" folds to the same text and clashes. If the folder can't be
        // listed, the scan is left out.
        if (RefPtr<Array> names = OfficeFileManager::defaultManager().contentsOfDirectoryAtPath(*parent)) {
            const std::u16string lower = AsciiFolded(name);
            for (uint32_t i = 0; i < names->Count() && !clash; ++i) {
                auto* other = names->At<String>(i);
                if (other && AsciiFolded(other->View()) == lower)
                    clash = SpreadSheetAppDelegate::folderExists(*SpreadSheetAppDelegate::fullPathOfFolder(
                        JoinPath(isTopLevelScreen() ? u"" : listedFolder(), other->View())));
            }
        }
    }
    if (clash) {
        tell("Error", Text(u"FOLDER_EXISTS_WITH_NAME"));
        return;
    }
    if (delegate->createFolder(relative))
        reloadDelegateData();
}

// Ends a failed operation: reports it, with a general text if the message is empty, then uncovers
// the list and leaves edit mode.
void RootViewController::serviceError(const std::u16string& message)
{
    if (appDelegate())
        appDelegate()->setCloudServiceTransactionState(1);
    tell("Error", message.empty() ? Text(u"UNKNOWN_ERROR") : String::Create(message)->UTF8());
    showActivityScreen(false);
    if (isEditing())
        toggleEditing();
    // Set last, because toggleEditing runs enableButtons, which may have disabled this item.
    if (UIBarButtonItem* right = navigationItem().rightBarButtonItem())
        right->setEnabled(true);
}

// ---- New documents -------------------------------------------------------------------

long RootViewController::tagFromFileType(int32_t type)
{
    switch (type) {
    case kFileTypeXLS:
        return 1;
    case kFileTypeDOC:
        return 2;
    case kFileTypeTXT:
        return 3;
    case kFileTypePPT:
        return 10;
    case kFileTypeDOCX:
        return 8;
    case kFileTypePPTX:
        return 13;
    case kFileTypeXLSX:
        return 16;
    case kFileTypeXLSM:
        return 18;
    case kFileTypeDOCM:
        return 19;
    case kFileTypePPTM:
        return 20;
    default:
        return 2;
    }
}

// A second set of tags, for prompts shown after a name was refused. No number occurs in both sets,
// so a tag alone tells the kind of prompt and the type: XLSX is 16 at first and 15 here.
long RootViewController::alreadyExistsTagFromFileType(int32_t type)
{
    switch (type) {
    case kFileTypeXLS:
        return 5;
    case kFileTypeDOC:
        return 4;
    case kFileTypeTXT:
        return 6;
    case kFileTypePPT:
        return 11;
    case kFileTypeDOCX:
        return 9;
    case kFileTypePPTX:
        return 14;
    case kFileTypeXLSX:
        return 15;
    case kFileTypeXLSM:
        return 17;
    case kFileTypeDOCM:
        return 21;
    case kFileTypePPTM:
        return 22;
    default:
        return 4;
    }
}

// Returns kFileTypeNone for a tag outside the first set, including those of
// alreadyExistsTagFromFileType, so it can also serve to tell the two kinds apart.
int32_t RootViewController::fileTypeFromTag(long tag)
{
    switch (tag) {
    case 1:
        return kFileTypeXLS;
    case 2:
        return kFileTypeDOC;
    case 3:
        return kFileTypeTXT;
    case 8:
        return kFileTypeDOCX;
    case 10:
        return kFileTypePPT;
    case 13:
        return kFileTypePPTX;
    case 16:
        return kFileTypeXLSX;
    case 18:
        return kFileTypeXLSM;
    case 19:
        return kFileTypeDOCM;
    case 20:
        return kFileTypePPTM;
    default:
        return kFileTypeNone;
    }
}

int32_t RootViewController::fileTypeFromAlreadyExistsTag(long tag)
{
    switch (tag) {
    case 5:
        return kFileTypeXLS;
    case 6:
        return kFileTypeTXT;
    case 9:
        return kFileTypeDOCX;
    case 11:
        return kFileTypePPT;
    case 14:
        return kFileTypePPTX;
    case 15:
        return kFileTypeXLSX;
    case 17:
        return kFileTypeXLSM;
    case 21:
        return kFileTypeDOCM;
    case 22:
        return kFileTypePPTM;
    // Covers tag 4, which stands for DOC, and any tag not listed. Unlike fileTypeFromTag, this
    // method therefore can't show that a tag is foreign.
    default:
        return kFileTypeDOC;
    }
}

RefPtr<String> RootViewController::fileExtensionFromFileType(int32_t type)
{
    return SpreadSheetObject::fileExtensionFromFileType(type);
}

void RootViewController::promptForDocumentType()
{
    static const std::string kCancel = Text(u"Cancel");
    // The order matters: addSheetForButtonIndex reads 0 as document, 1 as spreadsheet, 2 as
    // presentation and 3 as text file. A button that is left out or inserted moves those behind
    // it.
    std::vector<std::string> buttons { Text(u"MS Word Document"), Text(u"MS Excel Document") };
    if (HandlePPT())
        buttons.push_back(Text(u"Presentation"));
    if (HandleNote())
        buttons.push_back(Text(u"NEW_TXT_BTN"));
    Ref<UIAlertView> sheet = UIAlertView::sheetWithTitle(Text(u"CREATE_NEW_COLON"), this, &kCancel, nullptr, buttons);
    showAlert(sheet, kNewFileSheetTag);
}

void RootViewController::addSheetForButtonIndex(unsigned index)
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    // Starts from the document type, which index 0 and any index above 3 keep. The formats come
    // from the delegate's settings, with DOCX, XLSX and PPTX used when there is no delegate; text
    // files have no such choice.
    int32_t type = delegate ? delegate->getNewDocumentFormat() : kFileTypeDOCX;
    if (index == 1)
        type = delegate ? delegate->getNewSpreadsheetFormat() : kFileTypeXLSX;
    else if (index == 2)
        type = delegate ? delegate->getNewPresentationFormat() : kFileTypePPTX;
    else if (index == 3)
        type = kFileTypeTXT;
    createNewOfficeDocument(type);
}

void RootViewController::createNewOfficeDocument(int32_t type)
{
    // No storage service exists here: the file is made untitled at once.
    createAndOpenSheet(nullptr, type);
}

void RootViewController::createNewDocument()
{
    createNewOfficeDocument(appDelegate() ? appDelegate()->getNewDocumentFormat() : kFileTypeDOCX);
}

void RootViewController::createNewSpreadsheet()
{
    createNewOfficeDocument(appDelegate() ? appDelegate()->getNewSpreadsheetFormat() : kFileTypeXLSX);
}

void RootViewController::createNewPresentation()
{
    createNewOfficeDocument(appDelegate() ? appDelegate()->getNewPresentationFormat() : kFileTypePPTX);
}

// Asks for a name before creating. The type isn't stored anywhere but in the alert's tag, so
// whoever handles the answer has to recover it with fileTypeFromTag.
void RootViewController::addSheetWithType(int32_t type)
{
    const char16_t* title = u"---";
    const char16_t* message = u"---";
    const char16_t* placeholder = u"---";
    bool lookUp = true;
    switch (type) {
    case kFileTypeXLS:
    case kFileTypeXLSX:
    case kFileTypeXLSM:
        title = u"New Workbook", message = u"Enter a name for the new workbook", placeholder = u"<Enter workbook name>";
        break;
    case kFileTypeDOC:
    case kFileTypeDOCX:
    case kFileTypeDOCM:
        title = u"New Document", message = u"Enter a name for the new document", placeholder = u"<Enter document name>";
        break;
    case kFileTypeTXT:
        if (!HandleNote())
            return;
        title = u"New Text File", message = u"Enter a name for the new text file", placeholder = u"<Enter file name>";
        break;
    case kFileTypePPT:
    case kFileTypePPTX:
    case kFileTypePPTM:
        if (!HandlePPT())
            return;
        title = u"New Presentation", message = u"Enter a name for the new presentation",
        placeholder = u"<Enter presentation name>";
        break;
    default:
        // For an unknown type the texts stay "---" and are shown as they are, since they are not
        // keys of the string table.
        lookUp = false;
        break;
    }
    auto text = [lookUp](const char16_t* key) { return lookUp ? Text(key) : String::Create(key)->UTF8(); };
    static const std::string kCancel = Text(u"Cancel");
    Ref<UIAlertView> alert = UITextAlert::initWithTitle(text(title), text(message), this, &kCancel, { "OK" });
    if (UITextField* field = UITextAlert::textField(*alert)) {
        field->setPlaceholder(String::CreateFromUTF8Lossy(text(placeholder))->Str());
        field->setText(u"");
    }
    showAlert(alert, tagFromFileType(type));
}

namespace {

// Besides naming the message, a null result tells createAndOpenSheet that the type has no blank
// file to make, and it then skips making and saving one.
const char16_t* FailureKeyOf(int32_t type)
{
    switch (type) {
    case kFileTypeXLS:
    case kFileTypeXLSX:
    case kFileTypeXLSM:
        return u"Failed to save the workbook. The folder may be read-only";
    case kFileTypeDOC:
    case kFileTypeDOCX:
    case kFileTypeDOCM:
        return u"Failed to save the document. The folder may be read-only";
    case kFileTypePPT:
    case kFileTypePPTX:
    case kFileTypePPTM:
        return u"Failed to save the presentation. The folder may be read-only";
    case kFileTypeTXT:
        return u"Failed to save the text file. The folder may be read-only";
    default:
        return nullptr;
    }
}

} // namespace

// Makes a new file and opens it in an editor. A null name means an untitled file in the temporary
// folder; otherwise the file goes into the listed folder under that name. Returns false, with a
// message shown, if the name is refused or the file can't be saved.
bool RootViewController::createAndOpenSheet(const String* name, int32_t type)
{
    Ref<RootViewController> protect(*this);
    static const std::string kOK = "OK";
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->isNewFile = true;
    entry->untitled = !name;
    // An empty name is not the same as none: it was typed by the person and is refused, while null
    // asks for an untitled file.
    if (name && name->IsEmpty()) {
        tell(Text(u"Warning"), Text(u"You must enter a filename."));
        return false;
    }
    if (name && !SpreadSheetAppDelegate::IsSafeEntryName(name->View())) {
        // A name that would leave this folder, or that the app keeps for
        // its own files, is asked for again.
        Ref<UIAlertView> again = UIAlertView::alertWithTitle(Text(u"Warning"),
            Text(u"The folder name contains invalid characters. Ensure that the folder name contains only "
                 u"alphanumeric characters."),
            nullptr, &kOK, {});
        showAlert(again, alreadyExistsTagFromFileType(type));
        return false;
    }
    // The typed name is copied, so the entry doesn't share the caller's string. The extension is
    // kept out of the name and added to the path only.
    entry->name = name ? name->Copy() : Bundle::LocalizedString(u"Untitled", kTable);
    RefPtr<String> extension = fileExtensionFromFileType(type);
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    const std::u16string suffix = extension ? u"." + extension->Str() : std::u16string();
    std::u16string path;
    if (!name) {
        const std::u16string folder = manager.GetTemporaryFolder()->Str();
        path = JoinPath(folder, entry->name->Str() + suffix);
        // An untitled file open in an editor now (the pad's detail pane
        // keeps it while the next opens) is not replaced under it: the new
        // one takes the next free number.
        for (int n = 2; n < 1000 && openSheet() && openSheet()->filename && openSheet()->filename->View() == path;
             ++n) {
            std::u16string numbered = entry->name->Str();
            for (char c : std::to_string(n))
                numbered += char16_t(c);
            path = JoinPath(folder, numbered + suffix);
        }
        Ref<String> target = String::Create(path);
        // What lies here is an earlier untitled file that isn't open in the editor, so it makes
        // way for the new one.
        if (manager.fileExistsAtPath(*target))
            manager.removeItemAtPath(*target);
    } else {
        path = JoinPath(SpreadSheetAppDelegate::fullPathOfFolder(listedFolder())->Str(), name->Str() + suffix);
        // A named file never replaces an existing one. The person is asked for another name, under
        // a tag that keeps the type, and the list is reloaded so that it shows the file in the
        // way.
        if (manager.fileExistsAtPath(*String::Create(path))) {
            Ref<UIAlertView> exists = UIAlertView::alertWithTitle(
                Text(u"Warning"), Text(u"WORKBOOK_EXISTS_CHOOSE_ANOTHER"), nullptr, &kOK, {});
            showAlert(exists, alreadyExistsTagFromFileType(type));
            reloadDelegateData();
            return false;
        }
    }
    entry->filename = String::Create(path);
    bool failed = false;
    if (const char16_t* failure = FailureKeyOf(type)) {
        // Stays null for types other than the Word ones, and MakeBlankDocument is then given no
        // paper.
        RefPtr<PaperInfo> paper;
        if (type == kFileTypeDOC || type == kFileTypeDOCX || type == kFileTypeDOCM) {
            paper = PaperInfo::Create(nullptr);
            DocumentViewController::SetPaperPropertiesFromDefaultTemplate(*paper);
        }
        Ref<String> sheet = FirstSheetName();
        RefPtr<ServiceDocument> document = MakeBlankDocument(type, sheet.get(), paper.get());
        // save() is called on the entry, so the document has to be attached first. It is needed
        // for the saving alone and is let go below, on success and failure alike.
        entry->workbook = document;
        if (!document || !entry->save()) {
            tell(Text(u"Warning"), Text(failure));
            failed = true;
        }
    }
    entry->workbook = nullptr;
    // After a failed save the entry is neither listed nor opened, since there may be no file
    // behind it.
    if (!failed) {
        addSpreadSheetObject(*entry);
        editSheet(*entry, nullptr);
    }
    // A named file lies in the listed folder, so the listing is read again. An untitled one is in
    // the temporary folder and doesn't change it.
    if (name)
        reloadDelegateData();
    return !failed;
}

// Writes a blank file to a given path without an entry, a list or an editor. The paper is made for
// any type here, whereas createAndOpenSheet makes it for the Word types.
bool RootViewController::CreateBlankOfficeFile(const String& path)
{
    // The analytics hook records nothing in this edition. A document is on
    // the settings' paper, as one made in the browser is.
    Ref<PaperInfo> paper = PaperInfo::Create(nullptr);
    DocumentViewController::SetPaperPropertiesFromDefaultTemplate(*paper);
    return CreateBlankOfficeFileAtPath(path, paper.get());
}

} // namespace kelmo
