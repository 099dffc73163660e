/*
 * Holds the parsed form of a preset with its evaluation state beside it. A PresetShapeDefinition
 * shares ownership of its guides, handles and connections by reference count and holds its paths
 * and text rectangle by value. Read_ fills the tree, while the shape's frame is set separately
 * through Set or SetSize. ClearCalculatedFormulae_ drops the results stored in the guides. Those
 * results sit in the definition itself, so two evaluations running on one definition would
 * overwrite each other's values.
 */
#pragma once

// A preset geometry read from its XML text: adjust values, guides, handles,
// connection sites, text rectangle and paths. Values stay strings until they
// are evaluated (PresetShapeDefinitionsHelper). Children hold a non-owning
// pointer to their parent. Guides carry working values during an evaluation.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class XMLTag;
class PresetShapeDefinition;
class Guide;

class FormulaGuide final {
public:
    RefPtr<String> m_psOperators;
    std::vector<Ref<String>> m_pArguments;
};

class Guide final : public Object {
public:
    static Ref<Guide> Create(PresetShapeDefinition* parent) { return adoptRef(new Guide(parent)); }
    void Read_(const XMLTag& tag);
    PresetShapeDefinition* GetParent() const { return m_pParent; }

    // A Ref to the guide does not keep its parent alive, so the definition must outlive any use of
    // this pointer.
    PresetShapeDefinition* m_pParent;
    RefPtr<String> m_psName;
    FormulaGuide m_pFormula;
    // Reset together with m_dFormulaValue, so that a cleared guide can be told from one whose
    // result is 0.
    bool m_bCalculatedValue = false;
    double m_dFormulaValue = 0;

private:
    explicit Guide(PresetShapeDefinition* parent) : m_pParent(parent) { }
};

class Position final {
public:
    RefPtr<String> m_psX;
    RefPtr<String> m_psY;
    void Read_(const XMLTag& tag);
};

class AdjustorHandleBase : public Object {
public:
    enum Kind { kXY, kPolar };
    static Ref<AdjustorHandleBase> Create(PresetShapeDefinition* parent, Kind kind) { return adoptRef(new AdjustorHandleBase(parent, kind)); }
    void Read_(const XMLTag& tag);
    PresetShapeDefinition* GetParent() const { return m_pParent; }
    uint32_t GetAdjustorHandlerId() const { return m_uiAdjustorHandlerId; }
    void SetAdjustorHandlerId_(uint32_t id) { m_uiAdjustorHandlerId = id; }
    String* GetPositionXName() const { return m_pPosition ? m_pPosition->m_psX.get() : nullptr; }
    String* GetPositionYName() const { return m_pPosition ? m_pPosition->m_psY.get() : nullptr; }

    PresetShapeDefinition* m_pParent;
    Kind m_kind;
    bool m_bHasPosition = false;
    // Copying the object member by member would leave the copy's pointer aimed at the source's
    // m_position.
    Position* m_pPosition = nullptr; // points at m_position when "pos" was read
    Position m_position;
    // Stays 0 until the definition's Read_ numbers the handle; ids count from 1 by place in ahLst.
    uint32_t m_uiAdjustorHandlerId = 0;
    // "gdRefX"/"gdRefR" and "gdRefY"/"gdRefAng".
    RefPtr<String> m_psGDRef1Name;
    RefPtr<String> m_psGDRef2Name;
    // Limits as written, 1 for the first guide reference and 2 for the second; null where the XML
    // gives none.
    RefPtr<String> m_psMinAdj1, m_psMaxAdj1, m_psMinAdj2, m_psMaxAdj2;

private:
    AdjustorHandleBase(PresetShapeDefinition* parent, Kind kind) : m_pParent(parent), m_kind(kind) { }
};

class Connection final : public Object {
public:
    explicit Connection(PresetShapeDefinition* parent) : m_pParent(parent) { }
    PresetShapeDefinition* m_pParent;
    RefPtr<String> m_psAngle;
    // Held by value, so it exists even without a pos child; its strings are then null.
    Position m_pPosition;
};

class RectPresetShape final {
public:
    bool GetSetup() const { return m_bSetup; }
    // Needed because the edge strings alone cannot tell a rect tag without attributes from no rect
    // tag.
    bool m_bSetup = false;
    RefPtr<String> m_psLeft_, m_psTop_, m_psRight_, m_psBottom_;
};

class PathPointXY final {
public:
    RefPtr<String> m_psX, m_psY;
};

class PathPointArc final {
public:
    RefPtr<String> m_psWR, m_psHR, m_psStAng, m_psSwAng;
};

class PathElement final {
public:
    enum : int { kClose = 0, kArc = 1, kQuadBez = 2, kCubicBez = 3, kLine = 4, kMove = 5 };
    void Read_(const XMLTag& tag);
    int m_iType = kClose;
    // One point for each child tag; the count is not checked against the type, so test it before
    // indexing.
    std::vector<PathPointXY> m_pPoints;
    PathPointArc m_arc;
};

class Path final {
public:
    void Read_(const XMLTag& tag);
    bool IsExtrusion() const { return m_bExtrusion; }
    bool IsStroke() const { return m_bStroke; }
    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }
    bool GetHeightAndWidthSet() const { return m_bHeightWidthSet; }

    // These defaults match the fallbacks Read_ uses for absent attributes.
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
    double GetWidth() const { return m_dRight - m_dLeft; }
    double GetHeight() const { return m_dBottom - m_dTop; }
    void Set(double left, double top, double right, double bottom)
    {
        m_dLeft = left;
        m_dTop = top;
        m_dRight = right;
        m_dBottom = bottom;
    }
    // Moves the right and bottom edges and keeps the origin: after Set(10, 20, 110, 70),
    // SetSize(50, 30) gives right 60 and bottom 50.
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
    std::vector<Ref<Guide>> m_pAdjustorValueList;
    std::vector<Ref<Guide>> m_pGuideList;
    // Null entries stand for "ahLst" children that are not handles.
    std::vector<RefPtr<AdjustorHandleBase>> m_pAdjustorHandleList;
    std::vector<Ref<Connection>> m_pConnectionList;
    RectPresetShape m_pRect;
    std::vector<Path> m_pPathList;
    // A unit square until Set or SetSize is called, so width and height start at 1.
    double m_dLeft = 0, m_dTop = 0, m_dRight = 1, m_dBottom = 1;

private:
    PresetShapeDefinition() = default;
};

} // namespace kelmo
