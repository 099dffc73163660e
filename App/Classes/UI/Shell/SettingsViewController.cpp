/*
 * Shows the app's settings as a grouped table and writes each change to the app delegate or the
 * regional defaults at once. Section titles drive the table: sectionOf maps a title key to its
 * index, and row counts, cell contents and selection all branch on it. Cells and their controls
 * are built once per position and kept, while configure refreshes their texts on each request.
 * Switch and segment changes run a handler directly; multiple choices go through a pushed chooser
 * whose exit action calls back into this screen. Callbacks that hold a raw pointer to the screen
 * also carry a weak life flag and test it first.
 */
#include "SettingsViewController.h"

#include "EngineDefaultsBootstrap.h"
#include "SpreadSheetAppDelegate.h"

#include "App/BundleInfo.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageView/SelectionHandleImage.h"
#include "App/Classes/UI/Browser/GenericFileViewController.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/Helpers/EngineDefaults.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo {

namespace {

// The separator kind is a template argument because the action is a plain function pointer and can
// capture nothing. The sender's value is a character code, so the cast gives back the chosen
// character.
template <SettingsViewController::Separator kWhich>
void SeparatorChosen(Object* target, GenericChooserViewController& sender)
{
    if (auto* screen = dynamic_cast<SettingsViewController*>(target))
        screen->chooseSeparator(kWhich, char16_t(sender.value()));
}

std::u16string Text16(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

std::string Text(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// Section kinds, by their title keys.
constexpr const char16_t* kSleepSection = u"Sleep Options";
constexpr const char16_t* kViewingSection = u"Viewing Options";
constexpr const char16_t* kRegionalSection = u"Regional Options";
constexpr const char16_t* kNewDocumentsSection = u"Options for New Documents";
constexpr const char16_t* kNewSpreadsheetsSection = u"Options for New Spreadsheets";
constexpr const char16_t* kNewPresentationsSection = u"Options for New Presentations";
constexpr const char16_t* kSavingSection = u"Saving Options";
constexpr const char16_t* kLegalSection = u"Legal";

// Holds the one reference behind shared() and forget(). The function-local static is made on first
// use, so it does not depend on the start order of other globals.
RefPtr<SettingsViewController>& SharedScreen()
{
    static RefPtr<SettingsViewController> screen;
    return screen;
}

// One row of the legal section. resource is the file name without ".pdf", used both to find the
// document and to name its temporary copy; rowKey labels the row and titleKey the viewer or alert.
struct LegalDocument {
    const char* resource;
    const char16_t* rowKey;
    const char16_t* titleKey;
};

// Built afresh from the switches on each call. Row counts, cell texts and taps index into this
// list, so the switches should not change while the table is showing: with only privacy and oss
// on, row 0 is privacy.
std::vector<LegalDocument> ListedLegalDocuments()
{
    std::vector<LegalDocument> out;
    const SettingsViewController::LegalSwitches& on = SettingsViewController::legalSwitches();
    if (on.eula)
        out.push_back({ "eula", u"End user license", u"End User License Agreement" });
    if (on.privacy)
        out.push_back({ "privacy", u"Privacy policy", u"Privacy Policy" });
    if (on.oss)
        out.push_back({ "oss", u"Open source statement", u"Open Source Statement" });
    return out;
}

} // namespace

std::optional<std::string_view> SettingsViewController::LegalDocumentBytes(const std::string& resource)
{
    // Written at build time beside the app's generated pictures.
    const std::string wanted = resource + ".pdf";
    // The table may be null and otherwise ends at an entry without a name. Names are compared by
    // last component, so a picture folder in front does not matter, and the first match wins over
    // the bundle. The returned view owns nothing.
    for (const EmbeddedResource* r = GeneratedAppImages(); r && r->name; ++r) {
        const std::string_view path(r->name);
        const size_t slash = path.rfind('/');
        if (path.substr(slash == std::string_view::npos ? 0 : slash + 1) == wanted)
            return std::string_view(r->data, r->size);
    }
    return Bundle::Resource(resource, "pdf");
}

// One set of switches for the whole process, handed out by mutable reference. Set them before the
// first call to sectionHeaders, which decides once whether the legal section exists.
SettingsViewController::LegalSwitches& SettingsViewController::legalSwitches()
{
    static LegalSwitches switches;
    return switches;
}

// Created on the first call and kept alive by the static reference. After forget() the next call
// makes a new screen, so callers should not store the returned reference across that.
SettingsViewController& SettingsViewController::shared()
{
    RefPtr<SettingsViewController>& screen = SharedScreen();
    if (!screen) {
        // adoptRef takes over the reference the new object starts with; taking another would leave
        // one that nobody releases.
        screen = adoptRef(new SettingsViewController());
        screen->title = Text(u"Settings");
    }
    return *screen;
}

void SettingsViewController::forget()
{
    SharedScreen() = nullptr;
}

// Clearing the flag first turns off the switch, gesture and timer callbacks, which hold this
// object as a raw pointer. Their weak pointer covers the time after the flag itself is gone, and
// the false value covers the time during destruction.
SettingsViewController::~SettingsViewController()
{
    *m_alive = false;
    // The field may outlive this screen if something else holds a reference, and it must not call
    // back into a destroyed delegate.
    if (m_maxRecent)
        m_maxRecent->setDelegate(nullptr);
}

// An explicitly set delegate wins over the shared one. The result can still be null, which is why
// callers test it and fall back to fixed defaults.
SpreadSheetAppDelegate* SettingsViewController::delegate() const
{
    return appDelegate ? appDelegate : SpreadSheetAppDelegate::shared();
}

// Settings that change how files are listed end here. The browser reloads itself when the root
// controller is one; otherwise the delegate is asked, and with neither nothing happens.
void SettingsViewController::reloadBrowser()
{
    if (auto* browser = dynamic_cast<RootViewController*>(rootViewController))
        browser->reloadDelegateData();
    else if (SpreadSheetAppDelegate* owner = delegate())
        owner->reloadData();
}

// ---- Building ---------------------------------------------------------------------

void SettingsViewController::loadView()
{
    DarkTintedTableViewController::loadView();
    tableView().setBackgroundColor(UITableView::groupedBackgroundColor());
    // viewIfLoaded avoids building the parent's view just to measure it; without one, this
    // screen's own width serves.
    const double parentWidth = parentViewController() && parentViewController()->viewIfLoaded()
        ? parentViewController()->viewIfLoaded()->bounds().width
        : view()->bounds().width;
    // Leaves 20 points on either side in total 40: a 320-point parent gives 280. Very narrow
    // parents give 0 instead of a negative width.
    const double width = std::max(parentWidth - 40, 0.0);
    Ref<UIView> footer = UIView::Create({ 10, 0, width, 30 });
    m_versionLabel = UILabel::Create({ 0, 0, width, 30 });
    m_versionLabel->setNumberOfLines(2);
    m_versionLabel->setFont(Font::CreateWithUTF8("ArialMT", 11));
    m_versionLabel->setTextAlignment(StringDrawing::Alignment::kCenter);
    // The gesture recognizer below sits on the label, so the label has to accept touches.
    m_versionLabel->setUserInteractionEnabled(true);
    std::weak_ptr<bool> alive = m_alive;
    SettingsViewController* self = this;
    Ref<UITapGestureRecognizer> taps = UITapGestureRecognizer::Create([self, alive](UIGestureRecognizer& tap) {
        // The gesture acts once it has ended, so one run of taps changes the text once.
        if (auto live = alive.lock(); live && *live && tap.state() == UIGestureRecognizerState::kEnded)
            self->versionDoubleClick();
    });
    // Ten taps are needed, whatever the handler's name suggests.
    taps->numberOfTapsRequired = 10;
    m_versionLabel->addGestureRecognizer(taps);
    footer->addSubview(*m_versionLabel);
    tableView().setTableFooterView(footer.get());
    // Has to follow the creation of the label, because it returns at once when there is none.
    updateVersionLabel();
    // The separators being edited: the stored ones while customising, else
    // the locale's.
    EngineDefaultsBootstrap::getLocalSettings(&dateSeparator, &decimalSeparator, &listSeparator, &thousandSeparator);
}

void SettingsViewController::viewDidLoad()
{
    DarkTintedTableViewController::viewDidLoad();
    setModernTintColor(*view(), darkTintColor());
}

void SettingsViewController::viewWillAppear(bool animated)
{
    DarkTintedTableViewController::viewWillAppear(animated);
    // The toolbar belongs to the navigation controller and is shared with other screens, so its
    // visibility is set again on each appearance.
    if (UINavigationController* navigation = navigationController())
        navigation->setToolbarHidden(toolbarItems.empty());
}

const std::vector<std::u16string>& SettingsViewController::sectionHeaders()
{
    if (m_sectionsBuilt)
        return m_sectionHeaders;
    // The titles are built once and kept, which fixes both their language and the section indexes
    // for the life of this screen. The cached cells depend on that, being keyed by section index.
    m_sectionsBuilt = true;
    // The passcode lock is not part of this build: its section is left out.
    for (const char16_t* key : { kSleepSection, kViewingSection, kRegionalSection, kNewDocumentsSection,
             kNewSpreadsheetsSection, kNewPresentationsSection, kSavingSection })
        m_sectionHeaders.push_back(Text16(key));
    // Legal comes last, so leaving it out does not shift the other sections: saving is index 6
    // either way.
    if (!ListedLegalDocuments().empty())
        m_sectionHeaders.push_back(Text16(kLegalSection));
    return m_sectionHeaders;
}

// Compares translated titles, not keys, so two sections must not translate to the same text, or
// both keys would find the first one. A section that is left out gives -1, which matches no index
// the table asks about.
long SettingsViewController::sectionOf(const char16_t* titleKey)
{
    const std::vector<std::u16string>& headers = sectionHeaders();
    auto it = std::find(headers.begin(), headers.end(), Text16(titleKey));
    return it == headers.end() ? -1 : long(it - headers.begin());
}

long SettingsViewController::numberOfSectionsInTableView(UITableView&)
{
    return long(sectionHeaders().size());
}

std::optional<std::u16string> SettingsViewController::titleForHeaderInSection(UITableView&, long section)
{
    const std::vector<std::u16string>& headers = sectionHeaders();
    if (section < 0 || size_t(section) >= headers.size())
        return std::nullopt;
    return headers[size_t(section)];
}

// These counts must agree with the row numbers in configure, willSelectRowAtIndexPath and
// didSelectRowAtIndexPath. Two of them vary: the sixth viewing row, the maximum count, appears
// while recent files are shown, and the four separator rows while customising. The handlers of
// those switches therefore reload the table.
long SettingsViewController::numberOfRowsInSection(UITableView&, long section)
{
    SpreadSheetAppDelegate* owner = delegate();
    if (section == sectionOf(kSleepSection))
        return 1;
    if (section == sectionOf(kViewingSection))
        return owner && owner->getShowRecentFiles() ? 6 : 5;
    if (section == sectionOf(kRegionalSection))
        return getCustomiseFormatSettings() ? 5 : 1;
    if (section == sectionOf(kNewDocumentsSection))
        return 2;
    if (section == sectionOf(kNewSpreadsheetsSection) || section == sectionOf(kNewPresentationsSection)
        || section == sectionOf(kSavingSection))
        return 1;
    if (section == sectionOf(kLegalSection))
        return long(ListedLegalDocuments().size());
    return 0;
}

// ---- Cells -------------------------------------------------------------------------

Ref<UISwitch> SettingsViewController::makeSwitch(bool on, void (SettingsViewController::*handler)())
{
    // The state is set before the target is attached, so the starting value cannot run the handler
    // and store itself again.
    Ref<UISwitch> control = UISwitch::Create();
    control->setOn(on);
    std::weak_ptr<bool> alive = m_alive;
    SettingsViewController* self = this;
    control->addTarget(
        this,
        [self, alive, handler](UIControl&, UIEvent*) {
            // handler is a pointer to a member function, called on the raw pointer only after the
            // flag proves the screen still alive.
            if (auto live = alive.lock(); live && *live)
                (self->*handler)();
        },
        kUIControlEventValueChanged);
    return control;
}

// The same arrangement as makeSwitch, for a choice of two. selected is a segment index, so callers
// convert the stored format to an index first and the handler converts it back.
Ref<UISegmentedControl> SettingsViewController::makeSegments(
    const char16_t* first, const char16_t* second, int32_t selected, void (SettingsViewController::*handler)())
{
    Ref<UISegmentedControl> control = UISegmentedControl::CreateWithTitles({ first, second }, { 0, 0, 140, 34 });
    control->setSelectedSegmentIndex(selected);
    std::weak_ptr<bool> alive = m_alive;
    SettingsViewController* self = this;
    control->addTarget(
        this,
        [self, alive, handler](UIControl&, UIEvent*) {
            if (auto live = alive.lock(); live && *live)
                (self->*handler)();
        },
        kUIControlEventValueChanged);
    return control;
}

void SettingsViewController::setupCell(UITableViewCell& cell, const std::u16string& text)
{
    // The value label is found again by its tag, so configuring a cell repeatedly changes the text
    // instead of stacking labels.
    auto* label = dynamic_cast<UILabel*>(cell.contentView().viewWithTag(kValueLabelTag));
    if (!label) {
        const double width = view()->bounds().width;
        // Takes the right half, less room for the arrow: at width 320 it starts at 150 + 10 = 160
        // and is 150 - 40 = 110 wide and 28 high.
        Ref<UILabel> made
            = UILabel::Create({ (width - 20) / 2 + 10, 8, std::max((width - 20) / 2 - 40, 0.0), 44 - 16 });
        made->setTag(kValueLabelTag);
        made->setTextAlignment(StringDrawing::Alignment::kRight);
        made->setAdjustsFontSizeToFitWidth(true);
        cell.contentView().addSubview(made);
        cell.setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
        label = made.get();
    }
    label->setText(text);
}

RefPtr<UITableViewCell> SettingsViewController::cellForRowAtIndexPath(UITableView&, UIIndexPath path)
{
    // One cell per position, made once: its control reads its setting once.
    auto found = m_cells.find({ path.section, path.row });
    // A miss builds the cell and its title label and enters both maps under the same key. The at()
    // lookup below throws when the label is missing, so the two maps must be filled together.
    if (found == m_cells.end()) {
        Ref<UITableViewCell> cell = UITableViewCell::Create(
            UITableViewCellStyle::kValue1, "s" + std::to_string(path.section) + "r" + std::to_string(path.row));
        const double width = view()->bounds().width;
        // Leaves 145 points for the control on the right: a 320-point view gives a title of 175.
        Ref<UILabel> label = UILabel::Create({ 20, 0, std::floor(std::max(width - 145, 0.0)), 44 });
        label->setFont(Font::CreateWithUTF8("", 17, 2));
        label->setAdjustsFontSizeToFitWidth(true);
        cell->contentView().addSubview(label);
        m_titles.emplace(std::make_pair(path.section, path.row), label);
        found = m_cells.emplace(std::make_pair(path.section, path.row), cell).first;
    }
    // Runs for cached cells too, so texts that depend on settings are current after a reload.
    configure(*found->second, m_titles.at({ path.section, path.row }).get(), path.section, path.row);
    return found->second.get();
}

// Fills the cell for one position. It is called again on each reload, so controls are created only
// while their member is null, and later calls merely attach them again. A control therefore keeps
// the state the user gave it, and a setting changed elsewhere does not move it.
void SettingsViewController::configure(UITableViewCell& cell, UILabel* title, long section, long row)
{
    SpreadSheetAppDelegate* owner = delegate();
    // Tolerates a missing title label, in which case the row simply has no name text.
    auto setTitle = [&](const char16_t* key) {
        if (title)
            title->setText(Text16(key));
    };
    // Rows that carry a control are not meant to highlight, since a touch on the control is what
    // changes the setting.
    auto accessory = [&](UIView& control) {
        cell.setAccessoryView(&control);
        cell.setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    };
    if (section == sectionOf(kSleepSection)) {
        setTitle(u"Enable sleep");
        // The switch shows the opposite of the stored flag, which says that sleep is prevented;
        // sleepChanged inverts it again on the way back. Without a delegate it starts off.
        if (!m_sleep)
            m_sleep = makeSwitch(owner && !owner->getPreventSleep(), &SettingsViewController::sleepChanged);
        accessory(*m_sleep);
    } else if (section == sectionOf(kViewingSection)) {
        const bool recent = owner && owner->getShowRecentFiles();
        switch (row) {
        case 0:
            setTitle(u"Show file extensions");
            if (!m_fileExtensions)
                m_fileExtensions = makeSwitch(
                    owner && owner->getShowFileExtensions(), &SettingsViewController::fileExtensionsChanged);
            accessory(*m_fileExtensions);
            break;
        case 1:
            setTitle(u"SHOW_INVISIBLE_FILES");
            if (!m_showHidden)
                m_showHidden
                    = makeSwitch(owner && owner->getShowHiddenFiles(), &SettingsViewController::showHiddenFilesChanged);
            accessory(*m_showHidden);
            break;
        case 2:
            setTitle(u"SHOW_FILE_SIZES");
            if (!m_showSizes)
                m_showSizes = makeSwitch(owner && owner->getShowSizes(), &SettingsViewController::showSizesChanged);
            accessory(*m_showSizes);
            break;
        case 3:
            setTitle(u"Sort by");
            // The text is derived anew on each pass, which is how a choice made in the chooser
            // becomes visible. 1, the value for sorting by name, stands in when there is no
            // delegate.
            setupCell(cell, sortTextFromCurrentSort(owner ? owner->getSortType() : 1));
            break;
        case 4:
            setTitle(u"Show recent files");
            if (!m_showRecent)
                m_showRecent = makeSwitch(recent, &SettingsViewController::showRecentFilesChanged);
            accessory(*m_showRecent);
            break;
        case 5: {
            setTitle(u"Max recent files");
            if (!m_maxRecent) {
                // At a cell width of 320 the field starts at 250 and is 50 wide, leaving 20 points
                // to the edge.
                m_maxRecent = UITextField::Create({ std::max(cell.bounds().width - 70, 0.0), 7, 50, 30 });
                m_maxRecent->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
                m_maxRecent->layer().setCornerRadius(5);
                // An empty 5-point view that keeps the right-aligned digits off the rounded edge.
                m_maxRecent->setRightView(UIView::Create({ 0, 0, 5, 5 }));
                m_maxRecent->setRightViewMode(UITextFieldViewMode::kAlways);
                m_maxRecent->setTextAlignment(StringDrawing::Alignment::kRight);
                m_maxRecent->keyboardType = UIKeyboardType::kNumberPad;
                m_maxRecent->returnKeyType = UIReturnKeyType::kDone;
                m_maxRecent->autocorrectionType = UITextAutocorrectionType::kNo;
                m_maxRecent->autocapitalizationType = UITextAutocapitalizationType::kNone;
                // The typed number reaches the setting through the end-of-editing callback, so
                // without this delegate it would be lost. The destructor undoes the link.
                m_maxRecent->setDelegate(this);
                m_maxRecent->setText(
                    String::CreateFromUTF8Lossy(std::to_string(owner ? owner->getMaxRecentFiles() : 5))->Str());
                cell.contentView().addSubview(*m_maxRecent);
            }
            // Colour and touch follow the recent-files setting on each pass, unlike the text,
            // which is set when the field is made.
            const GraphicsColor colour = recent ? GraphicsColor { 0, 0, 0, 1 } : GraphicsColor { 0.75, 0.75, 0.75, 1 };
            m_maxRecent->setTextColor(colour);
            m_maxRecent->setUserInteractionEnabled(recent);
            if (title)
                title->setTextColor(colour);
            cell.setSelectionStyle(UITableViewCellSelectionStyle::kNone);
            break;
        }
        default:
            break;
        }
    } else if (section == sectionOf(kRegionalSection)) {
        // Shared by three of the separator rows. setupCell has to run first, because it creates
        // the tagged label whose font is then enlarged to make a lone comma or dot readable.
        auto separatorRow = [&](const char16_t* key, char16_t value) {
            cell.textLabel().setText(Text16(key));
            setupCell(cell, std::u16string(1, value));
            if (auto* label = dynamic_cast<UILabel*>(cell.contentView().viewWithTag(kValueLabelTag)))
                label->setFont(Font::CreateWithUTF8("Arial-BoldMT", 24));
        };
        switch (row) {
        case 0:
            setTitle(u"Customize");
            // The stored state gives the starting position; from then on
            // saveRegionalFormatSettings reads this switch.
            if (!m_customise)
                m_customise
                    = makeSwitch(getCustomiseFormatSettings(), &SettingsViewController::customiseRegionalChanged);
            accessory(*m_customise);
            break;
        case 1:
            setTitle(u"Date separator");
            setupCell(cell, std::u16string(1, dateSeparator));
            if (auto* label = dynamic_cast<UILabel*>(cell.contentView().viewWithTag(kValueLabelTag)))
                label->setFont(Font::CreateWithUTF8("Arial-BoldMT", 24));
            break;
        case 2:
            separatorRow(u"Decimal separator", decimalSeparator);
            break;
        case 3:
            separatorRow(u"List separator", listSeparator);
            break;
        case 4:
            separatorRow(u"1000 separator", thousandSeparator);
            break;
        default:
            break;
        }
    } else if (section == sectionOf(kNewDocumentsSection)) {
        if (row == 0) {
            setTitle(u"Documents");
            // The stored format number is turned into a segment index here, and
            // newDocFormatChanged does the reverse.
            if (!m_docFormat)
                m_docFormat = makeSegments(u"DOC", u"DOCX",
                    indexFromNewDocumentFormat(owner ? owner->getNewDocumentFormat() : 9),
                    &SettingsViewController::newDocFormatChanged);
            accessory(*m_docFormat);
        } else {
            setTitle(u"Paper Size");
            // With no delegate the size is 0, which displays as US Letter.
            setupCell(cell, paperSizeStringFromPaperSize(owner ? owner->getDefaultPaperSize() : 0));
        }
    } else if (section == sectionOf(kNewSpreadsheetsSection)) {
        setTitle(u"Spreadsheets");
        if (!m_xlsFormat)
            m_xlsFormat = makeSegments(u"XLS", u"XLSX",
                indexFromNewSpreadsheetFormat(owner ? owner->getNewSpreadsheetFormat() : 11),
                &SettingsViewController::newXLSFormatChanged);
        accessory(*m_xlsFormat);
    } else if (section == sectionOf(kNewPresentationsSection)) {
        setTitle(u"Presentations");
        if (!m_pptFormat)
            m_pptFormat = makeSegments(u"PPT", u"PPTX",
                indexFromNewPresentationFormat(owner ? owner->getNewPresentationFormat() : 10),
                &SettingsViewController::newPPTFormatChanged);
        accessory(*m_pptFormat);
    } else if (section == sectionOf(kSavingSection)) {
        setTitle(u"Auto save");
        if (!m_autoSave)
            m_autoSave = makeSwitch(owner && !owner->autoSaveDisabled(), &SettingsViewController::autoSaveChanged);
        accessory(*m_autoSave);
    } else if (section == sectionOf(kLegalSection)) {
        const std::vector<LegalDocument> documents = ListedLegalDocuments();
        // The list is rebuilt for each cell, so the row is checked against its present length
        // before use.
        if (row >= 0 && size_t(row) < documents.size()) {
            cell.textLabel().setText(Text16(documents[size_t(row)].rowKey));
            cell.setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
        }
    }
}

// Returning nothing refuses the selection. The rows allowed here are the ones
// didSelectRowAtIndexPath acts on: sort order, the four separators, paper size and the legal
// documents. A new tappable row has to be added in both places.
std::optional<UIIndexPath> SettingsViewController::willSelectRowAtIndexPath(UITableView&, UIIndexPath path)
{
    const bool selectable = (path.section == sectionOf(kViewingSection) && path.row == 3)
        || (path.section == sectionOf(kRegionalSection) && path.row >= 1 && path.row <= 4)
        || (path.section == sectionOf(kNewDocumentsSection) && path.row == 1)
        || path.section == sectionOf(kLegalSection);
    if (!selectable)
        return std::nullopt;
    return path;
}

void SettingsViewController::didSelectRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    // Cleared at once, so the row is not still highlighted when the user returns from the pushed
    // screen.
    table.deselectRowAtIndexPath(path, true);
    SpreadSheetAppDelegate* owner = delegate();
    if (path.section == sectionOf(kViewingSection) && path.row == 3) {
        Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
        chooser->title = Text(u"File sort options");
        chooser->setValue(owner ? owner->getSortType() : 1);
        std::vector<Ref<SelectionObject>> rows;
        // The numbers are the stored sort types and must match sortTextFromCurrentSort, which
        // turns 2 and 3 back into the same texts and treats the rest as by name.
        for (const auto& [key, value] : std::initializer_list<std::pair<const char16_t*, int32_t>> {
                 { u"Name", 1 }, { u"Modified Time", 2 }, { u"Size", 3 } })
            rows.push_back(SelectionObject::selectionObjectWithName(*String::Create(Text16(key)), value));
        chooser->setSelections(std::move(rows));
        // The lambda captures nothing; it reaches this screen through the target that pushChooser
        // sets, and the cast ignores a target of another type.
        chooser->setExitPageAction([](Object* target, GenericChooserViewController& sender) {
            if (auto* screen = dynamic_cast<SettingsViewController*>(target))
                screen->setSortOption(sender.value());
        });
        pushChooser(chooser);
    } else if (path.section == sectionOf(kNewDocumentsSection) && path.row == 1) {
        Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
        chooser->title = Text(u"Choose paper size");
        chooser->setValue(owner ? owner->getDefaultPaperSize() : 0);
        std::vector<Ref<SelectionObject>> rows;
        // Covers the sizes paperSizeStringFromPaperSize can name, 0 to 3. A new size needs a case
        // there and a higher bound here.
        for (int32_t size = 0; size < 4; ++size)
            rows.push_back(
                SelectionObject::selectionObjectWithName(*String::Create(paperSizeStringFromPaperSize(size)), size));
        chooser->setSelections(std::move(rows));
        chooser->setExitPageAction([](Object* target, GenericChooserViewController& sender) {
            if (auto* screen = dynamic_cast<SettingsViewController*>(target))
                screen->setPaperSize(sender.value());
        });
        pushChooser(chooser);
    } else if (path.section == sectionOf(kRegionalSection) && path.row >= 1 && path.row <= 4) {
        // Both tables follow the row order of the regional section, shifted by one because row 0
        // is the switch: row 1 gives index 0, the date, and row 4 gives index 3, the thousands.
        // The row test above keeps the index in range.
        static constexpr Separator kinds[]
            = { Separator::kDate, Separator::kDecimal, Separator::kList, Separator::kThousand };
        static constexpr const char16_t* titles[]
            = { u"Date separator", u"Decimal separator", u"List separator", u"1000 separator" };
        openSeparatorChooser(kinds[path.row - 1], titles[path.row - 1]);
    } else if (path.section == sectionOf(kLegalSection)) {
        const std::vector<LegalDocument> documents = ListedLegalDocuments();
        if (path.row >= 0 && size_t(path.row) < documents.size())
            showLegalDocument(documents[size_t(path.row)].resource, documents[size_t(path.row)].titleKey);
    }
}

// Common end of the chooser paths. The target must be set for the exit action to find this screen,
// and the chooser is remembered so that the handlers can tell whether it is still on top before
// popping.
void SettingsViewController::pushChooser(Ref<GenericChooserViewController> chooser)
{
    chooser->setExitPageTarget(this);
    m_chooser = chooser.get();
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(*chooser, true);
}

void SettingsViewController::openSeparatorChooser(Separator which, const char16_t* titleKey)
{
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    chooser->title = Text(titleKey);
    // Each choice pairs the character shown with its code as the chooser's value: '/' is 47, ';'
    // is 59. chooseSeparator gets the code back as a character.
    std::vector<std::pair<char16_t, int32_t>> choices;
    char16_t current = 0;
    switch (which) {
    case Separator::kDate:
        choices = { { u'/', 47 }, { u'-', 45 }, { u'.', 46 } };
        current = dateSeparator;
        break;
    case Separator::kDecimal:
        choices = { { u'.', 46 }, { u',', 44 } };
        current = decimalSeparator;
        break;
    case Separator::kList:
        choices = { { u';', 59 }, { u',', 44 } };
        current = listSeparator;
        break;
    case Separator::kThousand:
        choices = { { u',', 44 }, { u'.', 46 }, { u'\'', 39 } };
        current = thousandSeparator;
        break;
    }
    // The current separator is passed as its code too, so it can equal one of the choice values
    // and be marked as chosen.
    chooser->setValue(current);
    std::vector<Ref<SelectionObject>> rows;
    for (const auto& [shown, value] : choices)
        rows.push_back(SelectionObject::selectionObjectWithName(*String::Create(std::u16string(1, shown)), value));
    chooser->setSelections(std::move(rows));
    // The chooser calls back through a plain function: one per separator.
    static constexpr GenericChooserViewController::Action kChosen[] = {
        &SeparatorChosen<SettingsViewController::Separator::kDate>,
        &SeparatorChosen<SettingsViewController::Separator::kDecimal>,
        &SeparatorChosen<SettingsViewController::Separator::kList>,
        &SeparatorChosen<SettingsViewController::Separator::kThousand>,
    };
    // The enumerator's value is the index, so the table above must list the functions in the order
    // of the enumerators, which must count from 0.
    chooser->setExitPageAction(kChosen[static_cast<size_t>(which)]);
    pushChooser(chooser);
}

// ---- Texts -------------------------------------------------------------------------

std::u16string SettingsViewController::sortTextFromCurrentSort(int32_t sortType)
{
    // Values other than 2 and 3, including unknown ones, read as sorting by name.
    switch (sortType) {
    case 2:
        return Text16(u"Modified Time");
    case 3:
        return Text16(u"Size");
    default:
        return Text16(u"Name");
    }
}

// The two US sizes are translated, while A4 and A5 are used as they stand. An unknown size gives
// an empty text.
std::u16string SettingsViewController::paperSizeStringFromPaperSize(int32_t size)
{
    switch (size) {
    case 0:
        return Text16(u"US Letter");
    case 1:
        return Text16(u"US Legal");
    case 2:
        return u"A4";
    case 3:
        return u"A5";
    default:
        return {};
    }
}

// Collects the ASCII digits and skips everything else: "1a2" gives 12 and "0" gives 0. Text
// without a digit gives nothing, which the caller must tell apart from zero.
std::optional<int64_t> SettingsViewController::digitsOf(std::u16string_view text)
{
    std::optional<int64_t> value;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            continue;
        // The limit is tested before multiplying, because signed overflow is undefined. Once the
        // value has reached the maximum, further digits leave it there.
        const int64_t digit = c - u'0';
        const int64_t so = value.value_or(0);
        // Saturates: twenty digits are simply very many.
        value = so > (std::numeric_limits<int64_t>::max() - digit) / 10 ? std::numeric_limits<int64_t>::max()
                                                                        : so * 10 + digit;
    }
    return value;
}

