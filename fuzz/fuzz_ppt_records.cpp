// Reads a PPT deck's two record streams into records: the input is a
// 32-bit little-endian length, that many bytes of "Current User", then
// "PowerPoint Document". A deck that reads (a protected one with the
// password "fuzz") is written again, and what was written must read again,
// with no problem and the same live records; read with its persist objects
// left in the stream, it shows the same records and writes the same bytes.
// Every failure must be a refusal, never a crash.

#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPTReaderWriter/PPTRecordStreams.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    size_t userLength = data[0] | data[1] << 8 | data[2] << 16 | static_cast<size_t>(data[3]) << 24;
    if (userLength > size - 4)
        return 0;
    std::vector<uint8_t> user(data + 4, data + 4 + userLength);
    std::vector<uint8_t> document(data + 4 + userLength, data + size);
    Ref<String> password = String::Create(u"fuzz");
    PPTRecordStreams::Status status;
    std::string reason;
    RefPtr<PPTRecordStreams> streams = PPTRecordStreams::ReadStreams(document, user, password.get(), status, reason);
    if (!streams)
        return 0;
    // Read again with every persist object left in the stream (a save as
    // read): shown in the same order as the whole read holds them (before
    // any write, which sets counts from what their lists hold), written
    // with the same bytes.
    PPTRecordStreams::ReadOptions leaving;
    leaving.leaveLiveRecords = true;
    size_t shown = 0;
    leaving.eachLive = [&](const PPTRecordStreams&, const LiveRecordHolder& live) {
        const auto& kept = streams->GetHelper().m_pLiveRecords;
        if (shown >= kept.size() || kept[shown]->m_persistIdRef != live.m_persistIdRef
            || !kept[shown]->Record().Match(&live.Record()))
            std::abort();
        ++shown;
    };
    RefPtr<PPTRecordStreams> left
        = PPTRecordStreams::ReadStreams(document, user, password.get(), status, reason, leaving);
    // Both written from their records' fields, which the checks are of.
    RefPtr<Data> written;
    RefPtr<Data> writtenUser;
    streams->SetWritesFromFields(true);
    if (!streams->WriteStreams(written, writtenUser, reason))
        return 0;
    RefPtr<Data> leftWritten;
    RefPtr<Data> leftUser;
    if (left)
        left->SetWritesFromFields(true);
    if (!left || shown != streams->GetHelper().m_pLiveRecords.size()
        || !left->WriteStreams(leftWritten, leftUser, reason) || leftWritten->Length() != written->Length()
        || !std::equal(written->Bytes(), written->Bytes() + written->Length(), leftWritten->Bytes())
        || leftUser->Length() != writtenUser->Length()
        || !std::equal(writtenUser->Bytes(), writtenUser->Bytes() + writtenUser->Length(), leftUser->Bytes()))
        std::abort();
    RefPtr<PPTRecordStreams> again
        = PPTRecordStreams::ReadStreams(std::vector<uint8_t>(written->Bytes(), written->Bytes() + written->Length()),
            std::vector<uint8_t>(writtenUser->Bytes(), writtenUser->Bytes() + writtenUser->Length()), nullptr, status,
            reason);
    // The save drops the persist objects nothing names.
    std::vector<const PPTRecordBase*> before;
    for (const Ref<LiveRecordHolder>& live : streams->GetHelper().m_pLiveRecords) {
        if (live->m_bReached)
            before.push_back(&live->Record());
    }
    auto same = [&](const PPTRecordStreams* read) {
        if (!read || !read->GetProblems().empty() || read->GetHelper().m_pLiveRecords.size() != before.size())
            return false;
        for (size_t i = 0; i < before.size(); ++i) {
            if (!read->GetHelper().m_pLiveRecords[i]->Record().Match(before[i]))
                return false;
        }
        return true;
    };
    if (!same(again.get()))
        std::abort();
    // Saved as read, each persist object its read bytes again: read back
    // into the records a fresh read makes (a write from the fields sets
    // counts from what their lists hold, which a hostile deck may not
    // agree with).
    left->SetWritesFromFields(false);
    RefPtr<Data> asRead;
    RefPtr<Data> asReadUser;
    if (!left->WriteStreams(asRead, asReadUser, reason))
        std::abort();
    RefPtr<PPTRecordStreams> fresh = PPTRecordStreams::ReadStreams(document, user, password.get(), status, reason);
    if (!fresh)
        std::abort();
    before.clear();
    for (const Ref<LiveRecordHolder>& live : fresh->GetHelper().m_pLiveRecords) {
        if (live->m_bReached)
            before.push_back(&live->Record());
    }
    RefPtr<PPTRecordStreams> reread
        = PPTRecordStreams::ReadStreams(std::span<const uint8_t>(asRead->Bytes(), asRead->Length()),
            std::span<const uint8_t>(asReadUser->Bytes(), asReadUser->Length()), nullptr, status, reason);
    if (!same(reread.get()))
        std::abort();
    return 0;
}
