#include "ProtectedFile.h"

#include "Command.h"
#include "PasswordInput.h"

#include "Platform/Foundation/Data.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace kelmo::tool {

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CommandError { "cannot read " + path };
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw CommandError { "cannot read " + path };
    return bytes;
}

void WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t count)
{
    std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".kelmo-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw CommandError { "cannot write " + path };
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw CommandError { "cannot write " + path };
    }
}

void FailCheck(OffCryptoCheck check, const std::string& file)
{
    switch (check) {
    case OffCryptoCheck::WrongPassword:
        throw CommandError { file + ": wrong password", kExitWrongPassword };
    case OffCryptoCheck::UnsupportedEncryption:
        throw CommandError { file + ": unsupported encryption", kExitUnreadableEncryption };
    case OffCryptoCheck::UnreadableEncryption:
        throw CommandError { file + ": unreadable encryption information", kExitUnreadableEncryption };
    case OffCryptoCheck::PasswordNeeded:
        throw CommandError { file + ": password required", kExitPasswordRequired };
    case OffCryptoCheck::PasswordCorrect:
        break;
    }
    throw CommandError { file + ": unexpected check result" };
}

Ref<OfficeFileIdentity> IdentifyWholeFile(const std::string& path)
{
    Ref<String> name = String::CreateFromUTF8Lossy(path);
    return OfficeFileIdentifier::IdentifyData(Data::Create(ReadWholeFile(path)), name.get());
}

RefPtr<String> ObtainPasswordText(const PasswordOptions& options, const std::string& forFile)
{
    std::optional<std::string> password = ObtainPassword(options, forFile);
    if (!password)
        return nullptr;
    RefPtr<String> text = String::CreateFromUTF8(*password);
    ForgetPassword(*password);
    if (!text)
        throw UsageError { "the password is not UTF-8 text" };
    return text;
}

} // namespace kelmo::tool
