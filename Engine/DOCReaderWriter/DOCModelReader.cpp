#include "Engine/DOCReaderWriter/DOCModelReader.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DOCStoryText.h"
#include "Engine/DOC/DocParseState.h"
#include "Engine/DOC/FFData.h"
#include "Engine/DOC/LowLevelDOCDocumentList.h"
#include "Engine/DOC/ModifierOperands.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/DOC/SmallRecords.h"
#include "Engine/DOC/Spa.h"
#include "Engine/DOCReaderWriter/DOCModelDrawings.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphAutoSpacing.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableLimits.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/DocumentBase/DocumentTableBorderInfo.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kelmo {

namespace {

// Modifiers the walk reads.
enum : uint16_t {
    sprmCFRMarkDel = 0x0800,
    sprmCFRMarkIns = 0x0801,
    sprmCFData = 0x0806,
    sprmCIbstRMark = 0x4804,
    sprmCDttmRMark = 0x6805,
    sprmCIbstRMarkDel = 0x4863,
    sprmCDttmRMarkDel = 0x6864,
    sprmCIstd = 0x4A30,
    sprmCFBold = 0x0835,
    sprmCFItalic = 0x0836,
    sprmCFStrike = 0x0837,
    sprmCFSmallCaps = 0x083A,
    sprmCFCaps = 0x083B,
    sprmCFVanish = 0x083C,
    sprmCKul = 0x2A3E,
    sprmCIco = 0x2A42,
    sprmCHps = 0x4A43,
    sprmCIss = 0x2A48,
    sprmCHpsPos = 0x4845,
    sprmCRgFtc0 = 0x4A4F,
    sprmCFDStrike = 0x2A53,
    sprmCHpsKern = 0x484B,
    sprmCCv = 0x6870,
    sprmPJc80 = 0x2403,
    sprmPJc = 0x2461,
    sprmPDxaLeft80 = 0x840F,
    sprmPDxaLeft = 0x845E,
    sprmPDxaRight80 = 0x840E,
    sprmPDxaRight = 0x845D,
    sprmPDxaLeft180 = 0x8411,
    sprmPDxaLeft1 = 0x8460,
    sprmPDyaBefore = 0xA413,
    sprmPDyaAfter = 0xA414,
    sprmPFInnerTableCell = 0x244B,
    sprmSBkc = 0x3009,
    sprmSFTitlePage = 0x300A,
    sprmSDyaLinePitch = 0x9031,
    sprmSClm = 0x5032,
    sprmSDxtCharSpace = 0x7030,
    sprmSFPgnRestart = 0x3011,
    sprmSNfcPgn = 0x300E,
    sprmSPgnStart = 0x501C,
    sprmSCcolumns = 0x500B,
    sprmSDxaColumns = 0x900C,
    sprmSDyaHdrTop = 0xB017,
    sprmSDyaHdrBottom = 0xB018,
    sprmSBOrientation = 0x301D,
    sprmSXaPage = 0xB01F,
    sprmSYaPage = 0xB020,
    sprmSDxaLeft = 0xB021,
    sprmSDxaRight = 0xB022,
    sprmSDyaTop = 0x9023,
    sprmSDyaBottom = 0x9024,
};

constexpr char16_t kLineSeparator = 0x2028;

// The open fields of a story as it is read, for what a SHAPE field's result
// holds: the drawn object is the drawing, and an empty picture character
// after it in the same result only stands in for it where drawings are not
// read. Follows the marks as DOCFieldNesting does.
class ShapeFieldResults {
public:
    void Take(char16_t c)
    {
        if (c == 19) {
            m_fields.push_back({});
            return;
        }
        if (m_fields.empty())
            return;
        Field& field = m_fields.back();
        if (c == 20) {
            if (field.instructions) {
                field.instructions = false;
                field.shape = field.word == u"SHAPE";
            }
        } else if (c == 21) {
            m_fields.pop_back();
        } else if (field.instructions) {
            // Only the first word names the field.
            const bool blank = c == u' ' || c == u'\t';
            if (blank && !field.word.empty())
                field.wordDone = true;
            else if (!blank && !field.wordDone && field.word.size() < 8)
                field.word.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c);
        }
    }
    void TakeDrawnObject()
    {
        if (!m_fields.empty() && !m_fields.back().instructions)
            m_fields.back().drawn = true;
    }
    bool AfterShapeFieldDrawing() const { return !m_fields.empty() && m_fields.back().shape && m_fields.back().drawn; }
    // Whether Take of a character that is no field mark changes nothing.
    bool IgnoresText() const { return m_fields.empty() || !m_fields.back().instructions; }

private:
    struct Field {
        std::u16string word;
        bool wordDone = false;
        bool instructions = true;
        bool shape = false;
        bool drawn = false;
    };
    std::vector<Field> m_fields;
};

// Whether an inline item's graphic holds picture bytes.
bool HoldsPicture(BaseChildObject1& node)
{
    auto* item = node.IsKind(NodeKind::InlineItem) ? static_cast<InlineItem*>(&node) : nullptr;
    auto* image = item ? DynamicCast<KelmoImage>(item->GetGraphic()) : nullptr;
    ImageAttributes1* attributes = image ? image->GetImageAttributes() : nullptr;
    return attributes && attributes->GetData() && !attributes->GetData()->IsEmpty();
}

// FIB pairs the walk reads that the FIB names no constant for.
constexpr uint32_t kSttbfAtnBkmk = 37;
constexpr uint32_t kPlcfAtnBkf = 42;
constexpr uint32_t kAtrdExtra = 112;
constexpr uint16_t sprmPIlvl = 0x260A;
constexpr uint16_t sprmPFPageBreakBefore = 0x2407;
constexpr uint16_t sprmPDyaLine = 0x6412;
constexpr uint16_t sprmPFContextualSpacing = 0x246D;
constexpr uint16_t sprmPFDyaBeforeAuto = 0x245B;
constexpr uint16_t sprmPFDyaAfterAuto = 0x245C;
constexpr uint16_t sprmPIlfo = 0x460B;
constexpr uint16_t sprmPChgTabsPapx = 0xC60D;
constexpr uint16_t sprmTJc = 0x548A;
constexpr uint16_t sprmTJc90 = 0x5400;
constexpr uint16_t sprmTDyaRowHeight = 0x9407;
constexpr uint16_t sprmTDxaGapHalf = 0x9602;
constexpr uint16_t sprmTCellPadding = 0xD632;
constexpr uint16_t sprmTCellPaddingDefault = 0xD634;
constexpr uint16_t sprmTVertMerge = 0xD62B;
constexpr uint16_t sprmTSetBrc80 = 0xD620;
constexpr uint16_t sprmTTableBorders80 = 0xD605;
constexpr uint16_t sprmTTableBorders = 0xD613;
constexpr uint16_t sprmTSetBrc = 0xD62F;
constexpr uint16_t sprmTDefTableShd = 0xD612;
constexpr uint16_t sprmTDefTableShd2nd = 0xD616;
constexpr uint16_t sprmTDefTableShd3rd = 0xD60C;
constexpr uint16_t sprmTPc = 0x360D;
constexpr uint16_t sprmTDxaAbs = 0x940E;
constexpr uint16_t sprmTDyaAbs = 0x940F;
constexpr uint16_t sprmTDxaFromText = 0x9410;
constexpr uint16_t sprmTDyaFromText = 0x9411;
constexpr uint16_t sprmTDxaFromTextRight = 0x941E;
constexpr uint16_t sprmTDyaFromTextBottom = 0x941F;
constexpr uint16_t sprmTFNoAllowOverlap = 0x3465;
constexpr uint16_t kSprmPChgTabsPapx = 0xC60D;
constexpr uint16_t kSprmPIstd = 0x4600;
constexpr uint16_t sprmPPc = 0x261B;
constexpr uint16_t sprmPFKeep = 0x2405;
constexpr uint16_t sprmPFKeepFollow = 0x2406;
constexpr uint16_t sprmPFWidowControl = 0x2431;
constexpr uint16_t sprmPDxaAbs = 0x8418;
constexpr uint16_t sprmPDyaAbs = 0x8419;
constexpr uint16_t sprmPDxaWidth = 0x841A;
constexpr uint16_t sprmPWr = 0x2423;
constexpr uint16_t sprmPWHeightAbs = 0x442B;
constexpr uint16_t sprmPDyaFromText = 0x842E;
constexpr uint16_t sprmPDxaFromText = 0x842F;
constexpr uint16_t sprmPDcs = 0x442C;
// A paragraph has at most so many stops; more in a file are dropped.
constexpr size_t kMaxDOCTabs = 64;

// A tab stop as the file gives it: twips from the column's start, and its
// kind and leader byte (jc in bits 0-2, leader in bits 3-5).
struct DOCTab {
    int16_t position;
    uint8_t tbd;
};
using DOCTabs = std::vector<DOCTab>;

// The model's list type (its number-format table, from 1) of a DOC number
// format; decimal for those it has no name for.
int32_t ListTypeOfNfc(uint8_t nfc)
{
    switch (nfc) {
    case 0:
        return 15; // decimal
    case 1:
        return 62; // upper roman
    case 2:
        return 49; // lower roman
    case 3:
        return 61; // upper letter
    case 4:
        return 48; // lower letter
    case 5:
        return 51; // ordinal
    case 6:
        return 8; // cardinal text
    case 7:
        return 52; // ordinal text
    case 22:
        return 23; // decimal zero
    case 23:
        return 2; // bullet
    case 255:
        return 1; // none
    default:
        return 15;
    }
}

// The operand of the last modifier with the opcode (a later one wins), its
// first four bytes little-endian.
bool FindOperand(const SPRMList& list, uint16_t opcode, uint32_t* value)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->m_usOpCode != opcode)
            continue;
        std::vector<uint8_t> bytes = (*it)->GetData();
        uint32_t result = 0;
        for (size_t i = 0; i < bytes.size() && i < 4; ++i)
            result |= static_cast<uint32_t>(bytes[i]) << (8 * i);
        *value = result;
        return true;
    }
    return false;
}

bool FindOperand(const PX* px, uint16_t opcode, uint32_t* value)
{
    return px && FindOperand(px->m_pSPRMs, opcode, value);
}

double Inches(int32_t twips)
{
    return twips / 1440.0;
}

// A framed paragraph's or positioned table's place: its place code (pcVert,
// bits 4-5: margin, page, paragraph; pcHorz, bits 6-7: column, margin, page;
// 3 keeps the default, paragraph and column) as anchors (margin, page, text)
// and its x and y, whose negative multiples of 4 name an alignment (left,
// centre, right, inside, outside; top, centre, bottom, inside, outside: 1, 3,
// 2, 4, 5), else an offset.
struct DOCPlace {
    int32_t vAnchor = DocumentTextFrameProperties::kAnchorText;
    int32_t hAnchor = DocumentTextFrameProperties::kAnchorText;
    // 0 where the side is an offset.
    int32_t xAlign = 0, yAlign = 0;
    double x = 0, y = 0;
};

DOCPlace PlaceOf(bool hasPc, uint32_t pc, uint32_t xas, uint32_t yas)
{
    static constexpr int32_t kVertical[]
        = { DocumentTextFrameProperties::kAnchorMargin, DocumentTextFrameProperties::kAnchorPage,
              DocumentTextFrameProperties::kAnchorText, DocumentTextFrameProperties::kAnchorText };
    static constexpr int32_t kHorizontal[]
        = { DocumentTextFrameProperties::kAnchorText, DocumentTextFrameProperties::kAnchorMargin,
              DocumentTextFrameProperties::kAnchorPage, DocumentTextFrameProperties::kAnchorText };
    static constexpr int32_t kAligns[] = { 1, 3, 2, 4, 5 };
    DOCPlace place;
    place.vAnchor = kVertical[hasPc ? (pc >> 4) & 3 : 2];
    place.hAnchor = kHorizontal[hasPc ? (pc >> 6) & 3 : 0];
    const int16_t x = static_cast<int16_t>(xas & 0xFFFF);
    if (x <= 0 && x >= -16 && x % 4 == 0)
        place.xAlign = kAligns[-x / 4];
    else
        place.x = Inches(x);
    const int16_t y = static_cast<int16_t>(yas & 0xFFFF);
    if (y < 0 && y >= -20 && y % 4 == 0)
        place.yAlign = kAligns[-y / 4 - 1];
    else
        place.y = Inches(y);
    return place;
}

bool ChangesTabs(const SPRMList& list)
{
    return std::any_of(list.begin(), list.end(), [](const Ref<SPRM>& sprm) {
        return sprm->m_usOpCode == kSprmPChgTabsPapx || sprm->m_usOpCode == SPRM::sprmPChgTabs;
    });
}

// Applies the list's tab changes in order: each takes out the stops it
// names (the style form within its own tolerance), then adds its own,
// replacing one at the same place. Counts the bytes cannot hold end the
// change there.
void ChangeTabs(const SPRMList& list, DOCTabs& tabs)
{
    for (const Ref<SPRM>& sprm : list) {
        const bool papx = sprm->m_usOpCode == kSprmPChgTabsPapx;
        if (!papx && sprm->m_usOpCode != SPRM::sprmPChgTabs)
            continue;
        const std::vector<uint8_t> bytes = sprm->GetData();
        const size_t size = bytes.size();
        auto word = [&](size_t at) { return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8); };
        if (size < 1)
            continue;
        const size_t deleted = bytes[0];
        const size_t perDeleted = papx ? 2 : 4;
        if (1 + perDeleted * deleted + 1 > size)
            continue;
        for (size_t i = 0; i < deleted; ++i) {
            const int32_t at = word(1 + 2 * i);
            const int32_t close = papx ? 0 : std::abs(int32_t(word(1 + 2 * deleted + 2 * i)));
            std::erase_if(tabs, [&](const DOCTab& tab) { return std::abs(tab.position - at) <= close; });
        }
        const size_t addAt = 1 + perDeleted * deleted;
        const size_t added = bytes[addAt];
        if (addAt + 1 + 3 * added > size)
            continue;
        for (size_t i = 0; i < added; ++i) {
            const int16_t at = word(addAt + 1 + 2 * i);
            const uint8_t tbd = bytes[addAt + 1 + 2 * added + i];
            std::erase_if(tabs, [&](const DOCTab& tab) { return tab.position == at; });
            if (tabs.size() < kMaxDOCTabs)
                tabs.push_back({ at, tbd });
        }
    }
    std::stable_sort(
        tabs.begin(), tabs.end(), [](const DOCTab& a, const DOCTab& b) { return a.position < b.position; });
}

// The stops as the model keeps them: the paragraph's whole list, replacing
// what its style would give.
void SetTabs(const DOCTabs& tabs, ParagraphStyleBase& style)
{
    TabInfo* info = style.GetTabInfoForWriting();
    if (!info)
        return;
    info->GetOrCreateTabStops();
    while (info->GetTabStops() && !info->GetTabStops()->empty())
        info->DeleteTabStop_(static_cast<uint32_t>(info->GetTabStops()->size() - 1));
    // jc: left, centre, right, decimal, bar, then two kinds set as left;
    // leaders: none, dots, hyphens, a line, a heavy line, middle dots.
    static constexpr int32_t kLeaders[] = { 0, 1, 2, 3, 3, 1, 0, 0 };
    for (const DOCTab& tab : tabs) {
        const uint8_t jc = tab.tbd & 0x07;
        info->AddTabStop_(Inches(tab.position), jc <= 4 ? jc : 0, kLeaders[(tab.tbd >> 3) & 0x07]);
    }
}

// A COLORREF (0x00BBGGRR; high byte 0xFF the automatic colour) as RGBA.
bool ColorOfCOLORREF(uint32_t cv, uint32_t* rgba)
{
    if ((cv >> 24) == 0xFF)
        return false;
    const uint32_t r = cv & 0xFF, g = (cv >> 8) & 0xFF, b = (cv >> 16) & 0xFF;
    *rgba = r << 24 | g << 16 | b << 8 | 0xFF;
    return true;
}

// A forward cursor over an ordered PX list that falls back to a search
// when the pieces leave file order.
struct PXCursor {
    const std::vector<Ref<PX>>& list;
    size_t at = 0;
    PX* Find(uint32_t fc)
    {
        if (at < list.size() && list[at]->m_fcMin <= fc && fc < list[at]->m_fcMax)
            return list[at].get();
        if (at + 1 < list.size() && list[at + 1]->m_fcMin <= fc && fc < list[at + 1]->m_fcMax)
            return list[++at].get();
        const int64_t found = DocParseState::FindPX(list, fc);
        if (found < 0)
            return nullptr;
        at = static_cast<size_t>(found);
        return list[at].get();
    }
};

