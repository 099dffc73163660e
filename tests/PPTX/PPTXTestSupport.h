/*
 * Builds small presentation packages in memory and takes packages apart again, so that tests can
 * compare single parts as strings. A DeckSpec goes through MakeDeck, which returns an ordered list
 * of part names and contents; a test may edit that list before MakeZip packs it. The packed bytes
 * then go to ReadDeck for a parsed package or to EntriesOf for the raw parts. Part names,
 * relationship ids and content types must agree across the parts, so a changed string in MakeDeck
 * often needs a matching change elsewhere. Text put into the XML is not escaped on the way.
 */
#pragma once

// Hand-made PresentationML packages for the PPTX tests: slides with their
// list ids, one master with one layout, optional notes slides; and reading
// packages back by entry.

#include "ZipEntriesSupport.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Platform/Foundation/Data.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::pptxtest {

using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kP = "http://schemas.openxmlformats.org/presentationml/2006/main";
// Serves twice: as the namespace bound to the r prefix, and as the stem of relationship types, as
// in kR + "/slide".
constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr const char* kPresentationMain
    = "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";

// The result is an owning temporary, so S("r:id").get() is good until the end of the full
// expression it stands in; keep the Ref if the pointer is needed longer.
inline Ref<String> S(const std::string& text)
{
    return String::CreateFromUTF8Lossy(text);
}

// A null string gets a text of its own, so a failed comparison tells a missing value from an empty
// one.
inline std::string Text(const String* text)
{
    return text ? text->UTF8() : std::string("<null>");
}

inline Ref<Data> MakeZip(const Entries& entries)
{
    return testzip::ZipOf(entries);
}

// Every entry's uncompressed bytes by name, and the names in archive order.
inline std::map<std::string, std::string> EntriesOf(const Data& data, std::vector<std::string>* names = nullptr)
{
    std::map<std::string, std::string> entries;
    // The const is cast away because the reference type takes a non-const Data. If no archive
    // comes back, the loop is skipped and the map is empty.
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(data)));
    for (uint32_t i = 0; zip && i < zip->GetCount(); ++i) {
        ZippedFile* entry = zip->GetZippedFileAt(i);
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry);
        // Names are collected one per archive entry, so an entry stored twice shows up twice here,
        // while the map holds one value for it, the later one.
        if (names)
            names->push_back(entry->GetFilePath()->UTF8());
        // An entry that can't be extracted is stored as an empty string and looks the same as one
        // that is really empty.
        entries[entry->GetFilePath()->UTF8()]
            = bytes ? std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()) : std::string();
    }
    return entries;
}

// The values are pasted into the XML exactly as given. That lets a test write a duplicate or
// malformed slide id, but it also means that a caller has to escape special characters itself.
// With the defaults, a list of slide ids alone is enough for a complete deck.
struct DeckSpec {
    // Each slide's list id (as written) and whether it has a notes slide.
    std::vector<std::string> slideIds;
    // Matched to slideIds by index and may be shorter: slides past its end get no notes slide.
    std::vector<bool> notes = {};
    // Extra "p:sldId" elements, relationships and entries for hostile cases.
    std::string extraSlideIdEntries = "";
    // Goes into the presentation's own relationships, where rId1, sometimes rId2, and rId11
    // upwards are taken; rId3 to rId10 are free unless a test wants a clash.
    std::string extraRelationships = "";
    std::string mainContentType = kPresentationMain;
    // The slide, master and notes parts stay under ppt/ whatever is set here, and the
    // presentation's targets are relative, so they resolve only while this part lies directly in
    // ppt/.
    std::string presentationPart = "ppt/presentation.xml";
    std::string extraContentTypes = "";
};

