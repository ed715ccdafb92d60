/*
 * Checks a loaded map for problems and repairs them, each row of kMapCheckTable joining a scope, a
 * test, an optional repair and optional naming and detail functions. MapCheck_Run first gathers
 * each class's target source and destination keys and every target name in the map, then walks the
 * world once per row at that row's scope (world, entity, brush, face or key pair), making a
 * MapProblem for each hit with its name and detail filled in at once. MapCheck_Repair sends a
 * problem to its row's repair, which saves undo snapshots into the MapRepair history before
 * changing anything and adds every record it frees to MapRepair::removed. cMapProblemIndex maps
 * records to problems, so that after a repair markGone can flag the problems whose records are
 * gone, and later repairs skip them.
 */
#include "document/MapCheck.h"

#include <QCoreApplication>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/System.h"
#include "core/TextEncoding.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/MapWorldEntities.h"
#include "document/UndoHistory.h"
#include "gamedata/EntityClass.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameData.h"
#include "gamedata/MapProfile.h"
#include "gamedata/TextureRecords.h"
#include "map/EPair.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapOverlay.h"
#include "map/MapPatch.h"
#include "core/Vector.h"
#include "map/OverlayRecord.h"
#include "map/PatchRecord.h"

namespace {

// The cMapCheckDialog context matches the QT_TRANSLATE_NOOP entries of the table, so their
// translations are found.
QString tr(const char* text) {
    return QCoreApplication::translate("cMapCheckDialog", text);
}

// Map text is held in Windows-1251; a null pointer gives an empty string.
QString text(const char* bytes) {
    return bytes ? Text_FromWindows1251(bytes) : QString();
}

// The name array may fill its whole size with no terminator, so strnlen stops at
// sizeof(info.name).
QString textureName(const TextureInfo& info) {
    return Text_FromWindows1251(info.name, qsizetype(strnlen(info.name, sizeof(info.name))));
}

bool missing(const ShaderRecord* texture) {
    return Shader_IsMissing(texture);
}

// A null entity or one with no handle has no class, and so gets no class keys and no target
// checks.
const EntityClass* classOf(const EntityRecord* e) {
    return e && e->handle ? e->handle->entityClass : nullptr;
}

// Only classes that gather met are in classKeys; any other class gives null, which the target
// tests treat as nothing to check.
const MapCheckClassKeys* keysOf(const MapCheckRun& run, const EntityRecord* e) {
    auto found = run.classKeys.constFind(classOf(e));
    return found != run.classKeys.constEnd() ? &*found : nullptr;
}

// Only the first character is tested: with prefixes "!@", "!door" matches and "door!" does not; a
// null or empty value never matches.
bool startsWithPrefix(const QByteArray& prefixes, const char* value) {
    return value && value[0] && prefixes.contains(value[0]);
}

// The first pair of its key, keys compared without case: the one the editor shows, and for the
// fields the game parses for every entity (targets among them) the one it spawns the entity with.
// Later pairs of a key are the duplicate-keys row's.
bool spawnedPair(const EntityRecord* e, const EPair* pair) {
    return pair->key && EPair_Find(e->epairs, pair->key) == pair;
}

// A linear search; keys match names without regard to case.
bool namesKey(const QList<QByteArray>& names, const char* key) {
    for (const QByteArray& name : names)
        if (qstricmp(name.constData(), key) == 0) return true;
    return false;
}

// ---- Tests -------------------------------------------------------------------------------------

bool testPlayerStart(const MapCheckRun& run, void*, EntityRecord*, QString*) {
    // Without a profile or with an empty start class nothing can be judged, so no problem is
    // reported; the classname is compared with exact case.
    if (!run.profile || !run.profile->playerStartClass[0]) return false;
    const QByteArray wanted = Profile_Text(run.profile->playerStartClass);
    for (const EntityRecord* e = run.world->entities; e; e = e->next)
        if (e->classname && wanted == e->classname) return false;
    return true;
}

bool testUnmatchedTarget(const MapCheckRun& run, void* object, EntityRecord* entity, QString*) {
    const auto* pair = static_cast<const EPair*>(object);
    const MapCheckClassKeys* keys = keysOf(run, entity);
    // Only the first pair of a destination key of the entity's class is checked; its later pairs
    // belong to the duplicate-keys row.
    if (!keys || !spawnedPair(entity, pair) || !namesKey(keys->destinations, pair->key)) return false;
    const char* value = pair->value ? pair->value : "";
    // One leading prefix character is skipped, so "!door" is looked up as "door"; a null value is
    // looked up as the empty name.
    if (startsWithPrefix(run.prefixes, value)) ++value;
    return !run.targetNames.contains(QByteArray(value));
}

// The record's class is the first "classname" unless the class itself stands in the key list.
bool classBeforePairs(const EntityRecord* e, const char* key) {
    return qstricmp(key, "classname") == 0 && !(e->flags & EntityFlag::ClassInKeys);
}

// Keys compared without case, as the game and its compiler compare them; every pair after the
// first of its key is one problem. A first class pair that repeats the record's class byte for byte
// changes nothing anyone takes: it is left alone.
bool testDuplicateKey(const MapCheckRun&, void* object, EntityRecord* entity, QString*) {
    const auto* pair = static_cast<const EPair*>(object);
    // Trace for two "target" pairs: the first is the spawned pair and is not a class pair, so
    // false; the second is not the one EPair_Find returns, so true.
    if (!pair->key) return false;
    if (!spawnedPair(entity, pair)) return true;
    // A first "classname" pair counts only when the record takes its class from elsewhere and the
    // values differ byte for byte.
    return classBeforePairs(entity, pair->key) && qstrcmp(pair->value, entity->classname) != 0;
}

bool testQuotes(const MapCheckRun&, void* object, EntityRecord*, QString*) {
    const auto* pair = static_cast<const EPair*>(object);
    // A quote in either the key or the value flags the pair.
    return (pair->key && std::strchr(pair->key, '"')) || (pair->value && std::strchr(pair->value, '"'));
}

bool testPrefixedTargetname(const MapCheckRun& run, void* object, EntityRecord* entity, QString*) {
    const auto* pair = static_cast<const EPair*>(object);
    // With no prefixes in the profile this row never fires.
    if (run.prefixes.isEmpty() || !pair->key) return false;
    const MapCheckClassKeys* keys = keysOf(run, entity);
    return keys && spawnedPair(entity, pair) && namesKey(keys->sources, pair->key) &&
           startsWithPrefix(run.prefixes, pair->value);
}

bool testCarrierTexture(const MapCheckRun&, void* object, EntityRecord*, QString*) {
    const auto* b = static_cast<const BrushRecord*>(object);
    // Only patches and overlays are checked here; faces have their own row.
    return (b->patch && missing(b->patch->texture)) || (b->overlay && missing(b->overlay->texture));
}

bool testFaceTexture(const MapCheckRun&, void* object, EntityRecord*, QString*) {
    return missing(static_cast<const FaceRecord*>(object)->texture);
}

bool testTextureAxes(const MapCheckRun&, void* object, EntityRecord*, QString*) {
    // Validity of the axes is the face object's own test.
    return !static_cast<const FaceRecord*>(object)->handle->hasValidTextureAxes();
}

// An entity without brushes is written as a point entity: of a brush class, it names a brush model the
// game cannot find (its server stops loading the map). Its name says so whatever it was bound to (a
// file read before the definitions, a point entity is bound to point classes only).
bool testEmptyEntity(const MapCheckRun& run, void* object, EntityRecord*, QString*) {
    const auto* e = static_cast<const EntityRecord*>(object);
    // The world entity and any entity with brushes are never empty.
    if ((e->flags & EntityFlag::World) || e->firstBrush) return false;
    // A non-point entity without brushes is flagged whatever its class. A point entity is flagged
    // only when the game config has its class as a solid class and not as a point class; without a
    // config it is not flagged.
    if (!(e->flags & EntityFlag::Point)) return true;
    const GameConfig* config = Map_GameConfig(run.world);
    return e->classname && config && !Fgd_FindClassInConfig(config, e->classname, ClassSelector::Point) &&
           Fgd_FindClassInConfig(config, e->classname, ClassSelector::Solid);
}

bool testNoFaces(const MapCheckRun&, void* object, EntityRecord*, QString*) {
    const auto* b = static_cast<const BrushRecord*>(object);
    // A brush with a patch or an overlay counts as having content even without faces.
    return !b->firstFace && !b->patch && !b->overlay;
}

bool testStructure(const MapCheckRun&, void* object, EntityRecord*, QString* out) {
    const auto* b = static_cast<const BrushRecord*>(object);
    // Brushes without faces are left to the no-faces row, so such a brush is not reported by both.
    // The reason written to out becomes the problem's name, because this row has no name function.
    return b->firstFace && !MapCheck_BrushStructure(b, out);
}

bool testContents(const MapCheckRun&, void* object, EntityRecord*, QString*) {
    const auto* b = static_cast<const BrushRecord*>(object);
    // Every face is compared with the first face's contents, the first with itself.
    for (const FaceRecord* f = b->firstFace; f; f = f->next)
        if (f->texInfo.contents != b->firstFace->texInfo.contents) return true;
    return false;
}

// ---- Names -------------------------------------------------------------------------------------

QString nameProfileStart(const MapProblem& p) {
    // Only reached when testPlayerStart fired, which needs a profile with a start class.
    return Text_FromWindows1251(Profile_Text(p.profile->playerStartClass));
}
QString namePairValue(const MapProblem& p) {
    return text(static_cast<const EPair*>(p.object)->value);
}
QString nameClassname(const MapProblem& p) {
    return text(p.ownerEntity->classname);
}

// What removing the later pairs changes, by what the map's game acts on for the entity (the
// profile's rule, by class and the entity's keys; without one, or where the game acts on neither
// value, nothing is claimed). Made when found: a repair frees the pair.
QString detailDuplicateKey(const MapProblem& p) {
    const auto* pair = static_cast<const EPair*>(p.object);
    const EntityRecord* e = p.ownerEntity;
    // The name shown is the key as the first pair spells it, and it starts as this pair's key.
    const char* name = pair->key;
    // When the class stands before the pairs, the record's class is the first value and every
    // "classname" pair comes after it.
    const char* first = classBeforePairs(e, pair->key) ? e->classname : nullptr;
    const char* last = first;
    // Example: pairs "angle" "90" then "ANGLE" "180" give first "90" under the name "angle", and
    // last "180".
    for (const EPair* q = e->epairs; q; q = q->next) {
        if (!q->key || qstricmp(q->key, pair->key) != 0) continue;
        const char* value = q->value ? q->value : "";
        if (!first) {
            first = value;
            name = q->key;
        }
        last = value;
    }
    first = first ? first : "";
    last = last ? last : "";
    const QString key = text(name).toHtmlEscaped();
    const QString firstText = text(first).toHtmlEscaped(), lastText = text(last).toHtmlEscaped();
    const QString classname = text(e->classname).toHtmlEscaped();
    // Equal first and last values mean keeping the first changes nothing, whatever rule the
    // profile gives.
    if (qstrcmp(first, last) == 0)
        return tr("The first and the last value of '%1' are alike, \"%2\": fixing it changes no value the "
                  "game or the compiler takes.")
            .arg(key, firstText);
    // The profile decides, from the class, the key and the pairs, which value the game acts on.
    switch (Profile_RepeatedKeyValue(p.profile, e->classname, pair->key, e->epairs)) {
    case KP_KEY_VALUE_FIRST:
        return tr("For a '%4' the game acts on the first value of '%1', \"%2\", which the fix keeps: what "
                  "the game acts on stays. The compiler, where it reads the key, takes the last, \"%3\", "
                  "and after the fix the first.")
            .arg(key, firstText, lastText, classname);
    case KP_KEY_VALUE_LAST_NAMES_CLASS:
        // When the last value names the class, the case is no different from KP_KEY_VALUE_LAST and
        // falls through to it.
        if (qstricmp(last, e->classname) != 0)
            return tr("This map cannot be played: for a '%4' the last value of '%1', \"%3\", is not "
                      "\"%4\". The fix keeps the first, \"%2\", the world's own class.")
                .arg(key, firstText, lastText, classname);
        [[fallthrough]];
    case KP_KEY_VALUE_LAST:
        return tr("For a '%4' the game acts on the last value of '%1', \"%3\". The fix keeps the first, "
                  "\"%2\", and so changes what the game acts on from \"%3\" to \"%2\".")
            .arg(key, firstText, lastText, classname);
    default:
        return tr("The fix keeps the first value of '%1', \"%2\", and removes the later ones; the last is "
                  "\"%3\".")
            .arg(key, firstText, lastText);
    }
}
QString nameCarrierTexture(const MapProblem& p) {
    const auto* b = static_cast<const BrushRecord*>(p.object);
    if (b->patch) return textureName(b->patch->texInfo);
    if (b->overlay) return textureName(b->overlay->texInfo);
    // A fallback when the brush carries neither a patch nor an overlay.
    return QStringLiteral("???");
}
QString nameFaceTexture(const MapProblem& p) {
    return textureName(static_cast<const FaceRecord*>(p.object)->texInfo);
}

// ---- Repairs -----------------------------------------------------------------------------------

MapWorld* worldOf(const MapProblem& p) {
    return Map_FromHandle(p.world);
}

int32_t addPlayerStart(MapRepair& r, MapProblem& p) {
    MapWorld* world = worldOf(p);
    // The new start is always placed at the world origin.
    const float origin[3] = {0, 0, 0};
    const QByteArray name = Profile_Text(p.profile->playerStartClass);
    EntityRecord* e = Entity_Alloc(name.constData(), origin, EntityFlag::Point);
    Map_LinkEntity(world, e);
    // The entity is linked before it takes a serial and is updated, and only then saved to undo as
    // created.
    e->serial = Map_NextSerial(world, SerialKind::Entity);
    e->handle->update(EntityUpdate::ClassKeys | EntityUpdate::ResetClassKeys | EntityUpdate::RenderKeys |
                      EntityUpdate::ModelKeys);
    Undo_SaveEntity(r.history, e, UndoList::CreatedEntities);
    return MapProblemStatus::Fixed;
}

int32_t removeDuplicate(MapRepair& r, MapProblem& p) {
    // The entity is saved before the pair goes, so undo restores it with the pair.
    Undo_SaveEntity(r.history, p.entity, UndoList::ChangedEntities);
    auto* pair = static_cast<EPair*>(p.object);
    // Adding the pair lets markGone flag every problem made for it, including any further rows on
    // the same pair.
    r.removed.records.insert(pair);
    p.entity->handle->removeEPair(pair);
    // A compiler model is turned by its last angle pairs: the fields follow the pairs left.
    p.entity->handle->readKeyFields(cMapEntity::MissingKey::ResetsField);
    return MapProblemStatus::Fixed;
}

// Replaces in place without changing the length; null is ignored.
void replaceQuotes(char* s) {
    for (; s && *s; ++s)
        if (*s == '"') *s = '\'';
}

int32_t fixQuotes(MapRepair& r, MapProblem& p) {
    Undo_SaveEntity(r.history, p.entity, UndoList::ChangedEntities);
    auto* pair = static_cast<EPair*>(p.object);
    replaceQuotes(pair->key);
    replaceQuotes(pair->value);
    // The key or value changed in place: the fields (a name, the targets) follow it.
    p.entity->handle->readKeyFields(cMapEntity::MissingKey::ResetsField);
    return MapProblemStatus::Fixed;
}

int32_t stripPrefixes(MapRepair& r, MapProblem& p) {
    Undo_SaveEntity(r.history, p.entity, UndoList::ChangedEntities);
    auto* pair = static_cast<EPair*>(p.object);
    const QByteArray prefixes = p.profile ? Profile_Text(p.profile->targetPrefixes) : QByteArray();
    size_t skip = 0;
    // Every leading prefix character is stripped, not just one: with "!" and "!!door" the value
    // becomes "door".
    while (pair->value && pair->value[skip] && prefixes.contains(pair->value[skip]))
        ++skip;
    // memmove handles the overlap, and the +1 copies the terminator.
    if (skip) std::memmove(pair->value, pair->value + skip, std::strlen(pair->value + skip) + 1);
    // The targets point into the values: they are found again in the value as it is now.
    p.entity->handle->readKeyFields(cMapEntity::MissingKey::ResetsField);
    return MapProblemStatus::Fixed;
}

int32_t retextureCarrier(MapRepair& r, MapProblem& p) {
    auto* b = static_cast<BrushRecord*>(p.object);
    // The snapshot is taken before the texture is checked, so a failed repair still leaves one in
    // the history.
    Undo_SaveBrush(r.history, b, UndoList::ChangedBrushes, false);
    // A missing current texture cannot replace a missing one: the problem stays unfixed.
    if (missing(r.currentTexture)) return MapProblemStatus::CannotFix;
    if (b->patch) {
        auto* patch = static_cast<cMapPatch*>(Object_FromRecord(b->patch));
        patch->setTexture(r.currentTexture->name);
        patch->update(0);
    }
    if (b->overlay) {
        b->overlay->handle->setTexture(r.currentTexture->name);
        b->overlay->handle->update(0);
    }
    return MapProblemStatus::Fixed;
}

// A face update that rebuilds a vanished polygon deletes the face: it is then gone.
bool updateFace(MapRepair& r, FaceRecord* face, uint32_t flags) {
    // A false return is what lets resetAxes report that the face did not survive.
    if (face->handle->update(flags)) return true;
    r.removed.records.insert(face);
    return false;
}

int32_t retextureFace(MapRepair& r, MapProblem& p) {
    auto* face = static_cast<FaceRecord*>(p.object);
    // The brush goes first, whole: a later repair of it (axes, structure, contents) snapshots it
    // after this change, and undo puts brushes back after faces.
    Undo_SaveBrush(r.history, face->brush, UndoList::ChangedBrushes, true);
    Undo_SaveFace(r.history, face, UndoList::ChangedFaces);
    if (missing(r.currentTexture)) return MapProblemStatus::CannotFix;
    face->handle->setTextureName(r.currentTexture->name);
    // The result is not checked: a face deleted by the update has lost its bad texture along with
    // itself, and the problem still counts as fixed.
    updateFace(r, face, 0);
    return MapProblemStatus::Fixed;
}

int32_t resetAxes(MapRepair& r, MapProblem& p) {
    auto* face = static_cast<FaceRecord*>(p.object);
    // The plane is recomputed too: a face snapshot keeps texture data only.
    Undo_SaveBrush(r.history, face->brush, UndoList::ChangedBrushes, true);
    if (!updateFace(r, face, FaceUpdate::Plane | FaceUpdate::ResetAxes)) return MapProblemStatus::CannotFix;
    // The axes are tested again after the reset, since a degenerate face can still fail.
    return face->handle->hasValidTextureAxes() ? MapProblemStatus::Fixed : MapProblemStatus::CannotFix;
}

void removeEntity(MapRepair& r, MapWorld* world, EntityRecord* e) {
    // Only the entity and its brushes are recorded; problems on their faces are reached through
    // their owner brush and owner entity keys in the index.
    r.removed.records.insert(e);
    for (const BrushRecord* b = e->firstBrush; b; b = b->next)
        r.removed.records.insert(b);
    Map_RemoveEntity(world, e, true);
}

int32_t deleteEntity(MapRepair& r, MapProblem& p) {
    removeEntity(r, worldOf(p), static_cast<EntityRecord*>(p.object));
    return MapProblemStatus::Fixed;
}

int32_t deleteBrush(MapRepair& r, MapProblem& p) {
    MapWorld* world = worldOf(p);
    auto* b = static_cast<BrushRecord*>(p.object);
    EntityRecord* e = b->entity;
    r.removed.records.insert(b);
    Map_DeleteBrush(world, b, true);
    // The world entity and any entity with brushes left are kept.
    if (!e || e->firstBrush || (e->flags & EntityFlag::World)) return MapProblemStatus::Fixed;
    // Removing the last brush leaves an entity with no brushes, which the empty-entity row would
    // report, so the whole entity goes too.
    Sys_Printf("removing the whole entity: %s\n", e->classname ? e->classname : "");
    removeEntity(r, world, e);
    return MapProblemStatus::Fixed;
}

int32_t faceCount(const BrushRecord* b) {
    int32_t n = 0;
    for (const FaceRecord* f = b->firstFace; f; f = f->next)
        ++n;
    return n;
}

int32_t rebuildBrush(MapRepair& r, MapProblem& p) {
    auto* b = static_cast<BrushRecord*>(p.object);
    const int32_t count = faceCount(b);
    // A brush with no faces is the no-faces row's case; one or two faces cannot bound a solid, so
    // the brush is deleted.
    if (count == 0) return MapProblemStatus::CannotFix;
    if (count < 3) return deleteBrush(r, p);
    Undo_SaveBrush(r.history, b, UndoList::ChangedBrushes, true);
    QSet<const FaceRecord*> before;
    for (FaceRecord* f = b->firstFace; f; f = f->next) {
        before.insert(f);
        // Each plane is recomputed from its polygon when it has at least three vertices; then the
        // polygon is cleared and the face marked so the brush update rebuilds it.
        if (f->vertexCount >= 3) f->handle->computePlane();
        f->handle->setVertexCount(0);
        f->flags |= FaceFlags::NeedsUpdate;
    }
    b->handle->removeDuplicatePlanes();
    b->handle->update(FaceUpdate::Polygon);
    // Faces that the duplicate-plane pass or the rebuild dropped are those left in before, and
    // they are recorded as removed.
    for (const FaceRecord* f = b->firstFace; f; f = f->next)
        before.remove(f);
    for (const FaceRecord* f : before)
        r.removed.records.insert(f);
    // If fewer than three faces survive, the brush is deleted as for an initial count under three.
    if (faceCount(b) < 3) return deleteBrush(r, p);
    const char* message = nullptr;
    return b->handle->checkValid(false, true, &message) ? MapProblemStatus::Fixed
                                                        : MapProblemStatus::CannotFix;
}

int32_t unifyContents(MapRepair& r, MapProblem& p) {
    auto* b = static_cast<BrushRecord*>(p.object);
    // Without a first face there are no contents to copy.
    if (!b->firstFace) return MapProblemStatus::CannotFix;
    Undo_SaveBrush(r.history, b, UndoList::ChangedBrushes, true);
    for (FaceRecord* f = b->firstFace->next; f; f = f->next)
        f->texInfo.contents = b->firstFace->texInfo.contents;
    return MapProblemStatus::Fixed;
}

// Shared by the brush row and the face row, so both show the same title and text.
constexpr const char* kInvalidTexture = QT_TRANSLATE_NOOP("cMapCheckDialog", "Invalid texture ('%1')");
constexpr const char* kInvalidTextureText = QT_TRANSLATE_NOOP(
    "cMapCheckDialog",
    "The solid is using an invalid (missing) texture. This error usually occurs when some "
    "texture packages used on the map were not added to the current game configuration. "
    "Fixing the error replaces the texture with currently selected texture (but only with a "
    "valid one).");

} // namespace

