#pragma once

// The target of a hyperlink or reference field: a URL (type 1) or a
// bookmark of the same document (type 3), with an optional screen tip.

#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class DocumentHyperlink final : public Object {
public:
    enum : int32_t { kTypeURL = 1, kTypeBookmark = 3 };

    static Ref<DocumentHyperlink> Create(int32_t type) { return adoptRef(new DocumentHyperlink(type)); }

    int32_t GetType() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }
    // Borrowed; none when not set.
    String* GetURL() const { return m_url.get(); }
    void SetURL(const String* url) { m_url = url ? RefPtr<String>(url->Copy()) : nullptr; }
    String* GetScreenTip() const { return m_screenTip.get(); }
    void SetScreenTip(const String* tip) { m_screenTip = tip ? RefPtr<String>(tip->Copy()) : nullptr; }
    String* GetBookmarkName() const { return m_bookmarkName.get(); }
    void SetBookmarkName(const String* name) { m_bookmarkName = name ? RefPtr<String>(name->Copy()) : nullptr; }

    // The type; the URL for a URL link; the bookmark name for a bookmark
    // link. The caller owns the clone.
    Ref<DocumentHyperlink> Clone() const
    {
        Ref<DocumentHyperlink> made = Create(m_type);
        if (m_type == kTypeURL)
            made->SetURL(m_url.get());
        if (m_type == kTypeBookmark)
            made->SetBookmarkName(m_bookmarkName.get());
        return made;
    }

private:
    explicit DocumentHyperlink(int32_t type) : m_type(type) { }

    int32_t m_type;
    RefPtr<String> m_url;
    RefPtr<String> m_screenTip;
    RefPtr<String> m_bookmarkName;
};

} // namespace kelmo
