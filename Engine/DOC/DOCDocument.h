#pragma once

// The DOC backing of a word-processing document: the editable in-memory DOC
// that the DOC reader fills and the DOC writer saves. It holds the file's
// record level as read (the FIB, the piece table and the text of every
// story in one buffer, the bin tables of the formatting pages, the Data
// stream) and, so far, keeps what model edits hand it (DocumentDOCBacking)
// for the writer to apply: the text document of each shape whose text was
// replaced, by the shape's OfficeArt container, and the right-to-left
// property changes by cp range, in the order made. The operations are
// virtual so that tests can record what reaches the backing.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/DOC/CLX.h"
#include "Engine/DOC/DOCTableStructure.h"
#include "Engine/DOC/DOC_STD.h"
#include "Engine/DOC/FIB.h"
#include "Engine/DOC/FKP.h"
#include "Engine/DOC/GenericUnknown.h"
#include "Engine/DOC/OfficeArtContent.h"
#include "Engine/DOC/SectionTable.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/OfficeBinary/OfficeBinaryInfo.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kelmo {

struct DefTableShdOperand;
class DocumentListLevelGroup;
class FontTableEntry;
class ListLevelStyleBase;
class STTB_FontTable;
struct LVL;
class String;
struct TDefTableOperand;

class DOCDocument : public DocumentDOCBacking {
public:
    static Ref<DOCDocument> Create() { return adoptRef(new DOCDocument()); }

    // ---- Record level ----
    // The stories, in the order their text follows in the buffer.
    enum Story : uint8_t {
        kMainStory,
        kFootnoteStory,
        kHeaderStory,
        kAnnotationStory,
        kEndnoteStory,
        kTextboxStory,
        kHeaderTextboxStory,
        kStoryCount,
    };
    Ref<FIB> m_pFIB = FIB::init();
    Ref<CLX> m_pCLX = CLX::init();
    // The text of all stories: one byte per character, or UTF-16LE units
    // when m_bUnicodeText; two zero bytes follow it.
    std::vector<uint8_t> m_szTextBuffer;
    uint32_t m_cpFullTextLength = 0;
    bool m_bUnicodeText = false;
    uint32_t m_fcTextStart_ = 0;
    // Where the FIB read ends: no piece's text lies before it.
    uint32_t m_ulFIBLength = 0;
    // The piece table and the formatting pages as the file laid them out,
    // before the read renumbered them over the buffer (for views of the
    // file's records).
    struct PieceRead {
        uint32_t cpMin;
        uint32_t cpMax;
        uint32_t fc;
        bool compressed;
        uint16_t prm;
    };
    std::vector<PieceRead> m_piecesRead_;
    struct PageRead {
        bool paragraphs;
        uint32_t pn;
        uint32_t fcMin;
        uint32_t fcMax;
        uint32_t runs;
    };
    std::vector<PageRead> m_pagesRead_;
    Ref<PlcBteChpx> m_pCHPXFKPs_ = PlcBteChpx::Create();
    Ref<PlcBtePapx> m_pPAPXFKPs_ = PlcBtePapx::Create();
    RefPtr<OfficeBinaryInfo> m_pDocumentInfo_;
    RefPtr<CompoundFile> m_pCompoundFile_;
    // Text-box stories holding text that no shape read into the model
    // names (set by the model reader): their text is in no document.
    uint32_t m_ulUnreadTextBoxes = 0;
    // The style sheet: its header and a definition per istd (none for an
    // empty slot).
    Ref<STSHI> m_pSTSHI = STSHI::Create();
    std::vector<RefPtr<DOC_STD>> m_pSTDs;
    // Slots, or the header, that did not read (kept only as the sheet's
    // bytes).
    uint32_t m_ulDamagedStyles_ = 0;
    // The font names of a new document's font table, for the style sheet's
    // font lookups.
    std::vector<std::u16string> m_pFontNames_;
    // The sections and their properties (none where fcSepx is 0xFFFFFFFF),
    // one per SED.
    Ref<PLC_SED> m_pSectionTable = PLC_SED::Create();
    std::vector<RefPtr<SEPX>> m_pSections;
    // Where a save wrote each SED, for its fcSepx once the SEPX is placed.
    std::vector<uint32_t> m_pSEDPositions_;
    // By FIB pair: the table-stream structures written back as the bytes
    // read (none for an absent pair or one a typed structure holds). The
    // OfficeArt content (DggInfo) is one of them.
    std::vector<RefPtr<GenericUnknown>> m_pRawBlocks;
    // The list levels (LVLs) that follow the PlfLst outside its lcb, kept
    // as their bytes and written right after it, when the list table did
    // not read into its class.
    RefPtr<GenericUnknown> m_pListLevels_;
    // By FIB pair: the structures read into their classes (fonts, DOP,
    // lists and overrides, comment authors and extras, bookmark, revision
    // and list-name tables), written back through them; such a pair has no
    // raw block. The position tables text edits move stay raw blocks.
    std::vector<RefPtr<DOCTableStructure>> m_pStructures;
    // Picture-store entries whose BLIP lies in the WordDocument stream,
    // counted when the drawing could not be read: a save would move them
    // away from their foDelay, so it refuses.
    uint32_t m_ulDelayedPictures = 0;
    // The drawing read from DggInfo (then not kept as a raw block), with
    // its delay-stream pictures; none without drawings or when it does not
    // read whole.
    RefPtr<OfficeArtContent> m_pOAContent;
    // Where a save wrote it in the table stream, for its second pass.
    uint32_t m_ulDggInfoPosition_ = 0;
    // Pairs dropped on reading because their block lies outside the table
    // stream (a reader ignores them; a save writes them absent).
    std::vector<uint32_t> m_pDroppedPairs_;
    // The encryption the file was read with (one of the two, or none), so
    // that a save under its password keeps the scheme.
    RefPtr<RC4_Encryption_Header> m_pReadRC4Header_;
    RefPtr<RC4_CryptoAPI_Encryption_Header> m_pReadCryptoAPIHeader_;

