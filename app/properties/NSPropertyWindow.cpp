/*
 * Keeps one widget for the whole life of the object: the constructor sets the fixed captions,
 * ShowMediaInfomation fills in one file's values, and OK hides the window without destroying it,
 * so it serves the next file too. Placing and showing it is left to the caller.
 */
#include "NSPropertyWindow.h"

#include "Localization.h"
#include "MediaPropertyTexts.h"
#include "ui_PropertyWindow.h"

#include <QPushButton>

NSPropertyWindow::NSPropertyWindow(QObject* parent)
    : QObject(parent), m_window(std::make_unique<QWidget>()),
      m_ui(std::make_unique<Ui::PropertyWindow>()) {
    // Has to come first, since it creates the labels and the button used below.
    m_ui->setupUi(m_window.get());
    // A small window of its own that covers the others while it is up.
    m_window->setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    using platform::localized;
    m_window->setWindowTitle(localized("Properties"));
    m_ui->videoInfoBox->setTitle(localized("Video Information"));
    m_ui->videoCodecLabel->setText(localized("Video Codec:"));
    m_ui->frameRateLabel->setText(localized("Frame Rate:"));
    m_ui->resolutionLabel->setText(localized("Resolution:"));
    m_ui->aspectRatioLabel->setText(localized("Aspect Ratio:"));
    m_ui->audioInfoBox->setTitle(localized("Audio Information"));
    m_ui->audioCodecLabel->setText(localized("Audio Codec:"));
    m_ui->channelsLabel->setText(localized("Channels:"));
    m_ui->sampleRateLabel->setText(localized("Sample Rate:"));
    m_ui->audioBitrateLabel->setText(localized("Audio Bitrate:"));
    // A key of its own, so this button can be translated differently from the plain "OK"
    // elsewhere.
    m_ui->okBtn->setText(localized("PropertiesOK"));
    connect(m_ui->okBtn, &QPushButton::clicked, this, &NSPropertyWindow::OK);
}

NSPropertyWindow::~NSPropertyWindow() = default;

void NSPropertyWindow::ShowMediaInfomation(const MediaInfo& info) {
    showMediaPropertyTexts(*m_ui, mediaPropertyTexts(info));
    // Fits the window to the new texts; a caller that centres it needs the final size, so it must
    // fill the window first.
    m_window->adjustSize();
}

void NSPropertyWindow::OK() {
    m_window->hide();
}
