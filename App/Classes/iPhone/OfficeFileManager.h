#pragma once

// The app's file manager over its container (Platform/Container): one root
// folder on the host holding the Documents folder, the temporary folder and
// the settings file. Paths given to it and handed out by it are container
// paths ("/Documents/a.docx"), resolved by the container's file system from
// a descriptor of the root: a path that is not absolute, or holds "..",
// ".", an empty component, a NUL or a symbolic link anywhere, is refused,
// and "/etc/passwd" names a file inside the container, never the host's.
// Folders and files made here are 0700 and 0600.

#include "Platform/Container/ContainerRoot.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kelmo {

class OfficeFileManager {
public:
    // A manager over the root at hostPath (made when missing). A root the
    // container refuses (a link, another user's, writable by others) is
    // reported in one line on standard error and leaves a manager whose
    // every operation fails.
    explicit OfficeFileManager(const std::string& hostPath);
    // A manager over a root the program already holds (its SecureContainer's
    // root()); borrowed, so it must outlive the manager.
    explicit OfficeFileManager(const ContainerRoot& root);

    // The program's manager: over the root ContainerRoot::Resolve gives
    // ($KELMO_CONTAINER_ROOT, else $XDG_DATA_HOME/kelmo-office, else
    // ~/.local/share/kelmo-office, an older .../kelmo when only it exists).
    // Without a home folder there is no root: one line says so and every
    // operation fails. Borrowed.
    static OfficeFileManager& defaultManager();
    // Points the program's manager at another root (tests, a front end).
    static void SetDefaultRoot(const std::string& hostPath);
    // Points the program's manager at the program's own container root.
    static void SetDefaultContainerRoot(const ContainerRoot& root);

    // Whether a root is open (false after a refusal).
    bool IsOpen() const noexcept { return m_root != nullptr; }
    // The root's host path; empty when none is open.
    std::string Root() const { return m_root ? m_root->hostPath() : std::string(); }
    // "/Documents" and "/tmp", made when missing.
    Ref<String> GetDocumentsFolder() const;
    Ref<String> GetTemporaryFolder() const;

    // Existence, and whether it is a folder; false for a refused path.
    bool fileExistsAtPath(const String& path, bool* isDirectory = nullptr) const;
    // YES when the folder was made (with its missing parents); NO when
    // something was already there or the path is refused.
    bool createDirectoryAtPath(const String& path) const;
    // "FileSize" (a number), "FileModificationDate" (a date, whole seconds)
    // and "FileType" ("Regular" or "Directory"); null when the path is
    // refused or names nothing. A link is refused wherever it is, so
    // traverseLink changes nothing (kept for the callers).
    RefPtr<Dictionary> fileAttributesAtPath(const String& path, bool traverseLink) const;

    // A file's bytes; empty (never null) when it cannot be read.
    Ref<Data> readSecureFile(const String& path) const;
    // Replaces the file with bytes (0600): YES only when every byte was
    // written; otherwise the old file is left as it was.
    bool writeSecureFile(const String& path, std::span<const uint8_t> bytes) const;
    bool writeSecureFile(const String& path, const Data& bytes) const;

    // A rename; an existing target is not replaced.
    bool moveItemAtPath(const String& from, const String& to) const;
    // A regular file's bytes to a new target.
    bool copyItemAtPath(const String& from, const String& to) const;
    // A file or a folder with everything in it (links removed, never
    // followed).
    bool removeItemAtPath(const String& path) const;
    // The names in a folder, sorted by code point; null when it cannot be
    // listed.
    RefPtr<Array> contentsOfDirectoryAtPath(const String& path) const;

    // Booleans of the settings file "/settings.xml": a missing key, or a
    // file that cannot be read, reads as false. A write replaces the file
    // whole (0600); false when that failed.
    bool getBoolSetting(const String& key) const;
    bool setBoolSetting(bool flag, const String& key) const;

    // The settings file's largest size read; a larger one reads as empty.
    static constexpr uint64_t kMaxSettingsFileBytes = 1 << 20;

private:
    const ContainerFileSystem* FileSystem() const noexcept { return m_root ? &m_root->fileSystem() : nullptr; }

    std::unique_ptr<ContainerRoot> m_ownedRoot;
    const ContainerRoot* m_root = nullptr;
};

} // namespace kelmo
