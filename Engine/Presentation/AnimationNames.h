#pragma once

// The names of the animation numberings: the localisation keys the player
// shows ("AE_" effects, "AST_" start types, "APC_" preset classes) and our
// English texts for them.

#include <cstdint>
#include <string_view>

namespace kelmo {

class AnimationNames final {
public:
    AnimationNames() = delete;

    // The key of an effect number; effect 57 is "AE_Descend" for the
    // direction bit bottom and "AE_Ascend" otherwise. Empty for a number
    // without a key (93, or outside 0 to 135).
    static std::u16string_view EffectKey(int32_t effect, uint32_t direction);
    // The English text behind an effect key; empty for an unknown key.
    static std::u16string_view EffectText(std::u16string_view key);
    // "AST_OnClick", "AST_WithPrevious", "AST_AfterPrevious"; empty otherwise.
    static std::u16string_view StartTypeKey(int32_t startType);
    // "APC_Entrance" ... "APC_Verb"; empty otherwise.
    static std::u16string_view PresetClassKey(int32_t presetClass);
    // The last effect number.
    static constexpr int32_t kLastEffect = 135;
};

} // namespace kelmo
