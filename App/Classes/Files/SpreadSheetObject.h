#pragma once

// The file entry of the app: one file or folder of the secure container,
// or one document handed over as bytes. It derives the file's type, kind,
// MIME type, extension, description and icon from its name (or its bytes'
// type identifier), loads and saves its document through the one file
// manager (OfficeFileManager::defaultManager), and keeps the file's earlier
// contents as numbered versions beside it ("._N_NAME.ext", 1 the newest, at
// most 10).

#include "App/Classes/Files/OfficeSandboxDocument.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

struct ContainerError;

// File type codes; 3 is never produced.
enum : int32_t {
    kFileTypeNone = -1,
    kFileTypeXLS = 0,
    kFileTypeXML = 1,
    kFileTypeCSV = 2,
    kFileTypeDOC = 4,
    kFileTypeTXT = 5,
    kFileTypePPT = 6,
    kFileTypePDF = 7,
    kFileTypeNotes = 8,
    kFileTypeDOCX = 9,
    kFileTypePPTX = 10,
    kFileTypeXLSX = 11,
    kFileTypeXLSM = 12,
    kFileTypeDOCM = 13,
    kFileTypePPTM = 14,
};

// Document kinds.
enum : int32_t {
    kDocumentKindNone = -1,
    kDocumentKindWordProcessing = 0,
    kDocumentKindSpreadsheet = 1,
    kDocumentKindPresentation = 2,
    kDocumentKindNotes = 3,
};

// Where a file received from another app is returned on save.
class SaveBackInfo final : public Object {
public:
    // Type 0, the file removed on save back.
    static Ref<SaveBackInfo> infoWithUTI(const String* uti);
    static Ref<SaveBackInfo> initWithUTI(const String* uti) { return infoWithUTI(uti); }
    // The parameters of a save-back request: "removeFileOnSaveBack" with
    // the flag as a boolean number.
    Ref<Dictionary> build() const;
    // The two route types reserved for further partners (set by nothing).
    bool isFirstPartnerSaveBack() const { return type == 5; }
    bool isSecondPartnerSaveBack() const { return type == 6; }
    // Whether app is the first partner's: it begins with the setting
    // "save_back_partner_prefix" or equals "save_back_partner_app" (both
    // empty unless set, so nothing is a partner's).
    static bool isFirstPartnerApplication(const String& app);

    RefPtr<String> uti;
    bool removeFileOnSaveBack = true;
    int32_t type = 0;
    RefPtr<Object> metadata;

private:
    SaveBackInfo() = default;
};

// An ordering of two entries.
enum class EntryOrdering : int8_t { Ascending = -1, Same = 0, Descending = 1 };

class SpreadSheetObject final : public Object {
public:
    static Ref<SpreadSheetObject> Create() { return adoptRef(new SpreadSheetObject()); }
    // An entry for a container path, its name the last component without
    // its extension and its size and time from the file's attributes.
    static Ref<SpreadSheetObject> entryForPath(const String& path);
    ~SpreadSheetObject() override;

    // ---- Fields, in the order of the entry's record ----
    bool isFolder = false;
    bool copying = false;
    bool isNewFile = false;
    bool untitled = false;
    RefPtr<MutableData> dataRef;
    RefPtr<String> dataType;
    RefPtr<String> name;
    RefPtr<String> filename;
    RefPtr<String> password;
    // No remote storage service exists here: these stay empty.
    RefPtr<Object> service;
    RefPtr<Object> cookie;
    RefPtr<Object> serviceFolder;
    RefPtr<Date> modifiedTime;
    RefPtr<OfficeSandboxDocument> sandboxDocument;
    // The loaded document (the engine's handle, which knows its kind).
    RefPtr<ServiceDocument> workbook;
    RefPtr<SaveBackInfo> saveBack;
    double progress = 0;
    uint64_t fileSize = 0;

    // ---- Types (tables of the entry) ----
    static int32_t fileTypeFromFilename(const String* path);
    static int32_t fileTypeFromDataType(const String* dataType);
    static int32_t documentTypeFromFileType(int32_t fileType);
    static Ref<String> mimeTypeFromFileType(int32_t fileType);
    // Null for a type without a canonical extension.
    static RefPtr<String> fileExtensionFromFileType(int32_t fileType);
    // The text test: extensions (lower case) of plain-text files, standing
    // in for the platform's type database.
    static bool isTextExtension(std::u16string_view lowerCaseExtension);
    // Whether a type has a reader; reason (when given) says why not.
    static bool isOpenableFileType(int32_t fileType, std::string* reason = nullptr);

