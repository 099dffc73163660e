/*
 * Builds small XML trees by parsing literals or creating tags directly, edits them, and checks the
 * accessors or the text written back. Parsed cases mostly go through MustParse, so a literal that
 * does not parse is recorded as a failure and the test goes on with an empty document.
 * Table-driven tests that edit parse a fresh document per row, which keeps one row's edit out of
 * the next. Names and values come from S(), whose pool outlives the tests, while raw tag pointers
 * last only as long as a document, parent or Ref holds the tag. Several checks compare exact
 * reference counts, arenas or buffer addresses, so one more Ref or array entry in a test changes
 * its expected numbers.
 */
#include "Engine/Base/XML/XMLTag.h"

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/XML/XMLStream.h"
#include "XMLTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelmo;
using namespace kelmo::xmltest;

namespace {

// Joins the names of the direct sub-tags, so one comparison checks both count and order. Deeper
// tags are left out, and a tag without sub-tags gives an empty string.
std::u16string Names(const XMLTag& tag)
{
    std::u16string names;
    for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i) {
        // The separator goes before every name except the first, so no comma is left at the end:
        // three sub-tags give "a,b,c".
        if (i)
            names += u",";
        names += tag.GetSubTag(i)->NameView();
    }
    return names;
}

// Returns a raw pointer that the static vector keeps referenced, so it can be passed inline and
// used after the statement ends. When the vector grows, the Refs move but the strings they point
// to stay where they are.
String* S(const char16_t* text)
{
    // Kept alive for the test's duration.
    static std::vector<Ref<String>> strings;
    strings.push_back(String::Create(text));
    return strings.back().get();
}

} // namespace

// A tag can hold a parsed slice and an edited string at once. HasCText and GetCText look at the
// slice, while GetCTextNow prefers the edited string.
TEST(XMLTree, TextsAsParsedAndAsEdited)
{
    Ref<XMLDocument> doc = MustParse(u"<r><t>a&amp;b</t><u> a</u><v> </v><w><![CDATA[&lt;]]></w></r>");
    XMLTag* t = doc->GetRootTag()->GetSubTag(0);
    EXPECT_TRUE(t->HasCText());
    // The argument chooses decoding: true turns "&amp;amp;" style references into their
    // characters, false returns the source text as it was parsed.
    EXPECT_EQ(Str(t->GetCText(true)), u"a&b");
    EXPECT_EQ(Str(t->GetCText(false)), u"a&amp;b");
    EXPECT_EQ(Str(t->GetMutableCText(true)), u"a&b");
    EXPECT_TRUE(t->GetMutableCText(false)->IsMutable());

    // Setting a string drops the parsed slice, which is why HasCText turns false and GetCText
    // comes back empty right after a text was set.
    t->SetCText(S(u"x &amp; y"));
    EXPECT_FALSE(t->HasCText());
    EXPECT_TRUE(t->GetCText(true)->IsEmpty());
    // An edited text is plain text: it is never decoded again.
    EXPECT_EQ(Str(t->GetCTextNow(true)), u"x &amp; y");
    XMLTag* bare = doc->GetRootTag()->CreateSubTag(S(u"bare"), false);
    bare->SetCText(S(u"x"));
    // The edited "x" does not count as content here. Code that tests for emptiness after SetCText
    // has to look at GetCTextNow as well.
    EXPECT_TRUE(XMLHelper::IsTagEmpty(bare));

    // GetCText strips leading whitespace, so " a" reads as "a" and a text of one blank reads as
    // empty. The other accessor is the way to get the blanks back.
    XMLTag* u = doc->GetRootTag()->GetSubTag(1);
    EXPECT_EQ(Str(u->GetCText(true)), u"a");
    EXPECT_EQ(Str(u->GetCTextWithLeadingWhitespace(true)), u" a");
    XMLTag* v = doc->GetRootTag()->GetSubTag(2);
    EXPECT_EQ(Str(v->GetCText(true)), u"");
    EXPECT_EQ(Str(v->GetCTextWithLeadingWhitespace(false)), u" ");
    // CDATA content is literal.
    XMLTag* w = doc->GetRootTag()->GetSubTag(3);
    EXPECT_EQ(Str(w->GetCText(true)), u"&lt;");
    EXPECT_EQ(Str(w->GetCTextNow(true)), u"&lt;");

    // A slice set later does not hide an edited text.
    const char16_t* buffer = u"zz";
    // This overload takes a buffer and a length, so length 1 picks "z" out of "zz". The tag refers
    // to characters the test owns, and the buffer has to stay alive while they are read.
    t->SetCText(buffer, 1);
    EXPECT_EQ(Str(t->GetCText(false)), u"z");
    EXPECT_EQ(Str(t->GetCTextNow(false)), u"x &amp; y");
    // Null leaves an empty current text; the slice "z" set just before does not show through.
    t->SetCText(static_cast<String*>(nullptr));
    EXPECT_EQ(Str(t->GetCTextNow(false)), u"");
}

