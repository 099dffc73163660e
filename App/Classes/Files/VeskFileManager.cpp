/*
 * Implements the app's file manager over one container file system: path operations, typed
 * settings, and opening and saving documents by type code. Calls that need the container take it
 * from FileSystem(), which can be null, and test it first. Opening reads the whole file with
 * readSecureFile and passes the bytes to OpenBytesOfType, which compares the format found with the
 * type asked for. Saving runs the other way: dataFromDocumentOfType makes the bytes and
 * writeSecureFile stores them. The program shares one manager, made on first use or put in place
 * beforehand, and a lock guards its creation and replacement.
 */
#include "App/Classes/Files/VeskFileManager.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "App/Classes/ZipFile/ZipFileManager.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Helpers/Base64Helper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Helpers/MobileHelperDates.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/ContainerPolicy.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/Unicode.h"

#include <charconv>
#include <unistd.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <cstdio>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace kelmo {

namespace {

// The lock covers making and replacing the manager, not the calls made on it afterwards.
struct DefaultManagerSlot {
    std::mutex lock;
    std::unique_ptr<OfficeFileManager> manager;
};

DefaultManagerSlot& DefaultSlot()
{
    // Allocated once and never deleted, so the slot still exists while other static objects are
    // being destroyed at exit. The language makes this first initialisation thread-safe.
    static DefaultManagerSlot* const s_slot = new DefaultManagerSlot();
    return *s_slot;
}

// A null result is logged, not thrown: the manager is still built, and its file calls then fail
// one by one.
std::unique_ptr<ContainerRoot> OpenRoot(const std::string& hostPath)
{
    if (hostPath.empty()) {
        ContainerLog("no container root: set KELMO_CONTAINER_ROOT, XDG_DATA_HOME or HOME");
        return nullptr;
    }
    ContainerError error;
    std::unique_ptr<ContainerRoot> root = ContainerRoot::Open(hostPath, &error);
    if (!root)
        ContainerLog(error.message);
    return root;
}

// The plain-text files open into the app's own model.
void EnsurePlainTextFormat()
{
    // Asked before each plain-text open; it registers only while no format is set, so one
    // registered earlier stays in place.
    if (!DocumentService::GetPlainTextFormat())
        wp::RegisterPlainTextFormat();
}

// ---- Formats of the type codes ----

// The formats whose content a type's reader accepts.
bool FormatFitsType(int32_t fileType, OfficeFileKind format, DocumentKind kind)
{
    // Plain and macro variants accept each other's content: type 9 (DOCX) takes a DOCM file but
    // refuses a DOC. CSV also needs the workbook kind, because the same text can be read as plain
    // text instead. Codes without a case, such as PDF or Notes, fit nothing.
    switch (fileType) {
    case kFileTypeXLS:
        return format == OfficeFileKind::XLS;
    case kFileTypeCSV:
        return kind == DocumentKind::Workbook && (format == OfficeFileKind::CSV || format == OfficeFileKind::Text);
    case kFileTypeDOC:
        return format == OfficeFileKind::DOC;
    case kFileTypeTXT:
        return kind == DocumentKind::PlainText;
    case kFileTypePPT:
        return format == OfficeFileKind::PPT;
    case kFileTypeDOCX:
    case kFileTypeDOCM:
        return format == OfficeFileKind::DOCX || format == OfficeFileKind::DOCM;
    case kFileTypePPTX:
    case kFileTypePPTM:
        return format == OfficeFileKind::PPTX || format == OfficeFileKind::PPTM;
    case kFileTypeXLSX:
    case kFileTypeXLSM:
        return format == OfficeFileKind::XLSX || format == OfficeFileKind::XLSM;
    default:
        return false;
    }
}

// These names go into failure messages only; a macro type shares the name of its plain one.
const char* TypeName(int32_t fileType)
{
    switch (fileType) {
    case kFileTypeXLS:
        return "XLS";
    case kFileTypeCSV:
        return "CSV";
    case kFileTypeDOC:
        return "DOC";
    case kFileTypeTXT:
        return "plain text";
    case kFileTypePPT:
        return "PPT";
    case kFileTypeDOCX:
    case kFileTypeDOCM:
        return "DOCX";
    case kFileTypePPTX:
    case kFileTypePPTM:
        return "PPTX";
    case kFileTypeXLSX:
    case kFileTypeXLSM:
        return "XLSX";
    default:
        return "this type";
    }
}

// The three password and encryption outcomes keep codes of their own, so a caller can react to
// them. Any other failure gets the one default code, and only the reason text set beside it tells
// those apart.
int32_t CodeOfOutcome(DocumentOutcome outcome)
{
    switch (outcome) {
    case DocumentOutcome::PasswordRequired:
        return ErrorOb::kErrorPasswordNeeded;
    case DocumentOutcome::WrongPassword:
        return ErrorOb::kErrorWrongPassword;
    case DocumentOutcome::UnreadableEncryption:
        return ErrorOb::kErrorEncryptionUnsupported;
    default:
        return ErrorOb::kErrorEncryptionUnreadable;
    }
}

// Callers may pass a null error when they need no details; the null or false they get back still
// reports the failure.
void FailWith(ErrorOb* error, int32_t code, const std::string& reason)
{
    if (!error)
        return;
    error->SetError(String::CreateFromUTF8Lossy(reason));
    error->SetErrorCode(code);
}

// Opens bytes as a type's document: the content decides what they are,
// and content of another format than the type's is refused.
RefPtr<ServiceDocument> OpenBytesOfType(int32_t fileType, Ref<Data> bytes, ErrorOb* error, OfficeUIInfo* info)
{
    if (fileType == kFileTypeCSV && bytes->IsEmpty()) {
        // An empty CSV file is an empty sheet.
        return DocumentService::NewDocument(OfficeFileKind::CSV);
    }
    std::string why;
    // Tested before the bytes are parsed, so a type without a reader fails with its own reason and
    // not with a format mismatch.
    if (!SpreadSheetObject::isOpenableFileType(fileType, &why)) {
        FailWith(error, ErrorOb::kErrorEncryptionUnreadable, why);
        return nullptr;
    }
    if (fileType == kFileTypeTXT)
        EnsurePlainTextFormat();
    DocumentService::OpenRequest request;
    // The closure below holds its own reference to the password, so the string lives as long as
    // the request does. Without info it answers null.
    RefPtr<String> password = info ? RefPtr<String>(info->GetPassword()) : nullptr;
    request.password = [password]() { return password; };
    // The name only chooses between the two readings of text.
    request.name = fileType == kFileTypeTXT ? "document.txt" : fileType == kFileTypeCSV ? "document.csv" : "document";
    DocumentOpenResult opened = DocumentService::OpenData(std::move(bytes), request);
    if (!opened.document) {
        FailWith(error, CodeOfOutcome(opened.outcome), opened.reason);
        return nullptr;
    }
    // The check comes after opening because the format is known only from the content. XLSX bytes
    // opened as type 0 (XLS) parse well, yet FormatFitsType gives false and the caller gets null
    // with a reason naming XLS.
    if (!FormatFitsType(fileType, opened.document->GetFormat(), opened.document->GetKind())) {
        FailWith(error, ErrorOb::kErrorEncryptionUnreadable,
            std::string("the file holds a ") + DocumentService::DescribeKind(opened.document->GetKind())
                + " of another format than " + TypeName(fileType));
        return nullptr;
    }
    if (info)
        opened.document->GetUIInfo().m_bSetCleanOnSave = info->m_bSetCleanOnSave;
    // Reached only once the format fits, so a refused document is never put into editing.
    DocumentService::BeginEditing(*opened.document);
    return opened.document;
}

// Turns a save result into the convention used here: null bytes mean failure, with the writer's
// reason copied into error.
RefPtr<Data> Written(DocumentSaveResult result, ErrorOb* error)
{
    if (!result.bytes)
        FailWith(error, ErrorOb::kErrorMessage, result.reason);
    return result.bytes;
}

} // namespace

