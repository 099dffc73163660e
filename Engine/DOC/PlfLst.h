#pragma once

// The list tables of the table stream. PlfLst: cLst, then cLst LSTFs; the
// levels of every list follow, one LVL for a simple list and nine for any
// other (outside lcbPlfLst as Word writes them, inside it as some writers
// do). PlfLfo: lfoMac, lfoMac LFOs, then an LFOData per LFO with its
// level overrides. Flag bytes and words are kept whole, so bits not named
// here come back as read.

#include "Engine/DOC/DOCTableStructure.h"
#include "Engine/DOC/SPRM.h"

#include <optional>
#include <string>

namespace kelmo {

class BaseBinaryInputStream;

// A level's fixed part, 28 bytes.
struct LVLF {
    static constexpr uint32_t kLength = 28;
    int32_t iStartAt = 1;
    uint8_t nfc = 0;
    // jc bits 0-1, fLegal 2, fNoRestart 3, fIndentSav 4, fConverted 5,
    // fTentative 7.
    uint8_t m_ucFlags = 0;
    uint8_t rgbxchNums[9] = {};
    uint8_t ixchFollow = 0;
    int32_t dxaIndentSav = 0;
    uint32_t m_ulReserved = 0;
    uint8_t cbGrpprlChpx = 0;
    uint8_t cbGrpprlPapx = 0;
    uint8_t ilvlRestartLim = 0;
    uint8_t grfhic = 0;

    bool fIndentSav() const { return m_ucFlags & 0x10; }
    void SetIndentSav(bool value) { m_ucFlags = static_cast<uint8_t>(value ? m_ucFlags | 0x10 : m_ucFlags & ~0x10); }
    void Read(BaseBinaryInputStream& stream);
    void Write(DOCWriter& out) const;
    bool Match(const LVLF& other) const;
};

// One level: its LVLF, paragraph and character modifiers, number text
// (characters 0-8 stand for the numbers of levels 0-8).
struct LVL {
    // Each modifier list is counted by one byte.
    static constexpr uint32_t kMaxGrpprl = 255;
    LVLF lvlf;
    SPRMList grpprlPapx;
    SPRMList grpprlChpx;
    std::u16string xst;
    // The modifier bytes as read when they do not split into whole
    // modifiers that write back the same (then the lists are empty).
    std::optional<std::vector<uint8_t>> m_rawPapx;
    std::optional<std::vector<uint8_t>> m_rawChpx;

    // Read Error where the level runs past the stream.
    void Read(BaseBinaryInputStream& stream);
    // False when a modifier list passes 255 bytes or the text 65,535 units:
    // the counts could not say them.
    bool Write(DOCWriter& out) const;
    bool Match(const LVL& other) const;
};

// One list, 28 bytes, with its levels.
struct LSTF {
    static constexpr uint32_t kLength = 28;
    uint32_t lsid = 0;
    uint32_t tplc = 1;
    uint16_t rgistdPara[9] = { 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF };
    // fSimpleList bit 0, fAutoNum bit 2, fHybrid bit 4.
    uint8_t m_ucFlags = 0;
    uint8_t grfhic = 0;
    std::vector<LVL> levels;

    bool fSimpleList() const { return m_ucFlags & 0x01; }
    bool fHybrid() const { return m_ucFlags & 0x10; }
    void SetSimpleList(bool value) { m_ucFlags = static_cast<uint8_t>(value ? m_ucFlags | 1 : m_ucFlags & ~1); }
    void SetHybrid(bool value) { m_ucFlags = static_cast<uint8_t>(value ? m_ucFlags | 0x10 : m_ucFlags & ~0x10); }
    uint32_t GetLevelCount() const { return fSimpleList() ? 1 : 9; }
};

class PlfLst final : public DOCTableStructure {
public:
    static Ref<PlfLst> Create() { return adoptRef(new PlfLst()); }
    // The LSTFs, and the levels too when the view holds more than them.
    bool Read(MemoryInputStream& view) override;
    // The levels that follow the table outside its lcb: answers the bytes
    // they take (Read Error when they run past the stream).
    uint32_t ReadLevels(BaseBinaryInputStream& stream);
    // The table (what lcbPlfLst counts), then the levels.
    bool Write(BaseBinaryOutputStream& stream) const override;
    bool WriteTable(BaseBinaryOutputStream& stream) const;
    bool WriteLevels(BaseBinaryOutputStream& stream) const;
    const char* GetClassName() const override { return "PlfLst"; }
    const LSTF* FindLSTF(uint32_t lsid) const;
    bool Match(const PlfLst& other) const;

    std::vector<LSTF> rgLstf;
    // Whether the file's lcb counted the levels.
    bool m_bLevelsInLcb = false;
    bool m_bLevelsRead = false;

private:
    PlfLst() = default;
};

struct LFO {
    static constexpr uint32_t kLength = 16;
    uint32_t lsid = 0;
    uint32_t m_ulUnused1 = 0;
    uint32_t m_ulUnused2 = 0;
    uint8_t clfolvl = 0;
    uint8_t ibstFltAutoNum = 0;
    uint8_t grfhic = 0;
    uint8_t m_ucUnused3 = 0;
};

// One level override: a start number, a whole level, or both.
struct LFOLVL {
    int32_t iStartAt = 0;
    // iLvl bits 0-3, fStartAt bit 4, fFormatting bit 5, grfhic bits 6-13.
    uint32_t m_ulFlags = 0;
    std::optional<LVL> lvl;

    uint32_t iLvl() const { return m_ulFlags & 0x0F; }
    bool fStartAt() const { return m_ulFlags & 0x10; }
    bool fFormatting() const { return m_ulFlags & 0x20; }
    uint8_t grfhic() const { return static_cast<uint8_t>(m_ulFlags >> 6); }
};

struct LFOData {
    uint32_t cp = 0xFFFFFFFF;
    std::vector<LFOLVL> rgLfoLvl;
};

class PlfLfo final : public DOCTableStructure {
public:
    static Ref<PlfLfo> Create() { return adoptRef(new PlfLfo()); }
    bool Read(MemoryInputStream& view) override;
    // False when an LFO's clfolvl does not count its overrides.
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return "PlfLfo"; }
    bool Match(const PlfLfo& other) const;

    std::vector<LFO> rgLfo;
    std::vector<LFOData> rgLfoData;
    std::vector<uint8_t> m_pTrailing;

private:
    PlfLfo() = default;
};

// An entry of the document-format revision list: a list's index and the
// style defining it.
struct Lstsf {
    static constexpr uint32_t kLength = 4;
    uint16_t ilst = 0;
    // istdList bits 0-11, fStyleDef bit 12.
    uint16_t m_usFlags = 0;
    static Lstsf init(uint16_t ilst, uint16_t istdList, bool styleDef)
    {
        return { ilst, static_cast<uint16_t>((istdList & 0x0FFF) | (styleDef ? 0x1000 : 0)) };
    }
    uint16_t istdList() const { return m_usFlags & 0x0FFF; }
    bool fStyleDef() const { return m_usFlags & 0x1000; }
};

} // namespace kelmo