// ValueView includes the surrounding quotes where there are any, so the expected strings carry
// them. The unquoted and numeric readings are taken from that same stored form.
TEST(XMLTree, AttributeValuesAndTheirReadings)
{
    Ref<XMLTag> tag = XMLTag::Create(S(u"t"), false, false);
    // The plain form adds double quotes but does not escape: the ampersand is stored as given.
    XMLAttribute* plain = tag->AddAttribute(S(u"p"), S(u"a&b"));
    EXPECT_EQ(plain->ValueView(), u"\"a&b\"");
    // The first flag asks for escaping, the second for quotes. The apostrophe stays as it is
    // because the value is wrapped in double quotes; tab and line breaks become character
    // references, the control character 1 becomes _x0001_, and the lone surrogate becomes U+FFFD.
    XMLAttribute* escaped = tag->AddAttributeEx(S(u"e"), S(u"a&b<\"'\t\n\r\x01\xD800"), true, true);
    EXPECT_EQ(escaped->ValueView(), u"\"a&amp;b&lt;&quot;'&#9;&#10;&#13;_x0001_\uFFFD\"");
    // Decoding undoes the entities and character references, but _x0001_ and U+FFFD stay, so those
    // two replacements do not round-trip.
    EXPECT_EQ(Str(escaped->GetUnquotedValue(true)), u"a&b<\"'\t\n\r_x0001_\uFFFD");
    XMLAttribute* bare = tag->AddAttributeEx(S(u"n"), S(u"5"), false, false);
    EXPECT_EQ(bare->ValueView(), u"5");
    XMLAttribute* none = tag->AddAttributeEx(S(u"q"), nullptr, false, true);
    EXPECT_EQ(none->ValueView(), u"\"\"");
    XMLAttribute* prefixed = tag->AddAttribute(S(u"w"), S(u"val"), S(u"1"));
    EXPECT_EQ(prefixed->NameView(), u"w:val");

    Ref<XMLDocument> doc
        = MustParse(u"<a i='-12' j='+7' k='12px' l='px' m=\"'x'\" n='\"' o='&amp;x' s='pre' r=' 2.5e1x'/>");
    XMLTag* a = doc->GetRootTag();
    // Reading stops at the first character that is not part of the number, so "12px" gives 12. A
    // present value without digits gives 0, while a missing attribute gives -1, which a caller
    // can't tell from a real "-1".
    struct IntCase {
        const char16_t* name;
        int32_t value;
    } ints[] = { { u"i", -12 }, { u"j", 7 }, { u"k", 12 }, { u"l", 0 }, { u"absent", -1 } };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(UTF8(c.name));
        EXPECT_EQ(a->GetIntAttributeValue(S(c.name)), c.value);
    }
    // Leading blanks are skipped and reading stops at the "x", so " 2.5e1x" is 2.5 times 10, or
    // 25.
    EXPECT_DOUBLE_EQ(a->FindAttribute(S(u"r"))->GetRealValue(), 25.0);
    EXPECT_DOUBLE_EQ(a->FindAttribute(S(u"l"))->GetRealValue(), 0.0);
    // Just the outer pair of quotes is removed. A quote of the other kind inside is part of the
    // value, even when it is the whole value, as in n.
    EXPECT_EQ(Str(a->FindAttribute(S(u"m"))->GetUnquotedValue(false)), u"'x'");
    EXPECT_EQ(Str(a->FindAttribute(S(u"n"))->GetUnquotedValue(false)), u"\"");
    // A value that is a single quote mark has no closing partner. It reads as empty, and as 0 when
    // taken as a number.
    Ref<XMLAttribute> lone = XMLAttribute::Create(S(u"x"), S(u"'"));
    EXPECT_EQ(Str(lone->GetUnquotedValue(false)), u"");
    EXPECT_EQ(lone->GetIntValue(), 0);

    XMLAttribute* o = a->FindAttribute(S(u"o"));
    // The comparison is against the decoded value and covers its whole length, so "&" alone does
    // not match "&x".
    EXPECT_TRUE(o->MatchValue(S(u"&x")));
    EXPECT_FALSE(o->MatchValue(S(u"&")));
    // Together with the check two lines down this covers prefixes both ways: a stored "pre"
    // against "preserve", and a stored "preserve" against "pre".
    EXPECT_FALSE(a->FindAttribute(S(u"s"))->MatchValue(S(u"preserve")));
    Ref<XMLAttribute> preserve = XMLAttribute::Create(S(u"x"), S(u"\"preserve\""));
    EXPECT_FALSE(preserve->MatchValue(S(u"pre")));
    Ref<XMLAttribute> empty = XMLAttribute::Create(S(u"x"), S(u"\"\""));
    EXPECT_TRUE(empty->MatchValue(nullptr));

    ObjectRef box;
    // This getter decodes but keeps the quotes, giving '&x' with its apostrophes; the unquoted
    // getter below strips them. Both hand the string back through the box and use the return value
    // for presence.
    EXPECT_TRUE(a->GetAttributeValue(S(u"o"), box, true));
    EXPECT_EQ(Str(*box.Str()), u"'&x'");
    EXPECT_TRUE(a->GetUnquotedAttributeValue(S(u"o"), box));
    EXPECT_EQ(Str(*box.Str()), u"&x");
    EXPECT_FALSE(a->GetUnquotedAttributeValue(S(u"absent"), box));
    EXPECT_FALSE(a->GetUnquotedAttributeValue(S(u"absent")));

    // Edited integers without quotes are read leniently.
    Ref<XMLAttribute> spaced = XMLAttribute::Create(S(u"x"), S(u"  -4 apples"));
    EXPECT_EQ(spaced->GetIntValue(), -4);
    // A missing attribute counts as 0 here, not as the -1 that GetIntAttributeValue answers, so
    // adding 3 creates it with "3". For i the sum is -12 + 2 = -10.
    EXPECT_EQ(a->IncrAttribute(S(u"absent"), 3), 3);
    EXPECT_EQ(a->FindAttribute(S(u"absent"))->ValueView(), u"\"3\"");
    EXPECT_EQ(a->IncrAttribute(S(u"i"), 2), -10);
    // The call still succeeds because the attribute exists; it is the string in the box that is
    // empty.
    EXPECT_TRUE(a->GetAttributeValue(S(u"i"), box, false));
    EXPECT_TRUE(box.Str()->IsEmpty()) << "an edited value has no parsed form";
}

