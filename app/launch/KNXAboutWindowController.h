#pragma once
// The About window: the application's icon, name and version, and two link-style buttons that
// both open the product's web page. Centred on its screen at each show.
#include <QObject>

#include <memory>

class QAbstractButton;
class QWidget;
namespace Ui {
class AboutWindow;
}

class KNXAboutWindowController : public QObject {
    Q_OBJECT
public:
    explicit KNXAboutWindowController(QObject* parent = nullptr);
    ~KNXAboutWindowController() override;

    QWidget* window() const { return m_window.get(); }
    Ui::AboutWindow& ui() const { return *m_ui; }

    void showWindow(QObject* sender);
    void openHomePage();
    void openProductPage();
    // A link-looking title: the text underlined in link blue at the small font size.
    static void setHyperlinkTitle(QAbstractButton* button, const QString& text);

private:
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Ui::AboutWindow> m_ui;
};
