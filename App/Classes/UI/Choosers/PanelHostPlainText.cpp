// The panel host over a screen that takes the reports itself (the
// plain-text editor): each accepted report is one step of that screen's
// own undo history; a read-only screen refuses every one.

#include "App/Classes/UI/Choosers/PanelHost.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

namespace {

// A document with nothing in it: no object to bind, no title to show.
Ref<DocumentBase> EmptyDocument()
{
    return Document1::CreateEmpty();
}

} // namespace

PanelHost::PanelHost(PanelTextTarget& target, bool readOnly)
    : m_text(&target),
      m_ownDocument(EmptyDocument()),
      m_host(Host::kWordDocument),
      m_document(m_ownDocument.get()),
      m_view(nullptr),
      m_readOnly(readOnly)
{
}

bool PanelHost::applyToTextTarget(const PanelReport& report)
{
    m_refusal.clear();
    if (m_readOnly)
        return refuse(
            Bundle::LocalizedString(u"The document is read-only: nothing was changed.", u"Quv_Localizable")->UTF8());
    std::string refusal;
    if (!m_text->applyPanelReport(report, refusal))
        return refuse(refusal.empty() ? "the screen refused the change" : refusal);
    if (changed)
        changed();
    return true;
}

} // namespace kelmo
