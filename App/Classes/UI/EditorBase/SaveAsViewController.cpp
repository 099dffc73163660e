/*
 * Builds the Save As form: a grouped table with a name field, a folder row and, when enabled, a
 * format row, plus the rules for names, extensions and formats behind it. The editor fills in
 * folder, name, extension and format before it presents the form, and on Save asks willSave()
 * before it reads getFullPath(). The folder picker and the format chooser report back through
 * folderChosen() and updateExportFormat(), which change the state that getFullPath() joins into a
 * path. The typed name lives in the text field while there is text in it, with m_fileName as its
 * backing copy. Nothing here writes a document.
 */
#include "App/Classes/UI/EditorBase/SaveAsViewController.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/EditorBase/ChooseFolderViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// UTF-16 for what the table shows (headers, labels, chooser rows); FormText gives the same lookup
// as UTF-8 for titles and alerts.
std::u16string FormText16(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->Str();
}

std::string FormText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// Counts the bytes the text takes as UTF-8 without converting it. For example "a", a euro sign and
// one emoji are 4 UTF-16 units but 1 + 3 + 4 = 8 bytes.
size_t FormUtf8Length(std::u16string_view text)
{
    size_t bytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            // A surrogate pair is one character of 4 bytes, so its second unit is skipped. A
            // surrogate without its partner falls to the last branch and counts 3.
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

} // namespace

bool SaveAsPadIdiom()
{
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
}

// The rows come in the order the chooser lists them, and pdf decides whether the PDF row is among
// them. DOCX with pdf set gives PDF, DOC, DOCX; without it DOC, DOCX. An unlisted type gives no
// rows, and labelOfFormat() then has no text for it.
std::vector<SaveAsFormat> SaveAsFormatsForFileType(int32_t fileType, bool pdf)
{
    std::vector<SaveAsFormat> rows;
    auto add = [&rows](int32_t type, std::u16string_view key) { rows.push_back({ type, key }); };
    auto addPDF = [&] {
        if (pdf)
            add(kFileTypePDF, u"PDF");
    };
    switch (fileType) {
    case kFileTypeXLS:
        addPDF();
        add(kFileTypeXLS, u"OFFICE_FMT_XLS");
        break;
    case kFileTypeXLSX:
        addPDF();
        add(kFileTypeXLSX, u"OFFICE_FMT_XLSX");
        add(kFileTypeCSV, u"CSV");
        break;
    case kFileTypeXLSM:
        addPDF();
        add(kFileTypeXLSM, u"OFFICE_FMT_XLSM");
        add(kFileTypeCSV, u"CSV");
        break;
    case kFileTypeCSV:
        // Unlike the other spreadsheet kinds, CSV puts its own format ahead of PDF.
        add(kFileTypeCSV, u"CSV");
        addPDF();
        add(kFileTypeXLSX, u"OFFICE_FMT_XLSX");
        break;
    case kFileTypePPT:
        addPDF();
        add(kFileTypePPT, u"OFFICE_FMT_PPT");
        break;
    case kFileTypePPTX:
        addPDF();
        add(kFileTypePPTX, u"OFFICE_FMT_PPTX");
        break;
    case kFileTypePPTM:
        addPDF();
        add(kFileTypePPTM, u"OFFICE_FMT_PPTM");
        break;
    case kFileTypeDOCM:
        addPDF();
        add(kFileTypeDOCM, u"OFFICE_FMT_DOCM");
        break;
    case kFileTypeTXT:
        add(kFileTypeTXT, u"Plain text (.txt)");
        addPDF();
        break;
    case kFileTypeDOC:
    case kFileTypeDOCX:
        addPDF();
        add(kFileTypeDOC, u"OFFICE_FMT_DOC");
        add(kFileTypeDOCX, u"OFFICE_FMT_DOCX");
        break;
    case kFileTypePDF:
        // Offered whatever the switch: a PDF is only ever a PDF.
        add(kFileTypePDF, u"PDF");
        break;
    default:
        break;
    }
    return rows;
}

