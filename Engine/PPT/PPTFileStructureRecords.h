#pragma once

// The records that tie a PPT file together: the current user atom (the
// whole "Current User" stream), which points at the newest user edit; the
// user edit atoms, which chain the saved edits to their persist
// directories and the document; the persist directory, persist ids to
// stream offsets; and the encryption record of a protected deck.
//
// Each keeps what its class does not interpret (the unused words, a size
// field written with another value, bytes after the known fields), so that
// a record written without an edit gives back its bytes; a new record
// writes 0 there.

#include "Engine/OfficeBinary/RC4_Encryption_Header.h"
#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PrintableString.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmo {

class CurrentUserAtom final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FF6;
    static constexpr uint32_t kPlainToken = 0xE391C05F;
    static constexpr uint32_t kEncryptedToken = 0xF3D1C4DF;
    // size, headerToken ... relVersion with no name: 24 bytes.
    static constexpr uint32_t kFixedBody = 24;

    static Ref<CurrentUserAtom> Create() { return adoptRef(new CurrentUserAtom()); }

    // Fails for a body too short for its fields or a name longer than the
    // body; the Unicode name is read when the body holds it.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // The Unicode name is written only when it has as many characters as
    // the ANSI name (a reader takes its count from lenUserName).
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    const char* GetClassName() const override { return "CurrentUserAtom"; }

    // Both names from one text (the ANSI one keeps each unit's low byte).
    void SetUserName(const String* name);
    bool HasUnicodeUserName() const noexcept { return m_bHasUnicodeUserName; }

    uint32_t size = 20;
    uint32_t headerToken = kPlainToken;
    uint32_t offsetToCurrentEdit = 0;
    uint16_t docFileVersion = 0;
    uint8_t majorVersion = 0;
    uint8_t minorVersion = 0;
    uint16_t unused = 0;
    PrintableAnsiString ansiUserName;
    uint32_t relVersion = 0;
    PrintableUnicodeString unicodeUserName;

private:
    CurrentUserAtom() : PPTRecordBase(0, 0, kRecType) { }
    bool UnicodeNameFits() const { return unicodeUserName.GetCharCount() == ansiUserName.GetCharCount(); }

    bool m_bHasUnicodeUserName = false;
};

class UserEditAtom final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FF5;
    static constexpr uint32_t kPlainBody = 28;
    static constexpr uint32_t kEncryptedBody = 32;

    static Ref<UserEditAtom> Create() { return adoptRef(new UserEditAtom()); }

    // Fails for a body under 28 bytes; 32 or more carry the session's id.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    const char* GetClassName() const override { return "UserEditAtom"; }

    uint32_t lastSlideIdRef = 0;
    uint16_t version = 0;
    uint8_t minorVersion = 0;
    uint8_t majorVersion = 0;
    uint32_t offsetLastEdit = 0;
    uint32_t offsetPersistDirectory = 0;
    uint32_t docPersistIdRef = 0;
    uint32_t persistIdSeed = 0;
    int32_t lastView = 1;
    uint16_t unused = 0;
    uint32_t encryptSessionPersistIdRef = 0;
    bool bEncrypted = false;

private:
    UserEditAtom() : PPTRecordBase(0, 0, kRecType) { }
};

// One run of persist ids: persistId, persistId + 1 ... one per offset.
struct PersistDirectoryEntry {
    uint32_t persistId = 0;
    std::vector<uint32_t> rgPersistOffset;

    // Reads one entry of at most limit bytes; false when its offsets would
    // pass them.
    bool ReadFromStream(BaseBinaryInputStream* stream, uint32_t limit);
    // The low 20 bits of persistId; false for more than 4095 offsets.
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const { return 4 + 4 * static_cast<uint32_t>(rgPersistOffset.size()); }
    bool operator==(const PersistDirectoryEntry&) const = default;
};

class PersistDirectoryAtom final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x1772;

    static Ref<PersistDirectoryAtom> Create() { return adoptRef(new PersistDirectoryAtom()); }

    // Entries until recLen is used exactly; an entry running past it fails
    // the read.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    const char* GetClassName() const override { return "PersistDirectoryAtom"; }

    std::vector<PersistDirectoryEntry> rgPersistDirEntry;

private:
    PersistDirectoryAtom() : PPTRecordBase(0, 0, kRecType) { }
};

// The RC4 CryptoAPI encryption header of a protected deck, stored in clear.
class CryptSession10Container final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x2F14;

    static Ref<CryptSession10Container> Create() { return adoptRef(new CryptSession10Container()); }

    // The header is read from the body alone: nothing it declares reaches
    // past recLen. The body is kept for write-back.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // The body as read when data was read and not replaced; else data.
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    const char* GetClassName() const override { return "CryptSession10Container"; }
    // Drops the body read, so data is what a write gives.
    void ForgetReadBody() { m_readBody.clear(); }

    Ref<RC4_CryptoAPI_Encryption_Header> data;

private:
    CryptSession10Container() : PPTRecordBase(0xF, 0, kRecType), data(RC4_CryptoAPI_Encryption_Header::Create()) { }

    std::vector<uint8_t> m_readBody;
};

} // namespace kelmo
