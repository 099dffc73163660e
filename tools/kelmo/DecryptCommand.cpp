// kelmo decrypt: writes the package inside a password-protected DOCX, XLSX
// or PPTX file (Standard or Agile encryption) as a plain file.

#include "Command.h"
#include "PasswordInput.h"
#include "ProtectedFile.h"
#include "CommandFiles.h"
#include "DocumentFiles.h"
#include "Printers/DOCPrinter.h"
#include "Printers/PPTPrinter.h"
#include "Printers/XLSPrinter.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/OfficeBinary/EncryptionInfoBase.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"

#include <string>

namespace kelmo::tool {

namespace {

int RunDecrypt(const std::vector<std::string>& args)
{
    PasswordOptions options = ParsePasswordOptions(args);
    if (options.files.size() != 2)
        throw UsageError { "FILE and OUT are needed" };
    const std::string& input = options.files[0];
    const std::string& output = options.files[1];

    Ref<OfficeFileIdentity> identity = IdentifyWholeFile(input);
    switch (identity->GetContainer()) {
    case OfficeFileContainer::Zip:
        throw CommandError { input + ": not encrypted (a plain package)", kExitNotEncrypted };
    case OfficeFileContainer::None:
        throw CommandError { input + ": unreadable encryption information (not a compound file)",
            kExitUnreadableEncryption };
    case OfficeFileContainer::CompoundFile:
        break;
    }
    CompoundFile* file = identity->GetCompoundFile();
    if (!file)
        throw CommandError { input + ": unreadable compound file"
                + (identity->GetFailure() ? std::string(": ") + identity->GetFailure() : std::string()),
            kExitUnreadableEncryption };
    switch (identity->GetKind()) {
    case OfficeFileKind::EncryptedPackage:
        break;
    case OfficeFileKind::DOC: {
        if (!identity->IsEncrypted())
            throw CommandError { input + ": not encrypted (DOC)", kExitNotEncrypted };
        if (identity->GetProtection() == OfficeFileProtection::XORObfuscation)
            throw CommandError { input + ": protected with XOR obfuscation (DOC), which this build does not read",
                kExitUnreadableEncryption };
        RefPtr<String> password = ObtainPasswordText(options, input);
        if (!password)
            FailCheck(OffCryptoCheck::PasswordNeeded, input);
        Ref<Data> plain = DecryptDOCFile(*file, password.get(), input);
        WriteWholeFile(output, plain->Bytes(), plain->Length(), AtomicFileWriter::Content::Private);
        return kExitOK;
    }
    case OfficeFileKind::PPT: {
        if (!identity->IsEncrypted())
            throw CommandError { input + ": not encrypted (PPT)", kExitNotEncrypted };
        // The deck opens through the document service and is saved with
        // its protection removed.
        Ref<ServiceDocument> deck = OpenDocumentFile(input, options, DocumentDepth::Model, "decrypt");
        DocumentWriteOptions writing;
        writing.protection = DocumentWriteOptions::Protection::Removed;
        WriteSameFormatToFile(*deck, output, input, writing, AtomicFileWriter::Content::Private);
        PrintPPTNotes(*deck, input);
        return kExitOK;
    }
    case OfficeFileKind::XLS: {
        if (!identity->IsEncrypted())
            throw CommandError { input + ": not encrypted (XLS)", kExitNotEncrypted };
        Ref<Data> plain = DecryptXLSFile(
            ReadWholeFile(input), [&] { return ObtainPasswordText(options, input); }, input);
        WriteWholeFile(output, plain->Bytes(), plain->Length(), AtomicFileWriter::Content::Private);
        return kExitOK;
    }
    case OfficeFileKind::Unknown:
        // A compound file whose document streams are damaged.
        if (identity->GetFailure())
            throw CommandError { input + ": unreadable compound file: " + identity->GetFailure(),
                kExitUnreadableEncryption };
        [[fallthrough]];
    default:
        throw CommandError { input + ": no encrypted package", kExitNotEncrypted };
    }

    // What the file asks for is checked before anyone is asked for a password.
    OffCryptoCheck usable = identity->CheckEncryption();
    if (usable != OffCryptoCheck::PasswordNeeded)
        FailCheck(usable, input);
    RefPtr<String> text = ObtainPasswordText(options, input);
    if (!text)
        FailCheck(OffCryptoCheck::PasswordNeeded, input);

    // Nothing reaches OUT unless the password, the stored size and the
    // integrity values all hold. The package goes to OUT piece by piece as
    // it is decrypted (neither it nor the encrypted stream is held whole);
    // OUT, when new, is readable by its owner only.
    StreamedOutputFile out(output, AtomicFileWriter::Content::Private);
    // The description read when the file was identified serves again here.
    RefPtr<EncryptionInfoBase> info = identity->GetEncryptionInfo();
    if (!info)
        info = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*file);
    OffCryptoCheck check = OffCryptoCheck::UnreadableEncryption;
    bool decrypted = false;
    if (!info) {
        check = MSOffCryptoHelper::CheckEncryptionOfCompoundFile(*file);
    } else {
        // A temporary file is dropped unless all held, so the integrity
        // values are checked as the pieces pass; standard output or a
        // special file is written in place, so they are checked first.
        decrypted = MSOffCryptoHelper::DecryptPackageInPieces(
            *info, *file, text.get(), [&](std::span<const uint8_t> piece) { return out.Write(piece); },
            !out.WithholdsUntilCommit(), check);
    }
    // A refused piece is a failed write: Commit says why.
    if (!decrypted && check != OffCryptoCheck::PasswordCorrect)
        FailCheck(check, input);
    out.Commit();
    return kExitOK;
}

const std::string kDecryptDetails
    = std::string("FILE is a password-protected DOCX, XLSX or PPTX file (Standard or Agile\n"
                  "encryption); OUT receives the package it holds, byte for byte. A package\n"
                  "whose stored size or integrity values do not match it is refused (status\n"
                  "4) and nothing is written. A protected DOC file (RC4, RC4 CryptoAPI) is\n"
                  "written plain: its WordDocument, table and Data streams decrypted (the\n"
                  "table stream keeps its encryption header), the FIB's fEncrypted and lKey\n"
                  "cleared, every other stream as read. A protected XLS file (RC4) is\n"
                  "written plain: its Workbook stream decrypted, the FilePass record taken\n"
                  "out and the stream offsets after it moved back, every other stream as\n"
                  "read; one protected with the default password needs none. RC4 CryptoAPI\n"
                  "workbooks are not read (status 4). A protected PPT deck (RC4 CryptoAPI)\n"
                  "is written plain through its records: the records decrypted, the\n"
                  "encryption session dropped, \"Pictures\" decrypted and the encrypted\n"
                  "summary given back as its clear property streams, every other stream as\n"
                  "read. XOR-obfuscated files are not read (status 4).\n\n")
    + kPasswordHelp;

KelmoCommandRegistration s_decrypt({ "decrypt", "[--password-file F] FILE OUT",
    "write the package of a password-protected file (OUT - is standard output)", RunDecrypt, kDecryptDetails.c_str() });

} // namespace

} // namespace kelmo::tool
