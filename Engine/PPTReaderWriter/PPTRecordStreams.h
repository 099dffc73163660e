#pragma once

// A PPT file's two record streams read into records and written back:
// "Current User", the edit chain with its persist directories, and every
// persist object of the directory as a live record in stream order (an
// opaque record until its class reads it; the encryption session as its
// own record). A protected deck is decrypted with its password as it is
// read: its records, "Pictures" (held in clear in the compound file from
// then on) and its encrypted summary. A save writes "PowerPoint Document"
// and "Current User" from the records and every other stream of the
// compound file as read; an encrypted save encrypts the records, "Pictures"
// and the summary again under a new session.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/RC4_CryptoAPI_EncryptedSummary.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PersistObjectDirectory.h"
#include "Platform/Foundation/BlockArena.h"
#include "Platform/Foundation/Data.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

class PPTRecordStreams final : public Object {
public:
    enum class Status : uint8_t {
        Read,
        // No "PowerPoint Document" or "Current User" stream.
        NotPPT,
        // The streams cannot be followed at all (reason says why).
        Unreadable,
        PasswordRequired,
        WrongPassword,
        UnreadableEncryption,
        UnsupportedEncryption,
        // "Current User" names neither the plain nor the encrypted token.
        UnknownHeaderToken,
    };

    // How the persist objects are read. By default each is kept as its
    // records, for the model and for edits. A caller that only looks at
    // each in turn (eachLive, called in stream order as it is read) or saves
    // the deck as read can leave them: each is then kept only as where it
    // lies and read again when it is written, so the deck holds its
    // document stream once instead of records several times its size.
    // Records left so are for a save as read: nothing else looks into them.
    // Left without eachLive, they are read only to be checked
    // (PPTCheckingRead).
    struct ReadOptions {
        bool leaveLiveRecords = false;
        std::function<void(const PPTRecordStreams&, const LiveRecordHolder&)> eachLive;
        // Records kept are cut from slabs of the deck's own arena, or each
        // made a heap block (the sanitizer build's default, so that a record
        // used after it was freed is caught).
        bool cutRecordsFromSlabs = BlockArena::CutsSlabsByDefault();
    };

    // The records of file; null with status and reason when nothing could
    // be read. A deck read in part (a damaged chain, a record past the
    // stream) is answered with its problems listed.
    static RefPtr<PPTRecordStreams> Read(
        CompoundFile& file, const String* password, Status& status, std::string& reason, const ReadOptions& options);
    static RefPtr<PPTRecordStreams> Read(
        CompoundFile& file, const String* password, Status& status, std::string& reason)
    {
        return Read(file, password, status, reason, ReadOptions());
    }
    // The same from the two streams' bytes, borrowed for the read only
    // (the document stream is copied once, and its records share the copy;
    // a protected deck is decrypted in a buffer its records share).
    static RefPtr<PPTRecordStreams> ReadStreams(std::span<const uint8_t> document, std::span<const uint8_t> currentUser,
        const String* password, Status& status, std::string& reason, const ReadOptions& options);
    static RefPtr<PPTRecordStreams> ReadStreams(std::span<const uint8_t> document, std::span<const uint8_t> currentUser,
        const String* password, Status& status, std::string& reason)
    {
        return ReadStreams(document, currentUser, password, status, reason, ReadOptions());
    }

    // Records of a deck no file holds: a fresh helper (persist ids from 1,
    // no edit atoms yet) and an empty directory, written as a read deck's.
    static Ref<PPTRecordStreams> CreateNew() { return adoptRef(new PPTRecordStreams()); }

    PPTReadWriteHelper& GetHelper() const noexcept { return *m_pHelper; }
    const PersistObjectDirectory& GetDirectory() const noexcept { return *m_pDirectory; }
    // The stream offset of each user edit read, oldest first.
    const std::vector<uint32_t>& GetEditOffsets() const noexcept { return m_editOffsets; }
    // What could not be read; empty for a sound deck.
    const std::vector<std::string>& GetProblems() const noexcept { return m_problems; }
    bool IsEncrypted() const noexcept { return m_bEncrypted; }
    // The encryption parameters the deck was read with (its session's
    // header: key size, flags, provider), or none for a plain deck.
    const RC4_CryptoAPI_Encryption_Header* GetReadSession() const noexcept { return m_pReadSession.get(); }
    // The property streams of the encrypted summary, in clear, or none.
    const RC4_CryptoAPI_EncryptedSummary* GetEncryptedSummary() const noexcept { return m_pSummary.get(); }

