/*
 * Models the slide show records of a PowerPoint binary file as reference-counted objects that are
 * filled from a stream and can write themselves back. Atoms supply ReadFields, WriteFields and a
 * field length, while containers hold child records, override ReadBody and WriteBody, and list
 * their children through CollectChildren. Bits and bytes without a named meaning are held beside
 * the decoded fields, so that a record can be written again with them. Click and mouse-over
 * actions share one container body, and the instance number in the record header decides which of
 * the two classes is built.
 */
#pragma once

// How the presentation is shown: the document's slide show settings, the
// named shows, a slide's transition and advance settings, and the actions
// of a mouse click or mouse-over.

#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PPTStringRecords.h"
#include "Engine/PPT/PPTStructures.h"

#include <array>
#include <vector>

namespace kelmo {

// The 80 bytes are penColor 4, restartTime 4, startSlide and endSlide 2 each, namedShow 64, the
// flag word 2 and the unused word 2. GetFieldsLength returns the sum as a constant, so a change to
// what is read or written must change it too.
class SlideShowDocInfoAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0401;
    static Ref<SlideShowDocInfoAtom> Create() { return adoptRef(new SlideShowDocInfoAtom()); }
    const char* GetClassName() const override { return "SlideShowDocInfoAtom"; }

    ColorIndexStruct penColor;
    int32_t restartTime = 0;
    int16_t startSlide = 0;
    int16_t endSlide = 0;
    // 32 UTF-16 code units, unused ones 0.
    std::array<char16_t, 32> namedShow {};
    // The nine bools stand for bits 0 to 8 of one 16-bit word, and reservedFlags has the other
    // seven (9 + 7 = 16). Both parts are needed to rebuild the word.
    bool fAutoAdvance = false;
    bool fWillSkipBuilds = false;
    // The slide range and the named show have a flag each, and these plain fields do not stop a
    // caller from setting both.
    bool fUseSlideRange = false;
    bool fDocUseNamedShow = false;
    bool fBrowseMode = false;
    bool fKioskMode = false;
    bool fWillSkipNarration = false;
    bool fLoopContinuously = false;
    bool fHideScrollBar = false;
    // The flags' bits 9-15 and the unused word, as read.
    uint16_t reservedFlags = 0;
    uint16_t unused = 0;

private:
    SlideShowDocInfoAtom() : ClosedLayoutRecordBase(1, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 80; }
};

// A bare array of 4-byte slide references. No count is stored with it, so the number of slides
// follows from the record's length.
class NamedShowSlidesAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0412;
    static Ref<NamedShowSlidesAtom> Create() { return adoptRef(new NamedShowSlidesAtom()); }
    const char* GetClassName() const override { return "NamedShowSlidesAtom"; }

    // Order is kept, and a repeated id is not rejected here.
    std::vector<uint32_t> rgSlideIdRef;

private:
    NamedShowSlidesAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    // Computed from the vector at each call, so it follows edits: three slides give 12 bytes, an
    // empty show gives 0.
    uint32_t GetFieldsLength() override { return 4 * static_cast<uint32_t>(rgSlideIdRef.size()); }
};

class NamedShowContainer final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0411;
    static Ref<NamedShowContainer> Create() { return adoptRef(new NamedShowContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    const char* GetClassName() const override { return "NamedShowContainer"; }
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override;

    // Created together with the container and never null, whereas namedShowSlidesAtom is null
    // until one is read or set and must be tested before use.
    Ref<NamedShowNameAtom> namedShowNameAtom = NamedShowNameAtom::Create();
    RefPtr<NamedShowSlidesAtom> namedShowSlidesAtom;

private:
    NamedShowContainer() : PPTRecordBase(0xF, 0, kRecType) { }
};

class NamedShowsContainer final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0410;
    static Ref<NamedShowsContainer> Create() { return adoptRef(new NamedShowsContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    const char* GetClassName() const override { return "NamedShowsContainer"; }
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override;

    // May be empty, but an entry is never null, because Ref always refers to an object.
    std::vector<Ref<NamedShowContainer>> rgNamedShow;

private:
    NamedShowsContainer() : PPTRecordBase(0xF, 0, kRecType) { }
};

// The 16 bytes are slideTime 4, soundIdRef 4, effectDirection 1, effectType 1, the flag word 2,
// speed 1 and the unused bytes 3.
class SlideShowSlideInfoAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x03F9;
    static Ref<SlideShowSlideInfoAtom> Create() { return adoptRef(new SlideShowSlideInfoAtom()); }
    const char* GetClassName() const override { return "SlideShowSlideInfoAtom"; }
    // Assigns to the string, so text already in it is lost. The hidden flag is the one field
    // reported.
    void DescribeFields(std::string& fields) const override { fields = fHidden ? "hidden=1" : "hidden=0"; }

    int32_t slideTime = 0;
    uint32_t soundIdRef = 0;
    uint8_t effectDirection = 0;
    uint8_t effectType = 0;
    // Seven bools come out of one 16-bit word; its nine other bits stay in reservedFlags and have
    // to be merged back in when the word is written.
    bool fManualAdvance = false;
    bool fHidden = false;
    bool fSound = false;
    bool fLoopSound = false;
    bool fStopSound = false;
    bool fAutoAdvance = false;
    bool fCursorVisible = false;
    uint8_t speed = 0;
    // The flags' other bits and the three unused bytes, as read.
    uint16_t reservedFlags = 0;
    uint8_t unused1 = 0;
    uint16_t unused2 = 0;

private:
    SlideShowSlideInfoAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 16; }
};

