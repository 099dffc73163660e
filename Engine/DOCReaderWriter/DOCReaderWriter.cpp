#include "Engine/DOCReaderWriter/DOCReaderWriter.h"

#include "Engine/DOCReaderWriter/DOCModelReader.h"
#include "Engine/Document/DocumentContent.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

RefPtr<Document1> DOCReaderWriter::DocumentFromDOCData(
    const Data* data, ErrorOb* error, OfficeUIInfo* info, DOCReadFailure* failure)
{
    if (!data || data->IsEmpty()) {
        if (failure)
            failure->reason = "empty file";
        return nullptr;
    }
    RefPtr<DOCDocument> document;
    try {
        document
            = DocHelper::ReadDOCDocumentFromDOCData(Ref<Data>(*const_cast<Data*>(data)), error, nullptr, info, failure);
    } catch (const EngineException& exception) {
        if (failure)
            failure->reason = std::string("not readable: ") + exception.what();
        return nullptr;
    }
    if (!document)
        return nullptr;
    return DocumentFromDOCDocument(document.releaseNonNull(), failure);
}

RefPtr<Document1> DOCReaderWriter::DocumentFromDOCDocument(Ref<DOCDocument> source, DOCReadFailure* failure)
{
    Ref<Document1> document = Document1::CreateEmpty();
    document->SetInternalCallsAllowed(true);
    try {
        DOCModelReader::Read(*source, *document);
    } catch (const EngineException& exception) {
        if (failure)
            failure->reason = std::string("not readable: ") + exception.what();
        return nullptr;
    }
    document->m_pDOCDocument = source;
    document->SetInternalCallsAllowed(false);
    return document;
}

DOCDocument* DOCReaderWriter::GetDOCDocument(Document1* document)
{
    return document ? dynamic_cast<DOCDocument*>(document->m_pDOCDocument.get()) : nullptr;
}

RefPtr<Data> DOCReaderWriter::DocumentToDOCData(
    Document1* document, ErrorOb* error, OfficeUIInfo* info, std::string* reason)
{
    DOCDocument* records = GetDOCDocument(document);
    if (!records) {
        if (reason)
            *reason = "the document holds no DOC records";
        return nullptr;
    }
    const std::string unmirrored = records->GetUnmirroredEditReason();
    if (!unmirrored.empty()) {
        if (reason)
            *reason = "an edit is not in the DOC records yet (" + unmirrored + ")";
        return nullptr;
    }
    return DocHelper::WriteDOCDocumentToDOCData(*records, error, info, reason);
}

} // namespace kelmo
