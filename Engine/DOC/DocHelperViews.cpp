// What the table-stream structures say, for views of a file's records:
// the font names, the lists with their levels and overrides, the bookmark,
// comment-author and revision-author names, the comment extras, the field
// characters of each story and the DOP. Each comes from its structure's
// class; a structure kept raw because it did not read whole gives what its
// class read up to there.

#include "Engine/DOC/DocHelper.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/DOC/STTB_FontTable.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

// The pair's structure: the one kept, or what its class reads of the raw
// bytes (a failed read keeps the entries read before it).
template <typename Structure> RefPtr<Structure> StructureOf(const DOCDocument& document, uint32_t index)
{
    if (RefPtr<DOCTableStructure> kept = DocHelper::GetStructure(document, index))
        return RefPtr<Structure>(dynamic_cast<Structure*>(kept.get()));
    const GenericUnknown* block = index < document.m_pRawBlocks.size() ? document.m_pRawBlocks[index].get() : nullptr;
    RefPtr<DOCTableStructure> typed = DOCTableStructure::CreateForPair(index);
    auto* structure = dynamic_cast<Structure*>(typed.get());
    if (!block || !structure)
        return nullptr;
    Ref<MemoryInputStream> view
        = MemoryInputStream::Create(block->m_pData.data(), static_cast<uint32_t>(block->m_pData.size()));
    try {
        structure->Read(*view);
    } catch (const EngineException&) {
    }
    return RefPtr<Structure>(structure);
}

std::vector<std::u16string> Strings(const DOCDocument& document, uint32_t index)
{
    std::vector<std::u16string> out;
    if (RefPtr<DOCStringTable> table = StructureOf<DOCStringTable>(document, index)) {
        for (uint32_t i = 0; i < table->GetEntryCount(); ++i)
            out.push_back(table->GetString(i));
    }
    return out;
}

// fExpShRtn of the first options word.
constexpr uint16_t kExpShRtn = 1u << 13;

constexpr uint32_t kFieldTables[] = { FIB::kPlcffldMom, FIB::kPlcffldHdr, FIB::kPlcffldFtn, FIB::kPlcffldAtn,
    FIB::kPlcffldEdn, FIB::kPlcffldTxbx, FIB::kPlcffldHdrTxbx };

DOCRecordViews::Level LevelView(const LVL& level)
{
    return { level.lvlf.iStartAt, level.lvlf.nfc, level.xst, static_cast<uint8_t>(level.lvlf.m_ucFlags & 0x03),
        level.lvlf.ixchFollow, level.grpprlPapx, level.grpprlChpx };
}

} // namespace

