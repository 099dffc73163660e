#pragma once

// What "kelmo text" read but does not show, counted by kind, so that it
// can say so on stderr ("kelmo text: FILE: skipped 2 footnotes"): one line
// a kind, only for kinds met, and the exit status kept.

#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/Presentation/PresentationSlideText.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace kelmo {
class Document1;
class ServiceDocument;
class OpenXMLDocument;
class Workbook;
}

namespace kelmo::tool {

// Counts by kind name, plural ("footnotes", "charts"), each but "headers
// and footers" made singular by its last letter cut.
using SkippedKinds = std::map<std::string, size_t>;

// What a word-processing document's text leaves out of content: notes,
// headers and footers holding text, charts and diagrams (their texts are
// not read), and comments unless the text is given as JSON (which holds
// them; a document of no review objects has none). Text boxes are given, and so not counted; what lies inside a
// text box is counted as what lies in the body.
SkippedKinds SkippedInWordText(Document1* document, BaseChildObject1& content, bool asJson);

// What a word-processing package's main part holds that its reader keeps
// for saving but puts nothing of in the document: equations. One branch of
// an alternate content is counted, the one read.
SkippedKinds SkippedInWordPackage(const OpenXMLDocument& package);

// A deck's charts, diagrams and comments, whose texts are not read (the
// comments of a deck read from its parts; a model's are
// SkippedInDeckPackage's).
SkippedKinds SkippedInSlides(const std::vector<PresentationSlideText>& slides);

// The comments of a presentation package's slides.
SkippedKinds SkippedInDeckPackage(OpenXMLDocument& package);

// A workbook's charts, diagrams and shapes holding text on its sheets'
// drawings (groups entered), and of a workbook package its cell comments:
// the text gives cell values only.
SkippedKinds SkippedInWorkbook(Workbook& workbook, OpenXMLDocument* package);

// What an opened file holds that its document shows nothing of: embedded
// objects' contents (the objects are drawn by their pictures), and a DOC's
// text-box stories that no shape names.
SkippedKinds SkippedInFile(const ServiceDocument& opened);

// Adds counts to a tally.
void AddSkipped(SkippedKinds& into, const SkippedKinds& more);

// One line a kind on stderr, in the kinds' order.
void SaySkipped(const SkippedKinds& skipped, const std::string& path);

} // namespace kelmo::tool
