// The read driver and the building of the presentation from the live
// records: masters, their record layouts, slides in slide-list order with
// their parents, and notes pages.

#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTPresentationMirror.h"

#include "Engine/Base/CompoundFile/CompoundFileFormat.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentTags.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTHeadersFooters.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTReaderWriter/PPTTraverserImpl.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace kelmo {

namespace {

void SetCode(ErrorOb* error, int32_t code)
{
    if (error)
        error->SetErrorCode(code);
}

int32_t CodeOfStatus(PPTRecordStreams::Status status)
{
    switch (status) {
    case PPTRecordStreams::Status::PasswordRequired:
        return PPTReaderWriter::kErrorPasswordNeeded;
    case PPTRecordStreams::Status::WrongPassword:
    case PPTRecordStreams::Status::UnreadableEncryption:
    case PPTRecordStreams::Status::UnsupportedEncryption:
        return PPTReaderWriter::kErrorWrongPassword;
    case PPTRecordStreams::Status::UnknownHeaderToken:
        return PPTReaderWriter::kErrorUnknownHeaderToken;
    default:
        return ErrorOb::kErrorNone;
    }
}

template <typename T> T* Contained(const VariableTypePPTRecord& record)
{
    return dynamic_cast<T*>(record.m_pContainedItem_.get());
}

// What the build looks up: the live records by persist id, the text
// blocks of each slide-list entry, the model pages by master and slide id.
struct SetupState {
    DocumentContainer* document = nullptr;
    std::unordered_map<uint32_t, PPTRecordBase*> live;
    std::unordered_map<uint32_t, std::vector<PPTTextBlock>> outlines;
    std::unordered_map<const PPTRecordBase*, SlideBase*> pages;
    std::unordered_map<uint32_t, Slide*> slidesById;
};

// The version 9 text properties (automatic numbers) of the slide list's
// text, by slide id and text type, in the order the document lists them.
using OutlineNumbers = std::map<std::pair<uint32_t, uint32_t>, std::vector<const StyleTextProp9Atom*>>;

OutlineNumbers ReadOutlineNumbers(const DocumentContainer& document)
{
    // The properties sit a few containers down the document's information
    // list; the walk is bounded all the same.
    constexpr size_t kMaxRecords = 100000;
    constexpr size_t kMaxDepth = 8;
    OutlineNumbers found;
    std::vector<std::pair<const PPTRecordBase*, size_t>> work;
    if (document.docInfoList)
        work.emplace_back(document.docInfoList.get(), 0);
    for (size_t seen = 0; !work.empty() && seen < kMaxRecords; ++seen) {
        auto [record, depth] = work.back();
        work.pop_back();
        if (auto* props = dynamic_cast<const OutlineTextProps9Container*>(record)) {
            const auto& headers = props->Children(0);
            const auto& styles = props->Children(1);
            for (size_t i = 0; i < headers.size() && i < styles.size(); ++i) {
                auto* header = dynamic_cast<const OutlineTextPropsHeaderExAtom*>(headers[i].get());
                auto* style = dynamic_cast<const StyleTextProp9Atom*>(styles[i].get());
                if (header && style)
                    found[{ header->Value("slideIdRef"), header->Value("txType") }].push_back(style);
            }
            continue;
        }
        if (depth >= kMaxDepth)
            continue;
        std::vector<const PPTRecordBase*> children;
        record->CollectChildren(children);
        for (size_t i = children.size(); i-- > 0;)
            work.emplace_back(children[i], depth + 1);
    }
    return found;
}

// The text blocks following each slide persist atom of the slide list.
void ReadSlideListText(SetupState& state, std::vector<uint32_t>& order, std::vector<uint32_t>& slideIds)
{
    if (!state.document || !state.document->slideList)
        return;
    const OutlineNumbers numbers = ReadOutlineNumbers(*state.document);
    // Each block takes the next entry of its slide and type.
    std::map<std::pair<uint32_t, uint32_t>, size_t> taken;
    uint32_t slideId = 0;
    auto giveNumbers = [&](PPTTextBlock& block) {
        if (block.textType < 0)
            return;
        const std::pair<uint32_t, uint32_t> key { slideId, uint32_t(block.textType) };
        auto entry = numbers.find(key);
        size_t& next = taken[key];
        if (entry != numbers.end() && next < entry->second.size())
            block.numbers = entry->second[next];
        ++next;
    };
    std::vector<PPTTextBlock>* blocks = nullptr;
    for (const Ref<SlideListWithTextSubContainerOrAtom>& entry : state.document->slideList->rgChildRec) {
        if (SlidePersistAtom* persist = entry->GetSlidePersistAtom()) {
            order.push_back(persist->persistIdRef);
            slideIds.push_back(persist->slideId);
            slideId = persist->slideId;
            // A persist id listed twice keeps its first blocks.
            auto [at, fresh] = state.outlines.try_emplace(persist->persistIdRef);
            blocks = fresh ? &at->second : nullptr;
            continue;
        }
        auto* item = Contained<PPTRecordBase>(*entry);
        if (!item || !blocks)
            continue;
        switch (item->rh_.recType) {
        case TextHeaderAtom::kRecType:
            blocks->emplace_back();
            if (auto* header = dynamic_cast<TextHeaderAtom*>(item))
                blocks->back().textType = header->textType;
            giveNumbers(blocks->back());
            break;
        case TextCharsAtom::kRecType:
        case TextBytesAtom::kRecType:
            if (!blocks->empty())
                item->DescribeText(blocks->back().text);
            break;
        case StyleTextPropAtom::kRecType:
            if (!blocks->empty())
                blocks->back().style = item;
            break;
        case TextRulerAtom::kRecType:
            if (auto* ruler = dynamic_cast<TextRulerAtom*>(item); ruler && !blocks->empty())
                blocks->back().ruler = &ruler->ruler;
            break;
        case TextInteractiveInfoAtom::kRecType:
            if (!blocks->empty())
                blocks->back().AddLink(*item);
            break;
        default:
            if (auto* meta = dynamic_cast<TextMetaCharacterAtom*>(item); meta && !blocks->empty()) {
                blocks->back().metaCharacters.emplace_back(meta->position, item->rh_.recType);
                if (const int32_t format = meta->DateFormatIndex(); format >= 0)
                    blocks->back().dateFormats.emplace_back(meta->position, format);
            }
            break;
        }
    }
}

MainMasterContainer* MainMaster(const PPTRecordBase* record)
{
    auto* choice = dynamic_cast<const MasterOrSlideContainer*>(record);
    return choice ? Contained<MainMasterContainer>(*choice) : nullptr;
}

SlideContainerBase* MasterListItem(const PPTRecordBase* record)
{
    auto* choice = dynamic_cast<const MasterOrSlideContainer*>(record);
    return choice ? Contained<SlideContainerBase>(*choice) : nullptr;
}

template <typename T> const T* FirstRoundTrip(const MainMasterContainer& master)
{
    for (const Ref<RoundTripMainMasterRecord>& record : master.rgRoundTripMainMaster) {
        if (auto* atom = Contained<T>(*record))
            return atom;
    }
    return nullptr;
}

// The live container the master list names by masterId, or none.
SlideContainerBase* ContainerOfMasterId(const SetupState& state, uint32_t masterId)
{
    if (!state.document || !masterId)
        return nullptr;
    for (const Ref<MasterPersistAtom>& atom : state.document->masterList->rgMasterPersistAtom) {
        if (atom->masterId != masterId)
            continue;
        auto live = state.live.find(atom->persistIdRef);
        return atom->persistIdRef && live != state.live.end() ? MasterListItem(live->second) : nullptr;
    }
    return nullptr;
}

SlideBase* PageOf(const SetupState& state, const PPTRecordBase* container)
{
    auto page = state.pages.find(container);
    return page == state.pages.end() ? nullptr : page->second;
}

// A record layout's master: by its composite master id, else by its own
// master id.
MasterSlide* MasterOfLayout(const SetupState& state, const SlideContainerBase& layout)
{
    const SlideContainerBase* target = nullptr;
    auto* main = dynamic_cast<const MainMasterContainer*>(&layout);
    const RoundTripCompositeMasterId12Atom* composite
        = main ? FirstRoundTrip<RoundTripCompositeMasterId12Atom>(*main) : nullptr;
    if (composite) {
        for (const auto& [id, record] : state.live) {
            MainMasterContainer* candidate = MainMaster(record);
            const RoundTripOriginalMainMasterId12Atom* original
                = candidate ? FirstRoundTrip<RoundTripOriginalMainMasterId12Atom>(*candidate) : nullptr;
            if (original && original->mainMasterId == composite->compositeMasterId) {
                target = candidate;
                break;
            }
        }
    } else {
        target = ContainerOfMasterId(state, layout.slideAtom->masterIdRef);
    }
    return DynamicCast<MasterSlide>(PageOf(state, target));
}

// Title slide, title and content, two content, blank, by SlideAtom.geom.
int32_t LayoutTypeOfGeom(int32_t geom)
{
    switch (geom) {
    case 0:
        return LayoutSlide::kTypeTitleSlide;
    case 1:
        return LayoutSlide::kTypeTitleAndContent;
    case 8:
        return LayoutSlide::kTypeTwoContent;
    case 16:
        return 0;
    default:
        return -1;
    }
}

// A slide's parent: the layout or master its masterIdRef names.
SlideBase* ParentOfSlide(const SetupState& state, const SlideContainer& slide)
{
    SlideContainerBase* target = ContainerOfMasterId(state, slide.slideAtom->masterIdRef);
    return PageOf(state, target);
}

void Traverse(PPTTraverserImpl& traverser, SlideBase& page, const DrawingContainer& drawing,
    const std::vector<PPTTextBlock>* outline = nullptr, PPTInfo* info = nullptr)
{
    traverser.TraverseDrawing(page, drawing, outline);
    PPTTextStyleSources sources = PPTTraverserImpl::SourcesForPage(page, nullptr);
    PPTHelper::SetupSlideBackground(page, info, sources.scheme);
    // fMasterObjects clear: the page hides its master's objects (the save
    // writes the flag from the same setting).
    if (auto* slide = dynamic_cast<const SlideContainerBase*>(page.m_pContainer.get());
        slide && !DynamicCast<MasterSlide>(&page))
        page.SetHideParentsGraphics_(!slide->slideAtom->slideFlags.fMasterObjects);
}

// An OfficeArt colour as an engine colour: a scheme index into scheme,
// else RGB; a system or palette index finds nothing.
bool ColorFromCOLORREF(uint32_t op, const std::vector<ColorStruct>* scheme, uint32_t* color)
{
    // 0x04 (solid RGB, no dithering) still names the RGB bytes.
    constexpr uint32_t kSchemeIndex = 0x08, kOtherIndexes = 0x10 | 0x01;
    uint32_t flags = op >> 24;
    uint32_t red = op & 0xFF, green = op >> 8 & 0xFF, blue = op >> 16 & 0xFF;
    if (flags & kSchemeIndex) {
        if (!scheme || red >= scheme->size())
            return false;
        const ColorStruct& entry = (*scheme)[red];
        red = entry.red;
        green = entry.green;
        blue = entry.blue;
    } else if (flags & kOtherIndexes) {
        return false;
    }
    *color = red << 24 | green << 16 | blue << 8 | 0xFF;
    return true;
}

} // namespace

