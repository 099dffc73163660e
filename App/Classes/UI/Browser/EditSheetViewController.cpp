/*
 * Shows the details of one file entry and carries out what can be done with it, from renaming and
 * protecting to mailing and handing it to another application. Each question goes up through
 * showAlert under a tag; the answer returns to alertViewClickedButtonAtIndex, and the switch in
 * alertView starts the next step by that tag. What must survive between steps is kept in members:
 * the wanted name, the first typed password and the applications offered in the menu. The entry
 * has to be set before the view loads, since the header, footer and Open In button are built from
 * it.
 */
#include "EditSheetViewController.h"

#include "BrowserImages.h"
#include "DesktopApplications.h"
#include "BrowserTexts.h"
#include "EditFileVersionsViewController.h"
#include "RootViewController.h"

#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace kelmo {

namespace {

// These share the switch in alertView with the tags of the class, so their values must stay
// distinct from those.
constexpr long kMailChooserTag = 10;
constexpr long kOpenInMenuTag = 11;
// Menu entries of the desktop's applications (outside the container).
const std::string kDesktopPrefix = "desktop:";

std::u16string Text16(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

std::string InfoText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// This and the two helpers below return views into the caller's text, which must outlive them.
// "/docs/a.xls" gives "a.xls", and a path without a slash is returned whole.
std::u16string_view LastComponentOf(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// "/docs/a.xls" gives "/docs". Both "/a.xls" and "a.xls" give an empty text, so a caller adding
// the slash back gets a path at the root.
std::u16string_view FolderOfPath(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash);
}

// Looks at the last component only, so a dot in a folder's name does not count. "a.tar.gz" gives
// "gz", while ".profile" and "name." give nothing.
std::u16string_view ExtensionOfEntryPath(std::u16string_view path)
{
    const std::u16string_view last = LastComponentOf(path);
    const size_t dot = last.rfind(u'.');
    return dot == std::u16string_view::npos || dot == 0 ? std::u16string_view() : last.substr(dot + 1);
}

// Changes A to Z and leaves other letters alone, which is enough for comparing with the plain
// ASCII extensions used here.
std::u16string Lower(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
    return out;
}

bool EqualIgnoringASCIICase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        return low(x) == low(y);
    });
}

constexpr GraphicsColor kDarkText { 0.2, 0.2, 0.2, 1 };
constexpr GraphicsColor kGreyText { 0.5, 0.5, 0.5, 1 };

} // namespace

Ref<EditSheetViewController> EditSheetViewController::initWithNibName()
{
    Ref<EditSheetViewController> panel = adoptRef(new EditSheetViewController());
    panel->title = InfoText(u"Info");
    return panel;
}

EditSheetViewController::~EditSheetViewController()
{
    // The alerts may be held elsewhere and outlive the panel, so they lose their delegate, and
    // their cards leave the window.
    for (auto& [key, shown] : m_alerts) {
        shown.alert->setDelegate(nullptr);
        if (shown.panel)
            shown.panel->removeFromSuperview();
    }
}

// A delegate assigned to the panel wins over the program's shared one. The result can be null, and
// callers check for it.
SpreadSheetAppDelegate* EditSheetViewController::delegate() const
{
    return appDelegate ? appDelegate : SpreadSheetAppDelegate::shared();
}

// Borrowed from the application delegate and null without one, which the actions take as nothing
// to do.
SecureContainer* EditSheetViewController::container() const
{
    SpreadSheetAppDelegate* owner = delegate();
    return owner ? &owner->container() : nullptr;
}

// ---- Building -------------------------------------------------------------------

void EditSheetViewController::viewDidLoad()
{
    DarkTintedTableViewController::viewDidLoad();
    setModernTintColor(*view(), darkTintColor());
    tableView().setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    tableView().setScrollEnabled(false);
    // m_sheetName is the name the person wants and the entry's display name the one it has. They
    // start out equal; a difference later marks a rename that did not go through.
    if (sheet && sheet->displayName())
        m_sheetName = m_originalSheetName = std::u16string(sheet->displayName()->View());
    buildHeader();
    buildFooter();
    // Remembered so that fitToWidth can tell whether the layout still matches the view.
    m_builtWidth = view()->bounds().width;
    // The busy overlay covers the whole panel and starts hidden.
    m_busy = ActivityScreen::initWithFrame(view()->bounds());
    m_busy->setTag(kBusyTag);
    m_busy->setHidden(true);
    view()->addSubview(*m_busy);
    // The button's handler holds a plain pointer, so the panel's own navigation item does not keep
    // the panel alive.
    if (offersOpenIn()) {
        EditSheetViewController* self = this;
        Ref<UIBarButtonItem> openIn = UIBarButtonItem::itemWithTitle(
            InfoText(u"Open In..."), UIBarButtonItem::Style::kPlain, [self](UIBarButtonItem&) { self->OpenIn(); });
        navigationItem().setRightBarButtonItem(openIn.get());
    }
    showButtons();
}

