// Opens arbitrary bytes as a PPT deck, applies a fixed list of model edits
// that reach its records (text typed into and over the first paragraphs,
// outline text included, new shapes and connectors, shape fills
// (gradients and patterns too), lines, turns and frames far off the
// slide, stacking order, deleting the last object of every slide, groups
// included, pictures, hiding, backgrounds, new slides on every layout,
// moving and deleting slides), saves and
// reads the save back; every failure must be a clean none, never a crash,
// an over-read or a hang, and a save that succeeded must open again.

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>

using namespace kelmo;

namespace {

void EditSlide(Slide& slide)
{
    KelmoObjectGroup* objects = slide.GetObjects();
    uint32_t count = objects ? objects->GetSubObjectCount() : 0;
    for (uint32_t i = 0; i < count && i < 64; ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i));
        if (!shape)
            continue;
        shape->GetOrCreateFillStyle()->DoSetColor(0xFF0000FF);
        shape->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillSolid);
        // Gradients and patterns, with and without their parts.
        if (i % 4 == 1) {
            KelmoGradient* gradient = shape->GetOrCreateFillStyle()->GetOrCreateGradient();
            gradient->SetGradientStyle_(static_cast<int>(i % 5));
            gradient->SetDirection_(static_cast<int>(i % 7) - 1);
            gradient->SetAngle_(i % 3 ? -1e300 : std::numeric_limits<double>::infinity());
            shape->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillGradient);
        } else if (i % 4 == 2) {
            shape->GetOrCreateFillStyle()->SetFillType(KelmoFillStyle::kFillPattern);
        }
        shape->GetLineStyle()->SetHasLine(true);
        shape->SetLineThickness(2);
        shape->SetRotation(i % 2 ? 0.5 : std::numeric_limits<double>::quiet_NaN());
        // Past 16 bits of master units, and back.
        shape->SetPosition(i % 2 ? 60.0 : -1e9, 1.0);
        shape->SetEnd(shape->GetPositionX_() + 1, 2.0);
        shape->SetHidden(i % 3 == 0);
    }
    // New shapes, one framed past 16 bits of master units and one the
    // records take no type for.
    slide.NewEllipse(1, 1, 70, 2);
    slide.NewPolygon(2, 2, 1, 1, 7);
    slide.NewComplexShape_(0, 0, 1, 1, KSTR("rightArrow"));
    slide.NewRectangle(0, 0, 1, 1);
    slide.NewIsoscelesTriangle(0, 0, 1, 1);
    if (auto* line = DynamicCast<KelmoLine>(slide.NewLine(0, 0, 1, 1))) {
        line->SetConnectorType(2);
        line->SetConnectionPoint(std::numeric_limits<double>::quiet_NaN());
        line->SetConnectionPoint(-1e300);
    }
    // A PNG signature alone: the records keep bytes they never decode.
    static const uint8_t kPicture[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0 };
    slide.NewImageWithData(0, 0, 1, 1, Data::Create(std::span<const uint8_t>(kPicture)).get(), 2);
    if (count > 1)
        slide.SetObjectZOrder(objects->GetObjectAtIndex(count - 1), 0);
    if (count)
        slide.DeleteObject(objects->GetObjectAtIndex(count - 1));
    slide.SetHidden(true);
    slide.SetBackgroundColor(0xFF00FFFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    Ref<Data> bytes = Data::Create(std::span(data, size));
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<PresentationDocument> presentation
        = PPTReaderWriter::PresentationFromPPTData(bytes.get(), error.get(), ui.get());
    if (!presentation)
        return 0;
    // Refusals are fine; what is written must save and read again.
    for (uint32_t paragraph = 0; paragraph < 8; ++paragraph) {
        PresentationTextEdits::ReplaceParagraphText(*presentation, paragraph, 0, 0, u"typed\n\u0141", nullptr);
        PresentationTextEdits::ReplaceParagraphText(*presentation, paragraph, 1, 2, u"", nullptr);
    }
    for (uint32_t i = 0; i < presentation->GetSlideCount() && i < 16; ++i)
        EditSlide(*presentation->GetSlides()[i]);
    // A new slide on each layout of the first masters, records or none.
    uint32_t made = 0;
    for (const Ref<MasterSlide>& master : presentation->GetMasterSlides_()) {
        for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides()) {
            if (made++ < 12)
                presentation->CreateSlide(made % 2 ? 0 : presentation->GetSlideCount(), layout.get());
        }
    }
    // Notes on every slide, new ones' included: pages and the notes master
    // made where missing.
    for (uint32_t i = 0; i < presentation->GetSlideCount() && i < 32; ++i)
        PresentationTextEdits::SetNotesText(*presentation, i, u"notes\nof a slide", nullptr);
    if (presentation->GetSlideCount() > 1) {
        presentation->MoveSlide(0, presentation->GetSlideCount());
        presentation->DeleteSlide(1);
    }
    std::string reason;
    RefPtr<Data> saved = PPTReaderWriter::PresentationToPPTData(*presentation, reason);
    if (!saved)
        return 0;
    Ref<ErrorOb> again = ErrorOb::Create();
    if (!PPTReaderWriter::PresentationFromPPTData(saved.get(), again.get(), ui.get()))
        std::abort();
    return 0;
}
