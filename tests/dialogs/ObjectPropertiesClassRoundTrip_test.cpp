// A class changed in the class box and changed back, on the shipped Quake III definitions: the pairs
// give the game and its compiler what they gave before, whatever edits came between.
#include "ObjectPropertiesFixture.h"

#include <QDir>
#include <string>
#include <utility>
#include <vector>

#include "ToolDriver.h"
#include "map/EPair.h"

using namespace objectprops;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A compiler model's pairs after its class and origin, and what the pairs are after the class box
// took it to info_notnull and back.
struct ModelCase {
    const char* label;
    Pairs pairs;
    Pairs after;
};

const char* const kBanner = "models/mapobjects/banner/banner5.md3";
const char* const kTorch = "models/mapobjects/torch/torch1.md3";

const std::vector<ModelCase>& modelCases() {
    static const std::vector<ModelCase> cases = {
        // The compiler reads "angles" over "angle": a default "0 0 0" would turn the model to yaw 0.
        {"a yaw in angle",
         {{"model", kBanner}, {"angle", "90"}},
         {{"model", kBanner},
          {"modelscale_vec", "1 1 1"},
          {"modelscale", "1"},

          {"origin", "64 64 16"},
          {"angle", "90"}}},
        // It reads "modelscale_vec" over "modelscale": a default "1 1 1" would undo the scale.
        {"a scale in modelscale",
         {{"model", kBanner}, {"modelscale", "2"}},
         {{"model", kBanner},
          {"modelscale", "2"},
          {"angles", "0 0 0"},

          {"origin", "64 64 16"}}},
        {"a scale in modelscale_vec",
         {{"model", kBanner}, {"modelscale_vec", "2 2 2"}},
         {{"model", kBanner},
          {"modelscale_vec", "2 2 2"},
          {"angles", "0 0 0"},

          {"origin", "64 64 16"}}},
        // The compiler merges the last model: the later pair keeps its own.
        {"two models",
         {{"model", kBanner}, {"model", kTorch}},
         {{"model", kBanner},
          {"modelscale_vec", "1 1 1"},
          {"modelscale", "1"},
          {"angles", "0 0 0"},

          {"origin", "64 64 16"},
          {"model", kTorch}}},
    };
    return cases;
}

// A door turned twice: the game opens it by the first angle, the compiler's entity lump keeps both.
const Pairs kDoor = {
    {"classname", "func_door"}, {"angle", "90"}, {"origin", "0 128 0"}, {"speed", "100"}, {"angle", "180"}};
QByteArray entityText(const Pairs& pairs, const char* brushes = "") {
    QByteArray text = "{\n";
    for (const auto& [key, value] : pairs)
        text += "\"" + QByteArray(key.c_str()) + "\" \"" + QByteArray(value.c_str()) + "\"\n";
    return text + brushes + "}\n";
}

// The world, a compiler model for each case, then the door.
QByteArray roundTripMap() {
    QByteArray text = QByteArray("{\n\"classname\" \"worldspawn\"\n") + kWorldBrush + "}\n";
    for (const ModelCase& c : modelCases()) {
        Pairs pairs = {{"classname", "misc_model"}, {"origin", "64 64 16"}};
        pairs.insert(pairs.end(), c.pairs.begin(), c.pairs.end());
        text += entityText(pairs);
    }
    return text + entityText(kDoor, kDoorBrush);
}

Pairs pairsOf(const EntityRecord* e) {
    Pairs pairs;
    for (const EPair* p = e->epairs; p; p = p->next)
        pairs.emplace_back(p->key, p->value);
    return pairs;
}

std::vector<std::string> valuesOf(const EntityRecord* e, const char* key) {
    std::vector<std::string> values;
    for (const EPair* p = e->epairs; p; p = p->next)
        if (qstricmp(p->key, key) == 0) values.emplace_back(p->value);
    return values;
}

class ClassRoundTripTest : public ObjectPropertiesTest {
protected:
    ClassRoundTripTest() { mapText = roundTripMap(); }
    QStringList definitions() override { return {shippedDefinitions()}; }
    EntityRecord* door() const { return entities.back(); }
    void openOn(EntityRecord* e) { openWithBrushes(e); }
    // The class box to another class and back to the entity's own.
    void roundTrip(EntityRecord* e, const char* away) {
        const QByteArray own = e->classname;
        openOn(e);
        typeClass(away);
        ASSERT_STREQ(e->classname, away);
        typeClass(own.constData());
        ASSERT_EQ(QByteArray(e->classname), own);
    }
    // A drag of the selection in the top view by dy units along Y, with the selection tool.
    void dragSelection(EntityRecord* e, float dy) {
        cCanvas* top = nullptr;
        for (cCanvas* v : child->views)
            if (v->viewType == ViewType::Top) top = v;
        ASSERT_NE(top, nullptr);
        window->toolSelect();
        top->zoom = 1.0f;
        float centre[3];
        for (int i = 0; i < 3; ++i)
            centre[i] = (e->mins[i] + e->maxs[i]) * 0.5f;
        Project_CenterViewsOn(child->document, centre, ViewMask::Views2D);
        top->grabFramebuffer();
        window->notifySelectionChanged(top);
        QApplication::processEvents();
        cToolDriver driver(top);
        const int before = levels();
        // The first press of a tool that has not counted the selection yet picks and moves nothing.
        for (int attempt = 0; attempt < 2 && levels() == before; ++attempt)
            driver.drag(driver.at(centre[0], centre[1]), driver.at(centre[0], centre[1] + dy));
        ASSERT_EQ(levels(), before + 1);
        ASSERT_STREQ(newest(), "Transformation");
        ASSERT_FLOAT_EQ((e->mins[1] + e->maxs[1]) * 0.5f, centre[1] + dy);
    }
};

TEST_F(ClassRoundTripTest, ACompilerModelKeepsWhatItsPairsGiveTheCompiler) {
    for (size_t i = 0; i < modelCases().size(); ++i) {
        const ModelCase& c = modelCases()[i];
        SCOPED_TRACE(c.label);
        EntityRecord* e = entities[int(i) + 1];
        const float yaw = e->angles[1];
        roundTrip(e, "info_notnull");
        EXPECT_EQ(pairsOf(e), c.after);
        EXPECT_EQ(e->angles[1], yaw);
    }
    EXPECT_EQ(entities[1]->angles[1], 90.0f);
}

// Each angle pair of the door keeps its value through the class round trip, right after opening and
// after an edit of another key and a move of the door.
TEST_F(ClassRoundTripTest, ADoorKeepsBothAnglePairs) {
    EntityRecord* e = door();
    ASSERT_STREQ(e->classname, "func_door");
    const std::vector<std::string> angles = {"90", "180"};
    ASSERT_EQ(valuesOf(e, "angle"), angles);
    roundTrip(e, "func_plat");
    EXPECT_EQ(valuesOf(e, "angle"), angles) << "right after opening";
    EXPECT_EQ(e->angles[1], 90.0f);

    openOn(e);
    clickRow("speed");
    typeInto(ctl<QLineEdit>(dialog, "txtValue"), "200");
    EXPECT_EQ(valuesOf(e, "speed"), std::vector<std::string>{"200"});
    EXPECT_EQ(valuesOf(e, "angle"), angles) << "after the speed";
    dragSelection(e, -96);
    EXPECT_EQ(valuesOf(e, "angle"), angles) << "after the move";
    roundTrip(e, "func_plat");
    EXPECT_EQ(valuesOf(e, "angle"), angles) << "after the class round trip";
    EXPECT_EQ(e->angles[1], 90.0f);
}

} // namespace
