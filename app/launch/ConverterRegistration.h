#pragma once
// The converter's launch entries over the hub ConvertController (see ConverterTools.h).
class ConvertController;
class LaunchWindowController;
class ToolDispatch;

// Registers tiles 101 and 102 for hub; launch is the window the converter replaces while shown.
void registerConverter(ToolDispatch& table, ConvertController& hub, LaunchWindowController& launch);
