/*
 * Checks the XML reader from its input, as UTF-16 text, raw bytes or a String, to the tree it
 * builds. Most tests hand a literal to Parse, ParseBytes or ParseStrict and then walk the document
 * from its root tag. The options object works both ways: it carries the strict switch in and
 * brings the error text, offset, line and column back out. Lenient reading keeps what it can of
 * damaged text, while strict reading refuses it, and several tests run both on the same input to
 * pin that difference. The last tests use very deep and very wide inputs to guard stack use and
 * running time.
 */
#include "Engine/Base/XML/XMLHelper.h"

#include "Engine/Base/XML/XMLLimits.h"

#include "XMLTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::xmltest;

namespace {

// Gives a marker for a null tag, so a missing tag fails the comparison with a readable message
// instead of crashing the test. With decode false the text comes back as it was written,
// references and line ends included.
std::u16string Text(const XMLTag* tag, bool decode = true)
{
    return tag ? Str(tag->GetCText(decode)) : u"<no tag>";
}

std::u16string Name(const XMLItem* item)
{
    return item ? Str(item->GetName_()) : u"<no item>";
}

} // namespace

TEST(XMLReader, BuildsTheTreeWithTheFirstTextRunAsText)
{
    RefPtr<XMLDocument> doc = Parse(u"<a><b>x</b><c/></a>");
    ASSERT_TRUE(doc);
    XMLTag* a = doc->GetRootTag();
    EXPECT_EQ(Name(a), u"a");
    ASSERT_EQ(a->GetSubTagCount(), 2u);
    EXPECT_EQ(Name(a->GetSubTag(0)), u"b");
    EXPECT_EQ(Text(a->GetSubTag(0)), u"x");
    EXPECT_EQ(Name(a->GetSubTag(1)), u"c");
    EXPECT_EQ(a->GetSubTag(1)->GetSubTagCount(), 0u);

    // The expected text is only the run before the first sub-tag, comment or other break:
    // "hello<b/>world" gives "hello", and "<b/>world" gives nothing. Leading white space is
    // dropped but trailing white space is kept, so "  x " reads as "x ", unless xml:space is
    // exactly "preserve". That value is compared after decoding, so "&#112;reserve" counts and
    // "pre" does not.
    struct Case {
        const char16_t* xml;
        const char16_t* text;
    } cases[] = {
        { u"<a>hello<b/></a>", u"hello" },
        { u"<a>hello<b/> </a>", u"hello" },
        { u"<a>hello<b/>world</a>", u"hello" },
        { u"<a><b/>world</a>", u"" },
        { u"<a>x<!-- c -->y</a>", u"x" },
        { u"<t xml:space='preserve'>  x </t>", u"  x " },
        { u"<t>  x </t>", u"x " },
        { u"<t>\u2002\u2003x</t>", u"x" },
        { u"<t xml:space='preserve'>  <b/>  x </t>", u"  " },
        { u"<t xml:space='&#112;reserve'>  x</t>", u"  x" },
        { u"<t xml:space='pre'>  x</t>", u"x" },
        { u"<a><![CDATA[x<y]]></a>", u"x<y" },
        { u"<a><![CDATA[x]] y>z]]></a>", u"x]] y>z" },
        { u"<a><![CDATA[&amp;]]></a>", u"&amp;" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8(c.xml));
        RefPtr<XMLDocument> d = Parse(c.xml);
        ASSERT_TRUE(d);
        EXPECT_EQ(Text(d->GetRootTag()), c.text);
    }
}

TEST(XMLReader, DecodedReadingsNormaliseLineEndsAndAttributeWhiteSpace)
{
    RefPtr<XMLDocument> doc = Parse(u"<a v='x\r\ny\tz\n&#10;&#13;&#9;'><![CDATA[c\r\n]]></a>");
    ASSERT_TRUE(doc);
    // Literal white space in the value turns into spaces, with "\r\n" counting as one, while the
    // characters written as references stay what they are. So "\r\n", "\t" and "\n" give three
    // single spaces and "&#10;&#13;&#9;" gives "\n\r\t". Line ends must therefore be normalised
    // before references are decoded, or the two could not be told apart.
    XMLAttribute* v = doc->GetRootTag()->GetAttribute(0);
    EXPECT_EQ(Str(v->GetUnquotedValue(true)), u"x y z \n\r\t");
    EXPECT_EQ(Str(v->GetUnquotedValue(false)), u"x\r\ny\tz\n&#10;&#13;&#9;");
    // The value to match is given in decoded form, without quotes.
    EXPECT_TRUE(v->MatchValue(String::Create(u"x y z \n\r\t").get()));
    // Character data keeps its line end as "\n" rather than a space, since turning it into a space
    // applies to attribute values only.
    EXPECT_EQ(Text(doc->GetRootTag()), u"c\n");
    EXPECT_EQ(Text(doc->GetRootTag(), false), u"c\r\n");
    // A lone "\r" becomes "\n" just as "\r\n" does, but the "\r" from "&#13;" survives. The three
    // readings differ in the leading "\r\n " too: only GetCTextWithLeadingWhitespace still has it,
    // as "\n ".
    RefPtr<XMLDocument> text = Parse(u"<a>\r\n x\r\ny\rz&#13;</a>");
    EXPECT_EQ(Text(text->GetRootTag()), u"x\ny\nz\r");
    EXPECT_EQ(Str(text->GetRootTag()->GetCTextWithLeadingWhitespace(true)), u"\n x\ny\nz\r");
    EXPECT_EQ(Str(text->GetRootTag()->GetMutableCText(false)), u"x\r\ny\rz&#13;");
}

