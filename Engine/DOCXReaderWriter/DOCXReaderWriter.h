#pragma once

// The one door through which DOCX documents are opened, saved and made:
// DOCX bytes (plain, or Agile or Standard encrypted in a compound file), the
// package (DOCXDocument) and the word-processing model (Document1). A
// document keeps its package in its modifier (DOCXDocumentModifier) for its
// whole life; a package read from an encrypted file keeps the compound file
// and is saved encrypted again with its own parameters.
//
// Codes on the caller's ErrorOb: 0x8000 password needed, 0x8002 wrong
// password, 0x8001 a compound file without readable encryption (a DOC file,
// a damaged package), 0x8003 an encryption this system does not handle.
// Every other failure gives no result. An encrypted save checks the
// password before it writes: a missing one gives 0x8000, a wrong one
// 0x8002, and the document stays dirty.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/Data.h"

namespace kelmo {

class BaseBinaryInputStream;
class ErrorOb;

class DOCXReaderWriter final {
public:
    DOCXReaderWriter() = delete;

    // A new empty document with a new package.
    static Ref<Document1> NewDocumentForDOCX();
    static RefPtr<Document1> DocumentFromDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
    static RefPtr<Document1> DocumentFromDOCXStream(BaseBinaryInputStream& stream, ErrorOb* error, OfficeUIInfo* info);
    static RefPtr<Document1> DocumentFromUnencryptedDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
    static RefPtr<Document1> DocumentFromEncryptedDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
    // The model of a package that has been read (empty until the model
    // readers exist); the document holds the package.
    static Ref<Document1> DocumentFromDOCXDocument(Ref<DOCXDocument> package);
    // The package a document holds, or none.
    static DOCXDocument* GetDOCXDocument(Document1* document);

    static RefPtr<Data> DocumentToDOCXData(Document1* document, ErrorOb* error, OfficeUIInfo* info);
    static RefPtr<Data> DocumentToEncryptedDOCXData(Document1* document, ErrorOb* error, OfficeUIInfo* info);
    // A new package holding the model (so far the skeleton of a new one).
    static Ref<DOCXDocument> DOCXDocumentFromDocument(Document1* document);
    // The skeleton of a new package: content types, package relationships,
    // main document with an empty body and its relationships, styles.
    static Ref<DOCXDocument> NewDOCXDocument();
};

} // namespace kelmo
