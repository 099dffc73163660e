/*
 * Splits the inherited path list into body paths and, for the presets named here, a separate
 * leader line, rerunning the split in both getters so neither depends on the other being called
 * first.
 */
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"

#include "Platform/Foundation/Unicode.h"

#include <string_view>

namespace kelmo {

bool KelmoCallout::IsLineCalloutPreset(const String* presetName)
{
    static constexpr std::u16string_view kLineCallouts[] = {
        u"borderCallout1",
        u"borderCallout2",
        u"borderCallout3",
        u"accentBorderCallout1",
        u"accentBorderCallout2",
        u"accentBorderCallout3",
        u"accentCallout1",
        u"accentCallout2",
        u"accentCallout3",
        u"callout1",
        u"callout2",
        u"callout3",
    };
    if (!presetName)
        return false;
    for (std::u16string_view name : kLineCallouts) {
        if (Unicode::EqualsIgnoringCase(presetName->View(), name))
            return true;
    }
    return false;
}

void KelmoCallout::SetCalloutPaths_()
{
    MutableArray* paths = KelmoComplexShapeWithLine::GetPaths();
    if (!m_pCalloutPaths)
        m_pCalloutPaths = MutableArray::Create(paths->Count());
    // The list is refilled, not replaced, so a pointer from an earlier GetPaths call sees the new
    // paths.
    m_pCalloutPaths->RemoveAll();
    for (const RefPtr<Object>& element : paths->Elements())
        m_pCalloutPaths->Add(element.get());
    if (IsLineCalloutPreset(GetPresetShapeType())) {
        m_pLinePath = nullptr;
        if (m_pCalloutPaths->Count()) {
            // Taking from this copy leaves the inherited array whole, so the next call finds the
            // leader line last again.
            RefPtr<Object> last = m_pCalloutPaths->Take(m_pCalloutPaths->Count() - 1);
            m_pLinePath = DynamicCast<KelmoPath>(std::move(last));
        }
    }
}

MutableArray* KelmoCallout::GetPaths()
{
    SetCalloutPaths_();
    return m_pCalloutPaths.get();
}

KelmoPath* KelmoCallout::GetLinePath()
{
    SetCalloutPaths_();
    return m_pLinePath.get();
}

} // namespace kelmo
