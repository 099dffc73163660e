#include "Engine/PPTReaderWriter/PPTRecordStreams.h"

#include "Engine/Base/CompoundFile/CompoundFileFormat.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace kelmo {

namespace {

constexpr const char16_t* kDocumentPath = u"\\PowerPoint Document";
constexpr const char16_t* kCurrentUserPath = u"\\Current User";
constexpr const char16_t* kPicturesPath = u"\\Pictures";
constexpr const char16_t* kEncryptedSummaryPath = u"\\EncryptedSummary";

CompoundFileStream* FindStream(CompoundFile& file, const char16_t* path)
{
    Ref<String> name = String::Create(path);
    return dynamic_cast<CompoundFileStream*>(file.FindCompoundFileObject(name.get()));
}

// PowerPoint 95 and earlier keep the user's name in "Current User" after
// its length, with no atom around it.
bool OlderCurrentUser(std::span<const uint8_t> user)
{
    return user.size() >= 4 && LittleEndian::LoadU32(user.data()) == user.size() - 4;
}

constexpr const char* kOlderFormat
    = "a PowerPoint 95 (or earlier) presentation, not the 97-2003 format, which this build does not read";

std::span<const uint8_t> Bytes(const CompoundFileStream& stream)
{
    return stream.GetDataLength() ? std::span<const uint8_t>(stream.GetBytes(), stream.GetDataLength())
                                  : std::span<const uint8_t>();
}

} // namespace

RefPtr<PPTRecordStreams> PPTRecordStreams::Read(
    CompoundFile& file, const String* password, Status& status, std::string& reason, const ReadOptions& options)
{
    CompoundFileStream* document = FindStream(file, kDocumentPath);
    CompoundFileStream* user = FindStream(file, kCurrentUserPath);
    if (!document || !user) {
        status = Status::NotPPT;
        reason = document ? "no \"Current User\" stream" : "no \"PowerPoint Document\" stream";
        return nullptr;
    }
    if (!CompoundFileHelper::LoadCompoundFileStream(file, *document)
        || !CompoundFileHelper::LoadCompoundFileStream(file, *user)) {
        status = Status::Unreadable;
        reason = "a record stream cannot be read from the compound file";
        return nullptr;
    }
    // The records share the document stream's buffer where the file holds
    // it in one (no copy per record).
    RefPtr<PPTRecordStreams> streams
        = ReadStreams(document->GetMemoryInputStream(), Bytes(*user), password, status, reason, options);
    if (streams && streams->IsEncrypted()) {
        std::string problem;
        if (!streams->DecryptOtherStreams(file, password, problem))
            streams->m_problems.push_back(problem);
    }
    return streams;
}

LiveRecordHolder* PPTRecordStreams::FindSession() const
{
    for (const Ref<LiveRecordHolder>& live : m_pHelper->m_pLiveRecords) {
        if (m_sessionId && live->m_persistIdRef == m_sessionId
            && dynamic_cast<const CryptSession10Container*>(&live->Record()))
            return live.get();
    }
    return nullptr;
}

bool PPTRecordStreams::DecryptOtherStreams(CompoundFile& file, const String* password, std::string& reason)
{
    if (!m_pReadSession)
        return true;
    const RC4_CryptoAPI_Encryption_Header& session = *m_pReadSession;
    if (CompoundFileStream* pictures = FindStream(file, kPicturesPath)) {
        if (pictures->IsDamaged()) {
            reason = "the \"Pictures\" stream cannot be read from the compound file";
            return false;
        }
        // Read straight into the buffer it is decrypted in, so the
        // encrypted bytes of a stream left in the input are never held.
        Ref<MutableData> clear = MutableData::Create(pictures->GetReadableLength());
        if (!CompoundFileHelper::ReadCompoundFileStreamInPieces(file, *pictures, [&](std::span<const uint8_t> piece) {
                clear->Append(piece);
                return true;
            })) {
            reason = "the \"Pictures\" stream cannot be read from the compound file";
            return false;
        }
        uint32_t keyLength = 0;
        RefPtr<MutableData> key = PPTHelper::MakeRC4CryptoAPIKey(session, password, 0, keyLength);
        if (!key) {
            reason = "no key could be made for \"Pictures\"";
            return false;
        }
        PPTHelper::DecryptPicturesStreamRC4CryptoAPI(
            std::span<uint8_t>(clear->MutableBytes(), clear->Length()), key->Bytes(), keyLength);
        m_pClearPictures = clear.get();
        pictures->SetData(std::move(clear));
    }
    if (CompoundFileStream* stream = FindStream(file, kEncryptedSummaryPath)) {
        if (!CompoundFileHelper::LoadCompoundFileStream(file, *stream) || stream->IsDamaged()) {
            reason = "the \"EncryptedSummary\" stream cannot be read from the compound file";
            return false;
        }
        Ref<RC4_CryptoAPI_EncryptedSummary> summary = RC4_CryptoAPI_EncryptedSummary::Create();
        if (!summary->Read(
                stream->GetBytes(), stream->GetDataLength(), PPTHelper::SessionCipher(session, password), &reason))
            return false;
        m_pSummary = std::move(summary);
    }
    return true;
}

