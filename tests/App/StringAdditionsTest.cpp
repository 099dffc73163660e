#include "App/Classes/Animations/Jub/CollectionAdditions.h"
#include "App/Classes/Animations/Jub/StringAdditions.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;

namespace {

std::u16string ValueOf(const Dictionary& d, std::u16string_view key)
{
    auto* s = DynamicCast<String>(d.Find(key));
    return s ? s->Str() : u"<none>";
}

} // namespace

TEST(AppStrings, QueryStringsSplitDecodeAndSkip)
{
    Ref<Dictionary> d = dictionaryFromQueryString(String::Create(u"a=1&b=%20x&c"));
    EXPECT_EQ(d->Count(), 2u);
    EXPECT_EQ(ValueOf(d, u"a"), u"1");
    EXPECT_EQ(ValueOf(d, u"b"), u" x");
    EXPECT_FALSE(d->Contains(u"c"));

    struct Case {
        const char16_t* query;
        const char16_t* key;
        const char16_t* value; // null: no entry
        uint32_t count;
    } cases[] = {
        { u"", u"a", nullptr, 0 }, { u"a=1&a=2", u"a", u"2", 1 }, // a later key replaces
        { u"a=1=2", u"a", u"1", 1 }, // parts after the second ignored
        { u"a=", u"a", u"", 1 }, { u"=v", u"", u"v", 1 }, { u"a+b=c+d", u"a+b", u"c+d", 1 }, // "+" is not a space
        { u"k=%E2%82%AC", u"k", u"\u20AC", 1 }, { u"k=%zz%4", u"k", u"%zz%4", 1 }, // broken escapes stand as they are
        { u"k=%C3", u"k", nullptr, 0 }, // not UTF-8 once decoded: skipped
        { u"%FF=1&ok=1", u"ok", u"1", 1 }, { u"&&&", u"", nullptr, 0 },
        { u"k=%e2%82%ac", u"k", u"\u20AC", 1 }, // lower-case hex digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query, c.query + std::char_traits<char16_t>::length(c.query)));
        Ref<Dictionary> got = dictionaryFromQueryString(String::Create(c.query));
        EXPECT_EQ(got->Count(), c.count);
        if (c.value)
            EXPECT_EQ(ValueOf(got, c.key), c.value);
        else
            EXPECT_FALSE(got->Contains(c.key));
    }
}

TEST(AppStrings, QueryStringsWithMegabyteKeysAndLoneSurrogates)
{
    std::u16string key(1 << 20, u'k');
    std::u16string query = key + u"=%41&" + key + u"%ZZ=2";
    Ref<Dictionary> d = dictionaryFromQueryString(String::Create(query));
    EXPECT_EQ(d->Count(), 2u);
    EXPECT_EQ(ValueOf(d, key), u"A");
    std::u16string lone = u"a=\xD800&b=1";
    Ref<Dictionary> e = dictionaryFromQueryString(String::Create(lone));
    EXPECT_FALSE(e->Contains(u"a"));
    EXPECT_TRUE(e->Contains(u"b"));
    EXPECT_FALSE(URLDecodedString(String::Create(u"%80")));
    EXPECT_EQ(URLDecodedString(String::Create(u"%41%2"))->Str(), u"A%2");
}

TEST(AppStrings, HexStringOfBytes)
{
    const uint8_t bytes[] = { 0x00, 0xAF, 0x10 };
    EXPECT_EQ(hexString(Data::Create(bytes))->Str(), u"00af10");
    RefPtr<String> empty = hexString(Data::Create());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->IsEmpty());
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    std::u16string text = hexString(Data::Create(std::move(all)))->Str();
    EXPECT_EQ(text.size(), 512u);
    EXPECT_EQ(text.substr(0, 4), u"0001");
    EXPECT_EQ(text.substr(508), u"feff");
}

