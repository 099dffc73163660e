#pragma once

// The outline of a free-form shape: its corner points in order and the
// rectangle of the coordinate space they are given in. Plain records:
// nothing draws or reads them yet.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <vector>

namespace kelmo {

class Vertex final : public Object {
public:
    static Ref<Vertex> initWithPoint(GraphicsPoint point) { return adoptRef(new Vertex(point)); }
    GraphicsPoint point() const noexcept { return m_point; }
    void setPoint(GraphicsPoint point) noexcept { m_point = point; }

private:
    explicit Vertex(GraphicsPoint point) : m_point(point) { }
    GraphicsPoint m_point;
};

class ShapeProperties final : public Object {
public:
    static Ref<ShapeProperties> init() { return adoptRef(new ShapeProperties()); }
    // A new vertex at the point, appended to the list.
    void addVertex(GraphicsPoint point) { m_vertices.push_back(Vertex::initWithPoint(point)); }
    const std::vector<Ref<Vertex>>& vertices() const noexcept { return m_vertices; }
    void setVertices(std::vector<Ref<Vertex>> vertices) { m_vertices = std::move(vertices); }
    GraphicsRect geometrySpace() const noexcept { return m_geometrySpace; }
    void setGeometrySpace(GraphicsRect space) noexcept { m_geometrySpace = space; }

private:
    ShapeProperties() = default;
    std::vector<Ref<Vertex>> m_vertices;
    GraphicsRect m_geometrySpace {};
};

} // namespace kelmo
