// The settings pane's profile actions and its crop-and-pad filter text.
#include "KNXSettingsViewController.h"

#include "ProfileNameCheck.h"
#include "ProfileSaving.h"

#include <cstring>

// SaveOptions must run first, because the profile is written from the working copy and not from
// the controls.
void KNXSettingsViewController::save() {
    SaveOptions();
    options::saveRecordToProfile(working());
}

void KNXSettingsViewController::saveAs() {
    // Held as a member, the window outlives close() and stays reachable through
    // saveAsProfileWindow() until the next Save As replaces it.
    m_saveAsProfileWindow = std::make_unique<SaveAsProfileWindow>(this);
    m_saveAsProfileWindow->setProfileDelegate(this);
    m_saveAsProfileWindow->setProfileName(QString::fromUtf8(working().FormatName));
    if (m_saveAsProfileWindow->exec() == SaveAsProfileWindow::kOK)
        saveAsProfile(m_saveAsProfileWindow->customProfileName());
    m_saveAsProfileWindow->close();
}

bool KNXSettingsViewController::saveAsProfile(const QString& name) {
    SaveOptions();
    // Saved from a copy: saving writes profile files only, never the task or its working copy.
    ConversionOption record = working();
    // Taken before QualityName is overwritten below, since saveRecordAsProfile needs the old name
    // as well as the new one.
    const QString sourceQuality = QString::fromUtf8(record.QualityName);
    const QByteArray bytes = name.toUtf8();
    // The limit counts UTF-8 bytes, not characters, and leaves room for the terminating zero that
    // the copy below includes.
    if (bytes.size() >= static_cast<qsizetype>(sizeof record.QualityName))
        return false;
    std::memcpy(record.QualityName, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    record.bIsCustomPreset = 1;
    if (!options::saveRecordAsProfile(record, sourceQuality))
        return false;
    emit customProfileSaved();
    return true;
}

bool KNXSettingsViewController::existsProfileWithName(const QString& name) {
    return options::customProfileNameExists(name);
}

// Saves the controls into the working copy first, so the text reflects the current edits. Crop
// margins of 10 left, 20 right and 5 at top and bottom give crop=in_w-30:in_h-10:10:5.
std::optional<QString> KNXSettingsViewController::filtersPara() {
    SaveOptions();
    const ConversionOption& o = working();
    if (!o.bVideoEnableCrop && !o.bVideoEnablePad)
        return std::nullopt;
    QString crop;
    QString pad;
    if (o.bVideoEnableCrop)
        crop = QString::asprintf("crop=in_w-%d:in_h-%d:%d:%d", o.nVideoCropLeft + o.nVideoCropRight,
                                 o.nVideoCropTop + o.nVideoCropBottom, o.nVideoCropLeft,
                                 o.nVideoCropTop);
    if (o.bVideoEnablePad) {
        // The colour is packed as red, green, blue from the high byte down, so 0x102030 is printed
        // as 0x102030.
        const int rgb = o.nVideoPadColor;
        pad = QString::asprintf("pad=in_w+%d:in_h+%d:%d:%d:0x%02x%02x%02x",
                                o.nVideoPadLeft + o.nVideoPadRight,
                                o.nVideoPadTop + o.nVideoPadBottom, o.nVideoPadLeft, o.nVideoPadTop,
                                (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    }
    // Crop comes first in the chain, so the in_w and in_h of pad are the cropped size.
    const QString joined =
        !crop.isEmpty() && !pad.isEmpty() ? crop + QLatin1Char(',') + pad : crop + pad;
    if (joined.isEmpty())
        return std::nullopt;
    return joined;
}
