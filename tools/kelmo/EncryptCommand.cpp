// kelmo encrypt: puts a package into the kept compound file of a
// password-protected DOCX, XLSX or PPTX file, as saving that document does:
// the same encryption parameters and password, new integrity values. A
// plain file is never given a password: no new encryption description is
// ever made.

#include "Command.h"
#include "PasswordInput.h"
#include "ProtectedFile.h"
#include "DocumentFiles.h"
#include "Printers/PPTPrinter.h"
#include "Printers/DOCPrinter.h"
#include "Printers/XLSPrinter.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"

#include <string>

namespace kelmo::tool {

namespace {

// A plain DOC saved under a protected DOC's password and scheme, with a
// new salt and verifier.
int EncryptDOC(const OfficeFileIdentity& identity, const PasswordOptions& options, const std::string& protectedFile,
    const std::string& plainFile, const std::string& output)
{
    // RunEncrypt picks this function by file kind alone, so an unprotected DOC gets this far and
    // is turned away here.
    if (!identity.IsEncrypted())
        throw CommandError { protectedFile + ": not encrypted: a plain file is not given a password",
            kExitNotEncrypted };
    // Tested before the password is obtained, so nobody is asked for one that could not be used.
    if (identity.GetProtection() == OfficeFileProtection::XORObfuscation)
        throw CommandError { protectedFile + ": protected with XOR obfuscation (DOC), which this build does not read",
            kExitUnreadableEncryption };
    Ref<OfficeFileIdentity> plain = IdentifyWholeFile(plainFile);
    // The compound file is dereferenced below, so the kind alone is not enough. The one of
    // PROTECTED was tested by RunEncrypt before the call.
    if (plain->GetKind() != OfficeFileKind::DOC || !plain->GetCompoundFile())
        throw CommandError { plainFile + ": not a DOC file" };
    if (plain->IsEncrypted())
        throw CommandError { plainFile + ": already protected; decrypt it first" };
    RefPtr<String> text = ObtainPasswordText(options, protectedFile);
    // No password was given. The code below hands text on without another test, so it relies on
    // FailCheck not returning.
    if (!text)
        FailCheck(OffCryptoCheck::PasswordNeeded, protectedFile);
    Ref<Data> bytes
        = EncryptDOCFile(*plain->GetCompoundFile(), plainFile, *identity.GetCompoundFile(), text.get(), protectedFile);
    // OUT is written last, after the encrypted bytes exist in full, so the refusals above come
    // before it is touched.
    WriteWholeFile(output, bytes->Bytes(), bytes->Length());
    return kExitOK;
}

// A plain PPT deck saved through its records under a protected deck's
// password and key size, with a new session.
int EncryptPPT(const OfficeFileIdentity& identity, const PasswordOptions& options, const std::string& protectedFile,
    const std::string& plainFile, const std::string& output)
{
    if (!identity.IsEncrypted())
        throw CommandError { protectedFile + ": not encrypted: a plain file is not given a password",
            kExitNotEncrypted };
    // PACKAGE is identified here only to test its kind and protection; both decks are then opened
    // again by path as documents.
    Ref<OfficeFileIdentity> plain = IdentifyWholeFile(plainFile);
    if (plain->GetKind() != OfficeFileKind::PPT)
        throw CommandError { plainFile + ": not a PPT file" };
    if (plain->IsEncrypted())
        throw CommandError { plainFile + ": already protected; decrypt it first" };
    Ref<ServiceDocument> source = OpenDocumentFile(protectedFile, options, DocumentDepth::Model, "encrypt");
    // Opened with empty password options, because the check above has established that this deck
    // is not encrypted. The user's options belong to PROTECTED.
    Ref<ServiceDocument> deck = OpenDocumentFile(plainFile, PasswordOptions {}, DocumentDepth::Model, "encrypt");
    DocumentWriteOptions writing;
    writing.protection = DocumentWriteOptions::Protection::Like;
    // A plain pointer: source has to stay alive until WriteSameFormatToFile has returned, which
    // its scope here ensures.
    writing.protectLike = source.get();
    WriteSameFormatToFile(*deck, output, plainFile, writing);
    // Comes after the write, so the notes are printed only once writing has returned without
    // throwing.
    PrintPPTNotes(*deck, plainFile);
    return kExitOK;
}

// Sorts PROTECTED by container, then by kind. DOC and PPT go to their own functions, XLS is
// handled in place, and what remains must be an encrypted package, whose compound file is changed
// in memory and written to OUT.
int RunEncrypt(const std::vector<std::string>& args)
{
    PasswordOptions options = ParsePasswordOptions(args);
    // The three names are told apart by position only, so fewer or more is a usage error.
    if (options.files.size() != 3)
        throw UsageError { "PROTECTED, PACKAGE and OUT are needed" };
    const std::string& protectedFile = options.files[0];
    const std::string& packageFile = options.files[1];
    const std::string& output = options.files[2];

    Ref<OfficeFileIdentity> identity = IdentifyWholeFile(protectedFile);
    // Must precede the kind tests, which need a compound file. An ordinary unencrypted DOCX is a
    // ZIP package and ends here.
    if (identity->GetContainer() != OfficeFileContainer::CompoundFile)
        throw CommandError { protectedFile + ": not encrypted: a plain file is not given a password",
            kExitNotEncrypted };
    CompoundFile* file = identity->GetCompoundFile();
    // The container was recognised but could not be opened, hence another exit code than for a
    // file that is not encrypted.
    if (!file)
        throw CommandError { protectedFile + ": unreadable compound file", kExitUnreadableEncryption };
    if (identity->GetKind() == OfficeFileKind::DOC)
        return EncryptDOC(*identity, options, protectedFile, packageFile, output);
    if (identity->GetKind() == OfficeFileKind::PPT)
        return EncryptPPT(*identity, options, protectedFile, packageFile, output);
    // Unlike the DOC path, this hands over the bytes of both files and a callback for the
    // password, so EncryptXLSFile decides when the password is asked for. The callback captures by
    // reference and is valid only during this call.
    if (identity->GetKind() == OfficeFileKind::XLS) {
        if (!identity->IsEncrypted())
            throw CommandError { protectedFile + ": not encrypted: a plain file is not given a password",
                kExitNotEncrypted };
        Ref<OfficeFileIdentity> plain = IdentifyWholeFile(packageFile);
        if (plain->GetKind() != OfficeFileKind::XLS)
            throw CommandError { packageFile + ": not an XLS file" };
        if (plain->IsEncrypted())
            throw CommandError { packageFile + ": already protected; decrypt it first" };
        Ref<Data> bytes = EncryptXLSFile(ReadWholeFile(protectedFile), protectedFile, ReadWholeFile(packageFile),
            packageFile, [&] { return ObtainPasswordText(options, protectedFile); });
        WriteWholeFile(output, bytes->Bytes(), bytes->Length());
        return kExitOK;
    }
    // A compound file of some other kind ends here; the steps below apply to encrypted packages
    // alone.
    if (identity->GetKind() != OfficeFileKind::EncryptedPackage)
        throw CommandError { protectedFile + ": no encrypted package", kExitNotEncrypted };
    // PasswordNeeded is the good answer at this point: the encryption can be used and lacks just
    // its password. Any other result is reported before PACKAGE is read or a password obtained.
    OffCryptoCheck usable = identity->CheckEncryption();
    if (usable != OffCryptoCheck::PasswordNeeded)
        FailCheck(usable, protectedFile);
    Ref<Data> package = ReadWholeFile(packageFile);

    RefPtr<String> text = ObtainPasswordText(options, protectedFile);
    if (!text)
        FailCheck(OffCryptoCheck::PasswordNeeded, protectedFile);
    // The kept parameters open with one password only. Encrypting checks it
    // itself; only a failure is asked about again, to say why.
    if (!MSOffCryptoHelper::SetDecryptedData(*file, package.get(), text.get())) {
        // Tells the two causes of failure apart. A password that does not check out is reported
        // against PROTECTED; if it is correct, the message names PACKAGE instead.
        OffCryptoCheck check = MSOffCryptoHelper::CheckPasswordOfCompoundFile(*file, text.get());
        if (check != OffCryptoCheck::PasswordCorrect)
            FailCheck(check, protectedFile);
        throw CommandError { packageFile + ": could not be encrypted" };
    }
    // The file was opened with its streams left in it; the writer takes
    // only streams in memory.
    for (uint32_t i = 0; i < file->GetObjectCount(); ++i) {
        // Objects that are not streams give null from the cast and are passed over. This loop has
        // to finish before WriteCompoundFileToData is called.
        auto* stream = DynamicCast<CompoundFileStream>(file->GetObjectAt(i));
        if (stream && !CompoundFileHelper::LoadCompoundFileStream(*file, *stream))
            throw CommandError { protectedFile + ": unreadable compound file", kExitUnreadableEncryption };
    }
    // The whole file is laid out in memory first, so a failure here comes before OUT is written.
    RefPtr<Data> written = CompoundFileHelper::WriteCompoundFileToData(*file);
    if (!written)
        throw CommandError { "cannot lay out the compound file for " + output };
    WriteWholeFile(output, written->Bytes(), written->Length());
    return kExitOK;
}

// Follows the branches of RunEncrypt, so a change to how one format is handled needs its sentence
// here changed too.
const std::string kEncryptDetails
    = std::string("PROTECTED is a password-protected DOCX, XLSX or PPTX file; PACKAGE is the\n"
                  "new plain package. OUT is PROTECTED with PACKAGE encrypted in place of its\n"
                  "own, under the same parameters and password (and, for Agile encryption,\n"
                  "new integrity values). For a protected DOC file PACKAGE is a plain DOC\n"
                  "file, saved as OUT under PROTECTED's password and scheme (RC4 or RC4\n"
                  "CryptoAPI) with a new salt and verifier. For a protected XLS file\n"
                  "PACKAGE is a plain XLS file, saved as OUT under PROTECTED's password\n"
                  "(RC4) with a new salt and verifier. For a protected PPT deck PACKAGE is\n"
                  "a plain PPT deck, saved through its records as OUT under PROTECTED's\n"
                  "password and key size (RC4 CryptoAPI) with a new encryption session;\n"
                  "its property streams stay in clear.\n\n")
    + kPasswordHelp;

// Receives a pointer into kEncryptDetails, so that string must be defined above it: statics in one
// source file are initialised in order of definition, and c_str() needs a finished string.
KelmoCommandRegistration s_encrypt({ "encrypt", "[--password-file F] PROTECTED PACKAGE OUT",
    "encrypt a package into a protected file's compound file", RunEncrypt, kEncryptDetails.c_str() });

} // namespace

} // namespace kelmo::tool
