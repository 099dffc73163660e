// The presentation model driven by arbitrary bytes: each three-byte step
// is an operation and two index bytes (taken as any value, so indexes run
// out of range, past the end and round the page tree). Slides are created,
// cloned, moved and deleted; shapes, groups nested deep, backgrounds and
// notes are made; parents are set freely, cycles included; and after every
// step each slide's shown objects are walked, their count equal to the
// resolved list.

#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace kelmo;

namespace {

void CheckModel(bool condition)
{
    if (!condition)
        std::abort();
}

// A page chosen by b among the master, its layouts and the slides.
SlideBase* PickPage(PresentationDocument& document, MasterSlide& master, uint8_t b)
{
    uint32_t layouts = master.GetLayoutSlideCount_();
    uint32_t total = 1 + layouts + document.GetSlideCount();
    uint32_t at = b % total;
    if (at == 0)
        return &master;
    if (at <= layouts)
        return master.GetLayoutSlide_(at - 1);
    return document.FindSlideByIndex(at - 1 - layouts);
}

uint32_t PickIndex(uint8_t b)
{
    // Mostly small, sometimes far out.
    return b < 240 ? b % 12 : 0x7FFFFFF0u + (b & 0x0F);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    Ref<PresentationDocument> document = PresentationDocument::Create();
    MasterSlide* master = document->NewMasterSlide();
    master->CreateLayoutSlide()->NewRectanglePlaceholder(0, 0, 1, 1, 1);
    std::vector<KelmoObjectGroup*> groups;
    // Bounded work per input: at most 400 steps.
    for (size_t at = 0; at + 3 <= size && at < 1200; at += 3) {
        uint8_t op = bytes[at], a = bytes[at + 1], b = bytes[at + 2];
        SlideBase* page = PickPage(*document, *master, a);
        switch (op % 14) {
        case 0:
            document->CreateSlide(PickIndex(b), master->GetLayoutSlide_(a % 3));
            break;
        case 1:
            document->CloneSlide(document->FindSlideByIndex(a % 8), PickIndex(b));
            break;
        case 2:
            document->MoveSlide(PickIndex(a), PickIndex(b));
            break;
        case 3:
            // The groups may have been on the slide that goes.
            document->DeleteSlide(PickIndex(a));
            groups.clear();
            break;
        case 4:
            if (page)
                page->NewPolygon(0, 0, b, b, b % 9);
            break;
        case 5:
            if (page) {
                // Deepen one chain of groups.
                KelmoObjectGroup* group = groups.empty() || b % 2 ? page->NewGroup() : groups.back()->NewGroup();
                for (int i = 0; i < (b % 64); ++i)
                    group = group->NewGroup();
                group->NewEllipse(0, 0, 1, 1);
                groups.clear();
                groups.push_back(group);
            }
            break;
        case 6:
            if (page)
                page->SetParentSlide(PickPage(*document, *master, b));
            break;
        case 7:
            if (page)
                page->GetSlideNotes()->SetNotesText(b % 2 ? String::Create(u"note\rmore").get() : nullptr);
            break;
        case 8:
            if (page)
                page->SetHideParentsGraphics(b % 2);
            break;
        case 9:
            if (page)
                page->SetBackgroundColor(static_cast<uint32_t>(b) * 0x01010101u);
            break;
        case 10:
            if (page)
                page->GetOrCreateBackground();
            break;
        case 11:
            master->CreateLayoutSlide()->SetUsableByClient_(b % 2);
            break;
        case 12:
            if (page && page->GetObjects()->GetSubObjectCount())
                page->DeleteObject(page->GetObjects()->GetObjectAtIndex(b % page->GetObjects()->GetSubObjectCount()));
            groups.clear();
            break;
        case 13:
            if (page && page->GetObjects()->GetSubObjectCount()) {
                KelmoObjectBase* object
                    = page->GetObjects()->GetObjectAtIndex(b % page->GetObjects()->GetSubObjectCount());
                page->SetObjectZOrder(object, PickIndex(a));
            }
            break;
        }
        for (const Ref<Slide>& slide : document->GetSlides()) {
            uint32_t count = slide->GetObjectCount();
            CheckModel(count == PresentationHelper::ResolveGraphicsOnSlide(*slide).size());
            for (uint32_t i = 0; i < count; ++i)
                CheckModel(slide->GetObjectAtIndex(i) != nullptr);
            CheckModel(!slide->GetObjectAtIndex(count));
            slide->GetBackground();
        }
    }
    return 0;
}
