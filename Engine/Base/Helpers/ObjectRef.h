#pragma once

// A one-object box through which an operation hands back an extra result.
// The filler stores an object it owns with SetRef; the caller borrows it
// (Object, Str, ...), takes it out (Take..., Dereference) or drops it
// (ReleaseRef). The box holds its object through a RefPtr, so a box that goes
// out of scope still full releases what it holds instead of leaking it.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(RefPtr<kelmo::Object> object) : m_pObject(std::move(object)) { }
    ObjectRef(const ObjectRef&) = delete;
    ObjectRef& operator=(const ObjectRef&) = delete;

    // Filling side. SetRef stores the reference the filler hands over.
    void SetRef(RefPtr<kelmo::Object> object) { m_pObject = std::move(object); }
    // Nothing when the object is the one held; otherwise the held object is
    // released and the given reference stored.
    void ReplaceRef(RefPtr<kelmo::Object> object)
    {
        if (object.get() == m_pObject.get())
            return;
        m_pObject = std::move(object);
    }
    // As ReplaceRef, taking a new reference to a borrowed object.
    void RetainAndReplaceRef(kelmo::Object* object)
    {
        if (object == m_pObject.get())
            return;
        m_pObject = object;
    }

    // Reading side: borrowed. Null when empty or of another type.
    kelmo::Object* Object() const { return m_pObject.get(); }
    String* Str() const { return DynamicCast<String>(m_pObject.get()); }
    MutableString* MutableStr() const { return DynamicCast<MutableString>(m_pObject.get()); }
    kelmo::Date* Date() const { return DynamicCast<kelmo::Date>(m_pObject.get()); }
    kelmo::Array* Array() const { return DynamicCast<kelmo::Array>(m_pObject.get()); }
    kelmo::MutableArray* MutableArray() const { return DynamicCast<kelmo::MutableArray>(m_pObject.get()); }

    // Reading side: the caller takes the held reference; the box is left empty.
    RefPtr<kelmo::Object> TakeObject() { return std::move(m_pObject); }
    RefPtr<String> TakeStr() { return DynamicCast<String>(std::move(m_pObject)); }
    RefPtr<MutableString> TakeMutableStr() { return DynamicCast<MutableString>(std::move(m_pObject)); }
    RefPtr<kelmo::Date> TakeDate() { return DynamicCast<kelmo::Date>(std::move(m_pObject)); }
    RefPtr<kelmo::Array> TakeArray() { return DynamicCast<kelmo::Array>(std::move(m_pObject)); }
    RefPtr<kelmo::MutableArray> TakeMutableArray() { return DynamicCast<kelmo::MutableArray>(std::move(m_pObject)); }
    // The box's last use: hands the held object to the caller.
    RefPtr<kelmo::Object> Dereference() { return std::move(m_pObject); }

    void ReleaseRef() { m_pObject = nullptr; }
    bool RefIsNull() const { return !m_pObject || IsNullPlaceholder(m_pObject.get()); }
    bool RefNotNull() const { return !RefIsNull(); }

private:
    RefPtr<kelmo::Object> m_pObject;
};

} // namespace kelmo
