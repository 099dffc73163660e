/*
 * Checks the locale defaults that MobileHelper keeps as static state (separators, currency code,
 * date and time formats) and the shared EngineDefaults instance. The short date and long time
 * formats act as bases: the day-month and hour-minute formats are built from them on first
 * request, kept, and built again after their base is replaced by another object or after a
 * cleanup. Since that state outlives a test, the locale tests depend on their fixture to begin
 * from the built-in values that the first one pins down. The EngineDefaults test has no fixture
 * and clears the shared slot itself.
 */
#include "DateTestSupport.h"

#include "Engine/Base/Helpers/EngineDefaults.h"
#include "Platform/Foundation/Unicode.h"

using namespace kelmo;
using namespace kelmo::datetest;

namespace {

class MobileHelperLocale : public RegionalSettingsTest { };

TEST_F(MobileHelperLocale, FreshStart)
{
    EXPECT_EQ(MobileHelper::get_cDateSeparator1(), u'/');
    EXPECT_EQ(MobileHelper::get_cDateSeparator2(), u'-');
    EXPECT_EQ(MobileHelper::get_cDecimalSeparator(), u'.');
    EXPECT_EQ(MobileHelper::get_cThousandSeparator(), u',');
    EXPECT_EQ(MobileHelper::get_cListSeparator(), u',');
    EXPECT_EQ(MobileHelper::GetDefaultCurrencyCode(), 26);
    // With no base format set these getters give null. The derived formats below never do: they
    // fall back to fixed tokens.
    EXPECT_FALSE(MobileHelper::GetDefaultShortDateFormat());
    EXPECT_FALSE(MobileHelper::GetDefaultLongDateFormat());
    EXPECT_FALSE(MobileHelper::GetDefaultShortTimeFormat());
    EXPECT_FALSE(MobileHelper::GetDefaultLongTimeFormat());
    // The get_ accessor reads the slot without filling it, so this check has to come before the
    // first GetDefaultDayMonthDateFormat call.
    EXPECT_FALSE(MobileHelper::get_psDefaultDayMonthDateFormat());
    EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthDateFormat()), u"{d}-{mmm}");
    EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthYearDateFormat()), u"{d}-{mmm}-{yy}");
    EXPECT_EQ(Text(MobileHelper::GetDefaultHourMinuteTimeFormat()), u"{h}:{MM}");
    EXPECT_EQ(Text(MobileHelper::GetDefaultHourMinuteSecondTimeFormat()), u"{h}:{MM}:{ss}");
    // Built once, then kept.
    EXPECT_EQ(MobileHelper::get_psDefaultDayMonthDateFormat(), MobileHelper::GetDefaultDayMonthDateFormat());
}

TEST_F(MobileHelperLocale, SettersStoreWhatTheyAreGiven)
{
    // The order is first date separator, second date separator, decimal, thousands, list.
    MobileHelper::SetLocaleSettings(u'.', u'-', u',', u' ', u';');
    EXPECT_EQ(MobileHelper::get_cDateSeparator1(), u'.');
    EXPECT_EQ(MobileHelper::get_cDecimalSeparator(), u',');
    EXPECT_EQ(MobileHelper::get_cThousandSeparator(), u' ');
    EXPECT_EQ(MobileHelper::GetListSeparator(), u';');
    // Zero is stored like any other character and does not bring back the default '-'.
    MobileHelper::set_cDateSeparator2(0);
    EXPECT_EQ(MobileHelper::get_cDateSeparator2(), 0);
    MobileHelper::SetDefaultCurrencyCode(7);
    EXPECT_EQ(MobileHelper::get_defaultCurrencyCode(), 7);
    MobileHelper::set_psDefaultLongDateFormat(String::Create(u"{dddd}"));
    EXPECT_EQ(Text(MobileHelper::GetDefaultLongDateFormat()), u"{dddd}");
}

