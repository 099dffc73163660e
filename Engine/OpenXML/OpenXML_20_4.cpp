#include "Engine/OpenXML/OpenXML_20_4.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
#include "Engine/OpenXML/OpenXML_20_4_Hooks.h"

#include <iterator>

namespace kelmo {

// ---- WML_20_4_drawing_Base

WML_20_4_drawing_Base::~WML_20_4_drawing_Base() = default;

static const DrawingMLAttributeField kWML_20_4_drawing_BaseAttributes[] = {
    { u"distB", "distB", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_drawing_Base::m_psDistB_) },
    { u"distL", "distL", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_drawing_Base::m_psDistL_) },
    { u"distR", "distR", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_drawing_Base::m_psDistR_) },
    { u"distT", "distT", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_drawing_Base::m_psDistT_) },
};

static const DrawingMLChildField kWML_20_4_drawing_BaseChildren[] = {
    { u"cNvGraphicFramePr", &WML_20_4_cNvGraphicFramePr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_drawing_Base&>(o).m_pWML_cNvGraphicFramePr_
                = adoptRef(static_cast<WML_20_4_cNvGraphicFramePr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_drawing_Base&>(o).m_pWML_cNvGraphicFramePr_.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"docPr", &WML_20_4_docPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_drawing_Base&>(o).m_pWML_docPr_ = adoptRef(static_cast<WML_20_4_docPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_drawing_Base&>(o).m_pWML_docPr_.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"effectExtent", &WML_20_4_effectExtent::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_drawing_Base&>(o).m_pWML_effectExtent_
                = adoptRef(static_cast<WML_20_4_effectExtent*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_drawing_Base&>(o).m_pWML_effectExtent_.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"extent", &WML_20_4_extent::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_drawing_Base&>(o).m_pWML_extent_
                = adoptRef(static_cast<WML_20_4_extent*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_drawing_Base&>(o).m_pWML_extent_.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"graphic", &DML_20_1_2_2_graphic::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_drawing_Base&>(o).m_pDML_graphic_
                = adoptRef(static_cast<DML_20_1_2_2_graphic*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_drawing_Base&>(o).m_pDML_graphic_.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& WML_20_4_drawing_Base::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_drawing_Base::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_drawing_Base", nullptr, kWML_20_4_drawing_BaseAttributes,
        std::size(kWML_20_4_drawing_BaseAttributes), kWML_20_4_drawing_BaseChildren,
        std::size(kWML_20_4_drawing_BaseChildren), nullptr, true };
    return kClass;
}

// ---- WML_20_4_inline

WML_20_4_inline::~WML_20_4_inline() = default;

Ref<OpenXMLBase> WML_20_4_inline::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_inline(element));
}

Ref<WML_20_4_inline> WML_20_4_inline::ParseInline(XMLTag* element, Object* context)
{
    Ref<WML_20_4_inline> object = adoptRef(new WML_20_4_inline(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_inline::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_inline::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_inline", &WML_20_4_drawing_Base::ClassOf(), nullptr, 0, nullptr, 0,
        nullptr, true };
    return kClass;
}

// ---- WML_20_4_anchor

WML_20_4_anchor::~WML_20_4_anchor() = default;

Ref<OpenXMLBase> WML_20_4_anchor::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_anchor(element));
}

Ref<WML_20_4_anchor> WML_20_4_anchor::ParseAnchor(XMLTag* element, Object* context)
{
    Ref<WML_20_4_anchor> object = adoptRef(new WML_20_4_anchor(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kWML_20_4_anchorAttributes[] = {
    { u"allowOverlap", "allowOverlap", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_anchor::m_psAllowOverlap) },
    { u"behindDoc", "behindDoc", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_anchor::m_psBehindDoc) },
};

static const DrawingMLChildField kWML_20_4_anchorChildren[] = {
    { u"positionH", &WML_20_4_positionH::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_anchor&>(o).m_pWML_positionH = adoptRef(static_cast<WML_20_4_positionH*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_anchor&>(o).m_pWML_positionH.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"positionV", &WML_20_4_positionV::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_anchor&>(o).m_pWML_positionV = adoptRef(static_cast<WML_20_4_positionV*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_anchor&>(o).m_pWML_positionV.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"simplePos", &WML_20_4_simplePos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_anchor&>(o).m_pWML_simplePos = adoptRef(static_cast<WML_20_4_simplePos*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_anchor&>(o).m_pWML_simplePos.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"wrapNone", &WML_20_4_wrapNone::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_anchor&>(o).m_pWML_wrapNone = adoptRef(static_cast<WML_20_4_wrapNone*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_anchor&>(o).m_pWML_wrapNone.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"wrapSquare", &WML_20_4_wrapSquare::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_anchor&>(o).m_pWML_wrapSquare
                = adoptRef(static_cast<WML_20_4_wrapSquare*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_anchor&>(o).m_pWML_wrapSquare.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"wrapThrough", &WML_20_4_wrapThrough::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_anchor&>(o).m_pWML_wrapThrough
                = adoptRef(static_cast<WML_20_4_wrapThrough*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_anchor&>(o).m_pWML_wrapThrough.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"wrapTight", &WML_20_4_wrapTight::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_anchor&>(o).m_pWML_wrapTight = adoptRef(static_cast<WML_20_4_wrapTight*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_anchor&>(o).m_pWML_wrapTight.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"wrapTopAndBottom", &WML_20_4_wrapTopAndBottom::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_anchor&>(o).m_pWML_wrapTopAndBottom
                = adoptRef(static_cast<WML_20_4_wrapTopAndBottom*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_anchor&>(o).m_pWML_wrapTopAndBottom.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
};

const DrawingMLClass& WML_20_4_anchor::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_anchor::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_anchor", &WML_20_4_drawing_Base::ClassOf(),
        kWML_20_4_anchorAttributes, std::size(kWML_20_4_anchorAttributes), kWML_20_4_anchorChildren,
        std::size(kWML_20_4_anchorChildren), nullptr, true };
    return kClass;
}

void WML_20_4_anchor::Parse(Object* context)
{
    WMLAnchorParse(*this, context);
}

// ---- WML_20_4_cNvGraphicFramePr

WML_20_4_cNvGraphicFramePr::~WML_20_4_cNvGraphicFramePr() = default;

Ref<OpenXMLBase> WML_20_4_cNvGraphicFramePr::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_cNvGraphicFramePr(element));
}

Ref<WML_20_4_cNvGraphicFramePr> WML_20_4_cNvGraphicFramePr::ParseCNvGraphicFramePr(XMLTag* element, Object* context)
{
    Ref<WML_20_4_cNvGraphicFramePr> object = adoptRef(new WML_20_4_cNvGraphicFramePr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kWML_20_4_cNvGraphicFramePrChildren[] = {
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_cNvGraphicFramePr&>(o).m_pDML_extLst
                = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_cNvGraphicFramePr&>(o).m_pDML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"graphicFrameLocks", &DML_20_1_2_2_graphicFrameLocks::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_cNvGraphicFramePr&>(o).m_pDML_graphicFrameLocks
                = adoptRef(static_cast<DML_20_1_2_2_graphicFrameLocks*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_cNvGraphicFramePr&>(o).m_pDML_graphicFrameLocks.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& WML_20_4_cNvGraphicFramePr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_cNvGraphicFramePr::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_cNvGraphicFramePr", nullptr, nullptr, 0,
        kWML_20_4_cNvGraphicFramePrChildren, std::size(kWML_20_4_cNvGraphicFramePrChildren), nullptr, true };
    return kClass;
}

// ---- WML_20_4_docPr

WML_20_4_docPr::~WML_20_4_docPr() = default;

Ref<OpenXMLBase> WML_20_4_docPr::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_docPr(element));
}

Ref<WML_20_4_docPr> WML_20_4_docPr::ParseDocPr(XMLTag* element, Object* context)
{
    Ref<WML_20_4_docPr> object = adoptRef(new WML_20_4_docPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kWML_20_4_docPrAttributes[] = {
    { u"descr", "descr", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_docPr::m_psDescr) },
    { u"hidden", "hidden", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_docPr::m_psHidden) },
    { u"id", "id", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_docPr::m_psId) },
    { u"name", "name", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_docPr::m_psName) },
    { u"title", "title", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_docPr::m_psTitle) },
};

static const DrawingMLChildField kWML_20_4_docPrChildren[] = {
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_docPr&>(o).m_pDML_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_docPr&>(o).m_pDML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"hlinkClick", &DML_21_1_2_3_hlinkClick::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_docPr&>(o).m_pDML_hlinkClick
                = adoptRef(static_cast<DML_21_1_2_3_hlinkClick*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_docPr&>(o).m_pDML_hlinkClick.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"hlinkHover", &DML_20_1_2_2_hlinkHover::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_docPr&>(o).m_pDML_hlinkHover
                = adoptRef(static_cast<DML_20_1_2_2_hlinkHover*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_docPr&>(o).m_pDML_hlinkHover.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& WML_20_4_docPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_docPr::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_docPr", nullptr, kWML_20_4_docPrAttributes,
        std::size(kWML_20_4_docPrAttributes), kWML_20_4_docPrChildren, std::size(kWML_20_4_docPrChildren), nullptr,
        true };
    return kClass;
}

// ---- WML_20_4_effectExtent

WML_20_4_effectExtent::~WML_20_4_effectExtent() = default;

Ref<OpenXMLBase> WML_20_4_effectExtent::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_effectExtent(element));
}

Ref<WML_20_4_effectExtent> WML_20_4_effectExtent::ParseEffectExtent(XMLTag* element, Object* context)
{
    Ref<WML_20_4_effectExtent> object = adoptRef(new WML_20_4_effectExtent(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kWML_20_4_effectExtentAttributes[] = {
    { u"b", "b", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_effectExtent::m_psB) },
    { u"l", "l", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_effectExtent::m_psL) },
    { u"r", "r", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_effectExtent::m_psR) },
    { u"t", "t", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_effectExtent::m_psT) },
};

const DrawingMLClass& WML_20_4_effectExtent::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_effectExtent::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_effectExtent", nullptr, kWML_20_4_effectExtentAttributes,
        std::size(kWML_20_4_effectExtentAttributes), nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_extent

WML_20_4_extent::~WML_20_4_extent() = default;

Ref<OpenXMLBase> WML_20_4_extent::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_extent(element));
}

Ref<WML_20_4_extent> WML_20_4_extent::ParseExtent(XMLTag* element, Object* context)
{
    Ref<WML_20_4_extent> object = adoptRef(new WML_20_4_extent(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kWML_20_4_extentAttributes[] = {
    { u"cx", "cx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_extent::m_psCx) },
    { u"cy", "cy", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_extent::m_psCy) },
};

const DrawingMLClass& WML_20_4_extent::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_extent::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_extent", nullptr, kWML_20_4_extentAttributes,
        std::size(kWML_20_4_extentAttributes), nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_align_RHA

WML_20_4_align_RHA::~WML_20_4_align_RHA() = default;

Ref<OpenXMLBase> WML_20_4_align_RHA::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_align_RHA(element));
}

Ref<WML_20_4_align_RHA> WML_20_4_align_RHA::ParseAlign_RHA(XMLTag* element, Object* context)
{
    Ref<WML_20_4_align_RHA> object = adoptRef(new WML_20_4_align_RHA(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_align_RHA::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_align_RHA::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_align_RHA", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_align_RVA

WML_20_4_align_RVA::~WML_20_4_align_RVA() = default;

Ref<OpenXMLBase> WML_20_4_align_RVA::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_align_RVA(element));
}

Ref<WML_20_4_align_RVA> WML_20_4_align_RVA::ParseAlign_RVA(XMLTag* element, Object* context)
{
    Ref<WML_20_4_align_RVA> object = adoptRef(new WML_20_4_align_RVA(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_align_RVA::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_align_RVA::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_align_RVA", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_posOffset

WML_20_4_posOffset::~WML_20_4_posOffset() = default;

Ref<OpenXMLBase> WML_20_4_posOffset::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_posOffset(element));
}

Ref<WML_20_4_posOffset> WML_20_4_posOffset::ParsePosOffset(XMLTag* element, Object* context)
{
    Ref<WML_20_4_posOffset> object = adoptRef(new WML_20_4_posOffset(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_posOffset::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_posOffset::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_posOffset", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

void WML_20_4_posOffset::Parse(Object* context)
{
    WMLPosOffsetParse(*this, context);
}

// ---- WML_20_4_positionH

WML_20_4_positionH::~WML_20_4_positionH() = default;

Ref<OpenXMLBase> WML_20_4_positionH::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_positionH(element));
}

Ref<WML_20_4_positionH> WML_20_4_positionH::ParsePositionH(XMLTag* element, Object* context)
{
    Ref<WML_20_4_positionH> object = adoptRef(new WML_20_4_positionH(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kWML_20_4_positionHAttributes[] = {
    { u"relativeFrom", "relativeFrom", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_positionH::m_psRelativeFrom) },
};

static const DrawingMLChildField kWML_20_4_positionHChildren[] = {
    { u"align", &WML_20_4_align_RHA::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_positionH&>(o).m_pWML_align_RHA
                = adoptRef(static_cast<WML_20_4_align_RHA*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_positionH&>(o).m_pWML_align_RHA.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"posOffset", &WML_20_4_posOffset::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_positionH&>(o).m_pWML_posOffset
                = adoptRef(static_cast<WML_20_4_posOffset*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_positionH&>(o).m_pWML_posOffset.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
};

const DrawingMLClass& WML_20_4_positionH::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_positionH::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_positionH", nullptr, kWML_20_4_positionHAttributes,
        std::size(kWML_20_4_positionHAttributes), kWML_20_4_positionHChildren, std::size(kWML_20_4_positionHChildren),
        nullptr, true };
    return kClass;
}

// ---- WML_20_4_positionV

WML_20_4_positionV::~WML_20_4_positionV() = default;

Ref<OpenXMLBase> WML_20_4_positionV::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_positionV(element));
}

Ref<WML_20_4_positionV> WML_20_4_positionV::ParsePositionV(XMLTag* element, Object* context)
{
    Ref<WML_20_4_positionV> object = adoptRef(new WML_20_4_positionV(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kWML_20_4_positionVAttributes[] = {
    { u"relativeFrom", "relativeFrom", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_positionV::m_psRelativeFrom) },
};

static const DrawingMLChildField kWML_20_4_positionVChildren[] = {
    { u"align", &WML_20_4_align_RVA::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_positionV&>(o).m_pWML_align_RVA
                = adoptRef(static_cast<WML_20_4_align_RVA*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_positionV&>(o).m_pWML_align_RVA.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
    { u"posOffset", &WML_20_4_posOffset::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_positionV&>(o).m_pWML_posOffset
                = adoptRef(static_cast<WML_20_4_posOffset*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_positionV&>(o).m_pWML_posOffset.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
};

const DrawingMLClass& WML_20_4_positionV::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_positionV::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_positionV", nullptr, kWML_20_4_positionVAttributes,
        std::size(kWML_20_4_positionVAttributes), kWML_20_4_positionVChildren, std::size(kWML_20_4_positionVChildren),
        nullptr, true };
    return kClass;
}

// ---- WML_20_4_simplePos

WML_20_4_simplePos::~WML_20_4_simplePos() = default;

Ref<OpenXMLBase> WML_20_4_simplePos::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_simplePos(element));
}

Ref<WML_20_4_simplePos> WML_20_4_simplePos::ParseSimplePos(XMLTag* element, Object* context)
{
    Ref<WML_20_4_simplePos> object = adoptRef(new WML_20_4_simplePos(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kWML_20_4_simplePosAttributes[] = {
    { u"x", "x", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_simplePos::m_psX) },
    { u"y", "y", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_simplePos::m_psY) },
};

const DrawingMLClass& WML_20_4_simplePos::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_simplePos::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_simplePos", nullptr, kWML_20_4_simplePosAttributes,
        std::size(kWML_20_4_simplePosAttributes), nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_wrapSquare

WML_20_4_wrapSquare::~WML_20_4_wrapSquare() = default;

Ref<OpenXMLBase> WML_20_4_wrapSquare::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_wrapSquare(element));
}

Ref<WML_20_4_wrapSquare> WML_20_4_wrapSquare::ParseWrapSquare(XMLTag* element, Object* context)
{
    Ref<WML_20_4_wrapSquare> object = adoptRef(new WML_20_4_wrapSquare(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kWML_20_4_wrapSquareAttributes[] = {
    { u"distB", "distB", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_wrapSquare::m_psDistB) },
    { u"distL", "distL", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_wrapSquare::m_psDistL) },
    { u"distR", "distR", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_wrapSquare::m_psDistR) },
    { u"distT", "distT", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_wrapSquare::m_psDistT) },
    { u"wrapText", "wrapText", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&WML_20_4_wrapSquare::m_psWrapText) },
};

static const DrawingMLChildField kWML_20_4_wrapSquareChildren[] = {
    { u"effectExtent", &WML_20_4_effectExtent::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<WML_20_4_wrapSquare&>(o).m_pWML_effectExtent
                = adoptRef(static_cast<WML_20_4_effectExtent*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const WML_20_4_wrapSquare&>(o).m_pWML_effectExtent.get();
        },
        DrawingMLVocabulary::kWordprocessingDrawing, false },
};

const DrawingMLClass& WML_20_4_wrapSquare::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_wrapSquare::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_wrapSquare", nullptr, kWML_20_4_wrapSquareAttributes,
        std::size(kWML_20_4_wrapSquareAttributes), kWML_20_4_wrapSquareChildren,
        std::size(kWML_20_4_wrapSquareChildren), nullptr, true };
    return kClass;
}

// ---- WML_20_4_wrapNone

WML_20_4_wrapNone::~WML_20_4_wrapNone() = default;

Ref<OpenXMLBase> WML_20_4_wrapNone::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_wrapNone(element));
}

Ref<WML_20_4_wrapNone> WML_20_4_wrapNone::ParseWrapNone(XMLTag* element, Object* context)
{
    Ref<WML_20_4_wrapNone> object = adoptRef(new WML_20_4_wrapNone(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_wrapNone::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_wrapNone::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_wrapNone", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_wrapThrough

WML_20_4_wrapThrough::~WML_20_4_wrapThrough() = default;

Ref<OpenXMLBase> WML_20_4_wrapThrough::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_wrapThrough(element));
}

Ref<WML_20_4_wrapThrough> WML_20_4_wrapThrough::ParseWrapThrough(XMLTag* element, Object* context)
{
    Ref<WML_20_4_wrapThrough> object = adoptRef(new WML_20_4_wrapThrough(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_wrapThrough::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_wrapThrough::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_wrapThrough", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_wrapTight

WML_20_4_wrapTight::~WML_20_4_wrapTight() = default;

Ref<OpenXMLBase> WML_20_4_wrapTight::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_wrapTight(element));
}

Ref<WML_20_4_wrapTight> WML_20_4_wrapTight::ParseWrapTight(XMLTag* element, Object* context)
{
    Ref<WML_20_4_wrapTight> object = adoptRef(new WML_20_4_wrapTight(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_wrapTight::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_wrapTight::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_wrapTight", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_wrapTopAndBottom

WML_20_4_wrapTopAndBottom::~WML_20_4_wrapTopAndBottom() = default;

Ref<OpenXMLBase> WML_20_4_wrapTopAndBottom::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_wrapTopAndBottom(element));
}

Ref<WML_20_4_wrapTopAndBottom> WML_20_4_wrapTopAndBottom::ParseWrapTopAndBottom(XMLTag* element, Object* context)
{
    Ref<WML_20_4_wrapTopAndBottom> object = adoptRef(new WML_20_4_wrapTopAndBottom(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_wrapTopAndBottom::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_wrapTopAndBottom::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_wrapTopAndBottom", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_wrapPolygon

WML_20_4_wrapPolygon::~WML_20_4_wrapPolygon() = default;

Ref<OpenXMLBase> WML_20_4_wrapPolygon::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_wrapPolygon(element));
}

Ref<WML_20_4_wrapPolygon> WML_20_4_wrapPolygon::ParseWrapPolygon(XMLTag* element, Object* context)
{
    Ref<WML_20_4_wrapPolygon> object = adoptRef(new WML_20_4_wrapPolygon(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_wrapPolygon::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_wrapPolygon::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_wrapPolygon", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_start

WML_20_4_start::~WML_20_4_start() = default;

Ref<OpenXMLBase> WML_20_4_start::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_start(element));
}

Ref<WML_20_4_start> WML_20_4_start::ParseStart(XMLTag* element, Object* context)
{
    Ref<WML_20_4_start> object = adoptRef(new WML_20_4_start(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_start::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_start::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_start", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

// ---- WML_20_4_lineTo

WML_20_4_lineTo::~WML_20_4_lineTo() = default;

Ref<OpenXMLBase> WML_20_4_lineTo::Make(XMLTag* element)
{
    return adoptRef(new WML_20_4_lineTo(element));
}

Ref<WML_20_4_lineTo> WML_20_4_lineTo::ParseLineTo(XMLTag* element, Object* context)
{
    Ref<WML_20_4_lineTo> object = adoptRef(new WML_20_4_lineTo(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& WML_20_4_lineTo::Class() const
{
    return ClassOf();
}

const DrawingMLClass& WML_20_4_lineTo::ClassOf()
{
    static const DrawingMLClass kClass { "WML_20_4_lineTo", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

} // namespace kelmo
