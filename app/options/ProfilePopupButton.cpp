/*
 * A push button whose menu offers the output profiles, plus a combo box listing the qualities of
 * one profile file. The menu is built from the profile folder when the button is first shown. Its
 * top item carries the current profile as data, and the button face mirrors it. Choosing an entry
 * copies it to that item, emits profileChosen and then records the choice for later.
 */
#include "ProfilePopupButton.h"

#include "DialogService.h"
#include "ImageLookup.h"
#include "KNXCommonMethods.h"
#include "Localization.h"
#include "Profile.h"
#include "ResourcePath.h"
#include "WizardMenu.h"

#include <QMenu>
#include <QPixmap>

namespace {

// An empty name or an image that cannot be found gives an empty icon, so the entry shows its text
// alone.
QIcon iconNamed(const QString& name) {
    const QImage image = name.isEmpty() ? QImage() : platform::imageNamed(name);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

void addEntries(QMenu& menu, const std::vector<options::ProfileMenuEntry>& entries,
                ProfilePopupButton* owner) {
    using Kind = options::ProfileMenuEntry::Kind;
    for (const options::ProfileMenuEntry& entry : entries) {
        switch (entry.kind) {
        case Kind::Separator:
            menu.addSeparator();
            break;
        case Kind::Group:
        case Kind::SubMenu: {
            QMenu* sub = menu.addMenu(iconNamed(entry.image), entry.title);
            // Recursion follows the nesting of the entries; the same owner is passed down, so a
            // profile at any depth reports to the one button.
            addEntries(*sub, entry.children, owner);
            break;
        }
        case Kind::Profile: {
            QAction* item = menu.addAction(iconNamed(entry.image), entry.title);
            // The profile object travels in the action's data, where SelectOutputProfile picks it
            // up.
            item->setData(QVariant::fromValue(entry.object));
            QObject::connect(item, &QAction::triggered, owner,
                             [owner, item] { owner->SelectOutputProfile(item); });
            break;
        }
        }
    }
}

} // namespace

ProfilePopupButton::ProfilePopupButton(QWidget* parent) : QPushButton(parent) {
    m_menu = new QMenu(this);
    setMenu(m_menu);
    initSettings();
}

void ProfilePopupButton::initSettings() {
    m_applicationConfigFile = KNXCommonMethods::applicationConfigureFile();
    m_strprofilePath = ResourcePath::profileDir();
}

void ProfilePopupButton::showEvent(QShowEvent* event) {
    if (!m_built)
        initPopupMenu();
    QPushButton::showEvent(event);
}

void ProfilePopupButton::initPopupMenu() {
    // Set before reading, so a failed read is not repeated, with its alert, each time the button
    // is shown. Another attempt takes a direct call.
    m_built = true;
    m_menu->clear();
    // clear() deletes the menu's own actions, so the old pointer must not survive it.
    m_itemZero = nullptr;
    initSettings();
    const auto groups = options::readWizardMenu(m_strprofilePath);
    if (!groups) {
        platform::dialogService().runAlert(
            {platform::localized(QStringLiteral("Alert")),
             platform::localized(QStringLiteral("Group number of profile read error.")),
             {platform::localized(QStringLiteral("OK")),
              platform::localized(QStringLiteral("Cancel"))},
             platform::AlertStyle::Warning});
        setText({});
        setIcon({});
        return;
    }
    // Added before the profiles to stay on top. It has no triggered connection, so picking it
    // changes nothing.
    m_itemZero = m_menu->addAction(QString());
    setCurrentProfile();
    addEntries(*m_menu, *groups, this);
}

void ProfilePopupButton::setCurrentProfile() {
    const KNXProfileMenuRepresentedObj current =
        options::currentProfileObject(m_strprofilePath, m_applicationConfigFile);
    setItemZero(current, iconNamed(current.m_nsstrImage));
}

void ProfilePopupButton::setItemZero(const KNXProfileMenuRepresentedObj& profile,
                                     const QIcon& icon) {
    // Before the menu is built, or after a failed read, there is no top item and the button face
    // stays as it is.
    if (!m_itemZero)
        return;
    m_itemZero->setText(profile.m_nsstrName);
    m_itemZero->setIcon(icon);
    m_itemZero->setData(QVariant::fromValue(profile));
    setText(profile.m_nsstrName);
    setIcon(icon);
}

// Reads the top item's data, the one place the current choice is held; without that item the
// result is a default object.
KNXProfileMenuRepresentedObj ProfilePopupButton::currentProfile() const {
    return m_itemZero ? m_itemZero->data().value<KNXProfileMenuRepresentedObj>()
                      : KNXProfileMenuRepresentedObj{};
}

void ProfilePopupButton::SelectOutputProfile(QAction* item) {
    if (!item || item == m_itemZero)
        return;
    const auto chosen = item->data().value<KNXProfileMenuRepresentedObj>();
    // Done before the signal, so a directly connected slot that calls currentProfile() gets the
    // new choice.
    setItemZero(chosen, item->icon());
    emit profileChosen(chosen);
    // Not remembered when the settings file cannot be read.
    options::rememberProfile(chosen, m_strprofilePath, m_applicationConfigFile);
}

QualityPopupButton::QualityPopupButton(QWidget* parent) : QComboBox(parent) {}

void QualityPopupButton::initOutputQualities(const QString& iniPath) {
    // Without this, a second call would append to the previous profile's qualities.
    clear();
    addItems(profileQualities(iniPath));
}