class ModelReader {
public:
    ModelReader(DOCDocument& source, Document1& document)
        : m_source(source),
          m_document(document),
          m_content(*document.GetDocumentContent()),
          m_views(DocHelper::GetRecordViews(source)),
          m_drawings(source)
    {
    }
    void Run();

private:
    struct PendingRun {
        std::u16string text;
        CHPX* chpx;
        // An object in the text instead (a note's reference).
        RefPtr<BaseChildObject1> node = nullptr;
        // Characters the model does not show (field codes, marks): kept
        // as a marker of no glyphs with their cp, so later places map
        // onto the file's cps.
        uint32_t unshown = 0;
        // A page field's stored result, each piece with its properties.
        std::vector<std::pair<std::u16string, CHPX*>> result = {};
    };
    void AddUnshown();
    // A legacy check box's whole field from its begin mark at cp: one
    // node whose cps are the field's, its instructions kept and its form
    // data read; none for another field, one with a shown result, nested
    // fields, a paragraph mark or a comment's anchor inside, or a deleted
    // one. last: the cp of its end mark.
    RefPtr<Quv_Field> CheckBoxField(uint32_t cp, uint64_t end, PXCursor& chpxs, uint32_t* last);
    // A page number or page count field's whole field from its begin mark
    // at cp, so that the pages show their own number: its instructions
    // kept and its stored result's plain pieces in result. None for
    // another field, a switch that formats the number otherwise, a result
    // that is empty or holds anything but plain undeleted text, a nested
    // field, a mark or an anchor inside. last: the cp of its end mark.
    RefPtr<Quv_Field> PageField(uint32_t cp, uint64_t end, PXCursor& chpxs, TextPositionCursor& positions,
        std::vector<std::pair<std::u16string, CHPX*>>& result, uint32_t* last);
    // The cps an equation field without a result shows from its begin mark
    // at cp: the base text of its overstrike groups (a phonetic guide's
    // form, \o\ad(\s\up 9(guide),base)); none for another field.
    std::vector<std::pair<uint32_t, uint32_t>> EquationShownCPs(uint32_t cp, uint64_t end) const;
    // A note found in the main story, read once the story is done.
    struct PendingNote {
        FootEndNote* note;
        uint32_t cpMin;
        uint32_t cpMax;
    };
    // A PLC of the table stream: its CPs and the data of each entry.
    struct PLCRead {
        std::vector<uint32_t> cps;
        std::vector<uint8_t> data;
        uint32_t count = 0;
    };
    PLCRead ReadPLC(uint32_t pair, uint32_t dataSize) const;
    // The field type its story's field table gives the begin mark at cp
    // (0 where none): a page field is known by it where its instructions
    // name it in the writer's own language (NBPAGES).
    uint8_t FieldTypeAt(uint32_t cp);
    std::optional<std::map<uint32_t, uint8_t>> m_fieldTypes;
    // The reference CPs of a note kind, each to its text's range in the
    // story (clipped to it; empty when reversed).
    void ReadNoteReferences(bool endnote);
    void ReadNotes();
    // The comments' references, authors, dates and anchors; each one's
    // text read once the main story is done.
    void ReadCommentReferences();
    void ReadComments();
    void ReadHeadersFooters();
    // The text of each shape's text box, from the text-box story of its
    // drawing (the header one for header drawings).
    void ReadTextBoxes();
    // A row's cell edges (twips from the row's start, one more than its
    // cells) and vertical merges, from its end mark's sprmTDefTable.
    // One side of a cell: its line style code (0 none), eighths of a
    // point and colour.
    struct CellLine {
        uint8_t type = 0;
        uint8_t width = 0;
        uint32_t rgba = 0x000000FF;
    };
    using CellLines = std::array<CellLine, 4>; // top, left, bottom, right
    struct RowGeometry {
        TableRow1* row;
        std::vector<int16_t> edges;
        std::vector<bool> mergedAbove;
        // Each cell's lines, and whether its bottom is the table's line
        // between rows (the table's own bottom on its last row).
        std::vector<CellLines> lines;
        std::vector<bool> bottomFromTable;
        CellLine tableBottom;
        // Half the gap between cells' text (twips): each cell's text stands
        // that far inside its edges, unless the row gives its cells' left
        // and right padding (twips, negative where it does not).
        int16_t gapHalf = 0;
        int32_t paddingLeft = -1, paddingRight = -1;
        // The row's alignment between the margins: 0 left, 1 centred, 2 right.
        uint32_t alignment = 0;
        // A positioned table's place as the row's end gives it: sprmTPc
        // (when hasPc), the x and y, the four distances from the text (left,
        // right, top, bottom) and whether it may overlap others.
        struct Position {
            bool positioned = false, hasPc = false, noOverlap = false;
            uint32_t pc = 0, xas = 0, yas = 0;
            std::array<uint32_t, 4> gaps {};
            std::array<bool, 4> hasGap {};
        } position {};
    };
    struct OpenTable {
        Table1* table;
        TableRow1* row = nullptr;
        TableCell1* cell = nullptr;
        std::vector<RowGeometry> rows;
    };

    void ReadStyles();
    // The style the style stands on (kNoStyle for none).
    uint32_t StyleBase(uint32_t istd) const;
    // A group per LFO (a paragraph's own list instance), each built from
    // the list its lsid names.
    void ReadLists();
    void ApplyLevelLayout(const DOCRecordViews::Level& lvl, DocumentListLevelStyle& style);
    static void ReadCellPaddingDefault(const PX* papx, RowGeometry& geometry);
    // Each cell's own padding, over the row's for the sides it names.
    static void ReadCellPaddings(const PX* papx, TableRow1* row, uint32_t cells);
    // Toggles flip what the paragraph style istd and the character style
    // characterIstd give together.
    void ApplyCharacterModifiers(
        const SPRMList& list, CharacterStyle& style, uint16_t istd, uint16_t characterIstd = DOC_STD::kNoStyle);
    // A run's: its character style stands between them and the paragraph's.
    void ApplyRunModifiers(const SPRMList& list, CharacterStyle& style, uint16_t istd);
    void ApplyParagraphModifiers(const SPRMList& list, ParagraphStyleBase& style);
    void ApplySection(Section1& section, uint32_t index);
    static void PlaceTable(OpenTable& open, bool topLevel);
    // A positioned table's place and distances from the text its first
    // row's end gives.
    static void PlacePositioned(const RowGeometry::Position& place, DocumentTableProperties& properties);
    // The toggle's value in the paragraph style's chain (base first).
    bool StyleToggle(uint16_t istd, uint16_t opcode);
    // The operand of the nearest paragraph modifier of the style's chain.
    bool StyleParagraphOperand(uint16_t istd, uint16_t opcode, uint32_t* value) const;
    // The tab stops the style's chain gives (base first), each style's
    // changes applied over its base's.
    const DOCTabs& StyleTabs(uint16_t istd);
    // The frame a positioned paragraph stands in (its own modifiers, else
    // its style chain's); none for a paragraph in the flow.
    RefPtr<DocumentTextFrameProperties> TextFrame(const PX* papx, uint16_t istd) const;
    void ReadMainStory();
    // The paragraphs of [start, end) into root, or with none into the
    // sections of the main story.
    void ReadStoryRange(uint32_t start, uint32_t end, DocumentObjectContainer1* root);
    // The row's geometry as its end mark gives it; nothing without one.
    static void ReadRowGeometry(const PX* papx, TableRow1* row, std::vector<RowGeometry>& rows);
    // The grid of the table: every row's cell edges, and each cell's span
    // over them.
    // topLevel: a table of the main flow (not inside a cell), which stands
    // where its first row's first cell edge puts it.
    static void FinishTable(OpenTable& table, bool topLevel);
    // The cells' background shadings of a row end's properties.
    static void ReadCellShadings(const PX* papx, TableRow1* row);
    static void ReadCellBorders(const CellLines& lines, TableCell1& cell);
    // A paragraph's border lines: per side a Word 97 Brc80 (width in eighths
    // of a point, type, colour index, then space in points and the shadow
    // bit) or a Brc (COLORREF, width, type, space and shadow), the last given
    // winning. Type 0 or all 0xFF is no line, which still replaces a style's.
    static void ReadParagraphBorders(const SPRMList& list, ParagraphStyleBase& style);
    // A paragraph's shading: a Word 97 Shd80 (foreground and background
    // colour indexes, pattern) or a Shd (two COLORREFs, pattern), the last
    // given winning; a nil or automatic clear one is none.
    static void ReadParagraphShading(const SPRMList& list, DocumentParagraphStyle& style);
    static void ApplySetBorders(const PX* papx, std::vector<CellLines>& lines, std::vector<std::array<bool, 4>>& given);
    // The table's six lines (top, left, bottom, right, between rows,
    // between columns) its row end gives; false without any.
    static bool ReadTableBorders(const PX* papx, std::array<CellLine, 6>& table);
    void CloseTables(size_t depth);
    // markProperties: the character properties of the mark itself, if any.
    void EndParagraph(uint32_t cp, char16_t mark, const CHPX* markProperties = nullptr);
    // Where the paragraph goes: its section, or the cell its depth opens;
    // none for a row's end mark, which closes the row.
    DocumentObjectContainer1* PlaceParagraph(uint32_t depth, bool rowEnd);
    DocumentObjectContainer1* PlaceInTable(uint32_t depth, bool rowEnd, DocumentObjectContainer1* base);
    void AddRuns(Paragraph1& paragraph, uint16_t istd);
    // A run's modifiers followed by those of kind (2 character; 1
    // paragraph, with 5 table) its piece's word adds (a fast save's
    // changes, later so they win); the run itself when the piece adds
    // none. One copy per run and word, so equal runs stay one pointer.
    PX* WithPiece(PX* px, uint16_t prm, bool paragraph);
    // The paragraph properties in force at cp, with its piece's.
    const PX* ParagraphPropertiesAt(uint32_t cp);
    CHPX* CharacterRun(PXCursor& chpxs, TextPositionCursor& positions, uint32_t cp);
    RefPtr<Quv_TrackChangeInfo> Revision(const CHPX& chpx, uint16_t authorOpcode, uint16_t dateOpcode);

    DOCDocument& m_source;
    Document1& m_document;
    DocumentContent& m_content;
    DOCRecordViews m_views;
    DOCModelDrawings m_drawings;
    std::vector<NamedStyle*> m_styles;
    std::vector<RefPtr<DocumentListLevelGroup>> m_listGroups;
    std::map<uint32_t, bool> m_toggles;
    std::map<uint16_t, DOCTabs> m_styleTabs;
    Ref<DocParseState> m_state = DocParseState::init();
    Section1* m_section = nullptr;
    uint32_t m_sectionIndex = 0;
    std::vector<OpenTable> m_tables;
    const PX* m_rowEndPAPX = nullptr;
    std::map<std::tuple<const PX*, uint16_t, bool>, RefPtr<PX>> m_pieceRuns;
    // A page break (12) that ended the last paragraph of the main text
    // outside tables and sections' starts: the next one starts a page.
    bool m_pageBreakPending = false;
    DocumentObjectContainer1* m_root = nullptr;
    bool m_readingNote = false;
    // Note references by CP: endnote or not, and the text's CP range.
    struct NoteReference {
        bool endnote;
        uint32_t cpMin;
        uint32_t cpMax;
    };
    std::map<uint32_t, NoteReference> m_noteReferences;
    std::vector<PendingNote> m_pendingNotes;
    struct CommentEntry {
        uint32_t cpMin;
        uint32_t cpMax;
        uint16_t author;
        std::u16string initials;
        RefPtr<Date> date;
    };
    std::map<uint32_t, CommentEntry> m_commentReferences;
    struct PendingComment {
        Ref<CommentX> comment;
        uint32_t cpMin;
        uint32_t cpMax;
        uint32_t reference;
    };
    std::vector<PendingComment> m_pendingComments;
    // Anchor starts by main-story CP: the references of the comments
    // starting there; and where each starts in the model, by reference,
    // once its paragraph is made.
    std::multimap<uint32_t, uint32_t> m_anchorStarts;
    std::map<uint32_t, std::pair<Paragraph1*, uint32_t>> m_anchorPlaces;
    // Anchors met in the paragraph being read: the comment's reference and
    // the run and character where it starts.
    struct AnchorMark {
        uint32_t reference;
        size_t run;
        size_t character;
    };
    std::vector<AnchorMark> m_anchorMarks;
    // The paragraphs whose spacing before or after is left to the program.
    std::vector<ParagraphAutoSpacing> m_autoSpacing;
    std::vector<PendingRun> m_runs;
    uint32_t m_paragraphCP = 0;
    uint32_t m_nextChange = 1;
};

void ModelReader::Run()
{
    ReadLists();
    ReadStyles();
    ReadNoteReferences(false);
    ReadNoteReferences(true);
    ReadCommentReferences();
    ReadMainStory();
    ReadNotes();
    ReadComments();
    ReadHeadersFooters();
    // Even pages take the even headers and footers where the file says so;
    // without header stories there are none to take.
    if (m_source.GetHeaderDocumentSize() > 0)
        m_content.SetDifferentOddEvenHeaders_(m_views.facingPages);
    // Edits are tracked where the file had tracking on.
    m_document.EnableTrackChanges_(m_views.revMarking);
    m_content.SetParagraphSpacesAdded_(m_views.paragraphSpacesAdded);
    m_content.SetJustifiesLinesBeforeBreaks_(m_views.linesBeforeBreaksJustified);
    ReadTextBoxes();
    ApplyParagraphAutoSpacing(m_autoSpacing, m_views.paragraphSpacesAdded);
    if (m_content.GetObjectCount() == 0) {
        m_section = m_content.NewSection_(BaseChildObject1::kAppend);
        m_section->SetBreakIsParagraphMark(true);
        ApplySection(*m_section, 0);
    }
    auto* last = static_cast<Section1*>(m_content.GetObjectEx(m_content.GetObjectCount() - 1));
    if (last && last->GetObjectCount() == 0)
        last->NewParagraph(BaseChildObject1::kAppend);
    m_content.ClearCache();
    if (m_nextChange > 1)
        m_document.SetNextTrackChangeNumber(m_nextChange);
}

void ModelReader::ReadLists()
{
    // The overrides as their table reads them: per LFO its list and the
    // levels whose start number it overrides. Every LFO has its LFOData,
    // the cp and its clfolvl overrides, whether or not it overrides any.
    const std::vector<DOCRecordViews::Override>& overrides = m_views.overrides;
    const uint32_t count = static_cast<uint32_t>(overrides.size());
    std::vector<std::vector<std::pair<uint32_t, int32_t>>> starts(count);
    // The whole levels an LFO puts in place of its list's: the first
    // override of a level that carries one, which brings its own start.
    std::vector<std::array<const DOCRecordViews::Level*, 9>> replaced(count);
    for (uint32_t i = 0; i < count; ++i) {
        replaced[i].fill(nullptr);
        std::array<bool, 9> seen {};
        for (const DOCRecordViews::Override::Level& level : overrides[i].levels) {
            const bool first = level.level < 9 && !seen[level.level];
            if (level.level < 9)
                seen[level.level] = true;
            if (first && level.replacement)
                replaced[i][level.level] = &*level.replacement;
            else if (level.startAt)
                starts[i].emplace_back(level.level, level.start);
        }
    }
    std::map<uint32_t, RefPtr<DocumentListLevelGroup>> shared;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t lsid = overrides[i].lsid;
        const DOCRecordViews::List* list = nullptr;
        for (const DOCRecordViews::List& candidate : m_views.lists) {
            if (candidate.lsid == lsid) {
                list = &candidate;
                break;
            }
        }
        if (!list || list->levels.empty()) {
            m_listGroups.push_back(nullptr);
            continue;
        }
        // LFOs of one list share its numbering; one that restarts a level
        // or replaces one is an instance of its own.
        const bool ownLevels = std::any_of(
            replaced[i].begin(), replaced[i].end(), [](const DOCRecordViews::Level* level) { return level; });
        if (starts[i].empty() && !ownLevels) {
            if (auto found = shared.find(lsid); found != shared.end()) {
                m_listGroups.push_back(found->second);
                continue;
            }
        }
        Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
        // A simple list's one level serves all nine.
        const size_t levels = list->simple ? 9 : std::min<size_t>(list->levels.size(), 9);
        for (uint32_t level = 0; level < levels; ++level) {
            const DOCRecordViews::Level& lvl
                = replaced[i][level] ? *replaced[i][level] : list->levels[list->simple ? 0 : level];
            Ref<DocumentListLevelStyle> style = DocumentListLevelStyle::Create();
            style->SetListType(ListTypeOfNfc(lvl.nfc));
            int32_t startAt = lvl.start;
            for (auto [overridden, value] : starts[i]) {
                if (overridden == level)
                    startAt = value;
            }
            if (startAt >= 0)
                style->SetStartAt(static_cast<uint32_t>(startAt));
            // The number text's placeholders (0 to 8) name the levels.
            std::u16string format;
            for (char16_t c : lvl.text) {
                if (c < 9) {
                    format.push_back(u'%');
                    format.push_back(static_cast<char16_t>(u'1' + c));
                } else {
                    format.push_back(c);
                }
            }
            style->SetFormat(String::Create(format));
            ApplyLevelLayout(lvl, *style);
            group->SetListLevelStyleAt(level, style);
        }
        // Edits of its paragraphs name the list as they read it.
        group->SetLowLevelDocumentList(LowLevelDOCDocumentList::Create(static_cast<uint16_t>(i + 1), lsid));
        if (starts[i].empty() && !ownLevels)
            shared.emplace(lsid, group);
        m_listGroups.push_back(group);
    }
    // A restarting LFO that overrides some of the nine levels starts them
    // afresh at its first paragraph, then counts on with the list's other
    // LFOs (the first of them when none restarts nothing); one that
    // overrides all nine is a list of its own.
    std::map<uint32_t, DocumentListLevelGroup*> firsts;
    for (uint32_t i = 0; i < count; ++i) {
        if (m_listGroups[i])
            firsts.emplace(overrides[i].lsid, m_listGroups[i].get());
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_listGroups[i] || starts[i].empty() || overrides[i].levels.size() >= 9)
            continue;
        auto plain = shared.find(overrides[i].lsid);
        DocumentListLevelGroup* with = plain != shared.end() ? plain->second.get() : firsts[overrides[i].lsid];
        uint32_t levels = 0;
        for (auto [level, value] : starts[i])
            levels |= level < 9 ? 1u << level : 0;
        if (with != m_listGroups[i].get())
            m_listGroups[i]->SetCountsWith_(RefPtr<DocumentListLevelGroup>(with), levels);
    }
}

