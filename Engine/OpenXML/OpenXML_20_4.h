#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// The word-processing drawing anchors: "wp:inline", "wp:anchor" and what
// they hold down to the graphic. Direct walks: only an anchor keeps what it
// does not name, among its unrecognised children.
//
// Each class views one element: attribute fields are owned texts (quotes
// removed, references decoded), child fields own the child's object (a
// repeated child leaves the last), lists keep document order. What no
// class of the chain takes is held in the base's unrecognised lists.

#include "Engine/OpenXML/OpenXML_21_1.h"

#include <vector>

namespace kelmo {

class WML_20_4_drawing_Base;
class WML_20_4_inline;
class WML_20_4_anchor;
class WML_20_4_cNvGraphicFramePr;
class WML_20_4_docPr;
class WML_20_4_effectExtent;
class WML_20_4_extent;
class WML_20_4_align_RHA;
class WML_20_4_align_RVA;
class WML_20_4_posOffset;
class WML_20_4_positionH;
class WML_20_4_positionV;
class WML_20_4_simplePos;
class WML_20_4_wrapSquare;
class WML_20_4_wrapNone;
class WML_20_4_wrapThrough;
class WML_20_4_wrapTight;
class WML_20_4_wrapTopAndBottom;
class WML_20_4_wrapPolygon;
class WML_20_4_start;
class WML_20_4_lineTo;

class WML_20_4_drawing_Base : public WML_20_4_Base {
public:
    ~WML_20_4_drawing_Base() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDistB_;
    RefPtr<String> m_psDistL_;
    RefPtr<String> m_psDistR_;
    RefPtr<String> m_psDistT_;
    RefPtr<WML_20_4_cNvGraphicFramePr> m_pWML_cNvGraphicFramePr_;
    RefPtr<WML_20_4_docPr> m_pWML_docPr_;
    RefPtr<WML_20_4_effectExtent> m_pWML_effectExtent_;
    RefPtr<WML_20_4_extent> m_pWML_extent_;
    RefPtr<DML_20_1_2_2_graphic> m_pDML_graphic_;

protected:
    explicit WML_20_4_drawing_Base(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName)
    {
    }
};

class WML_20_4_inline : public WML_20_4_drawing_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_inline> ParseInline(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_inline() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_inline(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_drawing_Base(element, tagName)
    {
    }
};

class WML_20_4_anchor : public WML_20_4_drawing_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_anchor> ParseAnchor(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_anchor() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see WMLAnchorParse).
    void Parse(Object* context) override;
    RefPtr<String> m_psAllowOverlap;
    RefPtr<String> m_psBehindDoc;
    RefPtr<WML_20_4_positionH> m_pWML_positionH;
    RefPtr<WML_20_4_positionV> m_pWML_positionV;
    RefPtr<WML_20_4_simplePos> m_pWML_simplePos;
    RefPtr<WML_20_4_wrapNone> m_pWML_wrapNone;
    RefPtr<WML_20_4_wrapSquare> m_pWML_wrapSquare;
    RefPtr<WML_20_4_wrapThrough> m_pWML_wrapThrough;
    RefPtr<WML_20_4_wrapTight> m_pWML_wrapTight;
    RefPtr<WML_20_4_wrapTopAndBottom> m_pWML_wrapTopAndBottom;

protected:
    explicit WML_20_4_anchor(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_drawing_Base(element, tagName)
    {
    }
};

class WML_20_4_cNvGraphicFramePr : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_cNvGraphicFramePr> ParseCNvGraphicFramePr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_cNvGraphicFramePr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<DML_20_1_2_2_extLst> m_pDML_extLst;
    RefPtr<DML_20_1_2_2_graphicFrameLocks> m_pDML_graphicFrameLocks;

protected:
    explicit WML_20_4_cNvGraphicFramePr(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_Base(element, tagName)
    {
    }
};

class WML_20_4_docPr : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_docPr> ParseDocPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_docPr() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDescr;
    RefPtr<String> m_psHidden;
    RefPtr<String> m_psId;
    RefPtr<String> m_psName;
    RefPtr<String> m_psTitle;
    RefPtr<DML_20_1_2_2_extLst> m_pDML_extLst;
    RefPtr<DML_21_1_2_3_hlinkClick> m_pDML_hlinkClick;
    RefPtr<DML_20_1_2_2_hlinkHover> m_pDML_hlinkHover;

protected:
    explicit WML_20_4_docPr(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_effectExtent : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_effectExtent> ParseEffectExtent(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_effectExtent() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psB;
    RefPtr<String> m_psL;
    RefPtr<String> m_psR;
    RefPtr<String> m_psT;

protected:
    explicit WML_20_4_effectExtent(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName)
    {
    }
};

class WML_20_4_extent : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_extent> ParseExtent(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_extent() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psCx;
    RefPtr<String> m_psCy;

protected:
    explicit WML_20_4_extent(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_align_RHA : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_align_RHA> ParseAlign_RHA(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_align_RHA() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_align_RHA(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_align_RVA : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_align_RVA> ParseAlign_RVA(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_align_RVA() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_align_RVA(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_posOffset : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_posOffset> ParsePosOffset(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_posOffset() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    // Its own reading of the element (see WMLPosOffsetParse).
    void Parse(Object* context) override;
    // The element's text, references decoded.
    RefPtr<String> m_psPosOffset = nullptr;

protected:
    explicit WML_20_4_posOffset(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_positionH : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_positionH> ParsePositionH(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_positionH() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psRelativeFrom;
    RefPtr<WML_20_4_align_RHA> m_pWML_align_RHA;
    RefPtr<WML_20_4_posOffset> m_pWML_posOffset;

protected:
    explicit WML_20_4_positionH(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_positionV : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_positionV> ParsePositionV(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_positionV() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psRelativeFrom;
    RefPtr<WML_20_4_align_RVA> m_pWML_align_RVA;
    RefPtr<WML_20_4_posOffset> m_pWML_posOffset;

protected:
    explicit WML_20_4_positionV(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_simplePos : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_simplePos> ParseSimplePos(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_simplePos() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psX;
    RefPtr<String> m_psY;

protected:
    explicit WML_20_4_simplePos(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_wrapSquare : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_wrapSquare> ParseWrapSquare(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_wrapSquare() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();
    RefPtr<String> m_psDistB;
    RefPtr<String> m_psDistL;
    RefPtr<String> m_psDistR;
    RefPtr<String> m_psDistT;
    RefPtr<String> m_psWrapText;
    RefPtr<WML_20_4_effectExtent> m_pWML_effectExtent;

protected:
    explicit WML_20_4_wrapSquare(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName)
    {
    }
};

class WML_20_4_wrapNone : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_wrapNone> ParseWrapNone(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_wrapNone() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_wrapNone(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_wrapThrough : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_wrapThrough> ParseWrapThrough(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_wrapThrough() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_wrapThrough(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName)
    {
    }
};

class WML_20_4_wrapTight : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_wrapTight> ParseWrapTight(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_wrapTight() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_wrapTight(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_wrapTopAndBottom : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_wrapTopAndBottom> ParseWrapTopAndBottom(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_wrapTopAndBottom() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_wrapTopAndBottom(XMLTag* element, const char16_t* tagName = nullptr)
        : WML_20_4_Base(element, tagName)
    {
    }
};

class WML_20_4_wrapPolygon : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_wrapPolygon> ParseWrapPolygon(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_wrapPolygon() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_wrapPolygon(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName)
    {
    }
};

class WML_20_4_start : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_start> ParseStart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_start() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_start(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName) { }
};

class WML_20_4_lineTo : public WML_20_4_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<WML_20_4_lineTo> ParseLineTo(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~WML_20_4_lineTo() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit WML_20_4_lineTo(XMLTag* element, const char16_t* tagName = nullptr) : WML_20_4_Base(element, tagName) { }
};

} // namespace kelmo
