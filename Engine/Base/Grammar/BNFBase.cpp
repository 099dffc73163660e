#include "Engine/Base/Grammar/BNFBase.h"

namespace kelmo {

RefPtr<Object> BNFObjectCreator::CreateObject(const String*, BNFResult*, BNFCreateObjectCookie*)
{
    return nullptr;
}

void BNFObjectCreator::Output(const String*, BNFResult*, int32_t) { }

namespace {

// An immutable name is shared; only a mutable one needs its own copy.
RefPtr<String> CopyName(const String* name)
{
    if (!name)
        return nullptr;
    if (!name->IsMutable())
        return RefPtr<String>(const_cast<String*>(name));
    return name->Copy();
}

} // namespace

BNFBase::BNFBase(const String* name) : m_psName(CopyName(name)) { }

bool BNFBase::Match(BNFParseState&)
{
    return false;
}

bool BNFBase::CanBeEmpty(std::vector<BNFNode*>&, bool)
{
    return false;
}

} // namespace kelmo