// Where a level's number stands, what follows it and its own look, as the
// level's modifiers say; a paragraph's own indents still win over them.
void ModelReader::ApplyLevelLayout(const DOCRecordViews::Level& lvl, DocumentListLevelStyle& style)
{
    style.SetNumberAlignment(lvl.jc == 1 ? 3 : lvl.jc == 2 ? 1 : 0);
    style.SetNumberSuffix(lvl.follow <= 2 ? lvl.follow : 0);
    uint32_t operand = 0;
    auto twips = [&](uint16_t opcode, uint16_t fallback, int32_t* value) {
        if (!FindOperand(lvl.papx, opcode, &operand) && !FindOperand(lvl.papx, fallback, &operand))
            return false;
        *value = static_cast<int16_t>(operand & 0xFFFF);
        return true;
    };
    int32_t value = 0;
    if (twips(sprmPDxaLeft, sprmPDxaLeft80, &value))
        style.SetIndentAt(Inches(value));
    if (twips(sprmPDxaLeft1, sprmPDxaLeft180, &value))
        style.SetAlignedAt(Inches(value));
    for (auto it = lvl.papx.rbegin(); it != lvl.papx.rend(); ++it) {
        if ((*it)->m_usOpCode != sprmPChgTabsPapx)
            continue;
        const std::vector<uint8_t> bytes = (*it)->GetData();
        PChgTabsPapxOperand tabs;
        if (tabs.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) && !tabs.PChgTabsAdd_.rgdxaAdd.empty()) {
            TabInfo* info = style.GetTabInfoForWriting();
            info->DeleteAllTabStops();
            info->AddTabStop_(Inches(tabs.PChgTabsAdd_.rgdxaAdd.front()), 0, 0);
        }
        break;
    }
    if (!lvl.chpx.empty()) {
        Ref<CharacterStyle> look = CharacterStyle::Create();
        ApplyCharacterModifiers(lvl.chpx, *look, DOC_STD::kNoStyle);
        if (look->GetMask())
            style.SetBulletOrNumberCharacterStyle(look.get());
    }
}

static int32_t StyleKind(const DOC_STD& std)
{
    const uint16_t stk = std.stdfBase.stk;
    return stk == 2 ? NamedStyle::kCharacter
        : stk == 3  ? NamedStyle::kTable
        : stk == 4  ? NamedStyle::kNumbering
                    : NamedStyle::kParagraph;
}

void ModelReader::ReadStyles()
{
    // Text sized nowhere is 10 pt, the size a run without a size sprm has
    // in this format. Text whose styles name no font takes the sheet's
    // default ASCII font; a header too short to hold it leaves the engine's.
    const STSHI& header = *m_source.m_pSTSHI;
    Ref<CharacterStyle> defaults = CharacterStyle::Create();
    defaults->SetFontSize_(10, 1);
    if (header.m_usSizeRead >= 14 && header.ftcAsci < m_views.fonts.size() && !m_views.fonts[header.ftcAsci].empty())
        defaults->SetFontName_(String::Create(m_views.fonts[header.ftcAsci]).get());
    m_document.SetDefaultCharacterStyle(defaults.get());
    const auto& stds = m_source.m_pSTDs;
    m_styles.assign(stds.size(), nullptr);
    for (size_t istd = 0; istd < stds.size(); ++istd) {
        const DOC_STD* std = stds[istd].get();
        if (!std)
            continue;
        const int32_t type = StyleKind(*std);
        std::u16string name = std->m_psName;
        if (name.empty()) {
            const std::string number = std::to_string(istd);
            name = u"Style" + std::u16string(number.begin(), number.end());
        }
        m_styles[istd] = m_document.AddNamedStyle(*String::Create(name), type);
    }
    for (size_t istd = 0; istd < stds.size(); ++istd) {
        NamedStyle* style = m_styles[istd];
        if (!style)
            continue;
        const DOC_STD& std = *stds[istd];
        const uint32_t base = StyleBase(static_cast<uint32_t>(istd));
        // The model refuses a link that would close a loop or make the
        // chain too long.
        if (base < m_styles.size() && m_styles[base] && base != istd)
            style->SetBasedOnStyle(m_styles[base]);
        const uint16_t next = std.stdfBase.istdNext;
        if (next < m_styles.size() && m_styles[next])
            style->SetNextParagraphStyle(m_styles[next]);
        if (CharacterStyle* character = style->GetCharacterStyle(); character && std.m_pCharacterUPX)
            ApplyCharacterModifiers(std.m_pCharacterUPX->m_sprms, *character, DOC_STD::kNoStyle);
        if (DocumentParagraphStyle* paragraph = style->GetParagraphStyle(); paragraph && std.m_pParagraphUPX) {
            ApplyParagraphModifiers(std.m_pParagraphUPX->m_sprms, *paragraph);
            if (ChangesTabs(std.m_pParagraphUPX->m_sprms))
                SetTabs(StyleTabs(static_cast<uint16_t>(istd)), *paragraph);
        }
        // A DOC paragraph has widow control unless its properties turn it
        // off: a style of its own root carries that start.
        uint32_t flag = 0;
        if (DocumentParagraphStyle* paragraph = style->GetParagraphStyle(); paragraph && !style->GetBasedOnStyle()
            && !(std.m_pParagraphUPX && FindOperand(std.m_pParagraphUPX->m_sprms, sprmPFWidowControl, &flag)))
            paragraph->SetWidowControl_(true);
    }
}

uint32_t ModelReader::StyleBase(uint32_t istd) const
{
    const auto& stds = m_source.m_pSTDs;
    if (istd >= stds.size() || !stds[istd])
        return DOC_STD::kNoStyle;
    const uint32_t base = stds[istd]->stdfBase.istdBase;
    if (base >= stds.size() || !stds[base] || StyleKind(*stds[base]) == StyleKind(*stds[istd]))
        return base;
    // A base of another kind gives the style nothing (a paragraph style on
    // a superscript character style drew its text superscript); a
    // paragraph style then stands on Normal.
    if (StyleKind(*stds[istd]) == NamedStyle::kParagraph && istd != 0 && stds[0]
        && StyleKind(*stds[0]) == NamedStyle::kParagraph)
        return 0;
    return DOC_STD::kNoStyle;
}

bool ModelReader::StyleToggle(uint16_t istd, uint16_t opcode)
{
    const uint32_t key = static_cast<uint32_t>(istd) << 16 | opcode;
    if (auto found = m_toggles.find(key); found != m_toggles.end())
        return found->second;
    const auto& stds = m_source.m_pSTDs;
    // The chain from the style to its root, walked at most once per style
    // so that a loop ends.
    std::vector<const DOC_STD*> chain;
    for (uint32_t at = istd; at < stds.size() && stds[at] && chain.size() < stds.size();) {
        chain.push_back(stds[at].get());
        at = StyleBase(at);
    }
    bool value = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        uint32_t operand = 0;
        if ((*it)->m_pCharacterUPX && FindOperand((*it)->m_pCharacterUPX->m_sprms, opcode, &operand))
            value = DocHelper::BoolFromSPRMBYTE(static_cast<uint8_t>(operand), value);
    }
    m_toggles.emplace(key, value);
    return value;
}

bool ModelReader::StyleParagraphOperand(uint16_t istd, uint16_t opcode, uint32_t* value) const
{
    const auto& stds = m_source.m_pSTDs;
    // Each style at most once, so that a loop ends.
    size_t steps = 0;
    for (uint32_t at = istd; at < stds.size() && stds[at] && steps < stds.size(); ++steps) {
        if (stds[at]->m_pParagraphUPX && FindOperand(stds[at]->m_pParagraphUPX->m_sprms, opcode, value))
            return true;
        at = StyleBase(at);
    }
    return false;
}

const DOCTabs& ModelReader::StyleTabs(uint16_t istd)
{
    if (auto found = m_styleTabs.find(istd); found != m_styleTabs.end())
        return found->second;
    const auto& stds = m_source.m_pSTDs;
    // The chain from the style to its root, each style at most once so
    // that a loop ends.
    std::vector<const DOC_STD*> chain;
    for (uint32_t at = istd; at < stds.size() && stds[at] && chain.size() < stds.size();) {
        chain.push_back(stds[at].get());
        at = StyleBase(at);
    }
    DOCTabs tabs;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->m_pParagraphUPX)
            ChangeTabs((*it)->m_pParagraphUPX->m_sprms, tabs);
    return m_styleTabs.emplace(istd, std::move(tabs)).first->second;
}

RefPtr<DocumentTextFrameProperties> ModelReader::TextFrame(const PX* papx, uint16_t istd) const
{
    auto find = [&](uint16_t opcode, uint32_t* value) {
        return FindOperand(papx, opcode, value) || StyleParagraphOperand(istd, opcode, value);
    };
    uint32_t pc = 0, xas = 0, yas = 0, width = 0, height = 0, operand = 0;
    const bool hasPc = find(sprmPPc, &pc);
    const bool hasX = find(sprmPDxaAbs, &xas) && (xas & 0xFFFF);
    const bool hasY = find(sprmPDyaAbs, &yas) && (yas & 0xFFFF);
    const bool hasWidth = find(sprmPDxaWidth, &width) && static_cast<int16_t>(width & 0xFFFF) > 0;
    const bool hasHeight = find(sprmPWHeightAbs, &height) && (height & 0x7FFF);
    if (!hasPc && !hasX && !hasY && !hasWidth && !hasHeight)
        return nullptr;
    Ref<DocumentTextFrameProperties> frame = DocumentTextFrameProperties::Create();
    const DOCPlace place = PlaceOf(hasPc, pc, xas, yas);
    frame->SetVAnchor(place.vAnchor);
    frame->SetHAnchor(place.hAnchor);
    if (place.xAlign)
        frame->SetXAlign(place.xAlign);
    else
        frame->SetX(place.x);
    if (place.yAlign)
        frame->SetYAlign(place.yAlign);
    else
        frame->SetY(place.y);
    if (hasWidth) {
        frame->SetHasWidth(true);
        frame->SetWidth(Inches(static_cast<int16_t>(width & 0xFFFF)));
    }
    if (hasHeight) {
        frame->SetHeight(Inches(static_cast<int32_t>(height & 0x7FFF)));
        frame->SetHeightRuleType((height & 0x8000) ? DocumentTextFrameProperties::kHeightAtLeast
                                                   : DocumentTextFrameProperties::kHeightExact);
    }
    // wr: auto, not beside, around, none, tight, through.
    static constexpr int32_t kWraps[] = { 1, 3, 0, 2, 5, 4 };
    frame->SetWrapType(find(sprmPWr, &operand) && (operand & 0xFF) < 6 ? kWraps[operand & 0xFF] : 1);
    if (find(sprmPDxaFromText, &operand))
        frame->SetHSpace(Inches(std::max<int16_t>(0, static_cast<int16_t>(operand & 0xFFFF))));
    if (find(sprmPDyaFromText, &operand))
        frame->SetVSpace(Inches(std::max<int16_t>(0, static_cast<int16_t>(operand & 0xFFFF))));
    if (find(sprmPDcs, &operand) && (operand & 0x07) >= 1 && (operand & 0x07) <= 2)
        frame->SetDropCapType((operand & 0x07) == 1 ? DocumentTextFrameProperties::kDropCapDrop
                                                    : DocumentTextFrameProperties::kDropCapMargin);
    return frame;
}

void ModelReader::ApplyRunModifiers(const SPRMList& list, CharacterStyle& style, uint16_t istd)
{
    uint32_t operand = 0;
    uint16_t character = DOC_STD::kNoStyle;
    if (FindOperand(list, sprmCIstd, &operand) && (operand & 0xFFFF) < m_styles.size() && m_styles[operand & 0xFFFF]
        && m_styles[operand & 0xFFFF]->GetStyleType() == NamedStyle::kCharacter) {
        character = static_cast<uint16_t>(operand & 0xFFFF);
        style.SetParentNamedStyle(m_styles[character]);
    }
    ApplyCharacterModifiers(list, style, istd, character);
}

void ModelReader::ApplyCharacterModifiers(
    const SPRMList& list, CharacterStyle& style, uint16_t istd, uint16_t characterIstd)
{
    auto toggle = [&](uint16_t opcode, bool* value) {
        uint32_t operand = 0;
        if (!FindOperand(list, opcode, &operand))
            return false;
        const bool inherited = (istd != DOC_STD::kNoStyle && StyleToggle(istd, opcode))
            != (characterIstd != DOC_STD::kNoStyle && StyleToggle(characterIstd, opcode));
        *value = DocHelper::BoolFromSPRMBYTE(static_cast<uint8_t>(operand), inherited);
        return true;
    };
    bool flag = false;
    if (toggle(sprmCFBold, &flag))
        style.SetBold_(flag);
    if (toggle(sprmCFItalic, &flag))
        style.SetItalic_(flag);
    if (toggle(sprmCFStrike, &flag))
        style.SetStrikethroughStyle_(flag ? 1 : 0);
    if (toggle(sprmCFDStrike, &flag) && flag)
        style.SetStrikethroughStyle_(2);
    if (toggle(sprmCFCaps, &flag))
        style.SetAllCaps_(flag);
    if (toggle(sprmCFSmallCaps, &flag))
        style.SetSmallCaps_(flag);
    if (toggle(sprmCFVanish, &flag))
        style.SetHidden_(flag);
    uint32_t operand = 0;
    if (FindOperand(list, sprmCKul, &operand))
        style.SetUnderlineStyle_(DocHelper::DocumentUnderlineStyleFromDOCUnderlineStyleTo(operand & 0xFF));
    if (FindOperand(list, sprmCHps, &operand) && (operand & 0xFFFF) >= 2 && (operand & 0xFFFF) <= 3276)
        style.SetFontSize_((operand & 0xFFFF) / 2.0, 1);
    // Half-points; 0 turns kerning off.
    if (FindOperand(list, sprmCHpsKern, &operand) && (operand & 0xFFFF) <= 3276)
        style.SetKernMinimumSize_((operand & 0xFFFF) / 2.0);
    uint32_t rgba = 0;
    if (FindOperand(list, sprmCCv, &operand) && ColorOfCOLORREF(operand, &rgba))
        style.SetTextColor_(rgba);
    else if (FindOperand(list, sprmCIco, &operand) && (operand & 0xFF) != 0)
        style.SetTextColor_(DocHelper::ColorFromIco(operand & 0xFF, 0x000000FF));
    // A raise or drop in half-points, kept as a share of the run's size; the
    // text keeps its size and its super- or subscript setting.
    if (FindOperand(list, sprmCHpsPos, &operand) && static_cast<int16_t>(operand & 0xFFFF) != 0) {
        const double raise = static_cast<int16_t>(operand & 0xFFFF) / 2.0;
        double size = 0;
        if (FindOperand(list, sprmCHps, &operand) && (operand & 0xFFFF) >= 2 && (operand & 0xFFFF) <= 3276)
            size = (operand & 0xFFFF) / 2.0;
        for (uint16_t from : { characterIstd, istd })
            if (!(size > 0) && from < m_styles.size() && m_styles[from] && m_styles[from]->GetCharacterStyle())
                size = m_styles[from]->GetCharacterStyle()->GetFontSize();
        if (!(size > 0))
            size = style.GetFontSize();
        if (size > 0 && std::isfinite(size)) {
            const int32_t script = style.GetSuperSubscriptStyle_();
            style.SetBaseline_(raise / size);
            style.SetSuperSubscriptStyle_(script);
        }
    }
    if (FindOperand(list, sprmCIss, &operand) && (operand & 0xFF) <= 2)
        style.SetSuperSubscriptStyle_(static_cast<int32_t>(operand & 0xFF));
    if (FindOperand(list, sprmCRgFtc0, &operand) && (operand & 0xFFFF) < m_views.fonts.size())
        style.SetFontName_(String::Create(m_views.fonts[operand & 0xFFFF]).get());
    // A symbol's character is shown in the symbol's own font (a check
    // mark in Wingdings was drawn as a missing glyph of the text's font).
    if (FindOperand(list, SPRM::sprmCSymbol, &operand) && (operand >> 16) && (operand & 0xFFFF) < m_views.fonts.size())
        style.SetFontName_(String::Create(m_views.fonts[operand & 0xFFFF]).get());
}

