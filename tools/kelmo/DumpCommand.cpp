// kelmo dump: the engine's model of a file, for developers and bug reports.

#include "DumpCommand.h"

#include "Command.h"

#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

int RunDump(const std::vector<std::string>& args)
{
    PasswordOptions options = ParsePasswordOptions(args);
    if (options.files.size() != 2)
        throw UsageError { "FILE and VIEW are needed" };
    const std::string& view = options.files[1];
    if (view == "parts")
        return RunDumpParts(options.files[0], options);
    throw UsageError { "unknown view '" + view + "'" };
}

const std::string kDumpDetails = std::string("Views:\n"
                                             "  parts  the package's entries (name, content type, size), then\n"
                                             "         every relationship (source, id, type, target, External)\n\n")
    + kPasswordHelp;

KelmoCommandRegistration s_dump(
    { "dump", "[--password-file F] FILE VIEW", "show the engine's model of a file", RunDump, kDumpDetails.c_str() });

} // namespace

} // namespace kelmo::tool
