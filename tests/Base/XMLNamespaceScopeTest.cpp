#include "Engine/Base/XML/XMLNamespaceScope.h"

#include "XMLTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Tags that declare nothing share their frame with the tag entered before
// them; every step down and back up must still answer as the tags on the
// path declare, a copy taken on the way included.
TEST(XMLNamespaceScopeTest, EnteringAndLeavingAChainKeepsEachLevelsBindings)
{
    // a binds p to main; b and c declare nothing; d binds p to other and q
    // to main; e declares nothing; f binds the default namespace to other.
    RefPtr<XMLDocument> document = xmltest::Parse(
        u"<a xmlns:p='http://example.com/main'><b><c><d xmlns:p='http://example.com/other' "
        u"xmlns:q='http://example.com/main'><e><f xmlns='http://example.com/other'/></e></d></c></b></a>");
    ASSERT_TRUE(document);
    std::vector<XMLTag*> chain { document->GetRootTag() };
    while (chain.back()->GetSubTagCount() > 0)
        chain.push_back(chain.back()->GetSubTag(0));
    ASSERT_EQ(chain.size(), 6u);
    struct Level {
        std::u16string_view p;
        std::u16string_view q;
        std::u16string_view byDefault;
    };
    // What is in force with the first n tags entered (n = 0 to 6).
    const Level levels[] = {
        { u"", u"", u"" },
        { kMain, u"", u"" },
        { kMain, u"", u"" },
        { kMain, u"", u"" },
        { kOther, kMain, u"" },
        { kOther, kMain, u"" },
        { kOther, kMain, kOther },
    };
    auto expect = [&](const XMLNamespaceScope& scope, size_t entered) {
        SCOPED_TRACE(entered);
        EXPECT_EQ(scope.Depth(), entered);
        EXPECT_EQ(scope.URIForPrefix(u"p"), levels[entered].p);
        EXPECT_EQ(scope.URIForPrefix(u"q"), levels[entered].q);
        EXPECT_EQ(scope.URIForPrefix(u""), levels[entered].byDefault);
    };
    XMLNamespaceScope scope;
    expect(scope, 0);
    for (size_t i = 0; i < chain.size(); ++i) {
        scope.Enter(*chain[i]);
        expect(scope, i + 1);
        XMLNamespaceScope copy = scope;
        expect(copy, i + 1);
    }
    // Up and down again from every level: a merged frame must split back.
    for (size_t depth = chain.size(); depth-- > 0;) {
        scope.Leave();
        expect(scope, depth);
        XMLNamespaceScope copy = scope;
        for (size_t i = depth; i < chain.size(); ++i)
            copy.Enter(*chain[i]);
        expect(copy, chain.size());
        for (size_t i = chain.size(); i-- > depth;)
            copy.Leave();
        expect(copy, depth);
    }
    scope.Leave();
    expect(scope, 0);
}

// A chain far deeper than any declaration count: leaving it all the way
// restores the root's bindings level by level.
TEST(XMLNamespaceScopeTest, DeepChainWithoutDeclarationsLeavesBackToTheRoot)
{
    std::u16string xml = u"<w:r xmlns:w='http://example.com/main'>";
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        xml += i == depth / 2 ? u"<w:t xmlns:w='http://example.com/other'>" : u"<w:t>";
    for (int i = 0; i < depth; ++i)
        xml += u"</w:t>";
    xml += u"</w:r>";
    RefPtr<XMLDocument> document = xmltest::Parse(xml);
    ASSERT_TRUE(document);
    std::vector<XMLTag*> chain { document->GetRootTag() };
    while (chain.back()->GetSubTagCount() > 0)
        chain.push_back(chain.back()->GetSubTag(0));
    ASSERT_EQ(chain.size(), size_t(depth) + 1);
    XMLNamespaceScope scope;
    for (XMLTag* tag : chain)
        scope.Enter(*tag);
    EXPECT_EQ(scope.Depth(), uint32_t(depth) + 1);
    for (size_t entered = chain.size(); entered > 0; --entered) {
        // Tag depth/2 + 1 of the chain (the root is 0) rebinds w.
        std::u16string_view want = entered > size_t(depth / 2) + 1 ? kOther : kMain;
        if (scope.URIForPrefix(u"w") != want || scope.Depth() != entered) {
            ADD_FAILURE() << "with " << entered << " tags entered";
            break;
        }
        scope.Leave();
    }
    EXPECT_EQ(scope.Depth(), 0u);
    EXPECT_EQ(scope.URIForPrefix(u"w"), u"");
}

} // namespace
} // namespace kelmo
