#pragma once
// Mouse and drag handling of the launch tiles and buttons, as one event filter: hover texts,
// clicks, and file drops (only local files, only on enabled tiles whose tool takes drops).
#include <QObject>

class LaunchWindowController;

class LaunchTileInput : public QObject {
    Q_OBJECT
public:
    explicit LaunchTileInput(LaunchWindowController& controller);

    // Tiles get hover, click and drops; buttons drops only (their clicks are their own).
    void watchTile(QWidget* tile, int tag);
    void watchButton(QWidget* button, int tag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LaunchWindowController& m_controller;
};
