// XLSReaderWriter's share of the password to open: the FilePass check, the
// block-wise RC4 of the Workbook stream, and the plain and protected files
// the command line writes from one another.

#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Crypto/MobileHelperCrypto.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLSReaderWriter/XLSEncryptionDataCopier.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

using namespace LittleEndian;

namespace {

constexpr uint16_t kFileBOF = 0x0809;
constexpr uint16_t kFileEOF = 0x000A;
constexpr uint16_t kFileTemplate = 0x0060;
constexpr uint16_t kFileInterfaceHdr = 0x00E1;
constexpr uint16_t kFileBoundSheet8 = 0x0085;
constexpr uint16_t kFileExtSST = 0x00FF;
constexpr uint16_t kFileIndex = 0x020B;
constexpr uint16_t kFileGlobals = 0x0005;
constexpr uint16_t kFileBIFF8 = 0x0600;

bool SetEncryptionCode(ErrorOb* error, int32_t code, const std::string& reason)
{
    if (error) {
        // The message first: setting it resets the code.
        error->SetErrorEx(String::CreateFromLatin1(reason));
        error->SetErrorCode(code);
    }
    return false;
}

CompoundFileStream* FindNamedStream(const CompoundFile& file, const char16_t* path)
{
    Ref<String> name = String::Create(path);
    return dynamic_cast<CompoundFileStream*>(file.FindCompoundFileObject(name.get()));
}

} // namespace

bool XLSReaderWriter::RecordToBeEncrypted(uint16_t number)
{
    switch (number) {
    case kFileBOF:
    case kFilePass:
    case 0x0194: // UsrExcl
    case 0x0195: // FileLock
    case kFileInterfaceHdr:
    case 0x0196: // RRDInfo
    case 0x0138: // RRDHead
        return false;
    default:
        return true;
    }
}

void XLSReaderWriter::CopyXLSDataToBuffer(const uint8_t* source, uint32_t offset, uint32_t length, const uint8_t* from,
    uint32_t fromOffset, uint8_t* to, uint32_t toOffset)
{
    if (!source || !from || !to)
        return;
    bool afterFilePass = false;
    // Each record moves the walk on by at least its header, so it ends.
    for (uint32_t r = 0; length >= 4 && r <= length - 4;) {
        const uint16_t number = LoadU16(source + offset + r);
        const uint32_t size = LoadU16(source + offset + r + 2);
        if (number == 0)
            return;
        // What lies past the buffer is not copied.
        const uint32_t room = length - r - 4;
        const uint32_t body = std::min(size, room);
        if (afterFilePass) {
            if (number == kFileBoundSheet8) {
                // lbPlyPos (4 bytes) stays clear; a shorter body has nothing else.
                if (body > 4)
                    std::memmove(to + toOffset + r + 8, from + fromOffset + r + 8, body - 4);
            } else if (RecordToBeEncrypted(number)) {
                std::memmove(to + toOffset + r + 4, from + fromOffset + r + 4, body);
            }
        } else if (number == kFilePass) {
            afterFilePass = true;
        }
        if (size > room)
            return;
        r += 4 + size;
    }
}

bool XLSReaderWriter::DecryptXLS(uint8_t* bytes, uint32_t length, const uint8_t* salt, const String* password)
{
    if (!salt)
        return false;
    Ref<XLSEncryptionDataCopier> copier = XLSEncryptionDataCopier::Create(salt);
    return MobileHelperCrypto::DecryptBytes(bytes, 0, length, password, kBlockSize, copier.get(), 0);
}

bool XLSReaderWriter::EncryptXLSData(MutableData& bytes, const uint8_t* salt, const String* password)
{
    if (!salt)
        return false;
    Ref<XLSEncryptionDataCopier> copier = XLSEncryptionDataCopier::Create(salt);
    return MobileHelperCrypto::EncryptData(&bytes, password, kBlockSize, copier.get(), 0);
}

