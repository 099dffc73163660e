#include "Engine/DocumentService/DocumentTextSkips.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <cstdint>

namespace kelmo {

namespace {

// Elements deeper than the reader's own caps hold nothing it read.
constexpr uint32_t kMostTreeDepth = 256;

// Equations under tag, the scope that of its parent.
void CountEquations(XMLNamespaceScope& scope, XMLTag& tag, uint32_t depth, size_t& equations)
{
    if (DOCXNameIs(scope, tag, OpenXMLNamespaces::kMath, u"oMath")) {
        ++equations;
        return;
    }
    if (depth >= kMostTreeDepth)
        return;
    XMLTag* under = &tag;
    scope.Enter(tag);
    if (DOCXNameIs(scope, tag, OpenXMLNamespaces::kMarkupCompatibility, u"AlternateContent")) {
        under = DOCXParagraphWalker::GetPreferredBranch(scope, tag);
        if (under)
            scope.Enter(*under);
    }
    for (uint32_t i = 0; under && i < under->GetSubTagCount(); ++i) {
        if (XMLTag* child = under->GetSubTag(i))
            CountEquations(scope, *child, depth + 1, equations);
    }
    if (under && under != &tag)
        scope.Leave();
    scope.Leave();
}

} // namespace

size_t DocumentTextSkips::EquationsInMainPart(const OpenXMLDocument& package)
{
    XMLDocument* tree = package.GetMainPartXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root)
        return 0;
    XMLNamespaceScope scope;
    size_t equations = 0;
    CountEquations(scope, *root, 0, equations);
    return equations;
}

} // namespace kelmo
