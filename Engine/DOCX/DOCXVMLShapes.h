#pragma once

// The VML of new shapes in a WordprocessingML run: a "w:pict" holding the
// shape kind's "v:shapetype" and a "v:shape" that refers to it (a "v:oval"
// or "v:rect" alone for ellipses and rectangles), with the position, size
// and wrapping in its "style" and "w10:wrap".
//
// Kinds are the shape chooser's numbers: 3 line, 4 elbow connector, 5
// curved connector, 6 ellipse, 7 triangle, 8 rectangle, 9 parallelogram,
// 11 diamond, 12 pentagon, 13 hexagon, 14 octagon, 16 to 51 the arrows,
// callouts, symbols and flowchart shapes, 52 the picture frame. 10 and 15
// name no shape. Lengths are signed 16-bit twips, written in points.

#include "Engine/Base/XML/XMLTag.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo {

class DOCXVMLShapes final {
public:
    DOCXVMLShapes() = delete;

    // The prefixes the part binds to WordprocessingML, VML, the Office VML
    // extensions and the Word VML extensions ("" for a default namespace,
    // which the Office one never is: its attributes need a prefix).
    struct Names {
        std::u16string w, v, o, w10;
    };
    // Answers the next drawing number each time it is called.
    using NumberSource = std::function<uint32_t()>;

    static bool IsShapeKind(int kind);
    // The VML shape type number ("o:spt") of a kind; 0 for none.
    static int ShapeTypeNumber(int kind);
    // Appends "w:pict" with the kind's definition and shape to the run;
    // the shape type takes the first number drawn, the shape the next.
    // None (nothing written) for a kind that names no shape.
    static XMLTag* AddShape(const Names& names, XMLTag* run, int kind, bool isInline, int16_t x, int16_t y,
        int16_t width, int16_t height, const NumberSource& nextNumber);
    // Appends the kind's "v:shapetype" with the id; false for a kind
    // without one (ellipse, rectangle).
    static bool AddShapeType(const Names& names, XMLTag* parent, int kind, std::u16string_view id);
    // The "style" of a new shape and its "w10:wrap" child.
    static void SetXMLShapeTag(
        const Names& names, XMLTag* shape, bool isInline, int16_t x, int16_t y, int16_t width, int16_t height);
    // "%lf" of twips / 20 followed by "pt".
    static std::u16string PointsText(int16_t twips);

    // A preset's geometry in VML: its adjust values (DrawingML names and
    // default values, which "#0", "#1"... stand for, in the preset's own
    // units), the formulas of its guides, its path over them, its handles
    // and its text box and connection sites, in the 21600 square.
    struct PresetForm {
        std::vector<std::u16string> adjustNames;
        std::vector<int64_t> adjustDefaults;
        std::vector<std::u16string> formulas;
        std::u16string path;
        std::vector<std::vector<std::pair<std::u16string, std::u16string>>> handles;
        std::u16string textBoxRect, connectLocations, connectAngles;
    };
    // The form of the preset a VML shape type number names; false for none.
    static bool PresetFormOf(int spt, PresetForm& form);
    // Whether the kind's shape type is written with its preset's formulas
    // (the kinds with adjust values among those derived from presets).
    static bool WritesPresetFormulas(int kind);
    // Whether a shape type's formulas are those written for its number:
    // its "adj" then holds the preset's adjust values as they are.
    static bool IsPresetForm(int spt, const std::vector<std::u16string>& formulas);
};

} // namespace kelmo
