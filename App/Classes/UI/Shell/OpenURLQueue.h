#pragma once

// The delegate's open-in road before the documents are reached: what a
// request becomes (queued while locked, opened, opened with the "copied"
// alert for a ZIP, refused by the policy), and the one request kept while
// the user is not authorised. A request the queue replaces, or one the
// policy refuses, has its received copy deleted, and only a copy the
// container made (OpenURLRules::MayDeleteReceivedFile): a URL naming any
// other file of the user's leaves that file alone.

#include <optional>
#include <string>

namespace kelmo {

struct OpenURLRequest {
    std::string scheme; // "file", or the container's secure-documents scheme
    std::string host;
    std::string path; // the URL's path, percent-decoded
    std::optional<std::string> sourceApplication;
    // The URL as received ("url" of the open request).
    std::string url;
};

class OpenURLQueue {
public:
    enum class Action { kNothing, kQueued, kOpen, kOpenWithAlert, kRefuse };

    // What the entry does with a request: nothing for none (an empty URL),
    // queued while not authorised, opened when the scheme is the secure
    // one or feature 102 is on (a ".zip", any case, with the alert), else
    // refused.
    static Action Decide(const std::optional<OpenURLRequest>& request, bool authorised,
        const std::string& secureDocumentsScheme, bool feature102);

    // The URL a string gives as a request (scheme, host, decoded path); a
    // file URL through OpenURLRules; a secure-documents URL
    // "SCHEME://HOST/PATH" likewise. None for anything else.
    static std::optional<OpenURLRequest> Parse(
        const std::string& url, const std::string& secureDocumentsScheme, std::optional<std::string> source);

    explicit OpenURLQueue(std::string containerRoot) : m_containerRoot(std::move(containerRoot)) { }

    // Keeps request in place of the queued one, whose received copy is
    // deleted (true when it was).
    bool enqueue(OpenURLRequest request);
    // The queued request, emptying the queue.
    std::optional<OpenURLRequest> take();
    bool empty() const noexcept { return !m_queued; }
    // Drops the queued request without deleting anything.
    void clear() { m_queued.reset(); }

    // Deletes a received file: only a regular file in the container's
    // Inbox or tmp folder. True when it was deleted.
    bool deleteReceivedFile(const std::string& hostPath) const;

private:
    std::string m_containerRoot;
    std::optional<OpenURLRequest> m_queued;
};

} // namespace kelmo
