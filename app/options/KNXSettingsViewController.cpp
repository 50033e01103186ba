/*
 * Edits one task's options through a form model and keeps the results in records of its own until
 * OK. InitOptionsWnd copies the task's record into m_option; choosing another quality builds a
 * second task and record, m_tempTask and m_tempOption, beside it. m_showingTempTask decides which
 * record working() returns, and saving, bit-rate computation and OK go through that choice.
 * configUIWithTask fills the controls from either task, SaveOptions carries them back into the
 * working record, and applySettings hands that record to the real task.
 */
#include "KNXSettingsViewController.h"

#include "EncodingTask.h"
#include "KNXCommonMethods.h"
#include "Localization.h"
#include "OptionsFormWidget.h"
#include "OutputTexts.h"
#include "UserDefaultsKeys.h"
#include "ui_KNXSettingsView.h"
#include "ui_OptionsForm.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QTabBar>

#include <cstdio>
#include <cstring>

namespace {
namespace keys = platform::defaults_keys;
}

KNXSettingsViewController::KNXSettingsViewController(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::KNXSettingsView>()),
      m_model(options::OptionFormModel::Flavour::Pane) {
    m_ui->setupUi(this);
    // The button ids double as tab indexes in segmentContolClicked, so they must follow the tab
    // order left by arrangeTabs.
    m_segments = new QButtonGroup(this);
    m_segments->addButton(m_ui->m_segmentVideo, 0);
    m_segments->addButton(m_ui->m_segmentAudio, 1);
    m_segments->addButton(m_ui->m_segmentResize, 2);
    arrangeTabs();
    applyTitles();
    m_ui->m_form->attach(&m_model, &m_option);
    m_ui->m_applyToAllCheck->setChecked(m_model.defaults().applySettingsToAllFiles());
    connectControls();
}

KNXSettingsViewController::~KNXSettingsViewController() = default;

OptionsFormWidget& KNXSettingsViewController::form() {
    return *m_ui->m_form;
}

void KNXSettingsViewController::arrangeTabs() {
    // Three segments over three tabs: crop and pad join the resize tab, the tab bar gives way
    // to the segments.
    Ui::OptionsForm& form = m_ui->m_form->ui();
    // The cast requires the resize tab to have a box layout whose last item is the stretch. takeAt
    // gives up ownership of that item, hence the delete.
    auto* resize = static_cast<QBoxLayout*>(form.m_resizeTab->layout());
    delete resize->takeAt(resize->count() - 1); // the stretch moves below crop and pad
    // Adding the content here moves it to the resize tab, which must happen before its old tab is
    // removed.
    resize->addWidget(form.m_cropPadContent);
    resize->addStretch();
    form.m_tabs->removeTab(form.m_tabs->indexOf(form.m_cropPadTab));
    form.m_tabs->tabBar()->hide();
}

void KNXSettingsViewController::applyTitles() {
    auto text = [](const char* key) { return platform::localized(QString::fromUtf8(key)); };
    m_ui->m_segmentVideo->setText(text("OptionsVideoTitle"));
    m_ui->m_segmentAudio->setText(text("OptionsAudioTitle"));
    m_ui->m_segmentResize->setText(text("OptionsResizeTitle"));
    m_ui->m_labelProfileTitle->setText(text("OptionsProfile:"));
    m_ui->m_labelQualityTitle->setText(text("OptionsQuality:"));
    m_ui->m_labelInputTitle->setText(text("OptionsInputTitle"));
    m_ui->m_applyToAllCheck->setText(text("OptionApply to all files"));
    m_ui->m_btOk->setText(text("OptionsOK"));
    m_ui->m_btCancel->setText(text("Cancel"));
    m_ui->m_btSave->setText(text("Save"));
    m_ui->m_btSaveAs->setText(text("Save As..."));
    m_ui->m_btDeletePreset->setText(text("Delete"));
}

void KNXSettingsViewController::connectControls() {
    connect(m_segments, &QButtonGroup::idClicked, this,
            &KNXSettingsViewController::segmentContolClicked);
    // The activated signals of both pop-ups report choices by the user, not index changes made by
    // code, so refilling a pop-up does not start a quality or track switch.
    connect(m_ui->m_qualityPopup, &QComboBox::textActivated, this,
            &KNXSettingsViewController::qualityPopupClicked);
    connect(m_ui->m_audioTrackPopup, &QComboBox::activated, this,
            &KNXSettingsViewController::changeAudioTrack);
    connect(m_ui->m_form, &OptionsFormWidget::bitRateRecomputeNeeded, this,
            &KNXSettingsViewController::updateOriginalBitrate);
    connect(m_ui->m_form, &OptionsFormWidget::cropPadChanged, this, [this] {
        // Looked up at each change, so the delegate may be set after construction or left null.
        if (m_delegate)
            m_delegate->preview();
    });
    // The task is updated before the signal goes out, so a receiver of accepted() already finds
    // the new settings in it.
    connect(m_ui->m_btOk, &QPushButton::clicked, this, [this] {
        OK();
        emit accepted();
    });
    connect(m_ui->m_btCancel, &QPushButton::clicked, this, [this] {
        Cancel();
        emit cancelled();
    });
    connect(m_ui->m_btSave, &QPushButton::clicked, this, &KNXSettingsViewController::save);
    connect(m_ui->m_btSaveAs, &QPushButton::clicked, this, &KNXSettingsViewController::saveAs);
    connect(m_ui->m_btDeletePreset, &QPushButton::clicked, this,
            &KNXSettingsViewController::deletePreset);
}

