// Reading a PPTX package into a presentation: slide size, hidden slides,
// backgrounds through the parent parts, fields and breaks in text bodies,
// notes, hostile packages, and a read that leaves the package as it was.

#include "PPTXTestSupport.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationHyperlink.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace kelmo {
namespace {

using namespace pptxtest;

// The DrawingML namespace. Root binds it to the prefix a:, beside p: and r:, so the XML in the
// tests below can use those prefixes without declaring them. XML compares namespaces as plain
// strings, so a changed character here would turn the a: elements into unknown ones.
constexpr const char* kA = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Overwrites the body of the first entry with this name, in its place, or appends a new entry when
// there is none. Replacing rather than appending keeps the package from holding two parts of one
// name, so a test can call MakeDeck for a complete deck and then swap in just the parts it is
// about.
void Put(Entries& entries, const std::string& name, const std::string& text)
{
    for (auto& [entry, body] : entries) {
        if (entry == name) {
            body = text;
            return;
        }
    }
    entries.push_back({ name, text });
}

// Wraps inner in a p: root element that declares the three prefixes. The attributes string is
// pasted straight after the last declaration, so it must start with its own space, as in "
// show=\"0\"", or be empty. Neither string is escaped; callers pass finished XML.
std::string Root(const std::string& element, const std::string& attributes, const std::string& inner)
{
    return std::string(kDecl) + "<p:" + element + " xmlns:a=\"" + kA + "\" xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR
        + "\"" + attributes + ">" + inner + "</p:" + element + ">";
}

// Zips the entries and reads them back through the public entry point, without UI info and
// therefore without a password. A failed read comes back as null, which is why callers assert the
// result before they use it.
RefPtr<PresentationDocument> Read(const Entries& entries, ErrorOb* error = nullptr)
{
    Ref<Data> bytes = MakeZip(entries);
    return PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error, nullptr);
}

// The runs' texts of every paragraph of the slide's first text object.
std::vector<std::vector<std::u16string>> RunsOf(Slide& slide)
{
    // The cast chain below stops at the first link that fails and leaves section null, so the loop
    // does not run and the result is empty. That differs from a slide whose text has one empty
    // paragraph, which gives one empty inner list. Tests tell the two apart by asserting the size
    // first.
    std::vector<std::vector<std::u16string>> paragraphs;
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.GetObjects()->GetObjectAtIndex(0));
    RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        std::vector<std::u16string> runs;
        // An object that is no paragraph skips this loop but still adds an empty list, and a run
        // without text adds an empty string. Indexes in the result therefore stay the same as
        // indexes in the document.
        for (uint32_t r = 0; paragraph && r < paragraph->GetObjectCount(); ++r) {
            auto* run = DynamicCast<TextRun>(paragraph->GetObject(r));
            runs.emplace_back(run && run->GetText_() ? run->GetText_()->View() : u"");
        }
        paragraphs.push_back(runs);
    }
    return paragraphs;
}

// A deck whose presentation and master name one theme part.
DeckSpec ThemedDeckSpec()
{
    // The spec adds the relationship and the content type, but the tests that use it still Put the
    // theme's XML and a slideMaster1.xml.rels that names the theme. rId5 has to stay clear of the
    // ids used elsewhere in the presentation's relationships, such as rId1 for the master and
    // rId11 onward for slides.
    DeckSpec spec { .slideIds = { "256" } };
    spec.extraRelationships
        = std::string("<Relationship Id=\"rId5\" Type=\"") + kR + "/theme\" Target=\"theme/theme1.xml\"/>";
    spec.extraContentTypes = R"(<Override PartName="/ppt/theme/theme1.xml" )"
                             R"(ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>)";
    return spec;
}

// Sizes in the file are in EMU, 914400 to the inch: 9144000 / 914400 = 10 and 6858000 / 914400 =
// 7.5. The row with 12192000 is the one whose width, about 13.33, differs from the default, so it
// shows that the element is read at all. The rows after it show that zero, negative, huge,
// non-numeric and missing values end at 10 by 7.5.
TEST(PPTXReader, SlideSizeFromThePresentationPart)
{
    struct Case {
        const char* sldSz;
        double width, height;
    } cases[] = {
        { "", 10, 7.5 },
        { R"(<p:sldSz cx="9144000" cy="6858000"/>)", 10, 7.5 },
        { R"(<p:sldSz cx="12192000" cy="6858000" type="custom"/>)", 12192000 / 914400.0, 7.5 },
        // Outside what a slide can measure: the default stays.
        { R"(<p:sldSz cx="0" cy="0"/>)", 10, 7.5 },
        { R"(<p:sldSz cx="-9144000" cy="6858000"/>)", 10, 7.5 },
        { R"(<p:sldSz cx="1000000000000" cy="6858000"/>)", 10, 7.5 },
        { R"(<p:sldSz cx="x" cy="6858000"/>)", 10, 7.5 },
        { R"(<p:sldSz cx="9144000"/>)", 10, 7.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sldSz);
        Entries deck = MakeDeck({ .slideIds = { "256" } });
        // Put replaces the whole part, so the master and slide lists have to be written again
        // around the size. Their r:id values must match the relationships MakeDeck wrote: rId1 for
        // the master, rId11 for the first slide.
        Put(deck, "ppt/presentation.xml",
            Root("presentation", "",
                R"(<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>)"
                R"(<p:sldIdLst><p:sldId id="256" r:id="rId11"/></p:sldIdLst>)"
                    + std::string(c.sldSz)));
        RefPtr<PresentationDocument> presentation = Read(deck);
        ASSERT_TRUE(presentation);
        EXPECT_DOUBLE_EQ(presentation->GetSlideWidth(), c.width);
        EXPECT_DOUBLE_EQ(presentation->GetSlideHeight(), c.height);
    }
}

// A slide is hidden when show holds a word for false: 0, off, false, no or f, with FALSE showing
// that capitals are accepted too. A missing attribute and an unknown word such as "maybe" leave
// the slide visible, so a damaged value does not make a slide vanish.
TEST(PPTXReader, ShowAttributeHidesSlides)
{
    struct Case {
        const char* show;
        bool hidden;
    } cases[] = { { nullptr, false }, { "0", true }, { "off", true }, { "false", true }, { "FALSE", true },
        { "no", true }, { "f", true }, { "yes", false }, { "1", false }, { "true", false }, { "maybe", false } };
    // One deck carries the whole table, one slide a row, so the row index is also the slide index.
    // Ids run from 256, the smallest the format allows, to 266 for the eleven rows.
    std::vector<std::string> ids;
    for (size_t i = 0; i < std::size(cases); ++i)
        ids.push_back(std::to_string(256 + i));
    Entries deck = MakeDeck({ .slideIds = ids });
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A null row writes no attribute at all, which is a different case from an attribute with
        // a false or unknown value. The part names count from 1 while the table counts from 0,
        // hence i + 1 below.
        std::string attribute = cases[i].show ? std::string(" show=\"") + cases[i].show + "\"" : "";
        Put(deck, "ppt/slides/slide" + std::to_string(i + 1) + ".xml", Root("sld", attribute, "<p:cSld/>"));
    }
    RefPtr<PresentationDocument> presentation = Read(deck);
    ASSERT_TRUE(presentation);
    // Hidden slides still count as slides. If the reader dropped them, the lookups by index below
    // would compare the wrong rows.
    ASSERT_EQ(presentation->GetSlideCount(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(presentation->FindSlideByIndex(i)->GetHidden(), cases[i].hidden)
            << (cases[i].show ? cases[i].show : "(none)");
}

// The list names rId13, rId11 and rId12, which are the parts slide3, slide1 and slide2, so the
// presentation must come out in that order. The numeric ids 300, 256 and 301 are deliberately out
// of step with both the list and the part numbers, which shows that sorting by id would be wrong
// as well.
TEST(PPTXReader, SlidesFollowTheSlideListNotTheRelationships)
{
    Entries deck = MakeDeck({ .slideIds = { "256", "257", "258" } });
    Put(deck, "ppt/presentation.xml",
        Root("presentation", "",
            R"(<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>)"
            R"(<p:sldIdLst><p:sldId id="300" r:id="rId13"/><p:sldId id="256" r:id="rId11"/>)"
            R"(<p:sldId id="301" r:id="rId12"/></p:sldIdLst>)"));
    RefPtr<PresentationDocument> presentation = Read(deck);
    ASSERT_TRUE(presentation);
    ASSERT_EQ(presentation->GetSlideCount(), 3u);
    // The text in each of MakeDeck's slides carries the number of its part, so it identifies which
    // part was read at each position.
    const char16_t* expected[] = { u"Slide 3", u"Slide 1", u"Slide 2" };
    for (uint32_t i = 0; i < 3; ++i) {
        auto runs = RunsOf(*presentation->FindSlideByIndex(i));
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], std::vector<std::u16string> { expected[i] });
    }
}

