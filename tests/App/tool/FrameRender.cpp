// kelmo_frame_render FILE.docx OUTDIR PIXELS_PER_INCH
//
// Draws every floating drawing of a DOCX body alone as the frames draw it
// (a shape frame, or a picture frame for pictures) at the given pixels per
// inch, into OUTDIR/frame-N.png (N from 1 in document order), and prints
// one line per drawing: "N KIND X Y W H", the object's rectangle in the
// PNG's pixels. For tests/interop/painted_frames_libreoffice.py.

#include "App/Frames/FrameTestSupport.h"
#include "App/Classes/UI/Frames/ImageFrameView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelmo;

// Loads the document, gathers its object anchors in one walk, then handles each anchor's graphic
// by itself in a fresh container. The graphic's rectangle, widened by a margin, sizes a picture or
// shape frame, which is set up and painted into its own bitmap. The PNG is written before the
// matching line goes to standard output, so a printed line has its file. Exit code 2 means wrong
// usage; 1 means bad input or a failed write.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelmo_frame_render FILE.docx OUTDIR PIXELS_PER_INCH\n");
        return 2;
    }
    const double scale = std::atof(argv[3]);
    RefPtr<Data> bytes = FileManager::ReadFileData(argv[1], uint64_t(1) << 30);
    // atof gives 0 for text that is not a number, and the negated test turns away 0, negatives and
    // NaN alike.
    if (!bytes || !(scale > 0)) {
        std::fprintf(stderr, "kelmo_frame_render: cannot read %s\n", argv[1]);
        return 1;
    }
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), info.get());
    if (!document) {
        std::fprintf(stderr, "kelmo_frame_render: %s does not open\n", argv[1]);
        return 1;
    }
    // These are bare pointers into the document's tree, so document must outlive the loop below.
    std::vector<ObjectAnchor*> anchors;
    if (DocumentContent* content = document->GetDocumentContent())
        BaseChildObject1::FindInSubtree(*content, [&](BaseChildObject1& node) {
            if (node.IsKind(NodeKind::ObjectAnchor))
                anchors.push_back(static_cast<ObjectAnchor*>(&node));
            // False even for a match, as the walk has to go on past the first anchor to collect
            // the rest.
            return false;
        });
    int n = 0;
    for (ObjectAnchor* anchor : anchors) {
        FloatingItem* item = anchor->GetFloatingItem();
        KelmoObjectBase* graphic = item ? item->GetGraphic() : nullptr;
        if (!graphic)
            continue;
        // Counted only once a graphic is found: if the second of three anchors has none, the third
        // becomes frame-2. A later skip still uses up its number, leaving a gap.
        ++n;
        Ref<frametest::TestContainer> container = frametest::TestContainer::make({ 0, 0, 4000, 4000 }, scale);
        const GraphicsRect r = container->GetObjectBaseRect(graphic);
        const double m = BaseOfficeDocumentFrameView::kFrameMargin;
        // The margin goes on all four sides: with m = 10, a rectangle of 50, 40, 100, 80 becomes
        // 40, 30, 120, 100.
        const GraphicsRect frameRect { r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m };
        auto* picture = dynamic_cast<KelmoImage*>(graphic);
        RefPtr<ShapeFrameView> frame;
        if (picture)
            frame = ImageFrameView::initWithFrame(frameRect);
        else
            frame = ShapeFrameView::initWithFrame(frameRect);
        if (!frame)
            continue;
        container->addFrame(*frame);
        frame->SetDorvelObjectBase(graphic);
        frame->setScaleFactor(scale);
        frame->setDelegate(container.get());
        if (picture) {
            ImageAttributes1* attributes = picture->GetImageAttributes();
            // The cast holds because the same picture test chose ImageFrameView above.
            static_cast<ImageFrameView*>(frame.get())
                ->SetImageData(
                    attributes ? attributes->GetData() : nullptr, attributes ? attributes->m_type : 0, frame->bounds());
        }
        const GraphicsRect b = frame->bounds();
        // Rounded up so a fractional edge keeps its pixel: a width of 120.2 gives 121.
        RefPtr<GraphicsContext> context
            = GraphicsContext::CreateImage(int(std::ceil(b.width)), int(std::ceil(b.height)));
        if (!context)
            continue;
        context->Clear({ 1, 1, 1, 1 });
        // drawRect takes no context and paints into the current one, so push and pop must enclose
        // it.
        GraphicsContext::PushCurrent(*context);
        frame->drawRect(b);
        GraphicsContext::PopCurrent();
        const std::string out = std::string(argv[2]) + "/frame-" + std::to_string(n) + ".png";
        if (!context->WritePNG(out)) {
            std::fprintf(stderr, "kelmo_frame_render: cannot write %s\n", out.c_str());
            return 1;
        }
        const GraphicsRect inner = frame->GetRectInner();
        std::printf("%d %s %.3f %.3f %.3f %.3f\n", n, picture ? "picture" : "shape", inner.x, inner.y, inner.width,
            inner.height);
    }
    return 0;
}
