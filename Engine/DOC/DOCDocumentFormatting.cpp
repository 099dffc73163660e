// The formatting edits of the record model: character and paragraph
// properties written as modifiers onto the runs of a cp range, the runs cut
// at the range ends first (character runs exactly, paragraph runs at the
// paragraph boundaries around them) so that nothing outside the range
// changes. Edits the records cannot hold yet make the save refuse.

#include "Engine/DOC/DOCDocument.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelperDates.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/CLX.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/ModifierOperands.h"
#include "Engine/DOC/STTB_FontTable.h"
#include "Engine/DOC/SmallRecords.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Platform/Foundation/Unicode.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/Document/DocumentContent.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// Unity builds join this file with others: its names stay in their own
// namespace.
namespace formatting {

constexpr uint16_t sprmCFBold = 0x0835;
constexpr uint16_t sprmCFItalic = 0x0836;
constexpr uint16_t sprmCFStrike = 0x0837;
constexpr uint16_t sprmCFSmallCaps = 0x083A;
constexpr uint16_t sprmCFCaps = 0x083B;
constexpr uint16_t sprmCFVanish = 0x083C;
constexpr uint16_t sprmCFBiDi = 0x085A;
constexpr uint16_t sprmCHighlight = 0x2A0C;
constexpr uint16_t sprmCKul = 0x2A3E;
constexpr uint16_t sprmCIco = 0x2A42;
constexpr uint16_t sprmCIss = 0x2A48;
constexpr uint16_t sprmCFDStrike = 0x2A53;
constexpr uint16_t sprmCHps = 0x4A43;
constexpr uint16_t sprmCRgFtc0 = 0x4A4F;
constexpr uint16_t sprmCRgFtc2 = 0x4A51;
constexpr uint16_t sprmCHpsBi = 0x4A61;
constexpr uint16_t sprmCCv = 0x6870;
constexpr uint16_t sprmCCvUl = 0x6877;
constexpr uint16_t sprmCShd = 0xCA71;

constexpr uint16_t sprmSBkc = 0x3009;
constexpr uint16_t sprmSFBiDi = 0x3228;
constexpr uint16_t sprmSCcolumns = 0x500B;
constexpr uint16_t sprmPJc80 = 0x2403;
constexpr uint16_t sprmPIlvl = 0x260A;
constexpr uint16_t sprmPFBiDi = 0x2441;
constexpr uint16_t sprmPJc = 0x2461;
constexpr uint16_t sprmPFContextualSpacing = 0x246D;
constexpr uint16_t sprmPIlfo = 0x460B;
constexpr uint16_t sprmPDyaLine = 0x6412;
constexpr uint16_t sprmPDxaRight80 = 0x840E;
constexpr uint16_t sprmPDxaLeft80 = 0x840F;
constexpr uint16_t sprmPDxaLeft180 = 0x8411;
constexpr uint16_t sprmPDxaRight = 0x845D;
constexpr uint16_t sprmPDxaLeft = 0x845E;
constexpr uint16_t sprmPDxaLeft1 = 0x8460;
constexpr uint16_t sprmPDyaBefore = 0xA413;
constexpr uint16_t sprmPDyaAfter = 0xA414;
constexpr uint16_t sprmPChgTabsPapx = 0xC60D;

// The model colour that stands for none.
constexpr uint32_t kNoColor = 0xFFFFFF00;
// A font table entry keeps at most this many characters of its name.
constexpr size_t kMaxFontName = 64;

// The DOC underline code of a model underline kind: the first code that
// reads back as that kind (0, none, for a kind no code gives).
uint8_t DOCUnderline(int32_t kind)
{
    if (kind <= 0)
        return 0;
    for (uint32_t kul = 1; kul < 256; ++kul) {
        if (DocHelper::DocumentUnderlineStyleFromDOCUnderlineStyleTo(static_cast<uint8_t>(kul)) == kind)
            return static_cast<uint8_t>(kul);
    }
    return 1;
}

// The bytes of a modifier list, without its count.
bool Modifiers(const SPRMList& list, std::vector<uint8_t>& bytes)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    uint32_t count = 0;
    if (!PrcData::Write(list, *out))
        return false;
    const uint8_t* written = out->GetBytes(&count);
    if (!written || count < 2)
        return false;
    bytes.assign(written + 2, written + count);
    return true;
}

FKP* Page(PLC& pages, uint32_t i)
{
    return i < pages.m_pElements.size() ? static_cast<FKP*>(pages.m_pElements[i].get()) : nullptr;
}

uint16_t Word(int32_t value)
{
    return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(value, -32768, 32767)));
}

} // namespace formatting

// ---- Range setters ----

