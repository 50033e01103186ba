// The restarted half of the custom-profile round trip, run by CustomProfileRestartTest as a
// second process over the same temporary home (one process can make only one application
// object, and a fresh process proves that nothing but the files carries the profiles over).
//
//   options_restart_half list
//       prints the favourite group's items and item 0 of the profile pop-up, and the
//       apply-to-all switch
//   options_restart_half convert NAME INPUT OUTPUT_FOLDER
//       chooses NAME in the pop-up's favourite group, converts INPUT with that profile's first
//       quality through the engine's runner and prints the output path and the task's status
#include "ConversionOption.h"
#include "EncodingTask.h"
#include "FfmpegThreadDelegate.h"
#include "MainController.h"
#include "Profile.h"
#include "ProfilePopupButton.h"
#include "UserDefaults.h"
#include "libini.h"

#include <QApplication>
#include <QMenu>

#include <iostream>
#include <memory>

namespace {

class QuietDelegate : public FfmpegThreadDelegate {
public:
    void sendFileToiTunes(const QString&) override {}
    void addFileToDVDMpegList(const QString&) override {}
    void conversionEnd() override {}
};

int goOn(int, int, int, const char*, void*, double) {
    return 0;
}

QMenu* favourites(const ProfilePopupButton& popup) {
    for (QAction* action : popup.popupMenu()->actions()) {
        if (action->menu() && action->text() == QLatin1String("Favorite"))
            return action->menu();
    }
    return nullptr;
}

int list(const ProfilePopupButton& popup) {
    if (QMenu* menu = favourites(popup)) {
        for (const QAction* item : menu->actions())
            std::cout << "favourite=" << item->text().toStdString() << "\n";
    }
    std::cout << "itemZero=" << popup.currentProfile().m_nsstrName.toStdString() << "\n";
    std::cout << "applyToAll=" << platform::UserDefaults::standard().applySettingsToAllFiles()
              << "\n";
    return 0;
}

int convert(ProfilePopupButton& popup, const QString& name, const QString& input,
            const QString& outputFolder) {
    QMenu* menu = favourites(popup);
    QAction* chosen = nullptr;
    for (QAction* item : menu ? menu->actions() : QList<QAction*>())
        chosen = item->text() == name ? item : chosen;
    if (!chosen) {
        std::cerr << "no favourite named " << name.toStdString() << "\n";
        return 2;
    }
    chosen->trigger();
    const QString iniPath = popup.currentProfile().m_nsstrCommand;
    char sections[kIniMaxSections][kIniSectionNameSize] = {};
    if (GetAllSetions(iniPath.toUtf8().constData(), sections) < 1) {
        std::cerr << "no quality in " << iniPath.toStdString() << "\n";
        return 2;
    }
    ConversionOption option{};
    LoadConversionOption(sections[0], &option, iniPath.toUtf8().constData());
    Profile profile;
    profile.setIniFile(iniPath);
    profile.setQuality(QString::fromUtf8(sections[0]));
    profile.setProfileName(name);
    MainController engine;
    auto task = std::make_shared<EncodingTask>();
    if (engine.createConvertTask(*task, input, profile, option, outputFolder) != 0)
        return 3;
    QuietDelegate delegate;
    if (!engine.startEncodingTasks({task}, &goOn, &delegate) ||
        !engine.runningThread()->wait(120000))
        return 4;
    std::cout << "output=" << task->outputName().toStdString() << "\n";
    std::cout << "status=" << task->status().toStdString() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    ProfilePopupButton popup;
    popup.initPopupMenu();
    if (args.value(1) == QLatin1String("list"))
        return list(popup);
    if (args.value(1) == QLatin1String("convert") && args.size() == 5)
        return convert(popup, args[2], args[3], args[4]);
    std::cerr << "usage: options_restart_half list | convert NAME INPUT OUTPUT_FOLDER\n";
    return 2;
}
