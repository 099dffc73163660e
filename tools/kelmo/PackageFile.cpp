#include "PackageFile.h"

#include "Command.h"
#include "CommandFiles.h"
#include "ProtectedFile.h"
#include "WordDocumentFiles.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <algorithm>
#include <cctype>

namespace kelmo::tool {

namespace {

enum class PackageKind { Unknown, DOCX, XLSX, PPTX };

PackageKind KindFromExtension(const std::string& path)
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return PackageKind::Unknown;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : { "docx", "docm", "dotx", "dotm" })
        if (extension == name)
            return PackageKind::DOCX;
    for (const char* name : { "xlsx", "xlsm", "xltx", "xltm" })
        if (extension == name)
            return PackageKind::XLSX;
    for (const char* name : { "pptx", "pptm", "potx", "potm", "ppsx", "ppsm" })
        if (extension == name)
            return PackageKind::PPTX;
    return PackageKind::Unknown;
}

PackageKind KindFromIdentity(const Ref<Data>& bytes)
{
    switch (OfficeFileIdentifier::IdentifyData(bytes)->GetKind()) {
    case OfficeFileKind::DOCX:
    case OfficeFileKind::DOCM:
        return PackageKind::DOCX;
    case OfficeFileKind::XLSX:
    case OfficeFileKind::XLSM:
        return PackageKind::XLSX;
    case OfficeFileKind::PPTX:
    case OfficeFileKind::PPTM:
        return PackageKind::PPTX;
    default:
        return PackageKind::Unknown;
    }
}

RefPtr<OpenXMLDocument> MakePackage(PackageKind kind)
{
    switch (kind) {
    case PackageKind::DOCX:
        return DOCXDocument::Create();
    case PackageKind::XLSX:
        return XLSXDocument::Create();
    case PackageKind::PPTX:
        return PPTXDocument::Create();
    case PackageKind::Unknown:
        break;
    }
    return nullptr;
}

[[noreturn]] void FailRead(const ErrorOb& error, const std::string& path)
{
    switch (error.GetErrorCode()) {
    case ErrorOb::kErrorPasswordNeeded:
        FailCheck(OffCryptoCheck::PasswordNeeded, path);
    case ErrorOb::kErrorWrongPassword:
        FailCheck(OffCryptoCheck::WrongPassword, path);
    case ErrorOb::kErrorEncryptionUnsupported:
        FailCheck(OffCryptoCheck::UnsupportedEncryption, path);
    case ErrorOb::kErrorEncryptionUnreadable:
        throw CommandError { path + ": "
                + (error.ErrorString() ? error.ErrorString()->UTF8() : "unreadable encryption"),
            kExitUnreadableEncryption };
    default:
        throw CommandError { path + ": not a readable package: "
            + (error.ErrorString() ? error.ErrorString()->UTF8() : std::string("unknown failure")) };
    }
}

// A workbook goes through the XLSX reader/writer: a protected one without a
// password is tried with the default password before the user is asked.
OpenedPackage OpenXLSXPackageFile(const Ref<Data>& bytes, const std::string& path, const PasswordOptions& options)
{
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<XLSXDocument> package = XLSXReaderWriter::PackageFromXLSXData(bytes.get(), error.get(), uiInfo.get());
    if (package)
        return { package.releaseNonNull(), uiInfo->GetPassword() };
    if (error->GetErrorCode() != ErrorOb::kErrorPasswordNeeded) {
        if (error->GetErrorCode() == ErrorOb::kErrorNone)
            throw CommandError { path + ": not a readable package: the file is empty" };
        FailRead(error, path);
    }
    RefPtr<String> password = ObtainPasswordText(options, path);
    if (!password)
        FailCheck(OffCryptoCheck::PasswordNeeded, path);
    uiInfo->SetPassword(password);
    error = ErrorOb::Create();
    package = XLSXReaderWriter::PackageFromXLSXData(bytes.get(), error.get(), uiInfo.get());
    if (!package)
        FailRead(error, path);
    return { package.releaseNonNull(), password };
}

OpenedPresentation OpenPresentationBytes(
    const Ref<Data>& bytes, const std::string& path, const PasswordOptions& options)
{
    if (bytes->IsEmpty())
        throw CommandError { path + ": not a readable package: the file is empty" };
    Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<PresentationDocument> presentation
        = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), info.get());
    RefPtr<String> password;
    if (!presentation && error->GetErrorCode() == ErrorOb::kErrorPasswordNeeded) {
        // Only a file that needs one is asked for a password.
        password = ObtainPasswordText(options, path);
        if (!password)
            FailCheck(OffCryptoCheck::PasswordNeeded, path);
        info->SetPassword(password);
        error = ErrorOb::Create();
        presentation = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), info.get());
    }
    if (presentation)
        return { presentation.releaseNonNull(), password };
    if (error->GetErrorCode() != ErrorOb::kErrorNone)
        FailRead(error, path);
    // The reason from the package itself.
    Ref<PPTXDocument> probe = PPTXDocument::Create();
    const char* reason = !probe->ReadFromData(bytes) ? probe->GetReadFailure() : "the main part is no presentation";
    throw CommandError { path + ": not a readable package: " + (reason ? reason : "unknown failure") };
}

} // namespace

