#pragma once

// The OOXML reader/writer's mapping between DrawingML preset names and the
// engine's object-type and connector-type numbers. The object types are the
// drawing model's own table (KelmoShapeTypeNames).

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

#include <string_view>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class CompoundFile;
class DrawingMLScope;
class ErrorOb;
class OpenXMLBase;
class DML_20_1_ClrBase;
class DML_20_1_4_2_bandBase;
class DML_20_1_4_2_insideBase;
class DML_20_1_4_2_tblStyle;
class DML_21_1_3_LnBase;
class DML_21_1_3_tblPr;
class KelmoColor;
class KelmoComplexShape;
class ImageAttributes1;
class KelmoFillStyle;
class KelmoGraphicObjectBase;
class KelmoImage;
class KelmoObjectBase;
class KelmoObjectGroup;
class OpenXMLDocument;
class OpenXMLGrpXfrm;
class OpenXMLNvSpPr;
class OpenXMLSetupShapeHelper;
class OpenXMLShapeProperties;
class XMLDocument;
class XMLTag;
class CharacterStyle;
class KelmoDocumentObject;
class KelmoCell;
class KelmoLineStyle;
class KelmoChartBase;
class KelmoChartLayout;
class KelmoEdgeStyle;
class KelmoReflectionStyle;
class KelmoShadowStyle;
class NonDocumentListLevelStyle;
class OfficeDocument;
class NonDocumentListLevelGroup;
struct OpenXMLListLevelChain;
class ParagraphStyleBase;
class ShapeTextCharacterStyleTagHierarchy;
class ShapeTextParagraphStyleTagHierarchy;

class OpenXMLReaderWriter final {
public:
    OpenXMLReaderWriter() = delete;

    // Protected packages. The bytes at the stream's position start a
    // compound file (D0 CF); the position is restored.
    static bool IsStreamPasswordProtected(BaseBinaryInputStream& stream);
    static bool IsFileDataPasswordProtected(const Data& data);
    // True when the password opens the package.
    static bool CheckOpenXMLPasswordWithAESEncryption(const CompoundFile& file, const String* password);

    // The readers' sequence: a plain package is read as it is; a protected
    // one is checked before anyone is asked for a password (0x8001 for a
    // compound file with no readable encryption, 0x8003 for one this system
    // does not handle), then needs a password (0x8000; an empty one is
    // tried like any other), the right one (0x8002), and a package that
    // decrypts whole (0x8001); the package then keeps the compound file for
    // its save. Any other failure gives the code -1 with the reason as the
    // error's message.
    static bool ReadPackage(OpenXMLDocument& package, const Ref<Data>& data, const String* password, ErrorOb& error);
    // The package's bytes as saved: a package read from a compound file is
    // encrypted back into it, with its parameters and the password it was
    // opened with. Null when the save fails.
    static RefPtr<Data> SavePackage(OpenXMLDocument& package, const String* password);
    // After a save of the model's package: a model that noted a content
    // edit since it was clean (OfficeDocument::NoteContentEdit: typed text,
    // a typed cell value, edits that always change a part) whose package
    // wrote every entry as it was read lost that edit on the way. False
    // then, with the reason as the error's message, and the caller hands
    // back nothing rather than an unchanged file. Edits that may change
    // nothing (a format already there, rows inserted past the last cell)
    // are not noted, so the check never refuses a save that is right.
    static bool CheckEditsReachedPackage(const OfficeDocument& model, const OpenXMLDocument& package, ErrorOb* error);

    // The preset name of an object-type number (borrowed), or none.
    static String* PrstFromShapeType(int type) { return KelmoShapeTypeNames::PrstFromShapeType(type); }
    // A new drawing object for a preset name, parent set (not added): an
    // empty or null name a rectangle named "rect"; else the model's object
    // for the name's type number. Null when that is not a graphic object.
    static RefPtr<KelmoGraphicObjectBase> GetShapeFromPrst_(Object* parent, const String* name);
    // The finer numbering of 196 preset names (exact match): 1-196, else 0.
    static int QuvShapeTypeFromPrst(const String* name);
    // Borrowed; null outside 1-196.
    static String* PrstFromQuvShapeType(int type);

