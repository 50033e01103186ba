#pragma once
// The launch window's controller: fourteen tiles and the launch buttons, each opening its tool
// through the dispatch table; hover texts in the status line; drops handed to the tools; the
// video and audio pages of launch buttons; the way back from a tool window. Tiles and buttons
// of tags nobody registered are greyed out and take no drops.
#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QMenuBar;
class QRKMainWindow;
class QWidget;
class ToolDispatch;
class LaunchCategoryPages;
class LaunchTileInput;
namespace Ui {
class LaunchWindow;
}

class LaunchWindowController : public QObject {
    Q_OBJECT
public:
    static const char* const kDefaultStatusKey;

    explicit LaunchWindowController(ToolDispatch& table, QObject* parent = nullptr);
    ~LaunchWindowController() override;

    QRKMainWindow* launchWindow() const;
    Ui::LaunchWindow& ui() const { return *m_ui; }
    // The tile (customTag) and the launch button (tag) of a LaunchToolTag; null for other tags.
    QWidget* tile(int tag) const;
    QAbstractButton* button(int tag) const;
    // The tile the tool windows animate against for a function type (null for none).
    QWidget* tileForFunctionType(int functionType) const;
    QString statusText() const;
    bool isShowAudioCategory() const;

    // Puts the shared menu bar under the title bar.
    void setMenuBar(QMenuBar* menuBar);
    // The audio-merge button's action (it has no tag and takes no drops); disabled until set.
    void setAudioMergeAction(std::function<void(QWidget* sender)> action);

    // Function type 0, then the launch window comes forward (centred the first time).
    void showLaunchWindow();
    // Sent by every tool window when it has closed: function type 0 and returnedHome (the hub
    // clears its converter mode flags there). Shows nothing: the close animation brought the
    // launch window back already.
    void closeLaunchWindow();
    // A tool's home button: closes the sender's window, which animates back here.
    static void backHome(QWidget* sender);
    // Title of button in size 13 and colour (red when colour is invalid); null button: nothing.
    static void setButtonColor(QAbstractButton* button, const QColor& colour);
    // The category buttons' action: switch to the page of sender (videoToolsBtn, audeoToolsBtn).
    void selectLaunchCategoryView(QObject* sender);

    // Tile and button events (their clicks, hovers and drops).
    void clickEvent(int tag, QWidget* sender);
    void mouseEnteredEvent(int tag);
    void mouseExitedEvent();
    void dropFiles(int tag, const QStringList& paths, QWidget* sender);
    bool takesDrops(int tag) const;

signals:
    void returnedHome();

private:
    void setUpTexts();
    void collectTilesAndButtons();
    void refreshEnabling();

    ToolDispatch& m_table;
    std::unique_ptr<QRKMainWindow> m_window;
    std::unique_ptr<Ui::LaunchWindow> m_ui;
    std::map<int, QPointer<QWidget>> m_tiles;
    std::map<int, QPointer<QAbstractButton>> m_buttons;
    std::function<void(QWidget*)> m_audioMergeAction;
    LaunchTileInput* m_input = nullptr;
    LaunchCategoryPages* m_pages = nullptr;
    bool m_placed = false; // centred once, at the first show
};
