#pragma once
// The output-format picker: a row of category buttons (format groups of "wizard.ini") above a
// scrolling icon list of the formats of the chosen group ("wizard<N>.ini"). The choice becomes
// the current profile, its quality list and the option record of profile and quality; the last
// choice is remembered in the settings property list and restored on the next start.
#include "ConversionOption.h"
#include "FormatListModel.h"
#include "FormatSelection.h"
#include "Profile.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>

class QPushButton;
class QWidget;
class KNXFormatView;
namespace Ui {
class KNXFormatViewController;
}

// Told when the chosen format changes (the converter window re-profiles its tasks).
class KNXFormatViewControllerDelegate {
public:
    virtual ~KNXFormatViewControllerDelegate() = default;
    virtual void refreshOutputQualities(const QStringList& qualities,
                                        const QImage& profileImage) = 0;
};

class KNXFormatViewController : public QObject {
    Q_OBJECT
public:
    // Installs or upgrades the profile folder, builds the category buttons and restores the
    // remembered category and format (category 1 when there is none).
    explicit KNXFormatViewController(QObject* parent = nullptr);
    ~KNXFormatViewController() override;

    // The picker's widget, to be placed in a window; owned by this controller until a window
    // takes it as a child (then by that window, which must not be destroyed before the
    // controller).
    QWidget* view();
    void setDelegate(KNXFormatViewControllerDelegate* delegate); // not owned
    // 0 video conversion, 1 audio conversion, 2 video merge, 3 audio merge; other values change
    // nothing. Lays out the category buttons and puts the type's group files in place; the
    // chosen format is kept unless its category changed or is no longer shown (then category 1).
    void setFormatViewType(int type);
    const Profile& profile() const;
    const ConversionOption& option() const; // record of the current profile + quality
    QStringList arrayQualities() const;
    // The profile's quality becomes `quality`; the option record is reloaded and the choice
    // remembered.
    void updateAndSaveQuality(const QString& quality);

    // Shows category `tag` (0 to 7) from its first format, as a click on its button does.
    void selectFormatCategory(int tag);
    // Scrolls the formats one page back (tag 0) or on (tag 1).
    void scrollFormat(int tag);

    // For tests and the window that embeds the picker.
    int currentCategory() const { return m_currentCategory; }
    int currentFormatIndex() const;
    QPushButton* categoryButton(int tag) const;
    const FormatListModel& formats() const { return m_formats; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initFormatSetting();
    void setAllCategoryButtonImageNil();
    void categoryFormatContent(int category, int formatIndex);
    void onSelectionChanged();
    void placeCategoryButtons(const struct FormatViewLayout& layout);
    // Redraws a category button's title (kept per button, since a narrow favourites button
    // shows only its icon).
    void redrawTitle(int tag, const QColor& colour);

    std::unique_ptr<Ui::KNXFormatViewController> m_ui;
    QPointer<KNXFormatView> m_view;
    std::array<QPushButton*, 8> m_categoryButtons{};
    std::array<QString, 8> m_titles;
    QString m_profileDir;
    FormatSelection m_selection;
    FormatListModel m_formats;
    KNXFormatViewControllerDelegate* m_delegate = nullptr;
    int m_currentCategory = -1;
    int m_viewType = -1; // unknown until set: the group files on disk may be any type's
};
