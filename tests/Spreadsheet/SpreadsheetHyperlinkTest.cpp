// Cell hyperlinks: what a clone carries for each type, and the links a
// file's target and location make.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using sheettest::S;
using sheettest::U8;

// Two tests drive hyperlinks through their getters: one clones links that hold more than their
// type needs, the other builds links from a target and location pair. In both, the type decides
// which destination counts: 1 goes with a URL, 9 with a cell reference and 10 with a defined name.
// Cloning filters by that type, while building from a target picks the type from the texts it
// gets, or returns null when there is nothing to link to.
TEST(SpreadsheetHyperlink, ACloneCarriesItsTypesDestinationAndNeverTheScreenTip)
{
    // Each source link also gets destinations foreign to its type, so a null getter on the clone
    // shows that the value was dropped, not that it was never set.
    Ref<SpreadsheetHyperlink> place = SpreadsheetHyperlink::Create();
    place->SetHyperlinkType(9);
    RefPtr<SpreadsheetReference> reference = SpreadsheetReference::ParseReference(false, S(u"Sheet2!B3").get());
    ASSERT_TRUE(reference);
    place->SetCell(reference.get());
    place->SetDefinedName(S(u"ignored for type 9").get());
    place->SetURL(S(u"http://ignored.example").get());

    Ref<SpreadsheetHyperlink> name = SpreadsheetHyperlink::Create();
    name->SetHyperlinkType(10);
    name->SetDefinedName(S(u"Totals").get());
    // This is the same reference object that the type 9 link was given.
    name->SetCell(reference.get());

    Ref<SpreadsheetHyperlink> url = SpreadsheetHyperlink::Create();
    url->SetHyperlinkType(1);
    url->SetURL(S(u"https://example.com/a").get());
    url->SetDefinedName(S(u"Totals").get());

    // All three sources carry a tip before cloning; without this the null checks on the copies
    // would prove nothing.
    for (SpreadsheetHyperlink* link : { place.get(), name.get(), url.get() })
        link->SetScreenTip(S(u"tip").get());

    Ref<SpreadsheetHyperlink> placeCopy = place->Clone();
    EXPECT_EQ(placeCopy->GetHyperlinkType(), 9);
    ASSERT_NE(placeCopy->GetCell(), nullptr);
    EXPECT_NE(placeCopy->GetCell(), place->GetCell()) << "its own reference object";
    EXPECT_EQ(U8(placeCopy->GetCell()->RenderText().get()), U8(place->GetCell()->RenderText().get()));
    // Set changes the reference in place, so the source still reading Sheet2!B3 shows that the
    // clone does not share it.
    placeCopy->GetCell()->Set(7, 7);
    EXPECT_EQ(U8(place->GetCell()->RenderText().get()), "Sheet2!B3") << "changing the clone leaves the source";
    EXPECT_EQ(placeCopy->GetDefinedName(), nullptr);
    EXPECT_EQ(placeCopy->GetURL(), nullptr);

    Ref<SpreadsheetHyperlink> nameCopy = name->Clone();
    EXPECT_EQ(nameCopy->GetHyperlinkType(), 10);
    EXPECT_EQ(U8(nameCopy->GetDefinedName()), "Totals");
    // The pointers must differ although the texts are equal: the clone holds its own string
    // object.
    EXPECT_NE(nameCopy->GetDefinedName(), name->GetDefinedName());
    EXPECT_EQ(nameCopy->GetCell(), nullptr);

    Ref<SpreadsheetHyperlink> urlCopy = url->Clone();
    EXPECT_EQ(urlCopy->GetHyperlinkType(), 1);
    EXPECT_EQ(U8(urlCopy->GetURL()), "https://example.com/a");
    EXPECT_EQ(urlCopy->GetDefinedName(), nullptr);
    EXPECT_EQ(urlCopy->GetCell(), nullptr);

    for (SpreadsheetHyperlink* copy : { placeCopy.get(), nameCopy.get(), urlCopy.get() })
        EXPECT_EQ(copy->GetScreenTip(), nullptr);

    // The base answers no destinations.
    Ref<KelmoHyperlink> base = KelmoHyperlink::Create();
    EXPECT_EQ(base->GetCell(), nullptr);
    EXPECT_EQ(base->GetDefinedName(), nullptr);
}

TEST(SpreadsheetHyperlink, TargetsAndLocationsOfAFile)
{
    // A target wins over a location: the type is 1 and the location is appended after "#", so
    // file.xlsx and Sheet1!A1 give file.xlsx#Sheet1!A1. Without a target, a location that parses
    // becomes type 9 and other non-empty text becomes type 10. XFE1 is one column past the last,
    // XFD, so it ends up as a name.
    struct Case {
        const char16_t* target;
        const char16_t* location;
        int32_t type; // 0: no link
        const char* url;
        const char* name;
        const char* reference;
    } cases[] = {
        { u"https://example.com/", nullptr, 1, "https://example.com/", nullptr, nullptr },
        { u"file.xlsx", u"Sheet1!A1", 1, "file.xlsx#Sheet1!A1", nullptr, nullptr },
        { nullptr, u"Sheet2!C4", 9, nullptr, nullptr, "Sheet2!C4" },
        { nullptr, u"D10", 9, nullptr, nullptr, "D10" },
        { nullptr, u"MyRange", 10, nullptr, "MyRange", nullptr },
        // Locations that do not parse as references become names.
        { nullptr, u"Sheet1!", 10, nullptr, "Sheet1!", nullptr },
        { nullptr, u"A1:", 10, nullptr, "A1:", nullptr },
        { nullptr, u"XFE1", 10, nullptr, "XFE1", nullptr },
        { nullptr, u"'unclosed!A1", 10, nullptr, "'unclosed!A1", nullptr },
        { nullptr, u"\xD800", 10, nullptr, nullptr, nullptr },
        { nullptr, u"", 0, nullptr, nullptr, nullptr },
        { nullptr, nullptr, 0, nullptr, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            U8(c.target ? S(c.target).get() : nullptr) + " # " + U8(c.location ? S(c.location).get() : nullptr));
        // The temporary strings are released when this statement ends, so the getters below depend
        // on the link keeping what it needs.
        RefPtr<SpreadsheetHyperlink> link = SpreadsheetHyperlink::CreateFromTarget(
            c.target ? S(c.target).get() : nullptr, c.location ? S(c.location).get() : nullptr, S(u"tip").get());
        if (c.type == 0) {
            EXPECT_FALSE(link);
            continue;
        }
        ASSERT_TRUE(link);
        EXPECT_EQ(link->GetHyperlinkType(), c.type);
        EXPECT_EQ(U8(link->GetScreenTip()), "tip");
        // A null url or name in a row means unchecked, not expected null; the lone surrogate row
        // therefore tests its type, tip and missing cell, but not its name. The reference is
        // checked both ways.
        if (c.url) {
            EXPECT_EQ(U8(link->GetURL()), c.url);
        }
        if (c.name) {
            EXPECT_EQ(U8(link->GetDefinedName()), c.name);
        }
        if (c.reference) {
            ASSERT_NE(link->GetCell(), nullptr);
            EXPECT_EQ(U8(link->GetCell()->RenderText().get()), c.reference);
        } else {
            EXPECT_EQ(link->GetCell(), nullptr);
        }
    }
}

} // namespace
} // namespace kelmo
