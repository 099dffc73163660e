#pragma once

// The pictures of the paragraph panels' segmented controls: the character
// style buttons ("bold_black", "bold_on", "italic_black", "Italicised_on",
// "underline_black", "underline_on"), the indent arrows ("arrow_left.png",
// "arrow_right.png") and the alignments ("left.png", "center.png",
// "right.png", "justified.png"), drawn here 24 points square ("_on" in the
// tint blue, the rest in black); unknown names are blank.

#include "Platform/UI/UIImage.h"

#include <string>

namespace kelmo {

Ref<UIImage> ParagraphPanelImage(const std::string& name);

} // namespace kelmo
