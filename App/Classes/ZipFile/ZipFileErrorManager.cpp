/*
 * Turns failed checks on an archive into errors a caller can show. The three checks look at a
 * path, a parsed archive and an entry, and return null when nothing is wrong; a failure goes
 * through errorWithCode, which picks text and domain.
 */
#include "App/Classes/ZipFile/ZipFileErrorManager.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

Ref<DomainError> ZipFileErrorManager::errorWithCode(int64_t code)
{
    const char16_t* key = u"Can not open zip file.";
    switch (code) {
    case kFileNotFound:
        key = u"File not found.";
        break;
    case kNotAFile:
        key = u"Not a file.";
        break;
    case kEncrypted:
        key = u"File is encrypted.";
        break;
    case kCannotWrite:
        key = u"Can not write file.";
        break;
    case kTooLarge:
        key = u"Zip file is too large.";
        break;
    case kDamaged:
        key = u"File is damaged.";
        break;
    default:
        // An unlisted code becomes 25 before the domain is chosen, so 3 yields the ZipFile domain,
        // not FileManagement. Code 25 itself also lands here and keeps the initial text.
        code = kCannotOpen;
        break;
    }
    const std::u16string_view domain = code <= kNotAFile ? kFileManagementDomain : kZipFileDomain;
    return DomainError::Create(domain, code, Bundle::LocalizedString(key, u"Quv_Localizable"));
}

RefPtr<DomainError> ZipFileErrorManager::errorWithFilePath(const String* path, const OfficeFileManager& manager)
{
    bool folder = false;
    // The null test comes first because the path is dereferenced right after it.
    if (!path || !manager.fileExistsAtPath(*path, &folder))
        return errorWithCode(kFileNotFound);
    if (folder)
        return errorWithCode(kNotAFile);
    return nullptr;
}

RefPtr<DomainError> ZipFileErrorManager::errorWithZipFile(const ZipFile* zip)
{
    return zip ? nullptr : RefPtr<DomainError>(errorWithCode(kCannotOpen));
}

RefPtr<DomainError> ZipFileErrorManager::errorWithZippedFile(const ZippedFile& entry)
{
    return entry.IsEncrypted() ? RefPtr<DomainError>(errorWithCode(kEncrypted)) : nullptr;
}

} // namespace kelmo
