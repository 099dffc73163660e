#pragma once

// A preset geometry read from its XML text: adjust values, guides, handles,
// connection sites, text rectangle and paths. Values stay strings until they
// are evaluated (PresetShapeDefinitionsHelper). Children hold a non-owning
// pointer to their parent.
//
// A definition never changes once read, so the table's definitions are
// shared by every thread. The value getters below resolve against the
// working state of one evaluation (PresetShapeEvaluation), which the caller
// owns: that is where guide values, the box and the adjust values in force
// live.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class XMLTag;
class PresetShapeDefinition;
class PresetShapeEvaluation;
class Guide;
class Path;
class PathElement;
struct PresetShapeAdjustorGuide;

class FormulaGuide final {
public:
    Guide* GetParent() const { return m_pParent; }

    Guide* m_pParent = nullptr;
    RefPtr<String> m_psOperators;
    std::vector<Ref<String>> m_pArguments;
};

class Guide final : public Object {
public:
    static Ref<Guide> Create(PresetShapeDefinition* parent) { return adoptRef(new Guide(parent)); }
    void Read_(const XMLTag& tag);
    PresetShapeDefinition* GetParent() const { return m_pParent; }
    // The formula's first argument when it is a number (the value of the
    // built-in "val N" adjust values); false otherwise.
    bool GetNumberArgument(double& value) const;

    // Stored form: the name (string form), the flag (one byte), the value
    // (double). Read answers false, with the guide unchanged, when the
    // stream runs short.
    uint32_t GetLength() const;
    bool Write(BaseBinaryOutputStream* stream) const;
    bool Read(BaseBinaryInputStream* stream);

    PresetShapeDefinition* m_pParent;
    RefPtr<String> m_psName;
    FormulaGuide m_pFormula;
    // Working values are kept per evaluation (PresetShapeEvaluation); the
    // shared guide keeps these clear.
    bool m_bCalculatedValue = false;
    double m_dFormulaValue = 0;

private:
    explicit Guide(PresetShapeDefinition* parent) : m_pParent(parent) { m_pFormula.m_pParent = this; }
};

// The "pos" of a handle or of a connection site.
class Position final {
public:
    void Read_(const XMLTag& tag);
    // The handle or connection site that owns the position.
    Object* GetParent() const { return m_pParent; }
    // Resolved "x" and "y" in box units; 0 when the owner belongs to another
    // definition than the evaluation's.
    double GetX(PresetShapeEvaluation& evaluation) const;
    double GetY(PresetShapeEvaluation& evaluation) const;

    Object* m_pParent = nullptr;
    RefPtr<String> m_psX;
    RefPtr<String> m_psY;
};

class AdjustorHandleBase : public Object {
public:
    PresetShapeDefinition* GetParent() const { return m_pParent; }
    uint32_t GetAdjustorHandlerId() const { return m_uiAdjustorHandlerId; }
    void SetAdjustorHandlerId_(uint32_t id) { m_uiAdjustorHandlerId = id; }
    String* GetPositionXName() const { return m_pPosition ? m_pPosition->m_psX.get() : nullptr; }
    String* GetPositionYName() const { return m_pPosition ? m_pPosition->m_psY.get() : nullptr; }
    // Reads the attributes and the "pos" child.
    virtual void Read_(const XMLTag& tag);
    // Reads the "pos" child, when there is one, into the handle's position.
    void ReadPosition_(const XMLTag& tag);
    virtual bool IsPolar() const { return false; }

    // Names of the first and second driven adjust values; none in the base.
    virtual String* GetGuideAdjustor1Name() const { return nullptr; }
    virtual String* GetGuideAdjustor2Name() const { return nullptr; }
    // The preset's own adjust value of that name (borrowed), null when the
    // handle names none or the preset has no such value.
    Guide* GetGuideAdjustor1() const;
    Guide* GetGuideAdjustor2() const;
    // The adjust value of that name in force in an evaluation (the first in
    // its list), null when none.
    PresetShapeAdjustorGuide* GetGuideAdjustor1(PresetShapeEvaluation& evaluation) const;
    PresetShapeAdjustorGuide* GetGuideAdjustor2(PresetShapeEvaluation& evaluation) const;

