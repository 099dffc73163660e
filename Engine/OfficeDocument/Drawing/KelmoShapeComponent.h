#pragma once

// The base of the components a drawing object, slide or style owns: fill,
// pattern, gradient, colour change (and the effects, text box and crop). Its
// one field is the owner given at creation, a back reference that is not
// owned.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class KelmoShapeComponent : public Object {
public:
    // Borrowed.
    Object* GetParent() const { return m_pParent_; }
    void SetParent(Object* parent) { m_pParent_ = parent; }

    // A new component owned by the caller; none in the base.
    virtual RefPtr<KelmoShapeComponent> Clone() const { return nullptr; }
    virtual void Copy(KelmoShapeComponent&) const { }
    virtual void Copy_(KelmoShapeComponent&) const { }
    virtual uint32_t GetLength() const { return 0; }
    virtual bool Read(BaseBinaryInputStream*, Object* /*context*/) { return false; }
    virtual bool Write(BaseBinaryOutputStream*, Object* /*context*/) const { return false; }

    // The owner's flag when it is a drawing object or a slide; false otherwise.
    bool InternalCallsAllowed() const;
    // Sets the owner's flag when it is a drawing object, a slide or a layout,
    // answering the previous value to restore later; false otherwise.
    bool SetInternalCallsAllowed(bool allowed);

protected:
    explicit KelmoShapeComponent(Object* parent) : m_pParent_(parent) { }

    Object* m_pParent_;
};

} // namespace kelmo
