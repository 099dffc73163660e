#pragma once

// The leaves of a paragraph: Block, and the text runs TextBlock and
// HyperTextBlock (a text run with a link's URL).

#include "App/Classes/WordProcessor/BaseChildObject.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/ViewFont.h"

#include "Platform/Foundation/String.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kelmo::wp {

class Block : public BaseChildObject {
public:
    static Ref<Block> Create() { return adoptRef(new Block()); }

    virtual uint32_t blockLength() const noexcept { return 0; }
    virtual void resetDimensions() noexcept { }
    // The block's own style, else its paragraph's default paragraph style,
    // else null.
    StyleChange* style() const noexcept;
    StyleChange* ownStyle() const noexcept { return style_.get(); }
    void setStyle(RefPtr<StyleChange> style) noexcept { style_ = std::move(style); }

    // A leaf: HandleLeaf and nothing else.
    void DoIterate(int32_t level, int32_t index, int32_t count, DocumentIterator& iterator) override;
    RefPtr<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject& target) const override;

    uint32_t height = 0;
    RefPtr<String> fieldData;

protected:
    Block() = default;
    RefPtr<StyleChange> style_;
};

class TextBlock : public Block {
public:
    static Ref<TextBlock> Create() { return adoptRef(new TextBlock()); }

    const String& text() const noexcept { return *mText; }
    std::u16string_view view() const noexcept { return mText->View(); }
    void setText(std::u16string_view text) { mText->SetString(text), width = 0; }
    uint32_t blockLength() const noexcept override { return static_cast<uint32_t>(mText->Length()); }
    uint32_t characterCount() const noexcept { return blockLength(); }
    bool justSpaces() const noexcept;
    void resetDimensions() noexcept override { width = 0, height = 0; }
    // The width of the characters from start to end on one line in the
    // block's font; 0 when end < start, end is past the text, or there is
    // no font.
    double widthBetweenStart(uint32_t start, uint32_t end);
    // Appends the unit as it is; the plain-text reader maps bytes to
    // characters before it gets here.
    void appendChar(char16_t unit) { mText->AppendChar(unit); }
    void appendString(std::u16string_view text) { mText->Append(text); }
    // An index past the text inserts at its end.
    void insertString(std::u16string_view text, uint32_t index);
    // Only the part of the range that lies in the text goes.
    void deleteCharactersInRange(uint32_t location, uint32_t length);
    // The text held for in-place edits of its units.
    MutableString& mutableText() noexcept { return *mText; }

    RefPtr<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject& target) const override;

    // The clipboard's text run record: the style record of the style the
    // run shows (a new style's values when it has none), n, then n UTF-16
    // units, little-endian.
    uint64_t serializedLength() const noexcept { return 28 + 2 * uint64_t(blockLength()); }
    void serializeTo(std::vector<uint8_t>& out) const;
    // A run read from the front of bytes, which are advanced past it; null
    // (bytes untouched) when the record does not fit in them.
    static RefPtr<TextBlock> deserialize(std::span<const uint8_t>& bytes);

protected:
    TextBlock() : mText(MutableString::Create()) { }
    Ref<MutableString> mText;

private:
    // The widths of a long text's prefixes in one font, made on the second
    // question about the same text in the same font (placing a caret along a
    // run asks for every prefix) and kept while both stay: an edit of the
    // text has the font redo them about the change; a change of the font
    // asks afresh.
    struct PrefixWidths {
        RefPtr<ViewFont> font;
        std::u16string text;
        std::vector<double> widths;
        std::unique_ptr<ViewFont::PrefixState> state;
        bool made = false;
    };
    std::unique_ptr<PrefixWidths> m_prefixWidths;
    // The prefix's width from the table, or NaN.
    double prefixWidthFromTable(ViewFont& font, std::u16string_view text, uint32_t end);
};

class HyperTextBlock final : public TextBlock {
public:
    static Ref<HyperTextBlock> Create() { return adoptRef(new HyperTextBlock()); }

    RefPtr<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject& target) const override;

    RefPtr<String> urlString;

private:
    HyperTextBlock() = default;
};

} // namespace kelmo::wp
