#pragma once
// The output-format picker: a row of category buttons (format groups of "wizard.ini") above a
// scrolling icon list of the formats of the chosen group ("wizard<N>.ini"). The choice becomes
// the current profile, its quality list and the option record of profile and quality; the last
// choice is remembered in the settings property list and restored on the next start.
#include "ConversionOption.h"
#include "Profile.h"

#include <QImage>
#include <QObject>
#include <QStringList>

#include <memory>

class QWidget;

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
    explicit KNXFormatViewController(QObject* parent = nullptr);
    ~KNXFormatViewController() override;

    // The picker's widget, to be placed in a window; owned by this controller until a layout
    // takes it (then by its new parent).
    QWidget* view();
    void setDelegate(KNXFormatViewControllerDelegate* delegate); // not owned
    // 0 video conversion, 1 audio conversion, 2 video merge, 3 audio merge; other values change
    // nothing. Lays out the category buttons, puts the type's group files in place and shows
    // category 1, format 0.
    void setFormatViewType(int type);
    const Profile& profile() const;
    const ConversionOption& option() const; // record of the current profile + quality
    QStringList arrayQualities() const;
    // The profile's quality becomes `quality`; the option record is reloaded and the choice
    // remembered.
    void updateAndSaveQuality(const QString& quality);

private:
    Profile m_profile;
    ConversionOption m_option{};
    QStringList m_arrayQualities;
    KNXFormatViewControllerDelegate* m_delegate = nullptr;
};