void ModelReader::ApplyParagraphModifiers(const SPRMList& list, ParagraphStyleBase& style)
{
    uint32_t operand = 0;
    if (FindOperand(list, sprmPJc, &operand) || FindOperand(list, sprmPJc80, &operand)) {
        static constexpr int32_t kAlignments[] = { ParagraphStyleBase::kLeft, ParagraphStyleBase::kCentre,
            ParagraphStyleBase::kRight, ParagraphStyleBase::kJustified, ParagraphStyleBase::kDistributed };
        if ((operand & 0xFF) < 5)
            style.SetAlignment_(kAlignments[operand & 0xFF]);
    }
    auto twips = [&](uint16_t opcode, uint16_t fallback, int32_t* value) {
        if (!FindOperand(list, opcode, &operand) && !FindOperand(list, fallback, &operand))
            return false;
        *value = static_cast<int16_t>(operand & 0xFFFF);
        return true;
    };
    int32_t value = 0;
    if (twips(sprmPDxaLeft, sprmPDxaLeft80, &value))
        style.GetMarginInfoForWriting()->SetLeftMargin_(Inches(value));
    if (twips(sprmPDxaRight, sprmPDxaRight80, &value))
        style.GetMarginInfoForWriting()->SetRightMargin_(Inches(value));
    if (twips(sprmPDxaLeft1, sprmPDxaLeft180, &value))
        style.SetFirstLineOffset_(Inches(value));
    if (FindOperand(list, sprmPDyaBefore, &operand))
        style.GetMarginInfoForWriting()->SetTopMargin_(Inches(operand & 0xFFFF));
    if (FindOperand(list, sprmPDyaAfter, &operand))
        style.GetMarginInfoForWriting()->SetBottomMargin_(Inches(operand & 0xFFFF));
    // LSPD: the line height, and whether it is a multiple of single lines
    // (240ths) or twips, exact when negative.
    if (FindOperand(list, sprmPDyaLine, &operand)) {
        const int16_t line = static_cast<int16_t>(operand & 0xFFFF);
        const bool multiple = (operand >> 16) & 0xFFFF;
        if (multiple && line > 0)
            style.GetLineSpacingForWriting()->SetLineSpacingMultiplier_(line / 240.0, 0);
        else if (!multiple && line != 0)
            style.GetLineSpacingForWriting()->SetLineSpacingPointSize_(std::abs(line) / 20.0, line < 0);
    }
    if (auto* documentStyle = dynamic_cast<DocumentParagraphStyle*>(&style);
        documentStyle && FindOperand(list, sprmPFPageBreakBefore, &operand))
        documentStyle->SetPageBreakBefore_((operand & 0xFF) != 0);
    if (auto* documentStyle = dynamic_cast<DocumentParagraphStyle*>(&style)) {
        if (FindOperand(list, sprmPFKeep, &operand))
            documentStyle->SetKeepLines_((operand & 0xFF) != 0);
        if (FindOperand(list, sprmPFKeepFollow, &operand))
            documentStyle->SetKeepNext_((operand & 0xFF) != 0);
        if (FindOperand(list, sprmPFWidowControl, &operand))
            documentStyle->SetWidowControl_((operand & 0xFF) != 0);
    }
    ReadParagraphBorders(list, style);
    if (auto* documentStyle = dynamic_cast<DocumentParagraphStyle*>(&style))
        ReadParagraphShading(list, *documentStyle);
    // Contextual spacing keeps the margins: the flag says they are left out
    // between paragraphs of one style.
    if (auto* documentStyle = dynamic_cast<DocumentParagraphStyle*>(&style);
        documentStyle && FindOperand(list, sprmPFContextualSpacing, &operand))
        documentStyle->SetNoSpaceWhenAdjacentSameStyle_((operand & 0xFF) != 0);
    // The paragraph's own list instance (1 on), or none (0).
    if (FindOperand(list, sprmPIlfo, &operand)) {
        const uint32_t ilfo = operand & 0xFFFF;
        auto* info = static_cast<DocumentListInfo*>(style.GetListInfoForWriting());
        DocumentListLevelGroup* group
            = ilfo >= 1 && ilfo <= m_listGroups.size() ? m_listGroups[ilfo - 1].get() : nullptr;
        if (!group) {
            info->SetList_(false);
        } else {
            info->SetList_(true);
            ListLevelStyleBase* first = group->GetListLevelStyleAt(0);
            info->SetListStyle_(first && first->GetListStyle() == ListLevelStyleBase::kListStyleBulleted
                    ? ListLevelStyleBase::kListStyleBulleted
                    : ListLevelStyleBase::kListStyleNumbered);
            info->SetListLevelGroup_(group, true);
        }
    }
    // A level past the nine a list has is the first.
    if (FindOperand(list, sprmPIlvl, &operand))
        style.SetListIndentLevel_((operand & 0xFF) <= 8 ? operand & 0xFF : 0);
}

void ModelReader::ApplySection(Section1& section, uint32_t index)
{
    static const SPRMList kNone;
    const SEPX* sepx = index < m_source.m_pSections.size() ? m_source.m_pSections[index].get() : nullptr;
    const SPRMList& list = sepx ? sepx->m_pSPRMs : kNone;
    // The values a section without its own takes.
    auto value = [&](uint16_t opcode, int32_t fallback, bool isSigned) {
        uint32_t operand = 0;
        if (!FindOperand(list, opcode, &operand))
            return fallback;
        return isSigned ? static_cast<int32_t>(static_cast<int16_t>(operand & 0xFFFF))
                        : static_cast<int32_t>(operand & 0xFFFF);
    };
    PaperInfo* paper = section.GetOrCreatePaperInfo();
    const int32_t width = value(sprmSXaPage, 12240, false);
    const int32_t height = value(sprmSYaPage, 15840, false);
    // A side of 0 is the default paper's (Letter), never a page of no size.
    paper->SetWidth_(width > 0 ? Inches(width) : 8.5);
    paper->SetHeight_(height > 0 ? Inches(height) : 11);
    paper->SetPortrait_(value(sprmSBOrientation, 1, false) != 2);
    MarginInfo* margins = section.GetMarginInfoForWriting();
    margins->SetTopMargin_(Inches(std::abs(value(sprmSDyaTop, 1440, true))));
    margins->SetBottomMargin_(Inches(std::abs(value(sprmSDyaBottom, 1440, true))));
    margins->SetLeftMargin_(Inches(value(sprmSDxaLeft, 1800, false)));
    margins->SetRightMargin_(Inches(value(sprmSDxaRight, 1800, false)));
    section.SetHeaderDistance_(Inches(value(sprmSDyaHdrTop, 720, false)));
    section.SetFooterDistance_(Inches(value(sprmSDyaHdrBottom, 720, false)));
    const int32_t columns = value(sprmSCcolumns, 0, false);
    section.SetColumnCount_(static_cast<uint32_t>(std::clamp(columns, 0, 44) + 1));
    section.SetColumnSpacing_(Inches(value(sprmSDxaColumns, 720, false)));
    static constexpr int32_t kBreaks[] = { Section1::kContinuous, Section1::kNextColumn, Section1::kNextPage,
        Section1::kEvenPage, Section1::kOddPage };
    const int32_t bkc = value(sprmSBkc, 2, false);
    section.SetBreakType_(bkc >= 0 && bkc < 5 ? kBreaks[bkc] : Section1::kNextPage);
    section.SetDifferentFirstPage_(value(sprmSFTitlePage, 0, false) & 0xFF);
    // The line grid: none, lines and characters, lines only, characters
    // snapped; the model counts lines only as 1, lines and characters as 2.
    static constexpr int32_t kGrids[] = { 0, 2, 1, 3 };
    const int32_t clm = value(sprmSClm, 0, false);
    const int32_t pitch = value(sprmSDyaLinePitch, 0, true);
    // The characters' pitch over the default size, in 4096ths of a point.
    uint32_t charSpace = 0;
    const bool spaced = FindOperand(list, sprmSDxtCharSpace, &charSpace) && charSpace != 0;
    if (clm > 0 || pitch > 0 || spaced) {
        Ref<SectionGridInfo> grid = SectionGridInfo::Create();
        grid->SetGridType_(clm >= 0 && clm < 4 ? kGrids[clm] : 0);
        if (pitch > 0)
            grid->SetLinePitch_(pitch / 20.0);
        if (spaced)
            grid->SetCharSpace_(static_cast<int32_t>(charSpace) / 4096.0);
        section.SetGridInfo_(std::move(grid));
    }
    // Numbering that starts again at the section: from its start, 1 unless
    // it says otherwise.
    // The page numbers' format; one that shows no number is decimal.
    const int32_t pageFormat = ListTypeOfNfc(static_cast<uint8_t>(value(sprmSNfcPgn, 0, false) & 0xFF));
    section.SetPageNumberFormat_(
        pageFormat == DocumentHelper::kListTypeNone || pageFormat == DocumentHelper::kListTypeBullet
            ? DocumentHelper::kListTypeDecimal
            : pageFormat);
    if (value(sprmSFPgnRestart, 0, false) & 0xFF) {
        section.SetPageNumber_(static_cast<uint32_t>(value(sprmSPgnStart, 1, false)));
        section.SetPageNumberRestart_(true);
    }
}