// ---- Handlers ----------------------------------------------------------------------

void SettingsViewController::sleepChanged()
{
    // Inverted, since the switch says that sleep is allowed and the setting says that it is
    // prevented.
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->setPreventSleep(!m_sleep->isOn());
}

void SettingsViewController::fileExtensionsChanged()
{
    // The setting is stored before the browser reloads, so the reload already sees the new value.
    // The two handlers after this one keep the same order.
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->setShowFileExtensions(m_fileExtensions->isOn());
    reloadBrowser();
}

void SettingsViewController::showHiddenFilesChanged()
{
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->setShowHiddenFiles(m_showHidden->isOn());
    reloadBrowser();
}

void SettingsViewController::showSizesChanged()
{
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->setShowSizes(m_showSizes->isOn());
    reloadBrowser();
}

void SettingsViewController::showRecentFilesChanged()
{
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->setShowRecentFiles(m_showRecent->isOn());
    reloadBrowser();
    // Adds or removes the row for the maximum count, whose presence depends on the setting just
    // stored.
    tableView().reloadData();
}

void SettingsViewController::customiseRegionalChanged()
{
    // The flag is written first, then the matching separators, and last the table reloads, because
    // the row count reads the stored flag to show five rows or one.
    setCustomiseFormatSettings(m_customise->isOn());
    saveRegionalFormatSettings();
    tableView().reloadData();
}

