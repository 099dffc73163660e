/*
 * Opens a file through the document service and turns away what is not a word-processing document.
 */
#include "WordDocumentFiles.h"

#include "Command.h"
#include "DocumentFiles.h"

namespace kelmo::tool {

Ref<DocumentBase> OpenWordProcessingDocument(const std::string& path, const PasswordOptions& options)
{
    Ref<ServiceDocument> document = OpenDocumentFile(path, options);
    return Ref<DocumentBase>(RequireWordDocument(*document, path));
}

} // namespace kelmo::tool
