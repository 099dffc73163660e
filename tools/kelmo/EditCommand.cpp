// kelmo edit: opens a DOCX, XLSX or PPTX file (plain or password-protected)
// through its format's package and saves it. No operation is supported yet:
// with none, the file is opened and saved back as it is.

#include "Command.h"
#include "CommandFiles.h"
#include "PackageFile.h"
#include "PasswordInput.h"

#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

int RunEdit(const std::vector<std::string>& args)
{
    std::vector<std::string> rest;
    std::string output;
    std::vector<std::string> operations;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "-e") {
            if (i + 1 >= args.size())
                throw UsageError { args[i] + " needs an argument" };
            if (args[i] == "-o") {
                if (!output.empty())
                    throw UsageError { "-o is given twice" };
                output = args[++i];
            } else
                operations.push_back(args[++i]);
        } else
            rest.push_back(args[i]);
    }
    PasswordOptions options = ParsePasswordOptions(rest);
    if (options.files.size() != 1)
        throw UsageError { "one FILE is needed" };
    const std::string& input = options.files[0];
    if (output.empty())
        output = input;
    if (!operations.empty())
        throw CommandError { "unknown operation '" + operations.front() + "': no edit operation is supported yet" };

    OpenedPackage opened = OpenPackageFile(input, options);
    Ref<Data> bytes = SavePackageBytes(opened, output);
    WriteWholeFile(output, bytes->Span());
    return kExitOK;
}

const std::string kEditDetails
    = std::string("Opens FILE (DOCX, XLSX or PPTX, plain or password-protected) through its\n"
                  "format's package and saves it to OUT (FILE itself without -o). The parts\n"
                  "the package reads are written from their trees, every other entry with\n"
                  "its own content; a protected file is encrypted again with its own\n"
                  "parameters and password. No operation (-e) is supported yet: any fails\n"
                  "with status 1 and nothing is written.\n\n")
    + kPasswordHelp;

KelmoCommandRegistration s_edit({ "edit", "[--password-file F] FILE [-o OUT] [-e OP]...",
    "open a document and save it back", RunEdit, kEditDetails.c_str() });

} // namespace

} // namespace kelmo::tool
