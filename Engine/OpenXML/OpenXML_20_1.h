#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// DrawingML main: shape properties, colours, fills, effects, lines, geometry, 3-D, transforms and media; table styles.
//
// Each class views one element: attribute fields are owned texts (quotes
// removed, references decoded), child fields own the child's object (a
// repeated child leaves the last), lists keep document order. What no
// class of the chain takes is held in the base's unrecognised lists.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/OpenXML_20.h"

#include <vector>

namespace kelmo {

class DML_20_1_ClrBase;
class DML_20_1_2_3_ColorBase;
class DML_20_1_RectBase;
class DML_20_1_FillBase;
class DML_20_1_EffectContainerBase;
class DML_20_1_LineEndBase;
class DML_20_1_2_2_extLst;
class DML_20_1_2_2_ext;
class DML_20_1_2_2_SpPrBase;
class DML_20_1_2_2_spPr;
class DML_20_1_2_2_grpSpPr;
class DML_20_1_2_2_ln;
class DML_20_1_2_2_bldChart;
class DML_20_1_2_2_bldDgm;
class DML_20_1_2_2_chart;
class DML_20_1_2_2_cNvCxnSpPr;
class DML_20_1_2_2_cNvGraphicFramePr;
class DML_20_1_2_2_cNvGrpSpPr;
class DML_20_1_2_2_cNvPicPr;
class DML_20_1_2_2_cNvPr;
class DML_20_1_2_2_cNvSpPr;
class DML_20_1_2_2_cxnSp;
class DML_20_1_2_2_cxnSpLocks;
class DML_20_1_2_2_dgm;
class DML_20_1_2_2_endCxn;
class DML_20_1_2_2_graphic;
class DML_20_1_2_2_graphicData;
class DML_20_1_2_2_graphicFrame;
class DML_20_1_2_2_graphicFrameLocks;
class DML_20_1_2_2_grpSp;
class DML_20_1_2_2_grpSpLocks;
class DML_20_1_2_2_hlinkHover;
class DML_20_1_2_2_nvCxnSpPr;
class DML_20_1_2_2_nvGraphicFramePr;
class DML_20_1_2_2_nvGrpSpPr;
class DML_20_1_2_2_nvPicPr;
class DML_20_1_2_2_nvSpPr;
class DML_20_1_2_2_pic;
class DML_20_1_2_2_picLocks;
class DML_20_1_2_2_snd;
class DML_20_1_2_2_sp;
class DML_20_1_2_2_spLocks;
class DML_20_1_2_2_stCxn;
class DML_20_1_2_2_style;
class DML_20_1_2_2_sx;
class DML_20_1_2_2_sy;
class DML_20_1_2_2_txBody;
class DML_20_1_2_2_txSp;
class DML_20_1_2_2_useSpRect;
class DML_20_1_2_3_hslClr;
class DML_20_1_2_3_prstClr;
class DML_20_1_2_3_schemeClr;
class DML_20_1_2_3_scrgbClr;
class DML_20_1_2_3_srgbClr;
class DML_20_1_2_3_sysClr;
class DML_20_1_2_3_alpha;
class DML_20_1_2_3_alphaMod;
class DML_20_1_2_3_alphaOff;
class DML_20_1_2_3_blue;
class DML_20_1_2_3_blueMod;
class DML_20_1_2_3_blueOff;
class DML_20_1_2_3_comp;
class DML_20_1_2_3_gamma;
class DML_20_1_2_3_gray;
class DML_20_1_2_3_green;
class DML_20_1_2_3_greenMod;
class DML_20_1_2_3_greenOff;
class DML_20_1_2_3_hue;
class DML_20_1_2_3_hueMod;
class DML_20_1_2_3_hueOff;
class DML_20_1_2_3_inv;
class DML_20_1_2_3_invGamma;
class DML_20_1_2_3_lum;
class DML_20_1_2_3_lumMod;
class DML_20_1_2_3_lumOff;
class DML_20_1_2_3_red;
class DML_20_1_2_3_redMod;
class DML_20_1_2_3_redOff;
class DML_20_1_2_3_sat;
class DML_20_1_2_3_satMod;
class DML_20_1_2_3_satOff;
class DML_20_1_2_3_shade;
class DML_20_1_2_3_tint;
class DML_20_1_4_1_scene3d;
class DML_20_1_5_camera;
class DML_20_1_5_lightRig;
class DML_20_1_5_rot;
class DML_20_1_5_backdrop;
class DML_20_1_5_anchor;
class DML_20_1_5_norm;
class DML_20_1_5_up;
class DML_20_1_5_sp3d;
class DML_20_1_5_BevelBase;
class DML_20_1_5_bevelT;
class DML_20_1_5_bevelB;
class DML_20_1_5_extrusionClr;
class DML_20_1_5_contourClr;
class DML_20_1_5_flatTx;
class DML_20_1_7_XfrmBase;
class DML_20_1_7_5_xfrm;
class DML_20_1_7_6_xfrm;
class DML_20_1_7_off;
class DML_20_1_7_ext;
class DML_20_1_7_chOff;
class DML_20_1_7_chExt;
class DML_20_1_3_audioCd;
class DML_20_1_3_audioFile;
class DML_20_1_3_quickTimeFile;
class DML_20_1_3_videoFile;
class DML_20_1_3_wavAudioFile;
class DML_20_1_3_st;
class DML_20_1_3_end;
class DML_20_1_8_noFill;
class DML_20_1_8_solidFill;
class DML_20_1_8_gradFill;
class DML_20_1_8_gsLst;
class DML_20_1_8_gs;
class DML_20_1_8_lin;
class DML_20_1_8_path;
class DML_20_1_8_fillToRect;
class DML_20_1_8_tileRect;
class DML_20_1_8_blipFill;
class DML_20_1_8_srcRect;
class DML_20_1_8_stretch;
class DML_20_1_8_fillRect;
class DML_20_1_8_tile;
class DML_20_1_8_pattFill;
class DML_20_1_8_fgClr;
class DML_20_1_8_bgClr;
class DML_20_1_8_grpFill;
class DML_20_1_8_fill;
class DML_20_1_8_blip;
class DML_20_1_8_alphaBiLevel;
class DML_20_1_8_alphaCeiling;
class DML_20_1_8_alphaFloor;
class DML_20_1_8_alphaInv;
class DML_20_1_8_alphaMod;
class DML_20_1_8_alphaModFix;
class DML_20_1_8_alphaRepl;
class DML_20_1_8_biLevel;
class DML_20_1_8_blur;
class DML_20_1_8_clrChange;
class DML_20_1_8_clrFrom;
class DML_20_1_8_clrTo;
class DML_20_1_8_clrRepl;
class DML_20_1_8_duotone;
class DML_20_1_8_fillOverlay;
class DML_20_1_8_grayscl;
class DML_20_1_8_hsl;
class DML_20_1_8_lum;
class DML_20_1_8_tint;
class DML_20_1_8_cont;
class DML_20_1_8_effectLst;
class DML_20_1_8_effectDag;
class DML_20_1_8_glow;
class DML_20_1_8_innerShdw;
class DML_20_1_8_outerShdw;
class DML_20_1_8_prstShdw;
class DML_20_1_8_reflection;
class DML_20_1_8_softEdge;
class DML_20_1_8_alphaOutset;
class DML_20_1_8_blend;
class DML_20_1_8_effect;
class DML_20_1_8_relOff;
class DML_20_1_8_xfrm;
class DML_20_1_8_prstDash;
class DML_20_1_8_custDash;
class DML_20_1_8_ds;
class DML_20_1_8_miter;
class DML_20_1_8_round;
class DML_20_1_8_bevel;
class DML_20_1_8_headEnd;
class DML_20_1_8_tailEnd;
class DML_20_1_9_prstGeom;
class DML_20_1_9_custGeom;
class DML_20_1_9_avLst;
class DML_20_1_9_gdLst;
class DML_20_1_9_gd;
class DML_20_1_9_ahLst;
class DML_20_1_9_ahXY;
class DML_20_1_9_ahPolar;
class DML_20_1_9_pos;
class DML_20_1_9_cxnLst;
class DML_20_1_9_cxn;
class DML_20_1_9_rect;
class DML_20_1_9_pathLst;
class DML_20_1_9_path;
class DML_20_1_9_moveTo;
class DML_20_1_9_lnTo;
class DML_20_1_9_arcTo;
class DML_20_1_9_quadBezTo;
class DML_20_1_9_cubicBezTo;
class DML_20_1_9_close;
class DML_20_1_9_pt;
class DML_20_1_9_prstTxWarp;
class DML_21_1_2_3_latin;
class DML_21_1_2_3_ea;
class DML_21_1_2_3_cs;
class DML_20_1_4_1_Base;
class DML_20_1_4_1_accent1;
class DML_20_1_4_1_accent2;
class DML_20_1_4_1_accent3;
class DML_20_1_4_1_accent4;
class DML_20_1_4_1_accent5;
class DML_20_1_4_1_accent6;
class DML_20_1_4_1_dk1;
class DML_20_1_4_1_dk2;
class DML_20_1_4_1_folHlink;
class DML_20_1_4_1_hlink;
class DML_20_1_4_1_lt1;
class DML_20_1_4_1_lt2;
class DML_20_1_6_clrScheme;
class DML_20_1_4_1_font;
class DML_20_1_4_1_FontBase;
class DML_20_1_4_1_majorFont;
class DML_20_1_4_1_minorFont;
class DML_20_1_4_1_fontScheme;
class DML_20_1_4_FillStyleLstBase;
class DML_20_1_4_1_fillStyleLst;
class DML_20_1_4_1_bgFillStyleLst;
class DML_20_1_4_1_lnStyleLst;
class DML_20_1_4_1_effectStyle;
class DML_20_1_4_1_effectStyleLst;
class DML_20_1_4_1_fmtScheme;
class DML_20_1_4_1_DefBase;
class DML_20_1_4_1_spDef;
class DML_20_1_4_1_lnDef;
class DML_20_1_4_1_txDef;
class DML_20_1_6_objectDefaults;
class DML_20_1_6_extraClrScheme;
class DML_20_1_6_extraClrSchemeLst;
class DML_20_1_6_custClrLst;
class DML_20_1_4_1_custClr;
class DML_20_1_6_clrMap;
class DML_20_1_6_overrideClrMapping;
class DML_20_1_6_masterClrMapping;
class DML_20_1_6_themeOverride;
class DML_20_1_6_themeManager;
class DML_20_1_6_themeElements;
class DML_20_1_6_theme;
class DML_20_1_4_2_tblStyleLst;
class DML_20_1_4_2_tblStyle;
class DML_20_1_4_2_tblBg;
class DML_20_1_4_2_bandBase;
class DML_20_1_4_2_band1H;
class DML_20_1_4_2_band1V;
class DML_20_1_4_2_band2H;
class DML_20_1_4_2_band2V;
class DML_20_1_4_2_firstCol;
class DML_20_1_4_2_firstRow;
class DML_20_1_4_2_lastCol;
class DML_20_1_4_2_lastRow;
class DML_20_1_4_2_neCell;
class DML_20_1_4_2_nwCell;
class DML_20_1_4_2_seCell;
class DML_20_1_4_2_swCell;
class DML_20_1_4_2_wholeTbl;
class DML_20_1_4_2_tcStyle;
class DML_20_1_4_2_fill;
class DML_20_1_4_2_tcBdr;
class DML_20_1_4_2_insideBase;
class DML_20_1_4_2_bottom;
class DML_20_1_4_2_insideH;
class DML_20_1_4_2_insideV;
class DML_20_1_4_2_left;
class DML_20_1_4_2_right;
class DML_20_1_4_2_tl2br;
class DML_20_1_4_2_top;
class DML_20_1_4_2_tr2bl;
class DML_20_1_4_2_tcTxStyle;
class DML_20_1_4_2_fillRef;
class DML_20_1_4_2_lnRef;
class DML_20_1_4_2_effectRef;
class DML_20_1_4_1_fontRef;
class DML_20_1_4_2_font;
class DML_20_1_4_2_bevel;
class DML_20_1_4_2_effect;
class DML_21_1_3_cell3D;

class DML_20_1_ClrBase : public DML_20_1_Base {
public:
    ~DML_20_1_ClrBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_2_3_hslClr> m_hslClr;
    DrawingMLChild<DML_20_1_2_3_prstClr> m_prstClr;
    DrawingMLChild<DML_20_1_2_3_schemeClr> m_schemeClr;
    DrawingMLChild<DML_20_1_2_3_scrgbClr> m_scrgbClr;
    DrawingMLChild<DML_20_1_2_3_srgbClr> m_srgbClr;
    DrawingMLChild<DML_20_1_2_3_sysClr> m_sysClr;

protected:
    explicit DML_20_1_ClrBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_ColorBase : public DML_20_1_Base {
public:
    ~DML_20_1_2_3_ColorBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_2_3_alpha> m_alpha;
    DrawingMLChild<DML_20_1_2_3_alphaMod> m_alphaMod;
    DrawingMLChild<DML_20_1_2_3_alphaOff> m_alphaOff;
    DrawingMLChild<DML_20_1_2_3_blue> m_blue;
    DrawingMLChild<DML_20_1_2_3_blueMod> m_blueMod;
    DrawingMLChild<DML_20_1_2_3_blueOff> m_blueOff;
    DrawingMLChild<DML_20_1_2_3_comp> m_comp;
    DrawingMLChild<DML_20_1_2_3_gamma> m_gamma;
    DrawingMLChild<DML_20_1_2_3_gray> m_gray;
    DrawingMLChild<DML_20_1_2_3_green> m_green;
    DrawingMLChild<DML_20_1_2_3_greenMod> m_greenMod;
    DrawingMLChild<DML_20_1_2_3_greenOff> m_greenOff;
    DrawingMLChild<DML_20_1_2_3_hue> m_hue;
    DrawingMLChild<DML_20_1_2_3_hueMod> m_hueMod;
    DrawingMLChild<DML_20_1_2_3_hueOff> m_hueOff;
    DrawingMLChild<DML_20_1_2_3_inv> m_inv;
    DrawingMLChild<DML_20_1_2_3_invGamma> m_invGamma;
    DrawingMLChild<DML_20_1_2_3_lum> m_lum;
    DrawingMLChild<DML_20_1_2_3_lumMod> m_lumMod;
    DrawingMLChild<DML_20_1_2_3_lumOff> m_lumOff;
    DrawingMLChild<DML_20_1_2_3_red> m_red;
    DrawingMLChild<DML_20_1_2_3_redMod> m_redMod;
    DrawingMLChild<DML_20_1_2_3_redOff> m_redOff;
    DrawingMLChild<DML_20_1_2_3_sat> m_sat;
    DrawingMLChild<DML_20_1_2_3_satMod> m_satMod;
    DrawingMLChild<DML_20_1_2_3_satOff> m_satOff;
    DrawingMLChild<DML_20_1_2_3_shade> m_shade;
    DrawingMLChild<DML_20_1_2_3_tint> m_tint;

protected:
    explicit DML_20_1_2_3_ColorBase(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_RectBase : public DML_20_1_Base {
public:
    ~DML_20_1_RectBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psB;
    RefPtr<String> m_psL;
    RefPtr<String> m_psR;
    RefPtr<String> m_psT;

protected:
    explicit DML_20_1_RectBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_FillBase : public DML_20_1_Base {
public:
    ~DML_20_1_FillBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_FillBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_EffectContainerBase : public DML_20_1_Base {
public:
    ~DML_20_1_EffectContainerBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_EffectContainerBase(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_LineEndBase : public DML_20_1_Base {
public:
    ~DML_20_1_LineEndBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_LineEndBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_extLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_extLst> ParseExtLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_extLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_extLst(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_ext : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_ext> ParseExt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_ext() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_ext(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_SpPrBase : public DML_20_1_Base {
public:
    ~DML_20_1_2_2_SpPrBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psBwMode_;
    DrawingMLChild<DML_20_1_8_blipFill> m_blipFill_;
    DrawingMLChild<DML_20_1_8_effectDag> m_effectDag_;
    DrawingMLChild<DML_20_1_8_effectLst> m_effectLst_;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst_;
    DrawingMLChild<DML_20_1_8_gradFill> m_gradFill_;
    DrawingMLChild<DML_20_1_8_grpFill> m_grpFill_;
    DrawingMLChild<DML_20_1_8_noFill> m_noFill_;
    DrawingMLChild<DML_20_1_8_pattFill> m_pattFill_;
    DrawingMLChild<DML_20_1_4_1_scene3d> m_scene3d_;
    DrawingMLChild<DML_20_1_8_solidFill> m_solidFill_;

protected:
    explicit DML_20_1_2_2_SpPrBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_spPr : public DML_20_1_2_2_SpPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_spPr> ParseSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_spPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_9_custGeom> m_custGeom;
    DrawingMLChild<DML_20_1_2_2_ln> m_ln;
    DrawingMLChild<DML_20_1_9_prstGeom> m_prstGeom;
    DrawingMLChild<DML_20_1_5_sp3d> m_sp3d;
    DrawingMLChild<DML_20_1_7_6_xfrm> m_xfrm;

protected:
    explicit DML_20_1_2_2_spPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_2_2_SpPrBase(element, tagName)
    {
    }
};

class DML_20_1_2_2_grpSpPr : public DML_20_1_2_2_SpPrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_grpSpPr> ParseGrpSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_grpSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_7_5_xfrm> m_xfrm;

protected:
    explicit DML_20_1_2_2_grpSpPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_2_2_SpPrBase(element, tagName)
    {
    }
};

class DML_20_1_2_2_ln : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_ln> ParseLn(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_ln() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAlgn;
    RefPtr<String> m_psCap;
    RefPtr<String> m_psCmpd;
    RefPtr<String> m_psW;
    DrawingMLChild<DML_20_1_8_bevel> m_bevel;
    DrawingMLChild<DML_20_1_8_custDash> m_custDash;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_8_gradFill> m_gradFill;
    DrawingMLChild<DML_20_1_8_headEnd> m_headEnd;
    DrawingMLChild<DML_20_1_8_miter> m_miter;
    DrawingMLChild<DML_20_1_8_noFill> m_noFill;
    DrawingMLChild<DML_20_1_8_pattFill> m_pattFill;
    DrawingMLChild<DML_20_1_8_prstDash> m_prstDash;
    DrawingMLChild<DML_20_1_8_round> m_round;
    DrawingMLChild<DML_20_1_8_solidFill> m_solidFill;
    DrawingMLChild<DML_20_1_8_tailEnd> m_tailEnd;

protected:
    explicit DML_20_1_2_2_ln(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_bldChart : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_bldChart> ParseBldChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_bldChart() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_bldChart(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_bldDgm : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_bldDgm> ParseBldDgm(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_bldDgm() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_bldDgm(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_chart : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_chart> ParseChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_chart() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_chart(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_cNvCxnSpPr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_cNvCxnSpPr> ParseCNvCxnSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_cNvCxnSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_cNvCxnSpPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_cNvGraphicFramePr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_cNvGraphicFramePr> ParseCNvGraphicFramePr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_cNvGraphicFramePr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_cNvGraphicFramePr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_cNvGrpSpPr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_cNvGrpSpPr> ParseCNvGrpSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_cNvGrpSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_cNvGrpSpPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_cNvPicPr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_cNvPicPr> ParseCNvPicPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_cNvPicPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_cNvPicPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_cNvPr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_cNvPr> ParseCNvPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_cNvPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_cNvPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_cNvSpPr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_cNvSpPr> ParseCNvSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_cNvSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_cNvSpPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_cxnSp : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_cxnSp> ParseCxnSp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_cxnSp() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_cxnSp(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_cxnSpLocks : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_cxnSpLocks> ParseCxnSpLocks(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_cxnSpLocks() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_cxnSpLocks(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_dgm : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_dgm> ParseDgm(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_dgm() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_dgm(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_endCxn : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_endCxn> ParseEndCxn(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_endCxn() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_endCxn(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_graphic : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_graphic> ParseGraphic(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_graphic() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_graphic(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_graphicData : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_graphicData> ParseGraphicData(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_graphicData() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_graphicData(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_graphicFrame : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_graphicFrame> ParseGraphicFrame(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_graphicFrame() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_graphicFrame(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_graphicFrameLocks : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_graphicFrameLocks> ParseGraphicFrameLocks(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_graphicFrameLocks() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_graphicFrameLocks(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_grpSp : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_grpSp> ParseGrpSp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_grpSp() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_grpSp(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_grpSpLocks : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_grpSpLocks> ParseGrpSpLocks(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_grpSpLocks() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_grpSpLocks(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_hlinkHover : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_hlinkHover> ParseHlinkHover(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_hlinkHover() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_hlinkHover(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_nvCxnSpPr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_nvCxnSpPr> ParseNvCxnSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_nvCxnSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_nvCxnSpPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_nvGraphicFramePr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_nvGraphicFramePr> ParseNvGraphicFramePr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_nvGraphicFramePr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_nvGraphicFramePr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_nvGrpSpPr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_nvGrpSpPr> ParseNvGrpSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_nvGrpSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_nvGrpSpPr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_nvPicPr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_nvPicPr> ParseNvPicPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_nvPicPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_nvPicPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_nvSpPr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_nvSpPr> ParseNvSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_nvSpPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_nvSpPr(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_pic : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_pic> ParsePic(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_pic() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_pic(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_picLocks : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_picLocks> ParsePicLocks(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_picLocks() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_picLocks(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_snd : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_snd> ParseSnd(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_snd() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_snd(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_sp : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_sp> ParseSp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_sp() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_sp(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_spLocks : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_spLocks> ParseSpLocks(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_spLocks() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_spLocks(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_stCxn : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_stCxn> ParseStCxn(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_stCxn() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_stCxn(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_style : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_style> ParseStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_style() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_style(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_sx : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_sx> ParseSx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_sx() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_sx(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_sy : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_sy> ParseSy(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_sy() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_sy(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_txBody : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_txBody> ParseTxBody(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_txBody() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_txBody(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_2_txSp : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_txSp> ParseTxSp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_txSp() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_txSp(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_2_useSpRect : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_2_useSpRect> ParseUseSpRect(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_2_useSpRect() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_2_useSpRect(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_hslClr : public DML_20_1_2_3_ColorBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_hslClr> ParseHslClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_hslClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_hslClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_2_3_ColorBase(element, tagName)
    {
    }
};

class DML_20_1_2_3_prstClr : public DML_20_1_2_3_ColorBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_prstClr> ParsePrstClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_prstClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_prstClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_2_3_ColorBase(element, tagName)
    {
    }
};

class DML_20_1_2_3_schemeClr : public DML_20_1_2_3_ColorBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_schemeClr> ParseSchemeClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_schemeClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_schemeClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_2_3_ColorBase(element, tagName)
    {
    }
};

class DML_20_1_2_3_scrgbClr : public DML_20_1_2_3_ColorBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_scrgbClr> ParseScrgbClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_scrgbClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_scrgbClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_2_3_ColorBase(element, tagName)
    {
    }
};

class DML_20_1_2_3_srgbClr : public DML_20_1_2_3_ColorBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_srgbClr> ParseSrgbClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_srgbClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // The colour as 0xRRGGBBAA, alpha full; 0 until a "val" is read.
    uint32_t m_rgbaColor = 0;

protected:
    explicit DML_20_1_2_3_srgbClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_2_3_ColorBase(element, tagName)
    {
    }
};

class DML_20_1_2_3_sysClr : public DML_20_1_2_3_ColorBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_sysClr> ParseSysClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_sysClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psLastClr;

protected:
    explicit DML_20_1_2_3_sysClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_2_3_ColorBase(element, tagName)
    {
    }
};

class DML_20_1_2_3_alpha : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_alpha> ParseAlpha(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_alpha() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_alpha(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_alphaMod : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_alphaMod> ParseAlphaMod(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_alphaMod() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_alphaMod(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_alphaOff : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_alphaOff> ParseAlphaOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_alphaOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_alphaOff(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_blue : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_blue> ParseBlue(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_blue() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_blue(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_blueMod : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_blueMod> ParseBlueMod(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_blueMod() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_blueMod(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_blueOff : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_blueOff> ParseBlueOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_blueOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_blueOff(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_comp : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_comp> ParseComp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_comp() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_comp(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_gamma : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_gamma> ParseGamma(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_gamma() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_gamma(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_gray : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_gray> ParseGray(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_gray() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_gray(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_green : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_green> ParseGreen(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_green() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_green(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_greenMod : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_greenMod> ParseGreenMod(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_greenMod() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_greenMod(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_greenOff : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_greenOff> ParseGreenOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_greenOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_greenOff(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_hue : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_hue> ParseHue(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_hue() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_hue(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_hueMod : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_hueMod> ParseHueMod(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_hueMod() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_hueMod(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_hueOff : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_hueOff> ParseHueOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_hueOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_hueOff(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_inv : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_inv> ParseInv(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_inv() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_inv(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_invGamma : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_invGamma> ParseInvGamma(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_invGamma() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_invGamma(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_lum : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_lum> ParseLum(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_lum() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_lum(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_lumMod : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_lumMod> ParseLumMod(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_lumMod() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_lumMod(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_lumOff : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_lumOff> ParseLumOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_lumOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_lumOff(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_red : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_red> ParseRed(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_red() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_red(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_redMod : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_redMod> ParseRedMod(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_redMod() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_redMod(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_redOff : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_redOff> ParseRedOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_redOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_redOff(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_sat : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_sat> ParseSat(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_sat() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_sat(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_satMod : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_satMod> ParseSatMod(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_satMod() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_satMod(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_satOff : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_satOff> ParseSatOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_satOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_satOff(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_2_3_shade : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_shade> ParseShade(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_shade() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_shade(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_2_3_tint : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_2_3_tint> ParseTint(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_2_3_tint() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_2_3_tint(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_4_1_scene3d : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_scene3d> ParseScene3d(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_scene3d() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_5_backdrop> m_backdrop;
    DrawingMLChild<DML_20_1_5_camera> m_camera;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_5_lightRig> m_lightRig;

protected:
    explicit DML_20_1_4_1_scene3d(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_5_camera : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_camera> ParseCamera(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_camera() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFov;
    RefPtr<String> m_psPrst;
    RefPtr<String> m_psZoom;
    DrawingMLChild<DML_20_1_5_rot> m_rot;

protected:
    explicit DML_20_1_5_camera(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_5_lightRig : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_lightRig> ParseLightRig(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_lightRig() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDir;
    RefPtr<String> m_psRig;
    DrawingMLChild<DML_20_1_5_rot> m_rot;

protected:
    explicit DML_20_1_5_lightRig(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_5_rot : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_rot> ParseRot(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_rot() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psLat;
    RefPtr<String> m_psLon;
    RefPtr<String> m_psRev;

protected:
    explicit DML_20_1_5_rot(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_5_backdrop : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_backdrop> ParseBackdrop(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_backdrop() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_5_anchor> m_anchor;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_5_norm> m_norm;
    DrawingMLChild<DML_20_1_5_up> m_up;

protected:
    explicit DML_20_1_5_backdrop(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_5_anchor : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_anchor> ParseAnchor(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_anchor() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psX;
    RefPtr<String> m_psY;
    RefPtr<String> m_psZ;

protected:
    explicit DML_20_1_5_anchor(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_5_norm : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_norm> ParseNorm(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_norm() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDx;
    RefPtr<String> m_psDy;
    RefPtr<String> m_psDz;

protected:
    explicit DML_20_1_5_norm(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_5_up : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_up> ParseUp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_up() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDx;
    RefPtr<String> m_psDy;
    RefPtr<String> m_psDz;

protected:
    explicit DML_20_1_5_up(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_5_sp3d : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_sp3d> ParseSp3d(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_sp3d() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psContourW;
    RefPtr<String> m_psExtrusionH;
    RefPtr<String> m_psPrstMaterial;
    RefPtr<String> m_psZ;
    DrawingMLChild<DML_20_1_5_bevelB> m_bevelB;
    DrawingMLChild<DML_20_1_5_bevelT> m_bevelT;
    DrawingMLChild<DML_20_1_5_contourClr> m_contourClr;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_5_extrusionClr> m_extrusionClr;

protected:
    explicit DML_20_1_5_sp3d(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_5_BevelBase : public DML_20_1_Base {
public:
    ~DML_20_1_5_BevelBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psH;
    RefPtr<String> m_psPrst;
    RefPtr<String> m_psW;

protected:
    explicit DML_20_1_5_BevelBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_5_bevelT : public DML_20_1_5_BevelBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_bevelT> ParseBevelT(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_bevelT() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_5_bevelT(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_5_BevelBase(element, tagName)
    {
    }
};

class DML_20_1_5_bevelB : public DML_20_1_5_BevelBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_bevelB> ParseBevelB(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_bevelB() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_5_bevelB(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_5_BevelBase(element, tagName)
    {
    }
};

class DML_20_1_5_extrusionClr : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_extrusionClr> ParseExtrusionClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_extrusionClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_5_extrusionClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_5_contourClr : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_contourClr> ParseContourClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_contourClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_5_contourClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_5_flatTx : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_5_flatTx> ParseFlatTx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_5_flatTx() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psZ;

protected:
    explicit DML_20_1_5_flatTx(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_7_XfrmBase : public DML_20_1_Base {
public:
    ~DML_20_1_7_XfrmBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFlipH;
    RefPtr<String> m_psFlipV;
    RefPtr<String> m_psRot;
    DrawingMLChild<DML_20_1_7_ext> m_ext;
    DrawingMLChild<DML_20_1_7_off> m_off;

protected:
    explicit DML_20_1_7_XfrmBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_7_5_xfrm : public DML_20_1_7_XfrmBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_7_5_xfrm> ParseXfrm(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_7_5_xfrm() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_7_chExt> m_chExt;
    DrawingMLChild<DML_20_1_7_chOff> m_chOff;

protected:
    explicit DML_20_1_7_5_xfrm(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_7_XfrmBase(element, tagName)
    {
    }
};

class DML_20_1_7_6_xfrm : public DML_20_1_7_XfrmBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_7_6_xfrm> ParseXfrm(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_7_6_xfrm() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_7_6_xfrm(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_7_XfrmBase(element, tagName)
    {
    }
};

class DML_20_1_7_off : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_7_off> ParseOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_7_off() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psX;
    RefPtr<String> m_psY;

protected:
    explicit DML_20_1_7_off(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_7_ext : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_7_ext> ParseExt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_7_ext() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCx;
    RefPtr<String> m_psCy;

protected:
    explicit DML_20_1_7_ext(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_7_chOff : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_7_chOff> ParseChOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_7_chOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psX;
    RefPtr<String> m_psY;

protected:
    explicit DML_20_1_7_chOff(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_7_chExt : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_7_chExt> ParseChExt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_7_chExt() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCx;
    RefPtr<String> m_psCy;

protected:
    explicit DML_20_1_7_chExt(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_3_audioCd : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_3_audioCd> ParseAudioCd(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_3_audioCd() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_3_audioCd(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_3_audioFile : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_3_audioFile> ParseAudioFile(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_3_audioFile() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_3_audioFile(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_3_quickTimeFile : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_3_quickTimeFile> ParseQuickTimeFile(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_3_quickTimeFile() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_3_quickTimeFile(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_3_videoFile : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_3_videoFile> ParseVideoFile(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_3_videoFile() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_3_videoFile(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_3_wavAudioFile : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_3_wavAudioFile> ParseWavAudioFile(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_3_wavAudioFile() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_3_wavAudioFile(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_3_st : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_3_st> ParseSt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_3_st() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_3_st(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_3_end : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_3_end> ParseEnd(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_3_end() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_3_end(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_noFill : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_noFill> ParseNoFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_noFill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_noFill(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_solidFill : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_solidFill> ParseSolidFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_solidFill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_solidFill(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_gradFill : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_gradFill> ParseGradFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_gradFill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psFlip;
    RefPtr<String> m_psRotWithShape;
    DrawingMLChild<DML_20_1_8_gsLst> m_gsLst;
    DrawingMLChild<DML_20_1_8_lin> m_lin;
    DrawingMLChild<DML_20_1_8_path> m_path;
    DrawingMLChild<DML_20_1_8_tileRect> m_tileRect;

protected:
    explicit DML_20_1_8_gradFill(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_gsLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_gsLst> ParseGsLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_gsLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_20_1_8_gs>> m_pGss;

protected:
    explicit DML_20_1_8_gsLst(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_gs : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_gs> ParseGs(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_gs() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psPos;

protected:
    explicit DML_20_1_8_gs(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_ClrBase(element, tagName) { }
};

class DML_20_1_8_lin : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_lin> ParseLin(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_lin() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAng;
    RefPtr<String> m_psScaled;

protected:
    explicit DML_20_1_8_lin(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_path : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_path> ParsePath(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_path() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psPath;
    DrawingMLChild<DML_20_1_8_fillToRect> m_fillToRect;

protected:
    explicit DML_20_1_8_path(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_fillToRect : public DML_20_1_RectBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_fillToRect> ParseFillToRect(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_fillToRect() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_fillToRect(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_RectBase(element, tagName)
    {
    }
};

class DML_20_1_8_tileRect : public DML_20_1_RectBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_tileRect> ParseTileRect(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_tileRect() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_tileRect(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_RectBase(element, tagName)
    {
    }
};

class DML_20_1_8_blipFill : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_blipFill> ParseBlipFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_blipFill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDpi;
    RefPtr<String> m_psRotWithShape;
    DrawingMLChild<DML_20_1_8_blip> m_blip;
    DrawingMLChild<DML_20_1_8_srcRect> m_srcRect;
    DrawingMLChild<DML_20_1_8_stretch> m_stretch;
    DrawingMLChild<DML_20_1_8_tile> m_tile;

protected:
    explicit DML_20_1_8_blipFill(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_srcRect : public DML_20_1_RectBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_srcRect> ParseSrcRect(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_srcRect() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_srcRect(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_RectBase(element, tagName)
    {
    }
};

class DML_20_1_8_stretch : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_stretch> ParseStretch(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_stretch() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_8_fillRect> m_fillRect;

protected:
    explicit DML_20_1_8_stretch(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_fillRect : public DML_20_1_RectBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_fillRect> ParseFillRect(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_fillRect() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_fillRect(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_RectBase(element, tagName)
    {
    }
};

class DML_20_1_8_tile : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_tile> ParseTile(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_tile() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAlgn;
    RefPtr<String> m_psFlip;
    RefPtr<String> m_psSx;
    RefPtr<String> m_psSy;
    RefPtr<String> m_psTx;
    RefPtr<String> m_psTy;

protected:
    explicit DML_20_1_8_tile(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_pattFill : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_pattFill> ParsePattFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_pattFill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psPrst;
    DrawingMLChild<DML_20_1_8_bgClr> m_bgClr;
    DrawingMLChild<DML_20_1_8_fgClr> m_fgClr;

protected:
    explicit DML_20_1_8_pattFill(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_fgClr : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_fgClr> ParseFgClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_fgClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_fgClr(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_bgClr : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_bgClr> ParseBgClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_bgClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_bgClr(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_grpFill : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_grpFill> ParseGrpFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_grpFill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_grpFill(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_fill : public DML_20_1_FillBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_fill> ParseFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_fill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_fill(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_FillBase(element, tagName)
    {
    }
};

class DML_20_1_8_blip : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_blip> ParseBlip(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_blip() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCstate;
    RefPtr<String> m_psEmbed;
    RefPtr<String> m_psLink;
    DrawingMLChild<DML_20_1_8_alphaBiLevel> m_alphaBiLevel;
    DrawingMLChild<DML_20_1_8_alphaCeiling> m_alphaCeiling;
    DrawingMLChild<DML_20_1_8_alphaFloor> m_alphaFloor;
    DrawingMLChild<DML_20_1_8_alphaInv> m_alphaInv;
    DrawingMLChild<DML_20_1_8_alphaMod> m_alphaMod;
    DrawingMLChild<DML_20_1_8_alphaModFix> m_alphaModFix;
    DrawingMLChild<DML_20_1_8_alphaRepl> m_alphaRepl;
    DrawingMLChild<DML_20_1_8_biLevel> m_biLevel;
    DrawingMLChild<DML_20_1_8_blur> m_blur;
    DrawingMLChild<DML_20_1_8_clrChange> m_clrChange;
    DrawingMLChild<DML_20_1_8_clrRepl> m_clrRepl;
    DrawingMLChild<DML_20_1_8_duotone> m_duotone;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_8_fillOverlay> m_fillOverlay;
    DrawingMLChild<DML_20_1_8_grayscl> m_grayscl;
    DrawingMLChild<DML_20_1_8_hsl> m_hsl;
    DrawingMLChild<DML_20_1_8_lum> m_lum;
    DrawingMLChild<DML_20_1_8_tint> m_tint;

protected:
    explicit DML_20_1_8_blip(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_alphaBiLevel : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_alphaBiLevel> ParseAlphaBiLevel(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_alphaBiLevel() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psThresh;

protected:
    explicit DML_20_1_8_alphaBiLevel(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_alphaCeiling : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_alphaCeiling> ParseAlphaCeiling(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_alphaCeiling() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_alphaCeiling(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_alphaFloor : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_alphaFloor> ParseAlphaFloor(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_alphaFloor() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_alphaFloor(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_alphaInv : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_alphaInv> ParseAlphaInv(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_alphaInv() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_alphaInv(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_alphaMod : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_alphaMod> ParseAlphaMod(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_alphaMod() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_8_cont> m_cont;

protected:
    explicit DML_20_1_8_alphaMod(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_alphaModFix : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_alphaModFix> ParseAlphaModFix(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_alphaModFix() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAmt;

protected:
    explicit DML_20_1_8_alphaModFix(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_alphaRepl : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_alphaRepl> ParseAlphaRepl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_alphaRepl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psA;

protected:
    explicit DML_20_1_8_alphaRepl(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_biLevel : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_biLevel> ParseBiLevel(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_biLevel() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psThresh;

protected:
    explicit DML_20_1_8_biLevel(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_blur : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_blur> ParseBlur(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_blur() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psGrow;
    RefPtr<String> m_psRad;

protected:
    explicit DML_20_1_8_blur(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_clrChange : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_clrChange> ParseClrChange(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_clrChange() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psUseA;
    DrawingMLChild<DML_20_1_8_clrFrom> m_clrFrom;
    DrawingMLChild<DML_20_1_8_clrTo> m_clrTo;

protected:
    explicit DML_20_1_8_clrChange(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_clrFrom : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_clrFrom> ParseClrFrom(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_clrFrom() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_clrFrom(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_clrTo : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_clrTo> ParseClrTo(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_clrTo() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_clrTo(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_clrRepl : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_clrRepl> ParseClrRepl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_clrRepl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_clrRepl(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_duotone : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_duotone> ParseDuotone(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_duotone() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_duotone(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_fillOverlay : public DML_20_1_FillBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_fillOverlay> ParseFillOverlay(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_fillOverlay() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psBlend;

protected:
    explicit DML_20_1_8_fillOverlay(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_FillBase(element, tagName)
    {
    }
};

class DML_20_1_8_grayscl : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_grayscl> ParseGrayscl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_grayscl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_grayscl(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_hsl : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_hsl> ParseHsl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_hsl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psHue;
    RefPtr<String> m_psLum;
    RefPtr<String> m_psSat;

protected:
    explicit DML_20_1_8_hsl(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_lum : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_lum> ParseLum(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_lum() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psBright;
    RefPtr<String> m_psContrast;

protected:
    explicit DML_20_1_8_lum(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_tint : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_tint> ParseTint(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_tint() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAmt;
    RefPtr<String> m_psHue;

protected:
    explicit DML_20_1_8_tint(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_cont : public DML_20_1_EffectContainerBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_cont> ParseCont(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_cont() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_cont(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_EffectContainerBase(element, tagName)
    {
    }
};

class DML_20_1_8_effectLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_effectLst> ParseEffectLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_effectLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_8_blur> m_blur;
    DrawingMLChild<DML_20_1_8_fillOverlay> m_fillOverlay;
    DrawingMLChild<DML_20_1_8_glow> m_glow;
    DrawingMLChild<DML_20_1_8_innerShdw> m_innerShdw;
    DrawingMLChild<DML_20_1_8_outerShdw> m_outerShdw;
    DrawingMLChild<DML_20_1_8_prstShdw> m_prstShdw;
    DrawingMLChild<DML_20_1_8_reflection> m_reflection;
    DrawingMLChild<DML_20_1_8_softEdge> m_softEdge;

protected:
    explicit DML_20_1_8_effectLst(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_effectDag : public DML_20_1_EffectContainerBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_effectDag> ParseEffectDag(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_effectDag() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    void CreateXMLTag(XMLTag& parent) override;

protected:
    explicit DML_20_1_8_effectDag(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_EffectContainerBase(element, tagName)
    {
    }
};

class DML_20_1_8_glow : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_glow> ParseGlow(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_glow() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psRad;

protected:
    explicit DML_20_1_8_glow(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName) { }
};

class DML_20_1_8_innerShdw : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_innerShdw> ParseInnerShdw(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_innerShdw() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psBlurRad;
    RefPtr<String> m_psDir;
    RefPtr<String> m_psDist;

protected:
    explicit DML_20_1_8_innerShdw(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_outerShdw : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_outerShdw> ParseOuterShdw(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_outerShdw() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAlgn;
    RefPtr<String> m_psBlurRad;
    RefPtr<String> m_psDir;
    RefPtr<String> m_psDist;
    RefPtr<String> m_psKx;
    RefPtr<String> m_psKy;
    RefPtr<String> m_psRotWithShape;
    RefPtr<String> m_psSx;
    RefPtr<String> m_psSy;

protected:
    explicit DML_20_1_8_outerShdw(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_prstShdw : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_prstShdw> ParsePrstShdw(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_prstShdw() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDir;
    RefPtr<String> m_psDist;
    RefPtr<String> m_psPrst;

protected:
    explicit DML_20_1_8_prstShdw(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_8_reflection : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_reflection> ParseReflection(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_reflection() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psAlgn;
    RefPtr<String> m_psBlurRad;
    RefPtr<String> m_psDir;
    RefPtr<String> m_psDist;
    RefPtr<String> m_psEndA;
    RefPtr<String> m_psEndPos;
    RefPtr<String> m_psFadeDir;
    RefPtr<String> m_psKx;
    RefPtr<String> m_psKy;
    RefPtr<String> m_psRotWithShape;
    RefPtr<String> m_psStA;
    RefPtr<String> m_psStPos;
    RefPtr<String> m_psSx;
    RefPtr<String> m_psSy;

protected:
    explicit DML_20_1_8_reflection(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_softEdge : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_softEdge> ParseSoftEdge(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_softEdge() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psRad;

protected:
    explicit DML_20_1_8_softEdge(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_alphaOutset : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_alphaOutset> ParseAlphaOutset(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_alphaOutset() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psRad;

protected:
    explicit DML_20_1_8_alphaOutset(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_blend : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_blend> ParseBlend(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_blend() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psBlend;
    DrawingMLChild<DML_20_1_8_cont> m_cont;

protected:
    explicit DML_20_1_8_blend(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_effect : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_effect> ParseEffect(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_effect() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    void CreateXMLTag(XMLTag& parent) override;
    RefPtr<String> m_psRef;

protected:
    explicit DML_20_1_8_effect(XMLTag* element) : DML_20_1_Base(element, u"a:effect") { }
};

class DML_20_1_8_relOff : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_relOff> ParseRelOff(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_relOff() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psTx;
    RefPtr<String> m_psTy;

protected:
    explicit DML_20_1_8_relOff(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_xfrm : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_xfrm> ParseXfrm(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_xfrm() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psKx;
    RefPtr<String> m_psKy;
    RefPtr<String> m_psSx;
    RefPtr<String> m_psSy;
    RefPtr<String> m_psTx;
    RefPtr<String> m_psTy;

protected:
    explicit DML_20_1_8_xfrm(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_prstDash : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_prstDash> ParsePrstDash(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_prstDash() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_prstDash(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_custDash : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_custDash> ParseCustDash(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_custDash() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_8_ds> m_ds;

protected:
    explicit DML_20_1_8_custDash(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_8_ds : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_ds> ParseDs(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_ds() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psD;
    RefPtr<String> m_psSp;

protected:
    explicit DML_20_1_8_ds(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_miter : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_miter> ParseMiter(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_miter() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psLim;

protected:
    explicit DML_20_1_8_miter(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_round : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_round> ParseRound(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_round() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_round(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_bevel : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_bevel> ParseBevel(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_bevel() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_bevel(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_8_headEnd : public DML_20_1_LineEndBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_headEnd> ParseHeadEnd(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_headEnd() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_headEnd(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_LineEndBase(element, tagName)
    {
    }
};

class DML_20_1_8_tailEnd : public DML_20_1_LineEndBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_8_tailEnd> ParseTailEnd(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_8_tailEnd() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_8_tailEnd(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_LineEndBase(element, tagName)
    {
    }
};

class DML_20_1_9_prstGeom : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_prstGeom> ParsePrstGeom(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_prstGeom() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_prstGeom(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_9_custGeom : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_custGeom> ParseCustGeom(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_custGeom() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_custGeom(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_9_avLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_avLst> ParseAvLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_avLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_avLst(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_gdLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_gdLst> ParseGdLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_gdLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_gdLst(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_gd : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_gd> ParseGd(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_gd() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_gd(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_ahLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_ahLst> ParseAhLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_ahLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_ahLst(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_ahXY : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_ahXY> ParseAhXY(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_ahXY() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_ahXY(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_ahPolar : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_ahPolar> ParseAhPolar(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_ahPolar() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_ahPolar(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_pos : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_pos> ParsePos(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_pos() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_pos(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_cxnLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_cxnLst> ParseCxnLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_cxnLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_cxnLst(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_cxn : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_cxn> ParseCxn(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_cxn() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_cxn(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_rect : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_rect> ParseRect(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_rect() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_rect(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_pathLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_pathLst> ParsePathLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_pathLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_pathLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_path : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_path> ParsePath(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_path() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_path(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_moveTo : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_moveTo> ParseMoveTo(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_moveTo() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_moveTo(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_lnTo : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_lnTo> ParseLnTo(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_lnTo() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_lnTo(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_arcTo : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_arcTo> ParseArcTo(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_arcTo() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_arcTo(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_quadBezTo : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_quadBezTo> ParseQuadBezTo(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_quadBezTo() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_quadBezTo(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_9_cubicBezTo : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_cubicBezTo> ParseCubicBezTo(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_cubicBezTo() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_cubicBezTo(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_9_close : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_close> ParseClose(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_close() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_close(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_pt : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_pt> ParsePt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_pt() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_pt(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_9_prstTxWarp : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_9_prstTxWarp> ParsePrstTxWarp(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_9_prstTxWarp() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_9_prstTxWarp(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_21_1_2_3_latin : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_latin> ParseLatin(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_latin() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCharset;
    RefPtr<String> m_psPanose;
    RefPtr<String> m_psPitchFamily;
    RefPtr<String> m_psTypeface;

protected:
    explicit DML_21_1_2_3_latin(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_21_1_2_3_ea : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_ea> ParseEa(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_ea() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCharset;
    RefPtr<String> m_psPanose;
    RefPtr<String> m_psPitchFamily;
    RefPtr<String> m_psTypeface;

protected:
    explicit DML_21_1_2_3_ea(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_21_1_2_3_cs : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_21_1_2_3_cs> ParseCs(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_21_1_2_3_cs() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCharset;
    RefPtr<String> m_psPanose;
    RefPtr<String> m_psPitchFamily;
    RefPtr<String> m_psTypeface;

protected:
    explicit DML_21_1_2_3_cs(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_4_1_Base : public DML_20_1_Base {
public:
    ~DML_20_1_4_1_Base() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_2_3_hslClr> m_hslClr;
    DrawingMLChild<DML_20_1_2_3_prstClr> m_prstClr;
    DrawingMLChild<DML_20_1_2_3_schemeClr> m_schemeClr;
    DrawingMLChild<DML_20_1_2_3_scrgbClr> m_scrgbClr;
    DrawingMLChild<DML_20_1_2_3_srgbClr> m_srgbClr;
    DrawingMLChild<DML_20_1_2_3_sysClr> m_sysClr;

protected:
    explicit DML_20_1_4_1_Base(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_4_1_accent1 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_accent1> ParseAccent1(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_accent1() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_accent1(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_accent2 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_accent2> ParseAccent2(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_accent2() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_accent2(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_accent3 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_accent3> ParseAccent3(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_accent3() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_accent3(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_accent4 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_accent4> ParseAccent4(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_accent4() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_accent4(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_accent5 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_accent5> ParseAccent5(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_accent5() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_accent5(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_accent6 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_accent6> ParseAccent6(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_accent6() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_accent6(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_dk1 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_dk1> ParseDk1(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_dk1() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_dk1(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_dk2 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_dk2> ParseDk2(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_dk2() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_dk2(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_folHlink : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_folHlink> ParseFolHlink(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_folHlink() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_folHlink(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_hlink : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_hlink> ParseHlink(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_hlink() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_hlink(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_lt1 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_lt1> ParseLt1(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_lt1() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_lt1(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_lt2 : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_lt2> ParseLt2(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_lt2() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_lt2(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_clrScheme : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_clrScheme> ParseClrScheme(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_clrScheme() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psName;
    DrawingMLChild<DML_20_1_4_1_accent1> m_accent1;
    DrawingMLChild<DML_20_1_4_1_accent2> m_accent2;
    DrawingMLChild<DML_20_1_4_1_accent3> m_accent3;
    DrawingMLChild<DML_20_1_4_1_accent4> m_accent4;
    DrawingMLChild<DML_20_1_4_1_accent5> m_accent5;
    DrawingMLChild<DML_20_1_4_1_accent6> m_accent6;
    DrawingMLChild<DML_20_1_4_1_dk1> m_dk1;
    DrawingMLChild<DML_20_1_4_1_dk2> m_dk2;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_4_1_folHlink> m_folHlink;
    DrawingMLChild<DML_20_1_4_1_hlink> m_hlink;
    DrawingMLChild<DML_20_1_4_1_lt1> m_lt1;
    DrawingMLChild<DML_20_1_4_1_lt2> m_lt2;

protected:
    explicit DML_20_1_6_clrScheme(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_font : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_font> ParseFont(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_font() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psScript;
    RefPtr<String> m_psTypeface;

protected:
    explicit DML_20_1_4_1_font(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_4_1_FontBase : public DML_20_1_Base {
public:
    ~DML_20_1_4_1_FontBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_21_1_2_3_cs> m_cs;
    DrawingMLChild<DML_21_1_2_3_ea> m_ea;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    std::vector<Ref<DML_20_1_4_1_font>> m_pFonts;
    DrawingMLChild<DML_21_1_2_3_latin> m_latin;

protected:
    explicit DML_20_1_4_1_FontBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_majorFont : public DML_20_1_4_1_FontBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_majorFont> ParseMajorFont(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_majorFont() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_majorFont(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_FontBase(element, tagName)
    {
    }
};

class DML_20_1_4_1_minorFont : public DML_20_1_4_1_FontBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_minorFont> ParseMinorFont(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_minorFont() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_minorFont(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_FontBase(element, tagName)
    {
    }
};

class DML_20_1_4_1_fontScheme : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_fontScheme> ParseFontScheme(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_fontScheme() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psName;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_4_1_majorFont> m_majorFont;
    DrawingMLChild<DML_20_1_4_1_minorFont> m_minorFont;

protected:
    explicit DML_20_1_4_1_fontScheme(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_FillStyleLstBase : public DML_20_1_Base {
public:
    ~DML_20_1_4_FillStyleLstBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_20_1_Base>> m_pFillStyles;

protected:
    explicit DML_20_1_4_FillStyleLstBase(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_fillStyleLst : public DML_20_1_4_FillStyleLstBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_fillStyleLst> ParseFillStyleLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_fillStyleLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_fillStyleLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_FillStyleLstBase(element, tagName)
    {
    }
};

class DML_20_1_4_1_bgFillStyleLst : public DML_20_1_4_FillStyleLstBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_bgFillStyleLst> ParseBgFillStyleLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_bgFillStyleLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_bgFillStyleLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_FillStyleLstBase(element, tagName)
    {
    }
};

class DML_20_1_4_1_lnStyleLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_lnStyleLst> ParseLnStyleLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_lnStyleLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_20_1_2_2_ln>> m_pLns;

protected:
    explicit DML_20_1_4_1_lnStyleLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_effectStyle : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_effectStyle> ParseEffectStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_effectStyle() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_8_effectDag> m_effectDag;
    DrawingMLChild<DML_20_1_8_effectLst> m_effectLst;
    DrawingMLChild<DML_20_1_4_1_scene3d> m_scene3d;
    DrawingMLChild<DML_20_1_5_sp3d> m_sp3d;

protected:
    explicit DML_20_1_4_1_effectStyle(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_effectStyleLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_effectStyleLst> ParseEffectStyleLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_effectStyleLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_20_1_4_1_effectStyle>> m_pEffectStyles;

protected:
    explicit DML_20_1_4_1_effectStyleLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_fmtScheme : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_fmtScheme> ParseFmtScheme(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_fmtScheme() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psName;
    DrawingMLChild<DML_20_1_4_1_bgFillStyleLst> m_bgFillStyleLst;
    DrawingMLChild<DML_20_1_4_1_effectStyleLst> m_effectStyleLst;
    DrawingMLChild<DML_20_1_4_1_fillStyleLst> m_fillStyleLst;
    DrawingMLChild<DML_20_1_4_1_lnStyleLst> m_lnStyleLst;

protected:
    explicit DML_20_1_4_1_fmtScheme(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_DefBase : public DML_20_1_Base {
public:
    ~DML_20_1_4_1_DefBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_2_2_spPr> m_spPr;
    DrawingMLChild<DML_20_1_2_2_style> m_style;

protected:
    explicit DML_20_1_4_1_DefBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_spDef : public DML_20_1_4_1_DefBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_spDef> ParseSpDef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_spDef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_spDef(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_DefBase(element, tagName)
    {
    }
};

class DML_20_1_4_1_lnDef : public DML_20_1_4_1_DefBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_lnDef> ParseLnDef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_lnDef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_lnDef(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_DefBase(element, tagName)
    {
    }
};

class DML_20_1_4_1_txDef : public DML_20_1_4_1_DefBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_txDef> ParseTxDef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_txDef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_txDef(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_DefBase(element, tagName)
    {
    }
};

class DML_20_1_6_objectDefaults : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_objectDefaults> ParseObjectDefaults(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_objectDefaults() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_4_1_lnDef> m_lnDef;
    DrawingMLChild<DML_20_1_4_1_spDef> m_spDef;
    DrawingMLChild<DML_20_1_4_1_txDef> m_txDef;

protected:
    explicit DML_20_1_6_objectDefaults(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_extraClrScheme : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_extraClrScheme> ParseExtraClrScheme(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_extraClrScheme() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_6_extraClrScheme(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_extraClrSchemeLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_extraClrSchemeLst> ParseExtraClrSchemeLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_extraClrSchemeLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    std::vector<Ref<DML_20_1_6_extraClrScheme>> m_pExtraClrSchemes;

protected:
    explicit DML_20_1_6_extraClrSchemeLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_custClrLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_custClrLst> ParseCustClrLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_custClrLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_6_custClrLst(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_1_custClr : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_custClr> ParseCustClr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_custClr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_custClr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_clrMap : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_clrMap> ParseClrMap(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_clrMap() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_6_clrMap(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_6_overrideClrMapping : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_overrideClrMapping> ParseOverrideClrMapping(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_overrideClrMapping() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_6_overrideClrMapping(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_masterClrMapping : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_masterClrMapping> ParseMasterClrMapping(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_masterClrMapping() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_6_masterClrMapping(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_themeOverride : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_themeOverride> ParseThemeOverride(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_themeOverride() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_6_themeOverride(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_themeManager : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_themeManager> ParseThemeManager(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_themeManager() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_6_themeManager(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_themeElements : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_themeElements> ParseThemeElements(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_6_themeElements() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_6_clrScheme> m_clrScheme;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_4_1_fmtScheme> m_fmtScheme;
    DrawingMLChild<DML_20_1_4_1_fontScheme> m_fontScheme;

protected:
    explicit DML_20_1_6_themeElements(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_6_theme : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_6_theme> ParseTheme(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Made over the document's root element, whatever its name, and parsed;
    // the object holds a reference of its own to the document. A document
    // without a root gives an empty object; a null document gives null.
    static RefPtr<DML_20_1_6_theme> ParseTheme(XMLDocument* document, Object* context);
    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    XMLTag* GetRootTag() const noexcept { return m_pXMLTag; }
    RefPtr<XMLDocument> m_pXMLDocument;
    ~DML_20_1_6_theme() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psName;
    DrawingMLChild<DML_20_1_6_custClrLst> m_custClrLst;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_6_extraClrSchemeLst> m_extraClrSchemeLst;
    DrawingMLChild<DML_20_1_6_objectDefaults> m_objectDefaults;
    DrawingMLChild<DML_20_1_6_themeElements> m_themeElements;

protected:
    explicit DML_20_1_6_theme(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_4_2_tblStyleLst : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_tblStyleLst> ParseTblStyleLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Made over the document's root element, whatever its name, and parsed;
    // the object takes the document over. A document
    // without a root gives an empty object; a null document gives null.
    static RefPtr<DML_20_1_4_2_tblStyleLst> ParseTblStyleLst(XMLDocument* document, Object* context);
    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    XMLTag* GetRootTag() const noexcept { return m_pXMLTag; }
    RefPtr<XMLDocument> m_pXMLDocument;
    ~DML_20_1_4_2_tblStyleLst() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // The first style whose "styleId" matches (null and empty alike), or
    // null; "def" is not a fallback. Borrowed from the list.
    DML_20_1_4_2_tblStyle* FindTblStyle(const String* styleId) const;
    RefPtr<String> m_psDef;
    std::vector<Ref<DML_20_1_4_2_tblStyle>> m_pTblStyles;

protected:
    explicit DML_20_1_4_2_tblStyleLst(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_2_tblStyle : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_tblStyle> ParseTblStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_tblStyle() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psStyleId;
    RefPtr<String> m_psStyleName;
    DrawingMLChild<DML_20_1_4_2_band1H> m_band1H;
    DrawingMLChild<DML_20_1_4_2_band1V> m_band1V;
    DrawingMLChild<DML_20_1_4_2_band2H> m_band2H;
    DrawingMLChild<DML_20_1_4_2_band2V> m_band2V;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_4_2_firstCol> m_firstCol;
    DrawingMLChild<DML_20_1_4_2_firstRow> m_firstRow;
    DrawingMLChild<DML_20_1_4_2_lastCol> m_lastCol;
    DrawingMLChild<DML_20_1_4_2_lastRow> m_lastRow;
    DrawingMLChild<DML_20_1_4_2_neCell> m_neCell;
    DrawingMLChild<DML_20_1_4_2_nwCell> m_nwCell;
    DrawingMLChild<DML_20_1_4_2_seCell> m_seCell;
    DrawingMLChild<DML_20_1_4_2_swCell> m_swCell;
    DrawingMLChild<DML_20_1_4_2_tblBg> m_tblBg;
    DrawingMLChild<DML_20_1_4_2_wholeTbl> m_wholeTbl;

protected:
    explicit DML_20_1_4_2_tblStyle(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_2_tblBg : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_tblBg> ParseTblBg(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_tblBg() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_4_2_effectRef> m_effectRef;
    DrawingMLChild<DML_20_1_4_2_fillRef> m_fillRef;

protected:
    explicit DML_20_1_4_2_tblBg(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_4_2_bandBase : public DML_20_1_Base {
public:
    ~DML_20_1_4_2_bandBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_4_2_tcStyle> m_tcStyle;
    DrawingMLChild<DML_20_1_4_2_tcTxStyle> m_tcTxStyle;

protected:
    explicit DML_20_1_4_2_bandBase(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_2_band1H : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_band1H> ParseBand1H(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_band1H() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_band1H(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_band1V : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_band1V> ParseBand1V(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_band1V() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_band1V(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_band2H : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_band2H> ParseBand2H(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_band2H() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_band2H(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_band2V : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_band2V> ParseBand2V(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_band2V() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_band2V(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_firstCol : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_firstCol> ParseFirstCol(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_firstCol() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_firstCol(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_firstRow : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_firstRow> ParseFirstRow(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_firstRow() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_firstRow(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_lastCol : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_lastCol> ParseLastCol(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_lastCol() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_lastCol(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_lastRow : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_lastRow> ParseLastRow(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_lastRow() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_lastRow(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_neCell : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_neCell> ParseNeCell(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_neCell() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_neCell(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_nwCell : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_nwCell> ParseNwCell(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_nwCell() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_nwCell(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_seCell : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_seCell> ParseSeCell(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_seCell() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_seCell(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_swCell : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_swCell> ParseSwCell(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_swCell() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_swCell(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_wholeTbl : public DML_20_1_4_2_bandBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_wholeTbl> ParseWholeTbl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_wholeTbl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_wholeTbl(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_bandBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_tcStyle : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_tcStyle> ParseTcStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_tcStyle() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_21_1_3_cell3D> m_cell3D;
    DrawingMLChild<DML_20_1_4_2_fill> m_fill;
    DrawingMLChild<DML_20_1_4_2_fillRef> m_fillRef;
    DrawingMLChild<DML_20_1_4_2_tcBdr> m_tcBdr;

protected:
    explicit DML_20_1_4_2_tcStyle(XMLTag* element, const char16_t* tagName = nullptr);
};

class DML_20_1_4_2_fill : public DML_20_1_4_FillStyleLstBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_fill> ParseFill(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_fill() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_fill(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_FillStyleLstBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_tcBdr : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_tcBdr> ParseTcBdr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_tcBdr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_4_2_bottom> m_bottom;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_4_2_insideH> m_insideH;
    DrawingMLChild<DML_20_1_4_2_insideV> m_insideV;
    DrawingMLChild<DML_20_1_4_2_left> m_left;
    DrawingMLChild<DML_20_1_4_2_right> m_right;
    DrawingMLChild<DML_20_1_4_2_tl2br> m_tl2br;
    DrawingMLChild<DML_20_1_4_2_top> m_top;
    DrawingMLChild<DML_20_1_4_2_tr2bl> m_tr2bl;

protected:
    explicit DML_20_1_4_2_tcBdr(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_4_2_insideBase : public DML_20_1_Base {
public:
    ~DML_20_1_4_2_insideBase() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    DrawingMLChild<DML_20_1_2_2_ln> m_ln;
    DrawingMLChild<DML_20_1_4_2_lnRef> m_lnRef;

protected:
    explicit DML_20_1_4_2_insideBase(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_2_bottom : public DML_20_1_4_2_insideBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_bottom> ParseBottom(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_bottom() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_bottom(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_insideBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_insideH : public DML_20_1_4_2_insideBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_insideH> ParseInsideH(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_insideH() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_insideH(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_insideBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_insideV : public DML_20_1_4_2_insideBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_insideV> ParseInsideV(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_insideV() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_insideV(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_insideBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_left : public DML_20_1_4_2_insideBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_left> ParseLeft(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_left() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_left(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_insideBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_right : public DML_20_1_4_2_insideBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_right> ParseRight(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_right() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_right(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_insideBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_tl2br : public DML_20_1_4_2_insideBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_tl2br> ParseTl2br(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_tl2br() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_tl2br(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_insideBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_top : public DML_20_1_4_2_insideBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_top> ParseTop(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_top() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_top(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_insideBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_tr2bl : public DML_20_1_4_2_insideBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_tr2bl> ParseTr2bl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_tr2bl() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_tr2bl(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_2_insideBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_tcTxStyle : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_tcTxStyle> ParseTcTxStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_tcTxStyle() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psB;
    RefPtr<String> m_psI;
    DrawingMLChild<DML_20_1_2_2_extLst> m_extLst;
    DrawingMLChild<DML_20_1_4_2_font> m_font;
    DrawingMLChild<DML_20_1_4_1_fontRef> m_fontRef;

protected:
    explicit DML_20_1_4_2_tcTxStyle(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_fillRef : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_fillRef> ParseFillRef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_fillRef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psIdx;

protected:
    explicit DML_20_1_4_2_fillRef(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_lnRef : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_lnRef> ParseLnRef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_lnRef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_lnRef(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_4_2_effectRef : public DML_20_1_ClrBase {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_effectRef> ParseEffectRef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_effectRef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_effectRef(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_ClrBase(element, tagName)
    {
    }
};

class DML_20_1_4_1_fontRef : public DML_20_1_4_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_1_fontRef> ParseFontRef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_1_fontRef() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_1_fontRef(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_4_1_Base(element, tagName)
    {
    }
};

class DML_20_1_4_2_font : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_font> ParseFont(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_font() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_font(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_4_2_bevel : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_bevel> ParseBevel(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_bevel() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_bevel(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_1_Base(element, tagName) { }
};

class DML_20_1_4_2_effect : public DML_20_1_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_1_4_2_effect> ParseEffect(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_1_4_2_effect() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_1_4_2_effect(XMLTag* element, const char16_t* tagName = nullptr) : DML_20_1_Base(element, tagName)
    {
    }
};

} // namespace kelmo
