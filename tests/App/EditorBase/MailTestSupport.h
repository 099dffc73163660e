#pragma once

// What the editor base's mail tests share: a container with or without a
// mail account, given to the composer, and the messages its Outbox holds.

#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/Mail/MFMailComposeViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo::mailtest {

// The container's mail account on or off, and the composer over it.
inline void UseMailAccount(SecureContainer& container, bool on)
{
    JSONValue document = ContainerPolicy::DefaultDocument();
    JSONValue configuration = *document.find("configuration");
    if (on) {
        JSONValue mail = JSONValue::Object();
        mail.set("from", JSONValue::String("Ann Writer <ann@kelmo.example>"));
        configuration.set("mail", std::move(mail));
    }
    document.set("configuration", std::move(configuration));
    ASSERT_TRUE(container.policy().write(document));
    MFMailComposeViewController::setContainer(&container.fileSystem(), &container.policy());
}

// The host paths of the messages in the Outbox (hostRoot: the container's
// root on the host).
inline std::vector<std::string> OutboxMessages(SecureContainer& container, const std::string& hostRoot)
{
    std::vector<std::string> out;
    auto names = container.fileSystem().list("/Outbox");
    for (const std::string& name : names ? *names : std::vector<std::string> {})
        if (name.size() > 4 && name.substr(name.size() - 4) == ".eml")
            out.push_back(hostRoot + "/Outbox/" + name);
    return out;
}

} // namespace kelmo::mailtest
