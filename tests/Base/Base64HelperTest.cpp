// Base64 text: RFC 4648 vectors, line breaks, padding, white space and
// refused text.

#include "CryptoTestSupport.h"

#include "Engine/Base/Helpers/Base64Helper.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Decodes one literal and folds the outcome into a string, so a test compares bytes and refusal in
// one EXPECT_EQ. A refusal that leaves the count at anything but 0 comes back as a different text
// and fails the comparison.
std::string Decoded(const char16_t* text)
{
    Ref<String> s = String::Create(text);
    // Starts at a value the decoder has to overwrite: if the count were left alone, neither the
    // refusal branch nor the length check below would pass.
    uint32_t count = 12345;
    RefPtr<MutableData> bytes = Base64Helper::DecodeBase64(s.get(), count);
    if (!bytes)
        return count == 0 ? "<refused>" : "<refused with a count>";
    EXPECT_EQ(count, bytes->Length());
    return std::string(bytes->Bytes(), bytes->Bytes() + bytes->Length());
}

// Goes through a string_view with an explicit size, so plain bytes may include zeros, as the test
// of all byte values needs.
std::string Encoded(std::string_view bytes, bool lineBreak = false)
{
    return Base64Helper::newBase64EncodeData(
        reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), lineBreak)
        ->UTF8();
}

} // namespace

TEST(Base64Helper, RFC4648Vectors)
{
    struct Case {
        const char* plain;
        const char* text;
    };
    // The six rows cover each remainder of the length modulo 3 twice: one byte left over gives two
    // equals signs, two give one, none gives no padding.
    const Case cases[] = {
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Encoded(c.plain), c.text);
        Ref<String> text = String::CreateFromLatin1(c.text);
        uint32_t count = 0;
        RefPtr<MutableData> bytes = Base64Helper::DecodeBase64(text.get(), count);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->Bytes(), bytes->Bytes() + count), c.plain);
    }
}

TEST(Base64Helper, EveryByteValueRoundTripsAndTheAlphabetMapsBothWays)
{
    std::string all;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    Ref<String> text = String::CreateFromLatin1(Encoded(all));
    uint32_t count = 0;
    RefPtr<MutableData> back = Base64Helper::DecodeBase64(text.get(), count);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->Bytes(), back->Bytes() + count), all);

    // Takes each 6-bit value to its character and back, which proves that the two lookups are
    // inverses over the alphabet.
    for (uint32_t v = 0; v < 64; ++v)
        EXPECT_EQ(Base64Helper::LookupBase64Bits(static_cast<char16_t>(Base64Helper::LookupInverseBase64(v))), v);
    // Characters outside the alphabet also answer 0, the value the loop above gets for v = 0. A 0
    // from this lookup therefore does not by itself tell a refused character from a valid one.
    for (char16_t c : { u'=', u' ', u'\n', u'-', u'_', u'\u00e9' })
        EXPECT_EQ(Base64Helper::LookupBase64Bits(c), 0u);
}

TEST(Base64Helper, NoBytesEncodeAsAnEqualsSign)
{
    // A null pointer counts as no bytes even with a length of 5, so the length is not enough to
    // make the encoder read.
    EXPECT_EQ(Base64Helper::newBase64EncodeData(nullptr, 5, false)->UTF8(), "=");
    const uint8_t one = 1;
    EXPECT_EQ(Base64Helper::newEncodeBase64_(&one, 0)->UTF8(), "=");
    // Filled with a marker so that the check below can see whether a block of zero bytes wrote
    // anything to the output.
    char untouched[4] = { 'x', 'x', 'x', 'x' };
    EXPECT_EQ(Base64Helper::EncodeBlockIntoBase64(&one, untouched, 0, true), 0u);
    EXPECT_EQ(untouched[0], 'x');
}

