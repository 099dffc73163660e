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
#include "Engine/OpenXML/OpenXML_21_1.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"

#include <cmath>
#include <utility>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// EMU per inch. Line widths in this file are divided by 12700 instead, the EMU in a point (914400
// / 72), so lengths come out in inches and line thicknesses in points.
constexpr double kTableEMUPerInch = 914400;

// A span attribute: at least 1, and no more than the cap.
uint32_t SpanOf(const XMLTag* tc, const char16_t* name)
{
    RefPtr<String> value = DrawingMLScope::Attr(tc, name);
    double number = value ? OpenXMLHelper::RealFromString(value.get()) : 1;
    // The checks run before the cast because converting a NaN, an infinity or an out-of-range
    // double to an unsigned integer is undefined. An absent attribute, 0 and a negative number all
    // give a span of 1.
    if (!std::isfinite(number) || number < 1)
        return 1;
    // The cap is compared as a double, so a huge number never reaches the cast. A fraction is cut
    // off: 2.7 gives 2.
    return number > DrawingMLLimits::kMaxTableSpan ? DrawingMLLimits::kMaxTableSpan : static_cast<uint32_t>(number);
}

bool FlagOf(const XMLTag* tag, const char16_t* name)
{
    // An absent attribute counts as false.
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    return value && OpenXMLHelper::BoolFromString(value.get());
}

// Reads a length attribute in inches: 914400 gives 1.0 and 91440 gives 0.1. An absent attribute
// gives 0, so a caller that must tell absent from zero tests the attribute first, as the margins
// do. The sign is kept, so column widths and row heights are clamped by their caller.
double EMUInches(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    return value ? OpenXMLHelper::NumberFromString(value.get()) / kTableEMUPerInch : 0;
}

// What a table's "a:tblPr" says, and its style.
struct TableLook {
    // Points into the typed table that AddTableToContainer parses, so a look must not outlive that
    // table.
    const DML_21_1_3_tblPr* tblPr = nullptr;
    const DML_20_1_4_2_tblStyle* style = nullptr;
    bool firstRow = false, firstCol = false, lastRow = false, lastCol = false, bandRow = false, bandCol = false;
};

// The style part for a cell position: first row, first column, last row,
// last column, then the row and column bands (counted after a header).
const DML_20_1_4_2_bandBase* StylePartFor(
    const TableLook& look, uint32_t row, uint32_t rows, uint32_t cell, uint32_t cells)
{
    // The first test that matches decides. With both flags on, the top left cell takes the first
    // row's part, not the first column's. A flag that is on settles the choice even if the style
    // lacks that part: null comes back, and ApplyTableStyleToCell then works from the whole
    // table's part.
    const DML_20_1_4_2_tblStyle* style = look.style;
    if (!style)
        return nullptr;
    if (row == 0 && look.firstRow)
        return style->m_firstRow.get();
    if (cell == 0 && look.firstCol)
        return style->m_firstCol.get();
    if (row + 1 == rows && look.lastRow)
        return style->m_lastRow.get();
    if (cell + 1 == cells && look.lastCol)
        return style->m_lastCol.get();
    // The header shifts the bands by one. With a first row, row 1 gives 1 % 2 == 1 and takes
    // band1H, and row 2 takes band2H; without one, row 0 takes band1H. The cast gives both
    // branches the common base type.
    if (look.bandRow)
        return row % 2 == (look.firstRow ? 1u : 0u) ? static_cast<const DML_20_1_4_2_bandBase*>(style->m_band1H.get())
                                                    : style->m_band2H.get();
    // Reached only when row bands are off, so column bands never mix with them.
    if (look.bandCol)
        return cell % 2 == (look.firstCol ? 1u : 0u) ? static_cast<const DML_20_1_4_2_bandBase*>(style->m_band1V.get())
                                                     : style->m_band2V.get();
    return nullptr;
}

