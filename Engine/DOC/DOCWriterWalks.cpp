/*
 * Walks a document tree and builds the formatting records, list tables and field marks of a DOC
 * file. Each iterator takes its text lengths from DOCTextRule and keeps its own running position,
 * m_fc in bytes or m_cp in characters, so all of them must count the same characters or their
 * tables drift apart. The paragraph walk leaves its PAPX on each paragraph as the save cookie, and
 * the list walk later adds the list modifiers to that same record. Positions stop at UINT32_MAX
 * instead of wrapping.
 */
#include "Engine/DOC/DOCWriterWalks.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/ModifierOperands.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Character modifiers.
constexpr uint16_t sprmCFRMarkDel = 0x0800;
constexpr uint16_t sprmCFBold = 0x0835;
constexpr uint16_t sprmCIstd = 0x4A30;
constexpr uint16_t sprmCFItalic = 0x0836;
constexpr uint16_t sprmCFStrike = 0x0837;
constexpr uint16_t sprmCFSmallCaps = 0x083A;
constexpr uint16_t sprmCFCaps = 0x083B;
constexpr uint16_t sprmCIss = 0x2A48;
constexpr uint16_t sprmCFSpec = 0x0855;
constexpr uint16_t sprmCFNoProof = 0x0875;
constexpr uint16_t sprmCKul = 0x2A3E;
constexpr uint16_t sprmCIco = 0x2A42;
constexpr uint16_t sprmCHighlight = 0x2A0C;
constexpr uint16_t sprmCIdctHint = 0x286F;
constexpr uint16_t sprmCHps = 0x4A43;
constexpr uint16_t sprmCHpsBi = 0x4A61;
constexpr uint16_t sprmCRgFtc0 = 0x4A4F;
constexpr uint16_t sprmCRgFtc1 = 0x4A50;
constexpr uint16_t sprmCRgFtc2 = 0x4A51;
constexpr uint16_t sprmCFtcBi = 0x4A5E;
constexpr uint16_t sprmCPbiGrf = 0x4888;
constexpr uint16_t sprmCCv = 0x6870;
constexpr uint16_t sprmCPbiIBullet = 0x6887;
constexpr uint16_t sprmCPicLocation = 0x6A03;
constexpr uint16_t sprmCShd = 0xCA71;
// Paragraph modifiers.
constexpr uint16_t sprmPJc80 = 0x2403;
constexpr uint16_t sprmPFInTable = 0x2416;
constexpr uint16_t sprmPFTtp = 0x2417;
constexpr uint16_t sprmPFBiDi = 0x2441;
constexpr uint16_t sprmPFInnerTableCell = 0x244B;
constexpr uint16_t sprmPFInnerTtp = 0x244C;
constexpr uint16_t sprmPJc = 0x2461;
constexpr uint16_t sprmPIlvl = 0x260A;
constexpr uint16_t sprmPIlfo = 0x460B;
constexpr uint16_t sprmPDyaLine = 0x6412;
constexpr uint16_t sprmPItap = 0x6649;
constexpr uint16_t sprmPDxaRight80 = 0x840E;
constexpr uint16_t sprmPDxaLeft80 = 0x840F;
constexpr uint16_t sprmPDxaLeft180 = 0x8411;
constexpr uint16_t sprmPDxaRight = 0x845D;
constexpr uint16_t sprmPDxaLeft = 0x845E;
constexpr uint16_t sprmPDxaLeft1 = 0x8460;
constexpr uint16_t sprmPDyaBefore = 0xA413;
constexpr uint16_t sprmPDyaAfter = 0xA414;
constexpr uint16_t sprmPChgTabsPapx = 0xC615;

// The last paragraph a container's text ends with, or none when it ends
// with a table (or nothing).
bool EndsWithParagraph(BaseChildObject1& node)
{
    // Only sections are looked through. A table as the last child gives false even when its last
    // cell ends with a paragraph, and an empty container gives false too.
    BaseChildObject1* last = node.GetLastObject();
    while (last && (last->IsKind(NodeKind::Section)))
        last = last->GetLastObject();
    return last && last->IsParagraph();
}

} // namespace

// ---- CHPX ----

CHPX& CHPXDocumentIterator1::CreateCHPX(uint32_t n)
{
    // The records lie end to end: each starts where the one before stopped, so every character
    // must pass through here exactly once. With m_fc at 100, five characters take 100 to 110 in
    // Unicode and 100 to 105 otherwise.
    uint64_t bytes = static_cast<uint64_t>(n) * (m_bUnicode ? 2 : 1);
    const uint32_t lim = static_cast<uint32_t>(std::min<uint64_t>(m_fc + bytes, UINT32_MAX));
    m_pCHPXs.push_back(CHPX::init(m_fc, lim));
    m_fc = lim;
    return *m_pCHPXs.back();
}