    // Resolved limits in adjust-value units; 0 when absent and in the base.
    virtual double GetMinValAdjustor1(PresetShapeEvaluation&) const { return 0; }
    virtual double GetMaxValAdjustor1(PresetShapeEvaluation&) const { return 0; }
    virtual double GetMinValAdjustor2(PresetShapeEvaluation&) const { return 0; }
    virtual double GetMaxValAdjustor2(PresetShapeEvaluation&) const { return 0; }

    // The handle's position in box units; 0 without "pos".
    double GetPositionX(PresetShapeEvaluation& evaluation) const;
    double GetPositionY(PresetShapeEvaluation& evaluation) const;

    PresetShapeDefinition* m_pParent;
    Position* m_pPosition = nullptr; // points at m_position once "pos" was read
    Position m_position;
    uint32_t m_uiAdjustorHandlerId = 0;
    RefPtr<String> m_psMinAdj1, m_psMaxAdj1, m_psMinAdj2, m_psMaxAdj2;

protected:
    explicit AdjustorHandleBase(PresetShapeDefinition* parent) : m_pParent(parent) { m_position.m_pParent = this; }
    // A resolved limit that lies in [-100, 100] is a length in box units.
    static double LengthLimit(double value);
    // A resolved limit in (-62.9, 62.9) is an angle in radians.
    static double AngleLimit(double value);
    double ResolveLimit(PresetShapeEvaluation& evaluation, const String* limit) const;
};

// "ahXY": drives "gdRefX" along x and "gdRefY" along y.
class AdjustorHandleXY final : public AdjustorHandleBase {
public:
    static Ref<AdjustorHandleXY> Create(PresetShapeDefinition* parent)
    {
        return adoptRef(new AdjustorHandleXY(parent));
    }
    void Read_(const XMLTag& tag) override;

    String* GetGuideAdjustor1Name() const override { return m_psGDRefX.get(); }
    String* GetGuideAdjustor2Name() const override { return m_psGDRefY.get(); }
    Guide* GetGDRefX() const { return GetGuideAdjustor1(); }
    Guide* GetGDRefY() const { return GetGuideAdjustor2(); }

    double GetMinAdjX(PresetShapeEvaluation& evaluation) const
    {
        return LengthLimit(ResolveLimit(evaluation, m_psMinAdj1.get()));
    }
    double GetMaxAdjX(PresetShapeEvaluation& evaluation) const
    {
        return LengthLimit(ResolveLimit(evaluation, m_psMaxAdj1.get()));
    }
    double GetMinAdjY(PresetShapeEvaluation& evaluation) const
    {
        return LengthLimit(ResolveLimit(evaluation, m_psMinAdj2.get()));
    }
    double GetMaxAdjY(PresetShapeEvaluation& evaluation) const
    {
        return LengthLimit(ResolveLimit(evaluation, m_psMaxAdj2.get()));
    }
    double GetMinValAdjustor1(PresetShapeEvaluation& evaluation) const override { return GetMinAdjX(evaluation); }
    double GetMaxValAdjustor1(PresetShapeEvaluation& evaluation) const override { return GetMaxAdjX(evaluation); }
    double GetMinValAdjustor2(PresetShapeEvaluation& evaluation) const override { return GetMinAdjY(evaluation); }
    double GetMaxValAdjustor2(PresetShapeEvaluation& evaluation) const override { return GetMaxAdjY(evaluation); }

    RefPtr<String> m_psGDRefX;
    RefPtr<String> m_psGDRefY;

private:
    explicit AdjustorHandleXY(PresetShapeDefinition* parent) : AdjustorHandleBase(parent) { }
};

// "ahPolar": drives a radius "gdRefR" and an angle "gdRefAng" about the centre.
class AdjustorHandlePolar final : public AdjustorHandleBase {
public:
    static Ref<AdjustorHandlePolar> Create(PresetShapeDefinition* parent)
    {
        return adoptRef(new AdjustorHandlePolar(parent));
    }
    void Read_(const XMLTag& tag) override;
    bool IsPolar() const override { return true; }

    String* GetGuideAdjustor1Name() const override { return m_psGDRefR.get(); }
    String* GetGuideAdjustor2Name() const override { return m_psGDRefAng.get(); }
    Guide* GetGDRefR() const { return GetGuideAdjustor1(); }
    Guide* GetGDRefAng() const { return GetGuideAdjustor2(); }

