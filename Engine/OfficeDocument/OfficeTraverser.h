#pragma once

// The traverser that applies OfficeArt shape properties to drawing objects
// while a binary document's drawing is read. The format's driver makes the
// groups and shapes, pushes each group while its members are read and sets
// the current shape; this base turns the property tables into model
// changes and leaves colours, pictures, text and adjust values to the
// format through its overridable steps.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace kelmo {

class KelmoComplexShape;
class KelmoGraphicObjectBase;
class OfficeArtBlip;
class KelmoObjectBase;
class OfficeArtDgContainer;
class OfficeArtFOPT;
class OfficeArtSpContainer;
class OfficeArtPropertyBase;
class OfficeProtocolInfo;
class String;
class XMLDocument;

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
    // A new current shape starts from the default line dashing and cap, so
    // an earlier shape's never reaches it.
    void SetCurrentShape(KelmoGraphicObjectBase* shape);

    // Walks a drawing's shape containers into drawing objects: groups
    // pushed while their members are read, picture frames made as
    // pictures, lines and connectors as lines, every other type as a shape
    // of its preset; then its flips, its fill colour and its property tables.
    // The drawing's top group goes into top: each shape container gives
    // one object (a nested group's own shape gives the group), in file
    // order; made lists them with the container each came from.
    using Made = std::vector<std::pair<const OfficeArtSpContainer*, KelmoObjectBase*>>;
    void TraverseDrawing(const OfficeArtDgContainer& drawing, KelmoObjectGroup& top, Made* made = nullptr);
    // The object one shape container gives under the current group, or
    // none when there is no group.
    KelmoGraphicObjectBase* MakeShape(const OfficeArtSpContainer& shape);

    // Offers each entry of table, in order, to HandleProperty with the
    // table's complex data and one running offset.
    void ApplyProperties(const OfficeArtPropertyBase& table);
    // A property the parent does not take goes to DoHandleProperty.
    bool HandleProperty(const OfficeArtFOPTE& entry, const Data* block, uint32_t& offset) override;
    // One property on the current shape (or the current group): rotation,
    // text anchor, crop, picture, geometry, adjust values, fill opacity,
    // line, arrowheads, connector style, name, z-order and behind-text;
    // true when the entry counts as used. A complex entry moves the offset
    // past its data, so the next one's data is found; nothing is read past
    // the block, and with no target the entry is only stepped over.
    bool DoHandleProperty(const OfficeArtFOPTE& entry, const Data* block, uint32_t& offset);

    // The fill colour of a property table when its booleans say it is
    // filled: fillColor (fillColorExt when fillColor is ignored) for the
    // solid, pattern and shaded kinds, fillBackColor for a background
    // fill; false for pictures, textures and unfilled shapes.
    bool GetFillColor(const OfficeArtFOPT* table, uint32_t* color) const;
    // Whether a table's booleans (or the format's default) say its shape
    // is filled, whatever the kind.
    bool IsFilled(const OfficeArtFOPT* table) const;
    // Whether a table whose booleans do not say (none, or fUsefFilled
    // clear) fills its shape; not in the base.
    virtual bool FilledByDefault() const { return false; }
    // The current shape gets a solid fill of that colour when there is one.
    void SetupShapeFillColor(const OfficeArtFOPT* table);

    // Format steps. A colour reference (its op value) as an engine colour;
    // the base knows no colour (white, transparent).
    virtual uint32_t GetColorFromOfficeArtCOLORREF(uint32_t colorref) const;
    // The picture for target: a picture object shows it, any other graphic
    // object takes it as its fill picture; false for no graphic object.
    virtual bool SetCurrentItemImage(Object* target, ImageAttributes1* picture);
    // The picture of the document's picture list at index (a pib's value
    // less one): the protocol object's registry, each picture made once so
    // the shapes that show it share its bytes; none without one.
    virtual ImageAttributes1* GetPicture(uint32_t index) const;
    // An adjust value (index 0-7, the stored value / 21600) of shape; the
    // base keeps none.
    virtual void SetAdjustor(KelmoGraphicObjectBase* shape, uint32_t index, double value);
    // The read corrections every format shares. The adjust id of a stored
    // index for the shape's preset: index + 1 past the first, and the first
    // is the preset's "adj" (0) unless it has several adjust values (or is
    // one of the single-valued presets numbered from 1), when it is 1.
    static uint32_t GetCorrectedAdjustorIdRead(KelmoComplexShape& shape, uint32_t index);
    // A value (a share of 1) in the preset's units: 100000 for a handle
    // that slides, 60000 for one that turns, found by the first handle
    // driving that id; found is false, and the result 0, when none does.
    static double GetCorrectedAdjustorValueRead(KelmoComplexShape& shape, uint32_t id, double value, bool* found);

    // A zipped DrawingML shape held in a table (its complex data): the run
    // texts of its "drs/shapexml.xml" go to AddText on target's text. An
    // archive that does not read, lacks the entry or would inflate past
    // kMaxShapeXML or kMaxShapeXMLRatio times the blob gives nothing.
    void HandleMetroBlob(KelmoGraphicObjectBase& target, std::span<const uint8_t> blob);
    static constexpr uint32_t kMaxShapeXML = 4u << 20;
    static constexpr uint32_t kMaxShapeXMLRatio = 256;
    // The texts of the runs of the shape's "p:txBody" paragraphs, joined
    // with nothing between; none when no run has text.
    static RefPtr<String> StringFromShapeXML(const XMLDocument& document);
    // A metro blob's text for the shape's text; the base keeps none.
    virtual void AddText(KelmoGraphicObjectBase& shape, const String& text);

    // The text anchor code of an anchorText value: 0-5 as they are, the
    // baseline kinds folded onto their plain ones, anything else top.
    static int TextAlignmentFromAnchor(uint32_t anchor);
    // The connector type of a line or connector shape type; -1 for any
    // other (those are drawn as preset shapes).
    static int ConnectorTypeOfShapeType(int32_t spt);
    static constexpr int32_t kBentConnector3ShapeType = 34;
    static constexpr int32_t kPictureFrameShapeType = 75;
    // MS-ODRAW's defaults a shape starts from.
    static constexpr int32_t kDefaultLineDashing = 0;
    static constexpr int32_t kDefaultLineCap = 2;

