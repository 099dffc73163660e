#pragma once

// The secure container's file manager: the one instance
// OfficeFileManager::defaultManager() returns. Every path is a container
// path resolved by the container's file system (Platform/Container), which
// alone decides what a path may name: not absolute, "..", ".", an empty
// component, a NUL or a symbolic link anywhere is refused, and
// "/etc/passwd" names a file inside the container. Files and folders it
// makes are 0600 and 0700.
//
// Documents are read and written through the engine's document service:
// the file type code (the entry's) says which format a file must hold, the
// content says what it does hold, and a file whose content is another
// format fails to open rather than being read as something else.

#include "App/Classes/Files/SettingsStore.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Container/ContainerRoot.h"

#include <memory>

namespace kelmo {

class VeskFileManager final : public OfficeFileManager {
public:
    // Chunk of a whole-file read.
    static constexpr size_t kReadChunkBytes = 16384;
    // The largest file read whole: the engine's documents count in 32 bits
    // with signed offsets.
    static constexpr uint64_t kMaxSecureFileBytes = (uint64_t(1) << 31) - 1;
    // The settings file's largest size read; a larger one reads as empty.
    static constexpr uint64_t kMaxSettingsFileBytes = 1 << 20;

    // A manager over the root at hostPath (made when missing). A root the
    // container refuses (a link, another user's, writable by others) is
    // reported in one line on standard error and leaves a manager whose
    // every operation fails.
    explicit VeskFileManager(const std::string& hostPath);
    // A manager over a root the program already holds; borrowed.
    explicit VeskFileManager(const ContainerRoot& root);

    bool IsOpen() const override { return m_root != nullptr; }
    std::string Root() const override { return m_root ? m_root->hostPath() : std::string(); }
    // The container's secure-documents URL scheme (empty when it has none).
    std::string secureDocumentsScheme() const;

    using OfficeFileManager::fileExistsAtPath;
    using OfficeFileManager::writeSecureFile;
    bool fileExistsAtPath(const String& path, bool* isDirectory) const override;
    bool moveItemAtPath(const String& from, const String& to, ContainerError* error = nullptr) const override;
    bool removeItemAtPath(const String& path, ContainerError* error = nullptr) const override;
    bool copyItemAtPath(const String& from, const String& to, ContainerError* error = nullptr) const override;
    // Names that are not UTF-8 are left out: no path the app builds from a
    // string reaches them, and their lossy reading would name another file.
    RefPtr<Array> contentsOfDirectoryAtPath(const String& path, ContainerError* error = nullptr) const override;
    size_t countOfItemsInDirectoryAtPath(const String& path) const override;
    // NO when something is already there or the path is refused.
    bool createDirectoryAtPath(const String& path, const Dictionary* attributes = nullptr) const override;
    RefPtr<Dictionary> fileAttributesAtPath(const String& path, bool traverseLink) const override;
    // Every path: the container decides at the write.
    bool isWritableFileAtPath(const String& path) const override;
    // The archive read where it lies, opened by descriptor under the
    // container's rules (whole through readSecureFile where that cannot be
    // done); each entry streamed from it into a new file through the
    // container's write stream (ZipFileManager decides what is written).
    bool decompressZipFileAtPath(
        const String& path, RefPtr<DomainError>* error, std::function<void(double)> progress = {}) const override;
    Ref<String> GetDocumentsFolder() const override;
    Ref<String> GetTemporaryFolder() const override;
    // Read in chunks of kReadChunkBytes; a failed chunk ends the read with
    // no result. Larger than kMaxSecureFileBytes: refused.
    RefPtr<Data> readSecureFile(const String& path, ContainerError* error = nullptr) const override;
    bool writeSecureFile(const String& path, std::span<const uint8_t> bytes) const override;

    // The settings of "/settings.xml" (SettingsStore): read once, every set
    // rewrites the file.
    SettingsStore& settingsStore() const { return m_settings; }
    int64_t getIntegerSetting(const String& key) const override;
    bool setIntegerSetting(int64_t value, const String& key) const override;
    bool getBoolSetting(const String& key) const override;
    bool setBoolSetting(bool flag, const String& key) const override;
    RefPtr<String> stringForKey(const String& key) const override;
    // By the stored letter: "s" a string, "i" an integer number, "b" a
    // boolean number, "t" a date, "n" a number, "d" bytes; null otherwise.
    RefPtr<Object> objectForKey(const String& key) const override;
    // A string, a date, a number or bytes; NO for anything else.
    bool setObject(Object* object, const String& key) const override;
    bool removeObjectForKey(const String& key) const override;

    RefPtr<ServiceDocument> documentFromDOC(const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    RefPtr<ServiceDocument> documentFromDOCX(const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    RefPtr<ServiceDocument> documentFromTXT(const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    RefPtr<ServiceDocument> documentFromPPT(const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    RefPtr<ServiceDocument> documentFromPPTX(const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    RefPtr<ServiceDocument> documentFromXLS(const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    RefPtr<ServiceDocument> documentFromXLSX(const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    RefPtr<ServiceDocument> documentFromCSV(const String& path, std::string* errorText) const override;

    bool saveDocumentToDOC(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    bool saveDocumentToDOCX(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    bool saveDocumentToTXT(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    bool saveDocumentToPPT(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    bool saveDocumentToPPTX(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    bool saveDocumentToXLS(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    bool saveDocumentToXLSX(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const override;

    RefPtr<ServiceDocument> documentFromFileOfType(
        int32_t fileType, const String& path, ErrorOb* error, OfficeUIInfo* info) const override;
    RefPtr<ServiceDocument> documentFromDataOfType(
        int32_t fileType, const Data& bytes, ErrorOb* error, OfficeUIInfo* info) const override;
    RefPtr<Data> dataFromDocumentOfType(
        int32_t fileType, ServiceDocument& document, ErrorOb* error, OfficeUIInfo* info) const override;

private:
    const ContainerFileSystem* FileSystem() const noexcept { return m_root ? &m_root->fileSystem() : nullptr; }
    bool SaveOfType(
        int32_t fileType, ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const;

    std::unique_ptr<ContainerRoot> m_ownedRoot;
    const ContainerRoot* m_root = nullptr;
    mutable SettingsStore m_settings { nullptr };
};

} // namespace kelmo
