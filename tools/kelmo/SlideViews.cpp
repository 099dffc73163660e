#include "SlideViews.h"

#include "OutputQuoting.h"

#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelParallelogram.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/PresentationLimits.h"
#include "Engine/Presentation/Slide.h"

namespace kelmo::tool {

namespace {

std::string SlideViewFlag(bool flag)
{
    return flag ? "1" : "0";
}

std::string SlideViewPageKind(const SlideBase* page)
{
    if (DynamicCast<LayoutSlide>(page))
        return "layout";
    if (DynamicCast<MasterSlideBase>(page))
        return "master";
    if (DynamicCast<NotesMasterSlide>(page))
        return "notesMaster";
    if (DynamicCast<NotesSlide>(page))
        return "notes";
    if (DynamicCast<Slide>(page))
        return "slide";
    return "none";
}

std::string SlideViewObjectKind(const KelmoObjectBase* object)
{
    if (DynamicCast<KelmoObjectGroup>(object))
        return "group";
    if (DynamicCast<KelmoLine>(object))
        return "line";
    if (DynamicCast<DorvelEllipse>(object))
        return "ellipse";
    if (DynamicCast<DorvelTriangle>(object))
        return "triangle";
    if (DynamicCast<DorvelRectangle>(object))
        return "rectangle";
    if (DynamicCast<DorvelPolygon>(object))
        return "polygon";
    if (DynamicCast<DorvelParallelogram>(object))
        return "parallelogram";
    if (DynamicCast<KelmoImage>(object))
        return "image";
    if (auto* shape = DynamicCast<KelmoComplexShape>(object)) {
        String* preset = shape->GetPresetShapeType();
        return "shape:" + (preset ? preset->UTF8() : std::string("-"));
    }
    if (DynamicCast<KelmoDocumentObject>(object))
        return "text";
    return object ? "other" : "none";
}

// Which page's own background the slide shows: the first page up the
// parent chain holding one, as SlideBase::GetBackground walks it.
std::string SlideViewBackground(const PresentationDocument& document, const SlideBase& slide)
{
    const SlideBase* page = &slide;
    for (uint32_t step = 0; page && step < PresentationLimits::kMaxParentChain; ++step) {
        if (page->GetOwnBackground_())
            return SlideViewPageKind(page);
        if (!page->GetParentSlide() || page->GetHideParentsGraphics())
            break;
        page = page->GetParentSlide();
    }
    return document.GetDefaultBackground() ? "default" : "none";
}

std::string SlideViewLayoutOf(const PresentationDocument& document, const Slide& slide)
{
    SlideBase* parent = slide.GetParentSlide();
    for (uint32_t m = 0; m < document.GetMasterSlideCount_(); ++m) {
        MasterSlide* master = document.GetMasterSlide_(m);
        if (parent == master)
            return std::to_string(m);
        for (uint32_t l = 0; l < master->GetLayoutSlideCount_(); ++l) {
            if (parent == master->GetLayoutSlide_(l))
                return std::to_string(m) + "." + std::to_string(l);
        }
    }
    return "-";
}

} // namespace

std::string SlidesViewText(PresentationDocument& document)
{
    std::string out;
    for (uint32_t m = 0; m < document.GetMasterSlideCount_(); ++m) {
        MasterSlide* master = document.GetMasterSlide_(m);
        out += "master " + std::to_string(m) + " name=" + PlainQuoted(master->GetName(), "-") + " usable="
            + SlideViewFlag(master->GetUsableByClient()) + " body=" + PlainQuoted(master->GetThemeBodyFontName(), "-")
            + " heading=" + PlainQuoted(master->GetThemeHeadingFontName(), "-") + "\n";
        for (uint32_t l = 0; l < master->GetLayoutSlideCount_(); ++l) {
            LayoutSlide* layout = master->GetLayoutSlide_(l);
            out += "  layout " + std::to_string(l) + " type=" + std::to_string(layout->GetSlideType()) + " name="
                + PlainQuoted(layout->GetName(), "-") + " usable=" + SlideViewFlag(layout->GetUsableByClient()) + "\n";
        }
        if (NotesMasterSlide* notesMaster = PresentationHelper::GetNotesMasterSlide(*master))
            out += "  notesMaster objects=" + std::to_string(notesMaster->GetObjects()->GetSubObjectCount()) + "\n";
    }
    for (uint32_t s = 0; s < document.GetSlideCount(); ++s) {
        Slide* slide = document.FindSlideByIndex(s);
        // Asking for the notes document caches the one the notes page holds.
        slide->GetSlideNotes()->GetNotesDocument();
        RefPtr<String> notes = slide->GetSlideNotes()->GetNotesText();
        out += "slide " + std::to_string(s) + " layout=" + SlideViewLayoutOf(document, *slide) + " hidden="
            + SlideViewFlag(slide->GetHidden()) + " hideParents=" + SlideViewFlag(slide->GetHideParentsGraphics())
            + " background=" + SlideViewBackground(document, *slide) + " notes=" + PlainQuoted(notes.get(), "-") + "\n";
        uint32_t count = slide->GetObjectCount();
        for (uint32_t i = 0; i < count; ++i) {
            RefPtr<PresentationGraphicWrapper> graphic = slide->GetObjectAtIndex(i);
            if (!graphic) {
                out += "  graphic " + std::to_string(i) + " none\n";
                continue;
            }
            std::string page = graphic->IsFromMaster() ? "master"
                : graphic->IsFromLayout()              ? "layout"
                : graphic->IsFromSlide()               ? "slide"
                                                       : "none";
            auto* shape = DynamicCast<KelmoGraphicObjectBase>(graphic->GetGraphic());
            out += "  graphic " + std::to_string(i) + " page=" + page + " visible="
                + SlideViewFlag(graphic->IsVisible()) + " editable=" + SlideViewFlag(graphic->IsEditable())
                + " placeholder=" + std::to_string(shape ? shape->GetShapeType_() : 0)
                + " kind=" + SlideViewObjectKind(graphic->GetGraphic()) + "\n";
        }
    }
    return out;
}

} // namespace kelmo::tool
