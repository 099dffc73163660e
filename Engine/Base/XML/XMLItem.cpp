#include "Engine/Base/XML/XMLItem.h"

namespace kelmo {

XMLItem::XMLItem(const String* name) : m_psNameOverride(OwnedCopy(name)) { }

RefPtr<String> XMLItem::OwnedCopy(const String* text)
{
    if (!text)
        return nullptr;
    if (text->IsMutable())
        return text->Copy();
    return const_cast<String*>(text);
}

Ref<String> XMLItem::GetName_() const
{
    if (m_psNameOverride)
        return *m_psNameOverride;
    return String::Create(NameView());
}

RefPtr<String> XMLItem::GetNamespace() const
{
    std::u16string_view name = NameView();
    size_t colon = name.find(u':');
    if (colon == std::u16string_view::npos)
        return nullptr;
    return String::Create(name.substr(0, colon));
}

void XMLItem::SetName(const char16_t* buffer, uint32_t offset, uint32_t length)
{
    m_szName_ = buffer;
    m_uiNameOffset = offset;
    m_uiNameLength = length;
}

void XMLItem::SetName(String* name)
{
    if (name == m_psNameOverride.get())
        return;
    m_psNameOverride = name;
}

bool XMLItem::MatchName(const String* name) const
{
    return XMLTextEquals(NameView(), name);
}

bool XMLItem::MatchFullName(const String* prefix, const String* local) const
{
    if (!prefix || prefix->IsEmpty())
        return MatchName(local);
    std::u16string_view name = NameView();
    std::u16string_view p = prefix->View();
    std::u16string_view l = local ? local->View() : std::u16string_view();
    return name.size() == p.size() + 1 + l.size() && name.substr(0, p.size()) == p && name[p.size()] == u':'
        && name.substr(p.size() + 1) == l;
}

bool XMLItem::MatchNamespace(const String* prefix, ObjectRef& box) const
{
    std::u16string_view name = NameView();
    std::u16string_view p = prefix ? prefix->View() : std::u16string_view();
    if (name.size() <= p.size() || name.substr(0, p.size()) != p || name[p.size()] != u':')
        return false;
    box.SetRef(String::Create(name.substr(p.size() + 1)));
    return true;
}

bool XMLItem::MatchNameEx(const char16_t* buffer, uint32_t offset, uint32_t length) const
{
    std::u16string_view slice
        = m_szName_ ? std::u16string_view(m_szName_ + m_uiNameOffset, m_uiNameLength) : std::u16string_view();
    return slice == std::u16string_view(buffer + offset, length);
}

bool XMLItem::Match(const XMLItem& item) const
{
    return NameView() == item.NameView();
}

bool XMLItem::WriteToStream(BaseBinaryOutputStream&, int32_t)
{
    return false;
}

} // namespace kelmo
