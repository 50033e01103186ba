/*
 * Sends requests to open URLs and files through one replaceable opener, the desktop's own unless
 * another is installed. The installed opener is not owned here, so it must outlive its
 * installation.
 */
#include "DesktopOpener.h"

#include "Log.h"

#include <QDesktopServices>

namespace platform {
namespace {

class SystemDesktopOpener final : public DesktopOpener {
public:
    bool openUrl(const QUrl& url) override {
        const bool accepted = QDesktopServices::openUrl(url);
        if (!accepted) {
            logWarning(("The desktop did not open " + url.toString()).toStdString());
        }
        return accepted;
    }
};

SystemDesktopOpener gSystemOpener;
DesktopOpener* gOpener = &gSystemOpener;

} // namespace

DesktopOpener::~DesktopOpener() = default;

// Goes through the virtual openUrl, so a replacement opener sees files as well, as file URLs.
bool DesktopOpener::openPath(const QString& path) {
    return openUrl(QUrl::fromLocalFile(path));
}

DesktopOpener& desktopOpener() {
    return *gOpener;
}

void setDesktopOpener(DesktopOpener* opener) {
    gOpener = opener ? opener : &gSystemOpener;
}

bool ScriptedDesktopOpener::openUrl(const QUrl& url) {
    m_requests.append(url);
    return m_answer;
}

// The current opener is remembered before it is replaced, so nested scopes must end in reverse
// order to restore correctly.
ScopedDesktopOpener::ScopedDesktopOpener(DesktopOpener& opener) : m_previous(&desktopOpener()) {
    setDesktopOpener(&opener);
}

ScopedDesktopOpener::~ScopedDesktopOpener() {
    setDesktopOpener(m_previous);
}

} // namespace platform
