#pragma once

// The enterprise's configuration and policy, read from ROOT/container.json
// (0600) and read again whenever the file changes, so an administrator's
// edit takes effect at the next question without a restart.
//
// Values absent read as 0 or NO, as the Parts say: a container that sets
// no policy turns printing, pictures and Save As off, and leaves
// data-leakage protection off. Values present but unreadable fail closed
// instead: a file that cannot be read or parsed, or a key of the wrong
// type, reads "copyPasteOn" as 1 (protection on), "allowPrinting" as 0 and
// the booleans as NO, and logs one line naming the key (once per change of
// the file).
//
// The file also names the services, the secure-documents scheme, the
// secure print and mail apps, the app registry and, for tests and scripts,
// the authorisation events to deliver.

#include "ContainerError.h"
#include "ContainerFileSystem.h"
#include "ContainerJSON.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

struct ContainerService {
    std::string identifier;
    std::string version;
};

// An app of the registry: inside the container (requests, secure
// documents) or outside it (plain bytes into its host drop folder).
struct ContainerApp {
    std::string identifier;
    std::string name;
    std::vector<std::string> extensions; // lower case, without the dot
    std::vector<ContainerService> services;
    bool insideContainer = true;
    std::string dropFolder; // host folder of an outside app
};

struct ContainerSettings {
    int64_t copyPasteOn = 0;
    int64_t allowPrinting = 0;
    bool enableInsertPhoto = false;
    bool enableSaveAs = false;
    // The dictionaries as read (empty objects when absent or unreadable).
    JSONValue configuration = JSONValue::Object();
    JSONValue policy = JSONValue::Object();

    // Service identifiers by role: "edit" (the app's own), "editFile",
    // "transferFile", "saveEdit", "sendEmail".
    std::map<std::string, ContainerService> services;
    std::string secureDocumentsScheme;
    std::string securePrintApp;
    std::string secureMailApp;
    std::vector<ContainerApp> apps;
    // (type, code) pairs, one per authorisation; empty: (0, 0) each time.
    std::vector<std::pair<int64_t, int64_t>> authorisations;

    bool fileAbsent = true;
    // One line per problem found (unreadable file, mistyped key).
    std::vector<std::string> problems;

    const ContainerService* service(const std::string& role) const;
    const ContainerApp* app(const std::string& identifier) const;
};

class ContainerPolicy {
public:
    static constexpr const char* kFileName = "/container.json";

    explicit ContainerPolicy(const ContainerFileSystem& fileSystem) : m_fileSystem(fileSystem) { }

    // The settings as the file now holds them (read again when it changed).
    std::shared_ptr<const ContainerSettings> current() const;

    int64_t copyPasteOn() const { return current()->copyPasteOn; }
    int64_t allowPrinting() const { return current()->allowPrinting; }
    bool enableInsertPhoto() const { return current()->enableInsertPhoto; }
    bool enableSaveAs() const { return current()->enableSaveAs; }

    // The policy gate of the feature codes 100 to 107 (any other: YES).
    bool IsFeatureEnabled(int feature) const;

    // The settings a file's text gives (no file: text null).
    static ContainerSettings Interpret(const std::string* text, const std::string& unreadable = {});

    // The file `kelmo container init` and a first start write: the four
    // keys explicitly (printing 1, pictures and Save As on, "copyPasteOn"
    // 0), the services, scheme and the built-in stand-in apps; overrides
    // are KEY=JSON-VALUE pairs for the four keys.
    static JSONValue DefaultDocument();
    // Sets KEY (one of the four, or a top-level key) to the value VALUE
    // reads as (JSON, or else a string); false with the reason otherwise.
    static bool SetKey(JSONValue& document, const std::string& assignment, std::string* error);
    // Writes document as the file (0600, atomically).
    bool write(const JSONValue& document, ContainerError* error = nullptr) const;
    // Writes the default file when there is none; true when there is one.
    bool ensureFile(ContainerError* error = nullptr) const;

private:
    const ContainerFileSystem& m_fileSystem;
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const ContainerSettings> m_settings;
    mutable bool m_haveStamp = false;
    mutable struct Stamp {
        int64_t seconds = 0, nanoseconds = 0, size = 0;
        uint64_t inode = 0;
        bool exists = false;
        bool operator==(const Stamp&) const = default;
    } m_stamp;
};

} // namespace kelmo
