// The generated maps of the key editor's property test and what it checks after every operation:
// the map state (the written text and the world's dump) and the fields every entity's first pairs
// give. The operations and the run are in ObjectPropertiesEditing_test.cpp.
#pragma once

#include "ObjectPropertiesFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "EntityMapGenerator.h"
#include "PairFieldModel.h"
#include "gamedata/GameData.h"
#include "kstdlib/kstring.h"
#include "map/EPair.h"

namespace objectprops {

class ObjectPropertiesEditingFixture : public ObjectPropertiesTest {
protected:
    static constexpr uint32_t kCompared = WorldDumpFlag::Serials | WorldDumpFlag::NoSelection;

    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A map state: the text the Quake III writer gives and the world's dump.
    struct State {
        std::string text, world;
        bool operator==(const State& o) const { return text == o.text && world == o.world; }
    };
    // The levels one operation opened, with the states around them.
    struct Done {
        std::string what;
        int levels;
        State before, after;
    };

    void SetUp() override {
        ObjectPropertiesTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(scratch.isValid());
        ASSERT_NE(
            Fgd_FindClassInConfig(child->document->gameConfig, "misc_teleporter_dest", ClassSelector::Point),
            nullptr)
            << "the shipped Quake III definitions are not loaded";
    }
    // The fixture's classes, the one of another flags key, and the shipped Quake III definitions
    // last, so that theirs outrank a fixture class of the same name.
    QStringList definitions() override {
        writeFile("base/extra.fgd", kExtraFgd);
        return {path("base/fixture.fgd"), path("base/extra.fgd"), shippedDefinitions()};
    }

    // ---- Generated maps ----------------------------------------------------------------------------
    int pick(int n) { return maps.pick(n); }
    bool chance(int percent) { return maps.chance(percent); }
    template <class T, size_t N> const T& oneOf(const T (&list)[N]) { return maps.oneOf(list); }
    std::string valueFor(const std::string& key) { return maps.valueFor(key); }
    // The generated map is opened as File > Open opens it, in place of the map open before.
    void loadGenerated(const QByteArray& text) {
        Map_SelectNone(world);
        dialog->reload();
        child->document->modified = false;
        ASSERT_TRUE(window->closeDocument(child->document));
        writeFile("base/generated.map", text);
        MapDocument* document = window->openFile(path("base/generated.map"));
        ASSERT_NE(document, nullptr);
        child = window->activeChildWindow();
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(child->document, document);
        world = document->world;
        // No level is recycled during a run; the window gives every map the count of the settings.
        window->settings.UndoLevels = 400;
        Undo_Reset(document->undo);
        document->undo->levelCount = 400;
        refresh();
    }

    // ---- States ------------------------------------------------------------------------------------
    State state() {
        const QString file = scratch.filePath(QStringLiteral("written.map"));
        EXPECT_TRUE(Project_ExportCopy(child->document, file));
        return {fileBytes(file).toStdString(), Map_DumpWorld(world, kCompared).toStdString()};
    }
    std::vector<EntityRecord*> pointEntities() {
        refresh();
        std::vector<EntityRecord*> list;
        for (EntityRecord* e : entities)
            if (e->flags & EntityFlag::Point) list.push_back(e);
        return list;
    }
    // The world, the brush entities and the point entities.
    std::vector<EntityRecord*> everyEntity() {
        refresh();
        return std::vector<EntityRecord*>(entities.begin(), entities.end());
    }
    EntityClass* classOf(const EntityRecord* e, int32_t selector = ClassSelector::Point) const {
        return Fgd_FindClassInConfig(child->document->gameConfig, e->classname, selector);
    }
    EntityRecord* anyEntity() {
        const std::vector<EntityRecord*> list = pointEntities();
        return list.empty() ? nullptr : list[size_t(pick(int(list.size())))];
    }