    // The file position of a character: its piece's start plus its offset
    // in the piece's units; 2048 when there is no piece.
    uint32_t GetTextPosition(uint32_t cp) const;
    // The piece GetTextPosition(cp) reads, as the characters [start, end)
    // at file position fc on, unit bytes each; false when cp lies before the
    // first piece or there is none (GetTextPosition answers alone then).
    struct TextPiece {
        uint64_t start = 0, end = 0;
        uint32_t fc = 0, unit = 1;
        // The piece's modifier word (a fast save's properties).
        uint16_t prm = 0;
    };
    bool GetTextPiece(uint32_t cp, TextPiece& piece) const;
    // The modifiers a piece's word names: a Prc block of the CLX when its
    // low bit is set; none for another word or an index past the blocks.
    const SPRMList* GetPieceModifiers(uint16_t prm) const;
    uint32_t GetTextStart();
    // The character at cp of the buffer (compressed text through its code
    // page); 0 past the end.
    char16_t GetCharacter(uint32_t cp) const;
    static char16_t CharacterOfCompressedByte(uint8_t byte);
    uint32_t GetStorySize(Story story) const;
    uint32_t GetStoryOffset(Story story) const;
    uint32_t GetMainDocumentOffset() const { return 0; }
    uint32_t GetMainDocumentSize() const { return m_pFIB->ccpText; }
    uint32_t GetFootnoteDocumentOffset() const { return GetStoryOffset(kFootnoteStory); }
    uint32_t GetFootnoteDocumentSize() const { return m_pFIB->ccpFtn; }
    uint32_t GetHeaderDocumentSize() const { return m_pFIB->ccpHdd; }
    uint32_t GetAnnotationDocumentOffset() const { return GetStoryOffset(kAnnotationStory); }
    uint32_t GetAnnotationDocumentSize() const { return m_pFIB->ccpAtn; }
    uint32_t GetEndnoteDocumentOffset() const { return GetStoryOffset(kEndnoteStory); }
    uint32_t GetEndnoteDocumentSize() const { return m_pFIB->ccpEdn; }
    uint32_t GetTextboxDocumentOffset() const { return GetStoryOffset(kTextboxStory); }
    uint32_t GetTextboxDocumentSize() const { return m_pFIB->ccpTxbx; }
    uint32_t GetHeaderTextboxDocumentOffset() const { return GetStoryOffset(kHeaderTextboxStory); }
    uint32_t GetHeaderTextboxDocumentSize() const { return m_pFIB->ccpHdrTxbx; }
    // The Data stream: the bytes read, then the records of new inline
    // pictures.
    void SetDataStream(std::vector<uint8_t> bytes)
    {
        m_dataStream = std::move(bytes);
        m_dataStreamHolder = nullptr;
        m_sharedDataStream = {};
    }
    // The bytes read as they lie in the file's stream, which the holder
    // keeps alive and unchanged: shared (no copy) until an edit changes
    // them.
    void SetSharedDataStream(Ref<Object> holder, std::span<const uint8_t> bytes)
    {
        m_dataStream.clear();
        m_dataStreamHolder = std::move(holder);
        m_sharedDataStream = bytes;
    }
    // For decryption in place and new records: a shared stream is copied
    // first.
    std::vector<uint8_t>& GetMutableDataStream();
    // ---- end of record level ----

    // ---- Fonts and matching ----
    // The fourteen fonts a new document's table starts with, in table
    // order: "Times New Roman" is 0, "Calibri" 11, "Hiragino Mincho ProN"
    // 13.
    static constexpr uint32_t kBuiltInFontCount = 14;
    // The font table (made, not extended, when the document has none).
    STTB_FontTable& GetOrCreateFontTable();
    // Empties the table and appends the fourteen built-in entries.
    void SetupBuiltInFontTable();
    // Appends built-in entry which (0 to 13) or a plain one (no PANOSE, no
    // signature; no name data for an absent name), answering its index;
    // neither looks the name up first.
    uint16_t AddBuiltInFontTableEntry(uint32_t which);
    uint16_t AddFontTableEntry(const std::u16string* name);
    // The built-in entry of that name, ignoring case; -1 for none.
    static int32_t FindBuiltInFont(std::u16string_view name);
    // The font's index, ignoring case; a missing one is appended (the
    // built-in entry of a known face, else a plain one).
    uint16_t GetFontIndex(std::u16string_view name);
    // The same number of style definitions, pairwise equal (two empty
    // slots match, an empty and a full one do not).
    bool MatchSTDs(const DOCDocument& other) const;
    static bool MatchSTD(const DOC_STD* first, const DOC_STD* second);
    static bool MatchFKPs(const std::vector<RefPtr<PLCElement>>& first, const std::vector<RefPtr<PLCElement>>& second);

    void SetShapeText(OfficeArtSpContainer* container, Object* textDocument) override;
    Object* GetShapeText(const OfficeArtSpContainer* container) const override;
    uint32_t GetShapeTextCount() const override { return static_cast<uint32_t>(m_shapeTexts.size()); }
    bool ShapeTextsWritten() const
    {
        return std::all_of(
            m_shapeTexts.begin(), m_shapeTexts.end(), [](const ShapeText& entry) { return entry.written; });
    }

    // Right to left, written onto the sections, paragraphs and row ends.
    void SetSectionRTL(uint32_t cp, uint32_t length, bool value) override;
    void SetParagraphRTL(uint32_t cp, uint32_t length, bool value) override;
    // Nothing for a table of 0 rows.
    void SetTableRTL(uint32_t cp, uint32_t tableLevel, uint32_t rowCount, bool value) override;

