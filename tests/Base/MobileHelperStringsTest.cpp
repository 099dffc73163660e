// Creation, editing, matching and encoding of strings through MobileHelper.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kelmo;

namespace {

// Exercises string handling in MobileHelper with small literals and compares the results as UTF-8
// text, by object identity or by reference count. UTF8 prints a null pointer as "<null>", so a
// null result can be told from an empty string in a text comparison, and the S helpers build the
// engine strings the calls take. The tests keep their own strings, but the shared empty string and
// the collation locale outlive a single test, so one test starts by releasing the former and
// another restores the latter. Many expectations rest on ownership: a count back at 1, or the same
// pointer returned, shows who still holds a string.
std::string UTF8(const String* s)
{
    return s ? s->UTF8() : std::string("<null>");
}

// The returned Ref lives until the end of the full expression, so S(...).get() may be passed
// straight into a call, but the raw pointer must not be kept for a later statement.
Ref<String> S(const char16_t* text)
{
    return String::Create(text);
}

// Carries its length with it, so text with a zero unit inside arrives whole. The XML table depends
// on that.
Ref<String> S(std::u16string text)
{
    return String::Create(std::move(text));
}

} // namespace

// Two things count as null: a null pointer and the Null singleton. A string without characters is
// a real value and does not.
TEST(MobileHelperStrings, NullTestCoversTheNullPlaceholder)
{
    EXPECT_TRUE(MobileHelper::IsNull(nullptr));
    EXPECT_TRUE(MobileHelper::IsNull(Null::Get()));
    Ref<String> empty = String::Create();
    EXPECT_FALSE(MobileHelper::IsNull(empty.get()));
}

TEST(MobileHelperStrings, SharedEmptyStringIsHandedOutWithAReferenceEachTime)
{
    // Starts the count from a new object. A shared string already held elsewhere would carry extra
    // references and upset the exact numbers below.
    MobileHelper::ReleaseEmptyString();
    Ref<String> first = MobileHelper::GetEmptyString();
    Ref<String> second = MobileHelper::GetEmptyString();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_TRUE(first->IsEmpty());
    EXPECT_EQ(first->RefCount(), 3u); // the engine's and ours
    // Only the engine's own reference goes, 3 down to 2. Strings already handed out stay valid
    // because each caller holds a reference of its own.
    MobileHelper::ReleaseEmptyString();
    EXPECT_EQ(first->RefCount(), 2u);
    // first is still alive here, so its address cannot be reused and the inequality proves that a
    // new object was made.
    Ref<String> fresh = MobileHelper::GetEmptyString();
    EXPECT_NE(fresh.get(), first.get());
}

TEST(MobileHelperStrings, CreationAndCopies)
{
    Ref<String> a = S(u"abc");
    Ref<String> empty = String::Create();
    // Held for the whole test so that the pointer comparisons below refer to one live object.
    Ref<String> shared = MobileHelper::GetEmptyString();

    RefPtr<String> copy = MobileHelper::newStringWithString(a.get(), false);
    // Text that is not empty is really copied: a distinct, immutable object with the same
    // characters.
    EXPECT_NE(copy.get(), a.get());
    EXPECT_EQ(UTF8(copy.get()), "abc");
    EXPECT_FALSE(copy->IsMutable());
    // An empty source gives the shared empty string whatever the flag says. The flag matters only
    // for a null source, where true gives the shared string and false gives null.
    for (bool flag : { false, true })
        EXPECT_EQ(MobileHelper::newStringWithString(empty.get(), flag).get(), shared.get());
    EXPECT_EQ(MobileHelper::newStringWithString(nullptr, true).get(), shared.get());
    EXPECT_EQ(MobileHelper::newStringWithString(nullptr, false), nullptr);
    EXPECT_EQ(MobileHelper::newStringWithStringLiteral(KSTR(""), false).get(), shared.get());

    // The flag means the same for mutable copies: null stays null with false and becomes an empty
    // string with true. UTF8 would print "<null>" if the second case returned null.
    RefPtr<MutableString> mutableCopy = MobileHelper::CopyAndMakeMutable(a.get(), false);
    EXPECT_TRUE(mutableCopy->IsMutable());
    EXPECT_EQ(UTF8(mutableCopy.get()), "abc");
    EXPECT_EQ(MobileHelper::CopyAndMakeMutable(nullptr, false), nullptr);
    EXPECT_EQ(UTF8(MobileHelper::CopyAndMakeMutable(nullptr, true).get()), "");
    EXPECT_EQ(UTF8(MobileHelper::CopyAndMakeMutableLiteral(KSTR("k"), false).get()), "k");

    Ref<String> handed = S(u"xyz");
    String* raw = handed.get();
    EXPECT_EQ(raw->RefCount(), 1u);
    // The second reference also keeps raw valid after handed is moved away. The count goes from 1
    // to 2 here and back to 1 once the call has given up the reference it was handed, which also
    // shows that made is a separate object and not raw itself.
    RefPtr<String> keep = raw; // watch the count drop
    Ref<MutableString> made = MobileHelper::MakeMutableAndRelease(std::move(handed));
    EXPECT_EQ(raw->RefCount(), 1u);
    EXPECT_EQ(UTF8(made.get()), "xyz");
    // Null is accepted in place of an owned string and still yields a mutable string, an empty
    // one.
    EXPECT_EQ(UTF8(MobileHelper::MakeMutableAndRelease(nullptr).get()), "");

    EXPECT_EQ(UTF8(MobileHelper::StringWithChar(u'q').get()), "q");
    EXPECT_TRUE(MobileHelper::MutableStringWithChar(u'q')->IsMutable());
    EXPECT_EQ(MobileHelper::CreateEmptyMutableString()->Length(), 0u);
}

