#pragma once

// The string records (recType 0x0FBA) of the document, slide, tag and
// headers-and-footers records, told apart by recInstance and by the record
// that holds them. Their bodies are the string bases' (UnicodeStringRecordBase.h).

#include "Engine/PPT/UnicodeStringRecordBase.h"

namespace kelmo {

// Printable strings: header match only.
#define KELMO_PPT_PRINTABLE_STRING(Name, Instance)                                                                     \
    class Name final : public PrintableUnicodeStringRecordBase {                                                       \
    public:                                                                                                            \
        static constexpr uint16_t kRecInstance = Instance;                                                             \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : PrintableUnicodeStringRecordBase(0, Instance) { }                                                     \
    };

// Strings compared by their text.
#define KELMO_PPT_UNICODE_STRING(Name, Instance)                                                                       \
    class Name final : public UnicodeStringRecordBase {                                                                \
    public:                                                                                                            \
        static constexpr uint16_t kRecInstance = Instance;                                                             \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : UnicodeStringRecordBase(0, Instance) { }                                                              \
    };

// A named show's name; a macro an action runs.
KELMO_PPT_PRINTABLE_STRING(NamedShowNameAtom, 0)
KELMO_PPT_PRINTABLE_STRING(MacroNameAtom, 2)
// The fixed date, header and footer texts of headers and footers.
KELMO_PPT_PRINTABLE_STRING(UserDateAtom, 0)
KELMO_PPT_PRINTABLE_STRING(HeaderAtom, 1)
KELMO_PPT_PRINTABLE_STRING(FooterAtom, 2)
// A programmable tag's name and value.
KELMO_PPT_PRINTABLE_STRING(TagNameAtom, 0)
KELMO_PPT_UNICODE_STRING(TagValueAtom, 1)
// A slide's name; the design template of a master.
KELMO_PPT_UNICODE_STRING(SlideNameAtom, 3)
KELMO_PPT_UNICODE_STRING(TemplateNameAtom, 2)
// A slide library's server and address.
KELMO_PPT_PRINTABLE_STRING(ServerIdAtom, 0)
KELMO_PPT_UNICODE_STRING(SlideLibUrlAtom, 1)

#undef KELMO_PPT_PRINTABLE_STRING
#undef KELMO_PPT_UNICODE_STRING

} // namespace kelmo