TEST(XMLReader, WhiteSpaceBetweenTagsBecomesTextWithThePreserveOption)
{
    // With the option on, the space before <b> becomes the root's text, and the "\n" after it
    // becomes a text run, because the text slot takes only what comes before the first sub-tag.
    RefPtr<XMLDocument> doc = Parse(u"<a> <b> </b>\n</a>", true);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Text(doc->GetRootTag()), u" ");
    ASSERT_EQ(doc->GetRootTag()->GetTextRunCount(), 1u);
    EXPECT_EQ(doc->GetRootTag()->TextRunView(doc->GetRootTag()->GetTextRun(0)), u"\n");
    EXPECT_EQ(Text(doc->GetRootTag()->GetSubTag(0)), u" ");
    // Without the option the same input leaves no text at all, and HasCText tells that apart from
    // a text that is present.
    RefPtr<XMLDocument> plain = Parse(u"<a> <b> </b>\n</a>", false);
    EXPECT_EQ(Text(plain->GetRootTag()->GetSubTag(0)), u"");
    EXPECT_FALSE(plain->GetRootTag()->GetSubTag(0)->HasCText());
    EXPECT_EQ(plain->GetRootTag()->GetTextRunCount(), 0u);
}

TEST(XMLReader, EveryTextRunOfMixedContentKeepsItsPlace)
{
    struct Run {
        // The number of sub-tags that come before the run, which is what lets a run be put back in
        // its place. In "x<!-- c -->y<b/>z" the run "y" has index 0 and "z" has index 1. Several
        // runs may share an index, and they then stand in document order.
        uint32_t index;
        const char16_t* text;
    };
    struct Case {
        const char16_t* xml;
        const char16_t* text;
        std::vector<Run> runs;
    } cases[] = {
        { u"<s>SELECT \"Year\",<ch/>   \"Month\",<ch/>FROM t</s>", u"SELECT \"Year\",",
            { { 1, u"\"Month\"," }, { 2, u"FROM t" } } },
        { u"<a><b/>x<c/></a>", u"", { { 1, u"x" } } },
        { u"<a>x<!-- c -->y<b/>z<![CDATA[<w>]]>t</a>", u"x", { { 0, u"y" }, { 1, u"z" }, { 1, u"<w>" }, { 1, u"t" } } },
        // White space between sub-tags is layout, unless xml:space says otherwise.
        { u"<a>\n <b/>\n <c/>\n</a>", u"", {} },
        { u"<a xml:space='preserve'>\n <b/>\n <c/>\n</a>", u"\n ", { { 1, u"\n " }, { 2, u"\n" } } },
        { u"<a xml:space='preserve'><b xml:space='default'> <c/> </b> </a>", u"", { { 1, u" " } } },
        // The scope of "<b .../>" ends with it.
        { u"<a><b xml:space='preserve'/> <c/> </a>", u"", {} },
    };
    // Runs after the first text follow the same white space rule: the three spaces before "Month"
    // are dropped, and a run of nothing but white space vanishes unless it is preserved. An inner
    // xml:space='default' holds only up to its own end tag, so the space after </b> is kept again
    // by the outer 'preserve'.
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8(c.xml));
        RefPtr<XMLDocument> doc = Parse(c.xml);
        ASSERT_TRUE(doc);
        XMLTag* tag = doc->GetRootTag();
        EXPECT_EQ(Text(tag, false), c.text);
        // Has to stop the test on a mismatch, because the loop below indexes the runs by the
        // expected count.
        ASSERT_EQ(tag->GetTextRunCount(), c.runs.size());
        for (uint32_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(tag->GetTextRun(i).index, c.runs[i].index);
            EXPECT_EQ(tag->TextRunView(tag->GetTextRun(i)), c.runs[i].text);
        }
    }
    // <b> has no xml:space of its own and inherits 'preserve' from <a>, so the space after <c/> is
    // kept as a run.
    RefPtr<XMLDocument> nested = Parse(u"<a xml:space='preserve'><b><c/> </b></a>");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->GetRootTag()->GetSubTag(0)->GetTextRunCount(), 1u);
}

