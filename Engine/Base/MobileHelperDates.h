#pragma once

namespace kelmo {

// Placeholder until this share of MobileHelper is built.
class MobileHelperDates {
};

} // namespace kelmo
