#pragma once

// One field of a paragraph-style edit as the backing receives it: which
// property, set or cleared, and its value. A paragraph-style edit hands
// its backing the whole list in one call, in the order the fields are
// decided; lengths are twips already clamped to 16 bits, never wrapped.

#include "Platform/Foundation/Object.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kelmo {

struct ParagraphFieldWrite {
    enum Field : int32_t {
        kList, // value: list style (1 bulleted, 2 numbered), object: the list information
        kNoList,
        kLevel, // value: list level 0-8
        kAlignment, // value: alignment
        kLeftMargin, // value: twips
        kRightMargin,
        kSpaceAbove,
        kSpaceBelow,
        kFirstLineIndent,
        kLineSpacing, // value: type; number: multiplier (type 0) or twentieths of a point
        kNoSpaceSameStyle, // value: 0 or 1
        kTabStops, // object: the tab information, or none
        kShading, // object: the DocumentShading; clear: no shading of its own
    };
    Field field = kAlignment;
    bool clear = false;
    int32_t value = 0;
    double number = 0;
    // Borrowed for the duration of the call.
    const Object* object = nullptr;

    // The backing operation's name ("SetParagraphSpaceBelow",
    // "ClearParagraphLeftMargin"...).
    const char* Name() const;
};

using ParagraphFieldWrites = std::vector<ParagraphFieldWrite>;

// Inches as twips, rounded half away from zero and held to 16-bit signed
// (a NaN is 0).
inline int32_t InchesToTwips16(double inches)
{
    if (std::isnan(inches))
        return 0;
    double twips = std::round(inches * 1440.0);
    if (twips > 32767.0)
        return 32767;
    if (twips < -32768.0)
        return -32768;
    return static_cast<int32_t>(twips);
}

inline const char* ParagraphFieldWrite::Name() const
{
    switch (field) {
    case kList:
        return "SetParagraphList";
    case kNoList:
        return "SetParagraphNoList";
    case kLevel:
        return "SetParagraphLevel";
    case kAlignment:
        return clear ? "ClearParagraphAlignment" : "SetParagraphAlignment";
    case kLeftMargin:
        return clear ? "ClearParagraphLeftMargin" : "SetParagraphLeftMargin";
    case kRightMargin:
        return clear ? "ClearParagraphRightMargin" : "SetParagraphRightMargin";
    case kSpaceAbove:
        return clear ? "ClearParagraphSpaceAbove" : "SetParagraphSpaceAbove";
    case kSpaceBelow:
        return clear ? "ClearParagraphSpaceBelow" : "SetParagraphSpaceBelow";
    case kFirstLineIndent:
        return clear ? "ClearParagraphFirstLeftIndent" : "SetParagraphFirstLeftIndent";
    case kLineSpacing:
        return "SetParagraphLineSpacing";
    case kNoSpaceSameStyle:
        return clear ? "ClearParagraphNoSpaceWhenAdjacentSameStyle" : "SetParagraphNoSpaceWhenAdjacentSameStyle";
    case kTabStops:
        return "SetParagraphTabStops";
    case kShading:
        return clear ? "ClearParagraphShading" : "SetParagraphShading";
    }
    return "?";
}

} // namespace kelmo
