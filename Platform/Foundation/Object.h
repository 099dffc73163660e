#pragma once

// The engine's object model: an intrusive, atomic reference count on every
// shared object, and the two smart pointers that own it.
//
//   Ref<T>     owns one reference, never null.
//   RefPtr<T>  owns one reference or nothing.
//
// A new object starts with a count of one; its static Create adopts that
// count into a Ref without a further increment. A raw T* or T& borrows.
// No code outside these types calls ref()/deref() by hand.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace kelmo {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    void ref() const noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void deref() const noexcept
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    uint32_t RefCount() const noexcept { return m_refCount.load(std::memory_order_relaxed); }

    // Immortal objects (constant strings, the null placeholder) are never
    // freed: their count starts high enough that no release reaches zero.
    bool IsImmortal() const noexcept { return RefCount() >= kImmortalCount / 2; }

protected:
    Object() noexcept = default;
    struct ImmortalTag { };
    explicit Object(ImmortalTag) noexcept : m_refCount(kImmortalCount) { }

private:
    static constexpr uint32_t kImmortalCount = 0x40000000u;
    mutable std::atomic<uint32_t> m_refCount { 1 };
};

template <typename T> class RefPtr;

template <typename T> class Ref {
public:
    // Adopts a reference the caller already owns (a new object's first count).
    struct AdoptTag { };
    Ref(T& object, AdoptTag) noexcept : m_ptr(&object) { }

    // Takes a new reference to a borrowed object.
    Ref(T& object) noexcept : m_ptr(&object) { m_ptr->ref(); }

    Ref(const Ref& other) noexcept : m_ptr(other.m_ptr) { m_ptr->ref(); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : m_ptr(other.get())
    {
        m_ptr->ref();
    }
    Ref(Ref&& other) noexcept : m_ptr(other.leakRef()) { }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : m_ptr(other.leakRef())
    {
    }

    ~Ref()
    {
        if (m_ptr)
            m_ptr->deref();
    }

    Ref& operator=(const Ref& other) noexcept
    {
        Ref copy(other);
        swap(copy);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        Ref moved(std::move(other));
        swap(moved);
        return *this;
    }

    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    T* get() const noexcept { return m_ptr; }
    operator T&() const noexcept { return *m_ptr; }

    void swap(Ref& other) noexcept { std::swap(m_ptr, other.m_ptr); }

    // Hands the reference to the caller; the Ref must not be used afterwards.
    [[nodiscard]] T* leakRef() noexcept { return std::exchange(m_ptr, nullptr); }

private:
    template <typename U> friend class Ref;
    T* m_ptr;
};

template <typename T> inline Ref<T> adoptRef(T* object) noexcept
{
    return Ref<T>(*object, typename Ref<T>::AdoptTag {});
}

template <typename T> class RefPtr {
public:
    RefPtr() noexcept : m_ptr(nullptr) { }
    RefPtr(std::nullptr_t) noexcept : m_ptr(nullptr) { }
    // Takes a new reference to a borrowed object (or nothing for null).
    RefPtr(T* object) noexcept : m_ptr(object)
    {
        if (m_ptr)
            m_ptr->ref();
    }
    RefPtr(const RefPtr& other) noexcept : RefPtr(other.m_ptr) { }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& other) noexcept : RefPtr(other.get())
    {
    }
    RefPtr(RefPtr&& other) noexcept : m_ptr(other.leakRef()) { }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& other) noexcept : m_ptr(other.leakRef())
    {
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const Ref<U>& other) noexcept : RefPtr(other.get())
    {
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(Ref<U>&& other) noexcept : m_ptr(other.leakRef())
    {
    }

    ~RefPtr()
    {
        if (m_ptr)
            m_ptr->deref();
    }

    RefPtr& operator=(const RefPtr& other) noexcept
    {
        RefPtr copy(other);
        swap(copy);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        RefPtr moved(std::move(other));
        swap(moved);
        return *this;
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr& operator=(Ref<U>&& other) noexcept
    {
        RefPtr moved(std::move(other));
        swap(moved);
        return *this;
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr& operator=(const Ref<U>& other) noexcept
    {
        RefPtr copy(other);
        swap(copy);
        return *this;
    }
    RefPtr& operator=(T* object) noexcept
    {
        RefPtr copy(object);
        swap(copy);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) noexcept
    {
        RefPtr empty;
        swap(empty);
        return *this;
    }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }
    bool operator!() const noexcept { return m_ptr == nullptr; }

    void swap(RefPtr& other) noexcept { std::swap(m_ptr, other.m_ptr); }
    [[nodiscard]] T* leakRef() noexcept { return std::exchange(m_ptr, nullptr); }

    // Moves a non-null pointer into a Ref; the RefPtr is left empty.
    Ref<T> releaseNonNull() noexcept { return adoptRef(leakRef()); }

private:
    T* m_ptr;
};

// Comparisons by identity; there is no implicit conversion to a raw pointer,
// so borrowing one is always spelt get().
template <typename T> inline bool operator==(const RefPtr<T>& a, std::nullptr_t) noexcept
{
    return !a.get();
}
template <typename T, typename U> inline bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) noexcept
{
    return a.get() == b.get();
}
template <typename T, typename U> inline bool operator==(const RefPtr<T>& a, const Ref<U>& b) noexcept
{
    return a.get() == b.get();
}
template <typename T, typename U> inline bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept
{
    return a.get() == b.get();
}
template <typename T, typename U, typename = std::enable_if_t<std::is_pointer_v<U*>>>
inline bool operator==(const RefPtr<T>& a, U* b) noexcept
{
    return a.get() == b;
}
template <typename T, typename U, typename = std::enable_if_t<std::is_pointer_v<U*>>>
inline bool operator==(const Ref<T>& a, U* b) noexcept
{
    return a.get() == b;
}

template <typename T> inline RefPtr<T> adoptRefPtr(T* object) noexcept
{
    RefPtr<T> result;
    if (object) {
        Ref<T> adopted = adoptRef(object);
        result = std::move(adopted);
    }
    return result;
}

// Checked downcast for the typed readers of boxes and containers: null when
// the object is not a T.
template <typename T> inline T* DynamicCast(Object* object) noexcept
{
    return dynamic_cast<T*>(object);
}
template <typename T> inline const T* DynamicCast(const Object* object) noexcept
{
    return dynamic_cast<const T*>(object);
}

// The cast to a final class: its exact type, without dynamic_cast's search
// of the hierarchy (readers ask it of thousands of records and streams).
template <typename Final, typename T> inline Final* FinalCast(T* object) noexcept
{
    static_assert(std::is_final_v<std::remove_const_t<Final>>);
    return object && typeid(*object) == typeid(Final) ? static_cast<Final*>(object) : nullptr;
}

template <typename T, typename U> inline RefPtr<T> DynamicCast(RefPtr<U>&& object) noexcept
{
    if (!dynamic_cast<T*>(object.get()))
        return nullptr;
    return adoptRefPtr(static_cast<T*>(object.leakRef()));
}

} // namespace kelmo