// Code that changes the current record must go through here; using m_option directly would miss
// the record of a newly chosen quality.
ConversionOption& KNXSettingsViewController::working() {
    return m_showingTempTask ? m_tempOption : m_option;
}

const ConversionOption& KNXSettingsViewController::workingOption() const {
    return m_showingTempTask ? m_tempOption : m_option;
}

void KNXSettingsViewController::InitOptionsWnd(EncodingTask& task) {
    const bool audioOnly = task.outputOption()->bDisableVideo == 1;
    m_segments->button(audioOnly ? 1 : 0)->setChecked(true);
    m_ui->m_segmentHolder->setVisible(!audioOnly);
    // Checking a button from code does not emit idClicked, so the tab has to be switched by hand.
    segmentContolClicked(m_segments->checkedId());
    m_task = &task;
    m_option = *task.outputOption();
    // A temporary task left from the previous task would otherwise be reused when a quality of the
    // same name is picked.
    m_tempTask.reset();
    m_showingTempTask = false;
    configUIWithTask(task);
}

void KNXSettingsViewController::configUIWithTask(EncodingTask& task) {
    // load() puts the record into the defaults keys and showModel() then displays them, so the
    // order matters. The values come from the given task's record, and edits still in the controls
    // are replaced.
    m_model.load(*task.outputOption());
    m_ui->m_form->showModel();
    m_ui->m_labelProfileName->setText(task.profile());
    const QStringList qualities = task.arrayQuality();
    const QStringList tracks = task.arrayAudioTracks();
    m_model.defaults().setOptionList(keys::kOptArrayQuality, qualities);
    m_model.defaults().setOptionList(keys::kOptArrayAudioTrack, tracks);
    // Clearing and refilling moves the current index; the blockers keep those changes silent until
    // the function ends.
    const QSignalBlocker quietQuality(m_ui->m_qualityPopup);
    m_ui->m_qualityPopup->clear();
    m_ui->m_qualityPopup->addItems(qualities);
    // A quality missing from the list gives index -1, which leaves the pop-up without a selection.
    m_ui->m_qualityPopup->setCurrentIndex(m_ui->m_qualityPopup->findText(task.quality()));
    const QSignalBlocker quietTracks(m_ui->m_audioTrackPopup);
    m_ui->m_audioTrackPopup->clear();
    m_ui->m_audioTrackPopup->addItems(tracks);
    m_ui->m_audioTrackPopup->setCurrentIndex(
        m_ui->m_audioTrackPopup->findText(task.audioTrackName()));
}

void KNXSettingsViewController::SaveOptions() {
    m_model.save(working(), m_ui->m_form->choices());
}

// recomputeDefaultBitRate also saves the controls into the working record, so this call does more
// than refresh the displayed number.
void KNXSettingsViewController::updateOriginalBitrate() {
    m_ui->m_form->showOriginalBitRate(
        m_model.recomputeDefaultBitRate(working(), m_ui->m_form->choices()));
}

void KNXSettingsViewController::OK() {
    applySettings();
    m_model.defaults().setApplySettingsToAllFiles(m_ui->m_applyToAllCheck->isChecked());
}

bool KNXSettingsViewController::applyToAllChecked() const {
    return m_ui->m_applyToAllCheck->isChecked();
}

void KNXSettingsViewController::applySettings() {
    if (!m_task)
        return;
    SaveOptions();
    // After a quality switch this is the new quality's record, so the task receives that quality's
    // settings together with the edits made on them.
    const ConversionOption record = working();
    m_task->setOutputOption(&record);
    outputtexts::refresh(*m_task);
    const QString quality = m_ui->m_qualityPopup->currentText();
    // The name and output file change only when another quality was really loaded. The output name
    // comes from the temporary task because it was built with the new quality's TargetType. Once
    // set, the qualities match and a second OK skips this block.
    if (quality != m_task->quality() && m_tempTask) {
        m_task->setQuality(quality);
        m_task->setOutputName(m_tempTask->outputName());
    }
    m_task->setAudioTrackName(m_ui->m_audioTrackPopup->currentText());
}