ModelReader::PLCRead ModelReader::ReadPLC(uint32_t pair, uint32_t dataSize) const
{
    PLCRead plc;
    const GenericUnknown* block = pair < m_source.m_pRawBlocks.size() ? m_source.m_pRawBlocks[pair].get() : nullptr;
    if (!block)
        return plc;
    const std::vector<uint8_t>& bytes = block->m_pData;
    if (bytes.size() < 4)
        return plc;
    const size_t count = (bytes.size() - 4) / (4 + dataSize);
    plc.count = static_cast<uint32_t>(count);
    for (size_t i = 0; i <= count; ++i) {
        const uint8_t* at = bytes.data() + 4 * i;
        plc.cps.push_back(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
    }
    const size_t data = 4 * (count + 1);
    plc.data.assign(bytes.begin() + data, bytes.begin() + data + count * dataSize);
    return plc;
}

void ModelReader::ReadNoteReferences(bool endnote)
{
    const PLCRead refs = ReadPLC(endnote ? FIB::kPlcfendRef : FIB::kPlcffndRef, 2);
    const PLCRead texts = ReadPLC(endnote ? FIB::kPlcfendTxt : FIB::kPlcffndTxt, 0);
    const DOCDocument::Story story = endnote ? DOCDocument::kEndnoteStory : DOCDocument::kFootnoteStory;
    const uint64_t storyStart = m_source.GetStoryOffset(story);
    const uint64_t storyEnd = storyStart + m_source.GetStorySize(story);
    // Each reference is matched to its text by its own position, so a
    // reference the text lacks shifts none of the others.
    for (uint32_t i = 0; i < refs.count; ++i) {
        uint64_t from = storyStart, to = storyStart;
        if (i + 1 < texts.cps.size()) {
            from = std::min(storyEnd, storyStart + texts.cps[i]);
            to = std::min(storyEnd, storyStart + texts.cps[i + 1]);
        }
        if (to < from)
            to = from;
        m_noteReferences[refs.cps[i]] = { endnote, static_cast<uint32_t>(from), static_cast<uint32_t>(to) };
    }
}

void ModelReader::ReadCommentReferences()
{
    // ATRDPre10: initials (10 units), the author's index, two unused words
    // and the anchor bookmark's tag.
    const PLCRead refs = ReadPLC(FIB::kPlcfandRef, 30);
    const PLCRead texts = ReadPLC(FIB::kPlcfandTxt, 0);
    // The comments' dates (ATRDPost10s), as their class reads them.
    RefPtr<DOCTableStructure> extras = DocHelper::GetStructure(m_source, kAtrdExtra);
    const auto* extra = dynamic_cast<const AtrdExtra*>(extras.get());
    // The anchors: a bookmark per tag (each SttbfAtnBkmk entry's ATNBE),
    // started and ended in their PLCs.
    std::map<uint32_t, int64_t> anchorByTag;
    {
        const PLCRead starts = ReadPLC(kPlcfAtnBkf, 4);
        RefPtr<DOCTableStructure> kept = DocHelper::GetStructure(m_source, kSttbfAtnBkmk);
        if (const auto* names = dynamic_cast<const DOCStringTable*>(kept.get())) {
            ATNBE atnbe;
            for (uint32_t j = 0; j < names->GetEntryCount() && j < starts.count && names->GetATNBE(j, &atnbe); ++j)
                anchorByTag.emplace(atnbe.lTag, starts.cps[j]);
        }
    }
    const uint64_t storyStart = m_source.GetStoryOffset(DOCDocument::kAnnotationStory);
    const uint64_t storyEnd = storyStart + m_source.GetStorySize(DOCDocument::kAnnotationStory);
    for (uint32_t i = 0; i < refs.count; ++i) {
        const uint8_t* atrd = refs.data.data() + 30 * size_t(i);
        CommentEntry entry {};
        entry.author = static_cast<uint16_t>(atrd[20] | atrd[21] << 8);
        // The count may claim more than the nine units there are.
        const uint32_t units = std::min<uint32_t>(atrd[0] | atrd[1] << 8, LPXCharBuffer9::kMaxUnits);
        for (uint32_t u = 0; u < units; ++u)
            entry.initials.push_back(static_cast<char16_t>(atrd[2 + 2 * u] | atrd[3 + 2 * u] << 8));
        const uint32_t tag = atrd[26] | atrd[27] << 8 | atrd[28] << 16 | static_cast<uint32_t>(atrd[29]) << 24;
        if (auto found = anchorByTag.find(tag); found != anchorByTag.end() && found->second <= refs.cps[i])
            m_anchorStarts.emplace(static_cast<uint32_t>(found->second), refs.cps[i]);
        uint64_t from = storyStart, to = storyStart;
        if (i + 1 < texts.cps.size()) {
            from = std::min(storyEnd, storyStart + texts.cps[i]);
            to = std::min(storyEnd, storyStart + texts.cps[i + 1]);
        }
        entry.cpMin = static_cast<uint32_t>(from);
        entry.cpMax = static_cast<uint32_t>(std::max(from, to));
        double seconds = 0;
        if (extra && i < extra->commentTree.size()
            && DOCModelReader::SecondsOfDTTM(extra->commentTree[i].dttm, &seconds))
            entry.date = Date::Create(seconds);
        m_commentReferences[refs.cps[i]] = entry;
    }
}

void ModelReader::ReadComments()
{
    m_content.ClearCache();
    for (PendingComment& pending : m_pendingComments) {
        // The text's paragraphs, each a line of the comment.
        Ref<NoteContent> story = NoteContent::Create();
        ReadStoryRange(pending.cpMin, pending.cpMax, story.get());
        CloseTables(0);
        std::u16string text;
        for (uint32_t i = 0; i < story->GetObjectCount(); ++i) {
            if (i)
                text.push_back(kLineSeparator);
            // A paragraph's text ends with its mark, which the line break
            // stands for.
            Ref<String> paragraph = story->GetObjectEx(i)->GetText();
            std::u16string_view line = paragraph->View();
            if (!line.empty() && line.back() == 13)
                line.remove_suffix(1);
            text += line;
        }
        while (!text.empty() && (text.back() == kLineSeparator || text.back() == 13))
            text.pop_back();
        pending.comment->SetText(String::Create(text).get());
        CommentReference* reference = pending.comment->GetCommentReference();
        const uint32_t end = reference && reference->GetParent() ? reference->GetGlyphOffset() : 0;
        uint32_t start = end;
        if (auto place = m_anchorPlaces.find(pending.reference); place != m_anchorPlaces.end()) {
            const uint64_t at = uint64_t(place->second.first->GetGlyphOffset()) + place->second.second;
            start = at < end ? static_cast<uint32_t>(at) : end;
        }
        pending.comment->SetGlyphOffset_(start);
    }
    m_root = nullptr;
    m_document.SortComments_();
    m_document.RemoveUnreferencedComments();
}

void ModelReader::ReadNotes()
{
    uint32_t counts[2] = {};
    uint32_t index = 0;
    for (const PendingNote& pending : m_pendingNotes) {
        Ref<NoteContent> content = NoteContent::Create();
        pending.note->SetNoteContent_(content.get());
        m_readingNote = true;
        ReadStoryRange(pending.cpMin, pending.cpMax, content.get());
        m_readingNote = false;
        CloseTables(0);
        if (content->GetObjectCount() == 0)
            content->NewParagraph(BaseChildObject1::kAppend);
        pending.note->SetIndex_(index++);
        pending.note->SetNoteIndex_(counts[pending.note->IsEndnote() ? 1 : 0]++);
    }
    m_root = nullptr;
}

void ModelReader::ReadHeadersFooters()
{
    const PLCRead stories = ReadPLC(FIB::kPlcfhdd, 0);
    const uint64_t storyStart = m_source.GetStoryOffset(DOCDocument::kHeaderStory);
    const uint64_t storyEnd = storyStart + m_source.GetStorySize(DOCDocument::kHeaderStory);
    HeaderFooter1* previous[Section1::kSlotCount] = {};
    // Six separator stories come first, then six slots per section.
    for (uint32_t s = 0; s < m_content.GetObjectCount(); ++s) {
        auto* section = static_cast<Section1*>(m_content.GetObjectEx(s));
        for (int32_t slot = 0; slot < Section1::kSlotCount; ++slot) {
            const uint64_t index = 6 + 6 * uint64_t(s) + slot;
            HeaderFooter1* own = nullptr;
            if (index + 1 < stories.cps.size()) {
                const uint64_t from = std::min(storyEnd, storyStart + stories.cps[index]);
                uint64_t to = std::min(storyEnd, storyStart + stories.cps[index + 1]);
                // A story's last paragraph mark ends the story and shows no
                // paragraph of its own.
                if (to - from >= 2 && m_source.GetCharacter(static_cast<uint32_t>(to - 1)) == 13
                    && m_source.GetCharacter(static_cast<uint32_t>(to - 2)) == 13)
                    --to;
                if (from < to) {
                    own = section->GetOrCreateHeaderFooter(slot);
                    own->DeleteAllObjects();
                    ReadStoryRange(static_cast<uint32_t>(from), static_cast<uint32_t>(to), own);
                    CloseTables(0);
                    if (own->GetObjectCount() == 0)
                        own->NewParagraph(BaseChildObject1::kAppend);
                }
            }
            // A slot without a story of its own shows the previous
            // section's.
            if (!own && previous[slot]) {
                own = section->GetOrCreateHeaderFooter(slot);
                own->SetInheritFrom(previous[slot]);
            }
            if (own)
                previous[slot] = own;
        }
    }
    m_root = nullptr;
}

void ModelReader::ReadTextBoxes()
{
    std::vector<DOCModelDrawings::TextBox> boxes = m_drawings.TakeTextBoxes();
    const PLCRead stories[2]
        = { ReadPLC(FIB::kPlcftxbxTxt, FTXBXS::kLength), ReadPLC(FIB::kPlcfHdrtxbxTxt, FTXBXS::kLength) };
    const DOCDocument::Story kinds[2] = { DOCDocument::kTextboxStory, DOCDocument::kHeaderTextboxStory };
    // The stories some shape names; the others' text is read into nothing.
    std::vector<bool> named[2] = { std::vector<bool>(stories[0].cps.size()), std::vector<bool>(stories[1].cps.size()) };
    for (const DOCModelDrawings::TextBox& box : boxes) {
        const uint32_t number = box.lTxid >> 16;
        std::vector<bool>& of = named[box.dgglbl ? 1 : 0];
        if (number < of.size())
            of[number] = true;
    }
    m_source.m_ulUnreadTextBoxes = 0;
    for (uint32_t kind = 0; kind < 2; ++kind) {
        const std::vector<uint32_t>& cps = stories[kind].cps;
        const uint64_t size = m_source.GetStorySize(kinds[kind]);
        const uint64_t offset = m_source.GetStoryOffset(kinds[kind]);
        const std::vector<uint8_t>& entries = stories[kind].data;
        for (size_t number = 1; number < cps.size(); ++number) {
            if (named[kind][number] || cps[number - 1] >= cps[number] || cps[number] > size)
                continue;
            // A reusable slot is a deleted box's: what it holds shows nowhere.
            constexpr size_t kReusableAt = 8;
            const size_t at = (number - 1) * FTXBXS::kLength + kReusableAt;
            if (at + 2 > entries.size() || (entries[at] | entries[at + 1]) != 0)
                continue;
            // Shown text: a field's instructions are not (its result is).
            bool text = false;
            std::vector<bool> instructions;
            constexpr size_t kMostFieldDepth = 64;
            for (uint64_t cp = offset + cps[number - 1]; !text && cp < offset + cps[number]; ++cp) {
                const char16_t c = m_source.GetCharacter(static_cast<uint32_t>(cp));
                if (c == 0x13 && instructions.size() < kMostFieldDepth)
                    instructions.push_back(true);
                else if (c == 0x14 && !instructions.empty())
                    instructions.back() = false;
                else if (c == 0x15 && !instructions.empty())
                    instructions.pop_back();
                else if (instructions.empty() || !instructions.back())
                    text = c > u' ' && c != 0xA0;
            }
            m_source.m_ulUnreadTextBoxes += text;
        }
    }
    for (DOCModelDrawings::TextBox& box : boxes) {
        const uint32_t number = box.lTxid >> 16;
        const uint32_t kind = box.dgglbl ? 1 : 0;
        const std::vector<uint32_t>& cps = stories[kind].cps;
        // Box k runs from CP k to CP k + 1 of its story; the closing entry
        // names no box.
        if (number == 0 || number >= cps.size())
            continue;
        const uint32_t from = cps[number - 1];
        const uint32_t to = cps[number];
        const uint64_t size = m_source.GetStorySize(kinds[kind]);
        if (from >= to || to > size)
            continue;
        const uint64_t offset = m_source.GetStoryOffset(kinds[kind]);
        // The box's last mark ends its text and shows no paragraph.
        uint64_t end = offset + to;
        if (m_source.GetCharacter(static_cast<uint32_t>(end - 1)) == 13)
            --end;
        if (offset + from >= end)
            continue;
        RefPtr<KelmoDocumentObject> text = box.shape->GetEmbeddedText(true);
        if (!text)
            continue;
        Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
        text->SetEmbeddedDocument_(document.get());
        document->SetEmbeddedText(text.get());
        // A box's text resolves down to its own document's defaults: the
        // file's, as the main story's.
        if (CharacterStyle* defaults = m_document.GetDocumentDefaultCharacterStyle())
            document->SetDefaultCharacterStyle(defaults->Clone());
        InternalCallsScope<DocumentBase> calls(*document);
        DocumentContent* content = document->GetDocumentContent();
        auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
        if (!section)
            continue;
        ReadStoryRange(static_cast<uint32_t>(offset + from), static_cast<uint32_t>(end), section);
        CloseTables(0);
        if (section->GetObjectCount() == 0)
            section->NewParagraph(BaseChildObject1::kAppend);
    }
    m_root = nullptr;
}

void ModelReader::ReadMainStory()
{
    ReadStoryRange(0, m_source.GetMainDocumentSize(), nullptr);
}

void ModelReader::ReadStoryRange(uint32_t start, uint32_t storyEnd, DocumentObjectContainer1* root)
{
    const uint64_t end = std::min<uint64_t>(storyEnd, m_source.m_cpFullTextLength);
    m_root = root;
    m_runs.clear();
    m_tables.clear();
    PXCursor chpxs { m_state->GetCHPXs(m_source) };
    TextPositionCursor positions(m_source);
    // The symbol a run's properties show, looked up once a run.
    const CHPX* symbolOf = nullptr;
    uint32_t symbol = 0;
    bool hasSymbol = false;
    DOCFieldNesting fields;
    ShapeFieldResults shapeFields;
    // The cps of an equation field's instructions that show, ascending.
    std::vector<std::pair<uint32_t, uint32_t>> shownInField;
    m_paragraphCP = start;
    // A note's own marks lead its text: no part of the story's nodes.
    uint32_t leading = start;
    for (uint32_t cp = start; cp < end; ++cp) {
        const char16_t c = m_source.GetCharacter(cp);
        if (m_readingNote && c == 2 && cp == leading && cp + 1 < end) {
            ++leading;
            continue;
        }
        if (!root) {
            for (auto [at, last] = m_anchorStarts.equal_range(cp); at != last; ++at)
                m_anchorMarks.push_back({ at->second, m_runs.size() - (m_runs.empty() ? 0 : 1),
                    m_runs.empty() ? 0 : m_runs.back().text.size() });
        }
        // A page break inside a table cell breaks no page there and ends no
        // paragraph: it shows nothing.
        if (c == 12) {
            uint32_t inTable = 0;
            if (FindOperand(ParagraphPropertiesAt(cp), SPRM::sprmPFInTable, &inTable) && (inTable & 0xFF)
                && !m_source.IsInSectionTable(cp + 1)) {
                AddUnshown();
                continue;
            }
        }
        if (c == 13 || c == 7 || c == 12) {
            EndParagraph(cp, c, CharacterRun(chpxs, positions, cp));
            m_paragraphCP = cp + 1;
            continue;
        }
        if (c == 19 && !fields.InInstructions()) {
            uint32_t last = cp;
            if (RefPtr<Quv_Field> box = CheckBoxField(cp, end, chpxs, &last)) {
                m_runs.push_back({ std::u16string(), CharacterRun(chpxs, positions, cp), std::move(box) });
                cp = last;
                continue;
            }
            std::vector<std::pair<std::u16string, CHPX*>> result;
            if (RefPtr<Quv_Field> page = PageField(cp, end, chpxs, positions, result, &last)) {
                m_runs.push_back(
                    { std::u16string(), CharacterRun(chpxs, positions, cp), std::move(page), 0, std::move(result) });
                cp = last;
                continue;
            }
            shownInField = EquationShownCPs(cp, end);
        }
        while (!shownInField.empty() && shownInField.front().second <= cp)
            shownInField.erase(shownInField.begin());
        const bool shownInstruction = !shownInField.empty() && shownInField.front().first <= cp;
        shapeFields.Take(c);
        if (!shownInstruction && (fields.Take(c) || fields.InInstructions() || c == 31)) {
            AddUnshown();
            continue;
        }
        CHPX* chpx = CharacterRun(chpxs, positions, cp);
        char16_t shown = c;
        if (chpx != symbolOf || !chpx) {
            symbolOf = chpx;
            symbol = 0;
            hasSymbol = chpx && DocHelper::GetPropertyDWORD(chpx, SPRM::sprmCSymbol, &symbol);
        }
        if (hasSymbol && (symbol >> 16)) {
            shown = static_cast<char16_t>(symbol >> 16);
        } else if (chpx && chpx->IsSpecial() && c < 0x20) {
            // A note's reference in the main story is the note; drawn
            // objects and other marks have no text here.
            auto comment = m_commentReferences.find(cp);
            if (c == 5 && !root && comment != m_commentReferences.end()) {
                Ref<CommentReference> reference = CommentReference::Create();
                Ref<CommentX> model = CommentX::Create(&m_document, 0);
                model->m_uiCommentID = static_cast<uint32_t>(m_pendingComments.size());
                // An author index past the list leaves the initials to name
                // the author.
                if (comment->second.author < m_views.commentAuthors.size())
                    model->SetAuthorIndex(
                        m_document.GetOrAddAuthor(*String::Create(m_views.commentAuthors[comment->second.author])));
                else if (!comment->second.initials.empty())
                    model->SetAuthorIndex(m_document.GetOrAddAuthor(*String::Create(comment->second.initials)));
                model->SetTimestamp(comment->second.date);
                model->SetStoredInitials(String::Create(comment->second.initials).get());
                model->SetCommentReference(reference.get());
                reference->m_pComment_ = model;
                m_pendingComments.push_back({ model, comment->second.cpMin, comment->second.cpMax, cp });
                m_runs.push_back({ std::u16string(), chpx, reference });
                continue;
            }
            // A picture is an inline item; a drawn object the item its
            // anchor gives.
            if (c == 1) {
                Ref<BaseChildObject1> item = m_drawings.PictureItem(chpx);
                if (shapeFields.AfterShapeFieldDrawing() && !HoldsPicture(*item)) {
                    AddUnshown();
                    continue;
                }
                m_runs.push_back({ std::u16string(), chpx, std::move(item) });
                continue;
            }
            if (c == 8) {
                shapeFields.TakeDrawnObject();
                // A character no anchor names still holds its place, so
                // later offsets stay those of the file.
                if (RefPtr<BaseChildObject1> item = m_drawings.DrawnObjectItem(cp))
                    m_runs.push_back({ std::u16string(), chpx, std::move(item) });
                else
                    AddUnshown();
                continue;
            }
            auto reference = m_noteReferences.find(cp);
            if (c == 2 && !root && reference != m_noteReferences.end()) {
                Ref<FootEndNote> note = FootEndNote::Create(reference->second.endnote);
                m_pendingNotes.push_back({ note.get(), reference->second.cpMin, reference->second.cpMax });
                m_runs.push_back({ std::u16string(), chpx, note });
                continue;
            }
            AddUnshown();
            continue;
        } else if (c == 30) {
            shown = 0x2011;
        } else if (c == 11 || c == 14) {
            shown = kLineSeparator;
        } else if (c < 0x20 && c != 9) {
            AddUnshown();
            continue;
        }
        if (!m_runs.empty() && m_runs.back().chpx == chpx && !m_runs.back().node)
            m_runs.back().text.push_back(shown);
        else
            m_runs.push_back({ std::u16string(1, shown), chpx });
        // The plain characters that follow under the same properties, up to
        // the next anchor, join the run here: each would take the way above.
        if (chpx && shownInField.empty() && !fields.InInstructions() && shapeFields.IgnoresText()) {
            uint64_t stop = end;
            if (!root) {
                if (auto next = m_anchorStarts.upper_bound(cp); next != m_anchorStarts.end())
                    stop = std::min<uint64_t>(stop, next->first);
            }
            const char16_t symbolShown = hasSymbol && (symbol >> 16) ? static_cast<char16_t>(symbol >> 16) : 0;
            std::u16string& text = m_runs.back().text;
            while (cp + 1 < stop) {
                const char16_t next = m_source.GetCharacter(cp + 1);
                if (next < 0x20)
                    break;
                const uint32_t fc = positions.At(cp + 1);
                if (fc < chpx->m_fcMin || fc >= chpx->m_fcMax)
                    break;
                text.push_back(symbolShown ? symbolShown : next);
                ++cp;
            }
        }
    }
    // Text after the last mark still makes a paragraph; characters not
    // shown alone make none.
    if (std::any_of(m_runs.begin(), m_runs.end(), [](const PendingRun& run) { return !run.unshown; }))
        EndParagraph(static_cast<uint32_t>(end), 13);
    CloseTables(0);
}

std::vector<std::pair<uint32_t, uint32_t>> ModelReader::EquationShownCPs(uint32_t begin, uint64_t end) const
{
    // Longer instructions than a phonetic guide's are another field's.
    constexpr uint32_t kMaxInstructions = 1024;
    std::u16string text;
    uint32_t cp = begin + 1;
    for (; cp < end && cp - begin <= kMaxInstructions; ++cp) {
        const char16_t c = m_source.GetCharacter(cp);
        // A result, a nested field or a paragraph's end: not the form read.
        if (c == 19 || c == 20 || c == 13 || c == 7 || c == 12)
            return {};
        if (c == 21)
            break;
        text.push_back(c);
    }
    if (cp >= end || m_source.GetCharacter(cp) != 21)
        return {};
    const std::u16string_view view = text;
    size_t at = text.find_first_not_of(u' ');
    if (at == std::u16string::npos || !Quv_Field::StartsWithKeyword(view.substr(at), u"EQ")
        || (at + 2 < text.size() && text[at + 2] != u' ' && text[at + 2] != u'\\'))
        return {};
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    std::vector<std::pair<uint32_t, uint32_t>> shown;
    const uint32_t first = begin + 1;
    for (at += 2; at + 1 < text.size(); ++at) {
        if (!Quv_Field::StartsWithKeyword(view.substr(at), u"\\O"))
            continue;
        // \o, then its alignment switches (\ad, \ac...), then the group.
        size_t open = at + 2;
        while (Quv_Field::StartsWithKeyword(view.substr(open), u"\\A")) {
            open += 2;
            while (open < text.size() && letter(text[open]))
                ++open;
        }
        if (open >= text.size() || text[open] != u'(')
            continue;
        // Its arguments at depth 1: the guide starts with a switch (\s\up),
        // the base is plain text.
        int depth = 0;
        size_t start = open + 1;
        bool plain = true;
        for (size_t i = open; i < text.size(); ++i) {
            const char16_t c = text[i];
            if (c == u'(' && ++depth == 1) {
                start = i + 1;
                plain = true;
                continue;
            }
            if (depth == 1 && (c == u',' || c == u')')) {
                if (plain && i > start)
                    shown.emplace_back(first + uint32_t(start), first + uint32_t(i));
                start = i + 1;
                plain = true;
            } else if (c == u'\\' || c == u'(' || c == u')') {
                plain = false;
            }
            if (c == u')' && --depth == 0) {
                at = i;
                break;
            }
        }
    }
    return shown;
}

RefPtr<Quv_Field> ModelReader::CheckBoxField(uint32_t begin, uint64_t end, PXCursor& chpxs, uint32_t* last)
{
    // Longer instructions than any check box's are another field's.
    constexpr size_t kMaxInstructions = 512;
    const auto* beginChpx = static_cast<const CHPX*>(chpxs.Find(m_source.GetTextPosition(begin)));
    uint32_t operand = 0;
    if (beginChpx && FindOperand(beginChpx->m_pSPRMs, sprmCFRMarkDel, &operand) && (operand & 0xFF))
        return nullptr;
    // The instructions as pieces of text, each data or other control
    // character a marker of its own.
    std::vector<std::u16string> pieces(1);
    std::u16string instructions;
    uint32_t separator = 0;
    RefPtr<NilPICFAndBinData> data;
    uint64_t cp = uint64_t { begin } + 1;
    for (;; ++cp) {
        if (cp >= end)
            return nullptr;
        const char16_t c = m_source.GetCharacter(static_cast<uint32_t>(cp));
        if (c == 21)
            break;
        if (c == 19 || c == 13 || c == 7 || c == 12 || separator)
            return nullptr;
        if (c == 20) {
            separator = static_cast<uint32_t>(cp);
            continue;
        }
        if (instructions.size() >= kMaxInstructions)
            return nullptr;
        instructions.push_back(c);
        if (c >= 0x20 || c == 9) {
            pieces.back().push_back(c);
            continue;
        }
        pieces.emplace_back();
        auto* chpx = static_cast<CHPX*>(chpxs.Find(m_source.GetTextPosition(static_cast<uint32_t>(cp))));
        uint32_t location = 0;
        uint8_t isData = 0;
        if (c == 1 && !data && chpx && chpx->IsSpecial() && DocHelper::GetPropertyByte(chpx, sprmCFData, &isData)
            && isData && DocHelper::GetPropertyDWORD(chpx, SPRM::sprmCPicLocation, &location)) {
            Ref<NilPICFAndBinData> record = NilPICFAndBinData::Create();
            if (record->Read(m_source.GetDataStream(), location) == PICFAndOfficeArtData::ReadResult::kOk)
                data = std::move(record);
        }
    }
    // The first word names the field.
    size_t at = instructions.find_first_not_of(u" \t");
    constexpr std::u16string_view keyword = u"FORMCHECKBOX";
    if (at == std::u16string::npos
        || !Quv_Field::StartsWithKeyword(std::u16string_view(instructions).substr(at), keyword))
        return nullptr;
    if (at + keyword.size() < instructions.size() && instructions[at + keyword.size()] > u' ')
        return nullptr;
    auto anchor = m_anchorStarts.upper_bound(begin);
    if (anchor != m_anchorStarts.end() && anchor->first <= cp)
        return nullptr;

    FormCheckBox box;
    FFData form;
    if (data && form.Read(data->binData) && form.iType == FFData::kCheckBox) {
        box.hasChecked = form.iRes != FFData::kStateFromDefault;
        box.checked = form.iRes == 1;
        box.defaultChecked = form.wDef != 0;
        // Half-points, held to what a font may be.
        box.size = form.iSize ? std::min<uint32_t>(form.hps, 3276) : 0;
        box.enabled = !form.fProt;
        box.hasCalcOnExit = true;
        box.calcOnExit = form.fRecalc;
        if (!form.xstzName.empty())
            box.name = String::Create(form.xstzName);
    } else {
        // A box whose data is missing or of another kind still shows,
        // unchecked and as large as its text.
        box.enabled = true;
    }
    Ref<Quv_Field> field = Quv_Field::Create();
    Paragraph1* code = field->GetInstructionsForWriting()->NewParagraphEx(BaseChildObject1::kAppend, false);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i)
            code->AddObject_(DeletedContent::Create(), BaseChildObject1::kAppend);
        if (!pieces[i].empty())
            code->AddObject_(TextRun::Create(pieces[i]), BaseChildObject1::kAppend);
    }
    // An empty result stays, so that the field keeps its separator.
    if (separator)
        field->SeparatorRead();
    field->SetCheckBox_(std::move(box));
    *last = static_cast<uint32_t>(cp);
    return field;
}

