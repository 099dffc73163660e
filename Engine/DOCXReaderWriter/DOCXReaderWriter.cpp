#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Engine/DOCXReaderWriter/DOCXContentReader.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Paragraph1.h"
#include "Engine/Document/Section1.h"
#include "Engine/DOCXReaderWriter/DocFromDOCXHelper.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Platform/Foundation/Exception.h"

#include <string_view>

namespace kelmo {

namespace {

void SetCode(ErrorOb* error, int32_t code)
{
    if (error)
        error->SetErrorCode(code);
}

struct SkeletonEntry {
    const char16_t* name;
    std::string_view text;
};

constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

constexpr SkeletonEntry kSkeleton[] = {
    { u"[Content_Types].xml",
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>" },
    { u"_rels/.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>" },
    { u"word/document.xml",
        "<w:document xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p/>"
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
        "w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>"
        "</w:body></w:document>" },
    { u"word/_rels/document.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/></Relationships>" },
    { u"word/styles.xml",
        "<w:styles xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/></w:rPr></w:rPrDefault>"
        "<w:pPrDefault/></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
        "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/>"
        "<w:unhideWhenUsed/></w:style></w:styles>" },
};

} // namespace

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
    document->SetInternalCallsAllowed(true);
    document->SetAppVersion_(package->GetAppVersion());
    document->m_pDocumentInfo = DocumentInfo_::Create();
    Ref<DOCXDocumentModifier> modifier = DOCXDocumentModifier::Create(package);
    modifier->SetOwnerDocument(document.get());
    document->SetOfficeDocumentModifier(modifier);
    // A main part without a body reads as one empty paragraph.
    if (!DOCXContentReader::ReadDocument(*package, *document)) {
        DocumentContent* content = document->GetDocumentContent();
        content->DeleteAllObjects();
        content->NewSection_(BaseChildObject1::kAppend)->NewParagraph(BaseChildObject1::kAppend);
    }
    document->SetInternalCallsAllowed(false);
    return document;
}

RefPtr<Document1> DOCXReaderWriter::DocumentFromDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info)
{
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
        uint32_t remaining = stream.GetBytesRemaining();
        Ref<MutableData> bytes = MutableData::Create(remaining);
        bytes->SetLength(remaining);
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
    (void)error;
    (void)info;
    try {
        Ref<DOCXDocument> package = DOCXDocument::Create();
        // White space between tags is kept, so a part written from its tree
        // keeps its layout.
        package->SetPreserveWhitespace(true);
        if (!package->ReadFromData(Ref<Data>(*const_cast<Data*>(data))) || !DOCXContentReader::HasBody(*package))
            return nullptr;
        Ref<Document1> document = DocumentFromDOCXDocument(package);
        document->SetClean(true);
        return document;
    } catch (const EngineException&) {
        return nullptr;
    }
}

RefPtr<Document1> DOCXReaderWriter::DocumentFromEncryptedDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info)
{
    try {
        Ref<DOCXDocument> package = DOCXDocument::Create();
        package->SetPreserveWhitespace(true);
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
        if (!DOCXContentReader::HasBody(*package))
            return nullptr;
        return DocumentFromDOCXDocument(package);
    } catch (const EngineException&) {
        return nullptr;
    }
}

RefPtr<Data> DOCXReaderWriter::DocumentToDOCXData(Document1* document, ErrorOb* error, OfficeUIInfo* info)
{
    if (!document)
        return nullptr;
    RefPtr<Data> result;
    try {
        document->SetInternalCallsAllowed(true);
        DOCXDocument* package = GetDOCXDocument(document);
        if (!package) {
            Ref<DOCXDocumentModifier> modifier = DOCXDocumentModifier::Create(DOCXDocumentFromDocument(document));
            modifier->SetOwnerDocument(document);
            document->SetOfficeDocumentModifier(modifier);
            package = GetDOCXDocument(document);
        }
        if (!package->GetCompoundFile())
            result = package->SaveToData();
        else
            result = DocumentToEncryptedDOCXData(document, error, info);
    } catch (const EngineException&) {
        result = nullptr;
    }
    if (result && (!info || info->m_bSetCleanOnSave))
        document->SetClean(false);
    document->SetInternalCallsAllowed(false);
    return result;
}

RefPtr<Data> DOCXReaderWriter::DocumentToEncryptedDOCXData(Document1* document, ErrorOb* error, OfficeUIInfo* info)
{
    try {
        DOCXDocument* package = GetDOCXDocument(document);
        CompoundFile* file = package ? package->GetCompoundFile() : nullptr;
        if (!file)
            return nullptr;
        // The stored encryption is reused, so only the password it opened
        // with can write it: a missing or different one is said, and nothing
        // is written.
        String* password = info ? info->GetPassword() : nullptr;
        if (!password || password->IsEmpty()) {
            SetCode(error, ErrorOb::kErrorPasswordNeeded);
            return nullptr;
        }
        if (!OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(*file, password)) {
            SetCode(error, ErrorOb::kErrorWrongPassword);
            return nullptr;
        }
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
    Ref<MutableArray> files = MutableArray::Create();
    for (const SkeletonEntry& entry : kSkeleton) {
        std::string text = std::string(kHeader) + std::string(entry.text);
        Ref<String> name = String::Create(entry.name);
        RefPtr<ZippedFile> file = ZipHelper::CreateZippedFile(
            name.get(), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), true);
        if (!file)
            EngineException::RaiseOutOfMemory();
        files->Add(RefPtr<Object>(std::move(file)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(4096);
    RefPtr<MutableData> bytes;
    if (ZipHelper::WriteZipFileToStream(stream.get(), files.get()))
        bytes = stream->TakeData();
    Ref<DOCXDocument> package = DOCXDocument::Create();
    if (!bytes || !package->ReadFromData(Ref<Data>(*bytes)))
        EngineException::RaiseReadError();
    return package;
}

Ref<DOCXDocument> DOCXReaderWriter::DOCXDocumentFromDocument(Document1*)
{
    // The model walk comes with the model writers; the package is the
    // skeleton until then.
    return NewDOCXDocument();
}

Ref<Document1> DOCXReaderWriter::NewDocumentForDOCX()
{
    Ref<Document1> document = Document1::Create();
    document->SetInternalCallsAllowed(true);
    document->m_pDocumentInfo = DocumentInfo_::Create();
    Ref<DOCXDocumentModifier> modifier = DOCXDocumentModifier::Create(DOCXDocumentFromDocument(document.get()));
    modifier->SetOwnerDocument(document.get());
    document->SetOfficeDocumentModifier(modifier);
    document->SetInternalCallsAllowed(false);
    return document;
}

} // namespace kelmo
