#pragma once

// DocHelper: the class operations that read a DOC file (MS-DOC, a compound
// file with the streams "WordDocument", "0Table" or "1Table", and "Data")
// into a DOCDocument, decrypting it when it is protected (RC4 or RC4
// CryptoAPI), and that build and write its structures: the FIB, the piece
// table and text, the formatting bin tables and their pages, and the
// property-modifier lists of a PX. The sources are split by topic:
// DocHelperFile.cpp (streams, steps, decryption), DocHelperText.cpp (piece
// table and text), DocHelperFormatting.cpp (bin tables and pages),
// DocHelperProperties.cpp (modifier access, conversions, names).
//
// Every read step runs under the exception guard of the read: a read past
// the end of a stream (Read Error) or an exhausted allocation (Out of
// memory) fails the read, which then returns none.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/FKP.h"
#include "Engine/DOC/SPRM.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class CompoundFile;
class DocParseState;
class ErrorOb;
class KelmoComplexShape;
class MemoryInputStream;
class MemoryOutputStream;
class OfficeArtSpContainer;
class OfficeUIInfo;

// Why the last read failed, for a one-line message; empty after success.
struct DOCReadFailure {
    std::string reason;
};

// The encryption header a save writes: one of the two, or none.
struct DOCEncryptionHeaders {
    RefPtr<RC4_Encryption_Header> rc4;
    RefPtr<RC4_CryptoAPI_Encryption_Header> cryptoAPI;
};

// What the kept table-stream blocks say, for views of a file's records.
struct DOCRecordViews {
    struct Level {
        int32_t start = 0;
        uint8_t nfc = 0;
        std::u16string text; // the number text, level placeholders as 0-8
        uint8_t jc = 0; // the number's alignment
        uint8_t follow = 0; // after the number: 0 a tab, 1 a space, 2 nothing
        // The level's paragraph and number modifiers (empty when kept raw).
        SPRMList papx;
        SPRMList chpx;
    };
    struct List {
        uint32_t lsid = 0;
        bool simple = false;
        std::vector<Level> levels;
    };
    std::vector<std::u16string> fonts;
    std::vector<List> lists;
    std::vector<std::u16string> bookmarks;
    std::vector<std::u16string> commentAuthors;
    std::vector<std::u16string> revisionAuthors;
    // The overrides: per LFO its list id and level overrides (level, start
    // when overridden, whether a whole level replaces it).
    struct Override {
        uint32_t lsid = 0;
        struct Level {
            uint32_t level = 0;
            bool startAt = false;
            int32_t start = 0;
            bool formatting = false;
            // The whole level put in place of the list's, when it carries one.
            std::optional<DOCRecordViews::Level> replacement;
        };
        std::vector<Level> levels;
    };
    std::vector<Override> overrides;
    // Per comment: its date (a DTTM) and depth in its reply tree.
    struct CommentExtra {
        uint32_t dttm = 0;
        uint32_t depth = 0;
    };
    std::vector<CommentExtra> commentExtras;
    // Per comment reference mark: the initials and the author's index.
    struct CommentReference {
        std::u16string initials;
        uint16_t author = 0;
    };
    std::vector<CommentReference> commentReferences;
    // Field characters per story (by the pair's name): cp and character.
    struct FieldMark {
        uint32_t cp = 0;
        uint8_t ch = 0;
    };
    std::vector<std::pair<const char*, std::vector<FieldMark>>> fieldMarks;
    // The DOP: its size, edition and default tab stop; size 0 without one.
    uint32_t dopSize = 0;
    uint32_t dxaTab = 0;
    // fFacingPages: even pages show the even headers and footers.
    bool facingPages = false;
    // fRevMarking: edits are tracked.
    bool revMarking = false;
    // Paragraphs' spaces after and before add up between them: the
    // options say fDontUseHTMLParagraphAutoSpacing, or the DOP is older
    // than the options that hold it.
    bool paragraphSpacesAdded = false;
    // fExpShRtn: a justified line that ends at a line break is stretched.
    bool linesBeforeBreaksJustified = true;
    // One line per edition read, with its fields (none when kept raw).
    std::vector<std::string> dopEditions;
};

