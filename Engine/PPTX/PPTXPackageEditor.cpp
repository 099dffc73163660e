/*
 * Turns edits given as untyped slide, layout and object handles into calls on the PPTX part tree
 * and on PPTXHelper. Slide order, creation, removal and restore go to PPTXPresentation, fetched
 * from the package on each call because it is null before a read. Edits of a single slide or
 * drawing element first cast their handles and report false when a cast fails, so a handle of the
 * wrong class changes nothing. Undoing a deletion takes three steps in order: KeepSlide,
 * DeleteSlide, then RestoreSlide with the object kept.
 */
#include "Engine/PPTX/PPTXPackageEditor.h"

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

// A handle of another class gives null, which the callers turn into false or an empty list.
PPTXSlideBase* PartOf(Object* slide)
{
    return DynamicCast<PPTXSlideBase>(slide);
}

// An edit of one drawing element of a slide part.
template <typename Edit> bool OnObject(Object* slide, Object* object, Edit edit)
{
    // The edit runs only when both handles cast, so its two references are valid; its own result
    // is then the result of the call.
    PPTXSlideBase* part = PartOf(slide);
    auto* shape = DynamicCast<XMLTag>(object);
    return part && shape && edit(*part, *shape);
}

PPTXImageInput ImageOf(const PresentationPicture& picture)
{
    // The image type is read from the bytes themselves, not from a file name. The bytes are
    // dereferenced here, so the picture must carry some.
    return { picture.bytes, PPTXHelper::ImageTypeOfBytes(*picture.bytes), picture.description };
}

bool IsDigits(std::u16string_view text)
{
    // Only ASCII digits count, so a sign or a space makes the word a name instead of a number.
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9')
            return false;
    }
    // An empty word is not a number; without this test it would pass and be read as type 0.
    return !text.empty();
}

int32_t NumberOf(std::u16string_view digits)
{
    // There is no overflow check: callers limit the length first, to five digits in FindLayout and
    // two in MakeStandardLayout. "22" goes 0, 2, 22.
    int32_t number = 0;
    for (char16_t unit : digits)
        number = number * 10 + (unit - u'0');
    return number;
}

// Finds a layout by type number, by name or by type word. Masters are searched in order and their
// layouts in order, and the first hit wins, so a type match in an early layout beats a name match
// in a later one.
PPTXSlideBase* FindLayout(PPTXDocument& package, PPTXPresentation& parts, std::u16string_view word)
{
    Ref<String> wanted = String::Create(word);
    // -1 marks a word that is matched as text. "19" is compared as type 19, while a word of six or
    // more digits stays at -1 and is compared as a name.
    int32_t number = -1;
    if (IsDigits(word) && word.size() < 6)
        number = NumberOf(word);
    for (uint32_t m = 0; m < parts.GetSlideMasterCount(); ++m) {
        for (const Ref<PPTXSlideBase>& layout : parts.GetSlideMaster(m)->GetLayouts(package)) {
            // Both the type attribute and the name may be missing, hence the null tests below; the
            // number is worked out from the two together.
            RefPtr<String> type = layout->GetRootAttribute(package, u"type");
            RefPtr<String> name = PPTXReaderWriter::GetSlideName(layout->GetXMLDocument(package));
            if (number >= 0 && PPTXReaderWriter::GetSlideLayoutType(type.get(), name.get()) == number)
                return layout.get();
            // Names match in any letter case, but the type word below has to match exactly.
            if (number < 0 && name && Unicode::EqualsIgnoringCase(name->View(), wanted->View()))
                return layout.get();
            if (number < 0 && type && type->View() == wanted->View())
                return layout.get();
        }
    }
    return nullptr;
}

// A layout of a standard type (given by number) the deck lacks, made under
// its first master; null when the type is none of those or no master is
// read.
PPTXSlideBase* MakeStandardLayout(
    PresentationDocument& presentation, PPTXDocument& package, PPTXPresentation& parts, std::u16string_view word)
{
    // The accepted types have at most two digits, so longer words end here. "019" finds an
    // existing layout of type 19 in FindLayout but makes none here; "00" reads as 0 and can make
    // one.
    if (word.size() > 2 || !IsDigits(word))
        return nullptr;
    int32_t type = NumberOf(word);
    // Title slide, title and content, two content, blank.
    if (type != 19 && type != 10 && type != 22 && type != 0)
        return nullptr;
    const auto& masters = presentation.GetMasterSlides_();
    // The new layout is made through the presentation's master object, so that object must stand
    // for the same part as the package's first master. If the two differ, nothing is made.
    if (masters.empty() || masters.front()->m_pPPTXSlideBase.get() != parts.GetSlideMaster(0))
        return nullptr;
    LayoutSlide* layout = PPTXReaderWriter::CreateStandardLayout(package, *masters.front(), type);
    // Callers want a handle from the package's part tree, so the part behind the new LayoutSlide
    // is returned rather than the LayoutSlide itself.
    return layout ? DynamicCast<PPTXSlideBase>(layout->m_pPPTXSlideBase.get()) : nullptr;
}

} // namespace

