// kelmo container put ROOT --pictures [--album NAME] FILE...: copies
// pictures of the host into the container's /Pictures folder (or an album
// folder of it), where the picture picker lists them, for people and
// checks. Each keeps its last name component; an existing one is replaced.

#include "Command.h"
#include "ContainerSubcommands.h"
#include "OutputQuoting.h"

#include "Platform/Container/ContainerRoot.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// Above this a file is refused: the picker shows nothing larger.
constexpr uint64_t kMaxPutBytes = uint64_t(64) << 20;

// Accepts a single path step: "..", "a/b" and names starting with a dot fail, as do control
// characters. The cast matters where char is signed: bytes of UTF-8 letters would be negative and
// count as below 0x20.
bool PlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name[0] == '.')
        return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

std::vector<uint8_t> ReadHost(const std::string& path)
{
    // Opened at its end, so that tellg gives the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw CommandError { PlainEscaped(path) + ": cannot be read" };
    const std::streamoff size = in.tellg();
    // Tested before memory is taken for the content. Exactly 67108864 bytes still pass.
    if (size < 0 || uint64_t(size) > kMaxPutBytes)
        throw CommandError { PlainEscaped(path) + ": larger than 64 MB" };
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and gives an empty vector.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw CommandError { PlainEscaped(path) + ": cannot be read" };
    return bytes;
}

int RunPut(const std::string& rootPath, const std::vector<std::string>& args)
{
    if (args.empty() || args[0] != "--pictures")
        throw UsageError { "put takes --pictures FILE..." };
    std::string album;
    std::vector<std::string> files;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--album" && i + 1 < args.size())
            album = args[++i];
        else
            files.push_back(args[i]);
    }
    if (files.empty())
        throw UsageError { "--pictures needs at least one FILE" };
    // The album becomes a step of the target path, so it must not lead out of /Pictures.
    if (!album.empty() && !PlainName(album))
        throw UsageError { "--album takes a plain folder name" };
    ContainerError error;
    std::unique_ptr<ContainerRoot> root = ContainerRoot::Open(rootPath, &error);
    if (!root)
        throw CommandError { error.message };
    const ContainerFileSystem& fs = root->fileSystem();
    std::string folder = "/Pictures";
    // The first, empty step stands for /Pictures itself, so the parent exists before the album is
    // made in it. For the album Trip the passes check "/Pictures" and then "/Pictures/Trip";
    // without an album the second pass repeats the first.
    for (const std::string& step : { std::string(), album }) {
        if (!step.empty())
            folder += "/" + step;
        auto status = fs.status(folder);
        if (!status && !fs.createFolder(folder, &error))
            throw CommandError { folder + ": " + error.message };
        if (status && !status->isFolder)
            throw CommandError { folder + ": not a folder" };
    }
    for (const std::string& file : files) {
        // "trips/a.jpg" gives "a.jpg"; a path ending in a slash gives an empty name, which
        // PlainName refuses.
        const size_t slash = file.find_last_of('/');
        const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        if (!PlainName(name))
            throw CommandError { PlainEscaped(file) + ": not a plain file name" };
        // Files are copied one by one, so a failure ends the command with the earlier ones already
        // in place and their targets printed.
        std::vector<uint8_t> bytes = ReadHost(file);
        const std::string target = folder + "/" + name;
        if (!fs.writeFile(target, bytes, &error))
            throw CommandError { target + ": " + error.message };
        std::printf("%s\n", PlainEscaped(target).c_str());
    }
    return kExitOK;
}

// Constructed during static initialization, which ties the word "put" to RunPut without a call
// from elsewhere in this file.
const ContainerSubcommandRegistration s_put({ "put", "--pictures [--album NAME] FILE...",
    "copy pictures into the container's /Pictures folder (or its album NAME), where the picture picker lists them",
    RunPut });

} // namespace

} // namespace kelmo::tool
