// XLSXReaderWriter: the model of a package (workbook, worksheets, formats,
// linked cells), its save, and new workbooks over the package skeleton.

#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/CellProtectionFormat.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/Styles/XLSXBorderStyle.h"
#include "Engine/XLSX/Styles/XLSXCellStyle.h"
#include "Engine/XLSX/Styles/XLSXFillStyle.h"
#include "Engine/XLSX/Styles/XLSXFontStyle.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/XLSXHyperlinkTag.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXPackageSkeleton.h"
#include "Engine/XLSX/XLSXSetupShapeHelper.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Engine/XLSX/Styles/XLSXXfStyle.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXCell.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXWorksheet.h"
#include "Engine/XLSXReaderWriter/XLSXSpreadsheetModifier.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace kelmo {

namespace {

// An apply flag of an xf: only an explicit "0" leaves the component out
// (writers that give ids without flags mean them).
bool Applies(int32_t flag)
{
    return flag != 0;
}

XLSXSpreadsheetModifier* ModifierOf(const Workbook& workbook)
{
    // A workbook without a modifier, or with one of another kind, gives null, and the callers here
    // test for it.
    return dynamic_cast<XLSXSpreadsheetModifier*>(workbook.GetSpreadsheetModifier());
}

int32_t BorderSideStyle(XLSXBorderSettings* side)
{
    // A missing side reads as 0, the same as a side with no line, so the caller has one value to
    // test.
    return side ? XLSXHelper::XLSXBorderStyleTypeToBorderType(side->GetStyle()) : 0;
}

} // namespace

// ---- Colours and formats

uint32_t XLSXReaderWriter::GetRGBAColor(XLSXDocument& package, XLSXColorSettings* color, uint32_t fallback)
{
    if (!color)
        return fallback;
    // The first kind present wins, in the order RGB, indexed, theme. The tint is applied to a
    // theme colour alone; with none of the three present the fallback is returned.
    const uint32_t mask = color->GetPresenceMask();
    if (mask & XLSXColorSettings::kRGB)
        return color->GetRGBA();
    if (mask & XLSXColorSettings::kIndexed)
        return package.GetIndexedColor(color->GetIndexed());
    if (mask & XLSXColorSettings::kTheme) {
        Ref<XLSXSetupShapeHelper> helper = XLSXSetupShapeHelper::Create(package, String::Create(u"xl/workbook.xml"));
        // A theme number past 11 is held to 11, so 12 gives the same colour as 11.
        uint32_t rgba
            = OpenXMLReaderWriter::GetThemeColor_(*helper, int(std::min<uint32_t>(color->GetTheme(), 11)), nullptr);
        if (mask & XLSXColorSettings::kTint)
            rgba = ColorTransformHelper::ThemeRGBAColorTintToRGBAColor(rgba, color->GetTint());
        return rgba;
    }
    return fallback;
}

uint32_t XLSXReaderWriter::GetThemeRGBAColor(XLSXDocument& package, uint32_t theme, double tint)
{
    // This is the theme branch of GetRGBAColor for callers that have a number and a tint but no
    // colour record. A tint of 0 leaves the theme colour as it is.
    Ref<XLSXSetupShapeHelper> helper = XLSXSetupShapeHelper::Create(package, String::Create(u"xl/workbook.xml"));
    uint32_t rgba = OpenXMLReaderWriter::GetThemeColor_(*helper, int(std::min<uint32_t>(theme, 11)), nullptr);
    if (tint != 0)
        rgba = ColorTransformHelper::ThemeRGBAColorTintToRGBAColor(rgba, tint);
    return rgba;
}

