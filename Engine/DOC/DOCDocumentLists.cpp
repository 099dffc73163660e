// The list edits of the record model: paragraphs put in a list by their
// list format override (sprmPIlfo), and the DOC list of a model list level
// group made the first time one of its paragraphs is written: an LSTF with
// nine levels, an LFO, and their entries in the list names and the list
// styles record.

#include "Engine/DOC/DOCDocument.h"

#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DOCWriterWalks.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/LowLevelDOCDocumentList.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/DOC/SmallRecords.h"
#include "Engine/Document/Lists/DocumentListInfo.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace lists {

constexpr uint16_t sprmPDxaLeft80 = 0x840F;
constexpr uint16_t sprmPDxaLeft180 = 0x8411;
constexpr uint16_t sprmPDxaLeft = 0x845E;
constexpr uint16_t sprmPDxaLeft1 = 0x8460;
constexpr uint16_t sprmPChgTabsPapx = 0xC60D;
constexpr uint16_t sprmPIlfo = 0x460B;
constexpr uint16_t sprmPIlvl = 0x260A;
constexpr uint16_t sprmCPbiIBullet = 0x6887;

// The model's bullet list type.
constexpr int32_t kBullet = 2;
constexpr uint8_t kBulletNFC = 23;
constexpr uint8_t kNoNumberNFC = 255;
// Built-in style identifiers of the list styles.
constexpr uint16_t kStiListBullet = 49;
constexpr uint16_t kStiNoList = 107;
// The istds of the list styles in the style sheet a new file gets.
constexpr uint16_t kNewBulletListIstd = 30;
constexpr uint16_t kNewNoListIstd = 12;
constexpr uint16_t kIstdNil = 0x0FFF;
// sprmPIlfo values from 0xF801 up do not name an LFO.
constexpr size_t kMaxLFOs = 0x07FE;

int16_t Twips(double inches)
{
    const double twips = std::round(inches * 1440);
    return static_cast<int16_t>(std::isfinite(twips) ? std::clamp(twips, -32768.0, 32767.0) : 0);
}

uint16_t Word(int16_t value)
{
    return static_cast<uint16_t>(value);
}

// The structure of a pair of the table stream as its class, made when the
// file has none; none when the pair is kept only as bytes.
template <typename T> T* TypedPair(DOCDocument& document, uint32_t pair, const std::function<Ref<T>()>& make)
{
    if (pair < document.m_pStructures.size() && document.m_pStructures[pair])
        return dynamic_cast<T*>(document.m_pStructures[pair].get());
    if (pair < document.m_pRawBlocks.size() && document.m_pRawBlocks[pair])
        return nullptr;
    if (!make)
        return nullptr;
    const size_t pairs = std::max<size_t>(document.m_pFIB->GetPairCount(), pair + 1);
    if (document.m_pStructures.size() < pairs)
        document.m_pStructures.resize(pairs);
    if (document.m_pRawBlocks.size() < pairs)
        document.m_pRawBlocks.resize(pairs);
    Ref<T> made = make();
    T* held = made.get();
    document.m_pStructures[pair] = std::move(made);
    return held;
}

// The first istd of a style sheet entry with that built-in identifier.
uint16_t FindSti(const DOCDocument& document, uint16_t sti)
{
    const size_t slots = std::min<size_t>(document.m_pSTDs.size(), kIstdNil);
    for (size_t istd = 0; istd < slots; ++istd) {
        const DOC_STD* entry = document.m_pSTDs[istd].get();
        if (entry && entry->GetSti() == sti)
            return static_cast<uint16_t>(istd);
    }
    return kIstdNil;
}

} // namespace lists

// ---- Value mappings ----

