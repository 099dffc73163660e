/*
 * Checks the copy, fill and compare helpers of PlatformHelper and its index sort. In the sort
 * tests the objects stay where they are: QuickSortArray rearranges a separate array of indexes,
 * asking a SortHelper how the objects behind them compare. Two of the comparators also record
 * their calls, and the tests read those records after the sort to bound its work. The counters are
 * not reset by the sort, so a measured run needs a new comparator.
 */
#include "Engine/Base/Helpers/PlatformHelper.h"

#include "Platform/Foundation/Number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

using namespace kelmo;

TEST(PlatformHelper, CopiesAreOverlapSafeAndCountInElements)
{
    char16_t units[8] = { u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h' };
    // Offsets and count are in char16_t units, so five units move from index 0 to index 2. A
    // simple ascending loop would read units it had already overwritten and give abababah.
    PlatformHelper::MemCpyTChars(units, 2, units, 0, 5); // forward overlap
    EXPECT_EQ(std::u16string(units, 8), u"ababcdeh");
    PlatformHelper::MemCpyTChars(units, 0, units, 3, 5); // backward overlap
    EXPECT_EQ(std::u16string(units, 8), u"bcdehdeh");

    int32_t longs[4] = { 1, 2, 3, 4 };
    const int32_t source[2] = { -7, -8 };
    PlatformHelper::MemCpyLongs(longs, 2, source, 1, 1);
    EXPECT_EQ(std::vector<int32_t>(longs, longs + 4), (std::vector<int32_t> { 1, 2, -8, 4 }));
    uint16_t shorts[3] = { 1, 2, 3 };
    PlatformHelper::MemCpyUShorts(shorts, 0, shorts, 1, 2);
    EXPECT_EQ(std::vector<uint16_t>(shorts, shorts + 3), (std::vector<uint16_t> { 2, 3, 3 }));
    uint8_t bytes[6] = { 1, 2, 3, 4, 5, 6 };
    PlatformHelper::MemCpyEx(bytes, 1, bytes, 3, 3);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t> { 1, 4, 5, 6, 5, 6 }));
    // The first number is an offset and the second a count, so indexes 2 to 4 become zero.
    // MemSetULongs below takes a count alone and starts at the first element.
    PlatformHelper::MemSetBytes(bytes, 2, 3);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t> { 1, 4, 0, 0, 0, 6 }));
    uint32_t ulongs[3] = { 9, 9, 9 };
    PlatformHelper::MemSetULongs(ulongs, 2);
    EXPECT_EQ(std::vector<uint32_t>(ulongs, ulongs + 3), (std::vector<uint32_t> { 0, 0, 9 }));

    // A count of 0 touches nothing, not even through null pointers.
    PlatformHelper::MemCpy(nullptr, nullptr, 0);
    PlatformHelper::MemCpyTChars(nullptr, 5, nullptr, 7, 0);
    PlatformHelper::MemSetTChars(nullptr, 0);
    EXPECT_EQ(PlatformHelper::MemCmp(nullptr, nullptr, 0), 0);
}

TEST(PlatformHelper, ComparisonsAreByteWise)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> a, b;
        int32_t expected;
    };
    const Case cases[] = {
        { "equal", { 1, 2, 3 }, { 1, 2, 3 }, 0 },
        { "unsigned bytes", { 0x80 }, { 0x7F }, 1 },
        { "first difference decides", { 1, 0, 9 }, { 1, 1, 0 }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The results must be exactly -1, 0 or 1, while memcmp promises no more than a sign. The
        // 0x80 row would come out as -1 if bytes were compared as signed.
        EXPECT_EQ(PlatformHelper::MemCmp(c.a.data(), c.b.data(), uint32_t(c.a.size())), c.expected);
        EXPECT_EQ(PlatformHelper::MemCmpChars(c.a.data(), c.b.data(), uint32_t(c.a.size())), c.expected);
    }
    // Code units compare by their bytes in memory, low byte first here: 0x0100
    // is 00 01 and 0x00FF is FF 00, so 0x0100 comes first.
    const char16_t x[] = { 0x0100 }, y[] = { 0x00FF };
    EXPECT_EQ(PlatformHelper::MemCmpTChars(x, y, 1), -1);
    EXPECT_EQ(PlatformHelper::MemCmpTChars(x, x, 1), 0);
}