TEST(XMLReader, AttributesKeepTheirQuotes)
{
    RefPtr<XMLDocument> doc = Parse(u"<a x='1' y = \"2\"/>");
    ASSERT_TRUE(doc);
    XMLTag* a = doc->GetRootTag();
    ASSERT_EQ(a->GetAttributeCount(), 2u);
    EXPECT_EQ(Name(a->GetAttribute(0)), u"x");
    // ValueView returns the value with the quotes it was written in, single or double.
    // GetUnquotedValue is the reading without them.
    EXPECT_EQ(a->GetAttribute(0)->ValueView(), u"'1'");
    EXPECT_EQ(Name(a->GetAttribute(1)), u"y");
    EXPECT_EQ(a->GetAttribute(1)->ValueView(), u"\"2\"");

    // A ">" inside an attribute name is passed over; the text ends there.
    RefPtr<XMLDocument> open = Parse(u"<a x>");
    // The name "x" never gets a value before the text runs out, so no attribute is added, but the
    // tag itself is kept. Strict reading refuses the same input at offset 4, the ">".
    ASSERT_TRUE(open);
    EXPECT_EQ(Name(open->GetRootTag()), u"a");
    EXPECT_EQ(open->GetRootTag()->GetAttributeCount(), 0u);
}

TEST(XMLReader, DeclarationAndProcessingInstructions)
{
    RefPtr<XMLDocument> doc = Parse(u"<?xml version='1.0'?><r/>");
    ASSERT_TRUE(doc);
    // The header is held apart from the root and uses the same tag type, so its name and
    // attributes are read in the same way. IsHeaderTag tells the two kinds apart.
    EXPECT_EQ(Name(doc->GetHeaderTag()), u"xml");
    EXPECT_TRUE(doc->GetHeaderTag()->IsHeaderTag());
    ASSERT_EQ(doc->GetHeaderTag()->GetAttributeCount(), 1u);
    EXPECT_EQ(Name(doc->GetHeaderTag()->GetAttribute(0)), u"version");
    EXPECT_EQ(Name(doc->GetRootTag()), u"r");

    // The "?" that ends an instruction is not part of its name.
    RefPtr<XMLDocument> bare = Parse(u"<?mso-contentType?><r/>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(Name(bare->GetHeaderTag()), u"mso-contentType");

    // Only the first instruction before the root is the header; the others,
    // and any inside elements, are skipped and do not disturb the tree.
    RefPtr<XMLDocument> more
        = Parse(u"<?xml version='1.0'?><?mso-application progid='x'?><r><?pi a?><s>t</s><?pi?></r><?after?>");
    ASSERT_TRUE(more);
    EXPECT_EQ(Name(more->GetHeaderTag()), u"xml");
    EXPECT_EQ(more->GetHeaderTag()->GetAttributeCount(), 1u);
    ASSERT_EQ(more->GetRootTag()->GetSubTagCount(), 1u);
    EXPECT_EQ(Text(more->GetRootTag()->GetSubTag(0)), u"t");
}

TEST(XMLReader, CommentsAndDocumentTypesLeaveNothing)
{
    // Only "-->" closes a comment, so the single hyphens and the ">" inside it do not.
    RefPtr<XMLDocument> doc = Parse(u"<a><!-- 1-2-3 > 4 --></a>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetRootTag()->GetSubTagCount(), 0u);
    EXPECT_FALSE(doc->GetRootTag()->HasCText());

    // The internal subset is skipped whole, brackets, quotes and comments
    // inside it included; its entities are never expanded.
    RefPtr<XMLDocument> lol = Parse(
        u"<!DOCTYPE r [\n <!ENTITY a \"]>&lt;\">\n <!-- ]> -->\n <!ENTITY b '&a;&a;&a;'>\n]>\n<r x='&b;'>&b;</r>");
    ASSERT_TRUE(lol);
    EXPECT_EQ(Name(lol->GetRootTag()), u"r");
    EXPECT_EQ(Text(lol->GetRootTag()), u"&b;");
    EXPECT_EQ(Str(lol->GetRootTag()->GetAttribute(0)->GetUnquotedValue(true)), u"&b;");
}

TEST(XMLReader, TwoTopLevelElementsShareTheRoot)
{
    // A second top-level element does not replace the root but is merged into it. The name becomes
    // the later one, "s", while the attributes a and b and the sub-tags x and y add up to two of
    // each. Strict reading refuses the second element instead.
    RefPtr<XMLDocument> doc = Parse(u"<r a='1'><x/></r><s b='2'><y/></s>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(Name(doc->GetRootTag()), u"s");
    EXPECT_EQ(doc->GetRootTag()->GetAttributeCount(), 2u);
    EXPECT_EQ(doc->GetRootTag()->GetSubTagCount(), 2u);
    EXPECT_FALSE(ParseStrict("<r/><s/>"));
}

TEST(XMLReader, EmptyTextsGiveAnUnnamedRoot)
{
    // Text without any element still gives a document, with a root that has no name. A null
    // document therefore means a failed read, and callers that need content must check HasName on
    // the root.
    for (std::u16string_view text : { std::u16string_view(u""), std::u16string_view(u"x"),
             std::u16string_view(u"\uFEFF"), std::u16string_view(u"\uFEFF ") }) {
        RefPtr<XMLDocument> doc = Parse(text);
        ASSERT_TRUE(doc);
        EXPECT_FALSE(doc->GetRootTag()->HasName());
        EXPECT_EQ(doc->GetRootTag()->GetSubTagCount(), 0u);
    }
    // A leading U+FFFE is passed over like a byte order mark. The units after it are read as they
    // stand, not byte-swapped.
    RefPtr<XMLDocument> swapped = Parse(u"\uFFFE<a/>");
    ASSERT_TRUE(swapped);
    EXPECT_EQ(Name(swapped->GetRootTag()), u"a");
}

TEST(XMLReader, UnfinishedTextsKeepWhatWasRead)
{
    // How many sub-tags survive depends on how far the last one got. "<c" ends within its name and
    // is not added, giving 1, while "<c x='1" has a finished name and is kept, giving 2. A "<d/>"
    // inside an unclosed comment, CDATA section, document type or instruction is part of that
    // construct and never becomes an element.
    struct Case {
        const char16_t* xml;
        uint32_t subTags;
    } cases[] = {
        { u"<a><b/><c", 1 },
        { u"<a><b/><c x='1", 2 },
        { u"<a><b/><!-- never closed <d/>", 1 },
        { u"<a><b/><![CDATA[ never closed <d/>", 1 },
        { u"<a><b/><!DOCTYPE x [ <d/>", 1 },
        { u"<a><b/><?pi never closed <d/>", 1 },
        { u"<a><b/>text", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8(c.xml));
        RefPtr<XMLDocument> doc = Parse(c.xml);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Name(doc->GetRootTag()), u"a");
        EXPECT_EQ(doc->GetRootTag()->GetSubTagCount(), c.subTags);
        EXPECT_FALSE(ParseStrict(UTF8(c.xml)));
    }
}

TEST(XMLReader, FailuresSayWhatAndWhere)
{
    // The offset points at the place where reading failed, not at the start of the tag: in
    // "<a></b>" it is 5, the name in the end tag. For bad UTF-8 it counts bytes and includes the
    // mark, so three mark bytes plus "<a>" give 6. Errors about something that never came, such as
    // an element not closed, point at the end of the text.
    struct Case {
        const char* xml;
        bool strict;
        uint32_t offset;
        const char* what;
    } cases[] = {
        { "<<a/>", false, 1, "'<' or '>' right after '<'" },
        { "<>", false, 1, "'<' or '>' right after '<'" },
        { "<a<b/>", false, 2, "'<' inside a tag" },
        { "<a <b/>", false, 3, "'<' inside a tag" },
        { "<a//>", false, 3, "second '/' in a tag" },
        { "<//a>", false, 2, "second '/' in a tag" },
        { "<a/ b='1'>", false, 4, "attribute after '/' or in an end tag" },
        { "<a></a x='1'>", false, 7, "attribute after '/' or in an end tag" },
        { "<a ?>", false, 3, "'?' inside a tag that does not start with '<?'" },
        { "<a x y='1'>", false, 5, "attribute without a value" },
        { "<a x=1>", false, 5, "attribute value without quotes" },
        { "<a></b>", false, 5, "end tag does not match the open element" },
        { "</a>", false, 2, "end tag without an open element" },
        { "<?xml version='1.0'?></xml>", false, 23, "end tag without an open element" },
        { "<a>", true, 3, "element not closed" },
        { "<a", true, 2, "text ends inside markup" },
        { "<a x>", true, 4, "'<', '>' or '/' in an attribute name" },
        { "", true, 0, "no root element" },
        { "<!-- only -->", true, 13, "no root element" },
        { "<a/><b/>", true, 5, "second root element" },
        { "x<a/>", true, 0, "text outside the root element" },
        { "<a/>x", true, 4, "text outside the root element" },
        { "\xEF\xBB\xBF<a>\xC3\x28</a>", false, 6, "invalid UTF-8" },
        { "<a>\xED\xA0\x80</a>", false, 3, "invalid UTF-8" },
        { "<a>\xC0\xAF</a>", false, 3, "invalid UTF-8" },
        { "<a>\xF4\x90\x80\x80</a>", false, 3, "invalid UTF-8" },
        { "<a>\xE2\x82", false, 3, "invalid UTF-8" },
        { "\xFF\xFE<\0a\0/\0>", false, 8, "UTF-16 text with an odd number of bytes" },
    };
    // Rows with strict false fail in both modes, so they mark the limit of what lenient reading
    // puts up with. Broken UTF-8 is among them: an encoded surrogate (ED A0 80), an overlong form
    // (C0 AF), a value above U+10FFFF (F4 90 80 80) and a sequence cut short (E2 82).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        options->m_bStrict = c.strict;
        std::string_view bytes(c.xml);
        // A view built from a C string ends at the first zero byte, which would cut the UTF-16 row
        // after three bytes. Its length is set by hand to 9: the mark, three whole units and one
        // odd byte at offset 8.
        if (bytes.starts_with("\xFF\xFE"))
            bytes = std::string_view(c.xml, 9);
        EXPECT_FALSE(ParseBytes(bytes, options));
        ASSERT_NE(options->m_pszError, nullptr);
        EXPECT_STREQ(options->m_pszError, c.what);
        EXPECT_EQ(options->m_uiErrorOffset, c.offset);
    }

    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    // Line and column count from 1. The end tag on the third line meets the still open <b>, and
    // its name stands after "</", in column 3.
    EXPECT_FALSE(ParseBytes("<a>\n  <b>\n</a>", options));
    EXPECT_EQ(options->m_uiErrorLine, 3u);
    EXPECT_EQ(options->m_uiErrorColumn, 3u);
}

TEST(XMLReader, StrictReadingRefusesTextThatIsNotWellFormed)
{
    // Each is read by the lenient default (documents rely on it) and refused
    // by the strict option, at the unit where it goes wrong.
    struct Case {
        const char* xml;
        uint32_t offset;
        const char* what;
    } cases[] = {
        { "<a x='1' y='2' x='3'/>", 15, "attribute given twice" },
        { "<a>&#0;</a>", 3, "character reference to a character XML does not allow" },
        { "<a>&#xD800;</a>", 3, "character reference to a character XML does not allow" },
        { "<a>&#x110000;</a>", 3, "character reference to a character XML does not allow" },
        { "<a v='&#1;'/>", 6, "character reference to a character XML does not allow" },
        { "<a>&nbsp;</a>", 3, "reference to an undefined entity" },
        { "<a v='&foo;'/>", 6, "reference to an undefined entity" },
        { "<a>AT&T</a>", 5, "'&' that starts no reference" },
        { "<a>&#x;</a>", 3, "'&#' that starts no character reference" },
        { "<a>&#65</a>", 3, "'&#' that starts no character reference" },
        { "<p:a/>", 1, "undeclared namespace prefix" },
        { "<a p:x='1'/>", 3, "undeclared namespace prefix" },
        { "<a><b xmlns:p='u'/><p:c/></a>", 20, "undeclared namespace prefix" },
        { "<a v='x<y'/>", 7, "'<' in an attribute value" },
        { "<a>x]]>y</a>", 4, "']]>' in text" },
        { "<1a/>", 1, "name starts with a character names cannot start with" },
        { "<a 1x='1'/>", 3, "name starts with a character names cannot start with" },
        { "<a:/>", 2, "name with an empty prefix or local part, or more than one ':'" },
        { "<a>x\x01y</a>", 4, "character XML does not allow" },
        { "< a/>", 1, "white space after '<'" },
        { "<a / >", 3, "'/' in a tag not followed by '>'" },
        { "<a x='1'y='2'/>", 8, "attributes not separated by white space" },
    };
    // Each mode gets options of its own, so an error left by one read cannot be taken for the
    // result of the other. All rows are a single line, which is why the column is the offset plus
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLParserOptions> lenient = XMLParserOptions::Create();
        EXPECT_TRUE(ParseBytes(c.xml, lenient));
        Ref<XMLParserOptions> strict = XMLParserOptions::Create();
        strict->m_bStrict = true;
        EXPECT_FALSE(ParseBytes(c.xml, strict));
        ASSERT_NE(strict->m_pszError, nullptr);
        EXPECT_STREQ(strict->m_pszError, c.what);
        EXPECT_EQ(strict->m_uiErrorOffset, c.offset);
        EXPECT_EQ(strict->m_uiErrorLine, 1u);
        EXPECT_EQ(strict->m_uiErrorColumn, c.offset + 1);
    }

    // What well-formed XML allows stays readable.
    const char* good[] = {
        "<a xmlns:p='u' p:x='1' xml:lang='en'><p:b>&amp;&lt;&gt;&quot;&apos;&#65;&#x1F600;]]</p:b></a>",
        "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
        "<a v='&#9;\xC3\xA9>'>\xF0\x9F\x98\x80 > ]></a>",
        "<\xC3\xA9l\xC3\xA9ment/>",
        "<a\n  x='1'\n/>",
        "<a xmlns:p='u'><b/><p:c xmlns:q='v' q:x='1'/></a>",
    };
    for (const char* xml : good) {
        SCOPED_TRACE(xml);
        Ref<XMLParserOptions> strict = XMLParserOptions::Create();
        strict->m_bStrict = true;
        EXPECT_TRUE(ParseBytes(xml, strict)) << (strict->m_pszError ? strict->m_pszError : "");
    }

    // A zero inside the text ends a lenient read; the strict one refuses it.
    Ref<XMLParserOptions> strict = XMLParserOptions::Create();
    strict->m_bStrict = true;
    // The explicit length of 9 keeps the zero and what follows it in the view. A plain C string
    // would end at "<a/>" and read without error.
    EXPECT_FALSE(ParseBytes(std::string_view("<a/>\0<b/>", 9), strict));
    EXPECT_STREQ(strict->m_pszError, "zero character inside the text");
    Ref<XMLParserOptions> lenient = XMLParserOptions::Create();
    EXPECT_TRUE(ParseBytes(std::string_view("<a/>\0<b/>", 9), lenient));
}

