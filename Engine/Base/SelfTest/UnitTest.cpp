/*
 * Resets and fills a test record; the constructor also goes through init, after the member
 * initialisers have made the assertion list.
 */
#include "Engine/Base/SelfTest/UnitTest.h"

namespace kelmo {

void UnitTest::init(String* name, uint32_t id)
{
    m_psName = name;
    m_uiID = id;
    m_bCrash = false;
    m_bComplete = false;
    m_bSuccess = false;
    m_bLeaked = false;
    m_psError = nullptr;
    // Emptied rather than replaced, so a list borrowed through GetAssertions stays valid.
    m_pAssertions->RemoveAll();
}

void UnitTest::SetError_(String* text)
{
    if (text == m_psError.get())
        return;
    m_psError = text;
}

void UnitTest::AddAssertion(Object* item)
{
    m_pAssertions->Add(item);
}

} // namespace kelmo
