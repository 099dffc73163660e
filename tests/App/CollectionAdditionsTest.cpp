/*
 * Exercises the array and dictionary helpers through small collections built in place, checking
 * the value returned, the contents left behind and the conditions printed. PrintedBy captures what
 * a callback prints and ReportedConditions turns that text into a list of conditions, so a silent
 * helper is one whose captured text is empty. ThreeTexts supplies the usual starting array and
 * Joined flattens an array to one string, which lets a single comparison cover order, count and
 * placeholders. The tests share no collections, but within a test later expectations depend on the
 * edits made before them.
 */
#include "App/Classes/Animations/Jub/CollectionAdditions.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <functional>
#include <string>
#include <vector>

using namespace kelmo;
using kelmo::apptest::PrintedBy;
using kelmo::apptest::ReportedConditions;

namespace {

// Builds a new array on every call, so a test may change its own. The valid indexes are 0 to 2,
// which makes 3 the first one outside.
Ref<MutableArray> ThreeTexts()
{
    Ref<MutableArray> a = MutableArray::Create();
    for (const char16_t* t : { u"a", u"b", u"c" })
        a->Add(String::Create(t));
    return a;
}

// Texts add their characters, the null placeholder adds "_" and other objects add "?", so a text
// "z", a placeholder and a number give "z_?". Borders between elements are lost, hence the
// one-letter texts in these tests.
std::u16string Joined(const Array& array)
{
    std::u16string out;
    for (const RefPtr<Object>& e : array.Elements()) {
        if (auto* s = DynamicCast<String>(e.get()))
            out += s->View();
        else
            out += IsNullPlaceholder(e.get()) ? u"_" : u"?";
    }
    return out;
}

} // namespace

