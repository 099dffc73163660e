/*
 * Adapts the shared paragraph style to text outside a document body: it clamps indents, sets the
 * first-line offset for lists and keeps numbering types alike among neighbours. ModifyStyle merges
 * first and then makes both list adjustments, since they read the merged list style and level.
 * Reading and writing wrap the base form with a kind byte.
 */
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"

#include "Engine/Document/Lists/ParagraphListNumbering.h"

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
    // A hang deeper than the margin is cut to it: with left 0.3 and offset -0.5 the result is
    // -0.3, while left 0.5 and offset -0.25 stays -0.25. It compares with the clamped margin, so a
    // left of 0 allows no hang.
    return offset < 0 && -offset > left ? -left : offset;
}

// A list whose aligned-at is not 0 keeps the offset it has.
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
    ModifyStyleListType(source, overwriteAll);
}

namespace {

// The slide-text level style of a paragraph's style, or none.
NonDocumentListLevelStyle* NonDocumentLevelOf(Paragraph1* paragraph)
{
    // Accepts null, so results of the numbering walk can be passed straight in.
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    return style ? dynamic_cast<NonDocumentListLevelStyle*>(style->GetListLevelStyle()) : nullptr;
}

} // namespace

void NonDocumentParagraphStyle::ModifyStyleListType(const ParagraphStyleBase* source, bool overwriteAll)
{
    if (!overwriteAll && !(source && (source->GetMask() & kListIndent)))
        return;
    BaseChildObject1* owner = GetOwnerNode();
    // The IsParagraph check is what makes the static_cast below valid.
    if (!owner || !owner->IsParagraph())
        return;
    auto* level = dynamic_cast<NonDocumentListLevelStyle*>(GetListLevelStyle());
    if (!level)
        return;
    auto& paragraph = *static_cast<Paragraph1*>(owner);
    ParagraphListNumbering walk;
    Paragraph1* previous = walk.GetPrevParagraphAtSameListIndent(paragraph);
    if (!previous) {
        // With nothing before it, this paragraph adopts the following type and the later ones are
        // left alone.
        if (NonDocumentListLevelStyle* next = NonDocumentLevelOf(walk.GetNextParagraphAtSameListIndent(paragraph)))
            level->SetListType(next->GetListType());
        return;
    }
    NonDocumentListLevelStyle* before = NonDocumentLevelOf(previous);
    // A previous paragraph without a slide-text level has no type to hand on, so nothing changes.
    if (!before)
        return;
    int32_t type = before->GetListType();
    level->SetListType(type);
    // The walk is bounded by the paragraphs of the text: each step moves
    // on in document order.
    for (Paragraph1* next = walk.GetNextParagraphAtSameListIndent(paragraph); next;
         next = walk.GetNextParagraphAtSameListIndent(*next)) {
        // Paragraphs without such a level are passed over and the walk continues behind them.
        if (NonDocumentListLevelStyle* following = NonDocumentLevelOf(next))
            following->SetListType(type);
    }
}

bool NonDocumentParagraphStyle::Read(BaseBinaryInputStream& stream, Object* context)
{
    uint8_t kind = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &kind) || !ReadBase(stream, context))
        return false;
    // Kind 1 has a further block after the base form; it must be consumed or the next reader would
    // start inside it. Other kinds end here.
    return kind != 1 || DocumentParagraphStyle::SkipReadWriteInfo(stream);
}

bool NonDocumentParagraphStyle::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    // Kind 0 tells Read that no block follows the base form.
    return MobileHelperBinary::WriteByte(&stream, 0) && WriteBase(stream, context);
}

} // namespace kelmo