void SettingsViewController::saveRegionalFormatSettings()
{
    // The switch decides when it exists; before its row has been built the stored flag does. While
    // customising, the four separators are written as date, decimal, list, thousand, the order in
    // which loadView reads them. Otherwise the default format is set up and the edited separators
    // are not stored.
    if (m_customise ? m_customise->isOn() : getCustomiseFormatSettings())
        EngineDefaultsBootstrap::setLocalSettings(dateSeparator, decimalSeparator, listSeparator, thousandSeparator);
    else
        EngineDefaultsBootstrap::setupDefaultDateTimeFormat();
}

void SettingsViewController::autoSaveChanged()
{
    // Inverted like the sleep switch: on means that auto save is not disabled.
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->setAutoSaveDisabled(!m_autoSave->isOn());
}

void SettingsViewController::newDocFormatChanged()
{
    const int32_t type = documentFormatFromIndex(int32_t(m_docFormat->selectedSegmentIndex()));
    // A negative type means the index gave no format, and the stored one is then left as it is.
    if (SpreadSheetAppDelegate* owner = delegate(); owner && type >= 0)
        owner->setNewDocumentFormat(type);
}

void SettingsViewController::newXLSFormatChanged()
{
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->setNewSpreadsheetFormat(spreadsheetFormatFromIndex(int32_t(m_xlsFormat->selectedSegmentIndex())));
}