// The search goes from the slide to its layout and then to the master, and the first part with a
// background wins. The four rows remove one candidate at a time from the near end: 112233, then
// 445566, then 778899, then none. The check is made on the slide itself even when the fill was
// written in a parent part.
TEST(PPTXReader, BackgroundComesFromTheNearestPartThatHasOne)
{
    // Builds a complete background element with a fixed colour, so the result does not depend on a
    // theme or a colour map. An empty string in the table leaves the element out of that part
    // altogether.
    auto solid = [](const char* rgb) {
        return std::string("<p:bg><p:bgPr><a:solidFill><a:srgbClr val=\"") + rgb
            + "\"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>";
    };
    struct Case {
        std::string slide, layout, master;
        // Zero doubles as the mark for "none", so black cannot be used as an expected colour in
        // this table.
        uint32_t rgb; // 0: no background
    } cases[] = {
        { solid("112233"), solid("445566"), solid("778899"), 0x112233 },
        { "", solid("445566"), solid("778899"), 0x445566 },
        { "", "", solid("778899"), 0x778899 },
        { "", "", "", 0 },
    };
    for (const Case& c : cases) {
        Entries deck = MakeDeck({ .slideIds = { "256" } });
        Put(deck, "ppt/slides/slide1.xml", Root("sld", "", "<p:cSld>" + c.slide + "<p:spTree/></p:cSld>"));
        Put(deck, "ppt/slideLayouts/slideLayout1.xml",
            Root("sldLayout", "", "<p:cSld>" + c.layout + "<p:spTree/></p:cSld>"));
        // The rewritten master must repeat the layout list with rId1. The chain from slide to
        // layout to master is what this test walks, and the colour map keeps the part complete.
        Put(deck, "ppt/slideMasters/slideMaster1.xml",
            Root("sldMaster", "",
                "<p:cSld>" + c.master
                    + R"(<p:spTree/></p:cSld><p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)"
                      R"(<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst>)"));
        RefPtr<PresentationDocument> presentation = Read(deck);
        ASSERT_TRUE(presentation);
        KelmoFillStyle* fill = presentation->FindSlideByIndex(0)->GetOwnBackground_();
        // With no background in the three parts, the slide must have no fill object at all. The
        // next test shows a different outcome for a reference that is present but names nothing: a
        // fill that is not solid.
        if (!c.rgb) {
            EXPECT_EQ(fill, nullptr);
            continue;
        }
        ASSERT_NE(fill, nullptr) << std::hex << c.rgb;
        EXPECT_EQ(fill->GetFillType(), KelmoFillStyle::kFillSolid);
        // The colour value holds red, green and blue above a low byte that is shifted out here, so
        // a value of 0x112233 followed by that byte compares equal to 0x112233.
        EXPECT_EQ(fill->GetColor_() >> 8, c.rgb);
    }
}

// An idx from 1001 counts through the theme's background fills, so 1001 is the first (123456) and
// 1002 the second (ABCDEF). Smaller numbers from 1 count through the ordinary fill list, where 1
// is 0000FF. 0 and 1000 name no fill, 1003 is one past the two that exist, and 2147483648 and -1
// test numbers that a signed 32-bit index could not hold or could not use.
TEST(PPTXReader, BackgroundReferencesNameTheThemesBackgroundFills)
{
    struct Case {
        const char* idx;
        uint32_t rgb; // 0: no solid colour
    } cases[] = { { "1001", 0x123456 }, { "1002", 0xABCDEF }, { "1", 0x0000FF }, { "1000", 0 }, { "0", 0 },
        { "1003", 0 }, { "2147483648", 0 }, { "-1", 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idx);
        Entries deck = MakeDeck(ThemedDeckSpec());
        // The three fills have fixed colours that differ from one another, so the colour read back
        // tells which list and which position was used. None of them refers to the placeholder
        // colour, so the FEDCBA inside the slide's reference must not appear in a result.
        Put(deck, "ppt/theme/theme1.xml",
            std::string(kDecl) + "<a:theme xmlns:a=\"" + kA
                + "\" name=\"t\"><a:themeElements><a:fmtScheme name=\"f\">"
                  "<a:fillStyleLst><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></a:fillStyleLst>"
                  "<a:bgFillStyleLst><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill>"
                  "<a:solidFill><a:srgbClr val=\"ABCDEF\"/></a:solidFill></a:bgFillStyleLst>"
                  "</a:fmtScheme></a:themeElements></a:theme>");
        // The replaced file has to keep rId1 for the layout, because the master's layout list
        // refers to it. rId2 adds the link by which the theme can be found from the master.
        Put(deck, "ppt/slideMasters/_rels/slideMaster1.xml.rels",
            std::string(kDecl)
                + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                + "<Relationship Id=\"rId1\" Type=\"" + kR
                + "/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>" + "<Relationship Id=\"rId2\" Type=\""
                + kR + "/theme\" Target=\"../theme/theme1.xml\"/></Relationships>");
        Put(deck, "ppt/slides/slide1.xml",
            Root("sld", "",
                std::string("<p:cSld><p:bg><p:bgRef idx=\"") + c.idx
                    + "\"><a:srgbClr val=\"FEDCBA\"/></p:bgRef></p:bg><p:spTree/></p:cSld>"));
        RefPtr<PresentationDocument> presentation = Read(deck);
        ASSERT_TRUE(presentation);
        KelmoFillStyle* fill = presentation->FindSlideByIndex(0)->GetOwnBackground_();
        // A fill object is expected in each row, including those with a useless index. A reference
        // that resolves to nothing is thus told from a slide that has no background, and only the
        // kind of the fill is checked further down.
        ASSERT_NE(fill, nullptr);
        if (c.rgb) {
            EXPECT_EQ(fill->GetFillType(), KelmoFillStyle::kFillSolid);
            EXPECT_EQ(fill->GetColor_() >> 8, c.rgb);
        } else {
            EXPECT_NE(fill->GetFillType(), KelmoFillStyle::kFillSolid);
        }
    }
}

// Calls the formatter directly, without a package, so a row can set language and time freely. In
// these rows en-GB puts the day first with leading zeros and a four-digit year, while the short
// en-US form has neither: 05/03/2024 against 3/5/24. A plain "datetime" gives the same text as
// datetime1.
TEST(PPTXReader, DateFieldForms)
{
    // Weekdays count from Sunday as 1, so 3 is Tuesday, which 5 March 2024 was. The copies made
    // below keep that number. For y2005 it does not fit the calendar, which does no harm while the
    // rows that use it print no weekday; a row that does would need its own value.
    DateComponents march5 { .year = 2024, .month = 3, .day = 5, .hour = 9, .minute = 4, .second = 7, .weekday = 3 };
    // The three times cover the turns of a twelve-hour clock: 00:07 must read 12:07 AM, 12:30 must
    // stay 12:30 PM, and 13:05 must read 1:05 PM. Reducing the hour modulo 12 without handling 0
    // would print 0:07 and 0:30.
    DateComponents midnight = march5;
    midnight.hour = 0;
    midnight.minute = 7;
    DateComponents afternoon = march5;
    afternoon.hour = 13;
    afternoon.minute = 5;
    DateComponents noon = march5;
    noon.hour = 12;
    noon.minute = 30;
    DateComponents y2005 = march5;
    y2005.year = 2005;
    struct Case {
        // The name as it stands in the file's type attribute. The rows at the end of the table
        // show that a name has to match exactly: datetime14 lies beyond the known forms, and
        // datetime01 is not taken for datetime1.
        const char16_t* type;
        const char16_t* lang;
        DateComponents when;
        const char16_t* text; // null: the stored text stays
    } cases[] = {
        { u"datetime1", u"en-GB", march5, u"05/03/2024" },
        { u"datetime1", u"en-US", march5, u"3/5/24" },
        { u"datetime1", u"fr-FR", march5, nullptr },
        { u"datetime", u"en-US", march5, u"3/5/24" },
        { u"datetime2", u"en-US", march5, u"Tuesday, March 5, 2024" },
        { u"datetime2", u"en-GB", march5, u"Tuesday, 5 March 2024" },
        { u"datetime3", u"en-GB", march5, u"5 March, 2024" },
        { u"datetime4", u"en-US", march5, u"March 5, 2024" },
        { u"datetime5", u"en-US", march5, u"5-Mar-24" },
        // A year in the first decade of a century keeps two digits.
        { u"datetime5", u"en-US", y2005, u"5-Mar-05" },
        { u"datetime1", u"en-US", y2005, u"3/5/05" },
        { u"datetime7", u"en-GB", march5, u"Mar-24" },
        { u"datetime8", u"en-US", midnight, u"3/5/24 12:07 AM" },
        { u"datetime8", u"en-US", noon, u"3/5/24 12:30 PM" },
        { u"datetime8", u"en-GB", midnight, u"05/03/2024 00:07" },
        { u"datetime9", u"en-GB", march5, u"05/03/2024 09:04:07" },
        { u"datetime10", u"en-US", afternoon, u"13:05" },
        { u"datetime12", u"en-GB", afternoon, u"1:05 p.m." },
        { u"datetime12", u"en-US", afternoon, u"1:05 PM" },
        { u"datetime13", u"en-US", midnight, u"12:07:07 AM" },
        { u"slidenum", u"en-US", march5, nullptr },
        { u"datetime14", u"en-US", march5, nullptr },
        { u"datetime01", u"en-US", march5, nullptr },
        { u"", u"en-US", march5, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.type)->UTF8() + " " + String::Create(c.lang)->UTF8());
        // Both names are first turned into codes and the codes then select the form. Names that
        // are not recognised, such as fr-FR or slidenum, raise no error on the way; they show up
        // as a null text at the end, which tells the reader to keep what the file stored.
        RefPtr<String> text = PPTXReaderWriter::GetDateTimeStringFromFieldTypeAndLanguageCode(
            PPTXReaderWriter::GetFieldTypeFromFieldTypeName(c.type),
            PPTXReaderWriter::GetLanguageCodeFromLanguageName(c.lang), c.when);
        if (!c.text)
            EXPECT_FALSE(text);
        else
            EXPECT_EQ(text ? std::u16string(text->View()) : u"<none>", std::u16string(c.text));
    }
}

