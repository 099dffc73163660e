// The VML value readers of the DOCX drawing reader over arbitrary text: the
// path grammar (into a shape's paths), its number reader, the style
// declaration reader, and the number, length, angle, z-index, percentage
// and gradient-stop readers. None may crash, loop or give a non-finite
// point.

#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCXReaderWriter/DOCXDrawingReader.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kelmo;

namespace {

void CheckFinite(double value)
{
    if (!std::isfinite(value))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Bytes as Latin-1 text: every unit a VML attribute can hold matters
    // less than the ASCII grammar.
    std::u16string text(data, data + size);
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
    DOCXDrawingReader::SetupComplexShapePathFromPathString(*shape, text, 21600, 21600, 0, 0);
    DOCXDrawingReader::SetupComplexShapePathFromPathString(*shape, text, 0, -1, 5, 5);
    if (MutableArray* paths = shape->GetPaths()) {
        for (uint32_t p = 0; p < paths->Count(); ++p) {
            auto* path = DynamicCast<KelmoPath>(paths->ObjectAt(p));
            for (uint32_t i = 0; path && i < path->GetPathPointCount(); ++i) {
                KelmoPathPoint* point = path->GetPathPoint(i);
                CheckFinite(point->x1 + point->y1 + point->x2 + point->y2 + point->x3 + point->y3);
            }
        }
    }
    std::u16string arguments = text;
    for (size_t guard = 0; !arguments.empty(); ++guard) {
        size_t before = arguments.size();
        DOCXDrawingReader::ExtractPathArgument(arguments);
        if (arguments.size() >= before)
            std::abort();
    }
    for (std::u16string_view name : { u"width", u"margin-left", u"z-index", u"font-family", u"" }) {
        if (std::optional<std::u16string> value = DOCXHelper::GetStyleValue(name, text)) {
            CheckFinite(DOCXDrawingReader::PointsFromLength(*value));
            CheckFinite(DOCXDrawingReader::RotationFromStyle(*value));
            bool below = false;
            DOCXDrawingReader::ZOrderFromZIndex(*value, &below);
        }
    }
    CheckFinite(DOCXDrawingReader::GetRealValue(text));
    CheckFinite(DOCXDrawingReader::PointsFromLength(text));
    CheckFinite(DOCXDrawingReader::RotationFromStyle(text));
    std::pair<double, double> pair = DOCXDrawingReader::PercentagePairFromString(text);
    CheckFinite(pair.first + pair.second);
    Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
    DOCXDrawingReader::SetupGradientsFromColors(*gradient, text);
    DOCXDrawingReader::ShapeTypeNumberFromID(text);
    DOCXDrawingReader::WatermarkTypeFromID(text);
    return 0;
}
