#pragma once

// The date and time formats typed entry reads with: they decide whether
// 12/31/2015 is a date (month first) or text (day first), and the format a
// typed date gets. Each call sets them only when nothing set them before.

namespace kelmo::tool {

// Day first, 24-hour times: kelmo eval's fixed reading, the same on every
// machine.
void UseDayFirstEntryFormats();

// The order of the process's date locale (LC_TIME and LANG, as the C
// library resolves them; its short date format names the order), day first
// when it names none: what a user typing into a sheet expects.
void UseLocaleEntryFormats();

} // namespace kelmo::tool
