#pragma once

// A drawing object that holds others. Besides its own box (position to end)
// it has a child coordinate space (chOff to chOff + chExt) that it maps onto
// that box, so moving or scaling the group moves or scales its members on
// screen without touching their stored coordinates.
//
// A user group holds grouped shapes; a container group holds a slide's
// objects, a diagram's shapes or a DOC drawing's patriarch.
//
// The group holds one counted reference to each member; every member's
// parent is the group. Binary form, after the graphic object's: member count
// (u32), then per member its object-type number (u16) and its form, then the
// container flag (bool), then the child space: child offset and child end,
// two doubles each (without it a pasted group would show its members at
// their child coordinates instead of scaled into its box).

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Platform/Foundation/Array.h"

namespace kelmo {

class KelmoObjectGroup : public KelmoGraphicObjectBase {
public:
    static Ref<KelmoObjectGroup> Create(Object* parent, bool controlGroup)
    {
        return adoptRef(new KelmoObjectGroup(parent, controlGroup));
    }
    ~KelmoObjectGroup() override;

    // ---- Members ----
    // The member array (KelmoObjectBase), borrowed.
    const Array* GetSubObjects() const { return m_pSubObjects.get(); }
    MutableArray* GetMutableSubObjects() { return m_pSubObjects.get(); }
    uint32_t GetSubObjectCount() const { return m_pSubObjects->Count(); }
    // Borrowed; none when out of range.
    KelmoObjectBase* GetObjectAtIndex(uint32_t index) const;
    // The index among the direct members, -1 when not one.
    int GetObjectIndex(const KelmoObjectBase* object) const;
    // The index in the group that holds the object, searching nested groups;
    // -1 when not found.
    int GetObjectZOrder(const KelmoObjectBase* object) const;
    // Takes over the caller's reference; the object already has its parent.
    void AddObject(Ref<KelmoObjectBase>&& object);
    // Removes and releases the object from the group that holds it.
    bool DeleteObject(KelmoObjectBase* object);
    // Moves the object to the index in the group that holds it.
    bool SetObjectIndex(KelmoObjectBase* object, uint32_t index);

    // The parent's answer for a group that is its container's only member.
    bool IsControlGroup() const;
    // The group's own flag, whatever its parent is (a PPT page's drawing
    // root is a container group).
    bool IsOwnControlGroup_() const { return m_bControlGroup; }
    // How many times the members were walked for the group's internal or
    // display size (each walk visits every member once).
    uint64_t GetMemberSizeWalks_() const { return m_memberSizeWalks; }

    // ---- Child space ----
    // Borrowed.
    DorvelPosition* GetChPos_() const { return m_pChPosition.get(); }
    DorvelPosition* GetChEnd_() const { return m_pChEnd.get(); }
    void SetChPos_(double x, double y);
    void SetChEnd_(double x, double y);
    // Moves the box to (x, y), keeping its size.
    void SetPositionMoveEnd_(double x, double y);
    void SetupWidthHeightChildWidthHeightRatios();
    // Box width / child width (1 when the child width is not above 0).
    double GetWidthChildWidthRatio();
    double GetHeightChildHeightRatio();

    // ---- Hooks ----
    void DoSetEnd_(double x, double y) override;
    void SetFlipX_(bool flip) override;
    void SetFlipY_(bool flip) override;
    // The members' bounding box in the group's parent's space.
    void DoGetInternalSize(double* width, double* height) override;
    void DoGetDisplaySize(double* width, double* height, bool relatedToParentOnly) override;
    void DoSetDisplayExtent(double left, double top, double right, double bottom) override;
    void ResetSizeCache_() override;
    void DoTraverse(DorvelDocumentTraverseHelper& traverser) override;
    void Output() override;

    // ---- Z-order requests from members: they move the group itself ----
    void MoveObjectForward(KelmoObjectBase* object) override;
    void MoveObjectBackward(KelmoObjectBase* object) override;
    void MoveObjectToFront(KelmoObjectBase* object) override;
    void MoveObjectToBack(KelmoObjectBase* object) override;

    // ---- Copies ----
    RefPtr<KelmoObjectBase> GetObjectCopy() const override;
    // The base copy, then a clone of each member whose parent is dst.
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;
    void SetupFromShape(KelmoGraphicObjectBase* source, int flags) override;

    // ---- Factories: made with the group as parent, placed with
    // SetExtent_, appended; borrowed (the group owns them) ----
    KelmoObjectBase* NewLine(int connectorType, double x1, double y1, double x2, double y2);
    KelmoObjectBase* NewSquare(const String* presetName, double x, double y, double side);
    KelmoObjectBase* NewRectangle(const String* presetName, double x1, double y1, double x2, double y2);
    KelmoObjectBase* NewTriangle(
        const String* presetName, double x1, double y1, double x2, double y2, double apexOffset);
    KelmoObjectBase* NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft);
    KelmoObjectBase* NewIsoscelesTriangle(const String* presetName, double x1, double y1, double x2, double y2);
    KelmoObjectBase* NewEquilateralTriangle(double x, double y, double side);
    KelmoObjectBase* NewScaleneTriangle(double x1, double y1, double x2, double y2, double apexOffset);
    KelmoObjectBase* NewObtuseTriangle(double x1, double y1, double x2, double y2, double apexOffset);
    KelmoObjectBase* NewCircle(double x, double y, double diameter);
    KelmoObjectBase* NewEllipse(double x1, double y1, double x2, double y2);
    KelmoObjectBase* NewPolygon(const String* presetName, double x1, double y1, double x2, double y2, uint32_t sides);
    KelmoObjectBase* NewImage(double x, double y, double width, double height);
    KelmoObjectBase* NewComplexShape_(double x, double y, double width, double height, const String* presetName);
    KelmoObjectGroup* NewGroup();

    // ---- Binary form ----
    // Members without an object-type number (tables, charts, diagrams) are
    // not stored: they could not be read back.
    uint32_t GetLength() const override;
    // Refuses groups nested deeper than DrawingLimits::kMaxGroupNestingDepth
    // and member counts the remaining bytes cannot hold, and stops at the
    // first member that fails.
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

protected:
    KelmoObjectGroup(Object* parent, bool controlGroup) : KelmoGraphicObjectBase(parent), m_bControlGroup(controlGroup)
    {
    }

private:
    KelmoObjectBase* Place(Ref<KelmoObjectBase>&& object, double x1, double y1, double x2, double y2);
    void CloneMembersInto(KelmoObjectGroup& target, bool model) const;
    uint32_t NestingDepth() const;

    Ref<MutableArray> m_pSubObjects = MutableArray::Create();
    bool m_bControlGroup;
    Ref<DorvelPosition> m_pChPosition = DorvelPosition::Create();
    Ref<DorvelPosition> m_pChEnd = DorvelPosition::Create();
    bool m_bRatiosCached = false;
    double m_dWidthChildWidthRatioCache = 0;
    double m_dHeightChildHeightRatioCache = 0;
    uint64_t m_memberSizeWalks = 0;
};

} // namespace kelmo
