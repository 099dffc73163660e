#include "Engine/Base/XML/XMLNamespaceScope.h"

#include "XMLTestSupport.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

constexpr std::u16string_view kMain = u"http://example.com/main";
constexpr std::u16string_view kOther = u"http://example.com/other";

struct NameCase {
    const char16_t* xml;
    bool childIsMainP;
};

// The first child of the root, asked whether it is (kMain, "p") with the
// root entered.
TEST(XMLNamespaceScopeTest, ElementNamesMatchOnURIAndLocalName)
{
    const NameCase cases[] = {
        { u"<w:r xmlns:w='http://example.com/main'><w:p/></w:r>", true },
        { u"<ns0:r xmlns:ns0=\"http://example.com/main\"><ns0:p/></ns0:r>", true },
        { u"<r xmlns='http://example.com/main'><p/></r>", true },
        // The child rebinds the prefix for itself.
        { u"<w:r xmlns:w='http://example.com/main'><w:p xmlns:w='http://example.com/other'/></w:r>", false },
        { u"<o:r xmlns:o='http://example.com/other'><w:p xmlns:w='http://example.com/main'/></o:r>", true },
        // The default namespace undeclared in the child.
        { u"<r xmlns='http://example.com/main'><p xmlns=''/></r>", false },
        { u"<w:r xmlns:w='http://example.com/main'><x:p/></w:r>", false },
        { u"<w:r xmlns:w='http://example.com/main'><w:q/></w:r>", false },
        { u"<r><p/></r>", false },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(String::Create(std::u16string_view(c.xml))->UTF8());
        RefPtr<XMLDocument> document = xmltest::Parse(c.xml);
        ASSERT_TRUE(document);
        XMLTag* root = document->GetRootTag();
        XMLNamespaceScope scope;
        scope.Enter(*root);
        XMLTag* child = root->GetSubTag(0);
        ASSERT_TRUE(child);
        EXPECT_EQ(scope.NameIs(*child, kMain, u"p"), c.childIsMainP);
        EXPECT_EQ(scope.FindSubTag(*root, kMain, u"p") == child, c.childIsMainP);
        // Entering the child first gives the same answer.
        scope.Enter(*child);
        EXPECT_EQ(scope.NameIs(*child, kMain, u"p"), c.childIsMainP);
        scope.Leave();
        scope.Leave();
        EXPECT_EQ(scope.Depth(), 0u);
    }
}

TEST(XMLNamespaceScopeTest, AttributesWithoutPrefixAreInNoNamespace)
{
    RefPtr<XMLDocument> document = xmltest::Parse(
        u"<r xmlns='http://example.com/main' xmlns:m='http://example.com/main' a='1' m:b='2' xml:space='preserve'/>");
    ASSERT_TRUE(document);
    XMLTag* root = document->GetRootTag();
    XMLNamespaceScope scope;
    XMLAttribute* a = scope.FindAttribute(*root, u"", u"a");
    ASSERT_TRUE(a);
    EXPECT_EQ(XMLAttribute::Unquote(a->ValueView()), u"1");
    EXPECT_FALSE(scope.FindAttribute(*root, kMain, u"a"));
    XMLAttribute* b = scope.FindAttribute(*root, kMain, u"b");
    ASSERT_TRUE(b);
    EXPECT_EQ(XMLAttribute::Unquote(b->ValueView()), u"2");
    EXPECT_TRUE(scope.FindAttribute(*root, XMLNamespaceScope::kXMLNamespace, u"space"));
    // A declaration is not an attribute in no namespace.
    EXPECT_FALSE(scope.FindAttribute(*root, u"", u"xmlns"));
}

TEST(XMLNamespaceScopeTest, PrefixForURIHonoursInnerRebinding)
{
    RefPtr<XMLDocument> document
        = xmltest::Parse(u"<a:r xmlns:a='http://example.com/main' xmlns:b='http://example.com/main'>"
                         u"<c xmlns:a='http://example.com/other'><d/></c></a:r>");
    ASSERT_TRUE(document);
    XMLTag* root = document->GetRootTag();
    XMLTag* d = root->GetSubTag(0)->GetSubTag(0);
    XMLNamespaceScope scope;
    ASSERT_TRUE(scope.EnterPath(*root, *d));
    EXPECT_EQ(scope.Depth(), 3u);
    std::u16string_view prefix;
    ASSERT_TRUE(scope.PrefixForURI(kMain, prefix));
    EXPECT_EQ(prefix, u"b");
    ASSERT_TRUE(scope.PrefixForURI(kOther, prefix));
    EXPECT_EQ(prefix, u"a");
    EXPECT_FALSE(scope.PrefixForURI(u"http://example.com/none", prefix));
    EXPECT_EQ(scope.URIForPrefix(u"xml"), XMLNamespaceScope::kXMLNamespace);

    // A tag of another tree is not on any path: the scope stays as it was.
    RefPtr<XMLDocument> other = xmltest::Parse(u"<x/>");
    XMLNamespaceScope empty;
    EXPECT_FALSE(empty.EnterPath(*root, *other->GetRootTag()));
    EXPECT_EQ(empty.Depth(), 0u);
    empty.Leave();
    EXPECT_EQ(empty.Depth(), 0u);
}

} // namespace
} // namespace kelmo
