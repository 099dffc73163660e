/*
 * Builds the document model from a package's element trees. ReadDocument makes one ContentReader,
 * whose Run loads theme fonts, lists, styles, settings and comments, walks the body from blocks
 * down to runs, and then settles what needs the finished text: auto spacing, note numbers, comment
 * and bookmark positions. The reader keeps its place in member state (tree, scope, paragraph,
 * offset, open fields, revisions). Notes, headers, footers and text boxes go through the same
 * methods, so they set the state they disturb aside and put it back afterwards.
 */
#include "Engine/DOCXReaderWriter/DOCXContentReader.h"

#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXLimits.h"
#include "Engine/DOCX/DOCXNumbering.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCXReaderWriter/DOCXAltChunkText.h"
#include "Engine/DOCXReaderWriter/DOCXDrawingReader.h"
#include "Engine/DOCXReaderWriter/DOCXPropertyReader.h"
#include "Engine/DOCXReaderWriter/DOCXListReader.h"
#include "Engine/DOCXReaderWriter/DOCXTableReader.h"
#include "Engine/DOCXReaderWriter/DOCXReaderLimits.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Tree/DocumentBookmark.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHyperlink.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphAutoSpacing.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/Date.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

constexpr std::u16string_view kContentW = OpenXMLNamespaces::kWordprocessingML;
constexpr std::u16string_view kContentMC = OpenXMLNamespaces::kMarkupCompatibility;
constexpr std::u16string_view kContentR = OpenXMLNamespaces::kRelationships;
constexpr char16_t kObjectReplacement = 0xFFFC;
constexpr char16_t kLineSeparator = 0x2028;

using ContentProps = DOCXPropertyReader;

// Seconds since 1970 of "YYYY-MM-DDTHH:MM:SS" (a zone suffix is taken as
// UTC); false for anything else.
bool ParseRevisionDate(std::u16string_view text, double* seconds)
{
    // Reads count decimal digits from position at and checks the bounds itself, which lets the
    // year be read before the length is tested. A sign or a blank fails, and *out is written on
    // success alone.
    auto digits = [&](size_t at, size_t count, int* out) {
        if (at + count > text.size())
            return false;
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return false;
            value = value * 10 + (text[i] - u'0');
        }
        *out = value;
        return true;
    };
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!digits(0, 4, &year) || text.size() < 10 || text[4] != u'-' || !digits(5, 2, &month) || text[7] != u'-'
        || !digits(8, 2, &day))
        return false;
    // A bare date of ten characters is midnight. Once there is more, a T and a full HH:MM:SS are
    // required: 2024-05-01T10:30 fails, while what follows the nineteenth character is not looked
    // at.
    if (text.size() > 10) {
        if (text[10] != u'T' || text.size() < 19 || !digits(11, 2, &hour) || text[13] != u':' || !digits(14, 2, &minute)
            || text[16] != u':' || !digits(17, 2, &second))
            return false;
    }
    // A second of 60 passes, as a leap second is written, and rolls over into the next minute in
    // the sum below.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    // Days from civil (proleptic Gregorian).
    int y = year - (month <= 2 ? 1 : 0);
    // The year is counted from March, so that a leap day falls at its end. For 1970-01-01, y is
    // 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives day 0, as
    // it must.
    int era = y / 400;
    int yoe = y - era * 400;
    int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    double days = static_cast<double>(era) * 146097 + doe - 719468;
    *seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

