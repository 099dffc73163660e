// kelmo container: the app's secure container for scripts and checks.
// init, config, peer and outbox live here; other files add subcommands.

#include "Command.h"
#include "ContainerSubcommands.h"

#include "Platform/Container/ContainerBus.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/ContainerPolicy.h"
#include "Platform/Container/ContainerRoot.h"
#include "Platform/Container/MailMessage.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Crypto/CryptoDigest.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <pwd.h>
#include <unistd.h>

namespace kelmo::tool {

namespace {

std::vector<ContainerSubcommand>& Registry()
{
    static std::vector<ContainerSubcommand> registry;
    return registry;
}

// The root opened (and made) as the app would, or the failure as a command
// error of one line.
std::unique_ptr<ContainerRoot> OpenRoot(const std::string& path)
{
    ContainerError error;
    std::unique_ptr<ContainerRoot> root = ContainerRoot::Open(path, &error);
    if (!root)
        throw CommandError { error.message };
    return root;
}

int64_t IntegerArgument(const std::string& text, const char* what)
{
    int64_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        throw UsageError { std::string(what) + " must be an integer, not '" + text + "'" };
    return value;
}

std::optional<JSONValue> ReadDocument(const ContainerRoot& root, bool& corrupt)
{
    corrupt = false;
    ContainerError error;
    std::optional<std::vector<uint8_t>> bytes = root.fileSystem().readFile(ContainerPolicy::kFileName, &error);
    if (!bytes) {
        if (error.code != ContainerErrorCode::NotFound)
            throw CommandError { "container.json: " + error.message };
        return std::nullopt;
    }
    std::string why;
    std::optional<JSONValue> document = JSONValue::Parse(std::string(bytes->begin(), bytes->end()), &why);
    if (!document || !document->isObject()) {
        corrupt = true;
        return std::nullopt;
    }
    return document;
}

void WriteDocument(const ContainerRoot& root, const JSONValue& document)
{
    ContainerPolicy policy(root.fileSystem());
    ContainerError error;
    if (!policy.write(document, &error))
        throw CommandError { "container.json: " + error.message };
}

// The mail account init names: the Unix user's full name and user@host,
// when those make an address (else none, and the composer cannot send).
std::optional<std::string> UserMailAccount()
{
    const struct passwd* user = ::getpwuid(::getuid());
    char host[256] = {};
    if (!user || !user->pw_name || ::gethostname(host, sizeof host - 1) != 0)
        return std::nullopt;
    const std::string address = std::string(user->pw_name) + "@" + host;
    if (!MailMessage::IsValidAddrSpec(address))
        return std::nullopt;
    std::string name = user->pw_gecos ? std::string(user->pw_gecos) : std::string();
    name = MailMessage::HeaderSafe(name.substr(0, name.find(',')));
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return c == '"' || c == '\\' || c == '<'; }), name.end());
    return name.empty() ? address : "\"" + name + "\" <" + address + ">";
}

int RunInit(const std::string& path, const std::vector<std::string>& args)
{
    std::vector<std::string> assignments;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--policy" && i + 1 < args.size())
            assignments.push_back(args[++i]);
        else
            throw UsageError { "unexpected '" + args[i] + "'" };
    }
    std::unique_ptr<ContainerRoot> root = OpenRoot(path);
    bool corrupt = false;
    std::optional<JSONValue> existing = ReadDocument(*root, corrupt);
    // The enterprise's four values are written out whatever was there; the
    // rest of an existing file (its registry, services) stays.
    JSONValue defaults = ContainerPolicy::DefaultDocument();
    JSONValue document = existing ? *existing : defaults;
    for (const char* assignment :
        { "copyPasteOn=0", "allowPrinting=1", "enableInsertPhoto=true", "enableSaveAs=true" }) {
        std::string why;
        ContainerPolicy::SetKey(document, assignment, &why);
    }
    for (const std::string& assignment : assignments) {
        std::string why;
        if (!ContainerPolicy::SetKey(document, assignment, &why))
            throw UsageError { why };
    }
    // An account already named stays.
    const JSONValue* configuration = document.find("configuration");
    if (configuration && configuration->isObject() && !configuration->find("mail")) {
        if (std::optional<std::string> account = UserMailAccount()) {
            JSONValue updated = *configuration;
            JSONValue mail = JSONValue::Object();
            mail.set("from", JSONValue::String(*account));
            updated.set("mail", std::move(mail));
            document.set("configuration", std::move(updated));
        }
    }
    WriteDocument(*root, document);
    return kExitOK;
}

