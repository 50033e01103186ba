#pragma once
// The output-format sheet: a profile pop-up with OK and Cancel, window-modal over the converter
// window, opened from a task row's format button. It opens with the pop-up's menu showing; OK
// hands the pop-up's item 0 (the profile last chosen) to the owner, Cancel only closes it.
#include "KNXProfileMenuRepresentedObj.h"

#include <QObject>

#include <memory>

class ProfilePopupButton;
class QDialog;
class QWidget;

namespace Ui {
class FormatSheet;
}

class FormatSheet : public QObject {
    Q_OBJECT
public:
    explicit FormatSheet(QWidget* window, QObject* parent = nullptr);
    ~FormatSheet() override;

    // Shows the sheet and opens its pop-up's menu.
    void begin();
    bool isOpen() const;
    QDialog* dialog() const { return m_dialog; }
    ProfilePopupButton& profilePopup();

    // The OK and Cancel buttons.
    void okToEndFormatSheet();
    void cancelToEndFormatSheet();

signals:
    void profileAccepted(const KNXProfileMenuRepresentedObj& profile);

private:
    std::unique_ptr<Ui::FormatSheet> m_ui;
    QDialog* m_dialog = nullptr; // owned by the window
};
