/*
 * Writes document trees as UTF-8 text and compares the bytes whole. Input arrives as UTF-16,
 * either parsed by MustParse or built tag by tag, and Write turns a document, a tag or an
 * attribute into a string. Parsed text is expected to keep its source form where that is valid
 * XML, while edited text and values are escaped by the writer's own rules. The later tests read
 * the output back strictly, then send it to a stream that fails part way.
 */
#include "Engine/Base/XML/XMLWriter.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "XMLTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::xmltest;

namespace {

// The static vector keeps a reference to every string made here, so the bare pointer stays valid
// for the rest of the run. When the vector grows it moves its references, not the strings behind
// them, so earlier pointers survive.
String* S(std::u16string_view text)
{
    static std::vector<Ref<String>> strings;
    strings.push_back(String::Create(text));
    return strings.back().get();
}

// A stream that accepts a number of bytes and fails every write after them.
class LimitedStream final : public BaseBinaryOutputStream {
public:
    static Ref<LimitedStream> Create(size_t limit) { return adoptRef(new LimitedStream(limit)); }
    bool HasSpaceAvailable() override { return true; }
    int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count) override
    {
        // A write that would cross the limit stores nothing, so m_bytes holds only whole writes.
        // With a limit of 10 and 8 bytes held, a write of 3 is refused and leaves 8, while a write
        // of 2 still fits.
        if (m_bytes.size() + count > m_limit)
            return -1;
        m_bytes.append(reinterpret_cast<const char*>(bytes) + offset, count);
        ++m_writes;
        return count;
    }
    bool WriteByte(uint8_t byte) override
    {
        if (m_bytes.size() >= m_limit)
            return false;
        m_bytes.push_back(static_cast<char>(byte));
        return true;
    }
    uint32_t GetPosition() override { return static_cast<uint32_t>(m_bytes.size()); }

    std::string m_bytes;
    // Counts successful WriteData calls and leaves out WriteByte, so a value above 1 means that
    // the output came in several blocks.
    int m_writes = 0;

private:
    explicit LimitedStream(size_t limit) : m_limit(limit) { }
    size_t m_limit;
};

} // namespace