// The colour a colour holder's element names first, of those it typed.
XMLTag* FirstColourOf(const DML_20_1_ClrBase* holder)
{
    if (!holder || !holder->GetXMLTag())
        return nullptr;
    // The typed holder keeps each kind of colour in its own member, which loses their order in the
    // document. Collecting the tags lets the loop below recover it by walking the element's
    // children and comparing pointers: with a schemeClr written before an srgbClr, the schemeClr
    // is returned although both members are set. Kinds that are absent stay null and are skipped.
    const XMLTag* kinds[] = { holder->m_hslClr ? holder->m_hslClr->GetXMLTag() : nullptr,
        holder->m_prstClr ? holder->m_prstClr->GetXMLTag() : nullptr,
        holder->m_schemeClr ? holder->m_schemeClr->GetXMLTag() : nullptr,
        holder->m_scrgbClr ? holder->m_scrgbClr->GetXMLTag() : nullptr,
        holder->m_srgbClr ? holder->m_srgbClr->GetXMLTag() : nullptr,
        holder->m_sysClr ? holder->m_sysClr->GetXMLTag() : nullptr };
    const XMLTag* element = holder->GetXMLTag();
    for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
        XMLTag* child = element->GetSubTag(i);
        for (const XMLTag* kind : kinds) {
            if (kind && kind == child)
                return child;
        }
    }
    return nullptr;
}

// Passes null through, so an optional typed member can be handed over without a check first.
XMLTag* TagOf(const OpenXMLBase* object)
{
    return object ? object->GetXMLTag() : nullptr;
}

const DML_20_1_4_2_tcStyle* CellStyleOf(const DML_20_1_4_2_bandBase* part)
{
    return part ? part->m_tcStyle.get() : nullptr;
}

} // namespace

// Fills a line from a style's border. True means the border is settled, which includes an explicit
// "no line"; false means nothing was written to the line, so the caller can go on to another
// source. Each failing path therefore returns before the first setter.
bool OpenXMLReaderWriter::SetBorderLine(
    OpenXMLSetupShapeHelper& setup, KelmoLineStyle& line, const DML_20_1_4_2_insideBase* border)
{
    if (!border)
        return false;
    const XMLTag* colorMap = setup.FindXMLClrMapTag();
    const DML_20_1_2_2_ln* ln = border->m_ln.get();
    // With no line element, the theme line reference supplies just a colour; thickness and
    // compound type stay as the line had them.
    if (!ln) {
        XMLTag* color = FirstColourOf(border->m_lnRef.get());
        if (!color)
            return false;
        uint32_t value = GetColorTagColor(setup, color, colorMap);
        if (value == kUnresolvedColor)
            return false;
        line.SetColor_(value);
        line.SetHasLine_(true);
        return true;
    }
    // An explicit noFill returns true so that the caller does not fall back to the whole table's
    // border and draw a line after all.
    if (ln->m_noFill) {
        line.SetHasLine_(false);
        // The low byte is the alpha, as in the fill opacity computed in ApplyTableStyleToCell, so
        // this is white at zero alpha.
        line.SetColor_(0xFFFFFF00);
        return true;
    }
    XMLTag* fill = TagOf(ln->m_solidFill.get());
    uint32_t value = kUnresolvedColor;
    if (!fill || !DoGetSolidFillColor(setup, fill, nullptr, colorMap, &value) || value == kUnresolvedColor)
        return false;
    line.SetColor_(value);
    // 12700 EMU make a point: a width of 19050 gives a thickness of 1.5. Without the attribute the
    // thickness is left alone.
    if (const String* width = ln->m_psW.get())
        line.SetThickness_(OpenXMLHelper::NumberFromString(width) / 12700.0);
    if (const String* compound = ln->m_psCmpd.get()) {
        // The position in this list is the compound line type that gets stored: sng is 0, dbl 1,
        // thickThin 2, thinThick 3 and tri 4. Reordering it changes the stored values. A name not
        // listed leaves the type unchanged.
        static constexpr std::u16string_view kCompounds[] = { u"sng", u"dbl", u"thickThin", u"thinThick", u"tri" };
        for (int i = 0; i < 5; ++i) {
            std::u16string_view name = kCompounds[i];
            std::u16string_view text = compound->View();
            bool same = text.size() == name.size();
            // Setting bit 0x20 folds the case of ASCII letters, so "ThickThin" matches too. The
            // sizes were compared first, which keeps name[k] in range.
            for (size_t k = 0; same && k < text.size(); ++k)
                same = (text[k] | 0x20) == (name[k] | 0x20);
            if (same)
                line.SetCompoundLineType_(i);
        }
    }
    line.SetHasLine_(true);
    return true;
}

