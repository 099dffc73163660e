/*
 * Reads and writes the edit chain, persist directories and RC4 encryption of a PowerPoint binary
 * document. On reading, the chain of user edits is walked back from the current user atom, its
 * directories are merged into one id-to-offset map, and that map drives the in-place decryption of
 * each persist object. On writing, the live records go out first, then a directory and user edit
 * pair per edit, and the resulting offset and id pairs can be handed to the record encryption. The
 * pictures stream is handled apart, as a sequence of short runs. The helper object carries the
 * edits, live records and current user atom between these steps.
 */
#include "Engine/PPTReaderWriter/PPTHelper.h"

#include "Engine/Base/Crypto/MobileHelperCrypto.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"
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
    // The offset is compared with the length before the subtraction, which would otherwise wrap
    // for an offset past the end. Eight bytes is the size of a record header.
    if (offset > stream.GetLength() || stream.GetLength() - offset < 8)
        return false;
    stream.SetOffset(offset);
    RecordHeader header;
    header.Read(&stream);
    // The header has been consumed here, so the bytes remaining are those open to the body, and a
    // record that claims more is refused before the atom is parsed.
    if (header.recType != Atom::kRecType || header.recLen > stream.GetBytesRemaining())
        return false;
    // Back to the start of the record, since the atom's own read begins with the header that was
    // just looked at.
    stream.SetOffset(offset);
    return atom.ReadFromStream(&stream, &helper);
}

} // namespace

// Starts at the newest edit and follows offsetLastEdit backwards until it is 0. Any failure sets
// problem and ends the walk, but the edits gathered so far stay in helper and directories, so a
// caller that gets false still has a partial result.
bool PPTHelper::CreateAndReadUserEditAtomAndPersistObjectDirector(BaseBinaryInputStream& documentStream,
    RefPtr<PersistObjectDirectory>& directory, RefPtr<UserEditAtom>& edit, PPTReadWriteHelper& helper,
    std::vector<Ref<PersistDirectoryAtom>>& directories, std::string& problem)
{
    bool ok = true;
    std::unordered_set<uint32_t> visited;
    uint32_t offset = helper.m_pCurrentUserAtom->offsetToCurrentEdit;
    while (true) {
        // A chain such as 500, 300, 500 would loop forever; the second insert of 500 fails and
        // ends it.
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
        // The walk meets the newest edit first, so inserting at the front leaves both lists oldest
        // first. The directory merge and WriteDocument depend on that order.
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

// Merges the atoms in the order given, a later one replacing the offset of an id already present,
// so they must come oldest first for the newest edit to win.
Ref<PersistObjectDirectory> PPTHelper::CreatePersistObjectDirectory(
    const std::vector<Ref<PersistDirectoryAtom>>& directories)
{
    Ref<PersistObjectDirectory> directory = PersistObjectDirectory::Create();
    for (const Ref<PersistDirectoryAtom>& atom : directories) {
        for (const PersistDirectoryEntry& entry : atom->rgPersistDirEntry) {
            // An entry stores only its first id; the rest follow by position. An entry with
            // persistId 5 and three offsets maps ids 5, 6 and 7.
            for (size_t k = 0; k < entry.rgPersistOffset.size(); ++k)
                directory->AddOrReplacePersistObjectDirectoryPair(
                    entry.persistId + static_cast<uint32_t>(k), entry.rgPersistOffset[k]);
        }
    }
    return directory;
}

// Decrypts the document stream in place, object by object, with a key made from the password and
// the object's persist id. The bytes change only after the password has been verified, so
// PasswordNeeded and WrongPassword leave the stream as it was. The session record itself is read
// in clear and is left out of the decryption.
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
    // A KeySize of 0 stands for 40 bits. Sizes are in bits and must be whole bytes, so 40 gives a
    // 5-byte key and 128 a 16-byte one.
    uint32_t keySize = header.EncryptionHeader_.KeySize ? header.EncryptionHeader_.KeySize : 40;
    if (verifier.VerifierHashSize > PPTLimits::kMaxVerifierHash || verifier.SaltSize != 16 || keySize % 8
        || keySize < 40 || keySize > 128) {
        problem = "the encryption session's salt, key or verifier sizes are not RC4 CryptoAPI's";
        return OffCryptoCheck::UnsupportedEncryption;
    }
    // Registered before the password is looked at, so the helper holds the session even when the
    // password is missing or wrong.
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
        // The record's length is itself encrypted, so eight bytes of key stream are made first,
        // just enough to uncover the header. Its last four bytes are the length, hence the offset
        // of 4 on both sides of the XOR.
        keyStream.resize(8);
        MSOffCryptoHelper::GenerateRC4Key(key->Bytes(), keyLength, 8, keyStream.data());
        uint32_t recLen
            = LittleEndian::LoadU32(documentStream.data() + offset + 4) ^ LittleEndian::LoadU32(&keyStream[4]);
        // The sum is done in 64 bits because a recLen near the 32-bit limit would wrap when 8 is
        // added. A recLen of 100 gives 108 bytes, cut to what the stream still holds.
        uint32_t length = std::min<uint64_t>(uint64_t { recLen } + 8, size - offset);
        keyStream.resize(length);
        // Made again from the start of the key stream and not continued, since the header bytes in
        // the document are still encrypted and take part in the XOR below.
        MSOffCryptoHelper::GenerateRC4Key(key->Bytes(), keyLength, length, keyStream.data());
        for (uint32_t i = 0; i < length; ++i)
            documentStream[offset + i] ^= keyStream[i];
    }
    return OffCryptoCheck::PasswordCorrect;
}

