#pragma once

// The root of every drawing object: a parent link (never owned), a top-left
// position, a rotation in radians, two flips, a z-order value, a behind-text
// flag, the PPT placeholder record it was read from, a watermark kind and two
// size caches.
//
// Two geometries:
// - the model geometry, the object's own, in its parent's coordinate space;
// - the display geometry, the model geometry carried through every
//   enclosing group's child-coordinate mapping and corrected for the host
//   kind (ShapeHelper).
//
// Setters whose names end in an underscore change the model only; the public
// form also marks the host dirty (and, for graphic objects, first tells the
// document's edit-protocol object). Every question about the host goes to the
// parent through KelmoObjectHost; an object is such a host for the objects
// it holds and passes the question on up.
//
// Binary form (11 bytes, or 27 with a position): has-position byte, the
// position (two doubles) when present, rotation (double), flipX, flipY. A
// container writes the object-type number (u16) before it.

#include "Engine/OfficeDocument/Drawing/DorvelDocumentTraverseHelper.h"
#include "Engine/OfficeDocument/Drawing/DorvelPosition.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeProtocolInfo;

class KelmoObjectBase : public Object, public KelmoObjectHost {
public:
    // Object-type numbers of the binary form.
    enum : int {
        kTypeNone = 0,
        kTypeDocumentObject = 1,
        kTypeGroup = 2,
        kTypeLine = 3,
        kTypeElbowConnector = 4,
        kTypeCurvedConnector = 5,
        kTypeEllipse = 6,
        kTypeTriangle = 7,
        kTypeRectangle = 8,
        kTypeParallelogram = 9,
        kTypeImage = 10,
        kTypeDiamond = 11,
        kTypePentagon = 12,
        kTypeHexagon = 13,
        kTypeOctagon = 14,
        kTypeOtherPreset = 15,
        kTypeFirstNamedPreset = 16,
        kTypeFirstCallout = 53,
        kTypeLast = 64,
    };

    ~KelmoObjectBase() override = default;

    // ---- Parent and host ----
    // The parent, borrowed: a group, a table cell, or the host (a floating or
    // inline item, a slide, a sheet's graphic wrapper); none for a free object.
    Object* GetParent() const { return m_pParent; }
    void SetParent_(Object* parent) { m_pParent = parent; }
    // Called by a container that lets the object go: the object forgets
    // parent when it is its parent. The container then drops its reference.
    virtual void ReleaseFromParent(Object* parent);
    // The first ancestor that is neither a drawing object nor a table cell.
    Object* GetRootParent() const override;
    // The edit-protocol object of the host document, borrowed, or none.
    OfficeProtocolInfo* GetProtocolInfo() const override;
    // Marks the host dirty.
    void SetParentDirty() override;
    bool InternalCallsAllowed() const override;
    // Answers the previous value, for the caller to restore.
    bool SetInternalCallsAllowed(bool allowed) override;

    // ---- Copies ----
    // A new, empty object of the same class with the same parent and
    // constructor arguments; none at this level.
    virtual RefPtr<KelmoObjectBase> GetObjectCopy() const;
    // Copy this level's fields into dst through its public setters (Copy) or
    // its model-only setters (Copy_).
    virtual void Copy(KelmoObjectBase& dst) const;
    virtual void Copy_(KelmoObjectBase& dst) const;
    // A new object owned by the caller with the given parent, filled by Copy.
    RefPtr<KelmoObjectBase> Clone(Object* parent = nullptr) const;
    // The same, filled by Copy_.
    RefPtr<KelmoObjectBase> CloneInternal(Object* parent = nullptr) const;

    // ---- Object types ----
    // A new object for the number, owned by the caller; none for 0 and
    // numbers above 64.
    static RefPtr<KelmoObjectBase> CreateObjectFromType_(int type, const String* presetName, Object* parent);
    static int GetShapeTypeFromObject_(const KelmoObjectBase* object);
    // The number a form writes before the object's own form: one that makes
    // an object of the same class again, whatever its preset name says.
    static int GetFormTypeFromObject_(const KelmoObjectBase* object);
    int GetQuvShapeType() const { return GetShapeTypeFromObject_(this); }

    // ---- Model geometry ----
    // Made at (0, 0) on first use; borrowed.
    DorvelPosition* GetPosition();
    // The position without making it: (0, 0) when there is none.
    double GetPositionX_() const { return m_pPosition ? m_pPosition->GetX() : 0; }
    double GetPositionY_() const { return m_pPosition ? m_pPosition->GetY() : 0; }
    bool HasPosition_() const { return m_pPosition != nullptr; }
    virtual void SetPosition(double x, double y);
    void SetPosition_(double x, double y);
    virtual void DoSetPosition_(double x, double y);
    virtual void SetEnd(double x, double y);
    void SetEnd_(double x, double y);
    virtual void DoSetEnd_(double x, double y);
    // Position at the smaller corner, end at the larger; flips set (never
    // cleared) for reversed corners.
    virtual void SetExtent(double x1, double y1, double x2, double y2);
    virtual void SetExtent_(double x1, double y1, double x2, double y2);
    // Right and bottom are computed from left and top: pass all four.
    void GetExtent(double* left, double* top, double* right, double* bottom);
    double GetInternalWidth();
    double GetInternalHeight();
    void GetInternalSize(double* width, double* height);
    virtual void DoGetInternalSize(double* width, double* height);
    void SetInternalSize(double width, double height);
    virtual void DoSetInternalSize(double width, double height);
    bool IsInternalSizeCached_() const { return m_bInternalSizeCached_; }
    bool IsDisplaySizeCached_() const { return m_bDisplaySizeCached_; }
    virtual void ResetSizeCache_();
    // Only the own size caches of the enclosing objects, up to the first
    // with nothing cached.
    void ResetParentSizeCaches_();