    double GetMinAdjR(PresetShapeEvaluation& evaluation) const
    {
        return LengthLimit(ResolveLimit(evaluation, m_psMinAdj1.get()));
    }
    double GetMaxAdjR(PresetShapeEvaluation& evaluation) const
    {
        return LengthLimit(ResolveLimit(evaluation, m_psMaxAdj1.get()));
    }
    double GetMinAdjAng(PresetShapeEvaluation& evaluation) const
    {
        return AngleLimit(ResolveLimit(evaluation, m_psMinAdj2.get()));
    }
    double GetMaxAdjAng(PresetShapeEvaluation& evaluation) const
    {
        return AngleLimit(ResolveLimit(evaluation, m_psMaxAdj2.get()));
    }
    double GetMinValAdjustor1(PresetShapeEvaluation& evaluation) const override { return GetMinAdjR(evaluation); }
    double GetMaxValAdjustor1(PresetShapeEvaluation& evaluation) const override { return GetMaxAdjR(evaluation); }
    double GetMinValAdjustor2(PresetShapeEvaluation& evaluation) const override { return GetMinAdjAng(evaluation); }
    double GetMaxValAdjustor2(PresetShapeEvaluation& evaluation) const override { return GetMaxAdjAng(evaluation); }

    RefPtr<String> m_psGDRefR;
    RefPtr<String> m_psGDRefAng;

private:
    explicit AdjustorHandlePolar(PresetShapeDefinition* parent) : AdjustorHandleBase(parent) { }
};

class Connection final : public Object {
public:
    explicit Connection(PresetShapeDefinition* parent) : m_pParent(parent) { m_pPosition.m_pParent = this; }
    PresetShapeDefinition* GetParent() const { return m_pParent; }
    // The resolved "ang" in radians, and the site in box units.
    double GetAngle(PresetShapeEvaluation& evaluation) const;
    double GetPositionX(PresetShapeEvaluation& evaluation) const { return m_pPosition.GetX(evaluation); }
    double GetPositionY(PresetShapeEvaluation& evaluation) const { return m_pPosition.GetY(evaluation); }

    PresetShapeDefinition* m_pParent;
    RefPtr<String> m_psAngle;
    Position m_pPosition;
};

class RectPresetShape final {
public:
    bool GetSetup() const { return m_bSetup; }
    PresetShapeDefinition* GetParent() const { return m_pParent; }
    // Resolved edges in box units with the evaluation's adjust values; 0
    // when the attribute is absent.
    double GetLeft(PresetShapeEvaluation& evaluation) const;
    double GetTop(PresetShapeEvaluation& evaluation) const;
    double GetRight(PresetShapeEvaluation& evaluation) const;
    double GetBottom(PresetShapeEvaluation& evaluation) const;

    PresetShapeDefinition* m_pParent = nullptr;
    bool m_bSetup = false;
    RefPtr<String> m_psLeft_, m_psTop_, m_psRight_, m_psBottom_;
};

class PathPointXY final {
public:
    PathElement* GetParent() const { return m_pParent; }
    // Resolved "x" and "y" divided by the path's own width and height (a
    // size of 0 divides by nothing).
    double GetX(PresetShapeEvaluation& evaluation) const;
    double GetY(PresetShapeEvaluation& evaluation) const;

    PathElement* m_pParent = nullptr;
    RefPtr<String> m_psX, m_psY;
};

class PathPointArc final {
public:
    PathElement* GetParent() const { return m_pParent; }
    // Radii as fractions of the path's own size; angles in radians.
    double GetWR(PresetShapeEvaluation& evaluation) const;
    double GetHR(PresetShapeEvaluation& evaluation) const;
    double GetStAng(PresetShapeEvaluation& evaluation) const;
    double GetSwAng(PresetShapeEvaluation& evaluation) const;

    PathElement* m_pParent = nullptr;
    RefPtr<String> m_psWR, m_psHR, m_psStAng, m_psSwAng;
};

class PathElement final {
public:
    enum : int { kClose = 0, kArc = 1, kQuadBez = 2, kCubicBez = 3, kLine = 4, kMove = 5 };
    void Read_(const XMLTag& tag);
    Path* GetParent() const { return m_pParent; }
    const std::vector<PathPointXY>& GetPoints() const { return m_pPoints; }

