#pragma once
// Every key of the settings property list "Quillomar Kinetta.plist", in one place. Read and
// write them through the typed accessors of SettingsPlist.

namespace platform::settings_keys {

inline constexpr char kDestination[] = "destination";
inline constexpr char kSecurityScopedBookmark[] = "security_scoped_bookmark";
inline constexpr char kSendToITunes[] = "sendtToiTunes";
inline constexpr char kCategoryIndex[] = "categoryIndex";
inline constexpr char kFormatIndex[] = "formatIndex";
inline constexpr char kLastSelectedQuality[] = "LastSelectedQuality";
inline constexpr char kDefaultProfile[] = "DefaultProfile";
inline constexpr char kDefaultProfileString[] = "DefaultProfileString";
inline constexpr char kDefaultIcon[] = "DefaultIcon";

} // namespace platform::settings_keys
