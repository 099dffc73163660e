// Edits the members of the first group of a DOC file's main drawing
// through the drawing model and saves the file, for
// tests/interop/doc_group_edit_libreoffice.py.
//
//   kelmo_doc_group_edit IN OUT
//
// The drawing is walked into drawing objects under a document host whose
// protocol object is the document's; each member of the first nested group
// then gets, through the model's public setters, fill colour 0x336699,
// line colour 0xCC3300, a 2-point line, a quarter turn and both flips. Exits
// 1 with one line when the file has no such group or cannot be saved.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/DOCTraverser.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/String.h"

#include <cstdio>
#include <string>

using namespace kelmo;

namespace {

class DocumentHost final : public Object, public KelmoObjectHost {
public:
    static Ref<DocumentHost> Create() { return adoptRef(new DocumentHost()); }
    Object* GetRootParent() const override { return const_cast<DocumentHost*>(this); }
    OfficeProtocolInfo* GetProtocolInfo() const override { return info.get(); }
    void SetParentDirty() override { }
    bool InternalCallsAllowed() const override { return false; }
    bool SetInternalCallsAllowed(bool) override { return false; }
    Ref<DocumentInfo_> info = DocumentInfo_::Create();
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelmo_doc_group_edit IN OUT\n");
        return 2;
    }
    Ref<String> path = String::CreateFromLatin1(argv[1]);
    RefPtr<DOCDocument> document = DocHelper::ReadDOCDocumentFromDOCFileNew(path.get(), nullptr, nullptr, nullptr);
    if (!document)
        return Fail(std::string(argv[1]) + ": cannot be read");
    OfficeArtWordDrawing* drawing
        = document->m_pOAContent ? document->m_pOAContent->GetDrawing(OfficeArtWordDrawing::kMainDocument) : nullptr;
    if (!drawing)
        return Fail(std::string(argv[1]) + ": no main drawing");
    Ref<DocumentHost> host = DocumentHost::Create();
    Ref<KelmoObjectGroup> top = KelmoObjectGroup::Create(host.get(), false);
    Ref<DOCTraverser> traverser = DOCTraverser::init(host->info.get());
    traverser->TraverseDrawing(*drawing->container, *top, nullptr);
    KelmoObjectGroup* group = nullptr;
    for (uint32_t i = 0; !group && i < top->GetSubObjectCount(); ++i)
        group = DynamicCast<KelmoObjectGroup>(top->GetObjectAtIndex(i));
    if (!group || !group->GetSubObjectCount())
        return Fail(std::string(argv[1]) + ": no group in the main drawing");
    for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
        auto* member = DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(i));
        if (!member)
            continue;
        member->GetOrCreateFillStyle()->SetFillType(1);
        member->GetOrCreateFillStyle()->SetColor(0x336699FF);
        member->GetLineStyle()->SetHasLine(true);
        member->GetLineStyle()->SetColor(0xCC3300FF);
        member->GetLineStyle()->SetThickness(2);
        member->SetRotation(1.5707963267948966);
        member->SetFlipX(true);
        member->SetFlipY(true);
    }
    if (!DocHelper::WriteDOCDocumentToDOCFile(*document, argv[2], nullptr, nullptr))
        return Fail(std::string(argv[2]) + ": not saved");
    return 0;
}
