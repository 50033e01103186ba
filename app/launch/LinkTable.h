#pragma once
// The web addresses the application opens, from one table in the resources
// (links/links.json): the product page, the forum board, the social page, the store pages of
// the sibling player and (per store region) of the sibling editor, and the ratings page.
#include <QLocale>
#include <QString>
#include <QUrl>

namespace links {

inline constexpr char kProductPage[] = "productPage";
inline constexpr char kForum[] = "forum";
inline constexpr char kSocialPage[] = "socialPage";
inline constexpr char kPlayerStorePage[] = "playerStorePage";
inline constexpr char kRatingsPage[] = "ratingsPage";

// The address under key; empty when the table has none (or cannot be read).
QUrl address(const char* key);
// The sibling editor's store page of a region (see storeRegion); empty when there is none.
QUrl editorStorePage(const QString& region);

// The locale's identifier as language, script and territory: "zh-Hans_CN", "de-Latn_DE".
QString localeIdentifier(const QLocale& locale);
// The editor's store region of a locale identifier, by substring in a fixed order: "zh" (then
// "zh-Hans" with "Hans", else "zh-Hant"), "en" -> "us", "fr", "de" -> "us", "ja", "es", "it",
// "ko", "pt", "ru"; empty for any other identifier.
QString storeRegion(const QString& identifier);

// Opens url through the desktop opener; a missing address or a refused request is logged.
bool open(const QUrl& url, const char* what);

} // namespace links