class DocHelper {
public:
    DocHelper() = delete;

    // ---- File ----
    // The error object gets 0x8000 (password needed) or 0x8002 (wrong
    // password); failure, when given, a reason for any failure.
    static RefPtr<DOCDocument> ReadDOCDocumentFromDOCData(Ref<Data> bytes, ErrorOb* error, OfficeBinaryInfo* info,
        OfficeUIInfo* uiInfo, DOCReadFailure* failure = nullptr);
    static RefPtr<DOCDocument> ReadDOCDocumentFromDOCFile(const String* path, ErrorOb* error, OfficeBinaryInfo* info,
        OfficeUIInfo* uiInfo, DOCReadFailure* failure = nullptr);
    // The compound file opened once, its three streams read from it alone;
    // the document keeps the file.
    static RefPtr<DOCDocument> ReadDOCDocumentFromDOCFileNew(const String* path, ErrorOb* error, OfficeBinaryInfo* info,
        OfficeUIInfo* uiInfo, DOCReadFailure* failure = nullptr);
    static RefPtr<DOCDocument> ReadDOCDocumentFromCompoundFile(CompoundFile& file, ErrorOb* error,
        OfficeBinaryInfo* info, OfficeUIInfo* uiInfo, DOCReadFailure* failure = nullptr);
    // The streams are decrypted in place, so they must be over bytes the
    // read may change. A plain file's streams may come shared instead: the
    // holders keep main's bytes and the Data stream's (in place of data)
    // alive and unchanged, and the document holds on to them.
    struct SharedStreams {
        RefPtr<Object> mainHolder;
        RefPtr<Object> dataHolder;
        std::span<const uint8_t> data;
    };
    static RefPtr<DOCDocument> DoReadDOCDocumentFromDOC(MemoryInputStream& main, MemoryInputStream* table0,
        MemoryInputStream* table1, std::vector<uint8_t> data, ErrorOb* error, OfficeBinaryInfo* info,
        OfficeUIInfo* uiInfo, DOCReadFailure* failure, const SharedStreams& shared = {});
    static bool DecryptIfNecessary(MemoryInputStream& main, MemoryInputStream* table0, MemoryInputStream* table1,
        DOCDocument& document, OfficeUIInfo* uiInfo, ErrorOb* error, DOCReadFailure* failure);
    // A protected file's three streams, decrypted in place and its FIB's
    // fEncrypted and lKey cleared: what a plain copy of the file holds. The
    // table stream keeps its header (the first lKey bytes) as stored.
    // Statuses as ReadDOCDocumentFromDOCData; a data stream may be empty.
    static bool DecryptStreams(std::vector<uint8_t>& main, std::vector<uint8_t>& table0, std::vector<uint8_t>& table1,
        std::vector<uint8_t>& data, const String* password, ErrorOb* error, DOCReadFailure* failure);
    static bool ReadFIB(MemoryInputStream& main, MemoryInputStream* table0, MemoryInputStream* table1,
        DOCDocument& document, OfficeUIInfo* uiInfo, ErrorOb* error, DOCReadFailure* failure);
    static bool WriteFIB(DOCDocument& document, BaseBinaryOutputStream& main);
    // Zero bytes up to the next multiple of units × 512.
    static bool PadStream(BaseBinaryOutputStream& stream, uint32_t units);

