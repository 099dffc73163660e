#pragma once

// Word-processing documents for the verbs, opened through the document
// service.

#include "PasswordInput.h"

#include "Engine/Document/Document1.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <string>

namespace kelmo::tool {

// The document of the file at path. Raises CommandError (one line) when it
// cannot be read or is not a word-processing document, with decrypt's
// statuses for the password.
Ref<DocumentBase> OpenWordProcessingDocument(const std::string& path, const PasswordOptions& options);

} // namespace kelmo::tool
