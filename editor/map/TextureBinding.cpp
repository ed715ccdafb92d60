/*
 * Binds a surface's texture name to a shared shader record. The lookup is by upper-cased name, and
 * a missing name gets a placeholder record. Each binding keeps the record's reference count and
 * the surface's Blended flag in step. Texture_BindInfo copies a whole TextureInfo block.
 * Texture_BindName replaces only the name, then takes surface flags, value and contents from the
 * shader. In both, binding the record already held leaves its reference and the flags untouched.
 */
#include "map/TextureBinding.h"

#include <cstring>

#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "core/TextEncoding.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"
#include "gamedata/TextureLists.h"
#include "gamedata/TextureManager.h"
#include "map/MapObject.h"
#include "map/TextureInfo.h"
#include "map/WorldHooks.h"

namespace {

QString nameOf(const char* name) {
    // Reads at most one byte less than the name field and decodes it as Windows-1251.
    return Text_FromWindows1251(name, qsizetype(strnlen(name, sizeof(TextureInfo::name) - 1)));
}

// The match, or a placeholder named after the missing texture.
ShaderRecord* matchOrPlaceholder(MapHandle map, ShaderRecord* match, const char* name) {
    if (match) return match;
    return TexList_CreateMissing(World_TextureLists(map), nameOf(name));
}

void updateBlended(const ShaderRecord* texture, uint32_t* flags) {
    // Blended is set only with the TextureTransparency setting on and a transparent shader; a null
    // texture clears it.
    const bool transparency = Sys_Settings().TextureTransparency;
    if (transparency && texture && (texture->flags & SHADER_TRANSPARENT))
        *flags |= RecordFlag::Blended;
    else
        *flags &= ~RecordFlag::Blended;
}

void take(ShaderRecord** texture, ShaderRecord* next, uint32_t* flags) {
    *texture = next;
    // The caller must already have released the old record, since this only adds a reference.
    if (next) ++next->refCount;
    updateBlended(next, flags);
}

} // namespace

ShaderRecord* Texture_Find(MapHandle map, const char* name) {
    if (!name) return nullptr;
    TextureLists* lists = World_TextureLists(map);
    // Every face of a map is bound through here: ASCII names (nearly all) are upper-cased on the
    // way in, without the general conversions.
    const size_t length = strnlen(name, sizeof(TextureInfo::name) - 1);
    QString key(qsizetype(length), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Any byte of 0x80 or above drops to the full decode and a general upper-casing.
        if (c >= 0x80) return TexList_FindShader(lists, nameOf(name).toUpper());
        out[i] = c >= 'a' && c <= 'z' ? char16_t(c - 'a' + 'A') : char16_t(c);
    }
    return TexList_FindShader(lists, key);
}

void Texture_Release(ShaderRecord** texture) {
    // The count never drops below zero, and the pointer is cleared either way.
    if (*texture && (*texture)->refCount > 0) --(*texture)->refCount;
    *texture = nullptr;
}

void Texture_BindInfo(MapHandle map, ShaderRecord** texture, TextureInfo* texInfo, uint32_t* flags,
                      const TextureInfo* block) {
    TextureInfo copy{};
    // A null block binds a zeroed TextureInfo with an empty name. The last name byte is always
    // forced to a terminator.
    if (block) std::memcpy(&copy, block, sizeof(copy));
    copy.name[sizeof(copy.name) - 1] = '\0';
    ShaderRecord* match = Texture_Find(map, copy.name);
    const bool same = match && match == *texture;
    if (!same) Texture_Release(texture);
    *texInfo = copy;
    // When the record is unchanged, the new TextureInfo is still stored, but the reference and
    // flags stay as they were.
    if (same) return;
    take(texture, matchOrPlaceholder(map, match, texInfo->name), flags);
}

void Texture_BindName(MapHandle map, ShaderRecord** texture, TextureInfo* texInfo, uint32_t* flags,
                      const char* name) {
    // A null name is bound as an empty name.
    if (!name) name = "";
    ShaderRecord* match = Texture_Find(map, name);
    if (match && match == *texture) return;
    const int32_t mask = World_Profile(map)->contentMask;
    const int32_t oldContents = texInfo->contents;
    Texture_Release(texture);
    const size_t length = strnlen(name, kTextureNameMax);
    std::memset(texInfo->name, 0, sizeof(texInfo->name));
    std::memcpy(texInfo->name, name, length);
    ShaderRecord* bound = matchOrPlaceholder(map, match, texInfo->name);
    // The placeholder call can return null, in which case the surface fields keep their old
    // values.
    if (bound) {
        texInfo->surfaceFlags = bound->surfaceFlags;
        // Bits inside the profile mask keep their old values; the rest come from the shader. For
        // example, mask 0x10, old 0x11 and shader 0x02 give 0x12.
        texInfo->contents = (mask & oldContents) | (~mask & bound->contents);
        texInfo->value = bound->value;
    }
    take(texture, bound, flags);
}
