/*
 * Turns a document model into the parts of a WordprocessingML package. One walk over the sections
 * appends XML text to the body while side tables collect what it meets: lists, notes, comments,
 * pictures, headers and footers. After the walk those tables become parts of their own, and
 * relationships and content types are built last from the entries gathered. Bookmark ends and
 * comment starts are sorted up front and merged into the text by glyph offset. CreatePackage also
 * links model paragraphs, tables and rows to the package's elements, which relies on m_blocks
 * matching the body element for element.
 */
#include "Engine/DOCXReaderWriter/DOCXModelWriter.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXPackageSkeleton.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/DOCXReaderWriter/DOCXListReader.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Tree/DocumentBookmark.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/Date.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <unordered_map>

namespace kelmo {

namespace {

// Tables inside cells and fields inside field results deeper than this are
// written flat (their text without the structure): the walk recurses.
constexpr uint32_t kModelWriterMaxNesting = 32;

// Prefix for relationship types; callers append a last segment such as "image", "header" or
// "settings".
constexpr std::string_view kModelRelationshipType
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// Prefix for content type overrides; "numbering+xml" appended gives the type of
// word/numbering.xml.
constexpr std::string_view kModelContentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Inches to twips, rounded half away from zero; out-of-range and NaN values
// are clamped so that no attribute overflows its type.
int32_t ModelTwips(double inches)
{
    double twips = inches * 1440.0;
    // NaN is the one value unequal to itself. It has to leave here, since std::clamp would hand it
    // through and lround has no defined result for it.
    if (!(twips == twips))
        return 0;
    // The bound is 126720 twips, or 88 inches, either way, so infinities and huge values stop at
    // the limit and the cast to int32_t fits. Half an inch gives 0.5 * 1440 = 720. Callers with a
    // tighter range, such as page sizes, clamp again.
    twips = std::clamp(twips, -31680.0 * 4, 31680.0 * 4);
    return static_cast<int32_t>(std::lround(twips));
}

std::string ModelNumber(int64_t value)
{
    // Taking int64_t lets callers pass uint32_t counters and negated int32_t values without
    // wrapping; the negated indents are widened first for that reason.
    return std::to_string(value);
}

// A grid's characters' pitch over the default size, in 4096ths of a point;
// nothing without one.
std::string CharSpaceAttribute(const SectionGridInfo* grid)
{
    const double space = grid ? grid->GetCharSpace() : 0;
    // Zero and non-finite pitches leave the attribute out. A pitch of 0.5 points is written as
    // 2048. The result starts with a space because it is appended straight after another
    // attribute.
    if (space == 0 || !std::isfinite(space))
        return {};
    return " w:charSpace=\"" + ModelNumber(std::llround(std::clamp(space * 4096, double(INT32_MIN), double(INT32_MAX))))
        + "\"";
}

// A positioned table's place and distances from the text; nothing for a
// table in the flow.
std::string TablePositionXML(const DocumentTableProperties* properties)
{
    // The empty result leaves w:tblPr without a w:tblpPr, which is how the format marks a table in
    // the flow.
    if (!properties || !properties->GetWrapTextAround())
        return {};
    // Distances end up within 22 inches (31680 twips) either way, and a non-finite one is written
    // as 0 so that the attribute stays a number.
    auto twips = [](double inches) {
        return ModelNumber(std::isfinite(inches) ? std::clamp<int64_t>(std::llround(inches * 1440), -31680, 31680) : 0);
    };
    // Indexed by the model's relative-to value: 0 margin, 1 page, 2 text. A value outside that
    // range is written as "text".
    static constexpr const char* kAnchors[] = { "margin", "page", "text" };
    static constexpr const char* kXSpecs[] = { "left", "right", "center", "inside", "outside" };
    static constexpr const char* kYSpecs[] = { "top", "bottom", "center", "inside", "outside", "inline" };
    const int32_t horzTo = properties->GetHorzPositionRelativeTo(), vertTo = properties->GetVertPositionRelativeTo();
    const int32_t xFrom = properties->GetHorzPositionOffsetFrom(), yFrom = properties->GetVertPositionOffsetFrom();
    std::string out = "<w:tblpPr w:leftFromText=\"" + twips(properties->GetTextGapLeft()) + "\" w:rightFromText=\""
        + twips(properties->GetTextGapRight()) + "\" w:topFromText=\"" + twips(properties->GetTextGapTop())
        + "\" w:bottomFromText=\"" + twips(properties->GetTextGapBottom()) + "\" w:vertAnchor=\""
        + kAnchors[vertTo >= 0 && vertTo <= 2 ? vertTo : 2] + "\" w:horzAnchor=\""
        + kAnchors[horzTo >= 0 && horzTo <= 2 ? horzTo : 2] + "\"";
    // A named alignment and a measured offset exclude each other. Offset-from values 1 to 5 pick a
    // word, so 3 gives kXSpecs[2], "center"; other values fall back to the offset in twips. The
    // vertical side works the same way with a sixth word, "inline".
    if (xFrom >= 1 && xFrom <= 5)
        out += std::string(" w:tblpXSpec=\"") + kXSpecs[xFrom - 1] + "\"";
    else
        out += " w:tblpX=\"" + twips(properties->GetHorzPositionOffset()) + "\"";
    if (yFrom >= 1 && yFrom <= 6)
        out += std::string(" w:tblpYSpec=\"") + kYSpecs[yFrom - 1] + "\"";
    else
        out += " w:tblpY=\"" + twips(properties->GetVertPositionOffset()) + "\"";
    out += "/>";
    // w:tblOverlap is a sibling of w:tblpPr, so it follows the closed element. It is written just
    // when overlap is refused, as the format allows overlap by default.
    if (!properties->GetAllowOverlap())
        out += "<w:tblOverlap w:val=\"never\"/>";
    return out;
}

std::string ModelDate(const Date* date)
{
    if (!date)
        return std::string();
    double seconds = date->SecondsSince1970();
    // The bounds are 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z, the span in which the year
    // fits four digits. NaN and values outside give an empty string, and the callers then leave
    // w:date out.
    if (!(seconds == seconds) || seconds < -62135596800.0 || seconds > 253402300799.0)
        return std::string();
    // floor keeps times before 1970 in the right second: -0.5 becomes -1, which is 23:59:59 on the
    // last day of 1969, where a plain cast would give 0.
    time_t whole = static_cast<time_t>(std::floor(seconds));
    struct tm parts { };
    if (!gmtime_r(&whole, &parts))
        return std::string();
    // The text takes 20 characters and a terminator. The time is UTC, as gmtime_r gives it and the
    // closing Z states.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}

std::string ModelEscaped(std::u16string_view text)
{
    std::string out;
    DOCXPackageSkeleton::EscapeXML(out, text);
    return out;
}

std::string ModelEscaped(const String* text)
{
    // A null string counts as an empty one, so names and fonts that may be missing can go into an
    // attribute without a test.
    return text ? ModelEscaped(text->View()) : std::string();
}

// A cell's background as w:shd (clear, no pattern colour); nothing for a
// cell without one or whose fill is automatic or transparent.
std::string CellShading(const TableCell1& cell)
{
    // The two getters are asked in turn, the second when the first has no shading. An empty result
    // matters to WriteTable, which leaves out w:tcPr when no property adds text.
    DocumentShading* shading = cell.GetBackgroundShading_();
    if (!shading)
        shading = cell.GetBackgroundShading();
    KelmoColor* fill = shading ? shading->GetBackgroundColor() : nullptr;
    if (!fill || fill->GetIsAuto())
        return {};
    RefPtr<String> text = DOCXHelper::ColorStringFromColor(fill->GetColor_());
    if (!text)
        return {};
    return "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + ModelEscaped(text.get()) + "\"/>";
}

// A cell side's line as shown (the cell's own, else its table's for that
// place) as a w:tcBorders child; nothing where no line shows.
std::string CellSide(const BorderLineInfo* line, std::string_view name)
{
    // A null line is treated as the style kNone and leaves through the test below, so the code
    // after that test can use the line without a check.
    int32_t style = line ? line->GetStyle() : BorderLineInfo::kNone;
    String* text = DOCXHelper::GetBorderLineStringFromDOCXBorderLineStyle(style);
    if (!text || style == BorderLineInfo::kNil || style == BorderLineInfo::kNone)
        return {};
    // Thickness goes out in eighths of a point, held to 2 to 96: half a point gives 4, while 0.1
    // points rounds to 1 and is raised to 2. The space is in whole points from 0 to 31.
    std::string out = "<w:" + std::string(name) + " w:val=\"" + ModelEscaped(text) + "\" w:sz=\""
        + ModelNumber(std::clamp<int64_t>(std::llround(line->GetThickness() * 8), 2, 96)) + "\" w:space=\""
        + ModelNumber(std::clamp<int64_t>(std::llround(line->GetSpace()), 0, 31)) + "\" w:color=\"";
    KelmoColor* colour = line->GetColor();
    RefPtr<String> hex
        = colour && !colour->GetIsAuto() ? DOCXHelper::ColorStringFromColor(colour->GetColor_()) : nullptr;
    out += hex ? ModelEscaped(hex.get()) : std::string("auto");
    out += line->GetShadow() ? "\" w:shadow=\"1\"/>" : "\"/>";
    return out;
}

// The lines a cell shows, so the package draws the table as the model does
// (no table-wide box the file never had).
std::string CellBorders(const Table1& table, uint32_t row, uint32_t first, uint32_t last)
{
    // Positions here are grid columns, not cell indexes. The top, left and bottom lines are asked
    // at the first column the cell covers and the right one at the last, so a cell over columns 2
    // to 4 gets its right line from column 4. The order top, left, bottom, right is the one
    // w:tcBorders expects.
    std::string sides = CellSide(table.GetCellBorderInt(row, first, DocumentTableBorderInfo::kTop), "top")
        + CellSide(table.GetCellBorderInt(row, first, DocumentTableBorderInfo::kLeft), "left")
        + CellSide(table.GetCellBorderInt(row, first, DocumentTableBorderInfo::kBottom), "bottom")
        + CellSide(table.GetCellBorderInt(row, last, DocumentTableBorderInfo::kRight), "right");
    return sides.empty() ? sides : "<w:tcBorders>" + sides + "</w:tcBorders>";
}

// A marker the text stream carries at a glyph offset of the main story.
struct ModelMarker {
    // Counted like the leaves' GetGlyphOffset, which it is compared with.
    uint32_t offset;
    // At one offset: ends of ranges first, then starts, then the ends of
    // empty ranges.
    int order;
    std::string xml;
};

// Writes one document once. The members carry state from the walk to the parts written after it
// and are not reset, so a second Write would repeat markers, notes and blocks. The mainStory
// argument is true for body content and false for headers, footers and notes; it decides whether
// markers are flushed, notes and comment references written and blocks recorded. The depth
// argument counts nested tables and fields against kModelWriterMaxNesting.
class ModelWriter {
public:
    ModelWriter(Document1& document, DOCXCreatorDocumentIterator1::Report& report)
        : m_document(document),
          m_report(report)
    {
    }

    // Runs the whole conversion; Blocks and UsesTheme have their final values once it returns.
    DOCXCreatorDocumentIterator1::Parts Write();
    const std::vector<BaseChildObject1*>& Blocks() const { return m_blocks; }

private:
    // ---- Blocks ----
    void WriteBlocks(BaseChildObject1& container, std::string& out, uint32_t depth, bool mainStory);
    // sectionProperties is a whole w:sectPr or empty. leadingRuns is ready XML placed between the
    // properties and the paragraph's own content; WriteNote passes the number mark in it.
    void WriteParagraph(Paragraph1& paragraph, std::string& out, uint32_t depth, bool mainStory,
        const std::string& sectionProperties, std::string_view leadingRuns = {});
    void WriteTable(Table1& table, std::string& out, uint32_t depth, bool mainStory);
    void WriteParagraphProperties(Paragraph1& paragraph, std::string& out, const std::string& sectionProperties);
    std::string SectionProperties(Section1& section);
    std::string HeaderFooterReferences(Section1& section);

    // ---- Paragraph content ----
    void WriteLeaves(BaseChildObject1& container, std::string& out, uint32_t depth, bool mainStory);
    void WriteLeaf(BaseChildObject1& leaf, std::string& out, uint32_t depth, bool mainStory);
    void WriteTextRun(TextRunBase& run, std::string& out, bool mainStory);
    void WriteRunText(std::u16string_view text, std::u16string_view element, const std::string& properties,
        bool deleted, std::string& out);
    std::string RunProperties(TextRunBase& run, bool hidden);
    // The style's own formatting as a "w:rPr" (empty when it has none).
    std::string StyleProperties(const CharacterStyle& style, bool hidden, bool rtl);
    void WriteField(Quv_Field& field, std::string& out, uint32_t depth, bool mainStory);
    void WriteNote(FootEndNote& note, std::string& out);
    void WriteCommentReference(CommentReference& reference, std::string& out, bool mainStory);
    // An inline picture (JPEG, PNG or GIF bytes); false for anything else.
    bool WritePicture(InlineItem& item, std::string& out);
    std::string RevisionAttributes(const Quv_TrackChangeInfo& record);

    // ---- Markers ----
    void CollectMarkers();
    // Writes every marker before the offset (up to and including it when
    // through).
    void FlushMarkers(uint32_t offset, bool through, std::string& out);

    // ---- Lists ----
    uint32_t ListNumberID(Paragraph1& paragraph, int32_t level);
    std::string NumberingPart();

    Document1& m_document;
    DOCXCreatorDocumentIterator1::Report& m_report;
    // One entry for each w:p, w:tbl and w:tr written into the body, in document order; null stands
    // for a paragraph that is not to be linked. BindModelBlocks counts on this, so code that adds
    // such an element to the body has to add an entry here too.
    std::vector<BaseChildObject1*> m_blocks;
    std::vector<ModelMarker> m_markers;
    // Index of the first marker not yet written. It just moves forward, so the text has to be
    // visited in rising glyph order.
    size_t m_nextMarker = 0;
    // Filled by CollectMarkers with the comments that have a reference. The references in the body
    // and the comments part both look their ids up here, which keeps the two in step.
    std::unordered_map<const CommentX*, uint32_t> m_commentIDs;
    // Finished note entries, added as references are met. A string still empty after the walk
    // means that its part is not written.
    std::string m_footnotes;
    std::string m_endnotes;
    // Footnotes and endnotes draw from the same counter, so an id is not repeated between the two
    // parts.
    uint32_t m_nextNoteID = 1;
    // Shared by insertions and deletions; RevisionAttributes takes a new id at each call.
    uint32_t m_nextRevisionID = 1;
    // List groups in first-use order (null: a list without a group, one
    // default definition per list kind).
    std::vector<std::pair<const DocumentListLevelGroup*, int32_t>> m_lists;
    // Relationships of the main part, in the order they came up. They become a part near the end
    // of Write.
    std::vector<DOCXPackageSkeleton::Relationship> m_relationships;
    std::vector<DOCXPackageSkeleton::PartOverride> m_overrides;
    // Header, footer and picture parts made during the walk, held here until Write puts them into
    // its list.
    DOCXCreatorDocumentIterator1::Parts m_extraParts;
    uint32_t m_nextRelationship = 3;
    uint32_t m_nextHeader = 1;
    uint32_t m_nextFooter = 1;
    // The body's last paragraph, when the body ends in one.
    const BaseChildObject1* m_lastParagraph = nullptr;
    // Set once a style resolves to a theme font; CreatePackage then sees to it that the package
    // has a theme.
    bool m_usesTheme = false;
    uint32_t m_nextPicture = 1;
    bool m_usesGIF = false;

public:
    bool UsesTheme() const { return m_usesTheme; }
};

// ---- Markers ----

void ModelWriter::CollectMarkers()
{
    // Runs before the body is walked, since WriteCommentReference needs m_commentIDs and
    // FlushMarkers needs the sorted list.
    DocumentContent* content = m_document.GetDocumentContent();
    uint32_t id = 0;
    for (const Ref<DocumentBookmark>& bookmark : content->GetBookmarks()) {
        uint32_t start = bookmark->GetStartGlyphOffset();
        // An end before its start is pulled up to the start, which makes the bookmark empty rather
        // than inverted.
        uint32_t end = std::max(start, bookmark->GetEndGlyphOffset());
        std::string number = ModelNumber(id++);
        m_markers.push_back({ start, 1,
            "<w:bookmarkStart w:id=\"" + number + "\" w:name=\"" + ModelEscaped(bookmark->GetName()) + "\"/>" });
        // Take offset 9, with bookmark A over 5 to 9, B over 9 to 12 and C empty at 9. A's end has
        // order 0, the starts of B and C have order 1 and C's end has order 2, so A closes first
        // and C does not end before it starts.
        m_markers.push_back({ end, end == start ? 2 : 0, "<w:bookmarkEnd w:id=\"" + number + "\"/>" });
    }
    uint32_t commentID = 0;
    for (const Ref<CommentX>& comment : m_document.GetComments()) {
        // A comment without a reference in the text gets no id, no range and no entry in the
        // comments part.
        if (!comment->GetCommentReference())
            continue;
        m_commentIDs.emplace(comment.get(), commentID);
        // Just the start of the range is a marker. Its end is written by WriteCommentReference
        // together with the reference run.
        m_markers.push_back(
            { comment->GetGlyphOffset(), 1, "<w:commentRangeStart w:id=\"" + ModelNumber(commentID) + "\"/>" });
        ++commentID;
    }
    // The sort is stable, so markers equal in offset and order keep the sequence in which they
    // were collected.
    std::stable_sort(m_markers.begin(), m_markers.end(), [](const ModelMarker& a, const ModelMarker& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.order < b.order;
    });
}

void ModelWriter::FlushMarkers(uint32_t offset, bool through, std::string& out)
{
    // Markers are used up in sorted order and each is written once. With markers at 4, 7 and 7, a
    // call for offset 7 writes the first one; with through set it writes all three.
    while (m_nextMarker < m_markers.size()
        && (m_markers[m_nextMarker].offset < offset || (through && m_markers[m_nextMarker].offset == offset)))
        out += m_markers[m_nextMarker++].xml;
}

// ---- Lists ----

uint32_t ModelWriter::ListNumberID(Paragraph1& paragraph, int32_t level)
{
    // Gives the one-based w:numId of the paragraph's list and registers the list on its first use.
    // Ids start at 1 because 0 means "no numbering" in the format.
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    auto* info = style ? dynamic_cast<DocumentListInfo*>(style->GetListInfo()) : nullptr;
    const DocumentListLevelGroup* group = info ? info->GetListLevelGroup_() : nullptr;
    int32_t kind = info ? info->GetListStyle(static_cast<uint32_t>(level)) : ListLevelStyleBase::kListStyleBulleted;
    // A list is recognised by its group's address or, without a group, by its kind. Two groupless
    // bulleted paragraphs thus share a definition, and a groupless numbered one gets another. For
    // a grouped list the kind kept is that of the paragraph that came first; it decides how levels
    // without a style are filled in.
    for (size_t i = 0; i < m_lists.size(); ++i) {
        if (m_lists[i].first == group && (group || m_lists[i].second == kind))
            return static_cast<uint32_t>(i + 1);
    }
    m_lists.emplace_back(group, kind);
    return static_cast<uint32_t>(m_lists.size());
}

std::string ModelWriter::NumberingPart()
{
    // Definitions and instances are gathered apart because the format wants the w:abstractNum
    // elements before the first w:num. Write calls this after the walk, when m_lists also holds
    // the lists used in notes, headers and footers.
    std::string abstracts;
    std::string instances;
    for (size_t i = 0; i < m_lists.size(); ++i) {
        std::string id = ModelNumber(static_cast<int64_t>(i));
        // A fresh identifier per list, never equal to its template code.
        char nsid[9];
        // Eight hex digits and a terminator fill the nine bytes. The first list gets 2A6B0000, the
        // second 2A6B01F3.
        std::snprintf(nsid, sizeof nsid, "%08X", static_cast<unsigned>(0x2A6B0000u + i * 0x1F3u));
        char tmpl[9];
        std::snprintf(tmpl, sizeof tmpl, "%08X", static_cast<unsigned>(0x6C1E0000u + i * 0x2B7u));
        const DocumentListLevelGroup* group = m_lists[i].first;
        bool bullets = m_lists[i].second != ListLevelStyleBase::kListStyleNumbered;
        std::string levels;
        // Nine levels are written whether or not the model styles them, since a paragraph may use
        // any level from 0 to 8.
        for (uint32_t level = 0; level < 9; ++level) {
            const DocumentListLevelStyle* style = group ? group->GetListLevelStyleAt(level) : nullptr;
            if (!style) {
                levels += bullets ? DOCXPackageSkeleton::AddBulletLevel(level)
                                  : DOCXPackageSkeleton::AddNumberLevel(level);
                continue;
            }
            int32_t type = style->GetListType();
            std::u16string_view format = DOCXListReader::ListTypeToNumFmt(type < 1 ? 1 : type);
            levels += "<w:lvl w:ilvl=\"" + ModelNumber(level) + "\"><w:start w:val=\""
                + ModelNumber(style->GetStartAt()) + "\"/>";
            // A name with a comma is a pattern such as "001, 002, 003, ..." rather than one of the
            // format's keywords, so it goes out as a custom format with the pattern in w:format.
            if (format.find(u',') != std::u16string_view::npos)
                levels += "<w:numFmt w:val=\"custom\" w:format=\"" + ModelEscaped(format) + "\"/>";
            else
                levels += "<w:numFmt w:val=\"" + ModelEscaped(format) + "\"/>";
            // Zero is taken as "no setting" and leaves the element out.
            if (style->GetLevelRestart())
                levels += "<w:lvlRestart w:val=\"" + ModelNumber(style->GetLevelRestart()) + "\"/>";
            if (style->GetIsLegal())
                levels += "<w:isLgl/>";
            // Other suffix values write nothing, which a reader takes as a tab after the number.
            if (style->GetNumberSuffix() == 1 || style->GetNumberSuffix() == 2)
                levels += style->GetNumberSuffix() == 1 ? "<w:suff w:val=\"space\"/>" : "<w:suff w:val=\"nothing\"/>";
            levels += "<w:lvlText w:val=\"" + ModelEscaped(style->GetFormat()) + "\"/>";
            static constexpr std::string_view kJc[] = { "left", "center", "right" };
            int32_t jc = style->GetNumberAlignment();
            levels += "<w:lvlJc w:val=\"" + std::string(kJc[jc >= 0 && jc <= 2 ? jc : 0]) + "\"/>";
            // An aligned-at position before the text is a hanging indent,
            // one after it a first-line indent (hanging is unsigned).
            int32_t left = ModelTwips(style->GetIndentAt());
            // An aligned-at position of -0.25 inches gives -360 and is written as w:hanging 360;
            // 0.25 gives w:firstLine 360. Zero takes the hanging branch with 0.
            int32_t aligned = ModelTwips(style->GetAlignedAt());
            levels += "<w:pPr><w:ind w:left=\"" + ModelNumber(left) + "\" "
                + (aligned <= 0 ? "w:hanging=\"" + ModelNumber(-static_cast<int64_t>(aligned))
                                : "w:firstLine=\"" + ModelNumber(aligned))
                + "\"/></w:pPr>";
            if (const CharacterStyle* numberStyle = style->GetNumberCharacterStyle_()) {
                String* font = nullptr;
                // The font is the one part of the number's character style that is carried over
                // here.
                if (numberStyle->GetFontName(&font, false) && font) {
                    std::string name = ModelEscaped(font);
                    levels += "<w:rPr><w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\" w:cs=\"" + name
                        + "\" w:hint=\"default\"/></w:rPr>";
                }
            }
            levels += "</w:lvl>";
        }
        abstracts += "<w:abstractNum w:abstractNumId=\"" + id + "\"><w:nsid w:val=\"" + nsid
            + "\"/><w:multiLevelType w:val=\"hybridMultilevel\"/><w:tmpl w:val=\"" + tmpl + "\"/>" + levels
            + "</w:abstractNum>";
        // Entry i has abstractNumId i and numId i + 1, the number ListNumberID handed out for it.
        instances += "<w:num w:numId=\"" + ModelNumber(static_cast<int64_t>(i + 1)) + "\"><w:abstractNumId w:val=\""
            + id + "\"/></w:num>";
    }
    return std::string(DOCXPackageSkeleton::kDeclaration) + "<w:numbering" + DOCXPackageSkeleton::NineDeclarations()
        + ">" + abstracts + instances + "</w:numbering>";
}

// ---- Paragraph content ----

std::string ModelWriter::RevisionAttributes(const Quv_TrackChangeInfo& record)
{
    // The text starts with a space, ready to follow an element's name. Each call spends an id, so
    // it is made once per element written.
    std::string out = " w:id=\"" + ModelNumber(m_nextRevisionID++) + "\" w:author=\"";
    String* author = m_document.GetAuthor(record.GetAuthorIndex());
    // The format requires w:author, so a record whose author is not found still gets a name.
    out += author ? ModelEscaped(author) : std::string("Unknown");
    out += '"';
    std::string date = ModelDate(record.GetTimestamp());
    if (!date.empty())
        out += " w:date=\"" + date + "\"";
    return out;
}

std::string ModelWriter::RunProperties(TextRunBase& run, bool hidden)
{
    // Declared outside the branch because style may point at it: the object has to live until
    // StyleProperties returns.
    RefPtr<CharacterStyle> empty;
    CharacterStyle* style = run.GetCharacterStyle();
    if (!style) {
        // A run without formatting of its own resolves as an empty style.
        empty = CharacterStyle::Create(&run);
        style = empty.get();
    }
    return StyleProperties(*style, hidden, run.GetRTLB3() == 1);
}

// Writes what the style's getters report; one that returns false adds nothing, which leaves the
// setting to the document's defaults. The children follow the schema's order for w:rPr, from
// w:rFonts to w:rtl, so a new one has to go in its proper place rather than at the end.
std::string ModelWriter::StyleProperties(const CharacterStyle& given, bool hidden, bool rtl)
{
    // The getters are not const.
    CharacterStyle* style = const_cast<CharacterStyle*>(&given);
    std::string out;
    String* font = nullptr;
    bool theme = false;
    // A font name wins over a theme font, and the same name goes into all four script slots.
    if (style->GetFontName(&font, false) && font && !font->IsEmpty()) {
        std::string name = ModelEscaped(font);
        out += "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\" w:eastAsia=\"" + name + "\" w:cs=\"" + name
            + "\"/>";
    } else if ((style->GetUseThemeHeadingFont(&theme) && theme) || (style->GetUseThemeBodyFont(&theme) && theme)) {
        // A theme font stays one: the package gets the default theme.
        bool heading = style->GetUseThemeHeadingFont(&theme) && theme;
        // A heading font gives majorHAnsi and majorBidi, a body font minorHAnsi and minorBidi.
        // When both are set, the heading font is taken.
        std::string kind = heading ? "major" : "minor";
        out += "<w:rFonts w:asciiTheme=\"" + kind + "HAnsi\" w:hAnsiTheme=\"" + kind + "HAnsi\" w:eastAsiaTheme=\""
            + kind + "HAnsi\" w:cstheme=\"" + kind + "Bidi\"/>";
        m_usesTheme = true;
    }
    bool flag = false;
    // A reported false is written too, with the value 0, because it may have to switch off what a
    // default turns on.
    if (style->GetBold(&flag))
        out += flag ? "<w:b/>" : "<w:b w:val=\"0\"/>";
    if (style->GetItalic(&flag))
        out += flag ? "<w:i/>" : "<w:i w:val=\"0\"/>";
    int32_t value = 0;
    // One model value covers both capitals elements: 2 is all capitals, 1 small capitals.
    // Strikethrough below works alike, with 1 for a single line and 2 for a double one.
    if (style->GetCapsStyle(&value) && value == 2)
        out += "<w:caps/>";
    if (style->GetCapsStyle(&value) && value == 1)
        out += "<w:smallCaps/>";
    if (style->GetStrikethroughStyle(&value) && value == 1)
        out += "<w:strike/>";
    if (style->GetStrikethroughStyle(&value) && value == 2)
        out += "<w:dstrike/>";
    if (hidden || (style->GetHidden(&flag) && flag))
        out += "<w:vanish/>";
    uint32_t color = 0;
    if (style->GetTextColorInternal(&color)) {
        if (RefPtr<String> text = DOCXHelper::ColorStringFromColor(color))
            out += "<w:color w:val=\"" + ModelEscaped(text.get()) + "\"/>";
    }
    double kern = 0;
    // Written in half-points, so kerning from 12 points up gives 24. Zero is let through here,
    // unlike for the font size below.
    if (style->GetKernMinimumSize(&kern) && kern >= 0 && kern < 1639)
        out += "<w:kern w:val=\"" + ModelNumber(std::lround(kern * 2)) + "\"/>";
    double size = 0;
    // 10.5 points become 21 half-points. Sizes of zero or less and of 1639 points or more are left
    // out. w:szCs repeats the value for complex scripts.
    if (style->GetFontSize(&size, true) && size > 0 && size < 1639) {
        std::string half = ModelNumber(std::lround(size * 2));
        out += "<w:sz w:val=\"" + half + "\"/><w:szCs w:val=\"" + half + "\"/>";
    }
    if (style->GetHighlightColorInternal(&color)) {
        if (String* name = DOCXHelper::HighlightNameFromColor(color))
            out += "<w:highlight w:val=\"" + ModelEscaped(name) + "\"/>";
    }
    if (style->GetUnderlineStyle(&value)) {
        // A style that has no name in the format is written as "none", which states that there is
        // no underline instead of leaving it open.
        String* name = DOCXHelper::UnderlineStringFromDocumentUnderlineStyle(value);
        out += "<w:u w:val=\"" + (name ? ModelEscaped(name) : std::string("none")) + "\"/>";
    }
    if (style->GetSuperSubscriptStyle(&value) && value >= 1 && value <= 2)
        out += value == 1 ? "<w:vertAlign w:val=\"superscript\"/>" : "<w:vertAlign w:val=\"subscript\"/>";
    if (rtl)
        out += "<w:rtl/>";
    // An unformatted style gives an empty string rather than an empty element, so callers can
    // append the result without a test.
    return out.empty() ? out : "<w:rPr>" + out + "</w:rPr>";
}

void ModelWriter::WriteRunText(std::u16string_view text, std::u16string_view element, const std::string& properties,
    bool deleted, std::string& out)
{
    // Empty text writes no run at all, so its properties go with it.
    if (text.empty())
        return;
    out += "<w:r>" + properties;
    const char* open = deleted ? "<w:delText xml:space=\"preserve\">" : "<w:t xml:space=\"preserve\">";
    const char* close = deleted ? "</w:delText>" : "</w:t>";
    bool inText = false;
    // Breaks and tabs are siblings of w:t, not children, so the open text element is closed before
    // each of them and once more at the end of the run. Text of "a", a tab and "b" becomes a w:t,
    // a w:tab and a second w:t in one w:r.
    auto leaveText = [&] {
        if (inText)
            out += close;
        inText = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        const char* empty = nullptr;
        // The source element decides first: a run read from a special hyphen or a break writes
        // that element once for each character it holds, whatever the character is, and w:cr goes
        // out as w:br. Otherwise the character chooses, and a plain one leaves empty null.
        if (element == u"softHyphen")
            empty = "<w:softHyphen/>";
        else if (element == u"noBreakHyphen")
            empty = "<w:noBreakHyphen/>";
        else if (element == u"br" || element == u"cr")
            empty = "<w:br/>";
        else if (c == 9)
            empty = "<w:tab/>";
        else if (c == 10 || c == 11 || c == 13 || (c == 0x2028 && element.empty()))
            // A run of the model's own (read from a DOC file, or typed)
            // holds a line break as U+2028; a package's w:t keeps it.
            empty = "<w:br/>";
        else if (c == 12)
            empty = "<w:br w:type=\"page\"/>";
        else if (c == 14)
            empty = "<w:br w:type=\"column\"/>";
        if (empty) {
            leaveText();
            out += empty;
            continue;
        }
        // The control characters still here have no place in XML 1.0 text, not even as references,
        // so they are dropped.
        if (c < 32)
            continue;
        if (!inText)
            out += open;
        inText = true;
        size_t length = 1;
        // A high surrogate goes to the escaper together with the unit after it, so that a
        // character beyond U+FFFF is handed over whole.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
            length = 2;
        DOCXPackageSkeleton::EscapeXML(out, text.substr(i, length));
        i += length - 1;
    }
    leaveText();
    out += "</w:r>";
}

void ModelWriter::WriteTextRun(TextRunBase& run, std::string& out, bool mainStory)
{
    std::u16string_view text = run.GetText_()->View();
    std::u16string_view element;
    // A run read from a package keeps the element it came from, and that element's local name lets
    // a symbol or special hyphen go out as the same kind of element. A run without such a source
    // leaves the name empty.
    if (auto* source = DynamicCast<DOCXDocumentObject>(run.GetDOCXRunContent())) {
        if (XMLTag* tag = source->GetElement())
            element = XMLNamespaceScope::LocalName(tag->NameView());
    }
    if (run.IsKind(NodeKind::HiddenTextRun) || run.IsDeleted()) {
        // Deleted text: a tracked deletion when the run has its record
        // (inside the insertion that brought it, if any), else hidden text.
        if (run.m_pTrackDeleteInfo_) {
            if (run.m_pTrackInsertInfo)
                out += "<w:ins" + RevisionAttributes(*run.m_pTrackInsertInfo) + ">";
            out += "<w:del" + RevisionAttributes(*run.m_pTrackDeleteInfo_) + ">";
            // The true argument selects w:delText, which the format asks for in place of w:t
            // inside w:del.
            WriteRunText(text, element, RunProperties(run, false), true, out);
            out += "</w:del>";
            if (run.m_pTrackInsertInfo)
                out += "</w:ins>";
        } else if (!run.IsDeleted()) {
            // A hidden run that is not deleted is written with w:vanish. A run flagged as deleted
            // that has no deletion record adds nothing to the output.
            WriteRunText(text, element, RunProperties(run, true), false, out);
        }
        // This text is not split at markers. Those that fall inside it are written before the next
        // leaf or at the end of the paragraph.
        return;
    }
    std::string properties = RunProperties(run, false);
    std::string inserted;
    if (run.m_pTrackInsertInfo) {
        inserted = "<w:ins" + RevisionAttributes(*run.m_pTrackInsertInfo) + ">";
        out += inserted;
    }
    if (element == u"sym") {
        // A symbol keeps its character code and font.
        String* font = nullptr;
        // Held in a local so that the style made for an unformatted run outlives the font lookup.
        RefPtr<CharacterStyle> empty = CharacterStyle::Create(&run);
        CharacterStyle* style = run.GetCharacterStyle() ? run.GetCharacterStyle() : empty.get();
        style->GetFontName(&font, true);
        for (char16_t c : text) {
            // A UTF-16 unit fits four hex digits, so U+F0B7 becomes F0B7. The characters get a run
            // each, as a w:sym holds a single code.
            char code[8];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
            out += "<w:r>" + properties + "<w:sym w:font=\"" + ModelEscaped(font) + "\" w:char=\"" + code
                + "\"/></w:r>";
        }
    } else if (!mainStory || m_nextMarker >= m_markers.size()) {
        // Outside the main story, or once no marker is left, the text goes out in one piece.
        WriteRunText(text, element, properties, false, out);
    } else {
        // Split where a bookmark or comment starts or ends inside the run.
        uint32_t offset = run.GetGlyphOffset();
        // Each round writes the markers due at the current position, then the text up to the next
        // one. For a run at glyph 100 with ten characters and a marker at 104, that is characters
        // 0 to 3, the marker, then characters 4 to 9. The sum counts one glyph per UTF-16 unit.
        size_t from = 0;
        while (from < text.size()) {
            FlushMarkers(offset + static_cast<uint32_t>(from), true, out);
            size_t to = text.size();
            // The lower bound of from + 1 makes each round use up at least one character, so the
            // loop ends. A marker exactly at the run's end is not handled here but by whatever is
            // written next.
            if (m_nextMarker < m_markers.size() && m_markers[m_nextMarker].offset < offset + text.size())
                to = std::max<size_t>(from + 1, m_markers[m_nextMarker].offset - offset);
            WriteRunText(text.substr(from, to - from), element, properties, false, out);
            from = to;
        }
    }
    if (!inserted.empty())
        out += "</w:ins>";
}

void ModelWriter::WriteField(Quv_Field& field, std::string& out, uint32_t depth, bool mainStory)
{
    FieldContent* result = field.GetResult();
    // A field at the limit writes nothing and is counted in the report. Depth grows by one for
    // each table cell and each field result entered on the way down.
    if (depth >= kModelWriterMaxNesting) {
        ++m_report.nestingCut;
        return;
    }
    Ref<String> instructions = field.GetInstructionsText();
    if (const FormCheckBox* box = field.GetCheckBox()) {
        // The box's form data as read, in its run's formatting.
        std::string properties;
        if (CharacterStyle* style = field.GetCheckBoxStyle())
            properties = StyleProperties(*style, false, false);
        out += "<w:r>" + properties + "<w:fldChar w:fldCharType=\"begin\"><w:ffData>";
        if (box->name)
            out += "<w:name w:val=\"" + ModelEscaped(box->name.get()) + "\"/>";
        if (box->enabled)
            out += "<w:enabled/>";
        // calcOnExit and checked have three states: 1 or 0 when the model holds a value, and no
        // element when it does not, so that unset is not turned into off.
        if (box->hasCalcOnExit)
            out += std::string("<w:calcOnExit w:val=\"") + (box->calcOnExit ? "1" : "0") + "\"/>";
        out += "<w:checkBox>";
        // A size of zero means that the box follows the size of its text.
        out += box->size ? "<w:size w:val=\"" + std::to_string(box->size) + "\"/>" : std::string("<w:sizeAuto/>");
        out += std::string("<w:default w:val=\"") + (box->defaultChecked ? "1" : "0") + "\"/>";
        if (box->hasChecked)
            out += std::string("<w:checked w:val=\"") + (box->checked ? "1" : "0") + "\"/>";
        out += "</w:checkBox></w:ffData></w:fldChar></w:r>";
    } else {
        out += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
    }
    // A complex field is a chain of runs: begin, instruction, separate, result, end. The end run
    // is written even when there is no result, because an unclosed field would take in the text
    // after it.
    out += "<w:r><w:instrText xml:space=\"preserve\">" + ModelEscaped(instructions.get())
        + "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    if (result) {
        // The result's paragraphs run on inside this paragraph.
        for (uint32_t i = 0; i < result->GetObjectCount(); ++i) {
            // Children other than paragraphs are skipped, since a w:p cannot hold blocks such as
            // tables.
            BaseChildObject1* child = result->GetObjectEx(i);
            if (child && child->IsParagraph())
                WriteLeaves(*child, out, depth + 1, mainStory);
        }
    }
    out += "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

void ModelWriter::WriteNote(FootEndNote& note, std::string& out)
{
    bool endnote = note.GetEndnote();
    // This id ties the reference in the text to the entry in the notes part, so both are built
    // from the one string.
    std::string id = ModelNumber(m_nextNoteID++);
    std::string kind = endnote ? "endnote" : "footnote";
    out += "<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:" + kind + "Reference w:id=\"" + id
        + "\"/></w:r>";
    std::string entry = "<w:" + kind + " w:id=\"" + id + "\">";
    std::string mark = "<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:" + kind + "Ref/></w:r>";
    // Every block of the note; its number mark leads its first paragraph
    // (a paragraph of its own before a leading table).
    bool marked = false;
    // The entry grows apart from out and joins its part's string at the end. Its blocks go through
    // the body's own writers with mainStory false, so they are not recorded in m_blocks and need
    // no markers.
    if (NoteContent* content = note.GetNoteContent(false)) {
        for (uint32_t i = 0; i < content->GetObjectCount(); ++i) {
            BaseChildObject1* block = content->GetObjectEx(i);
            if (block && block->IsParagraph()) {
                WriteParagraph(static_cast<Paragraph1&>(*block), entry, 1, false, std::string(),
                    marked ? std::string_view() : std::string_view(mark));
                marked = true;
            } else if (block && block->IsTable()) {
                if (!marked)
                    entry += "<w:p>" + mark + "</w:p>";
                marked = true;
                WriteTable(static_cast<Table1&>(*block), entry, 1, false);
            }
        }
    }
    // A note without content, or with neither paragraph nor table in it, still gets a paragraph
    // that holds its mark.
    if (!marked)
        entry += "<w:p>" + mark + "</w:p>";
    entry += "</w:" + kind + ">";
    (endnote ? m_endnotes : m_footnotes) += entry;
}

void ModelWriter::WriteCommentReference(CommentReference& reference, std::string& out, bool mainStory)
{
    // A reference is left out when its comment has no id in m_commentIDs or when it stands outside
    // the main story.
    auto* comment = dynamic_cast<CommentX*>(reference.m_pComment_.get());
    auto found = comment ? m_commentIDs.find(comment) : m_commentIDs.end();
    if (!mainStory || found == m_commentIDs.end())
        return;
    std::string id = ModelNumber(found->second);
    // The range's start comes from the markers, which WriteLeaf flushes before it calls this. The
    // end goes in front of the reference run, so the reference is not part of the range.
    out += "<w:commentRangeEnd w:id=\"" + id + "\"/><w:r><w:commentReference w:id=\"" + id + "\"/></w:r>";
}

bool ModelWriter::WritePicture(InlineItem& item, std::string& out)
{
    // Each gap on the way to the bytes (no image, no attributes, no data) returns false before a
    // number or a relationship id is taken. WriteLeaf then counts the picture as not written.
    auto* image = dynamic_cast<KelmoImage*>(item.GetGraphic());
    ImageAttributes1* attributes = image ? image->GetImageAttributes() : nullptr;
    Data* bytes = attributes ? attributes->GetData() : nullptr;
    if (!bytes || bytes->IsEmpty())
        return false;
    const char* extension = nullptr;
    switch (attributes->m_type) {
    case ImageAttributes1::kImageJPEG:
        extension = "jpeg";
        break;
    case ImageAttributes1::kImagePNG:
        extension = "png";
        break;
    case ImageAttributes1::kImageGIF:
        extension = "gif";
        // Tells Write to declare the gif extension among the content types.
        m_usesGIF = true;
        break;
    default:
        return false;
    }
    // One number serves the file name, the drawing's id and its shown name. Each call stores a
    // part of its own, even for bytes written before.
    uint32_t number = m_nextPicture++;
    std::string file = "media/image" + ModelNumber(number) + "." + extension;
    std::string id = "rId" + ModelNumber(m_nextRelationship++);
    // The part's name counts from the package root, while the relationship's target is relative to
    // the word folder, so just this one has the prefix.
    m_extraParts.emplace_back(
        "word/" + file, std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()));
    m_relationships.push_back({ id, std::string(kModelRelationshipType) + "image", file, false });
    // Displayed size in EMU (635 a twip), at least one twip each way.
    int64_t cx = static_cast<int64_t>(std::clamp(attributes->GetWidth(), 1, 31680 * 4)) * 635;
    // An inch is 1440 twips, and 1440 * 635 = 914400 EMU. The upper bound of 126720 twips stands
    // for 88 inches.
    int64_t cy = static_cast<int64_t>(std::clamp(attributes->GetHeight(), 1, 31680 * 4)) * 635;
    std::string extent = "cx=\"" + ModelNumber(cx) + "\" cy=\"" + ModelNumber(cy) + "\"";
    std::string name = "Picture " + ModelNumber(number);
    out += "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " + extent
        + "/><wp:docPr id=\"" + ModelNumber(number) + "\" name=\"" + name + "\""
        + (attributes->GetDescription() ? " descr=\"" + ModelEscaped(attributes->GetDescription()) + "\""
                                        : std::string())
        + "/><a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
          "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
          "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr "
          "id=\"0\" "
          "name=\""
        + name + "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + id
        + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext "
        + extent
        + "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
          "</a:graphic></wp:inline></w:drawing></w:r>";
    return true;
}

void ModelWriter::WriteLeaf(BaseChildObject1& leaf, std::string& out, uint32_t depth, bool mainStory)
{
    // Markers due at or before this leaf go in front of it. WriteTextRun handles those that fall
    // inside a run.
    if (mainStory)
        FlushMarkers(leaf.GetGlyphOffset(), true, out);
    switch (leaf.GetKind()) {
    case NodeKind::TextRun:
    case NodeKind::HiddenTextRun:
        WriteTextRun(static_cast<TextRunBase&>(leaf), out, mainStory);
        break;
    case NodeKind::Field:
        WriteField(static_cast<Quv_Field&>(leaf), out, depth, mainStory);
        break;
    case NodeKind::FootEndNote:
        // Notes hold no notes of their own.
        if (mainStory)
            WriteNote(static_cast<FootEndNote&>(leaf), out);
        break;
    case NodeKind::CommentReference:
        WriteCommentReference(static_cast<CommentReference&>(leaf), out, mainStory);
        break;
    case NodeKind::PageBreak:
        out += "<w:r><w:br w:type=\"page\"/></w:r>";
        break;
    case NodeKind::ColumnBreak:
        out += "<w:r><w:br w:type=\"column\"/></w:r>";
        break;
    case NodeKind::InlineItem:
        if (!WritePicture(static_cast<InlineItem&>(leaf), out))
            ++m_report.pictures;
        break;
    case NodeKind::ObjectAnchor:
        // Floating items and lines are not written; the report's counters tell the caller how many
        // were left out.
        ++m_report.floatingItems;
        break;
    case NodeKind::Line:
        ++m_report.lines;
        break;
    default:
        break;
    }
}

void ModelWriter::WriteLeaves(BaseChildObject1& container, std::string& out, uint32_t depth, bool mainStory)
{
    for (uint32_t i = 0; i < container.GetObjectCount(); ++i) {
        BaseChildObject1* child = container.GetObjectEx(i);
        // Deleted text stays as a tracked deletion; other deleted objects go.
        if (child
            && (!child->IsDeleted() || child->IsKind(NodeKind::TextRun) || child->IsKind(NodeKind::HiddenTextRun)))
            WriteLeaf(*child, out, depth, mainStory);
    }
}

// ---- Blocks ----

// A framed paragraph's "w:framePr": lengths in twips, words only for the
// values the model holds.
std::string FrameProperties(const DocumentTextFrameProperties& frame)
{
    // Turns a model value into its word, counting from first; a value outside the list gives an
    // empty string, and the attribute is then left out. With first 1, a horizontal alignment of 3
    // picks "center" and 0 picks nothing.
    auto word = [](int32_t value, std::initializer_list<std::string_view> names, int32_t first) -> std::string {
        if (value < first || value - first >= static_cast<int32_t>(names.size()))
            return {};
        return std::string(names.begin()[value - first]);
    };
    auto attribute = [](std::string& out, std::string_view name, const std::string& value) {
        if (!value.empty())
            out += " w:" + std::string(name) + "=\"" + value + "\"";
    };
    // Held to the signed 16-bit range, about 22.75 inches either way.
    auto twips = [](double inches) { return ModelNumber(std::clamp(ModelTwips(inches), -32768, 32767)); };
    std::string out;
    if (frame.GetAnchorLock())
        out += " w:anchorLock=\"1\"";
    attribute(out, "dropCap", word(frame.GetDropCapType(), { "drop", "margin" }, 0));
    // Values that a reader assumes anyway are left out: one line here, and an automatic height and
    // zero spaces or offsets below.
    if (frame.GetLines() != 1)
        attribute(out, "lines", ModelNumber(frame.GetLines()));
    if (frame.GetHasWidth())
        attribute(out, "w", twips(frame.GetWidth()));
    if (frame.GetHeight() != 0)
        attribute(out, "h", twips(frame.GetHeight()));
    if (frame.GetHeightRuleType() != DocumentTextFrameProperties::kHeightAuto)
        attribute(out, "hRule", word(frame.GetHeightRuleType(), { "atLeast", "auto", "exact" }, 0));
    if (frame.GetHSpace() != 0)
        attribute(out, "hSpace", twips(frame.GetHSpace()));
    if (frame.GetVSpace() != 0)
        attribute(out, "vSpace", twips(frame.GetVSpace()));
    attribute(out, "wrap", word(frame.GetWrapType(), { "around", "auto", "none", "notBeside", "through", "tight" }, 0));
    attribute(out, "hAnchor", word(frame.GetHAnchor(), { "margin", "page", "text" }, 0));
    attribute(out, "vAnchor", word(frame.GetVAnchor(), { "margin", "page", "text" }, 0));
    if (frame.GetX() != 0)
        attribute(out, "x", twips(frame.GetX()));
    attribute(out, "xAlign", word(frame.GetXAlign(), { "left", "right", "center", "inside", "outside" }, 1));
    if (frame.GetY() != 0)
        attribute(out, "y", twips(frame.GetY()));
    attribute(out, "yAlign", word(frame.GetYAlign(), { "top", "bottom", "center", "inside", "outside", "inline" }, 1));
    return "<w:framePr" + out + "/>";
}

void ModelWriter::WriteParagraphProperties(
    Paragraph1& paragraph, std::string& out, const std::string& sectionProperties)
{
    // Keeps the style made for an unstyled paragraph alive until the method returns, since style
    // then points at it. The children written below follow the schema's order for w:pPr, from
    // w:keepNext to w:sectPr, and a new one has to fit into that order.
    RefPtr<DocumentParagraphStyle> empty;
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    if (!style) {
        empty = DocumentParagraphStyle::Create(&paragraph);
        style = empty.get();
    }
    std::string properties;
    bool flag = false;
    if (style->GetKeepNext(&flag) && flag)
        properties += "<w:keepNext/>";
    if (style->GetKeepLines(&flag) && flag)
        properties += "<w:keepLines/>";
    if (style->GetPageBreakBefore(&flag) && flag)
        properties += "<w:pageBreakBefore/>";
    if (DocumentTextFrameProperties* frame = style->GetTextFrameProperties())
        properties += FrameProperties(*frame);
    // Written both ways when the style reports it, so that an explicit "off" survives. The flags
    // above go out just when they are true.
    if (style->GetWidowControl(&flag))
        properties += flag ? "<w:widowControl/>" : "<w:widowControl w:val=\"0\"/>";
    // The format has levels 0 to 8. A level outside that range counts as "not in a list", and the
    // paragraph's own indents are then written further down.
    int32_t level = ParagraphListNumbering::GetListIndentLevel(paragraph);
    bool inList = level >= 0 && level <= 8;
    if (inList)
        properties += "<w:numPr><w:ilvl w:val=\"" + ModelNumber(level) + "\"/><w:numId w:val=\""
            + ModelNumber(ListNumberID(paragraph, level)) + "\"/></w:numPr>";
    if (paragraph.GetRTLB3() == 1)
        properties += "<w:bidi/>";
    // Margins inherit through a chain of parents, and a side counts as specified when any link of
    // the chain has its bit. The value itself is then read from the nearest object. With null
    // margins the test is false, so the reads behind it are not reached.
    auto specified = [](MarginInfo* margins, uint16_t bit) {
        for (MarginInfo* m = margins; m; m = m->GetParentMarginInfo()) {
            if (m->HasBits(bit))
                return true;
        }
        return false;
    };
    MarginInfo* margins = style->GetMarginInfo();
    std::string spacing;
    if (specified(margins, MarginInfo::kTop))
        spacing += " w:before=\"" + ModelNumber(ModelTwips(margins->GetTopMargin())) + "\"";
    if (specified(margins, MarginInfo::kBottom))
        spacing += " w:after=\"" + ModelNumber(ModelTwips(margins->GetBottomMargin())) + "\"";
    if (LineSpacing* line = style->GetLineSpacing()) {
        switch (line->GetLineSpacingType()) {
        case LineSpacing::kMultiple:
            // Multiples are written in 240ths of a line, so 1.5 gives 360. The clamp stops at 100
            // lines, and the cast drops a remaining fraction.
            spacing += " w:line=\""
                + ModelNumber(static_cast<int64_t>(std::clamp(line->GetMultipler(), 0.0, 100.0) * 240))
                + "\" w:lineRule=\"auto\"";
            break;
        case LineSpacing::kExactly:
        case LineSpacing::kAtLeast:
            // Exact and at-least heights are in twentieths of a point: 14 points give 280, and the
            // limit of 1584 points gives 31680.
            spacing += " w:line=\""
                + ModelNumber(static_cast<int64_t>(std::clamp(line->GetPointSize(), 0.0, 1584.0) * 20))
                + "\" w:lineRule=\"" + (line->GetLineSpacingType() == LineSpacing::kExactly ? "exact" : "atLeast")
                + "\"";
            break;
        default:
            break;
        }
    }
    if (!spacing.empty())
        properties += "<w:spacing" + spacing + "/>";
    // A list paragraph takes its indents from its list level.
    std::string indents;
    if (!inList) {
        if (specified(margins, MarginInfo::kLeft))
            indents += " w:left=\"" + ModelNumber(ModelTwips(margins->GetLeftMargin())) + "\"";
        if (specified(margins, MarginInfo::kRight))
            indents += " w:right=\"" + ModelNumber(ModelTwips(margins->GetRightMargin())) + "\"";
        double first = 0;
        if (style->GetFirstLineOffset(&first)) {
            // Both attributes are unsigned, so the sign picks between them: -0.25 inches is
            // written as w:hanging 360 and 0.25 inches as w:firstLine 360.
            int32_t twips = ModelTwips(first);
            indents += twips < 0 ? " w:hanging=\"" + ModelNumber(-static_cast<int64_t>(twips)) + "\""
                                 : " w:firstLine=\"" + ModelNumber(twips) + "\"";
        }
    }
    if (!indents.empty())
        properties += "<w:ind" + indents + "/>";
    // The package's paragraphs all take its one default style, so the flag
    // stands as the model resolves it.
    if (style->GetNoSpaceWhenAdjacentSameStyle(&flag) && flag)
        properties += "<w:contextualSpacing/>";
    int32_t alignment = 0;
    if (style->GetAlignment(&alignment)) {
        static constexpr std::string_view kAlignments[] = { "", "center", "right", "both", "distribute" };
        // Alignment 0 and values past 4 add nothing and leave the paragraph at the reader's
        // default.
        if (alignment >= 1 && alignment <= 4)
            properties += "<w:jc w:val=\"" + std::string(kAlignments[alignment]) + "\"/>";
    }
    // The mark's own formatting, which its runs do not share, as its looks
    // resolve (the runs' are written so too).
    if (RefPtr<CharacterStyle> mark = paragraph.CreateMarkStyle())
        properties += StyleProperties(*mark, false, false);
    // The schema puts w:sectPr after the mark's w:rPr, hence its place at the end.
    properties += sectionProperties;
    if (!properties.empty())
        out += "<w:pPr>" + properties + "</w:pPr>";
}

void ModelWriter::WriteParagraph(Paragraph1& paragraph, std::string& out, uint32_t depth, bool mainStory,
    const std::string& sectionProperties, std::string_view leadingRuns)
{
    if (mainStory)
        m_blocks.push_back(&paragraph);
    out += "<w:p>";
    WriteParagraphProperties(paragraph, out, sectionProperties);
    out += leadingRuns;
    WriteLeaves(paragraph, out, depth, mainStory);
    if (mainStory) {
        // Marks before the paragraph mark close here; the last paragraph
        // takes every mark left.
        uint32_t end = paragraph.GetGlyphOffset() + paragraph.GetGlyphLength();
        // For a paragraph at glyph 40 with 10 glyphs, end is 50: markers up to 49 are written
        // here, and one at 50 waits for what follows. The test for end > 0 keeps the unsigned
        // subtraction from wrapping.
        bool last = &paragraph == m_lastParagraph;
        FlushMarkers(last ? std::numeric_limits<uint32_t>::max() : end - (end > 0 ? 1 : 0), true, out);
    }
    out += "</w:p>";
}

void ModelWriter::WriteTable(Table1& table, std::string& out, uint32_t depth, bool mainStory)
{
    if (depth >= kModelWriterMaxNesting) {
        // Too deep to nest: every paragraph inside follows the one before,
        // found without recursion.
        ++m_report.nestingCut;
        // Each entry holds a node and the index of its next child, which yields the paragraphs in
        // the order a recursive walk would.
        std::vector<std::pair<BaseChildObject1*, uint32_t>> stack { { &table, 0 } };
        while (!stack.empty()) {
            // next refers into the vector. It is advanced before emplace_back, which may move the
            // entries and leave the reference dangling, so it must not be used after that call.
            auto& [node, next] = stack.back();
            if (next >= node->GetObjectCount()) {
                stack.pop_back();
                continue;
            }
            BaseChildObject1* child = node->GetObjectEx(next++);
            if (!child)
                continue;
            if (!child->IsParagraph()) {
                stack.emplace_back(child, 0);
                continue;
            }
            // BindModelBlocks will meet a w:p here and needs an entry for it; null leaves the
            // flattened paragraph unlinked.
            if (mainStory)
                m_blocks.push_back(nullptr);
            out += "<w:p>";
            // mainStory is false here even for body text, so notes and comment references inside
            // are left out, and markers wait until something later flushes them.
            WriteLeaves(*child, out, depth, false);
            out += "</w:p>";
        }
        return;
    }
    // The table is recorded before its rows, and each row before its cells' content, to match the
    // order in which BindModelBlocks meets the elements.
    if (mainStory)
        m_blocks.push_back(&table);
    // The grid is as wide as the widest row: a row wider than the table's
    // columns widens the grid rather than overflowing it.
    uint32_t columns = table.GetGridEntryCount();
    // A table with three grid entries and a row of two cells, each spanning two columns, gets a
    // grid of four.
    for (uint32_t r = 0; r < table.GetObjectCount(); ++r) {
        BaseChildObject1* row = table.GetObjectEx(r);
        uint32_t span = 0;
        for (uint32_t c = 0; row && c < row->GetObjectCount(); ++c) {
            auto* cell = dynamic_cast<TableCell1*>(row->GetObjectEx(c));
            // The same bound of 1 to 64 is applied when the cells are written, so a cell takes as
            // many columns there as it is counted for here.
            span += cell ? std::max<uint32_t>(1, std::min<uint32_t>(cell->GetColSpan(), 64)) : 1;
        }
        columns = std::max(columns, span);
    }
    out += "<w:tbl><w:tblPr>" + TablePositionXML(table.GetTableProperties()) + "<w:tblW w:w=\"0\" w:type=\"auto\"/>";
    // The schema wants w:bidiVisual before w:tblW, so it is inserted in front of the text just
    // appended. That holds as long as this literal equals the one above and nothing is appended
    // between the two.
    if (table.GetRTLB3() == 1)
        out.insert(out.size() - std::string_view("<w:tblW w:w=\"0\" w:type=\"auto\"/>").size(), "<w:bidiVisual/>");
    out += "<w:tblLayout w:type=\"autofit\"/></w:tblPr><w:tblGrid>";
    for (uint32_t c = 0; c < columns; ++c) {
        // Columns past the model's entries get 2310 twips, about 1.6 inches.
        int32_t width = table.HasColumnEntry(c) ? table.GetColumnWidthTWIPSEx(c, false) : 2310;
        out += "<w:gridCol w:w=\"" + ModelNumber(std::clamp(width, 0, 31680)) + "\"/>";
    }
    out += "</w:tblGrid>";
    for (uint32_t r = 0; r < table.GetObjectCount(); ++r) {
        auto* row = dynamic_cast<TableRow1*>(table.GetObjectEx(r));
        if (!row)
            continue;
        if (mainStory)
            m_blocks.push_back(row);
        out += "<w:tr>";
        if (row->GetHeightSpecified() || row->GetRepeatsAsHeader()) {
            out += "<w:trPr>";
            if (row->GetHeightSpecified())
                out += "<w:trHeight w:val=\"" + ModelNumber(std::clamp(ModelTwips(row->GetHeight()), 0, 31680))
                    + "\" w:hRule=\"" + (row->GetHeightExact() ? "exact" : "atLeast") + "\"/>";
            if (row->GetRepeatsAsHeader())
                out += "<w:tblHeader/>";
            out += "</w:trPr>";
        }
        // Grid columns taken so far in this row. It turns cells into grid positions for the border
        // lookup and shows at the end how many columns are still open.
        uint32_t used = 0;
        for (uint32_t c = 0; c < row->GetObjectCount(); ++c) {
            auto* cell = dynamic_cast<TableCell1*>(row->GetObjectEx(c));
            if (!cell)
                continue;
            uint32_t span = std::max<uint32_t>(1, std::min<uint32_t>(cell->GetColSpan(), 64));
            uint32_t firstColumn = used;
            used += span;
            std::string properties;
            if (cell->GetWidthSpecified()) {
                // A percentage is held as a fraction from 0 to 1 and written in fiftieths of a
                // percent, so 0.5 gives 2500 and the full width 5000.
                if (cell->GetWidthIsPercentage())
                    properties += "<w:tcW w:w=\""
                        + ModelNumber(std::lround(std::clamp(cell->GetWidthPercentage(), 0.0, 1.0) * 5000))
                        + "\" w:type=\"pct\"/>";
                else
                    properties += "<w:tcW w:w=\"" + ModelNumber(std::clamp(cell->GetWidthTWIPS(), 0, 31680))
                        + "\" w:type=\"dxa\"/>";
            }
            if (span > 1)
                properties += "<w:gridSpan w:val=\"" + ModelNumber(span) + "\"/>";
            // The format spells a vertical merge as a chain: the top cell says "restart" and the
            // cells under it carry a bare w:vMerge. The covered cells are still written, which
            // keeps the row's grid columns in place.
            if (cell->GetMergedWithCellAbove())
                properties += "<w:vMerge/>";
            else if (cell->GetRowSpan() > 1)
                properties += "<w:vMerge w:val=\"restart\"/>";
            properties += CellBorders(table, r, firstColumn, used - 1);
            properties += CellShading(*cell);
            out += "<w:tc>";
            if (!properties.empty())
                out += "<w:tcPr>" + properties + "</w:tcPr>";
            // This is where depth grows for tables: one nested in the cell starts a level deeper.
            WriteBlocks(*cell, out, depth + 1, mainStory);
            // A cell ends with a paragraph.
            BaseChildObject1* last = cell->GetObjectCount() ? cell->GetObjectEx(cell->GetObjectCount() - 1) : nullptr;
            if (!last || !last->IsParagraph()) {
                // The format requires the closing w:p, for instance after a nested table or in an
                // empty cell. It has no model paragraph, hence the null entry.
                if (mainStory)
                    m_blocks.push_back(nullptr);
                out += "<w:p/>";
            }
            out += "</w:tc>";
        }
        // A short row gets empty cells up to the grid's width.
        for (; used < columns; ++used) {
            // BindModelBlocks meets the filler's w:p as well; without this entry the links after
            // it would shift by one.
            if (mainStory)
                m_blocks.push_back(nullptr);
            out += "<w:tc><w:p/></w:tc>";
        }
        out += "</w:tr>";
    }
    out += "</w:tbl>";
}

void ModelWriter::WriteBlocks(BaseChildObject1& container, std::string& out, uint32_t depth, bool mainStory)
{
    // Serves cells, headers and footers. The sections' own blocks are walked by Write, which has
    // section properties to place. Children that are neither paragraph nor table are passed over.
    for (uint32_t i = 0; i < container.GetObjectCount(); ++i) {
        BaseChildObject1* child = container.GetObjectEx(i);
        if (!child)
            continue;
        if (child->IsParagraph())
            WriteParagraph(static_cast<Paragraph1&>(*child), out, depth, mainStory, std::string());
        else if (child->IsTable())
            WriteTable(static_cast<Table1&>(*child), out, depth, mainStory);
    }
}

std::string ModelWriter::HeaderFooterReferences(Section1& section)
{
    static constexpr struct {
        int32_t slot;
        bool header;
        std::string_view type;
    } kSlots[] = { { Section1::kDefaultHeader, true, "default" }, { Section1::kEvenHeader, true, "even" },
        { Section1::kFirstHeader, true, "first" }, { Section1::kDefaultFooter, false, "default" },
        { Section1::kEvenFooter, false, "even" }, { Section1::kFirstFooter, false, "first" } };
    std::string out;
    for (const auto& slot : kSlots) {
        HeaderFooter1* container = section.GetHeaderFooter(slot.slot);
        // A container repeating an earlier section's is inherited by the
        // reader without a reference of its own.
        if (!container || container->GetInheritFrom())
            continue;
        // Written apart from the body, at depth 1 and with mainStory false, so it takes part in
        // neither the markers nor the block links. Lists used in it do join m_lists.
        std::string content;
        WriteBlocks(*container, content, 1, false);
        // A header or footer part has to hold at least one block.
        if (content.empty())
            content = "<w:p/>";
        // The counters run over the whole document, not per section: if the first section used
        // header1 to header3, the next one starts at header4.xml.
        std::string file = slot.header ? "header" + ModelNumber(m_nextHeader++) + ".xml"
                                       : "footer" + ModelNumber(m_nextFooter++) + ".xml";
        std::string id = "rId" + ModelNumber(m_nextRelationship++);
        // The part, its relationship and its content type belong together, and the reference added
        // below has to carry the relationship's id.
        m_extraParts.emplace_back("word/" + file, DOCXPackageSkeleton::SetupHeaderFooter(slot.header, content));
        m_relationships.push_back(
            { id, std::string(kModelRelationshipType) + (slot.header ? "header" : "footer"), file, false });
        m_overrides.push_back(
            { "word/" + file, std::string(kModelContentType) + (slot.header ? "header+xml" : "footer+xml") });
        out += std::string(slot.header ? "<w:headerReference" : "<w:footerReference") + " w:type=\""
            + std::string(slot.type) + "\" r:id=\"" + id + "\"/>";
    }
    return out;
}

std::string ModelWriter::SectionProperties(Section1& section)
{
    static constexpr std::string_view kBreaks[] = { "continuous", "nextColumn", "nextPage", "evenPage", "oddPage" };
    // References come first in w:sectPr, and the children after them keep the schema's order.
    // Building them also creates the header and footer parts, so this method is to run once per
    // section.
    std::string out = "<w:sectPr>" + HeaderFooterReferences(section);
    int32_t breakType = section.GetBreakType();
    out += "<w:type w:val=\"" + std::string(kBreaks[breakType >= 0 && breakType <= 4 ? breakType : 0]) + "\"/>";
    RefPtr<PaperInfo> paper = section.GetPaperInfo();
    out += "<w:pgSz w:w=\"" + ModelNumber(std::clamp(ModelTwips(paper->GetWidth()), 1, 31680)) + "\" w:h=\""
        + ModelNumber(std::clamp(ModelTwips(paper->GetHeight()), 1, 31680)) + "\""
        + (paper->GetPortrait() ? "" : " w:orient=\"landscape\"") + "/>";
    RefPtr<MarginInfo> margins = section.GetMarginInfo();
    // Top and bottom margins may be negative, which in the format fixes where the text starts
    // whatever the header's height. Side margins and distances are unsigned, so they stop at 0.
    auto margin = [](double inches) { return ModelNumber(std::clamp(ModelTwips(inches), -31680, 31680)); };
    auto distance = [](double inches) { return ModelNumber(std::clamp(ModelTwips(inches), 0, 31680)); };
    out += "<w:pgMar w:top=\"" + margin(margins->GetTopMargin_()) + "\" w:right=\""
        + distance(margins->GetRightMargin_()) + "\" w:bottom=\"" + margin(margins->GetBottomMargin_()) + "\" w:left=\""
        + distance(margins->GetLeftMargin_()) + "\" w:header=\"" + distance(section.GetHeaderDistance())
        + "\" w:footer=\"" + distance(section.GetFooterDistance()) + "\" w:gutter=\""
        + distance(section.GetGutterMargin()) + "\"/>";
    // A section with decimal numbers that run on from the one before gets no w:pgNumType, as a
    // reader assumes both.
    const bool pageFormat = section.GetPageNumberFormat() != Section1::kDecimalPageNumbers;
    if (section.GetPageNumberRestart() || pageFormat) {
        out += "<w:pgNumType";
        if (pageFormat) {
            const std::u16string_view name = DOCXListReader::ListTypeToNumFmt(section.GetPageNumberFormat());
            out += " w:fmt=\"" + std::string(name.begin(), name.end()) + "\"";
        }
        if (section.GetPageNumberRestart())
            out += " w:start=\"" + ModelNumber(std::min<uint32_t>(section.GetPageNumber(), 0x7FFF)) + "\"";
        out += "/>";
    }
    // The count is held to 1 to 45, and w:num is written from two columns up.
    uint32_t columns = std::clamp<uint32_t>(section.GetColumnCount(), 1, 45);
    out += "<w:cols w:space=\"" + distance(section.GetColumnSpacing()) + "\""
        + (columns > 1 ? " w:num=\"" + ModelNumber(columns) + "\"" : std::string())
        + (section.GetColumnSep() ? " w:sep=\"1\"" : "") + "/>";
    if (section.GetDifferentFirstPage())
        out += "<w:titlePg/>";
    if (section.GetRTLB3() == 1)
        out += "<w:bidi/>";
    // The section's line grid, or a pitch of 18 pt that places nothing.
    static constexpr std::string_view kGrids[] = { "", "lines", "linesAndChars", "snapToChars" };
    const SectionGridInfo* grid = section.GetGridInfo();
    const int32_t gridType = grid ? grid->GetGridType() : 0;
    const double pitch = grid ? grid->GetLinePitch() : 0;
    // The pitch is in points: 18 / 72 inches * 1440 = 360 twips. The same 360 is used when there
    // is no grid or its pitch is not a positive finite number.
    const int32_t twips = pitch > 0 && std::isfinite(pitch) ? std::clamp(ModelTwips(pitch / 72), 1, 31680) : 360;
    out += "<w:docGrid"
        + (gridType >= 1 && gridType <= 3 ? " w:type=\"" + std::string(kGrids[gridType]) + "\"" : std::string())
        + " w:linePitch=\"" + ModelNumber(twips) + "\"" + CharSpaceAttribute(grid) + "/></w:sectPr>";
    return out;
}

DOCXCreatorDocumentIterator1::Parts ModelWriter::Write()
{
    CollectMarkers();
    DocumentContent* content = m_document.GetDocumentContent();
    std::string body;
    uint32_t sections = content->GetObjectCount();
    std::string finalProperties;
    // The last paragraph has to be known before the walk, because WriteParagraph gives it all the
    // markers that remain. It stays null when the body ends in a table, and leftover markers are
    // then written after the last block.
    if (sections) {
        BaseChildObject1* section = content->GetObjectEx(sections - 1);
        uint32_t count = section ? section->GetObjectCount() : 0;
        BaseChildObject1* lastChild = count ? section->GetObjectEx(count - 1) : nullptr;
        if (lastChild && lastChild->IsParagraph())
            m_lastParagraph = lastChild;
    }
    for (uint32_t s = 0; s < sections; ++s) {
        auto* section = dynamic_cast<Section1*>(content->GetObjectEx(s));
        if (!section)
            continue;
        // Made before the section's blocks, so its header and footer parts take their relationship
        // ids ahead of what the body adds.
        std::string properties = SectionProperties(*section);
        bool last = s + 1 == sections;
        uint32_t count = section->GetObjectCount();
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = section->GetObjectEx(i);
            if (!child)
                continue;
            // A section ends in its last paragraph's properties.
            bool closing = !last && i + 1 == count && child->IsParagraph();
            // In the format, the properties of each section but the last sit in its final
            // paragraph, while those of the last one stand at the end of w:body. Hence the string
            // is passed on for a closing paragraph and is empty for the others.
            if (child->IsParagraph())
                WriteParagraph(static_cast<Paragraph1&>(*child), body, 0, true, closing ? properties : std::string());
            else if (child->IsTable())
                WriteTable(static_cast<Table1&>(*child), body, 0, true);
        }
        BaseChildObject1* lastChild = count ? section->GetObjectEx(count - 1) : nullptr;
        if (!last && (!lastChild || !lastChild->IsParagraph())) {
            // A section ending in a table closes in a paragraph of its own.
            m_blocks.push_back(nullptr);
            body += "<w:p><w:pPr>" + properties + "</w:pPr></w:p>";
        }
        if (last)
            finalProperties = properties;
    }
    // Marks past the last paragraph (a model without one).
    FlushMarkers(std::numeric_limits<uint32_t>::max(), true, body);
    // A model without a usable last section gets an A4 page: 11906 by 16838 twips are 210 by 297
    // mm.
    if (finalProperties.empty())
        finalProperties = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";

