#pragma once
// The hub: one object for the whole process, and the converter's face. It owns the engine
// facade and the per-concern classes and forwards to them: the task list model, the intake of
// files, run control, the output folder and the converter window. Tools reach it through
// HubInterface (gConvertController()). GUI thread only.
#include "KNXFormatViewController.h"
#include "shell/HubInterface.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>

class ConvertTaskListModel;
class ConverterWindow;
class DestinationFolder;
class EncodingTask;
class MainController;
class MediaPropertyConcern;
class OptionsConcern;
class RunControl;
class TaskIntake;
struct ItemState;

class ConvertController : public QObject,
                          public HubInterface,
                          public KNXFormatViewControllerDelegate {
    Q_OBJECT
public:
    explicit ConvertController(QObject* parent = nullptr);
    ~ConvertController() override;

    // The start-up routine: settings, output folder, project folder, log, the player's event
    // thread, the font cache. Runs once; later calls do nothing. Returns 0.
    int run();
    // The font cache built by the first start-up (invalid before it).
    static std::shared_future<bool> fontCache();

    // HubInterface.
    QString destinationFolder() const override;
    void setDestinationFolder(const QString& folder) override;
    bool SelectDestination(QWidget* sender) override;
    void OpenDestination() override;
    void closeLaunchWindow() override;
    void backHome() override;
    int currentFunctionType() const override { return m_currentFunctionType; }
    void setCurrentFunctionType(int functionType) override;
    bool isRunning() const override;

    // The launch window's services (its tiles, buttons and the documents handed over).
    void showVideoConvertWindow(QObject* sender);
    void showAudioConvertWindow(QObject* sender);
    void showConvertWindow();
    void hideConvertWindow();
    // The launch window's hooks, set once it exists.
    void setLaunchWindowHooks(std::function<void()> close, std::function<void()> home);

    // Task list (all refused during a run).
    void AddInputVideo();                                 // open panel, then addFiles
    void addFiles(const QStringList& paths);              // every path that is not a folder
    void addFilesWithoutFilter(const QStringList& paths); // only the accepted extensions
    void addOneFile(const QString& path);
    // A document handed over by the desktop or a second launch; false (and a message) while
    // a run is going on.
    bool openFile(const QStringList& paths);
    void DeleteInputVideos();
    void ClearAllInputVideos();
    void changeCurrentItemAudioTrack(int row, int index);
    void changeCurrentItemSubtitleTrack(int row, int index);
    void updateSelectItemQuality(int row, const QString& quality);
    // A profile chosen from a profile pop-up (its INI path, name, icon): for the row's task, or
    // after the apply-to-all question for every task.
    void changeCurrentItemProfile(int row, const QString& iniFile, const QString& name,
                                  const QString& iconName);
    void chooseOutputProfile(int row, const QString& iniFile, const QString& name,
                             const QString& iconName);
    void SelectAll();
    void SelectNone();
    void CheckAll();
    void UnCheckAll();
    void CheckSelected();
    void UncheckSelected();
    void ApplyProfileToAllItems();
    void applyCurrentSettingsToAllTasks(const EncodingTask& reference);
    void updateOutputFileName();
    std::shared_ptr<EncodingTask> getSelectEncodingTask() const;
    // 0 video, 1 audio conversion: the accepted extensions and the picker's view type.
    int currentFormatViewType() const { return m_currentFormatViewType; }
    void setCurrentFormatViewType(int type);

    // Run control.
    void StartConvert();
    void PauseConvert();
    void StopConvert();
    // Timeline projects: the edit button opens the selected .ktpj in the timeline editor (which
    // attaches here); after the editor saved it for conversion its information is read again.
    void showVideoEditorWindow();
    void setVideoEditorHook(std::function<void(const QString& projectPath)> hook) {
        m_videoEditorHook = std::move(hook);
    }
    bool hasVideoEditor() const { return bool(m_videoEditorHook); }
    void updateTaskInfo();
    // A double click in the list: the media player attaches here.
    void playSelectedFile();
    void setPlayHook(std::function<void(EncodingTask*)> hook) { m_playHook = std::move(hook); }
    // The options button: the options dialog for the selected task.
    void OptionsSettings();
    // The context menu's media information: the properties of the selected task's file,
    // probed off the GUI thread, in a window centred over the converter.
    void ShowMediaProperty();
    void CloseMediaProperty();
    // Quits; a run is stopped cleanly first (after asking).
    void QuitApp();
    // The converter window is closing: true when it may (a run was stopped after asking);
    // the list is then cleared.
    bool windowShouldClose();

    // The run state for the enabling of buttons and menu items.
    ItemState itemState() const;

    // KNXFormatViewControllerDelegate: the user picked a format; every task takes it.
    void refreshOutputQualities(const QStringList& qualities, const QImage& profileImage) override;

    MainController& mainController() { return *m_engine; }
    ConvertTaskListModel& taskList() { return *m_list; }
    TaskIntake& intake() { return *m_intake; }
    RunControl& runControl() { return *m_run; }
    DestinationFolder& destination() { return *m_destination; }
    // The format picker and the converter window are made at their first use (the launch
    // window comes up without them); prepareWindow makes both ahead of that.
    KNXFormatViewController& formatPicker();
    ConverterWindow& window();
    void prepareWindow();
    // Called with the converter window once it is made (at once when it already is).
    void setWindowMadeHook(std::function<void(ConverterWindow&)> hook);
    OptionsConcern& options() { return *m_options; }

signals:
    // Buttons and menu items follow the run state and the list.
    void itemStateChanged();

private:
    TaskIntake* makeIntake();
    QWidget* windowWidget() const;

    std::unique_ptr<MainController> m_engine;
    std::unique_ptr<ConvertTaskListModel> m_list;
    std::unique_ptr<DestinationFolder> m_destination;
    std::unique_ptr<KNXFormatViewController> m_formatPicker;
    std::unique_ptr<TaskIntake> m_intake;
    std::unique_ptr<RunControl> m_run;
    std::unique_ptr<OptionsConcern> m_options;
    std::unique_ptr<MediaPropertyConcern> m_properties; // made at first use
    std::unique_ptr<ConverterWindow> m_window;
    bool m_started = false;
    int m_currentFunctionType = 0;
    int m_currentFormatViewType = 0;
    std::function<void()> m_closeLaunchWindow;
    std::function<void()> m_backHome;
    std::function<void(EncodingTask*)> m_playHook;
    std::function<void(ConverterWindow&)> m_windowMade;
    std::function<void(const QString&)> m_videoEditorHook;
};
