#include "Engine/OfficeBinary/OfficeFileIdentifier.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/FileInputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/OfficeBinary/OfficeFileLimits.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelmo {

namespace {

// The name without its namespace prefix.
std::u16string_view LocalName(const XMLTag& tag)
{
    std::u16string_view name = tag.NameView();
    size_t colon = name.rfind(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

// Package parts.

// The parsed part at name; null when it is missing, larger than the cap,
// damaged or not well formed.
RefPtr<XMLDocument> ReadPackageXML(const ZipFile& zip, const String* name)
{
    ZippedFile* entry = zip.FindZippedFile(name);
    if (!entry || entry->GetUncompressedSize() > OfficeFileLimits::kMaxPackageDescriptionSize)
        return nullptr;
    RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry);
    if (!bytes)
        return nullptr;
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    return XMLHelper::ParseXMLData(bytes->Bytes(), bytes->Length(), *options);
}

// The part name (with its leading "/") of the office document that the
// package relationships name; empty when there is none.
std::u16string OfficeDocumentPartName(const XMLDocument* relationships)
{
    static constexpr std::u16string_view kTypes[] = {
        u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
        u"http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument",
    };
    XMLTag* root = relationships ? relationships->GetRootTag() : nullptr;
    if (!root)
        return {};
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* relationship = root->GetSubTag(i);
        if (!relationship || LocalName(*relationship) != u"Relationship")
            continue;
        RefPtr<String> type = relationship->GetUnquotedAttributeValue(KSTR("Type"));
        RefPtr<String> target = relationship->GetUnquotedAttributeValue(KSTR("Target"));
        RefPtr<String> mode = relationship->GetUnquotedAttributeValue(KSTR("TargetMode"));
        if (!type || !target || target->IsEmpty() || (mode && mode->Equals(u"External")))
            continue;
        if (type->View() != kTypes[0] && type->View() != kTypes[1])
            continue;
        std::u16string_view path = target->View();
        while (path.starts_with(u"./"))
            path.remove_prefix(2);
        if (path.starts_with(u'/'))
            path.remove_prefix(1);
        return u"/" + std::u16string(path);
    }
    return {};
}

// The content type "[Content_Types].xml" gives the part: its override, or
// the default of its extension; null when neither.
RefPtr<String> ContentTypeOfPart(const XMLTag& types, std::u16string_view partName)
{
    std::u16string_view extension;
    size_t dot = partName.rfind(u'.');
    if (dot != std::u16string_view::npos && partName.find(u'/', dot) == std::u16string_view::npos)
        extension = partName.substr(dot + 1);
    RefPtr<String> byExtension;
    for (uint32_t i = 0; i < types.GetSubTagCount(); ++i) {
        XMLTag* tag = types.GetSubTag(i);
        if (!tag)
            continue;
        std::u16string_view name = LocalName(*tag);
        if (name == u"Override") {
            RefPtr<String> part = tag->GetUnquotedAttributeValue(KSTR("PartName"));
            if (part && Unicode::EqualsIgnoringCase(part->View(), partName))
                return tag->GetUnquotedAttributeValue(KSTR("ContentType"));
        } else if (name == u"Default" && !byExtension && !extension.empty()) {
            RefPtr<String> value = tag->GetUnquotedAttributeValue(KSTR("Extension"));
            if (value && Unicode::EqualsIgnoringCase(value->View(), extension))
                byExtension = tag->GetUnquotedAttributeValue(KSTR("ContentType"));
        }
    }
    return byExtension;
}

// Without the relationship: the first override of a main-part type.
RefPtr<String> FirstMainOverride(const XMLTag& types)
{
    for (uint32_t i = 0; i < types.GetSubTagCount(); ++i) {
        XMLTag* tag = types.GetSubTag(i);
        if (!tag || LocalName(*tag) != u"Override")
            continue;
        RefPtr<String> type = tag->GetUnquotedAttributeValue(KSTR("ContentType"));
        if (OfficeFileIdentifier::KindOfMainContentType(type.get()) != OfficeFileKind::OtherPackage)
            return type;
    }
    return nullptr;
}

// The kind of the package's main part; contentType receives its type.
OfficeFileKind KindOfPackage(const ZipFile& zip, RefPtr<String>& contentType)
{
    RefPtr<XMLDocument> types = ReadPackageXML(zip, KSTR("[Content_Types].xml"));
    XMLTag* root = types ? types->GetRootTag() : nullptr;
    if (!root || LocalName(*root) != u"Types")
        return OfficeFileKind::OtherPackage;
    RefPtr<XMLDocument> relationships = ReadPackageXML(zip, KSTR("_rels/.rels"));
    std::u16string mainPart = OfficeDocumentPartName(relationships.get());
    if (!mainPart.empty())
        contentType = ContentTypeOfPart(*root, mainPart);
    if (!contentType)
        contentType = FirstMainOverride(*root);
    return OfficeFileIdentifier::KindOfMainContentType(contentType.get());
}

// Compound files.

CompoundFileStream* FindStream(const CompoundFile& file, std::u16string_view name)
{
    CompoundFileObject* object = file.FindCompoundFileObjectByPath(name, u'/');
    return object && !object->IsStorage() ? static_cast<CompoundFileStream*>(object) : nullptr;
}

OfficeFileProtection ProtectionOfPackageVersion(EncryptionVersionKind kind)
{
    switch (kind) {
    case EncryptionVersionKind::CryptoAPI:
        return OfficeFileProtection::Standard;
    case EncryptionVersionKind::Agile:
        return OfficeFileProtection::Agile;
    case EncryptionVersionKind::Extensible:
        return OfficeFileProtection::Extensible;
    default:
        return OfficeFileProtection::Unknown;
    }
}

// The first bytes of a stream, at most limit, through a view: identification
// reads records at the start of a document stream, so a large stream is
// never read whole for it. Empty when the stream cannot be read.
Ref<MemoryInputStream> StreamStart(CompoundFile& file, CompoundFileStream& stream, uint32_t limit)
{
    std::vector<uint8_t> bytes;
    CompoundFileReadFailure failure;
    CompoundFileHelper::ReadCompoundFileStreamInPieces(
        file, stream,
        [&](std::span<const uint8_t> piece) {
            size_t take = std::min<size_t>(piece.size(), limit - bytes.size());
            bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<ptrdiff_t>(take));
            return bytes.size() < limit;
        },
        &failure, limit);
    if (failure.what)
        bytes.clear();
    return MemoryInputStream::CreateWithData(Data::Create(std::move(bytes)));
}

