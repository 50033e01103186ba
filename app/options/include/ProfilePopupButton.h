#pragma once
// The profile pop-up: a button whose menu lists the profiles of the wizard files as groups
// (with sub-menus), with the current profile as item 0. Choosing a profile makes it item 0,
// remembers it in the settings file and reports it, so the hub can tell the merge window.
#include "KNXProfileMenuRepresentedObj.h"

#include <QPushButton>

class QAction;
class QMenu;

class ProfilePopupButton : public QPushButton {
    Q_OBJECT
public:
    explicit ProfilePopupButton(QWidget* parent = nullptr);

    // The profile folder and settings file of the current data folder.
    void initSettings();
    // Rebuilds the menu from the wizard files: before the pop-up is first shown and after each
    // custom profile was saved. A missing "wizard.ini" or GroupNum is told to the user and
    // leaves the pop-up empty.
    void initPopupMenu();
    // Puts the remembered profile into item 0 without rebuilding the menu.
    void setCurrentProfile();

    QMenu* popupMenu() const { return m_menu; }
    // Item 0's profile.
    KNXProfileMenuRepresentedObj currentProfile() const;
    QString profileFolder() const { return m_strprofilePath; }

    // The action of every profile item.
    void SelectOutputProfile(QAction* item);

protected:
    // Builds the menu before the pop-up is first shown.
    void showEvent(QShowEvent* event) override;

signals:
    // A profile was chosen (the hub passes it to the merge window's setProfileQuality).
    void profileChosen(const KNXProfileMenuRepresentedObj& profile);

private:
    void setItemZero(const KNXProfileMenuRepresentedObj& profile, const QIcon& icon);

    QMenu* m_menu = nullptr;
    QAction* m_itemZero = nullptr;
    bool m_built = false;
    QString m_applicationConfigFile;
    QString m_strprofilePath;
};

#include <QComboBox>

// The quality pop-up: the section names (qualities) of one profile INI file, at most 10.
class QualityPopupButton : public QComboBox {
    Q_OBJECT
public:
    explicit QualityPopupButton(QWidget* parent = nullptr);
    void initOutputQualities(const QString& iniPath);
};