int ShowSettings(const ContainerRoot& root, bool json)
{
    std::vector<std::string> problems;
    auto old = SetContainerLogSink([&problems](const std::string& line) { problems.push_back(line); });
    ContainerPolicy policy(root.fileSystem());
    std::shared_ptr<const ContainerSettings> settings = policy.current();
    SetContainerLogSink(old);
    if (json) {
        JSONValue out = JSONValue::Object();
        out.set("root", JSONValue::String(root.hostPath()));
        out.set("file", JSONValue::Boolean(!settings->fileAbsent));
        out.set("copyPasteOn", JSONValue::Integer(settings->copyPasteOn));
        out.set("allowPrinting", JSONValue::Integer(settings->allowPrinting));
        out.set("enableInsertPhoto", JSONValue::Boolean(settings->enableInsertPhoto));
        out.set("enableSaveAs", JSONValue::Boolean(settings->enableSaveAs));
        JSONValue features = JSONValue::Object();
        for (int code = 100; code <= 107; ++code)
            features.set(std::to_string(code), JSONValue::Boolean(policy.IsFeatureEnabled(code)));
        out.set("features", features);
        JSONValue list = JSONValue::Array();
        for (const std::string& problem : problems)
            list.append(JSONValue::String(problem));
        out.set("problems", list);
        std::printf("%s\n", out.Serialize().c_str());
        return kExitOK;
    }
    std::printf("# %s (%s)\n", (root.hostPath() + ContainerPolicy::kFileName).c_str(),
        settings->fileAbsent ? "absent" : "present");
    std::printf("copyPasteOn %lld\n", static_cast<long long>(settings->copyPasteOn));
    std::printf("allowPrinting %lld\n", static_cast<long long>(settings->allowPrinting));
    std::printf("enableInsertPhoto %s\n", settings->enableInsertPhoto ? "YES" : "NO");
    std::printf("enableSaveAs %s\n", settings->enableSaveAs ? "YES" : "NO");
    for (const std::string& problem : problems)
        std::printf("# %s\n", problem.c_str());
    return kExitOK;
}

int SendAuthorisation(const ContainerRoot& root, int64_t type, int64_t code)
{
    ContainerError error;
    std::unique_ptr<ContainerBusClient> client = ContainerBusClient::Connect(root, &error);
    if (!client)
        throw CommandError { error.message };
    JSONValue message = JSONValue::Object();
    message.set("type", JSONValue::String("auth"));
    message.set("authType", JSONValue::Integer(type));
    message.set("code", JSONValue::Integer(code));
    if (!client->send(message))
        throw CommandError { "the program closed the connection" };
    std::string reason;
    std::optional<JSONValue> answer = client->receive(5000, &reason);
    if (!answer)
        throw CommandError { "no answer from the program: " + reason };
    const JSONValue* kind = answer->find("type");
    if (!kind || !kind->isString() || kind->string() != "ok") {
        const JSONValue* why = answer->find("reason");
        throw CommandError { "refused: " + (why && why->isString() ? why->string() : answer->Serialize()) };
    }
    return kExitOK;
}

