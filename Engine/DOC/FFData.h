#pragma once

// A legacy form field's data, as a data character in the field's
// instructions points to it in the Data stream (the binary data of a
// NilPICFAndBinData): a version, a bit field (kind, state, sizing), the
// text length and check-box size, the field's name, then a check box's
// or drop-down's default. The later strings (format, help, status,
// macros) and a drop-down's list are not read.

#include <cstdint>
#include <span>
#include <string>

namespace kelmo {

struct FFData {
    static constexpr uint32_t kVersion = 0xFFFFFFFF;
    // Kinds of iType.
    static constexpr uint8_t kText = 0;
    static constexpr uint8_t kCheckBox = 1;
    static constexpr uint8_t kDropDown = 2;
    // A check box's iRes that leaves its state to wDef.
    static constexpr uint8_t kStateFromDefault = 25;

    uint8_t iType = 0;
    // A check box's state (0 or 1, kStateFromDefault for its default), a
    // drop-down's chosen entry.
    uint8_t iRes = 0;
    bool fOwnHelp = false;
    bool fOwnStat = false;
    bool fProt = false;
    // A check box sized by hps (1), or by the text it stands in (0).
    bool iSize = false;
    uint8_t iTypeTxt = 0;
    bool fRecalc = false;
    bool fHasListBox = false;
    uint16_t cch = 0;
    // A check box's size in half-points.
    uint16_t hps = 0;
    std::u16string xstzName;
    // A check box's default state (non-zero checked), a drop-down's
    // default entry; 0 for a text field, which has none.
    uint16_t wDef = 0;

    // From the record's binary data: false for another version or data
    // that ends before the default.
    bool Read(std::span<const uint8_t> data);
};

} // namespace kelmo
