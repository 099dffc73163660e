/*
 * Turns the numbers an animation carries into localisation keys, and an effect key into English
 * text. An effect number indexes one table directly, with the direction bits consulted for just
 * one number; the way from key to text searches the same table. Start types and preset classes go
 * through plain switches. Nothing here keeps state, and a value without a name gives an empty
 * view. The views refer to string literals, so they stay valid for the whole run.
 */
#include "Engine/Presentation/AnimationNames.h"

namespace kelmo {

namespace {

// Both pointers are null in a row that only holds a number's place. The text can't be derived from
// the key: AE_Revolve reads "Center Revolve".
struct AnimationEffectName {
    const char16_t* key;
    const char16_t* text;
};

// Indexed by effect number; 57 Ascend has its Descend apart.
const AnimationEffectName kAnimationEffectNames[] = {
    { u"AE_Appear", u"Appear" },
    { u"AE_Disappear", u"Disappear" },
    { u"AE_Blinds", u"Blinds" },
    { u"AE_Box", u"Box" },
    { u"AE_Change_Font", u"Change Font" },
    { u"AE_Change_Font_Color", u"Change Font Color" },
    { u"AE_Change_Font_Size", u"Change Font Size" },
    { u"AE_Change_Font_Style", u"Change Font Style" },
    { u"AE_Checkerboard", u"Checkerboard" },
    { u"AE_Crawl", u"Crawl" },
    { u"AE_Crescent_Moon", u"Crescent Moon" },
    { u"AE_Diamond", u"Diamond" },
    { u"AE_Dissolve", u"Dissolve" },
    { u"AE_Equal_Triangle", u"Equal Triangle" },
    { u"AE_Fly_In", u"Fly In" },
    { u"AE_Fly_Out", u"Fly Out" },
    { u"AE_Football", u"Football" },
    { u"AE_4_Point_Star", u"4 Point Star" },
    { u"AE_5_Point_Star", u"5 Point Star" },
    { u"AE_6_Point_Star", u"6 Point Star" },
    { u"AE_8_Point_Star", u"8 Point Star" },
    { u"AE_Heart", u"Heart" },
    { u"AE_Hexagon", u"Hexagon" },
    { u"AE_Light_Speed", u"Light Speed" },
    { u"AE_Octagon", u"Octagon" },
    { u"AE_Parallelogram", u"Parallelogram" },
    { u"AE_Peek", u"Peek" },
    { u"AE_Peek_In", u"Peek In" },
    { u"AE_Peek_Out", u"Peek Out" },
    { u"AE_Pentagon", u"Pentagon" },
    { u"AE_Plus", u"Plus" },
    { u"AE_Random_Bars", u"Random Bars" },
    { u"AE_Random_Effects", u"Random Effects" },
    { u"AE_Square", u"Square" },
    { u"AE_Circle", u"Circle" },
    { u"AE_Split", u"Split" },
    { u"AE_Strips", u"Strips" },
    { u"AE_Trapezoid", u"Trapezoid" },
    { u"AE_Wedge", u"Wedge" },
    { u"AE_Wheel", u"Wheel" },
    { u"AE_Wipe", u"Wipe" },
    { u"AE_Teardrop", u"Teardrop" },
    { u"AE_Thin_Line", u"Thin Line" },
    { u"AE_Triangle", u"Triangle" },
    { u"AE_Expand", u"Expand" },
    { u"AE_Contract", u"Contract" },
    { u"AE_Bold_Flash", u"Bold Flash" },
    { u"AE_Brush_On_Color", u"Brush On Color" },
    { u"AE_Brush_On_Underline", u"Brush On Underline" },
    { u"AE_Fade", u"Fade" },
    { u"AE_Faded_Swivel", u"Faded Swivel" },
    { u"AE_Faded_Zoom", u"Faded Zoom" },
    { u"AE_Change_Fill_Color", u"Change Fill Color" },
    { u"AE_Flash_Bulb", u"Flash Bulb" },
    { u"AE_Change_Line_Color", u"Change Line Color" },
    { u"AE_Color_Reveal", u"Color Reveal" },
    { u"AE_Color_Wave", u"Color Wave" },
    { u"AE_Ascend", u"Ascend" },
    { u"AE_Revolve", u"Center Revolve" },
    { u"AE_Ease", u"Ease" },
    { u"AE_Float", u"Float" },
    { u"AE_Grow", u"Grow" },
    { u"AE_Grow_Shrink", u"Grow/Shrink" },
    { u"AE_Grow_and_Turn", u"Grow and Turn" },
    { u"AE_Grow_With_Color", u"Grow With Color" },
    { u"AE_Rise_Up", u"Rise Up" },
    { u"AE_Shimmer", u"Shimmer" },
    { u"AE_Sink_Down", u"Sink Down" },
    { u"AE_Spinner", u"Spinner" },
    { u"AE_Spin", u"Spin" },
    { u"AE_Stretch", u"Stretch" },
    { u"AE_Transparency", u"Transparency" },
    { u"AE_Compress", u"Compress" },
    { u"AE_Complementary_Color", u"Complementary Color" },
    { u"AE_Complementary_Color_2", u"Complementary Color 2" },
    { u"AE_Contrasting_Color", u"Contrasting Color" },
    { u"AE_Darken", u"Darken" },
    { u"AE_Desaturate", u"Desaturate" },
    { u"AE_Lighten", u"Lighten" },
    { u"AE_Color_Blend", u"Color Blend" },
    { u"AE_Flash_Once", u"Flash Once" },
    { u"AE_Flicker", u"Flicker" },
    { u"AE_Teeter", u"Teeter" },
    { u"AE_Blink", u"Blink" },
    { u"AE_Unfold", u"Unfold" },
    { u"AE_Zoom", u"Zoom" },
    { u"AE_Arc", u"Arc" },
    { u"AE_Boomerang", u"Boomerang" },
    { u"AE_Bounce", u"Bounce" },
    { u"AE_Blast", u"Blast" },
    { u"AE_Bold_Reveal", u"Bold Reveal" },
    { u"AE_Credits", u"Credits" },
    { u"AE_Curve", u"Curve" },
    { nullptr, nullptr },
    { u"AE_Flip", u"Flip" },
    { u"AE_Fold", u"Fold" },
    { u"AE_Glide", u"Glide" },
    { u"AE_Pinwheel", u"Pinwheel" },
    { u"AE_Sling", u"Sling" },
    { u"AE_Spiral", u"Spiral" },
    { u"AE_Style_Emphasis", u"Style Emphasis" },
    { u"AE_Swish", u"Swish" },
    { u"AE_Swivel", u"Swivel" },
    { u"AE_Wave", u"Wave" },
    { u"AE_Whip", u"Whip" },
    { u"AE_Zip", u"Zip" },
    { u"AE_Bounced", u"Bounced" },
    { u"AE_Curvy", u"Curvy" },
    { u"AE_Decaying_Wave", u"Decaying Wave" },
    { u"AE_Diagonal", u"Diagonal" },
    { u"AE_Funnel", u"Funnel" },
    { u"AE_Heart_Beat", u"Heart Beat" },
    { u"AE_Path_Line", u"Path Line" },
    { u"AE_Sine_Wave", u"Sine Wave" },
    { u"AE_Spring", u"Spring" },
    { u"AE_Stairs", u"Stairs" },
    { u"AE_S_Curve", u"S Curve" },
    { u"AE_Turn", u"Turn" },
    { u"AE_Zigzag", u"Zigzag" },
    { u"AE_Bean", u"Bean" },
    { u"AE_Buzz_Saw", u"Buzz Saw" },
    { u"AE_Curved_Square", u"Curved Square" },
    { u"AE_Curved_X", u"Curved X" },
    { u"AE_Curvy_Star", u"Curvy Star" },
    { u"AE_Figure_8", u"Figure 8" },
    { u"AE_Inverted_Square", u"Inverted Square" },
    { u"AE_Inverted_Triangle", u"Inverted Triangle" },
    { u"AE_Loop_The_Loop", u"Loop The Loop" },
    { u"AE_Neutron", u"Neutron" },
    { u"AE_Peanut", u"Peanut" },
    { u"AE_Pointy_Star", u"Pointy Star" },
    { u"AE_Swoosh", u"Swoosh" },
    { u"AE_Play", u"Play" },
    { u"AE_Pause", u"Pause" },
    { u"AE_Stop", u"Stop" },
    { u"AE_Custom", u"Custom" },
};

// Kept out of the table because a row's position is its effect number and this name shares 57 with
// Ascend; a row inserted there would renumber the later effects.
constexpr AnimationEffectName kAnimationDescendName = { u"AE_Descend", u"Descend" };

} // namespace

// Goes by number alone except for 57, where direction 0x2 gives AE_Descend, while 0x1 or 0 gives
// AE_Ascend.
std::u16string_view AnimationNames::EffectKey(int32_t effect, uint32_t direction)
{
    // Keeps the index inside the table, whose 136 rows match 0 to kLastEffect (135). Change the
    // two together, or the lookup reads past the end or never reaches the new rows.
    if (effect < 0 || effect > kLastEffect)
        return {};
    // Tests the one bit kDirBottom, so a combined value such as 0x6 (bottom and left) also gives
    // Descend.
    if (effect == 57 && (direction & 0x2) != 0)
        return kAnimationDescendName.key;
    const char16_t* key = kAnimationEffectNames[effect].key;
    // Row 93 has a null key, and building a view from a null pointer is undefined, since it has to
    // measure the string.
    return key ? std::u16string_view(key) : std::u16string_view();
}

// Compares contents rather than pointers, so a key built elsewhere matches too, but it must match
// exactly, case included.
std::u16string_view AnimationNames::EffectText(std::u16string_view key)
{
    // The loop below can't find this key, as it has no row.
    if (key == kAnimationDescendName.key)
        return kAnimationDescendName.text;
    for (const AnimationEffectName& name : kAnimationEffectNames) {
        // The null test comes first so that the comparison never measures row 93's null pointer.
        if (name.key && key == name.key)
            return name.text;
    }
    // An empty key ends up here as well, since no row has an empty one.
    return {};
}

// The cases are Animation's start types. An Animation whose start type was never set holds 0, so
// it reads as AST_OnClick.
std::u16string_view AnimationNames::StartTypeKey(int32_t startType)
{
    switch (startType) {
    case 0:
        return u"AST_OnClick";
    case 1:
        return u"AST_WithPrevious";
    case 2:
        return u"AST_AfterPrevious";
    default:
        return {};
    }
}

// The cases are Animation's preset classes; 0 is a real class, so one never set gives
// APC_Entrance, not an empty view.
std::u16string_view AnimationNames::PresetClassKey(int32_t presetClass)
{
    switch (presetClass) {
    case 0:
        return u"APC_Entrance";
    case 1:
        return u"APC_Emphasis";
    case 2:
        return u"APC_Exit";
    case 3:
        return u"APC_MotionPath";
    case 4:
        return u"APC_MediaCall";
    case 5:
        return u"APC_Verb";
    default:
        return {};
    }
}

} // namespace kelmo