RefPtr<PPTRecordStreams> PPTRecordStreams::ReadStreams(std::span<const uint8_t> document,
    std::span<const uint8_t> currentUser, const String* password, Status& status, std::string& reason,
    const ReadOptions& options)
{
    if (document.size() > UINT32_MAX || currentUser.size() > UINT32_MAX) {
        status = Status::Unreadable;
        reason = "a record stream of 4 GiB or more";
        return nullptr;
    }
    // One copy the records and their read bytes share.
    return ReadStreams(
        MemoryInputStream::CreateWithData(Data::Create(document)), currentUser, password, status, reason, options);
}

RefPtr<PPTRecordStreams> PPTRecordStreams::ReadStreams(Ref<MemoryInputStream> document,
    std::span<const uint8_t> currentUser, const String* password, Status& status, std::string& reason,
    const ReadOptions& options)
{
    if (currentUser.size() > UINT32_MAX) {
        status = Status::Unreadable;
        reason = "a record stream of 4 GiB or more";
        return nullptr;
    }
    RefPtr<PPTRecordStreams> streams = adoptRefPtr(new PPTRecordStreams());
    streams->m_documentSize = document->GetLength();
    streams->m_pDocument = std::move(document);
    streams->m_currentUser = currentUser;
    streams->m_currentUserSize = static_cast<uint32_t>(currentUser.size());
    // Records kept as records are cut from the deck's arena; records left in
    // the stream are read one object at a time, each from an arena of its
    // own (ReadLiveRecords).
    if (!options.leaveLiveRecords)
        streams->m_pArena = BlockArena::Create(options.cutRecordsFromSlabs);
    BlockArena::Scope arena(streams->m_pArena.get());
    bool read = false;
    try {
        read = streams->ReadAll(password, status, reason, options);
    } catch (const EngineException& error) {
        status = Status::Unreadable;
        reason = error.Reason();
    }
    // Nothing of the streams is kept past the read.
    streams->m_pDocument = nullptr;
    streams->m_currentUser = {};
    return read ? streams : nullptr;
}

bool PPTRecordStreams::ReadAll(const String* password, Status& status, std::string& reason, const ReadOptions& options)
{
    PPTReadWriteHelper& helper = *m_pHelper;
    Ref<MemoryInputStream> user
        = MemoryInputStream::Create(m_currentUser.data(), static_cast<uint32_t>(m_currentUser.size()));
    CurrentUserAtom& atom = *helper.m_pCurrentUserAtom;
    status = Status::Unreadable;
    if (user->GetLength() < 8 + CurrentUserAtom::kFixedBody) {
        reason
            = OlderCurrentUser(m_currentUser) ? kOlderFormat : "the \"Current User\" stream is too short for its atom";
        return false;
    }
    RecordHeader header;
    header.Read(user.get());
    user->SetOffset(0);
    if (header.recType != CurrentUserAtom::kRecType || header.recLen > user->GetBytesRemaining() - 8
        || !atom.ReadFromStream(user.get(), &helper)) {
        reason
            = OlderCurrentUser(m_currentUser) ? kOlderFormat : "the \"Current User\" stream holds no current user atom";
        return false;
    }
    m_currentUserTail.assign(m_currentUser.begin() + user->GetOffset(), m_currentUser.end());
    if (atom.headerToken != CurrentUserAtom::kPlainToken && atom.headerToken != CurrentUserAtom::kEncryptedToken) {
        status = Status::UnknownHeaderToken;
        reason = "an unknown header token in \"Current User\"";
        return false;
    }
    Ref<MemoryInputStream> in = m_pDocument->CreateSubStream(0, m_documentSize);
    RefPtr<PersistObjectDirectory> directory;
    RefPtr<UserEditAtom> first;
    std::string problem;
    if (!PPTHelper::CreateAndReadUserEditAtomAndPersistObjectDirector(
            *in, directory, first, helper, m_directories, problem))
        m_problems.push_back(problem);
    if (helper.m_pUserEditAtoms.empty()) {
        reason = problem;
        return false;
    }
    m_pDirectory = directory.releaseNonNull();
    // The edits' offsets, oldest first: each one names the one before it.
    m_editOffsets.assign(helper.m_pUserEditAtoms.size(), 0);
    m_editOffsets.back() = atom.offsetToCurrentEdit;
    for (size_t i = helper.m_pUserEditAtoms.size() - 1; i > 0; --i)
        m_editOffsets[i - 1] = helper.m_pUserEditAtoms[i]->offsetLastEdit;

    // The encryption session is named by the newest edit that carries one.
    uint32_t sessionId = 0;
    for (auto edit = helper.m_pUserEditAtoms.rbegin(); edit != helper.m_pUserEditAtoms.rend(); ++edit) {
        if ((*edit)->bEncrypted) {
            sessionId = (*edit)->encryptSessionPersistIdRef;
            break;
        }
    }
    m_bEncrypted = atom.headerToken == CurrentUserAtom::kEncryptedToken || sessionId;
    if (m_bEncrypted) {
        const uint8_t* bytes = m_pDocument->GetBytes();
        std::vector<uint8_t> decrypted(bytes, bytes + m_documentSize);
        OffCryptoCheck check
            = PPTHelper::ReadDocumentEncryptedStream(decrypted, *m_pDirectory, sessionId, helper, password, problem);
        // The records share the clear bytes, which no longer change.
        m_pDocument = MemoryInputStream::CreateWithData(Data::Create(std::move(decrypted)));
        switch (check) {
        case OffCryptoCheck::PasswordCorrect:
            break;
        case OffCryptoCheck::PasswordNeeded:
            status = Status::PasswordRequired;
            reason = "password required";
            return false;
        case OffCryptoCheck::WrongPassword:
            status = Status::WrongPassword;
            reason = "wrong password";
            return false;
        case OffCryptoCheck::UnsupportedEncryption:
            status = Status::UnsupportedEncryption;
            reason = problem;
            return false;
        default:
            status = Status::UnreadableEncryption;
            reason = problem;
            return false;
        }
    }
    ReadLiveRecords(sessionId, options);
    m_sessionId = sessionId;
    if (LiveRecordHolder* session = FindSession())
        m_pReadSession = static_cast<const CryptSession10Container&>(session->Record()).data.get();
    status = Status::Read;
    return true;
}

