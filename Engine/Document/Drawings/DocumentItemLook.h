/*
 * Each getter looks up the drawing object again on every call and falls back to a neutral value
 * when the object is missing or of another kind, so callers need no kind test first. Nearly every
 * setter reduces its checks to one boolean and passes it with the value to Edit or Act, which
 * record the change and then apply it through the wrapper. The structs in namespace look tie each
 * property to one getter and one wrapper operation, so setters and undo steps share the same pair.
 * The class has no fields: the look lives in the drawing object, and the item supplies the
 * permission flag, the recording and the wrapper.
 */
#pragma once

// The drawing look of a floating or inline item: getters that read the
// drawing object, and setters that check the object's kind and the value,
// then hand the value to the item's wrapper. A floating item records an
// undo step for each change; an inline item records none. Item is the
// class that derives from this one (FloatingItem or InlineItem); it
// provides GetGraphic, GetGraphicWrapper, SetInternalCallsAllowed,
// MarkLookDirty and RecordLook<Property>(value).

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Document/Drawings/DocumentGraphicWrapper.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

class DocumentBase;

// One property of the look: how an undo step reads it back from the item
// and puts a value into it again. Label is the undo step's name key.
#define KELMO_ITEM_LOOK_PROPERTY(NAME, VALUE, LABEL, GET, APPLY)                                                       \
    struct NAME {                                                                                                      \
        using Value = VALUE;                                                                                           \
        static constexpr const char16_t* kLabel = LABEL;                                                               \
        template <typename Item> static Value Get(Item& item) { return item.GET(); }                                   \
        template <typename Item> static void Apply(Item& item, Value value)                                            \
        {                                                                                                              \
            item.GetGraphicWrapper()->APPLY(value);                                                                    \
        }                                                                                                              \
    };

