// The PPTX package road over arbitrary bytes: the package read, every part
// the presentation tree reaches (trees, relationships, layouts, related
// parts, colour maps, themes, placeholders, notes slides and masters), a
// slide added with its layout's placeholders and a notes slide, slide moves
// and deletes; a package that reads must save and write each entry once.

#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Platform/Foundation/Unicode.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>

using namespace kelmo;

namespace {

// Unlike assert, this stays in builds with NDEBUG, and it must: some arguments, such as the slide
// move and delete below, do work of their own.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Runs each lookup on one part and drops the results, since a part may well lack a layout, theme
// or placeholder. Masters, notes masters and slides all come through here.
void Walk(PPTXDocument& package, PPTXSlideBase& part)
{
    part.GetXMLDocument(package);
    part.GetRelationships(package);
    part.GetRelatedPartName(
        package, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout");
    part.GetRelatedPartName(package, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide");
    for (const Ref<PPTXSlideBase>& layout : part.GetLayouts(package))
        layout->GetRootAttribute(package, u"type");
    part.FindXMLClrMapTag(package);
    part.GetThemeXMLDocument(package);
    part.FindPlaceholderShapeXMLTagByType(package, u"title");
    // The static_cast below is not checked at run time, so the kind has to be tested first;
    // masters reach this line too.
    if (part.GetKind() == PPTXPartKind::Slide) {
        if (PPTXNotesSlide* notes = static_cast<PPTXSlide&>(part).GetNotesSlide(package)) {
            notes->GetNotesMaster(package);
            notes->FindXMLClrMapTag(package);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    Ref<Data> data = Data::Create(std::span<const uint8_t>(bytes, size));
    Ref<PPTXDocument> package = PPTXDocument::Create();
    if (!package->ReadFromData(data))
        return 0;
    PPTXPresentation& presentation = *package->GetPresentation();
    for (uint32_t i = 0; i < presentation.GetSlideMasterCount(); ++i)
        Walk(package, *presentation.GetSlideMaster(i));
    for (uint32_t i = 0; i < presentation.GetNotesMasterCount(); ++i)
        Walk(package, *presentation.GetNotesMaster(i));
    for (uint32_t i = 0; i < presentation.GetSlideCount(); ++i)
        Walk(package, *presentation.GetSlide(i));
    uint32_t next = presentation.GetNextSlideId();
    // Zero is accepted as an answer besides the range of slide ids; a slide that was really added
    // must have an id inside the range.
    Check(next == 0 || (next >= PPTXPresentation::kFirstSlideId && next <= PPTXPresentation::kLastSlideId));
    if (presentation.GetSlideCount() > 0) {
        auto& first = static_cast<PPTXSlide&>(*presentation.GetSlide(0));
        // A null result is allowed and only skips the notes slide.
        if (PPTXSlide* added = presentation.NewSlide(1, first.GetSlideLayout(package), true)) {
            Check(
                added->GetId() >= PPTXPresentation::kFirstSlideId && added->GetId() <= PPTXPresentation::kLastSlideId);
            presentation.NewNotesSlide(*added, nullptr);
        }
    }
    // Counted after the insertion above, which may have added a slide.
    uint32_t count = presentation.GetSlideCount();
    if (count > 0) {
        // The target is the count itself, one past the last index, and must be accepted. With 3
        // slides, slide 0 moves to 3, then index 2 is deleted and 2 must remain.
        Check(presentation.MoveSlide(0, count));
        Check(presentation.DeleteSlide(count - 1));
        Check(presentation.GetSlideCount() == count - 1);
    }
    RefPtr<Data> saved = package->SaveToData();
    if (!saved)
        return 0;
    // This gives up the reference in saved, which must not be used afterwards.
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(saved.releaseNonNull());
    Check(zip.get() != nullptr);
    std::set<std::u16string> names;
    // Names are case-folded before they go into the set, so two entries that differ only in case
    // count as duplicates; insert then reports false and the run aborts.
    for (uint32_t i = 0; i < zip->GetCount(); ++i)
        Check(names.insert(Unicode::FoldCase(zip->GetZippedFileAt(i)->GetFilePath()->View())).second);
    return 0;
}
