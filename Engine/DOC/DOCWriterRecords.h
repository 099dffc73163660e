#pragma once

// The formatting records that the DOC writer builds from a document tree:
// character and paragraph property runs over file positions, the list
// tables and the field table. Property modifiers are kept as the bytes of
// a grpprl: the 16-bit sprm, then its operand, whose size the sprm's spra
// bits give (a length byte first for variable operands).

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

// A grpprl under construction.
class DOCPropertyModifiers {
public:
    // Operand sizes by spra: 1, 1, 2, 4, 2, 2, variable, 3 bytes.
    static uint32_t OperandSize(uint16_t sprm);
    // A fixed-size operand from the low bytes of value (little-endian).
    void AddSprm(uint16_t sprm, uint32_t value);
    // A variable operand: its length byte, then the bytes (at most 255).
    void AddSprmBytes(uint16_t sprm, const std::vector<uint8_t>& operand);
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
    bool IsEmpty() const { return m_bytes.empty(); }
    // Whether a modifier with the sprm is present (walking the grpprl).
    bool HasSprm(uint16_t sprm) const;
    // The operand of the first modifier with the sprm as an integer (the
    // fixed sizes), or none.
    bool GetSprm(uint16_t sprm, uint32_t* value) const;

private:
    std::vector<uint8_t> m_bytes;
};

// Character properties of the file bytes [fcFirst, fcLim).
struct CHPX {
    uint32_t fcFirst = 0;
    uint32_t fcLim = 0;
    DOCPropertyModifiers modifiers;
};

// Paragraph properties of the file bytes [fcFirst, fcLim); shared with the
// paragraph it was made for (its save/load cookie), so later walks add to
// it.
class PAPX final : public Object {
public:
    static Ref<PAPX> Create(uint32_t fcFirst) { return adoptRef(new PAPX(fcFirst)); }
    uint32_t fcFirst;
    uint32_t fcLim;
    uint16_t istd = 0;
    DOCPropertyModifiers modifiers;

private:
    explicit PAPX(uint32_t first) : fcFirst(first), fcLim(first) { }
};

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
    DOCPropertyModifiers grpprlPapx;
    DOCPropertyModifiers grpprlChpx;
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