void SettingsViewController::newPPTFormatChanged()
{
    const int32_t type = presentationFormatFromIndex(int32_t(m_pptFormat->selectedSegmentIndex()));
    if (SpreadSheetAppDelegate* owner = delegate(); owner && type >= 0)
        owner->setNewPresentationFormat(type);
}

// Called by the chooser's exit action with the selected value. The setting is stored first, so
// that the browser and this table both reload with the new order.
void SettingsViewController::setSortOption(int32_t value)
{
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->setSortType(value);
    // Pops only while the chooser is the top screen. If it has already gone, a pop here would
    // remove another screen, possibly this one.
    if (UINavigationController* navigation = navigationController();
        navigation && m_chooser && navigation->topViewController() == m_chooser.get())
        navigation->popViewControllerAnimated(true);
    reloadBrowser();
    tableView().reloadData();
}

void SettingsViewController::setPaperSize(int32_t value)
{
    if (SpreadSheetAppDelegate* owner = delegate())
        owner->setDefaultPaperSize(value);
    if (UINavigationController* navigation = navigationController();
        navigation && m_chooser && navigation->topViewController() == m_chooser.get())
        navigation->popViewControllerAnimated(true);
    // Reloading makes configure fetch the new paper size for its row.
    tableView().reloadData();
}