bool XLSReaderWriter::DoHandleFilePass(uint16_t biffVersion, const String* password, const uint8_t* body,
    uint32_t length, ErrorOb* error, RefPtr<MutableData>& salt)
{
    // Neither an old file's nor XOR obfuscation is a question of the
    // password: asking again would not help.
    if (biffVersion < kFileBIFF8)
        return SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable,
            "protected with XOR obfuscation (XLS), which this build does not read");
    if (length < 2)
        return SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable,
            "unreadable encryption information (XLS, FilePass of " + std::to_string(length) + " bytes)");
    const uint16_t type = LoadU16(body);
    if (type == 0)
        return SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable,
            "protected with XOR obfuscation (XLS), which this build does not read");
    if (type != 1)
        return SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable,
            "unreadable encryption information (XLS, encryption type " + std::to_string(type) + ")");
    if (length < 6)
        return SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable,
            "unreadable encryption information (XLS, FilePass of " + std::to_string(length) + " bytes)");
    const uint16_t vMajor = LoadU16(body + 2);
    const uint16_t vMinor = LoadU16(body + 4);
    const std::string version = std::to_string(vMajor) + "." + std::to_string(vMinor);
    if (vMinor == 2 && vMajor >= 2 && vMajor <= 4) {
        // Refused either way; a header that does not read says so first.
        Ref<RC4_CryptoAPI_Encryption_Header> header = RC4_CryptoAPI_Encryption_Header::Create();
        Ref<MemoryInputStream> in = MemoryInputStream::Create(body + 2, length - 2);
        bool read = false;
        try {
            read = header->ReadFromStream(*in);
        } catch (const EngineException&) {
            read = false;
        }
        const uint32_t keySize = header->EncryptionHeader_.KeySize;
        if (!read || header->EncryptionVerifier_.SaltSize != 16 || header->EncryptionVerifier_.Salt.size() != 16
            || keySize == 0 || keySize > 128)
            return SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable,
                "unreadable encryption information (XLS, RC4 CryptoAPI header " + version + ")");
        return SetEncryptionCode(
            error, ErrorOb::kErrorEncryptionUnsupported, "unsupported encryption (XLS, RC4 CryptoAPI)");
    }
    if (vMajor != 1 || vMinor != 1)
        return SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable,
            "unreadable encryption information (XLS, unknown encryption header " + version + ")");
    if (length < kFilePassLength)
        return SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable,
            "unreadable encryption information (XLS, RC4 FilePass of " + std::to_string(length) + " bytes)");
    if (!MobileHelperCrypto::CheckPasswordWithStandardEncryption(password, body + 6, body + 22, body + 38))
        return SetEncryptionCode(error, ErrorOb::kErrorWrongPassword, "wrong password");
    salt = MutableData::Create(std::span<const uint8_t>(body + 6, XLSEncryptionDataCopier::kSaltLength));
    return true;
}

bool XLSReaderWriter::HandleFilePass(OfficeUIInfo* uiInfo, uint16_t biffVersion, const uint8_t* body, uint32_t length,
    ErrorOb* error, RefPtr<MutableData>& salt)
{
    salt = nullptr;
    if (!uiInfo)
        return SetEncryptionCode(
            error, ErrorOb::kErrorEncryptionUnsupported, "password-protected, and no password can be given");
    if (String* password = uiInfo->GetPassword())
        return DoHandleFilePass(biffVersion, password, body, length, error, salt);
    Ref<String> fallback = String::Create(MSOffCryptoHelper::kDefaultPassword);
    Ref<ErrorOb> tried = ErrorOb::Create();
    if (DoHandleFilePass(biffVersion, fallback.get(), body, length, tried.get(), salt)) {
        uiInfo->SetPassword(fallback);
        return true;
    }
    // A FilePass no password opens is said as it is.
    if (tried->GetErrorCode() == ErrorOb::kErrorEncryptionUnreadable) {
        String* reason = tried->ErrorString();
        return SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable, reason ? reason->UTF8() : std::string());
    }
    return SetEncryptionCode(error, ErrorOb::kErrorPasswordNeeded, "password required");
}

