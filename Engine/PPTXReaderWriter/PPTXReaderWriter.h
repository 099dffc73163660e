#pragma once

// The reading half of the PPTX reader/writer: bytes (plain or encrypted)
// into a presentation whose backing is the package. Masters with their
// layouts, slides in the order of the presentation's slide list, each
// page's background, shapes and (for slides) hidden flag and notes page.
// Reading changes nothing in the package: a save right after the read
// writes every part with the bytes it was read with.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class PPTXReaderWriter final {
public:
    PPTXReaderWriter() = delete;

    // Empty bytes give none and leave the error alone. A protected package
    // is checked before a password is asked for (0x8001 for a compound file
    // that holds no readable encryption, 0x8003 for one not handled), then
    // needs the info's password (0x8000) and the right one (0x8002). Any
    // other failure gives none without a code.
    static RefPtr<PresentationDocument> PresentationFromPPTXData(
        const Data* data, ErrorOb* error, PresentationUIInfo* info);
    // The presentation of a package that was read; never fails by itself.
    static Ref<PresentationDocument> PresentationFromPPTXDocument(PPTXDocument& package);
    // For a deck that is only drawn from now on (never edited or saved):
    // the parts' trees, and the tags its objects and text fields hold in
    // them, are let go, so drawing does not keep every slide's XML beside
    // the model. A part asked for again is parsed again.
    static void ForgetPartTrees(PresentationDocument& presentation);
    // The package behind a presentation read here, borrowed; null otherwise.
    static PPTXDocument* GetPPTXDocument(const PresentationDocument* presentation);

    // ---- Saving ----
    // The package behind the presentation, with every edit already written
    // into it: plain for a plain source (whatever password the info holds),
    // encrypted again with the source's own encryption and the info's
    // password for a protected one. A presentation without a package is
    // refused (kErrorMessage with the reason): its pages have no parts to
    // write. Bytes mark the presentation clean unless the info says not to;
    // no bytes leave it as it was.
    static RefPtr<Data> PresentationToPPTXData(
        PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* info);
    // A missing password gives 0x8000, another one than the source's 0x8002.
    static RefPtr<Data> PresentationToEncryptedPPTXData(
        PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* info);

    // ---- New presentations and standard layouts ----
    // A new presentation on a new package: one master with the layouts 19,
    // 10, 22 and 0 (in that order) and one slide on the title-slide layout.
    static Ref<PresentationDocument> NewPresentationForPPTX();
    // A standard layout of the type under the master (a page read from or
    // made in this package): its part, then the model layout filled from it.
    // Borrowed (the master owns it); null when no part could be made.
    static LayoutSlide* CreateStandardLayout(PPTXDocument& package, MasterSlide& master, int32_t type);
    // A notes page (or, with master, notes master page) made after the open
    // filled from its new part as the reader fills one: its shapes, with
    // placeholders tied to its parent page's.
    static void ReadNotesPagePart(PPTXDocument& package, PPTXSlideBase& part, SlideBase& page, bool master);
    // A layout page filled from its part as the reader fills one: background,
    // shapes, placeholders tied to its master page's.
    static void SetupLayoutSlideFromPPTXSlideLayout(PPTXDocument& package, PPTXSlideBase& part, LayoutSlide& layout);
    // A slide page of the list filled from its part as the reader fills
    // one: under the model layout of the part's layout, its background,
    // shapes, transition and builds, and its notes page under the notes
    // master the model holds for the notes part's.
    static void ReadSlidePart(PPTXDocument& package, PPTXSlideBase& part, Slide& slide);
    // One drawing object of the slide's part (element, in its shape tree)
    // read as the reader reads it and added at the end of the slide's
    // objects, the model's alone; none when the element makes nothing.
    static KelmoObjectBase* ReadSlideObject(PPTXDocument& package, PPTXSlideBase& part, Slide& slide, XMLTag& element);

    // ---- Presentation part values ----
    // "cx" and "cy" of "p:sldSz" in inches; false (sizes untouched) when
    // either is missing, not a whole number, or outside 914,400 to
    // 51,206,400 EMU.
    static bool SlideSizeFromStrings(const String* cx, const String* cy, double* width, double* height);
    // A slide root's "show": shown unless "0", "no", "false", "f" or "off"
    // in any case; a missing attribute shows.
    static bool IsShownFromString(const String* show);

    // ---- Layouts ----
    // The "name" of the root's "p:cSld"; "Custom Layout" without one; null
    // without "p:cSld".
    static RefPtr<String> GetSlideName(const XMLDocument* tree);
    // The layout "type" value's engine type; without one, 9 for no name,
    // else the name's.
    static int32_t GetSlideLayoutType(const String* type, const String* name);
    // A layout name's engine type, case ignored: the standard layouts'
    // localised names and a few other known names; 9 otherwise.
    static int32_t GetSlideLayoutTypeFromName(const String* name);

    // ---- Fields ----
    // "slidenum" 1, "datetime" 2, "datetime1"..."datetime13" 3-15, else 0.
    static int GetFieldTypeFromFieldTypeName(std::u16string_view name);
    // "en-GB" 1 (UK forms), "en-US" 2 (US forms), else 0.
    static int GetLanguageCodeFromLanguageName(std::u16string_view name);
    // The text a date or time field shows at the moment now (local fields);
    // null for a language code or field type without a form.
    static RefPtr<String> GetDateTimeStringFromFieldTypeAndLanguageCode(
        int fieldType, int languageCode, const DateComponents& now);
    // The moment fields are computed for: Foundation's clock in the
    // device's zone.
    static DateComponents CurrentFieldMoment();
};

} // namespace kelmo