void SettingsViewController::chooseSeparator(Separator which, char16_t value)
{
    // Each choice keeps the four apart: a date, decimal or list separator
    // equal to another would make numbers and dates ambiguous.
    switch (which) {
    // "/" brings the "." decimal and "," list with it. "." acts only when the decimal is also ".":
    // from date "/", decimal ".", list ",", thousand "," it ends at ".", ",", ";", ".". "-"
    // changes just the date.
    case Separator::kDate:
        dateSeparator = value;
        if (value == u'/') {
            listSeparator = u',';
            decimalSeparator = u'.';
            if (thousandSeparator == u'.')
                thousandSeparator = u',';
        } else if (value == u'.') {
            if (decimalSeparator == u'.') {
                decimalSeparator = u',';
                listSeparator = u';';
                if (thousandSeparator == u',')
                    thousandSeparator = u'.';
            }
        }
        break;
    // The other separators give way to the new decimal. Choosing "," with "," for both list and
    // thousand turns them into ";" and "."; choosing "." moves a "." date to "/" and a "."
    // thousand to ",".
    case Separator::kDecimal:
        decimalSeparator = value;
        if (value == u'.') {
            if (dateSeparator == u'.')
                dateSeparator = u'/';
            if (thousandSeparator == u'.')
                thousandSeparator = u',';
        } else if (value == u',') {
            if (thousandSeparator == u',')
                thousandSeparator = u'.';
            if (listSeparator == u',')
                listSeparator = u';';
        }
        break;
    // Only "," against a "," decimal needs more changes. The decimal then becomes ".", which in
    // turn pushes a "." date to "/" and a "." thousand to ",". ";" changes nothing else.
    case Separator::kList:
        listSeparator = value;
        if (value == u',' && decimalSeparator == u',') {
            decimalSeparator = u'.';
            if (dateSeparator == u'.')
                dateSeparator = u'/';
            if (thousandSeparator == u'.')
                thousandSeparator = u',';
        }
        break;
    // The thousand separator fixes the decimal: "," goes with ".", while "." and the apostrophe go
    // with ",". Choosing the apostrophe therefore writes numbers as 1'234,5, and a "," list
    // becomes ";" to stay apart from the decimal.
    case Separator::kThousand:
        thousandSeparator = value;
        if (value == u',') {
            decimalSeparator = u'.';
            if (dateSeparator == u'.')
                dateSeparator = u'/';
        } else {
            decimalSeparator = u',';
            if (listSeparator == u',')
                listSeparator = u';';
        }
        break;
    }
    // Saved after the switch, so the chosen separator and those that gave way are stored together
    // and a half-adjusted set is not written.
    saveRegionalFormatSettings();
    if (UINavigationController* navigation = navigationController();
        navigation && m_chooser && navigation->topViewController() == m_chooser.get())
        navigation->popViewControllerAnimated(true);
    // The whole table reloads because one choice can change the values shown in the other
    // separator rows.
    tableView().reloadData();
    if (std::optional<UIIndexPath> selected = tableView().indexPathForSelectedRow())
        tableView().deselectRowAtIndexPath(*selected, true);
}

