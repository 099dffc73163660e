/*
 * Turns WordprocessingML table markup into the model's property records, with no state of its own:
 * the namespace scope passed from call to call is what the functions share. A table style is read
 * from the top down, its own table, row and cell properties first and then its conditional
 * formats, which go through the same property readers. Those readers hand widths, margins, borders
 * and shading to smaller helpers. A function that looks for sub-elements enters the element first
 * and leaves it before returning, so the caller gets its scope back as it was. Attributes are read
 * without entering the element that carries them.
 */
#include "Engine/DOCXReaderWriter/DOCXTableReader.h"

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCX/DOCXTable.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/DocumentBase/DocumentTableBorderInfo.h"
#include "Engine/DocumentBase/DocumentTableCellMargins.h"
#include "Engine/DocumentBase/DocumentTableConditionalFormat.h"
#include "Engine/DocumentBase/DocumentTableFlags.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace kelmo {

namespace {

constexpr std::u16string_view kTableW = OpenXMLNamespaces::kWordprocessingML;
using TableProps = DOCXPropertyReader;

// Twips written where a signed 16-bit value is meant, as inches.
double TableTwipsToInches(int64_t twips)
{
    // Keeps the low 16 bits and reads them as signed, so 64816 becomes -720, or -0.5 inch, and
    // -720 gives the same. 1440 gives 1.0. Going through unsigned types keeps the masking of a
    // negative number well defined.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(twips) & 0xFFFF)) / 1440.0;
}

// An on/off attribute: "1", "true", "on" and "0", "false", "off"; anything
// else (or none) gives fallback.
bool TableFlag(const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local, bool fallback)
{
    RefPtr<String> value = TableProps::GetAttribute(scope, tag, local);
    // The fallback is how callers give a bare element its meaning: "w:cantSplit" with no "w:val"
    // passes true, while a missing region flag passes false.
    if (!value)
        return fallback;
    std::u16string_view text = value->View();
    if (TableProps::IsOn(text))
        return true;
    if (text == u"0" || text == u"false" || text == u"off")
        return false;
    return fallback;
}

// The place of text among names, from 1; 0 when it is none of them.
int32_t TableKeyword(std::u16string_view text, std::initializer_list<std::u16string_view> names)
{
    // Callers store this place in the model as it is, so the order of a name list is part of the
    // model's numbering. In the horizontal list "center" gives 3. Counting from 1 leaves 0 free to
    // mean that no keyword was given.
    int32_t place = 1;
    for (std::u16string_view name : names) {
        if (name == text)
            return place;
        ++place;
    }
    return 0;
}

// The index into kNames is the flag number itself, so the names cannot be reordered on their own.
// Each flag is written, an absent attribute as false.
Ref<DocumentTablePropCnfStyle> ReadCnfStyle(const XMLNamespaceScope& scope, const XMLTag& cnf)
{
    // Attribute names in the order of the model's format types.
    static constexpr std::u16string_view kNames[DocumentTablePropCnfStyle::kFlagCount] = { u"firstRow", u"lastRow",
        u"firstColumn", u"lastColumn", u"oddHBand", u"oddVBand", u"evenHBand", u"evenVBand", u"firstRowFirstColumn",
        u"firstRowLastColumn", u"lastRowFirstColumn", u"lastRowLastColumn" };
    Ref<DocumentTablePropCnfStyle> flags = DocumentTablePropCnfStyle::Create();
    for (uint32_t type = 0; type < DocumentTablePropCnfStyle::kFlagCount; ++type)
        flags->SetFlag(static_cast<int32_t>(type), TableFlag(scope, cnf, kNames[type], false));
    return flags;
}

// Works in three layers: built-in defaults, then the hexadecimal mask in place of all six, then
// the named attributes one by one. Each layer is the fallback of the next, so an attribute with
// unreadable text keeps the value from the mask.
Ref<DocumentTablePropLook> ReadLook(const XMLNamespaceScope& scope, const XMLTag& look)
{
    // Files that write only the hexadecimal mask still say which regions
    // are on; the named attributes win where both are given.
    bool firstRow = true, lastRow = false, firstColumn = true, lastColumn = false, noHBand = true, noVBand = true;
    // An empty mask counts as none and leaves the defaults; read as zero it would switch all six
    // flags off.
    if (RefPtr<String> mask = TableProps::GetAttribute(scope, look, u"val"); mask && !mask->View().empty()) {
        uint32_t bits = 0;
        // Eight hexadecimal digits fill the 32 bits exactly. A longer mask would push its leading
        // digits out, so it is refused as a whole.
        bool valid = mask->View().size() <= 8;
        for (char16_t c : mask->View()) {
            int digit = c >= u'0' && c <= u'9' ? c - u'0'
                : c >= u'a' && c <= u'f'       ? c - u'a' + 10
                : c >= u'A' && c <= u'F'       ? c - u'A' + 10
                                               : -1;
            // One bad character spoils the whole mask: the loop runs on, but the bits are not used
            // and the defaults stand.
            if (digit < 0)
                valid = false;
            else
                bits = bits << 4 | static_cast<uint32_t>(digit);
        }
        // For example "04A0" is 0x0400 + 0x0080 + 0x0020: first row and first column on, vertical
        // banding off, and the other three flags false. The last two flags are negative, so a set
        // bit there turns banding off.
        if (valid) {
            firstRow = bits & 0x0020;
            lastRow = bits & 0x0040;
            firstColumn = bits & 0x0080;
            lastColumn = bits & 0x0100;
            noHBand = bits & 0x0200;
            noVBand = bits & 0x0400;
        }
    }
    Ref<DocumentTablePropLook> made = DocumentTablePropLook::Create();
    made->SetFirstRow(TableFlag(scope, look, u"firstRow", firstRow));
    made->SetLastRow(TableFlag(scope, look, u"lastRow", lastRow));
    made->SetFirstColumn(TableFlag(scope, look, u"firstColumn", firstColumn));
    made->SetLastColumn(TableFlag(scope, look, u"lastColumn", lastColumn));
    made->SetNoHBand(TableFlag(scope, look, u"noHBand", noHBand));
    made->SetNoVBand(TableFlag(scope, look, u"noVBand", noVBand));
    return made;
}

// Margin sides ("w:top", "w:left", "w:bottom", "w:right"; "w:start" and
// "w:end" stand for left and right when those are missing).
Ref<DocumentTablePropCellMargins> ReadMargins(XMLNamespaceScope& scope, XMLTag& mar)
{
    Ref<DocumentTablePropCellMargins> margins = DocumentTablePropCellMargins::Create();
    // The sides are children of this element, so namespace declarations written on it have to be
    // in force before they are looked up.
    scope.Enter(mar);
    // The alternative is tried only when the first name is missing, so "w:left" wins over
    // "w:start" where both stand. An empty alternative ends the search with null.
    auto side = [&](std::u16string_view name, std::u16string_view alternative) -> XMLTag* {
        XMLTag* found = scope.FindSubTag(mar, kTableW, name);
        return found || alternative.empty() ? found : scope.FindSubTag(mar, kTableW, alternative);
    };
    // A missing side goes in as a null width, which keeps "not stated" apart from a stated width
    // of zero.
    margins->SetSide(DocumentTablePropCellMargins::kTop, DOCXTableReader::ReadWidth(scope, side(u"top", u"")));
    margins->SetSide(DocumentTablePropCellMargins::kLeft, DOCXTableReader::ReadWidth(scope, side(u"left", u"start")));
    margins->SetSide(DocumentTablePropCellMargins::kBottom, DOCXTableReader::ReadWidth(scope, side(u"bottom", u"")));
    margins->SetSide(DocumentTablePropCellMargins::kRight, DOCXTableReader::ReadWidth(scope, side(u"right", u"end")));
    scope.Leave();
    return margins;
}

// Border sides of "w:tblBorders" or "w:tcBorders" into borders; a side
// name is (element, alternative, model side).
struct TableBorderSide {
    std::u16string_view name;
    // Empty when the side has just one name; ReadBorderSides then skips the second lookup.
    std::u16string_view alternative;
    // The index given to SetLine, taken from the border record's side constants.
    uint32_t side;
};

// Only the sides found in the XML are set, so the others stay as the caller's record had them. The
// record is also passed on as the owner of each line made for it. Tables and cells share this
// function and differ in the list of sides they pass.
void ReadBorderSides(
    XMLNamespaceScope& scope, XMLTag& element, BorderInfoBase& borders, const TableBorderSide* sides, size_t count)
{
    scope.Enter(element);
    for (size_t i = 0; i < count; ++i) {
        XMLTag* line = scope.FindSubTag(element, kTableW, sides[i].name);
        if (!line && !sides[i].alternative.empty())
            line = scope.FindSubTag(element, kTableW, sides[i].alternative);
        if (line)
            borders.SetLine(sides[i].side, DOCXTableReader::ReadBorderLine(scope, *line, &borders));
    }
    scope.Leave();
}

} // namespace

