#pragma once

// Stands for an inline object on a U+FFFC: the layout asks it for the
// object's ascent, descent and width and gives the unit that room; the
// opaque reference goes back to the caller with the run. Answers that are
// not finite or are negative count as 0, and large ones are cut to
// TextLayoutLimits::kMaxLength.

#include "Platform/Foundation/Object.h"

#include <functional>

namespace kelmo {

class RunDelegate final : public Object {
public:
    struct Callbacks {
        std::function<double(Object* reference)> ascent;
        std::function<double(Object* reference)> descent;
        std::function<double(Object* reference)> width;
    };
    static Ref<RunDelegate> Create(Callbacks callbacks, RefPtr<Object> reference);
    // A delegate of fixed metrics.
    static Ref<RunDelegate> CreateWithSize(double ascent, double descent, double width, RefPtr<Object> reference = {});

    double ascent() const { return Answer(m_callbacks.ascent); }
    double descent() const { return Answer(m_callbacks.descent); }
    double width() const { return Answer(m_callbacks.width); }
    // Borrowed.
    Object* reference() const { return m_reference.get(); }

private:
    RunDelegate(Callbacks callbacks, RefPtr<Object> reference)
        : m_callbacks(std::move(callbacks)),
          m_reference(std::move(reference))
    {
    }
    double Answer(const std::function<double(Object*)>& callback) const;

    Callbacks m_callbacks;
    RefPtr<Object> m_reference;
};

} // namespace kelmo
