// Resource paths, the caches, sprites and sprite sets, layouts and their
// bad-input fallbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

#include "../scene/SceneFakes.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/LayoutGroup.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/ParticleEmitter.h"
#include "Tovalen/Engine/Scene/RecyclingList.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/ScrollRect.h"
#include "Tovalen/Engine/Scene/Slider.h"
#include "Tovalen/Engine/Scene/SpriteAnimator.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Scene/Toggle.h"
#include "Tovalen/Engine/Scene/UiDump.h"
#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::Engine {
namespace {

namespace fs = std::filesystem;
using Testing::LogCapture;

// Decodes the width and height attributes of an SVG; anything else fails.
class FakeDecoder : public Render::IImageDecoder {
public:
    // Counts failed attempts as well, so a test can tell a cached miss from a second try. The two
    // size arguments are ignored.
    std::optional<Render::Image> Decode(std::string_view bytes, int, int) override {
        ++calls;
        // Static, so the pattern is compiled once. It needs height to follow width with nothing
        // but white space between.
        static const std::regex size(R"re(width="(\d+)"\s+height="(\d+)")re");
        std::match_results<std::string_view::const_iterator> m;
        if (!bytes.starts_with("<svg") || !std::regex_search(bytes.begin(), bytes.end(), m, size)) return std::nullopt;
        Render::Image img;
        img.width = std::stoi(m[1].str());
        img.height = std::stoi(m[2].str());
        // Four bytes a pixel, all zero: a 32 by 32 picture gets 4096 bytes.
        img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 0);
        return img;
    }
    int calls = 0;
};

// The order and spacing of width and height must keep matching the pattern in FakeDecoder, or the
// pictures stop decoding.
std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"/>";
}

