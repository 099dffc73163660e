#pragma once

// The error holder of presentations: presentation edits record no error.

#include "Platform/Foundation/String.h"

namespace kelmo {

class PresentationError : public Object {
public:
    static Ref<PresentationError> Create() { return adoptRef(new PresentationError()); }

    bool HasError() const { return false; }
    Object* GetErrorValue() const { return nullptr; }
    void ResetError() { }
    // A new copy of text; empty for null.
    static Ref<String> GetErrorString(const String* text) { return text ? text->Copy() : String::Create(u""); }

private:
    PresentationError() = default;
};

} // namespace kelmo