TEST(XMLReader, NodeBudgetRefusesTreesPastItsCaps)
{
    // Elements, attributes and texts of a text of tiny elements.
    auto tiny = [](size_t elements, const char* element) {
        // The wrapping <r> is a node too, so n elements without attributes or text cost n + 1
        // nodes.
        std::string xml = "<r>";
        for (size_t i = 0; i < elements; ++i)
            xml += element;
        return xml + "</r>";
    };
    {
        // The absolute cap: the refusal comes where the budget ran out, so
        // nothing past it was built.
        XMLLimits limits;
        limits.maxNodes = 1000;
        ScopedXMLLimits scoped(limits);
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        EXPECT_FALSE(ParseBytes(tiny(5000, "<a/>"), options));
        EXPECT_STREQ(options->m_pszError, "more elements, attributes and texts than the reader's budget");
        // The root and 999 elements use up the 1000 nodes. The next element starts after the 3
        // units of "<r>" and 999 times 4 units, and its name is one unit further on, at 4000.
        EXPECT_EQ(options->m_uiErrorOffset, 3u + 4u * 999u + 1u);
        options = XMLParserOptions::Create();
        // Attributes count as well: 400 elements with two attributes each make 1200 nodes, past
        // the cap. The 999 elements below make exactly 1000 with the root, which is still allowed.
        EXPECT_FALSE(ParseBytes(tiny(400, "<a x='1' y='2'/>"), options));
        EXPECT_TRUE(ParseBytes(tiny(999, "<a/>"), options));
    }
    {
        // The share of the text: texts only of the smallest forms are refused.
        XMLLimits limits;
        limits.nodeGrace = 16;
        ScopedXMLLimits scoped(limits);
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        // What matters here is the number of units per node. "<b/>x" spends 5 units on an element
        // and a text, or 2.5 each, and is refused. "<b>xy</b>" has 4.5 per node and "<c r='A1'
        // s='1'/>" has 17 units for 3 nodes, so both pass.
        EXPECT_FALSE(ParseBytes(tiny(1000, "<b/>x"), options));
        EXPECT_TRUE(ParseBytes(tiny(1000, "<b>xy</b>"), options));
        EXPECT_TRUE(ParseBytes(tiny(1000, "<c r='A1' s='1'/>"), options));
    }
    // A 4 MB part of tiny elements is read within the default budget: its
    // million elements stay under a third of its units.
    std::string part = tiny(1u << 20, "<a/>");
    // The added 1 is the root. The text is 4 * 1048576 + 7 = 4194311 bytes long, so its 1048577
    // nodes come to about a quarter of the units.
    EXPECT_LE(
        static_cast<uint64_t>(1u << 20) + 1, XMLLimits::Current().NodeBudgetFor(static_cast<uint32_t>(part.size())));
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    options->m_bStrict = true;
    RefPtr<XMLDocument> doc = ParseBytes(part, options);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetRootTag()->GetSubTagCount(), 1u << 20);
}