    // ---- Saving ----
    // A new DOC file: the WordDocument and table streams rebuilt, the Data
    // stream as held, and, when the document keeps the compound file it was
    // read from, every other stream and storage of it. Encrypted under the
    // UI info's password when it has one (the scheme the file was read with,
    // RC4 for a plain source), with a new salt and verifier. None, with the
    // reason, on failure: among others for a document whose pictures lie in
    // the WordDocument stream.
    static RefPtr<Data> WriteDOCDocumentToDOCData(
        DOCDocument& document, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason = nullptr);
    // The same, replacing the file at path only when everything succeeded.
    static bool WriteDOCDocumentToDOCFile(DOCDocument& document, const std::string& path, ErrorOb* error,
        OfficeUIInfo* uiInfo, std::string* reason = nullptr);
    // The write steps into the three streams; the streams are padded to
    // 4096 bytes whatever happened.
    static bool WriteDocument(DOCDocument& document, MemoryOutputStream& main, MemoryOutputStream& table,
        MemoryOutputStream& data, const DOCEncryptionHeaders& header, std::string* reason);
    // The text's start: the first 512-byte boundary at or after both the
    // FIB's end and the old start; the runs move with it, and the piece
    // table becomes one piece there.
    static bool PlaceText(DOCDocument& document, std::string* reason);
    static bool MakeEncryptionHeader(
        DOCDocument& document, const String* password, DOCEncryptionHeaders& header, std::string* reason);
    static bool EncryptIfNecessary(const DOCEncryptionHeaders& header, MemoryOutputStream& main,
        MemoryOutputStream& table, MemoryOutputStream& data, DOCDocument& document, const String* password);
    static bool WriteDataStream(DOCDocument& document, BaseBinaryOutputStream& data);

    // ---- A new document ----
    // The FIB of a new document (or one made from another format).
    static void SetupFIB(DOCDocument& document);
    // A new document of these paragraphs (one empty one when none): the
    // FIB, the fixed style sheet, one font, a Dop2007 and one section. A
    // paragraph holding cell marks is a table row: each mark ends a cell
    // ("a\u0007b\u0007"), and the row gets its end mark. Null, with the
    // reason, for a row of more columns than a row holds.
    static RefPtr<DOCDocument> NewDocument(
        const std::vector<std::u16string>& paragraphs, std::string* reason = nullptr);
    static constexpr char16_t kCellMark = 0x0007;
    static constexpr uint32_t kDop2007Length = 674;
    // The modifiers of a new table row's end mark at nesting depth itap
    // over columns equal columns of 8522 twips in all; false, with the
    // reason, for no columns or more than a row's colour lists hold.
    static bool SetupRowEndParagraphProperties1(PX& papx, uint32_t itap, uint32_t columns, std::string* reason);
    static constexpr uint32_t kMaxRowColumns = 63;

    // ---- Style sheet ----
    // The header and a definition per slot; the slots start where the
    // STSHI's size says, each definition's fixed part is skipped by the
    // header's cbSTDBaseInFile, and a slot is read inside its size (bytes
    // past its parts kept). Slots the bytes cannot hold are not made.
    static bool ReadStyleSheet(BaseBinaryInputStream& table, DOCDocument& document);
    static bool DoReadStyleSheet(BaseBinaryInputStream& table, DOCDocument& document);
    static bool ReadSTD(BaseBinaryInputStream& stream, DOCDocument& document, uint16_t istd);
    // The parts of one definition from a stream over its slot; Read Error
    // when the slot ends inside them.
    static void ReadSTDParts(BaseBinaryInputStream& slot, DOC_STD& std, uint16_t fixed);
    // False, with the reason, for a definition too large for its slot.
    static bool WriteStyleSheet(DOCDocument& document, BaseBinaryOutputStream& table, std::string* reason);
    static bool WriteSTD(BaseBinaryOutputStream& stream, DOC_STD* std, std::string* reason);
    // The fixed entries of a new document's sheet, and the sheet itself
    // (31 slots).
    static void AddEmptyStyleSheetEntry(DOCDocument& document);
    static void AddNormalStyleSheetEntry(DOCDocument& document);
    static void AddDefaultParagraphFontStyleSheetEntry(DOCDocument& document);
    static void AddTableNormalStyleSheetEntry(DOCDocument& document);
    static void AddNoListStyleSheetEntry(DOCDocument& document);
    static void AddTableGridStyleSheetEntry(DOCDocument& document);
    static void AddHyperlinkStyleSheetEntry(DOCDocument& document);
    static void AddBulletListStyleSheetEntry(DOCDocument& document);
    // A user style after the fixed slots: a paragraph style (stk 1) with
    // its paragraph and character modifiers, or a character style (stk 2)
    // with its character ones; answers its istd.
    static uint16_t AddUserStyleSheetEntry(DOCDocument& document, const std::u16string& name, uint16_t stk,
        uint16_t istdBase, SPRMList paragraph, SPRMList character);
    // A paragraph style of that name and no properties, based on Normal, for
    // a style the model made that the file's sheet lacks: "heading 1" to
    // "heading 9" in their built-in slots when free, any other name after
    // the last slot. Answers its istd, or kNoStyle where the sheet cannot
    // take one (a fixed part of a size this writer does not write, no slot
    // left).
    static uint16_t AddParagraphStyleSheetEntry(DOCDocument& document, const std::u16string& name);
    // Puts std's slot into a sheet kept as its bytes: into the empty slot
    // istd, or after the last (istd cstd), the count raised. False, the
    // bytes unchanged, where they do not walk to cstd slots.
    static bool SpliceStyleSheetSlot(
        GenericUnknown& sheet, uint16_t cstd, size_t slotsRead, uint16_t istd, DOC_STD& std);
    static void SetupStyleSheet(DOCDocument& document);
    // The font's index in a new document's font names, case-insensitively
    // (ASCII); 0xFFFF when missing.
    static uint16_t FindFontNoCase(const DOCDocument& document, std::u16string_view name);

