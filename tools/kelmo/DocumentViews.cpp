/*
 * Turns a word-processing document into text: an indented dump of its node tree, listings of its
 * styles and lists, plain text lines and JSON. The tree dump keeps its own stack and picks a
 * values function by node kind; these build "key=value" pairs through Append. The text outputs
 * share one walk: ForEachParagraph finds the paragraphs, ParagraphText gives the text of one, and
 * TextBoxContents finds the boxes it anchors, whose paragraphs are then walked the same way. The
 * walks keep plain node pointers on their stacks, so the tree must not change while a call runs.
 */
#include "DocumentViews.h"

#include "ReviewViews.h"

#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Platform/Foundation/Unicode.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/Document/Drawings/DocumentGraphicWrapper.h"

#include <charconv>
#include <cmath>

#include <cstdio>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace kelmo::tool {

namespace {

std::string UTF8Of(std::u16string_view text)
{
    return Unicode::EncodeUTF8(text);
}

} // namespace

namespace {

// Visits the paragraphs under root in document order, without recursion;
// inTable tells whether one lies in a table, table which top-level table
// (counted from 0) holds it.
template <typename Visit> void ForEachParagraph(BaseChildObject1& root, Visit visit)
{
    // One open node: next is the index of the child to look at next, tables how many tables
    // enclose its children, table the index of the top-level one. Outside tables, table is 0 as
    // well, so it has a meaning only where tables is above 0.
    struct Frame {
        BaseChildObject1* node;
        uint32_t next;
        uint32_t tables;
        size_t table;
    };
    // The root gets a frame but is not passed to visit; the walk starts with its children.
    std::vector<Frame> stack { { &root, 0, 0, 0 } };
    size_t topTables = 0;
    while (!stack.empty()) {
        // This reference points into the vector, and the push at the end of the loop may move the
        // elements. What the push needs is copied into locals first, and nothing reads frame after
        // it.
        Frame& frame = stack.back();
        if (frame.next >= frame.node->GetObjectCount()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the child is opened, so the parent resumes at the next sibling
        // once the child's frame is popped.
        BaseChildObject1* child = frame.node->GetObjectEx(frame.next++);
        if (!child)
            continue;
        uint32_t tables = frame.tables + (child->IsTable() ? 1 : 0);
        size_t table = frame.table;
        // Only a table with no table around it takes a new index. For a paragraph, a table, and a
        // second table with a third nested in one of its cells, the two outer tables get 0 and 1,
        // and paragraphs of the nested one are reported with 1.
        if (child->IsTable() && frame.tables == 0)
            table = topTables++;
        if (child->IsParagraph()) {
            // The choice is made at compile time, so a visitor may take two arguments or three,
            // the third being the table index.
            if constexpr (std::is_invocable_v<Visit, BaseChildObject1&, bool, size_t>)
                visit(*child, tables > 0, table);
            else
                visit(*child, tables > 0);
            // Paragraphs are not opened here, so the paragraphs of a text box are not reported
            // with those of the story around it. Callers that want them go through
            // TextBoxContents.
            continue;
        }
        stack.push_back({ child, 0, tables, table });
    }
}

// The graphic of a floating or inline item, or none.
KelmoObjectBase* ItemGraphic(BaseChildObject1& node)
{
    // Each link from the item to its graphic is tested, so an item without a wrapper, or an anchor
    // without a floating item, gives null just as a node of another kind does.
    if (node.IsKind(NodeKind::InlineItem)) {
        DocumentGraphicWrapper* wrapper = static_cast<InlineItem&>(node).GetGraphicWrapper();
        return wrapper ? wrapper->GetGraphic() : nullptr;
    }
    if (node.IsKind(NodeKind::ObjectAnchor)) {
        FloatingItem* item = static_cast<ObjectAnchor&>(node).GetFloatingItem();
        DocumentGraphicWrapper* wrapper = item ? item->GetGraphicWrapper() : nullptr;
        return wrapper ? wrapper->GetGraphic() : nullptr;
    }
    return nullptr;
}

void AddTextBoxLines(BaseChildObject1& content, uint32_t depth, std::vector<std::string>& lines);

} // namespace

// Finds the text boxes that one paragraph anchors, in document order, by a walk with its own
// stack. Boxes inside a found box are not looked for; AddTextBoxLines gets those by calling this
// again for each paragraph of the box.
std::vector<BaseChildObject1*> TextBoxContents(BaseChildObject1& paragraph)
{
    std::vector<BaseChildObject1*> contents;
    std::vector<BaseChildObject1*> work { &paragraph };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        // Skipping a deleted node drops its whole subtree, and with it the boxes anchored there.
        if (node->IsDeleted())
            continue;
        if (KelmoObjectBase* graphic = ItemGraphic(*node)) {
            // A group's members in their order, groups in groups opened.
            std::vector<KelmoObjectBase*> shapes { graphic };
            while (!shapes.empty()) {
                KelmoObjectBase* shape = shapes.back();
                shapes.pop_back();
                if (auto* group = DynamicCast<KelmoObjectGroup>(shape)) {
                    // Members are pushed last to first because the stack pops from its end: for
                    // members A, B, C the push order is C, B, A and A is handled first. A nested
                    // group is replaced on the stack by its own members, so they keep the group's
                    // place in the order.
                    for (uint32_t i = group->GetSubObjectCount(); i-- > 0;) {
                        if (KelmoObjectBase* member = group->GetObjectAtIndex(i))
                            shapes.push_back(member);
                    }
                    continue;
                }
                auto* drawn = DynamicCast<KelmoGraphicObjectBase>(shape);
                RefPtr<KelmoDocumentObject> text = drawn ? drawn->GetEmbeddedText(false) : nullptr;
                // A shape counts as a text box only if its embedded text leads to a document with
                // content. Where a link is missing the chain yields null and the shape adds
                // nothing.
                auto* document = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
                if (DocumentContent* content = document ? document->GetDocumentContent() : nullptr)
                    contents.push_back(content);
            }
            continue;
        }
        if (node->IsKind(NodeKind::Field)) {
            // A box in a field's result shows; one in its instructions not.
            if (FieldContent* result = static_cast<Quv_Field*>(node)->GetResult())
                work.push_back(result);
            continue;
        }
        // Children go on in reverse so that the first is popped first, which keeps the boxes in
        // document order.
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
    return contents;
}

namespace {

// content is a box of level depth.
void AddTextBoxLines(BaseChildObject1& content, uint32_t depth, std::vector<std::string>& lines)
{
    // The lines of an inner box come directly after the paragraph that anchors it, before the next
    // paragraph of the outer box.
    ForEachParagraph(content, [&](BaseChildObject1& paragraph, bool) {
        lines.push_back(ParagraphText(paragraph));
        // This bounds the recursion. A box at the deepest allowed level still lists its own
        // paragraphs, but the boxes inside it are not opened.
        if (depth + 1 > kMostTextBoxDepth)
            return;
        for (BaseChildObject1* inner : TextBoxContents(paragraph))
            AddTextBoxLines(*inner, depth + 1, lines);
    });
}

} // namespace

namespace {

// The shortest text that reads back as the same double, locale-free.
std::string Number(double value)
{
    // The shortest round-trip form of a double needs at most 24 characters, as in
    // -2.2250738585072014e-308, so 32 are enough. to_chars writes no terminating zero, hence the
    // string is built from the start and end pointers.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Hex8(uint32_t value)
{
    // Eight digits and the terminating zero take 9 characters. Small values are padded: 255 gives
    // 000000FF.
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%08X", value);
    return buffer;
}

// Adds one "key=value" pair, with a space before it unless out is still empty. A string with no
// pairs therefore stays empty, which callers test to leave the whole part out.
void Append(std::string& out, const char* key, const std::string& value)
{
    if (!out.empty())
        out += ' ';
    out += key;
    out += '=';
    out += value;
}

// The resolved character values that something specifies.
std::string CharacterValues(const CharacterStyle& style)
{
    std::string out;
    // The getters report by their result whether a value is specified, and flag and value are read
    // only after a getter said yes. So "b=0" means that bold is specified as off, while a missing
    // "b" means that nothing specifies it.
    bool flag = false;
    int32_t value = 0;
    if (style.GetBold(&flag))
        Append(out, "b", flag ? "1" : "0");
    if (style.GetItalic(&flag))
        Append(out, "i", flag ? "1" : "0");
    if (style.GetUnderlineStyle(&value))
        Append(out, "u", std::to_string(value));
    // 2 and 1 have names; other codes, 0 among them, print as "none".
    if (style.GetStrikethroughStyle(&value))
        Append(out, "strike", value == 2 ? "double" : value == 1 ? "single" : "none");
    if (style.GetAllCaps(&flag))
        Append(out, "caps", flag ? "1" : "0");
    if (style.GetSmallCaps(&flag))
        Append(out, "smallcaps", flag ? "1" : "0");
    if (style.GetSuperSubscriptStyle(&value))
        Append(out, "vert", value == 1 ? "superscript" : value == 2 ? "subscript" : "baseline");
    double size = 0;
    if (style.GetFontSize(&size, false))
        Append(out, "sz", Number(size));
    String* font = nullptr;
    if (style.GetFontName(&font, false) && font)
        Append(out, "font", PlainQuoted(font->View()));
    uint32_t color = 0;
    if (style.GetTextColorInternal(&color))
        Append(out, "color", Hex8(color));
    return out;
}

// Whether margins or one of their parents specify the field.
bool MarginSpecified(MarginInfo* margins, uint16_t bit)
{
    // The bit may be set on the margins themselves or on a parent further up; the first one found
    // is enough. Null margins give false, and ParagraphValues relies on that: it reads a margin
    // only after this returned true, so it needs no null test of its own.
    for (MarginInfo* m = margins; m; m = m->GetParentMarginInfo()) {
        if (m->HasBits(bit))
            return true;
    }
    return false;
}

// The resolved paragraph values that something specifies; with
// documentOnly also the word-processing-only values (the styles view).
std::string ParagraphValues(const ParagraphStyleBase& style, bool documentOnly = false)
{
    static const char* const kAlignments[] = { "left", "center", "right", "justify", "distribute" };
    std::string out;
    int32_t alignment = 0;
    // The range test guards the name table below it. An alignment outside 0 to 4 is left out, not
    // printed as a number.
    if (style.GetAlignment(&alignment) && alignment >= 0 && alignment <= 4)
        Append(out, "align", kAlignments[alignment]);
    MarginInfo* margins = style.GetMarginInfo();
    if (MarginSpecified(margins, MarginInfo::kLeft))
        Append(out, "left", Number(margins->GetLeftMargin()));
    if (MarginSpecified(margins, MarginInfo::kRight))
        Append(out, "right", Number(margins->GetRightMargin()));
    double first = 0;
    if (style.GetFirstLineOffset(&first))
        Append(out, "first", Number(first));
    if (MarginSpecified(margins, MarginInfo::kTop))
        Append(out, "before", Number(margins->GetTopMargin()));
    if (MarginSpecified(margins, MarginInfo::kBottom))
        Append(out, "after", Number(margins->GetBottomMargin()));
    // The suffix tells how to read the number: "12pt-exact" and "12pt-atleast" are points, while a
    // multiple of 1.5 prints as "1.5x".
    if (LineSpacing* spacing = style.GetLineSpacing()) {
        switch (spacing->GetLineSpacingType()) {
        case LineSpacing::kExactly:
            Append(out, "line", Number(spacing->GetPointSize()) + "pt-exact");
            break;
        case LineSpacing::kAtLeast:
            Append(out, "line", Number(spacing->GetPointSize()) + "pt-atleast");
            break;
        default:
            Append(out, "line", Number(spacing->GetMultipler()) + "x");
            break;
        }
    }
    // The paragraph lines of the tree dump stop here; DumpStyles passes true and gets the rest
    // too.
    if (!documentOnly)
        return out;
    // The five yes-or-no values share one getter signature, so a table of member pointers drives a
    // single loop. The order of the rows is the order of the keys in the output.
    const struct {
        const char* key;
        bool (ParagraphStyleBase::*get)(bool*) const;
    } flags[] = {
        { "keepnext", &ParagraphStyleBase::GetKeepNext },
        { "keeplines", &ParagraphStyleBase::GetKeepLines },
        { "pagebreak", &ParagraphStyleBase::GetPageBreakBefore },
        { "widow", &ParagraphStyleBase::GetWidowControl },
        { "nospace", &ParagraphStyleBase::GetNoSpaceWhenAdjacentSameStyle },
    };
    for (const auto& flag : flags) {
        bool value = false;
        if ((style.*flag.get)(&value))
            Append(out, flag.key, value ? "1" : "0");
    }
    if (DocumentShading* shading = style.GetBackgroundShading())
        Append(out, "shading", std::to_string(shading->GetShadingType()));
    // The frame prints as width x height @ x,y: 100 by 50 at 10,20 gives "100x50@10,20". A drop
    // cap adds its type and its line count, as in "1/3".
    if (DocumentTextFrameProperties* frame = style.GetTextFrameProperties()) {
        Append(out, "frame",
            Number(frame->GetWidth()) + "x" + Number(frame->GetHeight()) + "@" + Number(frame->GetX()) + ","
                + Number(frame->GetY()));
        if (frame->GetDropCapType() != DocumentTextFrameProperties::kDropCapNone)
            Append(out, "dropcap", std::to_string(frame->GetDropCapType()) + "/" + std::to_string(frame->GetLines()));
    }
    return out;
}

std::string ResolvedRunValues(TextRunBase& run)
{
    if (CharacterStyle* own = run.GetCharacterStyle())
        return CharacterValues(*own);
    // A run without formatting of its own resolves as an empty style would.
    Ref<CharacterStyle> empty = CharacterStyle::Create(&run);
    return CharacterValues(*empty);
}

// Works as ResolvedRunValues does, for a paragraph. The styles view's extra values are not asked
// for, so keep-with-next, shading and frames do not show on paragraph lines of the tree.
std::string ResolvedParagraphValues(Paragraph1& paragraph)
{
    if (ParagraphStyleBase* own = paragraph.GetParagraphStyle())
        return ParagraphValues(*own);
    Ref<DocumentParagraphStyle> empty = DocumentParagraphStyle::Create(&paragraph);
    return ParagraphValues(*empty);
}

// ---- Sections, fields and notes ----

const char* const kSlotNames[Section1::kSlotCount]
    = { "even-header", "default-header", "even-footer", "default-footer", "first-header", "first-footer" };

std::string SectionValues(Section1& section)
{
    // The index is the break type, so the order of the names matters: 2 prints as "nextPage". A
    // type outside the table prints as its number, for example 7 as "7".
    static const char* const kBreaks[] = { "continuous", "nextColumn", "nextPage", "evenPage", "oddPage" };
    std::string out;
    int32_t type = section.GetBreakType();
    Append(out, "break", type >= 0 && type <= 4 ? kBreaks[type] : std::to_string(type));
    Append(out, "columns", std::to_string(section.GetColumnCount()));
    Append(out, "spacing", Number(section.GetColumnSpacing()));
    if (section.GetColumnSep())
        Append(out, "separator", "1");
    RefPtr<PaperInfo> paper = section.GetPaperInfo();
    Append(out, "paper",
        Number(paper->GetWidth()) + "x" + Number(paper->GetHeight()) + (paper->GetPortrait() ? "" : "-landscape"));
    RefPtr<MarginInfo> margins = section.GetMarginInfo();
    // The order here is left, right, top, bottom. The margins of a table cell print in another
    // order, so the two lists can't be compared position by position.
    Append(out, "margins",
        Number(margins->GetLeftMargin_()) + "," + Number(margins->GetRightMargin_()) + ","
            + Number(margins->GetTopMargin_()) + "," + Number(margins->GetBottomMargin_()));
    if (section.GetGutterMargin() != 0)
        Append(out, "gutter", Number(section.GetGutterMargin()));
    Append(out, "header", Number(section.GetHeaderDistance()));
    Append(out, "footer", Number(section.GetFooterDistance()));
    if (section.GetDifferentFirstPage())
        Append(out, "first-page", "1");
    // The page number is shown only where the section restarts numbering.
    if (section.GetPageNumberRestart())
        Append(out, "page-start", std::to_string(section.GetPageNumber()));
    return out;
}

std::string FieldValues(Quv_Field& field)
{
    // The index is the field type. Type 3 has its own digit as its name, so it prints like the
    // types beyond the table, which fall back to their number.
    static const char* const kKinds[]
        = { "other", "hyperlink", "toc", "3", "page", "pageref", "ref", "numpages", "sectionpages" };
    std::string out;
    int32_t type = field.GetFieldType();
    Append(out, "kind", type >= 0 && type <= 8 ? kKinds[type] : std::to_string(type));
    Append(out, "instructions", PlainQuoted(field.GetInstructionsText()->View()));
    // The checkbox keys appear only for a field that has one; a size of 0 and a missing name are
    // left out.
    if (const FormCheckBox* box = field.GetCheckBox()) {
        Append(out, "checkbox", box->IsShownChecked() ? "checked" : "unchecked");
        if (box->size)
            Append(out, "box-size", std::to_string(box->size));
        if (box->name)
            Append(out, "box-name", PlainQuoted(box->name->View()));
    }
    // A link may have a URL, a bookmark name, both or neither, so the two are tested apart.
    if (DocumentHyperlink* link = field.GetHyperlink()) {
        if (link->GetURL())
            Append(out, "url", PlainQuoted(link->GetURL()->View()));
        if (link->GetBookmarkName())
            Append(out, "bookmark", PlainQuoted(link->GetBookmarkName()->View()));
    }
    return out;
}

std::string NoteValues(FootEndNote& note)
{
    std::string out;
    Append(out, "kind", note.GetEndnote() ? "endnote" : "footnote");
    Append(out, "number", std::to_string(note.GetNumber()));
    // kNoIndex marks an index that is not set, and such an index is left out so that the marker
    // does not show up as a number.
    if (note.GetIndex() != FootEndNote::kNoIndex)
        Append(out, "index", std::to_string(note.GetIndex()));
    if (note.GetNoteIndex() != FootEndNote::kNoIndex)
        Append(out, "note-index", std::to_string(note.GetNoteIndex()));
    // A note given no content yet shows no text; its paragraphs are lines.
    if (note.GetNoteContent(false))
        Append(out, "text", PlainQuoted(note.GetContentText()));
    return out;
}

std::string SecondsForDump(const Date& date)
{
    char buffer[48];
    // Fixed notation keeps the seconds readable as digits. Without it to_chars picks the shorter
    // form, and 1700000000 would come out as 1.7e+09.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, date.SecondsSince1970(), std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string CommentValues(CommentReference& reference)
{
    std::string out;
    // A reference whose comment is absent or is not a CommentX gives an empty string, and DumpTree
    // then prints the node without values.
    auto* comment = dynamic_cast<CommentX*>(reference.m_pComment_.get());
    if (!comment)
        return out;
    Append(out, "id", std::to_string(comment->m_uiCommentID));
    if (String* author = comment->GetAuthor())
        Append(out, "author", PlainQuoted(author->View()));
    if (Date* date = comment->GetTimestamp())
        Append(out, "date", SecondsForDump(*date));
    if (String* text = comment->GetText())
        Append(out, "text", PlainQuoted(text->View()));
    return out;
}

const char* StyleTypeName(int32_t type)
{
    static const char* const kNames[] = { "none", "paragraph", "character", "table", "numbering" };
    // Unlike the break and field types, an unknown style type does not show its number; it prints
    // as "none", the same as type 0.
    return type >= 0 && type <= 4 ? kNames[type] : "none";
}

} // namespace

// Lists the named styles, then the document defaults. A style takes one line for its name, type
// and links, followed by an indented line of character values and one of paragraph values, each
// left out when empty.
std::string DumpStyles(DocumentBase& document)
{
    std::string out;
    // Named styles are read from a Document1 only; another kind of document goes straight to its
    // defaults.
    if (auto* word = dynamic_cast<Document1*>(&document)) {
        for (const Ref<NamedStyle>& style : word->GetNamedStyles()) {
            out += "style " + PlainQuoted(style->GetName()->View()) + " type=" + StyleTypeName(style->GetStyleType());
            if (NamedStyle* basedOn = style->GetBasedOnStyle())
                out += " based-on=" + PlainQuoted(basedOn->GetName()->View());
            if (NamedStyle* next = style->GetNextParagraphStyle())
                out += " next=" + PlainQuoted(next->GetName()->View());
            out += "\n";
            std::string characters = style->GetCharacterStyle() ? CharacterValues(*style->GetCharacterStyle()) : "";
            if (!characters.empty())
                out += "  " + characters + "\n";
            std::string paragraphs
                = style->GetParagraphStyle() ? ParagraphValues(*style->GetParagraphStyle(), true) : "";
            if (!paragraphs.empty())
                out += "  " + paragraphs + "\n";
        }
    }
    // This heading is printed even when no default specifies a value, so the listing has a fixed
    // end section.
    out += "defaults\n";
    if (CharacterStyle* characters = document.GetDocumentDefaultCharacterStyle()) {
        std::string values = CharacterValues(*characters);
        if (!values.empty())
            out += "  " + values + "\n";
    }
    if (ParagraphStyleBase* paragraphs = document.GetDocumentDefaultParagraphStyle()) {
        std::string values = ParagraphValues(*paragraphs, true);
        if (!values.empty())
            out += "  " + values + "\n";
    }
    return out;
}

// ---- Tables: grid, rows and cells as the table resolves them ----
namespace {

// A border line: style code and width in points, "-" for none.
std::string TableBorderValue(const BorderLineInfo* line)
{
    // A line of style 1 and half a point prints as "1/0.5".
    return line ? std::to_string(line->GetStyle()) + "/" + Number(line->GetThickness()) : std::string("-");
}

std::string TableValues(const Table1& table)
{
    std::string grid;
    // Column widths are in twips, with "-" for a column that has no entry: "2880,-,1440" is a grid
    // of three whose middle entry is missing. A grid with no columns prints as a single "-".
    for (uint32_t c = 0; c < table.GetGridEntryCount(); ++c)
        grid
            += (c ? "," : "") + (table.HasColumnEntry(c) ? std::to_string(table.GetColumnWidthTWIPSEx(c, false)) : "-");
    std::string values;
    Append(values, "grid", grid.empty() ? std::string("-") : grid);
    Append(values, "scaling", Number(table.GetDisplayColumnScaling()));
    // The table's own style and look, as read or set.
    if (const DocumentTableProperties* properties = table.GetTableProperties()) {
        if (properties->GetStyleName() && !properties->GetStyleName()->View().empty())
            Append(values, "style", PlainQuoted(properties->GetStyleName()->View()));
        if (const DocumentTablePropLook* look = properties->GetLook()) {
            std::string flags;
            // Each option has a fixed place and shows its letter when on and a dash when off; a
            // capital marks the first row or column, a small letter the last. First row and first
            // column on, with the rest off, gives "R-C---". H and V stand for banding switched
            // off, so a dash there means that bands are wanted.
            for (auto [on, letter] :
                { std::pair { look->GetFirstRow(), 'R' }, { look->GetLastRow(), 'r' }, { look->GetFirstColumn(), 'C' },
                    { look->GetLastColumn(), 'c' }, { look->GetNoHBand(), 'H' }, { look->GetNoVBand(), 'V' } })
                flags += on ? letter : '-';
            Append(values, "look", flags);
        }
    }
    return values;
}

std::string TableRowValues(const TableRow1& row)
{
    std::string values;
    // A specified height of 20 prints as "20/exact" or "20/atLeast"; "-" means that the row
    // specifies none.
    Append(values, "height",
        row.GetHeightSpecified() ? Number(row.GetHeight()) + (row.GetHeightExact() ? "/exact" : "/atLeast")
                                 : std::string("-"));
    return values;
}

std::string TableCellValues(const TableCell1& cell)
{
    std::string values;
    Append(values, "span", std::to_string(cell.GetColSpan()));
    // A cell merged with the one above is tested for first, and the top cell of a merge is known
    // by its row span. In a merge over three rows the column reads "restart", "continue",
    // "continue".
    Append(values, "vmerge", cell.GetMergedWithCellAbove() ? "continue" : (cell.GetRowSpan() > 1 ? "restart" : "-"));
    std::string width = "-";
    // The prefix tells the unit: "pct:" is a percentage and "abs:" is in twips.
    if (cell.GetWidthSpecified())
        width = cell.GetWidthIsPercentage() ? "pct:" + Number(cell.GetWidthPercentage())
                                            : "abs:" + std::to_string(cell.GetWidthTWIPS());
    Append(values, "width", width);
    if (const DocumentTableCellProperties* properties = cell.GetTableCellProperties();
        properties && properties->GetCnfStyle()) {
        // The regions the producer marked the cell with, by format type.
        std::string cnf;
        // One digit per flag, in the order of the flag numbers, so a digit's position is the
        // format type it stands for.
        for (int32_t type = 0; type < static_cast<int32_t>(DocumentTablePropCnfStyle::kFlagCount); ++type)
            cnf += properties->GetCnfStyle()->GetFlag(type) ? '1' : '0';
        Append(values, "cnf", cnf);
    }
    Table1* table = cell.GetTable();
    uint32_t row = cell.GetRow();
    // The values below are looked up in the table by row and column, so a cell with no table or no
    // row stops here. Its span, merge, width and marks are still returned.
    if (!table || row == TableRow1::kNoCell)
        return values;
    uint32_t col = cell.GetFirstCol();
    Append(values, "valign", std::to_string(table->GetCellVAlignment(row, col)));
    const DocumentShading* shading = table->GetCellBackgroundShading(row, col);
    std::string shd = "-";
    if (shading) {
        const KelmoColor* fg = shading->GetForegroundColor();
        const KelmoColor* bg = shading->GetBackgroundColor();
        // The form is foreground/background/type. A missing colour is "-", an automatic one
        // "auto", others eight hex digits, so "auto/FFD9E2F3/0" has an automatic foreground. A
        // single "-" means that the table gives no shading for this cell.
        shd = (fg ? (fg->GetIsAuto() ? std::string("auto") : Hex8(fg->GetColor_())) : std::string("-")) + "/"
            + (bg ? (bg->GetIsAuto() ? std::string("auto") : Hex8(bg->GetColor_())) : std::string("-")) + "/"
            + std::to_string(shading->GetShadingType());
    }
    Append(values, "shading", shd);
    Ref<TableCellMargins> margins = table->GetCellMargins(row, col);
    // The order is left, top, right, bottom.
    Append(values, "margins",
        Number(margins->GetLeftMargin()) + "," + Number(margins->GetTopMargin()) + ","
            + Number(margins->GetRightMargin()) + "," + Number(margins->GetBottomMargin()));
    // The order is top, left, bottom, right, which differs from the margins just above. A script
    // that splits these lists has to know both.
    Append(values, "borders",
        TableBorderValue(table->GetCellTopBorder(row, col)) + "," + TableBorderValue(table->GetCellLeftBorder(row, col))
            + "," + TableBorderValue(table->GetCellBottomBorder(row, col)) + ","
            + TableBorderValue(table->GetCellRightBorder(row, col)));
    return values;
}

} // namespace
// ---- end of tables ----

namespace {

// One line for a revision record: its kind, change number, author (by
// name when the document lists it) and date in seconds since 1970.
std::string RevisionLine(const char* kind, const Quv_TrackChangeInfo& record, BaseChildObject1& node)
{
    std::string line = std::string("revision ") + kind + " " + std::to_string(record.GetTrackChangeNumber());
    auto* document = dynamic_cast<Document1*>(node.GetRootDocument());
    // The author comes out in one of three ways: by name when the document resolves the index, as
    // the bare index when it does not, and not at all when the record holds kNoAuthor.
    String* author = document ? document->GetAuthor(record.GetAuthorIndex()) : nullptr;
    if (author)
        line += " author=" + PlainQuoted(author->View());
    else if (record.GetAuthorIndex() != Quv_TrackChangeInfo::kNoAuthor)
        line += " author=" + std::to_string(record.GetAuthorIndex());
    if (Date* date = record.GetTimestamp())
        line += " date=" + SecondsForDump(*date);
    return line;
}

} // namespace

// An inline item's size, or a floating item's placement (offsets in EMU,
// or a percentage with alignment 7 and size type 1; alignments, what each
// is measured from, size types, wrap, below-text flag, z-order), then the
// kind of its graphic.
std::string DrawingValues(ParagraphObject& node)
{
    auto emu = [](double inches) {
        // There are 914400 EMU to an inch, so 1.5 inches give 1371600. The value is tested for
        // being finite before the cast, because converting infinity or NaN to an integer is
        // undefined; such a value prints as 0.
        double value = std::round(inches * 914400);
        return std::to_string(std::isfinite(value) ? static_cast<long long>(value) : 0);
    };
    auto percent = [](double fraction) {
        // Rounds to a thousandth of a percent: 0.333333 becomes 33333, then 33.333, and prints as
        // "33.333%". One half prints as "50%".
        double value = std::round(fraction * 100000) / 1000;
        char text[40];
        std::snprintf(text, sizeof text, "%g%%", std::isfinite(value) ? value : 0.0);
        return std::string(text);
    };
    std::string out;
    KelmoObjectBase* graphic = nullptr;
    if (node.IsKind(NodeKind::InlineItem)) {
        auto& item = static_cast<InlineItem&>(node);
        out = "ext=" + emu(item.GetWidth()) + "," + emu(item.GetHeight());
        graphic = item.GetGraphic();
    } else {
        auto& anchor = static_cast<ObjectAnchor&>(node);
        if (FloatingItem* item = anchor.GetFloatingItem()) {
            const FloatingItem::Placement p = item->GetPlacement();
            // An offset has a meaning for two alignments only, absolute and percentage. With
            // another alignment it prints as "-", and the align pair tells where the object sits.
            auto offset = [&](double value, int32_t alignment) {
                return alignment == FloatingItem::kAlignPercentage ? percent(value)
                    : alignment == FloatingItem::kAlignAbsolute    ? emu(value)
                                                                   : std::string("-");
            };
            // The type belongs to each dimension by itself, so a width may be a percentage while
            // the height is in EMU.
            auto size = [&](double value, int32_t type) { return type == 1 ? percent(value) : emu(value); };
            out = "pos=" + offset(p.left, p.horizontalAlignment) + "," + offset(p.top, p.verticalAlignment)
                + " align=" + std::to_string(p.horizontalAlignment) + "," + std::to_string(p.verticalAlignment)
                + " rel=" + std::to_string(p.horizontalRelativeTo) + "," + std::to_string(p.verticalRelativeTo)
                + " ext=" + size(p.width, p.widthType) + "," + size(p.height, p.heightType)
                + " sizerel=" + std::to_string(p.widthRelativeTo) + "," + std::to_string(p.heightRelativeTo)
                + " wrap=" + std::to_string(p.wrapType) + " below=" + (p.belowText ? "1 " : "0 ");
            graphic = item->GetGraphic();
        }
        // The z-order belongs to the anchor, so it prints even when there is no floating item.
        // Such an anchor reads "z=N graphic=none". The space before "z=" comes from the end of the
        // below-text value.
        out += "z=" + std::to_string(anchor.GetZOrder());
    }
    // The first cast that fits names the graphic; "shape" is what remains for a graphic that fits
    // none of the listed classes, and "none" means that there is no graphic.
    const char* kind = !graphic                  ? "none"
        : DynamicCast<KelmoObjectGroup>(graphic) ? "group"
        : DynamicCast<KelmoDiagram>(graphic)     ? "diagram"
        : DynamicCast<KelmoChartBase>(graphic)   ? "chart"
        : DynamicCast<KelmoImage>(graphic)       ? "picture"
        : DynamicCast<KelmoLine>(graphic)        ? "line"
                                                 : "shape";
    return out + " graphic=" + kind;
}

// Prints one line per node, children indented two spaces deeper than their parent: kind, glyph
// offset, glyph length, DOC length, then text and values where the kind has them. Nodes are
// visited depth first from an explicit stack, so deep nesting does not use up the call stack.
// Deleted nodes are listed too, with their revision lines.
std::string DumpTree(BaseChildObject1& root)
{
    std::string out;
    struct Frame {
        BaseChildObject1* node;
        uint32_t depth;
        const char* slot;
    };
    std::vector<Frame> work { { &root, 0, nullptr } };
    while (!work.empty()) {
        // The frame is copied out because the pop ends its life in the vector and the pushes below
        // may move the rest.
        Frame frame = work.back();
        work.pop_back();
        BaseChildObject1& node = *frame.node;
        out.append(frame.depth * 2, ' ');
        out += NodeKindName(node.GetKind());
        out += " " + std::to_string(node.GetGlyphOffset()) + " " + std::to_string(node.GetGlyphLength()) + " "
            + std::to_string(node.GetDOCLength());
        if (node.IsKind(NodeKind::TextRun) || node.IsKind(NodeKind::HiddenTextRun))
            out += " " + PlainQuoted(static_cast<TextRunBase&>(node).GetText_()->View());
        std::string values;
        if (node.IsKind(NodeKind::TextRun) || node.IsKind(NodeKind::HiddenTextRun))
            values = ResolvedRunValues(static_cast<TextRunBase&>(node));
        else if (node.IsParagraph())
            values = ResolvedParagraphValues(static_cast<Paragraph1&>(node));
        else if (node.IsKind(NodeKind::Section))
            values = SectionValues(static_cast<Section1&>(node));
        else if (node.IsKind(NodeKind::Field))
            values = FieldValues(static_cast<Quv_Field&>(node));
        else if (node.IsKind(NodeKind::FootEndNote))
            values = NoteValues(static_cast<FootEndNote&>(node));
        else if (node.IsKind(NodeKind::CommentReference))
            values = CommentValues(static_cast<CommentReference&>(node));
        else if (node.IsTable())
            values = TableValues(static_cast<Table1&>(node));
        else if (node.IsKind(NodeKind::TableRow))
            values = TableRowValues(static_cast<TableRow1&>(node));
        else if (node.IsKind(NodeKind::TableCell))
            values = TableCellValues(static_cast<TableCell1&>(node));
        else if (node.IsKind(NodeKind::InlineItem) || node.IsKind(NodeKind::ObjectAnchor))
            values = DrawingValues(static_cast<ParagraphObject&>(node));
        else if (frame.slot) {
            // This branch comes last in the chain, so a slot name shows only on a node whose kind
            // has no values function. The name is set when a section pushes its containers; other
            // nodes carry null.
            values = std::string("slot=") + frame.slot;
            // A container that repeats an earlier section's says so.
            if (node.IsKind(NodeKind::HeaderFooter) && static_cast<HeaderFooter1&>(node).GetInheritFrom())
                values += " inherited=1";
        }
        if (!values.empty())
            out += " " + values;
        out += "\n";
        // A node may hold both records, having been inserted and later deleted, so both are tested
        // and may give two lines. They are indented like children and come before the real ones.
        if (auto* object = dynamic_cast<ParagraphObject*>(&node)) {
            if (object->m_pTrackInsertInfo) {
                out.append(frame.depth * 2 + 2, ' ');
                out += RevisionLine("inserted", *object->m_pTrackInsertInfo, node) + "\n";
            }
            if (object->m_pTrackDeleteInfo_) {
                out.append(frame.depth * 2 + 2, ' ');
                out += RevisionLine("deleted", *object->m_pTrackDeleteInfo_, node) + "\n";
            }
        }
        // The stack pops from its end, so what is pushed last prints first. Children therefore go
        // on in reverse, and what should come before them, a note's content or a section's
        // containers, is pushed after them in the blocks below.
        for (uint32_t i = node.GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node.GetObjectEx(i))
                work.push_back({ child, frame.depth + 1, nullptr });
        }
        // A note's content under it: a story of its own.
        if (node.IsKind(NodeKind::FootEndNote)) {
            if (NoteContent* content = static_cast<FootEndNote&>(node).GetNoteContent(false))
                work.push_back({ content, frame.depth + 1, nullptr });
        }
        // A section's header and footer containers come before its blocks.
        if (node.IsKind(NodeKind::Section)) {
            auto& section = static_cast<Section1&>(node);
            // Counting down makes slot 0 the first to be popped, so the containers print in the
            // order of kSlotNames. That table is indexed by slot number and must follow the
            // numbering in Section1.
            for (int32_t slot = Section1::kSlotCount; slot-- > 0;) {
                if (HeaderFooter1* container = section.GetHeaderFooter(slot))
                    work.push_back({ container, frame.depth + 1, kSlotNames[slot] });
            }
        }
    }
    // The content's bookmarks: id, name, glyph range.
    if (root.IsKind(NodeKind::DocumentContent)) {
        // Bookmarks and review objects are printed only when the dump starts at a document's
        // content; a dump of a smaller subtree ends with its nodes.
        const auto& bookmarks = static_cast<DocumentContent&>(root).GetBookmarks();
        if (!bookmarks.empty())
            out += "bookmarks\n";
        for (const Ref<DocumentBookmark>& bookmark : bookmarks) {
            out += "  " + std::to_string(bookmark->GetID()) + " "
                + (bookmark->GetName() ? PlainQuoted(bookmark->GetName()->View()) : std::string("-")) + " "
                + std::to_string(bookmark->GetStartGlyphOffset()) + " " + std::to_string(bookmark->GetEndGlyphOffset())
                + "\n";
        }
        // Then the review objects, numbered as "kelmo edit" names them.
        if (auto* document = dynamic_cast<Document1*>(static_cast<DocumentContent&>(root).GetDocument()))
            out += DumpReviewObjects(*document);
    }
    return out;
}

// Gives the text of one paragraph as a reader sees it: deleted nodes are left out, fields show
// their result, and breaks become newlines. Inside the switch, "continue" goes on with the next
// node while "break" falls through to the loop that pushes the children. A hidden run has no case
// of its own, so its text is not added.
std::string ParagraphText(BaseChildObject1& paragraph)
{
    // The text is gathered as UTF-16 and encoded once at the end, so a surrogate pair split
    // between two runs still becomes one character.
    std::u16string text;
    text.reserve(256);
    std::vector<BaseChildObject1*> work { &paragraph };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsDeleted())
            continue;
        switch (node->GetKind()) {
        case NodeKind::TextRun: {
            // A run made for one character of the file shows as a reader
            // sees that character (its back-end says how).
            using PlainText = ParagraphObjectBinding::PlainText;
            auto* binding = DynamicCast<ParagraphObjectBinding>(static_cast<TextRunBase*>(node)->GetDOCXRunContent());
            const PlainText shown = binding ? binding->GetPlainText() : PlainText::Glyphs;
            if (shown == PlainText::Nothing)
                continue;
            if (shown == PlainText::Hyphen || shown == PlainText::LineBreak) {
                // The stored characters are replaced one for one: a hyphen run of length 2 gives
                // "--".
                size_t count = static_cast<TextRunBase*>(node)->GetTextLength();
                text.append(count, shown == PlainText::Hyphen ? u'-' : u'\n');
                continue;
            }
            // A run without a package element (read from a DOC file, or
            // typed) holds its line breaks as U+2028; a package's w:t keeps
            // the character it holds.
            const bool separatorBreaks = !binding;
            // Units 11 and 13, the vertical tab and the carriage return, become newlines in both
            // kinds of run; U+2028 does so only in a run without a binding.
            for (char16_t unit : static_cast<TextRunBase*>(node)->GetText_()->View())
                text.push_back(unit == 11 || unit == 13 || (separatorBreaks && unit == 0x2028) ? u'\n' : unit);
            continue;
        }
        case NodeKind::PageBreak:
        case NodeKind::ColumnBreak:
            text.push_back(u'\n');
            continue;
        case NodeKind::Field:
            // The result only.
            if (FieldContent* result = static_cast<Quv_Field*>(node)->GetResult())
                work.push_back(result);
            continue;
        default:
            break;
        }
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
    return UTF8Of(text);
}

// Includes the paragraphs inside tables but not those of text boxes. Positions in this vector
// agree with the paragraph numbers DumpLists prints, as both come from the same walk.
std::vector<BaseChildObject1*> ParagraphsInTextOrder(BaseChildObject1& content)
{
    std::vector<BaseChildObject1*> paragraphs;
    ForEachParagraph(content, [&](BaseChildObject1& paragraph, bool) { paragraphs.push_back(&paragraph); });
    return paragraphs;
}

std::vector<std::string> TextBoxLines(BaseChildObject1& content)
{
    std::vector<std::string> lines;
    // The outermost box is level 1; AddTextBoxLines counts up from here to its limit.
    AddTextBoxLines(content, 1, lines);
    return lines;
}

namespace {

// A line of text: its breaks as U+2028, then the line's end.
std::string PlainTextLine(std::string line)
{
    // Keeps one paragraph on one line of output. Each newline becomes the three UTF-8 bytes of
    // U+2028, and the search can go on from the same place because none of those bytes is a
    // newline. "a" and "b" with a break between them stay on one line that ends in a single
    // newline.
    for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
        line.replace(at, 1, "\xE2\x80\xA8");
    line.push_back('\n');
    return line;
}

// Each paragraph's line, then the lines of the text boxes it anchors.
template <typename Put> void ForEachPlainTextLine(BaseChildObject1& content, const Put& put)
{
    ForEachParagraph(content, [&](BaseChildObject1& paragraph, bool) {
        put(PlainTextLine(ParagraphText(paragraph)));
        // The boxes follow the paragraph that anchors them, and TextBoxLines already contains the
        // lines of boxes nested in them.
        for (BaseChildObject1* box : TextBoxContents(paragraph)) {
            for (std::string& line : TextBoxLines(*box))
                put(PlainTextLine(std::move(line)));
        }
    });
}

} // namespace

std::string PlainText(BaseChildObject1& content)
{
    std::string out;
    ForEachPlainTextLine(content, [&](const std::string& line) { out += line; });
    return out;
}

// Hands over the same text as PlainText, one line at a time, so the whole text is not gathered
// here.
void PutPlainText(BaseChildObject1& content, TextPieces& pieces)
{
    ForEachPlainTextLine(content, [&](const std::string& line) { pieces.Put(line); });
}

// Writes the opening of the JSON object and its "paragraphs" array, then stops with the object
// still open: the caller has to add the other members and the closing brace. Box entries can't go
// out while that array is open, so they are collected in boxes, without brackets, for the caller
// to place. Paragraphs inside tables are not written here.
void PutJsonParagraphs(BaseChildObject1& content, TextPieces& pieces, std::string& boxes)
{
    pieces.Put("{\"paragraphs\": [");
    size_t count = 0;
    ForEachParagraph(content, [&](BaseChildObject1& paragraph, bool inTable, size_t table) {
        if (!inTable) {
            pieces.Put(count ? ", " : "");
            pieces.Put(JsonQuoted(ParagraphText(paragraph)));
            ++count;
        }
        for (BaseChildObject1* box : TextBoxContents(paragraph)) {
            // The separator depends on boxes being empty, so entries join up correctly even if the
            // caller passes a string that already holds some.
            boxes += boxes.empty() ? "{" : ", {";
            // A box names its anchor by index. Outside tables count was raised just above, so
            // count - 1 is the paragraph just written: with two written, a box of the second says
            // 1. Inside a table the index points into the "tables" array of JsonText, so that
            // function has to list tables in the order in which ForEachParagraph counts them.
            boxes += inTable ? "\"table\": " + std::to_string(table) : "\"paragraph\": " + std::to_string(count - 1);
            boxes += ", \"paragraphs\": [";
            const std::vector<std::string> lines = TextBoxLines(*box);
            for (size_t i = 0; i < lines.size(); ++i)
                boxes += (i ? ", " : "") + JsonQuoted(lines[i]);
            boxes += "]}";
        }
    });
    pieces.Put("]");
}

// Completes what PutJsonParagraphs begins: it gathers the pieces, then adds the "tables" and
// "text_boxes" arrays and closes the object. A table is an array of rows and a row an array of
// cell strings.
std::string JsonText(BaseChildObject1& content)
{
    struct Gathered final : TextPieces {
        std::string text;
        void Put(std::string_view piece) override { text += piece; }
    } gathered;
    std::string boxes;
    PutJsonParagraphs(content, gathered, boxes);
    // Top-level tables in document order.
    std::vector<BaseChildObject1*> tables;
    {
        std::vector<BaseChildObject1*> work { &content };
        while (!work.empty()) {
            BaseChildObject1* node = work.back();
            work.pop_back();
            if (node->IsTable()) {
                tables.push_back(node);
                // A table is not searched further, so a table nested in another gets no entry of
                // its own.
                continue;
            }
            if (node->IsParagraph())
                continue;
            for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
                if (BaseChildObject1* child = node->GetObjectEx(i))
                    work.push_back(child);
            }
        }
    }
    std::string out = std::move(gathered.text);
    out += ", \"tables\": [";
    for (size_t t = 0; t < tables.size(); ++t) {
        out += t ? ", [" : "[";
        BaseChildObject1* table = tables[t];
        for (uint32_t r = 0; r < table->GetObjectCount(); ++r) {
            BaseChildObject1* row = table->GetObjectEx(r);
            out += r ? ", [" : "[";
            // A null row still prints as an empty array and a null cell below as an empty string,
            // which keeps the later rows and cells at their indexes.
            for (uint32_t c = 0; row && c < row->GetObjectCount(); ++c) {
                BaseChildObject1* cell = row->GetObjectEx(c);
                std::string text;
                // A cell's string joins its direct paragraphs with newlines. A nested table is a
                // child that is not a paragraph, so its text is passed over.
                for (uint32_t p = 0; cell && p < cell->GetObjectCount(); ++p) {
                    BaseChildObject1* paragraph = cell->GetObjectEx(p);
                    if (!paragraph || !paragraph->IsParagraph())
                        continue;
                    if (p)
                        text += "\n";
                    text += ParagraphText(*paragraph);
                }
                out += (c ? ", " : "") + JsonQuoted(text);
            }
            out += "]";
        }
        out += "]";
    }
    return out + "], \"text_boxes\": [" + boxes + "]}\n";
}