// An assets root of its own in a scratch folder.
class TempAssets : public testing::Test {
protected:
    // The process id keeps test processes that run in parallel apart, and the counter does the
    // same for fixtures within one process.
    TempAssets() {
        static std::atomic<int> n{0};
        root_ =
            fs::temp_directory_path() / ("tovalen-assets-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(root_);
    }
    ~TempAssets() override {
        // With an error code, a failed clean-up is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Creates the parent folders as needed. The stream is a temporary that closes at the end of
    // its statement, so the file is complete on return.
    void Write(const std::string& rel, const std::string& text) {
        const fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Called after the files are written, so no lookup can miss a file that comes later. A second
    // call would destroy the first Assets and leave its reference dangling.
    Assets& Make() {
        assets_ = std::make_unique<Assets>(AssetsDef{root_.string(), &renderer_, &decoder_});
        return *assets_;
    }

    fs::path root_;
    Testing::FakeRenderer renderer_;
    FakeDecoder decoder_;
    // Holds pointers to renderer_ and decoder_, so it is declared after them and destroyed before
    // them.
    std::unique_ptr<Assets> assets_;
    // Last in the class and so destroyed first, while the assets and renderer its nodes were built
    // with still exist.
    Scene scene_;
};

TEST(AssetsRoot, GeneratedFilesAreFoundAfterTheSourceOnes) {
    const fs::path base = fs::temp_directory_path() / ("tovalen-assets-gen-" + std::to_string(::getpid()));
    fs::create_directories(base / "src/Audio");
    fs::create_directories(base / "gen/Audio");
    std::ofstream(base / "src/Audio/Both.wav") << "source";
    std::ofstream(base / "gen/Audio/Both.wav") << "generated";
    std::ofstream(base / "gen/Audio/Made.wav") << "generated";
    // Both roots lie under one base folder, and no renderer or decoder is given, as this test
    // resolves paths and loads nothing.
    Assets assets(AssetsDef{.root = (base / "src").string(), .generatedRoot = (base / "gen").string()});
    // The file is in both roots, and the source one wins.
    EXPECT_EQ(assets.Resolve("Audio/Both", {".wav"}), (base / "src/Audio/Both.wav").string());
    // Made exists only as a .wav under the generated root, so both the second extension and the
    // second root have to be tried.
    EXPECT_EQ(assets.Resolve("Audio/Made", {".ogg", ".wav"}), (base / "gen/Audio/Made.wav").string());
    // Refused although the path, once followed, leads to a file that exists: ".." is rejected as
    // such and not resolved first.
    EXPECT_FALSE(assets.Resolve("Audio/../Audio/Made", {".wav"}));
    fs::remove_all(base);
}

TEST(AssetsRoot, ComesFromTheDefinitionTheEnvironmentOrTheRepository) {
    const char* was = std::getenv("TOVALEN_ASSETS");
    // Copied because the setenv below may invalidate the pointer from getenv. Later on, was is
    // only tested for null, to tell an unset variable from an empty one.
    const std::string saved = was ? was : "";
    ::setenv("TOVALEN_ASSETS", "/from/env", 1);
    EXPECT_EQ(Assets().Root(), "/from/env");
    // A root in the definition beats the environment, which is still set here.
    EXPECT_EQ(Assets(AssetsDef{"/somewhere"}).Root(), "/somewhere");
    ::unsetenv("TOVALEN_ASSETS");
    EXPECT_TRUE(Assets().Root().ends_with("/assets"));
    if (was) ::setenv("TOVALEN_ASSETS", saved.c_str(), 1);
    // Made after the environment is restored, so the icon is looked for in the root this run was
    // given.
    Assets assets;
    EXPECT_TRUE(assets.Resolve("Image/Test_Icon", {".png", ".svg"}).has_value());
    // Covers the empty path, parent steps at the start and in the middle, an absolute path, a
    // backslash and a leading "./".
    for (const char* bad : {"", "../assets/Image/Test_Icon", "/Image/Test_Icon", "Image/../Image/Test_Icon",
                            "Image\\Test_Icon", "./Image/Test_Icon"})
        EXPECT_FALSE(assets.Resolve(bad, {".svg"}).has_value()) << bad;
}

TEST(AssetsLayout, InstantiatesAPanelWithItsComponents) {
    Testing::FakeRenderer renderer;
    FakeDecoder decoder;
    Testing::FakeText text;
    Assets assets({"", &renderer, &decoder});
    Scene scene({1080, 1920, {&renderer, &text}});
    LogCapture log;

    Node* panel = assets.Instantiate("Prefab/Test_Panel", scene);
    ASSERT_NE(panel, nullptr);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(panel->Path(), "Test_Panel");
    EXPECT_FLOAT_EQ(panel->Size().x, 1000);
    EXPECT_FLOAT_EQ(panel->GetComponent<OpacityGroup>()->alpha, 0.9f);
    // The image has an alpha of its own, stored as a byte: 240 of 255 is about 0.94. It is
    // separate from the 0.9 of the opacity group.
    EXPECT_NEAR(panel->GetComponent<Image>()->color.a, 240.0f / 255, 1e-6);

    Text* title = scene.Find("Test_Panel/Top/Title")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Settings");
    EXPECT_EQ(title->Family(), Render::FontFamily::Title);
    Node* close = scene.Find("Test_Panel/Top/BtnClose");
    ASSERT_NE(close->GetComponent<Button>(), nullptr);
    // A sprite is named by the last part of its path, without folder or extension.
    EXPECT_EQ(close->GetComponent<Image>()->sprite.name, "Test_Icon");
    EXPECT_FLOAT_EQ(close->GetComponent<Image>()->sprite.size.x, 64);

    ScrollRect* scroll = scene.Find("Test_Panel/Scroll")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->Content(), scene.Find("Test_Panel/Scroll/Content"));
    Toggle* music = scene.Find("Test_Panel/Scroll/Content/Music")->GetComponent<Toggle>();
    EXPECT_TRUE(music->IsOn());
    // The toggle keeps a handle to its checkmark, not a pointer, so the scene has to resolve it
    // before it can be compared with a node.
    EXPECT_EQ(scene.Resolve(music->checkmark), scene.Find("Test_Panel/Scroll/Content/Music/On"));
    Slider* volume = scene.Find("Test_Panel/Scroll/Content/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->Value(), 40);
    EXPECT_TRUE(scene.Resolve(volume->fillNode));

    // A tap on the close button reaches its handler.
    int closed = 0;
    // Captures closed by reference, so the handler is good only while this test's local lives.
    close->GetComponent<Button>()->onClick = [&] { ++closed; };
    scene.Input().TapNode(*close);
    EXPECT_EQ(closed, 1);

    // A second copy reuses the parsed file and the sprite.
    Node* again = assets.Instantiate("Prefab/Test_Panel", scene);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, panel);
    // One decode and one texture after two panels: the second Instantiate went to the cache for
    // the icon.
    EXPECT_EQ(decoder.calls, 1);
    EXPECT_EQ(assets.TextureCount(), 1u);
    EXPECT_NE(DumpUi(scene)->ToString().find("\"sprite\":\"Test_Icon\""), std::string::npos);

    // Building the draw list shows that the panel is not just parsed but gives geometry to draw.
    Render::DrawList list;
    scene.BuildDrawList(list);
    EXPECT_GT(list.TriangleCount(), 0u);
}

// One faulty layout and the log line it must cause. The strings are literals, so plain pointers
// stay valid for the whole run.
struct BadCase {
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* layout;
    const char* where;     // the node path the log names
    const char* message;   // and what it says
};

// Takes the scratch folder from TempAssets and adds the parameter through WithParamInterface, so
// the fixture itself stays usable by plain TEST_F tests.
class BadLayouts : public TempAssets, public testing::WithParamInterface<BadCase> {};

TEST_P(BadLayouts, AreLoggedWithFileAndPathAndSkipped) {
    const BadCase& c = GetParam();
    Write("Windows/Window_Bad.json", c.layout);
    Assets& assets = Make();
    LogCapture log;
    Node* root = assets.Instantiate("Windows/Window_Bad", scene_);
    ASSERT_NE(root, nullptr);  // the node is there, without what was wrong
    // The log line is matched in two pieces. For MissingSprite they are "[Layout]
    // Windows/Window_Bad.json: A/B: " and "Image.sprite: sprite 'Image/Nope' not found".
    EXPECT_TRUE(log.Has("[Layout] Windows/Window_Bad.json: " + std::string(c.where) + ": ", c.message))
        << (log.lines.empty() ? std::string("no log line") : log.lines.back());
    Render::DrawList list;
    // Updates and draws what is left of the layout, to show that a component missing a field or
    // reference still runs.
    scene_.Update(0.016f);
    scene_.BuildDrawList(list);
}

// Each layout has one fault. PrefabCycle depends on the file name used in the test body: it names
// Windows/Window_Bad, the file it is written to, and so includes itself until the depth limit
// stops it. NotFinite uses 1e999, which is well-formed JSON but too big for a double.
// UnregisteredRoutine works because the fixture registers no routines.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayouts,
    testing::Values(
        BadCase{"UnknownComponent", R"({"name":"A","components":[{"type":"Sparkle"}]})", "A",
                "unknown component 'Sparkle'"},
        BadCase{"ComponentWithoutType", R"({"name":"A","components":[{"color":"#fff"}]})", "A",
                "without a \"type\""},
        BadCase{"WrongFieldType", R"({"name":"A","components":[{"type":"Image","fillAmount":"full"}]})", "A",
                "Image.fillAmount: expected a finite number, got String"},
        BadCase{"UnknownField", R"({"name":"A","colour":1})", "A", "colour: unknown field"},
        BadCase{"UnknownComponentField", R"({"name":"A","components":[{"type":"Button","onClick":"x"}]})", "A",
                "Button.onClick: unknown field"},
        BadCase{"MissingSprite",
                R"({"name":"A","children":[{"name":"B","components":[{"type":"Image","sprite":"Image/Nope"}]}]})",
                "A/B", "Image.sprite: sprite 'Image/Nope' not found"},
        BadCase{"MissingReference",
                R"({"name":"A","components":[{"type":"ScrollRect","content":"View/Content"}]})", "A",
                "ScrollRect.content: no node at 'View/Content'"},
        BadCase{"ChildrenNotAnArray", R"({"name":"A","children":5})", "A", "children: expected an array, got Number"},
        BadCase{"ChildNotAnObject", R"({"name":"A","children":[[1]]})", "A", "children: expected objects in the array"},
        BadCase{"BadEnum", R"({"name":"A","components":[{"type":"Text","hAlign":"Middle"}]})", "A",
                "Text.hAlign: 'Middle' is not one of Left, Center, Right"},
        BadCase{"BadColour", R"({"name":"A","components":[{"type":"Image","color":"#12345"}]})", "A",
                "Image.color: expected"},
        BadCase{"ShortVector", R"({"name":"A","anchorMin":[0]})", "A", "anchorMin: expected [x, y], got Array"},
        BadCase{"NotFinite", R"({"name":"A","rotation":1e999})", "A", "rotation: expected a finite number"},
        BadCase{"PrefabCycle", R"({"name":"A","prefab":"Windows/Window_Bad"})", "A", "nests too deep"},
        BadCase{"MissingPrefab", R"({"name":"A","prefab":"Prefab/Nope"})", "A", "prefab: 'Prefab/Nope' does not load"},
        BadCase{"UnregisteredRoutine", R"({"name":"A","components":[{"type":"Material","routine":"Lava"}]})", "A",
                "Material.routine: no drawing routine 'Lava'"},
        BadCase{"UnknownClip", R"({"name":"A","components":[{"type":"SpriteAnimator","play":"Run"}]})", "A",
                "SpriteAnimator.play: no clip 'Run'"}),
    [](const auto& p) { return std::string(p.param.name); });

// Broken.json is cut off in the middle and fails to parse, while List.json parses but has an array
// at the top. Both must give null, with a log line that tells the two apart.
TEST_F(TempAssets, MissingOrMalformedFilesGiveNothing) {
    Write("Windows/Broken.json", R"({"name": "A", )");
    Write("Windows/List.json", "[1, 2]");
    Assets& assets = Make();
    LogCapture log;
    EXPECT_EQ(assets.Instantiate("Windows/Window_Nope", scene_), nullptr);
    EXPECT_TRUE(log.Has("[Assets] missing file 'Windows/Window_Nope.json'"));
    EXPECT_EQ(assets.Instantiate("Windows/Broken", scene_), nullptr);
    EXPECT_TRUE(log.Has("[Assets] 'Windows/Broken.json': ", "line 1"));
    EXPECT_EQ(assets.Instantiate("Windows/List", scene_), nullptr);
    EXPECT_TRUE(log.Has("'Windows/List.json' is not a JSON object"));
    EXPECT_EQ(assets.ReadFile("Audio/Nope", ".ogg"), nullptr);
    // A path that leaves the root is turned down like a missing file, with a null result.
    EXPECT_EQ(assets.Instantiate("../etc/passwd", scene_), nullptr);
    // Failed loads leave no half-built nodes behind: the count is still the one node the scene has
    // of its own.
    EXPECT_EQ(scene_.NodeCount(), 1u);
}

TEST_F(TempAssets, SpriteSetsFromAFolderOrASheet) {
    Write("Atlas/Icons/Coin.svg", Svg(32, 32));
    Write("Atlas/Icons/Star.svg", Svg(40, 36));
    // A file that is not a picture, to check that a folder set lists sprites only.
    Write("Atlas/Icons/readme.txt", "not a sprite");
    Write("Atlas/Sheet_Image.svg", Svg(200, 100));
    // An entry is x, y, width, height, and may go on with four borders. Bad has a single number
    // and must be dropped without taking A and B with it.
    Write("Atlas/Sheet.json",
          R"({"image":"Atlas/Sheet_Image","sprites":{"A":[0,0,100,50],"B":[100,50,100,50,8,9,10,11],"Bad":[1]}})");
    // Starts like an SVG, so it is found and read, but has no size for the decoder to match.
    Write("Image/Broken.svg", "<svg no size/>");
    Assets& assets = Make();
    LogCapture log;

    // Listing the names does not load the pictures: Coin is named here, yet has no texture when
    // the live ones are counted below.
    EXPECT_EQ(assets.SpriteNames("Icons"), (std::vector<std::string>{"Coin", "Star"}));
    auto star = assets.FindSprite("Icons", "Star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->name, "Star");
    EXPECT_FLOAT_EQ(star->size.y, 36);
    // The full path and the set lookup end at the same cached texture.
    EXPECT_EQ(assets.LoadSprite("Atlas/Icons/Star")->texture, star->texture);
    EXPECT_FALSE(assets.FindSprite("Icons", "Moon"));
    EXPECT_TRUE(log.Has("sprite set 'Icons' has no sprite 'Moon'"));

    auto a = assets.FindSprite("Sheet", "A"), b = assets.LoadSprite("Atlas/Sheet/B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->texture, b->texture);  // one sheet, one texture: they batch together
    // B starts at (100, 50) and is 100 wide on a sheet of 200 by 100, so u is 100/200, v is 50/100
    // and the width is 100/200, each 0.5.
    EXPECT_FLOAT_EQ(b->uv.x, 0.5f);
    EXPECT_FLOAT_EQ(b->uv.y, 0.5f);
    EXPECT_FLOAT_EQ(b->uv.w, 0.5f);
    EXPECT_FLOAT_EQ(b->size.x, 100);
    // The four border numbers start with the left and end with the bottom; A has none and gets 0.
    EXPECT_FLOAT_EQ(b->borderLeft, 8);
    EXPECT_FLOAT_EQ(b->borderBottom, 11);
    EXPECT_FLOAT_EQ(a->borderTop, 0);
    EXPECT_TRUE(log.Has("sprites.Bad must be [x, y, w, h]"));

    // Names a set but no sprite in it, which is refused with a hint at the right form.
    EXPECT_FALSE(assets.LoadSprite("Atlas/Icons"));
    EXPECT_TRUE(log.Has("a set sprite is Atlas/<set>/<name>"));
    EXPECT_FALSE(assets.FindSprite("Nope", "X"));
    EXPECT_TRUE(log.Has("missing sprite set 'Atlas/Nope'"));
    EXPECT_FALSE(assets.LoadSprite("Image/Broken"));
    EXPECT_TRUE(log.Has("'Image/Broken.svg' cannot be decoded"));

    // Taken after the first round of lookups, so that the repeats below must leave it unchanged.
    const int decoded = decoder_.calls;
    assets.FindSprite("Icons", "Star");
    assets.FindSprite("Sheet", "B");
    assets.LoadSprite("Image/Broken");  // misses are cached too
    EXPECT_EQ(decoder_.calls, decoded);
    EXPECT_EQ(renderer_.live.size(), 2u);  // Star and the sheet: only what was asked for
    // Clear gives the textures back to the renderer, so none stays live.
    assets.Clear();
    EXPECT_TRUE(renderer_.live.empty());
}

TEST_F(TempAssets, PrefabsMaterialsAnimatorsEmittersAndListCells) {
    Write("Atlas/Dog/Head_0.svg", Svg(10, 10));
    Write("Atlas/Dog/Head_1.svg", Svg(10, 10));
    Write("Image/Wave.svg", Svg(16, 16));
    Write("Prefab/Cup.json", R"({"name":"Cup","sizeDelta":[80,300],"children":[{"name":"Liquid"}]})");
    // The Text component marks the cells, so the end of the test can tell that the list built them
    // from this prefab.
    Write("Prefab/Row.json", R"({"name":"Row","components":[{"type":"Text"}]})");
    // One board that uses the remaining layout features together: prefabs with overrides, a sliced
    // image, material values, an animator, an emitter and a recycling list. It must load without a
    // single log line, so a new warning in the loader shows up here.
    Write("Windows/Window_Board.json", R"({
      "name": "Board",
      "children": [
        {"prefab": "Prefab/Cup", "name": "0", "position": [-100, 0]},
        {"prefab": "Prefab/Cup", "name": "1", "position": [100, 0], "active": false},
        {"name": "Panel", "components": [{"type": "Image", "sprite": "Image/Wave", "imageType": "Sliced",
                                           "border": [4, 4, 6, 2], "preserveAspect": false}]},
        {"name": "Fluid", "components": [{"type": "Material", "routine": "Liquid",
           "floats": {"_SkewAngle": 15}, "floatArrays": {"_UseTextureMask": [0, 1, 0]},
           "colorArrays": {"_Colors": ["#FF0000", [0, 0, 1, 1]]},
           "vectorArrays": {"_Heights": [[0.2], [0.4, 0, 0, 0]]},
           "textures": {"_WaveTex": "Image/Wave"}}]},
        {"name": "Dog", "children": [{"name": "Head", "components": [{"type": "Image"}]}],
         "components": [{"type": "SpriteAnimator", "play": "Sleep",
           "clips": {"Sleep": {"fps": 4, "loop": true,
                               "tracks": [{"part": "Head", "frames": ["Atlas/Dog/Head_0", "Atlas/Dog/Head_1"]}]}}}]},
        {"name": "Fx", "components": [{"type": "ParticleEmitter", "seed": 7, "rate": 0, "burst": 12,
                                        "size": [10, 0], "gravity": [0, -100], "startColor": "#FFD700"}]},
        {"name": "Ranking", "sizeDelta": [400, 300],
         "components": [{"type": "ScrollRect", "content": "Content"},
                        {"type": "RecyclingList", "itemHeight": 100, "cell": "Prefab/Row", "itemCount": 50}],
         "children": [{"name": "Content"}]}
      ]
    })");
    Assets& assets = Make();
    int drawn = 0;
    // Registered before the board is loaded, since an unknown routine is logged at load and would
    // break the empty-log check.
    assets.RegisterMaterialRoutine("Liquid", [&](const Material&, const DrawContext&, Render::DrawList&) { ++drawn; });
    LogCapture log;
    Node* board = assets.Instantiate("Windows/Window_Board", scene_);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    Node* cup0 = board->Find("0");
    ASSERT_NE(cup0, nullptr);
    EXPECT_NE(cup0->Find("Liquid"), nullptr);
    // The height of 300 comes from Cup.json and the x of -100 from the board's entry: the entry
    // overrides what it names and keeps the rest of the prefab.
    EXPECT_FLOAT_EQ(cup0->SizeDelta().y, 300);
    EXPECT_FLOAT_EQ(cup0->AnchoredPosition().x, -100);
    EXPECT_FALSE(board->Find("1")->ActiveSelf());

    Image* panel = board->Find("Panel")->GetComponent<Image>();
    EXPECT_EQ(panel->type, ImageType::Sliced);
    // The border was given as [4, 4, 6, 2], so the third number is the top.
    EXPECT_FLOAT_EQ(panel->sprite.borderTop, 6);
    EXPECT_FLOAT_EQ(panel->sprite.size.x, 16);

    Material* m = board->Find("Fluid")->GetComponent<Material>();
    EXPECT_FLOAT_EQ(m->GetFloat("_SkewAngle"), 15);
    EXPECT_EQ(m->GetFloatArray("_UseTextureMask").size(), 3u);
    // The two colours are written differently, one as a hex string and one as four numbers, and
    // both forms are accepted.
    ASSERT_EQ(m->GetColorArray("_Colors").size(), 2u);
    EXPECT_FLOAT_EQ(m->GetColorArray("_Colors")[0].r, 1);
    // This vector was given as [0.2]: material vectors may be short, unlike anchorMin, which needs
    // both numbers.
    EXPECT_FLOAT_EQ(m->GetVectorArray("_Heights")[0].x, 0.2f);
    EXPECT_NE(m->GetTexture("_WaveTex"), 0u);

    SpriteAnimator* dog = board->Find("Dog")->GetComponent<SpriteAnimator>();
    EXPECT_EQ(dog->Current(), "Sleep");
    // The first frame is in place straight after loading, before any update. The animator sits on
    // Dog and changes the image of its part, Head.
    EXPECT_EQ(board->Find("Dog/Head")->GetComponent<Image>()->sprite.name, "Head_0");
    // At 4 frames a second a frame lasts 0.25 s, so this one update moves from Head_0 to Head_1.
    scene_.Update(0.25f);
    EXPECT_EQ(board->Find("Dog/Head")->GetComponent<Image>()->sprite.name, "Head_1");

    // With a rate of 0 the particles come from the burst alone, and none has died after the 0.25 s
    // above.
    EXPECT_EQ(board->Find("Fx")->GetComponent<ParticleEmitter>()->ParticleCount(), 12);

    Render::DrawList list;
    scene_.BuildDrawList(list);
    // One material node uses the routine, so one pass over the scene calls it once.
    EXPECT_EQ(drawn, 1);
    Node* content = board->Find("Ranking/Content");
    // Three rows of 100 fill the view of 300. The list makes five cells, two more than that, and
    // not one for each of the 50 items.
    EXPECT_EQ(content->ChildCount(), 5);
    EXPECT_NE(content->Child(0)->GetComponent<Text>(), nullptr);
}

}  // namespace
}  // namespace Tovalen::Engine