// ---- Slides ----

uint32_t PPTXPackageEditor::GetSlideCount()
{
    // Before a read there is no part tree, and the deck counts as empty.
    PPTXPresentation* parts = m_package->GetPresentation();
    return parts ? parts->GetSlideCount() : 0;
}

Object* PPTXPackageEditor::GetSlide(uint32_t index)
{
    PPTXPresentation* parts = m_package->GetPresentation();
    // The handle is borrowed: the part tree holds the slide, and a caller that needs it after a
    // deletion has to take a reference, as KeepSlide does.
    return parts ? DynamicCast<PPTXSlide>(parts->GetSlide(index)) : nullptr;
}

bool PPTXPackageEditor::IsSlideReadable(Object* slide)
{
    // Asking can parse the part, since slide parts are read on first use.
    PPTXSlideBase* part = PartOf(slide);
    return part && part->GetXMLDocument(*m_package);
}

Object* PPTXPackageEditor::FindOrMakeLayout(PresentationDocument& presentation, std::u16string_view name)
{
    PPTXPresentation* parts = m_package->GetPresentation();
    if (!parts)
        return nullptr;
    // Existing layouts are searched first, so a standard layout is added to the deck only when
    // none matches.
    PPTXSlideBase* layout = FindLayout(*m_package, *parts, name);
    return layout ? layout : MakeStandardLayout(presentation, *m_package, *parts, name);
}

bool PPTXPackageEditor::NewSlide(uint32_t index, Object* layout)
{
    PPTXPresentation* parts = m_package->GetPresentation();
    PPTXSlideBase* part = PartOf(layout);
    // A layout is required here, although PPTXPresentation::NewSlide would choose one itself when
    // given null. The last argument asks for the layout's placeholders to be copied.
    return parts && part && parts->NewSlide(index, part, true);
}

bool PPTXPackageEditor::DuplicateSlide(uint32_t index)
{
    return PPTXHelper::DuplicateSlide(*m_package, index);
}

bool PPTXPackageEditor::MoveSlide(uint32_t index, uint32_t before)
{
    PPTXPresentation* parts = m_package->GetPresentation();
    // The target is a slot in the order before the move: in A B C, moving index 0 before 2 gives B
    // A C.
    return parts && parts->MoveSlide(index, before);
}

bool PPTXPackageEditor::DeleteSlide(uint32_t index)
{
    PPTXPresentation* parts = m_package->GetPresentation();
    return parts && parts->DeleteSlide(index);
}

RefPtr<Object> PPTXPackageEditor::KeepSlide(uint32_t index)
{
    PPTXPresentation* parts = m_package->GetPresentation();
    // A slide other slides link to is refused, because DeleteSlide strips those links and
    // RestoreSlide does not put them back. Asking for the tree and the relationships loads them
    // now; RestoreSlide only peeks at what is loaded and fails when something is missing.
    auto* part = parts ? DynamicCast<PPTXSlide>(parts->GetSlide(index)) : nullptr;
    if (!part || parts->IsLinkedFromOtherSlides(*part) || !part->GetXMLDocument(*m_package)
        || !part->GetRelationships(*m_package))
        return nullptr;
    // What the restore writes is held now, before the delete lets go of
    // the names.
    if (PPTXNotesSlide* notes = part->GetNotesSlide(*m_package)) {
        if (!notes->GetXMLDocument(*m_package) || !notes->GetRelationships(*m_package))
            return nullptr;
    }
    // This reference keeps the part, with its loaded tree and relationships, alive once
    // DeleteSlide has taken it out of the slide list.
    return RefPtr<Object>(part);
}

bool PPTXPackageEditor::RestoreSlide(uint32_t index, Object* kept)
{
    PPTXPresentation* parts = m_package->GetPresentation();
    PPTXSlideBase* part = PartOf(kept);
    // A slide that is still in the deck is refused before the presentation is asked, so restoring
    // twice does not list one part twice.
    return parts && part && parts->FindSlideIndex(part) < 0 && parts->RestoreSlide(index, *part);
}