// One shape with one paragraph and one run. The text goes in raw, so a caller passing & or < must
// escape it first.
inline std::string SlideXML(const std::string& text)
{
    return std::string(kDecl) + "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:p=\""
        + kP + "\" xmlns:r=\"" + kR + "\"><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>" + text
        + "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

// A deck: slides ppt/slides/slideN.xml (N from 1) with relationships rId(10+N),
// master rId1 with layout 1, notes master rId2 when any slide has notes.
inline Entries MakeDeck(const DeckSpec& spec)
{
    // Splits the name because a part's relationships live beside it: "ppt/presentation.xml" gives
    // "ppt/" and "presentation.xml", and from those "ppt/_rels/presentation.xml.rels". Without a
    // slash, rfind gives npos, npos + 1 wraps to 0, and the folder is empty.
    std::string folder = spec.presentationPart.substr(0, spec.presentationPart.rfind('/') + 1);
    std::string leaf = spec.presentationPart.substr(folder.size());
    bool anyNotes = false;
    for (bool n : spec.notes)
        anyNotes = anyNotes || n;
    // The three package-wide strings, types, rels and presentation, are left open here and grow
    // together in the slide loop; their closing tags are added only after it, along with the
    // extras.
    std::string types = std::string(kDecl)
        + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          R"(<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>)"
          "<Override PartName=\"/"
        + spec.presentationPart + "\" ContentType=\"" + spec.mainContentType
        + R"("/><Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/>)"
          R"(<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>)"
        + spec.extraContentTypes;
    std::string rels = std::string(kDecl)
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        + "<Relationship Id=\"rId1\" Type=\"" + kR + "/slideMaster\" Target=\"slideMasters/slideMaster1.xml\"/>";
    std::string presentation = std::string(kDecl) + "<p:presentation xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR
        + "\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>";
    // The notes master needs all three of its traces, the list entry, the relationship and the
    // content type, plus the part itself added near the end under the same condition.
    if (anyNotes) {
        presentation += "<p:notesMasterIdLst><p:notesMasterId r:id=\"rId2\"/></p:notesMasterIdLst>";
        rels += "<Relationship Id=\"rId2\" Type=\"" + std::string(kR)
            + "/notesMaster\" Target=\"notesMasters/notesMaster1.xml\"/>";
        types
            += R"(<Override PartName="/ppt/notesMasters/notesMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml"/>)";
    }
    presentation += "<p:sldIdLst>";
    Entries parts;
    for (size_t i = 0; i < spec.slideIds.size(); ++i) {
        std::string n = std::to_string(i + 1);
        // Slide ids start at rId11 (10 + 0 + 1 for the first slide) to stay clear of the master's
        // rId1 and the notes master's rId2.
        std::string rid = "rId" + std::to_string(10 + i + 1);
        presentation += "<p:sldId id=\"" + spec.slideIds[i] + "\" r:id=\"" + rid + "\"/>";
        rels += "<Relationship Id=\"" + rid + "\" Type=\"" + kR + "/slide\" Target=\"slides/slide" + n + ".xml\"/>";
        types += "<Override PartName=\"/ppt/slides/slide" + n
            + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>";
        parts.push_back({ "ppt/slides/slide" + n + ".xml", SlideXML("Slide " + n) });
        // These ids belong to the slide part's own relationships, so rId1 and rId2 here have
        // nothing to do with the presentation's rId1 and rId2.
        std::string slideRels = std::string(kDecl)
            + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            + "<Relationship Id=\"rId1\" Type=\"" + kR + "/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>";
        if (i < spec.notes.size() && spec.notes[i]) {
            slideRels += "<Relationship Id=\"rId2\" Type=\"" + std::string(kR)
                + "/notesSlide\" Target=\"../notesSlides/notesSlide" + n + ".xml\"/>";
            types += "<Override PartName=\"/ppt/notesSlides/notesSlide" + n
                + ".xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml\"/>";
            parts.push_back({ "ppt/notesSlides/notesSlide" + n + ".xml",
                std::string(kDecl) + "<p:notes xmlns:p=\"" + kP + "\"><p:cSld/></p:notes>" });
            // The link back from the notes to their slide; the slide's rId2 points the other way,
            // so the pair has to carry the same number n.
            parts.push_back({ "ppt/notesSlides/_rels/notesSlide" + n + ".xml.rels",
                std::string(kDecl)
                    + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                    + "<Relationship Id=\"rId1\" Type=\"" + kR + "/slide\" Target=\"../slides/slide" + n
                    + ".xml\"/></Relationships>" });
        }
        parts.push_back({ "ppt/slides/_rels/slide" + n + ".xml.rels", slideRels + "</Relationships>" });
    }
    // Extra slide entries come after the regular ones but inside the same list, so a test can
    // repeat an id or name a relationship that does not exist.
    presentation += spec.extraSlideIdEntries + "</p:sldIdLst></p:presentation>";
    rels += spec.extraRelationships + "</Relationships>";
    types += "</Types>";
    Entries all = { { "[Content_Types].xml", types },
        { "_rels/.rels",
            std::string(kDecl)
                + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target=")"
                + spec.presentationPart + "\"/></Relationships>" },
        { spec.presentationPart, presentation }, { folder + "_rels/" + leaf + ".rels", rels },
        { "ppt/slideMasters/slideMaster1.xml",
            std::string(kDecl) + "<p:sldMaster xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR
                + "\"><p:cSld/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" "
                  "r:id=\"rId1\"/></p:sldLayoutIdLst></p:sldMaster>" },
        { "ppt/slideMasters/_rels/slideMaster1.xml.rels",
            std::string(kDecl)
                + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                + "<Relationship Id=\"rId1\" Type=\"" + kR
                + "/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/></Relationships>" },
        { "ppt/slideLayouts/slideLayout1.xml",
            std::string(kDecl) + "<p:sldLayout xmlns:p=\"" + kP + "\" type=\"title\"><p:cSld/></p:sldLayout>" } };
    if (anyNotes)
        all.push_back({ "ppt/notesMasters/notesMaster1.xml",
            std::string(kDecl) + "<p:notesMaster xmlns:p=\"" + kP + "\"><p:cSld/></p:notesMaster>" });
    // Slide and notes parts come last, in the order the loop made them; EntriesOf can report that
    // order if the archive keeps it.
    all.insert(all.end(), parts.begin(), parts.end());
    return all;
}

// A failed read is recorded but does not stop the test, and the package is returned even then, so
// a test that depends on its content should check before using it.
inline Ref<PPTXDocument> ReadDeck(const Data& data)
{
    Ref<PPTXDocument> package = PPTXDocument::Create();
    bool read = package->ReadFromData(Ref<Data>(const_cast<Data&>(data)));
    EXPECT_TRUE(read) << (package->GetReadFailure() ? package->GetReadFailure() : "");
    return package;
}

inline std::string SharedDir()
{
    const char* dir = std::getenv("KELMO_SHARED_DIR");
    // The environment variable wins if it is set and not empty; otherwise the macro of the same
    // name, fixed at build time, is used.
    return dir && *dir ? dir : KELMO_SHARED_DIR;
}

} // namespace kelmo::pptxtest