uint8_t DocHelper1::ListTypeToNFC(int32_t type)
{
    // By model list type, 1 to 63.
    static constexpr uint8_t kNFCs[63] = { 255, 23, 12, 20, 48, 46, 0, 6, 9, 37, 39, 38, 25, 0, 0, 18, 28, 26, 27, 14,
        19, 15, 22, 0, 24, 45, 47, 8, 50, 52, 51, 49, 10, 29, 34, 30, 31, 32, 13, 21, 11, 17, 16, 42, 41, 44, 43, 4, 2,
        57, 5, 7, 58, 59, 33, 35, 36, 55, 53, 54, 3, 1, 56 };
    return type >= 1 && type <= 63 ? kNFCs[type - 1] : 0;
}

uint8_t DocHelper1::NumberAlignmentToJC(int32_t alignment)
{
    switch (alignment) {
    case 1:
        return 2;
    case 3:
        return 1;
    default:
        return 0;
    }
}

std::u16string DocHelper1::ListLevelFormatToXST(std::u16string_view format)
{
    std::u16string xst;
    xst.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] >= u'1' && format[i + 1] <= u'9') {
            xst.push_back(static_cast<char16_t>(format[i + 1] - u'1'));
            ++i;
        } else {
            xst.push_back(format[i]);
        }
    }
    return xst;
}

// ---- Lists ----

bool DOCDocument::BuildListLevel(const ListLevelStyleBase& style, LVL& level)
{
    const int32_t type = style.GetListType();
    LVLF& lvlf = level.lvlf;
    lvlf.iStartAt = static_cast<int32_t>(std::min<uint32_t>(style.GetStartAt(), INT32_MAX));
    lvlf.nfc = DocHelper1::ListTypeToNFC(type);
    lvlf.m_ucFlags = static_cast<uint8_t>((lvlf.m_ucFlags & ~0x07)
        | DocHelper1::NumberAlignmentToJC(style.GetNumberAlignment()) | (style.GetIsLegal() ? 0x04 : 0));
    const String* format = style.GetFormat();
    level.xst = format && format->Length() ? DocHelper1::ListLevelFormatToXST(format->View()) : std::u16string();
    // Where each level number stands in the text, from 1: a reader puts
    // the numbers there.
    std::fill(std::begin(lvlf.rgbxchNums), std::end(lvlf.rgbxchNums), 0);
    size_t places = 0;
    for (size_t i = 0; type != lists::kBullet && i < level.xst.size() && i < 255 && places < 9; ++i) {
        if (level.xst[i] < 9)
            lvlf.rgbxchNums[places++] = static_cast<uint8_t>(i + 1);
    }
    const int16_t indentAt = lists::Twips(style.GetIndentAt());
    const int16_t alignedAt = lists::Twips(style.GetAlignedAt());
    lvlf.SetIndentSav(true);
    lvlf.dxaIndentSav = -static_cast<int32_t>(alignedAt);
    if (const uint32_t restart = style.GetLevelRestart()) {
        lvlf.m_ucFlags |= 0x08;
        lvlf.ilvlRestartLim = static_cast<uint8_t>(std::min<uint32_t>(restart - 1, 255));
    }
    DocHelper::AddSPRM(level.grpprlPapx, lists::sprmPDxaLeft80, lists::Word(indentAt));
    DocHelper::AddSPRM(level.grpprlPapx, lists::sprmPDxaLeft180, lists::Word(alignedAt));
    DocHelper::AddSPRM(level.grpprlPapx, lists::sprmPDxaLeft, lists::Word(indentAt));
    DocHelper::AddSPRM(level.grpprlPapx, lists::sprmPDxaLeft1, lists::Word(alignedAt));
    const TabInfo* tabs = style.GetTabInfo();
    if (tabs && tabs->GetTabStops() && !tabs->GetTabStops()->empty()) {
        std::vector<uint8_t> bytes;
        if (!TabsOperand(tabs, bytes))
            return false;
        DocHelper::AddSPRMBytes(level.grpprlPapx, lists::sprmPChgTabsPapx, bytes);
    }
    // The number's own look, written as a run's would be (fonts the table
    // lacks are added to it).
    if (const auto* own = dynamic_cast<const DocumentListLevelStyle*>(&style)) {
        if (const CharacterStyle* look = own->GetNumberCharacterStyle_()) {
            std::vector<Ref<CHPX>> unused;
            CHPXDocumentIterator1 walk(unused, 0, m_bUnicodeText, nullptr);
            walk.SetDOCDocument(this);
            walk.AddCharacterProperties(level.grpprlChpx, *look);
        }
    }
    DocHelper::AddSPRM(level.grpprlChpx, lists::sprmCPbiIBullet, 0);
    return true;
}