bool PPTXPackageEditor::SetSlideHidden(Object* slide, bool hidden)
{
    PPTXSlideBase* part = PartOf(slide);
    // Unlike the settings of single objects below, the slide-wide edits also hand the package to
    // the helper.
    return part && PPTXHelper::SetSlideHidden(*part, *m_package, hidden);
}

bool PPTXPackageEditor::SetSlideNoBackground(Object* slide)
{
    PPTXSlideBase* part = PartOf(slide);
    return part && PPTXHelper::SetSlideNoBackground(*part, *m_package);
}

bool PPTXPackageEditor::SetSlideBackgroundColor(Object* slide, uint32_t color)
{
    PPTXSlideBase* part = PartOf(slide);
    return part && PPTXHelper::SetSlideBackgroundColor(*part, *m_package, color);
}

bool PPTXPackageEditor::SetSlideBackgroundPicture(Object* slide, const PresentationPicture& picture)
{
    PPTXSlideBase* part = PartOf(slide);
    // ImageOf runs only after the slide handle has cast, so a wrong handle costs no look at the
    // picture's bytes.
    return part && PPTXHelper::SetSlideBackgroundImage(*part, *m_package, ImageOf(picture));
}

bool PPTXPackageEditor::IsPicture(const Data& bytes)
{
    // 0 is the helper's answer for bytes it does not take as an image.
    return PPTXHelper::ImageTypeOfBytes(bytes) != 0;
}

// ---- Objects ----

std::vector<Object*> PPTXPackageEditor::GetObjects(Object* slide)
{
    PPTXSlideBase* part = PartOf(slide);
    if (!part)
        return {};
    // The elements belong to the slide's tree and are only borrowed here; a handle must not be
    // used after its element has been deleted.
    std::vector<XMLTag*> tags = PPTXHelper::GetShapeTags(*part, *m_package);
    // A vector of XMLTag pointers does not convert to one of Object pointers, so the pointers are
    // copied one by one in the same order.
    return std::vector<Object*>(tags.begin(), tags.end());
}

bool PPTXPackageEditor::AddShape(Object* slide, std::u16string_view preset, const PresentationFrame& frame)
{
    PPTXSlideBase* part = PartOf(slide);
    // The frame's four numbers pass through unchanged; any conversion of units is left to the
    // helper.
    return part && PPTXHelper::DoAddShape(*part, *m_package, preset, frame.left, frame.top, frame.width, frame.height);
}

bool PPTXPackageEditor::AddPicture(Object* slide, const PresentationPicture& picture, const PresentationFrame& frame)
{
    PPTXSlideBase* part = PartOf(slide);
    return part
        && PPTXHelper::AddImage(*part, *m_package, frame.left, frame.top, frame.width, frame.height, ImageOf(picture));
}

bool PPTXPackageEditor::DeleteObject(Object* slide, Object* object)
{
    PPTXSlideBase* part = PartOf(slide);
    auto* shape = DynamicCast<XMLTag>(object);
    // After a successful deletion the caller's object handle has to be dropped, along with any
    // copy of it from GetObjects.
    return part && shape && PPTXHelper::DeleteShape(*part, *m_package, shape);
}

bool PPTXPackageEditor::SetObjectIndex(Object* slide, Object* object, uint32_t index)
{
    PPTXSlideBase* part = PartOf(slide);
    auto* shape = DynamicCast<XMLTag>(object);
    // The new index is passed on unchecked, so the helper decides what an index past the end
    // means.
    return part && shape && PPTXHelper::SetShapeIndex(*part, *m_package, shape, index);
}

// ---- One object's settings ----

bool PPTXPackageEditor::IsPictureObject(Object* object)
{
    auto* shape = DynamicCast<XMLTag>(object);
    // Comparing only the end of the qualified name accepts whichever prefix the part binds:
    // "p:pic" and a bare "pic" both match.
    return shape && shape->NameView().ends_with(u"pic");
}

bool PPTXPackageEditor::SetNoFill(Object* slide, Object* object)
{
    return OnObject(
        slide, object, [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::SetShapeNoFill(part, shape); });
}

bool PPTXPackageEditor::SetFillColor(Object* slide, Object* object, uint32_t color, double opacity)
{
    return OnObject(slide, object, [&](PPTXSlideBase& part, XMLTag& shape) {
        // Colour and opacity travel in one call, so a new fill colour cannot be set here without
        // stating its opacity.
        return PPTXHelper::SetShapeFillColorWithOpacity(part, shape, color, opacity);
    });
}