// Builds one model format from an xf record, component by component. A component stays null when
// its flag is "0" or its record is missing or says nothing, and is handed to the format as null.
// Fill, border and font also keep the id of the record they were made from.
Ref<CellFormat> XLSXReaderWriter::CreateCellFormatFromXLSXXfStyle(
    uint32_t index, XLSXXfStyle& xf, XLSXDocument& package)
{
    XLSXStyles* styles = package.GetXLSXWorkbook()->GetXLSXStyles();
    RefPtr<CellNumberFormat> number;
    if (Applies(xf.GetApplyNumberFormat())) {
        const int32_t id = xf.GetNumberFormatId();
        RefPtr<String> code = styles->ResolveNumFmtCode(id);
        // The built-in dates follow the engine's date settings; without
        // them, the codes the file format gives those ids.
        if ((!code || code->IsEmpty()) && id >= 14 && id <= 22) {
            // The table starts at id 14 and its nine entries match the range tested above: id 14
            // takes the first code and id 22 the last.
            static constexpr const char16_t* kDates[] = { u"mm-dd-yy", u"d-mmm-yy", u"d-mmm", u"mmm-yy", u"h:mm AM/PM",
                u"h:mm:ss AM/PM", u"h:mm", u"h:mm:ss", u"m/d/yy h:mm" };
            code = String::Create(kDates[id - 14]);
        }
        // With no code from either source the number format stays null, whatever the id was.
        if (code && !code->IsEmpty())
            number = CellNumberFormat::CreateUsingFormat(code.get(), id);
    }
    RefPtr<CellFillFormat> fill;
    if (Applies(xf.GetApplyFill())) {
        if (XLSXFillStyle* record = styles->GetXLSXFillStyle(xf.GetFillId())) {
            const int32_t pattern = record->GetPatternType();
            const uint32_t mask = record->GetPresenceMask();
            // A colour is enough for a fill to count, even when no pattern is given. A pattern
            // type that reads as 0 still rules the fill out in the next test.
            const bool counts = (mask & (XLSXFillStyle::kBgColor | XLSXFillStyle::kFgColor))
                || ((mask & XLSXFillStyle::kPattern) && pattern > 0);
            if (counts && pattern != 0) {
                // The model fill is made from the foreground colour alone. A record with just a
                // background colour still makes a fill, with kNoFill as its colour.
                const uint32_t color = record->GetFgColorSettings()
                    ? GetRGBAColor(package, record->GetFgColorSettings(), CellFillFormat::kNoFill)
                    : CellFillFormat::kNoFill;
                fill = CellFillFormat::Create(color, nullptr);
                fill->SetXLSXFormatId_(uint32_t(xf.GetFillId()));
            }
        }
    }
    RefPtr<CellBorderFormat> border;
    if (Applies(xf.GetApplyBorder())) {
        if (XLSXBorderStyle* record = styles->GetXLSXBorderStyle(xf.GetBorderId())) {
            // The sides stand in the order top, left, bottom, right, which is the order the create
            // call below takes them in; the three arrays share this index.
            XLSXBorderSettings* sides[] = { record->GetTopBorderSettings(false), record->GetLeftBorderSettings(false),
                record->GetBottomBorderSettings(false), record->GetRightBorderSettings(false) };
            int32_t style[4];
            bool automatic[4];
            uint32_t color[4];
            bool any = false;
            for (int i = 0; i < 4; ++i) {
                style[i] = BorderSideStyle(sides[i]);
                automatic[i] = false;
                color[i] = 0x000000FF;
                // A drawn side cannot be null here, because a null side has style 0. Sides without
                // a line keep the black default and their colour records are not read.
                if (style[i] != 0) {
                    any = true;
                    XLSXColorSettings* side = sides[i]->GetColorSettings();
                    automatic[i] = side && side->GetAuto();
                    color[i] = GetRGBAColor(package, side, 0x000000FF);
                }
            }
            // A record whose four sides are all without a line leaves the border null and does not
            // make an empty one.
            if (any) {
                border = CellBorderFormat::Create(style[0], automatic[0], color[0], style[1], automatic[1], color[1],
                    style[2], automatic[2], color[2], style[3], automatic[3], color[3]);
                border->SetXLSXFormatId_(uint32_t(xf.GetBorderId()));
            }
        }
    }
    RefPtr<CellFontFormat> font;
    if (Applies(xf.GetApplyFont())) {
        if (XLSXFontStyle* record = styles->GetXLSXFontStyle(xf.GetFontId())) {
            const uint32_t mask = record->GetPresenceMask();
            String* name = record->GetFontName();
            // A missing or empty name becomes Calibri, and a size that is absent, zero or negative
            // becomes 11, so the model font has a usable name and size in either case.
            Ref<String> fontName = name && !name->IsEmpty() ? name->Copy() : String::Create(u"Calibri");
            const double size
                = (mask & XLSXFontStyle::kSize) && record->GetFontSize() > 0 ? record->GetFontSize() : 11.0;
            const int32_t scheme = (mask & XLSXFontStyle::kScheme) ? record->GetScheme() : 0;
            // Scheme 2 is tested first and scheme 1 second. These are the same codes
            // SetupWorkbookThemeFonts reads as body and heading.
            font = CellFontFormat::Create(fontName.get(), scheme == 2, scheme == 1, size, 0, 0, record->GetBold(),
                record->GetItalic(), record->GetStrike(), record->GetOutline(), record->GetShadow(),
                XLSXHelper::XLSXUnderlineToUnderlineType(record->GetUnderline()),
                (mask & XLSXFontStyle::kVertAlign) ? XLSXHelper::XLSXVertAlignToVertAlignType(record->GetVertAlign())
                                                   : 0,
                GetRGBAColor(package, record->GetColorSettings(), 0x000000FF));
            font->SetXLSXFormatId_(uint32_t(xf.GetFontId()));
        }
    }
    RefPtr<CellAlignmentFormat> alignment;
    // An alignment is made only if the record gives at least one of the four attributes the model
    // takes; an alignment that sets nothing but others is passed over.
    const uint32_t mask = xf.GetPresenceMask();
    if (Applies(xf.GetApplyAlignment())
        && (mask
            & (XLSXXfStyle::kHorizontal | XLSXXfStyle::kVertical | XLSXXfStyle::kIndent | XLSXXfStyle::kWrapText))) {
        // general, left, center, right, fill, justify, centerContinuous,
        // distributed; then top, center, bottom, justify, distributed.
        static constexpr int32_t kHorizontal[] = { 0, 3, 1, 2, 0, 0, 0, 0 };
        // Both tables turn the file's order into the model's codes: left, index 1, becomes 3 and
        // right, index 3, becomes 2. Horizontal kinds with no counterpart become 0, as general
        // does, and vertical justify and distributed become 2, as bottom does.
        static constexpr int32_t kVertical[] = { 0, 1, 2, 2, 2 };
        const int32_t h = (mask & XLSXXfStyle::kHorizontal) ? xf.GetHorizontalAlignment() : 0;
        // An absent vertical alignment reads as bottom, not as top.
        const int32_t v = (mask & XLSXXfStyle::kVertical) ? xf.GetVerticalAlignment() : 2;
        // Numbers outside the tables are caught before they are used as an index and give general
        // and bottom.
        alignment = CellAlignmentFormat::Create(h >= 0 && h < 8 ? kHorizontal[h] : 0,
            v >= 0 && v < 5 ? kVertical[v] : 2, (mask & XLSXXfStyle::kIndent) ? xf.GetIndent() : 0,
            (mask & XLSXXfStyle::kWrapText) && xf.GetWrapText());
    }
    RefPtr<CellProtectionFormat> protection;
    // A negative value stands for an attribute that was not given. Locked is then true and hidden
    // false: with hidden 1 and no locked, the result is locked and hidden.
    if (Applies(xf.GetApplyProtection()) && (xf.GetLocked() >= 0 || xf.GetHidden() >= 0))
        protection = CellProtectionFormat::Create(xf.GetLocked() != 0, xf.GetHidden() == 1);
    // A record that names no style format is tied to style format 0.
    const int32_t styleXf = xf.GetXfId();
    return CellFormat::Create(index, std::move(number), std::move(alignment), std::move(font), std::move(border),
        std::move(fill), std::move(protection), styleXf < 0 ? 0 : uint32_t(styleXf));
}

void XLSXReaderWriter::SetupWorkbookDefaultFormat(Workbook& workbook, XLSXDocument& package)
{
    XLSXStyles* styles = package.GetXLSXWorkbook()->GetXLSXStyles();
    // Without a style of this name the workbook keeps the default index it already has.
    if (XLSXCellStyle* normal = styles->GetXLSXCellStyle(KSTR("Normal")))
        workbook.SetDefaultFormatIndex(normal->GetXfId());
}

void XLSXReaderWriter::SetupWorkbookCellFormats(Workbook& workbook, XLSXDocument& package)
{
    XLSXStyles* styles = package.GetXLSXWorkbook()->GetXLSXStyles();
    const auto& xfs = styles->GetXLSXCellXfs();
    // The formats keep their positions from the file, so the style index of a cell, row or column
    // record can be used as the model's format index without translation.
    for (uint32_t i = 0; i < xfs.size(); ++i)
        workbook.SetCellFormat(i, CreateCellFormatFromXLSXXfStyle(i, *xfs[i], package).get());
}

void XLSXReaderWriter::SetupWorkbookCellStyleFormats(Workbook& workbook, XLSXDocument& package)
{
    XLSXStyles* styles = package.GetXLSXWorkbook()->GetXLSXStyles();
    // Style formats are a list of their own with their own numbering. The xfId that a cell format
    // carries points into this list, not into the one for cells.
    const auto& xfs = styles->GetXLSXCellStyleXfs();
    for (uint32_t i = 0; i < xfs.size(); ++i)
        workbook.SetCellStyleFormat(i, CreateCellFormatFromXLSXXfStyle(i, *xfs[i], package).get());
}

