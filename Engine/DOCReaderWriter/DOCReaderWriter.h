#pragma once

// The one door through which DOC documents open into the word-processing
// model: DOC bytes (plain, or RC4 / RC4 CryptoAPI protected) are read into
// their record level (DOCDocument) and then into a Document1 whose DOC
// backing is that record level. The error object gets 0x8000 when a
// password is needed and 0x8002 for a wrong one; failure, when given, a
// one-line reason for any failure.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/Data.h"

namespace kelmo {

class ErrorOb;
class PaperInfo;

class DOCReaderWriter final {
public:
    DOCReaderWriter() = delete;

    static RefPtr<Document1> DocumentFromDOCData(
        const Data* data, ErrorOb* error, OfficeUIInfo* info, DOCReadFailure* failure = nullptr);
    // The model of a record level that has been read; the document keeps it
    // as its DOC backing. Null when the walk fails (Read Error, Out of
    // memory).
    static RefPtr<Document1> DocumentFromDOCDocument(Ref<DOCDocument> document, DOCReadFailure* failure = nullptr);
    // The record level a document holds, or none.
    static DOCDocument* GetDOCDocument(Document1* document);
    // The DOC file of a document that holds its record level, under the
    // password of info when it has one. Null, with the reason and the
    // document left as it is, when the document has no record level or an
    // edit is not in its records yet: nothing is lost silently.
    // A document without a record level (a new one, or one opened from
    // another format) gets one built from its model first, and keeps it
    // unless another format's package backs it.
    // The document is marked clean after a save unless info says not to.
    static RefPtr<Data> DocumentToDOCData(
        Document1* document, ErrorOb* error, OfficeUIInfo* info, std::string* reason = nullptr);
    // A new document (A4 unless paper is given, inch margins) with its
    // record level attached, so that its edits are mirrored from the start.
    static Ref<Document1> NewDocumentForDOC(const PaperInfo* paper = nullptr);
    // A new record level from the model: its text, fonts, the fixed style
    // sheet, sections, runs (resolved through the named styles), fields,
    // lists, pictures. Null, with the reason, when the model cannot be a
    // DOC file (a text past what one holds, a picture that cannot be
    // written, a row of more columns than one holds).
    static RefPtr<DOCDocument> DOCDocumentFromDocument(Document1& document, std::string* reason = nullptr);
};

} // namespace kelmo
