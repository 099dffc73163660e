#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// Diagrams: the data model, layout, style and colours definitions. A direct
// walk keeps only the names of its tables; the part roots own their documents.
//
// Each class views one element: attribute fields are owned texts (quotes
// removed, references decoded), child fields own the child's object (a
// repeated child leaves the last), lists keep document order. What no
// class of the chain takes is held in the base's unrecognised lists.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/OpenXML_20_1.h"

#include <vector>

namespace kelmo {

class DML_21_4_extLst;
class DML_21_4_cat;
class DML_21_4_catLst;
class DML_21_4_desc;
class DML_21_4_title;
class DML_21_4_style;
class DML_21_4_6_Base;
class DML_21_4_animLvl;
class DML_21_4_animOne;
class DML_21_4_bulletEnabled;
class DML_21_4_chMax;
class DML_21_4_chPref;
class DML_21_4_dir;
class DML_21_4_hierBranch;
class DML_21_4_orgChart;
class DML_21_4_resizeHandles;
class DML_21_4_presLayoutVars;
class DML_21_4_spPr;
class DML_21_4_t;
class DML_21_4_prSet;
class DML_21_4_pt;
class DML_21_4_ptLst;
class DML_21_4_cxn;
class DML_21_4_cxnLst;
class DML_21_4_bg;
class DML_21_4_whole;
class DML_21_4_dataModel;
class DML_21_4_clrData;
class DML_21_4_sampData;
class DML_21_4_styleData;
class DML_21_4_param;
class DML_21_4_alg;
class DML_21_4_adj;
class DML_21_4_adjLst;
class DML_21_4_shape;
class DML_21_4_presOf;
class DML_21_4_constr;
class DML_21_4_constrLst;
class DML_21_4_rule;
class DML_21_4_ruleLst;
class DML_21_4_varLst;
class DML_21_4_StatementBase;
class DML_21_4_layoutNode;
class DML_21_4_forEach;
class DML_21_4_if;
class DML_21_4_else;
class DML_21_4_choose;
class DML_21_4_layoutDef;
class DML_21_4_4_1_cat;
class DML_21_4_4_2_catLst;
class DML_21_4_ClrLstBase;
class DML_21_4_effectClrLst;
class DML_21_4_fillClrLst;
class DML_21_4_linClrLst;
class DML_21_4_txEffectClrLst;
class DML_21_4_txFillClrLst;
class DML_21_4_txLinClrLst;
class DML_21_4_styleLbl;
class DML_21_4_colorsDef;
class DML_21_4_scene3d;
class DML_21_4_sp3d;
class DML_21_4_txPr;
class DML_21_4_5_10_styleLbl;
class DML_21_4_styleDef;

class DML_21_4_extLst : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_extLst> ParseExtLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_extLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<OpenXMLBase>> m_pExts;

protected:
    explicit DML_21_4_extLst(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_cat : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_cat> ParseCat(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_cat() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psPri;
    RefPtr<String> m_psType;

protected:
    explicit DML_21_4_cat(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_catLst : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_catLst> ParseCatLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_catLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_21_4_cat>> m_pCats;

protected:
    explicit DML_21_4_catLst(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_desc : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_desc> ParseDesc(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_desc() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psLang;
    RefPtr<String> m_psVal;

protected:
    explicit DML_21_4_desc(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_title : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_title> ParseTitle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_title() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psLang;
    RefPtr<String> m_psVal;

protected:
    explicit DML_21_4_title(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_style : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_style> ParseStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_style() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<OpenXMLBase> m_effectRef;
    RefPtr<OpenXMLBase> m_fillRef;
    RefPtr<OpenXMLBase> m_fontRef;
    RefPtr<OpenXMLBase> m_lnRef;

protected:
    explicit DML_21_4_style(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_6_Base : public DiagramMLBase {
public:
    ~DML_21_4_6_Base() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psVal;

protected:
    explicit DML_21_4_6_Base(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_animLvl : public DML_21_4_6_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_animLvl> ParseAnimLvl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_animLvl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_animLvl(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_6_Base(element, tagName) { }
};

class DML_21_4_animOne : public DML_21_4_6_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_animOne> ParseAnimOne(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_animOne() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_animOne(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_6_Base(element, tagName) { }
};

class DML_21_4_bulletEnabled : public DML_21_4_6_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_bulletEnabled> ParseBulletEnabled(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_bulletEnabled() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_bulletEnabled(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_6_Base(element, tagName)
    {
    }
};

class DML_21_4_chMax : public DML_21_4_6_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_chMax> ParseChMax(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_chMax() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_chMax(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_4_6_Base(element, tagName) { }
};

class DML_21_4_chPref : public DML_21_4_6_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_chPref> ParseChPref(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_chPref() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_chPref(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_4_6_Base(element, tagName) { }
};

class DML_21_4_dir : public DML_21_4_6_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_dir> ParseDir(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_dir() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_dir(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_4_6_Base(element, tagName) { }
};

class DML_21_4_hierBranch : public DML_21_4_6_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_hierBranch> ParseHierBranch(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_hierBranch() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_hierBranch(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_4_6_Base(element, tagName)
    {
    }
};

class DML_21_4_orgChart : public DML_21_4_6_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_orgChart> ParseOrgChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_orgChart() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_orgChart(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_4_6_Base(element, tagName)
    {
    }
};

class DML_21_4_resizeHandles : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_resizeHandles> ParseResizeHandles(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_resizeHandles() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psVal;

protected:
    explicit DML_21_4_resizeHandles(XMLTag* element, const char16_t* tagName = nullptr)
        : DiagramMLBase(element, tagName)
    {
    }
};

class DML_21_4_presLayoutVars : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_presLayoutVars> ParsePresLayoutVars(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_presLayoutVars() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_21_4_animLvl> m_animLvl;
    RefPtr<DML_21_4_animOne> m_animOne;
    RefPtr<DML_21_4_bulletEnabled> m_bulletEnabled;
    RefPtr<DML_21_4_chMax> m_chMax;
    RefPtr<DML_21_4_chPref> m_chPref;
    RefPtr<DML_21_4_dir> m_dir;
    RefPtr<DML_21_4_hierBranch> m_hierBranch;
    RefPtr<DML_21_4_orgChart> m_orgChart;
    RefPtr<DML_21_4_resizeHandles> m_resizeHandles;

protected:
    explicit DML_21_4_presLayoutVars(XMLTag* element, const char16_t* tagName = nullptr)
        : DiagramMLBase(element, tagName)
    {
    }
};

class DML_21_4_spPr : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_spPr> ParseSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_spPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psBwMode;
    RefPtr<DML_20_1_8_blipFill> m_blipFill;
    RefPtr<DML_20_1_9_custGeom> m_custGeom;
    RefPtr<DML_20_1_8_effectDag> m_effectDag;
    RefPtr<DML_20_1_8_effectLst> m_effectLst;
    RefPtr<DML_20_1_2_2_extLst> m_extLst;
    RefPtr<DML_20_1_8_gradFill> m_gradFill;
    RefPtr<DML_20_1_8_grpFill> m_grpFill;
    RefPtr<DML_20_1_2_2_ln> m_ln;
    RefPtr<DML_20_1_8_noFill> m_noFill;
    RefPtr<DML_20_1_8_pattFill> m_pattFill;
    RefPtr<DML_20_1_9_prstGeom> m_prstGeom;
    RefPtr<DML_20_1_4_1_scene3d> m_scene3d;
    RefPtr<DML_20_1_8_solidFill> m_solidFill;
    RefPtr<DML_20_1_5_sp3d> m_sp3d;
    RefPtr<DML_20_1_7_6_xfrm> m_xfrm;

protected:
    explicit DML_21_4_spPr(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_t : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_t> ParseT(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_t() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<OpenXMLBase> m_bodyPr;
    RefPtr<OpenXMLBase> m_lstStyle;
    std::vector<Ref<OpenXMLBase>> m_pPs;

protected:
    explicit DML_21_4_t(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_prSet : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_prSet> ParsePrSet(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_prSet() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCoherent3DOff;
    RefPtr<String> m_psCsCatId;
    RefPtr<String> m_psCsTypeId;
    RefPtr<String> m_psCustAng;
    RefPtr<String> m_psCustFlipHor;
    RefPtr<String> m_psCustFlipVert;
    RefPtr<String> m_psCustLinFactNeighborX;
    RefPtr<String> m_psCustLinFactNeighborY;
    RefPtr<String> m_psCustLinFactX;
    RefPtr<String> m_psCustLinFactY;
    RefPtr<String> m_psCustRadScaleInc;
    RefPtr<String> m_psCustRadScaleRad;
    RefPtr<String> m_psCustScaleX;
    RefPtr<String> m_psCustScaleY;
    RefPtr<String> m_psCustSzX;
    RefPtr<String> m_psCustSzY;
    RefPtr<String> m_psCustT;
    RefPtr<String> m_psLoCatId;
    RefPtr<String> m_psLoTypeId;
    RefPtr<String> m_psPhldr;
    RefPtr<String> m_psPhldrT;
    RefPtr<String> m_psPresAssocID;
    RefPtr<String> m_psPresName;
    RefPtr<String> m_psPresStyleCnt;
    RefPtr<String> m_psPresStyleIdx;
    RefPtr<String> m_psPresStyleLbl;
    RefPtr<String> m_psQsCatId;
    RefPtr<String> m_psQsTypeId;
    RefPtr<DML_21_4_presLayoutVars> m_presLayoutVars;
    RefPtr<DML_21_4_style> m_style;

protected:
    explicit DML_21_4_prSet(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_pt : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_pt> ParsePt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_pt() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCxnId;
    RefPtr<String> m_psModelId;
    RefPtr<String> m_psType;
    RefPtr<DML_21_4_extLst> m_extLst;
    RefPtr<DML_21_4_prSet> m_prSet;
    RefPtr<DML_21_4_spPr> m_spPr;
    RefPtr<DML_21_4_t> m_t;

protected:
    explicit DML_21_4_pt(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_ptLst : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_ptLst> ParsePtLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_ptLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_21_4_pt>> m_pPts;

protected:
    explicit DML_21_4_ptLst(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_cxn : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_cxn> ParseCxn(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_cxn() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDestId;
    RefPtr<String> m_psDestOrd;
    RefPtr<String> m_psModelId;
    RefPtr<String> m_psParTransId;
    RefPtr<String> m_psPresId;
    RefPtr<String> m_psSibTransId;
    RefPtr<String> m_psSrcId;
    RefPtr<String> m_psSrcOrd;
    RefPtr<String> m_psType;
    RefPtr<DML_21_4_extLst> m_extLst;

protected:
    explicit DML_21_4_cxn(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_cxnLst : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_cxnLst> ParseCxnLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_cxnLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_21_4_cxn>> m_pCxns;

protected:
    explicit DML_21_4_cxnLst(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_bg : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_bg> ParseBg(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_bg() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<OpenXMLBase> m_blipFill;
    RefPtr<OpenXMLBase> m_effectDag;
    RefPtr<OpenXMLBase> m_effectLst;
    RefPtr<OpenXMLBase> m_gradFill;
    RefPtr<OpenXMLBase> m_grpFill;
    RefPtr<OpenXMLBase> m_noFill;
    RefPtr<OpenXMLBase> m_pattFill;
    RefPtr<DML_20_1_8_solidFill> m_solidFill;

protected:
    explicit DML_21_4_bg(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_whole : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_whole> ParseWhole(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_whole() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<OpenXMLBase> m_effectDag;
    RefPtr<OpenXMLBase> m_effectLst;
    RefPtr<OpenXMLBase> m_ln;

protected:
    explicit DML_21_4_whole(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_dataModel : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_dataModel> ParseDataModel(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Made over the document's root element, whatever its name, and parsed;
    // the object takes the document over. A document
    // without a root gives an empty object; a null document gives null.
    static RefPtr<DML_21_4_dataModel> ParseDataModelDocument(XMLDocument* document, Object* context);
    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    XMLTag* GetRootTag() const noexcept { return m_pXMLTag; }
    RefPtr<XMLDocument> m_pXMLDocument;
    ~DML_21_4_dataModel() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_21_4_bg> m_bg;
    RefPtr<DML_21_4_cxnLst> m_cxnLst;
    RefPtr<DML_21_4_extLst> m_extLst;
    RefPtr<DML_21_4_ptLst> m_ptLst;
    RefPtr<DML_21_4_whole> m_whole;

protected:
    explicit DML_21_4_dataModel(XMLTag* element, const char16_t* tagName = nullptr)
        : DiagramMLBase(element, tagName) { }
};

class DML_21_4_clrData : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_clrData> ParseClrData(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_clrData() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psUseDef;
    RefPtr<DML_21_4_dataModel> m_dataModel;

protected:
    explicit DML_21_4_clrData(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_sampData : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_sampData> ParseSampData(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_sampData() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psUseDef;
    RefPtr<DML_21_4_dataModel> m_dataModel;

protected:
    explicit DML_21_4_sampData(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_styleData : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_styleData> ParseStyleData(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_styleData() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psUseDef;
    RefPtr<DML_21_4_dataModel> m_dataModel;

protected:
    explicit DML_21_4_styleData(XMLTag* element, const char16_t* tagName = nullptr)
        : DiagramMLBase(element, tagName) { }
};

class DML_21_4_param : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_param> ParseParam(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_param() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psType;
    RefPtr<String> m_psVal;

protected:
    explicit DML_21_4_param(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_alg : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_alg> ParseAlg(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_alg() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psRev;
    RefPtr<String> m_psType;
    RefPtr<DML_21_4_extLst> m_extLst;
    std::vector<Ref<DML_21_4_param>> m_pParams;

protected:
    explicit DML_21_4_alg(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_adj : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_adj> ParseAdj(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_adj() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psIdx;

protected:
    explicit DML_21_4_adj(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_adjLst : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_adjLst> ParseAdjLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_adjLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_21_4_adj>> m_pAdjs;

protected:
    explicit DML_21_4_adjLst(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_shape : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_shape> ParseShape(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_shape() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psBlip;
    RefPtr<String> m_psBlipPhldr;
    RefPtr<String> m_psHideGeom;
    RefPtr<String> m_psLkTxEntry;
    RefPtr<String> m_psRot;
    RefPtr<String> m_psType;
    RefPtr<String> m_psZOrderOff;
    RefPtr<DML_21_4_adjLst> m_adjLst;
    RefPtr<DML_21_4_extLst> m_extLst;

protected:
    explicit DML_21_4_shape(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_presOf : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_presOf> ParsePresOf(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_presOf() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAxis;
    RefPtr<String> m_psCnt;
    RefPtr<String> m_psHideLastTrans;
    RefPtr<String> m_psPtType;
    RefPtr<String> m_psSt;
    RefPtr<String> m_psStep;
    RefPtr<DML_21_4_extLst> m_extLst;

protected:
    explicit DML_21_4_presOf(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_constr : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_constr> ParseConstr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_constr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFact;
    RefPtr<String> m_psFor;
    RefPtr<String> m_psForName;
    RefPtr<String> m_psOp;
    RefPtr<String> m_psPtType;
    RefPtr<String> m_psRefFor;
    RefPtr<String> m_psRefForName;
    RefPtr<String> m_psRefPtType;
    RefPtr<String> m_psRefType;
    RefPtr<String> m_psType;
    RefPtr<String> m_psVal;
    RefPtr<DML_21_4_extLst> m_extLst;

protected:
    explicit DML_21_4_constr(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_constrLst : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_constrLst> ParseConstrLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_constrLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_21_4_constr>> m_pConstrs;

protected:
    explicit DML_21_4_constrLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DiagramMLBase(element, tagName) { }
};

class DML_21_4_rule : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_rule> ParseRule(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_rule() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFact;
    RefPtr<String> m_psFor;
    RefPtr<String> m_psForName;
    RefPtr<String> m_psMax;
    RefPtr<String> m_psPtType;
    RefPtr<String> m_psType;
    RefPtr<String> m_psVal;
    RefPtr<DML_21_4_extLst> m_extLst;

protected:
    explicit DML_21_4_rule(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_ruleLst : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_ruleLst> ParseRuleLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_ruleLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_21_4_rule>> m_pRules;

protected:
    explicit DML_21_4_ruleLst(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_varLst : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_varLst> ParseVarLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_varLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_21_4_animLvl> m_animLvl;
    RefPtr<DML_21_4_animOne> m_animOne;
    RefPtr<DML_21_4_bulletEnabled> m_bulletEnabled;
    RefPtr<DML_21_4_chMax> m_chMax;
    RefPtr<DML_21_4_chPref> m_chPref;
    RefPtr<DML_21_4_dir> m_dir;
    RefPtr<DML_21_4_hierBranch> m_hierBranch;
    RefPtr<DML_21_4_orgChart> m_orgChart;
    RefPtr<DML_21_4_resizeHandles> m_resizeHandles;

protected:
    explicit DML_21_4_varLst(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_StatementBase : public DiagramMLBase {
public:
    ~DML_21_4_StatementBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psName_;
    std::vector<Ref<DiagramMLBase>> m_pElements;

protected:
    explicit DML_21_4_StatementBase(XMLTag* element, const char16_t* tagName = nullptr)
        : DiagramMLBase(element, tagName)
    {
    }
};

class DML_21_4_layoutNode : public DML_21_4_StatementBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_layoutNode> ParseLayoutNode(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_layoutNode() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psChOrder;
    RefPtr<String> m_psMoveWith;
    RefPtr<String> m_psStyleLbl;

protected:
    explicit DML_21_4_layoutNode(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_StatementBase(element, tagName)
    {
    }
};

class DML_21_4_forEach : public DML_21_4_StatementBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_forEach> ParseForEach(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_forEach() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAxis;
    RefPtr<String> m_psCnt;
    RefPtr<String> m_psHideLastTrans;
    RefPtr<String> m_psPtType;
    RefPtr<String> m_psRef;
    RefPtr<String> m_psSt;
    RefPtr<String> m_psStep;

protected:
    explicit DML_21_4_forEach(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_StatementBase(element, tagName)
    {
    }
};

class DML_21_4_if : public DML_21_4_StatementBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_if> ParseIf(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_if() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psArg;
    RefPtr<String> m_psAxis;
    RefPtr<String> m_psCnt;
    RefPtr<String> m_psFunc;
    RefPtr<String> m_psHideLastTrans;
    RefPtr<String> m_psOp;
    RefPtr<String> m_psPtType;
    RefPtr<String> m_psSt;
    RefPtr<String> m_psStep;
    RefPtr<String> m_psVal;

protected:
    explicit DML_21_4_if(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_4_StatementBase(element, tagName)
    {
    }
};

class DML_21_4_else : public DML_21_4_StatementBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_else> ParseElse(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_else() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_else(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_StatementBase(element, tagName)
    {
    }
};

class DML_21_4_choose : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_choose> ParseChoose(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_choose() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psName;
    RefPtr<DML_21_4_else> m_else;
    std::vector<Ref<DML_21_4_if>> m_pIfs;

protected:
    explicit DML_21_4_choose(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_layoutDef : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_layoutDef> ParseLayoutDef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Made over the document's root element, whatever its name, and parsed;
    // the object takes the document over. A document
    // without a root gives an empty object; a null document gives null.
    static RefPtr<DML_21_4_layoutDef> ParseLayoutDef(XMLDocument* document, Object* context);
    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    XMLTag* GetRootTag() const noexcept { return m_pXMLTag; }
    RefPtr<XMLDocument> m_pXMLDocument;
    ~DML_21_4_layoutDef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDefStyle;
    RefPtr<String> m_psMinVer;
    RefPtr<String> m_psUniqueId;
    RefPtr<DML_21_4_catLst> m_catLst;
    RefPtr<DML_21_4_clrData> m_clrData;
    RefPtr<DML_21_4_desc> m_desc;
    RefPtr<DML_21_4_extLst> m_extLst;
    RefPtr<DML_21_4_layoutNode> m_layoutNode;
    RefPtr<DML_21_4_sampData> m_sampData;
    RefPtr<DML_21_4_styleData> m_styleData;
    RefPtr<DML_21_4_title> m_title;

protected:
    explicit DML_21_4_layoutDef(XMLTag* element, const char16_t* tagName = nullptr)
        : DiagramMLBase(element, tagName) { }
};

class DML_21_4_4_1_cat : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_4_1_cat> Parse4_1_cat(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_4_1_cat() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psPri;
    RefPtr<String> m_psType;

protected:
    explicit DML_21_4_4_1_cat(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_4_2_catLst : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_4_2_catLst> Parse4_2_catLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_4_2_catLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_21_4_4_1_cat>> m_pCats;

protected:
    explicit DML_21_4_4_2_catLst(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName)
    {
    }
};

class DML_21_4_ClrLstBase : public DiagramMLBase {
public:
    ~DML_21_4_ClrLstBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psHueDir_;
    RefPtr<String> m_psMeth_;
    std::vector<Ref<OpenXMLBase>> m_pClrs_;

protected:
    explicit DML_21_4_ClrLstBase(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName)
    {
    }
};

class DML_21_4_effectClrLst : public DML_21_4_ClrLstBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_effectClrLst> ParseEffectClrLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_effectClrLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_effectClrLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_ClrLstBase(element, tagName)
    {
    }
};

class DML_21_4_fillClrLst : public DML_21_4_ClrLstBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_fillClrLst> ParseFillClrLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_fillClrLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_fillClrLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_ClrLstBase(element, tagName)
    {
    }
};

class DML_21_4_linClrLst : public DML_21_4_ClrLstBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_linClrLst> ParseLinClrLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_linClrLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_linClrLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_ClrLstBase(element, tagName)
    {
    }
};

class DML_21_4_txEffectClrLst : public DML_21_4_ClrLstBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_txEffectClrLst> ParseTxEffectClrLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_txEffectClrLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_txEffectClrLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_ClrLstBase(element, tagName)
    {
    }
};

class DML_21_4_txFillClrLst : public DML_21_4_ClrLstBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_txFillClrLst> ParseTxFillClrLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_txFillClrLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_txFillClrLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_ClrLstBase(element, tagName)
    {
    }
};

class DML_21_4_txLinClrLst : public DML_21_4_ClrLstBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_txLinClrLst> ParseTxLinClrLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_txLinClrLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_4_txLinClrLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_4_ClrLstBase(element, tagName)
    {
    }
};

class DML_21_4_styleLbl : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_styleLbl> ParseStyleLbl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_styleLbl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psName;
    RefPtr<DML_21_4_effectClrLst> m_effectClrLst;
    RefPtr<DML_21_4_extLst> m_extLst;
    RefPtr<DML_21_4_fillClrLst> m_fillClrLst;
    RefPtr<DML_21_4_linClrLst> m_linClrLst;
    RefPtr<DML_21_4_txEffectClrLst> m_txEffectClrLst;
    RefPtr<DML_21_4_txFillClrLst> m_txFillClrLst;
    RefPtr<DML_21_4_txLinClrLst> m_txLinClrLst;

protected:
    explicit DML_21_4_styleLbl(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_colorsDef : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_colorsDef> ParseColorsDef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Made over the document's root element, whatever its name, and parsed;
    // the object takes the document over. A document
    // without a root gives an empty object; a null document gives null.
    static RefPtr<DML_21_4_colorsDef> ParseColorsDef(XMLDocument* document, Object* context);
    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    XMLTag* GetRootTag() const noexcept { return m_pXMLTag; }
    RefPtr<XMLDocument> m_pXMLDocument;
    ~DML_21_4_colorsDef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psMinVer;
    RefPtr<String> m_psUniqueId;
    RefPtr<DML_21_4_4_2_catLst> m_catLst;
    std::vector<Ref<DML_21_4_desc>> m_pDescs;
    RefPtr<DML_21_4_extLst> m_extLst;
    std::vector<Ref<DML_21_4_styleLbl>> m_pStyleLbls;
    std::vector<Ref<DML_21_4_title>> m_pTitles;

protected:
    explicit DML_21_4_colorsDef(XMLTag* element, const char16_t* tagName = nullptr)
        : DiagramMLBase(element, tagName) { }
};

class DML_21_4_scene3d : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_scene3d> ParseScene3d(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_scene3d() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<OpenXMLBase> m_backdrop;
    RefPtr<OpenXMLBase> m_camera;
    RefPtr<DML_20_1_2_2_extLst> m_extLst;
    RefPtr<OpenXMLBase> m_lightRig;

protected:
    explicit DML_21_4_scene3d(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_sp3d : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_sp3d> ParseSp3d(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_sp3d() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psContourW;
    RefPtr<String> m_psExtrusionH;
    RefPtr<String> m_psPrstMaterial;
    RefPtr<String> m_psZ;
    RefPtr<OpenXMLBase> m_bevelB;
    RefPtr<OpenXMLBase> m_bevelT;
    RefPtr<OpenXMLBase> m_contourClr;
    RefPtr<DML_20_1_2_2_extLst> m_extLst;
    RefPtr<OpenXMLBase> m_extrusionClr;

protected:
    explicit DML_21_4_sp3d(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_txPr : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_txPr> ParseTxPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_txPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<OpenXMLBase> m_flatTx;
    RefPtr<OpenXMLBase> m_sp3d;

protected:
    explicit DML_21_4_txPr(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

class DML_21_4_5_10_styleLbl : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_5_10_styleLbl> Parse5_10_styleLbl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_4_5_10_styleLbl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psName;
    RefPtr<DML_21_4_extLst> m_extLst;
    RefPtr<DML_21_4_scene3d> m_scene3d;
    RefPtr<DML_21_4_sp3d> m_sp3d;
    RefPtr<DML_21_4_style> m_style;
    RefPtr<DML_21_4_txPr> m_txPr;

protected:
    explicit DML_21_4_5_10_styleLbl(XMLTag* element, const char16_t* tagName = nullptr)
        : DiagramMLBase(element, tagName)
    {
    }
};

class DML_21_4_styleDef : public DiagramMLBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_4_styleDef> ParseStyleDef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Made over the document's root element, whatever its name, and parsed;
    // the object takes the document over. A document
    // without a root gives an empty object; a null document gives null.
    static RefPtr<DML_21_4_styleDef> ParseStyleDef(XMLDocument* document, Object* context);
    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    XMLTag* GetRootTag() const noexcept { return m_pXMLTag; }
    RefPtr<XMLDocument> m_pXMLDocument;
    ~DML_21_4_styleDef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psMinVer;
    RefPtr<String> m_psUniqueId;
    RefPtr<DML_21_4_catLst> m_catLst;
    std::vector<Ref<DML_21_4_desc>> m_pDescs;
    RefPtr<DML_21_4_extLst> m_extLst;
    RefPtr<DML_21_4_scene3d> m_scene3d;
    std::vector<Ref<DML_21_4_5_10_styleLbl>> m_pStyleLbls;
    std::vector<Ref<DML_21_4_title>> m_pTitles;

protected:
    explicit DML_21_4_styleDef(XMLTag* element, const char16_t* tagName = nullptr) : DiagramMLBase(element, tagName) { }
};

} // namespace kelmo
