#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// The worksheet drawing part: its anchors, markers and the objects they
// hold. Every class walks directly, keeping nothing unrecognised.
//
// Each class views one element: attribute fields are owned texts (quotes
// removed, references decoded), child fields own the child's object (a
// repeated child leaves the last), lists keep document order. What no
// class of the chain takes is held in the base's unrecognised lists.

#include "Engine/OpenXML/OpenXML_21_1.h"

#include <vector>

namespace kelmo {

class SML_col;
class SML_colOff;
class SML_row;
class SML_rowOff;
class SML_MarkerBase;
class SML_from;
class SML_to;
class SML_pos;
class SML_ext;
class SML_clientData;
class SML_contentPart;
class SML_cNvPr;
class SML_cNvSpPr;
class SML_cNvPicPr;
class SML_cNvCxnSpPr;
class SML_cNvGrpSpPr;
class SML_cNvGraphicFramePr;
class SML_nvSpPr;
class SML_nvPicPr;
class SML_nvCxnSpPr;
class SML_nvGrpSpPr;
class SML_nvGraphicFramePr;
class SML_spPr;
class SML_grpSpPr;
class SML_blipFill;
class SML_style;
class SML_txBody;
class SML_xfrm;
class SML_sp;
class SML_pic;
class SML_cxnSp;
class SML_graphicFrame;
class SML_grpSp;
class SML_anchor_Base;
class SML_absoluteAnchor;
class SML_oneCellAnchor;
class SML_twoCellAnchor;
class SML_wsDr;

class SML_col : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_col> ParseSML_col(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_col() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see TextParse).
    void Parse(Object* context) override;

protected:
    explicit SML_col(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_colOff : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_colOff> ParseSML_colOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_colOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see TextParse).
    void Parse(Object* context) override;

protected:
    explicit SML_colOff(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_row : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_row> ParseSML_row(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_row() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see TextParse).
    void Parse(Object* context) override;

protected:
    explicit SML_row(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_rowOff : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_rowOff> ParseSML_rowOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_rowOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see TextParse).
    void Parse(Object* context) override;

protected:
    explicit SML_rowOff(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_MarkerBase : public SML_20_5_Base {
public:
    ~SML_MarkerBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // A cell index from a col or row text: a whole number from 0 up; false
    // for a missing element, a sign, text that is no number or a number
    // past 32 bits (SML_Anchors).
    static bool ReadIndex(const OpenXMLBase* element, uint32_t* index);
    RefPtr<SML_col> m_pSML_col;
    RefPtr<SML_colOff> m_pSML_colOff;
    RefPtr<SML_row> m_pSML_row;
    RefPtr<SML_rowOff> m_pSML_rowOff;

protected:
    explicit SML_MarkerBase(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_from : public SML_MarkerBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_from> ParseSML_from(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_from() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit SML_from(XMLTag* element, const char16_t* tagName = nullptr) : SML_MarkerBase(element, tagName) { }
};

class SML_to : public SML_MarkerBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_to> ParseSML_to(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_to() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit SML_to(XMLTag* element, const char16_t* tagName = nullptr) : SML_MarkerBase(element, tagName) { }
};

class SML_pos : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_pos> ParseSML_pos(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_pos() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psX;
    RefPtr<String> m_psY;

protected:
    explicit SML_pos(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_ext : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_ext> ParseSML_ext(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_ext() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCx;
    RefPtr<String> m_psCy;

protected:
    explicit SML_ext(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_clientData : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_clientData> ParseSML_clientData(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_clientData() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFLocksWithSheet;
    RefPtr<String> m_psFPrintsWithSheet;

protected:
    explicit SML_clientData(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_contentPart : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_contentPart> ParseSML_contentPart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_contentPart() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psId;

protected:
    explicit SML_contentPart(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_cNvPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_cNvPr> ParseSML_cNvPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_cNvPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDescr;
    RefPtr<String> m_psHidden;
    RefPtr<String> m_psId;
    RefPtr<String> m_psName;
    RefPtr<String> m_psTitle;
    RefPtr<DML_21_1_2_3_hlinkClick> m_pSML_hlinkClick;
    RefPtr<DML_20_1_2_2_hlinkHover> m_pSML_hlinkHover;
    RefPtr<DML_20_1_2_2_extLst> m_pSML_extLst;

protected:
    explicit SML_cNvPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_cNvSpPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_cNvSpPr> ParseSML_cNvSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_cNvSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psTxBox;
    RefPtr<DML_20_1_2_2_spLocks> m_pSML_spLocks;
    RefPtr<DML_20_1_2_2_extLst> m_pSML_extLst;

protected:
    explicit SML_cNvSpPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_cNvPicPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_cNvPicPr> ParseSML_cNvPicPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_cNvPicPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psPreferRelativeResize;
    RefPtr<DML_20_1_2_2_picLocks> m_pSML_picLocks;
    RefPtr<DML_20_1_2_2_extLst> m_pSML_extLst;

protected:
    explicit SML_cNvPicPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_cNvCxnSpPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_cNvCxnSpPr> ParseSML_cNvCxnSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_cNvCxnSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_20_1_2_2_cxnSpLocks> m_pSML_cxnSpLocks;
    RefPtr<DML_20_1_2_2_stCxn> m_pSML_stCxn;
    RefPtr<DML_20_1_2_2_endCxn> m_pSML_endCxn;
    RefPtr<DML_20_1_2_2_extLst> m_pSML_extLst;

protected:
    explicit SML_cNvCxnSpPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_cNvGrpSpPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_cNvGrpSpPr> ParseSML_cNvGrpSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_cNvGrpSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_20_1_2_2_grpSpLocks> m_pSML_grpSpLocks;
    RefPtr<DML_20_1_2_2_extLst> m_pSML_extLst;

protected:
    explicit SML_cNvGrpSpPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_cNvGraphicFramePr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_cNvGraphicFramePr> ParseSML_cNvGraphicFramePr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_cNvGraphicFramePr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_20_1_2_2_graphicFrameLocks> m_pSML_graphicFrameLocks;
    RefPtr<DML_20_1_2_2_extLst> m_pSML_extLst;

protected:
    explicit SML_cNvGraphicFramePr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName)
    {
    }
};

class SML_nvSpPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_nvSpPr> ParseSML_nvSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_nvSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<SML_cNvPr> m_pSML_cNvPr;
    RefPtr<SML_cNvSpPr> m_pSML_cNvSpPr;

protected:
    explicit SML_nvSpPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_nvPicPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_nvPicPr> ParseSML_nvPicPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_nvPicPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<SML_cNvPr> m_pSML_cNvPr;
    RefPtr<SML_cNvPicPr> m_pSML_cNvPicPr;

protected:
    explicit SML_nvPicPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_nvCxnSpPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_nvCxnSpPr> ParseSML_nvCxnSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_nvCxnSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<SML_cNvPr> m_pSML_cNvPr;
    RefPtr<SML_cNvCxnSpPr> m_pSML_cNvCxnSpPr;

protected:
    explicit SML_nvCxnSpPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_nvGrpSpPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_nvGrpSpPr> ParseSML_nvGrpSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_nvGrpSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<SML_cNvPr> m_pSML_cNvPr;
    RefPtr<SML_cNvGrpSpPr> m_pSML_cNvGrpSpPr;

protected:
    explicit SML_nvGrpSpPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_nvGraphicFramePr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_nvGraphicFramePr> ParseSML_nvGraphicFramePr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_nvGraphicFramePr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<SML_cNvPr> m_pSML_cNvPr;
    RefPtr<SML_cNvGraphicFramePr> m_pSML_cNvGraphicFramePr;

protected:
    explicit SML_nvGraphicFramePr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName)
    {
    }
};

class SML_spPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_spPr> ParseSML_spPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_spPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psBwMode;
    RefPtr<DML_20_1_7_6_xfrm> m_pSML_xfrm;
    RefPtr<DML_20_1_9_prstGeom> m_pSML_prstGeom;
    RefPtr<DML_20_1_9_custGeom> m_pSML_custGeom;
    RefPtr<DML_20_1_8_blipFill> m_pSML_blipFill;
    RefPtr<DML_20_1_8_gradFill> m_pSML_gradFill;
    RefPtr<DML_20_1_8_grpFill> m_pSML_grpFill;
    RefPtr<DML_20_1_8_noFill> m_pSML_noFill;
    RefPtr<DML_20_1_8_pattFill> m_pSML_pattFill;
    RefPtr<DML_20_1_8_solidFill> m_pSML_solidFill;
    RefPtr<DML_20_1_2_2_ln> m_pSML_ln;
    RefPtr<DML_20_1_8_effectLst> m_pSML_effectLst;
    RefPtr<DML_20_1_8_effectDag> m_pSML_effectDag;
    RefPtr<DML_20_1_4_1_scene3d> m_pSML_scene3d;
    RefPtr<DML_20_1_5_sp3d> m_pSML_sp3d;
    RefPtr<DML_20_1_2_2_extLst> m_pSML_extLst;

protected:
    explicit SML_spPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_grpSpPr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_grpSpPr> ParseSML_grpSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_grpSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psBwMode;
    RefPtr<DML_20_1_7_5_xfrm> m_pSML_xfrm;
    RefPtr<DML_20_1_8_blipFill> m_pSML_blipFill;
    RefPtr<DML_20_1_8_gradFill> m_pSML_gradFill;
    RefPtr<DML_20_1_8_grpFill> m_pSML_grpFill;
    RefPtr<DML_20_1_8_noFill> m_pSML_noFill;
    RefPtr<DML_20_1_8_pattFill> m_pSML_pattFill;
    RefPtr<DML_20_1_8_solidFill> m_pSML_solidFill;
    RefPtr<DML_20_1_8_effectLst> m_pSML_effectLst;
    RefPtr<DML_20_1_8_effectDag> m_pSML_effectDag;
    RefPtr<DML_20_1_4_1_scene3d> m_pSML_scene3d;
    RefPtr<DML_20_1_2_2_extLst> m_pSML_extLst;

protected:
    explicit SML_grpSpPr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_blipFill : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_blipFill> ParseSML_blipFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_blipFill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDpi;
    RefPtr<String> m_psRotWithShape;
    RefPtr<DML_20_1_8_blip> m_pDML_20_1_8_blip;
    RefPtr<DML_20_1_8_srcRect> m_pSML_srcRect;
    RefPtr<DML_20_1_8_stretch> m_pSML_stretch;
    RefPtr<DML_20_1_8_tile> m_pSML_tile;

protected:
    explicit SML_blipFill(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_style : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_style> ParseSML_style(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_style() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_20_1_4_2_lnRef> m_pSML_lnRef;
    RefPtr<DML_20_1_4_2_fillRef> m_pSML_fillRef;
    RefPtr<DML_20_1_4_2_effectRef> m_pSML_effectRef;
    RefPtr<DML_20_1_4_1_fontRef> m_pSML_fontRef;

protected:
    explicit SML_style(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_txBody : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_txBody> ParseSML_txBody(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_txBody() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_21_1_2_1_bodyPr> m_pSML_bodyPr;
    RefPtr<DML_21_1_2_4_lstStyle> m_pSML_lstStyle;
    std::vector<Ref<DML_21_1_2_2_p>> m_pPs;

protected:
    explicit SML_txBody(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_xfrm : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_xfrm> ParseSML_xfrm(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_xfrm() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psRot;
    RefPtr<String> m_psFlipH;
    RefPtr<String> m_psFlipV;
    RefPtr<DML_20_1_7_off> m_pSML_off;
    RefPtr<DML_20_1_7_ext> m_pSML_ext;

protected:
    explicit SML_xfrm(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_sp : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_sp> ParseSML_sp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_sp() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFLocksText;
    RefPtr<String> m_psFPublished;
    RefPtr<String> m_psMacro;
    RefPtr<String> m_psTextlink;
    RefPtr<SML_nvSpPr> m_pSML_nvSpPr;
    RefPtr<SML_spPr> m_pSML_spPr;
    RefPtr<SML_style> m_pSML_style;
    RefPtr<SML_txBody> m_pSML_txBody;

protected:
    explicit SML_sp(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_pic : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_pic> ParseSML_pic(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_pic() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFPublished;
    RefPtr<String> m_psMacro;
    RefPtr<SML_nvPicPr> m_pSML_nvPicPr;
    RefPtr<SML_blipFill> m_pSML_blipFill;
    RefPtr<SML_spPr> m_pSML_spPr;
    RefPtr<SML_style> m_pSML_style;

protected:
    explicit SML_pic(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_cxnSp : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_cxnSp> ParseSML_cxnSp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_cxnSp() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFPublished;
    RefPtr<String> m_psMacro;
    RefPtr<SML_nvCxnSpPr> m_pSML_nvCxnSpPr;
    RefPtr<SML_spPr> m_pSML_spPr;
    RefPtr<SML_style> m_pSML_style;

protected:
    explicit SML_cxnSp(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_graphicFrame : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_graphicFrame> ParseSML_graphicFrame(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_graphicFrame() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFPublished;
    RefPtr<String> m_psMacro;
    RefPtr<SML_nvGraphicFramePr> m_pSML_nvGraphicFramePr;
    RefPtr<SML_xfrm> m_pSML_xfrm;
    RefPtr<DML_20_1_2_2_graphic> m_pSML_graphic;

protected:
    explicit SML_graphicFrame(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_grpSp : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<SML_grpSp> ParseSML_grpSp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_grpSp() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see SMLGroupParse).
    void Parse(Object* context) override;
    // The last "xdr:sp" member.
    RefPtr<SML_sp> m_pSML_sp = nullptr;
    // The last "xdr:grpSp" member.
    RefPtr<SML_grpSp> m_pSML_grpSp = nullptr;
    // The last "xdr:graphicFrame" member.
    RefPtr<SML_graphicFrame> m_pSML_graphicFrame = nullptr;
    // The last "xdr:cxnSp" member.
    RefPtr<SML_cxnSp> m_pSML_cxnSp = nullptr;
    // The last "xdr:pic" member.
    RefPtr<SML_pic> m_pSML_pic = nullptr;
    RefPtr<SML_nvGrpSpPr> m_pSML_nvGrpSpPr;
    RefPtr<SML_grpSpPr> m_pSML_grpSpPr;
    std::vector<Ref<SML_20_5_Base>> m_pMembers;

protected:
    explicit SML_grpSp(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_anchor_Base : public SML_20_5_Base {
public:
    ~SML_anchor_Base() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Fills the object fields from the children of tag (a chosen branch of
    // alternate content): objects only, everything else skipped.
    void ParseContent(XMLTag* tag, Object* context, bool shallow);
    // Writes col, colOff, row and rowOff into a marker element, making those
    // that are missing (in that order, under the marker's own prefix): the
    // column and row as whole numbers, the offsets converted from inches to
    // EMU. False for a null marker (SML_Anchors).
    static bool SetAnchorPosition(XMLTag* marker, uint32_t col, double colOffset, uint32_t row, double rowOffset);
    // Writes a position ("x", "y") or a size ("cx", "cy") in inches as EMU
    // into the element's two attributes. False for a null element or a value
    // that is not finite.
    static bool SetAnchorPair(
        XMLTag* element, std::u16string_view xName, std::u16string_view yName, double x, double y);
    // Its own reading of the element (see SMLAnchorParse).
    void Parse(Object* context) override;
    // Objects made over their tags and not parsed.
    bool m_bShallow = false;
    RefPtr<SML_sp> m_pSML_sp_;
    RefPtr<SML_grpSp> m_pSML_grpSp_;
    RefPtr<SML_graphicFrame> m_pSML_graphicFrame_;
    RefPtr<SML_cxnSp> m_pSML_cxnSp_;
    RefPtr<SML_pic> m_pSML_pic_;
    RefPtr<SML_contentPart> m_pSML_contentPart_;
    RefPtr<SML_clientData> m_pSML_clientData_;

protected:
    explicit SML_anchor_Base(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

class SML_absoluteAnchor : public SML_anchor_Base {
public:
    // Made over the element and parsed; owned by the caller.
    // shallow: the objects it holds are made over their tags, unparsed.
    static Ref<SML_absoluteAnchor> ParseSML_absoluteAnchor(XMLTag* element, Object* context, bool shallow);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_absoluteAnchor() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<SML_pos> m_pSML_pos;
    RefPtr<SML_ext> m_pSML_ext;

protected:
    explicit SML_absoluteAnchor(XMLTag* element, const char16_t* tagName = nullptr) : SML_anchor_Base(element, tagName)
    {
    }
};

class SML_oneCellAnchor : public SML_anchor_Base {
public:
    // Made over the element and parsed; owned by the caller.
    // shallow: the objects it holds are made over their tags, unparsed.
    static Ref<SML_oneCellAnchor> ParseSML_oneCellAnchor(XMLTag* element, Object* context, bool shallow);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_oneCellAnchor() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<SML_from> m_pSML_from_;
    RefPtr<SML_ext> m_pSML_ext;

protected:
    explicit SML_oneCellAnchor(XMLTag* element, const char16_t* tagName = nullptr) : SML_anchor_Base(element, tagName)
    {
    }
};

class SML_twoCellAnchor : public SML_anchor_Base {
public:
    // Made over the element and parsed; owned by the caller.
    // shallow: the objects it holds are made over their tags, unparsed.
    static Ref<SML_twoCellAnchor> ParseSML_twoCellAnchor(XMLTag* element, Object* context, bool shallow);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_twoCellAnchor() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psEditAs;
    RefPtr<SML_from> m_pSML_from_;
    RefPtr<SML_to> m_pSML_to;

protected:
    explicit SML_twoCellAnchor(XMLTag* element, const char16_t* tagName = nullptr) : SML_anchor_Base(element, tagName)
    {
    }
};

class SML_wsDr : public SML_20_5_Base {
public:
    // Made over the element and parsed; owned by the caller.
    // shallow: the objects it holds are made over their tags, unparsed.
    static Ref<SML_wsDr> ParseSML_wsDr(XMLTag* element, Object* context, bool shallow);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~SML_wsDr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see SMLDrawingParse).
    void Parse(Object* context) override;
    // Handed to every anchor.
    bool m_bShallow = false;
    std::vector<Ref<SML_anchor_Base>> m_pAnchors;

protected:
    explicit SML_wsDr(XMLTag* element, const char16_t* tagName = nullptr) : SML_20_5_Base(element, tagName) { }
};

} // namespace kelmo