// Reads an unsigned decimal id of at most ten digits. Ten digits cannot overflow the 64-bit value,
// so the range is tested once at the end: 4294967295 passes and 4294967296 fails. Null, empty,
// signed or spaced text fails and leaves *out as it was, which is why callers set it to 0 first.
bool ParseContentId(const String* text, uint32_t* out)
{
    if (!text || text->IsEmpty() || text->Length() > 10)
        return false;
    uint64_t value = 0;
    for (char16_t unit : text->View()) {
        if (unit < u'0' || unit > u'9')
            return false;
        value = value * 10 + (unit - u'0');
    }
    if (value > UINT32_MAX)
        return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

// The text of a "w:t" (or "w:delText") as the walker counts it.
Ref<String> CountedTextOf(const XMLTag& text)
{
    // An override takes the place of the parsed text and is returned as it stands, whatever
    // xml:space says.
    if (String* edited = text.GetCTextOverride())
        return Ref<String>(*edited);
    RefPtr<String> space = text.GetUnquotedAttributeValue(KSTR("xml:space"));
    bool preserve = space && space->View() == u"preserve";
    return preserve ? text.GetCTextWithLeadingWhitespace(true) : text.GetCText(true);
}

// The text of a note's or a comment's paragraphs (the element's "w:p"
// children), one line each: text, tabs and breaks as the text view shows
// them. The scope is the element's, the element entered.
void StoryTextOf(XMLNamespaceScope& scope, XMLTag& element, std::u16string* text)
{
    // A flag and not a test for empty text, so that an empty first paragraph still gets its line:
    // an empty paragraph followed by one holding A gives a line separator and then A.
    bool first = true;
    for (uint32_t i = 0; i < element.GetSubTagCount(); ++i) {
        XMLTag* p = element.GetSubTag(i);
        if (!DOCXNameIsW(scope, *p, u"p"))
            continue;
        if (!first)
            text->push_back(kLineSeparator);
        first = false;
        // A glyph without a branch below adds nothing. The no-break hyphen becomes a plain hyphen
        // here, whereas ReadRun keeps it as U+2011 in the document's own text.
        DOCXParagraphWalker::Walk(scope, p, [&](const DOCXParagraphWalker::Item& item) {
            using Glyph = DOCXParagraphWalker::Glyph;
            if (item.kind == DOCXParagraphWalker::ItemKind::kText)
                *text += CountedTextOf(*item.tag)->View();
            else if (item.glyph == Glyph::kTab || item.glyph == Glyph::kPositionTab)
                text->push_back(u'\t');
            else if (item.glyph == Glyph::kBreak || item.glyph == Glyph::kCarriageReturn)
                text->push_back(kLineSeparator);
            else if (item.glyph == Glyph::kNoBreakHyphen)
                text->push_back(u'-');
            return true;
        });
    }
}

// One field between its begin and end characters. Entries stay on the stack from one paragraph to
// the next, because a field may begin in one and end in another, while the model node is given up
// at the end of the paragraph it began in.
struct FieldEntry {
    // The model's field while its paragraph is read; none after.
    Quv_Field* field = nullptr;
    // Gathered from w:instrText up to the separator, possibly over several runs, and handed to the
    // field in one piece.
    std::u16string instructions;
    bool separated = false;
    // Tells the end character whether the separator put a result paragraph on m_targets that has
    // to come off again.
    bool pushedTarget = false;
};

// A bookmark noted while reading. Its ends are kept as a paragraph and an offset inside it, since
// a paragraph's place in the document is settled once the whole text is read; Run turns them into
// document offsets.
struct PendingBookmark {
    uint32_t id;
    RefPtr<String> name;
    Paragraph1* startParagraph;
    uint32_t startOffset;
    // Null until the end mark is met. If it stays null, the bookmark has no extent and sits at its
    // start.
    Paragraph1* endParagraph = nullptr;
    uint32_t endOffset = 0;
};

// Reads one package into one document. Much of its member data is the current reading position. A
// method that starts another story has to save and restore the members it disturbs, or the
// paragraph that waits would go on with the wrong tree, scope, offset or open fields.
class ContentReader {
public:
    ContentReader(DOCXDocument& package, Document1& document)
        : m_package(package),
          m_document(document),
          m_content(*document.GetDocumentContent())
    {
    }

    bool Run();

private:
    // ---- Blocks ----
    void ReadBlocks(XMLTag& parent, DocumentObjectContainer1* container, uint32_t depth, bool body);
    void ImportAltChunks(XMLTag& parent, uint32_t depth);
    std::optional<std::vector<std::u16string>> AltChunkParagraphs(XMLTag& chunk, std::string& leftOut);
    void ReadBlock(XMLTag& child, DocumentObjectContainer1* container, uint32_t depth, bool body);
    Paragraph1* ReadParagraph(XMLTag& p, DocumentObjectContainer1& container);
    // The mark's own formatting (its "w:rPr"), as the paragraph's initial
    // character style: its runs do not take it, its mark and text typed
    // into it do.
    void ReadMarkProperties(Paragraph1& paragraph, XMLTag& pPr);
    // Notes the sides of the paragraph whose "w:spacing" leaves them to the
    // program ("w:beforeAutospacing", "w:afterAutospacing"), its own or else
    // its style's.
    void NoteAutoSpacing(Paragraph1& paragraph, XMLTag* pPr);
    // The mark's tracked insertion or deletion and the formatting before a
    // tracked paragraph change.
    void ReadParagraphRevisions(Paragraph1& paragraph, XMLTag& pPr);
    // The paragraph a container shows when its element holds none (the
    // container makes it on first ask) gets a new empty "w:p" of its own
    // before `before` (none: at the end), so that what is typed there
    // reaches the part. The part stays as read until an edit marks it.
    void GiveShownParagraphElement(XMLTag& parent, XMLTag* before, DocumentObjectContainer1& container);
    void ReadTable(XMLTag& tbl, DocumentObjectContainer1& container, uint32_t depth);
    void ReadCellWidth(TableCell1& cell, XMLTag& width);
    void ReadTableRow(XMLTag& tr, Table1& table, bool trustGrid, uint32_t depth, uint64_t& widestRow);
    void ReadTableCell(XMLTag& tc, TableRow1& row, bool trustGrid, uint32_t depth, uint64_t& rowColumns);
    void ForEachSeenThrough(
        XMLTag& parent, std::u16string_view local, uint32_t depth, const std::function<void(XMLTag&, uint32_t)>& take);
    // Grid columns a row leaves out before and after its cells.
    // ---- Paragraph content ----
    void ReadInline(XMLTag& parent, uint32_t depth);
    void ReadRun(XMLTag& r, bool rubyAllowed = true);
    void ReadRubyBase(XMLTag& ruby);
    void ReadHyperlink(XMLTag& link, uint32_t depth);
    void ReadSimpleField(XMLTag& field, uint32_t depth);
    // length: what the walker counts for the mark (a check box's 1).
    void ReadFieldCharacter(XMLTag& fldChar, uint32_t length, CharacterStyle* runStyle);
    void ReadCheckBox(Quv_Field& field, XMLTag& fldChar, CharacterStyle* runStyle);
    void FinishFieldNode(FieldEntry& entry);
    void CloseParagraphFields();
    // Where new nodes go: the result paragraph of the innermost link or field being read, or the
    // paragraph itself when there is none.
    Paragraph1* Target() const { return m_targets.empty() ? m_paragraph : m_targets.back(); }
    void Add(RefPtr<BaseChildObject1> node, uint32_t length);
    void FlushText(std::u16string& text, CharacterStyle* style, XMLTag& run);
    RefPtr<Quv_TrackChangeInfo> ReadRevision(XMLTag& tag);
    void ReadBookmark(XMLTag& tag, bool start);
    void ReadNoteContent(FootEndNote& note, XMLTag& reference, bool endnote);
    void ReadComments();
    void ReadComment(CommentReference& reference, XMLTag& item);
    // ---- Sections ----
    // setupOnly: the page set-up alone, no headers or footers (a former
    // set-up read from a tracked change).
    void ApplySection(Section1& section, XMLTag& sectPr, bool setupOnly = false);
    // Hands read the former properties a tracked change of props holds
    // (the change's element inside props, and the properties element name
    // inside it), in their own scope; nothing without one.
    void ReadFormerProperties(XMLTag& props, std::u16string_view change, std::u16string_view name,
        const std::function<void(XMLTag& old)>& read);
    void ReadHeaderFooter(Section1& section, int32_t slot, const String& id);
    void InheritHeadersFooters(Section1& section);

    DOCXDocument& m_package;
    Document1& m_document;
    DocumentContent& m_content;
    DOCXPropertyReader::StyleMap m_styles;
    // The style of a paragraph that names none; none without one.
    NamedStyle* m_defaultParagraphStyle = nullptr;
    DOCXListReader::ListMap m_lists;
    // The part being read and its scope.
    RefPtr<XMLDocument> m_tree;
    XMLNamespaceScope m_scope;
    // False in notes, headers and footers. Bookmarks and comments are recorded for the main story
    // alone, and link ids are looked up in m_partRelationships when this is false.
    bool m_mainStory = true;
    // Drawings of the part being read; text boxes being read, nested.
    std::unique_ptr<DOCXDrawingReader::Context> m_drawings;
    // A text box does not change m_mainStory, so this counter is what keeps the bookmarks and
    // comments inside it out of the main text's lists. ReadTextBox also uses it to bound nesting.
    uint32_t m_textBoxDepth = 0;
    void ReadTextBox(XMLTag& content, KelmoGraphicObjectBase& shape);
    // Text boxes of the drawing being read: read once its node is in the
    // paragraph, so that their text belongs to this document.
    std::vector<std::pair<XMLTag*, Ref<KelmoGraphicObjectBase>>> m_pendingTextBoxes;
    // The current section and the body's container for the next block.
    Section1* m_section = nullptr;
    // The paragraph being read and its offset so far.
    Paragraph1* m_paragraph = nullptr;
    // Counted in glyphs. Deleted text adds 0, and so does the node of a link or simple field,
    // while the runs inside it add their own length. The count runs on for the whole paragraph,
    // even while nodes go into a field's result.
    uint32_t m_offset = 0;
    // The length the walker gives to each item of the paragraph being read. ReadRun goes by it, so
    // that offsets in the model agree with the walker's.
    std::unordered_map<const XMLTag*, uint32_t> m_counted;
    // A stack. Links, simple fields and separated fields push the paragraph that takes their
    // result, and the stack is emptied at the end of the paragraph.
    std::vector<Paragraph1*> m_targets;
    std::vector<FieldEntry> m_fields;
    RefPtr<Relationships> m_partRelationships;
    // The insertions and deletions around the content being read, innermost last. A non-empty
    // m_deletes is also what makes text hidden.
    std::vector<RefPtr<Quv_TrackChangeInfo>> m_inserts;
    std::vector<RefPtr<Quv_TrackChangeInfo>> m_deletes;
    // The former formatting of the run being read; none when unchanged.
    CharacterStyle* m_formerRunStyle = nullptr;
    uint64_t m_maxChangeNumber = 0;
    bool m_anyChange = false;
    // Notes in reading order, for their positions.
    std::vector<FootEndNote*> m_notes;
    // The paragraphs whose spacing before or after is left to the program.
    std::vector<ParagraphAutoSpacing> m_autoSpacing;
    // Each style's own auto spacing sides.
    DOCXPropertyReader::AutoSpacingMap m_styleAutoSpacing;
    // Note elements read, and the nesting of note stories (notes in notes
    // are not read).
    std::unordered_set<const XMLTag*> m_readNotes;
    uint32_t m_noteDepth = 0;
    std::unordered_map<const DOCXFootEndnotes*, RefPtr<Relationships>> m_noteRelationships;
    // The part of the story being read outside the main part (a header or
    // footer), for its drawings after a note; none in the main part.
    RefPtr<String> m_currentPartName;
    // The comments part's tree and its "w:comment" elements by id (the
    // first of an id).
    RefPtr<XMLDocument> m_commentsTree;
    std::unordered_map<uint32_t, XMLTag*> m_comments;
    // Where each comment range of the main text starts (the first of an
    // id), and the comments read, placed once the text is read.
    std::unordered_map<uint32_t, std::pair<Paragraph1*, uint32_t>> m_commentStarts;
    // Holds the comments until PlaceComments, as their offsets need the finished text.
    std::vector<std::pair<uint32_t, Ref<CommentX>>> m_readComments;
    void ReadCommentRangeStart(XMLTag& tag);
    void PlaceComments();
    // Bookmarks of the main text.
    std::vector<PendingBookmark> m_bookmarks;
    // Maps an id to an index in m_bookmarks and not to a pointer, because the vector moves its
    // entries as it grows.
    std::unordered_map<uint32_t, size_t> m_bookmarkIds;
    std::unordered_set<std::u16string> m_bookmarkNames;
    // Header and footer parts read, by name.
    std::unordered_map<std::u16string, RefPtr<XMLDocument>> m_parts;
    // Counts the parts asked for, not the references to them: a part named by five sections counts
    // once.
    uint32_t m_partReads = 0;
    // For each slot, the header or footer last in force, whether a section's own or inherited, for
    // the next section to take over. Null until some section has one.
    HeaderFooter1* m_previous[Section1::kSlotCount] = {};
};

// The order matters: lists come before the styles that refer to them, styles before the paragraphs
// that name them, comments before the references that look them up, and the steps that need
// offsets last. False means that there is no root or no w:body; in the second case the document
// has already been given its fonts, styles and settings.
bool ContentReader::Run()
{
    XMLDocument* mainTree = m_package.GetMainPartXMLDocument();
    XMLTag* root = mainTree ? mainTree->GetRootTag() : nullptr;
    if (!root)
        return false;
    m_tree = mainTree;
    // One drawing context serves the whole read. It starts at the main part; reading a note,
    // header or footer turns it to that part and then back.
    m_drawings = std::make_unique<DOCXDrawingReader::Context>(
        DOCXSetupShapeHelper::Create(m_package, m_package.GetMainPartName()));
    m_drawings->setup->GetScope().AddDocument(mainTree);
    // The callback just queues the text box. ReadRun empties the queue once the drawing's node has
    // been added.
    m_drawings->setup->SetTextBoxReader([this](XMLTag& content, KelmoGraphicObjectBase& shape) {
        m_pendingTextBoxes.emplace_back(&content, Ref<KelmoGraphicObjectBase>(shape));
    });
    // Runs that name the theme's fonts ("minorHAnsi", "majorHAnsi") resolve
    // through the document; without these names they fall to the office
    // default face.
    if (DOCXTheme* theme = m_package.GetDOCXTheme()) {
        if (String* body = theme->GetBodyFontName(); body && body->Length())
            m_document.SetThemeBodyFontName_(RefPtr<String>(body));
        if (String* heading = theme->GetHeadingFontName(); heading && heading->Length())
            m_document.SetThemeHeadingFontName_(RefPtr<String>(heading));
    }
    DOCXListReader::ReadLists(m_package, m_lists);
    DOCXPropertyReader::ReadStyles(
        m_package, m_document, m_styles, &m_lists, &m_defaultParagraphStyle, &m_styleAutoSpacing);
    // Files of the compatibility modes before 15 (and files that name none)
    // lay their tables out a cell margin left of their indent.
    int64_t compatibilityMode = 0;
    if (XMLDocument* settings = m_package.GetSettingsXMLDocument()) {
        if (XMLTag* settingsRoot = settings->GetRootTag()) {
            // A scope of its own for the settings part, because m_scope must still be empty when
            // the main part's root is entered below.
            XMLNamespaceScope scope;
            scope.Enter(*settingsRoot);
            if (XMLTag* compat = scope.FindSubTag(*settingsRoot, kContentW, u"compat")) {
                scope.Enter(*compat);
                for (uint32_t i = 0, n = compat->GetSubTagCount(); i < n; ++i) {
                    XMLTag* setting = compat->GetSubTag(i);
                    if (setting
                        && XMLNamespaceScope::LocalName(setting->NameView()) == u"doNotUseHTMLParagraphAutoSpacing")
                        m_content.SetParagraphSpacesAdded_(ContentProps::GetToggle(scope, *setting));
                    // Stored the other way round: with the setting on, lines before breaks are not
                    // justified.
                    if (setting && XMLNamespaceScope::LocalName(setting->NameView()) == u"doNotExpandShiftReturn")
                        m_content.SetJustifiesLinesBeforeBreaks_(!ContentProps::GetToggle(scope, *setting));
                    if (!setting || XMLNamespaceScope::LocalName(setting->NameView()) != u"compatSetting")
                        continue;
                    // Of several compatibilityMode settings the last one that reads as a number
                    // counts. Other names are passed over.
                    RefPtr<String> name = DOCXPropertyReader::GetAttribute(scope, *setting, u"name");
                    int64_t mode = 0;
                    if (name && name->View() == u"compatibilityMode"
                        && DOCXPropertyReader::GetNumber(scope, *setting, u"val", &mode))
                        compatibilityMode = mode;
                }
                scope.Leave();
            }
            if (XMLTag* evenOdd = scope.FindSubTag(*settingsRoot, kContentW, u"evenAndOddHeaders"))
                m_content.SetDifferentOddEvenHeaders_(ContentProps::GetToggle(scope, *evenOdd));
            // Its presence alone turns tracking on.
            if (scope.FindSubTag(*settingsRoot, kContentW, u"trackRevisions"))
                m_document.SetTrackChangesEnabled(true);
        }
    }
    // Mode 0 is left when the settings are absent or name no mode, and it counts as older than 15:
    // no mode and mode 14 give true, mode 15 gives false.
    m_content.SetTablesOutdentedByCellMargin_(compatibilityMode < 15);
    ReadComments();
    m_scope.Enter(*root);
    XMLTag* body = m_scope.FindSubTag(*root, kContentW, u"body");
    if (!body)
        return false;
    // The first section has to exist before a block is read, since ReadBlocks puts the body's
    // content into m_section.
    m_section = m_content.NewSection_(BaseChildObject1::kAppend);
    m_scope.Enter(*body);
    // Done on the tree before the blocks are read, so that ReadBlock meets the imported text as
    // ordinary paragraphs and needs no case for chunks.
    ImportAltChunks(*body, 0);
    ReadBlocks(*body, m_section, 0, true);
    // The body's own w:sectPr describes the last section; ReadBlock has applied the earlier ones
    // at the paragraphs that end them. Without it the last section still takes over the headers
    // and footers of the one before.
    XMLTag* sectPr = m_scope.FindSubTag(*body, kContentW, u"sectPr");
    if (sectPr)
        ApplySection(*m_section, *sectPr);
    else
        InheritHeadersFooters(*m_section);
    // A last section left empty by a break on the body's last paragraph:
    // that paragraph's mark comes back and the section goes.
    uint32_t sections = m_content.GetObjectCount();
    // With three sections and the third empty, index 2 is deleted and the last paragraph of index
    // 1 gets back the end marker that ReadBlock took away. A lone empty section is kept and gets a
    // paragraph of its own in the other branch.
    if (sections > 1 && m_section->GetObjectCount() == 0) {
        m_content.DeleteObject(sections - 1);
        auto* previous = static_cast<Section1*>(m_content.GetObjectEx(sections - 2));
        if (auto* last = dynamic_cast<Paragraph1*>(previous->GetLastObject()))
            last->SetHasEndMarker_(true);
    } else {
        GiveShownParagraphElement(*body, sectPr, *m_section);
    }
    m_scope.Leave();
    m_scope.Leave();
    // Runs after the body, when the list of paragraphs is complete and the setting on added
    // spacing is known. The list holds plain pointers, so the paragraphs must still be in the
    // document here.
    ApplyParagraphAutoSpacing(m_autoSpacing, m_content.GetParagraphSpacesAdded());
    m_content.ClearCache();
    // Two numberings run side by side, one over both kinds of note and one within a kind.
    // Footnote, endnote, footnote gives 0, 1, 2 for the first and 0, 0, 1 for the second.
    uint32_t counts[2] = {};
    for (size_t i = 0; i < m_notes.size(); ++i) {
        m_notes[i]->SetIndex_(static_cast<uint32_t>(i));
        m_notes[i]->SetNoteIndex_(counts[m_notes[i]->IsEndnote() ? 1 : 0]++);
    }
    PlaceComments();
    for (const PendingBookmark& pending : m_bookmarks) {
        Ref<DocumentBookmark> bookmark = DocumentBookmark::Create();
        bookmark->SetID(pending.id);
        bookmark->SetName(pending.name.get());
        // Offsets are asked for now that the text is complete. A start 20 glyphs into a paragraph
        // at 100 gives 120; if the end works out at 118, the bookmark is stored as 120 to 120.
        uint32_t start = pending.startParagraph->GetGlyphOffset() + pending.startOffset;
        uint32_t end = pending.endParagraph ? pending.endParagraph->GetGlyphOffset() + pending.endOffset : start;
        bookmark->SetStartGlyphOffset(start);
        bookmark->SetEndGlyphOffset(std::max(start, end));
        m_content.AddBookmark_(std::move(bookmark));
    }
    // A new change must not reuse a number read from the file, so the next one is one past the
    // largest: 7 gives 8. At the largest 32-bit value it stays there and does not wrap to 0. The
    // flag tells a file with change number 0 from one without numbered changes, where the
    // document's own counter is left alone.
    if (m_anyChange)
        m_document.SetNextTrackChangeNumber(
            m_maxChangeNumber >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(m_maxChangeNumber + 1));
    return true;
}

// Works together with ReadBlock, which comes back here for content controls, custom XML and
// alternate content with depth one higher. The body flag goes down with it, so a section break
// inside a content control still switches m_section.
void ContentReader::ReadBlocks(XMLTag& parent, DocumentObjectContainer1* container, uint32_t depth, bool body)
{
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        XMLTag& child = *parent.GetSubTag(i);
        // The body's container changes at each section break.
        ReadBlock(child, body ? m_section : container, depth, body);
    }
}

