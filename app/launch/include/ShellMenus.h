#pragma once
// The menu bar of the launch and converter windows, built from one set of actions, so an
// action's enabled state and shortcut are the same in both. Items carry the converter's item
// tags and follow its enabling rules (isItemEnabled) as the run state changes. "Hide" minimizes
// the application's windows; X11 has no counterpart of hiding the other applications or showing
// them all again, so those two items are left out.
#include <QList>
#include <QObject>

#include <map>

class QAction;
class QMenuBar;
class QWidget;
struct ItemState;

class ShellMenus : public QObject {
    Q_OBJECT
public:
    enum Item {
        About,
        Preferences,
        Hide,
        Quit,
        GoToVellumo,
        FileOpen,
        OpenMediaToPlay,
        Delete,
        ClearAll,
        SelectAll,
        SelectNone,
        Check,
        Uncheck,
        CheckAll,
        UncheckAll,
        ViewItem,
        WindowMinimize,
        WindowZoom,
        ToolsAdvanced,
        ToolsExtract,
        ToolsMultiplex,
        HelpOnline,
        HelpAbout,
        HelpForum,
        HelpFacebook,
    };

    explicit ShellMenus(QObject* parent = nullptr);

    QAction* action(Item item) const { return m_actions.at(item); }
    // The item tag of an action (0: always enabled).
    static int tagOf(Item item);
    // A menu bar over the shared actions, for one window.
    QMenuBar* createMenuBar(QWidget* parent);
    // Enables every tagged action by the converter's rules.
    void updateEnabling(const ItemState& state);

private:
    QAction* make(Item item, const char* key, const QKeySequence& shortcut);

    std::map<Item, QAction*> m_actions;
};
