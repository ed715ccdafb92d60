/*
 * Maps entity-definition type keywords to property types and back to display captions, prepares
 * entity classes and merges base classes into them, and tracks which key name fills each special
 * key role. A class takes a base's box, colour, model numbers and bob parameters only where its
 * own helper bits are clear, and takes paths only where its own are empty. Keys are appended up to
 * kMaxClassKeys. Special-key slots are filled per property by Fgd_SetSpecialKey, completed with
 * default names by Fgd_FillDefaultSpecialKeys and duplicated by Fgd_CopySpecialKeys, each slot
 * holding a Sys_StrDup string released with Sys_Free.
 */
#include "gamedata/EntityClass.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "core/System.h"

namespace {

struct TypeKeyword {
    const char* keyword;
    PropertyType type;
};

// Searched in order, first match wins; "shader" and "effect" both give PropertyType::Shader, so
// rows are not one per type.
constexpr TypeKeyword kTypeKeywords[] = {
    {"string", PropertyType::String},
    {"integer", PropertyType::Integer},
    {"float", PropertyType::Float},
    {"origin", PropertyType::Origin},
    {"angle", PropertyType::Angle},
    {"vector", PropertyType::Vector},
    {"flags", PropertyType::Flags},
    {"choices", PropertyType::Choices},
    {"color1", PropertyType::Color1},
    {"color255", PropertyType::Color255},
    {"target_source", PropertyType::TargetSource},
    {"target_destination", PropertyType::TargetDestination},
    {"scale", PropertyType::Scale},
    {"sprite", PropertyType::Sprite},
    {"studio", PropertyType::Studio},
    {"sound", PropertyType::Sound},
    {"decal", PropertyType::Decal},
    {"shader", PropertyType::Shader},
    {"effect", PropertyType::Shader},
    {"texture", PropertyType::Texture},
    {"particle", PropertyType::Particle},
    {"instance", PropertyType::Instance},
    {"sky", PropertyType::Sky},
    {"script", PropertyType::Script},
};

} // namespace

bool Fgd_PropertyTypeFromKeyword(const char* keyword, PropertyType* type) {
    // A null keyword matches no row, so it ends like an unknown one: false, with *type set to
    // String so callers still get a usable type.
    for (const TypeKeyword& entry : kTypeKeywords)
        if (keyword && strcasecmp(keyword, entry.keyword) == 0) {
            *type = entry.type;
            return true;
        }
    *type = PropertyType::String;
    return false;
}

const char* Fgd_PropertyTypeCaption(PropertyType type) {
    // Indexed by the enum's numeric code, so the order must follow PropertyType; Color1 and
    // Color255 share "color", and Scale shows as "float".
    static const char* const captions[] = {
        "string",  "integer",   "float",  "origin",  "angle",         "vector",
        "flags",   "choices",   "color",  "color",   "target_source", "target_destination",
        "float",   "sprite",    "model",  "sound",   "decal",         "shader",
        "texture", "particles", "prefab", "skyname", "script"};
    // Adding a type without a caption stops compilation here.
    static_assert(std::size(captions) == size_t(PropertyType::Script) + 1, "one caption per type");
    const int i = int(type);
    return i >= 0 && i < int(std::size(captions)) ? captions[i] : "???";
}

// ---- Classes -------------------------------------------------------------------------------------

void Fgd_InitClass(EntityClass* eclass) {
    *eclass = EntityClass{};
    // EntityClass{} has already reset every member, keys and group included; only the ±8 box and
    // magenta colour defaults are replaced here.
    for (int i = 0; i < 3; ++i)
        eclass->mins[i] = eclass->maxs[i] = 0.0f;
    eclass->color[0] = eclass->color[1] = eclass->color[2] = 0;
    eclass->color[3] = 255;
}

