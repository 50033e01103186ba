#pragma once
// The process-wide controller pointers, in one place. Each is written once on the GUI thread
// during start-up (before any tool window can open) and only read afterwards, from any thread.
// None is owned here; the objects live for the whole process. A pointer not set yet (a tool
// that is not built) reads as null: callers test it.
class HubInterface;
class KNXEditWindowController;
class QRKRotationWindowController;
class QRKCompressWindowController;
class MultiplexWindowController;
class ClipController;
class MergeController;
class DemultiplexController;
class KNXVideoEditorWndController;

namespace shell {

// The hub (the converter's ConvertController).
HubInterface* gConvertController();
void setConvertController(HubInterface* hub);

KNXEditWindowController* gEditWindowController();
void setEditWindowController(KNXEditWindowController* controller);
QRKRotationWindowController* gRotationWindowController();
void setRotationWindowController(QRKRotationWindowController* controller);
QRKCompressWindowController* gCompressWindowController();
void setCompressWindowController(QRKCompressWindowController* controller);
MultiplexWindowController* gMultiplexWindowController();
void setMultiplexWindowController(MultiplexWindowController* controller);
ClipController* gClipController();
void setClipController(ClipController* controller);
MergeController* gMergeController();
void setMergeController(MergeController* controller);
DemultiplexController* gDemultiplexController();
void setDemultiplexController(DemultiplexController* controller);
KNXVideoEditorWndController* gVideoEditorWndController();
void setVideoEditorWndController(KNXVideoEditorWndController* controller);

} // namespace shell
