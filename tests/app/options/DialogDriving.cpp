/*
 * Sends real mouse and key events to the option form, so the form's own handlers run as they would
 * for a user. Each helper raises the tab that holds the widget, then asserts that it is enabled; a
 * failed assertion leaves only the helper, and the calling test goes on.
 */
#include "DialogDriving.h"

#include "OptionsFormWidget.h"
#include "ui_OptionsForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace optionstest {

namespace {

void showTabOf(OptionsFormWidget& form, QWidget* widget) {
    QTabWidget* tabs = form.ui().m_tabs;
    // indexOf knows only the pages themselves, so the climb goes on until a parent is one.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const int index = tabs->indexOf(w);
        if (index >= 0) {
            tabs->setCurrentIndex(index);
            return;
        }
    }
}

} // namespace

void click(OptionsFormWidget& form, QWidget* widget) {
    showTabOf(form, widget);
    ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    // Near the left edge, because check boxes and radio buttons ignore clicks beyond their label.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

void type(OptionsFormWidget& form, int tag, const QString& text) {
    QLineEdit* field = form.field(tag);
    ASSERT_NE(field, nullptr) << tag;
    showTabOf(form, field);
    ASSERT_TRUE(field->isEnabled()) << field->objectName().toStdString();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void choose(OptionsFormWidget& form, QComboBox* box, const QString& text) {
    showTabOf(form, box);
    ASSERT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    QTest::keyClicks(box, text);
    ASSERT_TRUE(box->currentText().startsWith(text)) << box->currentText().toStdString();
}

} // namespace optionstest