// Covers the same date forms as the table above, but through a whole read, where the time is the
// current one. The clock is fixed first, because the expected texts name a date.
TEST(PPTXReader, FieldsAndBreaksInSlideText)
{
    DateComponents when { .year = 2024, .month = 3, .day = 5, .hour = 10, .minute = 0, .second = 0 };
    std::optional<double> instant = Calendar(false).Instant(when);
    ASSERT_TRUE(instant);
    // The fixed time must be in place before Read, since the date fields are turned into text
    // while the package is read.
    Date::SetFixedNowForTesting(*instant);
    Entries deck = MakeDeck({ .slideIds = { "256" } });
    // The first paragraph has a break between two runs, the second has four fields that store
    // texts of their own, and the third is an empty element. The stored date 01/01/2000 differs
    // from the fixed date, so it is plain from the result whether a field was computed or kept.
    Put(deck, "ppt/slides/slide1.xml",
        Root("sld", "",
            "<p:cSld><p:spTree><p:sp><p:txBody><a:bodyPr/>"
            "<a:p><a:r><a:t>one</a:t></a:r><a:br/><a:r><a:t>two</a:t></a:r></a:p>"
            R"(<a:p><a:fld type="datetime1"><a:rPr lang="en-GB"/><a:t>01/01/2000</a:t></a:fld>)"
            R"(<a:fld type="datetime1"><a:rPr lang="en-US"/><a:t>01/01/2000</a:t></a:fld>)"
            R"(<a:fld type="datetime1"><a:rPr lang="de-DE"/><a:t>01/01/2000</a:t></a:fld>)"
            R"(<a:fld type="slidenum"><a:rPr lang="en-US"/><a:t>7</a:t></a:fld></a:p>)"
            "<a:p/></p:txBody></p:sp></p:spTree></p:cSld>"));
    RefPtr<PresentationDocument> presentation = Read(deck);
    // The fixed time is taken back before the first assertion after the read. ASSERT_TRUE leaves
    // the function when it fails, and the clock would then stay fixed for tests that run later in
    // the same process.
    Date::SetFixedNowForTesting(std::nan(""));
    ASSERT_TRUE(presentation);
    auto runs = RunsOf(*presentation->FindSlideByIndex(0));
    ASSERT_EQ(runs.size(), 3u);
    // A break becomes a run of its own that holds U+2028, the Unicode line separator, so the
    // paragraph has three runs and is not split in two.
    EXPECT_EQ(runs[0], (std::vector<std::u16string> { u"one", u"\u2028", u"two" }));
    // The British and American fields show the fixed date in their own forms. The German one keeps
    // its stored text because there are no forms for that language, and the slide number keeps its
    // stored 7.
    EXPECT_EQ(runs[1], (std::vector<std::u16string> { u"05/03/2024", u"3/5/24", u"01/01/2000", u"7" }));
    EXPECT_TRUE(runs[2].empty());
}

// Follows the character properties of four kinds of run: a link with no formatting of its own, a
// link that overrides underline and colour, a plain run, and the end-of-paragraph properties,
// which become an empty run after the others.
TEST(PPTXReader, LinkRunsAndParagraphEnds)
{
    Entries deck = MakeDeck(ThemedDeckSpec());
    // The scheme gives hlink a colour that no other slot shares, so finding 0563C1 on a run shows
    // that it came from the link slot and not from a text or accent colour.
    Put(deck, "ppt/theme/theme1.xml",
        std::string(kDecl) + "<a:theme xmlns:a=\"" + kA
            + "\" name=\"t\"><a:themeElements><a:clrScheme name=\"c\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1>"
              "<a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"000000\"/></a:dk2>"
              "<a:lt2><a:srgbClr val=\"FFFFFF\"/></a:lt2><a:accent1><a:srgbClr val=\"111111\"/></a:accent1>"
              "<a:accent2><a:srgbClr val=\"222222\"/></a:accent2><a:accent3><a:srgbClr val=\"333333\"/></a:accent3>"
              "<a:accent4><a:srgbClr val=\"444444\"/></a:accent4><a:accent5><a:srgbClr val=\"555555\"/></a:accent5>"
              "<a:accent6><a:srgbClr val=\"666666\"/></a:accent6><a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink>"
              "<a:folHlink><a:srgbClr val=\"777777\"/></a:folHlink></a:clrScheme></a:themeElements></a:theme>");
    Put(deck, "ppt/slideMasters/_rels/slideMaster1.xml.rels",
        std::string(kDecl) + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            + "<Relationship Id=\"rId1\" Type=\"" + kR + "/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
            + "<Relationship Id=\"rId2\" Type=\"" + kR + "/theme\" Target=\"../theme/theme1.xml\"/></Relationships>");
    // The links have an empty r:id, so they lead nowhere, yet the element alone must be enough to
    // give a run its link look. The second run's u="none" and red fill are its own properties and
    // must win over that look.
    Put(deck, "ppt/slides/slide1.xml",
        Root("sld", "",
            "<p:cSld><p:spTree><p:sp><p:txBody><a:p>"
            R"(<a:r><a:rPr><a:hlinkClick r:id=""/></a:rPr><a:t>link</a:t></a:r>)"
            R"(<a:r><a:rPr u="none"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:hlinkClick r:id=""/></a:rPr><a:t>own</a:t></a:r>)"
            R"(<a:r><a:t>plain</a:t></a:r><a:endParaRPr sz="2400"/></a:p></p:txBody></p:sp></p:spTree></p:cSld>)"));
    RefPtr<PresentationDocument> presentation = Read(deck);
    ASSERT_TRUE(presentation);
    auto* shape
        = DynamicCast<KelmoGraphicObjectBase>(presentation->FindSlideByIndex(0)->GetObjects()->GetObjectAtIndex(0));
    ASSERT_TRUE(shape);
    RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    auto* paragraph = section ? DynamicCast<Paragraph1>(section->GetObject(0)) : nullptr;
    ASSERT_TRUE(paragraph);
    // Three text runs plus the one made from endParaRPr. The count is asserted because the indexes
    // used below depend on it.
    ASSERT_EQ(paragraph->GetObjectCount(), 4u);
    // The cast result is used without a check, so the index must name a text run. The style itself
    // may be null, which the plain run's check allows for.
    auto style = [&](uint32_t index) { return DynamicCast<TextRun>(paragraph->GetObject(index))->GetCharacterStyle(); };
    // Filled in by each colour query below. The query's return value is checked too, as the
    // variable would otherwise still hold the colour of the run before it.
    uint32_t color = 0;
    ASSERT_TRUE(style(0));
    EXPECT_TRUE(style(0)->GetUnderline_());
    EXPECT_TRUE(style(0)->GetTextColorInternalEx(&color, false));
    EXPECT_EQ(color >> 8, 0x0563C1u);
    EXPECT_FALSE(style(1)->GetUnderline_());
    EXPECT_TRUE(style(1)->GetTextColorInternalEx(&color, false));
    EXPECT_EQ(color >> 8, 0xFF0000u);
    EXPECT_FALSE(style(2) && style(2)->GetUnderline_());
    // The end run has no characters but carries the size: sz counts hundredths of a point, so 2400
    // is 24.
    auto* end = DynamicCast<TextRun>(paragraph->GetObject(3));
    EXPECT_EQ(Text(end->GetText_()), "");
    ASSERT_TRUE(end->GetCharacterStyle());
    EXPECT_DOUBLE_EQ(end->GetCharacterStyle()->GetFontSize_(), 24);
    // The end run's properties are the mark's, which an empty paragraph's
    // line stands as tall as.
    ASSERT_TRUE(paragraph->GetInitialCharacterStyle());
    EXPECT_DOUBLE_EQ(paragraph->GetInitialCharacterStyle()->GetFontSize_(), 24);
}