    // The walk is over and the side tables are complete. Each part made from here on adds its
    // relationship and content type as it is made, and these two lists are turned into parts after
    // that.
    DOCXCreatorDocumentIterator1::Parts parts;
    parts.emplace_back("word/document.xml",
        std::string(DOCXPackageSkeleton::kDeclaration) + "<w:document" + DOCXPackageSkeleton::NineDeclarations()
            + "><w:body>" + body + finalProperties + "</w:body></w:document>");
    // Optional parts appear when the walk gave them content, so a plain document has no numbering,
    // notes or comments part.
    if (!m_lists.empty()) {
        parts.emplace_back("word/numbering.xml", NumberingPart());
        m_relationships.push_back({ "rId" + ModelNumber(m_nextRelationship++),
            std::string(kModelRelationshipType) + "numbering", "numbering.xml" });
        m_overrides.push_back({ "word/numbering.xml", std::string(kModelContentType) + "numbering+xml" });
    }
    if (!m_footnotes.empty()) {
        parts.emplace_back(
            "word/footnotes.xml", DOCXPackageSkeleton::DoSetupFootEndnotes("footnotes", "footnote", m_footnotes));
        m_relationships.push_back({ "rId" + ModelNumber(m_nextRelationship++),
            std::string(kModelRelationshipType) + "footnotes", "footnotes.xml" });
        m_overrides.push_back({ "word/footnotes.xml", std::string(kModelContentType) + "footnotes+xml" });
    }
    if (!m_endnotes.empty()) {
        parts.emplace_back(
            "word/endnotes.xml", DOCXPackageSkeleton::DoSetupFootEndnotes("endnotes", "endnote", m_endnotes));
        m_relationships.push_back({ "rId" + ModelNumber(m_nextRelationship++),
            std::string(kModelRelationshipType) + "endnotes", "endnotes.xml" });
        m_overrides.push_back({ "word/endnotes.xml", std::string(kModelContentType) + "endnotes+xml" });
    }
    if (!m_commentIDs.empty()) {
        std::string comments = std::string(DOCXPackageSkeleton::kDeclaration) + "<w:comments"
            + DOCXPackageSkeleton::NineDeclarations() + ">";
        // Goes through the model's list rather than the map, whose order is unspecified, and takes
        // the ids from the map so that they match those in the body.
        for (const Ref<CommentX>& comment : m_document.GetComments()) {
            auto found = m_commentIDs.find(comment.get());
            if (found == m_commentIDs.end())
                continue;
            String* author = m_document.GetAuthor(comment->GetAuthorIndex());
            comments += "<w:comment w:id=\"" + ModelNumber(found->second) + "\" w:author=\""
                + (author ? ModelEscaped(author) : std::string("Unknown")) + "\"";
            // Only initials of the comment's own: without them a reader
            // takes the author's, as the model does.
            if (String* initials = comment->GetStoredInitials())
                comments += " w:initials=\"" + ModelEscaped(initials) + "\"";
            std::string date = ModelDate(comment->GetTimestamp());
            if (!date.empty())
                comments += " w:date=\"" + date + "\"";
            comments += ">";
            // One paragraph per line of the text.
            std::u16string_view text = comment->GetText() ? comment->GetText()->View() : std::u16string_view();
            size_t from = 0;
            // The do loop gives an empty comment its one paragraph. For "a", a line feed and "b",
            // the lines start at 0 and 2 and make two paragraphs. For "a" and a line feed, the
            // next start equals the length, so no empty paragraph is added at the end.
            do {
                size_t to = text.find_first_of(u"\r\n", from);
                std::u16string_view line = text.substr(from, to == std::u16string_view::npos ? to : to - from);
                comments += "<w:p>";
                // An empty line adds no run, which leaves a bare w:p.
                WriteRunText(line, {}, std::string(), false, comments);
                comments += "</w:p>";
                from = to == std::u16string_view::npos ? to : to + 1;
            } while (from != std::u16string_view::npos && from <= text.size() && from < text.size());
            comments += "</w:comment>";
        }
        parts.emplace_back("word/comments.xml", comments + "</w:comments>");
        m_relationships.push_back({ "rId" + ModelNumber(m_nextRelationship++),
            std::string(kModelRelationshipType) + "comments", "comments.xml" });
        m_overrides.push_back({ "word/comments.xml", std::string(kModelContentType) + "comments+xml" });
    }
    // Even pages show the even headers and footers, and paragraph spaces
    // add up, only where the settings say so. The part is always written:
    // readers add up the spaces of a package without settings.
    {
        const bool evenOdd = content->GetDifferentOddEvenHeaders();
        const bool spacesAdded = content->GetParagraphSpacesAdded();
        // The sense is turned round here: the model says that lines before breaks are justified,
        // the format's flag that they are not.
        const bool breaksKept = !content->GetJustifiesLinesBeforeBreaks();
        const std::string compat = std::string(spacesAdded ? "<w:doNotUseHTMLParagraphAutoSpacing/>" : "")
            + (breaksKept ? "<w:doNotExpandShiftReturn/>" : "");
        parts.emplace_back("word/settings.xml",
            std::string(DOCXPackageSkeleton::kDeclaration) + "<w:settings" + DOCXPackageSkeleton::NineDeclarations()
                + ">" + (evenOdd ? "<w:evenAndOddHeaders/>" : "")
                + (compat.empty() ? "" : "<w:compat>" + compat + "</w:compat>") + "</w:settings>");
        m_relationships.push_back({ "rId" + ModelNumber(m_nextRelationship++),
            std::string(kModelRelationshipType) + "settings", "settings.xml" });
        m_overrides.push_back({ "word/settings.xml", std::string(kModelContentType) + "settings+xml" });
    }
    parts.insert(parts.end(), m_extraParts.begin(), m_extraParts.end());
    // Text the package sizes nowhere else, empty paragraphs' marks among it,
    // keeps the size the model's defaults give it.
    uint32_t defaultHalfPoints = 22;
    double defaultSize = 0;
    // A default of 10 points gives 20 half-points. Without a usable size the 22 above remains,
    // which is 11 points. The clamp allows 1 to 1638 points.
    if (CharacterStyle* defaults = m_document.GetDocumentDefaultCharacterStyle();
        defaults && defaults->GetFontSize(&defaultSize, false) && std::isfinite(defaultSize) && defaultSize > 0)
        defaultHalfPoints = static_cast<uint32_t>(std::clamp(std::round(defaultSize * 2), 2.0, 3276.0));
    parts.emplace_back("word/styles.xml", DOCXPackageSkeleton::SetupStyles(defaultHalfPoints));
    parts.emplace_back("word/fontTable.xml", DOCXPackageSkeleton::SetupFontTable());
    // Has to come after the last addition to m_relationships; an entry added later would not reach
    // the package.
    parts.emplace_back(
        "word/_rels/document.xml.rels", DOCXPackageSkeleton::SetupMainDocumentRelationships(m_relationships));
    // Both this part and the content types are put at the front, the latter second, so the list
    // begins with [Content_Types].xml, followed by _rels/.rels.
    parts.emplace(parts.begin(), "_rels/.rels", DOCXPackageSkeleton::SetupRelationships());
    std::string types = DOCXPackageSkeleton::SetupContentTypes(m_overrides);
    // Relies on SetupContentTypes giving at least one Default element: without one, find returns
    // npos and insert throws.
    if (m_usesGIF)
        types.insert(types.find("<Default "), "<Default Extension=\"gif\" ContentType=\"image/gif\"/>");
    parts.emplace(parts.begin(), "[Content_Types].xml", std::move(types));
    return parts;
}

// Links the model's body blocks, in the order they were written, to the
// elements of the main part read back (paragraphs, tables, rows; the
// paragraphs written for no model paragraph are passed over).
void BindModelBlocks(DOCXDocument& package, const std::vector<BaseChildObject1*>& blocks)
{
    // If the part, its tree or the body is missing, nothing is linked and the model's objects stay
    // as they were.
    DOCXPart* part = package.GetMainDocumentPart();
    XMLDocument* tree = part ? part->GetXMLDocument() : nullptr;
    XMLTag* body = tree ? part->Find(tree->GetRootTag(), u"body") : nullptr;
    if (!body)
        return;
    // Index into blocks. It moves on by one for each w:p, w:tbl and w:tr met, in step with the
    // entries the writer made for them.
    size_t next = 0;
    struct Frame {
        XMLTag* tag;
        uint32_t index;
    };
    std::vector<Frame> stack { { body, 0 } };
    while (!stack.empty() && next < blocks.size()) {
        Frame& frame = stack.back();
        if (frame.index >= frame.tag->GetSubTagCount()) {
            stack.pop_back();
            continue;
        }
        XMLTag* child = frame.tag->GetSubTag(frame.index++);
        std::u16string_view name = XMLNamespaceScope::LocalName(child->NameView());
        // A w:p is not entered, so paragraphs nested in its content do not use up entries. A null
        // entry is counted but links nothing.
        if (name == u"p") {
            if (BaseChildObject1* block = blocks[next++]) {
                if (auto* paragraph = dynamic_cast<Paragraph1*>(block))
                    paragraph->SetDOCXDocumentObject(DOCXDocumentObject::Create(tree, child).get());
            }
        } else if (name == u"tbl" || name == u"tr") {
            // The object's real type picks the setter. Tables and rows are entered next, as is
            // w:tc, which has no entry of its own. Other elements, such as w:tblPr and w:sectPr,
            // are passed over.
            BaseChildObject1* block = blocks[next++];
            if (auto* table = dynamic_cast<Table1*>(block))
                table->SetDOCXDocumentObject(DOCXDocumentObject::Create(tree, child).get());
            else if (auto* row = dynamic_cast<TableRow1*>(block))
                row->SetDOCXTableRow(DOCXDocumentObject::Create(tree, child).get());
            stack.push_back({ child, 0 });
        } else if (name == u"tc") {
            stack.push_back({ child, 0 });
        }
    }
}

} // namespace

// Gives the bare parts, with no package built and no model object linked. Without a report from
// the caller, a local one takes the counts, so the writer can count without a null test.
DOCXCreatorDocumentIterator1::Parts DOCXCreatorDocumentIterator1::WriteParts(Document1& document, Report* report)
{
    Report local;
    ModelWriter writer(document, report ? *report : local);
    return writer.Write();
}

// Writes the parts, makes a package of them and links the model's body blocks to its elements. The
// writer is kept until the end because its block list and theme flag are needed after writing.
Ref<DOCXDocument> DOCXCreatorDocumentIterator1::CreatePackage(Document1& document, Report* report)
{
    Report local;
    ModelWriter writer(document, report ? *report : local);
    Parts parts = writer.Write();
    Ref<DOCXDocument> package = DOCXPackageSkeleton::PackageFromParts(parts);
    // The flag is final once Write has returned. A theme that the package already has is kept.
    if (writer.UsesTheme() && package->GetThemeCount() == 0)
        package->CreateTheme(0);
    // The block list and the package have to come from the same Write, or objects would be linked
    // to the wrong elements.
    BindModelBlocks(*package, writer.Blocks());
    return package;
}

} // namespace kelmo