DOCRecordViews DocHelper::GetRecordViews(const DOCDocument& document)
{
    DOCRecordViews views;
    if (RefPtr<STTB_FontTable> fonts = StructureOf<STTB_FontTable>(document, FIB::kSttbfffn)) {
        for (const Ref<FontTableEntry>& font : fonts->m_pEntries)
            views.fonts.push_back(font->GetName());
    }
    if (RefPtr<PlfLst> lists = StructureOf<PlfLst>(document, FIB::kPlfLst)) {
        for (const LSTF& lstf : lists->rgLstf) {
            DOCRecordViews::List list;
            list.lsid = lstf.lsid;
            list.simple = lstf.fSimpleList();
            for (const LVL& level : lstf.levels)
                list.levels.push_back(LevelView(level));
            views.lists.push_back(std::move(list));
        }
        // A list table kept raw: its levels as the bytes after it say.
        if (!lists->m_bLevelsRead && document.m_pListLevels_) {
            const std::vector<uint8_t>& bytes = document.m_pListLevels_->m_pData;
            Ref<MemoryInputStream> levels
                = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
            try {
                for (DOCRecordViews::List& list : views.lists) {
                    for (uint32_t i = 0; i < (list.simple ? 1u : 9u); ++i) {
                        LVL level;
                        level.Read(*levels);
                        list.levels.push_back(LevelView(level));
                    }
                }
            } catch (const EngineException&) {
            }
        }
    }
    if (RefPtr<PlfLfo> overrides = StructureOf<PlfLfo>(document, FIB::kPlfLfo)) {
        for (size_t i = 0; i < overrides->rgLfo.size(); ++i) {
            DOCRecordViews::Override entry;
            entry.lsid = overrides->rgLfo[i].lsid;
            if (i < overrides->rgLfoData.size()) {
                for (const LFOLVL& level : overrides->rgLfoData[i].rgLfoLvl) {
                    entry.levels.push_back({ level.iLvl(), level.fStartAt(), level.iStartAt, level.fFormatting(), {} });
                    if (level.fFormatting() && level.lvl)
                        entry.levels.back().replacement = LevelView(*level.lvl);
                }
            }
            views.overrides.push_back(std::move(entry));
        }
    }
    views.bookmarks = Strings(document, FIB::kSttbfbkmk);
    views.revisionAuthors = Strings(document, FIB::kSttbfRMark);
    if (RefPtr<GrpXstAtnOwners> authors = StructureOf<GrpXstAtnOwners>(document, FIB::kGrpXstAtnOwners))
        views.commentAuthors = authors->m_pAuthors;
    if (RefPtr<PlcfandRef> references = StructureOf<PlcfandRef>(document, FIB::kPlcfandRef)) {
        for (const ATRDPre10& reference : references->m_pElements)
            views.commentReferences.push_back({ reference.xstUsrInitl.GetString(), reference.ibst });
    }
    if (RefPtr<AtrdExtra> extra = StructureOf<AtrdExtra>(document, FIB::kAtrdExtra)) {
        for (const ATRDPost10& entry : extra->commentTree)
            views.commentExtras.push_back({ entry.dttm, entry.cDepth });
    }
    for (uint32_t pair : kFieldTables) {
        RefPtr<PLC_FLD> fields = StructureOf<PLC_FLD>(document, pair);
        if (!fields || fields->m_pElements.empty())
            continue;
        std::vector<DOCRecordViews::FieldMark> marks;
        for (size_t i = 0; i < fields->m_pElements.size(); ++i)
            marks.push_back({ fields->m_pCPs[i], fields->m_pElements[i].GetCharacter() });
        views.fieldMarks.emplace_back(FIB::kPairNames[pair], std::move(marks));
    }
    if (RefPtr<DOP> dop = StructureOf<DOP>(document, FIB::kDop); dop && dop->m_ulDOPLength) {
        views.dopSize = dop->m_ulDOPLength;
        views.dxaTab = dop->m_pDOP.dxaTab;
        views.facingPages = dop->m_pDOP.fFacingPages();
        views.revMarking = dop->m_pDOP.fRevMarking();
        views.paragraphSpacesAdded
            = dop->m_ulDOPLength < DOP2000::kLength || dop->m_pDOP.pCopts.fDontUseHTMLParagraphAutoSpacing();
        views.linesBeforeBreaksJustified = dop->m_pDOP.pCopts60.m_usWord & kExpShRtn;
        views.dopEditions = dop->GetEditionLines();
    } else if (std::optional<std::vector<uint8_t>> bytes = GetBlockBytes(document, FIB::kDop)) {
        views.dopSize = static_cast<uint32_t>(bytes->size());
        views.dxaTab = bytes->size() >= 12 ? static_cast<uint32_t>((*bytes)[10] | (*bytes)[11] << 8) : 0;
        views.facingPages = !bytes->empty() && ((*bytes)[0] & 1);
        // The flag dword follows the first two words.
        views.revMarking = bytes->size() >= 6 && ((*bytes)[5] & 0x80);
        // fDontUseHTMLParagraphAutoSpacing: bit 2 of the options' dword at 512.
        views.paragraphSpacesAdded = bytes->size() < DOP2000::kLength || ((*bytes)[512] & 4);
        // The first options word follows the flag dword.
        views.linesBeforeBreaksJustified = bytes->size() < 10 || (((*bytes)[8] | (*bytes)[9] << 8) & kExpShRtn);
    }
    return views;
}

} // namespace kelmo
