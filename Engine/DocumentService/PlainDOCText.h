#pragma once

// The main story's paragraphs of a plain DOC file where it lies (a regular
// file, not protected), each handed to each as it is read from the file's
// streams (DOCPlainText): Read when all were; NotPlain, nothing handed, for
// any other file: the caller then opens it and reads the model.

#include "Engine/DOC/DOCPlainText.h"

#include <functional>
#include <string>
#include <string_view>

namespace kelmo {

DOCPlainText::Outcome ReadPlainDOCTextWhereItLies(
    const std::string& path, const std::function<void(std::u16string_view)>& each);

} // namespace kelmo