// The row index becomes each problem's check, and rows run in this order, so problems are listed
// by row.
const MapCheckEntry kMapCheckTable[kMapCheckRows] = {
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "There is no %1"),
     QT_TRANSLATE_NOOP(
         "cMapCheckDialog",
         "There is no player start in the map. To add one, select the Entity Tool, drag the "
         "crosshairs to the position you want the player to start at, and press ENTER. Fixing the "
         "error creates a new player start entity at world's origin (0,0,0)."),
     MapCheckScope::World, testPlayerStart, addPlayerStart, nameProfileStart},
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "Unmatched 'target' field ('%1')"),
     QT_TRANSLATE_NOOP(
         "cMapCheckDialog",
         "This entity has a 'target' value that isn't matched by a 'targetname' value in another "
         "entity. To fix the problem, go to the entity, open Object Properties and select a proper "
         "target name from a drop-down combo."),
     MapCheckScope::KeyValue, testUnmatchedTarget, nullptr, namePairValue},
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "Entity ('%1') contains duplicate keyvalues"),
     QT_TRANSLATE_NOOP("cMapCheckDialog",
                       "The entity gives a key more than once (keys are compared without case). Fixing the "
                       "error keeps the first pair of the key and removes the later ones."),
     MapCheckScope::KeyValue, testDuplicateKey, removeDuplicate, nameClassname, detailDuplicateKey},
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "Entity ('%1') contains double qoutes in keyvalues"),
     QT_TRANSLATE_NOOP(
         "cMapCheckDialog",
         "The entity contains double quotes (\") in its keyvalues. This will probably cause errors "
         "when parsing text format such as *.map, by the editor or compile tools. Fixing the error "
         "replaces forbidden double quotes with single quotes (')."),
     MapCheckScope::KeyValue, testQuotes, fixQuotes, nameClassname},
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "Bad 'targetname' field ('%1')"),
     QT_TRANSLATE_NOOP(
         "cMapCheckDialog",
         "This entity has a 'targetname' value that contains starting character reserved as \"use "
         "prefix\". Fixing the error removes the characters that could be referred to as such "
         "prefixes."),
     MapCheckScope::KeyValue, testPrefixedTargetname, stripPrefixes, namePairValue},
    {kInvalidTexture, kInvalidTextureText, MapCheckScope::Brush, testCarrierTexture, retextureCarrier,
     nameCarrierTexture},
    {kInvalidTexture, kInvalidTextureText, MapCheckScope::Face, testFaceTexture, retextureFace,
     nameFaceTexture},
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "Texture axis perpendicular to face"),
     QT_TRANSLATE_NOOP(
         "cMapCheckDialog",
         "The face has a texture axis that is perpendicular to the face, probably caused by "
         "rotating an object with texture locking disabled. This could also indicate an invalid "
         "face caused by vertex manipulation."),
     MapCheckScope::Face, testTextureAxes, resetAxes, nullptr},
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "Solid entity ('%1') is empty"),
     QT_TRANSLATE_NOOP("cMapCheckDialog",
                       "This solid entity contains no solids. Fixing the error deletes the entity."),
     MapCheckScope::Entity, testEmptyEntity, deleteEntity, nameClassname},
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "Solid with no faces"),
     QT_TRANSLATE_NOOP("cMapCheckDialog",
                       "This solid contains no faces. Fixing the error deletes the solid."),
     MapCheckScope::Brush, testNoFaces, deleteBrush, nullptr},
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "Invalid solid structure (%1)"),
     QT_TRANSLATE_NOOP("cMapCheckDialog",
                       "The solid has invalid structure, probably as a result of vertex manipulation."),
     MapCheckScope::Brush, testStructure, rebuildBrush, nullptr},
    {QT_TRANSLATE_NOOP("cMapCheckDialog", "Invalid solid contents"),
     QT_TRANSLATE_NOOP(
         "cMapCheckDialog",
         "The faces in the solid have different content types, which may result in 'Mixed face "
         "contents' compiler error. Fixing the error assigns the contents of the first face to all "
         "faces of the solid."),
     MapCheckScope::Brush, testContents, unifyContents, nullptr},
};