TEST_F(MobileHelperLocale, DerivedFormats)
{
    // The day and hour tokens are copied from the base with their case and length, so {dd} stays
    // {dd} and {HHHH} stays {HHHH}. A dot in the short date is kept as separator, anything else
    // gives '-'; times use ':' even for {hh}.{MM}. A base without a day or hour token falls back
    // to {d} or {h}, and an unclosed token such as "{d" is taken up to the end of the text.
    struct Case {
        const char16_t* shortDate;
        const char16_t* longTime;
        const char16_t* dayMonth;
        const char16_t* dayMonthYear;
        const char16_t* hourMinute;
        const char16_t* hourMinuteSecond;
    } cases[] = {
        { u"{dd}.{mm}.{yyyy}", u"{HH}:{MM}:{ss}", u"{dd}.{mmm}", u"{dd}.{mmm}.{yy}", u"{HH}:{MM}", u"{HH}:{MM}:{ss}" },
        { u"{m}/{d}/{yyyy}", u"{h}:{MM}:{ss} {tt}", u"{d}-{mmm}", u"{d}-{mmm}-{yy}", u"{h}:{MM}", u"{h}:{MM}:{ss}" },
        { u"{yyyy}-{mm}-{dd}", u"{HHHH}:{MM}", u"{dd}-{mmm}", u"{dd}-{mmm}-{yy}", u"{HHHH}:{MM}", u"{HHHH}:{MM}:{ss}" },
        { u"{DD}/{MM}", u"{hh}.{MM}", u"{DD}-{mmm}", u"{DD}-{mmm}-{yy}", u"{hh}:{MM}", u"{hh}:{MM}:{ss}" },
        { u"{yyyy}", u"{MM}", u"{d}-{mmm}", u"{d}-{mmm}-{yy}", u"{h}:{MM}", u"{h}:{MM}:{ss}" },
        { u"{d", u"x{H", u"{d-{mmm}", u"{d-{mmm}-{yy}", u"{H:{MM}", u"{H:{MM}:{ss}" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Unicode::EncodeUTF8(c.shortDate));
        Ref<String> shortDate = String::Create(c.shortDate);
        Ref<String> longTime = String::Create(c.longTime);
        // Each round passes newly made strings, so the formats derived in the round before are
        // dropped and built again from this row.
        MobileHelper::SetDefaultDateTimeFormats(shortDate.get(), nullptr, nullptr, longTime.get());
        // Compares pointers: the engine keeps the very object it was given, which the identity
        // test below builds on.
        EXPECT_EQ(MobileHelper::GetDefaultShortDateFormat(), shortDate.get());
        EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthDateFormat()), c.dayMonth);
        EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthYearDateFormat()), c.dayMonthYear);
        EXPECT_EQ(Text(MobileHelper::GetDefaultHourMinuteTimeFormat()), c.hourMinute);
        EXPECT_EQ(Text(MobileHelper::GetDefaultHourMinuteSecondTimeFormat()), c.hourMinuteSecond);
    }
}

