// Reads arbitrary bytes as an OfficeArt drawing group and as a drawing
// (the generic format), writes what reads back, and reads that again: a
// tree that reads must write bytes that read to the same bytes.

#include "Engine/OfficeBinary/GenericOfficeArt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    std::span<const uint8_t> bytes(data, size);
    for (bool group : { true, false }) {
        RefPtr<OfficeArtBase> tree
            = group ? OfficeArtReader::ReadDrawingGroup(bytes) : OfficeArtReader::ReadDrawing(bytes);
        if (!tree)
            continue;
        (void)OfficeArtReader::Describe(*tree);
        std::vector<uint8_t> written = OfficeArtReader::WriteRecord(*tree);
        if (written.size() != tree->GetFullLength())
            std::abort();
        RefPtr<OfficeArtBase> again
            = group ? OfficeArtReader::ReadDrawingGroup(written) : OfficeArtReader::ReadDrawing(written);
        if (!again || OfficeArtReader::WriteRecord(*again) != written)
            std::abort();
    }
    return 0;
}
