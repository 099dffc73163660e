// kelmo formats: the file formats the document service reads, and what each
// verb does with them.

#include "Command.h"
#include "FormatTable.h"

#include "Engine/DocumentService/DocumentService.h"

#include <cstdio>
#include <string>

namespace kelmo::tool {

namespace {

const char* YesNo(bool value)
{
    return value ? "yes" : "no";
}

// Prints a heading and then the table's rows in their order, so the columns of both printf calls
// must be kept in step.
int RunFormats(const std::vector<std::string>& args)
{
    if (!args.empty())
        throw UsageError { "formats takes no argument" };
    std::printf("format\textensions\tkind\topen\tedit and save\tnew\tdraw\n");
    for (const ToolFormat& row : ToolFormats()) {
        DocumentKind kind;
        // Only the returned bool matters here; kind is just the place the call needs for its
        // second result.
        const bool opens = DocumentService::KindOfFormat(row.format, &kind);
        // Saving and drawing also require that the service opens the format: a row with saves set
        // still shows "no" when opens is false. The new column does not depend on opens, and its
        // null name is replaced because %s needs a string.
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", row.name, row.extensions, row.kind, YesNo(opens),
            YesNo(opens && row.saves), row.newName ? row.newName : "no", YesNo(opens && row.draws));
    }
    return kExitOK;
}

const KelmoCommandRegistration s_formats({ "formats", "",
    "list the file formats kelmo reads and what it does with each (open, edit and save, new, draw)", RunFormats,
    "One tab-separated line per format after a heading line: the format, its\n"
    "file extensions, the kind of document it holds, whether kelmo opens it\n"
    "(the document service's own answer), whether `edit FILE -o OUT` saves it\n"
    "in its own format, the name `edit --new NAME` makes it by (or no), and\n"
    "whether `convert FILE OUT.pdf|OUT.png` draws it. Protected files of\n"
    "these formats open with --password-file.\n" });

} // namespace

} // namespace kelmo::tool
