// kelmo json: reads JSON files through the app's JSON helpers and writes
// each value back as compact JSON (keys sorted), to standard output or,
// for several files, to --out-dir under the file's name.

#include "Command.h"
#include "CommandFiles.h"

#include "App/Classes/Animations/Jub/JsonAdditions.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// The arguments are read through to the end before the first file is opened, so a usage error
// leaves nothing half done. A file that fails is reported and passed over; the rest are still
// handled, and the exit status keeps the failure.
int RunJson(const std::vector<std::string>& args)
{
    std::string outDir;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out-dir") {
            if (i + 1 >= args.size())
                throw UsageError { "--out-dir needs a folder" };
            // Steps over the folder, which would otherwise be taken for an input file; given
            // twice, the last folder counts.
            outDir = args[++i];
        } else if (args[i].starts_with("--")) {
            throw UsageError { "unknown option " + args[i] };
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty())
        throw UsageError { "no file" };
    if (files.size() > 1 && outDir.empty())
        throw UsageError { "several files need --out-dir" };
    int status = kExitOK;
    for (const std::string& file : files) {
        Ref<Data> bytes = ReadWholeFile(file);
        RefPtr<Object> value = jsonObject(*bytes);
        // A null value means the bytes did not parse; the writer can refuse a parsed value too,
        // and the message tells the two apart.
        RefPtr<Data> written = value ? dataWithJsonObject(*value) : nullptr;
        if (!written) {
            std::fprintf(stderr, "kelmo: %s: %s\n", file.c_str(), value ? "cannot be written" : "not valid JSON");
            status = kExitFailure;
            continue;
        }
        if (outDir.empty()) {
            std::fwrite(written->Bytes(), 1, written->Length(), stdout);
            std::fputc('\n', stdout);
        } else {
            // Just the last part of the input path is kept: in/a.json with --out-dir out goes to
            // out/a.json.
            WriteWholeFile(
                (std::filesystem::path(outDir) / std::filesystem::path(file).filename()).string(), written->Span());
        }
    }
    return status;
}

} // namespace

const KelmoCommandRegistration s_jsonCommand({
    "json",
    "[--out-dir DIR] FILE...",
    "read JSON files through the app's JSON helpers and write each value back compact, keys sorted "
    "(several files go to --out-dir; exit 1 when one is not valid JSON or cannot be written)",
    RunJson,
});

} // namespace kelmo::tool
