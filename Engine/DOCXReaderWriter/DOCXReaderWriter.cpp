/*
 * Moves DOCX documents between bytes, package and model. Opening from data first tests for
 * password protection, then takes a plain or an encrypted path; both meet in
 * DocumentFromReadDOCXPackage, which builds the model and refuses a package with a failed part.
 * The document keeps its package in its modifier, and saving looks it up there, building one from
 * the model if there is none. The functions that open data or a stream or return bytes turn an
 * EngineException into a null result; those that only make a package or a model let it through.
 */
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Engine/DOCX/DOCXPackageSkeleton.h"
#include "Engine/DOCXReaderWriter/DOCXContentReader.h"
#include "Engine/DOCXReaderWriter/DOCXModelWriter.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DOCXReaderWriter/DocFromDOCXHelper.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Platform/Foundation/Exception.h"

#include <string_view>

namespace kelmo {

namespace {

// Callers may pass no error object, so each code goes through this null check.
void SetCode(ErrorOb* error, int32_t code)
{
    if (error)
        error->SetErrorCode(code);
}

// A part the reader asked for and the package could not give (a size past
// the limits, a bomb) fails the read with its reason: the document would
// otherwise open, and save, without it.
bool FailOnPartFailure(const DOCXDocument& package, ErrorOb* error)
{
    // The package keeps the failure as text, and an empty text means that no requested part
    // failed.
    const std::string& failure = package.GetPartFailure();
    if (failure.empty())
        return false;
    if (error) {
        // The message first: setting it resets the code.
        error->SetErrorEx(String::CreateFromUTF8Lossy(failure));
        error->SetErrorCode(ErrorOb::kErrorMessage);
    }
    // True is returned without an error object too: the caller must drop the document even when
    // nobody receives the reason.
    return true;
}

} // namespace

// The pointer is borrowed: the modifier holds the package, so it must not be used after the
// document's modifier has been replaced. Null means no document, or a modifier that is not a DOCX
// one.
DOCXDocument* DOCXReaderWriter::GetDOCXDocument(Document1* document)
{
    if (!document)
        return nullptr;
    auto* modifier = DynamicCast<DOCXDocumentModifier>(document->GetOfficeDocumentModifier());
    return modifier ? modifier->m_pDOCXDocument.get() : nullptr;
}

Ref<Document1> DOCXReaderWriter::DocumentFromDOCXDocument(Ref<DOCXDocument> package)
{
    Ref<Document1> document = Document1::CreateEmpty();
    // Internal calls are allowed only while the model is being filled, and switched off again
    // before the document is handed out.
    document->SetInternalCallsAllowed(true);
    document->SetAppVersion_(package->GetAppVersion());
    document->m_pDocumentInfo = DocumentInfo_::Create();
    Ref<DOCXDocumentModifier> modifier = DOCXDocumentModifier::Create(package);
    modifier->SetOwnerDocument(document.get());
    document->SetOfficeDocumentModifier(modifier);
    // A main part without a body reads as one empty paragraph.
    if (!DOCXContentReader::ReadDocument(*package, *document)) {
        DocumentContent* content = document->GetDocumentContent();
        // Clears whatever the new document already contains, so that exactly one section with one
        // paragraph remains.
        content->DeleteAllObjects();
        content->NewSection_(BaseChildObject1::kAppend)->NewParagraph(BaseChildObject1::kAppend);
    }
    document->SetInternalCallsAllowed(false);
    return document;
}

RefPtr<Document1> DOCXReaderWriter::DocumentFromDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info)
{
    // Missing or empty input gives null without setting a code on error.
    if (!data || data->IsEmpty())
        return nullptr;
    try {
        if (OpenXMLReaderWriter::IsFileDataPasswordProtected(*data))
            return DocumentFromEncryptedDOCXData(data, error, info);
        return DocumentFromUnencryptedDOCXData(data, error, info);
    } catch (const EngineException&) {
        return nullptr;
    }
}