TEST(XMLReader, EveryPrefixOfADocumentIsReadSafelyAndOnlyTheWholeIsComplete)
{
    // The cuts fall inside the mark, multi-byte characters, references, the document type,
    // comments and CDATA. The text must end right at "</r>": with a line end after it, a shorter
    // prefix would be complete too and the strict check would fail.
    const std::string fixture = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<!DOCTYPE r [<!ENTITY e \"]>\">]><!-- note -->"
                                "<r xmlns:w=\"urn:w\" a='1' b=\"&amp;&#x1F600;\"><w:p xml:space=\"preserve\"> "
                                "caf\xC3\xA9 \xF0\x9F\x98\x80</w:p>"
                                "<e></e><c><![CDATA[<x>]]></c><?pi data?><d/></r>";
    for (size_t n = 0; n <= fixture.size(); ++n) {
        SCOPED_TRACE(n);
        Ref<XMLParserOptions> strict = XMLParserOptions::Create();
        strict->m_bStrict = true;
        RefPtr<XMLDocument> doc = ParseBytes(std::string_view(fixture.data(), n), strict);
        EXPECT_EQ(static_cast<bool>(doc), n == fixture.size());
        Ref<XMLParserOptions> lenient = XMLParserOptions::Create();
        // A lenient read may still fail, for example when the cut splits a UTF-8 character, so a
        // null document is accepted here. A tree that does come back must be sound enough to
        // write.
        if (RefPtr<XMLDocument> partial = ParseBytes(std::string_view(fixture.data(), n), lenient)) {
            EXPECT_NE(Write(*partial), "<write failed>");
        }
    }
}

TEST(XMLReader, EntryPointsDecodeAndOwnTheirBuffers)
{
    // The UTF-8 form takes one byte per unit and stops at a zero unit.
    Ref<String> bytes = String::CreateFromLatin1("<a>caf\xC3\xA9</a>");
    RefPtr<XMLDocument> doc = XMLHelper::ParseXML(bytes.get(), true, false);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Text(doc->GetRootTag()), u"caf\u00E9");
    EXPECT_FALSE(XMLHelper::ParseXML(String::CreateFromLatin1("<a>\xC3</a>").get(), true, false));
    // Two "<" in a row are an error even in a lenient read, so success shows that nothing after
    // the zero was looked at.
    Ref<String> zero = String::Create(std::u16string(u"<a>x</a>\0<<", 11));
    EXPECT_TRUE(XMLHelper::ParseXML(zero.get(), true, false));
    // A UTF-8 form never reads byte order marks as UTF-16.
    EXPECT_FALSE(XMLHelper::ParseXML(String::CreateFromLatin1("\xFF\xFE<\0a\0/\0>\0").get(), true, false));

    // Taking over a buffer: the document frees it, also after a failure.
    std::u16string_view text = u"<a>b</a>";
    // There is no matching free in this test, because passing true as the third argument hands the
    // buffer over. Freeing it here as well would free it twice, and the same holds for the failing
    // read of "</a>" below.
    auto* owned = static_cast<char16_t*>(std::malloc(text.size() * sizeof(char16_t)));
    std::copy(text.begin(), text.end(), owned);
    RefPtr<XMLDocument> adopted = XMLHelper::ParseXML(owned, static_cast<uint32_t>(text.size()), true, false);
    ASSERT_TRUE(adopted);
    EXPECT_EQ(Text(adopted->GetRootTag()), u"b");
    auto* bad = static_cast<char16_t*>(std::malloc(4 * sizeof(char16_t)));
    std::copy_n(u"</a>", 4, bad);
    EXPECT_FALSE(XMLHelper::ParseXML(bad, 4, true, false));

    // Without taking over, the document copies: the caller's buffer may go.
    std::u16string local(u"<a>c</a>");
    RefPtr<XMLDocument> copied = XMLHelper::ParseXML(local.data(), static_cast<uint32_t>(local.size()), false, false);
    // Overwrites the source before the text is compared, so a document that still pointed into it
    // would read "#" instead of "c".
    local.assign(local.size(), u'#');
    ASSERT_TRUE(copied);
    EXPECT_EQ(Text(copied->GetRootTag()), u"c");
}

