#pragma once

// Character styles of the plain-text model: StyleObject holds the seven
// values, StyleChange adds the mask of the ones a change sets.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo::wp {

// The app's font list as the model sees it. The program that has one (the
// app's font manager) registers it; without one the list holds only the
// default family, "Helvetica", at index 0.
struct FontList {
    int32_t (*defaultFontIndex)();
    const String* (*displayNameFromIndex)(int32_t index);
};
void SetFontList(const FontList* list) noexcept;
int32_t DefaultFontIndex();
// Null for an index outside the list.
const String* FontDisplayNameFromIndex(int32_t index);

class StyleObject : public Object {
public:
    // Not bold, italic or underlined, 12 points, the default font, black,
    // no background.
    static Ref<StyleObject> Create() { return adoptRef(new StyleObject()); }

    // The seven values of another (all 0 for null); the mask is left.
    void reinitWithStyleObject(const StyleObject* style) noexcept;
    // Masks are not compared.
    bool isEqualTo(const StyleObject& style) const noexcept;

    bool bold = false;
    bool italic = false;
    bool underline = false;
    double fontSize = 12.0;
    int32_t fontNameIndex = 0;
    uint32_t color = 0x000000FF;
    uint32_t backColor = 0xFFFFFF00;

protected:
    StyleObject();
};

class StyleChange final : public StyleObject {
public:
    enum : int32_t {
        kBold = 1,
        kItalic = 2,
        kUnderline = 4,
        kSize = 8,
        kFont = 16,
        kColor = 32,
        kBackColor = 64,
    };

    static Ref<StyleChange> Create() { return adoptRef(new StyleChange()); }
    static Ref<StyleChange> initWithBold(
        bool bold, bool italic, bool underline, int32_t fontIndex, double size, uint32_t color, uint32_t backColor);
    // The seven values of another (all 0 for null), mask 0.
    static Ref<StyleChange> initWithStyleObject(const StyleObject* style);

    int32_t getMask() const noexcept { return mask; }
    void setMask(int32_t value) noexcept { mask = value; }
    // Copies each member whose bit the change's mask sets, then takes its
    // mask (replaced, not combined).
    void updateFromStyleChange(const StyleChange& change) noexcept;

    int32_t mask = 0;

private:
    StyleChange() = default;
};

} // namespace kelmo::wp
