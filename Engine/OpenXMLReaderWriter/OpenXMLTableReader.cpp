// OpenXMLReaderWriter: DrawingML tables. A graphic frame's "a:tbl" becomes a
// KelmoTable: its grid, its rows, and one cell per "a:tc", each cell not
// merged away getting a rectangle with the cell's text, anchor, margins,
// own fill and own borders.

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/OfficeDocument/DorvelRectangle.h"
#include "Engine/OfficeDocument/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/KelmoFillStyle.h"
#include "Engine/OfficeDocument/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/KelmoTable.h"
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

} // namespace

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

    double top = transform.GetTop();
    uint32_t children = tbl->GetSubTagCount();
    uint32_t cells = 0;
    for (uint32_t i = 0; i < children; ++i) {
        XMLTag* tr = tbl->GetSubTag(i);
        if (!scope.Is(tr, Ns::A, u"tr"))
            continue;
        KelmoRow* row = made->AddRow();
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
            x += width;
        }
        top += height;
    }
    made->ResizeMergedCells();
    return made;
}

} // namespace kelmo
