/*
 * Turns bytes into Base64 text and back. Encoding sizes the text with GetEncodedLength, fills it
 * in one pass of EncodeBlockIntoBase64 and wraps it in a string. Decoding runs one loop that
 * shifts six bits per character into an accumulator and emits a byte whenever eight are ready. The
 * alphabet lookups in both directions are shared helpers without state, and they must stay
 * inverses of each other.
 */
#include "Engine/Base/Helpers/Base64Helper.h"

#include "Engine/Base/Crypto/CryptoBuffer.h"

#include <string>

namespace kelmo {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr uint32_t kGroupsPerLine = 19; // 76 characters

bool IsWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

} // namespace

char Base64Helper::LookupInverseBase64(uint32_t value)
{
    return kAlphabet[value & 63];
}

bool Base64Helper::IsBase64Character(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
}

uint32_t Base64Helper::LookupBase64Bits(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return 0;
}

uint64_t Base64Helper::GetEncodedLength(uint32_t count, bool lineBreak)
{
    uint64_t groups = (uint64_t(count) + 2) / 3;
    // A break is counted per full line, not between lines: 57 bytes make 19 groups, so 76
    // characters plus CR LF, 78 in all. The encoder loop must agree with this count.
    return groups * 4 + (lineBreak ? (groups / kGroupsPerLine) * 2 : 0);
}

uint32_t Base64Helper::EncodeBlockIntoBase64(const uint8_t* bytes, char* output, uint32_t count, bool lineBreak)
{
    if (!bytes || !output || count == 0)
        return 0;
    uint32_t written = 0;
    uint32_t groups = 0;
    for (uint32_t i = 0; i < count; i += 3) {
        uint32_t left = count - i;
        // Three bytes are packed into 24 bits, and missing bytes stay zero. One byte 0x41 gives
        // 0x410000, hence the values 16 and 16 and the text "QQ==".
        uint32_t bits = uint32_t(bytes[i]) << 16;
        if (left > 1)
            bits |= uint32_t(bytes[i + 1]) << 8;
        if (left > 2)
            bits |= bytes[i + 2];
        output[written++] = LookupInverseBase64(bits >> 18);
        output[written++] = LookupInverseBase64(bits >> 12);
        output[written++] = left > 1 ? LookupInverseBase64(bits >> 6) : '=';
        output[written++] = left > 2 ? LookupInverseBase64(bits) : '=';
        if (lineBreak && ++groups % kGroupsPerLine == 0) {
            output[written++] = '\r';
            output[written++] = '\n';
        }
    }
    return written;
}

Ref<String> Base64Helper::newBase64EncodeData(const uint8_t* bytes, uint32_t count, bool lineBreak)
{
    // DecodeBase64 stops at this "=" at once and returns an empty buffer, not null.
    if (!bytes || count == 0)
        return String::Create(u"=");
    std::string text;
    try {
        text.resize(GetEncodedLength(count, lineBreak));
    } catch (const std::bad_alloc&) {
        EngineException::RaiseOutOfMemory();
    } catch (const std::length_error&) {
        EngineException::RaiseOutOfMemory();
    }
    text.resize(EncodeBlockIntoBase64(bytes, text.data(), count, lineBreak));
    return String::CreateFromLatin1(text);
}

Ref<String> Base64Helper::newEncodeBase64_(const uint8_t* bytes, uint32_t count)
{
    return newBase64EncodeData(bytes, count, false);
}

RefPtr<MutableData> Base64Helper::DecodeBase64(const String* text, uint32_t& count)
{
    count = 0;
    if (!text)
        return nullptr;
    std::u16string_view units = text->View();
    // Six bits per code unit at most: the result never outgrows the text.
    Ref<MutableData> result = NewCryptoBuffer(uint64_t(units.size()) * 6 / 8);
    uint8_t* out = result->MutableBytes();
    uint32_t stored = 0;
    uint32_t bits = 0;
    int pending = 0;
    for (char16_t c : units) {
        if (c == u'=')
            break;
        if (IsWhiteSpace(c))
            continue;
        if (!IsBase64Character(c))
            return nullptr;
        bits = (bits << 6) | LookupBase64Bits(c);
        pending += 6;
        if (pending >= 8) {
            // For "QUI=" the values are 16, 20 and 8. After two, 12 bits are pending: 1044 >> 4
            // gives 65 and the low 4 bits stay. The third makes 264 >> 2 = 66, leaving 2 bits that
            // are dropped.
            pending -= 8;
            out[stored++] = static_cast<uint8_t>(bits >> pending);
            bits &= (1u << pending) - 1;
        }
    }
    // The buffer was sized from the whole text, white space and padding included, so it is cut to
    // the bytes stored.
    result->SetLength(stored);
    count = stored;
    return result;
}

void Base64Helper::Test(void*) { }

} // namespace kelmo