TEST(XMLWriter, WritesParsedTextsAsTheyStood)
{
    // Both members are plain pointers that end at the first zero unit, so no case here can carry
    // U+0000. The edited texts below use a view with its own length for that.
    struct Case {
        const char16_t* in;
        const char* out;
    } cases[] = {
        { u"<?xml version='1.0'?><a x='1'><b/></a>", "<?xml version='1.0' encoding=\"UTF-8\"?><a x='1'><b/></a>" },
        // The line end after the declaration stays; other layout before the
        // root (a comment's) does not.
        { u"<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<a/>",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<a/>" },
        { u"<?xml version=\"1.0\"?>\n<!-- c -->\n<a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>" },
        { u"<?xml version=\"1.0\"?>                    <a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>" },
        { u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>" },
        { u"<?mso-contentType?><a/>", "<?mso-contentType?><a/>" },
        { u"<a>x &amp; y &lt;&#x9;&apos;</a>", "<a>x &amp; y &lt;&#x9;&apos;</a>" },
        { u"<caf\u00E9 v='\u00E9'>\u00E9</caf\u00E9>", "<caf\xC3\xA9 v='\xC3\xA9'>\xC3\xA9</caf\xC3\xA9>" },
        // The form of an element without content is kept, and so is the
        // white space the reader skipped before a text.
        { u"<a><e></e><e x=\"1\"></e><f/><g> lead</g><h> </h></a>",
            "<a><e></e><e x=\"1\"></e><f/><g> lead</g><h> </h></a>" },
        { u"<a>\n  <b>t</b>\n</a>", "<a><b>t</b></a>" },
        { u"<a><!-- c --><?pi?>t</a>", "<a>t</a>" },
        // Mixed content: every text run in its place among the sub-tags.
        { u"<a>mixed<b/>content</a>", "<a>mixed<b/>content</a>" },
        { u"<s key=\"q\">SELECT \"Year\",<ch cod=\"0a\"></ch>   \"Month\",<ch cod=\"0a\"></ch>FROM t</s>",
            "<s key=\"q\">SELECT \"Year\",<ch cod=\"0a\"></ch>   \"Month\",<ch cod=\"0a\"></ch>FROM t</s>" },
        { u"<a>x<!-- c -->y<b/>z<![CDATA[<w>]]>t<c/>\n</a>", "<a>xy<b/>z<![CDATA[<w>]]>t<c/></a>" },
        { u"<a>\n  lead<b/>\n</a>", "<a>\n  lead<b/></a>" },
        // White space alone between sub-tags is kept where xml:space="preserve" holds.
        { u"<w xml:space=\"preserve\">\n  <a/>\n  <b> <c/> </b>\n</w>",
            "<w xml:space=\"preserve\">\n  <a/>\n  <b> <c/> </b>\n</w>" },
        { u"<r xml:space=\"preserve\"> <a xml:space=\"default\"> <b/> </a> <c/> </r>",
            "<r xml:space=\"preserve\"> <a xml:space=\"default\"><b/></a> <c/> </r>" },
        { u"<r><a xml:space=\"preserve\"/> <b/> </r>", "<r><a xml:space=\"preserve\"/><b/></r>" },
        // CDATA text goes back inside CDATA markers.
        { u"<a><![CDATA[x<&>y]]></a>", "<a><![CDATA[x<&>y]]></a>" },
        { u"<a><![CDATA[]]></a>", "<a><![CDATA[]]></a>" },
        // An "&" that XML would not read as the reader does is made safe.
        { u"<a x='&nbsp;&#1;&foo;<\"'>&nbsp;&#99999999;&#x1F600;&#65abc;&bad &amp;]]>&#xFFFE;&</a>",
            "<a x='&#32;_x0001_&amp;foo;&lt;\"'>&#32;&#65533;&#x1F600;&amp;#65abc;&amp;bad "
            "&amp;]]&gt;&#65533;&amp;</a>" },
        { u"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", "<a>&amp;e;</a>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8(c.in));
        Ref<XMLDocument> doc = MustParse(c.in);
        EXPECT_EQ(Write(doc), c.out);
    }
}

TEST(XMLWriter, ModesForElementsWithoutContent)
{
    Ref<XMLDocument> doc = XMLDocument::Create();
    XMLTag* a = doc->GetRootTag();
    a->SetName(S(u"a"));
    XMLTag* b = a->CreateSubTag(S(u"b"), false);
    // Mode 1 writes a start and an end tag, mode 0 the short form, and mode -1 follows the tag's
    // own expand flag, which is still off here.
    EXPECT_EQ(Write(doc, 1), "<a><b></b></a>");
    EXPECT_EQ(Write(doc, 0), "<a><b/></a>");
    EXPECT_EQ(Write(doc, -1), "<a><b/></a>");
    b->SetExpandEmptyTag(true);
    EXPECT_EQ(Write(doc, -1), "<a><b></b></a>");
    EXPECT_EQ(Write(doc, 0), "<a><b/></a>");
    // An attribute changes the result of mode 1 only: b had been <b></b> and is now <b x="1"/>.
    // Mode -1 still obeys the expand flag and keeps both tags.
    b->AddAttribute(S(u"x"), S(u"1"));
    EXPECT_EQ(Write(doc, 1), "<a><b x=\"1\"/></a>");
    EXPECT_EQ(Write(doc, -1), "<a><b x=\"1\"></b></a>");
    // A tag with sub-tags writes them, not its text.
    a->SetCText(S(u"ignored"));
    EXPECT_EQ(Write(doc, 0), "<a><b x=\"1\"/></a>");
    EXPECT_EQ(Write(*b, 0), "<b x=\"1\"/>");
    EXPECT_EQ(Write(*b->GetAttribute(0), 0), "x=\"1\"");
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(8);
    // Only the bare name is written, without bracket or attribute, hence one byte for "b".
    EXPECT_TRUE(b->WriteNameToStream(stream));
    EXPECT_EQ(stream->GetData()->Length(), 1u);
}

TEST(XMLWriter, EscapesEditedTextsAndValues)
{
    Ref<XMLDocument> doc = XMLDocument::Create();
    XMLTag* r = doc->GetRootTag();
    r->SetName(S(u"r"));
    struct Case {
        // A view rather than a pointer, so that the case with six units can end in a zero.
        std::u16string_view text;
        const char* out;
    } texts[] = {
        { u"a<b", "a&lt;b" },
        { u"\u00E9", "\xC3\xA9" },
        { u"x&y>\"z'", "x&amp;y&gt;&quot;z'" },
        { std::u16string_view(u"\x01\t\n\r\x1F\0", 6), "_x0001_\t\n&#13;_x001F__x0000_" },
        { u"\xD800 \xDC00 \xD83D\xDE00 \uFFFE\uFFFF",
            "\xEF\xBF\xBD \xEF\xBF\xBD \xF0\x9F\x98\x80 \xEF\xBF\xBD\xEF\xBF\xBD" },
        { u"]]>", "]]&gt;" },
    };
    for (const Case& c : texts) {
        SCOPED_TRACE(c.out);
        // Text set here has no source form to keep. Tab and line feed stay raw, but a carriage
        // return becomes &#13;, because an XML parser would turn a raw one into a line feed. A
        // surrogate without its partner becomes U+FFFD, while the pair D83D DE00 becomes one
        // four-byte character.
        r->SetCText(S(c.text));
        EXPECT_EQ(Write(doc), std::string("<r>") + c.out + "</r>");
    }
    r->SetCText(static_cast<String*>(nullptr));

    struct ValueCase {
        std::u16string_view value;
        // When false, a reference already in the value is kept and only a bare "&" is escaped:
        // "&amp;" stays as it is. When true, the value is taken as plain text, so "&amp;" becomes
        // "&amp;amp;" and tabs and line ends become numeric references, which attribute
        // normalization would otherwise turn into spaces.
        bool escape;
        // When false, the writer adds no quotes, and the value goes out with whatever quotes it
        // brings itself.
        bool quote;
        const char* out;
    } values[] = {
        { u"5", false, true, "\"5\"" },
        { u"5", false, false, "5" },
        { u"'single \"inner\"'", false, false, "'single \"inner\"'" },
        { u"a<b&c\"d&amp;", false, true, "\"a&lt;b&amp;c&quot;d&amp;\"" },
        { u"a<b&c\"d&amp;", true, true, "\"a&lt;b&amp;c&quot;d&amp;amp;\"" },
        { u"\x01\t\xD800", false, true, "\"_x0001_\t\xEF\xBF\xBD\"" },
        { u"\t\n\r", true, true, "\"&#9;&#10;&#13;\"" },
    };
    for (const ValueCase& c : values) {
        SCOPED_TRACE(c.out);
        Ref<XMLTag> tag = XMLTag::Create(S(u"t"), false, false);
        tag->AddAttributeEx(S(u"v"), S(c.value), c.escape, c.quote);
        EXPECT_EQ(Write(*tag), std::string("<t v=") + c.out + "/>");
    }
}

TEST(XMLWriter, ReadsBackWhatItWrote)
{
    // Parsed, written, read again strictly: the same tree, and the same bytes
    // when written again.
    const char16_t* inputs[] = {
        u"<?xml version='1.0'?><r a='1' b=\"'\"><s xml:space='preserve'>  x </s><t>&#1;&amp;&nbsp;&unknown;&#xD800;</t>"
        u"<u><![CDATA[c]]]]></u><v a='&lt;&#60;<'/><w> \u00E9\U0001F600</w><x></x></r>",
        u"<r><a>&a&b;&c</a><b>]]></b><c>&amp;lt;</c></r>",
        u"\uFEFF<r>\r\n<a x='\r\n\t'>\r\n</a></r>",
    };
    for (const char16_t* input : inputs) {
        SCOPED_TRACE(UTF8(input));
        Ref<XMLDocument> doc = MustParse(input);
        // The first output may differ from the input, for instance "&unknown;" becomes
        // "&amp;unknown;". From then on nothing may change: the strict reader takes that back as
        // the same text, and the second write must repeat the first byte for byte.
        std::string first = Write(doc);
        RefPtr<XMLDocument> again = ParseStrict(first);
        ASSERT_TRUE(again) << first;
        EXPECT_EQ(Write(*again), first);
        // References XML 1.0 cannot carry (&#1;) come back in the office
        // escaped form, so compare with that in mind.
        if (first.find("_x0001_") == std::string::npos) {
            EXPECT_TRUE(again->Match(doc));
        }
    }
}

TEST(XMLWriter, StopsAtTheFirstFailedWrite)
{
    // Each item takes 23 characters, so the whole text has 20000 * 23 + 7 = 460,007, well above
    // the 100,000 bytes that the limited stream accepts later.
    std::u16string big = u"<r>";
    for (int i = 0; i < 20000; ++i)
        big += u"<item n='" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"'>text</item>";
    big += u"</r>";
    Ref<XMLDocument> doc = MustParse(big);
    std::string full = Write(doc);
    ASSERT_GT(full.size(), 200000u) << "large enough to be written in several pieces";

    Ref<LimitedStream> unlimited = LimitedStream::Create(SIZE_MAX);
    EXPECT_TRUE(doc->WriteToStream(unlimited, -1));
    EXPECT_EQ(unlimited->m_bytes, full);
    // Several writes are needed for the limited case to mean much: with a single block, the
    // refusal would leave an empty prefix.
    EXPECT_GT(unlimited->m_writes, 1);

    Ref<LimitedStream> limited = LimitedStream::Create(100000);
    EXPECT_FALSE(doc->WriteToStream(limited, -1));
    EXPECT_LE(limited->m_bytes.size(), 100000u);
    // The failed write may leave output behind, but only an unbroken start of the full text, with
    // no gap where a later piece went through.
    EXPECT_EQ(full.compare(0, limited->m_bytes.size(), limited->m_bytes), 0) << "what was written is a prefix";
    // With a limit of 0 the very first byte is refused, and a write that starts at a tag must
    // report this just as one from the document does.
    EXPECT_FALSE(doc->GetRootTag()->WriteToStream(LimitedStream::Create(0), 0));
}