// Extensions come without the dot, which getFullPath() adds. A type not listed returns the
// fallback: updateExportFormat() passes the current extension so that it stays, while the editor
// passes an empty one.
std::u16string SaveAsExtensionForType(int32_t type, std::u16string_view fallback)
{
    switch (type) {
    case kFileTypePDF:
        return u"pdf";
    case kFileTypeDOC:
        return u"doc";
    case kFileTypeDOCX:
        return u"docx";
    case kFileTypeDOCM:
        return u"docm";
    case kFileTypeXLS:
        return u"xls";
    case kFileTypeTXT:
        return u"txt";
    case kFileTypeXLSX:
        return u"xlsx";
    case kFileTypeXLSM:
        return u"xlsm";
    case kFileTypePPTX:
        return u"pptx";
    case kFileTypePPT:
        return u"ppt";
    case kFileTypePPTM:
        return u"pptm";
    case kFileTypeCSV:
        return u"csv";
    default:
        return std::u16string(fallback);
    }
}

// Returns an empty string for a usable name, otherwise the reason for refusing it. The empty test
// has to come first, because front() and back() below need at least one character.
std::string SaveAsNameProblem(std::u16string_view name, std::u16string_view extension)
{
    if (name.empty())
        return "empty";
    if (!nameIsValid(*String::Create(std::u16string(name))))
        return "a character a file name may not hold";
    if (name == u"." || name == u"..")
        return "a dot name";
    if (name.front() == u'.')
        return "a leading dot";
    // Covers the control ranges below 0x20, 0x7F itself and 0x80 to 0x9F; the first offending unit
    // ends the check.
    for (char16_t unit : name) {
        if (unit < 0x20 || unit == 0x7F || (unit >= 0x80 && unit < 0xA0))
            return "a control character";
        // Direction overrides and isolates make a name read other than it is
        // ("report\u202Efdp.exe").
        if ((unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069))
            return "a direction override";
    }
    if (name.back() == u' ' || name.back() == u'.')
        return "a trailing space or dot";
    // The limit applies to the whole last path component, so the dot counts too: "Report" with
    // "xlsx" is 6 + 1 + 4 = 11 bytes. Without an extension no dot is added or counted.
    const size_t bytes = FormUtf8Length(name) + (extension.empty() ? 0 : 1 + FormUtf8Length(extension));
    if (bytes > kMaxFileNameBytes)
        return "longer than " + std::to_string(kMaxFileNameBytes) + " bytes";
    return {};
}

// ---- The form ----

Ref<SaveAsViewController> SaveAsViewController::initWithStyle(UITableViewStyle)
{
    // The style argument goes unused, as loadView() makes the table grouped in any case.
    return adoptRef(new SaveAsViewController());
}

SaveAsViewController::SaveAsViewController()
{
    title = FormText(u"Save As");
    // One picker serves the form for its whole life. Its callbacks hold a plain this, so the
    // destructor has to clear them.
    m_chooseFolder = ChooseFolderViewController::Create();
    m_chooseFolder->cancelled = [this] { cancelFolderPicker(); };
    m_chooseFolder->picked
        = [this](const std::u16string& path, const std::u16string& text) { folderChosen(path, text); };
}

SaveAsViewController::~SaveAsViewController()
{
    // The picker, the field and the table are reference counted and may outlive the form if
    // something else holds them. Clearing their callbacks and delegates keeps them from calling
    // into a destroyed object.
    if (m_chooseFolder) {
        m_chooseFolder->cancelled = nullptr;
        m_chooseFolder->picked = nullptr;
    }
    if (m_filenameTextField)
        m_filenameTextField->setDelegate(nullptr);
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
    }
}

// The path is relative to the folder from GetAppsFolder(), with an empty one meaning that folder
// itself; the display text is just for show. The picker gets both so that it opens at the same
// place.
void SaveAsViewController::setFolder(std::u16string pathAsText, std::u16string pathAsDisplayText)
{
    m_pathAsText = std::move(pathAsText);
    m_pathAsDisplayText = std::move(pathAsDisplayText);
    m_folderPath = m_pathAsText;
    m_chooseFolder->folderPath = m_pathAsText;
    m_chooseFolder->title = String::Create(m_pathAsDisplayText)->UTF8();
}

