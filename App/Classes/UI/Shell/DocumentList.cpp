/*
 * Builds the list of one container folder and keeps it for the shell to show. load works out the
 * path from the Documents folder and m_subDir and passes it to listFolder, which filters the
 * names, makes an entry for each one left and puts them in order. sheetFromFilename then searches
 * the kept list. The sort type and the hidden-files flag arrive as arguments and are not stored,
 * so a changed setting shows after the next load.
 */
#include "DocumentList.h"

#include "App/Classes/iPhone/OfficeFileManager.h"

#include <algorithm>

namespace kelmo {

namespace {

// Lowers ASCII letters alone and leaves other characters as they are: "Q3.PDF" becomes "q3.pdf".
// The length stays the same.
std::u16string ListLower(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return lower;
}

bool ListEndsWith(std::u16string_view text, std::u16string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Adds the slash only where the folder does not end in one, so "/a" and "/a/" both give "/a/b". An
// empty folder gives "/b".
std::u16string ListJoin(std::u16string_view folder, std::u16string_view name)
{
    std::u16string path(folder);
    if (path.empty() || path.back() != u'/')
        path += u'/';
    path += name;
    return path;
}

} // namespace

const std::vector<std::u16string_view>& ViewableExtensions()
{
    // Entries carry no dot and must be lower case: IsHiddenFile compares them with a lowered name
    // and tests for the dot itself.
    static const std::vector<std::u16string_view> s_extensions = { u"doc", u"docx", u"docm", u"ppt", u"pptx", u"pptm",
        u"jpg", u"gif", u"bmp", u"png", u"tiff", u"webarchive", u"pages", u"pdf", u"txt", u"sql", u"h", u"c", u"cpp",
        u"m", u"dat", u"csv", u"xls", u"xlsx", u"xlsm", u"xml", u"htm", u"html", u"rtf", u"rtfd", u"zip", u"key",
        u"numbers", u"pages", u"mht", u"mov", u"mp4", u"mpv", u"m4v", u"3pg" };
    return s_extensions;
}

bool IsHiddenFile(std::u16string_view name)
{
    const std::u16string lower = ListLower(name);
    if (lower.empty() || lower[0] == u'.' || lower == u"desktop.ini")
        return true;
    for (std::u16string_view extension : ViewableExtensions()) {
        // The strict size test leaves room for the dot that is read next. For "report.pdf" (10
        // characters, extension 3) index 6 is the dot, so the name shows; a file called just "pdf"
        // stays hidden.
        if (lower.size() > extension.size() && ListEndsWith(lower, extension)
            && lower[lower.size() - extension.size() - 1] == u'.')
            return false;
    }
    // Names without an extension end here too, so a folder called "Reports" counts as hidden.
    // listFolder therefore asks whether a filtered name is a folder before it drops it.
    return true;
}

Ref<MutableArray> DocumentList::listFolder(const String& path, int32_t sortType, bool showHiddenFiles)
{
    Ref<MutableArray> list = MutableArray::Create();
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    bool isFolder = false;
    if (!manager.fileExistsAtPath(path, &isFolder) || !isFolder)
        return list;
    RefPtr<Array> names = manager.contentsOfDirectoryAtPath(path);
    if (!names)
        return list;
    std::vector<Ref<SpreadSheetObject>> folders, files;
    for (uint32_t i = 0; i < names->Count(); ++i) {
        String* name = names->At<String>(i);
        if (!name || name->View().empty())
            continue;
        Ref<String> full = String::Create(ListJoin(path.View(), name->View()));
        // Hidden names and kept versions are left out unless they are
        // folders; only for them is the kind asked first.
        const bool filtered = (IsHiddenFile(name->View()) && !showHiddenFiles) || IsAFileVersion(name->View());
        bool folder = false;
        if (filtered && (!manager.fileExistsAtPath(*full, &folder) || !folder))
            continue;
        Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*full);
        // No attributes: gone between the listing and now, or a file whose
        // time cannot be read (listed, in "Older").
        if (!entry->modifiedTime && !entry->isFolder && !manager.fileExistsAtPath(*full, nullptr))
            continue;
        // Read again from the entry, because the flag above was filled in for filtered names only.
        folder = entry->isFolder;
        if (folder)
            entry->name = name;
        // A folder named like an editable document is listed among files.
        const bool realFolder = folder && !SpreadSheetObject::isOpenableFileType(entry->fileType());
        (realFolder ? folders : files).push_back(std::move(entry));
    }
    // Folders come first; types 2 and 3 then order the whole list by the
    // entry's comparisons (folders by name, files newest or smallest
    // first); other types keep the listing's order.
    std::vector<Ref<SpreadSheetObject>> all = std::move(folders);
    all.insert(all.end(), files.begin(), files.end());
    if (sortType == 2 || sortType == 3) {
        // Only Ascending counts as "before", so equal entries compare false both ways, as the sort
        // requires. Being stable, it leaves ties in the order built above, folders ahead of files.
        std::stable_sort(all.begin(), all.end(), [sortType](const auto& a, const auto& b) {
            EntryOrdering order = sortType == 2 ? a->compareByModifiedTime(*b) : a->compareBySize(*b);
            return order == EntryOrdering::Ascending;
        });
    }
    for (auto& entry : all)
        list->Add(entry.get());
    return list;
}

void DocumentList::load(bool authorised, int32_t sortType, bool showHiddenFiles)
{
    // Replaced before the permission test, so a refused load leaves an empty list and not the
    // previous folder's entries.
    m_list = MutableArray::Create();
    if (!authorised)
        return;
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    Ref<String> documents = manager.GetDocumentsFolder();
    bool isFolder = false;
    // Makes Documents when it is absent. If it still cannot be found afterwards, listFolder
    // returns an empty list.
    if (!manager.fileExistsAtPath(*documents, &isFolder))
        manager.createDirectoryAtPath(*documents);
    m_list = listFolder(
        *String::Create(m_subDir.empty() ? std::u16string(documents->View()) : ListJoin(documents->View(), m_subDir)),
        sortType, showHiddenFiles);
}

// Compares whole paths, case included. There is no early exit, which is what makes the last match
// win. The result is a plain pointer to an entry of m_list; load and clear replace that list, so a
// caller that needs the entry beyond them must hold its own reference.
SpreadSheetObject* DocumentList::sheetFromFilename(const String& path) const
{
    SpreadSheetObject* found = nullptr;
    for (uint32_t i = 0; i < m_list->Count(); ++i) {
        SpreadSheetObject* entry = m_list->At<SpreadSheetObject>(i);
        if (entry && entry->filename && entry->filename->View() == path.View())
            found = entry;
    }
    return found;
}

} // namespace kelmo
