#pragma once
// Switches the process to a locale whose decimal separator is a comma (de_DE.UTF-8) for the
// lifetime of the object, so tests can show that numbers are read and written in the C locale
// regardless. When the system lacks the locale it is compiled once with localedef into the
// fixture folder. Restores the previous locale afterwards.
#include <string>

namespace fixtures {

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // False when no such locale could be had; the test should then GTEST_SKIP().
    bool active() const { return m_active; }

private:
    bool m_active = false;
    std::string m_previousLocale;
    std::string m_previousLocPath;
    bool m_hadLocPath = false;
};

} // namespace fixtures
