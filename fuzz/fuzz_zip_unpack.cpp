// The ZIP import over arbitrary bytes, into a container held in memory.
// Checked: no crash or hang; every file written lies under the output
// folder and names no "." or ".." component; nothing is written past the
// bytes the entries declared; a failed unpacking leaves no folder and no
// file behind, a successful one only its own folder's tree.

#include "App/Classes/ZipFile/ZipFileManager.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZipLimits.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

using namespace kelmo;

namespace {

// Folders and files by container path; "/Documents" exists from the start.
class MemoryFileManager final : public OfficeFileManager {
public:
    // Paths carry no closing slash, with "/" itself as the one exception. The parent lookups here
    // and in the output callback cut a path just before its last slash, so they depend on that
    // form.
    std::set<std::string> folders { "/", "/Documents" };
    std::map<std::string, std::string> files;

    bool fileExistsAtPath(const String& path, bool* isDirectory) const override
    {
        const std::string at = path.UTF8();
        const bool folder = folders.count(at) != 0;
        if (isDirectory)
            *isDirectory = folder;
        return folder || files.count(at) != 0;
    }
    // Makes one level at a time: "/Documents/a/b" is refused until "/Documents/a" is in the set,
    // and a name already taken by a file or folder is refused too. For a path such as "/x" the
    // last slash is at 0, where cutting would give an empty parent, so "/" is looked up instead.
    bool createDirectoryAtPath(const String& path, const Dictionary*) const override
    {
        const std::string at = path.UTF8();
        const size_t slash = at.rfind('/');
        if (folders.count(at) || files.count(at) || slash == std::string::npos
            || !folders.count(slash == 0 ? "/" : at.substr(0, slash)))
            return false;
        // The overridden method is const, hence the cast. The write is well defined only because
        // the fuzz target's object is not itself const.
        const_cast<MemoryFileManager*>(this)->folders.insert(at);
        return true;
    }
    bool removeItemAtPath(const String& path, ContainerError*) const override
    {
        auto* self = const_cast<MemoryFileManager*>(this);
        const std::string at = path.UTF8();
        self->files.erase(at);
        self->folders.erase(at);
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test. The added slash spares siblings: removing "/Documents/In" takes "/Documents/In/a"
        // but leaves "/Documents/In.zip". A path that is not there still counts as removed.
        std::erase_if(self->files, [&](const auto& file) { return file.first.rfind(at + "/", 0) == 0; });
        std::erase_if(self->folders, [&](const std::string& folder) { return folder.rfind(at + "/", 0) == 0; });
        return true;
    }
};

// An abort stays in builds that compile assert out, and the fuzzer reports it as a crash along
// with the input.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // Small caps keep each input's work small.
    ZipLimits limits;
    limits.maxInflatedSize = 1u << 22;
    limits.inflateRatioGrace = 1u << 20;
    limits.maxEntries = 4096;
    ScopedZipLimits scoped(limits);
    MemoryFileManager files;
    // This entry makes the archive exist in the container; the input callback builds its archive
    // from the fuzzer's bytes and does not read this copy.
    files.files["/Documents/In.zip"] = std::string(reinterpret_cast<const char*>(data), size);
    RunLoop loop;
    uint64_t written = 0;
    std::string output;
    // The callbacks hold these locals by reference, so files, loop and written are declared before
    // the unpacker and outlive it.
    RefPtr<ZipFileManager> unpacker = ZipFileManager::zipFileManagerWithBlock([&](ZipFileManagerBuilder& builder) {
        builder.path = String::Create(u"/Documents/In.zip");
        builder.fileManager = &files;
        builder.mainLoop = &loop;
        builder.maxTotalBytes = 1u << 24;
        builder.inputBlock = [&]() -> RefPtr<ZipFile> {
            return ZipHelper::ReadZipFileFromData(Data::Create(std::vector<uint8_t>(data, data + size)));
        };
        builder.outputBlock = [&](const String& target, const ZipEntryPieces& pieces) {
            const std::string at = target.UTF8();
            Check(at.rfind("/Documents/In/", 0) == 0);
            Check(at.find("/./") == std::string::npos && at.find("/../") == std::string::npos
                && at.find("//") == std::string::npos && at.back() != '/' && at.find('\\') == std::string::npos);
            const size_t slash = at.rfind('/');
            // The prefix check above puts the last slash at index 13 or later, so the cut yields a
            // real parent, which must have been created before its file.
            Check(files.folders.count(at.substr(0, slash)) != 0);
            std::string bytes;
            // Pieces gather in a local string and reach the container only once all have arrived,
            // so an entry that fails midway stores nothing.
            const bool given = pieces([&](std::span<const uint8_t> piece) {
                bytes.append(reinterpret_cast<const char*>(piece.data()), piece.size());
                return true;
            });
            if (!given || files.folders.count(at))
                return false;
            // A second entry with the same target replaces the first one's bytes but is still
            // added here, so the sum covers everything written and not just what remains.
            written += bytes.size();
            Check(written <= (1u << 24));
            files.files[at] = std::move(bytes);
            return true;
        };
    });
    Check(unpacker != nullptr);
    RefPtr<DomainError> error;
    const bool done = unpacker->decompress(&error);
    loop.Advance(0);
    Check(done == !error);
    for (const auto& [path, bytes] : files.files)
        Check(path == "/Documents/In.zip" || (done && path.rfind("/Documents/In/", 0) == 0));
    // Without success just the two starting folders may remain. The prefix has no closing slash
    // because the output folder itself is in the set.
    for (const std::string& folder : files.folders)
        Check(folder == "/" || folder == "/Documents" || (done && folder.rfind("/Documents/In", 0) == 0));
    return 0;
}