void PPTHelper::SetupSlideBackground(SlideBase& page, PPTInfo* info, const std::vector<ColorStruct>* scheme)
{
    constexpr uint16_t kFillType = 0x0180, kFillColor = 0x0181, kFillBlip = 0x0186, kFillBooleans = 0x01BF;
    const DrawingContainer* drawing = nullptr;
    bool followsMaster = true;
    if (auto* slide = dynamic_cast<const SlideContainerBase*>(page.m_pContainer.get())) {
        drawing = slide->drawing.get();
        followsMaster = slide->slideAtom->slideFlags.fMasterBackground;
    } else if (auto* notes = dynamic_cast<const NotesContainer*>(page.m_pNotesContainer.get())) {
        drawing = notes->drawing.get();
        followsMaster = notes->notesAtom->slideFlags.fMasterBackground;
    }
    // A master has no master to follow.
    if (DynamicCast<MasterSlide>(&page))
        followsMaster = false;
    const PPTOfficeArtDgContainer* dg = drawing ? drawing->GetDrawing() : nullptr;
    const OfficeArtFOPT* options = dg && dg->shape ? dg->shape->GetShapePrimaryOptions() : nullptr;
    if (followsMaster || !options)
        return;
    // fUsefFilled (bit 20) with fFilled (bit 4) clear: no fill at all.
    if (const OfficeArtFOPTE* booleans = options->GetProperty(kFillBooleans);
        booleans && booleans->op & 0x100000 && !(booleans->op & 0x10)) {
        page.SetNoBackground();
        return;
    }
    const OfficeArtFOPTE* typeProperty = options->GetProperty(kFillType);
    uint32_t type = typeProperty ? typeProperty->op : 0;
    uint32_t color = 0xFFFFFFFF;
    const OfficeArtFOPTE* colorProperty = options->GetProperty(kFillColor);
    // Without a fillColor the fill is white, OfficeArt's default.
    bool hasColor = !colorProperty || ColorFromCOLORREF(colorProperty->op, scheme, &color);
    auto colorOf = [scheme](uint32_t reference) {
        uint32_t rgba = 0xFFFFFFFF;
        return ColorFromCOLORREF(reference, scheme, &rgba) ? rgba : 0xFFFFFF00;
    };
    switch (type) {
    case 0: // solid
        if (hasColor)
            page.SetBackgroundColor_(color);
        break;
    case 2: // texture
    case 3: { // picture
        const OfficeArtFOPTE* blip = options->GetProperty(kFillBlip);
        ImageAttributes1* picture = blip && blip->op && info ? info->GetPicture(blip->op - 1) : nullptr;
        if (picture) {
            KelmoFillStyle* fill = page.CreateBackground();
            fill->SetImage_(picture);
            // A texture repeats the picture at its own size from the top left.
            if (type == 2)
                fill->SetTileInfo_({});
        }
        break;
    }
    case 1: { // pattern: its tile is a preset's or a picture of its own
        const OfficeArtFOPTE* blip = options->GetProperty(kFillBlip);
        ImageAttributes1* tile = blip && blip->op && info ? info->GetPicture(blip->op - 1) : nullptr;
        if (tile && tile->GetData())
            PPTTraverserImpl::ReadPatternFill(*page.CreateBackground(), *options, *tile, colorOf);
        break;
    }
    case 4: // shade, shadeCenter, shadeShape, shadeScale
    case 5:
    case 6:
    case 7:
        // As a shape's shaded fill: its focus, shade colours and centre.
        if (hasColor)
            PPTTraverserImpl::ReadShadeFill(*page.CreateBackground(), *options, type, colorOf);
        break;
    default:
        break;
    }
}

