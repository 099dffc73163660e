#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeArtFSP.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kelmo {

namespace {

constexpr double kMasterUnitsPerInch = 576.0;

int32_t Held(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

PPTOfficeArtClientAnchor* RectangleAnchor(OfficeArtSpContainer* shape)
{
    auto* anchor = shape ? dynamic_cast<PPTOfficeArtClientAnchor*>(shape->clientAnchor.get()) : nullptr;
    return anchor && anchor->HasRectangle() ? anchor : nullptr;
}

// The shape a top-level block stands for: its shape, or a group's own
// shape record (its first child).
const OfficeArtBase* BlockShape(const OfficeArtSpgrContainerFileBlock& block)
{
    const OfficeArtBase* held = block.GetContainedObject();
    if (auto* group = dynamic_cast<const OfficeArtSpgrContainer*>(held))
        return group->rgfb.empty() ? nullptr : group->rgfb.front()->GetContainedObject();
    return held;
}

// Shape records under a block, nested groups included; a worklist, so the
// depth costs no stack.
// Each fill picture the shapes under a block show has one reference
// fewer.
void LowerFillPictureReferences(const OfficeArtSpgrContainerFileBlock& top, OfficeArtDggContainer* group)
{
    constexpr uint16_t kFillBlipProperty = 0x0186;
    std::vector<const OfficeArtSpgrContainerFileBlock*> work { &top };
    while (group && !work.empty()) {
        const OfficeArtSpgrContainerFileBlock* block = work.back();
        work.pop_back();
        const OfficeArtBase* held = block->GetContainedObject();
        if (auto* nested = dynamic_cast<const OfficeArtSpgrContainer*>(held)) {
            for (const Ref<OfficeArtSpgrContainerFileBlock>& child : nested->rgfb)
                work.push_back(child.get());
        } else if (auto* shape = dynamic_cast<const OfficeArtSpContainer*>(held)) {
            const OfficeArtFOPT* options = shape->GetShapePrimaryOptions();
            if (const OfficeArtFOPTE* blip = options ? options->GetProperty(kFillBlipProperty) : nullptr)
                PPTHelper::LowerBlipReference(group, *blip);
        }
    }
}

uint32_t CountShapes(const OfficeArtSpgrContainerFileBlock& top)
{
    uint32_t count = 0;
    std::vector<const OfficeArtSpgrContainerFileBlock*> work { &top };
    while (!work.empty()) {
        const OfficeArtSpgrContainerFileBlock* block = work.back();
        work.pop_back();
        const OfficeArtBase* held = block->GetContainedObject();
        if (auto* group = dynamic_cast<const OfficeArtSpgrContainer*>(held)) {
            for (const Ref<OfficeArtSpgrContainerFileBlock>& child : group->rgfb)
                work.push_back(child.get());
        } else if (dynamic_cast<const OfficeArtSpContainer*>(held)) {
            ++count;
        }
    }
    return count;
}

SlideAtom* SlideAtomOf(Object* container)
{
    auto* slide = dynamic_cast<SlideContainerBase*>(container);
    return slide ? slide->slideAtom.get() : nullptr;
}

// The drawing's background shape, made (a rectangle marked background)
// when the drawing has none.
OfficeArtSpContainer* BackgroundShape(Object* container, PPTInfo* info)
{
    OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(container);
    if (!drawing)
        return nullptr;
    if (!drawing->shape)
        drawing->shape = PPTOfficeArtSpContainer::Create();
    OfficeBinaryHelper::GetOrCreateShapeProp(drawing->shape.get(), info, nullptr);
    return drawing->shape.get();
}

} // namespace

DocumentContainer* PPTHelper::GetDocumentContainer(PPTInfo* info)
{
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    for (size_t i = 0; helper && i < helper->m_pLiveRecords.size(); ++i) {
        if (auto* document = helper->m_pLiveRecords[i]->MutableAs<DocumentContainer>())
            return document;
    }
    return nullptr;
}

OfficeArtDggContainer* PPTHelper::GetDrawingGroup(PPTInfo* info)
{
    DocumentContainer* document = GetDocumentContainer(info);
    return document ? dynamic_cast<OfficeArtDggContainer*>(document->drawingGroup->GetOfficeArt()) : nullptr;
}

OfficeArtDgContainer* PPTHelper::GetDrawing(Object* container)
{
    DrawingContainer* drawing = nullptr;
    if (auto* slide = dynamic_cast<SlideContainerBase*>(container))
        drawing = slide->drawing.get();
    else if (auto* notes = dynamic_cast<NotesContainer*>(container))
        drawing = notes->drawing.get();
    return drawing ? dynamic_cast<OfficeArtDgContainer*>(drawing->GetOfficeArt()) : nullptr;
}

int32_t PPTHelper::MasterUnitsFromInches(double inches)
{
    double units = inches * kMasterUnitsPerInch;
    if (!std::isfinite(units))
        return 0;
    units = units < 0 ? std::ceil(units - 0.5) : std::floor(units + 0.5);
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(units < kLow ? kLow : units > kHigh ? kHigh : units);
}

void PPTHelper::SetShapeAdjustedPosition(OfficeArtSpContainer* shape, double x, double y)
{
    PPTOfficeArtClientAnchor* anchor = RectangleAnchor(shape);
    if (!anchor)
        return;
    int32_t left = MasterUnitsFromInches(x);
    int32_t top = MasterUnitsFromInches(y);
    // The size stays: the model moved the box whole.
    int64_t right = int64_t(left) + (int64_t(anchor->right) - anchor->left);
    int64_t bottom = int64_t(top) + (int64_t(anchor->bottom) - anchor->top);
    anchor->SetRectangle(left, top, Held(right), Held(bottom));
}

void PPTHelper::SetShapeAdjustedExtent(OfficeArtSpContainer* shape, double width, double height)
{
    PPTOfficeArtClientAnchor* anchor = RectangleAnchor(shape);
    if (!anchor)
        return;
    int64_t right = int64_t(anchor->left) + MasterUnitsFromInches(width);
    int64_t bottom = int64_t(anchor->top) + MasterUnitsFromInches(height);
    anchor->SetRectangle(anchor->left, anchor->top, Held(right), Held(bottom));
}

bool PPTHelper::DeleteDrawingShape(OfficeArtDgContainer* drawing, Object* shape, Object* blipEntry, PPTInfo* info)
{
    if (!drawing || !drawing->groupShape || !shape)
        return false;
    std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& blocks = drawing->groupShape->rgfb;
    // Block 0 is the top group's own shape record: never removed.
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (BlockShape(*blocks[i]) != shape)
            continue;
        uint32_t count = CountShapes(*blocks[i]);
        LowerFillPictureReferences(*blocks[i], GetDrawingGroup(info));
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
        drawing->drawingData->csp -= std::min(drawing->drawingData->csp, count);
        if (OfficeArtDggContainer* group = GetDrawingGroup(info); group && group->drawingGroup) {
            uint32_t& saved = group->drawingGroup->head.cspSaved;
            saved -= std::min(saved, count);
        }
        // An entry shared by another shape stays for it; the picture list
        // keeps its numbering, so every other shape's picture stays its own.
        if (auto* entry = dynamic_cast<OfficeArtFBSE*>(blipEntry); entry && entry->cRef)
            --entry->cRef;
        return true;
    }
    return false;
}

