// kelmo dump FILE officeart: the OfficeArt trees of a DOC, PPT or XLS file
// as the record classes read them, each under "# drawing-group SOURCE" or
// "# drawing SOURCE".

#include "Command.h"
#include "DumpCommand.h"

#include "Engine/DocumentService/OfficeArtFileBlocks.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"

#include <cstdio>

namespace kelmo::tool {

int RunDumpOfficeArt(const std::string& file, const PasswordOptions&)
{
    FileManager::ReadStatus status {};
    RefPtr<OfficeFileIdentity> identity = OfficeFileIdentifier::IdentifyFileAtPath(file, nullptr, &status);
    if (!identity)
        throw CommandError { file + ": cannot be read" };
    OfficeArtFileBlocks::Result found = OfficeArtFileBlocks::Find(*identity);
    if (found.failure)
        throw CommandError { file + ": " + found.failure };
    size_t unread = 0;
    std::string out;
    for (const OfficeArtBlock& block : found.blocks) {
        bool group = block.kind == OfficeArtBlock::Kind::DrawingGroup;
        out += std::string(group ? "# drawing-group " : "# drawing ") + block.source + "\n";
        RefPtr<OfficeArtBase> tree
            = group ? OfficeArtReader::ReadDrawingGroup(block.bytes) : OfficeArtReader::ReadDrawing(block.bytes);
        if (tree) {
            out += OfficeArtReader::Describe(*tree);
        } else {
            out += "not read: " + std::to_string(block.bytes.size()) + " bytes\n";
            ++unread;
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
    if (std::fflush(stdout) != 0)
        return kExitFailure;
    if (unread)
        throw CommandError { file + ": " + std::to_string(unread) + " of " + std::to_string(found.blocks.size())
            + " OfficeArt trees could not be read" };
    return kExitOK;
}

} // namespace kelmo::tool
