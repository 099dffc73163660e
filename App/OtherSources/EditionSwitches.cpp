#include "App/OtherSources/EditionSwitches.h"

#include <map>

namespace kelmo {

namespace {

struct ContainerValues {
    std::map<std::string, int64_t> configuration;
    std::map<std::string, int64_t> policy;
};

ContainerValueSource& Source()
{
    static ContainerValueSource source;
    return source;
}

ContainerValues& Values()
{
    static ContainerValues values;
    return values;
}

// A value set here wins (tests and the embedding force a policy); then
// the running container's; absent reads as 0.
int64_t ValueOf(const std::map<std::string, int64_t>& values, const std::string& key)
{
    auto it = values.find(key);
    if (it != values.end())
        return it->second;
    if (const ContainerValueSource& source = Source()) {
        const bool configuration = &values == &Values().configuration;
        if (std::optional<int64_t> value = source(configuration, key))
            return *value;
    }
    return 0;
}

} // namespace

bool IsFeatureEnabled(int32_t feature)
{
    const ContainerValues& values = Values();
    switch (feature) {
    case kFeatureOpenHandedOverFile:
        // Data-leakage protection gates only files from outside.
        return ValueOf(values.configuration, "copyPasteOn") != 1;
    case kFeaturePrinting:
        return ValueOf(values.policy, "allowPrinting") > 0;
    case kFeatureInsertPhoto:
        return ValueOf(values.policy, "enableInsertPhoto") != 0;
    case kFeatureSaveAs:
        return ValueOf(values.policy, "enableSaveAs") != 0;
    default:
        // Copy and paste inside the app (100), open-in (101), mail (103)
        // and every other code stay on whatever the container sets.
        return true;
    }
}

void SetApplicationConfigurationValue(const std::string& key, int64_t value)
{
    Values().configuration[key] = value;
}

void SetApplicationPolicyValue(const std::string& key, int64_t value)
{
    Values().policy[key] = value;
}

int64_t ApplicationPolicyValue(const std::string& key)
{
    return ValueOf(Values().policy, key);
}

void ResetApplicationConfigurationAndPolicy()
{
    Values() = {};
}

void SetContainerValueSource(ContainerValueSource source)
{
    Source() = std::move(source);
}

} // namespace kelmo
