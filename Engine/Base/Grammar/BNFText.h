#pragma once

// A terminal that matches a fixed text, exactly or ignoring case (both sides
// upper-cased unit by unit). White space may be skipped before its first
// character when the state allows it, never inside it. An empty text always
// matches without consuming anything.

#include "Engine/Base/Grammar/BNFBase.h"

namespace kelmo {

class BNFText final : public BNFBase {
public:
    // The text is copied; a null text is empty.
    static Ref<BNFText> Create(const String* name, const String* text, bool caseSensitive)
    {
        return adoptRef(new BNFText(name, text, caseSensitive));
    }
    bool Match(BNFParseState& state) override;
    bool AddFirstChars(BNFFirstChars& set) const override;

    Ref<String> m_psText;
    bool m_bCaseSensitive;

private:
    BNFText(const String* name, const String* text, bool caseSensitive);
};

} // namespace kelmo
