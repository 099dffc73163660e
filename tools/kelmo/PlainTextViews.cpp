/*
 * Turns the plain-text model into printable text: an indented tree, bare lines, JSON, a short
 * summary, search matches and spelling errors. ForEachParagraph sets the paragraph order, with the
 * paragraphs of table cells counted in place, and the numbers given for matches and spelling
 * errors both follow it. PlainTextJson lists top-level paragraphs apart from tables, so positions
 * in its array can differ from those numbers. DumpNode walks the children of every node itself and
 * does not use that order. Callers first get the model from PlainTextDocumentOf and then pass it
 * to the other functions.
 */
#include "PlainTextViews.h"

#include "OutputQuoting.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

#include <cinttypes>
#include <cstdio>
#include <map>

namespace kelmo::tool {

namespace {

std::string UTF8Of(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

std::u16string ParagraphUnits(const wp::Paragraph& paragraph)
{
    std::u16string text;
    // Only text blocks add units, links among them, since a HyperTextBlock is a TextBlock too.
    // Other children, such as images, leave no trace in the string.
    for (const Ref<wp::BaseChildObject>& child : paragraph.objects()) {
        if (auto* block = DynamicCast<wp::TextBlock>(child.get()))
            text += block->view();
    }
    return text;
}

// Every paragraph in text order, cells' in place; inTable for those.
template <typename Visit> void ForEachParagraph(const wp::BaseChildObject& node, bool inTable, Visit&& visit)
{
    for (const Ref<wp::BaseChildObject>& child : node.objects()) {
        if (auto* paragraph = DynamicCast<wp::Paragraph>(child.get()))
            visit(*paragraph, inTable);
        else if (DynamicCast<wp::Table>(child.get())) {
            // Cells are read row by row, and each is walked just as the document is, so a table
            // inside a cell is covered by the recursion. A paragraph, a table of one row and two
            // one-paragraph cells, and a last paragraph are visited as 0, 1, 2 and 3.
            for (const Ref<wp::BaseChildObject>& row : child->objects()) {
                for (const Ref<wp::BaseChildObject>& cell : row->objects())
                    ForEachParagraph(*cell, true, visit);
            }
        }
    }
}

std::string ColorText(uint32_t color)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIX32, color);
    return text;
}

std::string Margins(const wp::BaseChildObject& node)
{
    return "margins=" + std::to_string(node.leftMargin) + "," + std::to_string(node.topMargin) + ","
        + std::to_string(node.rightMargin) + "," + std::to_string(node.bottomMargin)
        + " width=" + std::to_string(node.width);
}

std::string ObjectFields(const wp::DocumentObject& object)
{
    return Margins(object) + " alignment=" + std::to_string(object.alignment)
        + " bullet=" + (object.isBulleted() ? "1" : "0") + " number=" + std::to_string(object.GetBulletNumber())
        + " level=" + std::to_string(object.GetLevel());
}

std::string StyleFields(const wp::StyleChange* style, bool own)
{
    if (!style)
        return "style=none";
    // "(default)" marks a block that has no style of its own and shows the one it falls back on.
    // The three flags keep fixed places, so bold with underline reads "b-u".
    std::string out = own ? "style=" : "style=(default) ";
    out += std::string(style->bold ? "b" : "-") + (style->italic ? "i" : "-") + (style->underline ? "u" : "-");
    char size[32];
    // %g drops trailing zeros: 12.0 prints as 12 and 10.5 as 10.5.
    std::snprintf(size, sizeof size, "%g", style->fontSize);
    out += std::string(" ") + size + "pt font=" + std::to_string(style->fontNameIndex)
        + " family=" + PlainQuoted(style->fontName()->View())
        + " face=" + PlainQuoted(style->fontNameFromStyle()->View()) + " color=" + ColorText(style->color)
        + " back=" + ColorText(style->backColor) + " mask=" + std::to_string(style->mask);
    return out;
}

std::string Fill(uint32_t color)
{
    // The marker for no fill has to be tested first, or it would be printed as if it were a
    // colour.
    if (color == wp::kNoTableColor)
        return "none";
    char text[16];
    // A low byte of FF is left out, which gives the six-digit form the edit keys use: 0x336699FF
    // prints as 336699, while 0x33669980 keeps all eight digits.
    if ((color & 0xFF) == 0xFF)
        std::snprintf(text, sizeof text, "%06" PRIX32, color >> 8);
    else
        std::snprintf(text, sizeof text, "%08" PRIX32, color);
    return text;
}

// Writes the node's line and then its children one level deeper, so parents come before their
// content. The order of the casts matters: the general Block test stands after TextBlock and
// ImageBlock and would take them if it came first.
void DumpNode(const wp::BaseChildObject& node, int depth, std::string& out)
{
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    if (auto* paragraph = DynamicCast<wp::Paragraph>(&node)) {
        char spacing[48];
        // With a multiplier the number counts 240ths of a line, so 360 prints as 360/240, one and
        // a half lines; otherwise it is in points.
        std::snprintf(spacing, sizeof spacing, " spacing=%" PRIu32 "%s", paragraph->lineSpacing,
            paragraph->lineSpacingIsMultiplier ? "/240" : "pt");
        line += "paragraph " + ObjectFields(*paragraph) + spacing + " line_end=" + LineEndName(paragraph->lineEnd);
    } else if (auto* table = DynamicCast<wp::Table>(&node)) {
        // A table takes two lines. The second, its style, is indented like a child row, and its
        // line break comes from the shared append below.
        line += "table " + ObjectFields(*table) + " inset=" + std::to_string(table->inset())
            + " table_level=" + std::to_string(table->tableLevel()) + "\n"
            + std::string(static_cast<size_t>(depth + 1) * 2, ' ') + PlainTextTableStyleLine(*table);
    } else if (auto* row = DynamicCast<wp::TableRow>(&node)) {
        // rowHeight() is reached through a const_cast because the node is const here. The cast to
        // an integer cuts off any fraction, so 27.9 prints as 27.
        line += "row " + Margins(*row) + " header=" + (row->headerRow ? "1" : "0")
            + " footer=" + (row->footerRow ? "1" : "0")
            + " height=" + std::to_string(static_cast<int64_t>(const_cast<wp::TableRow*>(row)->rowHeight()));
    } else if (auto* cell = DynamicCast<wp::TableCell>(&node)) {
        auto* mutableCell = const_cast<wp::TableCell*>(cell);
        // The same colour is printed twice: background= gives the raw eight digits, fill= the form
        // that table keys use.
        line += "cell " + Margins(*cell)
            + " at=" + std::to_string(static_cast<int64_t>(mutableCell->XOffsetFromTopLevel())) + ","
            + std::to_string(static_cast<int64_t>(cell->layoutY)) + " background=" + ColorText(cell->m_colBackground)
            + " fill=" + Fill(cell->m_colBackground);
    } else if (auto* block = DynamicCast<wp::TextBlock>(&node)) {
        // Links are told apart inside the text branch, since a separate branch further down would
        // never be reached.
        auto* link = DynamicCast<wp::HyperTextBlock>(block);
        line += std::string(link ? "link " : "text ") + StyleFields(block->style(), block->ownStyle() != nullptr);
        if (link)
            line += " url=" + PlainQuoted(link->urlString.get(), "none");
        line += " " + PlainQuoted(block->view());
    } else if (auto* document = DynamicCast<wp::Document>(&node)) {
        line += "document " + Margins(*document) + " encoding=" + EncodingName(document->textEncoding) + " default "
            + StyleFields(document->defaultParagraphStyle(), true);
    } else if (auto* image = DynamicCast<wp::ImageBlock>(&node)) {
        const wp::ImageAttributes& attributes = image->imageAttributes();
        char size[96];
        // Even with ten digits for each of the five numbers this comes to 73 characters, which
        // fits the buffer.
        std::snprintf(size, sizeof size, " twips=%" PRIu32 "x%" PRIu32 " ratio=%u/%u bytes=%" PRIu32,
            attributes.m_uiOriginalWidth, attributes.m_uiOriginalHeight, unsigned(attributes.m_usXRatio),
            unsigned(attributes.m_usYRatio), attributes.dataLength());
        line += "image " + StyleFields(image->style(), image->ownStyle() != nullptr) + size;
    } else if (DynamicCast<wp::Block>(&node)) {
        line += "block";
    } else {
        line += "node " + Margins(node);
    }
    out += line + "\n";
    for (const Ref<wp::BaseChildObject>& child : node.objects())
        DumpNode(*child, depth + 1, out);
}

wp::LineEnd FirstLineEnd(wp::Document& document)
{
    wp::LineEnd first = wp::LineEnd::None;
    ForEachParagraph(document, false, [&](wp::Paragraph& paragraph, bool) {
        // Paragraphs without a line end are passed over, and the first real one sticks: None, LF,
        // CRLF gives LF. The walk still runs to the end, and None comes back when no paragraph has
        // a line end.
        if (first == wp::LineEnd::None)
            first = paragraph.lineEnd;
    });
    return first;
}

size_t ParagraphCount(wp::Document& document)
{
    size_t count = 0;
    // Paragraphs in cells count too, so the total equals the number of lines PlainTextLines
    // writes.
    ForEachParagraph(document, false, [&](wp::Paragraph&, bool) { ++count; });
    return count;
}

} // namespace

