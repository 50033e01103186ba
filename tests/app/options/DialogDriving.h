#pragma once
// Typing and clicking in the option forms the way a user does, through QTest.
#include <QString>

class OptionsFormWidget;
class QComboBox;
class QWidget;

namespace optionstest {

// Brings the tab holding `widget` to the front, then clicks it.
void click(OptionsFormWidget& form, QWidget* widget);
// Replaces the text of the field with `tag` by typing `text`.
void type(OptionsFormWidget& form, int tag, const QString& text);
// Picks the item whose shown text starts with `text` by typing it into the box.
void choose(OptionsFormWidget& form, QComboBox* box, const QString& text);

} // namespace optionstest