TEST(XMLTree, BooleanAttributesReadTheWordsOfXMLAndOffice)
{
    Ref<XMLDocument> doc = MustParse(u"<a t='true' f='false' on='on' off='off' one='1' zero='0' two='2' word='yes'/>");
    XMLTag* a = doc->GetRootTag();
    // The two bools are the results expected for a default of true and of false. A recognised word
    // gives the same result in both columns. "2" and a missing attribute follow the default, while
    // "yes" is false whichever default is passed.
    struct Case {
        const char16_t* name;
        bool withTrue;
        bool withFalse;
    } cases[] = {
        { u"t", true, true },
        { u"f", false, false },
        { u"on", true, true },
        { u"off", false, false },
        { u"one", true, true },
        { u"zero", false, false },
        { u"two", true, false },
        { u"word", false, false },
        { u"absent", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8(c.name));
        EXPECT_EQ(a->GetBoolAttributeValue(S(c.name), true), c.withTrue);
        EXPECT_EQ(a->GetBoolAttributeValue(S(c.name), false), c.withFalse);
    }
}

TEST(XMLTree, SettingAndDeletingAttributes)
{
    Ref<XMLTag> tag = XMLTag::Create(S(u"t"), false, false);
    tag->SetAttribute(S(u"a"), S(u"1"));
    // Setting an existing name replaces its value in place of adding a second attribute, which the
    // count of 2 below confirms.
    tag->SetAttributeEx(S(u"a"), S(u"<2>"), true, true);
    EXPECT_EQ(tag->FindAttribute(S(u"a"))->ValueView(), u"\"&lt;2&gt;\"");
    tag->SetAttribute(S(u"w"), S(u"b"), S(u"x"));
    EXPECT_TRUE(tag->FindAttributeEx(S(u"w"), S(u"b")));
    // A null value for a name the tag lacks adds nothing: the count stays at a and w:b. For a name
    // it does have, as with a below, null deletes the attribute.
    tag->SetAttributeEx(S(u"b"), nullptr, false, true);
    EXPECT_EQ(tag->GetAttributeCount(), 2u);
    tag->SetAttributeEx(S(u"a"), nullptr, false, true);
    EXPECT_FALSE(tag->HasAttribute(S(u"a")));
    // The lowest 32-bit integer, written as a subtraction because 2147483648 on its own does not
    // fit an int. Its digits can't be produced by negating the value first.
    tag->SetIntAttribute(S(u"n"), -2147483647 - 1);
    EXPECT_EQ(tag->FindAttribute(S(u"n"))->ValueView(), u"\"-2147483648\"");
    // Starts at a value no lookup here can give, so the check proves that the index was written.
    // With a deleted, w:b is at 0 and n at 1.
    uint32_t index = 99;
    EXPECT_TRUE(tag->FindAttribute_(S(u"n"), index));
    EXPECT_EQ(index, 1u);
    tag->DeleteAttributeByName(S(u"w"), S(u"b"));
    tag->DeleteAttributeByName(S(u"n"));
    EXPECT_EQ(tag->GetAttributeCount(), 0u);
}

TEST(XMLTree, CreatingSubTagsInPlace)
{
    struct Case {
        const char16_t* children;
        // Zero-based position among the existing b sub-tags: the new tag goes before that b. With
        // b at child positions 1 and 3, n = 1 puts it at child position 3. A larger n puts it
        // after the last b.
        uint32_t n;
        // Decides the place when there is no b at all: true adds at the end, false inserts at the
        // front.
        bool append;
        const char16_t* after;
    } cases[] = {
        { u"<r><a/><b/><c/><b/></r>", 1, true, u"a,b,c,new,b" },
        { u"<r><a/><b/><c/><b/></r>", 0, true, u"a,new,b,c,b" },
        { u"<r><a/><b/><c/><b/></r>", 5, true, u"a,b,c,b,new" },
        { u"<r><a/><c/></r>", 0, true, u"a,c,new" },
        { u"<r><a/><c/></r>", 0, false, u"new,a,c" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8(c.children));
        Ref<XMLDocument> doc = MustParse(c.children);
        XMLTag* created = doc->GetRootTag()->CreateOrderedSubTag(S(u"b"), c.n, c.append);
        // The new tag is made as another b, so it is renamed to tell it from the ones already
        // there.
        created->SetName(S(u"new"));
        EXPECT_EQ(Names(*doc->GetRootTag()), c.after);
    }

    Ref<XMLTag> r = XMLTag::Create(S(u"r"), false, false);
    r->CreateSubTag(S(u"a"), false);
    r->CreateSubTagEx(S(u"b"), false, 0);
    // An index past the end appends. The steps give a, then b,a, then b,a,w:c, and w:d last.
    r->CreateSubTagLiteralEx(S(u"w"), S(u"c"), true, 99);
    r->CreateSubTagWithAttributeLiteral(S(u"w"), S(u"d"), S(u"val"), S(u"1"));
    EXPECT_EQ(Names(*r), u"b,a,w:c,w:d");
    EXPECT_TRUE(r->GetSubTag(2)->GetExpandEmptyTag());
    EXPECT_EQ(r->GetSubTag(3)->GetAttribute(0)->NameView(), u"w:val");
    EXPECT_EQ(r->GetOrCreateSubTag(S(u"a"), false), r->GetSubTag(1));
    EXPECT_EQ(r->GetOrCreateSubTagLiteral(S(u"w"), S(u"c"), false), r->GetSubTag(2));
    // The index applies because w:e is missing and has to be created. It moves the others up by
    // one, so a is now at 1 + 1 = 2.
    XMLTag* e = r->GetOrCreateSubTagLiteralEx(S(u"w"), S(u"e"), false, 0);
    EXPECT_EQ(r->GetSubTag(0), e);
    EXPECT_EQ(r->GetSubTagIndex(e), 0);
    // Five sub-tags use indexes 0 to 4; one past the last answers null.
    EXPECT_EQ(r->GetSubTag(5), nullptr);
}

