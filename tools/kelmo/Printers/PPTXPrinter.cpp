// The PPTX printer. dump FILE animations: each slide's transition and
// build animations as the engine's readers see them, from the package's own
// slide parts; dump FILE parts: the presentation's part tree; dump FILE
// shapes: the objects read from its slide, layout and master parts.

#include "FormatPrinter.h"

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
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/AnimationNames.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmo::tool {

namespace {

struct AnimationShapeName {
    std::string id;
    std::string name;
};

std::string AnimationUTF8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

std::string AnimationNumber(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value);
    return std::string(buffer, result.ptr);
}

std::string AnimationHex(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

std::string AnimationColour(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", value);
    return buffer;
}

// The "p:cNvPr" of a shape, group, picture, connector or frame element.
const XMLTag* AnimationNonVisual(const XMLTag* element)
{
    if (!element)
        return nullptr;
    for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
        const XMLTag* child = element->GetSubTag(i);
        std::u16string_view local = DrawingMLScope::Local(child);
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
            if (!element)
                element = DynamicCast<XMLTag>(graphic->m_pXMLGraphicFrameTag.get());
            if (const XMLTag* nv = AnimationNonVisual(element)) {
                RefPtr<String> id = DrawingMLScope::Attr(nv, u"id");
                RefPtr<String> name = DrawingMLScope::Attr(nv, u"name");
                if (id && !map.ContainsKey(id.get())) {
                    map.Add(id.get(), object);
                    names[object] = { id->UTF8(), name ? name->UTF8() : std::string() };
                }
            }
            if (auto* inner = DynamicCast<KelmoObjectGroup>(object))
                pending.push_back(inner);
        }
    }
}

std::string AnimationTransitionLine(const Transition* transition)
{
    if (!transition)
        return "  transition none\n";
    return "  transition type=" + std::to_string(transition->GetEffect())
        + " options=" + std::to_string(transition->GetOptions()) + " speed=" + std::to_string(transition->GetSpeed())
        + " duration=" + std::to_string(transition->GetDuration())
        + " onclick=" + std::to_string(transition->GetOnClick()) + " advance=" + std::to_string(transition->GetDelay())
        + " spokes=" + std::to_string(transition->GetSpokes()) + " thruBlack="
        + std::to_string(transition->GetThruBlack()) + " bounced=" + std::to_string(transition->GetBounced())
        + " horizontal=" + std::to_string(transition->GetHorizontal()) + "\n";
}

std::string AnimationPathText(KelmoPath* path)
{
    if (!path)
        return "none";
    std::string out;
    for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) {
        const KelmoPathPoint* p = path->GetPathPoint(i);
        if (!out.empty())
            out += ' ';
        switch (p->type) {
        case KelmoPathPoint::kMoveTo:
            out += "M " + AnimationNumber(p->x1) + " " + AnimationNumber(p->y1);
            break;
        case KelmoPathPoint::kLineTo:
            out += "L " + AnimationNumber(p->x1) + " " + AnimationNumber(p->y1);
            break;
        case KelmoPathPoint::kCubicBezTo:
            out += "C " + AnimationNumber(p->x1) + " " + AnimationNumber(p->y1) + " " + AnimationNumber(p->x2) + " "
                + AnimationNumber(p->y2) + " " + AnimationNumber(p->x3) + " " + AnimationNumber(p->y3);
            break;
        case KelmoPathPoint::kClose:
            out += "Z";
            break;
        case KelmoPathPoint::kEnd:
            out += "E";
            break;
        default:
            out += "?";
            break;
        }
    }
    return "\"" + out + "\"";
}