// ---- The program's manager ----------------------------------------------------

OfficeFileManager& OfficeFileManager::defaultManager()
{
    DefaultManagerSlot& slot = DefaultSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    // The environment is consulted only if no manager is there yet, so a root set earlier through
    // SetDefaultRoot or SetDefaultContainerRoot takes precedence.
    if (!slot.manager) {
        std::string notice;
        std::string root = ContainerRoot::Resolve(std::string(), ContainerRoot::ProcessEnvironment(), &notice);
        if (!notice.empty())
            ContainerLog(notice);
        slot.manager = std::make_unique<VeskFileManager>(root);
    }
    return *slot.manager;
}

// Replaces the manager whether or not one exists. The new one is fully built before the old one is
// destroyed, so both are briefly alive. An empty path yields a manager without a container.
void OfficeFileManager::SetDefaultRoot(const std::string& hostPath)
{
    DefaultManagerSlot& slot = DefaultSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.manager = std::make_unique<VeskFileManager>(hostPath);
}

void OfficeFileManager::SetDefaultContainerRoot(const ContainerRoot& root)
{
    DefaultManagerSlot& slot = DefaultSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.manager = std::make_unique<VeskFileManager>(root);
}

VeskFileManager::VeskFileManager(const std::string& hostPath) : m_ownedRoot(OpenRoot(hostPath))
{
    // Set before FileSystem() is called for the settings store. If the root did not open, m_root
    // is null and the manager has no container.
    m_root = m_ownedRoot.get();
    m_settings = SettingsStore(FileSystem());
}