// The result is null when the service document's plain text is not a wp::Document, so it has to be
// tested before use.
wp::Document* PlainTextDocumentOf(const ServiceDocument& document) noexcept
{
    return DynamicCast<wp::Document>(document.GetPlainText());
}

const char* EncodingName(wp::TextEncoding encoding) noexcept
{
    // There is no default case, so that compilers which check switches over enums can warn about a
    // new encoding not named here. The return after the switch covers a value outside the enum.
    switch (encoding) {
    case wp::TextEncoding::None:
        return "none";
    case wp::TextEncoding::EightBit:
        return "8-bit";
    case wp::TextEncoding::UTF8:
        return "utf-8";
    case wp::TextEncoding::UTF8BOM:
        return "utf-8-bom";
    case wp::TextEncoding::UTF16LE:
        return "utf-16le";
    case wp::TextEncoding::UTF16BE:
        return "utf-16be";
    case wp::TextEncoding::UTF16LEUnmarked:
        return "utf-16le-unmarked";
    }
    return "none";
}

const char* LineEndName(wp::LineEnd end) noexcept
{
    switch (end) {
    case wp::LineEnd::None:
        return "none";
    case wp::LineEnd::CRLF:
        return "crlf";
    case wp::LineEnd::LF:
        return "lf";
    case wp::LineEnd::CR:
        return "cr";
    case wp::LineEnd::LFCR:
        return "lfcr";
    }
    return "none";
}

