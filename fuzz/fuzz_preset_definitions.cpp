// Reads preset geometry definitions from arbitrary bytes and evaluates each
// one that loads: paths at a few sizes (collapsed and huge ones included),
// with and without adjust values, every connection site and every handle's
// guide names. Guides that refer to themselves or to each other, missing
// attributes and bad XML must end in a null or in plain numbers.

#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Platform/Foundation/Data.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>

using namespace kelmo;

namespace {

void Evaluate(const PresetShapeDefinition& definition, const Array* adjustors)
{
    const double sizes[][2] = { { 1, 1 }, { 200, 100 }, { 0, 50 }, { 1e300, std::numeric_limits<double>::quiet_NaN() } };
    for (const auto& size : sizes) {
        Ref<MutableArray> paths = PresetShapeDefinitionsHelper::GetShapePathsForAdjustors_(definition, size[0], size[1], adjustors);
        for (uint32_t i = 0; i < paths->Count(); ++i) {
            const KelmoPath* path = paths->At<KelmoPath>(i);
            if (!path)
                std::abort();
            for (uint32_t j = 0; j < path->GetPathPointCount(); ++j) {
                if (!path->GetPathPoint(j))
                    std::abort();
            }
        }
        for (uint32_t site = 0; site < definition.m_pConnectionList.size(); ++site) {
            double x = 0, y = 0, angle = 0;
            PresetShapeDefinitionsHelper::GetConnectionSite(definition, site, adjustors, size[0], size[1], &x, &y, &angle);
        }
    }
    for (const RefPtr<AdjustorHandleBase>& handle : definition.m_pAdjustorHandleList) {
        if (!handle)
            continue;
        PresetShapeDefinitionsHelper::ResolveArgumentValueWithAdjustors(handle->GetPositionXName(), definition, adjustors);
        PresetShapeDefinitionsHelper::ResolveArgumentValueWithAdjustors(handle->GetPositionYName(), definition, adjustors);
        PresetShapeDefinitionsHelper::ResolveArgumentValueWithAdjustors(handle->m_psMinAdj1.get(), definition, adjustors);
        PresetShapeDefinitionsHelper::ResolveArgumentValueWithAdjustors(handle->m_psMaxAdj2.get(), definition, adjustors);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<Data> bytes = Data::Create(std::span<const uint8_t>(data, size));
    RefPtr<MutableArray> definitions = PresetShapeDefinitionsHelper::ReadPresetDefinitionsFromStream_(bytes.get());
    if (!definitions)
        return 0;
    Ref<MutableArray> adjustors = MutableArray::Create();
    adjustors->Add(RefPtr<Object>(KelmoAdjustor::Create(0, 1e308)));
    adjustors->Add(RefPtr<Object>(KelmoAdjustor::Create(1, -25000)));
    adjustors->Add(nullptr);
    adjustors->Add(RefPtr<Object>(KelmoAdjustor::Create(12, std::numeric_limits<double>::quiet_NaN())));
    adjustors->Add(RefPtr<Object>(KelmoAdjustor::Create(99, 5)));
    // Each definition is evaluated many times over; a handful reaches every
    // code path, and a cap keeps one large input from taking minutes.
    const uint32_t count = definitions->Count() < 64 ? definitions->Count() : 64;
    for (uint32_t i = 0; i < count; ++i) {
        const PresetShapeDefinition* definition = definitions->At<PresetShapeDefinition>(i);
        if (!definition)
            std::abort();
        Evaluate(*definition, nullptr);
        Evaluate(*definition, adjustors.get());
    }
    return 0;
}