// Rebuilds the atom's entries from parallel arrays of offsets and ids, packing consecutive ids
// into one entry. Ids 1, 2, 3 and 7 become an entry at 1 with three offsets and an entry at 7 with
// one.
void PPTHelper::SetupPersistDirectoryAtom(
    PersistDirectoryAtom& directoryAtom, const uint32_t* offsets, const uint32_t* persistIds, uint32_t count)
{
    // Positions are sorted instead of ids, so each id keeps its link to its offset and the
    // caller's arrays stay untouched.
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
        // A new entry starts when the last one is full or the id does not continue its run. A
        // repeated id also fails the test and gets an entry of its own.
        if (entries.empty() || entries.back().rgPersistOffset.size() >= PPTLimits::kMaxOffsetsPerEntry
            || entries.back().persistId + entries.back().rgPersistOffset.size() != id)
            entries.push_back({ id, {} });
        entries.back().rgPersistOffset.push_back(offsets[index]);
    }
}

namespace {

// The fixed prefix of a blip record of the "Pictures" stream (its UIDs and
// the metafile header or tag byte) by its type and first word; 0 when
// neither is known.
uint32_t PicturesPrefix(uint16_t recType, uint16_t firstWord)
{
    // One record type with the two first words it may carry: oneUid for a single UID, twoUids for
    // a pair. The prefix is the size for a single UID.
    struct Kind {
        uint16_t recType;
        uint16_t oneUid;
        uint16_t twoUids;
        uint32_t prefix;
    };
    static constexpr Kind kKinds[] = {
        { 0xF01A, 0x3D40, 0x3D50, 50 }, // EMF
        { 0xF01B, 0x2160, 0x2170, 50 }, // WMF
        { 0xF01C, 0x5420, 0x5430, 50 }, // PICT
        { 0xF01D, 0x46A0, 0x46B0, 17 }, // JPEG
        { 0xF01D, 0x6E20, 0x6E30, 17 }, { 0xF02A, 0x46A0, 0x46B0, 17 }, { 0xF02A, 0x6E20, 0x6E30, 17 },
        { 0xF01E, 0x6E00, 0x6E10, 17 }, // PNG
        { 0xF01F, 0x7A80, 0x7A90, 17 }, // DIB
        { 0xF029, 0x6E40, 0x6E50, 17 }, // TIFF
    };
    // This type has the same prefix whatever its first word is.
    if (recType == 0xF007)
        return 36;
    for (const Kind& kind : kKinds) {
        if (kind.recType != recType)
            continue;
        if (firstWord == kind.oneUid)
            return kind.prefix;
        if (firstWord == kind.twoUids)
            return kind.prefix + 16;
    }
    return 0;
}

// Each run is its own RC4 call with the same key. The direction matters only for when the headers
// are read, as RC4 is its own inverse.
void PicturesRC4(std::span<uint8_t> pictures, const uint8_t* key, uint32_t keyLength, bool decrypting)
{
    PPTHelper::ForEachPicturesRun(pictures, decrypting, [&](uint32_t offset, uint32_t length) {
        MobileHelperCrypto::RC4InPlace(key, keyLength, length, pictures.data(), offset);
    });
}

} // namespace

