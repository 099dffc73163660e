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
#include "Engine/DOCXReaderWriter/DOCXModelWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/Data.h"

namespace kelmo {

class BaseBinaryInputStream;
class ErrorOb;
class PaperInfo;

class DOCXReaderWriter final {
public:
    DOCXReaderWriter() = delete;

    using DOCXWalkReport = DOCXCreatorDocumentIterator1::Report;
    // A new empty document with a new package: one section on the paper
    // given (A4 without one), header and footer 708 twips from the edge.
    static Ref<Document1> NewDocumentForDOCX(const PaperInfo* paper = nullptr);
    static RefPtr<Document1> DocumentFromDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
    static RefPtr<Document1> DocumentFromDOCXStream(BaseBinaryInputStream& stream, ErrorOb* error, OfficeUIInfo* info);
    static RefPtr<Document1> DocumentFromUnencryptedDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
    static RefPtr<Document1> DocumentFromEncryptedDOCXData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
    // The model of a package that has been read (empty until the model
    // readers exist); the document holds the package.
    static Ref<Document1> DocumentFromDOCXDocument(Ref<DOCXDocument> package);
    // The model of a package whose parts have been read, as
    // the data opens (plain or decrypted) make it: none for a package without
    // a body, or for one whose part the model's reading refuses (error says
    // which).
    static RefPtr<Document1> DocumentFromReadDOCXPackage(Ref<DOCXDocument> package, ErrorOb* error);
    // The package a document holds, or none.
    static DOCXDocument* GetDOCXDocument(Document1* document);

    static RefPtr<Data> DocumentToDOCXData(Document1* document, ErrorOb* error, OfficeUIInfo* info);
    static RefPtr<Data> DocumentToEncryptedDOCXData(Document1* document, ErrorOb* error, OfficeUIInfo* info);
    // A new package holding the model, each body paragraph, table and row
    // linked to its element; the report says what the walk left out. A
    // document saved without a package gets this one, and keeps it.
    static Ref<DOCXDocument> DOCXDocumentFromDocument(Document1* document, DOCXWalkReport* report = nullptr);
    // The document's bytes from a package built afresh by the model walk,
    // which replaces the one it held; none on failure.
    static RefPtr<Data> DocumentToFreshDOCXData(Document1* document, DOCXWalkReport* report);
    // The skeleton of a new package with one empty paragraph: content
    // types, package relationships, main document and its relationships,
    // styles, font table.
    static Ref<DOCXDocument> NewDOCXDocument();
};

} // namespace kelmo