// The brush's own messages, for the translation file.
[[maybe_unused]] static const char* const kBrushMessages[] = {
    QT_TRANSLATE_NOOP("cMapCheckDialog", "face is not planar"),
    QT_TRANSLATE_NOOP("cMapCheckDialog", "brush has coplanar planes"),
    QT_TRANSLATE_NOOP("cMapCheckDialog", "brush is not convex"),
};

const MapProfileRecord* MapCheck_Profile(const MapDocument* document) {
    GameConfigManager* manager = GameCfg_Manager();
    // Returns null when there is no document, no game config or no config manager.
    if (!document || !document->gameConfig || !manager) return nullptr;
    return GameCfg_FindProfile(manager, Text_ToWindows1251(document->gameConfig->MapProfile).constData());
}

bool MapCheck_BrushStructure(const BrushRecord* b, QString* reason) {
    // The checks run in order, and the first failure writes its reason; reason must be non-null.
    if (faceCount(b) < 3) {
        *reason = tr("bad face count");
        return false;
    }
    const char* message = nullptr;
    if (!b->handle->checkValid(false, true, &message)) {
        *reason = tr(message ? message : "");
        return false;
    }
    for (const FaceRecord* f = b->firstFace; f; f = f->next) {
        const int32_t n = f->vertexCount;
        if (n < 3) {
            *reason = tr("face with %1 vertices").arg(n);
            return false;
        }
        for (int32_t i = 0; i < n; ++i) {
            const float* p = f->vertices[i].xyz;
            // A vertex more than 0.5 units from its face's plane fails: at 0.6 from the plane it
            // is reported, at 0.4 it is not.
            if (std::fabs(Vec_Dot(f->normal, p) - f->dist) > 0.5f) {
                *reason = tr("point off the face plane");
                return false;
            }
            float edge[3];
            // The modulo closes the loop, so with n vertices the last edge runs from vertex n-1
            // back to vertex 0.
            Vec_Sub(f->vertices[(i + 1) % n].xyz, p, edge);
            if (Vec_Length(edge) < 0.1f) {
                *reason = tr("tiny edge");
                return false;
            }
        }
    }
    return true;
}

