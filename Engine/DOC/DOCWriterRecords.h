#pragma once

// The records that the DOC writer builds from a document tree besides the
// property exceptions (CHPX, PAPX): the list tables and the field table.

#include "Engine/DOC/SPRM.h"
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

// ---- Lists ----

struct LVL {
    int32_t iStartAt = 1;
    uint8_t nfc = 0;
    bool fIndentSav = false;
    int32_t dxaIndentSav = 0;
    uint8_t rgbxchNums[9] = {};
    SPRMList grpprlPapx;
    SPRMList grpprlChpx;
    std::u16string xst;
};

struct LSTF {
    uint32_t lsid = 0;
    bool fSimpleList = false;
    bool fHybrid = false;
    std::vector<LVL> levels;
};

struct LFO {
    uint32_t lsid = 0;
    uint8_t clfolvl = 0;
    uint8_t ibstFltAutoNum = 0;
    uint8_t grfhic = 0;
};

struct LFOData {
    uint32_t cp = 0xFFFFFFFF;
};

struct Lstsf {
    uint16_t ilst = 0;
    uint16_t istdList = 0;
    bool fStyleDef = false;
};

struct DofrRglstsf {
    std::vector<Lstsf> lstsfs;
};

// ---- Fields ----

struct FLD {
    uint8_t ch = 0;
    uint8_t flt = 0;
};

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