// The link sits on the first slide and points to the fifth, which comes later in the slide list.
// The target has to be resolved to the right slide even though it follows the slide that holds the
// link.
TEST(PPTXReader, RunHyperlinksJumpToSlidesReadLater)
{
    Entries deck = MakeDeck({ .slideIds = { "256", "257", "258", "259", "260" } });
    // Replaces the relationships of slide 1, so the layout link has to be repeated as rId1. rId2
    // names a slide that exists, rId3 an external address, and rId4 a part that is not in the
    // deck.
    Put(deck, "ppt/slides/_rels/slide1.xml.rels",
        std::string(kDecl) + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            + "<Relationship Id=\"rId1\" Type=\"" + kR + "/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
            + "<Relationship Id=\"rId2\" Type=\"" + kR + "/slide\" Target=\"slide5.xml\"/>"
            + "<Relationship Id=\"rId3\" Type=\"" + kR
            + "/hyperlink\" Target=\"https://example.com/\" TargetMode=\"External\"/>"
            + "<Relationship Id=\"rId4\" Type=\"" + kR + "/slide\" Target=\"missing.xml\"/></Relationships>");
    // Each call makes one run with its own click element, so the position of a call in the XML
    // below is the index that link() takes.
    auto run = [](const std::string& click) { return "<a:r><a:rPr>" + click + "</a:rPr><a:t>x</a:t></a:r>"; };
    Put(deck, "ppt/slides/slide1.xml",
        Root("sld", "",
            "<p:cSld><p:spTree><p:sp><p:txBody><a:p>"
                + run(R"(<a:hlinkClick r:id="rId2" action="ppaction://hlinksldjump" tooltip="five"/>)")
                + run(R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=lastslide"/>)")
                + run(R"(<a:hlinkClick r:id="rId3"/>)")
                + run(R"(<a:hlinkClick r:id="rId4" action="ppaction://hlinksldjump"/>)")
                + run(R"(<a:hlinkClick r:id="rId2" action="ppaction://macro?name=x"/>)")
                + "</a:p></p:txBody></p:sp></p:spTree></p:cSld>"));
    RefPtr<PresentationDocument> presentation = Read(deck);
    ASSERT_TRUE(presentation);
    auto* shape
        = DynamicCast<KelmoGraphicObjectBase>(presentation->FindSlideByIndex(0)->GetObjects()->GetObjectAtIndex(0));
    ASSERT_TRUE(shape);
    RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    auto* paragraph = section ? DynamicCast<Paragraph1>(section->GetObject(0)) : nullptr;
    ASSERT_TRUE(paragraph);
    // At least five, because the checks below look at the first five runs and make no claim about
    // what follows them.
    ASSERT_GE(paragraph->GetObjectCount(), 5u);
    // Gives null when the run carries no PresentationHyperlink. The last two checks of the test
    // rely on that to show that no link was made.
    auto link = [&](uint32_t index) {
        return DynamicCast<PresentationHyperlink>(DynamicCast<TextRun>(paragraph->GetObject(index))->GetHyperlink());
    };
    ASSERT_TRUE(link(0));
    EXPECT_EQ(link(0)->GetType(), PresentationHyperlink::kTypeSlide);
    // Slide indexes count from 0, so slide5.xml, the fifth in the list, is 4. The relationship id
    // from the file is kept beside the resolved target, as the check on rId2 shows.
    EXPECT_EQ(link(0)->GetSlideIndex(*presentation), 4);
    EXPECT_EQ(Text(link(0)->GetScreenTip()), "five");
    EXPECT_EQ(Text(link(0)->GetSlidePPTXTargetId()), "rId2");
    // A jump named by its action needs no relationship: r:id is empty here and the link's type
    // alone says where it goes.
    ASSERT_TRUE(link(1));
    EXPECT_EQ(link(1)->GetType(), PresentationHyperlink::kTypeLastSlide);
    ASSERT_TRUE(link(2));
    EXPECT_EQ(link(2)->GetType(), PresentationHyperlink::kTypeURL);
    EXPECT_EQ(Text(link(2)->GetURL()), "https://example.com/");
    EXPECT_FALSE(link(3)); // a jump to a part that is no slide
    EXPECT_FALSE(link(4)); // an action of another kind
}

// There are nine levels, 0 to 8. A value above the range ends at 8, a negative one or one that is
// no number at 0. The row with 2147483648 matters because a signed 32-bit conversion that wraps
// would make it negative and give 0 in place of 8.
TEST(PPTXReader, ListLevelsAreClamped)
{
    struct Case {
        const char* lvl;
        int level;
    } cases[] = { { "0", 0 }, { "5", 5 }, { "-1", 0 }, { "9", 8 }, { "100", 8 }, { "x", 0 }, { "2147483648", 8 } };
    // The rows become paragraphs of one shape, so paragraph i belongs to row i. The size check
    // further down protects that pairing: a dropped paragraph would shift the later rows.
    std::string paragraphs;
    for (const Case& c : cases)
        paragraphs += std::string("<a:p><a:pPr lvl=\"") + c.lvl + "\"/><a:r><a:t>t</a:t></a:r></a:p>";
    Entries deck = MakeDeck({ .slideIds = { "256" } });
    Put(deck, "ppt/slides/slide1.xml",
        Root("sld", "", "<p:cSld><p:spTree><p:sp><p:txBody>" + paragraphs + "</p:txBody></p:sp></p:spTree></p:cSld>"));
    RefPtr<PresentationDocument> presentation = Read(deck);
    ASSERT_TRUE(presentation);
    auto* shape
        = DynamicCast<KelmoGraphicObjectBase>(presentation->FindSlideByIndex(0)->GetObjects()->GetObjectAtIndex(0));
    ASSERT_TRUE(shape);
    RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    ASSERT_TRUE(section);
    ASSERT_EQ(section->GetObjectCount(), std::size(cases));
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
        ASSERT_TRUE(style) << cases[i].lvl;
        EXPECT_EQ(static_cast<int>(style->GetListIndentLevel_()), cases[i].level) << cases[i].lvl;
    }
}

// Four sources set four different sizes, so the size of the first run says which one was used: 18
// from the presentation's defaults, 44 from the title style, 32 from the body style and 11 from
// the other style. A placeholder with an idx and no type is read as body text, so it gets 32.
TEST(PPTXReader, TextStylesComeFromTheMasterByShapeKind)
{
    // Makes a text style with one level. The attribute counts hundredths of a point, so a size of
    // 44 is written as 4400.
    auto level = [](const char* style, int size) {
        return std::string("<p:") + style + "><a:lvl1pPr><a:defRPr sz=\"" + std::to_string(size * 100)
            + "\"/></a:lvl1pPr></p:" + style + ">";
    };
    // nvPr holds the placeholder element, or nothing for a plain shape. cNvSpPr is pasted as
    // attributes and needs its leading space. The shape itself sets no size, so whatever the run
    // ends up with is inherited.
    auto shape = [](const std::string& nvPr, const std::string& cNvSpPr) {
        return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr" + cNvSpPr + "/><p:nvPr>" + nvPr
            + "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>";
    };
    struct Case {
        std::string shape;
        double size;
    } cases[] = {
        // A text box's or shape's text: the presentation's defaults, as
        // the peers lay it out (the master's other style only without them).
        { shape("", " txBox=\"1\""), 18 },
        { shape("", ""), 18 },
        { shape("<p:ph type=\"ftr\" idx=\"11\"/>", ""), 18 }, // the presentation's defaults
        { shape("<p:ph type=\"title\"/>", ""), 44 },
        { shape("<p:ph type=\"ctrTitle\"/>", ""), 44 },
        { shape("<p:ph idx=\"1\"/>", ""), 32 },
        { shape("<p:ph type=\"subTitle\" idx=\"1\"/>", ""), 32 },
        // The date and slide number: the other style, no body bullets.
        { shape("<p:ph type=\"dt\" idx=\"10\"/>", ""), 11 },
        { shape("<p:ph type=\"sldNum\" idx=\"12\"/>", ""), 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Entries deck = MakeDeck({ .slideIds = { "256" } });
        // Rewritten in full to add the default text style after the slide list. Without it the
        // plain shapes would have no 18 to find, and the case under test would be another one.
        Put(deck, "ppt/presentation.xml",
            Root("presentation", "",
                R"(<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>)"
                R"(<p:sldIdLst><p:sldId id="256" r:id="rId11"/></p:sldIdLst><p:defaultTextStyle>)"
                R"(<a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></p:defaultTextStyle>)"));
        Put(deck, "ppt/slideMasters/slideMaster1.xml",
            Root("sldMaster", "",
                R"(<p:cSld><p:spTree/></p:cSld><p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/>)"
                "</p:sldLayoutIdLst><p:txStyles>"
                    + level("titleStyle", 44) + level("bodyStyle", 32) + level("otherStyle", 11) + "</p:txStyles>"));
        Put(deck, "ppt/slides/slide1.xml", Root("sld", "", "<p:cSld><p:spTree>" + c.shape + "</p:spTree></p:cSld>"));
        RefPtr<PresentationDocument> presentation = Read(deck);
        ASSERT_TRUE(presentation);
        auto* object
            = DynamicCast<KelmoGraphicObjectBase>(presentation->FindSlideByIndex(0)->GetObjects()->GetObjectAtIndex(0));
        ASSERT_TRUE(object);
        RefPtr<KelmoDocumentObject> text = object->GetEmbeddedText(false);
        auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
        auto* paragraph = section ? DynamicCast<Paragraph1>(section->GetObject(0)) : nullptr;
        auto* run = paragraph ? DynamicCast<TextRun>(paragraph->GetObject(0)) : nullptr;
        ASSERT_TRUE(run && run->GetCharacterStyle());
        EXPECT_DOUBLE_EQ(run->GetCharacterStyle()->GetFontSize_(), c.size);
    }
}

// The text document of the slide's first shape, from a deck whose master
// body style, layout body placeholder and slide shape are the given XML.
struct ShapeText {
    // Holds the tree that the two raw pointers below point into. The reference to the text object
    // that ReadShapeText used is gone by the time it returns, so a caller must keep this struct
    // alive for as long as it uses document or paragraph.
    RefPtr<PresentationDocument> presentation;
    EmbeddedDocument* document = nullptr;
    Paragraph1* paragraph = nullptr;
};

// Reads a deck made from the three pieces of XML and walks down to the first paragraph. A step
// that fails leaves the fields after it null, so callers assert document and paragraph together
// before going on. An empty argument for the layout or the slide gives an empty shape tree.
ShapeText ReadShapeText(const std::string& bodyStyle, const std::string& layoutShapes, const std::string& slideShape)
{
    Entries deck = MakeDeck({ .slideIds = { "256" } });
    // An empty body style leaves out the whole txStyles element and does not write an empty one.
    // The tests of the default levels need a master that defines no levels at all.
    Put(deck, "ppt/slideMasters/slideMaster1.xml",
        Root("sldMaster", "",
            R"(<p:cSld><p:spTree/></p:cSld><p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/>)"
            "</p:sldLayoutIdLst>"
                + (bodyStyle.empty() ? "" : "<p:txStyles><p:bodyStyle>" + bodyStyle + "</p:bodyStyle></p:txStyles>")));
    Put(deck, "ppt/slideLayouts/slideLayout1.xml",
        Root("sldLayout", "", "<p:cSld><p:spTree>" + layoutShapes + "</p:spTree></p:cSld>"));
    Put(deck, "ppt/slides/slide1.xml", Root("sld", "", "<p:cSld><p:spTree>" + slideShape + "</p:spTree></p:cSld>"));
    ShapeText result;
    result.presentation = Read(deck);
    Slide* slide = result.presentation ? result.presentation->FindSlideByIndex(0) : nullptr;
    auto* shape = slide ? DynamicCast<KelmoGraphicObjectBase>(slide->GetObjects()->GetObjectAtIndex(0)) : nullptr;
    RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    result.document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section
        = result.document ? DynamicCast<Section1>(result.document->GetDocumentContent()->GetObject(0)) : nullptr;
    result.paragraph = section ? DynamicCast<Paragraph1>(section->GetObject(0)) : nullptr;
    return result;
}

// Used for the layout and for the slide alike. Both get type body and idx 1, and that match is
// what lets the slide's shape inherit from the layout's. listStyle fills the shape's own list
// style; pPr is placed before the run because it has to be the paragraph's first child.
std::string BodyPlaceholder(const std::string& listStyle, const std::string& pPr)
{
    return R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="b"/><p:cNvSpPr/><p:nvPr><p:ph type="body" idx="1"/></p:nvPr>)"
           "</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle>"
        + listStyle + "</a:lstStyle><a:p>" + pPr + "<a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>";
}

// Levels are gathered from the master, the layout and the shape, and the paragraph then takes a
// copy of its level with its own properties on top. The table changes one of these inputs at a
// time and checks margin, alignment, size, bold and italic together, so a value lost on the way
// shows up.
TEST(PPTXReader, ParagraphsCopyTheirListLevelFromTheStyleHierarchy)
{
    // The master's body style defines two levels.
    const std::string master = R"(<a:lvl1pPr algn="ctr" marL="914400"><a:defRPr sz="3200"/></a:lvl1pPr>)"
                               R"(<a:lvl2pPr marL="1828800"><a:defRPr sz="2800"/></a:lvl2pPr>)";
    struct Case {
        const char* name;
        std::string layoutList;
        // The shape's own level replaces the inherited paragraph properties as a set: with
        // marL="0" alone, the centring is lost and alignment is 0. Character properties are merged
        // instead, so the size stays 32 and italic is added. The layout's level is merged for
        // both, which is why its row keeps alignment 1 beside the new margin of 0.5.
        std::string ownList;
        std::string pPr;
        // Counting stops at the first level that nobody defines. With two levels from the master,
        // an own fourth level is not reached and its margin of 0 is not used, while an own third
        // level makes the count 3.
        uint32_t levels; // in the group
        // The level the paragraph asked for, clamped to 0 to 8 but not to the number of levels in
        // the group. lvl="5" stays 5 although the formatting comes from the second and last level:
        // 2.0 inches and 28 points.
        int listLevel;
        double left; // inches
        int alignment;
        double size;
        bool bold;
        bool italic;
    } cases[] = {
        { "master levels", "", "", "", 2, 0, 1.0, 1, 32, false, false },
        { "own level replaces the paragraph, not the characters", "",
            R"(<a:lvl1pPr marL="0"><a:defRPr i="1"/></a:lvl1pPr>)", "", 2, 0, 0, 0, 32, false, true },
        { "layout level over the master's", R"(<a:lvl1pPr marL="457200"><a:defRPr b="1"/></a:lvl1pPr>)", "", "", 2, 0,
            0.5, 1, 32, true, false },
        { "own properties over the level", "", "", R"(<a:pPr marL="228600"/>)", 2, 0, 0.25, 1, 32, false, false },
        { "a level past the defined ones reads the last", "", "", R"(<a:pPr lvl="5"/>)", 2, 5, 2.0, 0, 28, false,
            false },
        { "lvl 100 is clamped", "", "", R"(<a:pPr lvl="100"/>)", 2, 8, 2.0, 0, 28, false, false },
        { "lvl -1 is level 0", "", "", R"(<a:pPr lvl="-1"/>)", 2, 0, 1.0, 1, 32, false, false },
        { "levels stop at the first undefined one", "", R"(<a:lvl4pPr marL="0"/>)", R"(<a:pPr lvl="3"/>)", 2, 3, 2.0, 0,
            28, false, false },
        { "an own third level extends the group", "", R"(<a:lvl3pPr marL="2743200"><a:defRPr sz="1000"/></a:lvl3pPr>)",
            R"(<a:pPr lvl="2"/>)", 3, 2, 3.0, 0, 10, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeText text = ReadShapeText(master, BodyPlaceholder(c.layoutList, ""), BodyPlaceholder(c.ownList, c.pPr));
        ASSERT_TRUE(text.document && text.paragraph);
        // The group belongs to this text and not to the document's shared lists, so it can be read
        // from the shape's own document.
        auto* group = DynamicCast<NonDocumentListLevelGroup>(text.document->GetListGroup());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->CountLevels(), c.levels);
        ParagraphStyleBase* style = text.paragraph->GetParagraphStyle();
        ASSERT_TRUE(style);
        EXPECT_EQ(static_cast<int>(style->GetListIndentLevel_()), c.listLevel);
        ASSERT_TRUE(style->GetMarginInfo_());
        EXPECT_DOUBLE_EQ(style->GetMarginInfo_()->GetLeftMargin_(), c.left);
        EXPECT_EQ(style->GetAlignment_(), c.alignment);
        ASSERT_TRUE(style->GetListInfo_());
        EXPECT_TRUE(style->GetListInfo_()->GetList_());
        auto* run = DynamicCast<TextRun>(text.paragraph->GetObject(0));
        ASSERT_TRUE(run && run->GetCharacterStyle());
        EXPECT_DOUBLE_EQ(run->GetCharacterStyle()->GetFontSize_(), c.size);
        EXPECT_EQ(run->GetCharacterStyle()->GetBold_(), c.bold);
        EXPECT_EQ(run->GetCharacterStyle()->GetItalic_(), c.italic);
    }
}

// With nothing defined in the master, the layout or the shape, the group is filled with nine
// built-in levels. The test pins their values one by one, because text in such decks takes its
// look from them.
TEST(PPTXReader, TextWithoutAnyLevelGetsTheDefaultLevels)
{
    ShapeText text = ReadShapeText("", "", BodyPlaceholder("", R"(<a:pPr lvl="3"/>)"));
    ASSERT_TRUE(text.document && text.paragraph);
    auto* group = DynamicCast<NonDocumentListLevelGroup>(text.document->GetListGroup());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->CountLevels(), 9u);
    // Points for levels 0 to 8. From the fourth level on the size stays at 18.
    const double sizes[] = { 28, 24, 20, 18, 18, 18, 18, 18, 18 };
    for (uint32_t level = 0; level < 9; ++level) {
        SCOPED_TRACE(level);
        auto* list = group->GetParagraphStyleAt(level)
            ? DynamicCast<NonDocumentListLevelStyle>(group->GetParagraphStyleAt(level)->GetListLevelStyle())
            : nullptr;
        ASSERT_TRUE(list);
        // Type 2 is the list type that goes with a bullet character. The levels that carry no
        // bullet, checked in a later test, have 0.
        EXPECT_EQ(list->GetListType(), 2);
        ASSERT_TRUE(list->GetBulletChar());
        EXPECT_EQ(list->GetBulletChar()->View(), u"\u2022");
        // Each level goes a quarter further in, from 0.25 at level 0 to 2.25 at level 8. The value
        // checked after it is the same -0.25 at each level, so the first line hangs by one step
        // whatever the depth.
        EXPECT_DOUBLE_EQ(list->GetIndentAt(), (level + 1) * 0.25);
        EXPECT_DOUBLE_EQ(list->GetAlignedAt(), -0.25);
        CharacterStyle* characters = group->GetCharacterStyleAt(level);
        ASSERT_TRUE(characters);
        EXPECT_DOUBLE_EQ(characters->GetFontSize_(), sizes[level]);
        EXPECT_TRUE(characters->GetUseThemeBodyFont_());
    }
    // The paragraph's style is a copy of its level's: the bullet comes along.
    ParagraphStyleBase* style = text.paragraph->GetParagraphStyle();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetListIndentLevel_(), 3u);
    auto* own = DynamicCast<NonDocumentListLevelStyle>(style->GetListLevelStyle());
    ASSERT_TRUE(own && own->GetBulletChar());
    EXPECT_EQ(own->GetBulletChar()->View(), u"\u2022");
    // lvl="3" is the fourth level, and (3 + 1) * 0.25 = 1.0. The value shows that the copy was
    // taken from that level and not from the first.
    EXPECT_DOUBLE_EQ(own->GetIndentAt(), 1.0);
}

