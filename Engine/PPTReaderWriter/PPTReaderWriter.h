#pragma once

// The front door of PPT decks: a compound file's bytes read into a
// presentation whose PPTInfo keeps every record read, so a save writes
// back what no edit touched. The codes a read leaves on its ErrorOb are
// the constants below; 0x8001 alone comes with a presentation.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/PPTReaderWriter/PPTRecordStreams.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelmo {

class Animation;
class AnimatedMotion;
class AnimatedPropertyBase;
class ExtTimeNodeContainer;
class KelmoObjectBase;
class KelmoPath;
class PPTTraverserImpl;
class Slide;
class SlideShowSlideInfoAtom;
class TimeBehaviorContainer;
class TimeColorBehaviorAtom;
class TimeEffectBehaviorAtom;
class TimeRotationBehaviorAtom;
class TimeScaleBehaviorAtom;
struct TimeAnimateColor;

class PPTReaderWriter final {
public:
    PPTReaderWriter() = delete;

    // Encrypted, and no password to try.
    static constexpr int32_t kErrorPasswordNeeded = 0x8000;
    // The edit chain or a persist directory could not be read whole: the
    // deck opens with what could be reached.
    static constexpr int32_t kErrorDamagedEditChain = 0x8001;
    // Encrypted, and the password is empty or wrong, or the encryption
    // session cannot be read.
    static constexpr int32_t kErrorWrongPassword = 0x8002;
    // "Current User" names neither known header token.
    static constexpr int32_t kErrorUnknownHeaderToken = 0x8003;

    // The deck's presentation, new, or null with error's code (none for a
    // file that is no PPT deck) and, when given, a one-line reason. uiInfo
    // (retained; its password opens a protected deck) may be null.
    static RefPtr<PresentationDocument> PresentationFromPPTData(
        const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason = nullptr);
    // The same from a compound file, which the presentation keeps: one
    // opened where it lies has only the streams the records and the model
    // read loaded (the others when a save copies them), so the file is not
    // held whole.
    static RefPtr<PresentationDocument> PresentationFromPPTCompoundFile(
        CompoundFile& file, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason = nullptr);
    // The host's adaptors: the same, and the same from a file's bytes
    // (null when the file cannot be read).
    static RefPtr<PresentationDocument> documentFromData(const Data* data, ErrorOb* error, OfficeUIInfo* info)
    {
        return PresentationFromPPTData(data, error, info);
    }
    static RefPtr<PresentationDocument> documentFromFile(const String* path, ErrorOb* error, OfficeUIInfo* info);

    // A new deck on its own records (PPTHelper::CreateNewPresentation),
    // clean; none when they cannot be made. The host's adaptor: document.
    static RefPtr<PresentationDocument> NewPresentationForPPT();
    static RefPtr<PresentationDocument> document() { return NewPresentationForPPT(); }

    // The PPT side of a presentation read from PPT (borrowed), or none.
    static PPTInfo* GetPPTInfo(const PresentationDocument* presentation);
    // The deck's file from its records: "PowerPoint Document" and "Current
    // User" written from them, every other stream as read, with internal
    // calls on (the previous value back on every way out). A protected deck
    // is saved under the password it was opened with, under a new session;
    // saveInfo, when given, holds the save's password instead (empty: the
    // save is plain, the protection removed) and its m_bSetCleanOnSave says
    // whether a save marks the presentation clean (always without one).
    // encryptLike, when given, is a protected deck whose password and key
    // size the save takes. Null with reason, the records and the
    // presentation's clean state as they were, for a presentation not read
    // from PPT, a damaged deck or a save that fails.
    static RefPtr<Data> PresentationToPPTData(PresentationDocument& presentation, std::string& reason,
        const OfficeUIInfo* saveInfo = nullptr, const PresentationDocument* encryptLike = nullptr);
    // The same written to stream as the compound file is laid out (the
    // file is never held whole); false with reason as above, bytes already
    // written then being the caller's to drop.
    static bool PresentationToPPTStream(PresentationDocument& presentation, BaseBinaryOutputStream& stream,
        std::string& reason, const OfficeUIInfo* saveInfo = nullptr, const PresentationDocument* encryptLike = nullptr);