// Lays the parts out from top to bottom with y as the running position. It may be called again at
// any width, since it makes new views and replaces the table's header with them.
void EditSheetViewController::buildHeader()
{
    const double width = view()->bounds().width;
    Ref<UIView> header = UIView::Create({ 0, 0, width, 10 });
    double y = 40;
    if (sheet && sheet->filename) {
        RefPtr<UIImage> icon = BrowserImage(imageFromFilename(*sheet->filename)->UTF8());
        // The icon is drawn as a square of at most 64 points, or of its own width if that is
        // smaller. With no icon the side is 0 and y moves from 40 to 48 only.
        const double side = icon ? std::min(64.0, icon->GetSize().width) : 0;
        if (icon) {
            Ref<UIImageView> picture = UIImageView::Create({ (width - side) / 2, y, side, side }, icon);
            header->addSubview(picture);
        }
        y += side + 8;
    }
    Ref<UILabel> name = UILabel::Create({ 10, y, std::max(width - 20, 0.0), 22 });
    m_nameLabel = name.get();
    name->setTag(kNameLabelTag);
    name->setFont(Font::CreateWithUTF8("ArialMT", 18));
    name->setTextColor(kDarkText);
    name->setNumberOfLines(4);
    name->setTextAlignment(StringDrawing::Alignment::kCenter);
    header->addSubview(name);
    const GraphicsSize fits = name->sizeThatFits({ std::max(width - 20, 0.0), 200 });
    name->setFrame({ 10, y, std::max(width - 20, 0.0), std::max(22.0, fits.height) });
    y += name->frame().height + 6;
    UpdateFilenameLabel();

    // The kind, then the caption and value pairs, each centred by their sum.
    Ref<UILabel> kind = UILabel::Create({ 10, y, std::max(width - 20, 0.0), 20 });
    kind->setFont(Font::CreateWithUTF8("ArialMT", 14));
    kind->setTextColor(kGreyText);
    kind->setTextAlignment(StringDrawing::Alignment::kCenter);
    if (sheet && sheet->filename)
        kind->setText(std::u16string(descriptionOfFileType(*sheet->filename)->View()));
    header->addSubview(kind);
    y += 24;
    // Sets a caption and its value side by side as one centred group. At width 320 with texts 100
    // and 56 wide, the group starts at (320 - 100 - 56 - 4) / 2 = 80 and the value at 184. Widths
    // are rounded up so that a fraction does not cut the text, and a group wider than the panel
    // starts at 0. Each call moves y down by 28.
    auto pair = [&](std::u16string caption, std::u16string value) {
        Ref<Font> font = Font::CreateWithUTF8("ArialMT", 14);
        Ref<UILabel> left = UILabel::Create();
        left->setFont(font);
        left->setTextColor(kGreyText);
        left->setText(std::move(caption));
        Ref<UILabel> right = UILabel::Create();
        right->setFont(font);
        right->setTextColor(kDarkText);
        right->setText(std::move(value));
        const double a = std::ceil(left->sizeThatFits({ width, 20 }).width);
        const double b = std::ceil(right->sizeThatFits({ width, 20 }).width);
        const double x = std::max(0.0, (width - a - b - 4) / 2);
        left->setFrame({ x, y, a, 20 });
        right->setFrame({ x + a + 4, y, b, 20 });
        header->addSubview(left);
        header->addSubview(right);
        y += 28;
    };
    const double seconds = sheet && sheet->modifiedTime ? sheet->modifiedTime->SecondsSince1970() : NAN;
    pair(Text16(u"Date modified:"), std::u16string(ShortDateTimeText(seconds)->View()));
    pair(Text16(u"Size:"), sheet ? std::u16string(RootViewController::sheetFileSize(*sheet)->View()) : u"");
    // The height is known only now; the header was made 10 high as a start and must have its real
    // size before the table takes it.
    header->setFrame({ 0, 0, width, y });
    tableView().setTableHeaderView(header.get());
}

// Stacks the buttons that apply to this entry. Like the header it can be built again, replacing
// the earlier footer.
void EditSheetViewController::buildFooter()
{
    const double width = view()->bounds().width;
    Ref<UIView> footer = UIView::Create({ 0, 0, width, 10 });
    double y = 10;
    EditSheetViewController* self = this;
    // A button is 40 high with a gap of 10. Because y moves only when a button is made, an action
    // that is not offered leaves no hole: with just e-mail and rename they sit at 10 and 60, and
    // the footer is 110 high.
    auto button = [&](const char16_t* key, long tag, void (EditSheetViewController::*action)()) {
        Ref<UIButton> made = UIButton::Create({ 10, y, std::max(width - 20, 0.0), 40 }, UIButtonType::kSystem);
        made->setTitle(Text16(key));
        made->setTag(tag);
        made->addTarget(
            this, [self, action](UIControl&, UIEvent*) { (self->*action)(); }, kUIControlEventTouchUpInside);
        footer->addSubview(made);
        y += 50;
    };
    if (offersEmail())
        button(u"EMAIL_FILE", kEmailButtonTag, &EditSheetViewController::emailSheet);
    // setPassword is overloaded, so the cast picks the form without arguments that the button
    // helper expects.
    if (offersSetPassword())
        button(u"Set Password", kPasswordButtonTag,
            static_cast<void (EditSheetViewController::*)()>(&EditSheetViewController::setPassword));
    if (offersCopy())
        button(u"COPY_WORKBOOK", kCopyButtonTag, &EditSheetViewController::copySheet);
    button(u"Rename File", kRenameButtonTag, &EditSheetViewController::renameFile);
    footer->setFrame({ 0, 0, width, y });
    tableView().setTableFooterView(footer.get());
}

void EditSheetViewController::fitToWidth()
{
    // A popover or split pane gives the panel its width only once it is
    // placed: the centred header and the buttons are laid out again.
    UIView* root = viewIfLoaded();
    // Called on each appearance, so an unchanged width must cost nothing. Before the view is
    // loaded there is nothing to lay out.
    if (!root || root->bounds().width == m_builtWidth)
        return;
    m_builtWidth = root->bounds().width;
    // This also replaces the name label; buildHeader points m_nameLabel at the new one and fills
    // it again.
    buildHeader();
    buildFooter();
}

void EditSheetViewController::viewWillAppear(bool animated)
{
    DarkTintedTableViewController::viewWillAppear(animated);
    fitToWidth();
}

