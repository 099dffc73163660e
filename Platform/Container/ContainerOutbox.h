#pragma once

// What the container's stand-in mail and print apps deliver: nothing leaves
// the machine. A message is written whole to /Outbox (named by the time and
// a counter, never by anything in the message) and counts as sent only
// once it is renamed into place; a print job is the file copied into
// /Outbox/print with a JSON line beside it.

#include "ContainerError.h"
#include "ContainerFileSystem.h"
#include "MailMessage.h"

#include <optional>
#include <string>

namespace kelmo {

class ContainerOutbox {
public:
    explicit ContainerOutbox(const ContainerFileSystem& fileSystem) : m_fileSystem(fileSystem) { }

    // The message's container path once written.
    std::optional<std::string> writeMessage(const MailMessage& message, ContainerError* error = nullptr) const;
    // The same into another folder of the container (the drafts:
    // kDraftsFolder).
    std::optional<std::string> writeMessageTo(
        const std::string& folder, const MailMessage& message, ContainerError* error = nullptr) const;
    static constexpr const char* kDraftsFolder = "/Outbox/Drafts";
    // The stand-in mail app's message for one container file: from the
    // user, the file's name as subject, the file attached.
    std::optional<std::string> sendFile(const std::string& path, ContainerError* error = nullptr) const;
    // The stand-in print app's job: the file and its JSON line.
    std::optional<std::string> printFile(
        const std::string& path, const std::string& sourceApp, ContainerError* error = nullptr) const;

    // A name no other message of this or another process takes: the UTC
    // time, the process and a counter.
    static std::string NewName(const char* extension);

private:
    const ContainerFileSystem& m_fileSystem;
};

} // namespace kelmo
