/*
 * Lays a document out at a given width and reports the result as plain text, so that line breaks,
 * word stops, cell boxes and hit tests can be read or compared. The width is set and the lines are
 * broken first, because the printing after that only reads measurements the model already holds.
 * The top-level children are then printed in order, tables going down through their cells, and
 * last each tap is resolved against the same layout. Tables carry document-wide numbers, so a cell
 * named by a tap can be matched to its box line.
 */
#include "PlainTextLayoutView.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

#include <algorithm>
#include <vector>

#include <charconv>
#include <cmath>

namespace kelmo::tool {

namespace {

// Without a format or precision, to_chars writes the shortest decimal that reads back as the same
// double, whatever the locale: 12.5 gives "12.5" and 3.0 gives "3".
std::string LayoutNumberText(double value)
{
    // Negative zero also compares equal to 0, so it prints as "0" and not "-0".
    if (value == 0)
        return "0";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("nan");
}

std::string LayoutPositionText(uint64_t block, uint32_t index)
{
    return std::to_string(block) + ":" + std::to_string(index);
}

// The number is the paragraph's place among all top-level children, tables included, so it can
// skip values from one paragraph to the next.
void PrintLayoutParagraph(std::string& out, wp::Paragraph& paragraph, size_t number)
{
    out += "paragraph " + std::to_string(number) + "\n";
    const auto& lines = paragraph.lines();
    for (size_t k = 0; k < lines.size(); ++k) {
        const wp::Line& line = *lines[k];
        // Summed in 64 bits, so adding up many 32-bit slots cannot overflow. Slots of 2, 2 and 1
        // print as "extras 5" and later "slots=2,2,1".
        int64_t extras = 0;
        for (int32_t extra : line.extraWidths)
            extras += extra;
        out += "  line " + std::to_string(k) + " start "
            + LayoutPositionText(line.indexOfStartBlock, line.uiStartIndexWithinBlock) + " end "
            + LayoutPositionText(line.indexOfEndBlock, line.uiEndIndexWithinBlock) + " width "
            + std::to_string(line.width) + " height " + LayoutNumberText(line.height) + " descender "
            + LayoutNumberText(line.maxdescender) + " hard " + (line.endsWithHardBreak ? "1" : "0") + " extras "
            + std::to_string(extras) + " chars=" + std::to_string(line.characterCount())
            + (line.isBlankLine() ? " blank" : "") + (line.endsWithWhitespace() ? " space-end" : "");
        // The justification slots, so that a reader can check how the
        // extras were spread.
        if (line.hasExtraWidths()) {
            out += " slots=";
            for (size_t s = 0; s < line.extraWidths.size(); ++s)
                out += (s ? "," : "") + std::to_string(line.extraWidths[s]);
        }
        out += "\n";
    }
    out += "  height " + LayoutNumberText(paragraph.height()) + "\n";
}

// The stops one move reaches again and again from a start, until it stays.
template <typename Move> std::string LayoutWordStops(wp::Paragraph& paragraph, bool fromEnd, Move move)
{
    wp::InsertionPoint ip;
    if (fromEnd)
        paragraph.moveInsertionPointToEnd(ip);
    else
        paragraph.moveInsertionPointToStart(ip);
    std::string out;
    // Each move either moves or stays; the cap is a guard.
    for (uint64_t guard = 0; ip.block && guard <= paragraph.getCharacterCount() + 1; ++guard) {
        // Progress is judged by the character index alone: a move that alters the point but leaves
        // this index the same ends the list. The starting index is not printed, so going from 0 to
        // 4 to 9 and then staying gives " 4 9".
        const uint32_t before = paragraph.charIndexOfInsertionPoint(ip);
        move(ip);
        const uint32_t after = paragraph.charIndexOfInsertionPoint(ip);
        if (after == before)
            break;
        out += " " + std::to_string(after);
    }
    return out;
}

// The next and ends rows walk forward from the paragraph's start, the previous and starts rows
// backward from its end. A row with no stops still prints its label.
void PrintLayoutWords(std::string& out, wp::Paragraph& paragraph)
{
    out += "  words next" + LayoutWordStops(paragraph, false, [&](wp::InsertionPoint& ip) {
        paragraph.moveInsertionPointToNextWordBoundary(ip);
    }) + "\n";
    out += "  words previous" + LayoutWordStops(paragraph, true, [&](wp::InsertionPoint& ip) {
        paragraph.moveInsertionPointToPreviousWordBoundary(ip);
    }) + "\n";
    out += "  words starts" + LayoutWordStops(paragraph, true, [&](wp::InsertionPoint& ip) {
        paragraph.moveInsertionPointToStartOfPreviousWord(ip);
    }) + "\n";
    out += "  words ends" + LayoutWordStops(paragraph, false, [&](wp::InsertionPoint& ip) {
        paragraph.moveInsertionPointToEndOfNextWord(ip);
    }) + "\n";
}

// Every table in document order, nested ones depth first.
void TablesInOrder(const wp::BaseChildObject& node, std::vector<const wp::Table*>& out)
{
    for (const Ref<wp::BaseChildObject>& child : node.objects()) {
        if (auto* table = DynamicCast<wp::Table>(child.get())) {
            // The table is added before its cells are searched, which fixes the numbering: a table
            // holding one nested table and followed by a sibling gives 0, 1 and 2 in that order.
            out.push_back(table);
            for (const Ref<wp::BaseChildObject>& row : child->objects()) {
                for (const Ref<wp::BaseChildObject>& cell : row->objects())
                    TablesInOrder(*cell, out);
            }
        }
    }
}

// The innermost cell under the point as tT.rR.cC, or none.
std::string CellNameAt(wp::Document& document, wp::LayoutPoint point)
{
    auto* cell = DynamicCast<wp::TableCell>(document.documentObjectContainerFromPoint(point));
    wp::Table* table = cell ? cell->parentTable() : nullptr;
    if (!table)
        return "none";
    std::vector<const wp::Table*> tables;
    TablesInOrder(document, tables);
    // Found by identity in the same order the box lines use, so the t number here and there mean
    // the same table.
    const auto at = std::find(tables.begin(), tables.end(), table);
    const int64_t row = table->indexOfObject(cell->parent());
    return "t" + std::to_string(at - tables.begin()) + ".r" + std::to_string(row) + ".c"
        + std::to_string(cell->parent()->indexOfObject(cell));
}

// Each cell's box (x from the document's left edge, y its row's top, its
// width and its row's height), nested tables' after their cell.
void PrintLayoutCells(std::string& out, wp::Document& document, const wp::Table& table)
{
    // Collected from the whole document even for a nested table, so t is never relative to the
    // enclosing cell.
    std::vector<const wp::Table*> tables;
    TablesInOrder(document, tables);
    const int64_t t = std::find(tables.begin(), tables.end(), &table) - tables.begin();
    for (size_t r = 0; r < table.objectCount(); ++r) {
        wp::TableRow* row = table.rowAtIndex(static_cast<int64_t>(r));
        // A skipped row or cell still uses up its index, so the r and c numbers remain positions
        // in the parent, as in CellNameAt.
        if (!row)
            continue;
        const double height = row->rowHeight();
        for (size_t c = 0; c < row->objectCount(); ++c) {
            wp::TableCell* cell = row->cellAtIndex(static_cast<int64_t>(c));
            if (!cell)
                continue;
            out += "  cell t" + std::to_string(t) + ".r" + std::to_string(r) + ".c" + std::to_string(c) + " box "
                + LayoutNumberText(cell->XOffsetFromTopLevel()) + "," + LayoutNumberText(row->layoutY) + " "
                + std::to_string(cell->width) + "x" + LayoutNumberText(height) + "\n";
            for (const Ref<wp::BaseChildObject>& child : cell->objects()) {
                if (auto* inner = DynamicCast<wp::Table>(child.get()))
                    PrintLayoutCells(out, document, *inner);
            }
        }
    }
}

} // namespace

// Changes the document's width and line breaks as a side effect, and leaves them so on return. An
// empty result means that no layout was attempted.
std::string DumpPlainTextLayout(wp::Document& document, const PlainTextLayoutOptions& options)
{
    const double scale = document.GetViewScaleFactor();
    // Written as !(scale > 0) so that NaN is refused together with zero and negative scales;
    // infinity needs the second test.
    if (!(scale > 0) || !std::isfinite(scale) || !document.FontFromStyle(document.defaultParagraphStyle()))
        return {};
    double width = options.width;
    // NaN would pass through clamp unchanged, and converting it to an integer is undefined.
    // Infinities become 0 here too, and are not clamped to a limit.
    if (!std::isfinite(width))
        width = 0;
    // Clamped before the cast because an out-of-range double has no defined int32_t value. The
    // cast drops the fraction, so 320.9 lays out at 320, and 1e12 becomes 2147483647.
    document.setWidth(static_cast<int32_t>(std::clamp(width, -2147483648.0, 2147483647.0)));
    document.recalculateLines();
    std::string out;
    size_t number = 0;
    for (const Ref<wp::BaseChildObject>& child : document.objects()) {
        if (auto* paragraph = DynamicCast<wp::Paragraph>(child.get())) {
            PrintLayoutParagraph(out, *paragraph, number);
            if (options.words)
                PrintLayoutWords(out, *paragraph);
        } else if (auto* table = DynamicCast<wp::Table>(child.get())) {
            out += "table " + std::to_string(number) + " height " + LayoutNumberText(table->height()) + "\n";
            PrintLayoutCells(out, document, *table);
        } else if (auto* object = DynamicCast<wp::DocumentObject>(child.get()))
            out += "table " + std::to_string(number) + " height " + LayoutNumberText(object->height()) + "\n";
        // Advances for every child whatever its kind, so that the numbers agree with the
        // indexOfObject result printed for taps: paragraph, table, paragraph are 0, 1, 2.
        ++number;
    }
    out += "content height " + LayoutNumberText(document.contentHeight()) + "\n";
    for (const wp::LayoutPoint& tap : options.taps) {
        wp::InsertionPoint ip;
        document.updateInsertionPoint(ip, tap);
        out += "at " + LayoutNumberText(tap.x) + "," + LayoutNumberText(tap.y);
        const std::string cell = " cell " + CellNameAt(document, tap);
        // A tap that reaches no paragraph or block still gets its line, with the cell name, so the
        // output keeps one line per tap in the order given.
        if (!ip.paragraph || !ip.block) {
            out += " none" + cell + "\n";
            continue;
        }
        // Negative when the paragraph is not a direct child of the document; the word "cell" then
        // stands in for the number, and the name at the line's end tells which cell lies under the
        // tap.
        const int64_t paragraphIndex = document.indexOfObject(ip.paragraph);
        out += " paragraph " + (paragraphIndex >= 0 ? std::to_string(paragraphIndex) : std::string("cell")) + " block "
            + std::to_string(ip.paragraph->indexOfObject(ip.block)) + " index " + std::to_string(ip.uiBlockIndex)
            + " char " + std::to_string(ip.paragraph->charIndexOfInsertionPoint(ip)) + " caret "
            + LayoutNumberText(ip.pt.x) + "," + LayoutNumberText(ip.pt.y) + cell + "\n";
    }
    return out;
}

} // namespace kelmo::tool