TEST_F(MobileHelperLocale, ReplacingBaseFormatsComparesIdentity)
{
    Ref<String> shortDate = String::Create(u"{dd}.{mm}.{yyyy}");
    Ref<String> longTime = String::Create(u"{HH}:{MM}:{ss}");
    MobileHelper::SetDefaultDateTimeFormats(shortDate.get(), nullptr, nullptr, longTime.get());
    // Mark the derived formats so a rebuild shows.
    MobileHelper::set_psDefaultDayMonthDateFormat(String::Create(u"kept"));
    MobileHelper::set_psDefaultHourMinuteTimeFormat(String::Create(u"kept"));

    // Both bases are the same objects as before, so the marks survive although the long date and
    // short time formats change.
    MobileHelper::SetDefaultDateTimeFormats(shortDate.get(), KSTR("{dddd}"), KSTR("{h}"), longTime.get());
    EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthDateFormat()), u"kept");
    EXPECT_EQ(Text(MobileHelper::GetDefaultHourMinuteTimeFormat()), u"kept");
    EXPECT_EQ(Text(MobileHelper::GetDefaultLongDateFormat()), u"{dddd}");

    // Same text in another object counts as a new base. Only the date side is rebuilt, since
    // longTime is still the same object.
    Ref<String> equalShortDate = String::Create(u"{dd}.{mm}.{yyyy}");
    MobileHelper::SetDefaultDateTimeFormats(equalShortDate.get(), KSTR("{dddd}"), KSTR("{h}"), longTime.get());
    EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthDateFormat()), u"{dd}.{mmm}");
    EXPECT_EQ(Text(MobileHelper::GetDefaultHourMinuteTimeFormat()), u"kept");

    Ref<String> equalLongTime = String::Create(u"{HH}:{MM}:{ss}");
    MobileHelper::SetDefaultDateTimeFormats(equalShortDate.get(), KSTR("{dddd}"), KSTR("{h}"), equalLongTime.get());
    EXPECT_EQ(Text(MobileHelper::GetDefaultHourMinuteTimeFormat()), u"{HH}:{MM}");

    // The engine holds its own reference to what it keeps.
    const uint32_t before = equalShortDate->RefCount();
    // Null clears a base format as well as what was derived from it, so the day-month format below
    // comes from the fallback tokens again.
    MobileHelper::SetDefaultDateTimeFormats(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(equalShortDate->RefCount(), before - 1);
    EXPECT_FALSE(MobileHelper::GetDefaultShortDateFormat());
    EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthDateFormat()), u"{d}-{mmm}");

    // A derived format handed back in as a base one stays alive while its
    // old slot is cleared.
    MobileHelper::SetDefaultDateTimeFormats(MobileHelper::GetDefaultDayMonthDateFormat(), nullptr, nullptr,
        MobileHelper::GetDefaultHourMinuteSecondTimeFormat());
    // The new short date is the former day-month format. Deriving from it finds {d} and no dot,
    // which gives the same text once more.
    EXPECT_EQ(Text(MobileHelper::GetDefaultShortDateFormat()), u"{d}-{mmm}");
    EXPECT_EQ(Text(MobileHelper::GetDefaultLongTimeFormat()), u"{h}:{MM}:{ss}");
    EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthDateFormat()), u"{d}-{mmm}");
}

TEST_F(MobileHelperLocale, CleanupForgetsEveryFormat)
{
    MobileHelper::SetDefaultDateTimeFormats(KSTR("{dd}.{mm}.{yyyy}"), KSTR("{dddd}"), KSTR("{h}"), KSTR("{HH}:{MM}"));
    EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthDateFormat()), u"{dd}.{mmm}");
    EXPECT_EQ(Text(MobileHelper::GetDefaultHourMinuteTimeFormat()), u"{HH}:{MM}");
    // Drops the derived formats only. The bases stay, so the next request builds from
    // {dd}.{mm}.{yyyy} again.
    MobileHelper::CleanupDefaultYMdHmsDateTimeFormats();
    EXPECT_FALSE(MobileHelper::get_psDefaultDayMonthDateFormat());
    EXPECT_FALSE(MobileHelper::get_psDefaultHourMinuteSecondTimeFormat());
    EXPECT_EQ(Text(MobileHelper::GetDefaultShortDateFormat()), u"{dd}.{mm}.{yyyy}");
    // This request also fills the slot that the full cleanup below must empty.
    EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthYearDateFormat()), u"{dd}.{mmm}.{yy}");
    MobileHelper::CleanupDefaultDateTimeFormats();
    EXPECT_FALSE(MobileHelper::GetDefaultShortDateFormat());
    EXPECT_FALSE(MobileHelper::GetDefaultLongDateFormat());
    EXPECT_FALSE(MobileHelper::GetDefaultShortTimeFormat());
    EXPECT_FALSE(MobileHelper::GetDefaultLongTimeFormat());
    EXPECT_FALSE(MobileHelper::get_psDefaultDayMonthYearDateFormat());
    EXPECT_EQ(Text(MobileHelper::GetDefaultDayMonthYearDateFormat()), u"{d}-{mmm}-{yy}");
}