// Applies one of the cell's own borders. A side with neither noFill nor solidFill gets no border
// object, and that matters later: ApplyTableStyleToCell takes an existing border as a sign that
// the cell set the side itself, and skips it.
void OpenXMLReaderWriter::SetupTableCellOneBorder(
    OpenXMLSetupShapeHelper& setup, KelmoCell& cell, uint32_t side, const DML_21_1_3_LnBase* line, bool* set)
{
    if (!line)
        return;
    if (line->m_noFill) {
        // A border object is made even for "no line", so the table style cannot put a line back on
        // this side.
        cell.GetOrCreateBorder(side)->SetHasLine_(false);
        *set = true;
        return;
    }
    XMLTag* fill = TagOf(line->m_solidFill.get());
    if (!fill)
        return;
    uint32_t color = kUnresolvedColor;
    // Unlike SetBorderLine, a colour that cannot be resolved does not drop the border: the colour
    // becomes 0 and the side still counts as set.
    if (!DoGetSolidFillColor(setup, fill, nullptr, setup.FindXMLClrMapTag(), &color) || color == kUnresolvedColor)
        color = 0;
    KelmoLineStyle* border = cell.GetOrCreateBorder(side);
    border->SetHasLine_(true);
    border->SetColor_(color);
    if (const String* width = line->m_psW.get())
        border->SetThickness_(OpenXMLHelper::NumberFromString(width) / 12700.0);
    if (const DML_20_1_8_prstDash* dash = line->m_prstDash.get())
        border->SetStyle_(OpenXMLHelper::LineStyleFromPrstDash(dash->GetStringValue()));
    // The rectangle's outline would run round all four sides, so it is turned off once a side has
    // a line of its own.
    if (KelmoGraphicObjectBase* rectangle = cell.GetRectangle())
        rectangle->GetLineStyle()->SetHasLine_(false);
    *set = true;
}