// Type and number go on together as text, because the number has no meaning without its type: it
// may be twips or a share of the available width. Either may be null here when the attribute is
// missing.
RefPtr<DocumentPropWidth> DOCXTableReader::ReadWidth(const XMLNamespaceScope& scope, const XMLTag* width)
{
    if (!width)
        return nullptr;
    RefPtr<String> type = TableProps::GetAttribute(scope, *width, u"type");
    RefPtr<String> value = TableProps::GetAttribute(scope, *width, u"w");
    return RefPtr<DocumentPropWidth>(DOCXTable::WidthFromValues(type.get(), value.get()));
}

Ref<BorderLineInfo> DOCXTableReader::ReadBorderLine(const XMLNamespaceScope& scope, const XMLTag& line, Object* owner)
{
    Ref<BorderLineInfo> border = BorderLineInfo::Create(owner);
    RefPtr<String> style = TableProps::GetAttribute(scope, line, u"val");
    // Two steps: the attribute's text becomes a DOCX line style, and that becomes the model's
    // style. A missing "w:val" goes through the same path as null.
    border->SetStyle_(DOCXHelper::DOCXBorderStyleToDocumentBorderStyle(
        DOCXHelper::GetDOCXBorderLineStyleFromBorderLineString(style.get())));
    RefPtr<String> colorText = TableProps::GetAttribute(scope, line, u"color");
    Ref<KelmoColor> color = KelmoColor::Create();
    // Colours are packed with alpha in the lowest byte, so the fallback 0x000000FF is opaque
    // black.
    color->SetColor_(OpenXMLHelper::ColorFromColorString(colorText.get(), 0x000000FF));
    // Kept beside the colour because an automatic border and one stated as black end up with the
    // same colour value.
    color->SetIsAuto(OpenXMLHelper::IsColorAuto(colorText.get()));
    border->SetColor_(color.get());
    border->SetShadow_(TableFlag(scope, line, u"shadow", false));
    // Shared by both measures below, and used only after GetNumber succeeds. The range test comes
    // before the cast to unsigned, which would turn -1 into a huge thickness. A "w:sz" of 12 is 12
    // times 0.125, or 1.5 points.
    int64_t number = 0;
    // Eighths of a point, and points of space; out-of-range values are not
    // carried.
    if (TableProps::GetNumber(scope, line, u"sz", &number) && number >= 0 && number <= 0xFFFF)
        border->SetThickness_(static_cast<uint32_t>(number), 0.125);
    if (TableProps::GetNumber(scope, line, u"space", &number) && number >= 0 && number <= 0xFFFF)
        border->SetSpace_(static_cast<uint32_t>(number), 1);
    return border;
}

