#pragma once

// The records that the DOC writer builds from a document tree besides the
// property exceptions (CHPX, PAPX): the list tables and the field table.

#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/DOC/SPRM.h"
#include "Engine/DOC/SmallRecords.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

// Where a picture's data went in the data stream, kept by its inline item.
class ImageDataHolder final : public Object {
public:
    static Ref<ImageDataHolder> Create(uint32_t position) { return adoptRef(new ImageDataHolder(position)); }
    uint32_t m_position;

private:
    explicit ImageDataHolder(uint32_t position) : m_position(position) { }
};

// ---- Lists and fields: the table-stream classes ----

// A field character at its cp.
struct FieldTableEntry {
    uint32_t cp = 0;
    FLD fld;
};

// What the writer's walks leave for the file's tables.
struct DOCWriterTables {
    std::vector<LFO> lfos;
    std::vector<LFOData> lfoData;
    std::vector<LSTF> lstfs;
    std::vector<std::u16string> listNames;
    std::vector<DofrRglstsf> rgdofr;
    // The field PLCF: the marks in cp order, then the text length.
    std::vector<FieldTableEntry> fields;
    uint32_t fieldTableEndCp = 0;
};

} // namespace kelmo