TEST(XMLReader, BytesInUTF16AndUTF8WithOrWithoutMarks)
{
    // The third row has no mark, so its UTF-16 form must be recognised from the bytes themselves.
    // In the last row the zero cuts off the text run before any markup ends it, and the unfinished
    // "x" is not kept.
    struct Case {
        std::string bytes;
        const char16_t* text;
    } cases[] = {
        { std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 16), u"\u00E9" },
        { std::string("\xFE\xFF\0<\0a\0>\0\xE9\0<\0/\0a\0>", 16), u"\u00E9" },
        { std::string("<\0?\0x\0m\0l\0?\0>\0<\0a\0>\0y\0<\0/\0a\0>\0", 30), u"y" },
        { "\xEF\xBB\xBF<a>\xE2\x82\xAC</a>", u"\u20AC" },
        // A zero inside the text ends it.
        { std::string("<a>x</a>\0<<<", 12), u"x" },
        { std::string("<a>x\0</a>", 9), u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        RefPtr<XMLDocument> doc = ParseBytes(c.bytes, options);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Name(doc->GetRootTag()), u"a");
        EXPECT_EQ(Text(doc->GetRootTag()), c.text);
    }
}

TEST(XMLReader, DecodesReferences)
{
    // Decoding makes one pass and does not look at its own output, so "&amp;lt;" stops at "&lt;".
    // Well-formed numbers that name no valid character become U+FFFD, even "&#xFFFFFFFFFFFF;",
    // which must not wrap round into a valid value. Malformed or unknown references stay as
    // written, and names are case-sensitive: "&Eth;" is known but "&ETH;" is not.
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        { u"a&amp;b&lt;&#65;", u"a&b<A" },
        { u"a & b", u"a & b" },
        { u"&amp;lt;", u"&lt;" },
        { u"don&apos;t &quot;x&quot; &gt;", u"don't \"x\" >" },
        { u"&#xA;&#x9;&#X41;&#x1F600;&#128512;", u"\n\tA\U0001F600\U0001F600" },
        { u"&#99999999;&#xD800;&#0;&#xFFFFFFFFFFFF;", u"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { u"&#65abc;&#;&#x;&#x 41;", u"&#65abc;&#;&#x;&#x 41;" },
        { u"&foo; &a&amp; &;", u"&foo; &a& &;" },
        { u"&eacute;&Eth;&nbsp;&circ;&tilde;&euro;", u"\u00E9\u00D0 ^~\u20AC" },
        { u"&ETH;&divide;&sigmaf;", u"&ETH;&divide;&sigmaf;" },
        { u"tail&", u"tail&" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8(c.in));
        Ref<String> in = String::Create(c.in);
        EXPECT_EQ(Str(XMLHelper::XMLDecode_(in.get())), c.out);
        EXPECT_EQ(Str(XMLHelper::XMLDecode(in.get())), c.out);
    }
    // Takes a reference without its ";" and returns the code point, or kNotAReference when the
    // name is unknown.
    EXPECT_EQ(XMLHelper::XMLDecodeAtom(u"&quot"), U'"');
    EXPECT_EQ(XMLHelper::XMLDecodeAtom(u"&unknown"), XMLHelper::kNotAReference);

    Ref<String> plain = String::Create(u"plain");
    // Compares pointers, not contents: a string with nothing to decode comes back as the same
    // object. A null input gives an empty string, so the result can be used without a null check.
    EXPECT_EQ(XMLHelper::XMLDecode_(plain.get()).get(), plain.get());
    EXPECT_TRUE(XMLHelper::XMLDecode_(nullptr)->IsEmpty());
    EXPECT_EQ(XMLHelper::XMLDecodeTakingOwnership(Ref<String>(plain)).get(), plain.get());
    EXPECT_EQ(Str(XMLHelper::XMLDecodeTakingOwnership(String::Create(u"&lt;"))), u"<");
    // True although "a&b" holds no reference, so it tells only that decoding may be needed, not
    // that it will change the text.
    EXPECT_TRUE(XMLHelper::IsXMLEncoded(String::Create(u"a&b").get()));
    EXPECT_FALSE(XMLHelper::IsXMLEncoded(nullptr));
}

