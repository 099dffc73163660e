#pragma once

// How the word-processing verbs (dump, text) open their file: read through
// CommandFiles, identified, then handed to the engine's reader for its
// format, the password taken as decrypt takes it.

#include "PasswordInput.h"

#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/Data.h"

#include <string>

namespace kelmo::tool {

// The document of the file at path. Raises CommandError (status 1, one
// line) when it cannot be read, is not a word-processing document, or its
// format has no reader in this build yet.
Ref<DocumentBase> OpenWordProcessingDocument(const std::string& path, const PasswordOptions& options);

// A DOCX file's document, asking for a password (as decrypt does) only when
// the file needs one; null with the error set when it does not open.
RefPtr<Document1> ReadDOCXDocument(const Ref<Data>& bytes, OfficeUIInfo& info, Ref<ErrorOb>& error,
    const PasswordOptions& options, const std::string& path);

// OUT names a DOCX package (".docx" or ".docm", any case).
bool IsDOCXPath(const std::string& path);

// A new document with its own package (NewDocumentForDOCX), A4 or Letter.
Ref<Document1> NewDOCXWordDocument(bool letter);

// The document written into a package built afresh from its model; what
// the package cannot hold (pictures, floating items, lines) is said on
// stderr, one line. Raises CommandError when nothing could be written.
Ref<Data> SaveFreshDOCX(Document1& document, const std::string& forFile);

// A DOCX file opened for editing: its document and the settings (the
// password among them) its save needs.
struct OpenedDOCXDocument {
    Ref<Document1> document;
    Ref<OfficeUIInfo> info;
};
OpenedDOCXDocument OpenDOCXDocumentForEdit(const std::string& path, const PasswordOptions& options);
// The document's package as saved (re-encrypted for a protected source);
// raises CommandError when the save fails.
Ref<Data> SaveDOCXDocumentBytes(OpenedDOCXDocument& opened, const std::string& forFile);

} // namespace kelmo::tool
