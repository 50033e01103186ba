/*
 * Switches a container between a video page and an audio page by sliding and fading both at once.
 * A click goes through select, which starts one animation group and at once flips m_showAudio, the
 * flag that also decides the button icons and page visibility. No layout is set here: placePages
 * fits the pages to the container at start and after a resize, and the animation moves them in
 * between.
 */
#include "LaunchCategoryPages.h"

#include "ImageLookup.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QWidget>

namespace {

QGraphicsOpacityEffect* opacityOf(QWidget* page) {
    // One effect per page is reused, since setGraphicsEffect deletes the effect it replaces and an
    // animation may still point at it.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(page);
        page->setGraphicsEffect(effect);
    }
    return effect;
}

void fadeAndSlide(QParallelAnimationGroup* group, QWidget* page, QRect from, QRect to,
                  qreal fromOpacity, qreal toOpacity) {
    auto* slide = new QPropertyAnimation(page, "geometry", group);
    slide->setDuration(LaunchCategoryPages::kAnimationMs);
    slide->setStartValue(from);
    slide->setEndValue(to);
    auto* fade = new QPropertyAnimation(opacityOf(page), "opacity", group);
    fade->setDuration(LaunchCategoryPages::kAnimationMs);
    fade->setStartValue(fromOpacity);
    fade->setEndValue(toOpacity);
    group->addAnimation(slide);
    group->addAnimation(fade);
}

QIcon iconNamed(const char* name) {
    return QIcon(QPixmap::fromImage(platform::imageNamed(QString::fromLatin1(name))));
}

} // namespace

LaunchCategoryPages::LaunchCategoryPages(QWidget* container, QWidget* videoPage, QWidget* audioPage,
                                         QToolButton* videoButton, QToolButton* audioButton,
                                         QObject* parent)
    : QObject(parent), m_container(container), m_videoPage(videoPage), m_audioPage(audioPage),
      m_videoButton(videoButton), m_audioButton(audioButton) {
    container->installEventFilter(this);
    connect(videoButton, &QToolButton::clicked, this, [this] { select(m_videoButton); });
    connect(audioButton, &QToolButton::clicked, this, [this] { select(m_audioButton); });
    placePages();
    updateButtonImages();
}

void LaunchCategoryPages::select(QObject* sender) {
    // A click on the category already shown matches neither case and is ignored.
    const bool toVideo = sender == m_videoButton && m_showAudio;
    const bool toAudio = sender == m_audioButton && !m_showAudio;
    if (!toVideo && !toAudio)
        return;
    // Stopping midway emits no finished signal, so the old hide doesn't fire on the page that now
    // comes back.
    if (m_running)
        m_running->stop();
    const QRect place(QPoint(0, 0), m_container->size());
    const int w = place.width();
    auto* group = new QParallelAnimationGroup(this);
    QWidget* leaving = toVideo ? m_audioPage : m_videoPage;
    QWidget* coming = toVideo ? m_videoPage : m_audioPage;
    // The audio page leaves to the left and the video page comes from the right; back the
    // other way.
    const int leaveTo = toVideo ? -w : w;
    // With a width of 400, going to video moves the audio page from 0 to -400 and the video page
    // from 400 to 0.
    const int comeFrom = toVideo ? w : -w;
    coming->show();
    fadeAndSlide(group, leaving, place, place.translated(leaveTo, 0), 1.0, 0.0);
    fadeAndSlide(group, coming, place.translated(comeFrom, 0), place, 0.0, 1.0);
    connect(group, &QAbstractAnimation::finished, leaving, &QWidget::hide);
    // Set at the start rather than at the end, so a click during the animation is judged against
    // the page now coming in and can reverse it.
    m_showAudio = toAudio;
    updateButtonImages();
    m_running = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void LaunchCategoryPages::updateButtonImages() {
    m_videoButton->setIcon(iconNamed(m_showAudio ? "launch_category_video_unseleceted"
                                                 : "launch_category_video_seleceted"));
    m_audioButton->setIcon(iconNamed(m_showAudio ? "launch_category_audio_seleceted"
                                                 : "launch_category_audio_unseleceted"));
}

void LaunchCategoryPages::placePages() {
    const QRect place(QPoint(0, 0), m_container->size());
    m_videoPage->setGeometry(place);
    m_audioPage->setGeometry(place);
    m_videoPage->setVisible(!m_showAudio);
    m_audioPage->setVisible(m_showAudio);
}

bool LaunchCategoryPages::eventFilter(QObject* watched, QEvent* event) {
    // While an animation runs it sets the geometry itself, so placing the pages then would work
    // against it. The event is passed on either way.
    if (watched == m_container && event->type() == QEvent::Resize && !m_running)
        placePages();
    return QObject::eventFilter(watched, event);
}
