/*
 * Opens a profile database under the system's temporary directory, in a folder whose name joins
 * the process id and a per-process counter, so neither parallel test processes nor several stores
 * in one test share files.
 */
#pragma once
// A save store in a fresh folder of its own, removed with it.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/save_store.h"

struct TempStore {
    std::filesystem::path dir;
    std::optional<engine::SaveStore> store;
    TempStore() {
        static std::atomic<int> made{0};
        dir = std::filesystem::temp_directory_path() /
              ("threefold-store-" + std::to_string(getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(dir);
        store.emplace(std::move(engine::SaveStore::open(dir / "profile.db", "test-password").store));
    }
    ~TempStore() {
        // The store must go before its folder: members are destroyed only after this body ends,
        // when the files would already be deleted.
        store.reset();
        std::filesystem::remove_all(dir);
    }
};