void DOCDocument::ForRunsOfRange(PLC& pages, uint32_t cp, uint32_t count, const std::function<void(PX&)>& change,
    const std::function<bool(const PX&)>& which)
{
    if (cp >= m_cpFullTextLength)
        return;
    count = std::min(count, m_cpFullTextLength - cp);
    if (!count)
        return;
    if (&pages == m_pPAPXFKPs_.get() && !m_bKeepTableWalks)
        DropTableWalks();
    const uint32_t a = FCOf(cp);
    const uint32_t b = FCOf(cp + count);
    // Backwards, so that a cut (which puts the new run right after the one
    // it cuts) leaves the indexes still to visit as they were.
    for (uint32_t p = static_cast<uint32_t>(pages.m_pElements.size()); p-- > 0;) {
        FKP* page = formatting::Page(pages, p);
        if (!page || !(page->m_fcMin < b && a < page->m_fcMax))
            continue;
        for (uint32_t r = static_cast<uint32_t>(page->m_pPXs.size()); r-- > 0;) {
            PX* run = page->m_pPXs[r].get();
            if (!(run->m_fcMin < b && a < run->m_fcMax) || (which && !which(*run)))
                continue;
            if (b < run->m_fcMax)
                SplitFKPAndPX(pages, p, r, b);
            if (run->m_fcMin < a) {
                run = SplitFKPAndPX(pages, p, r, a);
                if (!run)
                    continue;
            }
            change(*run);
        }
    }
}

void DOCDocument::ParagraphRange(uint32_t& cp, uint32_t& count) const
{
    cp = std::min(cp, m_cpFullTextLength);
    uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(cp) + std::max<uint32_t>(count, 1), m_cpFullTextLength);
    while (cp > 0 && !IsStartOfParagraph(cp))
        --cp;
    while (end < m_cpFullTextLength && !IsStartOfParagraph(static_cast<uint32_t>(end)))
        ++end;
    count = static_cast<uint32_t>(end - cp);
}

void DOCDocument::SetCharacterProperty(uint32_t cp, uint32_t count, uint16_t opcode, uint32_t value)
{
    ForRunsOfRange(*m_pCHPXFKPs_, cp, count, [opcode, value](PX& run) { SetOperand(run, opcode, value); });
}

void DOCDocument::SetCharacterPropertyData(uint32_t cp, uint32_t count, uint16_t opcode, const OperandBytes& bytes)
{
    ForRunsOfRange(*m_pCHPXFKPs_, cp, count,
        [&](PX& run) { DocHelper::SetPropertyData(run, opcode, bytes.data(), static_cast<uint32_t>(bytes.size())); });
}

void DOCDocument::SetParagraphProperty(uint32_t cp, uint32_t count, uint16_t opcode, uint32_t value)
{
    ParagraphRange(cp, count);
    ForRunsOfRange(*m_pPAPXFKPs_, cp, count, [opcode, value](PX& run) { SetOperand(run, opcode, value); });
}

void DOCDocument::DeleteParagraphProperty(uint32_t cp, uint32_t count, uint16_t opcode)
{
    ParagraphRange(cp, count);
    ForRunsOfRange(
        *m_pPAPXFKPs_, cp, count, [opcode](PX& run) { DocHelper::DeleteProperty(run, opcode); },
        [opcode](const PX& run) { return run.FindSPRM(opcode) != nullptr; });
}

void DOCDocument::SetParagraphISTD(uint32_t cp, uint32_t count, uint16_t istd)
{
    ParagraphRange(cp, count);
    ForRunsOfRange(*m_pPAPXFKPs_, cp, count, [istd](PX& run) { static_cast<PAPX&>(run).m_usISTD = istd; });
}

void DOCDocument::SetOperand(PX& run, uint16_t opcode, uint32_t value)
{
    // The operand's width follows the opcode's spra (bits 13-15).
    switch (opcode >> 13) {
    case 0:
    case 1:
        DocHelper::SetPropertyByte(run, opcode, static_cast<uint8_t>(value));
        break;
    case 2:
    case 4:
    case 5:
        DocHelper::SetPropertyWORD(run, opcode, static_cast<uint16_t>(value));
        break;
    default:
        DocHelper::SetPropertyDWORD(run, opcode, value);
        break;
    }
}

// ---- Character properties ----

void DOCDocument::SetTextColor(uint32_t cp, uint32_t count, uint32_t rgba)
{
    if (rgba == formatting::kNoColor) {
        DeleteCharacterProperty(cp, count, formatting::sprmCIco);
        DeleteCharacterProperty(cp, count, formatting::sprmCCv);
        return;
    }
    if (uint8_t ico = DocHelper::IcoFromColor(rgba, 0x000000FF))
        SetCharacterProperty(cp, count, formatting::sprmCIco, ico);
    else
        DeleteCharacterProperty(cp, count, formatting::sprmCIco);
    SetCharacterProperty(cp, count, formatting::sprmCCv, DocHelper::ColorRefFromColor(rgba));
}

void DOCDocument::SetTextHighlightColor(uint32_t cp, uint32_t count, uint32_t rgba)
{
    if (rgba == formatting::kNoColor) {
        DeleteCharacterProperty(cp, count, formatting::sprmCHighlight);
        DeleteCharacterProperty(cp, count, formatting::sprmCShd);
        return;
    }
    if (uint8_t ico = DocHelper::IcoFromColor(rgba, formatting::kNoColor))
        SetCharacterProperty(cp, count, formatting::sprmCHighlight, ico);
    else
        DeleteCharacterProperty(cp, count, formatting::sprmCHighlight);
    // A solid shading of the colour: a reader without the highlight index
    // still shows it.
    Shd shd;
    shd.cvFore = DocHelper::ColorRefFromColor(rgba);
    shd.cvBack = DocHelper::ColorRefFromColor(rgba);
    shd.ipat = 1;
    OperandBytes bytes;
    shd.Write(bytes);
    SetCharacterPropertyData(cp, count, formatting::sprmCShd, bytes);
}

