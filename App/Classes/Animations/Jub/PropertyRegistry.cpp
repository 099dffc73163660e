/*
 * Finds and calls a class's operations by selector text, searching from one class description up
 * through its base links. Declaring a property stores its entry and registers its accessors as
 * ordinary methods, so reads, writes and invocations all end in the same method search.
 * CopyPropertiesByName builds on this: it walks the cached name lists of the source's classes,
 * reads through the source's description and writes through the destination's. A class has to
 * declare its properties before its name list is first asked for, because a cached list is not
 * rebuilt.
 */
#include "App/Classes/Animations/Jub/PropertyRegistry.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"

#include <cctype>
#include <cstdio>
#include <map>

namespace kelmo {

namespace {

// The program's class property cache: created empty on first use, never
// emptied; filled on the main thread only, so it takes no lock.
std::map<const ClassDescription*, Ref<Array>>& ClassPropertyCache()
{
    // Allocated and not deleted, so the cache still exists while other statics are destroyed at
    // exit. The key is the description's address, so a description must stay alive for as long as
    // its entry can be looked up.
    static auto* const s_cache = new std::map<const ClassDescription*, Ref<Array>>();
    return *s_cache;
}

} // namespace

void Invocation::SetArgument(size_t index, RefPtr<Object> value)
{
    // Setting index 2 on an empty call makes three slots, with 0 and 1 left null.
    if (index >= m_arguments.size())
        m_arguments.resize(index + 1);
    m_arguments[index] = std::move(value);
}

RefPtr<Object> Invocation::Invoke() const
{
    // Setters answer null as well, so a null result does not tell whether the operation ran.
    if (!m_target || !m_function)
        return nullptr;
    return m_function(*m_target, m_arguments);
}

ClassDescription& ClassDescription::AddProperty(std::string name, std::string attributes, size_t valueSize,
    Getter getter, Setter setter, std::string customGetter, std::string customSetter)
{
    // The entry goes in first because setterSelectorForProperty, called below, reads the custom
    // setter name from it.
    m_properties.push_back({ name, attributes, customGetter, customSetter });
    std::string getterName = customGetter.empty() ? name : customGetter;
    if (getter) {
        AddMethod(getterName, valueSize,
            [getter](Reflectable& target, const std::vector<RefPtr<Object>>&) { return getter(target); });
    }
    if (setter) {
        AddMethod(setterSelectorForProperty(name), 0,
            [setter](Reflectable& target, const std::vector<RefPtr<Object>>& arguments) -> RefPtr<Object> {
                // A call without arguments sets null, and arguments after the first are ignored.
                // The setter gets a plain pointer that the argument list keeps alive during the
                // call.
                setter(target, arguments.empty() ? nullptr : arguments[0].get());
                return nullptr;
            });
    }
    return *this;
}

ClassDescription& ClassDescription::AddMethod(std::string selector, size_t returnLength, Invocation::Function function)
{
    m_methods.push_back({ std::move(selector), returnLength, std::move(function) });
    return *this;
}

Ref<Array> ClassDescription::calcClassProperties() const
{
    std::vector<RefPtr<Object>> names;
    names.reserve(m_properties.size());
    for (const Property& property : m_properties)
        names.push_back(String::CreateFromUTF8Lossy(property.name));
    return Array::Create(std::move(names));
}

const Array& ClassDescription::classProperties() const
{
    auto& cache = ClassPropertyCache();
    auto it = cache.find(this);
    if (it == cache.end())
        it = cache.emplace(this, calcClassProperties()).first;
    return *it->second;
}

const ClassDescription::Property* ClassDescription::FindOwnProperty(std::string_view name) const
{
    for (const Property& property : m_properties) {
        if (property.name == name)
            return &property;
    }
    return nullptr;
}

// The result points into a class's method vector, so a later AddMethod on that class may
// invalidate it.
const ClassDescription::Method* ClassDescription::FindMethod(std::string_view selector) const
{
    // The most derived class's operation answers first, as an override does.
    for (const ClassDescription* c = this; c; c = c->m_base) {
        for (const Method& method : c->m_methods) {
            if (method.selector == selector)
                return &method;
        }
    }
    return nullptr;
}

std::string ClassDescription::getterSelectorForProperty(std::string_view property) const
{
    for (const ClassDescription* c = this; c; c = c->m_base) {
        if (const Property* p = c->FindOwnProperty(property); p && !p->customGetter.empty())
            return p->customGetter;
    }
    return std::string(property);
}

std::string ClassDescription::setterSelectorForProperty(std::string_view property) const
{
    for (const ClassDescription* c = this; c; c = c->m_base) {
        if (const Property* p = c->FindOwnProperty(property); p && !p->customSetter.empty())
            return p->customSetter;
    }
    std::string name(property);
    // "alpha" gives "setAlpha:" and an empty name gives "set:". The cast to unsigned char matters
    // because toupper is undefined for negative char values other than EOF.
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "set" + name + ":";
}

RefPtr<Invocation> ClassDescription::invocationForSelector(std::string_view selector) const
{
    const Method* method = FindMethod(selector);
    if (!method) {
        // The report does not end the program, so callers have to handle the null.
        BasicAssertFailed("signature", __FILE_NAME__, __LINE__, "invocationForSelector");
        return nullptr;
    }
    return Invocation::Create(method->selector, method->function, method->returnLength);
}

RefPtr<Invocation> ClassDescription::invocationForGetter(std::string_view property) const
{
    return invocationForSelector(getterSelectorForProperty(property));
}

// A property without a setter has no such method, so asking here is reported, while SetValue just
// answers false.
RefPtr<Invocation> ClassDescription::invocationForSetter(std::string_view property) const
{
    return invocationForSelector(setterSelectorForProperty(property));
}

RefPtr<Object> ClassDescription::GetValue(const Reflectable& object, std::string_view property) const
{
    const Method* method = FindMethod(getterSelectorForProperty(property));
    if (!method)
        return nullptr;
    // Function takes a non-const target, hence the const_cast; the getters registered by
    // AddProperty receive the object as const again.
    return method->function(const_cast<Reflectable&>(object), {});
}

bool ClassDescription::SetValue(Reflectable& object, std::string_view property, Object* value) const
{
    const Method* method = FindMethod(setterSelectorForProperty(property));
    if (!method)
        return false;
    method->function(object, { RefPtr<Object>(value) });
    return true;
}

// With three own and two inherited properties, one of which the destination cannot set, the answer
// is 4. A name declared in two classes of the chain is copied and counted twice, both times with
// the value the most derived getter gives. A null value is copied and counted too.
size_t CopyPropertiesByName(const Reflectable& source, Reflectable& destination)
{
    size_t copied = 0;
    const ClassDescription& to = destination.GetClass();
    for (const ClassDescription* c = &source.GetClass(); c; c = c->Base()) {
        for (const RefPtr<Object>& element : c->classProperties().Elements()) {
            // The cast holds because calcClassProperties puts nothing but String objects in the
            // list.
            std::string name = static_cast<const String*>(element.get())->UTF8();
            RefPtr<Object> value = source.GetClass().GetValue(source, name);
            if (to.SetValue(destination, name, value.get()))
                ++copied;
        }
    }
    return copied;
}

void debugObject(const Reflectable& object)
{
    std::printf("retainCount=%d\n", static_cast<int>(object.RefCount()));
    for (const ClassDescription* c = &object.GetClass(); c; c = c->Base())
        std::printf(" %s", c->Name().c_str());
    std::printf("\n");
    for (const ClassDescription* c = &object.GetClass(); c; c = c->Base()) {
        std::printf("\nproperties (%s):\n", c->Name().c_str());
        for (const ClassDescription::Property& p : c->Properties())
            std::printf("  %s {%s}\n", p.name.c_str(), p.attributes.c_str());
        std::printf("\nmethods (%s):\n", c->Name().c_str());
        for (const ClassDescription::Method& m : c->Methods())
            std::printf("  %s\n", m.selector.c_str());
    }
    std::fflush(stdout);
}

} // namespace kelmo