int RunConfig(const std::string& path, const std::vector<std::string>& args)
{
    if (args.empty())
        throw UsageError { "expected show, set K=V or auth TYPE CODE" };
    const std::string& action = args[0];
    if (action == "show") {
        bool json = args.size() == 2 && args[1] == "--json";
        if (args.size() > 1 && !json)
            throw UsageError { "show takes only --json" };
        return ShowSettings(*OpenRoot(path), json);
    }
    if (action == "set") {
        if (args.size() < 2)
            throw UsageError { "set needs K=V" };
        std::unique_ptr<ContainerRoot> root = OpenRoot(path);
        bool corrupt = false;
        std::optional<JSONValue> document = ReadDocument(*root, corrupt);
        if (corrupt)
            throw CommandError { "container.json is not a JSON object: mend it or run kelmo container init" };
        if (!document)
            document = JSONValue::Object();
        for (size_t i = 1; i < args.size(); ++i) {
            std::string why;
            if (!ContainerPolicy::SetKey(*document, args[i], &why))
                throw UsageError { why };
        }
        WriteDocument(*root, *document);
        return kExitOK;
    }
    if (action == "auth") {
        if (args.size() != 3)
            throw UsageError { "auth needs TYPE CODE" };
        return SendAuthorisation(*OpenRoot(path), IntegerArgument(args[1], "TYPE"), IntegerArgument(args[2], "CODE"));
    }
    throw UsageError { "unknown config action '" + action + "'" };
}

std::string Hex(const uint8_t* bytes, size_t length)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

volatile std::sig_atomic_t s_stop = 0;

// The frame's attachments, each with its sha256 and size as read through
// the container (or why it cannot be read).
JSONValue AttachmentDigests(const ContainerRoot& root, const JSONValue& message)
{
    JSONValue attachments = JSONValue::Array();
    const JSONValue* paths = message.find("attachments");
    if (!paths || !paths->isArray())
        return attachments;
    for (const JSONValue& item : paths->items()) {
        JSONValue entry = JSONValue::Object();
        entry.set("path", item);
        ContainerError error;
        std::optional<std::vector<uint8_t>> bytes
            = item.isString() ? root.fileSystem().readFile(item.string(), &error) : std::nullopt;
        if (bytes) {
            uint8_t digest[32];
            if (DigestContext::Compute(DigestAlgorithm::SHA256, bytes->data(), bytes->size(), digest))
                entry.set("sha256", JSONValue::String(Hex(digest, sizeof digest)));
            entry.set("bytes", JSONValue::Integer(int64_t(bytes->size())));
        } else {
            entry.set("error", JSONValue::String(error.message));
        }
        attachments.append(entry);
    }
    return attachments;
}

// Sends one request to the app as this user's program and prints each
// answer to it as a JSON line: {"id", "parameters": null or {"domain",
// "code"}, "attachments"}. Exit 0 once the replies asked for came, 1 when
// none came in time.
int RunRequest(const std::string& path, const std::vector<std::string>& args)
{
    std::string app = "org.kelmo.container.request", service, method, version = "1.0.0.0";
    std::optional<std::string> parameter;
    std::vector<std::string> attachments;
    int64_t timeout = 10, replies = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            throw UsageError { "'" + option + "' needs a value" };
        const std::string& value = args[++i];
        if (option == "--service")
            service = value;
        else if (option == "--method")
            method = value;
        else if (option == "--version")
            version = value;
        else if (option == "--param")
            parameter = value;
        else if (option == "--attach")
            attachments.push_back(value);
        else if (option == "--app")
            app = value;
        else if (option == "--timeout")
            timeout = IntegerArgument(value, "--timeout");
        else if (option == "--replies")
            replies = IntegerArgument(value, "--replies");
        else
            throw UsageError { "unknown option '" + option + "'" };
    }
    if (service.empty() || method.empty())
        throw UsageError { "--service ID and --method M are required" };
    if (timeout < 0 || timeout > 86400 || replies < 0)
        throw UsageError { "--timeout is 0 to 86400 seconds and --replies at least 0" };
    std::unique_ptr<ContainerRoot> root = OpenRoot(path);
    ContainerError error;
    std::unique_ptr<ContainerBusClient> client = ContainerBusClient::Connect(*root, &error);
    if (!client)
        throw CommandError { error.message };
    std::string reason;
    if (!client->send(JSONValue::Object({ { "type", JSONValue::String("register") }, { "app", JSONValue::String(app) },
            { "services", JSONValue::Array() } })))
        throw CommandError { "the program closed the connection" };
    std::optional<JSONValue> ok = client->receive(5000, &reason);
    if (!ok || !ok->find("type") || !ok->find("type")->isString() || ok->find("type")->string() != "ok")
        throw CommandError { "not registered: " + (ok ? ok->Serialize() : reason) };
    JSONValue paths = JSONValue::Array();
    for (const std::string& attachment : attachments)
        paths.append(JSONValue::String(attachment));
    const std::string id = "request-" + std::to_string(::getpid());
    if (!client->send(JSONValue::Object({ { "type", JSONValue::String("request") },
            { "to", JSONValue::String(SecureContainer::kAppIdentifier) }, { "service", JSONValue::String(service) },
            { "version", JSONValue::String(version) }, { "method", JSONValue::String(method) },
            { "parameters", parameter ? JSONValue::String(*parameter) : JSONValue() }, { "attachments", paths },
            { "id", JSONValue::String(id) }, { "foreground", JSONValue::Boolean(false) } })))
        throw CommandError { "the program closed the connection" };
    int64_t answered = 0;
    while (answered < replies) {
        std::optional<JSONValue> message = client->receive(int(timeout * 1000), &reason);
        if (!message)
            throw CommandError { "no reply within " + std::to_string(timeout) + " s (" + reason + ")" };
        const JSONValue* type = message->find("type");
        const std::string kind = type && type->isString() ? type->string() : "";
        if (kind == "error")
            throw CommandError { "refused: " + message->Serialize() };
        const JSONValue* to = message->find("id");
        if (kind != "reply" || !to || !to->isString() || to->string() != id)
            continue;
        const JSONValue* parameters = message->find("parameters");
        std::printf("%s\n",
            JSONValue::Object({ { "id", *to }, { "parameters", parameters ? *parameters : JSONValue() },
                                  { "attachments", AttachmentDigests(*root, *message) } })
                .Serialize()
                .c_str());
        std::fflush(stdout);
        ++answered;
    }
    return kExitOK;
}