void PPTHelper::LowerBlipReference(OfficeArtDggContainer* group, const OfficeArtFOPTE& blip)
{
    if (!group || !group->blipStore || !blip.op || blip.opid.fComplex || blip.op > group->blipStore->rgfb.size())
        return;
    if (OfficeArtFBSE* entry = group->blipStore->rgfb[blip.op - 1]->GetFBSE(); entry && entry->cRef)
        --entry->cRef;
}

bool PPTHelper::SetDrawingShapeIndex(
    OfficeArtDgContainer* drawing, Object* shape, uint32_t index, const Object* neighbour, bool after)
{
    if (!drawing || !drawing->groupShape || !shape)
        return false;
    std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& blocks = drawing->groupShape->rgfb;
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (BlockShape(*blocks[i]) != shape)
            continue;
        Ref<OfficeArtSpgrContainerFileBlock> block = blocks[i];
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
        size_t target = std::min<size_t>(size_t(index) + 1, blocks.size());
        for (size_t j = 1; neighbour && neighbour != shape && j < blocks.size(); ++j) {
            if (BlockShape(*blocks[j]) == neighbour) {
                target = after ? j + 1 : j;
                break;
            }
        }
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(target), block);
        return true;
    }
    return false;
}

void PPTHelper::SetSlideHidden(Object* container, bool hidden)
{
    auto* slide = dynamic_cast<SlideContainer*>(container);
    if (!slide)
        return;
    if (!slide->slideShowSlideInfoAtom)
        slide->slideShowSlideInfoAtom = SlideShowSlideInfoAtom::Create();
    slide->slideShowSlideInfoAtom->fHidden = hidden;
}

void PPTHelper::SetSlideHideParentsGraphics(Object* container, bool hide)
{
    if (SlideAtom* atom = SlideAtomOf(container))
        atom->slideFlags.fMasterObjects = !hide;
}

void PPTHelper::SetSlideFillColor(Object* container, uint32_t color, PPTInfo* info)
{
    OfficeArtSpContainer* shape = BackgroundShape(container, info);
    if (!shape)
        return;
    OfficeBinaryHelper::SetShapeFillColor(shape, color);
    // The background shape stays the background.
    OfficeBinaryHelper::SetShapePropertyFlags(shape, OfficeBinaryHelper::kPropShapeBooleans, 0x00010001, 0);
    if (SlideAtom* atom = SlideAtomOf(container))
        atom->slideFlags.fMasterBackground = false;
}