namespace {

// Each class's source and destination keys are built once, on the first entity of that class met.
void gather(MapCheckRun& run) {
    for (const EntityRecord* e = run.world->entities; e; e = e->next) {
        const EntityClass* eclass = classOf(e);
        if (!eclass) continue;
        auto found = run.classKeys.find(eclass);
        if (found == run.classKeys.end()) {
            MapCheckClassKeys keys;
            for (const EntityProperty& property : eclass->properties) {
                if (property.type == PropertyType::TargetSource) keys.sources.append(property.name);
                if (property.type == PropertyType::TargetDestination) keys.destinations.append(property.name);
            }
            found = run.classKeys.insert(eclass, keys);
        }
        // Only the first pair of each source key adds a name, and a null value adds the empty
        // name.
        for (const EPair* pair = e->epairs; pair; pair = pair->next)
            if (spawnedPair(e, pair) && namesKey(found->sources, pair->key))
                run.targetNames.insert(QByteArray(pair->value ? pair->value : ""));
    }
}

} // namespace

std::vector<std::unique_ptr<MapProblem>> MapCheck_Run(MapWorld* world, const MapProfileRecord* profile) {
    std::vector<std::unique_ptr<MapProblem>> problems;
    // A null world gives an empty list.
    if (!world) return problems;
    MapCheckRun run;
    run.profile = profile;
    run.world = world;
    if (profile) run.prefixes = Profile_Text(profile->targetPrefixes);
    gather(run);

    for (int32_t row = 0; row < kMapCheckRows; ++row) {
        const MapCheckEntry& entry = kMapCheckTable[row];
        QString out;
        // Called once for each object the scope yields; the test may write its reason to out,
        // which is declared anew for each row.
        auto test = [&](void* object, EntityRecord* entity, BrushRecord* brush, EntityRecord* owner) {
            if (!entry.test(run, object, entity, &out)) return;
            auto p = std::make_unique<MapProblem>();
            p->check = row;
            p->profile = profile;
            p->world = Map_Handle(world);
            p->entity = entity;
            p->object = object;
            p->ownerBrush = brush;
            p->ownerEntity = owner;
            // The name comes from the row's name function when there is one, otherwise from the
            // test's out text.
            p->name = entry.name ? entry.name(*p) : out;
            if (entry.detail) p->detail = entry.detail(*p);
            problems.push_back(std::move(p));
        };
        switch (entry.scope) {
        case MapCheckScope::World:
            test(nullptr, nullptr, nullptr, nullptr);
            break;
        case MapCheckScope::Entity:
            for (EntityRecord* e = world->entities; e; e = e->next)
                test(e, nullptr, nullptr, e);
            break;
        case MapCheckScope::Brush:
            for (EntityRecord* e = world->entities; e; e = e->next)
                for (BrushRecord* b = e->firstBrush; b; b = b->next)
                    test(b, nullptr, b, e);
            break;
        case MapCheckScope::Face:
            for (EntityRecord* e = world->entities; e; e = e->next)
                for (BrushRecord* b = e->firstBrush; b; b = b->next)
                    for (FaceRecord* f = b->firstFace; f; f = f->next)
                        test(f, nullptr, b, e);
            break;
        case MapCheckScope::KeyValue:
            for (EntityRecord* e = world->entities; e; e = e->next)
                for (EPair* pair = e->epairs; pair; pair = pair->next)
                    test(pair, e, nullptr, e);
            break;
        }
    }
    return problems;
}