int RunPeer(const std::string& path, const std::vector<std::string>& args)
{
    std::string app, answer = "null", open;
    std::vector<ContainerService> services;
    int64_t count = -1, timeout = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            throw UsageError { "'" + option + "' needs a value" };
        const std::string& value = args[++i];
        if (option == "--app") {
            app = value;
        } else if (option == "--provides") {
            size_t at = value.rfind('@');
            if (at == std::string::npos || at == 0 || at + 1 == value.size())
                throw UsageError { "--provides takes SERVICE@VERSION, not '" + value + "'" };
            services.push_back({ value.substr(0, at), value.substr(at + 1) });
        } else if (option == "--answer") {
            if (value != "null" && value.rfind("error:", 0) != 0)
                throw UsageError { "--answer takes null or error:CODE" };
            if (value != "null")
                IntegerArgument(value.substr(6), "CODE");
            answer = value;
        } else if (option == "--open") {
            open = value;
        } else if (option == "--count") {
            count = IntegerArgument(value, "--count");
        } else if (option == "--timeout") {
            timeout = IntegerArgument(value, "--timeout");
        } else {
            throw UsageError { "unknown option '" + option + "'" };
        }
    }
    if (app.empty())
        throw UsageError { "--app ID is required" };
    std::unique_ptr<ContainerRoot> root = OpenRoot(path);
    ContainerError error;
    std::unique_ptr<ContainerBusClient> client = ContainerBusClient::Connect(*root, &error);
    if (!client)
        throw CommandError { error.message };
    JSONValue registration = JSONValue::Object();
    registration.set("type", JSONValue::String("register"));
    registration.set("app", JSONValue::String(app));
    JSONValue list = JSONValue::Array();
    for (const ContainerService& service : services) {
        JSONValue entry = JSONValue::Object();
        entry.set("id", JSONValue::String(service.identifier));
        entry.set("version", JSONValue::String(service.version));
        list.append(entry);
    }
    registration.set("services", list);
    std::string reason;
    if (!client->send(registration))
        throw CommandError { "the program closed the connection" };
    std::optional<JSONValue> ok = client->receive(5000, &reason);
    if (!ok || !ok->find("type") || !ok->find("type")->isString() || ok->find("type")->string() != "ok")
        throw CommandError { "not registered: " + (ok ? ok->Serialize() : reason) };
    JSONValue ready = JSONValue::Object();
    ready.set("type", JSONValue::String("registered"));
    ready.set("app", JSONValue::String(app));
    std::printf("%s\n", ready.Serialize().c_str());
    if (!open.empty()) {
        JSONValue message = JSONValue::Object();
        message.set("type", JSONValue::String("open"));
        message.set("path", JSONValue::String(open));
        message.set("source", JSONValue::String(app));
        client->send(message);
    }
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { s_stop = 1; });
    std::signal(SIGTERM, [](int) { s_stop = 1; });
    int64_t answered = 0;
    while (!s_stop && (count < 0 || answered < count)) {
        // Waits in short steps so a signal ends the loop promptly.
        std::optional<JSONValue> message;
        int64_t waited = 0;
        while (!s_stop && !message) {
            message = client->receive(200, &reason);
            if (message || reason != "timed out")
                break;
            waited += 200;
            if (timeout >= 0 && waited >= timeout * 1000)
                throw CommandError { "no request within " + std::to_string(timeout) + " s" };
        }
        if (!message) {
            if (s_stop)
                break;
            if (count >= 0)
                throw CommandError { "the program closed the connection after " + std::to_string(answered)
                    + " requests" };
            return kExitOK;
        }
        const JSONValue* kind = message->find("type");
        std::string type = kind && kind->isString() ? kind->string() : "";
        if (type != "request") {
            std::printf("%s\n", message->Serialize().c_str());
            std::fflush(stdout);
            continue;
        }
        // The request as a JSON line, each attachment with its sha256 as
        // read through the container.
        JSONValue line = *message;
        JSONValue attachments = AttachmentDigests(*root, *message);
        line.set("attachments", attachments);
        std::printf("%s\n", line.Serialize().c_str());
        std::fflush(stdout);
        JSONValue reply = JSONValue::Object();
        reply.set("type", JSONValue::String("reply"));
        if (const JSONValue* from = message->find("from"))
            reply.set("to", *from);
        if (answer == "null") {
            reply.set("parameters", JSONValue());
        } else {
            JSONValue failure = JSONValue::Object();
            const JSONValue* service = message->find("service");
            failure.set("domain", service && service->isString() ? *service : JSONValue::String(""));
            failure.set("code", JSONValue::Integer(IntegerArgument(answer.substr(6), "CODE")));
            reply.set("parameters", failure);
        }
        reply.set("front", JSONValue::Boolean(false));
        reply.set("attachments", JSONValue::Array());
        if (const JSONValue* id = message->find("id"))
            reply.set("id", *id);
        if (!client->send(reply))
            throw CommandError { "the program closed the connection" };
        ++answered;
    }
    return kExitOK;
}

