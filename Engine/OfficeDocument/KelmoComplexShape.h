#pragma once

// A preset shape: a preset name and its adjust values. Its paths are the
// preset's geometry, evaluated again each time they are asked for.
//
// Binary form, after the graphic object's: the preset name (string form),
// the adjust-value count (u32) and the values (12 bytes each).

#include "Engine/OfficeDocument/KelmoAdjustor.h"
#include "Engine/OfficeDocument/KelmoGraphicObjectBase.h"

namespace kelmo {

class KelmoComplexShape : public KelmoGraphicObjectBase {
public:
    // SetupFromShape bit: preset name and adjust values.
    static constexpr int kSetupPreset = 0x100;

    static Ref<KelmoComplexShape> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new KelmoComplexShape(parent, presetName));
    }

    // The preset name, borrowed; none for a shape without one.
    String* GetPresetShapeType() const { return m_psPrst_.get(); }
    void SetPresetShapeType_(const String* presetName);
    // The adjust values (KelmoAdjustor), borrowed; none until set.
    MutableArray* GetAdjustors() const { return m_pAdjustors.get(); }
    void SetAdjustors_(RefPtr<MutableArray> adjustors);
    // Sets the value of the first adjust value with that number (none such
    // changes nothing); the paths follow on their next evaluation.
    void SetAdjustValue_(uint32_t adjustId, double value);
    // The public form: allows internal calls for its duration, tells the
    // document's edit-protocol object first (it mirrors the value into the
    // kept XML or records), then sets the value and marks the host dirty.
    // A number the shape has no adjust value for is added.
    void SetAdjustValue(uint32_t adjustId, double value);
    // The model form that adds a missing adjust value (readers).
    void SetOrAddAdjustValue_(uint32_t adjustId, double value);

    // With a preset name the paths are the preset's.
    void DoSetupPaths(bool flag) override;
    // The preset evaluated for the shape's display size and adjust values.
    Ref<MutableArray> GetAdjustedPrimitivePaths(const String* presetName, bool flag) override;

    RefPtr<KelmoObjectBase> GetObjectCopy() const override;
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;
    void SetupFromShape(KelmoGraphicObjectBase* source, int flags) override;

    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

protected:
    KelmoComplexShape(Object* parent, const String* presetName);

private:
    void CopyPreset(KelmoComplexShape& target) const;

    RefPtr<String> m_psPrst_;
    RefPtr<MutableArray> m_pAdjustors;
};

} // namespace kelmo
