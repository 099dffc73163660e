// Packages whose parts bind WordprocessingML to other prefixes ("ns0:",
// written by Python's xml.etree) or to the default namespace read as the
// original does, and elements made in them take the part's own prefix. The
// variants are made from corpus files by data/make_namespace_variants.py.

#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Compares a corpus document with a variant of it by flattening what the package wrappers report
// into lines of text, one list for each file. The variant's lines have to be taken before its
// edits, because the new colour and bold would change them. The edited variant is saved to memory
// and opened again, so the later checks see what was written and not the tree that was edited.
// Last, the zip entries of the variant and of the saved package are compared by their unpacked
// content.
RefPtr<Data> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

// A null string becomes "-", so an absent value and an empty one give different lines.
std::string Text(const String* text)
{
    return text ? text->UTF8() : std::string("-");
}

// What the package's wrappers read: styles with their main values, the
// defaults, notes, settings and theme fonts.
std::vector<std::string> Reading(DOCXDocument& package)
{
    std::vector<std::string> lines;
    DOCXStyles* styles = package.GetDOCXStyles();
    for (uint32_t i = 0; i < styles->GetStyleCount(); ++i) {
        auto* style = static_cast<DOCXStyle*>(styles->GetStyle(i));
        bool present = false;
        std::string line = Text(style->GetStyleId()) + " type " + std::to_string(style->GetStyleType()) + " name "
            + Text(style->GetName()) + " based " + Text(style->GetBasedOn()) + " default " + Text(style->GetDefault());
        line += " keepNext " + std::to_string(style->GetKeepNext(&present)) + std::to_string(present);
        line += " top " + std::to_string(style->GetTopMargin(&present));
        if (DOCXRunProperties* run = style->GetRunProperties()) {
            line += " bold " + std::to_string(run->GetBold(&present)) + std::to_string(present);
            line += " size " + std::to_string(run->GetFontSize(&present)) + " colour " + Text(run->GetColor_().get());
        }
        lines.push_back(line);
    }
    if (DOCXDocumentDefaults* defaults = styles->GetDocDefaults()) {
        if (DOCXRunProperties* run = defaults->GetDOCXRunProperties())
            lines.push_back("defaults size " + std::to_string(run->GetFontSize()) + " theme body "
                + std::to_string(run->GetUseThemeBodyFont_()));
        if (DOCXParagraphProperties* paragraph = defaults->GetDOCXParagraphProperties())
            lines.push_back("defaults after " + Text(paragraph->GetSpacingAfter()));
    }
    // Footnotes come first, then endnotes. A package without one of them still adds a bare "notes"
    // line, so both places stay filled and a part missing on one side shows as a difference.
    for (DOCXFootEndnotes* notes : { package.GetFootnotesIfAny(), package.GetEndnotesIfAny() }) {
        std::string line = "notes";
        for (uint32_t i = 0; notes && i < notes->GetCount(); ++i)
            line += " " + Text(notes->GetAt(i)->GetId());
        if (notes)
            line += " next " + std::to_string(notes->GetNextEntryId());
        lines.push_back(line);
    }
    lines.push_back("tab " + std::to_string(package.GetDefaultTabStop()));
    if (DOCXTheme* theme = package.GetDOCXTheme())
        lines.push_back("theme " + Text(theme->GetHeadingFontName()) + " " + Text(theme->GetBodyFontName()));
    return lines;
}

// A failed read is reported with its reason but doesn't stop the test; the caller gets the package
// either way.
Ref<DOCXDocument> Open(const Data& bytes)
{
    Ref<DOCXDocument> package = DOCXDocument::Create();
    EXPECT_TRUE(package->ReadFromData(Ref<Data>(const_cast<Data&>(bytes)))) << package->GetReadFailure();
    return package;
}

} // namespace

