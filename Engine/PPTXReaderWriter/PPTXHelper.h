#pragma once

// The PPTX side of a presentation's edits. Each presentation holds its own
// writer into its package (PresentationDocument::m_pPPTXMirror, a
// PresentationPPTXMirror; PPTXPresentationMirror writes the parts); without
// one a page's edit stays in the model.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/Presentation/PresentationMirror.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class PPTXDocument;
class PPTXSlideBase;
class XMLTag;

// A picture to add: its bytes, kind (as ImageTypeOfBytes) and description.
struct PPTXImageInput {
    Ref<Data> bytes;
    int type = 0;
    RefPtr<String> description;
};

class PPTXHelper final {
public:
    PPTXHelper() = delete;

    using Mirror = PresentationPPTXMirror;

    // ---- New packages (skeleton, master, standard layouts, notes masters) ----
    // Constant attribute values below are written as they stand; text from
    // outside (localised names) is escaped. An empty view means "absent".

    // A new package: content types, package and presentation relationships,
    // the presentation part, presProps, viewProps, tableStyles, theme 1 and
    // slide master 1 (with its theme relationship); no layout, no slide.
    // Null only when the skeleton cannot be read back (out of memory).
    static RefPtr<PPTXDocument> SetupEmptyPPTXDocument();
    static Ref<XMLDocument> SetupContentTypes();
    static Ref<XMLDocument> SetupRelationships();
    static Ref<XMLDocument> SetupPresentation();
    static void AddLevelPropertiesTag(XMLTag* parent, uint32_t level, std::u16string_view marginLeft);
    static Ref<XMLDocument> SetupPresProps();
    static Ref<XMLDocument> SetupViewProps();
    static Ref<XMLDocument> SetupTableStyles();
    // Adds theme part number index + 1 unless the package holds that many
    // themes already: index 0 is the presentation's theme (related from the
    // presentation part), a later one carries the theme-family extension and
    // no presentation relationship.
    static void SetupThemeXML(uint32_t index, PPTXDocument& package);
    static Ref<XMLDocument> DoSetupThemeXML(
        std::u16string_view extensionURI, std::u16string_view versionId, std::u16string_view familyId);
    // Gives a master part (slide or notes master) a new theme of its own and
    // relates it from the master. False when no theme could be added.
    static bool SetupThemeXMLForMasterSlide(PPTXSlideBase& master, PPTXDocument& package);

    // The slide master's tree and the builders shared with layouts and
    // notes masters.
    static Ref<XMLDocument> DoSetupSlideMasterXML();
    static void AddNvGrpSpPrXMLTags(XMLTag* shapeTree);
    static void AddGrpPsPrXMLTags(XMLTag* shapeTree);
    struct PlaceholderShape {
        bool full = false;
        std::u16string_view id, name, type, sz, idx;
        // All four or none.
        std::u16string_view x, y, cx, cy;
        bool anchorCentre = false;
        bool autoFit = false;
        std::u16string_view level1Alignment;
        bool tint = false;
    };
    // Appends one placeholder "p:sp" and answers its "p:txBody".
    static XMLTag* AddMasterTitleShapeXMLTags(XMLTag* shapeTree, const PlaceholderShape& shape);
    static void AddTitlePlaceholderShape(XMLTag* shapeTree, std::u16string_view x, std::u16string_view y,
        std::u16string_view cx, std::u16string_view cy);
    static void AddBodyPlaceholderShape(XMLTag* shapeTree, std::u16string_view name, std::u16string_view idx);
    // master: the master's variant (position, full body, level alignment);
    // otherwise a layout's (idx 10, 11 and 12, no position).
    static void AddDatePlaceholderShape(
        XMLTag* shapeTree, std::u16string_view id, std::u16string_view name, std::u16string_view fieldId, bool master);
    static void AddFooterPlaceholderShape(
        XMLTag* shapeTree, std::u16string_view id, std::u16string_view name, bool master);
    static void AddSlideNumberPlaceholderShape(
        XMLTag* shapeTree, std::u16string_view id, std::u16string_view name, std::u16string_view fieldId, bool master);
    static void AddLevelXMLPTags(
        XMLTag* textBody, std::u16string_view level, std::u16string_view text, bool endParagraph);
    // The five prompt paragraphs of a body placeholder.
    static void AddBodyPromptParagraphs(XMLTag* textBody);
    static void AddLevelProps(XMLTag* parent, uint32_t level, std::u16string_view marginLeft,
        std::u16string_view indent, std::u16string_view alignment, bool spacingAndBullet,
        std::u16string_view spacingPercent, std::u16string_view bullet, std::u16string_view size);
    static void AddClrSchemeMapXMLTags(XMLTag* root);

