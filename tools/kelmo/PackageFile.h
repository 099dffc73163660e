#pragma once

// Opening a DOCX, XLSX or PPTX file as its format's package, plain or
// password-protected, for the commands that read or save packages.

#include "PasswordInput.h"

#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Foundation/String.h"

#include <string>

namespace kelmo::tool {

struct OpenedPackage {
    Ref<OpenXMLDocument> package;
    // The password it opened with; null for a plain file.
    RefPtr<String> password;
};

// Reads the file through its format's package class (chosen by its
// extension, else by what the package holds). A protected file's encryption
// is checked before the password is asked for. Raises CommandError with
// decrypt's statuses: 3 no password, 4 unreadable or unsupported
// encryption, 5 wrong password, 1 anything else (with the reason).
OpenedPackage OpenPackageFile(const std::string& path, const PasswordOptions& options);

struct OpenedPresentation {
    Ref<PresentationDocument> presentation;
    RefPtr<String> password;
};

// A PPTX file read through the PPTX reader (its package the presentation's
// backing), the password asked only when the file needs one; statuses as
// OpenPackageFile.
OpenedPresentation OpenPresentationFile(const std::string& path, const PasswordOptions& options);

// Whether the file is a presentation package (by its extension, else by
// what it holds); a protected file counts by its extension only.
bool IsPPTXPackageFile(const std::string& path, const Data& bytes);

// Whether the file is a word-processing package (by its extension, else by
// what it holds); a protected file counts by its extension only.
bool IsDOCXPackageFile(const std::string& path, const Data& bytes);

// Opens a DOCX file through the DOCX reader/writer (the password asked only
// when the file needs one, statuses as OpenPackageFile) and answers its
// bytes as saved (re-encrypted for a protected source).
Ref<Data> RoundTripDOCXFile(const std::string& path, const PasswordOptions& options);

// The package's bytes as saved (re-encrypted for a protected source);
// raises CommandError (status 1) when the save fails.
Ref<Data> SavePackageBytes(OpenedPackage& opened, const std::string& forFile);

} // namespace kelmo::tool
