/*
 * Keeps one atomic pointer per controller, hidden in an unnamed namespace, so that the getter and
 * setter pairs are the sole way to reach them. A setter publishes an address and its getter hands
 * back the latest one stored. The pointers are constant-initialised, so even a getter called from
 * another static initialiser reads null and not an indeterminate value.
 */
#include "shell/GlobalControllers.h"

#include <atomic>

namespace shell {

namespace {

// Atomic so that a worker reading a pointer after start-up sees the GUI thread's write.
std::atomic<HubInterface*> gHub{nullptr};
std::atomic<KNXEditWindowController*> gEdit{nullptr};
std::atomic<QRKRotationWindowController*> gRotation{nullptr};
std::atomic<QRKCompressWindowController*> gCompress{nullptr};
std::atomic<MultiplexWindowController*> gMultiplex{nullptr};
std::atomic<ClipController*> gClip{nullptr};
std::atomic<MergeController*> gMerge{nullptr};
std::atomic<DemultiplexController*> gDemultiplex{nullptr};
std::atomic<KNXVideoEditorWndController*> gVideoEditor{nullptr};

} // namespace

HubInterface* gConvertController() {
    // The default memory order is sequentially consistent: a thread that gets a non-null pointer
    // here also sees what the GUI thread wrote to the object before storing it. Later changes to
    // the object need their own synchronisation.
    return gHub.load();
}
void setConvertController(HubInterface* hub) {
    // The former pointer is overwritten without being deleted, and storing null makes the getter
    // report the controller as not set again.
    gHub.store(hub);
}
KNXEditWindowController* gEditWindowController() {
    return gEdit.load();
}
void setEditWindowController(KNXEditWindowController* controller) {
    gEdit.store(controller);
}
QRKRotationWindowController* gRotationWindowController() {
    return gRotation.load();
}
void setRotationWindowController(QRKRotationWindowController* controller) {
    gRotation.store(controller);
}
QRKCompressWindowController* gCompressWindowController() {
    return gCompress.load();
}
void setCompressWindowController(QRKCompressWindowController* controller) {
    gCompress.store(controller);
}
MultiplexWindowController* gMultiplexWindowController() {
    return gMultiplex.load();
}
void setMultiplexWindowController(MultiplexWindowController* controller) {
    gMultiplex.store(controller);
}
ClipController* gClipController() {
    return gClip.load();
}
void setClipController(ClipController* controller) {
    gClip.store(controller);
}
MergeController* gMergeController() {
    return gMerge.load();
}
void setMergeController(MergeController* controller) {
    gMerge.store(controller);
}
DemultiplexController* gDemultiplexController() {
    return gDemultiplex.load();
}
void setDemultiplexController(DemultiplexController* controller) {
    gDemultiplex.store(controller);
}
KNXVideoEditorWndController* gVideoEditorWndController() {
    return gVideoEditor.load();
}
void setVideoEditorWndController(KNXVideoEditorWndController* controller) {
    gVideoEditor.store(controller);
}

} // namespace shell
