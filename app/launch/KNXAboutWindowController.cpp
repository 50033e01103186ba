/*
 * Builds the About window once in the constructor and reuses it for each show, so showing again
 * just centres it and brings it to the front. The window has no parent widget and belongs to the
 * controller, so it goes when the controller does. Each link button shows the address that its
 * click opens.
 */
#include "KNXAboutWindowController.h"

#include "LinkTable.h"
#include "ui_AboutWindow.h"

#include "ImageLookup.h"
#include "Localization.h"
#include "Paths.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

KNXAboutWindowController::KNXAboutWindowController(QObject* parent)
    : QObject(parent), m_window(std::make_unique<QWidget>(nullptr, Qt::Dialog)),
      m_ui(std::make_unique<Ui::AboutWindow>()) {
    m_ui->setupUi(m_window.get());
    m_window->setWindowTitle(platform::localized("KNXMenuAbout"));
    // Takes the larger of hint and minimum in each direction: a hint of 500 by 300 gives 500 by
    // 330.
    m_window->setFixedSize(m_window->sizeHint().expandedTo(QSize(460, 330)));
    m_ui->iconLabel->setPixmap(QPixmap::fromImage(platform::imageNamed("app_icon"))
                                   .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_ui->nameLabel->setText(platform::applicationName());
    m_ui->nameLabel->setStyleSheet("font-size: 18px; font-weight: 600;");
    m_ui->versionTextField->setText(
        platform::localized("Version %1").arg(platform::applicationVersion()));
    m_ui->summaryLabel->setText(platform::localized("AboutSummary"));
    const QString page = links::address(links::kProductPage).toString();
    setHyperlinkTitle(m_ui->productPageBtn, page);
    setHyperlinkTitle(m_ui->homePageBtn, page);
    connect(m_ui->productPageBtn, &QAbstractButton::clicked, this,
            &KNXAboutWindowController::openProductPage);
    connect(m_ui->homePageBtn, &QAbstractButton::clicked, this,
            &KNXAboutWindowController::openHomePage);
}

// Defined here because unique_ptr needs the complete Ui::AboutWindow to delete it, and the header
// has just a forward declaration.
KNXAboutWindowController::~KNXAboutWindowController() = default;

void KNXAboutWindowController::showWindow(QObject*) {
    // Shown before it is measured, because frameGeometry includes the title bar and borders only
    // once the window system has framed the window.
    m_window->show();
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = m_window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->raise();
    m_window->activateWindow();
}

void KNXAboutWindowController::openHomePage() {
    links::open(links::address(links::kProductPage), "the product page");
}

void KNXAboutWindowController::openProductPage() {
    links::open(links::address(links::kProductPage), "the product page");
}

void KNXAboutWindowController::setHyperlinkTitle(QAbstractButton* button, const QString& text) {
    button->setText(text);
    QFont font = button->font();
    font.setUnderline(true);
    // pointSizeF is -1 for a font sized in pixels, so 9 is used then; a 10 point font becomes 8.5.
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.85 : 9);
    button->setFont(font);
    button->setStyleSheet(
        "QPushButton { color: rgb(26, 26, 255); border: none; background: transparent; }");
}