    static DOCRecordViews GetRecordViews(const DOCDocument& document);
    // Whether a save writes the pair with lcb 0, leaving its structure out
    // (caches and undo state that point into the main stream as read).
    static bool IsClearedOnSave(uint32_t pair);

    // ---- Table-stream structures kept for a save ----
    // Every pair no typed structure reads, as its bytes; a pair whose block
    // lies outside the stream is dropped and listed.
    static bool ReadDocumentEx(BaseBinaryInputStream& table, DOCDocument& document);
    static bool WriteRawBlock(DOCDocument& document, uint32_t index, BaseBinaryOutputStream& table);
    // A new document's DOP at the table stream's position, for a file that
    // had none.
    static bool WriteNewDop(FC_LCB& pair, BaseBinaryOutputStream& table);
    // The structure of a pair read into its class from the pair's bytes
    // (a list table's levels from the table stream after them); none when
    // the pair has no class or the bytes do not read as one.
    static RefPtr<DOCTableStructure> ReadTypedStructure(
        BaseBinaryInputStream& table, uint32_t index, const FC_LCB& pair, const std::vector<uint8_t>& bytes);
    // A pair's structure in its class: the one kept, or for a position
    // table the one its bytes read as now; none otherwise.
    static RefPtr<DOCTableStructure> GetStructure(const DOCDocument& document, uint32_t index);
    // The bytes a pair's structure writes (a typed one's, or the raw
    // block's); none for an absent pair.
    static std::optional<std::vector<uint8_t>> GetBlockBytes(const DOCDocument& document, uint32_t index);
    // The drawing kept as DggInfo's bytes becomes the document's
    // OfficeArtContent, with its pictures from the main stream; a drawing
    // that does not read whole stays a raw block. Always true.
    // With a holder (keeping main's bytes alive and unchanged), the
    // pictures of the delay stream stay where they lie.
    static bool ReadDggInfo(MemoryInputStream& main, DOCDocument& document, RefPtr<Object> holder = nullptr);
    // First pass: the drawing's room in the table stream, and the pair.
    static bool WriteDggInfo(DOCDocument& document, BaseBinaryOutputStream& table);
    // Second pass, once the main stream's text is written: the pictures
    // appended to it, then the drawing over its room with their foDelay.
    static bool WriteDggInfoImages(DOCDocument& document, BaseBinaryOutputStream& main, BaseBinaryOutputStream& table);
    // A DOC arrow's adjust value as its preset numbers and scales it: the
    // right, up and left-right arrows keep their shaft in 1 and their head
    // elsewhere, the left and up callouts swap 1 and 4. Ids and values of
    // other presets pass unchanged.
    static uint32_t GetCorrectedAdjustorIdForShapeRead(const KelmoComplexShape& shape, uint32_t adjustorId);
    static double GetCorrectedAdjustorValueForShapeRead(KelmoComplexShape& shape, uint32_t adjustorId, double value);
    // A grouped shape's place and size (inches) in its child anchor, in
    // 576ths of an inch rounded half away from zero; a container without a
    // child anchor, or with a client anchor, is left alone.
    static void SetShapeAdjustedPosition(OfficeArtSpContainer& shape, double x, double y);
    static void SetShapeAdjustedExtent(OfficeArtSpContainer& shape, double width, double height);
    static bool ReadSectionTable(BaseBinaryInputStream& table, DOCDocument& document);
    // Read Error for a SEPX whose position or size runs past the stream.
    static bool ReadSectionInfo(BaseBinaryInputStream& main, DOCDocument& document);
    static bool WriteSectionTable(DOCDocument& document, BaseBinaryOutputStream& table);
    // Each SEPX appended to the main stream and its SED patched to point
    // at it.
    static bool WriteSectionInfo(DOCDocument& document, BaseBinaryOutputStream& main, BaseBinaryOutputStream& table);

