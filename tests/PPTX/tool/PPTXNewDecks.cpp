// Writes decks for the independent readers' checks of new decks
// (tests/readers/pptx_new_lxml.py, tests/interop/pptx_new_libreoffice.sh):
//   OUTDIR/new.pptx         a new deck saved at once;
//   OUTDIR/new-layouts.pptx a new deck with a slide on each other standard
//                           layout and a notes master made for notes;
// and, for each DECK given, OUTDIR/NAME-open.pptx (opened and saved) and
// OUTDIR/NAME-slide.pptx (two slides added on its first master's first
// layout, then saved). One line per read deck: NAME, then the first
// master's layout count before and after.

#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace kelmo;

// False covers a deck without an attached PPTX package, a package that does not serialise, and a
// stream in error. A path that cannot be opened ends up in the last case, since a write on a
// failed stream does nothing and leaves it failed.
bool Save(PresentationDocument& deck, const std::string& path)
{
    PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(&deck);
    RefPtr<Data> bytes = package ? package->SaveToData() : nullptr;
    if (!bytes)
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->Bytes()), static_cast<std::streamsize>(bytes->Length()));
    return static_cast<bool>(out);
}

RefPtr<PresentationDocument> Open(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    return PPTXReaderWriter::PresentationFromPPTXData(data.get(), nullptr, nullptr);
}

// Zero stands both for a deck without masters and for a first master without layouts.
size_t FirstMasterLayoutCount(const PresentationDocument& deck)
{
    return deck.GetMasterSlides_().empty() ? 0 : deck.GetMasterSlides_().front()->GetLayoutSlides().size();
}

int WriteNewDecks(const std::string& dir)
{
    Ref<PresentationDocument> deck = PPTXReaderWriter::NewPresentationForPPTX();
    if (!Save(*deck, dir + "/new.pptx"))
        return 1;
    Ref<PresentationDocument> full = PPTXReaderWriter::NewPresentationForPPTX();
    MasterSlide& master = *full->GetMasterSlides_().front();
    // The index is the insert position and the layout number at once: the first pass puts a slide
    // at position 1 on layout 1. Layout 0 gets no slide here.
    for (uint32_t i = 1; i < master.GetLayoutSlides().size(); ++i) {
        if (!full->CreateSlide(i, master.GetLayoutSlides()[i].get()))
            return 1;
    }
    // The notes master goes into the package itself, so it has to be there before Save serialises
    // that package.
    PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(full.get());
    if (!package || !PPTXHelper::GetOrCreatePPTXNotesMaster(*package))
        return 1;
    return Save(*full, dir + "/new-layouts.pptx") ? 0 : 1;
}

// Returns 0 for a deck that cannot be read or has no layout, after printing a line that says so,
// which lets main go on to the next one. A failed save returns 1.
int WriteReadDeck(const std::string& dir, const std::string& path)
{
    // "decks/a.b.pptx" becomes "a.b". Without a slash find_last_of gives npos, and npos + 1 wraps
    // to 0, so the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    RefPtr<PresentationDocument> opened = Open(path);
    if (!opened) {
        std::printf("%s unread\n", name.c_str());
        return 0;
    }
    if (!Save(*opened, dir + "/" + name + "-open.pptx"))
        return 1;
    // The file is read a second time so that the slides are added to a deck that has not been
    // through a save.
    RefPtr<PresentationDocument> deck = Open(path);
    size_t before = FirstMasterLayoutCount(*deck);
    LayoutSlide* layout = nullptr;
    // Masters without layouts are passed over, so the layout can belong to a later master than the
    // one whose count is printed.
    for (const Ref<MasterSlide>& master : deck->GetMasterSlides_()) {
        if (!master->GetLayoutSlides().empty()) {
            layout = master->GetLayoutSlides().front().get();
            break;
        }
    }
    if (!layout) {
        std::printf("%s nolayout\n", name.c_str());
        return 0;
    }
    // The slide count is asked for again in each call, so both slides are meant for the end of the
    // deck.
    deck->CreateSlide(deck->GetSlideCount(), layout);
    deck->CreateSlide(deck->GetSlideCount(), layout);
    std::printf("%s %zu %zu\n", name.c_str(), before, FirstMasterLayoutCount(*deck));
    return Save(*deck, dir + "/" + name + "-slide.pptx") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelmo_pptx_new_decks OUTDIR [DECK...]\n");
        return 2;
    }
    std::string dir = argv[1];
    if (int status = WriteNewDecks(dir)) {
        std::fprintf(stderr, "the new decks were not written\n");
        return status;
    }
    for (int i = 2; i < argc; ++i) {
        if (int status = WriteReadDeck(dir, argv[i])) {
            std::fprintf(stderr, "%s: not saved\n", argv[i]);
            return status;
        }
    }
    return 0;
}