void EditSheetViewController::viewDidAppear(bool animated)
{
    DarkTintedTableViewController::viewDidAppear(animated);
    fitToWidth();
    showButtons();
}

// OpenIn calls this as well, to clear away a menu that is still up, so whatever is added here runs
// then too.
void EditSheetViewController::viewWillDisappear(bool animated)
{
    DarkTintedTableViewController::viewWillDisappear(animated);
    // An Open In menu still up goes with the panel.
    for (auto it = m_alerts.begin(); it != m_alerts.end();) {
        if (it->second.tag != kOpenInMenuTag) {
            ++it;
            continue;
        }
        // Erasing the entry drops its reference, so the menu is held here for the last two calls.
        // The delegate is cleared before dismissing, so that the dismissal cannot come back as an
        // answer.
        Ref<UIAlertView> menu = it->second.alert;
        EditorAlertPanel::TakeDown(it->second.panel);
        it = m_alerts.erase(it);
        menu->setDelegate(nullptr);
        menu->dismiss();
    }
}

// Save takes the place of Open In on the right side of the bar. When the names agree, the item
// already there is left as it is.
void EditSheetViewController::showButtons()
{
    // A rename that did not complete offers Save, which tries it again.
    if (sheet && sheet->displayName() && m_sheetName != sheet->displayName()->View()) {
        EditSheetViewController* self = this;
        Ref<UIBarButtonItem> save = UIBarButtonItem::itemWithTitle(
            InfoText(u"Save"), UIBarButtonItem::Style::kDone, [self](UIBarButtonItem&) { self->renameSheet(); });
        navigationItem().setRightBarButtonItem(save.get());
    }
}

void EditSheetViewController::showActivityScreen(bool show)
{
    if (m_busy) {
        // The overlay is sized and raised each time, since the view may have changed its bounds or
        // gained subviews after loading.
        m_busy->setFrame(view()->bounds());
        view()->bringSubviewToFront(*m_busy);
        m_busy->setHidden(!show);
    }
    // The bar lies outside the overlay, so its button is switched off separately while the panel
    // is busy.
    if (UIBarButtonItem* right = navigationItem().rightBarButtonItem())
        right->setEnabled(!show);
}

// Shows the name the entry has, not the wanted one in m_sheetName. The extension comes from the
// path: display name "Budget" with a path ending in "Budget.xls" reads "Budget.xls".
void EditSheetViewController::UpdateFilenameLabel()
{
    UILabel* label = m_nameLabel.get();
    if (!label || !sheet)
        return;
    std::u16string text = sheet->displayName() ? std::u16string(sheet->displayName()->View()) : u"";
    const std::u16string_view extension = sheet->filename ? ExtensionOfEntryPath(sheet->filename->View()) : u"";
    if (!extension.empty()) {
        text += u'.';
        text += extension;
    }
    label->setText(std::move(text));
}

// ---- Which actions -----------------------------------------------------------------

bool EditSheetViewController::offersEmail() const
{
    return IsFeatureEnabled(kFeatureEmailFile);
}

bool EditSheetViewController::offersSetPassword() const
{
    if (!HasCCATSPermission() || !sheet || !sheet->filename)
        return false;
    // Lowered first, so "REPORT.XLS" is offered the action too. The decision rests on the
    // extension alone; the content is not opened for it.
    const std::u16string extension = Lower(ExtensionOfEntryPath(sheet->filename->View()));
    return extension == u"xls" || extension == u"doc";
}

bool EditSheetViewController::offersCopy() const
{
    // Folders are shown in this edition, so the browser copies instead.
    return false;
}

bool EditSheetViewController::offersOpenIn() const
{
    // The applications inside the container are looked up by extension, so a file without one gets
    // no button.
    return IsFeatureEnabled(kFeatureOpenIn) && sheet && sheet->filename
        && !ExtensionOfEntryPath(sheet->filename->View()).empty();
}

bool EditSheetViewController::offersVersions() const
{
    return AllowVersioning() && sheet && RootViewController::CanOpenDocumentTypeForEditing(sheet->filename.get());
}

// ---- The versions row ----------------------------------------------------------------

long EditSheetViewController::numberOfSectionsInTableView(UITableView&)
{
    // No section at all takes the versions row away when versions are not offered.
    return offersVersions() ? 1 : 0;
}

RefPtr<UITableViewCell> EditSheetViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath)
{
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("MyIdentifier");
    if (!cell)
        cell = UITableViewCell::Create(UITableViewCellStyle::kValue1, "MyIdentifier");
    // The table has a single kind of row with a fixed text, so a reused cell needs nothing
    // cleared.
    cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
    cell->textLabel().setText(Text16(u"Previous versions"));
    return cell;
}

void EditSheetViewController::didSelectRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    table.deselectRowAtIndexPath(path, true);
    if (!sheet)
        return;
    Ref<EditFileVersionsViewController> versions = EditFileVersionsViewController::initWithStyle();
    // Set before the push, because the versions screen reads the list from its entry when its view
    // loads.
    versions->sheet = sheet;
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(*versions, true);
}

// ---- Alerts ----------------------------------------------------------------------

void EditSheetViewController::showAlert(Ref<UIAlertView> alert, long tag)
{
    // The delegate and tag are set here, so callers may create an alert without them and its
    // answer still reaches alertView.
    alert->setDelegate(this);
    alert->setTag(tag);
    // Drops the entries of alerts that went away without a button being reported. Those still
    // visible stay, so more than one can be up at a time.
    for (auto it = m_alerts.begin(); it != m_alerts.end();) {
        if (it->second.alert->isVisible()) {
            ++it;
            continue;
        }
        EditorAlertPanel::TakeDown(it->second.panel);
        it = m_alerts.erase(it);
    }
    ShownAlert shown { alert, tag, EditorAlertPanel::Present(viewIfLoaded(), *alert) };
    // The map is keyed by the alert's address. The entry holds a reference too, so that address
    // cannot pass to another alert while it serves as a key.
    m_alerts.insert_or_assign(alert.get(), std::move(shown));
}

