// OpenXMLReaderWriter: DrawingML tables. A graphic frame's "a:tbl" becomes a
// KelmoTable: its grid, its rows, and one cell per "a:tc", each cell not
// merged away getting a rectangle with the cell's text, anchor, margins,
// own fill and own borders.

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"

#include <cmath>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

constexpr double kTableEMUPerInch = 914400;

// A span attribute: at least 1, and no more than the cap.
uint32_t SpanOf(const XMLTag* tc, const char16_t* name)
{
    RefPtr<String> value = DrawingMLScope::Attr(tc, name);
    double number = value ? OpenXMLHelper::RealFromString(value.get()) : 1;
    if (!std::isfinite(number) || number < 1)
        return 1;
    return number > DrawingMLLimits::kMaxTableSpan ? DrawingMLLimits::kMaxTableSpan : static_cast<uint32_t>(number);
}

bool FlagOf(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    return value && OpenXMLHelper::BoolFromString(value.get());
}

double EMUInches(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    return value ? OpenXMLHelper::NumberFromString(value.get()) / kTableEMUPerInch : 0;
}

// What a table's "a:tblPr" says, and its style.
struct TableLook {
    XMLTag* tblPr = nullptr;
    XMLTag* style = nullptr;
    bool firstRow = false, firstCol = false, lastRow = false, lastCol = false, bandRow = false, bandCol = false;
};

// The style part for a cell position: first row, first column, last row,
// last column, then the row and column bands (counted after a header).
XMLTag* StylePartFor(
    const DrawingMLScope& scope, const TableLook& look, uint32_t row, uint32_t rows, uint32_t cell, uint32_t cells)
{
    if (!look.style)
        return nullptr;
    const char16_t* name = nullptr;
    if (row == 0 && look.firstRow)
        name = u"firstRow";
    else if (cell == 0 && look.firstCol)
        name = u"firstCol";
    else if (row + 1 == rows && look.lastRow)
        name = u"lastRow";
    else if (cell + 1 == cells && look.lastCol)
        name = u"lastCol";
    else if (look.bandRow)
        name = row % 2 == (look.firstRow ? 1u : 0u) ? u"band1H" : u"band2H";
    else if (look.bandCol)
        name = cell % 2 == (look.firstCol ? 1u : 0u) ? u"band1V" : u"band2V";
    return name ? scope.Child(look.style, DrawingMLScope::Ns::A, name) : nullptr;
}

uint32_t CountChildren(const DrawingMLScope& scope, const XMLTag* parent, std::u16string_view local)
{
    uint32_t count = 0;
    for (uint32_t i = 0; parent && i < parent->GetSubTagCount(); ++i)
        count += scope.Is(parent->GetSubTag(i), DrawingMLScope::Ns::A, local) ? 1 : 0;
    return count;
}

} // namespace

bool OpenXMLReaderWriter::SetBorderLine(OpenXMLSetupShapeHelper& setup, KelmoLineStyle& line, XMLTag* border)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!border)
        return false;
    const XMLTag* colorMap = setup.FindXMLClrMapTag();
    XMLTag* ln = scope.Child(border, Ns::A, u"ln");
    if (!ln) {
        XMLTag* reference = scope.Child(border, Ns::A, u"lnRef");
        XMLTag* color = GetColorSubTag(scope, reference);
        if (!color)
            return false;
        uint32_t value = GetColorTagColor(setup, color, colorMap);
        if (value == kUnresolvedColor)
            return false;
        line.SetColor_(value);
        line.SetHasLine_(true);
        return true;
    }
    if (scope.Child(ln, Ns::A, u"noFill")) {
        line.SetHasLine_(false);
        line.SetColor_(0xFFFFFF00);
        return true;
    }
    XMLTag* fill = scope.Child(ln, Ns::A, u"solidFill");
    uint32_t value = kUnresolvedColor;
    if (!fill || !DoGetSolidFillColor(setup, fill, nullptr, colorMap, &value) || value == kUnresolvedColor)
        return false;
    line.SetColor_(value);
    if (RefPtr<String> width = DrawingMLScope::Attr(ln, u"w"))
        line.SetThickness_(OpenXMLHelper::NumberFromString(width.get()) / 12700.0);
    if (RefPtr<String> compound = DrawingMLScope::Attr(ln, u"cmpd")) {
        static constexpr std::u16string_view kCompounds[] = { u"sng", u"dbl", u"thickThin", u"thinThick", u"tri" };
        for (int i = 0; i < 5; ++i) {
            std::u16string_view name = kCompounds[i];
            std::u16string_view text = compound->View();
            bool same = text.size() == name.size();
            for (size_t k = 0; same && k < text.size(); ++k)
                same = (text[k] | 0x20) == (name[k] | 0x20);
            if (same)
                line.SetCompoundLineType_(i);
        }
    }
    line.SetHasLine_(true);
    return true;
}

