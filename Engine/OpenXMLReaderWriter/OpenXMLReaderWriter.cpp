/*
 * Opens and saves OOXML packages, whether plain or encrypted inside a compound file, and turns
 * each failure into an error code with a message. Reading looks at the first two bytes to choose
 * the path; the encrypted path checks the encryption, then the password, then decrypts and parses
 * the result. On success the package keeps its compound file, and that is what later tells the
 * save to encrypt again. The last check runs after a save and refuses a result that lost noted
 * edits.
 */
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OpenXML/OpenXMLDocument.h"

namespace kelmo {

namespace {

void Fail(ErrorOb& error, int32_t code, const char* message)
{
    // The message first: setting one makes the code -1.
    if (message)
        error.SetError(String::CreateFromUTF8Lossy(message));
    error.SetErrorCode(code);
}

// A part the limits refused says so, naming it, rather than only that the
// package could not be read.
void FailUnread(ErrorOb& error, const OpenXMLDocument& package)
{
    // The most specific reason wins: the refused part, then the general read failure, then a fixed
    // text, so the message is never empty.
    const std::string& refused = package.GetPartFailure();
    Fail(error, ErrorOb::kErrorMessage,
        !refused.empty()               ? refused.c_str()
            : package.GetReadFailure() ? package.GetReadFailure()
                                       : "not a package");
}

} // namespace

bool OpenXMLReaderWriter::IsStreamPasswordProtected(BaseBinaryInputStream& stream)
{
    uint32_t at = stream.GetOffset();
    // Too short a stream is answered before any byte is read, so its position needs no restoring.
    if (stream.GetBytesRemaining() < 2)
        return false;
    uint8_t first = stream.ReadByte();
    uint8_t second = stream.ReadByte();
    stream.SetOffset(at);
    // Two bytes are enough to tell the formats apart here, because a zip package starts with "PK".
    // A match only shows a compound file; whether it holds usable encryption is decided later in
    // ReadPackage.
    return first == 0xD0 && second == 0xCF;
}

bool OpenXMLReaderWriter::IsFileDataPasswordProtected(const Data& data)
{
    // Empty data counts as unprotected, so ReadPackage sends it to the plain reader, which reports
    // the failure.
    if (data.IsEmpty())
        return false;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(data.Bytes(), static_cast<uint32_t>(data.Length()));
    return IsStreamPasswordProtected(*stream);
}

bool OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(const CompoundFile& file, const String* password)
{
    // Any other outcome, including unsupported or unreadable encryption, is also false, so a false
    // result does not prove the password wrong.
    return MSOffCryptoHelper::CheckPasswordOfCompoundFile(file, password) == OffCryptoCheck::PasswordCorrect;
}

bool OpenXMLReaderWriter::ReadPackage(
    OpenXMLDocument& package, const Ref<Data>& data, const String* password, ErrorOb& error)
{
    if (!IsFileDataPasswordProtected(*data)) {
        if (package.ReadFromData(data))
            return true;
        FailUnread(error, package);
        return false;
    }
    RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(data.get());
    if (!file) {
        Fail(error, ErrorOb::kErrorEncryptionUnreadable, "unreadable compound file");
        return false;
    }
    // What the file asks for is checked before a password is: no prompt can
    // open a file without a usable encryption description.
    switch (MSOffCryptoHelper::CheckEncryptionOfCompoundFile(*file)) {
    case OffCryptoCheck::PasswordNeeded:
        break;
    case OffCryptoCheck::UnsupportedEncryption:
        Fail(error, ErrorOb::kErrorEncryptionUnsupported, "unsupported encryption");
        return false;
    default:
        Fail(error, ErrorOb::kErrorEncryptionUnreadable, "unreadable encryption information");
        return false;
    }
    // An empty password is tried like any other.
    if (!password) {
        Fail(error, ErrorOb::kErrorPasswordNeeded, "password required");
        return false;
    }
    // Starts at the unreadable state, so a failed decryption that reports no reason is not
    // mistaken for a wrong password.
    OffCryptoCheck check = OffCryptoCheck::UnreadableEncryption;
    RefPtr<Data> plain = MSOffCryptoHelper::DecryptPackage(*file, password, check);
    if (!plain) {
        if (check == OffCryptoCheck::WrongPassword)
            Fail(error, ErrorOb::kErrorWrongPassword, "wrong password");
        else
            Fail(error, ErrorOb::kErrorEncryptionUnreadable, "the package is damaged or has been altered");
        return false;
    }
    // Decrypted bytes can still fail to parse. The compound file is attached only after this
    // succeeds, so a failed read does not mark the package for encryption.
    if (!package.ReadFromData(Ref<Data>(*plain))) {
        FailUnread(error, package);
        return false;
    }
    package.SetCompoundFile(std::move(file));
    return true;
}

RefPtr<Data> OpenXMLReaderWriter::SavePackage(OpenXMLDocument& package, const String* password)
{
    RefPtr<Data> plain = package.SaveToData();
    CompoundFile* file = package.GetCompoundFile();
    // Without a compound file the plain bytes are the result; a failed save passes its null on the
    // same way.
    if (!plain || !file)
        return plain;
    // The new contents go into the compound file the package holds, which is then written out
    // whole. If encryption fails the result is null, not the plain bytes, so a protected document
    // is not handed back unprotected.
    if (!MSOffCryptoHelper::SetDecryptedData(*file, plain.get(), password))
        return nullptr;
    return CompoundFileHelper::WriteCompoundFileToData(*file);
}

bool OpenXMLReaderWriter::CheckEditsReachedPackage(
    const OfficeDocument& model, const OpenXMLDocument& package, ErrorOb* error)
{
    // The package's flag describes its last save, so calling this before saving would judge the
    // wrong state. A model without noted edits passes even if nothing was rewritten.
    if (!model.HasContentEdits() || package.GetSaveWroteChanges())
        return true;
    // The error object is optional; without one the caller still gets false.
    if (error) {
        // The message first: setting it resets the code.
        error->SetErrorEx(String::CreateFromLatin1("the edits did not reach the document's package: not saved"));
        error->SetErrorCode(ErrorOb::kErrorMessage);
    }
    return false;
}

} // namespace kelmo