namespace {

// The class a persist object is read as, named by the document.
enum class LiveKind : uint8_t {
    Opaque,
    Document,
    Master,
    Slide,
    Notes,
    Handout,
    OleStorage,
    ControlStorage,
    VbaStorage
};

Ref<PPTRecordBase> MakeLive(LiveKind kind, const RecordHeader& header)
{
    switch (kind) {
    case LiveKind::Document:
        return DocumentContainer::Create();
    case LiveKind::Master:
        return MasterOrSlideContainer::Create();
    case LiveKind::Slide:
        return SlideContainer::Create();
    case LiveKind::Notes:
        return NotesContainer::Create();
    case LiveKind::Handout:
        return HandoutContainer::Create();
    case LiveKind::OleStorage:
        return ExOleObjStg::Create();
    case LiveKind::ControlStorage:
        return ExControlStg::Create();
    case LiveKind::VbaStorage:
        return VbaProjectStg::Create();
    case LiveKind::Opaque:
        break;
    }
    return PPTBlobRecordBase::Create(header.recVer, header.recInstance, header.recType);
}

// A persist object left where it lies: its header and the class it was
// read as, read again from the stream's bytes (which it keeps alive) each
// time it is written. Reading depends only on the bytes (the text atoms a
// read follows are cleared after each persist object), so what it writes
// is what the records it was read into would write.
class LiveRecordInPlace final : public PPTRecordBase {
public:
    static Ref<LiveRecordInPlace> Create(const PPTRecordBase& read, LiveKind kind, Ref<MemoryInputStream> source)
    {
        return adoptRef(new LiveRecordInPlace(read, kind, std::move(source)));
    }

    uint32_t GetLength() override { return kHeaderLength + rh_.recLen; }
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        RefPtr<PPTRecordBase> record = ReadAgain();
        return record && record->WriteToStream(stream, helper);
    }
    const char* GetClassName() const override { return "LiveRecordInPlace"; }

private:
    LiveRecordInPlace(const PPTRecordBase& read, LiveKind kind, Ref<MemoryInputStream> source)
        : PPTRecordBase(0, 0, 0),
          m_kind(kind),
          m_pSource(std::move(source))
    {
        rh_ = read.Header();
        SetReadOffset(read.GetReadOffset());
    }

    RefPtr<PPTRecordBase> ReadAgain() const
    {
        Ref<MemoryInputStream> in = m_pSource->CreateSubStream(0, m_pSource->GetLength());
        if (!in->SetOffset(GetReadOffset()))
            return nullptr;
        Ref<PPTRecordBase> record = MakeLive(m_kind, rh_);
        // Its notes were taken at the first read.
        Ref<PPTReadWriteHelper> scratch = PPTReadWriteHelper::Create();
        try {
            if (record->ReadFromStream(in.get(), scratch.get())
                && in->GetOffset() - GetReadOffset() == kHeaderLength + rh_.recLen)
                return record;
        } catch (const EngineException&) {
        }
        return nullptr;
    }

    LiveKind m_kind;
    Ref<MemoryInputStream> m_pSource;
};

