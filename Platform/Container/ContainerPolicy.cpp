#include "ContainerPolicy.h"

#include "ContainerLog.h"

#include <algorithm>
#include <cctype>

#include <fcntl.h>
#include <sys/stat.h>

namespace kelmo {

const ContainerService* ContainerSettings::service(const std::string& role) const
{
    auto it = services.find(role);
    return it == services.end() ? nullptr : &it->second;
}

const ContainerApp* ContainerSettings::app(const std::string& identifier) const
{
    for (const ContainerApp& entry : apps) {
        if (entry.identifier == identifier)
            return &entry;
    }
    return nullptr;
}

namespace {

constexpr const char* kVersion = "1.0.0.0";

// The stand-ins' identifiers; a file may name others.
const std::map<std::string, ContainerService>& DefaultServices()
{
    static const std::map<std::string, ContainerService> services {
        { "edit", { "org.kelmo.office.edit", kVersion } },
        { "editFile", { "org.kelmo.container.edit-file", kVersion } },
        { "transferFile", { "org.kelmo.container.transfer-file", kVersion } },
        { "saveEdit", { "org.kelmo.container.save-edited-file", kVersion } },
        { "sendEmail", { "org.kelmo.container.send-email", kVersion } },
    };
    return services;
}

constexpr const char* kScheme = "kelmo-secure-documents";
constexpr const char* kPrintApp = "org.kelmo.container.print";
constexpr const char* kMailApp = "org.kelmo.container.mail";

// An integer key: a number of integer value, or a boolean as 0 or 1.
std::optional<int64_t> IntegerValue(const JSONValue& value)
{
    if (value.isBoolean())
        return value.boolean() ? 1 : 0;
    return value.integer();
}

std::optional<bool> BooleanValue(const JSONValue& value)
{
    if (value.isBoolean())
        return value.boolean();
    if (std::optional<int64_t> integer = value.integer())
        return *integer != 0;
    return std::nullopt;
}

const char* TypeName(const JSONValue& value)
{
    switch (value.type()) {
    case JSONValue::Type::Null:
        return "null";
    case JSONValue::Type::Boolean:
        return "a boolean";
    case JSONValue::Type::Number:
        return "a number that is not an integer";
    case JSONValue::Type::String:
        return "a string";
    case JSONValue::Type::Array:
        return "an array";
    case JSONValue::Type::Object:
        return "an object";
    }
    return "?";
}

std::string StringOr(const JSONValue& document, const char* key, const char* fallback)
{
    const JSONValue* value = document.find(key);
    return value && value->isString() ? value->string() : fallback;
}

void FailClosed(ContainerSettings& settings)
{
    settings.copyPasteOn = 1;
    settings.allowPrinting = 0;
    settings.enableInsertPhoto = false;
    settings.enableSaveAs = false;
}

} // namespace

ContainerSettings ContainerPolicy::Interpret(const std::string* text, const std::string& unreadable)
{
    ContainerSettings settings;
    settings.services = DefaultServices();
    settings.secureDocumentsScheme = kScheme;
    settings.securePrintApp = kPrintApp;
    settings.secureMailApp = kMailApp;
    if (!unreadable.empty()) {
        settings.fileAbsent = false;
        FailClosed(settings);
        settings.problems.push_back("container.json cannot be read (" + unreadable
            + "): copyPasteOn 1, allowPrinting 0, enableInsertPhoto and enableSaveAs NO");
        return settings;
    }
    if (!text)
        return settings; // absent: every value 0 or NO
    settings.fileAbsent = false;
    std::string error;
    std::optional<JSONValue> document = JSONValue::Parse(*text, &error);
    if (!document || !document->isObject()) {
        FailClosed(settings);
        settings.problems.push_back("container.json is not a JSON object (" + (document ? "not an object" : error)
            + "): copyPasteOn 1, allowPrinting 0, enableInsertPhoto and enableSaveAs NO");
        return settings;
    }

    const JSONValue* configuration = document->find("configuration");
    const JSONValue* policy = document->find("policy");
    if (configuration && configuration->isObject())
        settings.configuration = *configuration;
    if (policy && policy->isObject())
        settings.policy = *policy;
    auto section = [&](const JSONValue* value, const char* name) -> const JSONValue* {
        if (value && !value->isObject()) {
            settings.problems.push_back(std::string("container.json: \"") + name + "\" is " + TypeName(*value)
                + ", not an object: its keys fail closed");
            return nullptr;
        }
        static const JSONValue empty = JSONValue::Object();
        return value ? value : &empty;
    };
    const JSONValue* configurationSection = section(configuration, "configuration");
    const JSONValue* policySection = section(policy, "policy");

    auto integerKey = [&](const JSONValue* in, const char* key, int64_t closed, int64_t& out) {
        if (!in) {
            out = closed;
            return;
        }
        const JSONValue* value = in->find(key);
        if (!value)
            return; // absent: 0
        if (std::optional<int64_t> integer = IntegerValue(*value)) {
            out = *integer;
            return;
        }
        out = closed;
        settings.problems.push_back(std::string("container.json: \"") + key + "\" is " + TypeName(*value)
            + ", not an integer: read as " + std::to_string(closed));
    };
    auto booleanKey = [&](const JSONValue* in, const char* key, bool& out) {
        if (!in) {
            out = false;
            return;
        }
        const JSONValue* value = in->find(key);
        if (!value)
            return;
        if (std::optional<bool> flag = BooleanValue(*value)) {
            out = *flag;
            return;
        }
        out = false;
        settings.problems.push_back(
            std::string("container.json: \"") + key + "\" is " + TypeName(*value) + ", not a boolean: read as NO");
    };
    integerKey(configurationSection, "copyPasteOn", 1, settings.copyPasteOn);
    integerKey(policySection, "allowPrinting", 0, settings.allowPrinting);
    booleanKey(policySection, "enableInsertPhoto", settings.enableInsertPhoto);
    booleanKey(policySection, "enableSaveAs", settings.enableSaveAs);

    if (const JSONValue* services = document->find("services"); services && services->isObject()) {
        for (const auto& [role, entry] : services->members()) {
            ContainerService service;
            if (entry.isString()) {
                service.identifier = entry.string();
                service.version = kVersion;
            } else if (entry.isObject()) {
                service.identifier = StringOr(entry, "id", "");
                service.version = StringOr(entry, "version", kVersion);
            }
            if (!service.identifier.empty())
                settings.services[role] = service;
        }
    }
    settings.secureDocumentsScheme = StringOr(*document, "secureDocumentsScheme", kScheme);
    settings.securePrintApp = StringOr(*document, "securePrintApp", kPrintApp);
    settings.secureMailApp = StringOr(*document, "secureMailApp", kMailApp);

    if (const JSONValue* apps = document->find("apps"); apps && apps->isArray()) {
        for (const JSONValue& entry : apps->items()) {
            ContainerApp app;
            app.identifier = StringOr(entry, "id", "");
            if (app.identifier.empty())
                continue;
            app.name = StringOr(entry, "name", app.identifier.c_str());
            if (const JSONValue* extensions = entry.find("extensions"); extensions && extensions->isArray()) {
                for (const JSONValue& extension : extensions->items()) {
                    if (!extension.isString())
                        continue;
                    std::string lower = extension.string();
                    std::transform(lower.begin(), lower.end(), lower.begin(),
                        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                    app.extensions.push_back(lower);
                }
            }
            if (const JSONValue* services = entry.find("services"); services && services->isArray()) {
                for (const JSONValue& service : services->items()) {
                    if (service.isString())
                        app.services.push_back({ service.string(), kVersion });
                    else if (service.isObject() && !StringOr(service, "id", "").empty())
                        app.services.push_back({ StringOr(service, "id", ""), StringOr(service, "version", kVersion) });
                }
            }
            if (const JSONValue* inside = entry.find("inside"); inside && inside->isBoolean())
                app.insideContainer = inside->boolean();
            app.dropFolder = StringOr(entry, "dropFolder", "");
            settings.apps.push_back(std::move(app));
        }
    }

    if (const JSONValue* script = document->find("authorisations"); script && script->isArray()) {
        for (const JSONValue& event : script->items()) {
            if (event.isArray() && event.items().size() == 2 && event.items()[0].integer()
                && event.items()[1].integer()) {
                settings.authorisations.emplace_back(*event.items()[0].integer(), *event.items()[1].integer());
            } else {
                settings.problems.push_back("container.json: an \"authorisations\" entry is not [TYPE, CODE]");
            }
        }
    }
    return settings;
}

std::shared_ptr<const ContainerSettings> ContainerPolicy::current() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Stamp stamp;
    struct stat st;
    if (::fstatat(m_fileSystem.rootDescriptor(), kFileName + 1, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        stamp.exists = true;
        stamp.seconds = st.st_mtim.tv_sec;
        stamp.nanoseconds = st.st_mtim.tv_nsec;
        stamp.size = st.st_size;
        stamp.inode = st.st_ino;
    }
    if (m_settings && m_haveStamp && stamp == m_stamp)
        return m_settings;
    ContainerSettings settings;
    if (!stamp.exists) {
        settings = Interpret(nullptr);
    } else {
        ContainerError error;
        std::string text;
        std::unique_ptr<ContainerReadStream> stream = m_fileSystem.openReadStream(kFileName, &error);
        bool tooLarge = false, failed = !stream;
        if (stream) {
            uint8_t buffer[65536];
            while (!failed && !tooLarge) {
                int64_t n = stream->read(buffer);
                if (n < 0)
                    failed = true;
                else if (n == 0)
                    break;
                else
                    text.append(reinterpret_cast<char*>(buffer), size_t(n));
                if (text.size() > JSONValue::kMaxJSONBytes)
                    tooLarge = true;
            }
        }
        if (tooLarge)
            settings = Interpret(nullptr, "larger than " + std::to_string(JSONValue::kMaxJSONBytes) + " bytes");
        else if (failed)
            settings = Interpret(nullptr, error.message.empty() ? "read failed" : error.message);
        else
            settings = Interpret(&text);
    }
    for (const std::string& problem : settings.problems)
        ContainerLog(problem);
    m_settings = std::make_shared<const ContainerSettings>(std::move(settings));
    m_stamp = stamp;
    m_haveStamp = true;
    return m_settings;
}

bool ContainerPolicy::IsFeatureEnabled(int feature) const
{
    switch (feature) {
    case 102:
        return copyPasteOn() != 1;
    case 105:
        return allowPrinting() > 0;
    case 106:
        return enableInsertPhoto();
    case 107:
        return enableSaveAs();
    default:
        return true; // 100, 101, 103, 104 and any other code
    }
}

JSONValue ContainerPolicy::DefaultDocument()
{
    JSONValue document = JSONValue::Object();
    JSONValue configuration = JSONValue::Object();
    configuration.set("copyPasteOn", JSONValue::Integer(0));
    JSONValue policy = JSONValue::Object();
    policy.set("allowPrinting", JSONValue::Integer(1));
    policy.set("enableInsertPhoto", JSONValue::Boolean(true));
    policy.set("enableSaveAs", JSONValue::Boolean(true));
    document.set("configuration", std::move(configuration));
    document.set("policy", std::move(policy));
    JSONValue services = JSONValue::Object();
    for (const auto& [role, service] : DefaultServices()) {
        JSONValue entry = JSONValue::Object();
        entry.set("id", JSONValue::String(service.identifier));
        entry.set("version", JSONValue::String(service.version));
        services.set(role, std::move(entry));
    }
    document.set("services", std::move(services));
    document.set("secureDocumentsScheme", JSONValue::String(kScheme));
    document.set("securePrintApp", JSONValue::String(kPrintApp));
    document.set("secureMailApp", JSONValue::String(kMailApp));
    auto serviceList = [](std::initializer_list<const char*> roles) {
        JSONValue list = JSONValue::Array();
        for (const char* role : roles) {
            JSONValue entry = JSONValue::Object();
            entry.set("id", JSONValue::String(DefaultServices().at(role).identifier));
            entry.set("version", JSONValue::String(kVersion));
            list.append(std::move(entry));
        }
        return list;
    };
    JSONValue apps = JSONValue::Array();
    JSONValue mail = JSONValue::Object();
    mail.set("id", JSONValue::String(kMailApp));
    mail.set("name", JSONValue::String("Secure Mail"));
    mail.set("services", serviceList({ "sendEmail" }));
    mail.set("inside", JSONValue::Boolean(true));
    apps.append(std::move(mail));
    JSONValue print = JSONValue::Object();
    print.set("id", JSONValue::String(kPrintApp));
    print.set("name", JSONValue::String("Secure Print"));
    print.set("services", serviceList({ "transferFile" }));
    print.set("inside", JSONValue::Boolean(true));
    apps.append(std::move(print));
    document.set("apps", std::move(apps));
    return document;
}

bool ContainerPolicy::SetKey(JSONValue& document, const std::string& assignment, std::string* error)
{
    size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
        if (error)
            *error = "expected KEY=VALUE, not '" + assignment + "'";
        return false;
    }
    std::string key = assignment.substr(0, equals);
    std::string text = assignment.substr(equals + 1);
    std::optional<JSONValue> value = JSONValue::Parse(text);
    if (!value)
        value = JSONValue::String(text);
    const char* section = nullptr;
    if (key == "copyPasteOn")
        section = "configuration";
    else if (key == "allowPrinting" || key == "enableInsertPhoto" || key == "enableSaveAs")
        section = "policy";
    if (!section) {
        if (key == "configuration" || key == "policy" || key.find('.') != std::string::npos) {
            if (error)
                *error = "unknown key '" + key + "'";
            return false;
        }
        document.set(key, std::move(*value));
        return true;
    }
    JSONValue inner = JSONValue::Object();
    if (const JSONValue* existing = document.find(section); existing && existing->isObject())
        inner = *existing;
    inner.set(key, std::move(*value));
    document.set(section, std::move(inner));
    return true;
}

bool ContainerPolicy::write(const JSONValue& document, ContainerError* error) const
{
    std::string text = document.Serialize() + "\n";
    return m_fileSystem.writeFile(kFileName, { reinterpret_cast<const uint8_t*>(text.data()), text.size() }, error);
}

bool ContainerPolicy::ensureFile(ContainerError* error) const
{
    ContainerError probe;
    if (m_fileSystem.status(kFileName, &probe))
        return true;
    if (probe.code != ContainerErrorCode::NotFound) {
        if (error)
            *error = probe;
        return false;
    }
    return write(DefaultDocument(), error);
}

} // namespace kelmo