RefPtr<Document1> DOCXReaderWriter::DocumentFromDOCXStream(
    BaseBinaryInputStream& stream, ErrorOb* error, OfficeUIInfo* info)
{
    try {
        // Reading starts at the stream's current position, so bytes already consumed are not part
        // of the document.
        uint32_t remaining = stream.GetBytesRemaining();
        Ref<MutableData> bytes = MutableData::Create(remaining);
        bytes->SetLength(remaining);
        // A short read ends here, before a partly filled buffer could be parsed as a package.
        if (!stream.ReadDataEx(bytes->MutableBytes(), 0, remaining, false))
            return nullptr;
        return DocumentFromDOCXData(bytes.get(), error, info);
    } catch (const EngineException&) {
        return nullptr;
    }
}

RefPtr<Document1> DOCXReaderWriter::DocumentFromUnencryptedDOCXData(
    const Data* data, ErrorOb* error, OfficeUIInfo* info)
{
    (void)info;
    try {
        Ref<DOCXDocument> package = DOCXDocument::Create();
        // White space between tags is kept, so a part written from its tree
        // keeps its layout.
        package->SetPreserveWhitespace(true);
        if (!package->ReadFromData(Ref<Data>(*const_cast<Data*>(data)))) {
            // The result is not needed here, since null is returned either way; the call only
            // passes on the reason, if there is one.
            FailOnPartFailure(*package, error);
            return nullptr;
        }
        return DocumentFromReadDOCXPackage(package, error);
    } catch (const EngineException&) {
        return nullptr;
    }
}

RefPtr<Document1> DOCXReaderWriter::DocumentFromReadDOCXPackage(Ref<DOCXDocument> package, ErrorOb* error)
{
    // Tested before the model is built, because DocumentFromDOCXDocument would turn a package
    // without a body into a blank document instead of a failure.
    if (!DOCXContentReader::HasBody(*package)) {
        FailOnPartFailure(*package, error);
        return nullptr;
    }
    Ref<Document1> document = DocumentFromDOCXDocument(package);
    // Asked again after the model is built: reading the content can request further parts, and one
    // that fails then would be missing from a document that looks complete.
    if (FailOnPartFailure(*package, error))
        return nullptr;
    document->SetClean(true);
    return document;
}

RefPtr<Document1> DOCXReaderWriter::DocumentFromEncryptedDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info)
{
    try {
        Ref<DOCXDocument> package = DOCXDocument::Create();
        package->SetPreserveWhitespace(true);
        // A separate status collects what ReadPackage reports, so the caller's error receives only
        // the four password and encryption codes tested below. Any other failure gives null and
        // leaves the caller's code as it was.
        Ref<ErrorOb> status = ErrorOb::Create();
        // The encryption is checked before the password: a compound file
        // that no password can open is reported as such.
        if (!OpenXMLReaderWriter::ReadPackage(
                package, Ref<Data>(*const_cast<Data*>(data)), info ? info->GetPassword() : nullptr, status)) {
            int32_t code = status->GetErrorCode();
            if (code == ErrorOb::kErrorPasswordNeeded || code == ErrorOb::kErrorWrongPassword
                || code == ErrorOb::kErrorEncryptionUnreadable || code == ErrorOb::kErrorEncryptionUnsupported)
                SetCode(error, code);
            return nullptr;
        }
        return DocumentFromReadDOCXPackage(package, error);
    } catch (const EngineException&) {
        return nullptr;
    }
}

RefPtr<Data> DOCXReaderWriter::DocumentToDOCXData(Document1* document, ErrorOb* error, OfficeUIInfo* info)
{
    if (!document)
        return nullptr;
    RefPtr<Data> result;
    // A model the walk could not write whole stays dirty after the save.
    bool complete = true;
    // A package made here from the model holds all of it.
    bool fresh = false;
    try {
        document->SetInternalCallsAllowed(true);
        DOCXDocument* package = GetDOCXDocument(document);
        // The first save of a document without a package builds one and attaches it, so the next
        // save finds it and takes the other path.
        if (!package) {
            fresh = true;
            DOCXWalkReport walked;
            Ref<DOCXDocumentModifier> modifier
                = DOCXDocumentModifier::Create(DOCXDocumentFromDocument(document, &walked));
            modifier->SetOwnerDocument(document);
            document->SetOfficeDocumentModifier(modifier);
            complete = walked.Complete();
            package = GetDOCXDocument(document);
        }
        // A compound file on the package means that it was read from an encrypted file, and this
        // alone selects the encrypted save. A password in info does not encrypt a plain document.
        if (!package->GetCompoundFile())
            result = package->SaveToData();
        else
            result = DocumentToEncryptedDOCXData(document, error, info);
        // A package that existed before this save must have received the model's edits. If the
        // check fails, the finished bytes are dropped rather than returned without them.
        if (result && !fresh && !OpenXMLReaderWriter::CheckEditsReachedPackage(*document, *package, error))
            result = nullptr;
    } catch (const EngineException&) {
        // No return here: control must reach the end, where internal calls are switched off again.
        result = nullptr;
    }
    // Without info the document counts as saved; with it, m_bSetCleanOnSave decides. A failed save
    // never gets here, so the unsaved state is kept.
    if (result && complete && (!info || info->m_bSetCleanOnSave))
        document->SetClean(false);
    document->SetInternalCallsAllowed(false);
    return result;
}