void CHPXDocumentIterator1::AddSpecialCharacterProperties(uint32_t picLocation)
{
    // The record covers one character, the placeholder that stands in the text for the object.
    CHPX& chpx = CreateCHPX(1);
    DocHelper::AddSPRM(chpx.m_pSPRMs, sprmCFSpec, 1);
    DocHelper::AddSPRM(chpx.m_pSPRMs, sprmCPicLocation, picLocation);
    DocHelper::AddSPRM(chpx.m_pSPRMs, sprmCFNoProof, 1);
}

void CHPXDocumentIterator1::AddFloatingPicture(BaseChildObject1& anchor)
{
    // The cast is unchecked, so the caller must pass an ObjectAnchor. Without a document there is
    // nowhere to put the shape, and nothing happens.
    FloatingItem* item = m_pDOCDocument ? static_cast<ObjectAnchor&>(anchor).GetFloatingItem() : nullptr;
    auto* picture = item ? DynamicCast<KelmoImage>(item->GetGraphic()) : nullptr;
    ImageAttributes1* image = picture ? picture->GetImageAttributes() : nullptr;
    Data* bytes = image ? image->GetData() : nullptr;
    // The length is handed on as 32 bits below, so a larger picture is left out, not cut short.
    if (!bytes || bytes->Length() > UINT32_MAX)
        return;
    double left = 0, top = 0, right = 0, bottom = 0;
    picture->GetExtent(&left, &top, &right, &bottom);
    RefPtr<Object> blipEntry;
    // m_cp is still the anchor's own position here, because HandleLeaf moves it on only after its
    // switch. The extent gives edges, so width and height are differences.
    OfficeArtSpContainer* container = m_pDOCDocument->InsertFloatingImageSpa(m_cp, DocHelper::TwipsFromInches(left),
        DocHelper::TwipsFromInches(top), DocHelper::TwipsFromInches(right - left),
        DocHelper::TwipsFromInches(bottom - top), image->m_type, bytes->Bytes(), static_cast<uint32_t>(bytes->Length()),
        nullptr, &blipEntry);
    // A picture the record model cannot hold keeps its character only.
    if (container)
        picture->m_pGroupOrShapeContainer = container;
}

void CHPXDocumentIterator1::AddCharacterProperties(SPRMList& modifiers, const CharacterStyle& style)
{
    // The values as the run shows them: its own, else its named style's
    // or the document's, so that a file without the model's named styles
    // still looks the same.
    if (const NamedStyle* named = style.GetParentNamedStyle();
        named && m_pStyleSlots && named->GetStyleType() == NamedStyle::kCharacter) {
        // A style without a slot adds no reference; the values written below still carry its look.
        if (auto slot = m_pStyleSlots->find(named); slot != m_pStyleSlots->end())
            DocHelper::AddSPRM(modifiers, sprmCIstd, slot->second);
    }
    bool flag = false;
    // An explicit off is written as 0, so that it overrides a style that turns bold on. Italic,
    // underline and strikethrough work alike, while small caps and all caps are written only when
    // on.
    if (style.GetBold(&flag))
        DocHelper::AddSPRM(modifiers, sprmCFBold, flag ? 1 : 0);
    if (style.GetItalic(&flag))
        DocHelper::AddSPRM(modifiers, sprmCFItalic, flag ? 1 : 0);
    if (style.GetUnderline(&flag))
        DocHelper::AddSPRM(modifiers, sprmCKul, flag ? 1 : 0);
    if (style.GetStrikethrough(&flag))
        DocHelper::AddSPRM(modifiers, sprmCFStrike, flag ? 1 : 0);
    if (style.GetSmallCaps(&flag) && flag)
        DocHelper::AddSPRM(modifiers, sprmCFSmallCaps, 1);
    if (style.GetAllCaps(&flag) && flag)
        DocHelper::AddSPRM(modifiers, sprmCFCaps, 1);
    int32_t vertical = 0;
    // Other values, plain text among them, write nothing.
    if (style.GetSuperSubscriptStyle(&vertical) && (vertical == 1 || vertical == 2))
        DocHelper::AddSPRM(modifiers, sprmCIss, static_cast<uint32_t>(vertical));
    uint32_t color = 0;
    // Colours hold red in the top byte and alpha in the lowest, so 0x000000FF is opaque black,
    // which is taken as the default and not written.
    if (style.GetTextColorInternal(&color) && color != 0x000000FF) {
        // Zero means the palette has no entry for the colour. The palette index goes before the
        // full colour, so a reader that applies modifiers in order ends with the exact one.
        if (uint8_t ico = DocHelper::IcoFromColor(color, 0x000000FF))
            DocHelper::AddSPRM(modifiers, sprmCIco, ico);
        DocHelper::AddSPRM(modifiers, sprmCCv, DocHelper::ColorRefFromColor(color));
    }
    uint32_t highlight = 0;
    // White with no alpha stands for no highlight.
    if (style.GetHighlightColorInternal(&highlight) && highlight != 0xFFFFFF00) {
        if (uint8_t ico = DocHelper::IcoFromColor(highlight, 0xFFFFFF00))
            DocHelper::AddSPRM(modifiers, sprmCHighlight, ico);
        // Shading: foreground, background, ipat 1 (solid).
        uint32_t ref = DocHelper::ColorRefFromColor(highlight);
        std::vector<uint8_t> shading;
        // The same colour goes in twice, low byte first, as foreground and as background; with the
        // two pattern bytes the operand is 10 bytes long.
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < 4; ++i)
                shading.push_back(static_cast<uint8_t>(ref >> (8 * i)));
        }
        shading.push_back(1);
        shading.push_back(0);
        DocHelper::AddSPRMBytes(modifiers, sprmCShd, shading);
    }
    double size = 0;
    if (style.GetFontSize(&size, false)) {
        double halfPoints = std::round(size * 2);
        // Sizes are stored in half points, so 10.5 points becomes 21. Anything outside 2 to 3276,
        // NaN included since both comparisons fail, becomes 24, which is 12 points.
        uint32_t value = halfPoints >= 2 && halfPoints <= 3276 ? static_cast<uint32_t>(halfPoints) : 24;
        DocHelper::AddSPRM(modifiers, sprmCHps, value);
        DocHelper::AddSPRM(modifiers, sprmCHpsBi, value);
    }
    String* name = nullptr;
    if (!style.GetFontName(&name, false) || !name || !name->Length())
        return;
    // This value means no font was found, and the search below stops short of it so that no real
    // index can equal it.
    uint32_t index = 0xFFFF;
    if (m_pDOCDocument) {
        index = m_pDOCDocument->GetFontIndex(name->View());
    } else if (m_pFontTable) {
        // Names are compared with case folded, and the first match wins.
        std::u16string folded = Unicode::FoldCase(name->View());
        for (size_t i = 0; i < m_pFontTable->size() && i < 0xFFFF; ++i) {
            if (Unicode::FoldCase((*m_pFontTable)[i]) == folded) {
                index = static_cast<uint32_t>(i);
                break;
            }
        }
    }
    // An unknown font writes no modifier, which leaves the text to the font its style gives.
    if (index != 0xFFFF) {
        DocHelper::AddSPRM(modifiers, sprmCRgFtc0, index);
        DocHelper::AddSPRM(modifiers, sprmCRgFtc1, index);
        DocHelper::AddSPRM(modifiers, sprmCRgFtc2, index);
    }
}

