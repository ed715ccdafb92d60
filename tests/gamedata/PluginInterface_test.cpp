/*
 * Checks that each plugin interface record has one layout on both sides: a C translation unit
 * writes the sizes it measures into an array, the C++ side takes sizeof (and one offsetof), and
 * every entry of both must equal one fixed table, so a field added on one side alone fails here.
 */
#include <gtest/gtest.h>

#include "PluginInterfaceSizes.h"
#include "gamedata/PluginInterface.h"

// The C and C++ views of every record agree with each other and with the published sizes.
TEST(PluginInterface, RecordsHaveTheSameLayoutInCAndCpp) {
    uint64_t c[PLUGIN_INTERFACE_RECORD_COUNT] = {};
    PluginInterface_SizesInC(c);
    const uint64_t expected[PLUGIN_INTERFACE_RECORD_COUNT] = {1440, 48, 2896, 72, 40, 64, 40, 72, 1432, 304};
    // Entry 8 is an offset, not a size: where App_EndWaitCursor lies inside EngineFuncs.
    const uint64_t cpp[PLUGIN_INTERFACE_RECORD_COUNT] = {
        sizeof(EngineFuncs),      sizeof(PluginAction),    sizeof(MapProfileRecord),
        sizeof(ProfileFuncs),     sizeof(PrimitiveEntry),  sizeof(ArchiveHandle),
        sizeof(SpriteCacheEntry), sizeof(ModelCacheEntry), offsetof(EngineFuncs, App_EndWaitCursor),
        sizeof(TextureDecodeJob)};
    for (int i = 0; i < PLUGIN_INTERFACE_RECORD_COUNT; ++i) {
        EXPECT_EQ(c[i], expected[i]) << "record " << i;
        EXPECT_EQ(cpp[i], expected[i]) << "record " << i;
    }
}
