// kelmo dump FILE VIEW: the engine's model of a file, for developers and
// bug reports. Each view is one entry of the table below.

#include "DumpCommand.h"

#include "Command.h"
#include "DocumentViews.h"
#include "SheetFiles.h"
#include "WordDocumentFiles.h"

#include "Engine/Document/DocumentContent.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

struct DumpView {
    const char* name;
    // Prints the view of the file; answers the exit status.
    int (*run)(const std::string& path, const PasswordOptions& options);
};

int DumpTreeView(const std::string& path, const PasswordOptions& options)
{
    Ref<DocumentBase> document = OpenWordProcessingDocument(path, options);
    DocumentContent* content = document->GetDocumentContent();
    if (!content)
        throw CommandError { path + ": the document has no content" };
    std::fputs(DumpTree(*content).c_str(), stdout);
    return kExitOK;
}

int DumpCellsView(const std::string& path, const PasswordOptions&)
{
    if (!IsCSVPath(path))
        throw CommandError { path + ": cells are shown for CSV workbooks only yet" };
    Ref<Workbook> workbook = OpenCSVWorkbook(path, "dump");
    std::fputs(DumpCells(*workbook).c_str(), stdout);
    return kExitOK;
}

const DumpView kDumpViews[] = {
    { "cells", DumpCellsView },
    { "parts", RunDumpParts },
    { "tree", DumpTreeView },
};

int RunDump(const std::vector<std::string>& args)
{
    PasswordOptions options = ParsePasswordOptions(args);
    if (options.files.size() != 2)
        throw UsageError { "FILE and VIEW are needed" };
    const std::string& view = options.files[1];
    for (const DumpView& entry : kDumpViews) {
        if (view == entry.name)
            return entry.run(options.files[0], options);
    }
    throw UsageError { "unknown view '" + view + "'" };
}

const std::string kDumpDetails
    = std::string("Views:\n"
                  "  cells  a workbook's stored cells (FILE.csv), \"# sheet NAME\" then one\n"
                  "         a line: reference, type=value type, format= and new-format=\n"
                  "         indexes, display= and edit= texts, formula= state, numfmt=\n"
                  "         code, display-type=, colour= of the code's section (RGBA),\n"
                  "         pad=position:character and spaces=position:character\n"
                  "  parts  the package's entries (name, content type, size), then\n"
                  "         every relationship (source, id, type, target, External)\n"
                  "  tree   the word-processing node tree, one node a line, two spaces\n"
                  "         per level: kind, glyph offset, glyph length, DOC length,\n"
                  "         and a run's text in quotes\n\n")
    + kPasswordHelp;

const KelmoCommandRegistration s_dumpCommand(
    { "dump", "[--password-file F] FILE VIEW", "show the engine's model of a file", RunDump, kDumpDetails.c_str() });

} // namespace

} // namespace kelmo::tool