    // Standard layouts: engine types 19 (title slide), 10 (title and
    // content), 22 (two content); every other type is the blank layout.
    // Adds a layout part under the master part: a package-wide free part
    // name, an id above every master and layout id (the master's last plus
    // one when that is free), the master's relationship and layout list
    // entry (the list made after "p:clrMap" when missing), the content type.
    // Null when no name, id or relationship id is free.
    static PPTXSlideBase* AddSlideLayout(int32_t type, PPTXDocument& package, PPTXSlideBase& master);
    static Ref<XMLDocument> CreateStandardSlideLayoutDocument(int32_t type);
    // The same with the layout's name given (escaped when written).
    static Ref<XMLDocument> CreateStandardSlideLayoutDocumentNamed(int32_t type, const String* name);
    static void DoCreateStandardSlideLayoutTitleDocumentBody(XMLTag* commonSlideData);
    static void DoCreateStandardSlideLayoutTitleAndContentDocumentBody(XMLTag* commonSlideData);
    static void DoCreateStandardSlideLayoutTwoContentDocumentBody(XMLTag* commonSlideData);
    static void DoCreateStandardSlideLayoutBlankDocumentBody(XMLTag* commonSlideData);
    static void AddLayoutTitlePlaceholderShape(XMLTag* shapeTree, std::u16string_view type, std::u16string_view x,
        std::u16string_view y, std::u16string_view cx, std::u16string_view cy);
    static void AddLayoutBodyPlaceholderShape(
        XMLTag* shapeTree, const PlaceholderShape& shape, bool subtitle, bool largerSizes);
    static void AddLayoutSubTitleListLevelStyle(
        XMLTag* listStyle, uint32_t level, std::u16string_view marginLeft, std::u16string_view size, bool tint);
    static void AddLstStyle(XMLTag* textBody, const std::u16string_view (&sizes)[9]);
    // N - 1 for ".../slideLayouts/slideLayoutN.xml"; 0 for another name.
    static uint32_t GetSlideLayoutIndex(const PPTXSlideBase& layout);
    static uint32_t GetSlideLayoutIndexFromName(std::u16string_view partName);
    // The model side: the first of the standard layouts the presentation's
    // first master lacks is added, once per presentation, before its first
    // new slide (a new presentation has all four). Answers the type added,
    // -1 for none.
    static int EnsureStandardLayout(PresentationDocument& presentation);

    // Notes masters.
    static Ref<XMLDocument> DoCreateNotesMasterDocument();
    static void AddNotesMasterHeaderPlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterDatePlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterSlideImagePlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterSlidePlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterFooterPlaceholderShape(XMLTag* shapeTree);
    static void AddNotesMasterNumberPlaceholderShape(XMLTag* shapeTree);
    // The presentation's notes master: its first listed one; else the one
    // the part's first notes-master relationship names, when that is a
    // readable notes master part (then listed). Borrowed; null for none.
    static PPTXSlideBase* GetPPTXNotesMaster(PPTXSlideBase& part, PPTXDocument& package);
    // The notes master notes need: the presentation's, else a new one with
    // its own theme. Borrowed; null when none can be made.
    static PPTXSlideBase* GetOrCreatePPTXNotesMaster(PPTXDocument& package);
    // ---- Slide and shape edits written into a part's XML ----
    // Each edit changes the part's tree in place and marks what it changed
    // (the part, its relationships, the content types), so a save writes
    // only that. Lengths are inches, written as EMU; a value that is not
    // finite is never written (the edit answers false). Colours are
    // 0xRRGGBBAA. The shape element is a direct or nested child of the
    // part's shape tree.

    // "show" on the part's root: "0" hidden, "1" shown.
    static bool SetSlideHidden(PPTXSlideBase& part, PPTXDocument& package, bool hidden);
    static bool SetSlideNoBackground(PPTXSlideBase& part, PPTXDocument& package);
    static bool SetSlideBackgroundColor(PPTXSlideBase& part, PPTXDocument& package, uint32_t color);
    static bool SetSlideBackgroundImage(PPTXSlideBase& part, PPTXDocument& package, const PPTXImageInput& image);

