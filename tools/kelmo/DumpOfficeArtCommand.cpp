// kelmo dump FILE officeart: the OfficeArt trees of a DOC, PPT or XLS file
// as the record classes read them, each under "# drawing-group SOURCE" or
// "# drawing SOURCE". A DOC drawing is read by the DOC classes and walked
// into drawing objects: under each shape container, the "object" line of
// what the walk made of it (as `dump shapes` shows a drawing object) and
// the Spa anchoring it; then the anchors naming no shape and the picture
// characters with their PICF fields and inline records.

#include "Command.h"
#include "DumpCommand.h"
#include "Printers/DOCPrinter.h"

#include "Engine/DocumentService/OfficeArtFileBlocks.h"
#include "DOCXDrawingViews.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Engine/OfficeDocument/OfficeArtImagesAndReferences.h"
#include "Platform/Crypto/CryptoDigest.h"

#include <cstdio>
#include <optional>

namespace kelmo::tool {

namespace {

// The picture registry a reader fills from the delay stream: per store
// entry its picture's kind, size and SHA-1 (metafiles inflated), or none.
std::string DescribePictures(OfficeArtDggContainer& group, std::span<const uint8_t> delayStream)
{
    Ref<OfficeArtImagesAndReferences> registry = OfficeArtImagesAndReferences::init();
    registry->SetupFromDelayStream(delayStream, &group);
    std::string out;
    for (uint32_t i = 0; i < registry->GetImageCount(); ++i) {
        out += "picture " + std::to_string(i + 1);
        OfficeArtBlip* blip = registry->GetImage(i);
        RefPtr<ImageAttributes1> image = blip ? OfficeBinaryReaderWriter::ImageAttributesFromOABlip(*blip) : nullptr;
        if (!image || !image->GetData()) {
            out += blip ? " unreadable\n" : " none\n";
            continue;
        }
        const Data& bytes = *image->GetData();
        uint8_t digest[20] = {};
        DigestContext::Compute(DigestAlgorithm::SHA1, bytes.Bytes(), bytes.Length(), digest);
        char hex[48];
        for (int k = 0; k < 20; ++k)
            std::snprintf(hex + 2 * k, 3, "%02x", digest[k]);
        out += std::string(" kind=") + PictureExtension(image->m_type) + " bytes=" + std::to_string(bytes.Length())
            + " sha1=" + hex + "\n";
    }
    return out;
}

} // namespace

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
    const bool doc = identity->GetKind() == OfficeFileKind::DOC;
    // The DOC walk's pictures come from the registry the drawing group fills.
    RefPtr<OfficeArtBase> drawingGroup;
    // A DOC's anchors go under the shapes they name; a document whose text
    // does not read shows its drawings without them.
    std::optional<DOCAnchorViews> anchors;
    if (doc && identity->GetCompoundFile() && !identity->IsEncrypted()) {
        try {
            anchors = DescribeDOCAnchors(*identity->GetCompoundFile(), nullptr, file);
        } catch (const CommandError&) {
            anchors.reset();
        }
    }
    for (const OfficeArtBlock& block : found.blocks) {
        bool group = block.kind == OfficeArtBlock::Kind::DrawingGroup;
        out += std::string(group ? "# drawing-group " : "# drawing ") + block.source + "\n";
        RefPtr<OfficeArtBase> tree;
        if (group) {
            tree = OfficeArtReader::ReadDrawingGroup(block.bytes);
            if (tree)
                out += OfficeArtReader::Describe(*tree);
        } else if (doc) {
            tree = DescribeDOCDrawing(block.bytes, static_cast<OfficeArtDggContainer*>(drawingGroup.get()),
                found.delayStream, out, anchors ? &*anchors : nullptr);
        } else {
            tree = OfficeArtReader::ReadDrawing(block.bytes);
            if (tree)
                out += OfficeArtReader::Describe(*tree);
        }
        if (tree) {
            if (group)
                drawingGroup = tree;
            if (group && identity->GetKind() != OfficeFileKind::XLS)
                out += DescribePictures(*static_cast<OfficeArtDggContainer*>(tree.get()), found.delayStream);
        } else {
            out += "not read: " + std::to_string(block.bytes.size()) + " bytes\n";
            ++unread;
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
    if (anchors) {
        if (!anchors->spaOfShape.empty()) {
            out += "# anchors naming no shape\n";
            for (const auto& [lid, line] : anchors->spaOfShape)
                out += line + "\n";
        }
        if (!anchors->pictureCharacters.empty())
            out += "# picture-characters\n" + anchors->pictureCharacters;
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    if (std::fflush(stdout) != 0)
        return kExitFailure;
    if (unread)
        throw CommandError { file + ": " + std::to_string(unread) + " of " + std::to_string(found.blocks.size())
            + " OfficeArt trees could not be read" };
    return kExitOK;
}

} // namespace kelmo::tool