TEST(XMLTree, TextRunsStayInPlaceAroundEditedSubTags)
{
    // Text runs sit between sub-tags, and an insert at an index lands directly before the sub-tag
    // that had it, after the text in front of that sub-tag. Deleting a sub-tag leaves its
    // neighbouring runs in order, so "one" and "two" end up adjacent.
    const char16_t* source = u"<p>one<b/>two<i/>three</p>";
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each works on
        // the root it is handed.
        void (*edit)(XMLTag& p);
        const char* written;
    } cases[] = {
        { "insert first", [](XMLTag& p) { p.CreateSubTagEx(S(u"n"), false, 0); }, "<p>one<n/><b/>two<i/>three</p>" },
        { "insert between", [](XMLTag& p) { p.CreateSubTagEx(S(u"n"), false, 1); }, "<p>one<b/>two<n/><i/>three</p>" },
        { "append", [](XMLTag& p) { p.CreateSubTag(S(u"n"), false); }, "<p>one<b/>two<i/>three<n/></p>" },
        { "delete by index", [](XMLTag& p) { p.DeleteSubTagAtIndex(0); }, "<p>onetwo<i/>three</p>" },
        { "remove", [](XMLTag& p) { EXPECT_TRUE(p.RemoveSubTag(p.GetSubTag(1))); }, "<p>one<b/>twothree</p>" },
        { "delete all", [](XMLTag& p) { p.DeleteAllSubTags(); }, "<p>onetwothree</p>" },
        { "replace in place", [](XMLTag& p) { p.ReplaceSubTagAtIndex(1, XMLTag::Create(S(u"n"), false, false)); },
            "<p>one<b/>two<n/>three</p>" },
        { "replace past the last", [](XMLTag& p) { p.ReplaceSubTagAtIndex(2, XMLTag::Create(S(u"n"), false, false)); },
            "<p>one<b/>two<i/>three</p>" },
        { "set the text", [](XMLTag& p) { p.SetCText(S(u"new")); }, "<p><b/><i/></p>" },
        { "clone", [](XMLTag& p) { p.AddTag(*p.Clone(), true); },
            "<p>one<b/>two<i/>three<p>one<b/>two<i/>three</p></p>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XMLDocument> doc = MustParse(source);
        c.edit(*doc->GetRootTag());
        EXPECT_EQ(Write(*doc->GetRootTag()), c.written);
    }
}

TEST(XMLTree, FindingAndRemovingSubTags)
{
    // The nested w:p is there to show which searches stay with direct sub-tags. The URIs differ in
    // letter case on purpose: lookups below match them regardless of case.
    Ref<XMLDocument> doc
        = MustParse(u"<r xmlns:w='urn:W' xmlns='urn:D'><w:p/><x:p xmlns:x='URN:w'/><p/><w:q><w:p/></w:q></r>");
    XMLTag* r = doc->GetRootTag();
    EXPECT_EQ(r->FindSubTag(S(u"w:p"), 0), r->GetSubTag(0));
    EXPECT_EQ(r->FindSubTagEx(S(u"w"), S(u"p"), 0), r->GetSubTag(0));
    // The second w:p lies inside w:q, so a search of direct sub-tags finds no match at position 1.
    EXPECT_EQ(r->FindSubTagEx(S(u"w"), S(u"p"), 1), nullptr);
    // A null prefix asks for a name without prefix, which passes over w:p and x:p.
    EXPECT_EQ(r->FindSubTagEx(nullptr, S(u"p"), 0), r->GetSubTag(2));
    EXPECT_EQ(Str(*r->GetSubTag(0)->GetNamespace()), u"w");
    EXPECT_FALSE(r->GetSubTag(2)->GetNamespace());
    ObjectRef local;
    EXPECT_TRUE(r->GetSubTag(0)->MatchNamespace(S(u"w"), local));
    EXPECT_EQ(Str(*local.Str()), u"p");
    EXPECT_FALSE(r->GetSubTag(0)->MatchNamespace(S(u"w:p"), local));

    Ref<MutableArray> found = MutableArray::Create();
    r->FindSubTagsWithFullName(S(u"p"), S(u"w"), S(u"urn:w"), found);
    ASSERT_EQ(found->Count(), 2u) << "w:p, and x:p whose own declaration binds x to the URI";
    EXPECT_EQ(found->At<XMLTag>(1), r->GetSubTag(1));
    Ref<MutableArray> prefixes = MutableArray::Create();
    // The empty string stands for names without a prefix. With "w" beside it the search finds w:p
    // and p but not x:p.
    prefixes->Add(S(u""));
    prefixes->Add(S(u"w"));
    Ref<MutableArray> all = MutableArray::Create();
    r->FindSubTagsEx(S(u"p"), prefixes.get(), all);
    EXPECT_EQ(all->Count(), 2u);
    EXPECT_EQ(XMLHelper::GetFirstSubTag(r, S(u"q"), prefixes.get()), r->GetSubTag(3));
    EXPECT_EQ(Str(*r->GetTagAttributeNamespaceForURI(S(u"URN:w"))), u"w");
    // "urn:d" is bound as the default namespace, which has no prefix to return, so the answer is
    // null.
    EXPECT_FALSE(r->GetTagAttributeNamespaceForURI(S(u"urn:d")));

    Ref<MutableArray> usedPrefixes = MutableArray::Create();
    Ref<MutableArray> usedURIs = MutableArray::Create();
    // Fills two parallel arrays: the prefix at a position belongs to the URI at the same position.
    // The root's two declarations are listed, and the one on x:p is not.
    XMLHelper::GetUsedNamespaces(r, usedPrefixes, usedURIs);
    ASSERT_EQ(usedPrefixes->Count(), 2u);
    EXPECT_EQ(Str(*usedPrefixes->At<String>(1)), u"");
    // An empty string means the URI is the default namespace, while null means it is not bound.
    // Callers have to keep the two apart.
    EXPECT_EQ(Str(*XMLHelper::GetNamespaceFromURI(usedPrefixes.get(), usedURIs.get(), S(u"URN:D"))), u"");
    EXPECT_FALSE(XMLHelper::GetNamespaceFromURI(usedPrefixes.get(), usedURIs.get(), S(u"urn:none")));

    ObjectRef value;
    Ref<XMLDocument> attrs = MustParse(u"<a w:v='1' v='2'/>");
    Ref<MutableArray> list = MutableArray::Create();
    list->Add(S(u"x"));
    list->Add(S(u"w"));
    // The prefixes are tried before the plain name: x finds nothing, then w:v gives "1". With only
    // x listed, the lookup below falls back to the plain v and gives "2".
    EXPECT_TRUE(attrs->GetRootTag()->GetUnquotedNamespaceAttributeValue(S(u"v"), list.get(), value));
    EXPECT_EQ(Str(*value.Str()), u"1");
    Ref<MutableArray> plainLast = MutableArray::Create();
    plainLast->Add(S(u"x"));
    EXPECT_TRUE(attrs->GetRootTag()->GetUnquotedNamespaceAttributeValue(S(u"v"), plainLast.get(), value));
    EXPECT_EQ(Str(*value.Str()), u"2");

    XMLTag* inner = r->GetSubTag(3)->GetSubTag(0);
    XMLTag* parent = nullptr;
    // Unlike the name searches, this one descends: it finds the nested w:p, answers its index
    // within its own parent and hands that parent back. A tag is not found within itself.
    EXPECT_EQ(r->FindSubTagIndex(inner, parent), 0);
    EXPECT_EQ(parent, r->GetSubTag(3));
    EXPECT_EQ(r->FindSubTagIndex(r, parent), -1);

    EXPECT_EQ(r->DeleteSubTagByName(S(u"none")), -1);
    EXPECT_EQ(r->GetSubTagCount(), 4u);
    // The result is the index the deleted tag had, or -1 when no sub-tag matched.
    EXPECT_EQ(r->DeleteSubTagByName(S(u"w"), S(u"q")), 3);
    // Both arrays hold references to w:p, so they are emptied before its reference count is
    // checked.
    found->RemoveAll();
    all->RemoveAll();
    RefPtr<XMLTag> removed = r->RemoveSubTag(r->GetSubTag(0));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->RefCount(), 1u) << "the caller now holds the only reference";
    EXPECT_FALSE(r->RemoveSubTag(removed.get()));
    EXPECT_FALSE(r->DeleteSubTag(removed.get()));
    r->DeleteSubTagAtIndex(7);
    EXPECT_EQ(Names(*r), u"x:p,p");
    // True means that no such empty tag is left, so a missing name also answers true. x:p stays
    // because its xmlns:x declaration counts as content.
    EXPECT_TRUE(XMLHelper::DeleteTagIfEmptyByName(r, S(u"p")));
    EXPECT_TRUE(XMLHelper::DeleteTagIfEmptyByName(r, S(u"absent")));
    EXPECT_FALSE(XMLHelper::DeleteTagIfEmptyByName(r, S(u"x:p")));
    r->DeleteAllSubTags();
    EXPECT_EQ(r->GetSubTagCount(), 0u);
}