// A chunk the body imports from a part of another format ("altChunk")
// becomes the paragraphs of its text in the tree, where it stood, and is
// read and saved as they are (its formatting is not kept); one of a
// format not read stays as it is, and is said to be left out.
void ContentReader::ImportAltChunks(XMLTag& parent, uint32_t depth)
{
    if (depth >= DOCXReaderLimits::kMaxBlockDepth)
        return;
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        XMLTag& child = *parent.GetSubTag(i);
        if (DOCXNameIsW(m_scope, child, u"p"))
            continue;
        // A chunk may stand inside a content control or a table cell, so other elements are
        // searched too, with their scope entered for the name tests. Paragraphs were passed over
        // above, as a chunk is a block and not part of one.
        if (!DOCXNameIsW(m_scope, child, u"altChunk")) {
            m_scope.Enter(child);
            ImportAltChunks(child, depth + 1);
            m_scope.Leave();
            continue;
        }
        std::string leftOut;
        std::optional<std::vector<std::u16string>> paragraphs = AltChunkParagraphs(child, leftOut);
        if (!paragraphs) {
            m_package.NoteLeftOut(leftOut);
            continue;
        }
        // New elements take the prefix of the element they go into: under w:body they become w:p,
        // w:r and w:t.
        Ref<String> prefix = String::Create(XMLNamespaceScope::Prefix(parent.NameView()));
        const auto count = static_cast<uint32_t>(paragraphs->size());
        for (uint32_t k = 0; k < count; ++k) {
            // Inserting at i + k keeps the paragraphs in order in front of the chunk, which moves
            // along. With i at 3 and two paragraphs, they land at 3 and 4 and the chunk ends at 5,
            // the index deleted below; i then becomes 4 and the loop goes on with 5.
            XMLTag* p = parent.CreateSubTagLiteralEx(prefix.get(), KSTR("p"), false, i + k);
            const std::u16string& text = (*paragraphs)[k];
            // An empty line of the chunk stays a paragraph without a run. The test also keeps
            // front() and back() below away from an empty string.
            if (text.empty())
                continue;
            XMLTag* run = p->CreateSubTagLiteral(prefix.get(), KSTR("r"), false);
            XMLTag* t = run->CreateSubTagLiteral(prefix.get(), KSTR("t"), false);
            Ref<String> value = String::Create(text);
            t->SetCText(value.get());
            // A space, tab or no-break space at either end needs xml:space set to preserve, the
            // attribute CountedTextOf looks for when the text is read back.
            auto outer = [](char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0; };
            if (outer(text.front()) || outer(text.back()))
                t->SetAttributeEx(KSTR("xml:space"), KSTR("preserve"), false, true);
        }
        parent.DeleteSubTagAtIndex(i + count);
        // The next element stands after the chunk's paragraphs (unsigned
        // arithmetic: with none, the loop's step comes back to i).
        i = i + count - 1;
    }
}

std::optional<std::vector<std::u16string>> ContentReader::AltChunkParagraphs(XMLTag& chunk, std::string& leftOut)
{
    // Set before the first return, so that a failure has a reason to give. It is replaced by one
    // that names the content type when the bytes were found but could not be read as text.
    leftOut = "a chunk of another format (w:altChunk) was not imported";
    XMLAttribute* id = m_scope.FindAttribute(chunk, kContentR, u"id");
    Relationships* relationships = m_package.GetMainPartRelationships();
    Relationship* relationship
        = id && relationships ? relationships->FindRelationshipForID(id->GetUnquotedValue(true).get()) : nullptr;
    // A chunk has to be a part of the package: an external target is not followed.
    if (!relationship || relationship->IsExternal())
        return std::nullopt;
    // The target is written relative to the main part, so it is resolved against that part's name
    // before the bytes are looked up.
    RefPtr<String> name = OpenXMLDocument::ResolveTarget(m_package.GetMainPartName(), *relationship);
    RefPtr<Data> bytes = name ? m_package.GetZippedFileBytes(name.get()) : nullptr;
    if (!bytes)
        return std::nullopt;
    RefPtr<String> type
        = m_package.GetContentTypes() ? m_package.GetContentTypes()->GetContentTypeForPartName(name.get()) : nullptr;
    std::optional<std::vector<std::u16string>> paragraphs
        = DOCXAltChunkText::Paragraphs(bytes->Span(), type ? type->View() : std::u16string_view());
    if (!paragraphs)
        leftOut = "a chunk of another format (" + (type ? type->UTF8() : std::string("no content type"))
            + ") was not imported";
    return paragraphs;
}

void ContentReader::ReadBlock(XMLTag& child, DocumentObjectContainer1* container, uint32_t depth, bool body)
{
    if (DOCXNameIsW(m_scope, child, u"p")) {
        Paragraph1* paragraph = ReadParagraph(child, *container);
        // Section breaks count in the body alone. In cells, notes, headers, footers and text boxes
        // a w:sectPr inside the paragraph is passed over.
        if (!body)
            return;
        m_scope.Enter(child);
        XMLTag* pPr = m_scope.FindSubTag(child, kContentW, u"pPr");
        XMLTag* sectPr = nullptr;
        if (pPr) {
            m_scope.Enter(*pPr);
            sectPr = m_scope.FindSubTag(*pPr, kContentW, u"sectPr");
            if (sectPr) {
                // The section's mark stands for the paragraph's.
                paragraph->SetHasEndMarker_(false);
                // The break ends the section its paragraph stands in, so the set-up goes to the
                // current section before the next one is opened. In the other order it would land
                // on the pages that follow.
                ApplySection(*m_section, *sectPr);
                m_section = m_content.NewSection_(BaseChildObject1::kAppend);
            }
            m_scope.Leave();
        }
        m_scope.Leave();
        return;
    }
    if (DOCXNameIsW(m_scope, child, u"tbl")) {
        ReadTable(child, *container, depth);
        return;
    }
    // Bounds the recursion through the wrappers below. Paragraphs have been handled by now, and
    // ReadTable makes this test itself.
    if (depth >= DOCXReaderLimits::kMaxBlockDepth)
        return;
    if (DOCXNameIsW(m_scope, child, u"sdt") || DOCXNameIsW(m_scope, child, u"customXml")) {
        m_scope.Enter(child);
        // A content control keeps its blocks in w:sdtContent, while w:customXml holds them
        // directly. A control without that child adds nothing.
        XMLTag* inner
            = DOCXNameIsW(m_scope, child, u"sdt") ? m_scope.FindSubTag(child, kContentW, u"sdtContent") : &child;
        if (inner) {
            if (inner != &child)
                m_scope.Enter(*inner);
            ReadBlocks(*inner, container, depth + 1, body);
            if (inner != &child)
                m_scope.Leave();
        }
        m_scope.Leave();
        return;
    }
    if (DOCXNameIs(m_scope, child, kContentMC, u"AlternateContent")) {
        // One branch is read, the walker's choice, so that the same content is not taken twice in
        // two forms.
        if (XMLTag* branch = DOCXParagraphWalker::GetPreferredBranch(m_scope, child)) {
            m_scope.Enter(child);
            m_scope.Enter(*branch);
            ReadBlocks(*branch, container, depth + 1, body);
            m_scope.Leave();
            m_scope.Leave();
        }
        return;
    }
    // Bookmarks between blocks stand at the end of the paragraph before.
    if (DOCXNameIsW(m_scope, child, u"bookmarkStart") || DOCXNameIsW(m_scope, child, u"bookmarkEnd"))
        ReadBookmark(child, DOCXNameIsW(m_scope, child, u"bookmarkStart"));
    if (DOCXNameIsW(m_scope, child, u"commentRangeStart"))
        ReadCommentRangeStart(child);
}

void ContentReader::GiveShownParagraphElement(XMLTag& parent, XMLTag* before, DocumentObjectContainer1& container)
{
    container.EnsureHasAParagraph();
    // A single child without an element is the paragraph just made. One that was read from the
    // part has its link already and is left alone, so calling this on a filled container changes
    // nothing in the tree.
    auto* paragraph
        = container.GetChildSlotCount() == 1 ? dynamic_cast<Paragraph1*>(container.GetChildSlot(0)) : nullptr;
    if (!paragraph || paragraph->GetDOCXDocumentObject())
        return;
    // In the body the new w:p goes in front of w:sectPr, which has to stay the last child. With no
    // such element, or a negative index, it goes to the end.
    int32_t at = before ? parent.GetSubTagIndex(before) : -1;
    Ref<String> prefix = String::Create(XMLNamespaceScope::Prefix(parent.NameView()));
    XMLTag* p = parent.CreateSubTagLiteralEx(
        prefix.get(), KSTR("p"), false, at >= 0 ? static_cast<uint32_t>(at) : parent.GetSubTagCount());
    paragraph->SetDOCXDocumentObject(DOCXDocumentObject::Create(m_tree, p).get());
}

// Makes the model paragraph, measures it with the walker, reads its properties and then its
// content. m_fields is not cleared here, since a field begun in an earlier paragraph may still be
// open; m_targets is, because the result of such a field does not reach into this paragraph.
Paragraph1* ContentReader::ReadParagraph(XMLTag& p, DocumentObjectContainer1& container)
{
    Paragraph1* paragraph = container.NewParagraph(BaseChildObject1::kAppend);
    paragraph->SetDOCXDocumentObject(DOCXDocumentObject::Create(m_tree, &p).get());
    m_counted.clear();
    // The measuring walk must come before ReadInline: ReadRun treats an item missing from this map
    // as not counted and keeps it just as a trace of a deletion, if at all.
    DOCXParagraphWalker::Walk(m_scope, &p, [&](const DOCXParagraphWalker::Item& item) {
        m_counted[item.tag] = item.length;
        return true;
    });
    m_paragraph = paragraph;
    m_offset = 0;
    m_targets.clear();
    m_scope.Enter(p);
    XMLTag* pPr = m_scope.FindSubTag(p, kContentW, u"pPr");
    // A paragraph that names no style has the default one; its own
    // "w:pStyle" replaces it.
    if (pPr || m_defaultParagraphStyle) {
        // The style object is made even without w:pPr when there is a default paragraph style,
        // since the link to that style has to be kept somewhere.
        ParagraphStyleBase* style = paragraph->GetOrCreateParagraphStyle();
        if (m_defaultParagraphStyle)
            style->SetParentNamedStyle(m_defaultParagraphStyle);
        if (pPr)
            DOCXPropertyReader::ReadParagraphProperties(m_scope, *pPr, *style, &m_styles, &m_lists);
        NoteAutoSpacing(*paragraph, pPr);
        // The paragraph's character style is tied to the same named style, so that character
        // formatting can be looked up through it too. This follows the reading of w:pPr, which may
        // have changed the parent.
        if (NamedStyle* named = style->GetParentNamedStyle())
            paragraph->GetOrCreateCharacterStyle()->SetParentNamedStyle(named);
    }
    if (pPr) {
        ReadMarkProperties(*paragraph, *pPr);
        ReadParagraphRevisions(*paragraph, *pPr);
    }
    ReadInline(p, 0);
    m_scope.Leave();
    CloseParagraphFields();
    m_counted.clear();
    return paragraph;
}

void ContentReader::ReadMarkProperties(Paragraph1& paragraph, XMLTag& pPr)
{
    m_scope.Enter(pPr);
    if (XMLTag* rPr = m_scope.FindSubTag(pPr, kContentW, u"rPr")) {
        // Read into a style of its own first, so that it can be dropped when it turns out to set
        // nothing.
        Ref<CharacterStyle> mark = CharacterStyle::Create();
        DOCXPropertyReader::ReadRunProperties(m_scope, *rPr, *mark, &m_styles);
        // A mark holding only its revisions keeps the paragraph's looks.
        if (mark->GetMask() || mark->GetParentNamedStyle() || mark->HasKernMinimumSize_())
            paragraph.SetInitialCharacterStyleClone(mark.get());
    }
    m_scope.Leave();
}

void ContentReader::NoteAutoSpacing(Paragraph1& paragraph, XMLTag* pPr)
{
    // -1 is unset, 0 is off and a value above 0 is on. If a paragraph sets before to 0 and leaves
    // after unset, and its style has 1 for both, before ends up off and after on: the paragraph's
    // 0 stops the search for that side.
    DOCXPropertyReader::AutoSpacing own { -1, -1 };
    if (pPr)
        own = DOCXPropertyReader::ReadAutoSpacing(m_scope, *pPr);
    // A side the paragraph does not set comes from its style's chain (kept
    // finite and free of loops by the styles).
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    // The nearest style comes first, and a side once found is not overwritten by a style further
    // up. A style that is not in the map is stepped over and does not end the search.
    for (const NamedStyle* named = style ? style->GetParentNamedStyle() : nullptr;
         named && (own.first < 0 || own.second < 0); named = named->GetBasedOnStyle()) {
        auto found = m_styleAutoSpacing.find(named);
        if (found == m_styleAutoSpacing.end())
            continue;
        if (own.first < 0)
            own.first = found->second.first;
        if (own.second < 0)
            own.second = found->second.second;
    }
    if (own.first > 0 || own.second > 0)
        m_autoSpacing.push_back({ &paragraph, own.first > 0, own.second > 0 });
}

