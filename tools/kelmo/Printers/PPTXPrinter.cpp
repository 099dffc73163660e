// The PPTX printer. dump FILE animations: each slide's transition and
// build animations as the engine's readers see them, from the package's own
// slide parts; dump FILE parts: the presentation's part tree; dump FILE
// shapes: the objects read from its slide, layout and master parts.

#include "FormatPrinter.h"

#include "AnimationViews.h"
#include "OutputQuoting.h"
#include "ShapeViews.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXSetupShapeHelper.h"
#include "Engine/PPTXReaderWriter/PPTXTimingReader.h"
#include "Engine/PPTXReaderWriter/PPTXTransitionReader.h"
#include "Engine/Presentation/Slide.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmo::tool {

namespace {

// The "p:cNvPr" of a shape, group, picture, connector or frame element.
const XMLTag* AnimationNonVisual(const XMLTag* element)
{
    // Null is a normal argument: the caller passes the result of two casts that may both have
    // failed, and gets null back.
    if (!element)
        return nullptr;
    for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
        const XMLTag* child = element->GetSubTag(i);
        std::u16string_view local = DrawingMLScope::Local(child);
        // The wrapper is known by its pattern, not from a list: "nvSpPr", "nvPicPr", "nvGrpSpPr",
        // "nvCxnSpPr" and "nvGraphicFramePr" all begin with "nv" and end in "Pr". The length test
        // keeps out the bare four-letter "nvPr". A wrapper without a "cNvPr" does not end the
        // search; the next child is tried.
        if (local.size() > 4 && local.substr(0, 2) == u"nv" && local.substr(local.size() - 2) == u"Pr") {
            for (uint32_t j = 0; j < child->GetSubTagCount(); ++j) {
                if (DrawingMLScope::Local(child->GetSubTag(j)) == u"cNvPr")
                    return child->GetSubTag(j);
            }
        }
    }
    return nullptr;
}

// The shape-id map of a slide's objects (groups' members included), and
// each object's id and name for the dump.
void AnimationShapeMap(
    KelmoObjectGroup& group, QuvStringMap& map, std::unordered_map<const Object*, AnimationShapeName>& names)
{
    // A worklist in place of recursion. All direct members of a group are entered before any
    // nested group is opened, which decides who wins when an id occurs twice.
    std::vector<KelmoObjectGroup*> pending { &group };
    while (!pending.empty()) {
        KelmoObjectGroup* current = pending.back();
        pending.pop_back();
        for (uint32_t i = 0; i < current->GetSubObjectCount(); ++i) {
            KelmoObjectBase* object = current->GetObjectAtIndex(i);
            auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
            if (!graphic)
                continue;
            const auto* element = DynamicCast<XMLTag>(graphic->m_pXMLGroupOrShapeTag.get());
            // The graphic frame's tag is just the fallback, for objects whose group or shape tag
            // is missing or no XMLTag.
            if (!element)
                element = DynamicCast<XMLTag>(graphic->m_pXMLGraphicFrameTag.get());
            if (const XMLTag* nv = AnimationNonVisual(element)) {
                RefPtr<String> id = DrawingMLScope::Attr(nv, u"id");
                RefPtr<String> name = DrawingMLScope::Attr(nv, u"name");
                // The first object met keeps an id. If two shapes both carry id 4, the second gets
                // neither a map entry nor a name, so an animation on 4 resolves to the first.
                if (id && !map.ContainsKey(id.get())) {
                    map.Add(id.get(), object);
                    // A missing name is stored as an empty string; only the id is required.
                    names[object] = { id->UTF8(), name ? name->UTF8() : std::string() };
                }
            }
            // The group has been entered above under its own id, since an animation can target the
            // group as a whole as well as one of its members.
            if (auto* inner = DynamicCast<KelmoObjectGroup>(object))
                pending.push_back(inner);
        }
    }
}

