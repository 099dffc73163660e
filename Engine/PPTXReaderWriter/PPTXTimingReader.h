#pragma once

// Reads a slide part's "p:timing" tree into the slide's animation
// timelines: each effect node (a node with a preset class whose behaviours
// target a shape of the part) becomes one Animation, its preset numbers
// decoded into the engine's class, effect number and direction bits, and
// the behaviour that carries the effect's parameters into its animated
// property. The effects of an interactive sequence go into the triggered
// timeline of the shape whose click starts it (a sequence whose trigger is
// not a shape of the part is left out); all others into the main timeline.
//
// The tree is walked with an explicit stack, so nesting depth costs no
// native stack; the timing XML is only read and stays in the part.

#include "Engine/Base/Helpers/QuvStringMap.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Presentation/Animation.h"
#include "Engine/Presentation/SlideBase.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class OpenXMLSetupShapeHelper;

class PPTXTimingReader final {
public:
    PPTXTimingReader() = delete;

    // part: the slide part's tree; shapeMap: the text of each shape's
    // "p:cNvPr" "id" to its drawing object; colours: the part's set-up
    // helper, which resolves scheme colours through the theme and colour
    // map (null: scheme colours read as 0).
    static void SetupPPTXSlideAnimations(
        const XMLDocument& part, SlideBase& slide, const QuvStringMap& shapeMap, OpenXMLSetupShapeHelper* colours);

    // "entr" 0, "emph" 1, "exit" 2, "path" 3, "mediacall" 4, "verb" 5,
    // anything else 0.
    static int32_t ReadPresetClassType(std::u16string_view text);
    // "clickEffect" 0, "withEffect" 1, "afterEffect" 2, "withGroup" 1,
    // "afterGroup" 2, anything else 0.
    static int32_t ReadStartTypeAnimation(std::u16string_view text);
    // The engine effect of a preset id in a class; direction is set only
    // where the preset names one.
    static int32_t DecodeAnimationEfectAndDirectionType(int32_t presetID, int32_t presetClass, uint32_t& direction);
    // Refines the direction from a preset subtype (hasSubtype false: none).
    static void DecodeDirectionType(
        bool hasSubtype, int32_t subtype, int32_t effect, int32_t presetClass, uint32_t& direction);

    // Times: a non-negative decimal integer of milliseconds, held just below
    // indefinite; "indefinite" gives Animation::kIndefinite when allowed,
    // else 0 like any other text.
    static uint32_t ReadMilliseconds(std::u16string_view text, bool allowIndefinite);
    // A time node's repeatCount: thousandths of a run, or "indefinite".
    static float ReadRepeatCount(std::u16string_view text);
    // Sum of two times, held just below indefinite.
    static uint32_t AddMilliseconds(uint32_t a, uint32_t b);
    // The nesting of "p:subTnLst" that the target search follows.
    static constexpr uint32_t kMaxTargetSearchDepth = 32;
};

} // namespace kelmo