// Takes the card down and drops the reference. An alert that is not in the map is ignored, so a
// second call does no harm.
void EditSheetViewController::forgetAlert(const UIAlertView& alert)
{
    auto it = m_alerts.find(&alert);
    if (it == m_alerts.end())
        return;
    EditorAlertPanel::TakeDown(it->second.panel);
    m_alerts.erase(it);
}

// The pointers are borrowed from m_alerts and hold only until an entry is removed.
std::vector<UIAlertView*> EditSheetViewController::shownAlerts() const
{
    std::vector<UIAlertView*> out;
    for (const auto& [key, shown] : m_alerts)
        if (shown.alert->isVisible())
            out.push_back(shown.alert.get());
    return out;
}

// Takes text keys and looks them up. A finished text, such as a reason reported by the entry, goes
// to tellText instead.
void EditSheetViewController::tell(const std::u16string& titleKey, const std::u16string& messageKey)
{
    tellText(InfoText(titleKey), InfoText(messageKey));
}

void EditSheetViewController::tellText(const std::string& title, const std::string& message)
{
    const std::string ok = InfoText(u"OK");
    // A notice goes up under tag 0, as its single button starts no further step.
    showAlert(UIAlertView::alertWithTitle(title, message, nullptr, &ok, {}), 0);
}

// Builds the prompt without showing it, so callers can still fill the field. Cancel is button 0
// and OK button 1, which is what the tests for index 1 in alertView rely on.
Ref<UIAlertView> EditSheetViewController::textEntry(
    const std::u16string& titleKey, const std::u16string& messageKey, bool password)
{
    const std::string cancel = InfoText(u"Cancel");
    Ref<UIAlertView> alert
        = UITextAlert::initWithTitle(InfoText(titleKey), InfoText(messageKey), this, &cancel, { InfoText(u"OK") });
    if (UITextField* field = UITextAlert::textField(*alert)) {
        // Automatic capitals would change a password or a file name behind the person's back.
        field->autocapitalizationType = UITextAutocapitalizationType::kNone;
        if (password) {
            field->setSecureTextEntry(true);
            field->setTextAlignment(StringDrawing::Alignment::kCenter);
            field->setPlaceholder(Text16(u"Enter Password"));
        }
    }
    return alert;
}

// An alert without a field counts as an empty entry, so the checks on names and passwords decide
// what becomes of it.
std::u16string EditSheetViewController::typedText(const UIAlertView& alert) const
{
    UITextField* field = UITextAlert::textField(alert);
    return field ? field->text() : std::u16string();
}

void EditSheetViewController::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    // Both are held because forgetAlert drops the panel's reference to the alert, while alertView
    // still reads the typed text from it.
    Ref<EditSheetViewController> protect(*this);
    Ref<UIAlertView> keep(alert);
    auto it = m_alerts.find(&alert);
    // The tag is copied out before forgetAlert erases the entry. The old alert is forgotten first
    // because alertView may put up the next one.
    const long tag = it == m_alerts.end() ? alert.tag() : it->second.tag;
    forgetAlert(alert);
    alertView(alert, tag, index);
}

// The entry the editor has open is left loaded; unloading it would take the document away from
// under the editor.
void EditSheetViewController::unloadSheet()
{
    if (sheet && sheet.get() != RootViewController::openSheet())
        sheet->unLoad();
}