void CHPXDocumentIterator1::HandleLeaf(BaseChildObject1& node, uint32_t depth)
{
    m_marks.clear();
    std::u16string_view text = DOCTextRule::LeafText(node, depth, m_scratch, &m_marks);
    auto n = static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX));
    // An empty leaf must not make a record, as its range would have no length.
    if (n) {
        switch (node.GetKind()) {
        case NodeKind::TextRun:
        case NodeKind::HiddenTextRun: {
            auto& run = static_cast<TextRunBase&>(node);
            CHPX& chpx = CreateCHPX(n);
            if (node.IsKind(NodeKind::HiddenTextRun))
                DocHelper::AddSPRM(chpx.m_pSPRMs, sprmCFRMarkDel, 1);
            if (const CharacterStyle* style = run.GetCharacterStyle()) {
                AddCharacterProperties(chpx.m_pSPRMs, *style);
            } else {
                // No formatting of its own: what it shows comes through
                // its paragraph's style and the document's defaults.
                Ref<CharacterStyle> empty = CharacterStyle::Create(&run);
                AddCharacterProperties(chpx.m_pSPRMs, *empty);
            }
            break;
        }
        case NodeKind::InlineItem: {
            // The cookie slot holds objects of other classes on other nodes, hence the checked
            // cast. An item without a holder gets position 0.
            auto* data = dynamic_cast<ImageDataHolder*>(node.GetSaveLoadCookie());
            AddSpecialCharacterProperties(data ? data->m_position : 0);
            break;
        }
        case NodeKind::Field: {
            // Each mark is a special character; the text between them
            // keeps plain properties.
            uint32_t at = 0;
            // The marks must come in rising order. In a field of 10 characters with marks at 0, 6
            // and 9, the records cover 1, 5, 1, 2 and 1 characters.
            for (const DOCTextRule::FieldMark& mark : m_marks) {
                if (mark.offset > at)
                    CreateCHPX(mark.offset - at);
                DocHelper::AddSPRM(CreateCHPX(1).m_pSPRMs, sprmCFSpec, 1);
                at = mark.offset + 1;
            }
            if (n > at)
                CreateCHPX(n - at);
            break;
        }
        case NodeKind::ObjectAnchor:
            // The record for the character is made even when the picture itself cannot be stored,
            // so the byte ranges stay whole.
            AddSpecialCharacterProperties(0);
            AddFloatingPicture(node);
            break;
        case NodeKind::DataAnchor:
        case NodeKind::FootEndNote:
        case NodeKind::CommentReference:
        case NodeKind::Line:
            AddSpecialCharacterProperties(0);
            break;
        default:
            // Text with no properties of its own still needs a record, or the next one would start
            // too early.
            CreateCHPX(n);
            break;
        }
    }
    // The count moves for every leaf, whichever case ran, and must come last because the cases use
    // the old value.
    m_cp = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(m_cp) + n, UINT32_MAX));
}