TEST(XMLReader, DeepNestingIsReadClonedMatchedWrittenAndFreedWithoutRecursion)
{
    // A million nested elements, then clone, match, write and free them.
    constexpr int kDepth = 1000000;
    // One level takes 7 characters, "<a>" and "</a>". At this depth a method that called itself
    // once per level would be likely to exhaust the stack.
    std::string deep;
    deep.reserve(kDepth * 7);
    for (int i = 0; i < kDepth; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < kDepth; ++i)
        deep += "</a>";
    RefPtr<XMLDocument> doc = ParseStrict(deep);
    ASSERT_TRUE(doc);
    {
        // The inner block frees the clone while the document is still alive, so the write that
        // follows also shows that the two trees share no nodes that went with it.
        Ref<XMLTag> clone = doc->GetRootTag()->Clone();
        EXPECT_TRUE(clone->Match(*doc->GetRootTag()));
        XMLTag* leaf = doc->GetRootTag();
        XMLTag* parent = nullptr;
        while (leaf->GetSubTagCount()) {
            parent = leaf;
            leaf = leaf->GetSubTag(0);
        }
        XMLTag* found = nullptr;
        // The search covers the whole subtree, not just direct sub-tags. The result is the index
        // within the tag that holds the leaf, here 0, and that tag is returned through found.
        EXPECT_EQ(doc->GetRootTag()->FindSubTagIndex(leaf, found), 0);
        EXPECT_EQ(found, parent);
    }
    EXPECT_EQ(Write(*doc), deep);
}