TEST(MobileHelperStrings, StringsFromBytes)
{
    // The leading x puts the text at offset 1, so the two-byte units start at an odd position.
    // Offset and count are in bytes: 1 and 4 cover h, 0, i, 0, which is "hi" in little-endian
    // order. A count of 5 adds the lone j, half a unit.
    const char utf16le[] = { 'x', 'h', 0, 'i', 0, 'j' };
    EXPECT_EQ(UTF8(MobileHelper::newStringWithBytes(utf16le, 1, 4, StringEncoding::UTF16LE).get()), "hi");
    EXPECT_EQ(
        UTF8(MobileHelper::newStringWithBytes(utf16le, 1, 5, StringEncoding::UTF16).get()), "hi"); // odd byte dropped
    // One byte is less than a unit, so nothing remains after dropping it and the shared empty
    // string comes back, not null.
    EXPECT_EQ(MobileHelper::newStringWithBytes(utf16le, 1, 1, StringEncoding::UTF16LE).get(),
        MobileHelper::GetEmptyString().get());
    RefPtr<String> none = MobileHelper::newStringWithBytes(utf16le, 0, 0, StringEncoding::UTF8);
    // Stops the test here on null, since the next line dereferences the result. Zero bytes are
    // valid input and mean empty text.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->IsEmpty());

    // The accented letter takes two bytes, so the text is 5 bytes long and a count of 4 ends in
    // the middle of it.
    const char utf8[] = "caf\xc3\xa9";
    EXPECT_EQ(UTF8(MobileHelper::newStringWithBytes(utf8, 0, 5, StringEncoding::UTF8).get()), "caf\xc3\xa9");
    EXPECT_EQ(MobileHelper::newStringWithBytes(utf8, 0, 4, StringEncoding::UTF8), nullptr); // cut sequence
    // Failed decoding gives null, never a partly decoded string: bytes above 0x7F are not ASCII,
    // and 99 is no encoding the function accepts.
    EXPECT_EQ(MobileHelper::newStringWithBytes(utf8, 0, 5, StringEncoding::ASCII), nullptr);
    EXPECT_EQ(MobileHelper::newStringWithBytes(utf8, 0, 5, static_cast<StringEncoding>(99)), nullptr);
    EXPECT_EQ(MobileHelper::newStringWithBytes(nullptr, 0, 5, StringEncoding::UTF8), nullptr);

    // The numbers are start and count, not start and end: 1 and 3 pick "ell", and 2 and 3 below
    // pick "llo".
    EXPECT_EQ(UTF8(MobileHelper::StringWithChars("hello", 1, 3).get()), "ell");
    const char16_t units[] = u"hello";
    EXPECT_EQ(UTF8(MobileHelper::StringWithTChars(units, 2, 3).get()), "llo");
    EXPECT_EQ(MobileHelper::GetCharsLength("abc"), 3u);
    EXPECT_EQ(MobileHelper::GetCharsLength(nullptr), 0u);
    EXPECT_EQ(MobileHelper::GetTCharsLength(u"abcd"), 4u);
    EXPECT_EQ(MobileHelper::GetTCharsLength(nullptr), 0u);
}

TEST(MobileHelperStrings, LengthAndCharacterAccess)
{
    // U+0100 is 256, the first unit that no longer fits in one byte, which is the boundary
    // IsUnicode tests.
    Ref<String> a = S(u"ab\u0100");
    EXPECT_EQ(MobileHelper::GetLength_(*a), 3u);
    EXPECT_EQ(MobileHelper::GetLengthSafe(nullptr), 0u);
    EXPECT_TRUE(MobileHelper::IsEmptySafe(nullptr));
    EXPECT_FALSE(MobileHelper::IsEmpty_(*a));
    EXPECT_TRUE(MobileHelper::IsUnicode(a.get()));
    EXPECT_FALSE(MobileHelper::IsUnicode(S(u"caf\u00e9").get())); // 255 and below
    EXPECT_FALSE(MobileHelper::IsUnicode(nullptr));
    EXPECT_EQ(MobileHelper::GetAt_(*a, 1), u'b');
    // An index equal to the length is already out of range. The checked form throws, while
    // GetAtSafe answers 0 for the same index and for a null string.
    EXPECT_THROW(MobileHelper::GetAt_(*a, 3), EngineException);
    EXPECT_EQ(MobileHelper::GetAtSafe(a.get(), 2), u'\u0100');
    EXPECT_EQ(MobileHelper::GetAtSafe(a.get(), 3), 0);
    EXPECT_EQ(MobileHelper::GetAtSafe(nullptr, 0), 0);
}