void DOCDocument::SetTextFontSize(uint32_t cp, uint32_t count, double points)
{
    if (!(points > 0) || !std::isfinite(points)) {
        DeleteCharacterProperty(cp, count, formatting::sprmCHps);
        DeleteCharacterProperty(cp, count, formatting::sprmCHpsBi);
        return;
    }
    const uint32_t halfPoints = static_cast<uint32_t>(std::clamp(std::trunc(points * 2), 2.0, 3276.0));
    SetCharacterProperty(cp, count, formatting::sprmCHps, halfPoints);
    SetCharacterProperty(cp, count, formatting::sprmCHpsBi, halfPoints);
}

void DOCDocument::SetTextFontName(uint32_t cp, uint32_t count, const String* name)
{
    if (!name || !name->Length()) {
        DeleteCharacterProperty(cp, count, formatting::sprmCRgFtc0);
        DeleteCharacterProperty(cp, count, formatting::sprmCRgFtc2);
        return;
    }
    // A font table kept only as its bytes would be replaced by the new
    // entry alone.
    const bool readTable
        = FIB::kSttbfffn < m_pStructures.size() && dynamic_cast<STTB_FontTable*>(m_pStructures[FIB::kSttbfffn].get());
    if (!readTable && FIB::kSttbfffn < m_pRawBlocks.size() && m_pRawBlocks[FIB::kSttbfffn]) {
        MarkUnmirrored("a font in a font table that did not read");
        return;
    }
    const std::u16string_view view = name->View();
    const uint16_t index = GetFontIndex(view.substr(0, formatting::kMaxFontName));
    SetCharacterProperty(cp, count, formatting::sprmCRgFtc0, index);
    SetCharacterProperty(cp, count, formatting::sprmCRgFtc2, index);
}

void DOCDocument::MirrorCharacterStyle(uint32_t cp, uint32_t count, const CharacterStyle* style, bool writeAll)
{
    const uint16_t mask = style ? style->GetMask() : 0;
    auto given = [&](uint16_t bit) { return (mask & bit) != 0; };
    if (given(CharacterStyle::kFontName)) {
        String* name = style->GetFontNameEx_();
        SetTextFontName(cp, count, name ? name : style->GetFontName_());
    } else if (writeAll) {
        SetTextFontName(cp, count, nullptr);
    }
    if (given(CharacterStyle::kFontSize) || writeAll)
        SetTextFontSize(cp, count, given(CharacterStyle::kFontSize) ? style->GetFontSize_() : 0);
    // Writing all, the model gives every property it is not given its
    // plain value (black text, no highlight, toggles off): so do the
    // records.
    if (given(CharacterStyle::kTextColor) || writeAll)
        SetTextColor(cp, count, given(CharacterStyle::kTextColor) ? style->GetTextColor_() : 0x000000FF);
    if (given(CharacterStyle::kHighlight) || writeAll)
        SetTextHighlightColor(
            cp, count, given(CharacterStyle::kHighlight) ? style->GetHighlightColor_() : formatting::kNoColor);
    auto byte = [&](uint16_t bit, uint16_t opcode, uint32_t value) {
        if (given(bit) || writeAll)
            SetCharacterProperty(cp, count, opcode, given(bit) ? value : 0);
    };
    byte(CharacterStyle::kUnderline, formatting::sprmCKul,
        formatting::DOCUnderline(style ? style->GetUnderlineStyle_() : 0));
    // The underline colour is kept too, so that a save shows what the model
    // does.
    KelmoColor* underline = given(CharacterStyle::kUnderlineColor) ? style->GetUnderlineColor_() : nullptr;
    if (underline)
        SetCharacterProperty(cp, count, formatting::sprmCCvUl, DocHelper::ColorRefFromColor(underline->GetColor()));
    else if (given(CharacterStyle::kUnderlineColor) || writeAll)
        DeleteCharacterProperty(cp, count, formatting::sprmCCvUl);
    byte(CharacterStyle::kBold, formatting::sprmCFBold, style && style->GetBold_() ? 1 : 0);
    byte(CharacterStyle::kItalic, formatting::sprmCFItalic, style && style->GetItalic_() ? 1 : 0);
    byte(CharacterStyle::kHidden, formatting::sprmCFVanish, style && style->GetHidden_() ? 1 : 0);
    const int32_t vertical = style ? style->GetSuperSubscriptStyle_() : 0;
    byte(CharacterStyle::kSuperSubscript, formatting::sprmCIss,
        vertical == 1 || vertical == 2 ? static_cast<uint32_t>(vertical) : 0);
    // Two toggles a reader folds into one property: the one turned off goes
    // first, so that it cannot undo the one turned on after it.
    auto pair = [&](uint16_t bit, int32_t kind, uint16_t first, uint16_t second) {
        if (!given(bit) && !writeAll)
            return;
        DeleteCharacterProperty(cp, count, first);
        DeleteCharacterProperty(cp, count, second);
        if (!given(bit))
            kind = 0;
        const uint16_t on = kind == 1 ? first : second;
        const uint16_t off = kind == 1 ? second : first;
        SetCharacterProperty(cp, count, off, 0);
        if (kind == 1 || kind == 2)
            SetCharacterProperty(cp, count, on, 1);
        else
            SetCharacterProperty(cp, count, on, 0);
    };
    pair(CharacterStyle::kStrikethrough, style ? style->GetStrikethroughStyle_() : 0, formatting::sprmCFStrike,
        formatting::sprmCFDStrike);
    pair(
        CharacterStyle::kCaps, style ? style->GetCapsStyle_() : 0, formatting::sprmCFSmallCaps, formatting::sprmCFCaps);
    // Text borders and shadows have no mirror yet (a fill is the text
    // colour, written above).
    if (given(CharacterStyle::kBorder | CharacterStyle::kShadow))
        MarkUnmirrored("a text border or shadow");
}

