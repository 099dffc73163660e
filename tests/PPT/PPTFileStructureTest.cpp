// The file-structure records, the read/write state and the persist
// directory, and the record streams read and saved whole, hostile ones
// included.

#include "PPTTestDecks.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTFileStructureRecords.h"
#include "Engine/PPT/PPTLimits.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PersistObjectDirectory.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTRecordStreams.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace kelmo {
namespace {

using test::Bytes;
using test::In;
using test::Record;
using test::Written;

// Writes the record and checks that GetLength counts what was written.
Bytes WriteChecked(PPTRecordBase& record)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    EXPECT_TRUE(record.WriteToStream(out.get(), helper.get()));
    Bytes bytes = Written(out);
    EXPECT_EQ(record.GetLength(), bytes.size()) << record.GetClassName();
    return bytes;
}

TEST(PPTCurrentUserAtom, NamesAndBodyLengths)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    // 24 + n bytes: no Unicode name; 24 + 3n: both names.
    for (bool unicode : { false, true }) {
        SCOPED_TRACE(unicode);
        Bytes bytes = test::CurrentUser(1234, "Ann", unicode);
        Ref<CurrentUserAtom> atom = CurrentUserAtom::Create();
        ASSERT_TRUE(atom->ReadFromStream(In(bytes).get(), helper.get()));
        EXPECT_EQ(atom->Header().recLen, unicode ? 24u + 9 : 24u + 3);
        EXPECT_EQ(atom->HasUnicodeUserName(), unicode);
        EXPECT_EQ(atom->offsetToCurrentEdit, 1234u);
        EXPECT_EQ(atom->ansiUserName.GetText(), u"Ann");
        EXPECT_EQ(WriteChecked(*atom), bytes);
    }
    // A new atom named "Kelmo": 29 bytes, lenUserName 5.
    Ref<CurrentUserAtom> fresh = CurrentUserAtom::Create();
    Ref<String> name = String::Create(u"Kelmo");
    fresh->ansiUserName.SetString(name.get());
    Bytes written = WriteChecked(*fresh);
    EXPECT_EQ(test::GetU32(written, 4), 29u);
    EXPECT_EQ(written[20] | written[21] << 8, 5);
    // A Unicode name of another length than the ANSI one is not written:
    // a reader would take the ANSI count for it.
    Ref<CurrentUserAtom> both = CurrentUserAtom::Create();
    both->SetUserName(name.get());
    EXPECT_EQ(test::GetU32(WriteChecked(*both), 4), 24u + 15);
    Ref<String> longer = String::Create(u"Kelmo Office");
    both->unicodeUserName.SetString(longer.get());
    EXPECT_EQ(test::GetU32(WriteChecked(*both), 4), 29u);
}

TEST(PPTCurrentUserAtom, KeepsWhatItDoesNotInterpret)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Bytes bytes = test::CurrentUser(77, "Bo");
    // size 24 instead of 20, a non-zero unused word, and 3 bytes beyond the
    // name that are not a Unicode name.
    bytes[8] = 24;
    bytes[26] = 0x5A;
    bytes.insert(bytes.end(), { 0xA1, 0xA2, 0xA3 });
    bytes[4] = static_cast<uint8_t>(bytes.size() - 8);
    Ref<CurrentUserAtom> atom = CurrentUserAtom::Create();
    ASSERT_TRUE(atom->ReadFromStream(In(bytes).get(), helper.get()));
    EXPECT_EQ(WriteChecked(*atom), bytes);
}

TEST(PPTUserEditAtom, PlainAndEncryptedBodies)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<UserEditAtom> plain = UserEditAtom::Create();
    Bytes plainBytes = test::UserEdit(0, 100, 1, 4);
    ASSERT_TRUE(plain->ReadFromStream(In(plainBytes).get(), helper.get()));
    EXPECT_FALSE(plain->bEncrypted);
    EXPECT_EQ(WriteChecked(*plain), plainBytes);
    Ref<UserEditAtom> encrypted = UserEditAtom::Create();
    Bytes encryptedBytes = test::UserEdit(0, 100, 1, 4, 9);
    ASSERT_TRUE(encrypted->ReadFromStream(In(encryptedBytes).get(), helper.get()));
    EXPECT_TRUE(encrypted->bEncrypted);
    EXPECT_EQ(encrypted->encryptSessionPersistIdRef, 9u);
    EXPECT_EQ(WriteChecked(*encrypted), encryptedBytes);
    // Cleared, it writes 28 bytes whatever the id holds.
    encrypted->bEncrypted = false;
    EXPECT_EQ(test::GetU32(WriteChecked(*encrypted), 4), 28u);
    // A longer body keeps its extra bytes.
    Bytes longer = test::UserEdit(0, 100, 1, 4, 9);
    longer.insert(longer.end(), { 1, 2, 3, 4 });
    longer[4] = 36;
    Ref<UserEditAtom> kept = UserEditAtom::Create();
    ASSERT_TRUE(kept->ReadFromStream(In(longer).get(), helper.get()));
    EXPECT_EQ(WriteChecked(*kept), longer);
    // 27 bytes are no user edit.
    Bytes shortBody = Record(0, 0, 0x0FF5, Bytes(27, 0));
    EXPECT_FALSE(UserEditAtom::Create()->ReadFromStream(In(shortBody).get(), helper.get()));
}