Ref<DocumentShading> DOCXTableReader::ReadShading(const XMLNamespaceScope& scope, const XMLTag& shd)
{
    RefPtr<String> pattern = TableProps::GetAttribute(scope, shd, u"val");
    RefPtr<String> color = TableProps::GetAttribute(scope, shd, u"color");
    RefPtr<String> fill = TableProps::GetAttribute(scope, shd, u"fill");
    // The same three cases are automatic for both colours, but their fallback values differ: black
    // for the pattern, fully transparent white for the fill. A cell with no stated fill therefore
    // carries no opaque colour.
    auto isAuto = [](const String* text) { return !text || text->View().empty() || text->View() == u"auto"; };
    return DocumentShading::Create(OpenXMLHelper::ColorFromColorString(color.get(), 0x000000FF),
        OpenXMLHelper::ColorFromColorString(fill.get(), 0xFFFFFF00), isAuto(color.get()), isAuto(fill.get()),
        DOCXHelper::GetShadingPatternTypeFromShadingTypeString(pattern.get()));
}

// Writes onto a record that may already hold values. Most elements that are absent leave the
// earlier value alone, but position is decided on every call: without "w:tblpPr" the table is put
// back in the text flow. The variable number is scratch space, read only where GetNumber has just
// succeeded.
void DOCXTableReader::ReadTableProperties(XMLNamespaceScope& scope, XMLTag& tblPr, DocumentTableProperties& properties,
    const DOCXPropertyReader::StyleMap* styles)
{
    scope.Enter(tblPr);
    int64_t number = 0;
    if (XMLTag* width = scope.FindSubTag(tblPr, kTableW, u"tblW"))
        properties.SetPreferredWidth(ReadWidth(scope, width));
    if (XMLTag* spacing = scope.FindSubTag(tblPr, kTableW, u"tblCellSpacing"))
        properties.SetCellSpacing(ReadWidth(scope, spacing));
    if (XMLTag* margins = scope.FindSubTag(tblPr, kTableW, u"tblCellMar"))
        properties.SetCellMargins(ReadMargins(scope, *margins).get());
    if (XMLTag* look = scope.FindSubTag(tblPr, kTableW, u"tblLook"))
        properties.SetLook(ReadLook(scope, *look).get());
    // An element with no readable number means bands of one row. A number outside the range is
    // clamped before the cast: -3 becomes 0, and 5000000000 becomes 2147483647.
    if (XMLTag* band = scope.FindSubTag(tblPr, kTableW, u"tblStyleRowBandSize"))
        properties.SetRowBandSize(TableProps::GetNumber(scope, *band, u"val", &number)
                ? static_cast<int32_t>(std::clamp<int64_t>(number, 0, INT32_MAX))
                : 1);
    if (XMLTag* band = scope.FindSubTag(tblPr, kTableW, u"tblStyleColBandSize"))
        properties.SetColBandSize(TableProps::GetNumber(scope, *band, u"val", &number)
                ? static_cast<int32_t>(std::clamp<int64_t>(number, 0, INT32_MAX))
                : 1);
    // The style's name is kept even when no style of that id is known. The parent link needs more:
    // a map, an entry in it, and that entry being a table style, so a paragraph style with the
    // same id is not linked.
    if (XMLTag* style = scope.FindSubTag(tblPr, kTableW, u"tblStyle")) {
        RefPtr<String> id = TableProps::GetAttribute(scope, *style, u"val");
        if (id) {
            properties.SetStyleName(id.get());
            if (styles) {
                auto found = styles->find(std::u16string(id->View()));
                if (found != styles->end() && found->second->GetStyleType() == NamedStyle::kTable)
                    properties.SetParentNamedStyle(found->second);
            }
        }
    }
    if (XMLTag* layout = scope.FindSubTag(tblPr, kTableW, u"tblLayout")) {
        RefPtr<String> type = TableProps::GetAttribute(scope, *layout, u"type");
        properties.SetLayout(DOCXHelper::GetLayoutStyleFromLayoutString(type.get()));
    }
    // This element alone decides between a floating table and one in the flow. Alignment ("w:jc")
    // and indent ("w:tblInd") are read only in the other branch, so they have no effect on a
    // floating table.
    if (XMLTag* floating = scope.FindSubTag(tblPr, kTableW, u"tblpPr")) {
        properties.SetWrapTextAround(true);
        auto text = [&](std::u16string_view name) {
            RefPtr<String> value = TableProps::GetAttribute(scope, *floating, name);
            return value ? std::u16string(value->View()) : std::u16string();
        };
        // A keyword beats a measured offset. With "w:tblpX" 720 and no keyword the table is placed
        // by 0.5 inch; with the keyword "right" as well, the place is 2 and the offset 0.
        int32_t xFrom = TableKeyword(text(u"tblpXSpec"), { u"left", u"right", u"center", u"inside", u"outside" });
        properties.SetHorzPositionOffsetFrom(xFrom);
        properties.SetHorzPositionOffset(
            xFrom == 0 && TableProps::GetNumber(scope, *floating, u"tblpX", &number) ? TableTwipsToInches(number) : 0);
        std::u16string horzAnchor = text(u"horzAnchor");
        // In both directions 0 is margin, 1 page and 2 text, but the fallbacks differ: a missing
        // or unknown horizontal anchor gives 2, a vertical one 0.
        properties.SetHorzPositionRelativeTo(horzAnchor == u"margin" ? 0 : horzAnchor == u"page" ? 1 : 2);
        int32_t yFrom
            = TableKeyword(text(u"tblpYSpec"), { u"top", u"bottom", u"center", u"inside", u"outside", u"inline" });
        properties.SetVertPositionOffsetFrom(yFrom);
        properties.SetVertPositionOffset(
            yFrom == 0 && TableProps::GetNumber(scope, *floating, u"tblpY", &number) ? TableTwipsToInches(number) : 0);
        std::u16string vertAnchor = text(u"vertAnchor");
        properties.SetVertPositionRelativeTo(vertAnchor == u"page" ? 1 : vertAnchor == u"text" ? 2 : 0);
        // The four gaps are set only when stated; the in-flow defaults are not applied in this
        // branch, so a gap left out keeps what the record already had.
        if (TableProps::GetNumber(scope, *floating, u"leftFromText", &number))
            properties.SetTextGapLeft(TableTwipsToInches(number));
        if (TableProps::GetNumber(scope, *floating, u"rightFromText", &number))
            properties.SetTextGapRight(TableTwipsToInches(number));
        if (TableProps::GetNumber(scope, *floating, u"topFromText", &number))
            properties.SetTextGapTop(TableTwipsToInches(number));
        if (TableProps::GetNumber(scope, *floating, u"bottomFromText", &number))
            properties.SetTextGapBottom(TableTwipsToInches(number));
        // The overlap element is a sibling of "w:tblpPr", so it is looked up in the table
        // properties. Anything but "never", a missing element included, allows overlap.
        XMLTag* overlap = scope.FindSubTag(tblPr, kTableW, u"tblOverlap");
        RefPtr<String> overlapValue = overlap ? TableProps::GetAttribute(scope, *overlap, u"val") : nullptr;
        properties.SetAllowOverlap(!(overlapValue && overlapValue->View() == u"never"));
    } else {
        // Has to come before the alignment is read: it sets the horizontal place to 1 (left),
        // which "w:jc" may change and the indent test below relies on.
        SetInFlowDefaults(properties);
        if (XMLTag* jc = scope.FindSubTag(tblPr, kTableW, u"jc")) {
            RefPtr<String> value = TableProps::GetAttribute(scope, *jc, u"val");
            std::u16string_view align = value ? value->View() : std::u16string_view();
            if (align == u"right" || align == u"end")
                properties.SetHorzPositionOffsetFrom(2);
            else if (align == u"center")
                properties.SetHorzPositionOffsetFrom(3);
        }
        // The indent counts only for a left-aligned table; one placed right (2) or centred (3)
        // keeps offset 0. An indent of -108 gives -0.075 inch and moves the table out to the left.
        if (properties.GetHorzPositionOffsetFrom() == 1) {
            XMLTag* indent = scope.FindSubTag(tblPr, kTableW, u"tblInd");
            if (indent && TableProps::GetNumber(scope, *indent, u"w", &number))
                properties.SetHorzPositionOffset(TableTwipsToInches(number));
        }
    }
    if (XMLTag* borders = scope.FindSubTag(tblPr, kTableW, u"tblBorders")) {
        static constexpr TableBorderSide kSides[] = {
            { u"top", u"", DocumentTableBorderInfo::kTop },
            { u"left", u"start", DocumentTableBorderInfo::kLeft },
            { u"bottom", u"", DocumentTableBorderInfo::kBottom },
            { u"right", u"end", DocumentTableBorderInfo::kRight },
            { u"insideH", u"", DocumentTableBorderInfo::kInsideHorizontal },
            { u"insideV", u"", DocumentTableBorderInfo::kInsideVertical },
        };
        // A new record takes the place of earlier borders as a whole, so sides from an earlier
        // read are not merged in.
        Ref<DocumentTableBorderInfo> made = DocumentTableBorderInfo::Create();
        ReadBorderSides(scope, *borders, *made, kSides, std::size(kSides));
        properties.SetBorders(made.get());
    }
    if (XMLTag* shd = scope.FindSubTag(tblPr, kTableW, u"shd"))
        properties.SetCellBackgroundShading(ReadShading(scope, *shd).get());
    scope.Leave();
}

