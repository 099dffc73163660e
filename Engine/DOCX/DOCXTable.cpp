#include "Engine/DOCX/DOCXTable.h"

#include "Engine/DOCX/DOCXBlockWalker.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXStyles.h"
#include "Engine/OpenXML/OpenXMLHelper.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace kelmo {

namespace {

// Child orders of the properties this class creates children in.
constexpr std::u16string_view kTableCellPropertiesOrder[] = { u"cnfStyle", u"tcW", u"gridSpan", u"hMerge", u"vMerge",
    u"tcBorders", u"shd", u"noWrap", u"tcMar", u"textDirection", u"tcFitText", u"vAlign", u"hideMark", u"headers",
    u"cellIns", u"cellDel", u"cellMerge", u"tcPrChange" };

int32_t TableInteger(const String* text)
{
    return text ? static_cast<int32_t>(OpenXMLHelper::NumberFromString(text)) : 0;
}

Ref<String> TableDecimal(int64_t value)
{
    return String::CreateFromLatin1(std::to_string(value));
}

} // namespace

XMLNamespaceScope DOCXTable::ScopeOfParent() const
{
    XMLNamespaceScope scope;
    XMLTag* root = m_pPart ? m_pPart->GetRootTag() : nullptr;
    if (root && GetElement() && root != GetElement() && scope.EnterPath(*root, *GetElement()))
        scope.Leave();
    return scope;
}

std::vector<XMLTag*> DOCXTable::GetRows() const
{
    std::vector<XMLTag*> rows;
    for (const DOCXBlockWalker::Object& row : DOCXBlockWalker::GetRows(ScopeOfParent(), GetElement()))
        rows.push_back(row.tag);
    return rows;
}

std::vector<XMLTag*> DOCXTable::GetCells(uint32_t row) const
{
    std::vector<XMLTag*> cells;
    std::vector<DOCXBlockWalker::Object> rows = DOCXBlockWalker::GetRows(ScopeOfParent(), GetElement());
    if (row >= rows.size())
        return cells;
    for (const DOCXBlockWalker::Object& cell : DOCXBlockWalker::GetCells(rows[row].scope, rows[row].tag))
        cells.push_back(cell.tag);
    return cells;
}

XMLTag* DOCXTable::GetCell(uint32_t row, uint32_t cell) const
{
    std::vector<XMLTag*> cells = GetCells(row);
    return cell < cells.size() ? cells[cell] : nullptr;
}

XMLTag* DOCXTable::GetProperties() const
{
    return m_pPart && GetElement() ? m_pPart->Find(GetElement(), u"tblPr") : nullptr;
}

RefPtr<DocumentPropWidth> DOCXTable::WidthFrom(const DOCXPart& part, const XMLTag* width)
{
    if (!width)
        return nullptr;
    RefPtr<String> type = part.GetAttribute(width, u"type");
    RefPtr<String> value = part.GetAttribute(width, u"w");
    return RefPtr<DocumentPropWidth>(WidthFromValues(type.get(), value.get()));
}

Ref<DocumentPropWidth> DOCXTable::WidthFromValues(const String* type, const String* value)
{
    Ref<DocumentPropWidth> made = DocumentPropWidth::Create();
    std::u16string_view kind = type ? type->View() : u"dxa";
    if (kind == u"pct") {
        made->SetWidthType(1);
        // Fiftieths of a percent, or a percentage written with its sign.
        if (value && !value->View().empty() && value->View().back() == u'%')
            made->SetWidthPercentage(OpenXMLHelper::NumberFromString(value));
        else
            made->SetWidthPercentage(TableInteger(value) / 50.0);
    } else if (kind == u"dxa") {
        made->SetWidthType(2);
        made->SetWidthInches(static_cast<int16_t>(static_cast<uint16_t>(TableInteger(value))) / 1440.0);
    } else if (kind == u"auto") {
        made->SetWidthType(3);
    } else {
        made->SetWidthType(0);
    }
    return made;
}

RefPtr<DocumentPropWidth> DOCXTable::GetPreferredWidth() const
{
    XMLTag* properties = GetProperties();
    return properties ? WidthFrom(*m_pPart, m_pPart->Find(properties, u"tblW")) : nullptr;
}

RefPtr<DocumentPropWidth> DOCXTable::GetCellWidth(uint32_t row, uint32_t cell) const
{
    XMLTag* tc = GetCell(row, cell);
    XMLTag* tcPr = tc ? m_pPart->Find(tc, u"tcPr") : nullptr;
    return tcPr ? WidthFrom(*m_pPart, m_pPart->Find(tcPr, u"tcW")) : nullptr;
}

int32_t DOCXTable::GetRowHeightType(uint32_t row) const
{
    std::vector<XMLTag*> rows = GetRows();
    XMLTag* trPr = row < rows.size() ? m_pPart->Find(rows[row], u"trPr") : nullptr;
    XMLTag* height = trPr ? m_pPart->Find(trPr, u"trHeight") : nullptr;
    if (!height)
        return 1;
    RefPtr<String> rule = m_pPart->GetAttribute(height, u"hRule");
    if (!rule || rule->View().empty() || rule->View() == u"atLeast")
        return 3;
    return rule->View() == u"exact" ? 2 : 1;
}

double DOCXTable::GetRowHeight(uint32_t row) const
{
    std::vector<XMLTag*> rows = GetRows();
    XMLTag* trPr = row < rows.size() ? m_pPart->Find(rows[row], u"trPr") : nullptr;
    XMLTag* height = trPr ? m_pPart->Find(trPr, u"trHeight") : nullptr;
    RefPtr<String> value = height ? m_pPart->GetAttribute(height, u"val") : nullptr;
    if (!value || value->View().empty())
        return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(TableInteger(value.get()))) / 1440.0;
}