// The list kind of a paragraph's own style (0 without a list-level style).
int ParagraphListType(Paragraph1& paragraph)
{
    // A level that exists but has no bullet also reports 0, so this tells bulleted from unbulleted
    // and nothing finer. Callers that need to know whether a level is there at all have to look at
    // the group.
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    auto* list = style ? DynamicCast<NonDocumentListLevelStyle>(style->GetListLevelStyle()) : nullptr;
    return list ? list->GetListType() : 0;
}

// Bullets depend on the kind of shape, while indents and sizes do not. A plain shape, a title, a
// footer, a date and a slide number get list type 0; a body placeholder gets 2, and so does one
// that has an idx and no type, because a missing type is treated as content.
TEST(PPTXReader, OnlyBodyTextGetsBulletedDefaultLevels)
{
    // Neither the master nor the shape defines a level: the nine default
    // levels still give indents and sizes, bullets only to body text.
    auto shape = [](const std::string& nvPr) {
        return R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="s"/><p:cNvSpPr/><p:nvPr>)" + nvPr
            + "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>";
    };
    struct Case {
        std::string shape;
        int listType;
    } cases[] = {
        { shape(""), 0 },
        { shape(R"(<p:ph type="title"/>)"), 0 },
        { shape(R"(<p:ph type="ftr" idx="11"/>)"), 0 },
        { shape(R"(<p:ph type="dt" idx="10"/>)"), 0 },
        { shape(R"(<p:ph type="sldNum" idx="12"/>)"), 0 },
        { shape(R"(<p:ph type="body" idx="1"/>)"), 2 },
        { shape(R"(<p:ph idx="1"/>)"), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        ShapeText text = ReadShapeText("", "", c.shape);
        ASSERT_TRUE(text.document && text.paragraph);
        auto* group = DynamicCast<NonDocumentListLevelGroup>(text.document->GetListGroup());
        ASSERT_TRUE(group);
        ASSERT_EQ(group->CountLevels(), 9u);
        for (uint32_t level = 0; level < 9; ++level) {
            auto* list = group->GetParagraphStyleAt(level)
                ? DynamicCast<NonDocumentListLevelStyle>(group->GetParagraphStyleAt(level)->GetListLevelStyle())
                : nullptr;
            ASSERT_TRUE(list);
            EXPECT_EQ(list->GetListType(), c.listType) << "level " << level;
            // The character and the type have to agree. A bullet character left on a level of type
            // 0 would fail here even though the type alone looks right.
            EXPECT_EQ(list->GetBulletChar() != nullptr, c.listType == 2) << "level " << level;
            EXPECT_DOUBLE_EQ(list->GetIndentAt(), (level + 1) * 0.25);
        }
        // Holds for the title and the footer too: the built-in sizes start at 28 whatever the
        // shape is. Only the bullets are left out for the other kinds.
        EXPECT_DOUBLE_EQ(group->GetCharacterStyleAt(0)->GetFontSize_(), 28);
        EXPECT_EQ(ParagraphListType(*text.paragraph), c.listType);
    }
}

