/*
 * Finds the autosave copies in "/Documents" by their name prefix and either renames them to names
 * the user can see or deletes them. Recovery lists the folder, renames each copy to a name not yet
 * taken and puts the new names in one alert; removal walks the same listing and deletes. The two
 * share a process-wide set of the copies whose rename failed: recovery fills it and removal skips
 * what is in it. Recovery has to come first at start, since removal deletes left-over copies that
 * no recovery has tried yet.
 */
#include "App/Classes/Files/AutoSaveFileHandler.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIAlertView.h"

#include <mutex>
#include <set>

namespace kelmo {

namespace {

constexpr std::u16string_view kDocuments = u"/Documents";

// Copies whose rename failed in this run: kept, and kept from removal.
struct Unrecovered {
    // Guards names. It is held for the set operations alone, not while files are moved or removed.
    std::mutex lock;
    std::set<std::u16string> names;
};

Unrecovered& UnrecoveredCopies()
{
    // Built on first use and not deleted, so the set is still usable by code that runs while the
    // process exits.
    static Unrecovered* const s_copies = new Unrecovered();
    return *s_copies;
}

std::string Localized(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

Ref<String> InDocuments(std::u16string_view name)
{
    std::u16string path(kDocuments);
    path += u'/';
    path += name;
    return String::Create(std::move(path));
}

// A copy is a regular file named with the prefix and something after it.
bool IsCopy(const String& name)
{
    std::u16string_view view = name.View();
    // The bare prefix with nothing after it is no copy, as no file name could be recovered from
    // it. This test runs before the disk is asked about the entry.
    if (view.size() <= AutoSaveFileHandler::kPrefix.size() || !view.starts_with(AutoSaveFileHandler::kPrefix))
        return false;
    bool folder = false;
    return OfficeFileManager::defaultManager().fileExistsAtPath(*InDocuments(view), &folder) && !folder;
}

} // namespace

Ref<String> AutoSaveFileHandler::GetAutoSaveFilename(const String& path)
{
    std::u16string_view view = path.View();
    // The folder is dropped and the name kept: "/Documents/Work/a.docx" gives
    // "/Documents/.autosaved.a.docx". A path without a slash is taken whole.
    size_t slash = view.rfind(u'/');
    std::u16string name(kPrefix);
    name += slash == std::u16string_view::npos ? view : view.substr(slash + 1);
    return InDocuments(name);
}

RefPtr<String> AutoSaveFileHandler::RecoveredNameFor(std::u16string_view autosaveName, const Array* folderNames)
{
    if (autosaveName.size() <= kPrefix.size() || !autosaveName.starts_with(kPrefix))
        return nullptr;
    std::u16string_view file = autosaveName.substr(kPrefix.size());
    // A name without an extension is its own stem.
    size_t dot = file.rfind(u'.');
    // Only the last dot splits: "Report.v2.docx" has the stem "Report.v2" and becomes "Report.v2
    // (Recovered).docx". A leading dot does not split, so ".profile" becomes ".profile
    // (Recovered)".
    std::u16string_view stem = dot == std::u16string_view::npos || dot == 0 ? file : file.substr(0, dot);
    std::u16string_view extension = stem.size() == file.size() ? std::u16string_view() : file.substr(dot);
    std::u16string name(stem);
    name += u" (";
    name += Bundle::LocalizedString(u"Recovered", u"Quv_Localizable")->View();
    name += u')';
    name += extension;
    return GetUniqueString(folderNames, *String::Create(std::move(name)));
}

std::vector<Ref<String>> AutoSaveFileHandler::RecoverAutoSaveFiles()
{
    std::vector<Ref<String>> recovered;
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    RefPtr<Array> names = manager.contentsOfDirectoryAtPath(*String::Create(kDocuments));
    if (!names)
        return recovered;
    // The names taken so far, the recovered ones among them.
    Ref<MutableArray> taken = MutableArray::Create(names->Count());
    // A second list is filled because it grows in the loop below, while names must keep its count
    // and order for the index.
    for (uint32_t i = 0; i < names->Count(); ++i)
        taken->Add(names->ObjectAt(i));
    for (uint32_t i = 0; i < names->Count(); ++i) {
        auto* name = names->At<String>(i);
        if (!name || !IsCopy(*name))
            continue;
        RefPtr<String> newName = RecoveredNameFor(name->View(), taken.get());
        Unrecovered& unrecovered = UnrecoveredCopies();
        // A copy that gets no new name is treated like a failed rename: its content is still under
        // the autosave name, so the name is noted before RemoveAutoSaveFiles can run.
        if (!newName || !manager.moveItemAtPath(*InDocuments(name->View()), *InDocuments(newName->View()))) {
            std::lock_guard<std::mutex> guard(unrecovered.lock);
            unrecovered.names.insert(name->Str());
            continue;
        }
        {
            // A retry in the same run may succeed after a failure. The name is then released, so
            // that a later autosave copy under it can be removed again.
            std::lock_guard<std::mutex> guard(unrecovered.lock);
            unrecovered.names.erase(name->Str());
        }
        // Added before the reference is moved out on the next line, which leaves newName empty.
        taken->Add(newName.get());
        recovered.push_back(newName.releaseNonNull());
    }
    return recovered;
}

RefPtr<String> AutoSaveFileHandler::GetFirstRecoveredAutoSaveFilename()
{
    // Every copy is renamed here, not just the one answered.
    std::vector<Ref<String>> recovered = RecoverAutoSaveFiles();
    return recovered.empty() ? RefPtr<String>() : RefPtr<String>(recovered.front());
}

AutoSaveFileHandler::Notice AutoSaveFileHandler::NoticeFor(const std::vector<Ref<String>>& names)
{
    std::string list;
    for (const Ref<String>& name : names)
        list += (list.empty() ? "" : ", ") + name->UTF8();
    // The format "%@\r\n\r\n %@." with the key's text and the names.
    Notice notice;
    notice.title = Localized(u"Recovered file");
    notice.message = Localized(u"UNSAVED_FILE_FAILED_TO_CLOSE") + "\r\n\r\n " + list + ".";
    notice.button = Localized(u"OK");
    return notice;
}

bool AutoSaveFileHandler::handleAutoSaveFilesExisting(RefPtr<UIAlertView>* shown)
{
    std::vector<Ref<String>> recovered = RecoverAutoSaveFiles();
    // Copies that all failed to be renamed also end here: no alert, and the caller's pointer is
    // left as it was.
    if (recovered.empty())
        return false;
    Notice notice = NoticeFor(recovered);
    Ref<UIAlertView> alert
        = UIAlertView::alertWithTitle(notice.title, notice.message, nullptr, nullptr, { notice.button });
    alert->show();
    if (shown)
        *shown = alert;
    return true;
}

void AutoSaveFileHandler::RemoveAutoSaveFiles()
{
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    RefPtr<Array> names = manager.contentsOfDirectoryAtPath(*String::Create(kDocuments));
    if (!names)
        return;
    Unrecovered& unrecovered = UnrecoveredCopies();
    for (uint32_t i = 0; i < names->Count(); ++i) {
        auto* name = names->At<String>(i);
        if (!name || !IsCopy(*name))
            continue;
        {
            std::lock_guard<std::mutex> guard(unrecovered.lock);
            // The copy noted here may be the one place the unsaved work exists.
            if (unrecovered.names.count(name->Str()))
                continue;
        }
        manager.removeItemAtPath(*InDocuments(name->View())); // failures are ignored
    }
}

} // namespace kelmo