// The document stream as the records left in it read it again: the bytes
// the read saw, kept alive (a copy when they are only borrowed).
Ref<MemoryInputStream> KeptSource(MemoryInputStream& document, uint32_t size)
{
    Ref<MemoryInputStream> whole = document.CreateSubStream(0, size);
    std::span<const uint8_t> view;
    RefPtr<Object> owner;
    if (whole->ShareBytes(0, view, owner))
        return whole;
    return MemoryInputStream::CreateWithData(Data::Create(std::span<const uint8_t>(whole->GetBytes(), size)));
}

// The persist ids the document's lists name, with their kinds; an id named
// twice keeps its first kind. One sorted block: a deck names an id or two
// per slide.
class LiveKindTable {
public:
    void Name(uint32_t id, LiveKind kind) { m_named.push_back({ id, kind }); }
    // After the last Name.
    void Seal()
    {
        std::stable_sort(m_named.begin(), m_named.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
        m_named.erase(
            std::unique(m_named.begin(), m_named.end(), [](const Entry& a, const Entry& b) { return a.id == b.id; }),
            m_named.end());
    }
    const LiveKind* Find(uint32_t id) const
    {
        auto at = std::lower_bound(
            m_named.begin(), m_named.end(), id, [](const Entry& entry, uint32_t wanted) { return entry.id < wanted; });
        return at != m_named.end() && at->id == id ? &at->kind : nullptr;
    }

private:
    struct Entry {
        uint32_t id;
        LiveKind kind;
    };
    std::vector<Entry> m_named;
};

LiveKindTable LiveKinds(const DocumentContainer& document, uint32_t documentId)
{
    LiveKindTable kinds;
    kinds.Name(documentId, LiveKind::Document);
    auto name = [&](uint32_t id, LiveKind kind) {
        if (id)
            kinds.Name(id, kind);
    };
    name(document.documentAtom->notesMasterPersistIdRef, LiveKind::Notes);
    name(document.documentAtom->handoutMasterPersistIdRef, LiveKind::Handout);
    for (const Ref<MasterPersistAtom>& master : document.masterList->rgMasterPersistAtom)
        name(master->persistIdRef, LiveKind::Master);
    if (document.slideList) {
        for (const Ref<SlideListWithTextSubContainerOrAtom>& entry : document.slideList->rgChildRec) {
            if (SlidePersistAtom* slide = entry->GetSlidePersistAtom())
                name(slide->persistIdRef, LiveKind::Slide);
        }
    }
    if (document.notesList) {
        for (const Ref<NotesPersistAtom>& notes : document.notesList->rgNotesPersistAtom)
            name(notes->persistIdRef, LiveKind::Notes);
    }
    // The storages of the external objects and of the VBA project.
    if (document.exObjList) {
        for (const Ref<PPTRecordBase>& child : document.exObjList->Children(1)) {
            auto* entry = dynamic_cast<const ExObjListSubContainer*>(child.get());
            const PPTRecordBase* item
                = entry ? dynamic_cast<const PPTRecordBase*>(entry->m_pContainedItem_.get()) : nullptr;
            if (const ExOleObjAtom* atom = GetOleObjAtom(item)) {
                bool control = dynamic_cast<const ExControlContainer*>(item);
                name(atom->Value("persistIdRef"), control ? LiveKind::ControlStorage : LiveKind::OleStorage);
            }
        }
    }
    if (document.docInfoList) {
        for (const Ref<DocInfoListSubContainerOrAtom>& entry : document.docInfoList->rgChildRec) {
            if (auto* vba = dynamic_cast<const VBAInfoContainer*>(entry->m_pContainedItem_.get()))
                name(vba->vbaInfoAtom->persistIdRef, LiveKind::VbaStorage);
        }
    }
    kinds.Seal();
    return kinds;
}

} // namespace

