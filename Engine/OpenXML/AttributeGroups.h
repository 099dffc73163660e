#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// The schemas' attribute groups: companions with no element of their own.
// Each takes nothing (ParseAttribute answers false) and writes nothing.

#include "Engine/OpenXML/OpenXML_ComplexTypes.h"

namespace kelmo {

class AG_Password : public AG_Base {
public:
    static Ref<AG_Password> Create() { return adoptRef(new AG_Password()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_Password"; }
};

class AG_SectPrAttributes : public AG_Base {
public:
    static Ref<AG_SectPrAttributes> Create() { return adoptRef(new AG_SectPrAttributes()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_SectPrAttributes"; }
};

class AG_AutoFormat : public AG_Base {
public:
    static Ref<AG_AutoFormat> Create() { return adoptRef(new AG_AutoFormat()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_AutoFormat"; }
};

class AG_RevData : public AG_Base {
public:
    static Ref<AG_RevData> Create() { return adoptRef(new AG_RevData()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_RevData"; }
};

class AG_TLBuild : public AG_Base {
public:
    static Ref<AG_TLBuild> Create() { return adoptRef(new AG_TLBuild()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_TLBuild"; }
};

class AG_Ole : public AG_Base {
public:
    static Ref<AG_Ole> Create() { return adoptRef(new AG_Ole()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_Ole"; }
};

class AG_ChildSlide : public AG_Base {
public:
    static Ref<AG_ChildSlide> Create() { return adoptRef(new AG_ChildSlide()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_ChildSlide"; }
};

class AG_Blob : public AG_Base {
public:
    static Ref<AG_Blob> Create() { return adoptRef(new AG_Blob()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_Blob"; }
};

class AG_Locking : public AG_Base {
public:
    static Ref<AG_Locking> Create() { return adoptRef(new AG_Locking()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_Locking"; }
};

class AG_IteratorAttributes : public AG_Base {
public:
    static Ref<AG_IteratorAttributes> Create() { return adoptRef(new AG_IteratorAttributes()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_IteratorAttributes"; }
};

class AG_ConstraintAttributes : public AG_Base {
public:
    static Ref<AG_ConstraintAttributes> Create() { return adoptRef(new AG_ConstraintAttributes()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_ConstraintAttributes"; }
};

class AG_ConstraintRefAttributes : public AG_Base {
public:
    static Ref<AG_ConstraintRefAttributes> Create() { return adoptRef(new AG_ConstraintRefAttributes()); }
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override
    {
        return AG_Base::ParseAttribute(attribute, context);
    }
    void AddAttributes(XMLTag&) override { }
    const char* GroupName() const override { return "AG_ConstraintRefAttributes"; }
};

} // namespace kelmo
