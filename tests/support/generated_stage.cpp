/*
 * SetUp saves the working folder before enter_run_folder can change it, and TearDown restores it.
 * The stage, pools, effects, bullets and boss are cleared before KitTest's own teardown.
 */
#include "generated_stage.h"

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "play/stage_map.h"

namespace fs = std::filesystem;

namespace fixtures {

void GeneratedStageTest::SetUp() {
    KitTest::SetUp();
    old_ = fs::current_path();
    build_angle_tables();
}

void GeneratedStageTest::TearDown() {
    unload_stage();
    clear_enemy_pools();
    clear_effects();
    clear_enemy_bullets();
    clear_boss_state();
    fs::current_path(old_);
    KitTest::TearDown();
}

bool GeneratedStageTest::enter_run_folder() {
    const fs::path run = fs::path(VELKARIS_BINARY_DIR) / "run";
    // Only the map folder is checked; the rest of dat is assumed present.
    if (!fs::exists(run / "dat" / "img" / "map")) return false;
    fs::current_path(run);
    return true;
}

}  // namespace fixtures
