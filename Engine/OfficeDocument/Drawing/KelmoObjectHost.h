#pragma once

// What a drawing object asks of what holds it. A drawing object's parent is
// a group, a table cell, or a host of a higher level (a floating or inline
// item, a slide, a sheet's graphic wrapper). Each answers these questions
// for the objects it holds, so the drawing model never names the document
// kinds built above it. Drawing objects and table cells are hosts too: they
// pass each question on up their own chain. The defaults answer for a host
// that has nothing to say.

#include <cstdint>

namespace kelmo {

class ImageAttributes1;
class KelmoFillStyle;
class KelmoObjectBase;
class Object;
class OfficeDocument;
class OfficeProtocolInfo;

class KelmoObjectHost {
public:
    // The host at the top of the chain, borrowed: a document host answers
    // itself, a drawing object or a table cell its own parent's answer.
    virtual Object* GetRootParent() const = 0;
    // The edit-protocol object of the host's document, borrowed, or none.
    virtual OfficeProtocolInfo* GetProtocolInfo() const = 0;
    // Marks the host, and the document it belongs to, changed.
    virtual void SetParentDirty() = 0;
    // The document's flag that lets internal calls through while a public
    // edit runs; false for a host without a document.
    virtual bool InternalCallsAllowed() const = 0;
    // Answers the previous value, for the caller to restore.
    virtual bool SetInternalCallsAllowed(bool allowed) = 0;

    // Z-order moves of an object the host holds; nothing where the host
    // keeps no order of its own.
    virtual void MoveObjectForward(KelmoObjectBase*) { }
    virtual void MoveObjectBackward(KelmoObjectBase*) { }
    virtual void MoveObjectToFront(KelmoObjectBase*) { }
    virtual void MoveObjectToBack(KelmoObjectBase*) { }

    // A copy made with this host as its parent (KelmoObjectBase::Clone)
    // becomes the host's graphic, where the host holds one.
    virtual void AdoptClone_(KelmoObjectBase*) { }
    // The document whose theme names the fonts of the text the host's
    // objects hold, borrowed; none where nothing above the host says.
    virtual OfficeDocument* GetThemeFontsDocument() const { return nullptr; }
    // True for a host whose placeholders other slides inherit.
    virtual bool HoldsPlaceholders() const { return false; }

    // The offset the host adds to the display position of an object of the
    // given display size it holds.
    virtual void GetCorrectionDisplayPosition(double /*width*/, double /*height*/, double* dx, double* dy) const
    {
        *dx = 0;
        *dy = 0;
    }
    // Takes a new display extent of an object it holds into its own box and
    // marks itself dirty; false where the object's own geometry takes it.
    virtual bool SetGraphicDisplayExtent(
        KelmoObjectBase* /*object*/, double /*left*/, double /*top*/, double /*right*/, double /*bottom*/)
    {
        return false;
    }

    // A host that shows fill as its background writes the edit into its
    // backing, marks itself dirty and answers true. Type and colour are told
    // before the fill changes, the picture after.
    virtual bool SetBackgroundFillType(KelmoFillStyle* /*fill*/, int /*type*/) { return false; }
    virtual bool SetBackgroundFillColor(KelmoFillStyle* /*fill*/, uint32_t /*color*/) { return false; }
    virtual bool SetBackgroundFillImage(KelmoFillStyle* /*fill*/, ImageAttributes1* /*picture*/) { return false; }

protected:
    ~KelmoObjectHost() = default;
};

} // namespace kelmo
