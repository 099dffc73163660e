#include "Engine/Base/Zip/ZippedFile.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

// Code page 437, bytes 0x80 to 0xFF; the lower half is ASCII.
constexpr char16_t kCodePage437High[128] = {
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

std::u16string DecodeCodePage437(std::string_view bytes)
{
    std::u16string text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte < 0x80 ? byte : kCodePage437High[byte - 0x80];
    }
    return text;
}

} // namespace

String* ZippedFile::GetFilePath() const
{
    if (!m_psFilePath) {
        const std::string& name = m_pZipLocalFileHeader->m_szFileName;
        std::u16string text;
        if (!Unicode::DecodeUTF8(name, text))
            text = DecodeCodePage437(name);
        m_psFilePath = String::Create(std::move(text));
    }
    return m_psFilePath.get();
}

bool ZippedFile::Write(BaseBinaryOutputStream& stream) const
{
    // A header that disagrees with the bytes after it would break every
    // reader of the archive.
    if (m_pZipLocalFileHeader->m_ulCompressedSize != m_pZipFileData->GetLength()
        || !m_pZipLocalFileHeader->Write(stream))
        return false;
    const uint16_t method = m_pZipLocalFileHeader->m_wCompressionMethod;
    if (m_pZipFileData->IsLeftInFile() && (method == kZipMethodStored || method == kZipMethodDeflated)) {
        // Read again from the file, which may have changed since the entry
        // was read: its bytes go out only as they check.
        if (!ZipHelper::WriteStoredBytesChecked(*m_pZipLocalFileHeader, *m_pZipFileData, stream))
            return false;
    } else if (m_pZipFileData->IsLeftInFile()) {
        // A method this system cannot check goes out as it stands.
        if (!m_pZipFileData->ReadInPieces([&](std::span<const uint8_t> piece) {
                return MobileHelper::WriteData(&stream, piece.data(), 0, static_cast<uint32_t>(piece.size()));
            }))
            return false;
    } else if (std::span<const uint8_t> stored = m_pZipFileData->GetBytes(); !stored.empty()) {
        if (!MobileHelper::WriteData(&stream, stored.data(), 0, static_cast<uint32_t>(stored.size())))
            return false;
    }
    if (m_pZipDataDescriptor) {
        // The signature is optional in the format, but readers that scan for
        // the end of the data (ours among them) need it to find it cheaply.
        const uint8_t signature[4] = { 0x50, 0x4B, 0x07, 0x08 };
        if (!MobileHelper::WriteData(&stream, signature, 0, 4) || !m_pZipDataDescriptor->Write(stream))
            return false;
    }
    return true;
}

} // namespace kelmo
