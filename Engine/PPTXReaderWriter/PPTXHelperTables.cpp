// PPTXHelper: the cells of a slide table's frame written in place: fills,
// borders, character properties and text. Each edit marks the part
// changed; the other cells and the frame keep their XML.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/PPTX/PPTXSlideBase.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXSlideXML.h"

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// DrawingML names with the cell's own prefix.
PPTXSlideXML CellNames(const XMLTag& cell)
{
    // The DrawingML prefix is read off the cell, so new elements match their surroundings without
    // a look at the root. The "p" and "r" prefixes are fixed, and the cell edits here write only
    // DrawingML names.
    return PPTXSlideXML(u"p", PPTXSlideXML::PrefixOf(cell), u"r");
}

// Each inner list is one position in the schema's sequence, and names within it are alternatives
// for that position. Readers may reject a file whose children are out of sequence, so a new name
// must be added at its schema place.
const PPTXSlideXML::Order kCellPropertiesOrder = { { u"lnL" }, { u"lnR" }, { u"lnT" }, { u"lnB" }, { u"lnTlToBr" },
    { u"lnBlToTr" }, { u"cell3D" }, { u"noFill", u"solidFill", u"gradFill", u"blipFill", u"pattFill", u"grpFill" },
    { u"headers" }, { u"extLst" } };
const PPTXSlideXML::Order kCellOrder = { { u"txBody" }, { u"tcPr" }, { u"extLst" } };
const PPTXSlideXML::Order kRunPropertiesOrder = { { u"ln" },
    { u"noFill", u"solidFill", u"gradFill", u"blipFill", u"pattFill", u"grpFill" }, { u"effectLst", u"effectDag" },
    { u"highlight" }, { u"uLnTx", u"uLn" }, { u"uFillTx", u"uFill" }, { u"latin" }, { u"ea" }, { u"cs" }, { u"sym" },
    { u"hlinkClick" }, { u"hlinkMouseOver" }, { u"rtl" }, { u"extLst" } };
const PPTXSlideXML::Order kLineOrder = { { u"noFill", u"solidFill", u"gradFill", u"pattFill" },
    { u"prstDash", u"custDash" }, { u"round", u"bevel", u"miter" }, { u"headEnd" }, { u"tailEnd" }, { u"extLst" } };
// Runs, breaks and fields share one slot since they may repeat and mix freely between "a:pPr" and
// "a:endParaRPr".
const PPTXSlideXML::Order kParagraphOrder = { { u"pPr" }, { u"r", u"br", u"fld" }, { u"endParaRPr" } };

XMLTag* CellProperties(XMLTag& cell)
{
    return PPTXSlideXML::GetOrCreate(cell, CellNames(cell).A(u"tcPr"), kCellOrder);
}

// The cell's text body, made (with its required parts) when missing.
XMLTag* CellBody(XMLTag& cell)
{
    const PPTXSlideXML names = CellNames(cell);
    XMLTag* body = PPTXSlideXML::GetOrCreate(cell, names.A(u"txBody"), kCellOrder);
    const PPTXSlideXML::Order order = { { u"bodyPr" }, { u"lstStyle" }, { u"p" }, { u"extLst" } };
    // "a:bodyPr" has to come before the paragraphs. No paragraph is made here, so callers have to
    // handle a body without one.
    PPTXSlideXML::GetOrCreate(*body, names.A(u"bodyPr"), order);
    PPTXSlideXML::GetOrCreate(*body, names.A(u"lstStyle"), order);
    return body;
}

// Returns a snapshot of the direct children in document order, so a caller may delete or add
// children while walking the result.
std::vector<XMLTag*> ChildrenNamed(const XMLTag& parent, std::u16string_view local)
{
    std::vector<XMLTag*> found;
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        if (PPTXSlideXML::Local(*parent.GetSubTag(i)) == local)
            found.push_back(parent.GetSubTag(i));
    }
    return found;
}

} // namespace

