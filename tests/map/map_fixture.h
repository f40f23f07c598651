#pragma once
// A run with its save store on disk and the map's behaviours registered, for the road map and
// cave suites.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/save_store.h"
#include "engine/templates.h"
#include "map/map_types.h"
#include "map/road_map.h"
#include "support/run_fixture.h"
#include "support/temp_store.h"
#include "support/test_world.h"

struct MapRun {
    TempStore disk;
    RunFixture f;
    mainGame& mg;

    MapRun() : mg(f.mg) {
        f.tools.store = &*disk.store;
    }
    ~MapRun() { f.tools.store = nullptr; }

    engine::SaveStore& store() { return *disk.store; }
    // The chapter's map as the run places it (hidden until opened), stored as the next room entry's snapshot would store it.
    roadMap& place(bool loadSave = false) {
        roadMap& map = placeRoadMap(mg, loadSave);
        if (!loadSave) map.saveMap(store());
        return map;
    }
    // Another map object beside the run's, built with a layout seed of choice.
    roadMap& build(int iSeed, bool loadSave = false) {
        engine::Node& n = f.world.templates().instantiate(*f.tools.loadTemplate("roadMap"), *mg.battle().canvas);
        auto& map = *n.getComponent<roadMap>();
        map.iSeed = iSeed;
        map.initRoadMap(mg, mg.missionNum, loadSave);
        return map;
    }
    void drop(roadMap& map) {
        f.world.destroy(&map.node());
        f.world.flushDestroyed();
    }
};
