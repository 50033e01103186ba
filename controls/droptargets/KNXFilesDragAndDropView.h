#pragma once
// The timeline editor's drop area: reports the dropped files once per drop.
#include <QStringList>
#include <QWidget>

class KNXFilesDragAndDropView : public QWidget {
    Q_OBJECT
public:
    explicit KNXFilesDragAndDropView(QWidget* parent = nullptr);

    // Kept for the owner; the view itself takes any file.
    QStringList acceptsFileTypes() const { return m_acceptsFileTypes; }
    void setAcceptsFileTypes(const QStringList& types) { m_acceptsFileTypes = types; }

signals:
    void filesDropped(const QStringList& paths);

private:
    QStringList m_acceptsFileTypes;
};
