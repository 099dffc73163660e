#pragma once

// Arrays of shared objects. The array owns one reference per element
// (RefPtr); a missing element is held as the Null placeholder, never as a
// null pointer. Array content never changes after creation; MutableArray is
// the editable kind. Elements are Objects; typed readers downcast on access.

#include "Exception.h"
#include "Null.h"
#include "Object.h"

#include <vector>

namespace kelmo {

class MutableArray;

class Array : public Object {
public:
    static Ref<Array> Create() { return adoptRef(new Array()); }
    static Ref<Array> Create(std::vector<RefPtr<Object>>&& elements)
    {
        return adoptRef(new Array(std::move(elements)));
    }

    uint32_t Count() const noexcept { return static_cast<uint32_t>(m_elements.size()); }
    bool IsEmpty() const noexcept { return m_elements.empty(); }
    // The element as stored (the Null placeholder for a missing one).
    // Raises kRangeError for an index outside the array.
    Object* ObjectAt(uint32_t index) const
    {
        if (index >= m_elements.size())
            EngineException::RaiseRange("array index out of range");
        return m_elements[index].get();
    }
    // Typed access: null for the placeholder or an element of another type.
    template <typename T> T* At(uint32_t index) const { return DynamicCast<T>(ObjectAt(index)); }
    const std::vector<RefPtr<Object>>& Elements() const noexcept { return m_elements; }

    virtual bool IsMutable() const noexcept { return false; }
    Ref<MutableArray> MutableCopy() const;

protected:
    Array() = default;
    explicit Array(std::vector<RefPtr<Object>> elements) : m_elements(std::move(elements)) { }
    static RefPtr<Object> Slot(Object* object) { return object ? RefPtr<Object>(object) : RefPtr<Object>(Null::Get()); }
    std::vector<RefPtr<Object>> m_elements;
};

class MutableArray final : public Array {
public:
    static Ref<MutableArray> Create(uint32_t capacity = 0)
    {
        Ref<MutableArray> a = adoptRef(new MutableArray());
        a->m_elements.reserve(capacity);
        return a;
    }

    bool IsMutable() const noexcept override { return true; }

    // A null pointer is stored as the Null placeholder.
    void Add(Object* object) { m_elements.push_back(Slot(object)); }
    void Add(RefPtr<Object>&& object)
    {
        m_elements.push_back(object ? std::move(object) : RefPtr<Object>(Null::Get()));
    }
    void Insert(uint32_t index, Object* object)
    {
        if (index > m_elements.size())
            EngineException::RaiseRange("array insert index out of range");
        m_elements.insert(m_elements.begin() + index, Slot(object));
    }
    void Replace(uint32_t index, Object* object)
    {
        if (index >= m_elements.size())
            EngineException::RaiseRange("array index out of range");
        m_elements[index] = Slot(object);
    }
    // Removes the element and hands its reference to the caller.
    RefPtr<Object> Take(uint32_t index)
    {
        if (index >= m_elements.size())
            EngineException::RaiseRange("array index out of range");
        RefPtr<Object> taken = std::move(m_elements[index]);
        m_elements.erase(m_elements.begin() + index);
        return taken;
    }
    void Remove(uint32_t index) { (void)Take(index); }
    void RemoveAll() { m_elements.clear(); }
    std::vector<RefPtr<Object>>& Storage() noexcept { return m_elements; }

private:
    MutableArray() = default;
};

inline Ref<MutableArray> Array::MutableCopy() const
{
    Ref<MutableArray> copy = MutableArray::Create(Count());
    copy->Storage() = m_elements;
    return copy;
}

} // namespace kelmo
