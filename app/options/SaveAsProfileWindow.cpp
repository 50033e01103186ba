/*
 * Runs the name dialog: a click on OK checks the trimmed text and either shows the problem and
 * stays open, or stores the name and closes with kOK. The check asks the delegate whether the name
 * is taken, so the delegate has to be set before the user can press OK and must stay alive while
 * the dialog is up.
 */
#include "SaveAsProfileWindow.h"

#include "Localization.h"
#include "ProfileNameCheck.h"
#include "ui_SaveAsProfileWindow.h"

#include <QPushButton>

SaveAsProfileWindow::SaveAsProfileWindow(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SaveAsProfileWindow>()) {
    m_ui->setupUi(this);
    setWindowTitle(platform::localized(QStringLiteral("Save as profile")));
    m_ui->m_labelName->setText(platform::localized(QStringLiteral("Profile name:")));
    m_ui->m_btOk->setText(platform::localized(QStringLiteral("OK")));
    m_ui->m_btCancel->setText(platform::localized(QStringLiteral("Cancel")));
    m_ui->m_lableWarning->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_ui->m_lableWarning->hide();
    connect(m_ui->m_btOk, &QPushButton::clicked, this, &SaveAsProfileWindow::OK);
    connect(m_ui->m_btCancel, &QPushButton::clicked, this, [this] { done(kCancel); });
}

// Defined here, where the generated Ui class is complete, because unique_ptr needs the full type
// to delete it.
SaveAsProfileWindow::~SaveAsProfileWindow() = default;

void SaveAsProfileWindow::setProfileName(const QString& name) {
    m_strCustomProfileName = name;
    m_ui->m_editProfileName->setText(name);
}

void SaveAsProfileWindow::OK() {
    // Blanks around a name would not survive the INI files, which drop them.
    const QString name = m_ui->m_editProfileName->text().trimmed();
    const QString problem = options::profileNameProblem(name, [this](const QString& candidate) {
        // Without a delegate no name counts as taken.
        return m_profileDelegate && m_profileDelegate->existsProfileWithName(candidate);
    });
    if (!problem.isEmpty()) {
        m_ui->m_lableWarning->setText(platform::localized(problem));
        m_ui->m_lableWarning->show();
        return;
    }
    m_ui->m_lableWarning->hide();
    // Stored only once the check has passed, so a refused name never replaces the one given by
    // setProfileName.
    m_strCustomProfileName = name;
    done(kOK);
}