// ---- Paragraph properties ----

void DOCDocument::SetParagraphLineSpacing(uint32_t cp, uint32_t count, double value, int32_t type)
{
    if (!(value > 0) || !std::isfinite(value)) {
        DeleteParagraphProperty(cp, count, formatting::sprmPDyaLine);
        return;
    }
    int32_t line = 0;
    uint32_t multiple = 0;
    if (type == 0) {
        line = static_cast<int32_t>(std::clamp(std::round(value * 240), 0.0, 32767.0));
        multiple = 1;
    } else if (type == 1) {
        line = -static_cast<int32_t>(std::clamp(std::trunc(value), 0.0, 32767.0));
    } else if (type == 2) {
        line = static_cast<int32_t>(std::clamp(std::trunc(value), 0.0, 32767.0));
    }
    SetParagraphProperty(cp, count, formatting::sprmPDyaLine, formatting::Word(line) | (multiple << 16));
}

bool DOCDocument::TabsOperand(const TabInfo* tabs, OperandBytes& bytes)
{
    PChgTabsPapxOperand operand;
    std::vector<std::pair<int16_t, uint8_t>> added;
    if (tabs && tabs->GetTabStops()) {
        for (const Ref<TabStop1>& stop : *tabs->GetTabStops()) {
            const int16_t at = static_cast<int16_t>(DocHelper::TwipsFromInches(stop->GetPosition()));
            if (stop->m_bIgnoreStop) {
                operand.PChgTabsDel_.rgdxaDel.push_back(at);
                continue;
            }
            const uint8_t jc = static_cast<uint8_t>(std::clamp(stop->GetTabStopType(), 0, 4));
            const uint8_t tlc = static_cast<uint8_t>(std::clamp(stop->GetLeaderType(), 0, 3));
            added.emplace_back(at, static_cast<uint8_t>(jc | (tlc << 3)));
        }
    }
    // A reader takes the added stops in position order.
    std::stable_sort(added.begin(), added.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::sort(operand.PChgTabsDel_.rgdxaDel.begin(), operand.PChgTabsDel_.rgdxaDel.end());
    for (const auto& [at, code] : added) {
        operand.PChgTabsAdd_.rgdxaAdd.push_back(at);
        operand.PChgTabsAdd_.rgtbdAdd.push_back(TBD { code });
    }
    bytes.clear();
    return operand.Write(bytes) && bytes.size() <= 255;
}

void DOCDocument::MirrorParagraphTabStops(uint32_t cp, uint32_t count, const TabInfo* tabs)
{
    if (!tabs || !tabs->GetTabStops() || tabs->GetTabStops()->empty()) {
        DeleteParagraphProperty(cp, count, formatting::sprmPChgTabsPapx);
        return;
    }
    OperandBytes bytes;
    if (!TabsOperand(tabs, bytes)) {
        MarkUnmirrored("more tab stops than a paragraph's tabs property holds");
        return;
    }
    ParagraphRange(cp, count);
    ForRunsOfRange(*m_pPAPXFKPs_, cp, count, [&](PX& run) {
        DocHelper::SetPropertyData(
            run, formatting::sprmPChgTabsPapx, bytes.data(), static_cast<uint32_t>(bytes.size()));
    });
}

void DOCDocument::WriteParagraphFields(uint32_t cp, uint32_t length, const ParagraphFieldWrites& writes)
{
    DoWriteParagraphFields(cp, length, writes);
}

void DOCDocument::DoWriteParagraphFields(uint32_t cp, uint32_t length, const ParagraphFieldWrites& writes)
{
    using W = ParagraphFieldWrite;
    auto both = [&](bool clear, int32_t value, uint16_t first, uint16_t second) {
        if (clear) {
            DeleteParagraphProperty(cp, length, first);
            DeleteParagraphProperty(cp, length, second);
        } else {
            SetParagraphProperty(cp, length, first, formatting::Word(value));
            SetParagraphProperty(cp, length, second, formatting::Word(value));
        }
    };
    for (const ParagraphFieldWrite& write : writes) {
        switch (write.field) {
        case W::kAlignment: {
            if (write.clear) {
                DeleteParagraphProperty(cp, length, formatting::sprmPJc80);
                DeleteParagraphProperty(cp, length, formatting::sprmPJc);
                break;
            }
            const uint32_t jc = write.value >= 0 && write.value < 5 ? static_cast<uint32_t>(write.value) : 0;
            SetParagraphProperty(cp, length, formatting::sprmPJc80, jc);
            SetParagraphProperty(cp, length, formatting::sprmPJc, jc);
            break;
        }
        case W::kLeftMargin:
            both(write.clear || write.value == 0, write.value, formatting::sprmPDxaLeft, formatting::sprmPDxaLeft80);
            break;
        case W::kRightMargin:
            both(write.clear || write.value == 0, write.value, formatting::sprmPDxaRight, formatting::sprmPDxaRight80);
            break;
        case W::kFirstLineIndent:
            both(write.clear, write.value, formatting::sprmPDxaLeft1, formatting::sprmPDxaLeft180);
            break;
        case W::kSpaceAbove:
        case W::kSpaceBelow: {
            const uint16_t opcode
                = write.field == W::kSpaceAbove ? formatting::sprmPDyaBefore : formatting::sprmPDyaAfter;
            if (write.clear)
                DeleteParagraphProperty(cp, length, opcode);
            else
                SetParagraphProperty(cp, length, opcode, formatting::Word(std::max(write.value, 0)));
            break;
        }
        case W::kLineSpacing:
            SetParagraphLineSpacing(cp, length, write.number, write.value);
            break;
        case W::kNoSpaceSameStyle:
            if (write.clear)
                DeleteParagraphProperty(cp, length, formatting::sprmPFContextualSpacing);
            else
                SetParagraphProperty(cp, length, formatting::sprmPFContextualSpacing, write.value ? 1 : 0);
            break;
        case W::kTabStops:
            MirrorParagraphTabStops(cp, length, dynamic_cast<const TabInfo*>(write.object));
            break;
        case W::kShading:
            // A DOC paragraph's shading keeps its records: its sprm is not
            // written from here.
            break;
        case W::kLevel:
            SetParagraphProperty(
                cp, length, formatting::sprmPIlvl, static_cast<uint32_t>(std::clamp(write.value, 0, 8)));
            OrderListModifiers(cp, length);
            // The level's own indents apply: the paragraph's go.
            both(true, 0, formatting::sprmPDxaLeft, formatting::sprmPDxaLeft80);
            both(true, 0, formatting::sprmPDxaLeft1, formatting::sprmPDxaLeft180);
            break;
        case W::kNoList:
            DeleteParagraphProperty(cp, length, formatting::sprmPIlvl);
            DeleteParagraphProperty(cp, length, formatting::sprmPIlfo);
            break;
        case W::kList:
            SetParagraphList(cp, length, write.object);
            break;
        }
    }
}

void DOCDocument::SetParagraphStyle(uint32_t cp, uint32_t length, const ParagraphStyleBase* style, bool replace)
{
    // The style's own fields, as a copy tied to no paragraph gives them.
    RefPtr<ParagraphStyleBase> copy = style ? RefPtr<ParagraphStyleBase>(style->Clone()) : nullptr;
    if (copy)
        copy->SetOwner(nullptr);
    // The model makes this call alone when it restores a paragraph's style
    // (undo, paste), and before the range's fields otherwise: writing them
    // twice leaves the same records.
    DoWriteParagraphFields(cp, length, DocumentContent::ParagraphStyleFieldWrites(copy.get(), replace));
}

void DOCDocument::SetParagraphNamedStyle(uint32_t cp, uint32_t length, const Object* namedStyle)
{
    const auto* named = dynamic_cast<const NamedStyle*>(namedStyle);
    const DOC_STD* record = named ? named->GetSTD() : nullptr;
    const size_t slots = std::min<size_t>(m_pSTDs.size(), DOC_STD::kNoStyle);
    // The style's own slot of the sheet, built-in or the user's; else the
    // paragraph style of its name.
    size_t found = slots;
    for (size_t istd = 0; record && istd < slots && found == slots; ++istd) {
        if (m_pSTDs[istd].get() == record)
            found = istd;
    }
    for (size_t istd = 0; named && istd < slots && found == slots; ++istd) {
        const DOC_STD* entry = m_pSTDs[istd].get();
        if (entry && entry->stdfBase.stk == 1
            && Unicode::FoldCase(entry->m_psName) == Unicode::FoldCase(named->GetName()->View()))
            found = istd;
    }
    // A paragraph style the model made (kelmo edit's style of a name the
    // sheet lacks) joins the sheet as the model has it: no properties.
    if (found == slots && named && named->GetStyleType() == NamedStyle::kParagraph && !record) {
        const uint16_t added = DocHelper::AddParagraphStyleSheetEntry(*this, std::u16string(named->GetName()->View()));
        if (added != DOC_STD::kNoStyle) {
            SetParagraphISTD(cp, length, added);
            return;
        }
    }
    if (found == slots) {
        MarkUnmirrored("a paragraph style the DOC style sheet does not hold");
        return;
    }
    SetParagraphISTD(cp, length, static_cast<uint16_t>(found));
}

// ---- Direction ----

// Sets one modifier of a section and makes its bytes again, which are what
// is written: only when its modifiers read them whole. False, nothing
// changed, otherwise.
constexpr uint32_t kMaxSectionColumns = 45;

static bool SetSectionModifier(SEPX* sepx, uint16_t opcode, uint16_t value, bool word)
{
    std::vector<uint8_t> bytes;
    if (!sepx || !formatting::Modifiers(sepx->m_pSPRMs, bytes) || bytes != sepx->m_pGrpprl)
        return false;
    // Copies: a refused change leaves the section's own modifiers alone.
    SPRMList modifiers;
    for (const Ref<SPRM>& each : sepx->m_pSPRMs)
        modifiers.push_back(each->Clone());
    if (word)
        DocHelper::DoSetPropertyWORD(modifiers, opcode, value);
    else
        DocHelper::DoSetPropertyByte(modifiers, opcode, static_cast<uint8_t>(value));
    if (!formatting::Modifiers(modifiers, bytes) || bytes.size() > SEPX::kMaxGrpprl)
        return false;
    sepx->m_pSPRMs = std::move(modifiers);
    sepx->m_pGrpprl = std::move(bytes);
    return true;
}

void DOCDocument::SetSectionRTL(uint32_t cp, uint32_t length, bool value)
{
    const std::vector<uint32_t>& cps = m_pSectionTable->m_pCPs;
    const uint64_t end = static_cast<uint64_t>(cp) + std::max<uint32_t>(length, 1);
    for (size_t i = 0; i + 1 < cps.size(); ++i) {
        if (!(cps[i] < end && cp < cps[i + 1]))
            continue;
        SEPX* sepx = i < m_pSections.size() ? m_pSections[i].get() : nullptr;
        if (!SetSectionModifier(sepx, formatting::sprmSFBiDi, value ? 1 : 0, false))
            MarkUnmirrored("the direction of a section whose properties do not read whole");
    }
}

void DOCDocument::SetSectionColumns(uint32_t cp, uint32_t cpEnd, uint32_t count)
{
    // Every section the range touches; a range that ends where a section
    // begins does not reach it, an empty one reaches the section it is in.
    // A section holds 1 to 45 columns; no count is read as one.
    if (count > kMaxSectionColumns) {
        MarkUnmirrored("more than 45 columns in a section");
        return;
    }
    const uint16_t columns = static_cast<uint16_t>(std::max<uint32_t>(count, 1) - 1);
    const std::vector<uint32_t>& cps = m_pSectionTable->m_pCPs;
    for (size_t i = 0; i + 1 < cps.size(); ++i) {
        if (cps[i + 1] <= cp)
            continue;
        if (cps[i] > cpEnd || (cps[i] == cpEnd && cp < cpEnd))
            break;
        SEPX* sepx = i < m_pSections.size() ? m_pSections[i].get() : nullptr;
        if (!SetSectionModifier(sepx, formatting::sprmSCcolumns, columns, true))
            MarkUnmirrored("the columns of a section whose properties do not read whole");
    }
}

void DOCDocument::SetParagraphRTL(uint32_t cp, uint32_t length, bool value)
{
    SetParagraphProperty(cp, length, formatting::sprmPFBiDi, value ? 1 : 0);
    SetCharacterProperty(cp, length, formatting::sprmCFBiDi, value ? 1 : 0);
}

// ---- Section breaks ----

void DOCDocument::AddSectionBreak(uint32_t cp, int32_t sbkc)
{
    // The mark ends the paragraph before it and the section holding it.
    if (InsertParagraphMark(cp, -1, u'\x0c'))
        SplitSectionAtMark(cp, static_cast<uint8_t>(sbkc >= 0 && sbkc <= 4 ? sbkc : 0));
}

void DOCDocument::SplitSectionAtMark(uint32_t cp, uint8_t sbkc)
{
    // The section now holding the mark keeps the text up to and with it;
    // a new one, of the same properties but its break kind, takes the rest.
    PLC_SED& sections = *m_pSectionTable;
    std::vector<uint32_t>& cps = sections.m_pCPs;
    const uint32_t n = sections.GetElementCount();
    if (cps.size() != static_cast<size_t>(n) + 1 || m_pSections.size() != n || sections.m_pElements.size() != n) {
        MarkUnmirrored("a section break in a section table that does not read whole");
        return;
    }
    uint32_t i = 0;
    while (i < n && cps[i + 1] <= cp + 1)
        ++i;
    if (i == n) {
        MarkUnmirrored("a section break after the last section");
        return;
    }
    Ref<SEPX> made = SEPX::init();
    if (const SEPX* old = m_pSections[i].get()) {
        std::vector<uint8_t> bytes;
        if (!formatting::Modifiers(old->m_pSPRMs, bytes) || bytes != old->m_pGrpprl) {
            MarkUnmirrored("a section break in a section whose properties do not read whole");
            return;
        }
        for (const Ref<SPRM>& each : old->m_pSPRMs)
            made->m_pSPRMs.push_back(each->Clone());
    }
    DocHelper::DoSetPropertyByte(made->m_pSPRMs, formatting::sprmSBkc, sbkc);
    if (!formatting::Modifiers(made->m_pSPRMs, made->m_pGrpprl) || made->m_pGrpprl.size() > SEPX::kMaxGrpprl) {
        MarkUnmirrored("a section break in a section whose properties do not fit");
        return;
    }
    const SED* oldSED = sections.GetSED(i);
    Ref<SED> sed = SED::init();
    if (oldSED) {
        sed->fn = oldSED->fn;
        sed->fnMpr = oldSED->fnMpr;
        sed->fcMpr = oldSED->fcMpr;
    }
    sections.InsertCP(cp + 1, i + 1, 0);
    sections.AddElement(sed, i + 1);
    m_pSections.insert(m_pSections.begin() + i + 1, made);
    AddSectionHeaderSlots(i + 1);
}

void DOCDocument::AddSectionHeaderSlots(uint32_t section)
{
    // Six empty stories: the new section shows the headers and footers of
    // the one before it, as the model's copy of them does.
    GenericUnknown* block = FIB::kPlcfhdd < m_pRawBlocks.size() ? m_pRawBlocks[FIB::kPlcfhdd].get() : nullptr;
    uint32_t count = 0;
    if (!block || block->m_pData.size() != block->m_ulDataLength
        || !PositionTableCount(block->m_pData.size(), 0, count))
        return;
    const uint64_t at = 6 * (static_cast<uint64_t>(section) + 1);
    // A table closing before this section holds no stories for it or later.
    if (at > count)
        return;
    std::vector<uint8_t>& data = block->m_pData;
    const auto where = data.begin() + static_cast<std::ptrdiff_t>(4 * at);
    const std::vector<uint8_t> same(where, where + 4);
    std::vector<uint8_t> slots;
    for (int k = 0; k < 6; ++k)
        slots.insert(slots.end(), same.begin(), same.end());
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(4 * at), slots.begin(), slots.end());
    block->m_ulDataLength = static_cast<uint32_t>(data.size());
}