std::string DumpLists(BaseChildObject1& content)
{
    std::string out;
    // Maps a list level group to a small number, so the output shows which paragraphs share a list
    // without printing addresses, which would change from run to run.
    std::unordered_map<const Object*, uint32_t> ids;
    // One numbering object serves the whole walk and is given the list paragraphs in document
    // order. A new one for each paragraph would carry nothing over from the items before it.
    ParagraphListNumbering pass;
    uint32_t index = 0;
    ForEachParagraph(content, [&](BaseChildObject1& node, bool) {
        auto& paragraph = static_cast<Paragraph1&>(node);
        // The index is raised before the test for a list, so it counts ordinary paragraphs too,
        // and table paragraphs with them. If paragraphs 0 and 3 are the list items, the lines
        // begin with 0 and 3.
        uint32_t at = index++;
        int32_t level = ParagraphListNumbering::GetListIndentLevel(paragraph);
        if (level < 0)
            return;
        auto* info = dynamic_cast<DocumentListInfo*>(paragraph.GetParagraphStyle()->GetListInfo());
        const Object* group = info ? info->GetListLevelGroup_() : nullptr;
        uint32_t id = 0;
        // Numbers are given from 1 in order of first appearance. The new number is worked out
        // before the insertion, and emplace leaves a known group as it is, so groups met as A, B,
        // A print 1, 2, 1. An id of 0 means that no group was found.
        if (group)
            id = ids.emplace(group, static_cast<uint32_t>(ids.size() + 1)).first->second;
        RefPtr<String> text = pass.GetListBulletOrNumberText(paragraph);
        // Where the numbering returns no string, the line ends in the bare word "picture".
        out += std::to_string(at) + " list=" + std::to_string(id) + " level=" + std::to_string(level) + " "
            + (text ? PlainQuoted(text->View()) : std::string("picture")) + "\n";
    });
    return out;
}

// Shows how instruction text is understood without needing a document: a lone field is given the
// text, and the result is printed by the same function as the fields of the tree dump.
std::string DumpFieldInstructions(const String& instructions)
{
    Ref<Quv_Field> field = Quv_Field::Create();
    field->SetInstructionsText_(instructions);
    // This has to come after the text is set and before FieldValues reads the field's type,
    // checkbox and link.
    field->SeparatorRead();
    return FieldValues(*field);
}

std::string DumpNumberText(int32_t listType, uint32_t number)
{
    return DocumentHelper::GetNumberStringForDocumentListType(listType, number)->UTF8();
}

} // namespace kelmo::tool
