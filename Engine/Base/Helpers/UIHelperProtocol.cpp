/*
 * Answers the digit width and line height of a font from a fixed table or, failing that, from the
 * font's size. The table is filled during construction, and look-ups scan it in order. The result
 * tells a table hit from an estimate, so a caller can get filled outputs together with false.
 */
#include "Engine/Base/Helpers/UIHelperProtocol.h"

#include "Platform/Foundation/String.h"

namespace kelmo {

bool UIHelperProtocol::GetDigitExtent(FontDescription*, double*, double*)
{
    return false;
}

void TestUIHelperProtocol::init()
{
    // The array must exist before SetupFDSizes adds to it; 14 is the number of rows there.
    m_pFDSizes = MutableArray::Create(14);
    SetupFDSizes();
}

void TestUIHelperProtocol::SetupFDSizes()
{
    struct Row {
        String* name;
        double size;
        double width;
        double height;
    };
    // Digit width and line height of common spreadsheet fonts, none bold.
    const Row rows[] = {
        { KSTR("Arial"), 11, 6, 14 },
        { KSTR("Arial"), 10, 6, 13 },
        { KSTR("Calibri"), 12, 6, 16 },
        { KSTR("Calibri"), 11, 6, 15 },
        { KSTR("Calibri"), 10, 5, 14 },
        { KSTR("Calibri"), 9, 5, 12 },
        { KSTR("Cambria"), 11, 6, 14 },
        { KSTR("Franklin Gothic Medium"), 9, 6, 11 },
        { KSTR("Helvetica"), 10, 6, 12 },
        { KSTR("Bookman Old Style"), 10, 7, 12 },
        { KSTR("Segoe UI Light"), 10, 7, 13 },
        { KSTR("Century Gothic"), 12, 7, 16 },
        { KSTR("Rockwell"), 10, 6, 12 },
        { KSTR("Segoe Print"), 11, 8, 15 },
    };
    for (const Row& row : rows)
        m_pFDSizes->Add(RefPtr<Object>(
            FontDescriptionSize::Create(FontDescription::Create(row.name, row.size, false), row.width, row.height)));
}

FontDescriptionSize* TestUIHelperProtocol::LookupFDSize(const FontDescription* description) const
{
    if (!description)
        return nullptr;
    for (const RefPtr<Object>& element : m_pFDSizes->Elements()) {
        // An element of another type casts to null and is passed over.
        auto* entry = DynamicCast<FontDescriptionSize>(element.get());
        if (entry && entry->get_pFD()->Match(description))
            return entry;
    }
    return nullptr;
}

bool TestUIHelperProtocol::GetDigitExtent(FontDescription* description, double* width, double* height)
{
    if (!description)
        return false;
    if (FontDescriptionSize* entry = LookupFDSize(description)) {
        if (width)
            *width = entry->get_dWidth();
        if (height)
            *height = entry->get_dHeight();
        return true;
    }
    // A size of 20 with no table entry gives a width of 10 and a height of 23. The outputs are
    // filled although the answer is false, unlike the null description above, which leaves them
    // alone.
    if (width)
        *width = description->get_dSize() * 0.5;
    if (height)
        *height = description->get_dSize() + 3;
    return false;
}

} // namespace kelmo