protected:
    explicit OfficeTraverser(OfficeProtocolInfo* info = nullptr) : m_pInfo(info) { }

    // The fill colour and the property tables of a shape container.
    void ApplyTables(const OfficeArtSpContainer& shape);

    // Borrowed.
    OfficeProtocolInfo* m_pInfo;
    KelmoGraphicObjectBase* m_pCurrentShape = nullptr;
    std::vector<RefPtr<KelmoObjectGroup>> m_pGroupStack;
    int32_t m_currentLineDashing = kDefaultLineDashing;
    int32_t m_currentLineCap = kDefaultLineCap;

private:
    // One entry on target (none: nothing); advance moves the offset to the
    // entry's data start plus its argument, else the caller steps over a
    // complex entry's value.
    bool ApplyProperty(Object* target, const OfficeArtFOPTE& entry, const Data* block, uint32_t start,
        const std::function<void(uint32_t)>& advance);
    bool HandleLineProperty(Object* target, const OfficeArtFOPTE& entry);
    bool HandleGroupShapeProperty(Object* target, const OfficeArtFOPTE& entry, std::span<const uint8_t> complex);

    // A picture held in a table: null when the bytes are not one BLIP
    // record of a kind the store reads.
    static RefPtr<OfficeArtBlip> ReadEmbeddedBlip(std::span<const uint8_t> bytes);

    // The registry's pictures made so far, by index, and those read from
    // tables; the shapes borrow them.
    mutable std::vector<RefPtr<ImageAttributes1>> m_pictureOfIndex;
    std::vector<RefPtr<ImageAttributes1>> m_pictures;
};

} // namespace kelmo
