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

// The option dialogs and the settings pane mirror a task's option record into these keys (their
// controls are bound to them). Kinds: b = bool, n = integer (0/1 for the choices), float for the
// frame rate, the bit-rate levels and the typed audio bit rate, text for the rest.
inline constexpr char kOptDisableVideo[] = "m_bDisableVideo";
inline constexpr char kOptHighQuality[] = "m_bHighQuality";
inline constexpr char kOptFrameRate[] = "m_nFrameRate";
inline constexpr char kOptCustomFrameRate[] = "m_nCustomFrameRate";
inline constexpr char kOptBitRate[] = "m_nBitRate";
inline constexpr char kOptOriginalBitRate[] = "m_nOriginalBitRate";
inline constexpr char kOptCustomBitRate[] = "m_nCustomBitRate";
inline constexpr char kOptAdvBitRate[] = "m_bAdvBitRate";
inline constexpr char kOptVideoBitRateLevel[] = "m_nVideoBitRateLevel";
inline constexpr char kOptVideoBitRateLevel2[] = "m_nVideoBitRateLevel2";
inline constexpr char kOptVideoBitRateLevel3[] = "m_nVideoBitRateLevel3";
inline constexpr char kOptDisableAudio[] = "m_bDisableAudio";
inline constexpr char kOptOptionSampleRate[] = "m_nOptionSampleRate";
inline constexpr char kOptAudioCustomSampleRate[] = "m_nAudioCustomSampleRate";
inline constexpr char kOptOptionBitRate[] = "m_nOptionBitRate";
inline constexpr char kOptAudioCustomBitRate[] = "m_nAudioCustomBitRate";
inline constexpr char kOptAudioCustomVolume[] = "m_bAudioCustomVolume";
inline constexpr char kOptAudioVolume[] = "m_nAudioVolume";
inline constexpr char kOptOptionResize[] = "m_nOptionResize";
inline constexpr char kOptOptionAspect[] = "m_nOptionAspect";
inline constexpr char kOptCustomWidth[] = "m_nCustomWidth";
inline constexpr char kOptCustomHeight[] = "m_nCustomHeight";
inline constexpr char kOptEnableCrop[] = "m_bEnableCrop";
inline constexpr char kOptCropLeft[] = "m_nCropLeft";
inline constexpr char kOptCropRight[] = "m_nCropRight";
inline constexpr char kOptCropTop[] = "m_nCropTop";
inline constexpr char kOptCropBottom[] = "m_nCropBottom";
inline constexpr char kOptEnablePad[] = "m_bEnablePad";
inline constexpr char kOptPadLeft[] = "m_nPadLeft";
inline constexpr char kOptPadRight[] = "m_nPadRight";
inline constexpr char kOptPadTop[] = "m_nPadTop";
inline constexpr char kOptPadBottom[] = "m_nPadBottom";
inline constexpr char kOptPadColor[] = "m_PadColor";
inline constexpr char kOptProfileName[] = "m_strProfileName";
inline constexpr char kOptIsCustomPreset[] = "m_bIsCustomPreset";
inline constexpr char kOptArrayQuality[] = "m_arrayQuality";
inline constexpr char kOptArrayAudioTrack[] = "m_arrayAudioTrack";

// The launch window: true gives it the window manager's frame instead of its own title bar.
inline constexpr char kLaunchWindowSystemFrame[] = "LaunchWindowSystemFrame";

// The rating prompt's history.
inline constexpr char kKudosetLastVersionUsed[] = "KudosetLastVersionUsed";
inline constexpr char kKudosetFirstUsed[] = "KudosetFirstUsed";
inline constexpr char kKudosetUseCount[] = "KudosetUseCount";
inline constexpr char kKudosetEventCount[] = "KudosetEventCount";
inline constexpr char kKudosetLastReminded[] = "KudosetLastReminded";
inline constexpr char kKudosetDeclinedVersion[] = "KudosetDeclinedVersion";
inline constexpr char kKudosetRatedVersionChecked[] = "KudosetRatedVersionChecked";

} // namespace platform::defaults_keys