void OpenXMLReaderWriter::SetupTableCellOneBorder(
    OpenXMLSetupShapeHelper& setup, KelmoCell& cell, uint32_t side, XMLTag* line, bool* set)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!line)
        return;
    if (scope.Child(line, Ns::A, u"noFill")) {
        cell.GetOrCreateBorder(side)->SetHasLine_(false);
        *set = true;
        return;
    }
    XMLTag* fill = scope.Child(line, Ns::A, u"solidFill");
    if (!fill)
        return;
    uint32_t color = kUnresolvedColor;
    if (!DoGetSolidFillColor(setup, fill, nullptr, setup.FindXMLClrMapTag(), &color) || color == kUnresolvedColor)
        color = 0;
    KelmoLineStyle* border = cell.GetOrCreateBorder(side);
    border->SetHasLine_(true);
    border->SetColor_(color);
    if (RefPtr<String> width = DrawingMLScope::Attr(line, u"w"))
        border->SetThickness_(OpenXMLHelper::NumberFromString(width.get()) / 12700.0);
    if (XMLTag* dash = scope.Child(line, Ns::A, u"prstDash"))
        border->SetStyle_(OpenXMLHelper::LineStyleFromPrstDash(DrawingMLScope::Attr(dash, u"val").get()));
    if (KelmoGraphicObjectBase* rectangle = cell.GetRectangle())
        rectangle->GetLineStyle()->SetHasLine_(false);
    *set = true;
}