// Sets every position property that the floating branch can set, so a record that once described a
// floating table keeps nothing of it. A property added there needs its default here too.
void DOCXTableReader::SetInFlowDefaults(DocumentTableProperties& properties)
{
    properties.SetWrapTextAround(false);
    properties.SetAllowOverlap(false);
    properties.SetTextGapTop(0);
    properties.SetTextGapBottom(0);
    properties.SetTextGapLeft(0);
    properties.SetTextGapRight(0);
    properties.SetVertPositionRelativeTo(2);
    properties.SetVertPositionOffsetFrom(0);
    properties.SetVertPositionOffset(0);
    properties.SetHorzPositionRelativeTo(2);
    // 1 is left in the numbering of the floating branch's keywords. The vertical counterpart is 0
    // instead, meaning a measured offset, here zero.
    properties.SetHorzPositionOffsetFrom(1);
    properties.SetHorzPositionOffset(0);
}

// Row height is not part of this record; ReadRowHeight reads it from the same element in a call of
// its own.
Ref<DocumentTableRowProperties> DOCXTableReader::ReadRowProperties(XMLNamespaceScope& scope, XMLTag& trPr)
{
    Ref<DocumentTableRowProperties> made = DocumentTableRowProperties::Create();
    scope.Enter(trPr);
    if (XMLTag* cnf = scope.FindSubTag(trPr, kTableW, u"cnfStyle"))
        made->SetCnfStyle(ReadCnfStyle(scope, *cnf).get());
    if (XMLTag* jc = scope.FindSubTag(trPr, kTableW, u"jc")) {
        RefPtr<String> value = TableProps::GetAttribute(scope, *jc, u"val");
        made->SetAlignmentType(DocumentBaseHelper::GetTableAlignmentTypeFromAlignmentString(value.get()));
    }
    // Three outcomes: no element leaves the flag unset, a bare element turns it on, and "w:val" of
    // "0" turns it off. The unset state lets a row that says nothing differ from one that refuses.
    // The header flag below works the same way.
    if (XMLTag* cantSplit = scope.FindSubTag(trPr, kTableW, u"cantSplit"))
        made->SetCantSplit(TableFlag(scope, *cantSplit, u"val", true));
    if (XMLTag* header = scope.FindSubTag(trPr, kTableW, u"tblHeader"))
        made->SetRepeatsAsHeader(TableFlag(scope, *header, u"val", true));
    scope.Leave();
    return made;
}

