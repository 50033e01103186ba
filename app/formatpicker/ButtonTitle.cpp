/*
 * Keeps a button's title colour and selected state as dynamic properties on the button itself and
 * rebuilds its whole style sheet from both when either changes. Each setter writes its property
 * first and then calls restyle, which reads both back, so the setters can be called in any order.
 */
#include "ButtonTitle.h"

#include "ImageLookup.h"

#include <QAbstractButton>

namespace {

constexpr char kColourProperty[] = "qkTitleColour";
constexpr char kSelectedProperty[] = "qkSelected";

QString cssColour(const QColor& colour) {
    // Alpha is written on the same 0 to 255 scale as the colours: opaque white becomes "rgba(255,
    // 255, 255, 255)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// One style sheet from the two states, so setting one keeps the other.
void restyle(QAbstractButton* button) {
    // A button that was never given the property returns an invalid variant, which toBool() turns
    // into false, so it is drawn unselected.
    const bool selected = button->property(kSelectedProperty).toBool();
    const QString image =
        platform::imagePathNamed(selected ? QStringLiteral("format_group_selected")
                                          : QStringLiteral("format_group_unselected"));
    const QString background =
        !image.isEmpty()
            ? QStringLiteral("border-image: url(%1) 0 0 0 0 stretch stretch;").arg(image)
        : selected ? QStringLiteral("background: #3d7fd1; border: 1px solid #2a5d9e;")
                   : QStringLiteral("background: #d6d6d6; border: 1px solid #3a3a3a;");
    button->setStyleSheet(QStringLiteral("QAbstractButton { %1 border-radius: 5px; color: %2; "
                                         "padding: 0 6px; text-align: center; }")
                              .arg(background, cssColour(buttonTitleColour(button))));
}

} // namespace

void setButtonTitleFor(QAbstractButton* button, const QString& title, const QColor& colour) {
    QFont font = button->font();
    font.setPixelSize(16);
    button->setFont(font);
    button->setText(title);
    button->setProperty(kColourProperty, colour);
    restyle(button);
}

void setCategoryButtonSelected(QAbstractButton* button, bool selected) {
    button->setProperty(kSelectedProperty, selected);
    restyle(button);
}

QColor buttonTitleColour(const QAbstractButton* button) {
    const QVariant colour = button->property(kColourProperty);
    return colour.isValid() ? colour.value<QColor>() : QColor(Qt::black);
}
