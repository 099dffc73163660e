#pragma once

// The OfficeArt content of a DOC file: the table-stream block the FIB's
// DggInfo pair locates, holding the drawing group and then each drawing
// after its one-byte dgglbl (0 main text, 1 headers). Until the FIB reader
// gives fcDggInfo and lcbDggInfo, ReadDggInfoLocation reads just the FIB
// fields that lead to them.

#include "Engine/OfficeBinary/OfficeArtBlock.h"

#include <optional>
#include <span>

namespace kelmo {

class DOCOfficeArtContent final {
public:
    DOCOfficeArtContent() = delete;

    struct DggInfoLocation {
        bool fWhichTblStm = false; // "1Table" when set, else "0Table"
        bool fEncrypted = false;
        uint32_t fcDggInfo = 0;
        uint32_t lcbDggInfo = 0; // 0: the document has no drawings
    };
    // From the FIB at the start of the WordDocument stream: none when the
    // stream is too short for the FIB, is not a Word 97-2003 FIB, or its
    // pairs stop before DggInfo.
    static std::optional<DggInfoLocation> ReadDggInfoLocation(std::span<const uint8_t> wordDocument);
    static const char* TableStreamName(const DggInfoLocation& location)
    {
        return location.fWhichTblStm ? "1Table" : "0Table";
    }
    // The drawing group and drawings of the block. Bytes that do not split
    // into those records are given as one last block of the kind expected
    // there, for the reader to refuse. dgglbls receives each drawing's
    // label.
    static std::vector<OfficeArtBlock> SplitContent(std::span<const uint8_t> content, const std::string& streamName,
        uint64_t fc, std::vector<uint8_t>* dgglbls = nullptr);
};

} // namespace kelmo
