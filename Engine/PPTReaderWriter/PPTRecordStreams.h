#pragma once

// A PPT file's two record streams read into records and written back:
// "Current User", the edit chain with its persist directories, and every
// persist object of the directory as a live record in stream order (an
// opaque record until its class reads it; the encryption session as its
// own record). A protected deck is decrypted with its password as it is
// read. A save writes "PowerPoint Document" and "Current User" from the
// records and every other stream of the compound file as read.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PersistObjectDirectory.h"
#include "Platform/Foundation/Data.h"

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

    // The records of file; null with status and reason when nothing could
    // be read. A deck read in part (a damaged chain, a record past the
    // stream) is answered with its problems listed.
    static RefPtr<PPTRecordStreams> Read(
        CompoundFile& file, const String* password, Status& status, std::string& reason);
    // The same from the two streams' bytes, borrowed for the read only
    // (the records keep copies of what they hold; a protected deck is
    // decrypted in a copy dropped after the read).
    static RefPtr<PPTRecordStreams> ReadStreams(std::span<const uint8_t> document, std::span<const uint8_t> currentUser,
        const String* password, Status& status, std::string& reason);

    PPTReadWriteHelper& GetHelper() const noexcept { return *m_pHelper; }
    const PersistObjectDirectory& GetDirectory() const noexcept { return *m_pDirectory; }
    // The stream offset of each user edit read, oldest first.
    const std::vector<uint32_t>& GetEditOffsets() const noexcept { return m_editOffsets; }
    // What could not be read; empty for a sound deck.
    const std::vector<std::string>& GetProblems() const noexcept { return m_problems; }
    bool IsEncrypted() const noexcept { return m_bEncrypted; }

    // False with reason when the deck cannot be saved: protected, or
    // damaged (what was read would lose persist objects).
    bool CanSave(std::string& reason) const;
    // The two streams from the records; false with reason when the deck
    // cannot be saved or a record fails to write.
    bool WriteStreams(RefPtr<Data>& document, RefPtr<Data>& currentUser, std::string& reason);
    // The whole file: file's streams with the two replaced (file is
    // changed: the two streams' old bytes are dropped before the new ones
    // are made, so the save holds one copy of the deck); null with reason.
    RefPtr<Data> SaveToCompoundFile(CompoundFile& file, std::string& reason);

private:
    PPTRecordStreams() = default;

    bool ReadAll(const String* password, Status& status, std::string& reason);
    void ReadLiveRecords(uint32_t sessionId);

    Ref<PPTReadWriteHelper> m_pHelper = PPTReadWriteHelper::Create();
    Ref<PersistObjectDirectory> m_pDirectory = PersistObjectDirectory::Create();
    std::vector<Ref<PersistDirectoryAtom>> m_directories;
    std::vector<uint32_t> m_editOffsets;
    std::vector<std::string> m_problems;
    // The streams being read (borrowed, or m_decrypted), then their sizes.
    std::span<const uint8_t> m_document;
    std::span<const uint8_t> m_currentUser;
    std::vector<uint8_t> m_decrypted;
    uint32_t m_documentSize = 0;
    uint32_t m_currentUserSize = 0;
    // "Current User" bytes after its atom, written back after it.
    std::vector<uint8_t> m_currentUserTail;
    bool m_bEncrypted = false;
};

} // namespace kelmo