// These functions take the box by reference because they may replace what it holds. After a call
// the box owns a mutable string, whether it began empty, with Null or with an immutable string.
TEST(MobileHelperStrings, BoxOperationsCreateTheStringTheyEdit)
{
    {
        ObjectRef box;
        MobileHelper::EmptyString_(box);
        ASSERT_TRUE(box.MutableStr());
        EXPECT_EQ(UTF8(box.Str()), "");
    }
    {
        ObjectRef box;
        MobileHelper::AppendString_(box, nullptr); // created even with nothing to append
        ASSERT_TRUE(box.MutableStr());
        MobileHelper::AppendStringLiteral_(box, KSTR("bc"));
        MobileHelper::PrependString_(box, S(u"a").get());
        // Null text leaves the string as it is. The steps build "bc", "abc", "abcd" and finally
        // ">abcd".
        MobileHelper::PrependStringLiteral_(box, nullptr);
        MobileHelper::AppendChar_(box, u'd');
        MobileHelper::PrependChar_(box, u'>');
        EXPECT_EQ(UTF8(box.Str()), ">abcd");
        // Setting null clears the text but leaves a string in the box, so Str() can still be read.
        MobileHelper::SetStringEx_(box, nullptr);
        EXPECT_EQ(UTF8(box.Str()), "");
        MobileHelper::SetStringExLiteral_(box, KSTR("set"));
        EXPECT_EQ(UTF8(box.Str()), "set");
        // The boxed string appended to itself.
        MobileHelper::AppendString_(box, box.Str());
        EXPECT_EQ(UTF8(box.Str()), "setset");
        // Source and target are the same object, so the text must not be cleared before it has
        // been read, or the result would be empty.
        MobileHelper::SetStringEx_(box, box.Str());
        EXPECT_EQ(UTF8(box.Str()), "setset");
    }
    {
        // An empty box, or one holding Null, receives a one-character string.
        ObjectRef box(RefPtr<Object>(Null::Get()));
        // The Null placeholder is replaced, not treated as text, so the box ends up with only the
        // new character.
        MobileHelper::PrependChar_(box, u'x');
        EXPECT_EQ(UTF8(box.Str()), "x");
        ObjectRef other;
        MobileHelper::AppendChar_(other, u'y');
        EXPECT_EQ(UTF8(other.Str()), "y");
    }
    {
        // A box holding an immutable string is edited through a mutable copy.
        Ref<String> fixed = S(u"fixed");
        // The box takes a second reference to fixed. Once the edit has swapped in the mutable copy
        // that reference is gone, which is why the count is 1 again and the original text is
        // unchanged.
        ObjectRef box { RefPtr<Object>(fixed) };
        MobileHelper::AppendChar_(box, u'!');
        EXPECT_EQ(UTF8(box.Str()), "fixed!");
        EXPECT_EQ(UTF8(fixed.get()), "fixed");
        EXPECT_EQ(fixed->RefCount(), 1u);
    }
}

TEST(MobileHelperStrings, InPlaceEdits)
{
    // The Do functions change the object itself, so m stays the same string through all the steps,
    // and null text counts as nothing to add.
    Ref<MutableString> m = MutableString::Create(u"b");
    MobileHelper::DoAppendString(m, S(u"c").get());
    MobileHelper::DoAppendString(m, nullptr);
    MobileHelper::DoAppendStringLiteral(m, KSTR("d"));
    MobileHelper::DoPrependString(m, S(u"a").get());
    MobileHelper::DoPrependString(m, nullptr);
    MobileHelper::DoAppendChar(m, u'e');
    MobileHelper::DoPrependChar(m, u'<');
    EXPECT_EQ(m->UTF8(), "<abcde");
    // Source and target are one object. The append must take the length before it grows the text,
    // so that 6 characters become exactly 12.
    MobileHelper::DoAppendString(m, m.get());
    EXPECT_EQ(m->UTF8(), "<abcde<abcde");
    MobileHelper::DoSetString(m, nullptr);
    EXPECT_EQ(m->UTF8(), "");
    MobileHelper::SetStringLiteral(m, KSTR("lit"));
    // Setting replaces the earlier text, so "lit" is gone and "str" stands alone.
    MobileHelper::SetString(m, S(u"str").get());
    EXPECT_EQ(m->UTF8(), "str");
    MobileHelper::DoEmptyString(m);
    EXPECT_TRUE(m->IsEmpty());

    Ref<MutableString> d = MutableString::Create(u"abcdef");
    // Start and count: 1 and 2 remove "bc" and leave the four characters "adef".
    MobileHelper::DeleteCharactersInRange(d, 1, 2);
    EXPECT_EQ(d->UTF8(), "adef");
    // 3 + 2 is 5, one past the length of 4. A range that overruns is refused as a whole, not
    // shortened.
    EXPECT_THROW(MobileHelper::DeleteCharactersInRange(d, 3, 2), EngineException);
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would look like a valid end, so the range check
    // must not rely on that sum. The unchanged text below shows that the refused calls removed
    // nothing.
    EXPECT_THROW(MobileHelper::DeleteCharactersInRange(d, 0xFFFFFFFFu, 2), EngineException);
    EXPECT_EQ(d->UTF8(), "adef");
}