void EditSheetViewController::alertView(UIAlertView& alert, long tag, long buttonIndex)
{
    Ref<EditSheetViewController> protect(*this);
    if (!sheet)
        return;
    switch (tag) {
    case kExistingPasswordTag:
    case kWrongPasswordTag: {
        // Anything but OK ends the password steps here.
        if (buttonIndex != 1) {
            unloadSheet();
            return;
        }
        sheet->password = String::Create(typedText(alert));
        // A correct password leads on to the new one, and a wrong one asks again under the tag
        // that says so. Any other failure ends the steps. After success the document stays loaded
        // while the next prompt is up, so the cancelling branches of the later steps unload it.
        bool asynchronous = false, required = false;
        if (sheet->load(true, &asynchronous, &required))
            setPasswordWithTag(kNewPasswordTag);
        else if (required)
            setPasswordWithTag(kWrongPasswordTag);
        return;
    }
    case kNewPasswordTag: {
        if (buttonIndex != 1) {
            unloadSheet();
            showActivityScreen(false);
            return;
        }
        const std::u16string typed = typedText(alert);
        // Refused before anything is asked again or saved.
        if (const std::string problem = passwordProblem(typed); !problem.empty()) {
            unloadSheet();
            tellText(InfoText(u"Set Password"), problem);
            return;
        }
        // Kept only until the confirming prompt is answered.
        m_firstPassword = typed;
        setPasswordWithTag(kConfirmPasswordTag);
        return;
    }
    case kCopyNameTag: {
        if (buttonIndex != 1)
            return;
        const std::u16string name = typedText(alert);
        SpreadSheetAppDelegate* owner = delegate();
        // An unusable name, a missing delegate and a refused copy all end in the same warning.
        if (renameNameIsValid(name) && owner && owner->copySpreadSheet(*sheet, name)) {
            owner->reloadData();
            // Popped only while this panel is on top, since otherwise the pop would remove some
            // other screen. The same test guards the end of a rename.
            if (UINavigationController* navigation = navigationController();
                navigation && navigation->topViewController() == this)
                navigation->popViewControllerAnimated(true);
        } else {
            tell(u"Warning", u"WORKBOOK_EXISTS_CHOOSE_ANOTHER");
        }
        return;
    }
    case kConfirmPasswordTag: {
        // Moved out ahead of the branches, so the password does not stay in the member after a
        // cancel or a mismatch. The clear is needed because a moved-from string may still hold
        // characters.
        const std::u16string first = std::move(m_firstPassword);
        m_firstPassword.clear();
        if (buttonIndex != 1) {
            unloadSheet();
            showActivityScreen(false);
            return;
        }
        // A mismatch ends the whole sequence; the person starts again from the Set Password
        // button.
        if (typedText(alert) != first) {
            tell(u"CONFIRM_PASSWORD_MISMATCH_TITLE", u"CONFIRM_PASSWORD_MISMATCH_TEXT");
            unloadSheet();
            showActivityScreen(false);
            return;
        }
        savePasswordProtected(first);
        return;
    }
    case kRenameTag:
        if (buttonIndex != 1)
            return;
        // Stored before it is checked, so the next rename prompt opens with the name just typed,
        // even a refused one.
        m_sheetName = typedText(alert);
        if (!renameNameIsValid(m_sheetName)) {
            tell(u"Invalid filename",
                u"The filename contains invalid characters. Ensure that the filename contains only alphanumeric "
                u"characters.");
            showButtons();
            return;
        }
        renameSheet();
        return;
    // Whatever the answer, the rename prompt comes back with the taken name in its field.
    case kNameTakenTag:
        renameFile();
        return;
    case kMailChooserTag: {
        // Button 0 is Cancel, so the provider at position n belongs to button n + 1: button 2
        // means providers[1]. The bound below covers a list that has become shorter meanwhile.
        if (buttonIndex <= 0)
            return;
        // The list is asked again: the container may have changed.
        const std::vector<ContainerProvider> providers = mailProviders();
        if (size_t(buttonIndex - 1) < providers.size())
            sendToMailProvider(providers[size_t(buttonIndex - 1)]);
        return;
    }
    case kOpenInMenuTag:
        // Uses the list stored when the menu was built, not a new one, so the button means the
        // application whose name it showed.
        if (buttonIndex > 0 && size_t(buttonIndex - 1) < m_menuApps.size())
            sendToApplication(m_menuApps[size_t(buttonIndex - 1)]);
        // Emptied after the call, which was handed a reference into this list.
        m_menuApps.clear();
        return;
    default:
        return;
    }
}

// ---- Password -----------------------------------------------------------------------

std::string EditSheetViewController::passwordProblem(std::u16string_view password)
{
    // Counts UTF-16 units, not characters, so one outside the basic plane, such as an emoji,
    // counts as two.
    if (password.size() > kMaxPasswordUnits)
        return InfoText(u"PASSWORD_TOO_LONG");
    // A NUL cannot be typed into other programs' password fields, and some
    // end the password there: the file would open with a shorter one.
    if (password.find(u'\0') != std::u16string_view::npos)
        return InfoText(u"PASSWORD_INVALID_CHARACTER");
    return {};
}

// Shows the prompt that belongs to a step, under the same tag, so that alertView knows what the
// typed text is for. Tags not named here get the prompt for a new password.
void EditSheetViewController::setPasswordWithTag(long tag)
{
    switch (tag) {
    case kExistingPasswordTag:
        showAlert(textEntry(u"Set Password", u"ENTER_EXISTING_PASSWORD", true), tag);
        return;
    case kConfirmPasswordTag:
        showAlert(textEntry(u"CONFIRM_PASSWORD", u"CONFIRM_FILE_PASSWORD_TEXT", true), tag);
        return;
    case kWrongPasswordTag:
        showAlert(textEntry(u"INCORRECT_PASSWORD_TITLE", u"INCORRECT_PASSWORD_TEXT", true), tag);
        return;
    default:
        showAlert(textEntry(u"Set Password", u"ENTER_NEW_PASSWORD_FOR_FILE", true), tag);
        return;
    }
}

void EditSheetViewController::setPassword()
{
    if (!sheet)
        return;
    // An editor holds the file: its save would undo the protection.
    SpreadSheetObject* open = RootViewController::openSheet();
    // Compared by path as well as by the loaded state, because a different object may stand for
    // the same file.
    const bool openElsewhere
        = open && open->filename && sheet->filename && open->filename->View() == sheet->filename->View();
    if (sheet->isLoaded() || openElsewhere) {
        tell(u"CANNOT_SET_PASSWORD", u"CANT_SET_PWD_ON_OPEN_FILE");
        return;
    }
    setPassword(false);
}

void EditSheetViewController::setPassword(bool)
{
    bool asynchronous = false, required = false;
    // Tries the file without a password to learn whether it has one. The load may fail with
    // required set, which leads to the prompt for the existing password; a failure for another
    // reason ends the action.
    sheet->password = nullptr;
    const bool loaded = sheet->load(true, &asynchronous, &required);
    if (!loaded && !required)
        return;
    // The trial load is undone before the person is asked; the later steps load the file again
    // when they need it.
    sheet->unLoad();
    setPasswordWithTag(required ? kExistingPasswordTag : kNewPasswordTag);
}