// Calls transform on each run of the stream in order, without overlap. The transform must work in
// place on the same bytes, because the walk reads the record headers from them. A JPEG with one
// UID and a recLen of 100 gives runs of 8, 16, 1 and 83 bytes.
void PPTHelper::ForEachPicturesRun(std::span<uint8_t> pictures, bool decrypting, const PicturesRun& transform)
{
    const uint64_t size = pictures.size();
    uint64_t pos = 0;
    while (pos < size && size - pos >= 8) {
        const uint32_t at = static_cast<uint32_t>(pos);
        // When decrypting, the header has to be uncovered before its type and length can be read;
        // when encrypting, they must be read before it is covered. Swapping either order would
        // make the walk step by a garbled length.
        if (decrypting)
            transform(at, 8);
        const uint16_t firstWord = LittleEndian::LoadU16(pictures.data() + at);
        const uint16_t recType = LittleEndian::LoadU16(pictures.data() + at + 2);
        const uint32_t recLen = LittleEndian::LoadU32(pictures.data() + at + 4);
        if (!decrypting)
            transform(at, 8);
        // Clamped to the bytes left, so a record whose length overruns the stream is still
        // transformed up to its end.
        const uint32_t body = static_cast<uint32_t>(std::min<uint64_t>(recLen, size - pos - 8));
        const uint32_t prefix = PicturesPrefix(recType, firstWord);
        const uint32_t start = at + 8;
        if (prefix == 0 || body < prefix) {
            // Unknown or short: what the record holds is one run, so a
            // short blip still leaves no byte in clear.
            uint32_t first = prefix == 0 ? body : std::min(body, prefix - 1);
            if (first)
                transform(start, first);
            if (prefix && body > first)
                transform(start + first, body - first);
        } else {
            transform(start, prefix - 1);
            // The last byte of the prefix is a run by itself, apart from the bytes before it and
            // the data after it.
            transform(start + prefix - 1, 1);
            if (body > prefix)
                transform(start + prefix, body - prefix);
        }
        // Advances by the stated length, not the clamped one. In 64 bits this cannot wrap, so an
        // overlong record moves pos past size and ends the loop.
        pos += 8 + uint64_t { recLen };
    }
    // A tail too short for a header is still one run.
    if (pos < size)
        transform(static_cast<uint32_t>(pos), static_cast<uint32_t>(size - pos));
}

void PPTHelper::DecryptPicturesStreamRC4CryptoAPI(std::span<uint8_t> pictures, const uint8_t* key, uint32_t keyLength)
{
    PicturesRC4(pictures, key, keyLength, true);
}

void PPTHelper::EncryptPicturesStreamRC4CryptoAPI(std::span<uint8_t> pictures, const uint8_t* key, uint32_t keyLength)
{
    PicturesRC4(pictures, key, keyLength, false);
}

// Makes the key for one block from the session's salt and sets keyLength in bytes. Returns null
// for a missing or empty password, a salt that is not 16 bytes or a key size that does not fit,
// and callers take null as failure.
RefPtr<MutableData> PPTHelper::MakeRC4CryptoAPIKey(
    const RC4_CryptoAPI_Encryption_Header& session, const String* password, uint32_t block, uint32_t& keyLength)
{
    const EncryptionVerifier& verifier = session.EncryptionVerifier_;
    const uint32_t keySize = session.EncryptionHeader_.KeySize ? session.EncryptionHeader_.KeySize : 40;
    if (!password || !password->Length() || verifier.Salt.size() != 16 || keySize % 8 || keySize > 128)
        return nullptr;
    keyLength = keySize / 8;
    RefPtr<MutableData> key
        = MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(password, verifier.Salt.data(), 16, block, keyLength);
    return key && keyLength ? key : nullptr;
}

RC4_CryptoAPI_EncryptedSummary::BlockCipher PPTHelper::SessionCipher(
    const RC4_CryptoAPI_Encryption_Header& session, const String* password)
{
    // The session is captured by reference and the password as a pointer, so both must outlive the
    // returned cipher. Every call makes the key for its block anew and starts at the first byte it
    // is given.
    return [&session, password](uint32_t block, uint8_t* bytes, uint32_t length) {
        uint32_t keyLength = 0;
        RefPtr<MutableData> key = MakeRC4CryptoAPIKey(session, password, block, keyLength);
        if (!key)
            return false;
        MobileHelperCrypto::RC4InPlace(key->Bytes(), keyLength, length, bytes, 0);
        return true;
    };
}

