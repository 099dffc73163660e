#pragma once

// The sheet editor's phone toolbar: a menu toolbar of its own class, so the
// screen's bar is told apart from the other editors' bars.

#include "App/Classes/UI/Choosers/MenuToolbar.h"

namespace kelmo {

class SpreadsheetToolbar final : public MenuToolbar {
public:
    static Ref<SpreadsheetToolbar> initWithFrame(GraphicsRect frame)
    {
        return made(adoptRef(new SpreadsheetToolbar(frame)));
    }

private:
    explicit SpreadsheetToolbar(GraphicsRect frame) : MenuToolbar(frame) { }
};

} // namespace kelmo
