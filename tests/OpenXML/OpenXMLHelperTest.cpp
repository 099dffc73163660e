/*
 * Checks the helper that turns attribute and element text into booleans, numbers, percentages,
 * angles and dates and back, and that builds or searches small trees. Many tests run a table of
 * inputs through one reader; others read and write a value in turn, so that it comes out
 * unchanged. Malformed or null text has to give a default or a clamped value. The locale test
 * changes process-wide and engine-wide settings and puts them back at its end, and the
 * AlternateContent test hands one namespace scope to all look-ups on a document.
 */
#include "Engine/OpenXML/OpenXMLHelper.h"

#include "Base/XMLTestSupport.h"
#include "Engine/Base/Helpers/MobileHelperDates.h"
#include "Engine/Base/Helpers/MobileHelperLocale.h"
#include "Engine/Base/Helpers/MobileHelperStrings.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace kelmo {
namespace {

// The returned Ref owns the string, so S(...).get() stays valid until the end of the full
// expression, long enough for the call it is passed to.
Ref<String> S(std::u16string_view text)
{
    return String::Create(text);
}

// Makes text for failure messages, with a null spelled out instead of dereferenced.
std::string U8(const String* text)
{
    return text ? text->UTF8() : std::string("<null>");
}

TEST(OpenXMLHelperTest, BooleanCodecs)
{
    struct Case {
        const char16_t* text;
        bool value;
    };
    const Case cases[] = {
        { u"0", false },
        { u"no", false },
        { u"false", false },
        { u"False", false },
        { u"FALSE", false },
        { u"f", false },
        { u"F", false },
        { u"off", false },
        { u"Off", false },
        { u"1", true },
        { u"true", true },
        { u"on", true },
        { u"", true },
        { u"00", true },
        { u" 0", true },
    };
    // The false words are compared whole and untrimmed: "00" and " 0" are not among them and count
    // as true, and so does empty text. Null, checked after the loop, is false, so null and empty
    // differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(xmltest::UTF8(c.text));
        EXPECT_EQ(OpenXMLHelper::BoolFromString(S(c.text).get()), c.value);
    }
    EXPECT_FALSE(OpenXMLHelper::BoolFromString(nullptr));
    EXPECT_EQ(OpenXMLHelper::StringFromBool(true)->View(), u"1");
    EXPECT_EQ(OpenXMLHelper::StringFromBool(false)->View(), u"0");
}

// Attribute booleans compare case-sensitively: "False" is true there.
TEST(OpenXMLHelperTest, AttributeBooleansAndNumbers)
{
    Ref<XMLDocument> document
        = xmltest::MustParse(u"<r a='0' b='False' c='off' d='yes' n=' -42x' m='' r='2.5e1' big='99999999999'/>");
    XMLTag* root = document->GetRootTag();
    // GetAttributeBooleanEx has three answers: 0, 1, and -1 for an attribute that is not there.
    // The plain form turns the missing case into the default passed to it, which is false when
    // left out.
    EXPECT_EQ(OpenXMLHelper::GetAttributeBooleanEx(root, KSTR("a")), 0);
    EXPECT_EQ(OpenXMLHelper::GetAttributeBooleanEx(root, KSTR("b")), 1);
    EXPECT_EQ(OpenXMLHelper::GetAttributeBooleanEx(root, KSTR("c")), 0);
    EXPECT_EQ(OpenXMLHelper::GetAttributeBooleanEx(root, KSTR("d")), 1);
    EXPECT_EQ(OpenXMLHelper::GetAttributeBooleanEx(root, KSTR("absent")), -1);
    EXPECT_TRUE(OpenXMLHelper::GetAttributeBoolean(root, KSTR("absent"), true));
    EXPECT_FALSE(OpenXMLHelper::GetAttributeBoolean(root, KSTR("absent")));
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number, so " -42x" gives -42. The default 7 stands in for a missing attribute; the empty
    // m is present and gives 0.
    EXPECT_EQ(OpenXMLHelper::GetAttributeNumberEx(root, KSTR("n"), 7), -42);
    EXPECT_EQ(OpenXMLHelper::GetAttributeNumberEx(root, KSTR("absent"), 7), 7);
    EXPECT_EQ(OpenXMLHelper::GetAttributeNumberEx(root, KSTR("m"), 7), 0);
    // 99999999999 does not fit 32 bits and is clamped instead of wrapping round.
    EXPECT_EQ(OpenXMLHelper::GetAttributeNumber(root, KSTR("big")), INT32_MAX);
    // The real reader accepts an exponent: 2.5e1 is 25.
    EXPECT_DOUBLE_EQ(OpenXMLHelper::GetAttributeRealEx(root, KSTR("r"), 3), 25);
    EXPECT_DOUBLE_EQ(OpenXMLHelper::GetAttributeRealEx(root, KSTR("absent"), 3), 3);
}