// The field wins while it holds text, so an edit still in progress counts. A field not made yet,
// or an emptied one, falls back to m_fileName.
std::u16string SaveAsViewController::filename() const
{
    if (m_filenameTextField && !m_filenameTextField->text().empty())
        return m_filenameTextField->text();
    return m_fileName;
}

std::u16string SaveAsViewController::labelOfFormat(int32_t type) const
{
    for (const SaveAsFormat& format : m_exportFormats)
        if (format.type == type)
            return FormText16(format.labelKey);
    return {};
}

// Folder "Work/Plans", name "Report" and extension "xlsx" give the apps folder followed by
// "/Work/Plans/Report.xlsx". An empty folder or extension is left out together with its separator,
// so no double slash or trailing dot appears.
Ref<String> SaveAsViewController::getFullPath() const
{
    std::u16string path = GetAppsFolder()->Str();
    if (!m_folderPath.empty()) {
        path += u'/';
        path += m_folderPath;
    }
    path += u'/';
    path += filename();
    if (!extension.empty()) {
        path += u'.';
        path += extension;
    }
    return String::Create(std::move(path));
}

// Checks the same name and extension that getFullPath() joins, so call it before using that path.
// On false the alert is already showing and the caller just stops, leaving the form up; the exact
// reason is not shown.
bool SaveAsViewController::willSave()
{
    if (SaveAsNameProblem(filename(), extension).empty())
        return true;
    const std::string ok = FormText(u"OK");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(FormText(u"Invalid filename"),
        FormText(u"The filename contains invalid characters. Ensure that the filename contains only alphanumeric "
                 u"characters."),
        nullptr, &ok, {});
    alert->show();
    return false;
}

void SaveAsViewController::hideKeyboard()
{
    if (m_filenameTextField)
        m_filenameTextField->resignFirstResponder();
}

void SaveAsViewController::folderChosen(const std::u16string& pathAsText, const std::u16string& pathAsDisplayText)
{
    // The callbacks below may drop the last outside reference to the form, so it holds itself
    // until the method ends.
    Ref<SaveAsViewController> keep(*this);
    // The label exists only once its row has been built; before that, the stored display text is
    // enough, since the cell reads it when made.
    if (m_folderPathLabel)
        m_folderPathLabel->setText(pathAsDisplayText);
    setFolder(pathAsText, pathAsDisplayText);
    dismissFolderPicker();
}

void SaveAsViewController::dismissFolderPicker()
{
    Ref<SaveAsViewController> keep(*this);
    // The picker was presented by the navigation controller when there was one, and by the form
    // otherwise, so it is dismissed from the same place. Cancelling and choosing both end here.
    if (UINavigationController* navigation = navigationController()) {
        if (navigation->presentedViewController())
            navigation->dismissViewControllerAnimated(true);
    } else if (presentedViewController()) {
        dismissViewControllerAnimated(true);
    }
    // Pairs with the call made with true when the location row is tapped, and is sent even if no
    // picker was up.
    if (folderPickerShown)
        folderPickerShown(false);
}

void SaveAsViewController::updateExportFormat(GenericChooserViewController& chooser)
{
    Ref<SaveAsViewController> keep(*this);
    // Popping the chooser may release it, yet it is still being used here.
    Ref<GenericChooserViewController> keepChooser(chooser);
    m_exportFormat = chooser.value();
    // Compared with the starting format, not the previous one: DOCX to PDF sets the flag, and
    // going back to DOCX clears it.
    m_documentTypeChanged = m_exportFormat != m_initialExportFormat;
    extension = SaveAsExtensionForType(m_exportFormat, extension);
    // The name typed so far survives the field being made again.
    if (m_filenameTextField && !m_filenameTextField->text().empty())
        m_fileName = m_filenameTextField->text();
    // Popped only while the chooser is on top, so that no other screen is closed in its place.
    if (UINavigationController* navigation = navigationController();
        navigation && navigation->topViewController() == &chooser)
        navigation->popViewControllerAnimated(true);
    if (m_filenameTextField) {
        m_filenameTextField->setDelegate(nullptr);
        m_filenameTextField->removeFromSuperview();
    }
    if (m_folderPathLabel)
        m_folderPathLabel->removeFromSuperview();
    if (m_exportTypeLabel)
        m_exportTypeLabel->removeFromSuperview();
    // The null pointers make cellForRowAtIndexPath() build new views during the reload, filled
    // from m_fileName, the folder text and the new format. The typed name therefore has to be
    // stored before this point.
    m_filenameTextField = nullptr;
    m_folderPathLabel = nullptr;
    m_exportTypeLabel = nullptr;
    if (m_table)
        m_table->reloadData();
}

