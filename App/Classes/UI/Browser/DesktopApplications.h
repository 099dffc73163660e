#pragma once

// The desktop's applications for a MIME type, outside the secure
// container: the desktop entries of $XDG_DATA_HOME/applications and of
// each $XDG_DATA_DIRS folder's applications (the first of a name wins),
// those the user's mimeapps.list associates with the type first, then
// those whose MimeType lists it. An entry is launched with the file as an
// argument vector made from its Exec line (quoting as desktop entries have
// it, field codes replaced, never through a shell).

#include <string>
#include <vector>

namespace kelmo {

struct DesktopApplication {
    std::string id; // the file's name, "org.example.App.desktop"
    std::string name;
    std::string exec; // the Exec line as written
};

class DesktopApplications {
public:
    // Entries of Type Application, not hidden, with an Exec line, for the
    // type (lower case compared).
    static std::vector<DesktopApplication> forMimeType(const std::string& mimeType);
    // The arguments of an Exec line for one file: nullopt-like empty when
    // the line cannot be read (an open quote, no program).
    static std::vector<std::string> argumentsFor(const std::string& exec, const std::string& file);
    // Starts the program with those arguments, detached; false when it
    // could not be started.
    static bool launch(const DesktopApplication& application, const std::string& file);
    // The folder outside the container where a file handed to a desktop
    // application is put (made 0700, the user's own); emptied by
    // emptyHandOverFolder, which the program calls at start.
    static std::string handOverFolder();
    static void emptyHandOverFolder();
};

} // namespace kelmo
