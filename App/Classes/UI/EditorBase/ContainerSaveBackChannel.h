#pragma once

// The editors' hand-back channel over the secure container: the secure
// mail app for files of the secure documents, replies and requests over
// the container's request socket for files other apps sent.

#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"

namespace kelmo {

class SecureContainer;

class ContainerSaveBackChannel final : public EditorSaveBackChannel {
public:
    // The version every save-back request carries.
    static constexpr const char* kRequestVersion = "1.0.0.0";
    // App identifiers and request identifiers longer than this, or with a
    // byte outside visible ASCII, are refused before the bus.
    static constexpr size_t kMaxNameBytes = 255;

    // The container outlives the channel.
    explicit ContainerSaveBackChannel(SecureContainer& container) : m_container(container) { }

    bool maySendToSecureMail() override;
    void sendToSecureMail(const std::string& path, std::function<void(bool)> completion) override;
    bool reply(const std::string& app, const std::string& requestId, const std::string& path) override;
    // The service of the role from the container's configuration; false
    // when it names none or the bus does not take the request.
    bool sendRequest(const std::string& app, const std::string& serviceRole, const std::string& method,
        bool removeFileOnSaveBack, const std::vector<std::string>& attachments, bool foreground) override;

private:
    SecureContainer& m_container;
};

} // namespace kelmo
