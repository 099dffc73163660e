#pragma once

// A labelled group of the file list: one section of a folder screen.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class GroupedContainer final : public Object {
public:
    // A group with the label and no items.
    static Ref<GroupedContainer> initWithLabel(Ref<String> label)
    {
        return adoptRef(new GroupedContainer(std::move(label)));
    }
    const String& label() const { return *m_label; }
    MutableArray& items() { return *m_items; }
    const MutableArray& items() const { return *m_items; }

private:
    explicit GroupedContainer(Ref<String> label) : m_label(std::move(label)) { }
    Ref<String> m_label;
    Ref<MutableArray> m_items = MutableArray::Create();
};

} // namespace kelmo