TEST(PPTPersistDirectory, EntriesReadWriteAndSplit)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Bytes body;
    test::PutU32(body, 0x00300005);
    for (uint32_t offset : { 10u, 20u, 30u })
        test::PutU32(body, offset);
    Ref<PersistDirectoryAtom> atom = PersistDirectoryAtom::Create();
    Bytes bytes = Record(0, 0, 0x1772, body);
    ASSERT_TRUE(atom->ReadFromStream(In(bytes).get(), helper.get()));
    ASSERT_EQ(atom->rgPersistDirEntry.size(), 1u);
    EXPECT_EQ(atom->rgPersistDirEntry[0].persistId, 5u);
    EXPECT_EQ(atom->rgPersistDirEntry[0].rgPersistOffset, (std::vector<uint32_t> { 10, 20, 30 }));
    EXPECT_EQ(WriteChecked(*atom), bytes);
    // Bits above 19 of an id do not reach the file.
    atom->rgPersistDirEntry[0].persistId = 0x300005;
    EXPECT_EQ(test::GetU32(WriteChecked(*atom), 8), 0x00300005u);
    // recLen 0: no entries, the header alone.
    Ref<PersistDirectoryAtom> empty = PersistDirectoryAtom::Create();
    ASSERT_TRUE(empty->ReadFromStream(In(Record(0, 0, 0x1772, {})).get(), helper.get()));
    EXPECT_TRUE(empty->rgPersistDirEntry.empty());
    EXPECT_EQ(WriteChecked(*empty).size(), 8u);
    // Entries overrunning recLen fail, whatever follows in the stream.
    Bytes overrun = Record(0, 0, 0x1772, body, 12);
    EXPECT_FALSE(PersistDirectoryAtom::Create()->ReadFromStream(In(overrun).get(), helper.get()));

    // Ids 1, 2, 3, 7, 8: two runs. 5000 consecutive ids: 4095 and 905.
    Ref<PersistDirectoryAtom> built = PersistDirectoryAtom::Create();
    uint32_t ids[] = { 7, 1, 2, 8, 3 };
    uint32_t offsets[] = { 70, 10, 20, 80, 30 };
    PPTHelper::SetupPersistDirectoryAtom(*built, offsets, ids, 5);
    ASSERT_EQ(built->rgPersistDirEntry.size(), 2u);
    EXPECT_EQ(built->rgPersistDirEntry[0], (PersistDirectoryEntry { 1, { 10, 20, 30 } }));
    EXPECT_EQ(built->rgPersistDirEntry[1], (PersistDirectoryEntry { 7, { 70, 80 } }));
    std::vector<uint32_t> many(5000);
    std::vector<uint32_t> manyOffsets(5000);
    for (uint32_t i = 0; i < 5000; ++i) {
        many[i] = i + 1;
        manyOffsets[i] = 8 * i;
    }
    PPTHelper::SetupPersistDirectoryAtom(*built, manyOffsets.data(), many.data(), 5000);
    ASSERT_EQ(built->rgPersistDirEntry.size(), 2u);
    EXPECT_EQ(built->rgPersistDirEntry[0].rgPersistOffset.size(), PPTLimits::kMaxOffsetsPerEntry);
    EXPECT_EQ(built->rgPersistDirEntry[1].persistId, 1u + PPTLimits::kMaxOffsetsPerEntry);
    Bytes split = WriteChecked(*built);
    Ref<PersistDirectoryAtom> reread = PersistDirectoryAtom::Create();
    ASSERT_TRUE(reread->ReadFromStream(In(split).get(), helper.get()));
    Ref<PersistObjectDirectory> directory = PPTHelper::CreatePersistObjectDirectory({ reread });
    ASSERT_EQ(directory->GetEntries().size(), 5000u);
    uint32_t offset = 0;
    EXPECT_TRUE(directory->LookupEntryOffset(5000, offset));
    EXPECT_EQ(offset, 8u * 4999);
}

// Small ids and large ones (past the table the small ones use) each keep
// their first place in the list, take a newer offset, and an id never added
// is not found.
TEST(PPTPersistDirectory, SmallAndLargeIdsLookUpAlike)
{
    Ref<PersistObjectDirectory> directory = PersistObjectDirectory::Create();
    const uint32_t ids[] = { 1, 65535, 65536, 0xFFFFFFFF, 0, 70000, 2 };
    uint32_t offset = 10;
    for (uint32_t id : ids)
        directory->AddOrReplacePersistObjectDirectoryPair(id, offset += 10);
    for (uint32_t id : ids)
        directory->AddOrReplacePersistObjectDirectoryPair(id, id ^ 0x5A5A);
    ASSERT_EQ(directory->GetEntries().size(), std::size(ids));
    for (size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_EQ(directory->GetEntries()[i].m_persistId, ids[i]);
        uint32_t found = 0;
        ASSERT_TRUE(directory->LookupEntryOffset(ids[i], found)) << ids[i];
        EXPECT_EQ(found, ids[i] ^ 0x5A5A);
        EXPECT_EQ(directory->GetEntries()[i].m_dwOffset, found);
    }
    for (uint32_t missing : { 3u, 65534u, 65537u, 1000000u }) {
        uint32_t found = 77;
        EXPECT_FALSE(directory->LookupEntryOffset(missing, found)) << missing;
        EXPECT_EQ(found, 77u);
    }
}

