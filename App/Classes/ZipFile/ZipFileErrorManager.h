#pragma once

// The errors of ZIP import: a domain, a code and the localised text of a
// key of the table "Quv_Localizable" as the error's description.
//
//   "FileManagement" 23 "File not found."        the archive's path is missing
//   "FileManagement" 24 "Not a file."            the archive's path is a folder
//   "ZipFile"        25 "Can not open zip file." the archive cannot be read
//   "ZipFile"        26 "File is encrypted."     an entry's bytes are encrypted
//   "ZipFile"        27 "Can not write file."    a folder or an entry cannot be written
//   "ZipFile"        28 "Zip file is too large." the entries pass the unpacking budget
//   "ZipFile"        29 "File is damaged."       an entry does not inflate to its size and CRC

#include "Engine/Base/Zip/ZipFile.h"
#include "Platform/Foundation/DomainError.h"

#include <string_view>

namespace kelmo {

class OfficeFileManager;

class ZipFileErrorManager {
public:
    ZipFileErrorManager() = delete;

    static constexpr std::u16string_view kFileManagementDomain = u"FileManagement";
    static constexpr std::u16string_view kZipFileDomain = u"ZipFile";
    static constexpr int64_t kFileNotFound = 23;
    static constexpr int64_t kNotAFile = 24;
    static constexpr int64_t kCannotOpen = 25;
    static constexpr int64_t kEncrypted = 26;
    static constexpr int64_t kCannotWrite = 27;
    static constexpr int64_t kTooLarge = 28;
    static constexpr int64_t kDamaged = 29;

    // 23 for a missing path (or none), 24 for a folder; none for a file.
    static RefPtr<DomainError> errorWithFilePath(const String* path, const OfficeFileManager& manager);
    // 25 when there is no archive; none otherwise.
    static RefPtr<DomainError> errorWithZipFile(const ZipFile* zip);
    // 26 when the entry is encrypted; none otherwise.
    static RefPtr<DomainError> errorWithZippedFile(const ZippedFile& entry);
    // The error of any code above, in its domain.
    static Ref<DomainError> errorWithCode(int64_t code);
};

} // namespace kelmo
