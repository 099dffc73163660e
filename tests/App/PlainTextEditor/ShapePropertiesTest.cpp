// The shape outline record: a new one is empty over a zero space; points
// are kept in the order added, a repeated point twice; a replaced list is
// let go.

#include "App/Classes/WordProcessor/Editor/ShapeProperties.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

TEST(ShapeProperties, KeepsItsVerticesInOrderOverItsSpace)
{
    Ref<ShapeProperties> shape = ShapeProperties::init();
    EXPECT_TRUE(shape->vertices().empty());
    const GraphicsRect zero = shape->geometrySpace();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.width, 0);
    EXPECT_EQ(zero.height, 0);

    const GraphicsPoint points[] = { { 1, 2 }, { 1, 2 }, { -3, 4.5 } };
    for (const GraphicsPoint& point : points)
        shape->addVertex(point);
    ASSERT_EQ(shape->vertices().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shape->vertices()[i]->point().x, points[i].x) << i;
        EXPECT_EQ(shape->vertices()[i]->point().y, points[i].y) << i;
    }
    shape->vertices()[0]->setPoint({ 7, 8 });
    EXPECT_EQ(shape->vertices()[0]->point().x, 7);

    Ref<Vertex> kept = shape->vertices()[2];
    shape->setVertices({ Vertex::initWithPoint({ 9, 9 }) });
    ASSERT_EQ(shape->vertices().size(), 1u);
    EXPECT_EQ(shape->vertices()[0]->point().y, 9);
    EXPECT_EQ(kept->RefCount(), 1u);

    shape->setGeometrySpace({ 0, 0, 21600, 21600 });
    EXPECT_EQ(shape->geometrySpace().width, 21600);
}

} // namespace
} // namespace kelmo