void DOCDocument::DeleteSectionBreak(uint32_t cp)
{
    // The deletion of the mark joins the two sections.
    if (!CanMirrorText() || cp + 1 >= m_pFIB->ccpText || GetCharacter(cp) != 12 || !IsInSectionTable(cp + 1)) {
        MarkUnmirrored("a section break's removal where no section ends");
        return;
    }
    DeleteContent(cp, 1);
}

// ---- Review ----

namespace review {

// A revision's flag, author and date modifiers.
constexpr uint16_t kInsertionMarks[] = { 0x0801, 0x4804, 0x6805 };
constexpr uint16_t kDeletionMarks[] = { 0x0800, 0x4863, 0x6864 };
// fRevMarking of the document properties' flag dword.
constexpr uint32_t kRevMarkingBit = 1u << 15;

} // namespace review

void DOCDocument::EnableTrackChanges(bool value)
{
    if (m_pStructures.size() <= FIB::kDop)
        m_pStructures.resize(std::max<size_t>(m_pFIB->GetPairCount(), FIB::kDop + 1));
    auto* dop = dynamic_cast<DOP*>(m_pStructures[FIB::kDop].get());
    GenericUnknown* raw = FIB::kDop < m_pRawBlocks.size() ? m_pRawBlocks[FIB::kDop].get() : nullptr;
    if (!dop && raw) {
        // Kept as read: the flag dword follows the first two words.
        if (raw->m_pData.size() < 8) {
            MarkUnmirrored("the track-changes setting of a file whose document properties are cut short");
            return;
        }
        uint8_t& flags = raw->m_pData[5];
        flags = static_cast<uint8_t>(
            value ? flags | (review::kRevMarkingBit >> 8) : flags & ~(review::kRevMarkingBit >> 8));
        return;
    }
    if (!dop) {
        // A file without properties is saved with a new document's.
        Ref<DOP> made = DOP::CreateNew();
        dop = made.get();
        m_pStructures[FIB::kDop] = std::move(made);
    }
    if (value)
        dop->m_pDOP.m_ulFlags1 |= review::kRevMarkingBit;
    else
        dop->m_pDOP.m_ulFlags1 &= ~review::kRevMarkingBit;
}