void XLSXReaderWriter::SetupWorkbookThemeFonts(Workbook& workbook, XLSXDocument& package)
{
    // Shape text that asks for the theme's fonts finds them here; the first
    // named font of each scheme names it.
    XLSXStyles* styles = package.GetXLSXWorkbook()->GetXLSXStyles();
    // Each flag locks its name once set, so later fonts of the same scheme change nothing.
    bool heading = false, body = false;
    for (const Ref<XLSXFontStyle>& font : styles->GetXLSXFontStyles()) {
        const uint32_t mask = font->GetPresenceMask();
        String* name = font->GetFontName();
        // A font must give both a name and a scheme to be considered, so the Calibri fallback used
        // for cell fonts does not come in here.
        if (!(mask & XLSXFontStyle::kName) || !name || name->IsEmpty() || !(mask & XLSXFontStyle::kScheme))
            continue;
        if (!heading && font->GetScheme() == 1) {
            workbook.SetThemeHeadingFontName_(name->Copy());
            heading = true;
        } else if (!body && font->GetScheme() == 2) {
            workbook.SetThemeBodyFontName_(name->Copy());
            body = true;
        }
        // With both names found, the rest of the fonts need not be looked at.
        if (heading && body)
            break;
    }
}

// ---- Worksheets

namespace {

// A custom table style of the styles part as a model style: one element
// per entry whose differential format exists, sorted.
RefPtr<SpreadsheetTableStyle> CustomTableStyle(XLSXStyles* styles, String* name)
{
    // Null styles, a null name and a name the styles part does not have all end in null; the table
    // is then made without a style.
    XLSXTableStyle* style = styles && name ? styles->GetXLSXTableStyle(name) : nullptr;
    if (!style)
        return nullptr;
    Ref<SpreadsheetTableStyle> made = SpreadsheetTableStyle::Create(name);
    for (const Ref<XLSXTableStyleElement>& element : style->GetTableStyleElements()) {
        // An element whose differential format does not exist is dropped, while the rest of the
        // style is kept.
        XLSXDxfStyle* dxf = styles->GetXLSXDxfStyle(int64_t(element->GetDxfId()));
        if (!dxf)
            continue;
        Ref<SpreadsheetTableStyleElement> item = SpreadsheetTableStyleElement::Create(
            XLSXHelper::GetFormatInfo(dxf), element->GetSize(), element->GetStyleType());
        made->AddTableStyleElement(item.get());
    }
    // Sorting waits until the last element is in.
    made->SortTableStyleElements();
    return made;
}

RefPtr<String> TableText(const XMLTag& tag, std::u16string_view name)
{
    return XLSXXMLHelper::DecodedValue(tag, name);
}

} // namespace

void XLSXReaderWriter::SetupWorksheetTables(Worksheet& worksheet, XLSXSheet& part)
{
    // Workbook and styles may each be null here; the lookups below then find no style and the
    // tables are still made.
    Workbook* workbook = worksheet.GetWorkbook();
    XLSXStyles* styles = part.GetWorkbook() ? part.GetWorkbook()->GetXLSXStyles() : nullptr;
    for (const Ref<XLSXTable>& table : part.GetXLSXTables()) {
        XMLTag* root = table->GetRootTag();
        if (!root)
            continue;
        String* styleName = table->GetStyleName();
        // The workbook is asked first. A custom style is built from the styles part only when the
        // workbook has none of that name, and is then added to it, so that tables sharing a style
        // need not build it again.
        RefPtr<SpreadsheetTableStyle> style = workbook && styleName
            ? RefPtr<SpreadsheetTableStyle>(workbook->FindTableStyleByName(styleName))
            : nullptr;
        if (!style && styleName) {
            style = CustomTableStyle(styles, styleName);
            if (style && workbook)
                workbook->AddTableStyle(style.get());
        }
        // The style may be null at this point, either because the table names none or because
        // neither place knows the name.
        Ref<SpreadsheetTable> model = SpreadsheetTable::Create(style.get());
        // These attributes are handed over as text and are not converted or checked here.
        model->Setid(TableText(*root, u"id").get());
        model->Setname(TableText(*root, u"name").get());
        model->SetdisplayName(TableText(*root, u"displayName").get());
        model->Setref(TableText(*root, u"ref").get());
        model->SetheaderRowCount(TableText(*root, u"headerRowCount").get());
        model->SettotalsRowCount(TableText(*root, u"totalsRowCount").get());
        model->SetheaderRowDxfId(TableText(*root, u"headerRowDxfId").get());
        model->SetdataDxfId(TableText(*root, u"dataDxfId").get());
        model->SettotalsRowDxfId(TableText(*root, u"totalsRowDxfId").get());
        model->SetShowColumnStripes(table->GetShowColumnStripes());
        model->SetShowFirstColumn(table->GetShowFirstColumn());
        model->SetShowLastColumn(table->GetShowLastColumn());
        model->SetShowRowStripes(table->GetShowRowStripes());
        // An autoFilter element alone does not count as filtering; it takes a filterColumn child,
        // the one that carries a column's criteria.
        if (XLSXRefTag* filter = table->GetAutoFilterRefTag(); filter && filter->GetTag()) {
            XMLTag* tag = filter->GetTag();
            for (uint32_t i = 0, count = tag->GetSubTagCount(); i < count; ++i) {
                if (XMLNamespaceScope::LocalName(tag->GetSubTag(i)->NameView()) == u"filterColumn")
                    model->SetFiltering(true);
            }
        }
        for (const Ref<XLSXTableColumn>& column : table->GetColumns()) {
            XMLTag* tag = column->GetpTag();
            // The formula stays null for a column without one. Names are compared without their
            // prefix, so the prefix the file chose does not matter.
            RefPtr<String> formula;
            for (uint32_t i = 0, count = tag->GetSubTagCount(); i < count; ++i) {
                XMLTag* child = tag->GetSubTag(i);
                if (XMLNamespaceScope::LocalName(child->NameView()) == u"calculatedColumnFormula")
                    formula = child->GetCText(true);
            }
            model->AddTableColumn(TableText(*tag, u"id").get(), column->GetName(),
                TableText(*tag, u"totalsRowFunction").get(), column->GetTotalsRowLabel(),
                TableText(*tag, u"dataDxfId").get(), TableText(*tag, u"totalsRowDxfId").get(), formula.get());
        }
        // The table joins the sheet last, when its style, flags and columns are all in place.
        worksheet.AddTable(model.get());
    }
}

namespace {

// A row's model cells made from its record: each linked to its cell record,
// its format the record's, its value left unread.
class XLSXRowSource final : public WorksheetRowSource {
public:
    // The sheet and its back-end are borrowed and must outlive this source, because the cells may
    // be asked for long after reading has ended.
    XLSXRowSource(Worksheet& sheet, LowLevelWorksheet* lowLevel, XLSXRow& record)
        : m_sheet(sheet),
          m_lowLevel(lowLevel),
          m_record(record)
    {
    }
    // The work is in the static method, which needs no source object.
    void MakeCells(WorksheetRow& row) override { Make(m_sheet, m_lowLevel, *m_record, row); }

