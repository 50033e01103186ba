// The localized titles of the option controls.
#include "Localization.h"
#include "OptionsFormWidget.h"
#include "ui_OptionsForm.h"

namespace {
// The keys are passed on exactly as written: a colon, an inner space or a trailing space is part
// of the key, so tidying one up here would ask for a different entry.
QString text(const char* key) {
    return platform::localized(QString::fromUtf8(key));
}
} // namespace

// Needs the controls that setupUi creates, which is why the constructor calls it last. It sets
// texts alone and leaves values and checked states as they are, so it can be repeated.
void OptionsFormWidget::applyTitles() {
    auto& ui = *m_ui;
    // Tabs are addressed by position, so reordering them in the form means renumbering these four
    // calls.
    ui.m_tabs->setTabText(0, text("OptionsVideoTitle"));
    ui.m_tabs->setTabText(1, text("OptionsAudioTitle"));
    ui.m_tabs->setTabText(2, text("OptionsResizeTitle"));
    ui.m_tabs->setTabText(3, text("OptionsCropPadTitle"));
    ui.m_checkDisableVideo->setText(text("OptionsDisableVideo"));
    ui.m_labelVideoCodec->setText(text("OptionsVideoCodec:"));
    ui.m_checkHighQuality->setText(text("OptionsHighQuality"));
    ui.m_boxFrameRate->setTitle(text("OptionsFrame Rate"));
    ui.m_boxVideoBitRate->setTitle(text("OptionsVideoBitRate"));
    ui.m_checkAdvBitRate->setText(text("OptionsAdvancedBitRate"));
    ui.m_labelLevels->setText(text("OptionsBitRateLevels"));
    ui.m_checkDisableAudio->setText(text("OptionsDisableAudio"));
    ui.m_labelChannels->setText(text("OptionsChannels:"));
    ui.m_labelAudioCodec->setText(text("OptionsAudioCodec:"));
    ui.m_boxSampleRate->setTitle(text("OptionsSampleRate"));
    ui.m_boxAudioBitRate->setTitle(text("OptionsAudioBitRate"));
    ui.m_checkVolume->setText(text("OptionsAdjustAudioVolume"));
    ui.m_labelVolume->setText(text("OptionsVolume:"));
    ui.m_boxResize->setTitle(text("OptionsResizeBoxTitle"));
    ui.m_boxAspect->setTitle(text("OptionsResizeAspectRatio"));
    ui.m_radioAspect0->setText(text("OptionsResizeAuto"));
    // One shared title for the "original" choices. In the aspect group that is id 3, while id 0
    // got the automatic title above; the radios with ids 1 and 2 keep the text from the form.
    for (QRadioButton* source :
         {ui.m_radioFrameRateOriginal, ui.m_radioBitRateOriginal, ui.m_radioSampleRateOriginal,
          ui.m_radioAudioBitRateOriginal, ui.m_radioResize0, ui.m_radioAspect3})
        source->setText(text("OptionsOriginal "));
    // The custom choice is id 1 in the two-button groups but id 9 in the resize group.
    for (QRadioButton* custom :
         {ui.m_radioFrameRateCustom, ui.m_radioBitRateCustom, ui.m_radioSampleRateCustom,
          ui.m_radioAudioBitRateCustom, ui.m_radioResize9})
        custom->setText(text("OptionsCustom"));
    ui.m_checkCrop->setText(text("OptionsCrop"));
    ui.m_checkPad->setText(text("OptionsPad"));
    ui.m_labelPadColor->setText(text("OptionsPadColor"));
}
