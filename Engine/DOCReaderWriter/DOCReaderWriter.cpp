/*
 * Moves a document between DOC bytes, the record level and the word-processing model, in both
 * directions. Opening goes from bytes to a DOCDocument to a Document1, which then holds the record
 * level in m_pDOCDocument. Saving goes back through that backing, or through one built from the
 * model when there is none, and the bytes are written from the records, not from the model. An
 * edit therefore reaches the file only once the records hold it too, and a save is refused while
 * one does not.
 */
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"

#include "Engine/DOCReaderWriter/DOCModelReader.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/FIB.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

// An A4 page, in inches.

} // namespace

RefPtr<Document1> DOCReaderWriter::DocumentFromDOCData(
    const Data* data, ErrorOb* error, OfficeUIInfo* info, DOCReadFailure* failure)
{
    // Null and zero-length data get the same answer. Only failure is told of it; error is not
    // touched on this path.
    if (!data || data->IsEmpty()) {
        if (failure)
            failure->reason = "empty file";
        return nullptr;
    }
    RefPtr<DOCDocument> document;
    try {
        // The reader takes a counted reference to non-const data, hence the const_cast. The Ref
        // also keeps the bytes alive for as long as the read needs them.
        document
            = DocHelper::ReadDOCDocumentFromDOCData(Ref<Data>(*const_cast<Data*>(data)), error, nullptr, info, failure);
    } catch (const EngineException& exception) {
        if (failure)
            failure->reason = std::string("not readable: ") + exception.what();
        return nullptr;
    }
    // A null without an exception adds no reason here, because the reader was given failure itself
    // and whatever it put there must stay.
    if (!document)
        return nullptr;
    return DocumentFromDOCDocument(document.releaseNonNull(), failure);
}

RefPtr<Document1> DOCReaderWriter::DocumentFromDOCDocument(Ref<DOCDocument> source, DOCReadFailure* failure)
{
    Ref<Document1> document = Document1::CreateEmpty();
    // The walk runs with internal calls allowed, and the flag goes back to false only on success.
    // When the walk throws, the half-filled document is simply released on return, so the flag
    // needs no reset there.
    document->SetInternalCallsAllowed(true);
    try {
        DOCModelReader::Read(*source, *document);
    } catch (const EngineException& exception) {
        if (failure)
            failure->reason = std::string("not readable: ") + exception.what();
        return nullptr;
    }
    // Attached only after the whole walk has succeeded, so a document never carries records it was
    // not fully read from.
    document->m_pDOCDocument = source;
    // The edit protocol of the drawings: a group member's edits reach its
    // own shape container through it.
    if (!document->m_pDocumentInfo)
        document->m_pDocumentInfo = DocumentInfo_::Create();
    document->SetInternalCallsAllowed(false);
    return document;
}

DOCDocument* DOCReaderWriter::GetDOCDocument(Document1* document)
{
    // A backing of another type answers null just as a missing one does. The pointer is borrowed:
    // it is good only while the document keeps that backing.
    return document ? dynamic_cast<DOCDocument*>(document->m_pDOCDocument.get()) : nullptr;
}

RefPtr<Data> DOCReaderWriter::DocumentToDOCData(
    Document1* document, ErrorOb* error, OfficeUIInfo* info, std::string* reason)
{
    if (!document) {
        if (reason)
            *reason = "no document";
        return nullptr;
    }
    DOCDocument* records = GetDOCDocument(document);
    // Holds freshly built records until the bytes are written. When another format's package backs
    // the document, nothing else owns them.
    RefPtr<DOCDocument> built;
    if (!records) {
        built = DOCDocumentFromDocument(*document, reason);
        if (!built)
            return nullptr;
        records = built.get();
        // A document held by another format's package keeps that backing:
        // as a DOC backing its edits would no longer reach the package.
        if (!document->GetOfficeDocumentModifier())
            document->m_pDOCDocument = built;
    }
    const std::string unmirrored = records->GetUnmirroredEditReason();
    if (!unmirrored.empty()) {
        if (reason)
            *reason = "an edit is not in the DOC records yet (" + unmirrored + ")";
        return nullptr;
    }
    RefPtr<Data> bytes = DocHelper::WriteDOCDocumentToDOCData(*records, error, info, reason);
    // Only a save that gave bytes changes the clean state, and a call without info counts as one
    // that wants it changed.
    if (bytes && (!info || info->m_bSetCleanOnSave))
        document->SetClean(false);
    return bytes;
}