TEST_F(MobileHelperLocale, SuggestionsFromTheDeviceLocale)
{
    // In these rows the list separator is ';' wherever the decimal separator is a comma, so that a
    // list of numbers stays unambiguous. The second date separator is '/' where the first is '-',
    // and '-' otherwise.
    struct Case {
        const char* locale;
        char16_t date1, date2, decimal, thousands, list;
    } cases[] = {
        { "en_US", u'/', u'-', u'.', u',', u',' },
        { "de_DE", u'.', u'-', u',', u'.', u';' },
        { "sv_SE", u'-', u'/', u',', u'\u00A0', u';' },
        { "nl_NL", u'-', u'/', u',', u'.', u';' },
        { "en_GB", u'/', u'-', u'.', u',', u',' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Locale::SetCurrentName(c.locale);
        // Zeroed in every round, so a value left from the previous locale cannot pass for an
        // answer.
        char16_t date1 = 0, date2 = 0, decimal = 0, thousands = 0, list = 0;
        MobileHelper::GetDefaultLocalSettings(&date1, &date2, &decimal, &thousands, &list);
        EXPECT_EQ(date1, c.date1);
        EXPECT_EQ(date2, c.date2);
        EXPECT_EQ(decimal, c.decimal);
        EXPECT_EQ(thousands, c.thousands);
        EXPECT_EQ(list, c.list);
    }
    // Absent out-parameters are skipped, and no setting changes.
    Locale::SetCurrentName("de_DE");
    char16_t list = 0;
    MobileHelper::GetDefaultLocalSettings(nullptr, nullptr, nullptr, nullptr, &list);
    EXPECT_EQ(list, u';');
    // The suggestions for de_DE would be '.' and ','. The stored settings still hold the built-in
    // values because the call only reports.
    EXPECT_EQ(MobileHelper::get_cDateSeparator1(), u'/');
    EXPECT_EQ(MobileHelper::get_cDecimalSeparator(), u'.');
}

TEST(EngineDefaults, SharedInstanceAndColourOrder)
{
    // Another test may have created the instance already, and the null check needs an empty slot.
    EngineDefaults::CleanupEngineDefaults();
    EXPECT_FALSE(EngineDefaults::get_pEngineDefaults());
    // GetEngineDefaults creates the instance on demand, while get_pEngineDefaults only reads the
    // slot. The pointer is raw, so it is not used once the slot is replaced below.
    EngineDefaults* defaults = EngineDefaults::GetEngineDefaults();
    ASSERT_TRUE(defaults);
    EXPECT_EQ(EngineDefaults::GetEngineDefaults(), defaults);
    EXPECT_EQ(EngineDefaults::get_pEngineDefaults(), defaults);
    // 1 stands for RGBA and 2 for ARGB, as the two setters show. Other values, such as 7, are
    // stored unchanged.
    EXPECT_EQ(defaults->GetDefaultClientColorType(), 1);
    defaults->SetClientColorTypeARGB();
    EXPECT_EQ(defaults->GetDefaultClientColorType(), 2);
    defaults->SetDefaultClientColorType(7);
    EXPECT_EQ(defaults->GetDefaultClientColorType(), 7);
    defaults->SetClientColorTypeRGBA();
    EXPECT_EQ(defaults->GetDefaultClientColorType(), 1);

    Ref<EngineDefaults> replacement = EngineDefaults::Create();
    replacement->SetDefaultClientColorType(2);
    // The slot takes its own reference. Cleanup gives it back, which leaves the test as sole owner
    // with a count of 1.
    EngineDefaults::set_pEngineDefaults(replacement.get());
    EXPECT_EQ(EngineDefaults::GetEngineDefaults(), replacement.get());
    EngineDefaults::CleanupEngineDefaults();
    EXPECT_EQ(replacement->RefCount(), 1u);
    // A newly created instance, not the replacement: that one holds 2.
    EXPECT_EQ(EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType(), 1);
    EngineDefaults::CleanupEngineDefaults();

    EXPECT_EQ(Text(EngineDefaults::GetEngineVersion()), u"57.11");
    EXPECT_FALSE(EngineDefaults::IsEngineDebug());
}

} // namespace
