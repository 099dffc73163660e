#pragma once

// A preset shape with a line whose two ends can carry arrowheads: the base
// of lines, connectors and callouts. Shapes that are not connectors answer
// connector type 12 and connection point 0 and ignore attempts to set
// either. The binary form is that of the preset shape (a line stores its
// arrowheads itself).

#include "Engine/OfficeDocument/Shapes/DorvelArrowhead.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"

namespace kelmo {

class KelmoComplexShapeWithLine : public KelmoComplexShape {
public:
    // Connector types.
    enum : int {
        kConnectorLine = 0,
        kConnectorCurved = 1,
        kConnectorElbow = 2,
        kConnectorStraight = 3,
        kConnectorCurved2 = 4, // to 7: curvedConnector2..5
        kConnectorBent2 = 8, // to 11: bentConnector2..5
        kConnectorNone = 12,
    };
    // SetupFromShape bits.
    enum : int {
        kSetupStartStyle = 0x2000,
        kSetupStartWidth = 0x4000,
        kSetupStartLength = 0x8000,
        kSetupEndStyle = 0x10000,
        kSetupEndWidth = 0x20000,
        kSetupEndLength = 0x40000,
    };

    static Ref<KelmoComplexShapeWithLine> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new KelmoComplexShapeWithLine(parent, presetName));
    }
    ~KelmoComplexShapeWithLine() override;

    // The leader line of a callout; none here.
    virtual KelmoPath* GetLinePath() { return nullptr; }

    virtual int GetConnectorType() const { return kConnectorNone; }
    virtual double GetConnectionPoint() const { return 0; }
    virtual void SetConnectorType(int) { }
    virtual void SetConnectorType_(int) { }
    virtual void SetConnectionPoint(double) { }
    virtual void SetConnectionPoint_(double) { }

    // Made on first use; borrowed.
    DorvelArrowhead* GetStartArrowhead();
    DorvelArrowhead* GetEndArrowhead();
    bool HasStartArrowhead_() const { return m_pStartArrowhead != nullptr; }
    // Borrowed, without making one.
    const DorvelArrowhead* GetStartArrowhead_() const { return m_pStartArrowhead.get(); }
    const DorvelArrowhead* GetEndArrowhead_() const { return m_pEndArrowhead.get(); }
    bool HasEndArrowhead_() const { return m_pEndArrowhead != nullptr; }

    int GetStartArrowheadStyle() { return GetStartArrowhead()->GetStyle(); }
    void SetStartArrowheadStyle(int style) { GetStartArrowhead()->SetStyle(style); }
    void SetStartArrowheadStyle_(int style) { GetStartArrowhead()->SetStyle_(style); }
    double GetStartArrowLength() { return GetStartArrowhead()->GetSideLength(); }
    void SetStartArrowLength(double value);
    void SetStartArrowLength_(double value) { GetStartArrowhead()->SetSideLength_(value); }
    double GetStartArrowWidth() { return GetStartArrowhead()->GetWidth(); }
    void SetStartArrowWidth(double value);
    void SetStartArrowWidth_(double value) { GetStartArrowhead()->SetWidth_(value); }
    int GetEndArrowheadStyle() { return GetEndArrowhead()->GetStyle(); }
    void SetEndArrowheadStyle(int style) { GetEndArrowhead()->SetStyle(style); }
    void SetEndArrowheadStyle_(int style) { GetEndArrowhead()->SetStyle_(style); }
    double GetEndArrowLength() { return GetEndArrowhead()->GetSideLength(); }
    void SetEndArrowLength(double value);
    void SetEndArrowLength_(double value) { GetEndArrowhead()->SetSideLength_(value); }
    double GetEndArrowWidth() { return GetEndArrowhead()->GetWidth(); }
    void SetEndArrowWidth(double value);
    void SetEndArrowWidth_(double value) { GetEndArrowhead()->SetWidth_(value); }

    // Exchanges the two arrowheads. Each takes the line-start flag of the
    // end it moves to, so later edits reach the right end of the backing.
    void SwitchEnds();

    void SetupFromShape(KelmoGraphicObjectBase* source, int flags) override;
    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent(), GetPresetShapeType()); }
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;

protected:
    using KelmoComplexShape::KelmoComplexShape;

    // An arrowhead's values, or a new arrowhead's when there is none; read
    // without making one.
    struct ArrowheadValues {
        int style = 0;
        double length = 0.2;
        double width = 0.2;
        explicit ArrowheadValues(const DorvelArrowhead* head)
        {
            if (head) {
                style = head->GetStyle();
                length = head->GetSideLength();
                width = head->GetWidth();
            }
        }
    };
    ArrowheadValues GetStartArrowheadValues() const { return ArrowheadValues(m_pStartArrowhead.get()); }
    ArrowheadValues GetEndArrowheadValues() const { return ArrowheadValues(m_pEndArrowhead.get()); }

private:
    RefPtr<DorvelArrowhead> m_pStartArrowhead;
    RefPtr<DorvelArrowhead> m_pEndArrowhead;
};

} // namespace kelmo
