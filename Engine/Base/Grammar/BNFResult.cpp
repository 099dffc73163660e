/*
 * Reads a match's result tree: the text a result covers, the value built from it and a dump for
 * diagnosis. Results hold positions only, so callers must pass the text that was matched. Views
 * borrow from that text and last no longer than it does; GetResultText makes a copy.
 */
#include "Engine/Base/Grammar/BNFResult.h"

#include "Engine/Base/Grammar/BNFBase.h"
#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

std::u16string_view BNFResult::GetResultView(const String* text) const noexcept
{
    if (!text)
        return {};
    const std::u16string_view all = text->View();
    // Clamping both ends keeps substr in range: on a text of 5 units, [3, 9) gives units 3 and 4,
    // and [7, 9) gives nothing.
    const size_t first = m_uiFirst < all.size() ? m_uiFirst : all.size();
    const size_t after = m_uiAfter < all.size() ? m_uiAfter : all.size();
    if (after <= first)
        return {};
    return all.substr(first, after - first);
}

Ref<String> BNFResult::GetResultText(const String* text) const
{
    return String::Create(GetResultView(text));
}

RefPtr<Object> BNFResult::CreateObject(const String* text, BNFCreateObjectCookie* cookie)
{
    // Walks the chain of first sub-results without recursion.
    for (BNFResult* result = this; result; result = result->GetSubResult(0)) {
        if (result->m_pNode) {
            // The first creator found settles the answer, even a null one, and receives the result
            // it was found at rather than the root.
            if (BNFObjectCreator* creator = result->m_pNode->GetObjectCreator())
                return creator->CreateObject(text, result, cookie);
        }
    }
    return nullptr;
}

void BNFResult::OutputNodes(const String* text)
{
    OutputNodes(text, 0);
}

void BNFResult::OutputNodes(const String* text, int32_t depth)
{
    // The tree is as deep as the rules that were in progress, which the
    // nesting cap bounds, so plain recursion is safe here.
    Ref<MutableString> line = MutableString::Create();
    for (int32_t i = 0; i < depth; ++i)
        line->Append(u"  ");
    if (!m_pNode) {
        line->Append(u"No node");
        MobileHelper::OutputMessage(line.get());
    } else {
        if (String* name = m_pNode->GetName())
            line->Append(*name);
        else
            line->Append(u"unnamed");
        line->Append(u" - ");
        line->Append(GetResultView(text));
        MobileHelper::OutputMessage(line.get());
    }
    for (const Ref<BNFResult>& sub : m_pSubResults)
        sub->OutputNodes(text, depth + 1);
}

} // namespace kelmo