int RunOutbox(const std::string& path, const std::vector<std::string>& args)
{
    bool json = false;
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else
            throw UsageError { "unexpected '" + arg + "'" };
    }
    std::unique_ptr<ContainerRoot> root = OpenRoot(path);
    const ContainerFileSystem& fs = root->fileSystem();
    JSONValue messages = JSONValue::Array();
    ContainerError error;
    std::optional<std::vector<std::string>> names = fs.list("/Outbox", &error);
    if (!names)
        throw CommandError { error.message };
    auto header = [](const std::string& text, const char* name) {
        // The header's first line, as written (encoded words stay encoded).
        std::string key = std::string("\r\n") + name + ": ";
        size_t at = text.find(key);
        size_t end = text.find("\r\n\r\n");
        if (at == std::string::npos || (end != std::string::npos && at > end))
            return std::string();
        at += key.size();
        return text.substr(at, text.find("\r\n", at) - at);
    };
    for (const std::string& name : *names) {
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".eml") != 0)
            continue;
        std::optional<std::vector<uint8_t>> bytes = fs.readFile("/Outbox/" + name, &error);
        if (!bytes)
            continue;
        std::string text = "\r\n" + std::string(bytes->begin(), bytes->end());
        JSONValue entry = JSONValue::Object();
        entry.set("path", JSONValue::String("/Outbox/" + name));
        entry.set("bytes", JSONValue::Integer(int64_t(bytes->size())));
        entry.set("subject", JSONValue::String(header(text, "Subject")));
        entry.set("date", JSONValue::String(header(text, "Date")));
        messages.append(entry);
    }
    JSONValue prints = JSONValue::Array();
    if (std::optional<std::vector<std::string>> jobs = fs.list("/Outbox/print")) {
        for (const std::string& name : *jobs) {
            if (name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0)
                continue;
            std::optional<std::vector<uint8_t>> bytes = fs.readFile("/Outbox/print/" + name);
            if (!bytes)
                continue;
            if (std::optional<JSONValue> job = JSONValue::Parse(std::string(bytes->begin(), bytes->end())))
                prints.append(*job);
        }
    }
    if (json) {
        JSONValue out = JSONValue::Object();
        out.set("messages", messages);
        out.set("print", prints);
        std::printf("%s\n", out.Serialize().c_str());
        return kExitOK;
    }
    std::printf(
        "# %zu messages, %zu print jobs (path, bytes, subject)\n", messages.items().size(), prints.items().size());
    for (const JSONValue& entry : messages.items())
        std::printf("%s %lld %s\n", entry.find("path")->string().c_str(),
            static_cast<long long>(*entry.find("bytes")->integer()), entry.find("subject")->string().c_str());
    for (const JSONValue& job : prints.items()) {
        const JSONValue* file = job.find("file");
        const JSONValue* bytes = job.find("bytes");
        std::printf("%s %lld print\n", file && file->isString() ? file->string().c_str() : "?",
            bytes && bytes->integer() ? static_cast<long long>(*bytes->integer()) : 0LL);
    }
    return kExitOK;
}