TEST(MobileHelperStrings, MatchingIsExactAndCaseFoldingIsLocaleIndependent)
{
    // One pair with both expected answers. Wherever exact is true noCase is true as well, since
    // equal strings also match without regard to case.
    struct Case {
        const char16_t* a; // nullptr for a null string
        const char16_t* b;
        bool exact;
        bool noCase;
    };
    const Case cases[] = {
        { nullptr, u"", true, true },
        { nullptr, nullptr, true, true },
        { u"a", nullptr, false, false },
        { u"", u"a", false, false },
        { u"a", u"a", true, true },
        { u"a", u"A", false, true },
        { u"RECT", u"rect", false, true },
        { u"MIN", u"min", false, true },
        { u"stra\u00dfe", u"STRASSE", false, true }, // full case folding
        { u"\u00e9", u"e\u0301", false, false }, // equality is code units, not canonical
        { u"ab", u"abc", false, false },
    };
    for (const Case& c : cases) {
        // A null entry stays a null pointer here. Turning it into an empty string would leave the
        // null handling untested.
        RefPtr<String> a = c.a ? RefPtr<String>(S(c.a)) : nullptr;
        RefPtr<String> b = c.b ? RefPtr<String>(S(c.b)) : nullptr;
        SCOPED_TRACE(UTF8(a.get()) + " / " + UTF8(b.get()));
        EXPECT_EQ(MobileHelper::MatchString(a.get(), b.get()), c.exact);
        // Swapping the arguments must not change the answer, so the null rows are tried on both
        // sides.
        EXPECT_EQ(MobileHelper::MatchString(b.get(), a.get()), c.exact);
        EXPECT_EQ(MobileHelper::MatchStringLiteral(a.get(), b.get()), c.exact);
        EXPECT_EQ(MobileHelper::MatchStringNoCase(a.get(), b.get()), c.noCase);
        EXPECT_EQ(MobileHelper::MatchStringLiteralNoCase(a.get(), b.get()), c.noCase);
    }
    Ref<String> hello = S(u"Hello World");
    // Start 6 and count 5 select "World". With count 6 the range ends at 12, past the length of
    // 11, and the answer is false; the count is not cut down to fit.
    EXPECT_TRUE(MobileHelper::MatchSubstringLiteralNoCase(hello.get(), 6, 5, KSTR("WORLD")));
    EXPECT_FALSE(MobileHelper::MatchSubstringLiteralNoCase(hello.get(), 6, 6, KSTR("WORLD")));
    // The sum of start and count wraps to 1 in 32 bits, so a plain end check would let this range
    // through. It has to give false without reading any text.
    EXPECT_FALSE(MobileHelper::MatchSubstringLiteralNoCase(hello.get(), 0xFFFFFFFFu, 2, KSTR("WO")));
    EXPECT_FALSE(MobileHelper::MatchSubstringLiteralNoCase(nullptr, 0, 0, KSTR("x")));
    // The whole string must be that one character, so "xx" fails although it begins with x.
    EXPECT_TRUE(MobileHelper::MatchStringWithChar(S(u"x").get(), u'x'));
    EXPECT_FALSE(MobileHelper::MatchStringWithChar(S(u"xx").get(), u'x'));
    EXPECT_FALSE(MobileHelper::MatchStringWithChar(nullptr, u'x'));
}