void PPTRecordStreams::ReadLiveRecords(uint32_t sessionId, const ReadOptions& options)
{
    PPTReadWriteHelper& helper = *m_pHelper;
    // In stream order, which a save keeps.
    std::vector<PersistObjectEntry> entries = m_pDirectory->GetEntries();
    std::stable_sort(entries.begin(), entries.end(),
        [](const PersistObjectEntry& a, const PersistObjectEntry& b) { return a.m_dwOffset < b.m_dwOffset; });
    Ref<MemoryInputStream> in = m_pDocument->CreateSubStream(0, m_documentSize);
    auto where = [](const PersistObjectEntry& entry) {
        return "persist object " + std::to_string(entry.m_persistId) + " at offset " + std::to_string(entry.m_dwOffset);
    };
    // The header at the entry's offset, when a whole record lies there.
    auto locate = [&](const PersistObjectEntry& entry, RecordHeader& header) {
        if (entry.m_dwOffset > in->GetLength() || in->GetLength() - entry.m_dwOffset < 8) {
            m_problems.push_back(where(entry) + " lies past the stream");
            return false;
        }
        in->SetOffset(entry.m_dwOffset);
        header.Read(in.get());
        if (header.recLen > in->GetBytesRemaining()) {
            m_problems.push_back(where(entry) + " runs past the stream");
            return false;
        }
        in->SetOffset(entry.m_dwOffset);
        return true;
    };
    // Reads it as its class; a record its class cannot read is kept whole,
    // the deck marked damaged (kind then says so).
    auto read
        = [&](const PersistObjectEntry& entry, LiveKind& kind, const RecordHeader& header) -> RefPtr<PPTRecordBase> {
        // An object left in the stream is let go once it is placed: its
        // records are cut from an arena of their own, whose slabs go back to
        // the next object's when they are (the heap's many small frees cost
        // more than the read).
        RefPtr<BlockArena> arena;
        std::optional<BlockArena::Scope> cutting;
        std::optional<PPTCheckingRead> checking;
        if (options.leaveLiveRecords) {
            arena = BlockArena::Create(options.cutRecordsFromSlabs);
            cutting.emplace(arena.get());
            // Seen by nobody before it is let go: only checked.
            if (!options.eachLive)
                checking.emplace();
        }
        Ref<PPTRecordBase> record = MakeLive(kind, header);
        bool ok = false;
        try {
            ok = record->ReadFromStream(in.get(), &helper) && in->GetOffset() - entry.m_dwOffset == 8 + header.recLen;
        } catch (const EngineException&) {
            ok = false;
        }
        helper.ClearCurrentAtoms();
        if (ok)
            return record;
        if (kind != LiveKind::Opaque)
            m_problems.push_back(where(entry) + " cannot be read as " + record->GetClassName());
        in->SetOffset(entry.m_dwOffset);
        kind = LiveKind::Opaque;
        Ref<PPTRecordBase> kept = MakeLive(LiveKind::Opaque, header);
        ok = kept->ReadFromStream(in.get(), &helper);
        helper.ClearCurrentAtoms();
        if (!ok) {
            m_problems.push_back(where(entry) + " cannot be read");
            return nullptr;
        }
        return kept;
    };

    // The document first: its lists say what every other object is.
    LiveKindTable kinds;
    RefPtr<PPTRecordBase> document;
    LiveKind documentKind = LiveKind::Document;
    uint32_t documentId = helper.m_pUserEditAtoms.back()->docPersistIdRef;
    for (const PersistObjectEntry& entry : entries) {
        RecordHeader header;
        if (entry.m_persistId != documentId || !locate(entry, header))
            continue;
        document = read(entry, documentKind, header);
        if (auto* container = dynamic_cast<DocumentContainer*>(document.get()))
            kinds = LiveKinds(*container, documentId);
        break;
    }
    const bool documentRead = static_cast<bool>(document);

    // Each record as it takes its place in stream order: shown to the
    // caller, then, when the records are left, kept as where it lies; and
    // each keeps the bytes it was read from, which a save writes while
    // nothing changes it.
    Ref<MemoryInputStream> source = KeptSource(*m_pDocument, m_documentSize);
    auto place = [&](LiveRecordHolder& holder, std::optional<LiveKind> kind) {
        if (options.eachLive)
            options.eachLive(*this, holder);
        if (!kind)
            return;
        const PPTRecordBase& record = holder.Record();
        const uint32_t offset = record.GetReadOffset();
        const uint32_t length = PPTRecordBase::GetHeaderLength() + record.Header().recLen;
        if (options.leaveLiveRecords)
            holder.SetRecord(LiveRecordInPlace::Create(record, *kind, Ref<MemoryInputStream>(*source)));
        std::span<const uint8_t> bytes;
        RefPtr<Object> owner;
        if (source->SetOffset(offset) && source->ShareBytes(length, bytes, owner) && owner)
            holder.KeepReadBytes(bytes, owner.releaseNonNull());
    };
    // The session, read before the others, goes before any object at or
    // after its offset (as the sort below places it); it stays read.
    std::vector<Ref<LiveRecordHolder>> early = helper.m_pLiveRecords;
    std::stable_sort(early.begin(), early.end(), [](const Ref<LiveRecordHolder>& a, const Ref<LiveRecordHolder>& b) {
        return a->Record().GetReadOffset() < b->Record().GetReadOffset();
    });
    size_t placedEarly = 0;
    auto placeEarly = [&](std::optional<uint32_t> before) {
        for (; placedEarly < early.size() && (!before || early[placedEarly]->Record().GetReadOffset() <= *before);
             ++placedEarly)
            place(*early[placedEarly], std::nullopt);
    };
    for (const PersistObjectEntry& entry : entries) {
        if (sessionId && entry.m_persistId == sessionId)
            continue;
        placeEarly(entry.m_dwOffset);
        RefPtr<PPTRecordBase> record;
        LiveKind kind = LiveKind::Opaque;
        if (entry.m_persistId == documentId && document) {
            record = std::move(document);
            kind = documentKind;
        } else {
            RecordHeader header;
            if (!locate(entry, header))
                continue;
            const LiveKind* named = kinds.Find(entry.m_persistId);
            kind = named ? *named : LiveKind::Opaque;
            record = read(entry, kind, header);
        }
        if (record) {
            helper.AddLiveRecord(record.releaseNonNull(), entry.m_persistId);
            LiveRecordHolder& holder = *helper.m_pLiveRecords.back();
            holder.m_bReached = !documentRead || kinds.Find(entry.m_persistId);
            place(holder, kind);
        }
    }
    placeEarly(std::nullopt);
    // The session was read first; it goes in stream order with the others.
    std::stable_sort(helper.m_pLiveRecords.begin(), helper.m_pLiveRecords.end(),
        [](const Ref<LiveRecordHolder>& a, const Ref<LiveRecordHolder>& b) {
            return a->Record().GetReadOffset() < b->Record().GetReadOffset();
        });
}