TEST(PPTReadWriteHelper, Counters)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    EXPECT_EQ(helper->AddNextLiveRecord(PPTRecordBase::Create(0, 0, 0)), 1u);
    EXPECT_EQ(helper->AddNextLiveRecord(PPTRecordBase::Create(0, 0, 0)), 2u);
    EXPECT_EQ(helper->GetNextSlideId(), 256u);
    EXPECT_EQ(helper->GetNextSlideId(), 257u);

    Ref<PPTReadWriteHelper> fresh = PPTReadWriteHelper::Create();
    fresh->AddLiveRecord(PPTRecordBase::Create(0, 0, 0), 7);
    EXPECT_EQ(fresh->AddNextLiveRecord(PPTRecordBase::Create(0, 0, 0)), 8u);
    fresh->AddLiveRecord(PPTRecordBase::Create(0, 0, 0), 3);
    EXPECT_EQ(fresh->GetNextPersistId(), 9u);
    fresh->UpdateNextSlideId(300);
    fresh->UpdateNextSlideId(100);
    EXPECT_EQ(fresh->GetNextSlideId(), 301u);
    fresh->UpdateNextNotesId(UINT32_MAX);
    EXPECT_EQ(fresh->GetNextNotesId(), 256u);
    fresh->UpdateNextPlaceholderPosition(-5);
    EXPECT_EQ(fresh->GetNextPlaceholderPosition(), 0);
    fresh->UpdateNextPlaceholderPosition(4);
    EXPECT_EQ(fresh->GetNextPlaceholderPosition(), 5);

    Ref<PersistObjectDirectory> directory = PersistObjectDirectory::Create();
    directory->AddOrReplacePersistObjectDirectoryPair(5, 100);
    directory->AddOrReplacePersistObjectDirectoryPair(5, 200);
    uint32_t offset = 0;
    ASSERT_EQ(directory->GetEntries().size(), 1u);
    EXPECT_TRUE(directory->LookupEntryOffset(5, offset));
    EXPECT_EQ(offset, 200u);
    // A missing id names no record, not the stream's first.
    offset = 77;
    EXPECT_FALSE(directory->LookupEntryOffset(6, offset));
    EXPECT_EQ(offset, 77u);
}

RefPtr<PPTRecordStreams> ReadDeck(const test::TinyDeck& deck, PPTRecordStreams::Status& status, std::string& reason)
{
    return PPTRecordStreams::ReadStreams(deck.document, deck.currentUser, nullptr, status, reason);
}

TEST(PPTRecordStreams, ASmallDeckReadsAndSavesByteForByte)
{
    test::TinyDeck deck = test::MakeSmallDeck();
    PPTRecordStreams::Status status;
    std::string reason;
    RefPtr<PPTRecordStreams> streams = ReadDeck(deck, status, reason);
    ASSERT_TRUE(streams) << reason;
    EXPECT_TRUE(streams->GetProblems().empty());
    ASSERT_EQ(streams->GetHelper().m_pLiveRecords.size(), 3u);
    EXPECT_EQ(streams->GetHelper().m_pLiveRecords[1]->Record().GetReadOffset(), deck.offsets[1]);
    RefPtr<Data> document;
    RefPtr<Data> user;
    ASSERT_TRUE(streams->WriteStreams(document, user, reason)) << reason;
    EXPECT_EQ(Bytes(document->Bytes(), document->Bytes() + document->Length()), deck.document);
    EXPECT_EQ(Bytes(user->Bytes(), user->Bytes() + user->Length()), deck.currentUser);
}