namespace {

// Orders Numbers by value (null first) and records how the sort used it.
class NumberOrder : public SortHelper {
public:
    // Called tens of millions of times by the large sorts below; the
    // sanitizer's type check on every call would dominate their time.
    __attribute__((no_sanitize("undefined"))) int32_t Compare(Object* a, Object* b) override
    {
        ++calls;
        // The stack grows downwards on the usual platforms, so the smallest frame address seen
        // marks the deepest point of the sort's recursion.
        auto sp = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        lowestFrame = std::min(lowestFrame, sp);
        // With one null the difference gives -1 or 1, for example 0 - 1 = -1 for a null a, and two
        // nulls are equal. The return also keeps null from the dereferences below.
        if (!a || !b)
            return (a ? 1 : 0) - (b ? 1 : 0);
        double x = static_cast<Number*>(a)->DoubleValue();
        double y = static_cast<Number*>(b)->DoubleValue();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    uint64_t calls = 0;
    uintptr_t lowestFrame = UINTPTR_MAX;
};

Ref<MutableArray> NumbersOf(const std::vector<double>& values)
{
    Ref<MutableArray> array = MutableArray::Create(uint32_t(values.size()));
    for (double v : values)
        array->Add(RefPtr<Object>(Number::CreateDouble(v)));
    return array;
}

std::vector<uint32_t> Identity(size_t n)
{
    std::vector<uint32_t> indexes(n);
    std::iota(indexes.begin(), indexes.end(), 0u);
    return indexes;
}

// Has no null check, so ExpectSorted is for arrays without null entries; the test with a null
// entry compares the index array directly.
double ValueAt(const Array& array, uint32_t index)
{
    return array.At<Number>(index)->DoubleValue();
}

// The index array is still a permutation and names the values in order.
void ExpectSorted(const Array& array, const std::vector<uint32_t>& indexes)
{
    std::vector<bool> seen(indexes.size());
    size_t repeated = 0;
    for (uint32_t index : indexes) {
        // The range test comes first because it guards the access to seen. If no index is out of
        // range or repeated, each of the n positions holds a different one, which makes the array
        // a permutation.
        if (index >= seen.size() || seen[index])
            ++repeated;
        else
            seen[index] = true;
    }
    EXPECT_EQ(repeated, 0u) << "not a permutation";
    size_t firstOutOfOrder = 0;
    // Skipped when the permutation check has failed, as a bad index would be used to read the
    // array. Counting from 1 leaves 0 free to mean that nothing is out of order.
    for (size_t k = 1; k < indexes.size() && !firstOutOfOrder && !repeated; ++k) {
        if (ValueAt(array, indexes[k - 1]) > ValueAt(array, indexes[k]))
            firstOutOfOrder = k;
    }
    EXPECT_EQ(firstOutOfOrder, 0u) << "out of order";
}

} // namespace

TEST(PlatformHelperSort, SmallRangesAndSubranges)
{
    NumberOrder order;
    Ref<MutableArray> two = NumbersOf({ 5, 3 });
    std::vector<uint32_t> indexes = Identity(2);
    // Both bounds are inclusive, so 0 to 0 is one item, and 1 to 0 below is an empty range.
    // Neither may change the indexes.
    PlatformHelper::QuickSortArray(two.get(), indexes.data(), &order, 0, 0);
    EXPECT_EQ(indexes, Identity(2));
    PlatformHelper::QuickSortArray(two.get(), indexes.data(), &order, 1, 0);
    EXPECT_EQ(indexes, Identity(2));
    PlatformHelper::QuickSortArray(two.get(), indexes.data(), &order, 0, 1);
    EXPECT_EQ(indexes, (std::vector<uint32_t> { 1, 0 }));

    // Only low..high moves.
    Ref<MutableArray> many = NumbersOf({ 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 });
    indexes = Identity(10);
    PlatformHelper::QuickSortArray(many.get(), indexes.data(), &order, 2, 7);
    EXPECT_EQ(indexes, (std::vector<uint32_t> { 0, 1, 7, 6, 5, 4, 3, 2, 8, 9 }));

    // Null entries reach the comparator as null pointers.
    Ref<MutableArray> withNull = NumbersOf({ 2, 1 });
    withNull->Insert(1, nullptr);
    indexes = Identity(3);
    PlatformHelper::QuickSortArray(withNull.get(), indexes.data(), &order, 0, 2);
    // The values are 2, null, 1. Null sorts first, so the order is index 1, then index 2 with
    // value 1, then index 0 with value 2.
    EXPECT_EQ(indexes, (std::vector<uint32_t> { 1, 2, 0 }));

    // An index outside the object array is refused before anything moves.
    indexes = { 0, 5, 1 };
    EXPECT_THROW(PlatformHelper::QuickSortArray(withNull.get(), indexes.data(), &order, 0, 2), EngineException);
    EXPECT_EQ(indexes, (std::vector<uint32_t> { 0, 5, 1 }));
}

TEST(PlatformHelperSort, RandomInputsOfEverySizeComeOutInOrder)
{
    std::mt19937 random(12345);
    for (size_t n : { 3, 7, 16, 17, 31, 100, 1000, 50000 }) {
        // Two values give long runs of equal items, 2^30 values give hardly any. The fixed seed
        // makes a failure repeatable.
        for (int distinct : { 2, 50, 1 << 30 }) {
            SCOPED_TRACE(testing::Message() << n << " items, " << distinct << " values");
            std::vector<double> values(n);
            for (double& v : values)
                v = double(random() % uint32_t(distinct));
            Ref<MutableArray> array = NumbersOf(values);
            std::vector<uint32_t> indexes = Identity(n);
            NumberOrder order;
            PlatformHelper::QuickSortArray(array.get(), indexes.data(), &order, 0, uint32_t(n - 1));
            ExpectSorted(array, indexes);
        }
    }
}

// Inputs that defeat a pivot taken from a fixed place: the sort must stay
// near n log n comparisons with a stack of log n frames.
TEST(PlatformHelperSort, MillionPresortedReversedAndEqualItemsStayFastAndShallow)
{
    const uint32_t n = 1000000;
    // Distinct values 0..n-1; the shapes arrange them through the starting
    // index permutation. Equal values share one Number.
    Ref<MutableArray> ramp = MutableArray::Create(n);
    for (uint32_t i = 0; i < n; ++i)
        ramp->Add(RefPtr<Object>(Number::CreateInteger(i)));
    Ref<MutableArray> equal = MutableArray::Create(n);
    Ref<MutableArray> twoValues = MutableArray::Create(n);
    Ref<Number> zero = Number::CreateInteger(0), one = Number::CreateInteger(1);
    for (uint32_t i = 0; i < n; ++i) {
        equal->Add(zero.get());
        twoValues->Add(i % 2 ? one.get() : zero.get());
    }
    struct Shape {
        const char* what;
        const Array* objects;
        // Must yield each index from 0 to n - 1 once, or ExpectSorted fails. The organ pipe rises
        // over the even values and falls over the odd ones: n = 6 gives 0, 2, 4, 5, 3, 1. Its
        // formula needs an even n, since 5 items would produce index 5.
        uint32_t (*start)(uint32_t i, uint32_t n);
    };
    const Shape shapes[] = {
        { "presorted", ramp.get(), [](uint32_t i, uint32_t) { return i; } },
        { "reversed", ramp.get(), [](uint32_t i, uint32_t n) { return n - 1 - i; } },
        { "organ pipe", ramp.get(), [](uint32_t i, uint32_t n) { return i < n / 2 ? 2 * i : 2 * (n - 1 - i) + 1; } },
        { "all equal", equal.get(), [](uint32_t i, uint32_t) { return i; } },
        { "two values alternating", twoValues.get(), [](uint32_t i, uint32_t) { return i; } },
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::vector<uint32_t> indexes(n);
        for (uint32_t i = 0; i < n; ++i)
            indexes[i] = shape.start(i, n);
        NumberOrder order;
        // Taken in this frame just before the sort, so the difference from the lowest frame is the
        // stack used by the sort and the comparator.
        auto base = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        PlatformHelper::QuickSortArray(shape.objects, indexes.data(), &order, 0, n - 1);
        ExpectSorted(*shape.objects, indexes);
        // For a million items log2 is about 19.9, so the limit is near 60 million comparisons.
        EXPECT_LT(double(order.calls), 3.0 * double(n) * std::log2(double(n)));
        EXPECT_LT(base - order.lowestFrame, 64u * 1024u) << "stack used by the sort";
    }
}

namespace {

// An adversary that decides the order of items only as the sort compares
// them, always in the way that makes a quicksort partition worst (McIlroy's
// "killer adversary"). Items are Numbers holding their own index.
class Adversary : public SortHelper {
public:
    explicit Adversary(size_t n) : value(n, kGas) { }
    int32_t Compare(Object* a, Object* b) override
    {
        ++calls;
        size_t x = size_t(static_cast<Number*>(a)->IntegerValue());
        size_t y = size_t(static_cast<Number*>(b)->IntegerValue());
        // Two undecided items force a choice: the candidate is fixed if it is x, otherwise y. With
        // candidate 0, comparing 5 and 9 fixes 9 at 0, makes 5 the candidate and returns 1.
        // Comparing 5 and 3 next fixes 5 at 1 and returns -1, so an item compared repeatedly, as a
        // pivot is, ends up among the smallest.
        if (value[x] == kGas && value[y] == kGas)
            value[x == candidate ? x : y] = solid++;
        if (value[x] == kGas)
            candidate = x;
        else if (value[y] == kGas)
            candidate = y;
        return value[x] < value[y] ? -1 : (value[x] > value[y] ? 1 : 0);
    }
    // The largest value, so an undecided item compares greater than a fixed one, and fixing it
    // later at the next solid number contradicts no earlier answer.
    static constexpr int64_t kGas = INT64_MAX;
    std::vector<int64_t> value;
    int64_t solid = 0;
    size_t candidate = 0;
    uint64_t calls = 0;
};

} // namespace

TEST(PlatformHelperSort, AdversarialComparatorCannotForceQuadraticWork)
{
    const size_t n = 20000;
    Ref<MutableArray> array = MutableArray::Create(n);
    for (size_t i = 0; i < n; ++i)
        array->Add(RefPtr<Object>(Number::CreateInteger(int64_t(i))));
    std::vector<uint32_t> indexes = Identity(n);
    Adversary adversary(n);
    PlatformHelper::QuickSortArray(array.get(), indexes.data(), &adversary, 0, uint32_t(n - 1));
    // The order exists just in the adversary's values, not in the Numbers, so the result is
    // checked against those.
    for (size_t k = 1; k < n; ++k)
        ASSERT_LE(adversary.value[indexes[k - 1]], adversary.value[indexes[k]]) << "at " << k;
    // A plain quicksort makes about n * n / 4 = 1e8 comparisons here.
    EXPECT_LT(double(adversary.calls), 8.0 * double(n) * std::log2(double(n)));
}

TEST(PlatformHelperSort, InconsistentComparatorStaysInsideTheRange)
{
    // Answers -1, 0 or 1 regardless of the items, so its answers can contradict each other. A sort
    // that trusts the comparator to stop its scans could run past the range.
    struct Coin : SortHelper {
        std::mt19937 random { 7 };
        int32_t Compare(Object*, Object*) override { return int32_t(random() % 3) - 1; }
    } coin;
    const size_t n = 5000;
    Ref<MutableArray> array = NumbersOf(std::vector<double>(n, 1.0));
    std::vector<uint32_t> indexes = Identity(n);
    PlatformHelper::QuickSortArray(array.get(), indexes.data(), &coin, 0, uint32_t(n - 1));
    // No order is right here, so the indexes are sorted again to check that each one is still
    // present exactly once.
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, Identity(n));
}
