/*
 * Extracts absolute local paths from drag data and answers drag and drop events by whether there
 * are any; in a mixed drop the URLs that are not local files are left out.
 */
#include "droptargets/DropPaths.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace droptargets {

QStringList localPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(QFileInfo(url.toLocalFile()).absoluteFilePath());
    }
    return paths;
}

bool carriesFiles(const QMimeData* data) {
    return !localPaths(data).isEmpty();
}

void answerFileDrag(QDragMoveEvent* event) {
    if (carriesFiles(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

QStringList takeFileDrop(QDropEvent* event) {
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return paths;
    }
    // The action is set before accepting, so the source is told of a copy whatever action it
    // proposed.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return paths;
}

} // namespace droptargets
