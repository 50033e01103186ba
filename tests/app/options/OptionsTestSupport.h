#pragma once
// Shared pieces of the option window tests: the application object, acting on a modal dialog
// once it is up, and a converter task made from a generated clip with an installed profile.
#include "ConversionOption.h"
#include "EncodingTask.h"
#include "MainController.h"
#include "Profile.h"
#include "ScriptedDialogService.h"
#include "TempHome.h"

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace optionstest {

QApplication& application();

// Runs `act` on the first modal dialog of type T to come up (polled from the event loop).
void whenModalShows(const char* className, std::function<void(QWidget*)> act);
template <typename T> void whenModalShows(std::function<void(T*)> act) {
    whenModalShows(T::staticMetaObject.className(),
                   [act](QWidget* modal) { act(static_cast<T*>(modal)); });
}

// A temporary home with the profile folder installed, a scripted dialog service and the engine.
class TaskFixture {
public:
    TaskFixture();
    // A task for `input` (default: the 320x240 clip with sound) with section `quality` of the
    // installed profile `profileFile` (relative to the profile folder, e.g. "ini/mp4_h264.ini").
    std::shared_ptr<EncodingTask> makeTask(const QString& profileFile = "ini/mp4_h264.ini",
                                           const QString& quality = "Standard",
                                           const std::string& input = {});
    // The task's argument vector, one argument a line, with the input path and the output
    // folder replaced by <input> and <output>.
    std::string argumentText(EncodingTask& task) const;

    const Profile& profile() const { return m_profile; }
    platform::ScriptedDialogService& dialogs() { return m_dialogs; }
    MainController& engine() { return m_engine; }
    const std::string& homePath() const { return m_home.path(); }

private:
    fixtures::TempHome m_home;
    platform::ScriptedDialogService m_dialogs;
    platform::ScopedDialogService m_scoped{m_dialogs};
    MainController m_engine;
    Profile m_profile;
    std::string m_input;
};

// `key` of `section` in the ini file at `path`, or "<no file>" / "<absent>".
std::string iniValue(const QString& path, const char* section, const char* key);

// Every file under `folder` with its contents, for "nothing changed" checks.
std::string folderSnapshot(const QString& folder);

} // namespace optionstest