namespace {

constexpr uint32_t kPictureNotStored = 0xFFFFFFFF;

// One picture record being gathered from the stream's pieces.
struct PictureGathering {
    uint32_t offset = 0; // of its header in the stream
    size_t entry = 0; // its store entry
    uint64_t length = 0; // header and body, once the header is in
    std::vector<uint8_t> bytes;
};

// The BLIP of a whole record's bytes, or null (as the whole-stream read
// gives it: a kind no class reads, a body that does not read).
RefPtr<OfficeArtBlip> PictureOfRecord(const std::vector<uint8_t>& record)
{
    try {
        Ref<MemoryInputStream> stream
            = MemoryInputStream::Create(record.data(), 0, static_cast<uint32_t>(record.size()));
        OfficeArtRecordHeader header;
        if (!header.Read(stream.get()) || header.recLen > stream->GetBytesRemaining())
            return nullptr;
        RefPtr<OfficeArtBlip> blip = OfficeArtBlip::CreateForType(header.recType);
        if (!blip)
            return nullptr;
        blip->SetupHeader(header);
        return blip->ReadBody(stream.get()) ? blip : nullptr;
    } catch (const EngineException&) {
        return nullptr;
    }
}

// The store's pictures from a "Pictures" stream still in the input, as
// SetupFromDelayStream reads them from the whole stream, in one pass over
// its pieces: each record is copied out as the pass reaches it and read at
// once, so the stream is never held whole. False, no picture registered,
// when the input does not give the stream.
bool ReadPicturesInPieces(CompoundFile& file, CompoundFileStream& stream, OfficeArtDggContainer& group,
    OfficeArtImagesAndReferences& registry)
{
    const uint64_t size = stream.GetReadableLength();
    const auto& entries = group.blipStore->rgfb;
    std::vector<PictureGathering> wanted;
    for (size_t i = 0; i < entries.size(); ++i) {
        RefPtr<OfficeArtFBSE> fbse = entries[i]->GetFBSE();
        if (fbse && fbse->foDelay != kPictureNotStored && fbse->cRef != 0 && fbse->btWin32 >= 2
            && uint64_t { fbse->foDelay } + OfficeArtBase::GetHeaderLength() <= size)
            wanted.push_back({ fbse->foDelay, i, 0, {} });
    }
    std::stable_sort(wanted.begin(), wanted.end(),
        [](const PictureGathering& a, const PictureGathering& b) { return a.offset < b.offset; });
    std::vector<RefPtr<OfficeArtBlip>> pictures(entries.size());
    size_t next = 0; // the first record not yet begun
    std::vector<PictureGathering> open; // begun, not yet whole
    uint64_t position = 0;
    const uint32_t header = OfficeArtBase::GetHeaderLength();
    auto sink = [&](std::span<const uint8_t> piece) {
        const uint64_t end = position + piece.size();
        while (next < wanted.size() && wanted[next].offset < end)
            open.push_back(std::move(wanted[next++]));
        for (PictureGathering& record : open) {
            const uint64_t from = std::max<uint64_t>(record.offset + record.bytes.size(), position);
            if (from < record.offset || from >= end)
                continue;
            // The header first, then the body it announces (only when the
            // stream holds it all: nothing is sized from a length that is
            // not there).
            for (uint64_t at = from; at < end;) {
                uint64_t want = record.length ? record.length : header;
                if (record.bytes.size() >= want)
                    break;
                size_t take = static_cast<size_t>(std::min<uint64_t>(want - record.bytes.size(), end - at));
                const uint8_t* source = piece.data() + (at - position);
                record.bytes.insert(record.bytes.end(), source, source + take);
                at += take;
                if (!record.length && record.bytes.size() == header) {
                    const uint32_t recLen = uint32_t { record.bytes[4] } | uint32_t { record.bytes[5] } << 8
                        | uint32_t { record.bytes[6] } << 16 | uint32_t { record.bytes[7] } << 24;
                    if (uint64_t { recLen } > size - record.offset - header) {
                        record.length = header; // no body to read
                        break;
                    }
                    record.length = uint64_t { header } + recLen;
                    record.bytes.reserve(static_cast<size_t>(record.length));
                }
            }
        }
        // Whole records are read now and their bytes let go.
        std::erase_if(open, [&](PictureGathering& record) {
            if (!record.length || record.bytes.size() < record.length)
                return false;
            if (record.length > header)
                pictures[record.entry] = PictureOfRecord(record.bytes);
            return true;
        });
        position = end;
        return true;
    };
    try {
        if (!CompoundFileHelper::ReadCompoundFileStreamInPieces(file, stream, sink) || position != size)
            return false;
    } catch (const EngineException&) {
        return false;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        registry.AddImage(std::move(pictures[i]), entries[i]->GetFBSE());
    return true;
}

// Which master fields a slide shows: its own settings, else the deck's.
uint32_t ShownMasterFields(const PerSlideHeadersFootersContainer* own, const DocumentContainer* document)
{
    const HeadersFootersContainerBase* settings = own;
    if (!settings && document)
        settings = document->slideHF.get();
    if (!settings)
        return 0;
    const HeadersFootersAtom& atom = *settings->hfAtom;
    return (atom.fHasDate ? SlideBase::kShowsDate : 0) | (atom.fHasSlideNumber ? SlideBase::kShowsSlideNumber : 0)
        | (atom.fHasFooter ? SlideBase::kShowsFooter : 0);
}

} // namespace

bool PPTHelper::SetupImagesFromPicturesData(CompoundFile& file, PPTInfo& info)
{
    PPTReadWriteHelper* helper = info.GetReadWriteHelper();
    DocumentContainer* document = nullptr;
    for (size_t i = 0; helper && !document && i < helper->m_pLiveRecords.size(); ++i)
        document = helper->m_pLiveRecords[i]->MutableAs<DocumentContainer>();
    auto* group = document ? dynamic_cast<OfficeArtDggContainer*>(document->drawingGroup->GetOfficeArt()) : nullptr;
    Ref<String> name = String::Create(u"\\Pictures");
    auto* stream = dynamic_cast<CompoundFileStream*>(file.FindCompoundFileObject(name.get()));
    if (!group || !stream)
        return false;
    // A stream still in the input is read in pieces, never whole.
    if (stream->IsLeftInInput() && !stream->IsDamaged() && group->blipStore && info.GetImagesAndReferences())
        return ReadPicturesInPieces(file, *stream, *group, *info.GetImagesAndReferences());
    if (!CompoundFileHelper::LoadCompoundFileStream(file, *stream))
        return false;
    std::span<const uint8_t> bytes = stream->GetDataLength()
        ? std::span<const uint8_t>(stream->GetBytes(), stream->GetDataLength())
        : std::span<const uint8_t>();
    return info.DoSetupImagesFromPicturesData(bytes, group);
}

bool PPTHelper::IsMasterSlide(const PPTRecordBase& masterOrSlideContainer)
{
    MainMasterContainer* main = MainMaster(&masterOrSlideContainer);
    if (!main)
        return false;
    for (const Ref<RoundTripMainMasterRecord>& record : main->rgRoundTripMainMaster) {
        if (Contained<RoundTripOriginalMainMasterId12Atom>(*record))
            return true;
        if (Contained<RoundTripCompositeMasterId12Atom>(*record))
            return false;
    }
    return true;
}

bool PPTHelper::IsLayoutOrSlide(const PPTRecordBase& masterOrSlideContainer)
{
    MainMasterContainer* main = MainMaster(&masterOrSlideContainer);
    if (!main)
        return true;
    return FirstRoundTrip<RoundTripCompositeMasterId12Atom>(*main) || main->slideAtom->masterIdRef != 0;
}

void PPTHelper::SetupPresentationDocument(PresentationDocument& presentation)
{
    auto* info = DynamicCast<PPTInfo>(presentation.m_pPPTInfo.get());
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    if (!helper)
        return;
    InternalCallsScope<PresentationDocument> internal(presentation);
    Ref<PPTTraverserImpl> traverser = PPTTraverserImpl::Create(info);
    SetupState state;
    for (const Ref<LiveRecordHolder>& holder : helper->m_pLiveRecords) {
        // The model keeps the records it is built from, to change them.
        PPTRecordBase& record = holder->MutableRecord();
        state.live.emplace(holder->m_persistIdRef, &record);
        if (!state.document)
            state.document = dynamic_cast<DocumentContainer*>(&record);
    }
    traverser->SetDocumentContainer(state.document);
    if (state.document) {
        const PointStruct& size = state.document->documentAtom->slideSize;
        if (size.x > 0 && size.y > 0) {
            presentation.SetSlideWidth_(size.x / 576.0);
            presentation.SetSlideHeight_(size.y / 576.0);
        }
    }

    // Masters, in the live records' order.
    for (const Ref<LiveRecordHolder>& holder : helper->m_pLiveRecords) {
        const PPTRecordBase* record = &holder->Record();
        MainMasterContainer* main = MainMaster(record);
        if (!main || IsLayoutOrSlide(*record))
            continue;
        MasterSlide* master = presentation.NewMasterSlide();
        if (!master)
            continue;
        master->m_pContainer = main;
        master->m_persistIdRef = holder->m_persistIdRef;
        state.pages[main] = master;
        Traverse(*traverser, *master, *main->drawing, nullptr, info);
    }
    // Record layouts: title masters and the main masters of layouts.
    for (const Ref<LiveRecordHolder>& holder : helper->m_pLiveRecords) {
        const PPTRecordBase* record = &holder->Record();
        SlideContainerBase* item = MasterListItem(record);
        if (!item || IsMasterSlide(*record))
            continue;
        MasterSlide* master = MasterOfLayout(state, *item);
        // A layout whose master is not found is dropped.
        if (!master)
            continue;
        LayoutSlide* layout = master->CreateLayoutSlide();
        layout->SetUsableByClient_(false);
        layout->m_pContainer = item;
        layout->m_persistIdRef = holder->m_persistIdRef;
        if (dynamic_cast<SlideContainer*>(item))
            layout->SetSlideType(LayoutSlide::kTypeTitleSlide);
        state.pages[item] = layout;
        Traverse(*traverser, *layout, *item->drawing, nullptr, info);
        SetupSlidePlaceholdersParent(*layout);
    }
    // A main master taken for a layout whose master the deck does not hold
    // (its composite id names no original master) would leave its slides
    // without a parent: it is built as a master of its own.
    for (const Ref<LiveRecordHolder>& holder : helper->m_pLiveRecords) {
        MainMasterContainer* main = MainMaster(&holder->Record());
        if (!main || state.pages.count(main))
            continue;
        MasterSlide* master = presentation.NewMasterSlide();
        if (!master)
            continue;
        master->m_pContainer = main;
        master->m_persistIdRef = holder->m_persistIdRef;
        state.pages[main] = master;
        Traverse(*traverser, *master, *main->drawing, nullptr, info);
    }
    // The standard layouts no record holds.
    for (const Ref<MasterSlide>& master : presentation.GetMasterSlides_())
        CreateHighLevelLayouts(*master);

    // Slides in slide-list order.
    std::vector<uint32_t> order;
    std::vector<uint32_t> slideIds;
    ReadSlideListText(state, order, slideIds);
    int32_t slideNumber = 0;
    const int32_t firstNumber = state.document && state.document->documentAtom->firstSlideNumber > 0
            && state.document->documentAtom->firstSlideNumber < 10000
        ? int32_t(state.document->documentAtom->firstSlideNumber)
        : 1;
    presentation.SetFirstSlideNumber_(firstNumber);
    for (size_t i = 0; i < order.size(); ++i) {
        auto live = state.live.find(order[i]);
        auto* container = live == state.live.end() ? nullptr : dynamic_cast<SlideContainer*>(live->second);
        if (!container || state.pages.count(container))
            continue;
        Slide* slide = presentation.NewSlide();
        if (!slide)
            continue;
        slide->m_pContainer = container;
        slide->m_persistIdRef = order[i];
        state.pages[container] = slide;
        state.slidesById.emplace(slideIds[i], slide);
        SlideBase* parent = ParentOfSlide(state, *container);
        // A master's container-less layout of the slide's type first.
        if (auto* master = DynamicCast<MasterSlide>(parent)) {
            int32_t type = LayoutTypeOfGeom(container->slideAtom->geom);
            for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides()) {
                if (!layout->m_pContainer && layout->GetSlideType() == type) {
                    parent = layout.get();
                    break;
                }
            }
        }
        if (parent)
            slide->SetParentSlide(parent);
        auto blocks = state.outlines.find(order[i]);
        // Slides are numbered in order from the deck's first number.
        ++slideNumber;
        traverser->SetPageFields(firstNumber + slideNumber - 1, container->perSlideHFContainer.get());
        slide->SetShownMasterFields_(ShownMasterFields(container->perSlideHFContainer.get(), state.document));
        // The slide's own settings give its footer; without a footer atom
        // they give an empty one.
        if (const PerSlideHeadersFootersContainer* own = container->perSlideHFContainer.get()) {
            std::u16string footer;
            if (own->footerAtom)
                own->footerAtom->DescribeText(footer);
            slide->SetOwnFooterText_(String::Create(footer).get());
        }
        Traverse(
            *traverser, *slide, *container->drawing, blocks == state.outlines.end() ? nullptr : &blocks->second, info);
        traverser->SetPageFields(0, nullptr);
        traverser->TraverseAnimations(*slide, *container);
        SetupSlidePlaceholdersParent(*slide);
    }

