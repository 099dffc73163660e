/*
 * Maintains an ordered list of recently used documents and mirrors it into the settings store as
 * text. In memory the entries carry full container paths; Archive cuts the Documents prefix off on
 * the way out and Unarchive puts it back on the way in. Mutating methods save by themselves when
 * they changed something, so callers need no separate save. Removal, filtering, a rename that
 * matched and reading replace the list object itself, so a reference taken earlier from
 * recentFiles() then points at the old list.
 */
#include "RecentFiles.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Base/Helpers/Base64Helper.h"
#include "Platform/Foundation/Data.h"

#include <set>

namespace kelmo {

namespace {

constexpr const char16_t* kRecentKey = u"recent_files";

OfficeFileManager& RecentManager()
{
    return OfficeFileManager::defaultManager();
}

std::u16string RecentDocuments()
{
    return std::u16string(RecentManager().GetDocumentsFolder()->View());
}

// Whether path is folder itself or lies under it.
bool RecentIsAtOrUnder(std::u16string_view path, std::u16string_view folder)
{
    // The character after the prefix must be a slash, so "/Documents/ab" is not under
    // "/Documents/a". The index is valid because a path that starts with folder and differs in
    // size is longer. folder must come without a trailing slash.
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == u'/');
}

std::u16string RecentDisplayName(std::u16string_view path)
{
    size_t slash = path.rfind(u'/');
    std::u16string_view last = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    size_t dot = last.rfind(u'.');
    // "a.b.docx" becomes "a.b", while a leading dot does not count as an extension mark, so
    // ".profile" stays whole.
    return std::u16string(dot == std::u16string_view::npos || dot == 0 ? last : last.substr(0, dot));
}

} // namespace

bool RecentFiles::IsSafeRelativePath(std::u16string_view path)
{
    if (path.size() < 2 || path[0] != u'/')
        return false;
    size_t start = 1;
    // The loop runs once more when the path ends in a slash, which yields an empty part: "/a/" and
    // "/a//b" are both refused.
    while (start <= path.size()) {
        size_t end = path.find(u'/', start);
        if (end == std::u16string_view::npos)
            end = path.size();
        std::u16string_view part = path.substr(start, end - start);
        if (part.empty() || part == u"." || part == u"..")
            return false;
        start = end + 1;
    }
    return path.find(u'\0') == std::u16string_view::npos;
}

SpreadSheetObject* RecentFiles::findSpreadsheetObjectByPath(const String& path, const Array& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i) {
        auto* entry = list.At<SpreadSheetObject>(i);
        if (entry && entry->filename && entry->filename->View() == path.View())
            return entry;
    }
    return nullptr;
}

void RecentFiles::addRecentFile(const SpreadSheetObject& entry)
{
    if (entry.untitled || !entry.filename || entry.filename->View().empty())
        return;
    if (findSpreadsheetObjectByPath(*entry.filename, *m_list))
        return;
    // The list holds its own copy, so it does not depend on the object the caller passed.
    m_list->Insert(0, entry.copyWithZone().get());
    // With no callback the limit is 5. A limit of 0 removes the entry just added when the list was
    // empty, and a negative one trims nothing.
    const int32_t maximum = m_maximum ? m_maximum() : 5;
    // One entry only: a lowered maximum shortens the list over time.
    if (maximum >= 0 && m_list->Count() > uint32_t(maximum))
        m_list->Remove(m_list->Count() - 1);
    saveRecentFiles();
}

void RecentFiles::removeRecentFileWithPath(const String& path)
{
    Ref<MutableArray> kept = MutableArray::Create();
    bool removed = false;
    for (uint32_t i = 0; i < m_list->Count(); ++i) {
        auto* entry = m_list->At<SpreadSheetObject>(i);
        // The empty-path test matters: an empty folder is a prefix of every absolute path and
        // would clear the whole list.
        if (entry && entry->filename && RecentIsAtOrUnder(entry->filename->View(), path.View()) && !path.View().empty())
            removed = true;
        else
            kept->Add(m_list->ObjectAt(i));
    }
    if (!removed)
        return;
    m_list = kept;
    saveRecentFiles();
}

void RecentFiles::renameRecentFileWithPath(const String& oldPath, const String& newPath)
{
    // from is a view into oldPath, so that string must stay alive through the loop below.
    const std::u16string_view from = oldPath.View();
    if (from.empty() || newPath.View().empty() || from == newPath.View())
        return;
    bool renamed = false;
    for (uint32_t i = 0; i < m_list->Count(); ++i) {
        auto* entry = m_list->At<SpreadSheetObject>(i);
        if (!entry || !entry->filename || !RecentIsAtOrUnder(entry->filename->View(), from))
            continue;
        std::u16string moved(newPath.View());
        // Appends what follows the old path. Renaming "/Documents/a" to "/Documents/b" turns
        // "/Documents/a/x.docx" into "/Documents/b/x.docx"; for the renamed file itself the rest
        // is empty.
        moved += entry->filename->View().substr(from.size());
        entry->filename = String::Create(moved);
        entry->name = String::Create(RecentDisplayName(moved));
        renamed = true;
    }
    // A rename onto a listed path leaves that path listed once.
    if (renamed) {
        std::set<std::u16string> seen;
        Ref<MutableArray> kept = MutableArray::Create();
        for (uint32_t i = 0; i < m_list->Count(); ++i) {
            auto* entry = m_list->At<SpreadSheetObject>(i);
            // insert reports false for a path seen before, so the entry nearer the front, the
            // newer one, survives. Entries without a filename are not compared and stay.
            if (entry && entry->filename && !seen.insert(std::u16string(entry->filename->View())).second)
                continue;
            kept->Add(m_list->ObjectAt(i));
        }
        m_list = kept;
        saveRecentFiles();
    }
}