void ContentReader::ReadParagraphRevisions(Paragraph1& paragraph, XMLTag& pPr)
{
    m_scope.Enter(pPr);
    // The mark's own insertion or deletion (a move counts as one).
    if (XMLTag* rPr = m_scope.FindSubTag(pPr, kContentW, u"rPr")) {
        m_scope.Enter(*rPr);
        for (uint32_t i = 0; i < rPr->GetSubTagCount(); ++i) {
            XMLTag& mark = *rPr->GetSubTag(i);
            // The first mark of a kind is kept and later ones are ignored. A mark that was
            // inserted and then deleted carries both kinds.
            if (DOCXNameIsW(m_scope, mark, u"ins") || DOCXNameIsW(m_scope, mark, u"moveTo")) {
                if (!paragraph.m_pMarkInsertInfo)
                    paragraph.m_pMarkInsertInfo = ReadRevision(mark);
            } else if (DOCXNameIsW(m_scope, mark, u"del") || DOCXNameIsW(m_scope, mark, u"moveFrom")) {
                if (!paragraph.m_pMarkDeleteInfo)
                    paragraph.m_pMarkDeleteInfo = ReadRevision(mark);
            }
        }
        m_scope.Leave();
    }
    // The paragraph's formatting before its tracked change: the change's
    // "w:pPr" holds all of it (none: no formatting of its own).
    if (XMLTag* change = m_scope.FindSubTag(pPr, kContentW, u"pPrChange")) {
        // A pPrChange with no w:pPr inside still leaves a former style here, with nothing but the
        // default as its parent. That keeps a paragraph that had no formatting of its own apart
        // from one that was not changed, where the member is not set.
        RefPtr<ParagraphStyleBase> former = m_document.CreateParagraphStyle();
        if (!former)
            former = DocumentParagraphStyle::Create();
        if (m_defaultParagraphStyle)
            former->SetParentNamedStyle(m_defaultParagraphStyle);
        // Read as the paragraph's own style is, owned by the paragraph, so
        // that what it fills in from the defaults is the same.
        former->SetOwner(&paragraph);
        m_scope.Enter(*change);
        if (XMLTag* old = m_scope.FindSubTag(*change, kContentW, u"pPr"))
            DOCXPropertyReader::ReadParagraphProperties(m_scope, *old, *former, &m_styles, &m_lists);
        m_scope.Leave();
        paragraph.m_pFormerParagraphStyle = std::move(former);
    }
    m_scope.Leave();
}

void ContentReader::CloseParagraphFields()
{
    // A field still open at the paragraph's end ends there in the model;
    // its state goes on so that the rest of its result reads as text and
    // its end closes nothing else.
    for (FieldEntry& entry : m_fields)
        FinishFieldNode(entry);
    m_targets.clear();
}

// Completes a field whose separator has not come: it gets the instructions gathered so far and is
// told that they are finished. Clearing the pointer makes a second call do nothing, which happens
// when the paragraph ends before the field does. separated and instructions stay, as a later
// paragraph may still bring the separator.
void ContentReader::FinishFieldNode(FieldEntry& entry)
{
    if (entry.field && !entry.separated) {
        entry.field->SetInstructionsText_(*String::Create(entry.instructions));
        entry.field->SeparatorRead();
    }
    entry.field = nullptr;
    entry.pushedTarget = false;
}

// Nodes enter the paragraph being read through here, which keeps their revisions and m_offset in
// step. length has to be what the walker counts for the node, or 0 for one that takes no place in
// the text.
void ContentReader::Add(RefPtr<BaseChildObject1> node, uint32_t length)
{
    // An object inside both an insertion and a deletion carries both. Of nested revisions of one
    // kind it carries the innermost.
    if (auto* object = dynamic_cast<ParagraphObject*>(node.get())) {
        if (!m_inserts.empty())
            object->m_pTrackInsertInfo = m_inserts.back();
        if (!m_deletes.empty())
            object->m_pTrackDeleteInfo_ = m_deletes.back();
    }
    Target()->AddObject_(std::move(node), BaseChildObject1::kAppend);
    m_offset += length;
}

// The id, author and date are taken one by one: what is missing or unreadable is left unset, and
// the change is still returned, so that the text stays marked as revised. A readable id also
// counts towards the next free number that Run sets.
RefPtr<Quv_TrackChangeInfo> ContentReader::ReadRevision(XMLTag& tag)
{
    Ref<Quv_TrackChangeInfo> info = Quv_TrackChangeInfo::Create();
    uint32_t number = 0;
    if (ParseContentId(ContentProps::GetAttribute(m_scope, tag, u"id").get(), &number)) {
        info->SetTrackChangeNumber_(number);
        m_maxChangeNumber = std::max<uint64_t>(m_maxChangeNumber, number);
        m_anyChange = true;
    }
    if (RefPtr<String> author = ContentProps::GetAttribute(m_scope, tag, u"author"))
        info->SetAuthorIndex(m_document.GetOrAddAuthor(*author));
    double seconds = 0;
    if (RefPtr<String> date = ContentProps::GetAttribute(m_scope, tag, u"date");
        date && ParseRevisionDate(date->View(), &seconds))
        info->SetTimestamp(Date::Create(seconds));
    return info;
}

// Runs, bookmarks and comment starts come before the depth test, as no container is entered for
// them; the containers after it lead back here one level deeper. An element without a branch is
// passed over, w:commentRangeEnd among them: a comment's extent ends at its reference, as
// PlaceComments has it.
void ContentReader::ReadInline(XMLTag& parent, uint32_t depth)
{
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        XMLTag& child = *parent.GetSubTag(i);
        if (DOCXNameIsW(m_scope, child, u"r")) {
            ReadRun(child);
            continue;
        }
        if (DOCXNameIsW(m_scope, child, u"bookmarkStart") || DOCXNameIsW(m_scope, child, u"bookmarkEnd")) {
            ReadBookmark(child, DOCXNameIsW(m_scope, child, u"bookmarkStart"));
            continue;
        }
        if (DOCXNameIsW(m_scope, child, u"commentRangeStart")) {
            ReadCommentRangeStart(child);
            continue;
        }
        // The walker enters no container deeper than its cap.
        if (depth + 1 > DOCXLimits::kMaxRunContainerDepth)
            continue;
        // A move is read as a deletion where the text left and an insertion where it arrived. The
        // two are not tied together.
        bool inserted = DOCXNameIsW(m_scope, child, u"ins") || DOCXNameIsW(m_scope, child, u"moveTo");
        bool deleted = DOCXNameIsW(m_scope, child, u"del") || DOCXNameIsW(m_scope, child, u"moveFrom");
        if (inserted || deleted) {
            // On the stack just while the content is read, so that Add and FlushText see the
            // revisions that surround a run and no others.
            RefPtr<Quv_TrackChangeInfo> info = ReadRevision(child);
            (inserted ? m_inserts : m_deletes).push_back(info);
            m_scope.Enter(child);
            ReadInline(child, depth + 1);
            m_scope.Leave();
            (inserted ? m_inserts : m_deletes).pop_back();
        } else if (DOCXNameIsW(m_scope, child, u"hyperlink")) {
            ReadHyperlink(child, depth);
        } else if (DOCXNameIsW(m_scope, child, u"fldSimple")) {
            ReadSimpleField(child, depth);
        } else if (DOCXNameIsW(m_scope, child, u"smartTag") || DOCXNameIsW(m_scope, child, u"customXml")
            || DOCXNameIsW(m_scope, child, u"dir") || DOCXNameIsW(m_scope, child, u"bdo")
            || DOCXNameIsW(m_scope, child, u"sdt") || DOCXNameIsW(m_scope, child, u"sdtContent")) {
            m_scope.Enter(child);
            ReadInline(child, depth + 1);
            m_scope.Leave();
        } else if (DOCXNameIs(m_scope, child, kContentMC, u"AlternateContent")) {
            if (XMLTag* branch = DOCXParagraphWalker::GetPreferredBranch(m_scope, child)) {
                m_scope.Enter(child);
                m_scope.Enter(*branch);
                ReadInline(*branch, depth + 1);
                m_scope.Leave();
                m_scope.Leave();
            }
        }
    }
}

void ContentReader::ReadHyperlink(XMLTag& link, uint32_t depth)
{
    Ref<Quv_Field> field = Quv_Field::Create();
    // A link is modelled as a field, with the instructions it would have as one. A target of
    // page.html and an anchor of top give HYPERLINK "page.html" \l "top".
    std::u16string instructions = u"HYPERLINK";
    XMLAttribute* id = m_scope.FindAttribute(link, kContentR, u"id");
    // Relationship ids belong to one part, so a link in a note, header or footer is looked up in
    // that part's own list. If the id is not found, the target is left out and the link's text is
    // still read.
    Relationships* relationships = m_mainStory ? m_package.GetMainPartRelationships() : m_partRelationships.get();
    String* target = nullptr;
    if (id && relationships)
        target = relationships->GetTargetForID(id->GetUnquotedValue(true).get());
    if (target)
        instructions += u" \"" + std::u16string(target->View()) + u"\"";
    if (RefPtr<String> anchor = ContentProps::GetAttribute(m_scope, link, u"anchor"))
        instructions += u" \\l \"" + std::u16string(anchor->View()) + u"\"";
    field->SetInstructionsText_(*String::Create(instructions));
    // A link has no separator character to wait for, so its result is opened at once and given a
    // paragraph for the text.
    FieldContent* result = field->SeparatorRead();
    Paragraph1* inner = result->NewParagraphEx(BaseChildObject1::kAppend, false);
    Add(field.get(), 0);
    m_targets.push_back(inner);
    // The stack's height with the link's own target on it. If that is 3 and a field inside leaves
    // a target of its own behind, the height is 4 afterwards and is cut to 2, as it was before the
    // link.
    size_t targets = m_targets.size();
    m_scope.Enter(link);
    ReadInline(link, depth + 1);
    m_scope.Leave();
    // A field opened inside and closed at the paragraph's end took its
    // target away already.
    if (m_targets.size() >= targets)
        m_targets.resize(targets - 1);
}

// Takes the same course as ReadHyperlink, with the instructions from w:instr, or empty ones
// without it. The element's content is the field's result, and the field node itself has length 0.
void ContentReader::ReadSimpleField(XMLTag& simple, uint32_t depth)
{
    Ref<Quv_Field> field = Quv_Field::Create();
    RefPtr<String> instructions = ContentProps::GetAttribute(m_scope, simple, u"instr");
    field->SetInstructionsText_(instructions ? *instructions : *String::Create());
    FieldContent* result = field->SeparatorRead();
    Paragraph1* inner = result->NewParagraphEx(BaseChildObject1::kAppend, false);
    Add(field.get(), 0);
    m_targets.push_back(inner);
    size_t targets = m_targets.size();
    m_scope.Enter(simple);
    ReadInline(simple, depth + 1);
    m_scope.Leave();
    if (m_targets.size() >= targets)
        m_targets.resize(targets - 1);
}

void ContentReader::ReadCheckBox(Quv_Field& field, XMLTag& fldChar, CharacterStyle* runStyle)
{
    // Without check box data the field is left as it was made.
    XMLTag* box = DOCXParagraphWalker::GetCheckBoxData(m_scope, fldChar);
    if (!box)
        return;
    FormCheckBox made;
    // A copy, so that the steps down into the form data need no matching Leave and m_scope stays
    // at the run being read.
    XMLNamespaceScope scope = m_scope;
    scope.Enter(fldChar);
    XMLTag* data = scope.FindSubTag(fldChar, kContentW, u"ffData");
    if (data) {
        scope.Enter(*data);
        for (uint32_t i = 0; i < data->GetSubTagCount(); ++i) {
            XMLTag& item = *data->GetSubTag(i);
            if (DOCXNameIsW(scope, item, u"name")) {
                made.name = ContentProps::GetAttribute(scope, item, u"val");
            } else if (DOCXNameIsW(scope, item, u"enabled")) {
                made.enabled = ContentProps::GetToggle(scope, item);
            } else if (DOCXNameIsW(scope, item, u"calcOnExit")) {
                made.hasCalcOnExit = true;
                made.calcOnExit = ContentProps::GetToggle(scope, item);
            }
        }
    }
    scope.Enter(*box);
    for (uint32_t i = 0; i < box->GetSubTagCount(); ++i) {
        XMLTag& item = *box->GetSubTag(i);
        if (DOCXNameIsW(scope, item, u"checked")) {
            // Keeps a stored state of off apart from no stored state at all; the default is held
            // separately.
            made.hasChecked = true;
            made.checked = ContentProps::GetToggle(scope, item);
        } else if (DOCXNameIsW(scope, item, u"default")) {
            made.defaultChecked = ContentProps::GetToggle(scope, item);
        } else if (DOCXNameIsW(scope, item, u"sizeAuto")) {
            // Size 0 stands for automatic. sizeAuto and size are taken in element order, so the
            // later one counts.
            made.size = 0;
        } else if (DOCXNameIsW(scope, item, u"size")) {
            // An unreadable size changes nothing. 24 stays 24, which is 12 points, and 5000
            // becomes 3276, which is 1638 points.
            uint32_t size = 0;
            // Half-points, held to what a font may be.
            if (ParseContentId(ContentProps::GetAttribute(scope, item, u"val").get(), &size))
                made.size = std::min<uint32_t>(size, 3276);
        }
    }
    field.SetCheckBox_(std::move(made));
    field.SetCheckBoxStyleClone(runStyle);
}

