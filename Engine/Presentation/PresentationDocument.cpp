#include "Engine/Presentation/PresentationDocument.h"

#include "Engine/Presentation/SlideBase.h"

namespace kelmo {

String* PresentationDocument::GetThemeBodyFontNameForParent_(Object* parent) const
{
    if (auto* slide = DynamicCast<SlideBase>(parent)) {
        String* name = slide->GetThemeBodyFontName();
        if (name && name->Length() > 0)
            return name;
    }
    return GetThemeBodyFontName();
}

String* PresentationDocument::GetThemeHeadingFontNameForParent_(Object* parent) const
{
    if (auto* slide = DynamicCast<SlideBase>(parent)) {
        String* name = slide->GetThemeHeadingFontName();
        if (name && name->Length() > 0)
            return name;
    }
    return GetThemeHeadingFontName();
}

} // namespace kelmo
