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
    static RefPtr<Data> DocumentToDOCData(
        Document1* document, ErrorOb* error, OfficeUIInfo* info, std::string* reason = nullptr);
};

} // namespace kelmo
