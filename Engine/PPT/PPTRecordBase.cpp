/*
 * Reads, writes, compares and traverses PPT records, holding on to bytes that no field accounts
 * for. Children a container did not take become blob records in its unknown list, and body bytes
 * left after a closed record's fields become its rest; the write helpers put both back.
 * WriteToStream writes a header and body, then measures the body to settle recLen. A
 * VariableTypePPTRecord hands its body to the one item it contains, passing its header down on a
 * read and taking the item's back on a write.
 */
#include "Engine/PPT/PPTRecordBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Platform/Foundation/Exception.h"

#include <cstdio>
#include <cstring>

namespace kelmo {

namespace {

bool WriteBytes(BaseBinaryOutputStream* stream, std::span<const uint8_t> bytes)
{
    // An empty span succeeds without a write, since its data pointer may be null.
    return bytes.empty() || MobileHelper::WriteData(stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size()));
}

} // namespace

constinit thread_local bool PPTCheckingRead::t_bOpen = false;

bool PPTRecordBase::ReadHeader(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    m_ulReadOffset = stream->GetOffset();
    return rh_.Read(stream);
}

bool PPTRecordBase::WriteHeader(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return rh_.Write(stream);
}

bool PPTRecordBase::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    uint32_t p0 = stream->CurrentPosition();
    bool ok = WriteHeader(stream, helper);
    // Copied before the body is written because WriteBody may itself change the header, as
    // VariableTypePPTRecord does; the comparison below then catches such a change as well as a new
    // length.
    const decltype(rh_) written = rh_;
    uint32_t p1 = stream->CurrentPosition();
    ok = ok && WriteBody(stream, helper);
    uint32_t p2 = stream->CurrentPosition();
    rh_.recLen = CalculateBodyLength(p2 - p1);
    if (!ok)
        return false;
    // Nearly every record's header is right the first time: the patch is
    // written only when the header changed. (WriteHeader writes rh_ alone
    // in the classes that take this write; a record whose header is another
    // record's, as a binary tag's, writes itself.)
    if (rh_.Match(written))
        return true;
    // The position returns to the body's end so that the next record follows it instead of
    // overwriting it.
    return stream->SetPosition(p0) && WriteHeader(stream, helper) && stream->SetPosition(p2);
}

bool PPTRecordBase::SkipToEndOfRecord(
    BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start, uint32_t length)
{
    // Each kept child must lie whole inside the body; the walk ends at the
    // body's end without reading the header of what follows.
    while (true) {
        // With length 20, a child of recLen 4 takes 12 bytes with its header and leaves 8. A
        // second child of recLen 0 then ends the walk exactly, while recLen 1 fails it.
        uint32_t consumed = stream->GetOffset() - start;
        if (consumed >= length)
            return consumed == length;
        uint32_t left = length - consumed;
        if (left < kHeaderLength)
            return false;
        RecordHeader header;
        header.Read(stream);
        if (header.recLen > left - kHeaderLength)
            return false;
        Ref<PPTBlobRecordBase> kept = PPTBlobRecordBase::Create(header.recVer, header.recInstance, header.recType);
        kept->SetupHeader(header);
        // The header was read here and not through ReadHeader, so the offset where it began has to
        // be set by hand.
        kept->m_ulReadOffset = start + consumed;
        if (!kept->ReadBody(stream, helper))
            return false;
        Kept().unknown.push_back(std::move(kept));
    }
}

PPTRecordBase::KeptBytes& PPTRecordBase::Kept()
{
    // Allocated on first use, so a record with nothing to keep carries only a null pointer.
    if (!m_pKept)
        m_pKept = std::make_unique<KeptBytes>();
    return *m_pKept;
}

const std::vector<Ref<PPTBlobRecordBase>>& PPTRecordBase::NoUnknownRecords() noexcept
{
    static const std::vector<Ref<PPTBlobRecordBase>> none;
    return none;
}

uint32_t PPTRecordBase::GetUnknownRecordsLength()
{
    uint32_t total = 0;
    for (const Ref<PPTBlobRecordBase>& record : GetUnknownRecords())
        total += record->GetLength();
    return total;
}

bool PPTRecordBase::WriteUnknownRecords(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    for (const Ref<PPTBlobRecordBase>& record : GetUnknownRecords()) {
        if (!record->WriteToStream(stream, helper))
            return false;
    }
    return true;
}

void PPTRecordBase::Traverse(OfficeBinaryTraverserBase* traverser)
{
    traverser->RecordStart(this);
    DoTraverse(traverser);
    traverser->RecordEnd(this);
}

bool PPTRecordBase::Match(const PPTRecordBase* other) const
{
    // Compares headers alone and never matches null; derived classes add their own contents to
    // this.
    return other && rh_.Match(other->rh_);
}

void PPTRecordBase::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    for (const Ref<PPTBlobRecordBase>& record : GetUnknownRecords())
        children.push_back(record.get());
}

bool PPTRecordBase::KeepRestOfBodySlowly(BaseBinaryInputStream* stream, uint32_t bodyStart)
{
    // Fields that read past recLen fail the record. Otherwise the surplus is kept: a recLen of 12
    // with 8 bytes of fields keeps 4.
    uint32_t consumed = stream->GetOffset() - bodyStart;
    if (consumed > rh_.recLen)
        return false;
    // Nearly every record's fields fill its body.
    if (consumed == rh_.recLen) {
        // Drops the surplus of an earlier read, which a record read again would otherwise write
        // after its new fields.
        if (m_pKept)
            m_pKept->rest = SharedBytes();
        return true;
    }
    SharedBytes rest = SharedBytes::Read(*stream, rh_.recLen - consumed);
    if (!rest.empty())
        Kept().rest = std::move(rest);
    else if (m_pKept)
        m_pKept->rest = SharedBytes();
    return true;
}

