#include "App/Classes/WordProcessor/Block.h"

#include "App/Classes/WordProcessor/DocumentObject.h"
#include "App/Classes/WordProcessor/ViewFont.h"

namespace kelmo::wp {

StyleChange* Block::style() const noexcept
{
    if (style_)
        return style_.get();
    if (auto* object = DynamicCast<DocumentObject>(parent()))
        return object->defaultParagraphStyle();
    return nullptr;
}

void Block::DoIterate(int32_t level, int32_t, int32_t, DocumentIterator& iterator)
{
    iterator.HandleLeaf(*this, level);
}

RefPtr<BaseChildObject> Block::copyObject() const
{
    Ref<Block> copy = Create();
    Copy(*copy);
    return copy;
}

void Block::Copy(BaseChildObject& target) const
{
    BaseChildObject::Copy(target);
    if (auto* block = DynamicCast<Block>(&target))
        block->fieldData = fieldData ? RefPtr<String>(fieldData->Copy()) : nullptr;
}

bool TextBlock::justSpaces() const noexcept
{
    std::u16string_view text = mText->View();
    if (text.empty())
        return false;
    for (char16_t unit : text) {
        if (unit != u' ')
            return false;
    }
    return true;
}

double TextBlock::widthBetweenStart(uint32_t start, uint32_t end)
{
    std::u16string_view text = view();
    if (end < start || end > text.size() || end == start)
        return 0.0;
    RefPtr<ViewFont> font = FontFromStyle(style());
    return font ? font->sizeWithString(text.substr(start, end - start)).width : 0.0;
}

RefPtr<BaseChildObject> TextBlock::copyObject() const
{
    Ref<TextBlock> copy = Create();
    Copy(*copy);
    return copy;
}

void TextBlock::Copy(BaseChildObject& target) const
{
    Block::Copy(target);
    if (auto* block = DynamicCast<TextBlock>(&target)) {
        block->style_ = style_ ? RefPtr<StyleChange>(StyleChange::initWithStyleObject(style_.get())) : nullptr;
        if (style_)
            block->style_->mask = style_->mask;
        block->mText->SetString(mText->View());
    }
}

RefPtr<BaseChildObject> HyperTextBlock::copyObject() const
{
    Ref<HyperTextBlock> copy = Create();
    Copy(*copy);
    return copy;
}

void HyperTextBlock::Copy(BaseChildObject& target) const
{
    TextBlock::Copy(target);
    if (auto* block = DynamicCast<HyperTextBlock>(&target))
        block->urlString = urlString ? RefPtr<String>(urlString->Copy()) : nullptr;
}

} // namespace kelmo::wp
