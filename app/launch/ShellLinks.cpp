/*
 * Turns link commands into lookups in the link table, each with a short description for the log.
 * Failures end in that log, and the caller gets no result.
 */
#include "ShellLinks.h"

#include "KNXAboutWindowController.h"
#include "LinkTable.h"

#include "Log.h"

ShellLinks::ShellLinks(KNXAboutWindowController& about, QObject* parent)
    : QObject(parent), m_about(about) {}

void ShellLinks::showAboutWindow() {
    m_about.showWindow(this);
}

void ShellLinks::OpenHelpURL() {
    links::open(links::address(links::kProductPage), "the product page");
}

void ShellLinks::OpenForum() {
    links::open(links::address(links::kForum), "the forum");
}

void ShellLinks::OpenFacebook() {
    links::open(links::address(links::kSocialPage), "the social page");
}

void ShellLinks::getKny() {
    links::open(links::address(links::kPlayerStorePage), "the player's store page");
}

// A German locale becomes "de-Latn_DE", then region "us", and so opens that region's page. An
// unmatched language stops here with a verbose message, while a region absent from the table
// reaches open() as an empty address and is logged as a warning.
void ShellLinks::GotoVellumoPro(const QLocale& locale) {
    const QString identifier = links::localeIdentifier(locale);
    const QString region = links::storeRegion(identifier);
    if (region.isEmpty()) {
        platform::logVerbose("no editor store region for " + identifier.toStdString());
        return;
    }
    links::open(links::editorStorePage(region), "the editor's store page");
}
