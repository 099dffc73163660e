/*
 * Edits slide and notes text by paragraph number, by search or by slide, and tells whether the
 * model still matches the package. The two replace methods work on a list of paragraphs gathered
 * anew from the package on each call, check the request against it, and write through
 * PPTXModifier. Notes text goes through the model first when a model slide holds the part, and
 * straight into the package when that does not reach the XML. Failed checks answer false with an
 * optional reason.
 */
#include "Engine/PPTX/PPTXPresentationMirror.h"

#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXModifier.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/SlideNotes.h"

#include <utility>
#include <vector>

namespace kelmo {

namespace {

// Always answers false, so a caller can set the reason and leave in one return statement. A null
// reason is allowed and drops the message.
bool Refuse(std::string* reason, std::string why)
{
    if (reason)
        *reason = std::move(why);
    return false;
}

// Every slide's paragraphs with its notes', in the package's slide order.
std::vector<PPTXTextParagraph> PackageParagraphs(PPTXDocument& package)
{
    std::vector<PPTXTextParagraph> all;
    PPTXPresentation* parts = package.GetPresentation();
    // A paragraph's number is its place in this joined list. If the first slide gives 3 paragraphs
    // with its notes, number 3 is the first one of the second slide. Without a presentation the
    // list is empty.
    for (uint32_t i = 0; parts && i < parts->GetSlideCount(); ++i) {
        auto* slide = DynamicCast<PPTXSlide>(parts->GetSlide(i));
        if (!slide)
            continue;
        std::vector<PPTXTextParagraph> paragraphs = PPTXModifier::GetSlideParagraphs(package, *slide, true);
        all.insert(all.end(), paragraphs.begin(), paragraphs.end());
    }
    return all;
}

} // namespace

bool PPTXPresentationMirror::ModelFollowsPackage(const PresentationDocument& presentation)
{
    const auto& slides = presentation.GetSlides();
    PPTXPresentation* parts = m_package->GetPresentation();
    // Equal counts are settled first, so the loop's index is valid on both sides.
    if (!parts || slides.size() != parts->GetSlideCount())
        return false;
    for (uint32_t i = 0; i < slides.size(); ++i) {
        // Parts are compared by address at the same index, so two slides in swapped order already
        // mean the model does not follow.
        if (slides[i]->m_pPPTXSlideBase.get() != parts->GetSlide(i))
            return false;
    }
    return true;
}

bool PPTXPresentationMirror::ReplaceParagraphText(
    uint32_t paragraph, uint32_t offset, uint32_t length, std::u16string_view text, std::string* reason)
{
    std::vector<PPTXTextParagraph> paragraphs = PackageParagraphs(*m_package);
    if (paragraph >= paragraphs.size())
        return Refuse(reason,
            "there is no paragraph " + std::to_string(paragraph) + " (" + std::to_string(paragraphs.size())
                + " paragraphs)");
    const PPTXTextParagraph& place = paragraphs[paragraph];
    if (place.inTable)
        return Refuse(
            reason, "paragraph " + std::to_string(paragraph) + " is in a table cell, whose text is not written");
    // An offset equal to the size passes, which with length 0 is an insertion at the end.
    const size_t size = PPTXModifier::GetParagraphText(*place.paragraph).size();
    if (offset > size)
        return Refuse(
            reason, "paragraph " + std::to_string(paragraph) + " has " + std::to_string(size) + " characters");
    // Subtracting is sound because offset is at most size by now, and it avoids a sum of offset
    // and length that could wrap. With size 10 and offset 7, length 3 passes and length 4 is
    // refused.
    if (length > size - offset)
        return Refuse(reason, "the range runs past the paragraph's end");
    if (!PPTXModifier::ReplaceParagraphText(*place.part, *place.paragraph, offset, length, text))
        return Refuse(reason, "a field cannot be cut into");
    return true;
}

bool PPTXPresentationMirror::ReplaceText(std::u16string_view from, std::u16string_view to, std::string* reason)
{
    // An empty search text would match without moving the search forward, so the loop below would
    // never end.
    if (from.empty())
        return Refuse(reason, "OLD is empty");
    std::vector<PPTXTextParagraph> paragraphs = PackageParagraphs(*m_package);
    // Every occurrence is found before any is changed; a table cell holding
    // one refuses the whole edit.
    std::vector<std::pair<const PPTXTextParagraph*, std::vector<size_t>>> found;
    // The found list points into paragraphs, which must therefore stay unchanged until the last
    // replacement.
    for (const PPTXTextParagraph& paragraph : paragraphs) {
        std::u16string text = PPTXModifier::GetParagraphText(*paragraph.paragraph);
        std::vector<size_t> at;
        // The search resumes after each match, so matches never overlap: "aa" in "aaaa" is found
        // at 0 and 2, in "aaa" only at 0.
        for (size_t i = text.find(from); i != std::u16string::npos; i = text.find(from, i + from.size()))
            at.push_back(i);
        if (at.empty())
            continue;
        if (paragraph.inTable)
            return Refuse(reason, "an occurrence is in a table cell, whose text is not written");
        found.emplace_back(&paragraph, std::move(at));
    }
    if (found.empty())
        return Refuse(reason, "the text does not occur");
    // With offsets 2 and 9, the one at 9 is replaced first, so 2 still points at its match
    // whatever the length of the new text.
    for (const auto& [paragraph, offsets] : found) {
        // From the last, so earlier offsets stay right.
        for (size_t i = offsets.size(); i-- > 0;) {
            if (!PPTXModifier::ReplaceParagraphText(
                    *paragraph->part, *paragraph->paragraph, offsets[i], from.size(), to))
                return Refuse(reason, "an occurrence cuts into a field");
        }
    }
    return true;
}

bool PPTXPresentationMirror::SetNotesText(
    PresentationDocument& presentation, uint32_t slide, std::u16string_view text, std::string* reason)
{
    PPTXPresentation* parts = m_package->GetPresentation();
    // The slide index counts from 0 but the message counts from 1: index 5 in a deck of 3 reads
    // "there is no slide 6 (3 slides, from 1)".
    auto* part = parts && slide < parts->GetSlideCount() ? DynamicCast<PPTXSlide>(parts->GetSlide(slide)) : nullptr;
    if (!part)
        return Refuse(reason,
            "there is no slide " + std::to_string(slide + 1) + " (" + std::to_string(parts ? parts->GetSlideCount() : 0)
                + " slides, from 1)");
    Slide* model = nullptr;
    for (const Ref<Slide>& candidate : presentation.GetSlides()) {
        if (candidate->m_pPPTXSlideBase.get() == part)
            model = candidate.get();
    }
    if (model) {
        // Through the model, whose notes page and body this mirror makes in
        // the package when the slide has none; written when the page's body
        // is the part's.
        Ref<String> value = String::Create(text);
        model->GetSlideNotes()->SetNotesText(value.get());
        // Asked for after the text is set, since setting it may be what makes the notes page.
        SlideBase* notes = model->GetSlideNotes()->GetNotesSlide();
        bool written = false;
        bool bodyFound = false;
        for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(presentation)) {
            if (place.page == notes && place.shape) {
                // The edit counts as written only if the body shape has an XML element and the
                // model's page is attached to the same notes part the package has for this slide.
                // Otherwise the text would live in the model alone.
                written = place.shape->m_pXMLGroupOrShapeTag
                    && notes->m_pPPTXSlideBase.get() == part->GetNotesSlide(*m_package);
                bodyFound = true;
                break;
            }
        }
        // Empty notes leave no paragraph to find.
        if (!bodyFound)
            written = text.empty() && notes && notes->m_pPPTXSlideBase.get() == part->GetNotesSlide(*m_package);
        if (written)
            return true;
    }
    // Reached when no model slide holds the part, or when the model's edit was not seen to land in
    // the package.
    return PPTXModifier::SetNotesText(*m_package, *part, text, reason);
}

} // namespace kelmo