// A persist object nothing asked to change writes the bytes it was read
// from (a change made behind the holder's back does not show); written from
// its fields, or once asked for to change, it writes its fields, and the
// others still copy theirs.
TEST(PPTRecordStreams, AnUntouchedRecordWritesItsReadBytes)
{
    test::TinyDeck deck = test::MakeSmallDeck();
    PPTRecordStreams::Status status;
    std::string reason;
    RefPtr<PPTRecordStreams> streams = ReadDeck(deck, status, reason);
    ASSERT_TRUE(streams) << reason;
    auto& live = streams->GetHelper().m_pLiveRecords;
    ASSERT_EQ(live.size(), 3u);
    for (const Ref<LiveRecordHolder>& holder : live) {
        std::span<const uint8_t> bytes = holder->GetReadBytes();
        const uint32_t at = holder->Record().GetReadOffset();
        ASSERT_EQ(bytes.size(), 8 + holder->Record().Header().recLen);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), deck.document.begin() + at));
    }
    auto write = [&](bool fromFields) {
        streams->SetWritesFromFields(fromFields);
        RefPtr<Data> document;
        RefPtr<Data> user;
        EXPECT_TRUE(streams->WriteStreams(document, user, reason)) << reason;
        return document ? Bytes(document->Bytes(), document->Bytes() + document->Length()) : Bytes();
    };
    auto slideWidth = [&](const Bytes& document) {
        RefPtr<PPTRecordStreams> read
            = PPTRecordStreams::ReadStreams(document, deck.currentUser, nullptr, status, reason);
        auto* container
            = read ? dynamic_cast<const DocumentContainer*>(&read->GetHelper().m_pLiveRecords[0]->Record()) : nullptr;
        return container ? container->documentAtom->slideSize.x : -1;
    };
    auto& sneaked = const_cast<DocumentContainer&>(dynamic_cast<const DocumentContainer&>(live[0]->Record()));
    sneaked.documentAtom->slideSize.x = 5760;
    EXPECT_EQ(write(false), deck.document);
    const Bytes fields = write(true);
    EXPECT_NE(fields, deck.document);
    EXPECT_EQ(slideWidth(fields), 5760);
    // Written from its fields, the holder still copies its read bytes.
    EXPECT_EQ(write(false), deck.document);

    auto* document = live[0]->MutableAs<DocumentContainer>();
    ASSERT_TRUE(document);
    EXPECT_TRUE(live[0]->GetReadBytes().empty());
    EXPECT_FALSE(live[1]->MutableAs<DocumentContainer>());
    EXPECT_FALSE(live[1]->GetReadBytes().empty());
    document->documentAtom->slideSize.x = 7200;
    const Bytes changed = write(false);
    EXPECT_EQ(slideWidth(changed), 7200);
    EXPECT_EQ(changed.size(), deck.document.size());
    // The slides after it come out as read.
    const uint32_t slides = live[1]->Record().GetReadOffset();
    EXPECT_TRUE(std::equal(changed.begin() + slides, changed.begin() + deck.directory, deck.document.begin() + slides));
}

// Every kept byte block of the tree under record, children first found.
void CollectBlobs(const PPTRecordBase& record, std::vector<const PPTBlobRecordBase*>& blobs)
{
    std::vector<const PPTRecordBase*> stack { &record };
    while (!stack.empty()) {
        const PPTRecordBase* next = stack.back();
        stack.pop_back();
        if (auto* blob = dynamic_cast<const PPTBlobRecordBase*>(next))
            blobs.push_back(blob);
        std::vector<const PPTRecordBase*> children;
        next->CollectChildren(children);
        stack.insert(stack.end(), children.begin(), children.end());
    }
}

// Read from a compound file, the kept byte blocks are views of the
// document stream's buffer (no copy per record), which they keep alive
// after the file is gone; a record given new bytes owns them and leaves
// the buffer as it was.
TEST(PPTRecordStreams, KeptBytesShareTheStreamBuffer)
{
    for (const char* path : { "poi/slideshow/42474-2.ppt", "poi/slideshow/cryptoapi-proc2356.ppt" }) {
        SCOPED_TRACE(path);
        RefPtr<Data> file = test::ReadFile(test::CorpusFile(path));
        if (!file)
            GTEST_SKIP() << "corpus is missing";
        const bool encrypted = std::string(path).find("crypto") != std::string::npos;
        Ref<String> password = String::Create(u"crypto");
        RefPtr<PPTRecordStreams> streams;
        Bytes document;
        const uint8_t* begin = nullptr;
        {
            RefPtr<CompoundFile> compound = CompoundFileHelper::ReadCompoundFileFromData(file.get());
            ASSERT_TRUE(compound);
            uint32_t length = 0;
            begin = compound->GetStreamData(String::Create(u"\\PowerPoint Document").get(), &length);
            ASSERT_TRUE(begin);
            document.assign(begin, begin + length);
            PPTRecordStreams::Status status;
            std::string reason;
            streams = PPTRecordStreams::Read(*compound, encrypted ? password.get() : nullptr, status, reason);
            ASSERT_TRUE(streams) << reason;
        }
        // The file's bytes now live only through what the records hold.
        file = nullptr;
        std::vector<const PPTBlobRecordBase*> blobs;
        for (const Ref<LiveRecordHolder>& live : streams->GetHelper().m_pLiveRecords)
            CollectBlobs(live->MutableRecord(), blobs);
        ASSERT_FALSE(blobs.empty());
        size_t inside = 0;
        for (const PPTBlobRecordBase* blob : blobs) {
            std::span<const uint8_t> bytes = blob->GetData();
            if (bytes.empty())
                continue;
            const uint32_t at = blob->GetReadOffset() + 8;
            ASSERT_LE(at + bytes.size(), document.size());
            // A protected deck's records share its clear bytes, not the
            // file's.
            if (!encrypted) {
                EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), document.begin() + at)) << blob->GetReadOffset();
            }
            inside += bytes.data() == begin + at;
        }
        EXPECT_EQ(inside, encrypted ? 0u : blobs.size() - std::count_if(blobs.begin(), blobs.end(), [](auto* blob) {
            return blob->GetData().empty();
        }));

        RefPtr<Data> before;
        RefPtr<Data> user;
        std::string reason;
        ASSERT_TRUE(streams->WriteStreams(before, user, reason)) << reason;
        if (!encrypted) {
            EXPECT_EQ(Bytes(before->Bytes(), before->Bytes() + before->Length()), document);
        }
        // Copy on write (the records were taken to change them above): the
        // new bytes are the record's own, every other record and the buffer
        // unchanged.
        auto* edited = const_cast<PPTBlobRecordBase*>(blobs.front());
        std::span<const uint8_t> old = edited->GetData();
        const Bytes kept(old.begin(), old.end());
        const Bytes other = blobs.size() > 1 ? Bytes(blobs[1]->GetData().begin(), blobs[1]->GetData().end()) : Bytes();
        Bytes changed = kept;
        changed.push_back(0x5A);
        edited->SetData(changed);
        EXPECT_NE(edited->GetData().data(), old.data());
        EXPECT_TRUE(std::equal(old.begin(), old.end(), kept.begin()));
        EXPECT_TRUE(std::ranges::equal(edited->GetData(), changed));
        if (blobs.size() > 1) {
            EXPECT_TRUE(std::ranges::equal(blobs[1]->GetData(), other));
        }
        RefPtr<Data> after;
        ASSERT_TRUE(streams->WriteStreams(after, user, reason)) << reason;
        EXPECT_EQ(after->Length(), before->Length() + 1);
    }
}