// Builds the whole table in one pass over the typed rows and returns a pointer that the caller
// does not own: the container holds the table. Without a table element it returns null and adds
// nothing.
KelmoObjectBase* OpenXMLReaderWriter::AddTableToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* frame, XMLTag* tbl,
    KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!tbl)
        return nullptr;
    Ref<KelmoTable> table = KelmoTable::Create(&container);
    table->m_pXMLGraphicFrameTag = RefPtr<Object>(frame);
    table->SetExtent_(transform.GetLeft(), transform.GetTop(), transform.GetRight(), transform.GetBottom());
    // Taken before the move below, which leaves the local reference empty.
    KelmoTable* made = table.get();
    container.AddObject(std::move(table));

    // The grid; a table without one has cells of width 0.
    std::vector<double> widths;
    if (XMLTag* grid = scope.Child(tbl, Ns::A, u"tblGrid")) {
        uint32_t count = grid->GetSubTagCount();
        // The limit counts the columns kept, not the children seen, so children other than gridCol
        // do not use it up.
        for (uint32_t i = 0; i < count && widths.size() < DrawingMLLimits::kMaxTableSpan; ++i) {
            XMLTag* column = grid->GetSubTag(i);
            // fmax turns a negative width into 0, and a NaN as well, since it returns the operand
            // that is a number.
            if (scope.Is(column, Ns::A, u"gridCol"))
                widths.push_back(std::fmax(EMUInches(column, u"w"), 0.0));
        }
    }
    made->SetColumnWidths_(widths);

    // Rows, cells, flags, cell properties and borders come from the typed
    // table; the rest is read from each object's own tag.
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForScope(scope);
    // This reference owns the rows, cells and properties that the raw pointers below refer to, so
    // it has to stay in scope until the last row is done.
    Ref<DML_21_1_3_tbl> typed = DML_21_1_3_tbl::ParseTbl(tbl, context.get());
    TableLook look;
    look.tblPr = typed->m_tblPr.get();
    if (look.tblPr) {
        look.firstRow = look.tblPr->GetFirstRow();
        look.firstCol = look.tblPr->GetFirstCol();
        look.lastRow = look.tblPr->GetLastRow();
        look.lastCol = look.tblPr->GetLastCol();
        look.bandRow = look.tblPr->GetBandRow();
        look.bandCol = look.tblPr->GetBandCol();
        if (const DML_21_1_3_tableStyleId* id = look.tblPr->m_tableStyleId.get())
            look.style = setup.FindTableStyle(id->GetCText());
    }
    uint32_t rowCount = static_cast<uint32_t>(typed->m_pTrs.size());
    uint32_t rowIndex = 0;

    double top = transform.GetTop();
    // Counts over the whole table, not per row, and includes the merged cells.
    uint32_t cells = 0;
    for (const Ref<DML_21_1_3_tr>& typedRow : typed->m_pTrs) {
        XMLTag* tr = typedRow->GetXMLTag();
        KelmoRow* row = made->AddRow();
        // Counts merged cells too, to match the column index, which also counts them; the last
        // column test compares the two.
        uint32_t cellCount = static_cast<uint32_t>(typedRow->m_pTcs.size());
        // The clamp keeps a negative height from moving the following rows upwards.
        double height = std::fmax(EMUInches(tr, u"h"), 0.0);
        row->SetHeight_(height);
        double x = transform.GetLeft();
        uint32_t gridIndex = 0;
        for (const Ref<DML_21_1_3_tc>& typedCell : typedRow->m_pTcs) {
            XMLTag* tc = typedCell->GetXMLTag();
            const DML_21_1_3_tcPr* cellProperties = typedCell->m_tcPr.get();
            // The break leaves this row only. Later rows are still added with their height, but
            // get no cells, because the count stays above the limit.
            if (++cells > DrawingMLLimits::kMaxTableCells)
                break;
            KelmoCell* cell = row->AddCell();
            cell->m_pXMLCellTag = RefPtr<Object>(tc);
            uint32_t span = SpanOf(tc, u"gridSpan");
            cell->SetSpans_(span, FlagOf(tc, u"hMerge"), SpanOf(tc, u"rowSpan"), FlagOf(tc, u"vMerge"));
            // A cell's grid column is its position in the row: the cells a
            // span covers are there, merged away.
            uint32_t column = gridIndex++;
            // A horizontally merged cell adds nothing to x, because the cell that spans it has
            // already added the full width. With three columns of 1 inch and a first cell spanning
            // two, that cell moves x by 2, the merged one by 0, and the third starts at 2. A
            // vertically merged cell is covered from another row, so nothing in this row has
            // counted its column yet.
            if (cell->IsHMerge() || cell->IsVMerge()) {
                // A vertically merged cell still takes its grid column.
                if (cell->IsVMerge() && column < widths.size())
                    x += widths[column];
                continue;
            }
            double width = 0;
            // Written as a subtraction so that column + span cannot overflow; the first test keeps
            // it from going below zero. A span that runs past the grid gives width 0: with 3
            // columns, column 2 and span 2, the test is 2 <= 1.
            if (column < widths.size() && span <= widths.size() - column) {
                for (uint32_t k = 0; k < span; ++k)
                    width += widths[column + k];
            }
            KelmoGraphicObjectBase* rectangle = cell->CreateRectangle();
            rectangle->m_pXMLGroupOrShapeTag = RefPtr<Object>(tc);
            // Covers this row's height only. Row spans are not applied here; ResizeMergedCells is
            // called once every row is in place.
            rectangle->SetExtent_(x, top, x + width, top + height);
            // Fetched even for a cell without a text body, because the anchor below is stored on
            // it.
            RefPtr<KelmoDocumentObject> text = rectangle->GetEmbeddedText(true);
            XMLTag* tcPr = TagOf(cellProperties);
            if (XMLTag* body = scope.Child(tc, Ns::A, u"txBody")) {
                if (auto* box = DynamicCast<DorvelRectangle>(rectangle))
                    box->SetTextBox_(true);
                OpenXMLNvSpPr nv(scope, nullptr);
                setup.SetupDocumentFromTxBody(text.get(), nv, nullptr, body, nullptr, nullptr);
                if (tcPr) {
                    KelmoTextBoxInfo* info = rectangle->GetTextBoxInfo();
                    if (RefPtr<String> vert = DrawingMLScope::Attr(tcPr, u"vert"))
                        info->SetTextDirectionFromString_(vert.get());
                    // Each margin is written only when its attribute is there. EMUInches gives 0
                    // for an absent one, which would overwrite the margin the text box already
                    // has.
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
                // 0 is top, 1 centre and 2 bottom, and 3 is added when the text is also centred
                // across: "ctr" with anchorCtr gives 4, and no anchor with anchorCtr gives 3. An
                // anchor with any other value stays at 0, centred or not.
                int number = value == u"ctr" ? 1 : value == u"b" ? 2 : 0;
                if ((value.empty() || value == u"t" || value == u"ctr" || value == u"b") && centred)
                    number += 3;
                text->SetTextAlignment_(number);
                // Own fill.
                if (scope.Child(tcPr, Ns::A, u"noFill")) {
                    rectangle->GetOrCreateFillStyle()->SetFillType_(0);
                } else if (XMLTag* fill = scope.Child(tcPr, Ns::A, u"solidFill")) {
                    uint32_t color = kUnresolvedColor;
                    // A colour that cannot be resolved leaves the fill as it was instead of
                    // painting a made-up one.
                    if (DoGetSolidFillColor(setup, fill, nullptr, setup.FindXMLClrMapTag(), &color)
                        && color != kUnresolvedColor) {
                        KelmoFillStyle* style = rectangle->GetOrCreateFillStyle();
                        style->SetFillType_(1);
                        style->SetColor_(color);
                    }
                }
                // Own borders: 0 top, 1 bottom, 2 left, 3 right.
                const DML_21_1_3_LnBase* sides[] = { cellProperties->m_lnT.get(), cellProperties->m_lnB.get(),
                    cellProperties->m_lnL.get(), cellProperties->m_lnR.get() };
                for (uint32_t side = 0; side < 4; ++side) {
                    bool set = false;
                    SetupTableCellOneBorder(setup, *cell, side, sides[side], &set);
                }
            }
            // Has to come after the text and the cell's own borders: it looks up the runs that
            // SetupDocumentFromTxBody made, and gives borders only to sides that have none yet.
            if (look.style || look.tblPr)
                ApplyTableStyleToCell(setup, *cell, tc, look.tblPr, look.style,
                    StylePartFor(look, rowIndex, rowCount, column, cellCount), rowIndex, rowCount, column, cellCount);
            x += width;
        }
        top += height;
        ++rowIndex;
    }
    // Runs after the loop because a cell spanning several rows needs the heights of rows that come
    // after its own.
    made->ResizeMergedCells();
    return made;
}