    // ---- The shape tree (OpenXMLShapeReader.cpp) ----
    // Every DrawingML shape element becomes a drawing object made with the
    // container as parent and appended to it; set-up steps run in a fixed
    // order (tree, transform, adjust values, style, fill, line, text seam).
    // Missing elements leave the model's defaults; nothing reports an error.

    // Reads every child of tree in document order. depth counts the groups
    // entered; members deeper than DrawingMLLimits::kMaxGroupDepth are not
    // read.
    static void AddShapesToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* tree, KelmoObjectGroup& container,
        const OpenXMLGrpXfrm* group, uint32_t depth = 0);
    // The object made for one element (borrowed: the container holds it);
    // null for groups and for elements that make nothing.
    static KelmoObjectBase* AddShapeToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* shape,
        KelmoObjectGroup& container, const OpenXMLGrpXfrm* group, uint32_t depth = 0);
    // The "a:xfrm" of the element's spPr: false when there is none.
    static bool SetupShapeTransform(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* shape);
    // Rotation, flips, offset and extent of an xfrm element (EMU are read
    // as doubles, so no value can overflow).
    static void DoSetupShapeTransform(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* xfrm);
    // The hidden flag from cNvPr "hidden".
    static void SetupHidden(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* shape);
    // The element's cNvPr, or null; never creates.
    static XMLTag* GetNonVisualCanvasPropertiesTag(const DrawingMLScope& scope, XMLTag* shape);
    // An EMU attribute in inches; 0 when absent or not a number.
    static double InchesFromEMU(const String* text);

    // ---- Geometry (OpenXMLGeometryReader.cpp) ----
    // The first "a:gd" of "a:avLst" whose name equals name, case ignored.
    static XMLTag* FindGuide(const DrawingMLScope& scope, XMLTag* prstGeom, std::u16string_view name);
    // The guide's "val" formula as a fraction; true whenever the guide
    // exists.
    static bool DoGetAdjustPercentage(
        const DrawingMLScope& scope, XMLTag* prstGeom, std::u16string_view name, double* fraction);
    // The guide's raw value: true when its formula is two space-separated
    // words.
    static bool DoGetAdjustValue(
        const DrawingMLScope& scope, XMLTag* prstGeom, std::u16string_view name, double* value);
    // Writes guide "hf" (11), "vf" (12), "adj" (0) or "adj<n>" with
    // "val <value truncated>", under the shape's own spPr (made with the
    // shape's prefix when missing), its "a:prstGeom" and "a:avLst".
    static void SetAdjust(const DrawingMLScope& scope, XMLTag* shape, uint32_t adjustor, double value);
    // Writes "val <thousandths>" for a fraction; nothing without
    // "a:prstGeom".
    static void DoSetAdjustPercentage(
        const DrawingMLScope& scope, XMLTag* shape, std::u16string_view name, double fraction);
    static void DoRemoveGuide(const DrawingMLScope& scope, XMLTag* shape, std::u16string_view name);
    // Adjust values of a new object from the "a:prstGeom" its properties
    // find: connection point of a connector, apex of a triangle, then every
    // guide's raw value on a preset shape.
    static void SetupShapeAdjustors(KelmoObjectBase* object, OpenXMLShapeProperties* properties);
    // A complex shape with the custom paths of the element's spPr, or null
    // without "a:custGeom".
    static RefPtr<KelmoComplexShape> ReadCustGeomShape(const DrawingMLScope& scope, Object* parent, XMLTag* shape);

    // ---- Colours (OpenXMLColorReader.cpp); engine RGBA ----
    static constexpr uint32_t kUnresolvedColor = 0xFFFFFF00;
    // The colour element's transform children, in order.
    static uint32_t ApplyColorTransforms(const DrawingMLScope& scope, const XMLTag* colorElement, uint32_t color);
    // A scheme name through the colour map (or the default mapping) and
    // the theme; "phClr" is the placeholder colour element resolved.
    // Unresolved gives kUnresolvedColor.
    static uint32_t GetSchemeColor(OpenXMLSetupShapeHelper& setup, std::u16string_view name,
        const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t depth = 0);
    // The parent's "a:schemeClr" child with its transforms: false without
    // one; true (with the colour stored) even when it did not resolve.
    static bool GetSchemeColorOf(OpenXMLSetupShapeHelper& setup, const XMLTag* parent, const XMLTag* placeholderColor,
        const XMLTag* colorMap, uint32_t* color, uint32_t depth = 0);
    // One colour element: schemeClr, srgbClr, scrgbClr (others unresolved),
    // then its transforms.
    static uint32_t GetColorTagColor(
        OpenXMLSetupShapeHelper& setup, const XMLTag* colorElement, const XMLTag* colorMap, uint32_t depth = 0);
    // The parent's srgbClr, sysClr or prstClr child, else its schemeClr.
    static bool GetThemeClrTagColor_(OpenXMLSetupShapeHelper& setup, const XMLTag* parent, uint32_t* color,
        const XMLTag* placeholderColor, uint32_t depth = 0);
    // schemeClr first (with the colour map and placeholder), then the rest.
    static bool DoGetSolidFillColor(OpenXMLSetupShapeHelper& setup, const XMLTag* parent,
        const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t* color, uint32_t depth = 0);
    // The "a:solidFill" child, else the first gradient stop made opaque.
    static bool GetSolidFillColor(OpenXMLSetupShapeHelper& setup, const XMLTag* properties,
        const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t* color);
    // The same through the shape-property search.
    static bool GetSolidFillColor2(OpenXMLSetupShapeHelper& setup, OpenXMLShapeProperties& properties,
        const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t* color);
    // A theme colour by SpreadsheetML index (0 lt1, 1 dk1, 2 lt2, 3 dk2, then
    // in scheme order); opaque black when missing.
    static uint32_t GetThemeColor_(OpenXMLSetupShapeHelper& setup, int index, const XMLDocument* overrideDocument);
    // By slot name ("dk1" the first entry); opaque black when missing.
    static uint32_t GetThemeColorByName_(
        OpenXMLSetupShapeHelper& setup, std::u16string_view name, const XMLDocument* overrideDocument);
    // The element's first colour child, or null.
    static XMLTag* GetColorSubTag(const DrawingMLScope& scope, const XMLTag* element);
    // A scheme name resolved in an override document whose root holds
    // "a:clrScheme" (a chart's colour override) instead of the theme; no
    // document gives kUnresolvedColor ("phClr" still resolves).
    static uint32_t GetSchemeColorOverride(OpenXMLSetupShapeHelper& setup, const XMLDocument* overrideDocument,
        std::u16string_view name, const XMLTag* placeholderColor, const XMLTag* colorMap);
    // The transparency of the element's colour child's "alpha" (1 - alpha),
    // or -1 when there is no colour child or no alpha.
    static double GetAlphaPercentage(const DrawingMLScope& scope, const XMLTag* element);
    // A new colour for the element's colour child (its own colour child
    // standing in for "phClr", the default colour mapping); null without a
    // colour child. The value is stored as resolved, in engine order.
    static RefPtr<KelmoColor> GetKelmoColor(OpenXMLSetupShapeHelper& setup, const XMLTag* element);
    // A parsed colour choice: its schemeClr (resolved by name, then its
    // transforms), else its srgbClr "val" or sysClr "lastClr" with their
    // transforms. False, the colour untouched, when it holds none of them.
    static bool GetOpenXMLColor(OpenXMLSetupShapeHelper& setup, const DML_20_1_ClrBase* choice,
        const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t* color);
    // Only the srgbClr and sysClr of a parsed choice.
    static bool GetOpenXMLThemeColor(OpenXMLSetupShapeHelper& setup, const DML_20_1_ClrBase* choice, uint32_t* color);
    // The transforms of a parsed colour element (its element's children).
    static uint32_t ApplyOpenXMLColorTransforms(
        const DrawingMLScope& scope, const OpenXMLBase* element, uint32_t color);