TEST(AppStrings, HexStringSizesCannotWrap)
{
    uint64_t units = 0;
    EXPECT_TRUE(HexStringLength(0, units));
    EXPECT_EQ(units, 0u);
    EXPECT_TRUE(HexStringLength(kMaxHexStringUnits / 2, units));
    EXPECT_EQ(units, kMaxHexStringUnits - 1);
    // 1 GiB of bytes needs 2^31 units, one past the text type's reach; the
    // 32-bit size of four bytes a byte would have wrapped to 0 here.
    EXPECT_FALSE(HexStringLength(uint64_t(1) << 30, units));
    EXPECT_FALSE(HexStringLength(uint64_t(1) << 63, units));
    EXPECT_FALSE(HexStringLength(~0ull, units));
    // A real 1 GiB buffer, never touched (its pages are not even mapped in),
    // is refused before a byte of it is read.
    ByteBlock block = ByteBlock::Allocate(size_t(1) << 30);
    ASSERT_EQ(block.Length(), size_t(1) << 30);
    Ref<Data> huge = Data::Create(std::move(block));
    EXPECT_FALSE(hexString(huge));
}

TEST(AppStrings, ComparisonsTreatNullAsTheirRulesSay)
{
    Ref<String> empty = String::Create(u""), abc = String::Create(u"abc"), upper = String::Create(u"ABC");
    EXPECT_TRUE(StringsEqual(nullptr, empty.get()));
    EXPECT_TRUE(StringsEqual(nullptr, nullptr));
    EXPECT_TRUE(StringsEqual(empty.get(), nullptr));
    EXPECT_FALSE(StringsEqual(nullptr, abc.get()));
    EXPECT_FALSE(StringsEqual(abc.get(), upper.get()));
    EXPECT_FALSE(localizedEqualToString(abc, nullptr));
    EXPECT_FALSE(caseInsensitiveEqualToString(abc, nullptr));
    EXPECT_FALSE(localizedCaseInsensitiveEqualToString(empty, nullptr));
    EXPECT_TRUE(caseInsensitiveEqualToString(abc, upper.get()));
    EXPECT_TRUE(localizedCaseInsensitiveEqualToString(abc, upper.get()));
    EXPECT_FALSE(localizedEqualToString(abc, upper.get()));
    EXPECT_TRUE(localizedEqualToString(abc, String::Create(u"abc").get()));
}

TEST(AppStrings, ConstructorsAndMutableEdits)
{
    const uint8_t utf16[] = { 0x41, 0x00, 0xAC, 0x20 };
    EXPECT_EQ(stringWithBytes(utf16, 4, TextEncoding::UTF16LittleEndian)->Str(), u"A\u20AC");
    EXPECT_FALSE(stringWithBytes(utf16, 3, TextEncoding::UTF16LittleEndian));
    const uint8_t bad[] = { 0xC3 };
    EXPECT_FALSE(stringWithBytes(bad, 1, TextEncoding::UTF8));
    EXPECT_EQ(stringWithBytes(bad, 1, TextEncoding::Latin1)->Str(), u"\u00C3");
    EXPECT_FALSE(stringWithBytes(nullptr, 5, TextEncoding::UTF8));
    EXPECT_FALSE(stringWithData(nullptr, TextEncoding::UTF8));
    EXPECT_EQ(stringWithTCHAR(0x20AC)->Str(), u"\u20AC");
    Ref<Data> bytes = data(String::Create(u"\u20AC"));
    EXPECT_EQ(bytes->Vector(), (std::vector<uint8_t> { 0xE2, 0x82, 0xAC }));
    EXPECT_EQ(string(bytes)->Str(), u"\u20AC");

    Ref<MutableString> m = MutableString::Create(u"mid");
    safeAppendString(m, nullptr);
    safeAppendString(m, String::Create(u"!").get());
    prependString(m, String::Create(u"<"));
    appendCharacter(m, u'>');
    prependCharacter(m, u'[');
    const char16_t tail[] = u"xyz";
    appendCharacters(m, tail, 2);
    appendCharacters(m, nullptr, 5);
    EXPECT_EQ(m->Str(), u"[<mid!>xy");
}

TEST(AppStrings, SignedValueReturnedUnsigned)
{
    struct Case {
        const char16_t* text;
        uint64_t value;
    } cases[] = {
        { u"42", 42 },
        { u"  -1", ~0ull },
        { u"+7x", 7 },
        { u"", 0 },
        { u"abc", 0 },
        { u"99999999999999999999", 0x7fffffffffffffffull },
        { u"-99999999999999999999", 0x8000000000000000ull },
    };
    for (const Case& c : cases)
        EXPECT_EQ(unsignedLongLong(String::Create(c.text)), c.value);
}