// Each slide's transition and timelines; false without a presentation
// part.
bool DumpAnimations(PPTXDocument* pptx, std::string& out)
{
    if (!pptx || !pptx->GetPresentation())
        return false;
    Ref<PresentationDocument> document = PresentationDocument::Create();
    // Each slide part is parsed once: its shapes, transition and timing are
    // read from the tree the shape reader parsed.
    std::map<std::u16string, PPTXSetupShapeHelper::ReadPart> read;
    // The loop variable is a mutable reference so that each part, with its helper and parsed tree,
    // can be moved into the map rather than copied.
    for (PPTXSetupShapeHelper::ReadPart& part : PPTXSetupShapeHelper::ReadSlides(*pptx, document)) {
        std::u16string key(part.part->View());
        // The leading slash is dropped here and again at the lookup below, so that
        // "/ppt/slides/slide1.xml" and "ppt/slides/slide1.xml" meet under one key. Change one
        // place and the other must follow, or slides print as unreadable.
        if (!key.empty() && key[0] == u'/')
            key.erase(0, 1);
        read.emplace(std::move(key), std::move(part));
    }
    PPTXPresentation& presentation = *pptx->GetPresentation();
    // The presentation's list gives the order and the numbers; the map is sorted by part name and
    // serves for lookup only.
    for (uint32_t i = 0; i < presentation.GetSlideCount(); ++i) {
        String* partName = presentation.GetSlide(i)->GetPartName();
        // A slide without a part name prints nothing but still uses up its number: if the second
        // has none, the output goes from slide 1 to slide 3.
        if (!partName)
            continue;
        std::u16string key(partName->View());
        if (!key.empty() && key[0] == u'/')
            key.erase(0, 1);
        out += "slide " + std::to_string(i + 1) + " " + String::Create(std::u16string_view(key))->UTF8() + "\n";
        auto found = read.find(key);
        auto* slide = found != read.end() ? DynamicCast<Slide>(found->second.slide.get()) : nullptr;
        PPTXSetupShapeHelper* colours = found != read.end() ? found->second.helper.get() : nullptr;
        XMLDocument* tree = colours ? colours->GetTree() : nullptr;
        // Three cases end here: no part was read under this name, the part is not a Slide, or its
        // tree has no root. The dump goes on with the next slide and the function still returns
        // true.
        if (!slide || !tree || !tree->GetRootTag()) {
            out += "  unreadable\n";
            continue;
        }
        // Both maps are made anew for each slide, because shape ids are unique within one slide
        // part only and would collide across slides.
        Ref<QuvStringMap> shapes = QuvStringMap::Create();
        std::unordered_map<const Object*, AnimationShapeName> names;
        AnimationShapeMap(*slide->GetObjects(), shapes, names);
        PPTXTransitionReader::AddPPTXTransitionToSlide(*tree, *slide);
        // The shape map has to be filled before this call, which receives it to resolve the ids
        // the timing tree refers to. The text is made last, from what both readers left on the
        // slide.
        PPTXTimingReader::SetupPPTXSlideAnimations(*tree, *slide, shapes, colours);
        out += AnimationSlideText(*slide, names);
    }
    return true;
}

RefPtr<String> PartField(const char16_t* text)
{
    return String::Create(text);
}

RefPtr<String> PartId(const PPTXSlideBase& part)
{
    // Decimal digits and a minus sign are plain ASCII, so the lossy conversion has nothing to
    // lose.
    return String::CreateFromUTF8Lossy(std::to_string(part.GetId()));
}

