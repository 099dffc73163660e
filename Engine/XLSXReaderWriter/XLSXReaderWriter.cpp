/*
 * Turns XLSX bytes into a package and back, by a plain or an encrypted road in each direction.
 * Reading chooses by whether the bytes are password protected, saving by whether the package holds
 * a compound file. The password links the two: a read that succeeds with the default password
 * stores it in the UI information, and the encrypted save takes its password from there.
 * PackageFromXLSXData has no handler of its own, while the other entry points turn an
 * EngineException into null.
 */
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Platform/Foundation/Exception.h"

#include <vector>

namespace kelmo {

namespace {

void Fail(ErrorOb* error, int32_t code, const char* reason)
{
    if (!error)
        return;
    // The message first: setting it resets the code.
    error->SetErrorEx(String::CreateFromLatin1(reason));
    error->SetErrorCode(code);
}

// Reads one package from bytes with one password (null for a plain file);
// the error object gets what the shared reader found.
RefPtr<XLSXDocument> ReadWith(const Data& data, const String* password, ErrorOb& error)
{
    Ref<XLSXDocument> package = XLSXDocument::Create();
    // The cast is there because Ref<Data> refers to a non-const object. On failure the partly read
    // package is dropped, so callers never see it.
    if (!OpenXMLReaderWriter::ReadPackage(*package, Ref<Data>(const_cast<Data&>(data)), password, error))
        return nullptr;
    return package;
}

} // namespace

RefPtr<XLSXDocument> XLSXReaderWriter::PackageFromXLSXData(const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo)
{
    // Empty input answers null and leaves the error object untouched, so callers must test the
    // result and not only the code.
    if (!data || data->Length() == 0)
        return nullptr;
    if (OpenXMLReaderWriter::IsFileDataPasswordProtected(*data))
        return PackageFromEncryptedXLSXData(data, error, uiInfo);
    return PackageFromUnencryptedXLSXData(data, error);
}

RefPtr<XLSXDocument> XLSXReaderWriter::PackageFromXLSXStream(
    BaseBinaryInputStream& stream, ErrorOb* error, OfficeUIInfo* uiInfo)
{
    try {
        // The stream's own length bounds the buffer.
        std::vector<uint8_t> bytes(stream.GetBytesRemaining());
        // Reading starts at the stream's current position. With nothing left the read is skipped,
        // and the empty data then gives null without an error code.
        if (!bytes.empty() && !stream.ReadDataEx(bytes.data(), 0, static_cast<uint32_t>(bytes.size()), false)) {
            Fail(error, ErrorOb::kErrorMessage, "the file could not be read");
            return nullptr;
        }
        Ref<Data> data = Data::Create(std::move(bytes));
        return PackageFromXLSXData(data.get(), error, uiInfo);
    } catch (const EngineException&) {
        Fail(error, ErrorOb::kErrorMessage, "the file could not be read");
        return nullptr;
    }
}

RefPtr<XLSXDocument> XLSXReaderWriter::PackageFromUnencryptedXLSXData(const Data* data, ErrorOb* error)
{
    if (!data || data->Length() == 0)
        return nullptr;
    try {
        Ref<ErrorOb> local = ErrorOb::Create();
        // ReadWith needs an error object to write to, so a local one stands in when the caller
        // passed null.
        return ReadWith(*data, nullptr, error ? *error : *local);
    } catch (const EngineException&) {
        Fail(error, ErrorOb::kErrorMessage, "the package could not be read");
        return nullptr;
    }
}

RefPtr<XLSXDocument> XLSXReaderWriter::PackageFromEncryptedXLSXData(
    const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo)
{
    if (!data || data->Length() == 0)
        return nullptr;
    try {
        String* given = uiInfo ? uiInfo->GetPassword() : nullptr;
        Ref<ErrorOb> local = ErrorOb::Create();
        ErrorOb& target = error ? *error : *local;
        // A password that was given is the only one tried: if it is wrong, that error goes
        // straight to the caller and the default is not attempted.
        if (given && !given->IsEmpty())
            return ReadWith(*data, given, target);
        // No password: the one files protected without a password use. A
        // file it does not open needs a password from the user.
        Ref<String> fallback = String::Create(kDefaultPassword);
        // The default password gets its own error object, so a caller who gave no password is not
        // told that it was wrong. That code becomes kErrorPasswordNeeded below; other failures are
        // copied over, message before code as in Fail.
        Ref<ErrorOb> attempt = ErrorOb::Create();
        RefPtr<XLSXDocument> package = ReadWith(*data, fallback.get(), *attempt);
        if (package) {
            // Kept for the save, which otherwise would have no password to encrypt with.
            if (uiInfo)
                uiInfo->SetPassword(fallback);
            return package;
        }
        if (attempt->GetErrorCode() == ErrorOb::kErrorWrongPassword) {
            Fail(error, ErrorOb::kErrorPasswordNeeded, "password required");
            return nullptr;
        }
        if (error) {
            error->SetErrorEx(RefPtr<String>(attempt->ErrorString()));
            error->SetErrorCode(attempt->GetErrorCode());
        }
        return nullptr;
    } catch (const EngineException&) {
        Fail(error, ErrorOb::kErrorMessage, "the package could not be read");
        return nullptr;
    }
}

RefPtr<Data> XLSXReaderWriter::PackageToXLSXData(XLSXDocument& package, OfficeUIInfo* uiInfo)
{
    // Pass the same UI information as for the read, since the password is not taken from the
    // package here.
    if (package.GetCompoundFile())
        return PackageToEncryptedXLSXData(package, uiInfo);
    try {
        return package.SaveToData();
    } catch (const EngineException&) {
        // There is no error object on the saving side, so null is the only sign of failure.
        return nullptr;
    }
}

RefPtr<Data> XLSXReaderWriter::PackageToEncryptedXLSXData(XLSXDocument& package, OfficeUIInfo* uiInfo)
{
    try {
        String* password = uiInfo ? uiInfo->GetPassword() : nullptr;
        return OpenXMLReaderWriter::SavePackage(package, password);
    } catch (const EngineException&) {
        return nullptr;
    }
}

} // namespace kelmo