std::string AnimationPropertyText(AnimatedPropertyBase* property)
{
    if (!property)
        return "";
    std::string out;
    if (property->GetIsTextAnimation())
        out += std::string(" text=") + (property->GetIsTextAnimationByParagraph() ? "paragraph:" : "character:")
            + std::to_string(property->GetTextAnimationRangeStart()) + "-"
            + std::to_string(property->GetTextAnimationRangeEnd());
    if (auto* motion = DynamicCast<AnimatedMotion>(property)) {
        out += " motion by=" + AnimationNumber(motion->GetByXPercentage()) + ","
            + AnimationNumber(motion->GetByYPercentage()) + " from=" + AnimationNumber(motion->GetFromXPercentage())
            + "," + AnimationNumber(motion->GetFromYPercentage()) + " to=" + AnimationNumber(motion->GetToXPercentage())
            + "," + AnimationNumber(motion->GetToYPercentage())
            + " origin=" + (motion->GetOriginAtObjCenterInfo() ? "object" : "layout")
            + " path=" + AnimationPathText(motion->GetPath());
    } else if (auto* scale = DynamicCast<AnimatedScale>(property)) {
        out += " scale by=" + AnimationNumber(scale->GetByXPercentage()) + ","
            + AnimationNumber(scale->GetByYPercentage()) + " from=" + AnimationNumber(scale->GetFromXPercentage()) + ","
            + AnimationNumber(scale->GetFromYPercentage()) + " to=" + AnimationNumber(scale->GetToXPercentage()) + ","
            + AnimationNumber(scale->GetToYPercentage()) + " zoom=" + std::to_string(scale->GetZoom());
    } else if (auto* rotation = DynamicCast<AnimatedRotation>(property)) {
        out += " rotation by=" + AnimationNumber(rotation->GetBy()) + " from=" + AnimationNumber(rotation->GetFrom())
            + " to=" + AnimationNumber(rotation->GetTo()) + " clockwise=" + std::to_string(rotation->GetClockwise());
    } else if (auto* effect = DynamicCast<AnimatedEffect>(property)) {
        out += " opacity=" + AnimationNumber(effect->GetOpacity());
    } else if (auto* colour = DynamicCast<AnimatedColor>(property)) {
        out += " colour from=" + AnimationColour(colour->GetFromColor_())
            + " to=" + AnimationColour(colour->GetToColor_());
        if (auto* rgb = DynamicCast<AnimatedRGBColorBy>(property))
            out += " by-rgb=" + std::to_string(rgb->GetByColorR()) + "," + std::to_string(rgb->GetByColorG()) + ","
                + std::to_string(rgb->GetByColorB());
        else if (auto* hls = DynamicCast<AnimatedHLSColorBy>(property))
            out += " by-hls=" + std::to_string(hls->GetByColorH()) + "," + std::to_string(hls->GetByColorL()) + ","
                + std::to_string(hls->GetByColorS());
    }
    return out;
}