RefPtr<Object> DOCDocument::CreateList(DocumentListLevelGroup& group)
{
    PlfLst* plfLst = lists::TypedPair<PlfLst>(*this, FIB::kPlfLst, [] {
        Ref<PlfLst> made = PlfLst::Create();
        made->m_bLevelsRead = true;
        return made;
    });
    PlfLfo* plfLfo = plfLst ? lists::TypedPair<PlfLfo>(*this, FIB::kPlfLfo, [] { return PlfLfo::Create(); }) : nullptr;
    if (!plfLst || !plfLfo || !plfLst->m_bLevelsRead) {
        MarkUnmirrored("a new list in list tables that did not read");
        return nullptr;
    }
    if (plfLfo->rgLfo.size() >= lists::kMaxLFOs || plfLst->rgLstf.size() >= 0x7FFF
        || plfLfo->rgLfoData.size() != plfLfo->rgLfo.size()) {
        MarkUnmirrored("a new list where the list tables hold no more");
        return nullptr;
    }
    // One more than every list id in use, so that the new one names no
    // other list.
    uint64_t lsid = 1;
    for (const LFO& lfo : plfLfo->rgLfo)
        lsid = std::max<uint64_t>(lsid, uint64_t(lfo.lsid) + 1);
    for (const LSTF& lstf : plfLst->rgLstf)
        lsid = std::max<uint64_t>(lsid, uint64_t(lstf.lsid) + 1);
    if (lsid > UINT32_MAX) {
        MarkUnmirrored("a new list where every list id is taken");
        return nullptr;
    }
    LSTF lstf;
    lstf.lsid = static_cast<uint32_t>(lsid);
    lstf.SetSimpleList(false);
    lstf.SetHybrid(true);
    // Nine levels always; a level the group lacks repeats the one before.
    const ListLevelStyleBase* last = nullptr;
    for (uint32_t n = 0; n < 9; ++n) {
        if (const ListLevelStyleBase* style = group.GetListLevelStyleAt(n))
            last = style;
        LVL level;
        if (!last || !BuildListLevel(*last, level)) {
            MarkUnmirrored("a list level the records cannot hold");
            return nullptr;
        }
        lstf.levels.push_back(std::move(level));
    }
    const bool bulleted = group.GetListLevelStyleAt(0) && group.GetListLevelStyleAt(0)->GetListType() == lists::kBullet;
    LFO lfo;
    lfo.lsid = lstf.lsid;
    plfLfo->rgLfo.push_back(lfo);
    plfLfo->rgLfoData.push_back({});
    plfLst->rgLstf.push_back(std::move(lstf));
    const auto ilst = static_cast<uint16_t>(plfLst->rgLstf.size() - 1);
    // The names are by list: one (empty) for the new one, where the file
    // keeps them.
    if (auto* names = lists::TypedPair<DOCStringTable>(*this, FIB::kSttbListNames, nullptr))
        names->m_entries.resize(plfLst->rgLstf.size());
    // The style that defines the list: the sheet's own list style.
    uint16_t istdList = lists::kIstdNil;
    if (m_bBuiltFromModel_)
        istdList = bulleted ? lists::kNewBulletListIstd : lists::kNewNoListIstd;
    else
        istdList = lists::FindSti(*this, bulleted ? lists::kStiListBullet : lists::kStiNoList);
    if (auto* records = lists::TypedPair<DofrhList>(*this, FIB::kRgdofr, [] { return DofrhList::Create(); })) {
        auto found = std::find_if(records->m_pDofrhs.begin(), records->m_pDofrhs.end(),
            [](const DofrhList::Record& record) { return record.type == DofrRglstsf::kType; });
        if (found == records->m_pDofrhs.end())
            found = records->m_pDofrhs.insert(records->m_pDofrhs.end(), DofrhList::Record {});
        found->lists.rglstsf.push_back(Lstsf::init(ilst, istdList, false));
    }
    Ref<LowLevelDOCDocumentList> link
        = LowLevelDOCDocumentList::Create(static_cast<uint16_t>(plfLfo->rgLfo.size()), static_cast<uint32_t>(lsid));
    group.SetLowLevelDocumentList(link.get());
    return link;
}

