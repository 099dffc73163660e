/*
 * Writes an entry's name into its fixed array of units and reads or compares it from there.
 */
#include "Engine/Base/CompoundFile/DirectoryEntry.h"

#include "Platform/Foundation/Unicode.h"

#include <algorithm>

namespace kelmo {

void DirectoryEntry::SetName(const String* name)
{
    // Clearing the whole array terminates the new name and removes what a longer earlier one left
    // behind.
    std::fill(std::begin(m_pEntry._ab), std::end(m_pEntry._ab), u'\0');
    std::u16string_view units = name ? name->View() : std::u16string_view();
    if (units.size() > CompoundFileFormat::kMaxNameUnits)
        units = units.substr(0, CompoundFileFormat::kMaxNameUnits);
    std::copy(units.begin(), units.end(), m_pEntry._ab);
    // A four-unit name gives 10 bytes; a null or empty one gives 2.
    m_pEntry._cb = static_cast<uint16_t>(2 * units.size() + 2);
}

std::u16string_view DirectoryEntry::NameView() const
{
    size_t length = 0;
    // The bound is tested before the unit is read, so an array with no zero unit ends at its size.
    while (length < std::size(m_pEntry._ab) && m_pEntry._ab[length])
        ++length;
    return std::u16string_view(m_pEntry._ab, length);
}

Ref<String> DirectoryEntry::GetPath() const
{
    return String::Create(NameView());
}

bool DirectoryEntry::Match(const String* name) const
{
    return Unicode::EqualsIgnoringCase(NameView(), name ? name->View() : std::u16string_view());
}

} // namespace kelmo