XLSReaderWriter::StreamProtection XLSReaderWriter::DoDecryptXLSStream(uint8_t* bytes, uint32_t length,
    OfficeUIInfo* uiInfo, ErrorOb* error, RefPtr<MutableData>& salt, uint32_t* filePassAt)
{
    salt = nullptr;
    // The first record: a BOF of the workbook globals, else nothing to find.
    if (!bytes || length < 8 || (LoadU16(bytes) != kFileBOF && LoadU16(bytes) != 0x0409))
        return StreamProtection::Plain;
    const uint32_t firstLength = LoadU16(bytes + 2);
    if (firstLength < 4 || firstLength > length - 4)
        return StreamProtection::Plain;
    const uint16_t vers = LoadU16(bytes + 4);
    if (LoadU16(bytes + 6) != kFileGlobals)
        return StreamProtection::Plain;
    uint32_t at = 4 + firstLength;
    while (length - at >= 4) {
        const uint16_t number = LoadU16(bytes + at);
        const uint32_t size = LoadU16(bytes + at + 2);
        if (size > length - at - 4)
            return StreamProtection::Plain;
        if (number == kFileEOF || number == kFileTemplate || number == kFileInterfaceHdr)
            return StreamProtection::Plain;
        if (number != kFilePass) {
            at += 4 + size;
            continue;
        }
        // Ciphertext never reaches the record readers: a failed check
        // fails here, with its code.
        if (!HandleFilePass(uiInfo, vers, bytes + at + 4, size, error, salt))
            return StreamProtection::Failed;
        // The records after it, in the clear, must hold no second one.
        for (uint32_t next = at + 4 + size; length - next >= 4;) {
            const uint32_t nextSize = LoadU16(bytes + next + 2);
            if (LoadU16(bytes + next) == kFilePass) {
                salt = nullptr;
                SetEncryptionCode(error, ErrorOb::kErrorEncryptionUnreadable,
                    "unreadable encryption information (XLS, a second FilePass record)");
                return StreamProtection::Failed;
            }
            if (nextSize > length - next - 4)
                break;
            next += 4 + nextSize;
        }
        if (!DecryptXLS(bytes, length, salt->Bytes(), uiInfo->GetPassword())) {
            salt = nullptr;
            SetEncryptionCode(error, ErrorOb::kErrorMessage, "the Workbook stream could not be decrypted");
            return StreamProtection::Failed;
        }
        if (filePassAt)
            *filePassAt = at;
        return StreamProtection::Decrypted;
    }
    return StreamProtection::Plain;
}

XLSReaderWriter::StreamProtection XLSReaderWriter::DecryptXLSCompoundFile(
    CompoundFile& file, OfficeUIInfo* uiInfo, ErrorOb* error, RefPtr<MutableData>& salt)
{
    salt = nullptr;
    CompoundFileStream* stream = FindNamedStream(file, u"\\Workbook");
    if (!stream)
        stream = FindNamedStream(file, u"\\Book");
    // What cannot be read here is the document reader's to refuse.
    if (!stream || !CompoundFileHelper::LoadCompoundFileStream(file, *stream))
        return StreamProtection::Plain;
    Ref<MutableData> bytes = MutableData::Create(std::span<const uint8_t>(stream->GetBytes(), stream->GetDataLength()));
    StreamProtection protection
        = DoDecryptXLSStream(bytes->MutableBytes(), static_cast<uint32_t>(bytes->Length()), uiInfo, error, salt);
    if (protection == StreamProtection::Decrypted && !stream->SetData(std::move(bytes))) {
        salt = nullptr;
        SetEncryptionCode(error, ErrorOb::kErrorMessage, "the decrypted Workbook stream could not be kept");
        return StreamProtection::Failed;
    }
    return protection;
}

