#pragma once

// What the PPT records ask of the slide traverser that builds a page's
// model from them: the page being built, over the OfficeArt traverser that
// applies shapes' properties. The reader's traverser implements it; tests
// give their own.

#include "Engine/OfficeDocument/OfficeTraverser.h"

#include <cstdint>

namespace kelmo {

class KelmoGraphicObjectBase;
class PPTTextStyleChain;
class SlideBase;
struct TextPFRun;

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

    // A paragraph property of text of type for run (null: the text's
    // defaults), from the run, the master shape, the master's text style
    // or the defaults; false when none of them gives one. The base asks
    // its text style chain, and knows none without one.
    virtual bool HasAlignment(const TextPFRun* run, int32_t type, int32_t* value) const;
    virtual bool HasBullet(const TextPFRun* run, int32_t type, bool* value) const;
    virtual bool HasBulletChar(const TextPFRun* run, int32_t type, char16_t* value) const;
    virtual bool HasLineSpacing(const TextPFRun* run, int32_t type, int16_t* value) const;
    virtual bool HasSpaceBefore(const TextPFRun* run, int32_t type, int16_t* value) const;
    virtual bool HasSpaceAfter(const TextPFRun* run, int32_t type, int16_t* value) const;
    virtual bool HasLeftMargin(const TextPFRun* run, int32_t type, int16_t* value) const;
    virtual bool HasIndent(const TextPFRun* run, int32_t type, int16_t* value) const;

    // Where the look-ups find paragraph properties (borrowed), or null.
    const PPTTextStyleChain* m_pTextStyleChain = nullptr;

private:
    uint32_t m_nextEmbeddedParagraph = 0;
};

} // namespace kelmo
