#pragma once

// What the app's screens share for messages, the app's own texts and the
// PDF documents it carries (the licence agreement, the privacy policy and
// the open-source statement drawn at build time), and the font of a
// character style.

#include "Platform/Foundation/String.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIViewController.h"

#include <string>

namespace kelmo {

class CharacterStyle;

// The app's copyright line.
Ref<String> AppCopyrightString();
// The style's size, bold, italic and font, as the platform font.
Ref<Font> fontFromCharacterStyle(const CharacterStyle& style);
// An alert with the title, the message and OK.
void ShowMessage(const std::string& title, const std::string& message);
// The PDF resource (resourceName.pdf) in its viewer, titled with the text
// of titleKey, presented over controller in a navigation controller with
// Done. False (and a message) when the program carries no such document.
bool PushPDFFileOnViewController(
    UIViewController& controller, std::u16string_view titleKey, const std::string& resourceName);
bool ShowEULA(UIViewController& controller);
bool ShowPrivacyPolicy(UIViewController& controller);
// The user guide: its PDF where the program carries one, else the
// program's help pages.
bool ShowUserGuide(UIViewController& controller);
bool ShowOpenSourceStatement(UIViewController& controller);

} // namespace kelmo