bool PPTRecordBase::WriteRestOfBody(BaseBinaryOutputStream* stream)
{
    return !m_pKept || m_pKept->rest.empty() || WriteBytes(stream, m_pKept->rest);
}

// --- ClosedLayoutRecordBase -----------------------------------------------

bool ClosedLayoutRecordBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    uint32_t start = stream->GetOffset();
    return ReadFields(stream, helper, start) && KeepRestOfBody(stream, start);
}

bool ClosedLayoutRecordBase::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The surplus goes after the fields, the order in which ReadBody met them.
    return WriteFields(stream, helper) && WriteRestOfBody(stream);
}

// --- PPTBlobRecordBase ----------------------------------------------------

bool PPTBlobRecordBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // The header must be set before this call, since recLen alone says how much to take.
    data_ = SharedBytes::Read(*stream, rh_.recLen);
    return true;
}

bool PPTBlobRecordBase::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return WriteBytes(stream, data_);
}

bool PPTBlobRecordBase::Match(const PPTRecordBase* other) const
{
    auto* blob = dynamic_cast<const PPTBlobRecordBase*>(other);
    return blob && PPTRecordBase::Match(other) && blob->data_ == data_;
}

Ref<String> PPTBlobRecordBase::GetDataAsUnicodeString() const
{
    std::span<const uint8_t> data = data_.Span();
    // Two bytes make one unit, low byte first, so 41 00 gives U+0041. An odd last byte is left
    // out: 5 bytes give 2 units.
    std::u16string text(data.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return String::Create(std::move(text));
}

Ref<String> PPTBlobRecordBase::GetDataAsString() const
{
    std::span<const uint8_t> data = data_.Span();
    // Each byte widens to one unit of the same value, so E9 becomes U+00E9.
    std::u16string text(data.begin(), data.end());
    return String::Create(std::move(text));
}

// --- VariableTypePPTRecord ------------------------------------------------

bool VariableTypePPTRecord::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    uint32_t start = stream->GetOffset();
    if (!SetupContainedItem(stream, helper) || !m_pContainedItem_)
        return false;
    m_pContainedItem_->SetupHeader(rh_);
    m_pContainedItem_->NoteHeaderOffset(GetReadOffset());
    // Choosing the item may have read into the body, so the stream goes back for the item to read
    // it from the start.
    stream->SetOffset(start);
    return m_pContainedItem_->ReadBody(stream, helper);
}

bool VariableTypePPTRecord::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (!m_pContainedItem_)
        return false;
    bool ok = m_pContainedItem_->WriteBody(stream, helper);
    // WriteToStream has already written this record's header, so copying the item's header back
    // lets it see a difference and patch the stream.
    if (OfficeBinaryRecordHeaderBase* header = m_pContainedItem_->GetHeader())
        rh_.Setup(*header);
    return ok;
}

uint32_t VariableTypePPTRecord::CalculateBodyLength(uint32_t written)
{
    // The item turns the bytes written into its recLen; without an item the measured count stands.
    return m_pContainedItem_ ? m_pContainedItem_->BodyLengthFromWritten(written) : written;
}

void VariableTypePPTRecord::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    if (auto* item = dynamic_cast<PPTRecordBase*>(m_pContainedItem_.get()))
        item->Traverse(traverser);
}

bool VariableTypePPTRecord::Match(const PPTRecordBase* other) const
{
    auto* choice = dynamic_cast<const VariableTypePPTRecord*>(other);
    if (!choice || !PPTRecordBase::Match(other))
        return false;
    // Two records without an item match, while one with and one without do not.
    if (!m_pContainedItem_ || !choice->m_pContainedItem_)
        return !m_pContainedItem_ && !choice->m_pContainedItem_;
    auto* mine = dynamic_cast<const PPTRecordBase*>(m_pContainedItem_.get());
    auto* theirs = dynamic_cast<const PPTRecordBase*>(choice->m_pContainedItem_.get());
    if (mine && theirs)
        return mine->Match(theirs);
    return !mine && !theirs;
}

bool VariableTypePPTRecord::KeepUnlistedItem(OfficeBinaryReadWriteHelper* helper)
{
    // The blob takes this record's version, instance and type, so it is written back under the
    // same header values. With a helper of another kind the record is still kept, just without a
    // note.
    m_pContainedItem_ = PPTBlobRecordBase::Create(rh_.recVer, rh_.recInstance, rh_.recType);
    if (auto* state = PPTReadWriteHelper::From(helper)) {
        char note[96];
        std::snprintf(note, sizeof note, "kept a record of type 0x%04X unknown to %s at offset %u whole", rh_.recType,
            GetClassName(), GetReadOffset());
        state->Note(note);
    }
    return true;
}

void VariableTypePPTRecord::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    // An item that is not a PPT record is left out, as it is in DoTraverse.
    if (auto* item = dynamic_cast<const PPTRecordBase*>(m_pContainedItem_.get()))
        children.push_back(item);
}

} // namespace kelmo
