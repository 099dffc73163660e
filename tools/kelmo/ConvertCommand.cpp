// kelmo convert IN OUT: writes IN in OUT's format. Today CSV to CSV: IN read
// into a workbook (each field as typed into a cell), its sheet written as
// displayed.

#include "Command.h"
#include "SheetFiles.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

int RunConvert(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg[0] == '-')
            throw UsageError { "unknown option " + arg };
        files.push_back(arg);
    }
    if (files.size() != 2)
        throw UsageError { "needs an input and an output file" };
    const std::string& in = files[0];
    const std::string& out = files[1];
    // A device or FIFO (or "-") as OUT has no extension: it takes IN's format.
    std::error_code error;
    const bool special
        = out == "-" || (std::filesystem::exists(out, error) && !std::filesystem::is_regular_file(out, error));
    if (!IsCSVPath(in) || (!special && !IsCSVPath(out)))
        throw CommandError { "only CSV to CSV is supported yet (IN.csv OUT.csv)" };

    Ref<Workbook> workbook = OpenCSVWorkbook(in, "convert");
    SaveCSVWorkbook(*workbook, out);
    return kExitOK;
}

const KelmoCommandRegistration s_convertCommand({
    "convert",
    "IN.csv OUT.csv",
    "write IN in OUT's format (today CSV to CSV: each field read as typed into a cell, written as shown)",
    RunConvert,
    "IN is read as UTF-8 (a byte-order mark skipped; UTF-16 after its mark), or as\n"
    "Windows-1252 when it is not UTF-8. OUT is UTF-8 with every non-empty field\n"
    "quoted, commas between all columns of the used area and CR LF after each row.\n"
    "A sheet holds 16,384 columns by 1,048,576 rows: fields past them are dropped,\n"
    "with a line on stderr saying so.\n"
    "\n"
    "OUT is written to a temporary file renamed over it only when all went well;\n"
    "'-' is standard output.\n"
    "\n"
    "Exit status: 0 converted, 1 failure (OUT untouched), 2 bad usage.\n",
});

} // namespace

} // namespace kelmo::tool
