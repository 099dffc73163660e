/*
 * Reads the body of a binary document tag and picks the record type for each item of the tag list.
 * The body is read in stages that share the stream's offset: one look-ahead takes the name, the
 * version in that name chooses an extension to read the data block, and a last look-ahead covers
 * what remains. When no extension fits, or the chosen one does not read, the same bytes are read
 * again as a blob.
 */
#include "Engine/PPT/PPTDocumentTags.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/PPT/PPTLookAhead.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

// The four extension types share one record type, 0x138B, so the version from the tag's name has
// to tell them apart. Null means that no extension applies.
RefPtr<PPTRecordBase> MakeDocExtension(int version)
{
    switch (version) {
    case 9:
        return PP9DocBinaryTagExtension::Create();
    case 10:
        return PP10DocBinaryTagExtension::Create();
    case 11:
        return PP11DocBinaryTagExtension::Create();
    case 12:
        return PP12DocBinaryTagExtension::Create();
    default:
        return nullptr;
    }
}

// Reads the one record at the stream's position, within length bytes.
bool TakeOne(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t length, PPTRecordBase& record)
{
    PPTLookAhead ahead(stream, helper, length);
    bool ok = ahead.Take(record);
    ahead.Stop();
    return ok;
}

} // namespace

bool DocProgBinaryTagContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    data = nullptr;
    // Fixed before anything is read, because later lengths are measured back from it. With the
    // body at 100 and recLen 60, end is 160; if the name record takes 24 bytes, the data step gets
    // 160 - 124 = 36.
    uint32_t end = stream->GetOffset() + rh_.recLen;
    bool hasData = false;
    {
        PPTLookAhead ahead(stream, helper, rh_.recLen);
        if (!ahead.Is(TagNameAtom::kRecType) || !ahead.Take(*tagNameAtom))
            return false;
        hasData = ahead.Is(BinaryTagDataBlob::kRecType);
        ahead.Stop();
    }
    if (hasData) {
        uint32_t at = stream->GetOffset();
        RefPtr<PPTRecordBase> extension = MakeDocExtension(PPTBinaryTagVersion(tagNameAtom->m_str.GetText()));
        bool read = false;
        if (extension) {
            // An exception while reading the extension counts as a failed read, so it leads to the
            // blob instead of ending the tag's read.
            try {
                read = TakeOne(stream, helper, end - at, *extension);
            } catch (const EngineException&) {
                read = false;
            }
        }
        if (read) {
            data = extension;
        } else {
            // Another name's data, or an extension's that does not read as
            // its records: kept whole.
            if (extension) {
                if (auto* state = PPTReadWriteHelper::From(helper))
                    state->Note("kept the data of a document tag at offset " + std::to_string(at)
                        + " whole: it does not read as its version's records");
            }
            // A failed extension may have left the stream anywhere in the data, so the blob must
            // start again from the data's header.
            stream->SetOffset(at);
            Ref<BinaryTagDataBlob> blob = BinaryTagDataBlob::Create();
            if (!TakeOne(stream, helper, end - at, *blob))
                return false;
            data = blob;
        }
    }
    PPTLookAhead rest(stream, helper, end - stream->GetOffset());
    return FinishRead(rest);
}

void DocProgBinaryTagContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(tagNameAtom.get());
    slots.push_back(data.get());
}

bool DocProgTagsSubContainerOrAtom::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    if (rh_.recType == ProgStringTagContainer::kRecType)
        m_pContainedItem_ = ProgStringTagContainer::Create();
    else if (rh_.recType == DocProgBinaryTagContainer::kRecType)
        m_pContainedItem_ = DocProgBinaryTagContainer::Create();
    else
        return KeepUnlistedItem(helper);
    return true;
}

} // namespace kelmo