    // --- Transitions and build effects (PPTAnimationReader.cpp) ---
    // The slide's transition, new, from its slide show atom.
    static void ReadTransition_(const SlideShowSlideInfoAtom& atom, Slide& slide);
    // The same for the traverser's current page when that is a slide.
    static void ReadTransition(const SlideShowSlideInfoAtom& atom, PPTTraverserImpl& traverser);
    // One animation for node when it is an effect node: on the main
    // timeline, or on its trigger shape's when it sits in an interactive
    // sequence. Nodes lacking a class, preset id, behaviour or a shape
    // target on the slide make none.
    static void ReadAnimationIfNeeded(
        const ExtTimeNodeContainer& node, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent);
    static void ReadEntanceExitAnimation(const ExtTimeNodeContainer& node, int32_t startType, int32_t presetClass,
        int32_t presetId, int32_t subtype, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent);
    static void ReadEmphasisAnimation(const ExtTimeNodeContainer& node, int32_t startType, int32_t presetClass,
        int32_t presetId, int32_t subtype, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent);
    static void ReadMotionPathAnimation(const ExtTimeNodeContainer& node, int32_t startType, int32_t presetClass,
        int32_t presetId, int32_t subtype, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent);
    static void ReadMediaCallPathAnimation(const ExtTimeNodeContainer& node, int32_t startType, int32_t presetClass,
        int32_t presetId, int32_t subtype, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent);

    // The common part of node's first behaviour child, or null (borrowed).
    static const TimeBehaviorContainer* GetTimeBehaviorContainer(const ExtTimeNodeContainer& node);
    // The slide's shape or group behaviour targets, or null for a sound or
    // a shape id not on the slide.
    static KelmoObjectBase* GetAnimatedShape(const TimeBehaviorContainer* behavior, PPTTraverserImpl& traverser);
    // The atom of node's first behaviour child of that kind, or null.
    static const TimeColorBehaviorAtom* GetTimeColorBehaviorAtom(const ExtTimeNodeContainer& node);
    static const TimeScaleBehaviorAtom* GetTimeScaleBehaviorAtom(const ExtTimeNodeContainer& node);
    static const TimeRotationBehaviorAtom* GetTimeRotationBehaviorAtom(const ExtTimeNodeContainer& node);
    static const TimeEffectBehaviorAtom* GetTimeEffectBehaviorAtom(const ExtTimeNodeContainer& node);
    // The "opacity" value of node's effect behaviour: 0 when no entry
    // names one, none when the value is no finite number from 0 to 1.
    static std::optional<double> GetOpacityValue(const ExtTimeNodeContainer& node);
    // The duration every effect under parent gets: the longest begin delay
    // plus duration among its children's children, in 64 bits, indefinite
    // delays adding nothing; kNoDuration when none is known.
    static constexpr uint32_t kNoDuration = 0xFFFFFFFF;
    static uint32_t GetAnimationTime(const ExtTimeNodeContainer& parent);
    // The same over one effect's own behaviour nodes: the time it gets.
    static uint32_t GetEffectTime(const ExtTimeNodeContainer& effect);
    // node's motion path, or null without one.
    static RefPtr<KelmoPath> GetAnimationPath(const ExtTimeNodeContainer& node);
    // A behaviour colour as an engine colour; 0 for a kind it is not.
    static uint32_t GetColor(const PPTTraverserImpl& traverser, const TimeAnimateColor& color);
    // A text range target: by paragraph where traverser knows shape's text
    // and the range spans whole paragraphs of it, else by character.
    static void ReadAnimatedTextInfoAndSetAnimatedProperty(RefPtr<AnimatedPropertyBase> property,
        const TimeBehaviorContainer& behavior, Animation& animation, const PPTTraverserImpl* traverser = nullptr,
        const KelmoObjectBase* shape = nullptr);
    static void SetAnimatedMotionArguments(const ExtTimeNodeContainer& node, AnimatedMotion& motion);

private:
    // Both saves: protection chosen, internal calls on, clean state set.
    static bool SavePresentation(PresentationDocument& presentation, std::string& reason, const OfficeUIInfo* saveInfo,
        const PresentationDocument* encryptLike,
        const std::function<bool(PPTRecordStreams&, CompoundFile&, const PPTRecordStreams::SaveProtection&)>& save);
};

} // namespace kelmo
