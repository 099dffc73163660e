#include "Engine/PPTReaderWriter/PPTHelper.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/PPT/PPTLimits.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_set>

namespace kelmo {

namespace {

std::string At(const char* what, uint32_t offset)
{
    return std::string(what) + " at offset " + std::to_string(offset);
}

// The record at offset read as an atom of that class; false unless a
// header of the type and a whole body are there.
template <typename Atom>
bool ReadAtomAt(BaseBinaryInputStream& stream, uint32_t offset, Atom& atom, PPTReadWriteHelper& helper)
{
    if (offset > stream.GetLength() || stream.GetLength() - offset < 8)
        return false;
    stream.SetOffset(offset);
    RecordHeader header;
    header.Read(&stream);
    if (header.recType != Atom::kRecType || header.recLen > stream.GetBytesRemaining())
        return false;
    stream.SetOffset(offset);
    return atom.ReadFromStream(&stream, &helper);
}

} // namespace

bool PPTHelper::CreateAndReadUserEditAtomAndPersistObjectDirector(BaseBinaryInputStream& documentStream,
    RefPtr<PersistObjectDirectory>& directory, RefPtr<UserEditAtom>& edit, PPTReadWriteHelper& helper,
    std::vector<Ref<PersistDirectoryAtom>>& directories, std::string& problem)
{
    bool ok = true;
    std::unordered_set<uint32_t> visited;
    uint32_t offset = helper.m_pCurrentUserAtom->offsetToCurrentEdit;
    while (true) {
        if (!visited.insert(offset).second) {
            problem = At("the edit chain comes back to the user edit", offset);
            ok = false;
            break;
        }
        if (visited.size() > PPTLimits::kMaxUserEdits) {
            problem = "the edit chain holds more user edits than a deck can";
            ok = false;
            break;
        }
        Ref<UserEditAtom> atom = UserEditAtom::Create();
        if (!ReadAtomAt(documentStream, offset, *atom, helper)) {
            problem = At("no user edit atom", offset);
            ok = false;
            break;
        }
        Ref<PersistDirectoryAtom> persist = PersistDirectoryAtom::Create();
        if (!ReadAtomAt(documentStream, atom->offsetPersistDirectory, *persist, helper)) {
            problem = At("no persist directory", atom->offsetPersistDirectory);
            ok = false;
            break;
        }
        helper.m_pUserEditAtoms.insert(helper.m_pUserEditAtoms.begin(), atom);
        directories.insert(directories.begin(), std::move(persist));
        if (atom->offsetLastEdit == 0)
            break;
        offset = atom->offsetLastEdit;
    }
    directory = CreatePersistObjectDirectory(directories);
    if (!helper.m_pUserEditAtoms.empty())
        edit = helper.m_pUserEditAtoms.front();
    return ok && !helper.m_pUserEditAtoms.empty();
}

Ref<PersistObjectDirectory> PPTHelper::CreatePersistObjectDirectory(
    const std::vector<Ref<PersistDirectoryAtom>>& directories)
{
    Ref<PersistObjectDirectory> directory = PersistObjectDirectory::Create();
    for (const Ref<PersistDirectoryAtom>& atom : directories) {
        for (const PersistDirectoryEntry& entry : atom->rgPersistDirEntry) {
            for (size_t k = 0; k < entry.rgPersistOffset.size(); ++k)
                directory->AddOrReplacePersistObjectDirectoryPair(
                    entry.persistId + static_cast<uint32_t>(k), entry.rgPersistOffset[k]);
        }
    }
    return directory;
}

OffCryptoCheck PPTHelper::ReadDocumentEncryptedStream(std::vector<uint8_t>& documentStream,
    const PersistObjectDirectory& directory, uint32_t sessionId, PPTReadWriteHelper& helper, const String* password,
    std::string& problem)
{
    uint32_t sessionOffset = 0;
    if (!directory.LookupEntryOffset(sessionId, sessionOffset)) {
        problem = "the encryption session's persist id " + std::to_string(sessionId) + " is not in the directory";
        return OffCryptoCheck::UnreadableEncryption;
    }
    Ref<MemoryInputStream> in
        = MemoryInputStream::Create(documentStream.data(), static_cast<uint32_t>(documentStream.size()));
    Ref<CryptSession10Container> session = CryptSession10Container::Create();
    if (!ReadAtomAt(*in, sessionOffset, *session, helper)) {
        problem = At("no readable encryption session", sessionOffset);
        return OffCryptoCheck::UnreadableEncryption;
    }
    const RC4_CryptoAPI_Encryption_Header& header = *session->data;
    const EncryptionVerifier& verifier = header.EncryptionVerifier_;
    uint32_t keySize = header.EncryptionHeader_.KeySize ? header.EncryptionHeader_.KeySize : 40;
    if (verifier.VerifierHashSize > PPTLimits::kMaxVerifierHash || verifier.SaltSize != 16 || keySize % 8
        || keySize < 40 || keySize > 128) {
        problem = "the encryption session's salt, key or verifier sizes are not RC4 CryptoAPI's";
        return OffCryptoCheck::UnsupportedEncryption;
    }
    helper.AddLiveRecord(session, sessionId);
    if (!password || !password->Length())
        return OffCryptoCheck::PasswordNeeded;
    if (!MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(password, header))
        return OffCryptoCheck::WrongPassword;
    uint32_t size = static_cast<uint32_t>(documentStream.size());
    std::vector<uint8_t> keyStream;
    for (const PersistObjectEntry& entry : directory.GetEntries()) {
        if (entry.m_persistId == sessionId)
            continue;
        uint32_t offset = entry.m_dwOffset;
        // An object whose header does not fit is left for the record read
        // to report.
        if (offset > size || size - offset < 8)
            continue;
        uint32_t keyLength = keySize / 8;
        RefPtr<MutableData> key = MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(
            password, verifier.Salt.data(), 16, entry.m_persistId, keyLength);
        if (!key || !keyLength) {
            problem = "no key could be made for persist object " + std::to_string(entry.m_persistId);
            return OffCryptoCheck::UnreadableEncryption;
        }
        keyStream.resize(8);
        MSOffCryptoHelper::GenerateRC4Key(key->Bytes(), keyLength, 8, keyStream.data());
        uint32_t recLen
            = LittleEndian::LoadU32(documentStream.data() + offset + 4) ^ LittleEndian::LoadU32(&keyStream[4]);
        uint32_t length = std::min<uint64_t>(uint64_t { recLen } + 8, size - offset);
        keyStream.resize(length);
        MSOffCryptoHelper::GenerateRC4Key(key->Bytes(), keyLength, length, keyStream.data());
        for (uint32_t i = 0; i < length; ++i)
            documentStream[offset + i] ^= keyStream[i];
    }
    return OffCryptoCheck::PasswordCorrect;
}

void PPTHelper::SetupPersistDirectoryAtom(
    PersistDirectoryAtom& directoryAtom, const uint32_t* offsets, const uint32_t* persistIds, uint32_t count)
{
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    auto byId = [&](uint32_t a, uint32_t b) { return persistIds[a] < persistIds[b]; };
    // Live records usually stand in id order already: then the walk is linear.
    if (!std::is_sorted(order.begin(), order.end(), byId))
        std::stable_sort(order.begin(), order.end(), byId);
    directoryAtom.rgPersistDirEntry.clear();
    for (uint32_t index : order) {
        uint32_t id = persistIds[index];
        std::vector<PersistDirectoryEntry>& entries = directoryAtom.rgPersistDirEntry;
        if (entries.empty() || entries.back().rgPersistOffset.size() >= PPTLimits::kMaxOffsetsPerEntry
            || entries.back().persistId + entries.back().rgPersistOffset.size() != id)
            entries.push_back({ id, {} });
        entries.back().rgPersistOffset.push_back(offsets[index]);
    }
}

bool PPTHelper::WriteDocument(
    BaseBinaryOutputStream& stream, PPTReadWriteHelper& helper, const PersistDirectoryAtom* readDirectory)
{
    if (helper.m_pUserEditAtoms.empty())
        return false;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> persistIds;
    uint32_t highest = 0;
    for (const Ref<LiveRecordHolder>& live : helper.m_pLiveRecords) {
        if (!live->m_bReached) {
            const RecordHeader& header = live->m_pPPTRecord->Header();
            char note[160];
            std::snprintf(note, sizeof note,
                "dropped persist object %u (a record of type 0x%04X read at offset %u): nothing in the deck names it",
                live->m_persistIdRef, header.recType, live->m_pPPTRecord->GetReadOffset());
            helper.Note(note);
            continue;
        }
        offsets.push_back(stream.GetPosition());
        persistIds.push_back(live->m_persistIdRef);
        highest = std::max(highest, live->m_persistIdRef);
        bool written = live->m_pPPTRecord->WriteToStream(&stream, &helper);
        helper.ClearCurrentAtoms();
        if (!written)
            return false;
    }
    // The directory as read serves again when it maps exactly what was
    // written, so an untouched deck gives back its entries' order and runs.
    Ref<PersistDirectoryAtom> full = PersistDirectoryAtom::Create();
    if (readDirectory) {
        Ref<PersistDirectoryAtom> single = PersistDirectoryAtom::Create();
        single->SetupRecordHeader(
            readDirectory->rh_.recVer, readDirectory->rh_.recInstance, readDirectory->rh_.recType);
        single->rgPersistDirEntry = readDirectory->rgPersistDirEntry;
        Ref<PersistObjectDirectory> read = CreatePersistObjectDirectory({ single });
        bool same = read->GetEntries().size() == offsets.size();
        for (size_t i = 0; same && i < offsets.size(); ++i) {
            uint32_t offset = 0;
            same = read->LookupEntryOffset(persistIds[i], offset) && offset == offsets[i];
        }
        if (same)
            full = single;
    }
    if (full->rgPersistDirEntry.empty() && !offsets.empty())
        SetupPersistDirectoryAtom(*full, offsets.data(), persistIds.data(), static_cast<uint32_t>(offsets.size()));
    uint32_t previous = 0;
    for (size_t i = 0; i < helper.m_pUserEditAtoms.size(); ++i) {
        UserEditAtom& edit = *helper.m_pUserEditAtoms[i];
        bool last = i + 1 == helper.m_pUserEditAtoms.size();
        Ref<PersistDirectoryAtom> directory = last ? full : PersistDirectoryAtom::Create();
        edit.offsetLastEdit = previous;
        edit.offsetPersistDirectory = stream.GetPosition();
        if (!directory->WriteToStream(&stream, &helper))
            return false;
        edit.persistIdSeed = std::max(edit.persistIdSeed, highest);
        previous = stream.GetPosition();
        if (!edit.WriteToStream(&stream, &helper))
            return false;
    }
    helper.m_pCurrentUserAtom->offsetToCurrentEdit = previous;
    return true;
}

bool PPTHelper::WriteCurrentUser(BaseBinaryOutputStream& stream, PPTReadWriteHelper& helper)
{
    return helper.m_pCurrentUserAtom->WriteToStream(&stream, &helper);
}

} // namespace kelmo
