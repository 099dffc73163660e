#pragma once

// The subcommands of "kelmo container SUBCOMMAND ROOT ...": each file that
// adds one registers it with a static ContainerSubcommandRegistration, as
// the verbs register with KelmoCommandRegistration.

#include <string>
#include <vector>

namespace kelmo::tool {

struct ContainerSubcommand {
    const char* name;
    const char* usage; // after "kelmo container NAME ROOT"
    const char* summary;
    // root is the ROOT argument; args the words after it. Throws UsageError
    // or CommandError as verbs do.
    int (*run)(const std::string& root, const std::vector<std::string>& args);
};

struct ContainerSubcommandRegistration {
    explicit ContainerSubcommandRegistration(const ContainerSubcommand& subcommand);
};

const std::vector<ContainerSubcommand>& ContainerSubcommands();

} // namespace kelmo::tool