TEST(DOCXNamespaces, OtherPrefixesReadAsTheOriginalAndNewElementsTakeThePartsPrefix)
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // The environment variable wins when it is set and not empty; otherwise the compile-time macro
    // of the same name gives the directory.
    std::string corpus = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus/poi/document/";
    const std::string data = std::string(KELMO_TEST_SOURCE_DIR) + "/DOCX/data/";
    struct Case {
        const char* name;
        const char* variant;
        const char* prefix; // of the new elements
    };
    const Case cases[] = {
        { "SampleDoc", "ns0", "ns0:" },
        { "SampleDoc", "default", "" },
        { "footnotes", "ns0", "ns0:" },
        { "footnotes", "default", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "-" + c.variant);
        RefPtr<Data> original = ReadFile(corpus + c.name + ".docx");
        // Skipping returns from the whole test, so the cases after this one don't run either. A
        // missing variant is a failure instead, as the variants lie beside the test sources.
        if (!original)
            GTEST_SKIP() << "corpus not found";
        RefPtr<Data> variant = ReadFile(data + c.name + "-" + c.variant + ".docx");
        ASSERT_TRUE(variant);
        Ref<DOCXDocument> expected = Open(*original);
        Ref<DOCXDocument> package = Open(*variant);
        std::vector<std::string> reading = Reading(*expected);
        // The two notes lines and the tab line are present for any package, which makes three.
        // Asking for more than four means that styles, defaults or a theme were read too, so two
        // nearly empty readings can't pass as equal.
        ASSERT_GT(reading.size(), 4u);
        EXPECT_EQ(Reading(*package), reading);
        // The namespace is held without its colon: "ns0" becomes "ns0:" here, while the empty one
        // of the default namespace stays empty and matches "".
        EXPECT_EQ(package->GetNamespace()->UTF8() + (package->GetNamespace()->IsEmpty() ? "" : ":"), c.prefix);

        // Edits: the default run properties, and a part made on demand.
        DOCXDocumentDefaults* defaults = package->GetDOCXStyles()->GetDocDefaults();
        ASSERT_TRUE(defaults && defaults->GetDOCXRunProperties());
        DOCXRunProperties* run = defaults->GetDOCXRunProperties();
        run->SetColor(KSTR("00FF00"));
        run->SetBold(true);
        DOCXNumbering* numbering = package->GetNumbering();
        EXPECT_EQ(numbering->GetAndUpdateNextAbstractListNumber(), 0u);
        // The new part has a root of its own and uses "w:" in all four cases, whatever prefix the
        // rest of the package has.
        EXPECT_EQ(String::Create(numbering->GetPart()->GetRootTag()->NameView())->UTF8(), "w:numbering");
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        Ref<DOCXDocument> reread = Open(*saved);
        DOCXRunProperties* again = reread->GetDOCXStyles()->GetDocDefaults()->GetDOCXRunProperties();
        EXPECT_TRUE(again->GetBold());
        EXPECT_EQ(Text(again->GetColor_().get()), "00FF00");
        // The search takes the local name alone, so it finds the tag under either binding; the
        // full name is then checked, "ns0:b" or plain "b".
        XMLTag* bold = reread->GetDOCXStyles()->GetPart()->Find(again->GetXMLPropertiesTag(), u"b");
        ASSERT_TRUE(bold);
        EXPECT_EQ(String::Create(bold->NameView())->UTF8(), std::string(c.prefix) + "b");
        EXPECT_TRUE(reread->GetNumberingIfAny());
        // Untouched parts keep their bytes; the styles part is written anew.
        RefPtr<ZipFile> in = ZipHelper::ReadZipFileFromData(Ref<Data>(*variant), nullptr);
        RefPtr<ZipFile> out = ZipHelper::ReadZipFileFromData(Ref<Data>(*saved), nullptr);
        ASSERT_TRUE(in && out);
        // Walks the variant's entries, so a part found only in the saved package, such as the new
        // numbering, isn't compared. The content types and the document's relationships are passed
        // over because a new part has to be registered in both.
        for (uint32_t i = 0; i < in->GetCount(); ++i) {
            ZippedFile* entry = in->GetZippedFileAt(i);
            std::string name = entry->GetFilePath()->UTF8();
            if (name == "word/styles.xml" || name == "[Content_Types].xml" || name == "word/_rels/document.xml.rels")
                continue;
            SCOPED_TRACE(name);
            RefPtr<Data> a = ZipHelper::Decompress(entry);
            RefPtr<Data> b = ZipHelper::Decompress(out->FindZippedFile(entry->GetFilePath()));
            ASSERT_TRUE(a && b);
            // With both ends given, std::equal also fails when the lengths differ, so a cut or
            // extended part is caught.
            EXPECT_TRUE(std::equal(a->Span().begin(), a->Span().end(), b->Span().begin(), b->Span().end()));
        }
    }
}