namespace {

// The offsets into the stream the records hold, past at, moved back by
// removed bytes: BoundSheet8's lbPlyPos, ExtSST's ib, Index's ibXF and
// rgibRw.
void MoveStreamOffsets(std::vector<uint8_t>& bytes, uint32_t at, uint32_t removed)
{
    auto move = [&](size_t field) {
        const uint32_t value = LoadU32(bytes.data() + field);
        if (value > at && value >= removed)
            StoreU32(bytes.data() + field, value - removed);
    };
    const size_t length = bytes.size();
    for (size_t r = 0; length - r >= 4 && r <= length - 4;) {
        const uint16_t number = LoadU16(bytes.data() + r);
        const size_t size = LoadU16(bytes.data() + r + 2);
        if (size > length - r - 4)
            return;
        const size_t body = r + 4;
        if (number == kFileBoundSheet8 && size >= 4)
            move(body);
        else if (number == kFileExtSST)
            for (size_t entry = body + 2; entry + 8 <= body + size; entry += 8)
                move(entry);
        else if (number == kFileIndex)
            for (size_t field = body + 12; field + 4 <= body + size; field += 4)
                move(field);
        r += 4 + size;
    }
}

// The compound file of the bytes, its Workbook stream loaded; null with
// the reason.
RefPtr<CompoundFile> ReadWorkbookFile(const Data* bytes, ErrorOb* error, CompoundFileStream*& stream)
{
    stream = nullptr;
    CompoundFileReadFailure failure;
    RefPtr<CompoundFile> file
        = bytes ? CompoundFileHelper::ReadCompoundFileFromData(bytes, nullptr, &failure) : nullptr;
    if (!file) {
        SetEncryptionCode(error, ErrorOb::kErrorMessage,
            std::string("not a readable compound file") + (failure.what ? std::string(": ") + failure.what : ""));
        return nullptr;
    }
    stream = FindNamedStream(*file, u"\\Workbook");
    if (!stream)
        stream = FindNamedStream(*file, u"\\Book");
    if (!stream) {
        SetEncryptionCode(error, ErrorOb::kErrorMessage, "no \"Workbook\" stream");
        return nullptr;
    }
    if (!CompoundFileHelper::LoadCompoundFileStream(*file, *stream)) {
        SetEncryptionCode(
            error, ErrorOb::kErrorMessage, "the \"Workbook\" stream cannot be read from the compound file");
        return nullptr;
    }
    return file;
}

// Every stream loaded, so that the file is written with all of them.
bool LoadAllStreams(CompoundFile& file)
{
    MutableArray& all = file.GetCFObjects();
    for (uint32_t i = 0; i < all.Count(); ++i) {
        auto* other = all.At<CompoundFileStream>(i);
        if (other
            && (other->IsDamaged()
                || (other->IsLeftInInput() && !CompoundFileHelper::LoadCompoundFileStream(file, *other))))
            return false;
    }
    return true;
}

} // namespace

RefPtr<Data> XLSReaderWriter::DecryptXLSFileData(
    const Data* bytes, OfficeUIInfo* uiInfo, ErrorOb* error, bool* notEncrypted)
{
    if (notEncrypted)
        *notEncrypted = false;
    CompoundFileStream* stream = nullptr;
    RefPtr<CompoundFile> file = ReadWorkbookFile(bytes, error, stream);
    if (!file)
        return nullptr;
    std::vector<uint8_t> plain(stream->GetBytes(), stream->GetBytes() + stream->GetDataLength());
    RefPtr<MutableData> salt;
    uint32_t at = 0;
    switch (DoDecryptXLSStream(plain.data(), static_cast<uint32_t>(plain.size()), uiInfo, error, salt, &at)) {
    case StreamProtection::Failed:
        return nullptr;
    case StreamProtection::Plain:
        if (notEncrypted)
            *notEncrypted = true;
        SetEncryptionCode(error, ErrorOb::kErrorMessage, "not encrypted (XLS)");
        return nullptr;
    case StreamProtection::Decrypted:
        break;
    }
    // The FilePass record goes; what pointed past it points as far back.
    const uint32_t removed = 4 + LoadU16(plain.data() + at + 2);
    plain.erase(plain.begin() + at, plain.begin() + at + removed);
    MoveStreamOffsets(plain, at, removed);
    if (!LoadAllStreams(*file) || !stream->SetData(Data::Create(std::move(plain)))) {
        SetEncryptionCode(error, ErrorOb::kErrorMessage, "a stream of the file cannot be read");
        return nullptr;
    }
    RefPtr<Data> written = CompoundFileHelper::WriteCompoundFileToData(*file);
    if (!written)
        SetEncryptionCode(error, ErrorOb::kErrorMessage, "the decrypted file could not be written");
    return written;
}