TEST(AppCollections, ReportingReadsOutsideTheArray)
{
    Ref<MutableArray> a = ThreeTexts();
    // The reports are compared in order. Index -1 fails both conditions, so the first failure does
    // not end the checking, and its failing "index < self.count" fits an unsigned comparison,
    // where -1 is a huge number.
    struct Case {
        int32_t index;
        std::vector<std::string> reports;
    } cases[] = {
        { -1, { "index >= 0", "index < self.count" } },
        { 3, { "index < self.count" } },
        { std::numeric_limits<int32_t>::max(), { "index < self.count" } },
        { std::numeric_limits<int32_t>::min(), { "index >= 0", "index < self.count" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The braced list compiles only while all four readers have one and the same signature,
        // including the plain Object* result.
        for (auto read : { &objAtIndex, &stringAtIndex, &dictionaryAtIndex, &arrayAtIndex }) {
            // A non-null start value, never dereferenced, shows that the null seen afterwards was
            // really assigned inside the callback.
            Object* got = reinterpret_cast<Object*>(1);
            std::string printed = PrintedBy([&] { got = read(a.get(), c.index); });
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(ReportedConditions(printed), c.reports);
        }
    }
    EXPECT_TRUE(DynamicCast<String>(objAtIndex(a.get(), 2))->Equals(u"c"));
    // The typed readers check the kind, report, and still answer the value.
    std::string printed;
    Object* got = nullptr;
    printed = PrintedBy([&] { got = dictionaryAtIndex(a.get(), 0); });
    // The very element comes back, though it is a text and not a dictionary, so a caller cannot
    // take the result's kind as checked.
    EXPECT_EQ(got, a->ObjectAt(0));
    EXPECT_EQ(ReportedConditions(printed).size(), 1u);
    EXPECT_EQ(PrintedBy([&] { stringAtIndex(a.get(), 0); }), "");
}

TEST(AppCollections, SilentReadsAndThePlaceholder)
{
    Ref<MutableArray> a = ThreeTexts();
    // The 64-bit limits guard against narrowing the index: the minimum cut to 32 bits is 0 and
    // would wrongly answer "a".
    for (int64_t index : { int64_t(-1), int64_t(3), int64_t(2147483647), std::numeric_limits<int64_t>::max(),
             std::numeric_limits<int64_t>::min() }) {
        SCOPED_TRACE(index);
        Object* got = reinterpret_cast<Object*>(1);
        EXPECT_EQ(PrintedBy([&] { got = safeObjectAtIndex(a.get(), index); }), "");
        EXPECT_EQ(got, nullptr);
    }
    EXPECT_EQ(safeObjectAtIndex(nullptr, 0), nullptr);

    Ref<MutableArray> holder = MutableArray::Create();
    // A null is stored as the placeholder object and takes up a slot. The indexed readers turn it
    // back into nullptr, while safeLastObject hands out the placeholder itself, so its callers may
    // meet either.
    addObj(*holder, nullptr);
    EXPECT_EQ(holder->ObjectAt(0), Null::Get());
    EXPECT_EQ(objAtIndex(holder.get(), 0), nullptr);
    EXPECT_EQ(safeObjectAtIndex(holder.get(), 0), nullptr);
    EXPECT_EQ(safeLastObject(holder.get()), Null::Get()); // not converted
    EXPECT_EQ(safeLastObject(MutableArray::Create().get()), nullptr);
    EXPECT_EQ(ObjectFromContainer(Null::Get()), nullptr);
    EXPECT_EQ(ObjectToContainer(nullptr), Null::Get());
}

TEST(AppCollections, SettersAppendReplaceOrReportAndChangeNothing)
{
    Ref<MutableArray> a = ThreeTexts();
    setObj(*a, String::Create(u"d").get(), 3); // at the count: appends
    EXPECT_EQ(Joined(*a), u"abcd");
    setObj(*a, String::Create(u"z").get(), 0);
    EXPECT_EQ(Joined(*a), u"zbcd");
    setObj(*a, nullptr, 1);
    EXPECT_EQ(Joined(*a), u"z_cd");

    // The array now holds four elements. setObj accepts 0 to 4, since the count means append, so 5
    // is its first bad index; safeSetObject only replaces, so 4 is already outside.
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        { "setObj -1", [&] { setObj(*a, nullptr, -1); } },
        { "setObj past the count", [&] { setObj(*a, nullptr, 5); } },
        { "setObj int max", [&] { setObj(*a, nullptr, std::numeric_limits<int32_t>::max()); } },
        { "safeSetObject at the count", [&] { safeSetObject(*a, nullptr, 4); } },
        { "safeSetObject -1", [&] { safeSetObject(*a, nullptr, -1); } },
        { "safeSetObject int max", [&] { safeSetObject(*a, nullptr, std::numeric_limits<int32_t>::max()); } },
        { "safeReplaceObjectAtIndex 2^63-1",
            [&] { safeReplaceObjectAtIndex(*a, std::numeric_limits<int64_t>::max(), nullptr); } },
        { "safeReplaceObjectAtIndex -1 as unsigned", [&] { safeReplaceObjectAtIndex(*a, ~0ull, nullptr); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReportedConditions(PrintedBy(c.call)).size(), 1u);
        EXPECT_EQ(Joined(*a), u"z_cd");
    }
    safeSetObject(*a, String::Create(u"y").get(), 1);
    safeReplaceObjectAtIndex(*a, 3, String::Create(u"x").get());
    EXPECT_EQ(Joined(*a), u"zycx");

    // The text was made as a temporary, leaving the array as its one owner. A count of 1 therefore
    // shows that the array gave up its reference on removal.
    RefPtr<Object> last = removedLastObject(*a);
    EXPECT_EQ(last->RefCount(), 1u); // the caller holds it alone
    EXPECT_TRUE(DynamicCast<String>(last.get())->Equals(u"x"));
    safeRemoveLastObject(*a);
    EXPECT_EQ(Joined(*a), u"zy");
    Ref<MutableArray> empty = MutableArray::Create();
    safeRemoveLastObject(*empty);
    // Removing from an empty array gives an empty pointer, not a failure.
    EXPECT_FALSE(removedLastObject(*empty));
}

TEST(AppCollections, CopiesWithOneChange)
{
    Ref<MutableArray> two = MutableArray::Create();
    two->Add(String::Create(u"a"));
    two->Add(String::Create(u"b"));
    // An index at or past the count appends to the copy: with two elements, 2, 10 and the largest
    // unsigned value all give "abn".
    for (uint64_t index : { uint64_t(10), uint64_t(2), uint64_t(~0ull) }) {
        Ref<MutableArray> copy = arrayByInseringObject(*two, String::Create(u"n").get(), index);
        EXPECT_EQ(Joined(*copy), u"abn");
    }
    EXPECT_EQ(Joined(arrayByInseringObject(*two, nullptr, 0)), u"_ab");
    EXPECT_EQ(Joined(*two), u"ab");
    EXPECT_EQ(Joined(arrayByRemovingObjectAtIndex(*two, 0)), u"b");
    // Unlike insertion, removal at a bad index is reported, and the answer is still a full copy.
    for (uint64_t index : { uint64_t(2), uint64_t(std::numeric_limits<int64_t>::max()), uint64_t(~0ull) }) {
        std::string printed = PrintedBy([&] { EXPECT_EQ(Joined(arrayByRemovingObjectAtIndex(*two, index)), u"ab"); });
        EXPECT_EQ(ReportedConditions(printed).size(), 1u);
    }

    Ref<MutableArray> repeated = MutableArray::Create();
    for (const char16_t* t : { u"x", u"y", u"x" })
        repeated->Add(String::Create(t)); // equal texts, distinct objects
    repeated->Add(Number::CreateInteger(1));
    Ref<Number> one = Number::CreateDouble(1.0);
    // Removal goes by equality and takes every match: both "x" objects go although the argument is
    // a third object, leaving "y" and the number.
    EXPECT_EQ(Joined(arrayByRemovingObject(*repeated, String::Create(u"x").get())), u"y?");
    // Integer 1 equals double 1.0, so only the number goes and three texts stay. The earlier
    // removal worked on a copy, so all four elements were still here.
    EXPECT_EQ(arrayByRemovingObject(*repeated, one.get())->Count(), 3u);
}

TEST(AppCollections, DictionaryReadsAndStores)
{
    Ref<Dictionary> d = Dictionary::Create();
    setObj(*d, String::Create(u"text").get(), KSTR("s"));
    setObj(*d, nullptr, KSTR("missing"));
    safeSetObject(*d, Number::CreateInteger(0x100000002ll).get(), KSTR("big"));
    setObj(*d, Number::CreateDouble(1e300).get(), KSTR("huge"));
    setObj(*d, Number::CreateBoolean(true).get(), KSTR("yes"));
    EXPECT_EQ(d->Find(u"missing"), Null::Get());
    EXPECT_EQ(objForKey(d.get(), KSTR("missing")), nullptr);
    EXPECT_EQ(safeObjectForKey(d.get(), KSTR("absent")), nullptr);
    EXPECT_EQ(objForKey(nullptr, KSTR("s")), nullptr);
    EXPECT_EQ(objForKey(d.get(), nullptr), nullptr);
    // Integers keep their low 32 bits, so 0x100000002 reads as 2, while a double too large for the
    // type stops at the maximum.
    EXPECT_EQ(intForKey(d.get(), KSTR("big")), 2);
    EXPECT_EQ(intForKey(d.get(), KSTR("huge")), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(intForKey(d.get(), KSTR("s")), 0);
    EXPECT_EQ(intForKey(d.get(), KSTR("absent")), 0);
    EXPECT_TRUE(boolForKey(d.get(), KSTR("yes")));
    EXPECT_FALSE(boolForKey(d.get(), KSTR("missing")));
    EXPECT_EQ(ReportedConditions(PrintedBy([&] { arrayForKey(d.get(), KSTR("s")); })).size(), 1u);
    EXPECT_EQ(PrintedBy([&] { stringForKey(d.get(), KSTR("s")); }), "");
    // A null value is allowed and stored as the placeholder, but a null key is reported and adds
    // no entry, as the five names below confirm.
    EXPECT_EQ(ReportedConditions(PrintedBy([&] { setObj(*d, nullptr, nullptr); })).size(), 1u);

    // The keys come back sorted by text, not in the order they were stored, which was s, missing,
    // big, huge, yes.
    std::vector<Ref<String>> keys = orderedListOfKeys(*d);
    std::vector<std::u16string> names;
    for (const Ref<String>& k : keys)
        names.push_back(k->Str());
    EXPECT_EQ(names, (std::vector<std::u16string> { u"big", u"huge", u"missing", u"s", u"yes" }));
}

TEST(AppCollections, HashIsOrderIndependentAndStartsAt31)
{
    EXPECT_EQ(kelmoHash(*Dictionary::Create()), 31u);
    Ref<Dictionary> ba = Dictionary::Create(), ab = Dictionary::Create();
    // The two dictionaries get the same 52 entries in different orders, so a hash that followed
    // insertion order would differ.
    ba->Set(u"b", Number::CreateInteger(2));
    ba->Set(u"a", Number::CreateInteger(1));
    for (int i = 0; i < 50; ++i)
        ba->Set(u"k" + std::u16string(1, char16_t(u'A' + i)), Number::CreateInteger(i));
    for (int i = 49; i >= 0; --i)
        ab->Set(u"k" + std::u16string(1, char16_t(u'A' + i)), Number::CreateInteger(i));
    ab->Set(u"a", Number::CreateDouble(1.0)); // equal numbers of other kinds hash alike
    ab->Set(u"b", Number::CreateInteger(2));
    EXPECT_EQ(kelmoHash(*ba), kelmoHash(*ab));
    // The "a" entry goes in first: 31, then key and value of "a", then "b".
    Ref<Dictionary> small = Dictionary::Create();
    small->Set(u"b", Number::CreateInteger(2));
    small->Set(u"a", Number::CreateInteger(1));
    Ref<String> a = String::Create(u"a"), b = String::Create(u"b");
    // Each step multiplies by 71 and adds, first the key's hash and then the value's, which for
    // these numbers is the number itself. The first step gives 71 * 31 = 2201 plus the hash of
    // "a". Overflow wraps, as the type is unsigned.
    uint64_t h = 31;
    h = 71 * h + ObjectHash(a.get());
    h = 71 * h + 1;
    h = 71 * h + ObjectHash(b.get());
    h = 71 * h + 2;
    EXPECT_EQ(kelmoHash(*small), h);
    // One changed value among 52 entries must show in the hash.
    ab->Set(u"b", Number::CreateInteger(3));
    EXPECT_NE(kelmoHash(*ba), kelmoHash(*ab));
}
