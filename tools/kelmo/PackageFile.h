#pragma once

// A file's package, plain or password-protected, for the views of the
// package and the verbs that save it as read; opened through the document
// service (DocumentFiles.h).

#include "PasswordInput.h"

#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OpenXML/OpenXMLDocument.h"

#include <string>

namespace kelmo::tool {

struct OpenedPackage {
    Ref<ServiceDocument> document;
    Ref<OpenXMLDocument> package;
};

// The package of the file, read as stored (no model built, except a
// presentation's, which reads its package). Raises CommandError as
// OpenDocumentFile does, and for a file without a package (text).
OpenedPackage OpenPackageFile(const std::string& path, const PasswordOptions& options);

} // namespace kelmo::tool