bool PPTRecordStreams::CanSave(std::string& reason) const
{
    if (!m_problems.empty()) {
        reason = "the deck is damaged (" + m_problems.front() + "), and saving it would lose persist objects";
        return false;
    }
    const PPTReadWriteHelper& helper = *m_pHelper;
    uint32_t documentId = helper.m_pUserEditAtoms.back()->docPersistIdRef;
    bool documentLive = std::any_of(helper.m_pLiveRecords.begin(), helper.m_pLiveRecords.end(),
        [&](const Ref<LiveRecordHolder>& live) { return live->m_persistIdRef == documentId; });
    if (!documentLive) {
        reason = "the deck is damaged (its document's persist id " + std::to_string(documentId)
            + " is missing from the directory)";
        return false;
    }
    return true;
}

bool PPTRecordStreams::WriteStreams(RefPtr<Data>& document, RefPtr<Data>& currentUser, std::string& reason,
    const String* password, const RC4_CryptoAPI_Encryption_Header* session)
{
    if (!CanSave(reason))
        return false;
    PPTReadWriteHelper& helper = *m_pHelper;
    uint32_t documentId = helper.m_pUserEditAtoms.back()->docPersistIdRef;
    for (const Ref<UserEditAtom>& edit : helper.m_pUserEditAtoms)
        edit->docPersistIdRef = documentId;
    const PersistDirectoryAtom* readDirectory = m_directories.size() == 1 ? m_directories.front().get() : nullptr;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(m_documentSize + 64);
    std::vector<std::pair<uint32_t, uint32_t>> written;
    if (!PPTHelper::WriteDocument(*out, helper, readDirectory, &written, m_bWritesFromFields)) {
        reason = "a record of \"PowerPoint Document\" could not be written";
        return false;
    }
    RefPtr<MutableData> documentBytes = out->TakeData();
    if (session) {
        // Every persist object but the session itself, each under its id.
        uint32_t sessionId = helper.m_pUserEditAtoms.back()->encryptSessionPersistIdRef;
        uint32_t end = helper.m_pUserEditAtoms.front()->offsetPersistDirectory;
        std::span<uint8_t> bytes = documentBytes
            ? std::span<uint8_t>(documentBytes->MutableBytes(), documentBytes->Length())
            : std::span<uint8_t>();
        if (!PPTHelper::EncryptByteArrayRC4CryptoAPI(bytes, written, end, password, *session, sessionId)) {
            reason = "the records of \"PowerPoint Document\" could not be encrypted";
            return false;
        }
    }
    Ref<MemoryOutputStream> user = MemoryOutputStream::Create(m_currentUserSize);
    if (!PPTHelper::WriteCurrentUser(*user, helper)
        || (!m_currentUserTail.empty()
            && user->WriteData(m_currentUserTail.data(), 0, static_cast<uint32_t>(m_currentUserTail.size())) < 0)) {
        reason = "the \"Current User\" atom could not be written";
        return false;
    }
    RefPtr<MutableData> userBytes = user->TakeData();
    document = documentBytes ? RefPtr<Data>(documentBytes) : RefPtr<Data>(Data::Create());
    currentUser = userBytes ? RefPtr<Data>(userBytes) : RefPtr<Data>(Data::Create());
    return true;
}

