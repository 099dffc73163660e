#pragma once

// A cell's (or a sheet shape's) hyperlink: besides a web link (type 1), a
// place in this workbook (type 9, a reference) or a defined name (type 10).
// The XLSX reader makes type 9 when the link's location parses as a
// reference and type 10 with the location as the name otherwise.

#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Engine/SpreadsheetBase/SpreadsheetReference.h"

namespace kelmo {

class SpreadsheetHyperlink final : public KelmoHyperlink {
public:
    enum : int32_t { kTypePlaceInWorkbook = 9, kTypeDefinedName = 10 };

    // Both destinations none.
    static Ref<SpreadsheetHyperlink> Create() { return adoptRef(new SpreadsheetHyperlink()); }

    // The destination reference, borrowed.
    SpreadsheetReference* GetCell() const override { return m_destinationReference.get(); }
    // Keeps a reference to it (none clears).
    void SetCell(SpreadsheetReference* reference) { m_destinationReference = reference; }
    String* GetDefinedName() const override { return m_definedName.get(); }
    // Keeps a copy (none stays none).
    void SetDefinedName(const String* name) { m_definedName = CopyOrNone(name); }

    // A new hyperlink owned by the caller: the base's members (type, and the
    // URL of a web link, never the screen tip), then the destination of its
    // type, copied: the name for type 10, a clone of the reference for 9.
    Ref<SpreadsheetHyperlink> Clone() const;

    // The hyperlink a file's link element gives: an external target makes a
    // web link (with "#" and the location appended when a location is also
    // given); otherwise a location that parses as a reference makes type 9,
    // any other location type 10 with it as the name. None when there is
    // neither target nor location. The tooltip becomes the screen tip.
    static RefPtr<SpreadsheetHyperlink> CreateFromTarget(
        const String* target, const String* location, const String* tooltip);

private:
    SpreadsheetHyperlink() = default;

    RefPtr<SpreadsheetReference> m_destinationReference;
    RefPtr<String> m_definedName;
};

} // namespace kelmo