void PPTHelper::SetSlideFillType(Object* container, int type, PPTInfo* info)
{
    OfficeArtSpContainer* shape = BackgroundShape(container, info);
    if (!shape)
        return;
    OfficeDocumentHelper::SetShapeFillType(shape, type, info);
    OfficeBinaryHelper::SetShapePropertyFlags(shape, OfficeBinaryHelper::kPropShapeBooleans, 0x00010001, 0);
    if (SlideAtom* atom = SlideAtomOf(container))
        atom->slideFlags.fMasterBackground = type == 0;
}

void PPTHelper::SetSlideFillImage(Object* container, ImageAttributes1* picture, PPTInfo* info)
{
    OfficeArtSpContainer* shape = BackgroundShape(container, info);
    if (!shape || !info || !info->SetBackgroundPictureFill(*shape, picture))
        return;
    OfficeBinaryHelper::SetShapePropertyFlags(shape, OfficeBinaryHelper::kPropShapeBooleans, 0x00010001, 0);
    if (SlideAtom* atom = SlideAtomOf(container); atom && picture)
        atom->slideFlags.fMasterBackground = false;
}

namespace {

using SlideEntries = std::vector<Ref<SlideListWithTextSubContainerOrAtom>>;

// The entries of the slide whose persist atom names persistId: from that
// atom up to the next one. False when no atom names it.
bool SlideBlock(const SlideEntries& entries, uint32_t persistId, size_t* begin, size_t* end)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        SlidePersistAtom* atom = entries[i]->GetSlidePersistAtom();
        if (!atom || atom->persistIdRef != persistId)
            continue;
        size_t j = i + 1;
        while (j < entries.size() && !entries[j]->GetSlidePersistAtom())
            ++j;
        *begin = i;
        *end = j;
        return true;
    }
    return false;
}

} // namespace

uint32_t PPTHelper::PersistIdOf(const Object* record, PPTInfo* info)
{
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    for (size_t i = 0; helper && record && i < helper->m_pLiveRecords.size(); ++i) {
        if (&helper->m_pLiveRecords[i]->Record() == record)
            return helper->m_pLiveRecords[i]->m_persistIdRef;
    }
    return 0;
}

bool PPTHelper::MoveSlide(Object* container, uint32_t index, PPTInfo* info)
{
    DocumentContainer* document = GetDocumentContainer(info);
    uint32_t persistId = PersistIdOf(container, info);
    if (!document || !document->slideList || !persistId)
        return false;
    SlideEntries& entries = document->slideList->rgChildRec;
    size_t begin = 0, end = 0;
    if (!SlideBlock(entries, persistId, &begin, &end))
        return false;
    // Where the slide now at index begins, counted before the move; past
    // the last slide, the list's end.
    size_t target = entries.size();
    uint32_t seen = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->GetSlidePersistAtom() && seen++ == index) {
            target = i;
            break;
        }
    }
    if (target >= begin && target <= end)
        return true;
    SlideEntries block(
        entries.begin() + static_cast<std::ptrdiff_t>(begin), entries.begin() + static_cast<std::ptrdiff_t>(end));
    entries.erase(
        entries.begin() + static_cast<std::ptrdiff_t>(begin), entries.begin() + static_cast<std::ptrdiff_t>(end));
    if (target > begin)
        target -= end - begin;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(target), block.begin(), block.end());
    document->slideList->ForgetReadOrder();
    return true;
}

void PPTHelper::RemoveLiveRecord(PPTInfo* info, uint32_t persistId)
{
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    if (!helper || !persistId)
        return;
    auto& live = helper->m_pLiveRecords;
    for (size_t i = 0; i < live.size(); ++i) {
        if (live[i]->m_persistIdRef == persistId) {
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool PPTHelper::DeleteSlide(Object* container, PPTInfo* info)
{
    DocumentContainer* document = GetDocumentContainer(info);
    uint32_t persistId = PersistIdOf(container, info);
    if (!document || !document->slideList || !persistId)
        return false;
    SlideEntries& entries = document->slideList->rgChildRec;
    size_t begin = 0, end = 0;
    if (!SlideBlock(entries, persistId, &begin, &end))
        return false;
    // The slide's outline text goes with it rather than joining the slide
    // before.
    entries.erase(
        entries.begin() + static_cast<std::ptrdiff_t>(begin), entries.begin() + static_cast<std::ptrdiff_t>(end));
    RemoveLiveRecord(info, persistId);
    // Its notes page too: nothing else shows it.
    DeleteNotesSlide(container, info);
    return true;
}

} // namespace kelmo