    // Does for one row what the cell loop of SetupWorksheetFromXLSXWorksheet does at once. The two
    // must agree on link, format and skipped cells, or a read-only workbook would show other cells
    // than an editable one.
    static void Make(Worksheet& sheet, LowLevelWorksheet* lowLevel, XLSXRow& record, WorksheetRow& row)
    {
        const int32_t r = record.GetRowIndex();
        for (XLSXCell* cellRecord : record.GetXLSXCells()) {
            const int32_t c = cellRecord->GetColumnIndex();
            // The same grid test decides the slot count when the source is set, so no cell made
            // here lies past the slots the row was given.
            if (!sheet.IsInsideGrid(c, r))
                continue;
            Ref<Cell> cell = Cell::Create(&sheet);
            cell->SetContext(CellContext::Create(&sheet, c, r));
            cell->SetLowLevelCell(LowLevelXLSXCell::Create(lowLevel, cell.get(), cellRecord).get());
            const int32_t s = cellRecord->GetStyleIndex();
            // A record without a style index, shown by a negative number, takes format 0.
            cell->SetFormatIndex(s < 0 ? 0 : uint32_t(s));
            row.PutMadeCell(c, std::move(cell));
        }
    }

private:
    Worksheet& m_sheet;
    LowLevelWorksheet* m_lowLevel;
    // Holding a reference keeps the row record alive until the cells are made from it.
    Ref<XLSXRow> m_record;
};

} // namespace

namespace {

// The sheet's print settings: margins, paper, scale or fit, breaks, header
// and footer. Numbers past their ranges are held to them.
void ReadPageSetup(Worksheet& worksheet, XLSXSheet& part)
{
    // The settings start from their defaults. An attribute that is missing or cannot be read
    // leaves its default in place, since the helpers below write only what they could parse.
    SheetPageSetup setup;
    // Infinite and not-a-number values are refused before the clamp, which would let the latter
    // through unchanged. A margin of 25 is held to 20 and one of -1 to 0.
    auto real = [](const XMLTag& tag, std::u16string_view name, double& out, double most) {
        double value = 0;
        if (XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(tag, name), &value) && std::isfinite(value))
            out = std::clamp(value, 0.0, most);
    };
    // A number out of range is held to the nearer end, not refused: a scale of 5 becomes 10 and
    // one of 500 becomes 400.
    auto integer = [](const XMLTag& tag, std::u16string_view name, int32_t& out, int32_t least, int32_t most) {
        int32_t value = 0;
        if (XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(tag, name), &value))
            out = std::clamp(value, least, most);
    };
    if (XMLTag* margins = part.FindRootChild(u"pageMargins")) {
        // Margins, page setup and header or footer mark the settings as given. Print options, fit
        // to page and breaks are read without setting the mark.
        setup.given = true;
        real(*margins, u"left", setup.left, 20);
        real(*margins, u"right", setup.right, 20);
        real(*margins, u"top", setup.top, 20);
        real(*margins, u"bottom", setup.bottom, 20);
        real(*margins, u"header", setup.header, 20);
        real(*margins, u"footer", setup.footer, 20);
    }
    if (XMLTag* page = part.FindRootChild(u"pageSetup")) {
        setup.given = true;
        // Any value but "landscape", an absent one included, reads as portrait.
        setup.landscape = XLSXXMLHelper::RawValue(*page, u"orientation") == u"landscape";
        integer(*page, u"paperSize", setup.paperSize, 0, 118);
        integer(*page, u"scale", setup.scale, 10, 400);
        integer(*page, u"fitToWidth", setup.fitWidth, 0, 32767);
        integer(*page, u"fitToHeight", setup.fitHeight, 0, 32767);
        setup.overThenDown = XLSXXMLHelper::RawValue(*page, u"pageOrder") == u"overThenDown";
    }
    if (XMLTag* options = part.FindRootChild(u"printOptions"))
        setup.headings = XLSXXMLHelper::IsTrue(XLSXXMLHelper::RawValue(*options, u"headings"));
    if (XMLTag* properties = part.FindRootChild(u"sheetPr")) {
        // Whether the sheet is fitted at all is said here, under the sheet's properties, apart
        // from the page counts to fit to, which pageSetup holds.
        for (uint32_t i = 0; i < properties->GetSubTagCount(); ++i) {
            XMLTag* child = properties->GetSubTag(i);
            if (part.Is(*child, u"pageSetUpPr"))
                setup.fitToPage = XLSXXMLHelper::IsTrue(XLSXXMLHelper::RawValue(*child, u"fitToPage"));
        }
    }
    if (XMLTag* texts = part.FindRootChild(u"headerFooter")) {
        setup.given = true;
        // Only the header and footer for odd pages are taken; other children are passed over.
        for (uint32_t i = 0; i < texts->GetSubTagCount(); ++i) {
            XMLTag* child = texts->GetSubTag(i);
            if (part.Is(*child, u"oddHeader"))
                setup.headerText = child->GetCText(true)->Str();
            else if (part.Is(*child, u"oddFooter"))
                setup.footerText = child->GetCText(true)->Str();
        }
    }
    // A break's id is the last row or column before it (1-based), so the
    // new page starts at that 0-based index.
    auto breaks = [&part](std::u16string_view name, std::vector<int32_t>& out, int32_t most) {
        XMLTag* list = part.FindRootChild(name);
        if (!list)
            return;
        // The loop ends once the list holds kMaxBreaks, so a part with a huge number of breaks
        // cannot grow it further.
        for (uint32_t i = 0; i < list->GetSubTagCount() && out.size() < SheetPageSetup::kMaxBreaks; ++i) {
            XMLTag* brk = list->GetSubTag(i);
            // An id of 5 puts the new page at index 5, the sixth row or column. An id of 0 would
            // break before the first one and is dropped, as is an id at or past the grid's end.
            int32_t id = 0;
            if (part.Is(*brk, u"brk") && XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*brk, u"id"), &id) && id > 0
                && id < most)
                out.push_back(id);
        }
        // Sorting has to come first, since unique removes only equal neighbours.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    };
    breaks(u"rowBreaks", setup.rowBreaks, XLSXLimits::kMaxRows);
    breaks(u"colBreaks", setup.colBreaks, XLSXLimits::kMaxColumns);
    // The settings are stored even when the part gave none; the mark in them tells the two cases
    // apart.
    worksheet.SetPageSetup(std::move(setup));
}

// The background picture: the sheet's picture element names an image part
// by its relationship. A relationship that is external, leaves the package
// or names a missing part gives none; so does a part inflating past the cap.
void ReadBackgroundPicture(Worksheet& worksheet, XLSXSheet& part, XLSXDocument& package)
{
    // Far above any tile a sheet shows, far below what would hurt.
    constexpr uint64_t kMaxBackgroundPictureBytes = 32u << 20;
    XMLTag* picture = part.FindRootChild(u"picture");
    if (!picture || !package.GetZipFile())
        return;
    RefPtr<String> id;
    // The attribute is matched by local name because it carries a namespace prefix that the file
    // may choose freely. The loop ends at the first match.
    for (uint32_t a = 0, count = picture->GetAttributeCount(); a < count && !id; ++a) {
        XMLAttribute* attribute = picture->GetAttribute(a);
        if (XMLNamespaceScope::LocalName(attribute->NameView()) == u"id")
            id = attribute->GetUnquotedValue(true);
    }
    Relationship* relationship = id ? part.GetXLSXRelationships()->FindRelationshipForID(id.get()) : nullptr;
    RefPtr<String> path = part.GetPath();
    // The part's own path is needed because a relationship's target is relative to the part that
    // holds it.
    if (!relationship || relationship->IsExternal() || !path)
        return;
    RefPtr<String> target = OpenXMLDocument::ResolveTarget(path.get(), *relationship);
    if (!target)
        return;
    // Entry names in the zip have no leading slash, while a resolved target may have one.
    Ref<String> name = String::Create(OpenXMLHelper::WithoutLeadingSlash(target->View()));
    ZippedFile* entry = package.GetZipFile()->FindZippedFile(name.get());
    // The size is asked of the entry before anything is inflated, so a part above 32 MiB (32 << 20
    // bytes) costs no memory.
    if (!entry || entry->GetUncompressedSize() > kMaxBackgroundPictureBytes)
        return;
    RefPtr<Data> bytes = ZipHelper::Decompress(entry);
    if (!bytes || bytes->Length() == 0)
        return;
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    // The kind of image is taken from the part's name, not from its bytes.
    image->m_type = OpenXMLHelper::ImageTypeFromFilename(name.get());
    image->SetData(bytes.get());
    worksheet.SetBackgroundImageAttributes(image.get());
}

} // namespace