namespace {

// What a save changes in the file and the records, put back when it ends,
// newest first.
class SaveUndo final {
public:
    SaveUndo() = default;
    SaveUndo(const SaveUndo&) = delete;
    SaveUndo& operator=(const SaveUndo&) = delete;
    ~SaveUndo()
    {
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
            (*step)();
    }
    void Add(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    // The stream's bytes now, set again at the end.
    void KeepData(CompoundFileStream& stream)
    {
        Ref<Data> old = Data::Create(Bytes(stream));
        Add([&stream, old]() mutable { stream.SetData(std::move(old)); });
    }

private:
    std::vector<std::function<void()>> m_steps;
};

// The root's stream of that entry name, or null.
CompoundFileStream* FindEntry(CompoundFile& file, const std::u16string& name)
{
    return FindStream(file, (u"\\" + name).c_str());
}

} // namespace

RefPtr<Data> PPTRecordStreams::SaveToCompoundFile(
    CompoundFile& file, const SaveProtection& protection, std::string& reason)
{
    RefPtr<Data> bytes;
    Save(file, protection, reason, [&](CompoundFile& ready) {
        bytes = CompoundFileHelper::WriteCompoundFileToData(ready);
        return static_cast<bool>(bytes);
    });
    return bytes;
}

bool PPTRecordStreams::SaveToStream(
    CompoundFile& file, const SaveProtection& protection, BaseBinaryOutputStream& out, std::string& reason)
{
    return Save(
        file, protection, reason,
        [&](CompoundFile& ready) { return CompoundFileHelper::WriteCompoundFileToStream(out, ready); }, true);
}

bool PPTRecordStreams::Save(CompoundFile& file, const SaveProtection& protection, std::string& reason,
    const std::function<bool(CompoundFile&)>& emit, bool copiesFromInput)
{
    if (!CanSave(reason))
        return false;
    const String* password = protection.password;
    const bool encrypt = password && password->Length();
    // Every other stream goes out with the bytes it was read with: one still
    // in the input is copied from there by a streamed save (never loaded
    // whole), except "Pictures" when this save encrypts it; those of the
    // mini stream are loaded, being small.
    MutableArray& all = file.GetCFObjects();
    CompoundFileStream* picturesStream = FindStream(file, kPicturesPath);
    for (uint32_t i = 0; i < all.Count(); ++i) {
        auto* stream = all.At<CompoundFileStream>(i);
        if (!stream)
            continue;
        const bool copied = copiesFromInput && stream->IsLeftInInput()
            && stream->GetReadableLength() >= CompoundFileFormat::kMiniSectorCutoff
            && !(encrypt && stream == picturesStream);
        if (stream->IsDamaged()
            || (stream->IsLeftInInput() && !copied && !CompoundFileHelper::LoadCompoundFileStream(file, *stream))) {
            std::string name = stream->GetName() ? stream->GetName()->UTF8() : std::string();
            reason = "the stream \"" + name + "\" is damaged and cannot be copied";
            return false;
        }
    }
    PPTReadWriteHelper& helper = *m_pHelper;
    SaveUndo undo;

    // The protection of this save only: edits, token and session as read
    // afterwards, so every save chooses again.
    {
        std::vector<std::pair<bool, uint32_t>> edits;
        for (const Ref<UserEditAtom>& edit : helper.m_pUserEditAtoms)
            edits.emplace_back(edit->bEncrypted, edit->encryptSessionPersistIdRef);
        uint32_t token = helper.m_pCurrentUserAtom->headerToken;
        std::vector<Ref<LiveRecordHolder>> live = helper.m_pLiveRecords;
        undo.Add([&helper, edits, token, live]() {
            for (size_t i = 0; i < edits.size() && i < helper.m_pUserEditAtoms.size(); ++i) {
                helper.m_pUserEditAtoms[i]->bEncrypted = edits[i].first;
                helper.m_pUserEditAtoms[i]->encryptSessionPersistIdRef = edits[i].second;
            }
            helper.m_pCurrentUserAtom->headerToken = token;
            helper.m_pLiveRecords = live;
        });
    }
    LiveRecordHolder* holder = FindSession();
    RefPtr<RC4_CryptoAPI_Encryption_Header> session;
    uint32_t sessionId = 0;
    if (encrypt) {
        session = RC4_CryptoAPI_Encryption_Header::CreateRenewed(
            protection.parameters ? protection.parameters : m_pReadSession.get(), password);
        if (!session) {
            reason = "no salt and verifier could be made (the secure random source failed)";
            return false;
        }
        // The properties go back into an encrypted summary when the deck
        // had one; otherwise they stay in clear, and the header says so.
        session->EncryptionHeader_.Flags.fDocProps = !m_pSummary;
        session->EncryptionHeader_Flags = m_pSummary
            ? session->EncryptionHeader_Flags & ~EncryptionHeaderFlags::kDocProps
            : session->EncryptionHeader_Flags | EncryptionHeaderFlags::kDocProps;
        Ref<CryptSession10Container> record = CryptSession10Container::Create();
        record->data = Ref<RC4_CryptoAPI_Encryption_Header>(*session);
        if (holder) {
            // A new holder in its place: the one read comes back with the
            // list afterwards.
            sessionId = holder->m_persistIdRef;
            Ref<LiveRecordHolder> renewed = LiveRecordHolder::Create(std::move(record), sessionId);
            renewed->m_bReached = holder->m_bReached;
            std::replace_if(
                helper.m_pLiveRecords.begin(), helper.m_pLiveRecords.end(),
                [&](const Ref<LiveRecordHolder>& live) { return live.get() == holder; }, renewed);
        } else {
            // Last, one id above the largest.
            uint32_t highest = 0;
            for (const Ref<LiveRecordHolder>& live : helper.m_pLiveRecords)
                highest = std::max(highest, live->m_persistIdRef);
            if (highest >= 0xFFFFF) {
                reason = "no persist id is left for the encryption session";
                return false;
            }
            sessionId = highest + 1;
            helper.m_pLiveRecords.push_back(LiveRecordHolder::Create(std::move(record), sessionId));
        }
    } else if (holder) {
        std::erase_if(helper.m_pLiveRecords, [&](const Ref<LiveRecordHolder>& live) { return live.get() == holder; });
    }
    // Every edit names the session, so a reader following any of them
    // finds it.
    for (const Ref<UserEditAtom>& edit : helper.m_pUserEditAtoms) {
        edit->bEncrypted = encrypt;
        edit->encryptSessionPersistIdRef = sessionId;
    }
    helper.m_pCurrentUserAtom->headerToken = encrypt ? CurrentUserAtom::kEncryptedToken : CurrentUserAtom::kPlainToken;

    uint32_t keyLength = 0;
    RefPtr<MutableData> key0 = encrypt ? PPTHelper::MakeRC4CryptoAPIKey(*session, password, 0, keyLength) : nullptr;
    if (encrypt && !key0) {
        reason = "no key could be made for the encryption session";
        return false;
    }
    // "Pictures" is held in clear and encrypted for the write, decrypted
    // back in place afterwards: the buffer the read decrypted it into is
    // encrypted where it lies (no second copy of the pictures), a stream
    // read in clear in a copy that stands in for it.
    CompoundFileStream* pictures = FindStream(file, kPicturesPath);
    if (encrypt && pictures && pictures->GetDataLength()) {
        RefPtr<MutableData> sealed = m_pClearPictures;
        if (!sealed || sealed->Bytes() != pictures->GetBytes() || sealed->Length() != pictures->GetDataLength()) {
            sealed = MutableData::Create(Bytes(*pictures));
            pictures->SetData(Ref<Data>(*sealed));
        }
        std::span<uint8_t> bytes(sealed->MutableBytes(), sealed->Length());
        PPTHelper::EncryptPicturesStreamRC4CryptoAPI(bytes, key0->Bytes(), keyLength);
        undo.Add([bytes, key = key0, keyLength, sealed]() {
            PPTHelper::DecryptPicturesStreamRC4CryptoAPI(bytes, key->Bytes(), keyLength);
        });
    }
    CompoundFileStream* summaryStream = FindStream(file, kEncryptedSummaryPath);
    if (m_pSummary && summaryStream && encrypt) {
        RefPtr<MutableData> sealed = m_pSummary->Write(PPTHelper::SessionCipher(*session, password));
        if (!sealed) {
            reason = "the encrypted summary could not be written";
            return false;
        }
        undo.KeepData(*summaryStream);
        summaryStream->SetData(sealed.releaseNonNull());
    } else if (m_pSummary && summaryStream) {
        // A plain save gives the summary back as its clear streams.
        for (uint32_t i = 0; i < all.Count(); ++i) {
            if (all.At<CompoundFileStream>(i) != summaryStream)
                continue;
            RefPtr<Object> taken = all.Take(i);
            undo.Add([&all, i, taken]() { all.Insert(i, taken.get()); });
            break;
        }
        for (uint32_t i = 0; i < m_pSummary->EncryptedStreamDescriptorArray->Count(); ++i) {
            const auto* descriptor
                = m_pSummary->EncryptedStreamDescriptorArray->At<RC4_CryptoAPI_EncryptedStreamDescriptor>(i);
            if (!descriptor || !descriptor->StreamData || descriptor->StreamName.empty())
                continue;
            CompoundFileStream* stream = FindEntry(file, descriptor->StreamName);
            if (stream) {
                undo.KeepData(*stream);
            } else {
                Ref<String> name = String::Create(descriptor->StreamName);
                stream = file.CreateCompoundFileStream(name.get());
                undo.Add([&all, stream]() {
                    for (uint32_t k = all.Count(); k-- > 0;) {
                        if (all.At<CompoundFileStream>(k) == stream) {
                            all.Take(k);
                            break;
                        }
                    }
                });
            }
            stream->SetData(Ref<Data>(*descriptor->StreamData));
        }
    }

    // The records hold the deck now: its old streams go before the new ones
    // are made.
    CompoundFileStream* documentStream = FindStream(file, kDocumentPath);
    CompoundFileStream* userStream = FindStream(file, kCurrentUserPath);
    documentStream->SetData(Data::Create());
    userStream->SetData(Data::Create());
    RefPtr<Data> document;
    RefPtr<Data> currentUser;
    if (!WriteStreams(document, currentUser, reason, password, session.get()))
        return false;
    documentStream->SetData(document.releaseNonNull());
    userStream->SetData(currentUser.releaseNonNull());
    if (!emit(file)) {
        reason = "the compound file could not be written";
        return false;
    }
    return true;
}

} // namespace kelmo
