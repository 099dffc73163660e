#pragma once

// Where the slide show's notices and state record go: the container whose
// other programs (the paired watch) hear the notices and read the group's
// store. The program names the container's root once; without one, posts
// and stores do nothing.

#include "Platform/Foundation/Dictionary.h"

#include <functional>
#include <string>
#include <string_view>

namespace kelmo {

class PresentationWatchLink final {
public:
    PresentationWatchLink() = delete;

    static void setContainerRoot(std::string root);
    static std::string containerRoot();

    // Sends the notice to the container's programs; false without a root
    // or when the name is refused.
    static bool post(std::string_view name);
    // Puts record under "state" in the group's store and writes it
    // through; true only when the write was confirmed.
    static bool store(std::u16string_view group, Dictionary& record);

    // Tests: a store in place of the group's (null puts the real one back).
    using Store = std::function<bool(std::u16string_view group, Dictionary& record)>;
    static void setStoreForTesting(Store store);
};

} // namespace kelmo