void CHPXDocumentIterator1::HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count)
{
    // Only an end that puts a character in the text counts. HandleObjectEnd asks the same question
    // in all three walks here, which keeps their positions equal.
    if (!DOCTextRule::EndCharacter(node, depth, index, count))
        return;
    CreateCHPX(1);
    m_cp = m_cp == UINT32_MAX ? m_cp : m_cp + 1;
}

// ---- PAPX ----

namespace {

// Whether margins or one of their parents give the side.
bool MarginGiven(const MarginInfo* margins, uint16_t bit)
{
    // A side set anywhere up the parent chain counts as given. One set nowhere gets no modifier at
    // all, so the reader's default stands.
    for (const MarginInfo* m = margins; m; m = m->GetParentMarginInfo()) {
        if (m->HasBits(bit))
            return true;
    }
    return false;
}

uint16_t Twips16(double inches)
{
    // Negative distances keep their two's complement form in 16 bits: -0.25 inch is -360 twips and
    // is stored as 0xFE98.
    return static_cast<uint16_t>(DocHelper::TwipsFromInches(inches));
}

} // namespace

void PAPXDocumentIterator1::AddParagraphProperties(PAPX& papx, const ParagraphStyleBase& style)
{
    // As the paragraph shows them: its own values, else its named style's.
    if (const MarginInfo* margins = style.GetMarginInfo()) {
        if (MarginGiven(margins, MarginInfo::kLeft)) {
            const uint16_t twips = Twips16(margins->GetLeftMargin());
            // The value goes out under two codes, the newer and the older, so that a reader
            // knowing just one of them still finds it. The right margin and the first line do the
            // same.
            DocHelper::AddSPRM(papx.m_pSPRMs, sprmPDxaLeft, twips);
            DocHelper::AddSPRM(papx.m_pSPRMs, sprmPDxaLeft80, twips);
        }
        if (MarginGiven(margins, MarginInfo::kRight)) {
            const uint16_t twips = Twips16(margins->GetRightMargin());
            DocHelper::AddSPRM(papx.m_pSPRMs, sprmPDxaRight, twips);
            DocHelper::AddSPRM(papx.m_pSPRMs, sprmPDxaRight80, twips);
        }
        // The space before and after a paragraph comes from its top and bottom margins.
        if (MarginGiven(margins, MarginInfo::kTop))
            DocHelper::AddSPRM(papx.m_pSPRMs, sprmPDyaBefore, Twips16(margins->GetTopMargin()));
        if (MarginGiven(margins, MarginInfo::kBottom))
            DocHelper::AddSPRM(papx.m_pSPRMs, sprmPDyaAfter, Twips16(margins->GetBottomMargin()));
    }
    double first = 0;
    if (style.GetFirstLineOffset(&first)) {
        DocHelper::AddSPRM(papx.m_pSPRMs, sprmPDxaLeft1, Twips16(first));
        DocHelper::AddSPRM(papx.m_pSPRMs, sprmPDxaLeft180, Twips16(first));
    }
    if (const LineSpacing* spacing = style.GetLineSpacing()) {
        // LSPD: dyaLine, then fMultLinespace.
        int32_t type = spacing->GetLineSpacingType();
        bool known = true;
        int16_t dyaLine = 240;
        uint16_t multiple = 1;
        // Point sizes become twips. The sign tells the kinds apart: type 1 is negative, an exact
        // height, and type 2 positive, a least height. Type 1 at 12 points gives -240, stored as
        // 0xFF10 with a zero high word.
        if (type == 1 || type == 2) {
            double twips = std::round(spacing->GetPointSize() * 20);
            // Clamped so that the casts to 16 bits below cannot wrap and flip the sign.
            twips = std::clamp(twips, 0.0, 32767.0);
            dyaLine = static_cast<int16_t>(type == 1 ? -twips : twips);
            multiple = 0;
        } else if (type == 0) {
            // One line is 240 units, so a spacing of 1.5 gives 360, and with the flag in the high
            // word the operand is 0x00010168.
            double lines = std::clamp(std::round(spacing->GetMultipler() * 240), 0.0, 32767.0);
            dyaLine = static_cast<int16_t>(lines);
        } else {
            // An unknown type writes no spacing, so the defaults set above are never stored for
            // it.
            known = false;
        }
        if (known)
            DocHelper::AddSPRM(
                papx.m_pSPRMs, sprmPDyaLine, static_cast<uint16_t>(dyaLine) | (static_cast<uint32_t>(multiple) << 16));
    }
    int32_t alignment = 0;
    if (!style.GetAlignment(&alignment))
        alignment = 0;
    // Alignment is written for every paragraph; a missing value, or one outside 0 to 3, becomes 0.
    uint32_t jc = alignment >= 0 && alignment < 4 ? static_cast<uint32_t>(alignment) : 0;
    DocHelper::AddSPRM(papx.m_pSPRMs, sprmPJc80, jc);
    DocHelper::AddSPRM(papx.m_pSPRMs, sprmPJc, jc);
}

