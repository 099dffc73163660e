// kelmo dump FILE slides: the presentation model of a PPTX file.

#include "DumpCommand.h"

#include "Command.h"
#include "PackageFile.h"
#include "SlideViews.h"

#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationBaseHelper.h"
#include "Engine/Presentation/Slide.h"

#include <cstdio>
#include <map>
#include <string>

namespace kelmo::tool {

namespace {

constexpr std::u16string_view kSlideLayoutRelationship
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";

bool RootFlagIsOff(PPTXDocument& package, PPTXSlideBase& part, const char16_t* name)
{
    RefPtr<String> value = part.GetRootAttribute(package, name);
    return value && (value->View() == u"0" || value->View() == u"false");
}

// The pages the package's part tree names: masters with their layouts (type
// and its name) and slides under their layouts, with their show and
// show-master-shapes flags. Drawing objects and notes come with the PPTX
// reader.
Ref<PresentationDocument> PresentationFromPartTree(PPTXDocument& package)
{
    Ref<PresentationDocument> document = PresentationDocument::Create();
    PPTXPresentation* presentation = package.GetPresentation();
    if (!presentation)
        return document;
    std::map<std::u16string, LayoutSlide*> layouts;
    for (uint32_t m = 0; m < presentation->GetSlideMasterCount(); ++m) {
        PPTXSlideBase* part = presentation->GetSlideMaster(m);
        MasterSlide* master = document->NewMasterSlide();
        master->m_pPPTXSlideBase = part;
        for (const Ref<PPTXSlideBase>& layoutPart : part->GetLayouts(package)) {
            LayoutSlide* layout = master->CreateLayoutSlide();
            layout->m_pPPTXSlideBase = layoutPart.get();
            RefPtr<String> type = layoutPart->GetRootAttribute(package, u"type");
            layout->SetSlideType(PresentationBaseHelper::GetSlideLayoutTypeForName(type.get()));
            layout->SetName(PresentationBaseHelper::GetSlideLayoutNameForType(layout->GetSlideType()).get());
            layout->SetHideParentsGraphics_(RootFlagIsOff(package, *layoutPart, u"showMasterSp"));
            if (layoutPart->GetPartName())
                layouts.emplace(std::u16string(layoutPart->GetPartName()->View()), layout);
        }
    }
    for (uint32_t s = 0; s < presentation->GetSlideCount(); ++s) {
        PPTXSlideBase* part = presentation->GetSlide(s);
        Slide* slide = document->NewSlide();
        slide->m_pPPTXSlideBase = part;
        slide->SetHidden_(RootFlagIsOff(package, *part, u"show"));
        slide->SetHideParentsGraphics_(RootFlagIsOff(package, *part, u"showMasterSp"));
        RefPtr<String> layoutName = part->GetRelatedPartName(package, kSlideLayoutRelationship);
        auto found = layoutName ? layouts.find(std::u16string(layoutName->View())) : layouts.end();
        if (found != layouts.end())
            slide->SetParentSlide(found->second);
    }
    return document;
}

} // namespace

int RunDumpSlides(const std::string& file, const PasswordOptions& options)
{
    OpenedPackage opened = OpenPackageFile(file, options);
    auto* pptx = DynamicCast<PPTXDocument>(opened.package.get());
    if (!pptx || !pptx->GetPresentation())
        throw CommandError { file + ": not a presentation" };
    Ref<PresentationDocument> document = PresentationFromPartTree(*pptx);
    std::string out = SlidesViewText(*document);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace kelmo::tool