// Adds what the table and its style say to a cell that already has its own properties. For text,
// fill and borders alike, the part for the cell's position is asked first and the whole table's
// part second. Row and column are zero-based positions, and rows and columns are the counts they
// are compared with to find the table's edges.
void OpenXMLReaderWriter::ApplyTableStyleToCell(OpenXMLSetupShapeHelper& setup, KelmoCell& cell, XMLTag* tc,
    const DML_21_1_3_tblPr* tblPr, const DML_20_1_4_2_tblStyle* style, const DML_20_1_4_2_bandBase* part, uint32_t row,
    uint32_t rows, uint32_t column, uint32_t columns)
{
    const DrawingMLScope& scope = setup.GetScope();
    KelmoGraphicObjectBase* rectangle = cell.GetRectangle();
    // Merged cells were never given a rectangle and have nothing to style.
    if (!rectangle)
        return;
    const XMLTag* colorMap = setup.FindXMLClrMapTag();
    XMLTag* tcPr = scope.Child(tc, Ns::A, u"tcPr");
    const DML_20_1_4_2_wholeTbl* whole = style ? style->m_wholeTbl.get() : nullptr;

    // Text: the part's text style, else the whole table's; one of them.
    const DML_20_1_4_2_tcTxStyle* textStyle = part ? part->m_tcTxStyle.get() : nullptr;
    // A part's text style replaces the whole table's as a unit; bold, italic and colour are not
    // combined from the two.
    if (!textStyle && whole)
        textStyle = whole->m_tcTxStyle.get();
    XMLTag* body = scope.Child(tc, Ns::A, u"txBody");
    RefPtr<KelmoDocumentObject> text = rectangle->GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    if (textStyle && section && body) {
        const String* bold = textStyle->m_psB.get();
        const String* italic = textStyle->m_psI.get();
        uint32_t color = kUnresolvedColor;
        if (XMLTag* element = FirstColourOf(textStyle))
            color = GetColorTagColor(setup, element, colorMap);
        // The runs of the document follow the body's a:r, a:fld and a:br in
        // order, so each run is matched with its own properties.
        uint32_t paragraphIndex = 0;
        // The paragraph index moves on only at an a:p. For a body holding bodyPr, lstStyle, p and
        // p, the two paragraphs are matched with objects 0 and 1 of the section.
        for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
            XMLTag* p = body->GetSubTag(i);
            if (!scope.Is(p, Ns::A, u"p"))
                continue;
            auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(paragraphIndex++));
            // Stops at the first mismatch, since from there on the tags and the document's objects
            // would no longer line up.
            if (!paragraph)
                break;
            uint32_t runIndex = 0;
            for (uint32_t c = 0; c < p->GetSubTagCount(); ++c) {
                XMLTag* child = p->GetSubTag(c);
                std::u16string_view local = DrawingMLScope::Local(child);
                // Children that make no run, such as pPr and endParaRPr, must not move the run
                // index: pPr, r, br, r gives runs 0, 1 and 2.
                if (local != u"r" && local != u"fld" && local != u"br")
                    continue;
                auto* run = DynamicCast<TextRun>(paragraph->GetObject(runIndex++));
                if (!run)
                    break;
                CharacterStyle* runStyle = run->GetOrCreateCharacterStyle();
                if (bold)
                    runStyle->SetBold_(OpenXMLHelper::BoolFromString(bold));
                if (italic)
                    runStyle->SetItalic_(OpenXMLHelper::BoolFromString(italic));
                XMLTag* rPr = scope.Child(child, Ns::A, u"rPr");
                // A link keeps the link colour the run was given.
                bool ownColor = scope.Child(rPr, Ns::A, u"solidFill") || scope.Child(rPr, Ns::A, u"gradFill")
                    || scope.Child(rPr, Ns::A, u"hlinkClick");
                if (color != kUnresolvedColor && !ownColor)
                    runStyle->SetTextColor_(color);
            }
        }
    }

    // Fill: own fill, the table's own fill, then the style's.
    auto setFill = [&](XMLTag* solid, bool withAlpha, const XMLTag* placeholder = nullptr) {
        uint32_t color = kUnresolvedColor;
        if (!solid || !DoGetSolidFillColor(setup, solid, placeholder, colorMap, &color) || color == kUnresolvedColor)
            return false;
        KelmoFillStyle* fill = rectangle->GetOrCreateFillStyle();
        fill->SetFillType_(1);
        fill->SetColor_(color);
        // The low byte of the colour is its alpha: 0x80 gives 128 / 255, about 0.5. Without
        // withAlpha the fill is made fully opaque whatever that byte holds.
        fill->SetOpacity_(withAlpha ? (color & 0xFF) / 255.0 : 1.0);
        return true;
    };
    bool ownFill = scope.Child(tcPr, Ns::A, u"noFill") || scope.Child(tcPr, Ns::A, u"solidFill");
    XMLTag* tableFill = tblPr ? TagOf(tblPr->m_solidFill.get()) : nullptr;
    if (!ownFill && !setFill(tableFill, false) && style) {
        // A part's fill counts only when the first of its fills is a solid
        // colour; a reference to a theme fill that is solid counts in the
        // reference's colour (the header band of many built-in styles).
        auto partFill = [&](const DML_20_1_4_2_bandBase* from) -> std::pair<XMLTag*, const XMLTag*> {
            const DML_20_1_4_2_tcStyle* cellStyle = CellStyleOf(from);
            const DML_20_1_4_2_fill* fill = cellStyle ? cellStyle->m_fill.get() : nullptr;
            // The theme reference is read only when the part has no fill element of its own.
            if (!fill && cellStyle && cellStyle->m_fillRef.get()) {
                XMLTag* reference = cellStyle->m_fillRef.get()->GetXMLTag();
                RefPtr<String> index = DrawingMLScope::Attr(reference, u"idx");
                XMLTag* themeFill
                    = index ? GetThemeFillStyle_(setup, OpenXMLHelper::NumberFromString(index.get())) : nullptr;
                if (themeFill && DrawingMLScope::Local(themeFill) == u"solidFill")
                    return { themeFill, GetColorSubTag(scope, reference) };
                return { nullptr, nullptr };
            }
            if (!fill || fill->m_pFillStyles.empty())
                return { nullptr, nullptr };
            // Only the front entry is looked at. If it is, say, a gradient, the cast fails and the
            // part gives no fill, even if a solid one follows.
            const DML_20_1_Base* first = fill->m_pFillStyles.front().get();
            return { DynamicCast<DML_20_1_8_solidFill>(first) ? first->GetXMLTag() : nullptr, nullptr };
        };
        const auto [partSolid, partColor] = partFill(part);
        // The whole table's fill is used only when the part's gave no colour, so a header row
        // keeps its own.
        if (!setFill(partSolid, true, partColor)) {
            const auto [wholeSolid, wholeColor] = partFill(whole);
            setFill(wholeSolid, true, wholeColor);
        }
    }

    // Borders: the sides the cell did not set itself.
    if (!tblPr)
        return;
    if (tableFill)
        setFill(tableFill, false);
    if (!style)
        return;
    const DML_20_1_4_2_tcStyle* partStyle = CellStyleOf(part);
    const DML_20_1_4_2_tcStyle* wholeStyle = CellStyleOf(whole);
    const DML_20_1_4_2_tcBdr* partBorders = partStyle ? partStyle->m_tcBdr.get() : nullptr;
    const DML_20_1_4_2_tcBdr* wholeBorders = wholeStyle ? wholeStyle->m_tcBdr.get() : nullptr;
    // 0 top, 1 bottom, 2 left, 3 right, then the inside lines across and down.
    auto sideOf = [](const DML_20_1_4_2_tcBdr* borders, uint32_t side) -> const DML_20_1_4_2_insideBase* {
        // The index must stay below 6. The part's borders are asked for sides 0 to 3 only; the
        // inside lines, 4 and 5, are used for the whole table's borders.
        if (!borders)
            return nullptr;
        const DML_20_1_4_2_insideBase* sides[] = { borders->m_top.get(), borders->m_bottom.get(), borders->m_left.get(),
            borders->m_right.get(), borders->m_insideH.get(), borders->m_insideV.get() };
        return sides[side];
    };
    for (uint32_t side = 0; side < 4; ++side) {
        // Also skips a side the cell set to "no line", since that has a border object as well.
        if (cell.GetBorder(side))
            continue;
        // A scratch line, because SetBorderLine may find nothing. The cell gets a border object
        // only after a success, so a side that no source describes stays without one.
        Ref<KelmoLineStyle> line = KelmoLineStyle::Create(rectangle);
        bool applied = SetBorderLine(setup, *line, sideOf(partBorders, side));
        if (!applied) {
            bool edge = side == 0 ? row == 0
                : side == 1       ? row + 1 == rows
                : side == 2       ? column == 0
                                  : column + 1 == columns;
            applied = SetBorderLine(setup, *line, sideOf(wholeBorders, edge ? side : side < 2 ? 4 : 5));
        }
        if (applied) {
            KelmoLineStyle* border = cell.GetOrCreateBorder(side);
            // These four are what SetBorderLine can change. A property it learns to set has to be
            // copied here too, or it is lost with the scratch line.
            border->SetHasLine_(line->GetHasLine());
            border->SetColor_(line->GetColor_());
            border->SetThickness_(line->GetThickness());
            border->SetCompoundLineType_(line->GetCompoundLineType());
        }
    }
}

} // namespace kelmo
