/*
 * Provides what the option window tests run on: one application object, watchers that act on a
 * modal dialog from inside its event loop, and a task made from a profile file. A test creates a
 * TaskFixture, calls makeTask, sets up whenModalShows and only then makes the call that blocks on
 * the dialog. The remaining functions turn arguments, ini values and folders into text that can be
 * compared.
 */
#include "OptionsTestSupport.h"

#include "Conversion.h"
#include "Fixtures.h"
#include "IniFile.h"
#include "KNXCommonMethods.h"
#include "ResourcePath.h"

#include <QDirIterator>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace optionstest {

QApplication& application() {
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "options_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: QTest's input devices are children of the application and would be
    // torn down after the GUI library at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Looks every 5 ms. The class name must match exactly, which is what makes the template's
// static_cast valid. If no such dialog appears, `act` never runs, so callers have to check that it
// did.
void whenModalShows(const char* className, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(&application());
    const QByteArray wanted(className);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, wanted] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && wanted == modal->metaObject()->className()) {
            // Stopped before `act`, which may open another event loop where the timer would fire
            // again. It is deleted later because its own signal is still being handled.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(5);
}

TaskFixture::TaskFixture() {
    application();
    EXPECT_TRUE(KNXCommonMethods::isLastestVersionProfile());
}

std::shared_ptr<EncodingTask> TaskFixture::makeTask(const QString& profileFile,
                                                    const QString& quality,
                                                    const std::string& input) {
    // Remembered so that argumentText can recognise the input path.
    m_input = input.empty() ? fixtures::videoWithAudio(1.0) : input;
    const QString iniPath = ResourcePath::profileDir() + "/" + profileFile;
    ConversionOption option{};
    EXPECT_TRUE(
        LoadConversionOption(quality.toUtf8().constData(), &option, iniPath.toUtf8().constData()));
    std::snprintf(option.ProfileIcon, sizeof option.ProfileIcon, "%s", "format_mp4.png");
    const QStringList qualities = profileQualities(iniPath);
    m_profile.setIniFile(iniPath);
    m_profile.setQuality(quality);
    m_profile.setProfileName(QString::fromUtf8(option.FormatName));
    m_profile.setQualityArray(qualities);
    m_profile.setStrProfileIcon("format_mp4.png");

    auto task = std::make_shared<EncodingTask>();
    EXPECT_EQ(m_engine.createConvertTask(*task, QString::fromStdString(m_input), m_profile, option,
                                         QString::fromStdString(m_home.path())),
              0);
    return task;
}

std::string TaskFixture::argumentText(EncodingTask& task) const {
    std::string text;
    for (std::string argument : Conversion::argumentsForTask(task)) {
        // Temporary paths change from run to run. With the home folder /tmp/h, /tmp/h/a.mp4
        // becomes <output>/a.mp4. The input is tested first, in case it lies in that folder too.
        if (argument == m_input)
            argument = "<input>";
        else if (argument.rfind(m_home.path(), 0) == 0)
            argument = "<output>" + argument.substr(m_home.path().size());
        text += argument + "\n";
    }
    return text;
}

std::string folderSnapshot(const QString& folder) {
    std::string snapshot;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    // QDirIterator promises no order, so unsorted snapshots of the same folder could differ.
    paths.sort();
    for (const QString& path : paths) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        snapshot += path.toStdString() + "\n" + file.readAll().toStdString() + "\n";
    }
    return snapshot;
}

std::string iniValue(const QString& path, const char* section, const char* key) {
    const auto file = ini::IniFile::load(path.toStdString());
    if (!file)
        return "<no file>";
    const auto value = file->value(section, key);
    // Keeps a missing key apart from one with an empty value.
    return value ? std::string(*value) : "<absent>";
}

} // namespace optionstest
