// The plain string comparator of the engine's array sort.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/StringSortHelper.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

TEST(StringSortHelper, OrdersByCodeUnitsWhateverTheLocale)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int32_t expected;
    } cases[] = {
        { u"B", u"a", -1 }, // case-sensitive, upper before lower
        { u"a", u"a", 0 }, { u"ab", u"a", 1 },
        { u"\u00e9", u"e\u0301", 1 }, // no collation: canonical equivalents differ
        { u"", u"a", -1 }, { u"\U0001F600", u"\uFFFF", -1 }, // code units, not code points
    };
    StringSortHelper helper;
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.a)->UTF8() + " vs " + String::Create(c.b)->UTF8());
        EXPECT_EQ(StringSortHelper::Compare(String::Create(c.a).get(), String::Create(c.b).get()), c.expected);
        EXPECT_EQ(helper.Compare(String::Create(c.b).get(), String::Create(c.a).get()), -c.expected);
    }
    EXPECT_EQ(StringSortHelper::Compare(nullptr, String::Create(u"").get()), 0) << "null equals empty";
    EXPECT_EQ(helper.Compare(Number::CreateDouble(1.0).get(), String::Create(u"a").get()), -1)
        << "what is no string sorts as empty";
}

TEST(StringSortHelper, SortsAnArrayThroughTheEngineQuickSort)
{
    Ref<MutableArray> array = MutableArray::Create();
    for (const char16_t* text : { u"pear", u"Apple", u"apple", u"Pear", u"banana" })
        array->Add(RefPtr<Object>(String::Create(text)));
    StringSortHelper helper;
    MobileHelper::QuickSortArray(array.get(), &helper);
    std::vector<std::string> sorted;
    for (uint32_t i = 0; i < array->Count(); ++i)
        sorted.push_back(array->At<String>(i)->UTF8());
    EXPECT_EQ(sorted, (std::vector<std::string> { "Apple", "Pear", "apple", "banana", "pear" }));
}

} // namespace
} // namespace kelmo
