#pragma once

// A master's text styles for one text type (the header's recInstance): a
// paragraph and a character exception for each of up to five outline
// levels. Types above 4 give each level its level number first; a level
// learns that from the state's current master style atom, which the atom
// sets to itself before reading or writing its levels. A count above five
// reads five levels and keeps the rest of the body as read.

#include "Engine/PPT/PPTTextStyleRecordBase.h"
#include "Engine/PPT/TextCFException.h"
#include "Engine/PPT/TextPFException.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

struct TextMasterStyleLevel {
    std::optional<uint16_t> level;
    TextPFException pf;
    TextCFException cf;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper);
    // A level without its number in an atom that needs one writes 0.
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const;
    uint32_t GetLength(bool withLevel) const { return (withLevel ? 2 : 0) + pf.GetLength() + cf.GetLength(); }
    bool Match(const TextMasterStyleLevel& other) const
    {
        return level == other.level && pf.Match(other.pf) && cf.Match(other.cf);
    }
};

class TextMasterStyleAtom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FA3;
    static Ref<TextMasterStyleAtom> Create() { return adoptRef(new TextMasterStyleAtom()); }

    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "TextMasterStyleAtom"; }
    void DescribeLines(std::vector<std::string>& lines) const override;

    // The level of outline index 0 to 4, or null past cLevels.
    TextMasterStyleLevel* GetTextMasterStyleLevel(int32_t index);
    // Levels are numbered on the file for text types above 4.
    bool HasLevelNumbers() const { return rh_.recInstance > 4; }

    uint16_t cLevels = 0;
    std::array<std::optional<TextMasterStyleLevel>, 5> lstLvl;

private:
    TextMasterStyleAtom() : PPTTextStyleRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override;
    // The levels present from the first up to the first absent one.
    uint16_t CountLevels() const;
};

struct TextMasterStyle9Level {
    TextPFException9 pf9;
    TextCFException9 cf9;
};

struct TextMasterStyle10Level {
    TextCFException10 cf10;
};

// The version 9 and 10 extensions of a master's text styles: levels of the
// extension exceptions, written with cLevels as held.
template <typename Level, uint16_t Type, const char* Name>
class TextMasterStyleExtensionAtom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = Type;
    static Ref<TextMasterStyleExtensionAtom> Create() { return adoptRef(new TextMasterStyleExtensionAtom()); }
    const char* GetClassName() const override { return Name; }

    uint16_t cLevels = 0;
    std::array<std::optional<Level>, 5> lstLvl;

private:
    TextMasterStyleExtensionAtom() : PPTTextStyleRecordBase(0, 0, Type) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override;
};

inline constexpr char kTextMasterStyle9AtomName[] = "TextMasterStyle9Atom";
inline constexpr char kTextMasterStyle10AtomName[] = "TextMasterStyle10Atom";
using TextMasterStyle9Atom = TextMasterStyleExtensionAtom<TextMasterStyle9Level, 0x0FAD, kTextMasterStyle9AtomName>;
using TextMasterStyle10Atom = TextMasterStyleExtensionAtom<TextMasterStyle10Level, 0x0FB2, kTextMasterStyle10AtomName>;

} // namespace kelmo
