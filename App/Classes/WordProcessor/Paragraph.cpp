/*
 * Builds paragraphs, measures their text and copies them. Both initWithText and initWithParent
 * start from an empty paragraph and run initializeWithText, which must set the current style
 * before it adds the first text block. Later addText and addImage calls take their style values
 * from that current style, so replacing it affects only blocks added afterwards. Copying runs the
 * base class first and then carries over the spacing and line end.
 */
#include "App/Classes/WordProcessor/Paragraph.h"

#include <cmath>

namespace kelmo::wp {

Ref<Paragraph> Paragraph::initWithText(std::u16string_view text)
{
    Ref<Paragraph> paragraph = init();
    paragraph->initializeWithText(text);
    return paragraph;
}

Ref<Paragraph> Paragraph::initWithParent(BaseChildObject* parent)
{
    Ref<Paragraph> paragraph = init();
    // The parent comes before the text, because initializeWithText looks up the document's default
    // style and the first block takes its values from the result.
    paragraph->setParent(parent);
    paragraph->scaleLeftAndRightMargins = true;
    paragraph->initializeWithText(u"");
    return paragraph;
}

void Paragraph::initializeWithText(std::u16string_view text)
{
    // The starting style is 10 points, not a new style's 12, unless the
    // document above gives its own.
    Ref<StyleChange> style
        = StyleChange::initWithBold(false, false, false, DefaultFontIndex(), 10.0, 0x000000FF, 0xFFFFFF00);
    resetStyleToDefaultParagraphStyle(*style);
    pushStyle(style);
    addText(text);
    lineSpacing = 240;
    lineSpacingIsMultiplier = true;
}

Ref<TextBlock> Paragraph::makeTextBlock(bool add, bool setupStyle)
{
    Ref<TextBlock> block = TextBlock::Create();
    if (setupStyle)
        block->setStyle(StyleChange::Create());
    if (add)
        addObject2(block);
    return block;
}

Ref<TextBlock> Paragraph::addTextBlockWithText(std::u16string_view text, RefPtr<StyleChange> style, bool add)
{
    // No default style is made here, since the caller's style is set below.
    Ref<TextBlock> block = makeTextBlock(add, false);
    block->setText(text);
    block->setStyle(std::move(style));
    return block;
}

void Paragraph::addText(std::u16string_view text)
{
    addTextBlockWithText(text, StyleChange::initWithStyleObject(currentStyle.get()), true);
}

void Paragraph::addImage(RefPtr<Picture> image)
{
    addObject2(ImageBlock::initWithImage(std::move(image), StyleChange::initWithStyleObject(currentStyle.get())));
}

void Paragraph::resetStyleToDefaultParagraphStyle(StyleObject& style) const noexcept
{
    if (StyleChange* standard = defaultParagraphStyle())
        style.reinitWithStyleObject(standard);
}

uint32_t Paragraph::getCharacterCount() const noexcept
{
    uint32_t count = 0;
    for (const Ref<BaseChildObject>& child : objects()) {
        if (auto* block = DynamicCast<Block>(child.get()))
            count += block->blockLength();
    }
    return count;
}

bool Paragraph::containsCharacters() const noexcept
{
    // Stops at the first block with any length; a paragraph of empty blocks only has no
    // characters.
    for (const Ref<BaseChildObject>& child : objects()) {
        if (auto* block = DynamicCast<Block>(child.get()); block && block->blockLength() > 0)
            return true;
    }
    return false;
}

void Paragraph::SetLineSpacingMultiplier(double multiplier) noexcept
{
    lineSpacingIsMultiplier = true;
    // Clamped before the cast: a huge multiple is the largest spacing, not
    // none.
    double value = std::trunc(240.0 * multiplier);
    // A multiplier of 1.5 stores 360. Zero, negative and NaN values fail both tests and store 0.
    lineSpacing = value >= 4294967295.0 ? UINT32_MAX : value > 0 ? static_cast<uint32_t>(value) : 0;
}

RefPtr<BaseChildObject> Paragraph::copyObject() const
{
    // Starts from init, not initWithText, so that the copy begins without a block of its own.
    Ref<Paragraph> copy = init();
    Copy(*copy);
    return copy;
}

void Paragraph::Copy(BaseChildObject& target) const
{
    DocumentObject::Copy(target);
    // A target of another class gets only the base part.
    if (auto* paragraph = DynamicCast<Paragraph>(&target)) {
        paragraph->lineSpacing = lineSpacing;
        paragraph->lineSpacingIsMultiplier = lineSpacingIsMultiplier;
        paragraph->lineEnd = lineEnd;
    }
}

} // namespace kelmo::wp
