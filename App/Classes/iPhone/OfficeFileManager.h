#pragma once

// The app's one file service: every file operation of the app (listing,
// existence, move, copy, remove, folders, attributes, whole-file reads and
// writes, the settings store and each document format's reader and writer)
// is asked of defaultManager(). This class declares the service and gives
// every operation an inert answer (NO, none or 0); the one instance
// defaultManager() returns is the secure container's VeskFileManager
// (App/Classes/Files), whose paths are container paths ("/Documents/a.docx")
// confined to the container's root by Platform/Container.

#include "Platform/Container/ContainerError.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/DomainError.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kelmo {

class ContainerRoot;
class ErrorOb;
class OfficeUIInfo;
class ServiceDocument;
class SpreadSheetObject;

class OfficeFileManager {
public:
    OfficeFileManager() = default;
    OfficeFileManager(const OfficeFileManager&) = delete;
    OfficeFileManager& operator=(const OfficeFileManager&) = delete;
    virtual ~OfficeFileManager();

    // The program's manager, a VeskFileManager made on the first call over
    // the root ContainerRoot::Resolve gives ($KELMO_CONTAINER_ROOT, else
    // $XDG_DATA_HOME/kelmo-office, else ~/.local/share/kelmo-office). Without
    // a home folder there is no root: one line says so and every operation
    // fails. Borrowed; lives for the program.
    static OfficeFileManager& defaultManager();
    // Points the program's manager at another root (tests, a front end).
    static void SetDefaultRoot(const std::string& hostPath);
    // Points the program's manager at the program's own container root
    // (borrowed: it must outlive the manager).
    static void SetDefaultContainerRoot(const ContainerRoot& root);

    // Whether a root is open.
    virtual bool IsOpen() const { return false; }
    // The root's host path; empty when none is open.
    virtual std::string Root() const { return std::string(); }

    // ---- File-system operations ----
    bool fileExistsAtPath(const String& path) const { return fileExistsAtPath(path, nullptr); }
    virtual bool fileExistsAtPath(const String& path, bool* isDirectory) const;
    // A rename; an existing target is not replaced.
    virtual bool moveItemAtPath(const String& from, const String& to, ContainerError* error = nullptr) const;
    // A file or a folder with everything in it.
    virtual bool removeItemAtPath(const String& path, ContainerError* error = nullptr) const;
    // A regular file's bytes to a new target (an empty file copies empty).
    virtual bool copyItemAtPath(const String& from, const String& to, ContainerError* error = nullptr) const;
    // The names in a folder; null when it cannot be listed.
    virtual RefPtr<Array> contentsOfDirectoryAtPath(const String& path, ContainerError* error = nullptr) const;
    // How many entries the folder holds, those whose names the listing
    // cannot give included.
    virtual size_t countOfItemsInDirectoryAtPath(const String& path) const;
    // YES when the folder was made (with its missing parents).
    virtual bool createDirectoryAtPath(const String& path, const Dictionary* attributes = nullptr) const;
    // "FileSize", "FileModificationDate", "FileCreationDate" (the same date)
    // and "FileType" ("Regular" or "Directory"); null for a missing path.
    virtual RefPtr<Dictionary> fileAttributesAtPath(const String& path, bool traverseLink) const;
    virtual bool isWritableFileAtPath(const String& path) const;
    // Unpacks the ZIP archive at path into a new folder beside it (the
    // container's manager; the base answers NO). progress hears a fraction
    // on the main loop; error says why it failed.
    virtual bool decompressZipFileAtPath(
        const String& path, RefPtr<DomainError>* error, std::function<void(double)> progress = {}) const;
    // "/Documents" and "/tmp".
    virtual Ref<String> GetDocumentsFolder() const;
    virtual Ref<String> GetTemporaryFolder() const;
    virtual void updateSheetPath(SpreadSheetObject& sheet) const;

    // A whole file's bytes; null when it cannot be opened or read (why in
    // error), so that a file that cannot be read is never taken for an
    // empty one.
    virtual RefPtr<Data> readSecureFile(const String& path, ContainerError* error = nullptr) const;
    // Replaces the file with every byte given, or leaves it as it was.
    virtual bool writeSecureFile(const String& path, std::span<const uint8_t> bytes) const;
    bool writeSecureFile(const String& path, const Data& bytes) const { return writeSecureFile(path, bytes.Span()); }