void DOCDocument::RemoveRevisionMarks(uint32_t cp, uint32_t length, bool deletion, const char* what)
{
    if (!length)
        return;
    if (!CanMirrorText() || cp > m_cpFullTextLength || length > m_cpFullTextLength - cp) {
        MarkUnmirrored(std::string(what) + " at a place the records do not hold");
        return;
    }
    for (uint16_t opcode : deletion ? review::kDeletionMarks : review::kInsertionMarks)
        DeleteCharacterProperty(cp, length, opcode);
}

bool DOCDocument::GetOrCreateRevisionAuthor(std::u16string_view name, uint16_t* index)
{
    if (m_pStructures.size() <= FIB::kSttbfRMark)
        m_pStructures.resize(std::max<size_t>(m_pFIB->GetPairCount(), FIB::kSttbfRMark + 1));
    auto* authors = dynamic_cast<DOCStringTable*>(m_pStructures[FIB::kSttbfRMark].get());
    if (!authors) {
        // A table kept as bytes that did not read is not this code's to
        // change.
        if (FIB::kSttbfRMark < m_pRawBlocks.size() && m_pRawBlocks[FIB::kSttbfRMark])
            return false;
        Ref<DOCStringTable> made = DOCStringTable::Create("SttbfRMark");
        made->m_bExtended = true;
        authors = made.get();
        m_pStructures[FIB::kSttbfRMark] = std::move(made);
    }
    const uint32_t count = authors->GetEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (authors->GetString(i) == name) {
            *index = static_cast<uint16_t>(std::min<uint32_t>(i, 0xFFFF));
            return i < 0xFFFF;
        }
    }
    // An entry's count is a 16-bit field; the index a word.
    if (count >= 0xFFFF || name.size() > 0x7FFF)
        return false;
    authors->m_entries.push_back({ std::u16string(name), std::vector<uint8_t>(authors->m_cbExtra, 0) });
    *index = static_cast<uint16_t>(count);
    return true;
}

