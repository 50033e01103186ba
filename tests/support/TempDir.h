#pragma once
// A fresh folder in the temporary directory for the lifetime of the object, removed with all it
// holds afterwards. The name is made by mkdtemp from a fixed prefix, never from a test's name
// (parameterized names hold '/', which would make nested folders that outlive the test).
#include <string>

namespace fixtures {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "qk-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return m_path; }
    // `name` inside the folder.
    std::string file(const std::string& name) const;

private:
    std::string m_path;
};

} // namespace fixtures
