#pragma once
// User-visible texts by key from the English table resources/localization/en.json (a flat JSON
// object of key -> text). Most keys are the English texts themselves; a missing key gives the
// key. The table is read on first use; safe to call from any thread.
#include <QString>

namespace platform {

QString localized(const QString& key);
// Reads the table again from resourcesDir() (after a test moves the resources).
void reloadLocalization();

} // namespace platform
