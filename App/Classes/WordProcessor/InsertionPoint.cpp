/*
 * Defines how carets and selections are made, copied and destroyed, in a place where Paragraph is
 * a complete type for the counted references they hold.
 */
#include "App/Classes/WordProcessor/InsertionPoint.h"

#include "App/Classes/WordProcessor/Paragraph.h"

namespace kelmo::wp {

InsertionPoint::InsertionPoint() noexcept = default;
InsertionPoint::InsertionPoint(const InsertionPoint& other) noexcept = default;
InsertionPoint& InsertionPoint::operator=(const InsertionPoint& other) noexcept = default;
InsertionPoint::~InsertionPoint() = default;

SelectionRange::SelectionRange() noexcept = default;
// The ends are stored as given, without being put in order, and selected starts false.
SelectionRange::SelectionRange(const InsertionPoint& start, const InsertionPoint& end) noexcept
    : ipstart(start),
      ipend(end)
{
}
SelectionRange::SelectionRange(const SelectionRange& other) noexcept = default;
SelectionRange& SelectionRange::operator=(const SelectionRange& other) noexcept = default;
SelectionRange::~SelectionRange() = default;

} // namespace kelmo::wp