void XLSXReaderWriter::SetupWorksheetFromXLSXWorksheet(
    Worksheet& worksheet, XLSXSheet& part, LowLevelWorksheet* lowLevel, bool withDrawings, bool readOnly)
{
    // A part whose XML cannot be set up leaves the worksheet untouched. This return comes before
    // caching is switched, so there is nothing to restore.
    if (!part.SetupXMLWorksheetDocument())
        return;
    // Caching is off while the sheet is filled, and the value returned here is put back at the
    // end. A new early return in between would have to restore it too.
    const bool caching = worksheet.EnableCaching(false);

    ReadPageSetup(worksheet, part);
    if (XLSXDocument* package = part.GetWorkbook() ? part.GetWorkbook()->GetDocument() : nullptr)
        ReadBackgroundPicture(worksheet, part, *package);

    // General: visibility and tab colour.
    if (String* state = part.GetState())
        worksheet.HighLevelSetVisibleState(state->View() == u"hidden" ? 1 : state->View() == u"veryHidden" ? 2 : 0);
    // The colour is set only if the part gives one, so a sheet without a tab colour is not painted
    // with 0.
    uint32_t tab = 0;
    if (part.GetColor(&tab))
        worksheet.SetColor(tab);

    // Default sizes, in points.
    const double digitWidth = part.GetNormalFontWidth();
    const double digitHeight = part.GetNormalFontHeight();
    // Zero means nothing usable was given, and the fallbacks below then apply. The default row
    // height counts only where customHeight is true; otherwise the height of the normal font is
    // used.
    double rowHeight = 0;
    double colWidth = 0;
    if (XMLTag* format = part.FindRootChild(u"sheetFormatPr")) {
        if (XLSXXMLHelper::IsTrue(XLSXXMLHelper::RawValue(*format, u"customHeight")))
            XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(*format, u"defaultRowHeight"), &rowHeight);
        // Widths in the file count characters, so they are multiplied by the width of a digit in
        // the normal font. defaultColWidth is taken as it stands, while baseColWidth, tried
        // second, gets 5 points of padding.
        double characters = 0;
        if (XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(*format, u"defaultColWidth"), &characters))
            colWidth = std::min(characters, XLSXLimits::kMaxColumnWidth) * digitWidth;
        double base = 0;
        if (!(colWidth > 0) && XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(*format, u"baseColWidth"), &base))
            colWidth = std::min(base, XLSXLimits::kMaxColumnWidth) * digitWidth + 5;
    }
    worksheet.SetDefaultRowHeight(rowHeight > 0 ? std::min(rowHeight, XLSXLimits::kMaxRowHeight) : digitHeight);
    // With neither width given, a column is 8 characters and the padding: a digit width of 6 gives
    // 53 points.
    worksheet.SetDefaultColWidth(colWidth > 0 ? colWidth : digitWidth * 8 + 5);

    // Columns: the first entry covering a column is the one that counts.
    std::vector<bool> seen(XLSXLimits::kMaxColumns, false);
    // If one entry covers columns 0 to 3 and a later one 2 to 5, the later one sets 4 and 5 alone.
    for (const Ref<XLSXCol>& col : part.GetXLSXCols()) {
        const int32_t first = col->GetMin();
        const int32_t last = col->GetMax();
        if (first < 0 || last < first)
            continue;
        const double width = col->GetColWidth();
        const bool bestFit = XLSXXMLHelper::IsTrue(XLSXXMLHelper::RawValue(*col->GetXMLColTag(), u"bestFit"));
        const bool hidden = col->GetHidden() == 1;
        const int32_t style = col->GetStyleIndex();
        // An entry that gives no width, style or hiding is passed over before it marks its
        // columns, so a later entry can still set them.
        if (!(width > 0) && !hidden && style < 0)
            continue;
        // The upper bound keeps an entry that runs past the grid from indexing beyond the end of
        // the seen list.
        for (int32_t c = first; c <= last && c < XLSXLimits::kMaxColumns; ++c) {
            if (seen[size_t(c)])
                continue;
            seen[size_t(c)] = true;
            RefPtr<WorksheetColInfo> info = worksheet.GetOrCreateColInfo(c);
            if (!info)
                continue;
            if (width > 0) {
                // A width given by an entry is scaled by the digit width with no padding added,
                // and marks the column as custom.
                info->SetWidth(width * digitWidth);
                info->SetCustomWidth(true);
                info->SetBestFit(bestFit);
            }
            if (hidden)
                info->SetHidden(true);
            // Index 0 is a real format, so only a negative index counts as no style.
            if (style >= 0)
                info->SetDefaultFormatIndex(uint32_t(style));
        }
    }

    // Rows and their cells: each cell linked to its record, its value
    // left unread.
    for (XLSXRow* record : part.GetXLSXRows()) {
        const int32_t r = record->GetRowIndex();
        const std::vector<XLSXCell*>& cells = record->GetXLSXCells();
        const double height = record->GetRowHeight();
        const bool hidden = record->GetHidden() == 1;
        const int32_t style = record->GetStyleIndex();
        // A row that says nothing gets no model row. A negative height means none was given,
        // whereas a height of 0 is a real one and is kept.
        if (cells.empty() && !(height >= 0) && !hidden && style < 0)
            continue;
        RefPtr<WorksheetRow> row = worksheet.GetOrCreateRow(r);
        if (!row)
            continue;
        if (height >= 0) {
            // The height is held to the limit even if the row is not marked as custom; the mark is
            // read separately from its attribute.
            row->SetHeight(std::min(height, XLSXLimits::kMaxRowHeight));
            XLSXWideRoom room;
            row->SetCustomHeight(XLSXXMLHelper::IsTrue(record->GetRawAttribute(u"customHeight").Wide(room)));
        }
        if (hidden)
            row->SetHidden(true);
        if (style >= 0)
            row->SetDefaultFormatIndex(uint32_t(style));
        // Deferred making is for workbooks opened read-only and for rows that hold no cells yet. A
        // row already holding some, as when two records carry the same index, takes the direct
        // path below.
        if (readOnly && !cells.empty() && row->GetOccupiedCount() == 0) {
            // Made when asked for; the row's slots and the sheet's columns
            // reach the last one now, as making them would.
            int32_t last = -1;
            // The largest column is searched for, so the records need not stand in column order.
            // If none lies inside the grid, last stays -1 and the row gets no source.
            for (XLSXCell* cellRecord : cells) {
                if (worksheet.IsInsideGrid(cellRecord->GetColumnIndex(), r))
                    last = std::max(last, cellRecord->GetColumnIndex());
            }
            if (last >= 0) {
                // The second argument is a count and not an index: a last column of 9 asks for 10
                // slots.
                row->SetSource(adoptRef(new XLSXRowSource(worksheet, lowLevel, *record)), uint32_t(last) + 1);
                worksheet.NoteColumnInUse_(last);
            }
            continue;
        }
        // Room for all the records is reserved at once, which spares the row from growing cell by
        // cell.
        row->ReserveCells(row->GetOccupiedCount() + uint32_t(cells.size()));
        for (XLSXCell* cellRecord : cells) {
            const int32_t c = cellRecord->GetColumnIndex();
            RefPtr<Cell> cell = worksheet.DoGetOrCreateCell(row.get(), c, r, nullptr);
            if (!cell)
                continue;
            // The link is what later leads from the model cell to its record; the value is read
            // through it, and FormulaRecordOf follows it when saving.
            cell->SetLowLevelCell(LowLevelXLSXCell::Create(lowLevel, cell.get(), cellRecord).get());
            const int32_t s = cellRecord->GetStyleIndex();
            cell->SetFormatIndex(s < 0 ? 0 : uint32_t(s));
        }
    }

    // Merged cells: a merge that meets one read before it is left out.
    std::vector<XLSXSheet::MergeRange> merges;
    for (const XLSXSheet::MergeRange& range : part.GetMergeCellRanges()) {
        // A range of a single cell merges nothing. It is not recorded either, so it cannot block a
        // later range.
        if (range.column1 == range.column2 && range.row1 == range.row2)
            continue;
        bool overlaps = false;
        for (const XLSXSheet::MergeRange& kept : merges) {
            // Two ranges meet when, on both axes, each starts no later than the other ends.
            // Columns 0 to 2 with rows 0 to 1 meet columns 2 to 3 with rows 1 to 4 in one cell,
            // and the second range is left out.
            if (kept.column1 <= range.column2 && range.column1 <= kept.column2 && kept.row1 <= range.row2
                && range.row1 <= kept.row2) {
                overlaps = true;
                break;
            }
        }
        if (overlaps)
            continue;
        merges.push_back(range);
        // The last two arguments are differences, not counts: columns 1 to 3 pass 2.
        worksheet.MergeCells_(range.column1, range.row1, range.column2 - range.column1, range.row2 - range.row1);
    }

    if (!part.GetShowGridlines())
        worksheet.SetShowGridlines(false);
    if (!part.GetShowRowColHeaders())
        worksheet.SetShowRowColHeaders(false);
    // Mind the order of arguments: the part gives column before row, while the worksheet takes row
    // before column.
    int32_t column = 0, row = 0, topLeftColumn = 0, topLeftRow = 0;
    if (part.GetFrozenPaneInfo(&column, &row, &topLeftColumn, &topLeftRow))
        worksheet.DoSetFrozenState(row, column, topLeftRow, topLeftColumn, true);

    SetupWorksheetTables(worksheet, part);
    if (withDrawings)
        SetupWorksheetDrawingsFromXLSXWorksheet(worksheet, part);

    // Hyperlinks over exactly one cell.
    if (XMLTag* links = part.FindRootChild(u"hyperlinks")) {
        // Links come after the cells because one may fall on a cell the rows did not have.
        for (uint32_t i = 0, count = links->GetSubTagCount(); i < count; ++i) {
            XMLTag* tag = links->GetSubTag(i);
            if (!part.Is(*tag, u"hyperlink"))
                continue;
            Ref<XLSXHyperlinkTag> link = XLSXHyperlinkTag::Create(tag);
            RefPtr<String> ref = link->GetRef();
            int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
            // A space in the reference separates several ranges, so such a link is left out before
            // parsing, as is a range like "A1:B2", whose corners differ.
            if (!ref || ref->View().find(u' ') != std::u16string_view::npos
                || !SpreadsheetBaseHelper::GetRangeIndexes(ref.get(), &c1, &r1, &c2, &r2) || c1 != c2 || r1 != r2)
                continue;
            RefPtr<SpreadsheetHyperlink> model = link->CreateKelmoHyperlink(part);
            if (!model)
                continue;
            // The cell is created if need be, so a link on an otherwise empty cell is kept.
            if (RefPtr<Cell> cell = worksheet.GetOrCreateCell(c1, r1))
                cell->SetHyperlink_(model.get());
        }
    }

    worksheet.HighLevelSetIsRTL(part.GetRightToLeft());
    uint32_t protectedFlags = 0;
    // This call also fills the flags, so it has to come before they are passed on. They are 0
    // unless the part sets them.
    worksheet.HighLevelSetIsProtected(part.GetIsProtectedAndProtectedFlags(&protectedFlags));
    worksheet.HighLevelSetProtectedFlag(protectedFlags);
    worksheet.EnableCaching(caching);
}