    // The paragraph's own tab stops, written as its tabs property.
    void SetParagraphTabStops(uint32_t cp, const TabInfo* tabs) override;

    // ---- Paragraph formatting ----
    // Paragraph formatting over a cp range: the style's fields merged in,
    // or with replace the paragraphs' whole own style (none: their own
    // properties dropped), written onto the paragraph runs.
    void SetParagraphStyle(uint32_t cp, uint32_t length, const ParagraphStyleBase* style, bool replace) override;

    // ---- Formatting mirrors ----
    // Each formatting edit is written onto the record level at once, as
    // modifiers on the runs of its range: character runs cut at the range
    // ends, paragraph runs at the paragraph boundaries around them.
    void WriteParagraphFields(uint32_t cp, uint32_t length, const ParagraphFieldWrites& writes) override;
    void DoWriteParagraphFields(uint32_t cp, uint32_t length, const ParagraphFieldWrites& writes);
    // The style's own slot of the style sheet; a style the sheet lacks
    // makes the save refuse.
    void SetParagraphNamedStyle(uint32_t cp, uint32_t length, const Object* namedStyle) override;
    // Every run of [cp, cp + count) (those which takes, without which all),
    // the range cut to the text, after those runs are cut at its ends;
    // nothing for an empty range.
    void ForRunsOfRange(PLC& pages, uint32_t cp, uint32_t count, const std::function<void(PX&)>& change,
        const std::function<bool(const PX&)>& which = nullptr);
    // Widens the range to the paragraphs it touches (one at least).
    void ParagraphRange(uint32_t& cp, uint32_t& count) const;
    // A modifier whose operand width the opcode fixes (byte, word or
    // dword), set on the character or paragraph runs of a range.
    void SetCharacterProperty(uint32_t cp, uint32_t count, uint16_t opcode, uint32_t value);
    void SetCharacterPropertyData(uint32_t cp, uint32_t count, uint16_t opcode, const std::vector<uint8_t>& bytes);
    void SetParagraphProperty(uint32_t cp, uint32_t count, uint16_t opcode, uint32_t value);
    void DeleteParagraphProperty(uint32_t cp, uint32_t count, uint16_t opcode);
    void SetParagraphISTD(uint32_t cp, uint32_t count, uint16_t istd);
    static void SetOperand(PX& run, uint16_t opcode, uint32_t value);
    // Engine RGBA colours; 0xFFFFFF00 (none) removes the colour.
    void SetTextColor(uint32_t cp, uint32_t count, uint32_t rgba);
    void SetTextHighlightColor(uint32_t cp, uint32_t count, uint32_t rgba);
    // Points; 0 removes the size.
    void SetTextFontSize(uint32_t cp, uint32_t count, double points);
    // None or empty removes the font.
    void SetTextFontName(uint32_t cp, uint32_t count, const String* name);
    // The fields the style's mask names; with writeAll the others cleared.
    void MirrorCharacterStyle(uint32_t cp, uint32_t count, const CharacterStyle* style, bool writeAll);
    // Value 0 or less removes it; type 0 a multiple of lines, 1 exactly
    // and 2 at least so many twips.
    void SetParagraphLineSpacing(uint32_t cp, uint32_t count, double value, int32_t type);
    // The tabs property of the paragraphs: the clear markers deleted, the
    // stops added in position order; false when it cannot hold them.
    static bool TabsOperand(const TabInfo* tabs, std::vector<uint8_t>& bytes);
    // A list level's records from its model style; false when its tabs do
    // not fit one modifier.
    bool BuildListLevel(const ListLevelStyleBase& style, LVL& level);
    void MirrorParagraphTabStops(uint32_t cp, uint32_t count, const TabInfo* tabs);
    // ---- Lists ----
    // Puts the paragraphs of the range in the list of the model's list
    // information (a DocumentListInfo), making its DOC list the first time;
    // a list not yet bound to the model's lists waits for the model to
    // bind it.
    void SetParagraphList(uint32_t cp, uint32_t count, const Object* listInfo);
    // The DOC list of a model list level group (an LSTF of nine levels and
    // its LFO), linked to the group as a LowLevelDOCDocumentList; none, and
    // the save refuses, where the list tables cannot take it.
    RefPtr<Object> CreateList(DocumentListLevelGroup& group);
    // Whether the list of a 1-based LFO index numbers its items; false for
    // a bulleted one and an index no LFO has.
    bool GetListIsNumbered(uint32_t ilfo) const;
    // Puts each paragraph's list level before its list in its modifiers.
    void OrderListModifiers(uint32_t cp, uint32_t count);
    // Whether these records were made from a model rather than read: then
    // the style sheet is the one a new file gets.
    bool m_bBuiltFromModel_ = false;
    // A paragraph's closing mark (a paragraph or section mark) inserted at
    // cp, taking none of the special or revision properties around it;
    // false, and the save refuses, where the text cannot take it.
    bool InsertParagraphMark(uint32_t cp, int32_t tableLevel, char16_t mark);
    // Marks put into the text take none of the special or revision
    // character properties of the run they join.
    void DropMarkCharacterProperties(uint32_t cp, uint32_t count);
    // A new section after the section mark just inserted at cp, with the
    // properties of the one holding it and that break kind.
    void SplitSectionAtMark(uint32_t cp, uint8_t sbkc);
    // Empty header and footer stories for a new section of that index.
    void AddSectionHeaderSlots(uint32_t section);
    // Deletes main story text with the comments, notes and ranges it holds,
    // the story's final paragraph mark kept; cell marks are the caller's.
    void DeleteMainStoryText(uint32_t cp, uint32_t length);
    // The text of `count` whole rows of a table from row `first`, each of
    // its paragraphs at the table's depth or deeper; false where the marks
    // do not hold them.
    bool FindTableRows(uint32_t start, uint32_t depth, uint32_t first, uint32_t count, uint32_t& from, uint32_t& to);
    // Deletes whole rows, refusing the save where the marks do not hold them.
    void DeleteTableRows(uint32_t start, uint32_t depth, uint32_t first, uint32_t count, const char* what);
    // A new empty row of that many cells at a row index (the row count
    // appends one), its cell edges those of the row beside it when it has
    // as many cells.
    void MirrorTableRowInsert(uint32_t start, uint32_t depth, uint32_t row, uint32_t cells);
    // Rows of empty cells at cp: each mark a paragraph in the table at the
    // depth, each row end defined for its cells; false, and the save
    // refuses naming what, where the text cannot take them.
    bool InsertTableMarks(uint32_t at, uint32_t depth, uint32_t cells, uint32_t rows, const char* what);
    // Whether a cell's edges span that many of the table's columns (every
    // edge of its rows); false where the marks or definitions do not read.
    bool TableCellSpanHeld(uint32_t start, uint32_t depth, uint32_t row, uint32_t cell, uint32_t span);
    // A new table of empty cells at the start of the paragraph at cp.
    void MirrorTableInsert(uint32_t cp, uint32_t depth, uint32_t columns, uint32_t rows);
    // A cell's mark and its place in the row end's definition, inserted or
    // deleted; a row the marks do not hold refuses the save.
    void MirrorTableCellEdit(uint32_t start, uint32_t depth, uint32_t row, uint32_t cell, bool insert);
    // A revision's marks (flag, author, date) taken off the range: its
    // insertion, or its deletion.
    void RemoveRevisionMarks(uint32_t cp, uint32_t length, bool deletion, const char* what);
    // Whether the character at mark is a paragraph mark carrying the same
    // revision (flag, author, date) as the character at of.
    bool MarkHoldsRevision(uint32_t mark, uint32_t of, bool deletion);
    // A change taken or undone: its marks off the range (and off a mark
    // beside it carrying the same change), or its text out.
    void ResolveRevision(uint32_t cp, uint32_t length, bool deletion, bool removeText, const char* what);
    // A revision's marks put on the range: the flag, the author's index in
    // the revision authors (added when new) and the record's date (UTC,
    // to the minute).
    void MirrorTrackChange(Object* record, uint32_t cp, uint32_t length, bool deletion, const String* author);
    // The author's index in the revision authors, appended when new; false
    // where the table cannot take it (kept as read, or full).
    bool GetOrCreateRevisionAuthor(std::u16string_view name, uint16_t* index);
    void SetSectionColumns(uint32_t cp, uint32_t cpEnd, uint32_t count) override;
    void AddSectionBreak(uint32_t cp, int32_t sbkc) override;
    void DeleteSectionBreak(uint32_t cp) override;
    void EnableTrackChanges(bool value) override;
    void AcceptTrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length) override;
    void AcceptTrackInsertTextChange(Object* insertInfo, uint32_t cp, uint32_t length) override;
    void RejectTrackInsertTextChange(Object* insertInfo, uint32_t cp, uint32_t length) override;
    void EditNotHeld(const char* what) override;

    // ---- Text edits ----
    void InsertText(uint32_t cp, std::u16string_view text) override;
    void InsertParagraphBreak(uint32_t cp, int32_t tableLevel) override;
    void DeleteContent(uint32_t cp, uint32_t length) override;
    void TextEditNotPlaced(const char* what) override;
    void TrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length, const String* author) override;
    void ModifyCharacterStyle(uint32_t cp, uint32_t length, const CharacterStyle* style, bool writeAll) override;
    void RejectTrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length) override;
    void TrackInsertTextChange(uint32_t cp, uint32_t length, Object* insertInfo, const String* author) override;

    // ---- Text mirrors ----
    // The three text edits above are applied to the record level at once:
    // the text buffer, the runs, pieces,
    // sections and every position table behind the edit move in the same
    // call. Which run new characters join: the one before the insertion
    // point, the one holding it (at a boundary the one beginning there), or
    // a run of their own with no properties.
    enum RunMode : uint8_t { kRunBefore = 10, kRunAt = 11, kRunOwn = 12 };
    uint32_t BytesPerCharacter() const { return m_bUnicodeText ? 2 : 1; }
    uint32_t FCOf(uint32_t cp);
    // Stores a character inside the text (its low byte in one-byte form);
    // nothing outside it.
    void SetTextChar(uint32_t cp, char16_t c);
    bool IsStartOfParagraph(uint32_t cp) const;
    bool IsInSectionTable(uint32_t cp) const;
    PX* GetPXAtOffset(PLC& pages, uint32_t cp, uint32_t* pageIndex, uint32_t* runIndex);
    // Cuts the run at fc (inside it) and answers the run beginning there,
    // or null when fc is the end of the last run.
    PX* SplitFKPAndPX(PLC& pages, uint32_t page, uint32_t run, uint32_t fc);
    void SplitParagraphFKPAndPXAtOffset(uint32_t cp);
    // Paragraph splits and the special mark of story text just inserted.
    void FinishStoryTextInsert(uint32_t start, std::u16string_view inserted);
    void DeleteCharacterProperty(uint32_t cp, uint32_t count, uint16_t opcode);
    // The paragraph run at cp: out of any table (0) or at a table depth.
    void SetParagraphTableLevel(uint32_t cp, int32_t level);
    void ConvertToUnicode();
    // False, with nothing changed, past the text or beyond the most
    // characters a text holds.
    bool InsertTextIntoTextBuffer(std::u16string_view text, uint32_t cp);
    void DeleteFromTextBuffer(uint32_t cp, uint32_t count);
    // False, with nothing changed, unless cp lies before the main story's
    // final paragraph mark.
    bool InsertMainDocumentText(std::u16string_view text, uint32_t cp, bool split);
    // Which run text typed at cp joins (a break splits the run it is in).
    RunMode TypedRunMode(uint32_t cp, bool split);
    // Whether a character put at cp would land between a field's begin
    // mark and its separator (or its end, without one).
    bool IsInFieldInstructions(uint32_t cp) const;
    // The same in the field table of a pair whose positions count from
    // offset.
    bool IsInFieldInstructions(uint32_t cp, uint32_t pair, uint32_t offset) const;
    // Text or a paragraph break (split) at cp inside a note, comment or
    // header story, the story's own tables (its text ranges, fields and
    // header anchors) moving with the runs and pieces; false, with nothing
    // changed, outside such a story's text ranges or inside a field's
    // instructions.
    bool InsertStoryText(std::u16string_view text, uint32_t cp, bool split);
    // Characters inside one such story range, its closing mark kept; false,
    // with nothing changed, for a range reaching past it or holding field,
    // cell or note marks.
    bool DeleteStoryText(uint32_t cp, uint32_t count);
    // A story's tables whose positions count from the story's start.
    struct StoryTables;
    // Those tables that do not ascend or close past their story, one a
    // line (part of CheckConsistency_).
    std::string StoryTableFaults() const;
    void DoInsertedDocumentContent(uint32_t cp, uint32_t count, RunMode mode);
    void ExpandPXCPs(PLC& pages, uint32_t cp, uint32_t count, RunMode mode);
    static void MovePXs(FKP& page, uint32_t first, uint32_t delta);
    void ExpandSections(uint32_t cp, uint32_t count);
    void DoDeleteDocumentText(uint32_t cp, uint32_t count);
    void ContractPXCPs(PLC& pages, uint32_t cp, uint32_t count);
    void DeleteSections(uint32_t cp, uint32_t count);
    void RemoveSectionHeadersAndFooters(uint32_t section);
    void MergeParagraphs(uint32_t cp, uint32_t count);
    // Whether deleting the main-story range would remove a cell mark or
    // join a paragraph to one at another table depth.
    bool JoinsAcrossTables(uint32_t cp, uint32_t count);
    void AddOrDeleteDocumentTerminatorAsNecessary();
    // Why a save would lose an edit: one the record level does not mirror
    // yet (formatting, tables, drawings), or a text edit it could not
    // apply. Empty when every edit is in the records.
    std::string GetUnmirroredEditReason() const;
    // The faults of the record level's invariants, one a line; empty when
    // sound (runs contiguous over the text, paragraph runs ending after a
    // mark, tables ascending and closed, sections over the main story, the
    // story counts adding up to the text).
    std::string CheckConsistency_();

    // The text ranges of the header, footer and note stories (PlcfHdd,
    // PlcffndTxt, PlcfendTxt) as they stand after the edits.
    uint32_t GetHeaderFooterStart(uint32_t section, uint32_t slot, uint32_t* end) const override;
    uint32_t GetNoteStart(uint32_t referenceCP, bool endnote, uint32_t* end) const override;
    // A comment's text is replaced in its range of the comment story (its
    // mark and closing paragraph mark kept); new comments and notes are not
    // mirrored yet, and a save refuses with the reason.
    void SetCommentText(Object* comment, const String* text) override;
    void AddComment(Object* comment) override;
    void AddFootnote(uint32_t cp, std::u16string_view text) override;
    // A note's reference mark at cp and its text in its story, among the
    // other notes in the order of their marks; the save refuses where the
    // text or the note tables cannot take it.
    void MirrorNoteInsert(uint32_t cp, std::u16string_view text, bool endnote);
    void AddEndnote(uint32_t cp, std::u16string_view text) override;

    // The reader's header story offset, or the one a test set.
    uint32_t GetHeaderDocumentOffset() const override
    {
        return m_cpHeaderDocumentOffset ? m_cpHeaderDocumentOffset : GetStoryOffset(kHeaderStory);
    }
    void SetHeaderDocumentOffset_(uint32_t cp) { m_cpHeaderDocumentOffset = cp; }

    // ---- Tables ----
    // One table edit's values: the table's cp and level, the row, the cell
    // (or grid column) and the values of the kind (the shading, none when
    // cleared), with the forms the row records store them in.
    struct TableEdit {
        enum Kind {
            kInsertRow,
            kDeleteRow,
            kInsertCell,
            kDeleteCell,
            kSetGridCol,
            kInsertGridCol,
            kDeleteGridCol,
            kSetCellWidth,
            kSetCellDisplayedWidth,
            kSetColSpan,
            kSetRowHeight,
            kSetCellShading,
            // index: the column count; row: the row count.
            kInsertTable,
            // row: the row count.
            kDeleteTable,
        } kind;
        uint32_t cp;
        uint32_t level;
        uint32_t row;
        // The cell, or the grid column; the cell count of an inserted row.
        uint32_t index;
        // Twips, or the span.
        int32_t twips;
        // The width fraction, or the height in inches.
        double value;
        // Width specified, or height specified.
        bool specified;
        // Width is a percentage, or the height is exact.
        bool flag;
        RefPtr<Object> shading;

        // The row height as the record model stores it: signed twips,
        // negative for an exact height, 0 when not specified.
        int16_t GetRowHeightValue() const;
        // The cell width's type (1 auto, 2 fiftieths of a percent, 3
        // twips) and its 16-bit value.
        uint8_t GetCellWidthType() const;
        uint16_t GetCellWidthValue() const;
    };
    void InsertTable(uint32_t cp, uint32_t level, uint32_t columns, uint32_t rows) override;
    void DeleteTable(uint32_t cp, uint32_t level, uint32_t rowCount) override;
    void InsertTableRow(uint32_t cp, uint32_t level, uint32_t row, uint32_t cellCount) override;
    void DeleteTableRow(uint32_t cp, uint32_t level, uint32_t row) override;
    void InsertTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell) override;
    void DeleteTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell) override;
    void SetTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips) override;
    void InsertTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips) override;
    void DeleteTableGridCol(uint32_t cp, uint32_t level, uint32_t col) override;
    void SetTableCellWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool specified, bool isPercentage,
        int32_t twips, double fraction) override;
    void SetTableCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, int32_t twips) override;
    void SetTableCellColSpan(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, uint32_t span) override;
    void SetTableRowHeight(
        uint32_t cp, uint32_t level, uint32_t row, bool specified, double inches, bool exact) override;
    void SetTableRowHeader(uint32_t cp, uint32_t level, uint32_t row, bool on) override;
    void SetTableCellBackgroundShading(
        uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, const DocumentShading* shading) override;
    void SetTableCellVerticalMerge(
        uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool merged, bool first) override;
    // The row end of a row of the table of that depth starting at start,
    // with its row's cell count; false when the main text ends first.
    // The rows found from the last start asked are kept, so a pass over a
    // whole table does not walk again from its start for each cell; any
    // change of the text or of paragraph properties drops them.
    bool FindTableRowEnd(uint32_t start, uint32_t depth, uint32_t row, uint32_t& rowEnd, uint32_t& cells,
        std::vector<uint32_t>* cellMarks = nullptr);
    // The walk itself, from start, keeping nothing.
    bool ScanTableRowEnd(uint32_t start, uint32_t depth, uint32_t row, uint32_t& rowEnd, uint32_t& cells,
        std::vector<uint32_t>* cellMarks);
    // Drops the kept rows: the text or the paragraph runs changed.
    void DropTableWalks() { ++m_ulRecordsGeneration; }
    struct TableWalk {
        uint32_t start = UINT32_MAX;
        uint32_t depth = 0;
        uint64_t generation = 0;
        std::vector<uint32_t> rowEnds;
        std::vector<uint32_t> cellCounts;
        // The text ended before another row end.
        bool ended = false;
    };
    TableWalk m_tableWalk;
    uint64_t m_ulRecordsGeneration = 1;
    // Characters the walks have read (what a kept row saves shows here).
    uint64_t m_ulTableWalkSteps = 0;
    // Set while a row's own run is cut out for a row property: the marks
    // and the flags the walks read stay as they were.
    bool m_bKeepTableWalks = false;
    // The row-end mark's own paragraph run (cut out of a shared one) with
    // the row's cell count; none, and the save refuses naming what, where
    // the walk does not find the row.
    PX* TableRowEndRun(uint32_t start, uint32_t depth, uint32_t row, uint32_t* cells, const char* what);
    // The cells' shadings in the raw form and the three parts readers take.
    void WriteCellShadings(PX& row, const DefTableShdOperand& operand);
    // The row properties written on the row-end run: height
    // (sprmTDyaRowHeight), cell width (the row definition's edges and
    // cells; a width of type 3 moves the cells after it), shading (one
    // entry per cell up to the one set) and direction (every row).
    void MirrorTableRowHeight(uint32_t cp, uint32_t level, uint32_t row, bool specified, double inches, bool exact);
    // The header flag (sprmTTableHeader), written only while it is on.
    void MirrorTableRowHeader(uint32_t cp, uint32_t level, uint32_t row, bool on);
    void MirrorTableCellWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool specified,
        bool isPercentage, int32_t twips, double fraction);
    void MirrorTableCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, int32_t twips);
    void DoSetCellWidth(
        uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, uint8_t type, uint16_t width, bool displayedOnly);
    // Reads the row's definition, lets edit change its edges, fills it to
    // the row's cells, runs what edit answers on them and writes it back.
    void EditRowDefinition(uint32_t cp, uint32_t level, uint32_t row, const char* what,
        const std::function<std::function<void()>(TDefTableOperand&)>& edit);
    void MirrorTableCellShading(
        uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, const DocumentShading* shading);
    void MirrorTableRTL(uint32_t cp, uint32_t tableLevel, uint32_t rowCount, bool value);
    // ---- end of tables ----

    // ---- Floating and inline items ----
    // The shape anchor records by cp, as the reader (or a test) gives them.
    void AddShapeAnchor_(uint32_t cp, const ShapeAnchorRecord& record) { m_shapeAnchors[cp] = { record, record }; }
    // A record model holding the file's text writes drawing edits into its
    // records (the main story's anchor table, drawing 0, the picture store,
    // the Data stream); one without (a new document being built, a test's)
    // only records them, and a save refuses them.
    bool WritesDrawingRecords() const { return CanMirrorText(); }
    // The main story's anchor of the character at cp: borrowed from the
    // anchor table, its changes written back by WriteShapeAnchors.
    ShapeAnchorRecord* FindMainDocumentSpa(uint32_t cp) override;
    // Every anchor record changed since it was read or made, into its
    // anchor table entry; the save calls it first.
    void WriteShapeAnchors();
    // Item edits as handed over, in the order made, for the writer.
    struct ItemEdit {
        enum Kind {
            kMoveContent,
            kZOrder,
            kDeleteFloatingItem,
            kImageWidth,
            kImageHeight,
            // A new drawing with its character at cp.
            kInsertInlinePicture,
            kInsertInlineShape,
            kInsertFloatingImage,
            kInsertFloatingShape,
        } kind;
        uint32_t cp;
        // kMoveContent: the target cp; kDeleteFloatingItem and the
        // insertions: the spid.
        uint32_t other;
        // The length, z-order or twips; for an inline insertion its
        // record's position in the data stream.
        int64_t value;
        // For a floating insertion its shape container.
        RefPtr<Object> object;
        // Written into the records (else a save refuses it).
        bool written = false;
    };
    void MoveContent(uint32_t from, uint32_t to, uint32_t length) override;
    void SetZOrder(OfficeArtSpContainer* container, uint32_t order) override;
    void DeleteFloatingItem(uint32_t cp, uint32_t spid, Object* blipEntry) override;
    void SetImageWidth(uint32_t cp, int16_t twips) override;
    void SetImageHeight(uint32_t cp, int16_t twips) override;
    const std::vector<ItemEdit>& GetItemEdits() const { return m_itemEdits; }

    // New drawings. An inline one's picture record (DocHelper1) is
    // appended to the data stream; a floating one gets an anchor record
    // (square wrap and above text until the caller sets them), a shape
    // container with a new spid and, for a picture, a store entry. Later
    // anchor records move up by the new character.
    bool InsertInlinePicture(uint32_t cp, const ImageAttributes1& picture) override;
    bool InsertInlineShape(uint32_t cp, int shapeType, bool rightAngled, int16_t width, int16_t height) override;
    OfficeArtSpContainer* InsertFloatingImageSpa(uint32_t cp, int16_t left, int16_t top, int16_t width, int16_t height,
        int32_t imageType, const uint8_t* bytes, uint32_t count, Object* reserved, RefPtr<Object>* blipEntry) override;
    OfficeArtSpContainer* InsertFloatingShapeSpa(uint32_t cp, int16_t left, int16_t top, int16_t width, int16_t height,
        int shapeType, bool rightAngled) override;
    bool HoldsDrawing(int32_t imageType, int shapeType) const override;

    // The data stream: the picture records of the inline drawings added.
    std::span<const uint8_t> GetDataStream() const
    {
        return m_dataStreamHolder ? m_sharedDataStream : std::span<const uint8_t>(m_dataStream);
    }
    // A blip store entry of a floating picture: its bytes (store entry
    // header and embedded blip) and the shape using it.
    class BlipEntry final : public Object {
    public:
        static Ref<BlipEntry> Create(std::vector<uint8_t> bytes, uint32_t spid)
        {
            return adoptRef(new BlipEntry(std::move(bytes), spid));
        }
        std::vector<uint8_t> m_bytes;
        uint32_t m_spid;

    private:
        BlipEntry(std::vector<uint8_t> bytes, uint32_t spid) : m_bytes(std::move(bytes)), m_spid(spid) { }
    };
    const std::vector<Ref<BlipEntry>>& GetBlipStore() const { return m_blipStore; }
    // The most picture bytes the data stream takes in all.
    static constexpr uint64_t kMaxDataStreamSize = 0x7FFFFFFF;
    // ---- end of floating and inline items ----