// What a read answers, for comparing two reads of one deck: each live
// record's id, class, offset and whether the document reaches it.
struct LiveLine {
    uint32_t id = 0;
    std::string name;
    uint32_t offset = 0;
    bool reached = false;
    bool operator==(const LiveLine&) const = default;
};

LiveLine LineOf(const LiveRecordHolder& live)
{
    return { live.m_persistIdRef, live.Record().GetClassName(), live.Record().GetReadOffset(), live.m_bReached };
}

std::pair<Bytes, Bytes> WrittenStreams(PPTRecordStreams& streams)
{
    RefPtr<Data> document;
    RefPtr<Data> user;
    std::string reason;
    EXPECT_TRUE(streams.WriteStreams(document, user, reason)) << reason;
    if (!document || !user)
        return {};
    return { Bytes(document->Bytes(), document->Bytes() + document->Length()),
        Bytes(user->Bytes(), user->Bytes() + user->Length()) };
}

// Every corpus deck read with its persist objects left where they lie: the
// caller is shown each one as it is read, in the order, with the classes,
// a full read keeps; the problems and notes are the same; and the streams
// written from what was left (read again from bytes the file no longer
// holds) are those the full read writes. The same for objects left unseen,
// which are only checked. Borrowed bytes are copied: the caller's buffer is
// overwritten before the save.
TEST(PPTRecordStreams, RecordsLeftInTheStreamSaveAsTheReadOnes)
{
    std::ifstream manifest(test::CorpusRoot() / "MANIFEST.tsv");
    if (!manifest)
        GTEST_SKIP() << "no corpus";
    std::string line;
    size_t decks = 0;
    size_t saved = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        for (size_t at = 0, tab; at <= line.size(); at = tab + 1) {
            tab = line.find('\t', at);
            tab = tab == std::string::npos ? line.size() : tab;
            fields.push_back(line.substr(at, tab - at));
        }
        if (fields.size() < 6 || fields[1] != "ppt")
            continue;
        SCOPED_TRACE(fields[0]);
        RefPtr<Data> file = test::ReadFile(test::CorpusFile(fields[0].c_str()));
        ASSERT_TRUE(file);
        RefPtr<String> password = fields[3] == "yes" ? RefPtr<String>(String::CreateFromUTF8(fields[5])) : nullptr;
        auto read = [&](const PPTRecordStreams::ReadOptions& options, PPTRecordStreams::Status& status,
                        std::string& reason) -> RefPtr<PPTRecordStreams> {
            RefPtr<CompoundFile> compound = CompoundFileHelper::ReadCompoundFileFromData(file.get());
            return compound ? PPTRecordStreams::Read(*compound, password.get(), status, reason, options) : nullptr;
        };
        PPTRecordStreams::Status fullStatus = PPTRecordStreams::Status::Read;
        PPTRecordStreams::Status leftStatus = PPTRecordStreams::Status::Read;
        std::string fullReason;
        std::string leftReason;
        RefPtr<PPTRecordStreams> full = read({}, fullStatus, fullReason);
        std::vector<LiveLine> shown;
        PPTRecordStreams::ReadOptions leaving;
        leaving.leaveLiveRecords = true;
        // Each object left is cut from slabs of its own arena whatever the
        // build's default, so their hand-back to the next is what saves.
        leaving.cutRecordsFromSlabs = true;
        leaving.eachLive
            = [&](const PPTRecordStreams&, const LiveRecordHolder& live) { shown.push_back(LineOf(live)); };
        RefPtr<PPTRecordStreams> left = read(leaving, leftStatus, leftReason);
        ASSERT_EQ(static_cast<bool>(full), static_cast<bool>(left));
        EXPECT_EQ(fullStatus, leftStatus);
        EXPECT_EQ(fullReason, leftReason);
        // Left unseen, as a save reads them: only checked.
        PPTRecordStreams::ReadOptions saving;
        saving.leaveLiveRecords = true;
        saving.cutRecordsFromSlabs = true;
        PPTRecordStreams::Status savingStatus = PPTRecordStreams::Status::Read;
        std::string savingReason;
        RefPtr<PPTRecordStreams> checked = read(saving, savingStatus, savingReason);
        ASSERT_EQ(static_cast<bool>(full), static_cast<bool>(checked));
        EXPECT_EQ(fullStatus, savingStatus);
        EXPECT_EQ(fullReason, savingReason);
        if (!full)
            continue;
        ++decks;
        std::vector<LiveLine> kept;
        for (const Ref<LiveRecordHolder>& live : full->GetHelper().m_pLiveRecords)
            kept.push_back(LineOf(*live));
        EXPECT_EQ(shown, kept);
        EXPECT_EQ(left->GetHelper().m_pLiveRecords.size(), kept.size());
        EXPECT_EQ(full->GetProblems(), left->GetProblems());
        EXPECT_EQ(full->GetHelper().GetNotes(), left->GetHelper().GetNotes());
        EXPECT_EQ(full->GetProblems(), checked->GetProblems());
        EXPECT_EQ(full->GetHelper().GetNotes(), checked->GetHelper().GetNotes());
        EXPECT_EQ(full->GetHelper().GetNextContainerID(), checked->GetHelper().GetNextContainerID());
        auto ids = [](const PPTRecordStreams& streams) {
            std::vector<uint32_t> out;
            for (const Ref<LiveRecordHolder>& live : streams.GetHelper().m_pLiveRecords)
                out.push_back(live->m_persistIdRef);
            return out;
        };
        EXPECT_EQ(ids(*full), ids(*checked));
        std::string why;
        if (!full->CanSave(why))
            continue;
        Ref<Data> bytes(*file);
        file = nullptr;
        std::pair<Bytes, Bytes> expected = WrittenStreams(*full);
        EXPECT_EQ(WrittenStreams(*left), expected);
        EXPECT_EQ(WrittenStreams(*checked), expected);
        ++saved;
        if (password)
            continue;
        // From borrowed bytes.
        RefPtr<CompoundFile> compound = CompoundFileHelper::ReadCompoundFileFromData(bytes.get());
        ASSERT_TRUE(compound);
        uint32_t documentLength = 0;
        uint32_t userLength = 0;
        const uint8_t* document
            = compound->GetStreamData(String::Create(u"\\PowerPoint Document").get(), &documentLength);
        const uint8_t* user = compound->GetStreamData(String::Create(u"\\Current User").get(), &userLength);
        ASSERT_TRUE(document && user);
        Bytes documentCopy(document, document + documentLength);
        Bytes userCopy(user, user + userLength);
        PPTRecordStreams::ReadOptions borrowing;
        borrowing.leaveLiveRecords = true;
        RefPtr<PPTRecordStreams> borrowed
            = PPTRecordStreams::ReadStreams(documentCopy, userCopy, nullptr, leftStatus, leftReason, borrowing);
        ASSERT_TRUE(borrowed) << leftReason;
        std::fill(documentCopy.begin(), documentCopy.end(), 0xEE);
        EXPECT_EQ(WrittenStreams(*borrowed), expected);
    }
    std::printf("%zu decks read, %zu saved\n", decks, saved);
    EXPECT_GT(saved, 50u);
}

