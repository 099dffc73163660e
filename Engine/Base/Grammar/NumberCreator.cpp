/*
 * Builds a Number from the whole stretch a result covers, copied into a string of its own for the
 * conversion.
 */
#include "Engine/Base/Grammar/NumberCreator.h"

#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Number.h"

namespace kelmo {

RefPtr<Object> NumberCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie*)
{
    // No result gives null, not zero.
    if (!result)
        return nullptr;
    Ref<String> matched = result->GetResultText(text);
    return Number::CreateDouble(MobileHelper::DoubleValue(matched.get()));
}

} // namespace kelmo
