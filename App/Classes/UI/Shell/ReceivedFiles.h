#pragma once

// A file handed to the app, taken from where the container received it
// (its Inbox, or tmp) into the root of the Documents folder under a free
// name: "Report.docx", then "Report-Copy1.docx", "Report-Copy2.docx". The
// name comes from the received file's own when that is a plain visible
// name, else the untitled name; nothing existing is ever replaced, and
// the received copy goes only once the new file is there.

#include "Platform/Container/ContainerFileSystem.h"

#include <optional>
#include <string>

namespace kelmo::ReceivedFiles {

// "/Documents[/folder]/name[.extension]".
std::string DocumentPath(const std::string& folder, const std::string& name, const std::string& extension);

// name itself when nothing is at its path in folder, else the first free
// "name-CopyN" (N from 1).
std::string NextCopyName(const ContainerFileSystem& fileSystem, const std::string& name, const std::string& extension,
    const std::string& folder);

// Moves the received file at containerPath into Documents; its new
// container path, or nothing with the reason (the received file stays).
std::optional<std::string> TakeIntoDocuments(const ContainerFileSystem& fileSystem, const std::string& containerPath,
    const std::string& untitled, ContainerError* error = nullptr);

} // namespace kelmo::ReceivedFiles
