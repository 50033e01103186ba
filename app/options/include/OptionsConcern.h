#pragma once
// The hub's options concern: runs the options dialog for the selected task, and its Save As
// (name dialog, new custom profile) and Save (back into the task's profile INI). The converter
// window calls OptionsSettings from its options button; it listens to customProfileSaved to
// rebuild its profile pop-ups.
// The dialogs are complete types here: the inline accessors read their QPointers.
#include "NSOptionsWindow.h"
#include "SaveAsProfileWindow.h"

#include "ConversionOption.h"

#include <QObject>
#include <QPointer>

class EncodingTask;
class QWidget;

class OptionsConcern : public QObject, public CheckProfileIfExists {
    Q_OBJECT
public:
    explicit OptionsConcern(QObject* parent = nullptr);
    ~OptionsConcern() override;

    // Runs the dialog modally for `selected` (nothing happens for null), centred over `over`
    // (the converter window). The dialog works from the task's own record, which names the
    // profile file and quality it came from. OK, Save and Save As give the task the dialog's
    // settings; Cancel leaves it as it was; Delete deletes nothing and leaves the dialog on
    // screen.
    void OptionsSettings(EncodingTask* selected, QWidget* over);

    // Writes the record (QualityName = the new name) as a new custom profile, with the audio
    // track map of section `sourceQuality` of the profile it came from; on success the record
    // names the new file. The user is told of a failure. True when saved.
    bool saveAsProfile(ConversionOption& record, const QString& sourceQuality);
    // Writes the record into its own profile INI, keeping that profile's audio track map.
    bool saveProfile(const ConversionOption& record);

    // The name dialog's question: a favourite already bears the name (letter case ignored).
    bool existsProfileWithName(const QString& name) override;

    // The dialogs of the run in progress (null outside one); for tests driving them.
    NSOptionsWindow* optionsWindow() const { return m_optionsWindow; }
    SaveAsProfileWindow* saveAsProfileWindow() const { return m_saveAsWindow; }

signals:
    void customProfileSaved();
    void taskOptionsChanged(EncodingTask* task);

private:
    void applyToTask(EncodingTask& task, const ConversionOption& record);

    QPointer<NSOptionsWindow> m_optionsWindow;
    QPointer<SaveAsProfileWindow> m_saveAsWindow;
};
