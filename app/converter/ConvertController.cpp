/*
 * Ties the converter together: it owns the engine, task list, destination, intake and run control,
 * and passes user commands to them. The window, format picker and media properties are built on
 * first use, so code that only wants to look at the window goes through windowWidget(), which may
 * return null. Changes in the list, its selection or the run state come together in
 * itemStateChanged, from which the window refreshes its buttons. Closing or quitting during a run
 * first stops the run and finishes later in a callback.
 */
#include "ConvertController.h"

#include "ConvertTaskListModel.h"
#include "ConverterWindow.h"
#include "DestinationFolder.h"
#include "DialogService.h"
#include "EncodingTask.h"
#include "FormatChoice.h"
#include "Localization.h"
#include "Log.h"
#include "MainController.h"
#include "MediaPropertyConcern.h"
#include "NSOptionsWindow.h"
#include "OptionsConcern.h"
#include "RunControl.h"
#include "TaskIntake.h"
#include "shell/GlobalControllers.h"
#include "shell/ItemEnabling.h"
#include "shell/ToolTypes.h"

#include <QApplication>
#include <QWidget>

using platform::localized;

ConvertController::ConvertController(QObject* parent)
    : QObject(parent), m_engine(std::make_unique<MainController>()),
      m_list(std::make_unique<ConvertTaskListModel>()),
      m_destination(std::make_unique<DestinationFolder>()) {
    m_intake.reset(makeIntake());
    m_run = std::make_unique<RunControl>(*m_engine, *m_list, *m_destination);
    m_options = std::make_unique<OptionsConcern>();
    // An options change touches both the task's row and the output names, which are worked out for
    // the whole list.
    connect(m_options.get(), &OptionsConcern::taskOptionsChanged, this, [this](EncodingTask* task) {
        m_list->taskChanged(task);
        updateOutputFileName();
    });
    connect(m_list.get(), &ConvertTaskListModel::countChanged, this,
            &ConvertController::itemStateChanged);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ConvertController::itemStateChanged);
    connect(m_run.get(), &RunControl::stateChanged, this, &ConvertController::itemStateChanged);
    connect(m_destination.get(), &DestinationFolder::folderChanged, this,
            [this] { updateOutputFileName(); });
}

ConvertController::~ConvertController() {
    // Unregisters only itself: another hub may have been registered since, and that one must stay.
    if (shell::gConvertController() == this)
        shell::setConvertController(nullptr);
    // The font cache's worker writes the user defaults when it ends: it must not outlive the
    // start-up that began it (the process, or a test's home folder, goes next).
    if (const std::shared_future<bool> cache = fontCache(); cache.valid())
        cache.wait();
    // The window and the intake go first: they refer to the list and the engine.
    m_window.reset();
    m_intake.reset();
    m_run.reset();
    m_options.reset();
    m_properties.reset();
}

// The provider handed to the intake builds its FormatChoice on the first call, so constructing the
// hub does not build the format picker. The shared_ptr makes the lambda copyable, as std::function
// requires, and all copies share the one choice.
TaskIntake* ConvertController::makeIntake() {
    auto choice = std::make_shared<std::unique_ptr<FormatChoice>>();
    return new TaskIntake(*m_engine, *m_list, [this, choice] {
        if (!*choice)
            *choice = std::make_unique<FormatChoice>(formatPicker());
        FormatChoice& made = **choice;
        // The two addresses point into the FormatChoice kept by the lambda's shared state, so they
        // stay valid as long as the provider lives. The folder is read afresh on each call.
        return TaskIntake::Choice{&made.profile(), &made.option(), m_destination->folder()};
    });
}

// Window, intake and task operations all get this one picker, so a profile picked in the window is
// the one new tasks receive.
KNXFormatViewController& ConvertController::formatPicker() {
    if (!m_formatPicker) {
        m_formatPicker = std::make_unique<KNXFormatViewController>();
        m_formatPicker->setDelegate(this);
    }
    return *m_formatPicker;
}

// m_window is still null while the ConverterWindow constructor runs, so windowWidget() returns
// null to anything called from there. The hook runs after the assignment and can call window()
// without building a second one.
ConverterWindow& ConvertController::window() {
    if (!m_window) {
        m_window = std::make_unique<ConverterWindow>(*this);
        // A new custom profile joins the favourites of every profile pop-up.
        connect(m_options.get(), &OptionsConcern::customProfileSaved, m_window.get(),
                &ConverterWindow::rebuildProfilePopups);
        if (m_windowMade)
            m_windowMade(*m_window);
    }
    return *m_window;
}

// Runs the hook at once if the window already exists, so it may be set before or after the window
// is made.
void ConvertController::setWindowMadeHook(std::function<void(ConverterWindow&)> hook) {
    m_windowMade = std::move(hook);
    if (m_window && m_windowMade)
        m_windowMade(*m_window);
}