bool SaveAsViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const
{
    // The pad turns freely; elsewhere the form stays in portrait.
    return SaveAsPadIdiom() || orientation == UIInterfaceOrientation::kPortrait;
}

void SaveAsViewController::loadView()
{
    Ref<UIView> root = UIView::Create(UIScreen::mainScreen().applicationFrame());
    root->setBackgroundColor(UITableView::groupedBackgroundColor());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_table = UITableView::Create(root->bounds(), UITableViewStyle::kGrouped);
    m_table->setDataSource(this);
    m_table->setTableDelegate(this);
    m_table->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    root->addSubview(*m_table);
    setView(root);
    // The format held when the view is built becomes the baseline for updateExportFormat(), so the
    // format has to be set before the view loads.
    m_initialExportFormat = m_exportFormat;
}

void SaveAsViewController::viewDidAppear(bool animated)
{
    LightTintedViewController::viewDidAppear(animated);
    // Layout makes the table build its cells, so the name field can exist by the time it is given
    // the keyboard below.
    if (m_table)
        m_table->layoutIfNeeded();
    if (m_filenameTextField && m_filenameTextField->window() && !m_filenameTextField->isFirstResponder())
        m_filenameTextField->becomeFirstResponder();
}

long SaveAsViewController::numberOfSectionsInTableView(UITableView&)
{
    return showExportTypeSelection ? 3 : 2;
}

// One row per section; the bound must match numberOfSectionsInTableView(), and a section outside
// it has no rows.
long SaveAsViewController::numberOfRowsInSection(UITableView&, long section)
{
    return section >= 0 && section < (showExportTypeSelection ? 3 : 2) ? 1 : 0;
}

std::optional<std::u16string> SaveAsViewController::titleForHeaderInSection(UITableView&, long section)
{
    switch (section) {
    case kFilenameSection:
        return FormText16(u"Filename");
    case kLocationSection:
        return FormText16(u"Location");
    case kExportFormatSection:
        return FormText16(u"Export Format");
    default:
        return std::nullopt;
    }
}

RefPtr<UITableViewCell> SaveAsViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    // Each row has its own identifier ("s0r0", "s1r0"), so a reused cell comes back to the row
    // whose field or label it already holds.
    const std::string identifier = "s" + std::to_string(indexPath.section) + "r" + std::to_string(indexPath.row);
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = cellWithStyle(UITableViewCellStyle::kDefault, identifier);
    UIView& content = cell->contentView();
    // A new cell is not laid out yet (its size may be 0): its labels
    // follow the cell's size from then on.
    const GraphicsRect bounds = content.bounds();
    // A negative or non-finite size is taken as 0, which keeps bad numbers out of the frames
    // computed below.
    const double width = std::isfinite(bounds.width) && bounds.width > 0 ? bounds.width : 0;
    const double height = std::isfinite(bounds.height) && bounds.height > 0 ? bounds.height : 0;
    auto makeLabel = [&](RefPtr<UILabel>& label, std::u16string text) {
        if (!label) {
            label = UILabel::Create({ kInset, 0, std::max(0.0, width - kInset), height });
            label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
            label->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        }
        label->setText(std::move(text));
        // A view kept from an earlier pass moves over if the row now has another cell, and is not
        // added twice to the same one.
        if (label->superview() != &content)
            content.addSubview(*label);
    };
    switch (indexPath.section) {
    case kFilenameSection: {
        if (!m_filenameTextField) {
            Ref<UITextField> field = UITextField::Create();
            field->autocorrectionType = UITextAutocorrectionType::kNo;
            field->autocapitalizationType = UITextAutocapitalizationType::kNone;
            field->setClearButtonMode(UITextFieldViewMode::kWhileEditing);
            field->setText(m_fileName);
            field->setPlaceholder(m_fileName);
            field->setDelegate(this);
            const double fieldHeight = std::ceil(field->font().lineHeight());
            const double fieldWidth = SaveAsPadIdiom() ? kPadFieldWidth : kFieldWidth;
            // Centred in the row the cell will have (its own size may be 0).
            const double row = height > 0 ? height : std::isfinite(table.rowHeight()) ? table.rowHeight() : 0;
            // A row 44 high and a field 21 high give a top of 11.5; a field taller than its row
            // starts at 0 rather than above it.
            field->setFrame({ kInset, std::max(0.0, (row - fieldHeight) / 2), fieldWidth, fieldHeight });
            m_filenameTextField = field.get();
        }
        if (m_filenameTextField->superview() != &content)
            content.addSubview(*m_filenameTextField);
        // The keyboard at once: on the next pass, when the cell is in the
        // window.
        Ref<UITextField> field = *m_filenameTextField;
        // The task holds its own reference, as a format change may replace the field before it
        // runs; a field no longer in a window is then left alone.
        UIApplication::runLoop().Perform([field] {
            if (field->window())
                field->becomeFirstResponder();
        });
        break;
    }
    case kLocationSection:
        makeLabel(m_folderPathLabel, m_pathAsDisplayText);
        break;
    case kExportFormatSection:
        makeLabel(m_exportTypeLabel, labelOfFormat(m_exportFormat));
        break;
    default:
        break;
    }
    return cell;
}

