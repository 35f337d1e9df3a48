#pragma once
// A directory of a test's own under /tmp, removed with everything in it when
// the object goes (its directories made writable first, so a test may take
// the rights away). Entered, it is the working directory until then.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchDir {
public:
    ScratchDir() = default;
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() { remove(); }

    // Makes /tmp/<prefix>XXXXXX; with `enter`, also goes into it. False when
    // it can't (use as ASSERT_TRUE(dir.make(...))).
    bool make(const std::string& prefix, bool enter = false) {
        remove();
        std::string pattern = "/tmp/" + prefix + "XXXXXX";
        if (!mkdtemp(pattern.data())) return false;
        path_ = pattern;
        if (enter) {
            std::error_code ec;
            old_cwd_ = std::filesystem::current_path(ec);
            if (ec) return false;
            std::filesystem::current_path(path_, ec);
            if (ec) return false;
            entered_ = true;
        }
        return true;
    }
    // Leaves it (when entered) and removes it; also done by the destructor.
    void remove() {
        std::error_code ec;
        if (entered_) std::filesystem::current_path(old_cwd_, ec);
        entered_ = false;
        if (path_.empty()) return;
        chmod(path_.c_str(), 0700);
        for (const auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
            if (e.is_directory(ec) && !e.is_symlink(ec)) chmod(e.path().c_str(), 0700);
        std::filesystem::remove_all(path_, ec);
        path_.clear();
    }

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside it.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
    std::filesystem::path old_cwd_;
    bool entered_ = false;
};