// ---- Max recent files --------------------------------------------------------------

bool SettingsViewController::textFieldShouldReturn(UITextField& field)
{
    // Giving up the focus ends editing, and the end-of-editing callback then stores the number.
    field.resignFirstResponder();
    return true;
}

void SettingsViewController::textFieldDidEndEditing(UITextField& field)
{
    m_activeField = nullptr;
    // Only the maximum-count field has a value to store; the end of editing in another field just
    // clears the active one.
    if (&field == m_maxRecent.get())
        maxRecentFilesEdited();
}

// Applies the typed maximum: "12" is stored as 12 up to the cap, "0" turns recent files off and
// keeps the old count, and text without digits leaves the count as it was.
void SettingsViewController::maxRecentFilesEdited()
{
    SpreadSheetAppDelegate* owner = delegate();
    if (!owner || !m_maxRecent)
        return;
    const int32_t current = owner->getMaxRecentFiles();
    std::optional<int64_t> typed = digitsOf(m_maxRecent->text());
    int32_t value = current;
    // The cap is applied in 64 bits before narrowing, so a saturated value from digitsOf cannot
    // wrap into a negative count.
    if (typed && *typed > 0)
        value = int32_t(std::min<int64_t>(*typed, kMaxRecentFilesShown));
    else if (typed && *typed == 0 && m_showRecent) {
        // 0 keeps the count and turns recent files off.
        m_showRecent->setOn(false);
        // Called directly so that the new switch position is stored and both lists reload, just as
        // after a touch.
        showRecentFilesChanged();
    }
    owner->setMaxRecentFiles(value);
    // Writes back the value in use, so a capped, zero or unreadable entry does not stay in the
    // field.
    m_maxRecent->setText(String::CreateFromUTF8Lossy(std::to_string(value))->Str());
    reloadBrowser();
}