// begin adds the field and opens an entry, separate hands over the instructions and turns what
// follows into the field's result, and end closes the entry. The three may be spread over runs and
// paragraphs. With nested fields, separate and end act on the innermost open one.
void ContentReader::ReadFieldCharacter(XMLTag& fldChar, uint32_t length, CharacterStyle* runStyle)
{
    RefPtr<String> type = ContentProps::GetAttribute(m_scope, fldChar, u"fldCharType");
    std::u16string_view kind = type ? type->View() : std::u16string_view();
    if (kind == u"begin") {
        if (m_fields.size() >= DOCXReaderLimits::kMaxOpenFields) {
            // Still one glyph, as the walker counts it: a plain object.
            if (length)
                Add(TextRun::Create(std::u16string(length, kObjectReplacement)), length);
            return;
        }
        Ref<Quv_Field> field = Quv_Field::Create();
        // A check box counts only where the walker counted it (not in a
        // deletion).
        if (length)
            ReadCheckBox(*field, fldChar, runStyle);
        Add(field.get(), length);
        FieldEntry entry;
        entry.field = field.get();
        m_fields.push_back(std::move(entry));
    } else if (kind == u"separate") {
        // A separator without an open field, or a second one for the same field, changes nothing.
        if (m_fields.empty() || m_fields.back().separated)
            return;
        FieldEntry& entry = m_fields.back();
        // Set even when the node is gone because the field began in an earlier paragraph.
        // Instruction text after it no longer counts, and the result is read as plain content of
        // the current paragraph.
        entry.separated = true;
        if (!entry.field)
            return;
        // Classified once, from every instruction collected.
        entry.field->SetInstructionsText_(*String::Create(entry.instructions));
        FieldContent* result = entry.field->SeparatorRead();
        m_targets.push_back(result->NewParagraphEx(BaseChildObject1::kAppend, false));
        entry.pushedTarget = true;
    } else if (kind == u"end") {
        if (m_fields.empty())
            return;
        FieldEntry& entry = m_fields.back();
        // A target comes off just when this entry put it on in this paragraph.
        // CloseParagraphFields resets the flag as it empties the stack, so an end in a later
        // paragraph cannot take away the target of a link or field there.
        if (entry.pushedTarget && !m_targets.empty())
            m_targets.pop_back();
        FinishFieldNode(entry);
        m_fields.pop_back();
    }
}

// Turns the text gathered so far into one node and empties it. It has to run before a node of
// another kind is added, or text standing before a break or field would come after it. Deleted
// text becomes a hidden run of length 0, so that the offsets of what follows do not count it.
void ContentReader::FlushText(std::u16string& text, CharacterStyle* style, XMLTag& run)
{
    if (text.empty())
        return;
    bool hidden = !m_deletes.empty();
    RefPtr<TextRunBase> node;
    if (hidden)
        node = HiddenTextRun::Create(text);
    else
        node = TextRun::Create(text);
    node->SetStyleClone(style);
    node->SetFormerCharacterStyleClone(m_formerRunStyle);
    node->SetDOCXParagraphObject(DOCXDocumentObject::Create(m_tree, &run).get(), nullptr);
    Add(node, hidden ? 0 : static_cast<uint32_t>(text.size()));
    text.clear();
}

// A ruby's base text is read in its place, its runs with their own
// properties; the guide over it is not part of the paragraph's text.
void ContentReader::ReadRubyBase(XMLTag& ruby)
{
    XMLTag* base = DOCXParagraphWalker::GetRubyBase(m_scope, ruby);
    if (!base)
        return;
    m_scope.Enter(ruby);
    m_scope.Enter(*base);
    for (uint32_t i = 0; i < base->GetSubTagCount(); ++i) {
        // Passing false keeps a ruby inside the base from being opened in turn, which holds this
        // recursion to one level.
        if (DOCXNameIsW(m_scope, *base->GetSubTag(i), u"r"))
            ReadRun(*base->GetSubTag(i), false);
    }
    m_scope.Leave();
    m_scope.Leave();
}

// Reads the run's properties and then its children in order. Text and tabs gather in one string,
// which is flushed whenever a node of another kind is due, so that neighbouring pieces share one
// text node. The lookup in m_counted says whether a child takes a place in the text and how long
// it is; the branches after it choose the node.
void ContentReader::ReadRun(XMLTag& r, bool rubyAllowed)
{
    m_scope.Enter(r);
    Ref<CharacterStyle> style = CharacterStyle::Create();
    bool styled = false;
    // The run's formatting before a tracked change, for its text runs; a
    // note read inside the run keeps its own.
    RefPtr<CharacterStyle> former;
    if (XMLTag* rPr = m_scope.FindSubTag(r, kContentW, u"rPr")) {
        DOCXPropertyReader::ReadRunProperties(m_scope, *rPr, *style, &m_styles);
        styled = true;
        m_scope.Enter(*rPr);
        if (XMLTag* change = m_scope.FindSubTag(*rPr, kContentW, u"rPrChange")) {
            // A change element with no w:rPr inside gives an empty former style: the run had no
            // formatting of its own. Null stands for a run that was not changed.
            former = CharacterStyle::Create();
            m_scope.Enter(*change);
            if (XMLTag* old = m_scope.FindSubTag(*change, kContentW, u"rPr"))
                DOCXPropertyReader::ReadRunProperties(m_scope, *old, *former, &m_styles);
            m_scope.Leave();
        }
        m_scope.Leave();
    }
    // A note inside this run is read through ReadRun as well and sets this member for its own
    // runs, so the outer value is kept and put back at the end.
    CharacterStyle* const outerFormer = m_formerRunStyle;
    m_formerRunStyle = former.get();
    // Null for a run without w:rPr, so that its nodes are not given an empty style.
    CharacterStyle* runStyle = styled ? style.get() : nullptr;
    std::u16string text;
    for (uint32_t i = 0; i < r.GetSubTagCount(); ++i) {
        XMLTag& item = *r.GetSubTag(i);
        std::u16string_view name = XMLNamespaceScope::LocalName(item.NameView());
        bool isW = OpenXMLNamespaces::IsNamespace(m_scope.NamespaceOf(item), kContentW);
        if (isW && name == u"fldChar") {
            FlushText(text, runStyle, r);
            auto counted = m_counted.find(&item);
            // A field character the walker did not count gets length 0, which also keeps
            // ReadFieldCharacter from making a check box of it.
            ReadFieldCharacter(item, counted == m_counted.end() ? 0 : counted->second, runStyle);
            continue;
        }
        if (isW && name == u"ruby" && rubyAllowed) {
            FlushText(text, runStyle, r);
            ReadRubyBase(item);
            continue;
        }
        if (isW && name == u"instrText") {
            // Instructions are not visible text, so they do not go into the gathered string. After
            // the separator, or with no field open, they are dropped.
            if (!m_fields.empty() && !m_fields.back().separated)
                m_fields.back().instructions += CountedTextOf(item)->View();
            continue;
        }
        auto counted = m_counted.find(&item);
        if (counted == m_counted.end()) {
            // Not counted: deleted content keeps its text hidden and its other
            // characters as zero-length marks.
            if (m_deletes.empty() || !isW)
                continue;
            if (name == u"delText" || name == u"t") {
                text += CountedTextOf(item)->View();
            } else if (name == u"tab" || name == u"br" || name == u"cr" || name == u"sym" || name == u"noBreakHyphen"
                || name == u"softHyphen" || name == u"drawing" || name == u"pict") {
                FlushText(text, runStyle, r);
                // Marks the place of a deleted character without moving the offsets after it. The
                // link to the element lets the mark be traced back to what was deleted.
                Ref<DeletedContent> mark = DeletedContent::Create();
                mark->SetDOCXParagraphObject(
                    DOCXDocumentObject::Create(m_tree, &r).get(), DOCXDocumentObject::Create(m_tree, &item).get());
                Add(mark.get(), 0);
            }
            continue;
        }
        uint32_t length = counted->second;
        if (isW && name == u"t") {
            // With a count of 3, a text of 5 units is cut to 3, and one of 2 gets an object
            // replacement character added. Node and count have to agree, or the offsets of
            // everything after it in the paragraph would drift from the walker's.
            std::u16string value(CountedTextOf(item)->View());
            // The walker's count rules: the node is as long as it says.
            value.resize(length, kObjectReplacement);
            text += value;
            continue;
        }
        // A character of its own: a run linked to its element, so that the
        // text view can tell a symbol or an optional hyphen from typed text.
        char16_t character = 0;
        RefPtr<BaseChildObject1> node;
        FootEndNote* pendingNote = nullptr;
        if (isW && (name == u"tab" || name == u"ptab")) {
            // A tab joins the gathered text and gets no node of its own, unlike the characters
            // below.
            text.append(length, u'\t');
            continue;
        } else if (isW && name == u"br") {
            // Page and column breaks have node types of their own. A break of another type, one
            // without a type, or one whose count is not 1 becomes a run of line separators.
            RefPtr<String> type = ContentProps::GetAttribute(m_scope, item, u"type");
            std::u16string_view kind = type ? type->View() : std::u16string_view();
            if (kind == u"page" && length == 1)
                node = PageBreak::Create();
            else if (kind == u"column" && length == 1)
                node = ColumnBreak::Create();
            else
                character = kLineSeparator;
        } else if (isW && name == u"cr") {
            character = kLineSeparator;
        } else if (isW && name == u"noBreakHyphen") {
            character = 0x2011;
        } else if (isW && name == u"softHyphen") {
            character = 0x00AD;
        } else if (isW && name == u"sym") {
            uint32_t code = 0;
            RefPtr<String> hex = ContentProps::GetAttribute(m_scope, item, u"char");
            if (hex && hex->Length() >= 1 && hex->Length() <= 4) {
                for (char16_t unit : hex->View()) {
                    int digit = unit >= u'0' && unit <= u'9' ? unit - u'0'
                        : unit >= u'a' && unit <= u'f'       ? unit - u'a' + 10
                        : unit >= u'A' && unit <= u'F'       ? unit - u'A' + 10
                                                             : -1;
                    // F0A7 gives 0xF0A7. A character that is not a hex digit sets code to 0x10000,
                    // and the digits after it, three at most, cannot bring it back below that, so
                    // the replacement character is used. The same goes for 0000 and for a value
                    // that is missing or longer than four digits.
                    code = digit < 0 ? 0x10000 : code * 16 + static_cast<uint32_t>(digit);
                }
            }
            character = code > 0 && code < 0x10000 ? static_cast<char16_t>(code) : kObjectReplacement;
        } else if (isW && (name == u"footnoteReference" || name == u"endnoteReference") && length == 1
            && m_noteDepth == 0) {
            // Notes hold no notes: a reference inside one stays a glyph.
            Ref<FootEndNote> note = FootEndNote::Create(name == u"endnoteReference");
            m_notes.push_back(note.get());
            pendingNote = note.get();
            node = note;
        } else if (isW && name == u"commentReference" && length == 1) {
            Ref<CommentReference> reference = CommentReference::Create();
            ReadComment(*reference, item);
            node = reference;
        } else if (length == 1
            && (name == u"drawing" || name == u"pict" || name == u"object" || name == u"AlternateContent")) {
            node = DOCXDrawingReader::ReadDrawing(*m_drawings, m_scope, item);
        } else {
            character = kObjectReplacement;
        }
        FlushText(text, runStyle, r);
        if (!node) {
            Ref<TextRun> run = TextRun::Create(std::u16string(length, character));
            run->SetStyleClone(runStyle);
            node = run;
        }
        // Linked to the run and to the child element, whereas a text node from FlushText is linked
        // to the run alone.
        static_cast<ParagraphObject*>(node.get())
            ->SetDOCXParagraphObject(
                DOCXDocumentObject::Create(m_tree, &r).get(), DOCXDocumentObject::Create(m_tree, &item).get());
        Add(node, length);
        // The note's content once the note is in the paragraph, so that
        // it belongs to this document.
        if (pendingNote)
            ReadNoteContent(*pendingNote, item, pendingNote->IsEndnote());
        // Moved out before the loop, because a text box may hold drawings whose own boxes are
        // queued in the same member while this one is being read.
        std::vector<std::pair<XMLTag*, Ref<KelmoGraphicObjectBase>>> boxes = std::move(m_pendingTextBoxes);
        m_pendingTextBoxes.clear();
        for (auto& [content, shape] : boxes)
            ReadTextBox(*content, *shape);
    }
    FlushText(text, runStyle, r);
    m_formerRunStyle = outerFormer;
    m_scope.Leave();
}