void RecentFiles::filterRecentFiles()
{
    OfficeFileManager& manager = RecentManager();
    Ref<MutableArray> kept = MutableArray::Create();
    for (uint32_t i = 0; i < m_list->Count(); ++i) {
        auto* entry = m_list->At<SpreadSheetObject>(i);
        if (entry && entry->filename && manager.fileExistsAtPath(*entry->filename))
            kept->Add(entry);
    }
    // kept is a subset of the list, so equal counts mean nothing was dropped and no write is
    // needed.
    if (kept->Count() == m_list->Count())
        return;
    m_list = kept;
    saveRecentFiles();
}

Ref<String> RecentFiles::Archive(const Array& entries, std::u16string_view documents)
{
    Ref<MutableArray> copies = MutableArray::Create();
    for (uint32_t i = 0; i < entries.Count(); ++i) {
        auto* entry = entries.At<SpreadSheetObject>(i);
        if (!entry || !entry->filename)
            continue;
        std::u16string_view path = entry->filename->View();
        // The size test refuses the Documents folder itself, which would leave an empty relative
        // path.
        if (path.size() <= documents.size() || !RecentIsAtOrUnder(path, documents))
            continue;
        std::u16string_view relative = path.substr(documents.size());
        if (!IsSafeRelativePath(relative))
            continue;
        // The path is shortened on a copy because the live entry must keep its full path for
        // comparisons and file checks.
        Ref<SpreadSheetObject> copy = entry->copyWithZone();
        copy->filename = String::Create(relative);
        copies->Add(copy.get());
    }
    Ref<Data> bytes = SpreadSheetObject::encodeEntries(*copies);
    return Base64Helper::newEncodeBase64_(bytes->Bytes(), static_cast<uint32_t>(bytes->Length()));
}

RefPtr<MutableArray> RecentFiles::Unarchive(const String& text, std::u16string_view documents)
{
    uint32_t count = 0;
    RefPtr<MutableData> bytes = Base64Helper::DecodeBase64(&text, count);
    // Null stands for undecodable text, as distinct from an empty list, and the callers report the
    // two differently.
    if (!bytes)
        return nullptr;
    RefPtr<MutableArray> entries = SpreadSheetObject::decodeEntries(std::span<const uint8_t>(bytes->Bytes(), count));
    if (!entries)
        return nullptr;
    Ref<MutableArray> list = MutableArray::Create();
    std::set<std::u16string> seen;
    for (uint32_t i = 0; i < entries->Count(); ++i) {
        auto* entry = entries->At<SpreadSheetObject>(i);
        // The check comes before the join: a stored "/../x" would otherwise lead out of documents.
        // It also guarantees a filename on each returned entry.
        if (!entry || !entry->filename || !IsSafeRelativePath(entry->filename->View()))
            continue;
        std::u16string full(documents);
        full += entry->filename->View();
        if (!seen.insert(full).second)
            continue;
        entry->filename = String::Create(full);
        list->Add(entry);
    }
    return list;
}

void RecentFiles::saveRecentFiles()
{
    // Entries that Archive skips stay in memory but will be absent after the next read.
    Ref<String> text = Archive(*m_list, RecentDocuments());
    RecentManager().setObject(text.get(), *String::Create(kRecentKey));
    RecentManager().synchronize();
}

Ref<MutableArray> RecentFiles::StoredRecentFiles(bool* found)
{
    RefPtr<Object> stored = RecentManager().objectForKey(*String::Create(kRecentKey));
    RefPtr<MutableArray> entries;
    if (auto* text = DynamicCast<String>(stored.get()))
        entries = Unarchive(*text, RecentDocuments());
    // Set before the existence filter, so it can be true while the returned list is empty.
    if (found)
        *found = static_cast<bool>(entries);
    Ref<MutableArray> kept = MutableArray::Create();
    if (!entries)
        return kept;
    for (uint32_t i = 0; i < entries->Count(); ++i) {
        auto* entry = entries->At<SpreadSheetObject>(i);
        // The filename needs no null test here because Unarchive dropped entries without one.
        if (RecentManager().fileExistsAtPath(*entry->filename))
            kept->Add(entry);
    }
    return kept;
}

bool RecentFiles::loadRecentFiles()
{
    // Filtering follows only a successful read, and may itself write the shortened list back.
    if (!readRecentFiles())
        return false;
    filterRecentFiles();
    return true;
}

bool RecentFiles::readRecentFiles()
{
    // The old list goes before anything is read, so a failed read leaves an empty list, not the
    // previous one.
    m_list = MutableArray::Create();
    RefPtr<Object> stored = RecentManager().objectForKey(*String::Create(kRecentKey));
    RefPtr<MutableArray> entries;
    if (auto* text = DynamicCast<String>(stored.get()))
        entries = Unarchive(*text, RecentDocuments());
    if (!entries)
        return false;
    m_list = Ref<MutableArray>(*entries);
    return true;
}

} // namespace kelmo
