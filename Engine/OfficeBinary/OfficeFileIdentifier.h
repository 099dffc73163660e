#pragma once

// What a file is, from its bytes: the first step of every reader.
// - A ZIP package: the kind of its main part, whose content type
//   "[Content_Types].xml" gives for the part that "_rels/.rels" names as
//   the office document (or, without that relationship, the first
//   override of a main-part type). Templates, slide shows and macro-enabled
//   templates count as the document kind they hold; anything else is
//   another package.
// - A compound file: an encrypted OOXML package ("EncryptionInfo" with
//   "EncryptedPackage") and the scheme its version names; otherwise the
//   document stream it holds ("WordDocument" DOC, "Workbook" or "Book"
//   XLS, "PowerPoint Document" PPT) with the protection the document
//   declares; otherwise another compound file.
// - Anything else: text when its first bytes look like text (CSV when the
//   file name ends in ".csv"), or nothing known.
//
// The container is opened once and handed on in the identity, so a reader
// starts from it instead of parsing the bytes again. Every read of the
// file's own bytes goes through the checked view (MemoryInputStream):
// offsets and lengths the file gives are checked against what is there
// before they are used. A damaged file gives an identity that says how far
// it got, never an exception.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/OfficeBinary/EncryptionInfoBase.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"
#include "Engine/OfficeBinary/Version.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>

namespace kelmo {

class BaseBinaryInputStream;
class CompoundFileStream;
class ZipFile;
class MemoryInputStream;

enum class OfficeFileContainer : uint8_t {
    None, // no container signature
    Zip,
    CompoundFile,
};

enum class OfficeFileKind : uint8_t {
    Unknown, // a container that cannot be read, or bytes that are not text
    DOCX,
    DOCM,
    XLSX,
    XLSM,
    PPTX,
    PPTM,
    OtherPackage, // a ZIP without a main part of the kinds above
    DOC,
    XLS,
    PPT,
    EncryptedPackage, // an OOXML package under a password
    OtherCompoundFile, // no document stream of the kinds above
    CSV,
    Text,
};

enum class OfficeFileProtection : uint8_t {
    None,
    // An encrypted package.
    Standard,
    Agile,
    Extensible,
    // A DOC, XLS or PPT file.
    RC4,
    RC4CryptoAPI,
    XORObfuscation,
    // Encrypted, with a version or type this system does not know, or a
    // description too damaged to tell.
    Unknown,
};

class OfficeFileIdentity final : public Object {
public:
    OfficeFileContainer GetContainer() const noexcept { return m_container; }
    OfficeFileKind GetKind() const noexcept { return m_kind; }
    OfficeFileProtection GetProtection() const noexcept { return m_protection; }
    bool IsEncrypted() const noexcept { return m_protection != OfficeFileProtection::None; }
    // The version in front of the encryption description (0.0 when none
    // was read; PPT files give none).
    const Version& GetEncryptionVersion() const noexcept { return m_encryptionVersion; }

    // The app's file type code: -1 none, 0 XLS, 2 CSV, 4 DOC, 5 TXT, 6 PPT,
    // 9 DOCX, 10 PPTX, 11 XLSX, 12 XLSM, 13 DOCM, 14 PPTM. An encrypted
    // package is -1 until its decrypted bytes are identified.
    int32_t GetFileType() const noexcept;

    // The bytes identified (borrowed); null for a compound file that
    // IdentifyFile left in the file, its streams read as they are asked for.
    Data* GetData() const noexcept { return m_pData.get(); }
    // The opened container, when it could be read (borrowed).
    ZipFile* GetZipFile() const noexcept { return m_pZipFile.get(); }
    CompoundFile* GetCompoundFile() const noexcept { return m_pCompoundFile.get(); }
    // The content type of a package's main part; null when none was found.
    String* GetMainContentType() const noexcept { return m_psMainContentType.get(); }
    // Why a container with a known signature could not be read (a static
    // text) and the offset, sector or entry it concerns; null when it was.
    const char* GetFailure() const noexcept { return m_pszFailure; }
    uint64_t GetFailureAt() const noexcept { return m_ullFailureAt; }

    // The header of a DOC or XLS file that a password is checked against,
    // when it was read whole (borrowed); null otherwise.
    RC4_Encryption_Header* GetRC4Header() const noexcept { return m_pRC4Header.get(); }
    RC4_CryptoAPI_Encryption_Header* GetRC4CryptoAPIHeader() const noexcept { return m_pRC4CryptoAPIHeader.get(); }

    // An encrypted package's description, read once when the file was
    // identified (borrowed); null when it is not one of the forms read here
    // or is damaged.
    EncryptionInfoBase* GetEncryptionInfo() const noexcept { return m_pEncryptionInfo.get(); }