std::string AnimationTimelineText(const AnimationTimeline& timeline,
    const std::unordered_map<const Object*, AnimationShapeName>& names, const std::string& heading)
{
    auto nameOf = [&](const Object* object) -> std::string {
        auto found = names.find(object);
        if (found == names.end())
            return "shape=? name=\"\"";
        return "shape=" + found->second.id + " name=" + PlainQuoted(std::string_view(found->second.name));
    };
    std::string out = "  timeline " + heading + "\n";
    for (const Ref<Animation>& animation : timeline.GetAnimations()) {
        const std::u16string_view key
            = AnimationNames::EffectKey(animation->GetEffectType(), animation->GetDirectionType());
        out += "    animation " + nameOf(animation->GetAnimatedShape()) + " start="
            + std::to_string(animation->GetStartType()) + " class=" + std::to_string(animation->GetEffectGroupType())
            + " effect=" + std::to_string(animation->GetEffectType()) + " key="
            + (key.empty() ? "-" : AnimationUTF8(key)) + " direction=" + AnimationHex(animation->GetDirectionType())
            + " duration=" + std::to_string(animation->GetDuration())
            + " delay=" + std::to_string(animation->GetDelay());
        if (IterateAnimation* iterate = animation->GetIterateAnimation())
            out += " iterate=" + std::to_string(iterate->GetIterateType()) + ",backward="
                + std::to_string(iterate->IsBackward()) + ",absolute=" + std::to_string(iterate->IsTimeAbsolute())
                + ",time=" + std::to_string(iterate->GetAbsoluteTime())
                + ",fraction=" + AnimationNumber(iterate->GetPercentageTime());
        out += AnimationPropertyText(animation->GetAnimatedProperty()) + "\n";
    }
    return out;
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
    for (PPTXSetupShapeHelper::ReadPart& part : PPTXSetupShapeHelper::ReadSlides(*pptx, document)) {
        std::u16string key(part.part->View());
        if (!key.empty() && key[0] == u'/')
            key.erase(0, 1);
        read.emplace(std::move(key), std::move(part));
    }
    PPTXPresentation& presentation = *pptx->GetPresentation();
    for (uint32_t i = 0; i < presentation.GetSlideCount(); ++i) {
        String* partName = presentation.GetSlide(i)->GetPartName();
        if (!partName)
            continue;
        std::u16string key(partName->View());
        if (!key.empty() && key[0] == u'/')
            key.erase(0, 1);
        out += "slide " + std::to_string(i + 1) + " " + AnimationUTF8(key) + "\n";
        auto found = read.find(key);
        auto* slide = found != read.end() ? DynamicCast<Slide>(found->second.slide.get()) : nullptr;
        PPTXSetupShapeHelper* colours = found != read.end() ? found->second.helper.get() : nullptr;
        XMLDocument* tree = colours ? colours->GetTree() : nullptr;
        if (!slide || !tree || !tree->GetRootTag()) {
            out += "  unreadable\n";
            continue;
        }
        Ref<QuvStringMap> shapes = QuvStringMap::Create();
        std::unordered_map<const Object*, AnimationShapeName> names;
        AnimationShapeMap(*slide->GetObjects(), shapes, names);
        PPTXTransitionReader::AddPPTXTransitionToSlide(*tree, *slide);
        PPTXTimingReader::SetupPPTXSlideAnimations(*tree, *slide, shapes, colours);
        out += AnimationTransitionLine(DynamicCast<Transition>(slide->GetTransition()));
        if (AnimationTimeline* main = slide->GetMainAnimationTimeline())
            out += AnimationTimelineText(*main, names, "main");
        if (const auto* triggered = slide->GetTriggeredAnimationTimelines()) {
            for (const Ref<AnimationTimeline>& timeline : *triggered) {
                auto trigger = names.find(timeline->GetTriggerObject());
                out += AnimationTimelineText(*timeline, names,
                    "trigger shape=" + (trigger != names.end() ? trigger->second.id : std::string("?")));
            }
        }
    }
    return true;
}

RefPtr<String> PartField(const char16_t* text)
{
    return String::Create(text);
}

RefPtr<String> PartId(const PPTXSlideBase& part)
{
    return String::CreateFromUTF8Lossy(std::to_string(part.GetId()));
}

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
        constexpr std::u16string_view kRelationshipType
            = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        for (uint32_t i = 0; i < presentation.GetSlideCount(); ++i) {
            PPTXSlideBase& slide = *presentation.GetSlide(i);
            RefPtr<String> layout = slide.GetRelatedPartName(*pptx, std::u16string(kRelationshipType) + u"slideLayout");
            RefPtr<String> notes = slide.GetRelatedPartName(*pptx, std::u16string(kRelationshipType) + u"notesSlide");
            lines.push_back(
                { PartField(u"slide"), slide.GetPartName(), PartId(slide), slide.GetRelationshipId(), layout, notes });
        }
    }
    bool PrintAnimations(ServiceDocument& document, const std::string&, std::string& out) const override
    {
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
        uint32_t number = 0;
        uint32_t slide = 0;
        for (const PPTXSetupShapeHelper::ReadPart& part : PPTXSetupShapeHelper::ReadSlides(*pptx, presentation)) {
            const std::string name = part.part->UTF8();
            std::string host;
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
    static const PPTXFormatPrinter kPrinter;
    return kPrinter;
}

} // namespace kelmo::tool