// Rewrites the file under the new password and leaves it unloaded. It loads with the password the
// entry holds at that moment, so the earlier steps must have set the existing one.
void EditSheetViewController::savePasswordProtected(const std::u16string& password)
{
    m_lastSaveSucceeded = false;
    bool asynchronous = false, required = false;
    if (!sheet->load(true, &asynchronous, &required)) {
        tellText(
            InfoText(u"Set Password"), sheet->lastFailure().empty() ? InfoText(u"Load Failed") : sheet->lastFailure());
        unloadSheet();
        return;
    }
    // Kept so that a failed save can put it back; the file on disk is then still the one the old
    // password opens.
    RefPtr<String> previous = sheet->password;
    // The versions kept before hold the content as it was protected (or
    // not) then: listed under Previous versions they would undo a new
    // password, so they go once the protected file is written.
    Ref<MutableArray> before = sheet->fileVersions();
    // Set between load and save on purpose: the load has to read with the old password and the
    // save has to write with the new one.
    sheet->password = String::Create(password);
    const bool saved = sheet->save();
    if (!saved) {
        const std::string reason = sheet->lastFailure();
        sheet->password = previous;
        unloadSheet();
        tellText(InfoText(u"Save Failed"), reason.empty() ? InfoText(u"Save Failed") : reason);
        return;
    }
    m_lastSaveSucceeded = true;
    // An empty password adds no protection the older versions could undo, so they are kept in that
    // case.
    if (!password.empty())
        sheet->removeFileVersions();
    (void)before;
    unloadSheet();
    // Both the delegate's data and the browser's list are refreshed, as the file has just been
    // rewritten.
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->reloadData();
    if (rootViewController)
        rootViewController->reloadDelegateData();
}

// ---- Rename and copy ----------------------------------------------------------------

bool EditSheetViewController::renameNameIsValid(std::u16string_view name)
{
    if (!SpreadSheetAppDelegate::IsSafeEntryName(name))
        return false;
    // Besides what the general check refuses, this turns away the invisible characters that steer
    // writing direction: embeddings and overrides, isolates and the two marks. They can make a
    // name read differently from what it is: with U+202E before them, the letters "slx" are
    // displayed as "xls". They all fit in one UTF-16 unit, so checking unit by unit finds them.
    for (char16_t c : name)
        if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F)
            return false;
    return true;
}

void EditSheetViewController::renameFile()
{
    Ref<UIAlertView> alert = textEntry(u"Rename File", u"Enter a new filename", false);
    if (UITextField* field = UITextAlert::textField(*alert)) {
        field->setTextAlignment(StringDrawing::Alignment::kCenter);
        field->setPlaceholder(Text16(u"<Enter file name>"));
        // Starts from the wanted name, which after a failed attempt is the one typed last.
        field->setText(m_sheetName);
    }
    showAlert(alert, kRenameTag);
}

// Also reached from the Save button, so it checks the name itself and does not count on the prompt
// having done so.
void EditSheetViewController::renameSheet()
{
    if (!sheet || !sheet->filename || !renameNameIsValid(m_sheetName))
        return;
    // A view into the entry's path, used just for building and comparing the new one before the
    // rename changes the entry.
    const std::u16string_view from = sheet->filename->View();
    std::u16string to(FolderOfPath(from));
    to += u'/';
    to += m_sheetName;
    // The person types the name alone and the extension is carried over: "/docs/old.xls" with the
    // name "new" becomes "/docs/new.xls".
    if (const std::u16string_view extension = ExtensionOfEntryPath(from); !extension.empty()) {
        to += u'.';
        to += extension;
    }
    // The same path: nothing to move (the file would be moved onto itself).
    if (to == from) {
        showButtons();
        return;
    }
    // Asked before the move, so a taken name leads back to the prompt instead of reaching the
    // other file.
    if (OfficeFileManager::defaultManager().fileExistsAtPath(*String::Create(to))) {
        showAlert(UIAlertView::alertWithTitle(InfoText(u"Warning"), InfoText(u"WORKBOOK_EXISTS_CHOOSE_ANOTHER"),
                      nullptr, nullptr, { InfoText(u"OK") }),
            kNameTakenTag);
        return;
    }
    // The browser does the rename if there is one, otherwise the application delegate. With
    // neither it counts as failed.
    bool renamed = false;
    if (rootViewController)
        renamed = rootViewController->renameSpreadSheetObject(*sheet, m_sheetName);
    else if (SpreadSheetAppDelegate* owner = delegate())
        renamed = owner->renameSpreadSheet(*sheet, m_sheetName);
    renameFinished(renamed);
}

