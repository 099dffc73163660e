#pragma once

// The traverser that applies OfficeArt shape properties to drawing objects
// while a binary document's drawing is read. The format's driver makes the
// groups and shapes, pushes each group while its members are read and sets
// the current shape; this base turns the property tables into model
// changes and leaves colours, pictures, text and adjust values to the
// format through its overridable steps.

#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class ImageAttributes1;
class KelmoGraphicObjectBase;
class OfficeArtFOPT;
class OfficeProtocolInfo;

class OfficeTraverser : public OfficeBinaryTraverserBase {
public:
    // Groups entered and not yet left, innermost last; both clear the
    // current shape, whose properties then reach the group.
    void PushGroupOntoStack(KelmoObjectGroup* group);
    void PopGroupFromStack();
    // The innermost open group, else the nearest ancestor traverser's.
    KelmoObjectGroup* GetCurrentGroup() const;
    // Its own current shape, else its grandparent's (a nested text
    // traverser answers with the drawing's).
    virtual KelmoGraphicObjectBase* GetCurrentShape() const;
    void SetCurrentShape(KelmoGraphicObjectBase* shape) { m_pCurrentShape = shape; }

    // Offers each entry of table, in order, to HandleProperty with the
    // table's complex data and one running offset.
    void ApplyProperties(const OfficeArtFOPT& table);
    // A property the parent does not take goes to DoHandleProperty.
    bool HandleProperty(const OfficeArtFOPTE& entry, const Data* block, uint32_t& offset) override;
    // One property on the current shape (or the current group): the
    // rotation, the picture a pib names, the fill opacity; true when the
    // entry was used.
    // A complex entry moves the offset past its data, so the next one's
    // data is found.
    bool DoHandleProperty(const OfficeArtFOPTE& entry, const Data* block, uint32_t& offset);

    // The fill colour of a property table when its booleans say it is
    // filled: fillColor (fillColorExt when fillColor is ignored) for the
    // solid, pattern and shaded kinds, fillBackColor for a background
    // fill; false for pictures, textures and unfilled shapes.
    bool GetFillColor(const OfficeArtFOPT* table, uint32_t* color) const;
    // The current shape gets a solid fill of that colour when there is one.
    void SetupShapeFillColor(const OfficeArtFOPT* table);

    // Format steps. A colour reference (its op value) as an engine colour;
    // the base knows no colour (white, transparent).
    virtual uint32_t GetColorFromOfficeArtCOLORREF(uint32_t colorref) const;
    // The picture for target: a picture object shows it, any other graphic
    // object takes it as its fill picture; false for no graphic object.
    virtual bool SetCurrentItemImage(Object* target, ImageAttributes1* picture);
    // The picture of the document's picture list at index (a pib's value
    // less one); none in the base.
    virtual ImageAttributes1* GetPicture(uint32_t index) const;

protected:
    explicit OfficeTraverser(OfficeProtocolInfo* info = nullptr) : m_pInfo(info) { }

    // Borrowed.
    OfficeProtocolInfo* m_pInfo;
    KelmoGraphicObjectBase* m_pCurrentShape = nullptr;
    std::vector<RefPtr<KelmoObjectGroup>> m_pGroupStack;
};

} // namespace kelmo