// ---- Workbooks

RefPtr<Workbook> XLSXReaderWriter::WorkbookFromXLSXDocument(XLSXDocument& package, bool readOnly)
{
    try {
        // A workbook part whose root is not a workbook holds no workbook.
        XLSXWorkbook* part = package.GetXLSXWorkbook();
        // Every step of the chain may be null, and all of those cases end in the same null result
        // as a foreign root.
        XMLTag* root = part && part->GetXMLDocument() ? part->GetXMLDocument()->GetRootTag() : nullptr;
        if (!root || !part->Is(*root, u"workbook"))
            return nullptr;
        Ref<Workbook> workbook = Workbook::Create();
        // The scope lasts to the end of the function, so the whole set-up runs as internal calls.
        InternalCallsScope<Workbook> scope(*workbook);
        Ref<XLSXSpreadsheetModifier> modifier = XLSXSpreadsheetModifier::Create(workbook.get());
        // The modifier ties the model to its package. Saving finds the package through it, and
        // without one WorkbookToXLSXData gives nothing.
        modifier->SetXLSXDocument(&package);
        workbook->SetOfficeDocumentModifier(modifier);
        SetupWorkbookDefaultFormat(*workbook, package);
        // The formats are in place before the sheets are read, since rows, columns and cells refer
        // to them by index.
        SetupWorkbookCellFormats(*workbook, package);
        SetupWorkbookCellStyleFormats(*workbook, package);
        SetupWorkbookThemeFonts(*workbook, package);

        // The pairs keep the back-ends alive until they are installed further down. Sheets that
        // are not worksheets are left out, so an index here may differ from the sheet's index in
        // the workbook part.
        std::vector<std::pair<Worksheet*, Ref<LowLevelXLSXWorksheet>>> sheets;
        for (uint32_t i = 0; i < part->GetSheetCount(); ++i) {
            XLSXSheet* sheet = part->GetSheet(i);
            if (!sheet || !sheet->IsWorksheet())
                continue;
            Worksheet* worksheet = workbook->HighLevelCreateWorksheet(sheet->GetName() ? sheet->GetName() : KSTR(""));
            sheets.emplace_back(worksheet, LowLevelXLSXWorksheet::Create(modifier.get(), worksheet, sheet));
        }
        // Each sheet is filled before its back-end is installed, so the
        // set-up writes nothing back. The other sheets recount once at the
        // end, not at every sheet's read.
        {
            struct DeferredClears {
                Workbook& workbook;
                // The deferral ends in the destructor, so it is closed even when reading a sheet
                // throws.
                explicit DeferredClears(Workbook& book) : workbook(book) { workbook.DeferSheetClears_(); }
                ~DeferredClears() { workbook.EndDeferredSheetClears_(); }
            } deferred(*workbook);
            // Drawings are switched off for this pass and follow in a loop of their own below.
            for (auto& [worksheet, lowLevel] : sheets)
                SetupWorksheetFromXLSXWorksheet(
                    *worksheet, *lowLevel->GetXLSXWorksheet(), lowLevel.get(), false, readOnly);
        }
        // A sheet whose part was refused says which sheet it was.
        for (uint32_t i = 0; !package.GetPartFailure().empty() && i < part->GetSheetCount(); ++i) {
            XLSXSheet* sheet = part->GetSheet(i);
            // The failed part's name has no leading slash, so the slash is taken off the sheet's
            // path before the two are compared.
            RefPtr<String> path = sheet ? sheet->GetPath() : nullptr;
            if (path && OpenXMLHelper::WithoutLeadingSlash(path->View()) == package.GetFailedPartName())
                package.QualifyPartFailure(
                    "sheet '" + (sheet->GetName() ? sheet->GetName()->UTF8() : std::string()) + "': ");
        }
        // Drawings once every sheet has its cells: a chart reads the cells
        // its categories name, on any sheet.
        for (auto& [worksheet, lowLevel] : sheets)
            SetupWorksheetDrawingsFromXLSXWorksheet(*worksheet, *lowLevel->GetXLSXWorksheet());
        for (auto& [worksheet, lowLevel] : sheets) {
            // From here on changes to the sheet can reach the package, which is why cells and
            // drawings are finished first.
            worksheet->SetLowLevelWorksheet(lowLevel.get());
            // The rules are asked of the part once its back-end is in place.
            worksheet->GetCFRuleManager()->Setup();
        }

        const uint32_t count = workbook->GetWorksheetCount();
        if (count > 0) {
            int32_t tab = part->GetActiveTab();
            // A negative tab means none was given. The first visible sheet is used then, or 0 if
            // there is no visible one.
            if (tab < 0)
                tab = std::max(workbook->GetFirstVisibleTabIndex(), 0);
            int32_t active = part->SheetIndexToWorksheetIndex(tab);
            // An active tab that is no worksheet, such as a chart sheet, has no index in the
            // model, and the first worksheet is made active.
            if (active < 0 || uint32_t(active) >= count)
                active = 0;
            workbook->HighLevelSetActiveWorksheetIndex(uint32_t(active));
        }

        for (const Ref<XLSXDefinedName>& name : part->GetDefinedNames()) {
            String* text = name->GetName();
            if (!text || text->IsEmpty())
                continue;
            // The file holds the content without an equals sign, so "Sheet1!$A$1" is stored as
            // "=Sheet1!$A$1".
            std::u16string formula = u"=";
            if (String* content = name->GetContent())
                formula.append(content->View());
            Ref<String> formulaText = String::Create(std::move(formula));
            // A negative id means the name belongs to the whole workbook and is passed on as it
            // is. Any other id counts all sheets of the part and is turned into a worksheet index
            // inside the condition below.
            int32_t local = name->GetLocalSheetId();
            // A name local to a chart sheet names nothing the model has.
            if (local >= 0 && (local = part->SheetIndexToWorksheetIndex(local)) < 0)
                continue;
            workbook->AddDefinedName(text, formulaText.get(), local);
        }
        // This comes last, after all the set-up calls, so that a workbook just read does not count
        // as changed.
        workbook->SetClean(true);
        return workbook;
    } catch (const EngineException&) {
        return nullptr;
    }
}