// Whether the regular file at path, under 4 GiB, begins with a compound
// file's signature.
bool IsCompoundFileAt(const std::string& path)
{
    // Non-blocking: a pipe without a writer is looked at, not waited for.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    uint8_t head[8];
    bool compound = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && static_cast<uint64_t>(st.st_size) <= std::numeric_limits<uint32_t>::max()
        && ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head)
        && CompoundFileHelper::HasCompoundFileSignature(std::span<const uint8_t>(head, sizeof head));
    ::close(fd);
    return compound;
}

} // namespace

OfficeFileKind OfficeFileIdentifier::KindOfZipPackage(const ZipFile& zip)
{
    RefPtr<String> contentType;
    return KindOfPackage(zip, contentType);
}

void OfficeFileIdentifier::IdentifyZip(OfficeFileIdentity& identity)
{
    identity.m_container = OfficeFileContainer::Zip;
    // A file that became a package after IdentifyFile looked at it.
    if (!identity.m_pData) {
        identity.m_pszFailure = "the file changed while it was read";
        return;
    }
    // Entries stay views of the file's bytes until one is read.
    ZipReadStatus status;
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(*identity.m_pData), &status);
    if (!zip) {
        identity.m_pszFailure = status.failure ? status.failure : "unreadable ZIP package";
        identity.m_ullFailureAt = status.offset;
        return;
    }
    identity.m_kind = KindOfPackage(*zip, identity.m_psMainContentType);
    identity.m_pZipFile = std::move(zip);
}

