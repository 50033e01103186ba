/*
 * Switches the whole process to a comma-decimal locale in the constructor and undoes it in the
 * destructor. The installed locale is tried first; only when setlocale refuses it is a compiled
 * copy looked up or built in the fixture folder, with LOCPATH pointed there for a second try.
 * Success is judged by the decimal point then in force, not by the result of setlocale.
 */
#include "CommaDecimalLocale.h"

#include "Fixtures.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fixtures {
namespace {

constexpr const char* kLocaleName = "de_DE.UTF-8";

bool decimalPointIsComma() {
    const std::lconv* conventions = std::localeconv();
    return conventions != nullptr && std::strcmp(conventions->decimal_point, ",") == 0;
}

// Compiles the locale into <fixtures>/locale (written aside, then renamed, so parallel test
// processes do not see a half-written one) and returns that folder, or "" on failure.
std::string compiledLocaleFolder() {
    const fs::path folder = fs::path(fixtureDir()) / "locale";
    if (fs::exists(folder / kLocaleName)) {
        return folder.string();
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path aside = folder / (std::string(kLocaleName) + ".part" + std::to_string(getpid()));
    // A tool that did not start gives -1 and passes this test; the rename then fails into ec and
    // the last check returns "".
    if (runProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", aside.string()}) > 1) {
        fs::remove_all(aside, ec); // localedef exits 1 for warnings only
        return "";
    }
    // If another process got there first, its filled folder makes this rename fail; the copy here
    // is dropped and the other one used.
    fs::rename(aside, folder / kLocaleName, ec);
    fs::remove_all(aside, ec);
    return fs::exists(folder / kLocaleName) ? folder.string() : "";
}

} // namespace

CommaDecimalLocale::CommaDecimalLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string returned.
    m_previousLocale = current != nullptr ? current : "C";
    const char* locPath = std::getenv("LOCPATH");
    m_hadLocPath = locPath != nullptr;
    m_previousLocPath = locPath != nullptr ? locPath : "";

    if (std::setlocale(LC_ALL, kLocaleName) == nullptr) {
        const std::string folder = compiledLocaleFolder();
        if (!folder.empty()) {
            setenv("LOCPATH", folder.c_str(), 1);
            std::setlocale(LC_ALL, kLocaleName);
        }
    }
    m_active = decimalPointIsComma();
}

CommaDecimalLocale::~CommaDecimalLocale() {
    std::setlocale(LC_ALL, m_previousLocale.c_str());
    if (m_hadLocPath) {
        setenv("LOCPATH", m_previousLocPath.c_str(), 1);
    } else {
        unsetenv("LOCPATH");
    }
}

} // namespace fixtures