TEST(XMLTree, AddingTagsByReferenceOrByClone)
{
    Ref<XMLTag> r = XMLTag::Create(S(u"r"), false, false);
    Ref<XMLTag> child = XMLTag::Create(S(u"c"), false, false);
    // False adds a clone, leaving the child's own count at 1; true adds the child itself and takes
    // a reference.
    r->AddTag(*child, false);
    EXPECT_NE(r->GetSubTag(0), child.get());
    EXPECT_EQ(child->RefCount(), 1u);
    r->AddTag(*child, true);
    EXPECT_EQ(r->GetSubTag(1), child.get());
    EXPECT_EQ(child->RefCount(), 2u);
    r->GiveTag(XMLTag::Create(S(u"g"), false, false), 0);
    r->InsertTag(XMLTag::Create(S(u"i"), false, false), 1, true);
    Ref<MutableArray> tags = MutableArray::Create();
    tags->Add(child.get());
    // Entries that are not tags are skipped, so this string adds no sub-tag to the five counted
    // below.
    tags->Add(S(u"not a tag"));
    // Adds clones, as the final count shows: sharing the child here would raise it above 4.
    r->AddTags(tags.get());
    EXPECT_EQ(Names(*r), u"g,i,c,c,c");
    Ref<MutableArray> every = MutableArray::Create();
    r->GetAllSubTags(every);
    EXPECT_EQ(every->Count(), 5u);
    EXPECT_EQ(child->RefCount(), 4u) << "the test, the tag, and the two arrays";
}

