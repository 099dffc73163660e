#pragma once

// Reads the drawings of a WordprocessingML run into the word-processing
// model. Every drawing element the element layer counts as one glyph
// ("w:drawing", "w:pict", "w:object", or an "mc:AlternateContent" read by
// its preferred branch, as DOCXDrawingEditor::ResolveShapes resolves it)
// becomes one node: an InlineItem, or an ObjectAnchor holding a
// FloatingItem, with its graphic when one can be made (a drawing canvas, a
// "w:pict" without a shape or a missing chart part leave an item without
// one, so offsets stay those of the element layer).
//
// DrawingML pictures, Word shapes and groups, charts and diagrams go
// through the shared DrawingML reader; VML shapes, lines, connectors,
// watermarks and groups, their paths, fills and text are read here.
//
// Units: DrawingML lengths are EMU (914,400 to the inch); VML lengths are
// unit-suffixed strings read as points; the model holds inches.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/DOCXReaderWriter/DOCXSetupShapeHelper.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo {

class ImageAttributes1;
class KelmoGraphicObjectBase;
class WML_20_4_anchor;
class KelmoGradient;
class KelmoObjectBase;
class ParagraphObject;

class DOCXDrawingReader final {
public:
    // The state of one part's read.
    struct Context {
        explicit Context(Ref<DOCXSetupShapeHelper> helper) : setup(std::move(helper)) { }
        Ref<DOCXSetupShapeHelper> setup;
        // Every "v:shapetype" seen so far, in reading order.
        std::vector<XMLTag*> shapeTypes;
        // Each VML object read with its object index (depth first, a group
        // before its members), in reading order.
        std::vector<std::pair<XMLTag*, uint32_t>> objectIndexes;
    };

    // The node for one drawing element (scope: that of the element's
    // parent, the run). Never null.
    static Ref<ParagraphObject> ReadDrawing(Context& context, const XMLNamespaceScope& scope, XMLTag& element);

    // ---- DrawingML placement ----
    // From a "wp:anchor" parsed once (scope: that of the anchor's parent):
    // the size, offsets, wrap kind and behindDoc from its fields; a
    // position in alternate content, alignments, relativeFrom and the
    // size-relative children from its tag.
    static FloatingItem::Placement ReadAnchorPlacement(const XMLNamespaceScope& scope, const WML_20_4_anchor& anchor);
    // "relativeHeight" of the anchor, saturated to 32 bits.
    static uint32_t ReadAnchorZOrder(const XMLNamespaceScope& scope, XMLTag& anchor);

    // ---- VML values ----
    // A VML length in points ("12pt", "1in", "2.54cm", "10mm"; a bare
    // number is EMU); 0 when missing or not a number.
    static double PointsFromLength(std::u16string_view text);
    // A VML number: "50%" 0.5, "32768f" 0.5 (65,536ths), else decimal.
    static double GetRealValue(std::u16string_view text);
    // A "z-index" as the z-order it gives: negative values lie below the
    // text, at n + 2,147,483,647; "auto" or none 0.
    static uint32_t ZOrderFromZIndex(std::u16string_view text, bool* below);
    // Radians of a "rotation" style value (degrees, or 60,000ths with "fd").
    static double RotationFromStyle(std::u16string_view text);
    // 0 none, 1 picture watermark, 2 text watermark, from a shape's id.
    static int WatermarkTypeFromID(std::u16string_view id);
    // The number a "v:shapetype" id carries ("_x0000_t202" 202), 0 when none.
    static uint32_t ShapeTypeNumberFromID(std::u16string_view id);

    // ---- VML paths ----
    // Parses a "path" into new paths of the shape (each subpath after an
    // "e" its own path); points become fractions of the coordinate space.
    static void SetupComplexShapePathFromPathString(KelmoGraphicObjectBase& shape, std::u16string_view path,
        double coordWidth, double coordHeight, double originX, double originY);
    // Takes one number off the front of the argument text (up to and
    // including the next comma): digits only, a "-" makes it negative,
    // saturating at the 32-bit range; an empty number is 0.
    static int32_t ExtractPathArgument(std::u16string& text);

    // ---- VML fills ----
    // Extra gradient stops of a "colors" text ("0 #ff0000;32768f #00ff00").
    static void SetupGradientsFromColors(KelmoGradient& gradient, std::u16string_view colors);
    // A percentage ("50%" 0.5, ".5" 0.5) from index, which moves past it.
    static double OnePercentageFromString(std::u16string_view text, size_t& index);
    static std::pair<double, double> PercentagePairFromString(std::u16string_view text);
    // The picture of the part a relationship of the setup's part names
    // (its type from the target's name); no bytes when it names none.
    static Ref<ImageAttributes1> ImageFromRelationship(DOCXSetupShapeHelper& setup, const String* id);
};

} // namespace kelmo
