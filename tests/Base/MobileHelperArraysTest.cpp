/*
 * Checks the array, text search, splitting, buffer and date-name helpers of MobileHelper for their
 * results and, where objects are involved, for exact reference counts. Tracked objects count
 * themselves in an integer owned by the test, so a leaked or early released reference shows up as
 * a wrong number. ArrayOf builds string arrays and Texts turns them back into plain text, which
 * lets whole arrays be compared at once. Much of the checking runs over tables of cases, with a
 * trace naming the failing row. Two huge indexes, one of them a wrapped negative, recur to test
 * how out-of-range positions are handled.
 */
#include "Engine/Base/Helpers/MobileHelper.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Null.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

using namespace kelmo;
using MH = MobileHelper;

namespace {

// Adds one to the caller's counter when built and takes one off when destroyed, so the counter is
// the number of live objects. The integer must outlive them all: each test declares it before its
// arrays and references, since locals are destroyed in reverse order.
struct Tracked : Object {
    // adoptRef takes over the reference a new object starts with instead of adding one, so a fresh
    // object has a count of 1. The exact counts in the tests start from that.
    static Ref<Tracked> Create(int* alive) { return adoptRef(new Tracked(alive)); }
    ~Tracked() override { --*m_alive; }
    int* m_alive;

private:
    explicit Tracked(int* alive) : m_alive(alive) { ++*alive; }
};

// The result is often used as ArrayString(...).get() inside a call. That pointer is good until the
// end of the full expression, so it must not be stored; keep the Ref in a variable when the object
// is needed later, as FindingElements does with its identity case.
Ref<String> ArrayString(std::u16string_view text)
{
    return String::Create(text);
}

// The array's elements as text: a string's units, "~" for a null entry.
std::vector<std::u16string> Texts(const Array* array)
{
    // Takes arrays of strings and null entries only, since the result of the cast is used
    // directly. An array of C, null, A gives "C", "~", "A".
    std::vector<std::u16string> out;
    for (uint32_t i = 0; i < MH::CountSafe(array); ++i) {
        Object* o = MH::GetObjectAt_(array, i);
        out.push_back(o ? DynamicCast<String>(o)->Str() : u"~");
    }
    return out;
}

// A nullptr in the list becomes a null entry. Each string is handed over with false, so the array
// ends up as its only holder; the tests that expect an element count of 1 or 2 rely on this.
Ref<MutableArray> ArrayOf(std::initializer_list<const char16_t*> texts)
{
    Ref<MutableArray> array = MH::CreateArray();
    for (const char16_t* t : texts)
        MH::AddObjectToArray(array.get(), t ? RefPtr<Object>(ArrayString(t)) : RefPtr<Object>(), false);
    return array;
}

// Far beyond the size of the arrays and strings used here, yet still positive when read as a
// signed 32-bit number.
constexpr uint32_t kPlusBillion = 1000000000u;
// The conversion wraps to 4294967296 - 1000000000 = 3294967296, so helpers taking uint32_t see a
// very large index and not a negative one.
constexpr uint32_t kMinusBillion = static_cast<uint32_t>(-1000000000); // as a caller's -1e9 arrives

} // namespace

// ---- References ----------------------------------------------------------------

TEST(MobileHelperArrays, AddingEndsWithOneElementReferenceWhateverTheFlag)
{
    // Declared first so that it is still there when the array and the references below are
    // destroyed.
    int alive = 0;
    Ref<MutableArray> array = MH::CreateArray();
    Ref<Tracked> kept = Tracked::Create(&alive);

    // A borrowed pointer: the array takes its own reference with either flag.
    EXPECT_EQ(MH::AddObjectToArray(array.get(), kept.get(), true), 0u);
    // One reference belongs to kept and one to the array. Adding the same object again makes a
    // second entry with its own reference, hence 3 below.
    EXPECT_EQ(kept->RefCount(), 2u);
    EXPECT_EQ(MH::AddObjectToArray(array.get(), kept.get(), false), 1u);
    EXPECT_EQ(kept->RefCount(), 3u);

    // A handed-over pointer with false: the caller's pointer is emptied.
    RefPtr<Tracked> handed = Tracked::Create(&alive);
    // The raw pointer is saved before the move because handed is empty afterwards. It stays valid
    // as the array now holds the object.
    Tracked* handedRaw = handed.get();
    EXPECT_EQ(MH::AddObjectToArray(array.get(), std::move(handed), false), 2u);
    EXPECT_FALSE(handed);
    // The count is 1 and not 2: the reference moved into the array and no new one was taken.
    EXPECT_EQ(handedRaw->RefCount(), 1u);
    // With true the caller keeps its own.
    RefPtr<Tracked> shared = Tracked::Create(&alive);
    MH::AddObjectToArray(array.get(), std::move(shared), true);
    // std::move only offers the pointer up. With true the helper leaves it in place and takes a
    // reference of its own, so the caller and the array hold one each.
    EXPECT_TRUE(shared);
    EXPECT_EQ(shared->RefCount(), 2u);
    // A new object straight from Create.
    MH::AddObjectToArray(array.get(), Tracked::Create(&alive), false);
    // The live objects are kept, handed, shared and the unnamed one. The object behind kept sits
    // in the array twice but is counted once.
    EXPECT_EQ(alive, 4);

    // Null is a null entry that carries no reference.
    EXPECT_EQ(MH::AddObjectToArray(array.get(), nullptr, true), 5u);
    // The null went in at 5, after the two entries for kept and the three other objects. Reading
    // it gives nullptr, although the array itself stores a placeholder object there, as the next
    // check shows.
    EXPECT_EQ(MH::GetObjectAt_(array.get(), 5), nullptr);
    EXPECT_TRUE(IsNullPlaceholder(array->ObjectAt(5)));
    EXPECT_EQ(MH::InsertObjectIntoArray(array.get(), RefPtr<Object>(), 0, false), 0u);
    EXPECT_EQ(MH::GetHead(array.get()), nullptr);

    // Emptying drops the array's references. The handed-over and the unnamed objects had no other
    // holder and die, taking the live count from 4 to 2, while kept and shared survive with one
    // reference each.
    MH::EmptyArray(array.get());
    EXPECT_EQ(MH::CountSafe(array.get()), 0u);
    EXPECT_EQ(kept->RefCount(), 1u);
    EXPECT_EQ(shared->RefCount(), 1u);
    EXPECT_EQ(alive, 2);
    MH::EmptyArray(nullptr);
}