// Finds the note by its id in the footnotes or endnotes part and reads its element through
// ReadBlocks as a story of its own. This happens in the middle of a run of another story, so the
// reading position is moved aside first and put back at the end.
void ContentReader::ReadNoteContent(FootEndNote& note, XMLTag& reference, bool endnote)
{
    RefPtr<String> id = ContentProps::GetAttribute(m_scope, reference, u"id");
    DOCXFootEndnotes* notes = endnote ? m_package.GetEndnotesIfAny() : m_package.GetFootnotesIfAny();
    DOCXFootEndnote* entry = notes && id ? notes->FindItemByID(id.get()) : nullptr;
    XMLTag* element = entry ? entry->GetXMLTag() : nullptr;
    XMLTag* root = element ? notes->GetPart()->GetRootTag() : nullptr;
    XMLNamespaceScope scope;
    // A note its part does not hold reads as one empty paragraph; so does a
    // second reference to a note already read (each note is read once).
    if (!root || !scope.EnterPath(*root, *element) || !m_readNotes.insert(element).second) {
        note.GetNoteContent(true);
        return;
    }
    Ref<NoteContent> content = NoteContent::Create();
    content->m_pDOCXDocumentObjectContainer_ = DOCXDocumentObject::Create(notes->GetPart()->GetXMLDocument(), element);
    // Attached before it is read, so that the paragraphs below go into content that already
    // belongs to the note.
    note.SetNoteContent_(content.get());
    // A story of its own, in its own part: the paragraph being read waits.
    RefPtr<XMLDocument> savedTree = std::move(m_tree);
    XMLNamespaceScope savedScope = std::move(m_scope);
    std::vector<FieldEntry> savedFields = std::move(m_fields);
    std::unordered_map<const XMLTag*, uint32_t> savedCounted = std::move(m_counted);
    std::vector<Paragraph1*> savedTargets = std::move(m_targets);
    std::vector<RefPtr<Quv_TrackChangeInfo>> savedInserts = std::move(m_inserts);
    std::vector<RefPtr<Quv_TrackChangeInfo>> savedDeletes = std::move(m_deletes);
    RefPtr<Relationships> savedRelationships = std::move(m_partRelationships);
    bool savedMain = m_mainStory;
    Paragraph1* savedParagraph = m_paragraph;
    uint32_t savedOffset = m_offset;
    m_tree = notes->GetPart()->GetXMLDocument();
    m_scope = std::move(scope);
    m_fields.clear();
    m_counted.clear();
    m_targets.clear();
    // Revisions around the reference do not apply to the note's own text, so both stacks start
    // empty.
    m_inserts.clear();
    m_deletes.clear();
    String* partName = notes->GetPart()->GetName();
    // Each notes part's relationships are read once for all its notes.
    auto relationships = m_noteRelationships.find(notes);
    // The result is kept whatever it is, so a part without relationships is not looked up again
    // for its next note.
    if (relationships == m_noteRelationships.end())
        relationships = m_noteRelationships.emplace(notes, m_package.ReadPartRelationships(partName)).first;
    m_partRelationships = relationships->second;
    m_mainStory = false;
    // The note's pictures resolve in its part's relationships.
    m_drawings->setup->SetPart(partName);
    m_drawings->setup->GetScope().AddDocument(m_tree.get());
    m_paragraph = nullptr;
    ++m_noteDepth;
    ReadBlocks(*element, content.get(), 1, false);
    // Has to come while m_fields still holds the note's own fields. After the restore below it
    // would finish fields of the paragraph that waits.
    CloseParagraphFields();
    --m_noteDepth;
    m_tree = std::move(savedTree);
    m_scope = std::move(savedScope);
    m_fields = std::move(savedFields);
    m_counted = std::move(savedCounted);
    m_targets = std::move(savedTargets);
    m_inserts = std::move(savedInserts);
    m_deletes = std::move(savedDeletes);
    m_partRelationships = std::move(savedRelationships);
    m_mainStory = savedMain;
    // Comes after m_mainStory is restored, since it goes by it: a note in a header or footer turns
    // the drawings back to that part, and one in the body turns them to the main part.
    m_drawings->setup->SetPart(m_mainStory ? m_package.GetMainPartName() : m_currentPartName.get());
    m_paragraph = savedParagraph;
    m_offset = savedOffset;
    // A note whose element holds no paragraph still shows one.
    content->EnsureHasAParagraph();
}

// Indexes the comments part by id before the body is read, so that ReadComment needs no search.
// Without such a part the map stays empty, and references still give comments, just without
// author, time or text.
void ContentReader::ReadComments()
{
    DOCXPart* part = m_package.GetCommentsPartIfAny();
    m_commentsTree = part ? part->GetXMLDocument() : nullptr;
    XMLTag* root = m_commentsTree ? m_commentsTree->GetRootTag() : nullptr;
    if (!root)
        return;
    XMLNamespaceScope scope;
    scope.Enter(*root);
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag& comment = *root->GetSubTag(i);
        uint32_t id = 0;
        // emplace keeps the entry already there, so a repeated id leads to its first element. A
        // comment whose id cannot be read is left out.
        if (DOCXNameIsW(scope, comment, u"comment")
            && ParseContentId(ContentProps::GetAttribute(scope, comment, u"id").get(), &id))
            m_comments.emplace(id, &comment);
    }
}

void ContentReader::ReadComment(CommentReference& reference, XMLTag& item)
{
    uint32_t id = 0;
    if (!ParseContentId(ContentProps::GetAttribute(m_scope, item, u"id").get(), &id))
        return;
    // The document's comments are those of the main text.
    if (!m_mainStory || m_textBoxDepth > 0)
        return;
    Ref<CommentX> comment = CommentX::Create(&m_document, 0);
    comment->m_uiCommentID = id;
    // Comment and reference point at each other from here on, and m_readComments keeps the comment
    // for PlaceComments. All this precedes the lookup, so that a reference with no matching
    // element still has its comment.
    comment->SetCommentReference(&reference);
    reference.m_pComment_ = comment.get();
    m_readComments.emplace_back(id, comment);
    auto found = m_comments.find(id);
    if (found == m_comments.end())
        return;
    // Without its "w:comment" the comment has no author, time or text.
    XMLTag& element = *found->second;
    comment->m_pXMLCommentContentTag = DOCXDocumentObject::Create(m_commentsTree, &element);
    // A child of the part's root (see ReadComments): entered without a
    // search of the part.
    XMLNamespaceScope scope;
    scope.Enter(*m_commentsTree->GetRootTag());
    scope.Enter(element);
    // The attribute is required: an empty one stands for no author.
    RefPtr<String> author = ContentProps::GetAttribute(scope, element, u"author");
    if (author && !author->View().empty())
        comment->SetAuthorIndex(m_document.GetOrAddAuthor(*author));
    if (RefPtr<String> initials = ContentProps::GetAttribute(scope, element, u"initials"))
        comment->SetStoredInitials(initials.get());
    double seconds = 0;
    if (RefPtr<String> date = ContentProps::GetAttribute(scope, element, u"date");
        date && ParseRevisionDate(date->View(), &seconds))
        comment->SetTimestamp(Date::Create(seconds));
    std::u16string text;
    StoryTextOf(scope, element, &text);
    Ref<String> kept = String::Create(std::move(text));
    comment->SetText(kept.get());
}

// Notes a position and makes no node. The start usually comes before the reference that brings the
// comment, so it is kept by id. An id met again keeps its first position.
void ContentReader::ReadCommentRangeStart(XMLTag& tag)
{
    uint32_t id = 0;
    if (!m_mainStory || m_textBoxDepth > 0 || !m_paragraph
        || !ParseContentId(ContentProps::GetAttribute(m_scope, tag, u"id").get(), &id))
        return;
    m_commentStarts.emplace(id, std::make_pair(m_paragraph, m_offset));
}

void ContentReader::PlaceComments()
{
    for (auto& [id, comment] : m_readComments) {
        CommentReference* reference = comment->GetCommentReference();
        // A reference that is not in a paragraph has no offset to give, so its comment is not
        // placed.
        if (!reference || !reference->GetParent())
            continue;
        uint32_t end = reference->GetGlyphOffset();
        uint32_t start = end;
        auto found = m_commentStarts.find(id);
        if (found != m_commentStarts.end()) {
            // Added in 64 bits, so that the sum cannot wrap. With the reference at 60, a start 5
            // glyphs into a paragraph at 40 gives 45, a start at 70 gives 60, and so does a
            // comment with no range start.
            uint64_t at = uint64_t(found->second.first->GetGlyphOffset()) + found->second.second;
            // A range starting after its reference has no extent.
            start = at < end ? static_cast<uint32_t>(at) : end;
        }
        comment->SetGlyphOffset_(start);
    }
    m_readComments.clear();
    m_document.SortComments_();
    m_document.RemoveUnreferencedComments();
}

// A start mark opens an entry and an end mark completes it, both at the current paragraph and
// offset. Outside the main text, or before its first paragraph, there is no position to note and
// the mark is dropped.
void ContentReader::ReadBookmark(XMLTag& tag, bool start)
{
    if (!m_mainStory || m_textBoxDepth > 0 || !m_paragraph)
        return;
    uint32_t id = 0;
    if (!ParseContentId(ContentProps::GetAttribute(m_scope, tag, u"id").get(), &id))
        return;
    if (start) {
        RefPtr<String> name = ContentProps::GetAttribute(m_scope, tag, u"name");
        // A repeated id or name keeps the first bookmark.
        if (m_bookmarkIds.count(id) || (name && !m_bookmarkNames.insert(std::u16string(name->View())).second))
            return;
        m_bookmarkIds.emplace(id, m_bookmarks.size());
        m_bookmarks.push_back({ id, name, m_paragraph, m_offset });
        return;
    }
    // An end with no start before it is ignored, and of two ends for one id the first counts.
    auto found = m_bookmarkIds.find(id);
    if (found == m_bookmarkIds.end() || m_bookmarks[found->second].endParagraph)
        return;
    m_bookmarks[found->second].endParagraph = m_paragraph;
    m_bookmarks[found->second].endOffset = m_offset;
}

// Reads the properties, the grid and then the rows. Cells need to know whether there is a grid at
// all, while the grid itself cannot be judged until the widest row is known, so its widths are
// stored first and taken back if need be. A table nested too deep is left out whole.
void ContentReader::ReadTable(XMLTag& tbl, DocumentObjectContainer1& container, uint32_t depth)
{
    if (depth >= DOCXReaderLimits::kMaxBlockDepth)
        return;
    Table1* table = container.NewTable(BaseChildObject1::kAppend);
    table->SetDOCXDocumentObject(DOCXDocumentObject::Create(m_tree, &tbl).get());
    m_scope.Enter(tbl);
    Ref<DocumentTableProperties> properties = DocumentTableProperties::Create(table);
    XMLTag* tblPr = m_scope.FindSubTag(tbl, kContentW, u"tblPr");
    if (tblPr)
        DOCXTableReader::ReadTableProperties(m_scope, *tblPr, *properties, &m_styles);
    else
        DOCXTableReader::SetInFlowDefaults(*properties);
    table->SetTableProperties_(properties.get());
    // The properties before a tracked change of them, read the same way
    // in their own scope.
    if (tblPr) {
        // The former values go into an object of their own, so that the current properties set
        // above are not touched.
        ReadFormerProperties(*tblPr, u"tblPrChange", u"tblPr", [&](XMLTag& old) {
            Ref<DocumentTableProperties> former = DocumentTableProperties::Create(table);
            DOCXTableReader::ReadTableProperties(m_scope, old, *former, &m_styles);
            table->m_pFormerTableProperties = std::move(former);
        });
    }
    XMLTag* grid = m_scope.FindSubTag(tbl, kContentW, u"tblGrid");
    uint32_t gridColumns = 0;
    // Raised by ReadTableRow to the largest column count of a row. With three gridCol elements,
    // rows of 3 and 2 let the grid stand; a row of 4, or rows of 2 and nothing wider, get the
    // widths cleared.
    uint64_t widestRow = 0;
    if (grid) {
        m_scope.Enter(*grid);
        for (uint32_t i = 0; i < grid->GetSubTagCount(); ++i) {
            XMLTag& gridCol = *grid->GetSubTag(i);
            if (!DOCXNameIsW(m_scope, gridCol, u"gridCol"))
                continue;
            int64_t twips = 0;
            ContentProps::GetNumber(m_scope, gridCol, u"w", &twips);
            // Widths are held to 0 to 31680 twips, which is 22 inches. A gridCol with an unusable
            // width still takes a column, because the count is what gets compared with the rows.
            table->SetColumnWidth_(gridColumns++, static_cast<int32_t>(std::clamp<int64_t>(twips, 0, 31680)));
        }
        m_scope.Leave();
    }
    // The rows are told just that a w:tblGrid exists. Whether it agrees with them is known once
    // this call is done.
    ForEachSeenThrough(
        tbl, u"tr", depth, [&](XMLTag& tr, uint32_t at) { ReadTableRow(tr, *table, grid != nullptr, at, widestRow); });
    // A grid that disagrees with the rows is not trusted: the table lays
    // out from its cells. The grid element stays as read, so a ragged
    // table keeps its widths in the file.
    if (grid && gridColumns != widestRow)
        table->ClearColumnInfo();
    m_scope.Leave();
}

