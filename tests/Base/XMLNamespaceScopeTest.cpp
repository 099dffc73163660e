#include "Engine/Base/XML/XMLNamespaceScope.h"

#include "XMLTestSupport.h"

#include <gtest/gtest.h>

#include <array>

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

// Each tag of the tree declares a prefix of its own ("t7" bound to "7"),
// so the scope EnterPath leaves names exactly the tags it entered. Asked in
// every order a reader or an undo asks (forward, backward, jumping, across
// two trees, after the tree changed under the last path), it must give the
// path a plain walk from the root gives.
struct PathTree {
    RefPtr<XMLDocument> document;
    // Every tag with its chain from the root (root first), in document order.
    std::vector<std::pair<XMLTag*, std::vector<XMLTag*>>> tags;

    explicit PathTree(int paragraphs, int first = 0)
    {
        int next = first;
        auto open = [&next](std::u16string& out, const char16_t* name) {
            std::string digits = std::to_string(next++);
            std::u16string id(digits.begin(), digits.end());
            out += u"<" + std::u16string(name) + u" xmlns:t" + id + u"='" + id + u"'>";
        };
        std::u16string xml;
        open(xml, u"document");
        open(xml, u"body");
        for (int p = 0; p < paragraphs; ++p) {
            open(xml, u"p");
            for (int r = 0; r < 3; ++r) {
                open(xml, u"r");
                open(xml, u"t");
                xml += u"</t></r>";
            }
            xml += u"</p>";
            if (p % 7 == 3) {
                // A table holding a paragraph: a deeper path beside the
                // body's paragraphs.
                open(xml, u"tbl");
                open(xml, u"tc");
                open(xml, u"p");
                xml += u"</p></tc></tbl>";
            }
        }
        xml += u"</body></document>";
        document = xmltest::Parse(xml);
        Collect();
    }

    void Collect()
    {
        tags.clear();
        std::vector<XMLTag*> chain;
        Walk(document->GetRootTag(), chain);
    }

    void Walk(XMLTag* tag, std::vector<XMLTag*>& chain)
    {
        chain.push_back(tag);
        tags.push_back({ tag, chain });
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
            Walk(tag->GetSubTag(i), chain);
        chain.pop_back();
    }
};

// The scope names exactly the chain's tags.
void ExpectScopeOfChain(const XMLNamespaceScope& scope, const std::vector<XMLTag*>& chain)
{
    ASSERT_EQ(scope.Depth(), chain.size());
    ASSERT_EQ(scope.BindingCount(), chain.size());
    for (XMLTag* tag : chain) {
        std::u16string_view name = tag->GetAttribute(0)->NameView();
        std::u16string_view prefix = name.substr(6);
        EXPECT_EQ(scope.URIForPrefix(prefix), prefix.substr(1)) << String::Create(name)->UTF8();
    }
}

void ExpectEveryPath(PathTree& tree, const std::vector<size_t>& order)
{
    XMLTag* root = tree.document->GetRootTag();
    for (size_t i : order) {
        XMLNamespaceScope scope;
        ASSERT_TRUE(scope.EnterPath(*root, *tree.tags[i].first)) << i;
        ExpectScopeOfChain(scope, tree.tags[i].second);
    }
}

// The orders tags are asked in: forward, backward, jumping by 37.
std::array<std::vector<size_t>, 3> Orders(size_t n)
{
    std::array<std::vector<size_t>, 3> orders;
    for (size_t i = 0; i < n; ++i) {
        orders[0].push_back(i);
        orders[1].push_back(n - 1 - i);
        orders[2].push_back((i * 37) % n);
    }
    return orders;
}

