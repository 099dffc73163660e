/*
 * Shows a table of a file entry's earlier versions and lets the person preview the selected one or
 * put it back in place. The owner must set the entry before the view loads, because loading takes
 * the list from it; the rows are then served from that copy. The selected row picks the version
 * for both header buttons. Revert first puts up a question, and its answer comes back through the
 * alert callback, which does the work and reads the list again.
 */
#include "EditFileVersionsViewController.h"

#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "Platform/Container/ContainerError.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/UIWindow.h"

#include <cerrno>

#include <unicode/udat.h>

#include <cmath>
#include <map>
#include <memory>

namespace kelmo {

namespace {

std::string VersionsText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

std::u16string VersionsText16(const char16_t* key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

// Lets a unique_ptr own the C handle. A unique_ptr does not call its deleter for null, so a format
// that could not be opened may be stored as null.
struct VersionFormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};

} // namespace

Ref<String> EditFileVersionsViewController::VersionTimeText(double secondsSince1970, const std::string& localeName)
{
    // A version without a modified time arrives here as NAN and gets an empty text, as do
    // infinities and instants outside the calendar's range.
    if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) > Calendar::kMaxSeconds)
        return String::Create();
    // One format is kept for each locale name, so a change of the current locale gets its own
    // entry. A locale that could not be opened stays in the map as null and is not tried again.
    static std::map<std::string, std::unique_ptr<UDateFormat, VersionFormatCloser>> s_formats;
    const std::string locale = localeName.empty() ? Locale::CurrentName() : localeName;
    auto it = s_formats.find(locale);
    if (it == s_formats.end()) {
        // ICU takes the time style before the date style, so the order below means a short time
        // and a long date. The zone's length is given as 3 and the pattern is null, since the
        // styles decide it.
        UErrorCode status = U_ZERO_ERROR;
        static const UChar kUTC[] = u"UTC";
        // UTC inside, the instant shifted by the C library's offset: the
        // device's zone as every other time text of the browser.
        UDateFormat* format = udat_open(UDAT_SHORT, UDAT_LONG, locale.c_str(), kUTC, 3, nullptr, -1, &status);
        if (U_FAILURE(status))
            format = nullptr;
        it = s_formats.emplace(locale, std::unique_ptr<UDateFormat, VersionFormatCloser>(format)).first;
    }
    if (!it->second)
        return String::Create();
    // With an offset of 3600 seconds the instant 0 becomes 3600, which a UTC format shows as one
    // o'clock. The offset is asked for the instant itself, so a summer date gets its summer
    // offset. ICU wants milliseconds, hence the factor below.
    const double shifted = secondsSince1970 + double(Calendar::LocalOffsetSeconds(secondsSince1970));
    UChar buffer[160];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = udat_format(it->second.get(), shifted * 1000.0, buffer, 160, nullptr, &status);
    // A text longer than the buffer is a failure status in ICU. One of exactly 160 units is only a
    // warning about the missing terminator and is accepted, because the length is passed on
    // explicitly.
    if (U_FAILURE(status) || length < 0 || length > 160)
        return String::Create();
    return String::Create(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), size_t(length)));
}

Ref<EditFileVersionsViewController> EditFileVersionsViewController::initWithStyle(UITableViewStyle)
{
    Ref<EditFileVersionsViewController> screen = adoptRef(new EditFileVersionsViewController());
    screen->title = VersionsText(u"Previous versions");
    return screen;
}

EditFileVersionsViewController::~EditFileVersionsViewController()
{
    // The question may be held elsewhere and outlive this screen, so it must not keep a delegate
    // that is gone.
    if (m_confirm)
        m_confirm->setDelegate(nullptr);
    // Let go of the card's field only: the window holding the card may be
    // the one being taken down now.
    if (m_alertCard)
        static_cast<EditorAlertPanel&>(*m_alertCard).detach();
    sheet = nullptr;
    m_versions = nullptr;
}