TEST(MobileHelperStrings, CompareStringsSortsNullAndEmptyLast)
{
    // A fixed collation locale: the process default may be the POSIX one.
    struct CollationScope {
        // Members are initialised before the constructor body runs, so this saves the old locale
        // before "en" is set.
        std::string previous = Unicode::CollationLocale();
        CollationScope() { Unicode::SetCollationLocale("en"); }
        // Puts the earlier locale back when the test ends, even if it is left early, so later
        // tests do not sort under "en".
        ~CollationScope() { Unicode::SetCollationLocale(previous); }
    } collation;
    Ref<String> empty = String::Create();
    Ref<String> a = S(u"a");
    Ref<String> upperA = S(u"A");
    Ref<String> b = S(u"b");
    // An empty string compares greater than "a", so blanks go to the end of an ascending list.
    // Null and empty tie with 0, which keeps the order consistent between them.
    EXPECT_EQ(MobileHelper::CompareStrings(empty.get(), a.get()), 1);
    EXPECT_EQ(MobileHelper::CompareStrings(a.get(), nullptr), -1);
    EXPECT_EQ(MobileHelper::CompareStrings(nullptr, empty.get()), 0);
    EXPECT_EQ(MobileHelper::CompareStrings(a.get(), b.get()), -1);
    EXPECT_EQ(MobileHelper::CompareStrings(b.get(), a.get()), 1);
    EXPECT_EQ(MobileHelper::CompareStrings(a.get(), a.get()), 0);
    EXPECT_NE(MobileHelper::CompareStrings(a.get(), upperA.get()), 0); // only equal strings compare 0
    EXPECT_EQ(MobileHelper::CompareStrings(upperA.get(), b.get()), -1); // collation, not code units
    EXPECT_EQ(MobileHelper::CompareStringsNoCase(a.get(), upperA.get()), 0);
    EXPECT_EQ(MobileHelper::CompareStringsNoCase(upperA.get(), b.get()), -1);
    // By code units B (66) comes before a (97), so -1 here needs the case to be folded before the
    // order is decided.
    EXPECT_EQ(MobileHelper::CompareStringsNoCase(a.get(), S(u"B").get()), -1);
    EXPECT_EQ(MobileHelper::CompareStringsNoCase(empty.get(), b.get()), 1);
}