// An empty bulleted paragraph below an outline's first level is spaced as
// an empty outline line: 0.5 cm above, nothing below, the first level's
// line spacing; text, the first level, unbulleted levels and text boxes
// keep their level's spacing.
TEST(PPTXReader, EmptyOutlineParagraphsBelowTheFirstLevelTakeTheOutlineSpacing)
{
    // The three levels differ in each value the test reads. Level one has 150% line spacing and
    // 20% above; level two has 90%, 10 points above and 6 below; level three has 10 points above
    // and no bullet. spcPts counts hundredths of a point, so 1000 is 10 points, or 10 / 72 inch.
    const std::string master = R"(<a:lvl1pPr><a:lnSpc><a:spcPct val="150000"/></a:lnSpc><a:spcBef>)"
                               R"(<a:spcPct val="20000"/></a:spcBef><a:buChar char="&#8226;"/></a:lvl1pPr>)"
                               R"(<a:lvl2pPr><a:lnSpc><a:spcPct val="90000"/></a:lnSpc><a:spcBef>)"
                               R"(<a:spcPts val="1000"/></a:spcBef><a:spcAft><a:spcPts val="600"/></a:spcAft>)"
                               R"(<a:buChar char="&#8211;"/></a:lvl2pPr>)"
                               R"(<a:lvl3pPr><a:spcBef><a:spcPts val="1000"/></a:spcBef><a:buNone/></a:lvl3pPr>)";
    // The third argument fills the shape's own list style. The text box row passes the master's
    // levels there, because a text box does not take them from the body style and would have no
    // bulleted second level to compare with.
    auto shape = [](const std::string& nvPr, const std::string& paragraph, const std::string& list = "") {
        return R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="s"/><p:cNvSpPr/><p:nvPr>)" + nvPr
            + "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle>" + list + "</a:lstStyle>" + paragraph
            + "</p:txBody></p:sp>";
    };
    const std::string body = R"(<p:ph type="body" idx="1"/>)";
    // lvl counts from 0, so 1 is the second level. The paragraph has end properties and no run,
    // which is what makes it empty.
    const std::string emptyAtTwo = R"(<a:p><a:pPr lvl="1"/><a:endParaRPr sz="1000"/></a:p>)";
    struct Case {
        const char* name;
        std::string shape;
        // The first row shows the special spacing: 0.5 / 2.54 inch above, 0 below, and 1.5 from
        // level one in place of level two's 0.9. The row with text at the same level keeps 10 /
        // 72, 6 / 72 and 0.9. The value -0.2 stands for 20% of the size, as level one asks.
        double top; // inches; < 0: a share of the size
        double bottom;
        double lineMultiple;
    } cases[] = {
        { "empty at the second level", shape(body, emptyAtTwo), 0.5 / 2.54, 0, 1.5 },
        { "text at the second level", shape(body, R"(<a:p><a:pPr lvl="1"/><a:r><a:t>x</a:t></a:r></a:p>)"), 10 / 72.0,
            6 / 72.0, 0.9 },
        { "empty at the first level", shape(body, R"(<a:p><a:endParaRPr/></a:p>)"), -0.2, 0, 1.5 },
        { "empty at an unbulleted level", shape(body, R"(<a:p><a:pPr lvl="2"/><a:endParaRPr/></a:p>)"), 10 / 72.0, 0,
            1 },
        { "empty in a text box", shape("", emptyAtTwo, master), 10 / 72.0, 6 / 72.0, 0.9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeText text = ReadShapeText(master, "", c.shape);
        ASSERT_TRUE(text.document && text.paragraph);
        ParagraphStyleBase* style = text.paragraph->GetParagraphStyle();
        ASSERT_TRUE(style && style->GetMarginInfo_());
        const MarginInfo& margins = *style->GetMarginInfo_();
        // A top margin is stored either as a share or as a length, with a flag that says which.
        // The flag is checked together with the value, since a number read under the wrong flag
        // would mean something else.
        if (c.top < 0) {
            EXPECT_TRUE(margins.GetTopMarginIsPercentage_());
            EXPECT_NEAR(margins.GetTopMarginPercentage_(), -c.top, 1e-9);
        } else {
            EXPECT_FALSE(margins.GetTopMarginIsPercentage_());
            EXPECT_NEAR(margins.GetTopMargin_(), c.top, 1e-9);
        }
        EXPECT_NEAR(margins.GetBottomMargin_(), c.bottom, 1e-9);
        LineSpacing* spacing = style->GetLineSpacing_();
        // A style without a line spacing object counts as single spacing. Level three sets none,
        // so its row expects 1.
        EXPECT_NEAR(spacing ? spacing->GetMultipler() : 1, c.lineMultiple, 1e-9);
    }
}