RefPtr<Data> DOCXReaderWriter::DocumentToEncryptedDOCXData(Document1* document, ErrorOb* error, OfficeUIInfo* info)
{
    try {
        DOCXDocument* package = GetDOCXDocument(document);
        // Checked here as well because this function can be called directly, with a document that
        // has no package or a plain one.
        CompoundFile* file = package ? package->GetCompoundFile() : nullptr;
        if (!file)
            return nullptr;
        // The stored encryption is reused, so only the password it opened
        // with can write it: a missing or different one is said, and nothing
        // is written.
        String* password = info ? info->GetPassword() : nullptr;
        if (!password) {
            SetCode(error, ErrorOb::kErrorPasswordNeeded);
            return nullptr;
        }
        if (!OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(*file, password)) {
            SetCode(error, ErrorOb::kErrorWrongPassword);
            return nullptr;
        }
        // The order matters: the package is serialized first, then encrypted into the compound
        // file it holds, and only then is that file written out as the result.
        RefPtr<Data> plain = package->SaveToData();
        // The Agile integrity values are written with the package itself.
        if (!plain || !MSOffCryptoHelper::SetDecryptedData(*file, plain.get(), password))
            return nullptr;
        return CompoundFileHelper::WriteCompoundFileToData(*file);
    } catch (const EngineException&) {
        return nullptr;
    }
}

Ref<DOCXDocument> DOCXReaderWriter::NewDOCXDocument()
{
    return DOCXPackageSkeleton::SetupEmptyDOCXDocument(true);
}

Ref<DOCXDocument> DOCXReaderWriter::DOCXDocumentFromDocument(Document1* document, DOCXWalkReport* report)
{
    // The former setting is put back afterwards. When DocumentToDOCXData calls this with internal
    // calls already allowed, they stay allowed for the rest of that save.
    bool allowed = document->SetInternalCallsAllowed(true);
    Ref<DOCXDocument> package = DOCXCreatorDocumentIterator1::CreatePackage(*document, report);
    document->SetInternalCallsAllowed(allowed);
    return package;
}

Ref<Document1> DOCXReaderWriter::NewDocumentForDOCX(const PaperInfo* paper)
{
    // 1 in left and right, as a new package's page has.
    Ref<Document1> document = DocumentHelper::NewDocumentWithPage(paper, false);
    // The package is made at once, so the first DocumentToDOCXData finds it, does not count as
    // fresh, and has its edits checked against the package.
    Ref<DOCXDocumentModifier> modifier = DOCXDocumentModifier::Create(DOCXDocumentFromDocument(document.get()));
    modifier->SetOwnerDocument(document.get());
    document->SetOfficeDocumentModifier(modifier);
    document->SetInternalCallsAllowed(false);
    // The package holds the model as it is: nothing is unsaved.
    document->SetClean(true);
    return document;
}

RefPtr<Data> DOCXReaderWriter::DocumentToFreshDOCXData(Document1* document, DOCXWalkReport* report)
{
    try {
        // The new package replaces the held one before it is saved, so the document keeps it even
        // if saving then fails. The bytes come straight from SaveToData, so they are not encrypted
        // even if the former package came from an encrypted file.
        document->SetOfficeDocumentModifier(DOCXDocumentModifier::Create(DOCXDocumentFromDocument(document, report)));
        return GetDOCXDocument(document)->SaveToData();
    } catch (const EngineException&) {
        return nullptr;
    }
}

} // namespace kelmo
