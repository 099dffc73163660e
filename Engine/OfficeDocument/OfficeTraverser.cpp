#include "Engine/OfficeDocument/OfficeTraverser.h"

#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"

#include <algorithm>

namespace kelmo {

namespace {

constexpr uint16_t kRotation = 0x0004, kPib = 0x0104;
constexpr uint16_t kFillType = 0x0180, kFillColor = 0x0181, kFillOpacity = 0x0182, kFillBackColor = 0x0183,
                   kFillColorExt = 0x019E, kFillBooleans = 0x01BF;
constexpr uint32_t kWhite = 0xFFFFFF;
// A colour reference at or past this is one to ignore.
constexpr uint32_t kIgnoredColor = 0xFF000000;
// Ancestor chains are a handful long; the cap only stops a cycle.
constexpr int kMaxAncestors = 64;

} // namespace

void OfficeTraverser::PushGroupOntoStack(KelmoObjectGroup* group)
{
    m_pGroupStack.emplace_back(group);
    m_pCurrentShape = nullptr;
}

void OfficeTraverser::PopGroupFromStack()
{
    if (!m_pGroupStack.empty())
        m_pGroupStack.pop_back();
    m_pCurrentShape = nullptr;
}

KelmoObjectGroup* OfficeTraverser::GetCurrentGroup() const
{
    const OfficeBinaryTraverserBase* at = this;
    for (int n = 0; at && n < kMaxAncestors; ++n, at = at->m_pParentTraverser) {
        if (auto* traverser = dynamic_cast<const OfficeTraverser*>(at); traverser && !traverser->m_pGroupStack.empty())
            return traverser->m_pGroupStack.back().get();
    }
    return nullptr;
}

KelmoGraphicObjectBase* OfficeTraverser::GetCurrentShape() const
{
    if (m_pCurrentShape)
        return m_pCurrentShape;
    OfficeBinaryTraverserBase* parent = m_pParentTraverser;
    auto* grandparent = parent ? dynamic_cast<OfficeTraverser*>(parent->m_pParentTraverser) : nullptr;
    // A nested traverser's grandparent never leads back to it; a loop of
    // three would, so it answers only with a shape of its own.
    return grandparent && grandparent != this ? grandparent->m_pCurrentShape : nullptr;
}

void OfficeTraverser::ApplyProperties(const OfficeArtFOPT& table)
{
    uint32_t offset = 0;
    for (uint32_t i = 0; i < table.GetCount(); ++i) {
        if (const OfficeArtFOPTE* entry = table.GetPropertyAt(i))
            HandleProperty(*entry, table.GetComplexData(), offset);
    }
}

bool OfficeTraverser::HandleProperty(const OfficeArtFOPTE& entry, const Data* block, uint32_t& offset)
{
    return OfficeBinaryTraverserBase::HandleProperty(entry, block, offset) || DoHandleProperty(entry, block, offset);
}

bool OfficeTraverser::DoHandleProperty(const OfficeArtFOPTE& entry, const Data*, uint32_t& offset)
{
    KelmoGraphicObjectBase* shape = GetCurrentShape();
    Object* target = shape ? static_cast<Object*>(shape) : static_cast<Object*>(GetCurrentGroup());
    auto skipComplex = [&] {
        if (entry.opid.fComplex)
            offset = entry.op > UINT32_MAX - offset ? UINT32_MAX : offset + entry.op;
    };
    switch (entry.opid.opid) {
    case kRotation:
        // 16.16 degrees.
        if (auto* graphic = DynamicCast<KelmoObjectBase>(target))
            graphic->SetRotation_(static_cast<int32_t>(entry.op) / 65536.0 / 360.0 * 6.28318530717958);
        return true;
    case kPib:
        skipComplex();
        // A picture held in the table itself is not read here.
        if (!entry.opid.fComplex && entry.op) {
            if (ImageAttributes1* picture = GetPicture(entry.op - 1))
                SetCurrentItemImage(target, picture);
        }
        return true;
    case kFillOpacity:
        if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(target)) {
            double opacity = std::clamp(entry.op / 65536.0, 0.0, 1.0);
            graphic->GetOrCreateFillStyle()->SetOpacity_(opacity);
        }
        return true;
    default:
        skipComplex();
        return false;
    }
}

bool OfficeTraverser::GetFillColor(const OfficeArtFOPT* table, uint32_t* color) const
{
    const OfficeArtFOPTE* booleans = table ? table->GetProperty(kFillBooleans) : nullptr;
    if (!booleans)
        return false;
    // fUsefFilled and fFilled; without the first, the older pair of bits.
    uint32_t b = booleans->op;
    bool filled = b & 0x00100000 ? (b & 0x10) != 0 : (b & 0x00020000) && (b & 0x2);
    if (!filled)
        return false;
    auto value = [&](uint16_t id) {
        const OfficeArtFOPTE* found = table->GetProperty(id);
        return found ? found->op : kWhite;
    };
    const OfficeArtFOPTE* typeEntry = table->GetProperty(kFillType);
    uint32_t type = typeEntry ? typeEntry->op : 0;
    uint32_t main = value(kFillColor), extended = value(kFillColorExt), back = value(kFillBackColor);
    uint32_t front = main < kIgnoredColor ? GetColorFromOfficeArtCOLORREF(main)
        : extended < kIgnoredColor        ? GetColorFromOfficeArtCOLORREF(extended)
                                          : 0xFFFFFF00;
    uint32_t result = 0;
    switch (type) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        result = front;
        break;
    case 9:
        result = back < kIgnoredColor ? GetColorFromOfficeArtCOLORREF(back) : 0xFFFFFF00;
        break;
    default:
        return false;
    }
    if (color)
        *color = result;
    return true;
}

void OfficeTraverser::SetupShapeFillColor(const OfficeArtFOPT* table)
{
    uint32_t color = 0xFFFFFF00;
    if (m_pCurrentShape && GetFillColor(table, &color)) {
        m_pCurrentShape->SetFillType_(KelmoFillStyle::kFillSolid);
        m_pCurrentShape->SetFillColor_(color);
    }
}

uint32_t OfficeTraverser::GetColorFromOfficeArtCOLORREF(uint32_t) const
{
    return 0xFFFFFF00;
}

bool OfficeTraverser::SetCurrentItemImage(Object* target, ImageAttributes1* picture)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(target);
    if (!graphic || !picture)
        return false;
    if (auto* image = DynamicCast<KelmoImage>(graphic))
        image->SetImage(picture);
    else
        graphic->GetOrCreateFillStyle()->SetImage_(picture);
    return true;
}

ImageAttributes1* OfficeTraverser::GetPicture(uint32_t) const
{
    return nullptr;
}

} // namespace kelmo
