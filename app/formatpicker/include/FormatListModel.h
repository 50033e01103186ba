#pragma once
// The formats of the shown category for the picker's icon list: name, icon and the accessible
// texts of each format button.
#include "KNXFormat.h"

#include <QAbstractListModel>

#include <vector>

class FormatListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the list; `category` picks the accessible help text (1 is the devices group).
    void setFormats(std::vector<KNXFormat> formats, int category);
    const KNXFormat& format(int row) const { return m_formats.at(static_cast<size_t>(row)); }
    int count() const { return static_cast<int>(m_formats.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The accessible name and help of a format button.
    static QString accessibleName(const QString& formatName);
    static QString accessibleHelp(const QString& formatName, int category);

private:
    std::vector<KNXFormat> m_formats;
    int m_category = 0;
};
