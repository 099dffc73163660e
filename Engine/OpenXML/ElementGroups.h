#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// The schemas' element groups: companions with no element of their own.
// Each takes nothing (ParseSubTag answers false) and writes nothing.

#include "Engine/OpenXML/OpenXML_ComplexTypes.h"

namespace kelmo {

class EG_CellMarkupElements : public EG_Base {
public:
    static Ref<EG_CellMarkupElements> Create() { return adoptRef(new EG_CellMarkupElements()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_CellMarkupElements"; }
};

class EG_RangeMarkupElements : public EG_Base {
public:
    static Ref<EG_RangeMarkupElements> Create() { return adoptRef(new EG_RangeMarkupElements()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_RangeMarkupElements"; }
};

class EG_HdrFtrReferences : public EG_Base {
public:
    static Ref<EG_HdrFtrReferences> Create() { return adoptRef(new EG_HdrFtrReferences()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_HdrFtrReferences"; }
};

class EG_SectPrContents : public EG_Base {
public:
    static Ref<EG_SectPrContents> Create() { return adoptRef(new EG_SectPrContents()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_SectPrContents"; }
};

class EG_RunInnerContent : public EG_Base {
public:
    static Ref<EG_RunInnerContent> Create() { return adoptRef(new EG_RunInnerContent()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_RunInnerContent"; }
};

class EG_RPrBase : public EG_Base {
public:
    static Ref<EG_RPrBase> Create() { return adoptRef(new EG_RPrBase()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_RPrBase"; }
};

class EG_RPrContent : public EG_Base {
public:
    static Ref<EG_RPrContent> Create() { return adoptRef(new EG_RPrContent()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_RPrContent"; }
};

class EG_RPr : public EG_Base {
public:
    static Ref<EG_RPr> Create() { return adoptRef(new EG_RPr()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_RPr"; }
};

class EG_RPrMath : public EG_Base {
public:
    static Ref<EG_RPrMath> Create() { return adoptRef(new EG_RPrMath()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_RPrMath"; }
};

class EG_ParaRPrTrackChanges : public EG_Base {
public:
    static Ref<EG_ParaRPrTrackChanges> Create() { return adoptRef(new EG_ParaRPrTrackChanges()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ParaRPrTrackChanges"; }
};

class EG_RubyContent : public EG_Base {
public:
    static Ref<EG_RubyContent> Create() { return adoptRef(new EG_RubyContent()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_RubyContent"; }
};

class EG_ContentRunContent : public EG_Base {
public:
    static Ref<EG_ContentRunContent> Create() { return adoptRef(new EG_ContentRunContent()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ContentRunContent"; }
};

class EG_ContentBlockContent : public EG_Base {
public:
    static Ref<EG_ContentBlockContent> Create() { return adoptRef(new EG_ContentBlockContent()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ContentBlockContent"; }
};

class EG_ContentRowContent : public EG_Base {
public:
    static Ref<EG_ContentRowContent> Create() { return adoptRef(new EG_ContentRowContent()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ContentRowContent"; }
};

class EG_ContentCellContent : public EG_Base {
public:
    static Ref<EG_ContentCellContent> Create() { return adoptRef(new EG_ContentCellContent()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ContentCellContent"; }
};

class EG_PContent : public EG_Base {
public:
    static Ref<EG_PContent> Create() { return adoptRef(new EG_PContent()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_PContent"; }
};

class EG_FtnEdnNumProps : public EG_Base {
public:
    static Ref<EG_FtnEdnNumProps> Create() { return adoptRef(new EG_FtnEdnNumProps()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_FtnEdnNumProps"; }
};

class EG_MathContent : public EG_Base {
public:
    static Ref<EG_MathContent> Create() { return adoptRef(new EG_MathContent()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_MathContent"; }
};

class EG_BlockLevelChunkElts : public EG_Base {
public:
    static Ref<EG_BlockLevelChunkElts> Create() { return adoptRef(new EG_BlockLevelChunkElts()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_BlockLevelChunkElts"; }
};

class EG_BlockLevelElts : public EG_Base {
public:
    static Ref<EG_BlockLevelElts> Create() { return adoptRef(new EG_BlockLevelElts()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_BlockLevelElts"; }
};

class EG_RunLevelElts : public EG_Base {
public:
    static Ref<EG_RunLevelElts> Create() { return adoptRef(new EG_RunLevelElts()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_RunLevelElts"; }
};

class EG_A_2_ExtensionList : public EG_Base {
public:
    static Ref<EG_A_2_ExtensionList> Create() { return adoptRef(new EG_A_2_ExtensionList()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_A_2_ExtensionList"; }
};

class EG_SlideListChoice : public EG_Base {
public:
    static Ref<EG_SlideListChoice> Create() { return adoptRef(new EG_SlideListChoice()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_SlideListChoice"; }
};

class EG_A_3_ExtensionList : public EG_Base {
public:
    static Ref<EG_A_3_ExtensionList> Create() { return adoptRef(new EG_A_3_ExtensionList()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_A_3_ExtensionList"; }
};

class EG_ShowType : public EG_Base {
public:
    static Ref<EG_ShowType> Create() { return adoptRef(new EG_ShowType()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ShowType"; }
};

class EG_TopLevelSlide : public EG_Base {
public:
    static Ref<EG_TopLevelSlide> Create() { return adoptRef(new EG_TopLevelSlide()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TopLevelSlide"; }
};

class EG_ChildSlide : public EG_Base {
public:
    static Ref<EG_ChildSlide> Create() { return adoptRef(new EG_ChildSlide()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ChildSlide"; }
};

class EG_Background : public EG_Base {
public:
    static Ref<EG_Background> Create() { return adoptRef(new EG_Background()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_Background"; }
};

class EG_Media : public EG_Base {
public:
    static Ref<EG_Media> Create() { return adoptRef(new EG_Media()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_Media"; }
};

class EG_ColorTransform : public EG_Base {
public:
    static Ref<EG_ColorTransform> Create() { return adoptRef(new EG_ColorTransform()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ColorTransform"; }
};

class EG_OfficeArtExtensionList : public EG_Base {
public:
    static Ref<EG_OfficeArtExtensionList> Create() { return adoptRef(new EG_OfficeArtExtensionList()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_OfficeArtExtensionList"; }
};

class EG_ColorChoice : public EG_Base {
public:
    static Ref<EG_ColorChoice> Create() { return adoptRef(new EG_ColorChoice()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ColorChoice"; }
};

class EG_Text3D : public EG_Base {
public:
    static Ref<EG_Text3D> Create() { return adoptRef(new EG_Text3D()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_Text3D"; }
};

class EG_ShadeProperties : public EG_Base {
public:
    static Ref<EG_ShadeProperties> Create() { return adoptRef(new EG_ShadeProperties()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ShadeProperties"; }
};

class EG_FillModeProperties : public EG_Base {
public:
    static Ref<EG_FillModeProperties> Create() { return adoptRef(new EG_FillModeProperties()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_FillModeProperties"; }
};

class EG_FillProperties : public EG_Base {
public:
    static Ref<EG_FillProperties> Create() { return adoptRef(new EG_FillProperties()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_FillProperties"; }
};

class EG_Effect : public EG_Base {
public:
    static Ref<EG_Effect> Create() { return adoptRef(new EG_Effect()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_Effect"; }
};

class EG_EffectProperties : public EG_Base {
public:
    static Ref<EG_EffectProperties> Create() { return adoptRef(new EG_EffectProperties()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_EffectProperties"; }
};

class EG_Geometry : public EG_Base {
public:
    static Ref<EG_Geometry> Create() { return adoptRef(new EG_Geometry()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_Geometry"; }
};

class EG_TextGeometry : public EG_Base {
public:
    static Ref<EG_TextGeometry> Create() { return adoptRef(new EG_TextGeometry()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TextGeometry"; }
};

class EG_LineFillProperties : public EG_Base {
public:
    static Ref<EG_LineFillProperties> Create() { return adoptRef(new EG_LineFillProperties()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_LineFillProperties"; }
};

class EG_LineJoinProperties : public EG_Base {
public:
    static Ref<EG_LineJoinProperties> Create() { return adoptRef(new EG_LineJoinProperties()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_LineJoinProperties"; }
};

class EG_LineDashPropertie : public EG_Base {
public:
    static Ref<EG_LineDashPropertie> Create() { return adoptRef(new EG_LineDashPropertie()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_LineDashPropertie"; }
};

class EG_ThemeableFillStyle : public EG_Base {
public:
    static Ref<EG_ThemeableFillStyle> Create() { return adoptRef(new EG_ThemeableFillStyle()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ThemeableFillStyle"; }
};

class EG_ThemeableEffectStyle : public EG_Base {
public:
    static Ref<EG_ThemeableEffectStyle> Create() { return adoptRef(new EG_ThemeableEffectStyle()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ThemeableEffectStyle"; }
};

class EG_ThemeableFontStyles : public EG_Base {
public:
    static Ref<EG_ThemeableFontStyles> Create() { return adoptRef(new EG_ThemeableFontStyles()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ThemeableFontStyles"; }
};

class EG_TextAutofit : public EG_Base {
public:
    static Ref<EG_TextAutofit> Create() { return adoptRef(new EG_TextAutofit()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TextAutofit"; }
};

class EG_TextBulletColor : public EG_Base {
public:
    static Ref<EG_TextBulletColor> Create() { return adoptRef(new EG_TextBulletColor()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TextBulletColor"; }
};

class EG_TextBulletSize : public EG_Base {
public:
    static Ref<EG_TextBulletSize> Create() { return adoptRef(new EG_TextBulletSize()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TextBulletSize"; }
};

class EG_TextBulletTypeface : public EG_Base {
public:
    static Ref<EG_TextBulletTypeface> Create() { return adoptRef(new EG_TextBulletTypeface()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TextBulletTypeface"; }
};

class EG_TextBullet : public EG_Base {
public:
    static Ref<EG_TextBullet> Create() { return adoptRef(new EG_TextBullet()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TextBullet"; }
};

class EG_TextUnderlineLine : public EG_Base {
public:
    static Ref<EG_TextUnderlineLine> Create() { return adoptRef(new EG_TextUnderlineLine()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TextUnderlineLine"; }
};

class EG_TextUnderlineFill : public EG_Base {
public:
    static Ref<EG_TextUnderlineFill> Create() { return adoptRef(new EG_TextUnderlineFill()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TextUnderlineFill"; }
};

class EG_TextRun : public EG_Base {
public:
    static Ref<EG_TextRun> Create() { return adoptRef(new EG_TextRun()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_TextRun"; }
};

class EG_WrapType : public EG_Base {
public:
    static Ref<EG_WrapType> Create() { return adoptRef(new EG_WrapType()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_WrapType"; }
};

class EG_A_4_5_ObjectChoices : public EG_Base {
public:
    static Ref<EG_A_4_5_ObjectChoices> Create() { return adoptRef(new EG_A_4_5_ObjectChoices()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_A_4_5_ObjectChoices"; }
};

class EG_A_4_5_Anchor : public EG_Base {
public:
    static Ref<EG_A_4_5_Anchor> Create() { return adoptRef(new EG_A_4_5_Anchor()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_A_4_5_Anchor"; }
};

class EG_DLblShared : public EG_Base {
public:
    static Ref<EG_DLblShared> Create() { return adoptRef(new EG_DLblShared()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_DLblShared"; }
};

class Group_DLbl : public EG_Base {
public:
    static Ref<Group_DLbl> Create() { return adoptRef(new Group_DLbl()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "Group_DLbl"; }
};

class Group_DLbls : public EG_Base {
public:
    static Ref<Group_DLbls> Create() { return adoptRef(new Group_DLbls()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "Group_DLbls"; }
};

class EG_SerShared : public EG_Base {
public:
    static Ref<EG_SerShared> Create() { return adoptRef(new EG_SerShared()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_SerShared"; }
};

class EG_LineChartShared : public EG_Base {
public:
    static Ref<EG_LineChartShared> Create() { return adoptRef(new EG_LineChartShared()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_LineChartShared"; }
};

class EG_BarChartShared : public EG_Base {
public:
    static Ref<EG_BarChartShared> Create() { return adoptRef(new EG_BarChartShared()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_BarChartShared"; }
};

class EG_AreaChartShared : public EG_Base {
public:
    static Ref<EG_AreaChartShared> Create() { return adoptRef(new EG_AreaChartShared()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_AreaChartShared"; }
};

class EG_PieChartShared : public EG_Base {
public:
    static Ref<EG_PieChartShared> Create() { return adoptRef(new EG_PieChartShared()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_PieChartShared"; }
};

class EG_SurfaceChartShared : public EG_Base {
public:
    static Ref<EG_SurfaceChartShared> Create() { return adoptRef(new EG_SurfaceChartShared()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_SurfaceChartShared"; }
};

class EG_AxShared : public EG_Base {
public:
    static Ref<EG_AxShared> Create() { return adoptRef(new EG_AxShared()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_AxShared"; }
};

class EG_LegendEntryData : public EG_Base {
public:
    static Ref<EG_LegendEntryData> Create() { return adoptRef(new EG_LegendEntryData()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_LegendEntryData"; }
};

class EG_A_5_2_ObjectChoices : public EG_Base {
public:
    static Ref<EG_A_5_2_ObjectChoices> Create() { return adoptRef(new EG_A_5_2_ObjectChoices()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_A_5_2_ObjectChoices"; }
};

class EG_A_5_2_Anchor : public EG_Base {
public:
    static Ref<EG_A_5_2_Anchor> Create() { return adoptRef(new EG_A_5_2_Anchor()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_A_5_2_Anchor"; }
};

class EG_ScriptStyle : public EG_Base {
public:
    static Ref<EG_ScriptStyle> Create() { return adoptRef(new EG_ScriptStyle()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_ScriptStyle"; }
};

class EG_OMathMathElements : public EG_Base {
public:
    static Ref<EG_OMathMathElements> Create() { return adoptRef(new EG_OMathMathElements()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_OMathMathElements"; }
};

class EG_OMathElements : public EG_Base {
public:
    static Ref<EG_OMathElements> Create() { return adoptRef(new EG_OMathElements()); }
    bool ParseSubTag(XMLTag& element, Object* context) override { return EG_Base::ParseSubTag(element, context); }
    void AddSubTags(XMLTag&) override { }
    const char* GroupName() const override { return "EG_OMathElements"; }
};

} // namespace kelmo
