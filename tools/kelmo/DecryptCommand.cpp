// kelmo decrypt: writes the package inside a password-protected DOCX, XLSX
// or PPTX file (Standard or Agile encryption) as a plain file.

#include "BinaryProtection.h"
#include "Command.h"
#include "PasswordInput.h"
#include "ProtectedFile.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include <cstring>
#include <string>

namespace kelmo::tool {

namespace {

// A DOC, XLS or PPT file: its password is checked as far as the engine
// reaches; writing the decrypted document is the format readers' task.
[[noreturn]] void CheckBinaryDocument(
    const CompoundFile& file, const PasswordOptions& options, const std::string& input)
{
    BinaryProtection protection = FindBinaryProtection(file);
    if (protection.format.empty())
        throw CommandError { input + ": no encrypted package", kExitNotEncrypted };
    if (!protection.encrypted)
        throw CommandError { input + ": not encrypted (" + protection.format + ")", kExitNotEncrypted };
    if (!protection.rc4 && !protection.cryptoAPI)
        throw CommandError { input + ": unsupported encryption (" + protection.format + ", " + protection.scheme + ")",
            kExitUnreadableEncryption };
    RefPtr<String> password = ObtainPasswordText(options, input);
    if (!password)
        FailCheck(OffCryptoCheck::PasswordNeeded, input);
    if (!CheckBinaryPassword(protection, password.get()))
        FailCheck(OffCryptoCheck::WrongPassword, input);
    throw CommandError { input + ": password correct, but decrypted " + protection.format + " files ("
            + protection.scheme + ") cannot be written yet",
        kExitUnreadableEncryption };
}

int RunDecrypt(const std::vector<std::string>& args)
{
    PasswordOptions options = ParsePasswordOptions(args);
    if (options.files.size() != 2)
        throw UsageError { "FILE and OUT are needed" };
    const std::string& input = options.files[0];
    const std::string& output = options.files[1];

    std::vector<uint8_t> bytes = ReadWholeFile(input);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "PK\x03\x04", 4) == 0)
        throw CommandError { input + ": not encrypted (a plain package)", kExitNotEncrypted };
    if (!CompoundFileHelper::HasCompoundFileSignature(bytes))
        throw CommandError { input + ": unreadable encryption information (not a compound file)",
            kExitUnreadableEncryption };
    RefPtr<CompoundFile> file = ReadProtectedCompoundFile(std::move(bytes), input);
    if (!HasEncryptionInfo(*file))
        CheckBinaryDocument(*file, options, input);

    // What the file asks for is checked before anyone is asked for a password.
    OffCryptoCheck usable = MSOffCryptoHelper::CheckEncryptionOfCompoundFile(*file);
    if (usable != OffCryptoCheck::PasswordNeeded)
        FailCheck(usable, input);
    RefPtr<String> text = ObtainPasswordText(options, input);
    if (!text)
        FailCheck(OffCryptoCheck::PasswordNeeded, input);

    // Nothing is written unless the password, the stored size and the
    // integrity values all hold.
    OffCryptoCheck check = OffCryptoCheck::UnreadableEncryption;
    RefPtr<Data> package = MSOffCryptoHelper::DecryptPackage(*file, text.get(), check);
    if (!package)
        FailCheck(check == OffCryptoCheck::PasswordCorrect ? OffCryptoCheck::DamagedPackage : check, input);
    // OUT holds the plaintext: a new OUT is readable by its owner only.
    WriteWholeFile(output, package->Span(), AtomicFileWriter::Content::Private);
    return kExitOK;
}

const std::string kDecryptDetails
    = std::string("FILE is a password-protected DOCX, XLSX or PPTX file (Standard or Agile\n"
                  "encryption); OUT receives the package it holds, byte for byte. A package\n"
                  "whose stored size or integrity values do not match it is refused (status\n"
                  "4) and nothing is written. For a protected DOC or XLS file (RC4, RC4\n"
                  "CryptoAPI) the password is checked and nothing is written yet (status 4\n"
                  "when it is correct).\n\n")
    + kPasswordHelp;

KelmoCommandRegistration s_decrypt({ "decrypt", "[--password-file F] FILE OUT",
    "write the package of a password-protected file (OUT - is standard output)", RunDecrypt, kDecryptDetails.c_str() });

} // namespace

} // namespace kelmo::tool
