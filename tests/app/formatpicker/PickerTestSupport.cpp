/*
 * Gives the format picker tests an application object and a profile folder of real files to work
 * on. The constructor starts the application, then checks the profile folder; the other members
 * read, rewrite or delete files below that folder and string keys of the settings property list.
 * They ask for the paths again at each call and store none. An ASSERT in a helper here leaves only
 * that helper, so after a failed write the test is marked failed but its body runs on.
 */
#include "PickerTestSupport.h"

#include "KNXCommonMethods.h"
#include "ResourcePath.h"
#include "SettingsPlist.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

// QApplication keeps references to argc and argv, so both are static and last as long as the
// object.
QApplication& pickerApplication() {
    static int argc = 1;
    static char name[] = "formatpicker_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

PickerHome::PickerHome() {
    pickerApplication();
    // EXPECT, because ASSERT returns a value and cannot be compiled in a constructor.
    EXPECT_TRUE(KNXCommonMethods::isLastestVersionProfile());
    EXPECT_TRUE(QFile::exists(profileDir() + "/wizard.ini"));
}

PickerHome::~PickerHome() = default;

QString PickerHome::profileDir() const {
    return ResourcePath::profileDir();
}

QString PickerHome::settingsFile() const {
    return platform::SettingsPlist::standardPath();
}

QString PickerHome::readText(const QString& relativePath) const {
    QFile file(profileDir() + "/" + relativePath);
    // A missing file therefore reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void PickerHome::writeText(const QString& relativePath, const QByteArray& text) const {
    QFile file(profileDir() + "/" + relativePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void PickerHome::remove(const QString& relativePath) const {
    QFile::remove(profileDir() + "/" + relativePath);
}

std::optional<QString> PickerHome::setting(const char* key) const {
    const std::optional<platform::SettingsPlist> settings =
        platform::SettingsPlist::read(settingsFile());
    return settings ? settings->string(key) : std::nullopt;
}

void PickerHome::setSetting(const char* key, const QString& value) const {
    if (!QFile::exists(settingsFile()))
        platform::SettingsPlist::writeEmpty(settingsFile());
    ASSERT_TRUE(
        platform::SettingsPlist::update(settingsFile(), [&](platform::SettingsPlist& settings) {
            settings.setString(key, value);
        }));
}

void PickerHome::addFavouriteGroup() const {
    QByteArray groups = readText("wizard.ini").toUtf8();
    // Does nothing when the text is absent, so a second call would append Group0 twice.
    groups.replace("GroupNum=7", "GroupNum=8");
    groups += "\nGroup0=Favorite\nImage0=Favorite_16.png\n";
    writeText("wizard.ini", groups);
    QDir(profileDir()).mkpath("custom");
    QFile::copy(profileDir() + "/ini/mp4_h264.ini", profileDir() + "/custom/My phone.ini");
    writeText("wizard0.ini",
              "[Group]\nGroupName=favorite\nButtonNum=1\n\n[Button1]\n"
              "Name=My phone\nImage=device_phone.png\nCommand=custom/My phone.ini\n");
}

QStringList buttonNamesIn(const QString& text) {
    QStringList names;
    // The anchors hold at each line, so "Name=My phone" matches and "GroupName=favorite" does not.
    static const QRegularExpression nameLine(QStringLiteral("^Name=(.*)$"),
                                             QRegularExpression::MultilineOption);
    for (auto match = nameLine.globalMatch(text); match.hasNext();)
        names << match.next().captured(1).trimmed();
    return names;
}
