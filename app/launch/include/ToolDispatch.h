#pragma once
// The one table that opens the tools: keyed by LaunchToolTag (101-114), each entry holds the
// tool's function type, the localization keys of its tile title and hover text, and what the
// tool registered: show(sender), drop(paths, sender) and a visibility test. Every tool
// registers itself from start-up; a tag nobody registered keeps its tile and button disabled
// (greyed, no drops) and opens nothing. All calls on the GUI thread.
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>

class QWidget;

struct ToolEntry {
    int functionType = -1; // FunctionType; filled from the fixed table when left at -1
    QString titleKey;      // filled from the fixed table when empty
    QString hoverKey;      // likewise
    // Opens the tool; sender is the tile or button the animation starts from, null for files
    // handed over (no animation).
    std::function<void(QWidget* sender)> show;
    // Hands dropped files to the tool; empty when the tool takes no drops.
    std::function<void(const QStringList& paths, QWidget* sender)> drop;
    // True while the tool's window is visible or minimized; empty reads as false.
    std::function<bool()> isVisible;
    // Brings the visible or minimized window forward without animation (the re-open list);
    // empty: show(nullptr).
    std::function<void()> restore;
};

// The fixed part of a tag: function type and keys, as the tiles show them.
struct ToolInfo {
    int tag;
    int functionType;
    const char* titleKey;
    const char* hoverKey;
};

class ToolDispatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 14> kTags = {101, 102, 103, 104, 105, 106, 107,
                                                  108, 109, 110, 111, 112, 113, 114};

    // The table of the application.
    static ToolDispatch& instance();
    // The fixed row of a tag; null for a tag outside 101-114.
    static const ToolInfo* info(int tag);

    // Registers (or replaces) a tool. Unknown tags and entries without show are refused (logged).
    bool registerTool(int tag, ToolEntry entry);
    // A tool whose window failed to build: its tile stays disabled; the reason is logged.
    void markUnavailable(int tag, const QString& reason);
    void clear();

    bool isRegistered(int tag) const;
    bool acceptsDrops(int tag) const;
    // The registered entry, null when there is none.
    const ToolEntry* entry(int tag) const;

    // Opens the tool of tag; false (and nothing happens) for an unknown or unregistered tag.
    bool show(int tag, QWidget* sender);
    // Hands paths to the tool of tag; false when the tag takes no drops.
    bool drop(int tag, const QStringList& paths, QWidget* sender);

    // Files handed to the running application, by the current function type: each tool's drop
    // with a null sender; the screen recorder (13) drops them; 0 and unknown types go to the
    // media player.
    bool openFiles(int functionType, const QStringList& paths);
    // The tag whose drop takes files handed over while functionType is current; 0 for none.
    static int tagForOpenedFiles(int functionType);
    // Re-open of the application: brings back the first visible or minimized tool window in the
    // fixed order (merge, extraction, multiplexer, converter, trim, rotation, compression,
    // normalizer, player, recorder). False when none is up: the caller shows the launch window.
    bool reopen();

signals:
    void registrationChanged(int tag);

private:
    std::map<int, ToolEntry> m_entries;
};
