/*
 * Gives the line edit its own Ctrl+Z, X, C and V while leaving those keys to the menus when the
 * field has no use for them. Qt first sends a ShortcutOverride; accepting it makes the key arrive
 * at keyPressEvent instead of firing a shortcut. Both steps ask handles, so the field claims the
 * same keys it then acts on.
 */
#include "NSNewTextField.h"

#include <QKeyEvent>

int NSNewTextField::editingKey(const QKeyEvent* event) {
    // Keypad state is ignored, but a further modifier disqualifies: Ctrl+Shift+Z gives 0 and goes
    // to QLineEdit.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return 0;
    switch (event->key()) {
    case Qt::Key_Z:
        return 'Z';
    case Qt::Key_X:
        return 'X';
    case Qt::Key_C:
        return 'C';
    case Qt::Key_V:
        return 'V';
    default:
        return 0;
    }
}

bool NSNewTextField::handles(int key) const {
    switch (key) {
    case 'Z':
        return isUndoAvailable();
    case 'X':
    case 'C':
        return hasSelectedText();
    case 'V':
        return true;
    default:
        return false;
    }
}

bool NSNewTextField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = editingKey(static_cast<QKeyEvent*>(event));
        if (key != 0) {
            // Claim the key only when it does something here; else the menus get it.
            event->setAccepted(handles(key));
            // The event ends here even when the key is refused, so QLineEdit cannot claim it after
            // all.
            return true;
        }
    }
    return QLineEdit::event(event);
}

void NSNewTextField::keyPressEvent(QKeyEvent* event) {
    const int key = editingKey(event);
    if (key == 0)
        return QLineEdit::keyPressEvent(event);
    if (!handles(key)) {
        event->ignore();
        return;
    }
    switch (key) {
    case 'Z':
        undo();
        break;
    case 'X':
        cut();
        break;
    case 'C':
        copy();
        break;
    case 'V':
        paste();
        break;
    }
    event->accept();
}

void NSNewTextField::focusInEvent(QFocusEvent* event) {
    // QLineEdit selects all its text when focus comes by Tab, so the base runs first and the
    // selection is cleared after it.
    QLineEdit::focusInEvent(event);
    if (hasSelectedText())
        deselect();
}
