/*
 * Brings a received file into the Documents folder in three steps: derive a usable name from the
 * received path, find a free target, then copy and remove the source. Names travel as separate
 * stem, extension and folder until DocumentPath joins them, so the copy suffix lands before the
 * extension.
 */
#include "ReceivedFiles.h"

#include "OpenURLRules.h"

namespace kelmo::ReceivedFiles {

std::string DocumentPath(const std::string& folder, const std::string& name, const std::string& extension)
{
    std::string path = "/Documents";
    if (!folder.empty())
        path += "/" + folder;
    path += "/" + name;
    if (!extension.empty())
        path += "." + extension;
    return path;
}

std::string NextCopyName(const ContainerFileSystem& fileSystem, const std::string& name, const std::string& extension,
    const std::string& folder)
{
    if (!fileSystem.exists(DocumentPath(folder, name, extension)))
        return name;
    // Starts at 1 on each call, so gaps left by deleted copies are filled first. The result
    // carries neither folder nor extension.
    for (uint64_t counter = 1;; ++counter) {
        std::string candidate = name + "-Copy" + std::to_string(counter);
        if (!fileSystem.exists(DocumentPath(folder, candidate, extension)))
            return candidate;
    }
}

std::optional<std::string> TakeIntoDocuments(const ContainerFileSystem& fileSystem, const std::string& containerPath,
    const std::string& untitled, ContainerError* error)
{
    size_t slash = containerPath.rfind('/');
    std::string last = slash == std::string::npos ? containerPath : containerPath.substr(slash + 1);
    // The last dot splits the name: "a.tar.gz" gives "a.tar" and "gz". ".hidden" gives an empty
    // stem, which becomes the untitled name.
    size_t dot = last.rfind('.');
    std::string stem = dot == std::string::npos ? last : last.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : last.substr(dot + 1);
    // An extension that fails the name check comes back as the empty fallback, differs from itself
    // and is dropped. An empty one compares equal and stays empty.
    if (OpenURLRules::SafeEntryName(extension, {}, {}) != extension)
        extension.clear();
    std::string name = OpenURLRules::SafeEntryName(stem, extension, untitled);
    fileSystem.createFolder("/Documents");
    // A name taken between the check and the copy fails the copy (no
    // target is replaced): pick again a few times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string target = DocumentPath({}, NextCopyName(fileSystem, name, extension, {}), extension);
        ContainerError copyError;
        if (fileSystem.copy(containerPath, target, &copyError)) {
            fileSystem.remove(containerPath);
            return target;
        }
        // Only a target that appeared meanwhile is worth another try; any other failure would not
        // be cured by a new name.
        if (copyError.code != ContainerErrorCode::Exists) {
            if (error)
                *error = copyError;
            return std::nullopt;
        }
    }
    if (error)
        error->message = "no free name in Documents";
    return std::nullopt;
}

} // namespace kelmo::ReceivedFiles
