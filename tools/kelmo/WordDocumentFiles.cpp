#include "WordDocumentFiles.h"

#include "Command.h"
#include "PackageFile.h"
#include "ProtectedFile.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/PaperInfo.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include <cctype>
#include <cstdio>

namespace kelmo::tool {

namespace {

// Why a plain package did not open: the package's own reason, with the
// offset of the first fault when the main part is not well formed.
std::string DOCXFailureReason(const Ref<Data>& bytes)
{
    Ref<DOCXDocument> probe = DOCXDocument::Create();
    if (probe->ReadFromData(bytes))
        return "the main part is not a document with a body";
    const char* reason = probe->GetReadFailure();
    std::string text = reason ? reason : "unknown failure";
    if (text == "not a ZIP archive")
        return "not a ZIP package";
    if (text != "the main part is not readable XML" || !probe->GetZipFile())
        return text;
    String* name = probe->GetMainPartName();
    Ref<String> fallback = String::Create(u"word/document.xml");
    ZippedFile* entry = probe->GetZipFile()->FindZippedFile(name ? name : fallback.get());
    RefPtr<Data> part = entry ? ZipHelper::Decompress(entry) : nullptr;
    if (!part)
        return "the main part cannot be decompressed";
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    options->m_bStrict = true;
    if (XMLHelper::ParseXMLData(part->Bytes(), part->Length(), *options))
        return text;
    return "main part not well-formed at offset " + std::to_string(options->m_uiErrorOffset)
        + (options->m_pszError ? std::string(" (") + options->m_pszError + ")" : std::string());
}

[[noreturn]] void FailDOCXRead(const ErrorOb& error, const std::string& path)
{
    switch (error.GetErrorCode()) {
    case ErrorOb::kErrorMessage:
        // The reader's own reason: a part refused by the limits.
        throw CommandError { path + ": " + (error.ErrorString() ? error.ErrorString()->UTF8() : "unreadable") };
    case ErrorOb::kErrorPasswordNeeded:
        FailCheck(OffCryptoCheck::PasswordNeeded, path);
    case ErrorOb::kErrorWrongPassword:
        FailCheck(OffCryptoCheck::WrongPassword, path);
    case ErrorOb::kErrorEncryptionUnsupported:
        FailCheck(OffCryptoCheck::UnsupportedEncryption, path);
    default:
        FailCheck(OffCryptoCheck::UnreadableEncryption, path);
    }
}

} // namespace

RefPtr<Document1> ReadDOCXDocument(const Ref<Data>& bytes, OfficeUIInfo& info, Ref<ErrorOb>& error,
    const PasswordOptions& options, const std::string& path)
{
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), &info);
    if (!document && error->GetErrorCode() == ErrorOb::kErrorPasswordNeeded) {
        // Only a file that needs one is asked for a password.
        RefPtr<String> password = ObtainPasswordText(options, path);
        if (!password)
            FailCheck(OffCryptoCheck::PasswordNeeded, path);
        info.SetPassword(password);
        error = ErrorOb::Create();
        document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), &info);
    }
    return document;
}

namespace {

Ref<DocumentBase> OpenDOCXDocument(const std::string& path, const Ref<Data>& bytes, const PasswordOptions& options)
{
    if (bytes->IsEmpty())
        throw CommandError { path + ": not a ZIP package: empty file" };
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> document = ReadDOCXDocument(bytes, *info, error, options, path);
    if (!document) {
        if (error->GetErrorCode() != ErrorOb::kErrorNone)
            FailDOCXRead(error, path);
        throw CommandError { path + ": " + DOCXFailureReason(bytes) };
    }
    return document.releaseNonNull();
}

} // namespace

OpenedDOCXDocument OpenDOCXDocumentForEdit(const std::string& path, const PasswordOptions& options)
{
    Ref<Data> bytes = ReadWholeFile(path);
    if (bytes->IsEmpty())
        throw CommandError { path + ": not a ZIP package: empty file" };
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> document = ReadDOCXDocument(bytes, *info, error, options, path);
    if (!document) {
        if (error->GetErrorCode() != ErrorOb::kErrorNone)
            FailDOCXRead(error, path);
        throw CommandError { path + ": " + DOCXFailureReason(bytes) };
    }
    return { document.releaseNonNull(), info };
}

Ref<Data> SaveDOCXDocumentBytes(OpenedDOCXDocument& opened, const std::string& forFile)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(opened.document.get(), error.get(), opened.info.get());
    if (!saved)
        throw CommandError { forFile + ": the document could not be saved" };
    return saved.releaseNonNull();
}

Ref<DocumentBase> OpenWordProcessingDocument(const std::string& path, const PasswordOptions& options)
{
    Ref<Data> bytes = ReadWholeFile(path);
    if (OpenXMLReaderWriter::IsFileDataPasswordProtected(*bytes)) {
        if (IsDOCXPackageFile(path, *bytes))
            return OpenDOCXDocument(path, bytes, options);
        throw CommandError { path + ": not a word-processing document" };
    }
    Ref<OfficeFileIdentity> identity = IdentifyWholeFile(path);
    // Type codes: 4 DOC, 9 DOCX, 13 DOCM.
    int32_t type = identity->GetFileType();
    if (type == 9 || type == 13 || (type != 4 && IsDOCXPackageFile(path, *bytes)))
        return OpenDOCXDocument(path, bytes, options);
    if (type != 4)
        throw CommandError { path + ": not a word-processing document" };
    throw CommandError { path + ": reading DOC documents is not available yet" };
}

bool IsDOCXPath(const std::string& path)
{
    if (path.size() < 5)
        return false;
    std::string tail = path.substr(path.size() - 5);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".docx" || tail == ".docm";
}

Ref<Document1> NewDOCXWordDocument(bool letter)
{
    if (!letter)
        return DOCXReaderWriter::NewDocumentForDOCX(nullptr);
    Ref<PaperInfo> paper = PaperInfo::Create(nullptr);
    paper->SetWidth_(8.5);
    paper->SetHeight_(11);
    paper->SetPortrait_(true);
    return DOCXReaderWriter::NewDocumentForDOCX(paper.get());
}

Ref<Data> SaveFreshDOCX(Document1& document, const std::string& forFile)
{
    DOCXReaderWriter::DOCXWalkReport report;
    RefPtr<Data> bytes = DOCXReaderWriter::DocumentToFreshDOCXData(&document, &report);
    if (!bytes)
        throw CommandError { forFile + ": the package could not be written" };
    if (!report.Complete()) {
        std::string left;
        auto add = [&](uint32_t count, const char* what) {
            if (count)
                left += (left.empty() ? "" : ", ") + std::to_string(count) + " " + what;
        };
        add(report.pictures, "inline picture(s)");
        add(report.floatingItems, "floating item(s)");
        add(report.lines, "horizontal line(s)");
        add(report.nestingCut, "table(s) or field(s) nested too deep, written flat");
        std::fprintf(stderr, "kelmo: %s: not written: %s\n", forFile.c_str(), left.c_str());
    }
    return bytes.releaseNonNull();
}

} // namespace kelmo::tool
