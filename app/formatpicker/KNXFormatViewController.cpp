#include "KNXFormatViewController.h"

#include <QWidget>

KNXFormatViewController::KNXFormatViewController(QObject* parent) : QObject(parent) {}

KNXFormatViewController::~KNXFormatViewController() = default;

QWidget* KNXFormatViewController::view() {
    return nullptr;
}

void KNXFormatViewController::setDelegate(KNXFormatViewControllerDelegate* delegate) {
    m_delegate = delegate;
}

void KNXFormatViewController::setFormatViewType(int /*type*/) {}

const Profile& KNXFormatViewController::profile() const {
    return m_profile;
}

const ConversionOption& KNXFormatViewController::option() const {
    return m_option;
}

QStringList KNXFormatViewController::arrayQualities() const {
    return m_arrayQualities;
}

void KNXFormatViewController::updateAndSaveQuality(const QString& quality) {
    m_profile.setQuality(quality);
}
