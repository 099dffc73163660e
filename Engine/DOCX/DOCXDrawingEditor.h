#pragma once

// In-place edits of one drawing of a WordprocessingML paragraph: the
// DrawingML of "w:drawing" (a "wps:wsp" shape, a "pic:pic" picture or a
// "wpg:wgp" group, in a "wp:anchor" or "wp:inline") and the VML of
// "w:pict"/"w:object" (the first shape element other than "v:shapetype").
// An "mc:AlternateContent" is edited in every branch that holds a drawing,
// its "mc:Choice" first, so that the fallback shows the same thing.
//
// Each edit answers whether at least one of the drawing's shapes took the
// change; a shape that cannot take it (a VML shape asked for a preset
// adjustment, a group asked for a line) is left exactly as it was. The
// values reaching here are already checked (finite); numbers are clamped to
// what the attributes can hold.
//
// New elements are put where the schema's sequence wants them (transform,
// geometry, fill, line, effects... in shape properties; fill, dash, join,
// head end, tail end in a line), so the result stays valid.
//
// Elements are matched on (namespace URI, local name) through the
// declarations in force, and new ones take the prefix the part binds to
// their namespace (the usual one, declared on the element, when it binds
// none).

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <optional>
#include <vector>

namespace kelmo {

class DOCXDrawingEditor final {
public:
    enum class ShapeKind { kShape, kPicture, kGroup, kVML, kVMLGroup };
    struct Shape {
        ShapeKind kind;
        // The shape element ("wps:wsp", "pic:pic", "wpg:wgp", "v:shape"...).
        XMLTag* node;
        // Its shape properties ("wps:spPr", "pic:spPr", "wpg:grpSpPr"); null
        // for VML.
        XMLTag* properties;
        // The declarations in force inside node (node entered).
        XMLNamespaceScope scope;
    };

    // The shapes a run-level drawing element shows, preferred branch first.
    // The scope is that of the drawing's parent (the run); without one, the
    // drawing's own declarations only.
    static std::vector<Shape> ResolveShapes(const XMLNamespaceScope& scope, XMLTag* drawing);
    static std::vector<Shape> ResolveShapes(XMLTag* drawing);

    // Rounded half away from zero and held within int32; not a number is 0.
    static int32_t ClampToInt32(double value);
    // DrawingML values as written: 60000ths of a degree in [0, 21600000).
    static int32_t RotationFromRadians(double radians);

    static bool SetRotation(const Shape& shape, double radians);
    static bool SetFlip(const Shape& shape, bool horizontal, bool flag);
    static bool SetBorder(const Shape& shape, uint32_t color, double points, int dashStyle, double opacity);
    static bool RemoveBorder(const Shape& shape);
    static bool SetFillOpacity(const Shape& shape, double opacity);
    static bool SetFillColor(const Shape& shape, uint32_t color);
    static bool SetFillType(const Shape& shape, int type, uint32_t color, double opacity);
    static bool SetArrows(const Shape& shape, int startStyle, double startLength, double startWidth, int endStyle,
        double endLength, double endWidth);
    // Preset adjustments: the preset must be one of accepted (any when
    // empty); it becomes newPreset when given, and its first adjust value
    // becomes value (none written when clearAdjustments).
    static bool SetPresetAdjustment(const Shape& shape, std::initializer_list<std::u16string_view> accepted,
        std::u16string_view newPreset, int32_t value, bool clearAdjustments);
    static bool SetPreset(const Shape& shape, const String& preset);
    // The preset's adjust values in its own order and units ("avLst"
    // replaced); false when the preset has fewer.
    static bool SetPresetAdjustValues(const Shape& shape, const std::vector<int32_t>& values);
    // 0 top, 1 middle, 2 bottom.
    static bool SetTextAnchor(const Shape& shape, int alignment);
    // Marks a shape as a text box ("txBox" of its non-visual shape
    // properties) or as a plain shape. Connectors, pictures, groups and VML
    // shapes do not take it.
    static bool SetTextBox(const Shape& shape, bool flag);
    // One paragraph per line of the text.
    static bool SetText(const Shape& shape, const String& text);
    // The text box's paragraphs replaced (a VML shape gets a "v:textbox"
    // when it has none): one "w:p" per paragraph, one "w:r" per run.
    //
    // Each new paragraph starts from the properties of the text box's
    // paragraph at the same place (the last one past its end), each run
    // from those of the run its text starts in there; when the text box's
    // paragraphs are as many as the new ones and it holds no table, they
    // are refilled where they stand, so what wraps them ("w:sdt" content
    // controls...) stays. A formatter then writes the model's own
    // properties of each paragraph and run that carries a style; without
    // one (or a style) the three flags of a run are written.
    struct TextRun {
        std::u16string text;
        bool bold = false, italic = false, underline = false;
        // The run's own character style in the model (borrowed).
        const Object* style = nullptr;
    };
    struct TextParagraph {
        std::vector<TextRun> runs;
        // The paragraph's own style in the model (borrowed).
        const Object* style = nullptr;
    };
    class TextFormatter {
    public:
        virtual ~TextFormatter() = default;
        // The "w:p" written, its runs in it.
        virtual void FormatParagraph(XMLTag& paragraph, const Object& style) = 0;
        virtual void FormatRun(XMLTag& run, const Object& style) = 0;
        // A run of no look of its own, written with the old run's
        // properties: the looks the model holds are taken off them.
        virtual void ClearRun(XMLTag&) { }
    };
    static bool SetParagraphs(const Shape& shape, const std::vector<TextParagraph>& paragraphs);
    // Shape text with tables: each block a paragraph or a table ("w:tbl"
    // of rows of cells, each cell its paragraphs; tables inside cells come
    // as their cells' paragraphs).
    struct TextCell {
        std::vector<TextParagraph> paragraphs;
    };
    struct TextTable {
        std::vector<std::vector<TextCell>> rows;
    };
    struct TextBlock {
        TextParagraph paragraph;
        std::optional<TextTable> table;
    };
    // The member of a group at path (its index among its group's shape
    // elements at each level, outermost first, as the reader reads them);
    // none past a group's last member or below a shape.
    static std::optional<Shape> GroupMember(const Shape& group, const std::vector<uint32_t>& path);
    static bool SetBlocks(const Shape& shape, const std::vector<TextBlock>& blocks, TextFormatter* formatter = nullptr);
};

} // namespace kelmo