// rowColumns starts with the grid columns the row skips before and after its cells, and
// ReadTableCell adds the span of each cell. A row that skips one column and has cells of spans 1
// and 2 comes to 4.
void ContentReader::ReadTableRow(XMLTag& tr, Table1& table, bool trustGrid, uint32_t depth, uint64_t& widestRow)
{
    TableRow1* row = table.NewRow_(BaseChildObject1::kAppend);
    row->SetDOCXTableRow(DOCXDocumentObject::Create(m_tree, &tr).get());
    m_scope.Enter(tr);
    uint64_t rowColumns = 0;
    if (XMLTag* trPr = m_scope.FindSubTag(tr, kContentW, u"trPr")) {
        rowColumns = ContentProps::SkippedGridColumns(m_scope, *trPr);
        row->SetTableRowProperties_(DOCXTableReader::ReadRowProperties(m_scope, *trPr).get());
        row->SetRepeatsAsHeader_(row->GetTableRowProperties()->GetRepeatsAsHeader());
        // Rule 1 means no height of its own, 2 an exact height, and another value a height that is
        // set but not exact. Starting from 1 and 0 leaves a row that states no height unset.
        int32_t rule = 1;
        double height = 0;
        DOCXTableReader::ReadRowHeight(m_scope, *trPr, &rule, &height);
        row->SetHeight_(rule != 1, rule != 1 ? height : 0, rule == 2);
        ReadFormerProperties(*trPr, u"trPrChange", u"trPr", [&](XMLTag& old) {
            auto former = std::make_unique<TableRow1::FormerRow>();
            former->properties = DOCXTableReader::ReadRowProperties(m_scope, old);
            int32_t oldRule = 1;
            double oldHeight = 0;
            DOCXTableReader::ReadRowHeight(m_scope, old, &oldRule, &oldHeight);
            former->heightSpecified = oldRule != 1;
            former->height = oldRule != 1 ? oldHeight : 0;
            former->heightExact = oldRule == 2;
            row->m_pFormerRow = std::move(former);
        });
    }
    ForEachSeenThrough(
        tr, u"tc", depth, [&](XMLTag& tc, uint32_t at) { ReadTableCell(tc, *row, trustGrid, at, rowColumns); });
    widestRow = std::max(widestRow, rowColumns);
    m_scope.Leave();
}

void ContentReader::ReadTableCell(XMLTag& tc, TableRow1& row, bool trustGrid, uint32_t depth, uint64_t& rowColumns)
{
    TableCell1* cell = row.NewCell_(BaseChildObject1::kAppend);
    m_scope.Enter(tc);
    XMLTag* tcPr = m_scope.FindSubTag(tc, kContentW, u"tcPr");
    // A cell without w:tcPr gets an empty properties object, so it is not left without one.
    cell->SetTableCellProperties_(
        tcPr ? DOCXTableReader::ReadCellProperties(m_scope, *tcPr) : DocumentTableCellProperties::Create());
    if (tcPr) {
        ReadFormerProperties(*tcPr, u"tcPrChange", u"tcPr",
            [&](XMLTag& old) { cell->m_pFormerCellProperties = DOCXTableReader::ReadCellProperties(m_scope, old); });
    }
    if (tcPr) {
        m_scope.Enter(*tcPr);
        // A gridSpan that is missing, unreadable or below 2 leaves the span the cell was made
        // with. 3 gives 3 and 100 gives 64, the same limit BodyTextReader keeps, so both count a
        // row alike.
        int64_t span = 1;
        if (XMLTag* gridSpan = m_scope.FindSubTag(*tcPr, kContentW, u"gridSpan");
            gridSpan && ContentProps::GetNumber(m_scope, *gridSpan, u"val", &span) && span > 1)
            cell->SetColSpan_(static_cast<uint32_t>(std::min<int64_t>(span, 64)));
        // Widths and merges are trusted only beside a grid.
        if (trustGrid) {
            if (XMLTag* width = m_scope.FindSubTag(*tcPr, kContentW, u"tcW"))
                ReadCellWidth(*cell, *width);
            if (XMLTag* vMerge = m_scope.FindSubTag(*tcPr, kContentW, u"vMerge")) {
                // A w:vMerge without a value continues the cell above; restart begins a merge of
                // its own.
                RefPtr<String> value = ContentProps::GetAttribute(m_scope, *vMerge, u"val");
                cell->SetMergedWithCellAbove_(!value || value->View() != u"restart");
            }
        }
        m_scope.Leave();
    }
    rowColumns += cell->GetColSpan();
    // The depth grows by one with each cell entered, which is what makes tables nested in tables
    // reach the block limit in the end.
    ReadBlocks(tc, cell, depth + 1, false);
    GiveShownParagraphElement(tc, nullptr, *cell);
    m_scope.Leave();
}

// Calls take for each child of parent named local, in order, looking
// through content controls, custom XML and an alternate block's preferred
// branch as the document's own walker does: rows of a table and cells of a
// row may sit inside them. take gets the depth it was found at; every
// element looked through counts one.
void ContentReader::ForEachSeenThrough(
    XMLTag& parent, std::u16string_view local, uint32_t depth, const std::function<void(XMLTag&, uint32_t)>& take)
{
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        XMLTag& child = *parent.GetSubTag(i);
        if (DOCXNameIsW(m_scope, child, local)) {
            take(child, depth);
            continue;
        }
        // Limits the wrappers alone, as a row or cell at this level has been taken already. The
        // depth handed to take goes on into the cells, so wrappers looked through count towards
        // the limit for nested tables as well.
        if (depth + 1 >= DOCXReaderLimits::kMaxBlockDepth)
            continue;
        if (DOCXNameIsW(m_scope, child, u"sdt")) {
            m_scope.Enter(child);
            if (XMLTag* content = m_scope.FindSubTag(child, kContentW, u"sdtContent")) {
                m_scope.Enter(*content);
                ForEachSeenThrough(*content, local, depth + 1, take);
                m_scope.Leave();
            }
            m_scope.Leave();
        } else if (DOCXNameIsW(m_scope, child, u"customXml")) {
            m_scope.Enter(child);
            ForEachSeenThrough(child, local, depth + 1, take);
            m_scope.Leave();
        } else if (DOCXNameIs(m_scope, child, kContentMC, u"AlternateContent")) {
            if (XMLTag* branch = DOCXParagraphWalker::GetPreferredBranch(m_scope, child)) {
                m_scope.Enter(child);
                m_scope.Enter(*branch);
                ForEachSeenThrough(*branch, local, depth + 1, take);
                m_scope.Leave();
                m_scope.Leave();
            }
        }
    }
}

void ContentReader::ReadCellWidth(TableCell1& cell, XMLTag& width)
{
    RefPtr<String> type = ContentProps::GetAttribute(m_scope, width, u"type");
    std::u16string_view kind = type ? type->View() : std::u16string_view();
    if (kind == u"dxa") {
        int64_t twips = 0;
        ContentProps::GetNumber(m_scope, width, u"w", &twips);
        cell.SetWidth_(
            true, false, static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(twips) & 0xFFFF)), 0);
    } else if (kind == u"pct") {
        // 50 percent becomes 0.5, and values out of range end at 0 or 1. The test for a finite
        // number comes before the clamp because NaN would pass through it.
        RefPtr<DocumentPropWidth> read = DOCXTableReader::ReadWidth(m_scope, &width);
        double fraction = read ? read->GetWidthPercentage() / 100.0 : 0;
        if (!std::isfinite(fraction))
            fraction = 0;
        cell.SetWidth_(true, true, 0, std::clamp(fraction, 0.0, 1.0));
    } else {
        // An automatic width, an unknown type or no type at all leaves the cell without a width of
        // its own.
        cell.SetWidth_(false, false, 0, 0);
    }
}

void ContentReader::ReadFormerProperties(
    XMLTag& props, std::u16string_view change, std::u16string_view name, const std::function<void(XMLTag& old)>& read)
{
    // m_scope stands inside the change element while read runs, so the callbacks can use it
    // directly and have to leave it as they found it. The caller must have entered the parent of
    // props, not props itself.
    m_scope.Enter(props);
    if (XMLTag* tracked = m_scope.FindSubTag(props, kContentW, change)) {
        m_scope.Enter(*tracked);
        if (XMLTag* old = m_scope.FindSubTag(*tracked, kContentW, name)) {
            read(*old);
        }
        m_scope.Leave();
    }
    m_scope.Leave();
}

// Goes through the section's children and sets what each one gives; an element that is absent
// leaves the section as it was. Lengths in twips become inches, 1440 to the inch. It is called for
// the sections in document order, each after its content, which the inheritance of headers and
// footers at the end relies on.
void ContentReader::ApplySection(Section1& section, XMLTag& sectPr, bool setupOnly)
{
    m_scope.Enter(sectPr);
    for (uint32_t i = 0; i < sectPr.GetSubTagCount(); ++i) {
        XMLTag& item = *sectPr.GetSubTag(i);
        if (!OpenXMLNamespaces::IsNamespace(m_scope.NamespaceOf(item), kContentW))
            continue;
        std::u16string_view name = XMLNamespaceScope::LocalName(item.NameView());
        int64_t number = 0;
        if (name == u"type") {
            RefPtr<String> value = ContentProps::GetAttribute(m_scope, item, u"val");
            std::u16string_view kind = value ? value->View() : std::u16string_view();
            // A w:type whose value is missing or unknown starts the section on the next page.
            section.SetBreakType_(kind == u"continuous" ? Section1::kContinuous
                    : kind == u"nextColumn"             ? Section1::kNextColumn
                    : kind == u"evenPage"               ? Section1::kEvenPage
                    : kind == u"oddPage"                ? Section1::kOddPage
                                                        : Section1::kNextPage);
        } else if (name == u"pgSz") {
            // 12240 by 15840 twips gives 8.5 by 11 inches. The two sides are tested apart from
            // each other, so one unusable side does not cost the other.
            PaperInfo* paper = section.GetOrCreatePaperInfo();
            // Paper past Word's 31,680 twips is stored by other writers (A0
            // and larger): it is kept, and the page painter bounds it.
            if (ContentProps::GetNumber(m_scope, item, u"w", &number) && number > 0 && number <= INT32_MAX)
                paper->SetWidth_(number / 1440.0);
            if (ContentProps::GetNumber(m_scope, item, u"h", &number) && number > 0 && number <= INT32_MAX)
                paper->SetHeight_(number / 1440.0);
            // A side missing, 0 or negative is the default paper's (Letter),
            // never a page of no size.
            if (!(paper->GetWidth() > 0))
                paper->SetWidth_(8.5);
            if (!(paper->GetHeight() > 0))
                paper->SetHeight_(11);
            // Orientation is kept as a flag. Width and height are stored as given and are not
            // exchanged for landscape.
            RefPtr<String> orient = ContentProps::GetAttribute(m_scope, item, u"orient");
            paper->SetPortrait_(!(orient && orient->View() == u"landscape"));
        } else if (name == u"pgMar") {
            MarginInfo* margins = section.GetMarginInfoForWriting();
            // The sign of a top or bottom margin is dropped, so -1440 gives 1 inch. Left and right
            // keep theirs.
            if (ContentProps::GetNumber(m_scope, item, u"top", &number))
                margins->SetTopMargin_(std::abs(number) / 1440.0);
            if (ContentProps::GetNumber(m_scope, item, u"bottom", &number))
                margins->SetBottomMargin_(std::abs(number) / 1440.0);
            if (ContentProps::GetNumber(m_scope, item, u"left", &number))
                margins->SetLeftMargin_(number / 1440.0);
            if (ContentProps::GetNumber(m_scope, item, u"right", &number))
                margins->SetRightMargin_(number / 1440.0);
            if (ContentProps::GetNumber(m_scope, item, u"header", &number))
                section.SetHeaderDistance_(number / 1440.0);
            if (ContentProps::GetNumber(m_scope, item, u"footer", &number))
                section.SetFooterDistance_(number / 1440.0);
            if (ContentProps::GetNumber(m_scope, item, u"gutter", &number))
                section.SetGutterMargin_(number / 1440.0);
        } else if (name == u"cols") {
            // A count outside 1 to 45, or a spacing outside 0 to 31680 twips, is ignored and
            // leaves what the section had.
            if (ContentProps::GetNumber(m_scope, item, u"num", &number) && number >= 1 && number <= 45)
                section.SetColumnCount_(static_cast<uint32_t>(number));
            if (ContentProps::GetNumber(m_scope, item, u"space", &number) && number >= 0 && number <= 31680)
                section.SetColumnSpacing_(number / 1440.0);
            if (ContentProps::GetAttribute(m_scope, item, u"sep"))
                section.SetColumnSep_(ContentProps::GetToggle(m_scope, item)
                    && ContentProps::GetAttribute(m_scope, item, u"sep")->View() != u"0"
                    && ContentProps::GetAttribute(m_scope, item, u"sep")->View() != u"false");
        } else if (name == u"docGrid") {
            // Only a grid of lines (or of lines and characters) places
            // lines; its pitch is kept for the others too.
            RefPtr<String> type = ContentProps::GetAttribute(m_scope, item, u"type");
            const std::u16string_view kind = type ? type->View() : std::u16string_view();
            Ref<SectionGridInfo> grid = SectionGridInfo::Create();
            grid->SetGridType_(kind == u"lines" ? 1 : kind == u"linesAndChars" ? 2 : kind == u"snapToChars" ? 3 : 0);
            // The pitch comes in twentieths of a point: 360 gives 18 points. Zero, negative and
            // oversized values are ignored.
            if (ContentProps::GetNumber(m_scope, item, u"linePitch", &number) && number > 0 && number <= 31680)
                grid->SetLinePitch_(number / 20.0);
            // 4096ths of a point over the default size; -1 is none.
            if (ContentProps::GetNumber(m_scope, item, u"charSpace", &number) && number != -1 && number >= INT32_MIN
                && number <= INT32_MAX)
                grid->SetCharSpace_(number / 4096.0);
            section.SetGridInfo_(std::move(grid));
        } else if (name == u"pgBorders") {
            // Measured from the text unless from the page edge; on every
            // page unless the first only or all but the first.
            RefPtr<String> from = ContentProps::GetAttribute(m_scope, item, u"offsetFrom");
            section.SetPageBorderOffsetType_(from && from->View() == u"page" ? 1 : 0);
            RefPtr<String> display = ContentProps::GetAttribute(m_scope, item, u"display");
            const std::u16string_view shown = display ? display->View() : std::u16string_view();
            section.SetPageBorderDisplayType_(shown == u"firstPage" ? 1 : shown == u"notFirstPage" ? 2 : 0);
            m_scope.Enter(item);
            for (uint32_t j = 0; j < item.GetSubTagCount(); ++j) {
                XMLTag& line = *item.GetSubTag(j);
                if (!OpenXMLNamespaces::IsNamespace(m_scope.NamespaceOf(line), kContentW))
                    continue;
                const std::u16string_view side = XMLNamespaceScope::LocalName(line.NameView());
                if (side == u"top")
                    section.SetTopPageBorderLineInfo_(DOCXTableReader::ReadBorderLine(m_scope, line, &section));
                else if (side == u"left")
                    section.SetLeftPageBorderLineInfo_(DOCXTableReader::ReadBorderLine(m_scope, line, &section));
                else if (side == u"bottom")
                    section.SetBottomPageBorderLineInfo_(DOCXTableReader::ReadBorderLine(m_scope, line, &section));
                else if (side == u"right")
                    section.SetRightPageBorderLineInfo_(DOCXTableReader::ReadBorderLine(m_scope, line, &section));
            }
            m_scope.Leave();
        } else if (name == u"titlePg") {
            section.SetDifferentFirstPage_(ContentProps::GetToggle(m_scope, item));
        } else if (name == u"pgNumType") {
            // The page numbers' format; one that shows no number is decimal.
            if (RefPtr<String> format = ContentProps::GetAttribute(m_scope, item, u"fmt")) {
                const int32_t type = DOCXListReader::ListTypeFromNumFmt(format->View());
                section.SetPageNumberFormat_(
                    type == DocumentHelper::kListTypeNone || type == DocumentHelper::kListTypeBullet
                        ? DocumentHelper::kListTypeDecimal
                        : type);
            }
            if (ContentProps::GetNumber(m_scope, item, u"start", &number) && number >= 0 && number <= 0x7FFFFFFF) {
                // Number and restart are set together, as a start value makes numbering begin anew
                // at this section. Without one neither is touched.
                section.SetPageNumber_(static_cast<uint32_t>(number));
                section.SetPageNumberRestart_(true);
            }
        } else if (name == u"sectPrChange" && !setupOnly) {
            // The whole set-up before the change: a section of its own.
            m_scope.Enter(item);
            if (XMLTag* old = m_scope.FindSubTag(item, kContentW, u"sectPr")) {
                Ref<Section1> former = Section1::Create();
                // Passing true keeps the former section away from headers and footers and from a
                // further sectPrChange inside it, so this recursion goes one level deep.
                ApplySection(*former, *old, true);
                section.SetFormerSetup_(std::move(former));
            }
            m_scope.Leave();
        } else if ((name == u"headerReference" || name == u"footerReference") && !setupOnly) {
            RefPtr<String> type = ContentProps::GetAttribute(m_scope, item, u"type");
            // A reference without a type goes to the default slot, and so does one whose type is
            // neither first nor even.
            std::u16string_view kind = type ? type->View() : std::u16string_view(u"default");
            bool header = name == u"headerReference";
            int32_t slot = kind == u"first" ? (header ? Section1::kFirstHeader : Section1::kFirstFooter)
                : kind == u"even"           ? (header ? Section1::kEvenHeader : Section1::kEvenFooter)
                                            : (header ? Section1::kDefaultHeader : Section1::kDefaultFooter);
            XMLAttribute* id = m_scope.FindAttribute(item, kContentR, u"id");
            // The first reference for a slot counts. A second one would add its paragraphs to the
            // same container, so it is not read.
            if (id && !section.GetHeaderFooter(slot))
                ReadHeaderFooter(section, slot, *id->GetUnquotedValue(true));
        }
    }
    m_scope.Leave();
    // Comes after the loop, when the section's own references are known. A former set-up must stay
    // out of it, since it would otherwise become the source the next section inherits from.
    if (!setupOnly)
        InheritHeadersFooters(section);
}

