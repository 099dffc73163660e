#include "App/Classes/UI/EditorBase/ContainerSaveBackChannel.h"

#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/SecureContainer.h"

namespace kelmo {

namespace {

// What a received file names as its sender goes to the bus only as one
// short word of visible ASCII: anything else is no app of the container
// (and would reach the logs as it is).
bool PlainName(const std::string& name)
{
    if (name.empty() || name.size() > ContainerSaveBackChannel::kMaxNameBytes)
        return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c >= 0x7F)
            return false;
    return true;
}

} // namespace

bool ContainerSaveBackChannel::maySendToSecureMail()
{
    const std::string& mail = m_container.policy().current()->secureMailApp;
    return !mail.empty() && m_container.maySendToApp(mail);
}

void ContainerSaveBackChannel::sendToSecureMail(const std::string& path, std::function<void(bool)> completion)
{
    m_container.sendToSecureMail(path, std::move(completion));
}

bool ContainerSaveBackChannel::reply(const std::string& app, const std::string& requestId, const std::string& path)
{
    if (!PlainName(app) || !PlainName(requestId))
        return false;
    return m_container.bus().replyToRequest(app, JSONValue::Object(), true, { path }, requestId);
}

bool ContainerSaveBackChannel::sendRequest(const std::string& app, const std::string& serviceRole,
    const std::string& method, bool removeFileOnSaveBack, const std::vector<std::string>& attachments, bool foreground)
{
    const ContainerService* service = m_container.policy().current()->service(serviceRole);
    if (!PlainName(app) || !service || service->identifier.empty())
        return false;
    const JSONValue parameters
        = JSONValue::Object({ { "removeFileOnSaveBack", JSONValue::Boolean(removeFileOnSaveBack) } });
    std::string requestId;
    return m_container.bus().sendRequest(
        app, service->identifier, kRequestVersion, method, parameters, attachments, foreground, &requestId);
}

} // namespace kelmo
