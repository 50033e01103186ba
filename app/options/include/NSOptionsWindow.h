#pragma once
// The options dialog: edits a copy of one task's option record in the shared option controls,
// shows the quality name, and ends with OK 100, Cancel 101, Save As 102, Save 103 or
// Delete 104. The copy reaches the task only through the owner, after OK, Save or Save As.
#include "ConversionOption.h"
#include "OptionFormModel.h"

#include <QDialog>

#include <memory>

class OptionsFormWidget;

namespace Ui {
class NSOptionsWindow;
}

class NSOptionsWindow : public QDialog {
    Q_OBJECT
public:
    enum Result : int { kOK = 100, kCancel = 101, kSaveAs = 102, kSave = 103, kDelete = 104 };

    explicit NSOptionsWindow(QWidget* parent = nullptr);
    ~NSOptionsWindow() override;

    // Takes a copy of the record and fills the keys and controls from it.
    void InitOptionsWnd(const ConversionOption& record);
    // Copies the keys and controls into the dialog's record.
    void SaveOptions();
    // The dialog's record: after OK, Save or Save As it holds the dialog's settings.
    const ConversionOption& option() const { return m_option; }
    // Saves, then computes the default video bit rate again.
    void updateOriginalBitrate();

    Ui::NSOptionsWindow& ui() { return *m_ui; }
    OptionsFormWidget& form();

private:
    void finishWith(int code, bool save);

    std::unique_ptr<Ui::NSOptionsWindow> m_ui;
    options::OptionFormModel m_model;
    ConversionOption m_option{};
};
