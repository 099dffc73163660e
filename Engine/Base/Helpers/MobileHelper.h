#pragma once

// MobileHelper: the engine's runtime, a class of class operations used as a
// namespace by every subsystem. Its operations are grouped by area, one
// header per area; this class gathers them so every caller writes
// MobileHelper::Operation.

#include "Engine/Base/Helpers/MobileHelperArrays.h"
#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Crypto/MobileHelperCrypto.h"
#include "Engine/Base/Helpers/MobileHelperCurrency.h"
#include "Engine/Base/Helpers/MobileHelperDates.h"
#include "Engine/Base/Helpers/MobileHelperFiles.h"
#include "Engine/Base/Helpers/MobileHelperLocale.h"
#include "Engine/Base/Helpers/MobileHelperMaths.h"
#include "Engine/Base/Helpers/MobileHelperStrings.h"

namespace kelmo {

class MobileHelper final : public MobileHelperStrings,
                           public MobileHelperArrays,
                           public MobileHelperLocale,
                           public MobileHelperCurrency,
                           public MobileHelperDates,
                           public MobileHelperMaths,
                           public MobileHelperBinary,
                           public MobileHelperCrypto,
                           public MobileHelperFiles {
public:
    MobileHelper() = delete;
};

} // namespace kelmo