void OfficeFileIdentifier::IdentifyCompoundFile(OfficeFileIdentity& identity, Ref<BaseBinaryInputStream>&& input)
{
    identity.m_container = OfficeFileContainer::CompoundFile;
    // The header, tables and directory are read and checked; a stream's
    // bytes only when something below asks for them.
    CompoundFileReadFailure failure;
    RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFileFromStream(std::move(input), nullptr, &failure);
    if (!file) {
        identity.m_pszFailure = failure.what ? failure.what : "unreadable compound file";
        identity.m_ullFailureAt = failure.at;
        return;
    }
    identity.m_pCompoundFile = file;
    // The document stream's own records are read through views that fail
    // with Read Error where the file ends early; what was found stands.
    auto read = [&](auto&& step) {
        try {
            step();
        } catch (const EngineException& e) {
            if (e.Name() != EngineException::kReadError)
                throw;
        }
    };
    // A document stream whose chain is damaged cannot say what the file is:
    // the file fails as a container that could not be read, never opened
    // and failed at once.
    auto damaged = [&](const CompoundFileStream* stream) {
        if (!stream || !stream->IsDamaged())
            return false;
        identity.m_kind = OfficeFileKind::Unknown;
        identity.m_pszFailure = "document stream is damaged";
        identity.m_ullFailureAt = stream->GetDamage().at;
        identity.m_pCompoundFile = nullptr;
        return true;
    };
    CompoundFileStream* info = FindStream(*file, u"EncryptionInfo");
    CompoundFileStream* package = FindStream(*file, u"EncryptedPackage");
    CompoundFileStream* word = FindStream(*file, u"WordDocument");
    CompoundFileStream* workbook = FindStream(*file, u"Workbook");
    CompoundFileStream* book = FindStream(*file, u"Book");
    if (damaged(info) || damaged(package) || damaged(word) || damaged(workbook) || damaged(book))
        return;
    if (info && package) {
        identity.m_kind = OfficeFileKind::EncryptedPackage;
        read([&] { IdentifyEncryptedPackage(identity, *info); });
    } else if (word) {
        identity.m_kind = OfficeFileKind::DOC;
        read([&] { IdentifyDOC(identity, *word); });
    } else if (workbook) {
        identity.m_kind = OfficeFileKind::XLS;
        read([&] { IdentifyXLS(identity, *workbook, false); });
    } else if (book) {
        identity.m_kind = OfficeFileKind::XLS;
        read([&] { IdentifyXLS(identity, *book, true); });
    } else if (FindStream(*file, u"PowerPoint Document")) {
        identity.m_kind = OfficeFileKind::PPT;
        read([&] { IdentifyPPT(identity); });
    } else {
        identity.m_kind = OfficeFileKind::OtherCompoundFile;
    }
}

void OfficeFileIdentifier::IdentifyEncryptedPackage(OfficeFileIdentity& identity, CompoundFileStream& info)
{
    // Too short for its version: encrypted, by a description too damaged
    // to name.
    identity.m_protection = OfficeFileProtection::Unknown;
    Ref<MemoryInputStream> in = StreamStart(*identity.m_pCompoundFile, info, OfficeFileLimits::kVersionLength);
    identity.m_encryptionVersion.ReadFromStream(*in);
    identity.m_protection = ProtectionOfPackageVersion(identity.m_encryptionVersion.ClassifyEncryptionVersion());
    // Read once here; every later check and the decryption use it.
    identity.m_pEncryptionInfo = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*identity.m_pCompoundFile);
}

