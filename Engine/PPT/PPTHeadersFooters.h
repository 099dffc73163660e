#pragma once

// Headers and footers: the document's defaults for slides (recInstance 3)
// and for notes and handouts (4), and one slide's or master's own (0). Each
// holds the atom with the date format and the flags that switch each
// element on, then optional strings in a fixed order: the fixed date, the
// header (notes only) and the footer. Also the colour schemes of slides and
// masters. A record inside a container that it does not take stays its
// trailing record, so it never moves out of the container on a save.

#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PPTStringRecords.h"
#include "Engine/PPT/PPTStructures.h"

#include <vector>

namespace kelmo {

class HeadersFootersAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FDA;
    static Ref<HeadersFootersAtom> Create() { return adoptRef(new HeadersFootersAtom()); }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "HeadersFootersAtom"; }
    // The six flags as "date today user number header footer", 0 or 1.
    void DescribeFields(std::string& fields) const override;

    int16_t formatId = 0;
    bool fHasDate = false;
    bool fHasTodayDate = false;
    bool fHasUserDate = false;
    bool fHasSlideNumber = false;
    bool fHasHeader = false;
    bool fHasFooter = false;
    // Bits 6-15 as read.
    uint16_t reservedFlags = 0;

private:
    HeadersFootersAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4; }
};

class HeadersFootersContainerBase : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FD9;
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    // Headers and the atom; each string absent from both or matching.
    bool Match(const PPTRecordBase* other) const override;
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override;

    Ref<HeadersFootersAtom> hfAtom = HeadersFootersAtom::Create();
    RefPtr<UserDateAtom> userDateAtom;
    RefPtr<FooterAtom> footerAtom;

protected:
    HeadersFootersContainerBase(uint16_t instance, bool hasHeader)
        : PPTRecordBase(0xF, instance, kRecType),
          m_bHasHeader(hasHeader)
    {
    }
    // The header string, for the notes container only.
    RefPtr<HeaderAtom> m_pHeaderAtom;

private:
    bool m_bHasHeader;
};

class SlideHeadersFootersContainer final : public HeadersFootersContainerBase {
public:
    static constexpr uint16_t kRecInstance = 3;
    static Ref<SlideHeadersFootersContainer> Create() { return adoptRef(new SlideHeadersFootersContainer()); }
    const char* GetClassName() const override { return "SlideHeadersFootersContainer"; }

private:
    SlideHeadersFootersContainer() : HeadersFootersContainerBase(kRecInstance, false) { }
};

class NotesHeadersFootersContainer final : public HeadersFootersContainerBase {
public:
    static constexpr uint16_t kRecInstance = 4;
    static Ref<NotesHeadersFootersContainer> Create() { return adoptRef(new NotesHeadersFootersContainer()); }
    const char* GetClassName() const override { return "NotesHeadersFootersContainer"; }
    HeaderAtom* GetHeaderAtom() const noexcept { return m_pHeaderAtom.get(); }
    void SetHeaderAtom(RefPtr<HeaderAtom> atom) { m_pHeaderAtom = std::move(atom); }

private:
    NotesHeadersFootersContainer() : HeadersFootersContainerBase(kRecInstance, true) { }
};

// One slide's or master's own; compared by header only.
class PerSlideHeadersFootersContainer final : public HeadersFootersContainerBase {
public:
    static Ref<PerSlideHeadersFootersContainer> Create() { return adoptRef(new PerSlideHeadersFootersContainer()); }
    bool Match(const PPTRecordBase* other) const override { return PPTRecordBase::Match(other); }
    const char* GetClassName() const override { return "PerSlideHeadersFootersContainer"; }

private:
    PerSlideHeadersFootersContainer() : HeadersFootersContainerBase(0, false) { }
};

// Eight colours: background, text and lines, shadows, title text, fills,
// accent, accent and hyperlink, accent and followed hyperlink.
class ColorSchemeAtomBase : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x07F0;
    static constexpr uint32_t kColorCount = 8;
    void AddColor(uint8_t red, uint8_t green, uint8_t blue);
    // Headers, then the eight colours; fewer than eight on either side
    // match only an equal list.
    bool Match(const PPTRecordBase* other) const override;

    std::vector<ColorStruct> rgSchemeColor;

protected:
    explicit ColorSchemeAtomBase(uint16_t instance) : ClosedLayoutRecordBase(0, instance, kRecType) { }
    // A read replaces the colours held: the scheme stands for its record.
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    // Fails with fewer than eight colours.
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4 * kColorCount; }
};

class SlideSchemeColorSchemeAtom final : public ColorSchemeAtomBase {
public:
    static constexpr uint16_t kRecInstance = 1;
    static Ref<SlideSchemeColorSchemeAtom> Create() { return adoptRef(new SlideSchemeColorSchemeAtom()); }
    const char* GetClassName() const override { return "SlideSchemeColorSchemeAtom"; }

private:
    SlideSchemeColorSchemeAtom() : ColorSchemeAtomBase(kRecInstance) { }
};

class SchemeListElementColorSchemeAtom final : public ColorSchemeAtomBase {
public:
    static constexpr uint16_t kRecInstance = 6;
    static Ref<SchemeListElementColorSchemeAtom> Create() { return adoptRef(new SchemeListElementColorSchemeAtom()); }
    const char* GetClassName() const override { return "SchemeListElementColorSchemeAtom"; }

private:
    SchemeListElementColorSchemeAtom() : ColorSchemeAtomBase(kRecInstance) { }
};

} // namespace kelmo
