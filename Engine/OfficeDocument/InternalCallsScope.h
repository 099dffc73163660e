#pragma once

// Allows internal calls on an object's host for the duration of one public
// edit, then restores the previous value. T has SetInternalCallsAllowed(bool)
// answering the previous value (drawing objects, components).

namespace kelmo {

template <typename T> class InternalCallsScope {
public:
    explicit InternalCallsScope(T& holder) : m_holder(holder), m_previous(holder.SetInternalCallsAllowed(true)) { }
    ~InternalCallsScope() { m_holder.SetInternalCallsAllowed(m_previous); }
    InternalCallsScope(const InternalCallsScope&) = delete;
    InternalCallsScope& operator=(const InternalCallsScope&) = delete;

private:
    T& m_holder;
    bool m_previous;
};

} // namespace kelmo