TEST(MobileHelperStrings, SubstringsAndTrimming)
{
    Ref<String> hello = S(u"hello");
    EXPECT_EQ(UTF8(MobileHelper::SubStringFromIndex(hello.get(), 2).get()), "llo");
    // A start beyond the end gives an empty string, while a null source gives null. Callers can
    // tell the two apart.
    EXPECT_EQ(UTF8(MobileHelper::SubStringFromIndex(hello.get(), 10).get()), "");
    EXPECT_EQ(MobileHelper::SubStringFromIndex(nullptr, 0), nullptr);
    EXPECT_EQ(UTF8(MobileHelper::SubStringToIndex(hello.get(), 2).get()), "he");
    EXPECT_EQ(UTF8(MobileHelper::SubStringToIndex(hello.get(), 99).get()), "hello");
    EXPECT_EQ(MobileHelper::SubStringToIndex(nullptr, 1), nullptr);
    Ref<MutableString> m = MutableString::Create(u"hello");
    // The mutable forms shorten the string itself, and the second index counts in the text already
    // cut: "hello" becomes "ello", and its first 3 characters are "ell".
    MobileHelper::SubStringMutableFromIndex(m, 1);
    MobileHelper::SubStringMutableToIndex(m, 3);
    EXPECT_EQ(m->UTF8(), "ell");
    MobileHelper::SubStringMutableFromIndex(m, 99);
    EXPECT_EQ(m->UTF8(), "");

    // The count is limited to what is left, 4 characters here, so 100 is no error.
    EXPECT_EQ(UTF8(MobileHelper::Mid(hello.get(), 1, 100).get()), "ello");
    EXPECT_EQ(UTF8(MobileHelper::Mid(hello.get(), 1, 2).get()), "el");
    // Start 5 equals the length and gives null. SubStringFromIndex returns an empty string when
    // its start is past the end, so the two are not interchangeable.
    EXPECT_EQ(MobileHelper::Mid(hello.get(), 5, 1), nullptr);
    EXPECT_EQ(MobileHelper::Mid(nullptr, 0, 1), nullptr);
    RefPtr<MutableString> mid = MobileHelper::MidMutable(hello.get(), 0xFFFFFFF0u, 0xFFFFFFFFu);
    EXPECT_EQ(mid, nullptr);
    // 4 + 0xFFFFFFFF wraps to 3 in 32 bits, an end before the start. The count has to be limited
    // against the remaining length, which is 1.
    EXPECT_TRUE(MobileHelper::MidMutable(hello.get(), 4, 0xFFFFFFFFu)->IsMutable());

    struct Case {
        const char16_t* text;
        const char* expected;
    };
    // Only the ends are trimmed, and the space between a and b stays. Besides tab, line breaks and
    // plain space, the wide spaces U+2002 and U+2003 are removed. The expected no-break text is
    // split into two literals because the letter a would otherwise be read as another hex digit of
    // the escape.
    const Case cases[] = {
        { u"\t a b \u2003", "a b" },
        { u"\u2002\r\n\v\fx", "x" },
        { u"\u00a0a",
            "\xc2\xa0"
            "a" }, // no-break space is kept
        { u"   ", "" },
        { u"", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(MobileHelper::TrimString(S(c.text).get())->UTF8(), c.expected);
    }
    // Null gives an empty string and not null, so the result can be dereferenced directly.
    EXPECT_EQ(MobileHelper::TrimString(nullptr)->UTF8(), "");
}

TEST(MobileHelperStrings, Quotes)
{
    struct Case {
        const char16_t* text;
        const char* expected;
    };
    // Each end is examined on its own, so an unpaired quote is removed too. A text of a single
    // quote is both first and last character and must be removed just once.
    const Case strip[] = {
        { u"a\"", "a" }, // no leading quote: the trailing one still goes
        { u"\"", "" },
        { u"\"\"", "" },
        { u"\"a\"", "a" },
        { u"\"a", "a" },
        { u"a", "a" },
        { u"", "" },
    };
    for (const Case& c : strip) {
        SCOPED_TRACE(c.expected);
        Ref<MutableString> m = MutableString::Create(c.text);
        MobileHelper::StripQuotes(m);
        EXPECT_EQ(m->UTF8(), c.expected);
    }
    Ref<MutableString> single = MutableString::Create(u"'x'");
    MobileHelper::StripSingleQuotes(single);
    EXPECT_EQ(single->UTF8(), "x");

    Ref<String> quoted = S(u"\"q\"");
    // Passing quoted copies the Ref, so the call owns one reference and must release it when it
    // returns a new string. The count of 1 afterwards is the test's own.
    RefPtr<String> stripped = MobileHelper::StripQuotesTakingOwnership(quoted);
    EXPECT_NE(stripped.get(), quoted.get());
    EXPECT_EQ(UTF8(stripped.get()), "q");
    EXPECT_EQ(quoted->RefCount(), 1u);
    // With a leading quote alone this form changes nothing and returns the very object it was
    // given, whereas StripQuotes would remove that quote.
    Ref<String> plain = S(u"\"q");
    EXPECT_EQ(MobileHelper::StripQuotesTakingOwnership(plain).get(), plain.get());
    EXPECT_EQ(MobileHelper::StripQuotesTakingOwnership(nullptr), nullptr);

    // quotation mark, a, backslash, quotation mark, b, quotation mark
    EXPECT_EQ(MobileHelper::BaseStripQuotes3(S(u"\"a\\\"b\"").get(), u'"', true)->UTF8(), "a\"b");
    // An escaped backslash collapses to one: a, two backslashes, b becomes a, one backslash, b.
    EXPECT_EQ(MobileHelper::BaseStripQuotes3(S(u"\"a\\\\b\"").get(), u'"', true)->UTF8(), "a\\b");
    // BaseStripQuotes2 takes off the outer quotes only and leaves the backslash in front of the
    // inner one.
    EXPECT_EQ(MobileHelper::BaseStripQuotes2(S(u"\"a\\\"b\"").get(), u'"')->UTF8(), "a\\\"b");
    EXPECT_EQ(MobileHelper::BaseStripQuotes3(S(u"a\\\"b\"").get(), u'"', true)->UTF8(),
        "a\\\"b"); // unescapes only after a leading quote
    // Double quotes go first and single quotes second. The single ones reach the ends only after
    // the double ones are gone.
    EXPECT_EQ(MobileHelper::BaseStripQuotes(S(u"\"'a'\"").get())->UTF8(), "a");
    EXPECT_EQ(MobileHelper::BaseStripQuotes(nullptr)->UTF8(), "");
}

TEST(MobileHelperStrings, Replacement)
{
    struct Case {
        const char16_t* text;
        const char16_t* find;
        const char16_t* with; // nullptr: no replacement
        bool ignoreCase;
        const char* expected;
    };
    const Case cases[] = {
        { u"aXbxc", u"x", u"-", false, "aXb-c" },
        { u"aXbxc", u"x", u"-", true, "a-b-c" },
        { u"aaa", u"a", u"aa", false, "aaaaaa" }, // the replacement is not searched again
        { u"abab", u"ab", nullptr, false, "" },
        { u"abc", u"", u"-", false, "abc" }, // nothing to find
        { u"Stra\u00dfe", u"SS", u"s", true, "Strase" }, // folding matches one unit against two
        { u"\u0130stanbul", u"i\u0307", u"I", true, "Istanbul" },
        { u"", u"a", u"b", false, "" },
    };
    for (const Case& c : cases) {
        Ref<String> text = S(c.text);
        RefPtr<String> with = c.with ? RefPtr<String>(S(c.with)) : nullptr;
        SCOPED_TRACE(text->UTF8() + (c.ignoreCase ? " (no case)" : ""));
        EXPECT_EQ(UTF8(MobileHelper::Replace(text.get(), S(c.find).get(), with.get(), c.ignoreCase).get()), c.expected);
        EXPECT_EQ(UTF8(MobileHelper::ReplaceLiteral(text.get(), S(c.find).get(), with.get(), c.ignoreCase).get()),
            c.expected);
    }
    // The two forms differ on a null text: Replace passes the null on, ReplaceLiteral answers with
    // an empty string.
    EXPECT_EQ(MobileHelper::Replace(nullptr, KSTR("a"), KSTR("b"), false), nullptr);
    EXPECT_EQ(UTF8(MobileHelper::ReplaceLiteral(nullptr, KSTR("a"), KSTR("b"), false).get()), "");
    // A null target is ignored. There is nothing to compare, and returning normally is the whole
    // expectation.
    MobileHelper::ReplaceInMutable(nullptr, KSTR("a"), KSTR("b"), false);
    MobileHelper::ReplaceInMutableLiteral1(nullptr, KSTR("a"), KSTR("b"), false);

    Ref<MutableString> m = MutableString::Create(u"one two one");
    MobileHelper::ReplaceInMutableLiteral1(m.get(), KSTR("ONE"), KSTR("1"), true);
    EXPECT_EQ(m->UTF8(), "1 two 1");
    // The text to find is the string being edited. It matches once over its full length, and the
    // pattern must stay readable until the edit is complete.
    MobileHelper::ReplaceInMutable(m.get(), m.get(), KSTR("all"), false);
    EXPECT_EQ(m->UTF8(), "all");

    Ref<String> none = S(u"abc");
    // Without a match no new string is made and the same object is returned.
    EXPECT_EQ(MobileHelper::ReplaceTakingOwnership(none, KSTR("z"), KSTR("y"), false).get(), none.get());
    Ref<String> some = S(u"abc");
    RefPtr<String> replaced = MobileHelper::ReplaceTakingOwnership(some, KSTR("B"), KSTR("y"), true);
    EXPECT_NE(replaced.get(), some.get());
    EXPECT_EQ(UTF8(replaced.get()), "ayc");
    // The replaced result is a new object, so the reference passed in has been released and only
    // the test's own remains.
    EXPECT_EQ(some->RefCount(), 1u);
}

TEST(MobileHelperStrings, HexValue)
{
    struct Case {
        const char16_t* text;
        uint32_t expected;
    };
    // Reading stops at the first character that is neither digit nor letter, so "12-4" gives 0x12
    // = 18 and "-1" gives 0. Each further digit multiplies by 16: "1g" is 1 * 16 + 16 = 32. Nine
    // digits push the leading 1 out of the 32 bits.
    const Case cases[] = {
        { u"1F", 31 },
        { u"ff", 255 },
        { u"12-4", 18 },
        { u"1g", 32 }, // letters count on to 35
        { u"zz", 35 * 16 + 35 },
        { u"", 0 },
        { u"-1", 0 },
        { u"100000000", 0 }, // wraps at 32 bits
        { u"FFFFFFFF", 0xFFFFFFFFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(S(c.text)->UTF8());
        EXPECT_EQ(MobileHelper::HexValue(S(c.text).get()), c.expected);
    }
    EXPECT_EQ(MobileHelper::HexValue(nullptr), 0u);
}

TEST(MobileHelperStrings, UTF8Helpers)
{
    EXPECT_FALSE(MobileHelper::NeedsUTF8Encoding(S(u"plain~").get()));
    EXPECT_TRUE(MobileHelper::NeedsUTF8Encoding(S(u"\u0080").get()));
    // The cast gives the null a type and so selects the string form of this overloaded call.
    EXPECT_FALSE(MobileHelper::NeedsUTF8Encoding(static_cast<const String*>(nullptr)));
    const char16_t units[] = u"ab\u00e9c";
    EXPECT_FALSE(MobileHelper::NeedsUTF8Encoding(units, 0, 2));
    // The last argument is a count. Units 1 and 2 are b and the accented letter, so the answer is
    // true; read as an end index, 2 would cover only b.
    EXPECT_TRUE(MobileHelper::NeedsUTF8Encoding(units, 1, 2));

    // UTF-8 bytes kept one byte per unit come back decoded.
    EXPECT_EQ(UTF8(MobileHelper::UTF8Decode(S(u"caf\u00c3\u00a9").get()).get()), "caf\xc3\xa9");
    EXPECT_EQ(UTF8(MobileHelper::UTF8Decode(S(u"A\u0100B").get()).get()), "A"); // a zero low byte ends the text
    // The byte 0xFF cannot occur in UTF-8, so decoding fails with null. An empty string below is
    // valid and stays empty.
    EXPECT_EQ(MobileHelper::UTF8Decode(S(u"\u00ff").get()), nullptr);
    EXPECT_EQ(MobileHelper::UTF8Decode(nullptr), nullptr);
    EXPECT_EQ(UTF8(MobileHelper::UTF8Decode(String::Create().get()).get()), "");

    // The first three bytes are U+20AC. The last three would encode U+D800, which UTF-8 forbids,
    // and then the whole input is refused, including the good part.
    const uint8_t bytes[] = { 0xE2, 0x82, 0xAC, 0xED, 0xA0, 0x80 };
    EXPECT_EQ(UTF8(MobileHelper::UTF8DecodeData(bytes, 3).get()), "\xe2\x82\xac");
    EXPECT_EQ(MobileHelper::UTF8DecodeData(bytes, 6), nullptr); // an encoded surrogate
    EXPECT_EQ(MobileHelper::UTF8DecodeData(nullptr, 3), nullptr);
}

TEST(MobileHelperStrings, XMLEncodingWritesOnlyWhatXMLCanCarry)
{
    struct Case {
        std::u16string text;
        // True leaves characters beyond ASCII as they are, false writes them as decimal
        // references. The markup characters are escaped either way.
        bool keep;
        const char* expected;
    };
    // U+00E9 is 233 in decimal. The pair D83D DE00 joins to U+1F600, which is 128512, and the
    // replacement character U+FFFD is 65533. The row with controls gives its length of 7 because
    // the zero unit would end the literal early. The apostrophe is left alone.
    const Case cases[] = {
        { u"\u00e9<", false, "&#233;&lt;" }, { u"\u00e9<", true, "\xc3\xa9&lt;" },
        { u"a\"b&c>d'e", false, "a&quot;b&amp;c&gt;d'e" }, { u"tab\tlf\ncr\r", false, "tab\tlf\ncr\r" },
        // C0 controls cannot be written in XML 1.0, not even as references.
        { std::u16string(u"a\u0001b\u001Fc\u0000d", 7), false, "abcd" },
        // One reference per code point, not per surrogate.
        { u"\U0001F600", false, "&#128512;" }, { u"\U0001F600", true, "\xf0\x9f\x98\x80" },
        // Lone surrogates and the noncharacters U+FFFE/U+FFFF become U+FFFD.
        { std::u16string(1, u'\xD83D') + u"x", false, "&#65533;x" },
        { u"x" + std::u16string(1, u'\xDE00'), true, "x\xef\xbf\xbd" }, { u"\uFFFF\uFFFE", false, "&#65533;&#65533;" },
        { u"\u0080\u009F", true, "\xc2\x80\xc2\x9f" }, // C1 controls are allowed characters
    };
    for (const Case& c : cases) {
        Ref<String> text = S(c.text);
        SCOPED_TRACE(c.expected);
        // Text that is not empty gets a result even if nothing had to change, as in the tab row.
        // Null comes back only for empty or null input.
        RefPtr<MutableString> encoded = MobileHelper::XMLEncode(text.get(), c.keep);
        EXPECT_EQ(UTF8(encoded.get()), c.expected);
        // NeedsXMLEncoding agrees with whether encoding changed anything.
        EXPECT_EQ(MobileHelper::NeedsXMLEncoding(text.get(), c.keep), !encoded->Equals(*text));
    }
    EXPECT_EQ(MobileHelper::XMLEncode(String::Create().get(), false), nullptr);
    EXPECT_EQ(MobileHelper::XMLEncode(nullptr, false), nullptr);
    EXPECT_FALSE(MobileHelper::NeedsXMLEncoding(S(u"it's").get(), false));
    EXPECT_FALSE(MobileHelper::NeedsXMLEncoding(nullptr, false));

    Ref<String> clean = S(u"clean");
    // Clean text costs no new string in either form: the object passed in is returned.
    EXPECT_EQ(MobileHelper::XMLEncodeTakingOwnership(clean, false).get(), clean.get());
    EXPECT_EQ(MobileHelper::XMLEncodeWithAutoRelease(clean.get(), false).get(), clean.get());
    Ref<String> dirty = S(u"a&b");
    RefPtr<String> encoded = MobileHelper::XMLEncodeTakingOwnership(dirty, false);
    EXPECT_EQ(UTF8(encoded.get()), "a&amp;b");
    EXPECT_EQ(dirty->RefCount(), 1u);
    // This form takes a raw pointer, so dirty keeps its reference and must outlive the call.
    EXPECT_EQ(UTF8(MobileHelper::XMLEncodeWithAutoRelease(dirty.get(), false).get()), "a&amp;b");
    Ref<String> empty = String::Create();
    // XMLEncode returns null for empty text, but the owning form hands the original back, so its
    // caller still has a string.
    EXPECT_EQ(MobileHelper::XMLEncodeTakingOwnership(empty, false).get(), empty.get());
}
