#pragma once
// Whether a typed name may become a custom profile: it names an INI section and wizard keys, so
// characters that would end or start a section, line breaks and names longer than the record's
// 255 bytes are refused, as is a name the favourite group already has (letter case ignored).
#include <QString>

#include <functional>

namespace options {

// The localization key of the reason a name is refused; empty when it is accepted.
// `exists` answers whether a custom profile already bears the name.
QString profileNameProblem(const QString& name, const std::function<bool(const QString&)>& exists);

// The question of the name dialog, answered from the favourites' wizard file
// ("wizard0.ini" of the profile folder): false when the file does not exist.
bool customProfileNameExists(const QString& name);

} // namespace options
