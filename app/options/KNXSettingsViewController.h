#pragma once
// The settings pane of the edit window: edits a working copy of one task's option record in
// the shared option controls, behind three segments (video, audio, resize with crop and pad),
// with the task's quality and audio-track pop-ups and the apply-to-all switch. OK writes the
// copy into the task with its output texts; Save and Save As write profiles only.
#include "ConversionOption.h"
#include "OptionFormModel.h"
#include "SaveAsProfileWindow.h"

#include <QWidget>

#include <memory>
#include <optional>

class EncodingTask;
class OptionsFormWidget;
class QButtonGroup;

namespace Ui {
class KNXSettingsView;
}

// The window that previews crop and pad (the edit window).
class KNXCropPadPreviewDelegate {
public:
    virtual ~KNXCropPadPreviewDelegate() = default;
    virtual void preview() = 0;
};

class KNXSettingsViewController : public QWidget, public CheckProfileIfExists {
    Q_OBJECT
public:
    explicit KNXSettingsViewController(QWidget* parent = nullptr);
    ~KNXSettingsViewController() override;

    void setDelegate(KNXCropPadPreviewDelegate* delegate) { m_delegate = delegate; }

    // Loads a task (not owned; it must outlive the pane's use of it). An audio-only task opens
    // on the audio tab with the segments hidden.
    void InitOptionsWnd(EncodingTask& task);
    // Fills the keys and controls from that task's record, qualities and audio tracks.
    void configUIWithTask(EncodingTask& task);
    // Writes the keys and controls into the working copy.
    void SaveOptions();
    // applySettings, then remembers the apply-to-all switch.
    void OK();
    // Nothing: the hosting window closes the pane.
    void Cancel() {}
    void applySettings();
    bool applyToAllChecked() const;
    // The crop and pad filter text for previews; nothing when both are off.
    std::optional<QString> filtersPara();

    void qualityPopupClicked(const QString& quality);
    void changeQuality(const QString& quality);
    // Index in the task's audio track list; the last entry ("No Audio") disables audio.
    void changeAudioTrack(int index);
    void segmentContolClicked(int segment);
    void updateOriginalBitrate();

    void save();
    void saveAs();
    bool saveAsProfile(const QString& name);
    void deletePreset() {}
    bool existsProfileWithName(const QString& name) override;

    // The record OK would write (the new quality's after a quality switch).
    const ConversionOption& workingOption() const;
    Ui::KNXSettingsView& ui() { return *m_ui; }
    OptionsFormWidget& form();
    SaveAsProfileWindow* saveAsProfileWindow() const { return m_saveAsProfileWindow.get(); }

signals:
    void accepted();
    void cancelled();
    void customProfileSaved();

private:
    ConversionOption& working();
    void arrangeTabs();
    void applyTitles();
    void connectControls();

    std::unique_ptr<Ui::KNXSettingsView> m_ui;
    options::OptionFormModel m_model;
    EncodingTask* m_task = nullptr;
    ConversionOption m_option{};
    std::unique_ptr<EncodingTask> m_tempTask;
    ConversionOption m_tempOption{};
    bool m_showingTempTask = false;
    KNXCropPadPreviewDelegate* m_delegate = nullptr;
    QButtonGroup* m_segments = nullptr;
    std::unique_ptr<SaveAsProfileWindow> m_saveAsProfileWindow;
};