// Holds no state: each method gets the document as an argument and casts its package itself, so
// the one shared const instance can serve any number of documents.
class PPTXFormatPrinter final : public FormatPrinter {
public:
    // The part tree: masters with their layouts, notes masters, then the
    // slides in presentation order.
    void AddPartLines(ServiceDocument& document, std::vector<PrinterFields>& lines) const override
    {
        auto* pptx = DynamicCast<PPTXDocument>(document.GetPackage());
        if (!pptx || !pptx->GetPresentation())
            return;
        PPTXPresentation& presentation = *pptx->GetPresentation();
        // Each master's row is followed at once by its layouts' rows. That order is what ties a
        // layout to its master, as the layout row has its type attribute in the fourth field where
        // a master has its relationship id.
        for (uint32_t i = 0; i < presentation.GetSlideMasterCount(); ++i) {
            PPTXSlideBase& master = *presentation.GetSlideMaster(i);
            lines.push_back({ PartField(u"master"), master.GetPartName(), PartId(master), master.GetRelationshipId() });
            for (const Ref<PPTXSlideBase>& layout : master.GetLayouts(*pptx))
                lines.push_back({ PartField(u"layout"), layout->GetPartName(), PartId(*layout),
                    layout->GetRootAttribute(*pptx, u"type") });
        }
        for (uint32_t i = 0; i < presentation.GetNotesMasterCount(); ++i) {
            PPTXSlideBase& master = *presentation.GetNotesMaster(i);
            lines.push_back(
                { PartField(u"notesMaster"), master.GetPartName(), PartId(master), master.GetRelationshipId() });
        }
        // The common start of the relationship types; with "slideLayout" or "notesSlide" appended
        // it makes the full type that the lookup asks for.
        constexpr std::u16string_view kRelationshipType
            = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        for (uint32_t i = 0; i < presentation.GetSlideCount(); ++i) {
            PPTXSlideBase& slide = *presentation.GetSlide(i);
            RefPtr<String> layout = slide.GetRelatedPartName(*pptx, std::u16string(kRelationshipType) + u"slideLayout");
            RefPtr<String> notes = slide.GetRelatedPartName(*pptx, std::u16string(kRelationshipType) + u"notesSlide");
            // Slide rows are two fields longer than the others: the part names of the slide's
            // layout and of its notes.
            lines.push_back(
                { PartField(u"slide"), slide.GetPartName(), PartId(slide), slide.GetRelationshipId(), layout, notes });
        }
    }
    bool PrintAnimations(ServiceDocument& document, const std::string&, std::string& out) const override
    {
        // A package of another format casts to null, which DumpAnimations answers with false.
        return DumpAnimations(DynamicCast<PPTXDocument>(document.GetPackage()), out);
    }
    // The drawing objects of the slides (presentation order), then layouts
    // and masters, each part under "# part NAME".
    bool PrintShapes(ServiceDocument& document, const std::string&, std::string& out) const override
    {
        auto* pptx = DynamicCast<PPTXDocument>(document.GetPackage());
        if (!pptx)
            return false;
        Ref<PresentationDocument> presentation = PresentationDocument::Create();
        for (const PPTXSetupShapeHelper::ReadPart& part : PPTXSetupShapeHelper::ReadSlides(*pptx, presentation))
            out += "# part " + part.part->UTF8() + "\n" + DumpShapes(*part.slide->GetObjects());
        return true;
    }
    bool PrintCharts(ServiceDocument& document, std::string& out) const override
    {
        auto* pptx = DynamicCast<PPTXDocument>(document.GetPackage());
        if (!pptx)
            return false;
        Ref<PresentationDocument> presentation = PresentationDocument::Create();
        // Declared outside the loop and handed to every DumpChartsOf call, so that one count can
        // run through all the parts instead of starting again in each.
        uint32_t number = 0;
        uint32_t slide = 0;
        for (const PPTXSetupShapeHelper::ReadPart& part : PPTXSetupShapeHelper::ReadSlides(*pptx, presentation)) {
            const std::string name = part.part->UTF8();
            std::string host;
            // The part's folder decides the host: "/ppt/slideLayouts/slideLayout2.xml" becomes
            // "layout:" plus that name. A part in neither folder is taken for a slide and gets the
            // next number, so layouts and masters never advance the slide count.
            if (name.find("/slideLayouts/") != std::string::npos)
                host = "layout:" + name;
            else if (name.find("/slideMasters/") != std::string::npos)
                host = "master:" + name;
            else
                host = "slide:" + std::to_string(++slide);
            DumpChartsOf(*part.slide->GetObjects(), host, number, out);
        }
        return true;
    }
};

} // namespace

const FormatPrinter& PPTXPrinter()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const PPTXFormatPrinter kPrinter;
    return kPrinter;
}

} // namespace kelmo::tool
