#pragma once

// The engine's digit measurer for programs that draw text: a digit's width
// is the widest of 0-9 in the face the grid draws the font with, so that a
// column of N characters is as wide as N of the digits it shows. The line
// height stays the engine table's (the normal row heights are built on it).

#include "Engine/Base/Helpers/UIHelperProtocol.h"

namespace kelmo {

class DigitExtentHost final : public UIHelperProtocol {
public:
    static Ref<DigitExtentHost> Create() { return adoptRef(new DigitExtentHost()); }

    // The measured width (a size the text layer clamps is measured at its
    // clamped size and scaled back) and the table's height; true when the
    // width was measured. A null description measures nothing.
    bool GetDigitExtent(FontDescription* description, double* width, double* height) override;

    // Installs a new host as the engine's measurer.
    static void Install();

private:
    DigitExtentHost();

    Ref<TestUIHelperProtocol> m_table;
};

} // namespace kelmo