bool Fgd_InheritBase(EntityClass* eclass, const EntityClass* base) {
    // A group class inherits nothing; the base is only remembered, and the const_cast is needed
    // because group is a non-const pointer.
    if (eclass->kind == EntityClassKind::Group) {
        eclass->group = const_cast<EntityClass*>(base);
        return true;
    }
    // Read before the base's bits are merged at the end, so a second base can still overwrite what
    // the first base copied in while the class itself had the bit clear.
    const uint32_t own = eclass->helpers;
    if (!(own & EntityClassHelper::Color)) std::memcpy(eclass->color, base->color, sizeof eclass->color);
    if (!(own & EntityClassHelper::Size)) {
        std::memcpy(eclass->mins, base->mins, sizeof eclass->mins);
        std::memcpy(eclass->maxs, base->maxs, sizeof eclass->maxs);
    }
    if (!(own & EntityClassHelper::Offset)) std::memcpy(eclass->offset, base->offset, sizeof eclass->offset);
    if (!(own & EntityClassHelper::Body)) eclass->body = base->body;
    if (!(own & EntityClassHelper::Skin)) eclass->skin = base->skin;
    if (!(own & EntityClassHelper::Sequence)) eclass->sequence = base->sequence;
    if (!(own & EntityClassHelper::BobParms))
        std::memcpy(eclass->bobParms, base->bobParms, sizeof eclass->bobParms);
    eclass->helpers |= base->helpers;

    for (auto path : {&EntityClass::iconSprite, &EntityClass::sprite, &EntityClass::particle,
                      &EntityClass::instance, &EntityClass::decal})
        if ((eclass->*path).isEmpty()) eclass->*path = base->*path;
    // The two studio paths travel together: a class with its own first path keeps its own second
    // path, even an empty one.
    if (eclass->model.isEmpty()) {
        eclass->model = base->model;
        eclass->model2 = base->model2;
    }
    // The min keeps the unsigned subtraction from wrapping. Example: 1000 own keys and a base with
    // 40 give room 24 and taken 24, and the function returns false.
    const size_t room = kMaxClassKeys - std::min(kMaxClassKeys, eclass->properties.size());
    const size_t taken = std::min(room, base->properties.size());
    eclass->properties.insert(eclass->properties.end(), base->properties.begin(),
                              base->properties.begin() + std::ptrdiff_t(taken));
    return taken == base->properties.size();
}

// The pointer points into the vector and dies when properties grows, for instance after a later
// Fgd_InheritBase.
EntityProperty* Fgd_FindProperty(EntityClass* eclass, const QByteArray& name) {
    for (EntityProperty& property : eclass->properties)
        if (property.name == name) return &property;
    return nullptr;
}

// ---- Special key roles ---------------------------------------------------------------------------

const EntitySpecialKey EntitySpecialKeys[KEY_ROLE_COUNT] = {
    {"spawnflags", PropertyType::Flags},
    {"origin", PropertyType::Origin},
    {"angles", PropertyType::Angle},
    {"scale", PropertyType::Scale},
    {"targetname", PropertyType::TargetSource},
    {"target", PropertyType::TargetDestination},
    {"skyname", PropertyType::Sky},
    {"model", PropertyType::Studio},
    {"model", PropertyType::Sprite},
    {"texture", PropertyType::Texture},
    {"model", PropertyType::Particle},
    {"model", PropertyType::Instance},
    {"script", PropertyType::Script},
};

// Types without a row, such as String or Integer, give -1; four rows share the name "model" but
// differ in type.
int32_t Fgd_KeyRoleOfType(PropertyType type) {
    for (int32_t role = 0; role < KEY_ROLE_COUNT; ++role)
        if (EntitySpecialKeys[role].type == type) return role;
    return -1;
}

void Fgd_SetSpecialKey(char* keys[KEY_ROLE_COUNT], const EntityProperty& property) {
    const int32_t role = Fgd_KeyRoleOfType(property.type);
    if (role < 0) return;
    // A filled slot is replaced only by the role's default name. Example: a slot holding "name"
    // becomes "targetname", but stays "name" for a key "tname".
    if (keys[role] && strcasecmp(property.name.constData(), EntitySpecialKeys[role].defaultName) != 0) return;
    Sys_Free(keys[role]);
    keys[role] = Sys_StrDup(property.name.constData());
}

void Fgd_FillDefaultSpecialKeys(char* keys[KEY_ROLE_COUNT]) {
    for (int32_t role = 0; role < KEY_ROLE_COUNT; ++role)
        if (!keys[role]) keys[role] = Sys_StrDup(EntitySpecialKeys[role].defaultName);
}

void Fgd_CopySpecialKeys(char* keys[KEY_ROLE_COUNT], char* const sourceKeys[KEY_ROLE_COUNT]) {
    for (int32_t role = 0; role < KEY_ROLE_COUNT; ++role) {
        // Copying before freeing keeps this correct when keys and sourceKeys are the same array.
        char* copy = Sys_StrDup(sourceKeys[role]);
        Sys_Free(keys[role]);
        keys[role] = copy;
    }
}