QString MapCheck_ListText(const MapProblem& p) {
    QString line = tr(kMapCheckTable[p.check].title);
    // The name is substituted only when the translated title has a placeholder.
    if (line.contains(QLatin1Char('%'))) line = line.arg(p.name);
    if (p.status == MapProblemStatus::CannotFix) line += tr(" [can't fix]");
    if (p.status == MapProblemStatus::Fixed) line += tr(" [fixed]");
    return line;
}

QString MapCheck_Description(const MapProblem& p) {
    const QString description = tr(kMapCheckTable[p.check].description);
    // The detail is escaped HTML, so it is appended as its own paragraph.
    return p.detail.isEmpty() ? description
                              : description + QStringLiteral("<p>") + p.detail + QStringLiteral("</p>");
}

int32_t MapCheck_Repair(MapRepair& repair, MapProblem& problem) {
    const MapCheckEntry& entry = kMapCheckTable[problem.check];
    // A gone problem keeps the Fixed status that markGone gave it, and its repair is not run on
    // freed records.
    if (problem.gone) return problem.status;
    // Rows without a repair function always report CannotFix.
    problem.status = entry.repair ? entry.repair(repair, problem) : MapProblemStatus::CannotFix;
    return problem.status;
}

void cMapProblemIndex::build(const std::vector<std::unique_ptr<MapProblem>>& problems) {
    m_byRecord.clear();
    for (const auto& p : problems) {
        const void* keys[3] = {p->object, p->ownerBrush, p->ownerEntity};
        for (int i = 0; i < 3; ++i) {
            // Null keys are skipped, and so is a key equal to one already added, so an
            // entity-scope problem, whose object is its owner, is listed once.
            if (!keys[i] || (i > 0 && keys[i] == keys[0]) || (i == 2 && keys[2] == keys[1])) continue;
            m_byRecord[keys[i]].append(p.get());
        }
    }
}

void cMapProblemIndex::markGone(MapCheckRemoved& removed) {
    // Every problem filed under a removed record is marked gone and fixed, and its entry is
    // dropped.
    for (const void* record : std::as_const(removed.records)) {
        auto found = m_byRecord.find(record);
        if (found == m_byRecord.end()) continue;
        for (MapProblem* p : std::as_const(*found)) {
            p->gone = true;
            p->status = MapProblemStatus::Fixed;
        }
        m_byRecord.erase(found);
    }
    // The set is cleared, so the next repair starts recording from empty.
    removed.records.clear();
}