const ContainerSubcommandRegistration s_init({ "init", "[--policy K=V]...",
    "make ROOT (0700) and its folders and write container.json with printing 1, pictures and Save As on and "
    "copyPasteOn 0, then each K=V",
    RunInit });
const ContainerSubcommandRegistration s_config({ "config", "show [--json] | set K=V... | auth TYPE CODE",
    "show the policy the app reads (failing closed where the file is unreadable), set keys, or send an "
    "authorisation event to the running program",
    RunConfig });
const ContainerSubcommandRegistration s_peer({ "peer",
    "--app ID [--provides SERVICE@VERSION]... [--answer null|error:CODE] [--open PATH] [--count N] [--timeout S]",
    "act as another app of the container: print each request as a JSON line (attachments with their sha256) and "
    "answer as told",
    RunPeer });
const ContainerSubcommandRegistration s_request({ "request",
    "--service ID --method M [--version V] [--param TEXT] [--attach PATH]... [--app ID] [--timeout S] [--replies N]",
    "send one request to the app as another app of this user and print each reply to it as a JSON line "
    "(null or the error's domain and code; attachments with their sha256)",
    RunRequest });
const ContainerSubcommandRegistration s_outbox(
    { "outbox", "[--json]", "list the messages of the secure mail stand-in and the print stand-in's jobs", RunOutbox });

std::string ContainerDetails()
{
    std::string text = "subcommands:\n";
    for (const ContainerSubcommand& subcommand : ContainerSubcommands())
        text += "  kelmo container " + std::string(subcommand.name) + " ROOT " + subcommand.usage + "\n      "
            + subcommand.summary + "\n";
    text += "exit status: 0 done, 1 failure (one line on stderr), 2 usage\n";
    return text;
}

int RunContainer(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        throw UsageError { "expected SUBCOMMAND ROOT" };
    for (const ContainerSubcommand& subcommand : ContainerSubcommands()) {
        if (args[0] == subcommand.name)
            return subcommand.run(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    throw UsageError { "unknown subcommand '" + args[0] + "'" };
}

const KelmoCommandRegistration s_container({ "container", "SUBCOMMAND ROOT [ARGS...]",
    "the app's secure container for scripts and checks (init, config, peer, outbox...)", RunContainer, nullptr,
    ContainerDetails });

} // namespace

ContainerSubcommandRegistration::ContainerSubcommandRegistration(const ContainerSubcommand& subcommand)
{
    Registry().push_back(subcommand);
}

const std::vector<ContainerSubcommand>& ContainerSubcommands()
{
    return Registry();
}

} // namespace kelmo::tool
