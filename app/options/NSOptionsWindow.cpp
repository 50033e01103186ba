/*
 * Runs the option form as a modal dialog on a private copy of a record. InitOptionsWnd must be
 * called before the dialog is shown; it fills m_option, the model and the controls. Every button
 * ends in finishWith, which optionally saves the controls into m_option and closes with a code
 * that tells the caller which button was pressed.
 */
#include "NSOptionsWindow.h"

#include "Localization.h"
#include "OptionsFormWidget.h"
#include "ui_Options.h"

#include <QPushButton>

NSOptionsWindow::NSOptionsWindow(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::NSOptionsWindow>()),
      m_model(options::OptionFormModel::Flavour::Dialog) {
    m_ui->setupUi(this);
    setWindowTitle(platform::localized(QStringLiteral("Output settings")));
    m_ui->m_labelProfileTitle->setText(platform::localized(QStringLiteral("OptionsProfile:")));
    m_ui->optionsOkBtn->setText(platform::localized(QStringLiteral("OptionsOK")));
    m_ui->optionsCancelBtn->setText(platform::localized(QStringLiteral("Cancel")));
    m_ui->saveAsBtn->setText(platform::localized(QStringLiteral("Save As...")));
    m_ui->saveBtn->setText(platform::localized(QStringLiteral("Save")));
    m_ui->deleteBtn->setText(platform::localized(QStringLiteral("Delete")));
    m_ui->m_form->attach(&m_model, &m_option);
    connect(m_ui->m_form, &OptionsFormWidget::bitRateRecomputeNeeded, this,
            &NSOptionsWindow::updateOriginalBitrate);
    // OK, Save As and Save store the controls first; Cancel and Delete close without that step.
    connect(m_ui->optionsOkBtn, &QPushButton::clicked, this, [this] { finishWith(kOK, true); });
    connect(m_ui->optionsCancelBtn, &QPushButton::clicked, this,
            [this] { finishWith(kCancel, false); });
    connect(m_ui->saveAsBtn, &QPushButton::clicked, this, [this] { finishWith(kSaveAs, true); });
    connect(m_ui->saveBtn, &QPushButton::clicked, this, [this] { finishWith(kSave, true); });
    connect(m_ui->deleteBtn, &QPushButton::clicked, this, [this] { finishWith(kDelete, false); });
}

NSOptionsWindow::~NSOptionsWindow() = default;

OptionsFormWidget& NSOptionsWindow::form() {
    return *m_ui->m_form;
}

void NSOptionsWindow::InitOptionsWnd(const ConversionOption& record) {
    m_option = record;
    // The model must be loaded before showModel and profileName, which both read what load()
    // stored.
    m_model.load(m_option);
    m_ui->m_form->showModel();
    m_ui->profileLabel->setText(m_model.profileName());
}

void NSOptionsWindow::SaveOptions() {
    m_model.save(m_option, m_ui->m_form->choices());
}

void NSOptionsWindow::updateOriginalBitrate() {
    // The computation saves the current controls into m_option as a side effect, so m_option can
    // change before any button is pressed.
    m_ui->m_form->showOriginalBitRate(
        m_model.recomputeDefaultBitRate(m_option, m_ui->m_form->choices()));
}

void NSOptionsWindow::finishWith(int code, bool save) {
    // Saving must precede done(), so that the record is complete when the caller gets the result
    // code.
    if (save)
        SaveOptions();
    done(code);
}