    // ---- Text and piece table ----
    static bool ReadClx(BaseBinaryInputStream& table, DOCDocument& document);
    // Refuses pieces whose CPs do not ascend, and text the stream does not
    // hold; then lays the PXs out over the text (UpdatePXs).
    static bool ReadText(BaseBinaryInputStream& main, DOCDocument& document, ErrorOb* error);
    static bool ReadNonComplexText(BaseBinaryInputStream& main, DOCDocument& document);
    static uint64_t GetFullDocumentTextLength(const DOCDocument& document);
    static void ReadNonComplexTextBlock(BaseBinaryInputStream& main, DOCDocument& document, uint32_t count,
        bool pieceIs16Bit, bool& bufferIs16Bit, size_t& byteLength);
    // Widens count bytes at offset into 16-bit units through the
    // compressed text's code page; offset advances by 2 × count.
    static void ConvertANSIToUnicode(std::vector<uint8_t>& buffer, size_t& offset, size_t count);
    static void UpdateClx(DOCDocument& document);
    static void SetupClx(DOCDocument& document);
    static bool WriteClx(DOCDocument& document, BaseBinaryOutputStream& table);
    static bool WriteText(DOCDocument& document, BaseBinaryOutputStream& main);
    struct TextStats {
        uint32_t wordCount = 0;
        uint32_t nonWSCharCount = 0;
        uint32_t spaceCharCount = 0;
        uint32_t paragraphs = 0;
        uint32_t lines = 0;
    };
    // What the counts take as white space: tab to carriage return, the
    // space, en and em spaces.
    static bool IsTextWhitespace(uint32_t c);
    // marksAreText off: the counts of the text a reader sees, the marks of
    // paragraphs and cells ending paragraphs and words without being
    // characters, picture, field and note reference marks and field codes
    // left out.
    static bool GetTextStats(
        std::span<const uint8_t> text, uint32_t count, bool wide, TextStats& stats, bool marksAreText = true);

    // ---- Formatting bin tables ----
    // Refuses bin tables whose FCs do not ascend and page numbers past the
    // stream.
    static bool ReadFormattingInfo(BaseBinaryInputStream& main, BaseBinaryInputStream& table, DOCDocument& document);
    static void UpdatePXs(DOCDocument& document);
    static void DoUpdatePXs(DOCDocument& document, PLC& table);
    // Every PX of every page in order, with the table's flag and skip and
    // their extra bytes.
    static std::vector<Ref<PX>> GetFKPPXs(
        const PLC& table, bool& writeEmpty, uint32_t& skip, std::vector<uint8_t>& extraData);
    static void CreateFKPForPXs(
        PLC& table, const std::vector<Ref<PX>>& pxs, std::vector<uint8_t> extraData, uint32_t skip, bool writeEmpty);
    static RefPtr<PX> SplitPXs(
        std::vector<Ref<PX>>& pxs, std::vector<uint8_t>& extraData, uint32_t skip, uint32_t fc, bool atStart);
    static uint32_t GetPXOffsetByFC(const std::vector<Ref<PX>>& pxs, uint32_t fc);
    static void RedistributeFKPs(PLC& table);
    static bool WriteFormatting(DOCDocument& document, BaseBinaryOutputStream& table);
    // Page numbers past the 22 bits of a bin-table entry fail the write.
    static bool WriteCHPXs(DOCDocument& document, BaseBinaryOutputStream& main, BaseBinaryOutputStream& table);
    // A page too large for 512 bytes puts its one PAPX's list into data,
    // which follows dataStart bytes of the Data stream (kept: those bytes,
    // where a list read from them is reused instead of appended again).
    static bool WritePAPXs(DOCDocument& document, BaseBinaryOutputStream& main, BaseBinaryOutputStream& table,
        std::vector<uint8_t>& data, uint32_t dataStart = 0);
    static bool WriteLargePAPXFKP(FKP& page, BaseBinaryOutputStream& main, std::vector<uint8_t>& data,
        uint32_t dataStart = 0, std::span<const uint8_t> kept = {});
    static void SetupCHPXFKPs(const std::vector<Ref<PX>>& chpxs, PLC& table);
    static void SetupPAPXFKPs(const std::vector<Ref<PX>>& papxs, PLC& table, std::vector<uint8_t>& data);
    static bool SetupDocParseStateForPAPX(DOCDocument& document, DocParseState& state, uint32_t fc);
    static bool SetupDocParseStateForCHPX(DOCDocument& document, DocParseState& state, uint32_t fc);