RefPtr<Quv_Field> ModelReader::PageField(uint32_t begin, uint64_t end, PXCursor& chpxs, TextPositionCursor& positions,
    std::vector<std::pair<std::u16string, CHPX*>>& result, uint32_t* last)
{
    // Longer instructions or results than a page field's are another's.
    constexpr size_t kMaxInstructions = 256;
    constexpr size_t kMaxResult = 64;
    std::u16string instructions;
    uint32_t separator = 0;
    size_t shown = 0;
    uint64_t cp = uint64_t { begin } + 1;
    for (;; ++cp) {
        if (cp >= end)
            return nullptr;
        const char16_t c = m_source.GetCharacter(static_cast<uint32_t>(cp));
        if (c == 21)
            break;
        if (c == 20 && !separator) {
            separator = static_cast<uint32_t>(cp);
            continue;
        }
        // Marks, objects and nested fields: the fields' own reading.
        if (c < 0x20 && c != 9)
            return nullptr;
        if (!separator) {
            if (instructions.size() >= kMaxInstructions)
                return nullptr;
            instructions.push_back(c);
            continue;
        }
        if (++shown > kMaxResult)
            return nullptr;
        CHPX* chpx = CharacterRun(chpxs, positions, static_cast<uint32_t>(cp));
        uint32_t operand = 0;
        if (chpx
            && ((FindOperand(chpx->m_pSPRMs, sprmCFRMarkDel, &operand) && (operand & 0xFF))
                || (DocHelper::GetPropertyDWORD(chpx, SPRM::sprmCSymbol, &operand) && (operand >> 16))))
            return nullptr;
        if (result.empty() || result.back().second != chpx)
            result.push_back({ std::u16string(), chpx });
        result.back().first.push_back(c);
    }
    if (!shown) {
        result.clear();
        return nullptr;
    }
    // The first word names the field; the switches that remain keep the
    // number in digits.
    std::u16string_view rest(instructions);
    auto word = [&rest]() {
        const size_t at = rest.find_first_not_of(u" \t");
        if (at == std::u16string_view::npos) {
            rest = {};
            return std::u16string_view();
        }
        rest.remove_prefix(at);
        const size_t stop = std::min(rest.find_first_of(u" \t"), rest.size());
        std::u16string_view found = rest.substr(0, stop);
        rest.remove_prefix(stop);
        return found;
    };
    auto is = [](std::u16string_view found, std::u16string_view keyword) {
        return found.size() == keyword.size() && Quv_Field::StartsWithKeyword(found, keyword);
    };
    const std::u16string_view name = word();
    // The field table's types of PAGE, NUMPAGES and SECTIONPAGES.
    constexpr uint8_t kFltPage = 33, kFltNumPages = 26, kFltSectionPages = 66;
    const uint8_t type = FieldTypeAt(begin);
    const bool named = is(name, u"PAGE") || is(name, u"NUMPAGES") || is(name, u"SECTIONPAGES");
    const bool typed = !named && (type == kFltPage || type == kFltNumPages || type == kFltSectionPages);
    bool ok = named || typed;
    // A page number may also be written in another format the layout knows.
    const bool formats = is(name, u"PAGE") || (typed && type == kFltPage);
    for (std::u16string_view found = word(); ok && !found.empty(); found = word())
        ok = found == u"\\*" || is(found, u"MERGEFORMAT") || is(found, u"CHARFORMAT") || is(found, u"ARABIC")
            || (formats && Quv_Field::NumberFormatOfSwitch(u"\\* " + std::u16string(found)) != 0);
    auto anchor = m_anchorStarts.upper_bound(begin);
    if (!ok || (anchor != m_anchorStarts.end() && anchor->first <= cp)) {
        result.clear();
        return nullptr;
    }
    Ref<Quv_Field> field = Quv_Field::Create();
    field->SetInstructionsText_(*String::Create(instructions));
    field->SeparatorRead();
    if (typed)
        field->SetFieldType_(type == kFltPage ? Quv_Field::_FT_PAGE_NUMBER
                : type == kFltNumPages        ? Quv_Field::kPageCount
                                              : Quv_Field::kSectionPageCount);
    *last = static_cast<uint32_t>(cp);
    return field;
}

uint8_t ModelReader::FieldTypeAt(uint32_t cp)
{
    if (!m_fieldTypes) {
        m_fieldTypes.emplace();
        const std::pair<uint32_t, DOCDocument::Story> tables[]
            = { { FIB::kPlcffldMom, DOCDocument::kMainStory }, { FIB::kPlcffldFtn, DOCDocument::kFootnoteStory },
                  { FIB::kPlcffldHdr, DOCDocument::kHeaderStory }, { FIB::kPlcffldAtn, DOCDocument::kAnnotationStory },
                  { FIB::kPlcffldEdn, DOCDocument::kEndnoteStory }, { FIB::kPlcffldTxbx, DOCDocument::kTextboxStory },
                  { FIB::kPlcffldHdrTxbx, DOCDocument::kHeaderTextboxStory } };
        for (const auto& [pair, story] : tables) {
            const PLCRead plc = ReadPLC(pair, 2);
            const uint64_t offset = story == DOCDocument::kMainStory ? 0 : m_source.GetStoryOffset(story);
            for (uint32_t i = 0; i < plc.count && i < plc.cps.size() && 2 * size_t(i) + 1 < plc.data.size(); ++i) {
                const uint64_t at = offset + plc.cps[i];
                if ((plc.data[2 * size_t(i)] & 0x1F) == 19 && at <= UINT32_MAX)
                    m_fieldTypes->emplace(static_cast<uint32_t>(at), plc.data[2 * size_t(i) + 1]);
            }
        }
    }
    const auto found = m_fieldTypes->find(cp);
    return found == m_fieldTypes->end() ? 0 : found->second;
}

void ModelReader::AddUnshown()
{
    if (!m_runs.empty() && m_runs.back().unshown && m_runs.back().unshown < UINT32_MAX) {
        ++m_runs.back().unshown;
        return;
    }
    m_runs.push_back({ std::u16string(), nullptr, DeletedContent::Create(), 1 });
}

void ModelReader::CloseTables(size_t depth)
{
    while (m_tables.size() > depth) {
        OpenTable& open = m_tables.back();
        Table1* table = open.table;
        // A row whose end mark never came gives no cell edges: its cells'
        // paragraphs stand after the table as paragraphs of their own, not
        // side by side in slivers of one row.
        BaseChildObject1* parent = table->GetParent();
        const uint32_t rows = table->GetRowCount();
        const int64_t at = parent ? parent->GetObjectIndex(table) : -1;
        if (open.row && at >= 0 && rows > 0 && table->GetRow(rows - 1) == open.row) {
            RefPtr<BaseChildObject1> row = table->RemoveObject(rows - 1);
            auto place = static_cast<uint32_t>(at) + 1;
            for (uint32_t c = 0; c < row->GetObjectCount(); ++c) {
                BaseChildObject1* cell = row->GetObjectEx(c);
                // The slots as read: an emptied cell would make itself a
                // new paragraph on being counted.
                for (uint32_t n = cell ? cell->GetChildSlotCount() : 0; n > 0; --n) {
                    RefPtr<BaseChildObject1> moved = cell->RemoveObject(0);
                    if (moved)
                        parent->AddObject_(std::move(moved), place++);
                }
            }
            if (table->GetRowCount() == 0) {
                m_tables.pop_back();
                parent->RemoveObject(static_cast<uint32_t>(at));
                continue;
            }
        }
        FinishTable(open, m_tables.size() == 1);
        m_tables.pop_back();
    }
}

namespace {

// A CSSA operand: the cells [first, limit), the sides (top 1, left 2,
// bottom 4, right 8) and the width, in twips (unit 3) only, clamped to
// 0-1440; none from a short operand or another unit.
struct CellSpacing {
    uint32_t first = 0, limit = 0;
    uint8_t sides = 0;
    int32_t width = 0;
};

std::optional<CellSpacing> ReadCellSpacing(const SPRM& sprm)
{
    const std::vector<uint8_t> bytes = sprm.GetData();
    if (bytes.size() < 6 || bytes[3] != 3)
        return std::nullopt;
    return CellSpacing { bytes[0], bytes[1], bytes[2],
        std::clamp<int32_t>(static_cast<int16_t>(bytes[4] | bytes[5] << 8), 0, 1440) };
}

} // namespace

void ModelReader::ReadCellPaddingDefault(const PX* papx, RowGeometry& geometry)
{
    // The row's default, from the first cell on; each cell's own padding
    // stands over it on its cell (ReadCellPaddings).
    for (const Ref<SPRM>& sprm : papx->m_pSPRMs) {
        if (sprm->m_usOpCode != sprmTCellPaddingDefault)
            continue;
        const std::optional<CellSpacing> spacing = ReadCellSpacing(*sprm);
        if (!spacing || spacing->first != 0 || spacing->limit == 0)
            continue;
        if (spacing->sides & 0x02)
            geometry.paddingLeft = spacing->width;
        if (spacing->sides & 0x08)
            geometry.paddingRight = spacing->width;
    }
}

void ModelReader::ReadCellPaddings(const PX* papx, TableRow1* row, uint32_t cells)
{
    // The operands as the row default's, for the cells [first, limit); a
    // later one overrides an earlier on the sides it names.
    const uint32_t count = row ? std::min(cells, row->GetObjectCount()) : 0;
    for (const Ref<SPRM>& sprm : papx->m_pSPRMs) {
        if (sprm->m_usOpCode != sprmTCellPadding)
            continue;
        const std::optional<CellSpacing> spacing = ReadCellSpacing(*sprm);
        if (!spacing || (spacing->sides & 0x0F) == 0)
            continue;
        const int32_t width = spacing->width;
        for (uint32_t i = spacing->first; i < std::min(spacing->limit, count); ++i) {
            auto* cell = dynamic_cast<TableCell1*>(row->GetObjectEx(i));
            if (!cell)
                continue;
            RefPtr<DocumentTableCellProperties> properties = cell->GetTableCellProperties();
            if (!properties) {
                properties = DocumentTableCellProperties::Create();
                cell->SetTableCellProperties_(properties);
            }
            RefPtr<DocumentTablePropCellMargins> margins = properties->GetMargins();
            if (!margins) {
                margins = DocumentTablePropCellMargins::Create();
                properties->SetMargins(margins);
            }
            // Sides top 1, left 2, bottom 4, right 8: the margins' order.
            for (uint32_t side = 0; side < DocumentTablePropCellMargins::kSideCount; ++side) {
                if (spacing->sides & (1u << side))
                    margins->SetSide(side, DocumentPropWidth::Create(DocumentPropWidth::kAbsolute, Inches(width), 0));
            }
        }
    }
}

void ModelReader::ReadRowGeometry(const PX* papx, TableRow1* row, std::vector<RowGeometry>& rows)
{
    if (!papx)
        return;
    const SPRM* definition = nullptr;
    for (const Ref<SPRM>& sprm : papx->m_pSPRMs) {
        if (sprm->m_usOpCode == SPRM::sprmTDefTable)
            definition = sprm.get();
    }
    // The row's height in twips: at least that when positive, exactly its
    // magnitude when negative, unspecified at 0.
    uint32_t height = 0;
    if (row && FindOperand(papx, sprmTDyaRowHeight, &height)) {
        const int32_t twips = static_cast<int16_t>(height & 0xFFFF);
        row->SetHeight_(twips != 0, Inches(std::abs(twips)), twips < 0);
    }
    uint32_t header = 0;
    if (row && FindOperand(papx, SPRM::sprmTTableHeader, &header))
        row->SetRepeatsAsHeader_((header & 0xFF) != 0);
    ReadCellShadings(papx, row);
    // The operand: the length's high byte, the cell count, the edges, then
    // a 20-byte TC80 per cell (which may be left out).
    if (!definition || definition->m_baParam.size() < 2)
        return;
    const std::vector<uint8_t>& bytes = definition->m_baParam;
    const uint32_t cells = bytes[1];
    if (cells == 0 || 2 + 2 * (cells + 1) > bytes.size())
        return;
    RowGeometry geometry { row, {}, {}, {}, {}, {} };
    uint32_t gap = 0;
    if (FindOperand(papx, sprmTDxaGapHalf, &gap))
        geometry.gapHalf = static_cast<int16_t>(gap & 0xFFFF);
    ReadCellPaddingDefault(papx, geometry);
    uint32_t alignment = 0;
    if (FindOperand(papx, sprmTJc90, &alignment) || FindOperand(papx, sprmTJc, &alignment))
        geometry.alignment = alignment & 0xFF;
    RowGeometry::Position& place = geometry.position;
    place.hasPc = FindOperand(papx, sprmTPc, &place.pc);
    const bool hasX = FindOperand(papx, sprmTDxaAbs, &place.xas) && (place.xas & 0xFFFF);
    const bool hasY = FindOperand(papx, sprmTDyaAbs, &place.yas) && (place.yas & 0xFFFF);
    place.positioned = place.hasPc || hasX || hasY;
    static constexpr uint16_t kGaps[]
        = { sprmTDxaFromText, sprmTDxaFromTextRight, sprmTDyaFromText, sprmTDyaFromTextBottom };
    for (size_t i = 0; i < 4; ++i)
        place.hasGap[i] = FindOperand(papx, kGaps[i], &place.gaps[i]);
    uint32_t overlap = 0;
    place.noOverlap = FindOperand(papx, sprmTFNoAllowOverlap, &overlap) && (overlap & 0xFF);
    for (uint32_t i = 0; i <= cells; ++i)
        geometry.edges.push_back(static_cast<int16_t>(bytes[2 + 2 * i] | bytes[3 + 2 * i] << 8));
    const size_t tcs = 2 + 2 * (cells + 1);
    std::vector<CellLines> lines(cells);
    // A side the cell gives (a line, or none written as all 0xFF); a side
    // left all zero takes the table's line.
    std::vector<std::array<bool, 4>> given(cells, { false, false, false, false });
    for (uint32_t i = 0; i < cells; ++i) {
        const size_t at = tcs + 20 * i;
        const uint16_t flags = at + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8) : 0;
        // fVertMerge without fVertRestart: the cell continues the one above.
        geometry.mergedAbove.push_back((flags & 0x0020) && !(flags & 0x0040));
        // vertAlign: the cell's text at the top, middle (1) or foot (2).
        if (const uint32_t vertical = (flags >> 7) & 0x03;
            (vertical == 1 || vertical == 2) && row && i < row->GetObjectCount()) {
            if (auto* cell = dynamic_cast<TableCell1*>(row->GetObjectEx(i))) {
                RefPtr<DocumentTableCellProperties> properties = cell->GetTableCellProperties();
                if (!properties) {
                    properties = DocumentTableCellProperties::Create();
                    cell->SetTableCellProperties_(properties);
                }
                properties->SetVAlign(vertical == 1 ? DocumentTableCellProperties::kVAlignCenter
                                                    : DocumentTableCellProperties::kVAlignBottom);
            }
        }
        if (at + 20 <= bytes.size()) {
            // A TC80's four Brc80s; all bytes 0xFF is no line.
            for (uint32_t side = 0; side < 4; ++side) {
                const uint8_t* brc = bytes.data() + at + 4 + 4 * side;
                if (brc[0] == 0xFF && brc[1] == 0xFF && brc[2] == 0xFF && brc[3] == 0xFF) {
                    given[i][side] = true;
                    continue;
                }
                if (brc[0] || brc[1] || brc[2] || brc[3])
                    given[i][side] = true;
                lines[i][side] = { brc[1], brc[0], DocHelper::ColorFromIco(brc[2], 0x000000FF) };
            }
        }
        // The cell's preferred width: twips (ftsWidth 3) or fiftieths of a
        // percent (2); automatic or none otherwise.
        if (at + 4 <= bytes.size() && row && i < row->GetObjectCount()) {
            const uint16_t width = static_cast<uint16_t>(bytes[at + 2] | bytes[at + 3] << 8);
            auto* cell = static_cast<TableCell1*>(row->GetObjectEx(i));
            const uint32_t type = (flags >> 9) & 0x07;
            if (type == 3)
                cell->SetWidth_(true, false, static_cast<int16_t>(width), 0);
            else if (type == 2)
                cell->SetWidth_(true, true, 0, std::min(width / 5000.0, 1.0));
        }
    }
    // A cell's merge set apart from the definition: its index, then 1 for
    // a continuing part, 3 for a first part, 0 for none.
    for (const Ref<SPRM>& sprm : papx->m_pSPRMs) {
        if (sprm->m_usOpCode != sprmTVertMerge)
            continue;
        const std::vector<uint8_t> merge = sprm->GetData();
        if (merge.size() >= 2 && merge[0] < cells)
            geometry.mergedAbove[merge[0]] = (merge[1] & 0x03) == 1;
    }
    ReadCellPaddings(papx, row, cells);
    ApplySetBorders(papx, lines, given);
    std::array<CellLine, 6> table;
    geometry.bottomFromTable.assign(cells, false);
    if (ReadTableBorders(papx, table)) {
        const bool firstRow = rows.empty();
        for (uint32_t i = 0; i < cells; ++i) {
            if (!given[i][0])
                lines[i][0] = firstRow ? table[0] : table[4];
            if (!given[i][1])
                lines[i][1] = i == 0 ? table[1] : table[5];
            if (!given[i][2]) {
                lines[i][2] = table[4];
                geometry.bottomFromTable[i] = true;
            }
            if (!given[i][3])
                lines[i][3] = i + 1 == cells ? table[3] : table[5];
        }
        geometry.tableBottom = table[2];
    }
    geometry.lines = std::move(lines);
    rows.push_back(std::move(geometry));
}

