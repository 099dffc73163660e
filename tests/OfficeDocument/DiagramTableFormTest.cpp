// Diagrams and drawing tables have the graphic object's form only: their
// shapes, rows and cells are not part of it. Copies: a table's clone has no
// rows; a diagram's public copy keeps the destination's shapes, its
// model-only copy gives the destination a copy of the shapes.

#include "DrawingTestSupport.h"

#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"

#include <gtest/gtest.h>

namespace kelmo::test {
namespace {

Ref<KelmoTable> OneCellTable()
{
    Ref<KelmoTable> table = KelmoTable::Create(nullptr);
    table->SetPosition_(1, 1);
    table->SetEnd_(3, 2);
    table->SetRotation_(0.5);
    table->SetColumnWidths_({ 2 });
    KelmoRow* row = table->AddRow();
    row->SetHeight_(1);
    row->AddCell()->CreateRectangle()->SetExtent_(1, 1, 3, 2);
    return table;
}

Ref<KelmoDiagram> DiagramOfOneShape()
{
    Ref<KelmoDiagram> diagram = KelmoDiagram::Create(nullptr);
    diagram->SetPosition_(0.5, 0.5);
    diagram->SetEnd_(2.5, 1.5);
    Ref<DorvelRectangle> box = DorvelRectangle::Create(diagram->GetGroup(), KSTR("rect"));
    box->SetExtent_(0, 0, 1, 1);
    diagram->GetGroup()->AddObject(Ref<KelmoObjectBase>(box));
    return diagram;
}

TEST(DrawingTableForm, GraphicObjectPartOnlyAndEveryPrefixFails)
{
    Ref<KelmoTable> table = OneCellTable();
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return table->Write(out, nullptr); });
    ASSERT_EQ(form.size(), table->GetLength());
    EXPECT_EQ(table->GetLength(), table->KelmoGraphicObjectBase::GetLength());
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<KelmoTable> back = KelmoTable::Create(nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetRowCount(), 0u);
        EXPECT_DOUBLE_EQ(back->GetPositionX_(), 1);
        EXPECT_DOUBLE_EQ(back->GetEndX_(), 3);
        EXPECT_DOUBLE_EQ(back->GetRotation(), 0.5);
        return true;
    });
    RefPtr<KelmoObjectBase> clone = table->Clone(nullptr);
    auto* copy = DynamicCast<KelmoTable>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRowCount(), 0u);
    EXPECT_DOUBLE_EQ(copy->GetEndY_(), 2);
}

TEST(DiagramForm, GraphicObjectPartOnlyAndEveryPrefixFails)
{
    Ref<KelmoDiagram> diagram = DiagramOfOneShape();
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return diagram->Write(out, nullptr); });
    ASSERT_EQ(form.size(), diagram->GetLength());
    EXPECT_EQ(diagram->GetLength(), diagram->KelmoGraphicObjectBase::GetLength());
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<KelmoDiagram> back = KelmoDiagram::Create(nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetGroup()->GetSubObjectCount(), 0u);
        EXPECT_DOUBLE_EQ(back->GetEndX_(), 2.5);
        return true;
    });
}

TEST(DiagramCopies, PublicCopyKeepsTheShapesModelCopyGivesThem)
{
    Ref<KelmoDiagram> diagram = DiagramOfOneShape();
    RefPtr<KelmoObjectBase> copied = diagram->Clone(nullptr);
    auto* copy = DynamicCast<KelmoDiagram>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGroup()->GetSubObjectCount(), 0u);
    EXPECT_DOUBLE_EQ(copy->GetEndY_(), 1.5);

    RefPtr<KelmoObjectBase> modelled = diagram->CloneInternal(nullptr);
    auto* model = DynamicCast<KelmoDiagram>(modelled.get());
    ASSERT_NE(model, nullptr);
    KelmoObjectGroup* shapes = model->GetGroup();
    ASSERT_EQ(shapes->GetSubObjectCount(), 1u);
    EXPECT_NE(shapes, diagram->GetGroup());
    EXPECT_EQ(shapes->GetParent(), model);
    EXPECT_NE(shapes->GetObjectAtIndex(0), diagram->GetGroup()->GetObjectAtIndex(0));
    EXPECT_TRUE(DynamicCast<DorvelRectangle>(shapes->GetObjectAtIndex(0)));
}

} // namespace
} // namespace kelmo::test