Ref<Document1> DOCReaderWriter::NewDocumentForDOC(const PaperInfo* paper)
{
    Ref<Document1> document = DocumentHelper::NewDocumentWithPage(paper, true);
    DocumentContent* content = document->GetDocumentContent();
    content->ClearCache();
    // No reason is asked for. If the build answers null, the document is still returned without a
    // backing, and DocumentToDOCData tries the build again at the first save.
    document->m_pDOCDocument = DOCDocumentFromDocument(*document);
    document->SetInternalCallsAllowed(false);
    document->SetClean(true);
    return document;
}

RefPtr<DOCDocument> DOCReaderWriter::DOCDocumentFromDocument(Document1& model, std::string* reason)
{
    Ref<DOCDocument> document = DOCDocument::Create();
    document->m_bBuiltFromModel_ = true;
    // The pair count of the FIB sizes both arrays below, so the FIB has to be set up before them.
    // Their slots are indexed by pair number, such as FIB::kDop.
    DocHelper::SetupFIB(*document);
    document->m_pRawBlocks.assign(document->m_pFIB->GetPairCount(), nullptr);
    document->m_pStructures.assign(document->m_pFIB->GetPairCount(), nullptr);
    // SetupFormatting fills both lists inside the try block, and SetupFormattingFKPs uses them
    // after it, so they are declared out here.
    std::vector<Ref<PX>> chpxs;
    std::vector<Ref<PX>> papxs;
    Ref<MemoryOutputStream> data = MemoryOutputStream::Create(10240);
    try {
        if (!DocHelper1::SetupDataStream(model, *data)) {
            if (reason)
                *reason = "a picture could not be written";
            return nullptr;
        }
        if (!DocHelper1::SetupDocumentText(*document, model, reason))
            return nullptr;
        DocHelper1::SetupFontTable(*document);
        DocHelper::SetupStyleSheet(*document);
        DocHelper1::SetupSectionTable(*document, model);
        DocHelper1::SetupFormatting(*document, model, chpxs, papxs);
        DocHelper::SetupClx(*document);
        DocHelper1::SetupAssociatedStrings(*document);
        // The two option edits below look for a DOP in slot kDop, which starts out null, so they
        // have to follow this step. With no DOP there they do nothing.
        DocHelper1::SetupDop(*document);
        // Paragraph spaces that add up in the model keep doing so.
        if (const DocumentContent* content = model.GetDocumentContent(); content && content->GetParagraphSpacesAdded())
            if (auto* dop = dynamic_cast<DOP*>(document->m_pStructures[FIB::kDop].get()))
                dop->m_pDOP.pCopts.m_ulWord1 |= 1u << 2; // fDontUseHTMLParagraphAutoSpacing
        // Justified lines ending at a line break keep their set spacing
        // where the model says so: fExpShRtn off in each options copy.
        if (const DocumentContent* content = model.GetDocumentContent();
            content && !content->GetJustifiesLinesBeforeBreaks())
            if (auto* dop = dynamic_cast<DOP*>(document->m_pStructures[FIB::kDop].get())) {
                // Bit 13 is 0x2000 and its complement in 16 bits 0xDFFF, so a word of 0x2005
                // becomes 0x0005. The other options in each word are kept.
                constexpr uint16_t kExpShRtn = 1u << 13;
                dop->m_pDOP.pCopts60.m_usWord &= static_cast<uint16_t>(~kExpShRtn);
                dop->m_pDOP.pCopts80.m_usWord &= static_cast<uint16_t>(~kExpShRtn);
                dop->m_pDOP.pCopts.m_usWord &= static_cast<uint16_t>(~kExpShRtn);
            }
        DocHelper1::SetupRevisionMarks(*document);
        DocHelper1::SetupFieldInfo(*document, model);
        DocHelper1::SetupListInfo(*document, model);
    } catch (const EngineException& exception) {
        if (reason)
            *reason = std::string("the document could not be laid out as DOC: ") + exception.what();
        return nullptr;
    }
    uint32_t count = 0;
    const uint8_t* bytes = data->GetBytes(&count);
    std::vector<uint8_t> stream(bytes, bytes + count);
    // Gets the stream before it is padded; the padding below rounds up whatever size it has by
    // then.
    DocHelper1::SetupFormattingFKPs(*document, chpxs, papxs, stream);
    // Whole 4096-byte blocks; an empty stream stays empty.
    if (stream.size() % 4096)
        stream.resize(stream.size() + 4096 - stream.size() % 4096, 0);
    // The size is now a multiple of 4096: 5000 bytes leave a remainder of 904 and grow to 5000 +
    // 4096 - 904 = 8192, while 4096 bytes stay as they are.
    document->SetDataStream(std::move(stream));
    // The first run came before there was any text or table. This one sees the finished document,
    // so a step that changes the records belongs above it.
    DocHelper::SetupFIB(*document);
    return document;
}

} // namespace kelmo