void DOCXTableReader::ReadRowHeight(XMLNamespaceScope& scope, XMLTag& trPr, int32_t* rule, double* inches)
{
    *rule = 1;
    *inches = 0;
    // Both results already hold their defaults here, so a row without "w:trHeight" needs no branch
    // of its own.
    scope.Enter(trPr);
    if (XMLTag* height = scope.FindSubTag(trPr, kTableW, u"trHeight")) {
        // A height of 360 with no rule gives (3, 0.25). "exact" without a readable number gives
        // (2, 0). Any other rule, such as "auto", is 1, and its number is then not read at all.
        RefPtr<String> hRule = TableProps::GetAttribute(scope, *height, u"hRule");
        std::u16string_view kind = hRule ? hRule->View() : std::u16string_view();
        *rule = kind.empty() || kind == u"atLeast" ? 3 : kind == u"exact" ? 2 : 1;
        int64_t number = 0;
        if (*rule != 1 && TableProps::GetNumber(scope, *height, u"val", &number))
            *inches = TableTwipsToInches(number);
    }
    scope.Leave();
}

Ref<DocumentTableCellProperties> DOCXTableReader::ReadCellProperties(XMLNamespaceScope& scope, XMLTag& tcPr)
{
    Ref<DocumentTableCellProperties> made = DocumentTableCellProperties::Create();
    scope.Enter(tcPr);
    if (XMLTag* cnf = scope.FindSubTag(tcPr, kTableW, u"cnfStyle"))
        made->SetCnfStyle(ReadCnfStyle(scope, *cnf).get());
    if (XMLTag* width = scope.FindSubTag(tcPr, kTableW, u"tcW"))
        made->SetTcWidth(ReadWidth(scope, width));
    // Unlike the other cell properties this one is set on every call: with no element the helper
    // gets null and its answer is stored.
    XMLTag* vAlign = scope.FindSubTag(tcPr, kTableW, u"vAlign");
    RefPtr<String> align = vAlign ? TableProps::GetAttribute(scope, *vAlign, u"val") : nullptr;
    made->SetVAlign(DocumentBaseHelper::GetVAlignTypeFromVAlignString(align.get()));
    if (XMLTag* margins = scope.FindSubTag(tcPr, kTableW, u"tcMar"))
        made->SetMargins(ReadMargins(scope, *margins).get());
    if (XMLTag* shd = scope.FindSubTag(tcPr, kTableW, u"shd"))
        made->SetBackgroundShading(ReadShading(scope, *shd).get());
    if (XMLTag* borders = scope.FindSubTag(tcPr, kTableW, u"tcBorders")) {
        static constexpr TableBorderSide kSides[] = {
            { u"top", u"", DocumentTableBorderInfo::kTop },
            { u"left", u"start", DocumentTableBorderInfo::kLeft },
            { u"bottom", u"", DocumentTableBorderInfo::kBottom },
            { u"right", u"end", DocumentTableBorderInfo::kRight },
            { u"tl2br", u"", DocumentTableCellBorderInfo::kTL2BR },
            { u"tr2bl", u"", DocumentTableCellBorderInfo::kTR2BL },
            { u"insideH", u"", DocumentTableBorderInfo::kInsideHorizontal },
            { u"insideV", u"", DocumentTableBorderInfo::kInsideVertical },
        };
        // Side constants of two types, the table's and the cell's diagonals, index this one
        // record, so their values must not collide.
        Ref<DocumentTableCellBorderInfo> made2 = DocumentTableCellBorderInfo::Create();
        ReadBorderSides(scope, *borders, *made2, kSides, std::size(kSides));
        made->SetBorders(made2.get());
    }
    scope.Leave();
    return made;
}

