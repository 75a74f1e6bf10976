#pragma once
// A private folder for one test, made with mkdtemp and removed with the object;
// every suite that needs a data directory or a resource root uses it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace cumulo_test {

class TempDataDir {
public:
    TempDataDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cumulo-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir_ = tmpl;
        EXPECT_FALSE(dir_.empty()) << "cannot make a temporary folder";
    }
    ~TempDataDir() {
        std::error_code ec;
        // Undo a test's read-only folder so it can go.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    std::string path() const { return dir_.string(); }
    const std::filesystem::path& fsPath() const { return dir_; }
    bool has(const std::string& file) const { return std::filesystem::exists(dir_ / file); }

private:
    std::filesystem::path dir_;
};

}  // namespace cumulo_test