// The FIB's base (32 bytes): fEncrypted and fObfuscated among the flags at
// offset 10, and lKey at offset 14, the length of the encryption header at
// the start of the table stream that fWhichTblStm names.
void OfficeFileIdentifier::IdentifyDOC(OfficeFileIdentity& identity, CompoundFileStream& word)
{
    static constexpr uint32_t kFibBaseLength = 32;
    static constexpr uint16_t kEncrypted = 0x0100;
    static constexpr uint16_t kWhichTableStream = 0x0200;
    static constexpr uint16_t kObfuscated = 0x8000;
    Ref<MemoryInputStream> in = StreamStart(*identity.m_pCompoundFile, word, kFibBaseLength);
    // A FIB cut short declares nothing; the reader refuses the file.
    if (in->GetLength() < kFibBaseLength)
        return;
    in->SetOffset(10);
    uint16_t flags = in->ReadUShort();
    in->Skip(2);
    uint32_t lKey = in->ReadUInt();
    if (!(flags & kEncrypted))
        return;
    if (flags & kObfuscated) {
        identity.m_protection = OfficeFileProtection::XORObfuscation;
        return;
    }
    identity.m_protection = OfficeFileProtection::Unknown;
    CompoundFileStream* table
        = FindStream(*identity.m_pCompoundFile, (flags & kWhichTableStream) ? u"1Table" : u"0Table");
    if (!table)
        return;
    // An lKey past the table's end leaves the header unread; its version
    // still names the scheme.
    if (lKey > table->GetReadableLength()) {
        ReadBinaryHeader(
            identity, *StreamStart(*identity.m_pCompoundFile, *table, OfficeFileLimits::kVersionLength), false);
        return;
    }
    Ref<MemoryInputStream> header = StreamStart(*identity.m_pCompoundFile, *table, lKey);
    ReadBinaryHeader(identity, *header, true);
}

// The workbook globals: BOF, then records up to EOF; FILEPASS, when there,
// says how the rest of the stream is protected.
void OfficeFileIdentifier::IdentifyXLS(OfficeFileIdentity& identity, CompoundFileStream& workbook, bool bookStream)
{
    static constexpr uint16_t kBOF = 0x0809;
    static constexpr uint16_t kEOF = 0x000A;
    static constexpr uint16_t kFilePass = 0x002F;
    static constexpr uint16_t kBIFF8 = 0x0600;
    Ref<MemoryInputStream> in
        = StreamStart(*identity.m_pCompoundFile, workbook, OfficeFileLimits::kWorkbookGlobalsPrefix);
    // BIFF5 (the "Book" stream, or a BOF of an older version) knows XOR
    // obfuscation only, and its FILEPASS has no type field.
    bool biff8 = !bookStream;
    bool first = true;
    // Each record takes at least its 4-byte header, so the walk ends.
    while (in->GetBytesRemaining() >= 4) {
        uint16_t type = in->ReadUShort();
        uint16_t size = in->ReadUShort();
        if (size > in->GetBytesRemaining())
            return;
        Ref<MemoryInputStream> body = in->ReadSubStream(size);
        if (first && type == kBOF && size >= 2)
            biff8 = biff8 && body->ReadUShort() >= kBIFF8;
        first = false;
        if (type == kEOF)
            return;
        if (type != kFilePass)
            continue;
        if (!biff8) {
            identity.m_protection = OfficeFileProtection::XORObfuscation;
            return;
        }
        // wEncryptionType: 0 XOR obfuscation, 1 RC4 with either header.
        identity.m_protection = OfficeFileProtection::Unknown;
        uint16_t encryptionType = body->ReadUShort();
        if (encryptionType == 0)
            identity.m_protection = OfficeFileProtection::XORObfuscation;
        else if (encryptionType == 1)
            ReadBinaryHeader(identity, *body->CreateSubStream(2, size - 2u), true);
        return;
    }
}

// The CurrentUserAtom's headerToken (offset 12: after the record header and
// the atom's size) tells an encrypted document. Its CryptSession10Container
// lies in the document stream past the user edits: the reader's to find.
void OfficeFileIdentifier::IdentifyPPT(OfficeFileIdentity& identity)
{
    static constexpr uint32_t kEncryptedToken = 0xF3D1C4DF;
    CompoundFileStream* user = FindStream(*identity.m_pCompoundFile, u"Current User");
    if (!user)
        return;
    Ref<MemoryInputStream> in = StreamStart(*identity.m_pCompoundFile, *user, 16);
    in->SetOffset(12);
    if (in->ReadUInt() == kEncryptedToken)
        identity.m_protection = OfficeFileProtection::RC4CryptoAPI;
}