// The slots follow the same order as the flags in ReadCnfStyle, though the names differ:
// "band1Horz" and "oddHBand" are both 4, "nwCell" and "firstRowFirstColumn" both 8. Changing one
// list means changing the other.
int32_t DOCXTableReader::ConditionalFormatType(std::u16string_view type)
{
    static constexpr std::u16string_view kTypes[DocumentTableConditionalFormat::kTypeCount]
        = { u"firstRow", u"lastRow", u"firstCol", u"lastCol", u"band1Horz", u"band1Vert", u"band2Horz", u"band2Vert",
              u"nwCell", u"neCell", u"swCell", u"seCell" };
    for (int32_t i = 0; i < DocumentTableConditionalFormat::kTypeCount; ++i) {
        if (kTypes[i] == type)
            return i;
    }
    return -1;
}

void DOCXTableReader::ReadTableStyle(XMLNamespaceScope& scope, XMLTag& style, NamedStyle& named,
    const DOCXPropertyReader::StyleMap& styles, const DOCXListReader::ListMap* lists)
{
    scope.Enter(style);
    if (XMLTag* tblPr = scope.FindSubTag(style, kTableW, u"tblPr")) {
        // Table properties already on the style are kept and added to, while the row and cell
        // records below replace earlier ones.
        if (!named.GetTableProperties())
            named.SetTableProperties(DocumentTableProperties::Create(&named));
        // A style's own table properties name no parent: the based-on link
        // is the style's.
        ReadTableProperties(scope, *tblPr, *named.GetTableProperties(), nullptr);
    }
    if (XMLTag* trPr = scope.FindSubTag(style, kTableW, u"trPr"))
        named.SetTableRowProperties(ReadRowProperties(scope, *trPr).get());
    if (XMLTag* tcPr = scope.FindSubTag(style, kTableW, u"tcPr"))
        named.SetTableCellProperties(ReadCellProperties(scope, *tcPr).get());
    Ref<DocumentTableConditionalFormatList> formats = DocumentTableConditionalFormatList::Create();
    // Walks the children by index, since a style holds one "w:tblStylePr" for each region and a
    // lookup by name would give a single element.
    for (uint32_t i = 0, count = style.GetSubTagCount(); i < count; ++i) {
        XMLTag& part = *style.GetSubTag(i);
        if (!DOCXNameIsW(scope, part, u"tblStylePr"))
            continue;
        RefPtr<String> typeName = TableProps::GetAttribute(scope, part, u"type");
        int32_t type = typeName ? ConditionalFormatType(typeName->View()) : -1;
        // Skipped parts leave the loop before the scope is entered, so no Leave is owed for them.
        // An early exit placed after Enter would have to call Leave itself.
        if (type < 0)
            continue;
        Ref<DocumentTableConditionalFormat> format = DocumentTableConditionalFormat::Create(type);
        scope.Enter(part);
        if (XMLTag* rPr = scope.FindSubTag(part, kTableW, u"rPr")) {
            Ref<CharacterStyle> character = CharacterStyle::Create();
            DOCXPropertyReader::ReadRunProperties(scope, *rPr, *character, &styles);
            format->SetCharacterStyle(character.get());
        }
        if (XMLTag* pPr = scope.FindSubTag(part, kTableW, u"pPr")) {
            Ref<DocumentParagraphStyle> paragraph = DocumentParagraphStyle::Create();
            DOCXPropertyReader::ReadParagraphProperties(scope, *pPr, *paragraph, nullptr, lists);
            format->SetParagraphStyle(paragraph.get());
        }
        if (XMLTag* tblPr = scope.FindSubTag(part, kTableW, u"tblPr")) {
            // A record of its own, not the style's. ReadTableProperties fills it, so a format
            // whose "w:tblPr" has no "w:tblpPr" also gets the in-flow position values.
            Ref<DocumentTableProperties> properties = DocumentTableProperties::Create();
            ReadTableProperties(scope, *tblPr, *properties, nullptr);
            format->SetTableProperties(properties.get());
        }
        if (XMLTag* trPr = scope.FindSubTag(part, kTableW, u"trPr"))
            format->SetTableRowProperties(ReadRowProperties(scope, *trPr).get());
        if (XMLTag* tcPr = scope.FindSubTag(part, kTableW, u"tcPr"))
            format->SetTableCellProperties(ReadCellProperties(scope, *tcPr).get());
        scope.Leave();
        formats->SetFormat(format.get());
    }
    // Set even when no format was read, so the style then holds an empty list and any earlier one
    // is replaced.
    named.SetTableConditionalFormats(formats.get());
    scope.Leave();
}

} // namespace kelmo