void PAPXDocumentIterator1::AddTableMarks(PAPX& papx, uint32_t tableLevel)
{
    DocHelper::AddSPRM(papx.m_pSPRMs, sprmPFInTable, 1);
    DocHelper::AddSPRM(papx.m_pSPRMs, sprmPItap, tableLevel);
    // Depth 1 is an ordinary table, and its cells end without this flag; from depth 2 on the cell
    // end must say that it belongs to an inner table.
    if (tableLevel > 1)
        DocHelper::AddSPRM(papx.m_pSPRMs, sprmPFInnerTableCell, 1);
}

void PAPXDocumentIterator1::HandleObjectStart(BaseChildObject1& node, uint32_t, uint32_t, uint32_t)
{
    if (!node.IsParagraph())
        return;
    // The range starts empty at the current position. HandleLeaf stretches its end over the text,
    // and HandleObjectEnd closes it after the mark.
    Ref<PAPX> papx = PAPX::init(m_fc, m_fc);
    if (const ParagraphStyleBase* style = node.GetParagraphStyle()) {
        AddParagraphProperties(*papx, *style);
        if (const NamedStyle* named = style->GetParentNamedStyle(); named && m_pStyleSlots) {
            if (auto slot = m_pStyleSlots->find(named); slot != m_pStyleSlots->end())
                papx->m_usISTD = slot->second;
        }
    } else {
        Ref<DocumentParagraphStyle> empty = DocumentParagraphStyle::Create(&node);
        AddParagraphProperties(*papx, *empty);
    }
    DocHelper::AddSPRM(papx->m_pSPRMs, sprmPFBiDi, node.GetRTL() ? 1 : 0);
    // ListFormattingDocumentIterator1 finds the record again through this cookie, so this walk has
    // to reach a paragraph before that one does.
    node.SetSaveLoadCookie(papx.get());
    m_pPAPXs.push_back(std::move(papx));
}

void PAPXDocumentIterator1::HandleLeaf(BaseChildObject1& node, uint32_t depth)
{
    // Only the length is needed here. It must agree with the text that the character walk covers
    // for the same leaf.
    uint64_t bytes = static_cast<uint64_t>(DOCTextRule::LeafLength(node, depth)) * (m_bUnicode ? 2 : 1);
    m_fc = static_cast<uint32_t>(std::min<uint64_t>(m_fc + bytes, UINT32_MAX));
    // The newest record takes in the leaf. Before the first paragraph there is none, and only the
    // position moves.
    if (!m_pPAPXs.empty())
        m_pPAPXs.back()->m_fcMax = std::max(m_pPAPXs.back()->m_fcMax, m_fc);
}

