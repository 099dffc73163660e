/*
 * Answers file, settings and document requests with a fixed refusal, zero or null, and touches no
 * storage. The operations under Shared hold no logic of their own: they pass their arguments to
 * whatever defaultManager() returns and hand back its result, so their effect depends on that
 * manager. Refusals here leave the error and information parameters as they were, so a caller
 * learns of them from the return value alone.
 */
#include "App/Classes/iPhone/OfficeFileManager.h"

#include "Engine/DocumentService/DocumentService.h"

namespace kelmo {

// Every answer here is the inert one; the container's manager gives the
// behaviour.

OfficeFileManager::~OfficeFileManager() = default;

bool OfficeFileManager::fileExistsAtPath(const String&, bool* isDirectory) const
{
    // The flag is optional, and is written even though nothing is found, so a caller may read it
    // without setting it first.
    if (isDirectory)
        *isDirectory = false;
    return false;
}

bool OfficeFileManager::moveItemAtPath(const String&, const String&, ContainerError*) const
{
    // Nothing has moved, so after false the source is where it was.
    return false;
}
bool OfficeFileManager::removeItemAtPath(const String&, ContainerError*) const
{
    // A path with nothing at it also gives false; an absent item does not count as removed.
    return false;
}
bool OfficeFileManager::copyItemAtPath(const String&, const String&, ContainerError*) const
{
    return false;
}
RefPtr<Array> OfficeFileManager::contentsOfDirectoryAtPath(const String&, ContainerError*) const
{
    // Null means there is no listing, which a caller can tell from an empty array.
    return nullptr;
}
size_t OfficeFileManager::countOfItemsInDirectoryAtPath(const String& path) const
{
    // Counts through the listing, so it follows whatever that returns: three names give 3. A
    // failed listing and an empty folder both give 0; a caller that must tell them apart has to
    // ask for the listing itself.
    RefPtr<Array> names = contentsOfDirectoryAtPath(path);
    return names ? names->Count() : 0;
}
bool OfficeFileManager::createDirectoryAtPath(const String&, const Dictionary*) const
{
    return false;
}
RefPtr<Dictionary> OfficeFileManager::fileAttributesAtPath(const String&, bool) const
{
    // Null rather than an empty dictionary, so the result has to be tested before attributes are
    // looked up.
    return nullptr;
}
bool OfficeFileManager::isWritableFileAtPath(const String&) const
{
    return false;
}
bool OfficeFileManager::decompressZipFileAtPath(const String&, RefPtr<DomainError>*, std::function<void(double)>) const
{
    // The progress function is not called, not even once at the end, so completion must be judged
    // by the return value.
    return false;
}
Ref<String> OfficeFileManager::GetDocumentsFolder() const
{
    // A fixed absolute path with no trailing slash, so a caller adds the separator before a name.
    // Nothing checks that the folder exists.
    return String::Create(u"/Documents");
}
Ref<String> OfficeFileManager::GetTemporaryFolder() const
{
    return String::Create(u"/tmp");
}
// The sheet is left as it is.
void OfficeFileManager::updateSheetPath(SpreadSheetObject&) const { }
RefPtr<Data> OfficeFileManager::readSecureFile(const String&, ContainerError*) const
{
    // Null, not empty data, so a failed read differs from a file of no bytes.
    return nullptr;
}
bool OfficeFileManager::writeSecureFile(const String&, std::span<const uint8_t>) const
{
    // The span only lends its bytes for the call, and nothing here keeps them.
    return false;
}

int64_t OfficeFileManager::getIntegerSetting(const String&) const
{
    // Zero is also a value that could be stored, so it does not tell a caller whether the key is
    // set.
    return 0;
}
// The setters take the value first and the key second, the reverse of what a reader of the getters
// may expect.
bool OfficeFileManager::setIntegerSetting(int64_t, const String&) const
{
    return false;
}
bool OfficeFileManager::getBoolSetting(const String&) const
{
    // As with the integer, an absent key and a stored false look alike.
    return false;
}
bool OfficeFileManager::setBoolSetting(bool, const String&) const
{
    return false;
}
RefPtr<String> OfficeFileManager::stringForKey(const String&) const
{
    // Null stands for an absent key in the getters that return objects, unlike the zero and false
    // of the plain ones.
    return nullptr;
}
RefPtr<Object> OfficeFileManager::objectForKey(const String&) const
{
    return nullptr;
}
bool OfficeFileManager::setObject(Object*, const String&) const
{
    // The object is not kept, so reading the key afterwards still gives null.
    return false;
}
RefPtr<Data> OfficeFileManager::dataForKey(const String&) const
{
    return nullptr;
}
bool OfficeFileManager::removeObjectForKey(const String&) const
{
    return false;
}
// The setters here store nothing, so there is nothing to write out.
void OfficeFileManager::synchronize() const { }

// In this and the readers that follow, null is the only sign of failure. A caller that inspects
// the error or information objects afterwards has to set them up before the call.
RefPtr<ServiceDocument> OfficeFileManager::documentFromDOC(const String&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}
RefPtr<ServiceDocument> OfficeFileManager::documentFromDOCX(const String&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}
RefPtr<ServiceDocument> OfficeFileManager::documentFromTXT(const String&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}
RefPtr<ServiceDocument> OfficeFileManager::documentFromPPT(const String&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}
RefPtr<ServiceDocument> OfficeFileManager::documentFromPPTX(const String&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}
RefPtr<ServiceDocument> OfficeFileManager::documentFromXLS(const String&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}
RefPtr<ServiceDocument> OfficeFileManager::documentFromXLSX(const String&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}
// This reader and the CSV one report trouble as plain text and take no information object, so the
// forwarding macro does not fit them.
RefPtr<ServiceDocument> OfficeFileManager::documentFromXML(const String&, std::string*) const
{
    return nullptr;
}
RefPtr<ServiceDocument> OfficeFileManager::documentFromCSV(const String&, std::string*) const
{
    return nullptr;
}

// The document pointer is not followed in these writers, so null gives the same false, and no file
// is created at the path.
bool OfficeFileManager::saveDocumentToDOC(ServiceDocument*, const String&, ErrorOb*, OfficeUIInfo*) const
{
    return false;
}
bool OfficeFileManager::saveDocumentToDOCX(ServiceDocument*, const String&, ErrorOb*, OfficeUIInfo*) const
{
    return false;
}
bool OfficeFileManager::saveDocumentToTXT(ServiceDocument*, const String&, ErrorOb*, OfficeUIInfo*) const
{
    return false;
}
bool OfficeFileManager::saveDocumentToPPT(ServiceDocument*, const String&, ErrorOb*, OfficeUIInfo*) const
{
    return false;
}
bool OfficeFileManager::saveDocumentToPPTX(ServiceDocument*, const String&, ErrorOb*, OfficeUIInfo*) const
{
    return false;
}
bool OfficeFileManager::saveDocumentToXLS(ServiceDocument*, const String&, ErrorOb*, OfficeUIInfo*) const
{
    return false;
}
bool OfficeFileManager::saveDocumentToXLSX(ServiceDocument*, const String&, ErrorOb*, OfficeUIInfo*) const
{
    return false;
}

// The format is chosen at run time by number; here every number gives null.
RefPtr<ServiceDocument> OfficeFileManager::documentFromFileOfType(int32_t, const String&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}
RefPtr<ServiceDocument> OfficeFileManager::documentFromDataOfType(int32_t, const Data&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}
// Takes the document by reference, so unlike with the writers above a caller has to have one.
RefPtr<Data> OfficeFileManager::dataFromDocumentOfType(int32_t, ServiceDocument&, ErrorOb*, OfficeUIInfo*) const
{
    return nullptr;
}

// ---- Class operations -------------------------------------------------------

#define KELMO_FORWARD_READER(NAME)                                                                                     \
    RefPtr<ServiceDocument> OfficeFileManager::Shared::NAME(const String& path, ErrorOb* error, OfficeUIInfo* info)    \
    {                                                                                                                  \
        return defaultManager().NAME(path, error, info);                                                               \
    }
// The one name serves as both the member of Shared and the manager's method, so the two must
// match. Writers put the document first; otherwise the arguments run in the readers' order.
#define KELMO_FORWARD_WRITER(NAME)                                                                                     \
    bool OfficeFileManager::Shared::NAME(                                                                              \
        ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info)                             \
    {                                                                                                                  \
        return defaultManager().NAME(document, path, error, info);                                                     \
    }

// A further format with the same parameters needs one line here, besides its method and
// declarations. Operations with other parameters are written out by hand after these.
KELMO_FORWARD_READER(documentFromDOC)
KELMO_FORWARD_READER(documentFromDOCX)
KELMO_FORWARD_READER(documentFromTXT)
KELMO_FORWARD_READER(documentFromPPT)
KELMO_FORWARD_READER(documentFromPPTX)
KELMO_FORWARD_READER(documentFromXLS)
KELMO_FORWARD_READER(documentFromXLSX)
KELMO_FORWARD_WRITER(saveDocumentToDOC)
KELMO_FORWARD_WRITER(saveDocumentToDOCX)
KELMO_FORWARD_WRITER(saveDocumentToTXT)
KELMO_FORWARD_WRITER(saveDocumentToPPT)
KELMO_FORWARD_WRITER(saveDocumentToPPTX)
KELMO_FORWARD_WRITER(saveDocumentToXLS)
KELMO_FORWARD_WRITER(saveDocumentToXLSX)

#undef KELMO_FORWARD_READER
#undef KELMO_FORWARD_WRITER

RefPtr<ServiceDocument> OfficeFileManager::Shared::documentFromXML(const String& path, std::string* errorText)
{
    // The text pointer is passed on untouched, null included, so the manager decides what to do
    // with it.
    return defaultManager().documentFromXML(path, errorText);
}

RefPtr<ServiceDocument> OfficeFileManager::Shared::documentFromCSV(const String& path, std::string* errorText)
{
    return defaultManager().documentFromCSV(path, errorText);
}

bool OfficeFileManager::Shared::saveDocumentToPDF(const String& from, const String& to, ContainerError* error)
{
    // Nothing is converted: the file at the first path is copied to the second, so it must already
    // be a PDF. That is why this takes two paths and no document, and reports through the error
    // type of the file operations.
    return defaultManager().copyItemAtPath(from, to, error);
}

} // namespace kelmo
