// kelmo dump FILE slides: the presentation model of a PPTX file.

#include "DumpCommand.h"

#include "Command.h"
#include "CommandFiles.h"
#include "PackageFile.h"
#include "SlideViews.h"

#include <cstdio>
#include <string>

namespace kelmo::tool {

int RunDumpSlides(const std::string& file, const PasswordOptions& options)
{
    if (!IsPPTXPackageFile(file, *ReadWholeFile(file)))
        throw CommandError { file + ": not a presentation" };
    OpenedPresentation opened = OpenPresentationFile(file, options);
    std::string out = SlidesViewText(*opened.presentation);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace kelmo::tool
