#pragma once

// The hyperlink of a run, a shape or a cell: its type, the screen tip shown
// on hover and, for a web link, the URL. A document kind derives its own
// destinations (a place in the same document, a name); the base has none.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class KelmoHyperlink : public Object {
public:
    // The types the engine uses; document kinds add theirs.
    enum : int32_t { kTypeNone = 0, kTypeURL = 1 };

    // Type 0, no screen tip and no URL.
    static Ref<KelmoHyperlink> Create() { return adoptRef(new KelmoHyperlink()); }

    int32_t GetHyperlinkType() const { return m_type; }
    void SetHyperlinkType(int32_t type) { m_type = type; }
    // Borrowed; none when unset.
    String* GetScreenTip() const { return m_screenTip.get(); }
    // Keeps a copy (none stays none).
    void SetScreenTip(const String* tip) { m_screenTip = CopyOrNone(tip); }
    String* GetURL() const { return m_url.get(); }
    void SetURL(const String* url) { m_url = CopyOrNone(url); }

    // The destination inside the document and the destination name; none
    // unless a document kind overrides them. Borrowed.
    virtual Object* GetCell() const { return nullptr; }
    virtual String* GetDefinedName() const { return nullptr; }

    // Copies the type into other and, for a URL, a copy of the URL; the
    // screen tip is not copied.
    void CopyKelmoHyperlinkMembers(KelmoHyperlink& other) const;

protected:
    KelmoHyperlink() = default;
    static RefPtr<String> CopyOrNone(const String* text)
    {
        return text ? RefPtr<String>(String::Create(text->View())) : nullptr;
    }

private:
    int32_t m_type = kTypeNone;
    RefPtr<String> m_screenTip;
    RefPtr<String> m_url;
};

} // namespace kelmo