namespace look {
// GET and APPLY are pasted in as method names, so an item must have the getter and its wrapper the
// operation once the struct's functions are instantiated. Colours name the getters ending in an
// underscore: a step then reads back engine RGBA, the form the wrapper operation is given, and not
// the host's byte order.
KELMO_ITEM_LOOK_PROPERTY(Rotation, double, u"Set Rotation", GetRotation, InternalSetRotation)
KELMO_ITEM_LOOK_PROPERTY(FlipX, bool, u"Set Flip X", GetFlipX, InternalSetFlipX)
KELMO_ITEM_LOOK_PROPERTY(FlipY, bool, u"Set Flip Y", GetFlipY, InternalSetFlipY)
KELMO_ITEM_LOOK_PROPERTY(Border, bool, u"Set Border", GetBorder, InternalSetBorder)
KELMO_ITEM_LOOK_PROPERTY(BorderColor, uint32_t, u"Set Border Color", GetBorderColor_, InternalSetBorderColor)
KELMO_ITEM_LOOK_PROPERTY(BorderWidth, double, u"Set Border Width", GetBorderWidth, InternalSetBorderWidth)
KELMO_ITEM_LOOK_PROPERTY(BorderStyle, int, u"Set Border Style", GetBorderStyle, InternalSetBorderStyle)
KELMO_ITEM_LOOK_PROPERTY(BorderOpacity, double, u"Set Border Opacity", GetBorderOpacity, InternalSetBorderOpacity)
KELMO_ITEM_LOOK_PROPERTY(Opacity, double, u"Set Opacity", GetOpacity, InternalSetOpacity)
KELMO_ITEM_LOOK_PROPERTY(FillType, int, u"Set Fill Type", GetFillType, InternalSetFillType)
KELMO_ITEM_LOOK_PROPERTY(FillColor, uint32_t, u"Set Fill Color", GetFillColor_, InternalSetFillColor)
KELMO_ITEM_LOOK_PROPERTY(
    StartArrowheadStyle, int, u"Set Start Arrowhead Style", GetStartArrowheadStyle, InternalSetStartArrowheadStyle)
KELMO_ITEM_LOOK_PROPERTY(
    StartArrowLength, double, u"Set Start Arrow Length", GetStartArrowLength, InternalSetStartArrowLength)
KELMO_ITEM_LOOK_PROPERTY(
    StartArrowWidth, double, u"Set Start Arrow Width", GetStartArrowWidth, InternalSetStartArrowWidth)
KELMO_ITEM_LOOK_PROPERTY(
    EndArrowheadStyle, int, u"Set End Arrowhead Style", GetEndArrowheadStyle, InternalSetEndArrowheadStyle)
KELMO_ITEM_LOOK_PROPERTY(EndArrowLength, double, u"Set End Arrow Length", GetEndArrowLength, InternalSetEndArrowLength)
KELMO_ITEM_LOOK_PROPERTY(EndArrowWidth, double, u"Set End Arrow Width", GetEndArrowWidth, InternalSetEndArrowWidth)
KELMO_ITEM_LOOK_PROPERTY(
    LineConnectorType, int, u"Set Line Connector Type", GetLineConnectorType, InternalSetLineConnectorType)
KELMO_ITEM_LOOK_PROPERTY(
    LineConnectionPoint, double, u"Set Line Connection Point", GetLineConnectionPoint, InternalSetLineConnectionPoint)
KELMO_ITEM_LOOK_PROPERTY(TriangleApexRatio, double, u"Set Apex", GetApexRatio, InternalSetTriangleApexRatio)
KELMO_ITEM_LOOK_PROPERTY(
    RectangleRoundedCorners, bool, u"Set Rounded Corners", GetRoundedCorners, InternalSetRectangleRoundedCorners)
KELMO_ITEM_LOOK_PROPERTY(RectangleCornerRadiusRatio, double, u"Set Corner Radius", GetCornerRadiusRatio,
    InternalSetRectangleCornerRadiusRatio)
KELMO_ITEM_LOOK_PROPERTY(RectangleTextBox, bool, u"Set Text Box", GetTextBox, InternalSetRectangleTextBox)
// The step holds both texts: the one a shape lets go lives on in it.
struct ShapeText {
    using Value = RefPtr<Object>;
    static constexpr const char16_t* kLabel = u"Set Shape Text";
    // Written by hand because the types differ on each side: the getter lends a plain DocumentBase
    // pointer, the step keeps a counted Object reference, and the wrapper takes a DocumentBase
    // pointer again. Wrapping the loan here is what takes the reference.
    template <typename Item> static Value Get(Item& item) { return Value(item.GetShapeText()); }
    template <typename Item> static void Apply(Item& item, const Value& value)
    {
        item.GetGraphicWrapper()->InternalSetShapeText(DynamicCast<DocumentBase>(value.get()));
    }
};
KELMO_ITEM_LOOK_PROPERTY(
    ShapeTextAlignment, int, u"Set Shape Text Alignment", GetTextAlignment, InternalSetEmbeddedTextAlignment)
KELMO_ITEM_LOOK_PROPERTY(
    AdjustValues, DocumentGraphicWrapper::AdjustValues, u"Set Adjust Values", GetAdjustValues, InternalSetAdjustValues)
} // namespace look

#undef KELMO_ITEM_LOOK_PROPERTY