TEST(XMLNamespaceScopeTest, EnterPathFindsTheSamePathInEveryOrderAndAfterEdits)
{
    PathTree tree(30);
    const size_t n = tree.tags.size();
    const auto [forward, backward, jumping] = Orders(n);
    {
        SCOPED_TRACE("forward");
        ExpectEveryPath(tree, forward);
    }
    {
        SCOPED_TRACE("backward");
        ExpectEveryPath(tree, backward);
    }
    {
        SCOPED_TRACE("jumping");
        ExpectEveryPath(tree, jumping);
    }

    // Between two trees in turn: each search starts where the other left.
    PathTree second(5, 100000);
    for (size_t i = 0; i < second.tags.size(); ++i) {
        XMLNamespaceScope a;
        ASSERT_TRUE(a.EnterPath(*second.document->GetRootTag(), *second.tags[i].first));
        ExpectScopeOfChain(a, second.tags[i].second);
        XMLNamespaceScope b;
        ASSERT_TRUE(b.EnterPath(*tree.document->GetRootTag(), *tree.tags[n - 1 - i].first));
        ExpectScopeOfChain(b, tree.tags[n - 1 - i].second);
        // A tag of the other tree is on no path of this one.
        XMLNamespaceScope none;
        EXPECT_FALSE(none.EnterPath(*tree.document->GetRootTag(), *second.tags[i].first));
        EXPECT_EQ(none.Depth(), 0u);
    }

    // The tree changed under the last path: the paragraph found last is
    // removed (it is on no path any more), a paragraph goes in before the
    // next one, the third run of a paragraph moves to the front.
    XMLTag* root = tree.document->GetRootTag();
    XMLTag* body = root->GetSubTag(0);
    XMLTag* found = body->GetSubTag(10);
    XMLNamespaceScope scope;
    ASSERT_TRUE(scope.EnterPath(*root, *found->GetSubTag(1)));
    RefPtr<XMLTag> taken = body->RemoveSubTag(found);
    ASSERT_TRUE(taken);
    XMLNamespaceScope gone;
    EXPECT_FALSE(gone.EnterPath(*root, *taken->GetSubTag(1)));
    EXPECT_FALSE(gone.EnterPath(*root, *taken));
    EXPECT_EQ(gone.Depth(), 0u);
    body->InsertTag(Ref<XMLTag>(*taken), 3, true);
    XMLTag* paragraph = body->GetSubTag(1);
    ASSERT_EQ(paragraph->GetSubTagCount(), 3u);
    RefPtr<XMLTag> third = paragraph->RemoveSubTag(paragraph->GetSubTag(2));
    paragraph->InsertTag(Ref<XMLTag>(*third), 0, true);
    tree.Collect();
    {
        SCOPED_TRACE("after the edits");
        ExpectEveryPath(tree, backward);
        ExpectEveryPath(tree, jumping);
    }

    // The tree freed: a new one in its place is searched afresh.
    tree = PathTree(4, 500);
    ExpectEveryPath(tree, std::vector<size_t> { 0, tree.tags.size() - 1, 5, 2 });
}

// FindParent answers as a walk from the root does, in every order and
// after the tree changed under the last path it went by.
TEST(XMLNamespaceScopeTest, FindParentGivesTheParentAndIndexAWalkGives)
{
    PathTree tree(30);
    const auto expectAll = [&](const std::vector<size_t>& order) {
        XMLTag* root = tree.document->GetRootTag();
        for (size_t i : order) {
            const auto& [tag, chain] = tree.tags[i];
            XMLTag* parent = nullptr;
            uint32_t index = 99;
            if (chain.size() < 2) {
                EXPECT_FALSE(XMLNamespaceScope::FindParent(*root, *tag, parent, index)) << i;
                EXPECT_EQ(parent, nullptr);
                continue;
            }
            ASSERT_TRUE(XMLNamespaceScope::FindParent(*root, *tag, parent, index)) << i;
            EXPECT_EQ(parent, chain[chain.size() - 2]) << i;
            EXPECT_EQ(int32_t(index), parent->GetSubTagIndex(tag)) << i;
        }
    };
    const size_t n = tree.tags.size();
    const auto [forward, backward, jumping] = Orders(n);
    expectAll(forward);
    expectAll(backward);
    expectAll(jumping);
    // A paragraph found last taken out and put back earlier; another tree.
    XMLTag* root = tree.document->GetRootTag();
    XMLTag* body = root->GetSubTag(0);
    XMLTag* parent = nullptr;
    uint32_t index = 0;
    XMLTag* found = body->GetSubTag(10);
    ASSERT_TRUE(XMLNamespaceScope::FindParent(*root, *found, parent, index));
    EXPECT_EQ(index, 10u);
    RefPtr<XMLTag> taken = body->RemoveSubTag(found);
    EXPECT_FALSE(XMLNamespaceScope::FindParent(*root, *taken, parent, index));
    body->InsertTag(Ref<XMLTag>(*taken), 3, true);
    ASSERT_TRUE(XMLNamespaceScope::FindParent(*root, *taken, parent, index));
    EXPECT_EQ(parent, body);
    EXPECT_EQ(index, 3u);
    PathTree other(2, 700);
    EXPECT_FALSE(XMLNamespaceScope::FindParent(*root, *other.document->GetRootTag()->GetSubTag(0), parent, index));
    tree.Collect();
    expectAll(jumping);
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
