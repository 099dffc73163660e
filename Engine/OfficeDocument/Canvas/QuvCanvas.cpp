/*
 * Holds the arithmetic and checks that canvases share: matrix products and inverses, the transform
 * operations built on them, the NaN test for path calls and the size test for images. Each
 * transform operation makes a new value and leaves its operands alone.
 */
#include "Engine/OfficeDocument/Canvas/QuvCanvas.h"

#include <cmath>

namespace kelmo {

// Points are row vectors, so the step applied first stands on the left. Scaling by 2 and then
// moving by 10 takes x = 3 to 16; the other order gives 26.
QuvMatrix QuvMatrix::Concat(const QuvMatrix& first, const QuvMatrix& second)
{
    return { first.a * second.a + first.b * second.c, first.a * second.b + first.b * second.d,
        first.c * second.a + first.d * second.c, first.c * second.b + first.d * second.d,
        first.tx * second.a + first.ty * second.c + second.tx, first.tx * second.b + first.ty * second.d + second.ty };
}

QuvMatrix QuvMatrix::Inverted() const
{
    const double det = a * d - b * c;
    // Besides 0 and NaN this turns away a determinant so small that its reciprocal overflows.
    if (!std::isfinite(det) || det == 0 || !std::isfinite(1 / det))
        return *this;
    const QuvMatrix inverse { d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det };
    // Large entries can still overflow in the divisions, so the result is used only when all six
    // are finite.
    for (double v : { inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty }) {
        if (!std::isfinite(v))
            return *this;
    }
    return inverse;
}

Ref<QuvTransform> QuvTransform::translateTransform(float tx, float ty)
{
    return transformWithCGTransform({ 1, 0, 0, 1, tx, ty });
}

Ref<QuvTransform> QuvTransform::scaleTransform(float sx, float sy)
{
    return transformWithCGTransform({ sx, 0, 0, sy, 0, 0 });
}

Ref<QuvTransform> QuvTransform::rotateTransform(float radians)
{
    const double cs = std::cos(double(radians)), sn = std::sin(double(radians));
    return transformWithCGTransform({ cs, sn, -sn, cs, 0, 0 });
}

Ref<QuvTransform> QuvTransform::translate(float tx, float ty) const
{
    // The new step goes on the left and so acts on points first: moving a scale of 2 by 10 sends x
    // = 0 to 20.
    return transformWithCGTransform(QuvMatrix::Concat(translateTransform(tx, ty)->ctm(), m_ctm));
}

Ref<QuvTransform> QuvTransform::scale(float sx, float sy) const
{
    return transformWithCGTransform(QuvMatrix::Concat(scaleTransform(sx, sy)->ctm(), m_ctm));
}

Ref<QuvTransform> QuvTransform::rotate(float radians) const
{
    return transformWithCGTransform(QuvMatrix::Concat(rotateTransform(radians)->ctm(), m_ctm));
}

Ref<QuvTransform> QuvTransform::concat(const QuvTransform* other) const
{
    return transformWithCGTransform(other ? QuvMatrix::Concat(m_ctm, other->ctm()) : m_ctm);
}

Ref<QuvTransform> QuvTransform::set(const QuvTransform* other) const
{
    return transformWithCGTransform(other ? other->ctm() : QuvMatrix());
}

bool QuvPath::AllNumbers(std::initializer_list<float> values)
{
    // Infinities pass; only NaN fails.
    for (float v : values) {
        if (std::isnan(v))
            return false;
    }
    return true;
}

Ref<QuvTransform> QuvCanvas::makeTransform(float a, float b, float c, float d, float tx, float ty)
{
    return QuvTransform::transformWithCGTransform({ a, b, c, d, tx, ty });
}

bool QuvCanvas::CheckImageLayout(int32_t width, int32_t height, int32_t bitsPerComponent, int32_t bitsPerPixel,
    int32_t bytesPerRow, const Data* data, size_t offset, size_t length)
{
    if (!data || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    if (bitsPerComponent <= 0 || bitsPerComponent > 32 || bitsPerPixel < bitsPerComponent || bitsPerPixel > 128
        || bitsPerPixel % bitsPerComponent != 0 || bytesPerRow <= 0)
        return false;
    const uint64_t rowBits = uint64_t(width) * uint64_t(bitsPerPixel);
    // Ten pixels of 24 bits need 240 bits, so 30 bytes a row is the least; longer, padded rows
    // pass.
    if (uint64_t(bytesPerRow) * 8 < rowBits)
        return false;
    const uint64_t bytes = uint64_t(bytesPerRow) * uint64_t(height);
    if (bytes > kMaxImageBytes)
        return false;
    const size_t available = data->Length();
    // Subtracting from available, once offset is known to fit, avoids the wrap that offset +
    // length could suffer.
    if (offset > available || length > available - offset)
        return false;
    return bytes <= length;
}

} // namespace kelmo
