// What the kept table-stream blocks say, for views of a file's records:
// the font names, the lists with their levels, the bookmark, comment-author
// and revision-author names. Each is read from a block's own bytes; a block
// that does not read gives what it held up to there.

#include "Engine/DOC/DocHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/STTB.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

namespace {

const GenericUnknown* BlockOf(const DOCDocument& document, uint32_t index)
{
    return index < document.m_pRawBlocks.size() ? document.m_pRawBlocks[index].get() : nullptr;
}

Ref<MemoryInputStream> StreamOf(const std::vector<uint8_t>& bytes)
{
    return MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The pair indexes of the string tables the view names.
constexpr uint32_t kSttbfBkmk = 21;
constexpr uint32_t kGrpXstAtnOwners = 36;
constexpr uint32_t kSttbfRMark = 51;

std::vector<std::u16string> Strings(const DOCDocument& document, uint32_t index)
{
    std::vector<std::u16string> out;
    const GenericUnknown* block = BlockOf(document, index);
    if (!block)
        return out;
    Ref<MemoryInputStream> stream = StreamOf(block->m_pData);
    Ref<GenericSTTB> table = GenericSTTB::init();
    try {
        table->Read(*stream);
    } catch (const EngineException&) {
    }
    for (const Ref<StringTableEntry>& entry : table->m_pEntries)
        out.push_back(entry->m_psString);
    return out;
}

} // namespace

DOCRecordViews DocHelper::GetRecordViews(const DOCDocument& document)
{
    DOCRecordViews views;
    // Fonts: a 1-byte cbFfnM1, 39 fixed bytes, then the name to its 0.
    if (const GenericUnknown* block = BlockOf(document, FIB::kSttbfffn)) {
        Ref<MemoryInputStream> s = StreamOf(block->m_pData);
        try {
            uint32_t count = MobileHelper::ReadUShortX(s.get());
            if (count == 0xFFFF)
                count = MobileHelper::ReadUShortX(s.get());
            MobileHelper::ReadUShortX(s.get());
            for (uint32_t i = 0; i < count && s->GetBytesRemaining(); ++i) {
                const uint32_t cb = MobileHelper::ReadByteX(s.get());
                const uint32_t start = s->GetOffset();
                if (cb > s->GetBytesRemaining() || cb < 39)
                    break;
                std::u16string name;
                s->SetOffset(start + 39);
                while (s->GetOffset() + 2 <= start + cb) {
                    const char16_t c = MobileHelper::ReadUShortX(s.get());
                    if (!c)
                        break;
                    name.push_back(c);
                }
                views.fonts.push_back(std::move(name));
                s->SetOffset(start + cb);
            }
        } catch (const EngineException&) {
        }
    }
    // Lists: the LSTFs of the PlfLst, then their levels after it.
    if (const GenericUnknown* block = BlockOf(document, FIB::kPlfLst)) {
        Ref<MemoryInputStream> s = StreamOf(block->m_pData);
        try {
            const int16_t cLst = static_cast<int16_t>(MobileHelper::ReadUShortX(s.get()));
            const uint32_t lists
                = cLst <= 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(cLst), (block->GetLength() - 2) / 28);
            for (uint32_t i = 0; i < lists; ++i) {
                DOCRecordViews::List list;
                s->SetOffset(2 + 28 * i);
                list.lsid = MobileHelper::ReadUIntX(s.get());
                s->SetOffset(2 + 28 * i + 26);
                list.simple = MobileHelper::ReadByteX(s.get()) & 1;
                views.lists.push_back(list);
            }
        } catch (const EngineException&) {
        }
        if (document.m_pListLevels_) {
            Ref<MemoryInputStream> levels = StreamOf(document.m_pListLevels_->m_pData);
            try {
                for (DOCRecordViews::List& list : views.lists) {
                    for (int level = 0; level < (list.simple ? 1 : 9); ++level) {
                        const uint32_t at = levels->GetOffset();
                        DOCRecordViews::Level lvl;
                        lvl.start = static_cast<int32_t>(MobileHelper::ReadUIntX(levels.get()));
                        lvl.nfc = MobileHelper::ReadByteX(levels.get());
                        levels->SetOffset(at + 24);
                        const uint32_t chpx = MobileHelper::ReadByteX(levels.get());
                        const uint32_t papx = MobileHelper::ReadByteX(levels.get());
                        levels->SetOffset(at + 28 + chpx + papx);
                        const uint32_t cch = MobileHelper::ReadUShortX(levels.get());
                        if (2 * cch > levels->GetBytesRemaining())
                            EngineException::RaiseReadError();
                        for (uint32_t k = 0; k < cch; ++k)
                            lvl.text.push_back(MobileHelper::ReadUShortX(levels.get()));
                        list.levels.push_back(std::move(lvl));
                    }
                }
            } catch (const EngineException&) {
            }
        }
    }
    views.bookmarks = Strings(document, kSttbfBkmk);
    views.revisionAuthors = Strings(document, kSttbfRMark);
    // Comment authors: Xsts one after another.
    if (const GenericUnknown* block = BlockOf(document, kGrpXstAtnOwners)) {
        Ref<MemoryInputStream> s = StreamOf(block->m_pData);
        try {
            while (s->GetBytesRemaining() >= 2) {
                Ref<Xst> xst = Xst::init();
                if (!xst->Read(*s))
                    break;
                views.commentAuthors.push_back(xst->rgtchar);
            }
        } catch (const EngineException&) {
        }
    }
    return views;
}

} // namespace kelmo
