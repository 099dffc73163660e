/*
 * Accepts or rejects a parsed tree by its root's local name alone, ignoring prefix and namespace;
 * no root fails.
 */
#include "Engine/OpenXML/DML_21_4_Diagram.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"

namespace kelmo {

bool DML_21_4_DiagramPart::HasRoot(const XMLDocument* tree, std::u16string_view local)
{
    const XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    return root && XMLNamespaceScope::LocalName(root->NameView()) == local;
}

} // namespace kelmo