    // ---- Property modifiers ----
    static bool GetPropertyByte(const PX* px, uint16_t opcode, uint8_t* value);
    static bool GetPropertyWORD(const PX* px, uint16_t opcode, uint16_t* value);
    static bool GetPropertyDWORD(const PX* px, uint16_t opcode, uint32_t* value);
    static bool GetPropertyData(const PX* px, uint16_t opcode, std::vector<uint8_t>* data);
    static void SetPropertyByte(PX& px, uint16_t opcode, uint8_t value);
    static void SetPropertyWORD(PX& px, uint16_t opcode, uint16_t value);
    static void SetPropertyDWORD(PX& px, uint16_t opcode, uint32_t value);
    static void SetPropertyBytes(PX& px, uint16_t opcode, uint8_t b0, uint8_t b1, uint8_t b2);
    static void SetPropertyData(PX& px, uint16_t opcode, const uint8_t* bytes, uint32_t size);
    static void DoSetPropertyByte(SPRMList& list, uint16_t opcode, uint8_t value);
    static void DoSetPropertyWORD(SPRMList& list, uint16_t opcode, uint16_t value);
    static void DeleteProperty(PX& px, uint16_t opcode);
    // A new modifier at the end of the list: its operand the low bytes of
    // value, as many as the opcode's spra fixes; or a variable operand (at
    // most 255 bytes) after its length byte.
    static void AddSPRM(SPRMList& list, uint16_t opcode, uint32_t value);
    static void AddSPRMBytes(SPRMList& list, uint16_t opcode, const std::vector<uint8_t>& operand);
    // The first modifier with the opcode, its operand's first four bytes
    // as an integer (little-endian); false when there is none.
    static bool GetSPRMValue(const SPRMList& list, uint16_t opcode, uint32_t* value);
    static bool BoolFromSPRMBYTE(uint8_t value, bool styleValue);
    static int32_t GetContextualSpacingBefore(int32_t) { return 0; }
    static int32_t GetContextualSpacingAfter(int32_t) { return 0; }
    // Engine colours are 0xRRGGBBAA.
    static uint32_t ColorFromIco(uint8_t ico, uint32_t defaultColor);
    // The DOC colour index (2..16) of an engine RGBA colour with exactly
    // one of the standard colours; 0 for the automatic colour, black and
    // any other colour.
    static uint8_t IcoFromColor(uint32_t color, uint32_t automatic);
    // An engine RGBA colour (red in the high byte) as a COLORREF (red in
    // the low byte, high byte 0).
    static uint32_t ColorRefFromColor(uint32_t rgba);
    static int32_t DocumentUnderlineStyleFromDOCUnderlineStyleTo(uint8_t kul);
    static std::string GetSPRMName(uint16_t opcode);
    static std::string GetSPRMDataString(const SPRM& sprm);
    // Inches to twips, half away from zero, kept to signed 16 bits.
    static int16_t TwipsFromInches(double inches);
};

} // namespace kelmo