// The root is borrowed, not owned: the caller must keep it alive for as long as this manager is
// used.
VeskFileManager::VeskFileManager(const ContainerRoot& root) : m_root(&root), m_settings(FileSystem()) { }

std::string VeskFileManager::secureDocumentsScheme() const
{
    const ContainerFileSystem* fs = FileSystem();
    if (!fs)
        return std::string();
    // The policy object is made for this one call, so the manager itself caches no scheme; without
    // a container the answer is the empty string above.
    ContainerPolicy policy(*fs);
    return policy.current()->secureDocumentsScheme;
}

// ---- File system --------------------------------------------------------------

namespace {

// The archive left in its file: opened by descriptor under the container's
// rules (no link on the way, a regular file), then read through the
// descriptor's name in /proc, so its entries stream from the file and the
// archive is never held whole. Null when any step fails.
RefPtr<ZipFile> ReadZipFileInPlace(const ContainerFileSystem& fs, const std::string& path)
{
    // Splits the path into folder and last name: "/Documents/a.zip" has its last slash at 10,
    // giving "/Documents" and "a.zip", while "/a.zip" has it at 0 and uses "/" as the folder. A
    // path without a slash, or ending in one, names no file and gives null.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size())
        return nullptr;
    const int folder = fs.openFolder(slash == 0 ? std::string("/") : path.substr(0, slash));
    if (folder < 0)
        return nullptr;
    // Only the last name is resolved here, relative to the folder already open, so renaming a
    // parent folder meanwhile cannot redirect it. O_NOFOLLOW makes the call fail if that name is a
    // symbolic link.
    const int fd = ::openat(folder, path.c_str() + slash + 1, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ::close(folder);
    if (fd < 0)
        return nullptr;
    struct stat status { };
    RefPtr<ZipFile> zip;
    // The check is made on the open descriptor, not on the path, so the file tested is the file
    // read. It is needed because opening a folder read-only succeeds too.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        zip = ZipHelper::ReadZipFileWhereItLies("/proc/self/fd/" + std::to_string(fd));
    // The reader holds a descriptor of its own.
    ::close(fd);
    return zip;
}

} // namespace

bool VeskFileManager::decompressZipFileAtPath(
    const String& path, RefPtr<DomainError>* error, std::function<void(double)> progress) const
{
    const ContainerFileSystem* fs = FileSystem();
    // The blocks borrow this and path by pointer or reference, which holds because the unpacker is
    // used only within this call. Both the archive and the unpacked files go through the
    // container.
    RefPtr<ZipFileManager> unpacker = ZipFileManager::zipFileManagerWithBlock([&](ZipFileManagerBuilder& builder) {
        builder.path = path.Copy();
        builder.progressBlock = std::move(progress);
        builder.fileManager = this;
        builder.inputBlock = [this, fs, &path]() -> RefPtr<ZipFile> {
            // Streaming from the file is tried first. If any step of it fails, the archive is read
            // whole into memory, where the size limit of readSecureFile applies.
            if (RefPtr<ZipFile> inPlace = fs ? ReadZipFileInPlace(*fs, path.UTF8()) : nullptr)
                return inPlace;
            RefPtr<Data> bytes = readSecureFile(path);
            return bytes ? ZipHelper::ReadZipFileFromData(Ref<Data>(*bytes)) : nullptr;
        };
        builder.outputBlock = [fs](const String& target, const ZipEntryPieces& pieces) {
            if (!fs)
                return false;
            std::unique_ptr<ContainerWriteStream> stream = fs->openWriteStream(target.UTF8());
            if (!stream)
                return false;
            // Destroyed without close, the stream leaves no file behind.
            const bool given = pieces([&stream](std::span<const uint8_t> piece) { return stream->write(piece) >= 0; });
            // close runs only when all the pieces were taken, and its own failure counts as well;
            // a negative write result ends in false without closing.
            return given && stream->close();
        };
    });
    return unpacker && unpacker->decompress(error);
}

Ref<String> VeskFileManager::GetDocumentsFolder() const
{
    // Asked for on each call, so a folder removed in the meantime is made again. The result is not
    // looked at, and the path is returned even without a container.
    if (const ContainerFileSystem* fs = FileSystem())
        fs->createFolder("/Documents");
    return String::Create(u"/Documents");
}

Ref<String> VeskFileManager::GetTemporaryFolder() const
{
    // Made on demand like the documents folder; the path is one inside the container, not the
    // host's /tmp.
    if (const ContainerFileSystem* fs = FileSystem())
        fs->createFolder("/tmp");
    return String::Create(u"/tmp");
}

bool VeskFileManager::fileExistsAtPath(const String& path, bool* isDirectory) const
{
    bool folder = false;
    const ContainerFileSystem* fs = FileSystem();
    bool there = fs && fs->exists(path.FileSystemPath(), &folder);
    // Written on each call when given, and false for a missing path, so the caller need not
    // initialise it.
    if (isDirectory)
        *isDirectory = there && folder;
    return there;
}

// False means either that creation failed or that something is already at the path, even a folder;
// fileExistsAtPath tells the two apart. The dictionary is ignored.
bool VeskFileManager::createDirectoryAtPath(const String& path, const Dictionary*) const
{
    const ContainerFileSystem* fs = FileSystem();
    if (!fs)
        return false;
    std::string p = path.FileSystemPath();
    if (fs->exists(p))
        return false; // already there: nothing was made
    return fs->createFolder(p);
}

RefPtr<Dictionary> VeskFileManager::fileAttributesAtPath(const String& path, bool) const
{
    const ContainerFileSystem* fs = FileSystem();
    // A path without a status gives null, which keeps a missing file distinct from an empty one,
    // whose FileSize is 0.
    std::optional<ContainerFileStatus> status = fs ? fs->status(path.FileSystemPath()) : std::nullopt;
    if (!status)
        return nullptr;
    Ref<Dictionary> attributes = Dictionary::Create();
    attributes->Set(u"FileSize", Number::CreateInteger(static_cast<int64_t>(status->size)));
    // The container keeps one time: it is both dates.
    Ref<Date> modified = Date::Create(static_cast<double>(status->modificationTime));
    attributes->Set(u"FileModificationDate", modified);
    attributes->Set(u"FileCreationDate", modified);
    attributes->Set(u"FileType", String::Create(status->isFolder ? u"Directory" : u"Regular"));
    return attributes;
}

// Answers true without looking at the path, so whether a write works is known only from the
// write's own result.
bool VeskFileManager::isWritableFileAtPath(const String&) const
{
    return true;
}

// Reads a whole file into memory. Null means failure; an empty file gives an empty Data object,
// and callers rely on that difference.
RefPtr<Data> VeskFileManager::readSecureFile(const String& path, ContainerError* error) const
{
    const ContainerFileSystem* fs = FileSystem();
    if (!fs) {
        Fail(error, ContainerErrorCode::Refused, "no container");
        return nullptr;
    }
    std::string p = path.FileSystemPath();
    std::unique_ptr<ContainerReadStream> stream = fs->openReadStream(p, error);
    if (!stream)
        return nullptr;
    std::optional<ContainerFileStatus> status = fs->status(p, error);
    if (!status)
        return nullptr;
    // Refused before any memory is allocated, so a huge file costs nothing but the status call.
    if (status->size > kMaxSecureFileBytes) {
        Fail(error, ContainerErrorCode::Refused,
            p + ": " + std::to_string(status->size) + " bytes, larger than the " + std::to_string(kMaxSecureFileBytes)
                + " a document may hold");
        return nullptr;
    }
    // The size the file has now, filled chunk by chunk without being zeroed
    // first; a file that grows while it is read goes on in a growing buffer.
    ByteBlock block = ByteBlock::Allocate(static_cast<size_t>(status->size));
    // A null block is an error only for a non-empty file; a zero-length one may have no memory
    // behind it.
    if (status->size && !block.Bytes()) {
        Fail(error, ContainerErrorCode::IO, p + ": out of memory");
        return nullptr;
    }
    size_t filled = 0;
    std::vector<uint8_t> grown;
    uint8_t chunk[kReadChunkBytes];
    // The stream's end decides when to stop, not the size taken earlier. If the file had 100 bytes
    // at the status call and grows to 130 during the read, the first 100 land in block, then
    // inBlock turns false and the other 30 go through chunk into grown.
    while (stream->hasBytesAvailable()) {
        const bool inBlock = filled < block.Length();
        std::span<uint8_t> into = inBlock
            ? std::span<uint8_t>(block.Bytes() + filled, std::min(kReadChunkBytes, block.Length() - filled))
            : std::span<uint8_t>(chunk, sizeof chunk);
        int64_t count = stream->read(into);
        if (count < 0) {
            Fail(error, ContainerErrorCode::IO, p + ": read failed");
            return nullptr;
        }
        if (inBlock) {
            filled += static_cast<size_t>(count);
            continue;
        }
        // The size test above saw only the initial length, so the limit is applied again here,
        // before the buffer grows. filled is the full block length at this point, so the sum is
        // the total read so far.
        if (filled + grown.size() + static_cast<uint64_t>(count) > kMaxSecureFileBytes) {
            Fail(error, ContainerErrorCode::Refused, p + ": larger than a document may hold");
            return nullptr;
        }
        grown.insert(grown.end(), chunk, chunk + count);
    }
    stream->close();
    // Nothing went past the block. The file may also have ended early, and Shorten then cuts off
    // the tail, which was never filled and holds no file content.
    if (grown.empty()) {
        block.Shorten(filled);
        return Data::Create(std::move(block));
    }
    // Bytes reach grown only once the block is full, so joining block first and grown second
    // restores the file's order.
    std::vector<uint8_t> bytes(block.Bytes(), block.Bytes() + filled);
    bytes.insert(bytes.end(), grown.begin(), grown.end());
    return Data::Create(std::move(bytes));
}

bool VeskFileManager::writeSecureFile(const String& path, std::span<const uint8_t> bytes) const
{
    // The container writes every byte to a temporary file beside the target
    // and renames it over only then: a short write is a failure.
    const ContainerFileSystem* fs = FileSystem();
    return fs && fs->writeFile(path.FileSystemPath(), bytes);
}

// Without a container the error is filled here; any other reason comes from the container's own
// move.
bool VeskFileManager::moveItemAtPath(const String& from, const String& to, ContainerError* error) const
{
    const ContainerFileSystem* fs = FileSystem();
    if (!fs)
        return Fail(error, ContainerErrorCode::Refused, "no container");
    return fs->move(from.FileSystemPath(), to.FileSystemPath(), error);
}

bool VeskFileManager::copyItemAtPath(const String& from, const String& to, ContainerError* error) const
{
    // The whole source through the container's read and write: an empty
    // file copies as an empty file.
    const ContainerFileSystem* fs = FileSystem();
    if (!fs)
        return Fail(error, ContainerErrorCode::Refused, "no container");
    return fs->copy(from.FileSystemPath(), to.FileSystemPath(), error);
}

bool VeskFileManager::removeItemAtPath(const String& path, ContainerError* error) const
{
    const ContainerFileSystem* fs = FileSystem();
    if (!fs)
        return Fail(error, ContainerErrorCode::Refused, "no container");
    return fs->remove(path.FileSystemPath(), error);
}

RefPtr<Array> VeskFileManager::contentsOfDirectoryAtPath(const String& path, ContainerError* error) const
{
    const ContainerFileSystem* fs = FileSystem();
    // Null and empty differ for the caller: null when the folder cannot be listed, an empty array
    // when it has no items.
    std::optional<std::vector<std::string>> names = fs ? fs->list(path.FileSystemPath(), error) : std::nullopt;
    if (!names)
        return nullptr;
    Ref<MutableArray> contents = MutableArray::Create(static_cast<uint32_t>(names->size()));
    std::u16string decoded;
    for (const std::string& name : *names) {
        decoded.clear();
        // Names that do not decode as UTF-8 are left out, since they could not be turned into a
        // String that leads back to the same file.
        if (Unicode::DecodeUTF8(name, decoded))
            contents->Add(String::Create(decoded).get());
    }
    return contents;
}

// Counts the raw names, so it can exceed the length of contentsOfDirectoryAtPath: with three
// items, one of them not valid UTF-8, this gives 3 and the listing 2. A folder that cannot be
// listed counts as 0, like an empty one.
size_t VeskFileManager::countOfItemsInDirectoryAtPath(const String& path) const
{
    const ContainerFileSystem* fs = FileSystem();
    std::optional<std::vector<std::string>> names = fs ? fs->list(path.FileSystemPath(), nullptr) : std::nullopt;
    return names ? names->size() : 0;
}

// ---- Settings -------------------------------------------------------------------

namespace {

// Widens char by char, which is right for ASCII only; the callers here pass formatted numbers.
std::u16string Ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

// The stored type tag is not asked for, so a value saved under another tag is read as an integer
// too. A missing key gives 0, the same as a stored 0.
int64_t VeskFileManager::getIntegerSetting(const String& key) const
{
    std::optional<std::u16string> value = m_settings.Get(key.View(), nullptr);
    return value ? SettingIntegerValue(*value) : 0;
}

bool VeskFileManager::setIntegerSetting(int64_t value, const String& key) const
{
    return m_settings.Set(key.View(), Ascii(std::to_string(value)), u"i");
}

bool VeskFileManager::getBoolSetting(const String& key) const
{
    std::optional<std::u16string> value = m_settings.Get(key.View(), nullptr);
    return value && SettingBoolValue(*value);
}

// The tag "b" lets objectForKey give the value back as a boolean number and not as an integer.
bool VeskFileManager::setBoolSetting(bool flag, const String& key) const
{
    return m_settings.Set(key.View(), flag ? u"1" : u"0", u"b");
}

RefPtr<String> VeskFileManager::stringForKey(const String& key) const
{
    std::optional<std::u16string> value = m_settings.Get(key.View(), nullptr);
    return value ? RefPtr<String>(String::Create(*value)) : nullptr;
}

// Rebuilds the object from the stored text according to its one-letter tag, the counterpart of
// setObject. A new tag must be added on both sides, since an unknown one gives null here.
RefPtr<Object> VeskFileManager::objectForKey(const String& key) const
{
    std::u16string type;
    std::optional<std::u16string> value = m_settings.Get(key.View(), &type);
    if (!value)
        return nullptr;
    std::string ascii = Unicode::EncodeUTF8(*value);
    if (type == u"s")
        return String::Create(*value);
    if (type == u"i")
        return Number::CreateInteger(SettingIntegerValue(*value));
    if (type == u"b")
        return Number::CreateBoolean(SettingBoolValue(*value));
    if (type == u"t" || type == u"n") {
        double serial = 0;
        auto parsed = std::from_chars(ascii.data(), ascii.data() + ascii.size(), serial);
        if (parsed.ec != std::errc())
            return nullptr;
        // The false argument must match the one given to DateAsNumber in setObject, so that both
        // directions use the same serial.
        if (type == u"t")
            return MobileHelperDates::NumberAsDate(serial, false);
        int64_t integer = 0;
        // An integer is preferred when it uses up the whole text: "42" comes back as the integer
        // 42, while "2.5" stops at the point and comes back as the double 2.5. Digits too large
        // for 64 bits fail this parse and also become a double.
        auto whole = std::from_chars(ascii.data(), ascii.data() + ascii.size(), integer);
        if (whole.ec == std::errc() && whole.ptr == ascii.data() + ascii.size())
            return Number::CreateInteger(integer);
        return Number::CreateDouble(serial);
    }
    if (type == u"d") {
        uint32_t count = 0;
        RefPtr<MutableData> bytes = Base64Helper::DecodeBase64(String::Create(*value).get(), count);
        // An empty Data object is stored as empty text, so a null decode of empty text means empty
        // data; a null decode of anything else is a failure.
        if (!bytes && !value->empty())
            return nullptr;
        return bytes ? RefPtr<Object>(Data::Create(bytes->Span())) : RefPtr<Object>(Data::Create());
    }
    return nullptr;
}

// Chooses text form and tag by the object's class. An object of another class is refused with
// false, and the stored value stays as it was.
bool VeskFileManager::setObject(Object* object, const String& key) const
{
    if (auto* text = DynamicCast<String>(object))
        return m_settings.Set(key.View(), text->View(), u"s");
    if (auto* date = DynamicCast<Date>(object)) {
        char serial[64];
        std::snprintf(serial, sizeof serial, "%f", MobileHelperDates::DateAsNumber(date, false));
        return m_settings.Set(key.View(), Ascii(serial), u"t");
    }
    if (auto* number = DynamicCast<Number>(object)) {
        // Booleans are taken out first: further down they would be formatted as doubles and lose
        // their kind.
        if (number->GetKind() == Number::Kind::Boolean)
            return setBoolSetting(number->BoolValue(), key);
        char text[64];
        // Seventeen significant digits are enough to restore a double exactly. The kind is not
        // kept, though: the double 3.0 is written as "3", and objectForKey returns it as an
        // integer.
        if (number->GetKind() == Number::Kind::Integer)
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(number->IntegerValue()));
        else
            std::snprintf(text, sizeof text, "%.17g", number->DoubleValue());
        return m_settings.Set(key.View(), Ascii(text), u"n");
    }
    if (auto* bytes = DynamicCast<Data>(object)) {
        // Tested before encoding, so an oversized value costs no work and leaves the stored one in
        // place.
        if (bytes->Length() > kMaxSettingsFileBytes)
            return false;
        Ref<String> text = bytes->IsEmpty()
            ? String::Create()
            : Base64Helper::newEncodeBase64_(bytes->Bytes(), static_cast<uint32_t>(bytes->Length()));
        return m_settings.Set(key.View(), text->View(), u"d");
    }
    return false;
}

// True whatever the removal did, so a key that was never set counts as removed too.
bool VeskFileManager::removeObjectForKey(const String& key) const
{
    m_settings.Remove(key.View());
    return true;
}

// ---- Document formats -----------------------------------------------------------

RefPtr<ServiceDocument> VeskFileManager::documentFromFileOfType(
    int32_t fileType, const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    ContainerError why;
    RefPtr<Data> bytes = readSecureFile(path, &why);
    if (!bytes) {
        // A file that cannot be read is never an empty document.
        FailWith(error, ErrorOb::kErrorEncryptionUnreadable, "cannot be read: " + why.message);
        return nullptr;
    }
    return OpenBytesOfType(fileType, bytes.releaseNonNull(), error, info);
}

RefPtr<ServiceDocument> VeskFileManager::documentFromDataOfType(
    int32_t fileType, const Data& bytes, ErrorOb* error, OfficeUIInfo* info) const
{
    // OpenBytesOfType takes over a reference to its data, while bytes stays the caller's, so a
    // separate Data object is made for it.
    return OpenBytesOfType(fileType, Data::Create(bytes.Span()), error, info);
}

// Produces the bytes to save without touching a file. A document already in a fitting format is
// written as it is; otherwise the switch converts it where a conversion exists, such as an XLS
// workbook to XLSX, and anything else ends in the failure at the bottom.
RefPtr<Data> VeskFileManager::dataFromDocumentOfType(
    int32_t fileType, ServiceDocument& document, ErrorOb* error, OfficeUIInfo* info) const
{
    if (info) {
        // These settings are made on the document itself, so they remain in force after this call.
        document.GetUIInfo().m_bSetCleanOnSave = info->m_bSetCleanOnSave;
        // The caller's password (an empty one takes the protection off)
        // replaces the one the document was opened with.
        if (String* password = info->GetPassword())
            document.GetUIInfo().SetPassword(password->Copy());
    }
    const OfficeFileKind format = document.GetFormat();
    const DocumentKind kind = document.GetKind();
    // CSV is kept out although a CSV workbook fits its type: each CSV save then goes through the
    // one CSV writer below, whatever format the workbook came from.
    if (FormatFitsType(fileType, format, kind) && fileType != kFileTypeCSV)
        return Written(DocumentService::Write(document, DocumentWriteFormat::Same), error);
    switch (fileType) {
    // The kind is not tested here; a document that cannot become CSV is refused by the writer, and
    // Written passes its reason on.
    case kFileTypeCSV:
        // The first worksheet only.
        return Written(DocumentService::Write(document, DocumentWriteFormat::CSV), error);
    case kFileTypeDOC: {
        // A plain-text document is converted first; a word-processing
        // document of another format gets a record level built.
        RefPtr<Document1> word = document.GetWordDocument();
        // Conversion needs a registered plain-text format and the document's text. If either is
        // missing, word stays null and the refusal below reports it.
        if (!word && kind == DocumentKind::PlainText) {
            const PlainTextFormat* plain = DocumentService::GetPlainTextFormat();
            word
                = plain && document.GetPlainText() ? plain->ToWordDocument(*document.GetPlainText(), nullptr) : nullptr;
        }
        if (!word) {
            FailWith(error, ErrorOb::kErrorMessage,
                std::string("a ") + DocumentService::DescribeKind(kind) + " is not written as DOC");
            return nullptr;
        }
        // The adaptor receives error directly and does not go through Written. It also gets the
        // document's own info, which holds any password replaced above.
        return QuvAdaptors::DOCReaderWriter::dataFromDocument(word.get(), error, &document.GetUIInfo());
    }
    case kFileTypeDOCX:
    case kFileTypeDOCM:
        // Only a document that is not yet DOCX or DOCM gets this far, such as a DOC or plain text;
        // the others were written as they are before the switch.
        if (kind == DocumentKind::WordProcessing || kind == DocumentKind::PlainText)
            return Written(DocumentService::Write(document, DocumentWriteFormat::FreshDOCX), error);
        break;
    case kFileTypeXLSX:
    case kFileTypeXLSM:
        if (kind == DocumentKind::Workbook)
            return Written(DocumentService::Write(document, DocumentWriteFormat::XLSX), error);
        break;
    case kFileTypeXLS:
        if (kind == DocumentKind::Workbook)
            return Written(DocumentService::Write(document, DocumentWriteFormat::XLS), error);
        break;
    // Plain text and presentations have no conversion: a PPTX document asked for as PPT comes here
    // and is refused, while a PPT one was already written above.
    default:
        break;
    }
    FailWith(error, ErrorOb::kErrorMessage,
        std::string("a ") + DocumentService::DescribeKind(kind) + " is not written as " + TypeName(fileType));
    return nullptr;
}

bool VeskFileManager::SaveOfType(
    int32_t fileType, ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    if (!document)
        return false;
    // The bytes are complete before the target is touched, so a failed conversion leaves the
    // existing file unchanged.
    RefPtr<Data> bytes = dataFromDocumentOfType(fileType, *document, error, info);
    if (!bytes)
        return false;
    if (!writeSecureFile(path, *bytes)) {
        FailWith(error, ErrorOb::kErrorMessage, "cannot write " + path.UTF8());
        return false;
    }
    return true;
}

RefPtr<ServiceDocument> VeskFileManager::documentFromDOC(const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return documentFromFileOfType(kFileTypeDOC, path, error, info);
}
// DOCM content opens here as well, because FormatFitsType accepts both formats for this code.
RefPtr<ServiceDocument> VeskFileManager::documentFromDOCX(const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return documentFromFileOfType(kFileTypeDOCX, path, error, info);
}
RefPtr<ServiceDocument> VeskFileManager::documentFromTXT(const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return documentFromFileOfType(kFileTypeTXT, path, error, info);
}
RefPtr<ServiceDocument> VeskFileManager::documentFromPPT(const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return documentFromFileOfType(kFileTypePPT, path, error, info);
}
RefPtr<ServiceDocument> VeskFileManager::documentFromPPTX(const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return documentFromFileOfType(kFileTypePPTX, path, error, info);
}
RefPtr<ServiceDocument> VeskFileManager::documentFromXLS(const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return documentFromFileOfType(kFileTypeXLS, path, error, info);
}
RefPtr<ServiceDocument> VeskFileManager::documentFromXLSX(const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return documentFromFileOfType(kFileTypeXLSX, path, error, info);
}

// Offers a plain text message in place of an error object: the error code is dropped, and
// errorText is written only on failure. No info is passed, so no password can be supplied.
RefPtr<ServiceDocument> VeskFileManager::documentFromCSV(const String& path, std::string* errorText) const
{
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<ServiceDocument> document = documentFromFileOfType(kFileTypeCSV, path, error.get(), nullptr);
    if (!document && errorText && error->ErrorString())
        *errorText = error->ErrorString()->UTF8();
    return document;
}

bool VeskFileManager::saveDocumentToDOC(
    ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return SaveOfType(kFileTypeDOC, document, path, error, info);
}
// A DOCM document fits this type and is therefore saved in its own format, not converted to DOCX.
bool VeskFileManager::saveDocumentToDOCX(
    ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return SaveOfType(kFileTypeDOCX, document, path, error, info);
}
// Works only for a document opened as plain text; a word-processing document is refused, since no
// case converts to text.
bool VeskFileManager::saveDocumentToTXT(
    ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return SaveOfType(kFileTypeTXT, document, path, error, info);
}
bool VeskFileManager::saveDocumentToPPT(
    ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return SaveOfType(kFileTypePPT, document, path, error, info);
}
bool VeskFileManager::saveDocumentToPPTX(
    ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return SaveOfType(kFileTypePPTX, document, path, error, info);
}
// A workbook in another format, such as XLSX or CSV, is converted; one that is already XLS is
// written back in the same format.
bool VeskFileManager::saveDocumentToXLS(
    ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return SaveOfType(kFileTypeXLS, document, path, error, info);
}
// An XLSM workbook keeps its format here, since it fits this type; XLS and CSV workbooks are
// converted.
bool VeskFileManager::saveDocumentToXLSX(
    ServiceDocument* document, const String& path, ErrorOb* error, OfficeUIInfo* info) const
{
    return SaveOfType(kFileTypeXLSX, document, path, error, info);
}

} // namespace kelmo
