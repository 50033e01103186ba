#pragma once
// The option controls shared by the options dialog and the settings pane: video, audio, resize
// and crop-and-pad tabs bound to the user-defaults keys of an OptionFormModel. Check boxes and
// radio groups write their keys at once; typed fields go through the model by their tag.
#include "OptionFormModel.h"

#include <QWidget>

#include <memory>

class QButtonGroup;
class QLineEdit;

namespace Ui {
class OptionsForm;
}

class OptionsFormWidget : public QWidget {
    Q_OBJECT
public:
    explicit OptionsFormWidget(QWidget* parent = nullptr);
    ~OptionsFormWidget() override;

    Ui::OptionsForm& ui() { return *m_ui; }
    // The model the controls write to and the record whose picture size the crop is checked
    // against; neither owned.
    void attach(options::OptionFormModel* model, const ConversionOption* working);
    // Shows the model's keys and copies (after OptionFormModel::load) without writing them.
    void showModel();
    options::FormChoices choices() const;
    void showOriginalBitRate(int kbps);
    // The text field with this tag; null for an unknown tag.
    QLineEdit* field(int tag) const;

    // Localized titles of the controls (the settings pane's keys).
    void applyTitles();

signals:
    // A level, the custom size or the resize choice changed: the owner saves and recomputes.
    void bitRateRecomputeNeeded();
    // Crop or pad editing ended, a switch was flipped or a colour picked: time for a preview.
    void cropPadChanged();

private:
    void connectChecks();
    void connectGroups();
    void connectFields();
    void fieldEdited(QLineEdit* field, int tag);
    void pickColour();
    void showSwatch();
    void updateEnabling();

    std::unique_ptr<Ui::OptionsForm> m_ui;
    options::OptionFormModel* m_model = nullptr;
    const ConversionOption* m_working = nullptr;
    QButtonGroup* m_frameRateGroup = nullptr;
    QButtonGroup* m_bitRateGroup = nullptr;
    QButtonGroup* m_sampleRateGroup = nullptr;
    QButtonGroup* m_audioBitRateGroup = nullptr;
    QButtonGroup* m_resizeGroup = nullptr;
    QButtonGroup* m_aspectGroup = nullptr;
};
