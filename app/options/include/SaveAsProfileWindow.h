#pragma once
// The name dialog of Save As: a text field for the new profile's name and a warning label. OK
// (110) is taken only for a name that can name a profile and that no custom profile has yet;
// otherwise the reason shows in the label and the dialog stays open. Cancel ends with 111.
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class SaveAsProfileWindow;
}

// Answers whether a custom profile already bears a name (letter case ignored).
class CheckProfileIfExists {
public:
    virtual ~CheckProfileIfExists() = default;
    virtual bool existsProfileWithName(const QString& name) = 0;
};

class SaveAsProfileWindow : public QDialog {
    Q_OBJECT
public:
    enum Result : int { kOK = 110, kCancel = 111 };

    explicit SaveAsProfileWindow(QWidget* parent = nullptr);
    ~SaveAsProfileWindow() override;

    void setProfileDelegate(CheckProfileIfExists* delegate) { m_profileDelegate = delegate; }
    // Stores the name and shows it in the text field.
    void setProfileName(const QString& name);
    // The chosen name (after OK).
    const QString& customProfileName() const { return m_strCustomProfileName; }

    Ui::SaveAsProfileWindow& ui() { return *m_ui; }

private:
    void OK();

    std::unique_ptr<Ui::SaveAsProfileWindow> m_ui;
    CheckProfileIfExists* m_profileDelegate = nullptr; // not owned
    QString m_strCustomProfileName;
};