TEST(PPTRecordStreams, SeveralEditsSaveTheNewestRecords)
{
    // Edit 1 writes ids 1 and 2 (a storage the document names); edit 2
    // replaces id 2 and points back.
    test::TinyDeck first = test::MakeDeck({ test::DocumentNamingStorage(2), Record(0, 0, 0x1011, { 1 }) });
    Bytes document = first.document;
    Bytes newer = Record(0, 0, 0x1011, { 2, 2 });
    uint32_t newerAt = static_cast<uint32_t>(document.size());
    document.insert(document.end(), newer.begin(), newer.end());
    Bytes entries;
    test::PutU32(entries, 1u << 20 | 2);
    test::PutU32(entries, newerAt);
    uint32_t directoryAt = static_cast<uint32_t>(document.size());
    Bytes directory = Record(0, 0, 0x1772, entries);
    document.insert(document.end(), directory.begin(), directory.end());
    uint32_t editAt = static_cast<uint32_t>(document.size());
    Bytes edit = test::UserEdit(first.edit, directoryAt, 1, 2);
    document.insert(document.end(), edit.begin(), edit.end());
    test::TinyDeck deck { document, test::CurrentUser(editAt), {}, 0, 0 };
    PPTRecordStreams::Status status;
    std::string reason;
    RefPtr<PPTRecordStreams> streams = ReadDeck(deck, status, reason);
    ASSERT_TRUE(streams) << reason;
    ASSERT_EQ(streams->GetHelper().m_pUserEditAtoms.size(), 2u);
    uint32_t offset = 0;
    ASSERT_TRUE(streams->GetDirectory().LookupEntryOffset(2, offset));
    EXPECT_EQ(offset, newerAt);
    RefPtr<Data> saved;
    RefPtr<Data> user;
    ASSERT_TRUE(streams->WriteStreams(saved, user, reason)) << reason;
    Bytes out(saved->Bytes(), saved->Bytes() + saved->Length());
    // The two live records, then an empty directory and edit, then the
    // full directory and the current edit.
    Bytes expected = test::DocumentNamingStorage(2);
    expected.insert(expected.end(), newer.begin(), newer.end());
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(expected.size())), expected);
    PPTRecordStreams::Status again;
    RefPtr<PPTRecordStreams> reread = PPTRecordStreams::ReadStreams(
        out, Bytes(user->Bytes(), user->Bytes() + user->Length()), nullptr, again, reason);
    ASSERT_TRUE(reread) << reason;
    EXPECT_TRUE(reread->GetProblems().empty());
    EXPECT_EQ(reread->GetHelper().m_pUserEditAtoms.size(), 2u);
    ASSERT_EQ(reread->GetHelper().m_pLiveRecords.size(), 2u);
    EXPECT_TRUE(
        reread->GetHelper().m_pLiveRecords[1]->Record().Match(&streams->GetHelper().m_pLiveRecords[1]->Record()));
}