    // A copy of the slide at index, listed right after it: its XML and its
    // relationships (the same ids), without its notes page. Null when no
    // part name or id is free or the slide cannot be read.
    static PPTXSlideBase* DuplicateSlide(PPTXDocument& package, uint32_t index);

    // The drawing objects of the shape tree, in order (shapes, groups,
    // connectors, pictures, graphic frames, content parts and alternate
    // content); empty without a shape tree.
    static std::vector<XMLTag*> GetShapeTags(PPTXSlideBase& part, PPTXDocument& package);
    // A new "p:sp" of the preset at the end of the shape tree, with an id
    // one above the part's largest; null without a shape tree.
    static XMLTag* DoAddShape(PPTXSlideBase& part, PPTXDocument& package, std::u16string_view prst, double left,
        double top, double width, double height);
    // A new "p:graphicFrame" holding a table of rows × columns empty cells
    // (each with a text body and cell properties) filling the frame, at
    // the end of the shape tree; null without a shape tree or for counts
    // past the limits.
    static constexpr uint32_t kMaxNewTableRows = 1000;
    static constexpr uint32_t kMaxNewTableColumns = 63;
    static XMLTag* AddTable(PPTXSlideBase& part, PPTXDocument& package, uint32_t rows, uint32_t columns, double left,
        double top, double width, double height);
    // An element taken into the end of the shape tree (before its
    // extension list); false without a shape tree.
    static bool AppendShapeElement(PPTXSlideBase& part, PPTXDocument& package, Ref<XMLTag> element);
    // A table frame's cell ("a:tc" of the row-th "a:tr"), counting cells
    // merged away; null when there is none.
    static XMLTag* TableCell(XMLTag& frame, uint32_t row, uint32_t column);
    // The cell's own fill: a solid colour (engine RGBA; alpha 0 writes no
    // fill) and, with lines, its four borders of that colour and width
    // in points (alpha 0: no line). False when the cell has no properties
    // element and none can be made.
    static bool SetTableCellFill(PPTXSlideBase& part, XMLTag& cell, uint32_t color);
    static bool SetTableCellBorders(PPTXSlideBase& part, XMLTag& cell, uint32_t color, double width);
    // Every run's and paragraph end's properties of the cell's text: bold
    // (with setBold) and a solid colour (with setColor).
    static bool SetTableCellCharacters(
        PPTXSlideBase& part, XMLTag& cell, bool setBold, bool bold, bool setColor, uint32_t color);
    // The cell's text becomes text, a paragraph a line (LF or CR LF): each
    // keeps the first paragraph's properties, its run the first run's (else
    // the paragraph end's) properties.
    static bool SetTableCellText(PPTXSlideBase& part, XMLTag& cell, std::u16string_view text);
    // A new "p:pic" of the picture: its media entry, relationship (the
    // relationships part made when missing) and content-type default.
    // Null without a shape tree or for an unknown picture kind.
    static XMLTag* AddImage(PPTXSlideBase& part, PPTXDocument& package, double left, double top, double width,
        double height, const PPTXImageInput& image);
    // The picture as a new media entry named by a new image relationship of
    // the part (with the content-type default); the relationship id, null
    // for an unknown picture kind or when any cannot be made.
    static RefPtr<String> AddPictureRelationship(
        PPTXSlideBase& part, PPTXDocument& package, const PPTXImageInput& image);
    // Whether the part's relationship id leads to an entry holding exactly
    // these bytes (compared only when the sizes agree).
    static bool RelationshipHoldsPicture(
        PPTXSlideBase& part, PPTXDocument& package, const String& id, const Data& bytes);
    static bool DeleteShape(PPTXSlideBase& part, PPTXDocument& package, XMLTag* element);
    // The element moves to the z-index-th place (from 0, back to front)
    // among the drawing objects (GetShapeTags); past the end: the last.
    static bool SetShapeIndex(PPTXSlideBase& part, PPTXDocument& package, XMLTag* element, uint32_t zIndex);