TEST(OpenXMLHelperTest, PercentagesAndAngles)
{
    // With a percent sign the number is divided by 100, without one by 100000, so 50% and 50000
    // both give 0.5.
    EXPECT_DOUBLE_EQ(OpenXMLHelper::PercentageFromString(S(u"50%").get()), 0.5);
    EXPECT_DOUBLE_EQ(OpenXMLHelper::PercentageFromString(S(u"50000").get()), 0.5);
    EXPECT_DOUBLE_EQ(OpenXMLHelper::PercentageFromString(S(u"-25000").get()), -0.25);
    EXPECT_EQ(OpenXMLHelper::StringFromPercentage(-0.25)->View(), u"-25000");
    // 0.57 * 100000 is 56999.999...: rounded, not truncated, so a value read
    // and written back does not drift on every save.
    EXPECT_EQ(OpenXMLHelper::StringFromPercentage(0.57)->View(), u"57000");
    EXPECT_EQ(
        OpenXMLHelper::StringFromPercentage(OpenXMLHelper::PercentageFromString(S(u"57000").get()))->View(), u"57000");
    // Angles are written in 1/60000 of a degree: 90 * 60000 = 5400000 and -30 * 60000 = -1800000.
    EXPECT_EQ(OpenXMLHelper::StringFromAngle(90)->View(), u"5400000");
    EXPECT_EQ(OpenXMLHelper::StringFromAngle(-30)->View(), u"-1800000");
    EXPECT_DOUBLE_EQ(OpenXMLHelper::AngleFromString(S(u"5400000").get()), 90);
    // 1234567 / 60000 is about 20.57612 and has no exact double, so the writer has to round to be
    // sure of returning the same integer.
    EXPECT_EQ(OpenXMLHelper::StringFromAngle(OpenXMLHelper::AngleFromString(S(u"1234567").get()))->View(), u"1234567");
}

