#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// The picture schema: shells that take nothing of their own.
//
// Each class views one element: attribute fields are owned texts (quotes
// removed, references decoded), child fields own the child's object (a
// repeated child leaves the last), lists keep document order. What no
// class of the chain takes is held in the base's unrecognised lists.

#include "Engine/OpenXML/OpenXML_20.h"

#include <vector>

namespace kelmo {

class DML_20_2_2_blipFill;
class DML_20_2_2_cNvPicPr;
class DML_20_2_2_cNvPr;
class DML_20_2_2_nvPicPr;
class DML_20_2_2_pic;
class DML_20_2_2_spPr;

class DML_20_2_2_blipFill : public DML_20_2_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_2_2_blipFill> ParseBlipFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_2_2_blipFill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_2_2_blipFill(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_2_Base(element, tagName)
    {
    }
};

class DML_20_2_2_cNvPicPr : public DML_20_2_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_2_2_cNvPicPr> ParseCNvPicPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_2_2_cNvPicPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_2_2_cNvPicPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_2_Base(element, tagName)
    {
    }
};

class DML_20_2_2_cNvPr : public DML_20_2_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_2_2_cNvPr> ParseCNvPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_2_2_cNvPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_2_2_cNvPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_2_Base(element, tagName) { }
};

class DML_20_2_2_nvPicPr : public DML_20_2_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_2_2_nvPicPr> ParseNvPicPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_2_2_nvPicPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_2_2_nvPicPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_2_Base(element, tagName) { }
};

class DML_20_2_2_pic : public DML_20_2_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_2_2_pic> ParsePic(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_2_2_pic() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_2_2_pic(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_2_Base(element, tagName) { }
};

class DML_20_2_2_spPr : public DML_20_2_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_2_2_spPr> ParseSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_2_2_spPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_2_2_spPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_2_Base(element, tagName) { }
};

} // namespace kelmo
