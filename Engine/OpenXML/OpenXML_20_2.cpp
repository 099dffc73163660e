#include "Engine/OpenXML/OpenXML_20_2.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.

#include <iterator>

namespace kelmo {

// ---- DML_20_2_2_blipFill

DML_20_2_2_blipFill::~DML_20_2_2_blipFill() = default;

Ref<OpenXMLBase> DML_20_2_2_blipFill::Make(XMLTag* element)
{
    return adoptRef(new DML_20_2_2_blipFill(element));
}

Ref<DML_20_2_2_blipFill> DML_20_2_2_blipFill::ParseBlipFill(XMLTag* element, Object* context)
{
    Ref<DML_20_2_2_blipFill> object = adoptRef(new DML_20_2_2_blipFill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_2_2_blipFill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_2_2_blipFill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_2_2_blipFill", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_2_2_cNvPicPr

DML_20_2_2_cNvPicPr::~DML_20_2_2_cNvPicPr() = default;

Ref<OpenXMLBase> DML_20_2_2_cNvPicPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_2_2_cNvPicPr(element));
}

Ref<DML_20_2_2_cNvPicPr> DML_20_2_2_cNvPicPr::ParseCNvPicPr(XMLTag* element, Object* context)
{
    Ref<DML_20_2_2_cNvPicPr> object = adoptRef(new DML_20_2_2_cNvPicPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_2_2_cNvPicPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_2_2_cNvPicPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_2_2_cNvPicPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_2_2_cNvPr

DML_20_2_2_cNvPr::~DML_20_2_2_cNvPr() = default;

Ref<OpenXMLBase> DML_20_2_2_cNvPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_2_2_cNvPr(element));
}

Ref<DML_20_2_2_cNvPr> DML_20_2_2_cNvPr::ParseCNvPr(XMLTag* element, Object* context)
{
    Ref<DML_20_2_2_cNvPr> object = adoptRef(new DML_20_2_2_cNvPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_2_2_cNvPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_2_2_cNvPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_2_2_cNvPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_2_2_nvPicPr

DML_20_2_2_nvPicPr::~DML_20_2_2_nvPicPr() = default;

Ref<OpenXMLBase> DML_20_2_2_nvPicPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_2_2_nvPicPr(element));
}

Ref<DML_20_2_2_nvPicPr> DML_20_2_2_nvPicPr::ParseNvPicPr(XMLTag* element, Object* context)
{
    Ref<DML_20_2_2_nvPicPr> object = adoptRef(new DML_20_2_2_nvPicPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_2_2_nvPicPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_2_2_nvPicPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_2_2_nvPicPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_2_2_pic

DML_20_2_2_pic::~DML_20_2_2_pic() = default;

Ref<OpenXMLBase> DML_20_2_2_pic::Make(XMLTag* element)
{
    return adoptRef(new DML_20_2_2_pic(element));
}

Ref<DML_20_2_2_pic> DML_20_2_2_pic::ParsePic(XMLTag* element, Object* context)
{
    Ref<DML_20_2_2_pic> object = adoptRef(new DML_20_2_2_pic(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_2_2_pic::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_2_2_pic::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_2_2_pic", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_2_2_spPr

DML_20_2_2_spPr::~DML_20_2_2_spPr() = default;

Ref<OpenXMLBase> DML_20_2_2_spPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_2_2_spPr(element));
}

Ref<DML_20_2_2_spPr> DML_20_2_2_spPr::ParseSpPr(XMLTag* element, Object* context)
{
    Ref<DML_20_2_2_spPr> object = adoptRef(new DML_20_2_2_spPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_2_2_spPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_2_2_spPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_2_2_spPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

} // namespace kelmo