    // The notes master, held by the first master; then each slide's notes.
    NotesMasterSlide* notesMaster = nullptr;
    if (state.document && state.document->documentAtom->notesMasterPersistIdRef) {
        auto live = state.live.find(state.document->documentAtom->notesMasterPersistIdRef);
        auto* container = live == state.live.end() ? nullptr : dynamic_cast<NotesContainer*>(live->second);
        const std::vector<Ref<MasterSlide>>& masters = presentation.GetMasterSlides_();
        if (container && !masters.empty()) {
            Ref<NotesMasterSlide> page = NotesMasterSlide::Create(&presentation);
            page->m_pNotesContainer = container;
            page->m_persistIdRef = live->first;
            state.pages[container] = page.get();
            masters.front()->GetSlideNotes()->SetNotesSlide_(page.get());
            Traverse(*traverser, *page, *container->drawing, nullptr, info);
            notesMaster = page.get();
        }
    }
    for (const Ref<LiveRecordHolder>& holder : helper->m_pLiveRecords) {
        auto* container = holder->MutableAs<NotesContainer>();
        if (!container || state.pages.count(container))
            continue;
        auto slide = state.slidesById.find(container->notesAtom->slideIdRef);
        // Notes naming no slide, or a slide that has its notes, are left.
        if (slide == state.slidesById.end() || slide->second->GetSlideNotes()->GetNotesSlide())
            continue;
        Ref<NotesSlide> page = NotesSlide::Create(&presentation);
        page->m_pNotesContainer = container;
        page->m_persistIdRef = holder->m_persistIdRef;
        if (notesMaster)
            page->SetParentSlide(notesMaster);
        state.pages[container] = page.get();
        slide->second->GetSlideNotes()->SetNotesSlide_(page.get());
        Traverse(*traverser, *page, *container->drawing, nullptr, info);
    }
    presentation.SetClean(true);
}

