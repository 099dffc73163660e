// Whole-deck saves through the records: protected decks encrypted again
// under a new session, plain decks saved with and without a password, the
// pictures scheme's runs, the encrypted summary, and the failures that must
// leave the records as they were.

#include "PPTTestDecks.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/OfficeBinary/RC4_CryptoAPI_EncryptedSummary.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/PPT/PPTFileStructureRecords.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTReaderWriter/PPTRecordStreams.h"
#include "Platform/Crypto/SecureRandom.h"

#include <map>
#include <utility>

namespace kelmo::test {
namespace pptsave {
namespace {

// A corpus file with the password that opens it. Some tests take entries of the table below by
// position: the failure and session tests use entry 0 and the prefix test entry 4, so reordering
// the table changes which decks they run on.
struct Deck {
    const char* path;
    const char16_t* password;
};

// The corpus's RC4 CryptoAPI decks (one of 40 bits, two with pictures).
constexpr Deck kProtected[] = {
    { "poi/slideshow/Password_Protected-hello.ppt", u"hello" },
    { "poi/slideshow/Password_Protected-56-hello.ppt", u"hello" },
    { "poi/slideshow/Password_Protected-np-hello.ppt", u"hello" },
    { "poi/slideshow/cryptoapi-proc2356.ppt", u"crypto" },
    { "poi/slideshow/ppt_with_png_encrypted.ppt", u"password" },
};

// Reads a deck through a fresh error object, so code holds the outcome of this read alone. It is
// written on success too, where the tests expect 0. A null password leaves the settings without
// one, and a refused read returns null.
RefPtr<PresentationDocument> Open(const Data& bytes, const String* password, int32_t* code = nullptr)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    if (password)
        info->SetPassword(String::Create(password->View()));
    RefPtr<PresentationDocument> presentation
        = PPTReaderWriter::PresentationFromPPTData(&bytes, error.get(), info.get());
    if (code)
        *code = error->GetErrorCode();
    return presentation;
}

// Dereferences the deck's PPTInfo and its record streams without a check, so it suits decks that
// were read from PPT data. The reference points into the presentation, which has to stay alive
// while it is used.
PPTRecordStreams& StreamsOf(PresentationDocument& presentation)
{
    return *PPTReaderWriter::GetPPTInfo(&presentation)->GetRecordStreams();
}

// Each live record but the session, by persist id, as it writes.
std::map<uint32_t, Bytes> LiveBytes(PresentationDocument& presentation)
{
    // Keyed by persist id rather than by place in the live list, so two decks compare equal
    // whatever order their records are held in, and the last key is the highest id in use.
    std::map<uint32_t, Bytes> out;
    PPTReadWriteHelper& helper = StreamsOf(presentation).GetHelper();
    for (const Ref<LiveRecordHolder>& live : helper.m_pLiveRecords) {
        // The session holds a salt that differs from save to save. Left in, it would make every
        // comparison of an encrypted deck with its saved copy fail.
        if (dynamic_cast<const CryptSession10Container*>(&live->Record()))
            continue;
        Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(64);
        EXPECT_TRUE(live->RecordToWrite().WriteToStream(stream.get(), &helper));
        // One helper serves all the writes, so its current atoms are cleared after each record,
        // before the next one is written through it.
        helper.ClearCurrentAtoms();
        out[live->m_persistIdRef] = Written(stream);
    }
    return out;
}

// Gives the first session in the live list, or null for a deck without one, in which case
// persistId is left as it was. The pointer is to the record inside the deck, so the deck must
// outlive it.
const CryptSession10Container* SessionOf(PresentationDocument& presentation, uint32_t* persistId = nullptr)
{
    for (const Ref<LiveRecordHolder>& live : StreamsOf(presentation).GetHelper().m_pLiveRecords) {
        if (auto* session = dynamic_cast<const CryptSession10Container*>(&live->Record())) {
            if (persistId)
                *persistId = live->m_persistIdRef;
            return session;
        }
    }
    return nullptr;
}

// Copies the stream out, because the compound file is released on return. A file that can't be
// read, a missing stream and a stream of no bytes all come back empty, so an empty result alone
// doesn't tell them apart.
Bytes StreamBytes(const Data& file, const char16_t* path)
{
    RefPtr<CompoundFile> compound = CompoundFileHelper::ReadCompoundFileFromData(&file);
    if (!compound)
        return {};
    uint32_t length = 0;
    const uint8_t* bytes = compound->GetStreamData(String::Create(path).get(), &length);
    return bytes ? Bytes(bytes, bytes + length) : Bytes();
}

// Every stream of the file by name.
std::map<std::u16string, Bytes> AllStreams(const Data& file)
{
    std::map<std::u16string, Bytes> out;
    RefPtr<CompoundFile> compound = CompoundFileHelper::ReadCompoundFileFromData(&file);
    // The null check sits in the loop condition, so a file that can't be read gives an empty map.
    // Two such files would compare equal, which is why the callers also check that the saves
    // succeeded and open.
    for (uint32_t i = 0; compound && i < compound->GetObjectCount(); ++i) {
        auto* stream = DynamicCast<CompoundFileStream>(compound->GetObjectAt(i));
        // A stream's bytes are fetched only after it has been loaded. Objects that aren't streams,
        // streams without a name and streams that fail to load are left out.
        if (!stream || !stream->GetName() || !CompoundFileHelper::LoadCompoundFileStream(*compound, *stream))
            continue;
        // A stream of length zero still gets an entry, so a comparison of two files notices its
        // name. The key is the bare name without its storage, so of two streams with one name the
        // later would replace the earlier.
        out[std::u16string(stream->GetName()->View())] = stream->GetDataLength()
            ? Bytes(stream->GetBytes(), stream->GetBytes() + stream->GetDataLength())
            : Bytes();
    }
    return out;
}

// Passes settings even when there is no password, and that means a plain file, also for a deck
// that was opened with one. To keep the password a deck was opened with, the tests call
// PresentationToPPTData with no settings instead.
RefPtr<Data> Save(PresentationDocument& presentation, const String* password, std::string& reason)
{
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    if (password)
        info->SetPassword(String::Create(password->View()));
    return PPTReaderWriter::PresentationToPPTData(presentation, reason, info.get());
}

// Takes each deck from encrypted to encrypted twice, then from both the deck and its first save to
// plain. The encrypted files can't be compared byte for byte, since their salts differ, so what
// they hold is compared through their records and their decrypted forms.
TEST(PPTSave, ProtectedDecksSaveUnderTheirPasswordWithANewSession)
{
    for (const Deck& deck : kProtected) {
        SCOPED_TRACE(deck.path);
        RefPtr<Data> bytes = ReadFile(CorpusFile(deck.path));
        if (!bytes)
            GTEST_SKIP() << "corpus is missing";
        Ref<String> password = String::Create(deck.password);
        RefPtr<PresentationDocument> read = Open(*bytes, password.get());
        ASSERT_TRUE(read);
        // The baseline is taken before any save, so that it also shows a save that alters the
        // records it writes.
        std::map<uint32_t, Bytes> records = LiveBytes(*read);
        // Copied by value, so the comparison below is against the salt as it was read, whatever
        // the saves do to the session in memory.
        std::vector<uint8_t> readSalt = SessionOf(*read)->data->EncryptionVerifier_.Salt;
        uint32_t readKeySize = SessionOf(*read)->data->EncryptionHeader_.KeySize;

        // Saved with no settings: under the password it was opened with.
        std::string reason;
        RefPtr<Data> first = PPTReaderWriter::PresentationToPPTData(*read, reason);
        ASSERT_TRUE(first) << reason;
        // The same deck is saved a second time so that the salts of the two files can be compared:
        // a session made once and kept for later saves would pass every other check here.
        RefPtr<Data> second = PPTReaderWriter::PresentationToPPTData(*read, reason);
        ASSERT_TRUE(second) << reason;
        int32_t code = 0;
        // A wrong password must give both no deck and its own error code. The next call writes the
        // same variable again, so the 0 expected there comes from that read.
        EXPECT_FALSE(Open(*first, String::Create(u"wrong").get(), &code));
        EXPECT_EQ(code, PPTReaderWriter::kErrorWrongPassword);
        RefPtr<PresentationDocument> again = Open(*first, password.get(), &code);
        ASSERT_TRUE(again);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(LiveBytes(*again), records);
        RefPtr<PresentationDocument> twice = Open(*second, password.get());
        ASSERT_TRUE(twice);
        const CryptSession10Container* session = SessionOf(*again);
        ASSERT_TRUE(session);
        // The new session keeps the key size of the one read, so a deck of 40 bits is not turned
        // into one of another size by being saved.
        EXPECT_EQ(session->data->EncryptionHeader_.KeySize, readKeySize);
        EXPECT_NE(session->data->EncryptionVerifier_.Salt, readSalt);
        EXPECT_NE(session->data->EncryptionVerifier_.Salt, SessionOf(*twice)->data->EncryptionVerifier_.Salt);
        // Checked on each user edit of the saved deck, not just the newest one.
        for (const Ref<UserEditAtom>& edit : StreamsOf(*again).GetHelper().m_pUserEditAtoms)
            EXPECT_TRUE(edit->bEncrypted);

        // Decrypted, the original and its re-encrypted save are one file:
        // records, "Pictures" and the property streams the summary held.
        RefPtr<Data> plain = Save(*read, nullptr, reason);
        RefPtr<Data> plainAgain = Save(*again, nullptr, reason);
        ASSERT_TRUE(plain && plainAgain) << reason;
        // Compares the names as well as the bytes, so a stream that only one of the files holds is
        // a failure too.
        EXPECT_EQ(AllStreams(*plain), AllStreams(*plainAgain));
        RefPtr<PresentationDocument> opened = Open(*plain, nullptr, &code);
        ASSERT_TRUE(opened);
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(StreamsOf(*opened).IsEncrypted());
        EXPECT_EQ(LiveBytes(*opened), records);
        // An empty result stands here for a stream that isn't there: once the property streams are
        // written in clear, the encrypted summary has no place in the file.
        EXPECT_TRUE(StreamBytes(*plain, u"\\EncryptedSummary").empty());
        if (StreamsOf(*read).GetEncryptedSummary()) {
            EXPECT_FALSE(StreamBytes(*plain, u"\\\x05SummaryInformation").empty());
        }
        Bytes pictures = StreamBytes(*plain, u"\\Pictures");
        // Decks without pictures give nothing to compare. For the others the encrypted save must
        // hold different bytes from the plain one, or the pictures were written in clear.
        if (!pictures.empty()) {
            EXPECT_NE(pictures, StreamBytes(*first, u"\\Pictures"));
        }
        // The saves changed nothing of the deck in memory.
        EXPECT_TRUE(StreamsOf(*read).IsEncrypted());
        EXPECT_TRUE(SessionOf(*read));
    }
}

// Takes a deck that never had a session through a save that needs one. The session must get the
// next free persist id and the last place in the live list, leaving the existing records and their
// ids as they are.
TEST(PPTSave, APlainDeckSavedWithAPasswordGetsASessionLast)
{
    RefPtr<Data> bytes = ReadFile(CorpusFile("poi/slideshow/ppt_with_png.ppt"));
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    RefPtr<PresentationDocument> read = Open(*bytes, nullptr);
    ASSERT_TRUE(read);
    std::map<uint32_t, Bytes> records = LiveBytes(*read);
    // The map is sorted by persist id, so its last key is the highest. With a highest id of 40,
    // say, the session must come back as 41.
    uint32_t highest = records.rbegin()->first;
    // Long, and with a lone surrogate: hashed as its UTF-16LE units.
    std::u16string text(10000, u'p');
    // 0xD800 opens a surrogate pair, but the unit after it is a plain letter, so it stays
    // unpaired. A conversion that replaced such units would hash a different password and the
    // saved deck would not open.
    text[5000] = 0xD800;
    Ref<String> password = String::Create(text);
    std::string reason;
    RefPtr<Data> saved = Save(*read, password.get(), reason);
    ASSERT_TRUE(saved) << reason;
    // The password belongs to the save alone: the deck in memory stays a plain one.
    EXPECT_FALSE(StreamsOf(*read).IsEncrypted());
    RefPtr<PresentationDocument> again = Open(*saved, password.get());
    ASSERT_TRUE(again);
    uint32_t sessionId = 0;
    ASSERT_TRUE(SessionOf(*again, &sessionId));
    EXPECT_EQ(sessionId, highest + 1);
    EXPECT_EQ(StreamsOf(*again).GetHelper().m_pLiveRecords.back()->m_persistIdRef, sessionId);
    // Each edit has to name the new session, the older ones included, since the field is part of
    // every user edit.
    for (const Ref<UserEditAtom>& edit : StreamsOf(*again).GetHelper().m_pUserEditAtoms)
        EXPECT_EQ(edit->encryptSessionPersistIdRef, sessionId);
    EXPECT_EQ(LiveBytes(*again), records);
    // Its property streams stay in clear, and the header says so.
    EXPECT_TRUE(SessionOf(*again)->data->EncryptionHeader_.Flags.fDocProps);
    EXPECT_EQ(StreamBytes(*saved, u"\\\x05SummaryInformation"), StreamBytes(*bytes, u"\\\x05SummaryInformation"));
    EXPECT_NE(StreamBytes(*saved, u"\\Pictures"), StreamBytes(*bytes, u"\\Pictures"));
    // Pictures read from the encrypted stream are the plain deck's.
    PPTInfo* before = PPTReaderWriter::GetPPTInfo(read.get());
    PPTInfo* after = PPTReaderWriter::GetPPTInfo(again.get());
    const uint32_t count = before->GetImagesAndReferences()->GetImageCount();
    EXPECT_EQ(after->GetImagesAndReferences()->GetImageCount(), count);
    uint32_t pictures = 0;
    for (uint32_t i = 0; i < count; ++i) {
        ImageAttributes1* mine = before->GetPicture(i);
        ImageAttributes1* theirs = after->GetPicture(i);
        // A picture slot may have no attributes. Both decks must then agree that it is empty,
        // which also keeps theirs from being dereferenced when it is null.
        ASSERT_EQ(static_cast<bool>(mine), static_cast<bool>(theirs));
        if (mine && mine->GetData()) {
            ASSERT_TRUE(theirs->GetData());
            EXPECT_EQ(mine->GetData()->Vector(), theirs->GetData()->Vector());
            ++pictures;
        }
    }
    // Without this the loop would pass on a deck whose slots hold no data, having compared
    // nothing.
    EXPECT_GT(pictures, 0u);
}

// A record whose write fails.
class FailingRecord final : public PPTRecordBase {
public:
    // The constructor is private, so a record can only be made here, where the Ref takes over the
    // reference the new object starts with.
    static Ref<FailingRecord> Create() { return adoptRef(new FailingRecord()); }
    // Takes part in a save like any other live record until its body is written. The false is all
    // the save gets, so the save itself has to supply the reason the test looks for.
    bool WriteBody(BaseBinaryOutputStream*, OfficeBinaryReadWriteHelper*) override { return false; }

private:
    FailingRecord() : PPTRecordBase(0, 0, 0x0FFF) { }
};

// Six failing saves, three causes with internal calls off and on, run on one deck that is never
// reopened. Whatever one of them leaves behind is therefore seen by the checks of that round or by
// the saves after it.
TEST(PPTSave, FailuresLeaveTheDeckAsItWas)
{
    RefPtr<Data> bytes = ReadFile(CorpusFile(kProtected[0].path));
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    Ref<String> password = String::Create(kProtected[0].password);
    RefPtr<PresentationDocument> read = Open(*bytes, password.get());
    ASSERT_TRUE(read);
    std::map<uint32_t, Bytes> records = LiveBytes(*read);
    PPTReadWriteHelper& helper = StreamsOf(*read).GetHelper();
    const size_t liveCount = helper.m_pLiveRecords.size();
    // In the PPT format this token tells an encrypted deck from a plain one. A save to plain has
    // to write the other value, so a failure on that path must not leave it in the deck.
    const uint32_t token = helper.m_pCurrentUserAtom->headerToken;
    // Set once, before all the rounds: a failed save must not clear it, so it has to be still set
    // at the end of each one.
    read->SetDirty();
    struct Case {
        const char* name;
        bool randomFails;
        bool recordFails;
        bool plain;
    };
    const Case cases[] = {
        { "no secure random bytes", true, false, false },
        { "a record that fails to write", false, true, false },
        { "a record that fails to write, plain", false, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool internalCalls : { false, true }) {
            // A save may need internal calls allowed while it works. Starting from both values
            // shows that it puts back the one it found rather than a fixed one.
            read->SetInternalCallsAllowed(internalCalls);
            SetSecureRandomFailingForTesting(c.randomFails);
            // The record goes to the end of the live list, from where pop_back takes it away after
            // the save. If a failed save left a session behind it, pop_back would remove that
            // instead, and the size check below would be one too high.
            if (c.recordFails)
                helper.AddLiveRecord(FailingRecord::Create(), 900);
            std::string reason;
            // The plain case needs the settings without a password, so that the failure comes
            // while the deck's own encryption is being dropped. The other cases keep the password
            // the deck was opened with.
            RefPtr<Data> saved
                = c.plain ? Save(*read, nullptr, reason) : PPTReaderWriter::PresentationToPPTData(*read, reason);
            // The switch is global, so it goes back at once, before any check and before another
            // save or test can draw random bytes.
            SetSecureRandomFailingForTesting(false);
            if (c.recordFails)
                helper.m_pLiveRecords.pop_back();
            EXPECT_FALSE(saved);
            EXPECT_FALSE(reason.empty());
            EXPECT_EQ(read->InternalCallsAllowed(), internalCalls);
            EXPECT_TRUE(read->IsDirty());
            EXPECT_EQ(helper.m_pLiveRecords.size(), liveCount);
            EXPECT_EQ(helper.m_pCurrentUserAtom->headerToken, token);
            EXPECT_TRUE(helper.m_pUserEditAtoms.back()->bEncrypted);
            EXPECT_TRUE(SessionOf(*read));
        }
    }
    // Run after all six failures, so it also shows changes too small to alter the counts, the
    // token or the flags.
    EXPECT_EQ(LiveBytes(*read), records);
    // And after all that, a save works.
    std::string reason;
    EXPECT_TRUE(PPTReaderWriter::PresentationToPPTData(*read, reason)) << reason;
}

TEST(PPTSave, CleanOnSaveBothWays)
{
    RefPtr<Data> bytes = ReadFile(CorpusFile("poi/slideshow/ppt_with_png.ppt"));
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    RefPtr<PresentationDocument> read = Open(*bytes, nullptr);
    ASSERT_TRUE(read);
    // The deck is made dirty again in each round, since otherwise the result of the round before
    // could stand in for that of this one.
    for (bool clean : { false, true }) {
        read->SetDirty();
        Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
        info->m_bSetCleanOnSave = clean;
        std::string reason;
        ASSERT_TRUE(PPTReaderWriter::PresentationToPPTData(*read, reason, info.get())) << reason;
        EXPECT_EQ(read->IsDirty(), !clean);
    }
    // With no settings at all the flag is cleared, as it is with m_bSetCleanOnSave set to true.
    read->SetDirty();
    std::string reason;
    ASSERT_TRUE(PPTReaderWriter::PresentationToPPTData(*read, reason));
    EXPECT_FALSE(read->IsDirty());
}

// Builds a record header of eight bytes, with the version in the low four bits of the first word
// and the instance in the upper twelve, then a body of one repeated byte. The stated length and
// the real one are separate, so a header can claim more than follows.
Bytes Blip(uint16_t firstWord, uint16_t recType, uint32_t recLen, uint32_t bodyBytes)
{
    Bytes out;
    PutU16(out, firstWord);
    PutU16(out, recType);
    PutU32(out, recLen);
    out.resize(out.size() + bodyBytes, 0xAB);
    return out;
}

// A run is a stretch of the stream ciphered in one go, given as offset and length. The expected
// runs are listed in full, because a reader and a writer that both split the stream wrongly in the
// same way would still pass the round trip.
TEST(PPTSave, PicturesSchemeRuns)
{
    using Runs = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        const char* name;
        Bytes stream;
        Runs runs;
    };
    // The PNG takes 8 + 20 bytes, so the EMF's header starts at 28 and its body at 36. The body of
    // 70 splits into 65, 1 and 4: two UIDs of 16 and 33 bytes more, then a single byte, then the
    // data.
    Bytes twoBlips = Blip(0x6E00, 0xF01E, 20, 20);
    Bytes second = Blip(0x3D50, 0xF01A, 70, 70);
    twoBlips.insert(twoBlips.end(), second.begin(), second.end());
    // A known blip gives its header, its prefix, one byte and the rest: 8 + 16 + 1 + 983 covers
    // the JPEG's 1,008 bytes. A body too short for its prefix is one run, and a length past the
    // end is cut to what is there, as in 30 - 17 = 13.
    const Case cases[] = {
        { "JPEG, one UID", Blip(0x46A0, 0xF01D, 1000, 1000), { { 0, 8 }, { 8, 16 }, { 24, 1 }, { 25, 983 } } },
        { "FBSE", Blip(0x0002, 0xF007, 40, 40), { { 0, 8 }, { 8, 35 }, { 43, 1 }, { 44, 4 } } },
        { "PNG then EMF of two UIDs", twoBlips,
            { { 0, 8 }, { 8, 16 }, { 24, 1 }, { 25, 3 }, { 28, 8 }, { 36, 65 }, { 101, 1 }, { 102, 4 } } },
        { "unknown type: one run", Blip(0x0000, 0xF00B, 12, 12), { { 0, 8 }, { 8, 12 } } },
        { "body shorter than the prefix", Blip(0x6E00, 0xF01E, 10, 10), { { 0, 8 }, { 8, 10 } } },
        { "recLen past the stream", Blip(0x6E00, 0xF01E, 0xFFFFFFF0, 30),
            { { 0, 8 }, { 8, 16 }, { 24, 1 }, { 25, 13 } } },
        { "a tail too short for a header", Bytes(5, 0x11), { { 0, 5 } } },
        { "empty", Bytes(), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool decrypting : { false, true }) {
            Bytes stream = c.stream;
            Runs runs;
            // The callback only records and leaves the bytes alone, so the headers stay readable
            // in both directions and the two must give the same runs.
            PPTHelper::ForEachPicturesRun(
                stream, decrypting, [&](uint32_t offset, uint32_t length) { runs.emplace_back(offset, length); });
            EXPECT_EQ(runs, c.runs);
        }
        // Encrypting then decrypting gives the stream back, and no byte of
        // a known blip stays in clear.
        Bytes stream = c.stream;
        const uint8_t key[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
        PPTHelper::EncryptPicturesStreamRC4CryptoAPI(stream, key, 16);
        // Streams of 16 bytes or fewer are left out of this check. The empty one could not change
        // at all.
        if (stream.size() > 16) {
            EXPECT_NE(stream, c.stream);
        }
        PPTHelper::DecryptPicturesStreamRC4CryptoAPI(stream, key, 16);
        EXPECT_EQ(stream, c.stream);
    }
}

// A cipher that XORs with the block number, so blocks are told apart.
bool XorCipher(uint32_t block, uint8_t* bytes, uint32_t length)
{
    // Block 0 XORs with 0x5A and block 1 with 0x5B. XOR undoes itself, so one function serves to
    // read and to write, and since the mask doesn't depend on the position, a stretch may be
    // ciphered in separate pieces.
    for (uint32_t i = 0; i < length; ++i)
        bytes[i] ^= static_cast<uint8_t>(0x5A + block);
    return true;
}

// Block is not set, because Write gives it out. Reserved2 gets a value other than zero so that the
// test can tell whether the field survives writing and reading.
Ref<RC4_CryptoAPI_EncryptedStreamDescriptor> Descriptor(std::u16string name, Bytes data)
{
    Ref<RC4_CryptoAPI_EncryptedStreamDescriptor> descriptor = RC4_CryptoAPI_EncryptedStreamDescriptor::Create();
    descriptor->StreamName = std::move(name);
    descriptor->fStream = true;
    descriptor->Reserved2 = 0x01C8096C;
    descriptor->StreamData = Data::Create(std::move(data));
    return descriptor;
}

TEST(PPTSave, EncryptedSummaryReadAndWritten)
{
    Ref<RC4_CryptoAPI_EncryptedSummary> summary = RC4_CryptoAPI_EncryptedSummary::Create();
    summary->EncryptedStreamDescriptorArray->Add(Descriptor(u"\x05SummaryInformation", Bytes(40, 1)).get());
    // The literal is split after \x05 because a hex escape takes in every hex digit that follows,
    // and the D of the name is one. The other name starts with S, so it can stay whole.
    summary->EncryptedStreamDescriptorArray->Add(Descriptor(u"\x05"
                                                            u"DocumentSummaryInformation",
        Bytes(24, 2))
                                                     .get());
    RefPtr<MutableData> written = summary->Write(XorCipher);
    ASSERT_TRUE(written);
    Bytes stream(written->Bytes(), written->Bytes() + written->Length());
    // Header, 40 + 24 bytes of streams, then count and two descriptors.
    ASSERT_EQ(stream.size(), 8u + 64 + 4 + (18 + 38) + (18 + 54));
    // The header's first field is the offset of the descriptor array, 8 + 40 + 24 = 72. The first
    // stream starts at 8 under block 0 and the second at 48 under block 1, which the two checks
    // after this one tell apart by their masks.
    EXPECT_EQ(GetU32(stream, 0) ^ 0x5A5A5A5A, 72u);
    EXPECT_EQ(stream[8], 1 ^ 0x5A);
    EXPECT_EQ(stream[48], 2 ^ 0x5B);

    Ref<RC4_CryptoAPI_EncryptedSummary> back = RC4_CryptoAPI_EncryptedSummary::Create();
    std::string reason;
    ASSERT_TRUE(back->Read(stream.data(), static_cast<uint32_t>(stream.size()), XorCipher, &reason)) << reason;
    ASSERT_EQ(back->EncryptedStreamDescriptorCount, 2u);
    const auto* documentSummary = back->Find(u"\x05"
                                             u"DocumentSummaryInformation");
    ASSERT_TRUE(documentSummary);
    EXPECT_EQ(documentSummary->StreamData->Vector(), Bytes(24, 2));
    EXPECT_EQ(documentSummary->Block, 1);
    EXPECT_EQ(documentSummary->Reserved2, 0x01C8096Cu);

    // Hostile summaries, each changed in its clear form and encrypted again.
    auto sealed = [](Bytes clear, size_t arrayAt) {
        // Covers the header and the descriptor array, both under block 0. The bytes from 8 up to
        // the array are not touched: they are still encrypted from Write, because the clear copy
        // below is opened over the same two stretches.
        XorCipher(0, clear.data(), 8);
        XorCipher(0, clear.data() + arrayAt, static_cast<uint32_t>(clear.size() - arrayAt));
        return clear;
    };
    Bytes clear = stream;
    XorCipher(0, clear.data(), 8);
    XorCipher(0, clear.data() + 72, static_cast<uint32_t>(clear.size() - 72));
    // An offset into the clear form and the value to put there: four bytes, or two where u16 is
    // set.
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        bool u16;
    };
    // The count is at 72 and the first descriptor at 76, with its stream offset there, its size at
    // 80, its name size at 86 and its name at 92. The name's 38 bytes put its terminator at 130,
    // and the second descriptor starts at 76 + 56 = 132.
    const Case cases[] = {
        { "array offset past the stream", 0, 0xFFFFFF00, false },
        { "array size past the stream", 4, 0x7FFFFFFF, false },
        { "a huge count", 72, 0x40000000, false },
        { "a stream offset past the stream", 76, 0xFFFFFFF0, false },
        { "a stream size past the stream", 80, 0x10000, false },
        { "a name size past the array", 86, 0xFF, false },
        { "an unterminated name", 76 + 16 + 38, 0x41, true },
        { "the second stream named as the first", 76 + 56 + 16 + 2, 0x53, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = clear;
        // The name size is a single byte. Writing four here would also change the fields after it,
        // and the read could then fail for another reason than the one named.
        if (c.at == 86) {
            bad[c.at] = static_cast<uint8_t>(c.value);
        } else if (c.u16) {
            bad[c.at] = static_cast<uint8_t>(c.value);
            bad[c.at + 1] = 0;
        } else {
            for (int i = 0; i < 4; ++i)
                bad[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        }
        // One changed letter doesn't make the names equal, so the whole name is replaced: a size
        // of 19 units at offset 10 of the descriptor, then the 19 units and a terminator from
        // offset 16.
        if (std::string(c.name) == "the second stream named as the first") {
            // Same length and units as the first name.
            bad[76 + 56 + 10] = 19;
            const char16_t* first = u"\x05SummaryInformation";
            for (int i = 0; i < 20; ++i) {
                bad[76 + 56 + 16 + 2 * i] = static_cast<uint8_t>(i < 19 ? first[i] : 0);
                bad[76 + 56 + 16 + 2 * i + 1] = 0;
            }
        }
        Bytes encrypted = sealed(bad, 72);
        Ref<RC4_CryptoAPI_EncryptedSummary> hostile = RC4_CryptoAPI_EncryptedSummary::Create();
        std::string why;
        EXPECT_FALSE(hostile->Read(encrypted.data(), static_cast<uint32_t>(encrypted.size()), XorCipher, &why));
        EXPECT_FALSE(why.empty());
        // A refused summary must hold no descriptors, not even those that were read before the bad
        // one.
        EXPECT_EQ(hostile->EncryptedStreamDescriptorArray->Count(), 0u);
    }
    // Every prefix fails cleanly or reads.
    for (size_t length = 0; length < stream.size(); ++length) {
        Ref<RC4_CryptoAPI_EncryptedSummary> cut = RC4_CryptoAPI_EncryptedSummary::Create();
        EXPECT_FALSE(cut->Read(stream.data(), static_cast<uint32_t>(length), XorCipher));
    }
    // Streams sharing a block are written under blocks of their own.
    Ref<RC4_CryptoAPI_EncryptedSummary> shared = RC4_CryptoAPI_EncryptedSummary::Create();
    // Neither descriptor sets a block, so both start out with the same one. Two streams under one
    // block would share a key stream, so Write numbers them in array order.
    shared->EncryptedStreamDescriptorArray->Add(Descriptor(u"A", Bytes(4, 1)).get());
    shared->EncryptedStreamDescriptorArray->Add(Descriptor(u"B", Bytes(4, 1)).get());
    ASSERT_TRUE(shared->Write(XorCipher));
    EXPECT_EQ(shared->Find(u"A")->Block, 0);
    EXPECT_EQ(shared->Find(u"B")->Block, 1);
}

// Cuts the document stream at each length while Current User stays whole, so its offset to the
// newest edit may point past the end. A refusal is a fine outcome; what matters is that nothing
// reads outside the span.
TEST(PPTSave, EveryPrefixOfAProtectedDocumentStream)
{
    RefPtr<Data> bytes = ReadFile(CorpusFile(kProtected[4].path));
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    Bytes document = StreamBytes(*bytes, u"\\PowerPoint Document");
    Bytes user = StreamBytes(*bytes, u"\\Current User");
    ASSERT_FALSE(document.empty());
    Ref<String> password = String::Create(kProtected[4].password);
    size_t read = 0;
    // Runs up to and including the full length, so at least the uncut stream should read, and the
    // count at the end shows that the body of the loop was reached.
    for (size_t length = 0; length <= document.size(); ++length) {
        PPTRecordStreams::Status status;
        std::string reason;
        RefPtr<PPTRecordStreams> streams = PPTRecordStreams::ReadStreams(
            std::span<const uint8_t>(document.data(), length), user, password.get(), status, reason);
        if (!streams)
            continue;
        ++read;
        // What reads saves, encrypted, or says why not.
        RefPtr<Data> out;
        RefPtr<Data> currentUser;
        std::string why;
        // CanSave may decline a deck read from a cut stream. Once it agrees, though, the write
        // must succeed.
        if (streams->CanSave(why)) {
            EXPECT_TRUE(streams->WriteStreams(out, currentUser, why)) << why;
        }
    }
    EXPECT_GT(read, 0u);
}

// A protected deck's session with hostile fields, and an edit naming a
// record that is no session: each read refused with its status.
TEST(PPTSave, HostileSessionsAreRefused)
{
    RefPtr<Data> bytes = ReadFile(CorpusFile(kProtected[0].path));
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    const Bytes document = StreamBytes(*bytes, u"\\PowerPoint Document");
    const Bytes user = StreamBytes(*bytes, u"\\Current User");
    Ref<String> password = String::Create(kProtected[0].password);
    PPTRecordStreams::Status status;
    std::string reason;
    RefPtr<PPTRecordStreams> read = PPTRecordStreams::ReadStreams(document, user, password.get(), status, reason);
    ASSERT_TRUE(read) << reason;
    uint32_t body = 0;
    // The session and the user edits lie in clear even in a protected deck, so their fields can be
    // found and changed in the raw bytes. The read offset is that of the record header, and its 8
    // bytes are skipped to reach the body.
    for (const Ref<LiveRecordHolder>& live : read->GetHelper().m_pLiveRecords) {
        if (dynamic_cast<const CryptSession10Container*>(&live->Record()))
            body = live->Record().GetReadOffset() + 8;
    }
    ASSERT_GT(body, 0u);
    // The size of the encryption header is at offset 8 of the body and the header itself at 12, so
    // the verifier starts at 12 plus that size. The offset of the newest edit comes from Current
    // User, and that edit names the document at 24 and the session at 36.
    const uint32_t verifier = body + 12 + GetU32(document, body + 8);
    const uint32_t edit = GetU32(user, 16);
    const uint32_t documentId = GetU32(document, edit + 24);
    using Status = PPTRecordStreams::Status;
    struct Case {
        const char* name;
        uint32_t at;
        uint32_t value;
        Status status;
    };
    // 136 is a multiple of 8 but too large, and 44 is small enough but no multiple, so each breaks
    // a single rule. 0xFFFFF is the largest id that twenty bits hold.
    const Case cases[] = {
        { "KeySize above 128", body + 28, 136, Status::UnsupportedEncryption },
        { "KeySize not a multiple of 8", body + 28, 44, Status::UnsupportedEncryption },
        { "SaltSize of 12", verifier, 12, Status::UnsupportedEncryption },
        { "VerifierHashSize above 20", verifier + 36, 21, Status::UnsupportedEncryption },
        { "the session names the document", edit + 36, documentId, Status::UnreadableEncryption },
        { "the session names no record", edit + 36, 0xFFFFF, Status::UnreadableEncryption },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes a fresh copy and the password stays the right one, so the status can
        // only come from that one change.
        Bytes bad = document;
        for (int i = 0; i < 4; ++i)
            bad[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        EXPECT_FALSE(PPTRecordStreams::ReadStreams(bad, user, password.get(), status, reason));
        EXPECT_EQ(status, c.status) << reason;
    }
    // A wrong password of 10,000 units is only a wrong password.
    Ref<String> longer = String::Create(std::u16string(10000, u'h'));
    EXPECT_FALSE(PPTRecordStreams::ReadStreams(document, user, longer.get(), status, reason));
    EXPECT_EQ(status, Status::WrongPassword);
}

// A deck's records, cut from its arena or each a heap block of its own,
// outlive the deck they were read with: held after it is released, every
// live record still writes back the bytes it was read from.
TEST(PPTSave, RecordsOutliveTheirDeckFromEitherAllocator)
{
    RefPtr<Data> bytes = ReadFile(CorpusFile("poi/slideshow/42474-2.ppt"));
    if (!bytes)
        GTEST_SKIP() << "corpus is missing";
    const Bytes document = StreamBytes(*bytes, u"\\PowerPoint Document");
    const Bytes user = StreamBytes(*bytes, u"\\Current User");
    for (bool slabs : { true, false }) {
        SCOPED_TRACE(slabs ? "arena slabs" : "heap blocks");
        PPTRecordStreams::ReadOptions options;
        options.cutRecordsFromSlabs = slabs;
        PPTRecordStreams::Status status;
        std::string reason;
        RefPtr<PPTRecordStreams> read = PPTRecordStreams::ReadStreams(document, user, nullptr, status, reason, options);
        ASSERT_TRUE(read) << reason;
        // Holds the records themselves and not their live holders, so after the deck is released
        // these references are what keeps them alive.
        std::vector<Ref<PPTRecordBase>> kept;
        for (const Ref<LiveRecordHolder>& live : read->GetHelper().m_pLiveRecords)
            kept.push_back(live->RecordToWrite());
        ASSERT_GT(kept.size(), 60u);
        // Lets go of the deck before anything is written. With slabs, the memory the records were
        // cut from must last as long as any of them is held.
        read = nullptr;
        // The deck's own helper went with it, so the records are written through a new one.
        Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
        for (const Ref<PPTRecordBase>& record : kept) {
            Ref<MemoryOutputStream> out = MemoryOutputStream::Create(record->GetLength());
            ASSERT_TRUE(record->WriteToStream(out.get(), helper.get())) << record->GetClassName();
            const Bytes written = Written(out);
            const size_t at = record->GetReadOffset();
            // Checked first, because the comparison below would otherwise read past the end of the
            // document.
            ASSERT_LE(at + written.size(), document.size());
            EXPECT_TRUE(std::equal(written.begin(), written.end(), document.begin() + at))
                << record->GetClassName() << " at " << at;
        }
    }
}

} // namespace
} // namespace pptsave
} // namespace kelmo::test