OpenedPresentation OpenPresentationFile(const std::string& path, const PasswordOptions& options)
{
    return OpenPresentationBytes(ReadWholeFile(path), path, options);
}

bool IsPPTXPackageFile(const std::string& path, const Data& bytes)
{
    PackageKind kind = KindFromExtension(path);
    if (kind == PackageKind::Unknown && !OpenXMLReaderWriter::IsFileDataPasswordProtected(bytes))
        kind = KindFromIdentity(Ref<Data>(const_cast<Data&>(bytes)));
    return kind == PackageKind::PPTX;
}

OpenedPackage OpenPackageFile(const std::string& path, const PasswordOptions& options)
{
    Ref<Data> bytes = ReadWholeFile(path);
    bool encrypted = OpenXMLReaderWriter::IsFileDataPasswordProtected(*bytes);
    PackageKind kind = KindFromExtension(path);
    if (kind == PackageKind::Unknown && !encrypted)
        kind = KindFromIdentity(bytes);
    if (kind == PackageKind::Unknown)
        throw CommandError { path + ": not a DOCX, XLSX or PPTX package" };
    if (kind == PackageKind::XLSX)
        return OpenXLSXPackageFile(bytes, path, options);
    if (kind == PackageKind::PPTX) {
        // Through the presentation reader, which leaves the package as read.
        OpenedPresentation opened = OpenPresentationBytes(bytes, path, options);
        auto* package = PPTXReaderWriter::GetPPTXDocument(opened.presentation.get());
        if (!package)
            throw CommandError { path + ": not a readable package: no presentation" };
        return { Ref<OpenXMLDocument>(*package), opened.password };
    }

    Ref<OpenXMLDocument> package = MakePackage(kind).releaseNonNull();
    // Layout white space between tags is kept, so the parts written from
    // trees come out as they were read.
    package->SetPreserveWhitespace(true);
    Ref<ErrorOb> error = ErrorOb::Create();
    if (OpenXMLReaderWriter::ReadPackage(package, bytes, nullptr, error))
        return { package, nullptr };
    if (error->GetErrorCode() != ErrorOb::kErrorPasswordNeeded)
        FailRead(error, path);
    // Only a file that needs one is asked for a password.
    RefPtr<String> password = ObtainPasswordText(options, path);
    if (!password)
        FailCheck(OffCryptoCheck::PasswordNeeded, path);
    package = MakePackage(kind).releaseNonNull();
    package->SetPreserveWhitespace(true);
    error = ErrorOb::Create();
    if (!OpenXMLReaderWriter::ReadPackage(package, bytes, password.get(), error))
        FailRead(error, path);
    return { package, password };
}

bool IsDOCXPackageFile(const std::string& path, const Data& bytes)
{
    PackageKind kind = KindFromExtension(path);
    if (kind == PackageKind::Unknown && !OpenXMLReaderWriter::IsFileDataPasswordProtected(bytes))
        kind = KindFromIdentity(Ref<Data>(const_cast<Data&>(bytes)));
    return kind == PackageKind::DOCX;
}

Ref<Data> RoundTripDOCXFile(const std::string& path, const PasswordOptions& options)
{
    Ref<Data> bytes = ReadWholeFile(path);
    if (bytes->IsEmpty())
        throw CommandError { path + ": not a readable package: empty file" };
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> document = ReadDOCXDocument(bytes, *info, error, options, path);
    if (!document) {
        if (error->GetErrorCode() != ErrorOb::kErrorNone)
            FailRead(error, path);
        // The reason from the package itself.
        Ref<DOCXDocument> probe = DOCXDocument::Create();
        const char* reason = !probe->ReadFromData(bytes) ? probe->GetReadFailure() : nullptr;
        throw CommandError { path + ": not a readable package: " + (reason ? reason : "unknown failure") };
    }
    Ref<ErrorOb> saveError = ErrorOb::Create();
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), saveError.get(), info.get());
    if (!saved)
        throw CommandError { path + ": the package could not be saved" };
    return saved.releaseNonNull();
}

Ref<Data> SavePackageBytes(OpenedPackage& opened, const std::string& forFile)
{
    RefPtr<Data> bytes;
    if (XLSXDocument* workbook = DynamicCast<XLSXDocument>(opened.package.get())) {
        Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
        uiInfo->SetPassword(opened.password);
        bytes = XLSXReaderWriter::PackageToXLSXData(*workbook, uiInfo.get());
    } else {
        bytes = OpenXMLReaderWriter::SavePackage(opened.package, opened.password.get());
    }
    if (!bytes)
        throw CommandError { forFile + ": the package could not be saved" };
    return bytes.releaseNonNull();
}

} // namespace kelmo::tool