bool PPTXPackageEditor::SetPictureOpacity(Object* slide, Object* object, double opacity)
{
    // This is the opacity of the picture itself; that of a shape's fill goes through SetFillColor.
    return OnObject(slide, object,
        [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::SetImageOpacity(part, shape, opacity); });
}

bool PPTXPackageEditor::SetNoLine(Object* slide, Object* object)
{
    return OnObject(
        slide, object, [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::SetShapeNoLine(part, shape); });
}

bool PPTXPackageEditor::SetLineColor(Object* slide, Object* object, uint32_t color, double opacity)
{
    return OnObject(slide, object, [&](PPTXSlideBase& part, XMLTag& shape) {
        return PPTXHelper::SetShapeLineColorWithOpacity(part, shape, color, opacity);
    });
}

bool PPTXPackageEditor::SetLineWidth(Object* slide, Object* object, double points)
{
    return OnObject(slide, object,
        [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::SetShapeLineWidth(part, shape, points); });
}

bool PPTXPackageEditor::SetLineDash(Object* slide, Object* object, int style)
{
    return OnObject(slide, object,
        [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::SetShapeLineDash(part, shape, style); });
}

bool PPTXPackageEditor::SetLineEnd(Object* slide, Object* object, bool start, int style, double width, double length)
{
    return OnObject(slide, object, [&](PPTXSlideBase& part, XMLTag& shape) {
        // One call sets one end of the line, chosen by start; changing both ends takes two calls.
        return start ? PPTXHelper::SetStartArrow(part, shape, style, width, length)
                     : PPTXHelper::SetEndArrow(part, shape, style, width, length);
    });
}

bool PPTXPackageEditor::GetFrame(
    Object* slide, Object* object, PresentationFrame* frame, double* degrees, bool* flipH, bool* flipV)
{
    // The addresses of the frame's fields are taken, so frame must not be null. When a handle does
    // not cast, the helper is not called and none of the outputs is written, so callers must test
    // the result before reading them.
    return OnObject(slide, object, [&](PPTXSlideBase& part, XMLTag& shape) {
        return PPTXHelper::GetShapeFrame(
            part, shape, &frame->left, &frame->top, &frame->width, &frame->height, degrees, flipH, flipV);
    });
}

bool PPTXPackageEditor::SetFrame(Object* slide, Object* object, const PresentationFrame& frame)
{
    return OnObject(slide, object, [&](PPTXSlideBase& part, XMLTag& shape) {
        // Only position and size are handed over; rotation and flips go through SetRotation.
        return PPTXHelper::SetShapeExtent(part, shape, frame.left, frame.top, frame.width, frame.height);
    });
}

bool PPTXPackageEditor::SetRotation(Object* slide, Object* object, double degrees, bool flipH, bool flipV)
{
    return OnObject(slide, object, [&](PPTXSlideBase& part, XMLTag& shape) {
        // The angle and both flips are passed as one group, so a caller changing one of them has
        // to supply the other two, for instance from GetFrame.
        return PPTXHelper::SetShapeXFrm(part, shape, degrees, flipH, flipV);
    });
}

bool PPTXPackageEditor::SetHidden(Object* slide, Object* object, bool hidden)
{
    return OnObject(slide, object,
        [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::SetShapeHidden(part, shape, hidden); });
}

bool PPTXPackageEditor::SetTextAnchor(Object* slide, Object* object, int anchor)
{
    return OnObject(slide, object,
        [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::SetTextAlignment(part, shape, anchor); });
}

bool PPTXPackageEditor::SetRounded(Object* slide, Object* object, double ratio)
{
    // The ratio goes to the helper as given; rounding is taken away by SetNotRounded, not by a
    // special ratio.
    return OnObject(slide, object,
        [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::SetRoundedRect(part, shape, ratio); });
}

bool PPTXPackageEditor::SetNotRounded(Object* slide, Object* object)
{
    return OnObject(
        slide, object, [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::UnsetRoundedRect(part, shape); });
}

bool PPTXPackageEditor::SetTextBox(Object* slide, Object* object, bool textBox)
{
    return OnObject(slide, object,
        [&](PPTXSlideBase& part, XMLTag& shape) { return PPTXHelper::SetRectangleTextBox(part, shape, textBox); });
}

} // namespace kelmo