    // ---- Settings of "/settings.xml" ----
    virtual int64_t getIntegerSetting(const String& key) const;
    virtual bool setIntegerSetting(int64_t value, const String& key) const;
    virtual bool getBoolSetting(const String& key) const;
    virtual bool setBoolSetting(bool flag, const String& key) const;
    virtual RefPtr<String> stringForKey(const String& key) const;
    virtual RefPtr<Object> objectForKey(const String& key) const;
    virtual bool setObject(Object* object, const String& key) const;
    virtual RefPtr<Data> dataForKey(const String& key) const;
    virtual bool removeObjectForKey(const String& key) const;
    virtual void synchronize() const;

    // ---- Document formats ----
    // A reader reads the whole file and answers the document, or null with
    // the engine's code on error (0x8000 password required, 0x8002 wrong
    // password, 0x8003 an encryption this build does not open, 0x8001 a
    // file that cannot be read). A writer writes the document's bytes whole
    // (nothing when the engine gives none) and answers whether it did.
    virtual RefPtr<ServiceDocument> documentFromDOC(const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual RefPtr<ServiceDocument> documentFromDOCX(const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual RefPtr<ServiceDocument> documentFromTXT(const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual RefPtr<ServiceDocument> documentFromPPT(const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual RefPtr<ServiceDocument> documentFromPPTX(const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual RefPtr<ServiceDocument> documentFromXLS(const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual RefPtr<ServiceDocument> documentFromXLSX(const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    // XML has no reader: always null, errorText left as it was.
    virtual RefPtr<ServiceDocument> documentFromXML(const String& path, std::string* errorText) const;
    // Comma-separated values read into a workbook of one sheet.
    virtual RefPtr<ServiceDocument> documentFromCSV(const String& path, std::string* errorText) const;

    virtual bool saveDocumentToDOC(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual bool saveDocumentToDOCX(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual bool saveDocumentToTXT(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual bool saveDocumentToPPT(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual bool saveDocumentToPPTX(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual bool saveDocumentToXLS(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual bool saveDocumentToXLSX(
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const;

    // The reader and the writer of a file type code (the file entry's
    // codes: 0 XLS, 2 CSV, 4 DOC, 5 TXT, 6 PPT, 9/13 DOCX, 10/14 PPTX,
    // 11/12 XLSX), on a file or on bytes; null for a type without one.
    virtual RefPtr<ServiceDocument> documentFromFileOfType(
        int32_t fileType, const String& path, ErrorOb* error, OfficeUIInfo* info) const;
    virtual RefPtr<ServiceDocument> documentFromDataOfType(
        int32_t fileType, const Data& bytes, ErrorOb* error, OfficeUIInfo* info) const;
    // The document's bytes in the type's format (converted where a row of
    // the save table says so); null, with the reason on error, when it has
    // none. info's clean-on-save flag says whether a save marks it clean.
    virtual RefPtr<Data> dataFromDocumentOfType(
        int32_t fileType, ServiceDocument& document, ErrorOb* error, OfficeUIInfo* info) const;

    // The class operations: each forwards to defaultManager().
    struct Shared {
        static RefPtr<ServiceDocument> documentFromDOC(const String& path, ErrorOb* error, OfficeUIInfo* info);
        static RefPtr<ServiceDocument> documentFromDOCX(const String& path, ErrorOb* error, OfficeUIInfo* info);
        static RefPtr<ServiceDocument> documentFromTXT(const String& path, ErrorOb* error, OfficeUIInfo* info);
        static RefPtr<ServiceDocument> documentFromPPT(const String& path, ErrorOb* error, OfficeUIInfo* info);
        static RefPtr<ServiceDocument> documentFromPPTX(const String& path, ErrorOb* error, OfficeUIInfo* info);
        static RefPtr<ServiceDocument> documentFromXLS(const String& path, ErrorOb* error, OfficeUIInfo* info);
        static RefPtr<ServiceDocument> documentFromXLSX(const String& path, ErrorOb* error, OfficeUIInfo* info);
        static RefPtr<ServiceDocument> documentFromXML(const String& path, std::string* errorText);
        static RefPtr<ServiceDocument> documentFromCSV(const String& path, std::string* errorText);
        static bool saveDocumentToDOC(
            ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info);
        static bool saveDocumentToDOCX(
            ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info);
        static bool saveDocumentToTXT(
            ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info);
        static bool saveDocumentToPPT(
            ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info);
        static bool saveDocumentToPPTX(
            ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info);
        static bool saveDocumentToXLS(
            ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info);
        static bool saveDocumentToXLSX(
            ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info);
        // Copies an existing PDF file.
        static bool saveDocumentToPDF(const String& from, const String& to, ContainerError* error);
    };
};

} // namespace kelmo
