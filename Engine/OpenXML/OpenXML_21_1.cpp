#include "Engine/OpenXML/OpenXML_21_1.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
#include "Engine/OpenXML/OpenXML_21_1_Hooks.h"
#include "Engine/OpenXML/OpenXMLHelper.h"

#include <iterator>

namespace kelmo {

// ---- DML_21_1_Base

DML_21_1_Base::~DML_21_1_Base() = default;

static const DrawingMLChildField kDML_21_1_BaseChildren[] = {
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_Base&>(o).m_extLst_ = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_Base&>(o).m_extLst_.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_Base::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_Base::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_Base", nullptr, nullptr, 0, kDML_21_1_BaseChildren,
        std::size(kDML_21_1_BaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_1_PPrBase

DML_21_1_PPrBase::~DML_21_1_PPrBase() = default;

const DrawingMLClass& DML_21_1_PPrBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_PPrBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_PPrBase", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_RPrBase

DML_21_1_RPrBase::~DML_21_1_RPrBase() = default;

const DrawingMLClass& DML_21_1_RPrBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_RPrBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_RPrBase", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_SpcBase

DML_21_1_SpcBase::~DML_21_1_SpcBase() = default;

const DrawingMLClass& DML_21_1_SpcBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_SpcBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_SpcBase", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_HLinkBase

DML_21_1_HLinkBase::~DML_21_1_HLinkBase() = default;

const DrawingMLClass& DML_21_1_HLinkBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_HLinkBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_HLinkBase", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_ClrBase

DML_21_1_2_ClrBase::~DML_21_1_2_ClrBase() = default;

const DrawingMLClass& DML_21_1_2_ClrBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_ClrBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_ClrBase", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_FontBase

DML_21_1_FontBase::~DML_21_1_FontBase() = default;

static const DrawingMLAttributeField kDML_21_1_FontBaseAttributes[] = {
    { u"charset", "charset", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_FontBase::m_psCharset) },
    { u"panose", "panose", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_FontBase::m_psPanose) },
    { u"pitchFamily", "pitchFamily", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_FontBase::m_psPitchFamily) },
    { u"typeface", "typeface", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_FontBase::m_psTypeface) },
};

const DrawingMLClass& DML_21_1_FontBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_FontBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_FontBase", &DML_21_1_Base::ClassOf(), kDML_21_1_FontBaseAttributes,
        std::size(kDML_21_1_FontBaseAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_LnBase

DML_21_1_3_LnBase::~DML_21_1_3_LnBase() = default;

static const DrawingMLAttributeField kDML_21_1_3_LnBaseAttributes[] = {
    { u"algn", "algn", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_LnBase::m_psAlgn) },
    { u"cap", "cap", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_LnBase::m_psCap) },
    { u"cmpd", "cmpd", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_LnBase::m_psCmpd) },
    { u"w", "w", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_LnBase::m_psW) },
};

static const DrawingMLChildField kDML_21_1_3_LnBaseChildren[] = {
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_LnBase&>(o).m_solidFill = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_LnBase&>(o).m_solidFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"prstDash", &DML_20_1_8_prstDash::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_LnBase&>(o).m_prstDash = adoptRef(static_cast<DML_20_1_8_prstDash*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_LnBase&>(o).m_prstDash.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"noFill", &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_LnBase&>(o).m_noFill = adoptRef(static_cast<DML_20_1_8_noFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_LnBase&>(o).m_noFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_3_LnBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_LnBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_LnBase", &DML_21_1_Base::ClassOf(), kDML_21_1_3_LnBaseAttributes,
        std::size(kDML_21_1_3_LnBaseAttributes), kDML_21_1_3_LnBaseChildren, std::size(kDML_21_1_3_LnBaseChildren),
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_1_bodyPr

DML_21_1_2_1_bodyPr::~DML_21_1_2_1_bodyPr() = default;

Ref<OpenXMLBase> DML_21_1_2_1_bodyPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_1_bodyPr(element));
}

Ref<DML_21_1_2_1_bodyPr> DML_21_1_2_1_bodyPr::ParseBodyPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_1_bodyPr> object = adoptRef(new DML_21_1_2_1_bodyPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_1_bodyPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_1_bodyPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_1_bodyPr", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

void DML_21_1_2_1_bodyPr::Parse(Object* context)
{
    BodyPrParse(*this, context);
}

// ---- DML_21_1_2_1_noAutofit

DML_21_1_2_1_noAutofit::~DML_21_1_2_1_noAutofit() = default;

Ref<OpenXMLBase> DML_21_1_2_1_noAutofit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_1_noAutofit(element));
}

Ref<DML_21_1_2_1_noAutofit> DML_21_1_2_1_noAutofit::ParseNoAutofit(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_1_noAutofit> object = adoptRef(new DML_21_1_2_1_noAutofit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_1_noAutofit::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_1_noAutofit::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_1_noAutofit", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_1_normAutofit

DML_21_1_2_1_normAutofit::~DML_21_1_2_1_normAutofit() = default;

Ref<OpenXMLBase> DML_21_1_2_1_normAutofit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_1_normAutofit(element));
}

Ref<DML_21_1_2_1_normAutofit> DML_21_1_2_1_normAutofit::ParseNormAutofit(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_1_normAutofit> object = adoptRef(new DML_21_1_2_1_normAutofit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_1_normAutofit::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_1_normAutofit::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_1_normAutofit", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_1_spAutoFit

DML_21_1_2_1_spAutoFit::~DML_21_1_2_1_spAutoFit() = default;

Ref<OpenXMLBase> DML_21_1_2_1_spAutoFit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_1_spAutoFit(element));
}

