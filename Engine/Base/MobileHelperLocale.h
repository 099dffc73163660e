#pragma once

namespace kelmo {

// Placeholder until this share of MobileHelper is built.
class MobileHelperLocale {
};

} // namespace kelmo
