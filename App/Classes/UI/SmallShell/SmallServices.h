#pragma once

// The analytics holder (a host's tracker kept, not held, and never read:
// the app records no analytics) and the self-check an app that embeds the
// editors may run: a system version of 8 or more, the presenter's default
// layout picture "i_default" and the slide transitions' two shaders.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelmo {

class AnalyticsObject {
public:
    static void SetAnalyticsObject(Object* object) { s_object = object; }
    static Object* GetAnalyticsObject() { return s_object; }

private:
    static inline Object* s_object = nullptr;
};

// The analytics hooks the screens call: the app records no analytics, so
// nothing is kept or sent, and each answers YES.
inline bool AddAnalyticsEvent(std::string_view, std::string_view, std::string_view, int64_t)
{
    return true;
}
inline bool AddAnalyticsPageView(std::string_view)
{
    return true;
}

class PreFlightChecks {
public:
    static constexpr const char* kVersionReport
        = "Failure to integrate KelmoAPI framework correctly.  Minimum deployment target required is iOS 8.0";
    static constexpr const char* kResourcesReport
        = "Failure to integrate KelmoAPI framework correctly.  You need to update your containing app resource "
          "files to include the new resource files of the framework.  See KelmoAPI section Resources.  Then clean "
          "build and remove/re-install the containing app.";

    // What the checks look at: the system version test, whether an image
    // of that name exists, and a resource's text (false when absent or not
    // UTF-8).
    struct Lookups {
        std::function<bool()> versionAtLeast8;
        std::function<bool(const std::string& name)> hasImage;
        std::function<bool(std::string_view name, std::string_view type)> hasTextResource;
    };

    static bool runPreFlightChecks();
    static bool runPreFlightChecks(const Lookups& lookups);
};

} // namespace kelmo