TEST(MobileHelperArrays, RemovingHandsTheReferenceOverOrDropsIt)
{
    // The array will hold four tracked objects at 0 to 3 and a null entry at 4. The removals below
    // consume them step by step, so their order matters.
    int alive = 0;
    Ref<MutableArray> array = MH::CreateArray();
    for (int i = 0; i < 4; ++i)
        MH::AddObjectToArray(array.get(), Tracked::Create(&alive), false);
    MH::AddObjectToArray(array.get(), nullptr, false);
    Object* second = MH::GetObjectAt_(array.get(), 1);

    // With false the array's own reference moves into the result. The count therefore stays 1 and
    // the object lives until taken is cleared.
    RefPtr<Object> taken = MH::RemoveObjectFromArrayByIndexEx(array.get(), 1, false);
    EXPECT_EQ(taken.get(), second);
    EXPECT_EQ(taken->RefCount(), 1u);
    EXPECT_EQ(alive, 4);
    taken = nullptr; // the caller releases it
    EXPECT_EQ(alive, 3);

    // With true the reference is dropped on the spot and the result is null even though an element
    // was removed. A null result therefore does not mean that the index was bad.
    EXPECT_FALSE(MH::RemoveObjectFromArrayByIndexEx(array.get(), 0, true));
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(MH::CountSafe(array.get()), 3u);

    // A null entry comes back as the placeholder.
    RefPtr<Object> tail = MH::RemoveTail(array.get());
    // Returning the placeholder keeps a removed null entry apart from an empty array, for which
    // RemoveHead below returns a plain null.
    EXPECT_TRUE(IsNullPlaceholder(tail.get()));
    EXPECT_TRUE(MH::IsNull(tail.get()));

    Object* last = MH::GetTail(array.get());
    // This variant looks the object up by pointer and reports whether it was found, so the result
    // is true even when the reference is dropped. last points to a destroyed object afterwards and
    // is not used again.
    EXPECT_TRUE(MH::RemoveObjectFromArrayEx(array.get(), last, true));
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(MH::RemoveObjectFromArrayEx(array.get(), array.get(), true)); // absent
    EXPECT_FALSE(MH::RemoveObjectFromArrayEx(array.get(), nullptr, false));

    // This takes the last remaining element. The array is empty from here on, which the next calls
    // need in order to show that removing from an empty or a null array gives null.
    RefPtr<Object> head = MH::RemoveHead(array.get());
    EXPECT_EQ(head->RefCount(), 1u);
    EXPECT_FALSE(MH::RemoveHead(array.get()));
    EXPECT_FALSE(MH::RemoveLastObjectFromArrayEx(nullptr, false));
    EXPECT_FALSE(MH::RemoveFirstObjectFromArrayEx(array.get(), false));
    head = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST(MobileHelperArrays, ReplacingAndGrowingKeepReferencesExact)
{
    // a and b each keep one reference of their own throughout, so a count of 2 means that the
    // array holds the object and 1 means that it does not.
    int alive = 0;
    Ref<MutableArray> array = MH::CreateArray();
    Ref<Tracked> a = Tracked::Create(&alive);
    Ref<Tracked> b = Tracked::Create(&alive);

    // Storing at 3 in an empty array first pads 0, 1 and 2 with null entries, which gives a count
    // of 4.
    MH::SetAtGrow_(array.get(), 3, a.get());
    EXPECT_EQ(MH::CountSafe(array.get()), 4u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(MH::GetObjectAt_(array.get(), i), nullptr);
    // GetArraySize measures up to the last entry that is not null, while CountSafe counts every
    // entry. With an object at 3 both give 4. Once that entry is null the size drops to 0 with the
    // count still 4, and an object at 1 gives a size of 2.
    EXPECT_EQ(MH::GetArraySize(array.get()), 4u);
    EXPECT_EQ(a->RefCount(), 2u);

    // Putting an object over itself must leave its count alone, neither adding a reference nor
    // losing one.
    MH::ReplaceObjectInArray(array.get(), a.get(), 3); // the same object: nothing
    EXPECT_EQ(a->RefCount(), 2u);
    // A borrowed pointer makes the array take its own reference even with false, just as when
    // adding. The replaced object loses the array's reference.
    MH::ReplaceObjectInArrayEx(array.get(), b.get(), 3, false);
    EXPECT_EQ(a->RefCount(), 1u);
    EXPECT_EQ(b->RefCount(), 2u);
    MH::ReplaceObjectInArray(array.get(), nullptr, 3);
    EXPECT_EQ(b->RefCount(), 1u);
    EXPECT_EQ(MH::GetArraySize(array.get()), 0u);
    EXPECT_EQ(MH::CountSafe(array.get()), 4u);
    // Index 4 equals the count. Replacing never extends the array, so this throws where SetAtGrow_
    // would grow it.
    EXPECT_THROW(MH::ReplaceObjectInArray(array.get(), a.get(), 4), EngineException);

    MH::SetAtGrow_(array.get(), 1, b.get()); // no growth needed
    EXPECT_EQ(MH::CountSafe(array.get()), 4u);
    EXPECT_EQ(MH::GetArraySize(array.get()), 2u);
    MH::SetAtGrowSafe(nullptr, 1, b.get());

    // Indexes from damaged input are refused before any allocation.
    for (uint32_t index : { kPlusBillion, kMinusBillion, UINT32_MAX, MobileHelperArrays::kMaxGrowCount }) {
        SCOPED_TRACE(index);
        // A plain try block is used instead of EXPECT_THROW because the name of the exception is
        // checked too. ADD_FAILURE is reached only when nothing was thrown.
        try {
            MH::SetAtGrow_(array.get(), index, a.get());
            ADD_FAILURE() << "no exception";
        } catch (const EngineException& e) {
            EXPECT_EQ(e.Name(), "Out of memory");
        }
    }
    // The refused calls must leave no trace: the array has not grown and a has not gained a
    // reference.
    EXPECT_EQ(MH::CountSafe(array.get()), 4u);
    EXPECT_EQ(a->RefCount(), 1u);
    EXPECT_EQ(MH::GetArraySize(nullptr), 0u);
}

TEST(MobileHelperArrays, AddingAndInsertingArraysCopyReferences)
{
    // The count of t is followed through the whole test: 1 for its own Ref, 2 once it is in
    // source, 3 after the append to array, 4 after source is doubled, and 1 again when both arrays
    // are emptied.
    int alive = 0;
    Ref<MutableArray> source = MH::CreateArray();
    Ref<Tracked> t = Tracked::Create(&alive);
    MH::AddObjectToArray(source.get(), t.get(), true);
    MH::AddObjectToArray(source.get(), nullptr, true);

    Ref<MutableArray> array = ArrayOf({ u"a", u"b" });
    MH::AddObjectsToArray(array.get(), source.get(), false);
    // Passing false does not move references out of the source here. The source keeps its entries
    // and the target takes references of its own.
    EXPECT_EQ(t->RefCount(), 3u);
    EXPECT_EQ(MH::CountSafe(array.get()), 4u);
    EXPECT_EQ(MH::GetObjectAt_(array.get(), 2), t.get());
    EXPECT_EQ(MH::GetObjectAt_(array.get(), 3), nullptr);
    MH::AddObjectsToArray(array.get(), nullptr, true);

    // Appending an array to itself doubles it.
    MH::AddObjectsToArray(source.get(), source.get(), true);
    // Source goes from two entries to four. The number to append has to be fixed before the first
    // one is added, as a loop that kept reading the growing count would not end.
    EXPECT_EQ(MH::CountSafe(source.get()), 4u);
    EXPECT_EQ(t->RefCount(), 4u);

    struct Case {
        uint32_t index;
        std::vector<std::u16string> expected;
    };
    // An index past the end means append, with the inserted elements still in their own order.
    // Indexes 2, 1e9 and the wrapped -1e9 therefore all give a, b, x, y.
    const Case cases[] = {
        { 0, { u"x", u"y", u"a", u"b" } }, { 1, { u"a", u"x", u"y", u"b" } }, { 2, { u"a", u"b", u"x", u"y" } },
        { kPlusBillion, { u"a", u"b", u"x", u"y" } }, { kMinusBillion, { u"a", u"b", u"x", u"y" } },
        { UINT32_MAX, { u"a", u"b", u"x", u"y" } }, // index + i must not wrap to the front
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Ref<MutableArray> into = ArrayOf({ u"a", u"b" });
        Ref<MutableArray> pair = ArrayOf({ u"x", u"y" });
        MH::InsertObjectsIntoArray(into.get(), pair.get(), c.index, true);
        EXPECT_EQ(Texts(into.get()), c.expected);
        // The string x is now held by both pair and into, so inserting copied the reference and
        // left the source whole.
        EXPECT_EQ(MH::GetObjectAt_(pair.get(), 0)->RefCount(), 2u);
        Ref<MutableArray> one = ArrayOf({ u"a", u"b" });
        uint32_t at = MH::InsertObjectIntoArray(one.get(), ArrayString(u"x"), c.index, false);
        // The return value is the position really used, not the one asked for: index 1 gives 1,
        // while 1e9 is cut down to the old count of 2.
        EXPECT_EQ(at, std::min<uint32_t>(c.index, 2));
    }

    MH::EmptyArray(array.get());
    MH::EmptyArray(source.get());
    EXPECT_EQ(t->RefCount(), 1u);
}

TEST(MobileHelperArrays, MoveAndReverseKeepEveryElement)
{
    struct Case {
        uint32_t from, to;
        std::vector<std::u16string> expected;
    };
    // The target index is a position in the finished array, after the element has been taken out.
    // Moving 0 to 2 removes A, leaving B, C, D, and puts it back at 2, giving B, C, A, D. Unlike
    // insertion, an index out of range on either side is not clamped: the array stays as it was.
    const Case cases[] = {
        { 0, 2, { u"B", u"C", u"A", u"D" } },
        { 3, 1, { u"A", u"D", u"B", u"C" } },
        { 0, 3, { u"B", u"C", u"D", u"A" } },
        { 3, 0, { u"D", u"A", u"B", u"C" } },
        { 2, 2, { u"A", u"B", u"C", u"D" } },
        { 4, 0, { u"A", u"B", u"C", u"D" } },
        { 0, kPlusBillion, { u"A", u"B", u"C", u"D" } },
        { kMinusBillion, 1, { u"A", u"B", u"C", u"D" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Ref<MutableArray> array = ArrayOf({ u"A", u"B", u"C", u"D" });
        // GetObjectAt_ throws for an index out of range, so the element is looked up only for the
        // rows whose source index exists.
        Object* moved = c.from < 4 ? MH::GetObjectAt_(array.get(), c.from) : nullptr;
        MH::MoveArrayObject(array.get(), c.from, c.to);
        EXPECT_EQ(Texts(array.get()), c.expected);
        if (moved) {
            // A move takes an element out and puts it back, so a count of 1 shows that the
            // reference was neither dropped nor doubled on the way.
            EXPECT_EQ(moved->RefCount(), 1u);
        }
    }
    MH::MoveArrayObject(nullptr, 0, 1);

    // With three entries the middle one stays in place. Here that is the null entry, which must
    // survive as null.
    Ref<MutableArray> array = ArrayOf({ u"A", nullptr, u"C" });
    MH::ReverseOrder(array.get());
    EXPECT_EQ(Texts(array.get()), (std::vector<std::u16string> { u"C", u"~", u"A" }));
    Ref<MutableArray> single = ArrayOf({ u"A" });
    MH::ReverseOrder(single.get());
    MH::ReverseOrder(nullptr);
    EXPECT_EQ(Texts(single.get()), (std::vector<std::u16string> { u"A" }));
}

TEST(MobileHelperArrays, EmptyingNestedArraysReachesEveryLevelOnce)
{
    // The structure is outer holding inner, a null entry and a string; inner holding innermost and
    // one tracked object; innermost holding another tracked object. The local Refs keep all three
    // arrays alive after they are emptied, so their counts can be checked.
    int alive = 0;
    Ref<MutableArray> outer = MH::CreateArray();
    Ref<MutableArray> inner = MH::CreateArray();
    Ref<MutableArray> innermost = MH::CreateArray();
    MH::AddObjectToArray(innermost.get(), Tracked::Create(&alive), false);
    MH::AddObjectToArray(inner.get(), innermost.get(), true);
    MH::AddObjectToArray(inner.get(), Tracked::Create(&alive), false);
    MH::AddObjectToArray(outer.get(), inner.get(), true);
    MH::AddObjectToArray(outer.get(), nullptr, true);
    MH::AddObjectToArray(outer.get(), ArrayString(u"not an array"), false);

    // Empties each array found directly in outer, then outer itself, passing over the null entry
    // and the string. Innermost is merely released by inner and keeps its content, so one tracked
    // object is still alive.
    MH::EmptyArrayArray(outer.get()); // one level
    EXPECT_EQ(MH::CountSafe(outer.get()), 0u);
    EXPECT_EQ(MH::CountSafe(inner.get()), 0u);
    EXPECT_EQ(MH::CountSafe(innermost.get()), 1u);
    EXPECT_EQ(alive, 1);

    MH::AddObjectToArray(inner.get(), innermost.get(), true);
    MH::AddObjectToArray(outer.get(), inner.get(), true);
    // Cycles matter because reference counting alone never frees them: outer holds itself, and
    // inner and innermost hold each other. The walk has to visit each array once to come to an
    // end, and has to clear them all to break the loops.
    MH::AddObjectToArray(outer.get(), outer.get(), true); // an array holding itself
    MH::AddObjectToArray(innermost.get(), inner.get(), true); // and a longer cycle
    MH::EmptyArrayRecurse(outer.get());
    EXPECT_EQ(MH::CountSafe(outer.get()), 0u);
    EXPECT_EQ(MH::CountSafe(inner.get()), 0u);
    EXPECT_EQ(MH::CountSafe(innermost.get()), 0u);
    EXPECT_EQ(alive, 0);
    // Only the local Ref is left, so the reference that outer held to itself is gone. The same
    // goes for inner and its loop through innermost.
    EXPECT_EQ(outer->RefCount(), 1u);
    EXPECT_EQ(inner->RefCount(), 1u);

    // Deep nesting empties without deep recursion.
    Ref<MutableArray> top = MH::CreateArray();
    // A raw pointer is enough to walk down. Each new array is added to its parent with true before
    // the local Ref ends, so the parent keeps it alive.
    MutableArray* level = top.get();
    for (int depth = 0; depth < 200000; ++depth) {
        Ref<MutableArray> next = MH::CreateArray();
        MH::AddObjectToArray(level, next.get(), true);
        level = next.get();
    }
    // Placed at the bottom of the 200000 levels, so a live count of 0 proves that emptying got all
    // the way down.
    MH::AddObjectToArray(level, Tracked::Create(&alive), false);
    MH::EmptyArrayRecurse(top.get());
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(MH::CountSafe(top.get()), 0u);
}

TEST(MobileHelperArrays, ElementAccessAndBoxes)
{
    Ref<MutableArray> array = ArrayOf({ u"a", nullptr, u"c" });
    struct Case {
        uint32_t index;
        const char16_t* expected; // null: no element
    };
    // The safe accessor gives nullptr both for the null entry at 1 and for index 3, which is past
    // the end, so its callers cannot tell the two apart.
    const Case cases[] = { { 0, u"a" }, { 1, nullptr }, { 2, u"c" }, { 3, nullptr }, { kPlusBillion, nullptr },
        { kMinusBillion, nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Object* o = MH::GetObjectAtSafe(array.get(), c.index);
        if (c.expected)
            EXPECT_EQ(DynamicCast<String>(o)->Str(), c.expected);
        else
            EXPECT_EQ(o, nullptr);
    }
    // The name with the trailing underscore throws for a bad index or a null array, while the Safe
    // one answers both with nullptr.
    EXPECT_THROW(MH::GetObjectAt_(array.get(), 3), EngineException);
    EXPECT_THROW(MH::GetObjectAt_(nullptr, 0), EngineException);
    EXPECT_EQ(MH::GetObjectAtSafe(nullptr, 0), nullptr);
    EXPECT_EQ(MH::GetHead(nullptr), nullptr);
    EXPECT_EQ(MH::GetTail(array.get()), MH::GetObjectAt_(array.get(), 2));
    EXPECT_EQ(MH::GetTail(MH::CreateArray().get()), nullptr);
    EXPECT_TRUE(MH::IsEmptyArraySafe(nullptr));
    EXPECT_FALSE(MH::IsEmptyArray_(array.get()));
    EXPECT_EQ(MH::Count_(array.get()), 3u);
    // Capacity reserves room only: the array still starts with no entries, so index 0 is not yet
    // valid.
    EXPECT_EQ(MH::CreateArrayWithCapacity(16)->Count(), 0u);

    // EnsureCreatedArray_ fills the box only if it holds no array. The second call must keep the
    // same object, or elements added in between would be lost.
    ObjectRef box;
    MH::EnsureCreatedArray_(box);
    MutableArray* made = box.MutableArray();
    ASSERT_NE(made, nullptr);
    MH::EnsureCreatedArray_(box); // already there
    EXPECT_EQ(box.MutableArray(), made);
    // A null placeholder in the box counts as no array, so the next call makes a new one held by
    // the box alone. The pointer made is not used after this, since the box has let go of that
    // array.
    box.SetRef(Null::Get());
    MH::EnsureCreatedArray_(box);
    EXPECT_NE(box.MutableArray(), nullptr);
    EXPECT_EQ(box.MutableArray()->RefCount(), 1u);
}

TEST(MobileHelperArrays, FindingElements)
{
    // Held in a variable so that the search by identity has the very object that was added, as
    // opposed to another string with the same text.
    Ref<String> same = ArrayString(u"Abc");
    Ref<MutableArray> array = MH::CreateArray();
    MH::AddObjectToArray(array.get(), ArrayString(u"abc"), false);
    MH::AddObjectToArray(array.get(), same.get(), true);
    MH::AddObjectToArray(array.get(), nullptr, true);
    MH::AddObjectToArray(array.get(), Number::CreateInteger(2), false);
    MH::AddObjectToArray(array.get(), Number::CreateDouble(2.5), false);
    MH::AddObjectToArray(array.get(), Number::CreateBoolean(true), false);
    MH::AddObjectToArray(array.get(), ArrayString(u"\u00C9T\u00C9"), false);

    // The got values are computed while the table is being built, so all the searches have run
    // before the first comparison. The label is what ties a failed check back to its call.
    struct Case {
        const char* what;
        int32_t got;
        int32_t expected;
    };
    // The entries are "abc" at 0, "Abc" at 1, null at 2, then 2, 2.5, true and an accented word at
    // 6. Numbers are compared by value whatever kind they were stored as. The first match wins, so
    // "ABC" without regard to case gives 0 and not 1. For text searches a null entry equals an
    // empty or null string, while the identity search never reports it, not even for nullptr.
    const Case cases[] = {
        { "identity", MH::FindObjectIndex(array.get(), same.get()), 1 },
        { "equal content is not identity", MH::FindObjectIndex(array.get(), ArrayString(u"Abc").get()), -1 },
        { "null object", MH::FindObjectIndex(array.get(), nullptr), -1 },
        { "null array", MH::FindObjectIndex(nullptr, same.get()), -1 },
        { "integer as double", MH::FindNumberInArray(array.get(), 2.0), 3 },
        { "fraction", MH::FindNumberInArray(array.get(), 2.5), 4 },
        { "boolean true is 1", MH::FindNumberInArray(array.get(), 1.0), 5 },
        { "NaN never", MH::FindNumberInArray(array.get(), std::nan("")), -1 },
        { "number object", MH::FindNSNumberInArray(array.get(), Number::CreateDouble(2).get()), 3 },
        { "null number", MH::FindNSNumberInArray(array.get(), nullptr), -1 },
        { "exact string", MH::FindStringInArray(array.get(), ArrayString(u"Abc").get()), 1 },
        { "exact is case-sensitive", MH::FindStringInArray(array.get(), ArrayString(u"ABC").get()), -1 },
        { "ignoring case", MH::FindStringInArrayNoCase(array.get(), ArrayString(u"ABC").get()), 0 },
        { "ignoring case beyond ASCII", MH::FindStringInArrayNoCase(array.get(), ArrayString(u"\u00E9t\u00E9").get()),
            6 },
        { "empty matches the null entry", MH::FindStringInArray(array.get(), ArrayString(u"").get()), 2 },
        { "null matches the null entry", MH::FindStringInArrayNoCase(array.get(), nullptr), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
}

// ---- Text search ------------------------------------------------------------------

TEST(MobileHelperArrays, TextSearch)
{
    // The letter a stands at both 0 and 3, so the direction and the starting index each change the
    // answer.
    Ref<String> abca = ArrayString(u"abca");
    Ref<String> empty = ArrayString(u"");
    // An astral character (two units), a lone high and a lone low surrogate.
    Ref<String> astral = ArrayString(u"a\xD83D\xDE00"
                                     u"b");
    // The literal is split before b because b is a hex digit and would otherwise be read as part
    // of the escape. The units are a at 0, a lone low surrogate at 1, b at 2 and a lone high
    // surrogate at 3.
    Ref<String> lone = ArrayString(u"a\xDE00"
                                   u"b\xD83D");
    // Results are indexes in UTF-16 units, with -1 for nothing found. In the astral string the
    // pair takes up 1 and 2, which puts b at 3.
    struct Case {
        const char* what;
        int32_t got;
        int32_t expected;
    };
    // A backward search begins at the given index: from 2 it passes c and b and finds a at 0.
    // Index 4, the length, is refused and not pulled back to 3. An empty text is not found, but
    // FindStringFrom with a null text returns its start index, while the version ignoring case
    // returns -1. Sharp s folds to ss, so SSE matches the last two letters of the word, and the
    // result is the index in the unfolded text.
    const Case cases[] = {
        { "char forwards", MH::FindChar(abca.get(), u'a'), 0 },
        { "char from", MH::FindCharFrom(abca.get(), u'a', 1), 3 },
        { "char backwards from 2", MH::FindCharEx(abca.get(), u'a', 2, true), 0 },
        { "reverse find", MH::ReverseFindChar(abca.get(), u'a'), 3 },
        { "reverse find in empty", MH::ReverseFindChar(empty.get(), u'a'), -1 },
        { "char index at length", MH::FindCharEx(abca.get(), u'a', 4, true), -1 },
        { "char index +1e9", MH::FindCharEx(abca.get(), u'a', kPlusBillion, false), -1 },
        { "char index -1e9", MH::FindCharEx(abca.get(), u'a', kMinusBillion, true), -1 },
        { "char in null", MH::FindChar(nullptr, u'a'), -1 },
        { "one of", MH::FindOneOf(abca.get(), ArrayString(u"xc").get()), 2 },
        { "one of empty set", MH::FindOneOf(abca.get(), empty.get()), -1 },
        { "one of null", MH::FindOneOf(nullptr, abca.get()), -1 },
        { "one of astral", MH::FindOneOf(astral.get(), ArrayString(u"b\xD83D\xDE00").get()), 1 },
        { "one of shares only a high surrogate", MH::FindOneOf(astral.get(), ArrayString(u"\xD83D\xDE01").get()), -1 },
        { "one of lone surrogate vs pair", MH::FindOneOf(astral.get(), ArrayString(u"\xD83D").get()), -1 },
        { "one of lone surrogate", MH::FindOneOf(lone.get(), ArrayString(u"\xD83D").get()), 3 },
        { "string", MH::FindString(abca.get(), ArrayString(u"ca").get()), 2 },
        { "empty text", MH::FindString(abca.get(), empty.get()), -1 },
        { "null text", MH::FindString(abca.get(), nullptr), -1 },
        { "exact is case-sensitive", MH::FindString(abca.get(), ArrayString(u"CA").get()), -1 },
        { "no case", MH::FindStringNoCase(abca.get(), ArrayString(u"CA").get()), 2 },
        { "no case folds sharp s", MH::FindStringNoCase(ArrayString(u"Gro\u00DFe").get(), ArrayString(u"SSE").get()),
            3 },
        { "literal", MH::FindStringLiteral(abca.get(), u"bc"), 1 },
        { "literal constant", MH::FindStringLiteral(abca.get(), KSTR("bc")), 1 },
        { "literal no case", MH::FindStringLiteralNoCase(abca.get(), u"BC"), 1 },
        { "literal in null", MH::FindStringLiteral(nullptr, u"bc"), -1 },
        { "from", MH::FindStringFrom(abca.get(), ArrayString(u"a").get(), 1), 3 },
        { "from null text", MH::FindStringFrom(abca.get(), nullptr, 2), 2 },
        { "from null text -1e9", MH::FindStringFrom(abca.get(), nullptr, kMinusBillion), -1 },
        { "from +1e9", MH::FindStringFrom(abca.get(), ArrayString(u"a").get(), kPlusBillion), -1 },
        { "from null string", MH::FindStringFrom(nullptr, nullptr, 2), -1 },
        { "from no case", MH::FindStringFromNoCase(abca.get(), ArrayString(u"A").get(), 1), 3 },
        { "from no case -1e9", MH::FindStringFromNoCase(abca.get(), ArrayString(u"A").get(), kMinusBillion), -1 },
        { "from no case null text", MH::FindStringFromNoCase(abca.get(), nullptr, 0), -1 },
        // Surrogates: a match never starts or ends inside a pair.
        { "low half of a pair", MH::FindString(astral.get(), ArrayString(u"\xDE00").get()), -1 },
        { "high half of a pair", MH::FindString(astral.get(), ArrayString(u"a\xD83D").get()), -1 },
        { "whole pair", MH::FindString(astral.get(), ArrayString(u"\xD83D\xDE00").get()), 1 },
        { "lone low", MH::FindString(lone.get(), ArrayString(u"\xDE00").get()), 1 },
        { "lone high at the end", MH::FindString(lone.get(), ArrayString(u"\xD83D").get()), 3 },
        { "lone low no case",
            MH::FindStringNoCase(lone.get(),
                ArrayString(u"\xDE00"
                            u"B")
                    .get()),
            1 },
        { "low half no case", MH::FindStringNoCase(astral.get(), ArrayString(u"\xDE00").get()), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(MobileHelperArrays, BinarySearch)
{
    // The text has no terminator, so the count alone bounds the search. Positions used below: w at
    // 6, o at 7, the last l at 9, d at 10 and the byte 0xE9 at 11.
    const uint8_t bytes[] = { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', 0xE9 };
    const uint32_t n = sizeof bytes;
    struct Case {
        const char* what;
        int32_t got;
        int32_t expected;
    };
    // Each text unit is compared with one byte. U+0168 must not match: cut to its low byte it
    // would be 0x68, the letter h, and would be found at 0. The four-unit text from offset 9 has
    // only three bytes left to match. At offset UINT32_MAX, adding the length 1 in 32 bits would
    // wrap to 0, so the bounds check must not rely on that sum.
    const Case cases[] = {
        { "text", MH::FindStringInBinaryFrom(bytes, n, ArrayString(u"wor").get(), 0), 6 },
        { "text after offset", MH::FindStringInBinaryFrom(bytes, n, ArrayString(u"l").get(), 4), 9 },
        { "latin-1 unit", MH::FindStringInBinaryFrom(bytes, n, ArrayString(u"d\u00E9").get(), 0), 10 },
        { "unit above 255", MH::FindStringInBinaryFrom(bytes, n, ArrayString(u"\u0168").get(), 0), -1 },
        { "longer than what is left", MH::FindStringInBinaryFrom(bytes, n, ArrayString(u"ld\u00E9!").get(), 9), -1 },
        { "empty text", MH::FindStringInBinaryFrom(bytes, n, ArrayString(u"").get(), 0), -1 },
        { "offset near 2^32", MH::FindStringInBinaryFrom(bytes, n, ArrayString(u"h").get(), UINT32_MAX), -1 },
        { "byte", MH::FindCharInBinaryFrom(bytes, n, 'o', 5), 7 },
        { "byte at the end", MH::FindCharInBinaryFrom(bytes, n, 0xE9, 0), 11 },
        { "byte offset at count", MH::FindCharInBinaryFrom(bytes, n, 'h', n), -1 },
        { "byte offset -1e9", MH::FindCharInBinaryFrom(bytes, n, 'h', kMinusBillion), -1 },
        { "byte absent", MH::FindCharInBinaryFrom(bytes, n, 'z', 0), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(MobileHelperArrays, UnquotedCharactersAndBrackets)
{
    struct Case {
        const char* what;
        int32_t got;
        int32_t expected;
    };
    // A backslash inside quotes protects the next character, so in the second row the quote at 3
    // does not close and the comma at 7 is the first one outside. Scanning starts as unquoted
    // wherever the index points, which is why starting at 2 finds the comma there. For brackets
    // the depth goes 1, 2, 1 at indexes 0, 2 and 4, skips the quoted bracket at 6 and reaches 0 at
    // 8.
    const Case cases[] = {
        { "comma after a quoted comma", MH::FindUnquotedChar(ArrayString(u"\"a,b\",c").get(), u',', 0), 5 },
        { "escaped quote stays inside", MH::FindUnquotedChar(ArrayString(u"\"a\\\",b\",c").get(), u',', 0), 7 },
        { "unterminated quote", MH::FindUnquotedChar(ArrayString(u"\"a,b").get(), u',', 0), -1 },
        { "backslash at the very end", MH::FindUnquotedChar(ArrayString(u"\"a\\").get(), u',', 0), -1 },
        { "starting inside the quotes", MH::FindUnquotedChar(ArrayString(u"\"a,b\",c").get(), u',', 2), 2 },
        { "index at length", MH::FindUnquotedChar(ArrayString(u"a,").get(), u',', 2), -1 },
        { "index +1e9", MH::FindUnquotedChar(ArrayString(u"a,").get(), u',', kPlusBillion), -1 },
        { "matching bracket", MH::FindUnquotedClosingBracket(ArrayString(u"(a(b)\")\")").get(), u'(', u')', 0), 8 },
        { "inner bracket", MH::FindUnquotedClosingBracket(ArrayString(u"(a(b)\")\")").get(), u'(', u')', 2), 4 },
        { "close at depth 0 goes negative", MH::FindUnquotedClosingBracket(ArrayString(u")(a))").get(), u'(', u')', 0),
            -1 },
        { "unbalanced", MH::FindUnquotedClosingBracket(ArrayString(u"((a)").get(), u'(', u')', 0), -1 },
        { "bracket index -1e9", MH::FindUnquotedClosingBracket(ArrayString(u"()").get(), u'(', u')', kMinusBillion),
            -1 },
        { "null string", MH::FindUnquotedClosingBracket(nullptr, u'(', u')', 0), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(MobileHelperArrays, NextWord)
{
    struct Case {
        const char16_t* text;
        uint32_t index;
        const char16_t* expected; // null: no word
    };
    // White space before the word is skipped, then the word runs to the next white space. Starting
    // at 5 skips the gap and gives bar, while starting at 3 gives oo, as the search does not go
    // back to the start of the word. The en space and the em space are skipped like a tab or a
    // line break.
    const Case cases[] = {
        { u"  foo bar", 0, u"foo" },
        { u"  foo bar", 5, u"bar" },
        { u"  foo bar", 3, u"oo" },
        { u"   ", 0, nullptr },
        { u"a\t\u2002\u2003\r\nb", 1, u"b" },
        { u"a\u00A0b", 0, u"a\u00A0b" }, // no-break space is not white space here
        { u"word", 4, nullptr },
        { u"word", kMinusBillion, nullptr },
        { nullptr, 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index);
        // The temporary string lives until this statement ends, which covers the call. The word
        // has to be an object of its own to be usable afterwards.
        RefPtr<String> word = MH::GetNextWord(c.text ? ArrayString(c.text).get() : nullptr, c.index);
        if (c.expected) {
            ASSERT_TRUE(word);
            EXPECT_EQ(word->Str(), c.expected);
            EXPECT_EQ(word->RefCount(), 1u);
        } else {
            EXPECT_FALSE(word);
        }
    }
}

TEST(MobileHelperArrays, Splitting)
{
    struct Case {
        const char16_t* text;
        bool found;
        const char16_t* left;
        const char16_t* right;
    };
    // The split is at the first separator, so later ones stay in the right part. With no separator
    // the whole text goes left, the right part is emptied and the result is false, which is how
    // "k=" differs from "plain".
    const Case cases[] = {
        { u"key=value=x", true, u"key", u"value=x" },
        { u"=v", true, u"", u"v" },
        { u"k=", true, u"k", u"" },
        { u"plain", false, u"plain", u"" },
        { nullptr, false, u"", u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? "text" : "null");
        RefPtr<String> text = c.text ? RefPtr<String>(ArrayString(c.text)) : nullptr;
        // Both targets start with old text to show that it is replaced, and that it is cleared
        // even when the input is null.
        Ref<MutableString> left = MutableString::Create(u"old");
        Ref<MutableString> right = MutableString::Create(u"old");
        EXPECT_EQ(MH::DoSplitString(text.get(), u'=', left.get(), right.get()), c.found);
        EXPECT_EQ(left->Str(), c.left);
        EXPECT_EQ(right->Str(), c.right);

        // The left box is empty and the right one holds the wrong kind of string. Both must end up
        // with a mutable string of their own.
        ObjectRef leftBox, rightBox;
        rightBox.SetRef(ArrayString(u"immutable")); // not a mutable string: replaced
        EXPECT_EQ(MH::SplitString_(text.get(), u'=', leftBox, rightBox), c.found);
        ASSERT_NE(leftBox.MutableStr(), nullptr);
        ASSERT_NE(rightBox.MutableStr(), nullptr);
        EXPECT_EQ(leftBox.MutableStr()->Str(), c.left);
        EXPECT_EQ(rightBox.MutableStr()->Str(), c.right);
        EXPECT_EQ(leftBox.MutableStr()->RefCount(), 1u);
    }
    // A box that already holds a mutable string keeps that string.
    ObjectRef box, other;
    // The result is read through held and not through the box, which proves that the existing
    // object was written to and not swapped for another.
    Ref<MutableString> held = MutableString::Create(u"x");
    box.SetRef(held);
    MH::SplitString_(ArrayString(u"a=b").get(), u'=', box, other);
    EXPECT_EQ(held->Str(), u"a");
}

TEST(MobileHelperArrays, SplittingIntoArrays)
{
    struct Case {
        const char16_t* text;
        char16_t separator;
        std::vector<std::u16string> pieces; // "~": a null entry
    };
    // Each separator outside quotes ends a piece, so n of them give n + 1 pieces: "a," gives two,
    // and an empty or null text gives one. An empty piece is stored as a null entry, not as an
    // empty string. Quotes are kept in the pieces, and an unclosed quote takes in the rest of the
    // text.
    const Case cases[] = {
        { u"x,\"y,z\",w", u',', { u"x", u"\"y,z\"", u"w" } },
        { u"a,,b", u',', { u"a", u"~", u"b" } },
        { u"a,", u',', { u"a", u"~" } },
        { u"", u',', { u"~" } },
        { nullptr, u',', { u"~" } },
        { u"a,\"b,c", u',', { u"a", u"\"b,c" } },
        { u"SUM A1 B2", u' ', { u"SUM", u"A1", u"B2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.text ? std::u16string(c.text).size() : 0));
        Ref<MutableArray> array = MH::CreateArray();
        MH::SplitStringIntoArray(c.text ? ArrayString(c.text).get() : nullptr, c.separator, array.get());
        EXPECT_EQ(Texts(array.get()), c.pieces);
        for (uint32_t i = 0; i < array->Count(); ++i) {
            // Null entries have no object to inspect. The other pieces must be mutable strings.
            if (Object* piece = MH::GetObjectAt_(array.get(), i)) {
                EXPECT_NE(DynamicCast<MutableString>(piece), nullptr);
                EXPECT_EQ(piece->RefCount(), 1u); // the array is its only holder
            }
        }
    }
}

TEST(MobileHelperArrays, ThousandSeparators)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    // Groups of three are counted leftwards from the decimal separator, or from the end if there
    // is none: 1234567.5 becomes 1,234,567.5. Digits after the separator are not grouped, and the
    // sign does not count as a digit, so -123456 does not get a comma right after the minus. A
    // number with an exponent is left alone.
    const Case cases[] = {
        { u"1234567.5", u"1,234,567.5" },
        { u"-123456", u"-123,456" },
        { u"123", u"123" },
        { u"1234", u"1,234" },
        { u"123456.7891", u"123,456.7891" },
        { u"", u"" },
        { u"-", u"-" },
        { u"1E+21", u"1E+21" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::u16string(c.text).size());
        Ref<MutableString> m = MutableString::Create(c.text);
        MH::AddThousandSeparators(m.get());
        EXPECT_EQ(m->Str(), c.expected);
    }
    MH::AddThousandSeparators(nullptr);

    // The separators are settings shared by the whole process. They are saved here and put back
    // before the result is checked, so that other tests see the usual ones.
    char16_t decimal = MH::get_cDecimalSeparator(), thousand = MH::get_cThousandSeparator();
    MH::set_cDecimalSeparator(u',');
    MH::set_cThousandSeparator(u'.');
    // With the two characters swapped, the comma marks the fraction and points go between the
    // groups.
    Ref<MutableString> m = MutableString::Create(u"1234567,5");
    MH::AddThousandSeparators(m.get());
    MH::set_cDecimalSeparator(decimal);
    MH::set_cThousandSeparator(thousand);
    EXPECT_EQ(m->Str(), u"1.234.567,5");
}

// ---- Raw buffers ------------------------------------------------------------------

TEST(MobileHelperArrays, Buffers)
{
    MallocPtr<char16_t[]> ab = MH::GetBuffer(ArrayString(u"ab").get());
    // Two units and the terminator as little-endian UTF-16, which makes six bytes.
    const uint8_t expected[] = { 0x61, 0x00, 0x62, 0x00, 0x00, 0x00 };
    EXPECT_EQ(std::memcmp(ab.get(), expected, 6), 0);
    // The second argument is the number of extra units after the text. With 0 there may be no
    // terminator, so exactly three units are read; with 4, below, the unit after the text is zero.
    MallocPtr<char16_t[]> bare = MH::GetBufferEx(ArrayString(u"xyz").get(), 0);
    EXPECT_EQ(std::u16string(bare.get(), 3), u"xyz");
    MallocPtr<char16_t[]> roomy = MH::GetBufferEx(ArrayString(u"x").get(), 4);
    EXPECT_EQ(roomy[0], u'x');
    EXPECT_EQ(roomy[1], 0);
    EXPECT_EQ(MH::GetBuffer(nullptr)[0], 0);
    EXPECT_EQ(MH::GetTCharBuffer(ArrayString(u"q").get())[1], 0);
    MallocPtr<char16_t[]> nothing = MH::GetBufferEx(nullptr, 0);
    // Even with nothing to copy and no extra room the result is a real pointer, so callers need
    // not treat an empty request as a failure.
    EXPECT_TRUE(nothing);
    // In 32 bits, one unit of text plus UINT32_MAX wraps to 0, which would pass for a tiny buffer.
    // The wrapped -1e9 needs 6589934594 bytes, more than 32 bits can hold. Both must throw before
    // anything is copied.
    for (uint32_t extra : { UINT32_MAX, kMinusBillion }) {
        SCOPED_TRACE(extra);
        EXPECT_THROW(MH::GetBufferEx(ArrayString(u"x").get(), extra), EngineException);
    }
}

TEST(MobileHelperArrays, StringToBufferNeverWritesPastTheSize)
{
    struct Case {
        const char16_t* text;
        uint32_t size;
        bool terminate;
        std::u16string written; // including any terminator
    };
    // The size counts units and includes the terminator: size 3 leaves room for "he" and a zero,
    // and size 0 writes nothing at all. If the cut would fall inside a surrogate pair, the whole
    // pair is left out, so the astral row writes just a and the terminator although a third unit
    // was free.
    const Case cases[] = {
        { u"hello", 10, true, std::u16string(u"hello\0", 6) },
        { u"hello", 10, false, u"hello" },
        { u"hello", 3, true, std::u16string(u"he\0", 3) },
        { u"hello", 3, false, u"hel" },
        { u"hello", 1, true, std::u16string(1, u'\0') },
        { u"hello", 0, true, u"" },
        { u"hello", 0, false, u"" },
        { u"a\xD83D\xDE00"
          u"b",
            3, true, std::u16string(u"a\0", 2) }, // never half a pair
        { u"a\xD83D\xDE00"
          u"b",
            3, false, u"a\xD83D\xDE00" },
        { u"a\xD83D", 2, false, u"a\xD83D" }, // a lone surrogate is kept as it is
        { nullptr, 4, true, std::u16string(1, u'\0') },
        { nullptr, 4, false, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.terminate ? " terminated" : ""));
        // The buffer sits at the end of a heap block so a sanitizer sees any
        // write past size; the guard units before it must stay untouched.
        std::vector<char16_t> block(c.size + 2, u'#');
        // Skipping two guard units leaves exactly c.size units up to the end of the block. For
        // size 0 the pointer is the end itself and must not be written through.
        char16_t* buffer = block.data() + 2;
        RefPtr<String> text = c.text ? RefPtr<String>(ArrayString(c.text)) : nullptr;
        uint32_t bytes = MH::StringToBufferEx(text.get(), buffer, c.size, c.terminate);
        // The return value is in bytes and includes the terminator: "hello" with room for 10
        // writes six units and returns 12.
        EXPECT_EQ(bytes, c.written.size() * 2);
        EXPECT_EQ(std::u16string(buffer, c.written.size()), c.written);
        EXPECT_EQ(block[0], u'#');
        EXPECT_EQ(block[1], u'#');
        // The unit right after the written part must still be the filler, so the rest of the
        // buffer is not padded with zeros.
        if (c.size > c.written.size()) {
            EXPECT_EQ(buffer[c.written.size()], u'#');
        }
    }
    char16_t face[32];
    // Seven letters and the terminator are eight units, or 16 bytes.
    EXPECT_EQ(MH::StringToTCharBuffer(ArrayString(u"Calibri").get(), face, 32), 16u);
    EXPECT_EQ(std::u16string(face), u"Calibri");
}

// ---- Dates and names ------------------------------------------------------------------

TEST(MobileHelperArrays, CurrentYearAndMonthAreUTC)
{
    using namespace std::chrono;
    // system_clock counts from the Unix epoch in UTC, so flooring to days gives the UTC date
    // whatever the local time zone.
    auto today = [] { return year_month_day(floor<days>(system_clock::now())); };
    // The date is taken before and after the calls, and either one is accepted. Otherwise the test
    // could fail if midnight at the end of a month fell between them.
    year_month_day before = today();
    int32_t year = MH::GetCurrentYear();
    int32_t month = MH::GetCurrentMonth();
    year_month_day after = today();
    EXPECT_TRUE(year == int(before.year()) || year == int(after.year()));
    EXPECT_TRUE(month == int(unsigned(before.month())) || month == int(unsigned(after.month())));
}

TEST(MobileHelperArrays, MonthAndDayNamesWrapAndRefuseNegativeRemainders)
{
    // The names expected below are English, and the localised helpers depend on the bundle's
    // language, so there is no point in going on with another one.
    ASSERT_EQ(Bundle::Language(), "en");
    struct Case {
        const char* what;
        // A plain function pointer lets month and day helpers, long and short, share one table.
        RefPtr<String> (*name)(int32_t);
        int32_t argument;
        const char16_t* expected; // null: no name
    };
    // The month results fit (n + 11) % 12 as an index from January, with a remainder that keeps
    // its sign: 13 gives 0, 0 gives 11 and -11 gives 0, but -12 gives -1 and so no name. Days fit
    // (n + 6) % 7 from Sunday in the same way. INT32_MAX leaves 7 when divided by 12, hence July,
    // so adding 11 must not overflow. Likewise 1000000000 leaves 6 when divided by 7, hence
    // Friday.
    const Case cases[] = {
        { "January", MH::GetMonthName, 1, u"January" },
        { "May has its own long key", MH::GetMonthName, 5, u"May" },
        { "0 is December", MH::GetMonthName, 0, u"December" },
        { "13 is January", MH::GetMonthName, 13, u"January" },
        { "-11 is January", MH::GetMonthName, -11, u"January" },
        { "-12 is none", MH::GetMonthName, -12, nullptr },
        { "INT32_MAX", MH::GetMonthName, INT32_MAX, u"July" },
        { "INT32_MIN", MH::GetMonthName, INT32_MIN, nullptr },
        { "short", MH::GetShortMonthName, 9, u"Sep" },
        { "short 0", MH::GetShortMonthName, 0, u"Dec" },
        { "short English", MH::GetShortMonthNameEnu, 2, u"Feb" },
        { "short English -12", MH::GetShortMonthNameEnu, -12, nullptr },
        { "short English -1e9", MH::GetShortMonthNameEnu, -1000000000, nullptr },
        { "Sunday", MH::GetDayName, 1, u"Sunday" },
        { "0 is Saturday", MH::GetDayName, 0, u"Saturday" },
        { "8 is Sunday", MH::GetDayName, 8, u"Sunday" },
        { "-7 is none", MH::GetDayName, -7, nullptr },
        { "-6 is Sunday", MH::GetDayName, -6, u"Sunday" },
        { "short day", MH::GetShortDayName, 4, u"Wed" },
        { "short English day", MH::GetShortDayNameEnu, 7, u"Sat" },
        { "short English day +1e9", MH::GetShortDayNameEnu, 1000000000, u"Fri" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<String> name = c.name(c.argument);
        if (c.expected) {
            // A missing name must stop the test here, because the next line reads through the
            // pointer.
            ASSERT_TRUE(name);
            EXPECT_EQ(name->Str(), c.expected);
        } else {
            EXPECT_FALSE(name);
        }
    }
}