// The type attribute is tried first and must match in case: "title" gives 19, while "Title" gives
// the fallback 9. A name is used when there is no type, and there capitals do not matter, as "TEXT
// AND CONTENT" shows. A type that is given but unknown ends at 9 even beside a name such as "Title
// Only".
TEST(PPTXReader, LayoutTypesFromTypeOrName)
{
    struct Case {
        const char16_t* type;
        const char16_t* name;
        int32_t layoutType;
    } cases[] = {
        { u"obj", u"Whatever", 10 },
        { u"title", nullptr, 19 },
        { u"Title", nullptr, 9 },
        { u"unknown", u"Title Only", 9 },
        { nullptr, u"TEXT AND CONTENT", 10 },
        { nullptr, u"Title and Content", 10 }, // the localised name
        { nullptr, u"title only", 20 },
        { nullptr, u"Custom Layout", 9 },
        { nullptr, u"Comparison", 26 },
        { nullptr, nullptr, 9 },
    };
    for (const Case& c : cases) {
        // A null in the table is passed on as a null pointer and not as an empty string, so the
        // rows test an attribute that is missing.
        RefPtr<String> type = c.type ? RefPtr<String>(String::Create(c.type)) : nullptr;
        RefPtr<String> name = c.name ? RefPtr<String>(String::Create(c.name)) : nullptr;
        EXPECT_EQ(PPTXReaderWriter::GetSlideLayoutType(type.get(), name.get()), c.layoutType)
            << Text(type.get()) << " / " << Text(name.get());
    }
}

// The master's layout list and its relationships name the two layouts in opposite orders, and the
// expected result follows the relationships: slideLayout2 comes first. Code that finds a layout by
// index depends on this order, so a change to it would pair slides and layouts differently.
TEST(PPTXReader, LayoutsInRelationshipOrderWithTheirNames)
{
    DeckSpec spec { .slideIds = { "256" } };
    // A second layout part needs its own content type entry, because the deck is otherwise set up
    // for one layout.
    spec.extraContentTypes
        = R"(<Override PartName="/ppt/slideLayouts/slideLayout2.xml" )"
          R"(ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>)";
    Entries deck = MakeDeck(spec);
    Put(deck, "ppt/slideMasters/slideMaster1.xml",
        Root("sldMaster", "",
            R"(<p:cSld><p:spTree/></p:cSld><p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/>)"
            R"(<p:sldLayoutId id="2147483650" r:id="rId2"/></p:sldLayoutIdLst>)"));
    Put(deck, "ppt/slideMasters/_rels/slideMaster1.xml.rels",
        std::string(kDecl) + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            + "<Relationship Id=\"rId2\" Type=\"" + kR + "/slideLayout\" Target=\"../slideLayouts/slideLayout2.xml\"/>"
            + "<Relationship Id=\"rId1\" Type=\"" + kR
            + "/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/></Relationships>");
    // The first part has a type and a name, the second has neither. The second therefore shows the
    // fallbacks, the name "Custom Layout" and the type 9, while "title" gives 19.
    Put(deck, "ppt/slideLayouts/slideLayout1.xml", Root("sldLayout", " type=\"title\"", "<p:cSld name=\"Opening\"/>"));
    Put(deck, "ppt/slideLayouts/slideLayout2.xml", Root("sldLayout", "", "<p:cSld/>"));
    RefPtr<PresentationDocument> presentation = Read(deck);
    ASSERT_TRUE(presentation);
    MasterSlide* master = presentation->GetMasterSlide_(0);
    ASSERT_TRUE(master);
    ASSERT_EQ(master->GetLayoutSlideCount_(), 2u);
    EXPECT_EQ(Text(master->GetLayoutSlide_(0)->GetName()), "Custom Layout");
    EXPECT_EQ(master->GetLayoutSlide_(0)->GetSlideType(), 9);
    EXPECT_EQ(Text(master->GetLayoutSlide_(1)->GetName()), "Opening");
    EXPECT_EQ(master->GetLayoutSlide_(1)->GetSlideType(), 19);
    // The slide keeps its own layout whatever the order.
    EXPECT_EQ(presentation->FindSlideByIndex(0)->GetParentSlide(), master->GetLayoutSlide_(1));
}

// Packages that are well-formed XML but extreme or inconsistent must still open as a presentation
// with one slide. The test looks at the outcome of the read and, for the first set of cases, not
// at what was kept of the content.
TEST(PPTXReader, HostilePackagesReadWithoutHarm)
{
    // Ten thousand nested groups around one shape. The depth is what counts here: code that calls
    // itself once a level would use as many stack frames.
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<p:grpSp>";
    deep += "<p:sp><p:txBody><a:p><a:r><a:t>deep</a:t></a:r></a:p></p:txBody></p:sp>";
    for (int i = 0; i < 10000; ++i)
        deep += "</p:grpSp>";
    // The opposite shape of load: twenty thousand siblings at one depth, which makes any work that
    // grows with the square of the shape count noticeable.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(i)
            + "\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
              "<p:spPr/></p:sp>";
    // After the deep and the wide slide come two background references with an index out of range,
    // and a paragraph with level 100 and the largest signed 32-bit number as its font size.
    const std::string cases[] = {
        "<p:cSld><p:spTree>" + deep + "</p:spTree></p:cSld>",
        "<p:cSld><p:spTree>" + many + "</p:spTree></p:cSld>",
        R"(<p:cSld><p:bg><p:bgRef idx="2147483648"><a:schemeClr val="bg1"/></p:bgRef></p:bg><p:spTree/></p:cSld>)",
        R"(<p:cSld><p:bg><p:bgRef idx="-5"/></p:bg><p:spTree/></p:cSld>)",
        R"(<p:cSld><p:spTree><p:sp><p:txBody><a:p><a:pPr lvl="100"/><a:r><a:rPr sz="2147483647"/><a:t>x</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld>)",
    };
    for (const std::string& slide : cases) {
        Entries deck = MakeDeck({ .slideIds = { "256" } });
        Put(deck, "ppt/slides/slide1.xml", Root("sld", "", slide));
        RefPtr<PresentationDocument> presentation = Read(deck);
        // The message is cut to 120 characters because the nested slide alone is about 190,000
        // characters long.
        ASSERT_TRUE(presentation) << slide.substr(0, 120);
        EXPECT_EQ(presentation->GetSlideCount(), 1u);
    }
    // A slide whose layout relationship names a slide, or nothing.
    for (const char* target : { "../slides/slide1.xml", "../slideLayouts/missing.xml" }) {
        Entries deck = MakeDeck({ .slideIds = { "256" } });
        // The layout relationship is well-formed, but its target is either the slide itself or a
        // part that does not exist. The first could send a walk up the parents in a circle if the
        // slide were accepted as its own layout.
        Put(deck, "ppt/slides/_rels/slide1.xml.rels",
            std::string(kDecl)
                + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                + "<Relationship Id=\"rId1\" Type=\"" + kR + "/slideLayout\" Target=\"" + target
                + "\"/></Relationships>");
        RefPtr<PresentationDocument> presentation = Read(deck);
        ASSERT_TRUE(presentation) << target;
        // Neither target is accepted as a layout, so the slide has no parent, yet its text is
        // still read and gives its one paragraph.
        EXPECT_EQ(presentation->FindSlideByIndex(0)->GetParentSlide(), nullptr);
        EXPECT_EQ(RunsOf(*presentation->FindSlideByIndex(0)).size(), 1u);
    }
}