TEST(XMLTree, SubTreesStayValidAfterTheirDocumentIsGone)
{
    // Each reader's tag points into its document's text; under the address
    // sanitizer a read of that text after it was freed fails the test.
    const char16_t* source = u"<r xmlns:x='u'><keep a='1' x:b=\"two\">text &amp; more<k>inner</k></keep>"
                             u"<move c='3'><m>moved</m>tail</move><kept/></r>";
    const std::string keepXML = "<keep a='1' x:b=\"two\">text &amp; more<k>inner</k></keep>";
    const std::string moveXML = "<move c='3'><m>moved</m>tail</move>";

    RefPtr<XMLTag> removed, held, cloned;
    RefPtr<XMLDocument> other = Parse(u"<o><p/></o>");
    ASSERT_TRUE(other);
    {
        RefPtr<XMLDocument> doc = Parse(source);
        ASSERT_TRUE(doc);
        XMLTag* root = doc->GetRootTag();
        held = root->GetSubTag(0);
        cloned = root->GetSubTag(0)->Clone();
        // Moved into another document, by reference and by hand-over.
        removed = root->RemoveSubTag(root->GetSubTag(1));
        other->GetRootTag()->AddTag(*removed, true);
        // Index 1 is the kept tag, since move was removed first. The new Ref lets it belong to
        // both trees until the source root drops its sub-tags.
        other->GetRootTag()->GiveTag(Ref<XMLTag>(*root->GetSubTag(1)), 0);
        root->DeleteAllSubTags();
    }
    // The source document and every tag left in it are gone.
    EXPECT_EQ(Write(*held), keepXML);
    // The clone writes a in double quotes, whereas the held original still writes the single
    // quotes of its source.
    EXPECT_EQ(Write(*cloned), "<keep a=\"1\" x:b=\"two\">text &amp; more<k>inner</k></keep>");
    EXPECT_EQ(Str(held->GetCText(true)), u"text & more");
    EXPECT_EQ(Str(held->GetSubTag(0)->GetCText(false)), u"inner");
    EXPECT_EQ(Str(held->GetAttribute(1)->GetUnquotedValue(true)), u"two");
    EXPECT_EQ(held->GetIntAttributeValue(S(u"a")), 1);
    EXPECT_EQ(Write(*removed), moveXML);
    EXPECT_EQ(Write(*other->GetRootTag()), "<o><kept/><p/>" + moveXML + "</o>");

    // Edits of a survivor after its document is gone: new sub-tags, slices
    // and clones of its own go to the arena it keeps alive.
    held->CreateSubTag(held->GetSubTag(0)->NameView().data(), 0, 1, false);
    held->SetAttribute(S(u"a"), S(u"9"));
    Ref<XMLTag> again = held->Clone();
    // Drops the other tags of that tree that the test holds, leaving the clone to show that it
    // keeps the arena's text alive.
    held = nullptr;
    cloned = nullptr;
    EXPECT_EQ(Write(*again), "<keep a=\"9\" x:b=\"two\">text &amp; more<k>inner</k><k/></keep>");

    // The tag moved into the other document lives as long as that document.
    removed = nullptr;
    XMLTag* moved = other->GetRootTag()->GetSubTag(2);
    EXPECT_EQ(Str(moved->GetSubTag(0)->GetCText(false)), u"moved");
    // Frees the tag that the raw pointer above refers to, so that pointer must not be used from
    // here on. The clone belongs to a different tree and writes the same text as before.
    other = nullptr;
    EXPECT_EQ(Write(*again), "<keep a=\"9\" x:b=\"two\">text &amp; more<k>inner</k><k/></keep>");
}

TEST(XMLTree, ArenaKeepsTheReadersTreeAndFreesItWithItsLastNode)
{
    Ref<XMLDocument> doc = MustParse(u"<r a='1'><s b='2'>t</s></r>");
    XMLArena* arena = doc->GetArena();
    // Stops the test on null because the arena is dereferenced further down.
    ASSERT_NE(arena, nullptr);
    XMLTag* r = doc->GetRootTag();
    EXPECT_EQ(r->GetArena(), arena);
    EXPECT_EQ(r->GetSubTag(0)->GetArena(), arena);
    EXPECT_EQ(r->GetSubTag(0)->GetAttribute(0)->GetArena(), arena);
    EXPECT_EQ(r->GetSubTag(0)->Clone()->GetArena(), arena) << "a clone shares the slices' arena";
    // Edited tags and attributes are heap blocks of their own.
    EXPECT_EQ(r->CreateSubTag(S(u"n"), false)->GetArena(), nullptr);
    EXPECT_EQ(r->AddAttribute(S(u"e"), S(u"v"))->GetArena(), nullptr);
    EXPECT_EQ(XMLTag::Create(S(u"h"), false, false)->GetArena(), nullptr);
    EXPECT_EQ(XMLDocument::Create()->GetArena(), nullptr);
    // A small tree (a part's relationships) takes one chunk, its text and
    // no room to align the chunk in: a deck holds hundreds of these.
    EXPECT_GE(arena->GetReservedBytes(), XMLArena::kChunkSize);
    EXPECT_LT(arena->GetReservedBytes(), 2 * XMLArena::kChunkSize);
    // A list past the first chunk's worth of entries and many chunks of
    // nodes; the leak checker sees any arena that is never freed.
    std::u16string many = u"<r>";
    for (int i = 0; i < 20000; ++i)
        many += u"<c v='1'/>";
    Ref<XMLDocument> big = MustParse(many + u"</r>");
    EXPECT_EQ(big->GetRootTag()->GetSubTagCount(), 20000u);
    EXPECT_GT(big->GetArena()->GetReservedBytes(), 20u * XMLArena::kChunkSize);
}

