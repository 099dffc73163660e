/*
 * Turns a received URL string into a request, chooses what becomes of it and holds one request for
 * later. Parse reduces both accepted schemes to a file URL and leaves the path to OpenURLRules;
 * Decide just returns a choice and touches neither the queue nor the disk.
 */
#include "OpenURLQueue.h"

#include "OpenURLRules.h"

#include <unistd.h>

namespace kelmo {

namespace {

bool EndsWithZip(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // The name needs something before the extension: ".zip" alone has 4 characters and fails,
    // "A.ZIP" has 5 and passes.
    if (last.size() <= 4)
        return false;
    std::string tail = last.substr(last.size() - 4);
    for (char& c : tail)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".zip";
}

} // namespace

OpenURLQueue::Action OpenURLQueue::Decide(const std::optional<OpenURLRequest>& request, bool authorised,
    const std::string& secureDocumentsScheme, bool feature102)
{
    if (!request)
        return Action::kNothing;
    // Tested ahead of the policy, so a locked app queues even a request that would be refused once
    // unlocked.
    if (!authorised)
        return Action::kQueued;
    bool secure = !secureDocumentsScheme.empty() && request->scheme == secureDocumentsScheme;
    if (secure || feature102)
        return EndsWithZip(request->path) ? Action::kOpenWithAlert : Action::kOpen;
    return Action::kRefuse;
}

std::optional<OpenURLRequest> OpenURLQueue::Parse(
    const std::string& url, const std::string& secureDocumentsScheme, std::optional<std::string> source)
{
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    std::string host;
    std::string asFile = url;
    if (scheme != "file") {
        if (secureDocumentsScheme.empty() || scheme != secureDocumentsScheme)
            return std::nullopt;
        size_t slash = url.find('/', colon + 3);
        host = url.substr(colon + 3, slash == std::string::npos ? std::string::npos : slash - colon - 3);
        asFile = "file://" + (slash == std::string::npos ? std::string() : url.substr(slash));
    }
    std::optional<std::string> path = OpenURLRules::HostPathFromFileURL(asFile);
    if (!path)
        return std::nullopt;
    return OpenURLRequest { scheme, host, *path, std::move(source), url };
}

bool OpenURLQueue::enqueue(OpenURLRequest request)
{
    bool deleted = false;
    // The same path received again names the file the new request needs, so it is kept.
    if (m_queued && m_queued->path != request.path)
        deleted = deleteReceivedFile(m_queued->path);
    m_queued = std::move(request);
    return deleted;
}

std::optional<OpenURLRequest> OpenURLQueue::take()
{
    std::optional<OpenURLRequest> taken = std::move(m_queued);
    // A moved-from optional still counts as filled; without the reset empty() would stay false.
    m_queued.reset();
    return taken;
}

bool OpenURLQueue::deleteReceivedFile(const std::string& hostPath) const
{
    if (!OpenURLRules::MayDeleteReceivedFile(hostPath, m_containerRoot))
        return false;
    return ::unlink(hostPath.c_str()) == 0;
}

} // namespace kelmo
