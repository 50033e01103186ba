#pragma once
// The hub's link and About actions: the About window, the product page, the forum, the social
// page, the two sibling products' store pages (the editor's by the locale's store region), and
// the six actions that do nothing.
#include <QLocale>
#include <QObject>

class KNXAboutWindowController;

class ShellLinks : public QObject {
    Q_OBJECT
public:
    explicit ShellLinks(KNXAboutWindowController& about, QObject* parent = nullptr);

    void showAboutWindow();
    void OpenHelpURL();
    void OpenForum();
    void OpenFacebook();
    void getKny();
    // Nothing opens for a locale outside the store regions.
    void GotoVellumoPro(const QLocale& locale = QLocale());

    void downloadAnyVideo() {}
    void launchKNY() {}
    void OpenForumURL() {}
    void OpenFaceBookURL() {}
    void OpenTwitterURL() {}
    void OpenInstagramURL() {}

private:
    KNXAboutWindowController& m_about;
};
