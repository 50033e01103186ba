#pragma once
// The profile new tasks get: the format picker's choice, or, while the picker has none (its
// files missing), the launch default of "Launchdef.ini" at its first quality.
#include "ConversionOption.h"
#include "Profile.h"

class KNXFormatViewController;

class FormatChoice {
public:
    explicit FormatChoice(const KNXFormatViewController& picker);

    // Valid until the next call.
    const Profile& profile();
    const ConversionOption& option();

private:
    void loadFallback();

    const KNXFormatViewController& m_picker;
    Profile m_fallbackProfile;
    ConversionOption m_fallbackOption{};
    bool m_fallbackLoaded = false;
};
