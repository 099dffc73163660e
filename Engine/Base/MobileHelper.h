#pragma once

// MobileHelper: the engine's runtime, a class of class operations used as a
// namespace by every subsystem. Its operations are grouped by area, one
// header per area; this class gathers them so every caller writes
// MobileHelper::Operation.

#include "MobileHelperArrays.h"
#include "MobileHelperBinary.h"
#include "MobileHelperCrypto.h"
#include "MobileHelperCurrency.h"
#include "MobileHelperDates.h"
#include "MobileHelperFiles.h"
#include "MobileHelperLocale.h"
#include "MobileHelperMaths.h"
#include "MobileHelperStrings.h"

namespace kelmo {

class MobileHelper final
    : public MobileHelperStrings
    , public MobileHelperArrays
    , public MobileHelperLocale
    , public MobileHelperCurrency
    , public MobileHelperDates
    , public MobileHelperMaths
    , public MobileHelperBinary
    , public MobileHelperCrypto
    , public MobileHelperFiles {
public:
    MobileHelper() = delete;
};

} // namespace kelmo
