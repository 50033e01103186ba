#pragma once
// Opening folders and web addresses in the user's programs (file manager, browser). The
// application uses QDesktopServices; tests install ScriptedDesktopOpener, which records the
// requests and opens nothing. Call on the GUI thread.
#include <QList>
#include <QUrl>

namespace platform {

class DesktopOpener {
public:
    virtual ~DesktopOpener();
    // True when the desktop accepted the request.
    virtual bool openUrl(const QUrl& url) = 0;

    // A local folder or file, by path.
    bool openPath(const QString& path);
};

// The installed opener; QDesktopServices until another is installed.
DesktopOpener& desktopOpener();
// Installs opener (not owned; nullptr restores QDesktopServices).
void setDesktopOpener(DesktopOpener* opener);

class ScriptedDesktopOpener final : public DesktopOpener {
public:
    bool openUrl(const QUrl& url) override;
    void setAnswer(bool accepted) { m_answer = accepted; }
    const QList<QUrl>& requests() const { return m_requests; }

private:
    QList<QUrl> m_requests;
    bool m_answer = true;
};

// Installs an opener for the lifetime of the object and restores the previous one after.
class ScopedDesktopOpener {
public:
    explicit ScopedDesktopOpener(DesktopOpener& opener);
    ~ScopedDesktopOpener();
    ScopedDesktopOpener(const ScopedDesktopOpener&) = delete;
    ScopedDesktopOpener& operator=(const ScopedDesktopOpener&) = delete;

private:
    DesktopOpener* m_previous;
};

} // namespace platform
