/*
 * Answers a request for a file's properties: ShowMediaProperty starts a background probe, and its
 * callback either shows an alert or fills, centres and raises the one window owned here. Each
 * probe takes a new number from m_request, and an answer that no longer bears the newest number is
 * dropped, so a slow earlier file cannot replace a later one.
 */
#include "MediaPropertyConcern.h"

#include "DialogService.h"
#include "Localization.h"
#include "MediaPropertyTexts.h"
#include "NSPropertyWindow.h"

#include <QPointer>
#include <QWidget>

namespace {

void showAlert(const QString& key, const QString& path) {
    platform::dialogService().showMessage(
        platform::localized("Alert"), platform::localized(key).replace(QStringLiteral("%@"), path));
}

} // namespace

MediaPropertyConcern::MediaPropertyConcern(QObject* parent)
    : QObject(parent), m_propertyWindow(std::make_unique<NSPropertyWindow>()) {}

MediaPropertyConcern::~MediaPropertyConcern() = default;

void MediaPropertyConcern::ShowMediaProperty(const QString& path, QWidget* over) {
    if (path.isEmpty())
        return;
    if (!fitsProbeRecord(path)) { // refused before any work
        showAlert(QStringLiteral("'%@' is too long a path to be opened."), path);
        emit mediaPropertyAnswered();
        return;
    }
    const int request = ++m_request;
    // The converter window may be destroyed while the probe runs; the QPointer then reads null and
    // the centring is left out.
    QPointer<QWidget> centreOver(over);
    probeMediaFileInBackground(
        path, this, [this, centreOver, path, request](const MediaInfo& info, ProbeOutcome outcome) {
            // A superseded probe ends here without emitting mediaPropertyAnswered.
            if (request != m_request)
                return;
            if (outcome != ProbeOutcome::Ok) {
                showAlert(
                    QStringLiteral("'%@' isn't valid video or audio file and cannot be played."),
                    path);
                emit mediaPropertyAnswered();
                return;
            }
            m_propertyWindow->ShowMediaInfomation(info);
            QWidget* window = m_propertyWindow->window();
            if (QWidget* over = centreOver) {
                // Half the difference in size is the offset: a converter at x 100, 800 wide, and a
                // window 300 wide give 100 + 250 = 350.
                const QRect frame = over->frameGeometry();
                window->move(frame.x() + (frame.width() - window->frameGeometry().width()) / 2,
                             frame.y() + (frame.height() - window->frameGeometry().height()) / 2);
            }
            window->show();
            // show() changes nothing for a window that is already up, so it is also raised and
            // activated.
            window->raise();
            window->activateWindow();
            emit mediaPropertyAnswered();
        });
}

void MediaPropertyConcern::CloseMediaProperty() {
    m_propertyWindow->OK();
}
