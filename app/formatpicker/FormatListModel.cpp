/*
 * Serves the formats of one category to the list view as name, picture, tooltip and accessibility
 * texts. The whole list is swapped inside a model reset, which clears the view's selection without
 * a selectionChanged signal, so the caller has to select a row again.
 */
#include "FormatListModel.h"

#include "Localization.h"

#include <QPixmap>

void FormatListModel::setFormats(std::vector<KNXFormat> formats, int category) {
    beginResetModel();
    m_formats = std::move(formats);
    // Changed within the reset as well, because the help text of a row depends on the category.
    m_category = category;
    endResetModel();
}

int FormatListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant FormatListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const KNXFormat& item = format(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.formatName;
    case Qt::DecorationRole:
        return QPixmap::fromImage(item.formatImage);
    case Qt::AccessibleTextRole:
        return accessibleName(item.formatName);
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
        return accessibleHelp(item.formatName, m_category);
    default:
        return {};
    }
}

QString FormatListModel::accessibleName(const QString& formatName) {
    return platform::localized(QStringLiteral("%1 button")).arg(formatName);
}

QString FormatListModel::accessibleHelp(const QString& formatName, int category) {
    // The text is looked up with its %1 still in place and the name is filled in afterwards, so
    // one translation serves all formats.
    const QString key = category == 1
                            ? QStringLiteral("Choose %1 as a device to view the converted video")
                            : QStringLiteral("Click this button to choose %1 as an output format");
    return platform::localized(key).arg(formatName);
}