void OfficeFileIdentifier::ReadBinaryHeader(OfficeFileIdentity& identity, MemoryInputStream& in, bool readHeader)
{
    // Too short for its version: encrypted, by a header too damaged to name.
    identity.m_protection = OfficeFileProtection::Unknown;
    Version& version = identity.m_encryptionVersion;
    version.ReadFromStream(in);
    in.SetOffset(0);
    switch (version.ClassifyEncryptionVersion()) {
    case EncryptionVersionKind::RC4: {
        identity.m_protection = OfficeFileProtection::RC4;
        Ref<RC4_Encryption_Header> header = RC4_Encryption_Header::Create();
        if (readHeader && header->ReadFromStream(in))
            identity.m_pRC4Header = std::move(header);
        break;
    }
    case EncryptionVersionKind::CryptoAPI: {
        identity.m_protection = OfficeFileProtection::RC4CryptoAPI;
        Ref<RC4_CryptoAPI_Encryption_Header> header = RC4_CryptoAPI_Encryption_Header::Create();
        if (readHeader && header->ReadFromStream(in))
            identity.m_pRC4CryptoAPIHeader = std::move(header);
        break;
    }
    default:
        break;
    }
}

namespace {

bool IsTextSample(const uint8_t* bytes, uint32_t length)
{
    // A byte order mark says text whatever follows (UTF-16 holds zeros).
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return true;
    if (length >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return true;
    uint32_t controls = 0;
    for (uint32_t i = 0; i < length; ++i) {
        uint8_t byte = bytes[i];
        if (byte == 0)
            return false;
        // Tab, line feed, vertical tab, form feed, carriage return, the
        // old end-of-file mark and escape are at home in text.
        bool textControl = (byte >= 0x09 && byte <= 0x0D) || byte == 0x1A || byte == 0x1B;
        if (byte < 0x20 && !textControl)
            ++controls;
    }
    return static_cast<uint64_t>(controls) * OfficeFileLimits::kTextControlRatio <= length;
}

} // namespace

Ref<OfficeFileIdentity> OfficeFileIdentifier::IdentifyData(Ref<Data> data, const String* fileName)
{
    Ref<OfficeFileIdentity> identity = OfficeFileIdentity::Create(data);
    Ref<MemoryInputStream> in = MemoryInputStream::CreateWithData(std::move(data));
    IdentifyInput(*identity, std::move(in), fileName);
    return identity;
}

void OfficeFileIdentifier::IdentifyInput(
    OfficeFileIdentity& identity, Ref<BaseBinaryInputStream>&& in, const String* fileName)
{

    std::array<uint8_t, 8> head {};
    uint32_t headLength = in->GetLength() < head.size() ? in->GetLength() : static_cast<uint32_t>(head.size());
    in->ReadDataEx(head.data(), 0, headLength, false);
    in->SetOffset(0);
    bool zip = headLength >= 4 && head[0] == 'P' && head[1] == 'K'
        && ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
    if (zip) {
        IdentifyZip(identity);
        return;
    }
    if (CompoundFileHelper::HasCompoundFileSignature(std::span<const uint8_t>(head.data(), headLength))) {
        IdentifyCompoundFile(identity, std::move(in));
        return;
    }

    uint32_t sampleLength
        = in->GetLength() < OfficeFileLimits::kTextSampleLength ? in->GetLength() : OfficeFileLimits::kTextSampleLength;
    std::vector<uint8_t> sample(sampleLength);
    if (!in->ReadDataEx(sample.data(), 0, sampleLength, false)
        || !IsTextSample(sample.data(), static_cast<uint32_t>(sample.size())))
        return;
    std::u16string_view name = fileName ? fileName->View() : std::u16string_view();
    bool csv = name.size() >= 4 && Unicode::EqualsIgnoringCase(name.substr(name.size() - 4), u".csv");
    identity.m_kind = csv ? OfficeFileKind::CSV : OfficeFileKind::Text;
}

Ref<OfficeFileIdentity> OfficeFileIdentifier::IdentifyCompoundFileStream(Ref<BaseBinaryInputStream>&& input)
{
    Ref<OfficeFileIdentity> identity = OfficeFileIdentity::Create(nullptr);
    std::array<uint8_t, 8> head {};
    if (input->GetLength() >= head.size() && input->ReadDataEx(head.data(), 0, head.size(), false)
        && CompoundFileHelper::HasCompoundFileSignature(head))
        IdentifyCompoundFile(*identity, std::move(input));
    return identity;
}

RefPtr<OfficeFileIdentity> OfficeFileIdentifier::IdentifyFile(const String* path, FileManager::ReadStatus* status)
{
    return IdentifyFileAtPath(path ? path->FileSystemPath() : std::string(), path, status);
}

RefPtr<OfficeFileIdentity> OfficeFileIdentifier::IdentifyFileAtPath(
    const std::string& fsPath, const String* fileName, FileManager::ReadStatus* status)
{
    FileManager::ReadStatus ignored;
    FileManager::ReadStatus& result = status ? *status : ignored;
    result = {};
    // A compound file is read where it lies: its tables now, its streams
    // when asked for. Anything else is read whole.
    if (IsCompoundFileAt(fsPath)) {
        try {
            Ref<FileInputStream> input = FileInputStream::Create(fsPath);
            Ref<OfficeFileIdentity> identity = OfficeFileIdentity::Create(nullptr);
            IdentifyInput(*identity, std::move(input), fileName);
            return identity;
        } catch (const EngineException& e) {
            if (e.Name() != EngineException::kReadError)
                throw;
            // Gone or grown past 4 GiB since it was looked at: the whole-file
            // read below says which.
        }
    }
    RefPtr<Data> bytes = FileManager::ReadFileData(fsPath, std::numeric_limits<uint32_t>::max(), &result);
    if (!bytes)
        return nullptr;
    return IdentifyData(bytes.releaseNonNull(), fileName);
}

OfficeFileKind OfficeFileIdentifier::KindOfMainContentType(const String* contentType)
{
    struct MainType {
        std::u16string_view type;
        OfficeFileKind kind;
    };
    static constexpr MainType kMainTypes[] = {
        { u"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml", OfficeFileKind::DOCX },
        { u"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml", OfficeFileKind::DOCX },
        { u"application/vnd.ms-word.document.macroEnabled.main+xml", OfficeFileKind::DOCM },
        { u"application/vnd.ms-word.template.macroEnabledTemplate.main+xml", OfficeFileKind::DOCM },
        { u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml", OfficeFileKind::XLSX },
        { u"application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml", OfficeFileKind::XLSX },
        { u"application/vnd.ms-excel.sheet.macroEnabled.main+xml", OfficeFileKind::XLSM },
        { u"application/vnd.ms-excel.template.macroEnabled.main+xml", OfficeFileKind::XLSM },
        { u"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml", OfficeFileKind::PPTX },
        { u"application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml", OfficeFileKind::PPTX },
        { u"application/vnd.openxmlformats-officedocument.presentationml.template.main+xml", OfficeFileKind::PPTX },
        { u"application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml", OfficeFileKind::PPTM },
        { u"application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml", OfficeFileKind::PPTM },
        { u"application/vnd.ms-powerpoint.template.macroEnabled.main+xml", OfficeFileKind::PPTM },
    };
    if (!contentType)
        return OfficeFileKind::OtherPackage;
    for (const MainType& main : kMainTypes) {
        if (Unicode::EqualsIgnoringCase(contentType->View(), main.type))
            return main.kind;
    }
    return OfficeFileKind::OtherPackage;
}

int32_t OfficeFileIdentity::GetFileType() const noexcept
{
    switch (m_kind) {
    case OfficeFileKind::XLS:
        return 0;
    case OfficeFileKind::CSV:
        return 2;
    case OfficeFileKind::DOC:
        return 4;
    case OfficeFileKind::Text:
        return 5;
    case OfficeFileKind::PPT:
        return 6;
    case OfficeFileKind::DOCX:
        return 9;
    case OfficeFileKind::PPTX:
        return 10;
    case OfficeFileKind::XLSX:
        return 11;
    case OfficeFileKind::XLSM:
        return 12;
    case OfficeFileKind::DOCM:
        return 13;
    case OfficeFileKind::PPTM:
        return 14;
    default:
        return -1;
    }
}

OffCryptoCheck OfficeFileIdentity::CheckEncryption() const
{
    if (m_kind == OfficeFileKind::EncryptedPackage)
        return m_pEncryptionInfo ? MSOffCryptoHelper::CheckEncryptionInfo(*m_pEncryptionInfo)
                                 : MSOffCryptoHelper::CheckEncryptionOfCompoundFile(*m_pCompoundFile);
    switch (m_protection) {
    case OfficeFileProtection::None:
        return OffCryptoCheck::PasswordCorrect;
    case OfficeFileProtection::RC4:
        return m_pRC4Header ? OffCryptoCheck::PasswordNeeded : OffCryptoCheck::UnreadableEncryption;
    case OfficeFileProtection::RC4CryptoAPI:
        if (m_kind == OfficeFileKind::PPT)
            return OffCryptoCheck::UnsupportedEncryption;
        return m_pRC4CryptoAPIHeader ? OffCryptoCheck::PasswordNeeded : OffCryptoCheck::UnreadableEncryption;
    default:
        return OffCryptoCheck::UnsupportedEncryption;
    }
}

OffCryptoCheck OfficeFileIdentity::CheckPassword(const String* password) const
{
    if (m_kind == OfficeFileKind::EncryptedPackage)
        return m_pEncryptionInfo ? MSOffCryptoHelper::CheckPassword(*m_pEncryptionInfo, password)
                                 : MSOffCryptoHelper::CheckPasswordOfCompoundFile(*m_pCompoundFile, password);
    OffCryptoCheck usable = CheckEncryption();
    if (usable != OffCryptoCheck::PasswordNeeded)
        return usable;
    bool correct = false;
    if (m_pRC4Header)
        correct = MobileHelper::CheckPasswordWithStandardEncryption(password, m_pRC4Header->Salt.data(),
            m_pRC4Header->EncryptedVerifier.data(), m_pRC4Header->EncryptedVerifierHash.data());
    else
        correct = MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(password, *m_pRC4CryptoAPIHeader);
    return correct ? OffCryptoCheck::PasswordCorrect : OffCryptoCheck::WrongPassword;
}

const char* OfficeFileIdentity::DescribeKind(OfficeFileKind kind) noexcept
{
    switch (kind) {
    case OfficeFileKind::Unknown:
        return "unknown";
    case OfficeFileKind::DOCX:
        return "DOCX";
    case OfficeFileKind::DOCM:
        return "DOCM";
    case OfficeFileKind::XLSX:
        return "XLSX";
    case OfficeFileKind::XLSM:
        return "XLSM";
    case OfficeFileKind::PPTX:
        return "PPTX";
    case OfficeFileKind::PPTM:
        return "PPTM";
    case OfficeFileKind::OtherPackage:
        return "other package";
    case OfficeFileKind::DOC:
        return "DOC";
    case OfficeFileKind::XLS:
        return "XLS";
    case OfficeFileKind::PPT:
        return "PPT";
    case OfficeFileKind::EncryptedPackage:
        return "encrypted package";
    case OfficeFileKind::OtherCompoundFile:
        return "other compound file";
    case OfficeFileKind::CSV:
        return "CSV";
    case OfficeFileKind::Text:
        return "text";
    }
    return "unknown";
}

const char* OfficeFileIdentity::DescribeProtection(OfficeFileProtection protection) noexcept
{
    switch (protection) {
    case OfficeFileProtection::None:
        return "none";
    case OfficeFileProtection::Standard:
        return "Standard";
    case OfficeFileProtection::Agile:
        return "Agile";
    case OfficeFileProtection::Extensible:
        return "extensible";
    case OfficeFileProtection::RC4:
        return "RC4";
    case OfficeFileProtection::RC4CryptoAPI:
        return "RC4 CryptoAPI";
    case OfficeFileProtection::XORObfuscation:
        return "XOR obfuscation";
    case OfficeFileProtection::Unknown:
        return "unknown";
    }
    return "unknown";
}

} // namespace kelmo
