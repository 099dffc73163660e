#include "Engine/OpenXML/OpenXML_20_1.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
#include "Engine/OpenXML/OpenXML_20_1_Hooks.h"
#include "Engine/OpenXML/OpenXML_21_1.h"

#include <iterator>

namespace kelmo {

// ---- DML_20_1_ClrBase

DML_20_1_ClrBase::~DML_20_1_ClrBase() = default;

static const DrawingMLChildField kDML_20_1_ClrBaseChildren[] = {
    { u"hslClr", &DML_20_1_2_3_hslClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_ClrBase&>(o).m_hslClr = adoptRef(static_cast<DML_20_1_2_3_hslClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_ClrBase&>(o).m_hslClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"prstClr", &DML_20_1_2_3_prstClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_ClrBase&>(o).m_prstClr = adoptRef(static_cast<DML_20_1_2_3_prstClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_ClrBase&>(o).m_prstClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"schemeClr", &DML_20_1_2_3_schemeClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_ClrBase&>(o).m_schemeClr = adoptRef(static_cast<DML_20_1_2_3_schemeClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_ClrBase&>(o).m_schemeClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"scrgbClr", &DML_20_1_2_3_scrgbClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_ClrBase&>(o).m_scrgbClr = adoptRef(static_cast<DML_20_1_2_3_scrgbClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_ClrBase&>(o).m_scrgbClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"srgbClr", &DML_20_1_2_3_srgbClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_ClrBase&>(o).m_srgbClr = adoptRef(static_cast<DML_20_1_2_3_srgbClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_ClrBase&>(o).m_srgbClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"sysClr", &DML_20_1_2_3_sysClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_ClrBase&>(o).m_sysClr = adoptRef(static_cast<DML_20_1_2_3_sysClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_ClrBase&>(o).m_sysClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_ClrBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_ClrBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_ClrBase", nullptr, nullptr, 0, kDML_20_1_ClrBaseChildren,
        std::size(kDML_20_1_ClrBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_ColorBase

DML_20_1_2_3_ColorBase::~DML_20_1_2_3_ColorBase() = default;

static const DrawingMLChildField kDML_20_1_2_3_ColorBaseChildren[] = {
    { u"alpha", &DML_20_1_2_3_alpha::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_alpha = adoptRef(static_cast<DML_20_1_2_3_alpha*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_alpha.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"alphaMod", &DML_20_1_2_3_alphaMod::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_alphaMod
                = adoptRef(static_cast<DML_20_1_2_3_alphaMod*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_alphaMod.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"alphaOff", &DML_20_1_2_3_alphaOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_alphaOff
                = adoptRef(static_cast<DML_20_1_2_3_alphaOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_alphaOff.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"blue", &DML_20_1_2_3_blue::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_blue = adoptRef(static_cast<DML_20_1_2_3_blue*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_blue.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"blueMod", &DML_20_1_2_3_blueMod::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_blueMod
                = adoptRef(static_cast<DML_20_1_2_3_blueMod*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_blueMod.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"blueOff", &DML_20_1_2_3_blueOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_blueOff
                = adoptRef(static_cast<DML_20_1_2_3_blueOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_blueOff.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"comp", &DML_20_1_2_3_comp::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_comp = adoptRef(static_cast<DML_20_1_2_3_comp*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_comp.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"gamma", &DML_20_1_2_3_gamma::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_gamma = adoptRef(static_cast<DML_20_1_2_3_gamma*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_gamma.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"gray", &DML_20_1_2_3_gray::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_gray = adoptRef(static_cast<DML_20_1_2_3_gray*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_gray.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"green", &DML_20_1_2_3_green::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_green = adoptRef(static_cast<DML_20_1_2_3_green*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_green.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"greenMod", &DML_20_1_2_3_greenMod::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_greenMod
                = adoptRef(static_cast<DML_20_1_2_3_greenMod*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_greenMod.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"greenOff", &DML_20_1_2_3_greenOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_greenOff
                = adoptRef(static_cast<DML_20_1_2_3_greenOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_greenOff.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"hue", &DML_20_1_2_3_hue::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_hue = adoptRef(static_cast<DML_20_1_2_3_hue*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_hue.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"hueMod", &DML_20_1_2_3_hueMod::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_hueMod = adoptRef(static_cast<DML_20_1_2_3_hueMod*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_hueMod.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"hueOff", &DML_20_1_2_3_hueOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_hueOff = adoptRef(static_cast<DML_20_1_2_3_hueOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_hueOff.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"inv", &DML_20_1_2_3_inv::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_inv = adoptRef(static_cast<DML_20_1_2_3_inv*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_inv.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"invGamma", &DML_20_1_2_3_invGamma::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_invGamma
                = adoptRef(static_cast<DML_20_1_2_3_invGamma*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_invGamma.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lum", &DML_20_1_2_3_lum::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_lum = adoptRef(static_cast<DML_20_1_2_3_lum*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_lum.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lumMod", &DML_20_1_2_3_lumMod::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_lumMod = adoptRef(static_cast<DML_20_1_2_3_lumMod*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_lumMod.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lumOff", &DML_20_1_2_3_lumOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_lumOff = adoptRef(static_cast<DML_20_1_2_3_lumOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_lumOff.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"red", &DML_20_1_2_3_red::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_red = adoptRef(static_cast<DML_20_1_2_3_red*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_red.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"redMod", &DML_20_1_2_3_redMod::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_redMod = adoptRef(static_cast<DML_20_1_2_3_redMod*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_redMod.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"redOff", &DML_20_1_2_3_redOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_redOff = adoptRef(static_cast<DML_20_1_2_3_redOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_redOff.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"sat", &DML_20_1_2_3_sat::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_sat = adoptRef(static_cast<DML_20_1_2_3_sat*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_sat.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"satMod", &DML_20_1_2_3_satMod::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_satMod = adoptRef(static_cast<DML_20_1_2_3_satMod*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_satMod.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"satOff", &DML_20_1_2_3_satOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_satOff = adoptRef(static_cast<DML_20_1_2_3_satOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_satOff.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"shade", &DML_20_1_2_3_shade::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_shade = adoptRef(static_cast<DML_20_1_2_3_shade*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_shade.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tint", &DML_20_1_2_3_tint::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_3_ColorBase&>(o).m_tint = adoptRef(static_cast<DML_20_1_2_3_tint*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_3_ColorBase&>(o).m_tint.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_2_3_ColorBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_ColorBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_ColorBase", nullptr, nullptr, 0, kDML_20_1_2_3_ColorBaseChildren,
        std::size(kDML_20_1_2_3_ColorBaseChildren), ColorBaseAttribute, false };
    return kClass;
}

// ---- DML_20_1_RectBase

DML_20_1_RectBase::~DML_20_1_RectBase() = default;

static const DrawingMLAttributeField kDML_20_1_RectBaseAttributes[] = {
    { u"b", "b", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_RectBase::m_psB) },
    { u"l", "l", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_RectBase::m_psL) },
    { u"r", "r", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_RectBase::m_psR) },
    { u"t", "t", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_RectBase::m_psT) },
};

const DrawingMLClass& DML_20_1_RectBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_RectBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_RectBase", nullptr, kDML_20_1_RectBaseAttributes,
        std::size(kDML_20_1_RectBaseAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_FillBase

DML_20_1_FillBase::~DML_20_1_FillBase() = default;

const DrawingMLClass& DML_20_1_FillBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_FillBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_FillBase", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_EffectContainerBase

DML_20_1_EffectContainerBase::~DML_20_1_EffectContainerBase() = default;

const DrawingMLClass& DML_20_1_EffectContainerBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_EffectContainerBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_EffectContainerBase", nullptr, nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_20_1_LineEndBase

DML_20_1_LineEndBase::~DML_20_1_LineEndBase() = default;

const DrawingMLClass& DML_20_1_LineEndBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_LineEndBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_LineEndBase", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_extLst

DML_20_1_2_2_extLst::~DML_20_1_2_2_extLst() = default;

Ref<OpenXMLBase> DML_20_1_2_2_extLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_extLst(element));
}

Ref<DML_20_1_2_2_extLst> DML_20_1_2_2_extLst::ParseExtLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_extLst> object = adoptRef(new DML_20_1_2_2_extLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_extLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_extLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_extLst", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_ext

DML_20_1_2_2_ext::~DML_20_1_2_2_ext() = default;

Ref<OpenXMLBase> DML_20_1_2_2_ext::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_ext(element));
}

Ref<DML_20_1_2_2_ext> DML_20_1_2_2_ext::ParseExt(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_ext> object = adoptRef(new DML_20_1_2_2_ext(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_ext::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_ext::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_ext", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_SpPrBase

DML_20_1_2_2_SpPrBase::~DML_20_1_2_2_SpPrBase() = default;

static const DrawingMLAttributeField kDML_20_1_2_2_SpPrBaseAttributes[] = {
    { u"bwMode", "bwMode", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_2_2_SpPrBase::m_psBwMode_) },
};

static const DrawingMLChildField kDML_20_1_2_2_SpPrBaseChildren[] = {
    { u"blipFill", &DML_20_1_8_blipFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_blipFill_
                = adoptRef(static_cast<DML_20_1_8_blipFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_blipFill_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"effectDag", &DML_20_1_8_effectDag::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_effectDag_
                = adoptRef(static_cast<DML_20_1_8_effectDag*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_effectDag_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"effectLst", &DML_20_1_8_effectLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_effectLst_
                = adoptRef(static_cast<DML_20_1_8_effectLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_effectLst_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_extLst_ = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_extLst_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"gradFill", &DML_20_1_8_gradFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_gradFill_
                = adoptRef(static_cast<DML_20_1_8_gradFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_gradFill_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"grpFill", &DML_20_1_8_grpFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_grpFill_ = adoptRef(static_cast<DML_20_1_8_grpFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_grpFill_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"noFill", &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_noFill_ = adoptRef(static_cast<DML_20_1_8_noFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_noFill_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"pattFill", &DML_20_1_8_pattFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_pattFill_
                = adoptRef(static_cast<DML_20_1_8_pattFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_pattFill_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"scene3d", &DML_20_1_4_1_scene3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_scene3d_
                = adoptRef(static_cast<DML_20_1_4_1_scene3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_scene3d_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_SpPrBase&>(o).m_solidFill_
                = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_SpPrBase&>(o).m_solidFill_.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_2_2_SpPrBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_SpPrBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_SpPrBase", nullptr, kDML_20_1_2_2_SpPrBaseAttributes,
        std::size(kDML_20_1_2_2_SpPrBaseAttributes), kDML_20_1_2_2_SpPrBaseChildren,
        std::size(kDML_20_1_2_2_SpPrBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_spPr

DML_20_1_2_2_spPr::~DML_20_1_2_2_spPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_spPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_spPr(element));
}

Ref<DML_20_1_2_2_spPr> DML_20_1_2_2_spPr::ParseSpPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_spPr> object = adoptRef(new DML_20_1_2_2_spPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_2_2_spPrChildren[] = {
    { u"custGeom", &DML_20_1_9_custGeom::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_spPr&>(o).m_custGeom = adoptRef(static_cast<DML_20_1_9_custGeom*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_spPr&>(o).m_custGeom.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"ln", &DML_20_1_2_2_ln::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_spPr&>(o).m_ln = adoptRef(static_cast<DML_20_1_2_2_ln*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_spPr&>(o).m_ln.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"prstGeom", &DML_20_1_9_prstGeom::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_spPr&>(o).m_prstGeom = adoptRef(static_cast<DML_20_1_9_prstGeom*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_spPr&>(o).m_prstGeom.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"sp3d", &DML_20_1_5_sp3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_spPr&>(o).m_sp3d = adoptRef(static_cast<DML_20_1_5_sp3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_spPr&>(o).m_sp3d.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"xfrm", &DML_20_1_7_6_xfrm::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_spPr&>(o).m_xfrm = adoptRef(static_cast<DML_20_1_7_6_xfrm*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_spPr&>(o).m_xfrm.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_2_2_spPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_spPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_spPr", &DML_20_1_2_2_SpPrBase::ClassOf(), nullptr, 0,
        kDML_20_1_2_2_spPrChildren, std::size(kDML_20_1_2_2_spPrChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_grpSpPr

DML_20_1_2_2_grpSpPr::~DML_20_1_2_2_grpSpPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_grpSpPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_grpSpPr(element));
}

Ref<DML_20_1_2_2_grpSpPr> DML_20_1_2_2_grpSpPr::ParseGrpSpPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_grpSpPr> object = adoptRef(new DML_20_1_2_2_grpSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_2_2_grpSpPrChildren[] = {
    { u"xfrm", &DML_20_1_7_5_xfrm::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_grpSpPr&>(o).m_xfrm = adoptRef(static_cast<DML_20_1_7_5_xfrm*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_grpSpPr&>(o).m_xfrm.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_2_2_grpSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_grpSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_grpSpPr", &DML_20_1_2_2_SpPrBase::ClassOf(), nullptr, 0,
        kDML_20_1_2_2_grpSpPrChildren, std::size(kDML_20_1_2_2_grpSpPrChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_ln

DML_20_1_2_2_ln::~DML_20_1_2_2_ln() = default;

Ref<OpenXMLBase> DML_20_1_2_2_ln::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_ln(element));
}

Ref<DML_20_1_2_2_ln> DML_20_1_2_2_ln::ParseLn(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_ln> object = adoptRef(new DML_20_1_2_2_ln(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_2_2_lnAttributes[] = {
    { u"algn", "algn", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_2_2_ln::m_psAlgn) },
    { u"cap", "cap", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_2_2_ln::m_psCap) },
    { u"cmpd", "cmpd", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_2_2_ln::m_psCmpd) },
    { u"w", "w", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_2_2_ln::m_psW) },
};

static const DrawingMLChildField kDML_20_1_2_2_lnChildren[] = {
    { u"bevel", &DML_20_1_8_bevel::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_bevel = adoptRef(static_cast<DML_20_1_8_bevel*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_bevel.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"custDash", &DML_20_1_8_custDash::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_custDash = adoptRef(static_cast<DML_20_1_8_custDash*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_custDash.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"gradFill", &DML_20_1_8_gradFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_gradFill = adoptRef(static_cast<DML_20_1_8_gradFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_gradFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"headEnd", &DML_20_1_8_headEnd::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_headEnd = adoptRef(static_cast<DML_20_1_8_headEnd*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_headEnd.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"miter", &DML_20_1_8_miter::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_miter = adoptRef(static_cast<DML_20_1_8_miter*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_miter.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"noFill", &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_noFill = adoptRef(static_cast<DML_20_1_8_noFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_noFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"pattFill", &DML_20_1_8_pattFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_pattFill = adoptRef(static_cast<DML_20_1_8_pattFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_pattFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"prstDash", &DML_20_1_8_prstDash::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_prstDash = adoptRef(static_cast<DML_20_1_8_prstDash*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_prstDash.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"round", &DML_20_1_8_round::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_round = adoptRef(static_cast<DML_20_1_8_round*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_round.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_solidFill = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_solidFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tailEnd", &DML_20_1_8_tailEnd::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_2_2_ln&>(o).m_tailEnd = adoptRef(static_cast<DML_20_1_8_tailEnd*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_2_2_ln&>(o).m_tailEnd.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_2_2_ln::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_ln::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_ln", nullptr, kDML_20_1_2_2_lnAttributes,
        std::size(kDML_20_1_2_2_lnAttributes), kDML_20_1_2_2_lnChildren, std::size(kDML_20_1_2_2_lnChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_20_1_2_2_bldChart

DML_20_1_2_2_bldChart::~DML_20_1_2_2_bldChart() = default;

Ref<OpenXMLBase> DML_20_1_2_2_bldChart::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_bldChart(element));
}

Ref<DML_20_1_2_2_bldChart> DML_20_1_2_2_bldChart::ParseBldChart(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_bldChart> object = adoptRef(new DML_20_1_2_2_bldChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_bldChart::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_bldChart::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_bldChart", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_bldDgm

DML_20_1_2_2_bldDgm::~DML_20_1_2_2_bldDgm() = default;

Ref<OpenXMLBase> DML_20_1_2_2_bldDgm::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_bldDgm(element));
}

Ref<DML_20_1_2_2_bldDgm> DML_20_1_2_2_bldDgm::ParseBldDgm(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_bldDgm> object = adoptRef(new DML_20_1_2_2_bldDgm(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_bldDgm::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_bldDgm::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_bldDgm", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_chart

DML_20_1_2_2_chart::~DML_20_1_2_2_chart() = default;

Ref<OpenXMLBase> DML_20_1_2_2_chart::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_chart(element));
}

Ref<DML_20_1_2_2_chart> DML_20_1_2_2_chart::ParseChart(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_chart> object = adoptRef(new DML_20_1_2_2_chart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_chart::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_chart::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_chart", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_cNvCxnSpPr

DML_20_1_2_2_cNvCxnSpPr::~DML_20_1_2_2_cNvCxnSpPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_cNvCxnSpPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_cNvCxnSpPr(element));
}

Ref<DML_20_1_2_2_cNvCxnSpPr> DML_20_1_2_2_cNvCxnSpPr::ParseCNvCxnSpPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_cNvCxnSpPr> object = adoptRef(new DML_20_1_2_2_cNvCxnSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_cNvCxnSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_cNvCxnSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_cNvCxnSpPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_cNvGraphicFramePr

DML_20_1_2_2_cNvGraphicFramePr::~DML_20_1_2_2_cNvGraphicFramePr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_cNvGraphicFramePr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_cNvGraphicFramePr(element));
}

Ref<DML_20_1_2_2_cNvGraphicFramePr> DML_20_1_2_2_cNvGraphicFramePr::ParseCNvGraphicFramePr(
    XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_cNvGraphicFramePr> object = adoptRef(new DML_20_1_2_2_cNvGraphicFramePr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_cNvGraphicFramePr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_cNvGraphicFramePr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_cNvGraphicFramePr", nullptr, nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_20_1_2_2_cNvGrpSpPr

DML_20_1_2_2_cNvGrpSpPr::~DML_20_1_2_2_cNvGrpSpPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_cNvGrpSpPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_cNvGrpSpPr(element));
}

Ref<DML_20_1_2_2_cNvGrpSpPr> DML_20_1_2_2_cNvGrpSpPr::ParseCNvGrpSpPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_cNvGrpSpPr> object = adoptRef(new DML_20_1_2_2_cNvGrpSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_cNvGrpSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_cNvGrpSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_cNvGrpSpPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_cNvPicPr

DML_20_1_2_2_cNvPicPr::~DML_20_1_2_2_cNvPicPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_cNvPicPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_cNvPicPr(element));
}

Ref<DML_20_1_2_2_cNvPicPr> DML_20_1_2_2_cNvPicPr::ParseCNvPicPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_cNvPicPr> object = adoptRef(new DML_20_1_2_2_cNvPicPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_cNvPicPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_cNvPicPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_cNvPicPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_cNvPr

DML_20_1_2_2_cNvPr::~DML_20_1_2_2_cNvPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_cNvPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_cNvPr(element));
}

Ref<DML_20_1_2_2_cNvPr> DML_20_1_2_2_cNvPr::ParseCNvPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_cNvPr> object = adoptRef(new DML_20_1_2_2_cNvPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_cNvPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_cNvPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_cNvPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_cNvSpPr

DML_20_1_2_2_cNvSpPr::~DML_20_1_2_2_cNvSpPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_cNvSpPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_cNvSpPr(element));
}

Ref<DML_20_1_2_2_cNvSpPr> DML_20_1_2_2_cNvSpPr::ParseCNvSpPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_cNvSpPr> object = adoptRef(new DML_20_1_2_2_cNvSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_cNvSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_cNvSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_cNvSpPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_cxnSp

DML_20_1_2_2_cxnSp::~DML_20_1_2_2_cxnSp() = default;

Ref<OpenXMLBase> DML_20_1_2_2_cxnSp::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_cxnSp(element));
}

Ref<DML_20_1_2_2_cxnSp> DML_20_1_2_2_cxnSp::ParseCxnSp(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_cxnSp> object = adoptRef(new DML_20_1_2_2_cxnSp(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_cxnSp::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_cxnSp::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_cxnSp", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_cxnSpLocks

DML_20_1_2_2_cxnSpLocks::~DML_20_1_2_2_cxnSpLocks() = default;

Ref<OpenXMLBase> DML_20_1_2_2_cxnSpLocks::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_cxnSpLocks(element));
}

Ref<DML_20_1_2_2_cxnSpLocks> DML_20_1_2_2_cxnSpLocks::ParseCxnSpLocks(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_cxnSpLocks> object = adoptRef(new DML_20_1_2_2_cxnSpLocks(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_cxnSpLocks::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_cxnSpLocks::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_cxnSpLocks", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_dgm

DML_20_1_2_2_dgm::~DML_20_1_2_2_dgm() = default;

Ref<OpenXMLBase> DML_20_1_2_2_dgm::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_dgm(element));
}

Ref<DML_20_1_2_2_dgm> DML_20_1_2_2_dgm::ParseDgm(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_dgm> object = adoptRef(new DML_20_1_2_2_dgm(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_dgm::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_dgm::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_dgm", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_endCxn

DML_20_1_2_2_endCxn::~DML_20_1_2_2_endCxn() = default;

Ref<OpenXMLBase> DML_20_1_2_2_endCxn::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_endCxn(element));
}

Ref<DML_20_1_2_2_endCxn> DML_20_1_2_2_endCxn::ParseEndCxn(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_endCxn> object = adoptRef(new DML_20_1_2_2_endCxn(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_endCxn::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_endCxn::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_endCxn", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_graphic

DML_20_1_2_2_graphic::~DML_20_1_2_2_graphic() = default;

Ref<OpenXMLBase> DML_20_1_2_2_graphic::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_graphic(element));
}

Ref<DML_20_1_2_2_graphic> DML_20_1_2_2_graphic::ParseGraphic(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_graphic> object = adoptRef(new DML_20_1_2_2_graphic(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_graphic::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_graphic::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_graphic", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_graphicData

DML_20_1_2_2_graphicData::~DML_20_1_2_2_graphicData() = default;

Ref<OpenXMLBase> DML_20_1_2_2_graphicData::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_graphicData(element));
}

Ref<DML_20_1_2_2_graphicData> DML_20_1_2_2_graphicData::ParseGraphicData(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_graphicData> object = adoptRef(new DML_20_1_2_2_graphicData(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_graphicData::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_graphicData::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_graphicData", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_graphicFrame

DML_20_1_2_2_graphicFrame::~DML_20_1_2_2_graphicFrame() = default;

Ref<OpenXMLBase> DML_20_1_2_2_graphicFrame::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_graphicFrame(element));
}

Ref<DML_20_1_2_2_graphicFrame> DML_20_1_2_2_graphicFrame::ParseGraphicFrame(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_graphicFrame> object = adoptRef(new DML_20_1_2_2_graphicFrame(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_graphicFrame::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_graphicFrame::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_graphicFrame", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_graphicFrameLocks

DML_20_1_2_2_graphicFrameLocks::~DML_20_1_2_2_graphicFrameLocks() = default;

Ref<OpenXMLBase> DML_20_1_2_2_graphicFrameLocks::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_graphicFrameLocks(element));
}

Ref<DML_20_1_2_2_graphicFrameLocks> DML_20_1_2_2_graphicFrameLocks::ParseGraphicFrameLocks(
    XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_graphicFrameLocks> object = adoptRef(new DML_20_1_2_2_graphicFrameLocks(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_graphicFrameLocks::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_graphicFrameLocks::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_graphicFrameLocks", nullptr, nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_20_1_2_2_grpSp

DML_20_1_2_2_grpSp::~DML_20_1_2_2_grpSp() = default;

Ref<OpenXMLBase> DML_20_1_2_2_grpSp::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_grpSp(element));
}

Ref<DML_20_1_2_2_grpSp> DML_20_1_2_2_grpSp::ParseGrpSp(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_grpSp> object = adoptRef(new DML_20_1_2_2_grpSp(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_grpSp::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_grpSp::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_grpSp", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_grpSpLocks

DML_20_1_2_2_grpSpLocks::~DML_20_1_2_2_grpSpLocks() = default;

Ref<OpenXMLBase> DML_20_1_2_2_grpSpLocks::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_grpSpLocks(element));
}

Ref<DML_20_1_2_2_grpSpLocks> DML_20_1_2_2_grpSpLocks::ParseGrpSpLocks(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_grpSpLocks> object = adoptRef(new DML_20_1_2_2_grpSpLocks(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_grpSpLocks::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_grpSpLocks::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_grpSpLocks", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_hlinkHover

DML_20_1_2_2_hlinkHover::~DML_20_1_2_2_hlinkHover() = default;

Ref<OpenXMLBase> DML_20_1_2_2_hlinkHover::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_hlinkHover(element));
}

Ref<DML_20_1_2_2_hlinkHover> DML_20_1_2_2_hlinkHover::ParseHlinkHover(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_hlinkHover> object = adoptRef(new DML_20_1_2_2_hlinkHover(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_hlinkHover::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_hlinkHover::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_hlinkHover", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_nvCxnSpPr

DML_20_1_2_2_nvCxnSpPr::~DML_20_1_2_2_nvCxnSpPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_nvCxnSpPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_nvCxnSpPr(element));
}

Ref<DML_20_1_2_2_nvCxnSpPr> DML_20_1_2_2_nvCxnSpPr::ParseNvCxnSpPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_nvCxnSpPr> object = adoptRef(new DML_20_1_2_2_nvCxnSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_nvCxnSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_nvCxnSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_nvCxnSpPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_nvGraphicFramePr

DML_20_1_2_2_nvGraphicFramePr::~DML_20_1_2_2_nvGraphicFramePr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_nvGraphicFramePr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_nvGraphicFramePr(element));
}

Ref<DML_20_1_2_2_nvGraphicFramePr> DML_20_1_2_2_nvGraphicFramePr::ParseNvGraphicFramePr(
    XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_nvGraphicFramePr> object = adoptRef(new DML_20_1_2_2_nvGraphicFramePr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_nvGraphicFramePr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_nvGraphicFramePr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_nvGraphicFramePr", nullptr, nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_20_1_2_2_nvGrpSpPr

DML_20_1_2_2_nvGrpSpPr::~DML_20_1_2_2_nvGrpSpPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_nvGrpSpPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_nvGrpSpPr(element));
}

Ref<DML_20_1_2_2_nvGrpSpPr> DML_20_1_2_2_nvGrpSpPr::ParseNvGrpSpPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_nvGrpSpPr> object = adoptRef(new DML_20_1_2_2_nvGrpSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_nvGrpSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_nvGrpSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_nvGrpSpPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_nvPicPr

DML_20_1_2_2_nvPicPr::~DML_20_1_2_2_nvPicPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_nvPicPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_nvPicPr(element));
}

Ref<DML_20_1_2_2_nvPicPr> DML_20_1_2_2_nvPicPr::ParseNvPicPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_nvPicPr> object = adoptRef(new DML_20_1_2_2_nvPicPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_nvPicPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_nvPicPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_nvPicPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_nvSpPr

DML_20_1_2_2_nvSpPr::~DML_20_1_2_2_nvSpPr() = default;

Ref<OpenXMLBase> DML_20_1_2_2_nvSpPr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_nvSpPr(element));
}

Ref<DML_20_1_2_2_nvSpPr> DML_20_1_2_2_nvSpPr::ParseNvSpPr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_nvSpPr> object = adoptRef(new DML_20_1_2_2_nvSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_nvSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_nvSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_nvSpPr", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_pic

DML_20_1_2_2_pic::~DML_20_1_2_2_pic() = default;

Ref<OpenXMLBase> DML_20_1_2_2_pic::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_pic(element));
}

Ref<DML_20_1_2_2_pic> DML_20_1_2_2_pic::ParsePic(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_pic> object = adoptRef(new DML_20_1_2_2_pic(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_pic::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_pic::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_pic", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_picLocks

DML_20_1_2_2_picLocks::~DML_20_1_2_2_picLocks() = default;

Ref<OpenXMLBase> DML_20_1_2_2_picLocks::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_picLocks(element));
}

Ref<DML_20_1_2_2_picLocks> DML_20_1_2_2_picLocks::ParsePicLocks(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_picLocks> object = adoptRef(new DML_20_1_2_2_picLocks(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_picLocks::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_picLocks::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_picLocks", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_snd

DML_20_1_2_2_snd::~DML_20_1_2_2_snd() = default;

Ref<OpenXMLBase> DML_20_1_2_2_snd::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_snd(element));
}

Ref<DML_20_1_2_2_snd> DML_20_1_2_2_snd::ParseSnd(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_snd> object = adoptRef(new DML_20_1_2_2_snd(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_snd::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_snd::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_snd", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_sp

DML_20_1_2_2_sp::~DML_20_1_2_2_sp() = default;

Ref<OpenXMLBase> DML_20_1_2_2_sp::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_sp(element));
}

Ref<DML_20_1_2_2_sp> DML_20_1_2_2_sp::ParseSp(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_sp> object = adoptRef(new DML_20_1_2_2_sp(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_sp::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_sp::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_sp", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_spLocks

DML_20_1_2_2_spLocks::~DML_20_1_2_2_spLocks() = default;

Ref<OpenXMLBase> DML_20_1_2_2_spLocks::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_spLocks(element));
}

Ref<DML_20_1_2_2_spLocks> DML_20_1_2_2_spLocks::ParseSpLocks(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_spLocks> object = adoptRef(new DML_20_1_2_2_spLocks(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_spLocks::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_spLocks::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_spLocks", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_stCxn

DML_20_1_2_2_stCxn::~DML_20_1_2_2_stCxn() = default;

Ref<OpenXMLBase> DML_20_1_2_2_stCxn::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_stCxn(element));
}

Ref<DML_20_1_2_2_stCxn> DML_20_1_2_2_stCxn::ParseStCxn(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_stCxn> object = adoptRef(new DML_20_1_2_2_stCxn(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_stCxn::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_stCxn::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_stCxn", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_style

DML_20_1_2_2_style::~DML_20_1_2_2_style() = default;

Ref<OpenXMLBase> DML_20_1_2_2_style::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_style(element));
}

Ref<DML_20_1_2_2_style> DML_20_1_2_2_style::ParseStyle(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_style> object = adoptRef(new DML_20_1_2_2_style(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_style::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_style::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_style", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_sx

DML_20_1_2_2_sx::~DML_20_1_2_2_sx() = default;

Ref<OpenXMLBase> DML_20_1_2_2_sx::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_sx(element));
}

Ref<DML_20_1_2_2_sx> DML_20_1_2_2_sx::ParseSx(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_sx> object = adoptRef(new DML_20_1_2_2_sx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_sx::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_sx::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_sx", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_sy

DML_20_1_2_2_sy::~DML_20_1_2_2_sy() = default;

Ref<OpenXMLBase> DML_20_1_2_2_sy::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_sy(element));
}

Ref<DML_20_1_2_2_sy> DML_20_1_2_2_sy::ParseSy(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_sy> object = adoptRef(new DML_20_1_2_2_sy(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_sy::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_sy::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_sy", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_txBody

DML_20_1_2_2_txBody::~DML_20_1_2_2_txBody() = default;

Ref<OpenXMLBase> DML_20_1_2_2_txBody::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_txBody(element));
}

Ref<DML_20_1_2_2_txBody> DML_20_1_2_2_txBody::ParseTxBody(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_txBody> object = adoptRef(new DML_20_1_2_2_txBody(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_txBody::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_txBody::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_txBody", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_txSp

DML_20_1_2_2_txSp::~DML_20_1_2_2_txSp() = default;

Ref<OpenXMLBase> DML_20_1_2_2_txSp::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_txSp(element));
}

Ref<DML_20_1_2_2_txSp> DML_20_1_2_2_txSp::ParseTxSp(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_txSp> object = adoptRef(new DML_20_1_2_2_txSp(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_txSp::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_txSp::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_txSp", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_2_useSpRect

DML_20_1_2_2_useSpRect::~DML_20_1_2_2_useSpRect() = default;

Ref<OpenXMLBase> DML_20_1_2_2_useSpRect::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_2_useSpRect(element));
}

Ref<DML_20_1_2_2_useSpRect> DML_20_1_2_2_useSpRect::ParseUseSpRect(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_2_useSpRect> object = adoptRef(new DML_20_1_2_2_useSpRect(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_2_useSpRect::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_2_useSpRect::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_2_useSpRect", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_hslClr

DML_20_1_2_3_hslClr::~DML_20_1_2_3_hslClr() = default;

Ref<OpenXMLBase> DML_20_1_2_3_hslClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_hslClr(element));
}

Ref<DML_20_1_2_3_hslClr> DML_20_1_2_3_hslClr::ParseHslClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_hslClr> object = adoptRef(new DML_20_1_2_3_hslClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_hslClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_hslClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_hslClr", &DML_20_1_2_3_ColorBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_prstClr

DML_20_1_2_3_prstClr::~DML_20_1_2_3_prstClr() = default;

Ref<OpenXMLBase> DML_20_1_2_3_prstClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_prstClr(element));
}

Ref<DML_20_1_2_3_prstClr> DML_20_1_2_3_prstClr::ParsePrstClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_prstClr> object = adoptRef(new DML_20_1_2_3_prstClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_prstClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_prstClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_prstClr", &DML_20_1_2_3_ColorBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_schemeClr

DML_20_1_2_3_schemeClr::~DML_20_1_2_3_schemeClr() = default;

Ref<OpenXMLBase> DML_20_1_2_3_schemeClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_schemeClr(element));
}

Ref<DML_20_1_2_3_schemeClr> DML_20_1_2_3_schemeClr::ParseSchemeClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_schemeClr> object = adoptRef(new DML_20_1_2_3_schemeClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_schemeClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_schemeClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_schemeClr", &DML_20_1_2_3_ColorBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_scrgbClr

DML_20_1_2_3_scrgbClr::~DML_20_1_2_3_scrgbClr() = default;

Ref<OpenXMLBase> DML_20_1_2_3_scrgbClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_scrgbClr(element));
}

Ref<DML_20_1_2_3_scrgbClr> DML_20_1_2_3_scrgbClr::ParseScrgbClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_scrgbClr> object = adoptRef(new DML_20_1_2_3_scrgbClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_scrgbClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_scrgbClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_scrgbClr", &DML_20_1_2_3_ColorBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_srgbClr

DML_20_1_2_3_srgbClr::~DML_20_1_2_3_srgbClr() = default;

Ref<OpenXMLBase> DML_20_1_2_3_srgbClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_srgbClr(element));
}

Ref<DML_20_1_2_3_srgbClr> DML_20_1_2_3_srgbClr::ParseSrgbClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_srgbClr> object = adoptRef(new DML_20_1_2_3_srgbClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_srgbClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_srgbClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_srgbClr", &DML_20_1_2_3_ColorBase::ClassOf(), nullptr, 0,
        nullptr, 0, SrgbValue, false };
    return kClass;
}

// ---- DML_20_1_2_3_sysClr

DML_20_1_2_3_sysClr::~DML_20_1_2_3_sysClr() = default;

Ref<OpenXMLBase> DML_20_1_2_3_sysClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_sysClr(element));
}

Ref<DML_20_1_2_3_sysClr> DML_20_1_2_3_sysClr::ParseSysClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_sysClr> object = adoptRef(new DML_20_1_2_3_sysClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_2_3_sysClrAttributes[] = {
    { u"lastClr", "lastClr", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_2_3_sysClr::m_psLastClr) },
};

const DrawingMLClass& DML_20_1_2_3_sysClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_sysClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_sysClr", &DML_20_1_2_3_ColorBase::ClassOf(),
        kDML_20_1_2_3_sysClrAttributes, std::size(kDML_20_1_2_3_sysClrAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_alpha

DML_20_1_2_3_alpha::~DML_20_1_2_3_alpha() = default;

Ref<OpenXMLBase> DML_20_1_2_3_alpha::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_alpha(element));
}

Ref<DML_20_1_2_3_alpha> DML_20_1_2_3_alpha::ParseAlpha(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_alpha> object = adoptRef(new DML_20_1_2_3_alpha(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_alpha::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_alpha::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_alpha", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_alphaMod

DML_20_1_2_3_alphaMod::~DML_20_1_2_3_alphaMod() = default;

Ref<OpenXMLBase> DML_20_1_2_3_alphaMod::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_alphaMod(element));
}

Ref<DML_20_1_2_3_alphaMod> DML_20_1_2_3_alphaMod::ParseAlphaMod(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_alphaMod> object = adoptRef(new DML_20_1_2_3_alphaMod(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_alphaMod::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_alphaMod::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_alphaMod", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_alphaOff

DML_20_1_2_3_alphaOff::~DML_20_1_2_3_alphaOff() = default;

Ref<OpenXMLBase> DML_20_1_2_3_alphaOff::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_alphaOff(element));
}

Ref<DML_20_1_2_3_alphaOff> DML_20_1_2_3_alphaOff::ParseAlphaOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_alphaOff> object = adoptRef(new DML_20_1_2_3_alphaOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_alphaOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_alphaOff::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_alphaOff", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_blue

DML_20_1_2_3_blue::~DML_20_1_2_3_blue() = default;

Ref<OpenXMLBase> DML_20_1_2_3_blue::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_blue(element));
}

Ref<DML_20_1_2_3_blue> DML_20_1_2_3_blue::ParseBlue(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_blue> object = adoptRef(new DML_20_1_2_3_blue(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_blue::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_blue::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_blue", nullptr, nullptr, 0, nullptr, 0, BlueValue, false };
    return kClass;
}

// ---- DML_20_1_2_3_blueMod

DML_20_1_2_3_blueMod::~DML_20_1_2_3_blueMod() = default;

Ref<OpenXMLBase> DML_20_1_2_3_blueMod::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_blueMod(element));
}

Ref<DML_20_1_2_3_blueMod> DML_20_1_2_3_blueMod::ParseBlueMod(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_blueMod> object = adoptRef(new DML_20_1_2_3_blueMod(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_blueMod::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_blueMod::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_blueMod", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_blueOff

DML_20_1_2_3_blueOff::~DML_20_1_2_3_blueOff() = default;

Ref<OpenXMLBase> DML_20_1_2_3_blueOff::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_blueOff(element));
}

Ref<DML_20_1_2_3_blueOff> DML_20_1_2_3_blueOff::ParseBlueOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_blueOff> object = adoptRef(new DML_20_1_2_3_blueOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_blueOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_blueOff::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_blueOff", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_comp

DML_20_1_2_3_comp::~DML_20_1_2_3_comp() = default;

Ref<OpenXMLBase> DML_20_1_2_3_comp::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_comp(element));
}

Ref<DML_20_1_2_3_comp> DML_20_1_2_3_comp::ParseComp(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_comp> object = adoptRef(new DML_20_1_2_3_comp(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_comp::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_comp::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_comp", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_gamma

DML_20_1_2_3_gamma::~DML_20_1_2_3_gamma() = default;

Ref<OpenXMLBase> DML_20_1_2_3_gamma::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_gamma(element));
}

Ref<DML_20_1_2_3_gamma> DML_20_1_2_3_gamma::ParseGamma(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_gamma> object = adoptRef(new DML_20_1_2_3_gamma(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_gamma::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_gamma::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_gamma", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_gray

DML_20_1_2_3_gray::~DML_20_1_2_3_gray() = default;

Ref<OpenXMLBase> DML_20_1_2_3_gray::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_gray(element));
}

Ref<DML_20_1_2_3_gray> DML_20_1_2_3_gray::ParseGray(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_gray> object = adoptRef(new DML_20_1_2_3_gray(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_gray::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_gray::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_gray", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_green

DML_20_1_2_3_green::~DML_20_1_2_3_green() = default;

Ref<OpenXMLBase> DML_20_1_2_3_green::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_green(element));
}

Ref<DML_20_1_2_3_green> DML_20_1_2_3_green::ParseGreen(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_green> object = adoptRef(new DML_20_1_2_3_green(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_green::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_green::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_green", nullptr, nullptr, 0, nullptr, 0, GreenValue, false };
    return kClass;
}

// ---- DML_20_1_2_3_greenMod

DML_20_1_2_3_greenMod::~DML_20_1_2_3_greenMod() = default;

Ref<OpenXMLBase> DML_20_1_2_3_greenMod::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_greenMod(element));
}

Ref<DML_20_1_2_3_greenMod> DML_20_1_2_3_greenMod::ParseGreenMod(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_greenMod> object = adoptRef(new DML_20_1_2_3_greenMod(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_greenMod::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_greenMod::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_greenMod", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_greenOff

DML_20_1_2_3_greenOff::~DML_20_1_2_3_greenOff() = default;

Ref<OpenXMLBase> DML_20_1_2_3_greenOff::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_greenOff(element));
}

Ref<DML_20_1_2_3_greenOff> DML_20_1_2_3_greenOff::ParseGreenOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_greenOff> object = adoptRef(new DML_20_1_2_3_greenOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_greenOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_greenOff::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_greenOff", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_hue

DML_20_1_2_3_hue::~DML_20_1_2_3_hue() = default;

Ref<OpenXMLBase> DML_20_1_2_3_hue::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_hue(element));
}

Ref<DML_20_1_2_3_hue> DML_20_1_2_3_hue::ParseHue(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_hue> object = adoptRef(new DML_20_1_2_3_hue(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_hue::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_hue::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_hue", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_hueMod

DML_20_1_2_3_hueMod::~DML_20_1_2_3_hueMod() = default;

Ref<OpenXMLBase> DML_20_1_2_3_hueMod::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_hueMod(element));
}

Ref<DML_20_1_2_3_hueMod> DML_20_1_2_3_hueMod::ParseHueMod(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_hueMod> object = adoptRef(new DML_20_1_2_3_hueMod(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_hueMod::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_hueMod::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_hueMod", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_hueOff

DML_20_1_2_3_hueOff::~DML_20_1_2_3_hueOff() = default;

Ref<OpenXMLBase> DML_20_1_2_3_hueOff::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_hueOff(element));
}

Ref<DML_20_1_2_3_hueOff> DML_20_1_2_3_hueOff::ParseHueOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_hueOff> object = adoptRef(new DML_20_1_2_3_hueOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_hueOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_hueOff::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_hueOff", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_inv

DML_20_1_2_3_inv::~DML_20_1_2_3_inv() = default;

Ref<OpenXMLBase> DML_20_1_2_3_inv::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_inv(element));
}

Ref<DML_20_1_2_3_inv> DML_20_1_2_3_inv::ParseInv(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_inv> object = adoptRef(new DML_20_1_2_3_inv(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_inv::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_inv::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_inv", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_invGamma

DML_20_1_2_3_invGamma::~DML_20_1_2_3_invGamma() = default;

Ref<OpenXMLBase> DML_20_1_2_3_invGamma::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_invGamma(element));
}

Ref<DML_20_1_2_3_invGamma> DML_20_1_2_3_invGamma::ParseInvGamma(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_invGamma> object = adoptRef(new DML_20_1_2_3_invGamma(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_invGamma::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_invGamma::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_invGamma", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_lum

DML_20_1_2_3_lum::~DML_20_1_2_3_lum() = default;

Ref<OpenXMLBase> DML_20_1_2_3_lum::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_lum(element));
}

Ref<DML_20_1_2_3_lum> DML_20_1_2_3_lum::ParseLum(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_lum> object = adoptRef(new DML_20_1_2_3_lum(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_lum::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_lum::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_lum", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_lumMod

DML_20_1_2_3_lumMod::~DML_20_1_2_3_lumMod() = default;

Ref<OpenXMLBase> DML_20_1_2_3_lumMod::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_lumMod(element));
}

Ref<DML_20_1_2_3_lumMod> DML_20_1_2_3_lumMod::ParseLumMod(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_lumMod> object = adoptRef(new DML_20_1_2_3_lumMod(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_lumMod::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_lumMod::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_lumMod", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_lumOff

DML_20_1_2_3_lumOff::~DML_20_1_2_3_lumOff() = default;

Ref<OpenXMLBase> DML_20_1_2_3_lumOff::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_lumOff(element));
}

Ref<DML_20_1_2_3_lumOff> DML_20_1_2_3_lumOff::ParseLumOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_lumOff> object = adoptRef(new DML_20_1_2_3_lumOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_lumOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_lumOff::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_lumOff", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_red

DML_20_1_2_3_red::~DML_20_1_2_3_red() = default;

Ref<OpenXMLBase> DML_20_1_2_3_red::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_red(element));
}

Ref<DML_20_1_2_3_red> DML_20_1_2_3_red::ParseRed(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_red> object = adoptRef(new DML_20_1_2_3_red(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_red::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_red::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_red", nullptr, nullptr, 0, nullptr, 0, RedValue, false };
    return kClass;
}

// ---- DML_20_1_2_3_redMod

DML_20_1_2_3_redMod::~DML_20_1_2_3_redMod() = default;

Ref<OpenXMLBase> DML_20_1_2_3_redMod::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_redMod(element));
}

Ref<DML_20_1_2_3_redMod> DML_20_1_2_3_redMod::ParseRedMod(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_redMod> object = adoptRef(new DML_20_1_2_3_redMod(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_redMod::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_redMod::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_redMod", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_redOff

DML_20_1_2_3_redOff::~DML_20_1_2_3_redOff() = default;

Ref<OpenXMLBase> DML_20_1_2_3_redOff::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_redOff(element));
}

Ref<DML_20_1_2_3_redOff> DML_20_1_2_3_redOff::ParseRedOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_redOff> object = adoptRef(new DML_20_1_2_3_redOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_redOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_redOff::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_redOff", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_sat

DML_20_1_2_3_sat::~DML_20_1_2_3_sat() = default;

Ref<OpenXMLBase> DML_20_1_2_3_sat::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_sat(element));
}

Ref<DML_20_1_2_3_sat> DML_20_1_2_3_sat::ParseSat(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_sat> object = adoptRef(new DML_20_1_2_3_sat(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_sat::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_sat::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_sat", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_satMod

DML_20_1_2_3_satMod::~DML_20_1_2_3_satMod() = default;

Ref<OpenXMLBase> DML_20_1_2_3_satMod::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_satMod(element));
}

Ref<DML_20_1_2_3_satMod> DML_20_1_2_3_satMod::ParseSatMod(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_satMod> object = adoptRef(new DML_20_1_2_3_satMod(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_satMod::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_satMod::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_satMod", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_satOff

DML_20_1_2_3_satOff::~DML_20_1_2_3_satOff() = default;

Ref<OpenXMLBase> DML_20_1_2_3_satOff::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_satOff(element));
}

Ref<DML_20_1_2_3_satOff> DML_20_1_2_3_satOff::ParseSatOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_satOff> object = adoptRef(new DML_20_1_2_3_satOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_satOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_satOff::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_satOff", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_shade

DML_20_1_2_3_shade::~DML_20_1_2_3_shade() = default;

Ref<OpenXMLBase> DML_20_1_2_3_shade::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_shade(element));
}

Ref<DML_20_1_2_3_shade> DML_20_1_2_3_shade::ParseShade(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_shade> object = adoptRef(new DML_20_1_2_3_shade(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_shade::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_shade::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_shade", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_2_3_tint

DML_20_1_2_3_tint::~DML_20_1_2_3_tint() = default;

Ref<OpenXMLBase> DML_20_1_2_3_tint::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_2_3_tint(element));
}

Ref<DML_20_1_2_3_tint> DML_20_1_2_3_tint::ParseTint(XMLTag* element, Object* context)
{
    Ref<DML_20_1_2_3_tint> object = adoptRef(new DML_20_1_2_3_tint(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_2_3_tint::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_2_3_tint::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_2_3_tint", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_scene3d

DML_20_1_4_1_scene3d::~DML_20_1_4_1_scene3d() = default;

Ref<OpenXMLBase> DML_20_1_4_1_scene3d::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_scene3d(element));
}

Ref<DML_20_1_4_1_scene3d> DML_20_1_4_1_scene3d::ParseScene3d(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_scene3d> object = adoptRef(new DML_20_1_4_1_scene3d(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_4_1_scene3dChildren[] = {
    { u"backdrop", &DML_20_1_5_backdrop::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_scene3d&>(o).m_backdrop = adoptRef(static_cast<DML_20_1_5_backdrop*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_scene3d&>(o).m_backdrop.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"camera", &DML_20_1_5_camera::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_scene3d&>(o).m_camera = adoptRef(static_cast<DML_20_1_5_camera*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_scene3d&>(o).m_camera.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_scene3d&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_scene3d&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lightRig", &DML_20_1_5_lightRig::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_scene3d&>(o).m_lightRig = adoptRef(static_cast<DML_20_1_5_lightRig*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_scene3d&>(o).m_lightRig.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_1_scene3d::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_scene3d::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_scene3d", nullptr, nullptr, 0, kDML_20_1_4_1_scene3dChildren,
        std::size(kDML_20_1_4_1_scene3dChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_camera

DML_20_1_5_camera::~DML_20_1_5_camera() = default;

Ref<OpenXMLBase> DML_20_1_5_camera::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_camera(element));
}

Ref<DML_20_1_5_camera> DML_20_1_5_camera::ParseCamera(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_camera> object = adoptRef(new DML_20_1_5_camera(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_5_cameraAttributes[] = {
    { u"fov", "fov", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_camera::m_psFov) },
    { u"prst", "prst", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_camera::m_psPrst) },
    { u"zoom", "zoom", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_camera::m_psZoom) },
};

static const DrawingMLChildField kDML_20_1_5_cameraChildren[] = {
    { u"rot", &DML_20_1_5_rot::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_camera&>(o).m_rot = adoptRef(static_cast<DML_20_1_5_rot*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_camera&>(o).m_rot.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_5_camera::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_camera::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_camera", nullptr, kDML_20_1_5_cameraAttributes,
        std::size(kDML_20_1_5_cameraAttributes), kDML_20_1_5_cameraChildren, std::size(kDML_20_1_5_cameraChildren),
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_lightRig

DML_20_1_5_lightRig::~DML_20_1_5_lightRig() = default;

Ref<OpenXMLBase> DML_20_1_5_lightRig::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_lightRig(element));
}

Ref<DML_20_1_5_lightRig> DML_20_1_5_lightRig::ParseLightRig(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_lightRig> object = adoptRef(new DML_20_1_5_lightRig(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_5_lightRigAttributes[] = {
    { u"dir", "dir", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_lightRig::m_psDir) },
    { u"rig", "rig", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_lightRig::m_psRig) },
};

static const DrawingMLChildField kDML_20_1_5_lightRigChildren[] = {
    { u"rot", &DML_20_1_5_rot::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_lightRig&>(o).m_rot = adoptRef(static_cast<DML_20_1_5_rot*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_lightRig&>(o).m_rot.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_5_lightRig::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_lightRig::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_lightRig", nullptr, kDML_20_1_5_lightRigAttributes,
        std::size(kDML_20_1_5_lightRigAttributes), kDML_20_1_5_lightRigChildren,
        std::size(kDML_20_1_5_lightRigChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_rot

DML_20_1_5_rot::~DML_20_1_5_rot() = default;

Ref<OpenXMLBase> DML_20_1_5_rot::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_rot(element));
}

Ref<DML_20_1_5_rot> DML_20_1_5_rot::ParseRot(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_rot> object = adoptRef(new DML_20_1_5_rot(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_5_rotAttributes[] = {
    { u"lat", "lat", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_rot::m_psLat) },
    { u"lon", "lon", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_rot::m_psLon) },
    { u"rev", "rev", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_rot::m_psRev) },
};

const DrawingMLClass& DML_20_1_5_rot::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_rot::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_rot", nullptr, kDML_20_1_5_rotAttributes,
        std::size(kDML_20_1_5_rotAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_backdrop

DML_20_1_5_backdrop::~DML_20_1_5_backdrop() = default;

Ref<OpenXMLBase> DML_20_1_5_backdrop::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_backdrop(element));
}

Ref<DML_20_1_5_backdrop> DML_20_1_5_backdrop::ParseBackdrop(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_backdrop> object = adoptRef(new DML_20_1_5_backdrop(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_5_backdropChildren[] = {
    { u"anchor", &DML_20_1_5_anchor::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_backdrop&>(o).m_anchor = adoptRef(static_cast<DML_20_1_5_anchor*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_backdrop&>(o).m_anchor.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_backdrop&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_backdrop&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"norm", &DML_20_1_5_norm::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_backdrop&>(o).m_norm = adoptRef(static_cast<DML_20_1_5_norm*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_backdrop&>(o).m_norm.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"up", &DML_20_1_5_up::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_backdrop&>(o).m_up = adoptRef(static_cast<DML_20_1_5_up*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_backdrop&>(o).m_up.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_5_backdrop::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_backdrop::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_backdrop", nullptr, nullptr, 0, kDML_20_1_5_backdropChildren,
        std::size(kDML_20_1_5_backdropChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_anchor

DML_20_1_5_anchor::~DML_20_1_5_anchor() = default;

Ref<OpenXMLBase> DML_20_1_5_anchor::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_anchor(element));
}

Ref<DML_20_1_5_anchor> DML_20_1_5_anchor::ParseAnchor(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_anchor> object = adoptRef(new DML_20_1_5_anchor(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_5_anchorAttributes[] = {
    { u"x", "x", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_anchor::m_psX) },
    { u"y", "y", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_anchor::m_psY) },
    { u"z", "z", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_anchor::m_psZ) },
};

const DrawingMLClass& DML_20_1_5_anchor::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_anchor::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_anchor", nullptr, kDML_20_1_5_anchorAttributes,
        std::size(kDML_20_1_5_anchorAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_norm

DML_20_1_5_norm::~DML_20_1_5_norm() = default;

Ref<OpenXMLBase> DML_20_1_5_norm::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_norm(element));
}

Ref<DML_20_1_5_norm> DML_20_1_5_norm::ParseNorm(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_norm> object = adoptRef(new DML_20_1_5_norm(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_5_normAttributes[] = {
    { u"dx", "dx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_norm::m_psDx) },
    { u"dy", "dy", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_norm::m_psDy) },
    { u"dz", "dz", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_norm::m_psDz) },
};

const DrawingMLClass& DML_20_1_5_norm::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_norm::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_norm", nullptr, kDML_20_1_5_normAttributes,
        std::size(kDML_20_1_5_normAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_up

DML_20_1_5_up::~DML_20_1_5_up() = default;

Ref<OpenXMLBase> DML_20_1_5_up::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_up(element));
}

Ref<DML_20_1_5_up> DML_20_1_5_up::ParseUp(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_up> object = adoptRef(new DML_20_1_5_up(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_5_upAttributes[] = {
    { u"dx", "dx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_up::m_psDx) },
    { u"dy", "dy", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_up::m_psDy) },
    { u"dz", "dz", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_up::m_psDz) },
};

const DrawingMLClass& DML_20_1_5_up::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_up::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_up", nullptr, kDML_20_1_5_upAttributes,
        std::size(kDML_20_1_5_upAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_sp3d

DML_20_1_5_sp3d::~DML_20_1_5_sp3d() = default;

Ref<OpenXMLBase> DML_20_1_5_sp3d::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_sp3d(element));
}

Ref<DML_20_1_5_sp3d> DML_20_1_5_sp3d::ParseSp3d(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_sp3d> object = adoptRef(new DML_20_1_5_sp3d(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_5_sp3dAttributes[] = {
    { u"contourW", "contourW", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_sp3d::m_psContourW) },
    { u"extrusionH", "extrusionH", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_sp3d::m_psExtrusionH) },
    { u"prstMaterial", "prstMaterial", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_sp3d::m_psPrstMaterial) },
    { u"z", "z", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_sp3d::m_psZ) },
};

static const DrawingMLChildField kDML_20_1_5_sp3dChildren[] = {
    { u"bevelB", &DML_20_1_5_bevelB::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_sp3d&>(o).m_bevelB = adoptRef(static_cast<DML_20_1_5_bevelB*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_sp3d&>(o).m_bevelB.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"bevelT", &DML_20_1_5_bevelT::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_sp3d&>(o).m_bevelT = adoptRef(static_cast<DML_20_1_5_bevelT*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_sp3d&>(o).m_bevelT.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"contourClr", &DML_20_1_5_contourClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_sp3d&>(o).m_contourClr = adoptRef(static_cast<DML_20_1_5_contourClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_sp3d&>(o).m_contourClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_sp3d&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_sp3d&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extrusionClr", &DML_20_1_5_extrusionClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_5_sp3d&>(o).m_extrusionClr
                = adoptRef(static_cast<DML_20_1_5_extrusionClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_5_sp3d&>(o).m_extrusionClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_5_sp3d::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_sp3d::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_sp3d", nullptr, kDML_20_1_5_sp3dAttributes,
        std::size(kDML_20_1_5_sp3dAttributes), kDML_20_1_5_sp3dChildren, std::size(kDML_20_1_5_sp3dChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_20_1_5_BevelBase

DML_20_1_5_BevelBase::~DML_20_1_5_BevelBase() = default;

static const DrawingMLAttributeField kDML_20_1_5_BevelBaseAttributes[] = {
    { u"h", "h", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_BevelBase::m_psH) },
    { u"prst", "prst", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_BevelBase::m_psPrst) },
    { u"w", "w", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_BevelBase::m_psW) },
};

const DrawingMLClass& DML_20_1_5_BevelBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_BevelBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_BevelBase", nullptr, kDML_20_1_5_BevelBaseAttributes,
        std::size(kDML_20_1_5_BevelBaseAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_bevelT

DML_20_1_5_bevelT::~DML_20_1_5_bevelT() = default;

Ref<OpenXMLBase> DML_20_1_5_bevelT::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_bevelT(element));
}

Ref<DML_20_1_5_bevelT> DML_20_1_5_bevelT::ParseBevelT(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_bevelT> object = adoptRef(new DML_20_1_5_bevelT(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_5_bevelT::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_bevelT::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_bevelT", &DML_20_1_5_BevelBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_bevelB

DML_20_1_5_bevelB::~DML_20_1_5_bevelB() = default;

Ref<OpenXMLBase> DML_20_1_5_bevelB::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_bevelB(element));
}

Ref<DML_20_1_5_bevelB> DML_20_1_5_bevelB::ParseBevelB(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_bevelB> object = adoptRef(new DML_20_1_5_bevelB(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_5_bevelB::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_bevelB::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_bevelB", &DML_20_1_5_BevelBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_extrusionClr

DML_20_1_5_extrusionClr::~DML_20_1_5_extrusionClr() = default;

Ref<OpenXMLBase> DML_20_1_5_extrusionClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_extrusionClr(element));
}

Ref<DML_20_1_5_extrusionClr> DML_20_1_5_extrusionClr::ParseExtrusionClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_extrusionClr> object = adoptRef(new DML_20_1_5_extrusionClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_5_extrusionClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_extrusionClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_extrusionClr", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_contourClr

DML_20_1_5_contourClr::~DML_20_1_5_contourClr() = default;

Ref<OpenXMLBase> DML_20_1_5_contourClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_contourClr(element));
}

Ref<DML_20_1_5_contourClr> DML_20_1_5_contourClr::ParseContourClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_contourClr> object = adoptRef(new DML_20_1_5_contourClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_5_contourClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_contourClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_contourClr", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_5_flatTx

DML_20_1_5_flatTx::~DML_20_1_5_flatTx() = default;

Ref<OpenXMLBase> DML_20_1_5_flatTx::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_5_flatTx(element));
}

Ref<DML_20_1_5_flatTx> DML_20_1_5_flatTx::ParseFlatTx(XMLTag* element, Object* context)
{
    Ref<DML_20_1_5_flatTx> object = adoptRef(new DML_20_1_5_flatTx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_5_flatTxAttributes[] = {
    { u"z", "z", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_5_flatTx::m_psZ) },
};

const DrawingMLClass& DML_20_1_5_flatTx::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_5_flatTx::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_5_flatTx", nullptr, kDML_20_1_5_flatTxAttributes,
        std::size(kDML_20_1_5_flatTxAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_7_XfrmBase

DML_20_1_7_XfrmBase::~DML_20_1_7_XfrmBase() = default;

static const DrawingMLAttributeField kDML_20_1_7_XfrmBaseAttributes[] = {
    { u"flipH", "flipH", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_XfrmBase::m_psFlipH) },
    { u"flipV", "flipV", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_XfrmBase::m_psFlipV) },
    { u"rot", "rot", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_XfrmBase::m_psRot) },
};

static const DrawingMLChildField kDML_20_1_7_XfrmBaseChildren[] = {
    { u"ext", &DML_20_1_7_ext::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_7_XfrmBase&>(o).m_ext = adoptRef(static_cast<DML_20_1_7_ext*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_7_XfrmBase&>(o).m_ext.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"off", &DML_20_1_7_off::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_7_XfrmBase&>(o).m_off = adoptRef(static_cast<DML_20_1_7_off*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_7_XfrmBase&>(o).m_off.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_7_XfrmBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_7_XfrmBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_7_XfrmBase", nullptr, kDML_20_1_7_XfrmBaseAttributes,
        std::size(kDML_20_1_7_XfrmBaseAttributes), kDML_20_1_7_XfrmBaseChildren,
        std::size(kDML_20_1_7_XfrmBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_7_5_xfrm

DML_20_1_7_5_xfrm::~DML_20_1_7_5_xfrm() = default;

Ref<OpenXMLBase> DML_20_1_7_5_xfrm::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_7_5_xfrm(element));
}

Ref<DML_20_1_7_5_xfrm> DML_20_1_7_5_xfrm::ParseXfrm(XMLTag* element, Object* context)
{
    Ref<DML_20_1_7_5_xfrm> object = adoptRef(new DML_20_1_7_5_xfrm(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_7_5_xfrmChildren[] = {
    { u"chExt", &DML_20_1_7_chExt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_7_5_xfrm&>(o).m_chExt = adoptRef(static_cast<DML_20_1_7_chExt*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_7_5_xfrm&>(o).m_chExt.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"chOff", &DML_20_1_7_chOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_7_5_xfrm&>(o).m_chOff = adoptRef(static_cast<DML_20_1_7_chOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_7_5_xfrm&>(o).m_chOff.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_7_5_xfrm::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_7_5_xfrm::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_7_5_xfrm", &DML_20_1_7_XfrmBase::ClassOf(), nullptr, 0,
        kDML_20_1_7_5_xfrmChildren, std::size(kDML_20_1_7_5_xfrmChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_7_6_xfrm

DML_20_1_7_6_xfrm::~DML_20_1_7_6_xfrm() = default;

Ref<OpenXMLBase> DML_20_1_7_6_xfrm::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_7_6_xfrm(element));
}

Ref<DML_20_1_7_6_xfrm> DML_20_1_7_6_xfrm::ParseXfrm(XMLTag* element, Object* context)
{
    Ref<DML_20_1_7_6_xfrm> object = adoptRef(new DML_20_1_7_6_xfrm(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_7_6_xfrm::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_7_6_xfrm::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_7_6_xfrm", &DML_20_1_7_XfrmBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_7_off

DML_20_1_7_off::~DML_20_1_7_off() = default;

Ref<OpenXMLBase> DML_20_1_7_off::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_7_off(element));
}

Ref<DML_20_1_7_off> DML_20_1_7_off::ParseOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_7_off> object = adoptRef(new DML_20_1_7_off(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_7_offAttributes[] = {
    { u"x", "x", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_off::m_psX) },
    { u"y", "y", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_off::m_psY) },
};

const DrawingMLClass& DML_20_1_7_off::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_7_off::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_7_off", nullptr, kDML_20_1_7_offAttributes,
        std::size(kDML_20_1_7_offAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_7_ext

DML_20_1_7_ext::~DML_20_1_7_ext() = default;

Ref<OpenXMLBase> DML_20_1_7_ext::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_7_ext(element));
}

Ref<DML_20_1_7_ext> DML_20_1_7_ext::ParseExt(XMLTag* element, Object* context)
{
    Ref<DML_20_1_7_ext> object = adoptRef(new DML_20_1_7_ext(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_7_extAttributes[] = {
    { u"cx", "cx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_ext::m_psCx) },
    { u"cy", "cy", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_ext::m_psCy) },
};

const DrawingMLClass& DML_20_1_7_ext::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_7_ext::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_7_ext", nullptr, kDML_20_1_7_extAttributes,
        std::size(kDML_20_1_7_extAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_7_chOff

DML_20_1_7_chOff::~DML_20_1_7_chOff() = default;

Ref<OpenXMLBase> DML_20_1_7_chOff::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_7_chOff(element));
}

Ref<DML_20_1_7_chOff> DML_20_1_7_chOff::ParseChOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_7_chOff> object = adoptRef(new DML_20_1_7_chOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_7_chOffAttributes[] = {
    { u"x", "x", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_chOff::m_psX) },
    { u"y", "y", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_chOff::m_psY) },
};

const DrawingMLClass& DML_20_1_7_chOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_7_chOff::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_7_chOff", nullptr, kDML_20_1_7_chOffAttributes,
        std::size(kDML_20_1_7_chOffAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_7_chExt

DML_20_1_7_chExt::~DML_20_1_7_chExt() = default;

Ref<OpenXMLBase> DML_20_1_7_chExt::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_7_chExt(element));
}

Ref<DML_20_1_7_chExt> DML_20_1_7_chExt::ParseChExt(XMLTag* element, Object* context)
{
    Ref<DML_20_1_7_chExt> object = adoptRef(new DML_20_1_7_chExt(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_7_chExtAttributes[] = {
    { u"cx", "cx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_chExt::m_psCx) },
    { u"cy", "cy", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_7_chExt::m_psCy) },
};

const DrawingMLClass& DML_20_1_7_chExt::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_7_chExt::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_7_chExt", nullptr, kDML_20_1_7_chExtAttributes,
        std::size(kDML_20_1_7_chExtAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_3_audioCd

DML_20_1_3_audioCd::~DML_20_1_3_audioCd() = default;

Ref<OpenXMLBase> DML_20_1_3_audioCd::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_3_audioCd(element));
}

Ref<DML_20_1_3_audioCd> DML_20_1_3_audioCd::ParseAudioCd(XMLTag* element, Object* context)
{
    Ref<DML_20_1_3_audioCd> object = adoptRef(new DML_20_1_3_audioCd(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_3_audioCd::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_3_audioCd::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_3_audioCd", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_3_audioFile

DML_20_1_3_audioFile::~DML_20_1_3_audioFile() = default;

Ref<OpenXMLBase> DML_20_1_3_audioFile::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_3_audioFile(element));
}

Ref<DML_20_1_3_audioFile> DML_20_1_3_audioFile::ParseAudioFile(XMLTag* element, Object* context)
{
    Ref<DML_20_1_3_audioFile> object = adoptRef(new DML_20_1_3_audioFile(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_3_audioFile::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_3_audioFile::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_3_audioFile", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_3_quickTimeFile

DML_20_1_3_quickTimeFile::~DML_20_1_3_quickTimeFile() = default;

Ref<OpenXMLBase> DML_20_1_3_quickTimeFile::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_3_quickTimeFile(element));
}

Ref<DML_20_1_3_quickTimeFile> DML_20_1_3_quickTimeFile::ParseQuickTimeFile(XMLTag* element, Object* context)
{
    Ref<DML_20_1_3_quickTimeFile> object = adoptRef(new DML_20_1_3_quickTimeFile(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_3_quickTimeFile::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_3_quickTimeFile::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_3_quickTimeFile", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_3_videoFile

DML_20_1_3_videoFile::~DML_20_1_3_videoFile() = default;

Ref<OpenXMLBase> DML_20_1_3_videoFile::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_3_videoFile(element));
}

Ref<DML_20_1_3_videoFile> DML_20_1_3_videoFile::ParseVideoFile(XMLTag* element, Object* context)
{
    Ref<DML_20_1_3_videoFile> object = adoptRef(new DML_20_1_3_videoFile(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_3_videoFile::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_3_videoFile::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_3_videoFile", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_3_wavAudioFile

DML_20_1_3_wavAudioFile::~DML_20_1_3_wavAudioFile() = default;

Ref<OpenXMLBase> DML_20_1_3_wavAudioFile::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_3_wavAudioFile(element));
}

Ref<DML_20_1_3_wavAudioFile> DML_20_1_3_wavAudioFile::ParseWavAudioFile(XMLTag* element, Object* context)
{
    Ref<DML_20_1_3_wavAudioFile> object = adoptRef(new DML_20_1_3_wavAudioFile(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_3_wavAudioFile::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_3_wavAudioFile::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_3_wavAudioFile", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_3_st

DML_20_1_3_st::~DML_20_1_3_st() = default;

Ref<OpenXMLBase> DML_20_1_3_st::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_3_st(element));
}

Ref<DML_20_1_3_st> DML_20_1_3_st::ParseSt(XMLTag* element, Object* context)
{
    Ref<DML_20_1_3_st> object = adoptRef(new DML_20_1_3_st(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_3_st::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_3_st::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_3_st", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_3_end

DML_20_1_3_end::~DML_20_1_3_end() = default;

Ref<OpenXMLBase> DML_20_1_3_end::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_3_end(element));
}

Ref<DML_20_1_3_end> DML_20_1_3_end::ParseEnd(XMLTag* element, Object* context)
{
    Ref<DML_20_1_3_end> object = adoptRef(new DML_20_1_3_end(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_3_end::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_3_end::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_3_end", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_noFill

DML_20_1_8_noFill::~DML_20_1_8_noFill() = default;

Ref<OpenXMLBase> DML_20_1_8_noFill::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_noFill(element));
}

Ref<DML_20_1_8_noFill> DML_20_1_8_noFill::ParseNoFill(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_noFill> object = adoptRef(new DML_20_1_8_noFill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_noFill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_noFill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_noFill", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_solidFill

DML_20_1_8_solidFill::~DML_20_1_8_solidFill() = default;

Ref<OpenXMLBase> DML_20_1_8_solidFill::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_solidFill(element));
}

Ref<DML_20_1_8_solidFill> DML_20_1_8_solidFill::ParseSolidFill(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_solidFill> object = adoptRef(new DML_20_1_8_solidFill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_solidFill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_solidFill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_solidFill", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_gradFill

DML_20_1_8_gradFill::~DML_20_1_8_gradFill() = default;

Ref<OpenXMLBase> DML_20_1_8_gradFill::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_gradFill(element));
}

Ref<DML_20_1_8_gradFill> DML_20_1_8_gradFill::ParseGradFill(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_gradFill> object = adoptRef(new DML_20_1_8_gradFill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_gradFillAttributes[] = {
    { u"flip", "flip", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_gradFill::m_psFlip) },
    { u"rotWithShape", "rotWithShape", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_gradFill::m_psRotWithShape) },
};

static const DrawingMLChildField kDML_20_1_8_gradFillChildren[] = {
    { u"gsLst", &DML_20_1_8_gsLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_gradFill&>(o).m_gsLst = adoptRef(static_cast<DML_20_1_8_gsLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_gradFill&>(o).m_gsLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lin", &DML_20_1_8_lin::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_gradFill&>(o).m_lin = adoptRef(static_cast<DML_20_1_8_lin*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_gradFill&>(o).m_lin.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"path", &DML_20_1_8_path::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_gradFill&>(o).m_path = adoptRef(static_cast<DML_20_1_8_path*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_gradFill&>(o).m_path.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tileRect", &DML_20_1_8_tileRect::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_gradFill&>(o).m_tileRect = adoptRef(static_cast<DML_20_1_8_tileRect*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_gradFill&>(o).m_tileRect.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_gradFill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_gradFill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_gradFill", nullptr, kDML_20_1_8_gradFillAttributes,
        std::size(kDML_20_1_8_gradFillAttributes), kDML_20_1_8_gradFillChildren,
        std::size(kDML_20_1_8_gradFillChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_gsLst

DML_20_1_8_gsLst::~DML_20_1_8_gsLst() = default;

Ref<OpenXMLBase> DML_20_1_8_gsLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_gsLst(element));
}

Ref<DML_20_1_8_gsLst> DML_20_1_8_gsLst::ParseGsLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_gsLst> object = adoptRef(new DML_20_1_8_gsLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_8_gsLstChildren[] = {
    { u"gs", &DML_20_1_8_gs::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_gsLst&>(o).m_pGss.push_back(adoptRef(static_cast<DML_20_1_8_gs*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_8_gsLst&>(o).m_pGss;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_20_1_8_gsLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_gsLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_gsLst", nullptr, nullptr, 0, kDML_20_1_8_gsLstChildren,
        std::size(kDML_20_1_8_gsLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_gs

DML_20_1_8_gs::~DML_20_1_8_gs() = default;

Ref<OpenXMLBase> DML_20_1_8_gs::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_gs(element));
}

Ref<DML_20_1_8_gs> DML_20_1_8_gs::ParseGs(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_gs> object = adoptRef(new DML_20_1_8_gs(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_gsAttributes[] = {
    { u"pos", "pos", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_gs::m_psPos) },
};

const DrawingMLClass& DML_20_1_8_gs::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_gs::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_gs", &DML_20_1_ClrBase::ClassOf(), kDML_20_1_8_gsAttributes,
        std::size(kDML_20_1_8_gsAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_lin

DML_20_1_8_lin::~DML_20_1_8_lin() = default;

Ref<OpenXMLBase> DML_20_1_8_lin::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_lin(element));
}

Ref<DML_20_1_8_lin> DML_20_1_8_lin::ParseLin(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_lin> object = adoptRef(new DML_20_1_8_lin(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_linAttributes[] = {
    { u"ang", "ang", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_lin::m_psAng) },
    { u"scaled", "scaled", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_lin::m_psScaled) },
};

const DrawingMLClass& DML_20_1_8_lin::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_lin::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_lin", nullptr, kDML_20_1_8_linAttributes,
        std::size(kDML_20_1_8_linAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_path

DML_20_1_8_path::~DML_20_1_8_path() = default;

Ref<OpenXMLBase> DML_20_1_8_path::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_path(element));
}

Ref<DML_20_1_8_path> DML_20_1_8_path::ParsePath(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_path> object = adoptRef(new DML_20_1_8_path(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_pathAttributes[] = {
    { u"path", "path", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_path::m_psPath) },
};

static const DrawingMLChildField kDML_20_1_8_pathChildren[] = {
    { u"fillToRect", &DML_20_1_8_fillToRect::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_path&>(o).m_fillToRect = adoptRef(static_cast<DML_20_1_8_fillToRect*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_path&>(o).m_fillToRect.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_path::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_path::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_path", nullptr, kDML_20_1_8_pathAttributes,
        std::size(kDML_20_1_8_pathAttributes), kDML_20_1_8_pathChildren, std::size(kDML_20_1_8_pathChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_20_1_8_fillToRect

DML_20_1_8_fillToRect::~DML_20_1_8_fillToRect() = default;

Ref<OpenXMLBase> DML_20_1_8_fillToRect::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_fillToRect(element));
}

Ref<DML_20_1_8_fillToRect> DML_20_1_8_fillToRect::ParseFillToRect(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_fillToRect> object = adoptRef(new DML_20_1_8_fillToRect(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_fillToRect::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_fillToRect::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_fillToRect", &DML_20_1_RectBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_tileRect

DML_20_1_8_tileRect::~DML_20_1_8_tileRect() = default;

Ref<OpenXMLBase> DML_20_1_8_tileRect::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_tileRect(element));
}

Ref<DML_20_1_8_tileRect> DML_20_1_8_tileRect::ParseTileRect(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_tileRect> object = adoptRef(new DML_20_1_8_tileRect(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_tileRect::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_tileRect::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_tileRect", &DML_20_1_RectBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_blipFill

DML_20_1_8_blipFill::~DML_20_1_8_blipFill() = default;

Ref<OpenXMLBase> DML_20_1_8_blipFill::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_blipFill(element));
}

Ref<DML_20_1_8_blipFill> DML_20_1_8_blipFill::ParseBlipFill(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_blipFill> object = adoptRef(new DML_20_1_8_blipFill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_blipFillAttributes[] = {
    { u"dpi", "dpi", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_blipFill::m_psDpi) },
    { u"rotWithShape", "rotWithShape", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_blipFill::m_psRotWithShape) },
};

static const DrawingMLChildField kDML_20_1_8_blipFillChildren[] = {
    { u"blip", &DML_20_1_8_blip::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blipFill&>(o).m_blip = adoptRef(static_cast<DML_20_1_8_blip*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blipFill&>(o).m_blip.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"srcRect", &DML_20_1_8_srcRect::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blipFill&>(o).m_srcRect = adoptRef(static_cast<DML_20_1_8_srcRect*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blipFill&>(o).m_srcRect.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"stretch", &DML_20_1_8_stretch::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blipFill&>(o).m_stretch = adoptRef(static_cast<DML_20_1_8_stretch*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blipFill&>(o).m_stretch.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tile", &DML_20_1_8_tile::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blipFill&>(o).m_tile = adoptRef(static_cast<DML_20_1_8_tile*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blipFill&>(o).m_tile.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_blipFill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_blipFill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_blipFill", nullptr, kDML_20_1_8_blipFillAttributes,
        std::size(kDML_20_1_8_blipFillAttributes), kDML_20_1_8_blipFillChildren,
        std::size(kDML_20_1_8_blipFillChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_srcRect

DML_20_1_8_srcRect::~DML_20_1_8_srcRect() = default;

Ref<OpenXMLBase> DML_20_1_8_srcRect::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_srcRect(element));
}

Ref<DML_20_1_8_srcRect> DML_20_1_8_srcRect::ParseSrcRect(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_srcRect> object = adoptRef(new DML_20_1_8_srcRect(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_srcRect::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_srcRect::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_srcRect", &DML_20_1_RectBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_stretch

DML_20_1_8_stretch::~DML_20_1_8_stretch() = default;

Ref<OpenXMLBase> DML_20_1_8_stretch::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_stretch(element));
}

Ref<DML_20_1_8_stretch> DML_20_1_8_stretch::ParseStretch(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_stretch> object = adoptRef(new DML_20_1_8_stretch(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_8_stretchChildren[] = {
    { u"fillRect", &DML_20_1_8_fillRect::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_stretch&>(o).m_fillRect = adoptRef(static_cast<DML_20_1_8_fillRect*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_stretch&>(o).m_fillRect.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_stretch::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_stretch::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_stretch", nullptr, nullptr, 0, kDML_20_1_8_stretchChildren,
        std::size(kDML_20_1_8_stretchChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_fillRect

DML_20_1_8_fillRect::~DML_20_1_8_fillRect() = default;

Ref<OpenXMLBase> DML_20_1_8_fillRect::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_fillRect(element));
}

Ref<DML_20_1_8_fillRect> DML_20_1_8_fillRect::ParseFillRect(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_fillRect> object = adoptRef(new DML_20_1_8_fillRect(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_fillRect::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_fillRect::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_fillRect", &DML_20_1_RectBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_tile

DML_20_1_8_tile::~DML_20_1_8_tile() = default;

Ref<OpenXMLBase> DML_20_1_8_tile::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_tile(element));
}

Ref<DML_20_1_8_tile> DML_20_1_8_tile::ParseTile(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_tile> object = adoptRef(new DML_20_1_8_tile(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_tileAttributes[] = {
    { u"algn", "algn", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_tile::m_psAlgn) },
    { u"flip", "flip", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_tile::m_psFlip) },
    { u"sx", "sx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_tile::m_psSx) },
    { u"sy", "sy", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_tile::m_psSy) },
    { u"tx", "tx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_tile::m_psTx) },
    { u"ty", "ty", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_tile::m_psTy) },
};

const DrawingMLClass& DML_20_1_8_tile::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_tile::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_tile", nullptr, kDML_20_1_8_tileAttributes,
        std::size(kDML_20_1_8_tileAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_pattFill

DML_20_1_8_pattFill::~DML_20_1_8_pattFill() = default;

Ref<OpenXMLBase> DML_20_1_8_pattFill::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_pattFill(element));
}

Ref<DML_20_1_8_pattFill> DML_20_1_8_pattFill::ParsePattFill(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_pattFill> object = adoptRef(new DML_20_1_8_pattFill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_pattFillAttributes[] = {
    { u"prst", "prst", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_pattFill::m_psPrst) },
};

static const DrawingMLChildField kDML_20_1_8_pattFillChildren[] = {
    { u"bgClr", &DML_20_1_8_bgClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_pattFill&>(o).m_bgClr = adoptRef(static_cast<DML_20_1_8_bgClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_pattFill&>(o).m_bgClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fgClr", &DML_20_1_8_fgClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_pattFill&>(o).m_fgClr = adoptRef(static_cast<DML_20_1_8_fgClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_pattFill&>(o).m_fgClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_pattFill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_pattFill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_pattFill", nullptr, kDML_20_1_8_pattFillAttributes,
        std::size(kDML_20_1_8_pattFillAttributes), kDML_20_1_8_pattFillChildren,
        std::size(kDML_20_1_8_pattFillChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_fgClr

DML_20_1_8_fgClr::~DML_20_1_8_fgClr() = default;

Ref<OpenXMLBase> DML_20_1_8_fgClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_fgClr(element));
}

Ref<DML_20_1_8_fgClr> DML_20_1_8_fgClr::ParseFgClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_fgClr> object = adoptRef(new DML_20_1_8_fgClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_fgClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_fgClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_fgClr", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_bgClr

DML_20_1_8_bgClr::~DML_20_1_8_bgClr() = default;

Ref<OpenXMLBase> DML_20_1_8_bgClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_bgClr(element));
}

Ref<DML_20_1_8_bgClr> DML_20_1_8_bgClr::ParseBgClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_bgClr> object = adoptRef(new DML_20_1_8_bgClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_bgClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_bgClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_bgClr", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_grpFill

DML_20_1_8_grpFill::~DML_20_1_8_grpFill() = default;

Ref<OpenXMLBase> DML_20_1_8_grpFill::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_grpFill(element));
}

Ref<DML_20_1_8_grpFill> DML_20_1_8_grpFill::ParseGrpFill(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_grpFill> object = adoptRef(new DML_20_1_8_grpFill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_grpFill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_grpFill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_grpFill", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_fill

DML_20_1_8_fill::~DML_20_1_8_fill() = default;

Ref<OpenXMLBase> DML_20_1_8_fill::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_fill(element));
}

Ref<DML_20_1_8_fill> DML_20_1_8_fill::ParseFill(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_fill> object = adoptRef(new DML_20_1_8_fill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_fill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_fill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_fill", &DML_20_1_FillBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_blip

DML_20_1_8_blip::~DML_20_1_8_blip() = default;

Ref<OpenXMLBase> DML_20_1_8_blip::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_blip(element));
}

Ref<DML_20_1_8_blip> DML_20_1_8_blip::ParseBlip(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_blip> object = adoptRef(new DML_20_1_8_blip(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_blipAttributes[] = {
    { u"cstate", "cstate", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_blip::m_psCstate) },
    { u"embed", "r:embed", DrawingMLVocabulary::kRelationships,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_blip::m_psEmbed) },
    { u"link", "r:link", DrawingMLVocabulary::kRelationships,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_blip::m_psLink) },
};

static const DrawingMLChildField kDML_20_1_8_blipChildren[] = {
    { u"alphaBiLevel", &DML_20_1_8_alphaBiLevel::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_alphaBiLevel
                = adoptRef(static_cast<DML_20_1_8_alphaBiLevel*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_alphaBiLevel.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"alphaCeiling", &DML_20_1_8_alphaCeiling::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_alphaCeiling
                = adoptRef(static_cast<DML_20_1_8_alphaCeiling*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_alphaCeiling.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"alphaFloor", &DML_20_1_8_alphaFloor::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_alphaFloor = adoptRef(static_cast<DML_20_1_8_alphaFloor*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_alphaFloor.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"alphaInv", &DML_20_1_8_alphaInv::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_alphaInv = adoptRef(static_cast<DML_20_1_8_alphaInv*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_alphaInv.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"alphaMod", &DML_20_1_8_alphaMod::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_alphaMod = adoptRef(static_cast<DML_20_1_8_alphaMod*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_alphaMod.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"alphaModFix", &DML_20_1_8_alphaModFix::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_alphaModFix
                = adoptRef(static_cast<DML_20_1_8_alphaModFix*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_alphaModFix.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"alphaRepl", &DML_20_1_8_alphaRepl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_alphaRepl = adoptRef(static_cast<DML_20_1_8_alphaRepl*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_alphaRepl.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"biLevel", &DML_20_1_8_biLevel::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_biLevel = adoptRef(static_cast<DML_20_1_8_biLevel*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_biLevel.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"blur", &DML_20_1_8_blur::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_blur = adoptRef(static_cast<DML_20_1_8_blur*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_blur.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"clrChange", &DML_20_1_8_clrChange::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_clrChange = adoptRef(static_cast<DML_20_1_8_clrChange*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_clrChange.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"clrRepl", &DML_20_1_8_clrRepl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_clrRepl = adoptRef(static_cast<DML_20_1_8_clrRepl*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_clrRepl.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"duotone", &DML_20_1_8_duotone::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_duotone = adoptRef(static_cast<DML_20_1_8_duotone*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_duotone.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fillOverlay", &DML_20_1_8_fillOverlay::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_fillOverlay
                = adoptRef(static_cast<DML_20_1_8_fillOverlay*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_fillOverlay.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"grayscl", &DML_20_1_8_grayscl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_grayscl = adoptRef(static_cast<DML_20_1_8_grayscl*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_grayscl.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"hsl", &DML_20_1_8_hsl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_hsl = adoptRef(static_cast<DML_20_1_8_hsl*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_hsl.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lum", &DML_20_1_8_lum::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_lum = adoptRef(static_cast<DML_20_1_8_lum*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_lum.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tint", &DML_20_1_8_tint::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blip&>(o).m_tint = adoptRef(static_cast<DML_20_1_8_tint*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blip&>(o).m_tint.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_blip::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_blip::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_blip", nullptr, kDML_20_1_8_blipAttributes,
        std::size(kDML_20_1_8_blipAttributes), kDML_20_1_8_blipChildren, std::size(kDML_20_1_8_blipChildren),
        BlipAttribute, false };
    return kClass;
}

// ---- DML_20_1_8_alphaBiLevel

DML_20_1_8_alphaBiLevel::~DML_20_1_8_alphaBiLevel() = default;

Ref<OpenXMLBase> DML_20_1_8_alphaBiLevel::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_alphaBiLevel(element));
}

Ref<DML_20_1_8_alphaBiLevel> DML_20_1_8_alphaBiLevel::ParseAlphaBiLevel(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_alphaBiLevel> object = adoptRef(new DML_20_1_8_alphaBiLevel(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_alphaBiLevelAttributes[] = {
    { u"thresh", "thresh", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_alphaBiLevel::m_psThresh) },
};

const DrawingMLClass& DML_20_1_8_alphaBiLevel::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_alphaBiLevel::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_alphaBiLevel", nullptr, kDML_20_1_8_alphaBiLevelAttributes,
        std::size(kDML_20_1_8_alphaBiLevelAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_alphaCeiling

DML_20_1_8_alphaCeiling::~DML_20_1_8_alphaCeiling() = default;

Ref<OpenXMLBase> DML_20_1_8_alphaCeiling::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_alphaCeiling(element));
}

Ref<DML_20_1_8_alphaCeiling> DML_20_1_8_alphaCeiling::ParseAlphaCeiling(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_alphaCeiling> object = adoptRef(new DML_20_1_8_alphaCeiling(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_alphaCeiling::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_alphaCeiling::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_alphaCeiling", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_alphaFloor

DML_20_1_8_alphaFloor::~DML_20_1_8_alphaFloor() = default;

Ref<OpenXMLBase> DML_20_1_8_alphaFloor::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_alphaFloor(element));
}

Ref<DML_20_1_8_alphaFloor> DML_20_1_8_alphaFloor::ParseAlphaFloor(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_alphaFloor> object = adoptRef(new DML_20_1_8_alphaFloor(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_alphaFloor::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_alphaFloor::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_alphaFloor", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_alphaInv

DML_20_1_8_alphaInv::~DML_20_1_8_alphaInv() = default;

Ref<OpenXMLBase> DML_20_1_8_alphaInv::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_alphaInv(element));
}

Ref<DML_20_1_8_alphaInv> DML_20_1_8_alphaInv::ParseAlphaInv(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_alphaInv> object = adoptRef(new DML_20_1_8_alphaInv(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_alphaInv::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_alphaInv::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_alphaInv", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_alphaMod

DML_20_1_8_alphaMod::~DML_20_1_8_alphaMod() = default;

Ref<OpenXMLBase> DML_20_1_8_alphaMod::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_alphaMod(element));
}

Ref<DML_20_1_8_alphaMod> DML_20_1_8_alphaMod::ParseAlphaMod(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_alphaMod> object = adoptRef(new DML_20_1_8_alphaMod(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_8_alphaModChildren[] = {
    { u"cont", &DML_20_1_8_cont::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_alphaMod&>(o).m_cont = adoptRef(static_cast<DML_20_1_8_cont*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_alphaMod&>(o).m_cont.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_alphaMod::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_alphaMod::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_alphaMod", nullptr, nullptr, 0, kDML_20_1_8_alphaModChildren,
        std::size(kDML_20_1_8_alphaModChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_alphaModFix

DML_20_1_8_alphaModFix::~DML_20_1_8_alphaModFix() = default;

Ref<OpenXMLBase> DML_20_1_8_alphaModFix::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_alphaModFix(element));
}

Ref<DML_20_1_8_alphaModFix> DML_20_1_8_alphaModFix::ParseAlphaModFix(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_alphaModFix> object = adoptRef(new DML_20_1_8_alphaModFix(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_alphaModFixAttributes[] = {
    { u"amt", "amt", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_alphaModFix::m_psAmt) },
};

const DrawingMLClass& DML_20_1_8_alphaModFix::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_alphaModFix::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_alphaModFix", nullptr, kDML_20_1_8_alphaModFixAttributes,
        std::size(kDML_20_1_8_alphaModFixAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_alphaRepl

DML_20_1_8_alphaRepl::~DML_20_1_8_alphaRepl() = default;

Ref<OpenXMLBase> DML_20_1_8_alphaRepl::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_alphaRepl(element));
}

Ref<DML_20_1_8_alphaRepl> DML_20_1_8_alphaRepl::ParseAlphaRepl(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_alphaRepl> object = adoptRef(new DML_20_1_8_alphaRepl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_alphaReplAttributes[] = {
    { u"a", "a", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_alphaRepl::m_psA) },
};

const DrawingMLClass& DML_20_1_8_alphaRepl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_alphaRepl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_alphaRepl", nullptr, kDML_20_1_8_alphaReplAttributes,
        std::size(kDML_20_1_8_alphaReplAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_biLevel

DML_20_1_8_biLevel::~DML_20_1_8_biLevel() = default;

Ref<OpenXMLBase> DML_20_1_8_biLevel::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_biLevel(element));
}

Ref<DML_20_1_8_biLevel> DML_20_1_8_biLevel::ParseBiLevel(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_biLevel> object = adoptRef(new DML_20_1_8_biLevel(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_biLevelAttributes[] = {
    { u"thresh", "thresh", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_biLevel::m_psThresh) },
};

const DrawingMLClass& DML_20_1_8_biLevel::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_biLevel::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_biLevel", nullptr, kDML_20_1_8_biLevelAttributes,
        std::size(kDML_20_1_8_biLevelAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_blur

DML_20_1_8_blur::~DML_20_1_8_blur() = default;

Ref<OpenXMLBase> DML_20_1_8_blur::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_blur(element));
}

Ref<DML_20_1_8_blur> DML_20_1_8_blur::ParseBlur(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_blur> object = adoptRef(new DML_20_1_8_blur(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_blurAttributes[] = {
    { u"grow", "grow", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_blur::m_psGrow) },
    { u"rad", "rad", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_blur::m_psRad) },
};

const DrawingMLClass& DML_20_1_8_blur::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_blur::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_blur", nullptr, kDML_20_1_8_blurAttributes,
        std::size(kDML_20_1_8_blurAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_clrChange

DML_20_1_8_clrChange::~DML_20_1_8_clrChange() = default;

Ref<OpenXMLBase> DML_20_1_8_clrChange::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_clrChange(element));
}

Ref<DML_20_1_8_clrChange> DML_20_1_8_clrChange::ParseClrChange(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_clrChange> object = adoptRef(new DML_20_1_8_clrChange(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_clrChangeAttributes[] = {
    { u"useA", "useA", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_clrChange::m_psUseA) },
};

static const DrawingMLChildField kDML_20_1_8_clrChangeChildren[] = {
    { u"clrFrom", &DML_20_1_8_clrFrom::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_clrChange&>(o).m_clrFrom = adoptRef(static_cast<DML_20_1_8_clrFrom*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_clrChange&>(o).m_clrFrom.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"clrTo", &DML_20_1_8_clrTo::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_clrChange&>(o).m_clrTo = adoptRef(static_cast<DML_20_1_8_clrTo*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_clrChange&>(o).m_clrTo.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_clrChange::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_clrChange::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_clrChange", nullptr, kDML_20_1_8_clrChangeAttributes,
        std::size(kDML_20_1_8_clrChangeAttributes), kDML_20_1_8_clrChangeChildren,
        std::size(kDML_20_1_8_clrChangeChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_clrFrom

DML_20_1_8_clrFrom::~DML_20_1_8_clrFrom() = default;

Ref<OpenXMLBase> DML_20_1_8_clrFrom::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_clrFrom(element));
}

Ref<DML_20_1_8_clrFrom> DML_20_1_8_clrFrom::ParseClrFrom(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_clrFrom> object = adoptRef(new DML_20_1_8_clrFrom(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_clrFrom::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_clrFrom::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_clrFrom", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_clrTo

DML_20_1_8_clrTo::~DML_20_1_8_clrTo() = default;

Ref<OpenXMLBase> DML_20_1_8_clrTo::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_clrTo(element));
}

Ref<DML_20_1_8_clrTo> DML_20_1_8_clrTo::ParseClrTo(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_clrTo> object = adoptRef(new DML_20_1_8_clrTo(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_clrTo::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_clrTo::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_clrTo", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_clrRepl

DML_20_1_8_clrRepl::~DML_20_1_8_clrRepl() = default;

Ref<OpenXMLBase> DML_20_1_8_clrRepl::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_clrRepl(element));
}

Ref<DML_20_1_8_clrRepl> DML_20_1_8_clrRepl::ParseClrRepl(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_clrRepl> object = adoptRef(new DML_20_1_8_clrRepl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_clrRepl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_clrRepl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_clrRepl", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_duotone

DML_20_1_8_duotone::~DML_20_1_8_duotone() = default;

Ref<OpenXMLBase> DML_20_1_8_duotone::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_duotone(element));
}

Ref<DML_20_1_8_duotone> DML_20_1_8_duotone::ParseDuotone(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_duotone> object = adoptRef(new DML_20_1_8_duotone(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_duotone::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_duotone::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_duotone", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_fillOverlay

DML_20_1_8_fillOverlay::~DML_20_1_8_fillOverlay() = default;

Ref<OpenXMLBase> DML_20_1_8_fillOverlay::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_fillOverlay(element));
}

Ref<DML_20_1_8_fillOverlay> DML_20_1_8_fillOverlay::ParseFillOverlay(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_fillOverlay> object = adoptRef(new DML_20_1_8_fillOverlay(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_fillOverlayAttributes[] = {
    { u"blend", "blend", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_fillOverlay::m_psBlend) },
};

const DrawingMLClass& DML_20_1_8_fillOverlay::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_fillOverlay::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_fillOverlay", &DML_20_1_FillBase::ClassOf(),
        kDML_20_1_8_fillOverlayAttributes, std::size(kDML_20_1_8_fillOverlayAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_grayscl

DML_20_1_8_grayscl::~DML_20_1_8_grayscl() = default;

Ref<OpenXMLBase> DML_20_1_8_grayscl::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_grayscl(element));
}

Ref<DML_20_1_8_grayscl> DML_20_1_8_grayscl::ParseGrayscl(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_grayscl> object = adoptRef(new DML_20_1_8_grayscl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_grayscl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_grayscl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_grayscl", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_hsl

DML_20_1_8_hsl::~DML_20_1_8_hsl() = default;

Ref<OpenXMLBase> DML_20_1_8_hsl::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_hsl(element));
}

Ref<DML_20_1_8_hsl> DML_20_1_8_hsl::ParseHsl(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_hsl> object = adoptRef(new DML_20_1_8_hsl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_hslAttributes[] = {
    { u"hue", "hue", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_hsl::m_psHue) },
    { u"lum", "lum", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_hsl::m_psLum) },
    { u"sat", "sat", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_hsl::m_psSat) },
};

const DrawingMLClass& DML_20_1_8_hsl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_hsl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_hsl", nullptr, kDML_20_1_8_hslAttributes,
        std::size(kDML_20_1_8_hslAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_lum

DML_20_1_8_lum::~DML_20_1_8_lum() = default;

Ref<OpenXMLBase> DML_20_1_8_lum::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_lum(element));
}

Ref<DML_20_1_8_lum> DML_20_1_8_lum::ParseLum(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_lum> object = adoptRef(new DML_20_1_8_lum(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_lumAttributes[] = {
    { u"bright", "bright", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_lum::m_psBright) },
    { u"contrast", "contrast", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_lum::m_psContrast) },
};

const DrawingMLClass& DML_20_1_8_lum::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_lum::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_lum", nullptr, kDML_20_1_8_lumAttributes,
        std::size(kDML_20_1_8_lumAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_tint

DML_20_1_8_tint::~DML_20_1_8_tint() = default;

Ref<OpenXMLBase> DML_20_1_8_tint::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_tint(element));
}

Ref<DML_20_1_8_tint> DML_20_1_8_tint::ParseTint(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_tint> object = adoptRef(new DML_20_1_8_tint(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_tintAttributes[] = {
    { u"amt", "amt", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_tint::m_psAmt) },
    { u"hue", "hue", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_tint::m_psHue) },
};

const DrawingMLClass& DML_20_1_8_tint::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_tint::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_tint", nullptr, kDML_20_1_8_tintAttributes,
        std::size(kDML_20_1_8_tintAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_cont

DML_20_1_8_cont::~DML_20_1_8_cont() = default;

Ref<OpenXMLBase> DML_20_1_8_cont::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_cont(element));
}

Ref<DML_20_1_8_cont> DML_20_1_8_cont::ParseCont(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_cont> object = adoptRef(new DML_20_1_8_cont(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_cont::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_cont::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_cont", &DML_20_1_EffectContainerBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_effectLst

DML_20_1_8_effectLst::~DML_20_1_8_effectLst() = default;

Ref<OpenXMLBase> DML_20_1_8_effectLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_effectLst(element));
}

Ref<DML_20_1_8_effectLst> DML_20_1_8_effectLst::ParseEffectLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_effectLst> object = adoptRef(new DML_20_1_8_effectLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_8_effectLstChildren[] = {
    { u"blur", &DML_20_1_8_blur::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_effectLst&>(o).m_blur = adoptRef(static_cast<DML_20_1_8_blur*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_effectLst&>(o).m_blur.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fillOverlay", &DML_20_1_8_fillOverlay::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_effectLst&>(o).m_fillOverlay
                = adoptRef(static_cast<DML_20_1_8_fillOverlay*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_effectLst&>(o).m_fillOverlay.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"glow", &DML_20_1_8_glow::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_effectLst&>(o).m_glow = adoptRef(static_cast<DML_20_1_8_glow*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_effectLst&>(o).m_glow.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"innerShdw", &DML_20_1_8_innerShdw::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_effectLst&>(o).m_innerShdw
                = adoptRef(static_cast<DML_20_1_8_innerShdw*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_effectLst&>(o).m_innerShdw.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"outerShdw", &DML_20_1_8_outerShdw::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_effectLst&>(o).m_outerShdw
                = adoptRef(static_cast<DML_20_1_8_outerShdw*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_effectLst&>(o).m_outerShdw.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"prstShdw", &DML_20_1_8_prstShdw::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_effectLst&>(o).m_prstShdw = adoptRef(static_cast<DML_20_1_8_prstShdw*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_effectLst&>(o).m_prstShdw.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"reflection", &DML_20_1_8_reflection::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_effectLst&>(o).m_reflection
                = adoptRef(static_cast<DML_20_1_8_reflection*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_effectLst&>(o).m_reflection.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"softEdge", &DML_20_1_8_softEdge::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_effectLst&>(o).m_softEdge = adoptRef(static_cast<DML_20_1_8_softEdge*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_effectLst&>(o).m_softEdge.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_effectLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_effectLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_effectLst", nullptr, nullptr, 0, kDML_20_1_8_effectLstChildren,
        std::size(kDML_20_1_8_effectLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_effectDag

DML_20_1_8_effectDag::~DML_20_1_8_effectDag() = default;

Ref<OpenXMLBase> DML_20_1_8_effectDag::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_effectDag(element));
}

Ref<DML_20_1_8_effectDag> DML_20_1_8_effectDag::ParseEffectDag(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_effectDag> object = adoptRef(new DML_20_1_8_effectDag(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_effectDag::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_effectDag::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_effectDag", &DML_20_1_EffectContainerBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

void DML_20_1_8_effectDag::CreateXMLTag(XMLTag& parent)
{
    EffectDagWriter(*this, parent);
}

// ---- DML_20_1_8_glow

DML_20_1_8_glow::~DML_20_1_8_glow() = default;

Ref<OpenXMLBase> DML_20_1_8_glow::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_glow(element));
}

Ref<DML_20_1_8_glow> DML_20_1_8_glow::ParseGlow(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_glow> object = adoptRef(new DML_20_1_8_glow(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_glowAttributes[] = {
    { u"rad", "rad", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_glow::m_psRad) },
};

const DrawingMLClass& DML_20_1_8_glow::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_glow::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_glow", &DML_20_1_ClrBase::ClassOf(), kDML_20_1_8_glowAttributes,
        std::size(kDML_20_1_8_glowAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_innerShdw

DML_20_1_8_innerShdw::~DML_20_1_8_innerShdw() = default;

Ref<OpenXMLBase> DML_20_1_8_innerShdw::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_innerShdw(element));
}

Ref<DML_20_1_8_innerShdw> DML_20_1_8_innerShdw::ParseInnerShdw(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_innerShdw> object = adoptRef(new DML_20_1_8_innerShdw(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_innerShdwAttributes[] = {
    { u"blurRad", "blurRad", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_innerShdw::m_psBlurRad) },
    { u"dir", "dir", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_innerShdw::m_psDir) },
    { u"dist", "dist", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_innerShdw::m_psDist) },
};

const DrawingMLClass& DML_20_1_8_innerShdw::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_innerShdw::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_innerShdw", &DML_20_1_ClrBase::ClassOf(),
        kDML_20_1_8_innerShdwAttributes, std::size(kDML_20_1_8_innerShdwAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_outerShdw

DML_20_1_8_outerShdw::~DML_20_1_8_outerShdw() = default;

Ref<OpenXMLBase> DML_20_1_8_outerShdw::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_outerShdw(element));
}

Ref<DML_20_1_8_outerShdw> DML_20_1_8_outerShdw::ParseOuterShdw(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_outerShdw> object = adoptRef(new DML_20_1_8_outerShdw(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_outerShdwAttributes[] = {
    { u"algn", "algn", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_outerShdw::m_psAlgn) },
    { u"blurRad", "blurRad", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_outerShdw::m_psBlurRad) },
    { u"dir", "dir", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_outerShdw::m_psDir) },
    { u"dist", "dist", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_outerShdw::m_psDist) },
    { u"kx", "kx", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_outerShdw::m_psKx) },
    { u"ky", "ky", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_outerShdw::m_psKy) },
    { u"rotWithShape", "rotWithShape", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_outerShdw::m_psRotWithShape) },
    { u"sx", "sx", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_outerShdw::m_psSx) },
    { u"sy", "sy", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_outerShdw::m_psSy) },
};

const DrawingMLClass& DML_20_1_8_outerShdw::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_outerShdw::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_outerShdw", &DML_20_1_ClrBase::ClassOf(),
        kDML_20_1_8_outerShdwAttributes, std::size(kDML_20_1_8_outerShdwAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_prstShdw

DML_20_1_8_prstShdw::~DML_20_1_8_prstShdw() = default;

Ref<OpenXMLBase> DML_20_1_8_prstShdw::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_prstShdw(element));
}

Ref<DML_20_1_8_prstShdw> DML_20_1_8_prstShdw::ParsePrstShdw(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_prstShdw> object = adoptRef(new DML_20_1_8_prstShdw(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_prstShdwAttributes[] = {
    { u"dir", "dir", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_prstShdw::m_psDir) },
    { u"dist", "dist", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_prstShdw::m_psDist) },
    { u"prst", "prst", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_prstShdw::m_psPrst) },
};

const DrawingMLClass& DML_20_1_8_prstShdw::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_prstShdw::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_prstShdw", &DML_20_1_ClrBase::ClassOf(),
        kDML_20_1_8_prstShdwAttributes, std::size(kDML_20_1_8_prstShdwAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_reflection

DML_20_1_8_reflection::~DML_20_1_8_reflection() = default;

Ref<OpenXMLBase> DML_20_1_8_reflection::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_reflection(element));
}

Ref<DML_20_1_8_reflection> DML_20_1_8_reflection::ParseReflection(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_reflection> object = adoptRef(new DML_20_1_8_reflection(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_reflectionAttributes[] = {
    { u"algn", "algn", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psAlgn) },
    { u"blurRad", "blurRad", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psBlurRad) },
    { u"dir", "dir", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psDir) },
    { u"dist", "dist", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psDist) },
    { u"endA", "endA", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psEndA) },
    { u"endPos", "endPos", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psEndPos) },
    { u"fadeDir", "fadeDir", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psFadeDir) },
    { u"kx", "kx", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psKx) },
    { u"ky", "ky", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psKy) },
    { u"rotWithShape", "rotWithShape", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psRotWithShape) },
    { u"stA", "stA", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psStA) },
    { u"stPos", "stPos", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psStPos) },
    { u"sx", "sx", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psSx) },
    { u"sy", "sy", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_reflection::m_psSy) },
};

const DrawingMLClass& DML_20_1_8_reflection::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_reflection::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_reflection", nullptr, kDML_20_1_8_reflectionAttributes,
        std::size(kDML_20_1_8_reflectionAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_softEdge

DML_20_1_8_softEdge::~DML_20_1_8_softEdge() = default;

Ref<OpenXMLBase> DML_20_1_8_softEdge::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_softEdge(element));
}

Ref<DML_20_1_8_softEdge> DML_20_1_8_softEdge::ParseSoftEdge(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_softEdge> object = adoptRef(new DML_20_1_8_softEdge(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_softEdgeAttributes[] = {
    { u"rad", "rad", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_softEdge::m_psRad) },
};

const DrawingMLClass& DML_20_1_8_softEdge::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_softEdge::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_softEdge", nullptr, kDML_20_1_8_softEdgeAttributes,
        std::size(kDML_20_1_8_softEdgeAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_alphaOutset

DML_20_1_8_alphaOutset::~DML_20_1_8_alphaOutset() = default;

Ref<OpenXMLBase> DML_20_1_8_alphaOutset::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_alphaOutset(element));
}

Ref<DML_20_1_8_alphaOutset> DML_20_1_8_alphaOutset::ParseAlphaOutset(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_alphaOutset> object = adoptRef(new DML_20_1_8_alphaOutset(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_alphaOutsetAttributes[] = {
    { u"rad", "rad", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_alphaOutset::m_psRad) },
};

const DrawingMLClass& DML_20_1_8_alphaOutset::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_alphaOutset::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_alphaOutset", nullptr, kDML_20_1_8_alphaOutsetAttributes,
        std::size(kDML_20_1_8_alphaOutsetAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_blend

DML_20_1_8_blend::~DML_20_1_8_blend() = default;

Ref<OpenXMLBase> DML_20_1_8_blend::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_blend(element));
}

Ref<DML_20_1_8_blend> DML_20_1_8_blend::ParseBlend(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_blend> object = adoptRef(new DML_20_1_8_blend(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_blendAttributes[] = {
    { u"blend", "blend", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_blend::m_psBlend) },
};

static const DrawingMLChildField kDML_20_1_8_blendChildren[] = {
    { u"cont", &DML_20_1_8_cont::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_blend&>(o).m_cont = adoptRef(static_cast<DML_20_1_8_cont*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_blend&>(o).m_cont.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_blend::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_blend::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_blend", nullptr, kDML_20_1_8_blendAttributes,
        std::size(kDML_20_1_8_blendAttributes), kDML_20_1_8_blendChildren, std::size(kDML_20_1_8_blendChildren),
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_effect

DML_20_1_8_effect::~DML_20_1_8_effect() = default;

Ref<OpenXMLBase> DML_20_1_8_effect::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_effect(element));
}

Ref<DML_20_1_8_effect> DML_20_1_8_effect::ParseEffect(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_effect> object = adoptRef(new DML_20_1_8_effect(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_effectAttributes[] = {
    { u"ref", "ref", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_effect::m_psRef) },
};

const DrawingMLClass& DML_20_1_8_effect::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_effect::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_effect", nullptr, kDML_20_1_8_effectAttributes,
        std::size(kDML_20_1_8_effectAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

void DML_20_1_8_effect::CreateXMLTag(XMLTag& parent)
{
    GenericWriter(*this, parent);
}

// ---- DML_20_1_8_relOff

DML_20_1_8_relOff::~DML_20_1_8_relOff() = default;

Ref<OpenXMLBase> DML_20_1_8_relOff::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_relOff(element));
}

Ref<DML_20_1_8_relOff> DML_20_1_8_relOff::ParseRelOff(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_relOff> object = adoptRef(new DML_20_1_8_relOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_relOffAttributes[] = {
    { u"tx", "tx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_relOff::m_psTx) },
    { u"ty", "ty", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_relOff::m_psTy) },
};

const DrawingMLClass& DML_20_1_8_relOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_relOff::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_relOff", nullptr, kDML_20_1_8_relOffAttributes,
        std::size(kDML_20_1_8_relOffAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_xfrm

DML_20_1_8_xfrm::~DML_20_1_8_xfrm() = default;

Ref<OpenXMLBase> DML_20_1_8_xfrm::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_xfrm(element));
}

Ref<DML_20_1_8_xfrm> DML_20_1_8_xfrm::ParseXfrm(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_xfrm> object = adoptRef(new DML_20_1_8_xfrm(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_xfrmAttributes[] = {
    { u"kx", "kx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_xfrm::m_psKx) },
    { u"ky", "ky", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_xfrm::m_psKy) },
    { u"sx", "sx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_xfrm::m_psSx) },
    { u"sy", "sy", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_xfrm::m_psSy) },
    { u"tx", "tx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_xfrm::m_psTx) },
    { u"ty", "ty", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_xfrm::m_psTy) },
};

const DrawingMLClass& DML_20_1_8_xfrm::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_xfrm::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_xfrm", nullptr, kDML_20_1_8_xfrmAttributes,
        std::size(kDML_20_1_8_xfrmAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_prstDash

DML_20_1_8_prstDash::~DML_20_1_8_prstDash() = default;

Ref<OpenXMLBase> DML_20_1_8_prstDash::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_prstDash(element));
}

Ref<DML_20_1_8_prstDash> DML_20_1_8_prstDash::ParsePrstDash(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_prstDash> object = adoptRef(new DML_20_1_8_prstDash(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_prstDash::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_prstDash::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_prstDash", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_custDash

DML_20_1_8_custDash::~DML_20_1_8_custDash() = default;

Ref<OpenXMLBase> DML_20_1_8_custDash::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_custDash(element));
}

Ref<DML_20_1_8_custDash> DML_20_1_8_custDash::ParseCustDash(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_custDash> object = adoptRef(new DML_20_1_8_custDash(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_8_custDashChildren[] = {
    { u"ds", &DML_20_1_8_ds::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_8_custDash&>(o).m_ds = adoptRef(static_cast<DML_20_1_8_ds*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_8_custDash&>(o).m_ds.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_8_custDash::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_custDash::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_custDash", nullptr, nullptr, 0, kDML_20_1_8_custDashChildren,
        std::size(kDML_20_1_8_custDashChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_ds

DML_20_1_8_ds::~DML_20_1_8_ds() = default;

Ref<OpenXMLBase> DML_20_1_8_ds::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_ds(element));
}

Ref<DML_20_1_8_ds> DML_20_1_8_ds::ParseDs(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_ds> object = adoptRef(new DML_20_1_8_ds(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_dsAttributes[] = {
    { u"d", "d", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_ds::m_psD) },
    { u"sp", "sp", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_ds::m_psSp) },
};

const DrawingMLClass& DML_20_1_8_ds::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_ds::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_ds", nullptr, kDML_20_1_8_dsAttributes,
        std::size(kDML_20_1_8_dsAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_miter

DML_20_1_8_miter::~DML_20_1_8_miter() = default;

Ref<OpenXMLBase> DML_20_1_8_miter::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_miter(element));
}

Ref<DML_20_1_8_miter> DML_20_1_8_miter::ParseMiter(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_miter> object = adoptRef(new DML_20_1_8_miter(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_8_miterAttributes[] = {
    { u"lim", "lim", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_8_miter::m_psLim) },
};

const DrawingMLClass& DML_20_1_8_miter::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_miter::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_miter", nullptr, kDML_20_1_8_miterAttributes,
        std::size(kDML_20_1_8_miterAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_round

DML_20_1_8_round::~DML_20_1_8_round() = default;

Ref<OpenXMLBase> DML_20_1_8_round::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_round(element));
}

Ref<DML_20_1_8_round> DML_20_1_8_round::ParseRound(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_round> object = adoptRef(new DML_20_1_8_round(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_round::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_round::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_round", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_bevel

DML_20_1_8_bevel::~DML_20_1_8_bevel() = default;

Ref<OpenXMLBase> DML_20_1_8_bevel::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_bevel(element));
}

Ref<DML_20_1_8_bevel> DML_20_1_8_bevel::ParseBevel(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_bevel> object = adoptRef(new DML_20_1_8_bevel(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_bevel::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_bevel::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_bevel", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_headEnd

DML_20_1_8_headEnd::~DML_20_1_8_headEnd() = default;

Ref<OpenXMLBase> DML_20_1_8_headEnd::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_headEnd(element));
}

Ref<DML_20_1_8_headEnd> DML_20_1_8_headEnd::ParseHeadEnd(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_headEnd> object = adoptRef(new DML_20_1_8_headEnd(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_headEnd::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_headEnd::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_headEnd", &DML_20_1_LineEndBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_8_tailEnd

DML_20_1_8_tailEnd::~DML_20_1_8_tailEnd() = default;

Ref<OpenXMLBase> DML_20_1_8_tailEnd::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_8_tailEnd(element));
}

Ref<DML_20_1_8_tailEnd> DML_20_1_8_tailEnd::ParseTailEnd(XMLTag* element, Object* context)
{
    Ref<DML_20_1_8_tailEnd> object = adoptRef(new DML_20_1_8_tailEnd(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_8_tailEnd::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_8_tailEnd::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_8_tailEnd", &DML_20_1_LineEndBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_prstGeom

DML_20_1_9_prstGeom::~DML_20_1_9_prstGeom() = default;

Ref<OpenXMLBase> DML_20_1_9_prstGeom::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_prstGeom(element));
}

Ref<DML_20_1_9_prstGeom> DML_20_1_9_prstGeom::ParsePrstGeom(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_prstGeom> object = adoptRef(new DML_20_1_9_prstGeom(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_prstGeom::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_prstGeom::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_prstGeom", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_custGeom

DML_20_1_9_custGeom::~DML_20_1_9_custGeom() = default;

Ref<OpenXMLBase> DML_20_1_9_custGeom::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_custGeom(element));
}

Ref<DML_20_1_9_custGeom> DML_20_1_9_custGeom::ParseCustGeom(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_custGeom> object = adoptRef(new DML_20_1_9_custGeom(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_custGeom::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_custGeom::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_custGeom", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_avLst

DML_20_1_9_avLst::~DML_20_1_9_avLst() = default;

Ref<OpenXMLBase> DML_20_1_9_avLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_avLst(element));
}

Ref<DML_20_1_9_avLst> DML_20_1_9_avLst::ParseAvLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_avLst> object = adoptRef(new DML_20_1_9_avLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_avLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_avLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_avLst", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_gdLst

DML_20_1_9_gdLst::~DML_20_1_9_gdLst() = default;

Ref<OpenXMLBase> DML_20_1_9_gdLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_gdLst(element));
}

Ref<DML_20_1_9_gdLst> DML_20_1_9_gdLst::ParseGdLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_gdLst> object = adoptRef(new DML_20_1_9_gdLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_gdLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_gdLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_gdLst", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_gd

DML_20_1_9_gd::~DML_20_1_9_gd() = default;

Ref<OpenXMLBase> DML_20_1_9_gd::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_gd(element));
}

Ref<DML_20_1_9_gd> DML_20_1_9_gd::ParseGd(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_gd> object = adoptRef(new DML_20_1_9_gd(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_gd::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_gd::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_gd", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_ahLst

DML_20_1_9_ahLst::~DML_20_1_9_ahLst() = default;

Ref<OpenXMLBase> DML_20_1_9_ahLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_ahLst(element));
}

Ref<DML_20_1_9_ahLst> DML_20_1_9_ahLst::ParseAhLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_ahLst> object = adoptRef(new DML_20_1_9_ahLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_ahLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_ahLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_ahLst", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_ahXY

DML_20_1_9_ahXY::~DML_20_1_9_ahXY() = default;

Ref<OpenXMLBase> DML_20_1_9_ahXY::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_ahXY(element));
}

Ref<DML_20_1_9_ahXY> DML_20_1_9_ahXY::ParseAhXY(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_ahXY> object = adoptRef(new DML_20_1_9_ahXY(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_ahXY::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_ahXY::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_ahXY", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_ahPolar

DML_20_1_9_ahPolar::~DML_20_1_9_ahPolar() = default;

Ref<OpenXMLBase> DML_20_1_9_ahPolar::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_ahPolar(element));
}

Ref<DML_20_1_9_ahPolar> DML_20_1_9_ahPolar::ParseAhPolar(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_ahPolar> object = adoptRef(new DML_20_1_9_ahPolar(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_ahPolar::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_ahPolar::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_ahPolar", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_pos

DML_20_1_9_pos::~DML_20_1_9_pos() = default;

Ref<OpenXMLBase> DML_20_1_9_pos::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_pos(element));
}

Ref<DML_20_1_9_pos> DML_20_1_9_pos::ParsePos(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_pos> object = adoptRef(new DML_20_1_9_pos(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_pos::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_pos::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_pos", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_cxnLst

DML_20_1_9_cxnLst::~DML_20_1_9_cxnLst() = default;

Ref<OpenXMLBase> DML_20_1_9_cxnLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_cxnLst(element));
}

Ref<DML_20_1_9_cxnLst> DML_20_1_9_cxnLst::ParseCxnLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_cxnLst> object = adoptRef(new DML_20_1_9_cxnLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_cxnLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_cxnLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_cxnLst", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_cxn

DML_20_1_9_cxn::~DML_20_1_9_cxn() = default;

Ref<OpenXMLBase> DML_20_1_9_cxn::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_cxn(element));
}

Ref<DML_20_1_9_cxn> DML_20_1_9_cxn::ParseCxn(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_cxn> object = adoptRef(new DML_20_1_9_cxn(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_cxn::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_cxn::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_cxn", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_rect

DML_20_1_9_rect::~DML_20_1_9_rect() = default;

Ref<OpenXMLBase> DML_20_1_9_rect::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_rect(element));
}

Ref<DML_20_1_9_rect> DML_20_1_9_rect::ParseRect(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_rect> object = adoptRef(new DML_20_1_9_rect(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_rect::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_rect::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_rect", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_pathLst

DML_20_1_9_pathLst::~DML_20_1_9_pathLst() = default;

Ref<OpenXMLBase> DML_20_1_9_pathLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_pathLst(element));
}

Ref<DML_20_1_9_pathLst> DML_20_1_9_pathLst::ParsePathLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_pathLst> object = adoptRef(new DML_20_1_9_pathLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_pathLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_pathLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_pathLst", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_path

DML_20_1_9_path::~DML_20_1_9_path() = default;

Ref<OpenXMLBase> DML_20_1_9_path::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_path(element));
}

Ref<DML_20_1_9_path> DML_20_1_9_path::ParsePath(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_path> object = adoptRef(new DML_20_1_9_path(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_path::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_path::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_path", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_moveTo

DML_20_1_9_moveTo::~DML_20_1_9_moveTo() = default;

Ref<OpenXMLBase> DML_20_1_9_moveTo::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_moveTo(element));
}

Ref<DML_20_1_9_moveTo> DML_20_1_9_moveTo::ParseMoveTo(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_moveTo> object = adoptRef(new DML_20_1_9_moveTo(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_moveTo::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_moveTo::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_moveTo", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_lnTo

DML_20_1_9_lnTo::~DML_20_1_9_lnTo() = default;

Ref<OpenXMLBase> DML_20_1_9_lnTo::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_lnTo(element));
}

Ref<DML_20_1_9_lnTo> DML_20_1_9_lnTo::ParseLnTo(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_lnTo> object = adoptRef(new DML_20_1_9_lnTo(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_lnTo::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_lnTo::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_lnTo", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_arcTo

DML_20_1_9_arcTo::~DML_20_1_9_arcTo() = default;

Ref<OpenXMLBase> DML_20_1_9_arcTo::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_arcTo(element));
}

Ref<DML_20_1_9_arcTo> DML_20_1_9_arcTo::ParseArcTo(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_arcTo> object = adoptRef(new DML_20_1_9_arcTo(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_arcTo::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_arcTo::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_arcTo", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_quadBezTo

DML_20_1_9_quadBezTo::~DML_20_1_9_quadBezTo() = default;

Ref<OpenXMLBase> DML_20_1_9_quadBezTo::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_quadBezTo(element));
}

Ref<DML_20_1_9_quadBezTo> DML_20_1_9_quadBezTo::ParseQuadBezTo(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_quadBezTo> object = adoptRef(new DML_20_1_9_quadBezTo(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_quadBezTo::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_quadBezTo::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_quadBezTo", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_cubicBezTo

DML_20_1_9_cubicBezTo::~DML_20_1_9_cubicBezTo() = default;

Ref<OpenXMLBase> DML_20_1_9_cubicBezTo::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_cubicBezTo(element));
}

Ref<DML_20_1_9_cubicBezTo> DML_20_1_9_cubicBezTo::ParseCubicBezTo(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_cubicBezTo> object = adoptRef(new DML_20_1_9_cubicBezTo(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_cubicBezTo::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_cubicBezTo::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_cubicBezTo", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_close

DML_20_1_9_close::~DML_20_1_9_close() = default;

Ref<OpenXMLBase> DML_20_1_9_close::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_close(element));
}

Ref<DML_20_1_9_close> DML_20_1_9_close::ParseClose(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_close> object = adoptRef(new DML_20_1_9_close(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_close::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_close::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_close", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_pt

DML_20_1_9_pt::~DML_20_1_9_pt() = default;

Ref<OpenXMLBase> DML_20_1_9_pt::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_pt(element));
}

Ref<DML_20_1_9_pt> DML_20_1_9_pt::ParsePt(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_pt> object = adoptRef(new DML_20_1_9_pt(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_pt::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_pt::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_pt", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_9_prstTxWarp

DML_20_1_9_prstTxWarp::~DML_20_1_9_prstTxWarp() = default;

Ref<OpenXMLBase> DML_20_1_9_prstTxWarp::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_9_prstTxWarp(element));
}

Ref<DML_20_1_9_prstTxWarp> DML_20_1_9_prstTxWarp::ParsePrstTxWarp(XMLTag* element, Object* context)
{
    Ref<DML_20_1_9_prstTxWarp> object = adoptRef(new DML_20_1_9_prstTxWarp(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_9_prstTxWarp::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_9_prstTxWarp::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_9_prstTxWarp", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_latin

DML_21_1_2_3_latin::~DML_21_1_2_3_latin() = default;

Ref<OpenXMLBase> DML_21_1_2_3_latin::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_latin(element));
}

Ref<DML_21_1_2_3_latin> DML_21_1_2_3_latin::ParseLatin(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_latin> object = adoptRef(new DML_21_1_2_3_latin(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_1_2_3_latinAttributes[] = {
    { u"charset", "charset", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_latin::m_psCharset) },
    { u"panose", "panose", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_latin::m_psPanose) },
    { u"pitchFamily", "pitchFamily", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_latin::m_psPitchFamily) },
    { u"typeface", "typeface", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_latin::m_psTypeface) },
};

const DrawingMLClass& DML_21_1_2_3_latin::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_latin::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_latin", nullptr, kDML_21_1_2_3_latinAttributes,
        std::size(kDML_21_1_2_3_latinAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_ea

DML_21_1_2_3_ea::~DML_21_1_2_3_ea() = default;

Ref<OpenXMLBase> DML_21_1_2_3_ea::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_ea(element));
}

Ref<DML_21_1_2_3_ea> DML_21_1_2_3_ea::ParseEa(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_ea> object = adoptRef(new DML_21_1_2_3_ea(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_1_2_3_eaAttributes[] = {
    { u"charset", "charset", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_ea::m_psCharset) },
    { u"panose", "panose", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_ea::m_psPanose) },
    { u"pitchFamily", "pitchFamily", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_ea::m_psPitchFamily) },
    { u"typeface", "typeface", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_ea::m_psTypeface) },
};

const DrawingMLClass& DML_21_1_2_3_ea::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_ea::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_ea", nullptr, kDML_21_1_2_3_eaAttributes,
        std::size(kDML_21_1_2_3_eaAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_cs

DML_21_1_2_3_cs::~DML_21_1_2_3_cs() = default;

Ref<OpenXMLBase> DML_21_1_2_3_cs::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_cs(element));
}

Ref<DML_21_1_2_3_cs> DML_21_1_2_3_cs::ParseCs(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_cs> object = adoptRef(new DML_21_1_2_3_cs(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_1_2_3_csAttributes[] = {
    { u"charset", "charset", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_cs::m_psCharset) },
    { u"panose", "panose", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_cs::m_psPanose) },
    { u"pitchFamily", "pitchFamily", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_cs::m_psPitchFamily) },
    { u"typeface", "typeface", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_2_3_cs::m_psTypeface) },
};

const DrawingMLClass& DML_21_1_2_3_cs::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_cs::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_cs", nullptr, kDML_21_1_2_3_csAttributes,
        std::size(kDML_21_1_2_3_csAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_Base

DML_20_1_4_1_Base::~DML_20_1_4_1_Base() = default;

static const DrawingMLChildField kDML_20_1_4_1_BaseChildren[] = {
    { u"hslClr", &DML_20_1_2_3_hslClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_Base&>(o).m_hslClr = adoptRef(static_cast<DML_20_1_2_3_hslClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_Base&>(o).m_hslClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"prstClr", &DML_20_1_2_3_prstClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_Base&>(o).m_prstClr = adoptRef(static_cast<DML_20_1_2_3_prstClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_Base&>(o).m_prstClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"schemeClr", &DML_20_1_2_3_schemeClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_Base&>(o).m_schemeClr
                = adoptRef(static_cast<DML_20_1_2_3_schemeClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_Base&>(o).m_schemeClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"scrgbClr", &DML_20_1_2_3_scrgbClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_Base&>(o).m_scrgbClr = adoptRef(static_cast<DML_20_1_2_3_scrgbClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_Base&>(o).m_scrgbClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"srgbClr", &DML_20_1_2_3_srgbClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_Base&>(o).m_srgbClr = adoptRef(static_cast<DML_20_1_2_3_srgbClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_Base&>(o).m_srgbClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"sysClr", &DML_20_1_2_3_sysClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_Base&>(o).m_sysClr = adoptRef(static_cast<DML_20_1_2_3_sysClr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_Base&>(o).m_sysClr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_1_Base::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_Base::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_Base", nullptr, nullptr, 0, kDML_20_1_4_1_BaseChildren,
        std::size(kDML_20_1_4_1_BaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_accent1

DML_20_1_4_1_accent1::~DML_20_1_4_1_accent1() = default;

Ref<OpenXMLBase> DML_20_1_4_1_accent1::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_accent1(element));
}

Ref<DML_20_1_4_1_accent1> DML_20_1_4_1_accent1::ParseAccent1(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_accent1> object = adoptRef(new DML_20_1_4_1_accent1(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_accent1::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_accent1::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_accent1", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_accent2

DML_20_1_4_1_accent2::~DML_20_1_4_1_accent2() = default;

Ref<OpenXMLBase> DML_20_1_4_1_accent2::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_accent2(element));
}

Ref<DML_20_1_4_1_accent2> DML_20_1_4_1_accent2::ParseAccent2(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_accent2> object = adoptRef(new DML_20_1_4_1_accent2(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_accent2::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_accent2::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_accent2", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_accent3

DML_20_1_4_1_accent3::~DML_20_1_4_1_accent3() = default;

Ref<OpenXMLBase> DML_20_1_4_1_accent3::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_accent3(element));
}

Ref<DML_20_1_4_1_accent3> DML_20_1_4_1_accent3::ParseAccent3(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_accent3> object = adoptRef(new DML_20_1_4_1_accent3(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_accent3::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_accent3::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_accent3", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_accent4

DML_20_1_4_1_accent4::~DML_20_1_4_1_accent4() = default;

Ref<OpenXMLBase> DML_20_1_4_1_accent4::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_accent4(element));
}

Ref<DML_20_1_4_1_accent4> DML_20_1_4_1_accent4::ParseAccent4(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_accent4> object = adoptRef(new DML_20_1_4_1_accent4(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_accent4::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_accent4::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_accent4", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_accent5

DML_20_1_4_1_accent5::~DML_20_1_4_1_accent5() = default;

Ref<OpenXMLBase> DML_20_1_4_1_accent5::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_accent5(element));
}

Ref<DML_20_1_4_1_accent5> DML_20_1_4_1_accent5::ParseAccent5(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_accent5> object = adoptRef(new DML_20_1_4_1_accent5(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_accent5::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_accent5::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_accent5", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_accent6

DML_20_1_4_1_accent6::~DML_20_1_4_1_accent6() = default;

Ref<OpenXMLBase> DML_20_1_4_1_accent6::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_accent6(element));
}

Ref<DML_20_1_4_1_accent6> DML_20_1_4_1_accent6::ParseAccent6(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_accent6> object = adoptRef(new DML_20_1_4_1_accent6(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_accent6::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_accent6::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_accent6", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_dk1

DML_20_1_4_1_dk1::~DML_20_1_4_1_dk1() = default;

Ref<OpenXMLBase> DML_20_1_4_1_dk1::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_dk1(element));
}

Ref<DML_20_1_4_1_dk1> DML_20_1_4_1_dk1::ParseDk1(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_dk1> object = adoptRef(new DML_20_1_4_1_dk1(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_dk1::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_dk1::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_dk1", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_dk2

DML_20_1_4_1_dk2::~DML_20_1_4_1_dk2() = default;

Ref<OpenXMLBase> DML_20_1_4_1_dk2::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_dk2(element));
}

Ref<DML_20_1_4_1_dk2> DML_20_1_4_1_dk2::ParseDk2(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_dk2> object = adoptRef(new DML_20_1_4_1_dk2(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_dk2::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_dk2::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_dk2", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_folHlink

DML_20_1_4_1_folHlink::~DML_20_1_4_1_folHlink() = default;

Ref<OpenXMLBase> DML_20_1_4_1_folHlink::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_folHlink(element));
}

Ref<DML_20_1_4_1_folHlink> DML_20_1_4_1_folHlink::ParseFolHlink(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_folHlink> object = adoptRef(new DML_20_1_4_1_folHlink(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_folHlink::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_folHlink::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_folHlink", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_hlink

DML_20_1_4_1_hlink::~DML_20_1_4_1_hlink() = default;

Ref<OpenXMLBase> DML_20_1_4_1_hlink::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_hlink(element));
}

Ref<DML_20_1_4_1_hlink> DML_20_1_4_1_hlink::ParseHlink(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_hlink> object = adoptRef(new DML_20_1_4_1_hlink(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_hlink::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_hlink::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_hlink", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_lt1

DML_20_1_4_1_lt1::~DML_20_1_4_1_lt1() = default;

Ref<OpenXMLBase> DML_20_1_4_1_lt1::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_lt1(element));
}

Ref<DML_20_1_4_1_lt1> DML_20_1_4_1_lt1::ParseLt1(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_lt1> object = adoptRef(new DML_20_1_4_1_lt1(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_lt1::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_lt1::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_lt1", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_lt2

DML_20_1_4_1_lt2::~DML_20_1_4_1_lt2() = default;

Ref<OpenXMLBase> DML_20_1_4_1_lt2::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_lt2(element));
}

Ref<DML_20_1_4_1_lt2> DML_20_1_4_1_lt2::ParseLt2(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_lt2> object = adoptRef(new DML_20_1_4_1_lt2(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_lt2::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_lt2::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_lt2", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_clrScheme

DML_20_1_6_clrScheme::~DML_20_1_6_clrScheme() = default;

Ref<OpenXMLBase> DML_20_1_6_clrScheme::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_clrScheme(element));
}

Ref<DML_20_1_6_clrScheme> DML_20_1_6_clrScheme::ParseClrScheme(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_clrScheme> object = adoptRef(new DML_20_1_6_clrScheme(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_6_clrSchemeAttributes[] = {
    { u"name", "name", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_6_clrScheme::m_psName) },
};

static const DrawingMLChildField kDML_20_1_6_clrSchemeChildren[] = {
    { u"accent1", &DML_20_1_4_1_accent1::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_accent1 = adoptRef(static_cast<DML_20_1_4_1_accent1*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_accent1.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"accent2", &DML_20_1_4_1_accent2::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_accent2 = adoptRef(static_cast<DML_20_1_4_1_accent2*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_accent2.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"accent3", &DML_20_1_4_1_accent3::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_accent3 = adoptRef(static_cast<DML_20_1_4_1_accent3*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_accent3.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"accent4", &DML_20_1_4_1_accent4::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_accent4 = adoptRef(static_cast<DML_20_1_4_1_accent4*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_accent4.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"accent5", &DML_20_1_4_1_accent5::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_accent5 = adoptRef(static_cast<DML_20_1_4_1_accent5*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_accent5.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"accent6", &DML_20_1_4_1_accent6::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_accent6 = adoptRef(static_cast<DML_20_1_4_1_accent6*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_accent6.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"dk1", &DML_20_1_4_1_dk1::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_dk1 = adoptRef(static_cast<DML_20_1_4_1_dk1*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_dk1.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"dk2", &DML_20_1_4_1_dk2::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_dk2 = adoptRef(static_cast<DML_20_1_4_1_dk2*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_dk2.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"folHlink", &DML_20_1_4_1_folHlink::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_folHlink
                = adoptRef(static_cast<DML_20_1_4_1_folHlink*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_folHlink.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"hlink", &DML_20_1_4_1_hlink::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_hlink = adoptRef(static_cast<DML_20_1_4_1_hlink*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_hlink.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lt1", &DML_20_1_4_1_lt1::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_lt1 = adoptRef(static_cast<DML_20_1_4_1_lt1*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_lt1.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lt2", &DML_20_1_4_1_lt2::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_clrScheme&>(o).m_lt2 = adoptRef(static_cast<DML_20_1_4_1_lt2*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_clrScheme&>(o).m_lt2.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_6_clrScheme::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_clrScheme::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_clrScheme", nullptr, kDML_20_1_6_clrSchemeAttributes,
        std::size(kDML_20_1_6_clrSchemeAttributes), kDML_20_1_6_clrSchemeChildren,
        std::size(kDML_20_1_6_clrSchemeChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_font

DML_20_1_4_1_font::~DML_20_1_4_1_font() = default;

Ref<OpenXMLBase> DML_20_1_4_1_font::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_font(element));
}

Ref<DML_20_1_4_1_font> DML_20_1_4_1_font::ParseFont(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_font> object = adoptRef(new DML_20_1_4_1_font(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_4_1_fontAttributes[] = {
    { u"script", "script", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_1_font::m_psScript) },
    { u"typeface", "typeface", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_1_font::m_psTypeface) },
};

const DrawingMLClass& DML_20_1_4_1_font::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_font::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_font", nullptr, kDML_20_1_4_1_fontAttributes,
        std::size(kDML_20_1_4_1_fontAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_FontBase

DML_20_1_4_1_FontBase::~DML_20_1_4_1_FontBase() = default;

static const DrawingMLChildField kDML_20_1_4_1_FontBaseChildren[] = {
    { u"cs", &DML_21_1_2_3_cs::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_FontBase&>(o).m_cs = adoptRef(static_cast<DML_21_1_2_3_cs*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_FontBase&>(o).m_cs.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"ea", &DML_21_1_2_3_ea::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_FontBase&>(o).m_ea = adoptRef(static_cast<DML_21_1_2_3_ea*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_FontBase&>(o).m_ea.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_FontBase&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_FontBase&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"font", &DML_20_1_4_1_font::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_FontBase&>(o).m_pFonts.push_back(
                adoptRef(static_cast<DML_20_1_4_1_font*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_1_FontBase&>(o).m_pFonts;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"latin", &DML_21_1_2_3_latin::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_FontBase&>(o).m_latin = adoptRef(static_cast<DML_21_1_2_3_latin*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_FontBase&>(o).m_latin.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_1_FontBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_FontBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_FontBase", nullptr, nullptr, 0, kDML_20_1_4_1_FontBaseChildren,
        std::size(kDML_20_1_4_1_FontBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_majorFont

DML_20_1_4_1_majorFont::~DML_20_1_4_1_majorFont() = default;

Ref<OpenXMLBase> DML_20_1_4_1_majorFont::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_majorFont(element));
}

Ref<DML_20_1_4_1_majorFont> DML_20_1_4_1_majorFont::ParseMajorFont(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_majorFont> object = adoptRef(new DML_20_1_4_1_majorFont(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_majorFont::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_majorFont::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_majorFont", &DML_20_1_4_1_FontBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_minorFont

DML_20_1_4_1_minorFont::~DML_20_1_4_1_minorFont() = default;

Ref<OpenXMLBase> DML_20_1_4_1_minorFont::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_minorFont(element));
}

Ref<DML_20_1_4_1_minorFont> DML_20_1_4_1_minorFont::ParseMinorFont(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_minorFont> object = adoptRef(new DML_20_1_4_1_minorFont(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_minorFont::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_minorFont::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_minorFont", &DML_20_1_4_1_FontBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_fontScheme

DML_20_1_4_1_fontScheme::~DML_20_1_4_1_fontScheme() = default;

Ref<OpenXMLBase> DML_20_1_4_1_fontScheme::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_fontScheme(element));
}

Ref<DML_20_1_4_1_fontScheme> DML_20_1_4_1_fontScheme::ParseFontScheme(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_fontScheme> object = adoptRef(new DML_20_1_4_1_fontScheme(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_4_1_fontSchemeAttributes[] = {
    { u"name", "name", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_1_fontScheme::m_psName) },
};

static const DrawingMLChildField kDML_20_1_4_1_fontSchemeChildren[] = {
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_fontScheme&>(o).m_extLst
                = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_fontScheme&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"majorFont", &DML_20_1_4_1_majorFont::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_fontScheme&>(o).m_majorFont
                = adoptRef(static_cast<DML_20_1_4_1_majorFont*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_fontScheme&>(o).m_majorFont.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"minorFont", &DML_20_1_4_1_minorFont::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_fontScheme&>(o).m_minorFont
                = adoptRef(static_cast<DML_20_1_4_1_minorFont*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_fontScheme&>(o).m_minorFont.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_1_fontScheme::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_fontScheme::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_fontScheme", nullptr, kDML_20_1_4_1_fontSchemeAttributes,
        std::size(kDML_20_1_4_1_fontSchemeAttributes), kDML_20_1_4_1_fontSchemeChildren,
        std::size(kDML_20_1_4_1_fontSchemeChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_FillStyleLstBase

DML_20_1_4_FillStyleLstBase::~DML_20_1_4_FillStyleLstBase() = default;

static const DrawingMLChildField kDML_20_1_4_FillStyleLstBaseChildren[] = {
    { u"blipFill", &DML_20_1_8_blipFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles.push_back(
                adoptRef(static_cast<DML_20_1_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"gradFill", &DML_20_1_8_gradFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles.push_back(
                adoptRef(static_cast<DML_20_1_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"grpFill", &DML_20_1_8_grpFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles.push_back(
                adoptRef(static_cast<DML_20_1_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"noFill", &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles.push_back(
                adoptRef(static_cast<DML_20_1_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"pattFill", &DML_20_1_8_pattFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles.push_back(
                adoptRef(static_cast<DML_20_1_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles.push_back(
                adoptRef(static_cast<DML_20_1_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_FillStyleLstBase&>(o).m_pFillStyles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_20_1_4_FillStyleLstBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_FillStyleLstBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_FillStyleLstBase", nullptr, nullptr, 0,
        kDML_20_1_4_FillStyleLstBaseChildren, std::size(kDML_20_1_4_FillStyleLstBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_fillStyleLst

DML_20_1_4_1_fillStyleLst::~DML_20_1_4_1_fillStyleLst() = default;

Ref<OpenXMLBase> DML_20_1_4_1_fillStyleLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_fillStyleLst(element));
}

Ref<DML_20_1_4_1_fillStyleLst> DML_20_1_4_1_fillStyleLst::ParseFillStyleLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_fillStyleLst> object = adoptRef(new DML_20_1_4_1_fillStyleLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_fillStyleLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_fillStyleLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_fillStyleLst", &DML_20_1_4_FillStyleLstBase::ClassOf(), nullptr,
        0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_bgFillStyleLst

DML_20_1_4_1_bgFillStyleLst::~DML_20_1_4_1_bgFillStyleLst() = default;

Ref<OpenXMLBase> DML_20_1_4_1_bgFillStyleLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_bgFillStyleLst(element));
}

Ref<DML_20_1_4_1_bgFillStyleLst> DML_20_1_4_1_bgFillStyleLst::ParseBgFillStyleLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_bgFillStyleLst> object = adoptRef(new DML_20_1_4_1_bgFillStyleLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_bgFillStyleLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_bgFillStyleLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_bgFillStyleLst", &DML_20_1_4_FillStyleLstBase::ClassOf(),
        nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_lnStyleLst

DML_20_1_4_1_lnStyleLst::~DML_20_1_4_1_lnStyleLst() = default;

Ref<OpenXMLBase> DML_20_1_4_1_lnStyleLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_lnStyleLst(element));
}

Ref<DML_20_1_4_1_lnStyleLst> DML_20_1_4_1_lnStyleLst::ParseLnStyleLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_lnStyleLst> object = adoptRef(new DML_20_1_4_1_lnStyleLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_4_1_lnStyleLstChildren[] = {
    { u"ln", &DML_20_1_2_2_ln::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_lnStyleLst&>(o).m_pLns.push_back(
                adoptRef(static_cast<DML_20_1_2_2_ln*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_1_lnStyleLst&>(o).m_pLns;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_20_1_4_1_lnStyleLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_lnStyleLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_lnStyleLst", nullptr, nullptr, 0,
        kDML_20_1_4_1_lnStyleLstChildren, std::size(kDML_20_1_4_1_lnStyleLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_effectStyle

DML_20_1_4_1_effectStyle::~DML_20_1_4_1_effectStyle() = default;

Ref<OpenXMLBase> DML_20_1_4_1_effectStyle::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_effectStyle(element));
}

Ref<DML_20_1_4_1_effectStyle> DML_20_1_4_1_effectStyle::ParseEffectStyle(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_effectStyle> object = adoptRef(new DML_20_1_4_1_effectStyle(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_4_1_effectStyleChildren[] = {
    { u"effectDag", &DML_20_1_8_effectDag::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_effectStyle&>(o).m_effectDag
                = adoptRef(static_cast<DML_20_1_8_effectDag*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_effectStyle&>(o).m_effectDag.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"effectLst", &DML_20_1_8_effectLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_effectStyle&>(o).m_effectLst
                = adoptRef(static_cast<DML_20_1_8_effectLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_effectStyle&>(o).m_effectLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"scene3d", &DML_20_1_4_1_scene3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_effectStyle&>(o).m_scene3d
                = adoptRef(static_cast<DML_20_1_4_1_scene3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_effectStyle&>(o).m_scene3d.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"sp3d", &DML_20_1_5_sp3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_effectStyle&>(o).m_sp3d = adoptRef(static_cast<DML_20_1_5_sp3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_effectStyle&>(o).m_sp3d.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_1_effectStyle::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_effectStyle::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_effectStyle", nullptr, nullptr, 0,
        kDML_20_1_4_1_effectStyleChildren, std::size(kDML_20_1_4_1_effectStyleChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_effectStyleLst

DML_20_1_4_1_effectStyleLst::~DML_20_1_4_1_effectStyleLst() = default;

Ref<OpenXMLBase> DML_20_1_4_1_effectStyleLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_effectStyleLst(element));
}

Ref<DML_20_1_4_1_effectStyleLst> DML_20_1_4_1_effectStyleLst::ParseEffectStyleLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_effectStyleLst> object = adoptRef(new DML_20_1_4_1_effectStyleLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_4_1_effectStyleLstChildren[] = {
    { u"effectStyle", &DML_20_1_4_1_effectStyle::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_effectStyleLst&>(o).m_pEffectStyles.push_back(
                adoptRef(static_cast<DML_20_1_4_1_effectStyle*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_1_effectStyleLst&>(o).m_pEffectStyles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_20_1_4_1_effectStyleLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_effectStyleLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_effectStyleLst", nullptr, nullptr, 0,
        kDML_20_1_4_1_effectStyleLstChildren, std::size(kDML_20_1_4_1_effectStyleLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_fmtScheme

DML_20_1_4_1_fmtScheme::~DML_20_1_4_1_fmtScheme() = default;

Ref<OpenXMLBase> DML_20_1_4_1_fmtScheme::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_fmtScheme(element));
}

Ref<DML_20_1_4_1_fmtScheme> DML_20_1_4_1_fmtScheme::ParseFmtScheme(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_fmtScheme> object = adoptRef(new DML_20_1_4_1_fmtScheme(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_4_1_fmtSchemeAttributes[] = {
    { u"name", "name", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_1_fmtScheme::m_psName) },
};

static const DrawingMLChildField kDML_20_1_4_1_fmtSchemeChildren[] = {
    { u"bgFillStyleLst", &DML_20_1_4_1_bgFillStyleLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_fmtScheme&>(o).m_bgFillStyleLst
                = adoptRef(static_cast<DML_20_1_4_1_bgFillStyleLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_fmtScheme&>(o).m_bgFillStyleLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"effectStyleLst", &DML_20_1_4_1_effectStyleLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_fmtScheme&>(o).m_effectStyleLst
                = adoptRef(static_cast<DML_20_1_4_1_effectStyleLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_fmtScheme&>(o).m_effectStyleLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fillStyleLst", &DML_20_1_4_1_fillStyleLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_fmtScheme&>(o).m_fillStyleLst
                = adoptRef(static_cast<DML_20_1_4_1_fillStyleLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_fmtScheme&>(o).m_fillStyleLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lnStyleLst", &DML_20_1_4_1_lnStyleLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_fmtScheme&>(o).m_lnStyleLst
                = adoptRef(static_cast<DML_20_1_4_1_lnStyleLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_fmtScheme&>(o).m_lnStyleLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_1_fmtScheme::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_fmtScheme::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_fmtScheme", nullptr, kDML_20_1_4_1_fmtSchemeAttributes,
        std::size(kDML_20_1_4_1_fmtSchemeAttributes), kDML_20_1_4_1_fmtSchemeChildren,
        std::size(kDML_20_1_4_1_fmtSchemeChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_DefBase

DML_20_1_4_1_DefBase::~DML_20_1_4_1_DefBase() = default;

static const DrawingMLChildField kDML_20_1_4_1_DefBaseChildren[] = {
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_DefBase&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_DefBase&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"spPr", &DML_20_1_2_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_DefBase&>(o).m_spPr = adoptRef(static_cast<DML_20_1_2_2_spPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_DefBase&>(o).m_spPr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"style", &DML_20_1_2_2_style::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_1_DefBase&>(o).m_style = adoptRef(static_cast<DML_20_1_2_2_style*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_1_DefBase&>(o).m_style.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_1_DefBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_DefBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_DefBase", nullptr, nullptr, 0, kDML_20_1_4_1_DefBaseChildren,
        std::size(kDML_20_1_4_1_DefBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_spDef

DML_20_1_4_1_spDef::~DML_20_1_4_1_spDef() = default;

Ref<OpenXMLBase> DML_20_1_4_1_spDef::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_spDef(element));
}

Ref<DML_20_1_4_1_spDef> DML_20_1_4_1_spDef::ParseSpDef(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_spDef> object = adoptRef(new DML_20_1_4_1_spDef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_spDef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_spDef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_spDef", &DML_20_1_4_1_DefBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_lnDef

DML_20_1_4_1_lnDef::~DML_20_1_4_1_lnDef() = default;

Ref<OpenXMLBase> DML_20_1_4_1_lnDef::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_lnDef(element));
}

Ref<DML_20_1_4_1_lnDef> DML_20_1_4_1_lnDef::ParseLnDef(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_lnDef> object = adoptRef(new DML_20_1_4_1_lnDef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_lnDef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_lnDef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_lnDef", &DML_20_1_4_1_DefBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_txDef

DML_20_1_4_1_txDef::~DML_20_1_4_1_txDef() = default;

Ref<OpenXMLBase> DML_20_1_4_1_txDef::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_txDef(element));
}

Ref<DML_20_1_4_1_txDef> DML_20_1_4_1_txDef::ParseTxDef(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_txDef> object = adoptRef(new DML_20_1_4_1_txDef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_txDef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_txDef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_txDef", &DML_20_1_4_1_DefBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_objectDefaults

DML_20_1_6_objectDefaults::~DML_20_1_6_objectDefaults() = default;

Ref<OpenXMLBase> DML_20_1_6_objectDefaults::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_objectDefaults(element));
}

Ref<DML_20_1_6_objectDefaults> DML_20_1_6_objectDefaults::ParseObjectDefaults(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_objectDefaults> object = adoptRef(new DML_20_1_6_objectDefaults(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_6_objectDefaultsChildren[] = {
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_objectDefaults&>(o).m_extLst
                = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_objectDefaults&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lnDef", &DML_20_1_4_1_lnDef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_objectDefaults&>(o).m_lnDef
                = adoptRef(static_cast<DML_20_1_4_1_lnDef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_objectDefaults&>(o).m_lnDef.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"spDef", &DML_20_1_4_1_spDef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_objectDefaults&>(o).m_spDef
                = adoptRef(static_cast<DML_20_1_4_1_spDef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_objectDefaults&>(o).m_spDef.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"txDef", &DML_20_1_4_1_txDef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_objectDefaults&>(o).m_txDef
                = adoptRef(static_cast<DML_20_1_4_1_txDef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_objectDefaults&>(o).m_txDef.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_6_objectDefaults::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_objectDefaults::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_objectDefaults", nullptr, nullptr, 0,
        kDML_20_1_6_objectDefaultsChildren, std::size(kDML_20_1_6_objectDefaultsChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_extraClrScheme

DML_20_1_6_extraClrScheme::~DML_20_1_6_extraClrScheme() = default;

Ref<OpenXMLBase> DML_20_1_6_extraClrScheme::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_extraClrScheme(element));
}

Ref<DML_20_1_6_extraClrScheme> DML_20_1_6_extraClrScheme::ParseExtraClrScheme(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_extraClrScheme> object = adoptRef(new DML_20_1_6_extraClrScheme(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_6_extraClrScheme::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_extraClrScheme::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_extraClrScheme", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_extraClrSchemeLst

DML_20_1_6_extraClrSchemeLst::~DML_20_1_6_extraClrSchemeLst() = default;

Ref<OpenXMLBase> DML_20_1_6_extraClrSchemeLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_extraClrSchemeLst(element));
}

Ref<DML_20_1_6_extraClrSchemeLst> DML_20_1_6_extraClrSchemeLst::ParseExtraClrSchemeLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_extraClrSchemeLst> object = adoptRef(new DML_20_1_6_extraClrSchemeLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_6_extraClrSchemeLstChildren[] = {
    { u"extraClrScheme", &DML_20_1_6_extraClrScheme::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_extraClrSchemeLst&>(o).m_pExtraClrSchemes.push_back(
                adoptRef(static_cast<DML_20_1_6_extraClrScheme*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_6_extraClrSchemeLst&>(o).m_pExtraClrSchemes;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_20_1_6_extraClrSchemeLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_extraClrSchemeLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_extraClrSchemeLst", nullptr, nullptr, 0,
        kDML_20_1_6_extraClrSchemeLstChildren, std::size(kDML_20_1_6_extraClrSchemeLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_custClrLst

DML_20_1_6_custClrLst::~DML_20_1_6_custClrLst() = default;

Ref<OpenXMLBase> DML_20_1_6_custClrLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_custClrLst(element));
}

Ref<DML_20_1_6_custClrLst> DML_20_1_6_custClrLst::ParseCustClrLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_custClrLst> object = adoptRef(new DML_20_1_6_custClrLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_6_custClrLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_custClrLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_custClrLst", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_custClr

DML_20_1_4_1_custClr::~DML_20_1_4_1_custClr() = default;

Ref<OpenXMLBase> DML_20_1_4_1_custClr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_custClr(element));
}

Ref<DML_20_1_4_1_custClr> DML_20_1_4_1_custClr::ParseCustClr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_custClr> object = adoptRef(new DML_20_1_4_1_custClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_custClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_custClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_custClr", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_clrMap

DML_20_1_6_clrMap::~DML_20_1_6_clrMap() = default;

Ref<OpenXMLBase> DML_20_1_6_clrMap::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_clrMap(element));
}

Ref<DML_20_1_6_clrMap> DML_20_1_6_clrMap::ParseClrMap(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_clrMap> object = adoptRef(new DML_20_1_6_clrMap(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_6_clrMap::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_clrMap::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_clrMap", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_overrideClrMapping

DML_20_1_6_overrideClrMapping::~DML_20_1_6_overrideClrMapping() = default;

Ref<OpenXMLBase> DML_20_1_6_overrideClrMapping::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_overrideClrMapping(element));
}

Ref<DML_20_1_6_overrideClrMapping> DML_20_1_6_overrideClrMapping::ParseOverrideClrMapping(
    XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_overrideClrMapping> object = adoptRef(new DML_20_1_6_overrideClrMapping(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_6_overrideClrMapping::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_overrideClrMapping::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_overrideClrMapping", nullptr, nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_20_1_6_masterClrMapping

DML_20_1_6_masterClrMapping::~DML_20_1_6_masterClrMapping() = default;

Ref<OpenXMLBase> DML_20_1_6_masterClrMapping::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_masterClrMapping(element));
}

Ref<DML_20_1_6_masterClrMapping> DML_20_1_6_masterClrMapping::ParseMasterClrMapping(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_masterClrMapping> object = adoptRef(new DML_20_1_6_masterClrMapping(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_6_masterClrMapping::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_masterClrMapping::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_masterClrMapping", nullptr, nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_20_1_6_themeOverride

DML_20_1_6_themeOverride::~DML_20_1_6_themeOverride() = default;

Ref<OpenXMLBase> DML_20_1_6_themeOverride::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_themeOverride(element));
}

Ref<DML_20_1_6_themeOverride> DML_20_1_6_themeOverride::ParseThemeOverride(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_themeOverride> object = adoptRef(new DML_20_1_6_themeOverride(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_6_themeOverride::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_themeOverride::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_themeOverride", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_themeManager

DML_20_1_6_themeManager::~DML_20_1_6_themeManager() = default;

Ref<OpenXMLBase> DML_20_1_6_themeManager::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_themeManager(element));
}

Ref<DML_20_1_6_themeManager> DML_20_1_6_themeManager::ParseThemeManager(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_themeManager> object = adoptRef(new DML_20_1_6_themeManager(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_6_themeManager::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_themeManager::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_themeManager", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_themeElements

DML_20_1_6_themeElements::~DML_20_1_6_themeElements() = default;

Ref<OpenXMLBase> DML_20_1_6_themeElements::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_themeElements(element));
}

Ref<DML_20_1_6_themeElements> DML_20_1_6_themeElements::ParseThemeElements(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_themeElements> object = adoptRef(new DML_20_1_6_themeElements(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_6_themeElementsChildren[] = {
    { u"clrScheme", &DML_20_1_6_clrScheme::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_themeElements&>(o).m_clrScheme
                = adoptRef(static_cast<DML_20_1_6_clrScheme*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_themeElements&>(o).m_clrScheme.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_themeElements&>(o).m_extLst
                = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_themeElements&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fmtScheme", &DML_20_1_4_1_fmtScheme::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_themeElements&>(o).m_fmtScheme
                = adoptRef(static_cast<DML_20_1_4_1_fmtScheme*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_themeElements&>(o).m_fmtScheme.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fontScheme", &DML_20_1_4_1_fontScheme::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_themeElements&>(o).m_fontScheme
                = adoptRef(static_cast<DML_20_1_4_1_fontScheme*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_themeElements&>(o).m_fontScheme.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_6_themeElements::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_themeElements::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_themeElements", nullptr, nullptr, 0,
        kDML_20_1_6_themeElementsChildren, std::size(kDML_20_1_6_themeElementsChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_6_theme

DML_20_1_6_theme::~DML_20_1_6_theme() = default;

Ref<OpenXMLBase> DML_20_1_6_theme::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_6_theme(element));
}

Ref<DML_20_1_6_theme> DML_20_1_6_theme::ParseTheme(XMLTag* element, Object* context)
{
    Ref<DML_20_1_6_theme> object = adoptRef(new DML_20_1_6_theme(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

RefPtr<DML_20_1_6_theme> DML_20_1_6_theme::ParseTheme(XMLDocument* document, Object* context)
{
    if (!document)
        return nullptr;
    Ref<DML_20_1_6_theme> object = adoptRef(new DML_20_1_6_theme(document->GetRootTag()));
    object->m_pXMLDocument = document;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_6_themeAttributes[] = {
    { u"name", "name", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_6_theme::m_psName) },
};

static const DrawingMLChildField kDML_20_1_6_themeChildren[] = {
    { u"custClrLst", &DML_20_1_6_custClrLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_theme&>(o).m_custClrLst = adoptRef(static_cast<DML_20_1_6_custClrLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_theme&>(o).m_custClrLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_theme&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_theme&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extraClrSchemeLst", &DML_20_1_6_extraClrSchemeLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_theme&>(o).m_extraClrSchemeLst
                = adoptRef(static_cast<DML_20_1_6_extraClrSchemeLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_theme&>(o).m_extraClrSchemeLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"objectDefaults", &DML_20_1_6_objectDefaults::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_theme&>(o).m_objectDefaults
                = adoptRef(static_cast<DML_20_1_6_objectDefaults*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_theme&>(o).m_objectDefaults.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"themeElements", &DML_20_1_6_themeElements::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_6_theme&>(o).m_themeElements
                = adoptRef(static_cast<DML_20_1_6_themeElements*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_6_theme&>(o).m_themeElements.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_6_theme::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_6_theme::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_6_theme", nullptr, kDML_20_1_6_themeAttributes,
        std::size(kDML_20_1_6_themeAttributes), kDML_20_1_6_themeChildren, std::size(kDML_20_1_6_themeChildren),
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_tblStyleLst

DML_20_1_4_2_tblStyleLst::~DML_20_1_4_2_tblStyleLst() = default;

Ref<OpenXMLBase> DML_20_1_4_2_tblStyleLst::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_tblStyleLst(element));
}

Ref<DML_20_1_4_2_tblStyleLst> DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_tblStyleLst> object = adoptRef(new DML_20_1_4_2_tblStyleLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

RefPtr<DML_20_1_4_2_tblStyleLst> DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(XMLDocument* document, Object* context)
{
    if (!document)
        return nullptr;
    Ref<DML_20_1_4_2_tblStyleLst> object = adoptRef(new DML_20_1_4_2_tblStyleLst(document->GetRootTag()));
    object->m_pXMLDocument = document;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_4_2_tblStyleLstAttributes[] = {
    { u"def", "def", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_2_tblStyleLst::m_psDef) },
};

static const DrawingMLChildField kDML_20_1_4_2_tblStyleLstChildren[] = {
    { u"tblStyle", &DML_20_1_4_2_tblStyle::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyleLst&>(o).m_pTblStyles.push_back(
                adoptRef(static_cast<DML_20_1_4_2_tblStyle*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_20_1_4_2_tblStyleLst&>(o).m_pTblStyles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_20_1_4_2_tblStyleLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_tblStyleLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_tblStyleLst", nullptr, kDML_20_1_4_2_tblStyleLstAttributes,
        std::size(kDML_20_1_4_2_tblStyleLstAttributes), kDML_20_1_4_2_tblStyleLstChildren,
        std::size(kDML_20_1_4_2_tblStyleLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_tblStyle

DML_20_1_4_2_tblStyle::~DML_20_1_4_2_tblStyle() = default;

Ref<OpenXMLBase> DML_20_1_4_2_tblStyle::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_tblStyle(element));
}

Ref<DML_20_1_4_2_tblStyle> DML_20_1_4_2_tblStyle::ParseTblStyle(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_tblStyle> object = adoptRef(new DML_20_1_4_2_tblStyle(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_4_2_tblStyleAttributes[] = {
    { u"styleId", "styleId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_2_tblStyle::m_psStyleId) },
    { u"styleName", "styleName", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_2_tblStyle::m_psStyleName) },
};

static const DrawingMLChildField kDML_20_1_4_2_tblStyleChildren[] = {
    { u"band1H", &DML_20_1_4_2_band1H::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_band1H = adoptRef(static_cast<DML_20_1_4_2_band1H*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_band1H.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"band1V", &DML_20_1_4_2_band1V::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_band1V = adoptRef(static_cast<DML_20_1_4_2_band1V*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_band1V.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"band2H", &DML_20_1_4_2_band2H::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_band2H = adoptRef(static_cast<DML_20_1_4_2_band2H*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_band2H.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"band2V", &DML_20_1_4_2_band2V::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_band2V = adoptRef(static_cast<DML_20_1_4_2_band2V*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_band2V.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"firstCol", &DML_20_1_4_2_firstCol::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_firstCol
                = adoptRef(static_cast<DML_20_1_4_2_firstCol*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_firstCol.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"firstRow", &DML_20_1_4_2_firstRow::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_firstRow
                = adoptRef(static_cast<DML_20_1_4_2_firstRow*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_firstRow.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lastCol", &DML_20_1_4_2_lastCol::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_lastCol
                = adoptRef(static_cast<DML_20_1_4_2_lastCol*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_lastCol.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lastRow", &DML_20_1_4_2_lastRow::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_lastRow
                = adoptRef(static_cast<DML_20_1_4_2_lastRow*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_lastRow.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"neCell", &DML_20_1_4_2_neCell::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_neCell = adoptRef(static_cast<DML_20_1_4_2_neCell*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_neCell.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"nwCell", &DML_20_1_4_2_nwCell::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_nwCell = adoptRef(static_cast<DML_20_1_4_2_nwCell*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_nwCell.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"seCell", &DML_20_1_4_2_seCell::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_seCell = adoptRef(static_cast<DML_20_1_4_2_seCell*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_seCell.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"swCell", &DML_20_1_4_2_swCell::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_swCell = adoptRef(static_cast<DML_20_1_4_2_swCell*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_swCell.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tblBg", &DML_20_1_4_2_tblBg::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_tblBg = adoptRef(static_cast<DML_20_1_4_2_tblBg*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_tblBg.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"wholeTbl", &DML_20_1_4_2_wholeTbl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblStyle&>(o).m_wholeTbl
                = adoptRef(static_cast<DML_20_1_4_2_wholeTbl*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblStyle&>(o).m_wholeTbl.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_2_tblStyle::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_tblStyle::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_tblStyle", nullptr, kDML_20_1_4_2_tblStyleAttributes,
        std::size(kDML_20_1_4_2_tblStyleAttributes), kDML_20_1_4_2_tblStyleChildren,
        std::size(kDML_20_1_4_2_tblStyleChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_tblBg

DML_20_1_4_2_tblBg::~DML_20_1_4_2_tblBg() = default;

Ref<OpenXMLBase> DML_20_1_4_2_tblBg::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_tblBg(element));
}

Ref<DML_20_1_4_2_tblBg> DML_20_1_4_2_tblBg::ParseTblBg(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_tblBg> object = adoptRef(new DML_20_1_4_2_tblBg(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_4_2_tblBgChildren[] = {
    { u"effectRef", &DML_20_1_4_2_effectRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblBg&>(o).m_effectRef
                = adoptRef(static_cast<DML_20_1_4_2_effectRef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblBg&>(o).m_effectRef.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fillRef", &DML_20_1_4_2_fillRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tblBg&>(o).m_fillRef = adoptRef(static_cast<DML_20_1_4_2_fillRef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tblBg&>(o).m_fillRef.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_2_tblBg::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_tblBg::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_tblBg", nullptr, nullptr, 0, kDML_20_1_4_2_tblBgChildren,
        std::size(kDML_20_1_4_2_tblBgChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_bandBase

DML_20_1_4_2_bandBase::~DML_20_1_4_2_bandBase() = default;

static const DrawingMLChildField kDML_20_1_4_2_bandBaseChildren[] = {
    { u"tcStyle", &DML_20_1_4_2_tcStyle::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_bandBase&>(o).m_tcStyle
                = adoptRef(static_cast<DML_20_1_4_2_tcStyle*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_bandBase&>(o).m_tcStyle.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tcTxStyle", &DML_20_1_4_2_tcTxStyle::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_bandBase&>(o).m_tcTxStyle
                = adoptRef(static_cast<DML_20_1_4_2_tcTxStyle*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_bandBase&>(o).m_tcTxStyle.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_2_bandBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_bandBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_bandBase", nullptr, nullptr, 0, kDML_20_1_4_2_bandBaseChildren,
        std::size(kDML_20_1_4_2_bandBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_band1H

DML_20_1_4_2_band1H::~DML_20_1_4_2_band1H() = default;

Ref<OpenXMLBase> DML_20_1_4_2_band1H::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_band1H(element));
}

Ref<DML_20_1_4_2_band1H> DML_20_1_4_2_band1H::ParseBand1H(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_band1H> object = adoptRef(new DML_20_1_4_2_band1H(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_band1H::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_band1H::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_band1H", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_band1V

DML_20_1_4_2_band1V::~DML_20_1_4_2_band1V() = default;

Ref<OpenXMLBase> DML_20_1_4_2_band1V::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_band1V(element));
}

Ref<DML_20_1_4_2_band1V> DML_20_1_4_2_band1V::ParseBand1V(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_band1V> object = adoptRef(new DML_20_1_4_2_band1V(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_band1V::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_band1V::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_band1V", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_band2H

DML_20_1_4_2_band2H::~DML_20_1_4_2_band2H() = default;

Ref<OpenXMLBase> DML_20_1_4_2_band2H::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_band2H(element));
}

Ref<DML_20_1_4_2_band2H> DML_20_1_4_2_band2H::ParseBand2H(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_band2H> object = adoptRef(new DML_20_1_4_2_band2H(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_band2H::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_band2H::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_band2H", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_band2V

DML_20_1_4_2_band2V::~DML_20_1_4_2_band2V() = default;

Ref<OpenXMLBase> DML_20_1_4_2_band2V::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_band2V(element));
}

Ref<DML_20_1_4_2_band2V> DML_20_1_4_2_band2V::ParseBand2V(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_band2V> object = adoptRef(new DML_20_1_4_2_band2V(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_band2V::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_band2V::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_band2V", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_firstCol

DML_20_1_4_2_firstCol::~DML_20_1_4_2_firstCol() = default;

Ref<OpenXMLBase> DML_20_1_4_2_firstCol::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_firstCol(element));
}

Ref<DML_20_1_4_2_firstCol> DML_20_1_4_2_firstCol::ParseFirstCol(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_firstCol> object = adoptRef(new DML_20_1_4_2_firstCol(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_firstCol::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_firstCol::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_firstCol", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_firstRow

DML_20_1_4_2_firstRow::~DML_20_1_4_2_firstRow() = default;

Ref<OpenXMLBase> DML_20_1_4_2_firstRow::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_firstRow(element));
}

Ref<DML_20_1_4_2_firstRow> DML_20_1_4_2_firstRow::ParseFirstRow(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_firstRow> object = adoptRef(new DML_20_1_4_2_firstRow(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_firstRow::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_firstRow::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_firstRow", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_lastCol

DML_20_1_4_2_lastCol::~DML_20_1_4_2_lastCol() = default;

Ref<OpenXMLBase> DML_20_1_4_2_lastCol::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_lastCol(element));
}

Ref<DML_20_1_4_2_lastCol> DML_20_1_4_2_lastCol::ParseLastCol(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_lastCol> object = adoptRef(new DML_20_1_4_2_lastCol(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_lastCol::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_lastCol::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_lastCol", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_lastRow

DML_20_1_4_2_lastRow::~DML_20_1_4_2_lastRow() = default;

Ref<OpenXMLBase> DML_20_1_4_2_lastRow::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_lastRow(element));
}

Ref<DML_20_1_4_2_lastRow> DML_20_1_4_2_lastRow::ParseLastRow(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_lastRow> object = adoptRef(new DML_20_1_4_2_lastRow(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_lastRow::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_lastRow::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_lastRow", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_neCell

DML_20_1_4_2_neCell::~DML_20_1_4_2_neCell() = default;

Ref<OpenXMLBase> DML_20_1_4_2_neCell::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_neCell(element));
}

Ref<DML_20_1_4_2_neCell> DML_20_1_4_2_neCell::ParseNeCell(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_neCell> object = adoptRef(new DML_20_1_4_2_neCell(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_neCell::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_neCell::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_neCell", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_nwCell

DML_20_1_4_2_nwCell::~DML_20_1_4_2_nwCell() = default;

Ref<OpenXMLBase> DML_20_1_4_2_nwCell::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_nwCell(element));
}

Ref<DML_20_1_4_2_nwCell> DML_20_1_4_2_nwCell::ParseNwCell(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_nwCell> object = adoptRef(new DML_20_1_4_2_nwCell(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_nwCell::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_nwCell::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_nwCell", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_seCell

DML_20_1_4_2_seCell::~DML_20_1_4_2_seCell() = default;

Ref<OpenXMLBase> DML_20_1_4_2_seCell::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_seCell(element));
}

Ref<DML_20_1_4_2_seCell> DML_20_1_4_2_seCell::ParseSeCell(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_seCell> object = adoptRef(new DML_20_1_4_2_seCell(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_seCell::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_seCell::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_seCell", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_swCell

DML_20_1_4_2_swCell::~DML_20_1_4_2_swCell() = default;

Ref<OpenXMLBase> DML_20_1_4_2_swCell::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_swCell(element));
}

Ref<DML_20_1_4_2_swCell> DML_20_1_4_2_swCell::ParseSwCell(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_swCell> object = adoptRef(new DML_20_1_4_2_swCell(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_swCell::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_swCell::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_swCell", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_wholeTbl

DML_20_1_4_2_wholeTbl::~DML_20_1_4_2_wholeTbl() = default;

Ref<OpenXMLBase> DML_20_1_4_2_wholeTbl::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_wholeTbl(element));
}

Ref<DML_20_1_4_2_wholeTbl> DML_20_1_4_2_wholeTbl::ParseWholeTbl(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_wholeTbl> object = adoptRef(new DML_20_1_4_2_wholeTbl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_wholeTbl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_wholeTbl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_wholeTbl", &DML_20_1_4_2_bandBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_tcStyle

DML_20_1_4_2_tcStyle::~DML_20_1_4_2_tcStyle() = default;

DML_20_1_4_2_tcStyle::DML_20_1_4_2_tcStyle(XMLTag* element, const char16_t* tagName) : DML_20_1_Base(element, tagName)
{
}

Ref<OpenXMLBase> DML_20_1_4_2_tcStyle::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_tcStyle(element));
}

Ref<DML_20_1_4_2_tcStyle> DML_20_1_4_2_tcStyle::ParseTcStyle(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_tcStyle> object = adoptRef(new DML_20_1_4_2_tcStyle(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_4_2_tcStyleChildren[] = {
    { u"cell3D", &DML_21_1_3_cell3D::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcStyle&>(o).m_cell3D = adoptRef(static_cast<DML_21_1_3_cell3D*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcStyle&>(o).m_cell3D.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fill", &DML_20_1_4_2_fill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcStyle&>(o).m_fill = adoptRef(static_cast<DML_20_1_4_2_fill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcStyle&>(o).m_fill.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fillRef", &DML_20_1_4_2_fillRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcStyle&>(o).m_fillRef = adoptRef(static_cast<DML_20_1_4_2_fillRef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcStyle&>(o).m_fillRef.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tcBdr", &DML_20_1_4_2_tcBdr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcStyle&>(o).m_tcBdr = adoptRef(static_cast<DML_20_1_4_2_tcBdr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcStyle&>(o).m_tcBdr.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_2_tcStyle::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_tcStyle::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_tcStyle", nullptr, nullptr, 0, kDML_20_1_4_2_tcStyleChildren,
        std::size(kDML_20_1_4_2_tcStyleChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_fill

DML_20_1_4_2_fill::~DML_20_1_4_2_fill() = default;

Ref<OpenXMLBase> DML_20_1_4_2_fill::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_fill(element));
}

Ref<DML_20_1_4_2_fill> DML_20_1_4_2_fill::ParseFill(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_fill> object = adoptRef(new DML_20_1_4_2_fill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_fill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_fill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_fill", &DML_20_1_4_FillStyleLstBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_tcBdr

DML_20_1_4_2_tcBdr::~DML_20_1_4_2_tcBdr() = default;

Ref<OpenXMLBase> DML_20_1_4_2_tcBdr::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_tcBdr(element));
}

Ref<DML_20_1_4_2_tcBdr> DML_20_1_4_2_tcBdr::ParseTcBdr(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_tcBdr> object = adoptRef(new DML_20_1_4_2_tcBdr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_20_1_4_2_tcBdrChildren[] = {
    { u"bottom", &DML_20_1_4_2_bottom::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcBdr&>(o).m_bottom = adoptRef(static_cast<DML_20_1_4_2_bottom*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcBdr&>(o).m_bottom.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcBdr&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcBdr&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"insideH", &DML_20_1_4_2_insideH::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcBdr&>(o).m_insideH = adoptRef(static_cast<DML_20_1_4_2_insideH*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcBdr&>(o).m_insideH.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"insideV", &DML_20_1_4_2_insideV::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcBdr&>(o).m_insideV = adoptRef(static_cast<DML_20_1_4_2_insideV*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcBdr&>(o).m_insideV.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"left", &DML_20_1_4_2_left::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcBdr&>(o).m_left = adoptRef(static_cast<DML_20_1_4_2_left*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcBdr&>(o).m_left.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"right", &DML_20_1_4_2_right::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcBdr&>(o).m_right = adoptRef(static_cast<DML_20_1_4_2_right*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcBdr&>(o).m_right.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tl2br", &DML_20_1_4_2_tl2br::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcBdr&>(o).m_tl2br = adoptRef(static_cast<DML_20_1_4_2_tl2br*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcBdr&>(o).m_tl2br.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"top", &DML_20_1_4_2_top::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcBdr&>(o).m_top = adoptRef(static_cast<DML_20_1_4_2_top*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcBdr&>(o).m_top.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"tr2bl", &DML_20_1_4_2_tr2bl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcBdr&>(o).m_tr2bl = adoptRef(static_cast<DML_20_1_4_2_tr2bl*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcBdr&>(o).m_tr2bl.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_2_tcBdr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_tcBdr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_tcBdr", nullptr, nullptr, 0, kDML_20_1_4_2_tcBdrChildren,
        std::size(kDML_20_1_4_2_tcBdrChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_insideBase

DML_20_1_4_2_insideBase::~DML_20_1_4_2_insideBase() = default;

static const DrawingMLChildField kDML_20_1_4_2_insideBaseChildren[] = {
    { u"ln", &DML_20_1_2_2_ln::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_insideBase&>(o).m_ln = adoptRef(static_cast<DML_20_1_2_2_ln*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_insideBase&>(o).m_ln.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"lnRef", &DML_20_1_4_2_lnRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_insideBase&>(o).m_lnRef = adoptRef(static_cast<DML_20_1_4_2_lnRef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_insideBase&>(o).m_lnRef.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_2_insideBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_insideBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_insideBase", nullptr, nullptr, 0,
        kDML_20_1_4_2_insideBaseChildren, std::size(kDML_20_1_4_2_insideBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_bottom

DML_20_1_4_2_bottom::~DML_20_1_4_2_bottom() = default;

Ref<OpenXMLBase> DML_20_1_4_2_bottom::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_bottom(element));
}

Ref<DML_20_1_4_2_bottom> DML_20_1_4_2_bottom::ParseBottom(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_bottom> object = adoptRef(new DML_20_1_4_2_bottom(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_bottom::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_bottom::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_bottom", &DML_20_1_4_2_insideBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_insideH

DML_20_1_4_2_insideH::~DML_20_1_4_2_insideH() = default;

Ref<OpenXMLBase> DML_20_1_4_2_insideH::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_insideH(element));
}

Ref<DML_20_1_4_2_insideH> DML_20_1_4_2_insideH::ParseInsideH(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_insideH> object = adoptRef(new DML_20_1_4_2_insideH(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_insideH::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_insideH::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_insideH", &DML_20_1_4_2_insideBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_insideV

DML_20_1_4_2_insideV::~DML_20_1_4_2_insideV() = default;

Ref<OpenXMLBase> DML_20_1_4_2_insideV::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_insideV(element));
}

Ref<DML_20_1_4_2_insideV> DML_20_1_4_2_insideV::ParseInsideV(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_insideV> object = adoptRef(new DML_20_1_4_2_insideV(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_insideV::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_insideV::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_insideV", &DML_20_1_4_2_insideBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_left

DML_20_1_4_2_left::~DML_20_1_4_2_left() = default;

Ref<OpenXMLBase> DML_20_1_4_2_left::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_left(element));
}

Ref<DML_20_1_4_2_left> DML_20_1_4_2_left::ParseLeft(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_left> object = adoptRef(new DML_20_1_4_2_left(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_left::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_left::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_left", &DML_20_1_4_2_insideBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_right

DML_20_1_4_2_right::~DML_20_1_4_2_right() = default;

Ref<OpenXMLBase> DML_20_1_4_2_right::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_right(element));
}

Ref<DML_20_1_4_2_right> DML_20_1_4_2_right::ParseRight(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_right> object = adoptRef(new DML_20_1_4_2_right(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_right::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_right::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_right", &DML_20_1_4_2_insideBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_tl2br

DML_20_1_4_2_tl2br::~DML_20_1_4_2_tl2br() = default;

Ref<OpenXMLBase> DML_20_1_4_2_tl2br::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_tl2br(element));
}

Ref<DML_20_1_4_2_tl2br> DML_20_1_4_2_tl2br::ParseTl2br(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_tl2br> object = adoptRef(new DML_20_1_4_2_tl2br(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_tl2br::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_tl2br::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_tl2br", &DML_20_1_4_2_insideBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_top

DML_20_1_4_2_top::~DML_20_1_4_2_top() = default;

Ref<OpenXMLBase> DML_20_1_4_2_top::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_top(element));
}

Ref<DML_20_1_4_2_top> DML_20_1_4_2_top::ParseTop(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_top> object = adoptRef(new DML_20_1_4_2_top(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_top::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_top::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_top", &DML_20_1_4_2_insideBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_tr2bl

DML_20_1_4_2_tr2bl::~DML_20_1_4_2_tr2bl() = default;

Ref<OpenXMLBase> DML_20_1_4_2_tr2bl::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_tr2bl(element));
}

Ref<DML_20_1_4_2_tr2bl> DML_20_1_4_2_tr2bl::ParseTr2bl(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_tr2bl> object = adoptRef(new DML_20_1_4_2_tr2bl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_tr2bl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_tr2bl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_tr2bl", &DML_20_1_4_2_insideBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_tcTxStyle

DML_20_1_4_2_tcTxStyle::~DML_20_1_4_2_tcTxStyle() = default;

Ref<OpenXMLBase> DML_20_1_4_2_tcTxStyle::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_tcTxStyle(element));
}

Ref<DML_20_1_4_2_tcTxStyle> DML_20_1_4_2_tcTxStyle::ParseTcTxStyle(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_tcTxStyle> object = adoptRef(new DML_20_1_4_2_tcTxStyle(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_4_2_tcTxStyleAttributes[] = {
    { u"b", "b", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_2_tcTxStyle::m_psB) },
    { u"i", "i", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_2_tcTxStyle::m_psI) },
};

static const DrawingMLChildField kDML_20_1_4_2_tcTxStyleChildren[] = {
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcTxStyle&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcTxStyle&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"font", &DML_20_1_4_2_font::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcTxStyle&>(o).m_font = adoptRef(static_cast<DML_20_1_4_2_font*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcTxStyle&>(o).m_font.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
    { u"fontRef", &DML_20_1_4_1_fontRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_20_1_4_2_tcTxStyle&>(o).m_fontRef
                = adoptRef(static_cast<DML_20_1_4_1_fontRef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_20_1_4_2_tcTxStyle&>(o).m_fontRef.get();
        },
        DrawingMLVocabulary::kDrawingML, false, true },
};

const DrawingMLClass& DML_20_1_4_2_tcTxStyle::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_tcTxStyle::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_tcTxStyle", &DML_20_1_ClrBase::ClassOf(),
        kDML_20_1_4_2_tcTxStyleAttributes, std::size(kDML_20_1_4_2_tcTxStyleAttributes),
        kDML_20_1_4_2_tcTxStyleChildren, std::size(kDML_20_1_4_2_tcTxStyleChildren), nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_fillRef

DML_20_1_4_2_fillRef::~DML_20_1_4_2_fillRef() = default;

Ref<OpenXMLBase> DML_20_1_4_2_fillRef::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_fillRef(element));
}

Ref<DML_20_1_4_2_fillRef> DML_20_1_4_2_fillRef::ParseFillRef(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_fillRef> object = adoptRef(new DML_20_1_4_2_fillRef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_20_1_4_2_fillRefAttributes[] = {
    { u"idx", "idx", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_20_1_4_2_fillRef::m_psIdx) },
};

const DrawingMLClass& DML_20_1_4_2_fillRef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_fillRef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_fillRef", &DML_20_1_ClrBase::ClassOf(),
        kDML_20_1_4_2_fillRefAttributes, std::size(kDML_20_1_4_2_fillRefAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_lnRef

DML_20_1_4_2_lnRef::~DML_20_1_4_2_lnRef() = default;

Ref<OpenXMLBase> DML_20_1_4_2_lnRef::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_lnRef(element));
}

Ref<DML_20_1_4_2_lnRef> DML_20_1_4_2_lnRef::ParseLnRef(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_lnRef> object = adoptRef(new DML_20_1_4_2_lnRef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_lnRef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_lnRef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_lnRef", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_effectRef

DML_20_1_4_2_effectRef::~DML_20_1_4_2_effectRef() = default;

Ref<OpenXMLBase> DML_20_1_4_2_effectRef::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_effectRef(element));
}

Ref<DML_20_1_4_2_effectRef> DML_20_1_4_2_effectRef::ParseEffectRef(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_effectRef> object = adoptRef(new DML_20_1_4_2_effectRef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_effectRef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_effectRef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_effectRef", &DML_20_1_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_1_fontRef

DML_20_1_4_1_fontRef::~DML_20_1_4_1_fontRef() = default;

Ref<OpenXMLBase> DML_20_1_4_1_fontRef::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_1_fontRef(element));
}

Ref<DML_20_1_4_1_fontRef> DML_20_1_4_1_fontRef::ParseFontRef(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_1_fontRef> object = adoptRef(new DML_20_1_4_1_fontRef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_1_fontRef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_1_fontRef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_1_fontRef", &DML_20_1_4_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_font

DML_20_1_4_2_font::~DML_20_1_4_2_font() = default;

Ref<OpenXMLBase> DML_20_1_4_2_font::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_font(element));
}

Ref<DML_20_1_4_2_font> DML_20_1_4_2_font::ParseFont(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_font> object = adoptRef(new DML_20_1_4_2_font(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_font::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_font::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_font", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_bevel

DML_20_1_4_2_bevel::~DML_20_1_4_2_bevel() = default;

Ref<OpenXMLBase> DML_20_1_4_2_bevel::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_bevel(element));
}

Ref<DML_20_1_4_2_bevel> DML_20_1_4_2_bevel::ParseBevel(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_bevel> object = adoptRef(new DML_20_1_4_2_bevel(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_bevel::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_bevel::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_bevel", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_20_1_4_2_effect

DML_20_1_4_2_effect::~DML_20_1_4_2_effect() = default;

Ref<OpenXMLBase> DML_20_1_4_2_effect::Make(XMLTag* element)
{
    return adoptRef(new DML_20_1_4_2_effect(element));
}

Ref<DML_20_1_4_2_effect> DML_20_1_4_2_effect::ParseEffect(XMLTag* element, Object* context)
{
    Ref<DML_20_1_4_2_effect> object = adoptRef(new DML_20_1_4_2_effect(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_1_4_2_effect::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_1_4_2_effect::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_1_4_2_effect", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

} // namespace kelmo