    int32_t fileType() const;
    int32_t documentType() const { return documentTypeFromFileType(fileType()); }
    String* displayName() const { return name.get(); }
    String* unobfuscatedFilename() const { return filename.get(); }
    bool isDataRef() const { return static_cast<bool>(dataRef); }
    bool isLoaded() const { return static_cast<bool>(workbook); }
    void setSandboxFilename(const String* path);

    EntryOrdering compareBySize(const SpreadSheetObject& other) const;
    EntryOrdering compareByModifiedTime(const SpreadSheetObject& other) const;
    // A new entry with filename, name, modifiedTime and fileSize only.
    Ref<SpreadSheetObject> copyWithZone() const;

    // ---- Archiving ----
    // The entry's name, filename, fileSize and modifiedTime as a tagged,
    // length-checked record of its own versioned form.
    Ref<Data> encodeWithCoder() const;
    // An entry from such a record; null (nothing half-read) for bytes that
    // are not one whole record.
    static RefPtr<SpreadSheetObject> initWithCoder(std::span<const uint8_t> bytes);
    // A list of entries (the recent files), and back; null for a list that
    // is not whole.
    static Ref<Data> encodeEntries(const Array& entries);
    static RefPtr<MutableArray> decodeEntries(std::span<const uint8_t> bytes);
    // Records larger than this are refused.
    static constexpr uint32_t kMaxArchivedStringUnits = 1 << 16;
    static constexpr uint32_t kMaxArchivedEntries = 1 << 12;

    // ---- Loading and saving ----
    bool load(bool loadNow, bool* asynchronous, bool* passwordRequired);
    bool loadWorkbookFromFilename(const String* path, bool* passwordRequired);
    bool loadWorkbookFromData(const Data* bytes, const String* type, void* ignoredError, bool* passwordRequired);
    bool saveWorkbookToFilename(const String* target, bool autosave);
    RefPtr<Data> saveWorkbookToDataWithType(const String* type, bool autosave);
    bool save();
    bool autosaveWithFilename(const String* path) { return saveWorkbookToFilename(path, true); }
    RefPtr<Data> autosaveToData() { return saveWorkbookToDataWithType(dataType.get(), true); }
    void setupSaveBackIfNecessary(const String* type, const String* scheme);
    void closeSandboxDocument();
    void unLoad();
    // One line about the last failed load or save, or empty.
    const std::string& lastFailure() const noexcept { return m_lastFailure; }

    // ---- Versions ----
    static Ref<String> versionedFilename(const String& path, int32_t version);
    // The entry's own version number when it is a version file, else 0.
    int32_t sheetVersion() const;
    int32_t nextVersionNumber() const;
    // error, when given, says why a copy failed (a full disk among others).
    bool addFileVersion(const String& path, ContainerError* error = nullptr);
    // Entries for versions 1 to 9 that exist, in that order.
    Ref<MutableArray> fileVersions() const;
    bool revertToVersion(int32_t version, ContainerError* error = nullptr);
    bool removeFileVersions();
    static bool renameFileVersions(const String& from, const String& to);
    static constexpr int32_t kMaxVersions = 10;
    static constexpr int32_t kListedVersions = 9;

private:
    SpreadSheetObject() = default;
    std::string m_lastFailure;
};

// The description key of a path's extension (40 extensions; "X_FILE"
// otherwise) and its text in the table "Quv_Localizable" (with "{0}" the
// extension in upper case for "X_FILE").
Ref<String> descriptionKeyOfFileType(const String& path);
Ref<String> descriptionOfFileType(const String& path);
// The icon resource of a path: "image_NAME.png" for the 32 listed
// extensions, else "document.png".
Ref<String> imageFromFilename(const String& path);

// Whether a name is one of the kept versions ("._", one or two digits,
// "_" and at least one more character).
bool IsAFileVersion(std::u16string_view name);

} // namespace kelmo
