#include "Engine/OpenXML/ElementGroups.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.

namespace kelmo {

const char* const kElementGroupNames[] = {
    "EG_CellMarkupElements",
    "EG_RangeMarkupElements",
    "EG_HdrFtrReferences",
    "EG_SectPrContents",
    "EG_RunInnerContent",
    "EG_RPrBase",
    "EG_RPrContent",
    "EG_RPr",
    "EG_RPrMath",
    "EG_ParaRPrTrackChanges",
    "EG_RubyContent",
    "EG_ContentRunContent",
    "EG_ContentBlockContent",
    "EG_ContentRowContent",
    "EG_ContentCellContent",
    "EG_PContent",
    "EG_FtnEdnNumProps",
    "EG_MathContent",
    "EG_BlockLevelChunkElts",
    "EG_BlockLevelElts",
    "EG_RunLevelElts",
    "EG_A_2_ExtensionList",
    "EG_SlideListChoice",
    "EG_A_3_ExtensionList",
    "EG_ShowType",
    "EG_TopLevelSlide",
    "EG_ChildSlide",
    "EG_Background",
    "EG_Media",
    "EG_ColorTransform",
    "EG_OfficeArtExtensionList",
    "EG_ColorChoice",
    "EG_Text3D",
    "EG_ShadeProperties",
    "EG_FillModeProperties",
    "EG_FillProperties",
    "EG_Effect",
    "EG_EffectProperties",
    "EG_Geometry",
    "EG_TextGeometry",
    "EG_LineFillProperties",
    "EG_LineJoinProperties",
    "EG_LineDashPropertie",
    "EG_ThemeableFillStyle",
    "EG_ThemeableEffectStyle",
    "EG_ThemeableFontStyles",
    "EG_TextAutofit",
    "EG_TextBulletColor",
    "EG_TextBulletSize",
    "EG_TextBulletTypeface",
    "EG_TextBullet",
    "EG_TextUnderlineLine",
    "EG_TextUnderlineFill",
    "EG_TextRun",
    "EG_WrapType",
    "EG_A_4_5_ObjectChoices",
    "EG_A_4_5_Anchor",
    "EG_DLblShared",
    "Group_DLbl",
    "Group_DLbls",
    "EG_SerShared",
    "EG_LineChartShared",
    "EG_BarChartShared",
    "EG_AreaChartShared",
    "EG_PieChartShared",
    "EG_SurfaceChartShared",
    "EG_AxShared",
    "EG_LegendEntryData",
    "EG_A_5_2_ObjectChoices",
    "EG_A_5_2_Anchor",
    "EG_ScriptStyle",
    "EG_OMathMathElements",
    "EG_OMathElements",
};

Ref<EG_Base> CreateElementGroup(size_t index)
{
    switch (index) {
    case 0:
        return EG_CellMarkupElements::Create();
    case 1:
        return EG_RangeMarkupElements::Create();
    case 2:
        return EG_HdrFtrReferences::Create();
    case 3:
        return EG_SectPrContents::Create();
    case 4:
        return EG_RunInnerContent::Create();
    case 5:
        return EG_RPrBase::Create();
    case 6:
        return EG_RPrContent::Create();
    case 7:
        return EG_RPr::Create();
    case 8:
        return EG_RPrMath::Create();
    case 9:
        return EG_ParaRPrTrackChanges::Create();
    case 10:
        return EG_RubyContent::Create();
    case 11:
        return EG_ContentRunContent::Create();
    case 12:
        return EG_ContentBlockContent::Create();
    case 13:
        return EG_ContentRowContent::Create();
    case 14:
        return EG_ContentCellContent::Create();
    case 15:
        return EG_PContent::Create();
    case 16:
        return EG_FtnEdnNumProps::Create();
    case 17:
        return EG_MathContent::Create();
    case 18:
        return EG_BlockLevelChunkElts::Create();
    case 19:
        return EG_BlockLevelElts::Create();
    case 20:
        return EG_RunLevelElts::Create();
    case 21:
        return EG_A_2_ExtensionList::Create();
    case 22:
        return EG_SlideListChoice::Create();
    case 23:
        return EG_A_3_ExtensionList::Create();
    case 24:
        return EG_ShowType::Create();
    case 25:
        return EG_TopLevelSlide::Create();
    case 26:
        return EG_ChildSlide::Create();
    case 27:
        return EG_Background::Create();
    case 28:
        return EG_Media::Create();
    case 29:
        return EG_ColorTransform::Create();
    case 30:
        return EG_OfficeArtExtensionList::Create();
    case 31:
        return EG_ColorChoice::Create();
    case 32:
        return EG_Text3D::Create();
    case 33:
        return EG_ShadeProperties::Create();
    case 34:
        return EG_FillModeProperties::Create();
    case 35:
        return EG_FillProperties::Create();
    case 36:
        return EG_Effect::Create();
    case 37:
        return EG_EffectProperties::Create();
    case 38:
        return EG_Geometry::Create();
    case 39:
        return EG_TextGeometry::Create();
    case 40:
        return EG_LineFillProperties::Create();
    case 41:
        return EG_LineJoinProperties::Create();
    case 42:
        return EG_LineDashPropertie::Create();
    case 43:
        return EG_ThemeableFillStyle::Create();
    case 44:
        return EG_ThemeableEffectStyle::Create();
    case 45:
        return EG_ThemeableFontStyles::Create();
    case 46:
        return EG_TextAutofit::Create();
    case 47:
        return EG_TextBulletColor::Create();
    case 48:
        return EG_TextBulletSize::Create();
    case 49:
        return EG_TextBulletTypeface::Create();
    case 50:
        return EG_TextBullet::Create();
    case 51:
        return EG_TextUnderlineLine::Create();
    case 52:
        return EG_TextUnderlineFill::Create();
    case 53:
        return EG_TextRun::Create();
    case 54:
        return EG_WrapType::Create();
    case 55:
        return EG_A_4_5_ObjectChoices::Create();
    case 56:
        return EG_A_4_5_Anchor::Create();
    case 57:
        return EG_DLblShared::Create();
    case 58:
        return Group_DLbl::Create();
    case 59:
        return Group_DLbls::Create();
    case 60:
        return EG_SerShared::Create();
    case 61:
        return EG_LineChartShared::Create();
    case 62:
        return EG_BarChartShared::Create();
    case 63:
        return EG_AreaChartShared::Create();
    case 64:
        return EG_PieChartShared::Create();
    case 65:
        return EG_SurfaceChartShared::Create();
    case 66:
        return EG_AxShared::Create();
    case 67:
        return EG_LegendEntryData::Create();
    case 68:
        return EG_A_5_2_ObjectChoices::Create();
    case 69:
        return EG_A_5_2_Anchor::Create();
    case 70:
        return EG_ScriptStyle::Create();
    case 71:
        return EG_OMathMathElements::Create();
    case 72:
        return EG_OMathElements::Create();
    }
    return EG_Base::Create();
}

size_t ElementGroupCount()
{
    return 73;
}

} // namespace kelmo
