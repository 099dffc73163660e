#pragma once

// The style sheet of a DOC file: its header (STSHI) and one style
// definition (DOC_STD) per style index (istd). A definition holds the fixed
// part (StdfBase, and StdfPost2000 when the file's fixed part has room for
// it), the name and the UPXs its kind calls for (table 3; paragraph 1, 3, 4;
// character 1, 2, 3). Bytes a slot holds past those parts are kept and
// written back. A named style of the model links to its definition by
// istd and sti (0x0FFE for a user style).

#include "Engine/DOC/FKP.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

// The thirteen style flags, bit 0 first.
struct GRFSTD {
    enum : uint16_t {
        fAutoRedef = 1 << 0,
        fHidden = 1 << 1,
        f97LidsSet = 1 << 2,
        fCopyLang = 1 << 3,
        fPersonalCompose = 1 << 4,
        fPersonalReply = 1 << 5,
        fPersonal = 1 << 6,
        fNoHtmlExport = 1 << 7,
        fSemiHidden = 1 << 8,
        fLocked = 1 << 9,
        fInternalUse = 1 << 10,
        fUnhideWhenUsed = 1 << 11,
        fQFormat = 1 << 12,
    };
    static constexpr uint16_t kMask = 0x1FFF;
    uint16_t m_flags = 0;
    bool operator==(const GRFSTD&) const = default;
};

struct StdfBase {
    uint16_t sti = 0; // 12 bits
    bool fInvalHeight = false;
    uint16_t stk = 0; // 4 bits: 1 paragraph, 2 character, 3 table, 4 numbering
    uint16_t istdBase = 0; // 12 bits, 4095 none
    uint16_t cupx = 0; // 4 bits
    uint16_t istdNext = 0; // 12 bits
    uint16_t bchUpe = 0; // the slot's size, set by each write
    GRFSTD grfstd;
    static constexpr uint32_t kLength = 10;
    bool operator==(const StdfBase&) const = default;
};

struct StdfPost2000 {
    uint16_t istdLink = 0; // 12 bits
    bool fHasOriginalStyle = false;
    uint32_t rsid = 0;
    uint16_t iPriority = 0; // 12 bits
    static constexpr uint32_t kLength = 8;
    bool operator==(const StdfPost2000&) const = default;
};

class DOC_STD final : public Object {
public:
    static constexpr uint16_t kUserStyle = 0x0FFE;
    static constexpr uint16_t kNoStyle = 4095;
    // The largest definition a slot's signed 16-bit size holds.
    static constexpr uint32_t kMaxDefinition = 0x7FFF;

    static Ref<DOC_STD> Create(uint16_t istd, uint16_t sti)
    {
        Ref<DOC_STD> std = adoptRef(new DOC_STD(istd));
        std->stdfBase.sti = sti;
        return std;
    }

    uint16_t GetIstd() const { return m_istd; }
    uint16_t GetSti() const { return stdfBase.sti; }
    // The UPX kinds of the style kind, in file order (3 table, 1 paragraph,
    // 2 character).
    std::vector<int> GetUPXKinds() const;
    UPX* GetUPX(int kind) const;
    void SetUPX(int kind, RefPtr<UPX> upx);
    // The definition's size as written (the slot's size word).
    uint32_t GetDefinitionLength() const;
    bool Match(const DOC_STD& other) const;
    static bool MatchUPX(const UPX* a, const UPX* b);

    StdfBase stdfBase;
    std::optional<StdfPost2000> stdfPost2000;
    std::u16string m_psName;
    RefPtr<UPX> m_pTableUPX;
    RefPtr<UPX> m_pParagraphUPX;
    RefPtr<UPX> m_pCharacterUPX;
    // What the slot holds past its parts (for example a revision UPX),
    // written back after them.
    std::vector<uint8_t> m_pExtraData;

private:
    explicit DOC_STD(uint16_t istd) : m_istd(istd) { }
    uint16_t m_istd;
};

class STSHI final : public Object {
public:
    static Ref<STSHI> Create() { return adoptRef(new STSHI()); }
    bool Match(const STSHI& other) const;

    uint16_t cstd = 0;
    uint16_t cbSTDBaseInFile = 0;
    bool fStdStylenamesWritten = false;
    uint16_t stiMaxWhenSaved = 0;
    uint16_t istdMaxFixedWhenSaved = 0;
    uint16_t nVerBuiltInNamesWhenSaved = 0;
    uint16_t ftcAsci = 0, ftcFE = 0, ftcOther = 0;
    std::vector<uint32_t> m_pGrflsdOrLocked;
    int32_t cbGrpPrl_grpprlChpStandard = 0;
    std::vector<uint8_t> grpprl_grpprlChpStandard;
    int32_t cbGrpPrl_grpprlPapStandard = 0;
    std::vector<uint8_t> grpprl_grpprlPapStandard;
    // The STSHI size read (cbStshi), and the bytes past the parts it names.
    uint16_t m_usSizeRead = 0;
    std::vector<uint8_t> m_pExtraData;

private:
    STSHI() = default;
};

} // namespace kelmo