    // Whether a password can open the file, without one (nothing costly is
    // computed): PasswordNeeded for an encrypted package whose description
    // is usable and for a DOC or XLS file whose header was read;
    // UnsupportedEncryption for a scheme this system does not read (XOR
    // obfuscation, an unknown version, PPT encryption, whose header lies
    // deeper than identification reads); UnreadableEncryption for a damaged
    // or missing description. A file without protection needs no password:
    // PasswordCorrect.
    OffCryptoCheck CheckEncryption() const;
    // The same, then the password (null counts as empty).
    OffCryptoCheck CheckPassword(const String* password) const;

    // Short names for messages: "DOCX", "encrypted package", "other
    // compound file"...; "RC4 CryptoAPI", "XOR obfuscation", "none"...
    static const char* DescribeKind(OfficeFileKind kind) noexcept;
    static const char* DescribeProtection(OfficeFileProtection protection) noexcept;

private:
    friend class OfficeFileIdentifier;
    static Ref<OfficeFileIdentity> Create(RefPtr<Data> data)
    {
        return adoptRef(new OfficeFileIdentity(std::move(data)));
    }
    explicit OfficeFileIdentity(RefPtr<Data> data) : m_pData(std::move(data)) { }

    OfficeFileContainer m_container = OfficeFileContainer::None;
    OfficeFileKind m_kind = OfficeFileKind::Unknown;
    OfficeFileProtection m_protection = OfficeFileProtection::None;
    Version m_encryptionVersion;
    RefPtr<Data> m_pData;
    RefPtr<ZipFile> m_pZipFile;
    RefPtr<CompoundFile> m_pCompoundFile;
    RefPtr<String> m_psMainContentType;
    const char* m_pszFailure = nullptr;
    uint64_t m_ullFailureAt = 0;
    RefPtr<RC4_Encryption_Header> m_pRC4Header;
    RefPtr<RC4_CryptoAPI_Encryption_Header> m_pRC4CryptoAPIHeader;
    RefPtr<EncryptionInfoBase> m_pEncryptionInfo;
};

class OfficeFileIdentifier {
public:
    OfficeFileIdentifier() = delete;

    // The identity of the bytes, kept alive by the identity (pass
    // std::move(ref) to hand yours over). fileName, when given, only tells
    // CSV from other text. Data of 4 GiB or more is seen through its first
    // 0xFFFFFFFF bytes.
    static Ref<OfficeFileIdentity> IdentifyData(Ref<Data> data, const String* fileName = nullptr);
    // The same for the file at path (UTF-8): a compound file is opened where
    // it lies (header, tables and directory read; a stream's bytes only when
    // identification or a later reader asks for them, so the file stays
    // open while the identity lives); anything else is read whole
    // (FileManager::ReadFileData). Null when it cannot be read or holds
    // 4 GiB or more; status says why.
    static RefPtr<OfficeFileIdentity> IdentifyFile(const String* path, FileManager::ReadStatus* status = nullptr);
    // The same for a path as the file system takes it; fileName as in
    // IdentifyData.
    static RefPtr<OfficeFileIdentity> IdentifyFileAtPath(
        const std::string& fileSystemPath, const String* fileName, FileManager::ReadStatus* status = nullptr);
    // A compound file read from input as IdentifyFile reads one from its
    // path (the identity keeps input; GetData is null). Anything else in it
    // is not read: the identity says Unknown.
    static Ref<OfficeFileIdentity> IdentifyCompoundFileStream(Ref<BaseBinaryInputStream>&& input);

    // What a package is by its content types (OtherPackage when they name
    // no main part this system knows).
    static OfficeFileKind KindOfZipPackage(const ZipFile& zip);

    // What a content type names as a package's main part; OtherPackage for
    // any other (null included). ASCII letters compare without case.
    static OfficeFileKind KindOfMainContentType(const String* contentType);

private:
    static void IdentifyInput(OfficeFileIdentity& identity, Ref<BaseBinaryInputStream>&& in, const String* fileName);
    static void IdentifyZip(OfficeFileIdentity& identity);
    static void IdentifyCompoundFile(OfficeFileIdentity& identity, Ref<BaseBinaryInputStream>&& input);
    static void IdentifyEncryptedPackage(OfficeFileIdentity& identity, CompoundFileStream& info);
    static void IdentifyDOC(OfficeFileIdentity& identity, CompoundFileStream& word);
    static void IdentifyXLS(OfficeFileIdentity& identity, CompoundFileStream& workbook, bool bookStream);
    static void IdentifyPPT(OfficeFileIdentity& identity);
    // The RC4 or RC4 CryptoAPI header at the start of the view, which holds
    // the bytes the document gives it; with readHeader false only the
    // version (the header's extent is damaged).
    static void ReadBinaryHeader(OfficeFileIdentity& identity, MemoryInputStream& in, bool readHeader);
};

} // namespace kelmo
