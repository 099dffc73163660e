#pragma once

// What the PPT records ask of the slide traverser that builds a page's
// model from them: the page being built, over the OfficeArt traverser that
// applies shapes' properties. The reader's traverser implements it; tests
// give their own.

#include "Engine/OfficeDocument/OfficeTraverser.h"

#include <cstdint>

namespace kelmo {

class KelmoGraphicObjectBase;
class SlideBase;

class PPTTraverser : public OfficeTraverser {
public:
    // The page whose records are being traversed (borrowed), or null.
    virtual SlideBase* GetCurrentSlide() const = 0;

    // The index of the next paragraph of the current shape's text; the
    // count moves on by the paragraphs a run covers, whether or not the
    // run formats them, so every later run still finds its own.
    uint32_t GetNextEmbeddedParagraphIndex(uint32_t paragraphs = 1)
    {
        uint32_t index = m_nextEmbeddedParagraph;
        m_nextEmbeddedParagraph = paragraphs > UINT32_MAX - index ? UINT32_MAX : index + paragraphs;
        return index;
    }
    // A shape's runs start at its first paragraph.
    void ResetEmbeddedParagraphIndex() { m_nextEmbeddedParagraph = 0; }

private:
    uint32_t m_nextEmbeddedParagraph = 0;
};

} // namespace kelmo
