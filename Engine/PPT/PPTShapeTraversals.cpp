// What the records of a PPT drawing set on the drawing object the slide
// traverser makes for them while it walks them: the placeholder kind, the
// line, and text kept as bytes.

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeTraverser.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTRoundTripRecords.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/PPTTraverser.h"
#include "Engine/PPT/PlaceholderAtom.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/Presentation/PresentationHelper.h"

#include <string_view>

namespace kelmo {

namespace {

// Each line switch is a pair of bits: bit 19 says whether the setting is given at all, and bit 3,
// sixteen places lower, holds its value.
constexpr uint32_t kUseLine = 0x00080000;
constexpr uint32_t kLine = 0x00000008;
// Widths are stored in EMUs, 12700 to the point; the default of 0.75 point equals 9525 EMUs.
constexpr double kEMUsPerPoint = 12700.0;
constexpr double kDefaultLineWidth = 0.75;

// The slide traverser over the OfficeArt traverser a record is given.
OfficeTraverser* SlideTraverserOf(OfficeBinaryTraverserBase* traverser)
{
    // Null when there is no traverser, no parent, or a parent of another kind, so callers need a
    // single test.
    return traverser ? dynamic_cast<OfficeTraverser*>(traverser->m_pParentTraverser) : nullptr;
}

// Accepts a null shape and passes on a null result, so callers can test the returned property
// alone.
const OfficeArtFOPTE* PropertyOf(const OfficeArtSpContainer* shape, uint16_t id)
{
    const OfficeArtFOPT* options = shape ? shape->GetShapePrimaryOptions() : nullptr;
    return options ? options->GetProperty(id) : nullptr;
}

} // namespace

// Sets the placeholder's kind on the shape being made, or on the current group when there is no
// current shape.
void PlaceholderAtom::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    OfficeTraverser* slide = SlideTraverserOf(traverser);
    if (!slide)
        return;
    KelmoGraphicObjectBase* target = slide->GetCurrentShape();
    if (!target)
        target = slide->GetCurrentGroup();
    if (target)
        target->SetShapeType_(PPTHelper::ShapeTypeFromPlaceholderEnum(placementId));
}

// Unlike PlaceholderAtom it has no fallback to the group: without a current shape nothing happens.
// Both set the same property, so on one shape the atom walked later decides.
void RoundTripHFPlaceholder12Atom::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    OfficeTraverser* slide = SlideTraverserOf(traverser);
    if (KelmoGraphicObjectBase* shape = slide ? slide->GetCurrentShape() : nullptr)
        shape->SetShapeType_(PPTHelper::ShapeTypeFromPlaceholderEnum(static_cast<uint32_t>(placeholderId)));
}

void TextBytesAtom::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    // Here the traverser given is itself tested as the slide traverser, not its parent, so this
    // atom must be walked by the slide traverser directly.
    auto* office = dynamic_cast<OfficeTraverser*>(traverser);
    KelmoGraphicObjectBase* shape = office ? office->GetCurrentShape() : nullptr;
    EmbeddedDocument* document = shape ? PresentationHelper::GetOrCreateShapeDocument(*shape) : nullptr;
    if (!document)
        return;
    // Text the shape already holds stays: a second walk adds nothing.
    if (PresentationHelper::GetNotesDocumentText(*document)->Str().find_first_not_of(u"\r") != std::u16string::npos)
        return;
    DocumentContent* content = document->GetDocumentContent();
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    if (!section)
        return;
    // Clears whatever empty paragraphs the section held, which would otherwise stand before the
    // new ones.
    section->DeleteAllObjects();
    // A copy with its own storage: rest is a view into it and must not outlive it.
    const std::u16string text = GetDataAsString()->Str();
    std::u16string_view rest = text;
    for (;;) {
        // Without a further carriage return, find gives npos and the minimum turns that into the
        // end of the text. "A\rB" gives paragraphs A and B, "A\r" gives A and an empty one, and
        // empty text gives one empty paragraph.
        const size_t end = std::min(rest.find(u'\r'), rest.size());
        if (Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend)) {
            if (ParagraphStyleBase* style = paragraph->GetOrCreateParagraphStyle())
                style->SetAlignment_(1);
            if (TextRun* run = paragraph->NewTextRun(BaseChildObject1::kAppend))
                run->SetText_(*String::Create(rest.substr(0, end)));
        }
        if (end >= rest.size())
            break;
        // Skips the piece and its carriage return; the break above guarantees that this character
        // exists.
        rest.remove_prefix(end + 1);
    }
    // Done once all paragraphs are in place, so that nothing cached from the old contents remains.
    // content is not null here, since section was found through it.
    content->ClearCache();
}

// Settles whether the shape has a line and how thick it is. Each property is looked up separately:
// first on the shape, then on its master, then the default, so the switch and the width may come
// from different places.
void PPTOfficeArtSpContainer::SetupShapeLine(PPTTraverser* traverser) const
{
    KelmoGraphicObjectBase* shape = traverser ? traverser->GetCurrentShape() : nullptr;
    if (!shape)
        return;
    // The flag alone is not enough: the master must also have been linked. Only this one master is
    // asked, not a master of its own.
    const bool hasMaster = shapeProp && shapeProp->fHaveMaster && m_pMasterShape;
    bool line = false;
    // A property whose use bit is clear counts as not given. 0x00080008 turns the line on,
    // 0x00080000 turns it off, and 0x00000008 falls through to the master, which must have both
    // bits set to give a line.
    if (const OfficeArtFOPTE* own = PropertyOf(this, OfficeBinaryHelper::kPropLineStyleBooleans);
        own && own->op & kUseLine)
        line = (own->op & kLine) != 0;
    else if (const OfficeArtFOPTE* master
        = hasMaster ? PropertyOf(m_pMasterShape, OfficeBinaryHelper::kPropLineStyleBooleans) : nullptr)
        line = (master->op & (kUseLine | kLine)) == (kUseLine | kLine);
    shape->GetLineStyle()->SetHasLine_(line);

    double width = kDefaultLineWidth;
    // A width has no use bit, so its presence is enough: 19050 EMUs give 1.5 points.
    if (const OfficeArtFOPTE* own = PropertyOf(this, OfficeBinaryHelper::kPropLineWidth))
        width = own->op / kEMUsPerPoint;
    else if (const OfficeArtFOPTE* master
        = hasMaster ? PropertyOf(m_pMasterShape, OfficeBinaryHelper::kPropLineWidth) : nullptr)
        width = master->op / kEMUsPerPoint;
    // Set even when the shape has no line, so the thickness is already right if one is switched on
    // later.
    shape->GetLineStyle()->SetThickness_(width);
}

} // namespace kelmo