// The engine's own decimal separator (set by the app from the user's
// locale) and the process locale never reach attribute text.
TEST(OpenXMLHelperTest, NumbersIgnoreTheLocaleSeparator)
{
    // The returned pointer refers to storage that a later setlocale call may overwrite, hence the
    // copy into saved before the locale is changed.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // Where this locale is not installed the call changes nothing; the engine separator set below
    // is tested either way.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    char16_t separator = MobileHelperLocale::get_cDecimalSeparator();
    MobileHelperLocale::set_cDecimalSeparator(u',');
    // The engine's localised form does use the comma.
    EXPECT_EQ(MobileHelperStrings::DoubleString(1.5)->View(), u"1,50");
    // StringFromReal writes two decimals, so 1.5 becomes 1.50. The attribute form drops trailing
    // zeros and a bare point, and stops after nine decimals.
    EXPECT_EQ(OpenXMLHelper::StringFromReal(1.5)->View(), u"1.50");
    EXPECT_EQ(OpenXMLHelper::StringFromRealForAttribute(1.5)->View(), u"1.5");
    EXPECT_EQ(OpenXMLHelper::StringFromRealForAttribute(-0.125)->View(), u"-0.125");
    EXPECT_EQ(OpenXMLHelper::StringFromRealForAttribute(3)->View(), u"3");
    EXPECT_EQ(OpenXMLHelper::StringFromRealForAttribute(1.0 / 3)->View(), u"0.333333333");
    // At nine decimals -1e-12 rounds to zero, and the minus sign has to go with it, or the text
    // would be -0.
    EXPECT_EQ(OpenXMLHelper::StringFromRealForAttribute(-1e-12)->View(), u"0");
    EXPECT_DOUBLE_EQ(OpenXMLHelper::RealFromString(S(u"1.5").get()), 1.5);
    // "1,50" reads its leading number only.
    EXPECT_DOUBLE_EQ(OpenXMLHelper::RealFromString(S(u"1,50").get()), 1);
    Ref<XMLDocument> document = xmltest::MustParse(u"<r/>");
    OpenXMLHelper::SetAttributeReal(document->GetRootTag(), KSTR("x"), 2.25);
    EXPECT_EQ(xmltest::Write(*document->GetRootTag()), "<r x=\"2.25\"/>");
    // The checks above are EXPECTs, which let the test run on after a mismatch, so both settings
    // are restored for the tests that follow.
    MobileHelperLocale::set_cDecimalSeparator(separator);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(OpenXMLHelperTest, Dates)
{
    Ref<Date> date = OpenXMLHelper::DateFromString(S(u"2010-09-14T14:51:00Z").get());
    EXPECT_EQ(OpenXMLHelper::StringFromDate(date.get())->View(), u"2010-09-14T14:51:00Z");
    RefPtr<Date> midnight = MobileHelperDates::CreateDate(2010, 9, 14);
    ASSERT_TRUE(midnight);
    // Text without a time means midnight, the same instant CreateDate gives when the time
    // arguments are left out.
    EXPECT_EQ(OpenXMLHelper::DateFromString(S(u"2010-09-14").get())->SecondsSince1970(), midnight->SecondsSince1970());
    // utc is the text after reading and writing again. The offset is subtracted: 00:30 at -05:30
    // becomes 00:30 + 5:30 = 06:00, and 01:00 at +0200 falls on the day before, at 23:00.
    struct Case {
        const char16_t* text;
        const char16_t* utc;
    };
    // Offsets are applied; fractions of a second are dropped.
    const Case cases[] = {
        { u"2010-09-14T14:51:00+02:00", u"2010-09-14T12:51:00Z" },
        { u"2010-09-14T00:30:00-05:30", u"2010-09-14T06:00:00Z" },
        { u"2010-09-14T01:00:00+0200", u"2010-09-13T23:00:00Z" },
        { u"2010-09-14T14:51:00.75Z", u"2010-09-14T14:51:00Z" },
        { u"2010-09-14T14:51", u"2010-09-14T14:51:00Z" },
        // An offset beyond a day is not one.
        { u"2010-09-14T14:51:00+99:00", u"2010-09-14T14:51:00Z" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(xmltest::UTF8(c.text));
        EXPECT_EQ(OpenXMLHelper::StringFromDate(OpenXMLHelper::DateFromString(S(c.text).get()).get())->View(), c.utc);
    }
    // A null date still gives a complete date text and not a null or empty string.
    EXPECT_EQ(OpenXMLHelper::StringFromDate(nullptr)->View(), u"1899-12-31T00:00:00Z");
    // The current date has the written form and is not the old fixed one.
    Ref<String> now = OpenXMLHelper::StringFromCurrentDate();
    // The written form has 20 characters: 10 for the date, the T, 8 for the time and the Z.
    EXPECT_EQ(now->Length(), 20u);
    EXPECT_NE(now->View(), u"2010-09-14T14:51:00Z");
    double back = OpenXMLHelper::DateFromString(now.get())->SecondsSince1970();
    // The text holds whole seconds and the clock moves on between the two readings, so a few
    // seconds of difference are allowed.
    EXPECT_NEAR(back, Date::Now()->SecondsSince1970(), 5);
}

// Every reader given hostile text answers its zero value or a finite value,
// and every writer given non-finite values writes a number.
TEST(OpenXMLHelperTest, HostileTextAnswersDefaults)
{
    // 100000 nines overflow both int32 and double, whose largest value is near 1.8e308. The
    // fraction is just as long but is worth only 0.111..., so it tests length without overflow.
    std::u16string huge(100000, u'9');
    std::u16string hugeFraction = u"0." + std::u16string(100000, u'1');
    const std::u16string texts[] = {
        u"",
        huge,
        u"-" + huge,
        hugeFraction,
        u"1e999999",
        u"-1e400",
        u"NaN",
        u"nan",
        u"inf",
        u"-Infinity",
        u"%",
        u"-%",
        u"\u0661\u0662",
        u"\uFF15\uFF10%",
        u"\xD800\xDC00",
        u"2010-13-45T99:99:99+23:59",
        u"T-:-:",
        u"99999999999-99999999999-9999999999T9999999999:9999999999:9999999999Z",
        u"-2147483648-1-1",
        u"e5",
        u".",
    };
    for (const std::u16string& text : texts) {
        // The trace is cut to 40 units so that a failure does not print 100000 digits.
        SCOPED_TRACE(xmltest::UTF8(text.substr(0, 40)));
        Ref<String> s = S(text);
        EXPECT_TRUE(std::isfinite(OpenXMLHelper::RealFromString(s.get())));
        EXPECT_TRUE(std::isfinite(OpenXMLHelper::PercentageFromString(s.get())));
        EXPECT_TRUE(std::isfinite(OpenXMLHelper::AngleFromString(s.get())));
        // An int32 or bool result is finite by its type, so for these two the test is that the
        // call returns at all.
        OpenXMLHelper::NumberFromString(s.get());
        OpenXMLHelper::BoolFromString(s.get());
        Ref<Date> date = OpenXMLHelper::DateFromString(s.get());
        EXPECT_TRUE(std::isfinite(date->SecondsSince1970()));
        OpenXMLHelper::StringFromDate(date.get());
        OpenXMLHelper::ImageTypeFromFilename(s.get());
        OpenXMLHelper::RelTargetFromTarget(s.get());
    }
    // The real reader answers 0 for a magnitude no double can hold, whereas the integer reader
    // clamps: the same huge text gives INT32_MAX, or INT32_MIN with a minus sign.
    EXPECT_EQ(OpenXMLHelper::RealFromString(S(huge).get()), 0);
    EXPECT_EQ(OpenXMLHelper::RealFromString(S(u"1e999999").get()), 0);
    EXPECT_EQ(OpenXMLHelper::RealFromString(S(u"NaN").get()), 0);
    EXPECT_EQ(OpenXMLHelper::NumberFromString(S(huge).get()), INT32_MAX);
    EXPECT_EQ(OpenXMLHelper::NumberFromString(S(u"-" + huge).get()), INT32_MIN);
    // Digits outside ASCII do not count as digits, so these texts have no leading number and give
    // 0.
    EXPECT_EQ(OpenXMLHelper::NumberFromString(S(u"\u0661\u0662").get()), 0);
    EXPECT_EQ(OpenXMLHelper::PercentageFromString(S(u"\uFF15\uFF10%").get()), 0);
    EXPECT_EQ(OpenXMLHelper::NumberFromString(nullptr), 0);
    EXPECT_EQ(OpenXMLHelper::RealFromString(nullptr), 0);
    EXPECT_EQ(OpenXMLHelper::PercentageFromString(nullptr), 0);
    EXPECT_EQ(OpenXMLHelper::AngleFromString(nullptr), 0);
    Ref<Date> zeros = OpenXMLHelper::DateFromString(nullptr);
    // Null and empty text lead to the same date, the one built from zeros.
    EXPECT_EQ(OpenXMLHelper::DateFromString(S(u"").get())->SecondsSince1970(), zeros->SecondsSince1970());
    // The date built from zeros lies before year 1; its text carries the
    // year's sign and reads back to the same date.
    Ref<String> zerosText = OpenXMLHelper::StringFromDate(zeros.get());
    EXPECT_EQ(zerosText->View().front(), u'-');
    EXPECT_EQ(OpenXMLHelper::DateFromString(zerosText.get())->SecondsSince1970(), zeros->SecondsSince1970());

    // 1e300 is finite, but far beyond what an int32 or a short decimal text holds, so it takes
    // other paths than the infinities.
    const double values[] = { NAN, INFINITY, -INFINITY, 1e300, -1e300 };
    for (double value : values) {
        SCOPED_TRACE(value);
        Ref<String> percentage = OpenXMLHelper::StringFromPercentage(value);
        Ref<String> angle = OpenXMLHelper::StringFromAngle(value);
        Ref<String> real = OpenXMLHelper::StringFromReal(value);
        Ref<String> attribute = OpenXMLHelper::StringFromRealForAttribute(value);
        for (const String* text : { percentage.get(), angle.get(), real.get(), attribute.get() }) {
            // An empty text would pass the character loop without a single check, so it is ruled
            // out first. The loop then excludes nan, inf and exponent forms such as 1e+300.
            ASSERT_FALSE(text->IsEmpty());
            for (char16_t c : text->View())
                EXPECT_TRUE((c >= u'0' && c <= u'9') || c == u'-' || c == u'.') << U8(text);
        }
    }
    // NaN has no nearest integer and is written as 0; values out of range go to the nearer int32
    // limit.
    EXPECT_EQ(OpenXMLHelper::StringFromPercentage(NAN)->View(), u"0");
    EXPECT_EQ(OpenXMLHelper::StringFromPercentage(1e300)->View(), u"2147483647");
    EXPECT_EQ(OpenXMLHelper::StringFromAngle(-1e300)->View(), u"-2147483648");
}

TEST(OpenXMLHelperTest, MediaNamesAndRelationshipsParts)
{
    struct Case {
        const char16_t* name;
        int32_t type;
    };
    const Case cases[] = {
        { u"a.JPG", 1 },
        { u"a.jpeg", 1 },
        { u"media/img3.PNG", 2 },
        { u"x.emf", 3 },
        { u"x.wmf", 4 },
        { u"x.pict", 5 },
        { u"x.dib", 6 },
        { u"x.tiff", 7 },
        { u"x.Gif", 8 },
        { u"x.tif", 0 },
        { u"jpg", 0 },
        { u"x.", 0 },
    };
    // The extension decides, and its case is ignored. It needs its dot: plain jpg gives 0, and so
    // does the empty extension of "x.". tiff is recognised, tif is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(xmltest::UTF8(c.name));
        EXPECT_EQ(OpenXMLHelper::ImageTypeFromFilename(S(c.name).get()), c.type);
    }
    // The formats use the same type numbers as the table above, where 2 is PNG. The view makes
    // this a comparison of text and not of addresses. 0 and 9 lie just outside the types 1 to 8
    // and give null.
    EXPECT_EQ(std::u16string_view(OpenXMLHelper::GetImageTypeMediaFormat(2)), u"media/img%d.png");
    EXPECT_EQ(OpenXMLHelper::GetImageTypeMediaFormat(0), nullptr);
    EXPECT_EQ(OpenXMLHelper::GetImageTypeMediaFormat(9), nullptr);
    // The second argument fills the %d of the format, so type 1 with number 11 gives img11.jpeg. A
    // type without a format gives no name.
    EXPECT_EQ(OpenXMLHelper::MediaNameForImageType(1, 11)->View(), u"media/img11.jpeg");
    EXPECT_FALSE(OpenXMLHelper::MediaNameForImageType(-1, 1));
    // _rels goes between the folder and the file name, and .rels is appended. With no slash there
    // is no folder, so the result starts with _rels.
    EXPECT_EQ(
        OpenXMLHelper::RelTargetFromTarget(S(u"/word/document.xml").get())->View(), u"/word/_rels/document.xml.rels");
    EXPECT_EQ(OpenXMLHelper::RelTargetFromTarget(S(u"theme1.xml").get())->View(), u"_rels/theme1.xml.rels");
}

TEST(OpenXMLHelperTest, ValuesWrittenIntoAttributesAreEscaped)
{
    Ref<XMLDocument> document = xmltest::MustParse(u"<r/>");
    XMLTag* root = document->GetRootTag();
    // Written raw, the ampersand, quotes and angle brackets would break the markup. The test
    // parses the output again and compares values, so it does not depend on how each character is
    // escaped.
    OpenXMLHelper::SetAttributeValue(root, KSTR("Target"), S(u"a&b<\"c\">").get());
    OpenXMLHelper::AddPropertyXMLTag(root, KSTR("Company"), S(u"R&D <x>").get());
    std::string written = xmltest::Write(*root);
    RefPtr<XMLDocument> back = xmltest::Parse(String::CreateFromUTF8(written)->View());
    ASSERT_TRUE(back) << written;
    EXPECT_EQ(back->GetRootTag()->GetUnquotedAttributeValue(KSTR("Target"))->View(), u"a&b<\"c\">");
    EXPECT_EQ(back->GetRootTag()->GetSubTag(0)->GetCText(true)->View(), u"R&D <x>");
}

TEST(OpenXMLHelperTest, SubTagToggles)
{
    Ref<XMLDocument> document = xmltest::MustParse(u"<w:rPr xmlns:w='u'><w:b w:val='0'/></w:rPr>");
    XMLTag* root = document->GetRootTag();
    // True is expressed by the bare element, so w:b loses its w:val='0'. False needs the explicit
    // w:val="0", also when the element has to be created first, as w:i is here.
    OpenXMLHelper::SetSubTagBool(root, KSTR("w:b"), true);
    OpenXMLHelper::SetSubTagBool(root, KSTR("w:i"), false);
    EXPECT_EQ(xmltest::Write(*root), "<w:rPr xmlns:w='u'><w:b/><w:i w:val=\"0\"/></w:rPr>");
}

TEST(OpenXMLHelperTest, DeclarationAndPropertyParts)
{
    Ref<XMLDocument> app = OpenXMLHelper::SetupDocPropsApp();
    EXPECT_EQ(xmltest::Write(*app->GetHeaderTag()), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    // The version is read back by the same function that reads other documents' parts, so the new
    // part has to use the namespace and element name GetAppVersion looks for.
    EXPECT_DOUBLE_EQ(OpenXMLHelper::GetAppVersion(app.get()), 3.5);
    XMLTag* root = app->GetRootTag();
    ASSERT_EQ(root->GetSubTagCount(), 16u);
    EXPECT_EQ(root->GetSubTag(0)->NameView(), u"Template");
    EXPECT_EQ(root->GetSubTag(5)->GetCTextNow(false)->View(), u"Kelmo");

    // A leap day with single-digit hour, minute and second: the text below has to show 02-29 and
    // pad the time to 08:05:09.
    RefPtr<Date> when = MobileHelperDates::CreateDate(2024, 2, 29, 8, 5, 9);
    Ref<XMLDocument> core = OpenXMLHelper::SetupDocPropsCore(when.get());
    XMLTag* created = core->GetRootTag()->GetSubTag(3);
    EXPECT_EQ(created->NameView(), u"dcterms:created");
    EXPECT_EQ(created->GetCTextNow(false)->View(), u"2024-02-29T08:05:09Z");
    EXPECT_EQ(created->GetUnquotedAttributeValue(KSTR("xsi:type"))->View(), u"dcterms:W3CDTF");
    // Without a date: now, not a fixed date.
    Ref<XMLDocument> fresh = OpenXMLHelper::SetupDocPropsCore();
    // Index 4 is the child after dcterms:created and holds a date text too.
    Ref<String> stamp = fresh->GetRootTag()->GetSubTag(4)->GetCTextNow(false);
    EXPECT_NEAR(OpenXMLHelper::DateFromString(stamp.get())->SecondsSince1970(), Date::Now()->SecondsSince1970(), 5);
}

TEST(OpenXMLHelperTest, AppVersionOfExtendedProperties)
{
    struct Case {
        const char16_t* xml;
        double version;
    };
    const Case cases[] = {
        { u"<Properties xmlns='http://schemas.openxmlformats.org/officeDocument/2006/extended-properties'>"
          u"<AppVersion>14.0000</AppVersion></Properties>",
            14 },
        { u"<ep:Properties xmlns:ep='http://schemas.openxmlformats.org/officeDocument/2006/extended-properties'>"
          u"<ep:AppVersion>12.0000</ep:AppVersion></ep:Properties>",
            12 },
        { u"<Properties xmlns='http://schemas.openxmlformats.org/officeDocument/2006/extended-properties'>"
          u"<Pages>1</Pages></Properties>",
            0 },
        { u"<Properties xmlns='http://schemas.openxmlformats.org/officeDocument/2006/extended-properties'>"
          u"<AppVersion/></Properties>",
            0 },
        { u"<Properties><AppVersion>14.0</AppVersion></Properties>", 0 },
    };
    // The element has to lie in the extended-properties namespace; a default declaration and the
    // ep prefix serve equally, while the last case has no namespace and gives 0. A missing or
    // empty AppVersion gives 0 too, so a caller cannot tell these cases apart by the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(xmltest::UTF8(c.xml));
        Ref<XMLDocument> document = xmltest::MustParse(c.xml);
        EXPECT_DOUBLE_EQ(OpenXMLHelper::GetAppVersion(document.get()), c.version);
    }
    EXPECT_EQ(OpenXMLHelper::GetAppVersion(nullptr), 0);
}

// The markup-compatibility elements are found under any prefix, and new ones
// take the part's own.
TEST(OpenXMLHelperTest, AlternateContentUnderAnyPrefix)
{
    // The same content twice. The first document binds w and mc at the root; the second uses a
    // default namespace and binds ns0 on the block itself, so that prefix is unknown until a
    // look-up enters the block. The n values tell the leaves apart: 1 is in the Choice, 2 and 3
    // are in the Fallback.
    const char16_t* xmls[] = {
        u"<w:r xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
        u"xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'>"
        u"<mc:AlternateContent><mc:Choice Requires='wps'><w:drawing n='1'/></mc:Choice>"
        u"<mc:Fallback><w:pict n='2'/><w:drawing n='3'/></mc:Fallback></mc:AlternateContent></w:r>",
        u"<r xmlns='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>"
        u"<ns0:AlternateContent xmlns:ns0='http://schemas.openxmlformats.org/markup-compatibility/2006'>"
        u"<ns0:Choice Requires='wps'><drawing n='1'/></ns0:Choice>"
        u"<ns0:Fallback><pict n='2'/><drawing n='3'/></ns0:Fallback></ns0:AlternateContent></r>",
    };
    constexpr std::u16string_view kW = OpenXMLNamespaces::kWordprocessingML;
    for (const char16_t* xml : xmls) {
        SCOPED_TRACE(xmltest::UTF8(xml));
        Ref<XMLDocument> document = xmltest::MustParse(xml);
        XMLTag* root = document->GetRootTag();
        XMLNamespaceScope scope;
        scope.Enter(*root);
        // With a Requires value the child comes from the matching Choice, here n=1; with null it
        // comes from the Fallback, where the drawing is n=3.
        XMLTag* chosen = OpenXMLHelper::FindAlternateContentChildTag(scope, root, kW, u"drawing", KSTR("wps"));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->GetUnquotedAttributeValue(KSTR("n"))->View(), u"1");
        XMLTag* fallback = OpenXMLHelper::FindAlternateContentChildTag(scope, root, kW, u"drawing", nullptr);
        ASSERT_TRUE(fallback);
        EXPECT_EQ(fallback->GetUnquotedAttributeValue(KSTR("n"))->View(), u"3");
        // The root has no direct pict, so the look-up goes on to the Fallback and finds n=2.
        XMLTag* orFallback = OpenXMLHelper::FindSubTagOrFallback(scope, root, kW, u"pict");
        ASSERT_TRUE(orFallback);
        EXPECT_EQ(orFallback->GetUnquotedAttributeValue(KSTR("n"))->View(), u"2");
        // Look-ups may enter elements below the root but have to leave them again. A level left
        // behind would let later names resolve with declarations that do not apply.
        EXPECT_EQ(scope.Depth(), 1u);

        // The drawing takes the place of the whole block under the root. The block leaves the
        // tree, so the pointers found in it above are not used from here on.
        XMLTag* plain = OpenXMLHelper::ReplaceAlternateContentChildTag(scope, root, kW, u"drawing");
        ASSERT_TRUE(plain);
        EXPECT_EQ(root->GetSubTagCount(), 1u);
        EXPECT_EQ(root->GetSubTag(0), plain);
        EXPECT_TRUE(scope.NameIs(*plain, kW, u"drawing"));
        // No block is left, so a second call answers null.
        EXPECT_FALSE(OpenXMLHelper::ReplaceAlternateContentChildTag(scope, root, kW, u"drawing"));

        ObjectRef second;
        // The call gives back two elements: the one in the Choice as its result and the one in the
        // Fallback through second, as the look-ups below confirm. The prefix w is passed for both
        // documents, though the second does not bind it at its root, so NameIs checks that the
        // name resolves all the same.
        XMLTag* made = OpenXMLHelper::CreateAlternateContentChildTag(scope, root, 0, kW, u"w", u"pict", u"v", second);
        ASSERT_TRUE(made);
        EXPECT_TRUE(scope.NameIs(*made, kW, u"pict"));
        // The new block reads back through the same look-ups.
        EXPECT_EQ(OpenXMLHelper::FindAlternateContentChildTag(scope, root, kW, u"pict", KSTR("v")), made);
        EXPECT_EQ(OpenXMLHelper::FindSubTagOrFallback(scope, root, kW, u"pict"), second.Object());
    }
    // A direct child wins over a block.
    Ref<XMLDocument> document = xmltest::MustParse(xmls[0]);
    XMLTag* root = document->GetRootTag();
    // The block is still there with its own pict in the Fallback, so the pointer comparison below
    // shows which of the two is found.
    XMLTag* direct = root->CreateSubTag(KSTR("w:pict"), false);
    XMLNamespaceScope scope;
    scope.Enter(*root);
    EXPECT_EQ(OpenXMLHelper::FindSubTagOrFallback(scope, root, kW, u"pict"), direct);
}

} // namespace
} // namespace kelmo
