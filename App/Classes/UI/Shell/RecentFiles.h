#pragma once

// The files the user closed most recently, newest first, kept in the
// settings file under "recent_files" as the Base64 text of the archived
// entries, their paths relative to the Documents folder ("/a.docx" for
// "/Documents/a.docx"). A recent file never names anything outside the
// Documents folder: such records are dropped when read and when written.
// Paths match exactly (the container tells case apart).

#include "App/Classes/Files/SpreadSheetObject.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <functional>
#include <string_view>

namespace kelmo {

class RecentFiles {
public:
    // maximum gives the current maximum of entries (at least 1).
    explicit RecentFiles(std::function<int32_t()> maximum) : m_maximum(std::move(maximum)) { }

    MutableArray& recentFiles() { return *m_list; }
    void setRecentFiles(Ref<MutableArray> list) { m_list = std::move(list); }

    // A copy of the entry at the front, unless it is untitled or already
    // listed (it keeps its place); one entry dropped from the end when the
    // list is then longer than the maximum; saved.
    void addRecentFile(const SpreadSheetObject& entry);
    // The entry of path, and those under it when path is a folder, removed;
    // saved when one was.
    void removeRecentFileWithPath(const String& path);
    // The entry of oldPath, and those under it when it is a folder, moved to
    // newPath in their places; saved when one was.
    void renameRecentFileWithPath(const String& oldPath, const String& newPath);
    // Entries whose files are gone dropped; saved when one was.
    void filterRecentFiles();
    // Writes the list to the settings file.
    void saveRecentFiles();
    // Reads the list from the settings file, then filters it. NO (and an
    // empty list) when there is no archive or it does not decode.
    bool loadRecentFiles();
    // loadRecentFiles without the filter: for a rename or removal told
    // after the file moved, by a process that had no list yet.
    bool readRecentFiles();
    // The stored list with the entries whose files are gone left out,
    // writing nothing; found tells whether an archive decoded.
    static Ref<MutableArray> StoredRecentFiles(bool* found);

    // The first entry whose filename is path; null when none.
    static SpreadSheetObject* findSpreadsheetObjectByPath(const String& path, const Array& list);

    // The stored text of entries (those inside documents, made relative);
    // and the entries of a stored text (paths put back under documents,
    // records naming nothing inside it dropped, each path once), null when
    // the text does not decode.
    static Ref<String> Archive(const Array& entries, std::u16string_view documents);
    static RefPtr<MutableArray> Unarchive(const String& text, std::u16string_view documents);
    // Whether a stored relative path names something inside the folder:
    // "/" then non-empty components, none "." or "..", no NUL.
    static bool IsSafeRelativePath(std::u16string_view path);

private:
    Ref<MutableArray> m_list = MutableArray::Create();
    std::function<int32_t()> m_maximum;
};

} // namespace kelmo
