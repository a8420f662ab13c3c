// kit_delete_handle takes any kind of handle; the kind tag routes it.
#include "kit/handles.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"

int kit_delete_handle(KitHandle handle, int) {
    switch (kit_handle_kind(handle)) {
    case KitHandleKind::Graphic: return kit_gfx_delete(handle);
    case KitHandleKind::Sound: return kit_sound_delete(handle);
    case KitHandleKind::File: return kit_textfile_delete(handle);
    default: return -1;
    }
}

int kit_test_live_handles() {
    return kit_test_live_graphics() + kit_test_live_sounds() + kit_test_live_files();
}