RefPtr<Workbook> XLSXReaderWriter::WorkbookFromXLSXData(const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo)
{
    // Error and UI details go to the package step alone. If the package opens but holds no
    // workbook, the caller gets null from the second step.
    RefPtr<XLSXDocument> package = PackageFromXLSXData(data, error, uiInfo);
    return package ? WorkbookFromXLSXDocument(*package) : nullptr;
}

namespace {

// The record of a formula cell that holds its own "f", or null.
XLSXCell* FormulaRecordOf(Cell& cell)
{
    // A cell with no back-end, or with one of another kind, gives null just as a cell without a
    // formula does.
    auto* link = dynamic_cast<LowLevelXLSXCell*>(cell.GetLowLevelCell());
    XLSXCell* record = link ? link->GetXLSXCell() : nullptr;
    return record && record->HasFormula() ? record : nullptr;
}

// Whether the stored result already says what the cell computes, so that
// an unchanged result keeps its bytes.
bool StoredResultMatches(XLSXCell& record, Cell& cell)
{
    // Both the stored type and the value must agree. A record with no stored value never matches,
    // so a fresh result is written for it.
    RefPtr<String> raw = record.GetRawValue();
    if (!raw)
        return false;
    const int32_t stored = record.GetCellType();
    switch (cell.GetCellType_()) {
    case 2: {
        double value = 0;
        // The numbers are compared as parsed and not as text: a stored "1.50" matches a computed
        // 1.5 and keeps its digits.
        return stored == XLSXCell::kNumber && XLSXXMLHelper::ParseReal(raw->View(), &value)
            && value == cell.GetNumberValue_(nullptr);
    }
    case 1: {
        RefPtr<String> text = cell.GetTextValue_(nullptr);
        return stored == XLSXCell::kFormulaString && text && text->View() == raw->View();
    }
    case 6:
        return stored == XLSXCell::kBoolean && (raw->View() == u"1") == cell.GetLogicalValue_(nullptr);
    case 7: {
        // An error without a known text cannot be compared and counts as different.
        const char16_t* code = XLSXReaderWriter::ErrorCodeText(cell.GetErrorValue_());
        return stored == XLSXCell::kError && code && raw->View() == code;
    }
    default:
        return false;
    }
}

} // namespace

