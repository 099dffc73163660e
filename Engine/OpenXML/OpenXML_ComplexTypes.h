#pragma once

// The bases of the schemas' reusable pieces: element groups, attribute
// groups and complex types. They have no element of their own; an element
// class that owns one as a companion offers it its children (or
// attributes) first and, when writing, lets it add them under its element.

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Object.h"

#include <cstddef>

namespace kelmo {

class EG_Base : public Object {
public:
    static Ref<EG_Base> Create() { return adoptRef(new EG_Base()); }
    // Takes nothing.
    virtual bool ParseSubTag(XMLTag& element, Object* context);
    virtual void AddSubTags(XMLTag& parent);
    virtual const char* GroupName() const { return "EG_Base"; }

protected:
    EG_Base() = default;
};

class AG_Base : public Object {
public:
    static Ref<AG_Base> Create() { return adoptRef(new AG_Base()); }
    // Takes nothing.
    virtual bool ParseAttribute(XMLAttribute& attribute, Object* context);
    virtual void AddAttributes(XMLTag& parent);
    virtual const char* GroupName() const { return "AG_Base"; }

protected:
    AG_Base() = default;
};

class CT_Base : public Object {
public:
    static Ref<CT_Base> Create() { return adoptRef(new CT_Base()); }
    // Takes nothing.
    virtual bool ParseSubTag(XMLTag& element, Object* context);
    virtual void AddSubTags(XMLTag& parent);

protected:
    CT_Base() = default;
};

// The element and attribute groups by index, for tests that run every one.
Ref<EG_Base> CreateElementGroup(size_t index);
size_t ElementGroupCount();
Ref<AG_Base> CreateAttributeGroup(size_t index);
size_t AttributeGroupCount();

} // namespace kelmo
