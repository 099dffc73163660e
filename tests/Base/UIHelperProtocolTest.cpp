// The text-measurement hook, the shared constant strings and the messages to
// standard output.

#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Base/Drawing/FontDescription.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/UIHelperProtocol.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;

namespace {

class DigitExtentTest : public testing::Test {
protected:
    void SetUp() override { MobileHelper::ResetUIHelperProtocol(); }
    void TearDown() override { MobileHelper::ResetUIHelperProtocol(); }
};

// A host measurer that counts its calls and measures nothing.
class SilentHost final : public UIHelperProtocol {
public:
    static Ref<SilentHost> Create(int* calls) { return adoptRef(new SilentHost(calls)); }
    bool GetDigitExtent(FontDescription*, double*, double*) override
    {
        ++*m_calls;
        return false;
    }
    ~SilentHost() override { *m_calls = -1; }

private:
    explicit SilentHost(int* calls) : m_calls(calls) { }
    int* m_calls;
};

} // namespace

TEST_F(DigitExtentTest, BuiltInTableAnswersWithoutAHost)
{
    EXPECT_EQ(MobileHelper::get_pUIHelperProtocol(), nullptr);
    struct Case {
        const char16_t* name;
        double size;
        bool bold;
        double width;
        double height;
        bool measured;
    };
    const Case cases[] = {
        { u"Calibri", 11, false, 6, 15, true },
        { u"Arial", 10, false, 6, 13, true },
        { u"Segoe Print", 11, false, 8, 15, true },
        { u"Calibri", 11, true, 5.5, 14, false }, // bold is not in the table
        { u"Calibri", 14, false, 7, 17, false },
        { u"Unknown", 9, false, 4.5, 12, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << String::Create(c.name)->UTF8() << " " << c.size << (c.bold ? " bold" : ""));
        Ref<String> name = String::Create(c.name);
        Ref<FontDescription> description = FontDescription::Create(name.get(), c.size, c.bold);
        double width = -1;
        double height = -1;
        EXPECT_EQ(MobileHelper::GetDigitExtent(description.get(), &width, &height), c.measured);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    EXPECT_NE(dynamic_cast<TestUIHelperProtocol*>(MobileHelper::get_pUIHelperProtocol()), nullptr);
    // Either output may be absent.
    Ref<FontDescription> calibri = FontDescription::Create(KSTR("Calibri"), 11, false);
    double height = 0;
    EXPECT_TRUE(MobileHelper::GetDigitExtent(calibri.get(), nullptr, &height));
    EXPECT_EQ(height, 15);
    EXPECT_TRUE(MobileHelper::GetDigitExtent(calibri.get(), nullptr, nullptr));
    EXPECT_FALSE(MobileHelper::GetDigitExtent(nullptr, &height, nullptr));
    EXPECT_EQ(height, 15);
}

TEST_F(DigitExtentTest, TableHoldsFourteenPlainFonts)
{
    Ref<TestUIHelperProtocol> table = TestUIHelperProtocol::Create();
    ASSERT_EQ(table->get_pFDSizes()->Count(), 14u);
    Ref<FontDescription> rockwell = FontDescription::Create(KSTR("Rockwell"), 10, false);
    FontDescriptionSize* entry = table->LookupFDSize(rockwell.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->get_dWidth(), 6);
    EXPECT_EQ(entry->get_dHeight(), 12);
    EXPECT_EQ(table->LookupFDSize(nullptr), nullptr);
    for (const RefPtr<Object>& element : table->get_pFDSizes()->Elements())
        EXPECT_FALSE(DynamicCast<FontDescriptionSize>(element.get())->get_pFD()->get_bBold());
}

TEST_F(DigitExtentTest, HostObjectIsAskedAndOwnedByTheEngine)
{
    int calls = 0;
    MobileHelper::SetUIHelperProtocol(SilentHost::Create(&calls));
    Ref<FontDescription> calibri = FontDescription::Create(KSTR("Calibri"), 11, false);
    double width = 42;
    double height = 43;
    EXPECT_FALSE(MobileHelper::GetDigitExtent(calibri.get(), &width, &height));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(width, 42); // nothing written: the caller's values stay
    EXPECT_EQ(height, 43);
    // Replacing the host releases the one installed before.
    MobileHelper::SetUIHelperProtocol(UIHelperProtocol::Create());
    EXPECT_EQ(calls, -1);
    EXPECT_FALSE(MobileHelper::GetDigitExtent(calibri.get(), &width, &height));
    EXPECT_EQ(width, 42);
    MobileHelper::ResetUIHelperProtocol();
    EXPECT_EQ(MobileHelper::get_pUIHelperProtocol(), nullptr);
    int other = 0;
    MobileHelper::set_pUIHelperProtocol(SilentHost::Create(&other));
    MobileHelper::GetDigitExtent(calibri.get(), &width, &height);
    EXPECT_EQ(other, 1);
}

TEST(MobileHelperStaticStrings, SharedUntilCleanUp)
{
    MobileHelper::CleanUpStaticStrings();
    String* one = MobileHelper::GetStaticString(2);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->UTF8(), "1");
    EXPECT_EQ(MobileHelper::GetStaticString(2), one);
    EXPECT_EQ(MobileHelper::GetStaticString(1)->UTF8(), "0");
    EXPECT_EQ(MobileHelper::GetStaticString(0)->UTF8(), "");
    EXPECT_EQ(MobileHelper::GetStaticString(3), nullptr);
    EXPECT_EQ(MobileHelper::GetStaticString(-1), nullptr);
    RefPtr<String> kept = one;
    MobileHelper::CleanUpStaticStrings();
    EXPECT_EQ(kept->RefCount(), 1u);
    EXPECT_NE(MobileHelper::GetStaticString(2), kept.get());
}

TEST(MobileHelperMessages, WriteToStandardOutput)
{
    testing::internal::CaptureStdout();
    MobileHelper::OutputMessage(nullptr);
    MobileHelper::OutputMessageNoNL(KSTR("caf\u00e9"));
    MobileHelper::OutputMessageNoNL(nullptr);
    MobileHelper::OutputMessage(KSTR("!"));
    MobileHelper::OutputMessageChar(u'\u0141'); // the low byte only: 0x41
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\ncaf\xc3\xa9!\nA");
}

TEST(BasicAssertFailed, PrintsOneLineWithoutBreakAndGoesOn)
{
    testing::internal::CaptureStdout();
    int32_t printed = BasicAssertFailed("index >= 0", "/src/App/Foo", 12, "f");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Assert failed in Foo:12, 'index >= 0', f, /src/App/Foo");
    EXPECT_EQ(printed, static_cast<int32_t>(out.size()));

    testing::internal::CaptureStdout();
    int value = 0;
    KELMO_BASIC_ASSERT(value == 1);
    KELMO_BASIC_ASSERT(value == 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Assert failed in UIHelperProtocolTest.cpp:", 0), 0u) << out;
    EXPECT_NE(out.find("'value == 1'"), std::string::npos);
    EXPECT_EQ(out.find("'value == 0'"), std::string::npos);
}
