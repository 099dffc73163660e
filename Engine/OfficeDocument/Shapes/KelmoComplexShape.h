#pragma once

// A shape drawn from a geometry: either a preset name with its adjust
// values, or an OfficeArt custom geometry (a coordinate box, a vertex array
// and a segment-information array). Its paths are evaluated again each time
// they are asked for.
//
// Binary form, after the graphic object's: the preset name and the shape's
// name (string form), the adjust-value count (u32) and the values (12 bytes
// each), the box (left, right, top, bottom as i32), the shape path (i32),
// then the vertex, segment, adjust-handle and guide arrays, each a u32 byte
// count (0 for none) and the array's own form; last one byte, whether
// handles change the adjust values.

#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"

#include <array>
#include <vector>

namespace kelmo {

class KelmoComplexShape : public KelmoGraphicObjectBase {
public:
    // SetupFromShape bits: the preset name, and the adjust values.
    static constexpr int kSetupPresetName = 0x8000000;
    static constexpr int kSetupAdjustors = 0x10000000;
    static constexpr int kSetupPreset = kSetupPresetName | kSetupAdjustors;

    static Ref<KelmoComplexShape> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new KelmoComplexShape(parent, presetName));
    }

    // The preset name, borrowed; none for a shape without one.
    String* GetPresetShapeType() const { return m_psPrst_.get(); }
    // An equal name changes nothing; a new one marks the handles stale.
    void SetPresetShapeType_(const String* presetName);
    // Tells the protocol object first, then the model, then the parent is
    // marked dirty.
    void SetPresetShapeType(const String* presetName);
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

    // Fills a missing adjust list with the preset's default values.
    void SetupAdjustors_();
    // After SetupAdjustors_: the count, and the value of the last adjust
    // value with the number (the default when there is none).
    uint32_t GetAdjustorCount();
    double GetAdjustValueEx(uint32_t adjustId, double fallback);
    double GetAdjustValue(uint32_t adjustId) { return GetAdjustValueEx(adjustId, 0); }
    // With the handle list stale (a new preset, new adjust list) the handles
    // are built again; an empty list is built for the preset.
    MutableArray* GetHandles() override;
    // The preset's handlers for the shape's size and adjust values; none
    // when handles do not change the shape or there is no preset.
    RefPtr<MutableArray> GetAdjustorHandles() override;
    // The adjust handles other than the dragged one are made again where
    // the new values put them.
    void CalculateHandlePositions(HandleBase* dragged) override;

    // The shape's name (shared).
    String* GetName() const { return m_psName.get(); }
    void SetName(const String* name);

    // ---- Custom geometry ----
    // OfficeArt property numbers of the box edges.
    static constexpr uint16_t kGeoLeft = 320;
    static constexpr uint16_t kGeoTop = 321;
    static constexpr uint16_t kGeoRight = 322;
    static constexpr uint16_t kGeoBottom = 323;
    // Segment types of a segment-information entry.
    enum : int { kSegLineTo = 0, kSegCurveTo = 1, kSegMoveTo = 2, kSegClose = 3, kSegEnd = 4, kSegEscape = 5 };
    // Escape codes that draw or switch the path's fill and line.
    enum : int {
        kEscAngleEllipseTo = 1,
        kEscAngleEllipse = 2,
        kEscArcTo = 3,
        kEscArc = 4,
        kEscClockwiseArcTo = 5,
        kEscClockwiseArc = 6,
        kEscQuadrantX = 7,
        kEscQuadrantY = 8,
        kEscQuadraticBezier = 9,
        kEscNoFill = 10,
        kEscNoLine = 11,
    };

    int32_t GetGeometryLeft() const { return m_geometryLeft; }
    int32_t GetGeometryTop() const { return m_geometryTop; }
    int32_t GetGeometryRight() const { return m_geometryRight; }
    int32_t GetGeometryBottom() const { return m_geometryBottom; }
    // 320 left, 321 top, 322 right, 323 bottom; other numbers do nothing.
    void SetGeometryValue_(int32_t value, uint16_t property);
    void SetGeometryValue(int32_t value, uint16_t property);
    int32_t GetShapePath() const { return m_msoShapePath_; }
    void SetShapePath_(int32_t value) { m_msoShapePath_ = value; }
    void SetShapePath(int32_t value);
    IMsoArray* GetVertices() const { return m_pVertices_.get(); }
    IMsoArray* GetSegmentInfo() const { return m_pPathEscapeInfos_.get(); }
    IMsoArray* GetAdjustorHandleArray() const { return m_pAdjustorHandles_.get(); }
    IMsoArray* GetGuides() const { return m_pGuides_.get(); }
    void SetVertices_(IMsoArray* vertices) { m_pVertices_ = vertices; }
    void SetVertices(IMsoArray* vertices);
    void SetSegmentInfo_(IMsoArray* info) { m_pPathEscapeInfos_ = info; }
    void SetAdjustorHandles_(IMsoArray* handles) { m_pAdjustorHandles_ = handles; }
    void SetGuides_(IMsoArray* guides) { m_pGuides_ = guides; }
    // The file's adjust value N (0 to 7) as the guide formulas read it.
    void SetFormulaAdjustValue_(uint32_t index, int32_t value);
    // Guide N evaluated (adjust values, box edges and earlier guides as
    // the formulas name them); false for a guide that names a value the
    // shape does not have, an unknown operation, or a result not finite.
    bool GetGuideValue(uint32_t index, double* value) const;

    uint32_t GetVertexCount() const { return m_pVertices_ ? m_pVertices_->GetElementCount() : 0; }
    // Vertex i as fractions of the box. False, outputs untouched, without a
    // vertex array, for an index past the count or the bytes, and for an
    // element size other than 8 or the compact 0xFFF0.
    bool GetVertex(uint32_t index, double* x, double* y) const;
    uint32_t GetPathEscapeInfoCount() const { return m_pPathEscapeInfos_ ? m_pPathEscapeInfos_->GetElementCount() : 0; }
    // Segment type (bits 13-15) and segment count (bits 0-12); for the
    // escapes 5 and 6, the escape code (bits 8-12) and the vertex count
    // (bits 0-7) instead. False out of range.
    bool GetMsoPathEscapeInfo(uint32_t index, int* type, int* escapeCode, int* count) const;

    bool GetShowAdjustorHandlesToModify_() const { return m_bAdjustorHandlesToModify; }
    void SetShowAdjustorHandlesToModify_(bool value) { m_bAdjustorHandlesToModify = value; }

    // With vertices the paths are the custom geometry's; else with a preset
    // name they are the preset's.
    void DoSetupPaths(bool flag) override;
    // The preset's text box for the current extent and adjust values; false
    // without a preset or for one without a text box.
    bool GetShapeTextRectFractions(double* left, double* top, double* right, double* bottom) override;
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

    void CopyGeometry(KelmoComplexShape& target, bool model) const;
    Ref<MutableArray> BuildCustomPaths() const;
    // False when the vertices cannot be placed: an empty geometry box, or a
    // vertex given by a formula that cannot be evaluated.
    bool VerticesArePlaced() const;
    // Every guide's value in order; NaN for one that cannot be evaluated.
    std::vector<double> GuideValues() const;
    bool VertexWithGuides(uint32_t index, const std::vector<double>& guides, double* x, double* y) const;

    RefPtr<String> m_psPrst_;
    RefPtr<String> m_psName;
    RefPtr<MutableArray> m_pAdjustors;
    int32_t m_geometryLeft = 0;
    int32_t m_geometryRight = 21600;
    int32_t m_geometryTop = 0;
    int32_t m_geometryBottom = 21600;
    int32_t m_msoShapePath_ = 0;
    RefPtr<IMsoArray> m_pVertices_;
    RefPtr<IMsoArray> m_pPathEscapeInfos_;
    RefPtr<IMsoArray> m_pAdjustorHandles_;
    RefPtr<IMsoArray> m_pGuides_;
    std::array<int32_t, 8> m_formulaAdjust {};
    uint8_t m_formulaAdjustSet = 0;
    bool m_bAdjustorHandlesToModify = true;
};

} // namespace kelmo
