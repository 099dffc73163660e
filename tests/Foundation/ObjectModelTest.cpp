/*
 * Checks the base object types: reference counts, containers, strings, numbers, byte blocks, text
 * comparison and embedded resources. Lifetime tests use an object that adjusts an outside counter
 * when it is made and destroyed, so a leak or an early release shows as a wrong number. Range
 * errors are expected as EngineException, while failed lookups and undecodable text come back as
 * an empty result. The collation tests set a locale that later comparisons use without being
 * passed it, so it has to be set before comparing.
 */
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

// The counter is borrowed, so it must outlive each instance; the tests declare it ahead of the
// references.
struct Tracked : Object {
    static Ref<Tracked> Create(int* alive) { return adoptRef(new Tracked(alive)); }
    ~Tracked() override { --*m_alive; }
    int* m_alive;

private:
    explicit Tracked(int* alive) : m_alive(alive) { ++*alive; }
};

} // namespace

TEST(ObjectModel, RefCountsAndFreesExactlyOnce)
{
    int alive = 0;
    {
        Ref<Tracked> a = Tracked::Create(&alive);
        EXPECT_EQ(a->RefCount(), 1u);
        RefPtr<Tracked> b = a;
        EXPECT_EQ(a->RefCount(), 2u);
        // Moving hands b's reference to c, across the change to the base type, so the count stays
        // at 2 and b becomes null.
        RefPtr<Object> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->RefCount(), 2u);
        c = nullptr;
        EXPECT_EQ(a->RefCount(), 1u);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(ObjectModel, ArraysHoldOneReferencePerElementAndPlaceholderForNull)
{
    int alive = 0;
    Ref<MutableArray> array = MutableArray::Create();
    {
        Ref<Tracked> t = Tracked::Create(&alive);
        array->Add(t.get());
        array->Add(static_cast<Object*>(nullptr));
        // One reference is held by t and one by the array; adding did not take over the caller's.
        EXPECT_EQ(t->RefCount(), 2u);
    }
    EXPECT_EQ(alive, 1);
    // The null became a real placeholder object, so ObjectAt gives something non-null, while the
    // typed At turns it back into null.
    EXPECT_TRUE(IsNullPlaceholder(array->ObjectAt(1)));
    EXPECT_EQ(array->At<Tracked>(1), nullptr);
    EXPECT_THROW(array->ObjectAt(2), EngineException);
    // Take passes the array's reference to the caller, so the object lives until taken is cleared.
    RefPtr<Object> taken = array->Take(0);
    EXPECT_EQ(alive, 1);
    taken = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST(ObjectModel, StringsKeepNullDistinctFromEmptyAndCountUTF16Units)
{
    RefPtr<String> none;
    Ref<String> empty = String::Create();
    EXPECT_FALSE(none);
    EXPECT_TRUE(empty->IsEmpty());
    Ref<String> s = String::Create(u"a\U0001F600");
    // U+1F600 needs a surrogate pair in UTF-16, so the length is 1 + 2 = 3 units; in UTF-8 it
    // takes four bytes.
    EXPECT_EQ(s->Length(), 3u);
    EXPECT_EQ(s->UTF8(), "a\xF0\x9F\x98\x80");
    EXPECT_THROW(s->CharAt(3), EngineException);
    // An unpaired surrogate has no UTF-8 form and comes out as U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(String::Create(u"x\xD800y")->UTF8(), "x\xEF\xBF\xBDy");
    // C0 AF is an overlong encoding of "/", which is invalid UTF-8, so the result is null rather
    // than a repaired string.
    EXPECT_FALSE(String::CreateFromUTF8("\xC0\xAF"));
    // The lambda makes both evaluations pass through the same KSTR site, which must give the same
    // object each time.
    auto constant = [] { return KSTR("abc"); };
    EXPECT_EQ(constant(), constant());
    EXPECT_TRUE(constant()->IsImmortal());
    {
        // Taking and dropping a reference must not free the constant, which is used again below.
        RefPtr<String> held = constant();
    }
    EXPECT_TRUE(constant()->Equals(u"abc"));
}

TEST(ObjectModel, MutableStringEditsAreRangeChecked)
{
    Ref<MutableString> m = MutableString::Create(u"hello");
    m->Insert(0, u">");
    m->DeleteRange(1, 1);
    EXPECT_TRUE(m->Equals(u">ello"));
    // The text is ">ello", five units long: index 7 lies past the end, and a delete at 3 of 5
    // units would reach 8.
    EXPECT_THROW(m->Insert(7, u"x"), EngineException);
    EXPECT_THROW(m->DeleteRange(3, 5), EngineException);
}

TEST(Unicode, CaseFoldingIsLocaleIndependent)
{
    EXPECT_TRUE(Unicode::EqualsIgnoringCase(u"RECT", u"rect"));
    EXPECT_TRUE(Unicode::EqualsIgnoringCase(u"MIN", u"min"));
    EXPECT_EQ(Unicode::FindIgnoringCase(u"xxStraSSe", u"strasse"), 2);
    EXPECT_EQ(Unicode::FindIgnoringCase(u"abc", u"d"), -1);
    EXPECT_EQ(Unicode::ToUpper(std::u16string_view(u"m\u00fcller")), u"M\u00dcLLER");
}

TEST(Unicode, CollationOrdersButOnlyEqualStringsCompareEqual)
{
    Unicode::SetCollationLocale("en_US");
    // By code unit "a" (0x61) comes after "B" (0x42), so this result shows that real collation is
    // in use.
    EXPECT_LT(Unicode::CollateCompare(u"apple", u"Banana"), 0);
    // Strings that differ only in case still get an order, unless the last argument asks for case
    // to be ignored.
    EXPECT_NE(Unicode::CollateCompare(u"a", u"A"), 0);
    EXPECT_EQ(Unicode::CollateCompare(u"a", u"A", true), 0);
    EXPECT_EQ(Unicode::CollateCompare(u"same", u"same"), 0);
    Unicode::SetCollationLocale("");
}

TEST(Unicode, PosixLocaleStillOrdersByRootCollationIgnoringCase)
{
    Unicode::SetCollationLocale("en_US_POSIX");
    EXPECT_EQ(Unicode::CollateCompare(u"a", u"A", true), 0);
    EXPECT_LT(Unicode::CollateCompare(u"a", u"B"), 0);
    Unicode::SetCollationLocale("");
}

TEST(ObjectModel, DictionaryAndNumbers)
{
    Ref<Dictionary> d = Dictionary::Create();
    d->Set(u"k", Number::CreateInteger(1));
    // Setting an existing key replaces its value, so the count stays at 1.
    d->Set(u"k", Number::CreateDouble(2.5));
    EXPECT_EQ(d->Count(), 1u);
    EXPECT_DOUBLE_EQ(DynamicCast<Number>(d->Find(u"k"))->DoubleValue(), 2.5);
    EXPECT_TRUE(Number::CreateBoolean(true)->Equals(Number::CreateDouble(1.0)));
    Ref<Data> bytes = Data::Create(std::vector<uint8_t> { 1, 2, 3 });
    EXPECT_EQ(bytes->MutableCopy()->Length(), 3u);
}

#include "Platform/Foundation/Bundle.h"

TEST(Bundle, LooksUpEmbeddedTablesAndFallsBackToTheKey)
{
    EXPECT_TRUE(Bundle::LocalizedString(u"MAY_", u"Quv_Localizable")->Equals(u"May"));
    EXPECT_TRUE(Bundle::LocalizedString(u"PM", u"Quv_Localizable")->Equals(u"PM"));
    EXPECT_TRUE(Bundle::LocalizedString(u"NO_SUCH_KEY", u"Quv_Localizable")->Equals(u"NO_SUCH_KEY"));
    EXPECT_TRUE(Bundle::LocalizedString(u"MAY_", u"NoSuchTable")->Equals(u"MAY_"));
}

TEST(Bundle, ResourcesAreFoundByNameAndTypeInAnyFolder)
{
    const auto vertex = Bundle::Resource("VertexShader", "vsh");
    ASSERT_TRUE(vertex);
    EXPECT_NE(vertex->find("vertexCoords"), std::string_view::npos);
    EXPECT_TRUE(Bundle::Resource("FragmentShader", "fsh"));
    EXPECT_TRUE(Bundle::Resource("Quv_Localizable", "strings"));
    // The type is part of the name; folders are not.
    EXPECT_FALSE(Bundle::Resource("VertexShader", "fsh"));
    EXPECT_FALSE(Bundle::Resource("VertexShader", ""));
    EXPECT_FALSE(Bundle::Resource("shaders/VertexShader", "vsh"));
    EXPECT_FALSE(Bundle::Resource("", "vsh"));
}

TEST(Bundle, TableParserSkipsMalformedLines)
{
    std::vector<std::pair<std::u16string, std::u16string>> got;
    // The entries for B (no quoted value) and D (no closing quote) are dropped, and parsing
    // resumes after B, so A and C arrive. The false result reports that something was skipped. The
    // context pointer carries the vector to the captureless callback.
    bool clean = Bundle::ParseStringsTable(
        "/* c */ \"A\" = \"x\\\"y\";\n\"B\" = oops;\n\"C\"=\"z\";\n\"D\" = \"unterminated",
        [](void* ctx, std::u16string k, std::u16string v) {
            static_cast<std::vector<std::pair<std::u16string, std::u16string>>*>(ctx)->emplace_back(k, v);
        },
        &got);
    EXPECT_FALSE(clean);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].second, u"x\"y");
    EXPECT_EQ(got[1].first, u"C");
}

