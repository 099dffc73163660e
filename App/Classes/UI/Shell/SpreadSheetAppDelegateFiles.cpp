// The delegate's changes to the Documents folder for the browser: folders
// made, entries moved, copied, renamed and deleted with their kept
// versions and the recent files following them.

#include "SpreadSheetAppDelegate.h"

#include "SettingsViewController.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace kelmo {

namespace {

OfficeFileManager& Manager()
{
    return OfficeFileManager::defaultManager();
}

std::u16string Join(std::u16string_view a, std::u16string_view b)
{
    if (a.empty())
        return std::u16string(b);
    if (b.empty())
        return std::u16string(a);
    std::u16string out(a);
    if (out.back() != u'/')
        out += u'/';
    out += b;
    return out;
}

std::u16string_view LastComponent(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

std::u16string_view ExtensionOfPath(std::u16string_view path)
{
    const std::u16string_view last = LastComponent(path);
    const size_t dot = last.rfind(u'.');
    return dot == std::u16string_view::npos || dot == 0 ? std::u16string_view() : last.substr(dot + 1);
}

std::u16string WithExtension(std::u16string_view name, std::u16string_view extension)
{
    std::u16string out(name);
    if (!extension.empty()) {
        out += u'.';
        out += extension;
    }
    return out;
}

bool Exists(const std::u16string& path)
{
    return Manager().fileExistsAtPath(*String::Create(path));
}

// The byte length of the name in UTF-8 (what the file system counts).
size_t UTF8Length(std::u16string_view name)
{
    size_t bytes = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (c >= 0xD800 && c <= 0xDBFF) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

} // namespace

bool SpreadSheetAppDelegate::IsSafeEntryName(std::u16string_view name)
{
    // One whole name the app does not keep for itself: no separator, no
    // "." or "..", no autosave copy or kept version (both are removed or
    // hidden by the app), no control characters, no lone surrogate (it has
    // no file-system form), at most 255 bytes.
    if (name.empty() || name == u"." || name == u".." || UTF8Length(name) > 255)
        return false;
    if (name.starts_with(u".autosaved.") || IsAFileVersion(name))
        return false;
    if (!nameIsValid(*String::Create(name)))
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < 0x20 || c == 0x7F)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

bool SpreadSheetAppDelegate::IsSafeFolderPath(std::u16string_view relative)
{
    if (relative.empty())
        return true;
    size_t start = 0;
    while (start <= relative.size()) {
        const size_t slash = relative.find(u'/', start);
        const std::u16string_view part
            = relative.substr(start, slash == std::u16string_view::npos ? std::u16string_view::npos : slash - start);
        // A kept name is allowed on the way (a folder the user already has),
        // never "." or ".." or an empty step.
        if (part.empty() || part == u"." || part == u"..")
            return false;
        for (char16_t c : part)
            if (c < 0x20 || c == 0x7F || c == u'\\')
                return false;
        if (slash == std::u16string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

Ref<String> SpreadSheetAppDelegate::fullPathOfFolder(std::u16string_view relative)
{
    return String::Create(Join(GetAppsFolder()->View(), relative));
}

bool SpreadSheetAppDelegate::folderExists(const String& path)
{
    bool directory = false;
    return Manager().fileExistsAtPath(path, &directory) && directory;
}

bool SpreadSheetAppDelegate::createFolder(std::u16string_view relative)
{
    if (!IsSafeFolderPath(relative) || relative.empty())
        return false;
    Ref<String> full = fullPathOfFolder(relative);
    bool directory = false;
    if (Manager().fileExistsAtPath(*full, &directory))
        return directory;
    Manager().createDirectoryAtPath(*full);
    return folderExists(*full);
}

RefPtr<String> SpreadSheetAppDelegate::getNextCopyFilenameFromName(
    std::u16string_view name, std::u16string_view extension, std::u16string_view subFolder)
{
    const std::u16string folder = fullPathOfFolder(subFolder)->Str();
    if (!Exists(Join(folder, WithExtension(name, extension))))
        return String::Create(name);
    // A few probes find the usual free name; past them one listing of the
    // folder answers for every further candidate (a folder of a thousand
    // copies costs one listing, not a thousand lookups).
    constexpr int32_t kProbes = 16;
    std::optional<std::unordered_set<std::u16string>> listed;
    for (int32_t n = 1; n < kMaxCopyNumber; ++n) {
        std::u16string candidate(name);
        candidate += u"-Copy";
        for (char c : std::to_string(n))
            candidate += char16_t(c);
        // A folder that cannot be listed is probed on, name by name.
        if (n == kProbes) {
            if (RefPtr<Array> names = Manager().contentsOfDirectoryAtPath(*String::Create(folder))) {
                listed.emplace();
                for (uint32_t i = 0; i < names->Count(); ++i)
                    if (const String* entry = names->At<String>(i))
                        listed->insert(entry->Str());
            }
        }
        const std::u16string file = WithExtension(candidate, extension);
        if (listed ? !listed->contains(file) : !Exists(Join(folder, file)))
            return String::Create(candidate);
    }
    return nullptr;
}

bool SpreadSheetAppDelegate::moveSpreadSheetObject(SpreadSheetObject& entry, std::u16string_view folder)
{
    if (!entry.filename || !entry.name || !IsSafeFolderPath(folder) || !IsSafeEntryName(entry.name->View()))
        return false;
    const std::u16string from = entry.filename->Str();
    const std::u16string target = fullPathOfFolder(folder)->Str();
    // A folder into itself or one of its own folders would take itself
    // away.
    if (entry.isFolder && (target == from || target.starts_with(from + u"/")))
        return false;
    const std::u16string_view extension = entry.isFolder ? std::u16string_view() : ExtensionOfPath(from);
    RefPtr<String> name = getNextCopyFilenameFromName(entry.name->View(), extension, folder);
    if (!name)
        return false;
    const std::u16string to = Join(target, WithExtension(name->View(), extension));
    Ref<String> fromPath = String::Create(from);
    Ref<String> toPath = String::Create(to);
    if (!Manager().moveItemAtPath(*fromPath, *toPath))
        return false;
    // The versions follow only a file that moved: after a failure they
    // would belong to the next file of the target name.
    if (!entry.isFolder)
        SpreadSheetObject::renameFileVersions(*fromPath, *toPath);
    renameRecentFileWithPath(*fromPath, *toPath);
    entry.filename = toPath;
    entry.name = name;
    return true;
}

RefPtr<String> SpreadSheetAppDelegate::copySpreadSheetToFolder(
    const SpreadSheetObject& entry, std::u16string_view folder)
{
    if (entry.isFolder || !entry.filename || !entry.name || !IsSafeFolderPath(folder)
        || !IsSafeEntryName(entry.name->View()))
        return nullptr;
    const std::u16string_view extension = ExtensionOfPath(entry.filename->View());
    RefPtr<String> name = getNextCopyFilenameFromName(entry.name->View(), extension, folder);
    if (!name)
        return nullptr;
    Ref<String> to = String::Create(Join(fullPathOfFolder(folder)->View(), WithExtension(name->View(), extension)));
    if (!Manager().copyItemAtPath(*entry.filename, *to)) {
        // The write is whole or nothing; a target left by another cause
        // is not this copy's to remove.
        return nullptr;
    }
    return to;
}

bool SpreadSheetAppDelegate::copySpreadSheet(const SpreadSheetObject& entry, std::u16string_view name)
{
    if (entry.isFolder || !entry.filename || !IsSafeEntryName(name) || !IsSafeFolderPath(currentSubFolder()))
        return false;
    const std::u16string_view extension = ExtensionOfPath(entry.filename->View());
    Ref<String> to = String::Create(Join(fullPathOfFolder(currentSubFolder())->View(), WithExtension(name, extension)));
    if (Manager().fileExistsAtPath(*to) || !Manager().copyItemAtPath(*entry.filename, *to))
        return false;
    reloadData();
    return true;
}

bool SpreadSheetAppDelegate::deleteSpreadSheet(SpreadSheetObject& entry)
{
    if (!entry.filename || entry.filename->View().empty())
        return false;
    const std::u16string_view path = entry.filename->View();
    const std::u16string documents = GetAppsFolder()->Str();
    // Only what lies under Documents, never Documents itself.
    if (!path.starts_with(documents + u"/") || !IsSafeFolderPath(path.substr(documents.size() + 1)))
        return false;
    Ref<String> file = entry.filename->Copy();
    if (!Manager().fileExistsAtPath(*file) || !Manager().removeItemAtPath(*file))
        return false;
    MutableArray& list = m_list.spreadSheetList();
    for (uint32_t i = list.Count(); i-- > 0;)
        if (list.ObjectAt(i) == &entry)
            list.Remove(i);
    removeRecentFileWithPath(*file);
    if (!entry.isFolder)
        entry.removeFileVersions();
    return true;
}

bool SpreadSheetAppDelegate::renameSpreadSheet(SpreadSheetObject& entry, std::u16string_view newName)
{
    if (!entry.filename || !IsSafeEntryName(newName) || !IsSafeFolderPath(currentSubFolder()))
        return false;
    Ref<String> from = entry.filename->Copy();
    const std::u16string_view extension = entry.isFolder ? std::u16string_view() : ExtensionOfPath(from->View());
    // The entry's own folder (the Info panel's collision check looks there),
    // which is the folder on show whenever the entry is listed.
    const size_t slash = from->View().rfind(u'/');
    const std::u16string folder = slash == std::u16string_view::npos ? fullPathOfFolder(currentSubFolder())->Str()
                                                                     : std::u16string(from->View().substr(0, slash));
    Ref<String> to = String::Create(Join(folder, WithExtension(newName, extension)));
    // Onto itself: nothing to move.
    if (to->View() == from->View())
        return false;
    if (!Manager().moveItemAtPath(*from, *to))
        return false;
    if (!entry.isFolder)
        SpreadSheetObject::renameFileVersions(*from, *to);
    entry.filename = to;
    entry.name = String::Create(newName);
    reloadData();
    renameRecentFileWithPath(*from, *to);
    return true;
}

void SpreadSheetAppDelegate::restorePosition()
{
    if (m_savedPosition) {
        m_list.setSubDir(std::move(*m_savedPosition));
        m_savedPosition.reset();
    }
    reloadData();
}

Ref<String> SpreadSheetAppDelegate::getUserGuideFilePath()
{
    return String::Create(OfficeFileManager::defaultManager().GetDocumentsFolder()->Str() + u"/User guide.pdf");
}

bool CopyUserGuideToDocumentsFolder(std::u16string_view running)
{
    OfficeFileManager& files = OfficeFileManager::defaultManager();
    const Ref<String> copiedKey = String::Create(u"user_guide_copied");
    RefPtr<String> stored = files.stringForKey(*String::Create(u"app_version"));
    if (files.getBoolSetting(*copiedKey) && stored && stored->View() == running)
        return false;
    const std::optional<std::string_view> bytes = SettingsViewController::LegalDocumentBytes("User guide");
    if (!bytes)
        return false;
    if (!UICreateFolder(*files.GetDocumentsFolder()))
        return false;
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    if (!files.writeSecureFile(*SpreadSheetAppDelegate::getUserGuideFilePath(), data))
        return false;
    files.setBoolSetting(true, *copiedKey);
    return true;
}

} // namespace kelmo