namespace {

// A positioned table's place and distances from the text, on each of its
// row ends; nothing for a table in the flow.
void AddTablePosition(SPRMList& list, const DocumentTableProperties* properties)
{
    if (!properties || !properties->GetWrapTextAround())
        return;
    auto twips = [](double inches) {
        // Half an inch gives 720. The limit of 31680 twips is 22 inches either way, and a value
        // that is not finite counts as 0. The inner cast keeps a negative value to its low 16
        // bits.
        return static_cast<uint32_t>(static_cast<uint16_t>(
            std::isfinite(inches) ? std::clamp<long>(std::lround(inches * 1440), -31680, 31680) : 0));
    };
    // pcVert in bits 4-5 (margin, page, paragraph), pcHorz in bits 6-7
    // (column, margin, page).
    static constexpr uint32_t kVertical[] = { 0, 1, 2 };
    static constexpr uint32_t kHorizontal[] = { 1, 2, 0 };
    const int32_t vertTo = properties->GetVertPositionRelativeTo(), horzTo = properties->GetHorzPositionRelativeTo();
    // An index out of range falls back to paragraph and column. For example, vertTo 0 with horzTo
    // 1 gives 0 << 4 | 2 << 6, which is 0x80.
    DocHelper::AddSPRM(list, 0x360D,
        kVertical[vertTo >= 0 && vertTo <= 2 ? vertTo : 2] << 4
            | kHorizontal[horzTo >= 0 && horzTo <= 2 ? horzTo : 2] << 6);
    // An alignment is a negative multiple of 4: left, centre, right, inside,
    // outside; top, centre, bottom, inside, outside.
    static constexpr int32_t kXAligns[] = { 0, -8, -4, -12, -16 };
    static constexpr int32_t kYAligns[] = { -4, -12, -8, -16, -20 };
    const int32_t xFrom = properties->GetHorzPositionOffsetFrom(), yFrom = properties->GetVertPositionOffsetFrom();
    // Values 1 to 5 pick an alignment from the table and the measured offset is ignored; any other
    // value uses the offset. An xFrom of 2 gives -8, stored as 0xFFF8.
    const uint32_t x = xFrom >= 1 && xFrom <= 5 ? static_cast<uint16_t>(kXAligns[xFrom - 1])
                                                : twips(properties->GetHorzPositionOffset());
    const uint32_t y = yFrom >= 1 && yFrom <= 5 ? static_cast<uint16_t>(kYAligns[yFrom - 1])
                                                : twips(properties->GetVertPositionOffset());
    // A place of 0, 0 from the left would read as none without sprmTPc.
    DocHelper::AddSPRM(list, 0x940E, x);
    DocHelper::AddSPRM(list, 0x940F, y);
    // Gaps to the text cannot be negative, so they are raised to 0 first.
    DocHelper::AddSPRM(list, 0x9410, twips(std::max(0.0, properties->GetTextGapLeft())));
    DocHelper::AddSPRM(list, 0x941E, twips(std::max(0.0, properties->GetTextGapRight())));
    DocHelper::AddSPRM(list, 0x9411, twips(std::max(0.0, properties->GetTextGapTop())));
    DocHelper::AddSPRM(list, 0x941F, twips(std::max(0.0, properties->GetTextGapBottom())));
    // Written only when overlap is forbidden.
    if (!properties->GetAllowOverlap())
        DocHelper::AddSPRM(list, 0x3465, 1);
}

// The row's cells merged down their column, in its definition's cells.
void AddVerticalMerges(PAPX& papx, const TableRow1& row)
{
    std::vector<uint8_t> bytes;
    // The record has no definition when the row end fell back to plain table marks, and then there
    // are no cells to flag.
    if (!DocHelper::GetPropertyData(&papx, SPRM::sprmTDefTable, &bytes))
        return;
    TDefTableOperand definition;
    definition.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool any = false;
    // Bounded by both counts, since the row and the definition need not hold the same number of
    // cells.
    for (uint32_t c = 0; c < row.GetCellCount() && c < definition.m_pTC80s.size(); ++c) {
        const TableCell1* cell = row.GetCellAt(c);
        const bool continues = cell && cell->ContinuesCellAbove();
        // A cell that continues the one above is never a first cell, even if it has a span of its
        // own. With a span of 3, the top cell is flagged as first and the two below it as merged
        // only.
        const bool first = cell && !continues && cell->GetRowSpan() > 1;
        if (continues || first) {
            definition.m_pTC80s[c].pTcgrf.SetVertMerge(true, first);
            any = true;
        }
    }
    OperandBytes written;
    // The stored definition is replaced only after a change that could be written whole; otherwise
    // it stays as it was.
    if (any && definition.Write(written))
        DocHelper::SetPropertyData(papx, SPRM::sprmTDefTable, written.data(), static_cast<uint32_t>(written.size()));
}

} // namespace

void PAPXDocumentIterator1::HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count)
{
    if (!DOCTextRule::EndCharacter(node, depth, index, count))
        return;
    // The end character is one or two bytes wide. Each branch below closes its record at this
    // point, and the next object starts there.
    uint32_t end
        = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(m_fc) + (m_bUnicode ? 2 : 1), UINT32_MAX));
    if (node.IsKind(NodeKind::TableRow)) {
        // A row end has no paragraph of its own in the tree, so it gets a record that covers just
        // its mark.
        Ref<PAPX> papx = PAPX::init(m_fc, m_fc);
        papx->m_fcMax = end;
        uint32_t level = node.GetTableLevel();
        // A row end of cells gets the row's definition (its cells'
        // edges and borders), without which readers see no table.
        const uint32_t cells = node.GetObjectCount();
        if (cells == 0
            || !DocHelper::SetupRowEndParagraphProperties1(*papx, std::max<uint32_t>(level, 1), cells, nullptr)) {
            // A failed setup may have left some modifiers behind, so the list is emptied before
            // the plain marks go in.
            papx->m_pSPRMs.clear();
            AddTableMarks(*papx, level);
            DocHelper::AddSPRM(papx->m_pSPRMs, level > 1 ? sprmPFInnerTtp : sprmPFTtp, 1);
        }
        if (auto* row = dynamic_cast<TableRow1*>(&node); row && row->GetRepeatsAsHeader())
            DocHelper::AddSPRM(papx->m_pSPRMs, SPRM::sprmTTableHeader, 1);
        // Has to follow the setup above, because it reads the definition back from the record and
        // changes it.
        if (auto* row = dynamic_cast<TableRow1*>(&node))
            AddVerticalMerges(*papx, *row);
        // Only a table at the outermost level is given a position.
        if (auto* table = dynamic_cast<Table1*>(node.GetParent()); table && level <= 1)
            AddTablePosition(papx->m_pSPRMs, table->GetTableProperties());
        m_pPAPXs.push_back(std::move(papx));
    } else if (node.IsParagraph() || (EndsWithParagraph(node) && !m_pPAPXs.empty())) {
        // The paragraph's own end, or its container's end serving as the
        // mark of the paragraph it ends with.
        PAPX& papx = *m_pPAPXs.back();
        // A paragraph always has a record here, pushed when it started. For a container's end the
        // condition checks for one first, because back() on an empty list is undefined.
        papx.m_fcMax = end;
        BaseChildObject1* parent = node.GetParent();
        // A paragraph directly inside a cell needs the table marks as well as the one that ends
        // the cell, or it would read as text outside the table.
        if (node.IsKind(NodeKind::TableCell))
            AddTableMarks(papx, node.GetTableLevel());
        else if (node.IsParagraph() && parent && parent->IsKind(NodeKind::TableCell))
            AddTableMarks(papx, node.GetTableLevel());
    } else {
        // The container ends with a table or is empty, so no paragraph can lend its record and the
        // mark gets one of its own.
        Ref<PAPX> papx = PAPX::init(m_fc, m_fc);
        papx->m_fcMax = end;
        if (node.IsKind(NodeKind::TableCell))
            AddTableMarks(*papx, node.GetTableLevel());
        m_pPAPXs.push_back(std::move(papx));
    }
    m_fc = end;
}

