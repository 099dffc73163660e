#pragma once

// List walks and numbers of paragraphs: the paragraphs of the same list, a
// paragraph's counter at any list level, and the bullet or number text drawn
// in front of it. A counter is the one the earlier item of its level shows,
// plus one; that chain is followed iteratively, never by recursion, and a
// numbering pass (every item of a long list in turn) keeps the counters it
// computed, so numbering a list of n items walks each item about once.
//
// A pass keeps the paragraphs of each glyph stream it visits in document
// order (so stepping to the paragraph before is one lookup, not a scan of
// the siblings) and the counters it computed. Both are valid while the tree
// and its styles do not change: make a new pass after any edit.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kelmo {

class ParagraphListNumbering {
public:
    ParagraphListNumbering() = default;

    // The list level, or -1 when the paragraph's style is not a list.
    static int32_t GetListIndentLevel(Paragraph1& paragraph);
    static bool InSameListGroup(Paragraph1& paragraph, Paragraph1& other);
    // Borrowed; none at the end of the list.
    Paragraph1* GetPrevParagraphInList(Paragraph1& paragraph);
    Paragraph1* GetNextParagraphInList(Paragraph1& paragraph);
    Paragraph1* GetPrevParagraphAtListIndent(Paragraph1& paragraph, uint32_t level);
    Paragraph1* GetNextParagraphAtListIndent(Paragraph1& paragraph, uint32_t level);
    Paragraph1* GetPrevParagraphAtSameListIndent(Paragraph1& paragraph);
    Paragraph1* GetNextParagraphAtSameListIndent(Paragraph1& paragraph);
    // The first paragraph of the run at the paragraph's level (itself when
    // none comes before it); none when the style is not a list.
    Paragraph1* GetPrevParagraphWhereNumberSet(Paragraph1& paragraph);

    // True, with the number, when the paragraph is numbered.
    bool GetParagraphNumber(Paragraph1& paragraph, uint32_t* number);
    // The counter of level asked as seen from the paragraph, whose text is
    // built at level own; 1 for a paragraph that is not numbered.
    uint32_t GetParagraphNumberAtListLevel(Paragraph1& paragraph, uint32_t asked, uint32_t own);
    // The text in front of the paragraph: empty for no list text, the
    // format for a bullet, the expanded format for a number; none when its
    // level has a picture bullet or it is not a list.
    RefPtr<String> GetListBulletOrNumberText(Paragraph1& paragraph);
    // A run with that text and the number's formatting, parented to the
    // paragraph but not one of its children; owned by the caller; none for
    // a picture bullet or no list.
    RefPtr<TextRun> GetListBulletOrNumberTextRun(Paragraph1& paragraph);

    static bool HasListBulletImage(Paragraph1& paragraph);
    // The picture bullet of the paragraph's level (a new reference), or
    // none.
    static RefPtr<ImageAttributes1> GetListBulletImage(Paragraph1& paragraph);
    // The picture bullet's size against its line: 1 unless a slide or
    // sheet level with a picture sets its bullet size.
    static double GetListBulletImageScale(Paragraph1& paragraph);

private:
    struct Step;
    Step StepBack(Paragraph1& paragraph, uint32_t asked, uint32_t own);
    // The paragraph before (or after) in its glyph stream, through the
    // stream's order (built on first use).
    Paragraph1* Neighbour(Paragraph1& paragraph, bool forward);
    Paragraph1* WalkInList(Paragraph1& paragraph, bool forward);
    Paragraph1* WalkAtIndent(Paragraph1& paragraph, uint32_t level, bool forward);
    // The paragraph before of the same list or of a list sharing its
    // counters.
    Paragraph1* PrevParagraphCountedWith(Paragraph1& paragraph);

    struct StreamOrder {
        std::vector<Paragraph1*> paragraphs;
        std::unordered_map<const Paragraph1*, size_t> positions;
    };
    std::unordered_map<const BaseChildObject1*, StreamOrder> m_streams;

    // Counters at (paragraph, level) seen from the paragraph's own level.
    std::unordered_map<const Paragraph1*, uint32_t> m_counters[9];
};

} // namespace kelmo