// ---- Legal -------------------------------------------------------------------------

void SettingsViewController::showLegalDocument(const std::string& resource, const char16_t* titleKey)
{
    // Recorded before the lookup, so it names the last document asked for even when that document
    // could not be found.
    m_lastLegal = resource;
    std::optional<std::string_view> bytes = LegalDocumentBytes(resource);
    const std::string ok = Text(u"OK");
    // A listed document can still be absent, because the switches and the embedded files are
    // independent of each other; the user then gets an alert under the document's title.
    if (!bytes) {
        UIAlertView::alertWithTitle(Text(titleKey), Text(u"The document is not part of this build."), nullptr, &ok, {})
            ->show();
        return;
    }
    // The viewer reads container files: the document is put in the
    // container's temporary folder first.
    const Ref<String> path = String::CreateFromUTF8Lossy("/tmp/" + resource + ".pdf");
    Ref<Data> data = Data::Create(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    // Without the written file the viewer would have nothing to open, so none is pushed. The fixed
    // name per document means a later opening writes to the same path.
    if (!OfficeFileManager::defaultManager().writeSecureFile(*path, *data))
        return;
    Ref<GenericFileViewController> viewer = GenericFileViewController::init();
    viewer->title = Text(titleKey);
    // Title, file entry and delegate are set before the push, so they are in place when the viewer
    // loads.
    viewer->sheet = SpreadSheetObject::entryForPath(*path);
    viewer->appDelegate = delegate();
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(*viewer, true);
}

// ---- The version label -------------------------------------------------------------

std::u16string SettingsViewController::versionText() const
{
    // Empty until loadView has made the label.
    return m_versionLabel ? m_versionLabel->text() : std::u16string();
}

void SettingsViewController::updateVersionLabel()
{
    if (!m_versionLabel)
        return;
    const std::string text
        = std::string(BundleInfo::kBundleName) + " " + appVersion() + "\n" + Text(u"COPYRIGHT_NOTICE");
    m_versionLabel->setText(String::CreateFromUTF8Lossy(text)->Str());
}

// Swaps the footer text for the build number and engine version, and schedules the return to the
// normal text.
void SettingsViewController::versionDoubleClick()
{
    if (!m_versionLabel)
        return;
    // The engine version may be missing; the line then ends after the colon.
    String* engine = EngineDefaults::GetEngineVersion();
    const std::string text = std::string(BundleInfo::kBundleName) + " " + appVersionAndBuild()
        + "\nEngine:" + (engine ? engine->UTF8() : std::string());
    m_versionLabel->setText(String::CreateFromUTF8Lossy(text)->Str());
    // Each ten taps schedule their own restore.
    std::weak_ptr<bool> alive = m_alive;
    // The run loop can keep the timer longer than the screen lives, hence the flag test in the
    // callback. The timer fires once; when the taps are repeated before it does, the earlier timer
    // restores the text first and the later one sets the same text again.
    SettingsViewController* self = this;
    UIApplication::runLoop().ScheduleTimer(kVersionRestoreSeconds, false, [self, alive](Timer&) {
        if (auto live = alive.lock(); live && *live)
            self->updateVersionLabel();
    });
}

} // namespace kelmo