// ---- Lists ----

void ListFormattingDocumentIterator1::AddList(int32_t listStyle)
{
    // List numbers start at 1. The same number is the lsid of both the LFO and the LSTF, which is
    // what joins them, and it is also what paragraphs refer to.
    uint32_t k = m_uiListIndex + 1;
    LFO lfo;
    lfo.lsid = k;
    m_tables.lfos.push_back(lfo);
    // One empty entry per LFO, so that the two vectors stay parallel.
    m_tables.lfoData.push_back({});
    LSTF lstf;
    lstf.lsid = k;
    lstf.SetSimpleList(false);
    lstf.SetHybrid(true);
    bool numbered = listStyle == 2;
    // Nine levels are made, and their look repeats after every third. The left indent grows by 360
    // twips a level, from 720 to 3600.
    for (uint32_t i = 0; i < 9; ++i) {
        uint32_t m = i % 3;
        auto indent = static_cast<uint16_t>(720 + 360 * i);
        LVL lvl;
        lvl.lvlf.iStartAt = 1;
        static constexpr uint8_t kNumberFormats[3] = { 0, 4, 2 };
        lvl.lvlf.nfc = numbered ? kNumberFormats[m] : 23;
        lvl.lvlf.SetIndentSav(true);
        lvl.lvlf.dxaIndentSav = 360;
        // The place, counted from 1, of the number within the level's text: numbered text begins
        // with it, and a bullet has none.
        lvl.lvlf.rgbxchNums[0] = numbered ? 1 : 0;
        DocHelper::AddSPRM(lvl.grpprlPapx, sprmPDxaLeft80, indent);
        // The first line hangs 360 twips to the left of the text, so at the first level the number
        // stands at 360 and the text at 720.
        DocHelper::AddSPRM(lvl.grpprlPapx, sprmPDxaLeft180, static_cast<uint16_t>(-360));
        // No tabs removed and one added at the indent, low byte first: an indent of 720 (0x02D0)
        // gives 00 01 D0 02 06. The tab lines up with the indent, so both must change together.
        DocHelper::AddSPRMBytes(lvl.grpprlPapx, sprmPChgTabsPapx,
            { 0x00, 0x01, static_cast<uint8_t>(indent & 0xFF), static_cast<uint8_t>(indent >> 8), 0x06 });
        DocHelper::AddSPRM(lvl.grpprlPapx, sprmPDxaLeft, indent);
        DocHelper::AddSPRM(lvl.grpprlPapx, sprmPDxaLeft1, static_cast<uint16_t>(-360));
        if (!numbered) {
            // These are indexes into the font table, so the fonts at 1, 4 and 7 must be ones that
            // can draw the bullets below.
            static constexpr uint32_t kBulletFonts[3] = { 1, 4, 7 };
            DocHelper::AddSPRM(lvl.grpprlChpx, sprmCRgFtc0, kBulletFonts[m]);
            DocHelper::AddSPRM(lvl.grpprlChpx, sprmCRgFtc2, kBulletFonts[m]);
            if (m == 1)
                DocHelper::AddSPRM(lvl.grpprlChpx, sprmCFtcBi, 4);
            DocHelper::AddSPRM(lvl.grpprlChpx, sprmCIdctHint, 0);
        }
        DocHelper::AddSPRM(lvl.grpprlChpx, sprmCPbiIBullet, 0);
        DocHelper::AddSPRM(lvl.grpprlChpx, sprmCPbiGrf, 0);
        if (numbered) {
            // A character equal to the level's index stands for its number. At the first level it
            // is U+0000, so the text must be handled by length and not as a terminated string.
            lvl.xst.push_back(static_cast<char16_t>(i));
            lvl.xst.push_back(u'.');
        } else {
            // The first and last codes are in the private use area and show as bullets only in a
            // matching symbol font.
            static constexpr char16_t kBullets[3] = { 0xF0B7, u'o', 0xF0A7 };
            lvl.xst.push_back(kBullets[m]);
        }
        lstf.levels.push_back(std::move(lvl));
    }
    m_tables.lstfs.push_back(std::move(lstf));
    // An empty name keeps the names in step with the lists.
    m_tables.listNames.emplace_back();
    // One entry gathers the states of all lists, made with the first of them.
    if (m_tables.rgdofr.empty())
        m_tables.rgdofr.emplace_back();
    // This index counts from 0, unlike the list number: list 1 is written as 0.
    m_tables.rgdofr.front().rglstsf.push_back(Lstsf::init(static_cast<uint16_t>(k - 1), 12, false));
    m_uiListIndex = k;
}