void DOCDocument::MirrorTrackChange(Object* record, uint32_t cp, uint32_t length, bool deletion, const String* author)
{
    if (!length)
        return;
    if (!CanMirrorText() || cp > m_cpFullTextLength || length > m_cpFullTextLength - cp) {
        MarkUnmirrored("a tracked change at a place the records do not hold");
        return;
    }
    uint16_t index = 0;
    if (!GetOrCreateRevisionAuthor(author ? author->View() : std::u16string_view(), &index)) {
        MarkUnmirrored("a tracked change whose author the revision authors cannot take");
        return;
    }
    // No date: a DTTM of 0, which readers take as none.
    uint32_t when = 0;
    auto* info = dynamic_cast<Quv_TrackChangeInfo*>(record);
    if (info && info->GetTimestamp()) {
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
        MobileHelperDates::GetDateTimeInfo(info->GetTimestamp(), &year, &month, &day, &hour, &minute, nullptr, true);
        when = DTTM::init(static_cast<uint16_t>(minute), static_cast<uint16_t>(hour), static_cast<uint16_t>(day),
            static_cast<uint16_t>(month), static_cast<uint16_t>(std::clamp(year - 1900, 0, 511)))
                   .ToDWORD();
    }
    const uint16_t* marks = deletion ? review::kDeletionMarks : review::kInsertionMarks;
    SetCharacterProperty(cp, length, marks[0], 1);
    SetCharacterProperty(cp, length, marks[1], index);
    SetCharacterProperty(cp, length, marks[2], when);
}

