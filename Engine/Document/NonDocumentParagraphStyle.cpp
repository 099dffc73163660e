#include "Engine/Document/NonDocumentParagraphStyle.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/DocumentListInfo.h"
#include "Engine/Document/DocumentParagraphStyle.h"

#include <algorithm>

namespace kelmo {

// ---- Lists ----

RefPtr<ListInfoBase> NonDocumentParagraphStyle::CreateListInfo()
{
    return NonDocumentListInfo::Create(this);
}

double NonDocumentParagraphStyle::GetEffectiveLeftMargin() const
{
    return std::max(0.0, ParagraphStyleBase::GetEffectiveLeftMargin());
}

double NonDocumentParagraphStyle::GetEffectiveFirstLineOffset() const
{
    double offset = ParagraphStyleBase::GetEffectiveFirstLineOffset();
    double left = GetEffectiveLeftMargin();
    return offset < 0 && -offset > left ? -left : offset;
}

void NonDocumentParagraphStyle::AdjustMarginsForListStyle(int32_t listStyle)
{
    if (listStyle == 0)
        SetFirstLineOffset_(0);
    else if (GetListBulletOrNumberAlignedAt() == 0)
        SetFirstLineOffset_(0.5);
}

void NonDocumentParagraphStyle::ModifyStyle(const ParagraphStyleBase* source, bool overwriteAll)
{
    ParagraphStyleBase::ModifyStyle(source, overwriteAll);
    AdjustMarginsForListStyle(GetListStyle());
    // Keeping one numbering type per level across neighbours needs the
    // slide-text list levels, which the list kinds bring.
}

bool NonDocumentParagraphStyle::Read(BaseBinaryInputStream& stream, Object* context)
{
    uint8_t kind = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &kind) || !ReadBase(stream, context))
        return false;
    return kind != 1 || DocumentParagraphStyle::SkipReadWriteInfo(stream);
}

bool NonDocumentParagraphStyle::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    return MobileHelperBinary::WriteByte(&stream, 0) && WriteBase(stream, context);
}

} // namespace kelmo
