#pragma once
// Button looks shared by the picker and other windows: a centred title in the 16-pixel system
// font in a given colour, and the selected / unselected look of a category button (the images
// "format_group_selected" and "format_group_unselected" when they ship, drawn colours else).
#include <QColor>
#include <QString>

class QAbstractButton;

void setButtonTitleFor(QAbstractButton* button, const QString& title, const QColor& colour);
void setCategoryButtonSelected(QAbstractButton* button, bool selected);
// The colour the title was last given through setButtonTitleFor (black before that).
QColor buttonTitleColour(const QAbstractButton* button);
