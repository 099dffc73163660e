/*
 * Checks bytes for UTF-8 structure in one forward pass. The memory and file forms wrap their input
 * in a stream and share IsUTF8Stream, which runs Scan and turns an engine exception raised while
 * reading into false. The scan consumes the stream and does not rewind it.
 */
#include "Engine/Base/Helpers/UTF8Helper.h"

#include "Engine/Base/Streams/FileInputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

// Bytes in the sequence a lead byte opens; 0 for a continuation byte or
// FE/FF, which cannot start one.
int SequenceLength(uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    if (lead < 0xFE)
        return 6;
    return 0;
}

bool Scan(BaseBinaryInputStream& stream, bool& ascii)
{
    // Taken once, before the first read, so the scan ends after this many bytes even if the stream
    // still offers more.
    uint32_t budget = stream.GetLength();
    auto next = [&](uint8_t& byte) {
        bool wait = false;
        if (budget == 0 || !stream.HasBytesAvailable(wait))
            return false;
        byte = MobileHelper::ReadByteX(&stream);
        --budget;
        return true;
    };
    uint8_t byte = 0;
    while (next(byte)) {
        if (byte == 0)
            return false;
        if (byte < 0x80)
            continue;
        // Cleared before the sequence is checked: C3 41 fails with ascii false, while 41 00 fails
        // with ascii still true.
        ascii = false;
        int length = SequenceLength(byte);
        if (length == 0)
            return false;
        // Running out of bytes inside a sequence fails too: E2 82 opens three bytes and supplies
        // two.
        for (int i = 1; i < length; ++i)
            if (!next(byte) || (byte & 0xC0) != 0x80)
                return false;
    }
    return true;
}

} // namespace

bool UTF8Helper::IsUTF8Stream(BaseBinaryInputStream* stream, bool* pureASCII)
{
    bool ascii = true;
    bool result;
    try {
        result = Scan(*stream, ascii);
    } catch (const EngineException&) {
        // A source that fails in the middle of the scan is not text we can
        // vouch for.
        result = false;
    }
    if (pureASCII)
        *pureASCII = ascii;
    return result;
}

bool UTF8Helper::IsUTF8(const uint8_t* bytes, uint32_t count, bool* pureASCII)
{
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, count);
    return IsUTF8Stream(stream.get(), pureASCII);
}

bool UTF8Helper::IsUTF8File(const String* path, bool* pureASCII)
{
    // Opened outside the try block of IsUTF8Stream, so a failure to open reaches the caller as an
    // exception instead of false.
    Ref<FileInputStream> stream = FileInputStream::Create(path);
    return IsUTF8Stream(stream.get(), pureASCII);
}

} // namespace kelmo