KelmoObjectBase* OpenXMLReaderWriter::AddTableToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* frame, XMLTag* tbl,
    KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!tbl)
        return nullptr;
    Ref<KelmoTable> table = KelmoTable::Create(&container);
    table->m_pXMLGraphicFrameTag = RefPtr<Object>(frame);
    table->SetExtent_(transform.GetLeft(), transform.GetTop(), transform.GetRight(), transform.GetBottom());
    KelmoTable* made = table.get();
    container.AddObject(std::move(table));

    // The grid; a table without one has cells of width 0.
    std::vector<double> widths;
    if (XMLTag* grid = scope.Child(tbl, Ns::A, u"tblGrid")) {
        uint32_t count = grid->GetSubTagCount();
        for (uint32_t i = 0; i < count && widths.size() < DrawingMLLimits::kMaxTableSpan; ++i) {
            XMLTag* column = grid->GetSubTag(i);
            if (scope.Is(column, Ns::A, u"gridCol"))
                widths.push_back(std::fmax(EMUInches(column, u"w"), 0.0));
        }
    }
    made->SetColumnWidths_(widths);

    TableLook look;
    look.tblPr = scope.Child(tbl, Ns::A, u"tblPr");
    if (look.tblPr) {
        look.firstRow = FlagOf(look.tblPr, u"firstRow");
        look.firstCol = FlagOf(look.tblPr, u"firstCol");
        look.lastRow = FlagOf(look.tblPr, u"lastRow");
        look.lastCol = FlagOf(look.tblPr, u"lastCol");
        look.bandRow = FlagOf(look.tblPr, u"bandRow");
        look.bandCol = FlagOf(look.tblPr, u"bandCol");
        if (XMLTag* id = scope.Child(look.tblPr, Ns::A, u"tableStyleId"))
            look.style = setup.FindTableStyle(id->GetCText(true).get());
    }
    uint32_t rowCount = CountChildren(scope, tbl, u"tr");
    uint32_t rowIndex = 0;

    double top = transform.GetTop();
    uint32_t children = tbl->GetSubTagCount();
    uint32_t cells = 0;
    for (uint32_t i = 0; i < children; ++i) {
        XMLTag* tr = tbl->GetSubTag(i);
        if (!scope.Is(tr, Ns::A, u"tr"))
            continue;
        KelmoRow* row = made->AddRow();
        uint32_t cellCount = CountChildren(scope, tr, u"tc");
        double height = std::fmax(EMUInches(tr, u"h"), 0.0);
        row->SetHeight_(height);
        double x = transform.GetLeft();
        uint32_t gridIndex = 0;
        uint32_t count = tr->GetSubTagCount();
        for (uint32_t c = 0; c < count; ++c) {
            XMLTag* tc = tr->GetSubTag(c);
            if (!scope.Is(tc, Ns::A, u"tc"))
                continue;
            if (++cells > DrawingMLLimits::kMaxTableCells)
                break;
            KelmoCell* cell = row->AddCell();
            cell->m_pXMLCellTag = RefPtr<Object>(tc);
            uint32_t span = SpanOf(tc, u"gridSpan");
            cell->SetSpans_(span, FlagOf(tc, u"hMerge"), SpanOf(tc, u"rowSpan"), FlagOf(tc, u"vMerge"));
            // A cell's grid column is its position in the row: the cells a
            // span covers are there, merged away.
            uint32_t column = gridIndex++;
            if (cell->IsHMerge() || cell->IsVMerge()) {
                // A vertically merged cell still takes its grid column.
                if (cell->IsVMerge() && column < widths.size())
                    x += widths[column];
                continue;
            }
            double width = 0;
            if (column < widths.size() && span <= widths.size() - column) {
                for (uint32_t k = 0; k < span; ++k)
                    width += widths[column + k];
            }
            KelmoGraphicObjectBase* rectangle = cell->CreateRectangle();
            rectangle->m_pXMLGroupOrShapeTag = RefPtr<Object>(tc);
            rectangle->SetExtent_(x, top, x + width, top + height);
            RefPtr<KelmoDocumentObject> text = rectangle->GetEmbeddedText(true);
            XMLTag* tcPr = scope.Child(tc, Ns::A, u"tcPr");
            if (XMLTag* body = scope.Child(tc, Ns::A, u"txBody")) {
                if (auto* box = DynamicCast<DorvelRectangle>(rectangle))
                    box->SetTextBox_(true);
                OpenXMLNvSpPr nv(scope, nullptr);
                setup.SetupDocumentFromTxBody(text.get(), nv, nullptr, body, nullptr, nullptr);
                if (tcPr) {
                    KelmoTextBoxInfo* info = rectangle->GetTextBoxInfo();
                    if (RefPtr<String> vert = DrawingMLScope::Attr(tcPr, u"vert"))
                        info->SetTextDirectionFromString_(vert.get());
                    if (DrawingMLScope::Attr(tcPr, u"marL"))
                        info->SetInternalMarginLeft_(EMUInches(tcPr, u"marL"));
                    if (DrawingMLScope::Attr(tcPr, u"marR"))
                        info->SetInternalMarginRight_(EMUInches(tcPr, u"marR"));
                    if (DrawingMLScope::Attr(tcPr, u"marT"))
                        info->SetInternalMarginTop_(EMUInches(tcPr, u"marT"));
                    if (DrawingMLScope::Attr(tcPr, u"marB"))
                        info->SetInternalMarginBottom_(EMUInches(tcPr, u"marB"));
                }
            }
            if (tcPr) {
                bool centred = FlagOf(tcPr, u"anchorCtr");
                RefPtr<String> anchor = DrawingMLScope::Attr(tcPr, u"anchor");
                std::u16string_view value = anchor ? anchor->View() : std::u16string_view();
                int number = value == u"ctr" ? 1 : value == u"b" ? 2 : 0;
                if ((value.empty() || value == u"t" || value == u"ctr" || value == u"b") && centred)
                    number += 3;
                text->SetTextAlignment_(number);
                // Own fill.
                if (scope.Child(tcPr, Ns::A, u"noFill")) {
                    rectangle->GetOrCreateFillStyle()->SetFillType_(0);
                } else if (XMLTag* fill = scope.Child(tcPr, Ns::A, u"solidFill")) {
                    uint32_t color = kUnresolvedColor;
                    if (DoGetSolidFillColor(setup, fill, nullptr, setup.FindXMLClrMapTag(), &color)
                        && color != kUnresolvedColor) {
                        KelmoFillStyle* style = rectangle->GetOrCreateFillStyle();
                        style->SetFillType_(1);
                        style->SetColor_(color);
                    }
                }
                // Own borders: 0 top, 1 bottom, 2 left, 3 right.
                static constexpr const char16_t* kSides[] = { u"lnT", u"lnB", u"lnL", u"lnR" };
                for (uint32_t side = 0; side < 4; ++side) {
                    bool set = false;
                    SetupTableCellOneBorder(setup, *cell, side, scope.Child(tcPr, Ns::A, kSides[side]), &set);
                }
            }
            if (look.style || look.tblPr)
                ApplyTableStyleToCell(setup, *cell, tc, look.tblPr, look.style,
                    StylePartFor(scope, look, rowIndex, rowCount, column, cellCount), rowIndex, rowCount, column,
                    cellCount);
            x += width;
        }
        top += height;
        ++rowIndex;
    }
    made->ResizeMergedCells();
    return made;
}