    // 1 JPEG, 2 PNG, 3 EMF, 4 WMF, 6 DIB (BMP), 7 TIFF, 8 GIF by the bytes'
    // signature; 0 for any other.
    static int ImageTypeOfBytes(const Data& bytes);

    // Shape properties; the part is marked changed by each.
    static bool SetShapeNoFill(PPTXSlideBase& part, XMLTag& shape);
    // A copy of the shape's "p:spPr" ("p:grpSpPr" of a group) as it stands,
    // or none; and such a copy put back in its place (the part marked
    // changed), false when the shape has no properties element.
    static RefPtr<XMLTag> KeepShapeProperties(PPTXSlideBase& part, XMLTag& shape);
    static bool RestoreShapeProperties(PPTXSlideBase& part, XMLTag& shape, const XMLTag& kept);
    static bool SetShapeFillColorWithOpacity(PPTXSlideBase& part, XMLTag& shape, uint32_t color, double opacity);
    static bool SetImageOpacity(PPTXSlideBase& part, XMLTag& picture, double opacity);
    static bool SetShapeNoLine(PPTXSlideBase& part, XMLTag& shape);
    // style 0 solid, 1 dot, 2 dash, 3 long dash, 4 system dot; width in points.
    static bool SetShapeLineStyleAndThickness(PPTXSlideBase& part, XMLTag& shape, int style, double width);
    static bool SetShapeLineWidth(PPTXSlideBase& part, XMLTag& shape, double width);
    static bool SetShapeLineDash(PPTXSlideBase& part, XMLTag& shape, int style);
    static bool SetShapeLineColorWithOpacity(PPTXSlideBase& part, XMLTag& shape, uint32_t color, double opacity);
    // style 0 removes the end; 1 arrow, 2 stealth, 3 diamond, 4 oval, 5 none,
    // 6 triangle; any other writes no "type". Sizes 0 to 1 (sm, med, lg).
    static bool SetStartArrow(PPTXSlideBase& part, XMLTag& shape, int style, double width, double length);
    static bool SetEndArrow(PPTXSlideBase& part, XMLTag& shape, int style, double width, double length);
    static bool SetRoundedRect(PPTXSlideBase& part, XMLTag& shape, double ratio);
    static bool UnsetRoundedRect(PPTXSlideBase& part, XMLTag& shape);
    static bool SetTriangleApexRatio(PPTXSlideBase& part, XMLTag& shape, double ratio);
    // An existing preset geometry becomes "line" (its "adj1" goes), or the
    // connector preset with "adj1" the ratio.
    static bool SetStraightLine(PPTXSlideBase& part, XMLTag& shape);
    static bool SetConnector(PPTXSlideBase& part, XMLTag& shape, std::u16string_view prst, double ratio);
    // A picture's colour change from or to colour; an alpha byte below 255
    // is written as its share of 100,000 ("a:alpha" as everywhere else).
    static bool SetBlipColorChange(PPTXSlideBase& part, XMLTag& picture, uint32_t color, bool to);
    static bool SetRectangleTextBox(PPTXSlideBase& part, XMLTag& shape, bool textBox);
    static bool SetShapeExtent(
        PPTXSlideBase& part, XMLTag& shape, double left, double top, double width, double height);
    // Rotation in degrees, normalised into [0, 360).
    static bool SetShapeXFrm(PPTXSlideBase& part, XMLTag& shape, double degrees, bool flipH, bool flipV);
    // The frame as written: false when the element has none.
    static bool GetShapeFrame(PPTXSlideBase& part, XMLTag& shape, double* left, double* top, double* width,
        double* height, double* degrees, bool* flipH, bool* flipV);
    static bool SetShapeHidden(PPTXSlideBase& part, XMLTag& shape, bool hidden);
    // 0 top, 1 middle, 2 bottom, 3 to 5 the same centred.
    static bool SetTextAlignment(PPTXSlideBase& part, XMLTag& shape, int alignment);

    // Value codecs.
    // Inches as EMU, halves away from zero; false when not finite or out of
    // range.
    static bool EMUFromInches(double inches, int64_t* emu);
    // A fraction × 100,000, cut towards zero, negatives as 0.
    static int64_t PercentageValue(double fraction);
    // Degrees × 60,000 after normalising into [0, 360).
    static int64_t AngleValue(double degrees);
};

} // namespace kelmo