// Item must derive from DocumentItemLook<Item>, since Self() casts down to it without a check.
// Besides the methods listed at the top, Item must have a compile-time constant kRecordsLookUndo,
// which SetOpacity reads.
template <typename Item> class DocumentItemLook {
public:
    // ---- Getters: the drawing object's value, or the default for another
    // kind of object ----
    double GetRotation() const
    {
        // Rotation is read from the common base class, so it works for any drawing object, not
        // just for those that Shape() accepts.
        KelmoObjectBase* graphic = Self().GetGraphic();
        return graphic ? graphic->GetRotation() : 0;
    }
    bool GetFlipX() const { return Self().GetGraphic() && Self().GetGraphic()->GetFlipX(); }
    bool GetFlipY() const { return Self().GetGraphic() && Self().GetGraphic()->GetFlipY(); }
    // The border flag is asked of the wrapper, unlike the border's colour, width, style and
    // opacity, which are read from the shape's line style.
    bool GetBorder() const { return Self().GetGraphicWrapper()->GetBorder(); }
    // Engine RGBA; opaque black without a shape.
    uint32_t GetBorderColor_() const
    {
        KelmoGraphicObjectBase* shape = Shape();
        // HasLineStyle_ is tested before GetLineStyle is used, and the other line style getters
        // repeat the same guard. As RGBA the fallback 255 is 0x000000FF: red, green and blue 0,
        // alpha 255.
        return shape && shape->HasLineStyle_() ? shape->GetLineStyle()->GetColor_() : 255u;
    }
    // In the host's byte order.
    uint32_t GetBorderColor() const { return ColorTransformHelper::RGBAToClientColor(GetBorderColor_()); }
    double GetBorderWidth() const
    {
        KelmoGraphicObjectBase* shape = Shape();
        return shape && shape->HasLineStyle_() ? shape->GetLineStyle()->GetThickness() : 0;
    }
    int GetBorderStyle() const
    {
        KelmoGraphicObjectBase* shape = Shape();
        return shape && shape->HasLineStyle_() ? shape->GetLineStyle()->GetStyle() : 0;
    }
    double GetBorderOpacity() const
    {
        KelmoGraphicObjectBase* shape = Shape();
        return shape && shape->HasLineStyle_() ? shape->GetLineStyle()->GetOpacity() : 1;
    }
    double GetOpacity() const
    {
        KelmoGraphicObjectBase* shape = Shape();
        // A fill style is tested by its pointer, as a shape can be without one. The fallback 1
        // means fully opaque.
        return shape && shape->GetFillStyle() ? shape->GetFillStyle()->GetOpacity() : 1;
    }
    int GetFillType() const
    {
        KelmoGraphicObjectBase* shape = Shape();
        // The fallback 0 can't be told apart from a stored type 0, so SetFillType looks at the
        // fill style itself instead of relying on this getter.
        return shape && shape->GetFillStyle() ? shape->GetFillStyle()->GetFillType() : 0;
    }
    uint32_t GetFillColor_() const
    {
        KelmoGraphicObjectBase* shape = Shape();
        // The fallback 0xFFFFFF00 is white with alpha 0, so a shape without a fill style reads as
        // fully transparent.
        return shape && shape->GetFillStyle() ? shape->GetFillStyle()->GetColor_() : 0xFFFFFF00u;
    }
    uint32_t GetFillColor() const { return ColorTransformHelper::RGBAToClientColor(GetFillColor_()); }
    // The preset name, borrowed, or none.
    String* GetComplexShapeType() const
    {
        auto* shape = DynamicCast<KelmoComplexShape>(Self().GetGraphic());
        return shape ? shape->GetPresetShapeType() : nullptr;
    }
    // The arrowhead and connector getters all go through Line(), so any object that is not a
    // KelmoLine reads 0 for each of them. The setters repeat the Line() test for that reason.
    int GetStartArrowheadStyle() const { return Line() ? Line()->GetStartArrowheadStyle() : 0; }
    double GetStartArrowLength() const { return Line() ? Line()->GetStartArrowLength() : 0; }
    double GetStartArrowWidth() const { return Line() ? Line()->GetStartArrowWidth() : 0; }
    int GetEndArrowheadStyle() const { return Line() ? Line()->GetEndArrowheadStyle() : 0; }
    double GetEndArrowLength() const { return Line() ? Line()->GetEndArrowLength() : 0; }
    double GetEndArrowWidth() const { return Line() ? Line()->GetEndArrowWidth() : 0; }
    int GetLineConnectorType() const { return Line() ? Line()->GetConnectorType() : 0; }
    double GetLineConnectionPoint() const { return Line() ? Line()->GetConnectionPoint() : 0; }
    double GetApexRatio() const
    {
        auto* triangle = DynamicCast<DorvelTriangle>(Self().GetGraphic());
        return triangle ? triangle->GetApexRatio() : 0;
    }
    bool GetRoundedCorners() const
    {
        auto* rectangle = DynamicCast<DorvelRectangle>(Self().GetGraphic());
        return rectangle && rectangle->GetHasCornerRadius();
    }
    double GetCornerRadiusRatio() const
    {
        auto* rectangle = DynamicCast<DorvelRectangle>(Self().GetGraphic());
        return rectangle ? rectangle->GetCornerRadiusRatio() : 0;
    }
    bool GetTextBox() const
    {
        auto* rectangle = DynamicCast<DorvelRectangle>(Self().GetGraphic());
        return rectangle && rectangle->GetTextBox();
    }
    // The shape's text document, borrowed, or none.
    DocumentBase* GetShapeText() const
    {
        KelmoGraphicObjectBase* shape = Shape();
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        // The RefPtr holds the text object just for this call, and the document comes back
        // uncounted. A caller that keeps the pointer must take its own reference, as
        // look::ShapeText::Get does.
        return text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
    }
    int GetTextAlignment() const
    {
        KelmoGraphicObjectBase* shape = Shape();
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        return text ? text->GetTextAlignment() : 0;
    }

    // The preset's adjust values in its own order (adjust number, value);
    // empty for anything but a preset shape that has some.
    DocumentGraphicWrapper::AdjustValues GetAdjustValues() const
    {
        auto* shape = DynamicCast<KelmoComplexShape>(Self().GetGraphic());
        return shape ? DocumentGraphicWrapper::AdjustValuesOf(*shape) : DocumentGraphicWrapper::AdjustValues();
    }

    // ---- Setters ----
    void SetRotation(double radians) { Edit<look::Rotation>(Self().GetGraphic() && GetRotation() != radians, radians); }
    // A flip can be read from any drawing object but set only on a KelmoGraphicObjectBase. For
    // other kinds Shape() is null and the call changes nothing, while SetRotation accepts any
    // drawing object.
    void SetFlipX(bool flip) { Edit<look::FlipX>(Shape() && GetFlipX() != flip, flip); }
    void SetFlipY(bool flip) { Edit<look::FlipY>(Shape() && GetFlipY() != flip, flip); }
    void SetBorder(bool border) { Edit<look::Border>(Shape() && GetBorder() != border, border); }
    // Calls Act directly, so it opens no Scope of its own. SetBorderColor opens one around this
    // call.
    void SetBorderColor_(uint32_t color) { Act<look::BorderColor>(Shape() && GetBorderColor_() != color, color); }
    void SetBorderColor(uint32_t hostColor)
    {
        Scope scope(Self());
        // The host colour is turned into engine RGBA before the comparison, because
        // GetBorderColor_ returns that form. Comparing the two byte orders would report changes
        // that are none.
        SetBorderColor_(ColorTransformHelper::ClientColorToRGBA(hostColor));
    }
    void SetBorderWidth(double points) { Edit<look::BorderWidth>(Shape() && GetBorderWidth() != points, points); }
    void SetBorderStyle(int style) { Edit<look::BorderStyle>(Shape() && GetBorderStyle() != style, style); }
    // Clamped to 0 to 1.
    void SetBorderOpacity(double opacity)
    {
        // Clamped before the comparison: 1.5 on a border that is already at 1 becomes 1, compares
        // equal and leaves no undo step.
        opacity = Clamp(opacity);
        Edit<look::BorderOpacity>(Shape() && GetBorderOpacity() != opacity, opacity);
    }
    void SetOpacity(double opacity)
    {
        opacity = Clamp(opacity);
        KelmoGraphicObjectBase* shape = Shape();
        bool acts;
        // The two kinds of item treat a shape without a fill style differently. A recording item
        // compares the effective opacity, so setting 1 there does nothing, as GetOpacity already
        // gives 1. A non-recording item still hands the 1 to the wrapper.
        if constexpr (Item::kRecordsLookUndo)
            acts = shape && GetOpacity() != opacity;
        else
            acts = shape && (!shape->GetFillStyle() || shape->GetFillStyle()->GetOpacity() != opacity);
        Edit<look::Opacity>(acts, opacity);
    }
    void SetFillType(int type)
    {
        KelmoGraphicObjectBase* shape = Shape();
        // Without a fill style the type is applied even when it equals the getter's fallback:
        // SetFillType(0) acts on such a shape although GetFillType already returns 0.
        Edit<look::FillType>(shape && (!shape->GetFillStyle() || shape->GetFillStyle()->GetFillType() != type), type);
    }
    // An inherited fill is not the shape's own: the colour is always set
    // then.
    void SetFillColor_(uint32_t color)
    {
        KelmoGraphicObjectBase* shape = Shape();
        // Comparing with GetFillColor_ would go wrong here: its fallback 0xFFFFFF00 would make
        // that colour look already set on a shape that has no fill style.
        Act<look::FillColor>(shape && (!shape->GetFillStyle() || shape->GetFillStyle()->GetColor_() != color), color);
    }
    void SetFillColor(uint32_t hostColor)
    {
        Scope scope(Self());
        SetFillColor_(ColorTransformHelper::ClientColorToRGBA(hostColor));
    }
    void SetStartArrowheadStyle(int style)
    {
        // The Line() test matters because a rectangle reads style 0: without it, asking for style
        // 3 would count as a change and record a step for an object that has no arrowheads.
        Edit<look::StartArrowheadStyle>(Line() && GetStartArrowheadStyle() != style, style);
    }
    void SetStartArrowLength(double length)
    {
        Edit<look::StartArrowLength>(Line() && GetStartArrowLength() != length, length);
    }
    void SetStartArrowWidth(double width)
    {
        Edit<look::StartArrowWidth>(Line() && GetStartArrowWidth() != width, width);
    }
    void SetEndArrowheadStyle(int style)
    {
        Edit<look::EndArrowheadStyle>(Line() && GetEndArrowheadStyle() != style, style);
    }
    void SetEndArrowLength(double length)
    {
        Edit<look::EndArrowLength>(Line() && GetEndArrowLength() != length, length);
    }
    void SetEndArrowWidth(double width) { Edit<look::EndArrowWidth>(Line() && GetEndArrowWidth() != width, width); }
    void SetLineConnectorType(int type)
    {
        Edit<look::LineConnectorType>(Line() && GetLineConnectorType() != type, type);
    }
    void SetLineConnectionPoint(double value)
    {
        Edit<look::LineConnectionPoint>(Line() && GetLineConnectionPoint() != value, value);
    }
    void SetTriangleApexRatio(double ratio)
    {
        // The cast limits the change to triangles. Without it, any ratio other than 0 would differ
        // from the getter's fallback on other objects and be recorded.
        Edit<look::TriangleApexRatio>(
            DynamicCast<DorvelTriangle>(Self().GetGraphic()) && GetApexRatio() != ratio, ratio);
    }
    void SetRectangleRoundedCorners(bool rounded)
    {
        Edit<look::RectangleRoundedCorners>(
            DynamicCast<DorvelRectangle>(Self().GetGraphic()) && GetRoundedCorners() != rounded, rounded);
    }
    void SetRectangleCornerRadiusRatio(double ratio)
    {
        Edit<look::RectangleCornerRadiusRatio>(
            DynamicCast<DorvelRectangle>(Self().GetGraphic()) && GetCornerRadiusRatio() != ratio, ratio);
    }
    void SetRectangleTextBox(bool textBox)
    {
        Edit<look::RectangleTextBox>(
            DynamicCast<DorvelRectangle>(Self().GetGraphic()) && GetTextBox() != textBox, textBox);
    }
    // Any shape but a picture, even with the same text.
    void SetShapeText(DocumentBase* textDocument) { Edit<look::ShapeText>(TextHolder(), textDocument); }
    // As with SetShapeText, nothing is compared with the current value, so setting the same
    // alignment twice acts twice.
    void SetTextAlignment(int alignment) { Edit<look::ShapeTextAlignment>(TextHolder(), alignment); }
    // Values put over the preset's: each number must be one of the preset's
    // and each value finite, else nothing changes. One undo step.
    void SetAdjustValues(const DocumentGraphicWrapper::AdjustValues& values)
    {
        // Works on a copy of the full list, and that full list becomes the value. With preset
        // values 1: 0.5 and 2: 0.25, an input of 2: 0.4 gives 1: 0.5 and 2: 0.4, so values not
        // mentioned keep their place and their number.
        DocumentGraphicWrapper::AdjustValues merged = GetAdjustValues();
        bool fits = !values.empty() && !merged.empty();
        bool changes = false;
        for (const auto& [id, value] : values) {
            // Copied to a plain variable because a lambda can't portably capture a structured
            // binding before C++20.
            uint32_t wanted = id;
            auto at = std::find_if(
                merged.begin(), merged.end(), [wanted](const auto& entry) { return entry.first == wanted; });
            if (at == merged.end() || !std::isfinite(value)) {
                // Entries handled earlier may already have changed merged. That does no harm,
                // since fits is false and Edit then drops the whole list.
                fits = false;
                break;
            }
            // Compared before the overwrite on the next line, which would otherwise make both
            // sides equal. When a number occurs twice in the input, the last value stays.
            changes = changes || at->second != value;
            at->second = value;
        }
        Edit<look::AdjustValues>(fits && changes, merged);
    }
    void SetAdjustValue(uint32_t adjustId, double value) { SetAdjustValues({ { adjustId, value } }); }
    // The preset by name, ignoring case; recorded by no undo step.
    void SetComplexShapeType(const String* presetName)
    {
        // Opened by hand because this setter goes through neither Edit nor Act. For the same
        // reason it marks the item dirty itself below.
        Scope scope(Self());
        auto* shape = DynamicCast<KelmoComplexShape>(Self().GetGraphic());
        if (!shape || !presetName)
            return;
        String* current = shape->GetPresetShapeType();
        // A name that differs just in case counts as the same preset and leaves the item unmarked.
        // A shape without a current name takes the new one.
        if (current && Unicode::EqualsIgnoringCase(current->View(), presetName->View()))
            return;
        shape->SetPresetShapeType(presetName);
        Self().MarkLookDirty();
    }

protected:
    // For example -0.2 gives 0, 0.3 stays 0.3 and 1.5 gives 1.
    static double Clamp(double value) { return value <= 0 ? 0 : value > 1 ? 1 : value; }

private:
    // Switches internal calls on and puts the earlier setting back at the end, on early returns
    // too. Restoring the old value instead of false lets scopes nest: an inner one can't end the
    // permission of the outer one.
    struct Scope {
        explicit Scope(const Item& item)
            : m_item(const_cast<Item&>(item)),
              m_previous(m_item.SetInternalCallsAllowed(true))
        {
        }
        ~Scope() { m_item.SetInternalCallsAllowed(m_previous); }
        // Must be declared before m_previous: members are initialised in declaration order, and
        // m_previous is set by a call on m_item.
        Item& m_item;
        bool m_previous;
    };

    const Item& Self() const { return static_cast<const Item&>(*this); }
    Item& Self() { return static_cast<Item&>(*this); }
    KelmoGraphicObjectBase* Shape() const { return DynamicCast<KelmoGraphicObjectBase>(Self().GetGraphic()); }
    // Returns the wider type but casts to KelmoLine, so any other object gives null, even one that
    // is a KelmoComplexShapeWithLine.
    KelmoComplexShapeWithLine* Line() const { return DynamicCast<KelmoLine>(Self().GetGraphic()); }
    bool TextHolder() const { return Shape() && !DynamicCast<KelmoImage>(Self().GetGraphic()); }

    // The common frame: internal calls allowed for the duration, then
    // (when the tests hold) the item's undo step and the wrapper's
    // operation.
    template <typename Property> void Edit(bool acts, typename Property::Value value)
    {
        // The caller has worked out acts before this point, so the setters' tests run before the
        // scope opens.
        Scope scope(Self());
        Act<Property>(acts, value);
    }
    template <typename Property> void Act(bool acts, typename Property::Value value)
    {
        if (!acts)
            return;
        // Recorded before the change: a step that reads the old value through Property::Get must
        // still find it in the drawing. The template keyword is needed because the type of Self()
        // depends on Item.
        Self().template RecordLook<Property>(value);
        Property::Apply(Self(), value);
    }
};

} // namespace kelmo
