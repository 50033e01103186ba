#pragma once
// A one-line text field that handles the editing shortcuts itself: Ctrl+Z undoes when there is
// something to undo, Ctrl+X and Ctrl+C cut and copy a selection, Ctrl+V always pastes. With no
// selection, Ctrl+X and Ctrl+C are left to the window's menus. Taking the focus selects nothing.
#include <QLineEdit>

class NSNewTextField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The editing shortcut of event, handled or not: 'Z', 'X', 'C', 'V', or 0.
    static int editingKey(const QKeyEvent* event);
    bool handles(int key) const;
};
