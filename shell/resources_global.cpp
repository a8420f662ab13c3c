// The pictures and sound effects that live from boot to shutdown.
#include <string>

#include "kit/kit.h"
#include "shell/music.h"
#include "shell/resource_tables.h"
#include "shell/resources.h"
#include "shell/resources_internal.h"

KitHandle bullet_sprites[26 * 12];
KitHandle player_body_sprites[7 * 5];
KitHandle player_gun_sprites[5 * 5];
KitHandle player_leg_image;
KitHandle placed_enemy_sprites[23 * 16];
KitHandle wave_enemy_sprites[12 * 16];
KitHandle projectile_sprites[7 * 16];
KitHandle part_sprites[42 * 16];
KitHandle parts_sheet;
KitHandle item_sheet;
KitHandle item_box_sprites[4];
KitHandle item_sprites[7 * 4];
KitHandle popup_sprites[12];
KitHandle danger_image;
KitHandle infotime_sprites[2];
KitHandle ritirer_sprites[5];
KitHandle start_sprites[5];
KitHandle board_image;
KitHandle boss_gauge_image;
KitHandle boss_gauge_base_image;
KitHandle board_anim_sprites[8];
KitHandle board_power_sprites[25];
KitHandle weapon_gauge_sprites[5];
KitHandle weapon_gauge_small_sprites[5];
KitHandle font_glyphs[96];
KitHandle effect_sprites[30 * 12];
KitHandle shot_sprites[6 * 5 * 16];
KitHandle se_handles[SE_COUNT];

void load_sound_effects() {
    const auto names = sound_effect_names();
    for (int i = 0; i < SE_COUNT; ++i) {
        const std::string path = std::string("dat/se/") + names[i] + ".wav";
        se_handles[i] = kit_load_sound(path.c_str(), 3, -1);
    }
    for (const SoundVolume& v : sound_effect_volumes()) kit_set_sound_volume(v.volume, se_handles[v.index]);
}

void load_global_resources() {
    // Every sound is held in memory as its file image and decoded while it
    // plays; the loop points are read by the game's own readers.
    kit_set_sound_storage_mode(KIT_SOUND_STORAGE_MEMORY_STREAM);
    install_loop_point_readers();

    const auto cells = global_derived_cells();
    for (const SheetLoad& row : global_sheet_table()) {
        load_sheet(row);
        // Cells cut from a source image follow the row that loads the source.
        for (const DerivedCell& cell : cells) {
            if (cell.source == row.dest + row.first) derive_cell(cell);
        }
    }
    load_sound_effects();
}

void unload_global_resources() {
    // The cells first, then the sheets they were cut from.
    for (const DerivedCell& cell : global_derived_cells()) release_derived_cell(cell);
    for (const SheetLoad& row : global_sheet_table()) release_sheet(row);
}