std::vector<FoundOccurrence> FindInPlainText(
    wp::Document& document, std::u16string_view text, bool forward, bool caseSensitive, bool wholeWord)
{
    // Search hands back paragraph pointers, and this map turns them into numbers. The size is read
    // before the entry goes in, so the first paragraph gets 0.
    std::map<const wp::Paragraph*, uint32_t> numbers;
    ForEachParagraph(document, false,
        [&](wp::Paragraph& paragraph, bool) { numbers.emplace(&paragraph, static_cast<uint32_t>(numbers.size())); });
    std::vector<FoundOccurrence> found;
    wp::InsertionPoint ip;
    // A backward search starts at the end, so its matches are listed last to first; the result is
    // not sorted afterwards.
    if (forward)
        document.moveInsertionPointToStart(ip);
    else
        document.moveInsertionPointToEnd(ip);
    wp::SelectionRange range;
    // Each match moves the point past it (before it, backward), so the walk
    // ends after at most one match per unit.
    while (document.searchText(text, forward, ip, range, caseSensitive, wholeWord)) {
        wp::Paragraph* paragraph = range.ipstart.paragraph;
        const auto number = numbers.find(paragraph);
        // A match in a paragraph that was not numbered ends the search, and the matches found so
        // far are still returned.
        if (!paragraph || number == numbers.end())
            break;
        // Both ends are measured in the paragraph where the match starts, so a match is taken to
        // lie within one paragraph: from 4 to 9 gives start 4 and length 5.
        const uint32_t start = paragraph->charIndexOfInsertionPoint(range.ipstart);
        const uint32_t end = paragraph->charIndexOfInsertionPoint(range.ipend);
        found.push_back({ number->second, start, end - start });
        // The same range goes into the next search, now marked as selected, together with the
        // moved insertion point.
        range.selected = true;
    }
    return found;
}

std::string DumpPlainTextSpelling(wp::Document& document)
{
    std::string out;
    uint32_t number = 0;
    ForEachParagraph(document, false, [&](wp::Paragraph& paragraph, bool) {
        // A cell's paragraphs are checked by their cell, as the editor checks
        // the caret's paragraph there.
        auto* container = DynamicCast<wp::DocumentObjectContainer>(paragraph.parent());
        if (container) {
            // The check has to run first, as the errors read below are taken from the paragraph
            // itself. Dumping therefore touches the document's spelling state.
            container->spellCheckParagraph(paragraph);
            const std::u16string text = paragraph.textFromDocumentObject();
            for (const wp::Paragraph::SpellingError& error : paragraph.spellingErrors) {
                // Error positions are offsets into this text. A location past its end would make
                // substr throw, so the text is taken after the check with no edit in between.
                const std::u16string_view word = std::u16string_view(text).substr(error.location, error.length);
                // An error line holds paragraph number, location, length and word, as in "3 10 5
                // wrold"; its guesses follow, each on a line indented by two spaces.
                out += std::to_string(number) + " " + std::to_string(error.location) + " "
                    + std::to_string(error.length) + " " + UTF8Of(std::u16string(word)) + "\n";
                for (const std::u16string& guess :
                    container->guessesForErrorRange(paragraph.selectionRangeOfSpellingError(error), paragraph))
                    out += "  " + UTF8Of(guess) + "\n";
            }
        }
        // Counted even when the paragraph has no container to check it, so the numbers agree with
        // those of FindInPlainText.
        ++number;
    });
    return out;
}