void EditFileVersionsViewController::setVersions(const Array* versions)
{
    // Working on a copy keeps the row count steady while the table asks for cells, whatever
    // happens to the caller's array. Null gives a table without rows.
    m_versions = versions ? RefPtr<Array>(versions->MutableCopy()) : nullptr;
}

void EditFileVersionsViewController::viewDidLoad()
{
    DarkTintedTableViewController::viewDidLoad();
    setModernTintColor(*view(), darkTintColor());
    buildHeader();
    // Read once here, so an entry assigned after loading would not fill the table by itself.
    setVersions(sheet ? sheet->fileVersions().get() : nullptr);
}

void EditFileVersionsViewController::buildHeader()
{
    const double width = view()->bounds().width;
    // Each button gets one half of the width less a margin. At width 320, h is 160: Preview runs
    // from 10 to 150 and Revert from 170 to 310. The max keeps the size from going negative in a
    // very narrow view.
    const double h = width / 2;
    Ref<UIView> header = UIView::Create({ 0, 0, width, kHeaderHeight });
    EditFileVersionsViewController* self = this;
    auto button = [&](const char16_t* key, double x, long tag, void (EditFileVersionsViewController::*action)()) {
        Ref<UIButton> made = UIButton::Create({ x, 20, std::max(h - 20, 0.0), 40 }, UIButtonType::kSystem);
        made->setTitle(VersionsText16(key));
        made->setTag(tag);
        // The handler captures a plain pointer, so the buttons this screen holds do not in turn
        // keep the screen alive.
        made->addTarget(
            this, [self, action](UIControl&, UIEvent*) { (self->*action)(); }, kUIControlEventTouchUpInside);
        header->addSubview(made);
        return made;
    };
    m_preview = button(u"Preview", 10, kPreviewTag, &EditFileVersionsViewController::previewVersion);
    m_revert = button(u"Revert", h + 10, kRevertTag, &EditFileVersionsViewController::revertVersion);
    tableView().setTableHeaderView(header.get());
}

void EditFileVersionsViewController::viewDidAppear(bool animated)
{
    DarkTintedTableViewController::viewDidAppear(animated);
    const long count = m_versions ? long(m_versions->Count()) : 0;
    if (count > 0) {
        // Runs again on return from a preview and restores the row stored then. A row beyond the
        // list falls back to the first: selectedRow 3 with two versions selects row 0.
        const long row = selectedRow >= 0 && selectedRow < count ? selectedRow : 0;
        tableView().selectRowAtIndexPath(UIIndexPath { 0, row }, false, UITableViewScrollPosition::kTop);
    }
    EnableButtons();
}

// Follows the list alone, so it has to be called after the list changes. The buttons may still be
// null if it is called before the header is built.
void EditFileVersionsViewController::EnableButtons()
{
    const bool any = m_versions && m_versions->Count() > 0;
    if (m_preview)
        m_preview->setEnabled(any);
    if (m_revert)
        m_revert->setEnabled(any);
}

long EditFileVersionsViewController::numberOfRowsInSection(UITableView&, long)
{
    return m_versions ? long(m_versions->Count()) : 0;
}

RefPtr<UITableViewCell> EditFileVersionsViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = UITableViewCell::Create(UITableViewCellStyle::kSubtitle, "Cell");
    // The sign is tested before the cast, since a negative row would turn into a huge unsigned
    // index.
    SpreadSheetObject* version = m_versions && path.row >= 0 && uint32_t(path.row) < m_versions->Count()
        ? m_versions->At<SpreadSheetObject>(uint32_t(path.row))
        : nullptr;
    if (!version)
        return cell;
    const double seconds = version->modifiedTime ? version->modifiedTime->SecondsSince1970() : NAN;
    cell->textLabel().setText(std::u16string(VersionTimeText(seconds)->View()));
    if (UILabel* detail = cell->detailTextLabel()) {
        // Read afresh: the list may be older than the file.
        const uint64_t size = version->filename ? UIFileSize(*version->filename) : 0;
        detail->setText(std::u16string(SizeInBytesFromDecimal(size)->View()));
    }
    return cell;
}