Ref<DML_21_1_2_1_spAutoFit> DML_21_1_2_1_spAutoFit::ParseSpAutoFit(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_1_spAutoFit> object = adoptRef(new DML_21_1_2_1_spAutoFit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_1_spAutoFit::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_1_spAutoFit::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_1_spAutoFit", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_p

DML_21_1_2_2_p::~DML_21_1_2_2_p() = default;

Ref<OpenXMLBase> DML_21_1_2_2_p::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_p(element));
}

Ref<DML_21_1_2_2_p> DML_21_1_2_2_p::ParseP(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_p> object = adoptRef(new DML_21_1_2_2_p(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_1_2_2_pChildren[] = {
    { u"pPr", &DML_21_1_2_2_pPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_2_2_p&>(o).m_pPr = adoptRef(static_cast<DML_21_1_2_2_pPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_2_2_p&>(o).m_pPr.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"r", &DML_21_1_2_3_r::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_2_2_p&>(o).m_pRs.push_back(adoptRef(static_cast<DML_21_1_2_3_r*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_1_2_2_p&>(o).m_pRs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_2_2_p::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_p::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_p", &DML_21_1_Base::ClassOf(), nullptr, 0,
        kDML_21_1_2_2_pChildren, std::size(kDML_21_1_2_2_pChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_pPr

DML_21_1_2_2_pPr::~DML_21_1_2_2_pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_2_pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_pPr(element));
}

Ref<DML_21_1_2_2_pPr> DML_21_1_2_2_pPr::ParsePPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_pPr> object = adoptRef(new DML_21_1_2_2_pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_1_2_2_pPrChildren[] = {
    { u"defRPr", &DML_21_1_2_3_defRPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_2_2_pPr&>(o).m_pDefRPr = adoptRef(static_cast<DML_21_1_2_3_defRPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_2_2_pPr&>(o).m_pDefRPr.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_2_2_pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0,
        kDML_21_1_2_2_pPrChildren, std::size(kDML_21_1_2_2_pPrChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_defPPr

DML_21_1_2_2_defPPr::~DML_21_1_2_2_defPPr() = default;

Ref<OpenXMLBase> DML_21_1_2_2_defPPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_defPPr(element));
}

Ref<DML_21_1_2_2_defPPr> DML_21_1_2_2_defPPr::ParseDefPPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_defPPr> object = adoptRef(new DML_21_1_2_2_defPPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_defPPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_defPPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_defPPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_endParaRPr

DML_21_1_2_2_endParaRPr::~DML_21_1_2_2_endParaRPr() = default;

Ref<OpenXMLBase> DML_21_1_2_2_endParaRPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_endParaRPr(element));
}

Ref<DML_21_1_2_2_endParaRPr> DML_21_1_2_2_endParaRPr::ParseEndParaRPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_endParaRPr> object = adoptRef(new DML_21_1_2_2_endParaRPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_endParaRPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_endParaRPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_endParaRPr", &DML_21_1_RPrBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_br

DML_21_1_2_2_br::~DML_21_1_2_2_br() = default;

Ref<OpenXMLBase> DML_21_1_2_2_br::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_br(element));
}

Ref<DML_21_1_2_2_br> DML_21_1_2_2_br::ParseBr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_br> object = adoptRef(new DML_21_1_2_2_br(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_br::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_br::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_br", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_2_2_fld

DML_21_1_2_2_fld::~DML_21_1_2_2_fld() = default;

Ref<OpenXMLBase> DML_21_1_2_2_fld::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_fld(element));
}

Ref<DML_21_1_2_2_fld> DML_21_1_2_2_fld::ParseFld(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_fld> object = adoptRef(new DML_21_1_2_2_fld(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_fld::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_fld::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_fld", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_2_2_spcPct

DML_21_1_2_2_spcPct::~DML_21_1_2_2_spcPct() = default;

Ref<OpenXMLBase> DML_21_1_2_2_spcPct::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_spcPct(element));
}

Ref<DML_21_1_2_2_spcPct> DML_21_1_2_2_spcPct::ParseSpcPct(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_spcPct> object = adoptRef(new DML_21_1_2_2_spcPct(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_spcPct::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_spcPct::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_spcPct", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_spcPts

DML_21_1_2_2_spcPts::~DML_21_1_2_2_spcPts() = default;

Ref<OpenXMLBase> DML_21_1_2_2_spcPts::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_spcPts(element));
}

Ref<DML_21_1_2_2_spcPts> DML_21_1_2_2_spcPts::ParseSpcPts(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_spcPts> object = adoptRef(new DML_21_1_2_2_spcPts(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_spcPts::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_spcPts::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_spcPts", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_rtl

DML_21_1_2_2_rtl::~DML_21_1_2_2_rtl() = default;

Ref<OpenXMLBase> DML_21_1_2_2_rtl::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_rtl(element));
}

Ref<DML_21_1_2_2_rtl> DML_21_1_2_2_rtl::ParseRtl(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_rtl> object = adoptRef(new DML_21_1_2_2_rtl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_rtl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_rtl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_rtl", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_2_2_tab

DML_21_1_2_2_tab::~DML_21_1_2_2_tab() = default;

Ref<OpenXMLBase> DML_21_1_2_2_tab::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_tab(element));
}

Ref<DML_21_1_2_2_tab> DML_21_1_2_2_tab::ParseTab(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_tab> object = adoptRef(new DML_21_1_2_2_tab(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_tab::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_tab::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_tab", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_2_2_tabLst

DML_21_1_2_2_tabLst::~DML_21_1_2_2_tabLst() = default;

Ref<OpenXMLBase> DML_21_1_2_2_tabLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_tabLst(element));
}

Ref<DML_21_1_2_2_tabLst> DML_21_1_2_2_tabLst::ParseTabLst(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_tabLst> object = adoptRef(new DML_21_1_2_2_tabLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_tabLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_tabLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_tabLst", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_lnSpc

DML_21_1_2_2_lnSpc::~DML_21_1_2_2_lnSpc() = default;

Ref<OpenXMLBase> DML_21_1_2_2_lnSpc::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_lnSpc(element));
}

Ref<DML_21_1_2_2_lnSpc> DML_21_1_2_2_lnSpc::ParseLnSpc(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_lnSpc> object = adoptRef(new DML_21_1_2_2_lnSpc(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_lnSpc::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_lnSpc::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_lnSpc", &DML_21_1_SpcBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_spcBef

DML_21_1_2_2_spcBef::~DML_21_1_2_2_spcBef() = default;

Ref<OpenXMLBase> DML_21_1_2_2_spcBef::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_spcBef(element));
}

Ref<DML_21_1_2_2_spcBef> DML_21_1_2_2_spcBef::ParseSpcBef(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_spcBef> object = adoptRef(new DML_21_1_2_2_spcBef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_spcBef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_spcBef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_spcBef", &DML_21_1_SpcBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_2_spcAft

DML_21_1_2_2_spcAft::~DML_21_1_2_2_spcAft() = default;

Ref<OpenXMLBase> DML_21_1_2_2_spcAft::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_2_spcAft(element));
}

Ref<DML_21_1_2_2_spcAft> DML_21_1_2_2_spcAft::ParseSpcAft(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_2_spcAft> object = adoptRef(new DML_21_1_2_2_spcAft(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_2_spcAft::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_2_spcAft::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_2_spcAft", &DML_21_1_SpcBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_r

DML_21_1_2_3_r::~DML_21_1_2_3_r() = default;

Ref<OpenXMLBase> DML_21_1_2_3_r::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_r(element));
}

Ref<DML_21_1_2_3_r> DML_21_1_2_3_r::ParseR(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_r> object = adoptRef(new DML_21_1_2_3_r(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_1_2_3_rChildren[] = {
    { u"t", &DML_21_1_2_3_t::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_2_3_r&>(o).m_t = adoptRef(static_cast<DML_21_1_2_3_t*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_2_3_r&>(o).m_t.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_2_3_r::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_r::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_r", &DML_21_1_Base::ClassOf(), nullptr, 0,
        kDML_21_1_2_3_rChildren, std::size(kDML_21_1_2_3_rChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_t

DML_21_1_2_3_t::~DML_21_1_2_3_t() = default;

Ref<OpenXMLBase> DML_21_1_2_3_t::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_t(element));
}

Ref<DML_21_1_2_3_t> DML_21_1_2_3_t::ParseT(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_t> object = adoptRef(new DML_21_1_2_3_t(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_t::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_t::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_t", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

void DML_21_1_2_3_t::Parse(Object* context)
{
    TextParse(*this, context);
}

// ---- DML_21_1_2_3_rPr

DML_21_1_2_3_rPr::~DML_21_1_2_3_rPr() = default;

Ref<OpenXMLBase> DML_21_1_2_3_rPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_rPr(element));
}

Ref<DML_21_1_2_3_rPr> DML_21_1_2_3_rPr::ParseRPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_rPr> object = adoptRef(new DML_21_1_2_3_rPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_rPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_rPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_rPr", &DML_21_1_RPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_defRPr

DML_21_1_2_3_defRPr::~DML_21_1_2_3_defRPr() = default;

Ref<OpenXMLBase> DML_21_1_2_3_defRPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_defRPr(element));
}

Ref<DML_21_1_2_3_defRPr> DML_21_1_2_3_defRPr::ParseDefRPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_defRPr> object = adoptRef(new DML_21_1_2_3_defRPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_1_2_3_defRPrChildren[] = {
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_2_3_defRPr&>(o).m_pSolidFill
                = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_2_3_defRPr&>(o).m_pSolidFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"latin", &DML_21_1_2_3_latin::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_2_3_defRPr&>(o).m_pLatin = adoptRef(static_cast<DML_21_1_2_3_latin*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_2_3_defRPr&>(o).m_pLatin.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_2_3_defRPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_defRPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_defRPr", &DML_21_1_RPrBase::ClassOf(), nullptr, 0,
        kDML_21_1_2_3_defRPrChildren, std::size(kDML_21_1_2_3_defRPrChildren), nullptr, true };
    return kClass;
}

void DML_21_1_2_3_defRPr::Parse(Object* context)
{
    DefRPrParse(*this, context);
}

// ---- DML_21_1_2_3_sym

DML_21_1_2_3_sym::~DML_21_1_2_3_sym() = default;

Ref<OpenXMLBase> DML_21_1_2_3_sym::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_sym(element));
}

Ref<DML_21_1_2_3_sym> DML_21_1_2_3_sym::ParseSym(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_sym> object = adoptRef(new DML_21_1_2_3_sym(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_sym::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_sym::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_sym", &DML_21_1_FontBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_highlight

DML_21_1_2_3_highlight::~DML_21_1_2_3_highlight() = default;

Ref<OpenXMLBase> DML_21_1_2_3_highlight::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_highlight(element));
}

Ref<DML_21_1_2_3_highlight> DML_21_1_2_3_highlight::ParseHighlight(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_highlight> object = adoptRef(new DML_21_1_2_3_highlight(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_highlight::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_highlight::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_highlight", &DML_21_1_2_ClrBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_hlinkClick

DML_21_1_2_3_hlinkClick::~DML_21_1_2_3_hlinkClick() = default;

Ref<OpenXMLBase> DML_21_1_2_3_hlinkClick::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_hlinkClick(element));
}

Ref<DML_21_1_2_3_hlinkClick> DML_21_1_2_3_hlinkClick::ParseHlinkClick(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_hlinkClick> object = adoptRef(new DML_21_1_2_3_hlinkClick(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_hlinkClick::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_hlinkClick::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_hlinkClick", &DML_21_1_HLinkBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_hlinkMouseOver

DML_21_1_2_3_hlinkMouseOver::~DML_21_1_2_3_hlinkMouseOver() = default;

Ref<OpenXMLBase> DML_21_1_2_3_hlinkMouseOver::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_hlinkMouseOver(element));
}

Ref<DML_21_1_2_3_hlinkMouseOver> DML_21_1_2_3_hlinkMouseOver::ParseHlinkMouseOver(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_hlinkMouseOver> object = adoptRef(new DML_21_1_2_3_hlinkMouseOver(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_hlinkMouseOver::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_hlinkMouseOver::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_hlinkMouseOver", &DML_21_1_HLinkBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_uFill

DML_21_1_2_3_uFill::~DML_21_1_2_3_uFill() = default;

Ref<OpenXMLBase> DML_21_1_2_3_uFill::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_uFill(element));
}

Ref<DML_21_1_2_3_uFill> DML_21_1_2_3_uFill::ParseUFill(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_uFill> object = adoptRef(new DML_21_1_2_3_uFill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_uFill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_uFill::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_uFill", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_uFillTx

DML_21_1_2_3_uFillTx::~DML_21_1_2_3_uFillTx() = default;

Ref<OpenXMLBase> DML_21_1_2_3_uFillTx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_uFillTx(element));
}

Ref<DML_21_1_2_3_uFillTx> DML_21_1_2_3_uFillTx::ParseUFillTx(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_uFillTx> object = adoptRef(new DML_21_1_2_3_uFillTx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_uFillTx::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_uFillTx::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_uFillTx", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_uLnTx

DML_21_1_2_3_uLnTx::~DML_21_1_2_3_uLnTx() = default;

Ref<OpenXMLBase> DML_21_1_2_3_uLnTx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_uLnTx(element));
}

Ref<DML_21_1_2_3_uLnTx> DML_21_1_2_3_uLnTx::ParseULnTx(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_uLnTx> object = adoptRef(new DML_21_1_2_3_uLnTx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_uLnTx::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_uLnTx::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_uLnTx", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_3_uLn

DML_21_1_2_3_uLn::~DML_21_1_2_3_uLn() = default;

Ref<OpenXMLBase> DML_21_1_2_3_uLn::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_3_uLn(element));
}

Ref<DML_21_1_2_3_uLn> DML_21_1_2_3_uLn::ParseULn(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_3_uLn> object = adoptRef(new DML_21_1_2_3_uLn(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_3_uLn::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_3_uLn::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_3_uLn", &DML_21_1_3_LnBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lstStyle

DML_21_1_2_4_lstStyle::~DML_21_1_2_4_lstStyle() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lstStyle::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lstStyle(element));
}

Ref<DML_21_1_2_4_lstStyle> DML_21_1_2_4_lstStyle::ParseLstStyle(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lstStyle> object = adoptRef(new DML_21_1_2_4_lstStyle(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lstStyle::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lstStyle::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lstStyle", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lvl1pPr

DML_21_1_2_4_lvl1pPr::~DML_21_1_2_4_lvl1pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lvl1pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lvl1pPr(element));
}

Ref<DML_21_1_2_4_lvl1pPr> DML_21_1_2_4_lvl1pPr::ParseLvl1pPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lvl1pPr> object = adoptRef(new DML_21_1_2_4_lvl1pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lvl1pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lvl1pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lvl1pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lvl2pPr

DML_21_1_2_4_lvl2pPr::~DML_21_1_2_4_lvl2pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lvl2pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lvl2pPr(element));
}

Ref<DML_21_1_2_4_lvl2pPr> DML_21_1_2_4_lvl2pPr::ParseLvl2pPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lvl2pPr> object = adoptRef(new DML_21_1_2_4_lvl2pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lvl2pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lvl2pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lvl2pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lvl3pPr

DML_21_1_2_4_lvl3pPr::~DML_21_1_2_4_lvl3pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lvl3pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lvl3pPr(element));
}

Ref<DML_21_1_2_4_lvl3pPr> DML_21_1_2_4_lvl3pPr::ParseLvl3pPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lvl3pPr> object = adoptRef(new DML_21_1_2_4_lvl3pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lvl3pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lvl3pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lvl3pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lvl4pPr

DML_21_1_2_4_lvl4pPr::~DML_21_1_2_4_lvl4pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lvl4pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lvl4pPr(element));
}

Ref<DML_21_1_2_4_lvl4pPr> DML_21_1_2_4_lvl4pPr::ParseLvl4pPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lvl4pPr> object = adoptRef(new DML_21_1_2_4_lvl4pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lvl4pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lvl4pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lvl4pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lvl5pPr

DML_21_1_2_4_lvl5pPr::~DML_21_1_2_4_lvl5pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lvl5pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lvl5pPr(element));
}

Ref<DML_21_1_2_4_lvl5pPr> DML_21_1_2_4_lvl5pPr::ParseLvl5pPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lvl5pPr> object = adoptRef(new DML_21_1_2_4_lvl5pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lvl5pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lvl5pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lvl5pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lvl6pPr

DML_21_1_2_4_lvl6pPr::~DML_21_1_2_4_lvl6pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lvl6pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lvl6pPr(element));
}

Ref<DML_21_1_2_4_lvl6pPr> DML_21_1_2_4_lvl6pPr::ParseLvl6pPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lvl6pPr> object = adoptRef(new DML_21_1_2_4_lvl6pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lvl6pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lvl6pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lvl6pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lvl7pPr

DML_21_1_2_4_lvl7pPr::~DML_21_1_2_4_lvl7pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lvl7pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lvl7pPr(element));
}

Ref<DML_21_1_2_4_lvl7pPr> DML_21_1_2_4_lvl7pPr::ParseLvl7pPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lvl7pPr> object = adoptRef(new DML_21_1_2_4_lvl7pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lvl7pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lvl7pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lvl7pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lvl8pPr

DML_21_1_2_4_lvl8pPr::~DML_21_1_2_4_lvl8pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lvl8pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lvl8pPr(element));
}

Ref<DML_21_1_2_4_lvl8pPr> DML_21_1_2_4_lvl8pPr::ParseLvl8pPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lvl8pPr> object = adoptRef(new DML_21_1_2_4_lvl8pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lvl8pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lvl8pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lvl8pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_lvl9pPr

DML_21_1_2_4_lvl9pPr::~DML_21_1_2_4_lvl9pPr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_lvl9pPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_lvl9pPr(element));
}

Ref<DML_21_1_2_4_lvl9pPr> DML_21_1_2_4_lvl9pPr::ParseLvl9pPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_lvl9pPr> object = adoptRef(new DML_21_1_2_4_lvl9pPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_lvl9pPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_lvl9pPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_lvl9pPr", &DML_21_1_PPrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buAutoNum

DML_21_1_2_4_buAutoNum::~DML_21_1_2_4_buAutoNum() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buAutoNum::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buAutoNum(element));
}

Ref<DML_21_1_2_4_buAutoNum> DML_21_1_2_4_buAutoNum::ParseBuAutoNum(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buAutoNum> object = adoptRef(new DML_21_1_2_4_buAutoNum(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buAutoNum::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buAutoNum::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buAutoNum", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buBlip

DML_21_1_2_4_buBlip::~DML_21_1_2_4_buBlip() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buBlip::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buBlip(element));
}

Ref<DML_21_1_2_4_buBlip> DML_21_1_2_4_buBlip::ParseBuBlip(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buBlip> object = adoptRef(new DML_21_1_2_4_buBlip(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buBlip::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buBlip::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buBlip", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buChar

DML_21_1_2_4_buChar::~DML_21_1_2_4_buChar() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buChar::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buChar(element));
}

Ref<DML_21_1_2_4_buChar> DML_21_1_2_4_buChar::ParseBuChar(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buChar> object = adoptRef(new DML_21_1_2_4_buChar(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buChar::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buChar::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buChar", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buClrTx

DML_21_1_2_4_buClrTx::~DML_21_1_2_4_buClrTx() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buClrTx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buClrTx(element));
}

Ref<DML_21_1_2_4_buClrTx> DML_21_1_2_4_buClrTx::ParseBuClrTx(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buClrTx> object = adoptRef(new DML_21_1_2_4_buClrTx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buClrTx::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buClrTx::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buClrTx", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buFontTx

DML_21_1_2_4_buFontTx::~DML_21_1_2_4_buFontTx() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buFontTx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buFontTx(element));
}

Ref<DML_21_1_2_4_buFontTx> DML_21_1_2_4_buFontTx::ParseBuFontTx(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buFontTx> object = adoptRef(new DML_21_1_2_4_buFontTx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buFontTx::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buFontTx::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buFontTx", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buNone

DML_21_1_2_4_buNone::~DML_21_1_2_4_buNone() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buNone::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buNone(element));
}

Ref<DML_21_1_2_4_buNone> DML_21_1_2_4_buNone::ParseBuNone(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buNone> object = adoptRef(new DML_21_1_2_4_buNone(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buNone::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buNone::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buNone", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buSzPct

DML_21_1_2_4_buSzPct::~DML_21_1_2_4_buSzPct() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buSzPct::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buSzPct(element));
}

Ref<DML_21_1_2_4_buSzPct> DML_21_1_2_4_buSzPct::ParseBuSzPct(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buSzPct> object = adoptRef(new DML_21_1_2_4_buSzPct(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buSzPct::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buSzPct::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buSzPct", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buSzPts

DML_21_1_2_4_buSzPts::~DML_21_1_2_4_buSzPts() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buSzPts::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buSzPts(element));
}

Ref<DML_21_1_2_4_buSzPts> DML_21_1_2_4_buSzPts::ParseBuSzPts(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buSzPts> object = adoptRef(new DML_21_1_2_4_buSzPts(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buSzPts::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buSzPts::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buSzPts", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buSzTx

DML_21_1_2_4_buSzTx::~DML_21_1_2_4_buSzTx() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buSzTx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buSzTx(element));
}

Ref<DML_21_1_2_4_buSzTx> DML_21_1_2_4_buSzTx::ParseBuSzTx(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buSzTx> object = adoptRef(new DML_21_1_2_4_buSzTx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buSzTx::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buSzTx::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buSzTx", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buClr

DML_21_1_2_4_buClr::~DML_21_1_2_4_buClr() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buClr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buClr(element));
}

Ref<DML_21_1_2_4_buClr> DML_21_1_2_4_buClr::ParseBuClr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buClr> object = adoptRef(new DML_21_1_2_4_buClr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buClr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buClr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buClr", &DML_21_1_2_ClrBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_2_4_buFont

DML_21_1_2_4_buFont::~DML_21_1_2_4_buFont() = default;

Ref<OpenXMLBase> DML_21_1_2_4_buFont::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_2_4_buFont(element));
}

Ref<DML_21_1_2_4_buFont> DML_21_1_2_4_buFont::ParseBuFont(XMLTag* element, Object* context)
{
    Ref<DML_21_1_2_4_buFont> object = adoptRef(new DML_21_1_2_4_buFont(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_2_4_buFont::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_2_4_buFont::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_2_4_buFont", &DML_21_1_FontBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_tbl

DML_21_1_3_tbl::~DML_21_1_3_tbl() = default;

Ref<OpenXMLBase> DML_21_1_3_tbl::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_tbl(element));
}

Ref<DML_21_1_3_tbl> DML_21_1_3_tbl::ParseTbl(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_tbl> object = adoptRef(new DML_21_1_3_tbl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_1_3_tblChildren[] = {
    { u"tblGrid", &DML_21_1_3_tblGrid::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tbl&>(o).m_tblGrid = adoptRef(static_cast<DML_21_1_3_tblGrid*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tbl&>(o).m_tblGrid.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"tblPr", &DML_21_1_3_tblPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tbl&>(o).m_tblPr = adoptRef(static_cast<DML_21_1_3_tblPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tbl&>(o).m_tblPr.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"tr", &DML_21_1_3_tr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tbl&>(o).m_pTrs.push_back(adoptRef(static_cast<DML_21_1_3_tr*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_1_3_tbl&>(o).m_pTrs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_3_tbl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_tbl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_tbl", &DML_21_1_Base::ClassOf(), nullptr, 0,
        kDML_21_1_3_tblChildren, std::size(kDML_21_1_3_tblChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_tblPr

DML_21_1_3_tblPr::~DML_21_1_3_tblPr() = default;

Ref<OpenXMLBase> DML_21_1_3_tblPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_tblPr(element));
}

Ref<DML_21_1_3_tblPr> DML_21_1_3_tblPr::ParseTblPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_tblPr> object = adoptRef(new DML_21_1_3_tblPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_1_3_tblPrAttributes[] = {
    { u"bandCol", "bandCol", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tblPr::m_psBandCol) },
    { u"bandRow", "bandRow", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tblPr::m_psBandRow) },
    { u"firstCol", "firstCol", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tblPr::m_psFirstCol) },
    { u"firstRow", "firstRow", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tblPr::m_psFirstRow) },
    { u"lastCol", "lastCol", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tblPr::m_psLastCol) },
    { u"lastRow", "lastRow", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tblPr::m_psLastRow) },
    { u"rtl", "rtl", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tblPr::m_psRtl) },
};

static const DrawingMLChildField kDML_21_1_3_tblPrChildren[] = {
    { u"blipFill", &DML_20_1_8_blipFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_blipFill = adoptRef(static_cast<DML_20_1_8_blipFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_blipFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"effectDag", &DML_20_1_8_effectDag::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_effectDag = adoptRef(static_cast<DML_20_1_8_effectDag*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_effectDag.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"effectLst", &DML_20_1_8_effectLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_effectLst = adoptRef(static_cast<DML_20_1_8_effectLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_effectLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"gradFill", &DML_20_1_8_gradFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_gradFill = adoptRef(static_cast<DML_20_1_8_gradFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_gradFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"grpFill", &DML_20_1_8_grpFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_grpFill = adoptRef(static_cast<DML_20_1_8_grpFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_grpFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"noFill", &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_noFill = adoptRef(static_cast<DML_20_1_8_noFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_noFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"pattFill", &DML_20_1_8_pattFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_pattFill = adoptRef(static_cast<DML_20_1_8_pattFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_pattFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_solidFill = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_solidFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"tableStyle", &DML_21_1_3_tableStyle::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_tableStyle = adoptRef(static_cast<DML_21_1_3_tableStyle*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_tableStyle.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"tableStyleId", &DML_21_1_3_tableStyleId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblPr&>(o).m_tableStyleId
                = adoptRef(static_cast<DML_21_1_3_tableStyleId*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tblPr&>(o).m_tableStyleId.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_3_tblPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_tblPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_tblPr", &DML_21_1_Base::ClassOf(), kDML_21_1_3_tblPrAttributes,
        std::size(kDML_21_1_3_tblPrAttributes), kDML_21_1_3_tblPrChildren, std::size(kDML_21_1_3_tblPrChildren),
        nullptr, false };
    return kClass;
}

bool DML_21_1_3_tblPr::GetBandCol() const
{
    return OpenXMLHelper::BoolFromString(m_psBandCol.get());
}

bool DML_21_1_3_tblPr::GetBandRow() const
{
    return OpenXMLHelper::BoolFromString(m_psBandRow.get());
}

bool DML_21_1_3_tblPr::GetFirstCol() const
{
    return OpenXMLHelper::BoolFromString(m_psFirstCol.get());
}

bool DML_21_1_3_tblPr::GetFirstRow() const
{
    return OpenXMLHelper::BoolFromString(m_psFirstRow.get());
}

bool DML_21_1_3_tblPr::GetLastCol() const
{
    return OpenXMLHelper::BoolFromString(m_psLastCol.get());
}

bool DML_21_1_3_tblPr::GetLastRow() const
{
    return OpenXMLHelper::BoolFromString(m_psLastRow.get());
}

// ---- DML_21_1_3_tableStyle

DML_21_1_3_tableStyle::~DML_21_1_3_tableStyle() = default;

Ref<OpenXMLBase> DML_21_1_3_tableStyle::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_tableStyle(element));
}

Ref<DML_21_1_3_tableStyle> DML_21_1_3_tableStyle::ParseTableStyle(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_tableStyle> object = adoptRef(new DML_21_1_3_tableStyle(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_tableStyle::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_tableStyle::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_tableStyle", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_tableStyleId

DML_21_1_3_tableStyleId::~DML_21_1_3_tableStyleId() = default;

Ref<OpenXMLBase> DML_21_1_3_tableStyleId::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_tableStyleId(element));
}

Ref<DML_21_1_3_tableStyleId> DML_21_1_3_tableStyleId::ParseTableStyleId(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_tableStyleId> object = adoptRef(new DML_21_1_3_tableStyleId(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_tableStyleId::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_tableStyleId::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_tableStyleId", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

void DML_21_1_3_tableStyleId::Parse(Object* context)
{
    TextParse(*this, context);
}

// ---- DML_21_1_3_tblGrid

DML_21_1_3_tblGrid::~DML_21_1_3_tblGrid() = default;

Ref<OpenXMLBase> DML_21_1_3_tblGrid::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_tblGrid(element));
}

Ref<DML_21_1_3_tblGrid> DML_21_1_3_tblGrid::ParseTblGrid(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_tblGrid> object = adoptRef(new DML_21_1_3_tblGrid(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_1_3_tblGridChildren[] = {
    { u"gridCol", &DML_21_1_3_gridCol::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tblGrid&>(o).m_pGridCols.push_back(
                adoptRef(static_cast<DML_21_1_3_gridCol*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_1_3_tblGrid&>(o).m_pGridCols;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_3_tblGrid::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_tblGrid::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_tblGrid", &DML_21_1_Base::ClassOf(), nullptr, 0,
        kDML_21_1_3_tblGridChildren, std::size(kDML_21_1_3_tblGridChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_gridCol

DML_21_1_3_gridCol::~DML_21_1_3_gridCol() = default;

Ref<OpenXMLBase> DML_21_1_3_gridCol::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_gridCol(element));
}

Ref<DML_21_1_3_gridCol> DML_21_1_3_gridCol::ParseGridCol(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_gridCol> object = adoptRef(new DML_21_1_3_gridCol(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_1_3_gridColAttributes[] = {
    { u"w", "w", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_gridCol::m_psW) },
};

const DrawingMLClass& DML_21_1_3_gridCol::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_gridCol::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_gridCol", &DML_21_1_Base::ClassOf(), kDML_21_1_3_gridColAttributes,
        std::size(kDML_21_1_3_gridColAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_tr

DML_21_1_3_tr::~DML_21_1_3_tr() = default;

Ref<OpenXMLBase> DML_21_1_3_tr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_tr(element));
}

Ref<DML_21_1_3_tr> DML_21_1_3_tr::ParseTr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_tr> object = adoptRef(new DML_21_1_3_tr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_1_3_trAttributes[] = {
    { u"h", "h", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tr::m_psH) },
};

static const DrawingMLChildField kDML_21_1_3_trChildren[] = {
    { u"tc", &DML_21_1_3_tc::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tr&>(o).m_pTcs.push_back(adoptRef(static_cast<DML_21_1_3_tc*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_1_3_tr&>(o).m_pTcs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_3_tr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_tr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_tr", &DML_21_1_Base::ClassOf(), kDML_21_1_3_trAttributes,
        std::size(kDML_21_1_3_trAttributes), kDML_21_1_3_trChildren, std::size(kDML_21_1_3_trChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_3_tc

DML_21_1_3_tc::~DML_21_1_3_tc() = default;

Ref<OpenXMLBase> DML_21_1_3_tc::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_tc(element));
}

Ref<DML_21_1_3_tc> DML_21_1_3_tc::ParseTc(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_tc> object = adoptRef(new DML_21_1_3_tc(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_1_3_tcAttributes[] = {
    { u"gridSpan", "gridSpan", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tc::m_psGridSpan) },
    { u"hMerge", "hMerge", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tc::m_psHMerge) },
    { u"id", "id", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tc::m_psId) },
    { u"rowSpan", "rowSpan", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tc::m_psRowSpan) },
    { u"vMerge", "vMerge", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tc::m_psVMerge) },
};

static const DrawingMLChildField kDML_21_1_3_tcChildren[] = {
    { u"tcPr", &DML_21_1_3_tcPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tc&>(o).m_tcPr = adoptRef(static_cast<DML_21_1_3_tcPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tc&>(o).m_tcPr.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"txBody", &DML_20_1_2_2_txBody::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tc&>(o).m_txBody = adoptRef(static_cast<DML_20_1_2_2_txBody*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tc&>(o).m_txBody.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_3_tc::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_tc::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_tc", &DML_21_1_Base::ClassOf(), kDML_21_1_3_tcAttributes,
        std::size(kDML_21_1_3_tcAttributes), kDML_21_1_3_tcChildren, std::size(kDML_21_1_3_tcChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_3_tcPr

DML_21_1_3_tcPr::~DML_21_1_3_tcPr() = default;

Ref<OpenXMLBase> DML_21_1_3_tcPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_tcPr(element));
}

Ref<DML_21_1_3_tcPr> DML_21_1_3_tcPr::ParseTcPr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_tcPr> object = adoptRef(new DML_21_1_3_tcPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_1_3_tcPrAttributes[] = {
    { u"anchor", "anchor", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tcPr::m_psAnchor) },
    { u"anchorCtr", "anchorCtr", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tcPr::m_psAnchorCtr) },
    { u"horzOverflow", "horzOverflow", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tcPr::m_psHorzOverflow) },
    { u"marB", "marB", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tcPr::m_psMarB) },
    { u"marL", "marL", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tcPr::m_psMarL) },
    { u"marR", "marR", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tcPr::m_psMarR) },
    { u"marT", "marT", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tcPr::m_psMarT) },
    { u"vert", "vert", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_1_3_tcPr::m_psVert) },
};

static const DrawingMLChildField kDML_21_1_3_tcPrChildren[] = {
    { u"blipFill", &DML_20_1_8_blipFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_blipFill = adoptRef(static_cast<DML_20_1_8_blipFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_blipFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"cell3D", &DML_21_1_3_cell3D::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_cell3D = adoptRef(static_cast<DML_21_1_3_cell3D*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_cell3D.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"gradFill", &DML_20_1_8_gradFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_gradFill = adoptRef(static_cast<DML_20_1_8_gradFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_gradFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"grpFill", &DML_20_1_8_grpFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_grpFill = adoptRef(static_cast<DML_20_1_8_grpFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_grpFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"headers", &DML_21_1_3_headers::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_headers = adoptRef(static_cast<DML_21_1_3_headers*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_headers.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"lnB", &DML_21_1_3_lnB::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_lnB = adoptRef(static_cast<DML_21_1_3_lnB*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_lnB.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"lnBlToTr", &DML_21_1_3_lnBlToTr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_lnBlToTr = adoptRef(static_cast<DML_21_1_3_lnBlToTr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_lnBlToTr.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"lnL", &DML_21_1_3_lnL::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_lnL = adoptRef(static_cast<DML_21_1_3_lnL*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_lnL.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"lnR", &DML_21_1_3_lnR::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_lnR = adoptRef(static_cast<DML_21_1_3_lnR*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_lnR.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"lnT", &DML_21_1_3_lnT::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_lnT = adoptRef(static_cast<DML_21_1_3_lnT*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_lnT.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"lnTlToBr", &DML_21_1_3_lnTlToBr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_lnTlToBr = adoptRef(static_cast<DML_21_1_3_lnTlToBr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_lnTlToBr.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"noFill", &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_noFill = adoptRef(static_cast<DML_20_1_8_noFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_noFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"pattFill", &DML_20_1_8_pattFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_pattFill = adoptRef(static_cast<DML_20_1_8_pattFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_pattFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_1_3_tcPr&>(o).m_solidFill = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_1_3_tcPr&>(o).m_solidFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_1_3_tcPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_tcPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_tcPr", &DML_21_1_Base::ClassOf(), kDML_21_1_3_tcPrAttributes,
        std::size(kDML_21_1_3_tcPrAttributes), kDML_21_1_3_tcPrChildren, std::size(kDML_21_1_3_tcPrChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_21_1_3_cell3D

DML_21_1_3_cell3D::~DML_21_1_3_cell3D() = default;

Ref<OpenXMLBase> DML_21_1_3_cell3D::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_cell3D(element));
}

Ref<DML_21_1_3_cell3D> DML_21_1_3_cell3D::ParseCell3D(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_cell3D> object = adoptRef(new DML_21_1_3_cell3D(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_cell3D::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_cell3D::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_cell3D", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_headers

DML_21_1_3_headers::~DML_21_1_3_headers() = default;

Ref<OpenXMLBase> DML_21_1_3_headers::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_headers(element));
}

Ref<DML_21_1_3_headers> DML_21_1_3_headers::ParseHeaders(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_headers> object = adoptRef(new DML_21_1_3_headers(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_headers::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_headers::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_headers", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_header

DML_21_1_3_header::~DML_21_1_3_header() = default;

Ref<OpenXMLBase> DML_21_1_3_header::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_header(element));
}

Ref<DML_21_1_3_header> DML_21_1_3_header::ParseHeader(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_header> object = adoptRef(new DML_21_1_3_header(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_header::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_header::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_header", &DML_21_1_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_lnL

DML_21_1_3_lnL::~DML_21_1_3_lnL() = default;

Ref<OpenXMLBase> DML_21_1_3_lnL::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_lnL(element));
}

Ref<DML_21_1_3_lnL> DML_21_1_3_lnL::ParseLnL(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_lnL> object = adoptRef(new DML_21_1_3_lnL(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_lnL::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_lnL::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_lnL", &DML_21_1_3_LnBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_lnR

DML_21_1_3_lnR::~DML_21_1_3_lnR() = default;

Ref<OpenXMLBase> DML_21_1_3_lnR::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_lnR(element));
}

Ref<DML_21_1_3_lnR> DML_21_1_3_lnR::ParseLnR(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_lnR> object = adoptRef(new DML_21_1_3_lnR(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_lnR::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_lnR::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_lnR", &DML_21_1_3_LnBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_lnT

DML_21_1_3_lnT::~DML_21_1_3_lnT() = default;

Ref<OpenXMLBase> DML_21_1_3_lnT::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_lnT(element));
}

Ref<DML_21_1_3_lnT> DML_21_1_3_lnT::ParseLnT(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_lnT> object = adoptRef(new DML_21_1_3_lnT(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_lnT::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_lnT::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_lnT", &DML_21_1_3_LnBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_lnB

DML_21_1_3_lnB::~DML_21_1_3_lnB() = default;

Ref<OpenXMLBase> DML_21_1_3_lnB::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_lnB(element));
}

Ref<DML_21_1_3_lnB> DML_21_1_3_lnB::ParseLnB(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_lnB> object = adoptRef(new DML_21_1_3_lnB(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_lnB::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_lnB::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_lnB", &DML_21_1_3_LnBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_lnTlToBr

DML_21_1_3_lnTlToBr::~DML_21_1_3_lnTlToBr() = default;

Ref<OpenXMLBase> DML_21_1_3_lnTlToBr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_lnTlToBr(element));
}

Ref<DML_21_1_3_lnTlToBr> DML_21_1_3_lnTlToBr::ParseLnTlToBr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_lnTlToBr> object = adoptRef(new DML_21_1_3_lnTlToBr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_lnTlToBr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_lnTlToBr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_lnTlToBr", &DML_21_1_3_LnBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_1_3_lnBlToTr

DML_21_1_3_lnBlToTr::~DML_21_1_3_lnBlToTr() = default;

Ref<OpenXMLBase> DML_21_1_3_lnBlToTr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_1_3_lnBlToTr(element));
}

Ref<DML_21_1_3_lnBlToTr> DML_21_1_3_lnBlToTr::ParseLnBlToTr(XMLTag* element, Object* context)
{
    Ref<DML_21_1_3_lnBlToTr> object = adoptRef(new DML_21_1_3_lnBlToTr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_1_3_lnBlToTr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_1_3_lnBlToTr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_1_3_lnBlToTr", &DML_21_1_3_LnBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

} // namespace kelmo
