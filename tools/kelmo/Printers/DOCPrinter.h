#pragma once

// The views of a DOC file at its record level (DocHelper's reading), for
// "dump glyphs", "dump records" and "decrypt". A failure raises
// CommandError naming path, with the password statuses of decrypt (3
// required, 4 unreadable or unsupported, 5 wrong).

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace kelmo {
class Document1;
class OfficeUIInfo;
class OfficeArtBase;
class OfficeArtDggContainer;
class ServiceDocument;
}

namespace kelmo::tool {

// password: none for a plain file.
void PrintDOCGlyphs(CompoundFile& file, const String* password, const std::string& path, std::FILE* out);
void PrintDOCRecords(CompoundFile& file, const String* password, const std::string& path, std::FILE* out);
// The bytes of the plain file: the three document streams decrypted, the
// FIB's fEncrypted and lKey cleared, every other stream as read.
Ref<Data> DecryptDOCFile(CompoundFile& file, const String* password, const std::string& path);

// The file read at its record level and saved as a new DOC file under
// savePassword (none: plain), with every other stream of the file.
Ref<Data> SaveDOCFile(CompoundFile& file, const String* password, const std::string& path, const String* savePassword);
// The plain DOC file at path saved under the password of the protected DOC
// file protectedPath, in its scheme, with a new salt and verifier.
Ref<Data> EncryptDOCFile(CompoundFile& plain, const std::string& path, CompoundFile& protectedFile,
    const String* password, const std::string& protectedPath);

// The edited model's DOC records saved as a new DOC file under the password
// the document was opened with (path names it in a failure); refused with
// the reason while an edit is not in the records.
Ref<Data> SaveEditedDOCFile(ServiceDocument& document, const std::string& path);
// A word-processing model saved as DOC: its records, built from the model
// first when it has none (a DOCX or a new document), under info's password
// when it has one.
Ref<Data> SaveDOCModel(Document1& document, OfficeUIInfo* info, const std::string& path);
// A new document with its DOC records from the start: A4, or Letter.
Ref<Document1> NewDOCDocument(bool letter);
// The pictures of the file's records in text order (main story, then
// headers), each as DIR/picture-N.EXT; the paths written.
std::vector<std::string> ExtractDOCPictures(
    CompoundFile& file, const String* password, const std::string& path, const std::string& directory);

// A DOC drawing read by the DOC record classes and walked into drawing
// objects, its pictures from the store of drawingGroup (when given) in
// delayStream: `dump officeart`'s lines of its records, each shape
// container followed by the "object" line (as `dump shapes` shows a
// drawing object) of what the walk made of it. None, nothing added, when
// the bytes are not one drawing.
// The anchors and picture characters of a DOC's records, as `dump
// officeart` shows them: each Spa's line by the shape id it names, and the
// picture characters' lines (PICF fields, then the inline container's
// records).
struct DOCAnchorViews {
    std::multimap<uint32_t, std::string> spaOfShape;
    std::string pictureCharacters;
};
DOCAnchorViews DescribeDOCAnchors(CompoundFile& file, const String* password, const std::string& path);

// A DOC drawing read by the DOC record classes and walked into drawing
// objects; under each shape container also the lines of anchors naming
// its shape id, taken out of anchors (when given).
RefPtr<OfficeArtBase> DescribeDOCDrawing(std::span<const uint8_t> bytes, OfficeArtDggContainer* drawingGroup,
    std::span<const uint8_t> delayStream, std::string& out, DOCAnchorViews* anchors = nullptr);

} // namespace kelmo::tool
