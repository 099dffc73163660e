// kelmo dump FILE slides: the presentation model of a PPTX file.

#include "DumpCommand.h"

#include "Command.h"
#include "DocumentFiles.h"
#include "SlideViews.h"

#include <cstdio>
#include <string>

namespace kelmo::tool {

int RunDumpSlides(const std::string& file, const PasswordOptions& options)
{
    Ref<ServiceDocument> opened = OpenDocumentFile(file, options, DocumentDepth::Model, "dump");
    std::string out = SlidesViewText(RequirePresentation(*opened, file));
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace kelmo::tool