TEST(XMLTree, ListsTheReaderMadeGrowAndShrinkLikeAnyOther)
{
    // The reader hands each element lists exactly as long as what it read;
    // every edit after that must still find room and keep order.
    struct Case {
        const char* what;
        const char16_t* source;
        void (*edit)(XMLTag& r);
        const char* written;
    } cases[] = {
        { "append to one", u"<r a='1'><x/></r>",
            [](XMLTag& r) {
                r.CreateSubTag(S(u"n"), false);
                r.AddAttribute(S(u"b"), S(u"2"));
            },
            "<r a='1' b=\"2\"><x/><n/></r>" },
        { "insert before three", u"<r a='1' b='2' c='3'><x/><y/><z/></r>",
            [](XMLTag& r) {
                r.CreateSubTagEx(S(u"n"), false, 0);
                // XMLAttribute::Create stores the value as given, so the quotes have to be part of
                // the string; AddAttribute above adds them itself.
                r.InsertAttribute(XMLAttribute::Create(S(u"f"), S(u"\"0\"")), 0);
            },
            "<r f=\"0\" a='1' b='2' c='3'><n/><x/><y/><z/></r>" },
        { "many appended to five", u"<r><a/><b/><c/><d/><e/></r>",
            [](XMLTag& r) {
                // Inserting at the same index six times pushes the earlier ones and c, d, e to the
                // right, taking the list from 5 to 11 entries.
                for (int i = 0; i < 6; ++i)
                    r.CreateSubTagEx(S(u"n"), false, 2);
            },
            "<r><a/><b/><n/><n/><n/><n/><n/><n/><c/><d/><e/></r>" },
        { "delete then add", u"<r a='1' b='2'><x/><y/></r>",
            [](XMLTag& r) {
                // Shrinks both lists to one entry and then grows them to three, so a length left
                // over from the parse would show as a gap or a lost entry.
                r.DeleteSubTagAtIndex(0);
                r.DeleteAttributeByName(S(u"a"));
                r.CreateSubTag(S(u"n"), false);
                r.CreateSubTag(S(u"m"), false);
                r.AddAttribute(S(u"c"), S(u"3"));
                r.AddAttribute(S(u"d"), S(u"4"));
            },
            "<r b='2' c=\"3\" d=\"4\"><y/><n/><m/></r>" },
        { "deep sub-tags", u"<r><x k='v'><y><z/></y></x></r>",
            [](XMLTag& r) {
                // Edits lists two levels down, while the root's own list stays as parsed.
                r.GetSubTag(0)->GetSubTag(0)->CreateSubTagEx(S(u"n"), false, 0);
                r.GetSubTag(0)->AddAttribute(S(u"j"), S(u"w"));
            },
            "<r><x k='v' j=\"w\"><y><n/><z/></y></x></r>" },
        { "text runs between parsed sub-tags", u"<r>one<b/>two<i/>three</r>",
            [](XMLTag& r) { r.CreateSubTagEx(S(u"n"), false, 1); }, "<r>one<b/>two<n/><i/>three</r>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XMLDocument> doc = MustParse(c.source);
        c.edit(*doc->GetRootTag());
        EXPECT_EQ(Write(*doc->GetRootTag()), c.written);
        // A clone copies the grown lists as they are.
        EXPECT_TRUE(doc->GetRootTag()->Clone()->Match(*doc->GetRootTag()));
    }
}

TEST(XMLTree, ElementsLeftOpenByAFailedReadAreFreed)
{
    // The reader holds what it read for an element until the element ends;
    // a read that stops with elements open gives them their nodes, and the
    // leak checker sees any node left behind.
    for (const char16_t* text :
        { u"<r a='1'><s b='2'><t/>x</q>", u"<r><s><t c='3'/></s></r></r>", u"<r a='1'><s></r>" }) {
        SCOPED_TRACE(UTF8(text));
        // The texts fail in three ways: an end tag with the wrong name, one end tag too many, and
        // the root's end tag while s is still open.
        EXPECT_EQ(Parse(text), nullptr);
    }
    // Bytes that end inside elements: what was read stays in the tree.
    struct Ended {
        // Input that stops early under the default options. The open elements are closed and
        // attributes already read are kept, but the unfinished text "x" does not reach the output.
        const char* bytes;
        const char* written;
    } ended[] = {
        { "<r a='1'><s b='2'><t/>x", "<r a='1'><s b='2'><t/></s></r>" },
        { "<r><s c='3'", "<r><s c='3'/></r>" },
    };
    for (const Ended& c : ended) {
        SCOPED_TRACE(c.bytes);
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        // ParseBytes frees its copy of the bytes on return, so the write below also shows that the
        // tree does not depend on that block.
        RefPtr<XMLDocument> doc = ParseBytes(c.bytes, options);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Write(*doc->GetRootTag()), c.written);
    }
}

TEST(XMLTree, CloneKeepsSlicesAndRewrapsValues)
{
    Ref<XMLDocument> doc = MustParse(u"<r a='x' b='say \"hi\"' c=\"&amp;\"><s>t</s><u><![CDATA[<>]]></u></r>");
    XMLTag* r = doc->GetRootTag();
    // Gives this one tag a name of its own while the rest still use slices of the source, so the
    // clone has to handle both kinds.
    r->GetSubTag(0)->SetName(S(u"edited"));
    Ref<XMLTag> clone = r->Clone();
    // Cloning a tag turns its attribute values into edited ones in double quotes, so 'x' becomes
    // "x" here.
    EXPECT_EQ(clone->GetAttribute(0)->ValueView(), u"\"x\"");
    EXPECT_TRUE(clone->GetAttribute(0)->HasEditedValue());
    // The double quote of a single-quoted value stays inside the new quotes.
    EXPECT_EQ(clone->GetAttribute(1)->ValueView(), u"\"say &quot;hi&quot;\"");
    EXPECT_EQ(Str(clone->GetAttribute(1)->GetUnquotedValue(true)), u"say \"hi\"");
    // The reference was already escaped in the source and is not escaped a second time.
    EXPECT_EQ(clone->GetAttribute(2)->ValueView(), u"\"&amp;\"");
    EXPECT_EQ(clone->NameView().data(), r->NameView().data()) << "a name slice stays a slice of the same buffer";
    EXPECT_EQ(clone->GetSubTag(0)->NameView(), u"edited");
    EXPECT_NE(clone->GetSubTag(0)->NameView().data(), r->GetSubTag(0)->NameView().data()) << "an edited name is copied";
    EXPECT_TRUE(clone->GetSubTag(1)->IsCTextCData());
    // Match compares decoded values, so the changed quotes and the added &quot; make no
    // difference.
    EXPECT_TRUE(clone->Match(*r));
    EXPECT_EQ(
        Write(*clone), "<r a=\"x\" b=\"say &quot;hi&quot;\" c=\"&amp;\"><edited>t</edited><u><![CDATA[<>]]></u></r>");

    // An attribute clone keeps each part in the form it has.
    XMLAttribute* a = r->GetAttribute(0);
    a->SetName(S(u"renamed"));
    Ref<XMLAttribute> copy = a->Clone();
    EXPECT_EQ(copy->NameView(), u"renamed");
    // Unlike cloning the whole tag, cloning the attribute keeps the single quotes and the parsed
    // value.
    EXPECT_EQ(copy->ValueView(), u"'x'");
    EXPECT_FALSE(copy->HasEditedValue());
}

