/*
 * Implements the leaves of the document tree: a plain block, a block of text and a text block with
 * a link. Copying runs in a chain, where copyObject makes an object of the right class and each
 * Copy calls its base before adding its own fields. Text blocks also write themselves to bytes and
 * read themselves back. Their widths come from the font, with a table of prefix widths kept per
 * block for long texts, which is built on repeated questions and adjusted after edits.
 */
#include "App/Classes/WordProcessor/Block.h"

#include "App/Classes/WordProcessor/DocumentObject.h"
#include "App/Classes/WordProcessor/ViewFont.h"
#include "Platform/Foundation/UnitCompare.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo::wp {

// The block's own style wins; without one it follows the default paragraph style of a
// DocumentObject parent, so the answer can change when the block is moved.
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
    // A block reports itself once as a leaf, with no start or end call, and its index and count
    // are dropped.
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
    // The string is duplicated so that source and copy do not share it; a null one also clears
    // whatever the target had.
    if (auto* block = DynamicCast<Block>(&target))
        block->fieldData = fieldData ? RefPtr<String>(fieldData->Copy()) : nullptr;
}

bool TextBlock::justSpaces() const noexcept
{
    std::u16string_view text = mText->View();
    // Empty text does not count as spaces. Neither does text with a tab or a no-break space, as
    // only U+0020 passes the loop.
    if (text.empty())
        return false;
    for (char16_t unit : text) {
        if (unit != u' ')
            return false;
    }
    return true;
}

void TextBlock::insertString(std::u16string_view text, uint32_t index)
{
    // An index past the end appends the text.
    mText->Insert(std::min(index, blockLength()), text);
}

void TextBlock::deleteCharactersInRange(uint32_t location, uint32_t length)
{
    const uint32_t size = blockLength();
    if (location >= size)
        return;
    // With 10 units, deleting 5 from location 8 removes the last 2. The early return keeps size -
    // location from wrapping, and comparing against it avoids a sum that could overflow.
    mText->DeleteRange(location, std::min(length, size - location));
}

// The record is the style, the number of UTF-16 units in four bytes, then two bytes for each unit,
// low byte first. The text "AB" is written as 2, 0, 0, 0, 65, 0, 66, 0. deserialize reads the same
// order, so both must change together.
void TextBlock::serializeTo(std::vector<uint8_t>& out) const
{
    Ref<StyleChange> shown = StyleChange::initWithStyleObject(style());
    // Only a run's own style carries a mask to the record.
    shown->mask = style_ ? style_->mask : 0;
    shown->serializeTo(out);
    std::u16string_view text = view();
    const auto n = static_cast<uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(n >> shift));
    for (char16_t unit : text)
        out.push_back(static_cast<uint8_t>(unit)), out.push_back(static_cast<uint8_t>(unit >> 8));
}

RefPtr<TextBlock> TextBlock::deserialize(std::span<const uint8_t>& bytes)
{
    // Reading goes through a copy of the span. The caller's span moves past the record only at the
    // end, so a failed read leaves it where it was.
    std::span<const uint8_t> at = bytes;
    Ref<StyleChange> style = StyleChange::Create();
    if (!style->deserialize(at) || at.size() < 4)
        return nullptr;
    const uint32_t n = uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
    at = at.subspan(4);
    // 2n in 64 bits, checked against what is there before anything is made.
    if (at.size() / 2 < n)
        return nullptr;
    std::u16string text(n, u'\0');
    // The offsets are computed as size_t because doubling a large 32-bit index could wrap.
    for (uint32_t i = 0; i < n; ++i)
        text[i] = static_cast<char16_t>(at[2 * size_t(i)] | (at[2 * size_t(i) + 1] << 8));
    Ref<TextBlock> block = Create();
    block->setStyle(std::move(style));
    block->setText(text);
    bytes = at.subspan(2 * size_t(n));
    return block;
}

// Gives the width of the first end units, or NaN when the caller has to measure for itself. The
// first question about a text only records it and the second builds the table, so a text measured
// once never pays for one.
double TextBlock::prefixWidthFromTable(ViewFont& font, std::u16string_view text, uint32_t end)
{
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    PrefixWidths* cache = m_prefixWidths.get();
    if (!cache || cache->font.get() != &font || !SameUnits(cache->text, text)) {
        // An edit of a text whose table was made: the table follows it.
        if (cache && cache->font.get() == &font && cache->made && cache->state
            && font.splicePrefixWidths(cache->text, text, cache->widths, *cache->state)
            && cache->widths.size() == text.size() + 1) {
            // The recorded text must follow the spliced widths at once, or the next call would
            // compare against the old text and splice again.
            cache->text.assign(text);
            return end < cache->widths.size() ? cache->widths[end] : unknown;
        }
        // The first question about this text: measured as it is.
        if (!cache)
            m_prefixWidths = std::make_unique<PrefixWidths>(), cache = m_prefixWidths.get();
        // A new font, an unmade table or a failed splice lands here: everything is reset and the
        // text counts as new.
        cache->font = &font;
        cache->text.assign(text);
        cache->widths.clear();
        cache->state.reset();
        cache->made = false;
        return unknown;
    }
    if (!cache->made) {
        // Set before the attempt, so that a font that cannot deliver a full table is asked just
        // once for this text; the emptied widths then give NaN for each end.
        cache->made = true;
        if (!font.prefixWidthsKept(text, cache->widths, cache->state) || cache->widths.size() != text.size() + 1)
            cache->widths.clear(), cache->state.reset();
    }
    return end < cache->widths.size() ? cache->widths[end] : unknown;
}

double TextBlock::widthBetweenStart(uint32_t start, uint32_t end)
{
    std::u16string_view text = view();
    // A reversed, empty or out-of-range span measures 0 instead of failing, as does a block for
    // which no font is found.
    if (end < start || end > text.size() || end == start)
        return 0.0;
    RefPtr<ViewFont> font = FontFromStyle(style());
    if (!font)
        return 0.0;
    // Words go through the font's own cache; a long run's prefixes through
    // its table.
    if (start == 0 && text.size() > ViewFont::kMaxCachedLength && MeasureCounters::Current().cacheEnabled) {
        // The table holds widths from the start of the text, so it can serve only questions with
        // start 0.
        const double width = prefixWidthFromTable(*font, text, end);
        if (!std::isnan(width))
            return width;
        // A prefix the table cannot answer (cut before a kerned pair, inside
        // a ligature): the table's width at the nearest cut before it that is
        // safe, and the short rest measured alone, as a word.
        if (m_prefixWidths && m_prefixWidths->widths.size() == text.size() + 1) {
            const std::vector<double>& widths = m_prefixWidths->widths;
            // If end is 40 and entries 40 and 39 are NaN but 38 is known, the result is entry 38
            // plus the measured width of units 38 and 39. The search never goes back more than
            // kMaxCachedLength units.
            for (uint32_t cut = end - 1; cut > 0 && end - cut <= ViewFont::kMaxCachedLength; --cut) {
                if (!std::isnan(widths[cut]))
                    return widths[cut] + font->sizeWithString(text.substr(cut, end - cut)).width;
            }
        }
    }
    // Short texts, spans from the middle and prefixes without a usable cut are measured directly.
    return font->sizeWithString(text.substr(start, end - start)).width;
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
        // Only the block's own style is copied. A block without one stays without, so the copy
        // goes on taking its parent's default instead of freezing the style seen now.
        block->style_ = style_ ? RefPtr<StyleChange>(style_->copyObject()) : nullptr;
        block->mText->SetString(mText->View());
    }
}

// Needed because the inherited version would create a plain TextBlock, and the link would be lost
// from the copy.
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
