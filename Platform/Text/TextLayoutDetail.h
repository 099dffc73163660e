#pragma once

// Private to the text layout: a span of an attributed string laid out by
// one PangoLayout, which the lines and runs made from it share.

#include "Platform/Foundation/AttributedString.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/ParagraphStyle.h"
#include "Platform/Text/TextIndexMap.h"

#include <memory>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoAttrList PangoAttrList;

namespace kelmo::TextLayoutDetail {

struct LaidText {
    LaidText(Ref<MutableAttributedString> text, uint32_t start, uint32_t end)
        : text(std::move(text)),
          start(start),
          end(end),
          map(this->text->Text().substr(start, end - start))
    {
    }
    ~LaidText();
    LaidText(const LaidText&) = delete;
    LaidText& operator=(const LaidText&) = delete;

    Ref<MutableAttributedString> text;
    uint32_t start, end; // the span of the string laid out
    TextIndexMap map;
    PangoLayout* layout = nullptr;

    uint32_t UnitOf(int byte) const { return start + static_cast<uint32_t>(map.UnitOf(static_cast<uint32_t>(byte))); }
    int ByteOf(uint32_t unit) const { return static_cast<int>(map.ByteOf(unit < start ? 0 : unit - start)); }
};

struct LayRequest {
    double width = -1; // no limit when negative
    double tabOffset = 0; // the fragment's x from the frame's leading edge
    const ParagraphStyle* style = nullptr;
    bool singleParagraph = false; // line breaks stay on the line
};

// Lays [start, end) of `text` out as the request asks.
std::shared_ptr<LaidText> Lay(
    const Ref<MutableAttributedString>& text, uint32_t start, uint32_t end, const LayRequest& request);

// A slash inside a word ("and/or", a URL) does not end a line: the word
// moves down whole, and only a word wider than the line is cut. Adds that
// rule for `text`, laid out with `map`, to `list`.
void KeepSlashedWordsWhole(PangoAttrList* list, std::u16string_view text, const TextIndexMap& map);

// The font of unit `index`: its font attribute, else the system font at 12 pt.
Ref<Font> FontAt(const MutableAttributedString& text, uint32_t index);

} // namespace kelmo::TextLayoutDetail