TEST(XMLTree, MatchComparesNamesAttributesInOrderAndDecodedTexts)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        // Attribute order matters, but the spelling of a character reference does not. In the last
        // row the text beside the sub-tag makes no difference to the result.
        bool match;
    } cases[] = {
        { u"<r x='1' y='2'/>", u"<r x='1' y='2'/>", true },
        { u"<r x='1' y='2'/>", u"<r y='2' x='1'/>", false },
        { u"<r x='&amp;'/>", u"<r x=\"&#38;\"/>", true },
        { u"<r>a&amp;b</r>", u"<r>a&#x26;b</r>", true },
        { u"<r>a</r>", u"<r>b</r>", false },
        { u"<r><s/></r>", u"<r><t/></r>", false },
        { u"<r><s/></r>", u"<r><s/><s/></r>", false },
        { u"<r>t<s/></r>", u"<r><s/></r>", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8(c.a) + " / " + UTF8(c.b));
        Ref<XMLDocument> a = MustParse(c.a);
        Ref<XMLDocument> b = MustParse(c.b);
        EXPECT_EQ(a->Match(b), c.match);
    }
}

TEST(XMLTree, NamesAndHelpers)
{
    Ref<XMLTag> tag = XMLTag::Create(S(u"w:p"), false, false);
    EXPECT_TRUE(tag->MatchFullName(S(u"w"), S(u"p")));
    EXPECT_FALSE(tag->MatchFullName(S(u"w"), S(u"q")));
    // With a null prefix the second argument is compared with the whole name, prefix included.
    EXPECT_TRUE(tag->MatchFullName(nullptr, S(u"w:p")));
    String* name = S(u"x");
    tag->SetName(name);
    EXPECT_EQ(tag->NameView().data(), name->Characters()) << "an immutable name is shared";
    Ref<MutableString> mutableName = MutableString::Create(u"m");
    tag->SetName(mutableName.get());
    mutableName->Append(u"ore");
    EXPECT_EQ(tag->NameView(), u"more") << "the edited name is the caller's string itself";
    Ref<XMLTag> created = XMLTag::Create(mutableName.get(), false, false);
    mutableName->Append(u"!");
    EXPECT_EQ(created->NameView(), u"more") << "a tag made with a name takes a copy";
    // The cast selects the String overload. Null gives an empty name, which a null argument to
    // MatchName then matches.
    tag->SetName(static_cast<String*>(nullptr));
    EXPECT_EQ(tag->NameView(), u"");
    EXPECT_TRUE(tag->MatchName(nullptr));
    const char16_t* buffer = u"<abc>";
    // Start 1 and length 3 pick "abc" out of "<abc>"; MatchNameEx below takes its range the same
    // way.
    tag->SetName(buffer, 1, 3);
    EXPECT_TRUE(tag->MatchNameEx(u"xabc", 1, 3));
    EXPECT_EQ(Str(tag->GetName_()), u"abc");

    EXPECT_EQ(Str(XMLTag::CombineNames(S(u"a"), S(u"b"))), u"a:b");
    EXPECT_EQ(Str(XMLTag::CombineNames(nullptr, S(u"b"))), u"b");
    EXPECT_EQ(Str(XMLHelper::PrependNamespace(S(u"b"), S(u"a"))), u"a:b");
    EXPECT_EQ(Str(XMLHelper::PrependNamespace(nullptr, nullptr)), u"");
    // The six digits move up by eight bits and the low byte is 0xFF. Without a leading "#", or for
    // null, just that 0xFF is left, which is the 255 below.
    EXPECT_EQ(XMLHelper::ColorFromXMLColor(S(u"#FF0000")), 0xFF0000FFu);
    EXPECT_EQ(XMLHelper::ColorFromXMLColor(S(u"#1g")), 0x20FFu);
    EXPECT_EQ(XMLHelper::ColorFromXMLColor(S(u"red")), 255u);
    EXPECT_EQ(XMLHelper::ColorFromXMLColor(nullptr), 255u);

    Ref<XMLDocument> doc = XMLDocument::Create();
    EXPECT_EQ(Str(*doc->GetVersion()), u"1.0");
    EXPECT_EQ(Str(*doc->GetEncoding()), u"UTF-8");
    Ref<XMLTag> root = XMLTag::Create(S(u"new"), false, false);
    XMLTag* raw = root.get();
    doc->ReplaceRootTag(std::move(root));
    EXPECT_EQ(doc->GetRootTag(), raw);
    // Replaces the root with itself. The temporary Ref raises the count to 2, so the tag survives
    // the old reference being dropped and ends with the document's one reference.
    doc->ReplaceRootTag(Ref<XMLTag>(*raw));
    EXPECT_EQ(raw->RefCount(), 1u);
}

TEST(XMLStream, StringReaderReadsOneUnitAtATime)
{
    // The second character lies outside ASCII but is one UTF-16 unit, so two reads reach the end.
    Ref<XMLStringStreamReader> reader = XMLStringStreamReader::Create(S(u"a\u00E9"));
    char16_t unit = 0;
    EXPECT_TRUE(reader->ReadChar(nullptr)) << "asking without a place does not move";
    EXPECT_TRUE(reader->ReadChar(&unit));
    EXPECT_EQ(unit, u'a');
    EXPECT_TRUE(reader->ReadChar(&unit));
    EXPECT_EQ(unit, u'\u00E9');
    EXPECT_FALSE(reader->ReadChar(&unit));
    EXPECT_FALSE(reader->WriteChar(u'x'));
    EXPECT_FALSE(reader->WriteString(S(u"x")));
    // A reader made from null acts like one at its end, and the base stream also has nothing to
    // read.
    EXPECT_FALSE(XMLStringStreamReader::Create(nullptr)->ReadChar(&unit));
    EXPECT_FALSE(XMLStream::Create()->ReadChar(&unit));
}
