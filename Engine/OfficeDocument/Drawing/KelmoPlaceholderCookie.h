#pragma once

// What a drawing object asks of the record it was read with
// (KelmoObjectBase::GetCookie): a binary reader's placeholder record
// answers the placeholder's position index.

#include <cstdint>

namespace kelmo {

class KelmoPlaceholderCookie {
public:
    // -1 when the shape is no placeholder.
    virtual int32_t GetPlaceholderPosition() const = 0;

protected:
    ~KelmoPlaceholderCookie() = default;
};

} // namespace kelmo
