#pragma once
// The trim panel's time field: a press tells the delegate which field was chosen and does
// nothing else.
#include <QLineEdit>

class KNXCustomTextField;

class KNXCustomTextFieldDelegate {
public:
    virtual ~KNXCustomTextFieldDelegate() = default;
    virtual void setSelectedTextField(KNXCustomTextField* field) = 0;
};

class KNXCustomTextField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    void setMyDelegate(KNXCustomTextFieldDelegate* delegate) { m_myDelegate = delegate; }
    KNXCustomTextFieldDelegate* myDelegate() const { return m_myDelegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    KNXCustomTextFieldDelegate* m_myDelegate = nullptr; // not owned
};
