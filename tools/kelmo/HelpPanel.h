#pragma once

// The control bench's information panels of kelmo view: "help", the app's
// help viewer over a navigation stack, opened on the help page with the
// flip; "eula", the licence agreement in its PDF viewer; "ftu", the
// first-time-use pages (their Close and Get Started print "cancelled" or
// "finished" and end the run).

#include <string>

namespace kelmo::tool {

// input names the stack's first page; with out, the panel once loaded is
// written as a PNG headless; else the window, until it is closed.
int RunInformationPanel(const std::string& panel, const std::string& input, const std::string& out);
// "weblogin": the web login pop-up started on the login page at url (a
// file: URL or a path) for the bench's service, whose redirect address is
// https://login.kelmo.example/done/; a link there prints "payload REST"
// and ends the run. With out, the page as a PNG.
int RunWebLoginPanel(const std::string& url, const std::string& out);

} // namespace kelmo::tool
