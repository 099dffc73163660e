/*
 * Makes standard layouts and whole new presentations, building the package part first and the
 * model page second. A new presentation runs through the ordinary reading path on an empty
 * package, then gains its layouts and one slide by direct calls on the model. Each layout is
 * filled from the part just added, so the part and the model start from the same content.
 */
#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTX/PPTXPresentationMirror.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationBaseHelper.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

LayoutSlide* PPTXReaderWriter::CreateStandardLayout(PPTXDocument& package, MasterSlide& master, int32_t type)
{
    // The part comes first: when the master has no PPTX part, or no layout part can be added, null
    // goes back before the model master gains a layout.
    auto* masterPart = DynamicCast<PPTXSlideBase>(master.m_pPPTXSlideBase.get());
    PPTXSlideBase* part = masterPart ? PPTXHelper::AddSlideLayout(type, package, *masterPart) : nullptr;
    if (!part)
        return nullptr;
    LayoutSlide* layout = master.CreateLayoutSlide();
    layout->SetSlideType(type);
    Ref<String> name = PresentationBaseHelper::GetSlideLayoutNameForType(type);
    layout->SetName(name.get());
    SetupLayoutSlideFromPPTXSlideLayout(package, *part, *layout);
    return layout;
}

Ref<PresentationDocument> PPTXReaderWriter::NewPresentationForPPTX()
{
    RefPtr<PPTXDocument> package = PPTXHelper::SetupEmptyPPTXDocument();
    if (!package)
        EngineException::RaiseOutOfMemory();
    // The skeleton's master is read as any master is.
    Ref<PresentationDocument> document = PresentationFromPPTXDocument(*package);
    bool previous = document->SetInternalCallsAllowed(true);
    if (document->GetMasterSlides_().empty())
        EngineException::RaiseReadError();
    MasterSlide& master = *document->GetMasterSlides_().front();
    LayoutSlide* title = nullptr;
    for (int32_t type : { LayoutSlide::kTypeTitleSlide, LayoutSlide::kTypeTitleAndContent, LayoutSlide::kTypeTwoContent,
             LayoutSlide::kTypeBlank }) {
        LayoutSlide* layout = CreateStandardLayout(*package, master, type);
        if (!layout)
            EngineException::RaiseOutOfMemory();
        // The first type in the list is the title slide, so the slide made below sits on that
        // layout; reordering the list would change it.
        if (!title)
            title = layout;
    }
    document->CreateSlideForNewPresentation_(0, title);
    document->SetInternalCallsAllowed(previous);
    document->SetClean(true);
    return document;
}

int PPTXHelper::EnsureStandardLayout(PresentationDocument& presentation)
{
    auto* mirror = DynamicCast<PPTXPresentationMirror>(presentation.m_pPPTXMirror.get());
    if (!mirror || !mirror->TakeStandardLayoutCheck() || presentation.GetMasterSlides_().empty())
        return -1;
    // Just the first master is looked at. The -1 above means no check ran: no mirror, the mirror
    // declined, or no master.
    return PresentationHelper::CheckExistingStandardLayouts(*presentation.GetMasterSlides_().front(), presentation);
}

} // namespace kelmo
