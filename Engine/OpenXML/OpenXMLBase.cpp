/*
 * Turns one XML element into an object and back into an element. Parse fills the value and the
 * kept lists, and CreateXMLTag writes from those same fields, so only what was parsed or set
 * beforehand comes out. The element pointer serves both directions: it is the source element until
 * a create call moves it to the element just written, and a later Parse or ParseCText then reads
 * that one.
 */
#include "Engine/OpenXML/OpenXMLBase.h"

#include "Engine/OpenXML/OpenXMLHelper.h"

namespace kelmo {

Ref<OpenXMLBase> OpenXMLBase::CreateKeepingName(XMLTag* tag)
{
    Ref<OpenXMLBase> object = Create(tag);
    if (tag)
        object->m_psKeptName = tag->GetName_();
    return object;
}

void OpenXMLBase::Parse(Object* context)
{
    if (!m_pXMLTag)
        return;
    // Hold the element: a subclass may edit the tree while parsing.
    Ref<XMLTag> protect(*m_pXMLTag);
    // The count is read again on each round, so an override that adds or removes items cannot
    // leave the index past the end.
    for (uint32_t i = 0; i < protect->GetAttributeCount(); ++i) {
        if (XMLAttribute* attribute = protect->GetAttribute(i))
            ParseAttribute(*attribute, context);
    }
    for (uint32_t i = 0; i < protect->GetSubTagCount(); ++i) {
        if (XMLTag* child = protect->GetSubTag(i))
            ParseSubTag(*child, context);
    }
}

void OpenXMLBase::ParseCText(Object*)
{
    if (m_pXMLTag)
        m_psCText_ = m_pXMLTag->GetCTextNow(true);
}

bool OpenXMLBase::ParseAttribute(XMLAttribute& attribute, Object*)
{
    // The spelling must match exactly: "Val" would be kept as an unrecognised attribute.
    if (attribute.NameView() == u"val")
        m_psVal_ = attribute.GetUnquotedValue(true);
    else
        m_pUnrecognisedAttributes.push_back(Ref<XMLAttribute>(attribute));
    return true;
}

bool OpenXMLBase::ParseSubTag(XMLTag& child, Object*)
{
    m_pUnrecognisedSubTags.push_back(Ref<XMLTag>(child));
    return true;
}

void OpenXMLBase::CreateXMLTag(XMLTag& parent)
{
    // The class constant wins over the kept name. With neither there is nothing to write, and the
    // element pointer stays on the source element.
    RefPtr<String> name = m_psTagName ? String::Create(m_psTagName) : m_psKeptName;
    if (!name)
        return;
    // Set before the two calls below, since both write to whatever element this points at.
    m_pXMLTag = parent.CreateSubTag(name.get(), false);
    AddAttributes();
    AddSubTags();
}

void OpenXMLBase::AddAttributes()
{
    if (!m_pXMLTag)
        return;
    if (m_psVal_)
        OpenXMLHelper::SetAttributeValue(m_pXMLTag, KSTR("val"), m_psVal_.get());
    for (const Ref<XMLAttribute>& attribute : m_pUnrecognisedAttributes)
        m_pXMLTag->DoAddAttribute(Ref<XMLAttribute>(attribute));
}

void OpenXMLBase::AddSubTags()
{
    if (!m_pXMLTag)
        return;
    for (const Ref<XMLTag>& child : m_pUnrecognisedSubTags)
        m_pXMLTag->AddTag(Ref<XMLTag>(child), true);
}

bool OpenXMLBase::GetBooleanValue() const
{
    return OpenXMLHelper::BoolFromString(m_psVal_.get());
}

int32_t OpenXMLBase::GetNumberValue() const
{
    return OpenXMLHelper::NumberFromString(m_psVal_.get());
}

bool OpenXMLBase::GetCTextAsBoolean() const
{
    return OpenXMLHelper::BoolFromString(m_psCText_.get());
}

int32_t OpenXMLBase::GetCTextAsNumber() const
{
    return OpenXMLHelper::NumberFromString(m_psCText_.get());
}

void OpenXMLBase::CreateValXMLTag(const String* name, const String* value, XMLTag& parent)
{
    // A null value clears the stored one, and the new element then has no "val" at all.
    m_psVal_ = value ? String::Create(value->View()) : RefPtr<String>();
    m_pXMLTag = parent.CreateSubTag(name, false);
    if (m_psVal_)
        OpenXMLHelper::SetAttributeValue(m_pXMLTag, KSTR("val"), m_psVal_.get());
}

void OpenXMLBase::CreateNumberValXMLTag(const String* name, int32_t value, XMLTag& parent)
{
    CreateValXMLTag(name, OpenXMLHelper::StringFromNumber(value).get(), parent);
}

void OpenXMLBase::CreateBooleanValXMLTag(const String* name, bool value, XMLTag& parent)
{
    CreateNumberValXMLTag(name, value ? 1 : 0, parent);
}

void OpenXMLBase::CreateCTextXMLTag(const String* name, const String* text, XMLTag& parent)
{
    m_pXMLTag = OpenXMLHelper::AddPropertyXMLTag(&parent, name, text);
}

} // namespace kelmo
