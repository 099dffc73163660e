#pragma once

// The application delegate's list of the folder on show: the entries of
// one folder of the container's Documents folder, hidden files and kept
// versions left out, folders first, then files in the order of the sort
// setting.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

// A name the list hides unless hidden files are shown: a leading ".", the
// system's "desktop.ini", or an extension the app cannot show.
bool IsHiddenFile(std::u16string_view name);

// The extensions the app can show (lower case, 40 entries).
const std::vector<std::u16string_view>& ViewableExtensions();

class DocumentList {
public:
    // Entries of the container folder at path (absolute in the container),
    // filtered and ordered: folders first by name (case-insensitive), then
    // files newest first (sort type 2), smallest first (3), or in the
    // listing's order (1 and any other). Empty when the folder cannot be
    // listed.
    static Ref<MutableArray> listFolder(const String& path, int32_t sortType, bool showHiddenFiles);

    // The folder on show, relative to Documents ("" for Documents itself).
    const std::u16string& subDir() const { return m_subDir; }
    void setSubDir(std::u16string subDir) { m_subDir = std::move(subDir); }
    // Empties the list and, when allowed, lists the folder on show again.
    void load(bool authorised, int32_t sortType, bool showHiddenFiles);
    void clear() { m_list = MutableArray::Create(); }

    MutableArray& spreadSheetList() { return *m_list; }
    uint32_t getCountOfSpreadSheets() const { return m_list->Count(); }
    // The last entry whose filename is path; null when none.
    SpreadSheetObject* sheetFromFilename(const String& path) const;

private:
    std::u16string m_subDir;
    Ref<MutableArray> m_list = MutableArray::Create();
};

} // namespace kelmo