    // ---- Rotation and flips ----
    double GetRotation() const { return m_dRotation; }
    virtual void SetRotation(double angle);
    // Stored brought into [0, 2π); an angle that is not finite is stored as 0.
    void SetRotation_(double angle);
    virtual double CorrectDisplayRotation_(double angle) const;
    bool GetFlipX() const { return m_bFlipX; }
    bool GetFlipY() const { return m_bFlipY; }
    virtual void SetFlipX(bool flip);
    virtual void SetFlipY(bool flip);
    virtual void SetFlipX_(bool flip);
    virtual void SetFlipY_(bool flip);

    // ---- Display geometry ----
    // A new point owned by the caller.
    Ref<DorvelPosition> GetDisplayPosition_();
    double GetDisplayWidth_();
    double GetDisplayHeight_();
    double GetWidth() { return GetDisplayWidth_(); }
    double GetHeight() { return GetDisplayHeight_(); }
    void GetDisplaySize_(double* width, double* height);
    // The size mapped into the immediate parent only; never cached.
    void GetDisplaySizeRelatedToParent_(double* width, double* height);
    virtual void DoGetDisplaySize(double* width, double* height, bool relatedToParentOnly);
    // Right and bottom are computed from left and top: pass all four.
    void GetDisplayExtent(double* left, double* top, double* right, double* bottom);
    void SetDisplayExtent(double left, double top, double right, double bottom);
    virtual void DoSetDisplayExtent(double left, double top, double right, double bottom);
    void SetDisplayPosition_(double x, double y);
    void SetDisplayWidth_(double width);
    void SetDisplayHeight_(double height);
    virtual double GetDisplayRotation();
    void SetDisplayRotation(double angle);
    virtual bool GetDisplayFlipX();
    bool GetDisplayFlipY();
    void SetDisplayFlipX(bool flip);
    void SetDisplayFlipY(bool flip);
    // Mirrors a display point inside the display extent by the display flips.
    void FlipTransform(double* x, double* y);

    // ---- Order and text ----
    uint32_t GetZOrder_() const { return m_uiZOrder; }
    void SetZOrder_(uint32_t value) { m_uiZOrder = value; }
    void MoveForward();
    void MoveBackward();
    void MoveToFront();
    void MoveToBack();
    // A group member answers for its group.
    bool GetBelowText() const;
    void SetBelowText_(bool value) { m_bBelowText = value; }

    // ---- Other ----
    int GetWatermarkType() const { return m_watermarkType; }
    void SetWatermarkType_(int value) { m_watermarkType = value; }
    // How a text effect's letters fill the shape's box: 0 not a text
    // effect (the text is laid out as text); 1 each line stretched to the
    // box's width, the lines sharing its height; 2 the lines scaled alike,
    // keeping the letters' proportions, centred in the box.
    int GetLetterFit() const { return m_letterFit; }
    void SetLetterFit_(int value) { m_letterFit = value; }
    // The PPT placeholder atom the shape was read with, borrowed; set by the
    // PPT reader, which keeps it alive.
    Object* GetCookie() const { return m_pCookie; }
    void SetCookie_(Object* cookie) { m_pCookie = cookie; }
    virtual bool IsPlaceholder() const;
    void Traverse(DorvelDocumentTraverseHelper& traverser);
    virtual void DoTraverse(DorvelDocumentTraverseHelper& traverser);
    virtual uint32_t GetLength() const;
    // False when the form is cut short, or holds a rotation that is not a
    // finite number.
    virtual bool Read(BaseBinaryInputStream* stream, Object* context);
    virtual bool Write(BaseBinaryOutputStream* stream, Object* context) const;
    // A debug dump hook; nothing here.
    virtual void Output() { }

    // The link a click on the object follows (borrowed), or none; set keeps
    // a reference (none clears).
    KelmoHyperlink* GetHyperlink_() const { return m_pHyperlink.get(); }
    void SetHyperlink_(KelmoHyperlink* link) { m_pHyperlink = link; }

protected:
    explicit KelmoObjectBase(Object* parent) : m_pParent(parent) { }

private:
    enum class Move { Forward, Backward, ToFront, ToBack };
    void DoMove(Move move);

    Object* m_pParent;
    RefPtr<DorvelPosition> m_pPosition;
    double m_dRotation = 0;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    uint32_t m_uiZOrder = 0;
    bool m_bBelowText = false;
    Object* m_pCookie = nullptr;
    bool m_bDisplaySizeCached_ = false;
    double m_luCachedDisplayWidth_ = 0;
    double m_luCachedDisplayHeight_ = 0;
    bool m_bInternalSizeCached_ = false;
    double m_luCachedInternalWidth_ = 0;
    double m_luCachedInternalHeight_ = 0;
    // Set while Clone fills a new copy: the copy is no member of its parent
    // yet, so its geometry leaves the parent's cached sizes alone.
    bool m_bBeingFilled_ = false;
    int m_watermarkType = 0;
    int m_letterFit = 0;
    RefPtr<KelmoHyperlink> m_pHyperlink;
};

} // namespace kelmo
