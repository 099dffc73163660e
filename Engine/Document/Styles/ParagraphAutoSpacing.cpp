/*
 * Writes top and bottom margins, in inches, into the styles of the listed paragraphs, choosing
 * each by the paragraph's parent and its place there.
 */
#include "Engine/Document/Styles/ParagraphAutoSpacing.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"

namespace kelmo {

namespace {

// Whether paragraph is the first thing of the document's main text: the
// first section's first object that is no header or footer.
bool OpensMainText(const Paragraph1& paragraph)
{
    auto* section = dynamic_cast<Section1*>(paragraph.GetParent());
    // A paragraph whose parent is no section, or whose section is not the content's first, cannot
    // open the main text.
    if (!section || !dynamic_cast<DocumentContent*>(section->GetParent()) || section->GetIndexInParent() != 0)
        return false;
    for (uint32_t i = 0, n = section->GetObjectCount(); i < n; ++i) {
        BaseChildObject1* object = section->GetObjectEx(i);
        if (dynamic_cast<HeaderFooter1*>(object))
            continue;
        // The first other object decides, so when a table comes first no paragraph qualifies.
        return object == &paragraph;
    }
    return false;
}

} // namespace

void ApplyParagraphAutoSpacing(const std::vector<ParagraphAutoSpacing>& sides, bool spacesAdded)
{
    // 72 points make an inch: 5 pt is about 0.069, 14 pt about 0.194.
    const double inches = (spacesAdded ? 5.0 : 14.0) / 72.0;
    for (const ParagraphAutoSpacing& side : sides) {
        Paragraph1* paragraph = side.paragraph.get();
        // Skipped before GetOrCreateParagraphStyle, which would otherwise make a style with
        // nothing to set.
        if (!paragraph || (!side.before && !side.after))
            continue;
        const bool inCell = dynamic_cast<TableCell1*>(paragraph->GetParent()) != nullptr;
        MarginInfo* margins = paragraph->GetOrCreateParagraphStyle()->GetMarginInfoForWriting();
        if (side.before) {
            const bool first = inCell ? paragraph->GetIndexInParent() == 0 : OpensMainText(*paragraph);
            margins->SetTopMargin_(first && !spacesAdded ? 0.0 : inches);
        }
        if (side.after) {
            // Outside a cell nothing counts as last, so the main text's final paragraph keeps its
            // space after.
            const bool last = inCell && paragraph->IsLastObjectInParent();
            margins->SetBottomMargin_(last && !spacesAdded ? 0.0 : inches);
        }
    }
}

} // namespace kelmo
