/*
 * Runs the output-format dialog without blocking: begin() opens it and its profile menu, and the
 * result comes back later as a signal. OK reads the pop-up's current profile and emits
 * profileAccepted, while Cancel just closes the dialog. The dialog belongs to the window passed
 * in, not to this object.
 */
#include "FormatSheet.h"

#include "Localization.h"
#include "ProfilePopupButton.h"
#include "ui_FormatSheet.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using platform::localized;

FormatSheet::FormatSheet(QWidget* window, QObject* parent)
    : QObject(parent), m_ui(std::make_unique<Ui::FormatSheet>()), m_dialog(new QDialog(window)) {
    m_ui->setupUi(m_dialog);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setWindowTitle(localized(QStringLiteral("Output Format")));
    m_ui->titleLabel->setText(localized(QStringLiteral("Output format:")));
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(localized(QStringLiteral("OK")));
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(localized(QStringLiteral("Cancel")));
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &FormatSheet::okToEndFormatSheet);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this,
            &FormatSheet::cancelToEndFormatSheet);
}

FormatSheet::~FormatSheet() = default;

ProfilePopupButton& FormatSheet::profilePopup() {
    return *m_ui->outputProfilePopup;
}

bool FormatSheet::isOpen() const {
    return m_dialog->isVisible();
}

void FormatSheet::begin() {
    m_dialog->open();
    // The menu opens once the sheet has its place on screen (the pop-up's first show built it).
    QTimer::singleShot(0, m_dialog, [this] {
        ProfilePopupButton* popup = m_ui->outputProfilePopup;
        // The sheet may have been closed before the timer fires, and an empty menu has nothing to
        // show. With the dialog as its context, the timer call is dropped if the dialog is
        // destroyed first.
        if (isOpen() && !popup->popupMenu()->isEmpty())
            popup->popupMenu()->popup(popup->mapToGlobal(QPoint(0, popup->height())));
    });
}

void FormatSheet::okToEndFormatSheet() {
    const KNXProfileMenuRepresentedObj chosen = m_ui->outputProfilePopup->currentProfile();
    m_dialog->accept();
    // Without a command there is no profile to apply, so OK closes the sheet just as Cancel does.
    if (!chosen.m_nsstrCommand.isEmpty())
        emit profileAccepted(chosen);
}

void FormatSheet::cancelToEndFormatSheet() {
    m_dialog->reject();
}
