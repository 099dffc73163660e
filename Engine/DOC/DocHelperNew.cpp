// A new DOC document: its FIB, the fixed style sheet, a Dop2007, one font,
// one section and the paragraphs given; and the default properties of a
// table row's end.

#include "Engine/DOC/DocHelper.h"

#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/ModifierOperands.h"
#include "Engine/DOC/STTB_FontTable.h"

#include <algorithm>

namespace kelmo {

void DocHelper::SetupFIB(DOCDocument& document)
{
    FIB& fib = *document.m_pFIB;
    fib.Reset();
    fib.m_nFibVer = 193;
    fib.nProduct = 0x6071;
    fib.Lid = 1033;
    fib.pnNext = 0;
    fib.fExtChar = true;
    fib.fWhichTblStm = true;
    fib.cQuickSaves = 15;
    fib.fEncrypted = false;
    fib.fObfuscated = false;
    fib.nFibBack = 191;
    fib.lKey = 0;
    fib.Envr = 0;
    fib.flags2 = 0x10;
    fib.Chs = 0;
    fib.chsTables = 0;
    fib.ccpText = document.m_cpFullTextLength;
    fib.cswNew = 2;
    fib.nFibNew_ = 268;
    fib.cQuickSavesNew_ = 0;
    fib.lidThemeOther = fib.lidThemeFE = fib.lidThemeCS = 0;
}

RefPtr<DOCDocument> DocHelper::NewDocument(const std::vector<std::u16string>& paragraphs, std::string* reason)
{
    Ref<DOCDocument> document = DOCDocument::Create();
    // The main story: each paragraph with its mark; at least one. A row's
    // cells each end with their cell mark, and the row with one more.
    std::u16string text;
    struct End {
        uint32_t cp;
        uint32_t rowColumns; // 0: not a row's end
        bool inCell;
    };
    std::vector<End> ends;
    for (const std::u16string& paragraph : paragraphs) {
        const uint32_t columns = static_cast<uint32_t>(std::count(paragraph.begin(), paragraph.end(), kCellMark));
        if (columns == 0) {
            text += paragraph + u"\r";
            ends.push_back({ static_cast<uint32_t>(text.size()), 0, false });
            continue;
        }
        size_t from = 0;
        for (size_t at; (at = paragraph.find(kCellMark, from)) != std::u16string::npos; from = at + 1) {
            text += paragraph.substr(from, at + 1 - from);
            ends.push_back({ static_cast<uint32_t>(text.size()), 0, true });
        }
        text += kCellMark;
        ends.push_back({ static_cast<uint32_t>(text.size()), columns, true });
    }
    if (text.empty()) {
        text = u"\r";
        ends.push_back({ 1, 0, false });
    }
    const bool wide = std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x80; });
    document->m_bUnicodeText = wide;
    document->m_cpFullTextLength = static_cast<uint32_t>(text.size());
    for (char16_t c : text) {
        document->m_szTextBuffer.push_back(static_cast<uint8_t>(c));
        if (wide)
            document->m_szTextBuffer.push_back(static_cast<uint8_t>(c >> 8));
    }
    document->m_szTextBuffer.insert(document->m_szTextBuffer.end(), { 0, 0 });
    SetupFIB(*document);
    document->m_pRawBlocks.assign(document->m_pFIB->GetPairCount(), nullptr);
    document->m_pStructures.assign(document->m_pFIB->GetPairCount(), nullptr);

    // One font: TrueType, roman family (first byte 0x16), weight 400.
    document->m_pFontNames_ = { u"Times New Roman" };
    Ref<STTB_FontTable> fonts = STTB_FontTable::Create();
    Ref<FontTableEntry> font = FontTableEntry::Create(document->m_pFontNames_[0]);
    font->m_ucFlags = 0x16;
    fonts->m_pEntries.push_back(std::move(font));
    document->m_pStructures[FIB::kSttbfffn] = std::move(fonts);
    document->m_pStructures[FIB::kDop] = DOP::CreateNew();
    SetupStyleSheet(*document);

    // One character run over the text and one paragraph run per paragraph,
    // laid from the text's start as a save expects them.
    const uint32_t start = document->GetTextStart();
    const uint32_t width = wide ? 2 : 1;
    const uint32_t end = start + document->m_cpFullTextLength * width;
    Ref<CHPX_FKP> characters = CHPX_FKP::init(start, end);
    characters->AddPX(CHPX::init(start, end), 0x7FFFFFFF);
    document->m_pCHPXFKPs_->m_pElements.push_back(characters.get());
    document->m_pCHPXFKPs_->m_uiElements = 1;
    Ref<PAPX_FKP> paragraphRuns = PAPX_FKP::init(start, end);
    uint32_t from = 0;
    for (const End& e : ends) {
        Ref<PAPX> papx = PAPX::init(start + from * width, start + e.cp * width);
        if (e.rowColumns) {
            if (!SetupRowEndParagraphProperties1(*papx, 1, e.rowColumns, reason))
                return nullptr;
        } else if (e.inCell) {
            SetPropertyByte(*papx, 0x2416, 1); // sprmPFInTable
            SetPropertyDWORD(*papx, 0x6649, 1); // sprmPItap
        }
        paragraphRuns->AddPX(std::move(papx), 0x7FFFFFFF);
        from = e.cp;
    }
    document->m_pPAPXFKPs_->m_pElements.push_back(paragraphRuns.get());
    document->m_pPAPXFKPs_->m_uiElements = 1;

    // One section over the text: Letter paper, inch margins.
    Ref<PLC_SED> sections = PLC_SED::Create();
    sections->m_pCPs = { 0, document->m_cpFullTextLength };
    sections->m_bHasCPs = true;
    sections->AddElement(SED::init(), 0);
    document->m_pSectionTable = sections;
    Ref<SEPX> sepx = SEPX::init();
    auto word = [&](uint16_t opcode, uint16_t value) {
        for (uint16_t v : { opcode, value }) {
            sepx->m_pGrpprl.push_back(static_cast<uint8_t>(v));
            sepx->m_pGrpprl.push_back(static_cast<uint8_t>(v >> 8));
        }
    };
    word(0xB01F, 12240); // sprmSXaPage
    word(0xB020, 15840); // sprmSYaPage
    word(0xB021, 1440); // sprmSDxaLeft
    word(0xB022, 1440); // sprmSDxaRight
    word(0x9023, 1440); // sprmSDyaTop
    word(0x9024, 1440); // sprmSDyaBottom
    document->m_pSections = { sepx.get() };
    return document;
}

} // namespace kelmo

