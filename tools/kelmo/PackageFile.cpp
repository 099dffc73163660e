/*
 * Opens a file only as deep as its package and returns both references, so the package's document
 * stays alive with it.
 */
#include "PackageFile.h"

#include "DocumentFiles.h"

namespace kelmo::tool {

OpenedPackage OpenPackageFile(const std::string& path, const PasswordOptions& options)
{
    Ref<ServiceDocument> document = OpenDocumentFile(path, options, DocumentDepth::Package);
    OpenXMLDocument& package = RequirePackage(*document, path);
    return { document, Ref<OpenXMLDocument>(package) };
}

} // namespace kelmo::tool