void ContentReader::InheritHeadersFooters(Section1& section)
{
    // If section 1 has a default header and sections 2 and 3 have none, section 2 gets a container
    // that inherits from section 1 and becomes m_previous, and section 3 then inherits from
    // section 2. A slot that no section has filled so far stays empty.
    for (int32_t slot = 0; slot < Section1::kSlotCount; ++slot) {
        HeaderFooter1* own = section.GetHeaderFooter(slot);
        if (!own && m_previous[slot]) {
            own = section.GetOrCreateHeaderFooter(slot);
            own->SetInheritFrom(m_previous[slot]);
        }
        if (own)
            m_previous[slot] = own;
    }
}

// Reads a header or footer part into one slot of the section. The tree is shared by part name, but
// the paragraphs are built anew for each reference, as every section has containers of its own.
void ContentReader::ReadHeaderFooter(Section1& section, int32_t slot, const String& id)
{
    Relationships* relationships = m_package.GetMainPartRelationships();
    Relationship* relationship = relationships ? relationships->FindRelationshipForID(&id) : nullptr;
    if (!relationship || relationship->IsExternal())
        return;
    RefPtr<String> name = OpenXMLDocument::ResolveTarget(m_package.GetMainPartName(), *relationship);
    if (!name)
        return;
    std::u16string key(name->View());
    // A tree that could not be had is kept as null, so it is not asked for again. Once the limit
    // is reached, parts already in the map can still be used and new ones are left out.
    auto found = m_parts.find(key);
    if (found == m_parts.end()) {
        if (m_partReads >= DOCXReaderLimits::kMaxHeaderFooterReads)
            return;
        ++m_partReads;
        // Held by the package: edits to the part's paragraphs are saved.
        found = m_parts.emplace(key, RefPtr<XMLDocument>(m_package.GetHeaderFooterTree(name.get()))).first;
    }
    RefPtr<XMLDocument> tree = found->second;
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root)
        return;
    // Made after the returns above, so that a slot whose part cannot be read stays empty and
    // inherits from the section before.
    HeaderFooter1* container = section.GetOrCreateHeaderFooter(slot);
    // A story of its own: the body's reading state waits.
    RefPtr<XMLDocument> savedTree = std::move(m_tree);
    XMLNamespaceScope savedScope = std::move(m_scope);
    // Body fields may be open here, since sections end between paragraphs and a field can span
    // them. m_targets and m_counted are not saved, because ReadParagraph has left both empty by
    // the time a section is applied.
    std::vector<FieldEntry> savedFields = std::move(m_fields);
    RefPtr<Relationships> savedRelationships = std::move(m_partRelationships);
    bool savedMain = m_mainStory;
    Paragraph1* savedParagraph = m_paragraph;
    uint32_t savedOffset = m_offset;
    m_tree = tree;
    m_scope = XMLNamespaceScope();
    m_fields.clear();
    m_partRelationships = m_package.ReadPartRelationships(name.get());
    m_mainStory = false;
    RefPtr<String> savedPartName = std::exchange(m_currentPartName, name);
    // The part's pictures resolve in its own relationships.
    m_drawings->setup->SetPart(name.get());
    m_drawings->setup->GetScope().AddDocument(tree.get());
    m_paragraph = nullptr;
    m_scope.Enter(*root);
    ReadBlocks(*root, container, 1, false);
    GiveShownParagraphElement(*root, nullptr, *container);
    m_scope.Leave();
    CloseParagraphFields();
    m_tree = std::move(savedTree);
    m_scope = std::move(savedScope);
    m_fields = std::move(savedFields);
    m_partRelationships = std::move(savedRelationships);
    m_mainStory = savedMain;
    m_currentPartName = std::move(savedPartName);
    m_drawings->setup->SetPart(m_package.GetMainPartName());
    m_paragraph = savedParagraph;
    m_offset = savedOffset;
}

void ContentReader::ReadTextBox(XMLTag& content, KelmoGraphicObjectBase& shape)
{
    // Text boxes inside text boxes reuse this reader: their nesting is
    // bounded.
    XMLTag* root = m_tree ? m_tree->GetRootTag() : nullptr;
    // Built afresh from the root: the box is read after its drawing, when m_scope is back at the
    // run and the elements in between have been left.
    XMLNamespaceScope scope;
    if (m_textBoxDepth >= DOCXReaderLimits::kMaxTextBoxDepth) {
        // Said, so that a view of the text does not pass it over in silence.
        m_package.NoteLeftOut("text boxes nested more than " + std::to_string(DOCXReaderLimits::kMaxTextBoxDepth)
            + " deep were not read");
        return;
    }
    if (!root || !scope.EnterPath(*root, content))
        return;
    // The text of a box lives in an embedded document with a section of its own, and the blocks
    // are read into that section. A shape that offers no holder for text is passed over.
    RefPtr<KelmoDocumentObject> text = shape.GetEmbeddedText(true);
    if (!text)
        return;
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    text->SetEmbeddedDocument_(document.get());
    document->SetEmbeddedText(text.get());
    // Switched on while the embedded document is filled and set back to its earlier value at the
    // end, also when there turns out to be no section.
    bool previous = document->SetInternalCallsAllowed(true);
    DocumentContent* content_ = document->GetDocumentContent();
    auto* section = content_ ? DynamicCast<Section1>(content_->GetObject(0)) : nullptr;
    if (section) {
        // A story of its own: the paragraph being read waits.
        XMLNamespaceScope savedScope = std::move(m_scope);
        // m_tree, the relationships and the drawing context stay as they are, since a box lies in
        // the same part as the run that holds it. Its fields and targets are its own.
        std::vector<FieldEntry> savedFields = std::move(m_fields);
        std::unordered_map<const XMLTag*, uint32_t> savedCounted = std::move(m_counted);
        std::vector<Paragraph1*> savedTargets = std::move(m_targets);
        Paragraph1* savedParagraph = m_paragraph;
        uint32_t savedOffset = m_offset;
        m_scope = std::move(scope);
        m_fields.clear();
        m_counted.clear();
        m_targets.clear();
        m_paragraph = nullptr;
        ++m_textBoxDepth;
        ReadBlocks(content, section, 1, false);
        CloseParagraphFields();
        --m_textBoxDepth;
        m_scope = std::move(savedScope);
        m_fields = std::move(savedFields);
        m_counted = std::move(savedCounted);
        m_targets = std::move(savedTargets);
        m_paragraph = savedParagraph;
        m_offset = savedOffset;
    }
    document->SetInternalCallsAllowed(previous);
}

} // namespace

// Looks for what Run needs, a root with a w:body, and also checks the root's name. Nothing is
// built, so it can be asked before a read is begun.
bool DOCXContentReader::HasBody(DOCXDocument& package)
{
    XMLDocument* tree = package.GetMainPartXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root)
        return false;
    XMLNamespaceScope scope;
    scope.Enter(*root);
    return DOCXNameIsW(scope, *root, u"document") && scope.FindSubTag(*root, kContentW, u"body");
}

// Gives an id for a new comment, one past the largest in use; gaps are not filled, so 0, 1 and 5
// give 6. Without a comments part, or with an empty one, it gives 0.
uint32_t DOCXContentReader::NextCommentID(DOCXDocument& package)
{
    DOCXPart* part = package.GetCommentsPartIfAny();
    XMLTag* root = part && part->GetXMLDocument() ? part->GetRootTag() : nullptr;
    if (!root)
        return 0;
    XMLNamespaceScope scope;
    scope.Enter(*root);
    std::vector<uint32_t> ids;
    ids.reserve(root->GetSubTagCount());
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        // Any child with an id takes it, whatever its name; none reads as 0.
        uint32_t id = 0;
        ParseContentId(ContentProps::GetAttribute(scope, *root->GetSubTag(i), u"id").get(), &id);
        ids.push_back(id);
    }
    if (ids.empty())
        return 0;
    uint32_t largest = *std::max_element(ids.begin(), ids.end());
    if (largest < UINT32_MAX)
        return largest + 1;
    // Reached when the largest id is 4294967295, where adding 1 would wrap. The lowest free id is
    // searched for instead: with 0, 0, 1, 3 and that largest one, next goes to 1, stays there for
    // the repeated 0, goes to 2, and 3 ends the search with 2.
    std::sort(ids.begin(), ids.end());
    uint32_t next = 0;
    for (uint32_t id : ids) {
        if (id > next)
            break;
        if (id == next)
            ++next;
    }
    return next;
}

// A new reader for each call, so that no reading state carries over from one document to the next.
// On false the document may be partly filled.
bool DOCXContentReader::ReadDocument(DOCXDocument& package, Document1& document)
{
    ContentReader reader(package, document);
    return reader.Run();
}

} // namespace kelmo