bool ModelReader::ReadTableBorders(const PX* papx, std::array<CellLine, 6>& table)
{
    bool found = false;
    for (const Ref<SPRM>& sprm : papx->m_pSPRMs) {
        const bool wide = sprm->m_usOpCode == sprmTTableBorders;
        if (!wide && sprm->m_usOpCode != sprmTTableBorders80)
            continue;
        const std::vector<uint8_t> bytes = sprm->GetData();
        const size_t size = wide ? 8 : 4;
        if (bytes.size() < 6 * size)
            continue;
        for (size_t side = 0; side < 6; ++side) {
            const uint8_t* brc = bytes.data() + size * side;
            if (std::all_of(brc, brc + 4, [](uint8_t b) { return b == 0xFF; })) {
                table[side] = {};
            } else if (wide) {
                uint32_t rgba = 0x000000FF;
                table[side]
                    = { brc[5], brc[4], ColorOfCOLORREF(LittleEndian::LoadU32(brc), &rgba) ? rgba : 0x000000FF };
            } else {
                table[side] = { brc[1], brc[0], DocHelper::ColorFromIco(brc[2], 0x000000FF) };
            }
        }
        found = true;
    }
    return found;
}

void ModelReader::ApplySetBorders(
    const PX* papx, std::vector<CellLines>& lines, std::vector<std::array<bool, 4>>& given)
{
    // In order after the definition: a range of cells [first, limit) and
    // the sides (top, left, bottom, right bits) that take one line, a
    // Brc80 (width, type, colour index, flags) or a Brc (COLORREF, width,
    // type, flags).
    for (const Ref<SPRM>& sprm : papx->m_pSPRMs) {
        if (sprm->m_usOpCode != sprmTSetBrc80 && sprm->m_usOpCode != sprmTSetBrc)
            continue;
        const std::vector<uint8_t> bytes = sprm->GetData();
        const bool wide = sprm->m_usOpCode == sprmTSetBrc;
        if (bytes.size() < (wide ? 11u : 7u))
            continue;
        CellLine line;
        const bool nil = std::all_of(bytes.begin() + 3, bytes.begin() + 7, [](uint8_t b) { return b == 0xFF; });
        if (wide) {
            uint32_t rgba = 0x000000FF;
            line = { bytes[8], bytes[7],
                ColorOfCOLORREF(LittleEndian::LoadU32(bytes.data() + 3), &rgba) ? rgba : 0x000000FF };
        } else if (!nil) {
            line = { bytes[4], bytes[3], DocHelper::ColorFromIco(bytes[5], 0x000000FF) };
        }
        const size_t limit = std::min<size_t>(bytes[1], lines.size());
        for (size_t cell = bytes[0]; cell < limit; ++cell) {
            for (uint32_t side = 0; side < 4; ++side) {
                if (bytes[2] & (1u << side)) {
                    lines[cell][side] = line;
                    given[cell][side] = true;
                }
            }
        }
    }
}

namespace {

// A Word 97 border's line style (brcType) as the model's style code; 0 for
// none. Art borders, which cells do not take, are none too.
int32_t BorderStyleOfBrcType(uint8_t type)
{
    static constexpr std::pair<uint8_t, int32_t> kStyles[] = { { 1, BorderLineInfo::kSingle }, { 2, 156 }, { 3, 61 },
        { 5, BorderLineInfo::kSingle }, { 6, 60 }, { 7, 52 }, { 8, 58 }, { 9, 59 }, { 10, 177 }, { 11, 162 },
        { 12, 159 }, { 13, 165 }, { 14, 161 }, { 15, 158 }, { 16, 164 }, { 17, 160 }, { 18, 157 }, { 19, 163 },
        { 20, 181 }, { 21, 64 }, { 22, 53 }, { 23, 51 }, { 24, 166 }, { 25, 167 }, { 26, 111 }, { 27, 96 } };
    for (const auto& [brc, style] : kStyles)
        if (brc == type)
            return style;
    return 0;
}

} // namespace

void ModelReader::ReadParagraphBorders(const SPRMList& list, ParagraphStyleBase& style)
{
    struct Side {
        uint16_t brc80, brc;
        uint32_t side;
    };
    static constexpr Side kSides[] = { { 0x6424, 0xC64E, BorderInfo::kTop }, { 0x6425, 0xC64F, BorderInfo::kLeft },
        { 0x6426, 0xC650, BorderInfo::kBottom }, { 0x6427, 0xC651, BorderInfo::kRight },
        { 0x6428, 0xC652, BorderInfo::kBetween } };
    for (const Side& side : kSides) {
        const SPRM* found = nullptr;
        for (const Ref<SPRM>& sprm : list)
            if (sprm->m_usOpCode == side.brc80 || sprm->m_usOpCode == side.brc)
                found = sprm.get();
        if (!found)
            continue;
        const std::vector<uint8_t> bytes = found->GetData();
        const bool wide = found->m_usOpCode == side.brc;
        if (bytes.size() < (wide ? 8u : 4u))
            continue;
        const uint8_t* brc = bytes.data() + (wide ? 4 : 0);
        uint32_t rgba = 0x000000FF;
        if (wide)
            ColorOfCOLORREF(LittleEndian::LoadU32(bytes.data()), &rgba);
        else
            rgba = DocHelper::ColorFromIco(brc[2], 0x000000FF);
        const bool nil = std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0xFF; });
        const int32_t lineStyle = nil ? 0 : BorderStyleOfBrcType(brc[1]);
        BorderInfo* borders = style.GetBorderInfoForWriting();
        Ref<BorderLineInfo> line = BorderLineInfo::Create(borders);
        line->SetStyle_(lineStyle ? lineStyle : BorderLineInfo::kNone);
        if (lineStyle) {
            line->SetThickness_(brc[0], 0.125);
            line->SetSpace_(brc[wide ? 2 : 3] & 0x1F, 1);
            line->SetShadow_((brc[wide ? 2 : 3] & 0x20) != 0);
            Ref<KelmoColor> colour = KelmoColor::Create();
            colour->SetColor_(rgba);
            line->SetColor_(colour.get());
        }
        borders->SetLine(side.side, std::move(line));
    }
}

void ModelReader::ReadParagraphShading(const SPRMList& list, DocumentParagraphStyle& style)
{
    constexpr uint16_t kShd80 = 0x442D, kShd = 0xC64D;
    const SPRM* found = nullptr;
    for (const Ref<SPRM>& sprm : list)
        if (sprm->m_usOpCode == kShd80 || sprm->m_usOpCode == kShd)
            found = sprm.get();
    if (!found)
        return;
    const std::vector<uint8_t> bytes = found->GetData();
    uint32_t foreground = 0x000000FF, background = 0xFFFFFF00;
    bool foreAuto = true, backAuto = true;
    uint16_t pattern = 0;
    if (found->m_usOpCode == kShd80) {
        if (bytes.size() < 2)
            return;
        const uint16_t word = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        if (word == 0xFFFF)
            return;
        const uint8_t fore = word & 0x1F, back = (word >> 5) & 0x1F;
        pattern = word >> 10;
        foreAuto = fore == 0;
        backAuto = back == 0;
        if (!foreAuto)
            foreground = DocHelper::ColorFromIco(fore, 0x000000FF);
        if (!backAuto)
            background = DocHelper::ColorFromIco(back, 0xFFFFFF00);
    } else {
        if (bytes.size() < 10)
            return;
        foreAuto = !ColorOfCOLORREF(LittleEndian::LoadU32(bytes.data()), &foreground);
        backAuto = !ColorOfCOLORREF(LittleEndian::LoadU32(bytes.data() + 4), &background);
        pattern = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
    }
    if (pattern == 0xFFFF || (backAuto && pattern == 0))
        return;
    style.SetBackgroundShading_(DocumentShading::Create(
        foreground, background, foreAuto, backAuto, DocHelper1::IpatToDocShadingPatternType(pattern)));
}

void ModelReader::ReadCellBorders(const CellLines& lines, TableCell1& cell)
{
    static constexpr uint32_t kSides[] = { DocumentTableBorderInfo::kTop, DocumentTableBorderInfo::kLeft,
        DocumentTableBorderInfo::kBottom, DocumentTableBorderInfo::kRight };
    RefPtr<DocumentTableCellBorderInfo> borders;
    for (uint32_t i = 0; i < 4; ++i) {
        const int32_t style = BorderStyleOfBrcType(lines[i].type);
        if (!style)
            continue;
        if (!borders)
            borders = DocumentTableCellBorderInfo::Create();
        BorderLineInfo* line = borders->GetOrCreateLine(kSides[i]);
        line->SetStyle_(style);
        // Eighths of a point; a width of 0 takes the style's least.
        line->SetThickness(lines[i].width);
        Ref<KelmoColor> colour = KelmoColor::Create();
        colour->SetColor_(lines[i].rgba);
        line->SetColor_(colour.get());
    }
    if (!borders)
        return;
    RefPtr<DocumentTableCellProperties> properties = cell.GetTableCellProperties();
    if (!properties) {
        properties = DocumentTableCellProperties::Create();
        cell.SetTableCellProperties_(properties);
    }
    properties->SetBorders(borders);
}

void ModelReader::ReadCellShadings(const PX* papx, TableRow1* row)
{
    if (!row)
        return;
    // Three modifiers of ten-byte SHDs (foreground and background
    // COLORREFs, then the pattern) share out the cells: 0 to 21, 22 to 43,
    // 44 to 62. A row's cell past its operand's end keeps no shading.
    static constexpr std::pair<uint16_t, uint32_t> kParts[]
        = { { sprmTDefTableShd, 0 }, { sprmTDefTableShd2nd, 22 }, { sprmTDefTableShd3rd, 44 } };
    for (const auto& [opcode, first] : kParts) {
        const SPRM* found = nullptr;
        for (const Ref<SPRM>& sprm : papx->m_pSPRMs) {
            if (sprm->m_usOpCode == opcode)
                found = sprm.get();
        }
        if (!found)
            continue;
        const std::vector<uint8_t> bytes = found->GetData();
        for (size_t at = 0; at + 10 <= bytes.size(); at += 10) {
            const uint32_t cell = first + static_cast<uint32_t>(at / 10);
            if (cell >= row->GetObjectCount())
                break;
            const uint32_t fore = LittleEndian::LoadU32(bytes.data() + at);
            const uint32_t back = LittleEndian::LoadU32(bytes.data() + at + 4);
            const uint16_t pattern = static_cast<uint16_t>(bytes[at + 8] | bytes[at + 9] << 8);
            uint32_t foreground = 0x000000FF;
            uint32_t background = 0xFFFFFF00;
            const bool foreAuto = !ColorOfCOLORREF(fore, &foreground);
            const bool backAuto = !ColorOfCOLORREF(back, &background);
            // An automatic clear shading (or the nil pattern) is none.
            if (pattern == 0xFFFF || (backAuto && pattern == 0))
                continue;
            Ref<DocumentShading> shading = DocumentShading::Create(
                foreground, background, foreAuto, backAuto, DocHelper1::IpatToDocShadingPatternType(pattern));
            static_cast<TableCell1*>(row->GetObjectEx(cell))->SetBackgroundShading_(shading.get());
        }
    }
}

void ModelReader::PlacePositioned(const RowGeometry::Position& place, DocumentTableProperties& properties)
{
    properties.SetWrapTextAround(true);
    // Anchored and aligned as a framed paragraph is.
    const DOCPlace at = PlaceOf(place.hasPc, place.pc, place.xas, place.yas);
    properties.SetVertPositionRelativeTo(at.vAnchor);
    properties.SetHorzPositionRelativeTo(at.hAnchor);
    properties.SetHorzPositionOffsetFrom(at.xAlign);
    properties.SetHorzPositionOffset(at.x);
    properties.SetVertPositionOffsetFrom(at.yAlign);
    properties.SetVertPositionOffset(at.y);
    auto gap = [&](size_t i) {
        return place.hasGap[i] ? Inches(std::max<int16_t>(0, static_cast<int16_t>(place.gaps[i] & 0xFFFF))) : 0.0;
    };
    properties.SetTextGapLeft(gap(0));
    properties.SetTextGapRight(gap(1));
    properties.SetTextGapTop(gap(2));
    properties.SetTextGapBottom(gap(3));
    properties.SetAllowOverlap(!place.noOverlap);
}

void ModelReader::PlaceTable(OpenTable& open, bool topLevel)
{
    // The first row's alignment, or its left edge, places a top-level table
    // (from the margin), and its cells' text stands inside their edges by the
    // row's padding, else its half gap.
    DocumentTableProperties* properties = open.table->GetTableProperties();
    const auto first = std::find_if(open.rows.begin(), open.rows.end(), [](const RowGeometry& row) {
        return !row.edges.empty() && std::is_sorted(row.edges.begin(), row.edges.end());
    });
    if (!properties || first == open.rows.end() || properties->GetWrapTextAround()
        || properties->GetHorzPositionOffsetFrom() != 1)
        return;
    const RowGeometry::Position& place = open.rows.front().position;
    if (topLevel && place.positioned)
        PlacePositioned(place, *properties);
    // A centred or right-aligned table stands where its width puts it; a
    // nested one stands in its cell.
    else if (topLevel && (first->alignment == 1 || first->alignment == 2))
        properties->SetHorzPositionOffsetFrom(first->alignment == 1 ? 3 : 2);
    else if (topLevel)
        properties->SetHorzPositionOffset(Inches(first->edges.front()));
    const int32_t gap = std::clamp<int32_t>(first->gapHalf, 0, 1440);
    Ref<DocumentTablePropCellMargins> margins = DocumentTablePropCellMargins::Create();
    margins->SetSide(DocumentTablePropCellMargins::kLeft,
        DocumentPropWidth::Create(
            DocumentPropWidth::kAbsolute, Inches(first->paddingLeft >= 0 ? first->paddingLeft : gap), 0));
    margins->SetSide(DocumentTablePropCellMargins::kRight,
        DocumentPropWidth::Create(
            DocumentPropWidth::kAbsolute, Inches(first->paddingRight >= 0 ? first->paddingRight : gap), 0));
    properties->SetCellMargins(margins.get());
}

