#include "Engine/OpenXML/OpenXML_21_4.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
#include "Engine/OpenXML/OpenXML_20_1_Hooks.h"

#include <iterator>

namespace kelmo {

// ---- DML_21_4_extLst

DML_21_4_extLst::~DML_21_4_extLst() = default;

Ref<OpenXMLBase> DML_21_4_extLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_extLst(element));
}

Ref<DML_21_4_extLst> DML_21_4_extLst::ParseExtLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_extLst> object = adoptRef(new DML_21_4_extLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_extLstChildren[] = {
    { u"ext", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_extLst&>(o).m_pExts.push_back(adoptRef(static_cast<OpenXMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_extLst&>(o).m_pExts;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, true },
};

const DrawingMLClass& DML_21_4_extLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_extLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_extLst", nullptr, nullptr, 0, kDML_21_4_extLstChildren,
        std::size(kDML_21_4_extLstChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_cat

DML_21_4_cat::~DML_21_4_cat() = default;

Ref<OpenXMLBase> DML_21_4_cat::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_cat(element));
}

Ref<DML_21_4_cat> DML_21_4_cat::ParseCat(XMLTag* element, Object* context)
{
    Ref<DML_21_4_cat> object = adoptRef(new DML_21_4_cat(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_catAttributes[] = {
    { u"pri", "pri", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cat::m_psPri) },
    { u"type", "type", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cat::m_psType) },
};

const DrawingMLClass& DML_21_4_cat::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_cat::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_cat", nullptr, kDML_21_4_catAttributes,
        std::size(kDML_21_4_catAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_catLst

DML_21_4_catLst::~DML_21_4_catLst() = default;

Ref<OpenXMLBase> DML_21_4_catLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_catLst(element));
}

Ref<DML_21_4_catLst> DML_21_4_catLst::ParseCatLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_catLst> object = adoptRef(new DML_21_4_catLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_catLstChildren[] = {
    { u"cat", &DML_21_4_cat::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_catLst&>(o).m_pCats.push_back(adoptRef(static_cast<DML_21_4_cat*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_catLst&>(o).m_pCats;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_catLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_catLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_catLst", nullptr, nullptr, 0, kDML_21_4_catLstChildren,
        std::size(kDML_21_4_catLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_desc

DML_21_4_desc::~DML_21_4_desc() = default;

Ref<OpenXMLBase> DML_21_4_desc::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_desc(element));
}

Ref<DML_21_4_desc> DML_21_4_desc::ParseDesc(XMLTag* element, Object* context)
{
    Ref<DML_21_4_desc> object = adoptRef(new DML_21_4_desc(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_descAttributes[] = {
    { u"lang", "lang", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_desc::m_psLang) },
    { u"val", "val", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_desc::m_psVal) },
};

const DrawingMLClass& DML_21_4_desc::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_desc::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_desc", nullptr, kDML_21_4_descAttributes,
        std::size(kDML_21_4_descAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_title

DML_21_4_title::~DML_21_4_title() = default;

Ref<OpenXMLBase> DML_21_4_title::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_title(element));
}

Ref<DML_21_4_title> DML_21_4_title::ParseTitle(XMLTag* element, Object* context)
{
    Ref<DML_21_4_title> object = adoptRef(new DML_21_4_title(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_titleAttributes[] = {
    { u"lang", "lang", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_title::m_psLang) },
    { u"val", "val", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_title::m_psVal) },
};

const DrawingMLClass& DML_21_4_title::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_title::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_title", nullptr, kDML_21_4_titleAttributes,
        std::size(kDML_21_4_titleAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_style

DML_21_4_style::~DML_21_4_style() = default;

Ref<OpenXMLBase> DML_21_4_style::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_style(element));
}

Ref<DML_21_4_style> DML_21_4_style::ParseStyle(XMLTag* element, Object* context)
{
    Ref<DML_21_4_style> object = adoptRef(new DML_21_4_style(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_styleChildren[] = {
    { u"effectRef", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_style&>(o).m_effectRef = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_style&>(o).m_effectRef.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"fillRef", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_style&>(o).m_fillRef = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_style&>(o).m_fillRef.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"fontRef", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_style&>(o).m_fontRef = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_style&>(o).m_fontRef.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"lnRef", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_style&>(o).m_lnRef = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_style&>(o).m_lnRef.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
};

const DrawingMLClass& DML_21_4_style::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_style::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_style", nullptr, nullptr, 0, kDML_21_4_styleChildren,
        std::size(kDML_21_4_styleChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_6_Base

DML_21_4_6_Base::~DML_21_4_6_Base() = default;

static const DrawingMLAttributeField kDML_21_4_6_BaseAttributes[] = {
    { u"val", "val", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_6_Base::m_psVal) },
};

const DrawingMLClass& DML_21_4_6_Base::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_6_Base::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_6_Base", nullptr, kDML_21_4_6_BaseAttributes,
        std::size(kDML_21_4_6_BaseAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_animLvl

DML_21_4_animLvl::~DML_21_4_animLvl() = default;

Ref<OpenXMLBase> DML_21_4_animLvl::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_animLvl(element));
}

Ref<DML_21_4_animLvl> DML_21_4_animLvl::ParseAnimLvl(XMLTag* element, Object* context)
{
    Ref<DML_21_4_animLvl> object = adoptRef(new DML_21_4_animLvl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_animLvl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_animLvl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_animLvl", &DML_21_4_6_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_animOne

DML_21_4_animOne::~DML_21_4_animOne() = default;

Ref<OpenXMLBase> DML_21_4_animOne::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_animOne(element));
}

Ref<DML_21_4_animOne> DML_21_4_animOne::ParseAnimOne(XMLTag* element, Object* context)
{
    Ref<DML_21_4_animOne> object = adoptRef(new DML_21_4_animOne(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_animOne::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_animOne::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_animOne", &DML_21_4_6_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_bulletEnabled

DML_21_4_bulletEnabled::~DML_21_4_bulletEnabled() = default;

Ref<OpenXMLBase> DML_21_4_bulletEnabled::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_bulletEnabled(element));
}

Ref<DML_21_4_bulletEnabled> DML_21_4_bulletEnabled::ParseBulletEnabled(XMLTag* element, Object* context)
{
    Ref<DML_21_4_bulletEnabled> object = adoptRef(new DML_21_4_bulletEnabled(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_bulletEnabled::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_bulletEnabled::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_bulletEnabled", &DML_21_4_6_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_chMax

DML_21_4_chMax::~DML_21_4_chMax() = default;

Ref<OpenXMLBase> DML_21_4_chMax::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_chMax(element));
}

Ref<DML_21_4_chMax> DML_21_4_chMax::ParseChMax(XMLTag* element, Object* context)
{
    Ref<DML_21_4_chMax> object = adoptRef(new DML_21_4_chMax(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_chMax::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_chMax::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_chMax", &DML_21_4_6_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_21_4_chPref

DML_21_4_chPref::~DML_21_4_chPref() = default;

Ref<OpenXMLBase> DML_21_4_chPref::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_chPref(element));
}

Ref<DML_21_4_chPref> DML_21_4_chPref::ParseChPref(XMLTag* element, Object* context)
{
    Ref<DML_21_4_chPref> object = adoptRef(new DML_21_4_chPref(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_chPref::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_chPref::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_chPref", &DML_21_4_6_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_dir

DML_21_4_dir::~DML_21_4_dir() = default;

Ref<OpenXMLBase> DML_21_4_dir::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_dir(element));
}

Ref<DML_21_4_dir> DML_21_4_dir::ParseDir(XMLTag* element, Object* context)
{
    Ref<DML_21_4_dir> object = adoptRef(new DML_21_4_dir(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_dir::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_dir::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_dir", &DML_21_4_6_Base::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        false };
    return kClass;
}

// ---- DML_21_4_hierBranch

DML_21_4_hierBranch::~DML_21_4_hierBranch() = default;

Ref<OpenXMLBase> DML_21_4_hierBranch::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_hierBranch(element));
}

Ref<DML_21_4_hierBranch> DML_21_4_hierBranch::ParseHierBranch(XMLTag* element, Object* context)
{
    Ref<DML_21_4_hierBranch> object = adoptRef(new DML_21_4_hierBranch(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_hierBranch::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_hierBranch::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_hierBranch", &DML_21_4_6_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_orgChart

DML_21_4_orgChart::~DML_21_4_orgChart() = default;

Ref<OpenXMLBase> DML_21_4_orgChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_orgChart(element));
}

Ref<DML_21_4_orgChart> DML_21_4_orgChart::ParseOrgChart(XMLTag* element, Object* context)
{
    Ref<DML_21_4_orgChart> object = adoptRef(new DML_21_4_orgChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_orgChart::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_orgChart::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_orgChart", &DML_21_4_6_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_resizeHandles

DML_21_4_resizeHandles::~DML_21_4_resizeHandles() = default;

Ref<OpenXMLBase> DML_21_4_resizeHandles::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_resizeHandles(element));
}

Ref<DML_21_4_resizeHandles> DML_21_4_resizeHandles::ParseResizeHandles(XMLTag* element, Object* context)
{
    Ref<DML_21_4_resizeHandles> object = adoptRef(new DML_21_4_resizeHandles(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_resizeHandlesAttributes[] = {
    { u"val", "val", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_resizeHandles::m_psVal) },
};

const DrawingMLClass& DML_21_4_resizeHandles::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_resizeHandles::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_resizeHandles", nullptr, kDML_21_4_resizeHandlesAttributes,
        std::size(kDML_21_4_resizeHandlesAttributes), nullptr, 0, nullptr, true };
    return kClass;
}

// ---- DML_21_4_presLayoutVars

DML_21_4_presLayoutVars::~DML_21_4_presLayoutVars() = default;

Ref<OpenXMLBase> DML_21_4_presLayoutVars::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_presLayoutVars(element));
}

Ref<DML_21_4_presLayoutVars> DML_21_4_presLayoutVars::ParsePresLayoutVars(XMLTag* element, Object* context)
{
    Ref<DML_21_4_presLayoutVars> object = adoptRef(new DML_21_4_presLayoutVars(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_presLayoutVarsChildren[] = {
    { u"animLvl", &DML_21_4_animLvl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presLayoutVars&>(o).m_animLvl = adoptRef(static_cast<DML_21_4_animLvl*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presLayoutVars&>(o).m_animLvl.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"animOne", &DML_21_4_animOne::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presLayoutVars&>(o).m_animOne = adoptRef(static_cast<DML_21_4_animOne*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presLayoutVars&>(o).m_animOne.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"bulletEnabled", &DML_21_4_bulletEnabled::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presLayoutVars&>(o).m_bulletEnabled
                = adoptRef(static_cast<DML_21_4_bulletEnabled*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presLayoutVars&>(o).m_bulletEnabled.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"chMax", &DML_21_4_chMax::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presLayoutVars&>(o).m_chMax = adoptRef(static_cast<DML_21_4_chMax*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presLayoutVars&>(o).m_chMax.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"chPref", &DML_21_4_chPref::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presLayoutVars&>(o).m_chPref = adoptRef(static_cast<DML_21_4_chPref*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presLayoutVars&>(o).m_chPref.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"dir", &DML_21_4_dir::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presLayoutVars&>(o).m_dir = adoptRef(static_cast<DML_21_4_dir*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presLayoutVars&>(o).m_dir.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"hierBranch", &DML_21_4_hierBranch::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presLayoutVars&>(o).m_hierBranch
                = adoptRef(static_cast<DML_21_4_hierBranch*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presLayoutVars&>(o).m_hierBranch.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"orgChart", &DML_21_4_orgChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presLayoutVars&>(o).m_orgChart
                = adoptRef(static_cast<DML_21_4_orgChart*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presLayoutVars&>(o).m_orgChart.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"resizeHandles", &DML_21_4_resizeHandles::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presLayoutVars&>(o).m_resizeHandles
                = adoptRef(static_cast<DML_21_4_resizeHandles*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presLayoutVars&>(o).m_resizeHandles.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_presLayoutVars::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_presLayoutVars::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_presLayoutVars", nullptr, nullptr, 0,
        kDML_21_4_presLayoutVarsChildren, std::size(kDML_21_4_presLayoutVarsChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_spPr

DML_21_4_spPr::~DML_21_4_spPr() = default;

Ref<OpenXMLBase> DML_21_4_spPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_spPr(element));
}

Ref<DML_21_4_spPr> DML_21_4_spPr::ParseSpPr(XMLTag* element, Object* context)
{
    Ref<DML_21_4_spPr> object = adoptRef(new DML_21_4_spPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_spPrAttributes[] = {
    { u"bwMode", "bwMode", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_spPr::m_psBwMode) },
};

static const DrawingMLChildField kDML_21_4_spPrChildren[] = {
    { u"blipFill", &DML_20_1_8_blipFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_blipFill = adoptRef(static_cast<DML_20_1_8_blipFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_blipFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"custGeom", &DML_20_1_9_custGeom::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_custGeom = adoptRef(static_cast<DML_20_1_9_custGeom*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_custGeom.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"effectDag", &DML_20_1_8_effectDag::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_effectDag = adoptRef(static_cast<DML_20_1_8_effectDag*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_effectDag.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"effectLst", &DML_20_1_8_effectLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_effectLst = adoptRef(static_cast<DML_20_1_8_effectLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_effectLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"gradFill", &DML_20_1_8_gradFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_gradFill = adoptRef(static_cast<DML_20_1_8_gradFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_gradFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"grpFill", &DML_20_1_8_grpFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_grpFill = adoptRef(static_cast<DML_20_1_8_grpFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_grpFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"ln", &DML_20_1_2_2_ln::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_ln = adoptRef(static_cast<DML_20_1_2_2_ln*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_ln.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"noFill", &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_noFill = adoptRef(static_cast<DML_20_1_8_noFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_noFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"pattFill", &DML_20_1_8_pattFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_pattFill = adoptRef(static_cast<DML_20_1_8_pattFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_pattFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"prstGeom", &DML_20_1_9_prstGeom::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_prstGeom = adoptRef(static_cast<DML_20_1_9_prstGeom*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_prstGeom.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"scene3d", &DML_20_1_4_1_scene3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_scene3d = adoptRef(static_cast<DML_20_1_4_1_scene3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_scene3d.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_solidFill = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_solidFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"sp3d", &DML_20_1_5_sp3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_sp3d = adoptRef(static_cast<DML_20_1_5_sp3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_sp3d.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"xfrm", &DML_20_1_7_6_xfrm::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_spPr&>(o).m_xfrm = adoptRef(static_cast<DML_20_1_7_6_xfrm*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_spPr&>(o).m_xfrm.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_4_spPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_spPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_spPr", nullptr, kDML_21_4_spPrAttributes,
        std::size(kDML_21_4_spPrAttributes), kDML_21_4_spPrChildren, std::size(kDML_21_4_spPrChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_t

DML_21_4_t::~DML_21_4_t() = default;

Ref<OpenXMLBase> DML_21_4_t::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_t(element));
}

Ref<DML_21_4_t> DML_21_4_t::ParseT(XMLTag* element, Object* context)
{
    Ref<DML_21_4_t> object = adoptRef(new DML_21_4_t(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_tChildren[] = {
    { u"bodyPr", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_t&>(o).m_bodyPr = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_t&>(o).m_bodyPr.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"lstStyle", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_t&>(o).m_lstStyle = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_t&>(o).m_lstStyle.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"p", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_t&>(o).m_pPs.push_back(adoptRef(static_cast<OpenXMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_t&>(o).m_pPs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, true },
};

const DrawingMLClass& DML_21_4_t::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_t::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_t", nullptr, nullptr, 0, kDML_21_4_tChildren,
        std::size(kDML_21_4_tChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_prSet

DML_21_4_prSet::~DML_21_4_prSet() = default;

Ref<OpenXMLBase> DML_21_4_prSet::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_prSet(element));
}

Ref<DML_21_4_prSet> DML_21_4_prSet::ParsePrSet(XMLTag* element, Object* context)
{
    Ref<DML_21_4_prSet> object = adoptRef(new DML_21_4_prSet(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_prSetAttributes[] = {
    { u"coherent3DOff", "coherent3DOff", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCoherent3DOff) },
    { u"csCatId", "csCatId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCsCatId) },
    { u"csTypeId", "csTypeId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCsTypeId) },
    { u"custAng", "custAng", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustAng) },
    { u"custFlipHor", "custFlipHor", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustFlipHor) },
    { u"custFlipVert", "custFlipVert", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustFlipVert) },
    { u"custLinFactNeighborX", "custLinFactNeighborX", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustLinFactNeighborX) },
    { u"custLinFactNeighborY", "custLinFactNeighborY", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustLinFactNeighborY) },
    { u"custLinFactX", "custLinFactX", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustLinFactX) },
    { u"custLinFactY", "custLinFactY", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustLinFactY) },
    { u"custRadScaleInc", "custRadScaleInc", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustRadScaleInc) },
    { u"custRadScaleRad", "custRadScaleRad", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustRadScaleRad) },
    { u"custScaleX", "custScaleX", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustScaleX) },
    { u"custScaleY", "custScaleY", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustScaleY) },
    { u"custSzX", "custSzX", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustSzX) },
    { u"custSzY", "custSzY", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustSzY) },
    { u"custT", "custT", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psCustT) },
    { u"loCatId", "loCatId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psLoCatId) },
    { u"loTypeId", "loTypeId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psLoTypeId) },
    { u"phldr", "phldr", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psPhldr) },
    { u"phldrT", "phldrT", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psPhldrT) },
    { u"presAssocID", "presAssocID", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psPresAssocID) },
    { u"presName", "presName", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psPresName) },
    { u"presStyleCnt", "presStyleCnt", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psPresStyleCnt) },
    { u"presStyleIdx", "presStyleIdx", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psPresStyleIdx) },
    { u"presStyleLbl", "presStyleLbl", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psPresStyleLbl) },
    { u"qsCatId", "qsCatId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psQsCatId) },
    { u"qsTypeId", "qsTypeId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_prSet::m_psQsTypeId) },
};

static const DrawingMLChildField kDML_21_4_prSetChildren[] = {
    { u"presLayoutVars", &DML_21_4_presLayoutVars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_prSet&>(o).m_presLayoutVars
                = adoptRef(static_cast<DML_21_4_presLayoutVars*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_prSet&>(o).m_presLayoutVars.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"style", &DML_21_4_style::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_prSet&>(o).m_style = adoptRef(static_cast<DML_21_4_style*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_prSet&>(o).m_style.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_prSet::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_prSet::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_prSet", nullptr, kDML_21_4_prSetAttributes,
        std::size(kDML_21_4_prSetAttributes), kDML_21_4_prSetChildren, std::size(kDML_21_4_prSetChildren), nullptr,
        true };
    return kClass;
}

// ---- DML_21_4_pt

DML_21_4_pt::~DML_21_4_pt() = default;

Ref<OpenXMLBase> DML_21_4_pt::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_pt(element));
}

Ref<DML_21_4_pt> DML_21_4_pt::ParsePt(XMLTag* element, Object* context)
{
    Ref<DML_21_4_pt> object = adoptRef(new DML_21_4_pt(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_ptAttributes[] = {
    { u"cxnId", "cxnId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_pt::m_psCxnId) },
    { u"modelId", "modelId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_pt::m_psModelId) },
    { u"type", "type", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_pt::m_psType) },
};

static const DrawingMLChildField kDML_21_4_ptChildren[] = {
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_pt&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_pt&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"prSet", &DML_21_4_prSet::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_pt&>(o).m_prSet = adoptRef(static_cast<DML_21_4_prSet*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_pt&>(o).m_prSet.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"spPr", &DML_21_4_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_pt&>(o).m_spPr = adoptRef(static_cast<DML_21_4_spPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_pt&>(o).m_spPr.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"t", &DML_21_4_t::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_pt&>(o).m_t = adoptRef(static_cast<DML_21_4_t*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_pt&>(o).m_t.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_pt::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_pt::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_pt", nullptr, kDML_21_4_ptAttributes,
        std::size(kDML_21_4_ptAttributes), kDML_21_4_ptChildren, std::size(kDML_21_4_ptChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_ptLst

DML_21_4_ptLst::~DML_21_4_ptLst() = default;

Ref<OpenXMLBase> DML_21_4_ptLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_ptLst(element));
}

Ref<DML_21_4_ptLst> DML_21_4_ptLst::ParsePtLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_ptLst> object = adoptRef(new DML_21_4_ptLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_ptLstChildren[] = {
    { u"pt", &DML_21_4_pt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_ptLst&>(o).m_pPts.push_back(adoptRef(static_cast<DML_21_4_pt*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_ptLst&>(o).m_pPts;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_ptLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_ptLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_ptLst", nullptr, nullptr, 0, kDML_21_4_ptLstChildren,
        std::size(kDML_21_4_ptLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_cxn

DML_21_4_cxn::~DML_21_4_cxn() = default;

Ref<OpenXMLBase> DML_21_4_cxn::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_cxn(element));
}

Ref<DML_21_4_cxn> DML_21_4_cxn::ParseCxn(XMLTag* element, Object* context)
{
    Ref<DML_21_4_cxn> object = adoptRef(new DML_21_4_cxn(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_cxnAttributes[] = {
    { u"destId", "destId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cxn::m_psDestId) },
    { u"destOrd", "destOrd", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cxn::m_psDestOrd) },
    { u"modelId", "modelId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cxn::m_psModelId) },
    { u"parTransId", "parTransId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cxn::m_psParTransId) },
    { u"presId", "presId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cxn::m_psPresId) },
    { u"sibTransId", "sibTransId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cxn::m_psSibTransId) },
    { u"srcId", "srcId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cxn::m_psSrcId) },
    { u"srcOrd", "srcOrd", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cxn::m_psSrcOrd) },
    { u"type", "type", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_cxn::m_psType) },
};

static const DrawingMLChildField kDML_21_4_cxnChildren[] = {
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_cxn&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_cxn&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_cxn::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_cxn::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_cxn", nullptr, kDML_21_4_cxnAttributes,
        std::size(kDML_21_4_cxnAttributes), kDML_21_4_cxnChildren, std::size(kDML_21_4_cxnChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_cxnLst

DML_21_4_cxnLst::~DML_21_4_cxnLst() = default;

Ref<OpenXMLBase> DML_21_4_cxnLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_cxnLst(element));
}

Ref<DML_21_4_cxnLst> DML_21_4_cxnLst::ParseCxnLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_cxnLst> object = adoptRef(new DML_21_4_cxnLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_cxnLstChildren[] = {
    { u"cxn", &DML_21_4_cxn::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_cxnLst&>(o).m_pCxns.push_back(adoptRef(static_cast<DML_21_4_cxn*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_cxnLst&>(o).m_pCxns;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_cxnLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_cxnLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_cxnLst", nullptr, nullptr, 0, kDML_21_4_cxnLstChildren,
        std::size(kDML_21_4_cxnLstChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_bg

DML_21_4_bg::~DML_21_4_bg() = default;

Ref<OpenXMLBase> DML_21_4_bg::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_bg(element));
}

Ref<DML_21_4_bg> DML_21_4_bg::ParseBg(XMLTag* element, Object* context)
{
    Ref<DML_21_4_bg> object = adoptRef(new DML_21_4_bg(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_bgChildren[] = {
    { u"blipFill", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_bg&>(o).m_blipFill = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_bg&>(o).m_blipFill.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"effectDag", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_bg&>(o).m_effectDag = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_bg&>(o).m_effectDag.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"effectLst", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_bg&>(o).m_effectLst = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_bg&>(o).m_effectLst.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"gradFill", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_bg&>(o).m_gradFill = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_bg&>(o).m_gradFill.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"grpFill", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_bg&>(o).m_grpFill = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_bg&>(o).m_grpFill.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"noFill", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_bg&>(o).m_noFill = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_bg&>(o).m_noFill.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"pattFill", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_bg&>(o).m_pattFill = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_bg&>(o).m_pattFill.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_bg&>(o).m_solidFill = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_bg&>(o).m_solidFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& DML_21_4_bg::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_bg::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_bg", nullptr, nullptr, 0, kDML_21_4_bgChildren,
        std::size(kDML_21_4_bgChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_whole

DML_21_4_whole::~DML_21_4_whole() = default;

Ref<OpenXMLBase> DML_21_4_whole::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_whole(element));
}

Ref<DML_21_4_whole> DML_21_4_whole::ParseWhole(XMLTag* element, Object* context)
{
    Ref<DML_21_4_whole> object = adoptRef(new DML_21_4_whole(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_wholeChildren[] = {
    { u"effectDag", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_whole&>(o).m_effectDag = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_whole&>(o).m_effectDag.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"effectLst", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_whole&>(o).m_effectLst = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_whole&>(o).m_effectLst.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"ln", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_whole&>(o).m_ln = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_whole&>(o).m_ln.get();
        },
        DrawingMLVocabulary::kDiagram, true },
};

const DrawingMLClass& DML_21_4_whole::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_whole::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_whole", nullptr, nullptr, 0, kDML_21_4_wholeChildren,
        std::size(kDML_21_4_wholeChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_dataModel

DML_21_4_dataModel::~DML_21_4_dataModel() = default;

Ref<OpenXMLBase> DML_21_4_dataModel::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_dataModel(element));
}

Ref<DML_21_4_dataModel> DML_21_4_dataModel::ParseDataModel(XMLTag* element, Object* context)
{
    Ref<DML_21_4_dataModel> object = adoptRef(new DML_21_4_dataModel(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

RefPtr<DML_21_4_dataModel> DML_21_4_dataModel::ParseDataModelDocument(XMLDocument* document, Object* context)
{
    if (!document)
        return nullptr;
    Ref<DML_21_4_dataModel> object = adoptRef(new DML_21_4_dataModel(document->GetRootTag()));
    object->m_pXMLDocument = document;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_dataModelChildren[] = {
    { u"bg", &DML_21_4_bg::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_dataModel&>(o).m_bg = adoptRef(static_cast<DML_21_4_bg*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_dataModel&>(o).m_bg.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"cxnLst", &DML_21_4_cxnLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_dataModel&>(o).m_cxnLst = adoptRef(static_cast<DML_21_4_cxnLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_dataModel&>(o).m_cxnLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_dataModel&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_dataModel&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"ptLst", &DML_21_4_ptLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_dataModel&>(o).m_ptLst = adoptRef(static_cast<DML_21_4_ptLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_dataModel&>(o).m_ptLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"whole", &DML_21_4_whole::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_dataModel&>(o).m_whole = adoptRef(static_cast<DML_21_4_whole*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_dataModel&>(o).m_whole.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_dataModel::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_dataModel::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_dataModel", nullptr, nullptr, 0, kDML_21_4_dataModelChildren,
        std::size(kDML_21_4_dataModelChildren), nullptr, true };
    return kClass;
}

// ---- DML_21_4_clrData

DML_21_4_clrData::~DML_21_4_clrData() = default;

Ref<OpenXMLBase> DML_21_4_clrData::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_clrData(element));
}

Ref<DML_21_4_clrData> DML_21_4_clrData::ParseClrData(XMLTag* element, Object* context)
{
    Ref<DML_21_4_clrData> object = adoptRef(new DML_21_4_clrData(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_clrDataAttributes[] = {
    { u"useDef", "useDef", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_clrData::m_psUseDef) },
};

static const DrawingMLChildField kDML_21_4_clrDataChildren[] = {
    { u"dataModel", &DML_21_4_dataModel::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_clrData&>(o).m_dataModel = adoptRef(static_cast<DML_21_4_dataModel*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_clrData&>(o).m_dataModel.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_clrData::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_clrData::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_clrData", nullptr, kDML_21_4_clrDataAttributes,
        std::size(kDML_21_4_clrDataAttributes), kDML_21_4_clrDataChildren, std::size(kDML_21_4_clrDataChildren),
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_sampData

DML_21_4_sampData::~DML_21_4_sampData() = default;

Ref<OpenXMLBase> DML_21_4_sampData::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_sampData(element));
}

Ref<DML_21_4_sampData> DML_21_4_sampData::ParseSampData(XMLTag* element, Object* context)
{
    Ref<DML_21_4_sampData> object = adoptRef(new DML_21_4_sampData(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_sampDataAttributes[] = {
    { u"useDef", "useDef", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_sampData::m_psUseDef) },
};

static const DrawingMLChildField kDML_21_4_sampDataChildren[] = {
    { u"dataModel", &DML_21_4_dataModel::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_sampData&>(o).m_dataModel = adoptRef(static_cast<DML_21_4_dataModel*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_sampData&>(o).m_dataModel.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_sampData::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_sampData::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_sampData", nullptr, kDML_21_4_sampDataAttributes,
        std::size(kDML_21_4_sampDataAttributes), kDML_21_4_sampDataChildren, std::size(kDML_21_4_sampDataChildren),
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_styleData

DML_21_4_styleData::~DML_21_4_styleData() = default;

Ref<OpenXMLBase> DML_21_4_styleData::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_styleData(element));
}

Ref<DML_21_4_styleData> DML_21_4_styleData::ParseStyleData(XMLTag* element, Object* context)
{
    Ref<DML_21_4_styleData> object = adoptRef(new DML_21_4_styleData(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_styleDataAttributes[] = {
    { u"useDef", "useDef", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_styleData::m_psUseDef) },
};

static const DrawingMLChildField kDML_21_4_styleDataChildren[] = {
    { u"dataModel", &DML_21_4_dataModel::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleData&>(o).m_dataModel = adoptRef(static_cast<DML_21_4_dataModel*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleData&>(o).m_dataModel.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_styleData::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_styleData::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_styleData", nullptr, kDML_21_4_styleDataAttributes,
        std::size(kDML_21_4_styleDataAttributes), kDML_21_4_styleDataChildren, std::size(kDML_21_4_styleDataChildren),
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_param

DML_21_4_param::~DML_21_4_param() = default;

Ref<OpenXMLBase> DML_21_4_param::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_param(element));
}

Ref<DML_21_4_param> DML_21_4_param::ParseParam(XMLTag* element, Object* context)
{
    Ref<DML_21_4_param> object = adoptRef(new DML_21_4_param(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_paramAttributes[] = {
    { u"type", "type", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_param::m_psType) },
    { u"val", "val", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_param::m_psVal) },
};

const DrawingMLClass& DML_21_4_param::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_param::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_param", nullptr, kDML_21_4_paramAttributes,
        std::size(kDML_21_4_paramAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_alg

DML_21_4_alg::~DML_21_4_alg() = default;

Ref<OpenXMLBase> DML_21_4_alg::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_alg(element));
}

Ref<DML_21_4_alg> DML_21_4_alg::ParseAlg(XMLTag* element, Object* context)
{
    Ref<DML_21_4_alg> object = adoptRef(new DML_21_4_alg(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_algAttributes[] = {
    { u"rev", "rev", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_alg::m_psRev) },
    { u"type", "type", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_alg::m_psType) },
};

static const DrawingMLChildField kDML_21_4_algChildren[] = {
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_alg&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_alg&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"param", &DML_21_4_param::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_alg&>(o).m_pParams.push_back(adoptRef(static_cast<DML_21_4_param*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_alg&>(o).m_pParams;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_alg::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_alg::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_alg", nullptr, kDML_21_4_algAttributes,
        std::size(kDML_21_4_algAttributes), kDML_21_4_algChildren, std::size(kDML_21_4_algChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_adj

DML_21_4_adj::~DML_21_4_adj() = default;

Ref<OpenXMLBase> DML_21_4_adj::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_adj(element));
}

Ref<DML_21_4_adj> DML_21_4_adj::ParseAdj(XMLTag* element, Object* context)
{
    Ref<DML_21_4_adj> object = adoptRef(new DML_21_4_adj(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_adjAttributes[] = {
    { u"idx", "idx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_adj::m_psIdx) },
};

const DrawingMLClass& DML_21_4_adj::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_adj::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_adj", nullptr, kDML_21_4_adjAttributes,
        std::size(kDML_21_4_adjAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_adjLst

DML_21_4_adjLst::~DML_21_4_adjLst() = default;

Ref<OpenXMLBase> DML_21_4_adjLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_adjLst(element));
}

Ref<DML_21_4_adjLst> DML_21_4_adjLst::ParseAdjLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_adjLst> object = adoptRef(new DML_21_4_adjLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_adjLstChildren[] = {
    { u"adj", &DML_21_4_adj::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_adjLst&>(o).m_pAdjs.push_back(adoptRef(static_cast<DML_21_4_adj*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_adjLst&>(o).m_pAdjs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_adjLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_adjLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_adjLst", nullptr, nullptr, 0, kDML_21_4_adjLstChildren,
        std::size(kDML_21_4_adjLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_shape

DML_21_4_shape::~DML_21_4_shape() = default;

Ref<OpenXMLBase> DML_21_4_shape::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_shape(element));
}

Ref<DML_21_4_shape> DML_21_4_shape::ParseShape(XMLTag* element, Object* context)
{
    Ref<DML_21_4_shape> object = adoptRef(new DML_21_4_shape(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_shapeAttributes[] = {
    { u"blip", "r:blip", DrawingMLVocabulary::kRelationships,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_shape::m_psBlip) },
    { u"blipPhldr", "blipPhldr", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_shape::m_psBlipPhldr) },
    { u"hideGeom", "hideGeom", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_shape::m_psHideGeom) },
    { u"lkTxEntry", "lkTxEntry", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_shape::m_psLkTxEntry) },
    { u"rot", "rot", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_shape::m_psRot) },
    { u"type", "type", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_shape::m_psType) },
    { u"zOrderOff", "zOrderOff", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_shape::m_psZOrderOff) },
};

static const DrawingMLChildField kDML_21_4_shapeChildren[] = {
    { u"adjLst", &DML_21_4_adjLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_shape&>(o).m_adjLst = adoptRef(static_cast<DML_21_4_adjLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_shape&>(o).m_adjLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_shape&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_shape&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_shape::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_shape::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_shape", nullptr, kDML_21_4_shapeAttributes,
        std::size(kDML_21_4_shapeAttributes), kDML_21_4_shapeChildren, std::size(kDML_21_4_shapeChildren),
        DiagramShapeDeclaration, false };
    return kClass;
}

// ---- DML_21_4_presOf

DML_21_4_presOf::~DML_21_4_presOf() = default;

Ref<OpenXMLBase> DML_21_4_presOf::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_presOf(element));
}

Ref<DML_21_4_presOf> DML_21_4_presOf::ParsePresOf(XMLTag* element, Object* context)
{
    Ref<DML_21_4_presOf> object = adoptRef(new DML_21_4_presOf(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_presOfAttributes[] = {
    { u"axis", "axis", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_presOf::m_psAxis) },
    { u"cnt", "cnt", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_presOf::m_psCnt) },
    { u"hideLastTrans", "hideLastTrans", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_presOf::m_psHideLastTrans) },
    { u"ptType", "ptType", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_presOf::m_psPtType) },
    { u"st", "st", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_presOf::m_psSt) },
    { u"step", "step", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_presOf::m_psStep) },
};

static const DrawingMLChildField kDML_21_4_presOfChildren[] = {
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_presOf&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_presOf&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_presOf::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_presOf::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_presOf", nullptr, kDML_21_4_presOfAttributes,
        std::size(kDML_21_4_presOfAttributes), kDML_21_4_presOfChildren, std::size(kDML_21_4_presOfChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_21_4_constr

DML_21_4_constr::~DML_21_4_constr() = default;

Ref<OpenXMLBase> DML_21_4_constr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_constr(element));
}

Ref<DML_21_4_constr> DML_21_4_constr::ParseConstr(XMLTag* element, Object* context)
{
    Ref<DML_21_4_constr> object = adoptRef(new DML_21_4_constr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_constrAttributes[] = {
    { u"fact", "fact", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psFact) },
    { u"for", "for", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psFor) },
    { u"forName", "forName", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psForName) },
    { u"op", "op", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psOp) },
    { u"ptType", "ptType", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psPtType) },
    { u"refFor", "refFor", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psRefFor) },
    { u"refForName", "refForName", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psRefForName) },
    { u"refPtType", "refPtType", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psRefPtType) },
    { u"refType", "refType", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psRefType) },
    { u"type", "type", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psType) },
    { u"val", "val", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_constr::m_psVal) },
};

static const DrawingMLChildField kDML_21_4_constrChildren[] = {
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_constr&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_constr&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_constr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_constr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_constr", nullptr, kDML_21_4_constrAttributes,
        std::size(kDML_21_4_constrAttributes), kDML_21_4_constrChildren, std::size(kDML_21_4_constrChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_21_4_constrLst

DML_21_4_constrLst::~DML_21_4_constrLst() = default;

Ref<OpenXMLBase> DML_21_4_constrLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_constrLst(element));
}

Ref<DML_21_4_constrLst> DML_21_4_constrLst::ParseConstrLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_constrLst> object = adoptRef(new DML_21_4_constrLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_constrLstChildren[] = {
    { u"constr", &DML_21_4_constr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_constrLst&>(o).m_pConstrs.push_back(
                adoptRef(static_cast<DML_21_4_constr*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_constrLst&>(o).m_pConstrs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_constrLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_constrLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_constrLst", nullptr, nullptr, 0, kDML_21_4_constrLstChildren,
        std::size(kDML_21_4_constrLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_rule

DML_21_4_rule::~DML_21_4_rule() = default;

Ref<OpenXMLBase> DML_21_4_rule::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_rule(element));
}

Ref<DML_21_4_rule> DML_21_4_rule::ParseRule(XMLTag* element, Object* context)
{
    Ref<DML_21_4_rule> object = adoptRef(new DML_21_4_rule(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_ruleAttributes[] = {
    { u"fact", "fact", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_rule::m_psFact) },
    { u"for", "for", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_rule::m_psFor) },
    { u"forName", "forName", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_rule::m_psForName) },
    { u"max", "max", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_rule::m_psMax) },
    { u"ptType", "ptType", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_rule::m_psPtType) },
    { u"type", "type", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_rule::m_psType) },
    { u"val", "val", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_rule::m_psVal) },
};

static const DrawingMLChildField kDML_21_4_ruleChildren[] = {
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_rule&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_rule&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_rule::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_rule::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_rule", nullptr, kDML_21_4_ruleAttributes,
        std::size(kDML_21_4_ruleAttributes), kDML_21_4_ruleChildren, std::size(kDML_21_4_ruleChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_21_4_ruleLst

DML_21_4_ruleLst::~DML_21_4_ruleLst() = default;

Ref<OpenXMLBase> DML_21_4_ruleLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_ruleLst(element));
}

Ref<DML_21_4_ruleLst> DML_21_4_ruleLst::ParseRuleLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_ruleLst> object = adoptRef(new DML_21_4_ruleLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_ruleLstChildren[] = {
    { u"rule", &DML_21_4_rule::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_ruleLst&>(o).m_pRules.push_back(adoptRef(static_cast<DML_21_4_rule*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_ruleLst&>(o).m_pRules;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_ruleLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_ruleLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_ruleLst", nullptr, nullptr, 0, kDML_21_4_ruleLstChildren,
        std::size(kDML_21_4_ruleLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_varLst

DML_21_4_varLst::~DML_21_4_varLst() = default;

Ref<OpenXMLBase> DML_21_4_varLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_varLst(element));
}

Ref<DML_21_4_varLst> DML_21_4_varLst::ParseVarLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_varLst> object = adoptRef(new DML_21_4_varLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_varLstChildren[] = {
    { u"animLvl", &DML_21_4_animLvl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_varLst&>(o).m_animLvl = adoptRef(static_cast<DML_21_4_animLvl*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_varLst&>(o).m_animLvl.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"animOne", &DML_21_4_animOne::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_varLst&>(o).m_animOne = adoptRef(static_cast<DML_21_4_animOne*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_varLst&>(o).m_animOne.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"bulletEnabled", &DML_21_4_bulletEnabled::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_varLst&>(o).m_bulletEnabled
                = adoptRef(static_cast<DML_21_4_bulletEnabled*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_varLst&>(o).m_bulletEnabled.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"chMax", &DML_21_4_chMax::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_varLst&>(o).m_chMax = adoptRef(static_cast<DML_21_4_chMax*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_varLst&>(o).m_chMax.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"chPref", &DML_21_4_chPref::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_varLst&>(o).m_chPref = adoptRef(static_cast<DML_21_4_chPref*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_varLst&>(o).m_chPref.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"dir", &DML_21_4_dir::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_varLst&>(o).m_dir = adoptRef(static_cast<DML_21_4_dir*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_varLst&>(o).m_dir.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"hierBranch", &DML_21_4_hierBranch::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_varLst&>(o).m_hierBranch = adoptRef(static_cast<DML_21_4_hierBranch*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_varLst&>(o).m_hierBranch.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"orgChart", &DML_21_4_orgChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_varLst&>(o).m_orgChart = adoptRef(static_cast<DML_21_4_orgChart*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_varLst&>(o).m_orgChart.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"resizeHandles", &DML_21_4_resizeHandles::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_varLst&>(o).m_resizeHandles
                = adoptRef(static_cast<DML_21_4_resizeHandles*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_varLst&>(o).m_resizeHandles.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_varLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_varLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_varLst", nullptr, nullptr, 0, kDML_21_4_varLstChildren,
        std::size(kDML_21_4_varLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_StatementBase

DML_21_4_StatementBase::~DML_21_4_StatementBase() = default;

static const DrawingMLAttributeField kDML_21_4_StatementBaseAttributes[] = {
    { u"name", "name", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_StatementBase::m_psName_) },
};

static const DrawingMLChildField kDML_21_4_StatementBaseChildren[] = {
    { u"alg", &DML_21_4_alg::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_StatementBase&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_StatementBase&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"choose", &DML_21_4_choose::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_StatementBase&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_StatementBase&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"constrLst", &DML_21_4_constrLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_StatementBase&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_StatementBase&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_StatementBase&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_StatementBase&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"forEach", &DML_21_4_forEach::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_StatementBase&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_StatementBase&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"layoutNode", &DML_21_4_layoutNode::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_StatementBase&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_StatementBase&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"presOf", &DML_21_4_presOf::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_StatementBase&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_StatementBase&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"ruleLst", &DML_21_4_ruleLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_StatementBase&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_StatementBase&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"shape", &DML_21_4_shape::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_StatementBase&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_StatementBase&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_StatementBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_StatementBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_StatementBase", nullptr, kDML_21_4_StatementBaseAttributes,
        std::size(kDML_21_4_StatementBaseAttributes), kDML_21_4_StatementBaseChildren,
        std::size(kDML_21_4_StatementBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_layoutNode

DML_21_4_layoutNode::~DML_21_4_layoutNode() = default;

Ref<OpenXMLBase> DML_21_4_layoutNode::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_layoutNode(element));
}

Ref<DML_21_4_layoutNode> DML_21_4_layoutNode::ParseLayoutNode(XMLTag* element, Object* context)
{
    Ref<DML_21_4_layoutNode> object = adoptRef(new DML_21_4_layoutNode(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_layoutNodeAttributes[] = {
    { u"chOrder", "chOrder", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_layoutNode::m_psChOrder) },
    { u"moveWith", "moveWith", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_layoutNode::m_psMoveWith) },
    { u"styleLbl", "styleLbl", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_layoutNode::m_psStyleLbl) },
};

static const DrawingMLChildField kDML_21_4_layoutNodeChildren[] = {
    { u"varLst", &DML_21_4_varLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_layoutNode&>(o).m_pElements.push_back(
                adoptRef(static_cast<DiagramMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_layoutNode&>(o).m_pElements;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_layoutNode::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_layoutNode::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_layoutNode", &DML_21_4_StatementBase::ClassOf(),
        kDML_21_4_layoutNodeAttributes, std::size(kDML_21_4_layoutNodeAttributes), kDML_21_4_layoutNodeChildren,
        std::size(kDML_21_4_layoutNodeChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_forEach

DML_21_4_forEach::~DML_21_4_forEach() = default;

Ref<OpenXMLBase> DML_21_4_forEach::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_forEach(element));
}

Ref<DML_21_4_forEach> DML_21_4_forEach::ParseForEach(XMLTag* element, Object* context)
{
    Ref<DML_21_4_forEach> object = adoptRef(new DML_21_4_forEach(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_forEachAttributes[] = {
    { u"axis", "axis", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_forEach::m_psAxis) },
    { u"cnt", "cnt", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_forEach::m_psCnt) },
    { u"hideLastTrans", "hideLastTrans", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_forEach::m_psHideLastTrans) },
    { u"ptType", "ptType", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_forEach::m_psPtType) },
    { u"ref", "ref", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_forEach::m_psRef) },
    { u"st", "st", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_forEach::m_psSt) },
    { u"step", "step", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_forEach::m_psStep) },
};

const DrawingMLClass& DML_21_4_forEach::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_forEach::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_forEach", &DML_21_4_StatementBase::ClassOf(),
        kDML_21_4_forEachAttributes, std::size(kDML_21_4_forEachAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_if

DML_21_4_if::~DML_21_4_if() = default;

Ref<OpenXMLBase> DML_21_4_if::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_if(element));
}

Ref<DML_21_4_if> DML_21_4_if::ParseIf(XMLTag* element, Object* context)
{
    Ref<DML_21_4_if> object = adoptRef(new DML_21_4_if(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_ifAttributes[] = {
    { u"arg", "arg", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psArg) },
    { u"axis", "axis", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psAxis) },
    { u"cnt", "cnt", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psCnt) },
    { u"func", "func", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psFunc) },
    { u"hideLastTrans", "hideLastTrans", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psHideLastTrans) },
    { u"op", "op", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psOp) },
    { u"ptType", "ptType", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psPtType) },
    { u"st", "st", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psSt) },
    { u"step", "step", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psStep) },
    { u"val", "val", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_if::m_psVal) },
};

const DrawingMLClass& DML_21_4_if::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_if::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_if", &DML_21_4_StatementBase::ClassOf(), kDML_21_4_ifAttributes,
        std::size(kDML_21_4_ifAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_else

DML_21_4_else::~DML_21_4_else() = default;

Ref<OpenXMLBase> DML_21_4_else::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_else(element));
}

Ref<DML_21_4_else> DML_21_4_else::ParseElse(XMLTag* element, Object* context)
{
    Ref<DML_21_4_else> object = adoptRef(new DML_21_4_else(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_else::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_else::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_else", &DML_21_4_StatementBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_choose

DML_21_4_choose::~DML_21_4_choose() = default;

Ref<OpenXMLBase> DML_21_4_choose::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_choose(element));
}

Ref<DML_21_4_choose> DML_21_4_choose::ParseChoose(XMLTag* element, Object* context)
{
    Ref<DML_21_4_choose> object = adoptRef(new DML_21_4_choose(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_chooseAttributes[] = {
    { u"name", "name", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_choose::m_psName) },
};

static const DrawingMLChildField kDML_21_4_chooseChildren[] = {
    { u"else", &DML_21_4_else::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_choose&>(o).m_else = adoptRef(static_cast<DML_21_4_else*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_choose&>(o).m_else.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"if", &DML_21_4_if::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_choose&>(o).m_pIfs.push_back(adoptRef(static_cast<DML_21_4_if*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_choose&>(o).m_pIfs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_choose::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_choose::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_choose", nullptr, kDML_21_4_chooseAttributes,
        std::size(kDML_21_4_chooseAttributes), kDML_21_4_chooseChildren, std::size(kDML_21_4_chooseChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_21_4_layoutDef

DML_21_4_layoutDef::~DML_21_4_layoutDef() = default;

Ref<OpenXMLBase> DML_21_4_layoutDef::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_layoutDef(element));
}

Ref<DML_21_4_layoutDef> DML_21_4_layoutDef::ParseLayoutDef(XMLTag* element, Object* context)
{
    Ref<DML_21_4_layoutDef> object = adoptRef(new DML_21_4_layoutDef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

RefPtr<DML_21_4_layoutDef> DML_21_4_layoutDef::ParseLayoutDef(XMLDocument* document, Object* context)
{
    if (!document)
        return nullptr;
    Ref<DML_21_4_layoutDef> object = adoptRef(new DML_21_4_layoutDef(document->GetRootTag()));
    object->m_pXMLDocument = document;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_layoutDefAttributes[] = {
    { u"defStyle", "defStyle", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_layoutDef::m_psDefStyle) },
    { u"minVer", "minVer", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_layoutDef::m_psMinVer) },
    { u"uniqueId", "uniqueId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_layoutDef::m_psUniqueId) },
};

static const DrawingMLChildField kDML_21_4_layoutDefChildren[] = {
    { u"catLst", &DML_21_4_catLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_layoutDef&>(o).m_catLst = adoptRef(static_cast<DML_21_4_catLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_layoutDef&>(o).m_catLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"clrData", &DML_21_4_clrData::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_layoutDef&>(o).m_clrData = adoptRef(static_cast<DML_21_4_clrData*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_layoutDef&>(o).m_clrData.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"desc", &DML_21_4_desc::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_layoutDef&>(o).m_desc = adoptRef(static_cast<DML_21_4_desc*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_layoutDef&>(o).m_desc.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_layoutDef&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_layoutDef&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"layoutNode", &DML_21_4_layoutNode::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_layoutDef&>(o).m_layoutNode = adoptRef(static_cast<DML_21_4_layoutNode*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_layoutDef&>(o).m_layoutNode.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"sampData", &DML_21_4_sampData::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_layoutDef&>(o).m_sampData = adoptRef(static_cast<DML_21_4_sampData*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_layoutDef&>(o).m_sampData.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"styleData", &DML_21_4_styleData::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_layoutDef&>(o).m_styleData = adoptRef(static_cast<DML_21_4_styleData*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_layoutDef&>(o).m_styleData.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"title", &DML_21_4_title::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_layoutDef&>(o).m_title = adoptRef(static_cast<DML_21_4_title*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_layoutDef&>(o).m_title.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_layoutDef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_layoutDef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_layoutDef", nullptr, kDML_21_4_layoutDefAttributes,
        std::size(kDML_21_4_layoutDefAttributes), kDML_21_4_layoutDefChildren, std::size(kDML_21_4_layoutDefChildren),
        DiagramRootDeclaration, false };
    return kClass;
}

// ---- DML_21_4_4_1_cat

DML_21_4_4_1_cat::~DML_21_4_4_1_cat() = default;

Ref<OpenXMLBase> DML_21_4_4_1_cat::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_4_1_cat(element));
}

Ref<DML_21_4_4_1_cat> DML_21_4_4_1_cat::Parse4_1_cat(XMLTag* element, Object* context)
{
    Ref<DML_21_4_4_1_cat> object = adoptRef(new DML_21_4_4_1_cat(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_4_1_catAttributes[] = {
    { u"pri", "pri", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_4_1_cat::m_psPri) },
    { u"type", "type", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_4_1_cat::m_psType) },
};

const DrawingMLClass& DML_21_4_4_1_cat::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_4_1_cat::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_4_1_cat", nullptr, kDML_21_4_4_1_catAttributes,
        std::size(kDML_21_4_4_1_catAttributes), nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_4_2_catLst

DML_21_4_4_2_catLst::~DML_21_4_4_2_catLst() = default;

Ref<OpenXMLBase> DML_21_4_4_2_catLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_4_2_catLst(element));
}

Ref<DML_21_4_4_2_catLst> DML_21_4_4_2_catLst::Parse4_2_catLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_4_2_catLst> object = adoptRef(new DML_21_4_4_2_catLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_4_2_catLstChildren[] = {
    { u"cat", &DML_21_4_4_1_cat::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_4_2_catLst&>(o).m_pCats.push_back(
                adoptRef(static_cast<DML_21_4_4_1_cat*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_4_2_catLst&>(o).m_pCats;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_4_2_catLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_4_2_catLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_4_2_catLst", nullptr, nullptr, 0, kDML_21_4_4_2_catLstChildren,
        std::size(kDML_21_4_4_2_catLstChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_ClrLstBase

DML_21_4_ClrLstBase::~DML_21_4_ClrLstBase() = default;

static const DrawingMLAttributeField kDML_21_4_ClrLstBaseAttributes[] = {
    { u"hueDir", "hueDir", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_ClrLstBase::m_psHueDir_) },
    { u"meth", "meth", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_ClrLstBase::m_psMeth_) },
};

static const DrawingMLChildField kDML_21_4_ClrLstBaseChildren[] = {
    { u"hslClr", &DML_20_1_2_3_hslClr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_ClrLstBase&>(o).m_pClrs_.push_back(adoptRef(static_cast<OpenXMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_ClrLstBase&>(o).m_pClrs_;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"prstClr", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_ClrLstBase&>(o).m_pClrs_.push_back(adoptRef(static_cast<OpenXMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_ClrLstBase&>(o).m_pClrs_;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"schemeClr", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_ClrLstBase&>(o).m_pClrs_.push_back(adoptRef(static_cast<OpenXMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_ClrLstBase&>(o).m_pClrs_;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"scrgbClr", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_ClrLstBase&>(o).m_pClrs_.push_back(adoptRef(static_cast<OpenXMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_ClrLstBase&>(o).m_pClrs_;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"srgbClr", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_ClrLstBase&>(o).m_pClrs_.push_back(adoptRef(static_cast<OpenXMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_ClrLstBase&>(o).m_pClrs_;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"sysClr", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_ClrLstBase&>(o).m_pClrs_.push_back(adoptRef(static_cast<OpenXMLBase*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_ClrLstBase&>(o).m_pClrs_;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, true },
};

const DrawingMLClass& DML_21_4_ClrLstBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_ClrLstBase::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_ClrLstBase", nullptr, kDML_21_4_ClrLstBaseAttributes,
        std::size(kDML_21_4_ClrLstBaseAttributes), kDML_21_4_ClrLstBaseChildren,
        std::size(kDML_21_4_ClrLstBaseChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_effectClrLst

DML_21_4_effectClrLst::~DML_21_4_effectClrLst() = default;

Ref<OpenXMLBase> DML_21_4_effectClrLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_effectClrLst(element));
}

Ref<DML_21_4_effectClrLst> DML_21_4_effectClrLst::ParseEffectClrLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_effectClrLst> object = adoptRef(new DML_21_4_effectClrLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_effectClrLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_effectClrLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_effectClrLst", &DML_21_4_ClrLstBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_fillClrLst

DML_21_4_fillClrLst::~DML_21_4_fillClrLst() = default;

Ref<OpenXMLBase> DML_21_4_fillClrLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_fillClrLst(element));
}

Ref<DML_21_4_fillClrLst> DML_21_4_fillClrLst::ParseFillClrLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_fillClrLst> object = adoptRef(new DML_21_4_fillClrLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_fillClrLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_fillClrLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_fillClrLst", &DML_21_4_ClrLstBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_linClrLst

DML_21_4_linClrLst::~DML_21_4_linClrLst() = default;

Ref<OpenXMLBase> DML_21_4_linClrLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_linClrLst(element));
}

Ref<DML_21_4_linClrLst> DML_21_4_linClrLst::ParseLinClrLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_linClrLst> object = adoptRef(new DML_21_4_linClrLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_linClrLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_linClrLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_linClrLst", &DML_21_4_ClrLstBase::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_txEffectClrLst

DML_21_4_txEffectClrLst::~DML_21_4_txEffectClrLst() = default;

Ref<OpenXMLBase> DML_21_4_txEffectClrLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_txEffectClrLst(element));
}

Ref<DML_21_4_txEffectClrLst> DML_21_4_txEffectClrLst::ParseTxEffectClrLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_txEffectClrLst> object = adoptRef(new DML_21_4_txEffectClrLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_txEffectClrLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_txEffectClrLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_txEffectClrLst", &DML_21_4_ClrLstBase::ClassOf(), nullptr, 0,
        nullptr, 0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_txFillClrLst

DML_21_4_txFillClrLst::~DML_21_4_txFillClrLst() = default;

Ref<OpenXMLBase> DML_21_4_txFillClrLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_txFillClrLst(element));
}

Ref<DML_21_4_txFillClrLst> DML_21_4_txFillClrLst::ParseTxFillClrLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_txFillClrLst> object = adoptRef(new DML_21_4_txFillClrLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_txFillClrLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_txFillClrLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_txFillClrLst", &DML_21_4_ClrLstBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_txLinClrLst

DML_21_4_txLinClrLst::~DML_21_4_txLinClrLst() = default;

Ref<OpenXMLBase> DML_21_4_txLinClrLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_txLinClrLst(element));
}

Ref<DML_21_4_txLinClrLst> DML_21_4_txLinClrLst::ParseTxLinClrLst(XMLTag* element, Object* context)
{
    Ref<DML_21_4_txLinClrLst> object = adoptRef(new DML_21_4_txLinClrLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_21_4_txLinClrLst::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_txLinClrLst::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_txLinClrLst", &DML_21_4_ClrLstBase::ClassOf(), nullptr, 0, nullptr,
        0, nullptr, false };
    return kClass;
}

// ---- DML_21_4_styleLbl

DML_21_4_styleLbl::~DML_21_4_styleLbl() = default;

Ref<OpenXMLBase> DML_21_4_styleLbl::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_styleLbl(element));
}

Ref<DML_21_4_styleLbl> DML_21_4_styleLbl::ParseStyleLbl(XMLTag* element, Object* context)
{
    Ref<DML_21_4_styleLbl> object = adoptRef(new DML_21_4_styleLbl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_styleLblAttributes[] = {
    { u"name", "name", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_styleLbl::m_psName) },
};

static const DrawingMLChildField kDML_21_4_styleLblChildren[] = {
    { u"effectClrLst", &DML_21_4_effectClrLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleLbl&>(o).m_effectClrLst
                = adoptRef(static_cast<DML_21_4_effectClrLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleLbl&>(o).m_effectClrLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleLbl&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleLbl&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"fillClrLst", &DML_21_4_fillClrLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleLbl&>(o).m_fillClrLst = adoptRef(static_cast<DML_21_4_fillClrLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleLbl&>(o).m_fillClrLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"linClrLst", &DML_21_4_linClrLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleLbl&>(o).m_linClrLst = adoptRef(static_cast<DML_21_4_linClrLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleLbl&>(o).m_linClrLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"txEffectClrLst", &DML_21_4_txEffectClrLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleLbl&>(o).m_txEffectClrLst
                = adoptRef(static_cast<DML_21_4_txEffectClrLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleLbl&>(o).m_txEffectClrLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"txFillClrLst", &DML_21_4_txFillClrLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleLbl&>(o).m_txFillClrLst
                = adoptRef(static_cast<DML_21_4_txFillClrLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleLbl&>(o).m_txFillClrLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"txLinClrLst", &DML_21_4_txLinClrLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleLbl&>(o).m_txLinClrLst
                = adoptRef(static_cast<DML_21_4_txLinClrLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleLbl&>(o).m_txLinClrLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_styleLbl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_styleLbl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_styleLbl", nullptr, kDML_21_4_styleLblAttributes,
        std::size(kDML_21_4_styleLblAttributes), kDML_21_4_styleLblChildren, std::size(kDML_21_4_styleLblChildren),
        nullptr, false };
    return kClass;
}

// ---- DML_21_4_colorsDef

DML_21_4_colorsDef::~DML_21_4_colorsDef() = default;

Ref<OpenXMLBase> DML_21_4_colorsDef::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_colorsDef(element));
}

Ref<DML_21_4_colorsDef> DML_21_4_colorsDef::ParseColorsDef(XMLTag* element, Object* context)
{
    Ref<DML_21_4_colorsDef> object = adoptRef(new DML_21_4_colorsDef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

RefPtr<DML_21_4_colorsDef> DML_21_4_colorsDef::ParseColorsDef(XMLDocument* document, Object* context)
{
    if (!document)
        return nullptr;
    Ref<DML_21_4_colorsDef> object = adoptRef(new DML_21_4_colorsDef(document->GetRootTag()));
    object->m_pXMLDocument = document;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_colorsDefAttributes[] = {
    { u"minVer", "minVer", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_colorsDef::m_psMinVer) },
    { u"uniqueId", "uniqueId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_colorsDef::m_psUniqueId) },
};

static const DrawingMLChildField kDML_21_4_colorsDefChildren[] = {
    { u"catLst", &DML_21_4_4_2_catLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_colorsDef&>(o).m_catLst = adoptRef(static_cast<DML_21_4_4_2_catLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_colorsDef&>(o).m_catLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"desc", &DML_21_4_desc::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_colorsDef&>(o).m_pDescs.push_back(adoptRef(static_cast<DML_21_4_desc*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_colorsDef&>(o).m_pDescs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_colorsDef&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_colorsDef&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"styleLbl", &DML_21_4_styleLbl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_colorsDef&>(o).m_pStyleLbls.push_back(
                adoptRef(static_cast<DML_21_4_styleLbl*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_colorsDef&>(o).m_pStyleLbls;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"title", &DML_21_4_title::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_colorsDef&>(o).m_pTitles.push_back(
                adoptRef(static_cast<DML_21_4_title*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_colorsDef&>(o).m_pTitles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_colorsDef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_colorsDef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_colorsDef", nullptr, kDML_21_4_colorsDefAttributes,
        std::size(kDML_21_4_colorsDefAttributes), kDML_21_4_colorsDefChildren, std::size(kDML_21_4_colorsDefChildren),
        DiagramRootDeclaration, false };
    return kClass;
}

// ---- DML_21_4_scene3d

DML_21_4_scene3d::~DML_21_4_scene3d() = default;

Ref<OpenXMLBase> DML_21_4_scene3d::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_scene3d(element));
}

Ref<DML_21_4_scene3d> DML_21_4_scene3d::ParseScene3d(XMLTag* element, Object* context)
{
    Ref<DML_21_4_scene3d> object = adoptRef(new DML_21_4_scene3d(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_scene3dChildren[] = {
    { u"backdrop", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_scene3d&>(o).m_backdrop = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_scene3d&>(o).m_backdrop.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"camera", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_scene3d&>(o).m_camera = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_scene3d&>(o).m_camera.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_scene3d&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_scene3d&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"lightRig", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_scene3d&>(o).m_lightRig = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_scene3d&>(o).m_lightRig.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
};

const DrawingMLClass& DML_21_4_scene3d::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_scene3d::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_scene3d", nullptr, nullptr, 0, kDML_21_4_scene3dChildren,
        std::size(kDML_21_4_scene3dChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_sp3d

DML_21_4_sp3d::~DML_21_4_sp3d() = default;

Ref<OpenXMLBase> DML_21_4_sp3d::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_sp3d(element));
}

Ref<DML_21_4_sp3d> DML_21_4_sp3d::ParseSp3d(XMLTag* element, Object* context)
{
    Ref<DML_21_4_sp3d> object = adoptRef(new DML_21_4_sp3d(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_sp3dAttributes[] = {
    { u"contourW", "contourW", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_sp3d::m_psContourW) },
    { u"extrusionH", "extrusionH", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_sp3d::m_psExtrusionH) },
    { u"prstMaterial", "prstMaterial", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_sp3d::m_psPrstMaterial) },
    { u"z", "z", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_sp3d::m_psZ) },
};

static const DrawingMLChildField kDML_21_4_sp3dChildren[] = {
    { u"bevelB", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_sp3d&>(o).m_bevelB = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_sp3d&>(o).m_bevelB.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"bevelT", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_sp3d&>(o).m_bevelT = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_sp3d&>(o).m_bevelT.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"contourClr", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_sp3d&>(o).m_contourClr = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_sp3d&>(o).m_contourClr.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_sp3d&>(o).m_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_sp3d&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extrusionClr", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_sp3d&>(o).m_extrusionClr = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_sp3d&>(o).m_extrusionClr.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
};

const DrawingMLClass& DML_21_4_sp3d::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_sp3d::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_sp3d", nullptr, kDML_21_4_sp3dAttributes,
        std::size(kDML_21_4_sp3dAttributes), kDML_21_4_sp3dChildren, std::size(kDML_21_4_sp3dChildren), nullptr,
        false };
    return kClass;
}

// ---- DML_21_4_txPr

DML_21_4_txPr::~DML_21_4_txPr() = default;

Ref<OpenXMLBase> DML_21_4_txPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_txPr(element));
}

Ref<DML_21_4_txPr> DML_21_4_txPr::ParseTxPr(XMLTag* element, Object* context)
{
    Ref<DML_21_4_txPr> object = adoptRef(new DML_21_4_txPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kDML_21_4_txPrChildren[] = {
    { u"flatTx", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_txPr&>(o).m_flatTx = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_txPr&>(o).m_flatTx.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
    { u"sp3d", &DrawingMLBase::MakePlain,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_txPr&>(o).m_sp3d = adoptRef(static_cast<OpenXMLBase*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_txPr&>(o).m_sp3d.get();
        },
        DrawingMLVocabulary::kDrawingML, true },
};

const DrawingMLClass& DML_21_4_txPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_txPr::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_txPr", nullptr, nullptr, 0, kDML_21_4_txPrChildren,
        std::size(kDML_21_4_txPrChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_5_10_styleLbl

DML_21_4_5_10_styleLbl::~DML_21_4_5_10_styleLbl() = default;

Ref<OpenXMLBase> DML_21_4_5_10_styleLbl::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_5_10_styleLbl(element));
}

Ref<DML_21_4_5_10_styleLbl> DML_21_4_5_10_styleLbl::Parse5_10_styleLbl(XMLTag* element, Object* context)
{
    Ref<DML_21_4_5_10_styleLbl> object = adoptRef(new DML_21_4_5_10_styleLbl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_5_10_styleLblAttributes[] = {
    { u"name", "name", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_5_10_styleLbl::m_psName) },
};

static const DrawingMLChildField kDML_21_4_5_10_styleLblChildren[] = {
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_5_10_styleLbl&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_5_10_styleLbl&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"scene3d", &DML_21_4_scene3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_5_10_styleLbl&>(o).m_scene3d = adoptRef(static_cast<DML_21_4_scene3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_5_10_styleLbl&>(o).m_scene3d.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"sp3d", &DML_21_4_sp3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_5_10_styleLbl&>(o).m_sp3d = adoptRef(static_cast<DML_21_4_sp3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_5_10_styleLbl&>(o).m_sp3d.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"style", &DML_21_4_style::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_5_10_styleLbl&>(o).m_style = adoptRef(static_cast<DML_21_4_style*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_5_10_styleLbl&>(o).m_style.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"txPr", &DML_21_4_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_5_10_styleLbl&>(o).m_txPr = adoptRef(static_cast<DML_21_4_txPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_5_10_styleLbl&>(o).m_txPr.get();
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_5_10_styleLbl::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_5_10_styleLbl::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_5_10_styleLbl", nullptr, kDML_21_4_5_10_styleLblAttributes,
        std::size(kDML_21_4_5_10_styleLblAttributes), kDML_21_4_5_10_styleLblChildren,
        std::size(kDML_21_4_5_10_styleLblChildren), nullptr, false };
    return kClass;
}

// ---- DML_21_4_styleDef

DML_21_4_styleDef::~DML_21_4_styleDef() = default;

Ref<OpenXMLBase> DML_21_4_styleDef::Make(XMLTag* element)
{
    return adoptRef(new DML_21_4_styleDef(element));
}

Ref<DML_21_4_styleDef> DML_21_4_styleDef::ParseStyleDef(XMLTag* element, Object* context)
{
    Ref<DML_21_4_styleDef> object = adoptRef(new DML_21_4_styleDef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

RefPtr<DML_21_4_styleDef> DML_21_4_styleDef::ParseStyleDef(XMLDocument* document, Object* context)
{
    if (!document)
        return nullptr;
    Ref<DML_21_4_styleDef> object = adoptRef(new DML_21_4_styleDef(document->GetRootTag()));
    object->m_pXMLDocument = document;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kDML_21_4_styleDefAttributes[] = {
    { u"minVer", "minVer", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_styleDef::m_psMinVer) },
    { u"uniqueId", "uniqueId", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&DML_21_4_styleDef::m_psUniqueId) },
};

static const DrawingMLChildField kDML_21_4_styleDefChildren[] = {
    { u"catLst", &DML_21_4_catLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleDef&>(o).m_catLst = adoptRef(static_cast<DML_21_4_catLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleDef&>(o).m_catLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"desc", &DML_21_4_desc::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleDef&>(o).m_pDescs.push_back(adoptRef(static_cast<DML_21_4_desc*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_styleDef&>(o).m_pDescs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"extLst", &DML_21_4_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleDef&>(o).m_extLst = adoptRef(static_cast<DML_21_4_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleDef&>(o).m_extLst.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"scene3d", &DML_21_4_scene3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleDef&>(o).m_scene3d = adoptRef(static_cast<DML_21_4_scene3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const DML_21_4_styleDef&>(o).m_scene3d.get();
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"styleLbl", &DML_21_4_5_10_styleLbl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleDef&>(o).m_pStyleLbls.push_back(
                adoptRef(static_cast<DML_21_4_5_10_styleLbl*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_styleDef&>(o).m_pStyleLbls;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
    { u"title", &DML_21_4_title::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_4_styleDef&>(o).m_pTitles.push_back(adoptRef(static_cast<DML_21_4_title*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const DML_21_4_styleDef&>(o).m_pTitles;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDiagram, false },
};

const DrawingMLClass& DML_21_4_styleDef::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_21_4_styleDef::ClassOf()
{
    static const DrawingMLClass kClass { "DML_21_4_styleDef", nullptr, kDML_21_4_styleDefAttributes,
        std::size(kDML_21_4_styleDefAttributes), kDML_21_4_styleDefChildren, std::size(kDML_21_4_styleDefChildren),
        DiagramRootDeclaration, false };
    return kClass;
}

} // namespace kelmo