// Encrypts in place the records listed as offset and id pairs, the form WriteDocument fills in.
// They must be in ascending offset order, since each one reaches to the start of the next and the
// last to end. With offsets 0 and 100 and an end of 250, the runs are 100 and 150 bytes. Bytes
// from end on stay in clear. On false, earlier records may already be encrypted.
bool PPTHelper::EncryptByteArrayRC4CryptoAPI(std::span<uint8_t> document,
    const std::vector<std::pair<uint32_t, uint32_t>>& records, uint32_t end, const String* password,
    const RC4_CryptoAPI_Encryption_Header& session, uint32_t sessionId)
{
    if (end > document.size())
        return false;
    for (size_t i = 0; i < records.size(); ++i) {
        const uint32_t offset = records[i].first;
        const uint32_t next = i + 1 < records.size() ? records[i + 1].first : end;
        // Out-of-order offsets are refused here, as next - offset would wrap to a huge length.
        if (next < offset || next > end)
            return false;
        if (records[i].second == sessionId)
            continue;
        uint32_t keyLength = 0;
        RefPtr<MutableData> key = MakeRC4CryptoAPIKey(session, password, records[i].second, keyLength);
        if (!key)
            return false;
        MobileHelperCrypto::RC4InPlace(key->Bytes(), keyLength, next - offset, document.data(), offset);
    }
    return true;
}

// Writes the live records, then for each user edit its directory followed by the edit itself. The
// order is forced: a directory needs the records' offsets, and an edit needs its directory's.
// False means a write failed or there is no edit, and the stream may then hold partial output.
bool PPTHelper::WriteDocument(BaseBinaryOutputStream& stream, PPTReadWriteHelper& helper,
    const PersistDirectoryAtom* readDirectory, std::vector<std::pair<uint32_t, uint32_t>>* written, bool fromFields)
{
    if (helper.m_pUserEditAtoms.empty())
        return false;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> persistIds;
    uint32_t highest = 0;
    for (const Ref<LiveRecordHolder>& live : helper.m_pLiveRecords) {
        if (!live->m_bReached) {
            const RecordHeader& header = live->Record().Header();
            char note[160];
            std::snprintf(note, sizeof note,
                "dropped persist object %u (a record of type 0x%04X read at offset %u): nothing in the deck names it",
                live->m_persistIdRef, header.recType, live->Record().GetReadOffset());
            helper.Note(note);
            continue;
        }
        // Taken before the write, so it is the offset of the record's header.
        offsets.push_back(stream.GetPosition());
        persistIds.push_back(live->m_persistIdRef);
        if (written)
            written->emplace_back(offsets.back(), live->m_persistIdRef);
        highest = std::max(highest, live->m_persistIdRef);
        // Bytes kept from reading are copied out unchanged; a record without any, or every record
        // when fromFields is set, is serialised from its fields.
        std::span<const uint8_t> asRead = fromFields ? std::span<const uint8_t>() : live->GetReadBytes();
        bool written = asRead.empty() ? live->RecordToWrite().WriteToStream(&stream, &helper)
                                      : stream.WriteData(asRead.data(), 0, static_cast<uint32_t>(asRead.size())) >= 0;
        helper.ClearCurrentAtoms();
        if (!written)
            return false;
    }
    // The directory as read serves again when it maps exactly what was
    // written, so an untouched deck gives back its entries' order and runs.
    Ref<PersistDirectoryAtom> full = PersistDirectoryAtom::Create();
    // The entries are copied and expanded to a map, which must have as many ids as records written
    // and the same offset for each. One record that moved is enough to reject it, and the
    // directory is then built anew below.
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
        // The last edit's directory maps every record; those of the earlier edits are empty, which
        // the merge on reading allows.
        Ref<PersistDirectoryAtom> directory = last ? full : PersistDirectoryAtom::Create();
        // The first edit gets 0, the value that ends the walk on reading; each later one points to
        // the edit before it.
        edit.offsetLastEdit = previous;
        edit.offsetPersistDirectory = stream.GetPosition();
        if (!directory->WriteToStream(&stream, &helper))
            return false;
        // Raised where needed so that the seed is never below an id in use.
        edit.persistIdSeed = std::max(edit.persistIdSeed, highest);
        previous = stream.GetPosition();
        if (!edit.WriteToStream(&stream, &helper))
            return false;
    }
    // Points the current user atom at the newest edit, where reading starts.
    helper.m_pCurrentUserAtom->offsetToCurrentEdit = previous;
    return true;
}

// Has to run after WriteDocument, which sets the edit offset this atom carries; written earlier,
// it would hold the old one.
bool PPTHelper::WriteCurrentUser(BaseBinaryOutputStream& stream, PPTReadWriteHelper& helper)
{
    return helper.m_pCurrentUserAtom->WriteToStream(&stream, &helper);
}

} // namespace kelmo
