// kelmo dump FILE VIEW: the engine's model of a file, for developers and
// bug reports. Each view is one entry of the table below.

#include "Command.h"
#include "DocumentViews.h"
#include "WordDocumentFiles.h"

#include "Engine/Document/DocumentContent.h"

#include <cstdio>
#include <cstring>

namespace kelmo::tool {

namespace {

struct DumpView {
    const char* name;
    const char* summary;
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

const DumpView kDumpViews[] = {
    { "tree", "the word-processing node tree: kind, glyph offset, glyph length, DOC length, run text", DumpTreeView },
};

int RunDump(const std::vector<std::string>& args)
{
    PasswordOptions options = ParsePasswordOptions(args);
    if (options.files.size() != 2)
        throw UsageError { "expected FILE and VIEW" };
    const std::string& view = options.files[1];
    for (const DumpView& entry : kDumpViews) {
        if (view == entry.name)
            return entry.run(options.files[0], options);
    }
    throw UsageError { "unknown view '" + view + "'" };
}

const KelmoCommandRegistration s_dumpCommand({
    "dump",
    "[--password-file F] FILE VIEW",
    "print the engine's model of a file (views: tree)",
    RunDump,
    "Views:\n"
    "  tree   the word-processing node tree, one node a line, two spaces per level:\n"
    "         kind, glyph offset, glyph length, DOC length, and a run's text in quotes\n"
    "\n"
    "The password is taken as decrypt takes it (--password-file, KELMO_PASSWORD, prompt).\n"
    "Exit: 0 ok, 1 failure, 2 usage.\n",
});

} // namespace

} // namespace kelmo::tool