    Path* m_pParent = nullptr;
    int m_iType = kClose;
    std::vector<PathPointXY> m_pPoints;
    PathPointArc m_arc;
};

class Path final {
public:
    void Read_(const XMLTag& tag);
    PresetShapeDefinition* GetParent() const { return m_pParent; }
    bool IsExtrusion() const { return m_bExtrusion; }
    bool IsStroke() const { return m_bStroke; }
    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }
    bool GetHeightAndWidthSet() const { return m_bHeightWidthSet; }

    PresetShapeDefinition* m_pParent = nullptr;
    bool m_bExtrusion = false;
    bool m_bStroke = true;
    RefPtr<String> m_psFill;
    double m_dWidth = 1;
    double m_dHeight = 1;
    bool m_bHeightWidthSet = false;
    std::vector<PathElement> m_pPathElements;
};

class PresetShapeDefinition final : public Object {
public:
    static Ref<PresetShapeDefinition> Create() { return adoptRef(new PresetShapeDefinition()); }
    void Read_(const XMLTag& tag);

    uint32_t GetShapeId() const { return m_shapeId; }
    void SetShapeId(uint32_t id) { m_shapeId = id; }
    String* GetName() const { return m_psName.get(); }
    void SetName_(String* name) { m_psName = name; }
    // The lists, borrowed; null when the preset has no such element.
    const std::vector<Ref<Guide>>* GetAdjustorValueList() const
    {
        return m_bHasAdjustorValueList ? &m_pAdjustorValueList : nullptr;
    }
    const std::vector<Ref<Guide>>* GetGuideList() const { return m_bHasGuideList ? &m_pGuideList : nullptr; }
    const std::vector<RefPtr<AdjustorHandleBase>>* GetAdjustorHandleList() const
    {
        return m_bHasAdjustorHandleList ? &m_pAdjustorHandleList : nullptr;
    }
    const std::vector<Ref<Connection>>* GetConnectionList() const
    {
        return m_bHasConnectionList ? &m_pConnectionList : nullptr;
    }
    const std::vector<Path>& GetPathList() const { return m_pPathList; }
    // The handle numbered id (counting from 1), borrowed; null when none.
    AdjustorHandleBase* FindAdjustorHandle(uint32_t id) const;

    // The box a definition is read with (0, 0, 1, 1). Evaluations keep
    // their own box (PresetShapeEvaluation); nothing evaluates in this one.
    double GetWidth() const { return m_dRight - m_dLeft; }
    double GetHeight() const { return m_dBottom - m_dTop; }
    void Set(double left, double top, double right, double bottom)
    {
        m_dLeft = left;
        m_dTop = top;
        m_dRight = right;
        m_dBottom = bottom;
    }
    void SetPosition(double left, double top)
    {
        m_dLeft = left;
        m_dTop = top;
    }
    void SetSize(double width, double height)
    {
        m_dRight = m_dLeft + width;
        m_dBottom = m_dTop + height;
    }
    // Working values of the guides (and, with all, of the adjust values) back to unset.
    void ClearCalculatedFormulae_(bool all);

    uint32_t m_shapeId = 0;
    RefPtr<String> m_psName;
    bool m_bHasAdjustorValueList = false;
    bool m_bHasGuideList = false;
    bool m_bHasAdjustorHandleList = false;
    bool m_bHasConnectionList = false;
    std::vector<Ref<Guide>> m_pAdjustorValueList;
    std::vector<Ref<Guide>> m_pGuideList;
    // Null entries stand for "ahLst" children that are not handles.
    std::vector<RefPtr<AdjustorHandleBase>> m_pAdjustorHandleList;
    std::vector<Ref<Connection>> m_pConnectionList;
    RectPresetShape m_pRect;
    std::vector<Path> m_pPathList;
    double m_dLeft = 0, m_dTop = 0, m_dRight = 1, m_dBottom = 1;

private:
    PresetShapeDefinition() { m_pRect.m_pParent = this; }
    // Points every path, element and point at its parent once the lists
    // have stopped growing.
    void LinkPathParents_();
};

} // namespace kelmo
