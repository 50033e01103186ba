#pragma once
// The option record of one conversion: a plain fixed-size record, copied whole between holders.
// Field order and sizes are part of the record's layout; the INI key of each keyed field is its
// own name (see ConversionOption.cpp).
#include <cstdint>

struct ConversionOption {
    char ProfileCommand[256]; // "<folder>/<file>" relative to the profile folder
    char ProfileIniPath[256];
    char QualityName[256];
    char ProfileIcon[256];
    char FormatName[128];
    char FormatHint[128];
    char TargetType[20];   // output extension without the dot
    char BeforePara[1024]; // options before the input
    char Para[1024];       // options after the input
    char PostProcess[256];
    uint8_t bCanBurn;
    char BurnType[10];
    uint8_t bDisableAudio;
    uint8_t bAudioCustomSampleRate;
    int32_t nAudioCustomSampleRate; // Hz
    uint8_t bAudioCustomBitRate;
    int32_t nSourceAudioBitRate; // bit/s
    int32_t nAudioCustomBitRate; // kbit/s
    int32_t nAudioChannel;       // 0 = as the source
    uint8_t bAudioCustomVolume;
    int32_t nAudioVolume;
    char cAudioCodec[20];
    char cAudioMap[10];
    char cMapAll[10];
    char cSubtitlePath[256];
    uint8_t bDisableVideo;
    uint8_t bVideoHighQuality;
    uint8_t bVideoCustomFrameRate;
    float nVideoCustomFrameRate;
    uint8_t bVideoCustomBitRate;
    int32_t nVideoCustomBitRate; // kbit/s
    float nVideoBitRateLevel;
    float nVideoBitRateLevel2;
    float nVideoBitRateLevel3;
    int32_t nVideoDefaultBitRate; // kbit/s
    int32_t nSourceHeight;
    int32_t nSourceWidth;
    float fSourceFrameRate;
    char cVideoCodec[20];
    uint8_t bVideoEnableCrop;
    int32_t nVideoCropLeft;
    int32_t nVideoCropRight;
    int32_t nVideoCropTop;
    int32_t nVideoCropBottom;
    uint8_t bVideoEnablePad;
    int32_t nVideoPadLeft;
    int32_t nVideoPadRight;
    int32_t nVideoPadTop;
    int32_t nVideoPadBottom;
    int32_t nVideoPadColor;    // 0xRRGGBB
    int32_t nVideoRiszeOption; // 0 source, 1..8 presets, 9 custom
    int32_t nVideoCustomSizeX;
    int32_t nVideoCustomSizeY;
    int32_t nAspect; // 0 from output size, 1 4:3, 2 16:9, 3 source, other none
    uint8_t bIsCustomPreset;
    uint8_t bIsiTunesSupported;
};

// Fills the record from section `section` of the profile INI `iniPath`: ProfileIniPath gets the
// path, ProfileCommand "<folder>/<file>", QualityName the section, then every keyed field is
// read; absent keys (or a missing file) leave their fields as they were, and so does a value
// that does not fit its field. Numbers are read in the C locale. Returns false, leaving the
// record untouched, when the path or the section name does not fit its field.
bool LoadConversionOption(const char* section, ConversionOption* option, const char* iniPath);
// Writes every keyed field except cSubtitlePath into the section ("%d" integers and flags, "%f"
// floats, in the C locale), in one atomic write of the file, which must exist. Returns false
// when the file could not be read or written, or a text would not read back as stored.
bool SaveConversionOption(const char* section, const ConversionOption* option, const char* iniPath);
// The same as SaveConversionOption, under the name the option dialogs use.
bool WriteConversionOption(const char* section, const ConversionOption* option,
                           const char* iniPath);
// True when a button of the wizard file (Name of the sections Button1 to Button<ButtonNum>, the
// count in section Group) already bears `name`, letter case ignored.
bool ProfileNameExists(const char* name, const char* wizardIniPath);
// Output size by nVideoRiszeOption: 0 the source size, 1 to 8 presets, 9 the custom size,
// 0 x 0 for any other option. Returns 0.
int GetOptionOutputSize(int* width, int* height, const ConversionOption* option);
