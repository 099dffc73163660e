#pragma once

// A paragraph of the plain-text model: blocks in text order, line spacing,
// and the line end that ended it in the file it was read from.

#include "App/Classes/WordProcessor/Block.h"
#include "App/Classes/WordProcessor/DocumentObject.h"
#include "App/Classes/WordProcessor/ImageBlock.h"

namespace kelmo::wp {

// The line end after a paragraph in its file.
enum class LineEnd : uint8_t {
    None, // the last paragraph of a text without a final line end, or a new one
    CRLF,
    LF,
    CR,
    LFCR,
};

class Paragraph final : public DocumentObject {
public:
    // No blocks.
    static Ref<Paragraph> init() { return adoptRef(new Paragraph()); }
    // One text block holding the text in the starting style.
    static Ref<Paragraph> initWithText(std::u16string_view text);
    // Under the parent, one empty text block in its document's default
    // style.
    static Ref<Paragraph> initWithParent(BaseChildObject* parent);
    static Ref<Paragraph> paragraphWithText(std::u16string_view text) { return initWithText(text); }
    static Ref<Paragraph> paragraphWithParent(BaseChildObject* parent) { return initWithParent(parent); }

    // A new empty text block: with setupStyle a fresh default style, with
    // add appended.
    Ref<TextBlock> makeTextBlock(bool add, bool setupStyle);
    Ref<TextBlock> addTextBlockWithText(std::u16string_view text, RefPtr<StyleChange> style, bool add);
    // No stack: a second push replaces the first.
    void pushStyle(RefPtr<StyleObject> style) noexcept { currentStyle = std::move(style); }
    void popStyle() noexcept { }
    // A text block holding text with a copy of the current style's values.
    void addText(std::u16string_view text);
    // An image block of the picture (none: 40 by 40) with a copy of the
    // current style's values.
    void addImage(RefPtr<Picture> image);
    void resetStyleToDefaultParagraphStyle(StyleObject& style) const noexcept;
    void removeAllBlocks() { removeAllObjects(); }

    uint32_t getCharacterCount() const noexcept;
    bool containsCharacters() const noexcept;
    bool isEmpty() const noexcept { return !containsCharacters(); }

    double GetLineSpacingMultiplier() const noexcept { return lineSpacingIsMultiplier ? lineSpacing / 240.0 : 1.0; }
    void SetLineSpacingMultiplier(double multiplier) noexcept;

    RefPtr<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject& target) const override;

    bool lineSpacingIsMultiplier = true;
    uint32_t lineSpacing = 240; // 240ths of single spacing when a multiplier
    RefPtr<StyleObject> currentStyle;
    LineEnd lineEnd = LineEnd::None;

private:
    Paragraph() = default;
    void initializeWithText(std::u16string_view text);
};

} // namespace kelmo::wp
