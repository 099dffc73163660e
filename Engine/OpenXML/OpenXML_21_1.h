#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// DrawingML text, list styles and tables.
//
// Each class views one element: attribute fields are owned texts (quotes
// removed, references decoded), child fields own the child's object (a
// repeated child leaves the last), lists keep document order. What no
// class of the chain takes is held in the base's unrecognised lists.

#include "Engine/OpenXML/OpenXML_20_1.h"

#include <vector>

namespace kelmo {

class DML_21_1_Base;
class DML_21_1_PPrBase;
class DML_21_1_RPrBase;
class DML_21_1_SpcBase;
class DML_21_1_HLinkBase;
class DML_21_1_2_ClrBase;
class DML_21_1_FontBase;
class DML_21_1_3_LnBase;
class DML_21_1_2_1_bodyPr;
class DML_21_1_2_1_noAutofit;
class DML_21_1_2_1_normAutofit;
class DML_21_1_2_1_spAutoFit;
class DML_21_1_2_2_p;
class DML_21_1_2_2_pPr;
class DML_21_1_2_2_defPPr;
class DML_21_1_2_2_endParaRPr;
class DML_21_1_2_2_br;
class DML_21_1_2_2_fld;
class DML_21_1_2_2_spcPct;
class DML_21_1_2_2_spcPts;
class DML_21_1_2_2_rtl;
class DML_21_1_2_2_tab;
class DML_21_1_2_2_tabLst;
class DML_21_1_2_2_lnSpc;
class DML_21_1_2_2_spcBef;
class DML_21_1_2_2_spcAft;
class DML_21_1_2_3_r;
class DML_21_1_2_3_t;
class DML_21_1_2_3_rPr;
class DML_21_1_2_3_defRPr;
class DML_21_1_2_3_sym;
class DML_21_1_2_3_highlight;
class DML_21_1_2_3_hlinkClick;
class DML_21_1_2_3_hlinkMouseOver;
class DML_21_1_2_3_uFill;
class DML_21_1_2_3_uFillTx;
class DML_21_1_2_3_uLnTx;
class DML_21_1_2_3_uLn;
class DML_21_1_2_4_lstStyle;
class DML_21_1_2_4_lvl1pPr;
class DML_21_1_2_4_lvl2pPr;
class DML_21_1_2_4_lvl3pPr;
class DML_21_1_2_4_lvl4pPr;
class DML_21_1_2_4_lvl5pPr;
class DML_21_1_2_4_lvl6pPr;
class DML_21_1_2_4_lvl7pPr;
class DML_21_1_2_4_lvl8pPr;
class DML_21_1_2_4_lvl9pPr;
class DML_21_1_2_4_buAutoNum;
class DML_21_1_2_4_buBlip;
class DML_21_1_2_4_buChar;
class DML_21_1_2_4_buClrTx;
class DML_21_1_2_4_buFontTx;
class DML_21_1_2_4_buNone;
class DML_21_1_2_4_buSzPct;
class DML_21_1_2_4_buSzPts;
class DML_21_1_2_4_buSzTx;
class DML_21_1_2_4_buClr;
class DML_21_1_2_4_buFont;
class DML_21_1_3_tbl;
class DML_21_1_3_tblPr;
class DML_21_1_3_tableStyle;
class DML_21_1_3_tableStyleId;
class DML_21_1_3_tblGrid;
class DML_21_1_3_gridCol;
class DML_21_1_3_tr;
class DML_21_1_3_tc;
class DML_21_1_3_tcPr;
class DML_21_1_3_cell3D;
class DML_21_1_3_headers;
class DML_21_1_3_header;
class DML_21_1_3_lnL;
class DML_21_1_3_lnR;
class DML_21_1_3_lnT;
class DML_21_1_3_lnB;
class DML_21_1_3_lnTlToBr;
class DML_21_1_3_lnBlToTr;

class DML_21_1_Base : public DrawingMLBase {
public:
    ~DML_21_1_Base() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_20_1_2_2_extLst> m_extLst_;

protected:
    explicit DML_21_1_Base(XMLTag* element, const char16_t* tagName = nullptr) : DrawingMLBase(element, tagName) { }
};

class DML_21_1_PPrBase : public DML_21_1_Base {
public:
    ~DML_21_1_PPrBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_PPrBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_RPrBase : public DML_21_1_Base {
public:
    ~DML_21_1_RPrBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_RPrBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_SpcBase : public DML_21_1_Base {
public:
    ~DML_21_1_SpcBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_SpcBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_HLinkBase : public DML_21_1_Base {
public:
    ~DML_21_1_HLinkBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_HLinkBase(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_ClrBase : public DML_21_1_Base {
public:
    ~DML_21_1_2_ClrBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_ClrBase(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_FontBase : public DML_21_1_Base {
public:
    ~DML_21_1_FontBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCharset;
    RefPtr<String> m_psPanose;
    RefPtr<String> m_psPitchFamily;
    RefPtr<String> m_psTypeface;

protected:
    explicit DML_21_1_FontBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_LnBase : public DML_21_1_Base {
public:
    ~DML_21_1_3_LnBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAlgn;
    RefPtr<String> m_psCap;
    RefPtr<String> m_psCmpd;
    RefPtr<String> m_psW;
    RefPtr<DML_20_1_8_solidFill> m_solidFill;
    RefPtr<DML_20_1_8_prstDash> m_prstDash;
    RefPtr<DML_20_1_8_noFill> m_noFill;

protected:
    explicit DML_21_1_3_LnBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_1_bodyPr : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_1_bodyPr> ParseBodyPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_1_bodyPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see BodyPrParse).
    void Parse(Object* context) override;
    // Rotation in 60,000ths of a degree, from "rot".
    int32_t m_iRot = 0;
    // Vertical text: "vert" present and not "horz".
    bool m_bVert = false;

protected:
    explicit DML_21_1_2_1_bodyPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_1_noAutofit : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_1_noAutofit> ParseNoAutofit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_1_noAutofit() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_1_noAutofit(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_1_normAutofit : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_1_normAutofit> ParseNormAutofit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_1_normAutofit() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_1_normAutofit(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_1_spAutoFit : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_1_spAutoFit> ParseSpAutoFit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_1_spAutoFit() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_1_spAutoFit(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_2_p : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_p> ParseP(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_p() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_21_1_2_2_pPr> m_pPr;
    std::vector<Ref<DML_21_1_2_3_r>> m_pRs;

protected:
    explicit DML_21_1_2_2_p(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_2_pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_pPr> ParsePPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_21_1_2_3_defRPr> m_pDefRPr;

protected:
    explicit DML_21_1_2_2_pPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_2_defPPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_defPPr> ParseDefPPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_defPPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_defPPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_2_endParaRPr : public DML_21_1_RPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_endParaRPr> ParseEndParaRPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_endParaRPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_endParaRPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_RPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_2_br : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_br> ParseBr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_br() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_br(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_2_fld : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_fld> ParseFld(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_fld() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_fld(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_2_spcPct : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_spcPct> ParseSpcPct(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_spcPct() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_spcPct(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_2_spcPts : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_spcPts> ParseSpcPts(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_spcPts() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_spcPts(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_2_rtl : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_rtl> ParseRtl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_rtl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_rtl(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_2_tab : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_tab> ParseTab(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_tab() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_tab(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_2_tabLst : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_tabLst> ParseTabLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_tabLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_tabLst(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_2_lnSpc : public DML_21_1_SpcBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_lnSpc> ParseLnSpc(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_lnSpc() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_lnSpc(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_SpcBase(element, tagName)
    {
    }
};

class DML_21_1_2_2_spcBef : public DML_21_1_SpcBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_spcBef> ParseSpcBef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_spcBef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_spcBef(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_SpcBase(element, tagName)
    {
    }
};

class DML_21_1_2_2_spcAft : public DML_21_1_SpcBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_2_spcAft> ParseSpcAft(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_2_spcAft() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_2_spcAft(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_SpcBase(element, tagName)
    {
    }
};

class DML_21_1_2_3_r : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_r> ParseR(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_r() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_21_1_2_3_t> m_t;

protected:
    explicit DML_21_1_2_3_r(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_3_t : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_t> ParseT(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_t() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see TextParse).
    void Parse(Object* context) override;

protected:
    explicit DML_21_1_2_3_t(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_3_rPr : public DML_21_1_RPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_rPr> ParseRPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_rPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_3_rPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_RPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_3_defRPr : public DML_21_1_RPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_defRPr> ParseDefRPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_defRPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see DefRPrParse).
    void Parse(Object* context) override;
    // Size in hundredths of a point, from "sz"; 0 when absent.
    int32_t m_iSz = 1200;
    // Bold, from "b".
    bool m_bB = false;
    // Italic, from "i".
    bool m_bI = false;
    RefPtr<DML_20_1_8_solidFill> m_pSolidFill;
    RefPtr<DML_21_1_2_3_latin> m_pLatin;

protected:
    explicit DML_21_1_2_3_defRPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_RPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_3_sym : public DML_21_1_FontBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_sym> ParseSym(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_sym() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_3_sym(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_FontBase(element, tagName)
    {
    }
};

class DML_21_1_2_3_highlight : public DML_21_1_2_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_highlight> ParseHighlight(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_highlight() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_3_highlight(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_2_ClrBase(element, tagName)
    {
    }
};

class DML_21_1_2_3_hlinkClick : public DML_21_1_HLinkBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_hlinkClick> ParseHlinkClick(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_hlinkClick() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_3_hlinkClick(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_HLinkBase(element, tagName)
    {
    }
};

class DML_21_1_2_3_hlinkMouseOver : public DML_21_1_HLinkBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_hlinkMouseOver> ParseHlinkMouseOver(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_hlinkMouseOver() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_3_hlinkMouseOver(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_HLinkBase(element, tagName)
    {
    }
};

class DML_21_1_2_3_uFill : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_uFill> ParseUFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_uFill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_3_uFill(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_3_uFillTx : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_uFillTx> ParseUFillTx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_uFillTx() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_3_uFillTx(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_3_uLnTx : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_uLnTx> ParseULnTx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_uLnTx() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_3_uLnTx(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_2_3_uLn : public DML_21_1_3_LnBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_uLn> ParseULn(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_uLn() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_3_uLn(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_3_LnBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_lstStyle : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lstStyle> ParseLstStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lstStyle() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lstStyle(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_lvl1pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lvl1pPr> ParseLvl1pPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lvl1pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lvl1pPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_lvl2pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lvl2pPr> ParseLvl2pPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lvl2pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lvl2pPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_lvl3pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lvl3pPr> ParseLvl3pPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lvl3pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lvl3pPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_lvl4pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lvl4pPr> ParseLvl4pPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lvl4pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lvl4pPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_lvl5pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lvl5pPr> ParseLvl5pPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lvl5pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lvl5pPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_lvl6pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lvl6pPr> ParseLvl6pPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lvl6pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lvl6pPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_lvl7pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lvl7pPr> ParseLvl7pPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lvl7pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lvl7pPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_lvl8pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lvl8pPr> ParseLvl8pPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lvl8pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lvl8pPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_lvl9pPr : public DML_21_1_PPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_lvl9pPr> ParseLvl9pPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_lvl9pPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_lvl9pPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_PPrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_buAutoNum : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buAutoNum> ParseBuAutoNum(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buAutoNum() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buAutoNum(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_buBlip : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buBlip> ParseBuBlip(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buBlip() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buBlip(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_buChar : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buChar> ParseBuChar(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buChar() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buChar(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_buClrTx : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buClrTx> ParseBuClrTx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buClrTx() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buClrTx(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_buFontTx : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buFontTx> ParseBuFontTx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buFontTx() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buFontTx(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_buNone : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buNone> ParseBuNone(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buNone() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buNone(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_buSzPct : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buSzPct> ParseBuSzPct(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buSzPct() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buSzPct(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_buSzPts : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buSzPts> ParseBuSzPts(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buSzPts() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buSzPts(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_buSzTx : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buSzTx> ParseBuSzTx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buSzTx() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buSzTx(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_4_buClr : public DML_21_1_2_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buClr> ParseBuClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_2_ClrBase(element, tagName)
    {
    }
};

class DML_21_1_2_4_buFont : public DML_21_1_FontBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_4_buFont> ParseBuFont(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_4_buFont() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_2_4_buFont(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_FontBase(element, tagName)
    {
    }
};

class DML_21_1_3_tbl : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_tbl> ParseTbl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_tbl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_21_1_3_tblGrid> m_tblGrid;
    RefPtr<DML_21_1_3_tblPr> m_tblPr;
    std::vector<Ref<DML_21_1_3_tr>> m_pTrs;

protected:
    explicit DML_21_1_3_tbl(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_tblPr : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_tblPr> ParseTblPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_tblPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // The flags as booleans: false for absent, "0", and "no", "false",
    // "f", "off" in any case; true otherwise.
    bool GetBandCol() const;
    bool GetBandRow() const;
    bool GetFirstCol() const;
    bool GetFirstRow() const;
    bool GetLastCol() const;
    bool GetLastRow() const;
    RefPtr<String> m_psBandCol;
    RefPtr<String> m_psBandRow;
    RefPtr<String> m_psFirstCol;
    RefPtr<String> m_psFirstRow;
    RefPtr<String> m_psLastCol;
    RefPtr<String> m_psLastRow;
    RefPtr<String> m_psRtl;
    RefPtr<DML_20_1_8_blipFill> m_blipFill;
    RefPtr<DML_20_1_8_effectDag> m_effectDag;
    RefPtr<DML_20_1_8_effectLst> m_effectLst;
    RefPtr<DML_20_1_8_gradFill> m_gradFill;
    RefPtr<DML_20_1_8_grpFill> m_grpFill;
    RefPtr<DML_20_1_8_noFill> m_noFill;
    RefPtr<DML_20_1_8_pattFill> m_pattFill;
    RefPtr<DML_20_1_8_solidFill> m_solidFill;
    RefPtr<DML_21_1_3_tableStyle> m_tableStyle;
    RefPtr<DML_21_1_3_tableStyleId> m_tableStyleId;

protected:
    explicit DML_21_1_3_tblPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_tableStyle : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_tableStyle> ParseTableStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_tableStyle() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_tableStyle(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_3_tableStyleId : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_tableStyleId> ParseTableStyleId(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_tableStyleId() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see TextParse).
    void Parse(Object* context) override;

protected:
    explicit DML_21_1_3_tableStyleId(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName)
    {
    }
};

class DML_21_1_3_tblGrid : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_tblGrid> ParseTblGrid(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_tblGrid() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_21_1_3_gridCol>> m_pGridCols;

protected:
    explicit DML_21_1_3_tblGrid(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_gridCol : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_gridCol> ParseGridCol(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_gridCol() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psW;

protected:
    explicit DML_21_1_3_gridCol(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_tr : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_tr> ParseTr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_tr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psH;
    std::vector<Ref<DML_21_1_3_tc>> m_pTcs;

protected:
    explicit DML_21_1_3_tr(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_tc : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_tc> ParseTc(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_tc() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psGridSpan;
    RefPtr<String> m_psHMerge;
    RefPtr<String> m_psId;
    RefPtr<String> m_psRowSpan;
    RefPtr<String> m_psVMerge;
    RefPtr<DML_21_1_3_tcPr> m_tcPr;
    RefPtr<DML_20_1_2_2_txBody> m_txBody;

protected:
    explicit DML_21_1_3_tc(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_tcPr : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_tcPr> ParseTcPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_tcPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAnchor;
    RefPtr<String> m_psAnchorCtr;
    RefPtr<String> m_psHorzOverflow;
    RefPtr<String> m_psMarB;
    RefPtr<String> m_psMarL;
    RefPtr<String> m_psMarR;
    RefPtr<String> m_psMarT;
    RefPtr<String> m_psVert;
    RefPtr<DML_20_1_8_blipFill> m_blipFill;
    RefPtr<DML_21_1_3_cell3D> m_cell3D;
    RefPtr<DML_20_1_8_gradFill> m_gradFill;
    RefPtr<DML_20_1_8_grpFill> m_grpFill;
    RefPtr<DML_21_1_3_headers> m_headers;
    RefPtr<DML_21_1_3_lnB> m_lnB;
    RefPtr<DML_21_1_3_lnBlToTr> m_lnBlToTr;
    RefPtr<DML_21_1_3_lnL> m_lnL;
    RefPtr<DML_21_1_3_lnR> m_lnR;
    RefPtr<DML_21_1_3_lnT> m_lnT;
    RefPtr<DML_21_1_3_lnTlToBr> m_lnTlToBr;
    RefPtr<DML_20_1_8_noFill> m_noFill;
    RefPtr<DML_20_1_8_pattFill> m_pattFill;
    RefPtr<DML_20_1_8_solidFill> m_solidFill;

protected:
    explicit DML_21_1_3_tcPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_cell3D : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_cell3D> ParseCell3D(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_cell3D() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_cell3D(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_headers : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_headers> ParseHeaders(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_headers() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_headers(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_header : public DML_21_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_header> ParseHeader(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_header() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_header(XMLTag* element, const char16_t* tagName = nullptr) : DML_21_1_Base(element, tagName) { }
};

class DML_21_1_3_lnL : public DML_21_1_3_LnBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_lnL> ParseLnL(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_lnL() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_lnL(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_3_LnBase(element, tagName) { }
};

class DML_21_1_3_lnR : public DML_21_1_3_LnBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_lnR> ParseLnR(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_lnR() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_lnR(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_3_LnBase(element, tagName) { }
};

class DML_21_1_3_lnT : public DML_21_1_3_LnBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_lnT> ParseLnT(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_lnT() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_lnT(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_3_LnBase(element, tagName) { }
};

class DML_21_1_3_lnB : public DML_21_1_3_LnBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_lnB> ParseLnB(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_lnB() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_lnB(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_3_LnBase(element, tagName) { }
};

class DML_21_1_3_lnTlToBr : public DML_21_1_3_LnBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_lnTlToBr> ParseLnTlToBr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_lnTlToBr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_lnTlToBr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_3_LnBase(element, tagName)
    {
    }
};

class DML_21_1_3_lnBlToTr : public DML_21_1_3_LnBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_3_lnBlToTr> ParseLnBlToTr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_3_lnBlToTr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_21_1_3_lnBlToTr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_21_1_3_LnBase(element, tagName)
    {
    }
};

} // namespace kelmo