// A live record that, like a text record, leaves itself as the helper's
// current text atom when written.
class TextLike final : public PPTBlobRecordBase {
public:
    static Ref<TextLike> Create() { return adoptRef(new TextLike()); }
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        static_cast<PPTReadWriteHelper*>(helper)->m_pCurrentTextCharsAtom = this;
        return PPTBlobRecordBase::WriteBody(stream, helper);
    }

private:
    TextLike() : PPTBlobRecordBase(0, 0, 0x0FA0) { }
};

TEST(PPTRecordStreams, WritingLeavesNoCurrentTextAtom)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    helper->AddLiveRecord(TextLike::Create(), 1);
    helper->m_pUserEditAtoms.push_back(UserEditAtom::Create());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(PPTHelper::WriteDocument(*out, *helper, nullptr));
    // Dropping the record must not leave the helper pointing at it.
    EXPECT_EQ(helper->m_pCurrentTextCharsAtom, nullptr);
}

TEST(PPTRecordStreams, TheDocumentKeepsItsOwnPersistId)
{
    // The document is persist id 2: a save names 2, not 1.
    test::TinyDeck deck = test::MakeDeck({ Record(0, 0, 0x1011, { 1 }), test::DocumentNamingStorage(1) });
    deck.document[deck.edit + 8 + 16] = 2;
    PPTRecordStreams::Status status;
    std::string reason;
    RefPtr<PPTRecordStreams> streams
        = PPTRecordStreams::ReadStreams(deck.document, deck.currentUser, nullptr, status, reason);
    ASSERT_TRUE(streams) << reason;
    RefPtr<Data> document;
    RefPtr<Data> user;
    ASSERT_TRUE(streams->WriteStreams(document, user, reason)) << reason;
    EXPECT_EQ(Bytes(document->Bytes(), document->Bytes() + document->Length()), deck.document);
    // A document id the directory does not hold is refused as damaged.
    deck.document[deck.edit + 8 + 16] = 9;
    streams = PPTRecordStreams::ReadStreams(deck.document, deck.currentUser, nullptr, status, reason);
    ASSERT_TRUE(streams) << reason;
    EXPECT_FALSE(streams->WriteStreams(document, user, reason));
    EXPECT_NE(reason.find("persist id 9"), std::string::npos) << reason;
}