// Picks between three sources: the task itself, the temporary task already built, or a new one.
// With a task on A, choosing B builds the temporary task, going back to A shows the task again,
// and choosing B once more reuses the temporary task. Choosing C replaces it.
void KNXSettingsViewController::qualityPopupClicked(const QString& quality) {
    if (!m_task)
        return;
    if (quality == m_task->quality()) {
        m_showingTempTask = false;
        configUIWithTask(*m_task);
    } else if (m_tempTask && quality == m_tempTask->quality()) {
        m_showingTempTask = true;
        configUIWithTask(*m_tempTask);
    } else {
        changeQuality(quality);
    }
}

void KNXSettingsViewController::changeQuality(const QString& quality) {
    m_tempTask = std::make_unique<EncodingTask>();
    m_tempTask->setQuality(quality);
    // Reset first, so no value of a previously tried quality stays where the new section sets
    // none.
    m_tempOption = ConversionOption{};
    // The byte array is named so that the pointer passed below has an owner for the whole call.
    const QByteArray section = quality.toUtf8();
    LoadConversionOption(section.constData(), &m_tempOption,
                         m_task->iniFileName().toUtf8().constData());
    // What belongs to the task's file, not to the quality.
    std::memcpy(m_tempOption.ProfileIcon, m_option.ProfileIcon, sizeof m_option.ProfileIcon);
    // The source values must be in place before the output size and default bit rate are worked
    // out from this record.
    m_tempOption.nSourceWidth = m_option.nSourceWidth;
    m_tempOption.nSourceHeight = m_option.nSourceHeight;
    m_tempOption.nSourceAudioBitRate = m_option.nSourceAudioBitRate;
    std::memcpy(m_tempOption.cAudioMap, m_option.cAudioMap, sizeof m_option.cAudioMap);
    std::memcpy(m_tempOption.cSubtitlePath, m_option.cSubtitlePath, sizeof m_option.cSubtitlePath);
    int width = 0;
    int height = 0;
    GetOptionOutputSize(&width, &height, &m_tempOption);
    // The division brings the rate to thousands of bits per second, dropping the remainder:
    // 2500900 becomes 2500.
    m_tempOption.nVideoDefaultBitRate =
        KNXCommonMethods::GetDefaultBitrate(m_tempOption.nVideoBitRateLevel, width, height,
                                            m_tempOption.nVideoBitRateLevel2,
                                            m_tempOption.nVideoBitRateLevel3) /
        1000;

    // Handed over only now that the record is complete, because configUIWithTask reads it back
    // from the task.
    m_tempTask->setOutputOption(&m_tempOption);
    // The new file goes in the folder of the task's current output, under the task's name and with
    // the new quality's type.
    m_tempTask->setOutputName(KNXCommonMethods::uniqueFileAtDirectory(
        QFileInfo(m_task->outputName()).path(), m_task->name(),
        QString::fromUtf8(m_tempOption.TargetType)));
    // configUIWithTask fills the pop-ups from whichever task it is given, so the temporary one
    // needs the same lists and selections.
    m_tempTask->setArrayQuality(m_task->arrayQuality());
    m_tempTask->setArrayAudioTracks(m_task->arrayAudioTracks());
    m_tempTask->setAudioTrackName(m_task->audioTrackName());
    m_tempTask->setProfile(m_task->profile());
    // Set before anything can save again, so later edits land in m_tempOption and leave m_option
    // alone.
    m_showingTempTask = true;
    configUIWithTask(*m_tempTask);
}

void KNXSettingsViewController::changeAudioTrack(int index) {
    if (!m_task)
        return;
    const int count = static_cast<int>(m_task->arrayAudioTracks().size());
    // With the entries first track, second track and No Audio, count is 3 and index 2 disables
    // audio, while index 1 gives the map 0:a:1. Disabling leaves the stored map unchanged, and an
    // empty list also ends here.
    if (index >= count - 1) {
        m_model.defaults().setOptionFlag(keys::kOptDisableAudio, true);
    } else {
        m_model.defaults().setOptionFlag(keys::kOptDisableAudio, false);
        const QByteArray map = QByteArray("0:a:") + QByteArray::number(index);
        // Both records get the map, so the chosen track holds whichever quality is applied;
        // changeQuality copies it from m_option for qualities loaded later.
        for (ConversionOption* record : {&m_option, &m_tempOption})
            std::snprintf(record->cAudioMap, sizeof record->cAudioMap, "%s", map.constData());
    }
    // The disable-audio flag was changed in the defaults only, so the form has to be shown again
    // to pick it up.
    m_ui->m_form->showModel();
}

// Also called from InitOptionsWnd, where no click has happened, so it sets the button as well as
// the tab.
void KNXSettingsViewController::segmentContolClicked(int segment) {
    if (QAbstractButton* button = m_segments->button(segment))
        button->setChecked(true);
    m_ui->m_form->ui().m_tabs->setCurrentIndex(segment);
}