void ModelReader::FinishTable(OpenTable& open, bool topLevel)
{
    for (size_t r = 0; r < open.rows.size(); ++r) {
        RowGeometry& row = open.rows[r];
        if (!row.row)
            continue;
        const bool last = r + 1 == open.rows.size();
        for (uint32_t i = 0; i < row.lines.size() && i < row.row->GetObjectCount(); ++i) {
            if (last && i < row.bottomFromTable.size() && row.bottomFromTable[i])
                row.lines[i][2] = row.tableBottom;
            ReadCellBorders(row.lines[i], *static_cast<TableCell1*>(row.row->GetObjectEx(i)));
        }
    }
    // The grid's edges: every row's, in order; a row whose edges do not
    // ascend gives none.
    std::vector<int16_t> edges;
    for (const RowGeometry& row : open.rows) {
        if (!std::is_sorted(row.edges.begin(), row.edges.end()))
            continue;
        edges.insert(edges.end(), row.edges.begin(), row.edges.end());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    if (edges.size() < 2 || edges.size() - 1 > TableLimits::kMaxGridColumns)
        return;
    PlaceTable(open, topLevel);
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        open.table->SetColumnWidth_(static_cast<uint32_t>(i), edges[i + 1] - edges[i]);
    for (const RowGeometry& row : open.rows) {
        if (!std::is_sorted(row.edges.begin(), row.edges.end()))
            continue;
        const uint32_t cells = std::min<uint32_t>(row.row->GetObjectCount(), row.edges.size() - 1);
        for (uint32_t c = 0; c < cells; ++c) {
            auto* cell = static_cast<TableCell1*>(row.row->GetObjectEx(c));
            const auto from = std::lower_bound(edges.begin(), edges.end(), row.edges[c]);
            const auto to = std::lower_bound(edges.begin(), edges.end(), row.edges[c + 1]);
            if (to - from > 1)
                cell->SetColSpan_(static_cast<uint32_t>(to - from));
            if (c < row.mergedAbove.size() && row.mergedAbove[c])
                cell->SetMergedWithCellAbove_(true);
        }
        // Each cell starts after the columns its left neighbours span.
        row.row->SyncFirstCols();
    }
}

DocumentObjectContainer1* ModelReader::PlaceParagraph(uint32_t depth, bool rowEnd)
{
    if (m_root) {
        CloseTables(depth);
        return PlaceInTable(depth, rowEnd, m_root);
    }
    // A paragraph that starts a later section opens it; tables end there.
    const PLC_SED& seds = *m_source.m_pSectionTable;
    const uint32_t sections = seds.GetElementCount();
    while (!m_section
        || (m_sectionIndex + 1 < sections && m_sectionIndex + 1 < seds.m_pCPs.size()
            && m_paragraphCP >= seds.m_pCPs[m_sectionIndex + 1])) {
        if (m_section)
            ++m_sectionIndex;
        m_section = m_content.NewSection_(BaseChildObject1::kAppend);
        m_section->SetBreakIsParagraphMark(true);
        ApplySection(*m_section, m_sectionIndex);
        CloseTables(0);
    }
    CloseTables(depth);
    return PlaceInTable(depth, rowEnd, m_section);
}

DocumentObjectContainer1* ModelReader::PlaceInTable(uint32_t depth, bool rowEnd, DocumentObjectContainer1* base)
{
    while (m_tables.size() < depth) {
        DocumentObjectContainer1* parent
            = m_tables.empty() ? base : static_cast<DocumentObjectContainer1*>(m_tables.back().cell);
        if (!parent) {
            OpenTable& outer = m_tables.back();
            if (!outer.row)
                outer.row = outer.table->NewRow_(BaseChildObject1::kAppend);
            outer.cell = outer.row->NewCell_(BaseChildObject1::kAppend);
            parent = outer.cell;
        }
        Table1* made = parent->NewTable(BaseChildObject1::kAppend);
        // A new table of the editor is boxed; a file's table has the lines
        // its cells give, and none where they give none.
        made->SetTableProperties_(DocumentTableProperties::Create().get());
        m_tables.push_back({ made, nullptr, nullptr, {} });
    }
    if (m_tables.empty())
        return base;
    OpenTable& table = m_tables.back();
    if (rowEnd) {
        if (table.row)
            ReadRowGeometry(m_rowEndPAPX, table.row, table.rows);
        table.row = nullptr;
        table.cell = nullptr;
        return nullptr;
    }
    if (!table.row)
        table.row = table.table->NewRow_(BaseChildObject1::kAppend);
    if (!table.cell) {
        // A row holds so many cells; the rest of its paragraphs join the
        // last one.
        if (table.row->GetObjectCount() < TableLimits::kMaxCellsPerRow)
            table.cell = table.row->NewCell_(BaseChildObject1::kAppend);
        else
            table.cell = static_cast<TableCell1*>(table.row->GetObjectEx(table.row->GetObjectCount() - 1));
    }
    return table.cell;
}

const PX* ModelReader::ParagraphPropertiesAt(uint32_t cp)
{
    const std::vector<Ref<PX>>& papxs = m_state->GetPAPXs(m_source);
    const int64_t at = DocParseState::FindPX(papxs, m_source.GetTextPosition(cp));
    PX* own = at < 0 ? nullptr : papxs[static_cast<size_t>(at)].get();
    DOCDocument::TextPiece piece;
    return m_source.GetTextPiece(cp, piece) ? WithPiece(own, piece.prm, true) : own;
}

void ModelReader::EndParagraph(uint32_t cp, char16_t mark, const CHPX* markProperties)
{
    const PX* papx = ParagraphPropertiesAt(cp);
    uint32_t operand = 0;
    const bool inTable = FindOperand(papx, SPRM::sprmPFInTable, &operand) && (operand & 0xFF);
    uint32_t depth = inTable ? 1 : 0;
    if (inTable && FindOperand(papx, SPRM::sprmPItap, &operand))
        depth = std::max<uint32_t>(operand, 1);
    if (depth > DOCModelReader::kMaxTableDepth)
        EngineException::RaiseReadError();
    auto flag = [&](uint16_t opcode) { return FindOperand(papx, opcode, &operand) && (operand & 0xFF); };
    // At depth 1 a cell ends at its cell mark (7) and a row at the mark its
    // properties call a row's end; deeper, both are said by the paragraph's
    // own properties.
    const bool rowEnd = depth == 1 ? mark == 7 && flag(SPRM::sprmPFTtp) : depth > 1 && flag(SPRM::sprmPFInnerTtp);
    const bool cellEnd = depth == 1 ? mark == 7 : depth > 1 && flag(sprmPFInnerTableCell);
    m_rowEndPAPX = papx;
    DocumentObjectContainer1* container = PlaceParagraph(depth, rowEnd);
    if (!container) {
        m_runs.clear();
        return;
    }
    Paragraph1* paragraph = container->NewParagraph(BaseChildObject1::kAppend);
    const uint16_t istd = papx ? static_cast<const PAPX*>(papx)->m_usISTD : 0;
    NamedStyle* named = istd < m_styles.size() ? m_styles[istd] : nullptr;
    if (named && named->GetStyleType() != NamedStyle::kParagraph)
        named = nullptr;
    const bool breakBefore = m_pageBreakPending && !m_root && depth == 0;
    // The paragraph a page break ends keeps it for the next one; a section
    // that starts there breaks the page itself.
    m_pageBreakPending = mark == 12 && !m_root && depth == 0 && !m_source.IsInSectionTable(cp + 1);
    if (named || (papx && !papx->m_pSPRMs.empty())) {
        ParagraphStyleBase* style = paragraph->GetOrCreateParagraphStyle();
        if (named)
            style->SetParentNamedStyle(named);
        if (papx)
            ApplyParagraphModifiers(papx->m_pSPRMs, *style);
        // The paragraph's own flag, else its style's.
        auto leftToProgram = [&](uint16_t opcode) {
            uint32_t value = 0;
            return (FindOperand(papx, opcode, &value) || (named && StyleParagraphOperand(istd, opcode, &value)))
                && (value & 0xFF) != 0;
        };
        const bool autoBefore = leftToProgram(sprmPFDyaBeforeAuto);
        const bool autoAfter = leftToProgram(sprmPFDyaAfterAuto);
        if (autoBefore || autoAfter)
            m_autoSpacing.push_back({ paragraph, autoBefore, autoAfter });
        if (auto* documentStyle = dynamic_cast<DocumentParagraphStyle*>(style); documentStyle && depth == 0)
            if (RefPtr<DocumentTextFrameProperties> frame = TextFrame(papx, istd))
                documentStyle->SetTextFrameProperties_(std::move(frame));
        // The paragraph's changes to its style's stops.
        if (papx && ChangesTabs(papx->m_pSPRMs)) {
            DOCTabs tabs = StyleTabs(istd);
            ChangeTabs(papx->m_pSPRMs, tabs);
            SetTabs(tabs, *style);
        }
        // The model keeps a list level on the paragraph itself: one its
        // style gives is copied there.
        uint32_t level = 0;
        if (named && !FindOperand(papx, sprmPIlvl, &level) && StyleParagraphOperand(istd, sprmPIlvl, &level))
            style->SetListIndentLevel_((level & 0xFF) <= 8 ? level & 0xFF : 0);
        if (named)
            paragraph->GetOrCreateCharacterStyle()->SetParentNamedStyle(named);
    }
    // The mark's own formatting, which its runs do not take.
    if (markProperties && !markProperties->m_pSPRMs.empty()) {
        Ref<CharacterStyle> own = CharacterStyle::Create();
        ApplyRunModifiers(markProperties->m_pSPRMs, *own, named ? istd : DOC_STD::kNoStyle);
        if (own->GetMask() || own->HasKernMinimumSize_())
            paragraph->SetInitialCharacterStyleClone(own.get());
    }
    // A tracked insertion or deletion of the paragraph mark itself, as the
    // mark character's properties say.
    if (mark == 13 && markProperties) {
        if (FindOperand(markProperties->m_pSPRMs, sprmCFRMarkIns, &operand) && (operand & 0xFF))
            paragraph->m_pMarkInsertInfo = Revision(*markProperties, sprmCIbstRMark, sprmCDttmRMark);
        if (FindOperand(markProperties->m_pSPRMs, sprmCFRMarkDel, &operand) && (operand & 0xFF))
            paragraph->m_pMarkDeleteInfo = Revision(*markProperties, sprmCIbstRMarkDel, sprmCDttmRMarkDel);
    }
    if (breakBefore) {
        if (auto* style = dynamic_cast<DocumentParagraphStyle*>(paragraph->GetOrCreateParagraphStyle()))
            style->SetPageBreakBefore_(true);
    }
    AddRuns(*paragraph, named ? istd : DOC_STD::kNoStyle);
    if (cellEnd && !m_tables.empty())
        m_tables.back().cell = nullptr;
}

PX* ModelReader::WithPiece(PX* px, uint16_t prm, bool paragraph)
{
    const SPRMList* added = m_source.GetPieceModifiers(prm);
    if (!added)
        return px;
    auto kindOf = [](const SPRM& sprm) { return (sprm.m_usOpCode >> 10) & 7; };
    auto wanted = [&](const SPRM& sprm) {
        // A style change through the piece is left to the run's own.
        return paragraph ? (kindOf(sprm) == 1 || kindOf(sprm) == 5) && sprm.m_usOpCode != kSprmPIstd
                         : kindOf(sprm) == 2;
    };
    if (std::none_of(added->begin(), added->end(), [&](const Ref<SPRM>& sprm) { return wanted(*sprm); }))
        return px;
    RefPtr<PX>& made = m_pieceRuns[{ px, prm, paragraph }];
    if (!made) {
        if (paragraph)
            made = PAPX::init(px ? px->m_fcMin : 0, px ? px->m_fcMax : 0);
        else
            made = CHPX::init(px ? px->m_fcMin : 0, px ? px->m_fcMax : 0);
        if (px) {
            px->CopyExtra(*made);
            for (const Ref<SPRM>& sprm : px->m_pSPRMs)
                made->m_pSPRMs.push_back(sprm->Clone());
        }
        for (const Ref<SPRM>& sprm : *added)
            if (wanted(*sprm))
                made->m_pSPRMs.push_back(sprm->Clone());
        if (!paragraph)
            static_cast<CHPX&>(*made).m_b3Special = -1;
    }
    return made.get();
}

CHPX* ModelReader::CharacterRun(PXCursor& chpxs, TextPositionCursor& positions, uint32_t cp)
{
    PX* own = chpxs.Find(positions.At(cp));
    return static_cast<CHPX*>(WithPiece(own, positions.Modifiers(), false));
}

RefPtr<Quv_TrackChangeInfo> ModelReader::Revision(const CHPX& chpx, uint16_t authorOpcode, uint16_t dateOpcode)
{
    Ref<Quv_TrackChangeInfo> info = Quv_TrackChangeInfo::Create();
    info->SetTrackChangeNumber_(m_nextChange < UINT32_MAX ? m_nextChange++ : m_nextChange);
    uint32_t operand = 0;
    if (FindOperand(chpx.m_pSPRMs, authorOpcode, &operand) && (operand & 0xFFFF) < m_views.revisionAuthors.size())
        info->SetAuthorIndex(m_document.GetOrAddAuthor(*String::Create(m_views.revisionAuthors[operand & 0xFFFF])));
    double seconds = 0;
    if (FindOperand(chpx.m_pSPRMs, dateOpcode, &operand) && DOCModelReader::SecondsOfDTTM(operand, &seconds))
        info->SetTimestamp(Date::Create(seconds));
    return info;
}

void ModelReader::AddRuns(Paragraph1& paragraph, uint16_t istd)
{
    // Each anchor's offset in the paragraph: the glyphs of the runs before
    // its run, and its characters in that run (a deleted run counts none).
    std::vector<uint32_t> before(m_runs.size() + 1, 0);
    for (size_t i = 0; i < m_runs.size(); ++i) {
        uint32_t operand = 0;
        const bool deleted = m_runs[i].chpx && FindOperand(m_runs[i].chpx->m_pSPRMs, sprmCFRMarkDel, &operand)
            && (operand & 0xFF) && !m_runs[i].node;
        uint32_t shown = 0;
        for (const auto& piece : m_runs[i].result)
            shown += static_cast<uint32_t>(piece.first.size());
        const uint32_t length = m_runs[i].unshown ? 0
            : !m_runs[i].result.empty()           ? shown
            : m_runs[i].node                      ? 1
            : deleted                             ? 0
                                                  : static_cast<uint32_t>(m_runs[i].text.size());
        before[i + 1] = before[i] + length;
    }
    for (const AnchorMark& mark : m_anchorMarks) {
        // The mark was taken before the character at its CP was added: at
        // the end of the run it names (or the paragraph's start).
        uint32_t offset = 0;
        if (mark.run < m_runs.size()) {
            const bool textRun = !m_runs[mark.run].node;
            offset = textRun && mark.character < m_runs[mark.run].text.size()
                ? before[mark.run] + static_cast<uint32_t>(mark.character)
                : before[mark.run + 1];
        }
        m_anchorPlaces[mark.reference] = { &paragraph, offset };
    }
    m_anchorMarks.clear();
    for (PendingRun& run : m_runs) {
        if (run.node) {
            if (run.unshown)
                static_cast<DeletedContent&>(*run.node).SetRecordedDOCLength(run.unshown);
            // A check box takes the formatting of its begin mark.
            if (!run.result.empty() && run.node->IsKind(NodeKind::Field)) {
                // A page field's stored result, set as its runs were.
                auto& field = static_cast<Quv_Field&>(*run.node);
                Paragraph1* shown = field.GetOrCreateResult_()->NewParagraphEx(BaseChildObject1::kAppend, false);
                for (auto& [text, chpx] : run.result) {
                    Ref<TextRun> piece = TextRun::Create(std::move(text));
                    if (chpx && !chpx->m_pSPRMs.empty()) {
                        Ref<CharacterStyle> style = CharacterStyle::Create();
                        ApplyRunModifiers(chpx->m_pSPRMs, *style, istd);
                        piece->SetStyleClone(style.get());
                    }
                    shown->AddObject_(std::move(piece), BaseChildObject1::kAppend);
                }
            } else if (run.node->IsKind(NodeKind::Field) && run.chpx && !run.chpx->m_pSPRMs.empty()) {
                Ref<CharacterStyle> style = CharacterStyle::Create();
                ApplyRunModifiers(run.chpx->m_pSPRMs, *style, istd);
                static_cast<Quv_Field&>(*run.node).SetCheckBoxStyleClone(style.get());
            }
            paragraph.AddObject_(std::move(run.node), BaseChildObject1::kAppend);
            continue;
        }
        uint32_t operand = 0;
        // The marks are read from their operands: a mark of 0 marks nothing.
        const bool deleted = run.chpx && FindOperand(run.chpx->m_pSPRMs, sprmCFRMarkDel, &operand) && (operand & 0xFF);
        const bool inserted = run.chpx && FindOperand(run.chpx->m_pSPRMs, sprmCFRMarkIns, &operand) && (operand & 0xFF);
        RefPtr<TextRunBase> node;
        if (deleted)
            node = HiddenTextRun::Create(run.text);
        else
            node = TextRun::Create(run.text);
        if (run.chpx && !run.chpx->m_pSPRMs.empty()) {
            Ref<CharacterStyle> style = CharacterStyle::Create();
            ApplyRunModifiers(run.chpx->m_pSPRMs, *style, istd);
            node->SetStyleClone(style.get());
        }
        if (deleted)
            node->m_pTrackDeleteInfo_ = Revision(*run.chpx, sprmCIbstRMarkDel, sprmCDttmRMarkDel);
        if (inserted)
            node->m_pTrackInsertInfo = Revision(*run.chpx, sprmCIbstRMark, sprmCDttmRMark);
        paragraph.AddObject_(std::move(node), BaseChildObject1::kAppend);
    }
    m_runs.clear();
}

} // namespace

void DOCModelReader::Read(DOCDocument& source, Document1& document)
{
    ModelReader(source, document).Run();
}

bool DOCModelReader::SecondsOfDTTM(uint32_t dttm, double* seconds)
{
    const DTTM fields = DTTM::init(dttm);
    const int minute = fields.mint;
    const int hour = fields.hr;
    const int day = fields.dom;
    const int month = fields.mon;
    const int year = 1900 + fields.yr;
    if (dttm == 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59)
        return false;
    // Days from civil (proleptic Gregorian).
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const double days = static_cast<double>(era) * 146097 + doe - 719468;
    *seconds = days * 86400 + hour * 3600 + minute * 60;
    return true;
}

} // namespace kelmo