TEST(XMLReader, ManyAttributesAndReferencesAreReadInLinearTime)
{
    // Many attributes on one element.
    constexpr int kAttributes = 200000;
    std::string wide = "<a";
    for (int i = 0; i < kAttributes; ++i)
        wide += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    wide += "/>";
    // Strict reading also looks for attributes given twice. Comparing each of 200000 names with
    // those before it would take about 2 * 10^10 comparisons, so a slow check shows up here as a
    // test that hardly ends.
    RefPtr<XMLDocument> many = ParseStrict(wide);
    ASSERT_TRUE(many);
    ASSERT_EQ(many->GetRootTag()->GetAttributeCount(), static_cast<uint32_t>(kAttributes));
    EXPECT_EQ(many->GetRootTag()->GetAttribute(kAttributes - 1)->GetIntValue(), kAttributes - 1);

    // Texts full of "&" with no ";" decode in one pass.
    std::u16string ampersands(2000000, u'&');
    Ref<String> decoded = XMLHelper::XMLDecode_(String::Create(ampersands).get());
    EXPECT_EQ(decoded->Length(), ampersands.size());
    std::u16string mixed;
    for (int i = 0; i < 500000; ++i)
        mixed += u"&a";
    // The single ";" stands at the very end, so a search from any "&" would succeed, but only
    // after crossing the rest of the text. Just the last "&a;" has the form of a reference, and
    // its name is unknown, so again nothing changes.
    mixed += u";";
    EXPECT_EQ(XMLHelper::XMLDecode_(String::Create(mixed).get())->Length(), mixed.size());
}
