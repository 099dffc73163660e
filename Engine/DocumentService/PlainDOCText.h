#pragma once

// The main story's paragraphs and tables of a plain DOC file where it lies
// (a regular file, not protected), each handed to sink as it is read from
// the file's streams (DOCPlainText): Read when all were; NotPlain, nothing
// handed, for any other file: the caller then opens it and reads the model.

#include "Engine/DOC/DOCPlainText.h"

#include <string>

namespace kelmo {

DOCPlainText::Outcome ReadPlainDOCTextWhereItLies(const std::string& path, DOCPlainText::Sink& sink);

} // namespace kelmo