namespace kelmo {

bool DocHelper::SetupRowEndParagraphProperties1(PX& papx, uint32_t itap, uint32_t columns, std::string* reason)
{
    // A row needs an edge to start from; and the per-column colour lists
    // hold four bytes a column behind a one-byte length.
    if (columns == 0 || columns > kMaxRowColumns) {
        if (reason && reason->empty())
            *reason = "a table row holds 1 to " + std::to_string(kMaxRowColumns) + " columns, not "
                + std::to_string(columns);
        return false;
    }
    auto data = [&](uint16_t opcode, const std::vector<uint8_t>& bytes) {
        SetPropertyData(papx, opcode, bytes.data(), static_cast<uint32_t>(bytes.size()));
    };
    SetPropertyByte(papx, 0x2416, 1);
    SetPropertyDWORD(papx, 0x6649, itap);
    if (itap == 1) {
        SetPropertyByte(papx, 0x2417, 1);
    } else {
        SetPropertyByte(papx, 0x244B, 1);
        SetPropertyByte(papx, 0x244C, 1);
    }
    SetPropertyWORD(papx, 0x9602, 108);
    // Six single borders of half a point: top, left, bottom, right, inside
    // horizontal and vertical.
    OperandBytes borders80;
    Brc80 single80;
    single80.dptLineWidth = 4;
    single80.brcType = 1;
    for (int i = 0; i < 6; ++i)
        single80.Write(borders80);
    data(0xD605, borders80);
    // The columns share 8522 twips from -108; the last takes the rest.
    constexpr uint32_t kTotal = 8522;
    constexpr int32_t kFirstEdge = -108;
    const uint32_t w = kTotal / columns;
    TDefTableOperand definition;
    // Each cell carries its own four lines too: readers draw a cell's
    // lines from its TC80, the table's six above are only its defaults.
    TC80 cell;
    cell.pTcgrf.SetFtsWidth(1);
    Brc80MayBeNil cellLine;
    cellLine.dptLineWidth = single80.dptLineWidth;
    cellLine.brcType = single80.brcType;
    cell.borders.assign(4, cellLine);
    for (uint32_t c = 0; c < columns; ++c) {
        const int32_t left = kFirstEdge + static_cast<int32_t>(w * c);
        const int32_t right = kFirstEdge + static_cast<int32_t>(c + 1 == columns ? kTotal : w * (c + 1));
        definition.AddColumn(static_cast<int16_t>(left), static_cast<int16_t>(right), cell);
    }
    OperandBytes table;
    if (!definition.Write(table))
        return false;
    DeleteProperty(papx, SPRM::sprmTDefTable);
    papx.m_pSPRMs.push_back(SPRM::initWithData(SPRM::sprmTDefTable, table.data(), static_cast<uint32_t>(table.size())));
    // Autoformat: header and last rows and columns.
    Fatl fatl;
    fatl.fatlHdrRows = fatl.fatlLastRow = fatl.fatlHdrCols = fatl.fatlLastCol = true;
    TLP tlp;
    tlp.m_pFatl = fatl.GetWord();
    SetPropertyDWORD(papx, 0x740A, tlp.itl | static_cast<uint32_t>(tlp.m_pFatl) << 16);
    OperandBytes bordersCv;
    Brc single;
    single.cv = Shd::kAuto;
    single.dptLineWidth = 4;
    single.brcType = 1;
    for (int i = 0; i < 6; ++i)
        single.Write(bordersCv);
    data(0xD613, bordersCv);
    data(0xF614, { 1, 0, 0 });
    SetPropertyByte(papx, 0x3615, 1);
    data(0xF617, { 3, 0, 0 });
    data(0xF618, { 3, 0, 0 });
    BrcCvOperand colors;
    for (uint32_t c = 0; c < columns; ++c)
        colors.AddColumn(Shd::kAuto);
    OperandBytes perCell;
    if (!colors.Write(perCell))
        return false;
    for (uint16_t side : { 0xD61A, 0xD61B, 0xD61C, 0xD61D })
        data(side, perCell);
    data(0xD634, { 0, 1, 0x0A, 3, 108, 0 });
    data(0xF661, { 3, 0, 0 });
    return true;
}

} // namespace kelmo