void EditSheetViewController::renameFinished(bool renamed)
{
    // After a failure m_sheetName keeps the wanted name, and the difference from the display name
    // makes showButtons offer Save.
    if (!renamed)
        return;
    if (rootViewController)
        rootViewController->reloadDelegateData();
    showActivityScreen(false);
    tableView().reloadData();
    m_originalSheetName = m_sheetName;
    if (UINavigationController* navigation = navigationController();
        navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
    UpdateFilenameLabel();
}

// Proposes a free name for the copy in the prompt; the copying itself happens in alertView once
// the name is confirmed.
void EditSheetViewController::copySheet()
{
    if (!sheet || !sheet->filename)
        return;
    Ref<UIAlertView> alert = textEntry(u"Copy Workbook", u"Enter a name for the new workbook", false);
    if (UITextField* field = UITextAlert::textField(*alert)) {
        field->setPlaceholder(Text16(u"<Enter workbook name>"));
        RefPtr<String> proposal = SpreadSheetAppDelegate::getNextCopyFilenameFromName(
            m_sheetName, ExtensionOfEntryPath(sheet->filename->View()), subFolder);
        if (proposal) {
            // The field holds the name alone.
            std::u16string_view name = proposal->View();
            // Cuts the extension off the proposal: "Book 2.xls" with the extension "xls" leaves
            // "Book 2". A proposal that consists of nothing but ".xls" is left alone, as cutting
            // it would empty the field.
            const std::u16string_view extension = ExtensionOfEntryPath(sheet->filename->View());
            if (!extension.empty() && name.size() > extension.size() + 1
                && name.substr(name.size() - extension.size() - 1) == std::u16string(u".") + std::u16string(extension))
                name = name.substr(0, name.size() - extension.size() - 1);
            field->setText(std::u16string(name));
        }
    }
    showAlert(alert, kCopyNameTag);
}

// ---- E-mail -------------------------------------------------------------------------

void EditSheetViewController::emailSheet()
{
    displayComposerSheet();
}

// Lists the container apps that take mail requests in exactly the version spoken here. A missing
// container or mail service gives an empty list, which the caller reports in the same way as no
// mail app.
std::vector<ContainerProvider> EditSheetViewController::mailProviders() const
{
    std::vector<ContainerProvider> out;
    SecureContainer* box = container();
    if (!box)
        return out;
    const ContainerService* mail = box->policy().current()->service("sendEmail");
    if (!mail)
        return out;
    for (const ContainerProvider& provider : box->bus().serviceProviders(mail->identifier, "", 0)) {
        const bool offers
            = std::any_of(provider.services.begin(), provider.services.end(), [&](const ContainerService& s) {
                  return s.version == kServiceVersion && s.identifier == mail->identifier;
              });
        // A provider without an address is reached by its identifier. The same rule is used for
        // spotting duplicates and for sending, so the three must stay alike.
        const std::string& address = provider.address.empty() ? provider.identifier : provider.address;
        if (!offers || address.empty())
            continue;
        // A provider listed twice is offered once.
        if (std::any_of(out.begin(), out.end(),
                [&](const ContainerProvider& p) { return (p.address.empty() ? p.identifier : p.address) == address; }))
            continue;
        out.push_back(provider);
    }
    return out;
}

void EditSheetViewController::displayComposerSheet()
{
    if (!sheet || !sheet->filename)
        return;
    const std::vector<ContainerProvider> providers = mailProviders();
    // No provider gives a notice, a single one is used without asking, and several bring up the
    // chooser.
    if (providers.empty()) {
        tell(u"Unable to send to Vesk email service",
            u"Failed to send the message to a Vesk email service app. Check that the Vesk for Enterprise app or Vesk "
            u"Work app is installed.");
        return;
    }
    if (providers.size() == 1) {
        sendToMailProvider(providers.front());
        return;
    }
    Ref<UIAlertView> chooser
        = UIAlertView::sheetWithTitle(InfoText(u"Please choose email service"), this, nullptr, nullptr, {});
    chooser->addButtonWithTitle(InfoText(u"Cancel"));
    chooser->setCancelButtonIndex(0);
    // The buttons follow the order of the list after Cancel, which is how alertView gets from the
    // button back to the provider.
    for (const ContainerProvider& provider : providers)
        chooser->addButtonWithTitle(provider.name.empty() ? provider.identifier : provider.name);
    showAlert(chooser, kMailChooserTag);
}

void EditSheetViewController::sendToMailProvider(const ContainerProvider& provider)
{
    SecureContainer* box = container();
    if (!box || !sheet || !sheet->filename)
        return;
    const ContainerService* mail = box->policy().current()->service("sendEmail");
    if (!mail)
        return;
    const std::string& address = provider.address.empty() ? provider.identifier : provider.address;
    // The request's answer is the mail app's to tell.
    box->bus().sendRequest(address, mail->identifier, kServiceVersion, "sendEmail", JSONValue::Object(),
        { sheet->filename->UTF8() }, true, nullptr);
}

// ---- Open In ------------------------------------------------------------------------

void EditSheetViewController::sendToDesktopApplication(const std::string& id)
{
    // The caller, sendToApplication, has already made sure of the container, the entry and its
    // path, so they are used here without a test.
    SecureContainer* box = container();
    // The policy first: under data-leakage protection nothing is written
    // outside the container.
    if (box->policy().copyPasteOn() == 1) {
        tell(u"Feature disabled", u"OPEN_IN_NON_SECURE_DIABLED");
        return;
    }
    const std::vector<DesktopApplication> apps
        = DesktopApplications::forMimeType(SpreadSheetObject::mimeTypeFromFileType(sheet->fileType())->UTF8());
    // The list is made anew and searched by id, since the application may have been removed while
    // the menu was up.
    auto app = std::find_if(apps.begin(), apps.end(), [&](const DesktopApplication& a) { return a.id == id; });
    const std::string folder = DesktopApplications::handOverFolder();
    ContainerError error;
    std::optional<std::vector<uint8_t>> bytes = box->fileSystem().readFile(sheet->filename->UTF8(), &error);
    // An application that is gone, a missing hand-over folder and an unreadable file share one
    // message, and nothing has been written by then.
    if (app == apps.end() || folder.empty() || !bytes) {
        tellText(InfoText(u"Open In..."), InfoText(u"The file could not be handed to the application."));
        return;
    }
    // The plain copy stays in the hand-over folder for the application to
    // read; the program empties that folder at its next start.
    const std::string copy = folder + "/" + String::Create(LastComponentOf(sheet->filename->View()))->UTF8();
    // A copy of the same name from before is overwritten. O_NOFOLLOW refuses a symbolic link in
    // its place, O_CLOEXEC keeps the descriptor out of the launched program, and a new file is
    // readable by the user alone.
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    size_t done = 0;
    // A write may take only part of the bytes: if 4096 of 10000 are taken, the next call starts at
    // offset 4096. An interrupted call is repeated, and any other error or a count of 0 ends the
    // loop as failed. An empty file skips the loop and counts as written.
    while (written && done < bytes->size()) {
        const ssize_t n = ::write(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += n > 0 ? size_t(n) : 0;
    }
    // Closed before the launch, so the application finds a finished file.
    if (fd >= 0)
        ::close(fd);
    // The launch is tried only after a complete write. If either fails the copy is removed, so no
    // plain content is left behind for an application that never started.
    if (!written || !DesktopApplications::launch(*app, copy)) {
        ::unlink(copy.c_str());
        tellText(InfoText(u"Open In..."), InfoText(u"The file could not be handed to the application."));
    }
}

bool EditSheetViewController::isTransferServiceProvider(
    const std::string& application, const std::string& service) const
{
    SecureContainer* box = container();
    if (!box)
        return false;
    for (const ContainerProvider& provider : box->bus().serviceProviders(service, "", 0)) {
        // Any version will do here as long as one is given, unlike for mail, where it must match
        // exactly.
        const bool versioned = std::any_of(provider.services.begin(), provider.services.end(),
            [&](const ContainerService& s) { return s.identifier == service && !s.version.empty(); });
        const std::string& address = provider.address.empty() ? provider.identifier : provider.address;
        // Addresses are compared without regard to ASCII case, so the two spellings of an
        // identifier may differ in that.
        if (versioned && !address.empty() && EqualIgnoringASCIICase(address, application))
            return true;
    }
    return false;
}

// Gives the identifiers in the order the menu shows them: the container's own apps first, each
// once, then the desktop's.
std::vector<std::string> EditSheetViewController::openInApplications() const
{
    std::vector<std::string> out;
    SecureContainer* box = container();
    if (!box || !sheet || !sheet->filename)
        return out;
    const std::string extension = String::Create(ExtensionOfEntryPath(sheet->filename->View()))->UTF8();
    for (const ContainerApp& app : box->openInApps(extension))
        if (std::find(out.begin(), out.end(), app.identifier) == out.end())
            out.push_back(app.identifier);
    // Then the desktop's, outside the container, for the file's type.
    const std::string mimeType = SpreadSheetObject::mimeTypeFromFileType(sheet->fileType())->UTF8();
    for (const DesktopApplication& app : DesktopApplications::forMimeType(mimeType))
        out.push_back(kDesktopPrefix + app.id);
    return out;
}

void EditSheetViewController::OpenIn()
{
    SecureContainer* box = container();
    if (!box || !sheet || !sheet->filename)
        return;
    viewWillDisappear(false); // an earlier menu goes first
    // Stored for the answer: the loop below adds one button for each entry in this order, so
    // button n stands for entry n - 1.
    m_menuApps = openInApplications();
    if (m_menuApps.empty()) {
        tell(u"No app found", u"No app was found which is able to open files of this type.");
        return;
    }
    // Held for the rest of the method, because the app pointers looked up in the loop point into
    // these settings.
    std::shared_ptr<const ContainerSettings> settings = box->policy().current();
    Ref<UIAlertView> menu = UIAlertView::sheetWithTitle(InfoText(u"Open In..."), this, nullptr, nullptr, {});
    menu->addButtonWithTitle(InfoText(u"Cancel"));
    menu->setCancelButtonIndex(0);
    const std::vector<DesktopApplication> desktop
        = DesktopApplications::forMimeType(SpreadSheetObject::mimeTypeFromFileType(sheet->fileType())->UTF8());
    for (const std::string& identifier : m_menuApps) {
        if (identifier.starts_with(kDesktopPrefix)) {
            auto it = std::find_if(desktop.begin(), desktop.end(),
                [&](const DesktopApplication& a) { return kDesktopPrefix + a.id == identifier; });
            // An entry that has no name to show, or is no longer found, appears under its
            // identifier, so that the buttons and the list stay in step.
            menu->addButtonWithTitle(it == desktop.end() ? identifier : it->name);
            continue;
        }
        const ContainerApp* app = settings->app(identifier);
        menu->addButtonWithTitle(app && !app->name.empty() ? app->name : identifier);
    }
    showAlert(menu, kOpenInMenuTag);
}

// Tries the routes in a fixed order: a desktop application, a provider of the transfer service, an
// app allowed inside the container, and last an app outside. The policy test stands before the
// last one, so the earlier container routes still work when handing files outside is switched off.
void EditSheetViewController::sendToApplication(const std::string& application)
{
    SecureContainer* box = container();
    if (!box || !sheet || !sheet->filename)
        return;
    m_cachedTargetApplicationBundleId = application;
    const std::string path = sheet->filename->UTF8();
    std::shared_ptr<const ContainerSettings> settings = box->policy().current();
    // Handled first, since a prefixed id is no container identifier and would match none of the
    // checks that follow.
    if (application.starts_with(kDesktopPrefix)) {
        sendToDesktopApplication(application.substr(kDesktopPrefix.size()));
        m_cachedTargetApplicationBundleId.clear();
        return;
    }
    const ContainerService* transfer = settings->service("transferFile");
    if (transfer && isTransferServiceProvider(application, transfer->identifier)) {
        box->bus().sendRequest(application, transfer->identifier, kServiceVersion, "transferFile", JSONValue::Object(),
            { path }, true, nullptr);
    } else if (box->maySendToApp(application)) {
        // An app inside the container takes the file through the bus as
        // the secure-documents service hands it over.
        const ContainerService* edit = settings->service("editFile");
        // Without an edit service in the settings nothing is sent; the app is not passed on to the
        // outside route instead.
        if (edit)
            box->bus().sendRequest(application, edit->identifier, kServiceVersion, "editFile", JSONValue::Object(),
                { path }, true, nullptr);
    } else if (box->policy().copyPasteOn() == 1) {
        tell(u"Feature disabled", u"OPEN_IN_NON_SECURE_DIABLED");
    } else {
        // A refusal on this route is written to the log and not shown to the person.
        ContainerError error;
        if (!box->sendToOutsideApp(application, path, &error))
            ContainerLog("open in: " + error.message);
    }
    m_cachedTargetApplicationBundleId.clear();
}

} // namespace kelmo
