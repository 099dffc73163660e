#pragma once

// Reflection over a class's properties, declared by hand since C++ has none:
// each reflectable class describes itself once (its own properties in
// declaration order, with their getters and setters, and its other
// operations), and the slide effects copy property values from one object
// to another by name through that description.
//
// Naming rules: a property's getter is its custom getter name, else the
// property name; its setter the custom setter name, else "set", the name
// with its first character in upper case, and ":".

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class ClassDescription;

// An object that can describe its class.
class Reflectable : public Object {
public:
    virtual const ClassDescription& GetClass() const = 0;
};

// One call of one operation: the operation, then a target and arguments.
class Invocation final : public Object {
public:
    using Function = std::function<RefPtr<Object>(Reflectable& target, const std::vector<RefPtr<Object>>& arguments)>;

    static Ref<Invocation> Create(std::string selector, Function function, size_t returnLength)
    {
        return adoptRef(new Invocation(std::move(selector), std::move(function), returnLength));
    }
    const std::string& Selector() const noexcept { return m_selector; }
    void SetTarget(Reflectable* target) { m_target = target; }
    Reflectable* Target() const noexcept { return m_target.get(); }
    void SetArgument(size_t index, RefPtr<Object> value);
    // The size in bytes of the operation's return value (0 for none).
    size_t methodReturnLength() const noexcept { return m_returnLength; }
    // Calls the operation on the target; null without a target.
    RefPtr<Object> Invoke() const;

private:
    Invocation(std::string selector, Function function, size_t returnLength)
        : m_selector(std::move(selector)),
          m_function(std::move(function)),
          m_returnLength(returnLength)
    {
    }
    std::string m_selector;
    Function m_function;
    size_t m_returnLength;
    RefPtr<Reflectable> m_target;
    std::vector<RefPtr<Object>> m_arguments;
};

class ClassDescription {
public:
    using Getter = std::function<RefPtr<Object>(const Reflectable&)>;
    using Setter = std::function<void(Reflectable&, Object*)>;

    ClassDescription(std::string name, const ClassDescription* base) : m_name(std::move(name)), m_base(base) { }
    ClassDescription(const ClassDescription&) = delete;
    ClassDescription& operator=(const ClassDescription&) = delete;

    // Declares a property (in declaration order). attributes is its encoded
    // attribute text for diagnostics; an empty custom name means the rule's.
    // valueSize is the size of the getter's value. A read-only property has
    // no setter.
    ClassDescription& AddProperty(std::string name, std::string attributes, size_t valueSize, Getter getter,
        Setter setter, std::string customGetter = {}, std::string customSetter = {});
    ClassDescription& AddMethod(std::string selector, size_t returnLength, Invocation::Function function);

    const std::string& Name() const noexcept { return m_name; }
    const ClassDescription* Base() const noexcept { return m_base; }

    // The names of the class's own properties, in declaration order: one
    // list per class, built on the first request and then served from the
    // program's cache (the same object every time).
    const Array& classProperties() const;
    std::string getterSelectorForProperty(std::string_view property) const;
    std::string setterSelectorForProperty(std::string_view property) const;
    // A new call object for the operation of this class or a base class,
    // with no target or arguments; null, reported "signature", when there is
    // no such operation.
    RefPtr<Invocation> invocationForSelector(std::string_view selector) const;
    RefPtr<Invocation> invocationForGetter(std::string_view property) const;
    // Whether the class or a base class has the operation.
    bool respondsToSelector(std::string_view selector) const { return FindMethod(selector) != nullptr; }
    RefPtr<Invocation> invocationForSetter(std::string_view property) const;

    // Get and set by property name (searching base classes); null, or
    // false, when there is no such property or it cannot be set.
    RefPtr<Object> GetValue(const Reflectable& object, std::string_view property) const;
    bool SetValue(Reflectable& object, std::string_view property, Object* value) const;

    struct Property {
        std::string name;
        std::string attributes;
        std::string customGetter;
        std::string customSetter;
    };
    struct Method {
        std::string selector;
        size_t returnLength;
        Invocation::Function function;
    };
    const std::vector<Property>& Properties() const noexcept { return m_properties; }
    const std::vector<Method>& Methods() const noexcept { return m_methods; }

private:
    const Property* FindOwnProperty(std::string_view name) const;
    const Method* FindMethod(std::string_view selector) const;
    // Builds the list classProperties caches.
    Ref<Array> calcClassProperties() const;

    std::string m_name;
    const ClassDescription* m_base;
    std::vector<Property> m_properties;
    std::vector<Method> m_methods;
};

// Copies every property the destination can set from source, by name, for
// each class from the source's own up to its root; answers how many were
// copied.
size_t CopyPropertiesByName(const Reflectable& source, Reflectable& destination);

// Prints the object's reference count, class chain, and each class's
// properties and operations to standard output.
void debugObject(const Reflectable& object);

} // namespace kelmo