std::optional<UIIndexPath> SaveAsViewController::willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    // The name row is edited through its text field, so it cannot be selected; the other rows can.
    if (indexPath.section == kFilenameSection)
        return std::nullopt;
    return indexPath;
}

void SaveAsViewController::didSelectRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    Ref<SaveAsViewController> keep(*this);
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == kLocationSection) {
        // The picker object is reused, so each opening sets it again to the form's current folder.
        m_chooseFolder->folderPath = m_folderPath;
        m_chooseFolder->title = String::Create(m_pathAsDisplayText)->UTF8();
        m_chooseFolder->localFoldersOnly = true;
        if (folderPickerShown)
            folderPickerShown(true);
        hideKeyboard();
        Ref<TintedNavigationController> wrapper
            = TintedNavigationController::controllerWithRootViewController(*m_chooseFolder);
        // Must stay the same choice as in dismissFolderPicker(), which looks for the picker on the
        // navigation controller first.
        UIViewController* presenter = navigationController();
        (presenter ? presenter : this)->presentViewController(*wrapper, true);
        return;
    }
    if (indexPath.section == kExportFormatSection && showExportTypeSelection) {
        Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
        chooser->title = FormText(u"Export Format");
        chooser->setValue(m_exportFormat);
        std::vector<Ref<SelectionObject>> rows;
        // The format type travels as each row's value, which is what updateExportFormat() reads
        // back from the chooser.
        for (const SaveAsFormat& format : m_exportFormats)
            rows.push_back(
                SelectionObject::selectionObjectWithName(*String::Create(FormText16(format.labelKey)), format.type));
        chooser->setSelections(std::move(rows));
        chooser->setExitPageTarget(this);
        // The action captures nothing and reaches the form through the target set above; a target
        // of another class is ignored.
        chooser->setExitPageAction([](Object* target, GenericChooserViewController& sender) {
            if (auto* form = dynamic_cast<SaveAsViewController*>(target))
                form->updateExportFormat(sender);
        });
        hideKeyboard();
        if (UINavigationController* navigation = navigationController())
            navigation->pushViewController(*chooser, true);
    }
}

bool SaveAsViewController::textFieldShouldEndEditing(UITextField& field)
{
    // An emptied field keeps the last name, so the form does not lose it.
    m_fileName = field.text().empty() ? m_fileName : field.text();
    return true;
}

bool SaveAsViewController::textFieldShouldReturn(UITextField& field)
{
    // Return only puts the keyboard away; saving is left to the Save button.
    field.resignFirstResponder();
    return true;
}

} // namespace kelmo