// The hostile decks: each is a small sound deck with one thing broken.
TEST(PPTRecordStreams, HostileStreams)
{
    struct Case {
        const char* what;
        void (*breakIt)(test::TinyDeck&);
        // Refused whole (no records), or read with a problem and no save.
        bool refused;
        // What the reason, or the first problem, says.
        const char* says;
    };
    const Case cases[] = {
        { "an unknown header token", [](test::TinyDeck& d) { d.currentUser[12] ^= 0xFF; }, true, "header token" },
        { "lenUserName past the body", [](test::TinyDeck& d) { d.currentUser[20] = 200; }, true,
            "no current user atom" },
        { "a Current User under 28 bytes", [](test::TinyDeck& d) { d.currentUser.resize(27); }, true, "too short" },
        { "an edit offset past the stream",
            [](test::TinyDeck& d) {
                d.currentUser[16] = 0xFF;
                d.currentUser[17] = 0xFF;
            },
            true, "no user edit atom" },
        { "an edit chain that loops to itself",
            [](test::TinyDeck& d) {
                for (int i = 0; i < 4; ++i)
                    d.document[d.edit + 16 + i] = static_cast<uint8_t>(d.edit >> (8 * i));
            },
            false, "comes back" },
        { "an edit chain that leaves the stream", [](test::TinyDeck& d) { d.document[d.edit + 16 + 3] = 0x70; }, false,
            "no user edit atom" },
        { "directory entries overrunning recLen", [](test::TinyDeck& d) { d.document[d.directory + 4] -= 4; }, true,
            "no persist directory" },
        { "a live record running past the stream", [](test::TinyDeck& d) { d.document[d.offsets[1] + 7] = 0x7F; },
            false, "runs past the stream" },
        { "a persist offset past the stream", [](test::TinyDeck& d) { d.document[d.directory + 12 + 3] = 0x7F; }, false,
            "lies past the stream" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TinyDeck deck = test::MakeSmallDeck();
        c.breakIt(deck);
        PPTRecordStreams::Status status;
        std::string reason;
        RefPtr<PPTRecordStreams> streams = ReadDeck(deck, status, reason);
        if (c.refused) {
            EXPECT_FALSE(streams);
            EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
            continue;
        }
        ASSERT_TRUE(streams) << reason;
        ASSERT_FALSE(streams->GetProblems().empty());
        EXPECT_NE(streams->GetProblems().front().find(c.says), std::string::npos) << streams->GetProblems().front();
        RefPtr<Data> document;
        RefPtr<Data> user;
        EXPECT_FALSE(streams->WriteStreams(document, user, reason));
        EXPECT_NE(reason.find("damaged"), std::string::npos) << reason;
    }
}

TEST(PPTRecordStreams, EveryPrefixAtTheEndOfAHeapBuffer)
{
    test::TinyDeck deck = test::MakeSmallDeck();
    for (int which = 0; which < 2; ++which) {
        const Bytes& whole = which ? deck.document : deck.currentUser;
        for (size_t length = 0; length < whole.size(); ++length) {
            // Each prefix ends where its heap block does, so a read past it
            // is caught.
            auto block = std::make_unique<uint8_t[]>(length ? length : 1);
            std::memcpy(block.get(), whole.data(), length);
            Bytes prefix(block.get(), block.get() + length);
            PPTRecordStreams::Status status;
            std::string reason;
            RefPtr<PPTRecordStreams> streams = which
                ? PPTRecordStreams::ReadStreams(prefix, deck.currentUser, nullptr, status, reason)
                : PPTRecordStreams::ReadStreams(deck.document, prefix, nullptr, status, reason);
            // A cut stream never reads as the sound deck does.
            EXPECT_TRUE(!streams || !streams->GetProblems().empty()) << which << " " << length;
        }
    }
}

TEST(PPTRecordStreams, EncryptionSessionSizesAreChecked)
{
    // A session whose verifier hash is declared above 20 bytes is refused
    // before any password is tried.
    Ref<RC4_CryptoAPI_Encryption_Header> header = RC4_CryptoAPI_Encryption_Header::Create();
    header->EncryptionVerifier_.Salt.assign(16, 1);
    header->EncryptionVerifier_.EncryptedVerifier.assign(16, 2);
    header->EncryptionVerifier_.EncryptedVerifierHash.assign(20, 3);
    header->EncryptionVerifier_.VerifierHashSize = 32;
    Ref<MemoryOutputStream> body = MemoryOutputStream::Create(256);
    ASSERT_TRUE(header->WriteToStream(*body));
    Bytes session = Record(0xF, 0, 0x2F14, Written(body));
    // The session record alone comes back as read; new, it writes its header.
    Ref<CryptSession10Container> read = CryptSession10Container::Create();
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    ASSERT_TRUE(read->ReadFromStream(In(session).get(), helper.get()));
    EXPECT_EQ(WriteChecked(*read), session);
    Ref<CryptSession10Container> fresh = CryptSession10Container::Create();
    fresh->data = header;
    EXPECT_EQ(WriteChecked(*fresh), session);
    Bytes slide = Record(0xF, 0, 0x03EE, Bytes(16, 0x33));
    test::TinyDeck deck = test::MakeDeck({ slide, session });
    // The edit names persist id 2 as its session, 32 bytes long.
    Bytes edit = test::UserEdit(0, deck.directory, 1, 2, 2);
    deck.document.resize(deck.edit);
    deck.document.insert(deck.document.end(), edit.begin(), edit.end());
    deck.currentUser = test::CurrentUser(deck.edit, "Kelmo", false, 0xF3D1C4DF);
    PPTRecordStreams::Status status;
    std::string reason;
    Ref<String> password = String::Create(u"secret");
    EXPECT_FALSE(PPTRecordStreams::ReadStreams(deck.document, deck.currentUser, password.get(), status, reason));
    EXPECT_EQ(status, PPTRecordStreams::Status::UnsupportedEncryption);
    // Declared as 20, the same session asks for the password, then finds
    // it wrong.
    header->EncryptionVerifier_.VerifierHashSize = 20;
    Ref<MemoryOutputStream> fixed = MemoryOutputStream::Create(256);
    ASSERT_TRUE(header->WriteToStream(*fixed));
    Bytes sound = Record(0xF, 0, 0x2F14, Written(fixed));
    std::copy(sound.begin(), sound.end(), deck.document.begin() + deck.offsets[1]);
    EXPECT_FALSE(PPTRecordStreams::ReadStreams(deck.document, deck.currentUser, nullptr, status, reason));
    EXPECT_EQ(status, PPTRecordStreams::Status::PasswordRequired);
    EXPECT_FALSE(PPTRecordStreams::ReadStreams(deck.document, deck.currentUser, password.get(), status, reason));
    EXPECT_EQ(status, PPTRecordStreams::Status::WrongPassword);
}

} // namespace
} // namespace kelmo