bool XLSXReaderWriter::RefreshFormulaResults(Workbook& workbook, bool all)
{
    // Writes the computed results of formulas back into their records: all of them, or just those
    // that edits can have reached. Returns false if one result could not be written, which the
    // save passes on as a request to recalculate on load.
    XLSXSpreadsheetModifier* modifier = ModifierOf(workbook);
    if (!modifier || (!all && modifier->GetEditedCells().empty()))
        return true;
    // Values cached before the edits must go first, or the comparison further down would be made
    // with old results.
    workbook.ClearCache();
    // One a formula, in blocks that never move (a growing vector would
    // hold two copies at its largest).
    std::deque<Cell*> formulas;
    // The whole workbook is walked even for a single edit, because a formula on any sheet may read
    // the edited cell.
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet* sheet = workbook.FindWorksheetByIndex(i);
        for (int32_t r = 0; r < sheet->GetRowExtent(); ++r) {
            WorksheetRow* row = sheet->GetRow_(r);
            if (!row)
                continue;
            for (const auto& slot : row->GetOccupiedCells()) {
                Cell* cell = slot.second.get();
                XLSXCell* record = FormulaRecordOf(*cell);
                // Formula cells whose record has no "f" of its own are not collected, so the loops
                // below can count on a record for each entry.
                if (!record || !cell->GetCellContent_() || !cell->IsFormula())
                    continue;
                formulas.push_back(cell);
                // The cell holds its parsed formula now; a record per
                // formula kept through the recalculation would cost more
                // than reading it again where it is asked for.
                record->ReleaseFormulaInfoAfterSetup();
            }
        }
    }
    // Formulas reading an edited cell, and those reading them in turn,
    // found from the edited cells forwards over each formula's inputs.
    std::set<const Cell*> affected;
    if (!all) {
        // The map runs against the direction of the formulas, from a cell to the formulas that
        // read it, which lets the search go forwards from an edit.
        std::map<const Cell*, std::vector<const Cell*>> readers;
        for (Cell* formula : formulas) {
            CellStack stack;
            CellContentBase* content = formula->GetCellContent_();
            // Despite its name the call gives the cells this formula reads. Each formula starts
            // with a stack of its own.
            for (const RefPtr<Cell>& input : content->GetDependantCells(formula->GetContext(), &stack, nullptr))
                readers[input.get()].push_back(formula);
        }
        std::vector<const Cell*> pending;
        for (const auto& edited : modifier->GetEditedCells()) {
            // An edited position may hold no cell any more; it is then passed over.
            if (Cell* cell = edited.worksheet->GetCell(edited.col, edited.row)) {
                pending.push_back(cell);
                // An edited formula is written again with the last inputs.
                affected.insert(cell);
            }
        }
        // With A1 edited, B1 reading A1 and C1 reading B1, the search takes A1, adds B1, then adds
        // C1 and ends.
        while (!pending.empty()) {
            const Cell* cell = pending.back();
            pending.pop_back();
            auto found = readers.find(cell);
            if (found == readers.end())
                continue;
            for (const Cell* reader : found->second) {
                // A reader is queued only the first time it is met, so formulas that refer to each
                // other in a circle cannot keep the loop going.
                if (affected.insert(reader).second)
                    pending.push_back(reader);
            }
        }
    }
    bool fresh = true;
    for (Cell* formula : formulas) {
        if (!all && !affected.count(formula))
            continue;
        // The record is used untested because the list was filled only with cells that have one.
        // Releasing the formula's details above must therefore not make HasFormula false.
        XLSXCell* record = FormulaRecordOf(*formula);
        // Asking for the cell's value here is what evaluates the formula.
        if (StoredResultMatches(*record, *formula))
            continue;
        // One failure does not stop the loop; the other results are still brought up to date.
        if (!LowLevelXLSXWorksheet::WriteFormulaResult(*record, *formula))
            fresh = false;
    }
    // The lists of the ranges' formula cells served the walks before each
    // evaluation; the save that follows needs none of them.
    workbook.GetAreaFormulaCells().Clear();
    // The next save without a full recalculation starts from the edits made after this point.
    modifier->ClearEditedCells();
    return fresh;
}

RefPtr<Data> XLSXReaderWriter::WorkbookToXLSXData(
    Workbook& workbook, OfficeUIInfo* uiInfo, bool recalculate, ErrorOb* error)
{
    // A workbook with no XLSX package behind it cannot be saved here and gives null; this function
    // does not build a package for it.
    XLSXSpreadsheetModifier* modifier = ModifierOf(workbook);
    XLSXDocument* package = modifier ? modifier->GetXLSXDocument() : nullptr;
    if (!package)
        return nullptr;
    try {
        // The workbook is told before the results are refreshed and the package is written, so
        // whatever it does in response is part of what is saved.
        workbook.AboutToSave();
        // Readers that do not recalculate see fresh results; only a result
        // this engine could not give asks them to recalculate on load.
        if (RefreshFormulaResults(workbook, recalculate))
            package->ResetFormulaWritten();
        else
            package->SetFormulaWritten();
        // The package is written after the flag above is set, since the request to recalculate is
        // part of the output.
        RefPtr<Data> bytes = PackageToXLSXData(*package, uiInfo);
        // Bytes that lack some of the edits are thrown away, and the error object is handed to the
        // check. The workbook's state is not touched then, so the edits do not pass as saved.
        if (bytes && !OpenXMLReaderWriter::CheckEditsReachedPackage(workbook, *package, error))
            return nullptr;
        // Without UI details the state is updated by default; with them, their own switch decides.
        if (bytes && (!uiInfo || uiInfo->m_bSetCleanOnSave))
            workbook.SetClean(false);
        return bytes;
    } catch (const EngineException&) {
        return nullptr;
    }
}

Ref<Workbook> XLSXReaderWriter::NewWorkbookForXLSX(const String* firstSheetName)
{
    // A new workbook goes through the same reading path as a file, so it has a package and a
    // modifier from the start and can be saved like any other.
    Ref<Data> skeleton = XLSXPackageSkeleton::CreateSkeletonData();
    RefPtr<XLSXDocument> package = PackageFromUnencryptedXLSXData(skeleton.get(), nullptr);
    RefPtr<Workbook> workbook = package ? WorkbookFromXLSXDocument(*package) : nullptr;
    // The return type cannot be null, so a failure is thrown here and not returned as in the
    // reading functions.
    if (!workbook)
        throw EngineException("Read Error", "the new package could not be read");
    InternalCallsScope<Workbook> scope(*workbook);
    Ref<String> name
        = firstSheetName && !firstSheetName->IsEmpty() ? firstSheetName->Copy() : String::Create(u"Sheet1");
    // Unlike the sheets made while reading, this one is created with the modifier in place; its
    // back-end is then initialised, as there is no existing part to read it from.
    Worksheet* sheet = workbook->DoCreateWorksheet(name.get(), false);
    if (sheet && sheet->GetLowLevelWorksheet())
        sheet->GetLowLevelWorksheet()->Initialize();
    workbook->HighLevelSetActiveWorksheetIndex(0);
    // Adding the first sheet must not make the new workbook look changed, so the state is set
    // after it.
    workbook->SetClean(true);
    return *workbook;
}

XLSXDocument* XLSXReaderWriter::GetXLSXDocument(const Workbook& workbook)
{
    // The pointer is borrowed from the modifier and carries no reference of its own. It is null
    // for a workbook that did not come from an XLSX package.
    XLSXSpreadsheetModifier* modifier = ModifierOf(workbook);
    return modifier ? modifier->GetXLSXDocument() : nullptr;
}

} // namespace kelmo
