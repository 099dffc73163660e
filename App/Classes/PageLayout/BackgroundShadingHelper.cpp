#include "App/Classes/PageLayout/BackgroundShadingHelper.h"

#include "App/Classes/PageLayout/CharacterStyleHelper.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/Document/Styles/DocumentShading.h"

namespace kelmo {

namespace {

// The foreground's share of each pattern, by the shading type's number
// (clear 0, the pctN kinds, solid 30); the hatched kinds show the
// background.
double ForegroundShare(int32_t type)
{
    static const double kShares[DocumentShading::kMaxShadingType + 1]
        = { 0, 0, 0, 0, 0, 0, 0.10, 0.125, 0.15, 0.20, 0.25, 0.30, 0.35, 0.375, 0.40, 0.45, 0.05, 0.50, 0.55, 0.60,
              0.625, 0.65, 0.70, 0.75, 0.80, 0.85, 0.875, 0.90, 0.95, 0, 1, 0, 0, 0, 0, 0, 0, 0 };
    return type >= 0 && type <= DocumentShading::kMaxShadingType ? kShares[type] : 0;
}

} // namespace

std::optional<GraphicsColor> BackgroundShadingHelper::colorOfShading(const DocumentShading* shading)
{
    if (!shading)
        return std::nullopt;
    const double share = ForegroundShare(shading->GetShadingType());
    const KelmoColor* back = shading->GetBackgroundColor();
    const KelmoColor* fore = shading->GetForegroundColor();
    const bool hasBack = back && !back->GetIsAuto();
    if (share == 0 && !hasBack)
        return std::nullopt;
    const GraphicsColor b
        = hasBack ? CharacterStyleHelper::ColorFromRGBA(back->GetColor_() | 0xFF) : GraphicsColor { 1, 1, 1, 1 };
    const GraphicsColor f = fore && !fore->GetIsAuto() ? CharacterStyleHelper::ColorFromRGBA(fore->GetColor_() | 0xFF)
                                                       : GraphicsColor { 0, 0, 0, 1 };
    return GraphicsColor { b.red + (f.red - b.red) * share, b.green + (f.green - b.green) * share,
        b.blue + (f.blue - b.blue) * share, 1 };
}

void BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(
    const DocumentShading* shading, const GraphicsRect& rect, GraphicsContext& context)
{
    const std::optional<GraphicsColor> colour = colorOfShading(shading);
    if (!colour || rect.IsEmpty())
        return;
    context.SaveState();
    context.SetFillColor(*colour);
    context.FillRect(rect);
    context.RestoreState();
}

} // namespace kelmo