bool DOCDocument::MarkHoldsRevision(uint32_t mark, uint32_t of, bool deletion)
{
    if (!CanMirrorText() || mark >= m_cpFullTextLength || of >= m_cpFullTextLength || GetCharacter(mark) != 13)
        return false;
    PX* text = GetPXAtOffset(*m_pCHPXFKPs_, of, nullptr, nullptr);
    PX* its = GetPXAtOffset(*m_pCHPXFKPs_, mark, nullptr, nullptr);
    if (!text || !its)
        return false;
    for (uint16_t opcode : deletion ? review::kDeletionMarks : review::kInsertionMarks) {
        uint32_t ours = 0;
        uint32_t theirs = 0;
        if (!DocHelper::GetSPRMValue(text->m_pSPRMs, opcode, &ours)
            || !DocHelper::GetSPRMValue(its->m_pSPRMs, opcode, &theirs) || ours != theirs)
            return false;
    }
    return true;
}

void DOCDocument::ResolveRevision(uint32_t cp, uint32_t length, bool deletion, bool removeText, const char* what)
{
    if (!length)
        return;
    if (!CanMirrorText() || cp > m_cpFullTextLength || length > m_cpFullTextLength - cp) {
        MarkUnmirrored(std::string(what) + " at a place the records do not hold");
        return;
    }
    // A paragraph inserted or deleted whole carries the change on a mark
    // beside its text (its own, or the one before it that the new paragraph
    // split off), which the model does not show: that mark is a plain one
    // once the change is taken or undone.
    const bool before = cp > 0 && MarkHoldsRevision(cp - 1, cp, deletion);
    const bool after = MarkHoldsRevision(cp + length, cp + length - 1, deletion);
    uint32_t from = before ? cp - 1 : cp;
    uint32_t count = length + (before ? 1 : 0) + (after ? 1 : 0);
    if (removeText) {
        // The change's text goes, as any deletion: its runs, notes and
        // ranges.
        DeleteContent(cp, length);
        count -= length;
    }
    if (count)
        RemoveRevisionMarks(from, count, deletion, what);
}

void DOCDocument::RejectTrackDeleteContentChange(Object*, uint32_t cp, uint32_t length)
{
    ResolveRevision(cp, length, true, false, "a rejected deletion");
}

void DOCDocument::AcceptTrackInsertTextChange(Object*, uint32_t cp, uint32_t length)
{
    ResolveRevision(cp, length, false, false, "an accepted insertion");
}

void DOCDocument::AcceptTrackDeleteContentChange(Object*, uint32_t cp, uint32_t length)
{
    ResolveRevision(cp, length, true, true, "an accepted deletion");
}

void DOCDocument::RejectTrackInsertTextChange(Object*, uint32_t cp, uint32_t length)
{
    ResolveRevision(cp, length, false, true, "a rejected insertion");
}

void DOCDocument::EditNotHeld(const char* what)
{
    MarkUnmirrored(what ? what : "an edit");
}

} // namespace kelmo