TEST(ObjectModel, ByteBlockMovedFromIsEmptyAndSafeToWipe)
{
    // Both kinds of block: heap bytes and a mapping of their own.
    for (size_t length : { size_t(100), size_t(3) << 20 }) {
        SCOPED_TRACE(length);
        ByteBlock block = ByteBlock::Allocate(length);
        ASSERT_NE(block.Bytes(), nullptr);
        // Marking the last byte shows, after two moves, that the whole length came across.
        block.Bytes()[length - 1] = 0x5A;
        ByteBlock taken(std::move(block));
        EXPECT_EQ(block.Bytes(), nullptr);
        EXPECT_EQ(block.Length(), 0u);
        // A holder that wipes what it kept after handing the block on (a
        // decrypted package taken by the caller) must touch nothing.
        block.WipeAndFree();
        ByteBlock assigned;
        assigned = std::move(taken);
        EXPECT_EQ(taken.Length(), 0u);
        taken.WipeAndFree();
        ASSERT_EQ(assigned.Length(), length);
        EXPECT_EQ(assigned.Bytes()[length - 1], 0x5A);
        // The block is moved into the Data object, which leaves assigned empty like the earlier
        // sources.
        Ref<Data> data = Data::Create(std::move(assigned));
        EXPECT_EQ(data->Length(), length);
        EXPECT_EQ(assigned.Length(), 0u);
    }
}