TEST(Base64Helper, LineBreaksFollowEvery76thCharacterAndDecodeBack)
{
    struct Case {
        uint32_t bytes;
        const char* layout; // line lengths, CR LF between
    };
    const Case cases[] = {
        { 56, "76-less" }, // 75 characters + "=", one line, no break
        { 57, "76" }, // exactly one line: a break follows it
        { 58, "76+4" }, // a second, short line
        { 114, "76+76" }, // two full lines, two breaks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        std::string plain;
        // Wraps modulo 256 and gives neighbouring bytes different values, so a lost or moved line
        // would change the decoded text.
        for (uint32_t i = 0; i < c.bytes; ++i)
            plain.push_back(static_cast<char>(i * 37 + 11));
        std::string text = Encoded(plain, true);
        EXPECT_EQ(text.size(), Base64Helper::GetEncodedLength(c.bytes, true));
        std::string oneLine = Encoded(plain, false);
        std::string expected;
        // Rebuilds the broken text from the unbroken one. The break goes after each full 76
        // characters, also when nothing follows: 56 and 57 bytes both encode to 76 characters and
        // so both end in CR LF.
        for (size_t at = 0; at < oneLine.size(); at += 76) {
            expected += oneLine.substr(at, 76);
            if (oneLine.size() - at >= 76)
                expected += "\r\n";
        }
        EXPECT_EQ(text, expected);
        // The line-broken text decodes to the same bytes.
        Ref<String> s = String::CreateFromLatin1(text);
        uint32_t count = 0;
        RefPtr<MutableData> back = Base64Helper::DecodeBase64(s.get(), count);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::string(back->Bytes(), back->Bytes() + count), plain);
    }
    // 57 bytes make 76 characters plus a break, 78 in all; 58 bytes make 80 characters with one
    // break inside, 82 in all.
    EXPECT_EQ(Encoded(std::string(57, 'a'), true).size(), 78u);
    EXPECT_EQ(Encoded(std::string(58, 'a'), true).size(), 82u);
}

TEST(Base64Helper, DecodingEdgeCases)
{
    struct Case {
        const char* what;
        const char16_t* text;
        const char* plain;
    };
    // A row expecting "<refused>" needs a null result, while the empty text must give a buffer of
    // length 0. For the leftover bits, "Zm9vY" carries 30 bits: 24 make "foo" and the last 6
    // cannot fill a byte.
    const Case cases[] = {
        { "empty", u"", "" },
        { "text after the padding is ignored", u"Zm8=Zm9v", "fo" },
        { "stops at the first equals sign", u"Zg=", "f" },
        { "missing padding", u"Zm9vYg", "foob" },
        { "white space between characters", u" Zm9v\r\n YmFy\t", "foobar" },
        { "leftover bits are dropped", u"Zm9vY", "foo" },
        { "a hyphen is refused", u"Zm9v-mFy", "<refused>" },
        { "an underscore is refused", u"Zm9v_mFy", "<refused>" },
        { "a non-ASCII character is refused", u"Zm9v\u00e9", "<refused>" },
        { "a zero unit is refused", u"Zm\u0000v", "<refused>" },
        { "garbage after the padding is ignored", u"Zg==!!", "f" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string_view view(c.text);
        // A view built from a bare pointer ends at the first zero unit and would hold only "Zm".
        // This row gives the length 4 itself, so that the zero unit and the "v" reach the decoder.
        if (std::string(c.what) == "a zero unit is refused")
            view = std::u16string_view(c.text, 4);
        Ref<String> s = String::Create(view);
        uint32_t count = 777;
        RefPtr<MutableData> bytes = Base64Helper::DecodeBase64(s.get(), count);
        std::string got = bytes ? std::string(bytes->Bytes(), bytes->Bytes() + count) : std::string("<refused>");
        EXPECT_EQ(got, c.plain);
        if (!bytes) {
            EXPECT_EQ(count, 0u);
        }
    }
    // Null text is refused like bad text: no buffer, and the count is set to 0 from its nonzero
    // start.
    uint32_t count = 9;
    EXPECT_EQ(Base64Helper::DecodeBase64(nullptr, count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Decoded(u"Zm9vYmFy"), "foobar");
    Base64Helper::Test(nullptr);
}
