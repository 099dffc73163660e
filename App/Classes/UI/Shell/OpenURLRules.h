#pragma once

// The checks the delegate's open-URL road and file operations make before
// a received path or a typed name reaches the file system. A URL names a
// host path, which may be any file of the user's: only a copy the
// container itself made (in its Inbox or its tmp folder) is ever deleted,
// and a name taken from a URL or typed by the user is used only when it is
// one plain, visible file name.

#include <optional>
#include <string>
#include <string_view>

namespace kelmo::OpenURLRules {

// The absolute host path a file URL names ("file:///a/b", "file://localhost
// /a/b"), percent-decoded. Nothing, with the reason, for another scheme, a
// host, a query or fragment, a bad escape, an encoded "/" or NUL, a "." or
// ".." component, or a relative path.
std::optional<std::string> HostPathFromFileURL(std::string_view url, std::string* error = nullptr);

// Whether a received file at hostPath may be deleted: it lies in the
// container's Inbox or tmp folder (containerRoot is the root's host path),
// with no symbolic link on the way below the root.
bool MayDeleteReceivedFile(const std::string& hostPath, const std::string& containerRoot);

// The entry name a received file's stem gives: the stem itself when it is
// a plain visible name, else untitled (empty, ".", "..", a leading ".",
// control characters, invalid UTF-8, or a name that with the extension
// would pass the file system's 255 bytes).
std::string SafeEntryName(const std::string& stem, const std::string& extension, const std::string& untitled);

// Whether a name typed for a rename, move or copy may become a file name:
// not empty, not "." or "..", without "/" or NUL.
bool IsAcceptableNewName(std::string_view name);

} // namespace kelmo::OpenURLRules