Ref<DocumentTableRowProperties> DOCXTable::GetRowProperties(uint32_t row) const
{
    Ref<DocumentTableRowProperties> made = DocumentTableRowProperties::Create();
    std::vector<XMLTag*> rows = GetRows();
    auto read = [&](const DOCXPart& part, const XMLTag* trPr) {
        if (!trPr)
            return;
        if (XMLTag* jc = part.Find(trPr, u"jc")) {
            RefPtr<String> value = part.GetAttribute(jc, u"val");
            std::u16string_view v = value ? value->View() : u"";
            made->SetAlignmentType(v == u"center"   ? DocumentTableRowProperties::kAlignCenter
                    : v == u"right" || v == u"end"  ? DocumentTableRowProperties::kAlignRight
                    : v == u"left" || v == u"start" ? DocumentTableRowProperties::kAlignLeft
                                                    : DocumentTableRowProperties::kAlignNotSet);
        }
        if (XMLTag* cantSplit = part.Find(trPr, u"cantSplit")) {
            RefPtr<String> value = part.GetAttribute(cantSplit, u"val");
            made->SetCantSplit(
                !value || !(value->View() == u"0" || value->View() == u"false" || value->View() == u"off"));
        }
    };
    // The style's first, so that the row's own values win.
    XMLTag* properties = GetProperties();
    XMLTag* styleTag = properties ? m_pPart->Find(properties, u"tblStyle") : nullptr;
    RefPtr<String> styleId = styleTag ? m_pPart->GetAttribute(styleTag, u"val") : nullptr;
    DOCXStyle* style = styleId && m_pStyles ? m_pStyles->FindDOCXStyle(styleId.get()) : nullptr;
    DOCXPart* stylesPart = m_pStyles ? m_pStyles->GetPart() : nullptr;
    if (style && stylesPart && style->GetXMLStyleTag())
        read(*stylesPart, stylesPart->Find(style->GetXMLStyleTag(), u"trPr"));
    if (row < rows.size())
        read(*m_pPart, m_pPart->Find(rows[row], u"trPr"));
    return made;
}

std::vector<int32_t> DOCXTable::GetGridCols() const
{
    std::vector<int32_t> widths;
    XMLTag* grid = m_pPart && GetElement() ? m_pPart->Find(GetElement(), u"tblGrid") : nullptr;
    for (uint32_t i = 0; grid; ++i) {
        XMLTag* col = m_pPart->Find(grid, u"gridCol", i);
        if (!col)
            break;
        RefPtr<String> value = m_pPart->GetAttribute(col, u"w");
        widths.push_back(TableInteger(value.get()));
    }
    return widths;
}

bool DOCXTable::SetGridCol(uint32_t col, int32_t twips)
{
    XMLTag* grid = m_pPart && GetElement() ? m_pPart->Find(GetElement(), u"tblGrid") : nullptr;
    XMLTag* column = grid ? m_pPart->Find(grid, u"gridCol", col) : nullptr;
    if (!column)
        return false;
    m_pPart->SetAttribute(column, u"w", TableDecimal(twips).get());
    XMLTag* properties = GetProperties();
    XMLTag* width = properties ? m_pPart->Find(properties, u"tblW") : nullptr;
    RefPtr<String> type = width ? m_pPart->GetAttribute(width, u"type") : nullptr;
    if (type && type->View() == u"pct") {
        int64_t sum = 0;
        // Negative widths count nothing; the sum stays a 32-bit length.
        for (int32_t w : GetGridCols())
            sum += w > 0 ? w : 0;
        sum = std::min<int64_t>(sum, INT32_MAX);
        m_pPart->SetAttribute(width, u"w", TableDecimal(sum).get());
        m_pPart->SetAttribute(width, u"type", KSTR("dxa"));
    }
    return true;
}

bool DOCXTable::SetCellBackgroundShading(uint32_t row, uint32_t cell, uint32_t foreground, uint32_t background,
    bool foregroundAuto, bool backgroundAuto, int32_t pattern)
{
    XMLTag* tc = GetCell(row, cell);
    if (!tc)
        return false;
    XMLTag* tcPr = m_pPart->Find(tc, u"tcPr");
    if (!tcPr)
        tcPr = m_pPart->CreateChild(tc, u"tcPr", 0);
    XMLTag* shd = m_pPart->Find(tcPr, u"shd");
    if (!shd)
        shd = m_pPart->CreateOrderedChild(tcPr, u"shd", kTableCellPropertiesOrder);
    m_pPart->SetAttribute(shd, u"val", DOCXHelper::GetShadingTypeStringFromShadingPatternType(pattern));
    RefPtr<String> color = foregroundAuto ? RefPtr<String>(KSTR("auto")) : DOCXHelper::ColorStringFromColor(foreground);
    RefPtr<String> fill = backgroundAuto ? RefPtr<String>(KSTR("auto")) : DOCXHelper::ColorStringFromColor(background);
    m_pPart->SetAttribute(shd, u"color", color.get());
    m_pPart->SetAttribute(shd, u"fill", fill.get());
    return true;
}

bool DOCXTable::ClearCellBackgroundShading(uint32_t row, uint32_t cell)
{
    XMLTag* tc = GetCell(row, cell);
    XMLTag* tcPr = tc ? m_pPart->Find(tc, u"tcPr") : nullptr;
    XMLTag* shd = tcPr ? m_pPart->Find(tcPr, u"shd") : nullptr;
    return shd && m_pPart->DeleteChild(tcPr, shd);
}

} // namespace kelmo