    // The fields of every entity are what its first pairs give, by the rule of its class.
    void expectFieldsFollowPairs(const std::string& context) {
        for (EntityRecord* e : pointEntities()) {
            SCOPED_TRACE(context + "\n  entity " + pairmodel::describe(e));
            cMapEntity* m = e->handle;
            // The class: the record's, the first "classname" pair when the class came after keys,
            // and the definitions of that name or none.
            const EPair* c = pairmodel::firstPair(e, "classname");
            if ((e->flags & EntityFlag::ClassInKeys) && c) {
                EXPECT_STREQ(c->value, e->classname) << "class";
            }
            EntityClass* known =
                Fgd_FindClassInConfig(child->document->gameConfig, e->classname, ClassSelector::Point);
            EXPECT_EQ(m->entityClass, known) << "class definitions";
            // The origin: the first origin pair.
            float origin[3] = {0, 0, 0};
            if (const EPair* p = pairmodel::firstPair(e, "origin");
                p && K_ScanFiniteFloats(p->value, origin, 3) >= 0) {
                EXPECT_EQ(std::vector<float>(e->origin, e->origin + 3),
                          std::vector<float>(origin, origin + 3))
                    << "origin";
            }
            // The angles: the first of "angle" and "angles" (the compiler's rule for misc_model).
            float angles[3];
            if (pairmodel::expectedAngles(e, angles)) {
                EXPECT_EQ(std::vector<float>(e->angles, e->angles + 3),
                          std::vector<float>(angles, angles + 3))
                    << "angles";
            }
            // The flags: the first pair of the class's flags key, 0 without one.
            const EPair* flags = pairmodel::firstPair(e, pairmodel::flagsKeyOf(known).c_str());
            EXPECT_EQ(e->spawnflags, flags ? Key_ToInt(flags->value) : 0) << "spawnflags";
            // The targets: the first targetname and the first target pair.
            const EPair* name = pairmodel::firstPair(e, "targetname");
            EXPECT_EQ(QByteArray(e->targetname),
                      QByteArray(name && name->value && *name->value ? name->value : ""))
                << "targetname";
            const EPair* target = pairmodel::firstPair(e, "target");
            bool listed = false;
            for (const EntityTarget& t : m->targets) {
                if (t.pair == target) {
                    listed = true;
                } else if (pairmodel::sameKey(t.pair->key, "target")) {
                    ADD_FAILURE() << "a later target pair is a target: " << t.pair->value;
                }
            }
            EXPECT_EQ(listed, target && target->value && *target->value) << "target";
            // The colour: the first "_color" pair (numbers up to 1 scaled to bytes), white without.
            uint8_t rgb[3] = {255, 255, 255};
            if (const EPair* c = pairmodel::firstPair(e, "_color")) {
                float n[3] = {0, 0, 0};
                Key_ParseFloats(c->value, n, 3);
                const bool unit = std::max({n[0], n[1], n[2]}) < 1.001f;
                for (int i = 0; i < 3; ++i) {
                    const float v = unit ? n[i] * 255.0f : n[i];
                    rgb[i] = !(v > 0) ? 0 : v >= 255 ? 255 : uint8_t(v);
                }
                if (!rgb[0] && !rgb[1] && !rgb[2]) rgb[0] = rgb[1] = rgb[2] = 255;
            }
            EXPECT_EQ(std::vector<int>(e->renderColor, e->renderColor + 3), std::vector<int>(rgb, rgb + 3))
                << "colour";
        }
    }
    // The flag boxes of the dialog over the entity show its flags.
    void expectFlagBoxes(const EntityRecord* e, const std::string& what) {
        if (dialog->head() != e) return;
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(dialog->flagBox(i)->checkState(),
                      (uint32_t(e->spawnflags) >> i) & 1 ? Qt::Checked : Qt::Unchecked)
                << what << ": flag box " << i;
        }
    }
    // Every pair of the key (any case) holds the value.
    static void expectEveryPair(const EntityRecord* e, const QByteArray& key, const QByteArray& value) {
        for (const EPair* p = e->epairs; p; p = p->next)
            if (pairmodel::sameKey(p->key, key.constData())) {
                EXPECT_EQ(QByteArray(p->value), value)
                    << "pair " << p->key << " of " << pairmodel::describe(e);
            }
    }

    QTemporaryDir scratch;
    cEntityMapGenerator maps;
};

} // namespace objectprops
