#pragma once
// Every user-defaults key of the application, in one place. Read and write them through the
// typed accessors of UserDefaults, never as bare strings.

namespace platform::defaults_keys {

inline constexpr char kFirstLaunch[] = "kFirstLaunch";
inline constexpr char kLastAppVersion[] = "LastAppVersion";
inline constexpr char kCurrentVersion[] = "CurrentVersion";
inline constexpr char kApplySettingsToAllFiles[] = "ApplySettingsToAllFiles";
inline constexpr char kApplyFiltersToAllFiles[] = "ApplyFiltersToAllFiles";
inline constexpr char kFontConfigHaveCachedFonts[] = "FontConfigHaveCachedFonts";
inline constexpr char kAppleLanguages[] = "AppleLanguages";
inline constexpr char kSupportEmail[] = "SupportEmail";

} // namespace platform::defaults_keys
