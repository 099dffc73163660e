/*
 * Opens a Word binary document held in a compound file, undoes its password protection if it has
 * one, and builds a DOCDocument from its streams. The entry methods find the main, table and Data
 * streams and pass them to DoReadDOCDocumentFromDOC, which reads the FIB first, since it tells
 * which table stream is in use, and then one structure after another. Decryption happens within
 * the FIB step, between its clear base and the rest. Failures come back as a null document or
 * false, with a reason in DOCReadFailure; several protection failures also set a code in ErrorOb.
 */
#include "Engine/DOC/DocHelper.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCEncryptionDataCopier.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/Exception.h"

#include <new>

namespace kelmo {

namespace {

// RC4 protection in DOC files starts a new key every 512 bytes, so the main, table and Data
// streams must all be decrypted with this size.
constexpr uint32_t kBlockSize = 512;

void Fail(DOCReadFailure* failure, std::string reason)
{
    // The first reason stays. After a wrong password DecryptIfNecessary has already stored its own
    // text, so the broader "unreadable FIB" that DoReadDOCDocumentFromDOC offers on the way out is
    // dropped.
    if (failure && failure->reason.empty())
        failure->reason = std::move(reason);
}

void SetCode(ErrorOb* error, int32_t code)
{
    if (error)
        error->SetErrorCode(code);
}

} // namespace

// Looks at the version and flags words in the raw main stream before any FIB object exists,
// because the choice between sharing and copying the bytes must be made before the input streams
// are created.
RefPtr<DOCDocument> DocHelper::ReadDOCDocumentFromCompoundFile(
    CompoundFile& file, ErrorOb* error, OfficeBinaryInfo* info, OfficeUIInfo* uiInfo, DOCReadFailure* failure)
{
    struct Stream {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        // A copy, for a protected file that is decrypted in place.
        std::vector<uint8_t> copy;
        RefPtr<String> name;
    };
    // True means the stream exists, even with null bytes, so a null pointer must not be taken as
    // absence. The name is stored either way; holderOf looks the object up by it later.
    auto find = [&](const char16_t* path, Stream& stream) {
        stream.name = String::Create(path);
        stream.bytes = file.GetStreamData(stream.name.get(), &stream.length);
        if (stream.bytes)
            return true;
        // An empty stream has no bytes but is there: a save of a document
        // whose table-stream structures are all empty writes one.
        auto* object = DynamicCast<CompoundFileStream>(file.FindCompoundFileObject(stream.name.get()));
        return object && !object->IsLeftInInput() && !object->IsDamaged() && object->GetDataLength() == 0;
    };
    Stream main, table0, table1, data;
    if (!find(u"\\Main", main) && !find(u"\\WordDocument", main)) {
        Fail(failure, "no WordDocument stream");
        return nullptr;
    }
    // Word 6.0 and 95 files have another FIB and text model, and no table
    // stream: they are named before anything else is asked of them.
    if (main.length >= 4 && LittleEndian::LoadU16(main.bytes + 2) < FIB::kFirstReadVersion) {
        Fail(failure,
            "Word 6.0/95 document (nFib " + std::to_string(LittleEndian::LoadU16(main.bytes + 2))
                + "), which this build does not read");
        return nullptr;
    }
    // Both are looked up because the flag that picks one is read only later, with the FIB. One is
    // enough here; if it is the wrong one, DoReadDOCDocumentFromDOC reports the missing name.
    const bool has0 = find(u"\\0Table", table0);
    const bool has1 = find(u"\\1Table", table1);
    if (!has0 && !has1) {
        Fail(failure, "no table stream (0Table or 1Table)");
        return nullptr;
    }
    find(u"\\Data", data);
    // A plain file is read where the compound file holds it; a protected
    // one from copies that decryption changes.
    const bool encrypted = main.length >= 12 && (LittleEndian::LoadU16(main.bytes + 10) & 0x0100);
    // Null stands for an absent table stream, which keeps it apart from one that is there but
    // empty. The copy lives in this method's Stream locals, and those outlast the
    // DoReadDOCDocumentFromDOC call that reads from it.
    auto input = [&](Stream& stream, bool present) -> RefPtr<MemoryInputStream> {
        if (!present)
            return nullptr;
        if (!encrypted)
            return MemoryInputStream::Create(stream.bytes, stream.length);
        stream.copy.assign(stream.bytes, stream.bytes + stream.length);
        return MemoryInputStream::Create(stream.copy.data(), stream.length);
    };
    // The buffer a plain file's stream shares its bytes from: the document
    // may keep parts of it (pictures, the Data stream) without a copy, and
    // it outlives the compound file and any later change of the stream.
    auto holderOf = [&](const Stream& stream) -> RefPtr<Object> {
        auto* object = encrypted || !stream.bytes
            ? nullptr
            : DynamicCast<CompoundFileStream>(file.FindCompoundFileObject(stream.name.get()));
        // The shared buffer counts only when it is the very memory that find returned. Were the
        // bytes elsewhere, holding the buffer would not keep them alive, so null is returned and
        // the Data stream is copied below.
        return object && object->GetBytes() == stream.bytes ? RefPtr<Object>(object->GetSharedData()) : nullptr;
    };
    RefPtr<MemoryInputStream> mainStream = input(main, true);
    RefPtr<MemoryInputStream> stream0 = input(table0, has0);
    RefPtr<MemoryInputStream> stream1 = input(table1, has1);
    SharedStreams shared { holderOf(main), holderOf(data), {} };
    std::vector<uint8_t> dataBytes;
    // One of the two forms is filled, not both. A protected file has no holder, so its Data stream
    // goes into the vector, which DecryptIfNecessary can change through GetMutableDataStream.
    if (shared.dataHolder)
        shared.data = std::span<const uint8_t>(data.bytes, data.length);
    else
        dataBytes.assign(data.bytes, data.bytes + data.length);
    return DoReadDOCDocumentFromDOC(
        *mainStream, stream0.get(), stream1.get(), std::move(dataBytes), error, info, uiInfo, failure, shared);
}

RefPtr<DOCDocument> DocHelper::ReadDOCDocumentFromDOCData(
    Ref<Data> bytes, ErrorOb* error, OfficeBinaryInfo* info, OfficeUIInfo* uiInfo, DOCReadFailure* failure)
{
    CompoundFileReadFailure why;
    RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFileFromStream(
        MemoryInputStream::CreateWithData(std::move(bytes)), error, &why);
    if (!file) {
        Fail(failure, "not a readable compound file");
        return nullptr;
    }
    // The file is kept, so that a save carries its other streams over.
    RefPtr<DOCDocument> document = ReadDOCDocumentFromCompoundFile(*file, error, info, uiInfo, failure);
    if (document)
        document->m_pCompoundFile_ = file;
    return document;
}

// Does not set m_pCompoundFile_, so the file's other streams are not at hand for a later save;
// ReadDOCDocumentFromDOCFileNew does the same read and attaches the file once it has succeeded.
RefPtr<DOCDocument> DocHelper::ReadDOCDocumentFromDOCFile(
    const String* path, ErrorOb* error, OfficeBinaryInfo* info, OfficeUIInfo* uiInfo, DOCReadFailure* failure)
{
    RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFile(path, error);
    if (!file) {
        Fail(failure, "not a readable compound file");
        return nullptr;
    }
    return ReadDOCDocumentFromCompoundFile(*file, error, info, uiInfo, failure);
}

RefPtr<DOCDocument> DocHelper::ReadDOCDocumentFromDOCFileNew(
    const String* path, ErrorOb* error, OfficeBinaryInfo* info, OfficeUIInfo* uiInfo, DOCReadFailure* failure)
{
    RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFile(path, error);
    if (!file) {
        Fail(failure, "not a readable compound file");
        return nullptr;
    }
    RefPtr<DOCDocument> document = ReadDOCDocumentFromCompoundFile(*file, error, info, uiInfo, failure);
    if (document)
        document->m_pCompoundFile_ = file;
    return document;
}

RefPtr<DOCDocument> DocHelper::DoReadDOCDocumentFromDOC(MemoryInputStream& main, MemoryInputStream* table0,
    MemoryInputStream* table1, std::vector<uint8_t> data, ErrorOb* error, OfficeBinaryInfo* info, OfficeUIInfo* uiInfo,
    DOCReadFailure* failure, const SharedStreams& shared)
{
    Ref<DOCDocument> document = DOCDocument::Create();
    document->m_pDocumentInfo_ = info;
    // The Data stream is set before the FIB step because DecryptIfNecessary, called from there,
    // decrypts the bytes the document holds.
    if (shared.dataHolder)
        document->SetSharedDataStream(Ref<Object>(*shared.dataHolder), shared.data);
    else
        document->SetDataStream(std::move(data));
    // Set before each step for the catch blocks: an exception thrown inside ReadText is reported
    // as being "in the text". A new step needs its own name, or its failures are blamed on the one
    // before.
    const char* step = "the FIB";
    try {
        if (!ReadFIB(main, table0, table1, *document, uiInfo, error, failure)) {
            Fail(failure, "unreadable FIB");
            return nullptr;
        }
        // Valid only after ReadFIB, which loads fWhichTblStm.
        MemoryInputStream* table = document->m_pFIB->fWhichTblStm ? table1 : table0;
        if (!table) {
            Fail(failure,
                document->m_pFIB->fWhichTblStm ? "the FIB names the table stream 1Table, which is missing"
                                               : "the FIB names the table stream 0Table, which is missing");
            return nullptr;
        }
        step = "the table-stream structures";
        if (!ReadDocumentEx(*table, *document)) {
            Fail(failure, "damaged table-stream structures");
            return nullptr;
        }
        step = "the drawing";
        ReadDggInfo(main, *document, shared.mainHolder);
        step = "the style sheet";
        if (!ReadStyleSheet(*table, *document)) {
            Fail(failure, "damaged style sheet");
            return nullptr;
        }
        step = "the section table";
        if (!ReadSectionTable(*table, *document)) {
            Fail(failure, "damaged section table");
            return nullptr;
        }
        step = "the formatting pages";
        if (!ReadFormattingInfo(main, *table, *document)) {
            Fail(failure, "damaged formatting pages");
            return nullptr;
        }
        step = "the section properties";
        if (!ReadSectionInfo(main, *document)) {
            Fail(failure, "damaged section properties");
            return nullptr;
        }
        step = "the piece table";
        if (!ReadClx(*table, *document)) {
            Fail(failure, "damaged piece table");
            return nullptr;
        }
        step = "the text";
        if (!ReadText(main, *document, error)) {
            Fail(failure, "unreadable text");
            return nullptr;
        }
    } catch (const EngineException& exception) {
        Fail(failure, std::string("damaged file: ") + exception.Name() + " in " + step);
        return nullptr;
    } catch (const std::bad_alloc&) {
        // A damaged count can ask for far more memory than there is, so running out is reported as
        // a failed read instead of leaving this method as an exception.
        Fail(failure, std::string("damaged file: Out of memory in ") + step);
        return nullptr;
    }
    return document;
}

// The base must come first: it carries the version and the protection flags, and it is readable
// without a password. ReadRest has to wait until DecryptIfNecessary has put plain bytes in the
// stream.
bool DocHelper::ReadFIB(MemoryInputStream& main, MemoryInputStream* table0, MemoryInputStream* table1,
    DOCDocument& document, OfficeUIInfo* uiInfo, ErrorOb* error, DOCReadFailure* failure)
{
    FIB& fib = *document.m_pFIB;
    main.SetOffset(0);
    fib.ReadFibBase(main);
    // Word 6.0 and 95 files have another FIB and text model.
    if (fib.m_nFibVer < FIB::kFirstReadVersion) {
        Fail(failure,
            "Word 6.0/95 document (nFib " + std::to_string(fib.m_nFibVer) + "), which this build does not read");
        return false;
    }
    if (!DecryptIfNecessary(main, table0, table1, document, uiInfo, error, failure))
        return false;
    fib.ReadRest(main);
    document.m_ulFIBLength = main.GetOffset();
    return true;
}

// Returns true at once for a plain file. For a protected one it tests the method, the password's
// presence, the header and then the password itself, so a caller without a password gets
// kErrorPasswordNeeded even when the header is damaged. On true, the main stream, the table stream
// in use and the document's Data stream hold plain bytes.
bool DocHelper::DecryptIfNecessary(MemoryInputStream& main, MemoryInputStream* table0, MemoryInputStream* table1,
    DOCDocument& document, OfficeUIInfo* uiInfo, ErrorOb* error, DOCReadFailure* failure)
{
    const FIB& fib = *document.m_pFIB;
    if (!fib.fEncrypted)
        return true;
    if (fib.fObfuscated) {
        SetCode(error, ErrorOb::kErrorEncryptionUnsupported);
        Fail(failure, "protected with XOR obfuscation, which this build does not read");
        return false;
    }
    const String* password = uiInfo ? uiInfo->GetPassword() : nullptr;
    if (!password) {
        SetCode(error, ErrorOb::kErrorPasswordNeeded);
        Fail(failure, "password required");
        return false;
    }
    MemoryInputStream* table = fib.fWhichTblStm ? table1 : table0;
    if (!table) {
        Fail(failure, "the encryption header's table stream is missing");
        return false;
    }
    // Both clear prefixes must lie inside their streams.
    if (fib.lKey <= 0 || static_cast<uint32_t>(fib.lKey) > table->GetLength()
        || main.GetLength() < DOCEncryptionDataCopier::kMainClearPrefix) {
        // lKey is the header's length in bytes at the start of the table stream. Zero or a
        // negative number leaves nothing to parse, and one past the stream's end would make the
        // header stream below cover memory outside the table.
        SetCode(error, ErrorOb::kErrorEncryptionUnreadable);
        Fail(failure, "unreadable encryption header (lKey " + std::to_string(fib.lKey) + ")");
        return false;
    }
    // Limited to lKey bytes, so a damaged header cannot make the parser run on into the encrypted
    // structures after it.
    Ref<MemoryInputStream> header = MemoryInputStream::Create(table->GetBytes(), static_cast<uint32_t>(fib.lKey));
    Version version;
    RefPtr<RC4_Encryption_Header> rc4;
    RefPtr<RC4_CryptoAPI_Encryption_Header> cryptoAPI;
    bool correct = false;
    try {
        version.vMajor = MobileHelper::ReadUShortX(header.get());
        version.vMinor = MobileHelper::ReadUShortX(header.get());
        header->SetOffset(0);
        if (version.vMajor == 1) {
            rc4 = RC4_Encryption_Header::Create();
            // The sizes are checked because the password test gets bare pointers without lengths.
            if (!rc4->ReadFromStream(*header) || rc4->Salt.size() != 16 || rc4->EncryptedVerifier.size() != 16
                || rc4->EncryptedVerifierHash.size() != 16)
                rc4 = nullptr;
            else
                correct = MobileHelper::CheckPasswordWithStandardEncryption(
                    password, rc4->Salt.data(), rc4->EncryptedVerifier.data(), rc4->EncryptedVerifierHash.data());
        } else {
            cryptoAPI = RC4_CryptoAPI_Encryption_Header::Create();
            if (!cryptoAPI->ReadFromStream(*header))
                cryptoAPI = nullptr;
            else
                correct = MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(password, *cryptoAPI);
        }
    } catch (const EngineException&) {
        // Both set to null mark the header as unreadable, which the test below keeps apart from a
        // wrong password.
        rc4 = nullptr;
        cryptoAPI = nullptr;
    }
    if (!rc4 && !cryptoAPI) {
        SetCode(error, ErrorOb::kErrorEncryptionUnreadable);
        Fail(failure,
            "unreadable encryption header " + std::to_string(version.vMajor) + "." + std::to_string(version.vMinor));
        return false;
    }
    if (!correct) {
        SetCode(error, ErrorOb::kErrorWrongPassword);
        Fail(failure, "wrong password");
        return false;
    }
    document.m_pReadRC4Header_ = rc4;
    document.m_pReadCryptoAPIHeader_ = cryptoAPI;
    Ref<DOCEncryptionDataCopier> copier = DOCEncryptionDataCopier::init(document, rc4, cryptoAPI);
    std::vector<uint8_t>& data = document.GetMutableDataStream();
    // The last argument tells the streams apart: 0 main, 1 table, 2 Data. An empty Data stream is
    // skipped, and one over UINT32_MAX bytes fails, as its length is passed in 32 bits. After a
    // failure part way, the earlier streams have already been changed.
    if (!MobileHelper::DecryptInputStream(&main, password, kBlockSize, copier.get(), 0)
        || !MobileHelper::DecryptInputStream(table, password, kBlockSize, copier.get(), 1)
        || (!data.empty()
            && (data.size() > UINT32_MAX
                || !MobileHelper::DecryptBytes(
                    data.data(), 0, static_cast<uint32_t>(data.size()), password, kBlockSize, copier.get(), 2)))) {
        Fail(failure, "decryption failed");
        return false;
    }
    return true;
}

// Decrypts bare streams for a caller that wants bytes and not a document. A throwaway DOCDocument
// carries the Data stream, because DecryptIfNecessary reaches it through the document. A main
// stream that is not encrypted also gives true.
bool DocHelper::DecryptStreams(std::vector<uint8_t>& main, std::vector<uint8_t>& table0, std::vector<uint8_t>& table1,
    std::vector<uint8_t>& data, const String* password, ErrorOb* error, DOCReadFailure* failure)
{
    if (main.size() > UINT32_MAX || table0.size() > UINT32_MAX || table1.size() > UINT32_MAX) {
        Fail(failure, "a stream of 4 GiB or more");
        return false;
    }
    Ref<DOCDocument> document = DOCDocument::Create();
    document->SetDataStream(std::move(data));
    Ref<MemoryInputStream> mainStream = MemoryInputStream::Create(main.data(), static_cast<uint32_t>(main.size()));
    Ref<MemoryInputStream> stream0 = MemoryInputStream::Create(table0.data(), static_cast<uint32_t>(table0.size()));
    Ref<MemoryInputStream> stream1 = MemoryInputStream::Create(table1.data(), static_cast<uint32_t>(table1.size()));
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    if (password)
        uiInfo->SetPassword(String::Create(password->View()));
    bool ok = false;
    try {
        document->m_pFIB->ReadFibBase(*mainStream);
        ok = DecryptIfNecessary(*mainStream, table0.empty() ? nullptr : stream0.get(),
            table1.empty() ? nullptr : stream1.get(), *document, uiInfo.get(), error, failure);
    } catch (const EngineException&) {
        Fail(failure, "unreadable FIB");
    }
    // Moved back before ok is tested, so the caller has its Data stream again on failure too.
    data = std::move(document->GetMutableDataStream());
    if (!ok)
        return false;
    // What a plain file says: fEncrypted (bit 8 of the flags word at 10)
    // and lKey (at 14) cleared.
    LittleEndian::StoreU16(&main[10], static_cast<uint16_t>(LittleEndian::LoadU16(&main[10]) & ~0x0100));
    LittleEndian::StoreU32(&main[14], 0);
    return true;
}

bool DocHelper::WriteFIB(DOCDocument& document, BaseBinaryOutputStream& main)
{
    return document.m_pFIB->Write(main);
}

} // namespace kelmo
