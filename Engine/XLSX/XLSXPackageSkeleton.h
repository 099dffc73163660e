#pragma once

// The smallest package a new workbook starts from: content types, package
// relationships, a styles part (one font, two fills, one border, three cell
// formats: general, short date and whole percent), a workbook part without
// sheets and its relationships. No theme, no shared strings, no calc chain:
// they are made when first needed.

#include "Platform/Foundation/Data.h"

namespace kelmo {

class XLSXPackageSkeleton final {
public:
    XLSXPackageSkeleton() = delete;

    // The skeleton as the bytes of a ZIP package, read like any file.
    static Ref<Data> CreateSkeletonData();
};

} // namespace kelmo