// Descends from the frame through "a:graphic" and "a:graphicData" to "a:tbl", and returns null
// when a level is missing or an index is out of range. Rows and columns count from 0. Cells
// covered by a merge still have their own "a:tc", so they count too.
XMLTag* PPTXHelper::TableCell(XMLTag& frame, uint32_t row, uint32_t column)
{
    static constexpr std::u16string_view kGraphic[] = { u"graphic" };
    static constexpr std::u16string_view kData[] = { u"graphicData" };
    static constexpr std::u16string_view kTable[] = { u"tbl" };
    XMLTag* graphic = PPTXSlideXML::ChildByLocal(frame, kGraphic);
    XMLTag* data = graphic ? PPTXSlideXML::ChildByLocal(*graphic, kData) : nullptr;
    XMLTag* table = data ? PPTXSlideXML::ChildByLocal(*data, kTable) : nullptr;
    if (!table)
        return nullptr;
    std::vector<XMLTag*> rows = ChildrenNamed(*table, u"tr");
    if (row >= rows.size())
        return nullptr;
    std::vector<XMLTag*> cells = ChildrenNamed(*rows[row], u"tc");
    return column < cells.size() ? cells[column] : nullptr;
}

bool PPTXHelper::SetTableCellFill(PPTXSlideBase& part, XMLTag& cell, uint32_t color)
{
    const PPTXSlideXML names = CellNames(cell);
    XMLTag* properties = CellProperties(cell);
    // A colour whose low byte is 0 means no fill, so 0x33669900 writes "a:noFill". Writing it
    // explicitly also keeps the table style's fill from showing through, which removing the fill
    // would not do.
    if ((color & 0xFF) == 0) {
        names.WriteFill(*properties, u"noFill", kCellPropertiesOrder);
    } else {
        XMLTag* fill = names.WriteFill(*properties, u"solidFill", kCellPropertiesOrder);
        names.WriteRGB(*fill, color);
    }
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetTableCellBorders(PPTXSlideBase& part, XMLTag& cell, uint32_t color, double width)
{
    const PPTXSlideXML names = CellNames(cell);
    XMLTag* properties = CellProperties(cell);
    // A width that is NaN, infinite, zero or negative means no border, as does a colour with a low
    // byte of 0. Infinity is therefore not cut down to the maximum.
    const bool drawn = (color & 0xFF) != 0 && std::isfinite(width) && width > 0;
    // Points as EMU, at most 1,584 points (the largest width readers take).
    const int64_t emu = drawn ? std::lround(std::fmin(width, 1584.0) * 12700.0) : 0;
    for (std::u16string_view side : { u"lnL", u"lnR", u"lnT", u"lnB" }) {
        XMLTag* line = PPTXSlideXML::GetOrCreate(*properties, names.A(side), kCellPropertiesOrder);
        // The line element stays with an explicit "a:noFill", because without it the table style's
        // border would appear again.
        if (!drawn) {
            PPTXSlideXML::RemoveAttribute(*line, u"w");
            names.WriteFill(*line, u"noFill", kLineOrder);
            continue;
        }
        // 12,700 EMU make a point, so 2.5 points are written as 31750.
        PPTXSlideXML::SetAttribute(*line, u"w", emu);
        names.WriteRGB(*names.WriteFill(*line, u"solidFill", kLineOrder), color);
    }
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetTableCellCharacters(
    PPTXSlideBase& part, XMLTag& cell, bool setBold, bool bold, bool setColor, uint32_t color)
{
    const PPTXSlideXML names = CellNames(cell);
    XMLTag* body = CellBody(cell);
    std::vector<XMLTag*> paragraphs = ChildrenNamed(*body, u"p");
    // An empty body gets a paragraph, so that the look has a place to be stored for text typed
    // later.
    if (paragraphs.empty())
        paragraphs.push_back(body->CreateSubTag(String::Create(names.A(u"p")).get(), false));
    auto style = [&](XMLTag& properties) {
        if (setBold)
            PPTXSlideXML::SetAttribute(properties, u"b", bold ? u"1" : u"0");
        if (setColor)
            names.WriteRGB(*names.WriteFill(properties, u"solidFill", kRunPropertiesOrder), color);
    };
    for (XMLTag* paragraph : paragraphs) {
        // Properties are made inside each piece and not beside it, so the paragraph's child count
        // holds steady during the loop.
        for (uint32_t i = 0; i < paragraph->GetSubTagCount(); ++i) {
            XMLTag* piece = paragraph->GetSubTag(i);
            const std::u16string_view local = PPTXSlideXML::Local(*piece);
            if (local != u"r" && local != u"fld" && local != u"br")
                continue;
            // The order covers fields as well, which may have an "a:pPr" between the run
            // properties and the text.
            style(*PPTXSlideXML::GetOrCreate(*piece, names.A(u"rPr"), { { u"rPr" }, { u"pPr" }, { u"t" } }));
        }
        // The paragraph end is styled too, since an empty paragraph takes its look from there.
        style(*PPTXSlideXML::GetOrCreate(*paragraph, names.A(u"endParaRPr"), kParagraphOrder));
    }
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetTableCellText(PPTXSlideBase& part, XMLTag& cell, std::u16string_view text)
{
    const PPTXSlideXML names = CellNames(cell);
    XMLTag* body = CellBody(cell);
    std::vector<XMLTag*> paragraphs = ChildrenNamed(*body, u"p");
    // What each new paragraph keeps of the first one.
    RefPtr<XMLTag> paragraphProperties, runProperties, endProperties;
    if (!paragraphs.empty()) {
        XMLTag& first = *paragraphs.front();
        // Clones are needed because the old paragraphs are deleted before the new ones are
        // written.
        if (XMLTag* kept = PPTXSlideXML::Child(first, names.A(u"pPr")))
            paragraphProperties = kept->Clone();
        if (XMLTag* end = PPTXSlideXML::Child(first, names.A(u"endParaRPr")))
            endProperties = end->Clone();
        // The first run that has properties sets the look of the whole new text; differences
        // between later runs are lost.
        for (XMLTag* run : ChildrenNamed(first, u"r")) {
            if (XMLTag* kept = PPTXSlideXML::Child(*run, names.A(u"rPr"))) {
                runProperties = kept->Clone();
                break;
            }
        }
    }
    if (!runProperties && endProperties) {
        // The paragraph end's look, as a run's properties.
        runProperties = XMLTag::Create(String::Create(names.A(u"rPr")).get(), false, false);
        // Only these attributes are carried over from the paragraph end, and those it does not
        // have stay unset.
        for (const char16_t* name : { u"lang", u"sz", u"b", u"i", u"u" }) {
            if (RefPtr<String> value = endProperties->GetUnquotedAttributeValue(String::Create(name).get()))
                PPTXSlideXML::SetAttribute(*runProperties, name, value->View());
        }
        for (uint32_t i = 0; i < endProperties->GetSubTagCount(); ++i)
            runProperties->AddTag(*endProperties->GetSubTag(i), false);
    }
    // New paragraphs go where the first old one stood.
    uint32_t at = paragraphs.empty() ? body->GetSubTagCount() : uint32_t(body->GetSubTagIndex(paragraphs.front()));
    // The insert position found above stays right, as the deletions start at that position and
    // nothing before it moves.
    for (XMLTag* old : paragraphs)
        body->DeleteSubTag(old);
    // Starting with one line means that empty text still gives one paragraph, which a text body
    // must have.
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        // The "\r" of a "\r\n" pair is dropped and the "\n" breaks the line, while a lone "\r"
        // breaks it by itself. So "a\r\nb\n" gives "a", "b" and an empty last line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        if (text[i] == u'\n' || text[i] == u'\r')
            lines.emplace_back();
        else
            lines.back() += text[i];
    }
    for (const std::u16string& line : lines) {
        XMLTag* paragraph = body->CreateSubTagEx(String::Create(names.A(u"p")).get(), false, at++);
        if (paragraphProperties)
            paragraph->AddTag(*paragraphProperties, false);
        // An empty line gets no run; its look comes from the paragraph end properties added below.
        if (!line.empty()) {
            XMLTag* run = paragraph->CreateSubTag(String::Create(names.A(u"r")).get(), false);
            if (runProperties)
                run->AddTag(*runProperties, false);
            else
                PPTXSlideXML::SetAttribute(
                    *run->CreateSubTag(String::Create(names.A(u"rPr")).get(), false), u"lang", u"en-US");
            run->CreateSubTag(String::Create(names.A(u"t")).get(), false)->SetCText(String::Create(line).get());
        }
        if (endProperties)
            paragraph->AddTag(*endProperties, false);
    }
    part.MarkChanged();
    return true;
}

} // namespace kelmo
