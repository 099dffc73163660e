#pragma once

// The reason an operation of the container refused or failed, with a line a
// person can read. Every operation that can fail answers false (or nothing)
// and fills the caller's ContainerError when one is given.

#include <string>

namespace kelmo {

enum class ContainerErrorCode {
    None,
    InvalidPath, // not an absolute container path, or a component it may not hold
    Link, // a symbolic link on the path
    NotFound,
    Exists,
    NotAFolder,
    IsAFolder,
    NotAFile, // neither a regular file nor a folder (a FIFO, a device)
    TooDeep,
    IO, // the system refused (errno in sysError)
    Refused, // refused by policy or by a check of the container
};

struct ContainerError {
    ContainerErrorCode code = ContainerErrorCode::None;
    int sysError = 0;
    std::string message;

    explicit operator bool() const noexcept { return code != ContainerErrorCode::None; }
};

// Fills error (when given) and answers false, so a failing step reads
// "return Fail(error, ...)".
bool Fail(ContainerError* error, ContainerErrorCode code, std::string message, int sysError = 0);

} // namespace kelmo
