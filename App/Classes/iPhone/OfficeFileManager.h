#pragma once

// The app's file manager over its container: one root folder on the host
// holding the Documents folder, the temporary folder and the settings file.
// Paths given to it and handed out by it are container paths ("/Documents/
// a.docx"), always resolved inside the root: a path with a ".." component
// or a NUL is refused, and a leading "/" means the root, so "/etc/passwd"
// names a file inside the container, never the host's. A symbolic link
// inside the root that leads out of it is refused too.

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelmo {

class OfficeFileManager {
public:
    // A manager over root (a host folder, made when missing).
    explicit OfficeFileManager(std::string root);

    // The program's manager: over $KELMO_CONTAINER_ROOT, else
    // $XDG_DATA_HOME/kelmo, else ~/.local/share/kelmo. Borrowed.
    static OfficeFileManager& defaultManager();
    // Points the program's manager at another root (tests, a front end).
    static void SetDefaultRoot(const std::string& root);

    const std::string& Root() const noexcept { return m_root; }
    // "/Documents" and "/tmp", made when missing.
    Ref<String> GetDocumentsFolder() const;
    Ref<String> GetTemporaryFolder() const;

    // The host path of a container path; nothing when the path is refused.
    std::optional<std::string> HostPath(const String& path) const;

    // Existence, and whether it is a folder; false for a refused path.
    bool fileExistsAtPath(const String& path, bool* isDirectory = nullptr) const;
    // YES when the folder was made (with its missing parents).
    bool createDirectoryAtPath(const String& path) const;
    // "FileSize" (a number), "FileModificationDate" (a date) and "FileType"
    // ("Regular", "Directory", "SymbolicLink", "Other"); null when the path
    // is refused or names nothing. Links are followed only when asked.
    RefPtr<Dictionary> fileAttributesAtPath(const String& path, bool traverseLink) const;

    // Booleans of the settings file "/settings.xml": a missing key, or a
    // file that cannot be read, reads as false. A write replaces the file
    // atomically; false when that failed.
    bool getBoolSetting(const String& key) const;
    bool setBoolSetting(bool flag, const String& key) const;

    // The settings file's largest size read; a larger one reads as empty.
    static constexpr uint64_t kMaxSettingsFileBytes = 1 << 20;

private:
    std::string m_root;
};

} // namespace kelmo