// Reads the tab-separated list of corpus files and keeps the rows whose second column is pptx. A
// missing file simply gives no rows, which the corpus tests take as the sign to skip. A row needs
// nine fields because column index 8 is read later. Since getline yields no field after a final
// tab, a nine-column row with an empty last column is left out.
std::vector<std::vector<std::string>> PresentationRows()
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream manifest(SharedDir() + "/corpus/MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() >= 9 && fields[1] == "pptx")
            rows.push_back(fields);
    }
    return rows;
}

// Reads a whole corpus file as bytes; the binary flag keeps line ends untouched where the platform
// would convert them. A file that cannot be opened gives empty data and no error here, so it shows
// up as a failed read in the calling test.
Ref<Data> CorpusBytes(const std::string& path)
{
    std::ifstream in(SharedDir() + "/corpus/" + path, std::ios::binary);
    // The extra parentheses around the first iterator are needed. Without them the line would
    // declare a function named bytes and no vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

// Opens each listed deck and saves its package again without a change to the presentation. The
// entries must equal those of the source, so a reader that writes into the package while reading
// is caught here on real files.
TEST(PPTXReader, CorpusOpeningChangesNothing)
{
    std::vector<std::vector<std::string>> rows = PresentationRows();
    if (rows.empty())
        GTEST_SKIP() << "no shared corpus";
    for (const std::vector<std::string>& row : rows) {
        // Rows marked as fuzzed are passed over, because the assertions below demand that the deck
        // opens.
        if (row[8].find("fuzzed") != std::string::npos)
            continue;
        SCOPED_TRACE(row[0]);
        Ref<Data> source = CorpusBytes(row[0]);
        Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
        // Column 3 says whether the file is protected and column 5 holds the password. For other
        // rows the password stays null, and that null later selects which comparison is made.
        RefPtr<String> password = row[3] == "yes" ? RefPtr<String>(S(row[5])) : nullptr;
        info->SetPassword(password);
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<PresentationDocument> presentation
            = PPTXReaderWriter::PresentationFromPPTXData(source.get(), error.get(), info.get());
        ASSERT_TRUE(presentation) << "error " << error->GetErrorCode();
        PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(presentation.get());
        ASSERT_TRUE(package);
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        // Without a password the source bytes are themselves the zip package, so its entries can
        // be compared directly. A protected source wraps the package in encryption and has no
        // entries to list, which is why the rest of the loop reads it a second time.
        if (!password) {
            EXPECT_TRUE(EntriesOf(*saved) == EntriesOf(source));
            continue;
        }
        // A protected deck: the package read alone saves the same entries.
        Ref<PPTXDocument> alone = PPTXDocument::Create();
        Ref<ErrorOb> aloneError = ErrorOb::Create();
        ASSERT_TRUE(OpenXMLReaderWriter::ReadPackage(alone, source, password.get(), aloneError));
        RefPtr<Data> aloneSaved = alone->SaveToData();
        ASSERT_TRUE(aloneSaved);
        EXPECT_TRUE(EntriesOf(*saved) == EntriesOf(*aloneSaved));
    }
}

// Pins which error belongs to which situation, since a caller decides by it whether to ask for a
// password, ask again or give up. Both kinds of encryption are covered, and the right password
// must leave the error at none.
TEST(PPTXReader, PasswordsAndForeignCompoundFiles)
{
    std::vector<std::vector<std::string>> rows = PresentationRows();
    if (rows.empty())
        GTEST_SKIP() << "no shared corpus";
    struct Case {
        const char* path;
        // Null means that no password is set on the UI info at all, which gives
        // kErrorPasswordNeeded for an encrypted deck. A password that is set but wrong gives
        // kErrorWrongPassword.
        const char* password;
        int32_t code;
    } cases[] = {
        { "generated/gen-enc-agile-officecrypto.pptx", nullptr, ErrorOb::kErrorPasswordNeeded },
        { "generated/gen-enc-agile-officecrypto.pptx", "wrong", ErrorOb::kErrorWrongPassword },
        { "generated/gen-enc-standard-lo.pptx", "wrong", ErrorOb::kErrorWrongPassword },
        { "generated/gen-enc-standard-officecrypto.pptx", "secret", ErrorOb::kErrorNone },
        // A binary presentation handed to this reader: no password is asked.
        { "generated/gen-pptx-lo.ppt", nullptr, ErrorOb::kErrorEncryptionUnreadable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + (c.password ? c.password : "(none)"));
        Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
        if (c.password)
            info->SetPassword(S(c.password));
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<PresentationDocument> presentation
            = PPTXReaderWriter::PresentationFromPPTXData(CorpusBytes(c.path).get(), error.get(), info.get());
        EXPECT_EQ(error->GetErrorCode(), c.code);
        // Ties the two results together: a presentation comes back exactly when the code is none,
        // so a caller may test either.
        EXPECT_EQ(presentation != nullptr, c.code == ErrorOb::kErrorNone);
    }
}

// Walks through the shapes of a deck on disk, groups included, and expects list type 0 for each
// paragraph. It is the counterpart, on a real file, of the test that gives bulleted default levels
// to body text alone.
TEST(PPTXReader, ShapesOfADeckLibreOfficeWroteShowNoBullets)
{
    // Its master has no text styles and its shapes no list style: no
    // paragraph of a slide is bulleted, as LibreOffice draws them.
    if (PresentationRows().empty())
        GTEST_SKIP() << "no shared corpus";
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
    RefPtr<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXData(
        CorpusBytes("generated/gen-pptx-lo-shapes.pptx").get(), error.get(), info.get());
    ASSERT_TRUE(presentation);
    // Counted so that the test cannot pass by finding nothing. The per-paragraph check sits inside
    // the walk and would never run if the shapes or their text failed to load.
    uint32_t paragraphs = 0;
    // A std::function and not a plain lambda, because the body calls visit by name to go down into
    // groups. It captures by reference, so the variable must outlive the calls, which it does in
    // this function.
    std::function<void(KelmoObjectBase*)> visit = [&](KelmoObjectBase* object) {
        // Groups are handled first and return, as their text is in their members. An object that
        // is neither a group nor a shape with text falls through the null checks and adds nothing
        // to the count.
        if (auto* group = DynamicCast<KelmoObjectGroup>(object)) {
            for (const RefPtr<Object>& member : group->GetSubObjects()->Elements())
                visit(DynamicCast<KelmoObjectBase>(member.get()));
            return;
        }
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
        for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
            if (auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i))) {
                ++paragraphs;
                EXPECT_EQ(ParagraphListType(*paragraph), 0) << "paragraph " << i;
            }
        }
    };
    for (uint32_t s = 0; s < presentation->GetSlideCount(); ++s) {
        KelmoObjectGroup* objects = presentation->FindSlideByIndex(s)->GetObjects();
        for (uint32_t i = 0; i < objects->GetSubObjectCount(); ++i)
            visit(DynamicCast<KelmoObjectBase>(objects->GetObjectAtIndex(i)));
    }
    // The deck has more than five paragraphs on its slides. A lower count means that part of the
    // walk was cut short, even if what was visited had no bullets.
    EXPECT_GT(paragraphs, 5u);
}

} // namespace
} // namespace kelmo
