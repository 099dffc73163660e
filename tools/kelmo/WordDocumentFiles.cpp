#include "WordDocumentFiles.h"

#include "Command.h"
#include "ProtectedFile.h"

namespace kelmo::tool {

Ref<DocumentBase> OpenWordProcessingDocument(const std::string& path, const PasswordOptions& options)
{
    (void)options;
    Ref<OfficeFileIdentity> identity = IdentifyWholeFile(path);
    // Type codes: 4 DOC, 9 DOCX, 13 DOCM.
    int32_t type = identity->GetFileType();
    if (type != 4 && type != 9 && type != 13)
        throw CommandError { path + ": not a word-processing document" };
    throw CommandError { path + ": reading " + (type == 4 ? "DOC" : "DOCX") + " documents is not available yet" };
}

} // namespace kelmo::tool