void ConvertController::prepareWindow() {
    window();
}

// Never creates the window; callers use the result as a dialog parent or test it for null.
QWidget* ConvertController::windowWidget() const {
    return m_window ? m_window->widget() : nullptr;
}

QString ConvertController::destinationFolder() const {
    return m_destination->folder();
}

void ConvertController::setDestinationFolder(const QString& folder) {
    m_destination->setFolder(folder);
}

bool ConvertController::SelectDestination(QWidget* sender) {
    return m_destination->select(sender ? sender : windowWidget());
}

void ConvertController::OpenDestination() {
    m_destination->open();
}

// With several rows selected, the topmost one is shown; with none, nothing happens.
void ConvertController::ShowMediaProperty() {
    const std::shared_ptr<EncodingTask> task = getSelectEncodingTask();
    if (!task)
        return;
    if (!m_properties)
        m_properties = std::make_unique<MediaPropertyConcern>();
    m_properties->ShowMediaProperty(task->fullName(), m_window ? m_window->widget() : nullptr);
}

void ConvertController::CloseMediaProperty() {
    if (m_properties)
        m_properties->CloseMediaProperty();
}

void ConvertController::closeLaunchWindow() {
    if (m_closeLaunchWindow)
        m_closeLaunchWindow();
}

void ConvertController::backHome() {
    if (m_backHome)
        m_backHome();
}

void ConvertController::setLaunchWindowHooks(std::function<void()> close,
                                             std::function<void()> home) {
    m_closeLaunchWindow = std::move(close);
    m_backHome = std::move(home);
}

void ConvertController::setCurrentFunctionType(int functionType) {
    m_currentFunctionType = functionType;
}

bool ConvertController::isRunning() const {
    return m_run->isRunning();
}

// The callers here pass 0 for video and 1 for audio. The value is also kept because the open
// panel's extensions and the filter on dropped files depend on it.
void ConvertController::setCurrentFormatViewType(int type) {
    m_currentFormatViewType = type;
    formatPicker().setFormatViewType(type);
}

// Both types are set before the window appears, so it opens with the matching picker.
void ConvertController::showVideoConvertWindow(QObject*) {
    setCurrentFunctionType(FunctionTypeVideoConverter);
    setCurrentFormatViewType(0);
    closeLaunchWindow();
    showConvertWindow();
}

void ConvertController::showAudioConvertWindow(QObject*) {
    setCurrentFunctionType(FunctionTypeAudioConverter);
    setCurrentFormatViewType(1);
    closeLaunchWindow();
    showConvertWindow();
}

void ConvertController::showConvertWindow() {
    window().show();
}

void ConvertController::hideConvertWindow() {
    if (QWidget* widget = windowWidget())
        widget->hide();
}

// The convert button sends this same call whether it reads Convert, Stop or Resume; RunControl
// tells the cases apart.
void ConvertController::StartConvert() {
    m_run->StartConvert(windowWidget());
}

void ConvertController::PauseConvert() {
    m_run->PauseConvert();
}

void ConvertController::StopConvert() {
    m_run->StopConvert();
}

void ConvertController::playSelectedFile() {
    // The local shared_ptr keeps the task alive while the hook works with the bare pointer.
    if (const auto task = getSelectEncodingTask(); task && m_playHook)
        m_playHook(task.get());
}

void ConvertController::OptionsSettings() {
    // The task pointer is null when no row is selected. The temporary shared_ptr lives until the
    // whole call has returned.
    if (!isRunning())
        m_options->OptionsSettings(getSelectEncodingTask().get(), windowWidget());
}

ItemState ConvertController::itemState() const {
    return ItemState{m_run->isRunning(), m_run->isPaused(), m_list->rowCount(),
                     int(m_list->selectedRows().size())};
}

// When StopConvert returns false during a run, the application stays open.
void ConvertController::QuitApp() {
    platform::logVerbose("ConvertController:QuitApp");
    if (!isRunning()) {
        QApplication::quit();
        return;
    }
    if (!m_run->StopConvert())
        return;
    // Quit once the job in progress has finalized its file.
    m_run->stopThen([] { QApplication::quit(); });
}

// Returns whether the window may close now. During a run the answer is false, and the callback
// closes the window again later; that second close comes back here with no run in progress and
// takes the lower path.
bool ConvertController::windowShouldClose() {
    if (isRunning()) {
        if (!m_run->StopConvert())
            return false;
        m_run->stopThen([this] {
            // Has an effect only because the run is over by now: clearing is refused while
            // isRunning() holds.
            ClearAllInputVideos();
            m_window->widget()->close();
        });
        return false; // closed once the run has ended
    }
    ClearAllInputVideos();
    closeLaunchWindow();
    return true;
}
