#pragma once
// Which menu items and toolbar items of the converter are enabled, by item tag and run state.
// One pure function for the menu bar, the toolbar and the converter's context menu; the tags are
// listed in docs/architecture.md ("Item tags").

struct ItemState {
    bool running = false;
    bool paused = false;
    int taskCount = 0;
    int selectionCount = 0;
};

// Toolbar items carry tags 1 to 12, menu items 100 and up; a tag not listed is always enabled.
bool isItemEnabled(int tag, const ItemState& state);

// The menu tags the converter's own items use.
enum ConverterItemTag : int {
    ItemTagAddFiles = 200,
    ItemTagRemoveSelected = 201,
    ItemTagClearAll = 202,
    ItemTagConvert = 203,
    ItemTagPause = 204,
    ItemTagStop = 205,
    ItemTagOptions = 206,
    ItemTagSelectAll = 210,
    ItemTagSelectNone = 211,
    ItemTagMediaInfo = 212,
    ItemTagOpenDestination = 240,
    ItemTagChooseDestination = 241,
};
