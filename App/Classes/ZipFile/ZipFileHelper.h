#pragma once

// The path rules of ZIP import: which files are archives, the folder an
// archive unpacks into, where each entry goes inside it and the folders an
// entry needs. Paths are container paths ("/Documents/a.zip").

#include "Platform/Foundation/String.h"

#include <climits>
#include <string_view>

namespace kelmo {

class OfficeFileManager;
class ZippedFile;

class ZipFileHelper {
public:
    ZipFileHelper() = delete;

    // The " %d" counter stops here.
    static constexpr int kMaxFolderCounter = INT_MAX;

    // Whether the last path component's extension, in lower case, is "zip"
    // (".ZIP" yes, ".zipx" no).
    static bool canDecompressDocumentWithPath(const String* path);
    // The archive's folder joined with the archive's name up to its first
    // "." (data.old.zip gives data); a name with nothing before its first
    // "." (".zip") takes the localised "Archive", so no archive unpacks
    // into a name that is its own folder's. A path that exists, as a file
    // or a folder, is followed by " 2", " 3"... until one does not; null
    // when even the largest counter is taken.
    static RefPtr<String> outputDirectoryWithPath(const String& path, const OfficeFileManager& manager);
    // The entry's path as a relative path of one or more names that cannot
    // leave a folder, or null: an absolute name, a drive letter, "\", NUL
    // or another control character, or a component that is empty, "." or
    // ".." refuse it (a folder entry's one trailing "/" is allowed).
    static RefPtr<String> safeRelativePathOfEntry(const ZippedFile& entry);
    // Creates the output folder's folders that the entry's path (a safe
    // relative path) needs: all but its last component, each one that is
    // missing. YES when they are all there as folders.
    static bool createDirectoryForZippedFileAtPath(
        const String& entryPath, const String& outputDirectory, const OfficeFileManager& manager);
};

} // namespace kelmo
