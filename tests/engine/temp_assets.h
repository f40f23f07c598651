/*
 * Gives a test its own folder under the system's temporary directory, lets it write files there
 * and deletes the folder when the object goes out of scope.
 */
#pragma once
// A throw-away assets folder for one test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

struct TempAssets {
    std::filesystem::path root;

    TempAssets() {
        // Null outside a running test, so construct this only inside one.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root =
            std::filesystem::temp_directory_path() / ("threefold-" + std::string(info->test_suite_name()) +
                                                      "-" + info->name() + "-" + std::to_string(::getpid()));
        // Clears leftovers from a crashed run that had the same process id.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TempAssets() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes a file below the root ("prefab/x.json").
    void write(const std::string& relative, const std::string& text) const {
        auto p = root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};
