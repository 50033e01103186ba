#pragma once
// The hub's properties concern: ShowMediaProperty probes the selected task's file on a worker
// (the GUI never waits for media), then shows the properties window centred over the converter
// window, above the others. A path that does not fit the probe record and a file that is not
// media are refused with an alert. The hub owns one and forwards its two actions. GUI thread.
#include <QObject>
#include <QString>

#include <memory>

class NSPropertyWindow;
class QWidget;

class MediaPropertyConcern : public QObject {
    Q_OBJECT
public:
    explicit MediaPropertyConcern(QObject* parent = nullptr);
    ~MediaPropertyConcern() override;

    NSPropertyWindow& propertyWindow() const { return *m_propertyWindow; }

    // path: the first selected task's full path, empty when none is selected (nothing happens).
    // over: the converter window the properties window is centred over (may be null).
    void ShowMediaProperty(const QString& path, QWidget* over);
    void CloseMediaProperty();

signals:
    // The probe of a ShowMediaProperty has been answered (shown or refused).
    void mediaPropertyAnswered();

private:
    std::unique_ptr<NSPropertyWindow> m_propertyWindow;
    int m_request = 0; // only the newest request's answer is shown
};
