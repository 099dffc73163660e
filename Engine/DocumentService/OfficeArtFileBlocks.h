#pragma once

// The OfficeArt trees of a binary document, by its kind: a DOC's content at
// the FIB's DggInfo, a PPT's drawing groups and drawings in its "PowerPoint
// Document" stream, an XLS's drawing group and sheet drawings in its
// "Workbook" stream. For views and checks of the records themselves;
// encrypted files are refused (their streams are not decrypted here).

#include "Engine/OfficeBinary/OfficeArtBlock.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"

#include <span>

namespace kelmo {

class OfficeArtFileBlocks final {
public:
    OfficeArtFileBlocks() = delete;

    struct Result {
        std::vector<OfficeArtBlock> blocks;
        // Why none could be looked for (a static text); null when they were.
        const char* failure = nullptr;
        // For a DOC: the DggInfo block whole, and each drawing's dgglbl.
        std::vector<uint8_t> content;
        std::vector<uint8_t> dgglbls;
        // Where the drawing group's store keeps its pictures (a DOC's
        // WordDocument stream, a PPT's "Pictures" stream); borrowed from
        // the identity's compound file. Empty for an XLS.
        std::span<const uint8_t> delayStream;
    };
    static Result Find(const OfficeFileIdentity& identity);
};

} // namespace kelmo