void EditFileVersionsViewController::didSelectRowAtIndexPath(UITableView&, UIIndexPath path)
{
    selectedRow = int32_t(path.row);
}

// Without a selected row the first version is meant. The pointer is borrowed from m_versions, so
// it must not be used after setVersions replaces that array.
SpreadSheetObject* EditFileVersionsViewController::versionAtSelection()
{
    if (!m_versions || m_versions->Count() == 0)
        return nullptr;
    std::optional<UIIndexPath> selected = tableView().indexPathForSelectedRow();
    const long row = selected ? selected->row : 0;
    if (row < 0 || uint32_t(row) >= m_versions->Count())
        return nullptr;
    return m_versions->At<SpreadSheetObject>(uint32_t(row));
}

void EditFileVersionsViewController::previewVersion()
{
    SpreadSheetObject* version = versionAtSelection();
    if (!version)
        return;
    // Stored before leaving, because viewDidAppear selects by this field when the viewer is
    // popped.
    if (std::optional<UIIndexPath> selected = tableView().indexPathForSelectedRow())
        selectedRow = int32_t(selected->row);
    Ref<GenericFileViewController> viewer = GenericFileViewController::init();
    if (sheet && sheet->displayName())
        viewer->title = sheet->displayName()->UTF8();
    viewer->delegate = this;
    // The viewer is given the version to show but carries the name of the current entry as its
    // title.
    viewer->sheet = version;
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(*viewer, true);
}

void EditFileVersionsViewController::revertVersion()
{
    // One question at a time: m_confirm stays set until it is answered.
    if (m_confirm)
        return;
    const std::string cancel = VersionsText(u"Cancel");
    m_confirm = UIAlertView::alertWithTitle(VersionsText(u"About to revert"),
        VersionsText(
            u"You are about to revert to an earlier version. Are you sure you wish to revert to this version?"),
        this, &cancel, { VersionsText(u"Revert") });
    showAlert(*m_confirm);
}

void EditFileVersionsViewController::showAlert(UIAlertView& alert)
{
    removeAlertCard();
    m_alertCard = EditorAlertPanel::Present(viewIfLoaded(), alert);
}

void EditFileVersionsViewController::removeAlertCard()
{
    EditorAlertPanel::TakeDown(m_alertCard);
}

void EditFileVersionsViewController::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    // Holds the screen until the method ends, even if taking the card down or reverting releases
    // the last other reference.
    Ref<EditFileVersionsViewController> protect(*this);
    removeAlertCard();
    // The error alert below also reports here. It is not stored in m_confirm, so its answer just
    // takes its card down.
    if (&alert != m_confirm.get())
        return;
    // Cleared ahead of the early returns, otherwise a cancelled question would block Revert from
    // then on.
    m_confirm = nullptr;
    if (index != 1 || !sheet)
        return;
    SpreadSheetObject* version = versionAtSelection();
    // Cancel is button 0 and Revert button 1. The number 0 stands for no version at the selection,
    // and nothing is reverted then.
    const int32_t number = version ? version->sheetVersion() : 0;
    if (number == 0)
        return;
    m_failure.clear();
    ContainerError error;
    if (!sheet->revertToVersion(number, &error)) {
        // The file is as it was (the version is copied over it whole or
        // not at all); the person is told why nothing changed.
        const bool full = error.sysError == ENOSPC || error.sysError == EDQUOT || error.sysError == EFBIG;
        // The three codes mean a full disk, an exhausted quota and a file over the size limit;
        // these share the message about room.
        m_failure = full ? VersionsText(u"The file could not be reverted: there is no room left for it. The file is "
                                        u"as it was.")
                         : VersionsText(u"The file could not be reverted: the version could not be read or written.");
        const std::string ok = VersionsText(u"OK");
        showAlert(*UIAlertView::alertWithTitle(VersionsText(u"Error"), m_failure, this, &ok, {}));
        return;
    }
    // The revert itself adds a version, so the list is fetched again before the table reloads and
    // the buttons are set.
    setVersions(sheet->fileVersions().get());
    tableView().reloadData();
    EnableButtons();
}

} // namespace kelmo