    // How a save is protected: with no password (or an empty one) it is
    // plain, the session dropped and the summary written back as its clear
    // property streams; with one it is encrypted under a new session (new
    // salt and verifier) with parameters' key size, flags and provider (the
    // read session's when none, a new session's defaults, 128 bits, for a
    // plain deck).
    struct SaveProtection {
        const String* password = nullptr;
        const RC4_CryptoAPI_Encryption_Header* parameters = nullptr;
    };

    // A persist object written while it is as read (nothing asked for its
    // record to change it) is its read bytes again; with this set every
    // record writes its fields instead, which give the same bytes (for
    // checking the records' writers).
    void SetWritesFromFields(bool fromFields) noexcept { m_bWritesFromFields = fromFields; }

    // False with reason when the deck cannot be saved: damaged (what was
    // read would lose persist objects).
    bool CanSave(std::string& reason) const;
    // The two streams from the records, encrypted under session when given
    // (its persist id sessionId, a live record); false with reason when the
    // deck cannot be saved or a record fails to write.
    bool WriteStreams(RefPtr<Data>& document, RefPtr<Data>& currentUser, std::string& reason,
        const String* password = nullptr, const RC4_CryptoAPI_Encryption_Header* session = nullptr);
    // The whole file: file's streams with the two replaced and, protection
    // asking, "Pictures" and the summary encrypted or decrypted. Null with
    // reason on failure, the records, their edit atoms and file's streams
    // then as they were (the two record streams' old bytes are dropped
    // before the new ones are made, so the save holds one copy of the deck;
    // the next save makes them again from the records).
    RefPtr<Data> SaveToCompoundFile(CompoundFile& file, const SaveProtection& protection, std::string& reason);
    RefPtr<Data> SaveToCompoundFile(CompoundFile& file, std::string& reason)
    {
        return SaveToCompoundFile(file, SaveProtection {}, reason);
    }
    // The same written to out as it is laid out, never held whole (only
    // the two record streams are built in memory). A failure may follow
    // bytes already written: the caller drops them.
    bool SaveToStream(
        CompoundFile& file, const SaveProtection& protection, BaseBinaryOutputStream& out, std::string& reason);

private:
    PPTRecordStreams() = default;

    // Both saves: the streams set up for protection, emit given the file
    // ready to write, everything set back afterwards. copiesFromInput: emit
    // copies large streams still in the input from there.
    bool Save(CompoundFile& file, const SaveProtection& protection, std::string& reason,
        const std::function<bool(CompoundFile&)>& emit, bool copiesFromInput = false);

    bool ReadAll(const String* password, Status& status, std::string& reason, const ReadOptions& options);
    // "Pictures" decrypted in place in file and the encrypted summary read;
    // false with reason when the summary does not hold together.
    bool DecryptOtherStreams(CompoundFile& file, const String* password, std::string& reason);
    // The live holder of the encryption session, or none.
    LiveRecordHolder* FindSession() const;
    void ReadLiveRecords(uint32_t sessionId, const ReadOptions& options);

    // The document stream as an input: the records keep views of its bytes
    // when it holds them alive, copies when it borrows them.
    static RefPtr<PPTRecordStreams> ReadStreams(Ref<MemoryInputStream> document, std::span<const uint8_t> currentUser,
        const String* password, Status& status, std::string& reason, const ReadOptions& options);

    Ref<PPTReadWriteHelper> m_pHelper = PPTReadWriteHelper::Create();
    Ref<PersistObjectDirectory> m_pDirectory = PersistObjectDirectory::Create();
    std::vector<Ref<PersistDirectoryAtom>> m_directories;
    std::vector<uint32_t> m_editOffsets;
    std::vector<std::string> m_problems;
    // The streams being read (the document's decrypted for a protected
    // deck), then their sizes.
    RefPtr<MemoryInputStream> m_pDocument;
    std::span<const uint8_t> m_currentUser;
    uint32_t m_documentSize = 0;
    uint32_t m_currentUserSize = 0;
    // "Current User" bytes after its atom, written back after it.
    std::vector<uint8_t> m_currentUserTail;
    bool m_bEncrypted = false;
    bool m_bWritesFromFields = false;
    uint32_t m_sessionId = 0;
    RefPtr<RC4_CryptoAPI_Encryption_Header> m_pReadSession;
    RefPtr<RC4_CryptoAPI_EncryptedSummary> m_pSummary;
    // The buffer "Pictures" was decrypted into at the read (the stream's
    // while it still holds it).
    RefPtr<MutableData> m_pClearPictures;
    // Where the records read were cut from (none when they were left in the
    // stream); released with the deck, and its slabs freed once no record
    // read into it is left.
    RefPtr<BlockArena> m_pArena;
};

} // namespace kelmo
