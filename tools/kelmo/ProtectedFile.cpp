/*
 * Gives the commands for protected files their shared steps: learning what a file is, getting the
 * password as text, and ending with a message and exit status that fit a failed check. Failures
 * leave as exceptions, so callers have no error codes to test; only an absent password comes back
 * as null.
 */
#include "ProtectedFile.h"

#include "Command.h"
#include "PasswordInput.h"

#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/SecretString.h"
#include "Platform/Foundation/Data.h"

namespace kelmo::tool {

void FailCheck(OffCryptoCheck check, const std::string& file)
{
    switch (check) {
    case OffCryptoCheck::WrongPassword:
        throw CommandError { file + ": wrong password", kExitWrongPassword };
    case OffCryptoCheck::UnsupportedEncryption:
        throw CommandError { file + ": unsupported encryption", kExitUnreadableEncryption };
    case OffCryptoCheck::UnreadableEncryption:
        throw CommandError { file + ": unreadable encryption information", kExitUnreadableEncryption };
    case OffCryptoCheck::DamagedPackage:
        throw CommandError { file + ": the package is damaged or has been altered", kExitUnreadableEncryption };
    case OffCryptoCheck::PasswordNeeded:
        throw CommandError { file + ": password required", kExitPasswordRequired };
    // Not a failure, so it has no message of its own. It reaches the throw below, which keeps the
    // function from ever returning.
    case OffCryptoCheck::PasswordCorrect:
        break;
    }
    throw CommandError { file + ": unexpected check result" };
}

Ref<OfficeFileIdentity> IdentifyWholeFile(const std::string& path)
{
    // A compound file is left where it lies: its tables are read, and a
    // stream only when the command asks for it.
    FileManager::ReadStatus status;
    RefPtr<OfficeFileIdentity> identity = DocumentService::IdentifyFile(path, &status);
    if (!identity)
        FailRead(path, status);
    return identity.releaseNonNull();
}

RefPtr<String> ObtainPasswordText(const PasswordOptions& options, const std::string& forFile)
{
    std::optional<std::vector<uint8_t>> password = ObtainPassword(options, forFile);
    if (!password)
        return nullptr;
    RefPtr<String> text = SecretString::CreateFromUTF8(*password);
    // Wiped before the null test, so the plain bytes are cleared from this vector also when the
    // text is refused.
    WipeBytes(*password);
    if (!text)
        throw UsageError { "the password is not UTF-8 text" };
    return text;
}

} // namespace kelmo::tool
