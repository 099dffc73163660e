#pragma once

// One adjust handle of a preset shape as the preset definitions compute it:
// the preset's number in the table, where the handle lies and the adjust
// values (KelmoAdjustor) it moves. Point and list are shared, not copied.

#include "Engine/OfficeDocument/Presets/KelmoAdjustmentPoint.h"
#include "Platform/Foundation/Array.h"

#include <cstdint>
#include <utility>

namespace kelmo {

class KelmoAdjustmentHandler final : public Object {
public:
    static Ref<KelmoAdjustmentHandler> Create(
        uint32_t presetShapeId, RefPtr<KelmoAdjustmentPoint> position, RefPtr<MutableArray> adjustors)
    {
        return adoptRef(new KelmoAdjustmentHandler(presetShapeId, std::move(position), std::move(adjustors)));
    }

    uint32_t GetPresetShapeId() const { return m_uiPresetShapeId; }
    // Borrowed; either may be null.
    KelmoAdjustmentPoint* GetPosition() const { return m_pAdjustorHandlerPosition.get(); }
    MutableArray* GetAdjustors() const { return m_pAdjustors.get(); }
    void SetPosition(RefPtr<KelmoAdjustmentPoint> position) { m_pAdjustorHandlerPosition = std::move(position); }
    void SetAdjustors(RefPtr<MutableArray> adjustors) { m_pAdjustors = std::move(adjustors); }

    uint32_t m_uiPresetShapeId;
    RefPtr<KelmoAdjustmentPoint> m_pAdjustorHandlerPosition;
    RefPtr<MutableArray> m_pAdjustors;
    // The shape's adjust values a drag started from, kept by
    // GetPresetShapeAdjustorsForHandleAdjustor so that the corrected position
    // that follows sees the same values for those the handle does not move.
    RefPtr<Array> m_pShapeAdjustors;

private:
    KelmoAdjustmentHandler(
        uint32_t presetShapeId, RefPtr<KelmoAdjustmentPoint> position, RefPtr<MutableArray> adjustors)
        : m_uiPresetShapeId(presetShapeId),
          m_pAdjustorHandlerPosition(std::move(position)),
          m_pAdjustors(std::move(adjustors))
    {
    }
};

} // namespace kelmo