std::string PlainTextLines(wp::Document& document)
{
    std::string out;
    ForEachParagraph(document, false, [&](wp::Paragraph& paragraph, bool) {
        // One pass: a paragraph past the reader's cap holds millions.
        for (char c : UTF8Of(ParagraphUnits(paragraph))) {
            // A line break inside a paragraph is written as U+2028 in UTF-8, so that one output
            // line stays one paragraph. Going byte by byte is sound because no multi-byte UTF-8
            // character contains the byte of '\n'.
            if (c == '\n')
                out += "\xE2\x80\xA8";
            else
                out += c;
        }
        out += '\n';
    });
    return out;
}

std::string PlainTextJson(wp::Document& document)
{
    std::string out = std::string("{\"encoding\": \"") + EncodingName(document.textEncoding) + "\", \"line_end\": \""
        + LineEndName(FirstLineEnd(document))
        + "\", \"final_line_end\": " + (document.hasFinalLineEnd() ? "true" : "false") + ", \"paragraphs\": [";
    bool first = true;
    // Only direct children are listed here; paragraphs in cells appear under "tables", which a
    // second pass over the same children fills.
    for (const Ref<wp::BaseChildObject>& child : document.objects()) {
        if (auto* paragraph = DynamicCast<wp::Paragraph>(child.get())) {
            out += (first ? "" : ", ") + JsonQuoted(UTF8Of(ParagraphUnits(*paragraph)));
            first = false;
        }
    }
    out += "], \"tables\": [";
    bool firstTable = true;
    for (const Ref<wp::BaseChildObject>& child : document.objects()) {
        if (!DynamicCast<wp::Table>(child.get()))
            continue;
        out += firstTable ? "[" : ", [";
        firstTable = false;
        // Each table is an array of rows and each row an array of cell strings, so two rows of two
        // cells give [["a", "b"], ["c", "d"]].
        for (size_t r = 0; r < child->objectCount(); ++r) {
            wp::BaseChildObject* row = child->objectAtIndex(static_cast<int64_t>(r));
            out += r ? ", [" : "[";
            for (size_t c = 0; c < row->objectCount(); ++c) {
                std::u16string text;
                // All paragraphs in the cell, those of nested tables included, are joined into one
                // string. The walk passes the visitor on by reference, so the flag inside it
                // survives the recursion.
                ForEachParagraph(*row->objectAtIndex(static_cast<int64_t>(c)), true,
                    [&, started = false](wp::Paragraph& paragraph, bool) mutable {
                        // The flag is used because an empty text does not mean that no paragraph
                        // came before: an empty paragraph followed by "a" must give a line break
                        // and then "a".
                        if (started)
                            text += u'\n';
                        started = true;
                        text += ParagraphUnits(paragraph);
                    });
                out += (c ? ", " : "") + JsonQuoted(UTF8Of(text));
            }
            out += "]";
        }
        out += "]";
    }
    return out + "]}\n";
}

std::string PlainTextInfo(wp::Document& document)
{
    return std::string("# plain text\nencoding\t") + EncodingName(document.textEncoding) + "\nline end\t"
        + LineEndName(FirstLineEnd(document)) + "\nparagraphs\t" + std::to_string(ParagraphCount(document)) + "\n";
}

std::string PlainTextTableStyleLine(const wp::Table& table)
{
    // The names match the count, flag and fill keys of ReadTableStyleKeys, with the values
    // calculated from the table. The character styles of the header, body and footer rows are not
    // printed.
    const wp::TableProperties p = table.calculatedTableProperties();
    return "style header=" + std::to_string(p.numberOfHeaderRows) + " footer=" + std::to_string(p.numberOfFooterRows)
        + " header-column=" + std::to_string(p.numberOfHeaderColumns)
        + " alternate=" + (p.alternatingRowColors ? "1" : "0") + " header-fill=" + Fill(p.headerRowColor)
        + " fill=" + Fill(p.rowColor) + " alt-fill=" + Fill(p.rowColorAlternate) + " footer-fill=" + Fill(p.footerColor)
        + " column-fill=" + Fill(p.headerColumnColor);
}

std::string DumpPlainTextTree(wp::Document& document)
{
    std::string out;
    DumpNode(document, 0, out);
    return out;
}

} // namespace kelmo::tool