void ListFormattingDocumentIterator1::HandleObjectStart(BaseChildObject1& node, uint32_t, uint32_t, uint32_t)
{
    // The start of anything but a paragraph also counts as no list style, so it ends the running
    // list just as a plain paragraph does.
    const ParagraphStyleBase* style = node.IsParagraph() ? node.GetParagraphStyle() : nullptr;
    int32_t listStyle = style ? style->GetListStyle() : 0;
    if (!listStyle) {
        m_prevParagraphListStyle = 0;
        return;
    }
    // Neighbours of the same style share one list, and a change or a break starts a new one:
    // styles 1, 1, 2, 0, 2 give lists 1, 1, 2, none, 3.
    if (listStyle != m_prevParagraphListStyle) {
        if (m_uiListIndex >= kMaxLists) {
            // Once the limit is reached the paragraph stays without a list. The reset sends the
            // next paragraph back to this test instead of letting it join the last list.
            m_prevParagraphListStyle = 0;
            return;
        }
        AddList(listStyle);
    }
    m_prevParagraphListStyle = listStyle;
    // Without a record on the paragraph the list still exists, but nothing refers to it.
    if (auto* papx = dynamic_cast<PAPX*>(node.GetSaveLoadCookie())) {
        // A list paragraph of a named style of its own keeps it.
        if (papx->m_usISTD == 0)
            papx->m_usISTD = 30;
        // The levels run from 0 to 8, so deeper indents share the last one.
        DocHelper::AddSPRM(papx->m_pSPRMs, sprmPIlvl, std::min<uint32_t>(style->GetListIndentLevel(), 8));
        DocHelper::AddSPRM(papx->m_pSPRMs, sprmPIlfo, m_uiListIndex);
    }
}

// ---- Fields ----

uint8_t FieldSetupDocumentIterator1::FieldTypeCode(int32_t fieldType)
{
    switch (fieldType) {
    case 1:
        return 0x58;
    case 2:
        return 0x0D;
    case 3:
        return 0x08;
    case 4:
        return 0x21;
    case 5:
        return 0x25;
    case 6:
        return 0x03;
    case 7:
        return 0x1A;
    case 8:
        return 0x90;
    default:
        // Any type not listed above gets this code, so every begin mark has one.
        return 0x01;
    }
}

void FieldSetupDocumentIterator1::HandleLeaf(BaseChildObject1& node, uint32_t depth)
{
    m_marks.clear();
    std::u16string_view text = DOCTextRule::LeafText(node, depth, m_scratch, &m_marks);
    for (const DOCTextRule::FieldMark& mark : m_marks) {
        FieldTableEntry entry;
        // The CP is the leaf's start plus the mark's place in it, counted in characters whatever
        // their width in bytes. Leaves arrive in text order, which leaves the table sorted without
        // a sort.
        entry.cp = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(m_cp) + mark.offset, UINT32_MAX));
        entry.fld.fldch_ = static_cast<uint8_t>(mark.mark);
        if (mark.mark == DOCTextRule::kFieldBegin) {
            // The second byte depends on the mark: the field's type on a begin, and fixed values
            // on a separator and an end.
            entry.fld.grffld = FieldTypeCode(mark.fieldType);
            ++m_uiFieldIndex;
        } else {
            entry.fld.grffld = mark.mark == DOCTextRule::kFieldSeparator ? 0xFF : 0x8C;
        }
        m_tables.fields.push_back(entry);
    }
    // Moves past the whole leaf, and only after its marks, since their positions count from its
    // start.
    m_cp = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(m_cp) + text.size(), UINT32_MAX));
}

void FieldSetupDocumentIterator1::HandleObjectEnd(
    BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count)
{
    // End characters hold no marks but take up a position, so skipping them would shift every
    // later field.
    if (DOCTextRule::EndCharacter(node, depth, index, count))
        m_cp = m_cp == UINT32_MAX ? m_cp : m_cp + 1;
}

} // namespace kelmo
