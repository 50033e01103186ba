#pragma once
// The option record of one conversion: a plain fixed-size record, copied whole between holders.
// Field order and sizes are part of the record's layout; the INI key of each keyed field is its
// own name (see ConversionOption.cpp).
#include <cstdint>

struct ConversionOption {
    char ProfileCommand[256];   // "<folder>/<file>" relative to the profile folder
    char ProfileIniPath[256];
    char QualityName[256];
    char ProfileIcon[256];
    char FormatName[128];
    char FormatHint[128];
    char TargetType[20];        // output extension without the dot
    char BeforePara[1024];      // options before the input
    char Para[1024];            // options after the input
    char PostProcess[256];
    uint8_t bCanBurn;
    char BurnType[10];
    uint8_t bDisableAudio;
    uint8_t bAudioCustomSampleRate;
    int32_t nAudioCustomSampleRate;  // Hz
    uint8_t bAudioCustomBitRate;
    int32_t nSourceAudioBitRate;     // bit/s
    int32_t nAudioCustomBitRate;     // kbit/s
    int32_t nAudioChannel;           // 0 = as the source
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
    int32_t nVideoCustomBitRate;     // kbit/s
    float nVideoBitRateLevel;
    float nVideoBitRateLevel2;
    float nVideoBitRateLevel3;
    int32_t nVideoDefaultBitRate;    // kbit/s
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
    int32_t nVideoPadColor;          // 0xRRGGBB
    int32_t nVideoRiszeOption;       // 0 source, 1..8 presets, 9 custom
    int32_t nVideoCustomSizeX;
    int32_t nVideoCustomSizeY;
    int32_t nAspect;                 // 0 from output size, 1 4:3, 2 16:9, 3 source, other none
    uint8_t bIsCustomPreset;
    uint8_t bIsiTunesSupported;
};

// Fills the record from section `section` of the profile INI `iniPath`; absent keys leave their
// fields as they were.
void LoadConversionOption(const char* section, ConversionOption* option, const char* iniPath);
// Writes every keyed field except cSubtitlePath into the section. Returns false when the file
// could not be written.
bool SaveConversionOption(const char* section, const ConversionOption* option, const char* iniPath);
bool WriteConversionOption(const char* section, const ConversionOption* option, const char* iniPath);
// True when a button of the wizard file already bears `name` (letter case ignored).
bool ProfileNameExists(const char* name, const char* wizardIniPath);
// Output size by nVideoRiszeOption; 0 x 0 for an unknown option. Returns 0.
int GetOptionOutputSize(int* width, int* height, const ConversionOption* option);
