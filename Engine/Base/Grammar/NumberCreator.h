#pragma once

// The value builder of grammars whose matches are plain numbers: a Number
// holding MobileHelper::DoubleValue of the matched text.

#include "Engine/Base/Grammar/BNFBase.h"

namespace kelmo {

class NumberCreator final : public BNFObjectCreator {
public:
    static Ref<NumberCreator> Create() { return adoptRef(new NumberCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;

private:
    NumberCreator() = default;
};

} // namespace kelmo
