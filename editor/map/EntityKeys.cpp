// Entity key/values, class binding and the update that re-reads what the keys say.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "gamedata/EntityClass.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"
#include "gamedata/SkyManager.h"
#include "kstdlib/kmath.h"
#include "kstdlib/kstring.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/WorldHooks.h"

namespace {

// Compares case-sensitively, so "Item_" does not match the prefix "item_".
bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool isEmpty(const char* text) {
    return !text || !*text;
}

// Colour and amount bytes come from unclamped numbers in the keys.
uint8_t toByte(float value) {
    // Negatives and NaN give 0, since the test fails for both; 300.7 gives 255 and 12.9 is
    // truncated to 12.
    if (!(value > 0.0f)) return 0;
    return value >= 255.0f ? 255 : static_cast<uint8_t>(value);
}

uint8_t toByte(int32_t value) {
    // -5 gives 0 and 300 gives 255.
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// sscanf "%f %f %f" into the vector; a missing key leaves it unchanged.
void readVector(const EPair* pair, float out[3]) {
    if (pair && pair->value) Key_ParseFloats(pair->value, out, 3);
}

// The numbers of a key that places or turns the entity, as the game reads them, over 0 0 0; false,
// and out unchanged, when one is not finite: such a value cannot place anything.
bool takeNumbers(const EPair* pair, int32_t count, float out[3]) {
    float numbers[3] = {0, 0, 0};
    // A negative count from the scan marks a value that is not finite; out is only written on
    // success.
    if (!pair || !pair->value || K_ScanFiniteFloats(pair->value, numbers, count) < 0) return false;
    std::memcpy(out, numbers, sizeof numbers);
    return true;
}

// What one "angle" value gives: its number as the yaw; -1 and -2 point straight up and down.
bool takeAngle(const EPair* pair, float out[3]) {
    float a[3] = {0, 0, 0};
    if (!takeNumbers(pair, 1, a)) return false;
    // "90" gives (0,90,0), "-1" gives (-90,0,0) and "-2" gives (90,0,0); roll is always 0.
    out[0] = a[0] == -1.0f ? -90.0f : a[0] == -2.0f ? 90.0f : 0.0f;
    out[1] = (a[0] == -1.0f || a[0] == -2.0f) ? 0.0f : a[0];
    out[2] = 0.0f;
    return true;
}

// Keys that give one field between them, where the compiler lets the second outrank the first:
// "angles" over "angle", "modelscale_vec" over "modelscale". A class's default for one of them
// would change what the other, held, gives.
constexpr const char* kOneFieldKeys[][2] = {{kEntityAngleKey, "angles"}, {"modelscale", "modelscale_vec"}};

// Whether a pair of another key that gives the key's field holds a value. Any pair counts: the
// game takes the first, the compiler the last.
bool fieldGivenByAnotherKey(EPair* pairs, const char* key) {
    // The key is looked up in either column of each row, and the other key of the first matching
    // row is searched for a pair with a non-empty value; keys in no row never count.
    for (const auto& keys : kOneFieldKeys)
        for (int i = 0; i < 2; ++i)
            if (strcasecmp(key, keys[i]) == 0) {
                for (const EPair* p = pairs; p; p = p->next)
                    if (p->key && strcasecmp(p->key, keys[1 - i]) == 0 && !isEmpty(p->value)) return true;
                return false;
            }
    return false;
}

} // namespace

// A null or "angle" name for the three-number key means "angles". Outside the compiler model, the
// first pair of either key decides, and one that fails to parse gives false without later pairs
// being tried. For the compiler model, the last pair of each key counts: "angle" gives the start
// and the numbers "angles" reads overwrite it. "angle" "90" with "angles" "10 20" gives (10,20,0)
// when two numbers are read, and true is returned whenever either key exists.
bool Entity_AnglesFromKeys(const EPair* pairs, const char* anglesKey, bool compilerModel, float out[3]) {
    if (!anglesKey || strcasecmp(anglesKey, kEntityAngleKey) == 0) anglesKey = "angles";
    auto isAngle = [](const EPair* p) { return p->key && strcasecmp(p->key, kEntityAngleKey) == 0; };
    auto isAngles = [anglesKey](const EPair* p) { return p->key && strcasecmp(p->key, anglesKey) == 0; };
    if (!compilerModel) {
        for (const EPair* p = pairs; p; p = p->next) {
            if (isAngle(p)) return takeAngle(p, out);
            if (isAngles(p)) return takeNumbers(p, 3, out);
        }
        return false;
    }
    const EPair *angle = nullptr, *angles = nullptr;
    for (const EPair* p = pairs; p; p = p->next) {
        if (isAngle(p)) angle = p;
        if (isAngles(p)) angles = p;
    }
    if (!angle && !angles) return false;
    float result[3] = {0, 0, 0};
    if (angle) takeAngle(angle, result);
    float numbers[3];
    const int32_t read = angles && angles->value ? K_ScanFiniteFloats(angles->value, numbers, 3) : 0;
    for (int32_t i = 0; i < read; ++i)
        result[i] = numbers[i];
    std::memcpy(out, result, sizeof result);
    return true;
}

// ---- Key/values --------------------------------------------------------------------------------------

EPair* cMapEntity::findKey(const char* key) const {
    return EPair_Find(record->epairs, key);
}

// A key a file gave more than once is set in every pair: the game acts on the first or the last by
// the key and the class, the compiler looks keys up by the last, and all must see the new value.
EPair* cMapEntity::setKeyValue(const char* key, const char* value) {
    // Every pair with the key from the first match on gets the value, but only pairs that really
    // change mark the entity modified. When the key is absent nothing is added and null is
    // returned.
    EPair* first = findKey(key);
    for (EPair* pair = first; pair; pair = pair->next) {
        if (!pair->key || strcasecmp(pair->key, key) != 0) continue;
        if (pair->value && value && std::strcmp(pair->value, value) == 0) continue;
        if (!pair->value && !value) continue;
        markModified();
        EPair_SetValue(pair, value);
    }
    return first;
}

EPair* cMapEntity::appendKeyValue(const char* key, const char* value) {
    // Always adds a pair, even when the key is already held, and always marks the entity modified.
    markModified();
    return EPair_Append(&record->epairs, key, value);
}

EPair* cMapEntity::prependKeyValue(const char* key, const char* value) {
    markModified();
    return EPair_Prepend(&record->epairs, key, value);
}

void cMapEntity::removeKey(const char* key) {
    // The entity is marked modified only when at least one pair was removed.
    if (EPair_RemoveKey(&record->epairs, key) > 0) markModified();
}

void cMapEntity::removeEPair(EPair* target) {
    // Walks the links themselves so the head and inner pairs unlink the same way; a pair not in
    // the list is left alone and not freed.
    for (EPair** link = &record->epairs; *link; link = &(*link)->next)
        if (*link == target) {
            markModified();
            *link = target->next;
            EPair_Free(target);
            return;
        }
}

const char* cMapEntity::keyName(int32_t role) const {
    // A role out of range names the empty key; otherwise the entity's own name for the role wins
    // over the special key's default name.
    if (role < 0 || role >= kEntityKeyRoles) return "";
    return record->keyNames[role] ? record->keyNames[role] : EntitySpecialKeys[role].defaultName;
}

bool cMapEntity::keyAngles(float out[3]) const {
    // Only the compiler model class reads the keys the compiler way (last pairs, both keys
    // combined).
    const bool compilerModel =
        record->classname && strcasecmp(record->classname, kEntityCompilerModelClass) == 0;
    return Entity_AnglesFromKeys(record->epairs, anglesKey(), compilerModel, out);
}

const char* cMapEntity::anglesKey() const {
    const char* key = keyName(KEY_ANGLES);
    // An empty name or "angle" for the angles role falls back to "angles", so "angle" is never
    // both keys.
    return isEmpty(key) || strcasecmp(key, kEntityAngleKey) == 0 ? "angles" : key;
}

bool cMapEntity::isAngleKey(const char* key) const {
    return key && (strcasecmp(key, kEntityAngleKey) == 0 || strcasecmp(key, anglesKey()) == 0);
}

// ---- Class binding -------------------------------------------------------------------------------------

void cMapEntity::setClass(EntityClass* eclass) {
    // Keys are dropped only when the setting does not keep defaults and a different class replaces
    // an existing one; the first class an entity gets drops nothing.
    if (!Sys_Settings().KeepDefaultEpairs && entityClass && eclass && eclass != entityClass) {
        for (const EntityProperty& property : entityClass->properties) {
            if (property.defaultValue.isEmpty()) continue;
            // Only a key all of whose pairs hold the default goes: a repeated key with another value
            // in a later pair gives the game or the compiler that value, which must stay.
            const char* key = property.name.constData();
            // The key must be held at all and every one of its pairs must hold exactly the
            // default; a pair without a value keeps the key.
            bool allDefault = findKey(key) != nullptr;
            for (const EPair* p = record->epairs; p && allDefault; p = p->next)
                if (p->key && strcasecmp(p->key, key) == 0)
                    allDefault = p->value && property.defaultValue == p->value;
            if (!allDefault) continue;
            // Named: the value may have been set on purpose (a door's speed of 200 taken to a platform,
            // whose default it is, comes back to a door with the door's default).
            Sys_Printf("class change to \"%s\": key \"%s\" \"%s\" dropped, as it holds the old class's "
                       "default; the setting \"KeepDefaultEpairs\" (KDKSettings.ini) keeps such keys",
                       record->classname ? record->classname : "", findKey(key)->key,
                       property.defaultValue.constData());
            removeKey(key);
        }
    }
    entityClass = eclass;

    // The item and path flags are worked out again on each call from the classname prefixes
    // (case-sensitive) and the class's Path helper.
    record->flags &= ~(EntityFlag::ItemOrWeapon | EntityFlag::PathLike);
    if (const char* name = record->classname) {
        if (startsWith(name, "item_") || startsWith(name, "Item") || startsWith(name, "weapon_") ||
            startsWith(name, "Weapon"))
            record->flags |= EntityFlag::ItemOrWeapon;
        if (startsWith(name, "path_") || std::strstr(name, "Path")) record->flags |= EntityFlag::PathLike;
    }
    if (eclass && (eclass->helpers & EntityClassHelper::Path)) record->flags |= EntityFlag::PathLike;

    // Without a class, the Point flag and display colour keep what they were.
    if (!eclass) {
        resetBounds();
        return;
    }
    // Point bounds come from the class box around the origin, without the entity's scale.
    if (eclass->kind == EntityClassKind::Point) {
        record->flags |= EntityFlag::Point;
        for (int i = 0; i < 3; ++i) {
            record->mins[i] = record->origin[i] + eclass->mins[i];
            record->maxs[i] = record->origin[i] + eclass->maxs[i];
        }
    } else {
        record->flags &= ~EntityFlag::Point;
    }
    if (record->flags & EntityFlag::World) {
        displayColor = kEntityWorldColor;
    } else {
        const uint8_t* rgba = eclass->color;
        displayColor = Color_FromBytes(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
}

// Names set by the class's properties come first; the fill then supplies default names for roles
// still unnamed.
void cMapEntity::nameKeysFromClass() {
    if (entityClass)
        for (const EntityProperty& property : entityClass->properties)
            Fgd_SetSpecialKey(record->keyNames, property);
    Fgd_FillDefaultSpecialKeys(record->keyNames);
}

void cMapEntity::refreshKeyNames(bool keep) {
    // Without keep, names from an earlier class are dropped before the current class names its
    // keys.
    if (!keep) freeKeyNames();
    nameKeysFromClass();
}

// Without reset, only what the keys say is read again and the key list stays as it is. With reset,
// the key list is rebuilt: the class's defaulted keys go to the head, followed by every other
// non-empty pair in its old order, and then the targets, render and model keys are read and the
// drawable is rebuilt.
void cMapEntity::applyClassKeys(bool reset) {
    if (!reset) {
        nameKeysFromClass();
        updateTargets();
        if (entityClass) {
            readRenderKeys();
            readModelKeys();
        }
        rebuildModel(false);
        return;
    }
    freeKeyNames();
    if (!entityClass) {
        Fgd_FillDefaultSpecialKeys(record->keyNames);
        updateTargets();
        rebuildModel(false);
        return;
    }

    // The first pair of a key moves to the head (emptied once every default is placed, it is dropped
    // below); later pairs of it stay where they are with their own values, which the compiler, taking
    // the last, reads.
    std::vector<EPair*> moved;
    EPair* fresh = nullptr;
    for (const EntityProperty& property : entityClass->properties) {
        Fgd_SetSpecialKey(record->keyNames, property);
        if (property.defaultValue.isEmpty()) continue;
        const char* key = property.name.constData();
        EPair* pair;
        if (EPair* old = findKey(key)) {
            // Flag keys keep their bits and gain the default's: "1" with a default of "256" gives
            // "257". The 16-byte buffer holds any int32 in decimal.
            if (property.type == PropertyType::Flags) {
                char text[16];
                std::snprintf(text, sizeof text, "%i",
                              Key_ToInt(old->value) | Key_ToInt(property.defaultValue.constData()));
                // Prepending puts the defaulted keys in the reverse of the class's property order.
                pair = EPair_Prepend(&fresh, key, text);
            } else {
                pair = EPair_Prepend(&fresh, key, old->value);
            }
            moved.push_back(old);
        } else if (!fieldGivenByAnotherKey(record->epairs, key)) {
            pair = EPair_Prepend(&fresh, key, property.defaultValue.constData());
        } else {
            continue;
        }
        // The entity's spawn flags follow the pair just made for a flags property.
        if (property.type == PropertyType::Flags) record->spawnflags = Key_ToInt(pair->value);
    }
    Fgd_FillDefaultSpecialKeys(record->keyNames);

    // Model and texture keys the class did not already place are moved to the head as well.
    for (int32_t role : {KEY_STUDIO_MODEL, KEY_TEXTURE}) {
        const char* key = keyName(role);
        if (EPair_Find(fresh, key)) continue;
        if (EPair* old = findKey(key)) {
            EPair_Prepend(&fresh, old->key, old->value);
            moved.push_back(old);
        }
    }
    // Emptied only after both loops, so every lookup above still sees the original values; an
    // empty value is what keeps the copy below from taking them again.
    for (EPair* old : moved)
        EPair_SetValue(old, "");

    EPair** tail = &fresh;
    while (*tail)
        tail = &(*tail)->next;
    // Pairs with an empty key or value are not copied, so the rebuilt list drops them along with
    // the moved pairs.
    for (EPair* old = record->epairs; old; old = old->next)
        if (!isEmpty(old->key) && !isEmpty(old->value)) {
            EPair_Append(tail, old->key, old->value);
            tail = &(*tail)->next;
        }
    // The old list, emptied pairs included, is freed; the fresh list holds its own copies.
    EPair_FreeList(&record->epairs);
    record->epairs = fresh;

    updateTargets();
    readRenderKeys();
    readModelKeys();
    rebuildModel(false);
}

// The bits a read file's entities pass on are their brushes' and faces' own.
static_assert(EntityUpdate::ReadFromFile ==
              (EntityUpdate::KeysChanged | FaceUpdate::Polygon | BrushUpdate::KeepOrderedFaces));

void cMapEntity::update(uint32_t bits) {
    // What the keys give is read once, by readKeyFields: the targets, render and model keys with it.
    uint32_t reread = 0;
    // The keys are read here once, with the targets, render and model keys; reread then stops the
    // class, render and model steps below from running again in the same call. A class-less entity
    // is a point entity exactly when it has no brushes.
    if (bits & EntityUpdate::KeysChanged) {
        if (!entityClass) {
            if (record->firstBrush)
                record->flags &= ~EntityFlag::Point;
            else
                record->flags |= EntityFlag::Point;
        }
        record->flags |= EntityFlag::RefreshAfterLoad;
        readKeyFields(MissingKey::LeavesField);
        bits |= EntityUpdate::Implied;
        reread = EntityUpdate::ClassKeys | EntityUpdate::RenderKeys | EntityUpdate::ModelKeys;
    }

    if (!(record->flags & EntityFlag::Point)) {
        // A brush entity's bounds are the union of its brushes', each brush that needs it being
        // updated first with the same bits.
        if (record->firstBrush) {
            K_ClearBounds(record->mins, record->maxs);
            for (BrushRecord* brush = record->firstBrush; brush; brush = brush->next) {
                if (brush->flags & BrushFlags::NeedsUpdate) brush->handle->update(bits);
                K_AddPointToBounds(brush->mins, record->mins, record->maxs);
                K_AddPointToBounds(brush->maxs, record->mins, record->maxs);
            }
        } else if (record->flags & EntityFlag::World) {
            // The world entity without brushes gets an empty box at 0.
            std::memset(record->mins, 0, sizeof record->mins);
            std::memset(record->maxs, 0, sizeof record->maxs);
        } else {
            // Nothing else gives it a box: it is boxed and moved about its origin, as without a class.
            setBoundsAboutOrigin();
        }
    }

    const uint32_t read = bits & ~reread;
    // Class keys are applied (with reset when ResetClassKeys is set), and targets read again since
    // the key list may have been rebuilt.
    if (read & EntityUpdate::ClassKeys) {
        applyClassKeys(read & EntityUpdate::ResetClassKeys);
        updateTargets();
    }
    if (read & EntityUpdate::RenderKeys) readRenderKeys();
    if (read & EntityUpdate::ModelKeys) readModelKeys();
    // Sky keys are read only for the world entity.
    if ((bits & EntityUpdate::SkyKeys) && (record->flags & EntityFlag::World)) readSkyKeys();

    // While RefreshAfterLoad is set, which KeysChanged always leaves so, the drawable and the cull
    // tree are left alone.
    if (!(record->flags & EntityFlag::RefreshAfterLoad)) {
        if (bits & EntityUpdate::RebuildModel)
            rebuildModel(false);
        else if (record->modelKind == EntityModelKind::Sprite || record->modelKind == EntityModelKind::Model)
            updateModelBounds(false);
        if (!(record->flags & EntityFlag::World)) World_CullUpdate(record->owner, record);
    }
    record->flags &= ~EntityFlag::NeedsUpdate;
}

// Returns whether the entity was moved to its origin key. With ResetsField, missing keys set the
// angles and spawn flags to zero; with LeavesField they keep their values.
bool cMapEntity::readKeyFields(MissingKey missing) {
    const bool reset = missing == MissingKey::ResetsField;
    nameKeysFromClass();
    // Until the refresh after a load the entity only takes the numbers: its bounds, drawable and
    // place in the cull tree are made then. A brush entity's bounds are its brushes'.
    const bool waiting = record->flags & EntityFlag::RefreshAfterLoad;
    bool moved = false;
    // Here only the origin is overwritten, when the key parses, and the bounds stay where they
    // were; otherwise the whole entity is moved by the difference.
    if (waiting || hasBrushes() || !movesByOrigin())
        takeNumbers(findKey(keyName(KEY_ORIGIN)), 3, record->origin);
    else
        moved = moveToOriginKey();
    float angles[3] = {0, 0, 0};
    // Angles are taken when they parse, or reset to zero when resetting and neither angle key is
    // held. Model bounds follow a change, keeping the animation, unless the entity awaits its
    // refresh.
    if (keyAngles(angles) || (reset && !findKey(kEntityAngleKey) && !findKey(anglesKey()))) {
        if (std::memcmp(angles, record->angles, sizeof angles) != 0) {
            std::memcpy(record->angles, angles, sizeof angles);
            if (!waiting && record->modelKind == EntityModelKind::Model) updateModelBounds(true);
        }
    }
    const EPair* flags = findKey(keyName(KEY_SPAWNFLAGS));
    // A missing spawn flags key leaves the flags alone unless resetting, which sets 0.
    if (flags || reset) record->spawnflags = flags ? Key_ToInt(flags->value) : 0;
    updateTargets();
    readRenderKeys();
    readModelKeys();
    return moved;
}

void cMapEntity::updateTargets() {
    const EPair* named = findKey(keyName(KEY_TARGETNAME));
    if (named && !isEmpty(named->value)) {
        // The name is copied only when it changed; a missing or empty key clears it.
        if (!record->targetname || std::strcmp(record->targetname, named->value) != 0) {
            Sys_Free(record->targetname);
            record->targetname = Sys_StrDup(named->value);
        }
    } else {
        Sys_Free(record->targetname);
        record->targetname = nullptr;
    }

    // The targets are listed again from scratch: each target-destination property of the class
    // other than the target key, then the target key last. Each entry points into its pair's own
    // value.
    targets.clear();
    const MapProfileRecord* profile = World_Profile(record->owner);
    const bool hasProfile = profile != GameCfg_EmptyProfile();
    auto add = [&](EPair* pair) {
        const char* name = pair->value;
        // With a profile, a first character found among the profile's target prefixes is skipped
        // in the listed name.
        if (hasProfile && *name && std::strchr(profile->targetPrefixes, *name)) ++name;
        targets.push_back({name, pair});
    };
    const char* targetKey = keyName(KEY_TARGET);
    if (entityClass)
        for (const EntityProperty& property : entityClass->properties) {
            if (property.type != PropertyType::TargetDestination ||
                strcasecmp(property.name.constData(), targetKey) == 0)
                continue;
            EPair* pair = findKey(property.name.constData());
            if (pair && !isEmpty(pair->value)) add(pair);
        }
    EPair* pair = findKey(targetKey);
    if (pair && !isEmpty(pair->value)) add(pair);
}

void cMapEntity::readRenderKeys() {
    // Each read starts from mode 0, fx 0, full amount 255 and no colour, so a key removed since
    // the last read no longer counts.
    record->blendState = 0;
    std::memset(record->renderColor, 0, 3);
    record->renderMode = 0;
    record->renderFx = 0;
    record->renderColor[3] = 255;
    record->flags &= ~EntityFlag::Blended;

    const uint32_t profileFlags = World_Profile(record->owner)->capabilities;
    const EPair *mode = nullptr, *fx = nullptr, *amount = nullptr, *color = nullptr, *alpha = nullptr;
    if (profileFlags & MAP_PROFILE_RENDER_KEYS) {
        mode = findKey("rendermode");
        fx = findKey("renderfx");
        amount = findKey("renderamt");
        color = findKey("rendercolor");
    }
    if (profileFlags & MAP_PROFILE_ALPHA_KEY) alpha = findKey("alpha");
    // Without a render colour, the colour comes from the first present of "color", "_color" and
    // the light key the profile uses.
    if (!color) color = findKey("color");
    if (!color) color = findKey("_color");
    if (!color) color = findKey((profileFlags & MAP_PROFILE_NO_LIGHT_COLOR) ? "light" : "_light");

    if (mode) record->renderMode = Key_ToInt(mode->value);
    if (fx) record->renderFx = Key_ToInt(fx->value);
    if (amount) record->renderColor[3] = toByte(Key_ToInt(amount->value));

    if (color) {
        float rgb[3] = {0, 0, 0};
        Key_ParseFloats(color->value, rgb, 3);
        // A colour whose three parts are all below 1.001 is taken as 0..1 and scaled: "1 0.5 0"
        // gives 255, 127, 0, while "255 128 0" is kept.
        if (std::max({rgb[0], rgb[1], rgb[2]}) < 1.001f)
            for (float& c : rgb)
                c *= 255.0f;
        for (int i = 0; i < 3; ++i)
            record->renderColor[i] = toByte(rgb[i]);
    }
    // No colour, or black, draws white.
    if (!record->renderColor[0] && !record->renderColor[1] && !record->renderColor[2])
        std::memset(record->renderColor, 255, 3);

    if (alpha) {
        // An "alpha" of "0.5" gives amount 127; a partial amount then sets mode 5, whatever mode
        // the keys gave.
        record->renderColor[3] = toByte(Key_ToFloat(alpha->value) * 255.0f);
        if (record->renderColor[3] != 0 && record->renderColor[3] != 255) record->renderMode = 5;
    }
    // A render amount on a class with the Alpha helper also sets mode 5 when the mode is 0 and the
    // amount is partial.
    if (amount && record->renderMode == 0 && entityClass &&
        (entityClass->helpers & EntityClassHelper::Alpha) && record->renderColor[3] != 0 &&
        record->renderColor[3] != 255)
        record->renderMode = 5;

    switch (record->renderMode) {
    case 1:
    case 2:
        record->blendState = EntityBlendState::Additive;
        break;
    case 3:
    case 5:
        record->blendState = EntityBlendState::Alpha;
        break;
    case 4:
        record->blendState = EntityBlendState::AlphaTest;
        // In mode 4 any non-zero amount becomes 255.
        if (record->renderColor[3]) record->renderColor[3] = 255;
        break;
    default:
        record->blendState = EntityBlendState::Opaque;
        break;
    }
    // The Blended flag is set only when the setting is on and the blend state has one of the
    // mask's bits.
    if (Sys_Settings().EntityTransparency && (record->blendState & 0x400FFu))
        record->flags |= EntityFlag::Blended;
}

void cMapEntity::readModelKeys() {
    // The old sequence is taken first so a change can be seen after the block from body on is
    // cleared and read again.
    const int32_t oldSequence = record->sequence;
    std::memset(&record->body, 0, 48);
    // The defaults apply first, then the class's, then the keys win; radius only changes when its
    // key is held.
    record->framerate = 10.0f;
    record->scale = 1.0f;
    if (entityClass) {
        record->body = entityClass->body;
        record->skin = entityClass->skin;
        record->sequence = entityClass->sequence;
    }
    if (const EPair* p = findKey("body")) record->body = int16_t(Key_ToInt(p->value));
    if (const EPair* p = findKey("skin")) record->skin = int16_t(Key_ToInt(p->value));
    if (const EPair* p = findKey("sequence")) record->sequence = Key_ToInt(p->value);
    if (const EPair* p = findKey("framerate")) record->framerate = Key_ToFloat(p->value);
    if (const EPair* p = findKey("radius")) record->radius = Key_ToFloat(p->value);
    const EPair* scale = findKey(keyName(KEY_SCALE));
    if (scale) record->scale = Key_ToFloat(scale->value);

    // A scale key resizes sprite and model bounds, keeping the animation; a new model sequence
    // restarts the animation.
    if (scale &&
        (record->modelKind == EntityModelKind::Sprite || record->modelKind == EntityModelKind::Model))
        updateModelBounds(true);
    if (record->modelKind == EntityModelKind::Model && record->sequence != oldSequence)
        updateModelBounds(false);
}

void cMapEntity::readSkyKeys() {
    // Nothing is done without world hooks or for entities other than the world.
    if (!World_Hooks(record->owner) || !(record->flags & EntityFlag::World)) return;
    // The map's own game names the sky, whichever game is current.
    const GameConfig* config = World_GameConfig(record->owner);
    const MapProfileRecord* profile = GameCfg_ProfileOf(config);
    void* sky = nullptr;
    if (profile->capabilities & MAP_PROFILE_SKY_NAME) {
        const SkyManager* skies = Sky_Manager();
        if (skies && config) {
            // A missing or empty sky name asks for the profile's default sky.
            const EPair* p = findKey(keyName(KEY_SKYNAME));
            // The profile's default sky name is read only up to its array size, as strnlen bounds
            // it.
            const QString name = p && p->value && *p->value
                                     ? Text_FromWindows1251(p->value)
                                     : Text_FromWindows1251(profile->defaultSky,
                                                            qsizetype(strnlen(profile->defaultSky,
                                                                              sizeof profile->defaultSky)));
            if (const SkyEntry* entry = Sky_FindForConfig(skies, config, name)) sky = entry->shader;
        }
    }
    float axis[3] = {0, 0, 0};
    float rotation = 0.0f;
    if (profile->capabilities & MAP_PROFILE_SKY_AXIS) {
        readVector(findKey("skyaxis"), axis);
        // The rotation is read only when the axis is non-zero; the world's sky is always set, with
        // a null sky when none is found.
        if (axis[0] != 0.0f || axis[1] != 0.0f || axis[2] != 0.0f)
            if (const EPair* p = findKey("skyrotate")) rotation = Key_ToFloat(p->value);
    }
    World_SetSky(record->owner, sky, axis, rotation);
}

// ---- Angles and scale ----------------------------------------------------------------------------------

// The game reads "angle" as one number (a yaw, or -1 and -2 for straight up and down) and the
// angles key as three: every pair of either key is written to say the new angles, an "angle" that
// cannot say them becoming a pair of the angles key in its place.
void cMapEntity::setAngles(const float angles[3], bool round) {
    float a[3];
    for (int i = 0; i < 3; ++i) {
        float r = angles[i];
        // Rounding is half away from zero: 44.5 gives 45 and -44.5 gives -45.
        if (round) r = r > 0.0f ? std::floor(r + 0.5f) : r < 0.0f ? std::ceil(r - 0.5f) : 0.0f;
        if (r == 0.0f || std::isnan(r)) r = 0.0f; // never "-0"
        a[i] = r;
    }
    std::memcpy(record->angles, a, sizeof a);

    char three[64], one[24];
    Key_FormatShortest(three, sizeof three, a, 3);
    // A single "angle" number can say straight up (-1), straight down (-2) or a yaw alone; a yaw
    // of -1 or -2 would read as up or down, so (0,-1,0) needs three numbers, "0 -1 0".
    bool single = true;
    if (a[0] == -90.0f && a[1] == 0.0f && a[2] == 0.0f)
        std::strcpy(one, "-1");
    else if (a[0] == 90.0f && a[1] == 0.0f && a[2] == 0.0f)
        std::strcpy(one, "-2");
    else if (a[0] == 0.0f && a[2] == 0.0f && a[1] != -1.0f && a[1] != -2.0f)
        Key_FormatShortest(one, sizeof one, &a[1], 1);
    else
        single = false;

    // A class that names "angle" for its angles keeps "angle" for what one number says.
    const bool classAngle = strcasecmp(keyName(KEY_ANGLES), kEntityAngleKey) == 0;
    const char* threeKey = anglesKey();
    bool held = false;
    // Every pair of either key is rewritten; an "angle" pair that cannot say the angles is renamed
    // to the three-number key, and only pairs whose text changes mark the entity modified.
    for (EPair* p = record->epairs; p; p = p->next) {
        if (!isAngleKey(p->key)) continue;
        const bool angle = strcasecmp(p->key, kEntityAngleKey) == 0;
        held = true;
        if (angle && !single) {
            markModified();
            Sys_Free(p->key);
            p->key = Sys_StrDup(threeKey);
        }
        const char* value = angle && single ? one : three;
        if (p->value && std::strcmp(p->value, value) == 0) continue;
        markModified();
        EPair_SetValue(p, value);
    }
    // Without any angle pair, zero angles add nothing; other angles add one pair at the head,
    // "angle" only when the class names it and one number can say them.
    if (!held && (a[0] != 0.0f || a[1] != 0.0f || a[2] != 0.0f)) {
        markModified();
        if (classAngle && single)
            EPair_Prepend(&record->epairs, kEntityAngleKey, one);
        else
            EPair_Prepend(&record->epairs, threeKey, three);
    }
}

void cMapEntity::writeOriginKeys() {
    // The key is set through setKeyValue, so an entity without an origin key gets none.
    if (!movesByOrigin() || hasBrushes()) return;
    char text[64];
    Key_FormatShortest(text, sizeof text, record->origin, 3);
    setKeyValue(keyName(KEY_ORIGIN), text);
}

bool cMapEntity::moveToOriginKey() {
    if (!movesByOrigin() || hasBrushes()) return false;
    float origin[3];
    // An origin key that is missing or not finite leaves the entity where it is.
    if (!takeNumbers(findKey(keyName(KEY_ORIGIN)), 3, origin)) return false;
    // Bounds move with the origin: from 0 to 64 adds 64 to both mins and maxs on that axis.
    for (int i = 0; i < 3; ++i) {
        const float d = origin[i] - record->origin[i];
        record->origin[i] = origin[i];
        record->mins[i] += d;
        record->maxs[i] += d;
    }
    // An entity with a drawable gets fresh bounds (which also place it in the cull tree); any
    // other non-world entity is only placed again.
    if (record->modelKind != EntityModelKind::None)
        updateModelBounds(true);
    else if (!(record->flags & EntityFlag::World))
        World_CullUpdate(record->owner, record);
    return true;
}

namespace {

// Turns a basis back into pitch, yaw and roll in degrees. Near straight up or down, roll cannot be
// told from yaw, so the yaw is taken from the up vector and roll is 0. Forward (1,0,0), right
// (0,-1,0) and up (0,0,1) give (0,0,0).
void anglesFromVectors(const float forward[3], const float right[3], const float up[3], float out[3]) {
    constexpr float kToDegrees = 180.0f / 3.1415927f;
    if (forward[2] > 0.998f) {
        out[0] = -90.0f;
        out[1] = std::atan2(up[1], up[0]) * kToDegrees;
        out[2] = 0.0f;
    } else if (forward[2] < -0.998f) {
        out[0] = 90.0f;
        out[1] = -std::atan2(up[1], up[0]) * kToDegrees;
        out[2] = 0.0f;
    } else {
        out[0] = -std::asin(forward[2]) * kToDegrees;
        out[1] = std::atan2(forward[1], forward[0]) * kToDegrees;
        out[2] = -std::atan2(right[2], up[2]) * kToDegrees;
    }
}

} // namespace

void cMapEntity::flipAngles(int32_t axis) {
    // Mirrors the basis along one axis and writes the resulting angles; an axis outside 0..2 is
    // ignored.
    if (axis < 0 || axis > 2) return;
    float forward[3], right[3], up[3];
    K_AngleVectors(record->angles, forward, right, up);
    forward[axis] = -forward[axis];
    right[axis] = -right[axis];
    up[axis] = -up[axis];
    float angles[3];
    anglesFromVectors(forward, right, up, angles);
    setAngles(angles);
}

void cMapEntity::rotateAngles(const float m[9]) {
    // For models whose profile inverts pitch, the pitch is negated before the turn and again after
    // it, so the key keeps the game's sign.
    const bool invertPitch = record->modelKind == EntityModelKind::Model &&
                             (World_Profile(record->owner)->capabilities & MAP_PROFILE_MODEL_PITCH_INVERTED);
    float start[3] = {record->angles[0], record->angles[1], record->angles[2]};
    if (invertPitch) start[0] = -start[0];
    float v[3][3];
    K_AngleVectors(start, v[0], v[1], v[2]);
    for (auto& vec : v) {
        const float x = vec[0], y = vec[1], z = vec[2];
        // m is row-major; each turned vector is normalised again before the angles are taken.
        for (int r = 0; r < 3; ++r)
            vec[r] = m[3 * r] * x + m[3 * r + 1] * y + m[3 * r + 2] * z;
        K_VectorNormalize(vec);
    }
    float angles[3];
    anglesFromVectors(v[0], v[1], v[2], angles);
    if (invertPitch) angles[0] = -angles[0];
    setAngles(angles);
}

void cMapEntity::applyScaleTransform(const EntityBoxTransform& t) {
    // Only a model drawable with the transform enabled is scaled, and any axis outside 0..2 stops
    // it.
    if (record->modelKind != EntityModelKind::Model || !record->model || !t.enabled) return;
    for (int32_t axis : t.axes)
        if (axis < 0 || axis > 2) return;
    const EntityModel* model = record->model;
    float oldMins[3], oldMaxs[3], newMins[3], newMaxs[3];
    for (int i = 0; i < 3; ++i) {
        // The current box is the model box at the current scale around the origin.
        oldMins[i] = record->origin[i] + model->mins[i] * record->scale;
        oldMaxs[i] = record->origin[i] + model->maxs[i] * record->scale;
    }
    // Only the moved sides follow the matrix; the others stay where they are.
    for (int i = 0; i < 3; ++i) {
        float lo[3] = {oldMins[0], oldMins[1], oldMins[2]};
        float hi[3] = {oldMaxs[0], oldMaxs[1], oldMaxs[2]};
        const float* m = t.matrix;
        auto move = [&](const float p[3]) {
            // The matrix has rows of four, with the translation in the fourth column, applied
            // about the reference point.
            return m[4 * i] * (p[0] - t.reference[0]) + m[4 * i + 1] * (p[1] - t.reference[1]) +
                   m[4 * i + 2] * (p[2] - t.reference[2]) + t.reference[i] + m[4 * i + 3];
        };
        // Bits 0..2 of sideFlags move the min sides and bits 3..5 the max sides; a side that
        // crosses the other is swapped back.
        newMins[i] = (t.sideFlags & (1u << i)) ? move(lo) : oldMins[i];
        newMaxs[i] = (t.sideFlags & (8u << i)) ? move(hi) : oldMaxs[i];
        if (newMins[i] > newMaxs[i]) std::swap(newMins[i], newMaxs[i]);
    }
    float ratio = 0.0f;
    bool first = true;
    // The smallest ratio over the listed axes wins, axes with no extent being skipped: an extent
    // of 32 becoming 48 on x and 40 on y gives 1.25.
    for (int32_t axis : t.axes) {
        const float extent = oldMaxs[axis] - oldMins[axis];
        if (!(std::fabs(extent) > 1e-6f)) continue;
        const float r = (newMaxs[axis] - newMins[axis]) / extent;
        ratio = first ? r : std::min(ratio, r);
        first = false;
    }
    // Nothing changes when no axis had an extent or the ratio is not finite.
    if (first || !std::isfinite(ratio)) return;
    record->scale *= ratio;
    char text[32];
    // Written with three significant digits, so scale 1 times 1.25 becomes "1.25"; a missing scale
    // key is added at the end of the list.
    Key_FormatFloat(text, sizeof text, record->scale, 3);
    const char* key = keyName(KEY_SCALE);
    if (findKey(key)) {
        setKeyValue(key, text);
    } else {
        markModified();
        EPair_Append(&record->epairs, key, text);
    }
}

// ---- Box tests -------------------------------------------------------------------------------------------

bool cMapEntity::touchesBox(const float mins[3], const float maxs[3]) const {
    for (int i = 0; i < 3; ++i)
        if (record->mins[i] > maxs[i] + 0.001f || record->maxs[i] < mins[i] - 0.001f) return false;
    return true;
}

bool cMapEntity::insideBox(const float mins[3], const float maxs[3]) const {
    for (int i = 0; i < 3; ++i)
        if (!(record->mins[i] > mins[i] - 0.001f && record->maxs[i] < maxs[i] + 0.001f)) return false;
    return true;
}

bool cMapEntity::centerInBox(const float mins[3], const float maxs[3]) const {
    for (int i = 0; i < 3; ++i) {
        // A brush entity is tested by the centre of its bounds, a point entity by its origin.
        const float c = record->firstBrush ? (record->mins[i] + record->maxs[i]) * 0.5f : record->origin[i];
        if (!(c > mins[i] - 0.001f && c < maxs[i] + 0.001f)) return false;
    }
    return true;
}
