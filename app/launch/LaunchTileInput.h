#pragma once
// The launch window's veto on drags: a greyed tile or button, or one whose tool takes no drops
// (the screen recorder), offers no drop operation, so it never shows a drop it would not take.
// Everything else (hover, click, accepting local files) is the tiles' and buttons' own.
#include <QObject>

class LaunchWindowController;

class LaunchTileInput : public QObject {
    Q_OBJECT
public:
    explicit LaunchTileInput(LaunchWindowController& controller);

    // A tile (QRKDropCustomView) or launch button (QRKDropButton) of tag.
    void watch(QWidget* target, int tag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LaunchWindowController& m_controller;
};
