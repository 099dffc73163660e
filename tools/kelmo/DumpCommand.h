#pragma once

// The views of "kelmo dump", each in its own file.

#include "PasswordInput.h"

#include <string>

namespace kelmo::tool {

// "parts": one line per archive entry ("part", name, content type or "-",
// uncompressed size), then one per relationship of every relationships
// part ("rel", source part or "/" for the package, id, type, target, and
// "External" for an external target); fields are separated by tabs.
int RunDumpParts(const std::string& file, const PasswordOptions& options);

// "slides": the presentation model of a PPTX file (SlideViews.h).
int RunDumpSlides(const std::string& file, const PasswordOptions& options);

// animations: each slide's transition and the animations of its main and
// triggered timelines, from a PPTX file.
int RunDumpAnimations(const std::string& file, const PasswordOptions& options);

// effects: per slide, the build effect each main-timeline animation plays
// as (class, effective options, start type, timing, text range, path) and
// the scheduler's counts (DumpEffectsCommand.cpp).
int RunDumpEffects(const std::string& file, const PasswordOptions& options);

// "glyphs": one line per paragraph of every container of a DOCX package
// (body, table cells, headers, footers, footnotes, endnotes, comments):
// container, index in it, glyph length (its mark included) and its text
// with each other one-glyph object as U+FFFC, tab-separated.
int RunDumpGlyphs(const std::string& file, const PasswordOptions& options);

// "dml": the typed DrawingML objects of every spPr and grpSpPr of every XML
// part (or only of PART), one object a line under "# part NAME", two spaces
// per level: class, typed attributes, "val", an sRGB colour's rgba, then
// +attrs= and +children= naming what no class took.
int RunDumpDML(const std::string& file, const std::string* onlyPart, const PasswordOptions& options);

// "officeart": the OfficeArt trees of a DOC, PPT or XLS file, one record a
// line (GenericOfficeArt.h, OfficeArtReader::Describe).
int RunDumpOfficeArt(const std::string& file, const PasswordOptions& options);

// "layout" of a plain-text document: its lines at --width W (320) and
// --scale S (1.5) in the text layer's fonts (--fixed-metrics: fixed ones),
// and the caret each --at X,Y places.
bool IsLayoutDump(const std::vector<std::string>& args);
int RunDumpLayout(const std::vector<std::string>& args);

} // namespace kelmo::tool