private:
    static uint32_t SchemeColorIn(OpenXMLSetupShapeHelper& setup, const XMLDocument* overrideDocument, bool useOverride,
        std::u16string_view name, const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t depth);

public:
    // ---- Fills and lines (OpenXMLFillLineReader.cpp) ----
    // The shape's own fill: group fill, picture, gradient, pattern, solid,
    // no fill, tried kind by kind on the shape's own properties before its
    // placeholder parents' (own properties win).
    static void SetupShapeFill(
        OpenXMLSetupShapeHelper& setup, OpenXMLShapeProperties& properties, KelmoGraphicObjectBase* shape);
    // One fill element (solid or gradient; other kinds change nothing).
    static void SetupShapeFillFromXML(
        OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape, XMLTag* fill, const XMLTag* placeholderColor);
    static void SetupFillStyleGradFill(OpenXMLSetupShapeHelper& setup, XMLTag* gradient, const XMLTag* placeholderColor,
        const XMLTag* colorMap, KelmoFillStyle* fill);
    static void SetupFillStylePattFill(OpenXMLSetupShapeHelper& setup, XMLTag* pattern, const XMLTag* placeholderColor,
        const XMLTag* colorMap, KelmoFillStyle* fill);
    // l, t, r, b as fractions (absent 0); each pointer may be null.
    // The picture of a blip fill ("a:blipFill" or another parent of
    // "a:blip") through the set-up's relationships, with its opacity; none
    // when its picture cannot be read. Inherited: through the parent parts'
    // relationships only.
    // A picture fill's "a:tile" onto the fill (offsets in points, scales
    // as fractions, mirror and alignment).
    static void ReadTile(XMLTag* tile, KelmoFillStyle& fill);
    // A blip parent's source rectangle, stretch rectangle and tile onto a
    // picture fill (a page's background).
    static void ReadPictureFillPlacement(OpenXMLSetupShapeHelper& setup, XMLTag* blipFill, KelmoFillStyle& fill);
    static RefPtr<ImageAttributes1> ReadBlipFillImage(
        OpenXMLSetupShapeHelper& setup, XMLTag* blipFill, double* opacity, bool inherited = false);
    static void ReadRectPercentage(XMLTag* element, double* left, double* top, double* right, double* bottom);
    // The opacity of a blip: "a:alphaModFix" "amt", 1 without it.
    static double GetOpacity(const DrawingMLScope& scope, XMLTag* blip);
    // An outline element onto the shape's line style.
    static void SetupShapeLineFromXML(
        OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape, XMLTag* line, const XMLTag* placeholderColor);
    static void SetupArrowHeadsFromXML(const DrawingMLScope& scope, KelmoGraphicObjectBase* shape, XMLTag* line);
    // The style references (lnRef, fillRef, fontRef); fontStyle and
    // fontReference receive the theme font element and the fontRef.
    static void SetupShapeFromStyle(OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape,
        OpenXMLShapeProperties& properties, XMLTag*& fontStyle, XMLTag*& fontReference);
    // The theme's line style (1-based), fill style (1-999, 1001+ the
    // background list) or font ("major"/"minor"); null when missing.
    static XMLTag* GetThemeLineStyle_(OpenXMLSetupShapeHelper& setup, int index);
    static XMLTag* GetThemeFillStyle_(OpenXMLSetupShapeHelper& setup, int index);
    static XMLTag* GetThemeFontStyle_(OpenXMLSetupShapeHelper& setup, std::u16string_view name);

    // ---- Text bodies (OpenXMLTextBodyReader.cpp) ----
    // Body properties are read from the shape's own "a:bodyPr", then its
    // placeholder parents'. Each answers true when the file gives the value
    // and leaves the out-parameter alone otherwise.
    // Anchor: 0 top, 1 middle, 2 bottom, 3-5 the same centred; "just",
    // "dist" and unknown values leave it but still answer true.
    static bool GetETAT(const DrawingMLScope& scope, const OpenXMLShapeProperties* properties, int* anchor);
    // "lIns", "rIns", "tIns" or "bIns" in inches.
    static bool GetInset(
        const DrawingMLScope& scope, const OpenXMLShapeProperties* properties, const char16_t* name, double* inches);
    // False for exactly "none".
    static bool GetWrapText(const DrawingMLScope& scope, const OpenXMLShapeProperties* properties, bool* wrap);
    // The text body's own "a:normAutofit" as fractions; false without one.
    static bool GetNormAutoFitInfo(
        const DrawingMLScope& scope, XMLTag* txBody, double* fontScale, double* lineSpacingReduction);
    // Automatic numbering names and presentation list types 3-43 (an
    // unknown name gives 1; an unknown type "arabicPeriod"). Borrowed.
    static int BuAutoNumToPresentationListType(const String* name);
    static String* PresentationListTypeToBuAutoNum(int type);
    // The "txBox" flag of a rectangle's non-visual shape properties.
    static void SetupShapeTextBox(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* shape);
    // Direction, anchor, insets, wrapping and autofit into the object's
    // text-box record; nothing without body properties.
    static void SetupTextBoxInfo(
        const DrawingMLScope& scope, KelmoGraphicObjectBase* object, const OpenXMLShapeProperties* properties);
    static void SetupParagraphListLevelStyle(OpenXMLSetupShapeHelper& setup,
        const ShapeTextParagraphStyleTagHierarchy& hierarchy, NonDocumentListLevelStyle& level,
        bool keepUnsetList = false);
    // keepUnsetList: a hierarchy that names no bullet leaves the style's
    // list as it is (the style is a copy of its list level's) instead of
    // switching it off.
    static void SetupParagraphStyleFromTagHierarchy(const ShapeTextParagraphStyleTagHierarchy& hierarchy,
        OpenXMLSetupShapeHelper& setup, double lineSpacingReduction, ParagraphStyleBase& style,
        bool keepUnsetList = false);
    static void SetupCharacterStyleFromTagHierarchy(const ShapeTextCharacterStyleTagHierarchy& hierarchy,
        OpenXMLSetupShapeHelper& setup, const XMLTag* colorMap, double fontScale, CharacterStyle& style);
    // The paragraphs of a text body into a new EmbeddedDocument held by
    // text. listStyles: the "a:lstStyle"-like elements the paragraphs
    // inherit from, nearest first (their "a:lvlNpPr" children are stacked
    // under each paragraph's "a:pPr"); fontReference: the shape style's
    // "a:fontRef", whose colour and font stand below every level.
    // levels: when given, the text document gets a list-level group built
    // from them (the defaults without any, bulleted as defaultBullets says)
    // and each paragraph's style is a copy of its level's with its own
    // "a:pPr" over it; listStyles are then not used. In an outline, an
    // empty bulleted paragraph below the first level is spaced as the
    // outline's own empty lines are (see SpaceEmptyOutlineParagraph).
    static void ReadTextBody(OpenXMLSetupShapeHelper& setup, KelmoDocumentObject* text, XMLTag* txBody,
        const std::vector<XMLTag*>& listStyles, XMLTag* fontReference,
        const std::vector<OpenXMLListLevelChain>* levels = nullptr, bool defaultBullets = true, bool outline = false);
    // Nine levels (indent 0.25 in a level from 0.25 in, the bullet 0.25 in
    // left of it) in the theme's body font at 28, 24, 20 and then 18 pt,
    // into an empty group; with bullets "\u2022", or none.
    static void SetupDefaultListLevelGroup(NonDocumentListLevelGroup& group, bool bulleted = true);

    // ---- Tables (OpenXMLTableReader.cpp) ----
    // The table of a graphic frame's "a:tbl", appended to the container
    // (borrowed); null without one. Spans are clipped to
    // DrawingMLLimits::kMaxTableSpan, cells to kMaxTableCells.
    static KelmoObjectBase* AddTableToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* frame, XMLTag* tbl,
        KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform);
    // One own border of a cell ("a:lnT" and the like; side 0 top, 1 bottom,
    // 2 left, 3 right): a:noFill no line, a:solidFill a line of its colour
    // (0 when unresolved); set tells whether the side was set.
    static void SetupTableCellOneBorder(
        OpenXMLSetupShapeHelper& setup, KelmoCell& cell, uint32_t side, const DML_21_1_3_LnBase* line, bool* set);
    // A table-style border ("a:ln" or "a:lnRef" inside a "tcBdr" side) onto
    // a line style; false when absent or unusable, so the caller falls back.
    static bool SetBorderLine(
        OpenXMLSetupShapeHelper& setup, KelmoLineStyle& line, const DML_20_1_4_2_insideBase* border);
    // The table style's text, fill and border of one cell (part: the style
    // part its position chose, or null), after the cell's own.
    static void ApplyTableStyleToCell(OpenXMLSetupShapeHelper& setup, KelmoCell& cell, XMLTag* tc,
        const DML_21_1_3_tblPr* tblPr, const DML_20_1_4_2_tblStyle* style, const DML_20_1_4_2_bandBase* part,
        uint32_t row, uint32_t rows, uint32_t column, uint32_t columns);

    // ---- Effects and cropping (OpenXMLEffectReader.cpp) ----
    // The shape's "a:effectLst": shadow, reflection, glow and soft edge.
    static void SetupShapeEffectFromXML(
        OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape, OpenXMLShapeProperties& properties);
    // The first of outer, inner and preset shadow: distance, blur in
    // points; "dir", "kx", "ky" as 360 minus the angle; scales; the
    // colour's alpha as transparency; its colour.
    static void SetupShadowStyle(OpenXMLSetupShapeHelper& setup, XMLTag* effects, KelmoShadowStyle& shadow);
    // "rotWithShape" reads as a boolean ("true" and "1" are true).
    static void SetupReflectionStyle(const DrawingMLScope& scope, XMLTag* effects, KelmoReflectionStyle& reflection);
    static void SetupGlowEdgeStyle(
        OpenXMLSetupShapeHelper& setup, XMLTag* glow, XMLTag* softEdge, KelmoEdgeStyle& edge);
    // The 3-D format, made on first use: lighting rig and surface angle of
    // the scene's light rig, then (with "a:sp3d") material, depth, contour,
    // bevels and the depth and contour colours. Absent values stay as they
    // were, but a bevel without width or height has 6 points and without a
    // preset kind 1. Lengths are held within 0 and the largest coordinate.
    static void Setup3DFormatFromXML(
        OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape, XMLTag* sp3d, XMLTag* scene3d);
    // The crop record of a picture from its frame and "a:srcRect"; an axis
    // whose crop leaves nothing visible, or that lacks one side, keeps the
    // frame's size.
    static void SetupCropInfo(KelmoGraphicObjectBase* picture, OpenXMLShapeProperties& properties);

    // ---- Diagrams and alternate content (OpenXMLDiagramReader.cpp) ----
    // A diagram of a "dgm:relIds" frame, appended (borrowed), holding its
    // four parsed parts: its shapes are those of the drawing part the first
    // data-model extension holding a drawing names, each given the 3-D
    // scene of its point's style label (else the default scene); without a
    // drawing it is an empty diagram. Null past
    // DrawingMLLimits::kMaxFrameNesting.
    static KelmoObjectBase* AddDiagramToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* frame, XMLTag* relIds,
        KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform);
    // The children of the fallback's "p:oleObj" as shapes of the container
    // (the choice is never read); the first object made, or null.
    static KelmoObjectBase* AddAlternateContentToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* alternate,
        KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform);

    // ---- Charts (OpenXMLChartReader.cpp) ----
    // The chart a graphic frame's "c:chart" names through the part's
    // relationships, appended to the container (borrowed); null when the
    // relationship, the part or a known chart kind is missing.
    static KelmoObjectBase* AddChartToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* frame, XMLTag* chartTag,
        KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform);
    // The chart of a chart part (kept on it); null for an unknown kind.
    // themeOverride: the colour override the part names (borrowed from the
    // package, kept on the chart and used for its style colours), or none.
    // On a worksheet (parent's chain or setup's workbook) the categories
    // come from the cells their references name.
    static RefPtr<KelmoChartBase> ChartFromChartSpace(
        OpenXMLSetupShapeHelper& setup, Object* parent, XMLDocument& chartSpace, XMLDocument* themeOverride = nullptr);
    // A "c:layout": with a manual layout its modes (edge unless "factor")
    // and area (x, y default 0; w, h default 1); else modes false, no area.
    static RefPtr<KelmoChartLayout> ChartLayoutFromLayout(const DrawingMLScope& scope, XMLTag* layout);
    static void SetupChartLayout(const DrawingMLScope& scope, XMLTag* layout, KelmoChartLayout* area);
    // The colour pattern of a chart style: 1 greys, 2 accents in turn, 4
    // second greys, 0 one accent (accent set, 1-6; 0 or -1 for style 0
    // and row ends).
    static int GetStyleFillPattern(uint32_t style, int* accent);
    // Item index of count in a style: the base colour, shaded to tinted
    // over the cycles (a ramp: the first cycle shaded 0.7, the last tinted
    // 0.7, those between in proportion).
    static uint32_t GetDataPointColor(OpenXMLSetupShapeHelper& setup, uint32_t index, uint32_t count, uint32_t style,
        const XMLDocument* themeOverride);

    // ---- Presentation placeholders (OpenXMLPlaceholderReader.cpp) ----
    // The kind of part that holds a placeholder; it picks the numbers.
    enum class PlaceholderPart { Slide = 0, NotesSlide = 1, Layout = 2, Master = 3, NotesMaster = 4 };
    // Placeholder names shared by every part: "chart" 25, "clipArt" 24,
    // "dgm" 22, "media" 26, "obj" 21, "pic" 28, "tbl" 23, "ctrTitle" 3, else 0.
    static int GetShapeTypeForEachSlide(const String* name);
    // The number of a placeholder name on a kind of part.
    static int PlaceholderTypeForPart(PlaceholderPart part, const String* name);
    // The "type" of the first top-level placeholder among objects whose
    // "p:ph" has exactly idx and a type other than "dt", "ftr", "sldNum";
    // null when none.
    static RefPtr<String> GetGraphicTypeNameFromIndex(
        const DrawingMLScope& scope, const String* idx, const KelmoObjectGroup* objects);
    // Placeholder number, own-prompt flag and placeholder parent of an
    // object read from shape on a part of the given kind; parentObjects: the
    // top-level objects of the part's layout (slide) or master (layout);
    // masterObjects: a slide's master's. Nothing for a shape without "p:ph".
    static void SetShapePlaceholderData(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* shape,
        PlaceholderPart part, const KelmoObjectGroup* parentObjects, const KelmoObjectGroup* masterObjects);
    // The same for every top-level object of a part.
    static void SetPlaceholderDataOfObjects(const DrawingMLScope& scope, KelmoObjectGroup& objects,
        PlaceholderPart part, const KelmoObjectGroup* parentObjects, const KelmoObjectGroup* masterObjects);

    // The object-type number of a preset name: none gives 8, a name not
    // tabled 15.
    static int ShapeTypeFromPrst(const String* name) { return KelmoShapeTypeNames::ShapeTypeFromPrst(name); }

    // The connector type of a DrawingML preset (exact match): "line" 0,
    // "straightConnector1" 3, "curvedConnector2".."5" 4..7, "bentConnector2"
    // .."5" 8..11, anything else 0.
    static int ConnectorTypeFromPrst(const String* name)
    {
        if (!name)
            return 0;
        std::u16string_view text = name->View();
        if (text == u"straightConnector1")
            return 3;
        static constexpr std::u16string_view kCurved = u"curvedConnector";
        static constexpr std::u16string_view kBent = u"bentConnector";
        if (text.size() == kCurved.size() + 1 && text.substr(0, kCurved.size()) == kCurved && text.back() >= u'2'
            && text.back() <= u'5')
            return 4 + (text.back() - u'2');
        if (text.size() == kBent.size() + 1 && text.substr(0, kBent.size()) == kBent && text.back() >= u'2'
            && text.back() <= u'5')
            return 8 + (text.back() - u'2');
        return 0;
    }

    // The preset written for a connector type (borrowed), or none: 0 and 12
    // "line", 1 and 5 "curvedConnector3", 2 and 9 "bentConnector3", 3
    // "straightConnector1", 4, 6, 7 "curvedConnector2", "4", "5", 8, 10, 11
    // "bentConnector2", "4", "5".
    static String* PrstFromConnectorType(int type)
    {
        switch (type) {
        case 0:
        case 12:
            return KSTR("line");
        case 1:
        case 5:
            return KSTR("curvedConnector3");
        case 2:
        case 9:
            return KSTR("bentConnector3");
        case 3:
            return KSTR("straightConnector1");
        case 4:
            return KSTR("curvedConnector2");
        case 6:
            return KSTR("curvedConnector4");
        case 7:
            return KSTR("curvedConnector5");
        case 8:
            return KSTR("bentConnector2");
        case 10:
            return KSTR("bentConnector4");
        case 11:
            return KSTR("bentConnector5");
        default:
            return nullptr;
        }
    }
};

} // namespace kelmo
