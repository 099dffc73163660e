#include "Engine/OpenXML/OpenXML_20_5.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
#include "Engine/OpenXML/OpenXML_20_5_Hooks.h"
#include "Engine/OpenXML/OpenXML_21_1_Hooks.h"

#include <iterator>

namespace kelmo {

// ---- SML_col

SML_col::~SML_col() = default;

Ref<OpenXMLBase> SML_col::Make(XMLTag* element)
{
    return adoptRef(new SML_col(element));
}

Ref<SML_col> SML_col::ParseSML_col(XMLTag* element, Object* context)
{
    Ref<SML_col> object = adoptRef(new SML_col(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& SML_col::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_col::ClassOf()
{
    static const DrawingMLClass kClass { "SML_col", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

void SML_col::Parse(Object* context)
{
    TextParse(*this, context);
}

// ---- SML_colOff

SML_colOff::~SML_colOff() = default;

Ref<OpenXMLBase> SML_colOff::Make(XMLTag* element)
{
    return adoptRef(new SML_colOff(element));
}

Ref<SML_colOff> SML_colOff::ParseSML_colOff(XMLTag* element, Object* context)
{
    Ref<SML_colOff> object = adoptRef(new SML_colOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& SML_colOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_colOff::ClassOf()
{
    static const DrawingMLClass kClass { "SML_colOff", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

void SML_colOff::Parse(Object* context)
{
    TextParse(*this, context);
}

// ---- SML_row

SML_row::~SML_row() = default;

Ref<OpenXMLBase> SML_row::Make(XMLTag* element)
{
    return adoptRef(new SML_row(element));
}

Ref<SML_row> SML_row::ParseSML_row(XMLTag* element, Object* context)
{
    Ref<SML_row> object = adoptRef(new SML_row(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& SML_row::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_row::ClassOf()
{
    static const DrawingMLClass kClass { "SML_row", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

void SML_row::Parse(Object* context)
{
    TextParse(*this, context);
}

// ---- SML_rowOff

SML_rowOff::~SML_rowOff() = default;

Ref<OpenXMLBase> SML_rowOff::Make(XMLTag* element)
{
    return adoptRef(new SML_rowOff(element));
}

Ref<SML_rowOff> SML_rowOff::ParseSML_rowOff(XMLTag* element, Object* context)
{
    Ref<SML_rowOff> object = adoptRef(new SML_rowOff(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& SML_rowOff::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_rowOff::ClassOf()
{
    static const DrawingMLClass kClass { "SML_rowOff", nullptr, nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

void SML_rowOff::Parse(Object* context)
{
    TextParse(*this, context);
}

// ---- SML_MarkerBase

SML_MarkerBase::~SML_MarkerBase() = default;

static const DrawingMLChildField kSML_MarkerBaseChildren[] = {
    { u"col", &SML_col::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_MarkerBase&>(o).m_pSML_col = adoptRef(static_cast<SML_col*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_MarkerBase&>(o).m_pSML_col.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"colOff", &SML_colOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_MarkerBase&>(o).m_pSML_colOff = adoptRef(static_cast<SML_colOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_MarkerBase&>(o).m_pSML_colOff.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"row", &SML_row::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_MarkerBase&>(o).m_pSML_row = adoptRef(static_cast<SML_row*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_MarkerBase&>(o).m_pSML_row.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"rowOff", &SML_rowOff::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_MarkerBase&>(o).m_pSML_rowOff = adoptRef(static_cast<SML_rowOff*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_MarkerBase&>(o).m_pSML_rowOff.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_MarkerBase::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_MarkerBase::ClassOf()
{
    static const DrawingMLClass kClass { "SML_MarkerBase", nullptr, nullptr, 0, kSML_MarkerBaseChildren,
        std::size(kSML_MarkerBaseChildren), nullptr, true };
    return kClass;
}

// ---- SML_from

SML_from::~SML_from() = default;

Ref<OpenXMLBase> SML_from::Make(XMLTag* element)
{
    return adoptRef(new SML_from(element));
}

Ref<SML_from> SML_from::ParseSML_from(XMLTag* element, Object* context)
{
    Ref<SML_from> object = adoptRef(new SML_from(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& SML_from::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_from::ClassOf()
{
    static const DrawingMLClass kClass { "SML_from", &SML_MarkerBase::ClassOf(), nullptr, 0, nullptr, 0, nullptr,
        true };
    return kClass;
}

// ---- SML_to

SML_to::~SML_to() = default;

Ref<OpenXMLBase> SML_to::Make(XMLTag* element)
{
    return adoptRef(new SML_to(element));
}

Ref<SML_to> SML_to::ParseSML_to(XMLTag* element, Object* context)
{
    Ref<SML_to> object = adoptRef(new SML_to(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& SML_to::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_to::ClassOf()
{
    static const DrawingMLClass kClass { "SML_to", &SML_MarkerBase::ClassOf(), nullptr, 0, nullptr, 0, nullptr, true };
    return kClass;
}

// ---- SML_pos

SML_pos::~SML_pos() = default;

Ref<OpenXMLBase> SML_pos::Make(XMLTag* element)
{
    return adoptRef(new SML_pos(element));
}

Ref<SML_pos> SML_pos::ParseSML_pos(XMLTag* element, Object* context)
{
    Ref<SML_pos> object = adoptRef(new SML_pos(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_posAttributes[] = {
    { u"x", "x", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_pos::m_psX) },
    { u"y", "y", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_pos::m_psY) },
};

const DrawingMLClass& SML_pos::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_pos::ClassOf()
{
    static const DrawingMLClass kClass { "SML_pos", nullptr, kSML_posAttributes, std::size(kSML_posAttributes), nullptr,
        0, nullptr, true };
    return kClass;
}

// ---- SML_ext

SML_ext::~SML_ext() = default;

Ref<OpenXMLBase> SML_ext::Make(XMLTag* element)
{
    return adoptRef(new SML_ext(element));
}

Ref<SML_ext> SML_ext::ParseSML_ext(XMLTag* element, Object* context)
{
    Ref<SML_ext> object = adoptRef(new SML_ext(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_extAttributes[] = {
    { u"cx", "cx", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_ext::m_psCx) },
    { u"cy", "cy", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_ext::m_psCy) },
};

const DrawingMLClass& SML_ext::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_ext::ClassOf()
{
    static const DrawingMLClass kClass { "SML_ext", nullptr, kSML_extAttributes, std::size(kSML_extAttributes), nullptr,
        0, nullptr, true };
    return kClass;
}

// ---- SML_clientData

SML_clientData::~SML_clientData() = default;

Ref<OpenXMLBase> SML_clientData::Make(XMLTag* element)
{
    return adoptRef(new SML_clientData(element));
}

Ref<SML_clientData> SML_clientData::ParseSML_clientData(XMLTag* element, Object* context)
{
    Ref<SML_clientData> object = adoptRef(new SML_clientData(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_clientDataAttributes[] = {
    { u"fLocksWithSheet", "fLocksWithSheet", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_clientData::m_psFLocksWithSheet) },
    { u"fPrintsWithSheet", "fPrintsWithSheet", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_clientData::m_psFPrintsWithSheet) },
};

const DrawingMLClass& SML_clientData::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_clientData::ClassOf()
{
    static const DrawingMLClass kClass { "SML_clientData", nullptr, kSML_clientDataAttributes,
        std::size(kSML_clientDataAttributes), nullptr, 0, nullptr, true };
    return kClass;
}

// ---- SML_contentPart

SML_contentPart::~SML_contentPart() = default;

Ref<OpenXMLBase> SML_contentPart::Make(XMLTag* element)
{
    return adoptRef(new SML_contentPart(element));
}

Ref<SML_contentPart> SML_contentPart::ParseSML_contentPart(XMLTag* element, Object* context)
{
    Ref<SML_contentPart> object = adoptRef(new SML_contentPart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_contentPartAttributes[] = {
    { u"id", "r:id", DrawingMLVocabulary::kRelationships,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_contentPart::m_psId) },
};

const DrawingMLClass& SML_contentPart::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_contentPart::ClassOf()
{
    static const DrawingMLClass kClass { "SML_contentPart", nullptr, kSML_contentPartAttributes,
        std::size(kSML_contentPartAttributes), nullptr, 0, nullptr, true };
    return kClass;
}

// ---- SML_cNvPr

SML_cNvPr::~SML_cNvPr() = default;

Ref<OpenXMLBase> SML_cNvPr::Make(XMLTag* element)
{
    return adoptRef(new SML_cNvPr(element));
}

Ref<SML_cNvPr> SML_cNvPr::ParseSML_cNvPr(XMLTag* element, Object* context)
{
    Ref<SML_cNvPr> object = adoptRef(new SML_cNvPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_cNvPrAttributes[] = {
    { u"descr", "descr", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_cNvPr::m_psDescr) },
    { u"hidden", "hidden", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_cNvPr::m_psHidden) },
    { u"id", "id", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_cNvPr::m_psId) },
    { u"name", "name", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_cNvPr::m_psName) },
    { u"title", "title", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_cNvPr::m_psTitle) },
};

static const DrawingMLChildField kSML_cNvPrChildren[] = {
    { u"hlinkClick", &DML_21_1_2_3_hlinkClick::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvPr&>(o).m_pSML_hlinkClick = adoptRef(static_cast<DML_21_1_2_3_hlinkClick*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvPr&>(o).m_pSML_hlinkClick.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"hlinkHover", &DML_20_1_2_2_hlinkHover::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvPr&>(o).m_pSML_hlinkHover = adoptRef(static_cast<DML_20_1_2_2_hlinkHover*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvPr&>(o).m_pSML_hlinkHover.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvPr&>(o).m_pSML_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvPr&>(o).m_pSML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_cNvPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_cNvPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_cNvPr", nullptr, kSML_cNvPrAttributes, std::size(kSML_cNvPrAttributes),
        kSML_cNvPrChildren, std::size(kSML_cNvPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_cNvSpPr

SML_cNvSpPr::~SML_cNvSpPr() = default;

Ref<OpenXMLBase> SML_cNvSpPr::Make(XMLTag* element)
{
    return adoptRef(new SML_cNvSpPr(element));
}

Ref<SML_cNvSpPr> SML_cNvSpPr::ParseSML_cNvSpPr(XMLTag* element, Object* context)
{
    Ref<SML_cNvSpPr> object = adoptRef(new SML_cNvSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_cNvSpPrAttributes[] = {
    { u"txBox", "txBox", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_cNvSpPr::m_psTxBox) },
};

static const DrawingMLChildField kSML_cNvSpPrChildren[] = {
    { u"spLocks", &DML_20_1_2_2_spLocks::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvSpPr&>(o).m_pSML_spLocks = adoptRef(static_cast<DML_20_1_2_2_spLocks*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvSpPr&>(o).m_pSML_spLocks.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvSpPr&>(o).m_pSML_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvSpPr&>(o).m_pSML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_cNvSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_cNvSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_cNvSpPr", nullptr, kSML_cNvSpPrAttributes,
        std::size(kSML_cNvSpPrAttributes), kSML_cNvSpPrChildren, std::size(kSML_cNvSpPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_cNvPicPr

SML_cNvPicPr::~SML_cNvPicPr() = default;

Ref<OpenXMLBase> SML_cNvPicPr::Make(XMLTag* element)
{
    return adoptRef(new SML_cNvPicPr(element));
}

Ref<SML_cNvPicPr> SML_cNvPicPr::ParseSML_cNvPicPr(XMLTag* element, Object* context)
{
    Ref<SML_cNvPicPr> object = adoptRef(new SML_cNvPicPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_cNvPicPrAttributes[] = {
    { u"preferRelativeResize", "preferRelativeResize", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_cNvPicPr::m_psPreferRelativeResize) },
};

static const DrawingMLChildField kSML_cNvPicPrChildren[] = {
    { u"picLocks", &DML_20_1_2_2_picLocks::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvPicPr&>(o).m_pSML_picLocks = adoptRef(static_cast<DML_20_1_2_2_picLocks*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvPicPr&>(o).m_pSML_picLocks.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvPicPr&>(o).m_pSML_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvPicPr&>(o).m_pSML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_cNvPicPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_cNvPicPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_cNvPicPr", nullptr, kSML_cNvPicPrAttributes,
        std::size(kSML_cNvPicPrAttributes), kSML_cNvPicPrChildren, std::size(kSML_cNvPicPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_cNvCxnSpPr

SML_cNvCxnSpPr::~SML_cNvCxnSpPr() = default;

Ref<OpenXMLBase> SML_cNvCxnSpPr::Make(XMLTag* element)
{
    return adoptRef(new SML_cNvCxnSpPr(element));
}

Ref<SML_cNvCxnSpPr> SML_cNvCxnSpPr::ParseSML_cNvCxnSpPr(XMLTag* element, Object* context)
{
    Ref<SML_cNvCxnSpPr> object = adoptRef(new SML_cNvCxnSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_cNvCxnSpPrChildren[] = {
    { u"cxnSpLocks", &DML_20_1_2_2_cxnSpLocks::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvCxnSpPr&>(o).m_pSML_cxnSpLocks
                = adoptRef(static_cast<DML_20_1_2_2_cxnSpLocks*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvCxnSpPr&>(o).m_pSML_cxnSpLocks.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"stCxn", &DML_20_1_2_2_stCxn::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvCxnSpPr&>(o).m_pSML_stCxn = adoptRef(static_cast<DML_20_1_2_2_stCxn*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvCxnSpPr&>(o).m_pSML_stCxn.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"endCxn", &DML_20_1_2_2_endCxn::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvCxnSpPr&>(o).m_pSML_endCxn = adoptRef(static_cast<DML_20_1_2_2_endCxn*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvCxnSpPr&>(o).m_pSML_endCxn.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvCxnSpPr&>(o).m_pSML_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvCxnSpPr&>(o).m_pSML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_cNvCxnSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_cNvCxnSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_cNvCxnSpPr", nullptr, nullptr, 0, kSML_cNvCxnSpPrChildren,
        std::size(kSML_cNvCxnSpPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_cNvGrpSpPr

SML_cNvGrpSpPr::~SML_cNvGrpSpPr() = default;

Ref<OpenXMLBase> SML_cNvGrpSpPr::Make(XMLTag* element)
{
    return adoptRef(new SML_cNvGrpSpPr(element));
}

Ref<SML_cNvGrpSpPr> SML_cNvGrpSpPr::ParseSML_cNvGrpSpPr(XMLTag* element, Object* context)
{
    Ref<SML_cNvGrpSpPr> object = adoptRef(new SML_cNvGrpSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_cNvGrpSpPrChildren[] = {
    { u"grpSpLocks", &DML_20_1_2_2_grpSpLocks::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvGrpSpPr&>(o).m_pSML_grpSpLocks
                = adoptRef(static_cast<DML_20_1_2_2_grpSpLocks*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvGrpSpPr&>(o).m_pSML_grpSpLocks.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvGrpSpPr&>(o).m_pSML_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvGrpSpPr&>(o).m_pSML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_cNvGrpSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_cNvGrpSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_cNvGrpSpPr", nullptr, nullptr, 0, kSML_cNvGrpSpPrChildren,
        std::size(kSML_cNvGrpSpPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_cNvGraphicFramePr

SML_cNvGraphicFramePr::~SML_cNvGraphicFramePr() = default;

Ref<OpenXMLBase> SML_cNvGraphicFramePr::Make(XMLTag* element)
{
    return adoptRef(new SML_cNvGraphicFramePr(element));
}

Ref<SML_cNvGraphicFramePr> SML_cNvGraphicFramePr::ParseSML_cNvGraphicFramePr(XMLTag* element, Object* context)
{
    Ref<SML_cNvGraphicFramePr> object = adoptRef(new SML_cNvGraphicFramePr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_cNvGraphicFramePrChildren[] = {
    { u"graphicFrameLocks", &DML_20_1_2_2_graphicFrameLocks::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvGraphicFramePr&>(o).m_pSML_graphicFrameLocks
                = adoptRef(static_cast<DML_20_1_2_2_graphicFrameLocks*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvGraphicFramePr&>(o).m_pSML_graphicFrameLocks.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cNvGraphicFramePr&>(o).m_pSML_extLst
                = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cNvGraphicFramePr&>(o).m_pSML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_cNvGraphicFramePr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_cNvGraphicFramePr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_cNvGraphicFramePr", nullptr, nullptr, 0, kSML_cNvGraphicFramePrChildren,
        std::size(kSML_cNvGraphicFramePrChildren), nullptr, true };
    return kClass;
}

// ---- SML_nvSpPr

SML_nvSpPr::~SML_nvSpPr() = default;

Ref<OpenXMLBase> SML_nvSpPr::Make(XMLTag* element)
{
    return adoptRef(new SML_nvSpPr(element));
}

Ref<SML_nvSpPr> SML_nvSpPr::ParseSML_nvSpPr(XMLTag* element, Object* context)
{
    Ref<SML_nvSpPr> object = adoptRef(new SML_nvSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_nvSpPrChildren[] = {
    { u"cNvPr", &SML_cNvPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvSpPr&>(o).m_pSML_cNvPr = adoptRef(static_cast<SML_cNvPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvSpPr&>(o).m_pSML_cNvPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"cNvSpPr", &SML_cNvSpPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvSpPr&>(o).m_pSML_cNvSpPr = adoptRef(static_cast<SML_cNvSpPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvSpPr&>(o).m_pSML_cNvSpPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_nvSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_nvSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_nvSpPr", nullptr, nullptr, 0, kSML_nvSpPrChildren,
        std::size(kSML_nvSpPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_nvPicPr

SML_nvPicPr::~SML_nvPicPr() = default;

Ref<OpenXMLBase> SML_nvPicPr::Make(XMLTag* element)
{
    return adoptRef(new SML_nvPicPr(element));
}

Ref<SML_nvPicPr> SML_nvPicPr::ParseSML_nvPicPr(XMLTag* element, Object* context)
{
    Ref<SML_nvPicPr> object = adoptRef(new SML_nvPicPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_nvPicPrChildren[] = {
    { u"cNvPr", &SML_cNvPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvPicPr&>(o).m_pSML_cNvPr = adoptRef(static_cast<SML_cNvPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvPicPr&>(o).m_pSML_cNvPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"cNvPicPr", &SML_cNvPicPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvPicPr&>(o).m_pSML_cNvPicPr = adoptRef(static_cast<SML_cNvPicPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvPicPr&>(o).m_pSML_cNvPicPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_nvPicPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_nvPicPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_nvPicPr", nullptr, nullptr, 0, kSML_nvPicPrChildren,
        std::size(kSML_nvPicPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_nvCxnSpPr

SML_nvCxnSpPr::~SML_nvCxnSpPr() = default;

Ref<OpenXMLBase> SML_nvCxnSpPr::Make(XMLTag* element)
{
    return adoptRef(new SML_nvCxnSpPr(element));
}

Ref<SML_nvCxnSpPr> SML_nvCxnSpPr::ParseSML_nvCxnSpPr(XMLTag* element, Object* context)
{
    Ref<SML_nvCxnSpPr> object = adoptRef(new SML_nvCxnSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_nvCxnSpPrChildren[] = {
    { u"cNvPr", &SML_cNvPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvCxnSpPr&>(o).m_pSML_cNvPr = adoptRef(static_cast<SML_cNvPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvCxnSpPr&>(o).m_pSML_cNvPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"cNvCxnSpPr", &SML_cNvCxnSpPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvCxnSpPr&>(o).m_pSML_cNvCxnSpPr = adoptRef(static_cast<SML_cNvCxnSpPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvCxnSpPr&>(o).m_pSML_cNvCxnSpPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_nvCxnSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_nvCxnSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_nvCxnSpPr", nullptr, nullptr, 0, kSML_nvCxnSpPrChildren,
        std::size(kSML_nvCxnSpPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_nvGrpSpPr

SML_nvGrpSpPr::~SML_nvGrpSpPr() = default;

Ref<OpenXMLBase> SML_nvGrpSpPr::Make(XMLTag* element)
{
    return adoptRef(new SML_nvGrpSpPr(element));
}

Ref<SML_nvGrpSpPr> SML_nvGrpSpPr::ParseSML_nvGrpSpPr(XMLTag* element, Object* context)
{
    Ref<SML_nvGrpSpPr> object = adoptRef(new SML_nvGrpSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_nvGrpSpPrChildren[] = {
    { u"cNvPr", &SML_cNvPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvGrpSpPr&>(o).m_pSML_cNvPr = adoptRef(static_cast<SML_cNvPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvGrpSpPr&>(o).m_pSML_cNvPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"cNvGrpSpPr", &SML_cNvGrpSpPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvGrpSpPr&>(o).m_pSML_cNvGrpSpPr = adoptRef(static_cast<SML_cNvGrpSpPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvGrpSpPr&>(o).m_pSML_cNvGrpSpPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_nvGrpSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_nvGrpSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_nvGrpSpPr", nullptr, nullptr, 0, kSML_nvGrpSpPrChildren,
        std::size(kSML_nvGrpSpPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_nvGraphicFramePr

SML_nvGraphicFramePr::~SML_nvGraphicFramePr() = default;

Ref<OpenXMLBase> SML_nvGraphicFramePr::Make(XMLTag* element)
{
    return adoptRef(new SML_nvGraphicFramePr(element));
}

Ref<SML_nvGraphicFramePr> SML_nvGraphicFramePr::ParseSML_nvGraphicFramePr(XMLTag* element, Object* context)
{
    Ref<SML_nvGraphicFramePr> object = adoptRef(new SML_nvGraphicFramePr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_nvGraphicFramePrChildren[] = {
    { u"cNvPr", &SML_cNvPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvGraphicFramePr&>(o).m_pSML_cNvPr = adoptRef(static_cast<SML_cNvPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvGraphicFramePr&>(o).m_pSML_cNvPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"cNvGraphicFramePr", &SML_cNvGraphicFramePr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_nvGraphicFramePr&>(o).m_pSML_cNvGraphicFramePr
                = adoptRef(static_cast<SML_cNvGraphicFramePr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_nvGraphicFramePr&>(o).m_pSML_cNvGraphicFramePr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_nvGraphicFramePr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_nvGraphicFramePr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_nvGraphicFramePr", nullptr, nullptr, 0, kSML_nvGraphicFramePrChildren,
        std::size(kSML_nvGraphicFramePrChildren), nullptr, true };
    return kClass;
}

// ---- SML_spPr

SML_spPr::~SML_spPr() = default;

Ref<OpenXMLBase> SML_spPr::Make(XMLTag* element)
{
    return adoptRef(new SML_spPr(element));
}

Ref<SML_spPr> SML_spPr::ParseSML_spPr(XMLTag* element, Object* context)
{
    Ref<SML_spPr> object = adoptRef(new SML_spPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_spPrAttributes[] = {
    { u"bwMode", "bwMode", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_spPr::m_psBwMode) },
};

static const DrawingMLChildField kSML_spPrChildren[] = {
    { u"xfrm", &DML_20_1_7_6_xfrm::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_xfrm = adoptRef(static_cast<DML_20_1_7_6_xfrm*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_xfrm.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"prstGeom", &DML_20_1_9_prstGeom::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_prstGeom = adoptRef(static_cast<DML_20_1_9_prstGeom*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_prstGeom.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"custGeom", &DML_20_1_9_custGeom::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_custGeom = adoptRef(static_cast<DML_20_1_9_custGeom*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_custGeom.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"blipFill", &DML_20_1_8_blipFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_blipFill = adoptRef(static_cast<DML_20_1_8_blipFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_blipFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"gradFill", &DML_20_1_8_gradFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_gradFill = adoptRef(static_cast<DML_20_1_8_gradFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_gradFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"grpFill", &DML_20_1_8_grpFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_grpFill = adoptRef(static_cast<DML_20_1_8_grpFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_grpFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"noFill", &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_noFill = adoptRef(static_cast<DML_20_1_8_noFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_noFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"pattFill", &DML_20_1_8_pattFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_pattFill = adoptRef(static_cast<DML_20_1_8_pattFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_pattFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_solidFill = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_solidFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"ln", &DML_20_1_2_2_ln::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_ln = adoptRef(static_cast<DML_20_1_2_2_ln*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_ln.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"effectLst", &DML_20_1_8_effectLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_effectLst = adoptRef(static_cast<DML_20_1_8_effectLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_effectLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"effectDag", &DML_20_1_8_effectDag::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_effectDag = adoptRef(static_cast<DML_20_1_8_effectDag*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_effectDag.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"scene3d", &DML_20_1_4_1_scene3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_scene3d = adoptRef(static_cast<DML_20_1_4_1_scene3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_scene3d.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"sp3d", &DML_20_1_5_sp3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_sp3d = adoptRef(static_cast<DML_20_1_5_sp3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_sp3d.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_spPr&>(o).m_pSML_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_spPr&>(o).m_pSML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_spPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_spPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_spPr", nullptr, kSML_spPrAttributes, std::size(kSML_spPrAttributes),
        kSML_spPrChildren, std::size(kSML_spPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_grpSpPr

SML_grpSpPr::~SML_grpSpPr() = default;

Ref<OpenXMLBase> SML_grpSpPr::Make(XMLTag* element)
{
    return adoptRef(new SML_grpSpPr(element));
}

Ref<SML_grpSpPr> SML_grpSpPr::ParseSML_grpSpPr(XMLTag* element, Object* context)
{
    Ref<SML_grpSpPr> object = adoptRef(new SML_grpSpPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_grpSpPrAttributes[] = {
    { u"bwMode", "bwMode", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_grpSpPr::m_psBwMode) },
};

static const DrawingMLChildField kSML_grpSpPrChildren[] = {
    { u"xfrm", &DML_20_1_7_5_xfrm::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_xfrm = adoptRef(static_cast<DML_20_1_7_5_xfrm*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_xfrm.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"blipFill", &DML_20_1_8_blipFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_blipFill = adoptRef(static_cast<DML_20_1_8_blipFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_blipFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"gradFill", &DML_20_1_8_gradFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_gradFill = adoptRef(static_cast<DML_20_1_8_gradFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_gradFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"grpFill", &DML_20_1_8_grpFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_grpFill = adoptRef(static_cast<DML_20_1_8_grpFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_grpFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"noFill", &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_noFill = adoptRef(static_cast<DML_20_1_8_noFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_noFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"pattFill", &DML_20_1_8_pattFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_pattFill = adoptRef(static_cast<DML_20_1_8_pattFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_pattFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"solidFill", &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_solidFill = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_solidFill.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"effectLst", &DML_20_1_8_effectLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_effectLst = adoptRef(static_cast<DML_20_1_8_effectLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_effectLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"effectDag", &DML_20_1_8_effectDag::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_effectDag = adoptRef(static_cast<DML_20_1_8_effectDag*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_effectDag.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"scene3d", &DML_20_1_4_1_scene3d::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_scene3d = adoptRef(static_cast<DML_20_1_4_1_scene3d*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_scene3d.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"extLst", &DML_20_1_2_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSpPr&>(o).m_pSML_extLst = adoptRef(static_cast<DML_20_1_2_2_extLst*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSpPr&>(o).m_pSML_extLst.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_grpSpPr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_grpSpPr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_grpSpPr", nullptr, kSML_grpSpPrAttributes,
        std::size(kSML_grpSpPrAttributes), kSML_grpSpPrChildren, std::size(kSML_grpSpPrChildren), nullptr, true };
    return kClass;
}

// ---- SML_blipFill

SML_blipFill::~SML_blipFill() = default;

Ref<OpenXMLBase> SML_blipFill::Make(XMLTag* element)
{
    return adoptRef(new SML_blipFill(element));
}

Ref<SML_blipFill> SML_blipFill::ParseSML_blipFill(XMLTag* element, Object* context)
{
    Ref<SML_blipFill> object = adoptRef(new SML_blipFill(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_blipFillAttributes[] = {
    { u"dpi", "dpi", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_blipFill::m_psDpi) },
    { u"rotWithShape", "rotWithShape", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_blipFill::m_psRotWithShape) },
};

static const DrawingMLChildField kSML_blipFillChildren[] = {
    { u"blip", &DML_20_1_8_blip::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_blipFill&>(o).m_pDML_20_1_8_blip = adoptRef(static_cast<DML_20_1_8_blip*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_blipFill&>(o).m_pDML_20_1_8_blip.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"srcRect", &DML_20_1_8_srcRect::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_blipFill&>(o).m_pSML_srcRect = adoptRef(static_cast<DML_20_1_8_srcRect*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_blipFill&>(o).m_pSML_srcRect.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"stretch", &DML_20_1_8_stretch::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_blipFill&>(o).m_pSML_stretch = adoptRef(static_cast<DML_20_1_8_stretch*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_blipFill&>(o).m_pSML_stretch.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"tile", &DML_20_1_8_tile::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_blipFill&>(o).m_pSML_tile = adoptRef(static_cast<DML_20_1_8_tile*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_blipFill&>(o).m_pSML_tile.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_blipFill::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_blipFill::ClassOf()
{
    static const DrawingMLClass kClass { "SML_blipFill", nullptr, kSML_blipFillAttributes,
        std::size(kSML_blipFillAttributes), kSML_blipFillChildren, std::size(kSML_blipFillChildren), nullptr, true };
    return kClass;
}

// ---- SML_style

SML_style::~SML_style() = default;

Ref<OpenXMLBase> SML_style::Make(XMLTag* element)
{
    return adoptRef(new SML_style(element));
}

Ref<SML_style> SML_style::ParseSML_style(XMLTag* element, Object* context)
{
    Ref<SML_style> object = adoptRef(new SML_style(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_styleChildren[] = {
    { u"lnRef", &DML_20_1_4_2_lnRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_style&>(o).m_pSML_lnRef = adoptRef(static_cast<DML_20_1_4_2_lnRef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_style&>(o).m_pSML_lnRef.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"fillRef", &DML_20_1_4_2_fillRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_style&>(o).m_pSML_fillRef = adoptRef(static_cast<DML_20_1_4_2_fillRef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_style&>(o).m_pSML_fillRef.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"effectRef", &DML_20_1_4_2_effectRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_style&>(o).m_pSML_effectRef = adoptRef(static_cast<DML_20_1_4_2_effectRef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_style&>(o).m_pSML_effectRef.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"fontRef", &DML_20_1_4_1_fontRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_style&>(o).m_pSML_fontRef = adoptRef(static_cast<DML_20_1_4_1_fontRef*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_style&>(o).m_pSML_fontRef.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_style::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_style::ClassOf()
{
    static const DrawingMLClass kClass { "SML_style", nullptr, nullptr, 0, kSML_styleChildren,
        std::size(kSML_styleChildren), nullptr, true };
    return kClass;
}

// ---- SML_txBody

SML_txBody::~SML_txBody() = default;

Ref<OpenXMLBase> SML_txBody::Make(XMLTag* element)
{
    return adoptRef(new SML_txBody(element));
}

Ref<SML_txBody> SML_txBody::ParseSML_txBody(XMLTag* element, Object* context)
{
    Ref<SML_txBody> object = adoptRef(new SML_txBody(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_txBodyChildren[] = {
    { u"bodyPr", &DML_21_1_2_1_bodyPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_txBody&>(o).m_pSML_bodyPr = adoptRef(static_cast<DML_21_1_2_1_bodyPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_txBody&>(o).m_pSML_bodyPr.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"lstStyle", &DML_21_1_2_4_lstStyle::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_txBody&>(o).m_pSML_lstStyle = adoptRef(static_cast<DML_21_1_2_4_lstStyle*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_txBody&>(o).m_pSML_lstStyle.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"p", &DML_21_1_2_2_p::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_txBody&>(o).m_pPs.push_back(adoptRef(static_cast<DML_21_1_2_2_p*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const SML_txBody&>(o).m_pPs;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_txBody::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_txBody::ClassOf()
{
    static const DrawingMLClass kClass { "SML_txBody", nullptr, nullptr, 0, kSML_txBodyChildren,
        std::size(kSML_txBodyChildren), nullptr, true };
    return kClass;
}

// ---- SML_xfrm

SML_xfrm::~SML_xfrm() = default;

Ref<OpenXMLBase> SML_xfrm::Make(XMLTag* element)
{
    return adoptRef(new SML_xfrm(element));
}

Ref<SML_xfrm> SML_xfrm::ParseSML_xfrm(XMLTag* element, Object* context)
{
    Ref<SML_xfrm> object = adoptRef(new SML_xfrm(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_xfrmAttributes[] = {
    { u"rot", "rot", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_xfrm::m_psRot) },
    { u"flipH", "flipH", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_xfrm::m_psFlipH) },
    { u"flipV", "flipV", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_xfrm::m_psFlipV) },
};

static const DrawingMLChildField kSML_xfrmChildren[] = {
    { u"off", &DML_20_1_7_off::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_xfrm&>(o).m_pSML_off = adoptRef(static_cast<DML_20_1_7_off*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_xfrm&>(o).m_pSML_off.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
    { u"ext", &DML_20_1_7_ext::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_xfrm&>(o).m_pSML_ext = adoptRef(static_cast<DML_20_1_7_ext*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_xfrm&>(o).m_pSML_ext.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_xfrm::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_xfrm::ClassOf()
{
    static const DrawingMLClass kClass { "SML_xfrm", nullptr, kSML_xfrmAttributes, std::size(kSML_xfrmAttributes),
        kSML_xfrmChildren, std::size(kSML_xfrmChildren), nullptr, true };
    return kClass;
}

// ---- SML_sp

SML_sp::~SML_sp() = default;

Ref<OpenXMLBase> SML_sp::Make(XMLTag* element)
{
    return adoptRef(new SML_sp(element));
}

Ref<SML_sp> SML_sp::ParseSML_sp(XMLTag* element, Object* context)
{
    Ref<SML_sp> object = adoptRef(new SML_sp(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_spAttributes[] = {
    { u"fLocksText", "fLocksText", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_sp::m_psFLocksText) },
    { u"fPublished", "fPublished", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_sp::m_psFPublished) },
    { u"macro", "macro", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_sp::m_psMacro) },
    { u"textlink", "textlink", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_sp::m_psTextlink) },
};

static const DrawingMLChildField kSML_spChildren[] = {
    { u"nvSpPr", &SML_nvSpPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_sp&>(o).m_pSML_nvSpPr = adoptRef(static_cast<SML_nvSpPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_sp&>(o).m_pSML_nvSpPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"spPr", &SML_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_sp&>(o).m_pSML_spPr = adoptRef(static_cast<SML_spPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_sp&>(o).m_pSML_spPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"style", &SML_style::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_sp&>(o).m_pSML_style = adoptRef(static_cast<SML_style*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_sp&>(o).m_pSML_style.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"txBody", &SML_txBody::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_sp&>(o).m_pSML_txBody = adoptRef(static_cast<SML_txBody*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_sp&>(o).m_pSML_txBody.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_sp::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_sp::ClassOf()
{
    static const DrawingMLClass kClass { "SML_sp", nullptr, kSML_spAttributes, std::size(kSML_spAttributes),
        kSML_spChildren, std::size(kSML_spChildren), nullptr, true };
    return kClass;
}

// ---- SML_pic

SML_pic::~SML_pic() = default;

Ref<OpenXMLBase> SML_pic::Make(XMLTag* element)
{
    return adoptRef(new SML_pic(element));
}

Ref<SML_pic> SML_pic::ParseSML_pic(XMLTag* element, Object* context)
{
    Ref<SML_pic> object = adoptRef(new SML_pic(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_picAttributes[] = {
    { u"fPublished", "fPublished", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_pic::m_psFPublished) },
    { u"macro", "macro", DrawingMLVocabulary::kNone, static_cast<RefPtr<String> OpenXMLBase::*>(&SML_pic::m_psMacro) },
};

static const DrawingMLChildField kSML_picChildren[] = {
    { u"nvPicPr", &SML_nvPicPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_pic&>(o).m_pSML_nvPicPr = adoptRef(static_cast<SML_nvPicPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_pic&>(o).m_pSML_nvPicPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"blipFill", &SML_blipFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_pic&>(o).m_pSML_blipFill = adoptRef(static_cast<SML_blipFill*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_pic&>(o).m_pSML_blipFill.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"spPr", &SML_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_pic&>(o).m_pSML_spPr = adoptRef(static_cast<SML_spPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_pic&>(o).m_pSML_spPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"style", &SML_style::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_pic&>(o).m_pSML_style = adoptRef(static_cast<SML_style*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_pic&>(o).m_pSML_style.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_pic::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_pic::ClassOf()
{
    static const DrawingMLClass kClass { "SML_pic", nullptr, kSML_picAttributes, std::size(kSML_picAttributes),
        kSML_picChildren, std::size(kSML_picChildren), nullptr, true };
    return kClass;
}

// ---- SML_cxnSp

SML_cxnSp::~SML_cxnSp() = default;

Ref<OpenXMLBase> SML_cxnSp::Make(XMLTag* element)
{
    return adoptRef(new SML_cxnSp(element));
}

Ref<SML_cxnSp> SML_cxnSp::ParseSML_cxnSp(XMLTag* element, Object* context)
{
    Ref<SML_cxnSp> object = adoptRef(new SML_cxnSp(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_cxnSpAttributes[] = {
    { u"fPublished", "fPublished", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_cxnSp::m_psFPublished) },
    { u"macro", "macro", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_cxnSp::m_psMacro) },
};

static const DrawingMLChildField kSML_cxnSpChildren[] = {
    { u"nvCxnSpPr", &SML_nvCxnSpPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cxnSp&>(o).m_pSML_nvCxnSpPr = adoptRef(static_cast<SML_nvCxnSpPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cxnSp&>(o).m_pSML_nvCxnSpPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"spPr", &SML_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cxnSp&>(o).m_pSML_spPr = adoptRef(static_cast<SML_spPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cxnSp&>(o).m_pSML_spPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"style", &SML_style::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_cxnSp&>(o).m_pSML_style = adoptRef(static_cast<SML_style*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_cxnSp&>(o).m_pSML_style.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_cxnSp::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_cxnSp::ClassOf()
{
    static const DrawingMLClass kClass { "SML_cxnSp", nullptr, kSML_cxnSpAttributes, std::size(kSML_cxnSpAttributes),
        kSML_cxnSpChildren, std::size(kSML_cxnSpChildren), nullptr, true };
    return kClass;
}

// ---- SML_graphicFrame

SML_graphicFrame::~SML_graphicFrame() = default;

Ref<OpenXMLBase> SML_graphicFrame::Make(XMLTag* element)
{
    return adoptRef(new SML_graphicFrame(element));
}

Ref<SML_graphicFrame> SML_graphicFrame::ParseSML_graphicFrame(XMLTag* element, Object* context)
{
    Ref<SML_graphicFrame> object = adoptRef(new SML_graphicFrame(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_graphicFrameAttributes[] = {
    { u"fPublished", "fPublished", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_graphicFrame::m_psFPublished) },
    { u"macro", "macro", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_graphicFrame::m_psMacro) },
};

static const DrawingMLChildField kSML_graphicFrameChildren[] = {
    { u"nvGraphicFramePr", &SML_nvGraphicFramePr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_graphicFrame&>(o).m_pSML_nvGraphicFramePr
                = adoptRef(static_cast<SML_nvGraphicFramePr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_graphicFrame&>(o).m_pSML_nvGraphicFramePr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"xfrm", &SML_xfrm::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_graphicFrame&>(o).m_pSML_xfrm = adoptRef(static_cast<SML_xfrm*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_graphicFrame&>(o).m_pSML_xfrm.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"graphic", &DML_20_1_2_2_graphic::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_graphicFrame&>(o).m_pSML_graphic
                = adoptRef(static_cast<DML_20_1_2_2_graphic*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_graphicFrame&>(o).m_pSML_graphic.get();
        },
        DrawingMLVocabulary::kDrawingML, false },
};

const DrawingMLClass& SML_graphicFrame::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_graphicFrame::ClassOf()
{
    static const DrawingMLClass kClass { "SML_graphicFrame", nullptr, kSML_graphicFrameAttributes,
        std::size(kSML_graphicFrameAttributes), kSML_graphicFrameChildren, std::size(kSML_graphicFrameChildren),
        nullptr, true };
    return kClass;
}

// ---- SML_grpSp

SML_grpSp::~SML_grpSp() = default;

Ref<OpenXMLBase> SML_grpSp::Make(XMLTag* element)
{
    return adoptRef(new SML_grpSp(element));
}

Ref<SML_grpSp> SML_grpSp::ParseSML_grpSp(XMLTag* element, Object* context)
{
    Ref<SML_grpSp> object = adoptRef(new SML_grpSp(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_grpSpChildren[] = {
    { u"nvGrpSpPr", &SML_nvGrpSpPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSp&>(o).m_pSML_nvGrpSpPr = adoptRef(static_cast<SML_nvGrpSpPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSp&>(o).m_pSML_nvGrpSpPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"grpSpPr", &SML_grpSpPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSp&>(o).m_pSML_grpSpPr = adoptRef(static_cast<SML_grpSpPr*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_grpSp&>(o).m_pSML_grpSpPr.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"sp", &SML_sp::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSp&>(o).m_pMembers.push_back(adoptRef(static_cast<SML_20_5_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const SML_grpSp&>(o).m_pMembers;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"grpSp", &SML_grpSp::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSp&>(o).m_pMembers.push_back(adoptRef(static_cast<SML_20_5_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const SML_grpSp&>(o).m_pMembers;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"graphicFrame", &SML_graphicFrame::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSp&>(o).m_pMembers.push_back(adoptRef(static_cast<SML_20_5_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const SML_grpSp&>(o).m_pMembers;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"cxnSp", &SML_cxnSp::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSp&>(o).m_pMembers.push_back(adoptRef(static_cast<SML_20_5_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const SML_grpSp&>(o).m_pMembers;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"pic", &SML_pic::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_grpSp&>(o).m_pMembers.push_back(adoptRef(static_cast<SML_20_5_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const SML_grpSp&>(o).m_pMembers;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_grpSp::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_grpSp::ClassOf()
{
    static const DrawingMLClass kClass { "SML_grpSp", nullptr, nullptr, 0, kSML_grpSpChildren,
        std::size(kSML_grpSpChildren), nullptr, true };
    return kClass;
}

void SML_grpSp::Parse(Object* context)
{
    SMLGroupParse(*this, context);
}

// ---- SML_anchor_Base

SML_anchor_Base::~SML_anchor_Base() = default;

static const DrawingMLChildField kSML_anchor_BaseChildren[] = {
    { u"sp", &SML_sp::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_anchor_Base&>(o).m_pSML_sp_ = adoptRef(static_cast<SML_sp*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_anchor_Base&>(o).m_pSML_sp_.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"grpSp", &SML_grpSp::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_anchor_Base&>(o).m_pSML_grpSp_ = adoptRef(static_cast<SML_grpSp*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_anchor_Base&>(o).m_pSML_grpSp_.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"graphicFrame", &SML_graphicFrame::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_anchor_Base&>(o).m_pSML_graphicFrame_
                = adoptRef(static_cast<SML_graphicFrame*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_anchor_Base&>(o).m_pSML_graphicFrame_.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"cxnSp", &SML_cxnSp::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_anchor_Base&>(o).m_pSML_cxnSp_ = adoptRef(static_cast<SML_cxnSp*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_anchor_Base&>(o).m_pSML_cxnSp_.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"pic", &SML_pic::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_anchor_Base&>(o).m_pSML_pic_ = adoptRef(static_cast<SML_pic*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_anchor_Base&>(o).m_pSML_pic_.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"contentPart", &SML_contentPart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_anchor_Base&>(o).m_pSML_contentPart_ = adoptRef(static_cast<SML_contentPart*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_anchor_Base&>(o).m_pSML_contentPart_.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"clientData", &SML_clientData::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_anchor_Base&>(o).m_pSML_clientData_ = adoptRef(static_cast<SML_clientData*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_anchor_Base&>(o).m_pSML_clientData_.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_anchor_Base::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_anchor_Base::ClassOf()
{
    static const DrawingMLClass kClass { "SML_anchor_Base", nullptr, nullptr, 0, kSML_anchor_BaseChildren,
        std::size(kSML_anchor_BaseChildren), nullptr, true };
    return kClass;
}

void SML_anchor_Base::Parse(Object* context)
{
    SMLAnchorParse(*this, context);
}

// ---- SML_absoluteAnchor

SML_absoluteAnchor::~SML_absoluteAnchor() = default;

Ref<OpenXMLBase> SML_absoluteAnchor::Make(XMLTag* element)
{
    return adoptRef(new SML_absoluteAnchor(element));
}

Ref<SML_absoluteAnchor> SML_absoluteAnchor::ParseSML_absoluteAnchor(XMLTag* element, Object* context, bool shallow)
{
    Ref<SML_absoluteAnchor> object = adoptRef(new SML_absoluteAnchor(element));
    object->m_bShallow = shallow;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_absoluteAnchorChildren[] = {
    { u"pos", &SML_pos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_absoluteAnchor&>(o).m_pSML_pos = adoptRef(static_cast<SML_pos*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_absoluteAnchor&>(o).m_pSML_pos.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"ext", &SML_ext::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_absoluteAnchor&>(o).m_pSML_ext = adoptRef(static_cast<SML_ext*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_absoluteAnchor&>(o).m_pSML_ext.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_absoluteAnchor::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_absoluteAnchor::ClassOf()
{
    static const DrawingMLClass kClass { "SML_absoluteAnchor", &SML_anchor_Base::ClassOf(), nullptr, 0,
        kSML_absoluteAnchorChildren, std::size(kSML_absoluteAnchorChildren), nullptr, true };
    return kClass;
}

// ---- SML_oneCellAnchor

SML_oneCellAnchor::~SML_oneCellAnchor() = default;

Ref<OpenXMLBase> SML_oneCellAnchor::Make(XMLTag* element)
{
    return adoptRef(new SML_oneCellAnchor(element));
}

Ref<SML_oneCellAnchor> SML_oneCellAnchor::ParseSML_oneCellAnchor(XMLTag* element, Object* context, bool shallow)
{
    Ref<SML_oneCellAnchor> object = adoptRef(new SML_oneCellAnchor(element));
    object->m_bShallow = shallow;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_oneCellAnchorChildren[] = {
    { u"from", &SML_from::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_oneCellAnchor&>(o).m_pSML_from_ = adoptRef(static_cast<SML_from*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_oneCellAnchor&>(o).m_pSML_from_.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"ext", &SML_ext::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_oneCellAnchor&>(o).m_pSML_ext = adoptRef(static_cast<SML_ext*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_oneCellAnchor&>(o).m_pSML_ext.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_oneCellAnchor::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_oneCellAnchor::ClassOf()
{
    static const DrawingMLClass kClass { "SML_oneCellAnchor", &SML_anchor_Base::ClassOf(), nullptr, 0,
        kSML_oneCellAnchorChildren, std::size(kSML_oneCellAnchorChildren), nullptr, true };
    return kClass;
}

// ---- SML_twoCellAnchor

SML_twoCellAnchor::~SML_twoCellAnchor() = default;

Ref<OpenXMLBase> SML_twoCellAnchor::Make(XMLTag* element)
{
    return adoptRef(new SML_twoCellAnchor(element));
}

Ref<SML_twoCellAnchor> SML_twoCellAnchor::ParseSML_twoCellAnchor(XMLTag* element, Object* context, bool shallow)
{
    Ref<SML_twoCellAnchor> object = adoptRef(new SML_twoCellAnchor(element));
    object->m_bShallow = shallow;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLAttributeField kSML_twoCellAnchorAttributes[] = {
    { u"editAs", "editAs", DrawingMLVocabulary::kNone,
        static_cast<RefPtr<String> OpenXMLBase::*>(&SML_twoCellAnchor::m_psEditAs) },
};

static const DrawingMLChildField kSML_twoCellAnchorChildren[] = {
    { u"from", &SML_from::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_twoCellAnchor&>(o).m_pSML_from_ = adoptRef(static_cast<SML_from*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_twoCellAnchor&>(o).m_pSML_from_.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"to", &SML_to::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_twoCellAnchor&>(o).m_pSML_to = adoptRef(static_cast<SML_to*>(v.leakRef()));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            return i ? nullptr : static_cast<const SML_twoCellAnchor&>(o).m_pSML_to.get();
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_twoCellAnchor::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_twoCellAnchor::ClassOf()
{
    static const DrawingMLClass kClass { "SML_twoCellAnchor", &SML_anchor_Base::ClassOf(), kSML_twoCellAnchorAttributes,
        std::size(kSML_twoCellAnchorAttributes), kSML_twoCellAnchorChildren, std::size(kSML_twoCellAnchorChildren),
        nullptr, true };
    return kClass;
}

// ---- SML_wsDr

SML_wsDr::~SML_wsDr() = default;

Ref<OpenXMLBase> SML_wsDr::Make(XMLTag* element)
{
    return adoptRef(new SML_wsDr(element));
}

Ref<SML_wsDr> SML_wsDr::ParseSML_wsDr(XMLTag* element, Object* context, bool shallow)
{
    Ref<SML_wsDr> object = adoptRef(new SML_wsDr(element));
    object->m_bShallow = shallow;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DrawingMLChildField kSML_wsDrChildren[] = {
    { u"absoluteAnchor", &SML_absoluteAnchor::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_wsDr&>(o).m_pAnchors.push_back(adoptRef(static_cast<SML_anchor_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const SML_wsDr&>(o).m_pAnchors;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"oneCellAnchor", &SML_oneCellAnchor::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_wsDr&>(o).m_pAnchors.push_back(adoptRef(static_cast<SML_anchor_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const SML_wsDr&>(o).m_pAnchors;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
    { u"twoCellAnchor", &SML_twoCellAnchor::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<SML_wsDr&>(o).m_pAnchors.push_back(adoptRef(static_cast<SML_anchor_Base*>(v.leakRef())));
        },
        [](const OpenXMLBase& o, size_t i) -> const OpenXMLBase* {
            const auto& l = static_cast<const SML_wsDr&>(o).m_pAnchors;
            return i < l.size() ? l[i].get() : nullptr;
        },
        DrawingMLVocabulary::kSpreadsheetDrawing, false },
};

const DrawingMLClass& SML_wsDr::Class() const
{
    return ClassOf();
}

const DrawingMLClass& SML_wsDr::ClassOf()
{
    static const DrawingMLClass kClass { "SML_wsDr", nullptr, nullptr, 0, kSML_wsDrChildren,
        std::size(kSML_wsDrChildren), nullptr, true };
    return kClass;
}

void SML_wsDr::Parse(Object* context)
{
    SMLDrawingParse(*this, context);
}

} // namespace kelmo