protected:
    DOCDocument() = default;

private:
    struct ShapeText {
        Ref<OfficeArtSpContainer> container;
        Ref<Object> textDocument;
        // In the shape's text-box story (else the save refuses).
        bool written = false;
    };
    // The shape's text-box story range replaced by the paragraphs of the
    // text document (none: one empty paragraph); false, with a reason
    // marked, when the shape has no story of its own or its text cannot
    // go (fields, notes, or text the story cannot take).
    bool WriteShapeText(OfficeArtSpContainer& container, Object* textDocument);
    // Text-box story k (from 0) of the main or the header text boxes goes:
    // its text, its entry and break entries, the later entries' free-slot
    // and box numbers moving down; the story and its tables go with the
    // last. False, nothing changed, where its tables do not read or its
    // text holds note or comment marks.
    bool RemoveTextBoxStory(bool headers, uint32_t k);
    // A story of the lines (each closed by a paragraph mark) for shape lid,
    // before the closing range, made with its tables where there is none;
    // its number from 0, or UINT32_MAX with nothing changed.
    uint32_t AddTextBoxStory(bool headers, const std::vector<std::u16string>& lines, uint32_t lid);
    // The shape's story goes unless another shape of its drawing (a linked
    // box) shows it too; the later stories' shapes are numbered down. The
    // shape itself keeps no text-box number.
    void RemoveShapeTextStory(OfficeArtSpContainer& shape, uint8_t dgglbl);
    // The run and paragraph styles of the shape's text document onto its
    // new story from cp on.
    void SetupShapeTextStyle(Object* textDocument, uint32_t cp);
    std::vector<ShapeText> m_shapeTexts;

    std::string m_unmirroredReason;
    uint16_t AppendFontTableEntry(Ref<FontTableEntry> entry);
    // The tables of the story whose text range holds cp (its start and
    // the range's bounds, counted from it); none outside such a range.
    const StoryTables* FindStoryTables(uint32_t cp, uint32_t& offset, uint32_t& from, uint32_t& to) const;
    bool CanMirrorText() const;
    void MarkUnmirrored(std::string reason);
    void ResetPieces();
    void ExpandRawTable(uint32_t pair, uint32_t elementLength, uint32_t cp, uint32_t count, uint32_t threshold);
    void ContractRawTable(uint32_t pair, uint32_t elementLength, uint32_t cp, uint32_t count, uint8_t contraction);
    void DeleteNotesIn(uint32_t refPair, uint32_t textPair, Story story, uint32_t cp, uint32_t count);
    // The comments whose reference mark lies in [cp, cp + count): their
    // text, range bookmark and extras entry go, the last first; false, with
    // nothing changed, when their tables do not read.
    bool DeleteCommentsIn(uint32_t cp, uint32_t count);
    // The comment range bookmark whose name entry carries the tag; none
    // (UINT32_MAX) without one.
    uint32_t FindBkfIndexByTagBkmk(uint32_t tag) const;
    // Bookmark i's start, its end (the one its ibkl names) and name entry
    // go; the other starts' ibkl follow the ends.
    void RemoveCommentBookmark(uint32_t i);
    // Which comment ranges are not empty, by start; after a deletion those
    // that became empty lose their bookmark and their comment its tag.
    std::vector<bool> CommentRangesHeld() const;
    void RemoveEmptiedCommentRanges(const std::vector<bool>& held);
    uint32_t m_cpHeaderDocumentOffset = 0;
    // Tables.
    // Floating and inline items. Each anchor record with the values its
    // table entry holds.
    struct ShapeAnchorEntry {
        ShapeAnchorRecord record;
        ShapeAnchorRecord written;
    };
    std::map<uint32_t, ShapeAnchorEntry> m_shapeAnchors;
    bool m_bShapeAnchorsLoaded = false;
    std::vector<ItemEdit> m_itemEdits;
    std::vector<uint8_t> m_dataStream;
    RefPtr<Object> m_dataStreamHolder;
    std::span<const uint8_t> m_sharedDataStream;
    std::vector<Ref<BlipEntry>> m_blipStore;
    // The last shape id given out to a record model without drawing
    // records.
    uint32_t m_spidLast = 1024;
    // The anchor table's entries as records, once.
    void LoadShapeAnchors();
    // The drawn-object (0x08) or picture (0x01) character at cp of the main
    // story, a special character; a picture's with its record's place in
    // the Data stream. False, nothing changed, where the text cannot take it.
    bool InsertDrawingCharacter(uint32_t cp, char16_t character, const uint32_t* location);
    // The OfficeArt content, drawing group and drawing 0 with its top group
    // and patriarch, made where missing; null when no shape id is left.
    OfficeArtDgContainer* SetupForDrawing();
    // A shape id above every id in use, spidMax and the id counter, in an
    // id cluster of drawing 0 (noted there); spidMax raised past it. 0 when
    // none is left.
    uint32_t NewShapeId();
    // The floating (or, docked, inline) shape of that type and its
    // character, anchor entry and picture store entry (with its bytes) for
    // a picture; null, nothing changed, when the text or the type cannot
    // take it.
    OfficeArtSpContainer* InsertAnchoredShape(uint32_t cp, int16_t left, int16_t top, int16_t width, int16_t height,
        uint16_t shapeType, int32_t imageType, std::span<const uint8_t> picture, bool docked, ItemEdit::Kind kind);
    // The picture store entry holding the bytes as its delayed BLIP; its
    // 1-based index, 0 when the kind has no BLIP.
    uint32_t AddPictureToStore(int32_t imageType, std::span<const uint8_t> bytes);
    // One user of store entry pib less; the entry goes at none, the later
    // pibs of both drawings moving down.
    void ReleasePicture(uint32_t pib);
    // The shapes of drawing 0 anchored in [cp, cp + count) of the main
    // story, their groups' members with them, go before their characters
    // do; the client anchors after them move down, the store entries they
    // used lose a user. Not while an anchor moves.
    void RemoveAnchoredShapes(uint32_t cp, uint32_t count);
    // The same for the header story (cp counted in it): the shapes of the
    // header drawing its anchor entries in that range name.
    void RemoveHeaderAnchoredShapes(uint32_t cp, uint32_t count);
    // The shape lid names, anchored by entry index of its story's anchor
    // table, out of drawing dgglbl (0 main, 1 headers).
    void RemoveAnchoredShape(uint32_t index, uint32_t lid, uint8_t dgglbl = 0);
    bool m_bMovingAnchor = false;
    // The drawn-object character at from, with its anchor entry, to the
    // place `to` (counted before the move); false, nothing changed, for
    // anything else or a place outside the main story's text.
    bool MoveAnchor(uint32_t from, uint32_t to, uint32_t length);
    // The inline picture at cp gets a record of its own with the new goal
    // size; a docked shape's anchor gets the new extent.
    bool ResizeInlineDrawing(uint32_t cp, int16_t twips, bool width);

    // Anchor records at or after cp move by delta characters; those in a
    // deleted range [cp, cp + length) go.
    void ShiftShapeAnchors(uint32_t cp, int64_t delta);
    void DropShapeAnchors(uint32_t cp, uint32_t length);
    // The anchor record and shape container of a new floating drawing.
    OfficeArtSpContainer* AddFloatingShape(uint32_t cp, int16_t left, int16_t top, int16_t width, int16_t height,
        uint16_t shapeType, uint32_t blipIndex, ItemEdit::Kind kind);
};

// Successive text positions (a story read in order): the piece is found
// once for the characters it holds, not once a character.
class TextPositionCursor {
public:
    explicit TextPositionCursor(const DOCDocument& document) : m_document(document) { }
    uint32_t At(uint32_t cp)
    {
        if (cp >= m_piece.start && cp < m_piece.end)
            return m_piece.fc + (cp - static_cast<uint32_t>(m_piece.start)) * m_piece.unit;
        if (m_document.GetTextPiece(cp, m_piece))
            return m_piece.fc + (cp - static_cast<uint32_t>(m_piece.start)) * m_piece.unit;
        m_piece = {};
        return m_document.GetTextPosition(cp);
    }
    // The modifier word of the piece the last At read (0 for none).
    uint16_t Modifiers() const { return m_piece.prm; }

private:
    const DOCDocument& m_document;
    DOCDocument::TextPiece m_piece;
};

} // namespace kelmo