// The 16 bytes are the two 4-byte references, one byte each for action, oleVerb, jump, the flags
// and hyperlinkType, and 3 unused bytes: 8 + 5 + 3.
class InteractiveInfoAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FF3;
    static Ref<InteractiveInfoAtom> Create() { return adoptRef(new InteractiveInfoAtom()); }
    const char* GetClassName() const override { return "InteractiveInfoAtom"; }

    uint32_t soundIdRef = 0;
    uint32_t exHyperlinkIdRef = 0;
    // One byte each in the file.
    int32_t action = 0;
    // Wider in memory than in the file, so a value must fit one byte to survive writing: 300 is
    // 0x12C, and a byte has room for 0x2C alone.
    int32_t oleVerb = 0;
    int32_t jump = 0;
    // Four bools share one byte with the four bits left in reservedFlags.
    bool fAnimated = false;
    bool fStopSound = false;
    bool fCustomShowReturn = false;
    bool fVisited = false;
    int32_t hyperlinkType = 0;
    uint8_t reservedFlags = 0;
    uint8_t unused1 = 0;
    uint16_t unused2 = 0;

private:
    InteractiveInfoAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 16; }
};

// The mouse-click (recInstance 0) and mouse-over (1) actions: the atom and
// an optional macro name.
class InteractiveInfoContainerBase : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FF2;
    // Reading, writing and length are the same for both kinds of action; the subclasses add a
    // class name and an instance number.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override;

    Ref<InteractiveInfoAtom> interactiveInfoAtom = InteractiveInfoAtom::Create();
    // Null when the action names no macro, so test it before use.
    RefPtr<MacroNameAtom> macroNameAtom;

protected:
    // Both kinds carry record type 0x0FF2, which leaves the instance as the part of the header
    // that tells them apart.
    explicit InteractiveInfoContainerBase(uint16_t instance) : PPTRecordBase(0xF, instance, kRecType) { }
};

class MouseClickInteractiveInfoContainer final : public InteractiveInfoContainerBase {
public:
    static Ref<MouseClickInteractiveInfoContainer> Create()
    {
        return adoptRef(new MouseClickInteractiveInfoContainer());
    }
    const char* GetClassName() const override { return "MouseClickInteractiveInfoContainer"; }

private:
    MouseClickInteractiveInfoContainer() : InteractiveInfoContainerBase(0) { }
};

class MouseOverInteractiveInfoContainer final : public InteractiveInfoContainerBase {
public:
    static Ref<MouseOverInteractiveInfoContainer> Create() { return adoptRef(new MouseOverInteractiveInfoContainer()); }
    const char* GetClassName() const override { return "MouseOverInteractiveInfoContainer"; }

private:
    MouseOverInteractiveInfoContainer() : InteractiveInfoContainerBase(1) { }
};

// recInstance 0: mouse click, 1: mouse-over; any other fails.
class InteractiveInfoInstance final : public VariableTypePPTRecord {
public:
    static Ref<InteractiveInfoInstance> Create() { return adoptRef(new InteractiveInfoInstance()); }
    // Chooses from the instance in the record header, so the header has to be read first. The type
    // cannot decide, being the same for both classes.
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*) override;
    const char* GetClassName() const override { return "InteractiveInfoInstance"; }

private:
    InteractiveInfoInstance() = default;
};

} // namespace kelmo
