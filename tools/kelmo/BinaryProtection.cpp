#include "BinaryProtection.h"

#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo::tool {

namespace {

struct StreamView {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
};

StreamView Stream(const CompoundFile& file, const char16_t* path)
{
    Ref<String> name = String::Create(path);
    StreamView view;
    view.bytes = file.GetStreamData(name.get(), &view.length);
    if (!view.bytes)
        view.length = 0;
    return view;
}

// The RC4 (1.1) or RC4 CryptoAPI (x.2) header at the start of the bytes.
void ReadHeader(const uint8_t* bytes, uint32_t length, BinaryProtection& protection)
{
    if (length < 4)
        return;
    uint32_t major = LittleEndian::LoadU16(bytes);
    uint32_t minor = LittleEndian::LoadU16(bytes + 2);
    try {
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes, length);
        if (major == 1 && minor == 1) {
            Ref<RC4_Encryption_Header> header = RC4_Encryption_Header::Create();
            if (header->ReadFromStream(*in))
                protection.rc4 = std::move(header);
            protection.scheme = "RC4";
        } else if (minor == 2 && major >= 2 && major <= 4) {
            Ref<RC4_CryptoAPI_Encryption_Header> header = RC4_CryptoAPI_Encryption_Header::Create();
            if (header->ReadFromStream(*in))
                protection.cryptoAPI = std::move(header);
            protection.scheme = "RC4 CryptoAPI";
        } else {
            protection.scheme = "unknown encryption header " + std::to_string(major) + "." + std::to_string(minor);
        }
    } catch (const EngineException& e) {
        if (e.Name() != EngineException::kReadError)
            throw;
    }
}

void FindDOC(const CompoundFile& file, const StreamView& word, BinaryProtection& protection)
{
    protection.format = "DOC";
    if (word.length < 68)
        return;
    uint32_t flags = LittleEndian::LoadU16(word.bytes + 10);
    protection.encrypted = flags & 0x0100;
    if (!protection.encrypted)
        return;
    if (flags & 0x8000) {
        protection.scheme = "XOR obfuscation";
        return;
    }
    uint32_t lKey = LittleEndian::LoadU32(word.bytes + 14);
    StreamView table = Stream(file, (flags & 0x0200) ? u"\\1Table" : u"\\0Table");
    if (lKey <= table.length)
        ReadHeader(table.bytes, lKey, protection);
}

void FindXLS(const StreamView& workbook, BinaryProtection& protection)
{
    protection.format = "XLS";
    // FILEPASS follows BOF in the globals substream, which EOF ends.
    uint64_t position = 0;
    while (position + 4 <= workbook.length) {
        uint32_t type = LittleEndian::LoadU16(workbook.bytes + position);
        uint32_t size = LittleEndian::LoadU16(workbook.bytes + position + 2);
        if (position + 4 + size > workbook.length || type == 0x000A)
            return;
        if (type == 0x002F) {
            protection.encrypted = true;
            if (size < 2)
                return;
            if (LittleEndian::LoadU16(workbook.bytes + position + 4) == 0) {
                protection.scheme = "XOR obfuscation";
                return;
            }
            ReadHeader(workbook.bytes + position + 6, size - 2, protection);
            return;
        }
        position += 4 + size;
    }
}

} // namespace

BinaryProtection FindBinaryProtection(const CompoundFile& file)
{
    BinaryProtection protection;
    if (StreamView word = Stream(file, u"\\WordDocument"); word.bytes) {
        FindDOC(file, word, protection);
    } else if (StreamView workbook = Stream(file, u"\\Workbook"); workbook.bytes) {
        FindXLS(workbook, protection);
    } else if (StreamView user = Stream(file, u"\\Current User"); user.bytes) {
        protection.format = "PPT";
        // The CurrentUserAtom's header token tells an encrypted document.
        protection.encrypted = user.length >= 16 && LittleEndian::LoadU32(user.bytes + 12) == 0xF3D1C4DF;
        if (protection.encrypted)
            protection.scheme = "RC4 CryptoAPI";
    }
    return protection;
}

bool CheckBinaryPassword(const BinaryProtection& protection, const String* password)
{
    if (protection.rc4)
        return MobileHelper::CheckPasswordWithStandardEncryption(password, protection.rc4->Salt.data(),
            protection.rc4->EncryptedVerifier.data(), protection.rc4->EncryptedVerifierHash.data());
    if (protection.cryptoAPI)
        return MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(password, *protection.cryptoAPI);
    return false;
}

} // namespace kelmo::tool