void OpenXMLReaderWriter::ApplyTableStyleToCell(OpenXMLSetupShapeHelper& setup, KelmoCell& cell, XMLTag* tc,
    XMLTag* tblPr, XMLTag* style, XMLTag* part, uint32_t row, uint32_t rows, uint32_t column, uint32_t columns)
{
    const DrawingMLScope& scope = setup.GetScope();
    KelmoGraphicObjectBase* rectangle = cell.GetRectangle();
    if (!rectangle)
        return;
    const XMLTag* colorMap = setup.FindXMLClrMapTag();
    XMLTag* tcPr = scope.Child(tc, Ns::A, u"tcPr");
    XMLTag* whole = scope.Child(style, Ns::A, u"wholeTbl");

    // Text: the part's text style, else the whole table's; one of them.
    XMLTag* textStyle = scope.Child(part, Ns::A, u"tcTxStyle");
    if (!textStyle)
        textStyle = scope.Child(whole, Ns::A, u"tcTxStyle");
    XMLTag* body = scope.Child(tc, Ns::A, u"txBody");
    RefPtr<KelmoDocumentObject> text = rectangle->GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    if (textStyle && section && body) {
        RefPtr<String> bold = DrawingMLScope::Attr(textStyle, u"b");
        RefPtr<String> italic = DrawingMLScope::Attr(textStyle, u"i");
        uint32_t color = kUnresolvedColor;
        if (XMLTag* element = GetColorSubTag(scope, textStyle))
            color = GetColorTagColor(setup, element, colorMap);
        // The runs of the document follow the body's a:r, a:fld and a:br in
        // order, so each run is matched with its own properties.
        uint32_t paragraphIndex = 0;
        for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
            XMLTag* p = body->GetSubTag(i);
            if (!scope.Is(p, Ns::A, u"p"))
                continue;
            auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(paragraphIndex++));
            if (!paragraph)
                break;
            uint32_t runIndex = 0;
            for (uint32_t c = 0; c < p->GetSubTagCount(); ++c) {
                XMLTag* child = p->GetSubTag(c);
                std::u16string_view local = DrawingMLScope::Local(child);
                if (local != u"r" && local != u"fld" && local != u"br")
                    continue;
                auto* run = DynamicCast<TextRun>(paragraph->GetObject(runIndex++));
                if (!run)
                    break;
                CharacterStyle* runStyle = run->GetOrCreateCharacterStyle();
                if (bold)
                    runStyle->SetBold_(OpenXMLHelper::BoolFromString(bold.get()));
                if (italic)
                    runStyle->SetItalic_(OpenXMLHelper::BoolFromString(italic.get()));
                XMLTag* rPr = scope.Child(child, Ns::A, u"rPr");
                bool ownColor = scope.Child(rPr, Ns::A, u"solidFill") || scope.Child(rPr, Ns::A, u"gradFill");
                if (color != kUnresolvedColor && !ownColor)
                    runStyle->SetTextColor_(color);
            }
        }
    }

    // Fill: own fill, the table's own fill, then the style's.
    auto setFill = [&](XMLTag* solid, bool withAlpha) {
        uint32_t color = kUnresolvedColor;
        if (!solid || !DoGetSolidFillColor(setup, solid, nullptr, colorMap, &color) || color == kUnresolvedColor)
            return false;
        KelmoFillStyle* fill = rectangle->GetOrCreateFillStyle();
        fill->SetFillType_(1);
        fill->SetColor_(color);
        fill->SetOpacity_(withAlpha ? (color & 0xFF) / 255.0 : 1.0);
        return true;
    };
    bool ownFill = scope.Child(tcPr, Ns::A, u"noFill") || scope.Child(tcPr, Ns::A, u"solidFill");
    if (!ownFill && !setFill(scope.Child(tblPr, Ns::A, u"solidFill"), false) && style) {
        // A part's fill counts only when it is a solid colour.
        auto partFill = [&](XMLTag* from) {
            XMLTag* fill = scope.Child(scope.Child(from, Ns::A, u"tcStyle"), Ns::A, u"fill");
            XMLTag* first = fill && fill->GetSubTagCount() ? fill->GetSubTag(0) : nullptr;
            return scope.Is(first, Ns::A, u"solidFill") ? first : nullptr;
        };
        if (!setFill(partFill(part), true))
            setFill(partFill(whole), true);
    }

    // Borders: the sides the cell did not set itself.
    if (!tblPr)
        return;
    if (XMLTag* solid = scope.Child(tblPr, Ns::A, u"solidFill"))
        setFill(solid, false);
    if (!style)
        return;
    static constexpr const char16_t* kPartSides[] = { u"top", u"bottom", u"left", u"right" };
    XMLTag* partBorders = scope.Child(scope.Child(part, Ns::A, u"tcStyle"), Ns::A, u"tcBdr");
    XMLTag* wholeBorders = scope.Child(scope.Child(whole, Ns::A, u"tcStyle"), Ns::A, u"tcBdr");
    for (uint32_t side = 0; side < 4; ++side) {
        if (cell.GetBorder(side))
            continue;
        Ref<KelmoLineStyle> line = KelmoLineStyle::Create(rectangle);
        bool applied = SetBorderLine(setup, *line, scope.Child(partBorders, Ns::A, kPartSides[side]));
        if (!applied) {
            bool edge = side == 0 ? row == 0
                : side == 1       ? row + 1 == rows
                : side == 2       ? column == 0
                                  : column + 1 == columns;
            const char16_t* name = edge ? kPartSides[side] : side < 2 ? u"insideH" : u"insideV";
            applied = SetBorderLine(setup, *line, scope.Child(wholeBorders, Ns::A, name));
        }
        if (applied) {
            KelmoLineStyle* border = cell.GetOrCreateBorder(side);
            border->SetHasLine_(line->GetHasLine());
            border->SetColor_(line->GetColor_());
            border->SetThickness_(line->GetThickness());
            border->SetCompoundLineType_(line->GetCompoundLineType());
        }
    }
}

} // namespace kelmo