RefPtr<Data> XLSReaderWriter::WriteEncryptedXLSDocument(
    XLSDocument& document, const MutableData* salt, const String* password, ErrorOb* error)
{
    CompoundFile* file = document.WriteToCompoundFile();
    if (!file) {
        SetEncryptionCode(error, ErrorOb::kErrorMessage, document.GetFailureReason());
        return nullptr;
    }
    if (salt) {
        CompoundFileStream* stream = FindNamedStream(*file, u"\\Workbook");
        if (!stream) {
            SetEncryptionCode(error, ErrorOb::kErrorMessage, "the workbook has no \"Workbook\" stream");
            return nullptr;
        }
        Ref<MutableData> encrypted
            = MutableData::Create(std::span<const uint8_t>(stream->GetBytes(), stream->GetDataLength()));
        if (!EncryptXLSData(*encrypted, salt->Bytes(), password) || !stream->SetData(std::move(encrypted))) {
            SetEncryptionCode(error, ErrorOb::kErrorMessage, "the Workbook stream could not be encrypted");
            return nullptr;
        }
    }
    RefPtr<Data> bytes = CompoundFileHelper::WriteCompoundFileToData(*file);
    if (!bytes)
        SetEncryptionCode(error, ErrorOb::kErrorMessage, "the compound file could not be written");
    return bytes;
}

RefPtr<Data> XLSReaderWriter::EncryptXLSFileData(const Data* plain, const String* password, ErrorOb* error)
{
    if (!password || password->Length() == 0) {
        SetEncryptionCode(error, ErrorOb::kErrorMessage, "no password to protect the workbook with");
        return nullptr;
    }
    CompoundFileStream* stream = nullptr;
    RefPtr<CompoundFile> file = ReadWorkbookFile(plain, error, stream);
    if (!file)
        return nullptr;
    std::vector<uint8_t> probe(stream->GetBytes(), stream->GetBytes() + stream->GetDataLength());
    RefPtr<MutableData> ignored;
    Ref<ErrorOb> asked = ErrorOb::Create();
    Ref<OfficeUIInfo> none = OfficeUIInfo::Create();
    if (DoDecryptXLSStream(probe.data(), static_cast<uint32_t>(probe.size()), none.get(), asked.get(), ignored)
        != StreamProtection::Plain) {
        SetEncryptionCode(error, ErrorOb::kErrorMessage, "already protected; decrypt it first");
        return nullptr;
    }
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadFromCompoundFile(*file, error)) {
        SetEncryptionCode(error, ErrorOb::kErrorMessage, document->GetFailureReason());
        return nullptr;
    }
    RefPtr<MutableData> salt;
    if (!document->SetPassword(password, salt) || !salt) {
        SetEncryptionCode(error, ErrorOb::kErrorMessage, "no salt could be made for the password");
        return nullptr;
    }
    return WriteEncryptedXLSDocument(*document, salt.get(), password, error);
}

bool XLSReaderWriter::IsEncrypted(const Workbook& workbook)
{
    auto* modifier = dynamic_cast<XLSSpreadsheetModifier*>(workbook.GetSpreadsheetModifier());
    return modifier && modifier->GetEncryptionSalt();
}

} // namespace kelmo
