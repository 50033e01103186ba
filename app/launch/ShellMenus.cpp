/*
 * Creates the application's menu actions once, arranges them in a menu bar and switches the
 * converter's items on and off. The constructor builds each action through make(), which stores it
 * in m_actions together with the tag found by tagOf(). createMenuBar() only places these shared
 * actions, and updateEnabling() changes them in place, so a bar that is already built follows
 * along. Hide, Quit, minimize and zoom are wired here; the other items get no handler in this
 * code.
 */
#include "ShellMenus.h"

#include "Localization.h"
#include "Paths.h"
#include "shell/ItemEnabling.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QWidget>

using platform::localized;

namespace {

// Several items may share a tag: the three Tools items carry 242, so they are enabled and disabled
// together. An item should have one row only, because tagOf() stops at the first match.
struct Row {
    ShellMenus::Item item;
    int tag;
};

// Tags of the converter's items (ItemEnabling.h); the others are always enabled.
constexpr Row kTags[] = {
    {ShellMenus::FileOpen, ItemTagAddFiles},
    {ShellMenus::Delete, ItemTagRemoveSelected},
    {ShellMenus::ClearAll, ItemTagClearAll},
    {ShellMenus::SelectAll, ItemTagSelectAll},
    {ShellMenus::SelectNone, ItemTagSelectNone},
    {ShellMenus::Check, 212},
    {ShellMenus::Uncheck, 213},
    {ShellMenus::CheckAll, 106},
    {ShellMenus::UncheckAll, 107},
    {ShellMenus::ToolsAdvanced, 242},
    {ShellMenus::ToolsExtract, 242},
    {ShellMenus::ToolsMultiplex, 242},
};

// The list of top-level widgets includes hidden ones, and showMinimized() would bring those into
// view, so only visible windows that are not yet minimized are touched.
void minimizeOurWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isWindow() && !window->isMinimized())
            window->showMinimized();
    }
}

} // namespace

ShellMenus::ShellMenus(QObject* parent) : QObject(parent) {
    make(About, "KNXMenuAbout", {});
    make(Preferences, "KNXMenuPreferences", QKeySequence::Preferences);
    make(Hide, "KNXMenuHide", QKeySequence(Qt::CTRL | Qt::Key_H));
    make(Quit, "KNXMenuQuit", QKeySequence::Quit);
    make(GoToVellumo, "GoToVellumo", {});
    make(FileOpen, "KNXMenuFileOpen", QKeySequence::Open);
    make(OpenMediaToPlay, "fileMediaToPlayMenu", {});
    make(Delete, "KNXMenuDelete", QKeySequence::Delete);
    make(ClearAll, "KNXMenuClearAll", {});
    make(SelectAll, "KNXMenuSelectAll", QKeySequence::SelectAll);
    make(SelectNone, "KNXMenuSelectNone", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    make(Check, "KNXMenuCheck", {});
    make(Uncheck, "KNXMenuUncheck", {});
    make(CheckAll, "KNXMenuCheckAll", {});
    make(UncheckAll, "KNXMenUncheckAll", {});
    make(ViewItem, "KNXMenuViewItem", {});
    make(WindowMinimize, "KNXMenuWindowMinimize", QKeySequence(Qt::CTRL | Qt::Key_M));
    make(WindowZoom, "KNXMenuWindowZoom", {});
    make(ToolsAdvanced, "KNXMenuToolsAdvanced", {});
    make(ToolsExtract, "KNXMenuToolsExtract", {});
    make(ToolsMultiplex, "KNXMenuToolsMultiplex", {});
    make(HelpOnline, "KNXMenuHelpOnline", QKeySequence::HelpContents);
    make(HelpAbout, "KNXMenuHelpAbout", {});
    make(HelpForum, "KNXMenuHelpForum", {});
    make(HelpFacebook, "KNXMenuHelpFacebook", {});

    // The media player's item shows only while the player is the current tool.
    action(OpenMediaToPlay)->setVisible(false);
    // From here on action() is used on items made above, so the connections have to follow the
    // make() calls.
    connect(action(Hide), &QAction::triggered, this, &minimizeOurWindows);
    // Queued, so the quit runs from the event loop after the menu's own handling of the click has
    // returned.
    connect(action(Quit), &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // With none of the application's windows active there is nothing to minimize and the click is
    // ignored.
    connect(action(WindowMinimize), &QAction::triggered, this, [] {
        if (QWidget* window = QApplication::activeWindow())
            window->showMinimized();
    });
    // Works as a toggle: a maximized window goes back to its normal size, any other is maximized.
    connect(action(WindowZoom), &QAction::triggered, this, [] {
        if (QWidget* window = QApplication::activeWindow())
            window->isMaximized() ? window->showNormal() : window->showMaximized();
    });
}

// The action is a child of this object, not of a menu, so it outlives any bar that shows it. An
// empty shortcut leaves the item without a key.
QAction* ShellMenus::make(Item item, const char* key, const QKeySequence& shortcut) {
    auto* created = new QAction(localized(QString::fromLatin1(key)), this);
    created->setShortcut(shortcut);
    created->setData(tagOf(item));
    m_actions[item] = created;
    return created;
}

// Gives 212 for Check, for example, and 0 for Quit, which has no row in the table.
int ShellMenus::tagOf(Item item) {
    for (const Row& row : kTags) {
        if (row.item == item)
            return row.tag;
    }
    return 0;
}

// The menus refer to the actions without owning them, so deleting the bar leaves them intact. The
// bar belongs to parent; with a null parent the caller must delete it.
QMenuBar* ShellMenus::createMenuBar(QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    QMenu* app = bar->addMenu(platform::applicationName());
    app->addActions({action(About), action(Preferences)});
    app->addSeparator();
    app->addAction(action(Hide));
    app->addSeparator();
    app->addActions({action(GoToVellumo), action(Quit)});
    // The media item is added even while hidden, so making it visible later needs no rebuilding of
    // the menu.
    bar->addMenu(localized("KNXMenuFile"))->addActions({action(FileOpen), action(OpenMediaToPlay)});
    QMenu* edit = bar->addMenu(localized("KNXMenuEdit"));
    edit->addActions({action(Delete), action(ClearAll), action(SelectAll), action(SelectNone)});
    edit->addSeparator();
    edit->addActions({action(Check), action(Uncheck), action(CheckAll), action(UncheckAll)});
    bar->addMenu(localized("KNXMenuViewItemTitle"))->addAction(action(ViewItem));
    bar->addMenu(localized("KNXMenuWindowItemTitle"))
        ->addActions({action(WindowMinimize), action(WindowZoom)});
    bar->addMenu(localized("KNXMenuToolsItemTitle"))
        ->addActions({action(ToolsAdvanced), action(ToolsExtract), action(ToolsMultiplex)});
    bar->addMenu(localized("KNXMenuHelpItemTitle"))
        ->addActions(
            {action(HelpOnline), action(HelpAbout), action(HelpForum), action(HelpFacebook)});
    return bar;
}

// Items without a row are never touched and keep their enabled state. Nothing here watches the
// state, so the caller must call this again after each change.
void ShellMenus::updateEnabling(const ItemState& state) {
    for (const Row& row : kTags)
        action(row.item)->setEnabled(isItemEnabled(row.tag, state));
}