RefPtr<PresentationDocument> PPTHelper::ReadPresentationFromPPTData(
    const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason)
{
    auto fail = [&](int32_t code, std::string text) -> RefPtr<PresentationDocument> {
        SetCode(error, code);
        if (reason)
            *reason = std::move(text);
        return nullptr;
    };
    if (!data)
        return fail(ErrorOb::kErrorNone, "no data");
    CompoundFileReadFailure failure;
    RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(data, nullptr, &failure);
    if (!file)
        return fail(ErrorOb::kErrorNone, "not a compound file");
    return ReadPresentationFromCompoundFile(*file, error, uiInfo, reason);
}

RefPtr<PresentationDocument> PPTHelper::ReadPresentationFromCompoundFile(
    CompoundFile& compoundFile, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason)
{
    std::string why;
    auto fail = [&](int32_t code, std::string text) -> RefPtr<PresentationDocument> {
        SetCode(error, code);
        if (reason)
            *reason = std::move(text);
        return nullptr;
    };
    Ref<CompoundFile> file(compoundFile);
    PPTRecordStreams::Status status = PPTRecordStreams::Status::Unreadable;
    const String* password = uiInfo ? uiInfo->GetPassword() : nullptr;
    RefPtr<PPTRecordStreams> streams = PPTRecordStreams::Read(*file, password, status, why);
    if (!streams) {
        int32_t code = CodeOfStatus(status);
        // Without a password every protected deck asks for one, whatever
        // its session holds; an empty one is a wrong one.
        if (code == PPTReaderWriter::kErrorWrongPassword && !password)
            code = PPTReaderWriter::kErrorPasswordNeeded;
        else if (code == PPTReaderWriter::kErrorPasswordNeeded && password)
            code = PPTReaderWriter::kErrorWrongPassword;
        return fail(code, why);
    }
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<PPTInfo> info = PPTInfo::Create(presentation.get());
    info->SetRecordStreams(streams);
    info->SetUIInfo(uiInfo);
    info->SetCompoundFile(file);
    presentation->m_pPPTInfo = info;
    // Set after the read: building the model writes nothing back.
    Ref<PPTPresentationMirror> mirror = PPTPresentationMirror::Create();
    // The picture list from "Pictures" (none without one; a protected
    // deck's was decrypted with its records).
    SetupImagesFromPicturesData(*file, *info);
    // The picture list holds the pictures now: a plain deck read where it
    // lies gives "Pictures" (when not in the mini stream) back to its file,
    // from which a streamed save copies it (a protected deck keeps the clear
    // copy a save encrypts again).
    if (file->m_pSource_ && !streams->IsEncrypted()) {
        Ref<String> name = String::Create(u"\\Pictures");
        auto* pictures = dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(name.get()));
        if (pictures && !pictures->IsLeftInInput() && !pictures->IsDamaged()
            && pictures->GetDataLength() >= CompoundFileFormat::kMiniSectorCutoff)
            pictures->SetLeftInInput(
                pictures->GetEntryNumber(), pictures->GetDataLength(), pictures->GetDeclaredLength());
    }
    if (!streams->GetProblems().empty()) {
        SetCode(error, PPTReaderWriter::kErrorDamagedEditChain);
        if (reason)
            *reason = streams->GetProblems().front();
    }
    try {
        SetupPresentationDocument(*presentation);
    } catch (const EngineException& exception) {
        // What was built stays, marked damaged and not clean, so the host
        // warns before anything is saved over the file.
        SetCode(error, PPTReaderWriter::kErrorDamagedEditChain);
        if (reason)
            *reason = exception.Reason();
        presentation->SetDirty();
    }
    presentation->m_pPPTMirror = mirror;
    return presentation;
}

} // namespace kelmo
