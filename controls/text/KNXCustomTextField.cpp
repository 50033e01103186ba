/*
 * A press goes to the delegate, never to QLineEdit, so the caret stays put.
 */
#include "KNXCustomTextField.h"

#include <QMouseEvent>

void KNXCustomTextField::mousePressEvent(QMouseEvent* event) {
    if (m_myDelegate)
        m_myDelegate->setSelectedTextField(this);
    event->accept();
}
