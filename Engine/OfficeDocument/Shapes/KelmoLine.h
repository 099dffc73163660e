#pragma once

// A line or connector: a shape with a line and preset "line" that keeps a
// real connector type and connection point.
//
// Binary form, after the preset shape's: connector type (i16), connection
// point (double), then for each end, start first, a presence byte and the
// arrowhead's own form.

#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"

namespace kelmo {

class KelmoLine : public KelmoComplexShapeWithLine {
public:
    // Without arrowheads; each one present adds its form.
    static constexpr uint32_t kOwnLength = 2 + 8 + 1 + 1;

    // Connector type 0 (a straight line).
    static Ref<KelmoLine> Create(Object* parent) { return Create(parent, kConnectorLine); }
    static Ref<KelmoLine> Create(Object* parent, int connectorType)
    {
        return adoptRef(new KelmoLine(parent, connectorType));
    }

    int GetConnectorType() const override { return m_iConnectorType; }
    // A fraction from 0 to 1: the connector's adjust value.
    double GetConnectionPoint() const override { return m_dConnectionPoint; }
    // The model, then the parent is marked dirty.
    void SetConnectorType(int type) override;
    void SetConnectorType_(int type) override { m_iConnectorType = type; }
    void SetConnectionPoint(double value) override;
    // Limited to 0..1; not a number gives 0.
    void SetConnectionPoint_(double value) override { m_dConnectionPoint = value > 0 ? (value < 1 ? value : 1) : 0; }

    // The first of the shape's paths, or none.
    KelmoPath* GetLinePath() override;
    // A bent or curved connector kept under the plain "line" preset is
    // drawn with its connector preset's geometry (its own adjust values,
    // else the preset's), not as a straight line.
    void DoSetupPaths(bool flag) override;
    // The preset a connector type is drawn with; none for a straight one.
    static const char16_t* ConnectorPresetName(int connectorType);

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent(), m_iConnectorType); }
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;

    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

private:
    KelmoLine(Object* parent, int connectorType);

    int m_iConnectorType;
    double m_dConnectionPoint = 0;
};

} // namespace kelmo
