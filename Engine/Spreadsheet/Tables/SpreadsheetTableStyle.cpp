/*
 * Collects a table style's elements and, as each is added, copies the stripe sizes out of the
 * element types that carry them.
 */
#include "Engine/Spreadsheet/Tables/SpreadsheetTableStyle.h"

#include <algorithm>

namespace kelmo {

void SpreadsheetTableStyle::AddTableStyleElement(SpreadsheetTableStyleElement* element)
{
    if (!element)
        return;
    m_SpreadsheetTableStyleElements.push_back(element);
    // When a type is added twice, the later element's size stands, though both stay listed.
    switch (element->GetStyleType()) {
    case 3:
        m_uiFirstColumnStripeSize = element->GetSize();
        break;
    case 4:
        m_uiSecondColumnStripeSize = element->GetSize();
        break;
    case 5:
        m_uiFirstRowStripeSize = element->GetSize();
        break;
    case 6:
        m_uiSecondRowStripeSize = element->GetSize();
        break;
    default:
        break;
    }
}

void SpreadsheetTableStyle::SortTableStyleElements()
{
    // Highest type first; the stable sort keeps elements of equal type in the order they were
    // added.
    std::stable_sort(m_SpreadsheetTableStyleElements.begin(), m_SpreadsheetTableStyleElements.end(),
        [](const auto& a, const auto& b) { return a->GetStyleType() > b->GetStyleType(); });
}

} // namespace kelmo
