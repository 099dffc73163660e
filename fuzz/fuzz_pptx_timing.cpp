// A slide part's transition and timing tree over arbitrary bytes: the
// transition read, every effect node the walk reaches turned into an
// animation (targets among four shapes of ids 1 to 4, colours without a
// theme), every property and motion path asked for; the bytes are also
// read as a motion-path text.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/PPTXReaderWriter/PPTXTimingReader.h"
#include "Engine/PPTXReaderWriter/PPTXTransitionReader.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kelmo;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Checks one timeline, main or triggered: each animation must have a shape and stay within the
// effect ranges, whatever numbers the XML held.
void Visit(const AnimationTimeline& timeline)
{
    for (const Ref<Animation>& animation : timeline.GetAnimations()) {
        Check(animation->GetAnimatedShape() != nullptr);
        Check(animation->GetEffectType() >= 0 && animation->GetEffectType() <= 135);
        Check(animation->GetEffectGroupType() >= 0 && animation->GetEffectGroupType() <= 5);
        AnimatedPropertyBase* property = animation->GetAnimatedProperty();
        // An animation without a property is allowed; only the checks on the property are skipped.
        if (!property)
            continue;
        property->GetTextAnimationRangeEnd();
        if (auto* motion = DynamicCast<AnimatedMotion>(property)) {
            // A motion may have no path. One that has is held to the same point limit as the path
            // read straight from the input.
            if (KelmoPath* path = motion->GetPath())
                Check(path->GetPathPointCount() <= OfficeBinaryReaderWriter::kMaxPathCommands);
        }
        // The lowest byte must be full: 0x336699FF passes, 0x33669900 aborts.
        if (auto* colour = DynamicCast<AnimatedColor>(property))
            Check((colour->GetToColor_() & 0xFF) == 0xFF);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Widens each byte to one UTF-16 unit without decoding, so 0x4D becomes "M". This runs before
    // the XML parse, so input that is no XML still reaches the path reader.
    std::u16string text(data, data + size);
    Ref<KelmoPath> path = OfficeDocumentHelper::ReadAndCreatePath(text);
    Check(path->GetPathPointCount() <= OfficeBinaryReaderWriter::kMaxPathCommands);

    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> part = XMLHelper::ParseXMLData(data, size, options);
    if (!part || !part->GetRootTag())
        return 0;
    Ref<PresentationDocument> document = PresentationDocument::Create();
    Ref<Slide> slide = Slide::Create(document.get());
    // Maps id texts to rectangles on the slide. It must be filled before the animations are set
    // up, as their targets are looked up in it. The keys are literals, so their views stay valid.
    Ref<QuvStringMap> shapes = QuvStringMap::Create();
    for (const char16_t* id : { u"1", u"2", u"3", u"4" })
        shapes->AddLiteral(std::u16string_view(id), slide->NewRectangle_(KSTR("rect"), 0, 0, 1, 1));
    PPTXTransitionReader::AddPPTXTransitionToSlide(*part, *slide);
    // A slide left without a transition fails the cast and skips the range check.
    if (auto* transition = DynamicCast<Transition>(slide->GetTransition()))
        Check(transition->GetEffect() >= 0 && transition->GetEffect() <= 46);
    PPTXTimingReader::SetupPPTXSlideAnimations(*part, *slide, shapes, nullptr);
    if (AnimationTimeline* main = slide->GetMainAnimationTimeline())
        Visit(*main);
    // The list may be null. A triggered timeline must also have the object that starts it, which
    // is not asked of the main one.
    if (const auto* triggered = slide->GetTriggeredAnimationTimelines()) {
        for (const Ref<AnimationTimeline>& timeline : *triggered) {
            Check(timeline->GetTriggerObject() != nullptr);
            Visit(*timeline);
        }
    }
    return 0;
}
