#pragma once

// A field ("a:fld") a text run was read from: the element as it stood (its
// id, type, properties and stored text) and the text the run showed then.
// While the run still shows that text, a paragraph written again from the
// model writes the field back instead of plain text.

#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class PPTXTextField final : public Object {
public:
    static Ref<PPTXTextField> Create(Ref<XMLTag> element, Ref<String> shown)
    {
        return adoptRef(new PPTXTextField(std::move(element), std::move(shown)));
    }

    XMLTag& GetElement() const { return *m_element; }
    String& GetShownText() const { return *m_shown; }

private:
    PPTXTextField(Ref<XMLTag> element, Ref<String> shown) : m_element(std::move(element)), m_shown(std::move(shown)) { }

    Ref<XMLTag> m_element;
    Ref<String> m_shown;
};

} // namespace kelmo