void DOCDocument::SetParagraphList(uint32_t cp, uint32_t count, const Object* listInfo)
{
    const auto* info = dynamic_cast<const DocumentListInfo*>(listInfo);
    if (!info) {
        MarkUnmirrored("a paragraph put in a list without its list information");
        return;
    }
    DocumentListLevelGroup* group = info->GetListLevelGroup_();
    // A list not yet bound to the document's lists (none, or a shared
    // default) is written again once the model binds it.
    if (!group || group->IsTemplate())
        return;
    auto* link = dynamic_cast<LowLevelDOCDocumentList*>(group->GetLowLevelDocumentList());
    if (!link) {
        CreateList(*group);
        link = dynamic_cast<LowLevelDOCDocumentList*>(group->GetLowLevelDocumentList());
        if (!link)
            return;
    }
    SetParagraphProperty(cp, count, lists::sprmPIlfo, link->m_Ilfo);
    OrderListModifiers(cp, count);
    // A file's own style sheet gives istd 30 no meaning: its paragraphs
    // keep their style.
    if (m_bBuiltFromModel_)
        SetParagraphISTD(cp, count, lists::kNewBulletListIstd);
}

void DOCDocument::OrderListModifiers(uint32_t cp, uint32_t count)
{
    ParagraphRange(cp, count);
    // A reader takes the list when it meets sprmPIlfo, at the level read
    // so far: the level goes first.
    ForRunsOfRange(*m_pPAPXFKPs_, cp, count, [](PX& run) {
        SPRMList& modifiers = run.m_pSPRMs;
        auto at = [&](uint16_t opcode) {
            return std::find_if(modifiers.begin(), modifiers.end(),
                [opcode](const Ref<SPRM>& one) { return one->m_usOpCode == opcode; });
        };
        auto list = at(lists::sprmPIlfo);
        auto level = at(lists::sprmPIlvl);
        if (list == modifiers.end() || level == modifiers.end() || level < list)
            return;
        Ref<SPRM> moved = *level;
        modifiers.erase(level);
        modifiers.insert(at(lists::sprmPIlfo), std::move(moved));
    });
}

bool DOCDocument::GetListIsNumbered(uint32_t ilfo) const
{
    auto typed = [this](uint32_t pair) { return pair < m_pStructures.size() ? m_pStructures[pair].get() : nullptr; };
    const auto* plfLfo = dynamic_cast<const PlfLfo*>(typed(FIB::kPlfLfo));
    const auto* plfLst = dynamic_cast<const PlfLst*>(typed(FIB::kPlfLst));
    if (!plfLfo || !plfLst || ilfo < 1 || ilfo > plfLfo->rgLfo.size())
        return false;
    // The list's first level says it: the list styles record names a
    // style of the file's own sheet, which tells nothing of the kind.
    const LSTF* lstf = plfLst->FindLSTF(plfLfo->rgLfo[ilfo - 1].lsid);
    if (!lstf || lstf->levels.empty())
        return false;
    const uint8_t nfc = lstf->levels.front().lvlf.nfc;
    return nfc != lists::kBulletNFC && nfc != lists::kNoNumberNFC;
}

} // namespace kelmo
